#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace Vantaro::Shared {
class TCompilerModule;
class TRequisitesModule;
} // namespace Vantaro::Shared

namespace Vantaro::Command {

// The whole logic of VantaroCLI: compiles one saved app project in batch and
// reports on standard output (every line starting with one blank) and
// through the exit code Init returns.
//
// Creating the module checks the requisites (the first-run setup included)
// and, when they pass, loads the plug-in catalogue, printing each of its load
// messages once on standard error; freeing it frees both.
// When a requisite fails, RequisitesError has reported it, Ready() is false
// and the program must end with exit code 1 without calling Init.
class TMainModule
{
public:
  // Arguments: the command-line arguments after the program name;
  // ProgramName: the program's file name without its folder (for the usage);
  // RawProjectPath: the first argument as the system gave it, its bytes
  // (Arguments holds them decoded as UTF-8).
  TMainModule(const QStringList& Arguments, const QString& ProgramName, const QByteArray& RawProjectPath = {});
  ~TMainModule();
  TMainModule(const TMainModule&) = delete;
  TMainModule& operator=(const TMainModule&) = delete;

  // The requisites passed and the plug-in catalogue is loaded.
  bool Ready() const { return FReady; }
  // The run: usage, or compile (and minimize); returns the exit code.
  // Exceptions from the compiler pass through (the entry reports them).
  int Init();
  // Handler of the requisites module's error event: "Fatal error" and the
  // reason on standard error (a console program shows no message box).
  void RequisitesError(Vantaro::Shared::TRequisitesModule* Sender);

  // The exit code of a run that shows the usage instead of compiling: 0 when
  // the command line names nothing to compile (no argument, only switches,
  // "restart-config"), 1 when it names a project that is not there, so that
  // scripts never take a missing project for a successful compile.
  static int UsageExitCode(const QStringList& Arguments);
  // An argument that is exactly "/<Word>" or "-<Word>", letter case ignored.
  static bool IsSwitch(const QString& Argument, const QString& Word);
  // Why the project path the system gave, as its bytes, cannot be compiled
  // (translated): every file is named in UTF-8 here, so a path that is not
  // UTF-8 text, or a relative one in a current folder whose path is not,
  // names a file no step can reach (decoded, its bytes become replacement
  // characters, and the path a file that does not exist). "" when it is
  // UTF-8 throughout.
  static QString RawPathProblem(const QByteArray& RawPath, const QByteArray& CurrentFolder);

private:
  void DataModuleCreate();
  void DataModuleDestroy();
  bool HasSwitch(const QString& Word) const;
  // With the switch fresh, deletes the files compiles wrote in the cache
  // folder CacheDir, and the folder when nothing else is in it; false,
  // after saying what could not be deleted and why, when some of them are
  // left.
  bool DeleteCacheIfFresh(const QString& CacheDir);

  void ShowUsage();
  void ShowHeader();
  void ShowFooter();
  void CompilerError(Vantaro::Shared::TCompilerModule* Sender, const QString& ErrorMsg);
  void CompilerStatus(Vantaro::Shared::TCompilerModule* Sender, const QString& Msg, bool& Cancel);
  void WriteLine(const QString& Text);
  void WriteTimedLine(const QString& Text);
  // One line on standard error: the start-up's problems, which are not part
  // of the run's report.
  void WriteErrorLine(const QString& Text);
  // Waits for one line on standard input; an exhausted or closed input ends
  // the wait at once.
  void WaitForInputLine();
  // A test's hook: with VANTARO_TEST_PAUSE_AT set, a timed line holding its
  // text is followed by a wait for one line on standard input, so that a
  // test changes files at that point of the run (after a status, before the
  // work it announces) and then lets the run go on.
  void PauseForTest(const QString& Text);

  QStringList FArguments;
  QString FProgramName;
  QByteArray FRawProjectPath;
  bool FReady = false;
};

} // namespace Vantaro::Command
