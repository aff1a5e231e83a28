#include "designtime/controls/fileinputcontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

using C = TFileInputControl;

const QList<TEventElement<C>>& FileInputEvents()
{
  static const QList<TEventElement<C>> Events =
    QList<TEventElement<C>>{
      {"ChangeEvent", &C::EventOnChange}, {"BlurEvent", &C::EventOnBlur}, {"FocusEvent", &C::EventOnFocus}} +
    MouseEvents<C>();
  return Events;
}

// The language keys kept besides the translatable "title".
const char* const CarriedKeys[] = {"browse", "placeholder"};

} // namespace OWN
} // namespace

TFileAcceptProperty::TFileAcceptProperty()
  : TStringsProperty({QStringLiteral("image/*"), QStringLiteral("audio/*"), QStringLiteral("video/*"),
                      QStringLiteral("image/*,video/*"), QStringLiteral("image/*,video/*,audio/*"),
                      QStringLiteral(".jpg"), QStringLiteral(".jpg,.png")},
                     QString())
{
}

TFileCaptureProperty::TFileCaptureProperty()
  : TStringsProperty({QStringLiteral("user"), QStringLiteral("environment")}, QString())
{
}

TFileInputControl::TFileInputControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::File);
  FSize.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  FSize.SetValue(QStringLiteral("sm"));
  TControlLook& Look = LookRef();
  Look.CaptionLayout = TLookVertical::Center;
  Look.ImageIndex = ImageIndexByControlRole(Role::File);
  Look.Bevels = {FrameBevel(Shared::clBtnShadow)};
  RenderHtml();
}

TFileInputControl::~TFileInputControl() = default;

const TClassInfo& TFileInputControl::StaticClassInfo()
{
  static const TClassInfo Info(
    "TFileInputControl", &TVisualControl::StaticClassInfo(),
    QList<TPropertyInfo>{
      Published::Event<OWN::C>("EventOnChange", &OWN::C::EventOnChange),
      Published::Event<OWN::C>("EventOnFocus", &OWN::C::EventOnFocus),
      Published::Event<OWN::C>("EventOnBlur", &OWN::C::EventOnBlur),
    } + PublishedMouseEvents<OWN::C>() + QList<TPropertyInfo>{
      Published::List<OWN::C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &OWN::C::FSize),
      Published::List<OWN::C, TFileCaptureProperty>("Capture", "TFileCaptureProperty", OWN::Runtime, &OWN::C::FCapture),
      Published::Boolean<OWN::C>("Pilled", OWN::Runtime, &OWN::C::Pilled),
      Published::Boolean<OWN::C>("Multiple", OWN::Runtime, &OWN::C::Multiple),
      Published::List<OWN::C, TFileAcceptProperty>("Accept", "TFileAcceptProperty", OWN::Runtime, &OWN::C::FAccept),
      Published::Integer<OWN::C>("TabIndex", OWN::Runtime, &OWN::C::TabIndex),
      Published::Text<OWN::C>("Title", "TStringProperty", OWN::Runtime, &OWN::C::Title),
      Published::Text<OWN::C>("Value", "TStringProperty", OWN::Runtime, &OWN::C::Value),
    });
  return Info;
}

void TFileInputControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  if (const int FontSize = InputFontSize(FSize.Value()))
    Look.FontSize = FontSize;
  Look.Caption = Name();
  LookChanged();
}

void TFileInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TFileInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title")};
}

QString TFileInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

void TFileInputControl::LoadFromXML(const pugi::xml_node& Node, bool WithName)
{
  const int Before = Languages().Count();
  TVisualControl::LoadFromXML(Node, WithName);
  // The base appended one entry per "Language" with a code, in document
  // order: the same elements are walked again for the carried keys.
  int Index = Before;
  for (pugi::xml_node Language = Node.child("Languages").child("Language"); Language;
       Language = Language.next_sibling("Language")) {
    if (X::ReadAttribute(Language, "Code").isEmpty())
      continue;
    if (Index >= Languages().Count())
      break;
    TAppLanguageDefinition* Entry = Languages()[Index++];
    for (const char* Key : OWN::CarriedKeys)
      if (Language.child(Key)) // as the base does: no element, no key
        Entry->Resources.insert(QLatin1String(Key), X::ReadCData(Language, Key));
  }
}

QStringList TFileInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"),    QStringLiteral("Size"),   QStringLiteral("TabIndex"),
          QStringLiteral("Accept"),  QStringLiteral("Pilled"), QStringLiteral("Classes"),
          QStringLiteral("Hidden"),  QStringLiteral("Disabled"), QStringLiteral("Multiple"),
          QStringLiteral("Capture")};
}

void TFileInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Capture", FCapture.Value());
  X::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
  X::WriteBooleanIfNot(Element, "Multiple", Multiple, false);
  X::WriteTextIfNotEmpty(Element, "Accept", FAccept.Value());
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNotEmpty(Element, "Value", Value);
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  SaveEvents(Element, *this, OWN::FileInputEvents());
}

void TFileInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  FCapture.SetValue(X::ReadText(Element, "Capture"));
  Pilled = X::ReadControlBoolean(Element, "Pilled", false);
  Multiple = X::ReadControlBoolean(Element, "Multiple", false);
  FAccept.SetValue(X::ReadText(Element, "Accept"));
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  Title = X::ReadText(Element, "Title");
  Value = X::ReadText(Element, "Value");
  LoadEvents(Element, *this, OWN::FileInputEvents());
}

} // namespace Vantaro::Designtime
