#include "designtime/controls/nonvisualcontrol.h"

#include "designtime/controls/controlparts.h"
#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

using X = TXmlIO;

TNonVisualControl::TNonVisualControl(const QRect& ViewRect) : TControlBase(ViewRect)
{
  TControlLook& Look = LookRef();
  Look.SetThemeColors();
  Look.Margin = 10;
  Look.Spacing = 10;
  Look.FontSize = 10;
  Look.WordWrap = true;
  Look.Transparent = false;
  Look.GlyphCentered = true;
  Look.CaptionLayout = TLookVertical::Center;
  Look.CaptionAlignment = TLookHorizontal::Left;
  Look.EndEllipsis = true;
  Look.Bevels = {ControlParts::GreyFrameBevel()};
}

TNonVisualControl::~TNonVisualControl() = default;

const TClassInfo& TNonVisualControl::StaticClassInfo()
{
  using C = TNonVisualControl;
  static const TClassInfo Info("TNonVisualControl", &TControlBase::StaticClassInfo(),
                               {
                                 Published::Boolean<C>("Locked", PropertyCategory::Designtime, &C::Locked,
                                                       &C::SetLocked),
                               });
  return Info;
}

void TNonVisualControl::SetRoleIcon()
{
  LookRef().ImageIndex = ImageIndexByControlRole(Role());
  LookChanged();
}

void TNonVisualControl::FillStyleInspectors(IStyleInspectors&) {}

void TNonVisualControl::SaveToXML(pugi::xml_node Parent) const
{
  pugi::xml_node Element = X::AddElement(Parent, "Control");
  X::WriteAttribute(Element, "Role", X::FormatInteger(Role()));
  SaveNameAndBounds(Element);
  if (Locked())
    X::WriteBoolean(Element, "Locked", true);
  SaveLanguagesToXML(Element, TranslatableProps());
  SaveOwnToXML(Element);
}

void TNonVisualControl::LoadFromXML(const pugi::xml_node& Node, bool WithName)
{
  if (WithName)
    LoadNameAndBounds(Node, 100, 200);
  SetLocked(X::ReadControlBoolean(Node, "Locked", false));
  LoadOwnFromXML(Node);
  LoadLanguagesFromXML(Node, TranslatableProps());
}

void TNonVisualControl::SaveOwnToXML(pugi::xml_node) const {}

void TNonVisualControl::LoadOwnFromXML(const pugi::xml_node&) {}

} // namespace Vantaro::Designtime
