#include "designtime/controls/listcontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

// The eleven events of both lists, in element order (each written once).
template <class C>
const QList<TEventElement<C>>& ListEvents()
{
  static const QList<TEventElement<C>> Events = {
    {"ClickEvent", &C::EventOnClick},           {"DblClickEvent", &C::EventOnDblClick},
    {"ChangeEvent", &C::EventOnChange},         {"BlurEvent", &C::EventOnBlur},
    {"FocusEvent", &C::EventOnFocus},           {"MouseUpEvent", &C::EventOnMouseUp},
    {"MouseMoveEvent", &C::EventOnMouseMove},   {"MouseDownEvent", &C::EventOnMouseDown},
    {"MouseEnterEvent", &C::EventOnMouseEnter}, {"MouseLeaveEvent", &C::EventOnMouseLeave},
    {"ContextMenuEvent", &C::EventOnContextMenu}};
  return Events;
}

template <class C>
QList<TPropertyInfo> PublishedListEvents()
{
  return QList<TPropertyInfo>{Published::Event<C>("EventOnChange", &C::EventOnChange),
                              Published::Event<C>("EventOnFocus", &C::EventOnFocus),
                              Published::Event<C>("EventOnBlur", &C::EventOnBlur)} +
         PublishedMouseEvents<C>();
}

// The box of both lists: the role's icon in a one-pixel frame, the caption
// centred vertically.
void SetListBox(TControlLook& Look, qint32 ControlRole)
{
  Look.CaptionLayout = TLookVertical::Center;
  Look.ImageIndex = TControlBase::ImageIndexByControlRole(ControlRole);
  Look.Bevels = {FrameBevel(Shared::clBtnShadow)};
}

void PaintListCaption(TControlLook& Look, const QString& Size, const QString& Name)
{
  if (const int FontSize = InputFontSize(Size))
    Look.FontSize = FontSize;
  Look.Caption = Name;
}

} // namespace OWN
} // namespace

// ---- TSelectInputControl -----------------------------------------------------------------------

TSelectInputControl::TSelectInputControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Select);
  // The value first: the designer draws the new control, not the constructor.
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  OWN::SetListBox(LookRef(), Role::Select);
}

TSelectInputControl::~TSelectInputControl() = default;

const TClassInfo& TSelectInputControl::StaticClassInfo()
{
  using C = TSelectInputControl;
  static const TClassInfo Info("TSelectInputControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedListEvents<C>();
    Properties += {
      Published::Boolean<C>("Pilled", OWN::Runtime, &C::Pilled),
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &C::FSize),
      Published::Text<C>("Items", "TArrayProperty", OWN::Runtime, &C::Items),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Integer<C>("ItemIndex", OWN::Runtime, &C::ItemIndex),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties;
  }());
  return Info;
}

void TSelectInputControl::RenderHtml()
{
  OWN::PaintListCaption(LookRef(), FSize.Value(), Name());
  LookChanged();
}

void TSelectInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TSelectInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("items"), QStringLiteral("title")};
}

QString TSelectInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("items"))
    return JavascriptArray(Items);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList TSelectInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"),    QStringLiteral("Size"),   QStringLiteral("TabIndex"),
          QStringLiteral("Pilled"),  QStringLiteral("Classes"), QStringLiteral("Hidden"),
          QStringLiteral("Disabled"), QStringLiteral("Items"), QStringLiteral("ItemIndex")};
}

void TSelectInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  X::WriteBooleanIfNot(Element, "Pilled", Pilled, false);
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  // Skipped only for -1, which is what an absent element reads as: a new
  // select's 0 is written.
  X::WriteIntegerIfNot(Element, "Index", ItemIndex, -1);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteCDataIfNotEmpty(Element, "Items", Items);
  SaveEvents(Element, *this, OWN::ListEvents<TSelectInputControl>());
}

void TSelectInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Items = X::ReadCData(Element, "Items");
  Pilled = X::ReadControlBoolean(Element, "Pilled", false);
  ItemIndex = X::ReadInteger(Element, "Index", -1);
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::ListEvents<TSelectInputControl>());
}

// ---- TMultiSelectInputControl ------------------------------------------------------------------

TMultiSelectInputControl::TMultiSelectInputControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::MultiSelect);
  FSize.SetValue(QStringLiteral("sm"));
  FSize.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  OWN::SetListBox(LookRef(), Role::MultiSelect);
}

TMultiSelectInputControl::~TMultiSelectInputControl() = default;

const TClassInfo& TMultiSelectInputControl::StaticClassInfo()
{
  using C = TMultiSelectInputControl;
  static const TClassInfo Info("TMultiSelectInputControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedListEvents<C>();
    Properties += {
      Published::List<C, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &C::FSize),
      Published::Text<C>("Items", "TArrayProperty", OWN::Runtime, &C::Items),
      Published::Integer<C>("TabIndex", OWN::Runtime, &C::TabIndex),
      Published::Text<C>("Value", "TArrayProperty", OWN::Runtime, &C::Value),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties;
  }());
  return Info;
}

void TMultiSelectInputControl::RenderHtml()
{
  OWN::PaintListCaption(LookRef(), FSize.Value(), Name());
  LookChanged();
}

void TMultiSelectInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TMultiSelectInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("items"), QStringLiteral("value"), QStringLiteral("title")};
}

QString TMultiSelectInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("items"))
    return JavascriptArray(Items);
  if (PropName == QLatin1String("value"))
    return JavascriptArray(Value);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList TMultiSelectInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"),    QStringLiteral("Size"),   QStringLiteral("TabIndex"),
          QStringLiteral("Value"),   QStringLiteral("Classes"), QStringLiteral("Hidden"),
          QStringLiteral("Disabled"), QStringLiteral("Items")};
}

void TMultiSelectInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("sm"));
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  X::WriteCDataIfNotEmpty(Element, "Value", Value);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteCDataIfNotEmpty(Element, "Items", Items);
  SaveEvents(Element, *this, OWN::ListEvents<TMultiSelectInputControl>());
}

void TMultiSelectInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Items = X::ReadCData(Element, "Items");
  Value = X::ReadCData(Element, "Value");
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("sm")));
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::ListEvents<TMultiSelectInputControl>());
}

} // namespace Vantaro::Designtime
