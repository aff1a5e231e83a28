// The unit steps (routes, frames, views, dialogs) through the real pipeline:
// the exact texts of a small project, the unit cache, and the units that
// cannot stand in the script (missing view files, unusable or taken names),
// which are reported and left out while the rest of the app still runs.

#include "shared/compilercache.h"
#include "shared/outputdoor.h"
#include "shared/unitscompiler.h"

#include "unitstesting.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerCache;
using Vantaro::Shared::TCompilerModule;
using Vantaro::Shared::TUnitRefs;
using Vantaro::Shared::TUnitsCompiler;

QString GoldenDir()
{
  return TestDataDir(QStringLiteral("units")) + QStringLiteral("/expected/");
}

QString UnitsGolden(const QString& Name)
{
  return ReadNormalized(GoldenDir() + Name);
}

class UnitsCompilerTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteUnitsTemplate(Home); }

  QString Dir() const { return Work.path() + QStringLiteral("/App"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString Cache(const QString& Name) const { return Dir() + QStringLiteral("/__cache/") + Name; }
  QString AppJs() const { return ReadNormalized(Out() + QStringLiteral("www/app/scripts/app.js")); }
  QString IndexHtml() const { return ReadNormalized(Out() + QStringLiteral("www/index.html")); }

  QString WriteApp(const QString& ListsXml, const QString& Extra = QString())
  {
    return AppPath = WriteProject(Dir(), ListsXml + Extra);
  }

  // Home (container with a label, a push button, a frame control), About,
  // the frame Bar and the dialog ConfirmDelete.
  void WriteSmallProject()
  {
    WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("About")}, {QStringLiteral("Bar")},
                          {QStringLiteral("ConfirmDelete")}));
    WriteView(
      Dir(), QStringLiteral("Home"),
      QStringLiteral("<Classes>home-view</Classes><NormalStyle>color: red;</NormalStyle>"
                     "<HoverStyle>color: blue;</HoverStyle><InAnimation>fadeIn</InAnimation>"
                     "<ShowEvent><![CDATA[view.shown = true;]]></ShowEvent>"
                     "<ClickEvent><![CDATA[\nview.clicked = true;]]></ClickEvent>"),
      ControlXml(
        1001, QStringLiteral("box"),
        QStringLiteral("<Controls>") +
          ControlXml(1010, QStringLiteral("inner"), QStringLiteral("<Text><![CDATA[Inner]]></Text>"), 20, 30, 150, 30) +
          QStringLiteral("</Controls>"),
        100, 10, 300, 200) +
        ControlXml(3001, QStringLiteral("b1"),
                   QStringLiteral("<Text><![CDATA[Go]]></Text><ClickEvent><![CDATA[app.$router.push('/About');]]>"
                                  "</ClickEvent>"),
                   48, 16, 288, 40) +
        ControlXml(1002, QStringLiteral("f1"), QStringLiteral("<FrameView>Bar</FrameView>"), 400, 0, 320, 80));
    WriteView(Dir(), QStringLiteral("About"), QString(),
              ControlXml(1010, QStringLiteral("aboutLabel"), QStringLiteral("<Text><![CDATA[About]]></Text>")));
    WriteView(Dir(), QStringLiteral("Bar"),
              QStringLiteral("<Width>400</Width><Height>100</Height><IsFrame>1</IsFrame>"),
              ControlXml(1010, QStringLiteral("barLabel"), QStringLiteral("<Text><![CDATA[In a frame]]></Text>"), 50,
                         100, 200, 30));
    WriteView(
      Dir(), QStringLiteral("ConfirmDelete"),
      QStringLiteral("<IsDialog>1</IsDialog><DialogSize>sm</DialogSize><NormalStyle>padding: 0;</NormalStyle>"
                     "<ShowEvent><![CDATA[self.asked = true;]]></ShowEvent>"),
      ControlXml(1010, QStringLiteral("question"), QStringLiteral("<Text><![CDATA[Sure?]]></Text>")) +
        ControlXml(3001, QStringLiteral("yes"),
                   QStringLiteral("<Text><![CDATA[Yes]]></Text><ClickEvent><![CDATA[dialogs.ConfirmDelete.hide();]]>"
                                  "</ClickEvent>"),
                   60));
  }

  TCompileRecord Run() { return Compile(AppPath, Out()); }

  TTempHome Home;
  QTemporaryDir Work;
  QString AppPath;
};

// The text between the line holding Start and the next line holding End.
QString Between(const QString& Text, const QString& Start, const QString& End)
{
  const qsizetype From = Text.indexOf(QLatin1Char('\n'), Text.indexOf(Start)) + 1;
  const qsizetype To = Text.indexOf(End, From);
  return Text.mid(From, To - From);
}

TEST(DialogNameToTagNameTest, HyphenBeforeEveryCapitalButTheFirst)
{
  const struct
  {
    const char* Name;
    const char* Tag;
  } Cases[] = {{"MyDialog", "my-dialog"},
               {"ABC", "a-b-c"},
               {"confirmDelete2", "confirm-delete2"},
               {"Ask", "ask"},
               {"x", "x"},
               {"Über2Öl", "Über2-Öl"},
               {"Dialog_Two", "dialog_-two"}};
  for (const auto& Case : Cases)
    EXPECT_EQ(TUnitsCompiler::DialogNameToTagName(QString::fromUtf8(Case.Name)), QString::fromUtf8(Case.Tag))
      << Case.Name;
}

// ---- The texts of a small project ---------------------------------------------

TEST_F(UnitsCompilerTest, SmallProjectGivesTheExactTexts)
{
  WriteSmallProject();
  const TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Record.Errors.isEmpty());

  const QString Script = AppJs();
  EXPECT_EQ(Between(Script, QStringLiteral("const appRoutes = ["), QStringLiteral("];")),
            QStringLiteral("\n"
                           "    { path: '/', redirect: '/Home' },\n"
                           "    { path: '/:pathMatch(.*)*', redirect: '/Home' },\n"
                           "    { path: '/Home', component: Home, name: 'Home', Home, props(route) { app.query = "
                           "$.isEmptyObject(route.query) ? false : route.query; } },\n"
                           "    { path: '/About', component: About, name: 'About', About, props(route) { app.query = "
                           "$.isEmptyObject(route.query) ? false : route.query; } }\n"));
  EXPECT_EQ(Between(Script, QStringLiteral("const appViews = {"), QStringLiteral("};")),
            QStringLiteral("Home,About\n"));
  EXPECT_EQ(Between(Script, QStringLiteral("const appFrames = {"), QStringLiteral("};")),
            QStringLiteral("\"Bar\": Bar\n"));
  EXPECT_EQ(Between(Script, QStringLiteral("const appDialogs = {"), QStringLiteral("};")),
            QStringLiteral("ConfirmDelete\n"));
  EXPECT_TRUE(IndexHtml().contains(QStringLiteral("\n   <confirm-delete ref=\"ConfirmDelete\"></confirm-delete>\n")))
    << IndexHtml().toStdString();
  for (const char* Placeholder : {"//__APP_FRAMES__", "//__APP_VIEWS__", "//__APP_DIALOGS__", "//__APP_ROUTES__"})
    EXPECT_FALSE(Script.contains(QLatin1String(Placeholder))) << Placeholder;

  // The unit texts, as cached and as placed in app.js (frames, then views,
  // then dialogs, each at its own placeholder).
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("Home_view.js"))), UnitsGolden(QStringLiteral("Home_view.js")));
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("ConfirmDelete_view.js"))),
            UnitsGolden(QStringLiteral("ConfirmDelete_view.js")));
  EXPECT_EQ(WithoutRandomSuffixes(ReadCacheNormalized(Cache(QStringLiteral("Bar_view.js")))),
            UnitsGolden(QStringLiteral("Bar_view.js")));
  EXPECT_TRUE(Script.contains(UnitsGolden(QStringLiteral("Home_view.js"))));
  EXPECT_LT(Script.indexOf(QStringLiteral("const Bar = {")), Script.indexOf(QStringLiteral("const Home = {")));
  EXPECT_LT(Script.indexOf(QStringLiteral("const About = {")),
            Script.indexOf(QStringLiteral("const ConfirmDelete = {")));

  // View rules, then the rules of the controls in walk order.
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("Home_fixed.css"))), UnitsGolden(QStringLiteral("Home_fixed.css")));
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("Home_scaled.css"))), UnitsGolden(QStringLiteral("Home_scaled.css")));
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("Bar_scaled.css"))),
            QStringLiteral("\n.Bar-barLabel { position: absolute; top: 50.00%; left: 25.00%; width: 50.00%; height: "
                           "30.00%; }\n"));
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("ConfirmDelete_fixed.css"))).section(QLatin1Char('\n'), 1, 1),
            QStringLiteral("#ConfirmDelete .modal-content { padding: 0; }"));
  EXPECT_TRUE(ReadNormalized(Out() + QStringLiteral("www/app/styles/scaled.css"))
                .contains(UnitsGolden(QStringLiteral("Home_scaled.css"))));

  // The script runs, and each unit's data holds its controls.
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral(
             "const home = Home.data.call({ $root: 'root' });\n"
             "const dialog = ConfirmDelete.data.call({ $root: 'root' });\n"
             "console.log(JSON.stringify([Object.keys(appViews), Object.keys(appFrames), Object.keys(appDialogs),\n"
             "  appRoutes.length, Object.keys(home), home.f1.frameView === Bar, Bar.barLabel.name.slice(0, 9),\n"
             "  dialog.size, dialog.yes.text, home.app]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(
    Node.Output,
    QStringLiteral("[[\"Home\",\"About\"],[\"Bar\"],[\"ConfirmDelete\"],4,[\"name\",\"classes\",\"transitionName\","
                   "\"transitionMode\",\"inAnimation\",\"outAnimation\",\"event\",\"app\",\"box\",\"inner\",\"b1\","
                   "\"f1\"],true,\"barLabel-\",\"sm\",\"Yes\",\"root\"]"));
}

TEST_F(UnitsCompilerTest, RouteTableAndNameListsFollowTheListOrder)
{
  const struct
  {
    QStringList Views;
    const char* Routes;
    const char* Names;
  } Cases[] = {
    {{}, "\n", "\n"},
    {{QStringLiteral("Start")},
     "\n    { path: '/', redirect: '/Start' },\n    { path: '/:pathMatch(.*)*', redirect: '/Start' },\n"
     "    { path: '/Start', component: Start, name: 'Start', Start, props(route) { app.query = "
     "$.isEmptyObject(route.query) ? false : route.query; } }\n",
     "Start\n"},
    {{QStringLiteral("Second"), QStringLiteral("Start")},
     "\n    { path: '/', redirect: '/Second' },\n    { path: '/:pathMatch(.*)*', redirect: '/Second' },\n"
     "    { path: '/Second', component: Second, name: 'Second', Second, props(route) { app.query = "
     "$.isEmptyObject(route.query) ? false : route.query; } },\n"
     "    { path: '/Start', component: Start, name: 'Start', Start, props(route) { app.query = "
     "$.isEmptyObject(route.query) ? false : route.query; } }\n",
     "Second,Start\n"},
    // The router matches the address as the browser keeps it, percent-encoded;
    // the name as written is an alias, for code that pushes it.
    {{QStringLiteral("\u00f1ame"), QStringLiteral("\u540d\u524d")},
     "\n    { path: '/', redirect: '/%C3%B1ame' },\n    { path: '/:pathMatch(.*)*', redirect: '/%C3%B1ame' },\n"
     "    { path: '/%C3%B1ame', alias: '/\u00f1ame', component: \u00f1ame, name: '\u00f1ame', \u00f1ame, props(route) { "
     "app.query = $.isEmptyObject(route.query) ? false : route.query; } },\n"
     "    { path: '/%E5%90%8D%E5%89%8D', alias: '/\u540d\u524d', component: \u540d\u524d, name: '\u540d\u524d', "
     "\u540d\u524d, props(route) { app.query = $.isEmptyObject(route.query) ? false : route.query; } }\n",
     "\u00f1ame,\u540d\u524d\n"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Views.join(QLatin1Char(',')).toStdString());
    QDir(Dir()).removeRecursively();
    QDir(Out()).removeRecursively();
    WriteApp(UnitListsXml(Case.Views));
    for (const QString& View : Case.Views)
      WriteView(Dir(), View, QString());
    ASSERT_TRUE(Run().Success);
    const QString Script = AppJs();
    EXPECT_EQ(Between(Script, QStringLiteral("const appRoutes = ["), QStringLiteral("];")), QString::fromUtf8(Case.Routes));
    EXPECT_EQ(Between(Script, QStringLiteral("const appViews = {"), QStringLiteral("};")), QString::fromUtf8(Case.Names));
    // An app without dialogs writes no dialog element.
    EXPECT_FALSE(IndexHtml().contains(QStringLiteral("<!-- DIALOGS -->")));
    EXPECT_FALSE(IndexHtml().contains(QStringLiteral(" ref=\"")));
  }
}

// ---- The unit cache --------------------------------------------------------------

TEST_F(UnitsCompilerTest, SecondCompileTakesEveryUnitFromTheCache)
{
  WriteSmallProject();
  ASSERT_TRUE(Run().Success);
  const QString FirstScript = AppJs();
  QMap<QString, QByteArray> CacheFiles;
  QMap<QString, QDateTime> CacheTimes;
  for (const QFileInfo& File : QDir(Dir() + QStringLiteral("/__cache")).entryInfoList(QDir::Files)) {
    CacheFiles.insert(File.fileName(), ReadBytes(File.absoluteFilePath()));
    CacheTimes.insert(File.fileName(), File.lastModified());
  }
  ASSERT_TRUE(CacheFiles.contains(QStringLiteral("Home_view.js")));
  ASSERT_TRUE(CacheFiles.contains(QStringLiteral("Home-inner_control.js")));

  const TCompileRecord Second = Run();
  ASSERT_TRUE(Second.Success);
  for (const char* Status : {"Skipping unmodified \"Home\"", "Skipping unmodified \"About\"",
                             "Skipping unmodified \"ConfirmDelete\"", "Skipping unmodified \"Bar\" frame"})
    EXPECT_TRUE(Second.HasStatus(QLatin1String(Status))) << Status;
  // Nothing is generated again: no unit, no control, no style.
  EXPECT_TRUE(
    Second.Statuses.filter(QRegularExpression(QStringLiteral("^(Preparing the \"|Caching|Writing)"))).isEmpty())
    << Second.Statuses.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Second.Details.filter(QRegularExpression(QStringLiteral(" (code|style)$"))).isEmpty());
  for (const QFileInfo& File : QDir(Dir() + QStringLiteral("/__cache")).entryInfoList(QDir::Files)) {
    EXPECT_EQ(ReadBytes(File.absoluteFilePath()), CacheFiles.value(File.fileName())) << File.fileName().toStdString();
    EXPECT_EQ(File.lastModified(), CacheTimes.value(File.fileName())) << File.fileName().toStdString();
  }
  EXPECT_EQ(QDir(Dir() + QStringLiteral("/__cache")).entryList(QDir::Files).size(), CacheFiles.size());
  // Fragments read back end with a line break: at most empty lines differ.
  auto WithoutEmptyLines = [](const QString& Text) {
    return Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
  };
  EXPECT_EQ(WithoutEmptyLines(AppJs()), WithoutEmptyLines(FirstScript));
  EXPECT_TRUE(RunAppJs(Out(), QStringLiteral("Home.data.call({});")).Ok);
}

TEST_F(UnitsCompilerTest, DeletingOneControlCacheFileRegeneratesThatControlOnly)
{
  WriteSmallProject();
  ASSERT_TRUE(Run().Success);
  // The unit cache short-cuts the controls: the environment deletes the
  // unit's files together with those of the control the user changed.
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("Home_view.js"))));
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("Home-b1_control.js"))));
  // A marker shows which texts are read from the cache rather than generated.
  for (const char* Name : {"Home-box_control.js", "Home-inner_control.js", "Home-f1_control.js"}) {
    QFile File(Cache(QLatin1String(Name)));
    ASSERT_TRUE(File.open(QIODevice::Append));
    File.write(QByteArray("          // cached ") + Name + "\r\n");
  }

  const TCompileRecord Second = Run();
  ASSERT_TRUE(Second.Success) << Second.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Skipping unmodified \"About\"")));
  const QString Script = AppJs();
  for (const char* Name : {"Home-box_control.js", "Home-inner_control.js", "Home-f1_control.js"})
    EXPECT_TRUE(Script.contains(QStringLiteral("// cached ") + QLatin1String(Name))) << Name;
  const QString Regenerated = ReadCacheNormalized(Cache(QStringLiteral("Home-b1_control.js")));
  EXPECT_TRUE(Regenerated.startsWith(QStringLiteral("\n          b1: {"))) << Regenerated.toStdString();
  EXPECT_FALSE(Regenerated.contains(QStringLiteral("// cached")));
  EXPECT_TRUE(QFileInfo::exists(Cache(QStringLiteral("Home_view.js"))));
  // A unit whose last control came from the cache keeps the comma after it.
  EXPECT_TRUE(RunAppJs(Out(), QStringLiteral("console.log(Object.keys(Home.data.call({})).join());"))
                .Output.endsWith(QStringLiteral("box,inner,b1,f1")));
}

TEST_F(UnitsCompilerTest, CacheFilesLeftEmptyByACrashAreGeneratedAgain)
{
  WriteSmallProject();
  ASSERT_TRUE(Run().Success);
  // What a system crash leaves of files whose data never reached the disk.
  for (const char* Name : {"Home_view.js", "Home-b1_control.js", "About_scaled.css"})
    WriteBytes(Cache(QLatin1String(Name)), QByteArray());

  const TCompileRecord Second = Run();
  ASSERT_TRUE(Second.Success) << Second.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Preparing the \"About\"")));
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Skipping unmodified \"ConfirmDelete\"")));
  for (const char* Name : {"Home_view.js", "Home-b1_control.js", "About_scaled.css"})
    EXPECT_FALSE(ReadBytes(Cache(QLatin1String(Name))).isEmpty()) << Name;
  EXPECT_TRUE(RunAppJs(Out(), QStringLiteral("console.log(Object.keys(Home.data.call({})).join());"))
                .Output.endsWith(QStringLiteral("box,inner,b1,f1")));
}

TEST_F(UnitsCompilerTest, AViewFileChangedAfterItsCacheFilesIsCompiledAgainWithItsControls)
{
  // An edit by hand, or a pull of a version control, after a compile: the
  // unit and every control of its file are made again from the file as it
  // is; the other units, whose files did not change, come from the cache.
  WriteSmallProject();
  ASSERT_TRUE(Run().Success);
  const QString HomeFile = Dir() + QStringLiteral("/__project/views/Home.xml");
  WriteBytes(HomeFile, ReadBytes(HomeFile).replace("<![CDATA[Inner]]>", "<![CDATA[Changed by hand]]>"));

  const TCompileRecord Second = Run();
  ASSERT_TRUE(Second.Success) << Second.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  for (const char* Status : {"Skipping unmodified \"About\"", "Skipping unmodified \"ConfirmDelete\"",
                             "Skipping unmodified \"Bar\" frame"})
    EXPECT_TRUE(Second.HasStatus(QLatin1String(Status))) << Status;
  EXPECT_TRUE(AppJs().contains(QStringLiteral("\"Changed by hand\"")));
  EXPECT_FALSE(AppJs().contains(QStringLiteral("\"Inner\"")));
  EXPECT_TRUE(ReadCacheNormalized(Cache(QStringLiteral("Home-inner_control.js"))).contains(QStringLiteral("Changed by hand")));

  // Made again, its cache files are the newer: the next compile takes them.
  const TCompileRecord Third = Run();
  EXPECT_TRUE(Third.HasStatus(QStringLiteral("Skipping unmodified \"Home\"")));
  EXPECT_TRUE(AppJs().contains(QStringLiteral("\"Changed by hand\"")));
}

TEST_F(UnitsCompilerTest, AUnitWhoseTextsAreCurrentIsCheckedByItsRefsAndParsedOnlyWhenTheyNoLongerFit)
{
  WriteSmallProject();
  ASSERT_TRUE(Run().Success);
  const QString HomeFile = Dir() + QStringLiteral("/__project/views/Home.xml");
  const QString Refs = Cache(QStringLiteral("Home_refs.json"));
  auto ReadRefs = [&Refs](TUnitRefs& Into) {
    QString Text;
    Vantaro::Shared::TOutputDoor Door({QFileInfo(Refs).absolutePath()}, false);
    return TCompilerCache::ReadCacheFile(Door, Refs, Text) && TUnitRefs::FromText(Text, Into);
  };
  // What Home's texts take from the rest of the app: the frame its frame
  // control shows.
  TUnitRefs Kept;
  ASSERT_TRUE(ReadRefs(Kept));
  EXPECT_EQ(Kept.Frames, QStringList({QStringLiteral("Bar")}));
  EXPECT_TRUE(Kept.Components.isEmpty());

  // A file written over with the time of the one the texts were made from
  // is another file all the same: it is read, and found not to parse.
  const QByteArray Original = ReadBytes(HomeFile);
  const QDateTime Changed = QFileInfo(HomeFile).lastModified();
  auto PutBack = [&HomeFile, &Changed](const QByteArray& Bytes) {
    WriteBytes(HomeFile, Bytes);
    QFile File(HomeFile);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    ASSERT_TRUE(File.setFileTime(Changed, QFileDevice::FileModificationTime));
  };
  PutBack("<Vantaro><View>");
  TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_FALSE(Record.HasStatus(QStringLiteral("Skipping unmodified \"Home\"")));
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Can't load the view file of \"Home\"")).size(), 1)
    << Record.Errors.join(QLatin1Char('\n')).toStdString();
  PutBack(Original);
  ASSERT_TRUE(Run().Success);

  // The frame gone from the app, Home's file untouched: its refs name the
  // frame, so Home is parsed and compiled again, which reports it.
  WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("About")}, {}, {QStringLiteral("ConfirmDelete")}));
  Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  EXPECT_EQ(Record.Errors, QStringList({QStringLiteral("The frame control \"f1\" in \"Home\" shows \"Bar\", which is "
                                                       "not a frame of the app.")}));

  // Back again: Home is compiled and cached again. Refs that do not read,
  // or none (a cache an earlier compiler wrote), cost a parse of the file
  // once: the texts are taken, and the refs written again.
  WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("About")}, {QStringLiteral("Bar")},
                        {QStringLiteral("ConfirmDelete")}));
  ASSERT_TRUE(Run().Success);
  for (const QByteArray& Damage : {QByteArray("{\"frames\": 5}"), QByteArray()}) {
    if (Damage.isEmpty())
      ASSERT_TRUE(QFile::remove(Refs));
    else
      WriteBytes(Refs, Damage);
    Record = Run();
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Record.HasStatus(QStringLiteral("Skipping unmodified \"Home\""))) << Damage.toStdString();
    TUnitRefs Again;
    ASSERT_TRUE(ReadRefs(Again)) << Damage.toStdString();
    EXPECT_EQ(Again.Frames, Kept.Frames);
  }
}

// ---- What a view file is now ------------------------------------------------------

// Runs Program with Arguments in Dir; its exit code 0 is asserted.
void RunFileTool(const QString& Dir, const QString& Program, const QStringList& Arguments)
{
  QProcess Tool;
  Tool.setWorkingDirectory(Dir);
  Tool.start(Program, Arguments);
  ASSERT_TRUE(Tool.waitForFinished(60000) && Tool.exitStatus() == QProcess::NormalExit && Tool.exitCode() == 0)
    << Program.toStdString() << " " << Arguments.join(QLatin1Char(' ')).toStdString() << ": "
    << Tool.readAllStandardError().toStdString();
}

// The texts a compile wrote into Out, without the empty lines between
// fragments (a fragment read back from the cache ends with a line break)
// and the random parts of the names of frame controls made afresh: app.js
// and the two style sheets.
QString UnitOutputTexts(const QString& Out)
{
  QString Texts;
  for (const char* File : {"www/app/scripts/app.js", "www/app/styles/fixed.css", "www/app/styles/scaled.css"})
    Texts += QLatin1String(File) + QLatin1Char('\n') +
             WithoutRandomSuffixes(ReadNormalized(Out + QLatin1String(File)))
               .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               .join(QLatin1Char('\n')) +
             QLatin1Char('\n');
  return Texts;
}

TEST_F(UnitsCompilerTest, ViewFilesPutBackWithOlderTimesAreCompiledAsTheyAreNow)
{
  // A backup put back, an archive unpacked, a file touched into the past,
  // one written earlier moved in, two views swapped: each leaves a view
  // file older than the fragments made of what it held before, and a
  // fragment "newer than its source" was taken. The oracle is a compile of
  // a copy of the project without a cache.
  struct TCase
  {
    const char* Name;
    // Before the edit (a backup, an archive).
    std::function<void(const QString& Views, const QString& Aside)> Keep;
    // After the edit and its compile: the file put back.
    std::function<void(const QString& Views, const QString& Aside)> PutBack;
  };
  const TCase Cases[] = {
    {"cp -p of a backup", [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("-p"), QStringLiteral("Home.xml"), Aside});
     },
     [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("-p"), Aside + QStringLiteral("/Home.xml"), QStringLiteral(".")});
     }},
    {"tar x of an archive", [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("tar"), {QStringLiteral("-cf"), Aside + QStringLiteral("/views.tar"), QStringLiteral("Home.xml")});
     },
     [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("tar"), {QStringLiteral("-xf"), Aside + QStringLiteral("/views.tar")});
     }},
    {"the old text written back in place and touched into the past", [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("Home.xml"), Aside});
     },
     [](const QString& Views, const QString& Aside) {
       QFile File(Views + QStringLiteral("/Home.xml"));
       ASSERT_TRUE(File.open(QIODevice::ReadWrite | QIODevice::Truncate));
       File.write(ReadBytes(Aside + QStringLiteral("/Home.xml")));
       File.close();
       RunFileTool(Views, QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("2 days ago"), QStringLiteral("Home.xml")});
     }},
    {"the old text written back in place, the file's time kept", [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("Home.xml"), Aside});
     },
     [](const QString& Views, const QString& Aside) {
       // Inode, size and modification time all stay as the fragments were
       // made of: only the change time tells.
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("-p"), QStringLiteral("Home.xml"), Aside + QStringLiteral("/edited.xml")});
       QFile File(Views + QStringLiteral("/Home.xml"));
       ASSERT_TRUE(File.open(QIODevice::ReadWrite | QIODevice::Truncate));
       File.write(ReadBytes(Aside + QStringLiteral("/Home.xml")));
       File.close();
       RunFileTool(Views, QStringLiteral("touch"), {QStringLiteral("-r"), Aside + QStringLiteral("/edited.xml"), QStringLiteral("Home.xml")});
     }},
    {"a copy written before the compile moved in with mv", [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("Home.xml"), Aside});
     },
     [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("mv"), {Aside + QStringLiteral("/Home.xml"), QStringLiteral("Home.xml")});
     }},
    {"a new file given the old times and renamed in (rsync -a)", [](const QString& Views, const QString& Aside) {
       RunFileTool(Views, QStringLiteral("cp"), {QStringLiteral("-p"), QStringLiteral("Home.xml"), Aside});
     },
     [](const QString& Views, const QString& Aside) {
       WriteBytes(Views + QStringLiteral("/.Home.xml.part"), ReadBytes(Aside + QStringLiteral("/Home.xml")));
       RunFileTool(Views, QStringLiteral("touch"), {QStringLiteral("-r"), Aside + QStringLiteral("/Home.xml"), QStringLiteral(".Home.xml.part")});
       RunFileTool(Views, QStringLiteral("mv"), {QStringLiteral(".Home.xml.part"), QStringLiteral("Home.xml")});
     }},
    {"two views swapped with mv", [](const QString&, const QString&) {},
     [](const QString& Views, const QString&) {
       RunFileTool(Views, QStringLiteral("mv"), {QStringLiteral("Home.xml"), QStringLiteral("Swap.xml")});
       RunFileTool(Views, QStringLiteral("mv"), {QStringLiteral("About.xml"), QStringLiteral("Home.xml")});
       RunFileTool(Views, QStringLiteral("mv"), {QStringLiteral("Swap.xml"), QStringLiteral("About.xml")});
     }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(QDir(Work.path()).removeRecursively() && QDir().mkpath(Work.path()));
    const QString Aside = Work.path() + QStringLiteral("/aside");
    ASSERT_TRUE(QDir().mkpath(Aside));
    WriteSmallProject();
    const QString Views = Dir() + QStringLiteral("/__project/views");
    ASSERT_TRUE(Run().Success);
    Case.Keep(Views, Aside);
    // A change of as many bytes: the size tells nothing either.
    const QString HomeFile = Views + QStringLiteral("/Home.xml");
    WriteBytes(HomeFile, ReadBytes(HomeFile).replace("<![CDATA[Inner]]>", "<![CDATA[Other]]>"));
    ASSERT_TRUE(Run().Success);
    ASSERT_TRUE(AppJs().contains(QStringLiteral("\"Other\"")));

    Case.PutBack(Views, Aside);
    const TCompileRecord Record = Run();
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
    // Home's own text is back (or, swapped, About's is Home's).
    EXPECT_EQ(Between(AppJs(), QStringLiteral("const Home = {"), QStringLiteral("const About = {"))
                .contains(QStringLiteral("\"Other\"")),
              false);

    const QString Fresh = Work.path() + QStringLiteral("/fresh");
    RunFileTool(Work.path(), QStringLiteral("cp"), {QStringLiteral("-a"), Dir(), Fresh});
    ASSERT_TRUE(QDir(Fresh + QStringLiteral("/__cache")).removeRecursively());
    ASSERT_TRUE(Compile(Fresh + QStringLiteral("/TestApp.kov"), Work.path() + QStringLiteral("/fresh-out/")).Success);
    EXPECT_EQ(UnitOutputTexts(Out()), UnitOutputTexts(Work.path() + QStringLiteral("/fresh-out/")));
    // And the texts made now are taken from then on.
    EXPECT_TRUE(Run().HasStatus(QStringLiteral("Skipping unmodified \"Home\"")));
  }
}

TEST_F(UnitsCompilerTest, AViewSavedWhileTheCompileReadsItIsCompiledAgainAtTheNextOne)
{
  // The compile has read Home's file and is making its texts when an editor
  // saves it; the texts cached are those of the file as read, and must not
  // pass for the file as saved. The save lands between the read and the
  // write of the fragments, in the order of the compile's own statuses (one
  // thread: each is reported as it happens).
  struct TCase
  {
    const char* Name;
    // Replaces the file's text: as a new file put in its place, or in place.
    bool InPlace;
  };
  for (const TCase& Case : {TCase{"saved by a rename", false}, TCase{"saved in place", true}}) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(QDir(Work.path()).removeRecursively() && QDir().mkpath(Work.path()));
    WriteSmallProject();
    const auto OneThread = [](TCompilerModule& Compiler) { Compiler.SetThreadCount(1); };
    ASSERT_TRUE(Compile(AppPath, Out(), OneThread).Success);
    const QString HomeFile = Dir() + QStringLiteral("/__project/views/Home.xml");
    WriteBytes(HomeFile, ReadBytes(HomeFile).replace("<![CDATA[Inner]]>", "<![CDATA[Other]]>"));
    const QByteArray Saved = ReadBytes(HomeFile).replace("<![CDATA[Other]]>", "<![CDATA[Saved]]>");
    int Saves = 0;
    const TCompileRecord During = Compile(AppPath, Out(), OneThread, QString(), [&](const QString& Status) {
      if (Status != QStringLiteral("Preparing the \"Home\"") || Saves++ > 0)
        return;
      if (Case.InPlace) {
        QFile File(HomeFile);
        ASSERT_TRUE(File.open(QIODevice::ReadWrite | QIODevice::Truncate));
        File.write(Saved);
      } else {
        WriteBytes(HomeFile + QStringLiteral(".new"), Saved);
        ASSERT_EQ(::rename(QFile::encodeName(HomeFile + QStringLiteral(".new")).constData(),
                           QFile::encodeName(HomeFile).constData()),
                  0);
      }
    });
    ASSERT_TRUE(During.Success);
    ASSERT_EQ(Saves, 1);
    ASSERT_LT(During.IndexOfEvent(QStringLiteral("status: Preparing the \"Home\"")),
              During.IndexOfEvent(QStringLiteral("status: Caching the \"Home\" Javascript.")));
    EXPECT_TRUE(AppJs().contains(QStringLiteral("\"Other\""))) << "the text as it was read";

    const TCompileRecord After = Compile(AppPath, Out(), OneThread);
    EXPECT_TRUE(After.HasStatus(QStringLiteral("Preparing the \"Home\"")));
    EXPECT_TRUE(AppJs().contains(QStringLiteral("\"Saved\"")));
    EXPECT_FALSE(AppJs().contains(QStringLiteral("\"Other\"")));
    EXPECT_TRUE(Compile(AppPath, Out(), OneThread).HasStatus(QStringLiteral("Skipping unmodified \"Home\"")));
  }
}

TEST_F(UnitsCompilerTest, AViewIsMadeAgainWhenTheAppSizeOrAFrameItShowsChanged)
{
  // A view's texts take more than its own file: its controls' scaled
  // styles are measured against the app's size, and the tags of the frame
  // its frame control shows stand in its template. A project file or a
  // frame's file changed by hand left the view as it was.
  struct TCase
  {
    const char* Name;
    std::function<void()> Change;
    const char* InHome;
  };
  const TCase Cases[] = {
    {"the app's size", [this] {
       WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("About")}, {QStringLiteral("Bar")},
                                  {QStringLiteral("ConfirmDelete")}),
                     QStringLiteral("<Width>640</Width>"));
     }, nullptr},
    {"a control added to the frame", [this] {
       const QString Bar = Dir() + QStringLiteral("/__project/views/Bar.xml");
       const QByteArray Extra = ControlXml(1010, QStringLiteral("barExtra"), QString()).toUtf8() + "</Controls>";
       WriteBytes(Bar, ReadBytes(Bar).replace("</Controls>", Extra));
     }, "barExtra"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(QDir(Work.path()).removeRecursively() && QDir().mkpath(Work.path()));
    WriteSmallProject();
    ASSERT_TRUE(Run().Success);
    Case.Change();
    const TCompileRecord Record = Run();
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
    if (Case.InHome) {
      EXPECT_TRUE(Between(AppJs(), QStringLiteral("const Home = {"), QStringLiteral("const About = {"))
                    .contains(QLatin1String(Case.InHome)));
    }
    const QString Fresh = Work.path() + QStringLiteral("/fresh");
    RunFileTool(Work.path(), QStringLiteral("cp"), {QStringLiteral("-a"), Dir(), Fresh});
    ASSERT_TRUE(QDir(Fresh + QStringLiteral("/__cache")).removeRecursively());
    ASSERT_TRUE(Compile(Fresh + QStringLiteral("/TestApp.kov"), Work.path() + QStringLiteral("/fresh-out/")).Success);
    EXPECT_EQ(UnitOutputTexts(Out()), UnitOutputTexts(Work.path() + QStringLiteral("/fresh-out/")));
  }
}

TEST_F(UnitsCompilerTest, ACachedUnitWhosePictureGaveUpItsNameIsCompiledAgainThoughItsFileIsUnchanged)
{
  WriteBytes(Dir() + QStringLiteral("/pics/a/logo.png"), "picture A");
  WriteBytes(Dir() + QStringLiteral("/pics/b/logo.png"), "picture B");
  WriteApp(UnitListsXml({QStringLiteral("Home")}, {QStringLiteral("Bar")}, {}));
  WriteView(Dir(), QStringLiteral("Home"), QString(),
            ControlXml(3003, QStringLiteral("two"), QStringLiteral("<Image>pics/b/logo.png</Image>")));
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"));
  ASSERT_TRUE(Run().Success);
  const auto HomeImage = [this] {
    const TNodeResult Node = RunAppJs(Out(), QStringLiteral("console.log(Home.data.call({}).two.image);"));
    EXPECT_TRUE(Node.Ok) << Node.Output.toStdString();
    return Node.Output.trimmed();
  };
  EXPECT_EQ(HomeImage(), QStringLiteral("app/images/logo.png"));

  // The frame, named before every view, now shows A, which takes the file
  // name. Home's file is as it was and its refs are current, but its cached
  // text names B by the name B gave up: Home is compiled again.
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(1008, QStringLiteral("pic"), QStringLiteral("<Url>pics/a/logo.png</Url>")));
  const TCompileRecord Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  const QString Shown = HomeImage();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^app/images/logo-[0-9a-f]{8}\\.png$")).match(Shown).hasMatch())
    << Shown.toStdString();
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("www/") + Shown), QByteArray("picture B"));
}

// ---- Units that cannot stand in the script ----------------------------------------

TEST_F(UnitsCompilerTest, MissingViewFilesAreReportedAndTheirUnitsLeftOut)
{
  WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("Gone"), QStringLiteral("About")},
                        {QStringLiteral("Lost")}, {QStringLiteral("Away"), QStringLiteral("Ask")}));
  WriteView(Dir(), QStringLiteral("Home"), QString(),
            ControlXml(1002, QStringLiteral("lostFrame"), QStringLiteral("<FrameView>Lost</FrameView>")));
  WriteView(Dir(), QStringLiteral("About"), QString());
  WriteView(Dir(), QStringLiteral("Ask"), QStringLiteral("<IsDialog>1</IsDialog>"));
  WriteBytes(Dir() + QStringLiteral("/__project/views/Away.xml"), "<Vantaro><View><Name>Away</Name>");

  const TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Missing view file of \"Gone\"")).size(), 1);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Missing view file of \"Lost\"")).size(), 1);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Can't load the view file of \"Away\"")).size(), 1);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("The frame control \"lostFrame\" in \"Home\" shows \"Lost\"")).size(),
            1);
  EXPECT_EQ(Record.Errors.size(), 4) << Record.Errors.join(QLatin1Char('\n')).toStdString();

  // The rest of the app is written, and it runs.
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral(
             "console.log(JSON.stringify([Object.keys(appViews), Object.keys(appFrames), Object.keys(appDialogs),\n"
             "  appRoutes.map((route) => route.redirect || route.path), Home.data.call({}).lostFrame.frameView]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output,
            QStringLiteral("[[\"Home\",\"About\"],[],[\"Ask\"],[\"/Home\",\"/Home\",\"/Home\",\"/About\"],null]"));
  EXPECT_TRUE(IndexHtml().contains(QStringLiteral("<ask ref=\"Ask\"></ask>")));
  EXPECT_FALSE(IndexHtml().contains(QStringLiteral("away")));
  // The frame control shows nothing rather than a frame that does not exist.
  EXPECT_TRUE(ReadCacheNormalized(Cache(QStringLiteral("Home-lostFrame_control.js"))).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("Home_view.js"))));
}

TEST_F(UnitsCompilerTest, UnitNamesThatCannotStandInTheScriptAreRefused)
{
  const struct
  {
    const char* Kind;
    const char* Name;
  } Refused[] = {
    {"View", "my view"}, {"View", "2fast"},    {"View", "class"},  {"View", "app"},    {"View", "Vue"},
    {"View", "KovApp"},  {"View", "document"}, {"View", "window"}, {"View", "Object"}, {"View", "frames"},
    {"Frame", "Home"},   {"Frame", "Map"},     {"Dialog", "Form"}, {"Dialog", "_ask"}, {"Dialog", "ÄskMe"},
    {"Dialog", "AskÖl"}, {"View", "a/../b"},
    // Found in no table of views: the reactive table answers these itself.
    {"View", "__proto__"}, {"View", "hasOwnProperty"}, {"Frame", "constructor"}, {"Dialog", "toString"},
    // Elements that the page already uses: a dialog of one of these names
    // would take the router's place or never be created.
    {"Dialog", "RouterView"}, {"Dialog", "RouterLink"}, {"Dialog", "KeepAlive"}, {"Dialog", "Component"},
    {"Dialog", "Transition"}, {"Dialog", "TransitionGroup"}, {"Dialog", "Teleport"}, {"Dialog", "Suspense"},
    {"Dialog", "KovLabel"}, {"Dialog", "kovSidebar"},
    // The element of the dialog AskMe, taken second.
    {"Dialog", "askMe"},
    // Found by an id selector.
    {"Dialog", "Ask$Me"},
    // Members of a view's route record: the view's shorthand member would
    // replace its path, redirect it, or set a route option.
    {"View", "path"}, {"View", "beforeEnter"}, {"View", "props"}, {"View", "sensitive"}, {"Frame", "components"},
    // Found by the router at the address of Home, which ignores case.
    {"View", "HOME"},
  };
  QStringList Views = {QStringLiteral("Home")};
  QStringList Frames;
  QStringList Dialogs = {QStringLiteral("Ask"), QStringLiteral("AskMe")};
  for (const auto& Case : Refused) {
    const QString Name = QString::fromUtf8(Case.Name);
    (QLatin1String(Case.Kind) == QLatin1String("View")    ? Views
     : QLatin1String(Case.Kind) == QLatin1String("Frame") ? Frames
                                                          : Dialogs)
      .append(Name.toHtmlEscaped());
  }
  WriteApp(UnitListsXml(Views, Frames, Dialogs));
  WriteView(Dir(), QStringLiteral("Home"), QString());
  WriteView(Dir(), QStringLiteral("Ask"), QStringLiteral("<IsDialog>1</IsDialog>"));
  WriteView(Dir(), QStringLiteral("AskMe"), QStringLiteral("<IsDialog>1</IsDialog>"));

  const TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  for (const auto& Case : Refused) {
    const QString Name = QString::fromUtf8(Case.Name);
    EXPECT_EQ(Record.Errors.filter(QStringLiteral("name \"") + Name + QLatin1Char('"')).size(), 1)
      << Case.Name << "\n"
      << Record.Errors.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(Record.Errors.size(), int(std::size(Refused)));
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral(
             "console.log(JSON.stringify([Object.keys(appViews), Object.keys(appFrames), Object.keys(appDialogs)]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output, QStringLiteral("[[\"Home\"],[],[\"Ask\",\"AskMe\"]]"));
  // The page holds exactly the elements of the dialogs kept.
  EXPECT_EQ(IndexHtml().count(QStringLiteral(" ref=\"")), 2) << IndexHtml().toStdString();
  EXPECT_TRUE(IndexHtml().contains(QStringLiteral("<ask-me ref=\"AskMe\"></ask-me>")));
}

// The page finds a view's and a dialog's element, and a control's, by the
// id that is its name: a control bearing the name of a unit of the app
// (exactly, letter case included) is left out, and the message names both.
// Unit names come from the project file, so a control whose own view file is
// unchanged (its texts current in the cache) is checked all the same.
TEST_F(UnitsCompilerTest, AControlBearingTheNameOfAViewFrameOrDialogIsLeftOutNamingBoth)
{
  WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("About")}, {QStringLiteral("Bar")},
                        {QStringLiteral("Ask")}));
  WriteView(Dir(), QStringLiteral("Home"), QString(),
            ControlXml(3001, QStringLiteral("Ask"), QStringLiteral("<Text><![CDATA[Go]]></Text>")) +
              ControlXml(1001, QStringLiteral("box"),
                         QStringLiteral("<Controls>") + ControlXml(1010, QStringLiteral("Bar")) +
                           ControlXml(1010, QStringLiteral("bar")) + QStringLiteral("</Controls>")) +
              // A designer note is no part of the page.
              ControlXml(7001, QStringLiteral("About")) + ControlXml(1010, QStringLiteral("ask")));
  WriteView(Dir(), QStringLiteral("About"), QString(), ControlXml(1010, QStringLiteral("Home")));
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(1010, QStringLiteral("About")));
  WriteView(Dir(), QStringLiteral("Ask"), QStringLiteral("<IsDialog>1</IsDialog>"),
            ControlXml(1010, QStringLiteral("Ask")));

  const QStringList Expected = {
    QStringLiteral("The control \"Ask\" in \"Home\" bears the name of the dialog \"Ask\": a control and a view, frame "
                   "or dialog of the app need names of their own. The control is left out."),
    QStringLiteral("The control \"Bar\" in \"Home\" bears the name of the frame \"Bar\": a control and a view, frame "
                   "or dialog of the app need names of their own. The control is left out."),
    QStringLiteral("The control \"Home\" in \"About\" bears the name of the view \"Home\": a control and a view, frame "
                   "or dialog of the app need names of their own. The control is left out."),
    QStringLiteral("The control \"About\" in \"Bar\" bears the name of the view \"About\": a control and a view, "
                   "frame or dialog of the app need names of their own. The control is left out."),
    QStringLiteral("The control \"Ask\" in \"Ask\" bears the name of the dialog \"Ask\": a control and a view, frame "
                   "or dialog of the app need names of their own. The control is left out."),
  };
  TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  QStringList Errors = Record.Errors;
  Errors.sort();
  QStringList Sorted = Expected;
  Sorted.sort();
  EXPECT_EQ(Errors, Sorted);
  // The rest of the app is written: the units whole, their other controls
  // (names differing in letter case only) kept.
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral("const home = Home.data.call({});\n"
                          "console.log(JSON.stringify([Object.keys(appViews), Object.keys(appFrames), "
                          "Object.keys(appDialogs), 'Ask' in home, 'ask' in home, 'bar' in home, 'Bar' in home, "
                          "'Home' in About.data.call({})]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output,
            QStringLiteral("[[\"Home\",\"About\"],[\"Bar\"],[\"Ask\"],false,true,true,false,false]"));
  EXPECT_FALSE(UnitTemplate(AppJs(), QStringLiteral("Home")).contains(QStringLiteral("id=\"Ask\"")));

  // The clashing names given up, every unit compiles and is cached.
  WriteView(Dir(), QStringLiteral("Home"), QString(),
            ControlXml(3001, QStringLiteral("askButton"), QStringLiteral("<Text><![CDATA[Go]]></Text>")));
  WriteView(Dir(), QStringLiteral("About"), QString(), ControlXml(1010, QStringLiteral("homeLabel")));
  WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"),
            ControlXml(1010, QStringLiteral("barLabel")));
  WriteView(Dir(), QStringLiteral("Ask"), QStringLiteral("<IsDialog>1</IsDialog>"),
            ControlXml(1010, QStringLiteral("question")));
  Record = Run();
  ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(Run().HasStatus(QStringLiteral("Skipping unmodified \"Home\"")));

  // The dialog renamed in the project file to the button's name, Home's
  // file untouched: Home's texts are current, but its refs name the
  // button, so it is compiled again and the clash reported.
  QFile::rename(Dir() + QStringLiteral("/__project/views/Ask.xml"), Dir() + QStringLiteral("/__project/views/askButton.xml"));
  WriteView(Dir(), QStringLiteral("askButton"), QStringLiteral("<IsDialog>1</IsDialog>"),
            ControlXml(1010, QStringLiteral("question")));
  WriteApp(UnitListsXml({QStringLiteral("Home"), QStringLiteral("About")}, {QStringLiteral("Bar")},
                        {QStringLiteral("askButton")}));
  Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing the \"Home\"")));
  EXPECT_EQ(Record.Errors,
            QStringList({QStringLiteral("The control \"askButton\" in \"Home\" bears the name of the dialog "
                                        "\"askButton\": a control and a view, frame or dialog of the app need names "
                                        "of their own. The control is left out.")}));
}

TEST_F(UnitsCompilerTest, ViewTextsWithQuotesAndBackslashesKeepTheScriptWhole)
{
  WriteApp(UnitListsXml({QStringLiteral("Home")}, {}, {QStringLiteral("Ask")}));
  WriteView(Dir(), QStringLiteral("Home"),
            QStringLiteral("<Classes>say \"hi\" it's \\</Classes><TransitionName>a\\u00</TransitionName>"
                           "<InAnimation>\\1</InAnimation><OutAnimation>line\u2028break</OutAnimation>"));
  WriteView(Dir(), QStringLiteral("Ask"),
            QStringLiteral("<IsDialog>1</IsDialog><DialogSize>s\"m</DialogSize><DialogFullscreen>x\\</DialogFullscreen>"
                           "<Classes>`${a}`</Classes>"));
  ASSERT_TRUE(Run().Success);
  const TNodeResult Node = RunAppJs(
    Out(), QStringLiteral(
             "const home = Home.data.call({});\n"
             "const ask = Ask.data.call({});\n"
             "console.log(JSON.stringify([home.classes, home.transitionName, home.inAnimation, home.outAnimation,\n"
             "  ask.size, ask.fullscreen, ask.classes]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output, QString::fromUtf8("[\"say \\\"hi\\\" it's \\\\\",\"a\\\\u00\",\"\\\\1\",\"line\u2028break\","
                                           "\"s\\\"m\",\"x\\\\\",\"`${a}`\"]"));
}

} // namespace OWN
} // namespace
