// A rich view end to end, up to the compiled app: tests/data/richview holds a
// view with nested containers, a frame control showing a frame, visual and
// non-visual plug-in controls of the Testware gauge plug-in
// (tests/data/pluginscompile/plugins/Testware/Gauge) and texts translated into
// two languages. The model loads it into control objects and saves it back
// byte for byte; the staged command-line compiler turns it into an app whose
// language table, plug-in code and templates hold every piece. The browser
// test tests/browser/richview.test.mjs renders the same project.
#include "designtime/controls/containercontrol.h"
#include "designtime/controls/framecontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "support/temphome.h"
#include "support/hangguard.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::AppPluginsModule;
using Vantaro::Shared::TAppPluginsModule;

// Gives each test its own user folder, plug-in catalogue and working copy of the project.
// AppPluginsModule is a plain pointer to Catalogue, so the catalogue has to live as long as the
// model uses it. Members are destroyed in reverse order, so the catalogue goes before the folders
// it was loaded from.
class RichViewTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The plug-in installed where the environment and the compiler look.
    CopyTree(TestDataDir(QStringLiteral("pluginscompile")) + QStringLiteral("/plugins/Testware/Gauge"),
             Home.UserFolder() + QStringLiteral("Plugins/Testware/Gauge"));
    // The catalogue reads the plug-ins when it is constructed, as no load call follows, so the
    // plug-in has to be copied before this line.
    Catalogue = std::make_unique<TAppPluginsModule>();
    AppPluginsModule = Catalogue.get();
    // A fatal failure in SetUp keeps the test body from running, so a plug-in that did not load is
    // reported here with its load messages and not later as a missing control.
    ASSERT_EQ(Catalogue->Plugins().size(), 1u) << Catalogue->LoadMessages().join(QLatin1Char('\n')).toStdString();

    // The tests save and compile in a copy, so the fixture itself stays unchanged. Cache and
    // output that came along with it are removed, so that compiled files found later stem from
    // this run.
    CopyTree(TestDataDir(QStringLiteral("richview")), Project());
    QDir(Project() + QStringLiteral("/__cache")).removeRecursively();
    QDir(Project() + QStringLiteral("/compiled")).removeRecursively();
  }

  QString Project() const { return Work.path() + QStringLiteral("/RichView"); }
  QString ProjectFile() const { return Project() + QStringLiteral("/RichView.kov"); }
  QString Compiled(const QString& RelPath) const { return Project() + QStringLiteral("/compiled/") + RelPath; }

  TTempHome Home;
  // Its constructor and destructor set and reset the program folder, so the staged folder is in
  // force for the whole life of the fixture, including SetUp.
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TRecordingPrompts Prompts;
  std::unique_ptr<TAppPluginsModule> Catalogue;
};

// The names of a list of controls, containers followed by their children in
// brackets, with the class of each plug-in control.
QString Outline(const TViewControls& Controls);

// Describes one control and, by recursion, what it contains: a container gives
// "inner[innerButton,status]", a plug-in control "gauge1=visual:Gauge". A plug-in control whose
// component was not found gets "missing" as its class, so the comparison fails with a readable
// text.
QString OutlineOf(const TControlBase& Control)
{
  QString Text = Control.Name();
  if (const auto* Plugin = dynamic_cast<const TPluginControl*>(&Control))
    Text += (dynamic_cast<const TPluginVisualControl*>(&Control) ? QStringLiteral("=visual:")
                                                                  : QStringLiteral("=nonvisual:")) +
            (Plugin->Component() ? Plugin->Component()->Name : QStringLiteral("missing"));
  if (Control.ControlCount() > 0) {
    QStringList Children;
    for (int I = 0; I < Control.ControlCount(); ++I)
      Children.append(OutlineOf(*Control.Controls(I)));
    Text += QLatin1Char('[') + Children.join(QLatin1Char(',')) + QLatin1Char(']');
  }
  return Text;
}

// Joins the outlines of the top-level controls with commas, in list order; an empty list gives an
// empty string. OutlineOf handles the nesting.
QString Outline(const TViewControls& Controls)
{
  QStringList Names;
  for (int I = 0; I < Controls.Count(); ++I)
    Names.append(OutlineOf(*Controls.Controls(I)));
  return Names.join(QLatin1Char(','));
}

TEST_F(RichViewTest, ModelLoadsControlObjectsAndSavesTheProjectBackByteForByte)
{
  // Both originals are taken before loading, because the save further down writes over the same
  // files.
  const QByteArray OriginalProject = ReadBytes(ProjectFile());
  const QMap<QString, QByteArray> OriginalViews = TreeDigest(Project() + QStringLiteral("/__project/views"));

  TAppModule App;
  App.SetPrompts(&Prompts);
  ASSERT_TRUE(App.LoadFromFile(ProjectFile()));
  EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(App.ViewsList().Count(), 2);
  const TViewDocument* View = App.ViewsList()[0];
  const TViewDocument* Frame = App.ViewsList()[1];
  ASSERT_EQ(View->Name(), QStringLiteral("Home"));
  ASSERT_TRUE(Frame->IsFrame());
  EXPECT_EQ(Outline(View->Controls),
            QStringLiteral("title,outer[outerLabel,inner[innerButton,status]],gauge1=visual:Gauge,infoFrame,"
                           "ticker1=nonvisual:Ticker"));
  EXPECT_EQ(Outline(Frame->Controls), QStringLiteral("infoLabel,frameGauge=visual:Gauge"));

  // The translations are the controls' own.
  const TControlBase* Gauge = View->Controls.Controls(2);
  // Index 2 is gauge1, after title and outer. The translation is stored with its quotes, as a
  // script literal, so they are part of the expected text.
  EXPECT_EQ(Gauge->GetLanguageProperty(QStringLiteral("fr"), QStringLiteral("caption"), QString()),
            QStringLiteral("\"Niveau\""));
  EXPECT_EQ(Gauge->TranslatableProps(), QStringList({QStringLiteral("caption")}));
  // This follows the outline above: outer is the control at index 1, inner is its second child,
  // and innerButton is the first child of inner.
  const TControlBase* Inner = View->Controls.Controls(1)->Controls(1);
  EXPECT_EQ(Inner->Controls(0)->GetLanguageProperty(QStringLiteral("de"), QStringLiteral("text"), QString()),
            QString::fromUtf8("\"Drücken\""));
  EXPECT_TRUE(dynamic_cast<const TFrameControl*>(View->Controls.Controls(3)));
  EXPECT_TRUE(dynamic_cast<const TContainerControl*>(Inner));

  // Every file written again from the objects comes out the same.
  for (const auto& Document : App.ViewsList())
    Document->IsModified = true;
  App.SaveToFile(App.FilePath());
  const QString Year = QString::number(QDate::currentDate().year());
  // The saved project file contains the current year while the fixture holds 2026, so the year is
  // replaced before comparing: in 2027 each "2027" is turned into "2026". The views get no such
  // treatment and must match by digest, with no file or folder added.
  EXPECT_EQ(QString::fromUtf8(ReadBytes(ProjectFile())).replace(Year, QStringLiteral("2026")),
            QString::fromUtf8(OriginalProject));
  EXPECT_EQ(TreeDigest(Project() + QStringLiteral("/__project/views")), OriginalViews);
}

// The compiler runs as a process of its own and cannot use the catalogue of this test; it has to
// find the plug-in in the user folder that SetUp filled.
TEST_F(RichViewTest, CommandLineCompilerWritesEveryPieceOfTheView)
{
  QProcess Cli;
  Cli.setProgram(StagedCliPath());
  Cli.setArguments({ProjectFile(), QStringLiteral("/debug")});
  Cli.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  Cli.start();
  ASSERT_TRUE(Cli.waitForStarted(Vantaro::Tests::HangGuardMs));
  // With its input closed, a compiler that tries to read an answer gets end of file at once
  // instead of waiting until the time limit.
  Cli.closeWriteChannel();
  ASSERT_TRUE(Cli.waitForFinished(Vantaro::Tests::HangGuardMs));
  const QString Output = QString::fromUtf8(Cli.readAllStandardOutput() + Cli.readAllStandardError());
  ASSERT_EQ(Cli.exitCode(), 0) << Output.toStdString();

  const QString AppJs = QString::fromUtf8(ReadBytes(Compiled(QStringLiteral("www/app/scripts/app.js"))));
  EXPECT_TRUE(AppJs.contains(QStringLiteral("const TestwareGauge = {"))) << "plug-in object";
  EXPECT_TRUE(AppJs.contains(QStringLiteral(", \"test-gauge\": TestGauge,\"test-ticker\": TestTicker")));
  // The label directly follows the opening tag of the container, which shows that nested controls
  // are written inside their parent and not beside it.
  EXPECT_TRUE(AppJs.contains(QStringLiteral("<kov-container v-bind=\"outer\"><kov-label v-bind=\"outerLabel\">")));
  EXPECT_TRUE(AppJs.contains(QStringLiteral("<test-gauge v-bind=\"gauge1\" v-model=\"gauge1.value\"></test-gauge>")));
  // A control shown through a frame is bound by its path through the frame control, so the gauge
  // of the frame does not mix with gauge1 of the view. The ticker below is bound without a model.
  EXPECT_TRUE(AppJs.contains(QStringLiteral(
    "<test-gauge v-bind=\"infoFrame.frameView.frameGauge\" v-model=\"infoFrame.frameView.frameGauge.value\">")));
  EXPECT_TRUE(AppJs.contains(QStringLiteral("<test-ticker v-bind=\"ticker1\"></test-ticker>")));
  EXPECT_TRUE(QString::fromUtf8(ReadBytes(Compiled(QStringLiteral("www/app/scripts/pluginscomps.js"))))
                .contains(QStringLiteral("const TestGauge = {")));
  EXPECT_TRUE(QString::fromUtf8(ReadBytes(Compiled(QStringLiteral("www/app/styles/pluginscomps.css"))))
                .contains(QStringLiteral(".test-gauge {")));

  // The language table as the run-time reads it.
  QTemporaryFile Script(Work.path() + QStringLiteral("/check-XXXXXX.js"));
  ASSERT_TRUE(Script.open());
  QByteArray Langs = ReadBytes(Compiled(QStringLiteral("www/app/scripts/applangs.js")));
  // A byte order mark takes three bytes in UTF-8. It is removed so that the script starts with its
  // first statement.
  if (Langs.startsWith("\xEF\xBB\xBF"))
    Langs.remove(0, 3);
  // The check is appended to the table's own source, so appLangs is in scope without being
  // exported. Node prints the selected parts as one line of JSON.
  Script.write(Langs + "\nconsole.log(JSON.stringify([Object.keys(appLangs), appLangs.en.resources,\n"
                       "  appLangs.fr.resources, appLangs.fr.views.Home, appLangs.de.frames.Info]));\n");
  // Closing writes out the buffered text before Node opens the file. The file itself remains until
  // Script is destroyed at the end of the test.
  Script.close();
  QProcess Node;
  Node.start(QStringLiteral("node"), {Script.fileName()});
  ASSERT_TRUE(Node.waitForFinished(Vantaro::Tests::HangGuardMs));
  ASSERT_EQ(Node.exitCode(), 0) << Node.readAllStandardError().toStdString();
  // The result is compared as text, so the order of languages and controls counts. Controls
  // without a French text, such as outer and status, still appear with an empty object, and the
  // German texts of the frame are found under frames, not views.
  EXPECT_EQ(QString::fromUtf8(Node.readAllStandardOutput()).trimmed(),
            QString::fromUtf8("[[\"en\",\"fr\",\"de\"],{\"greeting\":\"Hello\"},{\"greeting\":\"Bonjour\"},"
                              "{\"title\":{\"text\":\"Bienvenue\"},\"outer\":{},\"outerLabel\":{\"text\":\"Dehors\"},"
                              "\"inner\":{},\"innerButton\":{\"text\":\"Appuyer\"},\"status\":{},"
                              "\"gauge1\":{\"caption\":\"Niveau\"},\"infoFrame\":{},\"ticker1\":{}},"
                              "{\"infoLabel\":{\"text\":\"Auskunft\"},\"frameGauge\":{\"caption\":\"Rahmenstufe\"}}]"));
}

} // namespace OWN
} // namespace
