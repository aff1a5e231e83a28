#include "designtime/controls/tablecontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {

using C = TTableControl;

const QList<TEventElement<C>>& TableEvents()
{
  static const QList<TEventElement<C>> Events = {
    {"ClickEvent", &C::EventOnClick},           {"RowClickEvent", &C::EventOnRowClick},
    {"RowDblClickEvent", &C::EventOnRowDblClick}, {"DblClickEvent", &C::EventOnDblClick},
    {"MouseUpEvent", &C::EventOnMouseUp},       {"MouseMoveEvent", &C::EventOnMouseMove},
    {"MouseDownEvent", &C::EventOnMouseDown},   {"MouseEnterEvent", &C::EventOnMouseEnter},
    {"MouseLeaveEvent", &C::EventOnMouseLeave}, {"ContextMenuEvent", &C::EventOnContextMenu}};
  return Events;
}

// Empty value, and an empty entry offered first.
void StartEmpty(TStringsProperty& List)
{
  List.SetValue(QString());
  List.prepend(QString());
}

} // namespace

TTableControl::TTableControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Table);
  StartEmpty(FResponsiveBreak);
  StartEmpty(FTableStyle);
  StartEmpty(FHeaderStyle);
  SetComponentBox(LookRef(), ImageIndexByControlRole(Role::Table), true);
}

TTableControl::~TTableControl() = default;

const TClassInfo& TTableControl::StaticClassInfo()
{
  const QString Runtime = PropertyCategory::Runtime;
  static const TClassInfo Info(
    "TTableControl", &TVisualControl::StaticClassInfo(),
    QList<TPropertyInfo>{
      Published::Event<C>("EventOnRowClick", &C::EventOnRowClick),
      Published::Event<C>("EventOnRowDblClick", &C::EventOnRowDblClick),
    } + PublishedMouseEvents<C>() + QList<TPropertyInfo>{
      Published::Text<C>("Rows", "THtmlProperty", Runtime, &C::Rows),
      Published::Boolean<C>("Small", Runtime, &C::Small),
      Published::Boolean<C>("Hover", Runtime, &C::Hover),
      Published::Boolean<C>("Responsive", Runtime, &C::Responsive),
      Published::Boolean<C>("Striped", Runtime, &C::Striped),
      Published::Text<C>("Title", "TStringProperty", Runtime, &C::Title),
      Published::Text<C>("Header", "THtmlProperty", Runtime, &C::Header),
      Published::Boolean<C>("Bordered", Runtime, &C::Bordered),
      Published::Boolean<C>("Borderless", Runtime, &C::Borderless),
      Published::List<C, TBootstrapKindProperty>("TableStyle", "TBootstrapKindProperty", Runtime, &C::FTableStyle),
      Published::List<C, TBootstrapKindProperty>("HeaderStyle", "TBootstrapKindProperty", Runtime, &C::FHeaderStyle),
      Published::Boolean<C>("HeaderSticked", Runtime, &C::HeaderSticked),
      Published::List<C, TBootstrapSizeProperty>("ResponsiveBreak", "TBootstrapSizeProperty", Runtime,
                                                 &C::FResponsiveBreak),
    });
  return Info;
}

void TTableControl::RenderHtml()
{
  LookRef().Caption = Name();
  LookChanged();
}

void TTableControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  static const TStyleCategories Categories =
    StyleCategories({QStringLiteral("Animation"), QStringLiteral("Color"), QStringLiteral("Interface"),
                     QStringLiteral("Font"), QStringLiteral("Background"), QStringLiteral("Border"),
                     QStringLiteral("Box"), QStringLiteral("Layout")},
                    StyleSet::BorderFirst | StyleSet::BoxOverflow);
  AddStyleCategories(Inspectors, Categories, NormalStyle(), HoverStyle(), FocusStyle());
}

void TTableControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title")};
}

QString TTableControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList TTableControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Header"),     QStringLiteral("Rows"),          QStringLiteral("TableStyle"),
          QStringLiteral("HeaderStyle"), QStringLiteral("HeaderSticked"), QStringLiteral("Responsive"),
          QStringLiteral("ResponsiveBreak"), QStringLiteral("Small"),     QStringLiteral("Bordered"),
          QStringLiteral("Hover"),      QStringLiteral("Borderless"),    QStringLiteral("Striped"),
          QStringLiteral("Title"),      QStringLiteral("Name"),          QStringLiteral("Classes"),
          QStringLiteral("Hidden")};
}

void TTableControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteCDataIfNotEmpty(Element, "Rows", Rows);
  X::WriteBooleanIfNot(Element, "Hover", Hover, true);
  X::WriteBooleanIfNot(Element, "Small", Small, false);
  X::WriteBooleanIfNot(Element, "Striped", Striped, true);
  X::WriteBooleanIfNot(Element, "Responsive", Responsive, true);
  X::WriteTextIfNotEmpty(Element, "ResponsiveBreak", FResponsiveBreak.Value());
  X::WriteTextIfNotEmpty(Element, "TableStyle", FTableStyle.Value());
  X::WriteTextIfNotEmpty(Element, "HeaderStyle", FHeaderStyle.Value());
  X::WriteBooleanIfNot(Element, "HeaderSticked", HeaderSticked, false);
  X::WriteBooleanIfNot(Element, "Bordered", Bordered, true);
  X::WriteBooleanIfNot(Element, "Borderless", Borderless, false);
  X::WriteCDataIfNotEmpty(Element, "Header", Header);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, TableEvents());
}

void TTableControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Rows = X::ReadCData(Element, "Rows");
  Header = X::ReadCData(Element, "Header");
  Hover = X::ReadControlBoolean(Element, "Hover", true);
  Small = X::ReadControlBoolean(Element, "Small", false);
  Striped = X::ReadControlBoolean(Element, "Striped", true);
  Responsive = X::ReadControlBoolean(Element, "Responsive", true);
  HeaderSticked = X::ReadControlBoolean(Element, "HeaderSticked", false);
  Bordered = X::ReadControlBoolean(Element, "Bordered", true);
  Borderless = X::ReadControlBoolean(Element, "Borderless", false);
  FResponsiveBreak.SetValue(X::ReadText(Element, "ResponsiveBreak"));
  FTableStyle.SetValue(X::ReadText(Element, "TableStyle"));
  FHeaderStyle.SetValue(X::ReadText(Element, "HeaderStyle"));
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, TableEvents());
}

} // namespace Vantaro::Designtime
