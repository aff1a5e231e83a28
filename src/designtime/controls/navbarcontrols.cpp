#include "designtime/controls/navbarcontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {

const QString Runtime = PropertyCategory::Runtime;

using N = TNavbarControl;

// Published and written in the same order.
const QList<TEventElement<N>>& NavbarEvents()
{
  static const QList<TEventElement<N>> Events =
    QList<TEventElement<N>>{{"ItemClickEvent", &N::EventOnItemClick},
                            {"BrandClickEvent", &N::EventOnBrandClick},
                            {"ToggleClickEvent", &N::EventOnToggleClick}} +
    MouseEvents<N>();
  return Events;
}

// The navigation bar's eight categories; the inline frame takes three.
const TControlBase::TStyleCategories& NavbarStyleCategories()
{
  static const TControlBase::TStyleCategories Categories =
    StyleCategories({QStringLiteral("Animation"), QStringLiteral("Color"), QStringLiteral("Interface"),
                     QStringLiteral("Font"), QStringLiteral("Background"), QStringLiteral("Border"),
                     QStringLiteral("Box"), QStringLiteral("Layout")},
                    StyleSet::BorderFirst | StyleSet::BoxOverflow);
  return Categories;
}

} // namespace

// ---- TNavbarControl ----------------------------------------------------------------------------

TNavbarControl::TNavbarControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  FPosition.append({QStringLiteral("fixed-top"), QStringLiteral("fixed-bottom"), QStringLiteral("sticky-top")});
  FNavbarStyle.SetValue(QStringLiteral("dark"));
  FNavbarStyle.append({QStringLiteral("dark"), QStringLiteral("light")});
  // Attached first: the bar takes the danger colour from its construction
  // on, while its brand text is drawn by the first RenderHtml.
  FBackground.OnSelectedChange = [this](TStringsProperty*) { RenderHtml(); };
  BrandText.clear();
  FBackground.SetValue(QStringLiteral("danger"));
  FSize.SetValue(QStringLiteral("lg"));
  BrandText = QStringLiteral("Navbar");
  SetRole(Role::Navbar);
  SetComponentBox(LookRef(), ImageIndexByControlRole(Role::Navbar), false);
}

TNavbarControl::~TNavbarControl() = default;

const TClassInfo& TNavbarControl::StaticClassInfo()
{
  static const TClassInfo Info(
    "TNavbarControl", &TVisualControl::StaticClassInfo(),
    QList<TPropertyInfo>{
      Published::Event<N>("EventOnItemClick", &N::EventOnItemClick),
      Published::Event<N>("EventOnBrandClick", &N::EventOnBrandClick),
      Published::Event<N>("EventOnToggleClick", &N::EventOnToggleClick),
    } + PublishedMouseEvents<N>() + QList<TPropertyInfo>{
      Published::Text<N>("Title", "TStringProperty", Runtime, &N::Title),
      Published::Text<N>("Color", "TColorProperty", Runtime, &N::Color),
      Published::List<N, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", Runtime, &N::FSize),
      Published::Text<N>("Items", "TNavbarItemsProperty", Runtime, &N::Items),
      Published::List<N, TStringsProperty>("Position", "TStringsProperty", Runtime, &N::FPosition),
      Published::List<N, TStringsProperty>("NavbarStyle", "TStringsProperty", Runtime, &N::FNavbarStyle),
      Published::List<N, TBootstrapKindProperty>("Background", "TBootstrapKindProperty", Runtime, &N::FBackground),
      Published::Text<N>("BrandText", "TStringProperty", Runtime, &N::BrandText),
      Published::Text<N>("BrandImageUrl", "TStringProperty", Runtime, &N::BrandImageUrl),
    });
  return Info;
}

void TNavbarControl::RenderHtml()
{
  TControlLook& Look = LookRef();
  Look.Caption = BrandText.isEmpty() ? Name() : BrandText;
  PaintKindFace(Look, FBackground.Value());
  LookChanged();
}

void TNavbarControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  AddStyleCategories(Inspectors, NavbarStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
}

void TNavbarControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("items"), QStringLiteral("brandText"), QStringLiteral("brandImageUrl")};
}

QString TNavbarControl::GetTranslatablePropValue(const QString& PropName) const
{
  // A JSON array already is a JavaScript array literal.
  if (PropName == QLatin1String("items"))
    return Items;
  if (PropName == QLatin1String("brandText"))
    return JavascriptString(BrandText);
  if (PropName == QLatin1String("brandImageUrl"))
    return JavascriptString(BrandImageUrl);
  return QString();
}

QStringList TNavbarControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Position"),  QStringLiteral("NavbarStyle"), QStringLiteral("Color"),
          QStringLiteral("Background"), QStringLiteral("BrandText"),  QStringLiteral("Items"),
          QStringLiteral("BrandImageUrl"), QStringLiteral("Size"),    QStringLiteral("Title"),
          QStringLiteral("Name"),      QStringLiteral("Classes"),     QStringLiteral("Hidden")};
}

void TNavbarControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNotEmpty(Element, "Color", Color);
  X::WriteCDataIfNotEmpty(Element, "Items", Items);
  X::WriteTextIfNotEmpty(Element, "Position", FPosition.Value());
  X::WriteTextIfNot(Element, "Size", FSize.Value(), QStringLiteral("lg"));
  X::WriteTextIfNot(Element, "Style", FNavbarStyle.Value(), QStringLiteral("dark"));
  X::WriteTextIfNot(Element, "Background", FBackground.Value(), QStringLiteral("danger"));
  // An emptied brand text is written, as an empty element: an absent one
  // reads as "Navbar".
  X::WriteTextIfNot(Element, "BrandText", BrandText, QStringLiteral("Navbar"));
  X::WriteTextIfNotEmpty(Element, "BrandImageUrl", BrandImageUrl);
  SaveEvents(Element, *this, NavbarEvents());
}

void TNavbarControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Title = X::ReadText(Element, "Title");
  Color = X::ReadText(Element, "Color");
  // A missing element is an empty list, not the new bar's "[]".
  Items = X::ReadCData(Element, "Items");
  FSize.SetValue(X::ReadText(Element, "Size", QStringLiteral("lg")));
  FPosition.SetValue(X::ReadText(Element, "Position"));
  FNavbarStyle.SetValue(X::ReadText(Element, "Style", QStringLiteral("dark")));
  FBackground.SetValue(X::ReadText(Element, "Background", QStringLiteral("danger")));
  BrandText = X::ReadText(Element, "BrandText", QStringLiteral("Navbar"));
  BrandImageUrl = X::ReadText(Element, "BrandImageUrl");
  LoadEvents(Element, *this, NavbarEvents());
}

// ---- TIFrameControl ----------------------------------------------------------------------------

TIFrameControl::TIFrameControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::IFrame);
  SetComponentBox(LookRef(), ImageIndexByControlRole(Role::IFrame), true);
}

TIFrameControl::~TIFrameControl() = default;

const TClassInfo& TIFrameControl::StaticClassInfo()
{
  using C = TIFrameControl;
  static const TClassInfo Info("TIFrameControl", &TVisualControl::StaticClassInfo(),
                               {
                                 Published::Event<C>("EventOnLoad", &C::EventOnLoad),
                                 Published::Text<C>("Title", "TStringProperty", Runtime, &C::Title),
                                 Published::Text<C>("Source", "TStringProperty", Runtime, &C::Source),
                               });
  return Info;
}

void TIFrameControl::RenderHtml()
{
  LookRef().Caption = Name();
  LookChanged();
}

void TIFrameControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  static const TStyleCategories Categories =
    StyleCategories({QStringLiteral("Border"), QStringLiteral("Box"), QStringLiteral("Layout")},
                    StyleSet::BorderFirst | StyleSet::BoxOverflow);
  AddStyleCategories(Inspectors, Categories, NormalStyle(), HoverStyle(), FocusStyle());
}

void TIFrameControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("source")};
}

QString TIFrameControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  if (PropName == QLatin1String("source"))
    return JavascriptString(Source);
  return QString();
}

QStringList TIFrameControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Title"), QStringLiteral("Source"), QStringLiteral("Name"), QStringLiteral("Classes"),
          QStringLiteral("Hidden")};
}

void TIFrameControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNotEmpty(Element, "Source", Source);
  X::WriteCDataIfNotEmpty(Element, "LoadEvent", EventOnLoad);
}

void TIFrameControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Title = X::ReadText(Element, "Title");
  Source = X::ReadText(Element, "Source");
  EventOnLoad = X::ReadCData(Element, "LoadEvent");
}

} // namespace Vantaro::Designtime
