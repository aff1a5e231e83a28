#include "designtime/controls/buttoncontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

// The ten events of the three buttons, in element order.
template <class C>
const QList<TEventElement<C>>& ButtonEvents()
{
  static const QList<TEventElement<C>> Events = {
    {"ClickEvent", &C::EventOnClick},
    {"BlurEvent", &C::EventOnBlur},
    {"FocusEvent", &C::EventOnFocus},
    {"DblClickEvent", &C::EventOnDblClick},
    {"MouseUpEvent", &C::EventOnMouseUp},
    {"MouseMoveEvent", &C::EventOnMouseMove},
    {"MouseDownEvent", &C::EventOnMouseDown},
    {"MouseEnterEvent", &C::EventOnMouseEnter},
    {"MouseLeaveEvent", &C::EventOnMouseLeave},
    {"ContextMenuEvent", &C::EventOnContextMenu}};
  return Events;
}

// The same ten in published order.
template <class C>
QList<TPropertyInfo> PublishedButtonEvents()
{
  return {Published::Event<C>("EventOnClick", &C::EventOnClick),
          Published::Event<C>("EventOnDblClick", &C::EventOnDblClick),
          Published::Event<C>("EventOnFocus", &C::EventOnFocus),
          Published::Event<C>("EventOnBlur", &C::EventOnBlur),
          Published::Event<C>("EventOnMouseUp", &C::EventOnMouseUp),
          Published::Event<C>("EventOnMouseMove", &C::EventOnMouseMove),
          Published::Event<C>("EventOnMouseDown", &C::EventOnMouseDown),
          Published::Event<C>("EventOnMouseEnter", &C::EventOnMouseEnter),
          Published::Event<C>("EventOnMouseLeave", &C::EventOnMouseLeave),
          Published::Event<C>("EventOnContextMenu", &C::EventOnContextMenu)};
}

// The container's categories, Box without the overflow members, Layout with
// or without LineHeight.
TControlBase::TStyleCategories ButtonStyleCategories(bool WithLineHeight)
{
  TControlBase::TStyleCategories Categories = TControlBase::ContainerStyleCategories();
  for (auto& Category : Categories) {
    if (Category.first == QLatin1String("Box"))
      Category.second.removeIf([](const QString& Name) { return Name.startsWith(QLatin1String("Overflow")); });
    else if (Category.first == QLatin1String("Layout") && !WithLineHeight)
      Category.second.removeAll(QStringLiteral("LineHeight"));
  }
  return Categories;
}

// The font size of a Bootstrap size; 0 for a size that keeps the current one.
int FontSizeOf(const QString& Size)
{
  if (Size == QLatin1String("sm"))
    return 9;
  if (Size == QLatin1String("md"))
    return 11;
  if (Size == QLatin1String("lg"))
    return 13;
  return 0;
}

// The static-text settings of the three buttons: the caption in the
// middle, the role's icon.
void SetButtonBox(TControlLook& Look, qint32 ControlRole)
{
  Look.Spacing = 0;
  Look.CaptionLayout = TLookVertical::Center;
  Look.CaptionAlignment = TLookHorizontal::Center;
  Look.ImageIndex = TControlBase::ImageIndexByControlRole(ControlRole);
}

} // namespace OWN
} // namespace

// ---- TDropdownAutoCloseProperty ------------------------------------------------------

TDropdownAutoCloseProperty::TDropdownAutoCloseProperty()
  : TStringsProperty({QStringLiteral("true"), QStringLiteral("inside"), QStringLiteral("outside"),
                      QStringLiteral("false")},
                     QStringLiteral("true"))
{
}

// ---- TCaptionButtonControl -----------------------------------------------------------

TCaptionButtonControl::TCaptionButtonControl(const QRect& ViewRect, qint32 ControlRole) : TVisualControl(ViewRect)
{
  FLeftBadgeKind.SetValue(QStringLiteral("light"));
  FRightBadgeKind.SetValue(QStringLiteral("light"));
  SetRole(ControlRole);
  // The values are set before the redraw is attached: a new button is drawn
  // by the designer's first RenderHtml, not here.
  FKind.SetValue(QStringLiteral("primary"));
  FKind.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  OWN::SetButtonBox(LookRef(), ControlRole);
}

// The value lists are members: they go before the base's clean-up.
TCaptionButtonControl::~TCaptionButtonControl() = default;

void TCaptionButtonControl::SetText(const QString& Value)
{
  if (FText == Value)
    return;
  FText = Value;
  RenderHtml();
}

void TCaptionButtonControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  Look.Caption = FText;
  if (const int FontSize = OWN::FontSizeOf(FSize.Value()))
    Look.FontSize = FontSize;
  PaintKindFace(Look, FKind.Value());
  LookChanged();
}

void TCaptionButtonControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, OWN::ButtonStyleCategories(true), NormalStyle(), HoverStyle(), FocusStyle());
}

void TCaptionButtonControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("text"), QStringLiteral("title")};
}

QString TCaptionButtonControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("text"))
    return JavascriptString(FText);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

// ---- TPushButtonControl --------------------------------------------------------------

TPushButtonControl::TPushButtonControl(const QRect& ViewRect) : TCaptionButtonControl(ViewRect, Role::Push) {}

TPushButtonControl::~TPushButtonControl() = default;

const TClassInfo& TPushButtonControl::StaticClassInfo()
{
  using C = TPushButtonControl;
  static const TClassInfo Info("TPushButtonControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedButtonEvents<C>();
    Properties += {
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &C::FSize),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Text<C>("LeftIcon", "TIconProperty", OWN::Runtime, &C::LeftIcon),
      Published::Text<C>("RightIcon", "TIconProperty", OWN::Runtime, &C::RightIcon),
      Published::Text<C>("Text", "TStringProperty", OWN::Runtime, &C::Text, &C::SetText),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::List<C, TBootstrapKindProperty>("Kind", "TBootstrapKindProperty", OWN::Runtime, &C::FKind),
      Published::Boolean<C>("Pilled", OWN::Runtime, &C::Pilled),
      Published::Boolean<C>("Outline", OWN::Runtime, &C::Outline),
      Published::Boolean<C>("Active", OWN::Runtime, &C::Active),
      Published::Text<C>("LeftBadge", "TStringProperty", OWN::Runtime, &C::LeftBadge),
      Published::List<C, TBootstrapKindProperty>("LeftBadgeKind", "TBootstrapKindProperty", OWN::Runtime,
                                                 &C::FLeftBadgeKind),
      Published::Boolean<C>("LeftBadgePilled", OWN::Runtime, &C::LeftBadgePilled),
      Published::Text<C>("RightBadge", "TStringProperty", OWN::Runtime, &C::RightBadge),
      Published::List<C, TBootstrapKindProperty>("RightBadgeKind", "TBootstrapKindProperty", OWN::Runtime,
                                                 &C::FRightBadgeKind),
      Published::Boolean<C>("RightBadgePilled", OWN::Runtime, &C::RightBadgePilled),
    };
    return Properties;
  }());
  return Info;
}

QStringList TPushButtonControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("LeftIcon"),        QStringLiteral("RightIcon"),      QStringLiteral("Text"),
          QStringLiteral("Kind"),            QStringLiteral("Pilled"),         QStringLiteral("Outline"),
          QStringLiteral("Active"),          QStringLiteral("Title"),          QStringLiteral("Size"),
          QStringLiteral("Name"),            QStringLiteral("Classes"),        QStringLiteral("LeftBadge"),
          QStringLiteral("LeftBadgeKind"),   QStringLiteral("LeftBadgePilled"), QStringLiteral("RightBadge"),
          QStringLiteral("RightBadgeKind"),  QStringLiteral("RightBadgePilled"), QStringLiteral("Disabled"),
          QStringLiteral("Hidden"),          QStringLiteral("TabIndex")};
}

void TPushButtonControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteCDataIfNotEmpty(Element, "Text", FText);
  X::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("primary"));
  X::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
  X::WriteBooleanIfNot(Element, "Outline", Outline, false);
  X::WriteBooleanIfNot(Element, "Active", Active, false);
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  X::WriteTextIfNotEmpty(Element, "LeftBadge", LeftBadge);
  X::WriteTextIfNot(Element, "LeftBadgeKind", FLeftBadgeKind.Value(), QStringLiteral("light"));
  X::WriteBooleanIfNot(Element, "LeftBadgePilled", LeftBadgePilled, false);
  X::WriteTextIfNotEmpty(Element, "RightBadge", RightBadge);
  X::WriteTextIfNot(Element, "RightBadgeKind", FRightBadgeKind.Value(), QStringLiteral("light"));
  X::WriteBooleanIfNot(Element, "RightBadgePilled", RightBadgePilled, false);
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteTextIfNotEmpty(Element, "LeftIcon", LeftIcon);
  X::WriteTextIfNotEmpty(Element, "RightIcon", RightIcon);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, OWN::ButtonEvents<TPushButtonControl>());
}

void TPushButtonControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  LeftIcon = X::ReadText(Element, "LeftIcon");
  RightIcon = X::ReadText(Element, "RightIcon");
  // Stored without the setter: the designer redraws once after loading.
  FText = X::ReadCData(Element, "Text");
  FKind.SetValue(X::ReadText(Element, "Kind", QStringLiteral("primary")));
  Pilled = X::ReadControlBoolean(Element, "Pilled", false);
  Outline = X::ReadControlBoolean(Element, "Outline", false);
  Active = X::ReadControlBoolean(Element, "Active", false);
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  LeftBadge = X::ReadText(Element, "LeftBadge");
  FLeftBadgeKind.SetValue(X::ReadText(Element, "LeftBadgeKind", QStringLiteral("light")));
  LeftBadgePilled = X::ReadControlBoolean(Element, "LeftBadgePilled", false);
  RightBadge = X::ReadText(Element, "RightBadge");
  FRightBadgeKind.SetValue(X::ReadText(Element, "RightBadgeKind", QStringLiteral("light")));
  RightBadgePilled = X::ReadControlBoolean(Element, "RightBadgePilled", false);
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::ButtonEvents<TPushButtonControl>());
}

// ---- TDropdownControl ----------------------------------------------------------------

namespace {
namespace OWN {

// The item click, then the ten button events, in element order.
const QList<TEventElement<TDropdownControl>>& DropdownEvents()
{
  using C = TDropdownControl;
  static const QList<TEventElement<C>> Events =
    QList<TEventElement<C>>{{"ItemClickEvent", &C::EventOnItemClick}} + ButtonEvents<C>();
  return Events;
}

} // namespace OWN
} // namespace

TDropdownControl::TDropdownControl(const QRect& ViewRect) : TCaptionButtonControl(ViewRect, Role::Dropdown)
{
  FDirection.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  // Attached first, so setting the value already draws the box once.
  FDirection.SetValue(QStringLiteral("dropdown"));
  FDirection.append({QStringLiteral("dropdown"), QStringLiteral("dropup"), QStringLiteral("dropend")});
}

TDropdownControl::~TDropdownControl() = default;

const TClassInfo& TDropdownControl::StaticClassInfo()
{
  using C = TDropdownControl;
  static const TClassInfo Info("TDropdownControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = {Published::Event<C>("EventOnItemClick", &C::EventOnItemClick)};
    Properties += OWN::PublishedButtonEvents<C>();
    Properties += {
      Published::Boolean<C>("Pilled", OWN::Runtime, &C::Pilled),
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &C::FSize),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Text<C>("LeftIcon", "TIconProperty", OWN::Runtime, &C::LeftIcon),
      Published::Text<C>("RightIcon", "TIconProperty", OWN::Runtime, &C::RightIcon),
      Published::Text<C>("Text", "TStringProperty", OWN::Runtime, &C::Text, &C::SetText),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::List<C, TBootstrapKindProperty>("Kind", "TBootstrapKindProperty", OWN::Runtime, &C::FKind),
      Published::Text<C>("Items", "TDropdownItemsProperty", OWN::Runtime, &C::Items),
      Published::List<C, TStringsProperty>("Direction", "TStringsProperty", OWN::Runtime, &C::FDirection),
      Published::Boolean<C>("RightAligned", OWN::Runtime, &C::RightAligned),
      Published::Text<C>("LeftBadge", "TStringProperty", OWN::Runtime, &C::LeftBadge),
      Published::List<C, TBootstrapKindProperty>("LeftBadgeKind", "TBootstrapKindProperty", OWN::Runtime,
                                                 &C::FLeftBadgeKind),
      Published::Boolean<C>("LeftBadgePilled", OWN::Runtime, &C::LeftBadgePilled),
      Published::List<C, TDropdownAutoCloseProperty>("AutoClose", "TDropdownAutoCloseProperty", OWN::Runtime,
                                                     &C::FAutoClose),
      Published::Boolean<C>("Splitted", OWN::Runtime, &C::Splitted),
      Published::Text<C>("RightBadge", "TStringProperty", OWN::Runtime, &C::RightBadge),
      Published::List<C, TBootstrapKindProperty>("RightBadgeKind", "TBootstrapKindProperty", OWN::Runtime,
                                                 &C::FRightBadgeKind),
      Published::Boolean<C>("RightBadgePilled", OWN::Runtime, &C::RightBadgePilled),
    };
    return Properties;
  }());
  return Info;
}

void TDropdownControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("items"), QStringLiteral("text"), QStringLiteral("title")};
}

QString TDropdownControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("items"))
    return Items;
  return TCaptionButtonControl::GetTranslatablePropValue(PropName);
}

QStringList TDropdownControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("LeftIcon"),        QStringLiteral("RightIcon"),       QStringLiteral("Text"),
          QStringLiteral("Kind"),            QStringLiteral("Pilled"),          QStringLiteral("Title"),
          QStringLiteral("Direction"),       QStringLiteral("RightAligned"),    QStringLiteral("Size"),
          QStringLiteral("Items"),           QStringLiteral("Name"),            QStringLiteral("Classes"),
          QStringLiteral("Disabled"),        QStringLiteral("Hidden"),          QStringLiteral("TabIndex"),
          QStringLiteral("AutoClose"),       QStringLiteral("Splitted"),        QStringLiteral("LeftBadge"),
          QStringLiteral("LeftBadgeKind"),   QStringLiteral("LeftBadgePilled"), QStringLiteral("RightBadge"),
          QStringLiteral("RightBadgeKind"),  QStringLiteral("RightBadgePilled")};
}

void TDropdownControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteCDataIfNotEmpty(Element, "Text", FText);
  X::WriteCDataIfNotEmpty(Element, "Items", Items);
  X::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
  X::WriteBooleanIfNot(Element, "RightAligned", RightAligned, false);
  X::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("primary"));
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteTextIfNotEmpty(Element, "LeftIcon", LeftIcon);
  X::WriteTextIfNotEmpty(Element, "RightIcon", RightIcon);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNot(Element, "Direction", FDirection.Value(), QStringLiteral("dropdown"));
  X::WriteTextIfNotEmpty(Element, "LeftBadge", LeftBadge);
  X::WriteTextIfNot(Element, "LeftBadgeKind", FLeftBadgeKind.Value(), QStringLiteral("light"));
  X::WriteBooleanIfNot(Element, "LeftBadgePilled", LeftBadgePilled, false);
  X::WriteTextIfNotEmpty(Element, "RightBadge", RightBadge);
  X::WriteTextIfNot(Element, "RightBadgeKind", FRightBadgeKind.Value(), QStringLiteral("light"));
  X::WriteBooleanIfNot(Element, "RightBadgePilled", RightBadgePilled, false);
  X::WriteTextIfNot(Element, "AutoClose", FAutoClose.Value(), QStringLiteral("true"));
  X::WriteBooleanIfNot(Element, "Splitted", Splitted, false);
  SaveEvents(Element, *this, OWN::DropdownEvents());
}

void TDropdownControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  LeftIcon = X::ReadText(Element, "LeftIcon");
  RightIcon = X::ReadText(Element, "RightIcon");
  FText = X::ReadCData(Element, "Text");
  // A missing element is an empty list, not the new control's "[]".
  Items = X::ReadCData(Element, "Items");
  Pilled = X::ReadControlBoolean(Element, "Pilled", false);
  RightAligned = X::ReadControlBoolean(Element, "RightAligned", false);
  FKind.SetValue(X::ReadText(Element, "Kind", QStringLiteral("primary")));
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  FDirection.SetValue(X::ReadText(Element, "Direction", QStringLiteral("dropdown")));
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  Title = X::ReadText(Element, "Title");
  LeftBadge = X::ReadText(Element, "LeftBadge");
  FLeftBadgeKind.SetValue(X::ReadText(Element, "LeftBadgeKind", QStringLiteral("light")));
  LeftBadgePilled = X::ReadControlBoolean(Element, "LeftBadgePilled", false);
  RightBadge = X::ReadText(Element, "RightBadge");
  FRightBadgeKind.SetValue(X::ReadText(Element, "RightBadgeKind", QStringLiteral("light")));
  RightBadgePilled = X::ReadControlBoolean(Element, "RightBadgePilled", false);
  FAutoClose.SetValue(X::ReadText(Element, "AutoClose", QStringLiteral("true")));
  Splitted = X::ReadControlBoolean(Element, "Splitted", false);
  LoadEvents(Element, *this, OWN::DropdownEvents());
}

// ---- TImagePushControl ---------------------------------------------------------------

TImagePushControl::TImagePushControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::ImagePush);
  FKind.SetValue(QStringLiteral("light"));
  FKind.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  TControlLook& Look = LookRef();
  Look.Caption = QStringLiteral(" ");
  OWN::SetButtonBox(Look, Role::ImagePush);
}

TImagePushControl::~TImagePushControl() = default;

const TClassInfo& TImagePushControl::StaticClassInfo()
{
  using C = TImagePushControl;
  static const TClassInfo Info("TImagePushControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedButtonEvents<C>();
    Properties += {
      Published::Text<C>("Image", "TImageProperty", OWN::Runtime, &C::Image, &C::SetImage),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::List<C, TBootstrapKindProperty>("Kind", "TBootstrapKindProperty", OWN::Runtime, &C::FKind),
    };
    return Properties;
  }());
  return Info;
}

void TImagePushControl::SetImage(const QString& Value)
{
  if (FImage == Value)
    return;
  FImage = Value;
  RenderHtml();
}

QString TImagePushControl::PicturePath() const
{
  return AppPicturePath(FImage);
}

void TImagePushControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  Look.ShowPictureFile(PicturePath());
  PaintKindFace(Look, FKind.Value());
  LookChanged();
}

void TImagePushControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, OWN::ButtonStyleCategories(false), NormalStyle(), HoverStyle(), FocusStyle());
}

void TImagePushControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("image")};
}

QString TImagePushControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  if (PropName == QLatin1String("image"))
    return JavascriptString(FImage);
  return QString();
}

QStringList TImagePushControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Image"),   QStringLiteral("Kind"),     QStringLiteral("Title"),
          QStringLiteral("Name"),    QStringLiteral("Classes"),  QStringLiteral("Disabled"),
          QStringLiteral("Hidden"),  QStringLiteral("TabIndex")};
}

void TImagePushControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("light"));
  X::WriteTextIfNotEmpty(Element, "Image", FImage);
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, OWN::ButtonEvents<TImagePushControl>());
}

void TImagePushControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  // Stored without the setter: the designer redraws once after loading.
  FImage = X::ReadText(Element, "Image");
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  FKind.SetValue(X::ReadText(Element, "Kind", QStringLiteral("light")));
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::ButtonEvents<TImagePushControl>());
}

} // namespace Vantaro::Designtime
