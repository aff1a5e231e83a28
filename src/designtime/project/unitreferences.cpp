#include "designtime/project/unitreferences.h"

#include "designtime/controls/controlbase.h"
#include "designtime/controls/controlsxml.h"
#include "designtime/controls/propertyinfo.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/viewdocument.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Every declared property type whose value names a document, with its
// texts: a reference as a question names it (the document's name, the
// control's name, the value), and a value that names no document (the
// control's name, its document's name and, for Missing, the value).
// Missing is the compiler's own text, so the user reads one reason
// wherever the value is refused.
struct TNamingType
{
  const char* TypeName;
  TUnitReferences::TNameKind Kind;
  const char* Shows;
  const char* Missing;
  const char* Empty;
};

const TNamingType NamingTypes[] = {
  {"TFrameViewProperty", TUnitReferences::TNameKind::Frame, "%s.%s shows %s",
   "The frame control \"%s\" in \"%s\" shows \"%s\", which is not a frame of the app.",
   "The frame control \"%s\" in \"%s\" must show a frame of the app."},
};

const TNamingType* NamingTypeOf(const TPropertyInfo& Property)
{
  if (Property.Kind != TPropertyKind::Text)
    return nullptr;
  for (const TNamingType& Type : NamingTypes)
    if (Property.TypeName == QLatin1String(Type.TypeName))
      return &Type;
  return nullptr;
}

} // namespace OWN
} // namespace

bool TUnitReferences::IsDocument(const TAppModule& App, const QString& Name, TNameKind Kind)
{
  TViewDocument* Document = App.GetViewByName(Name);
  return Document && TAppModule::NameKindOf(TDesignObject(Document)) == Kind;
}

bool TUnitReferences::NamesDocument(const TPropertyInfo& Property, TNameKind& Kind)
{
  const OWN::TNamingType* Type = OWN::NamingTypeOf(Property);
  if (Type)
    Kind = Type->Kind;
  return Type != nullptr;
}

QList<TUnitReference> TUnitReferences::OfControl(TViewDocument* View, TControlBase* Control)
{
  QList<TUnitReference> References;
  for (const TPropertyInfo* Property : Control->PublishedProperties()) {
    TNameKind Kind;
    if (!NamesDocument(*Property, Kind))
      continue;
    const QString Target = Property->Get(*Control).toString();
    if (!Target.isEmpty())
      References.append(TUnitReference{View, Control, Property, Kind, Target});
  }
  return References;
}

QList<TUnitReference> TUnitReferences::All(const TAppModule& App)
{
  QList<TUnitReference> References;
  for (const auto& View : App.ViewsList())
    View->Controls.ForEachControl(
      [&References, View = View.get()](TControlBase* Control) { References += OfControl(View, Control); });
  return References;
}

QList<TUnitReference> TUnitReferences::To(const TAppModule& App, const QString& Name, TNameKind Kind)
{
  QList<TUnitReference> References = All(App);
  References.removeIf(
    [&](const TUnitReference& Reference) { return Reference.Target != Name || Reference.Kind != Kind; });
  return References;
}

QList<TUnitReferences::TTarget> TUnitReferences::Targets(TViewDocument& View)
{
  QList<TTarget> Found;
  View.Controls.ForEachControl([&Found, &View](TControlBase* Control) {
    for (const TUnitReference& Reference : OfControl(&View, Control))
      Found.append(TTarget{Reference.Kind, Reference.Target});
  });
  return Found;
}

namespace {
namespace OWN {

class TControlsTextWriter : public pugi::xml_writer
{
public:
  std::string Text;
  void write(const void* Data, size_t Size) override { Text.append(static_cast<const char*>(Data), Size); }
};

// Every "Control" element among Parent's children and, for each, among
// those of its "Controls" list, depth first.
void ForEachControlElement(const pugi::xml_node& Parent, const std::function<void(pugi::xml_node)>& Visit)
{
  for (pugi::xml_node Element = Parent.child("Control"); Element; Element = Element.next_sibling("Control")) {
    Visit(Element);
    ForEachControlElement(Element.child("Controls"), Visit);
  }
}

} // namespace OWN
} // namespace

QString TUnitReferences::RenamedInControlsText(const QString& Text, TNameKind Kind, const QString& OldName,
                                               const QString& NewName)
{
  // Most texts name no document at all: those are not parsed.
  if (OldName.isEmpty() || (!Text.contains(OldName) && !Text.contains(OldName.toHtmlEscaped())))
    return Text;
  // Read as the paste reads it (line ends as they are), and written as the
  // copy writes it, with everything it holds.
  pugi::xml_document Document;
  const QByteArray Bytes = Text.toUtf8();
  if (!Document.load_buffer(Bytes.constData(), size_t(Bytes.size()),
                            (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol, pugi::encoding_utf8))
    return Text;
  bool Changed = false;
  for (pugi::xml_node Root = Document.first_child(); Root; Root = Root.next_sibling())
    OWN::ForEachControlElement(Root, [&](pugi::xml_node Element) {
      qint32 Role = 0;
      if (!TControlsXml::ReadRole(Element, Role))
        return;
      const std::unique_ptr<TControlBase> Control = TControlFactory::Default().Create(Role, QRect());
      if (!Control)
        return;
      Control->LoadFromXML(Element, true);
      for (const TUnitReference& Reference : OfControl(nullptr, Control.get())) {
        if (Reference.Kind != Kind || Reference.Target != OldName)
          continue;
        // A value naming a document is the text of the element its
        // property is named after (as the compiler reads FrameView).
        pugi::xml_node Value = Element.child(Reference.Property->Name.toUtf8().constData());
        if (!Value)
          continue;
        while (Value.first_child())
          Value.remove_child(Value.first_child());
        Value.append_child(pugi::node_pcdata).set_value(NewName.toUtf8().constData());
        Changed = true;
      }
    });
  if (!Changed)
    return Text;
  OWN::TControlsTextWriter Writer;
  Document.save(Writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QString::fromStdString(Writer.Text);
}

QList<TUnitReferences::TTarget> TUnitReferences::TargetsOfViewFile(const QByteArray& Bytes, const QString& SourceName)
{
  TViewDocument Read(QString(), 0, 0, false, false);
  try {
    Read.LoadFromBytes(Bytes, SourceName, false);
  } catch (const Shared::EVantaroError&) {
    return {};
  }
  return Targets(Read);
}

QString TUnitReferences::ValueProblem(const TAppModule& App, const QString& ViewName, const TControlBase& Control,
                                      const TPropertyInfo& Property, const QString& Value)
{
  const OWN::TNamingType* Type = OWN::NamingTypeOf(Property);
  if (!Type)
    return QString();
  if (Value.isEmpty())
    return Shared::Format(Shared::Translate(QLatin1String(Type->Empty)), {Control.Name(), ViewName});
  if (!IsDocument(App, Value, Type->Kind))
    return Shared::Format(Shared::Translate(QLatin1String(Type->Missing)), {Control.Name(), ViewName, Value});
  return QString();
}

QString TUnitReferences::ControlProblem(const TAppModule& App, const QString& ViewName, const TControlBase& Control)
{
  for (const TPropertyInfo* Property : Control.PublishedProperties()) {
    if (!OWN::NamingTypeOf(*Property))
      continue;
    const QString Problem = ValueProblem(App, ViewName, Control, *Property, Property->Get(Control).toString());
    if (!Problem.isEmpty())
      return Problem;
  }
  return QString();
}

QString TUnitReferences::Describe(const TUnitReference& Reference)
{
  return Shared::Format(Shared::Translate(QLatin1String(OWN::NamingTypeOf(*Reference.Property)->Shows)),
                {Reference.View->Name(), Reference.Control->Name(), Reference.Target});
}

QStringList TUnitReferences::Describe(const QList<TUnitReference>& References)
{
  QStringList Texts;
  for (const TUnitReference& Reference : References)
    Texts.append(Describe(Reference));
  return Texts;
}

} // namespace Vantaro::Designtime
