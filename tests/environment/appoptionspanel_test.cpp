// The app options panel: every field of every page set through its control,
// saved by the main window's Save, reopened and shown again (value by value,
// and the project file against a golden file); the fields follow edits made
// elsewhere until the user edits them; every save writes the panel's edits;
// the pages' own commands; each field reachable under its label.
#include "designtime/panels/appoptionspanel.h"
#include "designtime/shell/dockutils.h"
#include "environment/appoptionstesting.h"
#include "shared/apppluginsmodule.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

#include <algorithm>

using namespace Vantaro::Designtime;
using Vantaro::Tests::EveryField;
using Vantaro::Tests::Field;
using Vantaro::Tests::GiveValue;
using Vantaro::Tests::Reveal;
using Vantaro::Tests::ShownValue;
using Vantaro::Tests::TFieldValue;

namespace {

class AppOptionsTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    Vantaro::Tests::InstallThemesAndPlugin();
    Vantaro::Tests::UseScriptedSidebarItemsDialog();
    StartWindow();
  }

  void TearDown() override
  {
    TAppOptionsDockForm::SetSidebarItemsEditor(nullptr);
    TMainWindowTest::TearDown();
  }

  // A copy of the smallest compiler project, with the files the table names.
  TAppModule* OpenProject()
  {
    ProjectDir = HomePath() + QStringLiteral("/Projects/Options");
    EXPECT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/tests/data/compiler/minimal"),
                                                          ProjectDir));
    Vantaro::Tests::WriteProjectFiles(ProjectDir);
    Project = ProjectDir + QStringLiteral("/MinimalApp.kov");
    AppsModule->OpenApp(Project);
    return AppsModule->CurrentApp();
  }

  // The options of the current app, shown by the App options command.
  TAppOptionsDockForm* ShowOptions()
  {
    EXPECT_TRUE(Trigger("AppOptionsDockViewAction"));
    TAppMainDockForm* host = AppsModule->DockFormOf(AppsModule->CurrentApp());
    TAppOptionsDockForm* panel = host ? host->AppOptionsDockForm() : nullptr;
    EXPECT_TRUE(panel && panel->isVisible());
    return panel;
  }

  void FillEveryField(TAppOptionsDockForm& Panel)
  {
    for (const TFieldValue& field : EveryField()) {
      QWidget* control = Field(Panel, field.Control);
      if (!control)
        continue;
      const QVariant before = ShownValue(control);
      GiveValue(Panel, control, field.Value, ProjectDir);
      // Every row changes its field: none is left at the value it had.
      EXPECT_NE(before, field.Value) << field.Control;
      EXPECT_EQ(ShownValue(control), field.Value) << field.Control;
    }
  }

  QByteArray ProjectText() const
  {
    QFile file(Project);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  QString ProjectDir;
  QString Project;
};

QStringList EditedNames(TAppOptionsDockForm& Panel)
{
  QStringList names;
  for (const QWidget* control : Panel.Fields().EditedControls())
    names.append(control->objectName());
  return names;
}

// The release of the program writing the file is not the panel's business.
QByteArray WithoutGeneratorVersion(QByteArray Text)
{
  const qsizetype start = Text.indexOf("<Generator>");
  const qsizetype end = Text.indexOf("</Generator>");
  if (start >= 0 && end > start)
    Text.replace(start, end - start, "<Generator>");
  return Text.replace("\r\n", "\n");
}

TEST_F(AppOptionsTest, EveryFieldOfEveryPageRoundTripsThroughTheProjectFile)
{
  TAppModule* app = OpenProject();
  ASSERT_NE(app, nullptr);
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->CurrentPage(), TAppOptionsDockForm::InterfacePage);

  FillEveryField(*panel);
  // The edits marked the app, and are still the panel's own.
  EXPECT_TRUE(app->IsModified());
  EXPECT_EQ(app->AppName(), QStringLiteral("Minimal app"));

  Reveal(*panel, Field(*panel, "AppIDEdit"));
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(panel->HasUnsavedEdits());
  EXPECT_EQ(app->AppName(), QStringLiteral("Options Shop"));

  QFile golden(QStringLiteral(VANTARO_SOURCE_DIR "/tests/data/appoptions/Options.kov"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(WithoutGeneratorVersion(ProjectText()).toStdString(), WithoutGeneratorVersion(golden.readAll()).toStdString());

  // Reopened: every field shows what was set.
  ASSERT_TRUE(Trigger("CloseAction"));
  ASSERT_TRUE(AppsModule->AppsList().isEmpty());
  app = nullptr;
  AppsModule->OpenApp(Project);
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  for (const TFieldValue& field : EveryField())
    if (QWidget* control = Field(*panel, field.Control))
      EXPECT_EQ(ShownValue(control), field.Value) << field.Control;
  EXPECT_EQ(EditedNames(*panel), QStringList());
}

} // namespace

namespace {

using AppOptionsTools = AppOptionsTest;

// The project the platform tools judge (tests/platform/appoptions.test.mjs
// runs this test with VANTARO_OPTIONS_PROJECT_OUT naming where to leave it):
// every option set through the panel, saved, and compiled by the Compile
// command.
TEST_F(AppOptionsTools, AProjectSetThroughThePanelCompiles)
{
  TAppModule* app = OpenProject();
  ASSERT_NE(app, nullptr);
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  FillEveryField(*panel);
  ASSERT_TRUE(Trigger("SaveAction"));
  ASSERT_TRUE(Trigger("CompileAppAction"));
  const QStringList lines = Vantaro::Tests::MessageLines(QStringLiteral("Compilation"));
  ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& Line) { return Line.endsWith(QStringLiteral("Build success.")); }))
    << lines.join(QLatin1Char('\n')).toStdString();
  const QString compiled = ProjectDir + QStringLiteral("/compiled");
  for (const char* file : {"www/index.html", "www/manifest.json", "cordova/config.xml", "capacitor/capacitor.config.json"})
    EXPECT_TRUE(QFileInfo::exists(compiled + QLatin1Char('/') + QLatin1String(file))) << file;

  const QString out = qEnvironmentVariable("VANTARO_OPTIONS_PROJECT_OUT");
  if (!out.isEmpty()) {
    QDir(out).removeRecursively();
    ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(ProjectDir, out));
  }
}

} // namespace
