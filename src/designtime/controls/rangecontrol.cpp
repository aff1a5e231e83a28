#include "designtime/controls/rangecontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {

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
      Published::Event<C>("EventOnInput", &C::EventOnInput),
      Published::Event<C>("EventOnChange", &C::EventOnChange),
      Published::Event<C>("EventOnKeyUp", &C::EventOnKeyUp),
      Published::Event<C>("EventOnKeyDown", &C::EventOnKeyDown),
      Published::Event<C>("EventOnClick", &C::EventOnClick),
      Published::Event<C>("EventOnDblClick", &C::EventOnDblClick),
      Published::Event<C>("EventOnMouseUp", &C::EventOnMouseUp),
      Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
      Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
      Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
      Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
      Real<C>("Min", Runtime, &C::Min),
      Real<C>("Max", Runtime, &C::Max),
      Real<C>("Step", Runtime, &C::Step),
      Published::List<C, TRangeOrientProperty>("Orientation", "TRangeOrientProperty", Runtime, &C::FOrientation),
      Published::Integer<C>("TabIndex", Runtime, &C::TabIndex),
      Real<C>("Value", Runtime, &C::Value, &C::SetValue),
      Published::Text<C>("Title", "TStringProperty", Runtime, &C::Title),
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
  SaveEvents(Element, *this, RangeEvents());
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
  LoadEvents(Element, *this, RangeEvents());
}

} // namespace Vantaro::Designtime
