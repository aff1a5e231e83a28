#include "designtime/controls/navbarcontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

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

} // namespace OWN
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
      Published::Event<OWN::N>("EventOnItemClick", &OWN::N::EventOnItemClick),
      Published::Event<OWN::N>("EventOnBrandClick", &OWN::N::EventOnBrandClick),
      Published::Event<OWN::N>("EventOnToggleClick", &OWN::N::EventOnToggleClick),
    } + PublishedMouseEvents<OWN::N>() + QList<TPropertyInfo>{
      Published::Text<OWN::N>("Title", "TStringProperty", OWN::Runtime, &OWN::N::Title),
      Published::Text<OWN::N>("Color", "TColorProperty", OWN::Runtime, &OWN::N::Color),
      Published::List<OWN::N, TBootstrapSizeProperty>("Size", "TBootstrapSizeProperty", OWN::Runtime, &OWN::N::FSize),
      Published::Text<OWN::N>("Items", "TNavbarItemsProperty", OWN::Runtime, &OWN::N::Items),
      Published::List<OWN::N, TStringsProperty>("Position", "TStringsProperty", OWN::Runtime, &OWN::N::FPosition),
      Published::List<OWN::N, TStringsProperty>("NavbarStyle", "TStringsProperty", OWN::Runtime, &OWN::N::FNavbarStyle),
      Published::List<OWN::N, TBootstrapKindProperty>("Background", "TBootstrapKindProperty", OWN::Runtime, &OWN::N::FBackground),
      Published::Text<OWN::N>("BrandText", "TStringProperty", OWN::Runtime, &OWN::N::BrandText),
      Published::Text<OWN::N>("BrandImageUrl", "TStringProperty", OWN::Runtime, &OWN::N::BrandImageUrl),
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
  AddStyleCategories(Inspectors, OWN::NavbarStyleCategories(), NormalStyle(), HoverStyle(), FocusStyle());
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
  SaveEvents(Element, *this, OWN::NavbarEvents());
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
  LoadEvents(Element, *this, OWN::NavbarEvents());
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
                                 Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
                                 Published::Text<C>("Source", "TStringProperty", OWN::Runtime, &C::Source),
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
