// A resource's value or a translation costs only itself: copies of the
// bundled example with generated values (expressions of every day, comma
// forms that are valid among an object's members, names nothing defines,
// names the app's scripts declare and names that come only after the
// language table (the app's functions, a plug-in's objects, what a module
// script gives the page), words of a script that are no name of it (in a
// comment, a string, a function, a block, a module; its keywords), a line
// comment after the whole value, values that throw when the page evaluates
// them, text that does not parse),
// compiled by the staged VantaroCLI and run in Debian's Chromium.
// Chromium is the judge (tests/browser/support/valuejudge.mjs), of each
// value as typed, in the compiled app's page before its language table
// runs: whether it is one expression, and what evaluating it there gives.
// Invariants:
//  - a value Chromium does not take as one expression is refused, and one
//    it takes is never refused for its syntax;
//  - a value refused for a name reads a name Chromium does not define when
//    the table runs; a value drawn to read such a name whatever happens is
//    refused for it; one refused as defined only after the table reads a
//    name the loaded page then has (as what the refusal says);
//  - a value taken holds in the app, in its language, what Chromium makes
//    of it; one that throws is left out (a translation gives way to the
//    app's own value) and named once in the app's errors; nothing else is
//    reported, and the app starts;
//  - every name the page defines then is one the compiler knows of: the
//    page's, or one it reads from the app's and the plug-in's scripts.
#include "command/clitesting.h"
#include "shared/appplugins.h"
#include "shared/pagenames.h"
#include "shared/scriptglobals.h"
#include "support/generatorseeds.h"
#include "support/hangguard.h"
#include "support/temphome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

constexpr quint32 ValuesSeed = 7070;
constexpr int ResourcesPerRound = 24;

// What a drawn value is. "%w" stands for a name nothing defines, "%r" for
// another resource's name.
enum class TKind { Good, Safe, Undefined, Comma, Throwing, Broken, Scripted, Later, Commented };
struct TDraw
{
  TKind Kind;
  QStringList Texts;
};

const std::vector<TDraw>& Draws()
{
  static const std::vector<TDraw> Table = {
    {TKind::Good,
     {QStringLiteral("\"Hola\""), QStringLiteral("'it\\'s'"), QStringLiteral("`t 2`"), QStringLiteral("42"),
      QStringLiteral("-1.5e3"), QStringLiteral("[1, \"a\"]"), QStringLiteral("{ a: \"b\", \"c\": [true, null] }"),
      QStringLiteral("\"a\" + \"b\""), QStringLiteral("\"a\" +\n  \"b\""), QStringLiteral("Math.max(1, 2)"),
      QStringLiteral("`n ${1 + 1}`"), QStringLiteral("[1, , 2]"), QStringLiteral("new Date(0)"),
      QStringLiteral("/ab+c/i"), QStringLiteral("\"x\" /* note */"), QStringLiteral("(1, 2)"),
      QStringLiteral("JSON.stringify({ a: [1] })"), QStringLiteral("10n ** 2n"), QStringLiteral("undefined"),
      QStringLiteral("NaN"), QStringLiteral("typeof document"), QStringLiteral("name"), QStringLiteral("toString")}},
    // Names nothing defines where they are not read whatever happens.
    {TKind::Safe,
     {QStringLiteral("typeof %w"), QStringLiteral("false && %w"), QStringLiteral("(null ?? \"x\") || %w"),
      QStringLiteral("() => %w"), QStringLiteral("{ %w: 1 }"), QStringLiteral("\"%w\""), QStringLiteral("true ? 1 : %w"),
      QStringLiteral("window.%w"), QStringLiteral("globalThis.%w ?? \"none\""), QStringLiteral("x => %w")}},
    // Read whatever happens.
    {TKind::Undefined,
     {QStringLiteral("%w"), QStringLiteral("%w + 1"), QStringLiteral("\"a\" + %w"), QStringLiteral("[%w]"),
      QStringLiteral("{ a: %w }"), QStringLiteral("{ %w }"), QStringLiteral("`t ${%w}`"), QStringLiteral("%w.x"),
      QStringLiteral("new %w()"), QStringLiteral("%w()"), QStringLiteral("-%w"), QStringLiteral("%w ? 1 : 2"),
      QStringLiteral("%w?.x"), QStringLiteral("[1, 2].map(%w)")}},
    // One expression and more among the members of an object literal.
    {TKind::Comma,
     {QStringLiteral("\"x\", ...{ %r: \"overridden\" }"), QStringLiteral("\"x\", name"), QStringLiteral("\"ok\", toString"),
      QStringLiteral("1, %w"), QStringLiteral("[1], [2]"), QStringLiteral("\"a\", \"b\""), QStringLiteral("\"x\", %r")}},
    {TKind::Throwing,
     {QStringLiteral("null.x"), QStringLiteral("JSON.parse(\"{\")"), QStringLiteral("1n + 1"),
      QStringLiteral("(1).toFixed(101)"), QStringLiteral("undefined.y"), QStringLiteral("Symbol() + \"\""),
      QStringLiteral("new Array(-1)"), QStringLiteral("\"x\".repeat(-1)"),
      QStringLiteral("(() => { throw new Error(\"boom\"); })()"), QStringLiteral("(() => %w)()"),
      QStringLiteral("[].reduce((a, b) => a)"), QStringLiteral("BigInt(1.5)")}},
    {TKind::Broken,
     {QStringLiteral("\"open"), QStringLiteral("%w mundo"), QStringLiteral("1}); ({y: 2"), QStringLiteral("1 // note\n, 2"),
      QStringLiteral("{\"a\": 1"), QStringLiteral("("), QStringLiteral("<b>bold</b>"), QStringLiteral("let x = 1")}},
    // What the app's and the plug-in's scripts leave to the page before the
    // table (Scripts).
    {TKind::Scripted,
     {QStringLiteral("topVar"), QStringLiteral("topLet + 1"), QStringLiteral("topConst"), QStringLiteral("topFunction()"),
      QStringLiteral("TopClass.v"), QStringLiteral("blockVar"), QStringLiteral("implicitGlobal"),
      QStringLiteral("winMember"), QStringLiteral("strMember"), QStringLiteral("umdLib.v"), QStringLiteral("app.earlyFn()"),
      QStringLiteral("pluginScriptVar"), QStringLiteral("o.static")}},
    // What app.js and the module script make, after the table.
    {TKind::Later,
     {QStringLiteral("add(2, 3)"), QStringLiteral("app.add(2, 3)"), QStringLiteral("greet(\"x\")"),
      QStringLiteral("app.greet(\"x\").length"), QStringLiteral("NPlugObj.v"), QStringLiteral("nplugFn()"),
      QStringLiteral("modWin + 1"), QStringLiteral("[NPlugObj]")}},
    // A line comment after the whole value, on its line or the next.
    {TKind::Commented,
     {QStringLiteral("\"x\" // note"), QStringLiteral("1 // comment"), QStringLiteral("[1, \"a\"]\n// a line of its own"),
      QStringLiteral("Math.max(1, 2) // note"), QStringLiteral("topVar // note"), QStringLiteral("\"y\" <!-- note"),
      QStringLiteral("`t ${topConst}`\n// note")}},
  };
  return Table;
}

// Names nothing defines: words a person types for a text, and the words
// of the app's scripts that are no name they leave to the page (Scripts).
const QStringList& Words()
{
  static const QStringList List = {
    QStringLiteral("Hello"),       QStringLiteral("Hola"),          QStringLiteral("Bonjour"),
    QStringLiteral("undefinedVariable"), QStringLiteral("Adi\u00f3s"), QStringLiteral("greeting2"),
    QStringLiteral("\u00d1and\u00fa"), QStringLiteral("MyText"),     QStringLiteral("HelloInComment"),
    QStringLiteral("BlockComment"), QStringLiteral("inString"),     QStringLiteral("onlyInside"),
    QStringLiteral("blockLet"),    QStringLiteral("moduleVar"),     QStringLiteral("let"),
    QStringLiteral("get"),         QStringLiteral("static")};
  return List;
}

// The app's scripts: a classic one, a module, and the plug-in's script
// and object (in app.js, after the table).
const char* const ClassicScript = R"(// HelloInComment: a word of a comment
/* BlockComment */
console.log("Welcome, inString there");
var topVar = "v";
let topLet = 1;
const topConst = "c";
function topFunction() { var onlyInside = "f"; return onlyInside; }
class TopClass { static get v() { return "k"; } }
if (true) { var blockVar = "b"; let blockLet = "l"; }
implicitGlobal = "i";
window.winMember = "w";
globalThis["strMember"] = "s";
(function (root, factory) { root.umdLib = factory(); })(this, function () { return { v: "u" }; });
app.earlyFn = function () { return "e"; };
var o = { static: 1, get: 2 };
)";
const char* const ModuleScript = "var moduleVar = 1;\nwindow.modWin = 2;\n";
const char* const PluginScript = "var pluginScriptVar = \"p\";\n";
const char* const PluginObject = "var NPlugObj = { v: 1 };\nfunction nplugFn() { return 2; }\n";

struct TPiece
{
  QString Resource;
  // The app's own value (true) or the translation.
  bool Own = true;
  TKind Kind = TKind::Good;
  QString Text;
};

QString Draw(TGeneratorRandom& R, TKind Kind, int Index)
{
  const TDraw& Draw = *std::find_if(Draws().begin(), Draws().end(), [Kind](const TDraw& D) { return D.Kind == Kind; });
  QString Text = R.Pick(Draw.Texts);
  Text.replace(QStringLiteral("%w"), R.Pick(Words()));
  // Another resource of the round, so that a member the value would add
  // hides that one's.
  Text.replace(QStringLiteral("%r"), QStringLiteral("r%1").arg((Index + 1 + R.Below(ResourcesPerRound - 1)) % ResourcesPerRound));
  return Text;
}

TKind DrawKind(TGeneratorRandom& R)
{
  static const TKind Kinds[] = {TKind::Good,     TKind::Good,   TKind::Safe,     TKind::Undefined, TKind::Comma,
                                TKind::Throwing, TKind::Broken, TKind::Scripted, TKind::Later,     TKind::Commented};
  return Kinds[R.Below(std::size(Kinds))];
}

QString Cdata(const QString& Text) { return QStringLiteral("<![CDATA[") + Text + QStringLiteral("]]>"); }

// A copy of the example in Dir with a round's resources; Pieces receives
// their values.
QString MakeRoundCopy(const QString& Dir, quint32 Round, std::vector<TPiece>& Pieces, const QString& PluginId)
{
  const QString Project = CopyExample(Dir);
  WriteBytes(Dir + QStringLiteral("/files/names.js"), ClassicScript);
  WriteBytes(Dir + QStringLiteral("/files/module.js"), ModuleScript);
  QString Resources;
  for (int I = 0; I < ResourcesPerRound; ++I) {
    TGeneratorRandom R(CaseSeed(Round, I));
    const QString Name = QStringLiteral("r%1").arg(I);
    // Every kind in every round, in the app's language and in the
    // translation; the rest drawn.
    const int Kinds = int(Draws().size());
    const TKind Own = I < Kinds ? TKind(I) : DrawKind(R);
    const TKind Translated = I < Kinds ? TKind((I + 3) % Kinds) : DrawKind(R);
    const TPiece OwnPiece{Name, true, Own, Draw(R, Own, I)};
    const TPiece TranslatedPiece{Name, false, Translated, Draw(R, Translated, I)};
    Pieces.push_back(OwnPiece);
    Pieces.push_back(TranslatedPiece);
    Resources += QStringLiteral("<Resource><Name>%1</Name><Value>").arg(Name) + Cdata(OwnPiece.Text) +
                 QStringLiteral("</Value><Languages><Language Code=\"es\"><Value>") + Cdata(TranslatedPiece.Text) +
                 QStringLiteral("</Value></Language></Languages></Resource>");
  }
  QString Text = QString::fromUtf8(ReadBytes(Project));
  Text.replace(QStringLiteral("<Resources />"), QStringLiteral("<Resources>") + Resources + QStringLiteral("</Resources>"));
  Text.replace(QStringLiteral("<Translations />"),
               QStringLiteral("<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>"));
  Text.replace(QStringLiteral("<Events>"),
               QStringLiteral("<Events><JavascriptErrorEvent>") +
                 Cdata(QStringLiteral("(window.appErrors ||= []).push(self.error.message);")) +
                 QStringLiteral("</JavascriptErrorEvent>"));
  Text.replace(QStringLiteral("<Scripts />"), QStringLiteral("<Scripts><File Path=\"files/names.js\" /><File "
                                                             "Path=\"files/module.js\" Type=\"module\" /></Scripts>"));
  Text.replace(QStringLiteral("<Functions>"),
               QStringLiteral("<Plugins>") + Cdata(PluginId) +
                 QStringLiteral("</Plugins><Functions><Function><Name>add</Name><Arguments><Argument><Name>a</Name>"
                                "</Argument><Argument><Name>b</Name></Argument></Arguments><Code>") +
                 Cdata(QStringLiteral("return a + b;")) + QStringLiteral("</Code></Function>"));
  WriteBytes(Project, Text.toUtf8());
  return Project;
}

QString KindName(TKind Kind)
{
  static const char* const Names[] = {"good",          "safe",     "undefined name",       "comma form",
                                      "throwing",      "broken",   "script's name",        "name after the table",
                                      "line comment after it"};
  return QString::fromLatin1(Names[int(Kind)]);
}

class CompiledValues : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The first run sets up the user folder; the plug-in goes into it.
    ASSERT_TRUE(RunCli({}).Finished);
    const QString Plugin = FHome.UserFolder() + QStringLiteral("Plugins/Testware/Names/");
    WriteBytes(Plugin + QStringLiteral("plugin.xml"),
               "<AppPlugin><Name>Names</Name><Vendor>Testware</Vendor><Files><Scripts><File "
               "Path=\"scripts/nplug.js\" /></Scripts></Files></AppPlugin>");
    WriteBytes(Plugin + QStringLiteral("scripts/nplug.js"), PluginScript);
    WriteBytes(Plugin + QStringLiteral("scripts/object.js"), PluginObject);
    FPluginId = Vantaro::Shared::TAppPlugin(Plugin, Plugin, QStringLiteral("Names"), QStringLiteral("Testware")).ID;
  }

  TTempHome FHome;
  QTemporaryDir FWork{QDir::tempPath() + QStringLiteral("/vantaro-values-XXXXXX")};
  QString FPluginId;
};

// The names the compiler reads from the scripts that run before the table.
QStringList ScriptNames()
{
  QStringList Names;
  for (const char* Script : {ClassicScript, PluginScript}) {
    const Vantaro::Shared::TScriptGlobals Globals = Vantaro::Shared::TScriptGlobals::Read(QString::fromUtf8(Script));
    Names += QStringList(Globals.Declared.begin(), Globals.Declared.end());
    Names += QStringList(Globals.GlobalMembers.begin(), Globals.GlobalMembers.end());
  }
  return Names;
}

TEST_F(CompiledValues, EveryValueCostsOnlyItselfAndWhatChromiumTakesCompilesGenerated)
{
  static const QRegularExpression NameRefusal(QStringLiteral(" reads the name (\\S+), which nothing defines"));
  static const QRegularExpression LaterRefusal(
    QStringLiteral(" reads (?:the name )?(\\S+), which is defined only after the languages are loaded(?:, as (\\S+))? \\("));
  for (const quint32 Round : GeneratorSeeds(ValuesSeed)) {
    const QString Dir = FWork.path() + QStringLiteral("/round%1").arg(Round);
    std::vector<TPiece> Pieces;
    const QString Project = MakeRoundCopy(Dir + QStringLiteral("/app"), Round, Pieces, FPluginId);
    ASSERT_FALSE(HasFatalFailure());
    const TRun Run = RunCli({Project});
    ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
    const QStringList Said = TimedTexts(Run);

    // What VantaroCLI said of each piece.
    std::vector<QString> Refusals;
    QJsonArray Values;
    QJsonArray Undefined;
    QJsonArray Later;
    QJsonArray Resources;
    int Refused = 0;
    for (const TPiece& Piece : Pieces) {
      const QString Start = Piece.Own
                              ? QStringLiteral("The value of the resource \"%1\" ").arg(Piece.Resource)
                              : QStringLiteral("The \"Spanish\" translation of the resource \"%1\" ").arg(Piece.Resource);
      QString Refusal;
      for (const QString& Text : Said)
        if (Text.startsWith(Start))
          Refusal = Text;
      Refusals.push_back(Refusal);
      Refused += Refusal.isEmpty() ? 0 : 1;
      if (const QRegularExpressionMatch Match = NameRefusal.match(Refusal); Match.hasMatch())
        Undefined.append(Match.captured(1));
      if (const QRegularExpressionMatch Match = LaterRefusal.match(Refusal); Match.hasMatch()) {
        Undefined.append(Match.captured(1));
        Later.append(Match.captured(2).isEmpty() ? Match.captured(1) : Match.captured(2));
      }
      Values.append(QJsonObject{{QStringLiteral("id"), Start}, {QStringLiteral("text"), Piece.Own ? Piece.Text.trimmed() : Piece.Text}});
      if (Piece.Own)
        Resources.append(Piece.Resource);
    }
    EXPECT_EQ(Run.ExitCode != 0, Refused > 0) << Describe(Run).right(3000).toStdString();

    const QString Www = Dir + QStringLiteral("/app/compiled/www");
    const QString Case = Dir + QStringLiteral("/case.json");
    WriteBytes(Case, QJsonDocument(QJsonObject{{QStringLiteral("www"), Www},
                                               {QStringLiteral("values"), Values},
                                               {QStringLiteral("resources"), Resources},
                                               {QStringLiteral("translation"), QStringLiteral("es")},
                                               {QStringLiteral("names"),
                                                QJsonArray::fromStringList(Vantaro::Shared::TPageNames::All() +
                                                                           ScriptNames())},
                                               {QStringLiteral("undefined"), Undefined},
                                               {QStringLiteral("later"), Later}})
                       .toJson(QJsonDocument::Compact));
    QProcess Node;
    Node.start(QStringLiteral("node"), {QStringLiteral(VANTARO_SOURCE_DIR "/tests/browser/support/valuejudge.mjs"), Case});
    ASSERT_TRUE(Node.waitForFinished(HangGuardMs)) << "the judge did not end";
    const QJsonObject Judged = QJsonDocument::fromJson(Node.readAllStandardOutput()).object();
    ASSERT_TRUE(Judged.contains(QStringLiteral("verdicts"))) << Node.readAllStandardError().toStdString();
    const QJsonArray Verdicts = Judged.value(QStringLiteral("verdicts")).toArray();
    ASSERT_EQ(Verdicts.size(), qsizetype(Pieces.size()));

    QStringList Wrong;
    const auto Say = [&Wrong, &Pieces, &Refusals, &Verdicts](size_t I, const QString& What) {
      const QJsonObject V = Verdicts.at(qsizetype(I)).toObject();
      Wrong.append(QStringLiteral("%1 %2 (%3) %4\n    %5\n    Chromium: %6\n    VantaroCLI: %7")
                     .arg(Pieces[I].Resource, Pieces[I].Own ? QStringLiteral("own") : QStringLiteral("es"),
                          KindName(Pieces[I].Kind), What, Pieces[I].Text,
                          QString::fromUtf8(QJsonDocument(V).toJson(QJsonDocument::Compact)),
                          Refusals[I].isEmpty() ? QStringLiteral("takes it") : Refusals[I]));
    };
    const QJsonObject UndefinedRead = Judged.value(QStringLiteral("undefinedRead")).toObject();
    const QJsonObject LaterDefined = Judged.value(QStringLiteral("laterDefined")).toObject();
    // The errors the app heard, by value.
    QStringList Errors;
    for (const QJsonValue Error : Judged.value(QStringLiteral("errors")).toArray())
      Errors.append(Error.toString());
    int Throwing = 0;
    for (size_t I = 0; I < Pieces.size(); ++I) {
      const TPiece& Piece = Pieces[I];
      const QJsonObject V = Verdicts.at(qsizetype(I)).toObject();
      const bool One = V.value(QStringLiteral("one")).toBool();
      const QString Refusal = Refusals[I];
      const QRegularExpressionMatch Named = NameRefusal.match(Refusal);
      const QRegularExpressionMatch NamedLater = LaterRefusal.match(Refusal);
      const bool Throws = V.contains(QStringLiteral("error"));
      if (!One && Refusal.isEmpty())
        Say(I, QStringLiteral("is no one expression in Chromium, and taken"));
      if (One && !Refusal.isEmpty() && !Named.hasMatch() && !NamedLater.hasMatch())
        Say(I, QStringLiteral("is one expression in Chromium, and refused for its syntax"));
      if (NamedLater.hasMatch()) {
        const QString Read = NamedLater.captured(1);
        const QString As = NamedLater.captured(2).isEmpty() ? Read : NamedLater.captured(2);
        if (!Throws || !UndefinedRead.value(Read).toBool())
          Say(I, QStringLiteral("is refused as defined only after the table, and Chromium evaluates it before"));
        if (!LaterDefined.value(As).toBool())
          Say(I, QStringLiteral("is refused as defined after the table as %1, which the loaded page does not have").arg(As));
      }
      if (Piece.Kind == TKind::Later && One && Throws && !NamedLater.hasMatch())
        Say(I, QStringLiteral("reads a name made only after the table, and is not refused for it"));
      if (Named.hasMatch() && (!Throws || !UndefinedRead.value(Named.captured(1)).toBool()))
        Say(I, QStringLiteral("is refused for a name Chromium defines or a value Chromium evaluates"));
      if (Piece.Kind == TKind::Undefined && One && V.value(QStringLiteral("error")).toString() == u"ReferenceError" &&
          !Named.hasMatch())
        Say(I, QStringLiteral("reads a name Chromium does not define whatever happens, and is not refused for it"));

      // In the app: in the own language, or after switching to the
      // translation.
      const QJsonObject Shown = Judged.value(Piece.Own ? QStringLiteral("own") : QStringLiteral("translated"))
                                  .toObject()
                                  .value(Piece.Resource)
                                  .toObject();
      const bool Taken = Refusal.isEmpty() && One;
      if (Taken && !Throws) {
        if (!Shown.value(QStringLiteral("present")).toBool() ||
            Shown.value(QStringLiteral("shown")) != V.value(QStringLiteral("shown")))
          Say(I, QStringLiteral("holds %1 in the app").arg(QString::fromUtf8(QJsonDocument(Shown).toJson(QJsonDocument::Compact))));
        continue;
      }
      if (Shown.value(QStringLiteral("present")).toBool())
        Say(I, QStringLiteral("is refused or throws, and stands in the app"));
      if (!Piece.Own) {
        // The translation gives way to the app's own value.
        const QJsonObject Own = Judged.value(QStringLiteral("own")).toObject().value(Piece.Resource).toObject();
        if (Shown.value(QStringLiteral("shown")) != Own.value(QStringLiteral("shown")))
          Say(I, QStringLiteral("gives %1 in the translation, not the app's own value").arg(Shown.value(QStringLiteral("shown")).toString()));
      }
      if (Taken && Throws) {
        ++Throwing;
        const QString Named = QStringLiteral("The resource \"%1\" of the language \"%2\" failed when the app loaded it")
                                .arg(Piece.Resource, Piece.Own ? QStringLiteral("en") : QStringLiteral("es"));
        const qsizetype Count = std::count_if(Errors.begin(), Errors.end(), [&Named](const QString& E) { return E.contains(Named); });
        if (Count != 1)
          Say(I, QStringLiteral("throws and is named %1 times in the app's errors").arg(Count));
      }
    }
    if (!Judged.value(QStringLiteral("mounted")).toBool())
      Wrong.append(QStringLiteral("the app did not start"));
    if (Errors.size() != Throwing)
      Wrong.append(QStringLiteral("the app heard %1 errors for %2 values that throw:\n    %3")
                     .arg(Errors.size())
                     .arg(Throwing)
                     .arg(Errors.join(QStringLiteral("\n    "))));
    for (const QJsonValue Problem : Judged.value(QStringLiteral("problems")).toArray())
      Wrong.append(QStringLiteral("the page reported: ") + Problem.toString());
    const QJsonArray Missing = Judged.value(QStringLiteral("missingNames")).toArray();
    EXPECT_TRUE(Missing.isEmpty()) << "the page defines names the compiler does not know of (they were read from "
                                   << Vantaro::Shared::TPageNames::Source().toStdString()
                                   << "): run node tools/page-names.mjs\n"
                                   << QJsonDocument(Missing).toJson(QJsonDocument::Compact).toStdString();

    std::printf("Round seed %u (VANTARO_GENERATOR_SEED=%u): %d values, %d refused, %d throw in the page\n",
                unsigned(Round), unsigned(Round), int(Pieces.size()), Refused, Throwing);
    EXPECT_TRUE(Wrong.isEmpty()) << "round seed " << Round << ": " << Wrong.size() << " faults:\n"
                                 << Wrong.mid(0, 8).join(QLatin1Char('\n')).toStdString();
    // A round judges every side.
    EXPECT_GT(Refused, 0) << "round seed " << Round;
    EXPECT_GT(Throwing, 0) << "round seed " << Round;
    if (HasFailure())
      break;
    QDir(Dir).removeRecursively();
  }
}

} // namespace OWN
} // namespace
