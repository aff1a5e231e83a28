// The main window: start-up with its program panels, the start-up open
// rules, the program layout across a restart, closing while a long
// operation runs, the open-files threshold; and a real start of the program.
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/busyoperations.h"
#include "designtime/shell/dockutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/messagespanel.h"
#include "designtime/shell/progresswindow.h"
#include "environment/environmenttesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;

namespace {

QStringList InformationLines()
{
  QStringList lines;
  if (!ProgramMessagesDockForm)
    return lines;
  QTreeWidget* tree = ProgramMessagesDockForm->MessagesTreeView();
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == QStringLiteral("Information"))
      for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
        lines.append(tree->topLevelItem(i)->child(j)->text(0));
  return lines;
}

template <class TCondition>
bool RunUntil(TCondition Condition, int TimeoutMs = 5000)
{
  QElapsedTimer timer;
  timer.start();
  while (!Condition() && timer.elapsed() < TimeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Condition();
}

class MainWindowTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  std::unique_ptr<TVtIdeMainForm> Start(const QStringList& Arguments = {})
  {
    auto window = std::make_unique<TVtIdeMainForm>(Arguments);
    EXPECT_TRUE(window->Created());
    window->show();
    QCoreApplication::processEvents();
    return window;
  }

  QString LayoutFile() const { return UserConfigDir() + QStringLiteral("ProgramLayout.xml"); }
  QString AppLayoutFile() const { return UserConfigDir() + QStringLiteral("AppLayout.xml"); }
};

TEST_F(MainWindowTest, StartsWithItsEightProgramPanelsAndItsStartLines)
{
  auto window = Start();
  struct TRow
  {
    TDockPanel* Panel;
    const char* Name;
    const char* Caption;
    bool Document;
    bool Visible;
  };
  const TRow rows[] = {
      {window->ProgramMessagesDockPanel(), "ProgramMessagesDockPanel", "Messages", false, true},
      {window->ProgramWelcomeDockPanel(), "ProgramWelcomeDockPanel", "Welcome Page", true, true},
      {window->ProgramOptionsDockPanel(), "ProgramOptionsDockPanel", "Program Options", true, false},
      {window->ProgramHelpDockPanel(), "ProgramHelpDockPanel", "Program Help", false, false},
      {window->ProgramWebBrowserDockPanel(), "ProgramWebBrowserDockPanel", "Web Browser", true, false},
      {window->ProgramAboutDockPanel(), "ProgramAboutDockPanel", "About Quorvel Vantaro", true, false},
      {window->ProgramAICodGenDockPanel(), "ProgramAICodGenDockPanel", "AI tool - Code generation", false, false},
      {window->ProgramAIChatConvDockPanel(), "ProgramAIChatConvDockPanel", "AI tool - Chat conversation", false,
       false}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_NE(row.Panel, nullptr);
    EXPECT_EQ(row.Panel->objectName(), QLatin1String(row.Name));
    EXPECT_EQ(row.Panel->windowTitle(), QString::fromUtf8(row.Caption));
    EXPECT_EQ(row.Panel->ClientKind() == TDockClientKind::Document, row.Document);
    EXPECT_EQ(row.Panel->parentWidget() == window->DockSite()->DocumentArea(), row.Document);
    EXPECT_EQ(row.Panel->PanelVisible(), row.Visible);
    EXPECT_NE(row.Panel->widget(), nullptr) << "every panel holds its form";
    EXPECT_TRUE(window->DockSite()->ContainsPanel(row.Panel));
  }
  EXPECT_EQ(window->dockWidgetArea(window->ProgramMessagesDockPanel()), Qt::BottomDockWidgetArea);

  const QStringList lines = InformationLines();
  ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Program starts at \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")).match(lines.at(0)).hasMatch())
      << lines.at(0).toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Program started\\. Elapsed time: \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                  .match(lines.at(1))
                  .hasMatch());
  const QSet<QString> greetings = {QStringLiteral("Welcome to Quorvel Vantaro!"),
                                   QStringLiteral("Enjoy your development session!"),
                                   QStringLiteral("Thanks for creating with Quorvel!")};
  EXPECT_TRUE(greetings.contains(lines.at(2)));
  EXPECT_NE(AppsModule, nullptr);
  EXPECT_TRUE(AppsModule->AppsList().isEmpty()) << "nothing asks for an app at this start";
  EXPECT_FALSE(QFile::exists(LayoutFile()));

  EXPECT_TRUE(window->close());
  EXPECT_TRUE(QFile::exists(LayoutFile()));
  EXPECT_GT(ProgramConfig->MainForm.Position.Width, 0);
  EXPECT_EQ(AppsModule, nullptr) << "closing frees the registry";
}

TEST_F(MainWindowTest, ChangedLayoutAndPositionAreRestoredAfterTheWindowIsRecreated)
{
  ProgramConfig->Behaviour.ShowWelcomePage = false;
  {
    auto window = Start();
    window->addDockWidget(Qt::TopDockWidgetArea, window->ProgramMessagesDockPanel());
    window->ProgramWelcomeDockPanel()->Close();
    window->ProgramHelpDockPanel()->Show();
    window->move(40, 50);
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->close());
  }
  ASSERT_TRUE(QFile::exists(LayoutFile()));
  EXPECT_EQ(ProgramConfig->MainForm.Position.Width, 1000);
  EXPECT_EQ(ProgramConfig->MainForm.Position.Height, 700);

  auto window = Start();
  EXPECT_EQ(window->dockWidgetArea(window->ProgramMessagesDockPanel()), Qt::TopDockWidgetArea);
  EXPECT_TRUE(window->ProgramMessagesDockPanel()->PanelVisible());
  EXPECT_FALSE(window->ProgramWelcomeDockPanel()->PanelVisible()) << "a closed panel stays closed";
  EXPECT_FALSE(window->ProgramHelpDockPanel()->PanelVisible()) << "help is stored closed at exit";
  EXPECT_EQ(window->size(), QSize(1000, 700));
  window->close();
}

TEST_F(MainWindowTest, StoredMaximisedStateWins)
{
  ProgramConfig->MainForm.Position.Width = 700;
  ProgramConfig->MainForm.Position.Height = 500;
  ProgramConfig->MainForm.Position.State = 2;
  auto window = Start();
  EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
  window->close();
}

TEST_F(MainWindowTest, ProjectOnTheCommandLineOpensInItsTabWithItsFourteenPanels)
{
  const QString project = CopyExample();
  auto window = Start({project});
  ASSERT_TRUE(RunUntil([] { return AppsModule && AppsModule->CurrentApp(); }));
  TAppModule* app = AppsModule->CurrentApp();
  EXPECT_EQ(app->AppName(), QStringLiteral("Hello"));
  EXPECT_EQ(app->FilePath(), project);
  TDockPanel* appPanel = AppsModule->DockPanelOf(app);
  ASSERT_NE(appPanel, nullptr);
  EXPECT_EQ(appPanel->windowTitle(), QStringLiteral("Hello"));
  EXPECT_EQ(appPanel->parentWidget(), window->DockSite()->DocumentArea()) << "a tab among the documents";
  EXPECT_TRUE(appPanel->PanelVisible());
  EXPECT_EQ(appPanel->Tag(), TDockingUtils::DockedAsDocumentTag);

  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->AppModuleRef(), app);
  const QList<TDockPanel*> panels = host->AppPanels();
  ASSERT_EQ(panels.size(), 14);
  const QStringList captions = {QStringLiteral("Views"),         QStringLiteral("Controls"),
                                QStringLiteral("Properties"),    QStringLiteral("Style"),
                                QStringLiteral("Frames"),        QStringLiteral("Dialogs"),
                                QStringLiteral("Tools"),         QStringLiteral("Hello Files"),
                                QStringLiteral("Hello Options"), QStringLiteral("Hello Functions"),
                                QStringLiteral("Hello Resources"), QStringLiteral("Hello Languages"),
                                QStringLiteral("Hello Search"),  QStringLiteral("Debugger")};
  for (int i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(captions.at(i).toStdString());
    EXPECT_EQ(panels.at(i)->windowTitle(), captions.at(i));
    EXPECT_EQ(panels.at(i)->PanelVisible(), i < 7) << "the lists and inspectors show, the documents wait";
    EXPECT_TRUE(host->AppDockSite()->ContainsPanel(panels.at(i)));
  }
  EXPECT_EQ(ProgramConfig->RecentFiles.RecentOpenedFiles.value(0), project);
  window->UpdateActions();
  EXPECT_TRUE(window->Action(QStringLiteral("CloseAction"))->isEnabled());
  EXPECT_FALSE(window->Action(QStringLiteral("SaveAction"))->isEnabled()) << "an unmodified saved app";

  EXPECT_FALSE(QFile::exists(AppLayoutFile()));
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QFile::exists(AppLayoutFile())) << "the app's host stores its layout when it goes";
}

TEST_F(MainWindowTest, StartupRulesGoOnWhenAProjectCannotBeOpened)
{
  const QString project = CopyExample();
  const QString missing = HomePath() + QStringLiteral("/Gone/Gone.kov");
  const QString missingToo = HomePath() + QStringLiteral("/Gone/Other.kov");
  struct TCase
  {
    const char* Name;
    QStringList Arguments;
    QStringList Recents;
    QStringList Favourites;
    bool StartWithNewApp;
    QString ExpectedApp; // app name, empty: none
    int Messages;
  };
  const TCase cases[] = {
      {"missing last app, favourite opens", {}, {missing}, {project}, false, QStringLiteral("Hello"), 1},
      {"both missing, a new app", {}, {missing}, {missingToo}, true, QStringLiteral("New App 1"), 2},
      {"missing command-line project, then the last app", {missingToo}, {project}, {}, false,
       QStringLiteral("Hello"), 1},
      {"extension differs in case: not a project argument", {project.left(project.size() - 3) + QStringLiteral("KOV")},
       {}, {}, true, QStringLiteral("New App 1"), 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Dialog->Texts.clear();
    ProgramConfig->Behaviour.StartWithLastApp = true;
    ProgramConfig->Behaviour.StartWithNewApp = test.StartWithNewApp;
    ProgramConfig->RecentFiles.RecentOpenedFiles = test.Recents;
    ProgramConfig->RecentFiles.FavoriteOpenedFiles = test.Favourites;
    auto window = Start(test.Arguments);
    RunUntil([] { return AppsModule && AppsModule->CurrentApp(); }, 2000);
    ASSERT_NE(AppsModule, nullptr);
    EXPECT_EQ(AppsModule->CurrentApp() ? AppsModule->CurrentApp()->AppName() : QString(), test.ExpectedApp);
    EXPECT_EQ(Dialog->Texts.size(), test.Messages) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
    for (const QString& text : Dialog->Texts)
      EXPECT_TRUE(text.startsWith(QStringLiteral("Sorry, the ")) && text.endsWith(QStringLiteral(" file do not exists.")));
    EXPECT_TRUE(window->isVisible()) << "the start went on";
    // A new app asks about its changes when closed; this test does not care.
    for (TAppModule* app : AppsModule->AppsList())
      app->SetIsModified(false);
    window->close();
  }
}

TEST_F(MainWindowTest, ClosingWhileAnOperationRunsAsksToCancelItAndClosesWhenItEnds)
{
  auto window = Start();
  struct TCase
  {
    const char* Name;
    int Answer;
    bool ExpectCancel;
  };
  for (const TCase test : {TCase{"No keeps working", Vantaro::Shared::ModalResult::No, false},
                           TCase{"Yes cancels, then closes", Vantaro::Shared::ModalResult::Yes, true}}) {
    SCOPED_TRACE(test.Name);
    Dialog->Texts.clear();
    Dialog->Answers = {test.Answer};
    bool cancelled = false;
    {
      TBusyOperation operation(window->BusyOperations(), QStringLiteral("Compile Hello"), [&] { cancelled = true; });
      // The close arrives while the operation lets messages through.
      QTimer::singleShot(0, window.get(), [&window] { window->close(); });
      RunUntil([&] { return !Dialog->Texts.isEmpty(); }, 2000);
      RunUntil([&] { return cancelled; }, 300);
      EXPECT_EQ(cancelled, test.ExpectCancel);
      EXPECT_TRUE(window->isVisible()) << "never closed under a running operation";
      ASSERT_EQ(Dialog->Texts.size(), 1);
      EXPECT_TRUE(Dialog->Texts.at(0).startsWith(QStringLiteral("Compile Hello is still running.")));
    }
    // The operation has ended.
    RunUntil([&] { return !window->isVisible(); }, 1000);
    EXPECT_EQ(window->isVisible(), !test.ExpectCancel);
  }
}

TEST_F(MainWindowTest, OpeningMoreThanTenFilesShowsTheProgressWindow)
{
  auto window = Start();
  for (const int count : {10, 11}) {
    SCOPED_TRACE(count);
    QStringList files;
    for (int i = 0; i < count; ++i) {
      const QString path = HomePath() + QStringLiteral("/note%1.txt").arg(i);
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      files.append(path);
    }
    bool shown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (auto* form = window->findChild<TOpenFilesProgressForm*>())
        shown = shown || form->isVisible();
    });
    watcher.start(0);
    window->OpenAppOrFile(files);
    watcher.stop();
    EXPECT_EQ(shown, count > OpenFilesProgressThreshold);
    EXPECT_EQ(window->findChild<TOpenFilesProgressForm*>(), nullptr) << "the window goes with the operation";
    EXPECT_FALSE(window->BusyOperations()->IsBusy());
    EXPECT_TRUE(window->menuBar()->isEnabled());
    EXPECT_TRUE(AppsModule->AppsList().isEmpty()) << "other files are skipped";
  }
  window->close();
}

TEST_F(MainWindowTest, DarkThemeKeepsProgramPanelsInTheWindow)
{
  ProgramConfig->GUI.DarkTheme = true;
  auto window = Start();
  for (TDockPanel* panel : window->ProgramPanels())
    EXPECT_FALSE(panel->features().testFlag(QDockWidget::DockWidgetFloatable)) << panel->objectName().toStdString();
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
  window->close();
  ProgramConfig->GUI.DarkTheme = false;
  auto light = Start();
  EXPECT_TRUE(light->ProgramHelpDockPanel()->features().testFlag(QDockWidget::DockWidgetFloatable));
  EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 150);
  light->close();
}

// The real program, started as a user would, with the example project on
// its command line; it saves its picture and closes itself.
TEST(VantaroProgram, StartsOpensTheExampleAndWritesItsFilesAtExit)
{
  const QString program = Vantaro::Tests::StagedProgramDir() + QStringLiteral("Vantaro");
  ASSERT_TRUE(QFile::exists(program)) << "build the Vantaro target first";
  Vantaro::Tests::TTempHome home;
  const QString project = home.Path() + QStringLiteral("/Projects/Hello");
  ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), project));
  const QString screenshot = home.Path() + QStringLiteral("/screen.png");

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
  environment.insert(QStringLiteral("VANTARO_TEST_SCREENSHOT"), screenshot);
  environment.insert(QStringLiteral("VANTARO_TEST_QUIT_AFTER_MS"), QStringLiteral("1500"));
  process.setProcessEnvironment(environment);
  process.start(program, {project + QStringLiteral("/Hello.kov")});
  ASSERT_TRUE(process.waitForFinished(60000)) << process.readAllStandardError().toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

  QImage image(screenshot);
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 800);
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 20) << "a blank picture";

  const QString config = home.UserFolder() + QStringLiteral("Config/");
  QFile general(config + QStringLiteral("General.xml"));
  ASSERT_TRUE(general.open(QIODevice::ReadOnly));
  const QByteArray settings = general.readAll();
  EXPECT_TRUE(settings.contains(QByteArray(project.toUtf8() + "/Hello.kov"))) << "the project joined the recent files";
  EXPECT_TRUE(settings.contains("<ExecCount>1</ExecCount>"));
  EXPECT_TRUE(QFile::exists(config + QStringLiteral("ProgramLayout.xml")));
  EXPECT_TRUE(QFile::exists(config + QStringLiteral("AppLayout.xml")));
  EXPECT_TRUE(QFile::exists(project + QStringLiteral("/__cache"))) << "the project folder was set up";
}

} // namespace
