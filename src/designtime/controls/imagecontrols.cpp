#include "designtime/controls/imagecontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

using P = TPictureControl;

// The image's and the figure's events, published and written in this order.
const QList<TEventElement<P>>& PictureEvents()
{
  static const QList<TEventElement<P>> Events =
    QList<TEventElement<P>>{{"LoadEvent", &P::EventOnLoad}, {"ErrorEvent", &P::EventOnError}} + MouseEvents<P>();
  return Events;
}

template <class C>
QList<TPropertyInfo> PublishedPictureEvents()
{
  return QList<TPropertyInfo>{Published::Event<C>("EventOnLoad", &C::EventOnLoad),
                              Published::Event<C>("EventOnError", &C::EventOnError)} +
         PublishedMouseEvents<C>();
}

// The image's and the figure's categories: no Font, Box without overflow,
// the container's Border order.
TControlBase::TStyleCategories PictureStyleCategories(bool WithObjectPosition)
{
  return StyleCategories({QStringLiteral("Animation"), QStringLiteral("Color"), QStringLiteral("Interface"),
                          QStringLiteral("Background"), QStringLiteral("Border"), QStringLiteral("Box"),
                          QStringLiteral("Layout")},
                         WithObjectPosition ? StyleSet::ObjectPosition : 0);
}

void SavePictureElements(pugi::xml_node Element, const TPictureControl& Control)
{
  X::WriteTextIfNotEmpty(Element, "Description", Control.Description);
  X::WriteTextIfNotEmpty(Element, "Url", Control.Url());
  X::WriteTextIfNotEmpty(Element, "Title", Control.Title);
  X::WriteTextIfNot(Element, "ImageFit", Control.ImageFit().Value(), QStringLiteral("cover"));
  SaveEvents(Element, Control, PictureEvents());
}

} // namespace OWN
} // namespace

TImageFitProperty::TImageFitProperty()
  : TStringsProperty({QStringLiteral("cover"), QStringLiteral("contain"), QStringLiteral("fill"),
                      QStringLiteral("none"), QStringLiteral("scale")},
                     QStringLiteral("cover"))
{
}

// ---- TPictureControl ---------------------------------------------------------------------------

TPictureControl::TPictureControl(const QRect& ViewRect, qint32 ControlRole) : TVisualControl(ViewRect)
{
  SetRole(ControlRole);
}

TPictureControl::~TPictureControl() = default;

void TPictureControl::SetUrl(const QString& Value)
{
  if (FUrl == Value)
    return;
  FUrl = Value;
  RenderHtml();
}

QString TPictureControl::PicturePath() const
{
  return AppPicturePath(FUrl);
}

void TPictureControl::PaintPreview()
{
  LookRef().ShowPictureFile(PicturePath());
}

// ---- TImageControl -----------------------------------------------------------------------------

TImageControl::TImageControl(const QRect& ViewRect) : TPictureControl(ViewRect, Role::Image)
{
  // Only the preview shows.
  LookRef().Caption = QStringLiteral(" ");
  RenderHtml();
}

TImageControl::~TImageControl() = default;

const TClassInfo& TImageControl::StaticClassInfo()
{
  using C = TImageControl;
  static const TClassInfo Info("TImageControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = {
      Published::Text<C>("Url", "TImageProperty", OWN::Runtime, &C::Url, &C::SetUrl),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::Text<C>("Description", "TStringProperty", OWN::Runtime, &C::Description),
      Published::List<C, TImageFitProperty>("ImageFit", "TStringsProperty", OWN::Runtime, &C::FImageFit),
    };
    return Properties + OWN::PublishedPictureEvents<C>();
  }());
  return Info;
}

void TImageControl::RenderHtml()
{
  PaintPreview();
  LookChanged();
}

void TImageControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  static const TStyleCategories Categories = OWN::PictureStyleCategories(true);
  AddStyleCategories(Inspectors, Categories, NormalStyle(), HoverStyle(), FocusStyle());
}

void TImageControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("url"), QStringLiteral("title"), QStringLiteral("description")};
}

QString TImageControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("url"))
    return JavascriptString(FUrl);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  if (PropName == QLatin1String("description"))
    return JavascriptString(Description);
  return QString();
}

QStringList TImageControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Url"),     QStringLiteral("Title"),    QStringLiteral("Description"),
          QStringLiteral("Name"),    QStringLiteral("Classes"),  QStringLiteral("ImageFit"),
          QStringLiteral("Hidden")};
}

void TImageControl::SaveOwnToXML(pugi::xml_node Element) const
{
  OWN::SavePictureElements(Element, *this);
}

void TImageControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  // Stored without the setter: the designer redraws once after loading.
  FUrl = X::ReadText(Element, "Url");
  Title = X::ReadText(Element, "Title");
  Description = X::ReadText(Element, "Description");
  FImageFit.SetValue(X::ReadText(Element, "ImageFit", QStringLiteral("cover")));
  LoadEvents(Element, static_cast<TPictureControl&>(*this), OWN::PictureEvents());
}

// ---- TFigureControl ----------------------------------------------------------------------------

TFigureControl::TFigureControl(const QRect& ViewRect) : TPictureControl(ViewRect, Role::Figure)
{
  TControlLook& Look = LookRef();
  Look.CaptionAlignment = TLookHorizontal::Center;
  Look.CaptionLayout = TLookVertical::Bottom;
  RenderHtml();
}

TFigureControl::~TFigureControl() = default;

const TClassInfo& TFigureControl::StaticClassInfo()
{
  using C = TFigureControl;
  static const TClassInfo Info("TFigureControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = {
      Published::Text<C>("Url", "TImageProperty", OWN::Runtime, &C::Url, &C::SetUrl),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
      Published::Text<C>("Caption", "TStringProperty", OWN::Runtime, &C::Caption),
      Published::Text<C>("Description", "TStringProperty", OWN::Runtime, &C::Description),
      Published::List<C, TImageFitProperty>("ImageFit", "TStringsProperty", OWN::Runtime, &C::FImageFit),
    };
    return Properties + OWN::PublishedPictureEvents<C>();
  }());
  return Info;
}

void TFigureControl::RenderHtml()
{
  LookRef().Caption = Caption;
  PaintPreview();
  LookChanged();
}

void TFigureControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  static const TStyleCategories Categories = OWN::PictureStyleCategories(false);
  AddStyleCategories(Inspectors, Categories, NormalStyle(), HoverStyle(), FocusStyle());
}

void TFigureControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("url"), QStringLiteral("title"), QStringLiteral("caption"),
                QStringLiteral("description")};
}

QString TFigureControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("url"))
    return JavascriptString(FUrl);
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  if (PropName == QLatin1String("caption"))
    return JavascriptString(Caption);
  if (PropName == QLatin1String("description"))
    return JavascriptString(Description);
  return QString();
}

QStringList TFigureControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Url"),      QStringLiteral("Title"),   QStringLiteral("Caption"),
          QStringLiteral("Description"), QStringLiteral("Name"), QStringLiteral("ImageFit"),
          QStringLiteral("Classes"),  QStringLiteral("Hidden")};
}

void TFigureControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteTextIfNotEmpty(Element, "Caption", Caption);
  OWN::SavePictureElements(Element, *this);
}

void TFigureControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  FUrl = X::ReadText(Element, "Url");
  Title = X::ReadText(Element, "Title");
  Caption = X::ReadText(Element, "Caption");
  Description = X::ReadText(Element, "Description");
  FImageFit.SetValue(X::ReadText(Element, "ImageFit", QStringLiteral("cover")));
  LoadEvents(Element, static_cast<TPictureControl&>(*this), OWN::PictureEvents());
}

// ---- TCarouselControl --------------------------------------------------------------------------

namespace {
namespace OWN {

using K = TCarouselControl;

const QList<TEventElement<K>>& CarouselEvents()
{
  static const QList<TEventElement<K>> Events = {
    {"SlidEvent", &K::EventOnSlid},             {"SlideEvent", &K::EventOnSlide},
    {"ClickEvent", &K::EventOnClick},           {"SlideClickEvent", &K::EventOnSlideClick},
    {"DblClickEvent", &K::EventOnDblClick},     {"MouseUpEvent", &K::EventOnMouseUp},
    {"MouseMoveEvent", &K::EventOnMouseMove},   {"MouseDownEvent", &K::EventOnMouseDown},
    {"MouseEnterEvent", &K::EventOnMouseEnter}, {"MouseLeaveEvent", &K::EventOnMouseLeave},
    {"ContextMenuEvent", &K::EventOnContextMenu}};
  return Events;
}

} // namespace OWN
} // namespace

TCarouselControl::TCarouselControl(const QRect& ViewRect) : TVisualControl(ViewRect)
{
  SetRole(Role::Carousel);
  SetComponentBox(LookRef(), ImageIndexByControlRole(Role::Carousel), true);
}

TCarouselControl::~TCarouselControl() = default;

const TClassInfo& TCarouselControl::StaticClassInfo()
{
  static const TClassInfo Info(
    "TCarouselControl", &TVisualControl::StaticClassInfo(),
    QList<TPropertyInfo>{
      Published::Text<OWN::K>("Sources", "TCarouselSourcesProperty", OWN::Runtime, &OWN::K::Sources),
      Published::List<OWN::K, TImageFitProperty>("ImageFit", "TStringsProperty", OWN::Runtime, &OWN::K::FImageFit),
      Published::Boolean<OWN::K>("Fade", OWN::Runtime, &OWN::K::Fade),
      Published::Boolean<OWN::K>("Autoplay", OWN::Runtime, &OWN::K::Autoplay),
      Published::Integer<OWN::K>("Interval", OWN::Runtime, &OWN::K::Interval),
      Published::Boolean<OWN::K>("Controls", OWN::Runtime, &OWN::K::ShowControls),
      Published::Boolean<OWN::K>("Captions", OWN::Runtime, &OWN::K::Captions),
      Published::Boolean<OWN::K>("Indicators", OWN::Runtime, &OWN::K::Indicators),
      Published::Text<OWN::K>("Title", "TStringProperty", OWN::Runtime, &OWN::K::Title),
      Published::Event<OWN::K>("EventOnSlid", &OWN::K::EventOnSlid),
      Published::Event<OWN::K>("EventOnSlide", &OWN::K::EventOnSlide),
      Published::Event<OWN::K>("EventOnSlideClick", &OWN::K::EventOnSlideClick),
    } + PublishedMouseEvents<OWN::K>());
  return Info;
}

void TCarouselControl::RenderHtml()
{
  LookRef().Caption = Name();
  LookChanged();
}

void TCarouselControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  static const TStyleCategories Categories =
    StyleCategories({QStringLiteral("Animation"), QStringLiteral("Color"), QStringLiteral("Interface"),
                     QStringLiteral("Font"), QStringLiteral("Background"), QStringLiteral("Border"),
                     QStringLiteral("Box"), QStringLiteral("Layout")},
                    StyleSet::BoxOverflow);
  AddStyleCategories(Inspectors, Categories, NormalStyle(), HoverStyle(), FocusStyle());
}

void TCarouselControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("sources")};
}

QString TCarouselControl::GetTranslatablePropValue(const QString& PropName) const
{
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  // A JSON array already is a JavaScript array literal.
  if (PropName == QLatin1String("sources"))
    return Sources;
  return QString();
}

QStringList TCarouselControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Interval"), QStringLiteral("Fade"),     QStringLiteral("Autoplay"),
          QStringLiteral("Captions"), QStringLiteral("ImageFit"), QStringLiteral("Controls"),
          QStringLiteral("Indicators"), QStringLiteral("Sources"), QStringLiteral("Title"),
          QStringLiteral("Name"),     QStringLiteral("Classes"),  QStringLiteral("Hidden")};
}

void TCarouselControl::SaveOwnToXML(pugi::xml_node Element) const
{
  X::WriteCDataIfNotEmpty(Element, "Sources", Sources);
  X::WriteTextIfNot(Element, "ImageFit", FImageFit.Value(), QStringLiteral("cover"));
  X::WriteBooleanIfNot(Element, "Fade", Fade, false);
  X::WriteBooleanIfNot(Element, "Autoplay", Autoplay, true);
  X::WriteIntegerIfNot(Element, "Interval", Interval, 5000);
  X::WriteBooleanIfNot(Element, "Controls", ShowControls, true);
  X::WriteBooleanIfNot(Element, "Captions", Captions, true);
  X::WriteBooleanIfNot(Element, "Indicators", Indicators, true);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveEvents(Element, *this, OWN::CarouselEvents());
}

void TCarouselControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  Sources = X::ReadCData(Element, "Sources");
  FImageFit.SetValue(X::ReadText(Element, "ImageFit", QStringLiteral("cover")));
  Fade = X::ReadControlBoolean(Element, "Fade", false);
  Autoplay = X::ReadControlBoolean(Element, "Autoplay", true);
  Interval = X::ReadInteger(Element, "Interval", 5000);
  ShowControls = X::ReadControlBoolean(Element, "Controls", true);
  Captions = X::ReadControlBoolean(Element, "Captions", true);
  Indicators = X::ReadControlBoolean(Element, "Indicators", true);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::CarouselEvents());
}

} // namespace Vantaro::Designtime
