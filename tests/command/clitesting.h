#pragma once

// VantaroCLI as a user runs it, for the tests of the command line: the
// staged binary started, its output, exit code and the files it leaves.
#include "support/programfolder.h"
#include "support/testfiles.h"
#include "support/hangguard.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

namespace Vantaro::Tests {

struct TRun
{
  bool Finished = false;
  int ExitCode = -1;
  QStringList Lines; // standard output split at line feeds, the last (empty) piece dropped
  QString Out;
  QString Err;
};

// Starts Program with its standard input closed at once (the usage path
// waits for one line); null when it could not be started.
inline std::unique_ptr<QProcess> StartProgram(const QString& Program, const QStringList& Arguments,
                                              const QString& WorkDir = QString())
{
  auto process = std::make_unique<QProcess>();
  process->setProgram(Program);
  process->setArguments(Arguments);
  process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  if (!WorkDir.isEmpty())
    process->setWorkingDirectory(WorkDir);
  process->start();
  if (!process->waitForStarted(HangGuardMs))
    return nullptr;
  process->closeWriteChannel();
  return process;
}

// Sets a run's standard output and its lines.
inline void SetOutput(TRun& Run, const QString& Out)
{
  Run.Out = Out;
  Run.Lines = Out.split(QLatin1Char('\n'));
  if (!Run.Lines.isEmpty() && Run.Lines.last().isEmpty())
    Run.Lines.removeLast();
}

// Waits up to WaitMs for a started program to end and collects what it
// printed; a program that has not ended by then is not Finished (and is
// killed when its QProcess goes).
inline TRun FinishRun(QProcess& Process, int WaitMs = 300000)
{
  TRun run;
  run.Finished = Process.waitForFinished(WaitMs) && Process.exitStatus() == QProcess::NormalExit;
  run.ExitCode = Process.exitCode();
  SetOutput(run, QString::fromUtf8(Process.readAllStandardOutput()));
  run.Err = QString::fromUtf8(Process.readAllStandardError());
  return run;
}

// Starts Program and waits for it to end.
inline TRun RunProgram(const QString& Program, const QStringList& Arguments, const QString& WorkDir = QString(),
                       int WaitMs = 300000)
{
  const std::unique_ptr<QProcess> process = StartProgram(Program, Arguments, WorkDir);
  return process ? FinishRun(*process, WaitMs) : TRun();
}

inline TRun RunCli(const QStringList& Arguments, const QString& WorkDir = QString(), int WaitMs = 300000)
{
  return RunProgram(StagedCliPath(), Arguments, WorkDir, WaitMs);
}

// Runs VantaroCLI with Arguments and, once it has written a line holding
// Pause, holds it there (its test hook, VANTARO_TEST_PAUSE_AT: after the
// status, before the work the status announces) while Change changes its
// files, then lets it go on. A run that never writes Pause runs to its end
// with Change not called. WaitMs is a hang guard. Prepare, when given,
// changes the process before it starts (its environment, a program that
// starts it).
inline TRun RunCliPausing(const QStringList& Arguments, const QString& Pause, const std::function<void()>& Change,
                          int WaitMs = 300000, const std::function<void(QProcess&)>& Prepare = {})
{
  QProcess Process;
  Process.setProgram(StagedCliPath());
  Process.setArguments(Arguments);
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert(QStringLiteral("VANTARO_TEST_PAUSE_AT"), Pause);
  Process.setProcessEnvironment(Environment);
  if (Prepare)
    Prepare(Process);
  Process.start();
  if (!Process.waitForStarted(HangGuardMs))
    return TRun();
  QByteArray Out;
  QElapsedTimer Waited;
  Waited.start();
  while (Process.state() != QProcess::NotRunning && Waited.elapsed() < WaitMs) {
    Process.waitForReadyRead(200);
    Out += Process.readAllStandardOutput();
    if (Out.contains(Pause.toUtf8())) {
      Change();
      Process.write("\n");
      break;
    }
  }
  Process.closeWriteChannel();
  // A run that ended before the pause (a failed compile) is not waited for
  // again: the wait says false for a program that is no longer running.
  TRun Run;
  Run.Finished = (Process.state() == QProcess::NotRunning || Process.waitForFinished(WaitMs)) &&
                 Process.exitStatus() == QProcess::NormalExit;
  Run.ExitCode = Process.exitCode();
  SetOutput(Run, QString::fromUtf8(Out + Process.readAllStandardOutput()));
  Run.Err = QString::fromUtf8(Process.readAllStandardError());
  return Run;
}

inline QString Describe(const TRun& Run)
{
  return QStringLiteral("exit %1\n--- stdout\n%2\n--- stderr\n%3").arg(Run.ExitCode).arg(Run.Out, Run.Err);
}

// Relative paths of every file below Dir, sorted.
inline QStringList Tree(const QString& Dir)
{
  QStringList files;
  QDirIterator it(Dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    files.append(QDir(Dir).relativeFilePath(it.next()));
  files.sort();
  return files;
}

// Every file below Dir (links not followed) with its bytes, by relative path.
inline QMap<QString, QByteArray> FileContents(const QString& Dir)
{
  QMap<QString, QByteArray> Files;
  QDirIterator It(Dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Path = It.next();
    Files.insert(QDir(Dir).relativeFilePath(Path), ReadBytes(Path));
  }
  return Files;
}

// Every line of a run's output begins with one blank.
inline void ExpectEveryLineIndented(const TRun& Run)
{
  for (const QString& line : Run.Lines)
    EXPECT_TRUE(line.startsWith(QLatin1Char(' '))) << "line without its blank: [" << line.toStdString() << "]";
}

// A saved project folder with one view, copied from the bundled example.
inline QString CopyExample(const QString& ToDir)
{
  const QString from = QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello");
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString rel = QDir(from).relativeFilePath(file);
    if (rel.startsWith(QLatin1String("compiled/")) || rel.startsWith(QLatin1String("__cache/")))
      continue;
    QDir().mkpath(QFileInfo(ToDir + QLatin1Char('/') + rel).absolutePath());
    QFile::copy(file, ToDir + QLatin1Char('/') + rel);
  }
  return ToDir + QStringLiteral("/Hello.kov");
}

// The bytes Files hold now, put back by a call after a case has changed
// them: whatever the case left at a file (another file, a link, a pipe, or
// nothing) is replaced by a file of those bytes.
class TPutBack
{
public:
  explicit TPutBack(const QStringList& Files)
  {
    for (const QString& File : Files)
      FBytes.insert(File, ReadBytes(File));
  }
  void operator()() const
  {
    for (auto It = FBytes.cbegin(); It != FBytes.cend(); ++It) {
      ::unlink(QFile::encodeName(It.key()).constData());
      WriteBytes(It.key(), It.value());
    }
  }

private:
  QMap<QString, QByteArray> FBytes;
};

// " hh:mm:ss.zzz :: <text>"
inline const QRegularExpression TimedLine(QStringLiteral("^ \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d :: (.+)$"));

// The texts of the timed lines of a run, in order.
inline QStringList TimedTexts(const TRun& Run)
{
  QStringList texts;
  for (const QString& line : Run.Lines) {
    const QRegularExpressionMatch match = TimedLine.match(line);
    if (match.hasMatch())
      texts.append(match.captured(1));
  }
  return texts;
}

// Replaces the first From in the file at Path by To.
inline void ReplaceInFile(const QString& Path, const QByteArray& From, const QByteArray& To)
{
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite)) << Path.toStdString();
  QByteArray Bytes = File.readAll();
  const qsizetype At = Bytes.indexOf(From);
  ASSERT_GE(At, 0) << From.toStdString();
  Bytes.replace(At, From.size(), To);
  File.resize(0);
  File.write(Bytes);
}

// A run's outcome block: an empty line, the timed verdict, an empty line,
// the elapsed time, then the footer (6 lines).
inline void ExpectOutcome(const TRun& Run, const QString& Verdict)
{
  ASSERT_GE(Run.Lines.size(), 6 + 1 + 4 + 6) << Describe(Run).toStdString();
  const QStringList header = {QStringLiteral(" "), QStringLiteral(" ---------------------------"),
                              QStringLiteral(" Quorvel Vantaro CLI 2026.24"),
                              QStringLiteral(" ---------------------------"), QStringLiteral(" "), QStringLiteral(" ")};
  EXPECT_EQ(Run.Lines.mid(0, 6), header);
  EXPECT_TRUE(TimedLine.match(Run.Lines.value(6)).hasMatch()) << Run.Lines.value(6).toStdString();
  EXPECT_TRUE(Run.Lines.value(6).endsWith(QLatin1String(" :: Compilation starts.")));
  const int n = Run.Lines.size();
  EXPECT_EQ(Run.Lines.value(n - 10), QStringLiteral(" "));
  EXPECT_TRUE(TimedLine.match(Run.Lines.value(n - 9)).hasMatch()) << Run.Lines.value(n - 9).toStdString();
  EXPECT_TRUE(Run.Lines.value(n - 9).endsWith(QStringLiteral(" :: ") + Verdict)) << Describe(Run).toStdString();
  EXPECT_EQ(Run.Lines.value(n - 8), QStringLiteral(" "));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Elapsed time: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
                .match(Run.Lines.value(n - 7))
                .hasMatch())
    << Run.Lines.value(n - 7).toStdString();
  EXPECT_EQ(Run.Lines.value(n - 6), QStringLiteral(" "));
  EXPECT_EQ(Run.Lines.value(n - 5), QStringLiteral(" "));
  EXPECT_EQ(Run.Lines.value(n - 4).size(), Run.Lines.value(n - 3).size());
  EXPECT_TRUE(Run.Lines.value(n - 4).startsWith(QLatin1String(" ---")));
  // Between the first and the verdict line: the compiler's messages, all
  // timed (a minimizer failure adds its untimed report there).
  if (!Run.Out.contains(QLatin1Char('\r'))) {
    for (int i = 7; i < n - 10; ++i)
      EXPECT_TRUE(TimedLine.match(Run.Lines[i]).hasMatch()) << Run.Lines[i].toStdString();
  }
  ExpectEveryLineIndented(Run);
}

// A compile the run says succeeded, every line where it belongs.
inline void ExpectSuccess(const TRun& Run)
{
  ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
  EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
  ExpectOutcome(Run, QStringLiteral("Success."));
}

// What node printed when Arguments failed; empty when it ended with 0.
inline QString NodeProblems(const QStringList& Arguments)
{
  QProcess Node;
  Node.setProcessChannelMode(QProcess::MergedChannels);
  Node.start(QStringLiteral("node"), Arguments);
  if (!Node.waitForFinished(HangGuardMs))
    return QStringLiteral("node did not finish");
  const QString Output = QString::fromUtf8(Node.readAll());
  return Node.exitStatus() == QProcess::NormalExit && Node.exitCode() == 0 ? QString() : Output;
}

// What node's parser says of each of Scripts that does not parse, all read in
// one node; empty when every one does.
inline QString ScriptsThatDoNotParse(const QStringList& Scripts)
{
  return NodeProblems(QStringList{QStringLiteral("-e"),
                                  QStringLiteral("const fs = require('fs'), vm = require('vm'); let bad = 0;"
                                                 "for (const f of process.argv.slice(1)) { try { new vm.Script("
                                                 "fs.readFileSync(f, 'utf8'), { filename: f }); } catch (e) { bad++; "
                                                 "console.log(f + ': ' + e.message); } } process.exit(bad ? 1 : 0);")} +
                      Scripts);
}

// The same for every script a compile wrote below Output (the compile's
// "compiled/" folder). A folder that is not there, or holds no script, is a
// problem in itself: a path off by one folder would otherwise pass unread.
inline QString ScriptsThatDoNotParse(const QString& Output)
{
  const QString Folder = Output + QStringLiteral("www/app/scripts");
  if (!QFileInfo(Folder).isDir())
    return QStringLiteral("no folder of scripts at ") + Folder;
  QStringList Scripts;
  QDirIterator It(Folder, {QStringLiteral("*.js")}, QDir::Files);
  while (It.hasNext())
    Scripts.append(It.next());
  if (Scripts.isEmpty())
    return QStringLiteral("no script in ") + Folder;
  return ScriptsThatDoNotParse(Scripts);
}

} // namespace Vantaro::Tests
