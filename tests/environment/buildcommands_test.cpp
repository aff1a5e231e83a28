// A before-build command that does not end: the environment stays alive
// while it runs (its timers fire, the progress window shows after its
// threshold) and the progress window's Cancel ends the command and the
// compile.
#include "designtime/project/appmodule.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/widgets/progresswindow.h"
#include "environment/mainwindowtesting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <csignal>

using namespace Vantaro::Designtime;

namespace {

// The lines under "Compilation" without their time stamps.
QStringList CompilationLines()
{
  QStringList Lines = Vantaro::Tests::MessageLines(QStringLiteral("Compilation"));
  for (QString& Line : Lines)
    Line = Line.section(QStringLiteral(" :: "), 1);
  return Lines;
}

class BuildCommandsTest : public Vantaro::Tests::TMainWindowTest
{
};

TEST_F(BuildCommandsTest, ACommandThatDoesNotEndKeepsTheWindowAliveAndCancelEndsIt)
{
  // The command tells its process number, then becomes a long sleep.
  const QString Project = CopyExample();
  {
    QFile File(Project);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    QByteArray Xml = File.readAll();
    ASSERT_EQ(Xml.count("<App>"), 1);
    Xml.replace("<App>", "<App><BeforeBuild>/bin/sh -c 'echo $$; exec sleep 60'</BeforeBuild>");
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
  int TicksAtCancel = 0;
  // The user waits for the progress window and presses its Cancel.
  QTimer::singleShot(3500, Window.get(), [&] {
    TAppCompileProgressForm* Progress = Window->CompileCommands()->AppCompileProgressForm();
    WindowShown = Progress && Progress->isVisible();
    TicksAtCancel = Ticks;
    if (Progress)
      Progress->CancelButton()->click();
  });
  QElapsedTimer Clock;
  Clock.start();
  ASSERT_TRUE(Trigger("CompileAppAction"));

  EXPECT_LT(Clock.elapsed(), 15000) << "the command was ended";
  EXPECT_TRUE(WindowShown) << "the progress window showed while the command ran";
  EXPECT_GT(TicksAtCancel, 20) << "the window's timers kept firing";
  const QStringList Lines = CompilationLines();
  EXPECT_TRUE(Lines.contains(QStringLiteral("Build cancelled."))) << Lines.join(QLatin1Char('|')).toStdString();
  const qsizetype Launch = Lines.indexOf(QStringLiteral("Launching before build configured executable"));
  ASSERT_GE(Launch, 0) << Lines.join(QLatin1Char('|')).toStdString();
  bool Ok = false;
  const int Command = Lines.value(Launch + 1).toInt(&Ok);
  ASSERT_TRUE(Ok) << "its output reached the messages: " << Lines.join(QLatin1Char('|')).toStdString();
  QElapsedTimer Gone;
  Gone.start();
  while (::kill(Command, 0) == 0 && Gone.elapsed() < 5000)
    QThread::msleep(20);
  EXPECT_NE(::kill(Command, 0), 0) << "the command still runs";
}

} // namespace
