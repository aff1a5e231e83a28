// The Cordova steps of the compiler: the plug-in objects of app.js, the
// project's driver with its splash and icon work, and package.json. The
// config.xml document, the signing files and the build scripts live in
// cordovaconfigxml.cpp, cordovasigningfiles.cpp and cordovascripts.cpp.

#include "shared/cordovaprojectwriter.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/iconresizermodule.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/splashresizermodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"


namespace Vantaro::Shared {

namespace {
namespace OWN {

const QString CordovaDir = QStringLiteral("cordova/");
// The web app's icon: the fallback splash source and the source of every
// Cordova icon set.
const QString WebAppIconRelPath = QStringLiteral("www/app/images/icon.png");

} // namespace OWN
} // namespace

TCordovaProjectWriter::TCordovaProjectWriter(TCompilerModule& Compiler) : FCompiler(Compiler) {}

// ---- The plug-in table ----------------------------------------------------

const std::vector<TCordovaProjectWriter::TPluginDef>& TCordovaProjectWriter::StandardPlugins()
{
  // Object order. The Recorder and Orientation comment lines of the scripts
  // have never been in the translation catalogue.
  static const std::vector<TPluginDef> Plugins = {
      {"FilesPlugin", "file", "cordova-plugin-file", "Files", true},
      {"Media", "media", "cordova-plugin-media", "Media", true},
      {"DevicePlugin", "device", "cordova-plugin-device", "Device", true},
      {"DialogsPlugin", "dialogs", "cordova-plugin-dialogs", "Dialogs", true},
      {"VibrationPlugin", "vibration", "cordova-plugin-vibration", "Vibration", true},
      {"CameraPlugin", "camera", "cordova-plugin-camera", "Camera", true},
      {"BrowserPlugin", "inappbrowser", "cordova-plugin-inappbrowser", "In App Browser", true},
      {"OrientationPlugin", "screenorientation", "cordova-plugin-screen-orientation", "Orientation", false},
      {"LocationPlugin", "geolocation", "cordova-plugin-geolocation", "Location", true},
      {"NetworkPlugin", "networkinformation", "cordova-plugin-network-information", "Network", true},
      {"StatusBarPlugin", "statusbar", "cordova-plugin-statusbar", "StatusBar", true},
      {"MediaCapture", "mediacapture", "cordova-plugin-media-capture", "Recorder", false},
      {"BatteryPlugin", "batterystatus", "cordova-plugin-battery-status", "Battery", true},
  };
  return Plugins;
}

std::vector<const TCordovaProjectWriter::TPluginDef*> TCordovaProjectWriter::PluginsInScriptOrder()
{
  // Device, Files, Media, Network, Location, Battery, Dialogs, Vibration,
  // Camera, In App Browser, Recorder, StatusBar, Orientation.
  static const int Order[] = {2, 0, 1, 9, 8, 12, 3, 4, 5, 6, 11, 10, 7};
  std::vector<const TPluginDef*> Result;
  for (const int Index : Order)
    Result.push_back(&StandardPlugins()[Index]);
  return Result;
}

bool TCordovaProjectWriter::PluginChosen(const TPluginDef& Plugin) const
{
  return TCompilerXml::ReadBoolean(FCordova.child("Plugins"), Plugin.Element, false);
}

// ---- Shared services ------------------------------------------------------

QString TCordovaProjectWriter::CordovaPath(const QString& Name) const
{
  return FCompiler.FOutputDirPath + OWN::CordovaDir + Name;
}

void TCordovaProjectWriter::WriteLinesFile(const QString& Name, const QStringList& Lines, const QString& Eol, bool Bom,
                                           bool Executable)
{
  QByteArray Bytes;
  if (Bom)
    Bytes += QByteArray("\xEF\xBB\xBF");
  for (const QString& Line : Lines)
    Bytes += (Line + Eol).toUtf8();
  FCompiler.WriteOutputBytes(CordovaPath(Name), Bytes, Executable);
}

// ---- Plug-in objects ------------------------------------------------------

void TCordovaProjectWriter::PrepareCordovaPluginsJavascript(pugi::xml_node App)
{
  FCompiler.DoStatusEx(QStringLiteral("Preparing the Apache Cordova plugins Javascript"));
  FCordova = App.child("Cordova");
  QString Objects;
  for (const TPluginDef& Plugin : StandardPlugins()) {
    if (PluginChosen(Plugin))
      Objects += TProgramPaths::GetCordovaPluginObjectJavascript(QLatin1String(Plugin.ObjectFolder));
  }
  FCompiler.FAppJavascript.Fill(QStringLiteral("//__CORDOVA_PLUGINS_OBJECTS__"), Objects);
}

// ---- package.json ---------------------------------------------------------

void TCordovaProjectWriter::PrepareCordovaPackageJson(pugi::xml_node App)
{
  if (FCompiler.FInDebugMode && !FCompiler.FInCommandLineMode)
    return;
  FCompiler.FDoor->RemoveFile(CordovaPath(QStringLiteral("package.json")));

  FCordova = App.child("Cordova");
  if (!FCordova) {
    FCompiler.DoStatus(Translate(QStringLiteral("Invalid information for Apache Cordova config")));
    return;
  }
  if (!TCompilerXml::ReadBoolean(FCordova.child("General"), "CreateConfig", false))
    return;
  if (!FCompiler.OptionsPass(App, TCompilerModule::TOptionTarget::Cordova))
    return;

  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the Apache Cordova package.json")));
  const auto Value = [&](const char* Name, const char* Default) {
    return TCompilerText::EscapeJsonString(TCompilerXml::ReadText(App, Name, QLatin1String(Default)));
  };
  const QStringList Lines = {
      QStringLiteral("{"),
      Format(QStringLiteral(" \"name\": \"%s\","), {Value("ID", "com.quorvel.vantaro")}),
      Format(QStringLiteral(" \"displayName\": \"%s\","), {Value("Name", "New app")}),
      Format(QStringLiteral(" \"version\": \"%s\","), {Value("Version", "1.0.0")}),
      Format(QStringLiteral(" \"description\": \"%s\""), {Value("Description", "Another Quorvel Vantaro app")}),
      QStringLiteral("}"),
  };
  FCompiler.WriteOutputJsonFile(OWN::CordovaDir + QStringLiteral("package.json"), TCompilerText::JoinLines(Lines));
}

// ---- The project ----------------------------------------------------------

void TCordovaProjectWriter::PrepareCordovaProject(pugi::xml_node App)
{
  if (FCompiler.FInDebugMode && !FCompiler.FInCommandLineMode)
    return;
  FCordova = App.child("Cordova");
  if (!FCordova) {
    FCompiler.DoStatus(Translate(QStringLiteral("Invalid information for Apache Cordova config")));
    return;
  }
  if (!TCompilerXml::ReadBoolean(FCordova.child("General"), "CreateConfig", false))
    return;
  // Nothing of the project is written with a value Cordova refuses.
  if (!FCompiler.OptionsPass(App, TCompilerModule::TOptionTarget::Cordova))
    return;

  const QString Out = FCompiler.FOutputDirPath;
  const QString FallbackImage = Out + OWN::WebAppIconRelPath;

  // www is rebuilt whole on every run, so nothing deleted from the app
  // lingers in the Cordova copy. A file or a link in its place is refused.
  if (FCompiler.FDoor->RemoveFolder(CordovaPath(QStringLiteral("www"))) == TOutputDoor::Refused)
    return;
  // A file left out of the copy would be missing from the built app: the
  // compile fails naming it.
  TFileFailure Failure;
  if (!FCompiler.CopyTree(Out + QStringLiteral("www"), CordovaPath(QStringLiteral("www")), {}, false, &Failure))
    FCompiler.ReportCopyFailure(Out + QStringLiteral("www"), Failure);
  LinkCordovaScript();
  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the Apache Cordova app")));

  const pugi::xml_node Splash = FCordova.child("Splash");
  QString SplashSource = FCompiler.ProjectPicture(TCompilerXml::ReadText(Splash, "Image"));
  if (SplashSource.isEmpty())
    SplashSource = FallbackImage;
  QString DarkSplashSource = FCompiler.ProjectPicture(TCompilerXml::ReadText(Splash, "DarkImage"));
  if (DarkSplashSource.isEmpty())
    DarkSplashSource = SplashSource;

  // Debug builds too: config.xml names every splash screen and icon, and
  // Cordova refuses to add a platform while one of them is missing. Those
  // builds only complete what is missing (see PlanSplash).
  const TSplashPlan Light = PlanSplash(SplashSource, false);
  const TSplashPlan Dark = PlanSplash(DarkSplashSource, true);
  {
    // The slowest work of a first build: both sets are made ahead on all
    // cores, and reported set by set, picture by picture, as they are taken.
    std::vector<TPictureRecipe> Recipes = SplashRecipes(Light);
    for (TPictureRecipe& Recipe : SplashRecipes(Dark))
      Recipes.push_back(std::move(Recipe));
    const TPreparedScope Prepared(*FCompiler.FSplashResizer, std::move(Recipes), FCompiler.ThreadCount());
    if (!PrepareSplash(Light) || !PrepareSplash(Dark))
      return;
  }
  if (FCompiler.CheckCancelled())
    return;

  WriteConfigXml(App, FCordova);

  const QString ExtraXml = TCompilerXml::ReadCData(FCordova.child("Config"), "ExtraXML");
  if (!ExtraXml.isEmpty())
    FCompiler.ReplaceInOutputFile(OWN::CordovaDir + QStringLiteral("config.xml"), QStringLiteral("</widget>"),
                                  Format(QStringLiteral("%s\r</widget>"), {ExtraXml}));

  if (!PrepareIconSets())
    return;

  if (!FCompiler.CheckCancelled()) {
    PrepareCordovaBatchFiles(FCordova);
    PrepareCordovaShellFiles(FCordova);
  }
}

void TCordovaProjectWriter::LinkCordovaScript()
{
  const QString Index = CordovaPath(QStringLiteral("www/index.html"));
  QByteArray Html;
  if (FCompiler.FDoor->ReadFile(Index, Html) != 0)
    return;
  static const QByteArray Tag = QByteArrayLiteral("<script src=\"cordova.js\"></script>");
  if (Html.contains(Tag))
    return;
  qsizetype At = Html.indexOf("<script");
  if (At < 0)
    At = Html.indexOf("</head>");
  if (At < 0)
    return;
  const bool Crlf = Html.contains("\r\n");
  Html.insert(At, Tag + (Crlf ? QByteArrayLiteral("\r\n  ") : QByteArrayLiteral("\n  ")));
  FCompiler.FDoor->WriteFile(Index, Html);
}

bool TCordovaProjectWriter::MarkerIsCurrent(const QString& Source, const QString& Target) const
{
  // A missing source is never current, and its conversion reports it.
  return FCompiler.FileIsUnchanged(Source, Target);
}

TCordovaProjectWriter::TSplashPlan TCordovaProjectWriter::PlanSplash(const QString& Source, bool Dark)
{
  // A file where res/ must be is refused naming it (the run then stops).
  FCompiler.FDoor->MakeFolder(CordovaPath(QStringLiteral("res")));
  TSplashPlan Plan;
  Plan.Source = Source;
  Plan.Dark = Dark;
  const QString Marker = CordovaPath(Dark ? QStringLiteral("res/dark_splash.png") : QStringLiteral("res/splash.png"));
  const QString ScreensDir = CordovaPath(QStringLiteral("res/screens/"));
  if (MarkerIsCurrent(Source, Marker)) {
    // The source is the one last converted; only pictures removed since then
    // (a cleaned res/screens folder) are made again, or Cordova would stop at
    // the first splash screen config.xml names.
    Plan.MarkerCurrent = true;
  } else if (FCompiler.FInDebugMode && FCompiler.FDoor->IsFile(Marker)) {
    // A debug build leaves a changed source unconverted (the slow part of a
    // build) and only makes the missing pictures, from the new source. The
    // marker keeps showing the old source, so the next full build converts
    // the whole set.
  } else {
    // A missing marker means that nothing of the set is known to be current
    // (a first build, or a cancelled one): converted whole, in every mode.
    // A cancel later in the run deletes the marker again (CheckCancelled).
    Plan.OnlyMissing = false;
    FCompiler.CopyPictureOut(Source, Marker);
  }
  Plan.NothingToMake =
    Plan.OnlyMissing && FCompiler.FSplashResizer->MissingSplashes(ScreensDir, skPortrait, smCordovaIOS, Dark).isEmpty() &&
    FCompiler.FSplashResizer->MissingSplashes(ScreensDir, skLandscape, smCordovaIOS, Dark).isEmpty();
  return Plan;
}

std::vector<TPictureRecipe> TCordovaProjectWriter::SplashRecipes(const TSplashPlan& Plan) const
{
  std::vector<TPictureRecipe> Recipes;
  if (Plan.NothingToMake)
    return Recipes;
  const QString ScreensDir = CordovaPath(QStringLiteral("res/screens/"));
  for (const TSplashKind Kind : {skPortrait, skLandscape})
    for (TPictureRecipe& Recipe :
         FCompiler.FSplashResizer->Plan(Plan.Dark, Plan.Source, ScreensDir, Kind, smCordovaIOS, Plan.OnlyMissing))
      Recipes.push_back(std::move(Recipe));
  return Recipes;
}

bool TCordovaProjectWriter::PrepareSplash(const TSplashPlan& Plan)
{
  const bool Dark = Plan.Dark;
  const bool Debug = FCompiler.FInDebugMode;
  if (!Debug)
    FCompiler.DoStatus(Dark ? QStringLiteral("Preparing the app dark splash screens")
                            : QStringLiteral("Preparing the app splash screens"));
  const QString ScreensDir = CordovaPath(QStringLiteral("res/screens/"));
  TSplashResizerModule& Resizer = *FCompiler.FSplashResizer;
  const auto Convert = [&](TSplashKind Kind) {
    if (Dark)
      Resizer.ConvertDarkSplash(Plan.Source, ScreensDir, Kind, smCordovaIOS, Plan.OnlyMissing);
    else
      Resizer.ConvertSplash(Plan.Source, ScreensDir, Kind, smCordovaIOS, Plan.OnlyMissing);
  };
  const auto Cancelled = [&] {
    if (!FCompiler.CheckCancelled())
      return false;
    Resizer.SetCancelled(true);
    return true;
  };

  if (Plan.MarkerCurrent && !Debug)
    FCompiler.DoStatus(Dark ? QStringLiteral("Skipping unmodified app dark splash screens")
                            : QStringLiteral("Skipping unmodified app splash screens"));
  if (Plan.NothingToMake)
    return true;
  if (Cancelled())
    return false;
  Convert(skPortrait);
  if (Cancelled())
    return false;
  Convert(skLandscape);
  return !Cancelled();
}

bool TCordovaProjectWriter::PrepareIconSets()
{
  const bool Debug = FCompiler.FInDebugMode;
  if (!Debug)
    FCompiler.DoStatus(Translate(QStringLiteral("Preparing the app icon for different platforms.")));
  const QString Source = FCompiler.FOutputDirPath + OWN::WebAppIconRelPath;
  const QString IconsDir = CordovaPath(QStringLiteral("res/icons/"));
  bool OnlyMissing = false;
  // A debug build makes the sets of a changed icon as well: they are quick,
  // and the change is known in this run only (the master copies are current
  // from now on), so skipping them would leave the old icons to every later
  // build.
  if (!FCompiler.FAppIconHasChanged) {
    if (!Debug)
      FCompiler.DoStatus(Translate(QStringLiteral("Skipping unmodified app icon to be processed.")));
    // As with the splash screens: an unchanged icon still gets back the
    // sets that were removed from res/icons since the last conversion.
    if (FCompiler.FIconResizer->MissingIcons(IconsDir, imCordovaElectron | imCordovaAndroid | imCordovaIOS).isEmpty())
      return true;
    OnlyMissing = true;
  }
  TIconResizerModule& Resizer = *FCompiler.FIconResizer;
  // Made ahead on all cores, then reported set by set as they are taken.
  std::vector<TPictureRecipe> Recipes;
  for (const TIconMap Map : {imCordovaElectron, imCordovaAndroid, imCordovaIOS})
    for (TPictureRecipe& Recipe : Resizer.Plan(Source, IconsDir, Map, OnlyMissing))
      Recipes.push_back(std::move(Recipe));
  const TPreparedScope Prepared(Resizer, std::move(Recipes), FCompiler.ThreadCount());
  for (const TIconMap Map : {imCordovaElectron, imCordovaAndroid, imCordovaIOS}) {
    if (FCompiler.CheckCancelled()) {
      Resizer.SetCancelled(true);
      return false;
    }
    Resizer.ConvertIcon(Source, IconsDir, Map, OnlyMissing);
  }
  if (FCompiler.CheckCancelled()) {
    Resizer.SetCancelled(true);
    return false;
  }
  return true;
}

} // namespace Vantaro::Shared
