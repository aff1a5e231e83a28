// Values the platform tools refuse, typed into the app options: the field is
// marked and the rule said under it, by the compiler's own row of the field
// under the platforms switched on, so that what the page takes compiles;
// and a build command that prints much, run from the environment:
// its output comes at the speed it is printed, the messages stay bounded and
// the whole of it is kept in a file the messages name.
#include "designtime/panels/appoptionspanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/compilecommands.h"
#include "environment/appoptionstesting.h"
#include "environment/mainwindowtesting.h"
#include "shared/buildcommand.h"
#include "shared/compilermodule.h"
#include "shared/optionrules.h"
#include "shared/sysutils.h"
#include "support/generatorseeds.h"
#include "support/optionproblems.h"
#include "support/programfolder.h"
#include "support/hangguard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <pugixml.hpp>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::TOptionRules;
using Vantaro::Tests::Field;
using Vantaro::Tests::GiveValue;

class OptionRulesPanelTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  TAppOptionsDockForm* ShowOptions()
  {
    const QString Project = CopyExample();
    Window->OpenAppOrFile(Project);
    EXPECT_TRUE(Trigger("AppOptionsDockViewAction"));
    TAppMainDockForm* Host = AppsModule->DockFormOf(AppsModule->CurrentApp());
    return Host ? Host->AppOptionsDockForm() : nullptr;
  }

  // The rule said under the field Name, "" while none is shown.
  static QString RuleShown(TAppOptionsDockForm& Panel, const char* Name)
  {
    auto* Rule = Panel.findChild<QLabel*>(QLatin1String(Name) + QStringLiteral("Rule"));
    EXPECT_NE(Rule, nullptr) << Name;
    return Rule && !Rule->isHidden() ? Rule->text() : QString();
  }

  // The project file with From replaced by To.
  static void ReplaceInProject(const QString& Project, const QByteArray& From, const QByteArray& To)
  {
    QFile File(Project);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    QByteArray Xml = File.readAll();
    ASSERT_TRUE(Xml.contains(From)) << From.toStdString();
    Xml.replace(From, To);
    File.resize(0);
    File.write(Xml);
  }

  // VantaroCLI on Project: its exit code and what it printed.
  static std::pair<int, QString> CompileWithCli(const QString& Project)
  {
    QProcess Cli;
    Cli.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    Cli.start(Vantaro::Tests::StagedCliPath(), {Project});
    Cli.closeWriteChannel();
    EXPECT_TRUE(Cli.waitForFinished(Vantaro::Tests::HangGuardMs));
    return {Cli.exitCode(), QString::fromUtf8(Cli.readAllStandardOutput())};
  }

  // Saves the current app as a person does: Ctrl+S in the main window.
  void SaveWithKeys()
  {
    TAppModule* App = AppsModule->CurrentApp();
    Window->activateWindow();
    ASSERT_TRUE(Vantaro::Tests::WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window.get(), Qt::Key_S,
                    Qt::ControlModifier);
    ASSERT_TRUE(Vantaro::Tests::WaitUntil([App] { return !App->IsModified(); })) << "Ctrl+S saved nothing";
  }

  static void SetChecked(TAppOptionsDockForm& Panel, const char* Name, bool Checked)
  {
    auto* Box = qobject_cast<QCheckBox*>(Field(Panel, Name));
    ASSERT_NE(Box, nullptr) << Name;
    if (Box->isChecked() != Checked)
      GiveValue(Panel, Box, Checked, QString());
    ASSERT_EQ(Box->isChecked(), Checked) << Name;
  }
};

TEST_F(OptionRulesPanelTest, AValueItsPlatformRefusesIsMarkedWhereItIsTypedWithTheRule)
{
  TAppOptionsDockForm* Panel = ShowOptions();
  ASSERT_NE(Panel, nullptr);
  SetChecked(*Panel, "CordovaCreateConfigCheckBox", true);
  SetChecked(*Panel, "CapacitorCreateConfigCheckBox", true);
  SetChecked(*Panel, "WebExtCreateManifestCheckBox", true);
  SetChecked(*Panel, "CordovaIOSCheckBox", true);
  SetChecked(*Panel, "CordovaElectronCheckBox", true);
  struct TCase
  {
    const char* Field;
    QString Value;
    QString Rule;
  };
  const TCase Cases[] = {
    {"AppIDEdit", QStringLiteral("com.my app"), TOptionRules::AppIdProblem(QStringLiteral("com.my app"))},
    {"AppIDEdit", QStringLiteral("com.example.shop"), QString()},
    {"AppVersionEdit", QStringLiteral("1.0-beta"), TOptionRules::PackageVersionProblem(QStringLiteral("1.0-beta"))},
    {"AppVersionEdit", QStringLiteral("2.0.1"), QString()},
    {"AppNameEdit", QString(46, QLatin1Char('n')), TOptionRules::ExtensionNameProblem(QString(46, QLatin1Char('n')))},
    {"AppNameEdit", QStringLiteral("Shop"), QString()},
    {"CordovaIOSCordovaVersionEdit", QStringLiteral("8.1.1\""),
     TOptionRules::PlatformVersionProblem(QStringLiteral("8.1.1\""))},
    {"CordovaJavaHomeEdit", QStringLiteral("C:\\a\"b"), TOptionRules::WindowsFolderProblem(QStringLiteral("C:\\a\"b"))},
    {"CordovaCustomPluginsMemo", QStringLiteral("cordova-plugin-x\""),
     TOptionRules::CustomPluginsProblem(QStringLiteral("cordova-plugin-x\""))},
    {"CapacitorCustomPluginsMemo", QStringLiteral("@scope/p --save"), QString()},
    {"CordovaExtraXMLMemo", QStringLiteral("<preference name=\"a\">"),
     TOptionRules::CordovaExtraXmlProblem(QStringLiteral("<preference name=\"a\">"))},
    {"CordovaElectronSettingsMemo", QStringLiteral("{width: 1}"),
     TOptionRules::ElectronSettingsProblem(QStringLiteral("{width: 1}"))},
    {"CapacitorJSONConfigurationMemo", QStringLiteral("{ not json"),
     TOptionRules::CapacitorConfigProblem(QStringLiteral("{ not json"), QString(), QString())},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Field << " = " << Case.Value.toStdString());
    QWidget* Control = Field(*Panel, Case.Field);
    ASSERT_NE(Control, nullptr);
    GiveValue(*Panel, Control, Case.Value, QString());
    EXPECT_EQ(RuleShown(*Panel, Case.Field), Case.Rule);
    EXPECT_EQ(Control->accessibleDescription(), Case.Rule);
  }
  // Without the platforms whose files would carry them, the app's own
  // values answer to no platform's rule.
  GiveValue(*Panel, Field(*Panel, "AppIDEdit"), QStringLiteral("com.my app"), QString());
  ASSERT_FALSE(RuleShown(*Panel, "AppIDEdit").isEmpty());
  SetChecked(*Panel, "CordovaCreateConfigCheckBox", false);
  EXPECT_FALSE(RuleShown(*Panel, "AppIDEdit").isEmpty()) << "Capacitor still needs it";
  SetChecked(*Panel, "CapacitorCreateConfigCheckBox", false);
  EXPECT_TRUE(RuleShown(*Panel, "AppIDEdit").isEmpty());
  // A platform's version answers to its rule only while that platform is
  // built, as the compiler asks it.
  SetChecked(*Panel, "CordovaCreateConfigCheckBox", true);
  ASSERT_FALSE(RuleShown(*Panel, "CordovaIOSCordovaVersionEdit").isEmpty());
  SetChecked(*Panel, "CordovaIOSCheckBox", false);
  EXPECT_TRUE(RuleShown(*Panel, "CordovaIOSCordovaVersionEdit").isEmpty());
  EXPECT_TRUE(Field(*Panel, "CordovaIOSCordovaVersionEdit")->accessibleDescription().isEmpty());
}

// A value is judged as the tool that takes it reads it: the Capacitor
// configuration with the app's ID and name filled in, Electron's settings by
// the types its platform reads, the extra XML as config.xml holds it, the
// extension's name in characters; the language code by the compiler's rule
// of a code. What the page takes compiles, written as it stands (no value is
// searched for placeholders); what it marks, VantaroCLI refuses in its words.
TEST_F(OptionRulesPanelTest, AValueIsJudgedAsItsToolReadsItAndWrittenAsItStands)
{
  const QString Project = CopyExample();
  ReplaceInProject(Project, "<Translations />",
                   "<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>");
  Window->OpenAppOrFile(Project);
  ASSERT_TRUE(Trigger("AppOptionsDockViewAction"));
  TAppMainDockForm* Host = AppsModule->DockFormOf(AppsModule->CurrentApp());
  TAppOptionsDockForm* Panel = Host ? Host->AppOptionsDockForm() : nullptr;
  ASSERT_NE(Panel, nullptr);
  // The example builds Cordova (Android, iOS, Electron) and Capacitor.
  SetChecked(*Panel, "WebExtCreateManifestCheckBox", true);
  const auto Type = [&Panel](const char* Name, const QString& Value) {
    QWidget* Control = Field(*Panel, Name);
    ASSERT_NE(Control, nullptr) << Name;
    GiveValue(*Panel, Control, Value, QString());
  };
  QString Emoji;
  for (int I = 0; I < 23; ++I)
    Emoji += QStringLiteral("\U0001F600");
  const QString Config = QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", \"webDir\": \"www\", "
                                        "\"android\": {_SIGNING_OPTIONS_ \"allowMixedContent\": false}}");
  struct TCase
  {
    const char* Field;
    QString Value;
    bool Marked;
  };
  const TCase Cases[] = {
    {"CapacitorJSONConfigurationMemo", QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", \"webDir\": 5}"),
     true},
    {"CapacitorJSONConfigurationMemo", QStringLiteral("{\"appId\": \"com.my app\", \"appName\": \"_APP_NAME_\"}"), true},
    {"CapacitorJSONConfigurationMemo", Config, false},
    {"CordovaElectronSettingsMemo", QStringLiteral("{\"browserWindow\": 5}"), true},
    {"CordovaElectronSettingsMemo", QStringLiteral("null"), true},
    {"CordovaElectronSettingsMemo", QStringLiteral("{\"browserWindow\": {\"width\": 640}}"), false},
    {"CordovaExtraXMLMemo", QStringLiteral("<!DOCTYPE widget>"), true},
    {"CordovaExtraXMLMemo", QStringLiteral("<preference name=\"Fullscreen\" value=\"true\" />"), false},
    {"AppNameEdit", QStringLiteral("N"), true},
    {"AppNameEdit", Emoji, false},
    {"AppLanguageCodeEdit", QStringLiteral("length"), true},
    {"AppLanguageCodeEdit", QStringLiteral("es"), true},
    {"AppLanguageCodeEdit", QStringLiteral("fr"), false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Field << " = " << Case.Value.toStdString());
    Type(Case.Field, Case.Value);
    EXPECT_EQ(!RuleShown(*Panel, Case.Field).isEmpty(), Case.Marked) << RuleShown(*Panel, Case.Field).toStdString();
    EXPECT_EQ(Field(*Panel, Case.Field)->accessibleDescription(), RuleShown(*Panel, Case.Field));
  }
  // The language code says what the compiler says of it.
  Type("AppLanguageCodeEdit", QStringLiteral("length"));
  EXPECT_EQ(RuleShown(*Panel, "AppLanguageCodeEdit"),
            QStringLiteral("Invalid name \"length\" of the app's language: the app's list of languages already has a "
                           "member of this name."));
  Type("AppLanguageCodeEdit", QStringLiteral("es"));
  const QString SharedCode = RuleShown(*Panel, "AppLanguageCodeEdit");
  EXPECT_EQ(SharedCode, QStringLiteral("The translation language \"Spanish\" has the code \"es\" of the app's own language. "
                                   "The translation is left out."));

  // The configuration is asked again as the app ID it is filled with changes.
  Type("AppIDEdit", QStringLiteral("com.my app"));
  EXPECT_FALSE(RuleShown(*Panel, "AppIDEdit").isEmpty());
  EXPECT_FALSE(RuleShown(*Panel, "CapacitorJSONConfigurationMemo").isEmpty());
  // An ID and a name that hold placeholders are values like any other; the
  // name has 45 characters (65 UTF-16 units).
  const QString Name = QStringLiteral("My _SIGNING_OPTIONS_ app ") + Emoji.left(40);
  Type("AppIDEdit", QStringLiteral("com.example.x_APP_NAME_"));
  Type("AppNameEdit", Name);
  for (const char* Name : {"AppIDEdit", "AppNameEdit", "CapacitorJSONConfigurationMemo", "CordovaElectronSettingsMemo",
                           "CordovaExtraXMLMemo"})
    EXPECT_EQ(RuleShown(*Panel, Name), QString()) << Name;

  // Saved as a person saves, with the code of the translation: VantaroCLI
  // refuses it as the page said.
  ASSERT_NO_FATAL_FAILURE(SaveWithKeys());
  const auto [Refused, RefusedSaid] = CompileWithCli(Project);
  EXPECT_EQ(Refused, 1) << RefusedSaid.toStdString();
  EXPECT_TRUE(RefusedSaid.contains(SharedCode)) << RefusedSaid.toStdString();

  Type("AppLanguageCodeEdit", QStringLiteral("fr"));
  EXPECT_EQ(RuleShown(*Panel, "AppLanguageCodeEdit"), QString());
  ASSERT_NO_FATAL_FAILURE(SaveWithKeys());
  const auto [Exit, Said] = CompileWithCli(Project);
  ASSERT_EQ(Exit, 0) << Said.toStdString();
  const QString Out = QFileInfo(Project).absolutePath() + QStringLiteral("/compiled/");
  const auto Json = [](const QString& File) {
    QFile Text(File);
    EXPECT_TRUE(Text.open(QIODevice::ReadOnly)) << File.toStdString();
    return QJsonDocument::fromJson(Text.readAll()).object();
  };
  const QJsonObject Capacitor = Json(Out + QStringLiteral("capacitor/capacitor.config.json"));
  EXPECT_EQ(Capacitor.value(QStringLiteral("appId")).toString(), QStringLiteral("com.example.x_APP_NAME_"));
  EXPECT_EQ(Capacitor.value(QStringLiteral("appName")).toString(), Name);
  EXPECT_EQ(Json(Out + QStringLiteral("manifest.json")).value(QStringLiteral("name")).toString(), Name);

  // The platform tools judge it (tests/platform/optionvalues.test.mjs runs
  // this test with VANTARO_OPTION_VALUES_OUT naming where to leave it).
  const QString Keep = qEnvironmentVariable("VANTARO_OPTION_VALUES_OUT");
  if (!Keep.isEmpty()) {
    QDir(Keep).removeRecursively();
    ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(QFileInfo(Project).absolutePath(), Keep));
  }
}

// What the compile refuses in a project edited by hand, the page marks as
// it opens, in the compile's words: an after-build command that would run
// the project's path as a shell's script, a manifest colour no browser
// reads; and an app ID with a reserved word of Java while Capacitor alone
// adds Android. Put right on the page and saved, VantaroCLI compiles it.
TEST_F(OptionRulesPanelTest, WhatTheCompileRefusesInAProjectIsMarkedOnThePageInItsWords)
{
  // The compile's words on each: the colour, then the command, which is
  // refused before anything starts.
  const QString Project = CopyExample();
  ReplaceInProject(Project, "<BgColor>#f4f3ff</BgColor>", "<BgColor>#12345</BgColor>");
  const auto [ColourExit, ColourSaid] = CompileWithCli(Project);
  EXPECT_EQ(ColourExit, 1) << ColourSaid.toStdString();
  ReplaceInProject(Project, "<App>", "<App><AfterBuild>sh -c $APP_PATH$</AfterBuild>");
  const auto [CommandExit, CommandSaid] = CompileWithCli(Project);
  EXPECT_EQ(CommandExit, 1) << CommandSaid.toStdString();
  Window->OpenAppOrFile(Project);
  ASSERT_TRUE(Trigger("AppOptionsDockViewAction"));
  TAppMainDockForm* Host = AppsModule->DockFormOf(AppsModule->CurrentApp());
  TAppOptionsDockForm* Panel = Host ? Host->AppOptionsDockForm() : nullptr;
  ASSERT_NE(Panel, nullptr);
  // Refused by where its marker stands, whatever the project's folder.
  const QString Command =
    Vantaro::Shared::TBuildCommand::Problem(QStringLiteral("sh -c $APP_PATH$"), QString(), QString());
  const QString Colour = TOptionRules::ManifestColorProblem(QStringLiteral("#12345"));
  ASSERT_FALSE(Command.isEmpty());
  ASSERT_FALSE(Colour.isEmpty());
  EXPECT_EQ(RuleShown(*Panel, "AfterBuildExecEdit"), Command);
  EXPECT_EQ(RuleShown(*Panel, "ProWebAppBgColorBox"), Colour);
  EXPECT_EQ(Field(*Panel, "ProWebAppBgColorBox")->accessibleDescription(), Colour);
  EXPECT_EQ(RuleShown(*Panel, "ProWebAppThemeColorBox"), QString());
  // The compile said the same of each.
  EXPECT_TRUE(CommandSaid.contains(Command)) << CommandSaid.toStdString();
  EXPECT_TRUE(ColourSaid.contains(Colour)) << ColourSaid.toStdString();

  // A reserved word of Java in the app ID: Cordova's Android platform and
  // Capacitor's alike.
  GiveValue(*Panel, Field(*Panel, "AppIDEdit"), QStringLiteral("com.example.new"), QString());
  const QString Java = TOptionRules::JavaPackageProblem(QStringLiteral("com.example.new"));
  ASSERT_FALSE(Java.isEmpty());
  EXPECT_EQ(RuleShown(*Panel, "AppIDEdit"), Java);
  SetChecked(*Panel, "CordovaCreateConfigCheckBox", false);
  EXPECT_EQ(RuleShown(*Panel, "AppIDEdit"), Java) << "Capacitor adds Android";
  SetChecked(*Panel, "CapacitorAndroidCheckBox", false);
  EXPECT_EQ(RuleShown(*Panel, "AppIDEdit"), QString());
  SetChecked(*Panel, "CapacitorAndroidCheckBox", true);
  GiveValue(*Panel, Field(*Panel, "AppIDEdit"), QStringLiteral("com.example.newer"), QString());
  EXPECT_EQ(RuleShown(*Panel, "AppIDEdit"), QString());

  // The safe form, and a colour picked.
  GiveValue(*Panel, Field(*Panel, "AfterBuildExecEdit"), QStringLiteral("sh -c 'printf %s \"$APP_PATH\"'"), QString());
  EXPECT_EQ(RuleShown(*Panel, "AfterBuildExecEdit"), QString());
  GiveValue(*Panel, Field(*Panel, "ProWebAppBgColorBox"), QStringLiteral("#fafafa"), QString());
  EXPECT_EQ(RuleShown(*Panel, "ProWebAppBgColorBox"), QString());
  ASSERT_NO_FATAL_FAILURE(SaveWithKeys());
  const auto [Exit, Said] = CompileWithCli(Project);
  EXPECT_EQ(Exit, 0) << Said.toStdString();
  EXPECT_TRUE(Said.contains(QFileInfo(Project).absoluteFilePath())) << Said.toStdString();
}

// A choice past its list and a colour not in the buttons' form, written into
// the project by hand: the page marks the list and the colour button as the
// project opens, in the compile's words; a choice and a colour picked on the
// page, saved, compile, and the manifest names the choice.
TEST_F(OptionRulesPanelTest, AChoicePastItsListAndACordovaColourAreMarkedAndPickedRight)
{
  const QString Project = CopyExample();
  ReplaceInProject(Project, "<BgColor>#f4f3ff</BgColor>", "<BgColor>#f4f3ff</BgColor><Display>4</Display>");
  ReplaceInProject(Project, "<Cordova>\r\n      <General>", "<Cordova>\r\n      <General><StatusBarBgColor>#fff</StatusBarBgColor>");
  const auto [RefusedExit, RefusedSaid] = CompileWithCli(Project);
  EXPECT_EQ(RefusedExit, 1) << RefusedSaid.toStdString();
  Window->OpenAppOrFile(Project);
  ASSERT_TRUE(Trigger("AppOptionsDockViewAction"));
  TAppMainDockForm* Host = AppsModule->DockFormOf(AppsModule->CurrentApp());
  TAppOptionsDockForm* Panel = Host ? Host->AppOptionsDockForm() : nullptr;
  ASSERT_NE(Panel, nullptr);
  for (const auto& [Control, Problem] :
       {std::pair{"ProWebAppDisplayComboBox", RuleShown(*Panel, "ProWebAppDisplayComboBox")},
        std::pair{"CordovaStatusBarBgColorBox", RuleShown(*Panel, "CordovaStatusBarBgColorBox")}}) {
    EXPECT_FALSE(Problem.isEmpty()) << Control;
    EXPECT_TRUE(RefusedSaid.contains(Problem)) << Control << ": " << Problem.toStdString() << "\n"
                                               << RefusedSaid.toStdString();
  }
  EXPECT_EQ(RuleShown(*Panel, "ProWebAppOrientationComboBox"), QString());
  GiveValue(*Panel, Field(*Panel, "ProWebAppDisplayComboBox"), QStringLiteral("Browser"), QString());
  GiveValue(*Panel, Field(*Panel, "CordovaStatusBarBgColorBox"), QStringLiteral("#336699"), QString());
  EXPECT_EQ(RuleShown(*Panel, "ProWebAppDisplayComboBox"), QString());
  EXPECT_EQ(RuleShown(*Panel, "CordovaStatusBarBgColorBox"), QString());
  ASSERT_NO_FATAL_FAILURE(SaveWithKeys());
  const auto [Exit, Said] = CompileWithCli(Project);
  ASSERT_EQ(Exit, 0) << Said.toStdString();
  QFile Manifest(QFileInfo(Project).absolutePath() + QStringLiteral("/compiled/www/manifest.json"));
  ASSERT_TRUE(Manifest.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Manifest.readAll().contains("\"display\": \"browser\""));
}

// A project folder whose name a shell would run part of: the page marks a
// command that puts its path in, in the compile's words, as soon as the
// project opens; the command that reads the path from its variable is
// taken, and VantaroCLI runs it with the path as it is.
TEST_F(OptionRulesPanelTest, ACommandWithAPathAShellWouldRunIsMarkedAndItsVariableFormRuns)
{
  const QString Project = CopyExample(QStringLiteral("Hello; touch ran & co"));
  ReplaceInProject(Project, "<App>", "<App><AfterBuild>printf %s $APP_PATH$</AfterBuild>");
  const auto [RefusedExit, RefusedSaid] = CompileWithCli(Project);
  EXPECT_EQ(RefusedExit, 1) << RefusedSaid.toStdString();
  const QString AppPath = QFileInfo(Project).absoluteFilePath();
  const QString Problem = Vantaro::Shared::TBuildCommand::Problem(
    QStringLiteral("printf %s $APP_PATH$"), AppPath, QFileInfo(Project).absolutePath() + QStringLiteral("/compiled/"));
  ASSERT_TRUE(Problem.contains(QStringLiteral("\";\""))) << Problem.toStdString();
  EXPECT_TRUE(RefusedSaid.contains(Problem)) << RefusedSaid.toStdString();
  Window->OpenAppOrFile(Project);
  ASSERT_TRUE(Trigger("AppOptionsDockViewAction"));
  TAppMainDockForm* Host = AppsModule->DockFormOf(AppsModule->CurrentApp());
  TAppOptionsDockForm* Panel = Host ? Host->AppOptionsDockForm() : nullptr;
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(RuleShown(*Panel, "AfterBuildExecEdit"), Problem);
  GiveValue(*Panel, Field(*Panel, "AfterBuildExecEdit"), QStringLiteral("sh -c 'printf [%s] \"$APP_PATH\"'"),
            QString());
  EXPECT_EQ(RuleShown(*Panel, "AfterBuildExecEdit"), QString());
  ASSERT_NO_FATAL_FAILURE(SaveWithKeys());
  const auto [Exit, Said] = CompileWithCli(Project);
  EXPECT_EQ(Exit, 0) << Said.toStdString();
  EXPECT_TRUE(Said.contains(QLatin1Char('[') + AppPath + QLatin1Char(']'))) << Said.toStdString();
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(Project).absolutePath() + QStringLiteral("/ran")));
}

// Whatever value the options page takes for a field compiles, and whatever
// it marks the compiler refuses with the same rule: values of every field
// typed into the real page under platforms switched at random, saved with
// Ctrl+S, judged by the compiler's rules on the saved project and, at the
// end, by VantaroCLI.
TEST_F(OptionRulesPanelTest, WhatThePageTakesCompilesAndWhatItMarksDoesNotGenerated)
{
  using F = TOptionRules::TOptionField;
  struct TSample
  {
    const char* Control;
    F Row;
    QStringList Values;
  };
  const QString Long = QStringLiteral("com.") + QString(252, QLatin1Char('a'));
  const QStringList Versions = {QStringLiteral("1.0.0"), QStringLiteral("1.0"), QStringLiteral("v1"),
                                QStringLiteral("1\"2"), QStringLiteral("2"), QStringLiteral(" 3.0.0 "),
                                QStringLiteral("1.0.0\u2003")};
  const QStringList Platform = {QStringLiteral("8.1.1\""), QStringLiteral("latest"), QStringLiteral("$(x)"),
                                QStringLiteral("^8.1.1"), QString()};
  const TSample Samples[] = {
    {"AppIDEdit", F::AppId, {QStringLiteral("com.my app"), QStringLiteral("com.example.shop"), Long,
                             QStringLiteral(" com.example.shop "), QStringLiteral("com.example.shop\u00a0")}},
    {"AppNameEdit", F::AppName, {QString(46, QLatin1Char('n')), QStringLiteral("Shop"), QStringLiteral(" ")}},
    {"AppVersionEdit", F::AppVersion, Versions},
    {"AppDescriptionEdit", F::AppDescription, {QString(251, QLatin1Char('d')), QStringLiteral("A shop")}},
    {"CordovaIOSCordovaVersionEdit", F::CordovaIOSVersion, Platform},
    {"CordovaElectronCordovaVersionEdit", F::CordovaElectronVersion, Platform},
    {"CapacitorAndroidCapacitorVersionEdit", F::CapacitorAndroidVersion, Platform},
    {"CapacitorAndroidVersionCodeEdit", F::CapacitorVersionCode, Versions},
    {"CordovaJavaHomeEdit", F::JavaHome, {QStringLiteral("C:\\Tools & SDKs"), QStringLiteral("C:\\a\"b")}},
    {"CordovaExtraXMLMemo", F::CordovaExtraXml, {QStringLiteral("<preference name=\"a\">"), QStringLiteral("<x:y/>"),
                                                 QStringLiteral("<preference name=\"a\" value=\"b\"/>")}},
    {"CordovaElectronSettingsMemo", F::ElectronSettings, {QStringLiteral("{width: 1}"), QStringLiteral("{\"w\": 1}")}},
    {"CapacitorCustomPluginsMemo", F::CapacitorPlugins, {QStringLiteral("p\""), QStringLiteral("p@1\nq")}},
  };
  const char* Boxes[] = {"CordovaCreateConfigCheckBox", "CapacitorCreateConfigCheckBox", "WebExtCreateManifestCheckBox",
                         "CordovaAndroidCheckBox",      "CordovaIOSCheckBox",            "CordovaElectronCheckBox",
                         "CapacitorAndroidCheckBox",    "CapacitorIOSCheckBox"};

  TAppOptionsDockForm* Panel = ShowOptions();
  ASSERT_NE(Panel, nullptr);
  TAppModule* App = AppsModule->CurrentApp();
  const QString Project = App->FilePath();
  const auto Resolve = [&Project](const QString& Path) { return QFileInfo(Project).absolutePath() + u'/' + Path; };
  for (const quint32 Seed : Vantaro::Tests::GeneratorSeeds(4902)) {
    int Marked = 0;
    int Taken = 0;
    constexpr int Cases = 12;
    for (int Index = 0; Index < Cases; ++Index) {
      Vantaro::Tests::TGeneratorRandom Draw(Vantaro::Tests::CaseSeed(Seed, Index));
      for (const char* Box : Boxes)
        ASSERT_NO_FATAL_FAILURE(SetChecked(*Panel, Box, Draw.Chance(50)));
      const TSample& Sample = Samples[Draw.Below(std::size(Samples))];
      const QString Value = Draw.Pick(Sample.Values);
      QWidget* Control = Field(*Panel, Sample.Control);
      ASSERT_NE(Control, nullptr);
      const QVariant Before = Vantaro::Tests::ShownValue(Control);
      GiveValue(*Panel, Control, Value, QString());
      const QString Page = RuleShown(*Panel, Sample.Control);
      EXPECT_EQ(Control->accessibleDescription(), Page);

      // Saved as a person saves, and judged by the compiler's rules on what
      // was saved, for each file the saved project asks for.
      ASSERT_NO_FATAL_FAILURE(SaveWithKeys());
      pugi::xml_document Saved;
      ASSERT_TRUE(Saved.load_file(QFile::encodeName(Project).constData()));
      const pugi::xml_node AppNode = Saved.child("Vantaro").child("App");
      const TOptionRules::TOptionScope Scope = TOptionRules::ProjectScope(AppNode);
      const QStringList Compiler = Vantaro::Tests::CompileOptionProblems(AppNode, Scope, Resolve);
      const auto Describe = [&] {
        return testing::Message() << "seed " << Seed << " case " << Index << ": " << Sample.Control << " = \""
                                  << Value.toStdString() << "\"; the page says \"" << Page.toStdString()
                                  << "\", the compiler \"" << Compiler.join(QStringLiteral("\" \"")).toStdString()
                                  << "\"";
      };
      ASSERT_EQ(Page.isEmpty(), Compiler.isEmpty()) << Describe();
      if (!Page.isEmpty()) {
        ASSERT_TRUE(Compiler.contains(TOptionRules::FieldCaption(Sample.Row) + QStringLiteral(": ") + Page))
          << Describe();
      }
      (Page.isEmpty() ? Taken : Marked) += 1;

      if (Index + 1 < Cases) {
        GiveValue(*Panel, Control, Before, QString());
        continue;
      }
      // The last case as VantaroCLI compiles it: exit 0 exactly when the page
      // marked nothing, and the rule it showed named otherwise.
      const auto [Exit, Printed] = CompileWithCli(Project);
      EXPECT_EQ(Exit, Page.isEmpty() ? 0 : 1) << Describe() << "\n" << Printed.toStdString();
      if (!Page.isEmpty()) {
        EXPECT_TRUE(Printed.contains(Page)) << Describe() << "\n" << Printed.toStdString();
      }
      GiveValue(*Panel, Control, Before, QString());
    }
    EXPECT_GT(Marked, 0) << "seed " << Seed << ": no value of the round was marked";
    EXPECT_GT(Taken, 0) << "seed " << Seed << ": no value of the round was taken";
  }
}

TEST_F(OptionRulesPanelTest, CodeThatDoesNotParseFailsTheBuildWithTheCompilersMessage)
{
  const QString Project = CopyExample();
  ReplaceInProject(Project, "<MountedEvent><![CDATA[console.log(app.greet(\"world\"));]]>",
                   "<MountedEvent><![CDATA[console.log(1);\nwindow.__ = ;]]>");
  Window->OpenAppOrFile(Project);
  ASSERT_TRUE(Trigger("CompileAppAction"));
  QStringList Lines = Vantaro::Tests::MessageLines(QStringLiteral("Compilation"));
  for (QString& Line : Lines)
    Line = Line.section(QStringLiteral(" :: "), 1);
  EXPECT_TRUE(Lines.contains(QStringLiteral("Build failed."))) << Lines.join(QLatin1Char('\n')).toStdString();
  const auto Said = std::find_if(Lines.begin(), Lines.end(), [](const QString& Line) {
    return Line.startsWith(QStringLiteral("Error: The app event \"MountedEvent\" does not parse, line 2: "));
  });
  ASSERT_NE(Said, Lines.end()) << Lines.join(QLatin1Char('\n')).toStdString();
  // VantaroCLI on the same project says the same, and exits 1.
  const auto [Exit, Printed] = CompileWithCli(Project);
  EXPECT_EQ(Exit, 1) << Printed.toStdString();
  EXPECT_TRUE(Printed.contains(Said->mid(int(qstrlen("Error: ")))))
    << Said->toStdString() << "\n" << Printed.toStdString();
}

TEST_F(OptionRulesPanelTest, ABuildCommandPrintingMuchIsShownGatheredBoundedAndKeptWholeInAFile)
{
  constexpr int Printed = 200000;
  const QString Project = CopyExample();
  ReplaceInProject(Project, "<App>", "<App><BeforeBuild>seq 1 200000</BeforeBuild>");
  Window->OpenAppOrFile(Project);
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  int Gatherings = 0;
  Window->CompileCommands()->OnCompilerCreated = [&Gatherings](TCompileCommands*, Vantaro::Shared::TCompilerModule* Compiler) {
    const auto Show = Compiler->OnCompilerOutput;
    Compiler->OnCompilerOutput = [Show, &Gatherings](Vantaro::Shared::TCompilerModule* Sender, const QStringList& Lines,
                                                     bool& Cancel) {
      ++Gatherings;
      Show(Sender, Lines, Cancel);
    };
  };
  ASSERT_TRUE(Trigger("CompileAppAction"));
  Window->CompileCommands()->OnCompilerCreated = nullptr;

  const QStringList Lines = Vantaro::Tests::MessageLines(QStringLiteral("Compilation"));
  ASSERT_TRUE(std::any_of(Lines.begin(), Lines.end(),
                          [](const QString& Line) { return Line.endsWith(QStringLiteral("Build success.")); }))
    << Lines.mid(Lines.size() - 5).join(QLatin1Char('\n')).toStdString();
  // Gathered: the window took the lines far fewer times than there are lines.
  EXPECT_GT(Gatherings, 0);
  EXPECT_LT(Gatherings, Printed / 100);
  // Bounded: of the command's lines, the messages show the first ones only.
  const auto ShownPrinted = std::count_if(Lines.begin(), Lines.end(), [](const QString& Line) {
    bool Number = false;
    Line.section(QStringLiteral(" :: "), 1).toInt(&Number);
    return Number;
  });
  EXPECT_EQ(ShownPrinted, TCompileCommands::MaxShownCommandLines);
  // Whole, in the file the messages name.
  const QString Log = Window->CompileCommands()->CommandLogPath();
  QFile File(Log);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << Log.toStdString();
  const QList<QByteArray> Logged = File.readAll().split('\n');
  ASSERT_EQ(Logged.size(), Printed + 1);
  EXPECT_EQ(Logged.first(), QByteArray("1"));
  EXPECT_EQ(Logged.at(Printed - 1), QByteArray("200000"));
  EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [&Log](const QString& Line) {
    return Line.contains(QStringLiteral("printed 200000 lines")) && Line.contains(Log);
  })) << Lines.mid(Lines.size() - 5).join(QLatin1Char('\n')).toStdString();
}

} // namespace OWN
} // namespace
