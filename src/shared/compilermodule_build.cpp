// Before- and after-build commands: the user's own tools hooked into a real
// build (never into the environment's preview builds).
#include "shared/compilermodule.h"

#include "shared/buildcommand.h"
#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/optionrules.h"
#include "shared/outputdoor.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <utility>

namespace Vantaro::Shared {

void TCompilerModule::RunBeforeBuildCommand(pugi::xml_node App)
{
  RunBuildCommand(App, "BeforeBuild", Translate(QStringLiteral("Launching before build configured executable")));
}

void TCompilerModule::RunAfterBuildCommand(pugi::xml_node App)
{
  RunBuildCommand(App, "AfterBuild", Translate(QStringLiteral("Launching after build configured executable")));
}

bool TCompilerModule::BuildCommandsPass(pugi::xml_node App)
{
  if (FInDebugMode && !FInCommandLineMode)
    return true;
  // Both before anything starts: an after-build command that would run a
  // path as code must not let the before-build command and the build run
  // first. Judged with the paths the markers stand for, as they are put in.
  for (const char* ElementName : {"BeforeBuild", "AfterBuild"}) {
    const QString Command = TCompilerXml::ReadText(App, ElementName);
    if (const QString Problem = TBuildCommand::Problem(Command, FAppFilePath, FOutputDirPath);
        !Command.isEmpty() && !Problem.isEmpty())
      DoFatalError(Format(Translate(QStringLiteral("The build command \"%s\" can't be run: %s")), {Command, Problem}));
  }
  return !FFatalError;
}

void TCompilerModule::RunBuildCommand(pugi::xml_node App, const char* ElementName, const QString& StatusText)
{
  if (FInDebugMode && !FInCommandLineMode)
    return;
  const QString Command = TCompilerXml::ReadText(App, ElementName);
  if (Command.isEmpty())
    return;
  DoStatus(StatusText);
  // No command interpreter: the line is split into words first and the
  // markers replaced within each, so a path holding blanks, quotes, ";" or
  // "$(...)" stays one argument and nothing in it is run (BuildCommandsPass
  // refused a line where a marker would be code).
  const QStringList Words = TBuildCommand::Words(Command, FAppFilePath, FOutputDirPath);
  if (Words.isEmpty())
    return;
  // The paths as data too: a script reads them from its environment
  // ("$APP_PATH"), never from its own text.
  const QList<std::pair<QString, QString>> Variables = TBuildCommand::Variables(FAppFilePath, FOutputDirPath);
  // The compile waits for the command: a before-build command that prepares
  // files must be done before the steps that read the output start. One
  // status per printed line: a host shows each status as one line of its own
  // (the command-line program prefixes it with the time).
  QStringList Pending;
  const auto Flush = [this, &Pending] {
    if (Pending.isEmpty())
      return;
    const QStringList Lines = std::exchange(Pending, {});
    if (OnCompilerOutput) {
      OnCompilerOutput(this, Lines, FCancelled);
    } else {
      for (const QString& Line : Lines)
        DoStatus(Line);
    }
  };
  const TProcessOutput Result = TSysUtils::RunWatched(
    Words.first(), Words.mid(1),
    [&Pending, &Flush, this](const QString& Line) {
      if (!Line.isEmpty())
        Pending.append(Line);
      // Line by line to a host that takes them so; gathered to one that
      // takes them together (a window shows each call once).
      if (!OnCompilerOutput)
        Flush();
    },
    [this, &Flush] {
      Flush();
      if (OnCompilerWait)
        OnCompilerWait(this, FCancelled);
      return !FCancelled;
    },
    50, Variables);
  Flush();
  // The command may have removed and made again a folder the door keeps
  // open: the next writes open their way afresh.
  if (FDoor)
    FDoor->ForgetFolders();
  // A command that did not do its part ends the build with its reason: the
  // user's own step of the build failed, and "Success." would hide it. A
  // cancel is no failure of the command (the run stops as cancelled).
  if (Result.Stopped)
    return;
  if (!Result.Started)
    DoFatalError(Format(Translate(QStringLiteral("Can't start \"%s\": %s")), {Words.first(), Result.ErrorText}));
  else if (!Result.NormalExit)
    DoFatalError(Format(Translate(QStringLiteral("The build command \"%s\" crashed: %s")),
                        {Command, Result.ErrorText}));
  else if (Result.ExitCode != 0)
    DoFatalError(Format(Translate(QStringLiteral("The build command \"%s\" ended with the exit code %d.")),
                        {Command, Result.ExitCode}));
}

bool TCompilerModule::OptionsPass(pugi::xml_node App, TOptionTarget Target)
{
  std::optional<bool>& Passed = FOptionsPassed[size_t(Target)];
  if (Passed)
    return *Passed;
  TOptionRules::TOptionScope Files;
  Files.Cordova = Target == TOptionTarget::Cordova;
  Files.Capacitor = Target == TOptionTarget::Capacitor;
  Files.Extension = Target == TOptionTarget::Extension;
  Files.ProWebApp = Target == TOptionTarget::ProWebApp;
  const QList<TOptionRules::TFieldProblem> Problems = TOptionRules::ProjectProblems(
    App, Files, [this](const QString& Path) { return ResolveProjectPath(Path); });
  for (const TOptionRules::TFieldProblem& Problem : Problems)
    ReportOptionProblem(TOptionRules::Message(Problem));
  Passed = Problems.isEmpty();
  return *Passed;
}

void TCompilerModule::ReportOptionProblem(const QString& Msg)
{
  MarkFailed();
  if (FReportedOptions.contains(Msg))
    return;
  FReportedOptions.insert(Msg);
  DoError(Msg);
}

} // namespace Vantaro::Shared
