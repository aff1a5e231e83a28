// Compile, run and debug of the current app through the main window's Run
// commands: the compiler's lines in the messages panel, the preview server
// and the debugger panel showing the app, Stop, the saving rules, the build
// number, a slow compile with its progress window and Cancel, what closing
// does while a compile runs or a preview is served, a preview port that is
// already taken, and a current app that changes while Debug compiles.
#include "designtime/designer/designresizer.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/debuggerpanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/pagehost.h"
#include "designtime/widgets/progresswindow.h"
#include "environment/mainwindowtesting.h"
#include "shared/compilermodule.h"
#include "shared/programpaths.h"
#include "support/machineaddresses.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabBar>
#include <QSet>
#include <QTcpServer>
#include <QTreeWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::CoarseTimerLeastMs;
using Vantaro::Tests::MessageLines;
using Vantaro::Tests::CompilationLines;
using Vantaro::Tests::TFileDialogScript;
using Vantaro::Tests::TShownAt;
using Vantaro::Tests::WaitUntil;

int FreePort()
{
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  return probe.serverPort();
}

bool PortCanBeBound(int Port)
{
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost, quint16(Port));
}

struct THttpAnswer
{
  int Status = 0;
  QByteArray Body;
};

THttpAnswer HttpGet(int Port, const QString& Path)
{
  QNetworkAccessManager manager;
  manager.setProxy(QNetworkProxy::NoProxy);
  std::unique_ptr<QNetworkReply> reply(
      manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port).arg(Path)))));
  WaitUntil([&] { return reply->isFinished(); });
  return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

// The text of the page the debugger shows; empty while there is none.
QString PageText(TAppDebuggerDockForm* Debugger)
{
  QWebEngineView* view = Debugger->BrowserForm()->Browser();
  if (!view)
    return {};
  // The answer may come after a time-out: it must not write into a dead frame.
  auto answer = std::make_shared<std::pair<bool, QString>>(false, QString());
  view->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                              [answer](const QVariant& Value) { *answer = {true, Value.toString()}; });
  WaitUntil([&] { return answer->first; }, 2000);
  return answer->second;
}

int ColourCount(const QImage& Image)
{
  QSet<QRgb> colours;
  for (int y = 0; y < Image.height(); y += 3)
    for (int x = 0; x < Image.width(); x += 3)
      colours.insert(Image.pixel(x, y));
  return int(colours.size());
}

class CompileCommandsTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    Port = FreePort();
    ProgramConfig->Debugger.ServerPort = Port;
    StartWindow();
    Commands = Window->CompileCommands();
  }

  // A copy of the example without its earlier output, opened and current.
  TAppModule* OpenExample(const QString& FolderName = QStringLiteral("Hello"))
  {
    Project = CopyExample(FolderName);
    QDir(QFileInfo(Project).absolutePath() + QStringLiteral("/compiled")).removeRecursively();
    Window->OpenAppOrFile(Project);
    EXPECT_NE(AppsModule->CurrentApp(), nullptr);
    return AppsModule->CurrentApp();
  }

  bool Enabled(const char* ActionName)
  {
    Window->UpdateActions();
    return Window->Action(QLatin1String(ActionName))->isEnabled();
  }

  QString OutputIndex(TAppModule* App) const
  {
    return Vantaro::Shared::TProgramPaths::GetOutputIndex(App->GetOutputDir());
  }

  int Port = 0;
  QString Project;
  TCompileCommands* Commands = nullptr;
};

TEST_F(CompileCommandsTest, DebugCompilesServesTheAppInItsDebuggerPanelAndStopFreesThePort)
{
  TAppModule* app = OpenExample();
  app->AutoincrementBuild = true;
  EXPECT_FALSE(Enabled("RunAppAction")) << "no output yet";
  EXPECT_FALSE(Enabled("StopRunAppAction"));
  ASSERT_TRUE(Trigger("DebugAppAction"));

  const QStringList lines = CompilationLines();
  ASSERT_GE(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
  // The first line names the app the command acts on, as the tab does.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Compile of \"%1\" starts at \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                                     .arg(QRegularExpression::escape(app->AppName())))
                  .match(lines.constFirst())
                  .hasMatch())
      << lines.constFirst().toStdString();
  const qsizetype success = lines.indexOf(QStringLiteral("Build success."));
  ASSERT_GT(success, 1) << "the compiler's own lines come first: " << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Elapsed time: \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                  .match(lines.value(success + 1))
                  .hasMatch());
  EXPECT_EQ(lines.value(success + 2), QStringLiteral("Launching \"%1\".").arg(app->AppName()));
  // Then where the app is served: on every address of the machine, each
  // named with the port, 127.0.0.1 first.
  const QString served = QStringLiteral("The app is served on every address of this machine, to any device that "
                                        "reaches it: ");
  ASSERT_TRUE(lines.value(success + 3).startsWith(served)) << lines.join(QLatin1Char('|')).toStdString();
  const QStringList urls = lines.value(success + 3).mid(served.size()).split(QStringLiteral(", "));
  EXPECT_EQ(urls.value(0), QStringLiteral("http://127.0.0.1:%1").arg(Port));
  // A link-local address with its zone, which a URL writes "%25".
  for (const std::string& address : Vantaro::Tests::MachineNetworkAddresses())
    EXPECT_TRUE(urls.contains(QStringLiteral("http://%1:%2")
                                  .arg(QString::fromStdString(address).replace(QLatin1Char('%'), QStringLiteral("%25")),
                                       QString::number(Port))))
        << address << " is not named: " << lines.value(success + 3).toStdString();
  EXPECT_TRUE(lines.filter(QStringLiteral("Error:")).isEmpty()) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Window->ProgramMessagesDockPanel()->PanelVisible());
  EXPECT_EQ(app->BuildNumber, 0) << "a debug build never counts";
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(Window->findChild<TAppCompileProgressForm*>(), nullptr) << "freed with its compile";

  // The preview server answers on the configured port.
  ASSERT_TRUE(Commands->IsServing());
  EXPECT_EQ(Commands->PreviewServer().Port(), Port);
  EXPECT_EQ(Commands->RootDirPath(), QFileInfo(OutputIndex(app)).absolutePath());
  const THttpAnswer index = HttpGet(Port, QStringLiteral("/"));
  EXPECT_EQ(index.Status, 200);
  EXPECT_TRUE(index.Body.contains("app.js")) << index.Body.left(300).toStdString();

  // The debugger panel shows the running app.
  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  TDockPanel* panel = host->AppDebuggerDockPanel();
  EXPECT_TRUE(panel->PanelVisible());
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Hello Debugger"));
  EXPECT_EQ(panel->widget(), host->AppDebuggerDockForm());
  TAppDebuggerDockForm* debugger = host->AppDebuggerDockForm();
  EXPECT_EQ(debugger->AppModuleRef(), app);
  EXPECT_EQ(debugger->BrowserPanel()->size(), QSize(360 + 120, 640 + 180));
  ASSERT_TRUE(WaitUntil([&] { return PageText(debugger).contains(QStringLiteral("Hello from Vantaro!")); }))
      << PageText(debugger).toStdString();
  EXPECT_TRUE(Commands->IsAppRunning()) << "the page's requests reached the server";
  // The page paints a moment after its text exists.
  QWebEngineView* view = debugger->BrowserForm()->Browser();
  EXPECT_TRUE(WaitUntil([&] { return ColourCount(view->grab().toImage()) > 8; })) << "a blank preview";

  EXPECT_TRUE(Enabled("StopRunAppAction"));
  EXPECT_FALSE(Enabled("RunAppAction"));
  EXPECT_FALSE(Enabled("CompileAppAction"));
  EXPECT_FALSE(Enabled("DebugAppAction"));

  ASSERT_TRUE(Trigger("StopRunAppAction"));
  EXPECT_FALSE(Commands->IsServing());
  EXPECT_FALSE(Commands->IsAppRunning());
  EXPECT_TRUE(PortCanBeBound(Port));
  EXPECT_FALSE(panel->PanelVisible()) << "Stop closes the debugger panel";
  EXPECT_TRUE(WaitUntil([&] {
    return debugger->BrowserForm()->Browser()->url() == QUrl(QStringLiteral("about:blank"));
  })) << "and blanks its page";
  EXPECT_TRUE(Enabled("RunAppAction")) << "the output exists now";
  EXPECT_TRUE(Enabled("DebugAppAction"));
  Commands->StopApp(); // nothing runs: no effect
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

// Browsers and phones keep asking while the user presses Stop: a request in
// flight during the stop must not leave the commands running with nothing
// listening. F7 and then F9 (or F8), as the user presses them, again and again.
TEST_F(CompileCommandsTest, StopUnderTrafficLeavesTheCommandsStoppedAndTheNextRunServes)
{
  OpenExample();
  QApplication::setActiveWindow(Window.get());
  QTest::keyClick(Window.get(), Qt::Key_F9);
  ASSERT_TRUE(Commands->IsServing());

  // Clients that keep requests coming, each a few at a time on one
  // connection, and come back whenever the server is there again.
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 6; ++i) {
    clients.emplace_back([&, port = Port] {
      const std::string request = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      std::string pipelined;
      for (int n = 0; n < 20; ++n)
        pipelined += request;
      while (!done) {
        const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        timeval timeout{1, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
          char buffer[65536];
          while (!done && ::send(sock, pipelined.data(), pipelined.size(), MSG_NOSIGNAL) > 0 &&
                 ::recv(sock, buffer, sizeof buffer, 0) > 0)
            ++answered;
        }
        ::close(sock);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  const auto stopClients = qScopeGuard([&] {
    done = true;
    for (std::thread& client : clients)
      client.join();
  });

  for (int cycle = 0; cycle < 12; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(WaitUntil([&] { return answered > 0; }));
    answered = 0;
    ASSERT_TRUE(WaitUntil([&] { return answered > 20; })) << "the clients reach the server";
    // A key the running app's page holds comes back to the window's
    // shortcuts once the page has declined it, which a busy machine delays:
    // what counts is that the stop comes, and that it holds.
    QTest::keyClick(Window.get(), Qt::Key_F7);
    ASSERT_TRUE(WaitUntil([&] { return !Commands->IsServing(); })) << "F7 stops the run";
    EXPECT_FALSE(Commands->IsAppRunning()) << "a request during the stop set the running flag again";
    EXPECT_FALSE(Enabled("StopRunAppAction"));
    EXPECT_TRUE(Enabled("RunAppAction"));
    EXPECT_TRUE(Enabled("CompileAppAction"));
    EXPECT_TRUE(Enabled("DebugAppAction"));
    // Debug compiles first; Run serves the output as it is. Both serve.
    QTest::keyClick(Window.get(), cycle % 3 == 0 ? Qt::Key_F9 : Qt::Key_F8);
    ASSERT_TRUE(WaitUntil([&] { return Commands->IsServing(); }));
    EXPECT_EQ(HttpGet(Port, QStringLiteral("/")).Status, 200);
  }
}

// A click in the running app makes its debugger panel the active one: the
// keyboard goes into the preview inside the panel's scroll box, where the
// app's own fields keep it.
TEST_F(CompileCommandsTest, AClickInThePreviewTakesTheFocusIntoTheDebuggerPanel)
{
  TAppModule* app = OpenExample();
  ASSERT_TRUE(Trigger("DebugAppAction"));
  TAppDebuggerDockForm* debugger = AppsModule->DockFormOf(app)->AppDebuggerDockForm();
  ASSERT_TRUE(WaitUntil([&] { return PageText(debugger).contains(QStringLiteral("Hello from Vantaro!")); }));
  QWebEngineView* view = debugger->BrowserForm()->Browser();
  ASSERT_TRUE(WaitUntil([&] { return ColourCount(view->grab().toImage()) > 8; }));

  // The keyboard is elsewhere: in the messages panel.
  QWidget* elsewhere = ProgramMessagesDockForm->MessagesTreeView();
  QApplication::setActiveWindow(Window.get());
  elsewhere->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == elsewhere; }));

  QWidget* page = view->focusProxy() ? view->focusProxy() : view;
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() - 20));
  EXPECT_TRUE(WaitUntil(
      [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && debugger->PanelBrowserScrollBox()->isAncestorOf(focus);
      },
      3000))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
  ASSERT_TRUE(Trigger("StopRunAppAction"));
}

TEST_F(CompileCommandsTest, BuildNumberGrowsOnlyAfterASuccessfulCompileOutsideDebugWhenTheAppAsks)
{
  TAppModule* app = OpenExample();
  struct TCase
  {
    const char* Name;
    bool AutoBuildNumber;
    bool Debug;
    bool BreakProject;
    int Increment;
    const char* Outcome;
  };
  const TCase cases[] = {
      {"compile, rule on", true, false, false, 1, "Build success."},
      {"compile again, rule on", true, false, false, 1, "Build success."},
      {"compile, rule off", false, false, false, 0, "Build success."},
      {"debug, rule on", true, true, false, 0, "Build success."},
      {"failed compile, rule on", true, false, true, 0, "Build failed."},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    app->AutoincrementBuild = test.AutoBuildNumber;
    const int before = app->BuildNumber;
    if (test.BreakProject) {
      QFile project(Project);
      ASSERT_TRUE(project.open(QIODevice::WriteOnly | QIODevice::Truncate));
      project.write("<Vantaro><App>");
    }
    const bool success = Commands->CompileApp(test.Debug);
    EXPECT_EQ(success, !test.BreakProject);
    EXPECT_EQ(app->BuildNumber, before + test.Increment);
    EXPECT_FALSE(app->IsModified()) << "the number reaches the file with the next save";
    const QStringList lines = CompilationLines();
    EXPECT_TRUE(lines.contains(QLatin1String(test.Outcome))) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Compile of ")).size() == 1) << "each compile starts a new list";
    if (test.BreakProject) {
      EXPECT_FALSE(lines.filter(QStringLiteral("Error: ")).isEmpty()) << lines.join(QLatin1Char('|')).toStdString();
    }
    Commands->StopApp();
  }
}

TEST_F(CompileCommandsTest, CompileSavesOnlyANeverSavedAppAndDebugSavesAModifiedOne)
{
  TAppModule* app = OpenExample();
  QFile project(Project);
  ASSERT_TRUE(project.open(QIODevice::ReadOnly));
  const QByteArray saved = project.readAll();
  project.close();

  // Compile of a saved but modified app: compiled as last saved.
  app->Description = QStringLiteral("Changed in the designer");
  app->SetIsModified(true);
  ASSERT_TRUE(Trigger("CompileAppAction"));
  EXPECT_TRUE(CompilationLines().contains(QStringLiteral("Build success.")));
  EXPECT_TRUE(app->IsModified());
  ASSERT_TRUE(project.open(QIODevice::ReadOnly));
  EXPECT_EQ(project.readAll(), saved);
  project.close();
  EXPECT_FALSE(Commands->IsServing()) << "Compile does not run the app";

  // Debug of a modified app: saved first, then compiled and run.
  ASSERT_TRUE(Trigger("DebugAppAction"));
  EXPECT_FALSE(app->IsModified());
  ASSERT_TRUE(project.open(QIODevice::ReadOnly));
  EXPECT_TRUE(project.readAll().contains("Changed in the designer"));
  project.close();
  EXPECT_TRUE(Commands->IsServing());
  Commands->StopApp();

  // A never-saved app: Compile and Debug ask where to save it first, and
  // compile nothing when the dialog is cancelled.
  ASSERT_TRUE(Trigger("NewAppAction"));
  TAppModule* fresh = AppsModule->CurrentApp();
  ASSERT_NE(fresh, app);
  ProgramMessagesDockForm->ResetCompilation();
  {
    TFileDialogScript script({QString(), QString()});
    ASSERT_TRUE(Trigger("CompileAppAction"));
    EXPECT_FALSE(Commands->DebugApp()) << "the save was refused";
    EXPECT_EQ(script.Titles, QStringList({QStringLiteral("Save app"), QStringLiteral("Save app")}));
  }
  EXPECT_TRUE(fresh->FilePath().isEmpty());
  EXPECT_TRUE(CompilationLines().isEmpty()) << CompilationLines().join(QLatin1Char('|')).toStdString();

  const QString target = HomePath() + QStringLiteral("/Projects/Fresh.kov");
  {
    TFileDialogScript script({target});
    ASSERT_TRUE(Trigger("CompileAppAction"));
    EXPECT_EQ(script.Titles.size(), 1);
  }
  EXPECT_EQ(fresh->FilePath().toStdString(), QString(HomePath() + QStringLiteral("/Projects/Fresh/Fresh.kov")).toStdString());
  EXPECT_TRUE(QFile::exists(fresh->FilePath()));
  EXPECT_TRUE(CompilationLines().contains(QStringLiteral("Build success.")))
      << CompilationLines().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(QFile::exists(OutputIndex(fresh)));
  EXPECT_FALSE(Commands->IsServing());
}

TEST_F(CompileCommandsTest, SlowCompileShowsItsProgressWindowAfterTheThresholdAndCancelEndsIt)
{
  TAppModule* app = OpenExample();
  app->AutoincrementBuild = true;
  QElapsedTimer clock;
  std::unique_ptr<TShownAt> shown;
  bool visibleLate = false, secondCompile = true, debugDuringCompile = true;
  bool slowed = false;
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  Commands->OnCompilerCreated = [&](TCompileCommands*, Vantaro::Shared::TCompilerModule* Compiler) {
    clock.start();
    // The window's timer starts after this: whenever it shows, it shows
    // later on this clock than on the timer's.
    shown = std::make_unique<TShownAt>(Commands->AppCompileProgressForm());
    const auto status = Compiler->OnCompilerStatus;
    Compiler->OnCompilerStatus = [&, status](Vantaro::Shared::TCompilerModule* Sender, const QString& Msg,
                                             bool& Cancel) {
      if (!slowed) {
        // A step that takes two seconds and more, letting messages through
        // as the real handler does.
        slowed = true;
        WaitUntil([&] { return clock.elapsed() >= 2000; }, 4000);
        secondCompile = Commands->CompileApp(false);
        debugDuringCompile = Commands->DebugApp();
        // Closing the app is refused while its compile runs (the user says No).
        AppsModule->CloseApp(app);
        visibleLate = WaitUntil([&] { return Commands->AppCompileProgressForm()->isVisible(); });
        Commands->AppCompileProgressForm()->CancelButton()->click();
      }
      status(Sender, Msg, Cancel);
    };
  };
  ASSERT_TRUE(Trigger("CompileAppAction"));

  ASSERT_TRUE(shown);
  EXPECT_GE(shown->Ms(), CoarseTimerLeastMs(CompileProgressDelayMs)) << "no window before 2.5 s";
  EXPECT_TRUE(visibleLate) << "the window shows from 2.5 s on";
  EXPECT_FALSE(secondCompile) << "one compile at a time";
  EXPECT_FALSE(debugDuringCompile);
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts.constFirst(),
            QStringLiteral("Compile Hello is still running. Do you want to cancel it and close the app?"));
  ASSERT_TRUE(AppsModule->AppsList().contains(app)) << "the app stays open under its compile";
  const QStringList lines = CompilationLines();
  EXPECT_TRUE(lines.contains(QStringLiteral("Build cancelled."))) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(lines.contains(QStringLiteral("Build success.")));
  EXPECT_EQ(app->BuildNumber, 0) << "a cancelled compile does not count";
  EXPECT_FALSE(Commands->IsAppCompiling());
  EXPECT_FALSE(Window->BusyOperations()->IsBusy());
  EXPECT_EQ(Commands->AppCompileProgressForm(), nullptr);
  EXPECT_EQ(Window->findChild<TAppCompileProgressForm*>(), nullptr);
  EXPECT_TRUE(Enabled("CompileAppAction"));
}

TEST_F(CompileCommandsTest, ClosingTheAppOrTheProgramDuringACompileCancelsItFirst)
{
  for (const bool closeProgram : {false, true}) {
    SCOPED_TRACE(closeProgram ? "close the program" : "close the app");
    Dialog->Texts.clear();
    Dialog->Answers = {Vantaro::Shared::ModalResult::Yes};
    TAppModule* app = OpenExample(closeProgram ? QStringLiteral("Second") : QStringLiteral("First"));
    bool asked = false;
    Commands->OnCompilerCreated = [&](TCompileCommands*, Vantaro::Shared::TCompilerModule* Compiler) {
      const auto status = Compiler->OnCompilerStatus;
      Compiler->OnCompilerStatus = [&, status](Vantaro::Shared::TCompilerModule* Sender, const QString& Msg,
                                               bool& Cancel) {
        if (!asked) {
          asked = true;
          if (closeProgram)
            Window->close();
          else
            AppsModule->CloseApp(app);
          EXPECT_TRUE(Window->isVisible());
          EXPECT_TRUE(AppsModule && AppsModule->AppsList().contains(app)) << "nothing is freed under the compile";
        }
        status(Sender, Msg, Cancel);
      };
    };
    EXPECT_FALSE(Commands->CompileApp(false));
    EXPECT_TRUE(CompilationLines().contains(QStringLiteral("Build cancelled.")))
        << CompilationLines().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Dialog->Texts.size(), 1);
    EXPECT_TRUE(Dialog->Texts.constFirst().startsWith(QStringLiteral("Compile Hello is still running.")));
    // Once the compile has ended, the close goes through.
    if (closeProgram) {
      EXPECT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
      EXPECT_EQ(AppsModule, nullptr);
    } else {
      EXPECT_TRUE(WaitUntil([&] { return AppsModule->AppsList().isEmpty(); }));
      EXPECT_TRUE(Window->isVisible());
    }
    Commands->OnCompilerCreated = nullptr;
  }
}

TEST_F(CompileCommandsTest, TheCloseQuestionDuringACompileStaysAboveItsProgressWindow)
{
  TAppModule* app = OpenExample();
  // The program's own message box for this test: the question is a real
  // modal window, as the user sees it.
  Vantaro::Shared::I18nModule->SetMessageDlg(std::make_unique<TWidgetMessageDialog>());
  Dialog = nullptr;
  bool asked = false, progressOverQuestion = true, progressAfterwards = false;
  QElapsedTimer clock;
  Commands->OnCompilerCreated = [&](TCompileCommands*, Vantaro::Shared::TCompilerModule* Compiler) {
    clock.start();
    const auto status = Compiler->OnCompilerStatus;
    Compiler->OnCompilerStatus = [&, status](Vantaro::Shared::TCompilerModule* Sender, const QString& Msg,
                                             bool& Cancel) {
      if (!asked) {
        asked = true;
        // The question stays open past the progress window's 2.5 s; then
        // the user reads it and says No.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
          auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          if (!box || clock.elapsed() < 3200)
            return;
          answer.stop();
          progressOverQuestion = Commands->AppCompileProgressForm()->isVisible();
          for (QAbstractButton* button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("No"))
              button->click();
        });
        answer.start(20);
        QTest::mouseClick(AppsModule->DockPanelOf(app)->findChild<QAbstractButton*>(
                              QStringLiteral("qt_dockwidget_closebutton")),
                          Qt::LeftButton);
        // Once answered, the window comes.
        progressAfterwards = WaitUntil([&] { return Commands->AppCompileProgressForm()->isVisible(); });
        Commands->AppCompileProgressForm()->CancelButton()->click();
      }
      status(Sender, Msg, Cancel);
    };
  };
  ASSERT_TRUE(Trigger("CompileAppAction"));
  auto scripted = std::make_unique<Vantaro::Tests::TScriptedMessageDialog>();
  Dialog = scripted.get();
  Vantaro::Shared::I18nModule->SetMessageDlg(std::move(scripted));
  ASSERT_TRUE(asked);
  EXPECT_FALSE(progressOverQuestion) << "the progress window does not come up over the question";
  EXPECT_TRUE(progressAfterwards);
  EXPECT_TRUE(AppsModule->AppsList().contains(app));
  EXPECT_TRUE(CompilationLines().contains(QStringLiteral("Build cancelled.")));
}

TEST_F(CompileCommandsTest, PortInUseIsReportedAndLeavesNoHalfOpenDebuggerPanel)
{
  TAppModule* app = OpenExample();
  TDockPanel* panel = AppsModule->DockFormOf(app)->AppDebuggerDockPanel();
  {
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress::LocalHost, quint16(Port)));
    ASSERT_TRUE(Trigger("DebugAppAction"));
    const QStringList lines = CompilationLines();
    ASSERT_TRUE(lines.contains(QStringLiteral("Build success."))) << lines.join(QLatin1Char('|')).toStdString();
    const QString error = lines.constLast();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error: The preview server cannot listen on port %1").arg(Port)))
        << error.toStdString();
    ASSERT_EQ(Dialog->Texts.size(), 1) << "and a warning";
    EXPECT_EQ(QStringLiteral("Error: ") + Dialog->Texts.constFirst(), error);
    EXPECT_FALSE(panel->PanelVisible()) << "no debugger panel without content";
    EXPECT_FALSE(Commands->IsServing());
    EXPECT_FALSE(Enabled("StopRunAppAction"));
    EXPECT_TRUE(Enabled("RunAppAction"));
  }

  // The port is free again: Run serves the output compiled above.
  ASSERT_TRUE(Trigger("RunAppAction"));
  EXPECT_TRUE(Commands->IsServing());
  EXPECT_TRUE(panel->PanelVisible());
  EXPECT_EQ(HttpGet(Port, QStringLiteral("/index.html")).Status, 200);

  // Run while a preview runs: the old one stops, the new one listens on the
  // port configured now.
  const int otherPort = FreePort();
  ProgramConfig->Debugger.ServerPort = otherPort;
  EXPECT_TRUE(Commands->RunApp(app));
  EXPECT_EQ(Commands->PreviewServer().Port(), otherPort);
  EXPECT_TRUE(PortCanBeBound(Port));
  EXPECT_EQ(HttpGet(otherPort, QStringLiteral("/")).Status, 200);
  EXPECT_TRUE(panel->PanelVisible());
  Commands->StopApp();
  EXPECT_TRUE(PortCanBeBound(otherPort));
}

TEST_F(CompileCommandsTest, DebugRunsTheAppItCompiledWhateverBecomesCurrentMeanwhile)
{
  TAppModule* compiled = OpenExample(QStringLiteral("Compiled"));
  Window->OpenAppOrFile(CopyExample(QStringLiteral("Other")));
  TAppModule* other = AppsModule->CurrentApp();
  ASSERT_NE(other, compiled);
  struct TCase
  {
    const char* Name;
    TAppModule* CurrentDuringCompile; // null: a program panel took the focus
  };
  for (const TCase& test : {TCase{"current app cleared", nullptr}, TCase{"another app's tab clicked", other}}) {
    SCOPED_TRACE(test.Name);
    AppsModule->SetCurrentAppField(compiled);
    Commands->OnCompilerCreated = [&](TCompileCommands*, Vantaro::Shared::TCompilerModule* Compiler) {
      const auto status = Compiler->OnCompilerStatus;
      Compiler->OnCompilerStatus = [&, status](Vantaro::Shared::TCompilerModule* Sender, const QString& Msg,
                                               bool& Cancel) {
        // What a window message handled during the compile does.
        AppsModule->SetCurrentAppField(test.CurrentDuringCompile);
        status(Sender, Msg, Cancel);
      };
    };
    ASSERT_TRUE(Commands->DebugApp());
    Commands->OnCompilerCreated = nullptr;
    EXPECT_TRUE(CompilationLines().contains(QStringLiteral("Build success.")));
    ASSERT_TRUE(Commands->IsServing());
    EXPECT_EQ(Commands->RunningApp(), compiled);
    EXPECT_EQ(Commands->RootDirPath(), QFileInfo(OutputIndex(compiled)).absolutePath());
    EXPECT_TRUE(AppsModule->DockFormOf(compiled)->AppDebuggerDockPanel()->PanelVisible());
    EXPECT_FALSE(AppsModule->DockFormOf(other)->AppDebuggerDockPanel()->PanelVisible());
    Commands->StopApp();
    EXPECT_TRUE(PortCanBeBound(Port));
  }
}

// A click on a line of the messages panel (to read a build error) leaves no
// app current: the panel is the program's, and Save acts on the program
// there. The Run commands and their keys act on the app last worked on all
// the same (not on the app opened last), and a key whose command cannot act
// says why.
TEST_F(CompileCommandsTest, RunCommandsActOnTheAppLastWorkedOnWhereverTheFocusIs)
{
  TAppModule* worked = OpenExample(QStringLiteral("Worked"));
  Window->OpenAppOrFile(CopyExample(QStringLiteral("Opened")));
  TAppModule* opened = AppsModule->CurrentApp();
  ASSERT_NE(opened, worked);
  // Back to the first app's tab, and a click on its design surface.
  AppsModule->SetCurrentApp(worked);
  TViewDesignerForm* surface = AppsModule->DockFormOf(worked)->ViewDesigner(worked->CurrentView());
  ASSERT_TRUE(WaitUntil([surface] { return surface->isVisible(); }));
  Window->activateWindow();
  ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
  QTest::mouseClick(surface->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(WaitUntil([surface] { return surface->Resizer()->hasFocus(); }));
  ASSERT_EQ(AppsModule->CurrentApp(), worked);

  int compiles = 0;
  Commands->OnCompilerCreated = [&](TCompileCommands*, Vantaro::Shared::TCompilerModule*) { ++compiles; };
  // A key where the focus is.
  const auto press = [](Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Key, Modifiers);
  };
  // A person's click on the line of the messages panel that ends with Text.
  // The click makes the main window the active one again (a compile's
  // progress window may have been, and without a window manager nothing
  // hands the activation back).
  QTreeWidget* lines = ProgramMessagesDockForm->MessagesTreeView();
  const auto clickLine = [&](const QString& Text) {
    const QList<QTreeWidgetItem*> found = lines->findItems(Text, Qt::MatchEndsWith | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << Text.toStdString();
    Window->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
    lines->scrollToItem(found.last());
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(found.last()).center());
    ASSERT_TRUE(WaitUntil([&] { return lines->hasFocus(); }));
    ASSERT_EQ(AppsModule->CurrentApp(), nullptr) << "the messages panel is the program's";
  };

  press(Qt::Key_F9, Qt::ControlModifier);
  ASSERT_EQ(compiles, 1);
  ASSERT_NO_FATAL_FAILURE(clickLine(QStringLiteral("Build success.")));
  for (const char* name : {"CompileAppAction", "RunAppAction", "DebugAppAction"})
    EXPECT_TRUE(Enabled(name)) << name;

  // The keys, each from the messages panel, act on the app worked on last.
  QFile::remove(OutputIndex(worked));
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(compiles, 2);
  EXPECT_TRUE(QFileInfo::exists(OutputIndex(worked)));
  EXPECT_FALSE(QFileInfo::exists(OutputIndex(opened)));
  ASSERT_NO_FATAL_FAILURE(clickLine(QStringLiteral("Build success.")));
  press(Qt::Key_F8);
  ASSERT_TRUE(Commands->IsServing());
  EXPECT_EQ(Commands->RunningApp(), worked);
  ASSERT_EQ(HttpGet(Port, QStringLiteral("/")).Status, 200) << "the preview has served its page";
  ASSERT_TRUE(Commands->IsAppRunning());

  // While the preview runs, Compile cannot act: its key says why.
  ASSERT_NO_FATAL_FAILURE(clickLine(QStringLiteral("Build success.")));
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(compiles, 2);
  const QString why = QStringLiteral("The app preview is running: stop it first (F7).");
  EXPECT_TRUE(MessageLines(QStringLiteral("Information")).contains(why))
    << MessageLines(QStringLiteral("Information")).join(QLatin1Char('|')).toStdString();
  ASSERT_NO_FATAL_FAILURE(clickLine(why));
  press(Qt::Key_F7);
  ASSERT_TRUE(WaitUntil([&] { return !Commands->IsServing(); }));

  ASSERT_NO_FATAL_FAILURE(clickLine(why));
  press(Qt::Key_F9);
  EXPECT_EQ(compiles, 3);
  EXPECT_TRUE(Commands->IsServing());
  EXPECT_EQ(Commands->RunningApp(), worked);
  Commands->OnCompilerCreated = nullptr;
  Commands->StopApp();
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

// Two apps open, work in the first one's designer, then a click on the
// second one's tab: its panels are the ones shown, and every command acts on
// it, by key, by menu and from the App menu, each saying first which app it
// acts on. The focus says nothing of the choice: it stays on the designer
// left behind, or goes on from it as that hides.
TEST_F(CompileCommandsTest, ChoosingAnAppsTabMakesItTheAppTheCommandsActOn)
{
  TAppModule* alpha = OpenExample(QStringLiteral("Alpha"));
  alpha->SetAppName(QStringLiteral("Alpha"));
  Window->OpenAppOrFile(CopyExample(QStringLiteral("Beta")));
  TAppModule* beta = AppsModule->CurrentApp();
  ASSERT_NE(beta, alpha);
  beta->SetAppName(QStringLiteral("Beta"));

  // The tab of App among the main window's document tabs, clicked as a
  // person does.
  const auto clickTab = [this](TAppModule* App) {
    for (QTabBar* bar : Window->DockSite()->DocumentArea()->findChildren<QTabBar*>()) {
      for (int tab = 0; tab < bar->count(); ++tab) {
        if (!bar->isVisible() || bar->tabText(tab) != App->AppName())
          continue;
        Window->activateWindow();
        ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        TDockPanel* panel = AppsModule->DockPanelOf(App);
        ASSERT_TRUE(WaitUntil([panel] { return panel->isVisible() && !panel->visibleRegion().isEmpty(); }));
        return;
      }
    }
    FAIL() << "no tab shows " << App->AppName().toStdString();
  };
  // A click on the design surface of App's view.
  const auto clickDesigner = [this](TAppModule* App) {
    TViewDesignerForm* surface = AppsModule->DockFormOf(App)->ViewDesigner(App->CurrentView());
    ASSERT_TRUE(WaitUntil([surface] { return surface->isVisible(); }));
    QTest::mouseClick(surface->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitUntil([surface] { return surface->Resizer()->hasFocus(); }));
  };
  // A key where the focus is (the window when no widget has it).
  const auto press = [this](Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
    Window->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : Window.get(), Key, Modifiers);
  };
  // Alpha worked on, then Beta's tab chosen.
  const auto chooseBetaFromAlpha = [&] {
    ASSERT_NO_FATAL_FAILURE(clickTab(alpha));
    ASSERT_NO_FATAL_FAILURE(clickDesigner(alpha));
    ASSERT_EQ(AppsModule->CurrentApp(), alpha);
    ASSERT_NO_FATAL_FAILURE(clickTab(beta));
    // A tab in the back keeps its widgets "visible": nothing of it is on
    // the screen.
    EXPECT_TRUE(AppsModule->DockPanelOf(alpha)->visibleRegion().isEmpty()) << "nothing of Alpha shows";
    EXPECT_EQ(AppsModule->CurrentApp(), beta);
  };
  int compiles = 0;
  Commands->OnCompilerCreated = [&](TCompileCommands*, Vantaro::Shared::TCompilerModule*) { ++compiles; };
  const auto compiledNow = [&](int Count) {
    EXPECT_EQ(compiles, Count);
    EXPECT_TRUE(QFileInfo::exists(OutputIndex(beta)));
    EXPECT_FALSE(QFileInfo::exists(OutputIndex(alpha))) << "the hidden app was compiled";
    const QStringList lines = CompilationLines();
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Compile of \"Beta\" starts at ")))
      << lines.join(QLatin1Char('|')).toStdString();
    QFile::remove(OutputIndex(beta));
  };

  ASSERT_NO_FATAL_FAILURE(chooseBetaFromAlpha());
  press(Qt::Key_F9, Qt::ControlModifier);
  compiledNow(1);

  ASSERT_NO_FATAL_FAILURE(chooseBetaFromAlpha());
  ASSERT_NO_FATAL_FAILURE(ClickMenuItem("CompileAppAction"));
  compiledNow(2);

  ASSERT_NO_FATAL_FAILURE(chooseBetaFromAlpha());
  press(Qt::Key_F9);
  compiledNow(3);
  ASSERT_TRUE(Commands->IsServing());
  EXPECT_EQ(Commands->RunningApp(), beta);
  EXPECT_TRUE(AppsModule->DockFormOf(beta)->AppDebuggerDockPanel()->PanelVisible());
  EXPECT_FALSE(AppsModule->DockFormOf(alpha)->AppDebuggerDockPanel()->PanelVisible());
  EXPECT_TRUE(CompilationLines().contains(QStringLiteral("Launching \"Beta\".")))
    << CompilationLines().join(QLatin1Char('|')).toStdString();
  Commands->StopApp();
  ASSERT_TRUE(WaitUntil([&] { return !Commands->IsServing(); }));
  Commands->OnCompilerCreated = nullptr;

  ASSERT_NO_FATAL_FAILURE(chooseBetaFromAlpha());
  ASSERT_NO_FATAL_FAILURE(ClickMenuItem("AppSearchDockViewAction"));
  EXPECT_TRUE(AppsModule->DockFormOf(beta)->AppSearchDockPanel()->PanelVisible());
  EXPECT_FALSE(AppsModule->DockFormOf(alpha)->AppSearchDockPanel()->PanelVisible());
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(CompileCommandsTest, ClosingTheProgramWhileAnAppIsPreviewedAsksFirst)
{
  struct TCase
  {
    const char* Name;
    int Answer;
    bool Closes;
  };
  for (const TCase& test : {TCase{"No keeps everything running", Vantaro::Shared::ModalResult::No, false},
                            TCase{"Yes closes and frees the port", Vantaro::Shared::ModalResult::Yes, true}}) {
    SCOPED_TRACE(test.Name);
    Dialog->Texts.clear();
    Dialog->Answers = {test.Answer};
    TAppModule* app = AppsModule->CurrentApp() ? AppsModule->CurrentApp() : OpenExample();
    if (!Commands->IsServing()) {
      ASSERT_TRUE(Commands->DebugApp());
    }
    ASSERT_TRUE(Commands->IsServing());
    ASSERT_EQ(HttpGet(Port, QStringLiteral("/")).Status, 200) << "the preview has served its page";
    ASSERT_TRUE(Commands->IsAppRunning());

    EXPECT_EQ(Window->close(), test.Closes);
    EXPECT_EQ(Dialog->Texts, QStringList({QStringLiteral("Hello is running. Confirm close the program?")}));
    EXPECT_EQ(Window->isVisible(), !test.Closes);
    EXPECT_EQ(PortCanBeBound(Port), test.Closes);
    if (test.Closes) {
      EXPECT_EQ(AppsModule, nullptr);
    } else {
      EXPECT_TRUE(Commands->IsServing());
      EXPECT_TRUE(AppsModule->AppsList().contains(app));
      EXPECT_TRUE(AppsModule->DockFormOf(app)->AppDebuggerDockPanel()->PanelVisible());
      EXPECT_EQ(HttpGet(Port, QStringLiteral("/")).Status, 200);
    }
  }
}

TEST_F(CompileCommandsTest, ClosingTheDebuggerPanelStopsOnlyItsOwnAppsPreview)
{
  TAppModule* first = OpenExample();
  ASSERT_TRUE(Commands->CompileApp(true));
  ASSERT_TRUE(Commands->RunApp(first));
  const QString otherProject = CopyExample(QStringLiteral("Other"));
  Window->OpenAppOrFile(otherProject);
  TAppModule* second = AppsModule->CurrentApp();
  ASSERT_NE(second, first);

  // Closing the other app closes its (hidden) debugger panel too.
  ASSERT_TRUE(AppsModule->CloseApp(second));
  EXPECT_TRUE(Commands->IsServing()) << "the first app's preview goes on";
  EXPECT_EQ(Commands->RunningApp(), first);

  AppsModule->DockFormOf(first)->AppDebuggerDockPanel()->Close();
  EXPECT_FALSE(Commands->IsServing());
  EXPECT_TRUE(PortCanBeBound(Port));

  // Closing the previewed app itself ends its preview on the way out.
  ASSERT_TRUE(Commands->RunApp(first));
  ASSERT_TRUE(Enabled("StopRunAppAction"));
  ASSERT_TRUE(AppsModule->CloseApp(first));
  EXPECT_FALSE(Commands->IsServing());
  EXPECT_EQ(Commands->RunningApp(), nullptr);
  EXPECT_TRUE(PortCanBeBound(Port));
  EXPECT_FALSE(Enabled("StopRunAppAction"));
}

} // namespace OWN
} // namespace
