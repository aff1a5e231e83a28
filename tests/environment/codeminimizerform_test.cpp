// The code minimizer window over a compile output folder, with the real
// minifier of the program folder: all files minified in place, or a stop at
// the first file the minifier rejects with its error in the window.
#include "designtime/shell/codeminimizerform.h"
#include "environment/environmenttesting.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::TProgramPaths;
using Vantaro::Tests::ReadOrMissing;

// Creates the parent folder first, since opening a file for writing makes the file but not its
// directories. An existing file is truncated, so a test can call this again to replace what SetUp
// wrote. The destructor closes the file, so its contents can be read back as soon as this returns.
void WriteAll(const QString& FilePath, const QByteArray& Contents)
{
  QDir().mkpath(QFileInfo(FilePath).path());
  QFile file(FilePath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Contents);
}

class CodeMinimizerFormTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    // Stops here when the minifier cannot be run, so a staging problem is reported as such and not
    // as a puzzling failure further on.
    ASSERT_TRUE(QFileInfo(TProgramPaths::GetAppMinimizerPath()).isExecutable()) << "the staged minifier is missing";
    Output = Dir.path() + QStringLiteral("/compiled/");
    // The spare spaces and line breaks in these six inputs matter: the tests recognise a minified
    // file by its being smaller than its original.
    WriteAll(TProgramPaths::GetAppJSFilePath(Output), "function  hello ( name ) {\n  return 'Hello ' + name ;\n}\n");
    WriteAll(TProgramPaths::GetAppLangsJSFilePath(Output), "var appLangs = {\n  en : { hello : 'Hello' }\n};\n");
    WriteAll(TProgramPaths::GetAppFixedCSSFilePath(Output), ".view {\n  color : red ;\n}\n");
    WriteAll(TProgramPaths::GetAppScaledCSSFilePath(Output), ".view .button {\n  width : 10px ;\n}\n");
    WriteAll(TProgramPaths::GetPluginComponentsJSFilePath(Output), "var pluginsComps = {\n};\n");
    WriteAll(TProgramPaths::GetPluginComponentsCSSFilePath(Output), ".plugin {\n  margin : 0 ;\n}\n");
    // Filled in the order of FilesToMinimize, so Original.at(i) is the starting content of
    // files.at(i) in every test.
    for (const QString& file : TCodeMinimizerForm::FilesToMinimize(Output))
      Original.append(ReadOrMissing(file));
  }

  // Owns the folder on disk and removes it with the fixture; Output is a path inside it.
  QTemporaryDir Dir;
  QString Output;
  QList<QByteArray> Original;
};

TEST_F(CodeMinimizerFormTest, MinimizesEveryFileInOrderAndCloses)
{
  const QStringList files = TCodeMinimizerForm::FilesToMinimize(Output);
  QStringList names;
  for (const QString& file : files)
    names.append(QFileInfo(file).fileName());
  // The other tests pick files by index and rely on this order: 2 is fixed.css, 3 scaled.css, 4
  // pluginscomps.js and 5 pluginscomps.css.
  EXPECT_EQ(names, QStringList({QStringLiteral("app.js"), QStringLiteral("applangs.js"), QStringLiteral("fixed.css"),
                                QStringLiteral("scaled.css"), QStringLiteral("pluginscomps.js"),
                                QStringLiteral("pluginscomps.css")}));

  TCodeMinimizerForm form(Output);
  form.show();
  // click() calls the connected handlers directly, and the checks follow without waiting, so the
  // whole run has to finish inside the click.
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Dialog->Texts, QStringList({QStringLiteral("Your app code has been minimized!")}));
  for (qsizetype i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files.at(i).toStdString());
    const QByteArray minified = ReadOrMissing(files.at(i));
    EXPECT_LT(minified.size(), Original.at(i).size());
  }
  EXPECT_TRUE(ReadOrMissing(files.at(0)).contains("function hello("));
  // The input ".view {\n  color : red ;\n}\n" also loses its last semicolon, which shows that more
  // than whitespace was handled.
  EXPECT_TRUE(ReadOrMissing(files.at(2)).contains(".view{color:red}"));
}

TEST_F(CodeMinimizerFormTest, StopsAtTheFirstRejectedFileAndShowsWhy)
{
  const QStringList files = TCodeMinimizerForm::FilesToMinimize(Output);
  // An unterminated comment is an error for the minifier, not a warning.
  WriteAll(files.at(2), ".view {\n  color : red ;\n}\n/* never closed\n");
  // Original.at(2) still holds the valid CSS from SetUp, so the broken content needs its own
  // baseline.
  const QByteArray brokenCss = ReadOrMissing(files.at(2));

  TCodeMinimizerForm form(Output);
  form.show();
  const QString tip = form.TipLabel()->text();
  form.OkButton()->click();

  EXPECT_TRUE(form.isVisible());
  // 0 is also the result of a dialog that was never closed, so it is checked together with the
  // visibility.
  EXPECT_EQ(form.result(), 0);
  EXPECT_FALSE(form.OkButton()->isEnabled());
  EXPECT_TRUE(Dialog->Texts.isEmpty());
  const QStringList lines = form.OutputMemo()->toPlainText().split(QLatin1Char('\n'));
  // Fatal because at() below must not be called with an index past the end.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines.at(0), QStringLiteral("Error in \"fixed.css\""));
  EXPECT_EQ(lines.at(1), QString());
  EXPECT_TRUE(form.OutputMemo()->toPlainText().contains(QStringLiteral("*/")))
      << form.OutputMemo()->toPlainText().toStdString();
  EXPECT_GT(form.OutputMemo()->height(), 0);
  EXPECT_EQ(form.height(), 400);
  EXPECT_NE(form.TipLabel()->text(), tip);
  EXPECT_TRUE(form.TipLabel()->text().startsWith(QStringLiteral("An error occur while minimizing the app code.")));

  // The files before it are minified, it and the ones after are untouched.
  EXPECT_LT(ReadOrMissing(files.at(0)).size(), Original.at(0).size());
  EXPECT_LT(ReadOrMissing(files.at(1)).size(), Original.at(1).size());
  EXPECT_EQ(ReadOrMissing(files.at(2)), brokenCss);
  // Indexes 3 to 5 come after the rejected file at index 2.
  for (int i = 3; i < 6; ++i)
    EXPECT_EQ(ReadOrMissing(files.at(i)), Original.at(i)) << files.at(i).toStdString();
  form.reject();
}

TEST_F(CodeMinimizerFormTest, AMissingOutputFileFollowsTheMinifiersReport)
{
  const QStringList files = TCodeMinimizerForm::FilesToMinimize(Output);
  // Index 4 is pluginscomps.js, so index 3 should be minified before the stop and index 5 never
  // reached.
  QFile::remove(files.at(4));
  TCodeMinimizerForm form(Output);
  form.show();
  form.OkButton()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.OutputMemo()->toPlainText().startsWith(QStringLiteral("Error in \"pluginscomps.js\"")));
  EXPECT_LT(ReadOrMissing(files.at(3)).size(), Original.at(3).size());
  EXPECT_EQ(ReadOrMissing(files.at(5)), Original.at(5));
  form.reject();
}

TEST_F(CodeMinimizerFormTest, KeepsItsPlaceWhenATopWasStored)
{
  // Clears any stored place, so the values checked below can only come from this test.
  ProgramConfig->CodeMinimizerForm.Position = {};
  {
    TCodeMinimizerForm form(Output);
    form.show();
    form.move(70, 90);
    form.reject();
  }
  // move() takes x before y, so (70, 90) is stored as Left 70 and Top 90.
  EXPECT_EQ(ProgramConfig->CodeMinimizerForm.Position.Top, 90);
  EXPECT_EQ(ProgramConfig->CodeMinimizerForm.Position.Left, 70);
  // Width stays 0: closing the form stores its place but not its size.
  EXPECT_EQ(ProgramConfig->CodeMinimizerForm.Position.Width, 0);
  // A second form shows that the stored place is applied again, not just written.
  TCodeMinimizerForm again(Output);
  again.show();
  EXPECT_EQ(again.pos(), QPoint(70, 90));
  again.reject();
}

} // namespace OWN
} // namespace
