// The outside world reaching a running environment: a later start handing
// its command line over the user's local socket (in-process and with the
// real program as the later start), notices of cooperating processes, and
// files dropped onto the main window.
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/shell/secondinstance.h"
#include "environment/environmenttesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLocalSocket>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::MessageLines;
using Vantaro::Tests::WaitTimeoutMs;
using Vantaro::Tests::WaitUntil;

// Runs a blocking client call on a thread of its own while this thread
// serves the socket; returns the call's result.
bool CallFromAnotherThread(const std::function<bool()>& Call)
{
  std::atomic<int> result{-1};
  std::thread client([&] { result = Call() ? 1 : 0; });
  WaitUntil([&] { return result != -1; });
  client.join();
  return result == 1;
}

// A socket file with nothing listening behind it, as a program that ended
// abruptly leaves it.
void MakeStaleSocket(const QString& Path)
{
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(Path);
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

class SecondInstanceTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  QString ServerName() const { return TSecondInstance::DefaultServerName(); }
};

TEST_F(SecondInstanceTest, ALaterStartHandsItsCommandLineToTheRunningOne)
{
  // The socket of the user lives in the user's runtime folder.
  EXPECT_EQ(ServerName(), qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/quorvel-vantaro.socket"));
  TSecondInstance running;
  ASSERT_TRUE(running.Start({}));
  ASSERT_TRUE(running.IsListening());
  QList<QStringList> received;
  running.OnCmdLineReceived = [&](TSecondInstance*, const QStringList& CmdLine) { received.append(CmdLine); };
  running.SetAccepting(true);

  // A relative path of an existing file becomes absolute for the running
  // instance, which has a current folder of its own; anything else travels
  // as typed.
  QTemporaryDir work;
  QFile project(work.filePath(QStringLiteral("My App.kov")));
  ASSERT_TRUE(project.open(QIODevice::WriteOnly));
  project.close();
  const QString previous = QDir::currentPath();
  QDir::setCurrent(work.path());
  const bool taken = CallFromAnotherThread([this] {
    return TSecondInstance::SendCmdLine(ServerName(), {QStringLiteral("My App.kov"), QStringLiteral("missing.kov"),
                                                       QStringLiteral("ünïcode \"quoted\"")});
  });
  QDir::setCurrent(previous);
  EXPECT_TRUE(taken);
  ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
  EXPECT_EQ(received.constFirst(),
            QStringList({QDir(work.path()).filePath(QStringLiteral("My App.kov")), QStringLiteral("missing.kov"),
                         QStringLiteral("ünïcode \"quoted\"")}));

  // A running instance that is closing refuses, and the later start goes on
  // by itself.
  running.SetAccepting(false);
  EXPECT_FALSE(CallFromAnotherThread([this] { return TSecondInstance::SendCmdLine(ServerName(), {}); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(received.size(), 1);

  // Nobody listening: nothing is taken.
  running.Close();
  EXPECT_FALSE(QFile::exists(ServerName()));
  EXPECT_FALSE(TSecondInstance::SendCmdLine(ServerName(), {QStringLiteral("a.kov")}));
}

TEST_F(SecondInstanceTest, NoticesNeedTheRightIdentifier)
{
  TSecondInstance running;
  ASSERT_TRUE(running.Listen());
  QStringList notices;
  running.OnNoticeReceived = [&](TSecondInstance*, const QString& Text) { notices.append(Text); };
  EXPECT_TRUE(
      CallFromAnotherThread([this] { return TSecondInstance::SendNotice(ServerName(), QStringLiteral("launched")); }));
  ASSERT_TRUE(WaitUntil([&] { return !notices.isEmpty(); }));
  EXPECT_EQ(notices, QStringList({QStringLiteral("launched")}));

  // Another identifier, a broken line or an unknown kind: not a notice.
  const QByteArray requests[] = {
      R"({"kind": "notice", "id": "00000000-0000-0000-0000-000000000000", "text": "close"})"
      "\n",
      "not json\n", R"({"kind": "other"})"
                    "\n"};
  for (const QByteArray& request : requests) {
    QByteArray answer;
    CallFromAnotherThread([&] {
      QLocalSocket socket;
      socket.connectToServer(ServerName());
      if (!socket.waitForConnected(WaitTimeoutMs))
        return false;
      socket.write(request);
      socket.waitForBytesWritten(WaitTimeoutMs);
      while (!answer.contains('\n') && socket.waitForReadyRead(WaitTimeoutMs))
        answer += socket.readAll();
      return true;
    });
    EXPECT_EQ(answer.trimmed(), QByteArray(R"({"accepted":false})")) << request.constData();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(notices.size(), 1);
}

TEST_F(SecondInstanceTest, AStartDuringTheRunningOnesClosingWaitsForItsSocketToGo)
{
  auto running = std::make_unique<TSecondInstance>();
  ASSERT_TRUE(running->Listen());
  running->OnCmdLineReceived = [](TSecondInstance*, const QStringList&) {};
  running->SetAccepting(false); // closing
  std::atomic<int> state{0}; // 2: listening on its own socket, 3: failed
  std::thread later([&] {
    TSecondInstance next;
    const bool goesOn = next.Start({QStringLiteral("a.kov")});
    state = goesOn && next.IsListening() && QFile::exists(next.ServerName()) ? 2 : 3;
  });
  // The closing instance answers, then ends a moment later.
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(state, 0) << "the later start took the name while the closing instance still held it";
  running.reset();
  WaitUntil([&] { return state != 0; });
  later.join();
  EXPECT_EQ(state, 2);
}

TEST_F(SecondInstanceTest, ASocketLeftByAProgramThatIsGoneDoesNotBlockTheStart)
{
  MakeStaleSocket(ServerName());
  ASSERT_TRUE(QFile::exists(ServerName()));
  TSecondInstance running;
  EXPECT_TRUE(running.Start({QStringLiteral("a.kov")}));
  EXPECT_TRUE(running.IsListening());
}

TEST_F(SecondInstanceTest, TheRealProgramStartedAgainPassesItsArgumentsAndEnds)
{
  const QString program = Vantaro::Tests::StagedProgramDir() + QStringLiteral("Vantaro");
  ASSERT_TRUE(QFile::exists(program)) << "build the Vantaro target first";
  TSecondInstance running;
  ASSERT_TRUE(running.Start({}));
  QList<QStringList> received;
  running.OnCmdLineReceived = [&](TSecondInstance*, const QStringList& CmdLine) { received.append(CmdLine); };
  running.SetAccepting(true);

  QTemporaryDir work;
  QFile project(work.filePath(QStringLiteral("Hello.kov")));
  ASSERT_TRUE(project.open(QIODevice::WriteOnly));
  project.close();
  QProcess later;
  later.setProgram(program);
  later.setArguments({QStringLiteral("Hello.kov")});
  later.setWorkingDirectory(work.path());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  later.setProcessEnvironment(environment);
  later.start();
  ASSERT_TRUE(later.waitForStarted(WaitTimeoutMs));
  ASSERT_TRUE(WaitUntil([&] { return later.state() == QProcess::NotRunning; }));
  EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(later.exitCode(), 0);
  ASSERT_TRUE(WaitUntil([&] { return !received.isEmpty(); }));
  EXPECT_EQ(received.constFirst(), QStringList({work.filePath(QStringLiteral("Hello.kov"))}));
  // It ended before loading or writing anything of its own.
  EXPECT_FALSE(QFile::exists(UserConfigDir() + QStringLiteral("General.xml")));
}

class MainWindowOutsideTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  std::unique_ptr<TVtIdeMainForm> Start()
  {
    auto window = std::make_unique<TVtIdeMainForm>();
    EXPECT_TRUE(window->Created());
    window->show();
    QCoreApplication::processEvents();
    return window;
  }

  void Drop(TVtIdeMainForm* Window, const QStringList& Files)
  {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : Files)
      urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    const QPointF point(Window->width() / 2.0, Window->height() / 2.0);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window, &drop);
    EXPECT_TRUE(drop.isAccepted());
  }
};

TEST_F(MainWindowOutsideTest, CommandLinesAndNoticesReachTheMainWindow)
{
  auto window = Start();
  const QString project = CopyExample();
  window->JvAppInstancesCmdLineReceived({project, QStringLiteral("ignored")});
  ASSERT_TRUE(AppsModule->CurrentApp());
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), project);

  // A path that does not exist: the registry's message, nothing opens.
  window->JvAppInstancesCmdLineReceived({HomePath() + QStringLiteral("/gone.kov")});
  ASSERT_FALSE(Dialog->Texts.isEmpty());
  EXPECT_TRUE(Dialog->Texts.constLast().contains(QStringLiteral("gone.kov")));
  EXPECT_EQ(AppsModule->AppsList().size(), 1);

  // "launched" always adds its line; "close" without a preview does nothing.
  window->WMCopyData(QStringLiteral("launched"));
  window->WMCopyData(QStringLiteral("close"));
  window->WMCopyData(QString::fromUtf8("launched\0", 9));
  // Compiler lines read "<time> :: <text>".
  EXPECT_EQ(MessageLines(QStringLiteral("Compilation")).filter(QRegularExpression(QStringLiteral(" :: Running\\.$"))).size(), 1);
  EXPECT_FALSE(window->IsAppRunning());
  window->close();
}

// What a later start may name that is no project file: each gets a message
// that says what is wrong with it, nothing opens and nothing waits (a pipe
// opened would wait for a writer).
TEST_F(MainWindowOutsideTest, ACommandLineNamingNoRegularFileIsToldWhatItIs)
{
  auto window = Start();
  const QString folder = HomePath() + QStringLiteral("/Folder.kov");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString pipe = HomePath() + QStringLiteral("/pipe.kov");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString toDevice = HomePath() + QStringLiteral("/zero.kov");
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toDevice));
  const QString gone = HomePath() + QStringLiteral("/gone.kov");
  const QString dangling = HomePath() + QStringLiteral("/dangling.kov");
  ASSERT_TRUE(QFile::link(gone, dangling));
  const QString loop = HomePath() + QStringLiteral("/loop.kov");
  ASSERT_TRUE(QFile::link(HomePath() + QStringLiteral("/round.kov"), loop));
  ASSERT_TRUE(QFile::link(loop, HomePath() + QStringLiteral("/round.kov")));
  const auto notRegular = [](const QString& Path) -> QString {
    return QStringLiteral("The app project file \"") + Path +
           QStringLiteral("\" cannot be read. It is not a regular file.");
  };
  const QString loopMessage =
    QStringLiteral("The app project file \"") + loop + QStringLiteral("\" cannot be read. Too many levels of symbolic links");
  const auto missing = [](const QString& Path) -> QString {
    return QStringLiteral("Sorry, the ") + Path + QStringLiteral(" file do not exists.");
  };
  const struct
  {
    QString Path;
    QString Message;
  } cases[] = {
      {QStringLiteral("/dev/zero"), notRegular(QStringLiteral("/dev/zero"))},
      {folder, notRegular(folder)},
      {pipe, notRegular(pipe)},
      {toDevice, notRegular(toDevice)},
      {gone, missing(gone)},
      {dangling, missing(dangling)},
      {loop, loopMessage},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Path.toStdString());
    Dialog->Texts.clear();
    window->JvAppInstancesCmdLineReceived({test.Path});
    EXPECT_EQ(Dialog->Texts, QStringList{test.Message});
    EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  }
  // A drop says the same of all but a folder and a path that leads nowhere
  // (no file dropped at all); so does opening a loop of links as File >
  // Open opens what its dialog returns. (The dialog itself refuses a path
  // that leads to no file, with a message of its own.)
  for (const auto& test : cases) {
    if (test.Path == folder || test.Path == gone || !test.Path.endsWith(QStringLiteral(".kov")))
      continue;
    SCOPED_TRACE(test.Path.toStdString());
    Dialog->Texts.clear();
    Drop(window.get(), {test.Path});
    ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
    EXPECT_EQ(Dialog->Texts, QStringList{test.Message});
    EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  }
  Dialog->Texts.clear();
  window->OpenAppOrFile(QStringList{loop});
  EXPECT_EQ(Dialog->Texts, QStringList{loopMessage});
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  window->close();
}

TEST_F(MainWindowOutsideTest, DroppedProjectFilesOpenOthersAreRefused)
{
  auto window = Start();
  QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("notes.txt"));
  const QString noExtension = dir.filePath(QStringLiteral("kov"));
  const QString folder = dir.filePath(QStringLiteral("folder.kov"));
  QDir().mkpath(folder);
  for (const QString& path : {text, noExtension}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  Drop(window.get(), {text, noExtension, folder});
  ASSERT_TRUE(WaitUntil([&] { return !Dialog->Texts.isEmpty(); }));
  EXPECT_EQ(Dialog->Texts.constLast(),
            QStringLiteral("You drop here unsupported files!\r\rWe can handle: .kov"));
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());

  const QString project = CopyExample();
  Drop(window.get(), {text, project});
  ASSERT_TRUE(WaitUntil([&] { return AppsModule->CurrentApp() != nullptr; }));
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), project);

  // A drop while a long operation (a compile) lets messages through waits
  // until it has ended: it would change the apps under it.
  const QString second = CopyExample(QStringLiteral("Second"));
  {
    TBusyOperation busy(window->BusyOperations(), QStringLiteral("Compile Hello"), [] {});
    Drop(window.get(), {second});
    WaitUntil([] { return AppsModule->AppsList().size() > 1; }, 500);
    EXPECT_EQ(AppsModule->AppsList().size(), 1) << "nothing opens under the operation";
  }
  ASSERT_TRUE(WaitUntil([] { return AppsModule->AppsList().size() == 2; }));
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), second);
  window->close();
}

TEST(FileCatcherTest, KeepsAtMostAHundredAcceptedFilesInDropOrder)
{
  QTemporaryDir dir;
  QList<QUrl> urls;
  QStringList projects;
  for (int i = 0; i < 150; ++i) {
    // Either letter case of the extension is a project file.
    const QString extension = i % 2 ? QStringLiteral("KOV") : QStringLiteral("kov");
    const QString path = dir.filePath(QStringLiteral("app%1.").arg(i) + extension);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    projects.append(path);
    urls.append(QUrl::fromLocalFile(path));
    if (i == 3)
      urls.append(QUrl(QStringLiteral("https://example.org/remote.kov")));
  }
  QMimeData data;
  data.setUrls(urls);
  const TFileCatcher catcher(&data, QPoint(5, 6));
  EXPECT_EQ(catcher.FileCount(), 150);
  EXPECT_EQ(catcher.DropPoint(), QPoint(5, 6));
  EXPECT_EQ(catcher.AcceptedFiles(), projects.mid(0, 100));
}

} // namespace OWN
} // namespace
