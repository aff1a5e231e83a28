// Before- and after-build commands: the user's own tools hooked into a real
// build (never into the environment's preview builds).
#include "shared/compilermodule.h"

#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

void TCompilerModule::RunBeforeBuildCommand(pugi::xml_node App)
{
  RunBuildCommand(App, "BeforeBuild", Translate(QStringLiteral("Launching before build configured executable")));
}

void TCompilerModule::RunAfterBuildCommand(pugi::xml_node App)
{
  RunBuildCommand(App, "AfterBuild", Translate(QStringLiteral("Launching after build configured executable")));
}

QString TCompilerModule::ExpandBuildCommand(const QString& Word) const
{
  QString Result = TCompilerText::ReplaceAllIgnoreCase(Word, QStringLiteral("$APP_PATH$"), FAppFilePath);
  return TCompilerText::ReplaceAllIgnoreCase(Result, QStringLiteral("$OUTPUT_DIR$"), FOutputDirPath);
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
    DoStatus(Problem);
    return;
  }
  if (Words.isEmpty())
    return;
  for (QString& Word : Words)
    Word = ExpandBuildCommand(Word);
  // The compile waits for the command: a before-build command that prepares
  // files must be done before the steps that read the output start. A
  // command that fails does not fail the build; what it printed tells why.
  // One status per printed line: a host shows each status as one line of
  // its own (the command-line program prefixes it with the time).
  const TProcessOutput Result = TSysUtils::RunWatched(
    Words.first(), Words.mid(1),
    [this](const QString& Line) {
      if (!Line.isEmpty())
        DoStatus(Line);
    },
    [this] {
      if (OnCompilerWait)
        OnCompilerWait(this, FCancelled);
      return !FCancelled;
    });
  if (!Result.Started)
    DoStatus(Format(Translate(QStringLiteral("Can't start \"%s\": %s")), {Words.first(), Result.ErrorText}));
}

} // namespace Vantaro::Shared
