/*
 * Tests the plugin catalogue module, which reads vendor/plugin/plugin.xml below a root folder into
 * plugins and their components. The fixture tests load a shared set of test files and check load
 * order, IDs, fields, look-ups and localised paths. The folder tests write small plugin.xml files
 * into a temporary folder, build a catalogue on it, and compare what was kept with the messages
 * about what was skipped. Files must be in place before the catalogue is constructed. Two globals
 * matter here: ProgramConfig, whose language steers the paths, and AppPluginsModule, which one
 * test sets.
 */
#include <gtest/gtest.h>

#include "shared/apppluginsmodule.h"
#include "shared/exceptions.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using Vantaro::Tests::WriteBytes;
using Vantaro::Tests::TestDataDir;
using Vantaro::Tests::TTempHome;
using Vantaro::Tests::DigestPart;

// The tests append folder names straight to this path, as in Root + "acme/chart/", so the slash at
// its end is needed.
QString CatalogueRoot() { return TestDataDir(QStringLiteral("plugins/catalogue/")); }

// Builds the smallest plugin.xml the folder tests need. The arguments are pasted in as they are,
// so the caller escapes XML characters itself, or leaves them raw to damage the file on purpose.
// Without Components the plugin has an empty component list.
QByteArray PluginXml(const QByteArray& Vendor, const QByteArray& Name, const QByteArray& Components = {})
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AppPlugin><Name>" + Name + "</Name><Vendor>" + Vendor +
         "</Vendor><Components>" + Components + "</Components></AppPlugin>\n";
}

// Puts a settings object with the given interface language in place for the
// scope, and the previous one (usually none) back afterwards.
class TLanguageScope
{
public:
  // FSaved takes the old pointer in the initialiser list, before the body replaces the global.
  explicit TLanguageScope(const QString& Language) : FSaved(ProgramConfig)
  {
    FConfig = std::make_unique<TProgramConfig>();
    FConfig->GUI.Language = Language;
    ProgramConfig = FConfig.get();
  }
  // The global is put back before the members are destroyed, so it does not point at FConfig while
  // that object goes away.
  ~TLanguageScope() { ProgramConfig = FSaved; }

private:
  // Declared first, so the temporary home exists before the settings object is created and is
  // removed after that object is gone.
  TTempHome FHome;
  TProgramConfig* FSaved;
  std::unique_ptr<TProgramConfig> FConfig;
};

// Shared state for the tests on the fixture folder. The expected IDs are computed here on their
// own: a plugin ID is the digest part of vendor and name run together ("Acme" + "Chart"), and a
// component ID is the plugin ID followed by the digest part of the component's name.
class PluginCatalogue : public ::testing::Test
{
protected:
  // GoogleTest makes a new fixture object for each test, so a change to a component in one test
  // does not reach the next. The root is asked for again rather than taken from Root, because Root
  // is declared later and is not yet initialised at this point.
  TAppPluginsModule Catalogue{OWN::CatalogueRoot()};
  const QString Root = OWN::CatalogueRoot();
  const QString ChartID = DigestPart("AcmeChart");
  // Members are initialised in order of declaration, so ChartID has to stand above the component
  // IDs built from it.
  const QString ChartCompID = ChartID + DigestPart("Chart");
  const QString FeedCompID = ChartID + DigestPart("DataFeed");
  const QString MapsID = DigestPart("AcmeMaps");
  const QString MapCompID = MapsID + DigestPart("Map");
  // The vendor is given as UTF-8 bytes, which pins the encoding the digest is taken over: another
  // encoding of the accented letter would give another ID.
  const QString GaugeID = DigestPart("B\xC3\xA9ta OutilsGauge");
};

TEST_F(PluginCatalogue, LoadsVendorsAndPluginsInNameOrderWithTheirIds)
{
  // Folders that add no plugin are not reported either, so the list of messages is empty although
  // some fixture folders hold no usable plugin.xml.
  EXPECT_TRUE(Catalogue.LoadMessages().isEmpty()) << Catalogue.LoadMessages().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Catalogue.RootDirPath(), Root);

  // Vendor folders acme, Beta, zulu and plug-in folders chart, editor, Maps,
  // nofile, by name regardless of case. Folders without plugin.xml, and
  // plugin.xml files at the wrong depth (zulu/, zulu/deep/inner/), add nothing.
  const auto& plugins = Catalogue.Plugins();
  // An assertion that ends the test, because the loop and the indexes below rely on exactly three
  // plugins.
  ASSERT_EQ(plugins.size(), 3u);
  struct Expected
  {
    QString name, vendor, id, dir, vendorDir;
  };
  const Expected expected[] = {
    {QStringLiteral("Chart"), QStringLiteral("Acme"), ChartID, Root + QStringLiteral("acme/chart/"),
     Root + QStringLiteral("acme/")},
    {QStringLiteral("Maps"), QStringLiteral("Acme"), MapsID, Root + QStringLiteral("acme/Maps/"),
     Root + QStringLiteral("acme/")},
    {QStringLiteral("Gauge"), QString::fromUtf8("B\xC3\xA9ta Outils"), GaugeID, Root + QStringLiteral("Beta/gauge/"),
     Root + QStringLiteral("Beta/")},
  };
  for (size_t i = 0; i < plugins.size(); ++i) {
    EXPECT_EQ(plugins[i]->Name, expected[i].name);
    EXPECT_EQ(plugins[i]->Vendor, expected[i].vendor);
    EXPECT_EQ(plugins[i]->ID, expected[i].id);
    EXPECT_EQ(plugins[i]->DirPath, expected[i].dir);
    EXPECT_EQ(plugins[i]->VendorDirPath, expected[i].vendorDir);
  }

  const TAppPlugin& chart = *plugins[0];
  ASSERT_EQ(chart.Components.size(), 2u); // the CDATA-named component is skipped
  EXPECT_EQ(chart.Components[0]->ID, ChartCompID);
  EXPECT_EQ(chart.Components[1]->ID, FeedCompID);
  EXPECT_EQ(plugins[2]->Components.at(0)->ID, GaugeID + DigestPart("Jauge ronde"));
  // Each component points back at the very object the catalogue holds, not at a copy, so the
  // plugin must keep its address for as long as its components are used.
  for (const auto& comp : chart.Components)
    EXPECT_EQ(comp->PluginRef, &chart);
}

TEST_F(PluginCatalogue, ReadsEveryFieldOfTheFixture)
{
  // The indexes 0 and 1 rest on the load order checked in the test above: Chart first, then Maps.
  const TAppPlugin& chart = *Catalogue.Plugins().at(0);
  EXPECT_EQ(chart.VendorUrl, QStringLiteral("https://acme.example/"));
  EXPECT_EQ(chart.Description, QStringLiteral("Charts for your views."));
  ASSERT_EQ(chart.StyleFiles.size(), 2);
  // A style entry can be a path inside the plugin or a full web address, and its query is kept in
  // a field of its own, so the path does not end in "?v=2".
  EXPECT_EQ(chart.StyleFiles[0].Path, QStringLiteral("styles/chart.css"));
  EXPECT_EQ(chart.StyleFiles[0].Query, QStringLiteral("v=2"));
  EXPECT_EQ(chart.StyleFiles[1].Path, QStringLiteral("https://cdn.example/chart-theme.css"));
  ASSERT_EQ(chart.ScriptFiles.size(), 2);
  EXPECT_EQ(chart.ScriptFiles[0].TypeAttr, QStringLiteral("module"));
  EXPECT_EQ(chart.ScriptFiles[1].Path, QStringLiteral("scripts/legacy.js"));
  EXPECT_EQ(chart.ImagesFiles, (QStringList{QStringLiteral("images/logo.png"), QStringLiteral("images/empty.png")}));
  EXPECT_EQ(chart.OthersFiles, QStringList{QStringLiteral("files/data.json")});
  EXPECT_EQ(chart.FoldersPaths, QStringList{QStringLiteral("fonts/")});

  const TAppPluginComponent& comp = *chart.Components[0];
  EXPECT_EQ(comp.InsertName, QStringLiteral("chart"));
  EXPECT_EQ(comp.HtmlName, QStringLiteral("acme-chart"));
  EXPECT_EQ(comp.ModelProperty, QStringLiteral("value"));
  EXPECT_EQ(comp.Description, QStringLiteral("A line or bar chart."));
  EXPECT_FALSE(comp.UseLargeImage);
  EXPECT_EQ(comp.DegradeFromColor, QStringLiteral("#102030"));
  EXPECT_EQ(comp.DegradeToColor, QStringLiteral("#405060"));
  EXPECT_EQ(comp.BevelShadowColor, QStringLiteral("#708090"));
  EXPECT_EQ(comp.BevelHighlightColor, QStringLiteral("#a0b0c0"));

  // Each property is folded into name:insert name:type:default, so one comparison covers four
  // fields and the order. "Labels:labels:array:" thus means an empty default. The colon inside the
  // JSON default does no harm, as the texts are compared whole and not split again.
  QStringList props;
  for (const TPluginCompProp& p : comp.Properties)
    props << QStringList{p.Name, p.InsertName, p.AType, p.DefaultValue}.join(QLatin1Char(':'));
  EXPECT_EQ(props, (QStringList{QStringLiteral("Title:title:string:Sales"), QStringLiteral("Kind:kind:list:line"),
                                QStringLiteral("Labels:labels:array:"), QStringLiteral("Animated:animated:boolean:true"),
                                QStringLiteral("Options:options:json:{\"legend\": true}"),
                                QStringLiteral("Color:Color:string:")}));
  // The choices of a list property are one text with a line break between them.
  EXPECT_EQ(comp.Properties[1].ListValue, QStringLiteral("line\nbar\npie"));
  EXPECT_TRUE(comp.Properties[0].Translatable);
  EXPECT_TRUE(comp.Properties[4].RuntimeOnly);
  ASSERT_EQ(comp.Events.size(), 2);
  EXPECT_EQ(comp.Events[0].Name, QStringLiteral("OnClick"));
  EXPECT_EQ(comp.Events[1].Name, QStringLiteral("OnPointHover"));

  // The Maps fixture holds the present-but-empty cases.
  const TAppPlugin& maps = *Catalogue.Plugins().at(1);
  EXPECT_EQ(maps.Description, QString()); // plain text, not CDATA
  const TAppPluginComponent& map = *maps.Components.at(0);
  EXPECT_EQ(map.InsertName, QString());
  EXPECT_EQ(map.HtmlName, QString());
  EXPECT_FALSE(map.IsVisual);
  EXPECT_EQ(map.Width, 200);
  EXPECT_EQ(map.Height, 150);
  EXPECT_EQ(map.DegradeToColor, QString());
  EXPECT_EQ(map.Properties.at(0).AType, QString());
  EXPECT_FALSE(map.Properties.at(0).Translatable);
}

// Look-ups compare the whole text with case. A miss gives a null pointer, and the two kinds of ID
// do not mix: a component ID finds no plugin, and a plugin ID finds no component.
TEST_F(PluginCatalogue, LooksUpPluginsAndComponentsExactly)
{
  EXPECT_EQ(Catalogue.GetPluginById(MapsID), Catalogue.Plugins().at(1).get());
  EXPECT_EQ(Catalogue.GetPluginById(MapsID.toUpper()), nullptr);
  EXPECT_EQ(Catalogue.GetPluginById(QString()), nullptr);
  EXPECT_EQ(Catalogue.GetPluginById(ChartCompID), nullptr);

  EXPECT_EQ(Catalogue.GetPluginComponentByID(FeedCompID), Catalogue.Plugins().at(0)->Components.at(1).get());
  EXPECT_EQ(Catalogue.GetPluginComponentByID(MapCompID)->Name, QStringLiteral("Map"));
  EXPECT_EQ(Catalogue.GetPluginComponentByID(FeedCompID.toUpper()), nullptr);
  EXPECT_EQ(Catalogue.GetPluginComponentByID(ChartID), nullptr);

  // The key is the vendor, then space, hyphen, space, then the name.
  EXPECT_EQ(Catalogue.GetPluginFromVendorAndName(QStringLiteral("Acme - Maps")), Catalogue.Plugins().at(1).get());
  EXPECT_EQ(Catalogue.GetPluginFromVendorAndName(QString::fromUtf8("B\xC3\xA9ta Outils - Gauge")),
            Catalogue.Plugins().at(2).get());
  // Near misses of "Acme - Maps": no blanks, other case, one blank too many, the parts swapped,
  // and nothing at all.
  for (const char* miss : {"Acme-Maps", "acme - maps", "Acme -  Maps", "Maps - Acme", ""})
    EXPECT_EQ(Catalogue.GetPluginFromVendorAndName(QString::fromUtf8(miss)), nullptr) << miss;
}

TEST_F(PluginCatalogue, AnswersComponentFacts)
{
  EXPECT_TRUE(Catalogue.PluginComponentIsVisual(ChartCompID));
  EXPECT_FALSE(Catalogue.PluginComponentIsVisual(FeedCompID));

  int width = 0, height = 0;
  Catalogue.GetPluginComponentDimensions(ChartCompID, width, height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  // The same variables are used again, so this also shows that both sizes are overwritten: 320 by
  // 240 becomes 200 by 200.
  Catalogue.GetPluginComponentDimensions(FeedCompID, width, height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 200);

  // The palette writes the index into the component; the look-up reads it back.
  EXPECT_EQ(Catalogue.GetPluginComponentImageIndex(ChartCompID), -1);
  Catalogue.GetPluginComponentByID(ChartCompID)->ImageIndex = 42;
  EXPECT_EQ(Catalogue.GetPluginComponentImageIndex(ChartCompID), 42);

  EXPECT_EQ(Catalogue.GetPluginComponentPropType(ChartCompID, QStringLiteral("Kind")), QStringLiteral("list"));
  EXPECT_EQ(Catalogue.GetPluginComponentPropType(ChartCompID, QStringLiteral("Color")), QStringLiteral("string"));
  // "kind" is the insert name of the property Kind, so the search goes by property name, with
  // case. A property that is not found gives an empty text and does not raise, unlike an unknown
  // component.
  EXPECT_EQ(Catalogue.GetPluginComponentPropType(ChartCompID, QStringLiteral("kind")), QString());
  EXPECT_EQ(Catalogue.GetPluginComponentPropType(ChartCompID, QStringLiteral("Url")), QString());
}

// Pairs each call with its name, so that one loop can check them all and a failure says which one
// went wrong.
TEST_F(PluginCatalogue, ComponentLookUpsThatMissRaiseNamingTheId)
{
  // Has the form of a component ID, two parts of twelve digits, but belongs to no component in the
  // fixture.
  const QString unknown = QStringLiteral("0123456789ab0123456789ab");
  int width = 0, height = 0;
  const std::pair<const char*, std::function<void()>> calls[] = {
    {"PluginComponentIsVisual", [&] { Catalogue.PluginComponentIsVisual(unknown); }},
    {"GetPluginComponentImageIndex", [&] { Catalogue.GetPluginComponentImageIndex(unknown); }},
    {"GetPluginComponentDimensions", [&] { Catalogue.GetPluginComponentDimensions(unknown, width, height); }},
    {"GetPluginComponentPropType", [&] { Catalogue.GetPluginComponentPropType(unknown, QStringLiteral("Kind")); }},
    {"GetPluginComponentCompletionsFilePath", [&] { Catalogue.GetPluginComponentCompletionsFilePath(unknown); }},
    {"GetPluginComponentDeclarationFilePath", [&] { Catalogue.GetPluginComponentDeclarationFilePath(unknown); }},
    {"GetPluginComponentDeclarationsFilePath", [&] { Catalogue.GetPluginComponentDeclarationsFilePath(unknown); }},
    {"GetPluginComponentHelpIndexPathByID", [&] { Catalogue.GetPluginComponentHelpIndexPathByID(unknown); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      // Reached only when the call came back normally. It records a failure without ending the
      // test, so the remaining calls are still checked.
      ADD_FAILURE() << name << " did not raise";
    } catch (const ENotFoundError& error) {
      EXPECT_EQ(error.Message(), QStringLiteral("Missing plugin component with ID: 0123456789ab0123456789ab")) << name;
    }
  }
  // The call for the dimensions raised before it wrote to its output arguments, so both still hold
  // their starting value.
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  // Plug-in level paths answer empty for an unknown plug-in.
  EXPECT_EQ(Catalogue.GetPluginEditorCompletionsFile(unknown), QString());
  EXPECT_EQ(Catalogue.GetPluginEditorDeclarationsFile(unknown), QString());
  EXPECT_EQ(Catalogue.GetPluginHelpIndexPath(unknown), QString());
}

// A path is looked for under the current language first, then under en-US, and the en-US path is
// the answer even if no such file exists. The caller therefore gets a path to work with, but has
// to check that the file is there.
TEST_F(PluginCatalogue, PathsFallBackToEnUsWhenTheLanguageFileIsMissing)
{
  const QString chart = Root + QStringLiteral("acme/chart/");
  // The vendor's folder, needed because the declarations file of a plugin's editor is shared by
  // the vendor: for Maps it is acme/editor/, not acme/Maps/editor/.
  const QString acme = Root + QStringLiteral("acme/");
  const QString maps = Root + QStringLiteral("acme/Maps/");
  struct Case
  {
    // A callable rather than a stored result, because each case is asked twice, under different
    // settings.
    std::function<QString()> call;
    QString withoutConfig; // ProgramConfig null: en-US
    QString spanish;       // GUI.Language es-ES
  };
  // The file name follows the component's insert name, "chart", and not the "Chart" its ID is made
  // from.
  const Case cases[] = {
    // es-ES file present
    {[&] { return Catalogue.GetPluginComponentCompletionsFilePath(ChartCompID); },
     chart + QStringLiteral("editor/en-US/chart.completions.json"),
     chart + QStringLiteral("editor/es-ES/chart.completions.json")},
    {[&] { return Catalogue.GetPluginEditorCompletionsFile(ChartID); },
     chart + QStringLiteral("editor/en-US/completions.json"), chart + QStringLiteral("editor/es-ES/completions.json")},
    // only en-US present
    {[&] { return Catalogue.GetPluginComponentDeclarationFilePath(ChartCompID); },
     chart + QStringLiteral("editor/en-US/chart.declaration.d.ts"),
     chart + QStringLiteral("editor/en-US/chart.declaration.d.ts")},
    {[&] { return Catalogue.GetPluginComponentHelpIndexPathByID(FeedCompID); },
     chart + QStringLiteral("help/en-US/index.html"), chart + QStringLiteral("help/en-US/index.html")},
    {[&] { return Catalogue.GetPluginHelpIndexPath(ChartID); }, chart + QStringLiteral("help/en-US/index.html"),
     chart + QStringLiteral("help/en-US/index.html")},
    {[&] { return Catalogue.GetPluginEditorDeclarationsFile(MapsID); },
     acme + QStringLiteral("editor/en-US/declarations.d.ts"), acme + QStringLiteral("editor/en-US/declarations.d.ts")},
    // neither present: still the en-US path
    {[&] { return Catalogue.GetPluginComponentDeclarationsFilePath(ChartCompID); },
     chart + QStringLiteral("editor/en-US/chart.declarations.d.ts"),
     chart + QStringLiteral("editor/en-US/chart.declarations.d.ts")},
    {[&] { return Catalogue.GetPluginComponentCompletionsFilePath(FeedCompID); },
     chart + QStringLiteral("editor/en-US/DataFeed.completions.json"),
     chart + QStringLiteral("editor/en-US/DataFeed.completions.json")},
    {[&] { return Catalogue.GetPluginHelpIndexPath(MapsID); }, maps + QStringLiteral("help/en-US/index.html"),
     maps + QStringLiteral("help/en-US/index.html")},
  };
  // The first pass needs a null ProgramConfig. Settings left behind by another test would change
  // the language and make the expected paths wrong.
  ASSERT_EQ(ProgramConfig, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].call(), cases[i].withoutConfig) << "case " << i;
  {
    // The catalogue was built before this scope began, so the language must be read at the time of
    // each call and not remembered from loading.
    const OWN::TLanguageScope spanish(QStringLiteral("es-ES"));
    for (size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(cases[i].call(), cases[i].spanish) << "case " << i;
  }
}

TEST_F(PluginCatalogue, HelpFilesJsonListsEveryPluginInOrder)
{
  // Both arguments go in with one arg call, which fills all places in a single pass, so a percent
  // sign in the root path would not be taken for a place to fill. Maps is listed with its en-US
  // path although it has no help file.
  const QString expected =
    QStringLiteral("[{\"plugin\": \"Chart\", \"vendor\": \"Acme\", \"help\": \"%1acme/chart/help/en-US/index.html\"},"
                   "{\"plugin\": \"Maps\", \"vendor\": \"Acme\", \"help\": \"%1acme/Maps/help/en-US/index.html\"},"
                   "{\"plugin\": \"Gauge\", \"vendor\": \"%2\", \"help\": \"%1Beta/gauge/help/en-US/index.html\"}]")
      .arg(Root, QString::fromUtf8("B\xC3\xA9ta Outils"));
  EXPECT_EQ(Catalogue.GetPluginsHelpFilesJSON(), expected);
  // Checks the expected text itself: a slip in the literal above could otherwise pin a list that
  // no JSON parser accepts.
  EXPECT_FALSE(QJsonDocument::fromJson(expected.toUtf8()).isNull());
}

TEST(PluginCatalogueFolders, HelpFilesJsonStaysValidForAnyName)
{
  // A quote or backslash in a name or path must not break the page's list.
  QTemporaryDir root;
  // The doubled backslash is one character of the folder's name, which works where a backslash is
  // not a path separator. The root is passed on below without a slash at its end, yet the help
  // path has to come out with one.
  const QString dir = root.path() + QStringLiteral("/we\\ird/p/");
  // The vendor holds a backslash and the name holds quotes once the XML entities are resolved, the
  // two characters that JSON text must escape.
  WriteBytes(dir + QStringLiteral("plugin.xml"), OWN::PluginXml("Q\\uote", "Say &quot;hi&quot;"));
  const TAppPluginsModule catalogue(root.path());
  ASSERT_EQ(catalogue.Plugins().size(), 1u);

  // The result is parsed and its values compared, so any valid way of escaping passes.
  const QJsonDocument json = QJsonDocument::fromJson(catalogue.GetPluginsHelpFilesJSON().toUtf8());
  ASSERT_TRUE(json.isArray()) << catalogue.GetPluginsHelpFilesJSON().toStdString();
  const QJsonObject entry = json.array().at(0).toObject();
  EXPECT_EQ(entry.value(QLatin1String("plugin")).toString(), QStringLiteral("Say \"hi\""));
  EXPECT_EQ(entry.value(QLatin1String("vendor")).toString(), QStringLiteral("Q\\uote"));
  EXPECT_EQ(entry.value(QLatin1String("help")).toString(), dir + QStringLiteral("help/en-US/index.html"));
}

TEST(PluginCatalogueFolders, DamagedPluginFilesAreSkippedWithTheirReason)
{
  const QString root = TestDataDir(QStringLiteral("plugins/damaged/"));
  const TAppPluginsModule catalogue(root);

  // One sound plugin beside three damaged ones: a bad file costs its own plugin and does not stop
  // the loading.
  ASSERT_EQ(catalogue.Plugins().size(), 1u);
  EXPECT_EQ(catalogue.Plugins()[0]->Name, QStringLiteral("Good"));
  EXPECT_EQ(catalogue.Plugins()[0]->Components.at(0)->ID, DigestPart("VendorGood") + DigestPart("Widget"));

  // Folders by name: a-good, broken, noname, wrongroot.
  const QStringList messages = catalogue.LoadMessages();
  ASSERT_EQ(messages.size(), 3) << messages.join(QLatin1Char('\n')).toStdString();
  // Paired by index with the reasons below and with the messages, so all three must stay in folder
  // order.
  const char* const folders[] = {"broken", "noname", "wrongroot"};
  const char* const reasons[] = {"is not valid XML", "has no Name or no Vendor", "has no AppPlugin root element"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(messages[i].contains(root + QLatin1String("vendor/") + QLatin1String(folders[i]) +
                                     QLatin1String("/plugin.xml")))
      << messages[i].toStdString();
    EXPECT_TRUE(messages[i].contains(QLatin1String(reasons[i]))) << messages[i].toStdString();
  }
}

TEST(PluginCatalogueFolders, NamesThatCannotBeElementNamesSkipThePluginWithTheirReason)
{
  // Property, event and insert names become element names of view files.
  const struct
  {
    // XML placed inside the component of the bad plugin.
    const char* Component;
    // The name as the message quotes it, after XML entities are resolved: "a&lt;b" in the file
    // becomes "a<b" here. The empty text stands for an insert name that is present but empty,
    // which does not fall back to the property's name.
    const char* Bad;
  } Cases[] = {
    {"<Properties><Property><Name>Two words</Name></Property></Properties>", "Two words"},
    {"<Properties><Property><Name>9lives</Name></Property></Properties>", "9lives"},
    {"<Properties><Property><Name>Color</Name><InsertName>a&lt;b</InsertName><Translatable>true</Translatable>"
     "</Property></Properties>",
     "a<b"},
    {"<Properties><Property><Name>Color</Name><InsertName></InsertName><Translatable>true</Translatable>"
     "</Property></Properties>",
     ""},
    {"<Events><Event><Name>on\"click</Name></Event></Events>", "on\"click"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Component);
    QTemporaryDir root;
    // "bad" sorts before "good", so the good plugin also shows that loading goes on after a
    // refusal.
    WriteBytes(root.path() + QStringLiteral("/v/bad/plugin.xml"),
              OWN::PluginXml("V", "Bad", QByteArray("<Component><Name>Widget</Name>") + Case.Component + "</Component>"));
    // The accepted side of the rule. Digits, hyphen, dot and underscore may follow the first
    // letter, as in "color-2.x". The insert name with blanks and a comma passes because its
    // property is not translatable and so yields no element, whereas a property's own name is
    // checked even without that flag, as "Two words" shows.
    WriteBytes(root.path() + QStringLiteral("/v/good/plugin.xml"),
              OWN::PluginXml("V", "Good",
                        "<Component><Name>Widget</Name><Properties><Property><Name>Color_2</Name>"
                        "<InsertName>color-2.x</InsertName><Translatable>true</Translatable></Property>"
                        "<Property><Name>Size</Name><InsertName>not translated, no element</InsertName></Property>"
                        "</Properties>"
                        "<Events><Event><Name>OnClick</Name></Event></Events></Component>"));
    const TAppPluginsModule catalogue(root.path());
    ASSERT_EQ(catalogue.Plugins().size(), 1u);
    EXPECT_EQ(catalogue.Plugins()[0]->Name, QStringLiteral("Good"));
    ASSERT_EQ(catalogue.LoadMessages().size(), 1);
    EXPECT_EQ(catalogue.LoadMessages()[0],
              QStringLiteral("The plugin file \"") + root.path() +
                QStringLiteral("/v/bad/plugin.xml\" names a property or event \"") + QString::fromUtf8(Case.Bad) +
                QStringLiteral("\", which cannot be an XML element name; the plugin was skipped."));
  }
}

// Here the fault costs one component and the plugin stays, unlike the element name rule above,
// which drops the whole plugin.
TEST(PluginCatalogueFolders, TheDesignerLeavesOutComponentsWhoseInsertNameIsNoIdentifier)
{
  // A new control is named after the insert name: "rel widget" would make
  // "rel widget1", which the compiler refuses.
  QTemporaryDir root;
  const QString path = root.path() + QStringLiteral("/v/mixed/plugin.xml");
  // "my-chart" would do as an XML element name, but a hyphen cannot stand in a JavaScript
  // identifier. Empty and Plain differ on purpose: an insert name that is present but empty is
  // refused, while one that is absent is accepted.
  WriteBytes(path, OWN::PluginXml("V", "Mixed",
                            "<Component><Name>Rel</Name><InsertName>rel widget</InsertName></Component>"
                            "<Component><Name>Good</Name><InsertName>good_1</InsertName></Component>"
                            "<Component><Name>Dashed</Name><InsertName>my-chart</InsertName></Component>"
                            "<Component><Name>Empty</Name><InsertName></InsertName></Component>"
                            "<Component><Name>Plain</Name></Component>"));
  const TAppPluginsModule designer(root.path(), TAppPluginsModule::TReader::Designer);
  ASSERT_EQ(designer.Plugins().size(), 1u);
  QStringList kept;
  for (const auto& component : designer.Plugins()[0]->Components)
    kept.append(component->Name);
  EXPECT_EQ(kept, (QStringList{QStringLiteral("Good"), QStringLiteral("Plain")}));
  const QString pattern = QStringLiteral("The plugin file \"%1\" gives the component \"%2\" the insert name \"%3\", "
                                         "which is not a JavaScript identifier; the component was skipped.");
  // Comparing the whole list also fixes the order of the messages, which is that of the components
  // in the file, and shows that Good and Plain cause none.
  EXPECT_EQ(designer.LoadMessages(),
            (QStringList{pattern.arg(path, QStringLiteral("Rel"), QStringLiteral("rel widget")),
                         pattern.arg(path, QStringLiteral("Dashed"), QStringLiteral("my-chart")),
                         pattern.arg(path, QStringLiteral("Empty"), QString())}));

  // The compiler keeps them all, to say why it leaves out their controls.
  const TAppPluginsModule compiler(root.path());
  EXPECT_EQ(compiler.Plugins()[0]->Components.size(), 5u);
  EXPECT_TRUE(compiler.LoadMessages().isEmpty());
}

TEST(PluginCatalogueFolders, MissingOrEmptyRootGivesAnEmptyCatalogue)
{
  QTemporaryDir temp;
  const QString missing = temp.path() + QStringLiteral("/no-such-folder/");
  const TAppPluginsModule absent(missing);
  EXPECT_TRUE(absent.Plugins().empty());
  EXPECT_EQ(absent.GetPluginsHelpFilesJSON(), QStringLiteral("[]"));
  // Look-ups on an empty catalogue answer null as for any other miss.
  EXPECT_EQ(absent.GetPluginById(QStringLiteral("1cfea414140d")), nullptr);
  ASSERT_EQ(absent.LoadMessages().size(), 1);
  // The message quotes the root just as it was passed in, with its slash.
  EXPECT_EQ(absent.LoadMessages()[0],
            QStringLiteral("The plugins folder \"%1\" does not exist; no plugin was loaded.").arg(missing));

  // A file where the folder should be is no folder either.
  WriteBytes(temp.path() + QStringLiteral("/file"), "x");
  EXPECT_EQ(TAppPluginsModule(temp.path() + QStringLiteral("/file")).LoadMessages().size(), 1);

  // An existing empty folder is simply empty, with nothing to report.
  const TAppPluginsModule empty(temp.path());
  EXPECT_TRUE(empty.Plugins().empty());
  EXPECT_TRUE(empty.LoadMessages().isEmpty());
  EXPECT_EQ(empty.GetPluginsHelpFilesJSON(), QStringLiteral("[]"));
}

TEST(PluginCatalogueFolders, UnreadablePluginFileSkipsOnlyThatPlugin)
{
  QTemporaryDir root;
  WriteBytes(root.path() + QStringLiteral("/v/a/plugin.xml"), OWN::PluginXml("V", "Locked"));
  WriteBytes(root.path() + QStringLiteral("/v/b/plugin.xml"), OWN::PluginXml("V", "Open"));
  const QString locked = root.path() + QStringLiteral("/v/a/plugin.xml");
  // Takes all permissions away, so opening the file fails for an ordinary user.
  QFile::setPermissions(locked, QFileDevice::Permissions());
  QFile probe(locked);
  if (probe.open(QIODevice::ReadOnly)) {
    // Permissions do not bind this user (root): use a file that opens but
    // fails on the first read instead.
    probe.close();
    // The link takes the same name, and a link cannot be created over an existing file.
    QFile::remove(locked);
    // On Linux this opens for its own process, but reading from the start fails because nothing is
    // mapped at address zero. It covers the case of a file that opens and then cannot be read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), locked));
  }

  const TAppPluginsModule catalogue(root.path());
  ASSERT_EQ(catalogue.Plugins().size(), 1u);
  EXPECT_EQ(catalogue.Plugins()[0]->Name, QStringLiteral("Open"));
  ASSERT_EQ(catalogue.LoadMessages().size(), 1);
  EXPECT_TRUE(catalogue.LoadMessages()[0].contains(QLatin1String("cannot be read")));
}

TEST(PluginCatalogueFolders, DuplicatePluginsAreBothListed)
{
  QTemporaryDir root;
  // Same vendor and same name give the same ID from two folders. Only the widths, 10 and 20, tell
  // which of the two answered.
  WriteBytes(root.path() + QStringLiteral("/v1/first/plugin.xml"),
            OWN::PluginXml("Acme", "Chart", "<Component><Name>Chart</Name><Width>10</Width></Component>"));
  WriteBytes(root.path() + QStringLiteral("/v2/second/plugin.xml"),
            OWN::PluginXml("Acme", "Chart", "<Component><Name>Chart</Name><Width>20</Width></Component>"));
  const TAppPluginsModule catalogue(root.path());
  ASSERT_EQ(catalogue.Plugins().size(), 2u);
  const TAppPlugin& first = *catalogue.Plugins()[0];
  const TAppPlugin& second = *catalogue.Plugins()[1];
  EXPECT_EQ(first.ID, second.ID);

  // Objects and component facts come from the first in load order ...
  EXPECT_EQ(catalogue.GetPluginById(first.ID), &first);
  EXPECT_EQ(catalogue.GetPluginFromVendorAndName(QStringLiteral("Acme - Chart")), &first);
  int width = 0, height = 0;
  catalogue.GetPluginComponentDimensions(first.Components.at(0)->ID, width, height);
  EXPECT_EQ(width, 10);
  // ... while the plug-in level paths answer for the last.
  EXPECT_EQ(catalogue.GetPluginHelpIndexPath(first.ID), second.DirPath + QStringLiteral("help/en-US/index.html"));
  EXPECT_EQ(catalogue.GetPluginEditorDeclarationsFile(first.ID),
            second.VendorDirPath + QStringLiteral("editor/en-US/declarations.d.ts"));
}

TEST(PluginCatalogueFolders, DefaultCatalogueReadsTheUserPluginsFolder)
{
  // Must stand before the first catalogue, so that the default root lies in the temporary home and
  // not in the real one of whoever runs the tests.
  const TTempHome home;
  {
    // First run before the plug-ins folder is made: empty, with the reason.
    const TAppPluginsModule catalogue;
    EXPECT_TRUE(catalogue.Plugins().empty());
    ASSERT_EQ(catalogue.LoadMessages().size(), 1);
    EXPECT_TRUE(catalogue.LoadMessages()[0].contains(TProgramPaths::GetUserPluginsDirPath()));
  }
  const QString userPlugins = TProgramPaths::GetUserPluginsDirPath();
  // Ends the test before anything is written if the folder is not inside the temporary home.
  ASSERT_TRUE(userPlugins.startsWith(home.UserFolder()));
  WriteBytes(userPlugins + QStringLiteral("acme/chart/plugin.xml"), OWN::PluginXml("Acme", "Chart"));

  // Held by pointer so that the test can destroy the catalogue at a chosen moment and look at the
  // global afterwards.
  auto catalogue = std::make_unique<TAppPluginsModule>();
  EXPECT_EQ(catalogue->RootDirPath(), userPlugins);
  ASSERT_EQ(catalogue->Plugins().size(), 1u);
  EXPECT_EQ(catalogue->Plugins()[0]->DirPath, userPlugins + QStringLiteral("acme/chart/"));

  // The global never outlives the catalogue it names.
  AppPluginsModule = catalogue.get();
  // Destroying the catalogue the global names sets the global back to null, so later code finds no
  // catalogue instead of a dangling pointer.
  catalogue.reset();
  EXPECT_EQ(AppPluginsModule, nullptr);
}

} // namespace OWN
} // namespace
