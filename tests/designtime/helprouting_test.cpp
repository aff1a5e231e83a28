// Help routing: the help page of the app, its views, frames and dialogs and
// its controls for the property panel, the events editor and the style
// panel, in the interface language; the plug-in control's own page.
#include "designtime/controls/plugincontrols.h"
#include "controltesting.h"
#include "designtime/controls/viewcontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "projecttesting.h"
#include "shared/apppluginsmodule.h"
#include "shared/exceptions.h"
#include "shared/programconfig.h"
#include "support/temphome.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
namespace Shared = Vantaro::Shared;

// Gives the routing tests an app with a view, a frame and a dialog, some controls in the view, and
// a temporary program folder with English and Spanish help folders. The tests hand these objects
// to THelpRouting and compare the topic, anchor and file path that come back. The routing depends
// on process-wide state, namely the program configuration, the program folder and the plug-in
// catalogue, so this state must be in place before a call. TearDown puts back the first two; the
// test that installs a catalogue clears it itself.
class HelpRoutingTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    App.SetWidth(360);
    App.SetHeight(640);
    // The first flag asks for a frame and the second for a dialog; with neither set the result is
    // a plain view.
    View = App.CreateNewView(false, false);
    Frame = App.CreateNewView(true, false);
    Dialog = App.CreateNewView(false, true);
    pugi::xml_document Doc;
    // The button b1 sits inside the container c1, so finding it by name takes a search through
    // nested controls. If parsing fails, SetUp ends here and GoogleTest skips the test body, but
    // it still runs TearDown.
    ASSERT_TRUE(Doc.load_string(R"(<Controls>
        <Control Role="1001"><Name>c1</Name><Controls><Control Role="3001"><Name>b1</Name></Control></Controls></Control>
        <Control Role="6002"><Name>timer1</Name></Control>
        <Control Role="9999"><Name>unknown1</Name></Control>
      </Controls>)"));
    View->Controls.LoadFromXML(Doc.child("Controls"));

    Shared::ProgramConfig = new Shared::TProgramConfig();
    // Only the folders are made, without any page in them: the routing decides by the language
    // folder and returns the path of a program page even though no such file is there.
    QDir().mkpath(Program.path() + QStringLiteral("/Help/en-US"));
    QDir().mkpath(Program.path() + QStringLiteral("/Help/es-ES"));
    Shared::TProgramPaths::SetProgramFolderOverride(Program.path() + QLatin1Char('/'));
  }

  void TearDown() override
  {
    // The folder is deleted together with the fixture, so an override left in place would point
    // later tests in the same process at a path that is gone.
    Shared::TProgramPaths::SetProgramFolderOverride(QString());
    delete Shared::ProgramConfig;
    // Cleared after the delete so that nothing can reach the freed configuration through the
    // global pointer.
    Shared::ProgramConfig = nullptr;
  }

  QString HelpPage(const char* Language, const QString& Topic) const
  {
    return Program.path() + QStringLiteral("/Help/") + QLatin1String(Language) + QLatin1Char('/') + Topic;
  }

  // Looks only in the view, the one document that SetUp fills with controls.
  const TControlBase* Control(const char* Name) const { return View->Controls.GetControlByName(QLatin1String(Name)); }

  // Declared before App, so it is built before the app and destroyed after it.
  TTempHome Home;
  TStagedProgramFolder Staged;
  TAppModule App;
  QTemporaryDir Program;
  // App creates these three documents, and the fixture never deletes them.
  TViewDocument* View = nullptr;
  TViewDocument* Frame = nullptr;
  TViewDocument* Dialog = nullptr;
};

TEST_F(HelpRoutingTest, EachPanelRoutesTheAppItsDocumentsAndItsControlsToTheirPages)
{
  // Two rows stand out: the app is the only object whose events page differs from its property
  // page, and a frame gets its own page from the first two panels but the view's page from the
  // style panel.
  const struct
  {
    THelpObject Object;
    const char* Name;
    const char* Properties; // property panel and events editor, unless Events says otherwise
    const char* Events;
    const char* Style;
  } Cases[] = {
    {&App, "app", "app-options.html", "app-events.html", "app-options.html"},
    {View, "view", "app-view.html", "app-view.html", "app-view.html"},
    {Frame, "frame", "app-frame.html", "app-frame.html", "app-view.html"},
    {Dialog, "dialog", "app-dialog.html", "app-dialog.html", "app-dialog.html"},
    {Control("b1"), "button", "control-push-button.html", "control-push-button.html", "control-push-button.html"},
    {Control("c1"), "container", "control-container.html", "control-container.html", "control-container.html"},
    {Control("timer1"), "timer", "control-timer.html", "control-timer.html", "control-timer.html"},
    // A control whose type this build does not know, and nothing at all:
    // the index page.
    {Control("unknown1"), "raw", "", "", ""},
    {nullptr, "nothing", "", "", ""},
  };
  for (const auto& Case : Cases) {
    // The property panel and the events editor pass their own anchors, different ones here, so a
    // mix-up would show. The style panel takes none and, for these objects, answers
    // "#style-options".
    const THelpPage Properties = THelpRouting::ControlHelp(Case.Object, QStringLiteral("#text-variable"));
    const THelpPage Events = THelpRouting::CodeEditorControlHelp(Case.Object, QStringLiteral("#click-event"));
    const THelpPage Style = THelpRouting::ControlHelpFromStyleInspector(Case.Object);
    EXPECT_EQ(Properties.Topic, QLatin1String(Case.Properties)) << Case.Name;
    EXPECT_EQ(Properties.Anchor, QStringLiteral("#text-variable")) << Case.Name;
    EXPECT_EQ(Events.Topic, QLatin1String(Case.Events)) << Case.Name;
    EXPECT_EQ(Events.Anchor, QStringLiteral("#click-event")) << Case.Name;
    EXPECT_EQ(Style.Topic, QLatin1String(Case.Style)) << Case.Name;
    EXPECT_EQ(Style.Anchor, QStringLiteral("#style-options")) << Case.Name;
    for (const THelpPage* Page : {&Properties, &Events, &Style}) {
      EXPECT_EQ(Page->Kind, THelpPage::TKind::Program) << Case.Name;
      // An unknown object leaves Topic empty, yet FilePath already names index.html. The expected
      // name is therefore filled in here before the paths are compared.
      const QString Topic = Page->Topic.isEmpty() ? QStringLiteral("index.html") : Page->Topic;
      EXPECT_EQ(Page->FilePath, HelpPage("en-US", Topic)) << Case.Name;
    }
    // A plug-in page of a built-in object is nothing.
    EXPECT_TRUE(THelpRouting::AppPluginControlHelp(Case.Object, QStringLiteral("x")).IsEmpty()) << Case.Name;
  }
}

TEST_F(HelpRoutingTest, ProgramPagesFollowTheInterfaceLanguageWhileItsHelpIsInstalled)
{
  Shared::ProgramConfig->GUI.Language = QStringLiteral("es-ES");
  // The language is read at each call, so changing it after SetUp is enough.
  THelpPage Page = THelpRouting::ControlHelpFromStyleInspector(Frame);
  EXPECT_EQ(Page.FilePath, HelpPage("es-ES", QStringLiteral("app-view.html")));
  EXPECT_EQ(Page.Url().toString(), QUrl::fromLocalFile(Page.FilePath).toString() + QStringLiteral("#style-options"));
  EXPECT_TRUE(Page.Url().toString().startsWith(QStringLiteral("file:///")));

  // There is no fr-FR folder under Help, so the English page is returned.
  Shared::ProgramConfig->GUI.Language = QStringLiteral("fr-FR");
  Page = THelpRouting::ControlHelp(&App, QString());
  EXPECT_EQ(Page.FilePath, HelpPage("en-US", QStringLiteral("app-options.html")));
  // With an empty anchor the address ends at the file name, without a trailing "#".
  EXPECT_EQ(Page.Url().toString(), QUrl::fromLocalFile(Page.FilePath).toString());
}

TEST_F(HelpRoutingTest, APluginControlOpensItsPluginsPageAtItsComponentsAnchor)
{
  // The test catalogue's chart plug-in has an English page only; a copy
  // gets a Spanish one.
  QTemporaryDir Plugins;
  // Works on a copy because the test later writes a Spanish page into the plug-in's folder, which
  // must not end up in the test data.
  CopyTree(TestDataDir(QStringLiteral("plugins/catalogue")), Plugins.path());
  Shared::TAppPluginsModule Catalogue(Plugins.path());
  // The global points at a local object, so it has to be changed before Catalogue goes out of
  // scope.
  Shared::AppPluginsModule = &Catalogue;
  QString ChartID;
  QString ChartDir;
  for (const auto& Plugin : Catalogue.Plugins())
    for (const auto& Component : Plugin->Components)
      if (Component->Name == QLatin1String("Chart")) {
        ChartID = Component->ID;
        ChartDir = Plugin->DirPath;
      }
  ASSERT_FALSE(ChartID.isEmpty());
  TPluginVisualControl Chart(ViewRect, ChartID);

  // The interface language has no page: the English one.
  Shared::ProgramConfig->GUI.Language = QStringLiteral("es-ES");
  // The anchor is built from the component and the given part: "onclick-event" becomes
  // "#chart-onclick-event". With nothing given, as in the calls below, just "#chart" is left.
  THelpPage Page = THelpRouting::ControlHelp(&Chart, QStringLiteral("onclick-event"));
  EXPECT_EQ(Page.Kind, THelpPage::TKind::Plugin);
  // Canonical paths are compared so that a link or a doubled separator in either path does not
  // matter.
  EXPECT_EQ(QFileInfo(Page.FilePath).canonicalFilePath(),
            QFileInfo(Plugins.path() + QStringLiteral("/acme/chart/help/en-US/index.html")).canonicalFilePath());
  EXPECT_EQ(Page.Anchor, QStringLiteral("#chart-onclick-event"));
  EXPECT_EQ(THelpRouting::ControlHelpFromStyleInspector(&Chart).Anchor, QStringLiteral("#chart"));
  EXPECT_EQ(THelpRouting::CodeEditorControlHelp(&Chart, QString()).Anchor, QStringLiteral("#chart"));

  // The catalogue is not loaded again after this, so the next call shows that the page is looked
  // for on disk each time. DirPath ends with a separator, which is why none is added here.
  WriteBytes(ChartDir + QStringLiteral("help/es-ES/index.html"), "<html>Ayuda</html>");
  Page = THelpRouting::AppPluginControlHelp(&Chart, QStringLiteral("title-variable"));
  EXPECT_EQ(Page.FilePath, ChartDir + QStringLiteral("help/es-ES/index.html"));
  EXPECT_EQ(Page.Anchor, QStringLiteral("#chart-title-variable"));

  // Its component gone from the catalogue (its plug-in uninstalled).
  Shared::TAppPluginsModule Empty(Home.Path() + QStringLiteral("/no-plugins"));
  Shared::AppPluginsModule = &Empty;
  try {
    // Caught by hand because the message is checked along with the type. A call that returns
    // normally is reported by the line after it.
    THelpRouting::ControlHelp(&Chart, QString());
    ADD_FAILURE() << "no exception";
  } catch (const Shared::ENotFoundError& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("We cannot locate the plugin component by the provided ID"));
  }
  // Both catalogues are locals that end with this test, so the global must not keep pointing at
  // either.
  Shared::AppPluginsModule = nullptr;
}

TEST(HelpTopics, EveryControlKindHasItsPageAndOtherRolesTheIndex)
{
  const std::pair<qint32, const char*> Cases[] = {
    {1002, "control-frame.html"},         {1010, "control-label.html"},        {2006, "control-audio-player.html"},
    {3003, "control-image-push.html"},    {4007, "control-phone-input.html"},  {4009, "control-time-input.html"},
    {5008, "control-radio-input.html"},   {6001, "control-http-client.html"},  {7001, "control-designer-comment.html"},
    {20000, "index.html"},                {0, "index.html"},
  };
  // Here a role without a page gives "index.html" itself, whereas a THelpPage for an unknown
  // control keeps an empty Topic.
  for (const auto& [Role, Topic] : Cases)
    EXPECT_EQ(THelpRouting::HelpTopicByControlRole(Role), QLatin1String(Topic)) << Role;
}

} // namespace OWN
} // namespace
