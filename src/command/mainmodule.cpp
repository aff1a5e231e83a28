#include "command/mainmodule.h"

#include "shared/apppluginsmodule.h"
#include "shared/codeminimizer.h"
#include "shared/compilelock.h"
#include "shared/compilercache.h"
#include "shared/compilermodule.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/requisitesmodule.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"
#include "shared/utf8bytes.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace Vantaro::Command {

using namespace Vantaro::Shared;

namespace {
namespace OWN {

const char* const ProgramVersion = VANTARO_VERSION;

// "hh:mm:ss.zzz" of a duration; the hours wrap after 24.
QString FormatElapsed(qint64 Milliseconds)
{
  const qint64 hours = (Milliseconds / 3600000) % 24;
  const qint64 minutes = (Milliseconds / 60000) % 60;
  const qint64 seconds = (Milliseconds / 1000) % 60;
  const qint64 millis = Milliseconds % 1000;
  return Format(QStringLiteral("%.2d:%.2d:%.2d.%.3d"), {hours, minutes, seconds, millis});
}

// The current folder as the system names it, its bytes; empty when it
// cannot say.
QByteArray CurrentFolder()
{
  std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
  return folder ? QByteArray(folder.get()) : QByteArray();
}

} // namespace OWN
} // namespace

TMainModule::TMainModule(const QStringList& Arguments, const QString& ProgramName, const QByteArray& RawProjectPath)
  : FArguments(Arguments), FProgramName(ProgramName), FRawProjectPath(RawProjectPath)
{
  DataModuleCreate();
}

TMainModule::~TMainModule() { DataModuleDestroy(); }

void TMainModule::DataModuleCreate()
{
  RequisitesModule = new TRequisitesModule();
  RequisitesModule->OnRequisiteError = [this](TRequisitesModule* Sender) { RequisitesError(Sender); };
  if (!RequisitesModule->CheckRequisites())
    return;
  AppPluginsModule = new TAppPluginsModule();
  // A plug-in left out of the catalogue is missing from every compile: say
  // why, once, before the run's own report.
  for (const QString& message : AppPluginsModule->LoadMessages())
    WriteErrorLine(message);
  FReady = true;
}

void TMainModule::DataModuleDestroy()
{
  delete AppPluginsModule;
  AppPluginsModule = nullptr;
  delete RequisitesModule;
  RequisitesModule = nullptr;
}

void TMainModule::RequisitesError(TRequisitesModule* /*Sender*/)
{
  const QString text = Translate(
    QStringLiteral("Quorvel Vantaro detect a problem with the program requisites and cannot solve it. Please, "
                   "reinstall Vantaro. The program cannot continue and must be terminated now."));
  WriteErrorLine(QStringLiteral("Fatal error: ") + text);
}

bool TMainModule::IsSwitch(const QString& Argument, const QString& Word)
{
  if (Argument.size() != Word.size() + 1)
    return false;
  if (Argument.front() != QLatin1Char('/') && Argument.front() != QLatin1Char('-'))
    return false;
  return Argument.mid(1).compare(Word, Qt::CaseInsensitive) == 0;
}

bool TMainModule::HasSwitch(const QString& Word) const
{
  for (const QString& argument : FArguments) {
    if (IsSwitch(argument, Word))
      return true;
  }
  return false;
}

int TMainModule::UsageExitCode(const QStringList& Arguments)
{
  for (const QString& argument : Arguments) {
    if (argument.isEmpty() || argument == QLatin1String("restart-config"))
      continue;
    if (IsSwitch(argument, QStringLiteral("fresh")) || IsSwitch(argument, QStringLiteral("debug")) ||
        IsSwitch(argument, QStringLiteral("minimize")))
      continue;
    // Something was named as the project, and nothing was compiled.
    return 1;
  }
  return 0;
}

QString TMainModule::RawPathProblem(const QByteArray& RawPath, const QByteArray& CurrentFolder)
{
  const QByteArray path = RawPath.startsWith('/') || RawPath.isEmpty() ? RawPath : CurrentFolder + '/' + RawPath;
  const qsizetype at = TUtf8Bytes::InvalidAt(path);
  if (at < 0)
    return QString();
  // The name, between two slashes, that holds the byte.
  const qsizetype start = path.lastIndexOf('/', at) + 1;
  const qsizetype slash = path.indexOf('/', at);
  const qsizetype end = slash < 0 ? path.size() : slash;
  const QString name = TUtf8Bytes::Shown(QByteArrayView(path).sliced(start, end - start));
  return Format(slash < 0 ? Translate(QStringLiteral("The project path \"%s\" cannot be compiled: the file name \"%s\" "
                                                     "is not UTF-8 text, and Vantaro names every file in UTF-8. Rename "
                                                     "the file in UTF-8 and compile again."))
                          : Translate(QStringLiteral("The project path \"%s\" cannot be compiled: the folder name \"%s\" "
                                                     "is not UTF-8 text, and Vantaro names every file in UTF-8. Rename "
                                                     "the folder in UTF-8 and compile again.")),
                {TUtf8Bytes::Shown(path), name});
}

int TMainModule::Init()
{
  ShowHeader();

  // Freed on every way out, exceptions included.
  const auto compiler = std::make_unique<TCompilerModule>();
  compiler->SetInDebugMode(HasSwitch(QStringLiteral("debug")));
  compiler->OnCompilerError = [this](TCompilerModule* Sender, const QString& ErrorMsg) {
    CompilerError(Sender, ErrorMsg);
  };
  compiler->OnCompilerStatus = [this](TCompilerModule* Sender, const QString& Msg, bool& Cancel) {
    CompilerStatus(Sender, Msg, Cancel);
  };

  // A path the compiler cannot name is refused, and nothing is touched:
  // decoded, it names no file (the run ended in the usage text).
  const QString pathProblem = RawPathProblem(FRawProjectPath, OWN::CurrentFolder());
  const QString appFilePath = FArguments.value(0);
  // A project file reached through a link is compiled where the link
  // stands, as before.
  const QString projectFile = appFilePath.isEmpty() ? QString() : TInputDoor::Canonical(appFilePath);
  if (pathProblem.isEmpty() &&
      (projectFile.isEmpty() || TInputDoor::Look(projectFile, {}) != TInputDoor::TKind::File)) {
    ShowUsage();
    ShowFooter();
    WaitForInputLine();
    return UsageExitCode(FArguments);
  }

  // The folder part keeps its trailing '/'; a bare file name gives folders
  // relative to the current one.
  const QString projectDir = appFilePath.left(appFilePath.lastIndexOf(QLatin1Char('/')) + 1);
  const QString cacheDir = projectDir + QStringLiteral("__cache/");
  const QString outputDir = projectDir + QStringLiteral("compiled/");

  QElapsedTimer elapsed;
  elapsed.start();
  WriteTimedLine(QStringLiteral("Compilation starts."));
  // One compile of the project at a time, from the removal of its cache to
  // the last minimized file.
  std::shared_ptr<TCompileLock> lock;
  QString refusal = pathProblem;
  if (refusal.isEmpty()) {
    lock = std::make_shared<TCompileLock>(appFilePath);
    refusal = lock->Refusal();
  }
  bool compiled = false;
  if (!refusal.isEmpty()) {
    WriteTimedLine(refusal);
  } else if (DeleteCacheIfFresh(cacheDir)) {
    // A cache /fresh could not remove is not compiled: its old fragments
    // would pass for fresh ones.
    compiler->SetProjectLock(lock);
    compiler->SetInCommandLineMode(true);
    try {
      compiler->CompileFromFile(appFilePath, outputDir);
    } catch (const EVantaroError& E) {
      // A file the compile could not read or write ends the run as every
      // failed run ends: said, and followed by "Failed.".
      WriteTimedLine(Format(QStringLiteral("%s: %s"), {E.ClassName(), E.Message()}));
    }
    compiled = compiler->Success();
  }

  QString minimizerErrors;
  if (compiled && HasSwitch(QStringLiteral("minimize"))) {
    WriteTimedLine(Translate(QStringLiteral("Preparing to minimize app CSS and JS code.")));
    // Through a door of the project folder, as the compile writes: the
    // output files are read and replaced, never written through a link.
    TOutputDoor door({QFileInfo(QDir::cleanPath(projectDir.isEmpty() ? QStringLiteral(".") : projectDir))
                        .absoluteFilePath()},
                     false);
    const QString files[] = {
      TProgramPaths::GetAppJSFilePath(outputDir),           TProgramPaths::GetAppLangsJSFilePath(outputDir),
      TProgramPaths::GetAppFixedCSSFilePath(outputDir),     TProgramPaths::GetAppScaledCSSFilePath(outputDir),
      TProgramPaths::GetPluginComponentsJSFilePath(outputDir), TProgramPaths::GetPluginComponentsCSSFilePath(outputDir),
    };
    for (const QString& file : files) {
      const QString result = TCodeMinimizer::MinimizeFile(door, file);
      if (!result.isEmpty())
        minimizerErrors += QStringLiteral("\r\r") + result;
    }
    if (minimizerErrors.isEmpty()) {
      WriteTimedLine(Translate(QStringLiteral("App CSS and JS code has been minimized.")));
    } else {
      WriteTimedLine(Translate(QStringLiteral("Code minimizer error:")));
      WriteLine(QString());
      WriteLine(minimizerErrors);
    }
  }

  WriteLine(QString());
  int exitCode = 0;
  if (!compiled || !minimizerErrors.isEmpty()) {
    exitCode = 1;
    WriteTimedLine(Translate(QStringLiteral("Failed.")));
  } else {
    WriteTimedLine(Translate(QStringLiteral("Success.")));
  }
  WriteLine(QString());
  WriteLine(Format(Translate(QStringLiteral("Elapsed time: %s")), {OWN::FormatElapsed(elapsed.elapsed())}));
  ShowFooter();
  return exitCode;
}

bool TMainModule::DeleteCacheIfFresh(const QString& CacheDir)
{
  if (!HasSwitch(QStringLiteral("fresh")))
    return true;
  // Through the door every compile writes by: nothing outside the project
  // folder is removed, and a link at the cache is refused naming it. What
  // compiles wrote there goes, the user's files stay.
  TOutputDoor door({QFileInfo(QDir::cleanPath(CacheDir)).absolutePath()}, false);
  if (door.Look(CacheDir).Kind == TOutputDoor::TKind::Missing)
    return true;
  TFileFailure failure;
  const int error = TCompilerCache::RemoveWrittenFiles(door, CacheDir, true, nullptr, &failure);
  for (const QString& refusal : door.TakeRefusals())
    WriteTimedLine(refusal);
  if (error == 0 || error == ENOTEMPTY)
    return true;
  if (failure.Path.isEmpty())
    failure = {QDir::cleanPath(CacheDir), TOutputDoor::ErrorText(error)};
  if (error > 0)
    WriteTimedLine(Format(Translate(QStringLiteral("The compiler cache could not be removed: \"%s\": %s")),
                          {failure.Path, failure.Reason}));
  return false;
}

void TMainModule::ShowHeader()
{
  const QString header = Format(QStringLiteral("Quorvel Vantaro CLI %s"), {QString::fromLatin1(OWN::ProgramVersion)});
  const QString dashes = TStrUtils::RepeatString(QStringLiteral("-"), header.size());
  WriteLine(QString());
  WriteLine(dashes);
  WriteLine(header);
  WriteLine(dashes);
  WriteLine(QString());
  WriteLine(QString());
}

void TMainModule::ShowFooter()
{
  const QString notice = Format(QStringLiteral("Copyright (c) %d Quorvel. All rights reserved. https://www.quorvel.com"),
                                {QDate::currentDate().year()});
  const QString dashes = TStrUtils::RepeatString(QStringLiteral("-"), notice.size());
  WriteLine(QString());
  WriteLine(QString());
  WriteLine(dashes);
  WriteLine(notice);
  WriteLine(dashes);
  WriteLine(QString());
}

void TMainModule::ShowUsage()
{
  WriteLine(Translate(QStringLiteral("Usage:")));
  WriteLine(QString());
  WriteLine(Format(Translate(QStringLiteral("%s \"app-path\" [/fresh] [/debug] [/minimize] ")), {FProgramName}));
  WriteLine(QString());
  WriteLine(QString());
  WriteLine(Translate(QStringLiteral("app-path: Mandatory. The app project (*.kov) file path.")));
  WriteLine(QString());
  WriteLine(Translate(QStringLiteral("/fresh: Optional. Remove the cache files if exists.")));
  WriteLine(QString());
  WriteLine(Translate(QStringLiteral("/debug: Optional. Use to include debug information.")));
  WriteLine(QString());
  WriteLine(Translate(QStringLiteral("/minimize: Optional. Use to minimize the app JS and CSS.")));
  WriteLine(QString());
  WriteLine(QString());
  WriteLine(Translate(QStringLiteral("Abstract:")));
  WriteLine(QString());
  WriteLine(Translate(QStringLiteral("The Vantaro's CLI version can compile your apps in a batch way.")));
  WriteLine(Translate(QStringLiteral("The compile configuration as well other options are directly taken from")));
  WriteLine(Translate(QStringLiteral("the provided app project file, which is the only required argument.")));
}

void TMainModule::CompilerError(TCompilerModule* /*Sender*/, const QString& ErrorMsg) { WriteTimedLine(ErrorMsg); }

void TMainModule::CompilerStatus(TCompilerModule* /*Sender*/, const QString& Msg, bool& /*Cancel*/)
{
  // The console offers no way to cancel: Cancel is left as it is.
  WriteTimedLine(Msg);
}

void TMainModule::WriteLine(const QString& Text)
{
  const QByteArray line = (QLatin1Char(' ') + Text + QLatin1Char('\n')).toUtf8();
  if (std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout) != static_cast<size_t>(line.size()) ||
      std::fflush(stdout) != 0)
    throw EFileError(Format(QStringLiteral("Cannot write to the standard output: %s"),
                            {QString::fromLocal8Bit(std::strerror(errno))}));
}

void TMainModule::WriteErrorLine(const QString& Text)
{
  // Written as the start-up writes a damaged settings file's report: as it
  // is, without the leading blank of the run's lines on standard output.
  std::fputs((Text + QLatin1Char('\n')).toUtf8().constData(), stderr);
  std::fflush(stderr);
}

void TMainModule::WriteTimedLine(const QString& Text)
{
  WriteLine(Format(QStringLiteral("%s :: %s"), {QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")), Text}));
  PauseForTest(Text);
}

void TMainModule::PauseForTest(const QString& Text)
{
  static const QString Pause = qEnvironmentVariable("VANTARO_TEST_PAUSE_AT");
  if (!Pause.isEmpty() && Text.contains(Pause))
    WaitForInputLine();
}

void TMainModule::WaitForInputLine()
{
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    if (std::strchr(buffer, '\n'))
      return;
  }
  // End of input (a closed pipe, /dev/null) ends the wait; so does a standard
  // input that was never opened. Anything else is a read error.
  if (std::ferror(stdin) && errno != EBADF)
    throw EFileError(Format(QStringLiteral("Cannot read from the standard input: %s"),
                            {QString::fromLocal8Bit(std::strerror(errno))}));
}

} // namespace Vantaro::Command
