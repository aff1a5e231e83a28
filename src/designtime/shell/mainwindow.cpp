#include "designtime/shell/mainwindow.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/chatpanel.h"
#include "designtime/ai/codegenpanel.h"
#include "designtime/designer/iconpickerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/confirmreplaceform.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/aboutpanel.h"
#include "designtime/shell/externalbrowsers.h"
#include "designtime/shell/fileeditordocuments.h"
#include "designtime/shell/helppanel.h"
#include "designtime/shell/welcomepanel.h"
#include "designtime/widgets/idleheaptrim.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/shell/optionspanel.h"
#include "designtime/widgets/progresswindow.h"
#include "designtime/shell/secondinstance.h"
#include "designtime/shell/updatecheck.h"
#include "editor/highlightersmodule.h"
#include "editor/monacoeditorform.h"
#include "editor/monacoeditorpool.h"
#include "shared/appmaker.h"
#include "shared/apppluginsmodule.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/requisitesmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <exception>

namespace Vantaro::Designtime {

TVtIdeMainForm* VtIdeMainForm = nullptr;

namespace {
namespace OWN {

// After the first showing: the welcome and help pages load first.
constexpr int EditorWarmUpDelayMs = 3000;

void InfoLine(const QString& Text)
{
  if (ProgramMessagesDockForm)
    ProgramMessagesDockForm->Info(Text);
}

// The dark interface: slate-grey windows with the dark backgrounds the
// inspectors and code boxes also use.
QPalette DarkPalette()
{
  QPalette palette;
  const QColor window(0x36, 0x45, 0x4b);
  const QColor base(0x1c, 0x2a, 0x35);
  const QColor text(0xe6, 0xea, 0xed);
  const QColor disabledText(0x8a, 0x96, 0x9c);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window.darker(115));
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabledText);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xb8));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(0x6f, 0xb3, 0xf2));
  palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
  return palette;
}

} // namespace OWN
} // namespace

TVtIdeMainForm::TVtIdeMainForm(const QStringList& Arguments, QWidget* Parent)
    : TRoundedCornerForm<QMainWindow>(Parent), FArguments(Arguments)
{
  VtIdeMainForm = this;
  SetProgramCommands(this);
  setObjectName(QStringLiteral("VtIdeMainForm"));
  setWindowTitle(QStringLiteral("Quorvel Vantaro"));
  move(20, 20);
  resize(1553, 903);
  FBusyOperations = new TBusyOperations(this);
  connect(FBusyOperations, &TBusyOperations::Finished, this, [this] {
    // The user asked to close while an operation ran: now that nothing of
    // it is on the stack any more, close for real.
    if (FCloseWhenIdle) {
      FCloseWhenIdle = false;
      QTimer::singleShot(0, this, [this] { close(); });
    }
    UpdateActions();
  });
  FCompileCommands = new TCompileCommands(this, FBusyOperations, this);
  FCompileCommands->OnStateChange = [this](TCompileCommands*) { UpdateActions(); };
  FCompileCommands->OnShowMessages = [this](TCompileCommands*) { FMessagesPanel->Show(); };
  FAppPrompts = std::make_unique<TWidgetAppPrompts>();
  CreateDockSite();
  CreateActions();
  CreateMenus();
  CreateToolbar();
  FCmdLineTimer = new QTimer(this);
  FCmdLineTimer->setSingleShot(true);
  FCmdLineTimer->setInterval(1);
  connect(FCmdLineTimer, &QTimer::timeout, this, [this] { CmdLineTimerTimer(); });
  FVersionTimer = new QTimer(this);
  FVersionTimer->setSingleShot(true);
  FVersionTimer->setInterval(3000);
  connect(FVersionTimer, &QTimer::timeout, this, [this] { VersionTimerTimer(); });
  FNewReleaseCheck = [](QString& Error) { return TProgramServerUtils::NewProgramVersionExists(&Error); };
  FUpdateTimer = new QTimer(this);
  FUpdateTimer->setInterval(250);
  connect(FUpdateTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
  FHeapTrim = new TIdleHeapTrim(this);
  FormCreate();
}

TVtIdeMainForm::~TVtIdeMainForm()
{
  FreeServices();
  if (VtIdeMainForm == this)
    VtIdeMainForm = nullptr;
  WithdrawProgramCommands(this);
}

QList<TDockPanel*> TVtIdeMainForm::ProgramPanels() const
{
  return {FMessagesPanel, FWelcomePanel,   FOptionsPanel, FHelpPanel,
          FWebBrowserPanel, FAboutPanel, FAICodGenPanel, FAIChatConvPanel};
}

void TVtIdeMainForm::CreateDockSite()
{
  FDockSite = new TDockSite(this, QStringLiteral("DockSite"));
  const auto newPanel = [this](const char* Name, const char* Caption, int Image, bool Document) {
    auto* panel = new TDockPanel(QString::fromLatin1(Name), Shared::Translate(QString::fromLatin1(Caption)),
                                 Document ? TDockClientKind::Document : TDockClientKind::Tool, this);
    panel->SetImageIndex(Image);
    panel->SetClosable(true);
    return panel;
  };
  FMessagesPanel = newPanel("ProgramMessagesDockPanel", "Messages", 24, false);
  FWelcomePanel = newPanel("ProgramWelcomeDockPanel", "Welcome Page", 33, true);
  FOptionsPanel = newPanel("ProgramOptionsDockPanel", "Program Options", 36, true);
  FHelpPanel = newPanel("ProgramHelpDockPanel", "Program Help", 27, false);
  FWebBrowserPanel = newPanel("ProgramWebBrowserDockPanel", "Web Browser", 41, true);
  FAboutPanel = newPanel("ProgramAboutDockPanel", "About Quorvel Vantaro", 45, true);
  FAICodGenPanel = newPanel("ProgramAICodGenDockPanel", "AI tool - Code generation", 65, false);
  FAIChatConvPanel = newPanel("ProgramAIChatConvDockPanel", "AI tool - Chat conversation", 65, false);

  // The design layout: the documents (welcome page first) in the middle,
  // the messages below, help and the AI tools sharing the right side.
  for (TDockPanel* panel : {FOptionsPanel, FHelpPanel, FWebBrowserPanel, FAboutPanel, FAICodGenPanel,
                            FAIChatConvPanel})
    panel->hide();
  FDockSite->AddPanel(FWelcomePanel);
  for (TDockPanel* panel : {FOptionsPanel, FWebBrowserPanel, FAboutPanel}) {
    FDockSite->AddPanel(panel);
    FDockSite->TabifyPanels(FWelcomePanel, panel);
  }
  FDockSite->AddPanel(FMessagesPanel, Qt::BottomDockWidgetArea);
  FDockSite->AddPanel(FHelpPanel, Qt::RightDockWidgetArea);
  FDockSite->AddPanel(FAICodGenPanel, Qt::RightDockWidgetArea);
  FDockSite->AddPanel(FAIChatConvPanel, Qt::RightDockWidgetArea);
  FDockSite->TabifyPanels(FHelpPanel, FAICodGenPanel);
  FDockSite->TabifyPanels(FAICodGenPanel, FAIChatConvPanel);
  resizeDocks({FMessagesPanel}, {180}, Qt::Vertical);
  resizeDocks({FHelpPanel}, {380}, Qt::Horizontal);
  FWelcomePanel->raise();
  FDockSite->StoreDesignLayout();

  FDockSite->DocumentArea()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FDockSite->DocumentArea(), &QWidget::customContextMenuRequested, this, [this](const QPoint& Position) {
    if (FTabsPopupMenu)
      FTabsPopupMenu->popup(FDockSite->DocumentArea()->mapToGlobal(Position));
  });
  FDockSite->DocumentArea()->installEventFilter(this);
}

void TVtIdeMainForm::FormCreate()
{
  FStartTime = QDateTime::currentDateTime();
  ApplyInterfaceStyle();
  FFirstMouseXMovement = -1;
  FActionsImgsCountAtStart = 0;
  for (const QAction* action : std::as_const(FActions))
    if (!action->icon().isNull())
      ++FActionsImgsCountAtStart;
  FMainActionsToolbarItemsAtStart = int(FMainToolbar->actions().size());

  delete Shared::RequisitesModule;
  Shared::RequisitesModule = new Shared::TRequisitesModule();
  Shared::RequisitesModule->OnRequisiteError = [this](Shared::TRequisitesModule*) { RequisiteError(); };
  if (!Shared::RequisitesModule->CheckRequisites()) {
    FCreated = false;
    return;
  }

  auto* messages = new TProgramMessagesDockForm(FMessagesPanel);
  FMessagesPanel->setWidget(messages);
  messages->show();
  OWN::InfoLine(Shared::Format(Shared::Translate(QStringLiteral("Program starts at %s")), {Shared::TimeText(FStartTime.time())}));
  FCreated = true;
}

void TVtIdeMainForm::RequisiteError()
{
  MessageDlg().ShowError(
      QStringLiteral("Quorvel Vantaro detect a problem with the program requisites and cannot solve it. Please, "
                     "reinstall Quorvel Vantaro. The program cannot continue and must be terminated now."));
}

void TVtIdeMainForm::ApplyInterfaceStyle()
{
  const bool dark = Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
  // Torn-out panels would keep the light frame of the window system.
  FDockSite->SetUndockLocked(dark);
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  if (!style) {
    MessageDlg().ShowError(Shared::Format(Shared::Translate(QStringLiteral("The interface style \"%s\" cannot be applied.")),
                                  {dark ? QStringLiteral("Windows10 SlateGray") : QStringLiteral("Windows")}));
    return;
  }
  QApplication::setStyle(style);
  QApplication::setPalette(dark ? OWN::DarkPalette() : style->standardPalette());
}

void TVtIdeMainForm::showEvent(QShowEvent* Event)
{
  TRoundedCornerForm<QMainWindow>::showEvent(Event);
  if (FFirstShowingDone || !FCreated)
    return;
  FFirstShowingDone = true;
  FormShow();
}

QWidget* TVtIdeMainForm::CreateProgramOptionsForm(TDockPanel* Panel)
{
  auto* options = new TProgramOptionsDockForm(Panel);
  options->OnShowHelpTopic = [](TProgramOptionsDockForm*, const QString& Topic, const QString& Anchor) {
    ShowProgramHelpTopic(Topic, Anchor);
  };
  options->OnOptionsSaved = [this](TProgramOptionsDockForm*) { UpdateProgramOptionsAfterSave(); };
  // Cleared projects leave the welcome page at once: a click on one would
  // find it no longer listed and do nothing.
  options->OnReloadWelcome = [](TProgramOptionsDockForm*) {
    if (ProgramWelcomeDockForm)
      ProgramWelcomeDockForm->LoadWelcome();
  };
  options->OnCloseMainForm = [this](TProgramOptionsDockForm*) { return close(); };
  options->OnRestartProgram = [](TProgramOptionsDockForm*, const QStringList& Arguments) {
    TSecondInstance::RestartProgram(Arguments);
  };
  return options;
}

void TVtIdeMainForm::CreatePanelForms()
{
  // The panel forms of the program panels, in their creation order; each
  // panel's own content replaces its empty page when its form exists.
  const QList<QPair<TDockPanel*, QString>> forms = {
      {FOptionsPanel, QStringLiteral("ProgramOptionsDockForm")},
      {FHelpPanel, QStringLiteral("ProgramHelpDockForm")},
      {FWelcomePanel, QStringLiteral("ProgramWelcomeDockForm")},
      {FWebBrowserPanel, QStringLiteral("ProgramWebBrowserDockForm")},
      {FAboutPanel, QStringLiteral("ProgramAboutDockForm")},
      {FAICodGenPanel, QStringLiteral("ProgramAICodGenDockForm")},
      {FAIChatConvPanel, QStringLiteral("ProgramAIChatConvDockForm")}};
  // The page panels: help, welcome, web browser and about.
  const auto pageForm = [this](TDockPanel* Panel) -> QWidget* {
    TProgramPageDockForm* form = nullptr;
    if (Panel == FHelpPanel) {
      form = new TProgramHelpDockForm(Panel);
    } else if (Panel == FWebBrowserPanel) {
      form = new TProgramWebBrowserDockForm(Panel);
      form->OnShowPanel = [this](TProgramPageDockForm*) { TDockingUtils::DockAsTabbedDoc(FDockSite, FWebBrowserPanel); };
      return form;
    } else if (Panel == FAboutPanel) {
      form = new TProgramAboutDockForm(Panel);
      form->OnShowPanel = [this](TProgramPageDockForm*) { TDockingUtils::DockAsTabbedDoc(FDockSite, FAboutPanel); };
      return form;
    } else if (Panel == FWelcomePanel) {
      auto* welcome = new TProgramWelcomeDockForm(Panel);
      // Not from inside the page's message: opening lets messages through.
      welcome->OnOpenProject = [this](TProgramWelcomeDockForm*, const QString& FilePath) {
        QTimer::singleShot(0, this, [this, FilePath] {
          if (!FClosing)
            RunWhenIdle([this, FilePath] { OpenAppOrFile(FilePath); });
        });
      };
      form = welcome;
    } else {
      return new QWidget(Panel);
    }
    form->OnShowPanel = [Panel](TProgramPageDockForm*) { Panel->Show(); };
    return form;
  };
  for (const auto& [panel, name] : forms) {
    QWidget* form = panel == FOptionsPanel      ? CreateProgramOptionsForm(panel)
                    : panel == FAICodGenPanel   ? new TProgramAICodGenDockForm(panel)
                    : panel == FAIChatConvPanel ? new TProgramAIChatConvDockForm(panel)
                                                : pageForm(panel);
    form->setObjectName(name);
    form->setAutoFillBackground(true);
    form->setBackgroundRole(QPalette::Base);
    panel->setWidget(form);
    form->show();
  }
  for (TDockPanel* panel : ProgramPanels())
    panel->OnEnter = [this](TDockPanel* Sender) { ProgramPanelEnter(Sender); };
}

void TVtIdeMainForm::FormShow()
{
  // 1. The AI client holders, from the settings.
  delete OllamaAITools;
  OllamaAITools = new TOllamaAITools(Shared::ProgramConfig ? Shared::ProgramConfig->OllamaAIToolConfig.ApiUrl
                                                           : Shared::TOllamaAIToolConfig().ApiUrl);
  delete OpenAITools;
  OpenAITools = new TOpenAITools(Shared::ProgramConfig ? Shared::ProgramConfig->OpenAIToolConfig.ApiKey : QString());
  // 2. The plug-in catalogue and the open-apps registry.
  delete Shared::AppPluginsModule;
  Shared::AppPluginsModule = new Shared::TAppPluginsModule(Shared::TAppPluginsModule::TReader::Designer);
  for (const QString& message : Shared::AppPluginsModule->LoadMessages())
    OWN::InfoLine(message);
  delete AppsModule;
  new TAppsModule(FDockSite, FBusyOperations, FAppPrompts.get(), this);
  delete HighlightersModule;
  HighlightersModule = new THighlightersModule();
  // 3. The replace confirmation of the search panels.
  delete ConfirmReplaceForm;
  ConfirmReplaceForm = new TConfirmReplaceForm(this);
  // The icons dialog of every code editor; an HTML editor takes the icon
  // element, any other the icon's class text.
  TMonacoEditorForm::SetIconPicker([](QWidget* Owner, bool Html, QString& Icon) {
    return TIconPickerForm::Pick(Owner, QString(), Html ? TResultIconType::ritHtml : TResultIconType::ritText, Icon);
  });
  // 4. The panel forms, and the documents of text files, which act on the
  // program as its panels do.
  CreatePanelForms();
  delete FFileDocuments;
  FFileDocuments = new TFileEditorDocuments(FDockSite, this);
  FFileDocuments->OnEnter = [this](TFileEditorDocument*) { ProgramPanelEnter(nullptr); };
  // "Edit contents" of an app's files manager: a script or stylesheet whose
  // extension names no kind still opens, as plain text.
  AppsModule->OnEditFile = [this](TAppsModule*, const QString& FilePath) {
    if (FFileDocuments)
      FFileDocuments->OpenFile(FilePath, TFileEditorDocument::TFileKind::Text);
  };
  // The first code editor opened should not wait for the editor page to
  // load either: one is warmed once the start-up's own pages are in.
  QTimer::singleShot(OWN::EditorWarmUpDelayMs, this, [] {
    TMonacoEditorPool::Prepare(Shared::TProgramPaths::GetMonacoEditorDirPath(), nullptr, 0);
  });
  // 5. Docking hooks: a floating program panel is always a window of the
  // main window and docks back only into it, so there is nothing to track.
  // 6. QRandomGenerator::global() is seeded by the system. Dropped files
  // are taken from now on.
  setAcceptDrops(true);
  // 7. Elapsed time of the start.
  FEndTime = QDateTime::currentDateTime();
  FElapsedTime = FStartTime.msecsTo(FEndTime);
  OWN::InfoLine(Shared::Format(Shared::Translate(QStringLiteral("Program started. Elapsed time: %s")),
                  {Shared::TimeText(QTime(0, 0).addMSecs(int(FElapsedTime)))}));
  // 8.-9. Window and dock layout.
  RestoreWindowPosition();
  FDockSite->ApplyDesignLayout();
  const QString layoutPath = Shared::TProgramPaths::GetProgramLayoutConfigFilePath();
  if (QFile::exists(layoutPath))
    FDockSite->LoadFromFile(layoutPath);
  // 10. The welcome page.
  if ((Shared::ProgramConfig ? Shared::ProgramConfig->Behaviour.ShowWelcomePage : true) || FWelcomePanel->PanelVisible())
    FWelcomePanel->Show();
  // 11.-12.
  ShowGreeting();
  // The settings file could not be read: the user's settings are back to
  // their defaults, which the user must hear of (it is said once per run:
  // the damaged file has been moved aside).
  if (Shared::ProgramConfig && !Shared::ProgramConfig->LoadMessage().isEmpty())
    MessageDlg().ShowWarning(Shared::ProgramConfig->LoadMessage());
  CreateExternalBrowsers();
  // Where the keyboard starts: without a focus of its own the window's first
  // activation would put it into the welcome page, and entering a program
  // panel clears the current app (the project of the command line included).
  FDockSite->DocumentArea()->setFocus(Qt::OtherFocusReason);
  // 13. A help panel the layout kept open shows the index: its browser is
  // made only when a page is asked for, and nothing else asks at start. (The
  // welcome page opens itself when its panel first shows.)
  if (FHelpPanel->PanelVisible())
    ShowProgramHelpTopic(QStringLiteral("index.html"));
  // 14.
  UpdateRecentFilesToolbarItems();
  UpdateActions();
  FUpdateTimer->start();
  // The enabled states follow the timer; a command's key refreshes them
  // first (see eventFilter).
  QSet<int> shortcutKeys;
  for (const QAction* action : std::as_const(FActions))
    if (!action->shortcut().isEmpty())
      shortcutKeys.insert(action->shortcut()[0].toCombined());
  FShortcutKeyWatch =
    std::make_unique<TShortcutKeyWatch>(std::move(shortcutKeys), [this](int Key) { CommandKeyPressed(Key); });
  qApp->installEventFilter(FShortcutKeyWatch.get());
  FModalCloseWatch = std::make_unique<TModalCloseWatch>(this);
  qApp->installEventFilter(FModalCloseWatch.get());
  // 15. What opens at start.
  if (!FArguments.isEmpty() && FArguments.constFirst().endsWith(QStringLiteral(".kov"), Qt::CaseSensitive)) {
    FCmdLineTimer->start();
    return;
  }
  RunStartupRules();
}

void TVtIdeMainForm::CreateExternalBrowsers()
{
  FExternalBrowsers = new TExternalBrowsers(this);
  FExternalBrowsers->setObjectName(QStringLiteral("ExternalBrowsers"));
  // The buttons debug the app last worked on, as the Run commands do.
  FExternalBrowsers->OnCurrentAppExists = [](TExternalBrowsers*) { return AppsModule && AppsModule->WorkingApp(); };
  FExternalBrowsers->OnAppRunning = [this](TExternalBrowsers*) { return IsAppRunning(); };
  FExternalBrowsers->OnDebugApp = [this](TExternalBrowsers*) {
    // The buttons are refreshed on a timer: one pressed while a long
    // operation lets messages through is refused as the commands are.
    return !FBusyOperations->IsBusy() && FCompileCommands->DebugApp();
  };
  FExternalBrowsers->OnCompilerLine = [](TExternalBrowsers*, const QString& Msg) {
    if (ProgramMessagesDockForm)
      ProgramMessagesDockForm->Compiler(Msg);
  };
  FExternalBrowsers->CreateBrowserActions();
  if (!FExternalBrowsers->Actions().isEmpty()) {
    FMainToolbar->addSeparator();
    FMainToolbar->addActions(FExternalBrowsers->Actions());
  }
}

void TVtIdeMainForm::CmdLineTimerTimer()
{
  FCmdLineTimer->stop();
  if (!OpenAtStartup(FArguments.constFirst()))
    RunStartupRules();
}

bool TVtIdeMainForm::OpenAtStartup(const QString& FilePath)
{
  if (!AppsModule)
    return false;
  try {
    AppsModule->OpenApp(FilePath);
  } catch (const Shared::EVantaroError& E) {
    // A project that is gone or damaged must not end the start: say why
    // and go on with the next rule.
    ShowOperationError(E.Message());
    return false;
  }
  UpdateRecentFilesToolbarItems();
  return AppsModule->CurrentApp() != nullptr;
}

void TVtIdeMainForm::RunStartupRules()
{
  if (!Shared::ProgramConfig || !AppsModule)
    return;
  const Shared::TBehaviourConfig& behaviour = Shared::ProgramConfig->Behaviour;
  if (behaviour.StartWithLastApp) {
    const QStringList recents = Shared::ProgramConfig->RecentFiles.RecentOpenedFiles;
    if (!recents.isEmpty() && OpenAtStartup(recents.constFirst()))
      return;
    const QStringList favourites = Shared::ProgramConfig->RecentFiles.FavoriteOpenedFiles;
    if (!favourites.isEmpty() && OpenAtStartup(favourites.constFirst()))
      return;
  }
  if (behaviour.StartWithNewApp) {
    try {
      AppsModule->CreateApp(behaviour.DefaultAppWidth, behaviour.DefaultAppHeight);
    } catch (const Shared::EVantaroError& E) {
      ShowOperationError(E.Message());
    }
    return;
  }
  if (behaviour.CheckForNewReleasesAtStart)
    StartUpdateCheckTimer();
}

void TVtIdeMainForm::StartUpdateCheckTimer()
{
  FFirstMouseXMovement = -1;
  FWatchDockSiteMouse = true;
  FDockSite->DocumentArea()->setMouseTracking(true);
  // The moves over the dock site go to whatever lies under the mouse (the
  // welcome page's web view takes them over most of it), so they are
  // watched program-wide while the check waits.
  FDockSiteMouseWatch = std::make_unique<TMouseMoveWatch>([this](QWidget* Widget, const QPointF& GlobalPosition) {
    if (Widget->window() != this || menuBar()->isAncestorOf(Widget) || Widget == menuBar() ||
        FMainToolbar->isAncestorOf(Widget) || Widget == FMainToolbar)
      return;
    DockSiteMouseMove(FDockSite->DocumentArea()->mapFromGlobal(GlobalPosition).toPoint().x());
  });
  qApp->installEventFilter(FDockSiteMouseWatch.get());
  FVersionTimer->start();
}

bool TVtIdeMainForm::StartUpCheckWaiting() const { return FVersionTimer->isActive(); }

void TVtIdeMainForm::StopWatchingDockSiteMouse()
{
  FWatchDockSiteMouse = false;
  FDockSite->DocumentArea()->setMouseTracking(false);
  // Not deleted here: this may run inside the watch's own call.
  if (FDockSiteMouseWatch) {
    qApp->removeEventFilter(FDockSiteMouseWatch.get());
    FDockSiteMouseWatch.release()->deleteLater();
  }
}

void TVtIdeMainForm::DockSiteMouseMove(int X)
{
  if (!FWatchDockSiteMouse)
    return;
  if (FFirstMouseXMovement < 0) {
    FFirstMouseXMovement = X;
    return;
  }
  if (X == FFirstMouseXMovement)
    return;
  // The user is at work: no update check on this start.
  FVersionTimer->stop();
  StopWatchingDockSiteMouse();
}

TMouseMoveWatch::TMouseMoveWatch(std::function<void(QWidget*, const QPointF&)> Moved) : FMoved(std::move(Moved)) {}

bool TMouseMoveWatch::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::MouseMove && Watched->isWidgetType())
    FMoved(static_cast<QWidget*>(Watched), static_cast<QMouseEvent*>(Event)->globalPosition());
  return false;
}

TShortcutKeyWatch::TShortcutKeyWatch(QSet<int> Keys, std::function<void(int Key)> Refresh)
  : FKeys(std::move(Keys))
  , FRefresh(std::move(Refresh))
{
}

bool TShortcutKeyWatch::eventFilter(QObject* Watched, QEvent* Event)
{
  // The key goes from the focus widget up to its window; its first stop
  // is enough.
  if (Event->type() != QEvent::ShortcutOverride || Watched != QGuiApplication::focusObject())
    return false;
  const int key = static_cast<QKeyEvent*>(Event)->keyCombination().toCombined();
  if (FKeys.contains(key))
    FRefresh(key);
  return false;
}

TModalCloseWatch::TModalCloseWatch(QWidget* Fallback) : FFallback(Fallback) {}

bool TModalCloseWatch::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() != QEvent::Hide || !Watched->isWidgetType())
    return false;
  auto* dialog = static_cast<QWidget*>(Watched);
  if (!dialog->isWindow() || !dialog->isModal())
    return false;
  const QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : FFallback.data();
  // Once the hide is through: until then the dialog still counts as active,
  // and a window manager, where there is one, hands the keyboard back itself.
  QTimer::singleShot(0, this, [owner] {
    if (owner && owner->isVisible() && !QApplication::activeWindow())
      owner->activateWindow();
  });
  return false;
}

bool TVtIdeMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
  return TRoundedCornerForm<QMainWindow>::eventFilter(Watched, Event);
}

void TVtIdeMainForm::VersionTimerTimer()
{
  FVersionTimer->stop();
  StopWatchingDockSiteMouse();
  if (!FNewReleaseCheck)
    return;
  OWN::InfoLine(Shared::Translate(QStringLiteral("Searching for new releases...")));
  bool found = false;
  QString error;
  {
    // The check waits for the server with the event loop running: a second
    // start's open request or a close arriving meanwhile waits for it.
    const TBusyOperation operation(FBusyOperations, Shared::Translate(QStringLiteral("Search for new releases")),
                                   [] { TProgramServerUtils::AbortCheck(); });
    try {
      found = FNewReleaseCheck(error);
    } catch (const std::exception& E) {
      error = QString::fromLocal8Bit(E.what());
    } catch (...) {
      error = Shared::Translate(QStringLiteral("Unknown error"));
    }
    if (operation.CancelRequested())
      return;
  }
  if (!error.isEmpty()) {
    // Not a dialog: the user did not ask. But a check that could not be
    // made is no "latest release" either.
    OWN::InfoLine(Shared::Format(Shared::Translate(QStringLiteral("The search for new releases could not be made: %s")), {error}));
    return;
  }
  if (!found) {
    OWN::InfoLine(Shared::Translate(QStringLiteral("Congrats! You are using the latest release!")));
    return;
  }
  OWN::InfoLine(Shared::Translate(QStringLiteral("A new product release has been found!")));
  ShowNewVersionInfo();
}

void TVtIdeMainForm::CheckForUpdates()
{
  bool found = false;
  bool cancelled = false;
  QString error;
  {
    const TWaitCursor waitCursor;
    const TBusyOperation operation(FBusyOperations, Shared::Translate(QStringLiteral("Search for new releases")),
                                   [] { TProgramServerUtils::AbortCheck(); });
    found = TProgramServerUtils::NewProgramVersionExists(&error);
    cancelled = operation.CancelRequested();
  }
  // Stopped for a close of the program: nothing to tell.
  if (cancelled)
    return;
  if (!error.isEmpty()) {
    const QString paragraph = QStringLiteral("\r\r");
    MessageDlg().ShowError(
        QStringLiteral("\r") +
        Shared::Translate(QStringLiteral("Sorry, an error occurs and the program cannot search for new releases.")) + paragraph +
        Shared::Translate(QStringLiteral("Please, check if your computer is connected to Internet.")) + paragraph +
        Shared::Translate(QStringLiteral("Error message:")) + paragraph + error);
    return;
  }
  if (found)
    ShowNewVersionInfo();
  else
    MessageDlg().ShowInformation(QStringLiteral("Congratulations! You are using the latest version of the product."));
}

QString TVtIdeMainForm::MakerPageUrl(const QString& Path, bool DarkTheme)
{
  return QLatin1String(Shared::AppMaker::WebAddress) + Path +
         (DarkTheme ? QStringLiteral("?theme=dark") : QStringLiteral("?theme=light"));
}

void TVtIdeMainForm::ShowNewVersionInfo()
{
  QString installer;
  {
    TNewVersionInfoForm form(this);
    form.OnShowHelpTopic = [](TNewVersionInfoForm*, const QString& Topic) { ShowProgramHelpTopic(Topic); };
    if (form.exec() != QDialog::Accepted)
      return;
    installer = form.DownloadedReleasePath();
  }
  if (MessageDlg().Confirm(QStringLiteral("The new release of Quorvel Vantaro has been downloaded! Do you want to "
                                          "launch it right now?"),
                           Shared::TMsgDlgBtn::Yes) &&
      close()) {
    Shared::TSysUtils::ShellExec(installer, QString());
    return;
  }
  MessageDlg().ShowInformation(QStringLiteral("Ok! You can launch the downloaded release installer later!"));
  Shared::TSysUtils::ShellExplore(installer);
}

void TVtIdeMainForm::ShowGreeting()
{
  const QString greetings[] = {QStringLiteral("Welcome to Quorvel Vantaro!"),
                               QStringLiteral("Enjoy your development session!"),
                               QStringLiteral("Thanks for creating with Quorvel!")};
  OWN::InfoLine(Shared::Translate(greetings[QRandomGenerator::global()->bounded(3)]));
}

void TVtIdeMainForm::RestoreWindowPosition()
{
  if (!Shared::ProgramConfig)
    return;
  const Shared::TFormPosition& position = Shared::ProgramConfig->MainForm.Position;
  if (position.Width == 0)
    return;
  if (position.State == 2) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  QRect bounds(position.Left, position.Top, position.Width, qMax(position.Height, 1));
  // A position on a screen that is gone (a monitor unplugged) would leave
  // the window out of reach: keep the size, come back to the designed place.
  bool onScreen = false;
  for (const QScreen* screen : QGuiApplication::screens())
    onScreen = onScreen || screen->availableGeometry().intersects(QRect(bounds.topLeft(), QSize(bounds.width(), 40)));
  if (!onScreen)
    bounds.moveTopLeft(QPoint(20, 20));
  move(bounds.topLeft());
  resize(bounds.size());
}

void TVtIdeMainForm::SaveWindowPosition()
{
  if (!Shared::ProgramConfig)
    return;
  TVclUtils::StoreFormPosition(this, Shared::ProgramConfig->MainForm.Position);
}

void TVtIdeMainForm::ProgramPanelEnter(TDockPanel*)
{
  // Commands that act on the current app or else on the program act on
  // the program while one of its panels has the focus.
  if (AppsModule)
    AppsModule->SetCurrentAppField(nullptr);
}

bool TVtIdeMainForm::AIToolsAreRunning() const
{
  return (OllamaAITools && OllamaAITools->IsRunning()) || (OpenAITools && OpenAITools->IsRunning());
}

bool TVtIdeMainForm::IsAppRunning() const { return FCompileCommands->IsAppRunning(); }

bool TVtIdeMainForm::IsAppCompiling() const { return FCompileCommands->IsAppCompiling(); }

void TVtIdeMainForm::StopApp() { FCompileCommands->StopApp(); }

void TVtIdeMainForm::ShowCurrentAppItem(bool Resource, const QString& Name)
{
  if (AppsModule)
    AppsModule->ShowCurrentAppItem(Resource, Name);
}

bool TVtIdeMainForm::FormCloseQuery()
{
  if (FBusyOperations->IsBusy()) {
    // Closing from inside the operation's message processing would free
    // what it works on; ask to cancel it and close once it has ended.
    const QString question =
        Shared::Format(Shared::Translate(QStringLiteral("%s is still running. Do you want to cancel it and close the program?")),
               {FBusyOperations->Captions().join(QStringLiteral(", "))});
    if (MessageDlg().Confirm(question, Shared::TMsgDlgBtn::No) && FBusyOperations->IsBusy()) {
      FCloseWhenIdle = true;
      FBusyOperations->CancelAll();
    }
    return false;
  }
  if (AIToolsAreRunning())
    return false;
  if (FFileDocuments && !FFileDocuments->CloseQueryAll())
    return false;
  if (!AppsModule)
    return true;
  if (!IsAppRunning())
    return AppsModule->CloseAll();
  QString question;
  if (TAppModule* app = AppsModule->CurrentApp())
    question = Shared::Format(Shared::Translate(QStringLiteral("%s is running. Confirm close the program?")), {app->AppName()});
  else
    question = Shared::Translate(QStringLiteral("The debugger is running. Confirm close the program?"));
  if (!MessageDlg().Confirm(question, Shared::TMsgDlgBtn::No))
    return false;
  return AppsModule->CloseAll();
}

void TVtIdeMainForm::FormClose()
{
  FShortcutKeyWatch.reset();
  FModalCloseWatch.reset();
  FUpdateTimer->stop();
  FCmdLineTimer->stop();
  FVersionTimer->stop();
  StopWatchingDockSiteMouse();
  // Closes the debugger panel of the previewed app, when one is still open.
  StopApp();
  SaveWindowPosition();
  for (TDockPanel* panel : {FAboutPanel, FHelpPanel, FAICodGenPanel, FAIChatConvPanel, FOptionsPanel,
                            FWebBrowserPanel})
    panel->Close();
  FDockSite->SaveToFile(Shared::TProgramPaths::GetProgramLayoutConfigFilePath());
  FreeServices();
}

void TVtIdeMainForm::FreeServices()
{
  delete FFileDocuments;
  FFileDocuments = nullptr;
  // The warm editor page waits for nobody once the window goes.
  TMonacoEditorPool::Release();
  for (TDockPanel* panel : {FHelpPanel, FAboutPanel, FAICodGenPanel, FAIChatConvPanel, FWebBrowserPanel,
                            FMessagesPanel, FWelcomePanel, FOptionsPanel})
    delete panel->widget();
  delete ConfirmReplaceForm;
  ConfirmReplaceForm = nullptr;
  TMonacoEditorForm::SetIconPicker({});
  delete Shared::RequisitesModule;
  Shared::RequisitesModule = nullptr;
  // After the panel forms, whose editors hold its highlighters.
  delete HighlightersModule;
  HighlightersModule = nullptr;
  delete AppsModule;
  delete OllamaAITools;
  delete OpenAITools;
  delete Shared::AppPluginsModule;
  Shared::AppPluginsModule = nullptr;
}

void TVtIdeMainForm::closeEvent(QCloseEvent* Event)
{
  if (FClosing) {
    Event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    Event->ignore();
    return;
  }
  FClosing = true;
  FormClose();
  Event->accept();
}

void TVtIdeMainForm::keyReleaseEvent(QKeyEvent* Event)
{
  if (!TVclUtils::TakeHelpKeyRelease(Event, [] { ShowProgramHelpTopic(QStringLiteral("index.html")); }))
    TRoundedCornerForm<QMainWindow>::keyReleaseEvent(Event);
}

void TVtIdeMainForm::ShowOperationError(const QString& Message) { MessageDlg().ShowError(Message); }

void TVtIdeMainForm::JvAppInstancesCmdLineReceived(const QStringList& CmdLine)
{
  if (FClosing)
    return;
  // The user started the program again: this window is what they get.
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
  if (CmdLine.isEmpty())
    return;
  RunWhenIdle([this, FilePath = CmdLine.constFirst()] {
    if (FClosing || !AppsModule)
      return;
    try {
      AppsModule->OpenApp(FilePath);
    } catch (const Shared::EVantaroError& E) {
      ShowOperationError(E.Message());
    }
    UpdateRecentFilesToolbarItems();
    UpdateActions();
  });
}

void TVtIdeMainForm::RunWhenIdle(std::function<void()> Work)
{
  if (!FBusyOperations->IsBusy()) {
    Work();
    return;
  }
  // Not from inside an operation that lets messages through: it may be
  // working on the open apps. Finished comes from the last operation's own
  // frame, so the work waits for the event loop (where another operation
  // may have started meanwhile: then it waits again).
  connect(
      FBusyOperations, &TBusyOperations::Finished, this,
      [this, Work = std::move(Work)] { QTimer::singleShot(0, this, [this, Work] { RunWhenIdle(Work); }); },
      Qt::SingleShotConnection);
}

void TVtIdeMainForm::WMCopyData(const QString& Text)
{
  if (Text == QStringLiteral("launched"))
    if (ProgramMessagesDockForm)
      ProgramMessagesDockForm->Compiler(Shared::Translate(QStringLiteral("Running.")));
  // Senders speak the protocol's English; the interface language's word is
  // taken as well.
  if ((Text == QStringLiteral("close") || Text == Shared::Translate(QStringLiteral("close"))) && IsAppRunning())
    StopApp();
}

void TVtIdeMainForm::WMDropFiles(const QMimeData* Data, const QPoint& DropPoint)
{
  const TFileCatcher catcher(Data, DropPoint);
  const QStringList files = catcher.AcceptedFiles(100);
  // The drop source waits until the drop returns: answer it first, then
  // ask or open from the event loop.
  QTimer::singleShot(0, this, [this, files] {
    if (FClosing)
      return;
    if (files.isEmpty()) {
      MessageDlg().ShowInformation(Shared::Translate(QStringLiteral("You drop here unsupported files!")) +
                                   QStringLiteral("\r\r") +
                                   Shared::Format(Shared::Translate(QStringLiteral("We can handle: %s")), {QStringLiteral(".kov")}));
      return;
    }
    RunWhenIdle([this, files] {
      if (!FClosing)
        OpenAppOrFile(files);
    });
  });
}

void TVtIdeMainForm::dragEnterEvent(QDragEnterEvent* Event)
{
  if (Event->mimeData()->hasUrls())
    Event->acceptProposedAction();
}

void TVtIdeMainForm::dropEvent(QDropEvent* Event)
{
  Event->acceptProposedAction();
  WMDropFiles(Event->mimeData(), Event->position().toPoint());
}

void TVtIdeMainForm::SetCommandBarsEnabled(bool Value)
{
  menuBar()->setEnabled(Value);
  FMainToolbar->setEnabled(Value);
}

} // namespace Vantaro::Designtime
