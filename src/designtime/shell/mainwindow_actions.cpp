// The commands of the main window: its actions, menus and toolbar.
#include "designtime/ai/chatpanel.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/panels/viewslistforms.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/compilecache.h"
#include "designtime/shell/aboutpanel.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/batfileform.h"
#include "designtime/shell/codeminimizerform.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/shell/externalbrowsers.h"
#include "designtime/shell/fileeditordocuments.h"
#include "designtime/shell/helppanel.h"
#include "designtime/shell/keystoreform.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/optionspanel.h"
#include "designtime/shell/secondinstance.h"
#include "designtime/shell/webbrowserpanel.h"
#include "designtime/shell/welcomepanel.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/filteredit.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/messagespanel.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// A never-saved app is known by its empty FilePath(). Most commands on an app's panels, its folder
// or its BAT file use this as their rule, so they stay greyed from New until the first save.
bool SavedAppCurrent() { return CurrentApp() && !CurrentApp()->FilePath().isEmpty(); }

// The program options panel is the page in view (not a background tab).
bool ProgramOptionsShowing() { return ProgramOptionsDockForm && ProgramOptionsDockForm->isVisible(); }

// The options panel of App when it is the page in view.
TAppOptionsDockForm* AppOptionsShowing(const TAppModule* App)
{
  // Each step may have nothing to give: no AppsModule, no dock form for App, no options form in
  // it. Null at any of them means no options are showing, and so does a panel hidden behind
  // another tab, because isVisible() is false for it.
  TAppMainDockForm* form = AppsModule ? AppsModule->DockFormOf(App) : nullptr;
  TAppOptionsDockForm* options = form ? form->AppOptionsDockForm() : nullptr;
  return options && options->isVisible() ? options : nullptr;
}

// An output file of the current app, when it exists.
QString CurrentOutputFile(QString (*PathOf)(const QString&))
{
  // PathOf is one of the TProgramPaths functions that turn an output folder into a file's path.
  // The result serves as both answer and path: empty means no current app or no such file, so the
  // Enabled rules test isEmpty() and the commands open the same string.
  TAppModule* app = CurrentApp();
  if (!app)
    return {};
  const QString path = PathOf(app->GetOutputDir());
  // The disk is asked at each call and nothing is remembered, so a command is offered once a
  // compile has written the file and greyed again when the file is gone.
  return QFileInfo::exists(path) ? path : QString();
}

} // namespace OWN
} // namespace

// Makes one action and registers it under Name, the key by which Bind, the menus, the toolbar and
// Action() find it. Caption, Category and Hint come in English and are translated here. The action
// does nothing until Bind gives it its TActionInfo; one never bound stays greyed.
QAction* TVtIdeMainForm::AddAction(const QString& Name, const QString& Caption, const QString& Category,
                                   const QKeySequence& Shortcut, int StandardIcon, const QString& Hint)
{
  auto* action = new QAction(Shared::Translate(Caption), this);
  action->setObjectName(Name);
  action->setProperty("Category", Shared::Translate(Category));
  if (!Shortcut.isEmpty())
    action->setShortcut(Shortcut);
  // The default of -1 means no icon. The test is for 0 and up because 0 is itself a valid
  // QStyle::StandardPixmap.
  if (StandardIcon >= 0)
    action->setIcon(style()->standardIcon(QStyle::StandardPixmap(StandardIcon)));
  // Without a hint of its own the action shows its caption, which is translated already and so is
  // not passed through Translate a second time.
  const QString hint = Hint.isEmpty() ? action->text() : Shared::Translate(Hint);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  // The usual hint is kept apart from the tooltip because UpdateActions may put the reason for a
  // greyed command in the tooltip, and needs this one to put back afterwards.
  action->setProperty("Hint", hint);
  // Greyed from the start: UpdateActions enables it once there is an Execute and its rule agrees.
  action->setEnabled(false);
  connect(action, &QAction::triggered, this, [this, action] {
    // A copy of the entry, so the functions being run stay alive whatever the command does to
    // FActionInfos meanwhile.
    const TActionInfo info = FActionInfos.value(action);
    // The rule is asked again at the moment of the click or key, not read from the action's state,
    // which may be a timer tick old. The commands depend on it: NewViewAction, for one, calls
    // CurrentApp()->CreateNewView without testing for null, since appCurrent has just said there
    // is an app.
    if (!info.Execute || (info.Enabled && !info.Enabled()))
      return;
    // The enabled states are refreshed on a timer: a command that arrives
    // while a long operation lets messages through must still be refused.
    if (FBusyOperations->IsBusy() && !IsAvailableWhileBusy(action->objectName()))
      return;
    // Only the program's own exceptions become a message here; any other type passes through this
    // handler. After the message the refresh below still runs, since the command may have done
    // part of its work.
    try {
      info.Execute();
    } catch (const Shared::EVantaroError& E) {
      ShowOperationError(E.Message());
    }
    // Refreshed at once rather than at the next timer tick, because the command may have changed
    // what the rules look at: after a save, Save itself may have nothing left to do.
    UpdateActions();
  });
  // Adding the action to the window as well makes its shortcut work there whether or not a menu or
  // the toolbar also holds it.
  addAction(action);
  FActions.insert(Name, action);
  return action;
}

// Gives an action its behaviour. The action must have been added first: an unknown Name is ignored
// without a message. Binding the same name again replaces the earlier entry. Enabled left out
// means always enabled, and Why left out means the hint never changes.
void TVtIdeMainForm::Bind(const QString& Name, std::function<void()> Execute, std::function<bool()> Enabled,
                          std::function<QString()> Why)
{
  if (QAction* action = FActions.value(Name))
    FActionInfos.insert(action, {std::move(Execute), std::move(Enabled), std::move(Why)});
}

// Works in two passes: every action is added first, then bound by name. The bound functions run
// much later and look up the app, the panels and the services each time, so binding can come
// before those exist; where something may still be missing, the rule or the command tests for
// null.
void TVtIdeMainForm::CreateActions()
{
  // The category names, named once here. AddAction translates them and stores them as the action's
  // "Category" property; they do not decide in which menu an action appears.
  const QString file = QStringLiteral("File"), view = QStringLiteral("View"), app = QStringLiteral("App"),
                run = QStringLiteral("Run"), tools = QStringLiteral("Tools"), ai = QStringLiteral("AI"),
                help = QStringLiteral("Help");
  AddAction(QStringLiteral("NewAppAction"), QStringLiteral("New"), file, QKeySequence(QStringLiteral("Ctrl+N")),
            QStyle::SP_FileIcon, QStringLiteral("Create a new app"));
  AddAction(QStringLiteral("RecentFilesAction"), QStringLiteral("Recents"), file, {}, QStyle::SP_FileDialogBack);
  AddAction(QStringLiteral("OpenAction"), QStringLiteral("Open..."), file, QKeySequence(QStringLiteral("Ctrl+O")),
            QStyle::SP_DialogOpenButton, QStringLiteral("Open a previosly saved app or other supported file"));
  AddAction(QStringLiteral("OpenSampleAction"), QStringLiteral("Samples..."), file, {}, QStyle::SP_DirHomeIcon);
  AddAction(QStringLiteral("SaveAction"), QStringLiteral("Save"), file, QKeySequence(QStringLiteral("Ctrl+S")),
            QStyle::SP_DialogSaveButton, QStringLiteral("Save the current app, file, app options or program options"));
  AddAction(QStringLiteral("SaveAsAction"), QStringLiteral("Save as..."), file, {}, QStyle::SP_DriveFDIcon);
  AddAction(QStringLiteral("SaveAllAction"), QStringLiteral("Save all"), file, {}, QStyle::SP_DriveHDIcon);
  AddAction(QStringLiteral("CloseAction"), QStringLiteral("Close"), file);
  AddAction(QStringLiteral("CloseOthersAction"), QStringLiteral("Close others"), file);
  AddAction(QStringLiteral("CloseAllAction"), QStringLiteral("Close all"), file);
  AddAction(QStringLiteral("ExitProgramAction"), QStringLiteral("Exit"), file);
  AddAction(QStringLiteral("WelcomeDockViewAction"), QStringLiteral("Welcome page"), view, {},
            QStyle::SP_DesktopIcon);
  AddAction(QStringLiteral("MessagesDockViewAction"), QStringLiteral("Program messages"), view, {},
            QStyle::SP_MessageBoxInformation);
  AddAction(QStringLiteral("NewViewAction"), QStringLiteral("New view"), app, {}, QStyle::SP_FileDialogNewFolder);
  AddAction(QStringLiteral("NewDialogAction"), QStringLiteral("New dialog"), app, {}, QStyle::SP_TitleBarNormalButton);
  AddAction(QStringLiteral("NewFrameAction"), QStringLiteral("New frame"), app, {}, QStyle::SP_TitleBarShadeButton);
  AddAction(QStringLiteral("RemoveViewAction"), QStringLiteral("Remove view"), app, {}, QStyle::SP_TrashIcon);
  AddAction(QStringLiteral("RemoveDialogAction"), QStringLiteral("Remove dialog"), app, {},
            QStyle::SP_DialogDiscardButton);
  AddAction(QStringLiteral("RemoveFrameAction"), QStringLiteral("Remove frame"), app, {},
            QStyle::SP_DialogCloseButton);
  AddAction(QStringLiteral("MoveViewUpAction"), QStringLiteral("Move view up"), app, {}, QStyle::SP_ArrowUp);
  AddAction(QStringLiteral("MoveViewDownAction"), QStringLiteral("Move view down"), app, {}, QStyle::SP_ArrowDown);
  AddAction(QStringLiteral("AppSearchDockViewAction"), QStringLiteral("App search"), app, {},
            QStyle::SP_FileDialogContentsView);
  AddAction(QStringLiteral("AppOptionsDockViewAction"), QStringLiteral("App options"), app, {},
            QStyle::SP_FileDialogInfoView);
  AddAction(QStringLiteral("ShowAppFilesManagerAction"), QStringLiteral("Files manager"), app, {},
            QStyle::SP_DirOpenIcon);
  AddAction(QStringLiteral("ShowAppFunctionsManagerAction"), QStringLiteral("Functions manager"), app, {},
            QStyle::SP_FileDialogListView);
  AddAction(QStringLiteral("AppResourcesDockViewAction"), QStringLiteral("App resources"), app, {},
            QStyle::SP_FileDialogDetailedView);
  AddAction(QStringLiteral("AppLanguagesDockViewAction"), QStringLiteral("App languages"), app, {},
            QStyle::SP_DriveNetIcon);
  AddAction(QStringLiteral("DeleteAppCacheAction"), QStringLiteral("Delete app cache"), app);
  AddAction(QStringLiteral("OpenAppJsFileAction"), QStringLiteral("Open app.js"), app);
  AddAction(QStringLiteral("OpenAppFolderAction"), QStringLiteral("Open app folder"), app);
  AddAction(QStringLiteral("OpenAppFixedFCssFileAction"), QStringLiteral("Open fixed.css"), app);
  AddAction(QStringLiteral("OpenAppScaledFCssFileAction"), QStringLiteral("Open scaled.css"), app);
  AddAction(QStringLiteral("OpenAppSharedCssStyleAction"), QStringLiteral("Open shared.css"), app);
  AddAction(QStringLiteral("RunAppAction"), QStringLiteral("Run"), run, QKeySequence(Qt::Key_F8),
            QStyle::SP_MediaPlay, QStringLiteral("Run the existing app compilation"));
  AddAction(QStringLiteral("StopRunAppAction"), QStringLiteral("Stop"), run, QKeySequence(Qt::Key_F7),
            QStyle::SP_MediaStop);
  AddAction(QStringLiteral("CompileAppAction"), QStringLiteral("Compile"), run,
            QKeySequence(QStringLiteral("Ctrl+F9")), QStyle::SP_BrowserReload);
  AddAction(QStringLiteral("DebugAppAction"), QStringLiteral("Debug"), run, QKeySequence(Qt::Key_F9),
            QStyle::SP_MediaSeekForward, QStringLiteral("Save the current app, compile and then run it"));
  AddAction(QStringLiteral("ProgramOptionsAction"), QStringLiteral("Program options"), tools, {},
            QStyle::SP_ComputerIcon);
  AddAction(QStringLiteral("CreateAppBatAction"), QStringLiteral("Create app BAT"), tools);
  AddAction(QStringLiteral("MinimizeAppCodeAction"), QStringLiteral("Minimize app code"), tools);
  AddAction(QStringLiteral("KeyStoreFilesAction"), QStringLiteral("New Key Store file"), tools);
  AddAction(QStringLiteral("CheckForUpdatesAction"), QStringLiteral("Check for updates"), tools);
  AddAction(QStringLiteral("AIToolsCodGenAction"), QStringLiteral("Code generation"), ai);
  AddAction(QStringLiteral("AIToolChatConvAction"), QStringLiteral("Chat conversation"), ai);
  AddAction(QStringLiteral("ProgramHelpAction"), QStringLiteral("Product help"), help, QKeySequence(Qt::Key_F1),
            QStyle::SP_DialogHelpButton);
  AddAction(QStringLiteral("HelpInBrowserAction"), QStringLiteral("Product help (browser)"), help);
  AddAction(QStringLiteral("ProgramHistoryAction"), QStringLiteral("Product history"), help);
  AddAction(QStringLiteral("ProgramLicenseAction"), QStringLiteral("Product license"), help);
  AddAction(QStringLiteral("QuorvelWebsiteAction"), QStringLiteral("Quorvel website"), help, {}, -1,
            QStringLiteral("Visit the Quorvel website"));
  AddAction(QStringLiteral("SupportForumAction"), QStringLiteral("Support forum"), help, {}, -1,
            QStringLiteral("Visit the Quorvel support forum"));
  AddAction(QStringLiteral("ProgramAboutAction"), QStringLiteral("About this product"), help, {},
            QStyle::SP_MessageBoxQuestion);

  // The two rules shared by many commands: appCurrent accepts an app that was never saved,
  // savedApp also wants a project file. New view, for example, needs only the first, while App
  // options needs the second.
  const auto appCurrent = [] { return CurrentApp() != nullptr; };
  const auto savedApp = [] { return OWN::SavedAppCurrent(); };
  // The new app takes its size from the program options, or 320 by 480 when there is no
  // configuration.
  Bind(QStringLiteral("NewAppAction"), [] {
    if (AppsModule)
      AppsModule->CreateApp(Shared::ProgramConfig ? Shared::ProgramConfig->Behaviour.DefaultAppWidth : 320,
                            Shared::ProgramConfig ? Shared::ProgramConfig->Behaviour.DefaultAppHeight : 480);
  }, [] { return AppsModule != nullptr; });
  // The button itself opens one file: the first favourite, or the first recent file when there are
  // no favourites. With no favourites and the recents A and B, it opens A.
  Bind(QStringLiteral("RecentFilesAction"),
       [this] {
         const QStringList favourites = Shared::ProgramConfig->RecentFiles.FavoriteOpenedFiles;
         const QStringList recents = Shared::ProgramConfig->RecentFiles.RecentOpenedFiles;
         // Taking the first of recents needs no test of its own: the rule below wants at least one
         // of the two lists filled, and this branch is reached only when the favourites are empty.
         RecentFileActionExecute(!favourites.isEmpty() ? favourites.constFirst() : recents.constFirst());
       },
       [] {
         return Shared::ProgramConfig && (!Shared::ProgramConfig->RecentFiles.RecentOpenedFiles.isEmpty() ||
                                  !Shared::ProgramConfig->RecentFiles.FavoriteOpenedFiles.isEmpty());
       });
  Bind(QStringLiteral("OpenAction"), [this] { OpenAppOrFile(); });
  Bind(QStringLiteral("OpenSampleAction"),
       [] { Shared::TSysUtils::ShellOpen(Shared::TProgramPaths::GetUserSamplesDirPath()); });
  // A text file's document entered last, while it shows, is what Save
  // saves when no app is current.
  const auto activeFile = [this] { return FFileDocuments ? FFileDocuments->ActiveDocument() : nullptr; };
  // Save has one target, chosen in this order: the current app, else the program options in view,
  // else the active text document. The later ones are not looked at when an earlier one applies.
  Bind(QStringLiteral("SaveAction"),
       [this, activeFile] {
         if (TAppModule* app = CurrentApp()) {
           // A cancelled save dialog (a never-saved app) ends the command:
           // the options are not stored into an app that was not saved.
           if (AppsModule->Save(app)) {
             // With the app's options in view they are saved too, in three steps: the app first,
             // so that it has a file and the user had the chance to cancel; then the panel's
             // values go into the app; then the app is saved again, because those values arrived
             // after the first save.
             if (TAppOptionsDockForm* options = OWN::AppOptionsShowing(app)) {
               app->JSEditorReuseMetadata = false;
               // Rebuilds the palette (AppPluginsChanged) when the plug-in
               // selection was written.
               options->SaveOptionsFromMainForm();
               // Cleared only after the options have been taken over, so the plug-in selection no
               // longer counts as changed at the next save.
               options->SetModifiedAppPlugins(false);
               AppsModule->Save(app);
             }
           }
           // Runs after a cancelled save as well, when there is simply nothing new to show.
           UpdateRecentFilesToolbarItems();
         } else if (OWN::ProgramOptionsShowing()) {
           const TWaitCursor busy;
           ProgramOptionsDockForm->SaveOptionsFromMainForm();
         } else if (TFileEditorDocument* document = activeFile()) {
           document->Save();
         }
       },
       [activeFile] {
         // An app or document without a file can be saved even when unmodified, since it exists
         // nowhere on disk yet. The option panels enable Save just by being in view: this rule
         // does not ask whether anything in them was changed.
         const TFileEditorDocument* document = activeFile();
         return (CurrentApp() && (CurrentApp()->IsModified() || CurrentApp()->FilePath().isEmpty() ||
                                  OWN::AppOptionsShowing(CurrentApp()))) ||
                OWN::ProgramOptionsShowing() ||
                (document && (document->IsModified() || document->FilePath().isEmpty()));
       });
  Bind(QStringLiteral("SaveAsAction"),
       [this] {
         SaveAppAs(CurrentApp());
         UpdateRecentFilesToolbarItems();
       },
       appCurrent);
  Bind(QStringLiteral("SaveAllAction"),
       [this] {
         AppsModule->SaveAll();
         UpdateRecentFilesToolbarItems();
       },
       appCurrent);
  Bind(QStringLiteral("CloseAction"), [] { AppsModule->CloseApp(CurrentApp()); }, appCurrent);
  Bind(QStringLiteral("CloseOthersAction"),
       [] {
         // The app to keep is noted before the loop, because closing others may change which app
         // is current. Asking CurrentApp() on each round could then spare the wrong one.
         TAppModule* current = CurrentApp();
         // The loop walks its own copy of the list, which stays as it was while CloseApp takes
         // apps out of the module. With A, B and C open and B current, it closes C and then A.
         const QList<TAppModule*> apps = AppsModule->AppsList();
         for (qsizetype i = apps.size() - 1; i >= 0; --i)
           if (apps.at(i) != current)
             AppsModule->CloseApp(apps.at(i));
       },
       [] { return CurrentApp() && AppsModule->AppsList().size() > 1; });
  // Needs only an open app, not a current one, unlike Close and Close others.
  Bind(QStringLiteral("CloseAllAction"), [] { AppsModule->CloseAll(); },
       [] { return AppsModule && !AppsModule->AppsList().isEmpty(); });
  Bind(QStringLiteral("ExitProgramAction"), [this] { close(); });
  // The page is loaded again before it is shown, so it appears with its content up to date. The
  // panel is shown even when its form does not exist.
  Bind(QStringLiteral("WelcomeDockViewAction"), [this] {
    if (ProgramWelcomeDockForm)
      ProgramWelcomeDockForm->LoadWelcome();
    FWelcomePanel->Show();
  });
  Bind(QStringLiteral("MessagesDockViewAction"), [this] { FMessagesPanel->Show(); });

  // Views, frames and dialogs of the current app, through its lists.
  const auto lists = [] { return AppsModule ? AppsModule->DockFormOf(CurrentApp()) : nullptr; };
  // The two flags choose the kind: the first is true for a frame, the second for a dialog, and
  // both false make a plain view. The next two commands differ from this one in the flags alone.
  Bind(QStringLiteral("NewViewAction"), [] { CurrentApp()->CreateNewView(false, false); }, appCurrent);
  Bind(QStringLiteral("NewDialogAction"), [] { CurrentApp()->CreateNewView(false, true); }, appCurrent);
  Bind(QStringLiteral("NewFrameAction"), [] { CurrentApp()->CreateNewView(true, false); }, appCurrent);
  // The command uses lists() without a test because its rule has just found the form. At least two
  // views must be listed, so the last view cannot be removed; dialogs and frames below have no
  // such minimum, as an app may have none.
  Bind(QStringLiteral("RemoveViewAction"),
       [lists] { CurrentApp()->RemoveSelectedView(lists()->AppViewsListDockForm()->SelectedName()); },
       [lists] {
         const TAppMainDockForm* form = lists();
         return form && form->AppViewsListDockForm()->Count() >= 2 &&
                !form->AppViewsListDockForm()->SelectedName().isEmpty();
       });
  Bind(QStringLiteral("RemoveDialogAction"),
       [lists] { CurrentApp()->RemoveSelectedDialog(lists()->AppDialogsListDockForm()->SelectedName()); },
       [lists] { return lists() && !lists()->AppDialogsListDockForm()->SelectedName().isEmpty(); });
  Bind(QStringLiteral("RemoveFrameAction"),
       [lists] { CurrentApp()->RemoveSelectedFrame(lists()->AppFramesListDockForm()->SelectedName()); },
       [lists] { return lists() && !lists()->AppFramesListDockForm()->SelectedName().isEmpty(); });
  // The views list shows views only: a view moves among the views, over
  // any frame or dialog between them.
  const auto moveView = [lists](int Delta) {
    // Delta is captured by value and tells the direction: -1 moves the selected view up, 1 moves
    // it down. The view is passed by name and not by its row in the list.
    return [lists, Delta] {
      TAppViewsListDockForm* list = lists()->AppViewsListDockForm();
      CurrentApp()->MoveView(list->SelectedName(), Delta);
    };
  };
  // Moving is refused while the list is filtered, because the row above or below would then not
  // have to be the real neighbour and the list's first and last rows not the app's. Blanks alone
  // in the filter box count as no filter.
  const auto canMoveView = [lists](int Delta) {
    return [lists, Delta] {
      const TAppMainDockForm* form = lists();
      if (!form || !form->AppViewsListDockForm()->FilterEdit()->text().trimmed().isEmpty())
        return false;
      const int index = form->AppViewsListDockForm()->SelectedIndex();
      // No selection gives an index below 0 and refuses both directions. With three views, up is
      // allowed for index 1 and 2, and down for index 0 and 1 (below Count() - 1 = 2).
      return index >= 0 && (Delta < 0 ? index > 0 : index < form->AppViewsListDockForm()->Count() - 1);
    };
  };
  Bind(QStringLiteral("MoveViewUpAction"), moveView(-1), canMoveView(-1));
  Bind(QStringLiteral("MoveViewDownAction"), moveView(1), canMoveView(1));

  // The app's document panels.
  const auto appPanel = [](TDockPanel* (TAppMainDockForm::*Panel)() const, bool Tabbed) {
    // Makes a command from a getter of the app's dock form. The getter is stored, not the panel,
    // so that each run finds the panel of the app current at that moment. Tabbed docks the panel
    // among the documents of the app's own site; otherwise it is only shown.
    return [Panel, Tabbed] {
      TAppMainDockForm* form = AppsModule->DockFormOf(CurrentApp());
      if (!form)
        return;
      if (Tabbed)
        TDockingUtils::DockAsTabbedDoc(form->AppDockSite(), (form->*Panel)());
      else
        (form->*Panel)()->Show();
    };
  };
  Bind(QStringLiteral("AppSearchDockViewAction"), appPanel(&TAppMainDockForm::AppSearchDockPanel, false), savedApp);
  Bind(QStringLiteral("AppOptionsDockViewAction"),
       [] {
         TAppMainDockForm* form = AppsModule->DockFormOf(CurrentApp());
         if (!form)
           return;
         form->AppOptionsDockPanel()->Show();
         TAppOptionsDockForm* options = form->AppOptionsDockForm();
         // The first page is chosen only when no page is selected yet, so coming back to the panel
         // keeps the page the user had left.
         if (!options->TreeView()->currentItem())
           options->SelectPage(TAppOptionsDockForm::InterfacePage);
         options->TreeView()->setFocus();
         options->SetOptionTab();
       },
       savedApp);
  Bind(QStringLiteral("ShowAppFilesManagerAction"), appPanel(&TAppMainDockForm::AppFilesDockPanel, true), savedApp);
  Bind(QStringLiteral("ShowAppFunctionsManagerAction"), appPanel(&TAppMainDockForm::AppFunctionsDockPanel, true),
       savedApp);
  Bind(QStringLiteral("AppResourcesDockViewAction"), appPanel(&TAppMainDockForm::AppResourcesDockPanel, true),
       savedApp);
  Bind(QStringLiteral("AppLanguagesDockViewAction"), appPanel(&TAppMainDockForm::AppLanguagesDockPanel, true),
       savedApp);

  // Only what the compiles wrote goes, as with every other upkeep of the
  // cache: a file of the user's there stays, and with it the folder.
  Bind(QStringLiteral("DeleteAppCacheAction"),
       [] {
         // KeptOthers is told apart from a failure: the compile files are gone, but the folder is
         // still there for a reason the user should know.
         switch (TCompileCache::RemoveAll(CurrentApp()->CacheDirPath())) {
         case TCompileCache::TRemoval::Removed:
           MessageDlg().ShowInformation(QStringLiteral("The app cache folder has been removed."));
           break;
         case TCompileCache::TRemoval::KeptOthers:
           MessageDlg().ShowInformation(QStringLiteral("The app cache has been removed. Its folder is kept with the "
                                                       "files no compile wrote there."));
           break;
         case TCompileCache::TRemoval::Failed:
           MessageDlg().ShowWarning(QStringLiteral("Sorry, the app cache folder cannot be removed."));
           break;
         }
       },
       [this] {
         // Besides a current app and a cache to delete, this needs both the compile and the
         // preview to be idle. When it is greyed, the function after it is asked for a reason and
         // UpdateActions shows that as the hint; an empty answer leaves the usual hint.
         return !IsAppCompiling() && !IsAppRunning() && CurrentApp() &&
                TCompileCache::Exists(CurrentApp()->CacheDirPath());
       },
       [] { return CurrentApp() ? TCompileCache::Refusal(CurrentApp()->CacheDirPath()) : QString(); });
  // Builds a command and its rule from the same path function, so the file that is tested is the
  // file that gets opened. Both work out the path anew each time, for the app current then.
  const auto openOutput = [](QString (*PathOf)(const QString&)) {
    return std::pair<std::function<void()>, std::function<bool()>>(
        [PathOf] { Shared::TSysUtils::ShellOpen(OWN::CurrentOutputFile(PathOf)); },
        [PathOf] { return !OWN::CurrentOutputFile(PathOf).isEmpty(); });
  };
  // openOutput is captured by reference, which holds because bindOutput is called only within this
  // method. What Bind stores keeps nothing but the function pointer, by value.
  const auto bindOutput = [this, &openOutput](const QString& Name, QString (*PathOf)(const QString&)) {
    const auto [execute, enabled] = openOutput(PathOf);
    Bind(Name, execute, enabled);
  };
  bindOutput(QStringLiteral("OpenAppJsFileAction"), &Shared::TProgramPaths::GetAppJSFilePath);
  bindOutput(QStringLiteral("OpenAppFixedFCssFileAction"), &Shared::TProgramPaths::GetAppFixedCSSFilePath);
  bindOutput(QStringLiteral("OpenAppScaledFCssFileAction"), &Shared::TProgramPaths::GetAppScaledCSSFilePath);
  bindOutput(QStringLiteral("OpenAppSharedCssStyleAction"), &Shared::TProgramPaths::GetAppSharedCSSFilePath);
  // This is the folder of the project file, not the output folder, so it needs a saved app but no
  // compile.
  Bind(QStringLiteral("OpenAppFolderAction"),
       [] { Shared::TSysUtils::ShellOpen(QFileInfo(CurrentApp()->FilePath()).absolutePath()); }, savedApp);

  // Run. They act on the app last worked on, also while a program panel
  // has the focus (a click on a line of the messages); each can act exactly
  // when RunCommandRefusal has nothing to say.
  const auto runCommandCanAct = [this](const QString& Name) {
    // The Run commands' rule and the message shown for a refused key both come from
    // RunCommandRefusal, so a new reason added there greys the command and explains it at the same
    // time. Name is copied into the function, since that outlives this call.
    return [this, Name] { return RunCommandRefusal(Name).isEmpty(); };
  };
  // WorkingApp() is not null here: the rule has just been asked, and without a working app it
  // answers that no app is open.
  Bind(QStringLiteral("RunAppAction"), [this] { FCompileCommands->RunApp(AppsModule->WorkingApp()); },
       runCommandCanAct(QStringLiteral("RunAppAction")));
  // A preview whose page has not asked for anything yet still holds its
  // port, so Stop is offered from the start of the run.
  Bind(QStringLiteral("StopRunAppAction"), [this] { FCompileCommands->StopApp(); },
       [this] { return IsAppRunning() || FCompileCommands->IsServing(); });
  Bind(QStringLiteral("CompileAppAction"), [this] { FCompileCommands->CompileAppCommand(); },
       runCommandCanAct(QStringLiteral("CompileAppAction")));
  // Debug has the same conditions as Compile. It does not need earlier output as Run does, since
  // it compiles before it runs.
  Bind(QStringLiteral("DebugAppAction"), [this] { FCompileCommands->DebugApp(); },
       runCommandCanAct(QStringLiteral("DebugAppAction")));

  Bind(QStringLiteral("ProgramOptionsAction"), [this] {
    FOptionsPanel->Show();
    if (!ProgramOptionsDockForm)
      return;
    // Marks the browser list as unchanged on opening, so that the next save rebuilds the toolbar's
    // browser buttons only for changes made from here on (see UpdateProgramOptionsAfterSave).
    ProgramOptionsDockForm->SetBrowsersHasChanged(false);
    if (!ProgramOptionsDockForm->OptionsTreeView()->currentItem())
      ProgramOptionsDockForm->SelectPage(TProgramOptionsDockForm::InterfacePage);
    ProgramOptionsDockForm->OptionsTreeView()->setFocus();
    ProgramOptionsDockForm->SetOptionTab();
  });
  // The tools' Help buttons show the help panel.
  Bind(QStringLiteral("CreateAppBatAction"),
       [this] {
         // The dialog lives on the stack and exec() returns when it closes. Its help handler
         // therefore has to be set before exec(), and is needed no longer than the dialog.
         TAppBatFileForm form(CurrentApp()->FilePath(), this);
         form.OnShowHelpTopic = [](TAppBatFileForm*, const QString& Topic) { ShowProgramHelpTopic(Topic); };
         form.exec();
       },
       savedApp);
  Bind(QStringLiteral("MinimizeAppCodeAction"),
       [this] {
         TCodeMinimizerForm form(CurrentApp()->GetOutputDir(), this);
         form.OnShowHelpTopic = [](TCodeMinimizerForm*, const QString& Topic) { ShowProgramHelpTopic(Topic); };
         form.exec();
       },
       [] {
         // The minimizer is offered only when app.js, fixed.css and scaled.css all exist in the
         // output folder, so after a compile. A missing shared.css does not grey it.
         return OWN::SavedAppCurrent() && !OWN::CurrentOutputFile(&Shared::TProgramPaths::GetAppJSFilePath).isEmpty() &&
                !OWN::CurrentOutputFile(&Shared::TProgramPaths::GetAppFixedCSSFilePath).isEmpty() &&
                !OWN::CurrentOutputFile(&Shared::TProgramPaths::GetAppScaledCSSFilePath).isEmpty();
       });
  Bind(QStringLiteral("KeyStoreFilesAction"), [this] {
    TKeyStoreToolForm form(this);
    form.OnShowHelpTopic = [](TKeyStoreToolForm*, const QString& Topic) { ShowProgramHelpTopic(Topic); };
    form.exec();
  });
  Bind(QStringLiteral("CheckForUpdatesAction"), [this] { CheckForUpdates(); });
  Bind(QStringLiteral("AIToolsCodGenAction"), [this] { FAICodGenPanel->Show(); });
  // The cast gives null when the panel does not hold the chat form, and then the command only
  // shows the panel.
  Bind(QStringLiteral("AIToolChatConvAction"), [this] {
    // The command reloads the chat page each time (the conversation itself
    // stays in the AI client holders).
    if (auto* chat = qobject_cast<TProgramAIChatConvDockForm*>(FAIChatConvPanel->widget()))
      chat->LoadChatBrowser();
    FAIChatConvPanel->Show();
  });
  Bind(QStringLiteral("ProgramHelpAction"), [] { ShowProgramHelpTopic(QStringLiteral("index.html")); });
  // Opens the same start page as Product help, but outside the program, in the language of the
  // interface or in en-US when there is no configuration.
  Bind(QStringLiteral("HelpInBrowserAction"), [] {
    Shared::TSysUtils::ShellOpen(Shared::TProgramPaths::GetProgramHelpFilePath(
        Shared::ProgramConfig ? Shared::ProgramConfig->GUI.Language : QStringLiteral("en-US"), QStringLiteral("index.html")));
  });
  Bind(QStringLiteral("ProgramHistoryAction"),
       [] { Shared::TSysUtils::ShellOpen(Shared::TProgramPaths::GetProgramHistoryPath()); });
  Bind(QStringLiteral("ProgramLicenseAction"),
       [] { Shared::TSysUtils::ShellOpen(Shared::TProgramPaths::GetProgramLicensePath()); });
  // The maker's pages open in the web browser panel.
  const auto makerPage = [](const QString& Path) {
    // The theme is read at the click and not when the command is bound, so the address follows a
    // theme changed since the start. Without a browser form the command does nothing.
    return [Path] {
      if (ProgramWebBrowserDockForm)
        ProgramWebBrowserDockForm->ShowAddress(MakerPageUrl(Path, Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme));
    };
  };
  Bind(QStringLiteral("QuorvelWebsiteAction"), makerPage(QStringLiteral("/")));
  Bind(QStringLiteral("SupportForumAction"), makerPage(QStringLiteral("/support/")));
  // Docks the panel as a tabbed document of the program's own site, whichever app is current, and
  // fills it in afterwards.
  Bind(QStringLiteral("ProgramAboutAction"), [this] {
    TDockingUtils::DockAsTabbedDoc(FDockSite, FAboutPanel);
    if (ProgramAboutDockForm)
      ProgramAboutDockForm->LoadAboutInfo();
  });
}

// Builds the menu bar and the menu of the document tabs from lists of action names, where "-" is a
// separator. It must run after CreateActions: add leaves out a name it does not find, but the
// recents menu takes its caption from its action without a test.
void TVtIdeMainForm::CreateMenus()
{
  const auto add = [this](QMenu* Menu, const QStringList& Names) {
    for (const QString& name : Names) {
      if (name == QStringLiteral("-"))
        Menu->addSeparator();
      else if (QAction* action = FActions.value(name))
        Menu->addAction(action);
    }
  };
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainActionsMenuBar"));
  TVclUtils::NameExtensionButton(bar);
  QMenu* fileMenu = bar->addMenu(Shared::Translate(QStringLiteral("&File")));
  add(fileMenu, {QStringLiteral("NewAppAction")});
  // The recents entry is a submenu and not the action itself, so the action's state does not reach
  // it by itself; UpdateActions copies it over. It is added between New and the rest to keep its
  // place in the menu.
  FRecentsMenu = fileMenu->addMenu(FActions.value(QStringLiteral("RecentFilesAction"))->text());
  FRecentsMenu->setObjectName(QStringLiteral("RecentsMenu"));
  add(fileMenu, {QStringLiteral("-"), QStringLiteral("OpenAction"), QStringLiteral("OpenSampleAction"),
                 QStringLiteral("-"), QStringLiteral("SaveAction"), QStringLiteral("SaveAsAction"),
                 QStringLiteral("SaveAllAction"), QStringLiteral("-"), QStringLiteral("CloseAction"),
                 QStringLiteral("CloseOthersAction"), QStringLiteral("CloseAllAction"), QStringLiteral("-"),
                 QStringLiteral("ExitProgramAction")});
  add(bar->addMenu(Shared::Translate(QStringLiteral("&View"))),
      {QStringLiteral("WelcomeDockViewAction"), QStringLiteral("MessagesDockViewAction")});
  // Its commands' hints say why one is greyed (the cache folder a link).
  QMenu* appMenu = bar->addMenu(Shared::Translate(QStringLiteral("&App")));
  // Qt menus show no tooltips unless told to. Without this the reason for a greyed Delete app
  // cache would be seen in the status tip alone.
  appMenu->setToolTipsVisible(true);
  add(appMenu,
      {QStringLiteral("NewViewAction"), QStringLiteral("RemoveViewAction"), QStringLiteral("-"),
       QStringLiteral("MoveViewUpAction"), QStringLiteral("MoveViewDownAction"), QStringLiteral("-"),
       QStringLiteral("NewDialogAction"), QStringLiteral("RemoveDialogAction"), QStringLiteral("-"),
       QStringLiteral("NewFrameAction"), QStringLiteral("RemoveFrameAction"), QStringLiteral("-"),
       QStringLiteral("AppSearchDockViewAction"), QStringLiteral("AppOptionsDockViewAction"),
       QStringLiteral("ShowAppFilesManagerAction"), QStringLiteral("ShowAppFunctionsManagerAction"),
       QStringLiteral("-"), QStringLiteral("AppResourcesDockViewAction"), QStringLiteral("AppLanguagesDockViewAction"),
       QStringLiteral("-"), QStringLiteral("DeleteAppCacheAction"), QStringLiteral("-"),
       QStringLiteral("OpenAppJsFileAction"), QStringLiteral("OpenAppFolderAction"), QStringLiteral("-"),
       QStringLiteral("OpenAppFixedFCssFileAction"), QStringLiteral("OpenAppScaledFCssFileAction"),
       QStringLiteral("OpenAppSharedCssStyleAction")});
  add(bar->addMenu(Shared::Translate(QStringLiteral("&Run"))),
      {QStringLiteral("RunAppAction"), QStringLiteral("StopRunAppAction"), QStringLiteral("-"),
       QStringLiteral("CompileAppAction"), QStringLiteral("DebugAppAction")});
  // The separator at the top does not show: a QMenu hides separators at its start and end and
  // joins neighbouring ones, unless its collapsing is turned off.
  add(bar->addMenu(Shared::Translate(QStringLiteral("&Tools"))),
      {QStringLiteral("-"), QStringLiteral("ProgramOptionsAction"), QStringLiteral("-"),
       QStringLiteral("CreateAppBatAction"), QStringLiteral("-"), QStringLiteral("MinimizeAppCodeAction"),
       QStringLiteral("-"), QStringLiteral("KeyStoreFilesAction"), QStringLiteral("-"),
       QStringLiteral("AIToolsCodGenAction"), QStringLiteral("AIToolChatConvAction")});
  add(bar->addMenu(Shared::Translate(QStringLiteral("&Help"))),
      {QStringLiteral("ProgramHelpAction"), QStringLiteral("HelpInBrowserAction"), QStringLiteral("-"),
       QStringLiteral("ProgramHistoryAction"), QStringLiteral("ProgramLicenseAction"), QStringLiteral("-"),
       QStringLiteral("QuorvelWebsiteAction"), QStringLiteral("-"), QStringLiteral("CheckForUpdatesAction"),
       QStringLiteral("-"), QStringLiteral("ProgramAboutAction")});
  // Finds the submenus too, as findChildren searches all levels. Each menu refreshes the commands
  // just before it opens, so the user never sees states left from the last timer tick.
  for (QMenu* menu : bar->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

  // This menu belongs to the window and not to the menu bar, so the loop above would not find it
  // even if it came later. That is why it gets its own refresh at the end of the method.
  FTabsPopupMenu = new QMenu(this);
  FTabsPopupMenu->setObjectName(QStringLiteral("TabsPopupMenu"));
  QMenu* newMenu = FTabsPopupMenu->addMenu(Shared::Translate(QStringLiteral("New")));
  newMenu->setObjectName(QStringLiteral("TabsNewMenu"));
  // The separator sets the new app apart from the kinds of text file that the loop below adds
  // after it.
  add(newMenu, {QStringLiteral("NewAppAction"), QStringLiteral("-")});
  // New text files open in editor documents of the program's site.
  for (TFileEditorDocument::TFileKind kind : TFileEditorDocument::FileKinds())
    connect(newMenu->addAction(TFileEditorDocument::NewItemCaption(kind)), &QAction::triggered, this, [this, kind] {
      // The documents object is created at the first showing; before that the item does nothing.
      if (FFileDocuments)
        FFileDocuments->NewDocument(kind);
    });
  add(FTabsPopupMenu, {QStringLiteral("-"), QStringLiteral("OpenAction"), QStringLiteral("OpenSampleAction"),
                       QStringLiteral("-"), QStringLiteral("SaveAction"), QStringLiteral("SaveAsAction"),
                       QStringLiteral("SaveAllAction"), QStringLiteral("-"), QStringLiteral("CloseAction"),
                       QStringLiteral("CloseOthersAction"), QStringLiteral("CloseAllAction")});
  connect(FTabsPopupMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

// Fills the toolbar with the fixed commands. The browser buttons are not among them: they are
// appended at the end, so UpdateProgramOptionsAfterSave can tell a separator standing last as
// theirs. The list here therefore ends with a command and not with "-".
void TVtIdeMainForm::CreateToolbar()
{
  FMainToolbar = addToolBar(Shared::Translate(QStringLiteral("Main")));
  FMainToolbar->setObjectName(QStringLiteral("MainActionsToolbar"));
  TVclUtils::NameExtensionButton(FMainToolbar);
  FMainToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FMainToolbar->setMovable(false);
  FMainToolbar->addAction(FActions.value(QStringLiteral("NewAppAction")));
  FRecentsToolButton = new QToolButton(FMainToolbar);
  FRecentsToolButton->setObjectName(QStringLiteral("RecentsToolButton"));
  // A click on the button runs Recents, and so opens the first file, while the arrow beside it
  // opens the menu. The button takes its icon, hint and enabled state from the action.
  FRecentsToolButton->setDefaultAction(FActions.value(QStringLiteral("RecentFilesAction")));
  FRecentsToolButton->setMenu(new QMenu(FRecentsToolButton));
  FRecentsToolButton->setPopupMode(QToolButton::MenuButtonPopup);
  FMainToolbar->addWidget(FRecentsToolButton);
  const QStringList items = {
      QStringLiteral("-"), QStringLiteral("OpenAction"), QStringLiteral("OpenSampleAction"), QStringLiteral("-"),
      QStringLiteral("SaveAction"), QStringLiteral("SaveAsAction"), QStringLiteral("SaveAllAction"),
      QStringLiteral("-"), QStringLiteral("NewViewAction"), QStringLiteral("NewDialogAction"),
      QStringLiteral("NewFrameAction"), QStringLiteral("RemoveViewAction"), QStringLiteral("RemoveDialogAction"),
      QStringLiteral("RemoveFrameAction"), QStringLiteral("-"), QStringLiteral("AppSearchDockViewAction"),
      QStringLiteral("AppOptionsDockViewAction"), QStringLiteral("ShowAppFilesManagerAction"),
      QStringLiteral("ShowAppFunctionsManagerAction"), QStringLiteral("-"),
      QStringLiteral("AppResourcesDockViewAction"), QStringLiteral("AppLanguagesDockViewAction"),
      QStringLiteral("-"), QStringLiteral("ProgramOptionsAction"), QStringLiteral("-"),
      QStringLiteral("RunAppAction"), QStringLiteral("StopRunAppAction"), QStringLiteral("-"),
      QStringLiteral("CompileAppAction"), QStringLiteral("DebugAppAction")};
  // Each name must be one that CreateActions added: unlike add in CreateMenus, this loop does not
  // leave out unknown names.
  for (const QString& item : items) {
    if (item == QStringLiteral("-"))
      FMainToolbar->addSeparator();
    else
      FMainToolbar->addAction(FActions.value(item));
  }
}

bool TVtIdeMainForm::IsAvailableWhileBusy(const QString& ActionName)
{
  // A list of what is allowed, so a new command is refused during a long operation until it is
  // named here. The set is built once, at the first call.
  static const QSet<QString> availableWhileBusy = {
      QStringLiteral("ExitProgramAction"), QStringLiteral("WelcomeDockViewAction"),
      QStringLiteral("MessagesDockViewAction"), QStringLiteral("ProgramHelpAction")};
  return availableWhileBusy.contains(ActionName);
}

// Goes through the reasons in order and returns the first that applies, so the user reads one
// reason at a time. During a long operation with no app open, for example, the answer is that no
// app is open. The text is already translated and goes to the messages panel as it is.
QString TVtIdeMainForm::RunCommandRefusal(const QString& ActionName) const
{
  TAppModule* app = AppsModule ? AppsModule->WorkingApp() : nullptr;
  if (!app)
    return Shared::Translate(QStringLiteral("No app is open."));
  // Captions() may hold several operations, one started within another; the message names them
  // all, separated by commas.
  if (FBusyOperations->IsBusy())
    return Shared::Format(Shared::Translate(QStringLiteral("%s is still running.")),
                  {FBusyOperations->Captions().join(QStringLiteral(", "))});
  if (IsAppRunning())
    return Shared::Translate(QStringLiteral("The app preview is running: stop it first (F7)."));
  // Only Run needs finished output. The empty path is tested before the disk, so that an index
  // file which happens to lie under a relative path is not taken for this app's.
  if (ActionName == QLatin1String("RunAppAction")) {
    // A never-saved app has no output folder of its own (its output path
    // is relative to wherever the program was started).
    if (app->FilePath().isEmpty() ||
        !QFileInfo::exists(Shared::TProgramPaths::GetOutputIndex(app->GetOutputDir())))
      return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" has not been compiled yet: compile it first (Ctrl+F9).")),
                    {app->AppName()});
    // Run is decided here; the test for a running compile below concerns only Compile and Debug.
    return QString();
  }
  // The compile commands refuse a second compile themselves as well.
  if (IsAppCompiling())
    return Shared::Translate(QStringLiteral("A compile is running."));
  return QString();
}

// Called for a key before Qt looks up its shortcut. If the refresh enables the command, Qt then
// runs it in the usual way and nothing more happens here. If it stays greyed, Qt would drop the
// key, so for the three Run commands the reason is written to the messages panel.
void TVtIdeMainForm::CommandKeyPressed(int Key)
{
  // Comes before everything else: the loop below reads isEnabled(), and commands without a
  // message, such as Save, need the refresh too.
  UpdateActions();
  // Only where the key reaches the commands: not in a modal dialog, not in
  // another window of the program.
  if (QApplication::activeModalWidget() || !isActiveWindow())
    return;
  for (const QString& name :
       {QStringLiteral("RunAppAction"), QStringLiteral("CompileAppAction"), QStringLiteral("DebugAppAction")}) {
    const QAction* action = FActions.value(name);
    // Key holds the modifiers as well, so Ctrl+F9 matches Compile and plain F9 matches Debug. An
    // action without a shortcut is passed over before its first key is read. Only that first key
    // is compared, which is enough for shortcuts of one combination.
    if (!action || action->isEnabled() || action->shortcut().isEmpty() || action->shortcut()[0].toCombined() != Key)
      continue;
    const QString refusal = RunCommandRefusal(name);
    if (refusal.isEmpty() || !ProgramMessagesDockForm)
      continue;
    // The panel is brought into view first; a line written to a hidden panel would leave the key
    // without a visible answer.
    FMessagesPanel->Show();
    ProgramMessagesDockForm->Info(refusal);
  }
}

// Asks every bound command's rule again and sets its action to match. It runs often (on the timer,
// before a menu opens, at a command's key and after a command), so the rules should stay quick and
// change nothing.
void TVtIdeMainForm::UpdateActions()
{
  // While a long operation lets messages through, only commands that touch
  // no app or file stay available (their shortcuts too); Exit asks to
  // cancel the operation first.
  const bool busy = FBusyOperations->IsBusy();
  for (auto it = FActionInfos.cbegin(); it != FActionInfos.cend(); ++it) {
    bool enabled = false;
    // A rule that throws counts as a no. One failing rule then neither stops the refresh of the
    // remaining actions nor sends an exception into the timer or menu event that called this.
    try {
      // The order matters: during a long operation a command off the allowed list is greyed
      // without asking its rule, which might look at an app the operation is working on.
      enabled = it.value().Execute && !(busy && !IsAvailableWhileBusy(it.key()->objectName())) &&
                (!it.value().Enabled || it.value().Enabled());
    } catch (...) {
      enabled = false;
    }
    it.key()->setEnabled(enabled);
    // Actions bound without Why keep the hint AddAction gave them. For the others it is set at
    // each refresh: the reason while greyed, the usual hint from the "Hint" property once enabled
    // or when there is no reason to give.
    if (it.value().Why) {
      QString why;
      try {
        why = enabled ? QString() : it.value().Why();
      } catch (...) {
        why.clear();
      }
      const QString hint = why.isEmpty() ? it.key()->property("Hint").toString() : why;
      it.key()->setToolTip(hint);
      it.key()->setStatusTip(hint);
    }
  }
  // Has to follow the loop, which has just set the action this reads. The test covers a refresh
  // made before CreateMenus.
  if (FRecentsMenu)
    FRecentsMenu->menuAction()->setEnabled(FActions.value(QStringLiteral("RecentFilesAction"))->isEnabled());
  // The browser buttons follow the app last worked on like the Run commands
  // do, and are off while a long operation runs.
  if (FExternalBrowsers) {
    // The browsers' own rules run first and would enable the buttons again, so the switching off
    // for a long operation has to come after them.
    FExternalBrowsers->UpdateActions();
    if (busy)
      for (QAction* action : FExternalBrowsers->Actions())
        action->setEnabled(false);
  }
}

// Does nothing without an app or the apps module, so callers need not test. Refreshing the recent
// files is left to the caller, as SaveAsAction does.
void TVtIdeMainForm::SaveAppAs(TAppModule* App)
{
  if (App && AppsModule)
    AppsModule->SaveAs(App);
}

} // namespace Vantaro::Designtime

namespace Vantaro::Designtime {

// Carries saved options over to what is already on screen. The order counts: the lists are put
// right before the welcome page and the recents menu show them, and the theme comes last because
// its answer may close the program.
void TVtIdeMainForm::UpdateProgramOptionsAfterSave()
{
  if (!Shared::ProgramConfig)
    return;
  // Every open design surface takes the saved designer scheme.
  if (AppsModule)
    for (TAppModule* app : AppsModule->AppsList())
      if (TAppMainDockForm* form = AppsModule->DockFormOf(app))
        form->ApplyDesignerSettings();
  // Both lists are brought within their rules before anything reads them; the welcome page loaded
  // just below would otherwise show entries that are about to go.
  Shared::ProgramConfig->History.FixHistory();
  Shared::ProgramConfig->RecentFiles.FixRecentFiles();
  if (ProgramWelcomeDockForm)
    ProgramWelcomeDockForm->LoadWelcome();
  TProgramOptionsDockForm* options = ProgramOptionsDockForm;
  // The flag is cleared once the change is shown, so the next save does not rebuild the recents
  // for nothing. The browser flag below works the same way.
  if (options && options->RecentsHasChanged()) {
    UpdateRecentFilesToolbarItems();
    options->SetRecentsHasChanged(false);
  }
  if (options && options->BrowsersHasChanged()) {
    if (FExternalBrowsers) {
      // The browser buttons close the toolbar, after a separator of their own.
      FExternalBrowsers->CreateBrowserActions();
      // Read after the browser actions have been made anew, to see how the toolbar ends now. A
      // separator standing last has no buttons behind it, so it goes; otherwise repeated saves
      // would pile up separators, and an emptied browser list would leave one behind.
      const QList<QAction*> items = FMainToolbar->actions();
      if (!items.isEmpty() && items.constLast()->isSeparator())
        FMainToolbar->removeAction(items.constLast());
      if (!FExternalBrowsers->Actions().isEmpty()) {
        FMainToolbar->addSeparator();
        FMainToolbar->addActions(FExternalBrowsers->Actions());
      }
      // The new buttons have not been through a refresh yet. This sets their states now, which
      // includes greying them if a long operation is running.
      UpdateActions();
    }
    options->SetBrowsersHasChanged(false);
  }
  // The dock site is locked exactly while the dark interface is applied.
  const bool darkApplied = FDockSite->UndockLocked();
  // The saved theme is compared with the one in use, not with the one saved before. Started light
  // and saved as dark, the program asks; saved as light again before a restart, it does not, since
  // nothing differs any more.
  if (!options || Shared::ProgramConfig->GUI.DarkTheme == darkApplied)
    return;
  // A no changes nothing here: the saved theme waits for the next start, and each later save asks
  // again as long as it differs from the one in use.
  if (!MessageDlg().Confirm(
          QStringLiteral("The interface option theme require to restart the program, do you want to restart now?"),
          Shared::TMsgDlgBtn::Yes))
    return;
  // Closing frees the options panel, whose Save is still on the stack.
  QTimer::singleShot(0, this, [this] {
    // close() is false when the window refuses to close, for instance because the user cancelled.
    // The new instance is started only after a real close, so the two do not run side by side over
    // the same open apps.
    if (close())
      TSecondInstance::RestartProgram({});
  });
}

} // namespace Vantaro::Designtime
