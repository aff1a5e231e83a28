#include "shared/capacitorprojectwriter.h"

#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/iconresizermodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/splashresizermodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"


namespace Vantaro::Shared {

namespace {
namespace OWN {

const std::vector<TCapacitorProjectWriter::TPluginDef> Plugins = {
    {"DevicePlugin", "device", "@capacitor/device", "Device"},
    {"DialogsPlugin", "dialogs", "@capacitor/dialog", "Dialogs"},
    // Part of Capacitor's core: nothing to install.
    {"SystemBarsPlugin", "systembars", nullptr, "System Bars"},
    {"InAppBrowserPlugin", "inappbrowser", "@capacitor/inappbrowser", "InAppBrowser"},
    {"OrientationPlugin", "screenorientation", "@capacitor/screen-orientation", "Screen Orientation"},
};

const QLatin1String PluginsPlaceholder("//__CAPACITOR_PLUGINS_OBJECTS__");

QString InvalidConfigText() { return Translate(QStringLiteral("Invalid information for Capacitor config")); }

} // namespace OWN
} // namespace

TCapacitorProjectWriter::TCapacitorProjectWriter(TCompilerModule& Compiler) : FCompiler(Compiler) {}

const std::vector<TCapacitorProjectWriter::TPluginDef>& TCapacitorProjectWriter::StandardPlugins() { return OWN::Plugins; }

// ---- Plug-in objects ------------------------------------------------------

void TCapacitorProjectWriter::PrepareCapacitorPluginsJavascript(pugi::xml_node App)
{
  FCompiler.DoStatusEx(QStringLiteral("Preparing the Capacitor plugins Javascript"));
  // Without a Capacitor element every flag reads false.
  const pugi::xml_node PluginsNode = App.child("Capacitor").child("Plugins");
  QString Objects;
  for (const TPluginDef& Plugin : OWN::Plugins) {
    if (FCompiler.CheckCancelled())
      return;
    if (TCompilerXml::ReadBoolean(PluginsNode, Plugin.Element, false))
      Objects += TProgramPaths::GetCapacitorPluginObjectJavascript(QLatin1String(Plugin.ObjectFolder));
  }
  FCompiler.FAppJavascript.Fill(OWN::PluginsPlaceholder, Objects);
}

// ---- The project ----------------------------------------------------------

bool TCapacitorProjectWriter::RunsInThisMode() const
{
  return !FCompiler.FInDebugMode || FCompiler.FInCommandLineMode;
}

QString TCapacitorProjectWriter::CapacitorPath(const QString& Name) const
{
  return FCompiler.FOutputDirPath + QStringLiteral("capacitor/") + Name;
}

bool TCapacitorProjectWriter::CopyIsCurrent(const QString& Source, const QString& Target) const
{
  // A missing source is never current, so it is copied (which fails) and
  // the resizer reports it.
  return FCompiler.FileIsUnchanged(Source, Target);
}

void TCapacitorProjectWriter::PrepareCapacitorProject(pugi::xml_node App)
{
  if (!RunsInThisMode())
    return;
  // The web app's icon, which the HTML5 icon step placed there.
  const QString FallbackImage = FCompiler.FOutputDirPath + QStringLiteral("www/app/images/icon.png");

  const pugi::xml_node Capacitor = App.child("Capacitor");
  if (!Capacitor) {
    FCompiler.DoStatus(OWN::InvalidConfigText());
    return;
  }
  if (!TCompilerXml::ReadBoolean(Capacitor.child("General"), "CreateConfig", false))
    return;
  // Nothing of the project is written with a value Capacitor refuses.
  if (!FCompiler.OptionsPass(App, TCompilerModule::TOptionTarget::Capacitor))
    return;
  FCapacitor = Capacitor;

  // www is replaced whole: files removed from the app must not linger in the
  // native projects that the sync command fills from it.
  TOutputDoor& Door = *FCompiler.FDoor;
  if (Door.RemoveFolder(CapacitorPath(QStringLiteral("www"))) == TOutputDoor::Refused)
    return;
  // A file left out of the copy would be missing from the built app: the
  // compile fails naming it.
  TFileFailure Failure;
  if (!FCompiler.CopyTree(FCompiler.FOutputDirPath + QStringLiteral("www"), CapacitorPath(QStringLiteral("www")), {},
                          false, &Failure))
    FCompiler.ReportCopyFailure(FCompiler.FOutputDirPath + QStringLiteral("www"), Failure);
  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the Capacitor app")));

  const pugi::xml_node Splash = Capacitor.child("Splash");
  QString SplashSource = FCompiler.ProjectPicture(TCompilerXml::ReadText(Splash, "Image"));
  if (SplashSource.isEmpty())
    SplashSource = FallbackImage;
  QString DarkSplashSource = FCompiler.ProjectPicture(TCompilerXml::ReadText(Splash, "DarkImage"));
  if (DarkSplashSource.isEmpty())
    DarkSplashSource = SplashSource;

  if (!FCompiler.FInDebugMode) {
    if (!PrepareSplash(SplashSource, false) || !PrepareSplash(DarkSplashSource, true))
      return;
  }
  if (FCompiler.CheckCancelled())
    return;

  const bool IconCopied = FCompiler.PrepareAppIcon(App, false, true);
  PrepareAdaptiveIcons(Capacitor.child("Android"), FallbackImage);

  if (!PrepareIconSet(FallbackImage, IconCopied))
    return;
  if (FCompiler.CheckCancelled())
    return;

  WriteConfig(App, Capacitor);
  PrepareCapacitorBatchFiles(Capacitor);
  PrepareCapacitorShellFiles(Capacitor);
}

bool TCapacitorProjectWriter::PrepareSplash(const QString& Source, bool Dark)
{
  // A file where assets/ must be is refused naming it.
  if (FCompiler.FDoor->MakeFolder(CapacitorPath(QStringLiteral("assets"))) == TOutputDoor::Refused)
    return false;
  FCompiler.DoStatus(Dark ? QStringLiteral("Preparing the app dark splash screens")
                          : QStringLiteral("Preparing the app splash screens"));
  const QString Target = CapacitorPath(Dark ? QStringLiteral("assets/splash-dark.png")
                                            : QStringLiteral("assets/splash.png"));
  if (CopyIsCurrent(Source, Target)) {
    FCompiler.DoStatus(Dark ? QStringLiteral("Skipping unmodified app dark splash screens")
                            : QStringLiteral("Skipping unmodified app splash screens"));
    return true;
  }
  FCompiler.CopyPictureOut(Source, Target);
  TSplashResizerModule& Resizer = *FCompiler.FSplashResizer;
  if (FCompiler.CheckCancelled()) {
    Resizer.SetCancelled(true);
    return false;
  }
  // The Capacitor map makes no picture (the assets tool of the scripts makes
  // the platform splash screens from the copy); the call checks the folder
  // and reports a missing source through the compiler's error event.
  const QString AssetsDir = CapacitorPath(QStringLiteral("assets/"));
  if (Dark)
    Resizer.ConvertDarkSplash(Source, AssetsDir, skPortrait, smCapacitor);
  else
    Resizer.ConvertSplash(Source, AssetsDir, skPortrait, smCapacitor);
  if (FCompiler.CheckCancelled()) {
    Resizer.SetCancelled(true);
    return false;
  }
  return true;
}

void TCapacitorProjectWriter::PrepareAdaptiveIcons(pugi::xml_node Android, const QString& FallbackImage)
{
  const QString BackgroundSource = FCompiler.ProjectPicture(TCompilerXml::ReadText(Android, "BackgroundIcon"));
  const QString ForegroundSource = FCompiler.ProjectPicture(TCompilerXml::ReadText(Android, "ForegroundIcon"));
  const QString BackgroundTarget = CapacitorPath(QStringLiteral("assets/icon-background.png"));
  const QString ForegroundTarget = CapacitorPath(QStringLiteral("assets/icon-foreground.png"));

  if (!BackgroundSource.isEmpty() && !ForegroundSource.isEmpty()) {
    if (CopyIsCurrent(BackgroundSource, BackgroundTarget) && CopyIsCurrent(ForegroundSource, ForegroundTarget)) {
      FCompiler.DoStatus(QStringLiteral("Skipping unmodified adaptative icons app for Android."));
      return;
    }
    FCompiler.DoStatus(QStringLiteral("Preparing the adaptative icons app for Android."));
    FCompiler.CopyPictureOut(BackgroundSource, BackgroundTarget);
    FCompiler.CopyPictureOut(ForegroundSource, ForegroundTarget);
    return;
  }
  // Both layers must come from one picture set: half an adaptive icon is none.
  FCompiler.CopyPictureOut(FallbackImage, BackgroundTarget);
  FCompiler.CopyPictureOut(FallbackImage, ForegroundTarget);
}

bool TCapacitorProjectWriter::PrepareIconSet(const QString& FallbackImage, bool IconCopied)
{
  // icon-only.png follows the Capacitor copy of the app icon, not the
  // compiler's changed flag: it is remade when that copy was replaced in this
  // run or when it is missing, and never because another platform's copy
  // changed. A debug build makes it too (one picture), so the assets tool of
  // the scripts always finds it and a changed icon is never left behind.
  const QString IconOnly = CapacitorPath(QStringLiteral("assets/icon-only.png"));
  if (!FCompiler.FInDebugMode)
    FCompiler.DoStatus(Translate(QStringLiteral("Preparing the app icon for different platforms.")));
  // Kept only while it is the picture a compile made there (a link there is
  // none).
  if (!IconCopied && FCompiler.FDoor->IsOwned(IconOnly)) {
    if (!FCompiler.FInDebugMode)
      FCompiler.DoStatus(Translate(QStringLiteral("Skipping unmodified app icon to be processed.")));
    return true;
  }
  TIconResizerModule& Resizer = *FCompiler.FIconResizer;
  if (FCompiler.CheckCancelled()) {
    Resizer.SetCancelled(true);
    return false;
  }
  Resizer.ConvertIcon(FallbackImage, CapacitorPath(QStringLiteral("assets")), imCapacitor);
  if (FCompiler.CheckCancelled()) {
    Resizer.SetCancelled(true);
    return false;
  }
  return true;
}

QString TCapacitorProjectWriter::BuildConfigText(const QString& Template, const QString& AppID,
                                                 const QString& AppName, const QString& KeystorePath,
                                                 const QString& KeystorePass, const QString& KeyAlias,
                                                 const QString& KeyPass, int PackageType)
{
  QString SigningOptions;
  if (!KeystorePath.isEmpty()) {
    // Line feeds only, and a comma at the end: the template holds the
    // placeholder where a member followed by further members fits.
    SigningOptions = QStringLiteral("\"buildOptions\": {\n") +
                     Format(QStringLiteral("     \"keystorePath\": \"%s\",\n"), {TCompilerText::EscapeJsonString(KeystorePath)}) +
                     Format(QStringLiteral("     \"keystorePassword\": \"%s\",\n"), {TCompilerText::EscapeJsonString(KeystorePass)}) +
                     Format(QStringLiteral("     \"keystoreAlias\": \"%s\",\n"), {TCompilerText::EscapeJsonString(KeyAlias)}) +
                     Format(QStringLiteral("     \"keystoreAliasPassword\": \"%s\",\n"), {TCompilerText::EscapeJsonString(KeyPass)}) +
                     (PackageType == 0 ? QStringLiteral("     \"releaseType\": \"APK\",")
                                       : QStringLiteral("     \"releaseType\": \"AAB\",")) +
                     QStringLiteral("\n     \"signingType\": \"jarsigner\"\n   },");
  }
  // Filled in one pass: the ID, the name and the signing values are never
  // read again for placeholders.
  return TCompilerText::FillPlaceholders(Template,
                                         {{QStringLiteral("_APP_ID_"), TCompilerText::EscapeJsonString(AppID)},
                                          {QStringLiteral("_APP_NAME_"), TCompilerText::EscapeJsonString(AppName)},
                                          {QStringLiteral("_SIGNING_OPTIONS_"), SigningOptions}},
                                         Qt::CaseSensitive);
}

void TCapacitorProjectWriter::WriteConfig(pugi::xml_node App, pugi::xml_node Capacitor)
{
  // An empty CDATA section is the user's choice of an empty text; only a
  // missing element or section gives the program's template, which is read
  // only then (a missing template file raises).
  const pugi::xml_node JsonConfig = Capacitor.child("Config").child("JsonConfig");
  bool HasSection = false;
  for (pugi::xml_node Child = JsonConfig.first_child(); Child && !HasSection; Child = Child.next_sibling())
    HasSection = Child.type() == pugi::node_cdata;
  const QString Template = HasSection ? TCompilerXml::ReadCData(Capacitor.child("Config"), "JsonConfig")
                                      : TProgramPaths::GetCapacitorDefaultJSONConfigurationFileContents();

  const pugi::xml_node Android = Capacitor.child("Android");
  QString KeystorePath;
  if (Android) {
    const QString PathText = TCompilerXml::ReadText(Android, "ReleaseSignKeystorePath");
    const QString Resolved = FCompiler.ResolveProjectPath(PathText);
    if (!PathText.isEmpty() &&
        TInputDoor::Look(Resolved, {FCompiler.ProjectFolder()}) == TInputDoor::TKind::File)
      KeystorePath = Resolved;
  }
  const QString Text = BuildConfigText(
      Template, TCompilerXml::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro")),
      TCompilerXml::ReadText(App, "Name", QStringLiteral("New app")), KeystorePath,
      TCompilerXml::ReadText(Android, "ReleaseSignKeystorePass"),
      TCompilerXml::ReadText(Android, "ReleaseSignPrivateKeyAlias"),
      TCompilerXml::ReadText(Android, "ReleaseSignPrivateKeyPass"),
      TCompilerXml::ReadInteger(Android, "ReleaseSignPackageType", 0));
  FCompiler.WriteOutputJsonFile(QStringLiteral("capacitor/capacitor.config.json"), Text);
}

// ---- package.json ---------------------------------------------------------

void TCapacitorProjectWriter::PrepareCapacitorPackageJson(pugi::xml_node App)
{
  if (!RunsInThisMode())
    return;
  FCompiler.FDoor->RemoveFile(CapacitorPath(QStringLiteral("package.json")));

  const pugi::xml_node Capacitor = App.child("Capacitor");
  if (!Capacitor) {
    FCompiler.DoStatus(OWN::InvalidConfigText());
    return;
  }
  if (!TCompilerXml::ReadBoolean(Capacitor.child("General"), "CreateConfig", false))
    return;
  if (!FCompiler.OptionsPass(App, TCompilerModule::TOptionTarget::Capacitor))
    return;

  FCompiler.DoStatus(Translate(QStringLiteral("Preparing the Capacitor package.json")));
  // The package name is the app identifier: npm wants a name without blanks.
  const QStringList Lines = {
      QStringLiteral("{"),
      Format(QStringLiteral(" \"name\": \"%s\","),
             {TCompilerText::EscapeJsonString(TCompilerXml::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro")))}),
      Format(QStringLiteral(" \"displayName\": \"%s\","),
             {TCompilerText::EscapeJsonString(TCompilerXml::ReadText(App, "Name", QStringLiteral("New app")))}),
      Format(QStringLiteral(" \"version\": \"%s\","),
             {TCompilerText::EscapeJsonString(TCompilerXml::ReadText(App, "Version", QStringLiteral("1.0.0")))}),
      Format(QStringLiteral(" \"description\": \"%s\""),
             {TCompilerText::EscapeJsonString(TCompilerXml::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app")))}),
      QStringLiteral("}"),
  };
  FCompiler.WriteOutputJsonFile(QStringLiteral("capacitor/package.json"), TCompilerText::JoinLines(Lines));
}

} // namespace Vantaro::Shared
