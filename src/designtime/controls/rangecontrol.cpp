#include "designtime/controls/rangecontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

using C = TRangeInputControl;

// Published and written in the same order.
const QList<TEventElement<C>>& RangeEvents()
{
  static const QList<TEventElement<C>> Events = {
    {"InputEvent", &C::EventOnInput},           {"ChangeEvent", &C::EventOnChange},
    {"KeyUpEvent", &C::EventOnKeyUp},           {"KeyDownEvent", &C::EventOnKeyDown},
    {"ClickEvent", &C::EventOnClick},           {"DblClickEvent", &C::EventOnDblClick},
    {"MouseUpEvent", &C::EventOnMouseUp},       {"MouseMoveEvent", &C::EventOnMouseMove},
    {"MouseDownEvent", &C::EventOnMouseDown},   {"MouseEnterEvent", &C::EventOnMouseEnter},
    {"MouseLeaveEvent", &C::EventOnMouseLeave}};
  return Events;
}

} // namespace OWN
} // namespace

TRangeOrientProperty::TRangeOrientProperty()
  : TStringsProperty({QStringLiteral("vertical"), QStringLiteral("horizontal")}, QStringLiteral("horizontal"))
{
}

TRangeInputControl::TRangeInputControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetCaptionFollowsName();
  FOrientation.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  SetRole(Role::Range);
  TControlLook& Look = LookRef();
  Look.CaptionLayout = TLookVertical::Center;
  Look.CaptionAlignment = TLookHorizontal::Center;
  // The slider's own face, whatever the program's light or dark look.
  Look.FaceFromColor = Shared::clWhite;
  Look.FaceToColor = Shared::clHighlight;
  Look.ImageIndex = ImageIndexByControlRole(Role::Range);
  Look.Bevels = {FrameBevel(Shared::clBtnShadow)};
  RenderHtml();
}

TRangeInputControl::~TRangeInputControl() = default;

const TClassInfo& TRangeInputControl::StaticClassInfo()
{
  const QString Runtime = PropertyCategory::Runtime;
  static const TClassInfo Info(
    "TRangeInputControl", &TVisualControl::StaticClassInfo(),
    {
      Published::Event<OWN::C>("EventOnInput", &OWN::C::EventOnInput),
      Published::Event<OWN::C>("EventOnChange", &OWN::C::EventOnChange),
      Published::Event<OWN::C>("EventOnKeyUp", &OWN::C::EventOnKeyUp),
      Published::Event<OWN::C>("EventOnKeyDown", &OWN::C::EventOnKeyDown),
      Published::Event<OWN::C>("EventOnClick", &OWN::C::EventOnClick),
      Published::Event<OWN::C>("EventOnDblClick", &OWN::C::EventOnDblClick),
      Published::Event<OWN::C>("EventOnMouseUp", &OWN::C::EventOnMouseUp),
      Published::Event<OWN::C>("EventOnMouseMove", &OWN::C::EventOnMouseMove),
      Published::Event<OWN::C>("EventOnMouseDown", &OWN::C::EventOnMouseDown),
      Published::Event<OWN::C>("EventOnMouseEnter", &OWN::C::EventOnMouseEnter),
      Published::Event<OWN::C>("EventOnMouseLeave", &OWN::C::EventOnMouseLeave),
      Real<OWN::C>("Min", Runtime, &OWN::C::Min),
      Real<OWN::C>("Max", Runtime, &OWN::C::Max),
      Real<OWN::C>("Step", Runtime, &OWN::C::Step),
      Published::List<OWN::C, TRangeOrientProperty>("Orientation", "TRangeOrientProperty", Runtime, &OWN::C::FOrientation),
      Published::Integer<OWN::C>("TabIndex", Runtime, &OWN::C::TabIndex),
      Real<OWN::C>("Value", Runtime, &OWN::C::Value, &OWN::C::SetValue),
      Published::Text<OWN::C>("Title", "TStringProperty", Runtime, &OWN::C::Title),
    });
  return Info;
}

void TRangeInputControl::SetValue(double Value)
{
  if (FValue == Value)
    return;
  FValue = Value;
  RenderHtml();
}

void TRangeInputControl::RenderHtml()
{
  const TLookOrientation Orientation =
    FOrientation.Value() == QLatin1String("vertical") ? TLookOrientation::Vertical : TLookOrientation::Horizontal;
  TControlLook& Look = LookRef();
  Look.CaptionOrientation = Orientation;
  Look.FaceOrientation = Orientation;
  LookChanged();
}

void TRangeInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TRangeInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title")};
}

QString TRangeInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList TRangeInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Value"),   QStringLiteral("Title"),  QStringLiteral("Orientation"),
          QStringLiteral("Classes"), QStringLiteral("Disabled"), QStringLiteral("Hidden"),
          QStringLiteral("Name"),    QStringLiteral("TabIndex"), QStringLiteral("Min"),
          QStringLiteral("Max"),     QStringLiteral("Step")};
}

void TRangeInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNot(Element, "Orientation", FOrientation.Value(), QStringLiteral("horizontal"));
  WriteRealIfNot(Element, "Min", Min, 0);
  WriteRealIfNot(Element, "Max", Max, 100);
  WriteRealIfNot(Element, "Step", Step, 1);
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  WriteRealIfNot(Element, "Value", FValue, 50);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, OWN::RangeEvents());
}

void TRangeInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  // Stored without the setter: the designer redraws once after loading.
  FValue = X::ReadReal(Element, "Value", 50);
  FOrientation.SetValue(X::ReadText(Element, "Orientation", QStringLiteral("horizontal")));
  Min = X::ReadReal(Element, "Min", 0);
  Max = X::ReadReal(Element, "Max", 100);
  Step = X::ReadReal(Element, "Step", 1);
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::RangeEvents());
}

} // namespace Vantaro::Designtime
