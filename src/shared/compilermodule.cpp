#include "shared/compilermodule.h"
#include "shared/compilercache.h"
#include "shared/compilelock.h"

#include "shared/appiconstep.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/fileidentity.h"
#include "shared/i18nmodule.h"
#include "shared/iconresizermodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/parallelwork.h"
#include "shared/publishedpictures.h"
#include "shared/scriptcheck.h"
#include "shared/programpaths.h"
#include "shared/splashresizermodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <functional>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The copies that the Cordova and Capacitor steps keep as markers of their
// last converted icon and splash sources. Each is copied before its
// conversion runs, so a cancel part-way must delete every one of them: the
// next run then finds them missing and converts again, instead of taking a
// half-made set for a finished one.
const char* const MarkerFiles[] = {TAppIconStep::CordovaIconRelPath,  "cordova/res/icon_bg.png",
                                   "cordova/res/icon_fg.png",         "cordova/res/splash.png",
                                   "cordova/res/dark_splash.png",     TAppIconStep::CapacitorIconRelPath};

// The mark of the project file a cache folder belongs to: a name that no
// unit's cache files can have (theirs begin with the unit's name, an
// identifier).
const QString CacheStampName = QStringLiteral("@project.txt");
// The pictures the compiles made and the files they copied, each with the
// identity of the file as written, and of a copy's source as it was read
// (TOutputDoor::IsOwned, IsCopyOf).
const QString OwnedPicturesName = QStringLiteral("@made.txt");

} // namespace OWN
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
  // Looked at as the view files below it are read: a link that leads out
  // of the project folder is named for what it is.
  TInputDoor::TLink ProjectLink;
  if (TInputDoor::Look(FAppProjectDirPath, SourceFolders(), &ProjectLink) != TInputDoor::TKind::Folder) {
    DoError(ProjectLink.IsEmpty() ? QStringLiteral("Missing app project directory")
                                  : TInputDoor::LeftOutText(ProjectLink, ProjectFolder()));
    return;
  }

  FCacheDir = AppDirPath + QLatin1String("__cache/");
  FOutputDirPath = WithTrailingSlash(QFileInfo(OutputDir).absoluteFilePath());
  // Every write of the run goes through one door that acts only inside the
  // project folder's own tree (and an output folder the caller chose
  // elsewhere), never through a link: a zip or a checkout may carry a link
  // that would lead a write elsewhere (a link at compiled/capacitor to the
  // home folder deleted its www). What the writes of a killed earlier run
  // left is swept by the compile that takes its lock over: then no other
  // one is writing, and after a run that ended there is nothing to sweep.
  FDoor = std::make_shared<TOutputDoor>(OutputRoots(FAppFilePath, FOutputDirPath),
                                        Lock->Held() && Lock->TakenOverFromAnUnfinishedRun());
  FIconResizer->SetDoor(FDoor);
  FSplashResizer->SetDoor(FDoor);
  if (!PrepareCache()) {
    ReportRefusals();
    return;
  }
  FCacheNameMax = TCompilerNames::FileNameMax(FCacheDir);
  LoadOwnedFiles();

  DoStatus(Format(Translate(QStringLiteral("Compiling \"%s\" app")), {AppFile.completeBaseName()}));

  TFileFailure Failure;
  const bool Copied = CopyTemplate(Failure);
  if (ReportRefusals())
    return;
  if (!Copied) {
    // The file and the system's reason: a full disk, a folder without
    // permission; the output folder itself is most often there already.
    DoError(Format(Translate(QStringLiteral("Error: can't copy the app template to \"%s\": %s")),
                   {Failure.Path, Failure.Reason}));
    return;
  }
  DoStatus(Translate(QStringLiteral("All required files has been copied")));
  // The parse checks' engines hold memory the rest of a program's life
  // (an environment that compiles once an hour) would not get back.
  struct TEnginesBack
  {
    ~TEnginesBack() { TScriptCheck::ReleaseEngines(); }
  } EnginesBack;
  CompileApp();
  KeepOwnedFiles();
}

QStringList TCompilerModule::OutputRoots(const QString& AppFilePath, const QString& OutputDir)
{
  const QString AppDirPath = WithTrailingSlash(QFileInfo(AppFilePath).absolutePath());
  const QString OutputDirPath = WithTrailingSlash(QFileInfo(OutputDir).absoluteFilePath());
  QStringList Roots{WithoutTrailingSlash(AppDirPath)};
  if (!OutputDirPath.startsWith(AppDirPath))
    Roots.append(WithoutTrailingSlash(OutputDirPath));
  return Roots;
}

bool TCompilerModule::CopyTemplate(TFileFailure& Failure)
{
  const QString TemplateDir = TProgramPaths::GetAppTemplateDir();
  const QString AppTemplateDir = TProgramPaths::GetAppAppTemplateDir();
  const QString WwwDir = FOutputDirPath + QLatin1String("www/");
  const QString WwwAppDir = WwwDir + QLatin1String("app/");
  if (FDoor->Look(WwwAppDir).Kind == TOutputDoor::TKind::Folder) {
    // An earlier compile: refresh www/app and index.html from the template,
    // keeping everything else (platform folders, copied app files).
    FDoor->RemoveFile(WwwAppDir + QLatin1String("scripts/app.js"));
    DoStatus(Translate(QStringLiteral("Start to copy app fresh files")));
    // Merged with www/app: the template's files replace theirs, others stay.
    if (!CopyTree(AppTemplateDir, WwwAppDir, {}, false, &Failure))
      return false;
    CopyOut(TemplateDir + QLatin1String("www/index.html"), WwwDir + QLatin1String("index.html"));
    return true;
  }
  DoStatus(Translate(QStringLiteral("Start to copy Vantaro fresh files")));
  // A missing output folder is created holding the template's content; an
  // existing one without www/app (a fresh folder the user chose, or one an
  // earlier run left incomplete) receives the template's content itself,
  // where the steps look for it.
  return CopyTree(TemplateDir, FOutputDirPath, {}, false, &Failure);
}

void TCompilerModule::CompileApp()
{
  if (CheckCancelled())
    return;

  DoStatus(QStringLiteral("Loading app project file"));
  QString LoadError;
  // Read once, with its identity as it was read: the key of every fragment
  // made of it.
  TFileIdentity ProjectFile;
  const bool Loaded = TCompilerXml::LoadFile(FXMLDoc, FAppFilePath, SourceFolders(), LoadError, &ProjectFile);
  FProjectFileKey = ProjectFile.Key();
  if (!Loaded) {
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
  FOptionsPassed = {};
  FParsedBefore.reset();
  FParsedNow.clear();
  FValueNames.reset();
  FFilledOutputs.clear();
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
  if (!BuildCommandsPass(App))
    return;
  RunBeforeBuildCommand(App);
  if (RunMustStop())
    return;
  QString AppScript;
  ReadOutputFile(QStringLiteral("www/app/scripts/app.js"), AppScript);
  FAppJavascript = TTemplateFill(std::move(AppScript), Qt::CaseInsensitive);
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
      [&] { KeepParsedAppScripts(); },
      [&] { PrepareUserFunctions(); },
      [&] { PrepareResources(App); },
      [&] { PrepareLanguages(App); },
      [&] { PreparePluginsObjects(); },
      [&] { PreparePluginsControls(); },
      [&] { PrepareRoutes(); },
      [&] { PrepareFrames(); },
      [&] { PrepareViews(); },
      [&] {
        PrepareDialogs();
        // The last step that parses a script: the engines' memory is given
        // back before the pictures of the platforms take theirs.
        TScriptCheck::ReleaseEngines();
      },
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
  // empty counts as absent, TCompilerCache::ReadFragment), while flushing
  // the file system waited on every other program's writes too.
  FSuccess = !FFailed;
  FAppFixedStyle.clear();
  FAppScaledStyle.clear();
  FAppSharedStyle.clear();
  FAppJavascript = TTemplateFill();
  FFilledOutputs.clear();
  FPublishedImages.clear();
  FPictures.reset();
}

void TCompilerModule::WriteAppTexts()
{
  WriteOutputFile(QStringLiteral("www/app/scripts/app.js"), FAppJavascript.Text());
  WriteOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FAppLangsJavascript);
  WriteOutputFile(QStringLiteral("www/app/styles/fixed.css"), FAppFixedStyle);
  WriteOutputFile(QStringLiteral("www/app/styles/scaled.css"), FAppScaledStyle);
  AppendOutputFile(QStringLiteral("www/app/styles/shared.css"), FAppSharedStyle);
}

bool TCompilerModule::RunMustStop()
{
  // CheckCancelled first: it must see every boundary to clean up on cancel.
  const bool Cancelled = CheckCancelled();
  ReportRefusals();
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
  // Many controls show the same picture: one published in this run, or
  // whose copy failed and was said, needs no second look.
  if (FPublishedImages.value(Target) == Source)
    return;
  // Copied when missing or changed, so the app never shows an older picture
  // than the project holds; compared and copied on one handle.
  TInputDoor::TSource Picture;
  bool Decided = OpenSource(Source, Picture) == 0 && IsCurrentCopy(Picture.Identity(), Target);
  if (!Decided && Picture.IsOpen()) {
    DoStatus(Format(Translate(QStringLiteral("Copy \"%s\" file to \"%s\"")),
                    {Source, QString(QLatin1String("app/images/") + Name)}));
    // A picture the page shows and the app lacks is no success.
    RaiseOutputError(Target, FDoor->CopyFrom(Picture.Handle(), Target));
    Decided = true;
  }
  if (Decided)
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
  if (FCancelled && FDoor) {
    for (const char* RelPath : OWN::MarkerFiles)
      FDoor->RemoveFile(FOutputDirPath + QLatin1String(RelPath));
  }
  return FCancelled;
}

QString TCompilerModule::ReadTextFile(const QString& FilePath, const QStringList& Within)
{
  QByteArray Bytes;
  TInputDoor::TLink Link;
  const int Error = TInputDoor::ReadFile(FilePath, QStringList{ProjectFolder()} + Within, Bytes, Link);
  if (!Link.IsEmpty())
    ReportLeftOutLink(Link);
  if (Error != 0)
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"),
                            {FilePath, Error == TInputDoor::Refused ? TInputDoor::LeftOutText(Link, ProjectFolder())
                                                                    : TOutputDoor::ErrorText(Error)}));
  return TCompilerText::DecodeFile(Bytes);
}

void TCompilerModule::ReplaceInOutputFile(const QString& RelPath, const QString& Placeholder,
                                          const QString& Replacement)
{
  QString Text;
  if (!ReadOutputFile(RelPath, Text))
    return;
  // The file as the last fill left it goes on from its template with one
  // value more: a value an earlier step put in (the user's head lines, a
  // description) is never searched for this placeholder. A file no fill has
  // written yet, or one written anew since, is a template of its own.
  TFilledOutput& Filled = FFilledOutputs[RelPath];
  if (Filled.Written.isNull() || Text != Filled.Written)
    Filled = {TTemplateFill(Text, Qt::CaseSensitive), QString()};
  Filled.Fill.Fill(Placeholder, Replacement);
  const QString Result = Filled.Fill.Text();
  WriteOutputFile(RelPath, Result);
  Filled.Written = TCompilerText::DecodeFile(TCompilerText::EncodeFile(Result));
}

void TCompilerModule::WriteOutputFile(const QString& RelPath, const QString& Text)
{
  // Written whole or not at all: a half-written index.html or app.js would be
  // served by the preview as if it were the app. Encoded as it is written,
  // without a copy of megabytes between.
  const QString Path = FOutputDirPath + RelPath;
  const int Error = FDoor->ReplaceFile(Path, [&Text](int Handle) {
    return TCompilerText::EncodeInPieces(Text, true, [Handle](const char* Piece, qsizetype Size) {
      return TSysUtils::WriteAll(Handle, Piece, Size);
    });
  });
  RaiseOutputError(Path, Error);
}

void TCompilerModule::WriteOutputJsonFile(const QString& RelPath, const QString& Text)
{
  WriteOutputBytes(FOutputDirPath + RelPath, TCompilerText::EncodeJsonFile(Text));
}

void TCompilerModule::WriteOutputBytes(const QString& Path, const QByteArray& Bytes, bool Executable)
{
  // Derived, regenerable data: no flush to the disk and no other work per
  // file. A refusal is the door's to report.
  RaiseOutputError(Path, FDoor->WriteFile(Path, Bytes, Executable));
}

void TCompilerModule::RaiseOutputError(const QString& Path, int Error)
{
  // A folder is never replaced by a file: what stands there is said, not
  // only the system's "Is a directory".
  if (Error == EISDIR && FDoor->Look(Path).Kind == TOutputDoor::TKind::Folder) {
    DoFatalError(TOutputDoor::FolderInTheWay(Path));
    return;
  }
  if (Error > 0)
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, TOutputDoor::ErrorText(Error)}));
}

void TCompilerModule::AppendOutputFile(const QString& RelPath, const QString& Text)
{
  QByteArray Bytes;
  if (FDoor->ReadFile(FOutputDirPath + RelPath, Bytes) == 0)
    WriteOutputFile(RelPath, TCompilerText::DecodeFile(Bytes) + Text);
  else
    WriteOutputFile(RelPath, Text);
}

bool TCompilerModule::ReadOutputFile(const QString& RelPath, QString& Text)
{
  const QString Path = FOutputDirPath + RelPath;
  Text.clear();
  QByteArray Bytes;
  const int Error = FDoor->ReadFile(Path, Bytes);
  if (Error == TOutputDoor::Refused)
    return false;
  if (Error == ENOENT || Error == EINVAL || Error == EISDIR) {
    DoFatalError(Format(Translate(QStringLiteral("Fatal error. Missing app file: %s")), {Path}));
    return false;
  }
  if (Error != 0)
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"), {Path, TOutputDoor::ErrorText(Error)}));
  Text = TCompilerText::DecodeFile(Bytes);
  return true;
}

// ---- The doors -------------------------------------------------------------

QString TCompilerModule::ProjectFolder() const
{
  return QFileInfo(FAppFilePath).absolutePath();
}

QStringList TCompilerModule::SourceFolders() const
{
  return {ProjectFolder()};
}

bool TCompilerModule::PrepareCache()
{
  if (FDoor->MakeFolder(FCacheDir) != 0) {
    // What stands in the way, named (a link, a file), then the run's end.
    ReportRefusals();
    DoError(QStringLiteral("Can't create the compiler cache directory"));
    return false;
  }
  const QString Own = QFileInfo(FAppFilePath).fileName();
  // Read as every file of the cache is: anything but a regular file of its
  // own in its place (a link, a folder) names no owner, and the cache is
  // started afresh.
  const QString StampPath = FCacheDir + OWN::CacheStampName;
  QString Owner;
  if (TCompilerCache::ReadCacheFile(*FDoor, StampPath, Owner))
    Owner = Owner.trimmed();
  if (Owner == Own)
    return true;
  // A fragment of another project file of the folder would be taken for
  // this one's (its views' styles, made with that one's app size). Only
  // what a compile wrote goes: a folder that lost its stamp (a compile
  // killed before writing it) may hold anything the user put there.
  int Removed = 0;
  const int Error = TCompilerCache::RemoveWrittenFiles(*FDoor, FCacheDir, false, &Removed);
  if (Error > 0) {
    DoError(Format(Translate(QStringLiteral("The compiler cache could not be removed: \"%s\": %s")),
                   {WithoutTrailingSlash(FCacheDir), TOutputDoor::ErrorText(Error)}));
    return false;
  }
  if (Removed > 0)
    DoStatus(Owner.isEmpty()
               ? Format(Translate(QStringLiteral("The compiler cache belongs to no known project file: it is started "
                                                 "afresh for \"%s\".")),
                        {Own})
               : Format(Translate(QStringLiteral("The compiler cache holds the fragments of \"%s\": it is started "
                                                 "afresh for \"%s\".")),
                        {Owner, Own}));
  TCompilerCache::WriteCacheFile(*FDoor, StampPath, Own);
  return true;
}

void TCompilerModule::LoadOwnedFiles()
{
  QString Records;
  if (TCompilerCache::ReadCacheFile(*FDoor, FCacheDir + OWN::OwnedPicturesName, Records))
    FDoor->TakeOwned(Records.toUtf8());
}

void TCompilerModule::KeepOwnedFiles()
{
  if (FDoor && FDoor->OwnedChanged())
    TCompilerCache::WriteCacheFile(*FDoor, FCacheDir + OWN::OwnedPicturesName, QString::fromUtf8(FDoor->OwnedRecords()));
}

bool TCompilerModule::ReportRefusals()
{
  if (!FDoor)
    return false;
  const QStringList Refusals = FDoor->TakeRefusals();
  for (const QString& Msg : Refusals)
    DoFatalError(Msg);
  return !Refusals.isEmpty();
}

QString TCompilerModule::AdmitProjectFile(const QString& Path)
{
  TInputDoor::TLink Link;
  const QString Admitted = TInputDoor::Admit(Path, {ProjectFolder()}, Link);
  if (!Link.IsEmpty())
    ReportLeftOutLink(Link);
  return Admitted;
}

QString TCompilerModule::ProjectPicture(const QString& Text)
{
  // An empty text resolves to the project folder itself: only a file counts.
  if (Text.isEmpty())
    return QString();
  const QString Path = ResolveProjectPath(Text);
  TInputDoor::TLink Link;
  if (TInputDoor::Look(Path, {ProjectFolder()}, &Link) != TInputDoor::TKind::File) {
    if (!Link.IsEmpty())
      ReportLeftOutLink(Link);
    return QString();
  }
  return AdmitProjectFile(Path);
}

void TCompilerModule::ReportLeftOutLink(const TInputDoor::TLink& Link)
{
  MarkFailed();
  DoError(TInputDoor::LeftOutText(Link, ProjectFolder()));
}

TInputDoor::TKind TCompilerModule::LookAtSource(const QString& Path, const QStringList& Within)
{
  TInputDoor::TLink Link;
  const TInputDoor::TKind Kind = TInputDoor::Look(Path, Within, &Link);
  if (!Link.IsEmpty())
    ReportLeftOutLink(Link);
  return Kind;
}

void TCompilerModule::ReportLeftOutLinks(const std::vector<TInputDoor::TLink>& Links)
{
  for (const TInputDoor::TLink& Link : Links)
    ReportLeftOutLink(Link);
}

bool TCompilerModule::CopyTree(const QString& Source, const QString& Target, const QStringList& Within,
                               bool TakeOver, TFileFailure* Failure)
{
  QStringList Folders{ProjectFolder()};
  Folders += Within;
  const TInputDoor::TPlan Plan = TInputDoor::PlanTree(Source, Folders);
  ReportLeftOutLinks(Plan.LeftOut);
  if (Plan.Root.isEmpty()) {
    if (Failure && Failure->Path.isEmpty())
      *Failure = {Source, TOutputDoor::ErrorText(ENOENT)};
    return false;
  }
  return CopyPlanned(Plan, Target, TakeOver, Failure);
}

std::vector<const TInputDoor::TPlan::TFile*> TCompilerModule::StaleFiles(const TInputDoor::TPlan& Plan,
                                                                        const QString& Target)
{
  const QString Folder = WithoutTrailingSlash(Target);
  std::vector<const TInputDoor::TPlan::TFile*> Stale;
  for (const TInputDoor::TPlan::TFile& File : Plan.Files)
    if (!IsCurrentCopy(File.Identity, Folder + QLatin1Char('/') + File.Target))
      Stale.push_back(&File);
  return Stale;
}

bool TCompilerModule::CopyPlanned(const TInputDoor::TPlan& Plan, const QString& Target, bool TakeOver,
                                  TFileFailure* Failure, const std::vector<const TInputDoor::TPlan::TFile*>* Stale)
{
  const auto Fail = [Failure](const QString& Path, const QString& Reason) {
    if (Failure && Failure->Path.isEmpty())
      *Failure = {Path, Reason};
    return false;
  };
  const QString Folder = WithoutTrailingSlash(Target);
  if (const int Error = FDoor->MakeFolder(Folder, TakeOver))
    return Fail(Target, TOutputDoor::ErrorText(Error));
  // A folder that could not be read would be copied empty: the copy is not
  // whole, and the source is named.
  bool Copied = true;
  for (const TFileFailure& Unreadable : Plan.Unreadable)
    Copied = Fail(Unreadable.Path, Unreadable.Reason);
  for (const QString& Below : Plan.Folders)
    if (const int Error = FDoor->MakeFolder(Folder + QLatin1Char('/') + Below, TakeOver))
      Copied = Fail(Folder + QLatin1Char('/') + Below, TOutputDoor::ErrorText(Error));
  // Unless the caller looked already, looked at once the folders are made.
  const std::vector<const TInputDoor::TPlan::TFile*> Looked = Stale ? *Stale : StaleFiles(Plan, Folder);
  TInputDoor::TTreeReader Reader(Plan);
  for (const TInputDoor::TPlan::TFile* File : Looked) {
    // Copied from the handle it is judged on: a file swapped for a link
    // since the plan is left out, naming it.
    TInputDoor::TSource Source;
    TInputDoor::TLink Link;
    if (const int Error = Reader.Open(*File, Source, Link)) {
      if (Error == TInputDoor::Refused)
        ReportLeftOutLink(Link);
      Copied = Fail(Plan.PathOf(*File),
                    Error == TInputDoor::Refused ? TInputDoor::LeftOutText(Link, ProjectFolder())
                                                 : TOutputDoor::ErrorText(Error));
      continue;
    }
    const QString To = Folder + QLatin1Char('/') + File->Target;
    if (const int Error = FDoor->CopyFrom(Source.Handle(), To))
      Copied = Fail(To, TOutputDoor::ErrorText(Error));
  }
  return Copied;
}

bool TCompilerModule::CopyPictureOut(const QString& Source, const QString& Target)
{
  // Read through the input door and copied from the handle it opened, as
  // CopyOut copies. A source that cannot be read is its resizer's to report
  // (it makes nothing of it); a copy that cannot be written fails the run:
  // the pictures made from it would be missing.
  TInputDoor::TSource Opened;
  if (OpenSource(Source, Opened) != 0)
    return false;
  const int Error = FDoor->CopyFrom(Opened.Handle(), Target);
  RaiseOutputError(Target, Error);
  return Error == 0;
}

int TCompilerModule::OpenSource(const QString& Path, TInputDoor::TSource& Source, const QStringList& Within)
{
  TInputDoor::TLink Link;
  const int Error = TInputDoor::Open(Path, QStringList{ProjectFolder()} + Within, Source, Link);
  if (Error == TInputDoor::Refused)
    ReportLeftOutLink(Link);
  return Error;
}

bool TCompilerModule::IsCurrentCopy(const TFileIdentity& Source, const QString& Target)
{
  // The target is looked at itself: a link there is no copy, nor a file
  // another program put there, whatever its size and times.
  return FDoor->IsCopyOf(Target, Source);
}

bool TCompilerModule::CopySource(const TInputDoor::TSource& Source, const QString& Target, TFileFailure* Failure)
{
  const int Error = FDoor->CopyFrom(Source.Handle(), Target);
  if (Error != 0 && Failure && Failure->Path.isEmpty())
    *Failure = {Target, TOutputDoor::ErrorText(Error)};
  return Error == 0;
}

bool TCompilerModule::CopyOut(const QString& Source, const QString& Target, TFileFailure* Failure,
                              const QStringList& Within)
{
  // What a copy reads passes the one input door as well, and is copied from
  // the handle it opened: a source behind a link out of its folder (or the
  // project folder) is left out, naming the link.
  TInputDoor::TSource Opened;
  const int Error = OpenSource(Source, Opened, Within);
  if (Error != 0) {
    // A source that cannot be read is named, not the copy's target.
    if (Failure && Failure->Path.isEmpty())
      *Failure = {Source, TOutputDoor::ErrorText(Error)};
    return false;
  }
  return CopySource(Opened, Target, Failure);
}

QString TCompilerModule::GetCacheFilePath(const QString& FileName)
{
  // Its length was refused before by the name's own rule
  // (TCompilerNames::NameLengthMessage), which every caller asks first.
  if (!CheckFileNamePart(FileName))
    return QString();
  return FCacheDir + FileName;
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
