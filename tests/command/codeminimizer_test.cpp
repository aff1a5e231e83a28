// The code minimizer: the real minifier of the staged program folder on
// small files, and stand-in minifiers for the ways a run can fail. The files
// are read and replaced through an output door, as a compile's are.
#include "shared/codeminimizer.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "support/programfolder.h"
#include "support/testfiles.h"
#include "support/hangguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

// node --check on a script; its diagnostics on failure.
QString NodeCheck(const QString& Path)
{
  QProcess node;
  // Node prints a syntax error to standard error; without the merge, readAll would return only
  // standard output and lose the reason.
  node.setProcessChannelMode(QProcess::MergedChannels);
  node.start(QStringLiteral("node"), {QStringLiteral("--check"), Path});
  // The wait also says false when node could not be started, so a machine without node gets this
  // message too.
  if (!node.waitForFinished(Vantaro::Tests::HangGuardMs))
    return QStringLiteral("node did not finish");
  // An empty string means the script parses, so callers compare with QString() and a failed
  // comparison prints the diagnostics.
  return node.exitCode() == 0 ? QString() : QString::fromUtf8(node.readAll());
}

// Holds one thing for each check: a comment that must go, spare blanks that must shrink, and
// characters outside ASCII that must survive.
const QByteArray Script = "// The greeting of the example\n"
                          "function greet ( name ) {\n"
                          "  const text = \"Hello, \" + name + \" ñandú €\";\n"
                          "  return   text ;\n"
                          "}\n"
                          "console.log( greet( 'world' ) );\n";

const QByteArray StyleSheet = "/* Title */\n"
                              ".hello-title {\n"
                              "  color : #4f46e5 ;\n"
                              "  margin: 0px 0px 0px 0px;\n"
                              "  content: \"ñ\";\n"
                              "}\n";

// Runs the staged minimizer on files in a temporary folder. A test writes its file below FDir,
// calls Minimize and reads the same path back, since the result takes the file's place.
class RealMinimizerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Must come before the path is asked for: the next line looks for the minimizer in the folder
    // set here.
    TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
    ASSERT_TRUE(QFileInfo(TProgramPaths::GetAppMinimizerPath()).isExecutable())
        << "the staged program folder has no minimizer";
    // A folder with a blank in its name.
    FDir = FTemp.path() + QStringLiteral("/with blank/");
  }
  // The override is set through a static call and outlives the fixture object, so it is cleared
  // here before another test can inherit it.
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  // Returns what went wrong, or an empty string when the file was minimized.
  QString Minimize(const QString& Path) { return TCodeMinimizer::MinimizeFile(FDoor, Path); }

  // Declared before FDoor, whose initializer reads its path; members are built in the order they
  // are declared.
  QTemporaryDir FTemp;
  QString FDir;
  TOutputDoor FDoor{{FTemp.path() + QStringLiteral("/with blank")}, false};
};

TEST_F(RealMinimizerTest, ScriptIsMinifiedInPlaceAndStillParses)
{
  const QString path = FDir + QStringLiteral("app.js");
  WriteBytes(path, Script);
  EXPECT_EQ(Minimize(path), QString());
  const QByteArray minified = ReadBytes(path);
  EXPECT_LT(minified.size(), Script.size());
  EXPECT_FALSE(minified.contains("The greeting"));
  // Read and written as UTF-8: the characters survive as they are.
  EXPECT_TRUE(minified.contains("ñandú €")) << minified.toStdString();
  EXPECT_EQ(NodeCheck(path), QString());
}

TEST_F(RealMinimizerTest, StyleSheetIsMinified)
{
  const QString path = FDir + QStringLiteral("fixed.css");
  WriteBytes(path, StyleSheet);
  EXPECT_EQ(Minimize(path), QString());
  const QByteArray minified = ReadBytes(path);
  EXPECT_LT(minified.size(), StyleSheet.size());
  // The source has a blank before the brace; finding the two joined shows that the text was
  // minified and the class name kept.
  EXPECT_TRUE(minified.contains(".hello-title{")) << minified.toStdString();
  EXPECT_TRUE(minified.contains("\"ñ\"")) << minified.toStdString();
}

TEST_F(RealMinimizerTest, SyntaxErrorIsReportedAndTheFileKept)
{
  const QString path = FDir + QStringLiteral("broken.js");
  // The parameter list is never closed, so no parser can accept the text.
  const QByteArray broken = "function (\n";
  WriteBytes(path, broken);
  const QString result = Minimize(path);
  EXPECT_TRUE(result.contains(QLatin1String("error"), Qt::CaseInsensitive)) << result.toStdString();
  // A failed run must not put empty or partial output in the place of the source.
  EXPECT_EQ(ReadBytes(path), broken);
}

// What stands at a file's place or on its way is the door's to judge: a
// link there, or another name of a file elsewhere, is refused, naming it,
// with what it leads to untouched (the minifier's output of that file's
// text was written into the app); a file of its own is replaced, never
// written in place.
TEST_F(RealMinimizerTest, ALinkIsRefusedAndAFileIsReplacedNeverWrittenInPlace)
{
  // Lies beside the door's folder, not below it, but in the same temporary folder and so on one
  // file system, which the hard link below needs.
  const QString outside = FTemp.path() + QStringLiteral("/outside/");
  WriteBytes(outside + QStringLiteral("scripts/app.js"), Script);
  WriteBytes(outside + QStringLiteral("fixed.css"), StyleSheet);
  // Not minimized itself: it makes www/app/scripts a real folder, so that the cases can put their
  // links there and in www/app.
  WriteBytes(FDir + QStringLiteral("www/app/scripts/applangs.js"), Script);
  const struct
  {
    const char* name;
    const char* file;
    std::function<void()> put;
    const char* refused; // "" when the file is minimized
    // Differs from file only for the link on the way: www/app/styles/fixed.css is asked for, but
    // the refusal names www/app/styles.
    const char* named;   // what stands at the place the refusal names
  } cases[] = {
    {"a link at the file", "www/app/scripts/app.js",
     [&] { QFile::link(outside + QStringLiteral("scripts/app.js"), FDir + QStringLiteral("www/app/scripts/app.js")); },
     "\"%1\" is a link to another place, and a compile reads its own files only inside the project folder: remove "
     "the link.",
     "www/app/scripts/app.js"},
    {"a link on the way", "www/app/styles/fixed.css",
     [&] { QFile::link(outside, FDir + QStringLiteral("www/app/styles")); },
     "\"%1\" is a link to another place, and a compile writes only inside the project folder: replace the link by "
     "a real folder.",
     "www/app/styles"},
    {"another name of a file elsewhere", "www/app/fixed.css",
     [&] {
       ::link(QFile::encodeName(outside + QStringLiteral("fixed.css")).constData(),
              QFile::encodeName(FDir + QStringLiteral("www/app/fixed.css")).constData());
     },
     "\"%1\" is another name of a file that may lie outside the project folder, and a compile reads its own files "
     "only under their one name: remove it.",
     "www/app/fixed.css"},
    {"a file of its own", "www/app/scaled.css",
     [&] { WriteBytes(FDir + QStringLiteral("www/app/scaled.css"), StyleSheet); }, "", "www/app/scaled.css"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    item.put();
    struct stat before;
    // lstat looks at the link itself; stat would follow it and give the inode of the file outside,
    // which says nothing about whether the link was left alone.
    ASSERT_EQ(::lstat(QFile::encodeName(FDir + QLatin1String(item.named)).constData(), &before), 0);
    const QString result = Minimize(FDir + QLatin1String(item.file));
    // Both outside files are compared after every case, whichever of them the case leads to.
    EXPECT_EQ(ReadBytes(outside + QStringLiteral("scripts/app.js")), Script);
    EXPECT_EQ(ReadBytes(outside + QStringLiteral("fixed.css")), StyleSheet);
    struct stat after;
    ASSERT_EQ(::lstat(QFile::encodeName(FDir + QLatin1String(item.named)).constData(), &after), 0);
    if (*item.refused) {
      EXPECT_EQ(result, QString::fromUtf8(item.refused).arg(FDir + QLatin1String(item.named)));
      EXPECT_EQ(after.st_ino, before.st_ino) << "left as it stands";
    } else {
      EXPECT_EQ(result, QString());
      EXPECT_LT(ReadBytes(FDir + QLatin1String(item.file)).size(), StyleSheet.size());
      // Writing in place would keep the inode number; a new file put under the name has another.
      EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
    }
  }
}

TEST_F(RealMinimizerTest, MissingFileIsAnError)
{
  const QString result = Minimize(FDir + QStringLiteral("absent.css"));
  EXPECT_TRUE(result.contains(QLatin1String("error"), Qt::CaseInsensitive)) << result.toStdString();
}

// A program folder whose minimizer is a small shell script.
class StandInMinimizerTest : public ::testing::Test
{
protected:
  // One temporary folder is both the program folder and the door's folder, so the script and the
  // file it works on lie in the same tree.
  void SetUp() override
  {
    TProgramPaths::SetProgramFolderOverride(FProgram.path());
    FFile = FProgram.path() + QStringLiteral("/app.js");
    WriteBytes(FFile, "var a = 1;\n");
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  QString Minimize(const QString& Path) { return TCodeMinimizer::MinimizeFile(FDoor, Path); }

  // Call it only once SetUp has set the override, as the path is taken from it. Calling it again
  // replaces the script. The parameter hides the script text of the same name above.
  void InstallMinimizer(const QByteArray& Script)
  {
    const QString path = TProgramPaths::GetAppMinimizerPath();
    // The first line lets the system start the text as a program; the permissions set next are
    // needed for that as well.
    WriteBytes(path, "#!/bin/sh\n" + Script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QTemporaryDir FProgram;
  QString FFile;
  TOutputDoor FDoor{{FProgram.path()}, false};
};

TEST_F(StandInMinimizerTest, OutcomeFollowsExitCodeAndPrintedText)
{
  struct TCase
  {
    const char* Name;
    QByteArray Script;
    bool Fails;
    // Text the result must contain; the empty one of the success case is contained in any result,
    // so there only Fails decides.
    const char* ResultHolds;
  };
  // Each failure has a single cause. The second case prints good output and ends with 0, so only
  // the word can fail it; "could not parse" lacks that word, so only the exit code can. The killed
  // shell has no exit code of its own to report.
  const TCase cases[] = {
    {"silent success", "cat\n", false, ""},
    {"the word error in any case counts", "echo 'note: ERROR-free build' >&2\ncat\n", true, "ERROR-free build"},
    {"a failing exit code counts", "echo 'could not parse' >&2\nexit 1\n", true, "could not parse"},
    {"a silent failing exit code is explained", "exit 3\n", true, "exit code 3"},
    {"a crash is explained", "kill -9 $$\n", true, "abnormally"},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    InstallMinimizer(item.Script);
    // Gives every case the same start, whatever the one before did to the file.
    WriteBytes(FFile, "var a = 1;\n");
    const QString result = Minimize(FFile);
    EXPECT_EQ(!result.isEmpty(), item.Fails) << result.toStdString();
    EXPECT_TRUE(result.contains(QString::fromUtf8(item.ResultHolds))) << result.toStdString();
    // A failure leaves the file as it was.
    EXPECT_EQ(ReadBytes(FFile), QByteArray("var a = 1;\n"));
  }
}

TEST_F(StandInMinimizerTest, TheFilesBytesPassThroughTheMinimizerWhichIsGivenNoPath)
{
  // Writes its arguments, one to a line, beside itself and then turns standard input into
  // capitals, so the test sees both what the minimizer was told and that its output reached the
  // file.
  InstallMinimizer("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\ntr a-z A-Z\n");
  EXPECT_EQ(Minimize(FFile), QString());
  // Only letters change: "var a = 1;" becomes "VAR A = 1;".
  EXPECT_EQ(ReadBytes(FFile), QByteArray("VAR A = 1;\n"));
  const QString arguments = QString::fromUtf8(
    ReadBytes(QFileInfo(TProgramPaths::GetAppMinimizerPath()).absolutePath() + QStringLiteral("/arguments.txt")));
  const QStringList lines = arguments.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The whole list is compared, so a file path passed as a fifth argument would fail here.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("--minify"), QStringLiteral("--charset=utf8"),
                                QStringLiteral("--log-level=error"), QStringLiteral("--loader=js")}));
  // A style sheet is read as one.
  const QString sheet = FProgram.path() + QStringLiteral("/fixed.CSS");
  // The ending is in capitals to show that the loader is chosen without regard to case. The script
  // starts arguments.txt afresh on each run, so the earlier --loader=js is gone.
  WriteBytes(sheet, "a { }\n");
  EXPECT_EQ(Minimize(sheet), QString());
  EXPECT_TRUE(ReadBytes(QFileInfo(TProgramPaths::GetAppMinimizerPath()).absolutePath() + QStringLiteral("/arguments.txt"))
                .contains("--loader=css"));
}

TEST_F(StandInMinimizerTest, AMinimizerThatCannotStartIsAnError)
{
  // No minimizer installed at all.
  const QString result = Minimize(FFile);
  EXPECT_TRUE(result.contains(QLatin1String("could not be started"))) << result.toStdString();
  // The message must name the path that was tried, so that a user can see which program is absent.
  EXPECT_TRUE(result.contains(TProgramPaths::GetAppMinimizerPath()));
  EXPECT_EQ(ReadBytes(FFile), QByteArray("var a = 1;\n"));
}

} // namespace OWN
} // namespace
