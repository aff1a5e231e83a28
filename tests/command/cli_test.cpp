// VantaroCLI as a user runs it: the staged binary started in a private HOME,
// its standard output, standard error, exit code and what it leaves on disk.
#include "command/clitesting.h"
#include "shared/programconfig.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/hangguard.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>

#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

// The header, usage and footer, line for line (the footer's notice only by
// its dash lines and year, its wording being the program's own).
void ExpectUsageOutput(const TRun& Run, const QString& UsageTitle = QStringLiteral("Usage:"))
{
  const QStringList expected = {
    QStringLiteral(" "),
    QStringLiteral(" ---------------------------"),
    QStringLiteral(" Quorvel Vantaro CLI 2026.24"),
    QStringLiteral(" ---------------------------"),
    QStringLiteral(" "),
    QStringLiteral(" "),
    QLatin1Char(' ') + UsageTitle,
    QStringLiteral(" "),
    QStringLiteral(" VantaroCLI \"app-path\" [/fresh] [/debug] [/minimize] "),
    QStringLiteral(" "),
    QStringLiteral(" "),
  };
  ASSERT_GE(Run.Lines.size(), 31) << Describe(Run).toStdString();
  EXPECT_EQ(Run.Lines.mid(0, expected.size()), expected);
  if (UsageTitle == QLatin1String("Usage:")) {
    const QStringList rest = {
      QStringLiteral(" app-path: Mandatory. The app project (*.kov) file path."),
      QStringLiteral(" "),
      QStringLiteral(" /fresh: Optional. Remove the cache files if exists."),
      QStringLiteral(" "),
      QStringLiteral(" /debug: Optional. Use to include debug information."),
      QStringLiteral(" "),
      QStringLiteral(" /minimize: Optional. Use to minimize the app JS and CSS."),
      QStringLiteral(" "),
      QStringLiteral(" "),
      QStringLiteral(" Abstract:"),
      QStringLiteral(" "),
      QStringLiteral(" The Vantaro's CLI version can compile your apps in a batch way."),
      QStringLiteral(" The compile configuration as well other options are directly taken from"),
      QStringLiteral(" the provided app project file, which is the only required argument."),
    };
    EXPECT_EQ(Run.Lines.mid(expected.size(), rest.size()), rest);
  }
  ExpectEveryLineIndented(Run);

  // Footer: two empty lines, dashes, notice, dashes, one empty line.
  const QStringList footer = Run.Lines.mid(Run.Lines.size() - 6);
  EXPECT_EQ(footer.value(0), QStringLiteral(" "));
  EXPECT_EQ(footer.value(1), QStringLiteral(" "));
  const QString notice = footer.value(3);
  EXPECT_TRUE(notice.contains(QString::number(QDate::currentDate().year()))) << notice.toStdString();
  const QString dashes = QLatin1Char(' ') + QString(notice.size() - 1, QLatin1Char('-'));
  EXPECT_EQ(footer.value(2), dashes);
  EXPECT_EQ(footer.value(4), dashes);
  EXPECT_EQ(footer.value(5), QStringLiteral(" "));
  EXPECT_EQ(Run.Lines.size(), 25 + 6) << Describe(Run).toStdString();
}

qint64 ExecCount()
{
  TProgramConfig config;
  return config.Behaviour.ExecCount;
}

TEST(CliUsage, NoArgumentPrintsHeaderUsageAndFooterAndExitsZero)
{
  const TRun run = RunCli({});
  ASSERT_TRUE(run.Finished) << "the wait for a line did not end on a closed input";
  EXPECT_EQ(run.ExitCode, 0);
  ExpectUsageOutput(run);
}

TEST(CliUsage, TheWaitEndsAtTheFirstLineOfInput)
{
  QProcess process;
  process.setProgram(StagedCliPath());
  process.start();
  ASSERT_TRUE(process.waitForStarted(Vantaro::Tests::HangGuardMs));
  // The input stays open: only the line ends the wait.
  process.write("\nsecond line\n");
  ASSERT_TRUE(process.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(process.exitCode(), 0);
}

TEST(CliUsage, ExitCodeTellsWhetherAProjectWasNamed)
{
  QTemporaryDir dir;
  const QString project = CopyExample(dir.path());
  struct TCase
  {
    QStringList Arguments;
    int ExitCode;
  };
  const TCase cases[] = {
    // Nothing to compile was named: a request for help.
    {{QStringLiteral("/fresh")}, 0},
    {{QStringLiteral("-DEBUG"), QStringLiteral("/Minimize")}, 0},
    {{QString()}, 0},
    {{QStringLiteral("restart-config")}, 0},
    // A project was named and nothing compiled: a failure for scripts.
    {{dir.path() + QStringLiteral("/Missing.kov")}, 1},
    {{dir.path()}, 1},
    {{QStringLiteral("/freshly")}, 1},
    // The project must come first; after a switch it is not taken.
    {{QStringLiteral("/fresh"), project}, 1},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Arguments.join(QLatin1Char('|')).toStdString());
    const TRun run = RunCli(item.Arguments);
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, item.ExitCode) << Describe(run).toStdString();
    ExpectUsageOutput(run);
    // The usage path compiles nothing.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/compiled")));
  }
}

TEST(CliUsage, TextsFollowTheInterfaceLanguage)
{
  TTempHome home;
  {
    TProgramConfig config;
    config.GUI.Language = QStringLiteral("es-ES");
    ASSERT_TRUE(config.SaveConfig()) << config.SaveMessage().toStdString();
  }
  const TRun run = RunCli({});
  ASSERT_TRUE(run.Finished);
  ExpectUsageOutput(run, QStringLiteral("Uso:"));
  EXPECT_TRUE(run.Lines.contains(QStringLiteral(" Resumen:"))) << Describe(run).toStdString();
}

TEST(CliStartup, FirstRunSetsUpTheUserFolderKeepingFileTimes)
{
  TTempHome home;
  const TRun run = RunCli({});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
  for (const QString& name : {QStringLiteral("Template"), QStringLiteral("Themes"), QStringLiteral("Plugins"),
                              QStringLiteral("Samples")}) {
    SCOPED_TRACE(name.toStdString());
    const QString source = StagedProgramDir() + name;
    const QString target = home.UserFolder() + name;
    const QStringList files = Tree(source);
    EXPECT_EQ(Tree(target), files);
    for (const QString& file : files) {
      const QFileInfo from(source + QLatin1Char('/') + file);
      const QFileInfo to(target + QLatin1Char('/') + file);
      EXPECT_EQ(to.size(), from.size()) << file.toStdString();
      EXPECT_EQ(to.lastModified().toMSecsSinceEpoch(), from.lastModified().toMSecsSinceEpoch()) << file.toStdString();
    }
  }
  EXPECT_TRUE(QDir(home.UserFolder()).entryList({QStringLiteral("*.partial-*")}, QDir::AllEntries).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(home.UserFolder() + QStringLiteral("Config/General.xml")));
}

TEST(CliStartup, EveryRunIsCountedAndRestartConfigStartsFromDefaults)
{
  TTempHome home;
  ASSERT_EQ(RunCli({}).ExitCode, 0);
  ASSERT_EQ(RunCli({QStringLiteral("/debug")}).ExitCode, 0);
  EXPECT_EQ(ExecCount(), 2);
  {
    TProgramConfig config;
    config.GUI.Language = QStringLiteral("es-ES");
    ASSERT_TRUE(config.SaveConfig());
  }
  const TRun run = RunCli({QStringLiteral("restart-config")});
  ASSERT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  // Defaults: English texts, and the count starts again from zero.
  ExpectUsageOutput(run);
  TProgramConfig config;
  EXPECT_EQ(config.Behaviour.ExecCount, 1);
  EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
}

TEST(CliStartup, DamagedSettingsAreReportedOnceAndReplacedByDefaults)
{
  // The defaults make this a first run, whose interface language comes from
  // the system's; the report is made in it.
  struct TCase
  {
    const char* SystemLocale;
    QString Report;
    QString UsageTitle;
  };
  const TCase cases[] = {
    {"C.UTF-8", QStringLiteral("The settings file \""), QStringLiteral("Usage:")},
    {"es_ES.UTF-8", QStringLiteral("No se pudo leer el archivo de configuración \""), QStringLiteral("Uso:")},
  };
  const bool localeWasSet = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray savedLocale = qgetenv("LC_ALL");
  const auto restoreLocale = [&] { localeWasSet ? qputenv("LC_ALL", savedLocale) : qunsetenv("LC_ALL"); };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.SystemLocale);
    TTempHome home;
    const QString settings = home.UserFolder() + QStringLiteral("Config/General.xml");
    QDir().mkpath(QFileInfo(settings).absolutePath());
    {
      QFile file(settings);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("<ProgramConfig><GUI><Language>es-ES</Lang");
    }
    qputenv("LC_ALL", item.SystemLocale);
    const TRun run = RunCli({});
    restoreLocale();
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
    EXPECT_EQ(run.Err.count(QLatin1Char('\n')), 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.startsWith(item.Report + settings)) << run.Err.toStdString();
    ExpectUsageOutput(run, item.UsageTitle);
    EXPECT_EQ(ExecCount(), 1);
  }
}

TEST(CliStartup, FailedSaveIsReportedInTheInterfaceLanguage)
{
  TTempHome home;
  const QString settings = home.UserFolder() + QStringLiteral("Config/General.xml");
  {
    TProgramConfig config;
    config.GUI.Language = QStringLiteral("es-ES");
    ASSERT_TRUE(config.SaveConfig()) << config.SaveMessage().toStdString();
  }
  QProcess process;
  process.setProgram(StagedCliPath());
  process.start();
  ASSERT_TRUE(process.waitForStarted(Vantaro::Tests::HangGuardMs));
  // The settings are loaded once the usage is out; while the program waits
  // for its line, a folder takes the file's place, so the save at the end
  // fails.
  QString out;
  while (!out.contains(QLatin1String(" Resumen:"))) {
    ASSERT_TRUE(process.waitForReadyRead(Vantaro::Tests::HangGuardMs)) << out.toStdString();
    out += QString::fromUtf8(process.readAllStandardOutput());
  }
  ASSERT_TRUE(QFile::remove(settings));
  ASSERT_TRUE(QDir().mkpath(settings));
  process.write("\n");
  ASSERT_TRUE(process.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(process.exitCode(), 0);
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
  EXPECT_TRUE(err.startsWith(QStringLiteral("No se pudo guardar la configuración en \"") + settings + QStringLiteral("\": ")))
    << err.toStdString();
}

TEST(CliStartup, MissingRequisiteIsFatalCopiesNothingAndStillSavesSettings)
{
  TProgramFolderCopy program;
  struct TCase
  {
    const char* Missing;
    QString Program; // the binary to start
  };
  // The program file is found by its own name: started under another name
  // the installation lacks "VantaroCLI".
  const QString renamed = program.Path() + QStringLiteral("VantaroCLI-renamed");
  ASSERT_TRUE(QFile::copy(program.CliPath(), renamed));
  QFile::setPermissions(renamed, QFile::permissions(program.CliPath()));
  const TCase cases[] = {
    {"Images/Projects.ico", program.CliPath()},
    {"I18n/Vantaro.i18n", program.CliPath()},
    {"VantaroCLI", renamed},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Missing);
    TTempHome home;
    const QString missing = program.Path() + QString::fromUtf8(item.Missing);
    const QString aside = missing + QStringLiteral(".aside");
    ASSERT_TRUE(QFile::rename(missing, aside));
    const TRun run = RunProgram(item.Program, {});
    ASSERT_TRUE(QFile::rename(aside, missing));

    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << Describe(run).toStdString();
    EXPECT_TRUE(run.Err.contains(QLatin1String(
      "Fatal error: Quorvel Vantaro detect a problem with the program requisites and cannot solve it. Please, "
      "reinstall Vantaro. The program cannot continue and must be terminated now.")))
      << run.Err.toStdString();
    EXPECT_EQ(run.Err.count(QLatin1String("Fatal error")), 1);
    for (const char* name : {"Template", "Themes", "Plugins", "Samples"})
      EXPECT_FALSE(QFileInfo::exists(home.UserFolder() + QString::fromUtf8(name))) << name;
    EXPECT_EQ(ExecCount(), 1);
  }
}

bool MinimizerStaged() { return QFileInfo(StagedProgramDir() + QStringLiteral("Binaries/Minimizer/esbuild")).isExecutable(); }

class CliCompile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FDir.isValid());
    FProject = CopyExample(FDir.path());
    FOutput = FDir.path() + QStringLiteral("/compiled/");
  }

  TTempHome FHome;
  QTemporaryDir FDir;
  QString FProject;
  QString FOutput;
};

TEST_F(CliCompile, SuccessfulCompileWithABareFileNameWritesBesideIt)
{
  // Run in the project folder with the bare file name: the cache and the
  // output are relative to the current folder.
  const TRun run = RunCli({QStringLiteral("Hello.kov")}, FDir.path());
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  ExpectOutcome(run, QStringLiteral("Success."));
  EXPECT_TRUE(QFileInfo(FOutput + QStringLiteral("www/index.html")).isFile());
  EXPECT_TRUE(QFileInfo(FDir.path() + QStringLiteral("/__cache")).isDir());
  EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
  // Status messages come between the start and the verdict.
  EXPECT_GT(TimedTexts(run).size(), 2);
}

TEST_F(CliCompile, FailedCompilePrintsTheErrorAndFailsWithoutMinimizing)
{
  ASSERT_TRUE(QDir(FDir.path() + QStringLiteral("/__project")).removeRecursively());
  const TRun run = RunCli({FProject, QStringLiteral("/minimize")});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
  ExpectOutcome(run, QStringLiteral("Failed."));
  // The compiler's error as it happens, no minimizer line, then the verdict.
  EXPECT_EQ(TimedTexts(run), (QStringList{QStringLiteral("Compilation starts."),
                                          QStringLiteral("Missing app project directory"), QStringLiteral("Failed.")}))
    << Describe(run).toStdString();
}

TEST_F(CliCompile, EveryLineABuildCommandPrintsIsATimedLine)
{
  {
    QFile file(FProject);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray project = file.readAll();
    ASSERT_EQ(project.count("<App>"), 1);
    project.replace("<App>", "<App><AfterBuild>printf 'first line\\n\\nsecond line\\n'</AfterBuild>");
    file.resize(0);
    file.write(project);
  }
  const TRun run = RunCli({FProject});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  ExpectOutcome(run, QStringLiteral("Success."));
  const QStringList texts = TimedTexts(run);
  const qsizetype launched = texts.indexOf(QStringLiteral("Launching after build configured executable"));
  ASSERT_GE(launched, 0) << Describe(run).toStdString();
  EXPECT_EQ(texts.mid(launched + 1), (QStringList{QStringLiteral("first line"), QStringLiteral("second line"),
                                                   QStringLiteral("Success.")}));
}

TEST_F(CliCompile, ABuildCommandGetsThePathsAsDataInAFolderNamedLikeCode)
{
  // The project in a folder whose name runs commands wherever it is pasted
  // into a script; the command reads the paths from its variables and
  // writes what it got, byte for byte.
  const QString Folder = FDir.path() + QStringLiteral("/x $(touch ran) `touch ran2`; touch ran3 \"q\" 'a' %PATH% "
                                                      "$APP_PATH$ \u00e9");
  const QString Project = CopyExample(Folder);
  const QString Seen = FDir.path() + QStringLiteral("/seen");
  ASSERT_TRUE(QDir().mkpath(Seen));
  const QByteArray Command =
    "/bin/sh -c 'printf %s \"$APP_PATH\" &gt; \"$0/env\"; printf %s \"$OUTPUT_DIR\" &gt; \"$0/arg\"' '" +
    QFile::encodeName(Seen) + "'";
  ReplaceInFile(Project, "<App>", "<App><BeforeBuild>" + Command + "</BeforeBuild>");
  const TRun Run = RunCli({Project});
  ASSERT_TRUE(Run.Finished);
  EXPECT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
  ExpectOutcome(Run, QStringLiteral("Success."));
  EXPECT_EQ(ReadBytes(Seen + QStringLiteral("/env")), QFile::encodeName(QFileInfo(Project).absoluteFilePath()));
  EXPECT_EQ(ReadBytes(Seen + QStringLiteral("/arg")), QFile::encodeName(Folder + QStringLiteral("/compiled/")));
  for (const QString& Where : {FDir.path(), Folder})
    for (const char* File : {"/ran", "/ran2", "/ran3"})
      EXPECT_FALSE(QFileInfo::exists(Where + QLatin1String(File))) << Where.toStdString() << File;

  // The marker as a word of its own: its path holds what a shell runs
  // ("$", "`", ";"), and a program may hand the word to a shell.
  QFile::remove(Seen + QStringLiteral("/env"));
  ReplaceInFile(Project, QFile::encodeName(Seen) + "'</BeforeBuild>", QFile::encodeName(Seen) + "' \"$OUTPUT_DIR$\"</BeforeBuild>");
  const TRun Word = RunCli({Project});
  ASSERT_TRUE(Word.Finished);
  EXPECT_EQ(Word.ExitCode, 1) << Describe(Word).toStdString();
  ExpectOutcome(Word, QStringLiteral("Failed."));
  EXPECT_TRUE(Word.Out.contains(QStringLiteral("the marker $OUTPUT_DIR$ stands for the path \"") + Folder +
                                QStringLiteral("/compiled/\", which holds \"$\"")))
    << Describe(Word).toStdString();
  EXPECT_TRUE(Word.Out.contains(QStringLiteral("(\"$OUTPUT_DIR\" in a shell script)"))) << Describe(Word).toStdString();
  EXPECT_FALSE(QFileInfo::exists(Seen + QStringLiteral("/env")));
  ReplaceInFile(Project, "' \"$OUTPUT_DIR$\"</BeforeBuild>", "'</BeforeBuild>");

  // The marker pasted into the script is refused, and nothing runs.
  ReplaceInFile(Project, "\"$0/env\"; printf", "\"$0/env\" $APP_PATH$; printf");
  const TRun Refused = RunCli({Project});
  ASSERT_TRUE(Refused.Finished);
  EXPECT_EQ(Refused.ExitCode, 1) << Describe(Refused).toStdString();
  ExpectOutcome(Refused, QStringLiteral("Failed."));
  EXPECT_TRUE(Refused.Out.contains(QStringLiteral("the marker $APP_PATH$ stands in the script that sh runs as code")))
    << Describe(Refused).toStdString();
  EXPECT_TRUE(Refused.Out.contains(QStringLiteral("(\"$APP_PATH\" in a shell script)"))) << Describe(Refused).toStdString();
  EXPECT_FALSE(QFileInfo::exists(Seen + QStringLiteral("/env")));

  // The path as a shell's whole script, in the after-build command: refused
  // before the before-build command starts, and nothing of the folder's
  // name runs.
  ReplaceInFile(Project, "\"$0/env\" $APP_PATH$; printf", "\"$0/env\"; printf");
  ReplaceInFile(Project, "<App>", "<App><AfterBuild>sh -c $APP_PATH$</AfterBuild>");
  const TRun Script = RunCli({Project});
  ASSERT_TRUE(Script.Finished);
  EXPECT_EQ(Script.ExitCode, 1) << Describe(Script).toStdString();
  EXPECT_TRUE(Script.Out.contains(QStringLiteral("The build command \"sh -c $APP_PATH$\" can't be run: the marker "
                                                 "$APP_PATH$ stands in the script that sh runs as code")))
    << Describe(Script).toStdString();
  EXPECT_FALSE(Script.Out.contains(QStringLiteral("Launching before build configured executable")));
  EXPECT_FALSE(QFileInfo::exists(Seen + QStringLiteral("/env")));
  for (const QString& Where : {FDir.path(), Folder})
    for (const char* File : {"/ran", "/ran2", "/ran3"})
      EXPECT_FALSE(QFileInfo::exists(Where + QLatin1String(File))) << Where.toStdString() << File;
}

TEST_F(CliCompile, AViewNestingThirtyThousandContainersIsRefusedNamingIt)
{
  // The Gallery view holds 30,000 containers, each inside the one before;
  // or 5,000 elements no view reads, which are no containers and are not
  // called so.
  QByteArray Containers;
  for (int I = 1; I <= 30000; ++I)
    Containers += "<Control Role=\"1001\"><Name>box" + QByteArray::number(I) + "</Name><Controls>";
  for (int I = 1; I <= 30000; ++I)
    Containers += "</Controls></Control>";
  const QString View = FDir.path() + QStringLiteral("/__project/views/Gallery.xml");
  const QByteArray Pristine = ReadBytes(View);
  const struct
  {
    const char* Name;
    QByteArray Nested;
    QString Says;
  } Cases[] = {
    {"containers", Containers,
     QStringLiteral("The controls of \"Gallery\" are nested too deeply: more than 100 containers inside each other. "
                    "The view is left out.")},
    {"unknown elements", QByteArray("<Unknown>").repeated(5000) + QByteArray("</Unknown>").repeated(5000),
     QStringLiteral("The view file of \"Gallery\" nests its elements too deeply for a view: %1. The view is left out.")
       .arg(View)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QByteArray Xml = Pristine;
    const qsizetype Start = Xml.indexOf("<Controls>");
    ASSERT_GE(Start, 0);
    Xml.insert(Start + qsizetype(std::strlen("<Controls>")), Case.Nested);
    {
      QFile File(View);
      ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
      File.write(Xml);
    }
    const TRun run = RunCli({FProject});
    ASSERT_TRUE(run.Finished) << "ended by a signal: " << Describe(run).toStdString();
    EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
    ExpectOutcome(run, QStringLiteral("Failed."));
    EXPECT_TRUE(TimedTexts(run).contains(Case.Says)) << Describe(run).toStdString();
    // The other views are compiled all the same.
    EXPECT_TRUE(ReadBytes(FOutput + QStringLiteral("www/app/scripts/app.js")).contains("const Greeting = {"));
  }
}

// Damages the example's copy in Dir and compiles it: the run ends by
// itself, before the hang guard of RunCli, and every script it writes
// parses (the example's own code does).
TRun CompileDamaged(const QString& Dir, const std::function<void(const QString& Dir)>& Damage)
{
  Damage(Dir);
  const TRun Run = RunCli({Dir + QStringLiteral("/Hello.kov")});
  EXPECT_TRUE(Run.Finished) << "the compile did not end by itself: " << Describe(Run).toStdString();
  EXPECT_EQ(ScriptsThatDoNotParse(Dir + QStringLiteral("/compiled/")), QString());
  return Run;
}

// The same on a fresh copy of the example in Dir.
TRun CompileDamagedCopy(const QString& Dir, const std::function<void(const QString& Dir)>& Damage)
{
  CopyExample(Dir);
  return CompileDamaged(Dir, Damage);
}

TEST_F(CliCompile, EveryDamagedCopyFailsNamingWhatItLeftOut)
{
  // Each a copy of the example damaged in one place; none may end in
  // success with part of the app missing, and none may hang.
  const QString Gallery = QStringLiteral("/__project/views/Gallery.xml");
  QByteArray Nested101;
  for (int I = 1; I <= 101; ++I)
    Nested101 += "<Control Role=\"1001\"><Name>box" + QByteArray::number(I) + "</Name>" + (I < 101 ? "<Controls>" : "");
  for (int I = 1; I <= 101; ++I)
    Nested101 += QByteArray(I > 1 ? "</Controls>" : "") + "</Control>";
  const struct
  {
    const char* Case;
    std::function<void(const QString& Dir)> Damage;
    QString Says;
  } Cases[] = {
    {"an empty control name",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", "<Name></Name>"); },
     QStringLiteral("A control without a name in \"Gallery\" (role \"1010\"). The control is left out.")},
    {"a blank control name",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", "<Name>   </Name>"); },
     QStringLiteral("A control without a name in \"Gallery\" (role \"1010\"). The control is left out.")},
    {"a container named by nothing",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>outerBox</Name>", "<Name />"); },
     QStringLiteral("A container without a name in \"Gallery\". The container is left out together with the "
                    "controls inside it.")},
    {"a function without a name",
     [](const QString& Dir) { ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Name>greet</Name>", "<Name></Name>"); },
     QStringLiteral("The app function 1 has no name. The function is left out.")},
    {"a role that is no number",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1010\">", "<Control Role=\"abc\">"); },
     QStringLiteral("Unknown control role \"abc\" of the control \"galleryTitle\" in \"Gallery\". The control is left "
                    "out.")},
    {"a role past the integers",
     [&](const QString& Dir) {
       ReplaceInFile(Dir + Gallery, "<Control Role=\"1010\">", "<Control Role=\"4294967297\">");
     },
     QStringLiteral("Unknown control role \"4294967297\" of the control \"galleryTitle\" in \"Gallery\". The control "
                    "is left out.")},
    {"no role at all",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1010\">", "<Control>"); },
     QStringLiteral("Unknown control role \"\" of the control \"galleryTitle\" in \"Gallery\". The control is left "
                    "out.")},
    {"101 containers inside each other",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Controls>", "<Controls>" + Nested101); },
     QStringLiteral("The controls of \"Gallery\" are nested too deeply: more than 100 containers inside each other. "
                    "The view is left out.")},
    {"a role that names no class",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1010\">", "<Control Role=\"-1\">"); },
     QStringLiteral("Unknown control role \"-1\" of the control \"galleryTitle\" in \"Gallery\". The control is left "
                    "out.")},
    // A frame control's member and tag exist only for the frame it names:
    // a button or a label under the frame's role lost its text and code.
    {"a push button under the frame's role",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"3001\">", "<Control Role=\"1002\">"); },
     QStringLiteral("The frame control \"homeButton\" in \"Gallery\" names no frame. The control is left out.")},
    {"a label under the frame's role",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1010\">", "<Control Role=\"1002\">"); },
     QStringLiteral("The frame control \"galleryTitle\" in \"Gallery\" names no frame. The control is left out.")},
    {"a second View element",
     [&](const QString& Dir) {
       ReplaceInFile(Dir + Gallery, "</Vantaro>",
                     "<View><Name>Gallery</Name><Controls><Control Role=\"1010\"><Name>lost</Name></Control>"
                     "</Controls></View></Vantaro>");
     },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: it holds a second \"View\" element. The view is "
                    "left out.")},
    {"a second root element",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "</Vantaro>", "</Vantaro><Vantaro />"); },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: it holds a second root element. The view is left "
                    "out.")},
    // Function and argument names are written into app.js as they stand.
    {"a function name with a blank",
     [](const QString& Dir) { ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Name>greet</Name>", "<Name>gr eet</Name>"); },
     QStringLiteral("Invalid name \"gr eet\" of an app function: a function name must be a JavaScript identifier. The "
                    "function is left out.")},
    {"two arguments of one name",
     [](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "</Arguments>",
                     "<Argument><Name>name</Name><Type>string</Type></Argument></Arguments>");
     },
     QStringLiteral("Invalid argument name \"name\" of the app function \"greet\": another argument of the function "
                    "has this name. The function is left out.")},
    {"an argument with a blank",
     [](const QString& Dir) { ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Name>name</Name>", "<Name>na me</Name>"); },
     QStringLiteral("Invalid argument name \"na me\" of the app function \"greet\": an argument name must be a "
                    "JavaScript identifier. The function is left out.")},
    {"an argument named by a reserved word",
     [](const QString& Dir) { ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Name>name</Name>", "<Name>if</Name>"); },
     QStringLiteral("Invalid argument name \"if\" of the app function \"greet\": it is a reserved word of JavaScript. "
                    "The function is left out.")},
    {"an argument named like a variable of every function",
     [](const QString& Dir) { ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Name>name</Name>", "<Name>view</Name>"); },
     QStringLiteral("Invalid argument name \"view\" of the app function \"greet\": the function's code already has a "
                    "variable of this name. The function is left out.")},
    // Every control element is written with what it holds, or named.
    {"a plug-in role without a component",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1010\">", "<Control Role=\"20000\">"); },
     QStringLiteral("The plug-in control \"galleryTitle\" in \"Gallery\" names no plug-in component. The control is "
                    "left out.")},
    {"a container under a button's role written with blanks",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1001\">", "<Control Role=\" 3001 \">"); },
     QStringLiteral("The control \"outerBox\" in \"Gallery\" holds other controls, which only a container can. The "
                    "control is left out.")},
    {"a container under a button's role",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Control Role=\"1001\">", "<Control Role=\"3001\">"); },
     QStringLiteral("The controls inside \"outerBox\" in \"Gallery\" are left out with it: \"outerLabel\", "
                    "\"innerBox\", \"star\", \"innerLabel\".")},
    // Names the run-time already uses.
    {"a function named like a method of the run-time",
     [](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Name>greet</Name>", "<Name>_getCurrentView</Name>");
     },
     QStringLiteral("Invalid name \"_getCurrentView\" of an app function: the app run-time already uses this name. "
                    "The function is left out.")},
    {"a second function of one name with other code",
     [](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "</Functions>",
                     "<Function><Name>greet</Name><Code><![CDATA[return 2;]]></Code></Function></Functions>");
     },
     QStringLiteral("Duplicate app function name \"greet\": an earlier function of this name has other arguments or "
                    "code. The function is left out.")},
    {"a view named like a member of every object",
     [](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<View Name=\"About\" />", "<View Name=\"hasOwnProperty\" />");
     },
     QStringLiteral("Invalid name \"hasOwnProperty\": the app run-time or the browser already uses this name. The view "
                    "is left out.")},
    {"a view named like a member of its route",
     [](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<View Name=\"About\" />", "<View Name=\"redirect\" />");
     },
     QStringLiteral("Invalid name \"redirect\": the app's router reads this name as a member of a view's route. The "
                    "view is left out.")},
    {"two views whose names differ only in case",
     [](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<View Name=\"About\" />",
                     "<View Name=\"About\" /><View Name=\"about\" />");
     },
     QStringLiteral("Invalid name \"about\": it differs from the view \"About\" only in letter case, and the app's "
                    "router finds both at one address. The view is left out.")},
    {"a control named like a member of every object",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", "<Name>hasOwnProperty</Name>"); },
     QStringLiteral("Invalid control name \"hasOwnProperty\" in \"Gallery\": views, dialogs and frames already have a "
                    "member of this name. The control is left out.")},
    {"a view file linked to /dev/zero",
     [&](const QString& Dir) {
       ASSERT_TRUE(QFile::remove(Dir + Gallery));
       ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Dir + Gallery));
     },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: \"%1\" is a link to a place outside the project "
                    "folder, which a compile never reads: it is left out. The view is left out.")},
    {"a named pipe as view file",
     [&](const QString& Dir) {
       ASSERT_TRUE(QFile::remove(Dir + Gallery));
       ASSERT_EQ(::mkfifo(QFile::encodeName(Dir + Gallery).constData(), 0600), 0);
     },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: It is not a regular file. The view is left out.")},
    {"a view file that is a link to itself",
     [&](const QString& Dir) {
       ASSERT_TRUE(QFile::remove(Dir + Gallery));
       ASSERT_TRUE(QFile::link(Dir + Gallery, Dir + Gallery));
     },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: Too many levels of symbolic links. The view is left "
                    "out.")},
    {"a view file larger than 256 MB",
     [&](const QString& Dir) {
       QFile File(Dir + Gallery);
       ASSERT_TRUE(File.resize(qint64(256) * 1024 * 1024 + 1)); // sparse: nothing is written
     },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: It is larger than 256 MB. The view is left out.")},
    // The parser would end the name at the NUL: "gallery" without a word.
    {"a reference to a character XML forbids",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", "<Name>gallery&#0;Title</Name>"); },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: a reference to a character that XML does not allow, "
                    "at line 10 (&#0;). The view is left out.")},
    {"a hexadecimal reference to a character XML forbids",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", "<Name>gallery&#x1F;Title</Name>"); },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: a reference to a character that XML does not allow, "
                    "at line 10 (&#x1F;). The view is left out.")},
    // Written as they are, they are refused as their references are: the
    // parser took a NUL for the end of the file ("Start-end tags mismatch"),
    // and let a control character through into app.js.
    {"a control character written as it is",
     [&](const QString& Dir) { ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", "<Name>gallery\x01Title</Name>"); },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: a character that XML does not allow, at line 10 "
                    "(U+0001). The view is left out.")},
    {"a NUL written as it is",
     [&](const QString& Dir) {
       ReplaceInFile(Dir + Gallery, "<Name>galleryTitle</Name>", QByteArray("<Name>gallery\0Title</Name>", 26));
     },
     QStringLiteral("Can't load the view file of \"Gallery\": %1: a character that XML does not allow, at line 10 "
                    "(U+0000). The view is left out.")},
    {"a view file that is missing",
     [&](const QString& Dir) { ASSERT_TRUE(QFile::remove(Dir + Gallery)); },
     QStringLiteral("Missing view file of \"Gallery\": %1. The view is left out.")},
  };
  // One copy, compiled whole first; each case damages it, compiles it as
  // the next compile after an edit does, and puts back what it damaged (a
  // restored file is a changed one to the compiler, so the case after it
  // starts from the whole example again). A fresh copy for every case made
  // all its pictures again each time, most of what the cases cost.
  ASSERT_EQ(RunCli({FProject}).ExitCode, 0);
  const TPutBack PutBack({FDir.path() + Gallery, FProject});
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    const TRun run = CompileDamaged(FDir.path(), Case.Damage);
    ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
    EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
    ExpectOutcome(run, QStringLiteral("Failed."));
    const QString Says = Case.Says.contains(QLatin1String("%1")) ? Case.Says.arg(FDir.path() + Gallery) : Case.Says;
    EXPECT_TRUE(TimedTexts(run).contains(Says)) << Says.toStdString() << "\n" << Describe(run).toStdString();
    PutBack();
  }
  // Put back, the example compiles whole again.
  const TRun Whole = RunCli({FProject});
  EXPECT_EQ(Whole.ExitCode, 0) << Describe(Whole).toStdString();
}

// App files are flattened into the folders the compiler writes its own files
// to: one named like a generated or run-time file would replace it (a user
// script app.js left a blank page), so it is refused naming both, and of two
// app files of one name the later one is copied, whatever their sizes and
// dates say.
TEST_F(CliCompile, AppFilesNeverReplaceWhatTheCompilerWritesAndTheLaterOfOneNameWins)
{
  const struct
  {
    const char* List;
    const char* File;
    const char* Owned;
  } Refused[] = {
    {"Scripts", "mine/app.js", "app/scripts/app.js"},
    {"Scripts", "mine/builder.min.js", "app/scripts/builder.min.js"},
    {"Scripts", "mine/applangs.js", "app/scripts/applangs.js"},
    {"Styles", "mine/shared.css", "app/styles/shared.css"},
    {"Styles", "mine/Fixed.css", "app/styles/Fixed.css"},
    {"Styles", "mine/default.css", "app/styles/default.css"},
    {"Images", "mine/icon.png", "app/images/icon.png"},
  };
  QByteArray Lists[3];
  for (const auto& Case : Refused) {
    WriteBytes(FDir.path() + QLatin1Char('/') + QLatin1String(Case.File), "/* mine */\n");
    const int At = QByteArray(Case.List) == "Scripts" ? 0 : QByteArray(Case.List) == "Styles" ? 1 : 2;
    Lists[At] += QByteArray("<File Path=\"") + Case.File + "\" />";
  }
  ReplaceInFile(FProject, "<Scripts />", "<Scripts>" + Lists[0] + "</Scripts>");
  ReplaceInFile(FProject, "<Styles>", "<Styles>" + Lists[1]);
  ReplaceInFile(FProject, "<Images>", "<Images>" + Lists[2]);
  TRun run = RunCli({FProject});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
  for (const auto& Case : Refused)
    EXPECT_TRUE(TimedTexts(run).contains(
      QStringLiteral("The app file \"%1/%2\" would replace \"%3\", which the compiler writes. The file is left out.")
        .arg(FDir.path(), QLatin1String(Case.File), QLatin1String(Case.Owned))))
      << Case.File << "\n"
      << Describe(run).toStdString();
  EXPECT_FALSE(ReadBytes(FOutput + QStringLiteral("www/app/scripts/app.js")).contains("/* mine */"));
  EXPECT_FALSE(ReadBytes(FOutput + QStringLiteral("www/app/styles/shared.css")).contains("/* mine */"));
  EXPECT_EQ(ReadBytes(FOutput + QStringLiteral("www/index.html")).count("app/scripts/app.js"), 1);

  // Two of one name, of one size and one time: the later one is the copy.
  QTemporaryDir Other;
  ASSERT_TRUE(Other.isValid());
  const QString Project = CopyExample(Other.path());
  const QDateTime Time = QDateTime::currentDateTimeUtc().addDays(-1);
  for (const auto& [Folder, Text] : {std::pair{"a", "/* A */"}, std::pair{"b", "/* B */"}}) {
    const QString Path = Other.path() + QLatin1Char('/') + QLatin1String(Folder) + QStringLiteral("/same.css");
    WriteBytes(Path, Text);
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite) && File.setFileTime(Time, QFileDevice::FileModificationTime));
  }
  ReplaceInFile(Project, "<Styles>", "<Styles><File Path=\"a/same.css\" /><File Path=\"b/same.css\" />");
  for (int Round = 0; Round < 2; ++Round) {
    run = RunCli({Project});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
    EXPECT_EQ(ReadBytes(Other.path() + QStringLiteral("/compiled/www/app/styles/same.css")), QByteArray("/* B */"));
    EXPECT_EQ(ReadBytes(Other.path() + QStringLiteral("/compiled/www/index.html")).count("app/styles/same.css"), 1);
  }
  EXPECT_TRUE(TimedTexts(run).contains(
    QStringLiteral("The app file \"%1/a/same.css\" is not copied: the later app file \"%1/b/same.css\" has the same "
                   "name and replaces it.")
      .arg(Other.path())))
    << Describe(run).toStdString();
}

// What an app file or folder entry asks for and can never get is refused
// naming it, and the run fails: a folder given as a file, a file of an app
// folder's name (it was copied into that folder), a folder the output lies
// in or that lies in the output (the copy of the output into itself copied
// nothing), a copy that fails, and a second translation language of one code
// (read back from the first one's cache file, it became a copy of it). Each
// said "Success." with nothing or the wrong thing copied.
TEST_F(CliCompile, AppFilesFoldersAndLanguagesThatCannotBeCompiledAsAskedAreRefusedNamingThem)
{
  const auto Files = [](const QString& Dir, const QByteArray& List, const QByteArray& Entries) {
    ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<" + List + " />",
                  "<" + List + ">" + Entries + "</" + List + ">");
  };
  const auto Languages = [](const QString& Dir) {
    ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Translations />",
                  "<Translations><Language><Code>fr</Code><Name>French</Name></Language>"
                  "<Language><Code>de</Code><Name>German</Name></Language>"
                  "<Language><Code>fr</Code><Name>Breton</Name></Language></Translations>");
  };
  const struct
  {
    const char* Case;
    std::function<void(const QString& Dir)> Make;
    // %1: the copy's folder; a text ending in "*" is the start of the message.
    QString Says;
    std::function<void(const QString& Www)> Check;
  } Cases[] = {
    {"a folder given as an image file",
     [&](const QString& Dir) {
       ReplaceInFile(Dir + QStringLiteral("/Hello.kov"), "<Images>", "<Images><File Path=\"files\" />");
     },
     QStringLiteral("The app file \"%1/files\" is a folder: a folder is copied from the app's folders. The file is "
                    "left out."),
     [](const QString& Www) { EXPECT_FALSE(QFileInfo::exists(Www + QStringLiteral("app/images/files"))); }},
    {"a file of an app folder's name",
     [&](const QString& Dir) {
       WriteBytes(Dir + QStringLiteral("/data/notes/inside.txt"), "inside");
       WriteBytes(Dir + QStringLiteral("/other/notes"), "a file");
       Files(Dir, "Folders", "<File Path=\"data/notes\" />");
       Files(Dir, "Others", "<File Path=\"other/notes\" />");
     },
     QStringLiteral("The app file \"%1/other/notes\" has the name of the app folder \"%1/data/notes\", which is "
                    "copied to the same place. The file is left out."),
     [](const QString& Www) {
       EXPECT_EQ(ReadBytes(Www + QStringLiteral("app/files/notes/inside.txt")), QByteArray("inside"));
       EXPECT_FALSE(QFileInfo::exists(Www + QStringLiteral("app/files/notes/notes")));
     }},
    {"the project folder as an app folder",
     [&](const QString& Dir) { Files(Dir, "Folders", "<File Path=\".\" />"); },
     QStringLiteral("The app folder \"%1\" and the output folder \"%1/compiled\" lie one in the other: the folder "
                    "would be copied into itself. It is left out."),
     nullptr},
    {"the project's parent folder as an app folder",
     [&](const QString& Dir) { Files(Dir, "Folders", "<File Path=\"..\" />"); },
     QStringLiteral("The app folder \"%2\" and the output folder \"%1/compiled\" lie one in the other: the folder "
                    "would be copied into itself. It is left out."),
     nullptr},
    {"the output as an app folder",
     [&](const QString& Dir) { Files(Dir, "Folders", "<File Path=\"compiled/\" />"); },
     QStringLiteral("The app folder \"%1/compiled\" and the output folder \"%1/compiled\" lie one in the other: the "
                    "folder would be copied into itself. It is left out."),
     nullptr},
    {"a folder of the output as an app folder",
     [&](const QString& Dir) { Files(Dir, "Folders", "<File Path=\"compiled/www/app\" />"); },
     QStringLiteral("The app folder \"%1/compiled/www/app\" and the output folder \"%1/compiled\" lie one in the "
                    "other: the folder would be copied into itself. It is left out."),
     nullptr},
    {"a second translation language of one code",
     Languages,
     QStringLiteral("The translation language \"Breton\" has the code \"fr\" of the translation language \"French\". "
                    "The translation is left out."),
     [](const QString& Www) {
       const QByteArray Langs = ReadBytes(Www + QStringLiteral("app/scripts/applangs.js"));
       EXPECT_EQ(Langs.count("\nappLangs[\"fr\"] = {"), 1);
       EXPECT_EQ(Langs.count("\nappLangs[\"de\"] = {"), 1);
       EXPECT_FALSE(Langs.contains("Breton"));
     }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Project = CopyExample(Dir.path());
    Case.Make(Dir.path());
    // Twice: the second compile reads what the first one cached and copied.
    for (int Round = 0; Round < 2; ++Round) {
      const TRun run = RunCli({Project});
      ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
      EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
      ExpectOutcome(run, QStringLiteral("Failed."));
      const QString Says = QString(Case.Says).replace(QLatin1String("%1"), Dir.path())
                             .replace(QLatin1String("%2"), QFileInfo(Dir.path()).absolutePath());
      const QStringList Texts = TimedTexts(run);
      const bool Said = Says.endsWith(QLatin1Char('*'))
                          ? std::any_of(Texts.begin(), Texts.end(),
                                        [&](const QString& Text) { return Text.startsWith(Says.chopped(1)); })
                          : Texts.contains(Says);
      EXPECT_TRUE(Said) << Says.toStdString() << "\n" << Describe(run).toStdString();
      if (Case.Check)
        Case.Check(Dir.path() + QStringLiteral("/compiled/www/"));
    }
  }
}

// A file an earlier compile copied into app/files/ is its own output: an
// app folder of that name now takes its place, on every compile (it was
// refused as "Not a directory", /fresh included).
TEST_F(CliCompile, AnAppFolderTakesThePlaceOfAFileAnEarlierCompileCopied)
{
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Project = CopyExample(Dir.path());
  WriteBytes(Dir.path() + QStringLiteral("/other/notes"), "a file");
  ReplaceInFile(Project, "<Others />", "<Others><File Path=\"other/notes\" /></Others>");
  ASSERT_EQ(RunCli({Project}).ExitCode, 0);
  const QString Copied = Dir.path() + QStringLiteral("/compiled/www/app/files/notes");
  ASSERT_EQ(ReadBytes(Copied), QByteArray("a file"));

  ReplaceInFile(Project, "<Others><File Path=\"other/notes\" /></Others>", "<Others />");
  ReplaceInFile(Project, "<Folders />", "<Folders><File Path=\"data/notes\" /></Folders>");
  WriteBytes(Dir.path() + QStringLiteral("/data/notes/inside.txt"), "inside");
  for (const QStringList& Switches : {QStringList{}, QStringList{QStringLiteral("/fresh")}}) {
    const TRun Run = RunCli(QStringList{Project} + Switches);
    ASSERT_EQ(Run.ExitCode, 0) << Describe(Run).toStdString();
    ExpectOutcome(Run, QStringLiteral("Success."));
    EXPECT_EQ(ReadBytes(Copied + QStringLiteral("/inside.txt")), QByteArray("inside"));
  }
}

TEST_F(CliCompile, ValuesInPiecesOrAsPlainTextCompileWholeUnderTheirOwnNames)
{
  // Edited outside the environment, a value may come in pieces or without
  // its section; read as its first piece, or as nothing, the compile said
  // "Success." for an app whose code names controls that are not there.
  const QString Gallery = QStringLiteral("/__project/views/Gallery.xml");
  const QString Project = QStringLiteral("/Hello.kov");
  const struct
  {
    const char* Case;
    QString File;
    QByteArray From, To;
    QByteArray Holds; // in app.js
  } Cases[] = {
    {"a control name split by a comment", Gallery, "<Name>galleryTitle</Name>", "<Name>gallery<!-- c -->Title</Name>",
     "galleryTitle: {"},
    {"a control name split by an empty section", Gallery, "<Name>homeButton</Name>",
     "<Name>home<![CDATA[]]>Button</Name>", "homeButton: {"},
    {"a control name given as a section", Gallery, "<Name>galleryTitle</Name>", "<Name><![CDATA[galleryTitle]]></Name>",
     "galleryTitle: {"},
    {"a caption written as plain text", Gallery, "<![CDATA[Gallery]]>", "Total: it&apos;s &quot;100%&quot;",
     "text: \"Total: it\\x27s \\x22100%\\x22\","},
    {"a function name split by a comment", Project, "<Name>greet</Name>", "<Name>gr<!-- c -->eet</Name>",
     "    greet(name) {"},
    {"an argument name given as a section", Project, "<Name>name</Name>", "<Name><![CDATA[name]]></Name>",
     "    greet(name) {"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Case);
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const TRun run =
      CompileDamagedCopy(Dir.path(), [&](const QString& Path) { ReplaceInFile(Path + Case.File, Case.From, Case.To); });
    ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
    EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
    ExpectOutcome(run, QStringLiteral("Success."));
    const QByteArray AppJs = ReadBytes(Dir.path() + QStringLiteral("/compiled/www/app/scripts/app.js"));
    EXPECT_TRUE(AppJs.contains(Case.Holds)) << Case.Holds.toStdString();
  }
}

TEST_F(CliCompile, AValueTypedByHandIsTakenWhenItParsesAsOneExpressionOnEveryPathIntoTheApp)
{
  // A value is written after "<key>: " in applangs.js, a JavaScript
  // expression the app evaluates as it loads its languages: each path (the
  // resource's own value, its translation, a control's translated property)
  // asks the one value rule, which takes an expression that parses there,
  // exactly one, reading no name nothing defines (an AI answer is held to
  // literals, which is the translation panel's business); the characters a
  // string may hold pass. A literal stands as it is, anything else inside
  // the run-time's guard, which costs a value that fails itself alone.
  const struct
  {
    const char* Case;
    QByteArray Value;
    bool Compiles;
  } Values[] = {
    {"a quote and a backslash", R"("it's \"q\" \\ done")", true},
    {"a line separator", "\"one\xE2\x80\xA8two\"", true},
    {"a closing script tag", "'</script><b>x</b>'", true},
    {"a template without substitutions", "`a \\` b`", true},
    {"an array of texts", "[\"a\", 'b']", true},
    {"texts joined", "\"a\" + \"b\"", true},
    {"a name the page defines", "navigator.language", true},
    {"a call", "alert(1)", true},
    {"an assignment", "window.x = \"y\"", true},
    {"a template with a substitution", "`${alert(1)}`", true},
    {"two words without quotes", "Hola mundo", false},
    {"a cut string", "\"Hola", false},
    {"a line comment after the value", "\"a\" // b", true},
    {"two values", "\"a\", \"b\"", false},
    {"a value and a member", "\"x\", ...{r0: \"o\"}", false},
    {"a word without quotes", "Hola", false},
  };
  const auto Translations = [](const QString& Folder) {
    ReplaceInFile(Folder + QStringLiteral("/Hello.kov"), "<Translations />",
                  "<Translations><Language><Code>es</Code><Name>Espa\xC3\xB1ol</Name></Language></Translations>");
  };
  // Each value as the own value of a resource and as its translation.
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const TRun run = CompileDamagedCopy(Dir.path(), [&](const QString& Folder) {
    Translations(Folder);
    QByteArray Resources = "<Resources>";
    for (qsizetype I = 0; I < qsizetype(std::size(Values)); ++I)
      Resources += "<Resource><Name>r" + QByteArray::number(I) + "</Name><Value><![CDATA[" + Values[I].Value +
                   "]]></Value><Languages><Language Code=\"es\"><Value><![CDATA[" + Values[I].Value +
                   "]]></Value></Language></Languages></Resource>";
    ReplaceInFile(Folder + QStringLiteral("/Hello.kov"), "<Resources />", Resources + "</Resources>");
  });
  ASSERT_TRUE(run.Finished) << Describe(run).toStdString();
  EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
  const QByteArray Langs = ReadBytes(Dir.path() + QStringLiteral("/compiled/www/app/scripts/applangs.js"));
  for (qsizetype I = 0; I < qsizetype(std::size(Values)); ++I) {
    SCOPED_TRACE(Values[I].Case);
    const QString Name = QStringLiteral("\"r%1\"").arg(I);
    const bool Own = run.Out.contains(QStringLiteral("The value of the resource ") + Name);
    const bool Translated = run.Out.contains(QStringLiteral("The \"Espa\u00f1ol\" translation of the resource ") + Name);
    EXPECT_EQ(Own, !Values[I].Compiles) << Describe(run).toStdString();
    EXPECT_EQ(Translated, !Values[I].Compiles) << Describe(run).toStdString();
    const QByteArray Key = "r" + QByteArray::number(I);
    EXPECT_EQ(Langs.count(QByteArray(Key + ": " + Values[I].Value)) +
                Langs.count(QByteArray("\"resources." + Key + "\", () => (" + Values[I].Value + "))")),
              Values[I].Compiles ? 2 : 0)
      << Langs.toStdString();
  }

  // A control's translated property: the characters together, then two
  // words without quotes.
  for (const QByteArray& Property : {QByteArray(R"("it's \"q\" \\ one)" "\xE2\x80\xA8" R"(two </script>")"),
                                     QByteArray("Hola mundo")}) {
    SCOPED_TRACE(Property.toStdString());
    QTemporaryDir PropertyDir;
    ASSERT_TRUE(PropertyDir.isValid());
    const TRun translated = CompileDamagedCopy(PropertyDir.path(), [&](const QString& Folder) {
      Translations(Folder);
      ReplaceInFile(Folder + QStringLiteral("/__project/views/Gallery.xml"),
                    "<Classes>hello-title</Classes>\r\n        <Languages />",
                    "<Classes>hello-title</Classes>\r\n        <Languages><Language Code=\"es\"><text><![CDATA[" +
                      Property + "]]></text></Language></Languages>");
    });
    ASSERT_TRUE(translated.Finished) << Describe(translated).toStdString();
    const bool Compiles = Property != "Hola mundo";
    EXPECT_EQ(translated.ExitCode, Compiles ? 0 : 1) << Describe(translated).toStdString();
    EXPECT_EQ(translated.Out.contains(
                QStringLiteral("The \"es\" translation of the property \"text\" of the control \"galleryTitle\"")),
              !Compiles)
      << Describe(translated).toStdString();
    EXPECT_EQ(ReadBytes(PropertyDir.path() + QStringLiteral("/compiled/www/app/scripts/applangs.js"))
                .contains(QByteArray("text: " + Property)),
              Compiles);
  }
}

TEST_F(CliCompile, DamagedPluginIsReportedOnceAndTheCompileGoesOn)
{
  // The first run sets up the user folder with the bundled plug-ins.
  ASSERT_EQ(RunCli({}).ExitCode, 0);
  const QString plugin = FHome.UserFolder() + QStringLiteral("Plugins/Acme/Broken/plugin.xml");
  QDir().mkpath(QFileInfo(plugin).absolutePath());
  {
    QFile file(plugin);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<AppPlugin><Name>Broken</Na");
  }
  const TRun run = RunCli({FProject});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  ExpectOutcome(run, QStringLiteral("Success."));
  EXPECT_EQ(run.Err.count(QLatin1Char('\n')), 1) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.startsWith(QStringLiteral("The plugin file \"") + plugin + QStringLiteral("\" is not valid XML")))
    << run.Err.toStdString();
  EXPECT_FALSE(run.Out.contains(QLatin1String("Broken"))) << Describe(run).toStdString();
}

TEST_F(CliCompile, FreshRemovesTheCacheBeforeCompiling)
{
  ASSERT_EQ(RunCli({FProject}).ExitCode, 0);
  // A cached fragment is reused as stored: mark it, and the mark shows up in
  // the output until the cache is dropped.
  const QString cached = FDir.path() + QStringLiteral("/__cache/greet_function.js");
  ASSERT_TRUE(QFileInfo(cached).isFile());
  {
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\r\n    // cache-marker\r\n");
  }
  const QString appJs = FOutput + QStringLiteral("www/app/scripts/app.js");
  ASSERT_EQ(RunCli({FProject}).ExitCode, 0);
  EXPECT_TRUE(ReadBytes(appJs).contains("cache-marker"));

  const TRun fresh = RunCli({FProject, QStringLiteral("-FRESH")});
  ASSERT_EQ(fresh.ExitCode, 0) << Describe(fresh).toStdString();
  EXPECT_FALSE(ReadBytes(appJs).contains("cache-marker"));
  EXPECT_FALSE(ReadBytes(cached).contains("cache-marker"));
}

TEST_F(CliCompile, AProjectFilePutBackWithItsOldTimesIsCompiledAsItIsNow)
{
  // A backup of the project file put back with cp -p: the functions, the
  // resources and the translations stayed as edited (their fragments newer
  // than the file put back) while the options and the routes followed the
  // file. The oracle: a copy of the folder as it ends, compiled /fresh.
  ReplaceInFile(FProject, "<Resources />",
                "<Resources><Resource><Name>title</Name><Value><![CDATA[\"Hello\"]]></Value><Languages>"
                "<Language Code=\"de\"><Value><![CDATA[\"Hallo\"]]></Value></Language></Languages></Resource>"
                "</Resources>");
  ReplaceInFile(FProject, "<Translations />",
                "<Translations><Language><Code>de</Code><Name>Deutsch</Name></Language></Translations>");
  ExpectSuccess(RunCli({FProject}));
  const QString Backup = FDir.path() + QStringLiteral("/Hello.kov.backup");
  QProcess Cp;
  Cp.start(QStringLiteral("cp"), {QStringLiteral("-p"), FProject, Backup});
  ASSERT_TRUE(Cp.waitForFinished(60000) && Cp.exitCode() == 0);

  ReplaceInFile(FProject, "Hello, stranger!", "Hello, edited!");
  ReplaceInFile(FProject, "\"Hello\"", "\"Edited\"");
  ReplaceInFile(FProject, "\"Hallo\"", "\"Bearbeitet\"");
  ReplaceInFile(FProject, "<Width>360</Width>", "<Width>480</Width>");
  ReplaceInFile(FProject, "<View Name=\"Main\" />\r\n      <View Name=\"About\" />",
                "<View Name=\"About\" />\r\n      <View Name=\"Main\" />");
  ExpectSuccess(RunCli({FProject}));
  for (const char* Edit : {"Hello, edited!", "\"Edited\"", "\"Bearbeitet\""})
    ASSERT_TRUE(FileContents(FOutput + QStringLiteral("www/app/scripts")).values().join().contains(Edit)) << Edit;

  Cp.start(QStringLiteral("cp"), {QStringLiteral("-p"), Backup, FProject});
  ASSERT_TRUE(Cp.waitForFinished(60000) && Cp.exitCode() == 0);
  ExpectSuccess(RunCli({FProject}));

  QTemporaryDir Fresh;
  ASSERT_TRUE(Fresh.isValid());
  Cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), FDir.path() + QStringLiteral("/."), Fresh.path()});
  ASSERT_TRUE(Cp.waitForFinished(60000) && Cp.exitCode() == 0);
  ExpectSuccess(RunCli({Fresh.path() + QStringLiteral("/Hello.kov"), QStringLiteral("/fresh")}));
  // Frame controls made afresh draw new random parts of their names; a
  // fragment read back from the cache ends with a line break.
  static const QRegularExpression RandomPart(QStringLiteral("(name: \"[^\"]*-)[a-z0-9]{10}\""));
  const auto Comparable = [](const QString& Path) {
    QStringList Lines;
    for (QString Line : QString::fromUtf8(ReadBytes(Path)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
      if (!Line.trimmed().isEmpty())
        Lines.append(Line.replace(RandomPart, QStringLiteral("\\1#\"")));
    return Lines.join(QLatin1Char('\n'));
  };
  for (const char* File : {"www/app/scripts/app.js", "www/app/scripts/applangs.js", "www/app/styles/fixed.css",
                           "www/app/styles/scaled.css"}) {
    SCOPED_TRACE(File);
    EXPECT_EQ(Comparable(FOutput + QLatin1String(File)),
              Comparable(Fresh.path() + QStringLiteral("/compiled/") + QLatin1String(File)));
  }
  EXPECT_FALSE(ReadBytes(FOutput + QStringLiteral("www/app/scripts/app.js")).contains("Hello, edited!"));
}

TEST_F(CliCompile, DebugSwitchSelectsTheDebugBuilderScript)
{
  ASSERT_EQ(RunCli({FProject}).ExitCode, 0);
  EXPECT_TRUE(ReadBytes(FOutput + QStringLiteral("www/index.html")).contains("builder.min.js"));
  const TRun run = RunCli({FProject, QStringLiteral("/Debug")});
  ASSERT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  const QByteArray index = ReadBytes(FOutput + QStringLiteral("www/index.html"));
  EXPECT_TRUE(index.contains("builder.debug.min.js"));
  EXPECT_FALSE(index.contains("builder.min.js"));
}

TEST_F(CliCompile, MinimizeShrinksTheGeneratedFilesWhichStillParse)
{
  // The build stages the minimizer with the programs; without it /minimize
  // would only ever test its failure.
  ASSERT_TRUE(MinimizerStaged()) << "the staged program folder has no minimizer";
  ASSERT_EQ(RunCli({FProject}).ExitCode, 0);
  const QStringList files = {QStringLiteral("www/app/scripts/app.js"), QStringLiteral("www/app/scripts/applangs.js"),
                             QStringLiteral("www/app/styles/fixed.css"), QStringLiteral("www/app/styles/scaled.css")};
  QList<qint64> sizes;
  for (const QString& file : files)
    sizes.append(QFileInfo(FOutput + file).size());

  const TRun run = RunCli({FProject, QStringLiteral("/minimize")});
  ASSERT_EQ(run.ExitCode, 0) << Describe(run).toStdString();
  ExpectOutcome(run, QStringLiteral("Success."));
  const QStringList texts = TimedTexts(run);
  EXPECT_TRUE(texts.contains(QStringLiteral("Preparing to minimize app CSS and JS code.")));
  EXPECT_TRUE(texts.contains(QStringLiteral("App CSS and JS code has been minimized.")));
  EXPECT_LT(QFileInfo(FOutput + files[0]).size(), sizes[0]);
  for (int i = 0; i < files.size(); ++i)
    EXPECT_LE(QFileInfo(FOutput + files[i]).size(), sizes[i]) << files[i].toStdString();
  for (const QString& script : {files[0], files[1]}) {
    QProcess node;
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start(QStringLiteral("node"), {QStringLiteral("--check"), FOutput + script});
    ASSERT_TRUE(node.waitForFinished(Vantaro::Tests::HangGuardMs));
    EXPECT_EQ(node.exitCode(), 0) << script.toStdString() << ": " << node.readAll().toStdString();
  }
}

TEST_F(CliCompile, EveryMinimizerFailureIsCollectedAndTheRunFails)
{
  // An installation whose minimizer rejects two of the six files.
  TProgramFolderCopy program;
  const QString minimizer = program.Path() + QStringLiteral("Binaries/Minimizer/esbuild");
  QDir().mkpath(QFileInfo(minimizer).absolutePath());
  {
    QFile file(minimizer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The files come one by one on standard input, in the order the run
    // names them: app.js first, scaled.css fourth.
    file.write("#!/bin/sh\n"
               "count=\"$(dirname \"$0\")/count\"\n"
               "n=$(($(cat \"$count\" 2>/dev/null || echo 0) + 1)); echo $n >\"$count\"\n"
               "case $n in 1) name=app.js;; 4) name=scaled.css;; *) exec cat;; esac\n"
               "printf 'ERROR: cannot minimize %s' \"$name\" >&2; exit 1\n");
  }
  QFile::setPermissions(minimizer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const TRun run = RunProgram(program.CliPath(), {FProject, QStringLiteral("/minimize")});
  ASSERT_TRUE(run.Finished);
  EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
  // Each failure is preceded by two carriage returns, in file order, and the
  // whole collection is one printed line.
  EXPECT_TRUE(run.Out.contains(QStringLiteral(" :: Code minimizer error:\n \n"
                                              " \r\rERROR: cannot minimize app.js\r\rERROR: cannot minimize scaled.css\n")))
    << Describe(run).toStdString();
  EXPECT_TRUE(run.Out.contains(QLatin1String(" :: Failed.\n")));
  EXPECT_FALSE(run.Out.contains(QLatin1String("has been minimized")));
}

// The picture library is loaded at the first picture a compile makes: a
// compile that makes none does without it, and one that must make a picture
// without it fails naming the library and why, the library's files left
// alone.
TEST_F(CliCompile, OnlyACompileThatMakesAPictureNeedsThePictureLibraryAndFailsNamingItWithoutIt)
{
  TProgramFolderCopy program;
  const QString library = program.Path() + QStringLiteral("Binaries/libvantaropictures.so");
  const QByteArray bytes = ReadBytes(library);
  ASSERT_FALSE(bytes.isEmpty());
  const QString icon = FOutput + QStringLiteral("www/app/images/icon-192.png");
  ExpectSuccess(RunProgram(program.CliPath(), {FProject}));
  ASSERT_TRUE(QFileInfo(icon).isFile());

  struct Case
  {
    const char* name;
    std::function<void()> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", [&] { QFile::remove(library); }, "the file is missing"},
      {"no library", [&] { WriteBytes(library, QByteArray(4096, 'x')); }, "invalid ELF header"},
      {"a program", [&] { QFile::remove(library); QFile::copy(StagedCliPath(), library); }, "executable"},
      // A library, but not this one: it holds no picture functions.
      {"another library",
       [&] {
         QFile::remove(library);
         QFile::copy(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libz.so.1"), library);
       },
       "VantaroPictureFunctions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage();
    ExpectSuccess(RunProgram(program.CliPath(), {FProject}));

    ASSERT_TRUE(QFile::remove(icon));
    const TRun run = RunProgram(program.CliPath(), {FProject});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1) << Describe(run).toStdString();
    ExpectOutcome(run, QStringLiteral("Failed."));
    const QString says = QStringLiteral("The picture library \"%1\" could not be loaded: ").arg(library);
    EXPECT_TRUE(run.Out.contains(says)) << Describe(run).toStdString();
    EXPECT_TRUE(run.Out.contains(QString::fromUtf8(c.reason))) << Describe(run).toStdString();
    EXPECT_FALSE(QFileInfo::exists(icon));

    QFile::remove(library);
    WriteBytes(library, bytes);
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ExpectSuccess(RunProgram(program.CliPath(), {FProject}));
    EXPECT_TRUE(QFileInfo(icon).isFile());
  }
}

TEST(CliFailure, AnEscapingExceptionIsOneLineOnStandardErrorAndExitCodeOne)
{
  // Standard output on a full device: the first line cannot be written.
  QProcess process;
  process.setProgram(StagedCliPath());
  process.setStandardOutputFile(QStringLiteral("/dev/full"));
  process.start();
  ASSERT_TRUE(process.waitForStarted(Vantaro::Tests::HangGuardMs));
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  const QString err = QString::fromUtf8(process.readAllStandardError());
  EXPECT_TRUE(err.startsWith(QLatin1String("EFileError: Cannot write to the standard output"))) << err.toStdString();
  EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
}

} // namespace OWN
} // namespace
