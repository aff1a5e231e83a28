// The code minimizer: the real minifier of the staged program folder on
// small files, and stand-in minifiers for the ways a run can fail.
#include "shared/codeminimizer.h"
#include "shared/programpaths.h"
#include "support/programfolder.h"
#include "support/testfiles.h"
#include "support/hangguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

namespace {

// node --check on a script; its diagnostics on failure.
QString NodeCheck(const QString& Path)
{
  QProcess node;
  node.setProcessChannelMode(QProcess::MergedChannels);
  node.start(QStringLiteral("node"), {QStringLiteral("--check"), Path});
  if (!node.waitForFinished(Vantaro::Tests::HangGuardMs))
    return QStringLiteral("node did not finish");
  return node.exitCode() == 0 ? QString() : QString::fromUtf8(node.readAll());
}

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

class RealMinimizerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
    ASSERT_TRUE(QFileInfo(TProgramPaths::GetAppMinimizerPath()).isExecutable())
        << "the staged program folder has no minimizer";
    // A folder with a blank in its name: every path must reach the tool whole.
    FDir = FTemp.path() + QStringLiteral("/with blank/");
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  QTemporaryDir FTemp;
  QString FDir;
};

TEST_F(RealMinimizerTest, ScriptIsMinifiedInPlaceAndStillParses)
{
  const QString path = FDir + QStringLiteral("app.js");
  WriteBytes(path, Script);
  EXPECT_EQ(TCodeMinimizer::MinimizeFile(path), QString());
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
  EXPECT_EQ(TCodeMinimizer::MinimizeFile(path), QString());
  const QByteArray minified = ReadBytes(path);
  EXPECT_LT(minified.size(), StyleSheet.size());
  EXPECT_TRUE(minified.contains(".hello-title{")) << minified.toStdString();
  EXPECT_TRUE(minified.contains("\"ñ\"")) << minified.toStdString();
}

TEST_F(RealMinimizerTest, SyntaxErrorIsReportedAndTheFileKept)
{
  const QString path = FDir + QStringLiteral("broken.js");
  const QByteArray broken = "function (\n";
  WriteBytes(path, broken);
  const QString result = TCodeMinimizer::MinimizeFile(path);
  EXPECT_TRUE(result.contains(QLatin1String("error"), Qt::CaseInsensitive)) << result.toStdString();
  EXPECT_EQ(ReadBytes(path), broken);
}

TEST_F(RealMinimizerTest, MissingFileIsAnError)
{
  const QString result = TCodeMinimizer::MinimizeFile(FDir + QStringLiteral("absent.css"));
  EXPECT_TRUE(result.contains(QLatin1String("error"), Qt::CaseInsensitive)) << result.toStdString();
}

// A program folder whose minimizer is a small shell script.
class StandInMinimizerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TProgramPaths::SetProgramFolderOverride(FProgram.path());
    FFile = FProgram.path() + QStringLiteral("/app.js");
    WriteBytes(FFile, "var a = 1;\n");
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  void InstallMinimizer(const QByteArray& Script)
  {
    const QString path = TProgramPaths::GetAppMinimizerPath();
    WriteBytes(path, "#!/bin/sh\n" + Script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QTemporaryDir FProgram;
  QString FFile;
};

TEST_F(StandInMinimizerTest, OutcomeFollowsExitCodeAndPrintedText)
{
  struct TCase
  {
    const char* Name;
    QByteArray Script;
    bool Fails;
    const char* ResultHolds;
  };
  const TCase cases[] = {
    {"silent success", "exit 0\n", false, ""},
    {"the word error in any case counts", "echo 'note: ERROR-free build'\nexit 0\n", true, "ERROR-free build"},
    {"a failing exit code counts", "echo 'could not parse' >&2\nexit 1\n", true, "could not parse"},
    {"a silent failing exit code is explained", "exit 3\n", true, "exit code 3"},
    {"a crash is explained", "kill -9 $$\n", true, "abnormally"},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    InstallMinimizer(item.Script);
    const QString result = TCodeMinimizer::MinimizeFile(FFile);
    EXPECT_EQ(!result.isEmpty(), item.Fails) << result.toStdString();
    EXPECT_TRUE(result.contains(QString::fromUtf8(item.ResultHolds))) << result.toStdString();
  }
}

TEST_F(StandInMinimizerTest, TheFileIsPassedAsInputAndOutput)
{
  InstallMinimizer("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\n");
  EXPECT_EQ(TCodeMinimizer::MinimizeFile(FFile), QString());
  const QString arguments = QString::fromUtf8(
    ReadBytes(QFileInfo(TProgramPaths::GetAppMinimizerPath()).absolutePath() + QStringLiteral("/arguments.txt")));
  const QStringList lines = arguments.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lines.value(0), QFileInfo(FFile).absoluteFilePath());
  EXPECT_TRUE(lines.contains(QStringLiteral("--minify")));
  EXPECT_TRUE(lines.contains(QStringLiteral("--outfile=") + QFileInfo(FFile).absoluteFilePath()));
  EXPECT_TRUE(lines.contains(QStringLiteral("--loader:.js=js")));
}

TEST_F(StandInMinimizerTest, AMinimizerThatCannotStartIsAnError)
{
  // No minimizer installed at all.
  const QString result = TCodeMinimizer::MinimizeFile(FFile);
  EXPECT_TRUE(result.contains(QLatin1String("could not be started"))) << result.toStdString();
  EXPECT_TRUE(result.contains(TProgramPaths::GetAppMinimizerPath()));
  EXPECT_EQ(ReadBytes(FFile), QByteArray("var a = 1;\n"));
}

} // namespace
