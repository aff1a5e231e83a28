// The compiler's run: output preparation from the user's template, the
// pipeline with its events, cancellation, the failures that end a run, the
// text conventions on disk, the cache and the build commands.
#include "shared/compilermodule.h"

#include "compilertesting.h"
#include "support/hangguard.h"

#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerModule;

class CompilerModuleTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteFakeTemplate(Home); }

  // A fresh copy of the minimal fixture project; returns its project file.
  QString MinimalProject()
  {
    CopyTree(TestDataDir(QStringLiteral("compiler/minimal")), Work.path() + QStringLiteral("/MinimalApp"));
    return Work.path() + QStringLiteral("/MinimalApp/MinimalApp.kov");
  }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString TemplateDir() const { return Home.UserFolder() + QStringLiteral("Template/"); }

  TTempHome Home;
  QTemporaryDir Work;
};

// UTF-8 with a byte-order mark, CR LF after every line, a final line break.
void ExpectCompilerTextFile(const QString& Path)
{
  SCOPED_TRACE(Path.toStdString());
  const QByteArray Bytes = ReadBytes(Path);
  ASSERT_TRUE(Bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(Bytes.endsWith("\r\n"));
  for (qsizetype I = 0; I < Bytes.size(); ++I) {
    if (Bytes[I] == '\n') {
      ASSERT_TRUE(I > 0 && Bytes[I - 1] == '\r') << "lone LF at " << I;
    }
    if (Bytes[I] == '\r') {
      ASSERT_TRUE(I + 1 < Bytes.size() && Bytes[I + 1] == '\n') << "lone CR at " << I;
    }
  }
}

TEST_F(CompilerModuleTest, FirstCompileCreatesTheOutputFromTheTemplate)
{
  const QString Project = MinimalProject();
  const TCompileRecord Run = Compile(Project, Out());

  EXPECT_TRUE(Run.Success);
  EXPECT_FALSE(Run.Cancelled);
  EXPECT_TRUE(Run.Errors.isEmpty()) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_GE(Run.Statuses.size(), 4);
  EXPECT_EQ(
      Run.Statuses.mid(0, 4),
      (QStringList{QStringLiteral("Compiling \"MinimalApp\" app"), QStringLiteral("Start to copy Vantaro fresh files"),
                   QStringLiteral("All required files has been copied"), QStringLiteral("Loading app project file")}));

  // The template's whole content, directly in the output folder.
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("ReadMe.txt")));
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("Template")));
  EXPECT_TRUE(QFileInfo(QFileInfo(Project).absolutePath() + QStringLiteral("/__cache")).isDir());

  for (const char* File : {"www/index.html", "www/app/scripts/app.js", "www/app/scripts/applangs.js",
                           "www/app/styles/fixed.css", "www/app/styles/scaled.css", "www/app/styles/shared.css"})
    ExpectCompilerTextFile(Out() + QLatin1String(File));

  const QString Index = ReadText(Out() + QStringLiteral("www/index.html"));
  for (const char* Placeholder : {"APP_THEME", "APP_STYLE", "<!-- USER_STYLES -->", "<!-- USER_SCRIPTS -->"})
    EXPECT_FALSE(Index.contains(QLatin1String(Placeholder))) << Placeholder;
  EXPECT_TRUE(Index.contains(QStringLiteral("href=\"app/styles/default.css\"")));
  EXPECT_TRUE(Index.contains(QStringLiteral("href=\"app/styles/scaled.css\"")));

  const QString AppJs = ReadText(Out() + QStringLiteral("www/app/scripts/app.js"));
  EXPECT_FALSE(AppJs.contains(QStringLiteral("//__APP_USER_FUNCTIONS__")));
  EXPECT_TRUE(AppJs.contains(QStringLiteral("    sum(a, b) {\r\n")));
  // The shared style text is appended to the template's sheet.
  EXPECT_TRUE(
      ReadText(Out() + QStringLiteral("www/app/styles/shared.css")).startsWith(QStringLiteral("/* shared */\r\n")));
}

TEST_F(CompilerModuleTest, LaterCompileRefreshesTheAppFolderAndKeepsEverythingElse)
{
  const QString Project = MinimalProject();
  ASSERT_TRUE(Compile(Project, Out()).Success);

  WriteBytes(Out() + QStringLiteral("cordova/keep.txt"), "platform project");
  WriteBytes(Out() + QStringLiteral("www/app/files/earlier.txt"), "copied by an earlier run");
  WriteBytes(TemplateDir() + QStringLiteral("www/app/scripts/app.js"), QByteArray(FakeAppJs()) + "// template v2\n");
  WriteBytes(TemplateDir() + QStringLiteral("www/index.html"), QByteArray(FakeIndexHtml()) + "<!-- index v2 -->\n");
  WriteBytes(TemplateDir() + QStringLiteral("ReadMe.txt"), "changed read-me\n");

  const TCompileRecord Run = Compile(Project, Out());
  EXPECT_TRUE(Run.Success);
  EXPECT_TRUE(Run.HasStatus(QStringLiteral("Start to copy app fresh files")));
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Start to copy Vantaro fresh files")));
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("cordova/keep.txt")));
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("www/app/files/earlier.txt")));
  EXPECT_TRUE(ReadText(Out() + QStringLiteral("www/app/scripts/app.js")).contains(QStringLiteral("// template v2")));
  EXPECT_TRUE(ReadText(Out() + QStringLiteral("www/index.html")).contains(QStringLiteral("<!-- index v2 -->")));
  // Only www/app and index.html are refreshed.
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("ReadMe.txt")), QByteArray("Template read-me\n"));
}

TEST_F(CompilerModuleTest, ExistingOutputFolderWithoutAppReceivesTheTemplateContent)
{
  WriteBytes(Out() + QStringLiteral("notes.txt"), "the user's own file");
  const TCompileRecord Run = Compile(MinimalProject(), Out());

  EXPECT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("www/index.html")));
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("www/app/scripts/app.js")));
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("Template")));
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("notes.txt")));
}

TEST_F(CompilerModuleTest, ProjectWithoutProjectFolderStopsBeforeAnyCopy)
{
  const QString Project = MinimalProject();
  ASSERT_TRUE(QDir(QFileInfo(Project).absolutePath() + QStringLiteral("/__project")).removeRecursively());

  const TCompileRecord Run = Compile(Project, Out());
  EXPECT_FALSE(Run.Success);
  EXPECT_EQ(Run.Events, QStringList{QStringLiteral("error: Missing app project directory")});
  EXPECT_FALSE(QFileInfo::exists(Out()));
}

TEST_F(CompilerModuleTest, FolderThatCannotBeCreatedEndsTheRunBeforeTheCopy)
{
  // A file stands where the folder must be created. The error names what
  // could not be made and why (%1 the work folder, %2 the system's reason).
  struct TCase
  {
    const char* Blocked; // relative to the work folder
    QStringList Events;
  };
  const TCase Cases[] = {
      {"App/__cache",
       {QStringLiteral("error: \"%1/App/__cache\" is a file where the compile needs a folder: move the file away."),
        QStringLiteral("error: Can't create the compiler cache directory")}},
      {"out",
       {QStringLiteral("status: Compiling \"TestApp\" app"), QStringLiteral("status: Start to copy Vantaro fresh files"),
        QStringLiteral("error: Error: can't copy the app template to \"%1/out/\": %2")}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Blocked);
    QTemporaryDir CaseWork;
    const QString Project = WriteProject(CaseWork.path() + QStringLiteral("/App"), QStringLiteral("<Name>x</Name>"));
    const QString Blocker = CaseWork.path() + QLatin1Char('/') + QLatin1String(Case.Blocked);
    WriteBytes(Blocker, "in the way");

    const TCompileRecord Run = Compile(Project, CaseWork.path() + QStringLiteral("/out/"));
    EXPECT_FALSE(Run.Success);
    QStringList Events = Case.Events;
    Events.replaceInStrings(QStringLiteral("%1"), CaseWork.path());
    Events.replaceInStrings(QStringLiteral("%2"), qt_error_string(ENOTDIR));
    EXPECT_EQ(Run.Events, Events);
    // Nothing was copied: the file in the way is untouched and no output
    // folder exists.
    EXPECT_EQ(ReadBytes(Blocker), QByteArray("in the way"));
    EXPECT_FALSE(QFileInfo(CaseWork.path() + QStringLiteral("/out")).isDir());
  }
}

TEST_F(CompilerModuleTest, MissingTemplateFileEndsTheRunAsAFailure)
{
  for (const char* File : {"www/app/scripts/app.js", "www/app/scripts/applangs.js", "www/index.html"}) {
    SCOPED_TRACE(File);
    TTempHome CaseHome;
    WriteFakeTemplate(CaseHome);
    ASSERT_TRUE(QFile::remove(CaseHome.UserFolder() + QStringLiteral("Template/") + QLatin1String(File)));
    QTemporaryDir CaseWork;
    const QString Project = WriteProject(CaseWork.path() + QStringLiteral("/App"), QStringLiteral("<Name>x</Name>"));
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");

    const TCompileRecord Run = Compile(Project, CaseOut);
    EXPECT_FALSE(Run.Success);
    EXPECT_TRUE(Run.Errors.contains(QStringLiteral("Fatal error. Missing app file: ") + CaseOut + QLatin1String(File)))
        << Run.Errors.join(QLatin1Char('\n')).toStdString();
    // The run ends at the next step boundary, before anything assembled is
    // written.
    EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the default and included app themes")));
    EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the app files and folders")));
  }
}

TEST_F(CompilerModuleTest, MalformedProjectFileIsReportedAndFailsTheRun)
{
  const QString Project = WriteProject(Work.path() + QStringLiteral("/App"), QStringLiteral("<Name>x</Name>"));
  WriteBytes(Project, "<?xml version=\"1.0\"?>\n<Vantaro>\n  <App>\n    <Name>Broken</Name>\n");

  TCompileRecord Run;
  EXPECT_NO_THROW(Run = Compile(Project, Out()));
  EXPECT_FALSE(Run.Success);
  ASSERT_EQ(Run.Errors.size(), 1);
  EXPECT_TRUE(Run.Errors[0].startsWith(QStringLiteral("Can't load the app project file: ")))
      << Run.Errors[0].toStdString();
  EXPECT_LT(Run.IndexOfEvent(QStringLiteral("status: Loading app project file")),
            Run.IndexOfEvent(QStringLiteral("error: ") + Run.Errors[0]));
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing app theme color")));
}

TEST_F(CompilerModuleTest, ProjectWithoutAppElementEndsAfterLoading)
{
  for (const char* Content :
       {"", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Vantaro>\r\n  <Other />\r\n</Vantaro>\r\n"}) {
    SCOPED_TRACE(Content);
    QTemporaryDir CaseWork;
    const QString Project = WriteProject(CaseWork.path() + QStringLiteral("/App"), QString());
    WriteBytes(Project, Content);

    const TCompileRecord Run = Compile(Project, CaseWork.path() + QStringLiteral("/out"));
    EXPECT_FALSE(Run.Success);
    ASSERT_GE(Run.Events.size(), 2);
    EXPECT_EQ(Run.Events.mid(Run.Events.size() - 2),
              (QStringList{QStringLiteral("status: Loading app project file"),
                           QStringLiteral("error: Missing \"App\" node in the app project file")}));
  }
}

TEST_F(CompilerModuleTest, CancelAtAStatusStopsAtTheNextCheck)
{
  const char* const Markers[] = {"cordova/res/icon.png", "cordova/res/icon_bg.png", "cordova/res/icon_fg.png",
                                 "cordova/res/splash.png"};
  struct TCase
  {
    const char* CancelAt;
    const char* LastStatus;
  };
  for (const TCase& Case :
       {TCase{"Compiling \"MinimalApp\" app", "All required files has been copied"},
        TCase{"Start to copy app fresh files", "All required files has been copied"},
        // The cache removed, the compile no longer knows the theme's copy
        // for its own: it copies it again.
        TCase{"Preparing the default and included app themes", "Copying the \"default\" theme RTL CSS file."},
        TCase{"Preparing app user functions", "Preparing app user functions"}}) {
    SCOPED_TRACE(Case.CancelAt);
    QTemporaryDir CaseWork;
    CopyTree(TestDataDir(QStringLiteral("compiler/minimal")), CaseWork.path() + QStringLiteral("/App"));
    const QString Project = CaseWork.path() + QStringLiteral("/App/MinimalApp.kov");
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    ASSERT_TRUE(Compile(Project, CaseOut).Success);
    QDir(QFileInfo(Project).absolutePath() + QStringLiteral("/__cache")).removeRecursively();
    for (const char* Marker : Markers)
      WriteBytes(CaseOut + QLatin1String(Marker), "marker");

    const TCompileRecord Run = Compile(Project, CaseOut, {}, QLatin1String(Case.CancelAt));
    EXPECT_FALSE(Run.Success);
    EXPECT_TRUE(Run.Cancelled);
    EXPECT_TRUE(Run.Errors.isEmpty());
    EXPECT_EQ(Run.Events.last(), QStringLiteral("status: ") + QLatin1String(Case.LastStatus))
        << Run.Events.join(QLatin1Char('\n')).toStdString();
    for (const char* Marker : Markers)
      EXPECT_FALSE(QFileInfo::exists(CaseOut + QLatin1String(Marker))) << Marker;
    // The copy completed, but nothing assembled was written: app.js is the
    // fresh template.
    EXPECT_TRUE(ReadText(CaseOut + QStringLiteral("www/app/scripts/app.js"))
                    .contains(QStringLiteral("//__APP_USER_FUNCTIONS__")));
  }
}

TEST_F(CompilerModuleTest, CancelledModuleStopsASecondRunAtItsFirstCheck)
{
  const QString Project = MinimalProject();
  const TCompileRecord Run = Compile(Project, Out(), [](TCompilerModule& Compiler) { Compiler.SetCancelled(true); });
  EXPECT_FALSE(Run.Success);
  EXPECT_TRUE(Run.Cancelled);
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Loading app project file")));
}

TEST_F(CompilerModuleTest, SecondCompileTakesFragmentsFromTheCache)
{
  const QString Project = MinimalProject();
  const QString CacheDir = QFileInfo(Project).absolutePath() + QStringLiteral("/__cache/");
  const QString Caching = QStringLiteral("Caching the \"sum\" app function.");

  const TCompileRecord First = Compile(Project, Out());
  ASSERT_TRUE(First.Success);
  EXPECT_TRUE(First.HasStatus(Caching));
  ExpectCompilerTextFile(CacheDir + QStringLiteral("sum_function.js"));

  // The cached text is used as it is, whatever the project says, while the
  // project file is the one it was made of (its first line says which).
  const QByteArray Made = ReadBytes(CacheDir + QStringLiteral("sum_function.js"));
  WriteBytes(CacheDir + QStringLiteral("sum_function.js"),
             Made.left(Made.indexOf("\r\n") + 2) + "\r\n    sum(a, b) { return 42; },\r\n");
  const TCompileRecord Second = Compile(Project, Out());
  ASSERT_TRUE(Second.Success);
  EXPECT_FALSE(Second.HasStatus(Caching));
  EXPECT_TRUE(
      ReadText(Out() + QStringLiteral("www/app/scripts/app.js")).contains(QStringLiteral("sum(a, b) { return 42; },")));

  // A deleted cache folder is recreated and filled again.
  ASSERT_TRUE(QDir(CacheDir).removeRecursively());
  const TCompileRecord Third = Compile(Project, Out());
  ASSERT_TRUE(Third.Success);
  EXPECT_TRUE(Third.HasStatus(Caching));
  EXPECT_TRUE(QFileInfo::exists(CacheDir + QStringLiteral("sum_function.js")));
}

TEST_F(CompilerModuleTest, NamesThatWouldLeaveTheCacheFolderAreRefused)
{
  for (const char* Name : {"../escaped", "sub/escaped", "sub\\escaped", ".."}) {
    SCOPED_TRACE(Name);
    QTemporaryDir CaseWork;
    const QString Project =
        WriteProject(CaseWork.path() + QStringLiteral("/App"),
                     QStringLiteral("<Functions><Function><Name>%1</Name><Code><![CDATA[return 1;]]></Code>"
                                    "</Function></Functions>")
                         .arg(QString::fromUtf8(Name).toHtmlEscaped()));
    const TCompileRecord Run = Compile(Project, CaseWork.path() + QStringLiteral("/out"));
    EXPECT_FALSE(Run.Success);
    ASSERT_FALSE(Run.Errors.isEmpty());
    EXPECT_TRUE(Run.Errors[0].contains(QString::fromUtf8(Name))) << Run.Errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(CaseWork.path() + QStringLiteral("/App/escaped_function.js")));
    EXPECT_FALSE(QFileInfo::exists(CaseWork.path() + QStringLiteral("/App/__cache/sub")));
    // The function is left out before anything of it is cached; the rest of
    // the app is compiled and cached as usual.
    EXPECT_EQ(QDir(CaseWork.path() + QStringLiteral("/App/__cache"))
                .entryList({QStringLiteral("*function*")}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(CaseWork.path() + QStringLiteral("/App/__cache")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList());
  }
}

// ---- Build commands ----------------------------------------------------------

class BuildCommandTest : public CompilerModuleTest
{
protected:
  QString ProjectWithCommands(const QString& Before, const QString& After)
  {
    return WriteProject(Work.path() + QStringLiteral("/App"), QStringLiteral("<BeforeBuild>%1</BeforeBuild>\r\n"
                                                                             "<AfterBuild>%2</AfterBuild>")
                                                                  .arg(Before.toHtmlEscaped(), After.toHtmlEscaped()));
  }
};

TEST_F(BuildCommandTest, CommandsRunWithMarkersAndTheirOutputIsReported)
{
  const QString Project = ProjectWithCommands(QStringLiteral("printf \"before %s in %s\\n\" $app_path$ $OUTPUT_DIR$"),
                                              QStringLiteral("printf 'after\\n\\nsecond line\\r\\n'"));
  const TCompileRecord Run = Compile(Project, Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  const int Launch = Run.IndexOfEvent(QStringLiteral("status: Launching before build configured executable"));
  const int Output = Run.IndexOfEvent(QStringLiteral("status: before ") + QFileInfo(Project).absoluteFilePath() +
                                      QStringLiteral(" in ") + Out());
  const int FirstStep = Run.IndexOfEvent(QStringLiteral("status: Preparing app theme color"));
  ASSERT_GE(Launch, 0);
  EXPECT_EQ(Output, Launch + 1) << Run.Events.join(QLatin1Char('\n')).toStdString();
  EXPECT_LT(Output, FirstStep);
  // Each printed line is a status of its own; empty lines are left out.
  EXPECT_EQ(Run.Events.mid(Run.Events.size() - 3),
            (QStringList{QStringLiteral("status: Launching after build configured executable"),
                         QStringLiteral("status: after"), QStringLiteral("status: second line")}));
}

TEST_F(BuildCommandTest, APathIsOneArgumentWhateverItHoldsAndNothingInItRuns)
{
  // No command interpreter sees the line: had one, the path would be split
  // at its blanks and its quotes taken away.
  const QString Dir = Work.path() + QStringLiteral("/my app (touch ran) \"q\" 'a' {x,ran2} *");
  const QString Project =
    WriteProject(Dir, QStringLiteral("<BeforeBuild>printf '[%s]\\n' $APP_PATH$</BeforeBuild>"
                                     "<AfterBuild>printf \"&lt;%s&gt;%s\\n\" \"$OUTPUT_DIR$\" '$(x) ;'</AfterBuild>"));
  const TCompileRecord Run = Compile(Project, Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Run.HasStatus(QLatin1Char('[') + QFileInfo(Project).absoluteFilePath() + QLatin1Char(']')))
    << Run.Statuses.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Run.HasStatus(QLatin1Char('<') + Out() + QStringLiteral(">$(x) ;")));
  for (const QString& Folder : {QDir::currentPath(), Work.path(), Dir})
    for (const char* File : {"/ran", "/ran2"})
      EXPECT_FALSE(QFileInfo::exists(Folder + QLatin1String(File))) << Folder.toStdString() << File;

}

TEST_F(BuildCommandTest, EveryMarkerInItsSafeFormHandsThePathOverByteForByteAndRunsNothingElse)
{
  // A project folder named to run code wherever its path is pasted into a
  // script, with no character a shell makes commands with: a subshell,
  // quotes, a batch variable and letters beyond ASCII.
  const QString Dir = Work.path() + QStringLiteral("/a (touch ran) (touch ran2) touch ran3 \"q\" 'a' %PATH% "
                                                   "\u00e9\U0001F600");
  const QString Project = WriteProject(Dir, QString());
  const QByteArray AppPath = QFileInfo(Project).absoluteFilePath().toUtf8();
  const QByteArray OutDir = Out().toUtf8();
  for (const char* Element : {"BeforeBuild", "AfterBuild"}) {
    SCOPED_TRACE(Element);
    // The command writes each value it got into a file of its own: the two
    // environment variables, read by a shell script, then its arguments,
    // the markers as words of their own, quoted whole, and beside the text
    // of a path.
    const QString Seen = Work.path() + QStringLiteral("/seen-") + QLatin1String(Element);
    ASSERT_TRUE(QDir().mkpath(Seen));
    const QString Command =
        QStringLiteral("/bin/sh -c 'i=0; for v in \"$APP_PATH\" \"$OUTPUT_DIR\" \"$@\"; do i=$((i+1)); "
                       "printf %s \"$v\" > \"$0/$i\"; done' '") +
        Seen + QStringLiteral("' $APP_PATH$ \"$OUTPUT_DIR$\" --project=$app_path$ $Output_Dir$www/index.html");
    const QString Xml = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(Element), Command.toHtmlEscaped());
    WriteProject(Dir, Xml);
    const TCompileRecord Run = Compile(Project, Out());
    ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    const QList<QByteArray> Expected = {AppPath, OutDir, AppPath, OutDir, "--project=" + AppPath,
                                        OutDir + "www/index.html"};
    for (int I = 0; I < Expected.size(); ++I)
      EXPECT_EQ(ReadBytes(Seen + QStringLiteral("/%1").arg(I + 1)), Expected[I]) << "value " << I + 1;
    EXPECT_FALSE(QFileInfo::exists(Seen + QStringLiteral("/%1").arg(Expected.size() + 1)));
  }
  for (const QString& Folder : {QDir::currentPath(), Work.path(), Dir, Out()})
    for (const char* File : {"/ran", "/ran2", "/ran3"})
      EXPECT_FALSE(QFileInfo::exists(Folder + QLatin1String(File))) << Folder.toStdString() << File;
}

TEST_F(BuildCommandTest, APathAShellWouldRunPartOfIsPutIntoNoCommandAndItsVariableHandsItOver)
{
  // A project folder whose path a shell would run part of, through any
  // program that hands a word to one: command substitutions of both kinds,
  // a list, a redirection. A command that puts the path in is refused
  // before anything starts, naming the character; the variables hand the
  // path over byte for byte.
  const QString Dir =
    Work.path() + QStringLiteral("/a $(touch ran) `touch ran2`; touch ran3 & x | y > z \"q\" 'a' $OUTPUT_DIR$");
  const QString Ran = Work.path() + QStringLiteral("/ran0");
  const QString Project = WriteProject(Dir, QString());
  // Compiled where VantaroCLI compiles it: both paths hold the folder.
  const QString OutDir = Dir + QStringLiteral("/compiled/");
  const QString Seen = Work.path() + QStringLiteral("/seen");
  const QString Touch = QStringLiteral("touch '") + Ran + QLatin1Char('\'');
  // The before-build command would make Ran: it never starts.
  for (const QString& After : {QStringLiteral("script -qc $OUTPUT_DIR$x.sh /dev/null"),
                               QStringLiteral("printf %s $APP_PATH$"), QStringLiteral("cp x $output_dir$")}) {
    SCOPED_TRACE(After.toStdString());
    WriteProject(Dir, QStringLiteral("<BeforeBuild>%1</BeforeBuild><AfterBuild>%2</AfterBuild>")
                        .arg(Touch.toHtmlEscaped(), After.toHtmlEscaped()));
    const TCompileRecord Run = Compile(Project, OutDir);
    EXPECT_FALSE(Run.Success);
    EXPECT_FALSE(QFileInfo::exists(Ran)) << "the before-build command ran";
    EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing app theme color")));
    ASSERT_EQ(Run.Errors.size(), 1) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    const QString Variable = After.contains(QStringLiteral("app_path"), Qt::CaseInsensitive)
                               ? QStringLiteral("APP_PATH")
                               : QStringLiteral("OUTPUT_DIR");
    for (const QString& Part : QStringList{QStringLiteral("\"") + After + QStringLiteral("\""), QStringLiteral("holds \"$\""),
                                QStringLiteral("variable ") + Variable + QLatin1Char(' '),
                                QStringLiteral("\"$") + Variable + QStringLiteral("\"")})
      EXPECT_TRUE(Run.Errors[0].contains(Part)) << Part.toStdString() << " not in: " << Run.Errors[0].toStdString();
  }
  // The variables, read by a shell script.
  WriteProject(Dir, QStringLiteral("<AfterBuild>%1</AfterBuild>")
                      .arg(QStringLiteral("sh -c 'printf %s \"$APP_PATH\" > \"$0\"1; printf %s \"$OUTPUT_DIR\" > \"$0\"2' '%1'")
                             .arg(Seen)
                             .toHtmlEscaped()));
  const TCompileRecord Run = Compile(Project, OutDir);
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ReadBytes(Seen + QStringLiteral("1")), QFileInfo(Project).absoluteFilePath().toUtf8());
  EXPECT_EQ(ReadBytes(Seen + QStringLiteral("2")), OutDir.toUtf8());
  for (const QString& Folder : {QDir::currentPath(), Work.path(), Dir, OutDir})
    for (const char* File : {"/ran", "/ran2", "/ran3", "/z"})
      EXPECT_FALSE(QFileInfo::exists(Folder + QLatin1String(File))) << Folder.toStdString() << File;
}

TEST_F(BuildCommandTest, AMarkerInsideAScriptWordIsRefusedBeforeAnythingStartsNamingTheSafeForm)
{
  // Each command, run, makes the file Ran: a refused one never starts, and
  // neither does the other command of the project nor the build.
  const QString Ran = Work.path() + QStringLiteral("/ran");
  struct TCase
  {
    QString Before;
    QString After;
    // The marker as written and its variable; none for commands that run.
    const char* Marker;
    const char* Variable;
  };
  const QString Touch = QStringLiteral("touch '") + Ran + QStringLiteral("'");
  const TCase Cases[] = {
      {QStringLiteral("/bin/sh -c '") + Touch + QStringLiteral("; cat $APP_PATH$'"), QString(), "$APP_PATH$",
       "APP_PATH"},
      {QStringLiteral("/bin/sh -c \"") + Touch + QStringLiteral("; ls $output_dir$\""), QString(), "$output_dir$",
       "OUTPUT_DIR"},
      // No blank in the script, but a sign of one.
      {QStringLiteral("/bin/sh -c ") + Touch + QStringLiteral("\\;cat<$APP_PATH$"), QString(), "$APP_PATH$", "APP_PATH"},
      {QStringLiteral("/bin/sh -c 'cat \"$1\"; ") + Touch + QStringLiteral("' sh \"$OUTPUT_DIR$;x\""), QString(),
       "$OUTPUT_DIR$", "OUTPUT_DIR"},
      {QStringLiteral("python3 -c print(\"$APP_PATH$\")"), QString(), "$APP_PATH$", "APP_PATH"},
      // The path as the script of a shell, whole or beside a path's text.
      {QStringLiteral("sh -c $APP_PATH$"), QString(), "$APP_PATH$", "APP_PATH"},
      {QStringLiteral("bash -c :$APP_PATH$"), QString(), "$APP_PATH$", "APP_PATH"},
      // A refused after-build command: the before-build one never starts.
      {Touch, QStringLiteral("sh -c $OUTPUT_DIR$/x.sh"), "$OUTPUT_DIR$", "OUTPUT_DIR"},
      // Markers as words, quoted whole, beside the text of a path.
      {QStringLiteral("/bin/sh -c '") + Touch +
           QStringLiteral("' sh $APP_PATH$ \"$OUTPUT_DIR$\" --project=$APP_PATH$ $OUTPUT_DIR$www/a,b@c+d:e_f "
                          "$APP_PATH$$OUTPUT_DIR$"),
       QString(), nullptr, nullptr},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(QString(Case.Before + QStringLiteral(" / ") + Case.After).toStdString());
    QFile::remove(Ran);
    const QString Project = ProjectWithCommands(Case.Before, Case.After);
    const TCompileRecord Run = Compile(Project, Out());
    if (!Case.Marker) {
      EXPECT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(Run.HasStatus(QStringLiteral("Launching before build configured executable")));
      EXPECT_TRUE(QFileInfo::exists(Ran));
      continue;
    }
    EXPECT_FALSE(Run.Success);
    EXPECT_FALSE(QFileInfo::exists(Ran)) << "the command ran";
    EXPECT_FALSE(Run.HasStatus(QStringLiteral("Launching before build configured executable")));
    EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing app theme color")));
    ASSERT_EQ(Run.Errors.size(), 1) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    const QString& Error = Run.Errors[0];
    // It names the command, the marker as written, and the safe forms.
    const QString Command = Case.After.isEmpty() ? Case.Before : Case.After;
    for (const QString& Part : QStringList{QStringLiteral("\"") + Command + QStringLiteral("\""),
                                QStringLiteral(" marker ") + QLatin1String(Case.Marker) + QLatin1Char(' '),
                                QStringLiteral("a word of its own"),
                                QStringLiteral("variable ") + QLatin1String(Case.Variable) + QLatin1Char(' '),
                                QStringLiteral("\"$") + QLatin1String(Case.Variable) + QStringLiteral("\"")})
      EXPECT_TRUE(Error.contains(Part)) << Part.toStdString() << " not in: " << Error.toStdString();
  }
}

TEST_F(BuildCommandTest, ACancelEndsACommandThatSleepsAndWhatItStarted)
{
  // A shell named as the program starts a sleeping child and waits for it;
  // a command left to end by itself writes its file.
  const QString Finished = Work.path() + QStringLiteral("/finished");
  const QString Project = ProjectWithCommands(
    QStringLiteral("/bin/sh -c 'sleep 60 & echo $!; wait; echo done > \"%1\"'").arg(Finished), QString());
  QStringList Statuses;
  int Waits = 0;
  int WaitsAtCancel = 0;
  TCompilerModule Compiler;
  Compiler.OnCompilerStatus = [&](TCompilerModule*, const QString& Msg, bool&) { Statuses.append(Msg); };
  // The host lets its window messages through here; its user cancels after
  // about half a second, once the command has told its child's number
  // (later on a busy machine).
  Compiler.OnCompilerWait = [&](TCompilerModule*, bool& Cancel) {
    ++Waits;
    const qsizetype Launch = Statuses.indexOf(QStringLiteral("Launching before build configured executable"));
    if (WaitsAtCancel == 0 && Waits >= 10 && Launch >= 0 && Launch + 1 < Statuses.size()) {
      WaitsAtCancel = Waits;
      Cancel = true;
    }
  };
  Compiler.CompileFromFile(Project, Out());
  EXPECT_TRUE(Compiler.Cancelled());
  EXPECT_FALSE(Compiler.Success());
  EXPECT_GE(WaitsAtCancel, 10);
  EXPECT_EQ(Waits, WaitsAtCancel) << "called while the command ran, not after";
  EXPECT_FALSE(Statuses.contains(QStringLiteral("Preparing app theme color")));
  const qsizetype Launch = Statuses.indexOf(QStringLiteral("Launching before build configured executable"));
  ASSERT_GE(Launch, 0);
  bool Ok = false;
  const int Child = Statuses.value(Launch + 1).toInt(&Ok);
  ASSERT_TRUE(Ok) << Statuses.join(QLatin1Char('\n')).toStdString();
  // The sleeping child ended with the command (the wait is a hang guard).
  QElapsedTimer Gone;
  Gone.start();
  while (::kill(Child, 0) == 0 && Gone.elapsed() < Vantaro::Tests::HangGuardMs)
    QThread::msleep(20);
  EXPECT_NE(::kill(Child, 0), 0) << "the command's child " << Child << " still runs";
  EXPECT_FALSE(QFileInfo::exists(Finished)) << "the compile waited for the command to end by itself";
}

TEST_F(BuildCommandTest, BeforeBuildCommandEndsBeforeTheStepsReadTheOutput)
{
  // The command changes index.html late; had the steps not waited for it,
  // they would have replaced APP_STYLE first and the command found nothing.
  // Its additions to the fresh app.js and applangs.js reach the compiled
  // files only when the templates are read after it. A shell is the program
  // here, handed the output folder as its first argument.
  const QString Project = ProjectWithCommands(
      QStringLiteral("/bin/sh -c 'sleep 0.3; sed -i s/APP_STYLE/BEFORE_STYLE/ \"$1www/index.html\"; "
                     "echo // app.js marker >> \"$1www/app/scripts/app.js\"; "
                     "echo // applangs.js marker >> \"$1www/app/scripts/applangs.js\"' sh $OUTPUT_DIR$"),
      QString());
  ASSERT_TRUE(Compile(Project, Out()).Success);
  const QString Index = ReadText(Out() + QStringLiteral("www/index.html"));
  EXPECT_TRUE(Index.contains(QStringLiteral("app/styles/BEFORE_STYLE.css")));
  EXPECT_FALSE(Index.contains(QStringLiteral("app/styles/scaled.css")));
  const QString AppJs = ReadText(Out() + QStringLiteral("www/app/scripts/app.js"));
  EXPECT_TRUE(AppJs.contains(QStringLiteral("// app.js marker\r\n")));
  EXPECT_FALSE(AppJs.contains(QStringLiteral("//__APP_DATA__")));
  EXPECT_TRUE(ReadText(Out() + QStringLiteral("www/app/scripts/applangs.js"))
                  .contains(QStringLiteral("// applangs.js marker\r\n")));
}

TEST_F(BuildCommandTest, DebugBuildsRunCommandsOnlyFromTheCommandLine)
{
  const QString Project = ProjectWithCommands(QStringLiteral("echo before"), QStringLiteral("echo after"));
  struct TCase
  {
    bool Debug;
    bool CommandLine;
    bool Runs;
  };
  for (const TCase& Case : {TCase{true, false, false}, TCase{true, true, true}, TCase{false, false, true}}) {
    SCOPED_TRACE(testing::Message() << "debug " << Case.Debug << " command line " << Case.CommandLine);
    const TCompileRecord Run = Compile(Project, Out(), [&](TCompilerModule& Compiler) {
      Compiler.SetInDebugMode(Case.Debug);
      Compiler.SetInCommandLineMode(Case.CommandLine);
    });
    EXPECT_TRUE(Run.Success);
    EXPECT_EQ(Run.HasStatus(QStringLiteral("before")), Case.Runs);
    EXPECT_EQ(Run.HasStatus(QStringLiteral("after")), Case.Runs);
  }
}

TEST_F(BuildCommandTest, ABlankCommandIsNoneAndACommandThatFailsFailsTheBuildNamingItAndWhy)
{
  struct TCase
  {
    const char* Before;
    const char* After;
    // The error, or its start; "" for a build that succeeds.
    const char* Error;
    // The after-build command was reached.
    bool AfterRuns;
  };
  const TCase Cases[] = {
    {"   ", "echo done", "", true},
    {"", "vantaro-no-such-program --version", "Can't start \"vantaro-no-such-program\": ", true},
    {"/bin/sh -c 'echo half; exit 3'", "echo done",
     "The build command \"/bin/sh -c 'echo half; exit 3'\" ended with the exit code 3.", false},
    {"", "/bin/sh -c 'exit 1'", "The build command \"/bin/sh -c 'exit 1'\" ended with the exit code 1.", true},
    {"/bin/sh -c 'kill -SEGV $$'", "", "The build command \"/bin/sh -c 'kill -SEGV $$'\" crashed: ", false},
    {"printf \"oops", "echo done",
     "The build command \"printf \"oops\" can't be run: The command line has a double quote that is never closed.",
     false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Before << " / " << Case.After);
    const TCompileRecord Run =
        Compile(ProjectWithCommands(QString::fromUtf8(Case.Before), QString::fromUtf8(Case.After)), Out());
    const QString Error = QString::fromUtf8(Case.Error);
    EXPECT_EQ(Run.Success, Error.isEmpty()) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    if (Error.isEmpty()) {
      EXPECT_TRUE(Run.Errors.isEmpty()) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    } else {
      ASSERT_EQ(Run.Errors.size(), 1) << Run.Errors.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(Run.Errors.first().startsWith(Error)) << Run.Errors.first().toStdString();
    }
    EXPECT_EQ(Run.HasStatus(QStringLiteral("Launching after build configured executable")), Case.AfterRuns);
  }
  // Blank is no command at all: no status says it is launched.
  EXPECT_FALSE(Compile(ProjectWithCommands(QStringLiteral("   "), QString()), Out())
                   .HasStatus(QStringLiteral("Launching before build configured executable")));
}

} // namespace OWN
} // namespace
