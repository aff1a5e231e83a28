#include "designtime/controls/labelcontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

// The label's style categories: the container's with a "Text" category
// (TextAlign) after "Font", and Layout without LineHeight.
TControlBase::TStyleCategories LabelStyleCategories()
{
  TControlBase::TStyleCategories Categories;
  for (auto Category : TControlBase::ContainerStyleCategories()) {
    if (Category.first == QLatin1String("Layout"))
      Category.second.removeAll(QStringLiteral("LineHeight"));
    Categories.append(Category);
    if (Category.first == QLatin1String("Font"))
      Categories.append({QStringLiteral("Text"), {QStringLiteral("TextAlign")}});
  }
  return Categories;
}

} // namespace OWN
} // namespace

// ---- TLabelControl ----------------------------------------------------------------------

TLabelControl::TLabelControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Label);
  LookRef().FontSize = 11;
  // The box follows the alignment chosen in the style inspector at once.
  NormalStyle().TextAlign.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
}

TLabelControl::~TLabelControl()
{
  // The style belongs to the base, which outlives this part of the object:
  // a change from there must not reach a label that is gone.
  NormalStyle().TextAlign.OnSelectedChange = nullptr;
}

const TClassInfo& TLabelControl::StaticClassInfo()
{
  using C = TLabelControl;
  static const TClassInfo Info("TLabelControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = PublishedMouseEvents<C>();
    Properties += {
      Published::Text<C>("Text", "TStringProperty", OWN::Runtime, &C::Text),
      Published::Text<C>("Input", "TStringProperty", OWN::Runtime, &C::Input),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::Text<C>("LeftIcon", "TIconProperty", OWN::Runtime, &C::LeftIcon),
      Published::Text<C>("RightIcon", "TIconProperty", OWN::Runtime, &C::RightIcon),
    };
    return Properties;
  }());
  return Info;
}

void TLabelControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  Look.Caption = Text;
  const QString& Align = NormalStyle().TextAlign.Value();
  if (Align == QLatin1String("center"))
    Look.CaptionAlignment = TLookHorizontal::Center;
  else if (Align == QLatin1String("right"))
    Look.CaptionAlignment = TLookHorizontal::Right;
  else
    Look.CaptionAlignment = TLookHorizontal::Left;
  Look.FontColor = Shared::TGraphicUtils::HtmlToColor(NormalStyle().Color, Shared::clBlack);
  LookChanged();
}

void TLabelControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, OWN::LabelStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TLabelControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("text"), QStringLiteral("title")};
}

QString TLabelControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("text"))
    return JavascriptString(Text);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList TLabelControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Text"),  QStringLiteral("LeftIcon"), QStringLiteral("RightIcon"),
          QStringLiteral("Input"), QStringLiteral("Title"),    QStringLiteral("Name"),
          QStringLiteral("Classes"), QStringLiteral("Hidden")};
}

void TLabelControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteCDataIfNotEmpty(Element, "Text", Text);
  X::WriteTextIfNotEmpty(Element, "Input", Input);
  X::WriteTextIfNotEmpty(Element, "LeftIcon", LeftIcon);
  X::WriteTextIfNotEmpty(Element, "RightIcon", RightIcon);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, MouseEvents<TLabelControl>());
}

void TLabelControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Text = X::ReadCData(Element, "Text");
  Title = X::ReadText(Element, "Title");
  Input = X::ReadText(Element, "Input");
  LeftIcon = X::ReadText(Element, "LeftIcon");
  RightIcon = X::ReadText(Element, "RightIcon");
  LoadEvents(Element, *this, MouseEvents<TLabelControl>());
}

// ---- THtmlControl -----------------------------------------------------------------------

THtmlControl::THtmlControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Html);
  TControlLook& Look = LookRef();
  Look.Margin = 10;
  Look.Spacing = 10;
  Look.GlyphCentered = true;
  Look.CaptionLayout = TLookVertical::Center;
  Look.EndEllipsis = true;
  Look.CaptionAlignment = TLookHorizontal::Left;
  Look.ImageIndex = ImageIndexByControlRole(Role::Html);
  Look.Bevels = {GreyFrameBevel()};
}

THtmlControl::~THtmlControl() = default;

const TClassInfo& THtmlControl::StaticClassInfo()
{
  using C = THtmlControl;
  static const TClassInfo Info("THtmlControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = PublishedMouseEvents<C>();
    Properties += {
      Published::Text<C>("Html", "THtmlProperty", OWN::Runtime, &C::Html),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties;
  }());
  return Info;
}

void THtmlControl::RenderHtml()
{
  LookRef().Caption = Name();
  LookChanged();
}

void THtmlControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  // The container's set: Box with the overflow members, Layout with LineHeight.
  AddStyleCategories(Inspectors, ContainerStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void THtmlControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title")};
}

QString THtmlControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  return QString();
}

QStringList THtmlControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Html"), QStringLiteral("Title"), QStringLiteral("Name"), QStringLiteral("Classes"),
          QStringLiteral("Hidden")};
}

void THtmlControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteCDataIfNotEmpty(Element, "Html", Html);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, MouseEvents<THtmlControl>());
}

void THtmlControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Html = X::ReadCData(Element, "Html");
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, MouseEvents<THtmlControl>());
}

} // namespace Vantaro::Designtime
