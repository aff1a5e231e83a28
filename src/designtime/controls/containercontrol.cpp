#include "designtime/controls/containercontrol.h"

#include "designtime/controls/controlparts.h"
#include "designtime/controls/controlsxml.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;

namespace {
namespace OWN {
const QString TitleKey = QStringLiteral("title");
} // namespace OWN
} // namespace

TContainerControl::TContainerControl(const QRect& ViewRect) : TControlBase(ViewRect)
{
  TControlLook& Look = LookRef();
  Look.SetThemeColors();
  Look.FontSize = 10;
  Look.Caption.clear();
  Look.Bevels = {ControlParts::GreyFrameBevel()};
  SetRole(Shared::ControlRole::Container);
}

TContainerControl::~TContainerControl() = default;

const TClassInfo& TContainerControl::StaticClassInfo()
{
  using C = TContainerControl;
  static const TClassInfo Info(
    "TContainerControl", &TControlBase::StaticClassInfo(),
    {
      Published::Event<C>("EventOnClick", &C::EventOnClick),
      Published::Event<C>("EventOnDblClick", &C::EventOnDblClick),
      Published::Event<C>("EventOnMouseUp", &C::EventOnMouseUp),
      Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
      Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
      Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
      Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
      Published::Event<C>("EventOnContextMenu", &C::EventOnContextMenu),
      Published::Boolean<C>("Hidden", PropertyCategory::Runtime, &C::Hidden, &C::SetHidden),
      Published::Boolean<C>("Locked", PropertyCategory::Designtime, &C::Locked, &C::SetLocked),
      Published::Text<C>("Title", "TTranslatableProperty", PropertyCategory::Runtime, &C::Title, &C::SetTitle),
      Published::Text<C>("Classes", "TStringProperty", PropertyCategory::Runtime, &C::Classes, &C::SetClasses),
      // The style objects, for the style inspectors' by-name access
      // ("NormalStyle.Color"); not shown in the general inspector.
      Published::Style<C>("NormalStyle", &C::NormalStyle),
      Published::Style<C>("HoverStyle", &C::HoverStyle),
      Published::Style<C>("FocusStyle", &C::FocusStyle),
    });
  return Info;
}

const QList<TContainerControl::TEventInfo>& TContainerControl::Events()
{
  static const QList<TEventInfo> List = {
    {"ClickEvent", &TContainerControl::EventOnClick},
    {"DblClickEvent", &TContainerControl::EventOnDblClick},
    {"MouseUpEvent", &TContainerControl::EventOnMouseUp},
    {"MouseDownEvent", &TContainerControl::EventOnMouseDown},
    {"MouseMoveEvent", &TContainerControl::EventOnMouseMove},
    {"MouseEnterEvent", &TContainerControl::EventOnMouseEnter},
    {"MouseLeaveEvent", &TContainerControl::EventOnMouseLeave},
    {"ContextMenuEvent", &TContainerControl::EventOnContextMenu},
  };
  return List;
}

// ---- Children ----------------------------------------------------------------------

QList<TControlBase*> TContainerControl::ChildControls() const
{
  QList<TControlBase*> List;
  for (const auto& Child : FControls)
    List.append(Child.get());
  return List;
}

TControlBase* TContainerControl::InsertControl(std::unique_ptr<TControlBase> Control, int Index)
{
  Control->FParent = this;
  Control->FOwner = nullptr;
  if (Index < 0 || Index > FControls.Count())
    return FControls.Add(std::move(Control));
  return FControls.Insert(Index, std::move(Control));
}

std::unique_ptr<TControlBase> TContainerControl::ExtractControl(TControlBase* Control)
{
  const int Index = FControls.IndexOf(Control);
  if (Index < 0)
    return nullptr;
  std::unique_ptr<TControlBase> Child = FControls.Extract(Index);
  Child->FParent = nullptr;
  return Child;
}

// ---- Operations ------------------------------------------------------------------------

void TContainerControl::FillPropsInspectors(IPropsInspector& Inspector)
{
  // Unlike the control types, the container shows "Runtime" first.
  Inspector.AddInspectorProps(PropertyCategory::Runtime, *this,
                              {QStringLiteral("Title"), QStringLiteral("Classes"), QStringLiteral("Hidden"),
                               QStringLiteral("Name")});
  Inspector.AddInspectorProps(PropertyCategory::Designtime, *this,
                              {QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width"),
                               QStringLiteral("Height"), QStringLiteral("Locked")});
}

void TContainerControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  AddStyleCategories(Inspectors, ContainerStyleCategories(), FNormalStyle, FHoverStyle, FFocusStyle);
}

void TContainerControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties.clear();
  Properties.append(OWN::TitleKey);
}

QString TContainerControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == OWN::TitleKey)
    return ControlParts::JavascriptString(FTitle);
  return QString();
}

void TContainerControl::SaveToXML(pugi::xml_node Parent) const
{
  pugi::xml_node Element = X::AddElement(Parent, "Control");
  X::WriteAttribute(Element, "Role", X::FormatInteger(Role()));
  SaveNameAndBounds(Element);
  if (FHidden)
    X::WriteBoolean(Element, "Hidden", true);
  X::WriteTextIfNotEmpty(Element, "Classes", FClasses);
  X::WriteTextIfNotEmpty(Element, "Title", FTitle);
  X::WriteTextIfNotEmpty(Element, "NormalStyle", FNormalStyle.GetAsString());
  X::WriteTextIfNotEmpty(Element, "HoverStyle", FHoverStyle.GetAsString());
  X::WriteTextIfNotEmpty(Element, "FocusStyle", FFocusStyle.GetAsString());
  for (const TEventInfo& Event : Events())
    X::WriteCDataIfNotEmpty(Element, Event.Element, this->*Event.Member);
  SaveLanguagesToXML(Element, {OWN::TitleKey});
  if (FControls.Count() > 0)
    TControlsXml::SaveControls(ChildControls(), X::AddElement(Element, "Controls"), AppModuleRef());
}

void TContainerControl::LoadFromXML(const pugi::xml_node& Node, bool WithName)
{
  if (WithName)
    LoadNameAndBounds(Node, 200, 200);
  FHidden = X::ReadControlBoolean(Node, "Hidden", false);
  FTitle = X::ReadText(Node, "Title");
  FClasses = X::ReadText(Node, "Classes");
  FNormalStyle.SetFromString(X::ReadText(Node, "NormalStyle"));
  FHoverStyle.SetFromString(X::ReadText(Node, "HoverStyle"));
  FFocusStyle.SetFromString(X::ReadText(Node, "FocusStyle"));
  for (const TEventInfo& Event : Events())
    this->*Event.Member = X::ReadCData(Node, Event.Element);
  LoadLanguagesFromXML(Node, {OWN::TitleKey});
}

} // namespace Vantaro::Designtime
