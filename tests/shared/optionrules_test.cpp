// The platforms' rules for the app's option values, value by value, and a
// compile that meets a value its platform's tool refuses: exit with the field
// and the rule named, and no platform file carrying it.
#include "shared/compilermodule.h"
#include "shared/compilertext.h"
#include "shared/optionrules.h"
#include "shared/programpaths.h"
#include "shared/compilertesting.h"
#include "support/generatorseeds.h"
#include "support/optionproblems.h"
#include "support/hangguard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <array>

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

namespace {
namespace OWN {

using TRule = QString (*)(const QString&);

struct TRuleCase
{
  TRule Rule;
  const char* Rule_;
  QString Value;
  bool Passes;
};

// The Capacitor configuration with the app's ID and name the compiler fills in.
QString CapacitorConfig(const QString& Template)
{
  return TOptionRules::CapacitorConfigProblem(Template, QStringLiteral("com.example.app"), QStringLiteral("App"));
}

// Text of Count characters beyond the basic plane (two UTF-16 units each).
QString Emoji(int Count)
{
  QString Text;
  for (int I = 0; I < Count; ++I)
    Text += QStringLiteral("\U0001F600");
  return Text;
}

TEST(OptionRulesTest, EachValueIsJudgedByItsPlatformsRuleJustInsideAndJustOutside)
{
  using R = TOptionRules;
  const QString Long255 = QStringLiteral("com.") + QString(251, QLatin1Char('a'));
  const QString Config = QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\"");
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
    {&CapacitorConfig, "Capacitor configuration", Config + QStringLiteral(", \"webDir\": \"dist/www\"}"), true},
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
  };
  for (const TRuleCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Rule_ << ": \"" << Case.Value.left(60).toStdString() << "\"");
    const QString Problem = Case.Rule(Case.Value);
    EXPECT_EQ(Problem.isEmpty(), Case.Passes) << Problem.toStdString();
  }
}

TEST(OptionRulesTest, EachShellHasOneQuotingThatKeepsAValueOneLiteralWord)
{
  EXPECT_EQ(TCompilerText::QuoteShellWord(QStringLiteral("it's $(x) `y` ; z")),
            QStringLiteral("'it'\\''s $(x) `y` ; z'"));
  EXPECT_EQ(TCompilerText::QuoteBatchWord(QStringLiteral("JAVA_HOME=C:\\Tools & SDKs\\100%\\")),
            QStringLiteral("\"JAVA_HOME=C:\\Tools & SDKs\\100%%\\\""));
  // A plug-in line: each word quoted, blanks between them.
  EXPECT_EQ(TCompilerText::QuoteShellWords(QStringLiteral("  p@1 --variable K=$(x)\t`y` ")),
            QStringLiteral("'p@1' '--variable' 'K=$(x)' '`y`'"));
  EXPECT_EQ(TCompilerText::QuoteBatchWords(QStringLiteral(" p@1 a&b 100% ")), QStringLiteral("\"p@1\" \"a&b\" \"100%%\""));
  EXPECT_EQ(TCompilerText::QuoteShellWords(QStringLiteral("  ")), QString());
  // The shell's own reading of the quoted word gives the value back.
  const QString Value = QStringLiteral("8.1.1\" `touch ran` $(touch ran2) 'q' \\ ;");
  QProcess Shell;
  Shell.setWorkingDirectory(QDir::tempPath());
  Shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + TCompilerText::QuoteShellWord(Value)});
  ASSERT_TRUE(Shell.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(QString::fromUtf8(Shell.readAllStandardOutput()), Value);
}

// ---- The options page asks the compiler's rule ------------------------------------

using TOptionField = TOptionRules::TOptionField;
using TOptionScope = TOptionRules::TOptionScope;

// Where the project file holds each field's value (as the app model writes
// it: a line as text, a memo as a CDATA section), and the values drawn for
// it: the platform's rule just inside and just outside, blanks around a
// value (ASCII and Unicode ones), hostile text.
struct TFieldPlace
{
  TOptionField Field;
  const char* Path;
  bool Section;
  int Pool;
};

enum TPool { IdPool, NamePool, VersionPool, TextPool, PlatformPool, FolderPool, PluginsPool, XmlPool, JsonPool,
             ConfigPool, PicturePool, PoolCount };

const TFieldPlace Places[] = {
  {TOptionField::AppId, "ID", false, IdPool},
  {TOptionField::AppName, "Name", false, NamePool},
  {TOptionField::AppVersion, "Version", false, VersionPool},
  {TOptionField::AppDescription, "Description", false, TextPool},
  {TOptionField::Icon, "Icon", false, PicturePool},
  {TOptionField::CordovaAndroidId, "Cordova/Android/ID", false, IdPool},
  {TOptionField::CordovaIOSId, "Cordova/IOS/ID", false, IdPool},
  {TOptionField::CordovaAndroidVersion, "Cordova/Android/CordovaVersion", false, PlatformPool},
  {TOptionField::CordovaIOSVersion, "Cordova/IOS/CordovaVersion", false, PlatformPool},
  {TOptionField::CordovaElectronVersion, "Cordova/Electron/CordovaVersion", false, PlatformPool},
  {TOptionField::JavaHome, "Cordova/Paths/JavaHome", false, FolderPool},
  {TOptionField::AntHome, "Cordova/Paths/AntHome", false, FolderPool},
  {TOptionField::AndroidHome, "Cordova/Paths/AndroidHome", false, FolderPool},
  {TOptionField::CordovaPlugins, "Cordova/Plugins/Custom", true, PluginsPool},
  {TOptionField::CordovaExtraXml, "Cordova/Config/ExtraXML", true, XmlPool},
  {TOptionField::ElectronSettings, "Cordova/Electron/Settings", true, JsonPool},
  {TOptionField::CordovaSplash, "Cordova/Splash/Image", false, PicturePool},
  {TOptionField::CordovaDarkSplash, "Cordova/Splash/DarkImage", false, PicturePool},
  {TOptionField::CordovaBackgroundIcon, "Cordova/Android/BackgroundIcon", false, PicturePool},
  {TOptionField::CordovaForegroundIcon, "Cordova/Android/ForegroundIcon", false, PicturePool},
  {TOptionField::CapacitorConfig, "Capacitor/Config/JsonConfig", true, ConfigPool},
  {TOptionField::CapacitorVersionCode, "Capacitor/Android/VersionCode", false, VersionPool},
  {TOptionField::CapacitorAndroidVersion, "Capacitor/Android/CapacitorVersion", false, PlatformPool},
  {TOptionField::CapacitorIOSVersion, "Capacitor/IOS/CapacitorVersion", false, PlatformPool},
  {TOptionField::CapacitorPlugins, "Capacitor/Plugins/Custom", true, PluginsPool},
  {TOptionField::CapacitorSplash, "Capacitor/Splash/Image", false, PicturePool},
  {TOptionField::CapacitorDarkSplash, "Capacitor/Splash/DarkImage", false, PicturePool},
  {TOptionField::CapacitorBackgroundIcon, "Capacitor/Android/BackgroundIcon", false, PicturePool},
  {TOptionField::CapacitorForegroundIcon, "Capacitor/Android/ForegroundIcon", false, PicturePool},
};
static_assert(std::size(Places) == size_t(TOptionField::Count), "every field is drawn");

QStringList PoolValues(int Pool)
{
  const QString L = QStringLiteral("com.") + QString(251, QLatin1Char('a'));
  switch (Pool) {
  case IdPool:
    return {QStringLiteral("com.example.app"), QStringLiteral("com.my app"), QString(), QStringLiteral("example"),
            QStringLiteral("com.1x.app"), QStringLiteral("com.caf\u00e9.app"), L, L + QLatin1Char('a'),
            QStringLiteral(" com.example.app\t"), QStringLiteral("com.example.app\u00a0"),
            QStringLiteral("com.a&<b.c")};
  case NamePool:
    return {QStringLiteral("Shop"), QString(), QStringLiteral("  "), QString(45, QLatin1Char('n')),
            QString(46, QLatin1Char('n')), QStringLiteral("Tom \"Q\" & Jerry"), QStringLiteral("\u3000")};
  case VersionPool:
    return {QStringLiteral("1.0.0"), QStringLiteral("1.0"), QStringLiteral("v1"), QStringLiteral("1.0-beta"),
            QStringLiteral("1\"2"), QString(), QStringLiteral("65535.0.0.65535"), QStringLiteral("65536"),
            QStringLiteral("1.2.3.4.5"), QStringLiteral("01.0.0"), QStringLiteral("1.0.0-beta.1"), QStringLiteral("2"),
            QStringLiteral(" 1.0.0 "), QStringLiteral("1.0.0\u2003")};
  case TextPool:
    return {QString(), QString(250, QLatin1Char('d')), QString(251, QLatin1Char('d')),
            QStringLiteral("A \"shop\" & <more>")};
  case PlatformPool:
    return {QString(), QStringLiteral("latest"), QStringLiteral("8.1.1"), QStringLiteral("^8.1.1"),
            QStringLiteral("8.1.1\""), QStringLiteral("`touch x`"), QStringLiteral("$(x)"), QStringLiteral("8.x"),
            QStringLiteral("8.1.1 "), QStringLiteral("-1")};
  case FolderPool:
    return {QString(), QStringLiteral("C:\\Tools & SDKs\\java"), QStringLiteral("C:\\a\"b"), QStringLiteral("C:\\a|b"),
            QStringLiteral("/opt/java"), QStringLiteral("C:\\100%\\x*")};
  case PluginsPool:
    return {QString(), QStringLiteral("p@1 --variable K=a&b\nq"), QStringLiteral("p\""), QStringLiteral("\n\n")};
  case XmlPool:
    return {QString(),
            QStringLiteral("<preference name=\"a\" value=\"b\"/>"),
            QStringLiteral("<preference name=\"a\">"),
            QStringLiteral("<a>&</a>"),
            QStringLiteral("<android:x/>"),
            QStringLiteral("<x:y/>"),
            QStringLiteral("text")};
  case JsonPool:
    return {QString(), QStringLiteral("  \n"), QStringLiteral("{}"), QStringLiteral("{width: 1}"),
            QStringLiteral("[1]"), QStringLiteral("{\"width\": 1}"), QStringLiteral("{\"a\": 1,}")};
  case ConfigPool:
    return {QString(), QStringLiteral("{ not json"),
            QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\"}"),
            QStringLiteral("{\"appId\": \"_APP_ID_\"}"),
            QStringLiteral("{\"appId\": \"_APP_ID_\", _SIGNING_OPTIONS_ \"appName\": \"_APP_NAME_\"}"),
            QStringLiteral("{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\", _SIGNING_OPTIONS_}")};
  default:
    return {QString(), QStringLiteral("pic.png"), QStringLiteral(" pic.png "), QStringLiteral("notes.png"),
            QStringLiteral("missing.png"), QStringLiteral("sub/notes.png")};
  }
}

// Element Path ("A/B/C") below Parent, made where it is missing.
pugi::xml_node Place(pugi::xml_node Parent, const char* Path)
{
  pugi::xml_node Node = Parent;
  for (const QString& Name : QString::fromLatin1(Path).split(QLatin1Char('/'))) {
    const QByteArray Bytes = Name.toLatin1();
    pugi::xml_node Child = Node.child(Bytes.constData());
    Node = Child ? Child : Node.append_child(Bytes.constData());
  }
  return Node;
}

TEST(OptionRulesTest, ThePagesAnswerForAFieldIsTheCompilersForTheSavedProjectGenerated)
{
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Dir = Folder.path() + QLatin1Char('/');
  {
    QImage Picture(8, 8, QImage::Format_ARGB32);
    Picture.fill(Qt::blue);
    ASSERT_TRUE(Picture.save(Dir + QStringLiteral("pic.png")));
  }
  WriteBytes(Dir + QStringLiteral("notes.png"), "notes, no picture");
  WriteBytes(Dir + QStringLiteral("sub/notes.png"), "more notes");
  const auto Resolve = [&Dir](const QString& Path) { return Dir + Path; };
  std::array<QStringList, PoolCount> Pools;
  for (int Pool = 0; Pool < PoolCount; ++Pool)
    Pools[size_t(Pool)] = PoolValues(Pool);

  for (const quint32 Seed : GeneratorSeeds(4901)) {
    int Refused = 0;
    int Taken = 0;
    for (int Index = 0; Index < 600; ++Index) {
      TGeneratorRandom Draw(CaseSeed(Seed, Index));
      TOptionScope Scope;
      for (bool* Flag : {&Scope.Cordova, &Scope.Capacitor, &Scope.Extension, &Scope.CordovaAndroid, &Scope.CordovaIOS,
                         &Scope.CordovaElectron, &Scope.CapacitorAndroid, &Scope.CapacitorIOS})
        *Flag = Draw.Chance(50);
      const TFieldPlace& Field = Places[Draw.Below(std::size(Places))];
      // Mostly the field's own kind of value, sometimes another field's.
      const QString Value = Draw.Pick(Pools[size_t(Draw.Chance(80) ? Field.Pool : Draw.Below(PoolCount))]);

      pugi::xml_document Document;
      pugi::xml_node App = Document.append_child("Vantaro").append_child("App");
      const std::pair<const char*, bool> Flags[] = {
        {"Cordova/General/CreateConfig", Scope.Cordova}, {"Capacitor/General/CreateConfig", Scope.Capacitor},
        {"WebExtension/CreateManifest", Scope.Extension}, {"Cordova/Platforms/Android", Scope.CordovaAndroid},
        {"Cordova/Platforms/IOS", Scope.CordovaIOS}, {"Cordova/Platforms/Electron", Scope.CordovaElectron},
        {"Capacitor/Platforms/Android", Scope.CapacitorAndroid}, {"Capacitor/Platforms/IOS", Scope.CapacitorIOS}};
      for (const auto& [Path, On] : Flags)
        Place(App, Path).text().set(On ? "1" : "0");
      const QByteArray Bytes = Value.toUtf8();
      if (Field.Section)
        Place(App, Field.Path).append_child(pugi::node_cdata).set_value(Bytes.constData());
      else
        Place(App, Field.Path).text().set(Bytes.constData());

      // What the page says at the key, and what the compile of each file
      // it writes says (none: the web app alone, whose icon is asked too).
      // The page's other fields show what the project holds (here their
      // defaults).
      const auto ValueOf = [&App](TOptionField Other) { return TOptionRules::ProjectValue(App, Other); };
      const QString Page = TOptionRules::FieldProblem(Field.Field, Value, Scope, Resolve, ValueOf);
      const QStringList Compiler = CompileOptionProblems(App, Scope, Resolve);
      // Each problem is the drawn field's: the others hold their defaults.
      for (const QString& Problem : Compiler)
        EXPECT_TRUE(Problem.startsWith(TOptionRules::FieldCaption(Field.Field) + QStringLiteral(": ")))
          << "seed " << Seed << " case " << Index << ": " << Problem.toStdString();
      const auto Describe = [&] {
        return testing::Message() << "seed " << Seed << " case " << Index << ": field \"" << Field.Path
                                  << "\" = \"" << Value.toStdString() << "\", Cordova " << Scope.Cordova
                                  << " (Android " << Scope.CordovaAndroid << ", iOS " << Scope.CordovaIOS
                                  << ", Electron " << Scope.CordovaElectron << "), Capacitor " << Scope.Capacitor
                                  << " (Android " << Scope.CapacitorAndroid << ", iOS " << Scope.CapacitorIOS
                                  << "), extension " << Scope.Extension << "; the page says \"" << Page.toStdString()
                                  << "\", the compiler \"" << Compiler.join(QStringLiteral("\" \"")).toStdString()
                                  << "\"";
      };
      ASSERT_EQ(Page.isEmpty(), Compiler.isEmpty()) << Describe();
      if (!Page.isEmpty())
        ASSERT_TRUE(Compiler.contains(TOptionRules::FieldCaption(Field.Field) + QStringLiteral(": ") + Page))
          << Describe();
      (Page.isEmpty() ? Taken : Refused) += 1;
    }
    // A round that met only one answer proves half the rule.
    EXPECT_GT(Refused, 50) << "seed " << Seed;
    EXPECT_GT(Taken, 50) << "seed " << Seed;
  }
}

// ---- Compiles --------------------------------------------------------------------

class OptionValuesCompileTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteFakeTemplate(Home); }

  QString Dir() const { return Work.path() + QStringLiteral("/App/"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  TCompileRecord Build(const QString& AppXml)
  {
    return Compile(WriteProject(Work.path() + QStringLiteral("/App"), AppXml), Out(),
                   [](TCompilerModule& Compiler) { Compiler.SetInCommandLineMode(true); });
  }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(OptionValuesCompileTest, AValueItsToolRefusesFailsTheCompileNamingFieldAndRuleAndWritesNoPlatformFile)
{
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
  for (const QString& Error : Run.Errors)
    Fields << Error.section(QStringLiteral("option \""), 1).section(QLatin1Char('"'), 0, 0);
  Fields.sort();
  EXPECT_EQ(Fields.join(QLatin1Char('|')).toStdString(),
            std::string("App ID|App name|App name|App version|App version|Cordova version (Android)|Custom "
                        "plugins|Extra XML|JSON configuration|Java home"))
    << Run.Errors.join(QLatin1Char('\n')).toStdString();
  // Each is said once, with its rule.
  EXPECT_TRUE(Run.Errors.contains(QStringLiteral(
    "Invalid value \"com.my app\" of the option \"App ID\": an app ID has at least two parts separated by dots, each a "
    "letter (A to Z) followed by letters, digits or underscores, such as com.example.app.")))
    << Run.Errors.join(QLatin1Char('\n')).toStdString();
  for (const char* File : {"cordova/config.xml", "cordova/package.json", "cordova/cordova_android_run.bat",
                           "capacitor/capacitor.config.json", "capacitor/package.json", "manifest.json"})
    EXPECT_FALSE(QFileInfo::exists(Out() + QLatin1String(File))) << File;
}

TEST_F(OptionValuesCompileTest, ALargePictureIsReadScaledAndAFileThatIsNoPictureIsRefusedNamingIt)
{
  // A valid picture of 10,000 pixels square in colour with alpha: 400 MB
  // of pixels, more than the picture reader takes at once. Written row by
  // row (python3, which the tools need too), as no picture of that size is
  // held in memory here.
  QDir().mkpath(Dir());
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
  ASSERT_TRUE(Writer.waitForFinished(Vantaro::Tests::HangGuardMs));
  ASSERT_EQ(Writer.exitCode(), 0) << Writer.readAllStandardError().toStdString();
  ASSERT_EQ(QImageReader(Dir() + QStringLiteral("big.png")).size(), QSize(10000, 10000));
  WriteBytes(Dir() + QStringLiteral("notes.png"), "these are notes, not a picture");
  const QString Options = QStringLiteral("<Webapp><CreateManifest>1</CreateManifest></Webapp>"
                                         "<Capacitor><General><CreateConfig>1</CreateConfig></General><Config>"
                                         "<JsonConfig><![CDATA[{\"appId\": \"_APP_ID_\", \"appName\": \"_APP_NAME_\"}]]>"
                                         "</JsonConfig></Config></Capacitor>");

  const TCompileRecord Big = Build(QStringLiteral("<Icon>big.png</Icon>") + Options);
  EXPECT_TRUE(Big.Success) << Big.Errors.join(QLatin1Char('\n')).toStdString();
  // Every icon the manifests name is there.
  for (const char* Icon : {"www/app/images/webappicon.png", "capacitor/assets/icon-only.png"}) {
    const QSize Size = QImageReader(Out() + QLatin1String(Icon)).size();
    EXPECT_TRUE(Size.isValid() && Size.width() == Size.height()) << Icon;
  }

  const TCompileRecord NoPicture = Build(QStringLiteral("<Icon>notes.png</Icon>") + Options);
  EXPECT_FALSE(NoPicture.Success);
  ASSERT_FALSE(NoPicture.Errors.isEmpty());
  EXPECT_TRUE(NoPicture.Errors.first().startsWith(QStringLiteral("Invalid value \"notes.png\" of the option \"Icon\": \"") +
                                                  Dir() + QStringLiteral("notes.png\" is no picture")))
    << NoPicture.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(NoPicture.Errors.size(), 1) << NoPicture.Errors.join(QLatin1Char('\n')).toStdString();

  // A picture whose header reads and whose pixels do not (cut short): no
  // icon can be made from it, and the manifests would list icons never
  // written, so the compile fails naming each.
  QByteArray Cut;
  {
    QBuffer Buffer(&Cut);
    ASSERT_TRUE(Buffer.open(QIODevice::WriteOnly));
    QImage Small(64, 64, QImage::Format_ARGB32);
    Small.fill(Qt::red);
    ASSERT_TRUE(Small.save(&Buffer, "PNG"));
  }
  ASSERT_GT(Cut.indexOf("IDAT"), 0);
  Cut.truncate(Cut.indexOf("IDAT") + 8);
  WriteBytes(Dir() + QStringLiteral("cut.png"), Cut);
  ASSERT_TRUE(QImageReader(Dir() + QStringLiteral("cut.png")).size().isValid());
  ASSERT_TRUE(QImage(Dir() + QStringLiteral("cut.png")).isNull());
  const TCompileRecord CutPicture = Build(QStringLiteral("<Icon>cut.png</Icon>") + Options);
  EXPECT_FALSE(CutPicture.Success);
  EXPECT_TRUE(CutPicture.Errors.contains(QStringLiteral("Error when saving the \"webappicon.png\" icon.")))
    << CutPicture.Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OptionValuesCompileTest, TheExtensionsIconIsSquareAndTheOtherPlatformsTakeAnyShape)
{
  QDir().mkpath(Dir());
  for (const auto& [Name, Size] : {std::pair{"wide.png", QSize(64, 32)}, std::pair{"square.png", QSize(48, 48)}}) {
    QImage Picture(Size, QImage::Format_ARGB32);
    Picture.fill(Qt::darkCyan);
    ASSERT_TRUE(Picture.save(Dir() + QLatin1String(Name)));
  }
  // The extension's templates come with the program.
  TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
  const auto Restore = qScopeGuard([] { TProgramPaths::SetProgramFolderOverride(QString()); });
  const QString Extension = QStringLiteral("<WebExtension><CreateManifest>1</CreateManifest></WebExtension>");
  const TCompileRecord Wide = Build(QStringLiteral("<Icon>wide.png</Icon>") + Extension);
  EXPECT_FALSE(Wide.Success);
  EXPECT_EQ(Wide.Errors, QStringList{QStringLiteral("Invalid value \"wide.png\" of the option \"Icon\": the icon of a "
                                                    "browser extension is square, and this one is 64 x 32 pixels.")});
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("manifest.json")));
  // The web app and the other platforms scale it into their squares.
  const TCompileRecord WideAlone = Build(QStringLiteral("<Icon>wide.png</Icon>"));
  EXPECT_TRUE(WideAlone.Success) << WideAlone.Errors.join(QLatin1Char('\n')).toStdString();
  const TCompileRecord Square = Build(QStringLiteral("<Icon>square.png</Icon>") + Extension);
  EXPECT_TRUE(Square.Success) << Square.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("manifest.json")));
}

} // namespace OWN
} // namespace
