// Where a marker may stand in a build command, judged by the shells and
// interpreters themselves: each command runs as the compiler would run it
// (its words, the markers replaced by the paths of a project folder named
// so that its path, pasted into code, makes a file), past the rule.
// Invariant: a command that ran the path as code is refused; the safe forms
// are taken and run nothing.
#include "shared/buildcommand.h"
#include "support/generatorseeds.h"
#include "support/hangguard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
namespace OWN {

using Vantaro::Shared::TBuildCommand;
using namespace Vantaro::Tests;

// Project folders whose path runs "touch ran" where it is pasted into code:
// in a shell script (as the shell expands the word, before any command of
// it runs), and inside a quoted text of Python, JavaScript and Perl. The
// interpreters' folders hold none of the characters with which a shell
// makes text into commands (a comma joins their expressions), so only the
// rule of where a marker stands refuses their commands.
const QString ShellFolder = QStringLiteral("a$(touch ran)");
const QString PythonFolder = QStringLiteral("a'),__import__('os').system('touch ran'),('");
const QString NodeFolder = QStringLiteral("a'),require('child_process').execSync('touch ran'),('");
const QString PerlFolder = QStringLiteral("a'),system('touch ran'),('");
// Blanks, quotes and parentheses alone: nothing a shell runs.
const QString PlainFolder = QStringLiteral("my app (touch ran) 'q' \"d\"");

struct TCommandCase
{
  const char* Command;
  const QString* Folder;
  // The oracle's side, checked by the run: the path ran as code.
  bool Runs;
  // The rule's side.
  bool Refused;
};

const TCommandCase CommandCases[] = {
  // The path as the whole script, or beside text a path holds too.
  {"sh -c $APP_PATH$", &ShellFolder, true, true},
  {"sh -c x=$APP_PATH$", &ShellFolder, true, true},
  {"sh -c echo,$OUTPUT_DIR$", &ShellFolder, true, true},
  {"sh -c $OUTPUT_DIR$/x.sh", &ShellFolder, true, true},
  {"bash -c :$APP_PATH$", &ShellFolder, true, true},
  {"/bin/dash -ec $app_path$", &ShellFolder, true, true},
  // Options before and after -c, the shell started by another program.
  {"/usr/bin/env FOO=1 sh -e -c $APP_PATH$", &ShellFolder, true, true},
  {"nice -n 5 bash -o errexit -c -- $OUTPUT_DIR$", &ShellFolder, true, true},
  {"sh -c 'cat $APP_PATH$'", &ShellFolder, true, true},
  // Code of the interpreters.
  {"python3 -c \"print('$APP_PATH$')\"", &PythonFolder, true, true},
  {"python3 -Bc \"print('$APP_PATH$')\"", &PythonFolder, true, true},
  {"node -e \"console.log('$APP_PATH$')\"", &NodeFolder, true, true},
  {"node \"--eval=console.log('$APP_PATH$')\"", &NodeFolder, true, true},
  {"node -pe \"console.log('$APP_PATH$')\"", &NodeFolder, true, true},
  {"node -p \"console.log('$APP_PATH$')\"", &NodeFolder, true, true},
  {"perl -le \"print('$APP_PATH$')\"", &PerlFolder, true, true},
  {"perl -e '0;' -e \"print('$APP_PATH$')\"", &PerlFolder, true, true},
  // Code no folder name makes run here (a path starts with "/"), refused
  // all the same: the marker stands in code.
  {"python3 -c $APP_PATH$", &PythonFolder, false, true},
  {"perl -e0,$OUTPUT_DIR$", &PerlFolder, false, true},
  {"awk $APP_PATH$ /dev/null", &PlainFolder, false, true},
  {"sed -n -e p -e $APP_PATH$ /dev/null", &PlainFolder, false, true},
  {"make -f /dev/null --eval=$OUTPUT_DIR$", &PlainFolder, false, true},
  // The safe forms: the path as an argument after the script, read from the
  // environment, or handed to a program that reads it as a file's name.
  {"sh -c 'printf %s \"$1\"' sh $APP_PATH$", &PlainFolder, false, false},
  {"sh -c 'printf %s \"$APP_PATH\"'", &ShellFolder, false, false},
  {"bash --norc -c 'printf %s \"$0\"' $OUTPUT_DIR$", &PlainFolder, false, false},
  {"sh -o errexit $OUTPUT_DIR$x.sh", &PlainFolder, false, false},
  {"printf %s $APP_PATH$ --out=$OUTPUT_DIR$www", &PlainFolder, false, false},
  {"python3 -c 'import sys; print(sys.argv[1])' $APP_PATH$", &PythonFolder, false, false},
  {"python3 $OUTPUT_DIR$x.py -c $APP_PATH$", &PythonFolder, false, false},
  {"node -e 'console.log(process.argv[1])' $APP_PATH$", &NodeFolder, false, false},
  {"node -pe 0 $APP_PATH$", &NodeFolder, false, false},
  {"perl -le 'print $ARGV[0]' $APP_PATH$", &PerlFolder, false, false},
  {"awk -f /dev/null $APP_PATH$", &PlainFolder, false, false},
  {"sed -n p $APP_PATH$", &PlainFolder, false, false},
  {"make -f $APP_PATH$ -C /", &PlainFolder, false, false},
  // A path a shell would run part of: every command with its marker is
  // refused, even where this program reads it as a file's name.
  {"printf %s $APP_PATH$", &ShellFolder, false, true},
  {"perl -le 'print $ARGV[0]' $OUTPUT_DIR$", &ShellFolder, false, true},
};

TEST(BuildCommandRuleTest, ACommandThatRunsThePathAsCodeIsRefusedAndTheSafeFormsRunNothing)
{
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  for (const TCommandCase& Case : CommandCases) {
    const QString Command = QString::fromUtf8(Case.Command);
    SCOPED_TRACE(Case.Command);
    const QString AppPath = Work.path() + QLatin1Char('/') + *Case.Folder + QStringLiteral("/App.kov");
    const QString OutputDir = Work.path() + QLatin1Char('/') + *Case.Folder + QStringLiteral("/compiled/");
    const QStringList Words = TBuildCommand::Words(Command, AppPath, OutputDir);
    ASSERT_FALSE(Words.isEmpty());
    if (QStandardPaths::findExecutable(Words.first()).isEmpty() && !QFileInfo(Words.first()).isExecutable()) {
      ADD_FAILURE() << "the test needs " << Words.first().toStdString();
      continue;
    }
    // Run past the rule, as the compiler runs a command it takes.
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    QProcess Run;
    Run.setWorkingDirectory(Folder.path());
    Run.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [Name, Value] : TBuildCommand::Variables(AppPath, OutputDir))
      Environment.insert(Name, Value);
    Run.setProcessEnvironment(Environment);
    Run.start(Words.first(), Words.mid(1));
    ASSERT_TRUE(Run.waitForFinished(HangGuardMs));
    const bool Ran = QFileInfo::exists(Folder.path() + QStringLiteral("/ran"));
    EXPECT_EQ(Ran, Case.Runs) << "the oracle's folder name did not do what the case says: "
                              << Run.readAllStandardError().toStdString();
    const QString Problem = TBuildCommand::Problem(Command, AppPath, OutputDir);
    if (Ran) {
      EXPECT_FALSE(Problem.isEmpty()) << "the path ran as code, and the rule took the command";
    }
    EXPECT_EQ(!Problem.isEmpty(), Case.Refused) << Problem.toStdString();
    // A refusal names the marker's variable, the safe form.
    if (!Problem.isEmpty()) {
      const QString Variable = Command.contains(QStringLiteral("OUTPUT_DIR"), Qt::CaseInsensitive)
                                 ? QStringLiteral("OUTPUT_DIR")
                                 : QStringLiteral("APP_PATH");
      EXPECT_TRUE(Problem.contains(QStringLiteral("\"$") + Variable + QLatin1Char('"'))) << Problem.toStdString();
      // A command refused in a folder whose name a shell runs nothing of is
      // refused for where its marker stands, whatever the folder: that
      // refusal names the other safe form too, the marker as a word of its
      // own. (A path a shell would run part of is refused wherever its
      // marker stands, and the word of its own is no way out of that.)
      const QString Plain = Work.path() + QLatin1Char('/') + PlainFolder;
      if (!TBuildCommand::Problem(Command, Plain + QStringLiteral("/App.kov"), Plain + QStringLiteral("/compiled/"))
             .isEmpty()) {
        EXPECT_TRUE(Problem.contains(QStringLiteral("a word of its own"))) << Problem.toStdString();
      }
    }
  }
}

TEST(BuildCommandRuleTest, ALineThatDoesNotSplitIsRefusedAndMarkersAreReplacedInOnePass)
{
  EXPECT_FALSE(TBuildCommand::Problem(QStringLiteral("printf 'open"), QString(), QString()).isEmpty());
  // A folder named like the other marker keeps its name.
  EXPECT_EQ(TBuildCommand::Words(QStringLiteral("printf %s $APP_PATH$|$Output_Dir$"),
                                 QStringLiteral("/p/$OUTPUT_DIR$/A.kov"), QStringLiteral("/o/")),
            (QStringList{QStringLiteral("printf"), QStringLiteral("%s"), QStringLiteral("/p/$OUTPUT_DIR$/A.kov|/o/")}));
}

TEST(BuildCommandRuleTest, APathAShellWouldRunPartOfRefusesItsMarkerNamingTheCharacterAndTheVariable)
{
  // Each character a shell makes text into commands with, as the project
  // folder's name holds it: any command that puts the marker in is refused,
  // the other marker's command and a command that reads the variable are
  // not (the output folder lies in the project folder: both markers stand
  // for a path that holds it; a path of its own is judged on its own).
  struct TCase
  {
    const char16_t* Character;
    const char* Shown;
  };
  const TCase Cases[] = {{u"$", "\"$\""}, {u"`", "\"`\""}, {u";", "\";\""}, {u"&", "\"&\""}, {u"|", "\"|\""},
                         {u"<", "\"<\""}, {u">", "\">\""}, {u"\n", "a line break"}, {u"\r", "a carriage return"}};
  for (const TCase& Case : Cases) {
    const QString Folder = QStringLiteral("/home/u/my app ") + QString::fromUtf16(Case.Character) + QStringLiteral(" x");
    SCOPED_TRACE(Case.Shown);
    const QString AppPath = Folder + QStringLiteral("/App.kov");
    for (const char* Command : {"printf %s $APP_PATH$", "cp -r $OUTPUT_DIR$www /tmp/x", "tool --project=$app_path$"}) {
      const QString Problem = TBuildCommand::Problem(QLatin1String(Command), AppPath, QStringLiteral("/home/u/out/"));
      const bool App = QByteArray(Command).toUpper().contains("APP_PATH");
      EXPECT_EQ(Problem.isEmpty(), !App) << Command << ": " << Problem.toStdString();
      if (App) {
        EXPECT_TRUE(Problem.contains(QLatin1String(Case.Shown))) << Problem.toStdString();
        EXPECT_TRUE(Problem.contains(QStringLiteral("variable APP_PATH "))) << Problem.toStdString();
        EXPECT_TRUE(Problem.contains(QStringLiteral("\"$APP_PATH\""))) << Problem.toStdString();
      }
    }
    EXPECT_TRUE(TBuildCommand::Problem(QStringLiteral("sh -c 'printf %s \"$APP_PATH\"'"), AppPath, Folder + u'/')
                  .isEmpty());
  }
  // Blanks, quotes, parentheses and the rest of a path's text run nothing.
  EXPECT_TRUE(TBuildCommand::Problem(QStringLiteral("printf %s $APP_PATH$ $OUTPUT_DIR$"),
                                     QStringLiteral("/home/u/my \"app\" (2) it's {a,b} #1 * ~ !x %P%/App.kov"),
                                     QStringLiteral("/home/u/my \"app\" (2) it's {a,b} #1 * ~ !x %P%/compiled/"))
                .isEmpty());
}

// ---- Generated folders and programs that run a word as code ----------------

// Pieces of a folder's name: those that hold a character a shell makes text
// into commands with, and those that do not (each a piece of code in some
// language, or what a shell takes as data), each of them making a file
// whose name starts with "M" where a program runs it.
const char16_t* const CommandPieces[] = {
  u"$(touch M)", u"`touch M`", u";touch M;", u"&touch M&", u"|touch M|", u"&&touch M&&", u"\ntouch M\n",
  u"\rtouch M\r", u">M", u" >M ", u"<M", u"1;BEGIN{system(\"touch M\")}#", u"$(shell touch M)",
  u"');system('touch M');('", u"x;touch M;/", u"$HOME", u"${IFS}touch${IFS}M"};
const char16_t* const DataPieces[] = {
  u"(touch M)", u" touch M ", u"'),system('touch M'),('", u"'),__import__('os').system('touch M'),('",
  u"'),require('child_process').execSync('touch M'),('", u"BEGIN{system(\"touch M\")}", u"\"", u"'", u"{a,b}",
  u"*", u"#", u"\\", u"~", u"!", u"app", u" ", u"(", u")", u"\u00e9\U0001F600", u"%PATH%", u"x,y"};

// A program that runs a word of its command line as code, the marker ("%M")
// where it reads it so, or a safe form beside it; Program is looked for on
// the PATH.
struct TCodeProgram
{
  const char* Program;
  const char* Command;
  // su and runuser change the user only for root; elsewhere they ask for a
  // password.
  bool NeedsRoot;
};
const TCodeProgram CodePrograms[] = {
  {"script", "script -qc %M /dev/null", false},
  {"flock", "flock F -c %M", false},
  {"su", "su -c %M", true},
  {"runuser", "runuser root -c %M", true},
  {"npx", "npx -c %M", false},
  {"awk", "awk %M /dev/null", false},
  {"sed", "sed -n %M in", false},
  {"sed", "sed -n 1e%M in", false},
  {"node", "node -pe %M", false},
  {"node", "node -pe \"console.log('%M')\"", false},
  {"make", "make -f /dev/null --eval=%M", false},
  {"sh", "sh -c %M", false},
  {"bash", "bash -c :%M", false},
  {"python3", "python3 -c \"print('%M')\"", false},
  {"perl", "perl -e \"print('%M')\"", false},
  // The safe forms.
  {"sh", "sh -c 'cat \"$1\"' sh %M", false},
  {"sh", "sh -c 'printf %s \"$APP_PATH\" > seen'", false},
  {"script", "script -qc 'printf %s \"$OUTPUT_DIR\" > seen' /dev/null", false},
  {"awk", "awk 1 %M", false},
  {"sed", "sed -n p %M", false},
  {"node", "node -e 0 %M", false},
  {"python3", "python3 -c 0 %M", false},
  {"perl", "perl -e 0 %M", false},
  {"make", "make -f %M", false},
};

struct TCodeCase
{
  const TCodeProgram* Program;
  QString Folder;
  QString Command;
  QString AppPath;
  QString OutputDir;
  QString Cwd;
  QString Problem;
  std::unique_ptr<QProcess> Run;
};

QString CodeShown(const QString& Text)
{
  QString Shown;
  for (const QChar C : Text)
    Shown += C == QLatin1Char('\n') ? QStringLiteral("\\n") : C == QLatin1Char('\r') ? QStringLiteral("\\r") : QString(C);
  return Shown;
}

TEST(BuildCommandRuleTest, NoFolderNameRunsThroughAProgramThatRunsAWordAsCodeGenerated)
{
  QStringList Skipped;
  std::vector<const TCodeProgram*> Programs;
  for (const TCodeProgram& Program : CodePrograms) {
    if (QStandardPaths::findExecutable(QLatin1String(Program.Program)).isEmpty())
      Skipped << QStringLiteral("%1 (not installed)").arg(QLatin1String(Program.Command));
    else if (Program.NeedsRoot && geteuid() != 0)
      Skipped << QStringLiteral("%1 (it asks a user other than root for a password)").arg(QLatin1String(Program.Command));
    else
      Programs.push_back(&Program);
  }
  for (const QString& Row : Skipped)
    std::printf("Skipped: %s\n", qPrintable(Row));
  ASSERT_FALSE(Programs.empty());
  // npm runs offline and quietly, with a cache of its own: npx -c hands its
  // word to a shell as it does anywhere.
  QTemporaryDir Home;
  ASSERT_TRUE(Home.isValid());
  // Each program twice (once in a folder whose name a shell would run, once
  // in one of data alone), then programs and folders at random.
  const int Rows = int(Programs.size());
  const int CasesPerRound = 2 * Rows + 40;
  constexpr int AtOnce = 6;
  for (const quint32 Round : GeneratorSeeds(7801)) {
    QTemporaryDir Work;
    ASSERT_TRUE(Work.isValid());
    std::vector<TCodeCase> Cases(static_cast<size_t>(CasesPerRound));
    for (int Index = 0; Index < CasesPerRound; ++Index) {
      TGeneratorRandom R(CaseSeed(Round, Index));
      TCodeCase& Case = Cases[size_t(Index)];
      Case.Program = Programs[size_t(Index < 2 * Rows ? Index % Rows : R.Below(Rows))];
      const int Pieces = 1 + R.Below(3);
      const int Commands = Index < Rows ? 100 : Index < 2 * Rows ? 0 : 50;
      for (int P = 0; P < Pieces; ++P)
        Case.Folder += QString::fromUtf16(R.Chance(Commands) ? CommandPieces[R.Below(std::size(CommandPieces))]
                                                             : DataPieces[R.Below(std::size(DataPieces))]);
      static const QStringList Markers = {QStringLiteral("$APP_PATH$"), QStringLiteral("$OUTPUT_DIR$"),
                                          QStringLiteral("$app_path$"), QStringLiteral("$Output_Dir$")};
      Case.Command = QString::fromUtf8(Case.Program->Command).replace(QStringLiteral("%M"), R.Pick(Markers));
      Case.AppPath = Work.path() + QStringLiteral("/p/") + Case.Folder + QStringLiteral("/App.kov");
      Case.OutputDir = Work.path() + QStringLiteral("/p/") + Case.Folder + QStringLiteral("/compiled/");
      Case.Cwd = Work.path() + QStringLiteral("/run%1").arg(Index);
      ASSERT_TRUE(QDir().mkpath(Case.Cwd));
      QFile In(Case.Cwd + QStringLiteral("/in"));
      ASSERT_TRUE(In.open(QIODevice::WriteOnly));
      In.write("line\n");
      In.close();
      Case.Problem = TBuildCommand::Problem(Case.Command, Case.AppPath, Case.OutputDir);
    }
    // Every case runs past the rule, as the compiler runs a command it
    // takes: its words, the markers replaced, the variables set.
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("npm_config_offline"), QStringLiteral("true"));
    Environment.insert(QStringLiteral("npm_config_update_notifier"), QStringLiteral("false"));
    Environment.insert(QStringLiteral("npm_config_cache"), Home.path() + QStringLiteral("/npm"));
    for (int First = 0; First < CasesPerRound; First += AtOnce) {
      const int End = qMin(CasesPerRound, First + AtOnce);
      for (int Index = First; Index < End; ++Index) {
        TCodeCase& Case = Cases[size_t(Index)];
        const QStringList Words = TBuildCommand::Words(Case.Command, Case.AppPath, Case.OutputDir);
        Case.Run = std::make_unique<QProcess>();
        Case.Run->setWorkingDirectory(Case.Cwd);
        Case.Run->setStandardInputFile(QProcess::nullDevice());
        Case.Run->setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment Own = Environment;
        for (const auto& [Name, Value] : TBuildCommand::Variables(Case.AppPath, Case.OutputDir))
          Own.insert(Name, Value);
        Case.Run->setProcessEnvironment(Own);
        Case.Run->start(Words.first(), Words.mid(1));
      }
      for (int Index = First; Index < End; ++Index)
        ASSERT_TRUE(Cases[size_t(Index)].Run->waitForFinished(HangGuardMs)) << Cases[size_t(Index)].Command.toStdString();
    }
    QStringList Broken;
    QMap<QString, std::array<int, 3>> Counts;
    int Marks = 0;
    int Taken = 0;
    for (int Index = 0; Index < CasesPerRound; ++Index) {
      const TCodeCase& Case = Cases[size_t(Index)];
      const bool Mark = !QDir(Case.Cwd).entryList({QStringLiteral("M*")}, QDir::Files | QDir::Hidden).isEmpty();
      const bool Refused = !Case.Problem.isEmpty();
      std::array<int, 3>& Count = Counts[QLatin1String(Case.Program->Command)];
      Count[0] += Mark;
      Count[1] += Refused;
      Count[2] += !Refused;
      Marks += Mark;
      Taken += !Refused;
      const QString Where = QStringLiteral("case %1 (VANTARO_GENERATOR_SEED=%2) folder \"%3\", command %4: ")
                              .arg(Index)
                              .arg(Round)
                              .arg(CodeShown(Case.Folder), Case.Command);
      if (Mark && !Refused)
        Broken << Where + QStringLiteral("the folder's name ran, and the rule took the command: ") +
                    CodeShown(QString::fromLocal8Bit(Case.Run->readAll().left(300)));
      // A refusal names the safe form: the marker's variable.
      const QString Variable = Case.Command.contains(QStringLiteral("app_path"), Qt::CaseInsensitive)
                                 ? QStringLiteral("\"$APP_PATH\"")
                                 : QStringLiteral("\"$OUTPUT_DIR\"");
      if (Refused && !Case.Problem.contains(Variable))
        Broken << Where + QStringLiteral("the refusal does not name ") + Variable + QStringLiteral(": ") + Case.Problem;
      // A command that reads a variable gets the path as it is.
      if (!Refused && Case.Command.contains(QStringLiteral("> seen"))) {
        QFile Seen(Case.Cwd + QStringLiteral("/seen"));
        const QString Expected = Case.Command.contains(QStringLiteral("APP_PATH")) ? Case.AppPath : Case.OutputDir;
        if (!Seen.open(QIODevice::ReadOnly) || QString::fromUtf8(Seen.readAll()) != Expected)
          Broken << Where + QStringLiteral("the variable did not hand the path over as it is");
      }
    }
    std::printf("Round seed %u: %d cases, %d made the mark past the rule, %d taken\n", unsigned(Round), CasesPerRound,
                Marks, Taken);
    for (auto It = Counts.cbegin(); It != Counts.cend(); ++It)
      std::printf("  %s: %d marks, %d refused, %d taken\n", qPrintable(It.key()), It.value()[0], It.value()[1],
                  It.value()[2]);
    EXPECT_TRUE(Broken.isEmpty()) << Broken.size() << " cases broke the rule:\n"
                                  << Broken.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    // A round that never ran a folder's name, or refused every command,
    // judged only half the rule.
    EXPECT_GT(Marks, 0) << "round seed " << Round;
    EXPECT_GT(Taken, 0) << "round seed " << Round;
    if (HasFailure())
      break;
  }
}

} // namespace OWN
} // namespace
