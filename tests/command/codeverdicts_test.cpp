// The compiler judges code and values as the target browser does: copies
// of the bundled example with generated function bodies, app event bodies,
// control event bodies, resource values and translations, compiled by the
// staged VantaroCLI, each piece then judged by Debian's Chromium in its
// real place (a method of an object literal in a classic script; a value
// among the members of a language's resources). Invariant: VantaroCLI
// refuses a piece exactly when Chromium does not parse it there, or parses
// it into another shape than the one it was written for (a body that ends
// its method and opens another, a value that closes its object); and what
// it writes parses in Chromium.
//
// The pieces mix code of every day with the forms the compiler's own
// parser is older than (`super` in a method, `using` and `await using`,
// identifiers of Unicode 15.1 to 17, as escapes too) and with the ways code
// is broken around them. The same run holds the compiler's tables of the
// browser's identifier characters to the browser's own.
#include "command/clitesting.h"
#include "shared/targetidentifiers.h"
#include "support/generatorseeds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

constexpr quint32 VerdictsSeed = 6060;

// Ranges of code points to draw identifier characters from: letters and
// marks of Unicode 15.1, 16 and 17 (which the compiler's parser does not
// know), letters every Unicode knows, and what is no identifier character
// (symbols, pictographs, unassigned code points).
struct TCodeRangeDraw
{
  char32_t First;
  char32_t Last;
};
const TCodeRangeDraw IdentifierDraws[] = {
  {0x2EBF0, 0x2EE5D}, {0x105C0, 0x105F3}, {0x10D4A, 0x10D85}, {0x11380, 0x113D3}, {0x16100, 0x1612F},
  {0x1E5D0, 0x1E5FA}, {0x10940, 0x10959}, {0x11DB0, 0x11DDB}, {0x30FB, 0x30FB},   {0xFF65, 0xFF65},
  {0x0897, 0x0897},   {0x1ACF, 0x1ADD},   {0x00C0, 0x00FF},   {0x4E00, 0x4E40},   {0x0300, 0x0310},
  {0x1F600, 0x1F64F}, {0x2600, 0x2610},   {0x0378, 0x0379},   {0xE000, 0xE010},   {0x80, 0xFFFD},
  {0x10000, 0x10FFFD},
};

// An item of a table, drawn.
template <class T, std::size_t N>
const T& PickFrom(TGeneratorRandom& R, const T (&Items)[N])
{
  return Items[R.Below(qsizetype(N))];
}

// A code point of Draw that a project file (XML) may hold.
char32_t DrawCodePoint(TGeneratorRandom& R)
{
  for (;;) {
    const TCodeRangeDraw& Draw = PickFrom(R, IdentifierDraws);
    const char32_t C = Draw.First + char32_t(R.Below(qsizetype(Draw.Last - Draw.First + 1)));
    const bool Surrogate = C >= 0xD800 && C <= 0xDFFF;
    const bool NotACharacter = (C & 0xFFFE) == 0xFFFE || (C >= 0xFDD0 && C <= 0xFDEF);
    // Blanks and line ends would make two words of the name.
    const bool Blank = C == 0x85 || C == 0xA0 || C == 0x1680 || (C >= 0x2000 && C <= 0x200A) || C == 0x2028 ||
                       C == 0x2029 || C == 0x202F || C == 0x205F || C == 0x3000;
    if (!Surrogate && !NotACharacter && !Blank && C >= 0x80)
      return C;
  }
}

// A name holding one drawn character at its start, inside or at its end,
// written as itself or as an escape.
QString DrawName(TGeneratorRandom& R, int Index)
{
  const char32_t C = DrawCodePoint(R);
  const QString Written = R.Chance(25) ? (C <= 0xFFFF ? QStringLiteral("\\u%1").arg(uint(C), 4, 16, QLatin1Char('0'))
                                                      : QStringLiteral("\\u{%1}").arg(uint(C), 0, 16))
                                       : QString::fromUcs4(&C, 1);
  const QString Ascii = QStringLiteral("n%1").arg(Index);
  switch (R.Below(3)) {
  case 0: return Written + Ascii;
  case 1: return Ascii + Written;
  default: return QStringLiteral("n") + Written + Ascii;
  }
}

// Statements that parse in a method of the app (each declares names of
// its own, so that most bodies parse); % is a fresh name's number.
const char* const CommonStatements[] = {
  "app.count = (app.count || 0) + 1;",
  "const f% = async () => { await Promise.resolve(1); };",
  "if (app.x) {\n  app.y = `t${app.x}`;\n}",
  "for (const k% of [1, 2]) { app.s = (app.s || 0) + k%; }",
  "l%: for (;;) { break l%; }",
  "class K% { #p = 1; static { } get p() { return this.#p; } }",
  "app.re = /(?<y>\\d{4})-\\d\\d/u;",
  "with (app) { void 0; }",
  "var o% = 010;",
  "app.x ?\?= app.y?.z ?? 0;",
  "// a comment",
  "let { a%, ...rest% } = { a%: 1 };",
};

// Forms the compiler's parser is older than.
const char* const NewerStatements[] = {
  "return super.toString();",
  "const sf% = () => super.valueOf();",
  "app.o = { m() { return super.x; } };",
  "{\n  using r% = app.open();\n}",
  "for (using r% of app.list || []) {}",
  "const ga% = async () => {\n  await using r% = app.open();\n};",
  "const gb% = async () => { for (await using r% of app.list) {} };",
  "switch (app.x) {\n  case 1: {\n    using r% = app.open();\n  }\n}",
  "let using = 1;\nusing\n(2);",
};

// What does not parse, or breaks the text around the body.
const char* const BrokenStatements[] = {
  "return (;",
  "}, evil() {",
  "}); (function () {",
  "if (app.x) {",
  "let view = 1;",
  "app.a = \"open;",
  "x = /a/gg;",
  "break;",
  "super();",
  "const pf% = function () { return super.x; };",
  "await using r% = app.open();",
  "using r%;",
  "switch (app.x) {\n  case 1:\n    using r% = app.open();\n}",
  "for (using r% in app) {}",
  "using {a%} = app;",
  "let let = 1;",
};

// A statement of List with its fresh names numbered Index.
template <std::size_t N>
QString Statement(TGeneratorRandom& R, const char* const (&List)[N], int Index)
{
  return QString::fromUtf8(PickFrom(R, List)).replace(QLatin1Char('%'), QString::number(Index));
}

// A generated body: a few statements that parse, of every day or of newer
// forms, names with drawn characters, and, when Broken, one that does not.
QString GeneratedBody(TGeneratorRandom& R, bool Broken, int& Fresh)
{
  QStringList Lines;
  const int Count = 1 + R.Below(3);
  for (int I = 0; I < Count; ++I) {
    switch (R.Below(3)) {
    case 0: Lines.append(Statement(R, CommonStatements, ++Fresh)); break;
    case 1: Lines.append(Statement(R, NewerStatements, ++Fresh)); break;
    default: {
      const QString Name = DrawName(R, ++Fresh);
      Lines.append(QStringLiteral("let %1 = 1;\napp.last = %1;").arg(Name));
      break;
    }
    }
  }
  if (Broken)
    Lines.insert(R.Below(Lines.size() + 1), Statement(R, BrokenStatements, ++Fresh));
  return Lines.join(QLatin1Char('\n'));
}

// A generated value: an expression a person writes, or one with a drawn
// name as a key, or, when Broken, what does not parse in its place or
// leaves it. It reads no name that nothing defines: such a value parses
// and is refused all the same, which CompiledValues holds to Chromium.
QString GeneratedValue(TGeneratorRandom& R, bool Broken, int& Fresh)
{
  static const char* const Good[] = {
    "\"Hola\"", "'it\\'s'", "`t 2`", "42", "[1, \"a\"]", "{ a: \"b\" }", "\"a\" + \"b\"", "\"a\" +\n  \"b\"",
    "undefined", "NaN", "Infinity", "(() => 1)()", "[1, , 2]", "/ab+c/i", "new Date(0)", "`t ${1 + 1}`", "Math",
    "\"x\" // note\n", "(() => { using r = { [Symbol.dispose]() {} }; return 1; })()", "\"x\" // note",
  };
  static const char* const Bad[] = {
    "Hola mundo", "\"open", "1 // note\n, 2", "1}); ({y: 2", "1}, x: {y: 2", "<b>bold</b>", "\"a\" \"b\"", "1, 2",
    "let x = 1", "super.x", "new.target", "(() => { await using r = f(); })()",
  };
  if (Broken)
    return QString::fromUtf8(PickFrom(R, Bad));
  if (R.Chance(30))
    return QStringLiteral("{ %1: 1 }").arg(DrawName(R, ++Fresh));
  return QString::fromUtf8(PickFrom(R, Good));
}

// The app events the generator writes bodies into, with their methods'
// parameters in the app's template.
struct TGeneratedEvent
{
  const char* Element;
  const char* Params;
};
const TGeneratedEvent GeneratedEvents[] = {
  {"DomReadyEvent", "event"}, {"MountedEvent", ""},      {"CreatedEvent", ""},          {"ViewChangeEvent", "to, from"},
  {"ClickEvent", "event"},    {"KeyUpEvent", "event"},   {"InstancedEvent", "vueApp"},  {"RenderErrorEvent", "error, instance, info"},
};

constexpr int FunctionsPerRound = 16;
constexpr int ControlsPerRound = 10;
constexpr int ResourcesPerRound = 16;

// One piece of a round: where it goes, how VantaroCLI names it when it
// refuses it, and how Chromium is asked about it.
struct TPiece
{
  QString Text;
  // The start of VantaroCLI's message when it refuses the piece.
  QString Refusal;
  // The judge's case.
  QJsonObject Case;
};

// A method in its object: "before", the method, "after", as the compiler
// writes methods among others (Source, indented as written). Its source
// text is the method from its name on.
QJsonObject MethodCase(const QString& Member, const QString& Source)
{
  const QString Object = QStringLiteral("{ before: 1,\n") + Source + QStringLiteral(",\nafter: 2 }");
  return {{QStringLiteral("script"), QString(QLatin1Char('(') + Object + QStringLiteral(");"))},
          {QStringLiteral("object"), Object},
          {QStringLiteral("member"), Member},
          {QStringLiteral("source"), Source.mid(Source.indexOf(Member))}};
}

// A value among a language's resources, as in applangs.js (where its line
// ends after it: a line comment after the whole value is part of it), and
// (for its shape) the same object returned by a method that is never run.
QJsonObject ValueCase(const QString& Value)
{
  const QString Resources = QStringLiteral("{\n    r: ") + Value + QStringLiteral("\n,\n    next: 0\n  }");
  const QString Source = QStringLiteral("m() { return ") + Resources + QStringLiteral("; }");
  return {{QStringLiteral("script"), QString(QStringLiteral("appLangs[\"en\"] = {\n  resources: ") + Resources + QStringLiteral("\n};"))},
          {QStringLiteral("object"), QString(QStringLiteral("{ before: 1, ") + Source + QStringLiteral(", after: 2 }"))},
          {QStringLiteral("member"), QStringLiteral("m")},
          {QStringLiteral("source"), Source}};
}

QString Cdata(const QString& Text) { return QStringLiteral("<![CDATA[") + Text + QStringLiteral("]]>"); }

// Replaces the first From in the file at Path by To.
void ReplaceInText(const QString& Path, const QString& From, const QString& To)
{
  QString Text = QString::fromUtf8(ReadBytes(Path));
  const qsizetype At = Text.indexOf(From);
  ASSERT_GE(At, 0) << From.toStdString();
  Text.replace(At, From.size(), To);
  WriteBytes(Path, Text.toUtf8());
}

// A copy of the example in Dir with the round's pieces; Pieces receives
// them.
void MakeRoundCopy(const QString& Dir, quint32 Round, std::vector<TPiece>& Pieces)
{
  const QString Project = CopyExample(Dir);
  const QString Main = Dir + QStringLiteral("/__project/views/Main.xml");
  int Fresh = 0;
  int Index = 0;
  const auto Broken = [&Index](TGeneratorRandom& R) {
    // The first two pieces of a round parse and do not, whatever the seed.
    return Index == 1 ? false : Index == 2 ? true : R.Chance(35);
  };

  QString Functions;
  for (int I = 0; I < FunctionsPerRound; ++I) {
    TGeneratorRandom R(CaseSeed(Round, ++Index));
    const QString Name = QStringLiteral("f%1").arg(I);
    const QStringList Arguments = R.Chance(50) ? QStringList{QStringLiteral("a"), QStringLiteral("b")} : QStringList();
    const QString Code = GeneratedBody(R, Broken(R), Fresh);
    Functions += QStringLiteral("<Function><Name>%1</Name><Arguments>").arg(Name);
    for (const QString& Argument : Arguments)
      Functions += QStringLiteral("<Argument><Name>%1</Name><Type>mixed</Type><Description>x</Description></Argument>")
                     .arg(Argument);
    Functions += QStringLiteral("</Arguments><Code>") + Cdata(Code) + QStringLiteral("</Code></Function>");
    // The method as the compiler writes it: head, let block, code, end.
    const QString Source = QStringLiteral("    %1(%2) {").arg(Name, Arguments.join(QStringLiteral(", "))) +
                           QStringLiteral("\r      let\r        view = this._getCurrentView(),\r        views = "
                                          "this._getLoadedViews(),\r        frames = this._getLoadedFrames(),\r        "
                                          "dialogs = this._getLoadedDialogs();\r") +
                           Code + QStringLiteral("\r    }");
    Pieces.push_back({Code, QStringLiteral("The code of the app function \"%1\" does not parse").arg(Name),
                      MethodCase(Name, Source)});
  }
  ReplaceInText(Project, QStringLiteral("</Function>\r\n    </Functions>"),
                QStringLiteral("</Function>") + Functions + QStringLiteral("\r\n    </Functions>"));

  QString Events;
  for (const TGeneratedEvent& Event : GeneratedEvents) {
    TGeneratorRandom R(CaseSeed(Round, ++Index));
    const QString Code = GeneratedBody(R, Broken(R), Fresh);
    const QString Element = QString::fromLatin1(Event.Element);
    Events += QStringLiteral("<%1>").arg(Element) + Cdata(Code) + QStringLiteral("</%1>").arg(Element);
    const QString Member = QStringLiteral("_appEventOn") + Element;
    const QString Source = QStringLiteral("      %1(%2) {\n        let { self, view, views, frames, dialogs } = "
                                          "this._getEventScope();\n")
                             .arg(Member, QString::fromLatin1(Event.Params)) +
                           Code + QStringLiteral("\n      }");
    Pieces.push_back({Code, QStringLiteral("The app event \"%1\" does not parse").arg(Element), MethodCase(Member, Source)});
  }
  ReplaceInText(Project, QStringLiteral("<DomReadyEvent><![CDATA[app.domReadyRan = true;]]></DomReadyEvent>\r\n      "
                                        "<MountedEvent><![CDATA[console.log(app.greet(\"world\"));]]></MountedEvent>"),
                Events);

  QString Controls;
  for (int I = 0; I < ControlsPerRound; ++I) {
    TGeneratorRandom R(CaseSeed(Round, ++Index));
    const QString Name = QStringLiteral("gen%1").arg(I);
    const QString Code = GeneratedBody(R, Broken(R), Fresh);
    Controls += QStringLiteral("<Control Role=\"3001\"><Name>%1</Name><Top>600</Top><Left>%2</Left><Width>10</Width>"
                               "<Height>10</Height><Languages /><ClickEvent>")
                  .arg(Name)
                  .arg(I * 12) +
                Cdata(Code) + QStringLiteral("</ClickEvent></Control>");
    // GetControlEventHandler's handler in full.
    const QString Source = QStringLiteral("            clickHandler(event) {\r              let\r                view = "
                                          "app._getCurrentView(),\r                views = app._getLoadedViews(),\r    "
                                          "            frames = app._getLoadedFrames(),\r                dialogs = "
                                          "app._getLoadedDialogs(),\r                self = views[\"Main\"].%1;\r     "
                                          "           self.event = event;\r\r")
                             .arg(Name) +
                           Code + QStringLiteral("\r            }");
    Pieces.push_back({Code,
                      QStringLiteral("The \"click\" event of the control \"%1\" in \"Main\" does not parse").arg(Name),
                      MethodCase(QStringLiteral("clickHandler"), Source)});
  }
  ReplaceInText(Main, QStringLiteral("<Controls>"), QStringLiteral("<Controls>") + Controls);

  QString Resources;
  for (int I = 0; I < ResourcesPerRound; ++I) {
    TGeneratorRandom R(CaseSeed(Round, ++Index));
    const QString Name = QStringLiteral("r%1").arg(I);
    const QString Own = GeneratedValue(R, Broken(R), Fresh);
    const QString Translated = GeneratedValue(R, R.Chance(35), Fresh);
    Resources += QStringLiteral("<Resource><Name>%1</Name><Value>").arg(Name) + Cdata(Own) +
                 QStringLiteral("</Value><Languages><Language Code=\"es\"><Value>") + Cdata(Translated) +
                 QStringLiteral("</Value></Language></Languages></Resource>");
    // The app's own values are written trimmed (translations as they are).
    Pieces.push_back({Own, QStringLiteral("The value of the resource \"%1\" ").arg(Name),
                      ValueCase(Own.trimmed())});
    Pieces.push_back({Translated,
                      QStringLiteral("The \"Spanish\" translation of the resource \"%1\" ").arg(Name),
                      ValueCase(Translated)});
  }
  // A last resource, so that every generated value has a member after it.
  Resources += QStringLiteral("<Resource><Name>zz</Name><Value><![CDATA[0]]></Value><Languages><Language "
                              "Code=\"es\"><Value><![CDATA[0]]></Value></Language></Languages></Resource>");
  ReplaceInText(Project, QStringLiteral("<Resources />"), QStringLiteral("<Resources>") + Resources + QStringLiteral("</Resources>"));
  ReplaceInText(Project, QStringLiteral("<Translations />"),
                QStringLiteral("<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>"));
}

// Chromium's verdicts on Cases (tests/browser/support/scriptjudge.mjs).
QJsonArray BrowserVerdicts(const QJsonArray& Cases, const QString& Dir)
{
  const QString List = Dir + QStringLiteral("/cases.json");
  WriteBytes(List, QJsonDocument(Cases).toJson(QJsonDocument::Compact));
  QProcess Node;
  Node.start(QStringLiteral("node"), {QStringLiteral(VANTARO_SOURCE_DIR "/tests/browser/support/scriptjudge.mjs"), List});
  // A hang guard: the judge ends in seconds.
  if (!Node.waitForFinished(600000)) {
    ADD_FAILURE() << "the judge did not end";
    return {};
  }
  const QJsonDocument Verdicts = QJsonDocument::fromJson(Node.readAllStandardOutput());
  if (!Verdicts.isArray() || Verdicts.array().size() != Cases.size())
    ADD_FAILURE() << "the judge said: " << Node.readAllStandardError().toStdString();
  return Verdicts.array();
}

// The ranges [first, last] of the code points from U+0080 on that Takes
// takes, as the judge gives the browser's.
QJsonArray CodeRanges(bool (*Takes)(char32_t))
{
  QJsonArray Found;
  qint64 First = -1;
  for (char32_t C = 0x80; C <= 0x110000; ++C) {
    const bool Taken = C < 0x110000 && !(C >= 0xD800 && C <= 0xDFFF) && Takes(C);
    if (Taken && First < 0)
      First = C;
    if (!Taken && First >= 0) {
      Found.append(QJsonArray{First, qint64(C - 1)});
      First = -1;
    }
  }
  return Found;
}

class CodeVerdicts : public ::testing::Test
{
protected:
  QTemporaryDir FWork{QDir::tempPath() + QStringLiteral("/vantaro-verdicts-XXXXXX")};
};

TEST_F(CodeVerdicts, TheCompilerRefusesACodeOrValueExactlyWhenTheTargetBrowserDoesGenerated)
{
  for (const quint32 Round : GeneratorSeeds(VerdictsSeed)) {
    const QString Dir = FWork.path() + QStringLiteral("/round%1").arg(Round);
    std::vector<TPiece> Pieces;
    MakeRoundCopy(Dir + QStringLiteral("/app"), Round, Pieces);
    ASSERT_FALSE(HasFatalFailure());
    const TRun Run = RunCli({Dir + QStringLiteral("/app/Hello.kov")});
    ASSERT_TRUE(Run.Finished) << Describe(Run).toStdString();
    const QStringList Said = TimedTexts(Run);

    QJsonArray Cases;
    for (const TPiece& Piece : Pieces)
      Cases.append(Piece.Case);
    // What was written, as a whole: both scripts parse.
    const QString Scripts = Dir + QStringLiteral("/app/compiled/www/app/scripts/");
    for (const char* File : {"app.js", "applangs.js"})
      Cases.append(QJsonObject{{QStringLiteral("script"),
                                QString::fromUtf8(ReadBytes(Scripts + QLatin1String(File))).remove(QChar(0xFEFF))}});
    // The compiler knows the target's identifier characters from tables
    // read from the browser once (tools/target-identifiers.mjs): they must
    // be the browser's still. A newer Chromium of Debian's fails here until
    // they are read again.
    Cases.append(QJsonObject{{QStringLiteral("tables"), true}});
    const QJsonArray Verdicts = BrowserVerdicts(Cases, Dir);
    ASSERT_EQ(Verdicts.size(), Cases.size());
    const QJsonObject Tables = Verdicts.last().toObject();
    for (const auto& [Key, Takes] : {std::pair{"start", &Vantaro::Shared::TTargetIdentifiers::IsStart},
                                     std::pair{"part", &Vantaro::Shared::TTargetIdentifiers::IsPart}})
      EXPECT_EQ(Tables.value(QLatin1String(Key)).toArray(), CodeRanges(Takes))
        << "the identifier tables (" << Key << ") were read from "
        << Vantaro::Shared::TTargetIdentifiers::Source().toStdString() << ": run node tools/target-identifiers.mjs";

    QStringList Wrong;
    int Refused = 0;
    for (size_t I = 0; I < Pieces.size(); ++I) {
      const TPiece& Piece = Pieces[I];
      const QJsonObject Verdict = Verdicts.at(qsizetype(I)).toObject();
      const bool BrowserTakes = Verdict.value(QStringLiteral("parses")).toBool() &&
                                Verdict.value(QStringLiteral("whole")).toBool(true);
      QString CliSays;
      for (const QString& Text : Said)
        if (Text.startsWith(Piece.Refusal))
          CliSays = Text;
      Refused += CliSays.isEmpty() ? 0 : 1;
      if (BrowserTakes == CliSays.isEmpty())
        continue;
      Wrong.append(QStringLiteral("%1\n    %2\n    Chromium: %3\n    VantaroCLI: %4")
                     .arg(Piece.Refusal.section(QLatin1Char('"'), 1, 1), Piece.Text,
                          BrowserTakes ? QStringLiteral("takes it")
                                       : QStringLiteral("refuses it (%1)")
                                           .arg(Verdict.value(QStringLiteral("message")).toString()),
                          CliSays.isEmpty() ? QStringLiteral("takes it") : CliSays));
    }
    for (qsizetype I = qsizetype(Pieces.size()); I + 1 < Verdicts.size(); ++I)
      if (!Verdicts.at(I).toObject().value(QStringLiteral("parses")).toBool())
        Wrong.append(QStringLiteral("a script VantaroCLI wrote does not parse in Chromium: ") +
                     Verdicts.at(I).toObject().value(QStringLiteral("message")).toString());
    // The run fails exactly when it refused something, and says nothing
    // else that fails it.
    EXPECT_EQ(Run.ExitCode != 0, Refused > 0) << Describe(Run).right(3000).toStdString();
    std::printf("Round seed %u (VANTARO_GENERATOR_SEED=%u): %d pieces, %d refused\n", unsigned(Round),
                unsigned(Round), int(Pieces.size()), Refused);
    EXPECT_TRUE(Wrong.isEmpty()) << "round seed " << Round << ": " << Wrong.size()
                                 << " verdicts differ from Chromium's:\n"
                                 << Wrong.mid(0, 8).join(QLatin1Char('\n')).toStdString();
    // A round judges both sides.
    EXPECT_GT(Refused, 0) << "round seed " << Round;
    EXPECT_LT(Refused, int(Pieces.size())) << "round seed " << Round;
    if (HasFailure())
      break;
    QDir(Dir).removeRecursively();
  }
}

} // namespace OWN
} // namespace
