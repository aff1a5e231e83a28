// Where a marker may stand in a build command, judged by the shells and
// interpreters themselves: each command runs as the compiler would run it
// (its words, the markers replaced by the paths of a project folder named
// so that its path, pasted into code of that language, makes the file
// "ran"), past the rule. Invariant: a command that ran the path as code is
// refused; the safe forms are taken and run nothing.
#include "shared/buildcommand.h"
#include "support/hangguard.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
namespace OWN {

using Vantaro::Shared::TBuildCommand;

// Project folders whose path runs "touch ran" where it is pasted into code:
// in a shell script (as the shell expands the word, before any command of
// it runs), and inside a quoted text of Python, JavaScript and Perl.
const QString ShellFolder = QStringLiteral("a$(touch ran)");
const QString PythonFolder = QStringLiteral("a');__import__('os').system('touch ran');('");
const QString NodeFolder = QStringLiteral("a');require('child_process').execSync('touch ran');('");
const QString PerlFolder = QStringLiteral("a');system('touch ran');('");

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
  {"perl -le \"print('$APP_PATH$')\"", &PerlFolder, true, true},
  // Code no folder name makes run here (a path starts with "/"), refused
  // all the same: the marker stands in code.
  {"python3 -c $APP_PATH$", &PythonFolder, false, true},
  {"perl -e0,$OUTPUT_DIR$", &PerlFolder, false, true},
  // The safe forms: the path as an argument after the script, read from the
  // environment, or handed to a program that reads it as a file's name.
  {"sh -c 'printf %s \"$1\"' sh $APP_PATH$", &ShellFolder, false, false},
  {"sh -c 'printf %s \"$APP_PATH\"'", &ShellFolder, false, false},
  {"bash --norc -c 'printf %s \"$0\"' $OUTPUT_DIR$", &ShellFolder, false, false},
  {"sh -o errexit $OUTPUT_DIR$x.sh", &ShellFolder, false, false},
  {"printf %s $APP_PATH$ --out=$OUTPUT_DIR$www", &ShellFolder, false, false},
  {"python3 -c 'import sys; print(sys.argv[1])' $APP_PATH$", &PythonFolder, false, false},
  {"python3 $OUTPUT_DIR$x.py -c $APP_PATH$", &PythonFolder, false, false},
  {"node -e 'console.log(process.argv[1])' $APP_PATH$", &NodeFolder, false, false},
  {"perl -le 'print $ARGV[0]' $APP_PATH$", &PerlFolder, false, false},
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
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [Name, Value] : TBuildCommand::Variables(AppPath, OutputDir))
      Environment.insert(Name, Value);
    Run.setProcessEnvironment(Environment);
    Run.start(Words.first(), Words.mid(1));
    ASSERT_TRUE(Run.waitForFinished(Vantaro::Tests::HangGuardMs));
    const bool Ran = QFileInfo::exists(Folder.path() + QStringLiteral("/ran"));
    EXPECT_EQ(Ran, Case.Runs) << "the oracle's folder name did not do what the case says: "
                              << Run.readAllStandardError().toStdString();
    const QString Problem = TBuildCommand::Problem(Command);
    if (Ran) {
      EXPECT_FALSE(Problem.isEmpty()) << "the path ran as code, and the rule took the command";
    }
    EXPECT_EQ(!Problem.isEmpty(), Case.Refused) << Problem.toStdString();
    // A refusal names the marker as written and the safe form.
    if (!Problem.isEmpty()) {
      const QString Variable = Command.contains(QStringLiteral("OUTPUT_DIR"), Qt::CaseInsensitive)
                                 ? QStringLiteral("OUTPUT_DIR")
                                 : QStringLiteral("APP_PATH");
      EXPECT_TRUE(Problem.contains(QStringLiteral("\"$") + Variable + QLatin1Char('"'))) << Problem.toStdString();
      EXPECT_TRUE(Problem.contains(QStringLiteral("a word of its own"))) << Problem.toStdString();
    }
  }
}

TEST(BuildCommandRuleTest, ALineThatDoesNotSplitIsRefusedAndMarkersAreReplacedInOnePass)
{
  EXPECT_FALSE(TBuildCommand::Problem(QStringLiteral("printf 'open")).isEmpty());
  // A folder named like the other marker keeps its name.
  EXPECT_EQ(TBuildCommand::Words(QStringLiteral("printf %s $APP_PATH$|$Output_Dir$"),
                                 QStringLiteral("/p/$OUTPUT_DIR$/A.kov"), QStringLiteral("/o/")),
            (QStringList{QStringLiteral("printf"), QStringLiteral("%s"), QStringLiteral("/p/$OUTPUT_DIR$/A.kov|/o/")}));
}

} // namespace OWN
} // namespace
