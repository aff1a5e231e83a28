#include "designtime/controls/framecontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
namespace Role = Shared::ControlRole;


namespace {
namespace OWN {

using C = TFrameControl;

struct TEventElement
{
  const char* Element;
  QString C::*Member;
};

// Mouse down before mouse move, unlike the label's order.
const QList<TEventElement>& FrameEvents()
{
  static const QList<TEventElement> Events = {
    {"ClickEvent", &C::EventOnClick},           {"DblClickEvent", &C::EventOnDblClick},
    {"MouseUpEvent", &C::EventOnMouseUp},       {"MouseDownEvent", &C::EventOnMouseDown},
    {"MouseMoveEvent", &C::EventOnMouseMove},   {"MouseEnterEvent", &C::EventOnMouseEnter},
    {"MouseLeaveEvent", &C::EventOnMouseLeave}, {"ContextMenuEvent", &C::EventOnContextMenu}};
  return Events;
}

// The container's categories with Layout without LineHeight.
TControlBase::TStyleCategories FrameStyleCategories()
{
  TControlBase::TStyleCategories Categories = TControlBase::ContainerStyleCategories();
  for (auto& Category : Categories)
    if (Category.first == QLatin1String("Layout"))
      Category.second.removeAll(QStringLiteral("LineHeight"));
  return Categories;
}

} // namespace OWN
} // namespace

TFrameControl::TFrameControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetCaptionFollowsName();
  SetRole(Role::Frame);
  TControlLook& Look = LookRef();
  Look.Spacing = 0;
  Look.CaptionLayout = TLookVertical::Center;
  Look.CaptionAlignment = TLookHorizontal::Center;
  Look.ImageIndex = ImageIndexByControlRole(Role::Frame);
  Look.Bevels = {ControlParts::GreyFrameBevel()};
}

TFrameControl::~TFrameControl() = default;

const TClassInfo& TFrameControl::StaticClassInfo()
{
  const QString Runtime = PropertyCategory::Runtime;
  static const TClassInfo Info("TFrameControl", &TVisualControl::StaticClassInfo(),
                               {
                                 Published::Text<OWN::C>("FrameView", "TFrameViewProperty", Runtime, &OWN::C::FrameView),
                                 Published::Text<OWN::C>("Title", "TTranslatableProperty", Runtime, &OWN::C::Title),
                                 Published::Event<OWN::C>("EventOnClick", &OWN::C::EventOnClick),
                                 Published::Event<OWN::C>("EventOnDblClick", &OWN::C::EventOnDblClick),
                                 Published::Event<OWN::C>("EventOnMouseUp", &OWN::C::EventOnMouseUp),
                                 Published::Event<OWN::C>("EventOnMouseDown", &OWN::C::EventOnMouseDown),
                                 Published::Event<OWN::C>("EventOnMouseMove", &OWN::C::EventOnMouseMove),
                                 Published::Event<OWN::C>("EventOnMouseEnter", &OWN::C::EventOnMouseEnter),
                                 Published::Event<OWN::C>("EventOnMouseLeave", &OWN::C::EventOnMouseLeave),
                                 Published::Event<OWN::C>("EventOnContextMenu", &OWN::C::EventOnContextMenu),
                               });
  return Info;
}

void TFrameControl::RenderHtml() {}

void TFrameControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, OWN::FrameStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TFrameControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title")};
}

QString TFrameControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return ControlParts::JavascriptString(Title);
  return QString();
}

QStringList TFrameControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"), QStringLiteral("Title"), QStringLiteral("Hidden"), QStringLiteral("Classes"),
          QStringLiteral("FrameView")};
}

void TFrameControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "FrameView", FrameView);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  for (const OWN::TEventElement& Event : OWN::FrameEvents())
    X::WriteCDataIfNotEmpty(Element, Event.Element, this->*(Event.Member));
}

void TFrameControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  FrameView = X::ReadText(Element, "FrameView");
  // The title is read as the other plain texts are, although the list of
  // what this class reads leaves it out: a title that the writer stores
  // must come back, or every save of a view would drop it.
  Title = X::ReadText(Element, "Title");
  for (const OWN::TEventElement& Event : OWN::FrameEvents())
    this->*(Event.Member) = X::ReadCData(Element, Event.Element);
}

} // namespace Vantaro::Designtime
