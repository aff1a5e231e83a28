#include "shared/compilermodule.h"
#include "shared/compilercache.h"
#include "shared/compilelock.h"

#include "shared/appiconstep.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/parallelwork.h"
#include "shared/publishedpictures.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>
#include <cerrno>
#include <functional>

namespace Vantaro::Shared {

namespace {

QString WithTrailingSlash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// The copies that the Cordova and Capacitor steps keep as markers of their
// last converted icon and splash sources. Each is copied before its
// conversion runs, so a cancel part-way must delete every one of them: the
// next run then finds them missing and converts again, instead of taking a
// half-made set for a finished one.
const char* const MarkerFiles[] = {TAppIconStep::CordovaIconRelPath,  "cordova/res/icon_bg.png",
                                   "cordova/res/icon_fg.png",         "cordova/res/splash.png",
                                   "cordova/res/dark_splash.png",     TAppIconStep::CapacitorIconRelPath};

// The output folders the compiler writes into, relative to the output
// folder; Whole: it fills every folder below too (the platform tools' own
// folders, such as node_modules or platforms, are not among them: the
// compiler never writes there, and they hold many thousands of files).
struct TWrittenFolder
{
  const char* Path;
  bool Whole;
};
const TWrittenFolder WrittenFolders[] = {
    {"", false},           {"cordova/", false},    {"capacitor/", false},     {"www/", true},
    {"cordova/www/", true}, {"cordova/res/", true}, {"capacitor/www/", true}, {"capacitor/assets/", true}};

} // namespace

TCompilerModule::TCompilerModule()
{
  // The icon and splash resizers live as long as the module; their events
  // become the module's own statuses and errors.
  TAppIconStep::CreateResizers(*this);
}

TCompilerModule::~TCompilerModule() = default;

// ---- The run ---------------------------------------------------------------

void TCompilerModule::CompileFromFile(const QString& AppFilePath, const QString& OutputDir)
{
  // Cancelled is deliberately left alone: a module serves one run, and a
  // cancelled one stops a second run at its first check.
  FSuccess = false;
  FFatalError = false;
  FFailed = false;
  const QFileInfo AppFile(AppFilePath);
  FAppFilePath = AppFile.absoluteFilePath();
  const QString AppDirPath = WithTrailingSlash(AppFile.absolutePath());

  // Held to the end of the run: two compiles of one project at once wrote
  // the same files (shared.css got the app style twice).
  std::shared_ptr<TCompileLock> Lock = FProjectLock;
  if (!Lock || !Lock->Covers(FAppFilePath))
    Lock = std::make_shared<TCompileLock>(FAppFilePath);
  if (const QString Refusal = Lock->Refusal(); !Refusal.isEmpty()) {
    DoError(Refusal);
    return;
  }

  FAppProjectDirPath = AppDirPath + QLatin1String("__project/");
  if (!QFileInfo(FAppProjectDirPath).isDir()) {
    DoError(QStringLiteral("Missing app project directory"));
    return;
  }

  FCacheDir = AppDirPath + QLatin1String("__cache/");
  FOutputDirPath = WithTrailingSlash(QFileInfo(OutputDir).absoluteFilePath());
  // Before anything is created, written or deleted: a zip or a checkout may
  // carry a link that would lead every one of them elsewhere (a link at
  // compiled/capacitor to the home folder deleted its www).
  const TSysUtils::TFolderSurvey Survey = SurveyWrittenFolders();
  if (const QString& Link = Survey.Link; !Link.isEmpty()) {
    DoError(Format(Translate(QStringLiteral("\"%s\" is a link to another place, and a compile writes only inside "
                                            "the project folder: replace the link by a real folder.")),
                   {Link}));
    return;
  }
  if (!QFileInfo(FCacheDir).isDir() && !QDir().mkpath(FCacheDir)) {
    DoError(QStringLiteral("Can't create the compiler cache directory"));
    return;
  }
  FCacheNameMax = TCompilerNames::FileNameMax(FCacheDir);

  // What the writes of a killed earlier run left; only a compile that holds
  // the lock knows that no other one is writing.
  if (Lock->Held())
    for (const QString& Path : Survey.TemporaryFiles)
      QFile::remove(Path);

  DoStatus(Format(Translate(QStringLiteral("Compiling \"%s\" app")), {AppFile.completeBaseName()}));

  TFileFailure Failure;
  if (!CopyTemplate(Failure)) {
    // The file and the system's reason: a full disk, a folder without
    // permission; the output folder itself is most often there already.
    DoError(Format(Translate(QStringLiteral("Error: can't copy the app template to \"%s\": %s")),
                   {Failure.Path, Failure.Reason}));
    return;
  }
  DoStatus(Translate(QStringLiteral("All required files has been copied")));
  CompileApp();
}

bool TCompilerModule::CopyTemplate(TFileFailure& Failure)
{
  const QString TemplateDir = TProgramPaths::GetAppTemplateDir();
  const QString AppTemplateDir = TProgramPaths::GetAppAppTemplateDir();
  const QString WwwDir = FOutputDirPath + QLatin1String("www/");
  const QString WwwAppDir = WwwDir + QLatin1String("app/");
  if (QFileInfo(WwwAppDir).isDir()) {
    // An earlier compile: refresh www/app and index.html from the template,
    // keeping everything else (platform folders, copied app files).
    QFile::remove(WwwAppDir + QLatin1String("scripts/app.js"));
    DoStatus(Translate(QStringLiteral("Start to copy app fresh files")));
    // The folder is copied into www/ under its own name, merging with www/app.
    if (!TSysUtils::CopyDirectory(AppTemplateDir, WwwDir, &Failure))
      return false;
    TSysUtils::CopyFile(TemplateDir + QLatin1String("www/index.html"), WwwDir + QLatin1String("index.html"));
    return true;
  }
  DoStatus(Translate(QStringLiteral("Start to copy Vantaro fresh files")));
  // A missing output folder is created holding the template's content.
  if (!QFileInfo::exists(FOutputDirPath))
    return TSysUtils::CopyDirectory(TemplateDir, FOutputDirPath, &Failure);
  // An existing output folder without www/app (a fresh folder the user
  // chose, or one an earlier run left incomplete) must receive the
  // template's content itself: copying the template folder there would
  // nest it one level down, where no step looks for it.
  if (!QFileInfo(TemplateDir).isDir()) {
    Failure = {TemplateDir, qt_error_string(ENOENT)};
    return false;
  }
  const QFileInfoList Entries =
      QDir(TemplateDir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  bool Copied = true;
  for (const QFileInfo& Entry : Entries) {
    const bool EntryCopied =
        Entry.isDir() ? TSysUtils::CopyDirectory(Entry.absoluteFilePath(), FOutputDirPath, &Failure)
                      : TSysUtils::CopyFile(Entry.absoluteFilePath(), FOutputDirPath + Entry.fileName(), &Failure);
    Copied = Copied && EntryCopied;
  }
  return Copied;
}

TSysUtils::TFolderSurvey TCompilerModule::SurveyWrittenFolders() const
{
  // Where the compiler writes: its cache, and the output it makes.
  TSysUtils::TFolderSurvey Survey;
  TSysUtils::SurveyFolder(FCacheDir, false, Survey);
  for (const TWrittenFolder& Dir : WrittenFolders)
    TSysUtils::SurveyFolder(FOutputDirPath + QLatin1String(Dir.Path), Dir.Whole, Survey);
  return Survey;
}

void TCompilerModule::CompileApp()
{
  if (CheckCancelled())
    return;

  DoStatus(QStringLiteral("Loading app project file"));
  QString LoadError;
  if (!TCompilerXml::LoadFile(FXMLDoc, FAppFilePath, LoadError)) {
    // A damaged project file must fail the run, not let the steps work on
    // whatever part of it the parser managed to read.
    DoFatalError(Format(Translate(QStringLiteral("Can't load the app project file: %s")), {LoadError}));
    return;
  }
  const pugi::xml_node App = TCompilerXml::SelectNode(FXMLDoc, "App");
  if (!App) {
    DoError(QStringLiteral("Missing \"App\" node in the app project file"));
    return;
  }

  FAppFixedStyle.clear();
  FAppScaledStyle.clear();
  FAppSharedStyle.clear();
  FUnitLists.reset();
  FViewFiles.clear();
  FPublishedImages.clear();
  FPictures.reset();
  FReportedOptions.clear();
  FScale = TCompilerXml::ReadBoolean(App, "Scale", true);
  FAppWidth = TCompilerXml::ReadInteger(App, "Width", 320);
  FAppHeight = TCompilerXml::ReadInteger(App, "Height", 480);
  FIncludedAppPlugins.clear();
  for (const QString& Line : TCompilerText::SplitLines(TCompilerXml::ReadCData(App, "Plugins"))) {
    const QString ID = TCompilerText::Trim(Line);
    if (!ID.isEmpty())
      FIncludedAppPlugins.append(ID);
  }

  // The before-build command is waited for and may still change the output's
  // app.js and applangs.js: the two templates are read only once it is done.
  RunBeforeBuildCommand(App);
  if (RunMustStop())
    return;
  ReadOutputFile(QStringLiteral("www/app/scripts/app.js"), FAppJavascript);
  ReadOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FAppLangsJavascript);
  if (FFatalError)
    return;

  // The rest of the pipeline. Each step decides by itself whether it runs in
  // this mode; after each the run stops at once when cancelled or a fatal
  // error was reported. Writing the assembled texts has no check of its own:
  // the one after the app icon covers it.
  const std::function<void()> Steps[] = {
      [&] { PrepareBuilderScript(); },
      [&] { PrepareThemeColor(App); },
      [&] { PrepareMetaTags(App); },
      [&] { PrepareAppStylesHeader(App); },
      [&] { PrepareThemes(App); },
      [&] { PrepareAppEvents(App); },
      [&] { PrepareAppData(App); },
      [&] { PrepareUserFunctions(); },
      [&] { PrepareResources(App); },
      [&] { PrepareLanguages(App); },
      [&] { PreparePluginsObjects(); },
      [&] { PreparePluginsControls(); },
      [&] { PrepareRoutes(); },
      [&] { PrepareFrames(); },
      [&] { PrepareViews(); },
      [&] { PrepareDialogs(); },
      [&] { PrepareAppStyle(App); },
      [&] { PrepareCordovaPluginsJavascript(App); },
      [&] { PrepareCapacitorPluginsJavascript(App); },
      [&] {
        WriteAppTexts();
        PrepareAppIcon(App, false, false);
      },
      [&] { PrepareAppFilesAndFolders(); },
      // The manifests and their icons finish www before the platform
      // projects take their copy of it: a first compile must give them the
      // same www a second one does.
      [&] { WriteWebAppManifest(App); },
      [&] { WriteProWebAppManifest(App); },
      [&] { PrepareCordovaProject(App); },
      [&] { PrepareCordovaPackageJson(App); },
      [&] { PrepareCapacitorProject(App); },
      [&] { PrepareCapacitorPackageJson(App); },
      [&] { WriteWebExtensionFiles(App); },
      [&] { RunAfterBuildCommand(App); },
  };
  for (const std::function<void()>& Step : Steps) {
    Step();
    if (RunMustStop())
      return;
  }

  // No flush to the disk: everything a run writes is derived from the
  // project and made again by the next run (a cache file that a crash left
  // empty counts as absent, TCompilerCache::CacheFileExists), while flushing
  // the file system waited on every other program's writes too.
  FSuccess = !FFailed;
  FAppFixedStyle.clear();
  FAppScaledStyle.clear();
  FAppSharedStyle.clear();
  FAppJavascript.clear();
  FPublishedImages.clear();
  FPictures.reset();
}

void TCompilerModule::WriteAppTexts()
{
  WriteOutputFile(QStringLiteral("www/app/scripts/app.js"), FAppJavascript);
  WriteOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FAppLangsJavascript);
  WriteOutputFile(QStringLiteral("www/app/styles/fixed.css"), FAppFixedStyle);
  WriteOutputFile(QStringLiteral("www/app/styles/scaled.css"), FAppScaledStyle);
  AppendOutputFile(QStringLiteral("www/app/styles/shared.css"), FAppSharedStyle);
}

bool TCompilerModule::RunMustStop()
{
  // CheckCancelled first: it must see every boundary to clean up on cancel.
  const bool Cancelled = CheckCancelled();
  return Cancelled || FFatalError;
}

// ---- Services --------------------------------------------------------------

thread_local TRecordedEvents* TCompilerModule::FRecording = nullptr;

TCompilerModule::TRecording::TRecording(TRecordedEvents& Events) : FPrevious(FRecording)
{
  FRecording = &Events;
}

TCompilerModule::TRecording::~TRecording()
{
  FRecording = FPrevious;
}

int TCompilerModule::ThreadCount() const
{
  int Count = FThreadCount;
  if (Count < 0) {
    bool Ok = false;
    Count = qEnvironmentVariableIntValue("VANTARO_COMPILER_THREADS", &Ok);
    if (!Ok || Count < 0)
      Count = 0;
  }
  return Count == 0 ? TParallelWork::CoreCount() : Count;
}

void TCompilerModule::DoStatus(const QString& Msg)
{
  if (FRecording)
    FRecording->push_back({TRecordedEvent::TKind::Status, Msg, {}});
  else if (OnCompilerStatus)
    OnCompilerStatus(this, Msg, FCancelled);
}

void TCompilerModule::DoStatusEx(const QString& Msg)
{
  if (FRecording)
    FRecording->push_back({TRecordedEvent::TKind::Detail, Msg, {}});
  else if (OnCompilerStatusEx)
    OnCompilerStatusEx(this, Msg, FCancelled);
}

void TCompilerModule::DoError(const QString& Msg)
{
  if (FRecording)
    FRecording->push_back({TRecordedEvent::TKind::Error, Msg, {}});
  else if (OnCompilerError)
    OnCompilerError(this, Msg);
}

void TCompilerModule::DoFatalError(const QString& Msg)
{
  if (FRecording) {
    FRecording->push_back({TRecordedEvent::TKind::FatalError, Msg, {}});
    return;
  }
  FFatalError = true;
  DoError(Msg);
}

void TCompilerModule::MarkFailed()
{
  if (FRecording)
    FRecording->push_back({TRecordedEvent::TKind::Failed, {}, {}});
  else
    FFailed = true;
}

void TCompilerModule::PublishPicture(const QString& Source, const QString& Name)
{
  if (FRecording) {
    FRecording->push_back({TRecordedEvent::TKind::Picture, Source, Name});
    return;
  }
  const QString ImagesDir = FOutputDirPath + QLatin1String("www/app/images/");
  const QString Target = ImagesDir + Name;
  // Many controls show the same picture: one published in this run needs no
  // second look.
  if (FPublishedImages.value(Target) == Source)
    return;
  // Copied when missing or changed, so the app never shows an older picture
  // than the project holds.
  bool Published = FileIsUnchanged(Source, Target);
  if (!Published) {
    DoStatus(Format(Translate(QStringLiteral("Copy \"%s\" file to \"%s\"")),
                    {Source, QString(QLatin1String("app/images/") + Name)}));
    QDir().mkpath(ImagesDir);
    Published = TSysUtils::CopyFile(Source, Target);
  }
  if (Published)
    FPublishedImages.insert(Target, Source);
  else
    FPublishedImages.remove(Target);
}

void TCompilerModule::Deliver(const TRecordedEvents& Events)
{
  using K = TRecordedEvent::TKind;
  for (const TRecordedEvent& Event : Events) {
    switch (Event.Kind) {
    case K::Status: DoStatus(Event.Text); break;
    case K::Detail: DoStatusEx(Event.Text); break;
    case K::Error: DoError(Event.Text); break;
    case K::FatalError: DoFatalError(Event.Text); break;
    case K::Failed: MarkFailed(); break;
    case K::Picture: PublishPicture(Event.Text, Event.Name); break;
    }
  }
}

bool TCompilerModule::CheckCancelled()
{
  if (FCancelled && !FOutputDirPath.isEmpty()) {
    for (const char* RelPath : MarkerFiles) {
      const QString Path = FOutputDirPath + QLatin1String(RelPath);
      if (QFileInfo::exists(Path))
        QFile::remove(Path);
    }
  }
  return FCancelled;
}

QString TCompilerModule::ReadTextFile(const QString& FilePath)
{
  QFile File(FilePath);
  if (!File.open(QIODevice::ReadOnly))
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"), {FilePath, File.errorString()}));
  return TCompilerText::DecodeFile(File.readAll());
}

void TCompilerModule::ReplaceInOutputFile(const QString& RelPath, const QString& Placeholder,
                                          const QString& Replacement)
{
  QString Text;
  if (!ReadOutputFile(RelPath, Text))
    return;
  if (!Placeholder.isEmpty())
    Text.replace(Placeholder, Replacement, Qt::CaseSensitive);
  WriteOutputFile(RelPath, Text);
}

void TCompilerModule::WriteOutputFile(const QString& RelPath, const QString& Text)
{
  const QString Path = FOutputDirPath + RelPath;
  // Written whole or not at all: a half-written index.html or app.js would be
  // served by the preview as if it were the app.
  TCompilerCache::ReplaceFile(Path, TCompilerText::EncodeFile(Text));
}

void TCompilerModule::WriteOutputJsonFile(const QString& RelPath, const QString& Text)
{
  TCompilerCache::ReplaceFile(FOutputDirPath + RelPath, TCompilerText::EncodeJsonFile(Text));
}

void TCompilerModule::AppendOutputFile(const QString& RelPath, const QString& Text)
{
  const QString Path = FOutputDirPath + RelPath;
  if (QFileInfo(Path).isFile())
    WriteOutputFile(RelPath, ReadTextFile(Path) + Text);
  else
    WriteOutputFile(RelPath, Text);
}

bool TCompilerModule::ReadOutputFile(const QString& RelPath, QString& Text)
{
  const QString Path = FOutputDirPath + RelPath;
  if (!QFileInfo(Path).isFile()) {
    DoFatalError(Format(Translate(QStringLiteral("Fatal error. Missing app file: %s")), {Path}));
    Text.clear();
    return false;
  }
  Text = ReadTextFile(Path);
  return true;
}

QString TCompilerModule::GetCacheFilePath(const QString& FileName)
{
  if (!CheckFileNamePart(FileName))
    return QString();
  // A valid name may still be too long for a file name: say so, as for
  // every name left out, rather than failing on the file.
  const qsizetype Excess = CacheFileNameExcess(FileName);
  if (Excess > 0) {
    const QString Name = FileName.left(FileName.lastIndexOf(QLatin1Char('_')));
    const qsizetype Bytes = Name.toUtf8().size();
    DoFatalError(Format(Translate(QStringLiteral("The name \"%s\" is too long for its cache file: at most %d bytes "
                                                 "in UTF-8, and it has %d.")),
                        {Name, Bytes - Excess, Bytes}));
    return QString();
  }
  return FCacheDir + FileName;
}

qsizetype TCompilerModule::CacheFileNameExcess(const QString& FileName) const
{
  return QFile::encodeName(FileName).size() - FCacheNameMax;
}

bool TCompilerModule::CheckFileNamePart(const QString& Name)
{
  if (TCompilerText::IsSafeFileNamePart(Name))
    return true;
  DoFatalError(Format(Translate(QStringLiteral("Invalid name \"%s\": names used in file names can't contain \"/\", "
                                               "\"\\\" or \"..\"")),
                      {Name}));
  return false;
}

} // namespace Vantaro::Shared
