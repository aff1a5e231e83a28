#include "designtime/controls/progresscontrol.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

using C = TProgressControl;

TProgressControl::TProgressControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  FKind.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  SetRole(Role::Progress);
  TControlLook& Look = LookRef();
  Look.CaptionLayout = TLookVertical::Center;
  Look.ImageIndex = ImageIndexByControlRole(Role::Progress);
  Look.Bevels = {FrameBevel(Shared::clBtnShadow)};
  RenderHtml();
}

TProgressControl::~TProgressControl() = default;

const TClassInfo& TProgressControl::StaticClassInfo()
{
  const QString Runtime = PropertyCategory::Runtime;
  static const TClassInfo Info("TProgressControl", &TVisualControl::StaticClassInfo(),
                               PublishedMouseEvents<C>() + QList<TPropertyInfo>{
                                 Published::Boolean<C>("Striped", Runtime, &C::Striped),
                                 Published::Boolean<C>("Animated", Runtime, &C::Animated),
                                 Published::Integer<C>("Value", Runtime, &C::Value, &C::SetValue),
                                 Published::Text<C>("Caption", "TStringProperty", Runtime, &C::Caption),
                                 Published::Text<C>("Title", "TStringProperty", Runtime, &C::Title),
                                 Published::List<C, TBootstrapKindProperty>("Kind", "TBootstrapKindProperty",
                                                                            Runtime, &C::FKind),
                               });
  return Info;
}

void TProgressControl::SetValue(qint32 Value)
{
  if (FValue == Value)
    return;
  FValue = Value;
  RenderHtml();
}

void TProgressControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  Look.Caption = Name();
  PaintKindFace(Look, FKind.Value());
  LookChanged();
}

void TProgressControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, InputStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TProgressControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("caption"), QStringLiteral("title")};
}

QString TProgressControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("caption"))
    return JavascriptString(Caption);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList TProgressControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Value"),   QStringLiteral("Name"),   QStringLiteral("Caption"),
          QStringLiteral("Title"),   QStringLiteral("Classes"), QStringLiteral("Hidden"),
          QStringLiteral("Animated"), QStringLiteral("Striped"), QStringLiteral("Kind")};
}

void TProgressControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNot(Element, "Kind", FKind.Value(), QStringLiteral("primary"));
  X::WriteBooleanIfNot(Element, "Striped", Striped, true);
  X::WriteBooleanIfNot(Element, "Animated", Animated, true);
  X::WriteIntegerIfNot(Element, "Value", FValue, 50);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNotEmpty(Element, "Caption", Caption);
  SaveEvents(Element, *this, MouseEvents<C>());
}

void TProgressControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  // Stored without the setter: the designer redraws once after loading.
  FValue = X::ReadInteger(Element, "Value", 50);
  Striped = X::ReadControlBoolean(Element, "Striped", true);
  Animated = X::ReadControlBoolean(Element, "Animated", true);
  FKind.SetValue(X::ReadText(Element, "Kind", QStringLiteral("primary")));
  Caption = X::ReadText(Element, "Caption");
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, MouseEvents<C>());
}

} // namespace Vantaro::Designtime
