#include "designtime/controls/controlsxml.h"
#include "designtime/controls/controlcreation.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/controls/visualcontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/xmlio.h"
#include "shared/appplugins.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"
#include "shared/controltypes.h"

#include <cstring>
#include <exception>

namespace Vantaro::Designtime {

using X = TXmlIO;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

class TRawBytesWriter : public pugi::xml_writer
{
public:
  QByteArray Bytes;
  void write(const void* Data, size_t Size) override { Bytes.append(static_cast<const char*>(Data), qsizetype(Size)); }
};

} // namespace OWN
} // namespace

// ---- Factory ----------------------------------------------------------------------

TControlFactory& TControlFactory::Default()
{
  static TControlFactory* Factory = [] {
    auto* Result = new TControlFactory;
    TControlCreation::RegisterControlClasses(*Result);
    return Result;
  }();
  return *Factory;
}

void TControlFactory::Register(qint32 Role, TCreator Creator)
{
  FCreators.insert(Role, std::move(Creator));
}

void TControlFactory::Unregister(qint32 Role)
{
  FCreators.remove(Role);
}

std::unique_ptr<TControlBase> TControlFactory::Create(qint32 Role, const QRect& ViewRect) const
{
  const auto It = FCreators.constFind(Role);
  if (It == FCreators.constEnd())
    return nullptr;
  return It.value()(Role, ViewRect);
}

// ---- Reading -------------------------------------------------------------------------

bool TControlsXml::ReadRole(const pugi::xml_node& Element, qint32& Role)
{
  // The compiler's own reading: an element the designer shows as a control
  // of one class is compiled as that class, and one it keeps unread is
  // refused by the compiler too.
  return Shared::TCompilerXml::ReadRole(Element, Role);
}

bool TControlsXml::AcceptedInContainer(qint32 ControlRole)
{
  if (ControlRole == Role::Container || ControlRole == Role::PluginVisual)
    return true;
  if (ControlRole == Role::PluginNonVisual || Shared::TControlTypes::IsNonVisualControl(ControlRole))
    return false;
  return !Shared::TControlTypes::RoleToControlName(ControlRole).isEmpty();
}

namespace {
namespace OWN {

// The child element names of Element, each once, in document order; Twice
// gets the names that occur more than once.
QList<QByteArray> ChildNames(const pugi::xml_node& Element, QList<QByteArray>* Twice = nullptr)
{
  QList<QByteArray> Names;
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling()) {
    if (Child.type() != pugi::node_element)
      continue;
    const QByteArray Name(Child.name());
    if (!Names.contains(Name))
      Names.append(Name);
    else if (Twice && !Twice->contains(Name))
      Twice->append(Name);
  }
  return Names;
}

// The element a control of Role writes after reading Element (WithName), as
// bytes; empty when the class cannot read or write it.
QByteArray Rewritten(qint32 Role, const pugi::xml_node& Element, const QRect& ViewRect,
                     const TControlFactory& Factory)
{
  try {
    std::unique_ptr<TControlBase> Control = Factory.Create(Role, ViewRect);
    if (!Control)
      return QByteArray();
    Control->LoadFromXML(Element, true);
    pugi::xml_document Out;
    Control->SaveToXML(Out);
    TRawBytesWriter Writer;
    Out.print(Writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return Writer.Bytes;
  } catch (const std::exception&) {
    return QByteArray();
  }
}

bool HoldsSomething(const pugi::xml_node& Element)
{
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling()) {
    if (Child.type() == pugi::node_element)
      return true;
    if ((Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata) &&
        !X::Trim(QString::fromUtf8(Child.value())).isEmpty())
      return true;
  }
  return false;
}

} // namespace OWN
} // namespace

bool TControlsXml::ReadsWholeElement(const TControlBase& Control, const pugi::xml_node& Element,
                                     const TControlFactory& Factory)
{
  // Plug-in controls keep or read their element by their component; raw
  // controls keep it as it is.
  if (dynamic_cast<const TPluginControl*>(&Control) || dynamic_cast<const TRawControl*>(&Control))
    return true;
  QList<QByteArray> Twice;
  const QList<QByteArray> Read = OWN::ChildNames(Element, &Twice);
  // Two values of one name: the class would take one and drop the other.
  if (!Twice.isEmpty())
    return false;
  pugi::xml_document Out;
  Control.SaveToXML(Out);
  const QList<QByteArray> Written = OWN::ChildNames(Out.document_element());
  const bool IsContainer = Control.Role() == Role::Container;
  for (const QByteArray& Name : Read) {
    if (Written.contains(Name))
      continue;
    // A container's children are read by the list, not by the class.
    if (IsContainer && Name == "Controls")
      continue;
    const pugi::xml_node Child = Element.child(Name.constData());
    if (!OWN::HoldsSomething(Child))
      continue; // nothing to lose
    // Not written back: either a value the class reads and leaves out at its
    // default (Hidden "0"), or one it never reads (a button's Text under a
    // frame's role). Only a value that is read changes what the class writes
    // when it changes.
    const QByteArray Base = OWN::Rewritten(Control.Role(), Element, Control.ViewRect(), Factory);
    bool IsRead = false;
    for (const char* Probe : {"1", "0", "7", "x"}) {
      for (const bool AsCData : {false, true}) {
        pugi::xml_document Changed;
        pugi::xml_node Copy = Changed.append_copy(Element);
        pugi::xml_node Target = Copy.child(Name.constData());
        while (Target.first_child())
          Target.remove_child(Target.first_child());
        Target.append_child(AsCData ? pugi::node_cdata : pugi::node_pcdata).set_value(Probe);
        if (OWN::Rewritten(Control.Role(), Copy, Control.ViewRect(), Factory) != Base) {
          IsRead = true;
          break;
        }
      }
      if (IsRead)
        break;
    }
    if (!IsRead)
      return false;
  }
  return true;
}

std::unique_ptr<TControlBase> TControlsXml::CreateFromXML(const pugi::xml_node& Element, const QRect& ViewRect,
                                                          bool WithName, bool InsideContainer,
                                                          const TControlFactory& Factory)
{
  // An element whose role is no whole number is kept too: dropped here, it
  // would be gone from the file at the next save, with its text and code.
  qint32 ControlRole = 0;
  const bool RoleRead = ReadRole(Element, ControlRole);
  if (!RoleRead)
    ControlRole = 0;
  const auto KeepRaw = [&] {
    auto Raw = std::make_unique<TRawControl>(ViewRect, ControlRole, Element);
    Raw->LoadFromXML(Element, WithName);
    return Raw;
  };
  if (!RoleRead || (InsideContainer && !AcceptedInContainer(ControlRole)))
    return KeepRaw();
  try {
    std::unique_ptr<TControlBase> Control = Factory.Create(ControlRole, ViewRect);
    if (!Control)
      return KeepRaw();
    Control->LoadFromXML(Element, WithName);
    // An element holding what its role's class does not read (another
    // class's values, a second value of one name) stays as it was read.
    if (!ReadsWholeElement(*Control, Element, Factory))
      return KeepRaw();
    const auto* Plugin = dynamic_cast<const TPluginControl*>(Control.get());
    if (!Plugin || !Plugin->HasKeptElement())
      Control->Comments().Collect(Element, [](const pugi::xml_node& Inside) {
        // The controls inside a container keep their own.
        return std::strcmp(Inside.name(), "Control") == 0;
      });
    return Control;
  } catch (const std::exception&) {
    // A class that cannot read its element keeps it unread rather than
    // stopping the view from opening.
    return KeepRaw();
  }
}

void TControlsXml::LoadControls(const pugi::xml_node& Controls, TViewControls& Holder, TContainerControl* Parent,
                                const TControlFactory& Factory)
{
  // Each container is read one level deeper, and so is every later walk
  // over the controls: a view nesting them past the sane depth is refused
  // whole, naming the view, before anything is read.
  if (!Parent && Shared::TCompilerXml::NestsTooDeeply(Controls)) {
    const pugi::xml_node NameElement = Controls.parent().child("Name");
    const QString ViewName = NameElement ? QString::fromUtf8(NameElement.child_value()).trimmed() : QStringLiteral("View");
    throw Shared::EXmlError(
      Shared::Format(Shared::Translate(QStringLiteral("The controls of \"%s\" are nested too deeply: more than %d "
                                                      "containers inside each other.")),
                     {ViewName, Shared::TCompilerXml::MaxContainerNesting}));
  }
  for (pugi::xml_node Element = Controls.child("Control"); Element; Element = Element.next_sibling("Control")) {
    std::unique_ptr<TControlBase> Control =
      CreateFromXML(Element, Holder.ViewRect, true, Parent != nullptr, Factory);
    if (!Control)
      continue;
    TControlBase* Placed = Holder.AddControl(std::move(Control), Parent);
    if (auto* Container = dynamic_cast<TContainerControl*>(Placed))
      LoadControls(Element.child("Controls"), Holder, Container, Factory);
    else if (auto* Visual = dynamic_cast<TVisualControl*>(Placed))
      Visual->RenderHtml();
  }
}

// ---- Writing -------------------------------------------------------------------------

namespace {
namespace OWN {

void RecordPlugin(const TPluginControl& Control, TAppModule* App)
{
  if (!App)
    return;
  const Shared::TAppPluginComponent* Component = Control.Component();
  if (!Component || !Component->PluginRef)
    return;
  const QString& PluginID = Component->PluginRef->ID;
  if (!App->IncludedAppPlugins.contains(PluginID))
    App->IncludedAppPlugins.append(PluginID);
}

} // namespace OWN
} // namespace

void TControlsXml::SaveControls(const QList<TControlBase*>& Controls, pugi::xml_node Parent, TAppModule* App)
{
  for (TControlBase* Control : Controls) {
    if (const auto* Plugin = dynamic_cast<const TPluginControl*>(Control))
      OWN::RecordPlugin(*Plugin, App);
    Control->SaveToXML(Parent);
    if (!Control->Comments().IsEmpty())
      if (pugi::xml_node Element = Parent.last_child(); std::strcmp(Element.name(), "Control") == 0)
        Control->Comments().Restore(Element);
  }
}

} // namespace Vantaro::Designtime
