#include "designtime/controls/checkcontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

using B = TCheckInputControl;

const QList<TEventElement<B>>& CheckEvents()
{
  static const QList<TEventElement<B>> Events =
    QList<TEventElement<B>>{
      {"ChangeEvent", &B::EventOnChange}, {"BlurEvent", &B::EventOnBlur}, {"FocusEvent", &B::EventOnFocus}} +
    MouseEvents<B>();
  return Events;
}

// The published events and Text, TabIndex, in the order all three classes
// publish them; the class's Value follows.
template <class C>
QList<TPropertyInfo> PublishedHead()
{
  return QList<TPropertyInfo>{Published::Event<C>("EventOnChange", &C::EventOnChange),
                              Published::Event<C>("EventOnFocus", &C::EventOnFocus),
                              Published::Event<C>("EventOnBlur", &C::EventOnBlur)} +
         PublishedMouseEvents<C>() +
         QList<TPropertyInfo>{Published::Text<C>("Text", "TStringProperty", Runtime, &C::Text),
                              Published::Integer<C>("TabIndex", Runtime, &C::TabIndex)};
}

// The checkbox's and the switch's table.
template <class C>
QList<TPropertyInfo> CheckedProperties()
{
  QList<TPropertyInfo> Properties = PublishedHead<C>();
  Properties += {
    Published::Boolean<C>("Value", Runtime, &C::Value),
    Published::Text<C>("Title", "TStringProperty", Runtime, &C::Title),
    Published::List<C>("Kind", "TBootstrapKindProperty", Runtime, static_cast<TStringsProperty& (C::*)()>(&C::Kind)),
  };
  return Properties;
}

} // namespace OWN
} // namespace

// ---- TCheckInputControl ------------------------------------------------------------------------

TCheckInputControl::TCheckInputControl(const QRect& ViewRect, qint32 ControlRole) : TVisualControl(ViewRect)
{
  // Text starts as the control's name, which a new object does not have
  // yet: the designer sets Text once it has named the control.
  Text = Name();
  FKind.SetValue(QStringLiteral("primary"));
  SetRole(ControlRole);
  TControlLook& Look = LookRef();
  Look.ImageIndex = ImageIndexByControlRole(ControlRole);
  Look.FontSize = 11;
  RenderHtml();
}

TCheckInputControl::~TCheckInputControl() = default;

void TCheckInputControl::RenderHtml()
{
  LookRef().Caption = Text;
  LookChanged();
}

void TCheckInputControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TCheckInputControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("text"), QStringLiteral("title")};
}

QString TCheckInputControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("text"))
    return JavascriptString(Text);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

void TCheckInputControl::SaveOwnToXML(pugi::xml_node Element) const
{
  // Always written: an absent element reads as the control's name, so an
  // emptied text must be stored to stay empty.
  X::WriteText(Element, "Text", Text);
  X::WriteIntegerIfNot(Element, "TabIndex", TabIndex, 0);
  SaveValueToXML(Element);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("primary"));
  SaveEvents(Element, *this, OWN::CheckEvents());
}

void TCheckInputControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Text = X::ReadText(Element, "Text", Name());
  LoadValueFromXML(Element);
  TabIndex = X::ReadInteger(Element, "TabIndex", 0);
  Title = X::ReadText(Element, "Title");
  FKind.SetValue(X::ReadText(Element, "Kind", QStringLiteral("primary")));
  LoadEvents(Element, *this, OWN::CheckEvents());
}

// ---- TCheckedInputControl ----------------------------------------------------------------------

TCheckedInputControl::TCheckedInputControl(const QRect& ViewRect, qint32 ControlRole)
  : TCheckInputControl(ViewRect, ControlRole)
{
}

QStringList TCheckedInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"), QStringLiteral("TabIndex"), QStringLiteral("Value"),  QStringLiteral("Text"),
          QStringLiteral("Kind"), QStringLiteral("Classes"),  QStringLiteral("Hidden"), QStringLiteral("Disabled")};
}

void TCheckedInputControl::SaveValueToXML(pugi::xml_node Element) const
{
  X::WriteBooleanIfNot(Element, "Value", Value, false);
}

void TCheckedInputControl::LoadValueFromXML(const pugi::xml_node& Element)
{
  Value = X::ReadControlBoolean(Element, "Value", false);
}

// ---- TCheckboxInputControl, TSwitchInputControl --------------------------------------------------

TCheckboxInputControl::TCheckboxInputControl(const QRect& ViewRect) : TCheckedInputControl(ViewRect, Role::Checkbox)
{
}

const TClassInfo& TCheckboxInputControl::StaticClassInfo()
{
  static const TClassInfo Info("TCheckboxInputControl", &TVisualControl::StaticClassInfo(),
                               OWN::CheckedProperties<TCheckboxInputControl>());
  return Info;
}

TSwitchInputControl::TSwitchInputControl(const QRect& ViewRect) : TCheckedInputControl(ViewRect, Role::Switch) {}

const TClassInfo& TSwitchInputControl::StaticClassInfo()
{
  static const TClassInfo Info("TSwitchInputControl", &TVisualControl::StaticClassInfo(),
                               OWN::CheckedProperties<TSwitchInputControl>());
  return Info;
}

// ---- TRadioInputControl ------------------------------------------------------------------------

TRadioInputControl::TRadioInputControl(const QRect& ViewRect) : TCheckInputControl(ViewRect, Role::Radio) {}

const TClassInfo& TRadioInputControl::StaticClassInfo()
{
  using C = TRadioInputControl;
  static const TClassInfo Info("TRadioInputControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = OWN::PublishedHead<C>();
    Properties += {
      Published::Text<C>("Value", "TStringProperty", OWN::Runtime, &C::Value),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::Text<C>("Group", "TStringProperty", OWN::Runtime, &C::Group),
      Published::List<C>("Kind", "TBootstrapKindProperty", OWN::Runtime, static_cast<TStringsProperty& (C::*)()>(&C::Kind)),
    };
    return Properties;
  }());
  return Info;
}

QStringList TRadioInputControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Name"),    QStringLiteral("TabIndex"), QStringLiteral("Value"),
          QStringLiteral("Group"),   QStringLiteral("Text"),     QStringLiteral("Kind"),
          QStringLiteral("Classes"), QStringLiteral("Hidden"),   QStringLiteral("Disabled"),
          QStringLiteral("Title")};
}

void TRadioInputControl::SaveValueToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Value", Value);
  X::WriteTextIfNotEmpty(Element, "Group", Group);
}

void TRadioInputControl::LoadValueFromXML(const pugi::xml_node& Element)
{
  Value = X::ReadText(Element, "Value");
  Group = X::ReadText(Element, "Group", QStringLiteral("radioGroup"));
}

} // namespace Vantaro::Designtime
