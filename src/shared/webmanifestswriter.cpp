#include "shared/webmanifestswriter.h"
#include "shared/appmaker.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/iconresizermodule.h"
#include "shared/textformat.h"

#include <QFileInfo>

namespace Vantaro::Shared {

namespace {
namespace OWN {

using X = TCompilerXml;

const QString ProgressiveWebAppPlaceholder = QStringLiteral("<!-- PROGRESSIVE_WEBAPP -->");
const QString IndexHtmlPage = QStringLiteral("www/index.html");

// The App texts both manifests use, with their defaults.
QString AppVersion(pugi::xml_node App) { return X::ReadText(App, "Version", QStringLiteral("1.0.0")); }
QString AppName(pugi::xml_node App) { return X::ReadText(App, "Name", QStringLiteral("New app")); }
QString AppDescription(pugi::xml_node App)
{
  return X::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app"));
}

// One manifest line: Pattern with its one %s replaced by Value made safe
// for the JSON string it stands in.
QString Line(const char* Pattern, const QString& Value)
{
  return Format(QString::fromUtf8(Pattern), {TCompilerText::EscapeJsonString(Value)});
}

} // namespace OWN
} // namespace

TWebManifestsWriter::TWebManifestsWriter(TCompilerModule& Compiler) : FCompiler(Compiler) {}

bool TWebManifestsWriter::RunsInThisMode() const { return !FCompiler.FInDebugMode || FCompiler.FInCommandLineMode; }

void TWebManifestsWriter::WriteWebAppManifest(pugi::xml_node App)
{
  if (!RunsInThisMode())
    return;
  const pugi::xml_node Webapp = App.child("Webapp");
  if (!Webapp) {
    FCompiler.DoStatus(Translate(QStringLiteral("Invalid information for WebApp config")));
    return;
  }
  if (!OWN::X::ReadBoolean(Webapp, "CreateManifest", false))
    return;

  PrepareManifestIcons(imWebApp, Translate(QStringLiteral("Preparing the app icon for webapps.")));
  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the WebApp manifest")));
  FCompiler.WriteOutputJsonFile(QStringLiteral("www/manifest.webapp"), TCompilerText::JoinLines(WebAppManifestLines(App)));
}

void TWebManifestsWriter::WriteProWebAppManifest(pugi::xml_node App)
{
  if (!RunsInThisMode()) {
    RemoveProgressiveWebAppPlaceholder();
    return;
  }
  const pugi::xml_node ProWebApp = App.child("ProWebApp");
  if (!ProWebApp) {
    FCompiler.DoStatus(Translate(QStringLiteral("Invalid information for Progressive WebApp config")));
    RemoveProgressiveWebAppPlaceholder();
    return;
  }
  // Browsers ignore a colour they can't read: the manifest is written only
  // with values they take.
  if (!OWN::X::ReadBoolean(ProWebApp, "CreateManifest", false) ||
      !FCompiler.OptionsPass(App, TCompilerModule::TOptionTarget::ProWebApp)) {
    RemoveProgressiveWebAppPlaceholder();
    return;
  }
  PrepareManifestIcons(imProWebApp, Translate(QStringLiteral("Preparing the app icon for progressive webapps.")));
  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the Progressive WebApp manifest")));
  FCompiler.WriteOutputJsonFile(QStringLiteral("www/manifest.json"), TCompilerText::JoinLines(ProWebAppManifestLines(App)));
  FCompiler.ReplaceInOutputFile(OWN::IndexHtmlPage, OWN::ProgressiveWebAppPlaceholder,
                                QStringLiteral("<link rel=\"manifest\" href=\"manifest.json\">"));
}

void TWebManifestsWriter::PrepareManifestIcons(TIconsMaps Icons, const QString& PreparingText)
{
  // Made again when the app icon changed in this run, and also when one of
  // them is missing (deleted by hand, or removed when the master icon was
  // replaced by a run that was cancelled before getting here).
  const QString ImagesDir = FCompiler.FOutputDirPath + QStringLiteral("www/app/images/");
  if (FCompiler.FAppIconHasChanged || !FCompiler.FIconResizer->MissingIcons(ImagesDir, Icons).isEmpty()) {
    FCompiler.DoStatus(PreparingText);
    FCompiler.FIconResizer->ConvertIcon(ImagesDir + QStringLiteral("icon.png"), ImagesDir, Icons);
  } else {
    FCompiler.DoStatus(Translate(QStringLiteral("Skipping unmodified app icon to be processed.")));
  }
}

void TWebManifestsWriter::RemoveProgressiveWebAppPlaceholder()
{
  FCompiler.ReplaceInOutputFile(OWN::IndexHtmlPage, OWN::ProgressiveWebAppPlaceholder, QString());
}

QStringList TWebManifestsWriter::WebAppManifestLines(pugi::xml_node App)
{
  const pugi::xml_node Webapp = App.child("Webapp");
  // The project file stores FullScreen only when it is on, so an absent
  // element means off (reading it as on would turn every app full screen).
  const bool FullScreen = OWN::X::ReadBoolean(Webapp, "FullScreen", false);
  return {
      QStringLiteral("{"),
      OWN::Line(" \"version\": \"%s\",", OWN::AppVersion(App)),
      OWN::Line(" \"name\": \"%s\",", OWN::AppName(App)),
      OWN::Line(" \"description\": \"%s\",", OWN::AppDescription(App)),
      QStringLiteral(" \"developer\": {"),
      OWN::Line("  \"name\": \"%s\",", OWN::X::ReadText(App, "AuthorName", QStringLiteral("Vantaro"))),
      OWN::Line("  \"url\": \"%s\"", OWN::X::ReadText(App, "AuthorUrl", QLatin1String(AppMaker::WebAddress))),
      QStringLiteral(" },"),
      OWN::Line(" \"fullscreen\": \"%s\",", FullScreen ? QStringLiteral("true") : QStringLiteral("false")),
      QStringLiteral(" \"launch_path\": \"index.html\","),
      QStringLiteral(" \"icons\": {"),
      QStringLiteral("  \"128\": \"app/images/webappicon.png\""),
      QStringLiteral(" },"),
      QStringLiteral(" \"csp\": \"default-src *; style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline' "
                     "'unsafe-eval'\""),
      QStringLiteral("}"),
  };
}

QStringList TWebManifestsWriter::ProWebAppManifestLines(pugi::xml_node App)
{
  const pugi::xml_node ProWebApp = App.child("ProWebApp");
  return {
      QStringLiteral("{"),
      OWN::Line(" \"short_name\": \"%s\",", OWN::AppName(App)),
      OWN::Line(" \"name\": \"%s\",", OWN::AppDescription(App)),
      // Icons made at the sizes declared here (192 and 512 pixels, the ones
      // browsers want before they offer to install the app), never the
      // master icon itself, whose size is whatever the project's picture has.
      QStringLiteral(" \"icons\": [{"),
      QStringLiteral("  \"src\": \"app/images/icon-192.png\","),
      QStringLiteral("  \"type\": \"image/png\","),
      QStringLiteral("  \"sizes\": \"192x192\""),
      QStringLiteral(" }, {"),
      QStringLiteral("  \"src\": \"app/images/icon-512.png\","),
      QStringLiteral("  \"type\": \"image/png\","),
      QStringLiteral("  \"sizes\": \"512x512\""),
      QStringLiteral(" }],"),
      OWN::Line(" \"theme_color\": \"%s\",", OWN::X::ReadText(ProWebApp, "ThemeColor", QStringLiteral("#ffffff"))),
      OWN::Line(" \"background_color\": \"%s\",", OWN::X::ReadText(ProWebApp, "BgColor", QStringLiteral("#ffffff"))),
      QStringLiteral(" \"start_url\": \"index.html\","),
      OWN::Line(" \"display\": \"%s\",", DisplayModeName(OWN::X::ReadInteger(ProWebApp, "Display", 1))),
      OWN::Line(" \"orientation\": \"%s\"", OrientationName(OWN::X::ReadInteger(ProWebApp, "Orientation", 6))),
      QStringLiteral("}"),
  };
}

QString TWebManifestsWriter::DisplayModeName(int Value)
{
  switch (Value) {
  case 0:
    return QStringLiteral("fullscreen");
  case 2:
    return QStringLiteral("minimal-ui");
  case 3:
    return QStringLiteral("browser");
  default:
    return QStringLiteral("standalone");
  }
}

QString TWebManifestsWriter::OrientationName(int Value)
{
  switch (Value) {
  case 0:
    return QStringLiteral("any");
  case 1:
    return QStringLiteral("natural");
  case 2:
    return QStringLiteral("landscape");
  case 3:
    return QStringLiteral("landscape-primary");
  case 4:
    return QStringLiteral("landscape-secondary");
  case 5:
    return QStringLiteral("portrait");
  case 7:
    return QStringLiteral("portrait-secondary");
  default:
    return QStringLiteral("portrait-primary");
  }
}

} // namespace Vantaro::Shared
