#include "designtime/controls/tablecontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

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

} // namespace OWN
} // namespace

TTableControl::TTableControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Table);
  OWN::StartEmpty(FResponsiveBreak);
  OWN::StartEmpty(FTableStyle);
  OWN::StartEmpty(FHeaderStyle);
  SetComponentBox(LookRef(), ImageIndexByControlRole(Role::Table), true);
}

TTableControl::~TTableControl() = default;

const TClassInfo& TTableControl::StaticClassInfo()
{
  const QString Runtime = PropertyCategory::Runtime;
  static const TClassInfo Info(
    "TTableControl", &TVisualControl::StaticClassInfo(),
    QList<TPropertyInfo>{
      Published::Event<OWN::C>("EventOnRowClick", &OWN::C::EventOnRowClick),
      Published::Event<OWN::C>("EventOnRowDblClick", &OWN::C::EventOnRowDblClick),
    } + PublishedMouseEvents<OWN::C>() + QList<TPropertyInfo>{
      Published::Text<OWN::C>("Rows", "THtmlProperty", Runtime, &OWN::C::Rows),
      Published::Boolean<OWN::C>("Small", Runtime, &OWN::C::Small),
      Published::Boolean<OWN::C>("Hover", Runtime, &OWN::C::Hover),
      Published::Boolean<OWN::C>("Responsive", Runtime, &OWN::C::Responsive),
      Published::Boolean<OWN::C>("Striped", Runtime, &OWN::C::Striped),
      Published::Text<OWN::C>("Title", "TStringProperty", Runtime, &OWN::C::Title),
      Published::Text<OWN::C>("Header", "THtmlProperty", Runtime, &OWN::C::Header),
      Published::Boolean<OWN::C>("Bordered", Runtime, &OWN::C::Bordered),
      Published::Boolean<OWN::C>("Borderless", Runtime, &OWN::C::Borderless),
      Published::List<OWN::C, TBootstrapKindProperty>("TableStyle", "TBootstrapKindProperty", Runtime, &OWN::C::FTableStyle),
      Published::List<OWN::C, TBootstrapKindProperty>("HeaderStyle", "TBootstrapKindProperty", Runtime, &OWN::C::FHeaderStyle),
      Published::Boolean<OWN::C>("HeaderSticked", Runtime, &OWN::C::HeaderSticked),
      Published::List<OWN::C, TBootstrapSizeProperty>("ResponsiveBreak", "TBootstrapSizeProperty", Runtime,
                                                 &OWN::C::FResponsiveBreak),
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
  SaveEvents(Element, *this, OWN::TableEvents());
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
  LoadEvents(Element, *this, OWN::TableEvents());
}

} // namespace Vantaro::Designtime
