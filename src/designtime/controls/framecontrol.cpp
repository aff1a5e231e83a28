#include "designtime/controls/framecontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
namespace Role = Shared::ControlRole;


namespace {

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
                                 Published::Text<C>("FrameView", "TFrameViewProperty", Runtime, &C::FrameView),
                                 Published::Text<C>("Title", "TTranslatableProperty", Runtime, &C::Title),
                                 Published::Event<C>("EventOnClick", &C::EventOnClick),
                                 Published::Event<C>("EventOnDblClick", &C::EventOnDblClick),
                                 Published::Event<C>("EventOnMouseUp", &C::EventOnMouseUp),
                                 Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
                                 Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
                                 Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
                                 Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
                                 Published::Event<C>("EventOnContextMenu", &C::EventOnContextMenu),
                               });
  return Info;
}

void TFrameControl::RenderHtml() {}

void TFrameControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, FrameStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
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
  for (const TEventElement& Event : FrameEvents())
    X::WriteCDataIfNotEmpty(Element, Event.Element, this->*(Event.Member));
}

void TFrameControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  FrameView = X::ReadText(Element, "FrameView");
  // The title is read as the other plain texts are, although the list of
  // what this class reads leaves it out: a title that the writer stores
  // must come back, or every save of a view would drop it.
  Title = X::ReadText(Element, "Title");
  for (const TEventElement& Event : FrameEvents())
    this->*(Event.Member) = X::ReadCData(Element, Event.Element);
}

} // namespace Vantaro::Designtime
