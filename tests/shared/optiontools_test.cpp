// The option rules judged by the tools that read the values: generated
// values of every field a tool reads, on the rules' edges and past them,
// written into a project under platforms switched at random, and asked of
// the options page's rule (TOptionRules::FieldProblem, as the page asks it)
// and of the compile (the rules of each file it writes, on the project), and
// of the tools those platforms reach with the value (optiontools.cjs, on the
// pinned test tools: Capacitor's loading of its configuration and its checks
// of the app it adds, Cordova's Android platform's check of a package name,
// javac's reserved words, npm's semver and package arguments, the XML reader
// of Cordova's config.xml, Cordova's Electron platform, Cordova's iOS
// platform's colour sets beside Chromium's reading of a CSS colour,
// Chromium's reading of a web app manifest). Invariant: the page and the
// compile answer alike; a value the rule takes, every tool reached takes; a
// value the rule refuses, one of them refuses (platform versions and
// colours: the rule takes fewer forms than its tool, so only the first half
// holds there).
#include "shared/capacitorprojectwriter.h"
#include "shared/optionrules.h"
#include "support/generatorseeds.h"
#include "support/optionproblems.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <functional>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

using TToolField = TOptionRules::TOptionField;
using TToolScope = TOptionRules::TOptionScope;

// ---- Pieces the values are made of ------------------------------------------------

// Characters of every kind the rules count or refuse: ASCII letters and
// digits, blanks the project reader trims and blanks it keeps, letters
// beyond ASCII (one of them lower-cases to ASCII), characters beyond the
// basic plane (two UTF-16 units), and the quoting characters of the files.
const char16_t* const ToolCharacters[] = {
  u"a", u"Z", u"q", u"7", u"0", u"_", u"-", u".", u" ", u"\t", u"\u00a0", u"\u3000", u"\u00e9", u"\u212a",
  u"\u4e2d", u"\U0001F600", u"\U00010437", u"\"", u"\\", u"&", u"<", u"'", u"$", u"%",
};

QString ToolChar(TGeneratorRandom& R)
{
  static const QStringList Characters = [] {
    QStringList List;
    for (const char16_t* Character : ToolCharacters)
      List.append(QString::fromUtf16(Character));
    return List;
  }();
  return R.Pick(Characters);
}

QString ToolLetters(TGeneratorRandom& R, int Count)
{
  static const QString Letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  QString Text;
  for (int I = 0; I < Count; ++I)
    Text += Letters.at(R.Below(Letters.size()));
  return Text;
}

// Blanks around a value, which the project reader trims (or keeps: a
// no-break space is no blank to it), now and then.
QString ToolPadded(TGeneratorRandom& R, const QString& Value)
{
  if (!R.Chance(15))
    return Value;
  static const QStringList Blanks = {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\u00a0")};
  return R.Pick(Blanks) + Value + (R.Chance(50) ? R.Pick(Blanks) : QString());
}

// A text of about Count characters (code points) drawn from the table, or
// of one kind of character.
QString ToolText(TGeneratorRandom& R, int Count)
{
  QString Text;
  const bool OneKind = R.Chance(40);
  const QString Kind = ToolChar(R);
  for (int I = 0; I < Count; ++I)
    Text += OneKind ? Kind : ToolChar(R);
  return Text;
}

// A count near one of the rule's edges, or anywhere below Far.
int ToolCount(TGeneratorRandom& R, std::initializer_list<int> Edges, int Far)
{
  if (R.Chance(25))
    return R.Below(Far + 1);
  const int Edge = *(Edges.begin() + R.Below(qsizetype(Edges.size())));
  return qMax(0, Edge - 2 + R.Below(5));
}

// ---- Values, one generator per kind ---------------------------------------------

QString ToolIdValue(TGeneratorRandom& R)
{
  // Reserved words of Java (and words that only look like them), the
  // configuration's placeholders, a part of one letter.
  static const QStringList Special = {QStringLiteral("class"), QStringLiteral("Class"), QStringLiteral("x_APP_NAME_"),
                                      QStringLiteral("_SIGNING_OPTIONS_"), QStringLiteral("a"), QStringLiteral("CLASS"),
                                      QStringLiteral("new"), QStringLiteral("int"), QStringLiteral("true"),
                                      QStringLiteral("New"), QStringLiteral("newer")};
  QStringList Parts;
  const int Count = 1 + R.Below(4);
  for (int I = 0; I < Count; ++I) {
    QString Part;
    if (R.Chance(15))
      Part = R.Pick(Special);
    else {
      Part = R.Chance(85) ? ToolLetters(R, 1) : ToolChar(R);
      const int More = R.Below(8);
      for (int J = 0; J < More; ++J)
        Part += R.Chance(80) ? ToolLetters(R, 1) : R.Chance(50) ? QString::number(R.Below(10)) : ToolChar(R);
    }
    if (R.Chance(3))
      Part.clear();
    Parts.append(Part);
  }
  QString Id = Parts.join(QLatin1Char('.'));
  // Around the length limit.
  if (R.Chance(10))
    Id = QStringLiteral("com.") + QString(250 + R.Below(8) - 4, QLatin1Char('a'));
  return ToolPadded(R, Id);
}

QString ToolNameValue(TGeneratorRandom& R)
{
  static const QStringList Held = {QStringLiteral("__APP_DESCRIPTION__"), QStringLiteral("_SIGNING_OPTIONS_"),
                                   QStringLiteral("_APP_ID_")};
  QString Name = ToolText(R, ToolCount(R, {0, 1, 2, 45, 46}, 60));
  if (R.Chance(10))
    Name.insert(R.Below(Name.size() + 1), R.Pick(Held));
  return ToolPadded(R, Name);
}

QString ToolDescriptionValue(TGeneratorRandom& R) { return ToolPadded(R, ToolText(R, ToolCount(R, {250, 251}, 300))); }

QString ToolVersionNumber(TGeneratorRandom& R)
{
  static const QStringList Numbers = {
    QStringLiteral("0"),     QStringLiteral("1"),     QStringLiteral("01"),   QStringLiteral("10"),
    QStringLiteral("65535"), QStringLiteral("65536"), QStringLiteral("123456"),
    QStringLiteral("9007199254740991"), QStringLiteral("9007199254740992"), QStringLiteral("99999999999999999999"),
    QStringLiteral("x"), QString()};
  return R.Chance(60) ? QString::number(R.Below(30)) : R.Pick(Numbers);
}

QString ToolVersionValue(TGeneratorRandom& R)
{
  static const QStringList Pre = {QStringLiteral("-alpha.1"), QStringLiteral("-0"), QStringLiteral("-01"),
                                  QStringLiteral("-x-y.Z9"), QStringLiteral("-"), QStringLiteral("-a..b"),
                                  QStringLiteral("-99999999999999999999")};
  static const QStringList Build = {QStringLiteral("+b.7"), QStringLiteral("+001"), QStringLiteral("+"),
                                    QStringLiteral("+a_b")};
  QStringList Numbers;
  const int Count = R.Chance(70) ? 3 : 1 + R.Below(5);
  for (int I = 0; I < Count; ++I)
    Numbers.append(ToolVersionNumber(R));
  QString Version = Numbers.join(QLatin1Char('.'));
  if (R.Chance(25))
    Version += R.Pick(Pre);
  if (R.Chance(15))
    Version += R.Pick(Build);
  if (R.Chance(8))
    Version.prepend(R.Chance(50) ? QStringLiteral("v") : QStringLiteral("="));
  // npm's length limit.
  if (R.Chance(8))
    Version = QStringLiteral("1.0.0-") + QString(248 + R.Below(5), QLatin1Char('a'));
  if (R.Chance(5))
    Version.insert(R.Below(Version.size() + 1), ToolChar(R));
  return ToolPadded(R, Version);
}

QString ToolPlatformVersionValue(TGeneratorRandom& R)
{
  static const QStringList Forms = {
    QString(),           QStringLiteral("latest"), QStringLiteral("next"),   QStringLiteral("beta-1"),
    QStringLiteral("8.1.1"), QStringLiteral("^8.1"), QStringLiteral("~7"),   QStringLiteral("8.x"),
    QStringLiteral("*"), QStringLiteral(">=1 <2"), QStringLiteral("1 || 2"), QStringLiteral("$(id)"),
    QStringLiteral("`id`"), QStringLiteral("8.1.1\""), QStringLiteral("a b"), QStringLiteral("-1"),
    QStringLiteral("8.1.1+b"), QStringLiteral("x@y")};
  QString Version = R.Pick(Forms);
  if (R.Chance(20))
    Version.insert(R.Below(Version.size() + 1), ToolChar(R));
  return ToolPadded(R, Version);
}

// capacitor.config.json's template: members drawn as a hand writes them,
// the placeholders among them, and damage now and then.
QString ToolCapacitorTemplateValue(TGeneratorRandom& R)
{
  static const QStringList Ids = {
    QStringLiteral("\"_APP_ID_\""), QStringLiteral("\"com.example.app\""), QStringLiteral("\"com.my app\""),
    QStringLiteral("\"x_APP_ID_\""), QStringLiteral("\"_APP_ID_.x\""), QStringLiteral("\"_APP_ID_-\""),
    QStringLiteral("5"), QStringLiteral("null"), QStringLiteral("[\"com.a.b\"]"), QStringLiteral("\"\"")};
  static const QStringList Names = {QStringLiteral("\"_APP_NAME_\""), QStringLiteral("\"\""), QStringLiteral("\"My app\""),
                                    QStringLiteral("5"), QStringLiteral("null"), QStringLiteral("[\"x\"]"),
                                    QStringLiteral("\" _APP_NAME_\"")};
  static const QStringList WebDirs = {
    QStringLiteral("\"www\""),   QStringLiteral("\"./www/\""),  QStringLiteral("\"../capacitor/www\""),
    QStringLiteral("\"dist\""),  QStringLiteral("\"public\""),  QStringLiteral("\"dist/www\""),
    QStringLiteral("\"../x\""),  QStringLiteral("\"/abs\""),    QStringLiteral("\"WWW\""),
    QStringLiteral("\"\""),      QStringLiteral("\".\""),       QStringLiteral("\"./\""),
    QStringLiteral("\"..\""),    QStringLiteral("\"../\""),     QStringLiteral("5"),
    QStringLiteral("null"),      QStringLiteral("true"),        QStringLiteral("{}")};
  static const QStringList Servers = {
    QStringLiteral("{\"url\": \"http://127.0.0.1:8100\"}"), QStringLiteral("{\"url\": \"\"}"),
    QStringLiteral("{\"url\": 0}"), QStringLiteral("{\"url\": true}"), QStringLiteral("5"), QStringLiteral("{}")};
  // A platform's folder: its own, one the Capacitor project holds, one in
  // the web folder, one above; or no text at all.
  static const QStringList PlatformPaths = {
    QStringLiteral("\"%1\""),        QStringLiteral("\"native/%1\""), QStringLiteral("\"../%1\""),
    QStringLiteral("\"\""),          QStringLiteral("\".\""),         QStringLiteral("\"www\""),
    QStringLiteral("\"./assets/\""), QStringLiteral("\"www/%1\""),    QStringLiteral("\"node_modules\""),
    QStringLiteral("\"..\""),        QStringLiteral("\"../www\""),    QStringLiteral("5"),
    QStringLiteral("null"),          QStringLiteral("[\"%1\"]"),     QStringLiteral("\"%2\""),
    QStringLiteral("\"./%2/\""),     QStringLiteral("\"native\""),    QStringLiteral("\"native/x\"")};
  static const QStringList Flavors = {QStringLiteral("\"free\""), QStringLiteral("\"\""), QStringLiteral("5"),
                                      QStringLiteral("null"), QStringLiteral("true")};
  // Mostly the members that work, so that both sides of the rule are met.
  QStringList Members;
  if (R.Chance(90))
    Members << QStringLiteral("\"appId\": ") + (R.Chance(60) ? Ids.first() : R.Pick(Ids));
  if (R.Chance(90))
    Members << QStringLiteral("\"appName\": ") + (R.Chance(60) ? Names.first() : R.Pick(Names));
  if (R.Chance(50))
    Members << QStringLiteral("\"webDir\": ") + R.Pick(WebDirs);
  if (R.Chance(20))
    Members << QStringLiteral("\"server\": ") + R.Pick(Servers);
  // A member given twice: JSON readers keep the last.
  if (R.Chance(10))
    Members << QStringLiteral("\"appId\": ") + R.Pick(Ids);
  // The platforms' options, the signing block among Android's.
  for (const QString& Platform : {QStringLiteral("android"), QStringLiteral("ios")}) {
    if (!R.Chance(45))
      continue;
    QStringList Options;
    if (Platform == QLatin1String("android") && R.Chance(70))
      Options << (R.Chance(80) ? QStringLiteral("_SIGNING_OPTIONS_ \"allowMixedContent\": false")
                               : QStringLiteral("\"a\": 1, _SIGNING_OPTIONS_"));
    if (R.Chance(50))
      Options.prepend(QStringLiteral("\"path\": ") + QString(R.Pick(PlatformPaths))
                                                      .replace(QStringLiteral("%1"), Platform)
                                                      .replace(QStringLiteral("%2"), Platform == QLatin1String("ios")
                                                                                        ? QStringLiteral("android")
                                                                                        : QStringLiteral("ios")));
    if (Platform == QLatin1String("android") && R.Chance(25))
      Options.prepend(QStringLiteral("\"flavor\": ") + R.Pick(Flavors));
    Members << QStringLiteral("\"") + Platform + QStringLiteral("\": {") + Options.join(QStringLiteral(", ")) +
                 QLatin1Char('}');
  }
  for (qsizetype I = Members.size() - 1; I > 0; --I)
    Members.swapItemsAt(I, R.Below(I + 1));
  QString Text = QStringLiteral("{\n  ") + Members.join(QStringLiteral(",\n  ")) + QStringLiteral("\n}");
  if (R.Chance(8))
    Text.chop(1 + R.Below(3));
  if (R.Chance(5))
    Text.insert(Text.size() - 2, QLatin1Char(','));
  return Text;
}

// capacitor.config.json's folders alone: the web folder, served or not,
// and the platforms' folders, which may meet.
QString ToolCapacitorFoldersValue(TGeneratorRandom& R)
{
  static const QStringList WebDirs = {QStringLiteral("www"),  QStringLiteral("dist"),   QStringLiteral("../www"),
                                      QStringLiteral("../x"), QStringLiteral("assets"), QStringLiteral("./www/"),
                                      QStringLiteral("."),    QStringLiteral("public")};
  static const QStringList Folders = {QStringLiteral("android"),        QStringLiteral("ios"),
                                      QStringLiteral("native"),         QStringLiteral("native/ios"),
                                      QStringLiteral("native/android"), QStringLiteral("./ios/"),
                                      QStringLiteral("./android"),      QStringLiteral("apps/x"),
                                      QStringLiteral("../native")};
  QStringList Members = {QStringLiteral("\"appId\": \"_APP_ID_\""), QStringLiteral("\"appName\": \"_APP_NAME_\"")};
  if (R.Chance(70))
    Members << QStringLiteral("\"webDir\": \"%1\"").arg(R.Pick(WebDirs));
  if (R.Chance(50))
    Members << QStringLiteral("\"server\": {\"url\": \"http://127.0.0.1:8100\"}");
  for (const char* Platform : {"android", "ios"})
    if (R.Chance(60))
      Members << QStringLiteral("\"%1\": {\"path\": \"%2\"}").arg(QLatin1String(Platform), R.Pick(Folders));
  return QStringLiteral("{") + Members.join(QStringLiteral(", ")) + QStringLiteral("}");
}

QString ToolExtraXmlValue(TGeneratorRandom& R)
{
  static const QStringList Good = {
    QStringLiteral("<preference name=\"Fullscreen\" value=\"true\" />"),
    QStringLiteral("<platform name=\"android\"><edit-config file=\"AndroidManifest.xml\" target=\"/manifest\" "
                   "mode=\"merge\"><manifest android:x=\"1\" /></edit-config></platform>"),
    QStringLiteral("<!-- a note -->"),
    QStringLiteral("<access origin=\"https://example.com\" subdomains=\"true\" />"),
    QStringLiteral("<x><![CDATA[ a < b ]]></x>"),
    QStringLiteral("<x>caf\u00e9 &amp; &#65; &#x1F600;</x>"),
    QStringLiteral("\n  "),
    QStringLiteral("<p:a xmlns:p=\"urn:p\" />"),
  };
  static const QStringList Bad = {
    QStringLiteral("<!DOCTYPE widget>"), QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<x:y />"),
    QStringLiteral("<a>&nbsp;</a>"), QStringLiteral("<a>"), QStringLiteral("</b>"),
    QStringLiteral("<a b=\"1\" b=\"2\" />"), QStringLiteral("<!-- a -- b -->"), QStringLiteral("<a>\u0001</a>"),
    QStringLiteral("<a>]]></a>"), QStringLiteral("<a x=1 />"), QStringLiteral("</widget><widget>"),
    QStringLiteral("<?pi x?>"), QStringLiteral("<a>&#0;</a>"), QStringLiteral("a & b"), QStringLiteral("<1a />"),
    QStringLiteral("<a>\uFFFE</a>"), QStringLiteral("<a xmlns:p=\"\" />"),
  };
  QString Xml;
  const int Count = R.Below(4);
  for (int I = 0; I < Count; ++I)
    Xml += R.Pick(Good);
  if (R.Chance(50))
    Xml.insert(R.Chance(50) ? 0 : Xml.size(), R.Pick(Bad));
  return Xml;
}

QString ToolElectronSettingsValue(TGeneratorRandom& R)
{
  static const QStringList Window = {
    QStringLiteral("{\"width\": 800, \"height\": 600}"), QStringLiteral("{\"webPreferences\": {\"zoomFactor\": 1.5}}"),
    QStringLiteral("{\"webPreferences\": []}"), QStringLiteral("{\"webPreferences\": 5}"),
    QStringLiteral("{\"webPreferences\": null}"), QStringLiteral("5"), QStringLiteral("null"), QStringLiteral("[]"),
    QStringLiteral("\"x\""), QStringLiteral("{}")};
  static const QStringList Instance = {
    QStringLiteral("{\"loadURL\": {\"url\": \"https://example.com/\"}}"),
    QStringLiteral("{\"loadURL\": {\"url\": 5}}"), QStringLiteral("{\"loadURL\": {\"url\": [\"a\"]}}"),
    QStringLiteral("{\"loadURL\": {\"url\": null}}"), QStringLiteral("{\"loadURL\": 5}"),
    QStringLiteral("{\"loadURL\": {\"options\": {\"userAgent\": \"x\"}}}"), QStringLiteral("null"),
    QStringLiteral("[]"), QStringLiteral("{}")};
  static const QStringList Schemes = {QStringLiteral("\"app\""), QStringLiteral("\"http\""), QStringLiteral("\"file\""),
                                      QStringLiteral("\"HTTP\""), QStringLiteral("5"), QStringLiteral("null"),
                                      QStringLiteral("{\"a\": 1}"), QStringLiteral("[\"app\"]")};
  static const QStringList Hosts = {QStringLiteral("\"localhost\""), QStringLiteral("5"), QStringLiteral("null")};
  static const QStringList Extensions = {QStringLiteral("[\"REACT_DEVELOPER_TOOLS\"]"), QStringLiteral("\"x\""),
                                         QStringLiteral("null"), QStringLiteral("false"), QStringLiteral("0"),
                                         QStringLiteral("5"), QStringLiteral("{}"), QStringLiteral("\"\"")};
  static const QStringList Whole = {QString(), QStringLiteral("  \n"), QStringLiteral("null"), QStringLiteral("[1]"),
                                    QStringLiteral("5"), QStringLiteral("{width: 1}"), QStringLiteral("{\"a\": 1,}")};
  if (R.Chance(12))
    return R.Pick(Whole);
  QStringList Members;
  if (R.Chance(60))
    Members << QStringLiteral("\"browserWindow\": ") + R.Pick(Window);
  if (R.Chance(35))
    Members << QStringLiteral("\"browserWindowInstance\": ") + R.Pick(Instance);
  if (R.Chance(25))
    Members << QStringLiteral("\"scheme\": ") + R.Pick(Schemes);
  if (R.Chance(20))
    Members << QStringLiteral("\"hostname\": ") + R.Pick(Hosts);
  if (R.Chance(20))
    Members << QStringLiteral("\"devToolsExtension\": ") + R.Pick(Extensions);
  if (R.Chance(15))
    Members << QStringLiteral("\"other\": {\"deep\": [1, {\"x\": null}]}");
  return QStringLiteral("{") + Members.join(QStringLiteral(", ")) + QStringLiteral("}");
}

// A colour of the progressive web app's manifest: the form the colour
// buttons write, CSS's other forms, and colours no browser reads.
QString ToolColorValue(TGeneratorRandom& R)
{
  static const QStringList Forms = {
    QStringLiteral("#fff"),         QStringLiteral("#ffff"),      QStringLiteral("#336699cc"), QStringLiteral("red"),
    QStringLiteral("rebeccapurple"), QStringLiteral("rgb(1, 2, 3)"), QStringLiteral("#12345"),  QStringLiteral("#GGGGGG"),
    QStringLiteral("not-a-colour"), QString(),                    QStringLiteral("#3366990"),  QStringLiteral("# 336699"),
    QStringLiteral("336699"),       QStringLiteral("#33669g"),    QStringLiteral("#336699;"),  QStringLiteral("\"#336699\"")};
  if (R.Chance(45)) {
    static const QString Digits = QStringLiteral("0123456789abcdefABCDEF");
    QString Color = QStringLiteral("#");
    for (int I = 0; I < 6; ++I)
      Color += Digits.at(R.Below(Digits.size()));
    return ToolPadded(R, Color);
  }
  return ToolPadded(R, R.Pick(Forms));
}

// ---- The categories ----------------------------------------------------------------

// One kind of case: the field, where the project holds it (a line as text,
// a memo as a CDATA section), its values, and the files that carry it,
// switched on for most of its cases.
struct TToolKind
{
  TToolField Field;
  const char* Path;
  bool Section;
  void (*SetScope)(TToolScope&);
  QString (*Value)(TGeneratorRandom&);
};

const TToolKind ToolKinds[] = {
  {TToolField::AppId, "ID", false, [](TToolScope& S) { S.Capacitor = true; }, ToolIdValue},
  {TToolField::AppId, "ID", false, [](TToolScope& S) { S.Cordova = S.CordovaAndroid = true; }, ToolIdValue},
  {TToolField::AppId, "ID", false, [](TToolScope& S) { S.Capacitor = S.CapacitorAndroid = true; }, ToolIdValue},
  {TToolField::CordovaAndroidId, "Cordova/Android/ID", false, [](TToolScope& S) { S.Cordova = S.CordovaAndroid = true; },
   ToolIdValue},
  {TToolField::AppName, "Name", false, [](TToolScope& S) { S.Capacitor = true; }, ToolNameValue},
  {TToolField::AppName, "Name", false, [](TToolScope& S) { S.Extension = true; }, ToolNameValue},
  {TToolField::AppDescription, "Description", false, [](TToolScope& S) { S.Extension = true; }, ToolDescriptionValue},
  {TToolField::AppVersion, "Version", false, [](TToolScope& S) { S.Cordova = true; }, ToolVersionValue},
  {TToolField::AppVersion, "Version", false, [](TToolScope& S) { S.Extension = true; }, ToolVersionValue},
  {TToolField::CapacitorVersionCode, "Capacitor/Android/VersionCode", false,
   [](TToolScope& S) { S.Capacitor = S.CapacitorAndroid = true; }, ToolVersionValue},
  {TToolField::CordovaAndroidVersion, "Cordova/Android/CordovaVersion", false,
   [](TToolScope& S) { S.Cordova = S.CordovaAndroid = true; }, ToolPlatformVersionValue},
  {TToolField::CapacitorConfig, "Capacitor/Config/JsonConfig", true, [](TToolScope& S) { S.Capacitor = true; },
   ToolCapacitorTemplateValue},
  {TToolField::CapacitorConfig, "Capacitor/Config/JsonConfig", true,
   [](TToolScope& S) { S.Capacitor = S.CapacitorAndroid = S.CapacitorIOS = true; }, ToolCapacitorFoldersValue},
  {TToolField::CordovaExtraXml, "Cordova/Config/ExtraXML", true, [](TToolScope& S) { S.Cordova = true; },
   ToolExtraXmlValue},
  {TToolField::ElectronSettings, "Cordova/Electron/Settings", true,
   [](TToolScope& S) { S.Cordova = S.CordovaElectron = true; }, ToolElectronSettingsValue},
  {TToolField::ProWebAppThemeColor, "ProWebApp/ThemeColor", false, [](TToolScope& S) { S.ProWebApp = true; },
   ToolColorValue},
  {TToolField::ProWebAppBgColor, "ProWebApp/BgColor", false, [](TToolScope& S) { S.ProWebApp = true; },
   ToolColorValue},
  {TToolField::CordovaStatusBarColor, "Cordova/General/StatusBarBgColor", false, [](TToolScope& S) { S.Cordova = true; },
   ToolColorValue},
  {TToolField::CordovaSplashColor, "Cordova/Splash/SplashBgColor", false, [](TToolScope& S) { S.Cordova = true; },
   ToolColorValue},
};

// One question to a tool (optiontools.cjs): its check and what it reads.
struct TToolAsk
{
  const char* Tool;
  QJsonValue Input;
};

struct TToolCase
{
  const TToolKind* Kind;
  TToolScope Scope;
  QString Value;
  QMap<TToolField, QString> Others;
  QList<TToolAsk> Asks;
  QString Page;
  QString Compiler;
};

// The tools a value reaches under the platforms of Case, each with what it
// reads: the files the compile writes for them carry the value to these
// tools (the app's ID to Capacitor, and as a Java package to Android's
// build when a platform adds Android; the Capacitor configuration as
// Capacitor loads it, filled with the app's ID and name, with and without
// a signing block; a colour to the browser reading the manifest).
QList<TToolAsk> ToolAsks(const TToolCase& Case)
{
  const TToolScope& S = Case.Scope;
  const QString& V = Case.Value;
  QList<TToolAsk> Asks;
  switch (Case.Kind->Field) {
  case TToolField::AppId:
    if (S.Cordova || S.Capacitor)
      Asks.append({"appId", V});
    if (S.Capacitor && S.CapacitorAndroid)
      Asks.append({"javaPackage", V});
    if (S.Cordova && S.CordovaAndroid)
      Asks.append({"androidPackage", V});
    break;
  case TToolField::CordovaAndroidId:
    if (S.Cordova && !V.trimmed().isEmpty())
      Asks.append({S.CordovaAndroid ? "androidPackage" : "appId", V});
    break;
  case TToolField::AppName:
    if (S.Capacitor)
      Asks.append({"appName", V});
    if (S.Extension)
      Asks.append({"extensionName", V});
    break;
  case TToolField::AppDescription:
    if (S.Extension)
      Asks.append({"extensionDescription", V});
    break;
  case TToolField::AppVersion:
    if (S.Cordova || S.Capacitor)
      Asks.append({"packageVersion", V});
    if (S.Extension)
      Asks.append({"extensionVersion", V});
    break;
  case TToolField::CapacitorVersionCode:
    if (S.Capacitor && (S.CapacitorAndroid || S.CapacitorIOS))
      Asks.append({"packageVersion", V});
    break;
  case TToolField::CordovaAndroidVersion:
    if (S.Cordova && S.CordovaAndroid)
      Asks.append({"platformVersion", V});
    break;
  case TToolField::CapacitorConfig:
    if (S.Capacitor) {
      QJsonArray Texts;
      for (const bool Signed : {false, true})
        Texts.append(TCapacitorProjectWriter::BuildConfigText(
          V, Case.Others.value(TToolField::AppId), Case.Others.value(TToolField::AppName),
          Signed ? QStringLiteral("/keystore") : QString(), QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("p"),
          0));
      Asks.append({"capacitorConfig", QJsonObject{{QStringLiteral("texts"), Texts},
                                                  {QStringLiteral("android"), S.CapacitorAndroid},
                                                  {QStringLiteral("ios"), S.CapacitorIOS}}});
    }
    break;
  case TToolField::CordovaExtraXml:
    if (S.Cordova)
      Asks.append({"extraXml", V});
    break;
  case TToolField::ElectronSettings:
    if (S.Cordova && S.CordovaElectron)
      Asks.append({"electronSettings", V});
    break;
  case TToolField::CordovaStatusBarColor:
  case TToolField::CordovaSplashColor:
    if (S.Cordova)
      Asks.append({"cordovaColor", V});
    break;
  case TToolField::ProWebAppThemeColor:
  case TToolField::ProWebAppBgColor:
    if (S.ProWebApp)
      Asks.append({Case.Kind->Field == TToolField::ProWebAppThemeColor ? "themeColor" : "backgroundColor", V});
    break;
  default:
    ADD_FAILURE() << "no tool for the field " << TOptionRules::FieldCaption(Case.Kind->Field).toStdString();
  }
  return Asks;
}

// Where a tool takes more forms than the rule (a version range, a colour's
// name): only "the rule takes it, so does the tool" holds.
bool OneWay(const char* Tool)
{
  return qstrcmp(Tool, "platformVersion") == 0 || qstrcmp(Tool, "themeColor") == 0 ||
         qstrcmp(Tool, "backgroundColor") == 0 || qstrcmp(Tool, "cordovaColor") == 0;
}

// Element Path ("A/B/C") below Parent, made where it is missing.
pugi::xml_node ToolPlace(pugi::xml_node Parent, const QString& Path)
{
  pugi::xml_node Node = Parent;
  for (const QString& Name : Path.split(QLatin1Char('/'))) {
    const QByteArray Bytes = Name.toLatin1();
    pugi::xml_node Child = Node.child(Bytes.constData());
    Node = Child ? Child : Node.append_child(Bytes.constData());
  }
  return Node;
}

// The project of Case as the app model saves it: the platforms switched on
// or off, the value in its element, the other fields the rule reads.
void WriteToolProject(const TToolCase& Case, pugi::xml_node App)
{
  const TToolScope& S = Case.Scope;
  const std::pair<const char*, bool> Flags[] = {
    {"Cordova/General/CreateConfig", S.Cordova},     {"Capacitor/General/CreateConfig", S.Capacitor},
    {"WebExtension/CreateManifest", S.Extension},    {"ProWebApp/CreateManifest", S.ProWebApp},
    {"Cordova/Platforms/Android", S.CordovaAndroid}, {"Cordova/Platforms/IOS", S.CordovaIOS},
    {"Cordova/Platforms/Electron", S.CordovaElectron}, {"Capacitor/Platforms/Android", S.CapacitorAndroid},
    {"Capacitor/Platforms/IOS", S.CapacitorIOS}};
  for (const auto& [Path, On] : Flags)
    ToolPlace(App, QLatin1String(Path)).text().set(On ? "1" : "0");
  const QByteArray Bytes = Case.Value.toUtf8();
  if (Case.Kind->Section)
    ToolPlace(App, QLatin1String(Case.Kind->Path)).append_child(pugi::node_cdata).set_value(Bytes.constData());
  else
    ToolPlace(App, QLatin1String(Case.Kind->Path)).text().set(Bytes.constData());
  const std::pair<TToolField, const char*> OtherPaths[] = {{TToolField::AppId, "ID"}, {TToolField::AppName, "Name"}};
  for (const auto& [Field, Path] : OtherPaths)
    if (Case.Others.contains(Field))
      ToolPlace(App, QLatin1String(Path)).text().set(Case.Others.value(Field).toUtf8().constData());
}

// The tools' verdicts on every ask of Cases, in order, from one node; empty
// with a failure when node could not give them.
QJsonArray ToolVerdicts(const std::vector<TToolCase>& Cases, const QString& Dir)
{
  QJsonArray Input;
  for (const TToolCase& Case : Cases)
    for (const TToolAsk& Ask : Case.Asks)
      Input.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(Ask.Tool)}, {QStringLiteral("value"), Ask.Input}});
  const QString List = Dir + QStringLiteral("/cases.json");
  QFile File(List);
  if (!File.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << List.toStdString();
    return {};
  }
  File.write(QJsonDocument(Input).toJson(QJsonDocument::Compact));
  File.close();
  QProcess Node;
  Node.start(QStringLiteral("node"), {QStringLiteral(VANTARO_SOURCE_DIR "/tests/shared/optiontools.cjs"),
                                      QStringLiteral(VANTARO_SOURCE_DIR "/tests/platform/node_modules"), List});
  // A hang guard only.
  if (!Node.waitForFinished(300000)) {
    ADD_FAILURE() << "the tools did not finish";
    return {};
  }
  const QByteArray Printed = Node.readAllStandardOutput();
  const QJsonDocument Verdicts = QJsonDocument::fromJson(Printed);
  if (!Verdicts.isArray() || Verdicts.array().size() != Input.size())
    ADD_FAILURE() << "the tools gave no verdicts: " << Printed.left(2000).toStdString() << "\n"
                  << Node.readAllStandardError().right(2000).toStdString();
  return Verdicts.array();
}

QString ToolShown(const QString& Value)
{
  return QString::fromUtf8(QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString ScopeShown(const TToolScope& S)
{
  QStringList On;
  const std::pair<const char*, bool> Flags[] = {
    {"Cordova", S.Cordova},          {"Cordova Android", S.CordovaAndroid}, {"Cordova iOS", S.CordovaIOS},
    {"Electron", S.CordovaElectron}, {"Capacitor", S.Capacitor},            {"Capacitor Android", S.CapacitorAndroid},
    {"Capacitor iOS", S.CapacitorIOS}, {"extension", S.Extension},          {"manifest", S.ProWebApp}};
  for (const auto& [Name, Flag] : Flags)
    if (Flag)
      On.append(QLatin1String(Name));
  return On.join(QStringLiteral(", "));
}

TEST(OptionToolsTest, ThePageAndTheCompileTakeWhatTheToolsTakeAndRefuseWhatTheyRefuseGenerated)
{
  const QString Tools = QStringLiteral(VANTARO_SOURCE_DIR "/tests/platform/node_modules");
  ASSERT_TRUE(QFileInfo(Tools + QStringLiteral("/@capacitor/cli/dist/common.js")).isFile())
    << "the platform tools are missing: run tools/install-deps.sh";
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const auto Resolve = [](const QString& Path) { return Path; };
  constexpr int CasesPerRound = 600;
  for (const quint32 Round : GeneratorSeeds(6002)) {
    std::vector<TToolCase> Cases;
    for (int Index = 0; Index < CasesPerRound; ++Index) {
      TGeneratorRandom R(CaseSeed(Round, Index));
      TToolCase Case;
      Case.Kind = &ToolKinds[R.Below(std::size(ToolKinds))];
      // Every platform at random; the files of the kind's tools mostly on,
      // so that most values meet their tool and the rest show that none
      // is asked where no file carries the value.
      for (bool* Flag : {&Case.Scope.Cordova, &Case.Scope.Capacitor, &Case.Scope.Extension, &Case.Scope.ProWebApp,
                         &Case.Scope.CordovaAndroid, &Case.Scope.CordovaIOS, &Case.Scope.CordovaElectron,
                         &Case.Scope.CapacitorAndroid, &Case.Scope.CapacitorIOS})
        *Flag = R.Chance(30);
      if (R.Chance(80))
        Case.Kind->SetScope(Case.Scope);
      Case.Value = Case.Kind->Value(R);
      // The other fields a rule reads: the app's ID and name filled into the
      // Capacitor configuration, drawn from both sides of their rules.
      if (Case.Kind->Field == TToolField::CapacitorConfig) {
        static const QStringList Ids = {QStringLiteral("com.example.app"), QStringLiteral("com.example.x_APP_NAME_"),
                                        QStringLiteral("com.my app"), QStringLiteral("a.b"),
                                        QStringLiteral("com.example.new")};
        static const QStringList Names = {QStringLiteral("Shop"), QStringLiteral("My _SIGNING_OPTIONS_ app"),
                                          QString(), QStringLiteral("Tom \"Q\" \\ _APP_ID_")};
        Case.Others.insert(TToolField::AppId, R.Pick(Ids));
        Case.Others.insert(TToolField::AppName, R.Pick(Names));
      }
      if (Case.Kind->Field == TToolField::CordovaAndroidId && Case.Value.trimmed().isEmpty())
        Case.Value = QStringLiteral("a");

      // The page: the field's rule on the value as typed, the other fields
      // as the project holds them. The compile: every file it writes, on the
      // saved project.
      pugi::xml_document Document;
      const pugi::xml_node App = Document.append_child("Vantaro").append_child("App");
      WriteToolProject(Case, App);
      const auto ValueOf = [&App](TToolField Other) { return TOptionRules::ProjectValue(App, Other); };
      Case.Page = TOptionRules::FieldProblem(Case.Kind->Field, Case.Value, Case.Scope, Resolve, ValueOf);
      const QString Caption = TOptionRules::FieldCaption(Case.Kind->Field) + QStringLiteral(": ");
      for (const QString& Problem : CompileOptionProblems(App, Case.Scope, Resolve))
        if (Problem.startsWith(Caption) && Case.Compiler.isEmpty())
          Case.Compiler = Problem.mid(Caption.size());
      Case.Asks = ToolAsks(Case);
      Cases.push_back(Case);
    }
    const QJsonArray Verdicts = ToolVerdicts(Cases, Work.path());
    ASSERT_FALSE(Verdicts.isEmpty());
    QStringList Broken;
    QMap<QString, int> BrokenKinds;
    QMap<QString, std::array<int, 2>> Sides;
    qsizetype At = 0;
    for (size_t I = 0; I < Cases.size(); ++I) {
      const TToolCase& Case = Cases[I];
      // Refused by the first tool that refuses it.
      QString Why;
      QString Tool = QStringLiteral("no tool");
      bool OneWayOnly = true;
      for (const TToolAsk& Ask : Case.Asks) {
        const QJsonObject Verdict = Verdicts.at(At++).toObject();
        OneWayOnly = OneWayOnly && OneWay(Ask.Tool);
        Tool = QLatin1String(Ask.Tool);
        if (!Verdict.value(QStringLiteral("ok")).toBool() && Why.isEmpty())
          Why = QLatin1String(Ask.Tool) + QStringLiteral(": ") + Verdict.value(QStringLiteral("why")).toString();
      }
      const bool ToolsTake = Why.isEmpty();
      const bool RuleTakes = Case.Page.isEmpty();
      const QString Kind = TOptionRules::FieldCaption(Case.Kind->Field);
      Sides[Kind][RuleTakes ? 0 : 1] += 1;
      const bool Agree = Case.Page == Case.Compiler;
      if (Agree && (RuleTakes == ToolsTake || (!Case.Asks.isEmpty() && OneWayOnly && !RuleTakes)))
        continue;
      BrokenKinds[Kind] += 1;
      QString Others;
      for (auto It = Case.Others.cbegin(); It != Case.Others.cend(); ++It)
        Others += QStringLiteral(", ") + TOptionRules::FieldCaption(It.key()) + QStringLiteral(" ") + ToolShown(It.value());
      Broken.append(QStringLiteral("case %1 (VANTARO_GENERATOR_SEED=%2) %3 %4%5 under [%6]: the page %7, the compile %8, "
                                   "the tools %9")
                      .arg(I)
                      .arg(Round)
                      .arg(Kind, ToolShown(Case.Value), Others, ScopeShown(Case.Scope),
                           RuleTakes ? QStringLiteral("takes it") : QStringLiteral("says \"") + Case.Page + u'"',
                           Case.Compiler.isEmpty() ? QStringLiteral("takes it")
                                                   : QStringLiteral("says \"") + Case.Compiler + u'"',
                           ToolsTake ? QStringLiteral("take it (") + Tool + u')' : QStringLiteral("say \"") + Why + u'"'));
    }
    std::printf("Round seed %u: %d cases, %lld the page, the compile and the tools judge alike\n", unsigned(Round),
                CasesPerRound, static_cast<long long>(CasesPerRound - Broken.size()));
    QStringList Kinds;
    for (auto It = BrokenKinds.cbegin(); It != BrokenKinds.cend(); ++It)
      Kinds.append(QStringLiteral("%1 %2").arg(It.value()).arg(It.key()));
    EXPECT_TRUE(Broken.isEmpty()) << Broken.size() << " cases judged otherwise than their tools ("
                                  << Kinds.join(QStringLiteral(", ")).toStdString() << "):\n"
                                  << Broken.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    // A field whose round met one side only judged half its rule.
    for (auto It = Sides.cbegin(); It != Sides.cend(); ++It)
      EXPECT_TRUE(It.value()[0] > 0 && It.value()[1] > 0)
        << "round seed " << Round << ": the rule of " << It.key().toStdString() << " took " << It.value()[0]
        << " and refused " << It.value()[1];
    if (HasFailure())
      break;
  }
}

} // namespace OWN
} // namespace
