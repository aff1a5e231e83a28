// The app options panel: every field of every page set through its control,
// saved by the main window's Save, reopened and shown again (value by value,
// and the project file against a golden file); the fields follow edits made
// elsewhere until the user edits them; every save writes the panel's edits;
// the pages' own commands; each field reachable under its label.
#include "designtime/panels/appoptionspanel.h"
#include "designtime/widgets/dockutils.h"
#include "editor/highlightersmodule.h"
#include "environment/appoptionstesting.h"
#include "shared/apppluginsmodule.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::EveryField;
using Vantaro::Tests::Field;
using Vantaro::Tests::GiveValue;
using Vantaro::Tests::Reveal;
using Vantaro::Tests::ShownValue;
using Vantaro::Tests::TFieldValue;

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
    if (QWidget* control = Field(*panel, field.Control)) {
      EXPECT_EQ(ShownValue(control), field.Value) << field.Control;
    }
  EXPECT_EQ(EditedNames(*panel), QStringList());
}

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

QLineEdit* Edit(TAppOptionsDockForm& Panel, const char* Name) { return qobject_cast<QLineEdit*>(Field(Panel, Name)); }

void Type(TAppOptionsDockForm& Panel, const char* Name, const QString& Text)
{
  GiveValue(Panel, Field(Panel, Name), Text, QString());
}

// The panel holds copies: fields nobody edited follow the app (a notice of
// changed values, or the next showing), edited ones keep the user's text,
// and a store writes only the edited ones, so a value changed elsewhere
// survives it. An edit marks the app at once.
TEST_F(AppOptionsTest, FieldsFollowTheAppUntilEditedAndOnlyEditedOnesAreStored)
{
  TAppModule* app = OpenProject();
  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  app->SetIsModified(false);

  Type(*panel, "AppDescriptionEdit", QStringLiteral("Typed in the panel"));
  EXPECT_TRUE(app->IsModified()) << "an edit marks the app";
  EXPECT_EQ(app->Description, QStringLiteral("The smallest app the compiler tests build")) << "not stored yet";
  EXPECT_TRUE(panel->HasUnsavedEdits());

  // Changed elsewhere, with the notice every editor gives.
  app->SetAppName(QStringLiteral("Renamed elsewhere"));
  app->Description = QStringLiteral("Described elsewhere");
  emit host->ObjectValuesChanged(TDesignObject(app));
  EXPECT_EQ(Edit(*panel, "AppNameEdit")->text(), QStringLiteral("Renamed elsewhere"));
  EXPECT_EQ(Edit(*panel, "AppDescriptionEdit")->text(), QStringLiteral("Typed in the panel"));

  // Changed elsewhere without a notice: the next showing reads it.
  app->Version = QStringLiteral("9.9.9");
  EXPECT_EQ(Edit(*panel, "AppVersionEdit")->text(), QStringLiteral("1.0.0"));
  host->AppOptionsDockPanel()->Close();
  EXPECT_FALSE(panel->isVisible());
  ShowOptions();
  EXPECT_EQ(Edit(*panel, "AppVersionEdit")->text(), QStringLiteral("9.9.9"));

  // Changed elsewhere while the panel shows, then saved: the store leaves it.
  app->ShortName = QStringLiteral("Short elsewhere");
  ASSERT_TRUE(Trigger("SaveAction"));
  const QByteArray saved = ProjectText();
  EXPECT_TRUE(saved.contains("<ShortName>Short elsewhere</ShortName>"));
  EXPECT_TRUE(saved.contains("<Description>Typed in the panel</Description>"));
  EXPECT_TRUE(saved.contains("<Name>Renamed elsewhere</Name>"));
  EXPECT_TRUE(saved.contains("<Version>9.9.9</Version>"));
  EXPECT_EQ(Edit(*panel, "AppShortNameEdit")->text(), QStringLiteral("Short elsewhere"))
    << "the store's notice refilled the untouched fields";
}

// An edit marks the app, so every way of saving it writes the edit, not
// only Save while the panel shows.
TEST_F(AppOptionsTest, EverySaveWritesThePanelsEdits)
{
  TAppModule* app = OpenProject();
  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);

  Type(*panel, "AuthorNameEdit", QStringLiteral("Saved by Save all"));
  host->AppOptionsDockPanel()->Close();
  ASSERT_FALSE(panel->isVisible());
  ASSERT_TRUE(Trigger("SaveAllAction"));
  EXPECT_TRUE(ProjectText().contains("<AuthorName>Saved by Save all</AuthorName>"));
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(panel->HasUnsavedEdits());

  ShowOptions();
  Type(*panel, "AuthorEmailEdit", QStringLiteral("close@example.com"));
  host->AppOptionsDockPanel()->Close();
  Dialog->Answers = {Vantaro::Shared::ModalResult::Yes};
  ASSERT_TRUE(Trigger("CloseAction"));
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  EXPECT_TRUE(Dialog->Texts.constLast().contains(QStringLiteral("is modified"))) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ProjectText().contains("<AuthorEmail>close@example.com</AuthorEmail>"));
}

// Save while the panel shows: enabled even for an unmodified app, stores the
// options, shows the notice, drops the editors' metadata, and rebuilds the
// palette only when the plug-in selection was written.
TEST_F(AppOptionsTest, SaveWithThePanelShowingStoresTheOptionsAndRebuildsThePaletteOnlyForNewPlugins)
{
  TAppModule* app = OpenProject();
  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  QSignalSpy palette(host, &TAppMainDockForm::AppPluginsChanged);
  ASSERT_FALSE(app->IsModified());
  app->JSEditorReuseMetadata = true;
  ASSERT_TRUE(Trigger("SaveAction")) << "Save is enabled while the options show";
  EXPECT_FALSE(app->JSEditorReuseMetadata);
  EXPECT_TRUE(panel->OptionsSavedPanel()->isVisible());
  EXPECT_EQ(palette.count(), 0);

  auto* plugins = qobject_cast<QListWidget*>(Field(*panel, "AppPluginsListBox"));
  GiveValue(*panel, plugins, QStringList{QStringLiteral("Testware - Gauge")}, QString());
  EXPECT_TRUE(panel->ModifiedAppPlugins());
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(palette.count(), 1);
  EXPECT_FALSE(panel->ModifiedAppPlugins());
  const Vantaro::Shared::TAppPlugin* gauge =
    Vantaro::Shared::AppPluginsModule->GetPluginFromVendorAndName(QStringLiteral("Testware - Gauge"));
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(app->IncludedAppPlugins, QStringList{gauge->ID});

  // Checked and unchecked again: nothing to write, no rebuild.
  GiveValue(*panel, plugins, QStringList{QStringLiteral("Testware - Gauge"), QStringLiteral("Acme - Chart")}, QString());
  GiveValue(*panel, plugins, QStringList{QStringLiteral("Testware - Gauge")}, QString());
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(palette.count(), 1);
  EXPECT_FALSE(panel->ModifiedAppPlugins());

  // A never-saved app whose options show: the cancelled save dialog ends
  // the command (asked once, nothing stored).
  ASSERT_TRUE(Trigger("NewAppAction"));
  TAppModule* fresh = AppsModule->CurrentApp();
  TAppMainDockForm* freshHost = AppsModule->DockFormOf(fresh);
  freshHost->AppOptionsDockPanel()->Show();
  ASSERT_TRUE(freshHost->AppOptionsDockForm()->isVisible());
  Type(*freshHost->AppOptionsDockForm(), "AppVersionEdit", QStringLiteral("5.0.0"));
  Vantaro::Tests::TFileDialogScript script({QString(), QString()});
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(script.Titles, QStringList{QStringLiteral("Save app")});
  EXPECT_EQ(fresh->Version, QStringLiteral("1.0.0"));
  EXPECT_TRUE(freshHost->AppOptionsDockForm()->HasUnsavedEdits());
}

// Renaming the app in the panel re-captions the app and its panels, and
// tells the documents.
TEST_F(AppOptionsTest, RenamingTheAppRecaptionsItsPanels)
{
  TAppModule* app = OpenProject();
  TAppMainDockForm* host = AppsModule->DockFormOf(app);
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  host->AppDebuggerDockPanel()->SetCaption(QStringLiteral("Minimal app Debugger"));
  QSignalSpy captions(host, &TAppMainDockForm::AppCaptionsChanged);
  Type(*panel, "AppNameEdit", QStringLiteral("Shop & Go"));
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(captions.count(), 1);
  EXPECT_EQ(AppsModule->DockPanelOf(app)->Caption(), QStringLiteral("Shop & Go"));
  const std::pair<TDockPanel*, const char*> panels[] = {
    {host->AppFilesDockPanel(), "Shop & Go Files"},         {host->AppSearchDockPanel(), "Shop & Go Search"},
    {host->AppOptionsDockPanel(), "Shop & Go Options"},     {host->AppFunctionsDockPanel(), "Shop & Go Functions"},
    {host->AppResourcesDockPanel(), "Shop & Go Resources"}, {host->AppLanguagesDockPanel(), "Shop & Go Languages"},
    {host->AppDebuggerDockPanel(), "Shop & Go Debugger"}};
  for (const auto& [dock, caption] : panels)
    EXPECT_EQ(dock->Caption(), QString::fromUtf8(caption));
}

QString WithLineFeeds(QString Text) { return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QComboBox* Combo(TAppOptionsDockForm& Panel, const char* Name) { return qobject_cast<QComboBox*>(Field(Panel, Name)); }
QCheckBox* Check(TAppOptionsDockForm& Panel, const char* Name) { return qobject_cast<QCheckBox*>(Field(Panel, Name)); }

void Click(TAppOptionsDockForm& Panel, const char* Name)
{
  auto* button = qobject_cast<QAbstractButton*>(Field(Panel, Name));
  ASSERT_NE(button, nullptr) << Name;
  Reveal(Panel, button);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// The tree opens the pages and F1 the help of the page; the pages' own
// commands work as their controls say.
TEST_F(AppOptionsTest, TreeHelpAndThePagesCommands)
{
  TAppModule* app = OpenProject();
  app->Themes = QStringLiteral("ocean, sunset");
  app->Theme.SetValue(QStringLiteral("Missing"));
  app->CordovaOptions.Android.TargetSdkVersion = 36;
  app->CordovaOptions.IOS.TargetDevice = QStringLiteral("watch");
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  QStringList help;
  panel->OnShowHelpTopic = [&help](const QString& Topic, const QString& Anchor) { help.append(Topic + Anchor); };

  // Tree and help: a group node opens its first page.
  QTreeWidget* tree = panel->TreeView();
  const auto node = [tree](const QString& Parent, const QString& Text) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0) == Text && (Parent.isEmpty() || ((*it)->parent() && (*it)->parent()->text(0) == Parent)))
        return *it;
    return nullptr;
  };
  tree->setCurrentItem(node(QString(), QStringLiteral("Apache Cordova")));
  EXPECT_EQ(panel->CurrentPage(), TAppOptionsDockForm::CordovaGeneralPage);
  tree->setCurrentItem(node(QStringLiteral("Apache Cordova"), QStringLiteral("Electron")));
  EXPECT_EQ(panel->CurrentPage(), TAppOptionsDockForm::CordovaElectronPage);
  QTest::keyClick(tree, Qt::Key_F1);
  tree->setCurrentItem(node(QStringLiteral("Capacitor"), QStringLiteral("Splash screen")));
  EXPECT_EQ(panel->CurrentPage(), TAppOptionsDockForm::CapacitorSplashPage);
  QTest::keyClick(tree, Qt::Key_F1);
  EXPECT_EQ(help, QStringList({QStringLiteral("app-options.html#cordovaelectron-options"),
                               QStringLiteral("app-options.html#capacitorsplashscreens-options")}));
  EXPECT_EQ(tree->topLevelItemCount(), 11);

  // Themes: pieces in lower case with blanks select the installed ones; an
  // uninstalled default theme selects nothing and is stored as "Default".
  EXPECT_EQ(ShownValue(Field(*panel, "ThemesListBox")), QVariant(QStringList{QStringLiteral("Ocean"), QStringLiteral("Sunset")}));
  EXPECT_EQ(ShownValue(Field(*panel, "DefaultThemeListBox")), QVariant(QStringList()));

  // A predefined size fills the size fields; the app takes it when stored.
  auto* sizes = Combo(*panel, "PredefinedSizesComboBox");
  Reveal(*panel, sizes);
  sizes->setCurrentIndex(sizes->findText(QStringLiteral("768x1024")));
  emit sizes->activated(sizes->currentIndex());
  EXPECT_EQ(ShownValue(Field(*panel, "WidthEdit")), QVariant(768));
  EXPECT_EQ(ShownValue(Field(*panel, "HeightEdit")), QVariant(1024));
  EXPECT_EQ(app->Width(), 360);

  // A platform needs the config file: checking one checks it, unchecking
  // leaves it.
  QCheckBox* cordovaConfig = Check(*panel, "CordovaCreateConfigCheckBox");
  ASSERT_FALSE(cordovaConfig->isChecked());
  Click(*panel, "CordovaAndroidCheckBox");
  EXPECT_TRUE(cordovaConfig->isChecked());
  Click(*panel, "CordovaAndroidCheckBox");
  EXPECT_TRUE(cordovaConfig->isChecked());
  QCheckBox* capacitorConfig = Check(*panel, "CapacitorCreateConfigCheckBox");
  Click(*panel, "CapacitorIOSCheckBox");
  EXPECT_TRUE(capacitorConfig->isChecked());

  // The SDK lists hold API levels from 14; an unknown device reads as
  // "universal".
  EXPECT_EQ(Combo(*panel, "CordovaAndroidTargetSdkComboBox")->currentText(), QStringLiteral("Android 16 (API level 36)"));
  Combo(*panel, "CordovaAndroidMinSdkComboBox")->setCurrentIndex(
    Combo(*panel, "CordovaAndroidMinSdkComboBox")->findText(QStringLiteral("Android 7 Nougat (API level 24)")));
  Combo(*panel, "CordovaAndroidTargetSdkComboBox")->setCurrentIndex(
    Combo(*panel, "CordovaAndroidTargetSdkComboBox")->findText(QStringLiteral("Android 9 Pie (API level 28)")));
  EXPECT_EQ(Combo(*panel, "CordovaIOSTargetDeviceComboBox")->currentText(), QStringLiteral("universal"));
  Click(*panel, "CordovaDisallowOverScrollCheckBox");

  // Copy from Release / from Debug: everything but the package type.
  Type(*panel, "CordovaAndroidReleaseKeyStorePasswordEdit", QStringLiteral("store"));
  Type(*panel, "CordovaAndroidReleasePrivateKeyAliasEdit", QStringLiteral("alias"));
  Type(*panel, "CordovaAndroidReleasePrivateKeyPasswordEdit", QStringLiteral("key"));
  Click(*panel, "CordovaAndroidCopyFromReleaseButton");
  EXPECT_EQ(Edit(*panel, "CordovaAndroidDebugKeyStorePasswordEdit")->text(), QStringLiteral("store"));
  EXPECT_EQ(Edit(*panel, "CordovaAndroidDebugPrivateKeyAliasEdit")->text(), QStringLiteral("alias"));
  EXPECT_EQ(Edit(*panel, "CordovaAndroidDebugPrivateKeyPasswordEdit")->text(), QStringLiteral("key"));
  EXPECT_EQ(Combo(*panel, "CordovaAndroidDebugPackageTypeComboBox")->currentText(), QStringLiteral("APK file"));
  Type(*panel, "CordovaElectronWindowsDebugCertificatePasswordEdit", QStringLiteral("cert"));
  Click(*panel, "CordovaElectronCopyFromDebugButton");
  EXPECT_EQ(Edit(*panel, "CordovaElectronWindowsReleaseCertificatePasswordEdit")->text(), QStringLiteral("cert"));

  // The argument menu appends a placeholder after one blank.
  auto* arguments = panel->findChild<QToolButton*>(QStringLiteral("BeforeBuildExecArgumentsButton"));
  ASSERT_NE(arguments, nullptr);
  Type(*panel, "BeforeBuildExecEdit", QStringLiteral("deploy"));
  QMenu* menu = arguments->menu();
  emit menu->aboutToShow();
  menu->actions().at(2)->trigger();
  menu->actions().at(1)->trigger();
  EXPECT_EQ(Edit(*panel, "BeforeBuildExecEdit")->text(), QStringLiteral("deploy \"$APP_PATH$\" $OUTPUT_DIR$"));

  // The Electron sample and the Capacitor default configuration.
  Click(*panel, "CordovaElectronLoadSampleButton");
  EXPECT_EQ(ShownValue(Field(*panel, "CordovaElectronSettingsMemo")).toString(),
            WithLineFeeds(Vantaro::Shared::TSysUtils::GetFileContents(
              Vantaro::Shared::TProgramPaths::GetDefaultElectronSettingJsonPath())));
  GiveValue(*panel, Field(*panel, "CapacitorJSONConfigurationMemo"), QStringLiteral("{}"), QString());
  Click(*panel, "CapacitorLoadDefaultButton");
  EXPECT_EQ(ShownValue(Field(*panel, "CapacitorJSONConfigurationMemo")).toString(),
            WithLineFeeds(TCapacitorOptions::DefaultJSONConfiguration()));
  Combo(*panel, "CapacitorAndroidBuildPackageTypeComboBox")->setCurrentIndex(1);

  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(app->Themes, QStringLiteral("Ocean,Sunset"));
  EXPECT_EQ(app->Theme.Value(), QStringLiteral("Default"));
  EXPECT_EQ(app->Width(), 768);
  EXPECT_EQ(app->Height(), 1024);
  EXPECT_EQ(app->CordovaOptions.Android.MinSdkVersion, 24);
  EXPECT_EQ(app->CordovaOptions.Android.TargetSdkVersion, 28);
  EXPECT_EQ(app->CordovaOptions.IOS.TargetDevice, QStringLiteral("universal"));
  EXPECT_FALSE(app->CordovaOptions.General.OverScroll);
  EXPECT_EQ(app->CordovaOptions.Android.DebugSign.PackageType, 0);
  EXPECT_EQ(app->CapacitorOptions.Android.BuildSign.PackageType, 1);
  EXPECT_TRUE(app->CordovaOptions.CreateConfig);
  EXPECT_FALSE(app->CordovaOptions.Platforms.Android);
  // The default configuration is stored as the template has it, so the
  // project file leaves it out.
  EXPECT_EQ(app->CapacitorOptions.JSONConfiguration, TCapacitorOptions::DefaultJSONConfiguration());
  EXPECT_FALSE(ProjectText().contains("<JsonConfig>"));
}

// Without a project file on disk the path fields are disabled and the icon
// preview shows the default icon; a path written with backslashes reads as
// one with slashes, and is stored so.
TEST_F(AppOptionsTest, ProjectPathsNeedAProjectFileAndReadEitherSeparator)
{
  ASSERT_TRUE(Trigger("NewAppAction"));
  TAppMainDockForm* freshHost = AppsModule->DockFormOf(AppsModule->CurrentApp());
  freshHost->AppOptionsDockPanel()->Show();
  TAppOptionsDockForm& fresh = *freshHost->AppOptionsDockForm();
  for (const char* name : {"IconFilePathEdit", "IconFilePathBrowseButton", "CordovaSplashImageEdit",
                           "CordovaAndroidReleaseKeyStoreFilePathEdit", "CordovaElectronWindowsDebugCertificateFilePathEdit",
                           "CapacitorAndroidForegroundIconEdit"})
    EXPECT_FALSE(Field(fresh, name)->isEnabled()) << name;
  EXPECT_TRUE(Edit(fresh, "IconFilePathEdit")->text().isEmpty());
  auto* preview = fresh.findChild<QLabel*>(QStringLiteral("IconPreviewImage"));
  EXPECT_EQ(preview->property("PicturePath").toString(), Vantaro::Shared::TProgramPaths::GetAppDefaultIconPath());

  TAppModule* app = OpenProject();
  app->Icon = QStringLiteral("images\\icon.png");
  app->CordovaOptions.SplashScreen.ImagePath = QStringLiteral("images\\splash.png");
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Field(*panel, "IconFilePathEdit")->isEnabled());
  EXPECT_EQ(Edit(*panel, "IconFilePathEdit")->text(), QStringLiteral("images/icon.png"));
  preview = panel->findChild<QLabel*>(QStringLiteral("IconPreviewImage"));
  EXPECT_EQ(preview->property("PicturePath").toString(), ProjectDir + QStringLiteral("/images/icon.png"));
  // A path whose file is gone stays in its field; the preview shows the
  // default icon.
  Type(*panel, "IconFilePathEdit", QStringLiteral("images/gone.png"));
  EXPECT_EQ(preview->property("PicturePath").toString(), Vantaro::Shared::TProgramPaths::GetAppDefaultIconPath());
  ASSERT_TRUE(Trigger("SaveAction"));
  const QByteArray saved = ProjectText();
  EXPECT_TRUE(saved.contains("<Icon>images/gone.png</Icon>"));
  EXPECT_TRUE(saved.contains("<Image>images/splash.png</Image>"));
}

// Plug-in details, the vendor address and the plug-in's help; the sidebar's
// "Edit" needs the items dialog.
TEST_F(AppOptionsTest, PluginDetailsAndTheSidebarItemsDialog)
{
  OpenProject();
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  QStringList opened, helps;
  panel->OnShellOpen = [&opened](const QString& Address) { opened.append(Address); };
  panel->OnShowPluginHelp = [&helps](const QString& Index) { helps.append(Index); };
  auto* plugins = qobject_cast<QListWidget*>(Field(*panel, "AppPluginsListBox"));
  ASSERT_EQ(plugins->count(), 2);
  EXPECT_EQ(plugins->item(0)->text(), QStringLiteral("Acme - Chart"));
  EXPECT_EQ(plugins->currentRow(), 0) << "the first plug-in shows";
  EXPECT_EQ(Edit(*panel, "PluginNameEdit")->text(), QStringLiteral("Chart"));
  EXPECT_EQ(Edit(*panel, "PluginVendorEdit")->text(), QStringLiteral("Acme"));
  auto* url = panel->findChild<QPushButton*>(QStringLiteral("PluginVendorUrlButton"));
  EXPECT_EQ(url->text(), QStringLiteral("https://acme.example/"));
  const QString description = ShownValue(Field(*panel, "PluginDescriptionMemo")).toString();
  EXPECT_TRUE(description.startsWith(QStringLiteral("\nApp plugin: Acme Chart\n\nCharts for your views.")))
    << description.toStdString();
  EXPECT_TRUE(description.contains(QStringLiteral("\n\n\nControl: Chart\n\nA line or bar chart."))) << description.toStdString();
  Click(*panel, "PluginVendorUrlButton");
  Click(*panel, "PluginHelpButton");
  EXPECT_EQ(opened, QStringList{QStringLiteral("https://acme.example/")});
  ASSERT_EQ(helps.size(), 1);

  plugins->setCurrentRow(1);
  EXPECT_EQ(url->text(), QStringLiteral("No vendor URL has been provided"));
  EXPECT_FALSE(url->isEnabled());
  EXPECT_FALSE(Field(*panel, "PluginHelpButton")->isEnabled());

  // Without the items dialog (it comes with the property inspectors), Edit
  // is disabled.
  TAppOptionsDockForm::SetSidebarItemsEditor(nullptr);
  panel->hide();
  panel->show();
  EXPECT_FALSE(Field(*panel, "SidebarItemsButton")->isEnabled());
}

// Every field is reachable by assistive technology under its label.
TEST_F(AppOptionsTest, EveryFieldCarriesTheNameOfItsLabel)
{
  OpenProject();
  TAppOptionsDockForm* panel = ShowOptions();
  ASSERT_NE(panel, nullptr);
  int labelled = 0;
  for (QLabel* label : panel->findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (!buddy)
      continue;
    ++labelled;
    EXPECT_EQ(buddy->accessibleName(), label->text()) << buddy->objectName().toStdString();
    // Assistive technology names the field by its label, or (a drop-down
    // list on Linux, named by its value) finds the label by relation.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(buddy);
    ASSERT_NE(accessible, nullptr);
    const auto labels = accessible->relations(QAccessible::Label);
    EXPECT_TRUE(accessible->text(QAccessible::Name) == label->text() ||
                std::any_of(labels.begin(), labels.end(),
                            [label](const auto& Relation) { return Relation.first->object() == label; }))
      << buddy->objectName().toStdString();
  }
  EXPECT_GT(labelled, 120);
  for (QWidget* control : panel->Fields().EditedControls() + panel->findChildren<QWidget*>()) {
    if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QLineEdit*>(control) &&
        !qobject_cast<QComboBox*>(control) && !qobject_cast<QSpinBox*>(control) &&
        !qobject_cast<QPlainTextEdit*>(control) && !qobject_cast<QListWidget*>(control))
      continue;
    if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
      continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
  }
}

// Under the dark interface theme the code boxes take the dark background and
// the dark highlighter of their language.
TEST_F(AppOptionsTest, CodeBoxesFollowTheInterfaceTheme)
{
  ASSERT_NE(HighlightersModule, nullptr);
  Vantaro::Shared::ProgramConfig->GUI.DarkTheme = true;
  TAppOptionsDockForm dark(nullptr);
  Vantaro::Shared::ProgramConfig->GUI.DarkTheme = false;
  TAppOptionsDockForm light(nullptr);
  const auto highlighted = [](TAppOptionsDockForm& Panel, const char* Name) {
    auto* memo = qobject_cast<QPlainTextEdit*>(Field(Panel, Name));
    return memo->document()->findChildren<QSyntaxHighlighter*>().size();
  };
  for (const char* name : {"MetatagsMemo", "StyleMemo", "CordovaExtraXMLMemo", "CordovaAndroidBatchStartMemo",
                           "CordovaIOSShellEndMemo", "CapacitorJSONConfigurationMemo", "CordovaElectronSettingsMemo"}) {
    auto* memo = qobject_cast<QPlainTextEdit*>(Field(dark, name));
    EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(0x1c, 0x2a, 0x35)) << name;
    EXPECT_EQ(highlighted(dark, name), 1) << name;
    EXPECT_EQ(highlighted(light, name), 1) << name;
  }
  // Lists of identifiers and flags are plain text.
  for (const char* name : {"CordovaCustomPluginsMemo", "CapacitorCustomPluginsMemo", "CordovaIOSDebugBuildFlagsMemo"})
    EXPECT_EQ(highlighted(light, name), 0) << name;
}

} // namespace OWN
} // namespace
