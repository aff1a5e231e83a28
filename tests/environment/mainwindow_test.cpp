// The main window: start-up with its program panels and services, the
// start-up open rules, the start-up update check, a damaged settings file,
// the program layout across a restart, closing while a long operation runs,
// the open-files threshold, the browser buttons; and real starts of the
// program, with and without its browser engine.
#include "designtime/ai/codegenpanel.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/idleheaptrim.h"
#include "designtime/shell/externalbrowsers.h"
#include "designtime/shell/helppanel.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/optionspanel.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/pagehost.h"
#include "designtime/shell/programentry.h"
#include "designtime/widgets/progresswindow.h"
#include "designtime/shell/updatecheck.h"
#include "designtime/shell/welcomepanel.h"
#include "editor/highlightersmodule.h"
#include "environment/environmenttesting.h"
#include "environment/pagetesting.h"
#include "support/hangguard.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <stdexcept>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::CoarseTimerLeastMs;
using Vantaro::Tests::MessageLines;
using Vantaro::Tests::WaitTimeoutMs;
using Vantaro::Tests::WaitUntil;

// The in-process tests share one pattern: settings go into the global ProgramConfig first, then a
// real main window is made over them, and what the user would have been told is read from
// Dialog->Texts. A window's close has effects of its own, such as writing the layout and freeing
// the global modules, so the tests call it explicitly and do not leave it to the destructor.
class MainWindowTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  // Makes and shows a window and runs one round of events, enough for work that is already due.
  // Anything that starts on a later timer or loads in the background has not happened yet on
  // return, so callers wait for it with WaitUntil. Arguments stand for the command line; the
  // caller owns the window.
  std::unique_ptr<TVtIdeMainForm> Start(const QStringList& Arguments = {})
  {
    auto window = std::make_unique<TVtIdeMainForm>(Arguments);
    EXPECT_TRUE(window->Created());
    window->show();
    QCoreApplication::processEvents();
    return window;
  }

  // The name is appended straight to the folder, so UserConfigDir() has to end with a separator.
  // The main window writes this file when it closes.
  QString LayoutFile() const { return UserConfigDir() + QStringLiteral("ProgramLayout.xml"); }
  // Kept apart from the program's layout: this one is written by the host of an open app when that
  // host goes, so a run without an app gives no reason for it to appear.
  QString AppLayoutFile() const { return UserConfigDir() + QStringLiteral("AppLayout.xml"); }
};

// Checks one whole life of a window with default settings: the panels and their forms, the modules
// made at the first showing, the first message lines, and then what the close writes and frees.
TEST_F(MainWindowTest, StartsWithItsEightProgramPanelsAndItsStartLines)
{
  auto window = Start();
  // One expected panel. Document says whether it lives among the document tabs or docks at the
  // window's sides, Visible whether it is open right after the start.
  struct TRow
  {
    TDockPanel* Panel;
    const char* Name;
    const char* Caption;
    bool Document;
    bool Visible;
    const char* FormClass;
  };
  // The table holds pointers read from the live window, so it can be built only after Start. Just
  // the messages and the welcome page are expected open; the other six exist from the start but
  // wait closed.
  const TRow rows[] = {
      {window->ProgramMessagesDockPanel(), "ProgramMessagesDockPanel", "Messages", false, true,
       "TProgramMessagesDockForm"},
      {window->ProgramWelcomeDockPanel(), "ProgramWelcomeDockPanel", "Welcome Page", true, true,
       "TProgramWelcomeDockForm"},
      {window->ProgramOptionsDockPanel(), "ProgramOptionsDockPanel", "Program Options", true, false,
       "TProgramOptionsDockForm"},
      {window->ProgramHelpDockPanel(), "ProgramHelpDockPanel", "Program Help", false, false, "TProgramHelpDockForm"},
      {window->ProgramWebBrowserDockPanel(), "ProgramWebBrowserDockPanel", "Web Browser", true, false,
       "TProgramWebBrowserDockForm"},
      {window->ProgramAboutDockPanel(), "ProgramAboutDockPanel", "About Quorvel Vantaro", true, false,
       "TProgramAboutDockForm"},
      {window->ProgramAICodGenDockPanel(), "ProgramAICodGenDockPanel", "AI tool - Code generation", false, false,
       "TProgramAICodGenDockForm"},
      {window->ProgramAIChatConvDockPanel(), "ProgramAIChatConvDockPanel", "AI tool - Chat conversation", false,
       false, "TProgramAIChatConvDockForm"}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_NE(row.Panel, nullptr);
    EXPECT_EQ(row.Panel->objectName(), QLatin1String(row.Name));
    EXPECT_EQ(row.Panel->windowTitle(), QString::fromUtf8(row.Caption));
    // The kind is checked twice: by what the panel says of itself and by where it really sits.
    // Comparing with row.Document also catches a side panel that ended up in the document area.
    EXPECT_EQ(row.Panel->ClientKind() == TDockClientKind::Document, row.Document);
    EXPECT_EQ(row.Panel->parentWidget() == window->DockSite()->DocumentArea(), row.Document);
    EXPECT_EQ(row.Panel->PanelVisible(), row.Visible);
    ASSERT_NE(row.Panel->widget(), nullptr) << "every panel holds its form";
    // className() gives the full C++ name with its namespaces, hence the prefix. It names the
    // exact class, so a form of a derived class with its own meta-object would not match.
    EXPECT_EQ(QString::fromLatin1(row.Panel->widget()->metaObject()->className()),
              QStringLiteral("Vantaro::Designtime::") + QLatin1String(row.FormClass));
    EXPECT_TRUE(window->DockSite()->ContainsPanel(row.Panel));
  }
  EXPECT_EQ(ProgramWelcomeDockForm, window->ProgramWelcomeDockPanel()->widget());
  // The services of the first showing; the code-generation panel paints with
  // the program's highlighters.
  ASSERT_NE(HighlightersModule, nullptr);
  EXPECT_EQ(AIHighlighterFor(TSynLanguage::JScript, nullptr), HighlightersModule->SynJScriptSyn);
  EXPECT_EQ(window->dockWidgetArea(window->ProgramMessagesDockPanel()), Qt::BottomDockWidgetArea);

  const QStringList lines = MessageLines(QStringLiteral("Information"));
  // A stop and not just a failure, because the lines at 0, 1 and 2 are read by index below. More
  // than three lines are accepted.
  ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
  // The times differ on every run, so only their shape is matched: hours, minutes, seconds and
  // three digits of milliseconds, with the anchors ruling out any further text.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Program starts at \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")).match(lines.at(0)).hasMatch())
      << lines.at(0).toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Program started\\. Elapsed time: \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                  .match(lines.at(1))
                  .hasMatch());
  // Which greeting appears is not fixed, so one of the three is enough.
  const QSet<QString> greetings = {QStringLiteral("Welcome to Quorvel Vantaro!"),
                                   QStringLiteral("Enjoy your development session!"),
                                   QStringLiteral("Thanks for creating with Quorvel!")};
  EXPECT_TRUE(greetings.contains(lines.at(2)));
  EXPECT_NE(AppsModule, nullptr);
  EXPECT_TRUE(AppsModule->AppsList().isEmpty()) << "nothing asks for an app at this start";
  // Shows that the file found after the close was written by that close and was not there from the
  // start.
  EXPECT_FALSE(QFile::exists(LayoutFile()));

  EXPECT_TRUE(window->close());
  EXPECT_TRUE(QFile::exists(LayoutFile()));
  EXPECT_GT(ProgramConfig->MainForm.Position.Width, 0);
  // The window object is still alive here, so these null pointers prove that the close itself
  // frees the modules, not the window's destructor. Code that runs after a close must not use
  // them.
  EXPECT_EQ(AppsModule, nullptr) << "closing frees the registry";
  EXPECT_EQ(HighlightersModule, nullptr) << "and the highlighters";
  EXPECT_EQ(ProgramWelcomeDockForm, nullptr);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

// The message about a damaged file arises while the settings load, before there is a window to
// show it. The test checks that it is kept until the window starts and is then shown.
TEST_F(MainWindowTest, ADamagedSettingsFileIsToldToTheUserOnce)
{
  {
    // The block ends the life of the QFile, which flushes and closes it, so the damaged text is on
    // disk before the settings are read again. The text breaks off inside a closing tag, which no
    // XML reader can accept.
    QFile general(UserConfigDir() + QStringLiteral("General.xml"));
    ASSERT_TRUE(QDir().mkpath(UserConfigDir()));
    ASSERT_TRUE(general.open(QIODevice::WriteOnly));
    general.write("<?xml version=\"1.0\"?><Config><GUI><DarkTheme>1</Dark");
  }
  // The present settings object was made before the damaged file existed, so it is replaced by a
  // new one that reads the file. This has to come before Start, as the window works with whatever
  // object the global pointer holds.
  delete ProgramConfig;
  ProgramConfig = new Vantaro::Shared::TProgramConfig(QStringList());
  const QString message = ProgramConfig->LoadMessage();
  ASSERT_TRUE(message.startsWith(QStringLiteral("The settings file"))) << message.toStdString();

  auto window = Start();
  // Comparing the whole list proves three things at once: the text is the loader's own, it came
  // once, and no other message came with it.
  EXPECT_EQ(Dialog->Texts, QStringList({message})) << "as a warning, once";
  EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, WelcomePageOpensARecentProject)
{
  const QString project = CopyExample();
  ProgramConfig->RecentFiles.RecentOpenedFiles = {project};
  auto window = Start();
  ASSERT_NE(ProgramWelcomeDockForm, nullptr);
  QJsonObject answer;
  // What the page sends when a recent project is clicked.
  ASSERT_TRUE(ProgramWelcomeDockForm->AnswerFor(10003, QJsonObject{{QStringLiteral("path"), project}}, answer));
  EXPECT_TRUE(answer.value(QStringLiteral("opened")).toBool());
  // A positive answer is not taken as proof that the app is open; the current app is waited for
  // separately.
  ASSERT_TRUE(WaitUntil([] { return AppsModule->CurrentApp() != nullptr; }));
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), project);
  window->close();
}

TEST_F(MainWindowTest, StartupUpdateCheckRunsThreeSecondsInAndShowsTheNewReleaseDialog)
{
  // Outcome drives the replaced check: 1 and 0 are its two normal answers, -1 makes it throw, and
  // -2 makes it return false with an error text. The last two must both read as a failed search,
  // not as being up to date.
  struct TCase
  {
    const char* Name;
    int Outcome; // 1 newer release, 0 none, -1 the check throws, -2 the check could not be made
    QStringList Lines;
    bool DialogShown;
  };
  const TCase cases[] = {
      {"a newer release",
       1,
       {QStringLiteral("Searching for new releases..."), QStringLiteral("A new product release has been found!")},
       true},
      {"the latest release",
       0,
       {QStringLiteral("Searching for new releases..."), QStringLiteral("Congrats! You are using the latest release!")},
       false},
      {"a failing check",
       -1,
       {QStringLiteral("Searching for new releases..."),
        QStringLiteral("The search for new releases could not be made: offline")},
       false},
      {"no server to ask: no congratulations",
       -2,
       {QStringLiteral("Searching for new releases..."),
        QStringLiteral("The search for new releases could not be made: Host www.quorvel.com not found")},
       false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Dialog->Texts.clear();
    ProgramConfig->Behaviour.CheckForNewReleasesAtStart = true;
    // Start is not used here, because the check has to be replaced before the window is shown and
    // the clock started right before that, so that the three seconds are measured from the
    // showing.
    auto window = std::make_unique<TVtIdeMainForm>();
    int checks = 0;
    qint64 checkedAtMs = -1;
    bool busyDuringCheck = false;
    QElapsedTimer clock;
    // The function given to the window needs the window itself. A plain pointer lets it look there
    // without touching the owning pointer.
    TVtIdeMainForm* shown = window.get();
    window->SetNewReleaseCheck([&checks, &checkedAtMs, &clock, &test, &busyDuringCheck, shown](QString& Error) {
      // The time is taken at the first call only, so a repeated check could not overwrite it with
      // a later one and hide an early start.
      if (++checks == 1)
        checkedAtMs = clock.elapsed();
      // The check waits for the server with the event loop running.
      busyDuringCheck = shown->BusyOperations()->Captions() == QStringList{QStringLiteral("Search for new releases")};
      if (test.Outcome == -1)
        throw std::runtime_error("offline");
      if (test.Outcome == -2)
        Error = QStringLiteral("Host www.quorvel.com not found");
      return test.Outcome == 1;
    });
    // The dialog fetches the release history from the (unreachable) release
    // server, says it could not and closes itself.
    bool dialogShown = false;
    // The dialog is modal and closes itself, so it may be gone before the test looks. A timer also
    // fires inside the dialog's own event loop; it looks every 20 ms, and once the dialog has been
    // seen, dialogShown stays true.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      dialogShown = dialogShown || qobject_cast<TNewVersionInfoForm*>(QApplication::activeModalWidget());
    });
    watcher.start(20);
    clock.start();
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return checks > 0; }));
    // Qt's coarse timers may fire up to 5 percent early, which is 150 ms on three seconds, so the
    // bound passes through CoarseTimerLeastMs and is not a bare 3000.
    EXPECT_GE(checkedAtMs, CoarseTimerLeastMs(3000)) << "not before three seconds";
    // Three start lines come before the check's own, so with two expected lines this waits for
    // five. The result is not tested here: after a timeout the comparison below fails and shows
    // the lines that did come.
    WaitUntil([&] { return MessageLines(QStringLiteral("Information")).size() >= 3 + test.Lines.size(); });
    // Waits until the dialog has reported its failed download and no modal window is left, so that
    // the main window is not closed underneath it.
    if (test.DialogShown)
      WaitUntil([&] { return !Dialog->Texts.isEmpty() && !QApplication::activeModalWidget(); });
    watcher.stop();
    // Skipping three lines works for every case because each new window begins its message list
    // anew with its own start lines.
    EXPECT_EQ(MessageLines(QStringLiteral("Information")).mid(3), test.Lines);
    EXPECT_TRUE(busyDuringCheck);
    EXPECT_EQ(dialogShown, test.DialogShown);
    // The one text belongs to the dialog's failed fetch of the history. A start-up check that
    // fails writes to the messages panel but puts no message box before the user.
    EXPECT_EQ(Dialog->Texts.size(), test.DialogShown ? 1 : 0) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
    if (test.DialogShown) {
      EXPECT_TRUE(Dialog->Texts.constFirst().contains(QStringLiteral("cannot retrieve the latest changes")));
    }
    window->close();
  }
}

// The same failure as in the start-up check, but asked for by the user, so here it must be
// answered with a message box.
TEST_F(MainWindowTest, CheckForUpdatesCommandSaysWhenTheCheckCouldNotBeMade)
{
  // The fixture's release server is a closed port: there is no answer, and
  // so no "latest version" either.
  ProgramConfig->Behaviour.ShowWelcomePage = false;
  auto window = Start();
  QAction* check = window->Action(QStringLiteral("CheckForUpdatesAction"));
  // Triggering a disabled QAction does nothing, so the command has to be on first; otherwise the
  // test would find no message and blame the check.
  ASSERT_TRUE(WaitUntil([check] { return check->isEnabled(); }));
  check->trigger();
  // Nothing is waited for after the trigger, so the command must have finished its check and shown
  // its message by the time trigger() returns.
  ASSERT_EQ(Dialog->Texts.size(), 1);
  const QString prefix = QStringLiteral("\rSorry, an error occurs and the program cannot search for new releases.\r\r"
                                        "Please, check if your computer is connected to Internet.\r\rError message:\r\r");
  EXPECT_TRUE(Dialog->Texts.constFirst().startsWith(prefix)) << Dialog->Texts.constFirst().toStdString();
  // The reason comes from the failed connection and its wording is not fixed here, so only the
  // fixed part is compared and something must follow it.
  EXPECT_GT(Dialog->Texts.constFirst().size(), prefix.size()) << "with the reason";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no new-release dialog";
  window->close();
}

TEST_F(MainWindowTest, MovingTheMouseSidewaysOverTheWelcomePageCancelsTheStartupCheck)
{
  ProgramConfig->Behaviour.CheckForNewReleasesAtStart = true;
  ProgramConfig->Behaviour.ShowWelcomePage = true;
  // Made without Start, whose round of events would run before the mouse moves are sent. The
  // replaced check counts its calls and would report no newer release.
  auto window = std::make_unique<TVtIdeMainForm>();
  int checks = 0;
  window->SetNewReleaseCheck([&checks](QString&) {
    ++checks;
    return false;
  });
  window->show();
  ASSERT_TRUE(window->StartUpCheckWaiting());
  // The moves come before the window's events run, so before the check's
  // time however busy the machine; they reach the watch wherever they land
  // in the window, on the welcome page too, not only on the dock site.
  QWidget* page = window->ProgramWelcomeDockPanel()->widget();
  ASSERT_NE(page, nullptr);
  // It takes two positions to make a movement: the same height both times, 60 pixels further right
  // at the second. With a single event there would be nothing to compare it with.
  for (const QPoint at : {QPoint(100, 100), QPoint(160, 100)}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(page->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once and does not go through the event queue, so the state can be read
    // right after the loop with no other event in between.
    QApplication::sendEvent(page, &move);
  }
  EXPECT_FALSE(window->StartUpCheckWaiting()) << "the user is at work: no check on this start";
  // What the window's events do next is past the moves.
  QCoreApplication::processEvents();
  // The test does not sit out the three seconds; the waiting flag above shows that the check is
  // off. These two lines make sure that cancelling did not itself run the check or announce it.
  EXPECT_EQ(checks, 0);
  EXPECT_FALSE(MessageLines(QStringLiteral("Information")).contains(QStringLiteral("Searching for new releases...")));
  window->close();
}

// The address is put together from its arguments alone, so neither the fixture nor a window is
// needed. The path carries its own slashes and goes between the host and the theme query.
TEST(MainWindowMakerPages, AddressIsThePageOfTheMakersSiteInTheProgramsTheme)
{
  EXPECT_EQ(TVtIdeMainForm::MakerPageUrl(QStringLiteral("/"), false),
            QStringLiteral("https://www.quorvel.com/?theme=light"));
  EXPECT_EQ(TVtIdeMainForm::MakerPageUrl(QStringLiteral("/support/"), true),
            QStringLiteral("https://www.quorvel.com/support/?theme=dark"));
}

TEST_F(MainWindowTest, ChangedLayoutAndPositionAreRestoredAfterTheWindowIsRecreated)
{
  // With the page turned off in the settings, the welcome panel's state in the second window is
  // not mixed up with the option that shows it at the start.
  ProgramConfig->Behaviour.ShowWelcomePage = false;
  {
    // The block makes sure the first window is closed and destroyed before the second is made.
    // Each change in it differs from the defaults seen at a plain start, such as the messages at
    // the bottom, so the defaults cannot pass for a restored layout.
    auto window = Start();
    window->addDockWidget(Qt::TopDockWidgetArea, window->ProgramMessagesDockPanel());
    window->ProgramWelcomeDockPanel()->Close();
    // Opened on purpose: the second window must find help closed although it was open when the
    // first one closed.
    window->ProgramHelpDockPanel()->Show();
    window->move(40, 50);
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->close());
  }
  ASSERT_TRUE(QFile::exists(LayoutFile()));
  // The size goes back into the settings object in memory, and the second window takes it from
  // there; the settings are not read from disk again in between.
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

// A layout that kept the help panel open (the program did not get to close
// it) brings the panel back with the help index in it, not empty.
TEST_F(MainWindowTest, AHelpPanelTheLayoutKeptOpenShowsTheIndex)
{
  QByteArray layout;
  {
    auto window = Start();
    window->ProgramHelpDockPanel()->Show();
    QCoreApplication::processEvents();
    // Taken while help is open and before the close, since the file that the close writes has help
    // stored as closed.
    layout = window->DockSite()->SaveLayout();
    ASSERT_TRUE(window->close());
  }
  // Has to follow the close, which writes this same file and would otherwise replace the prepared
  // layout. Truncate keeps no tail of a longer old text.
  QFile file(LayoutFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(layout);
  file.close();

  auto window = Start();
  ASSERT_TRUE(window->ProgramHelpDockPanel()->PanelVisible());
  ASSERT_NE(ProgramHelpDockForm, nullptr);
  // The page loads in the background after the panel is back, so its address is waited for.
  EXPECT_TRUE(Vantaro::Tests::WaitForDocument(*ProgramHelpDockForm->BrowserForm(), QStringLiteral("/Help/en-US/index.html")));
  window->close();
}

// Clearing the history in the program options takes the projects off the
// welcome page at once, not at the next save of the options.
TEST_F(MainWindowTest, ClearedHistoryLeavesTheWelcomePageAtOnce)
{
  ProgramConfig->RecentFiles.RecentOpenedFiles = {CopyExample()};
  auto window = Start();
  ASSERT_NE(ProgramWelcomeDockForm, nullptr);
  TBrowserForm& welcome = *ProgramWelcomeDockForm->BrowserForm();
  // One button first: only then does the count of zero at the end show that clearing removed
  // something, and not that the page had yet to load.
  ASSERT_TRUE(Vantaro::Tests::WaitForScript(welcome, QStringLiteral("document.querySelectorAll('#recent button').length === 1")));

  window->Action(QStringLiteral("ProgramOptionsAction"))->trigger();
  ASSERT_NE(ProgramOptionsDockForm, nullptr);
  ProgramOptionsDockForm->SelectPage(TProgramOptionsDockForm::BehaviourPage);
  auto* clear = ProgramOptionsDockForm->findChild<QLabel*>(QStringLiteral("ClearHistoryLabel"));
  // The pointer is tested before the wait uses it, so a renamed label fails here and does not
  // crash. The label must also be visible before it is clicked.
  ASSERT_TRUE(clear && WaitUntil([clear] { return clear->isVisible(); }));
  // On the link's text, as a person clicks it.
  const QRect text = clear->fontMetrics().boundingRect(QStringLiteral("Clear history"));
  // The label can be wider than its text, and its middle could then miss the link. So the click
  // goes half a text width from the left edge: for a text 80 pixels wide, 40 pixels in.
  const QPoint link(clear->contentsRect().left() + text.width() / 2, clear->contentsRect().center().y());
  QTest::mouseClick(clear, Qt::LeftButton, {}, link);
  ASSERT_EQ(clear->text(), QStringLiteral("History cleared!"));
  // The options are neither saved nor closed between the click and this wait, so the page must
  // have been told by the clearing itself.
  EXPECT_TRUE(Vantaro::Tests::WaitForScript(welcome, QStringLiteral("document.querySelectorAll('#recent button').length === 0")));
  window->close();
}

TEST_F(MainWindowTest, StoredMaximisedStateWins)
{
  // An ordinary size is stored beside the state, so the window has a choice: opening at 700 by 500
  // would ignore the state, and the test would fail.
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
  // A browser of the settings: its button waits for an app.
  const QString browserPath = HomePath() + QStringLiteral("/bin/firefox");
  ASSERT_TRUE(QDir().mkpath(HomePath() + QStringLiteral("/bin")));
  {
    QFile browser(browserPath);
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    browser.write("#!/bin/sh\n");
    // Adds the owner's right to run the file to the rights it already has, rather than replacing
    // them.
    browser.setPermissions(browser.permissions() | QFileDevice::ExeOwner);
  }
  ProgramConfig->Debugger.Browsers.BrowsersPaths = {browserPath};
  auto window = Start({project});
  // The project opens after Start has returned, and AppsModule itself may not exist at the first
  // look, so the pointer is tested before its app is asked for.
  ASSERT_TRUE(WaitUntil([] { return AppsModule && AppsModule->CurrentApp(); }));
  TAppModule* app = AppsModule->CurrentApp();
  EXPECT_EQ(app->AppName(), QStringLiteral("Hello"));
  EXPECT_EQ(app->FilePath(), project);
  TDockPanel* appPanel = AppsModule->DockPanelOf(app);
  ASSERT_NE(appPanel, nullptr);
  EXPECT_EQ(appPanel->windowTitle(), QStringLiteral("Hello"));
  EXPECT_EQ(appPanel->parentWidget(), window->DockSite()->DocumentArea()) << "a tab among the documents";
  EXPECT_TRUE(appPanel->PanelVisible());
  EXPECT_EQ(appPanel->Tag(), TDockingUtils::DockedAsDocumentTag);

  // Each open app has a host form inside its tab, with a dock site of its own. The app's panels
  // belong to that inner site, not to the main window's.
  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->AppModuleRef(), app);
  const QList<TDockPanel*> panels = host->AppPanels();
  ASSERT_EQ(panels.size(), 14);
  // The order counts: the captions are compared by position, and the first seven are also the ones
  // expected to be visible.
  const QStringList captions = {QStringLiteral("Views"),         QStringLiteral("Controls"),
                                // The inspectors show the app until something else is chosen.
                                QStringLiteral("Hello Properties"), QStringLiteral("Hello Style"),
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
  // Called directly so that the states below are current and do not hang on when the periodic
  // refresh next runs.
  window->UpdateActions();
  EXPECT_TRUE(window->Action(QStringLiteral("CloseAction"))->isEnabled());
  EXPECT_FALSE(window->Action(QStringLiteral("SaveAction"))->isEnabled()) << "an unmodified saved app";

  ASSERT_NE(window->ExternalBrowsers(), nullptr);
  ASSERT_EQ(window->ExternalBrowsers()->Actions().size(), 1);
  QAction* browser = window->ExternalBrowsers()->Actions().constFirst();
  EXPECT_TRUE(window->MainActionsToolbar()->actions().contains(browser));
  // The button was made before the app opened; the periodic refresh of the
  // commands turns it on.
  EXPECT_TRUE(WaitUntil([browser] { return browser->isEnabled(); })) << "enabled once an app is current";
  {
    // The operation lasts as long as this object. The commands are refreshed by hand inside the
    // block but not after it, so the check that follows also proves that the end of an operation
    // refreshes them by itself.
    TBusyOperation busy(window->BusyOperations(), QStringLiteral("Compile Hello"), [] {});
    window->UpdateActions();
    EXPECT_FALSE(browser->isEnabled()) << "off while a long operation runs";
  }
  EXPECT_TRUE(browser->isEnabled()) << "back on when it has ended";

  EXPECT_FALSE(QFile::exists(AppLayoutFile()));
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QFile::exists(AppLayoutFile())) << "the app's host stores its layout when it goes";
}

// Walks the order in which a start looks for something to open: the command line, the last app,
// the favourites, and finally a new app. A missing file costs one message and passes the turn on.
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
  // In the second case the last app and the favourite are both missing, which gives two messages
  // and then a new app. In the fourth, Hello.kov becomes Hello.KOV by swapping its last three
  // letters; it is not taken as a project at all, so it gives no message.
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
    // A timeout is not an error at this point: the comparison of names below reports it, with an
    // empty name standing for no app.
    WaitUntil([] { return AppsModule && AppsModule->CurrentApp(); });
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
  // Both cases use the same window, so their order matters: No must come first and leave the
  // window open, because Yes ends with it closed.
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
      WaitUntil([&] { return !Dialog->Texts.isEmpty(); });
      // A while for a wrong cancel to show; the cancel asked for is waited for.
      WaitUntil([&] { return cancelled; }, test.ExpectCancel ? WaitTimeoutMs : 300);
      EXPECT_EQ(cancelled, test.ExpectCancel);
      // Holds after Yes as well: the answer only asks the operation to cancel, and the window
      // stays until the operation has really ended.
      EXPECT_TRUE(window->isVisible()) << "never closed under a running operation";
      ASSERT_EQ(Dialog->Texts.size(), 1);
      EXPECT_TRUE(Dialog->Texts.at(0).startsWith(QStringLiteral("Compile Hello is still running.")));
    }
    // The operation has ended.
    WaitUntil([&] { return !window->isVisible(); }, test.ExpectCancel ? WaitTimeoutMs : 1000);
    EXPECT_EQ(window->isVisible(), !test.ExpectCancel);
  }
}

TEST_F(MainWindowTest, OpeningMoreThanTenFilesShowsTheProgressWindow)
{
  auto window = Start();
  // The two counts lie on either side of the limit: 10 is not more than ten and shows no window,
  // 11 is and does.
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
    // The progress window exists only while OpenAppOrFile runs, so it has to be caught from
    // inside. A timer of 0 ms fires whenever that call lets events through, and one sighting is
    // enough.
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
  // A panel that cannot float cannot leave the main window; the light window below must allow it
  // again.
  for (TDockPanel* panel : window->ProgramPanels())
    EXPECT_FALSE(panel->features().testFlag(QDockWidget::DockWidgetFloatable)) << panel->objectName().toStdString();
  // Lightness runs from 0 to 255. The gap between below 100 here and above 150 for the light theme
  // keeps one palette from passing both checks.
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
  window->close();
  ProgramConfig->GUI.DarkTheme = false;
  // The first window is closed but not yet destroyed, and the palette belongs to the whole
  // application, so the second start must switch it back in the same process.
  auto light = Start();
  EXPECT_TRUE(light->ProgramHelpDockPanel()->features().testFlag(QDockWidget::DockWidgetFloatable));
  EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 150);
  light->close();
}

// The window gives the heap's free pages back once the user stops: after
// the start, and again a full pause after a key typed into the window.
TEST_F(MainWindowTest, GivesTheHeapsFreePagesBackAtThePauseAfterTheUsersInput)
{
  auto window = Start();
  const TIdleHeapTrim* trim = window->HeapTrim();
  // Waiting for exactly one trim gives a settled starting point, so the second can be put down to
  // the key alone.
  ASSERT_TRUE(WaitUntil([&] { return trim->Trims() == 1; })) << "after the start";
  // Read before the key: the pause starts with the key, not sooner.
  QElapsedTimer sinceInput;
  sinceInput.start();
  // Shift on its own sets off no command. It is sent to a toolbar and not to the window itself, so
  // input to a child must count as well.
  QTest::keyClick(window->MainActionsToolbar(), Qt::Key_Shift);
  ASSERT_TRUE(WaitUntil([&] { return trim->Trims() == 2; }));
  // The trim must come a whole pause after the key; 20 ms are allowed for the timer's inaccuracy.
  EXPECT_GE(sinceInput.elapsed(), trim->IdleMs() - 20);
  window->close();
}

// The real program, started as a user would, with the example project on
// its command line; it saves its picture and closes itself.
TEST(VantaroProgram, StartsOpensTheExampleAndWritesItsFilesAtExit)
{
  const QString program = Vantaro::Tests::StagedProgramDir() + QStringLiteral("Vantaro");
  ASSERT_TRUE(QFile::exists(program)) << "build the Vantaro target first";
  Vantaro::Tests::TTempHome home;
  const QString project = home.Path() + QStringLiteral("/Projects/Hello");
  // The program writes into the project's folder, its cache among other things, so it works on a
  // copy in the temporary home and leaves the source tree alone.
  ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), project));
  const QString screenshot = home.Path() + QStringLiteral("/screen.png");

  QProcess process;
  // Starts from this process's environment, since a set given to QProcess replaces the inherited
  // one entirely and the program would lose its paths. The offscreen platform lets it run without
  // a display.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
  environment.insert(QStringLiteral("VANTARO_TEST_SCREENSHOT"), screenshot);
  environment.insert(QStringLiteral("VANTARO_TEST_QUIT_AFTER_MS"), QStringLiteral("1500"));
  process.setProcessEnvironment(environment);
  process.start(program, {project + QStringLiteral("/Hello.kov")});
  // A hang guard past the program's own (two minutes for the close).
  ASSERT_TRUE(process.waitForFinished(Vantaro::Tests::HangGuardMs)) << process.readAllStandardError().toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // The test hook lists the open documents of the dock site before closing.
  const QStringList tabs = QString::fromUtf8(process.readAllStandardOutput())
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                               .filter(QRegularExpression(QStringLiteral("^Open tab: ")));
  EXPECT_TRUE(tabs.contains(QStringLiteral("Open tab: Hello"))) << tabs.join(QLatin1Char('|')).toStdString();

  QImage image(screenshot);
  ASSERT_FALSE(image.isNull());
  EXPECT_GE(image.width(), 800);
  QSet<QRgb> colours;
  // Every seventh pixel in both directions is enough: a picture 800 wide gives 115 samples a row.
  // An empty window would show a few colours at most.
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 20) << "a blank picture";

  const QString config = home.UserFolder() + QStringLiteral("Config/");
  QFile general(config + QStringLiteral("General.xml"));
  ASSERT_TRUE(general.open(QIODevice::ReadOnly));
  const QByteArray settings = general.readAll();
  EXPECT_TRUE(settings.contains(QByteArray(project.toUtf8() + "/Hello.kov"))) << "the project joined the recent files";
  // The home is new, so this is the first run there; the count also shows that the settings were
  // saved at exit.
  EXPECT_TRUE(settings.contains("<ExecCount>1</ExecCount>"));
  EXPECT_TRUE(QFile::exists(config + QStringLiteral("ProgramLayout.xml")));
  EXPECT_TRUE(QFile::exists(config + QStringLiteral("AppLayout.xml")));
  EXPECT_TRUE(QFile::exists(project + QStringLiteral("/__cache"))) << "the project folder was set up";
}

// Without its browser engine the program says why and ends before it makes
// any window.
TEST_F(MainWindowTest, MissingBrowserEngineIsAFatalMessageThroughTheProgramsMessageBox)
{
  // Both the value and whether it was set are kept, because qgetenv returns an empty array for an
  // unset variable and for an empty one alike.
  const QByteArray enginePath = qgetenv("QTWEBENGINEPROCESS_PATH");
  const bool engineSet = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH");
  qputenv("QTWEBENGINEPROCESS_PATH", QByteArray("/nonexistent/QtWebEngineProcess"));
  // The result is stored and the variable put back before anything is checked, so the bad path
  // does not reach the second call below or later tests.
  const bool missing = !TProgramEntry::CheckBrowserEngine();
  if (engineSet)
    qputenv("QTWEBENGINEPROCESS_PATH", enginePath);
  else
    qunsetenv("QTWEBENGINEPROCESS_PATH");
  EXPECT_TRUE(missing);
  EXPECT_EQ(Dialog->Texts, QStringList({TProgramEntry::BrowserEngineMissingText()}));
  // Emptied so that the second call can be seen to stay silent when the engine is found.
  Dialog->Texts.clear();
  EXPECT_TRUE(TProgramEntry::CheckBrowserEngine()) << "the engine of this machine";
  EXPECT_TRUE(Dialog->Texts.isEmpty());
}

// The same failure seen from outside, in a process of its own: the message must come out, the
// program must end by itself, and no trace of a window may remain.
TEST(VantaroProgram, EndsWithItsFatalMessageAndNoWindowWhenTheBrowserEngineIsMissing)
{
  const QString program = Vantaro::Tests::StagedProgramDir() + QStringLiteral("Vantaro");
  ASSERT_TRUE(QFile::exists(program)) << "build the Vantaro target first";
  Vantaro::Tests::TTempHome home;
  const QString screenshot = home.Path() + QStringLiteral("/screen.png");

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"), QStringLiteral("/nonexistent/QtWebEngineProcess"));
  // With this set, the message arrives on standard error, where the test can read it, and no box
  // waits for someone to press a button.
  environment.insert(QStringLiteral("VANTARO_TEST_CONSOLE_DIALOGS"), QStringLiteral("1"));
  // Were a window made after all, it would close itself.
  environment.insert(QStringLiteral("VANTARO_TEST_SCREENSHOT"), screenshot);
  environment.insert(QStringLiteral("VANTARO_TEST_QUIT_AFTER_MS"), QStringLiteral("500"));
  process.setProcessEnvironment(environment);
  process.start(program, {});
  ASSERT_TRUE(process.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  // The fatal message is told to the user, but the program still ends in the normal way with code
  // 0.
  EXPECT_EQ(process.exitCode(), 0);
  const QString errors = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(errors.contains(QStringLiteral("Error: ") + TProgramEntry::BrowserEngineMissingText()))
      << errors.toStdString();
  // Two separate signs that there was no window: the picture would come from a shown window, and
  // the layout file is written when a main window closes.
  EXPECT_FALSE(QFile::exists(screenshot)) << "no window was shown";
  EXPECT_FALSE(QFile::exists(home.UserFolder() + QStringLiteral("Config/ProgramLayout.xml")))
      << "no main window was made";
}

} // namespace OWN
} // namespace
