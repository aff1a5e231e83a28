// The option rules judged by the tools that read the values: generated
// values of every rule, on the rule's edges and past them, asked of the one
// function the options page and the compiler ask (TOptionRules::FieldProblem),
// and of the platform tools' own checks (optiontools.cjs, on the pinned test
// tools). Invariant: a value the rule takes, its tool takes; a value the rule
// refuses, its tool refuses (platform versions: the rule takes fewer forms
// than npm, so only the first half holds there).
#include "shared/capacitorprojectwriter.h"
#include "shared/optionrules.h"
#include "support/generatorseeds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <functional>

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

namespace {
namespace OWN {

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
  static const QStringList Special = {QStringLiteral("class"), QStringLiteral("Class"), QStringLiteral("x_APP_NAME_"),
                                      QStringLiteral("_SIGNING_OPTIONS_"), QStringLiteral("a"), QStringLiteral("CLASS")};
  QStringList Parts;
  const int Count = 1 + R.Below(4);
  for (int I = 0; I < Count; ++I) {
    QString Part;
    if (R.Chance(10))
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
    QStringLiteral("\"www\""), QStringLiteral("\"dist/www\""), QStringLiteral("\"\""), QStringLiteral("\".\""),
    QStringLiteral("\"./\""),  QStringLiteral("\"..\""),       QStringLiteral("\"../\""), QStringLiteral("5"),
    QStringLiteral("null"),    QStringLiteral("true"),         QStringLiteral("{}")};
  static const QStringList Servers = {
    QStringLiteral("{\"url\": \"http://127.0.0.1:8100\"}"), QStringLiteral("{\"url\": \"\"}"),
    QStringLiteral("{\"url\": 0}"), QStringLiteral("{\"url\": true}"), QStringLiteral("5"), QStringLiteral("{}")};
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
  if (R.Chance(40))
    Members << (R.Chance(80) ? QStringLiteral("\"android\": {_SIGNING_OPTIONS_ \"allowMixedContent\": false}")
                             : QStringLiteral("\"android\": {\"a\": 1, _SIGNING_OPTIONS_}"));
  for (qsizetype I = Members.size() - 1; I > 0; --I)
    Members.swapItemsAt(I, R.Below(I + 1));
  QString Text = QStringLiteral("{\n  ") + Members.join(QStringLiteral(",\n  ")) + QStringLiteral("\n}");
  if (R.Chance(8))
    Text.chop(1 + R.Below(3));
  if (R.Chance(5))
    Text.insert(Text.size() - 2, QLatin1Char(','));
  return Text;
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

// ---- The categories ----------------------------------------------------------------

// One kind of case: the field and the platforms it is asked under, its
// values, and the name of the tool's check (optiontools.cjs).
struct TToolKind
{
  const char* Tool;
  TToolField Field;
  void (*SetScope)(TToolScope&);
  QString (*Value)(TGeneratorRandom&);
};

const TToolKind ToolKinds[] = {
  {"appId", TToolField::AppId, [](TToolScope& S) { S.Capacitor = true; }, ToolIdValue},
  // Cordova's Android platform takes the app ID for its package, or the
  // Android ID when one is given.
  {"androidPackage", TToolField::AppId, [](TToolScope& S) { S.Cordova = S.CordovaAndroid = true; }, ToolIdValue},
  {"androidPackage", TToolField::CordovaAndroidId, [](TToolScope& S) { S.Cordova = S.CordovaAndroid = true; }, ToolIdValue},
  {"appName", TToolField::AppName, [](TToolScope& S) { S.Capacitor = true; }, ToolNameValue},
  {"extensionName", TToolField::AppName, [](TToolScope& S) { S.Extension = true; }, ToolNameValue},
  {"extensionDescription", TToolField::AppDescription, [](TToolScope& S) { S.Extension = true; }, ToolDescriptionValue},
  {"packageVersion", TToolField::AppVersion, [](TToolScope& S) { S.Cordova = true; }, ToolVersionValue},
  {"packageVersion", TToolField::CapacitorVersionCode, [](TToolScope& S) { S.Capacitor = S.CapacitorAndroid = true; },
   ToolVersionValue},
  {"extensionVersion", TToolField::AppVersion, [](TToolScope& S) { S.Extension = true; }, ToolVersionValue},
  {"platformVersion", TToolField::CordovaAndroidVersion, [](TToolScope& S) { S.Cordova = S.CordovaAndroid = true; },
   ToolPlatformVersionValue},
  {"capacitorConfig", TToolField::CapacitorConfig, [](TToolScope& S) { S.Capacitor = true; }, ToolCapacitorTemplateValue},
  {"extraXml", TToolField::CordovaExtraXml, [](TToolScope& S) { S.Cordova = true; }, ToolExtraXmlValue},
  {"electronSettings", TToolField::ElectronSettings, [](TToolScope& S) { S.Cordova = S.CordovaElectron = true; },
   ToolElectronSettingsValue},
};

struct TToolCase
{
  const TToolKind* Kind;
  QString Value;
  QMap<TToolField, QString> Others;
  QString Ours;
};

// What the tool reads of a case: the value, or for the Capacitor
// configuration the texts the compiler fills from it (with and without a
// signing block).
QJsonValue ToolInput(const TToolCase& Case)
{
  if (Case.Kind->Field != TToolField::CapacitorConfig)
    return Case.Value;
  QJsonArray Texts;
  for (const bool Signed : {false, true})
    Texts.append(TCapacitorProjectWriter::BuildConfigText(
      Case.Value, Case.Others.value(TToolField::AppId), Case.Others.value(TToolField::AppName),
      Signed ? QStringLiteral("/keystore") : QString(), QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("p"), 0));
  return Texts;
}

// The tools' verdicts on Cases, from one node; empty with a failure when
// node could not give them.
QJsonArray ToolVerdicts(const std::vector<TToolCase>& Cases, const QString& Dir)
{
  QJsonArray Input;
  for (const TToolCase& Case : Cases)
    Input.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(Case.Kind->Tool)},
                             {QStringLiteral("value"), ToolInput(Case)}});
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
  if (!Verdicts.isArray() || Verdicts.array().size() != qsizetype(Cases.size()))
    ADD_FAILURE() << "the tools gave no verdicts: " << Printed.left(2000).toStdString() << "\n"
                  << Node.readAllStandardError().right(2000).toStdString();
  return Verdicts.array();
}

QString ToolShown(const QString& Value)
{
  return QString::fromUtf8(QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

TEST(OptionToolsTest, EachRuleTakesWhatItsToolTakesAndRefusesWhatItRefusesGenerated)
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
      TToolScope Scope;
      Case.Kind->SetScope(Scope);
      Case.Value = Case.Kind->Value(R);
      // The other fields a rule reads: the app's ID and name filled into the
      // Capacitor configuration, drawn from both sides of their rules.
      if (Case.Kind->Field == TToolField::CapacitorConfig) {
        static const QStringList Ids = {QStringLiteral("com.example.app"), QStringLiteral("com.example.x_APP_NAME_"),
                                        QStringLiteral("com.my app"), QStringLiteral("a.b")};
        static const QStringList Names = {QStringLiteral("Shop"), QStringLiteral("My _SIGNING_OPTIONS_ app"),
                                          QString(), QStringLiteral("Tom \"Q\" \\ _APP_ID_")};
        Case.Others.insert(TToolField::AppId, R.Pick(Ids));
        Case.Others.insert(TToolField::AppName, R.Pick(Names));
      }
      if (Case.Kind->Field == TToolField::CordovaAndroidId && Case.Value.trimmed().isEmpty())
        Case.Value = QStringLiteral("a");
      const pugi::xml_node Empty;
      const auto ValueOf = [&Case, &Empty](TToolField Other) {
        return Case.Others.contains(Other) ? Case.Others.value(Other) : TOptionRules::ProjectValue(Empty, Other);
      };
      Case.Ours = TOptionRules::FieldProblem(Case.Kind->Field, Case.Value, Scope, Resolve, ValueOf);
      Cases.push_back(Case);
    }
    const QJsonArray Verdicts = ToolVerdicts(Cases, Work.path());
    ASSERT_EQ(Verdicts.size(), qsizetype(Cases.size()));
    QStringList Broken;
    QMap<QString, int> BrokenKinds;
    QMap<QString, std::array<int, 2>> Sides;
    for (size_t I = 0; I < Cases.size(); ++I) {
      const TToolCase& Case = Cases[I];
      const QJsonObject Verdict = Verdicts.at(qsizetype(I)).toObject();
      const bool ToolTakes = Verdict.value(QStringLiteral("ok")).toBool();
      const bool RuleTakes = Case.Ours.isEmpty();
      Sides[QLatin1String(Case.Kind->Tool)][RuleTakes ? 0 : 1] += 1;
      const bool OneWay = QLatin1String(Case.Kind->Tool) == QLatin1String("platformVersion");
      if (RuleTakes == ToolTakes || (OneWay && !RuleTakes))
        continue;
      BrokenKinds[QLatin1String(Case.Kind->Tool)] += 1;
      QString Others;
      for (auto It = Case.Others.cbegin(); It != Case.Others.cend(); ++It)
        Others += QStringLiteral(", ") + TOptionRules::FieldCaption(It.key()) + QStringLiteral(" ") + ToolShown(It.value());
      Broken.append(QStringLiteral("case %1 (VANTARO_GENERATOR_SEED=%2) %3 %4%5: the rule %6, the tool %7")
                      .arg(I)
                      .arg(Round)
                      .arg(QLatin1String(Case.Kind->Tool), ToolShown(Case.Value), Others,
                           RuleTakes ? QStringLiteral("takes it") : QStringLiteral("says \"") + Case.Ours + u'"',
                           ToolTakes ? QStringLiteral("takes it")
                                     : QStringLiteral("says \"") + Verdict.value(QStringLiteral("why")).toString() + u'"'));
    }
    std::printf("Round seed %u: %d cases, %lld the rules and the tools judge alike\n", unsigned(Round), CasesPerRound,
                static_cast<long long>(CasesPerRound - Broken.size()));
    QStringList Kinds;
    for (auto It = BrokenKinds.cbegin(); It != BrokenKinds.cend(); ++It)
      Kinds.append(QStringLiteral("%1 %2").arg(It.value()).arg(It.key()));
    EXPECT_TRUE(Broken.isEmpty()) << Broken.size() << " cases judged otherwise than their tool ("
                                  << Kinds.join(QStringLiteral(", ")).toStdString() << "):\n"
                                  << Broken.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    // A kind whose round met one side only judged half its rule.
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
