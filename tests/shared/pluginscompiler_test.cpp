// Plug-ins in a compile: the included plug-ins' objects, component code,
// styles and component map; the script objects and elements of plug-in
// controls on views, containers, frames and dialogs; and the components or
// controls that cannot stand in the app, which are reported and left out.
// The catalogue is tests/data/pluginscompile/plugins: Testware/Gauge (a
// gauge and a ticker with real components), Other/Stars (a component
// without methods), Zed/Unused (never included) and Bad/Names (components
// whose names cannot be code).

#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/pluginscompiler.h"

#include "unitstesting.h"

#include <QTemporaryDir>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::AppPluginsModule;
using Vantaro::Shared::TAppPlugin;
using Vantaro::Shared::TAppPluginsModule;
using Vantaro::Shared::TPluginCompProp;
using Vantaro::Shared::TPluginsCompiler;

// The unit placeholders of the units tests, with the plug-in placeholders
// before them as the real template has them.
QByteArray PluginsAppJs()
{
  // The component placeholder stands after an entry without a trailing comma, so inserted entries
  // have to bring their own leading comma. The shared unit script opens with its own declaration
  // of KovComponents; that head is cut off here because the text above already declares it, and a
  // second const of the same name in one script is a syntax error in Node.
  return QByteArray("const KovComponents = {};\n"
                    "//__APP_PLUGINS_OBJECTS__\n"
                    "const pluginComponents = {\n"
                    "  base: 1\n"
                    "//__APP_PLUGINS_COMPONENTS__\n"
                    "};\n") +
         QByteArray(UnitsAppJs()).replace("\"use strict\";\nconst KovComponents = {};\n", "");
}

// Golden files hold the expected output for control scripts that are too long to spell out in a
// test. PluginFile reads the catalogue's own sources instead, so expectations built from it follow
// a change to a plug-in file, while a golden file has to be updated by hand.
QString PluginsGolden(const QString& Name)
{
  return ReadNormalized(TestDataDir(QStringLiteral("pluginscompile")) + QStringLiteral("/expected/") + Name);
}

QString PluginFile(const QString& RelPath)
{
  return ReadNormalized(TestDataDir(QStringLiteral("pluginscompile")) + QStringLiteral("/plugins/") + RelPath);
}

// Each test gets a fresh fixture with its own template, project and output folders. The usual path
// is WriteApp, then Run, then the readers: CacheText for the script of a single control, OutText
// for the written app, Template for the tags of a unit and RunApp for the behaviour in Node.
// WriteApp has to come before Run, because it sets AppPath.
class PluginsCompilerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteFakeTemplate(Home);
    // Written after the shared fake template, so that this app.js with the plug-in placeholders is
    // the one the compile finds.
    WriteBytes(TemplateFile(QStringLiteral("scripts/app.js")), PluginsAppJs());
    // The marker text in this file and in the style file shows whether a compile started from the
    // template's copy: it has to appear exactly once, ahead of the appended plug-in code.
    WriteBytes(TemplateFile(QStringLiteral("scripts/pluginscomps.js")), "/* plug-in components */\n");
    WriteBytes(TemplateFile(QStringLiteral("styles/pluginscomps.css")), "/* plug-in styles */\n");
    Catalogue = std::make_unique<TAppPluginsModule>(TestDataDir(QStringLiteral("pluginscompile")) +
                                                    QStringLiteral("/plugins"));
    // Run passes nothing but paths to the compile, so the test catalogue is provided through this
    // global, which has to be set before the first Run. The global only points to the catalogue;
    // the unique_ptr keeps the ownership.
    AppPluginsModule = Catalogue.get();
    // A fatal failure in SetUp keeps the test body from running. That matters here, because the
    // helpers below use the plug-ins they look up without checking them; the load messages tell
    // which plug-in did not come in.
    ASSERT_EQ(Catalogue->Plugins().size(), 4u) << Catalogue->LoadMessages().join(QLatin1Char('\n')).toStdString();
  }

  QString TemplateFile(const QString& RelPath) const
  {
    return Home.UserFolder() + QStringLiteral("Template/www/app/") + RelPath;
  }
  // Dir has no trailing slash and Out has one, so CacheText adds a slash of its own while OutText
  // joins directly. The cache lies inside the project folder, apart from the output.
  QString Dir() const { return Work.path() + QStringLiteral("/App"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString CacheText(const QString& Name) const { return ReadCacheNormalized(Dir() + QStringLiteral("/__cache/") + Name); }
  QString OutText(const QString& RelPath) const { return ReadNormalized(Out() + RelPath); }

  TAppPlugin* Plugin(const char* VendorAndName) const
  {
    // The key is the vendor and the name joined by " - ", as in "Testware - Gauge". Callers
    // dereference the result at once, so the key has to name a plug-in of the catalogue.
    return Catalogue->GetPluginFromVendorAndName(QLatin1String(VendorAndName));
  }
  // The ID of a component, by its plug-in and its position there.
  QString ComponentID(const char* VendorAndName, int Index) const
  {
    // The position counts within the plug-in: in "Testware - Gauge", 0 is the gauge and 1 is the
    // ticker. Reordering the components in the test catalogue changes what these tests place on
    // their views.
    return Plugin(VendorAndName)->Components.at(size_t(Index))->ID;
  }

  // A plug-in control node of Role for the component, with Extra children.
  QString PluginControl(int Role, const QString& Name, const QString& ID, const QString& Extra = QString()) const
  {
    // Extra is raw XML that follows the ID, such as Classes, Properties, Events or Html elements.
    // The tests use role 20000 for the gauge and the stars and 20001 for the ticker, which is the
    // non-visual one.
    return ControlXml(Role, Name, QStringLiteral("<ID>") + ID + QStringLiteral("</ID>") + Extra);
  }

  // A project whose Plugins element lists Included, with the view Home
  // holding HomeControls and, when given, the frame Bar and the dialog Dlg.
  void WriteApp(const QStringList& Included, const QString& HomeControls, const QString& BarControls = QString(),
                const QString& DlgControls = QString())
  {
    // An empty text means that there is no such unit. The same check decides below whether the
    // view file is written, so the project's lists and the files on disk agree.
    const QStringList Frames = BarControls.isEmpty() ? QStringList() : QStringList{QStringLiteral("Bar")};
    const QStringList Dialogs = DlgControls.isEmpty() ? QStringList() : QStringList{QStringLiteral("Dlg")};
    // The Plugins element holds one plug-in ID per line, and an empty list leaves its CDATA
    // section empty. A second call in the same test writes to the same project folder, so the next
    // Run compiles the changed app over the earlier output.
    AppPath = WriteProject(Dir(), UnitListsXml({QStringLiteral("Home")}, Frames, Dialogs) +
                                    QStringLiteral("<Plugins><![CDATA[") + Included.join(QStringLiteral("\r\n")) +
                                    QStringLiteral("]]></Plugins>"));
    // Home gets no marker element. The frame and the dialog are written as views too and differ
    // from it only by IsFrame or IsDialog.
    WriteView(Dir(), QStringLiteral("Home"), QString(), HomeControls);
    if (!BarControls.isEmpty())
      WriteView(Dir(), QStringLiteral("Bar"), QStringLiteral("<IsFrame>1</IsFrame>"), BarControls);
    if (!DlgControls.isEmpty())
      WriteView(Dir(), QStringLiteral("Dlg"), QStringLiteral("<IsDialog>1</IsDialog>"), DlgControls);
  }

  // Every call uses the same project and output folders, so a second Run meets the cache and the
  // files of the first. The tests that compile twice depend on this.
  TCompileRecord Run() { return Compile(AppPath, Out()); }

  // The template of the unit Name, as written into app.js.
  QString Template(const QString& Name) const
  {
    return UnitTemplate(OutText(QStringLiteral("www/app/scripts/app.js")), Name);
  }

  // Runs the compiled pluginscomps.js and app.js (with a stand-in for the
  // run-time's mixin) followed by Epilogue.
  TNodeResult RunApp(const QString& Epilogue) const
  {
    // The parts are joined into a single script, so the epilogue can read the app's top-level
    // constants. The component code comes before app.js because the pluginComponents object refers
    // to the components by name while it is being evaluated. The line feeds between the parts keep
    // a last line without one, or one ending in a comment, from swallowing the start of the next
    // part.
    return RunNode(QStringLiteral("const KovControl = {};\n") +
                   ReadText(Out() + QStringLiteral("www/app/scripts/pluginscomps.js")) + QLatin1Char('\n') +
                   ReadText(Out() + QStringLiteral("www/app/scripts/app.js")) + QLatin1Char('\n') + Epilogue);
  }

  // Home is the user folder that holds the template, not the view of the same name; Work holds the
  // project and the output.
  TTempHome Home;
  QTemporaryDir Work;
  std::unique_ptr<TAppPluginsModule> Catalogue;
  QString AppPath;
};

// ---- Objects, component code and the component map -------------------------------------

TEST_F(PluginsCompilerTest, IncludedPluginsBringObjectsComponentsAndStylesInCatalogueOrder)
{
  // Listed in another order and letter case than the catalogue's; Zed's
  // plug-in is not included.
  WriteApp({Plugin("Testware - Gauge")->ID.toUpper(), QStringLiteral("  "), Plugin("Other - Stars")->ID},
           ControlXml(1010, QStringLiteral("label1")));
  // Stars comes first although the project lists the gauge first, and the gauge's ID is found
  // although it is written in upper case. Within a plug-in the components keep their own order,
  // gauge before ticker.
  const QString Components = QStringLiteral("/* plug-in components */\n") +
                             PluginFile(QStringLiteral("Other/Stars/scripts/TestStars.control.js")) +
                             PluginFile(QStringLiteral("Testware/Gauge/scripts/TestGauge.control.js")) +
                             PluginFile(QStringLiteral("Testware/Gauge/scripts/TestTicker.control.js"));
  // Only the gauge has a style file here, so neither the stars nor the ticker adds anything after
  // the marker.
  const QString Styles = QStringLiteral("/* plug-in styles */\n") +
                         PluginFile(QStringLiteral("Testware/Gauge/styles/TestGauge.control.css"));

  // The second round starts with the output of the first already in place. If the compile appended
  // to that output, the component code and styles would appear twice and the exact comparisons
  // below would fail.
  for (int Compile = 1; Compile <= 2; ++Compile) {
    SCOPED_TRACE(Compile);
    const TCompileRecord Record = Run();
    ASSERT_TRUE(Record.Success) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(Record.IndexOfEvent(QStringLiteral("status: Preparing app plugins objects")),
              Record.IndexOfEvent(QStringLiteral("status: Preparing app plugins controls")));
    // The placeholder's own line feed remains after the inserted text, which is why three line
    // feeds follow the gauge's object: two from the object's empty line and one from the template.
    // The component entries start with ", " to continue after "base: 1" and are joined by a bare
    // comma.
    const QString AppJs = OutText(QStringLiteral("www/app/scripts/app.js"));
    // Each object file trimmed, followed by an empty line.
    EXPECT_TRUE(AppJs.startsWith(QStringLiteral("const KovComponents = {};\nconst OtherStars = { count: 5 };\n\n") +
                                 PluginFile(QStringLiteral("Testware/Gauge/scripts/object.js")).trimmed() +
                                 QStringLiteral("\n\n\nconst pluginComponents = {\n  base: 1\n"
                                                ", \"test-stars\": TestStars,\"test-gauge\": TestGauge,"
                                                "\"test-ticker\": TestTicker\n};\n")))
      << AppJs.left(1200).toStdString();
    EXPECT_FALSE(AppJs.contains(QStringLiteral("ZedUnused")));
    // The files start from the template's copies at every compile.
    EXPECT_EQ(OutText(QStringLiteral("www/app/scripts/pluginscomps.js")), Components);
    EXPECT_EQ(OutText(QStringLiteral("www/app/styles/pluginscomps.css")), Styles);
  }
  const TNodeResult Node = RunApp(QStringLiteral(
    "console.log(Object.entries(pluginComponents).map(([k, v]) => k + '=' + (v.name ?? v)).join() + ' ' +\n"
    "  TestwareGauge.clamp(120, 100) + ' ' + OtherStars.count);"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output,
            QStringLiteral("base=1,test-stars=TestStars,test-gauge=TestGauge,test-ticker=TestTicker 100 5"));
}

TEST_F(PluginsCompilerTest, WithoutPluginsThePlaceholdersEmptyAndATemplateWithoutTheFilesNeverDoublesThem)
{
  WriteApp({}, ControlXml(1010, QStringLiteral("label1")));
  ASSERT_TRUE(Run().Success);
  // Both placeholders are replaced by nothing, and the line feed that followed each one stays as
  // an empty line. No leading comma is written either, since there is no entry to continue.
  EXPECT_TRUE(OutText(QStringLiteral("www/app/scripts/app.js"))
                .startsWith(QStringLiteral("const KovComponents = {};\n\nconst pluginComponents = {\n  base: 1\n\n};")));
  EXPECT_EQ(OutText(QStringLiteral("www/app/scripts/pluginscomps.js")), QStringLiteral("/* plug-in components */\n"));

  // A user's template without the two files: the previous compile's output
  // files are not appended to a second time.
  ASSERT_TRUE(QFile::remove(TemplateFile(QStringLiteral("scripts/pluginscomps.js"))));
  // With both template files gone, the script has to equal the component's file alone, without the
  // marker that the first compile of this test wrote. The style file has to be absent from the
  // output, including any copy left by that first compile.
  ASSERT_TRUE(QFile::remove(TemplateFile(QStringLiteral("styles/pluginscomps.css"))));
  WriteApp({Plugin("Other - Stars")->ID}, ControlXml(1010, QStringLiteral("label1")));
  for (int Compile = 1; Compile <= 2; ++Compile) {
    SCOPED_TRACE(Compile);
    ASSERT_TRUE(Run().Success);
    EXPECT_EQ(OutText(QStringLiteral("www/app/scripts/pluginscomps.js")),
              PluginFile(QStringLiteral("Other/Stars/scripts/TestStars.control.js")));
    // No component of the plug-in has a style file: none is written.
    EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("www/app/styles/pluginscomps.css")));
  }
}

// ---- Plug-in controls -------------------------------------------------------------------

TEST_F(PluginsCompilerTest, ControlScriptObjectsAndTagsOnViewsContainersFramesAndDialogs)
{
  const QString Gauge = ComponentID("Testware - Gauge", 0);
  const QString Ticker = ComponentID("Testware - Gauge", 1);
  const QString Stars = ComponentID("Other - Stars", 0);
  // The values cover the conversions: quotes and a final backslash that need escaping, blanks and
  // a line break around Size that are trimmed to "large", "True" that becomes a real boolean, and
  // JSON that becomes an object. Unknown is not a property of the component and must not reach the
  // object.
  const QString GaugeProperties = QStringLiteral(
    "<Properties><Caption><![CDATA[Fuel \"tank\" C:\\]]></Caption><Value><![CDATA[40]]></Value>"
    "<Color><![CDATA[#ff0000]]></Color><Icon><![CDATA[bi bi-fuel-pump]]></Icon><Size><![CDATA[ large\r\n]]></Size>"
    "<Marks><![CDATA[empty\r\n\r\n half \r\nfull\\]]></Marks><ShowValue><![CDATA[True]]></ShowValue>"
    "<Options><![CDATA[{ \"max\": 80, \"step\": 20 }]]></Options><Unknown><![CDATA[x]]></Unknown></Properties>");
  // The two handlers use different names: Click writes through view, while Change uses self and
  // event. Together they show that a handler's prologue makes all three available to the user's
  // code.
  const QString GaugeEvents = QStringLiteral("<Events><Click><![CDATA[view.clicks = (view.clicks || 0) + 1;]]></Click>"
                                             "<Change><![CDATA[self.caption = 'Level ' + event;]]></Change></Events>");
  // The same gauge component stands directly on the view, in a container, in a frame and in a
  // dialog, because the tag and the form of self depend on the place. The ticker stands once on
  // the view, where it is accepted, and once in the container, where it is not.
  WriteApp({Plugin("Testware - Gauge")->ID, Plugin("Other - Stars")->ID},
           PluginControl(20000, QStringLiteral("g1"), Gauge,
                         QStringLiteral("<Classes>wide 'x'</Classes>") + GaugeProperties + GaugeEvents +
                           QStringLiteral("<Html><![CDATA[<b>inner</b>]]></Html>")) +
             PluginControl(20001, QStringLiteral("t1"), Ticker,
                           QStringLiteral("<Properties><Interval><![CDATA[]]></Interval>"
                                          "<Enabled><![CDATA[]]></Enabled></Properties>"
                                          "<Events><Tick><![CDATA[self.count = (self.count || 0) + 1;]]></Tick>"
                                          "</Events>")) +
             ControlXml(1001, QStringLiteral("box"),
                        QStringLiteral("<Controls>") +
                          PluginControl(20000, QStringLiteral("g2"), Gauge) +
                          PluginControl(20001, QStringLiteral("tickerInBox"), Ticker) +
                          PluginControl(20000, QStringLiteral("s1"), Stars) + QStringLiteral("</Controls>")) +
             ControlXml(1002, QStringLiteral("fc"), QStringLiteral("<FrameView>Bar</FrameView>")),
           PluginControl(20000, QStringLiteral("fg"), Gauge, QStringLiteral("<Classes>c</Classes>") + GaugeEvents),
           PluginControl(20000, QStringLiteral("dg"), Gauge, GaugeEvents));
  // A control that is left out doesn't stop the compile: the checks below read the scripts and
  // tags of all the others from this same run.
  const TCompileRecord Record = Run();
  // The non-visual control inside the container is left out, and said so.
  ASSERT_EQ(Record.Errors, QStringList{QStringLiteral("The control \"tickerInBox\" in \"Home\" can't stand inside a "
                                                      "container. The control is left out.")});

  // A cached control script is named after its unit and its control, as in Home-g1_control.js, so
  // equal control names in different units don't collide.
  EXPECT_EQ(CacheText(QStringLiteral("Home-g1_control.js")), PluginsGolden(QStringLiteral("g1.js")));
  EXPECT_EQ(CacheText(QStringLiteral("Home-t1_control.js")), PluginsGolden(QStringLiteral("t1.js")));
  // Without a Properties element no property is written; without an Events
  // element the user-code placeholders stay; a component without a methods
  // file gets its members only.
  EXPECT_EQ(CacheText(QStringLiteral("Home-g2_control.js")), PluginsGolden(QStringLiteral("g2.js")));
  EXPECT_EQ(CacheText(QStringLiteral("Home-s1_control.js")),
            QStringLiteral("\n          s1: {\n            name: \"s1\",\n            classes: \"\",\n"
                           "            event: null,\n          },\n"));
  // On a frame: the name with its random suffix, the frame's class and the
  // frames form of self; in a dialog the dialogs form.
  EXPECT_EQ(WithoutRandomSuffixes(CacheText(QStringLiteral("Bar-fg_control.js"))), PluginsGolden(QStringLiteral("fg.js")));
  // The gauge has three functions, clickHandler, changeHandler and setLevel, and each one sets up
  // self for itself; hence the count of three.
  EXPECT_EQ(CacheText(QStringLiteral("Dlg-dg_control.js")).count(QStringLiteral("    self = dialogs[\"Dlg\"].dg;\n")),
            3);
  // The refused ticker gets no script at all, so nothing of it can be picked up from the cache
  // later.
  EXPECT_FALSE(QFileInfo::exists(Dir() + QStringLiteral("/__cache/Home-tickerInBox_control.js")));

  const QString Tags = Template(QStringLiteral("Home"));
  // Only the gauge gets a v-model, bound to its value; the ticker and the stars get v-bind alone.
  // The Html of g1 becomes the content of its element. A control in a frame is reached through the
  // frame control that shows it, so fg on Bar becomes fc.frameView.fg in the tags of Home.
  EXPECT_TRUE(Tags.contains(QStringLiteral(
    "<test-gauge v-bind=\"g1\" v-model=\"g1.value\"><b>inner</b></test-gauge>"
    "<test-ticker v-bind=\"t1\"></test-ticker>"
    "<kov-container v-bind=\"box\"><test-gauge v-bind=\"g2\" v-model=\"g2.value\"></test-gauge>"
    "<test-stars v-bind=\"s1\"></test-stars></kov-container>"
    "<kov-frame v-bind=\"fc\"><test-gauge v-bind=\"fc.frameView.fg\" v-model=\"fc.frameView.fg.value\"></test-gauge>"
    "</kov-frame>")))
    << Tags.toStdString();
  EXPECT_FALSE(Tags.contains(QStringLiteral("tickerInBox")));

  // The objects as the app reads them: typed members, spliced handlers.
  const TNodeResult Node = RunApp(QStringLiteral(
    "const home = Home.data.call({});\n"
    "const g1 = home.g1;\n"
    "const views = { Home: home };\n"
    "globalThis.app = { _getCurrentView: () => home, _getLoadedViews: () => views, _getLoadedFrames: () => ({}),\n"
    "  _getLoadedDialogs: () => ({}) };\n"
    "g1.clickHandler('e1');\n"
    "g1.changeHandler(60);\n"
    "const level = g1.setLevel(140);\n"
    "home.t1.tickHandler(null);\n"
    "console.log(JSON.stringify([g1.name, g1.classes, g1.caption, g1.value, g1.color, g1.icon, g1.size, g1.marks,\n"
    "  g1.showValue, g1.options, g1.event, home.clicks, level, home.t1.interval, home.t1.enabled, home.t1.count,\n"
    "  'Unknown' in g1, Object.keys(home.g2).join()]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  // These are the values after the handlers ran. The caption is "Level 60" because
  // changeHandler(60) replaced the original text, and event still holds that 60. One click gives
  // clicks 1, and setLevel(140) returns 100 and leaves it in value in place of 40. The ticker's
  // empty Interval reads as null and its empty Enabled as false. The keys of g2 show that without
  // a Properties element only the fixed members and the methods exist.
  EXPECT_EQ(Node.Output,
            QStringLiteral("[\"g1\",\"wide 'x'\",\"Level 60\",100,\"#ff0000\",\"bi bi-fuel-pump\",\"large\","
                           "[\"empty\",\"half\",\"full\\\\\"],true,{\"max\":80,\"step\":20},60,1,100,null,false,1,"
                           "false,\"name,classes,event,clickHandler,changeHandler,setLevel\"]"));
}

// The methods of a component are filled in one pass: a control's code that
// names the methods' placeholders (another event's, the prologues') runs as
// typed, and no other handler takes it in.
TEST_F(PluginsCompilerTest, EventCodeNamingTheMethodsPlaceholdersRunsAsTyped)
{
  // The placeholders are placed inside a JavaScript string, where // starts no comment, so correct
  // output carries them as plain text. A further replacement pass would put code into that string.
  // The last name is in lower case, so a replacement that ignores case would show as well.
  const QString Names = QStringLiteral("//__APP_PLUGIN_CLICK_USER_CODE__ //__APP_PLUGIN_CHANGE_USER_CODE__ "
                                       "//__APP_PLUGIN_EVENT_START_CODE__ //__app_plugin_method_start_code__");
  WriteApp({Plugin("Testware - Gauge")->ID},
           PluginControl(20000, QStringLiteral("g1"), ComponentID("Testware - Gauge", 0),
                         QStringLiteral("<Events><Click><![CDATA[view.clicked = 'click ") + Names +
                           QStringLiteral("';]]></Click><Change><![CDATA[view.changed = 'change ") + Names +
                           QStringLiteral("';]]></Change></Events>")));
  ASSERT_TRUE(Run().Success);
  // The handlers find the view and the control through app, so a small substitute has to be set
  // before the first handler is called. The clicked value is saved before changeHandler runs and
  // read again afterwards, which shows that Change did not run or alter the code of Click.
  const TNodeResult Node = RunApp(QStringLiteral(
    "const home = Home.data.call({});\n"
    "const views = { Home: home };\n"
    "globalThis.app = { _getCurrentView: () => home, _getLoadedViews: () => views, _getLoadedFrames: () => ({}),\n"
    "  _getLoadedDialogs: () => ({}) };\n"
    "home.g1.clickHandler('e1');\n"
    "const clicked = home.clicked;\n"
    "home.g1.changeHandler(60);\n"
    "console.log(JSON.stringify([clicked, home.changed, home.clicked]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  const QString Click = QStringLiteral("click ") + Names;
  const QString Change = QStringLiteral("change ") + Names;
  // Names contains no character that JSON escapes, so the expected output can be put together from
  // the plain texts.
  EXPECT_EQ(Node.Output, QStringLiteral("[\"") + Click + QStringLiteral("\",\"") + Change + QStringLiteral("\",\"") +
                           Click + QStringLiteral("\"]"));
  const QString Script = CacheText(QStringLiteral("Home-g1_control.js"));
  // If inserted code were searched again, the Click text inside would pull in the Change code, and
  // the Change text would then appear twice in the script.
  EXPECT_EQ(Script.count(Click), 1);
  EXPECT_EQ(Script.count(Change), 1);
}

// Refusals come at two levels. The components of the included plug-ins are checked first, then the
// controls in the order of the view. A broken component is therefore reported even when no control
// uses it, and BadInsert appears twice: once for itself and once for badOne, which uses it. The
// control "gone" has an ID that begins with an installed plug-in's ID, so the plug-in part alone
// is not enough for a match.
TEST_F(PluginsCompilerTest, MissingOrUnusableComponentsAreReportedAndLeftOut)
{
  // Bad's plug-in included: each of its four components is refused with its
  // reason. Zed's is not included: no component of it renders the element
  // of its control, which is refused too.
  WriteApp({Plugin("Bad - Names")->ID, Plugin("Testware - Gauge")->ID},
           PluginControl(20000, QStringLiteral("gone"), Plugin("Testware - Gauge")->ID + QStringLiteral("0123456789ab")) +
             PluginControl(20000, QStringLiteral("badOne"), ComponentID("Bad - Names", 0)) +
             PluginControl(20000, QStringLiteral("zed1"), ComponentID("Zed - Unused", 0),
                           QStringLiteral("<Properties><Text><![CDATA[z]]></Text></Properties>")) +
             PluginControl(20000, QStringLiteral("g1"), ComponentID("Testware - Gauge", 0)));
  TCompileRecord Record = Run();
  // The compile counts as failed, yet it still writes an app without the refused parts, and the
  // checks below read and run that app.
  EXPECT_FALSE(Record.Success);
  EXPECT_EQ(Record.Errors,
            QStringList({
              QStringLiteral("Invalid plug-in component \"BadInsert\" of the plug-in \"Names\": its insert name "
                             "\"bad-name\" is not a JavaScript identifier. The component is left out."),
              QStringLiteral("Invalid plug-in component \"BadElement\" of the plug-in \"Names\": its element name "
                             "\"bad element\"\" is not a valid element name. The component is left out."),
              QStringLiteral("Invalid plug-in component \"BadProperty\" of the plug-in \"Names\": the insert name "
                             "\"a.b\" of its property \"Weird\" is not a JavaScript identifier. The component is left "
                             "out."),
              QStringLiteral("Invalid plug-in component \"Window\" of the plug-in \"Names\": its insert name "
                             "\"window\" can't be used: the app run-time or the browser already uses this name. The "
                             "component is left out."),
              QStringLiteral("The plug-in component of the control \"gone\" in \"Home\" is not installed. The control "
                             "is left out."),
              QStringLiteral("The plug-in component \"BadInsert\" of the control \"badOne\" in \"Home\" can't be used: "
                             "its insert name \"bad-name\" is not a JavaScript identifier. The control is left out."),
              QStringLiteral("The plug-in \"Unused\" of the control \"zed1\" in \"Home\" is not included in the app. "
                             "The control is left out."),
            }))
    << Record.Errors.join(QLatin1Char('\n')).toStdString();
  // The four refused components leave neither an entry nor a stray comma: the first usable
  // component follows "base: 1" directly.
  EXPECT_TRUE(OutText(QStringLiteral("www/app/scripts/app.js"))
                .contains(QStringLiteral("  base: 1\n, \"test-gauge\": TestGauge,\"test-ticker\": TestTicker\n};")));
  // The tag of g1 comes right after the sidebar, although three refused controls stand before it
  // on the view, so they left nothing in the template.
  const QString Tags = Template(QStringLiteral("Home"));
  EXPECT_TRUE(Tags.endsWith(QStringLiteral("<kov-sidebar v-bind=\"app.sidebar\"></kov-sidebar>"
                                           "<test-gauge v-bind=\"g1\" v-model=\"g1.value\"></test-gauge></div></transition>")))
    << Tags.toStdString();
  // The refused controls have to be missing from the view's data too, not just from its tags.
  const TNodeResult Node =
    RunApp(QStringLiteral("const home = Home.data.call({});\n"
                          "console.log(['gone', 'badOne', 'zed1', 'g1'].map((n) => n in home).join());"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output, QStringLiteral("false,false,false,true"));

  // Left out, not cached: the next compile reports the controls again.
  Record = Run();
  EXPECT_FALSE(Record.Success);
  // The filter keeps the three control messages; those about components say "of the plug-in"
  // instead. A refused control that had been stored in the cache could pass the second compile
  // without its message.
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("of the control")).size(), 3);
}

// Calls the conversion directly, without a project or a compile, so that each kind can be checked
// on its exact output line.
TEST_F(PluginsCompilerTest, PropertyMembersByKind)
{
  // Each row gives a kind, the value as stored in the project and the whole member line, with its
  // indent and trailing comma. In quoted kinds, quotes become \x22 and \x27 and line breaks become
  // \r and \n, so a value can't end its own string. Booleans ignore letter case, and a blank one
  // is false. Blank JSON becomes null, which keeps the object literal valid where an empty value
  // would break it.
  const struct
  {
    const char* Kind;
    QString Value;
    QString Member;
  } Cases[] = {
    {"string", QStringLiteral("It's \"here\"\r\nnext"), QStringLiteral("            p: \"It\\x27s \\x22here\\x22\\r\\nnext\",")},
    {"icon", QStringLiteral("bi bi-x"), QStringLiteral("            p: \"bi bi-x\",")},
    {"color", QStringLiteral("#fff\\"), QStringLiteral("            p: \"#fff\\\\\",")},
    {"list", QStringLiteral("  large \r\n"), QStringLiteral("            p: \"large\",")},
    {"array", QStringLiteral("a\r\n\r\n b \nc\""), QStringLiteral("            p: [\"a\", \"\", \"b\", \"c\\x22\"],")},
    {"array", QString(), QStringLiteral("            p: [],")},
    {"boolean", QStringLiteral("True"), QStringLiteral("            p: true,")},
    {"boolean", QStringLiteral("FALSE"), QStringLiteral("            p: false,")},
    {"boolean", QStringLiteral(" "), QStringLiteral("            p: false,")},
    {"json", QStringLiteral("{ \"a\": 1 }"), QStringLiteral("            p: { \"a\": 1 },")},
    {"json", QStringLiteral(" \r\n"), QStringLiteral("            p: null,")},
    {"number", QStringLiteral("12"), QStringLiteral("            p: 12,")},
    // The kind is compared exactly: any other spelling is an unlisted kind.
    {"String", QStringLiteral("raw"), QStringLiteral("            p: raw,")},
  };
  for (const auto& Case : Cases) {
    TPluginCompProp Prop;
    // Name and InsertName differ in letter case on purpose: the expected lines start with "p:",
    // which shows that the insert name is the one written.
    Prop.Name = QStringLiteral("P");
    Prop.InsertName = QStringLiteral("p");
    Prop.AType = QLatin1String(Case.Kind);
    EXPECT_EQ(TPluginsCompiler::GetPropertyMember(Prop, Case.Value), Case.Member) << Case.Kind;
  }
}

} // namespace OWN
} // namespace
