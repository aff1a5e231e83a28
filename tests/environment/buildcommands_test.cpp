// A before-build command that does not end: the environment stays alive
// while it runs (its timers fire, the progress window shows after its
// threshold) and the progress window's Cancel ends the command and the
// compile. The paths reach a command as data from a folder named like code.
#include "designtime/project/appmodule.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/widgets/progresswindow.h"
#include "environment/mainwindowtesting.h"
#include "support/hangguard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::CompilationLines;
using Vantaro::Tests::ReadBytes;

class BuildCommandsTest : public Vantaro::Tests::TMainWindowTest
{
};

TEST_F(BuildCommandsTest, ACommandThatDoesNotEndKeepsTheWindowAliveAndCancelEndsIt)
{
  // The command tells its process number, then sleeps; left to end by
  // itself, it writes its file.
  const QString Project = CopyExample();
  const QString Finished = QFileInfo(Project).absolutePath() + QStringLiteral("/finished");
  {
    QFile File(Project);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    QByteArray Xml = File.readAll();
    ASSERT_EQ(Xml.count("<App>"), 1);
    const QByteArray Command = "<App><BeforeBuild>/bin/sh -c 'echo $$; sleep 60; echo done &gt; \"" +
                               QFile::encodeName(Finished) + "\"'</BeforeBuild>";
    Xml.replace("<App>", Command);
    File.resize(0);
    File.write(Xml);
  }
  Window->OpenAppOrFile(Project);
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);

  int Ticks = 0;
  QTimer Ticker;
  QObject::connect(&Ticker, &QTimer::timeout, [&Ticks] { ++Ticks; });
  Ticker.start(100);
  bool WindowShown = false;
  int TicksAtCommand = -1;
  int TicksAtCancel = 0;
  // The user waits for the command to tell its number and for the progress
  // window, sees the window's own timers fire while the command runs, and
  // presses Cancel. A loop held by the command fires none of this: the
  // command then ends by itself and writes its file.
  QTimer User;
  QObject::connect(&User, &QTimer::timeout, Window.get(), [&] {
    const QStringList Lines = CompilationLines();
    const qsizetype Launch = Lines.indexOf(QStringLiteral("Launching before build configured executable"));
    if (Launch < 0 || Launch + 1 >= Lines.size())
      return;
    if (TicksAtCommand < 0)
      TicksAtCommand = Ticks;
    TAppCompileProgressForm* Progress = Window->CompileCommands()->AppCompileProgressForm();
    if (Ticks <= TicksAtCommand || !Progress || !Progress->isVisible())
      return;
    User.stop();
    WindowShown = true;
    TicksAtCancel = Ticks;
    Progress->CancelButton()->click();
  });
  User.start(50);
  ASSERT_TRUE(Trigger("CompileAppAction"));
  User.stop();

  EXPECT_TRUE(WindowShown) << "the progress window showed while the command ran";
  EXPECT_GT(TicksAtCancel, TicksAtCommand) << "the window's timers kept firing while the command ran";
  const QStringList Lines = CompilationLines();
  EXPECT_TRUE(Lines.contains(QStringLiteral("Build cancelled."))) << Lines.join(QLatin1Char('|')).toStdString();
  const qsizetype Launch = Lines.indexOf(QStringLiteral("Launching before build configured executable"));
  ASSERT_GE(Launch, 0) << Lines.join(QLatin1Char('|')).toStdString();
  bool Ok = false;
  const int Command = Lines.value(Launch + 1).toInt(&Ok);
  ASSERT_TRUE(Ok) << "its output reached the messages: " << Lines.join(QLatin1Char('|')).toStdString();
  // A hang guard only: the command ends with the cancel.
  QElapsedTimer Gone;
  Gone.start();
  while (::kill(Command, 0) == 0 && Gone.elapsed() < Vantaro::Tests::HangGuardMs)
    QThread::msleep(20);
  EXPECT_NE(::kill(Command, 0), 0) << "the command still runs";
  EXPECT_FALSE(QFileInfo::exists(Finished)) << "the compile waited for the command to end by itself";
}

TEST_F(BuildCommandsTest, TheEnvironmentsCompileHandsThePathsToACommandAsData)
{
  // The project in a folder whose name runs commands wherever it is pasted
  // into a script; the after-build command reads the paths from its
  // variables, writes what it got and prints it, into the messages and the
  // command log.
  const QString Project = CopyExample(QStringLiteral("x $(touch ran) `touch ran2`; touch ran3 \"q\" 'a' %PATH% "
                                                     "$OUTPUT_DIR$ \u00e9"));
  const QString Folder = QFileInfo(Project).absolutePath();
  const QString Seen = HomePath() + QStringLiteral("/seen");
  ASSERT_TRUE(QDir().mkpath(Seen));
  {
    QFile File(Project);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    QByteArray Xml = File.readAll();
    ASSERT_EQ(Xml.count("<App>"), 1);
    const QByteArray Command = "<App><AfterBuild>/bin/sh -c 'printf %s \"$APP_PATH\" &gt; \"$0/env\"; printf %s "
                               "\"$OUTPUT_DIR\" &gt; \"$0/arg\"; echo \"got $OUTPUT_DIR\"' '" +
                               QFile::encodeName(Seen) + QByteArray("'</AfterBuild>");
    Xml.replace("<App>", Command);
    File.resize(0);
    File.write(Xml);
  }
  Window->OpenAppOrFile(Project);
  TAppModule* App = AppsModule->CurrentApp();
  ASSERT_NE(App, nullptr);
  ASSERT_TRUE(Trigger("CompileAppAction"));

  const QStringList Lines = CompilationLines();
  EXPECT_TRUE(Lines.contains(QStringLiteral("Build success."))) << Lines.join(QLatin1Char('|')).toStdString();
  // The output folder as the compiler names it, with its trailing slash.
  const QString OutputDir = QDir(App->GetOutputDir()).absolutePath() + QLatin1Char('/');
  EXPECT_EQ(ReadBytes(Seen + QStringLiteral("/env")), QFile::encodeName(Project));
  EXPECT_EQ(ReadBytes(Seen + QStringLiteral("/arg")), QFile::encodeName(OutputDir));
  EXPECT_TRUE(Lines.contains(QStringLiteral("got ") + OutputDir)) << Lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ReadBytes(QDir(OutputDir).filePath(QStringLiteral("build-commands.log")))
                  .contains(QFile::encodeName(QStringLiteral("got ") + OutputDir)));
  for (const QString& Where : {QDir::currentPath(), HomePath(), Folder})
    for (const char* File : {"/ran", "/ran2", "/ran3"})
      EXPECT_FALSE(QFileInfo::exists(Where + QLatin1String(File))) << Where.toStdString() << File;
}

// The log of the build commands' output goes through the compile's door: a
// link or another name of a file outside, put at its place, is replaced,
// and what it leads to keeps its bytes.
TEST_F(BuildCommandsTest, TheCommandsLogReplacesWhatStandsAtItsPlaceNeverWritingThrough)
{
  for (const bool Link : {true, false}) {
    SCOPED_TRACE(Link ? "a link" : "another name");
    const QString Project = CopyExample(Link ? QStringLiteral("Linked") : QStringLiteral("Named"));
    const QString Folder = QFileInfo(Project).absolutePath();
    const QString Outside = Folder + QStringLiteral("-outside.txt");
    {
      QFile File(Outside);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly));
      File.write("the user's own file\n");
    }
    {
      QFile File(Project);
      ASSERT_TRUE(File.open(QIODevice::ReadWrite));
      QByteArray Xml = File.readAll();
      Xml.replace("<App>", "<App><BeforeBuild>echo printed by the command</BeforeBuild>");
      File.resize(0);
      File.write(Xml);
    }
    const QString Log = Folder + QStringLiteral("/compiled/build-commands.log");
    ASSERT_TRUE(QDir().mkpath(Folder + QStringLiteral("/compiled")));
    if (Link)
      ASSERT_TRUE(QFile::link(Outside, Log));
    else
      ASSERT_EQ(::link(QFile::encodeName(Outside).constData(), QFile::encodeName(Log).constData()), 0);

    Window->OpenAppOrFile(Project);
    ASSERT_NE(AppsModule->CurrentApp(), nullptr);
    ASSERT_TRUE(Trigger("CompileAppAction"));
    const QStringList Lines = CompilationLines();
    EXPECT_TRUE(Lines.contains(QStringLiteral("Build success."))) << Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Window->CompileCommands()->CommandLogPath(), Log);

    QFile Kept(Outside);
    ASSERT_TRUE(Kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(Kept.readAll(), QByteArray("the user's own file\n"));
    EXPECT_FALSE(QFileInfo(Log).isSymLink());
    QFile Written(Log);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    EXPECT_EQ(Written.readAll(), QByteArray("printed by the command\n"));
    Trigger("CloseAllAction");
  }
}

} // namespace OWN
} // namespace
