#include "designtime/controls/mediacontrols.h"

#include "designtime/controls/controlparts.h"
#include "shared/controltypes.h"

namespace Vantaro::Designtime {

using X = TXmlIO;
using namespace ControlParts;
namespace Role = Shared::ControlRole;

namespace {
namespace OWN {

const QString Runtime = PropertyCategory::Runtime;

using M = TMediaPlayerControl;

const QList<TEventElement<M>>& MediaEvents()
{
  static const QList<TEventElement<M>> Events = QList<TEventElement<M>>{
    {"CanPlayEvent", &M::EventOnCanPlay},
    {"SeekedEvent", &M::EventOnSeeked},
    {"SeekingEvent", &M::EventOnSeeking},
    {"CanPlayThroughEvent", &M::EventOnCanPlayThrough},
    {"DurationChangeEvent", &M::EventOnDurationChange},
    {"TimeUpdateEvent", &M::EventOnTimeUpdate},
    {"EndedEvent", &M::EventOnEnded},
    {"ErrorEvent", &M::EventOnError},
    {"PauseEvent", &M::EventOnPause},
    {"PlayEvent", &M::EventOnPlay},
    {"VolumeChangeEvent", &M::EventOnVolumeChange}} + MouseEvents<M>();
  return Events;
}

template <class C>
QList<TPropertyInfo> PublishedMediaEvents()
{
  return QList<TPropertyInfo>{Published::Event<C>("EventOnCanPlay", &C::EventOnCanPlay),
                              Published::Event<C>("EventOnCanPlayThrough", &C::EventOnCanPlayThrough),
                              Published::Event<C>("EventOnPlay", &C::EventOnPlay),
                              Published::Event<C>("EventOnPause", &C::EventOnPause),
                              Published::Event<C>("EventOnDurationChange", &C::EventOnDurationChange),
                              Published::Event<C>("EventOnTimeUpdate", &C::EventOnTimeUpdate),
                              Published::Event<C>("EventOnEnded", &C::EventOnEnded),
                              Published::Event<C>("EventOnSeeking", &C::EventOnSeeking),
                              Published::Event<C>("EventOnSeeked", &C::EventOnSeeked),
                              Published::Event<C>("EventOnVolumeChange", &C::EventOnVolumeChange),
                              Published::Event<C>("EventOnError", &C::EventOnError)} +
         PublishedMouseEvents<C>();
}

} // namespace OWN
} // namespace

// ---- TMediaPlayerControl -----------------------------------------------------------------------

TMediaPlayerControl::TMediaPlayerControl(const QRect& ViewRect, qint32 ControlRole) : TVisualControl(ViewRect)
{
  SetRole(ControlRole);
  SetComponentBox(LookRef(), ImageIndexByControlRole(ControlRole), true);
}

TMediaPlayerControl::~TMediaPlayerControl() = default;

void TMediaPlayerControl::RenderHtml()
{
  LookRef().Caption = Name();
  LookChanged();
}

void TMediaPlayerControl::FillStyleInspectors(IStyleInspectors& Inspectors)
{
  TVisualControl::FillStyleInspectors(Inspectors);
  static const TStyleCategories Categories = StyleCategories(
    {QStringLiteral("Animation"), QStringLiteral("Interface"), QStringLiteral("Border"), QStringLiteral("Layout")},
    0);
  AddStyleCategories(Inspectors, Categories, NormalStyle(), HoverStyle(), FocusStyle());
}

QString TMediaPlayerControl::GetTranslatablePropValue(const QString& PropName) const
{
  QStringList Keys;
  GetTranslatableProps(Keys);
  if (!Keys.contains(PropName))
    return QString();
  if (PropName == QLatin1String("title"))
    return JavascriptString(Title);
  if (PropName == QLatin1String("poster"))
    return JavascriptString(PosterText());
  // A JSON array already is a JavaScript array literal.
  if (PropName == QLatin1String("sources"))
    return Sources;
  return QString();
}

void TMediaPlayerControl::SaveMediaEvents(pugi::xml_node Element) const
{
  SaveEvents(Element, *this, OWN::MediaEvents());
}

void TMediaPlayerControl::LoadMediaElements(const pugi::xml_node& Element)
{
  Loop = X::ReadControlBoolean(Element, "Loop", false);
  Muted = X::ReadControlBoolean(Element, "Muted", false);
  Volume = X::ReadReal(Element, "Volume", 1.0);
  // A missing element is an empty list, not the new player's "[]".
  Sources = X::ReadCData(Element, "Sources");
  ShowControls = X::ReadControlBoolean(Element, "Controls", true);
  Autoplay = X::ReadControlBoolean(Element, "Autoplay", false);
  Title = X::ReadText(Element, "Title");
  LoadEvents(Element, *this, OWN::MediaEvents());
}

// ---- TVideoPlayerControl -----------------------------------------------------------------------

TVideoPlayerControl::TVideoPlayerControl(const QRect& ViewRect) : TMediaPlayerControl(ViewRect, Role::VideoPlayer)
{
}

TVideoPlayerControl::~TVideoPlayerControl() = default;

const TClassInfo& TVideoPlayerControl::StaticClassInfo()
{
  using C = TVideoPlayerControl;
  static const TClassInfo Info("TVideoPlayerControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = {
      Published::Text<C>("Sources", "TMediaSourcesProperty", OWN::Runtime, &C::Sources),
      Published::Text<C>("Poster", "TImageProperty", OWN::Runtime, &C::Poster),
      Real<C>("Volume", OWN::Runtime, &C::Volume),
      Published::Boolean<C>("Muted", OWN::Runtime, &C::Muted),
      Published::Boolean<C>("Loop", OWN::Runtime, &C::Loop),
      Published::Boolean<C>("Controls", OWN::Runtime, &C::ShowControls),
      Published::Boolean<C>("Autoplay", OWN::Runtime, &C::Autoplay),
      Published::Boolean<C>("PlaysInline", OWN::Runtime, &C::PlaysInline),
      Published::List<C, TImageFitProperty>("ImageFit", "TStringsProperty", OWN::Runtime, &C::FImageFit),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties + OWN::PublishedMediaEvents<C>();
  }());
  return Info;
}

void TVideoPlayerControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("poster"), QStringLiteral("sources")};
}

QStringList TVideoPlayerControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Sources"), QStringLiteral("Autoplay"), QStringLiteral("Muted"),
          QStringLiteral("Volume"),  QStringLiteral("PlaysInline"), QStringLiteral("Loop"),
          QStringLiteral("ImageFit"), QStringLiteral("Controls"), QStringLiteral("Title"),
          QStringLiteral("Poster"),  QStringLiteral("Name"),     QStringLiteral("Classes"),
          QStringLiteral("Hidden")};
}

void TVideoPlayerControl::SaveOwnToXML(pugi::xml_node Element) const
{
  WriteRealIfNot(Element, "Volume", Volume, 1.0);
  X::WriteCDataIfNotEmpty(Element, "Sources", Sources);
  X::WriteBooleanIfNot(Element, "Muted", Muted, false);
  X::WriteBooleanIfNot(Element, "Loop", Loop, false);
  X::WriteBooleanIfNot(Element, "Controls", ShowControls, true);
  X::WriteTextIfNot(Element, "ImageFit", FImageFit.Value(), QStringLiteral("cover"));
  X::WriteBooleanIfNot(Element, "Autoplay", Autoplay, false);
  X::WriteBooleanIfNot(Element, "Inline", PlaysInline, false);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  X::WriteTextIfNotEmpty(Element, "Poster", Poster);
  SaveMediaEvents(Element);
}

void TVideoPlayerControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  LoadMediaElements(Element);
  PlaysInline = X::ReadControlBoolean(Element, "Inline", false);
  Poster = X::ReadText(Element, "Poster");
  FImageFit.SetValue(X::ReadText(Element, "ImageFit", QStringLiteral("cover")));
}

// ---- TAudioPlayerControl -----------------------------------------------------------------------

TAudioPlayerControl::TAudioPlayerControl(const QRect& ViewRect) : TMediaPlayerControl(ViewRect, Role::AudioPlayer)
{
}

TAudioPlayerControl::~TAudioPlayerControl() = default;

const TClassInfo& TAudioPlayerControl::StaticClassInfo()
{
  using C = TAudioPlayerControl;
  static const TClassInfo Info("TAudioPlayerControl", &TVisualControl::StaticClassInfo(), [] {
    QList<TPropertyInfo> Properties = {
      Published::Text<C>("Sources", "TMediaSourcesProperty", OWN::Runtime, &C::Sources),
      Real<C>("Volume", OWN::Runtime, &C::Volume),
      Published::Boolean<C>("Muted", OWN::Runtime, &C::Muted),
      Published::Boolean<C>("Loop", OWN::Runtime, &C::Loop),
      Published::Boolean<C>("Controls", OWN::Runtime, &C::ShowControls),
      Published::Boolean<C>("Autoplay", OWN::Runtime, &C::Autoplay),
      Published::Text<C>("Title", "TStringProperty", OWN::Runtime, &C::Title),
    };
    return Properties + OWN::PublishedMediaEvents<C>();
  }());
  return Info;
}

void TAudioPlayerControl::GetTranslatableProps(QStringList& Properties) const
{
  Properties = {QStringLiteral("title"), QStringLiteral("sources")};
}

QStringList TAudioPlayerControl::RuntimeInspectorProps() const
{
  return {QStringLiteral("Sources"), QStringLiteral("Autoplay"), QStringLiteral("Muted"),
          QStringLiteral("Volume"),  QStringLiteral("Loop"),     QStringLiteral("Controls"),
          QStringLiteral("Title"),   QStringLiteral("Name"),     QStringLiteral("Classes"),
          QStringLiteral("Hidden")};
}

void TAudioPlayerControl::SaveOwnToXML(pugi::xml_node Element) const
{
  WriteRealIfNot(Element, "Volume", Volume, 1.0);
  X::WriteCDataIfNotEmpty(Element, "Sources", Sources);
  X::WriteBooleanIfNot(Element, "Muted", Muted, false);
  X::WriteBooleanIfNot(Element, "Loop", Loop, false);
  X::WriteBooleanIfNot(Element, "Controls", ShowControls, true);
  X::WriteBooleanIfNot(Element, "Autoplay", Autoplay, false);
  X::WriteTextIfNotEmpty(Element, "Title", Title);
  SaveMediaEvents(Element);
}

void TAudioPlayerControl::LoadOwnFromXML(const pugi::xml_node& Element)
{
  LoadMediaElements(Element);
}

} // namespace Vantaro::Designtime
