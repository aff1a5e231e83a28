#pragma once

#include "designtime/widgets/formutils.h"
#include "designtime/widgets/programcommands.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointF>
#include <QSet>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMimeData;
class QTimer;
class QToolBar;
class QToolButton;

namespace Vantaro::Designtime {

class TAppModule;
class TBusyOperations;
class TCompileCommands;
class TDockPanel;
class TDockSite;
class TExternalBrowsers;
class TFileEditorDocuments;
class TIdleHeapTrim;
class TProgramMessagesDockForm;
class TOpenFilesProgressForm;
class TWidgetAppPrompts;

// A command's key pressed right after the edit that enables it (Ctrl+S
// after the first change) would find its action still disabled until the
// commands' next refresh on the timer: watching the whole program's keys,
// this refreshes them (Refresh, given the key's combination) before Qt
// looks the shortcut up, once per key, when the key is one of Keys.
class TShortcutKeyWatch : public QObject
{
public:
  TShortcutKeyWatch(QSet<int> Keys, std::function<void(int Key)> Refresh);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QSet<int> FKeys;
  std::function<void(int Key)> FRefresh;
};

// Gives the keyboard back when a modal dialog closes and leaves no window
// of the program active: without a window manager nothing else does, and the
// main window's shortcuts would reach nobody, without a word, until the user
// clicks into a window again (Ctrl+S right after the Frame picker's OK
// saved nothing). The window the dialog was opened over, else Fallback,
// becomes active again.
class TModalCloseWatch : public QObject
{
public:
  explicit TModalCloseWatch(QWidget* Fallback);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<QWidget> FFallback;
};

// Tells every mouse move of the program (the widget under the mouse and
// the global position) while installed on the application.
class TMouseMoveWatch : public QObject
{
public:
  explicit TMouseMoveWatch(std::function<void(QWidget* Widget, const QPointF& GlobalPosition)> Moved);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::function<void(QWidget*, const QPointF&)> FMoved;
};

// The main window of the environment: the program dock site with the eight
// program panels (and one tabbed document per open app), the menu bar, the
// toolbar and the start-up and closing of the program.
//
// Life: the constructor is the creation (window style, requisites check,
// messages panel); the first showing creates the services and the panel
// forms, restores the window and the dock layout and opens what the command
// line or the settings ask for; closing asks, saves the window position and
// ProgramLayout.xml and frees the services.
class TVtIdeMainForm : public TRoundedCornerForm<QMainWindow>, public IProgramCommands
{
  Q_OBJECT

public:
  // Arguments: the command-line arguments after the program name.
  explicit TVtIdeMainForm(const QStringList& Arguments = {}, QWidget* Parent = nullptr);
  ~TVtIdeMainForm() override;

  // False when the requisites check failed during creation: the program
  // must end (exit code 1) without showing the window.
  bool Created() const { return FCreated; }

  TDockSite* DockSite() const { return FDockSite; }
  TDockPanel* ProgramMessagesDockPanel() const { return FMessagesPanel; }
  TDockPanel* ProgramWelcomeDockPanel() const { return FWelcomePanel; }
  TDockPanel* ProgramOptionsDockPanel() const { return FOptionsPanel; }
  TDockPanel* ProgramHelpDockPanel() const { return FHelpPanel; }
  TDockPanel* ProgramWebBrowserDockPanel() const { return FWebBrowserPanel; }
  TDockPanel* ProgramAboutDockPanel() const { return FAboutPanel; }
  TDockPanel* ProgramAICodGenDockPanel() const { return FAICodGenPanel; }
  TDockPanel* ProgramAIChatConvDockPanel() const { return FAIChatConvPanel; }
  // The eight program panels in the order of their table.
  QList<TDockPanel*> ProgramPanels() const;

  // The long operations running in the message loop now; closing waits for
  // them (see closeEvent).
  TBusyOperations* BusyOperations() const override { return FBusyOperations; }
  // Gives the heap's free pages back at each pause in the user's input.
  TIdleHeapTrim* HeapTrim() const { return FHeapTrim; }
  // The open-apps registry docks the panel.
  void ShowCurrentAppItem(bool Resource, const QString& Name) override;

  // An action of the main window by its name ("SaveAction"); null when none.
  QAction* Action(const QString& Name) const override { return FActions.value(Name); }
  QMenu* RecentsMenu() const { return FRecentsMenu; }
  QToolBar* MainActionsToolbar() const { return FMainToolbar; }

  // Compile, run and debug of the current app; they own the preview state.
  TCompileCommands* CompileCommands() const { return FCompileCommands; }
  bool IsAppRunning() const;
  bool IsAppCompiling() const;
  // Stops the preview of the running app.
  void StopApp();
  // Save as... of the current app: a new project folder chosen by the user.
  void SaveAppAs(TAppModule* App);
  bool AIToolsAreRunning() const;

  void ApplyInterfaceStyle();
  void ShowGreeting();
  void RestoreWindowPosition();
  void SaveWindowPosition();

  // Opening files (Open..., recent files, dropped files): project files open
  // as apps, other files are skipped; more than ten show the progress window.
  // A file that cannot be opened ends the run with its message.
  void OpenAppOrFile();
  void OpenAppOrFile(const QString& FilePath);
  void OpenAppOrFile(const QStringList& Files);
  void UpdateRecentFilesToolbarItems();
  void RecentFileActionExecute(const QString& FilePath);

  // The start-up update check: whether a new release exists; Error says why
  // the check could not be made (it may also throw).
  // TProgramServerUtils::NewProgramVersionExists unless replaced (tests put
  // a fake in its place); null turns the start-up check off.
  void SetNewReleaseCheck(std::function<bool(QString& Error)> Check) { FNewReleaseCheck = std::move(Check); }
  // Whether the start-up check waits for its time: it has not run, and no
  // move of the user has called it off.
  bool StartUpCheckWaiting() const;
  // The new-release dialog; once it has saved the installer, offers to
  // close the program and launch it, or else shows where it was saved.
  void ShowNewVersionInfo();
  // The "Check for updates" command: the new-release dialog when a newer
  // release exists, else a message that this is the latest one.
  void CheckForUpdates();

  // The address of one of the maker's web pages (Path from the site's root,
  // "/support/") in the program's theme.
  static QString MakerPageUrl(const QString& Path, bool DarkTheme);

  // The text files open in code editor documents (created at the first
  // showing; null before).
  TFileEditorDocuments* FileDocuments() const { return FFileDocuments; }

  // The toolbar commands of the external browsers (created at the first
  // showing; null before).
  TExternalBrowsers* ExternalBrowsers() const { return FExternalBrowsers; }

  // Enables the actions as their rules say (also run by a timer, like the
  // framework's idle updates).
  void UpdateActions() override;

  // Applies the program options just saved by the options panel: history
  // and recent-file limits, the recent files and browser commands when
  // their lists changed, and a restart offer when the theme changed.
  void UpdateProgramOptionsAfterSave();

  // The outside world (TSecondInstance, drops): a later start's command
  // line opens its first entry as an app (no extension test); a notice
  // "launched" adds the compiler line "Running.", "close" stops a running
  // preview; dropped project files open (at most 100), other drops are
  // refused with a message. What opens files waits while a long operation
  // lets messages through (it may be working on the open apps) and runs
  // once it has ended.
  void JvAppInstancesCmdLineReceived(const QStringList& CmdLine);
  void WMCopyData(const QString& Text);
  void WMDropFiles(const QMimeData* Data, const QPoint& DropPoint);

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  struct TActionInfo
  {
    std::function<void()> Execute;
    std::function<bool()> Enabled; // null: always enabled
    // Why the command is greyed, shown as its hint while it is; "" (or
    // null) for no reason worth saying.
    std::function<QString()> Why;
  };

  void CreateDockSite();
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  QAction* AddAction(const QString& Name, const QString& Caption, const QString& Category,
                     const QKeySequence& Shortcut = {}, int StandardIcon = -1, const QString& Hint = {});
  void Bind(const QString& Name, std::function<void()> Execute, std::function<bool()> Enabled = {},
            std::function<QString()> Why = {});

  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void CreatePanelForms();
  QWidget* CreateProgramOptionsForm(TDockPanel* Panel);
  void FreeServices();

  void RequisiteError();
  void ProgramPanelEnter(TDockPanel* Sender);
  void CmdLineTimerTimer();
  void VersionTimerTimer();
  void DockSiteMouseMove(int X);
  void StopWatchingDockSiteMouse();
  // The start-up rules after the command line, from the last app on. A
  // project that cannot be opened shows its message and the next rule runs.
  void RunStartupRules();
  bool OpenAtStartup(const QString& FilePath);
  void StartUpdateCheckTimer();
  // Shows the message of an exception of an operation started by the user.
  void ShowOperationError(const QString& Message);
  // Work now, or, while a long operation runs, from the event loop once the
  // last one has ended.
  void RunWhenIdle(std::function<void()> Work);
  void CreateExternalBrowsers();
  void SetCommandBarsEnabled(bool Value);
  // The commands that touch no app or file, offered while a long operation
  // lets messages through.
  static bool IsAvailableWhileBusy(const QString& ActionName);
  // Why the Run command ActionName (Run, Compile, Debug) cannot act on the
  // app last worked on now; empty when it can. Its enabled state is this,
  // whatever panel has the focus.
  QString RunCommandRefusal(const QString& ActionName) const;
  // A command's key: the commands refreshed first; a Run command that still
  // cannot act says why in the messages panel, rather than nothing at all.
  void CommandKeyPressed(int Key);

  QStringList FArguments;
  bool FCreated = false;
  bool FFirstShowingDone = false;
  bool FClosing = false;
  bool FCloseWhenIdle = false;

  int FFirstMouseXMovement = -1;
  int FActionsImgsCountAtStart = 0;
  int FMainActionsToolbarItemsAtStart = 0;
  QDateTime FStartTime;
  QDateTime FEndTime;
  qint64 FElapsedTime = 0; // milliseconds

  TDockSite* FDockSite = nullptr;
  TDockPanel* FMessagesPanel = nullptr;
  TDockPanel* FWelcomePanel = nullptr;
  TDockPanel* FOptionsPanel = nullptr;
  TDockPanel* FHelpPanel = nullptr;
  TDockPanel* FWebBrowserPanel = nullptr;
  TDockPanel* FAboutPanel = nullptr;
  TDockPanel* FAICodGenPanel = nullptr;
  TDockPanel* FAIChatConvPanel = nullptr;

  TBusyOperations* FBusyOperations = nullptr;
  TCompileCommands* FCompileCommands = nullptr;
  std::unique_ptr<TWidgetAppPrompts> FAppPrompts;
  QPointer<TOpenFilesProgressForm> FOpenFilesProgressForm;
  TExternalBrowsers* FExternalBrowsers = nullptr;
  TFileEditorDocuments* FFileDocuments = nullptr;

  QHash<QString, QAction*> FActions;
  QHash<QAction*, TActionInfo> FActionInfos;
  QList<QAction*> FRecentFileActions;
  QMenu* FRecentsMenu = nullptr;
  QToolButton* FRecentsToolButton = nullptr;
  QToolBar* FMainToolbar = nullptr;
  QMenu* FTabsPopupMenu = nullptr;
  QTimer* FCmdLineTimer = nullptr;
  QTimer* FVersionTimer = nullptr;
  std::unique_ptr<TShortcutKeyWatch> FShortcutKeyWatch;
  std::unique_ptr<TModalCloseWatch> FModalCloseWatch;
  QTimer* FUpdateTimer = nullptr;
  TIdleHeapTrim* FHeapTrim = nullptr;
  bool FWatchDockSiteMouse = false;
  std::function<bool(QString& Error)> FNewReleaseCheck;
  std::unique_ptr<TMouseMoveWatch> FDockSiteMouseWatch;
};

// The one main window; null while none exists.
extern TVtIdeMainForm* VtIdeMainForm;

} // namespace Vantaro::Designtime
