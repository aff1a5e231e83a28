// Before- and after-build commands: the user's own tools hooked into a real
// build (never into the environment's preview builds).
#include "shared/compilermodule.h"

#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"

namespace Vantaro::Shared {

void TCompilerModule::RunBeforeBuildCommand(pugi::xml_node App)
{
  RunBuildCommand(App, "BeforeBuild", Translate(QStringLiteral("Launching before build configured executable")));
}

void TCompilerModule::RunAfterBuildCommand(pugi::xml_node App)
{
  RunBuildCommand(App, "AfterBuild", Translate(QStringLiteral("Launching after build configured executable")));
}

QString TCompilerModule::ExpandBuildCommand(const QString& Command) const
{
  // No quoting is added: a path with blanks is quoted by the user around the
  // marker.
  QString Result = TCompilerText::ReplaceAllIgnoreCase(Command, QStringLiteral("$APP_PATH$"), FAppFilePath);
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
  // The command runs through the shell and the compile waits for it: a
  // before-build command that prepares files must be done before the steps
  // that read the output start, and its output is shown to the user. A
  // command that fails does not fail the build; what it printed tells why.
  const TProcessOutput Result =
      TSysUtils::RunAndCapture(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), ExpandBuildCommand(Command)});
  // One status per printed line: a host shows each status as one line of
  // its own (the command-line program prefixes it with the time).
  for (const QString& Line : TCompilerText::SplitLines(Result.Output)) {
    if (!Line.isEmpty())
      DoStatus(Line);
  }
  if (!Result.Started && !Result.ErrorText.isEmpty())
    DoStatus(Result.ErrorText);
}

} // namespace Vantaro::Shared
