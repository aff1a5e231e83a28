#pragma once

#include "designtime/controls/controlinterfaces.h"
#include "designtime/controls/controlstyle.h"
#include "designtime/controls/propertyinfo.h"
#include "shared/appmaker.h"
#include "designtime/controls/stringsproperty.h"
#include "designtime/project/appfunctiondefinition.h"
#include "designtime/project/appresourcedefinition.h"
#include "designtime/project/appsidebarlanguages.h"
#include "designtime/project/apptranslations.h"
#include "designtime/project/capacitoroptions.h"
#include "designtime/project/cordovaoptions.h"
#include "designtime/project/filestamps.h"
#include "designtime/project/objectlist.h"
#include "designtime/project/projectfolder.h"
#include "designtime/project/unitreferences.h"
#include "designtime/project/viewdocument.h"
#include "designtime/project/webappoptions.h"
#include "designtime/project/xmlcomments.h"
#include "shared/appplugins.h"
#include "shared/compilernames.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class IAppPrompts;
class IAppSaveDialog;
class IEditorMetadataTarget;
class ILoadProgress;
class TControlBase;
class TDesignObject;
class TSavePlan;

namespace AppMaker = Shared::AppMaker;

// The in-memory document of one open app project: every app-level value of
// the project file, the option groups, functions, resources and
// translations, the view documents (views, frames and dialogs), the project
// folder, saving and loading, and the deletion of stale compile-cache files.
//
// The document owns no window. What the environment shows of it (the dock
// panels, the list panels, the designers) follows its notices (the On...
// members, and a signal where more than one party listens); what it asks of
// the user goes through IAppPrompts.
//
// Published (by name, for the inspectors, the editors and search), in this
// order: Language, LanguageName, AppName, Version, LargeName, ShortName,
// Description, TextDirection, Width, Height, MaxWidth, MaxHeight, ID, Scale,
// Theme, ThemeColor, BuildNumber, AutoincrementBuild, Style, Metatags,
// AuthorUrl, AuthorName, AuthorEmail, SidebarHeader, SidebarDirection,
// SidebarImageUrl, SidebarItems, SidebarHeaderKind, SidebarHeaderAlign and
// the 34 events.
class TAppModule : public QObject, public TPublishedObject, public IInspectControl
{
  Q_OBJECT

public:
  // The creation values of every member (DataModuleCreate). Reads the
  // program's Capacitor configuration template and the user themes folder;
  // a missing template throws Shared::EFileError.
  TAppModule();
  ~TAppModule() override;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // IInspectControl: the categories "General" and "Sidebar"; the three
  // style states with "Color", "Interface", "Font", "Background", "Border".
  void FillPropsInspectors(IPropsInspector& Inspector) override;
  void FillStyleInspectors(IStyleInspectors& Inspectors) override;

  // ---- Identity --------------------------------------------------------------
  QString ID = QStringLiteral("com.quorvel.vantaro");
  const QString& AppName() const { return FAppName; }
  // Stores a different name and announces the new captions (OnCaptionsChange).
  void SetAppName(const QString& Value);
  QString ShortName = QStringLiteral("NewApp");
  QString LargeName = QStringLiteral("My very new app"); // not stored in the project file
  QString Version = QStringLiteral("1.0.0");
  QString Description = QStringLiteral("Another Quorvel Vantaro app");
  QString AuthorName = QStringLiteral("Quorvel Vantaro");
  QString AuthorUrl = QLatin1String(AppMaker::WebAddress);
  QString AuthorEmail = QLatin1String(AppMaker::Email);
  QString Icon; // image path
  qint32 BuildNumber = 0;
  bool AutoincrementBuild = false;
  QDateTime CreatedDate;
  // Run-time key of the open document ("{8-4-4-4-12}", upper case); not stored.
  const QString& GUID() const { return FGUID; }

  // ---- Language --------------------------------------------------------------
  QString Language = QStringLiteral("en");
  QString LanguageName = QStringLiteral("English");
  TTextDirectionProperty TextDirection;
  TAppTranslations Translations;

  // ---- Sidebar ---------------------------------------------------------------
  QString SidebarHeader;
  QString SidebarImageUrl;
  QString SidebarItems; // JSON array text
  TSidebarDirectionProperty SidebarDirection;
  TBootstrapKindProperty SidebarHeaderKind; // "none" after creation
  THeaderAlignProperty SidebarHeaderAlign;
  TAppSidebarLanguages SidebarLanguages;

  // ---- Look ------------------------------------------------------------------
  qint32 Width() const { return FWidth; }
  qint32 Height() const { return FHeight; }
  // A different value also becomes the stored size of every view and dialog
  // (frames keep their own size).
  void SetWidth(qint32 Value);
  void SetHeight(qint32 Value);
  qint32 MaxWidth = -1;
  qint32 MaxHeight = -1;
  bool Scale = true;
  QString Themes;
  TThemeProperty Theme;
  TThemeColorProperty ThemeColor;
  QString Style;    // CSS
  QString Metatags; // HTML
  bool IncludeAppInfoMetaTags = true;
  TControlStyle NormalStyle;
  TControlStyle HoverStyle;
  TControlStyle FocusStyle;

  // ---- App events (JavaScript code) -------------------------------------------
  QString EventOnMounted, EventOnDomReady, EventOnDeviceReady, EventOnCreated, EventOnInstanced,
    EventOnColorSchemeChange, EventOnSidebarItemClick, EventOnSidebarHeaderClick, EventOnJavascriptError,
    EventOnRenderError, EventOnPause, EventOnResume, EventOnResize, EventOnMessage, EventOnOnline, EventOnOffline,
    EventOnViewChange, EventOnOrientationChange, EventOnBackButton, EventOnBatteryStatus, EventOnBatteryLow,
    EventOnBatteryCritical, EventOnVolumeUpButton, EventOnVolumeDownButton, EventOnClick, EventOnDblClick,
    EventOnSwipeRight, EventOnSwipeLeft, EventOnMouseUp, EventOnMouseDown, EventOnMouseMove, EventOnKeyUp,
    EventOnKeyDown, EventOnContextMenu;
  struct TEventInfo
  {
    const char* Name;     // "Mounted": the element is Name + "Event"
    const char* Property; // "EventOnMounted"
    QString TAppModule::*Member;
  };
  // The 34 app events in the order they are published.
  static const QList<TEventInfo>& AppEvents();

  // Command lines run before and after a build.
  QString BeforeBuildExec;
  QString AfterBuildExec;

  // ---- Option groups ---------------------------------------------------------
  TWebappOptions WebappOptions;
  TProWebAppOptions ProWebAppOptions;
  TWebExtOptions WebExtOptions;
  TCordovaOptions CordovaOptions;
  TCapacitorOptions CapacitorOptions;

  // ---- Lists -----------------------------------------------------------------
  QList<Shared::TAppStylesheetDefinition> StyleFiles;
  QList<Shared::TAppJavaScriptDefinition> ScriptFiles;
  QStringList ImagesFiles;
  QStringList OthersFiles;
  QStringList FoldersPaths;
  QStringList IncludedAppPlugins; // plug-in IDs
  TAppFunctions AppFunctions;
  TAppResources AppResources;
  // The view documents in creation and load order.
  const TObjectList<TViewDocument>& ViewsList() const { return FViewsList; }
  // Null until the first view document exists.
  TViewDocument* CurrentView() const { return FCurrentView; }

  // ---- State -----------------------------------------------------------------
  bool IsModified() const { return FIsModified; }
  // Stores Value; whenever the app is modified afterwards, the current view's
  // compile cache is dropped (also when it already was modified).
  void SetIsModified(bool Value);
  bool InDesignView = true;
  bool InTextSearch = false;

  // ---- Project folder --------------------------------------------------------
  // The project file; empty while the app was never saved.
  const QString& FilePath() const { return FFolder.FilePath(); }
  void SetFilePath(const QString& Value) { FFolder.SetFilePath(Value); }
  const QString& RootDirPath() const { return FFolder.RootDirPath(); }
  const QString& CacheDirPath() const { return FFolder.CacheDirPath(); }
  const QString& ProjectDirPath() const { return FFolder.ProjectDirPath(); }
  const QString& ProjectViewsDirPath() const { return FFolder.ProjectViewsDirPath(); }
  // The paths of an app being opened from FileName (its folder must exist);
  // creates missing __cache/, __project/ and __project/views/. False after
  // showing the error.
  bool ResolveAppLocation(const QString& FileName);
  // The folder set-up of a new location whose root is RootDirPath; FilePath
  // becomes root + the file name of FileName. False after showing the error;
  // the previous paths then stay.
  bool SetupAppLocation(const QString& RootDirPath, const QString& FileName);
  // RootDirPath + "compiled" ("compiled" while never saved).
  QString GetOutputDir() const { return FFolder.OutputDir(); }
  QString GetCacheDir() const { return CacheDirPath(); }

  // ---- Project file ----------------------------------------------------------
  // Writes the project file to FilePath (not stored) together with the view
  // file of every modified view document and of every document whose file
  // is gone, all or none (each written to a temporary file first, then
  // renamed over the old one). Then clears the modified state of the app and
  // of every view. When anything fails, the old files stay, the flags stay
  // set and Shared::EFileError is thrown. A document that has views but no
  // views folder (never saved: Save and SaveAs prepare one) is refused
  // before anything is written, as is a view whose name cannot name a file
  // or a path that holds no regular file.
  // The save decides first and writes after (TSavePlan): a file whose
  // version this document did not read or write itself (another program
  // changed it, or put it there) is not replaced without asking
  // (Prompts().Confirm, once per file, the project file first). Yes: the
  // project as it is on disk is first copied below __history/ ("<stamp>,
  // changed outside"), so the other version is kept. No to the project
  // file: nothing is written, since the project file decides which view
  // files belong to the app. No to a view file: that file stays as it is
  // and its view stays modified; the rest is written. A file found changed
  // after its answer (while a question was on screen, or just before it is
  // replaced) is asked about again. True when every file was written (the
  // app is no longer modified). Side files a killed save left beside the
  // project file and the view files are deleted after a save.
  bool SaveToFile(const QString& FilePath);
  // The project XML exactly as SaveToFile writes it (without the byte-order
  // mark). Writes no file: view files are written by the save alone, after
  // its questions.
  QString GetXml() const;
  // Fills a freshly created document from the project file and its view
  // files. False when the project folder cannot be prepared (after the
  // message) or the user cancelled in Progress. A project file that is not
  // well-formed, whose root is not "Vantaro", that has no "App", that lists
  // a view name that is not a plain file name, or a view file that is
  // missing, damaged, or stores a view name that another view of the
  // project has or is listed under, throws (Shared::EXmlError /
  // Shared::EFileError) with a message naming the file. On every failure
  // the document forgets its paths, so no later save can write over the
  // project's files. A view file storing a free name other than the listed
  // one names the document and is written under it at the next save.
  bool LoadFromFile(const QString& FilePath, ILoadProgress* Progress = nullptr);

  // ---- Saving and backups (appmodule_save.cpp) ---------------------------------
  // A saved app: SaveToFile(FilePath), then a backup when History.SaveAppBackup
  // is on. A never-saved app: asks for a file through the save dialog and
  // prepares its project folder first. True when the project file was
  // written by this call; false when the user cancelled or the location was
  // refused. A failed write throws Shared::EFileError and leaves the old
  // files and the modified state (see SaveToFile).
  bool Save();
  // Saves the app into a new project folder chosen through the save dialog,
  // writing every view file anew; no backup, no recent-files entry.
  void SaveAs();
  // The project folder of a new location <folder of FileName>/<base name>/.
  // With CheckExisting, a folder that exists already is refused: a warning,
  // one more Save (which asks again for a never-saved app) and false.
  bool PrepareAppLocation(const QString& FileName, bool CheckExisting);
  // One time-stamped copy of __project/ and of the project file below
  // __history/; nothing while never saved. Throws Shared::EFileError. A
  // folder it could not hold (a link) is said through OnSaveNotice.
  void BackupApp();
  // Why the app's views cannot be saved where they are: the views folder,
  // or __project on its way, is a link out of the project folder, which a
  // compile never reads through (TInputDoor). "" when they can. Said when
  // the app is opened; a save refuses to write through it.
  QString ViewsFolderProblem() const;
  // Moves the project file to NewName + ".kov" in its folder and saves
  // there; nothing while never saved. Never replaces another file.
  void RenameApp(const QString& NewName);
  // The close question of the app's panel: asks about unsaved changes and
  // saves on Yes; CanClose false keeps the app open.
  void DockPanelCloseQuery(bool& CanClose);
  // The save dialog the app asks with (not owned; the registry's). Null:
  // a never-saved app cannot be saved (Save returns false).
  void SetSaveDialog(IAppSaveDialog* Dialog) { FSaveDialog = Dialog; }
  IAppSaveDialog* SaveDialog() const { return FSaveDialog; }

  // ---- Code-editor metadata (appeditormetadata.cpp) ---------------------------
  // The result of the last builds; not saved.
  QString JSEditorDeclarations;
  QJsonArray JSEditorCompletions;
  QJsonArray CSSEditorCompletions;
  // True after every JavaScript build; cleared by editors that need a new one.
  bool JSEditorReuseMetadata = false;
  // Rebuilds CSSEditorCompletions and registers them in CodeEditor for "css".
  void ResetEditorCSSMetadata(IEditorMetadataTarget* CodeEditor);
  // Rebuilds the declarations and completions of the app's JavaScript and
  // hands them to CodeEditor. A template that is not installed (or cannot be
  // read) fails the rebuild: nothing is handed over, the reuse flag stays as
  // it was, OnEditorMetadataFail tells why, and false is returned.
  bool ResetEditorJavaScriptMetadata(IEditorMetadataTarget* CodeEditor);

  // ---- Look-ups --------------------------------------------------------------
  QString GetEditableProps() const { return QStringLiteral("Style,Metatags"); }
  // Exact, case-sensitive.
  bool TranslationLanguageExists(const QString& Code) const;
  QString GetTranslationLanguageCodeFromName(const QString& Name) const;
  // Clears List; the control names of the first document named ViewName,
  // depth first, containers descended into but not listed.
  void GetAppViewControlsNames(const QString& ViewName, QStringList& List) const;

  // ---- Views, frames and dialogs ---------------------------------------------
  // Creates, announces and selects a new document of that kind (at most one
  // flag true); the app becomes modified unless it is the first document.
  TViewDocument* CreateNewView(bool IsFrame, bool IsDialog);
  // The next free "view<n>", "frame<n>", "dialog<n>": no document of any
  // kind bears it, no file of that name is in the views folder (letter
  // case ignored) and the compiler takes it.
  QString GetNewViewName();
  QString GetNewFrameName();
  QString GetNewDialogName();
  // Makes the first document of that name current; nothing for an unknown name.
  void SetCurrentView(const QString& Name, bool UpdateDocks);
  void SetViewModifiedState(const QString& ViewName, bool Value);
  bool ViewExists(const QString& Name) const;
  TViewDocument* GetViewByName(const QString& Name) const;
  void GetFramesNames(QStringList& List) const;
  // 200 x 200 when no frame has that name.
  void GetFrameSize(const QString& FrameName, qint32& Width, qint32& Height) const;
  // After the user confirms, removes the document SelectedName that the list
  // panel of that kind shows selected; nothing for an empty name. The
  // question names the controls that go with it (RemoveViewByName).
  void RemoveSelectedView(const QString& SelectedName);
  void RemoveSelectedFrame(const QString& SelectedName);
  void RemoveSelectedDialog(const QString& SelectedName);
  // Removes the document with its view file and cache files, and with every
  // control of the other documents that names it (TUnitReferences: a frame
  // control showing the frame): a value naming no document fails the
  // compile, and an empty one leaves the control out of the app. A saved
  // app is saved at once (Save, with its backup), so its project file no
  // longer lists the document; the view files those controls left are
  // written with it or not at all.
  void RemoveViewByName(const QString& Name);
  // Moves the document of that name one place among the documents of its
  // own kind (Delta -1 up, +1 down): the views list shows views only, so a
  // frame or dialog between two views is stepped over. False, and nothing
  // moved, at either end or for an unknown name. The app becomes modified
  // (the project file lists the documents in this order).
  bool MoveView(const QString& Name, int Delta);
  // The view document whose controls hold Control (at any depth); null when
  // it is on none of this app's documents.
  TViewDocument* ViewOfControl(const TControlBase* Control) const;
  // The view, frame or dialog whose name a control named ControlName would
  // bear, and the control (at any depth) of any document whose name a
  // unit named UnitName would bear (Shared::TCompilerNames::ElementIdKey:
  // the page finds both by that id); null when none. On, when given, is
  // set to the control's document.
  TViewDocument* UnitNamedLike(const QString& ControlName) const;
  TControlBase* ControlNamedLike(const QString& UnitName, TViewDocument** On = nullptr) const;
  // Why NewName cannot be the new name of Object (a control or a view
  // document of this app), as the message the user reads; empty when it
  // can. A name must be an identifier (letters A-Z, a-z, digits and
  // underscores, not starting with a digit) that the compiler takes for its
  // kind (Shared::TCompilerNames::NameProblem, with its message), no view,
  // frame or dialog of the app may bear it (a view's new name in no letter
  // case), no control of the view the object lies on (a view: its own
  // controls), for a view no control of any other document either
  // (UnitNamedLike, ControlNamedLike), nor (for a view) any entry of the
  // views folder, in any letter case, but its own file. The object's
  // current name is always fine. The current view plays no part.
  QString NameProblem(const TDesignObject& Object, const QString& NewName) const;
  // The kind of name a control or a view document bears, for the compiler's rules.
  static Shared::TCompilerNames::TNameKind NameKindOf(const TDesignObject& Object);
  // Why NewName cannot be the app's name: less than 3 characters once
  // trimmed. Empty when it can.
  static QString AppNameProblem(const QString& NewName);
  // Renames View, a document of this app: drops every cache file of the
  // old name, marks the app and the view modified (the next save writes
  // the view file under the new name) and emits ViewRenamed. A saved app
  // is saved at once, so its project file and view files agree on the new
  // name; the old view file goes once the project file no longer lists
  // it. Every value of the app that names the document by its old name
  // (TUnitReferences) takes the new one in the same change, and its view
  // file is written with the project file or not at all. A name
  // NameProblem refuses throws Shared::EArgumentError with that
  // message, before anything changes; a failed save throws
  // Shared::EFileError after the rename (the files on disk then still
  // agree on the old name).
  void RenameView(TViewDocument* View, const QString& NewName);
  // The bookkeeping of one edit of Object, wherever it was made: the app is
  // modified; a view or a control also marks its own view document modified
  // (the one it lies on, not the current one) and drops the compile cache
  // the change makes stale: the view's fragments, the control's own, and,
  // when the view is a frame, the script of every view and dialog (they
  // include their frames). An object of another app, or none, changes
  // nothing. PropName, when given, is the property edited: the app's Width
  // or Height drops the fragments of every document (their controls'
  // scaled styles are laid out in the app's size).
  void MarkEdited(const TDesignObject& Object, const QString& PropName = QString());

  // ---- Compile-cache invalidation --------------------------------------------
  void RemoveViewCache(const QString& ViewName) const;
  void RemoveControlCache(const QString& ViewName, const QString& ControlName) const;
  void RemoveFunctionCache(const QString& FuncName) const;
  void RemoveAllViewCache(const QString& ViewName) const;
  // The script of every view and dialog (not of frames).
  void RemoveAllViewsJsCache() const;

  // ---- Environment -----------------------------------------------------------
  // The prompts used by this document (not owned); null restores the
  // program-wide message box.
  void SetPrompts(IAppPrompts* Prompts) { FPrompts = Prompts; }
  IAppPrompts& Prompts() const;

  // The app name changed: the app's panel, its view designers and editors
  // take new captions.
  std::function<void(TAppModule* Sender)> OnCaptionsChange;
  // A view document was created or loaded and is in ViewsList.
  std::function<void(TAppModule* Sender, TViewDocument* View)> OnViewAdd;
  // A view document is about to be freed: its panel and editors go first.
  std::function<void(TAppModule* Sender, TViewDocument* View)> OnViewRemove;
  // A control of View is about to be freed with what it holds (a removed
  // document takes the controls that name it along): what shows it lets
  // go first.
  std::function<void(TAppModule* Sender, TViewDocument* View, TControlBase* Control)> OnControlRemove;
  // A value of Control took the new name of the document it names (a
  // rename carries it): what shows the control reads it again.
  std::function<void(TAppModule* Sender, TControlBase* Control)> OnReferenceChange;
  // CurrentView changed (or was chosen again); with UpdateDocks the controls,
  // property and style panels show it anew.
  std::function<void(TAppModule* Sender, TViewDocument* View, bool UpdateDocks)> OnCurrentViewChange;
  // The views, frames and dialogs lists need refilling.
  std::function<void(TAppModule* Sender)> OnViewsListChange;
  // The project file is about to be written (SaveToFile): edits that panels
  // hold as copies go into the document now, so the file and the cleared
  // modified state include them.
  std::function<void(TAppModule* Sender)> OnBeforeSave;
  // A rebuild of the code-editor metadata failed; Message names the file.
  std::function<void(TAppModule* Sender, const QString& Message)> OnEditorMetadataFail;
  // A save went through but the user should know what its files lack
  // (characters an XML file cannot hold); once per save.
  std::function<void(TAppModule* Sender, const QString& Message)> OnSaveNotice;

signals:
  // A view document took a new name (OldName before): its panel, its
  // designer and its editors take new captions. A signal, not a handler
  // member: the app's dock host and whoever else watches the names (an
  // inspector, a test) all hear it.
  void ViewRenamed(TViewDocument* View, const QString& OldName);

private:
  // appmodule_file.cpp. BuildXml: the project file; Dropped, when given,
  // grows by the characters XML forbids that it leaves out. PlanSave: what
  // a save to FilePath writes (the checks of SaveToFile first), undecided.
  QByteArray BuildXml(qint64* Dropped = nullptr) const;
  void WriteApp(pugi::xml_node& App) const;
  TSavePlan PlanSave(const QString& FilePath);
  void ReadApp(const pugi::xml_node& App, ILoadProgress* Progress, bool& Cancelled);
  bool LoadViews(const pugi::xml_node& App, ILoadProgress* Progress);

  // appmodule_views.cpp
  QString NextGeneratedName(const QString& Word, Shared::TCompilerNames::TNameKind Kind, qint64& Counter) const;
  // Why NewName cannot be the new name of the view named OldName for the
  // files in the views folder; empty when it can.
  QString ViewFileNameProblem(const QString& OldName, const QString& NewName) const;
  TViewDocument* AddViewDocument(const QString& Name, bool IsFrame, bool IsDialog);
  void ConfirmAndRemove(const QString& SelectedName, const char* Question);
  // The document that the view file at Path, as it is on disk, names and
  // the project file on disk lists while the app no longer has it (renamed
  // or removed since): a project file written without that file would list
  // a project that does not compile. Empty when it names none. A file
  // that is this document's own last version is judged by what it named
  // then; one another program changed is read.
  QString LostReference(const QString& Path) const;
  // Deletes the view file of Name unless a document of the app bears that
  // name or the file is not the version the app read or wrote there (see
  // TFileStamps::MayReplace); nothing while never saved.
  void RemoveUnusedViewFile(const QString& Name) const;
  void NotifyViewsListChange();

  // appeditormetadata.cpp: the JavaScript build into JSEditorDeclarations
  // and JSEditorCompletions (throws Shared::EFileError for a template that
  // is not installed), and its app-level part.
  void BuildEditorJavaScriptMetadata();
  void GetEditorJavaScriptMetadata();

  // appmodule_save.cpp
  // A backup of the project as it is on disk now, and of each of Replaced
  // by its own path (a file in a linked folder, which the walk of the
  // project folder passes over), before a save replaces files another
  // program changed. Throws Shared::EFileError.
  void BackupBeforeOverwrite(const QString& FilePath, const QStringList& Replaced);

  // appmodule_save.cpp: what SaveToFile wrote. WritePlan keeps the other
  // versions the plan replaces, then writes its files, unless one of them
  // is no longer the version decided on: then nothing is written and that
  // file's path is returned. FinishSave: the flags, records, leftovers and
  // notice of a save whose files are on disk.
  enum class TSaveResult { Nothing, Part, All };
  TSaveResult WriteProjectFiles(const QString& FilePath);
  QString WritePlan(TSavePlan& Plan);
  TSaveResult FinishSave(const TSavePlan& Plan);

  QString FGUID;
  QString FAppName = QStringLiteral("New app");
  qint32 FWidth = -1;
  qint32 FHeight = -1;
  bool FIsModified = false;
  TObjectList<TViewDocument> FViewsList;
  TViewDocument* FCurrentView = nullptr;
  qint64 FViewsCounter = 0;
  qint64 FFramesCounter = 0;
  qint64 FDialogsCounter = 0;
  TProjectFolder FFolder;
  // The bytes last read from or written to the project file and each view
  // file, to notice a change another program made before a save replaces
  // the file.
  TFileStamps FStamps;
  // The comments of the project file as read, written back at each save.
  TXmlComments FComments;
  // The names of the views, frames and dialogs the project file on disk
  // lists (as read, or as last written): a save writes a view file under
  // another name together with the project file or not at all, and deletes
  // the files of names it no longer lists.
  QSet<QString> FListedViewNames;
  // What each view file names of the app's documents, by path, as this
  // document last read or wrote it (see LostReference).
  QHash<QString, QList<TUnitReferences::TTarget>> FFileReferences;
  IAppPrompts* FPrompts = nullptr;
  IAppSaveDialog* FSaveDialog = nullptr;
};

} // namespace Vantaro::Designtime
