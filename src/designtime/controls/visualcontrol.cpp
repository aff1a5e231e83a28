#include "designtime/controls/visualcontrol.h"

#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

using X = TXmlIO;

TVisualControl::TVisualControl(const QRect& ViewRect) : TControlBase(ViewRect)
{
  TControlLook& Look = LookRef();
  Look.SetThemeColors();
  Look.Margin = 4;
  Look.Spacing = 4;
  Look.FontSize = 10;
  Look.WordWrap = true;
  Look.Transparent = false;
  Look.CaptionLayout = TLookVertical::Top;
  Look.CaptionAlignment = TLookHorizontal::Left;
  Look.EndEllipsis = true;
}

TVisualControl::~TVisualControl() = default;

const TClassInfo& TVisualControl::StaticClassInfo()
{
  using C = TVisualControl;
  static const TClassInfo Info(
    "TVisualControl", &TControlBase::StaticClassInfo(),
    {
      Published::Boolean<C>("Locked", PropertyCategory::Designtime, &C::Locked, &C::SetLocked),
      Published::Boolean<C>("Hidden", PropertyCategory::Runtime, &C::Hidden, &C::SetHidden),
      Published::Boolean<C>("Disabled", PropertyCategory::Runtime, &C::Disabled, &C::SetDisabled),
      Published::Text<C>("Classes", "TStringProperty", PropertyCategory::Runtime, &C::Classes, &C::SetClasses),
      Published::Style<C>("NormalStyle", &C::NormalStyle),
      Published::Style<C>("HoverStyle", &C::HoverStyle),
      Published::Style<C>("FocusStyle", &C::FocusStyle),
      Published::Object("Languages", "TAppLanguages"),
    });
  return Info;
}

void TVisualControl::FillStyleInspectors(IStyleInspectors&) {}

void TVisualControl::SaveToXML(pugi::xml_node Parent) const
{
  pugi::xml_node Element = X::AddElement(Parent, "Control");
  X::WriteAttribute(Element, "Role", X::FormatInteger(Role()));
  SaveNameAndBounds(Element);
  if (FHidden)
    X::WriteBoolean(Element, "Hidden", true);
  if (Locked())
    X::WriteBoolean(Element, "Locked", true);
  if (FDisabled)
    X::WriteBoolean(Element, "Disabled", true);
  X::WriteTextIfNotEmpty(Element, "Classes", FClasses);
  X::WriteTextIfNotEmpty(Element, "NormalStyle", FNormalStyle.GetAsString());
  X::WriteTextIfNotEmpty(Element, "HoverStyle", FHoverStyle.GetAsString());
  X::WriteTextIfNotEmpty(Element, "FocusStyle", FFocusStyle.GetAsString());
  SaveLanguagesToXML(Element, TranslatableProps());
  SaveOwnToXML(Element);
}

void TVisualControl::LoadFromXML(const pugi::xml_node& Node, bool WithName)
{
  if (WithName)
    LoadNameAndBounds(Node, 200, 50);
  FHidden = X::ReadControlBoolean(Node, "Hidden", false);
  SetLocked(X::ReadControlBoolean(Node, "Locked", false));
  FClasses = X::ReadText(Node, "Classes");
  FDisabled = X::ReadControlBoolean(Node, "Disabled", false);
  FNormalStyle.SetFromString(X::ReadText(Node, "NormalStyle"));
  FHoverStyle.SetFromString(X::ReadText(Node, "HoverStyle"));
  FFocusStyle.SetFromString(X::ReadText(Node, "FocusStyle"));
  LoadOwnFromXML(Node);
  LoadLanguagesFromXML(Node, TranslatableProps());
}

void TVisualControl::PropChanged(const QString&)
{
  RenderHtml();
}

void TVisualControl::SaveOwnToXML(pugi::xml_node) const {}

void TVisualControl::LoadOwnFromXML(const pugi::xml_node&) {}

} // namespace Vantaro::Designtime
