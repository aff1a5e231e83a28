// One compile of a project at a time between the environment and the
// command-line compiler: the environment's Compile of a project that
// VantaroCLI is compiling fails saying so, and VantaroCLI started while the
// environment compiles says so too; each compiles once the other is done.
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "environment/mainwindowtesting.h"
#include "support/programfolder.h"
#include "support/hangguard.h"

#include <QFile>
#include <QProcess>
#include <QTimer>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::CompilationLines;
using Vantaro::Tests::MessageLines;
using Vantaro::Tests::StagedCliPath;

const QString BusyMessage = QStringLiteral("The project is being compiled by another process.");

class CompileLockTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  // The example, whose before-build command waits until the file Go exists:
  // a compile holds the project for as long as the test wants.
  void SetUp() override
  {
    TMainWindowTest::SetUp();
    Project = CopyExample();
    Go = QFileInfo(Project).absolutePath() + QStringLiteral("/go");
    QFile File(Project);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    QByteArray Xml = File.readAll();
    ASSERT_EQ(Xml.count("<App>"), 1);
    Xml.replace("<App>", QByteArray("<App><BeforeBuild>/bin/sh -c 'while [ ! -e \"" + QFile::encodeName(Go) +
                                    "\" ]; do sleep 0.05; done'</BeforeBuild>"));
    File.resize(0);
    File.write(Xml);
  }

  void Release() const
  {
    QFile File(Go);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  }

  // VantaroCLI on the project; Out collects what it printed.
  std::unique_ptr<QProcess> StartCli() const
  {
    auto Cli = std::make_unique<QProcess>();
    Cli->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    Cli->start(StagedCliPath(), {Project});
    EXPECT_TRUE(Cli->waitForStarted(Vantaro::Tests::HangGuardMs));
    Cli->closeWriteChannel();
    return Cli;
  }

  QString Project;
  QString Go;
};

TEST_F(CompileLockTest, TheEnvironmentDoesNotCompileWhatTheCommandLineIsCompiling)
{
  const std::unique_ptr<QProcess> Cli = StartCli();
  QString Out;
  while (!Out.contains(QStringLiteral("Launching before build configured executable"))) {
    ASSERT_TRUE(Cli->waitForReadyRead(Vantaro::Tests::HangGuardMs)) << Out.toStdString();
    Out += QString::fromUtf8(Cli->readAllStandardOutput());
  }

  Window->OpenAppOrFile(Project);
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  ASSERT_TRUE(Trigger("CompileAppAction"));
  QStringList Lines = CompilationLines();
  EXPECT_TRUE(Lines.contains(QStringLiteral("Error: ") + BusyMessage)) << Lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(Lines.contains(QStringLiteral("Build failed.")));
  EXPECT_FALSE(Lines.contains(QStringLiteral("Launching before build configured executable")))
      << "nothing of the compile ran";

  Release();
  ASSERT_TRUE(Cli->waitForFinished(Vantaro::Tests::HangGuardMs));
  Out += QString::fromUtf8(Cli->readAllStandardOutput());
  EXPECT_EQ(Cli->exitCode(), 0) << Out.toStdString();
  EXPECT_TRUE(Out.contains(QLatin1String(" :: Success.\n"))) << Out.toStdString();

  ASSERT_TRUE(Trigger("CompileAppAction"));
  Lines = CompilationLines();
  EXPECT_EQ(Lines.count(QStringLiteral("Build success.")), 1) << Lines.join(QLatin1Char('|')).toStdString();
}

TEST_F(CompileLockTest, TheCommandLineDoesNotCompileWhatTheEnvironmentIsCompiling)
{
  Window->OpenAppOrFile(Project);
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  // While the environment's compile waits for its before-build command, a
  // VantaroCLI is run on the same project; then the command may end.
  QString CliOut;
  int CliExit = -1;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, Window.get(), [&] {
    if (!CompilationLines().contains(QStringLiteral("Launching before build configured executable")))
      return;
    Watch.stop();
    const std::unique_ptr<QProcess> Cli = StartCli();
    if (Cli->waitForFinished(Vantaro::Tests::HangGuardMs)) {
      CliExit = Cli->exitCode();
      CliOut = QString::fromUtf8(Cli->readAllStandardOutput());
    }
    Release();
  });
  Watch.start(50);
  ASSERT_TRUE(Trigger("CompileAppAction"));

  EXPECT_EQ(CliExit, 1) << CliOut.toStdString();
  EXPECT_TRUE(CliOut.contains(QStringLiteral(" :: ") + BusyMessage + QLatin1Char('\n'))) << CliOut.toStdString();
  EXPECT_TRUE(CliOut.contains(QLatin1String(" :: Failed.\n")));
  const QStringList Lines = CompilationLines();
  EXPECT_TRUE(Lines.contains(QStringLiteral("Build success."))) << Lines.join(QLatin1Char('|')).toStdString();
}

} // namespace OWN
} // namespace
