// The audio player (role 2006) and the video player (role 2005): one design.
// Their script objects carry the player's state (durations, position, pause
// flag, last error), methods that drive the media element, and media
// handlers that bring that state up to date before the user's code runs.
// The methods and the error handler reach the media element through the
// run-time's KovApp.controlElement, the element of this very object: never
// by its name, which a control of another view, dialog or frame (or the
// other copy of a frame shown twice) may bear as well.

#include "shared/controlscompiler.h"
#include "shared/compilertext.h"

#include <cmath>

namespace Vantaro::Shared {

namespace {
namespace OWN {


enum class TPlayer { Audio, Video };

// The player's volume as a bare number. The designer stores it in Volume,
// and only when it is not 1; "." is the decimal separator whatever the
// locale. Anything that is not a finite number gives 1.
QString ReadVolume(const pugi::xml_node& Node)
{
  bool Ok = false;
  const double Volume = TControlsCompiler::ReadText(Node, "Volume").toDouble(&Ok);
  if (!Ok || !std::isfinite(Volume))
    return QStringLiteral("1");
  return QString::number(Volume, 'g', 15);
}

QString PlayerMethodsText(TPlayer Player)
{
  const QLatin1String Kind = Player == TPlayer::Audio ? QLatin1String("Audio") : QLatin1String("Video");
  const QString Element = QStringLiteral("KovApp.controlElement(this)");
  const QString Pause = CR + QLatin1String("              ") + Element + QLatin1String(".pause();");
  QString Text;
  Text += CR + QLatin1String("            play") + Kind + QLatin1String("() {");
  Text += CR + QLatin1String("              ") + Element + QLatin1String(".play();");
  Text += CR + QLatin1String("              this.isPaused = false;");
  Text += CR + QLatin1String("            },");
  Text += CR + QLatin1String("            pause") + Kind + QLatin1String("() {");
  Text += Pause;
  Text += CR + QLatin1String("              this.isPaused = true;");
  Text += CR + QLatin1String("            },");
  Text += CR + QLatin1String("            stop() {");
  Text += Pause;
  Text += CR + QLatin1String("              ") + Element + QLatin1String(".currentTime = 0;");
  Text += CR + QLatin1String("              this.isPaused = true;");
  Text += CR + QLatin1String("              this.currentTime = 0;");
  Text += CR + QLatin1String("            },");
  Text += CR + QLatin1String("            seek(seconds) {");
  Text += CR + QLatin1String("              ") + Element + QLatin1String(".currentTime = seconds;");
  Text += CR + QLatin1String("            },");
  Text += CR + QLatin1String("            setVolume(volume) {");
  Text += CR + QLatin1String("              ") + Element + QLatin1String(".volume = volume;");
  Text += CR + QLatin1String("            },");
  Text += CR + QLatin1String("            setSource(mediaUrl, mediaType) {");
  Text += CR + QLatin1String("              this.source = {\"url\": mediaUrl, \"type\": mediaType};");
  Text += CR + QLatin1String("            },");
  Text += CR + QLatin1String("            appendSource(mediaUrl, mediaType) {");
  Text += CR + QLatin1String("              this.sources.push({\"url\": mediaUrl, \"type\": mediaType});");
  Text += CR + QLatin1String("            },");
  return Text;
}

void AddMediaHandlers(TScriptObject& Object, const pugi::xml_node& Node, TPlayer Player)
{
  const QString EventLine = CR + QLatin1String("              self.event = event;");
  const QString Position = CR + QLatin1String("              self.currentTime = event.target.currentTime;");
  const struct
  {
    const char* Head;
    QString State;
    const char* Element;
  } Handlers[] = {
    {"playHandler(event) {", CR + QLatin1String("              self.isPaused = false;"), "PlayEvent"},
    {"pauseHandler(event) {", CR + QLatin1String("              this.isPaused = true;"), "PauseEvent"},
    {"timeupdateHandler(event) {", Position, "TimeUpdateEvent"},
    {"durationchangeHandler(event) {",
     CR + (Player == TPlayer::Audio ? QLatin1String("              self.audioDuration = event.target.duration;")
                                    : QLatin1String("              self.videoDuration = event.target.duration;")),
     "DurationChangeEvent"},
    {"seekingHandler(event) {", Position, "SeekingEvent"},
    {"seekedHandler(event) {", Position, "SeekedEvent"},
    {"errorHandler(event) {",
     CR + QLatin1String("              self.lastError = KovApp.controlElement(this) ? "
                        "KovApp.controlElement(this).error : null;"),
     "ErrorEvent"},
    {"volumechangeHandler(event) {",
     CR + QLatin1String("              self.muted = event.target.muted;") + CR +
       QLatin1String("              self.volume = event.target.volume;"),
     "VolumeChangeEvent"},
    {"canplayHandler(event) {", CR + QLatin1String("              self.volume = event.target.volume;"), "CanPlayEvent"},
  };
  for (const auto& Handler : Handlers)
    Object.AddInlineHandler(CR + QLatin1String("            ") + QLatin1String(Handler.Head), EventLine + Handler.State,
                            Node, Handler.Element);
}

QString PlayerScript(const pugi::xml_node& Node, const QString& Name, const QString& ViewName, bool IsFrame,
                     bool IsDialog, TPlayer Player, const QString& Poster, const QString& Sources)
{
  using C = TControlsCompiler;
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddExpression("source", QStringLiteral("{}"));
  Object.AddExpression("sources", Sources);
  Object.AddExpression("volume", ReadVolume(Node));
  if (Player == TPlayer::Video) {
    Object.AddQuoted("poster", Poster);
    Object.AddQuoted("imageFit", C::ReadText(Node, "ImageFit", QStringLiteral("cover")));
  }
  Object.AddBoolean("controls", C::ReadBoolean(Node, "Controls", true));
  Object.AddBoolean("autoplay", C::ReadBoolean(Node, "Autoplay", false));
  if (Player == TPlayer::Video)
    Object.AddBoolean("playsinline", C::ReadBoolean(Node, "Inline", false));
  Object.AddBoolean("muted", C::ReadBoolean(Node, "Muted", false));
  Object.AddBoolean("loop", C::ReadBoolean(Node, "Loop", false));
  Object.AddInteger(Player == TPlayer::Audio ? "audioDuration" : "videoDuration", 0);
  Object.AddInteger("currentTime", 0);
  Object.AddBoolean("isPaused", false);
  Object.AddExpression("lastError", QStringLiteral("{ code: 0, message: \"\" }"));
  Object.AddClasses(C::ReadText(Node, "Classes"));
  Object.AddQuoted("title", C::ReadText(Node, "Title"));
  Object.AddBoolean("hidden", C::ReadBoolean(Node, "Hidden", false));
  Object.AddEventMember();
  Object.AddText(PlayerMethodsText(Player));
  AddMediaHandlers(Object, Node, Player);
  Object.AddHandler(Node, "CanPlayThroughEvent", "canplaythrough");
  Object.AddHandler(Node, "EndedEvent", "ended");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetAudioPlayerControlScript(const pugi::xml_node& Node, const QString& ViewName,
                                                       bool IsFrame, bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  return OWN::PlayerScript(Node, Name, ViewName, IsFrame, IsDialog, OWN::TPlayer::Audio, QString(),
                      ReadJsonList(Node, "Sources"));
}

QString TControlsCompiler::GetVideoPlayerControlScript(const pugi::xml_node& Node, const QString& ViewName,
                                                       bool IsFrame, bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  // Published before anything is written: a poster of the project becomes
  // the app's own picture.
  const QString Poster = PublishControlImage(ReadText(Node, "Poster"));
  return OWN::PlayerScript(Node, Name, ViewName, IsFrame, IsDialog, OWN::TPlayer::Video, Poster, ReadJsonList(Node, "Sources"));
}

} // namespace Vantaro::Shared
