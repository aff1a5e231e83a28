// Before- and after-build commands: the user's own tools hooked into a real
// build (never into the environment's preview builds).
#include "shared/compilermodule.h"

#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/optionrules.h"
#include "shared/outputdoor.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <algorithm>
#include <iterator>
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

namespace {
namespace OWN {

// The markers of a build command, each with the environment variable that
// hands the same path to the command as data.
struct TBuildCommandMarker
{
  QLatin1String Marker;
  QLatin1String Variable;
};
const TBuildCommandMarker BuildCommandMarkers[] = {{QLatin1String("$APP_PATH$"), QLatin1String("APP_PATH")},
                                                   {QLatin1String("$OUTPUT_DIR$"), QLatin1String("OUTPUT_DIR")}};

// What may stand beside a marker in its word: the text of a path or of an
// option's name ("--out=", "www/index.html"). Anything else (a blank, a
// quote, ";", "$", "(", a backslash) makes the word read like a script for
// some interpreter, where a path pasted in would be read as code.
bool IsPathTextBesideMarker(QChar C)
{
  return C.isLetterOrNumber() || QStringView(u"/._-+=@,:").contains(C);
}

} // namespace OWN
} // namespace

QString TCompilerModule::ExpandBuildCommand(const QString& Word) const
{
  // In one pass: a project folder named "$OUTPUT_DIR$" stays its name, where
  // replacing one marker after the other would replace inside the first path.
  const QString Paths[] = {FAppFilePath, FOutputDirPath};
  static_assert(std::size(OWN::BuildCommandMarkers) == std::size(Paths));
  QString Result;
  Result.reserve(Word.size());
  for (qsizetype I = 0; I < Word.size();) {
    const QStringView Rest = QStringView(Word).mid(I);
    const auto Marker = std::find_if(std::cbegin(OWN::BuildCommandMarkers), std::cend(OWN::BuildCommandMarkers),
                                     [Rest](const OWN::TBuildCommandMarker& M) {
                                       return Rest.startsWith(M.Marker, Qt::CaseInsensitive);
                                     });
    if (Marker == std::cend(OWN::BuildCommandMarkers)) {
      Result += Word.at(I++);
      continue;
    }
    Result += Paths[Marker - std::cbegin(OWN::BuildCommandMarkers)];
    I += Marker->Marker.size();
  }
  return Result;
}

QString TCompilerModule::BuildCommandWordProblem(const QString& Command, const QString& Word)
{
  QString Rest = Word;
  const OWN::TBuildCommandMarker* First = nullptr;
  qsizetype FirstAt = -1;
  for (const OWN::TBuildCommandMarker& Marker : OWN::BuildCommandMarkers) {
    const qsizetype At = Word.indexOf(Marker.Marker, 0, Qt::CaseInsensitive);
    if (At >= 0 && (FirstAt < 0 || At < FirstAt)) {
      First = &Marker;
      FirstAt = At;
    }
    Rest = TCompilerText::ReplaceAllIgnoreCase(Rest, Marker.Marker, QString());
  }
  if (!First || std::all_of(Rest.cbegin(), Rest.cend(), OWN::IsPathTextBesideMarker))
    return QString();
  return Format(Translate(QStringLiteral("The build command \"%s\" can't be run: the marker %s stands inside the "
                                         "word \"%s\", which a program may read as code (as a shell reads the script "
                                         "after -c), and the path would then run as a command. Give the marker as a "
                                         "word of its own, or use the environment variable %s that the command gets "
                                         "(\"$%s\" in a shell script).")),
                {Command, Word.mid(FirstAt, First->Marker.size()), Word, QString(First->Variable), QString(First->Variable)});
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
  // "$(...)" stays one argument and nothing in it is run.
  QStringList Words;
  QString Problem;
  if (!TStrUtils::SplitCommandLine(Command, Words, Problem)) {
    DoFatalError(Format(Translate(QStringLiteral("The build command \"%s\" can't be run: %s")), {Command, Problem}));
    return;
  }
  if (Words.isEmpty())
    return;
  for (const QString& Word : Words) {
    if (const QString Refusal = BuildCommandWordProblem(Command, Word); !Refusal.isEmpty()) {
      DoFatalError(Refusal);
      return;
    }
  }
  for (QString& Word : Words)
    Word = ExpandBuildCommand(Word);
  // The paths as data too: a script reads them from its environment
  // ("$APP_PATH"), never from its own text.
  const QList<std::pair<QString, QString>> Variables = {{OWN::BuildCommandMarkers[0].Variable, FAppFilePath},
                                                         {OWN::BuildCommandMarkers[1].Variable, FOutputDirPath}};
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
  const QList<TOptionRules::TFieldProblem> Problems = TOptionRules::ProjectProblems(
    App, Target == TOptionTarget::Cordova, Target == TOptionTarget::Capacitor, Target == TOptionTarget::Extension,
    [this](const QString& Path) { return ResolveProjectPath(Path); });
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
