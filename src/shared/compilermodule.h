#pragma once

#include "shared/compilerxml.h"
#include "shared/inputdoor.h"
#include "shared/sysutils.h"
#include "shared/templatefill.h"
#include "shared/valuenames.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Shared {

struct TScriptProblem;

class TCompilerModule;
// Owned resizers of the icon and splash generation (created by that work;
// null until then).
class TIconResizerModule;
class TSplashResizerModule;
class TAppPlugin;
class TCompileLock;
struct TUnitLists;
struct TViewFile;
struct TFileFailure;

class TPublishedPictures;
class TOutputDoor;

// A message or an action of a step that runs aside from the run's thread (a
// unit compiled on another core), kept for the run's thread to deliver in
// the order the step made it (TCompilerModule::Deliver).
struct TRecordedEvent
{
  enum class TKind { Status, Detail, Error, FatalError, Failed, Picture };
  TKind Kind;
  // The message; for Picture the path of the picture file.
  QString Text;
  // Picture: the name it is published under.
  QString Name;
};
using TRecordedEvents = std::vector<TRecordedEvent>;

using TOnCompilerError = std::function<void(TCompilerModule* Sender, const QString& ErrorMsg)>;
// Cancel refers to the module's own cancel flag: a handler that sets it
// cancels the run at the next check; one that leaves it alone changes nothing.
using TOnCompilerStatus = std::function<void(TCompilerModule* Sender, const QString& Msg, bool& Cancel)>;
// Cancel as for TOnCompilerStatus.
using TOnCompilerWait = std::function<void(TCompilerModule* Sender, bool& Cancel)>;
// Cancel as for TOnCompilerStatus.
using TOnCompilerOutput = std::function<void(TCompilerModule* Sender, const QStringList& Lines, bool& Cancel)>;

// The compiler: turns one saved app project (the project file and its
// __project/views/ files) into a runnable web app in an output folder, and
// from it the platform projects. One module serves one run: create it, set
// the flags and events, call CompileFromFile, read Success and Cancelled.
// It shows nothing itself; every message leaves through the events.
//
// The pipeline steps are private members spread over several source files,
// one per group of steps: compilermodule.cpp (the run and the text services),
// compilermodule_build.cpp (build commands), compilermodule_files.cpp (themes,
// app files and folders), compilerappsteps.cpp (app data, events, functions,
// page head and app style), and one file per later group: compilermodule_units.cpp
// (routes, frames, views, dialogs), compilermodule_languages.cpp,
// compilermodule_plugins.cpp, compilermodule_icons.cpp, compilermodule_cordova.cpp,
// compilermodule_capacitor.cpp and compilermodule_web.cpp (manifests, web extension).
class TCompilerModule
{
public:
  TCompilerModule();
  ~TCompilerModule();
  TCompilerModule(const TCompilerModule&) = delete;
  TCompilerModule& operator=(const TCompilerModule&) = delete;

  // Compiles the project file AppFilePath into OutputDir (created when
  // missing). No result: the outcome is Success and Cancelled afterwards.
  // A file that cannot be read or written below the module raises
  // EVantaroError (EFileError) out of the call with Success false.
  void CompileFromFile(const QString& AppFilePath, const QString& OutputDir);

  // True only when the last run went through every step without being stopped.
  bool Success() const { return FSuccess; }
  // A debug build for the environment's preview: debug builder script,
  // default error handler, no build commands and no platform projects
  // (unless InCommandLineMode).
  bool InDebugMode() const { return FInDebugMode; }
  void SetInDebugMode(bool Value) { FInDebugMode = Value; }
  // The cancel request; never cleared by the module, so a cancelled module
  // stops a second run at its first check.
  bool Cancelled() const { return FCancelled; }
  void SetCancelled(bool Value) { FCancelled = Value; }
  // The command-line program compiles: build commands and platform projects
  // run even in debug mode.
  bool InCommandLineMode() const { return FInCommandLineMode; }
  void SetInCommandLineMode(bool Value) { FInCommandLineMode = Value; }
  // The door the last run wrote through (null before a run made it): a
  // host that writes beside the output after the run (the environment's
  // command log) writes through it.
  std::shared_ptr<TOutputDoor> OutputDoor() const { return FDoor; }
  // The project file of the last run, absolute.
  QString AppFilePath() const { return FAppFilePath; }
  // The roots of a compile's output door: the project folder, and the
  // output folder when it lies outside it.
  static QStringList OutputRoots(const QString& AppFilePath, const QString& OutputDir);
  // The threads that compile the views, frames and dialogs, read the view
  // files and make the icon and splash sets: 0 (the default) for every core.
  // 1 is the sequential compile, everything on the caller's thread in
  // pipeline order, which a compile on more threads equals byte for byte,
  // events included. The environment variable VANTARO_COMPILER_THREADS
  // sets the default (a hook for tests and measurements).
  void SetThreadCount(int Value) { FThreadCount = Value; }
  // The number of threads the run uses (at least 1).
  int ThreadCount() const;
  // The project lock a host took for work of its own around the compile
  // (the command line's /fresh and minimizer). CompileFromFile takes the
  // lock itself when it has none for the project; a project another compile
  // holds ends the run with BusyMessage.
  void SetProjectLock(std::shared_ptr<TCompileLock> Lock) { FProjectLock = std::move(Lock); }

  // Error messages (a run goes on after most of them).
  TOnCompilerError OnCompilerError;
  // Progress messages: one per step or notable action.
  TOnCompilerStatus OnCompilerStatus;
  // Detail messages: one per item (a function, a resource, a theme file).
  TOnCompilerStatus OnCompilerStatusEx;
  // Called about every 50 ms while the compiler waits for a program it
  // started (a before- or after-build command), so that a host compiling on
  // its window thread lets its window messages through meanwhile. A Cancel
  // set here (or by a status of the program's output) ends the program.
  TOnCompilerWait OnCompilerWait;
  // The lines a build command printed since the last call, gathered while
  // the compiler waits for it (about every 50 ms), so that a host shows a
  // command that prints much at the speed it prints. Without a handler each
  // line is a status of its own. Cancel as for TOnCompilerStatus.
  TOnCompilerOutput OnCompilerOutput;

private:
  // ---- The run (compilermodule.cpp) ----
  // The ordered pipeline, after the output folder has been prepared.
  void CompileApp();
  // Step 5.21: writes the assembled app.js, applangs.js, fixed.css and
  // scaled.css, and appends the shared style text to shared.css.
  void WriteAppTexts();
  // True when the pipeline must stop: cancelled, or a fatal error reported.
  bool RunMustStop();

  // ---- Services every step uses (compilermodule.cpp) ----
  // While a step records (TRecording on its thread), the three events, the
  // fatal error, MarkFailed and PublishPicture are kept instead of done.
  void DoStatus(const QString& Msg);
  void DoStatusEx(const QString& Msg);
  void DoError(const QString& Msg);
  // Reports Msg through OnCompilerError and ends the run at the next step
  // boundary with Success false (a missing template file, a hostile name, a
  // damaged project file).
  void DoFatalError(const QString& Msg);
  // The run goes on and ends with Success false (FFailed).
  void MarkFailed();
  // Copies the picture file Source into www/app/images/ under Name, when
  // it is not there yet or changed, with the status that says so; once per
  // run and target.
  void PublishPicture(const QString& Source, const QString& Name);
  // Does what a recording kept, in its order, on the run's thread.
  void Deliver(const TRecordedEvents& Events);
  // For its lifetime, what this thread reports to the module is kept in
  // Events instead of done (see TRecordedEvent).
  class TRecording
  {
  public:
    explicit TRecording(TRecordedEvents& Events);
    ~TRecording();
    TRecording(const TRecording&) = delete;
    TRecording& operator=(const TRecording&) = delete;

  private:
    TRecordedEvents* FPrevious;
  };
  // Returns the cancel flag. When set, first deletes the four cordova/res
  // marker files so that the next run converts the icon and splash again.
  bool CheckCancelled();
  // The whole file as text (UTF-8, BOM skipped, lines rejoined with CR LF
  // after each), read through the input door (links may lead into the
  // project folder or Within; one that leads out is reported). Raises
  // EFileError when the file cannot be read.
  QString ReadTextFile(const QString& FilePath, const QStringList& Within = {});
  // In FOutputDirPath + RelPath (a '/'-separated path), replaces every
  // occurrence of Placeholder (case compared) and writes the file back. A
  // missing file: "Fatal error. Missing app file: %s" and nothing else. The
  // file's text as this run first read it is its template: the values of
  // the placeholders filled before are never searched for this one (see
  // FFilledOutputs).
  void ReplaceInOutputFile(const QString& RelPath, const QString& Placeholder, const QString& Replacement);
  // Writes Text as the whole file FOutputDirPath + RelPath (raises
  // EFileError when it cannot be written).
  void WriteOutputFile(const QString& RelPath, const QString& Text);
  // As WriteOutputFile, for a JSON file: without the byte-order mark.
  void WriteOutputJsonFile(const QString& RelPath, const QString& Text);
  // Bytes as the whole file at the full path Path, through the door (its
  // missing folders made); Executable adds the execute permissions. Raises
  // EFileError when it cannot be written.
  void WriteOutputBytes(const QString& Path, const QByteArray& Bytes, bool Executable = false);
  // EFileError for the error number of a write of the door at Path (a
  // refusal, -1, is the door's to report). A folder at Path is named for
  // what it is, an error that ends the run at the next step boundary.
  void RaiseOutputError(const QString& Path, int Error);
  // The file's text followed directly by Text; as WriteOutputFile when the
  // file does not exist.
  void AppendOutputFile(const QString& RelPath, const QString& Text);
  // The text of the output file FOutputDirPath + RelPath; a missing file
  // gives the fatal "Missing app file" error, the empty text and false.
  bool ReadOutputFile(const QString& RelPath, QString& Text);
  // FCacheDir + FileName. FileName is built from names found in the project
  // (function, language, unit, control names); when one of them would leave
  // the cache folder the fatal error names it and the result is empty: the
  // caller skips the item.
  QString GetCacheFilePath(const QString& FileName);
  // True when Name may be put into a cache or output file name; otherwise
  // reports the fatal error naming it and returns false.
  bool CheckFileNamePart(const QString& Name);
  // Path without its trailing separators ("/" stays "/"), and Path with one.
  static QString WithoutTrailingSlash(QString Path);
  static QString WithTrailingSlash(const QString& Path);
  // ---- The doors (compilermodule.cpp) ----
  // Every file the run creates, replaces, deletes or reads back of what it
  // made goes through FDoor (outputdoor.h); everything it copies of what it
  // did not make is read through TInputDoor (inputdoor.h).
  //
  // Makes the cache folder, and starts it afresh when it holds the
  // fragments of another project file than this one (or of one it cannot
  // tell): stamped with its project file's name, it never gives one
  // project another's fragments. Starting afresh removes the files a
  // compile wrote there (TCompilerCache::IsCacheFileHead) and nothing
  // else. False when the run cannot go on.
  bool PrepareCache();
  // Gives the door the records of the pictures and copies earlier runs
  // made (TOutputDoor::IsOwned, IsCopyOf), and keeps the door's records
  // after a run that changed them, in the cache beside the fragments.
  void LoadOwnedFiles();
  void KeepOwnedFiles();
  // CopyOut, for the master copies of the app icon and of the splash and
  // adaptive icon sources, which the pictures of the platforms are made
  // from. A source that cannot be read gives false; a target that cannot be
  // written is an error of the run too (RaiseOutputError: a folder there
  // is named).
  bool CopyPictureOut(const QString& Source, const QString& Target);
  // Reports what the door refused since the last call: each an error that
  // ends the run at the next step boundary. True when it reported any.
  bool ReportRefusals();
  // The path to read an app's own file or folder Path from (a file the
  // project names), or "" when there is none or a link leads out of the
  // project folder; the link is reported as left out, and the run fails.
  QString AdmitProjectFile(const QString& Path);
  // The file a project element names by Text (a splash, an icon), read
  // through AdmitProjectFile; "" when Text is empty or names no file.
  QString ProjectPicture(const QString& Text);
  // Each an error naming a link left out of a read; the run fails.
  void ReportLeftOutLink(const TInputDoor::TLink& Link);
  // What a read of Path would find (TInputDoor::Look): a link that leads
  // out of its folder is reported (ReportLeftOutLink) and found Missing,
  // never left out without a word: the plug-ins, themes and template of the
  // user folder are looked at so as the project's files are.
  TInputDoor::TKind LookAtSource(const QString& Path, const QStringList& Within);
  void ReportLeftOutLinks(const std::vector<TInputDoor::TLink>& Links);
  // Opens the file Path for a copy or a read through the input door (links
  // may lead into the project folder or Within), reporting a link left out.
  // 0 or what TInputDoor::Open returns.
  int OpenSource(const QString& Path, TInputDoor::TSource& Source, const QStringList& Within = {});
  // Whether Target holds a current copy of a source of the identity Source
  // (as its handle showed it when opened): the copy a compile made there of
  // a source of that identity (TOutputDoor::IsCopyOf). Every copy the
  // compile skips is judged here.
  bool IsCurrentCopy(const TFileIdentity& Source, const QString& Target);
  // Copies the open Source to Target through the door; false with Failure
  // naming the target when it could not be written.
  bool CopySource(const TInputDoor::TSource& Source, const QString& Target, TFileFailure* Failure = nullptr);
  // Copies the folder Source into the folder Target (made when missing and
  // merged with what it holds), every file and folder of it decided before
  // the first is written (TInputDoor::PlanTree, links may lead into
  // Within); a file whose copy there is current is not copied again.
  // TakeOver: files where the copy needs folders are the run's own earlier
  // output, replaced. False, with Failure the first thing that failed, when
  // not all was copied; links left out are reported.
  bool CopyTree(const QString& Source, const QString& Target, const QStringList& Within, bool TakeOver,
                TFileFailure* Failure = nullptr);
  // The copy of a planned folder into the folder Target, as CopyTree: the
  // files of Plan without a current copy there (StaleFiles; Stale when the
  // caller has them already).
  bool CopyPlanned(const TInputDoor::TPlan& Plan, const QString& Target, bool TakeOver, TFileFailure* Failure,
                   const std::vector<const TInputDoor::TPlan::TFile*>* Stale = nullptr);
  // The files of Plan whose copy below Target is not current
  // (IsCurrentCopy), each looked at once.
  std::vector<const TInputDoor::TPlan::TFile*> StaleFiles(const TInputDoor::TPlan& Plan, const QString& Target);
  // Copies the file Source to Target through the door, Source opened
  // through the input door (OpenSource) and copied from that handle; false
  // with Failure set when it could not, naming the source when it could not
  // be read.
  bool CopyOut(const QString& Source, const QString& Target, TFileFailure* Failure = nullptr,
               const QStringList& Within = {});
  // The project folder, without a trailing '/'.
  QString ProjectFolder() const;
  // Where a link on the way to the project's own sources (the project file,
  // its views, frames and dialogs) may lead: the project folder.
  QStringList SourceFolders() const;
  // Copies the template into a new output folder, or refreshes www/app and
  // index.html of an earlier one; false with Failure set when it could not.
  bool CopyTemplate(TFileFailure& Failure);
  // The view file of the unit UnitName as the run found it: looked at (its
  // existence and last change) at its first use in the run, parsed only
  // when a step needs its content (compilermodule_units.cpp). The language
  // steps and the unit steps share it: each file is looked at once and
  // parsed at most once per compile.
  std::shared_ptr<TViewFile> ViewFileEntry(const QString& UnitName);
  // ViewFileEntry, parsed.
  const TViewFile& ViewFile(const QString& UnitName);
  // Parses File unless it is parsed already, read through the input door
  // (links may lead into Within: SourceFolders); never raises.
  static void ParseViewFile(TViewFile& File, const QStringList& Within);
  // ViewFile of each of UnitNames, parsed on the run's threads.
  void ParseViewFiles(const QStringList& UnitNames);

  // ---- Pipeline steps, in pipeline order ----
  // 5.1 before-build command (compilermodule_build.cpp)
  void RunBeforeBuildCommand(pugi::xml_node App);
  // 5.2 - 5.5 page head and style sheet heads (compilerappsteps.cpp)
  void PrepareBuilderScript();
  void PrepareThemeColor(pugi::xml_node App);
  void PrepareMetaTags(pugi::xml_node App);
  void PrepareAppStylesHeader(pugi::xml_node App);
  // 5.6 themes (compilermodule_files.cpp)
  void PrepareThemes(pugi::xml_node App);
  // 5.7 - 5.9 app events, app data, user functions (compilerappsteps.cpp)
  void PrepareAppEvents(pugi::xml_node App);
  void PrepareAppData(pugi::xml_node App);
  // The app's own scripts that are no cached fragment (its events, its
  // sidebar items) are judged at every compile as TScriptCheck judges them;
  // one that parsed at the last compile, exactly as it stands now (its
  // parameters and the compiler's lines before it included), is not parsed
  // again. The pieces that parsed are kept in the cache (ParsedScriptsName).
  TScriptProblem CheckAppFunctionBody(const QStringList& Params, const QString& Prelude, const QString& Body);
  TScriptProblem CheckAppMemberValue(const QString& Value);
  // The names a value of the language table may read when the app loads
  // (TValueNames), the app's part read from the project at its first need
  // in the run.
  const TValueNames& ValueNames();
  // Keeps the pieces that parsed in this run for the next one, when they
  // are not what the cache holds already.
  void KeepParsedAppScripts();
  void PrepareUserFunctions();
  // 5.10 - 5.11 resources and languages (compilermodule_later.cpp)
  void PrepareResources(pugi::xml_node App);
  void PrepareLanguages(pugi::xml_node App);
  // 5.12 - 5.13 plug-in objects and controls (compilermodule_later.cpp)
  void PreparePluginsObjects();
  void PreparePluginsControls();
  // 5.14 - 5.17 routes, frames, views, dialogs (compilermodule_later.cpp)
  void PrepareRoutes();
  void PrepareFrames();
  void PrepareViews();
  void PrepareDialogs();
  // 5.18 app style (compilerappsteps.cpp)
  void PrepareAppStyle(pugi::xml_node App);
  // 5.19 - 5.20 Cordova and Capacitor plug-in objects (compilermodule_later.cpp)
  void PrepareCordovaPluginsJavascript(pugi::xml_node App);
  void PrepareCapacitorPluginsJavascript(pugi::xml_node App);
  // 5.21 WriteAppTexts (above)
  // 5.22 app icon: the web app's icon, and the Cordova and Capacitor ones
  // when their steps ask (compilermodule_icons.cpp); true when it copied
  bool PrepareAppIcon(pugi::xml_node App, bool ForCordova, bool ForCapacitor);
  // 5.23 app files and folders (compilermodule_files.cpp)
  void PrepareAppFilesAndFolders();
  // 5.24 - 5.30 platform projects and manifests (compilermodule_later.cpp)
  void PrepareCordovaProject(pugi::xml_node App);
  void PrepareCordovaPackageJson(pugi::xml_node App);
  void PrepareCapacitorProject(pugi::xml_node App);
  void PrepareCapacitorPackageJson(pugi::xml_node App);
  void WriteWebAppManifest(pugi::xml_node App);
  void WriteProWebAppManifest(pugi::xml_node App);
  void WriteWebExtensionFiles(pugi::xml_node App);
  // 5.31 after-build command (compilermodule_build.cpp)
  void RunAfterBuildCommand(pugi::xml_node App);

  // ---- Option values (compilermodule_build.cpp) ----
  // The platform files about to be written for Target.
  enum class TOptionTarget { Cordova, Capacitor, Extension, ProWebApp };
  // True when every option value those files carry passes its platform's
  // rule (TOptionRules); otherwise each broken rule is reported (once per
  // run, though two targets share a value) and the run fails: no platform
  // file is written with a value its tool refuses. Judged once a run per
  // target: each writer of a platform asks, and the rules read pictures.
  bool OptionsPass(pugi::xml_node App, TOptionTarget Target);
  // Msg as an error of the run, once per run, and the run failed.
  void ReportOptionProblem(const QString& Msg);

  // ---- Build commands (compilermodule_build.cpp) ----
  // True when both build commands of App may run (TBuildCommand::Problem),
  // or none runs in this mode; otherwise each refused command is a fatal
  // error naming why, before anything of the build starts.
  bool BuildCommandsPass(pugi::xml_node App);
  // Runs one build command, its line split into a program and arguments
  // without a command interpreter (TBuildCommand::Words) and the markers
  // replaced within each word, so a path is one argument whatever it holds;
  // the paths also reach it as the environment variables APP_PATH and
  // OUTPUT_DIR. Waits for it, reporting each line it prints as a status as
  // it comes; a cancel ends it. Only after BuildCommandsPass.
  void RunBuildCommand(pugi::xml_node App, const char* ElementName, const QString& StatusText);

  // ---- Themes, app files and folders (compilermodule_files.cpp) ----
  void PrepareFolders();
  void PrepareStyleFiles();
  void PrepareScriptFiles();
  void PrepareImageFiles();
  void PrepareOtherFiles();
  // The style or script files of the project and of the included plug-ins,
  // copied when changed and linked from index.html.
  void PrepareLinkedFiles(bool Scripts);
  // The image or other files of the project and of the included plug-ins.
  void PrepareCopiedFiles(bool Images);
  // The app's own files of one list of the project file that a compile
  // copies into one output folder, planned before any is copied: per target
  // name the later file wins; a folder, a file whose target the compiler
  // itself writes there, a file of an app folder's name and a link out of
  // the project folder are refused.
  struct TAppFileCopy
  {
    pugi::xml_node Node;
    QString Source;
    QString Name;
    // Another file of the list has the same name: copied whatever the
    // unchanged test says, as the target may hold the other one.
    bool Shared = false;
  };
  std::vector<TAppFileCopy> PlanAppFiles(const char* ListPath, const QString& OutputFolder);
  // The app's theme and the themes it may switch to, as the project names
  // them.
  QStringList AppThemes() const;
  // The catalogue's plug-ins (in catalogue order) that the project includes.
  std::vector<TAppPlugin*> GetIncludedPlugins() const;
  // www/app/plugins/<Vendor>/<Name>/ + SubDir in the output, created.
  QString GetPluginOutputDir(const TAppPlugin& Plugin, const QString& SubDir);
  // Whether the name Name in www/app/images/ belongs to another file than
  // the control picture Source: an app image of another file, or what the
  // compiler writes there (names compared without case). The folder and the
  // app images are looked at once, when the test is made.
  std::function<bool(const QString& Name, const QString& Source)> ImageNameTaken() const;
  // The unchanged test of a copy made by path (CopyOut): the source opened
  // through the input door, and IsCurrentCopy of it. A source that cannot
  // be read is never unchanged. The master copies of the app icon and of
  // the splash and adaptive icon sources, which the pictures of the
  // platforms are made from, are judged so.
  bool FileIsUnchanged(const QString& SourcePath, const QString& TargetPath);
  // Copies one theme's style sheet (and then its right-to-left variant) when
  // changed. Detail makes the copying statuses detail statuses.
  void CopyTheme(const QString& Theme, bool Detail);
  // A project file path resolved against the project file's folder.
  QString ResolveProjectPath(const QString& Path) const;
  // The resolved Path of an entry of the app's folders, without a trailing
  // '/'; "" for an empty Path.
  QString AppFolderSource(const pugi::xml_node& Node) const;
  // One app or plug-in folder copied by its plan, or skipped when its copy
  // at Target is current, with the statuses that say which. A copy that
  // fails is reported, naming Plugin when it is one of its folders.
  void CopyPlannedFolder(const TInputDoor::TPlan& Plan, const QString& Target, const QString& Name,
                         const TAppPlugin* Plugin);
  // Copies one of the app's own files, open as Opened from Source, to
  // Target; false, with an error naming it and a failed run, when it was
  // not copied.
  bool CopyAppFile(const TInputDoor::TSource& Opened, const QString& Source, const QString& Target);
  // Copies one of Plugin's own files to Target; false, with an error naming
  // it and the plug-in and a failed run, when it was not copied.
  bool CopyPluginFile(const TAppPlugin& Plugin, const TInputDoor::TSource& Opened, const QString& Source,
                      const QString& Target);
  // Opens one of the app's (or Plugin's) own files Source for its copy: 0,
  // or the error after it is reported (a link left out, a file that cannot
  // be read, named). A missing file is not reported: ENOENT.
  int OpenAppFile(const QString& Source, TInputDoor::TSource& Opened, const TAppPlugin* Plugin = nullptr);
  // Reports an app file or folder (Plugin: one of that plug-in's) that
  // could not be copied; the run fails.
  void ReportCopyFailure(const QString& Source, const TFileFailure& Failure, const TAppPlugin* Plugin = nullptr);
  // A file or folder of the app's own lists that does not exist: the error
  // Text (translated, %s the resolved path) and a failed run.
  void ReportMissingAppFile(const QString& Text, const QString& Source);

  // Step units of their own (one class per platform writer or generator
  // family) reach the run's fields and text services through these.
  friend class TIconResizerModule;
  friend class TSplashResizerModule;
  friend class TAppIconStep;
  friend class TCordovaProjectWriter;
  friend class TCapacitorProjectWriter;
  friend class TWebManifestsWriter;
  friend class TWebExtensionWriter;
  friend class TUnitsCompiler;
  friend class TControlsCompiler;
  friend class TLanguagesCompiler;
  friend class TPluginsCompiler;
  friend class TPublishedPictures;

  // ---- Fields ----
  // (The interface translator is the program-wide one: Translate().)
  bool FScale = true;
  bool FSuccess = false;
  QString FCacheDir;
  int FAppWidth = 0;
  int FAppHeight = 0;
  QString FAppFilePath;
  QString FAppProjectDirPath;
  bool FInDebugMode = false;
  pugi::xml_document FXMLDoc;
  // app.js: the template as read at the start of the run, and the values the
  // steps give its placeholders; made into its text when it is written.
  TTemplateFill FAppJavascript;
  QString FAppLangsJavascript;
  QString FAppFixedStyle;
  QString FAppScaledStyle;
  QString FAppSharedStyle;
  // Always ends with '/'.
  QString FOutputDirPath;
  QStringList FIncludedAppPlugins;
  bool FInCommandLineMode = false;
  bool FAppIconHasChanged = false;
  bool FCancelled = false;
  // The longest file name, in bytes, the cache folder takes: the names of
  // functions, languages, units and controls stand in cache file names as
  // they are, and find their limit here. Set per run.
  qsizetype FCacheNameMax = 255;
  std::shared_ptr<TIconResizerModule> FIconResizer;
  std::shared_ptr<TSplashResizerModule> FSplashResizer;
  // The app's scripts that parsed at the last compile (read at the first
  // check of a run) and in this run (CheckAppFunctionBody).
  std::optional<QSet<QString>> FParsedBefore;
  QSet<QString> FParsedNow;
  std::optional<TValueNames> FValueNames;
  // The option problems reported in this run (ReportOptionProblem).
  QSet<QString> FReportedOptions;
  // OptionsPass's answer per target in this run (index: the target).
  std::array<std::optional<bool>, 4> FOptionsPassed;
  // The output files ReplaceInOutputFile filled in this run, by relative
  // path: the file as first read (the template) with the values given so
  // far, and the text the last fill wrote, as it reads back. A file found
  // otherwise than that fill left it (written anew by a step) is a template
  // of its own again.
  struct TFilledOutput
  {
    TTemplateFill Fill;
    QString Written;
  };
  QHash<QString, TFilledOutput> FFilledOutputs;
  // Set by DoFatalError; the pipeline ends at its next check.
  bool FFatalError = false;
  // Set by a step that left part of the app out (a view file missing, a name
  // that cannot stand in the script): the run goes on, so the app that is
  // written still loads, and ends with Success false.
  bool FFailed = false;
  // The views, frames and dialogs of this run with their loaded view files:
  // collected by the first unit step, read by the others, released after
  // the dialogs (unitscompiler.h).
  std::shared_ptr<TUnitLists> FUnitLists;
  // Unit name -> its view file (ViewFile); released with FUnitLists.
  QHash<QString, std::shared_ptr<TViewFile>> FViewFiles;
  // The pictures published into www/app/images/ in this run: target path ->
  // the source last copied (or found unchanged) there.
  QHash<QString, QString> FPublishedImages;
  // The names of this run's control pictures, assigned by the first unit
  // step (publishedpictures.h).
  std::shared_ptr<TPublishedPictures> FPictures;
  // See SetThreadCount; -1 until set (the default then applies).
  int FThreadCount = -1;
  // See SetProjectLock.
  std::shared_ptr<TCompileLock> FProjectLock;
  // The door of this run's writes (see PrepareCache); made by
  // CompileFromFile.
  std::shared_ptr<TOutputDoor> FDoor;
  // The identity of the project file as this run read it
  // (TFileIdentity::Key; empty when it changed while it was read): the
  // source key of the cached fragments of the functions, the resources and
  // the languages, which are taken only while it is the one they were made
  // with.
  QByteArray FProjectFileKey;
  // The recording of this thread, if any (TRecording).
  static thread_local TRecordedEvents* FRecording;
};

} // namespace Vantaro::Shared
