// The platforms' rules for the app's option values, value by value, and a
// compile that meets a value its platform's tool refuses: exit with the field
// and the rule named, and no platform file carrying it.
#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/optionrules.h"
#include "shared/programpaths.h"
#include "shared/compilertesting.h"
#include "support/hangguard.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

using TRule = QString (*)(const QString&);

// One row of the table below. A rule is judged only by whether its answer is empty, so a row says
// whether the value passes and not which message refuses it. The wording of messages is checked by
// the compile tests further down.
struct TRuleCase
{
  // A plain function pointer to a rule of one text. Rules that take more arguments need a wrapper
  // that fixes the rest, which is why CapacitorConfig and its two variants exist, and why the rows
  // for ChoiceProblem use lambdas. Such a lambda must capture nothing, or it would not convert to
  // this pointer.
  TRule Rule;
  // The label for the failure trace. It has no part in the verdict, but it tells the Capacitor
  // variants apart, which run the same rule with different platforms on.
  const char* Rule_;
  QString Value;
  // True when the rule must return an empty text for Value, false when it must return a problem.
  bool Passes;
};

// The Capacitor configuration with the app's ID and name the compiler fills in.
QString CapacitorConfig(const QString& Template)
{
  // The rule sees the template after these two values are filled in, so a row can test text joined
  // to a placeholder: "_APP_ID_.x" becomes com.example.app.x and passes, while "1_APP_ID_" becomes
  // 1com.example.app, whose first part starts with a digit, and is refused.
  return TOptionRules::CapacitorConfigProblem(Template, QStringLiteral("com.example.app"), QStringLiteral("App"));
}

// The same, with the Android platform on.
QString CapacitorAndroidConfig(const QString& Template)
{
  // With Android on, more is asked of the same template: appId must also serve as a Java package,
  // so com.example.new passes through CapacitorConfig and is refused here, and webDir must name
  // the copied folder even when server.url is set.
  return TOptionRules::CapacitorConfigProblem(Template, QStringLiteral("com.example.app"), QStringLiteral("App"), true);
}

// The same, with both platforms on.
QString CapacitorPlatformsConfig(const QString& Template)
{
  // The second flag adds iOS, so the two platform folders can now collide. A platform without a
  // path of its own takes the folder of its name: android moved to "ios" meets the default iOS
  // folder and is refused, while moving ios to "android" at the same time swaps the two and
  // passes.
  return TOptionRules::CapacitorConfigProblem(Template, QStringLiteral("com.example.app"), QStringLiteral("App"), true,
                                              true);
}

// Text of Count characters beyond the basic plane (two UTF-16 units each).
QString Emoji(int Count)
{
  // The size of the result is twice Count, so Emoji(45) has a QString size of 90. A rule that
  // compared size() with its limit of 45 would refuse it, and would take Emoji(1), of size 2, for
  // a name of two characters. The rows with 1, 45, 46, 250 and 251 catch both mistakes.
  QString Text;
  for (int I = 0; I < Count; ++I)
    Text += QStringLiteral("\U0001F600");
  return Text;
}

// Runs each rule directly, without a compile, over one table. Where a rule has a limit, the table
// holds the last value allowed and the first one refused, so that a limit moved by one fails a
// row. When a rule changes, add the values on both sides of the new limit.
TEST(OptionRulesTest, EachValueIsJudgedByItsPlatformsRuleJustInsideAndJustOutside)
{
  using R = TOptionRules;
  // Four characters of "com." and 251 letters make 255, the longest app ID that passes. The next
  // row appends one letter and must be refused at 256.
  const QString Long255 = QStringLiteral("com.") + QString(251, QLatin1Char('a'));
  // Left without its closing brace on purpose: a row appends further members and the brace. The ID
  // and name in it are valid once filled in, so the verdict of such a row depends on the appended
  // members alone.
  const QString Config = QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\"");
  // Some limits need counting. "1.0.0-" has 6 characters, so 250 letters make a package version of
  // 256 and pass, and 251 make 257 and fail. The bound of 9007199254740991 holds for the three
  // main numbers but not for the build part after "+", which may be longer. Choices are numbered
  // from 0 and the limit is included, so a limit of 3 takes "0" to "3" and refuses "4". A version
  // code ends at 2100000000, and "99999999999", too large for 32 bits, must be refused and not
  // wrap to a number in range.
  const TRuleCase Cases[] = {
    {&R::AppIdProblem, "app ID", QStringLiteral("com.example.app"), true},
    {&R::AppIdProblem, "app ID", QStringLiteral("Com.Example_1.A2"), true},
    {&R::AppIdProblem, "app ID", Long255, true},
    {&R::AppIdProblem, "app ID", Long255 + QLatin1Char('a'), false},
    {&R::AppIdProblem, "app ID", QString(), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("example"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com.my app"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com.\"q\".app"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com.a&<b.app"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com.caf\u00e9.app"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com.1example.app"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com.example-app.x"), false},
    {&R::AppIdProblem, "app ID", QStringLiteral("com..app"), false},
    // Cordova's Android platform: a first part of two characters, no "class".
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("ab.c"), true},
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("com.classic.my_class"), true},
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("a.bc"), false},
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("com.class.app"), false},
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("com.example.Class"), false},
    // javac compiles the main activity in the package: no reserved word of
    // Java, for Capacitor's Android platform too.
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("com.example.new"), false},
    {&R::JavaPackageProblem, "Java package", QStringLiteral("com.example.class"), false},
    {&R::JavaPackageProblem, "Java package", QStringLiteral("com.example.new"), false},
    {&R::JavaPackageProblem, "Java package", QStringLiteral("true.example.app"), false},
    {&R::JavaPackageProblem, "Java package", QStringLiteral("a.New.Class.newer_app"), true},
    {&R::JavaPackageProblem, "Java package", QStringLiteral("com.my app"), false},
    {&R::AndroidPackageProblem, "Android package", QStringLiteral("com.my app"), false},
    {&R::AppNameProblem, "app name", QStringLiteral("Tom \"Q\" & Jerry"), true},
    {&R::AppNameProblem, "app name", QStringLiteral("  "), false},
    {&R::PackageVersionProblem, "package version", QStringLiteral("1.0.0"), true},
    {&R::PackageVersionProblem, "package version", QStringLiteral("10.20.30-beta.1+build.7"), true},
    {&R::PackageVersionProblem, "package version", QStringLiteral("1.0"), false},
    {&R::PackageVersionProblem, "package version", QStringLiteral("v1.0.0"), false},
    {&R::PackageVersionProblem, "package version", QStringLiteral("01.0.0"), false},
    // npm's limits: 256 characters, numbers up to 2^53 - 1.
    {&R::PackageVersionProblem, "package version", QStringLiteral("1.0.0-") + QString(250, QLatin1Char('a')), true},
    {&R::PackageVersionProblem, "package version", QStringLiteral("1.0.0-") + QString(251, QLatin1Char('a')), false},
    {&R::PackageVersionProblem, "package version", QStringLiteral("9007199254740991.0.0+99999999999999999999"), true},
    {&R::PackageVersionProblem, "package version", QStringLiteral("1.9007199254740992.0"), false},
    {&R::PackageVersionProblem, "package version", QStringLiteral("1.0.99999999999999999999999"), false},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("1"), true},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("65535.0.0.65535"), true},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("65536"), false},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("1.2.3.4.5"), false},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("v1"), false},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("1.0-beta"), false},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("1\"2"), false},
    {&R::ExtensionVersionProblem, "extension version", QString(), false},
    {&R::ExtensionVersionProblem, "extension version", QStringLiteral("1.01"), false},
    {&R::PlatformVersionProblem, "platform version", QString(), true},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("latest"), true},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("8.1.1"), true},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("^7.6"), true},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("8.1.1\""), false},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("`touch x`"), false},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("$(touch x)"), false},
    {&R::PlatformVersionProblem, "platform version", QStringLiteral("8.1.1 && rm"), false},
    {&R::ExtensionNameProblem, "extension name", QString(45, QLatin1Char('n')), true},
    {&R::ExtensionNameProblem, "extension name", QString(46, QLatin1Char('n')), false},
    {&R::ExtensionNameProblem, "extension name", QString(), false},
    // Counted in characters, as the browsers count them.
    {&R::ExtensionNameProblem, "extension name", QStringLiteral("ab"), true},
    {&R::ExtensionNameProblem, "extension name", QStringLiteral("a"), false},
    {&R::ExtensionNameProblem, "extension name", Emoji(1), false},
    {&R::ExtensionNameProblem, "extension name", Emoji(45), true},
    {&R::ExtensionNameProblem, "extension name", Emoji(46), false},
    {&R::ExtensionDescriptionProblem, "extension description", Emoji(250), true},
    {&R::ExtensionDescriptionProblem, "extension description", Emoji(251), false},
    {&R::ExtensionDescriptionProblem, "extension description", QString(250, QLatin1Char('d')), true},
    {&R::ExtensionDescriptionProblem, "extension description", QString(251, QLatin1Char('d')), false},
    {&CapacitorConfig, "Capacitor configuration",
     QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", \"android\": {_SIGNING_OPTIONS_ \"a\": 1}}"),
     true},
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"_APP_ID_\""), false},
    // A signing block there would leave a trailing comma.
    {&CapacitorConfig, "Capacitor configuration",
     QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", _SIGNING_OPTIONS_}"), false},
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appName\": \"x\"}"), false},
    // The members as Capacitor checks them, written by hand or filled.
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"com.my app\", \"appName\": \"x\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"_APP_ID_.x\", \"appName\": \"x\"}"), true},
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"1_APP_ID_\", \"appName\": \"x\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": 5}"), false},
    // The compile copies the app to www: webDir names that folder, in any
    // spelling, or the app is served from server.url.
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"www\"}"), true},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"./www/\"}"), true},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"../capacitor/www\"}"), true},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"dist/www\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"dist\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"public\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"../x\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"/abs\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"WWW\"}"), false},
    {&CapacitorConfig, "Capacitor configuration",
     Config + QStringLiteral(", \"webDir\": \"dist\", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), true},
    // A sync copies the folder named even then: it must be there.
    {&CapacitorAndroidConfig, "Capacitor configuration (Android)",
     Config + QStringLiteral(", \"webDir\": \"dist\", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"webDir\": \"../x\", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), false},
    {&CapacitorAndroidConfig, "Capacitor configuration (Android)",
     Config + QStringLiteral(", \"webDir\": \"../www\", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), true},
    {&CapacitorAndroidConfig, "Capacitor configuration (Android)",
     Config + QStringLiteral(", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), true},
    // Two platforms added meet in one folder: the second can't be added.
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"android\": {\"path\": \"ios\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"ios\": {\"path\": \"./android/\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"android\": {\"path\": \"native\"}, \"ios\": {\"path\": \"native/ios\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"android\": {\"path\": \"ios\"}, \"ios\": {\"path\": \"android\"}}"), true},
    {&CapacitorAndroidConfig, "Capacitor configuration (Android)",
     Config + QStringLiteral(", \"android\": {\"path\": \"ios\"}}"), true},
    // The platforms' folders: texts naming a folder of their own.
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"android\": {\"path\": 5}}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"ios\": {\"path\": [\"x\"]}}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"android\": {\"path\": null}}"), true},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"android\": {\"path\": \"native/android\"}, \"ios\": {\"path\": \"../ios\"}}"), true},
    // Where a folder is already, or in the web folder Capacitor copies.
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"android\": {\"path\": \"\"}}"), true},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)", Config + QStringLiteral(", \"android\": {\"path\": \"\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)", Config + QStringLiteral(", \"ios\": {\"path\": \"./assets/\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)", Config + QStringLiteral(", \"ios\": {\"path\": \"www/ios\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)", Config + QStringLiteral(", \"android\": {\"path\": \"../..\"}}"), false},
    {&CapacitorPlatformsConfig, "Capacitor configuration (platforms)",
     Config + QStringLiteral(", \"webDir\": \"./\", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"android\": {\"flavor\": 5}}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"android\": {\"flavor\": \"\"}}"), true},
    // The appId of the configuration as Android's package.
    {&CapacitorConfig, "Capacitor configuration", QStringLiteral("{\"appId\": \"com.example.new\", \"appName\": \"x\"}"),
     true},
    {&CapacitorAndroidConfig, "Capacitor configuration (Android)",
     QStringLiteral("{\"appId\": \"com.example.new\", \"appName\": \"x\"}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": null}"), true},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": 5}"), false},
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"./\"}"), false},
    {&CapacitorConfig, "Capacitor configuration",
     Config + QStringLiteral(", \"webDir\": \"./\", \"server\": {\"url\": \"http://127.0.0.1:8100\"}}"), true},
    {&R::CordovaExtraXmlProblem, "extra XML", QString(), true},
    {&R::CordovaExtraXmlProblem, "extra XML",
     QStringLiteral("<preference name=\"a\" value=\"b\" />\n<edit-config><android:x/></edit-config>"), true},
    {&R::CordovaExtraXmlProblem, "extra XML", QStringLiteral("<preference name=\"a\">"), false},
    {&R::CordovaExtraXmlProblem, "extra XML", QStringLiteral("</widget><widget>"), false},
    {&R::CordovaExtraXmlProblem, "extra XML", QStringLiteral("a & b"), false},
    {&R::CordovaExtraXmlProblem, "extra XML", QStringLiteral("<!-- a note --><preference name=\"a\" value=\"b\"/>"), true},
    {&R::CordovaExtraXmlProblem, "extra XML", QStringLiteral("<!DOCTYPE widget>"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("  "), true},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"browserWindow\": {\"width\": 800}}"), true},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{width: 800}"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("[1]"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("null"), false},
    // The members Cordova's Electron platform reads, in the types it reads.
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"browserWindow\": 5}"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"browserWindow\": null}"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"browserWindow\": {\"webPreferences\": []}}"), false},
    {&R::ElectronSettingsProblem, "Electron settings",
     QStringLiteral("{\"browserWindowInstance\": {\"loadURL\": {\"url\": 5}}}"), false},
    {&R::ElectronSettingsProblem, "Electron settings",
     QStringLiteral("{\"browserWindowInstance\": {\"loadURL\": {\"url\": \"https://example.com/\"}}}"), true},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"scheme\": \"http\"}"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"scheme\": \"app\", \"hostname\": 5}"), true},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"devToolsExtension\": \"REACT\"}"), false},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"devToolsExtension\": null}"), true},
    {&R::ElectronSettingsProblem, "Electron settings", QStringLiteral("{\"devToolsExtension\": [\"REACT\"]}"), true},
    {&R::WindowsFolderProblem, "Windows folder", QStringLiteral("C:\\Tools & SDKs (x86)\\100%\\"), true},
    {&R::WindowsFolderProblem, "Windows folder", QStringLiteral("C:\\a\"b"), false},
    {&R::WindowsFolderProblem, "Windows folder", QStringLiteral("C:\\a\nb"), false},
    {&R::CustomPluginsProblem, "custom plugins",
     QStringLiteral("cordova-plugin-x@1.2.3 --variable KEY=a&b\n\nhttps://example.com/p.git#$(x)"), true},
    {&R::CustomPluginsProblem, "custom plugins", QStringLiteral("cordova-plugin-x\"\n"), false},
    {&R::ManifestColorProblem, "manifest colour", QStringLiteral("#336699"), true},
    {&R::ManifestColorProblem, "manifest colour", QStringLiteral("#FAFAfa"), true},
    {&R::ManifestColorProblem, "manifest colour", QStringLiteral("#12345"), false},
    {&R::ManifestColorProblem, "manifest colour", QStringLiteral("#GGGGGG"), false},
    {&R::ManifestColorProblem, "manifest colour", QStringLiteral("not-a-colour"), false},
    {&R::ManifestColorProblem, "manifest colour", QString(), false},
    {&R::ManifestColorProblem, "manifest colour", QStringLiteral("#3366990"), false},
    // Cordova's colours, in the same form.
    {&R::CordovaColorProblem, "Cordova colour", QStringLiteral("#00aaFF"), true},
    {&R::CordovaColorProblem, "Cordova colour", QStringLiteral("#12345"), false},
    {&R::CordovaColorProblem, "Cordova colour", QStringLiteral("#fff"), false},
    {&R::CordovaColorProblem, "Cordova colour", QStringLiteral("red"), false},
    {&R::CordovaColorProblem, "Cordova colour", QStringLiteral("rgb(0,0,0)"), false},
    {&R::CordovaColorProblem, "Cordova colour", QString(), false},
    // A choice of a list by its number, as the project reader reads it.
    {[](const QString& V) { return R::ChoiceProblem(V, 3, QString()); }, "display", QStringLiteral("0"), true},
    {[](const QString& V) { return R::ChoiceProblem(V, 3, QString()); }, "display", QStringLiteral("3"), true},
    {[](const QString& V) { return R::ChoiceProblem(V, 3, QString()); }, "display", QStringLiteral("4"), false},
    {[](const QString& V) { return R::ChoiceProblem(V, 3, QString()); }, "display", QStringLiteral("-1"), false},
    {[](const QString& V) { return R::ChoiceProblem(V, 3, QString()); }, "display", QStringLiteral("x"), false},
    {[](const QString& V) { return R::ChoiceProblem(V, 3, QString()); }, "display", QString(), false},
    {[](const QString& V) { return R::ChoiceProblem(V, 7, QString()); }, "orientation", QStringLiteral("7"), true},
    {[](const QString& V) { return R::ChoiceProblem(V, 7, QString()); }, "orientation", QStringLiteral("8"), false},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("1"), true},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("2100000000"), true},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("2100000001"), false},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("0"), false},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("+5"), false},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("1.0"), false},
    {&R::AndroidVersionCodeProblem, "version code", QStringLiteral("99999999999"), false},
  };
  // The loop checks with EXPECT and not ASSERT, so a failing row is reported and the rows after it
  // still run.
  for (const TRuleCase& Case : Cases) {
    // All rows fail on the same source line, so the trace is what identifies one. The value is cut
    // to 60 characters because some rows hold more than 250.
    SCOPED_TRACE(testing::Message() << Case.Rule_ << ": \"" << Case.Value.left(60).toStdString() << "\"");
    // The answer is the text of the problem, or empty when the value is accepted. It is streamed
    // into the failure below, so that a value refused by mistake shows the reason given.
    const QString Problem = Case.Rule(Case.Value);
    EXPECT_EQ(Problem.isEmpty(), Case.Passes) << Problem.toStdString();
  }
}

// Compares the quoting with fixed texts for both shells and then lets a real sh read one word
// back. The scripts for sh and for Windows batch need different quoting, as each shell has other
// characters that stay active between quotes.
TEST(OptionRulesTest, EachShellHasOneQuotingThatKeepsAValueOneLiteralWord)
{
  // Between single quotes sh expands nothing, so $(x), the backquotes and the semicolon stand as
  // they are. A single quote can't be escaped there: the word is closed, an escaped quote added
  // and the word opened again, which turns it's into 'it'\''s'.
  EXPECT_EQ(TCompilerText::QuoteShellWord(QStringLiteral("it's $(x) `y` ; z")),
            QStringLiteral("'it'\\''s $(x) `y` ; z'"));
  // Double quotes keep & and blanks in one word for cmd, but a batch file still expands percent
  // signs between them. So the percent sign is doubled, and 100% is written as 100%%. The
  // backslashes, the last one before the closing quote included, are left single.
  EXPECT_EQ(TCompilerText::QuoteBatchWord(QStringLiteral("JAVA_HOME=C:\\Tools & SDKs\\100%\\")),
            QStringLiteral("\"JAVA_HOME=C:\\Tools & SDKs\\100%%\\\""));
  // A plug-in line: each word quoted, blanks between them.
  EXPECT_EQ(TCompilerText::QuoteShellWords(QStringLiteral("  p@1 --variable K=$(x)\t`y` ")),
            QStringLiteral("'p@1' '--variable' 'K=$(x)' '`y`'"));
  // Blanks at the ends and between words give no empty words, and the percent rule holds for each
  // word: 100% becomes "100%%" here as well.
  EXPECT_EQ(TCompilerText::QuoteBatchWords(QStringLiteral(" p@1 a&b 100% ")), QStringLiteral("\"p@1\" \"a&b\" \"100%%\""));
  // A line of blanks alone gives no word at all, and not a quoted empty word, which a tool would
  // take as an argument.
  EXPECT_EQ(TCompilerText::QuoteShellWords(QStringLiteral("  ")), QString());
  // The shell's own reading of the quoted word gives the value back.
  const QString Value = QStringLiteral("8.1.1\" `touch ran` $(touch ran2) 'q' \\ ;");
  // The fixed texts above show what is written; this shows what a shell makes of it. If a
  // substitution in the value ran, its output, which is empty, would take its place and the
  // comparison would fail.
  QProcess Shell;
  // Were the quoting to fail, the touch commands in the value would create their files in the
  // folder the shell runs in. That is the temporary folder and not the one the tests were started
  // from.
  Shell.setWorkingDirectory(QDir::tempPath());
  // The value is an argument of printf and not its format, so a backslash or percent sign in it is
  // printed unchanged. No newline is added, so the output can be compared with the value exactly.
  Shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + TCompilerText::QuoteShellWord(Value)});
  // The wait is bounded, because a quote left open or a command waiting for input could otherwise
  // hold up the whole run.
  ASSERT_TRUE(Shell.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(QString::fromUtf8(Shell.readAllStandardOutput()), Value);
}

// ---- Compiles --------------------------------------------------------------------

class OptionValuesCompileTest : public ::testing::Test
{
protected:
  // gtest builds a new fixture for each test, so the template is written anew into that test's own
  // home and no test sees what another left behind.
  void SetUp() override { WriteFakeTemplate(Home); }

  // The folder Build writes the project to, with a slash at its end so that file names can be
  // appended. A picture put here before Build can be named in the project by its file name alone.
  QString Dir() const { return Work.path() + QStringLiteral("/App/"); }
  // All builds of one test share this output folder. The tests that build more than once therefore
  // check that a file is absent before they run the build that is meant to write it; in the other
  // order, a file of the good build could be taken for one of the refused build.
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  // Writes a project with the given option elements and compiles it in command line mode. The
  // tests read two things from the record: Success, and Errors with one text for each refusal.
  // Options left out of AppXml are not set by this function.
  TCompileRecord Build(const QString& AppXml)
  {
    return Compile(WriteProject(Work.path() + QStringLiteral("/App"), AppXml), Out(),
                   [](TCompilerModule& Compiler) { Compiler.SetInCommandLineMode(true); });
  }

  TTempHome Home;
  // Holds both the project and the output. QTemporaryDir removes its folder when the fixture is
  // destroyed, so nothing has to be deleted by the tests.
  QTemporaryDir Work;
};

// One project carries a wrong value in many fields at once. The compile must report all of them in
// one run and not stop at the first, so that a user can put them right together.
TEST_F(OptionValuesCompileTest, AValueItsToolRefusesFailsTheCompileNamingFieldAndRuleAndWritesNoPlatformFile)
{
  // Each value breaks a rule seen in the table: a double quote in the Cordova version, in the Java
  // folder and in the plug-in line, an element never closed in the extra XML, and text that isn't
  // JSON. The app's ID, empty name and version come from the Build call below, and the extension
  // is on so that its own rules for name and version apply too.
  const QString Platforms = QStringLiteral(
    "<Cordova><General><CreateConfig>1</CreateConfig></General><Platforms><Android>1</Android></Platforms>"
    "<Android><CordovaVersion>8.1.1\"</CordovaVersion></Android><Paths><JavaHome>C:\\a\"b</JavaHome></Paths>"
    "<Config><ExtraXML><![CDATA[<preference name=\"a\">]]></ExtraXML></Config>"
    "<Plugins><Custom><![CDATA[cordova-plugin-x\" & calc]]></Custom></Plugins></Cordova>"
    "<Capacitor><General><CreateConfig>1</CreateConfig></General>"
    "<Config><JsonConfig><![CDATA[{ not json]]></JsonConfig></Config></Capacitor>"
    "<WebExtension><CreateManifest>1</CreateManifest></WebExtension>");
  const TCompileRecord Run =
    Build(QStringLiteral("<ID>com.my app</ID><Name></Name><Version>v1</Version>") + Platforms);
  EXPECT_FALSE(Run.Success);
  QStringList Fields;
  // Takes the field's name out of each message: the text after the first 'option "', up to the
  // next double quote. From 'Invalid value "com.my app" of the option "App ID": an app ID has...'
  // this leaves App ID.
  for (const QString& Error : Run.Errors)
    Fields << Error.section(QStringLiteral("option \""), 1).section(QLatin1Char('"'), 0, 0);
  // The order in which the rules run is no part of this test, so the names are sorted first. The
  // sort goes by character code, which puts "JSON configuration" before "Java home", as the
  // capital S comes before the small a.
  Fields.sort();
  // Comparing the whole list also catches a field reported without need. App name and App version
  // are expected twice: errors are not merged by field, so a value refused on two counts is
  // reported for each.
  EXPECT_EQ(Fields.join(QLatin1Char('|')).toStdString(),
            std::string("App ID|App name|App name|App version|App version|Cordova version (Android)|Custom "
                        "plugins|Extra XML|JSON configuration|Java home"))
    << Run.Errors.join(QLatin1Char('\n')).toStdString();
  // Each is said once, with its rule.
  EXPECT_TRUE(Run.Errors.contains(QStringLiteral(
    "Invalid value \"com.my app\" of the option \"App ID\": an app ID has at least two parts separated by dots, each a "
    "letter (A to Z) followed by letters, digits or underscores, such as com.example.app.")))
    << Run.Errors.join(QLatin1Char('\n')).toStdString();
  // Files of all three platforms are looked for. The manifest directly in the output folder is the
  // browser extension's; that of the progressive web app is www/manifest.json, which the tests
  // below check.
  for (const char* File : {"cordova/config.xml", "cordova/package.json", "cordova/cordova_android_run.bat",
                           "capacitor/capacitor.config.json", "capacitor/package.json", "manifest.json"})
    EXPECT_FALSE(QFileInfo::exists(Out() + QLatin1String(File))) << File;
}

// Builds one project twice, first with four refused values and then with four accepted ones. The
// second build shows that the missing files and the missing link of the first come from the values
// and not from the project's form.
TEST_F(OptionValuesCompileTest, AWebFolderAJavaWordAndManifestColoursTheToolsRefuseFailTheCompileWithoutTheirFiles)
{
  // The appId in the configuration is fixed and does not use the ID placeholder. With the
  // placeholder, the refused package would reach the configuration too and could be reported a
  // second time, and the count of four errors below would no longer hold. The four texts go in
  // with one arg call, so a percent sign in one of them can't be taken for the place of another.
  const auto Project = [](const char* Id, const char* WebDir, const char* Theme, const char* Background) {
    return QStringLiteral("<ID>%1</ID><Capacitor><General><CreateConfig>1</CreateConfig></General><Platforms><Android>1"
                          "</Android></Platforms><Config><JsonConfig><![CDATA[{\"appId\": \"com.example.app\", "
                          "\"appName\": \"_APP_NAME_\", \"webDir\": \"%2\"}]]></JsonConfig></Config></Capacitor>"
                          "<ProWebApp><CreateManifest>1</CreateManifest><ThemeColor>%3</ThemeColor><BgColor>%4</BgColor>"
                          "</ProWebApp>")
      .arg(QLatin1String(Id), QLatin1String(WebDir), QLatin1String(Theme), QLatin1String(Background));
  };
  // Each argument breaks one rule: "new" is a word of Java, "dist" is a folder the compile doesn't
  // make, "#12345" has five digits instead of six, and the background colour is empty, which
  // counts as a wrong colour and not as a colour left out.
  const TCompileRecord Refused = Build(Project("com.example.new", "dist", "#12345", ""));
  EXPECT_FALSE(Refused.Success);
  // The messages are compared in full, as users act on them. The one for the configuration quotes
  // the template as the project holds it, with _APP_NAME_ still in place, so that the user finds
  // the same text in the project.
  for (const QString& Error :
       {QStringLiteral("Invalid value \"com.example.new\" of the option \"App ID\": an Android package name can't have "
                       "the part \"new\" (a reserved word of Java)."),
        QStringLiteral("Invalid value \"{\"appId\": \"com.example.app\", \"appName\": \"_APP_NAME_\", \"webDir\": "
                       "\"dist\"}\" of the option \"JSON configuration\": the webDir \"dist\" of the Capacitor "
                       "configuration is no folder the compile makes: it copies the app to the folder www beside "
                       "capacitor.config.json, so webDir is \"www\" (or left out)."),
        QStringLiteral("Invalid value \"#12345\" of the option \"Theme color (Progressive WebApp)\": a colour of the web "
                       "app manifest is \"#\" and six hexadecimal digits, such as #336699."),
        QStringLiteral("Invalid value \"\" of the option \"Background color (Progressive WebApp)\": a colour of the web "
                       "app manifest is \"#\" and six hexadecimal digits, such as #336699.")})
    EXPECT_TRUE(Refused.Errors.contains(Error)) << Error.toStdString() << "\nnot in:\n"
                                                << Refused.Errors.join(QLatin1Char('\n')).toStdString();
  // The loop above shows that the four messages are there; the count shows that there is no fifth.
  EXPECT_EQ(Refused.Errors.size(), 4) << Refused.Errors.join(QLatin1Char('\n')).toStdString();
  // No file carries them, and the page links no manifest.
  for (const char* File : {"capacitor/capacitor.config.json", "capacitor/package.json", "www/manifest.json"})
    EXPECT_FALSE(QFileInfo::exists(Out() + QLatin1String(File))) << File;
  // A page that linked a manifest which was not written would send the browser to a missing file,
  // so the link has to go together with the file.
  const QString Index = ReadText(Out() + QStringLiteral("www/index.html"));
  EXPECT_FALSE(Index.contains(QStringLiteral("manifest.json")));
  EXPECT_FALSE(Index.contains(QStringLiteral("PROGRESSIVE_WEBAPP")));

  // Put right, the same project writes them.
  const TCompileRecord Taken = Build(Project("com.example.newer", "./www/", "#336699", "#FAFAFA"));
  // Both changed names are close to refused ones on purpose. A package part is compared whole, so
  // "newer" passes although it begins with "new", and "./www/" names the same folder as "www".
  EXPECT_TRUE(Taken.Success) << Taken.Errors.join(QLatin1Char('\n')).toStdString();
  for (const char* File : {"capacitor/capacitor.config.json", "www/manifest.json"})
    EXPECT_TRUE(QFileInfo::exists(Out() + QLatin1String(File))) << File;
  // The counterpart of the check on the refused build: with a valid manifest the page does link
  // it, so the absence seen there means something.
  EXPECT_TRUE(ReadText(Out() + QStringLiteral("www/index.html")).contains(QStringLiteral("manifest.json")));
}

// Builds one project for each wrong value, unlike the first compile test, which puts them
// together. So each value is shown to fail the compile on its own, with exactly one error and
// without the file that would carry it.
TEST_F(OptionValuesCompileTest, AChoiceOutsideItsListAndAColourNotInTheButtonsFormFailTheCompileWithoutTheirFiles)
{
  // Each value as the project holds it: the manifest and config.xml would
  // carry a default in its place, or a colour the platforms read otherwise.
  struct TCase
  {
    // The element put into the project, which also serves as the trace of the case. The two XML
    // comments are marks: their elements belong outside the General block, and the loop replaces
    // them with the real ones.
    const char* Xml;
    // The full name in the message, with the part in parentheses: "Background color" alone would
    // not tell the status bar from the splash screen.
    const char* Field;
    // Used twice: its folder decides whether the case is built as a web app or as a Cordova
    // project, and the file itself must be absent after the build.
    const char* File;
  };
  // The first place is inside General, for the status bar's colour, and the second after
  // Platforms, for whole blocks such as Splash and Android. A case fills one of them and leaves
  // the other empty.
  const char* const Cordova = "<Cordova><General><CreateConfig>1</CreateConfig>%1</General>"
                              "<Platforms><Android>1</Android></Platforms>%2</Cordova>";
  const char* const Manifest = "<ProWebApp><CreateManifest>1</CreateManifest>%1</ProWebApp>";
  // The numbers lie just outside their lists: Display ends at 3 and Orientation at 7. A new case
  // whose element belongs in neither General nor the web app block needs a mark and a branch of
  // its own in the loop.
  const TCase Cases[] = {
    {"<Display>4</Display>", "Display (Progressive WebApp)", "www/manifest.json"},
    {"<Display>-1</Display>", "Display (Progressive WebApp)", "www/manifest.json"},
    {"<Display>x</Display>", "Display (Progressive WebApp)", "www/manifest.json"},
    {"<Orientation>8</Orientation>", "Orientation (Progressive WebApp)", "www/manifest.json"},
    {"<StatusBarBgColor>#12345</StatusBarBgColor>", "Background color (Cordova status bar)", "cordova/config.xml"},
    {"<StatusBarBgColor>red</StatusBarBgColor>", "Background color (Cordova status bar)", "cordova/config.xml"},
    {"<!--splash-->", "Background color (Cordova splash screen)", "cordova/config.xml"},
    {"<!--code-->", "Version code (Cordova Android)", "cordova/config.xml"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Xml);
    const QString Xml = QLatin1String(Case.Xml);
    QString Project;
    // The web app cases are split off by their file first. The two marks come next, and what is
    // left goes into Cordova's General block.
    if (QByteArray(Case.File).startsWith("www"))
      Project = QString::fromLatin1(Manifest).arg(Xml);
    else if (Xml == QLatin1String("<!--splash-->"))
      Project = QString::fromLatin1(Cordova).arg(QString(), QStringLiteral("<Splash><SplashBgColor>#fff</SplashBgColor></Splash>"));
    else if (Xml == QLatin1String("<!--code-->"))
      Project = QString::fromLatin1(Cordova).arg(QString(), QStringLiteral("<Android><VersionCode>1.0</VersionCode></Android>"));
    else
      Project = QString::fromLatin1(Cordova).arg(Xml, QString());
    const TCompileRecord Run = Build(Project);
    EXPECT_FALSE(Run.Success);
    // This must be an ASSERT, because the next check reads the first error, and with an empty list
    // that would be an access out of range.
    ASSERT_EQ(Run.Errors.size(), 1) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    // The closing quote is part of the text looked for, so the field has to match to its end and
    // not just begin with the expected name.
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("of the option \"") + QLatin1String(Case.Field) + u'"'))
      << Run.Errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out() + QLatin1String(Case.File)));
  }
  // Within the lists and in the buttons' form, they compile.
  const TCompileRecord Taken = Build(
    QString::fromLatin1(Manifest).arg(QStringLiteral("<Display>3</Display><Orientation>7</Orientation>")) +
    QString::fromLatin1(Cordova).arg(QStringLiteral("<StatusBarBgColor>#00AAff</StatusBarBgColor>"),
                                     QStringLiteral("<Android><VersionCode>2100000000</VersionCode></Android>")));
  // The two projects are joined into one, with the values at their upper ends: 3, 7 and
  // 2100000000. The colour mixes small and capital letters, which both count as hexadecimal
  // digits.
  ASSERT_TRUE(Taken.Success) << Taken.Errors.join(QLatin1Char('\n')).toStdString();
  const QString Written = ReadText(Out() + QStringLiteral("www/manifest.json"));
  // The lists count from 0, so Display 3 is the fourth entry. Checking the word written, and not
  // only that the compile succeeds, shows that the last number reaches its own entry and no
  // default.
  EXPECT_TRUE(Written.contains(QStringLiteral("\"display\": \"browser\""))) << Written.toStdString();
  EXPECT_TRUE(Written.contains(QStringLiteral("\"orientation\": \"portrait-secondary\""))) << Written.toStdString();
}

// Takes three pictures through the same options: a valid one too large to read whole, a text file
// with a picture's name, and a PNG cut short. Only the first may compile, and each of the others
// must give a single error although two platforms make icons from it.
TEST_F(OptionValuesCompileTest, ALargePictureIsReadScaledAndAFileThatIsNoPictureIsRefusedNamingIt)
{
  // A valid picture of 10,000 pixels square in colour with alpha: 400 MB
  // of pixels, more than the picture reader takes at once. Written row by
  // row (python3, which the tools need too), as no picture of that size is
  // held in memory here.
  QDir().mkpath(Dir());
  // Each row is a filter byte and 10,000 pixels of 4 bytes, 40,001 bytes in all, and is handed to
  // the compressor 10,000 times. As all rows are equal, the file stays small while the picture it
  // describes takes 400,000,000 bytes.
  QProcess Writer;
  Writer.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral(
                  "import struct, sys, zlib\n"
                  "w = h = 10000\n"
                  "c = zlib.compressobj(9)\n"
                  "row = b'\\0' + bytes([200, 30, 30, 255]) * w\n"
                  "data = b''.join(c.compress(row) for _ in range(h)) + c.flush()\n"
                  "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
                  "open(sys.argv[1], 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, "
                  "8, 6, 0, 0, 0)) + chunk(b'IDAT', data) + chunk(b'IEND', b''))\n"),
                Dir() + QStringLiteral("big.png")});
  // False as well when python3 can't be started, so a missing interpreter ends the test here and
  // isn't taken for a fault of the compile.
  ASSERT_TRUE(Writer.waitForFinished(Vantaro::Tests::HangGuardMs));
  ASSERT_EQ(Writer.exitCode(), 0) << Writer.readAllStandardError().toStdString();
  // Asks for the size alone, which is read from the header without decoding the pixels. It proves
  // that the script wrote a PNG of the intended size before the compile is judged on it.
  ASSERT_EQ(QImageReader(Dir() + QStringLiteral("big.png")).size(), QSize(10000, 10000));
  WriteBytes(Dir() + QStringLiteral("notes.png"), "these are notes, not a picture");
  // Turns on two targets that both make icons from the one picture. Without them the builds below
  // would not show that large icons are written, nor that a bad picture is reported once.
  const QString Options = QStringLiteral("<Webapp><CreateManifest>1</CreateManifest></Webapp>"
                                         "<Capacitor><General><CreateConfig>1</CreateConfig></General><Config>"
                                         "<JsonConfig><![CDATA[{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\"}]]>"
                                         "</JsonConfig></Config></Capacitor>");

  const TCompileRecord Big = Build(QStringLiteral("<Icon>big.png</Icon>") + Options);
  EXPECT_TRUE(Big.Success) << Big.Errors.join(QLatin1Char('\n')).toStdString();
  // Every icon the manifests name is there.
  for (const char* Icon : {"www/app/images/webappicon.png", "capacitor/assets/icon-only.png"}) {
    // A file that is missing or can't be read gives an invalid size, so this one check covers both
    // that the icon was written and that it is square.
    const QSize Size = QImageReader(Out() + QLatin1String(Icon)).size();
    EXPECT_TRUE(Size.isValid() && Size.width() == Size.height()) << Icon;
  }

  const TCompileRecord NoPicture = Build(QStringLiteral("<Icon>notes.png</Icon>") + Options);
  EXPECT_FALSE(NoPicture.Success);
  ASSERT_FALSE(NoPicture.Errors.isEmpty());
  // Only the start of the message is fixed: the value as the project gives it, the field, and the
  // full path of the file that was read. What follows is left open here, while the cut picture
  // below has its whole message compared.
  EXPECT_TRUE(NoPicture.Errors.first().startsWith(QStringLiteral("Invalid value \"notes.png\" of the option \"Icon\": \"") +
                                                  Dir() + QStringLiteral("notes.png\" is no picture")))
    << NoPicture.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(NoPicture.Errors.size(), 1) << NoPicture.Errors.join(QLatin1Char('\n')).toStdString();

  // A picture whose header reads and whose pixels do not (cut short): no
  // icon can be made from it, and the manifests would list icons never
  // written, so the compile fails, naming the picture once (not each icon).
  QByteArray Cut;
  {
    // The buffer writes into Cut through a pointer. The block ends its life before Cut is
    // shortened, so the two don't work on the same bytes at once.
    QBuffer Buffer(&Cut);
    ASSERT_TRUE(Buffer.open(QIODevice::WriteOnly));
    QImage Small(64, 64, QImage::Format_ARGB32);
    Small.fill(Qt::red);
    ASSERT_TRUE(Small.save(&Buffer, "PNG"));
  }
  // Were the chunk not found, indexOf would give -1 and the cut below would keep 7 bytes, less
  // than the PNG signature. The test would then pass a file without any header and check something
  // else.
  ASSERT_GT(Cut.indexOf("IDAT"), 0);
  // Keeps everything up to the four letters IDAT and the first four bytes of their data. The
  // header chunk before them stays whole, so the size can be read, while the pixel data has hardly
  // begun.
  Cut.truncate(Cut.indexOf("IDAT") + 8);
  WriteBytes(Dir() + QStringLiteral("cut.png"), Cut);
  // These two checks pin down what makes this picture special: its size reads and its pixels do
  // not. A check of the header alone would let it through to the making of the icons.
  ASSERT_TRUE(QImageReader(Dir() + QStringLiteral("cut.png")).size().isValid());
  ASSERT_TRUE(QImage(Dir() + QStringLiteral("cut.png")).isNull());
  const TCompileRecord CutPicture = Build(QStringLiteral("<Icon>cut.png</Icon>") + Options);
  EXPECT_FALSE(CutPicture.Success);
  // The whole list is compared, so the picture is reported once and not once for each icon. The
  // byte count in the message is the length of the shortened file, which tells the user how much
  // of it arrived.
  EXPECT_EQ(CutPicture.Errors,
            QStringList{QStringLiteral("Invalid value \"cut.png\" of the option \"Icon\": \"%1cut.png\" is no picture: the file "
                                       "is cut short after %2 bytes, before the end of its picture.")
                            .arg(Dir())
                            .arg(Cut.size())});
}

// The PNG Bytes with an ancillary text chunk of Padding bytes after its
// header, which every reader passes over.
QByteArray PaddedPng(const QByteArray& Bytes, qsizetype Padding)
{
  // Four bytes of type, the keyword with its zero byte (8 bytes) and the padding. With the length
  // before it and the checksum after it, the chunk adds Padding + 20 bytes to the file. The length
  // field counts the data without the type, hence the size less 4: a Padding of 1 gives a chunk
  // text of 13 bytes and a length of 9.
  QByteArray Chunk = "tEXt" + QByteArray("Comment") + '\0' + QByteArray(Padding, 'x');
  // The CRC-32 that PNG asks for, worked out bit by bit over the type and the data but not the
  // length. It has to be right, since the picture rule checks the checksums of chunks and would
  // otherwise call the padded pictures damaged.
  quint32 Crc = 0xFFFFFFFFu;
  for (const char Byte : Chunk) {
    // Without the cast, a byte above 127 would be negative where char is signed, and would flip
    // the upper bits of the checksum as well.
    Crc ^= uchar(Byte);
    for (int K = 0; K < 8; ++K)
      Crc = (Crc & 1) ? 0xEDB88320u ^ (Crc >> 1) : Crc >> 1;
  }
  Crc ^= 0xFFFFFFFFu;
  // PNG stores its numbers with the highest byte first. The shift runs from 24 down to 0, so
  // 0x01020304 becomes the bytes 1, 2, 3, 4 on any machine.
  const auto BigEndian = [](quint32 Value) {
    QByteArray Bytes(4, '\0');
    for (int I = 0; I < 4; ++I)
      Bytes[I] = char(Value >> (24 - 8 * I));
    return Bytes;
  };
  // The signature and the header chunk: 8 + 25 bytes.
  return Bytes.left(33) + BigEndian(quint32(Chunk.size() - 4)) + Chunk + BigEndian(Crc) + Bytes.mid(33);
}

// One thread rewrites the file while this one judges it twelve times. The sequence matters: both
// versions are proved whole before the thread starts, the answers are collected while it runs, and
// the checks follow once it has been joined.
TEST(OptionRulesTest, APictureRewrittenWhileItIsJudgedIsNeverCalledDamaged)
{
  // An icon saved while the compile read it was called damaged ("its IDAT
  // chunk fails its checksum"): the read showed part of each version. A
  // program rewrites a large picture in place over and over, in pieces, as
  // editors save; every judgment made meanwhile is that the picture is
  // whole, or that it changed while it was read, and the picture is whole
  // once the program is done.
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const QString Path = Work.path() + QStringLiteral("/icon.png");
  std::array<QByteArray, 2> Versions;
  for (size_t I = 0; I < Versions.size(); ++I) {
    // Noise hardly compresses, so the PNG comes out at megabytes. A read and a rewrite then take
    // long enough to overlap, which a small or plain picture would rarely do.
    QImage Noise(1024, 1024, QImage::Format_ARGB32);
    // The seeds are 17 and 7936, so the two pictures differ throughout and a mix of both can't
    // pass for either. They are fixed, so each run uses the same pictures.
    quint32 Seed = quint32(I * 7919 + 17);
    for (int Y = 0; Y < Noise.height(); ++Y) {
      auto* Line = reinterpret_cast<quint32*>(Noise.scanLine(Y));
      for (int X = 0; X < Noise.width(); ++X) {
        // The multiplication overflows by design: quint32 wraps at 2^32, which is defined for
        // unsigned numbers and gives the next number of the sequence.
        Seed = Seed * 1664525u + 1013904223u;
        // Sets the highest byte, which is alpha in this format, so that the pixels are opaque and
        // only the colours are noise.
        Line[X] = Seed | 0xFF000000u;
      }
    }
    QBuffer Buffer(&Versions[I]);
    ASSERT_TRUE(Buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(Noise.save(&Buffer, "PNG"));
  }
  // Of one size, so that each version is written over the other in place
  // and the file is never shorter than a whole picture.
  const qsizetype Longest = qMax(Versions[0].size(), Versions[1].size());
  // The padding fills the gap between the versions. A version of S bytes gets Longest - S + 1 of
  // padding and 20 bytes of chunk around it, which makes Longest + 21 for both. The added 1 gives
  // the longer version some padding too.
  for (QByteArray& Version : Versions)
    Version = PaddedPng(Version, Longest - Version.size() + 1);
  ASSERT_EQ(Versions[0].size(), Versions[1].size());
  WriteBytes(Path, Versions[0]);
  // Each version is judged at rest first. This shows that the added chunk is accepted, so a
  // complaint made later can only come from the rewriting.
  ASSERT_EQ(TOptionRules::PictureProblem(Path), QString());
  WriteBytes(Path, Versions[1]);
  ASSERT_EQ(TOptionRules::PictureProblem(Path), QString());

  // Both variables are shared between the threads without a lock, so they have to be atomic. Stop
  // goes from the test to the editor, and Rewrites comes back.
  std::atomic<bool> Stop{false};
  std::atomic<int> Rewrites{0};
  std::thread Editor([&] {
    // Opened without O_TRUNC, so the old bytes stay until they are written over. Truncating would
    // make the file short for a moment, which is a different case from the mix of two versions
    // meant here.
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_CLOEXEC);
    // The thread can't end the test itself. It leaves Rewrites at 0, and the check after the join
    // fails on that.
    if (Fd < 0)
      return;
    // Stop is looked at between rewrites and not between pieces. The thread therefore finishes the
    // version it is writing before it ends, and the last judgment of the test can expect a whole
    // picture.
    for (size_t Turn = 0; !Stop; ++Turn) {
      const QByteArray& Bytes = Versions[Turn % Versions.size()];
      // pwrite may take fewer bytes than it is offered, so the position moves by what was written
      // and not by the size of the piece. With pieces of at most 65,536 bytes, a reader can meet
      // the file with the start of one version and the rest of the other.
      for (qsizetype At = 0; At < Bytes.size();) {
        const ssize_t Wrote =
          ::pwrite(Fd, Bytes.constData() + At, size_t(qMin<qsizetype>(65536, Bytes.size() - At)), off_t(At));
        if (Wrote <= 0)
          break;
        At += Wrote;
      }
      ++Rewrites;
    }
    ::close(Fd);
  });
  // The one complaint that is allowed during the rewriting. It is compared whole, so a message
  // that merely mentions a change would not be accepted in its place.
  const QString Changing =
    QStringLiteral("\"%1\" changed while it was read (a program was writing it): save it again once that program is "
                   "done, and compile again")
      .arg(Path);
  // Other complaints are collected here and not asserted in the loop. An ASSERT would leave the
  // function with the thread still running, and destroying a std::thread that has not been joined
  // ends the whole program.
  QStringList Judged;
  for (int Look = 0; Look < 12; ++Look) {
    const QString Problem = TOptionRules::PictureProblem(Path);
    if (!Problem.isEmpty() && Problem != Changing)
      Judged.append(Problem);
  }
  // Stop has to be set before the join, or the join would wait for a thread that has no reason to
  // end.
  Stop = true;
  Editor.join();
  // Without a single rewrite the loop would have judged a file at rest and proved nothing, so this
  // guards the meaning of the test.
  EXPECT_GT(Rewrites.load(), 0);
  EXPECT_EQ(Judged.join(QLatin1Char('\n')).toStdString(), "");
  EXPECT_EQ(TOptionRules::PictureProblem(Path), QString());
}

// Compiles the same wide picture with and without the extension, and a square one with it.
// Together they show that the shape is refused because of the extension and not by a rule for all
// icons.
TEST_F(OptionValuesCompileTest, TheExtensionsIconIsSquareAndTheOtherPlatformsTakeAnyShape)
{
  // The pictures are saved before Build has written the project, and QImage::save doesn't create
  // folders.
  QDir().mkpath(Dir());
  for (const auto& [Name, Size] : {std::pair{"wide.png", QSize(64, 32)}, std::pair{"square.png", QSize(48, 48)}}) {
    QImage Picture(Size, QImage::Format_ARGB32);
    Picture.fill(Qt::darkCyan);
    ASSERT_TRUE(Picture.save(Dir() + QLatin1String(Name)));
  }
  // The extension's templates come with the program.
  TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
  // The override is set by a static call and would outlast this test, so later tests in the same
  // process would see it. The guard resets it on each way out, also when an ASSERT returns early.
  const auto Restore = qScopeGuard([] { TProgramPaths::SetProgramFolderOverride(QString()); });
  const QString Extension = QStringLiteral("<WebExtension><CreateManifest>1</CreateManifest></WebExtension>");
  const TCompileRecord Wide = Build(QStringLiteral("<Icon>wide.png</Icon>") + Extension);
  EXPECT_FALSE(Wide.Success);
  // The message states the size found, 64 x 32, so the user can tell which picture was read.
  // Comparing the whole list also shows that nothing else in the project is refused.
  EXPECT_EQ(Wide.Errors, QStringList{QStringLiteral("Invalid value \"wide.png\" of the option \"Icon\": the icon of a "
                                                    "browser extension is square, and this one is 64 x 32 pixels.")});
  // Has to come before the build with the square picture, which writes this same file to the same
  // folder.
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("manifest.json")));
  // The web app and the other platforms scale it into their squares.
  const TCompileRecord WideAlone = Build(QStringLiteral("<Icon>wide.png</Icon>"));
  EXPECT_TRUE(WideAlone.Success) << WideAlone.Errors.join(QLatin1Char('\n')).toStdString();
  const TCompileRecord Square = Build(QStringLiteral("<Icon>square.png</Icon>") + Extension);
  EXPECT_TRUE(Square.Success) << Square.Errors.join(QLatin1Char('\n')).toStdString();
  // The file that was missing after the wide picture is there now, so the setup is able to write
  // it and the first check was no empty one.
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("manifest.json")));
}

} // namespace OWN
} // namespace
