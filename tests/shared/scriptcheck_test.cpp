// The script parser of the compiler: what it takes and refuses, judged
// against node (a browser's engine of another maker) on the same pieces, and
// a compile whose code does not parse: it fails naming each piece and its
// line, and still writes scripts that parse.
#include "shared/compilermodule.h"
#include "shared/scriptcheck.h"
#include "shared/compilertesting.h"
#include "shared/unitstesting.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <atomic>
#include <thread>
#include <vector>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

struct TBodyCase
{
  const char* Body;
  // 0: parses; otherwise the line of the body the problem is on.
  int Line;
};

// Params a, b and the let block of the compiler's methods before each body.
const TBodyCase BodyCases[] = {
  {"return a + b;", 0},
  {"const f = async () => { await fetch('x'); };\nreturn f;", 0},
  {"let { x, ...rest } = a;\ntry { b(); } catch { }", 0},
  {"a ?\?= b?.c ?? 1;\nclass K { #p = 1; static { } get p() { return this.#p; } }", 0},
  {"return 10n ** 2n + 1_000;", 0},
  {"// only a comment", 0},
  {"return (;", 1},
  {"x = 1;\n\ny = (", 3},
  {"window.__]]> = \"x\";", 1},
  // Closes the method and opens another: parses inside an object literal, and
  // breaks the text around it anywhere else.
  {"}, evil() {", 1},
  {"}); (function () {", 1},
  // The let block declares view: a second declaration is refused.
  {"let n = 1;\nlet view = 2;", 2},
  {"let a = 1;", 1},
  {"break;", 1},
  {"return /a/gg;", 1},
};

TEST(ScriptCheckTest, FunctionBodiesAreJudgedInTheirPlaceAsABrowserJudgesThem)
{
  const QString Prelude = QStringLiteral("\rlet\r  view = 1,\r  views = 2;");
  QJsonArray Bodies;
  for (const TBodyCase& Case : BodyCases) {
    SCOPED_TRACE(Case.Body);
    const TScriptProblem Problem =
      TScriptCheck::FunctionBody({QStringLiteral("a"), QStringLiteral("b")}, Prelude, QString::fromUtf8(Case.Body));
    EXPECT_EQ(Problem.IsEmpty() ? 0 : Problem.Line, Case.Line) << Problem.Message.toStdString();
    Bodies.append(QString(Prelude + QLatin1Char('\n') + QString::fromUtf8(Case.Body)));
  }
  // The other engine, on the same bodies: the Function constructor parses a
  // body by itself and runs nothing.
  const TNodeResult Node = RunNode(
    QStringLiteral("const bodies = ") + QString::fromUtf8(QJsonDocument(Bodies).toJson(QJsonDocument::Compact)) +
    QStringLiteral(";\nconsole.log(bodies.map((b) => { try { new Function('a', 'b', b); return 0; } catch (e) { "
                   "return 1; } }).join(''));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  QString Expected;
  for (const TBodyCase& Case : BodyCases)
    Expected += Case.Line == 0 ? QLatin1Char('0') : QLatin1Char('1');
  EXPECT_EQ(Node.Output, Expected);
}

// A value is exactly one expression, whatever the compiler writes after it
// on the next line: node (a browser's engine of another maker) takes the
// same ones as the one assignment expression a computed key holds and
// inside parentheses, a line end after each. A refusal points at the value's own line and column and
// speaks of the value's own text: every token its message quotes is one of
// the value's, never one of the text the check puts around it.
TEST(ScriptCheckTest, AValueIsExactlyOneExpressionAndItsProblemIsSaidOfItsOwnText)
{
  struct TCase
  {
    const char* Value;
    int Line;
    int Column;
    const char* Message;
  };
  const TCase Cases[] = {
    {"\"Hola mundo\"", 0, 0, ""},
    {"'a' + \"b\" + `c${1}`", 0, 0, ""},
    {"[1, {a: 2, ...{b: 3}}]", 0, 0, ""},
    {"() => app.language === \"es\" ? \"Sí\" : \"No\"", 0, 0, ""},
    {"\"two\\nlines\"", 0, 0, ""},
    {"(1, 2)", 0, 0, ""},
    {"f(a, b)", 0, 0, ""},
    {"\"x\" // note\n", 0, 0, ""},
    {"\"a\" +\n  \"b\"", 0, 0, ""},
    // More than one expression: valid after a comma in an object or array
    // literal, and a member or an item more there.
    {"\"x\", ...{greeting: \"overridden\"}", 1, 4,
     "the value goes on after a comma: it must be one expression (a list stands between [ and ])"},
    {"\"x\", name", 1, 4, "the value goes on after a comma: it must be one expression (a list stands between [ and ])"},
    {"\"ok\", toString", 1, 5,
     "the value goes on after a comma: it must be one expression (a list stands between [ and ])"},
    {"\"a\",\n\"b\"", 1, 4, "the value goes on after a comma: it must be one expression (a list stands between [ and ])"},
    // A line comment after the whole value: the compiler ends the line
    // after it.
    {"\"x\" // note", 0, 0, ""},
    {"1 // comment", 0, 0, ""},
    {"1 <!-- comment", 0, 0, ""},
    {"\"x\"\n// a line of its own", 0, 0, ""},
    {"\"x\"\n--> an HTML-like comment", 0, 0, ""},
    {"[1, // one\n 2] // two", 0, 0, ""},
    {"1 // comment\n, 2", 2, 1,
     "the value goes on after a comma: it must be one expression (a list stands between [ and ])"},
    // Ends before it is one.
    {"{\"a\": 1", 1, 8, "the value ends early: the \"{\" of line 1, column 1 is not closed"},
    {"(", 1, 2, "the value ends early: the \"(\" of line 1, column 1 is not closed"},
    {"[1,\n2,\n", 3, 1, "the value ends early: the \"[\" of line 1, column 1 is not closed"},
    {"1 +", 1, 4, "the value ends early"},
    {"`a ${b", 1, 7, "the value ends early: the \"${\" of line 1, column 1 is not closed"},
    {"\"Hello\" /* note", 1, 9, "a comment is not closed"},
    {"/* only this */", 1, 1, "it holds no expression, only comments"},
    // Leaves its place.
    {"1}); alert(1); ({y: 2", 1, 2, "the \"}\" closes nothing the value opened"},
    {"1] + [2", 1, 2, "the \"]\" closes nothing the value opened"},
    // The parser's words, on the value's tokens.
    {"Hola mundo", 1, 6, "Unexpected identifier 'mundo'"},
    {"\"a\" \"b\"", 1, 5, "Unexpected string literal \"b\""},
    {"\"unterminated", 1, 1, "a string ends without its closing quote"},
    {"\"open\n+ 1", 1, 1, "a string ends without its closing quote"},
    {"<b>bold</b>", 1, 1, "Unexpected token '<'"},
    {"let x = 1", 1, 5, "Unexpected identifier 'x'"},
    {"[1,\n  2 3]", 2, 5, "Unexpected number '3'. Expected either a closing ']' or a ',' following an array element"},
    {"a != b !", 1, 8, "Unexpected token '!'"},
  };
  QJsonArray Values;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Value);
    const QString Value = QString::fromUtf8(Case.Value);
    const TScriptProblem Problem = TScriptCheck::Expression(Value);
    EXPECT_EQ(Problem.IsEmpty() ? 0 : Problem.Line, Case.Line) << Problem.Message.toStdString();
    EXPECT_EQ(Problem.Column, Case.Column) << Problem.Message.toStdString();
    EXPECT_EQ(Problem.Message, QString::fromUtf8(Case.Message));
    // Whatever the message quotes stands in the value.
    static const QRegularExpression Quoted(QStringLiteral("'([^']*)'|\"([^\"]*)\""));
    for (const QRegularExpressionMatch& Match : Quoted.globalMatch(Problem.Message))
      EXPECT_TRUE(Value.contains(Match.captured(1) + Match.captured(2))) << Problem.Message.toStdString();
    Values.append(Value);
  }
  const TNodeResult Node = RunNode(
    QStringLiteral("const values = ") + QString::fromUtf8(QJsonDocument(Values).toJson(QJsonDocument::Compact)) +
    QStringLiteral(";\nconst vm = require('vm');\nconst parses = (t) => { try { new vm.Script(t); return true; } "
                   "catch { return false; } };\nconsole.log(values.map((v) => parses('({[' + v + '\\n]: 0});') && "
                   "parses('(' + v + '\\n);') ? '0' : '1').join(''));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  QString Expected;
  for (const TCase& Case : Cases)
    Expected += Case.Line == 0 ? QLatin1Char('0') : QLatin1Char('1');
  EXPECT_EQ(Node.Output, Expected);
}

// What the target browser (Debian's Chromium) parses in a body's place, a
// method of an object literal, and the script parser's engine, older, does
// not read: `super`, `using` and `await using` declarations, identifiers of
// a newer Unicode than the engine's (15.1: U+30FB, U+FF65, U+2EBF0; 16:
// U+105C0). Each is taken, and what the browser refuses around them is
// refused on its line, said in the body's own characters. The verdicts are
// Chromium 156's on the same bodies in their place (the generator of
// tests/command/codeverdicts_test.cpp asks it on every run).
TEST(ScriptCheckTest, WhatTheTargetBrowserParsesInAMethodIsTakenAndNothingElse)
{
  const QString Prelude = QStringLiteral("\rlet\r  view = 1,\r  views = 2;");
  const struct
  {
    const char* Body;
    int Line;
    // A piece of the message, for the refusals whose message must speak of
    // what the body holds.
    const char* Says = "";
  } Cases[] = {
    {"return super.toString();", 0},
    {"const f = () => super.valueOf();\nreturn f;", 0},
    {"{\n  using r = a.open();\n}", 0},
    {"for (using r of a) {}", 0},
    {"const g = async () => {\n  await using r = a.open();\n};", 0},
    {"const h = async () => {\n  for (await using r of a) {}\n};", 0},
    {"switch (a) {\n  case 1: {\n    using r = b();\n  }\n}", 0},
    {"using\nr = 1;", 0},
    {"let using = 1, of = 2;\nfor (using of a) {}", 0},
    {"let a\u30FBb = 1;\nreturn a\u30FBb;", 0},
    {"let \U0002EBF0x = 1;", 0},
    {"let a\\u30FBb = 1;", 0},
    {"const r = /(?<a\u30FBb>x)/;", 0},
    {"let \U000105C0 = 1;", 0},
    {"let a\u30FBb = 1, a\uFF65b = 2;", 0},
    {"super();", 1},
    {"x = 1;\nreturn function () { return super.x; };", 2},
    {"await using r = a.open();", 1},
    {"using r;", 1},
    {"switch (a) {\n  case 1:\n    using r = b();\n}", 3},
    {"for (using r in a) {}", 1},
    {"const k = async () => {\n  for (await using r in a) {}\n};", 2},
    {"let a\u30FBb = 1;\nlet a\u30FBb = 2;", 2, "a\u30FBb"},
    {"let a\u30FBb = 1;\nlet a\\u30FBb = 2;", 2},
    {"x = 1;\nlet \U000105C0 = 1;\nlet \U000105C0 = 2;", 3, "\U000105C0"},
    {"let \u30FBa = 1;", 1},
    {"let \U0001F600 = 1;", 1},
    {"let a\u30FBb = 1;\n}, evil() {", 2},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Body);
    const TScriptProblem Problem =
      TScriptCheck::FunctionBody({QStringLiteral("a"), QStringLiteral("b")}, Prelude, QString::fromUtf8(Case.Body));
    EXPECT_EQ(Problem.IsEmpty() ? 0 : Problem.Line, Case.Line) << Problem.Message.toStdString();
    EXPECT_TRUE(Problem.Message.contains(QString::fromUtf8(Case.Says))) << Problem.Message.toStdString();
  }
  // A dialog's show and hide handlers are function expressions: no `super`.
  EXPECT_EQ(TScriptCheck::FunctionBody({}, QString(), QStringLiteral("return super.x;"),
                                       TScriptCheck::TBodyPlace::Function)
              .Line,
            1);
  EXPECT_TRUE(TScriptCheck::FunctionBody({}, QString(), QStringLiteral("let a\u30FBb = 1;"),
                                         TScriptCheck::TBodyPlace::Function)
                .IsEmpty());
  // Values hold them too.
  EXPECT_TRUE(TScriptCheck::Expression(QStringLiteral("{ a\u30FBb: 1 }")).IsEmpty());
  EXPECT_TRUE(TScriptCheck::Expression(QStringLiteral("(() => { using r = f(); return 1; })()")).IsEmpty());
  EXPECT_EQ(TScriptCheck::Expression(QStringLiteral("{ \U0001F600: 1 }")).Line, 1);
}

// More threads than engines, and engines given back meanwhile (as a compile
// that ends while another one checks): every check is judged right, none
// waits for ever, and no engine in use is freed.
TEST(ScriptCheckTest, ChecksFromManyThreadsAtOnceAgree)
{
  std::atomic<int> Wrong{0};
  std::atomic<bool> Done{false};
  std::thread Releasing([&Done] {
    while (!Done)
      TScriptCheck::ReleaseEngines();
  });
  std::vector<std::thread> Threads;
  for (int T = 0; T < 8; ++T)
    Threads.emplace_back([&Wrong, T] {
      for (int I = 0; I < 200; ++I) {
        const bool Good = (I + T) % 2 == 0;
        const TScriptProblem Problem =
          TScriptCheck::FunctionBody({}, QString(), Good ? QStringLiteral("return 1;") : QStringLiteral("return (;"));
        if (Problem.IsEmpty() != Good)
          ++Wrong;
      }
    });
  for (std::thread& Thread : Threads)
    Thread.join();
  Done = true;
  Releasing.join();
  EXPECT_EQ(Wrong.load(), 0);
}

// ---- A compile with code that does not parse -------------------------------------

// app.js with the placeholders of the user functions, of one app event and
// of the units, in the places the real template gives them.
const char* AppJs()
{
  return "const KovComponents = {};\n"
         "//__APP_FRAMES__\n"
         "//__APP_VIEWS__\n"
         "//__APP_DIALOGS__\n"
         "const root = {\n"
         "  methods: {\n"
         "//__APP_USER_FUNCTIONS__\n"
         "    _appEventOnMounted() {\n"
         "      let { self, view, views, frames, dialogs } = this._getEventScope();\n"
         "//__APP_MOUNTED_EVENT__\n"
         "    },\n"
         "  },\n"
         "};\n"
         "const appViews = {\n"
         "//__APP_VIEWS_NAMES\n"
         "};\n"
         "const appRoutes = [\n"
         "//__APP_ROUTES__\n"
         "];\n";
}

class ScriptsThatDoNotParseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteFakeTemplate(Home);
    WriteBytes(Home.UserFolder() + QStringLiteral("Template/www/app/scripts/app.js"), AppJs());
  }

  QString Out() const { return Work.path() + QStringLiteral("/out/"); }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(ScriptsThatDoNotParseTest, EachPieceIsNamedWithItsLineAndTheAppThatIsWrittenParses)
{
  const QString Dir = Work.path() + QStringLiteral("/App");
  const QString Project = WriteProject(
    Dir, UnitListsXml({QStringLiteral("Main")}) +
           QStringLiteral(
             "<Functions>"
             "<Function><Name>good</Name><Code><![CDATA[return 1;]]></Code></Function>"
             "<Function><Name>bad</Name><Code><![CDATA[let x = 1;\nreturn (;]]></Code></Function>"
             "</Functions>"
             "<Events><MountedEvent><![CDATA[window.__]]]]><![CDATA[> = \"x\";]]></MountedEvent></Events>"
             "<Resources>"
             "<Resource><Name>hello</Name><Value><![CDATA[\"Hello\"]]></Value>"
             "<Languages><Language Code=\"es\"><Value><![CDATA[Hola mundo]]></Value></Language></Languages>"
             "</Resource>"
             "<Resource><Name>broken</Name><Value><![CDATA[\"open]]></Value></Resource>"
             "</Resources>"
             "<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>"));
  WriteView(Dir, QStringLiteral("Main"), QStringLiteral("<ShowEvent><![CDATA[if (x) {]]></ShowEvent>"),
            ControlXml(3001, QStringLiteral("Button1"),
                       QStringLiteral("<ClickEvent><![CDATA[app.go();\n}, evil() {]]></ClickEvent>")) +
              ControlXml(3001, QStringLiteral("Button2"), QStringLiteral("<ClickEvent><![CDATA[app.go();]]></ClickEvent>")));

  for (int Run = 0; Run < 2; ++Run) {
    SCOPED_TRACE(Run == 0 ? "first compile" : "second compile: nothing was cached that did not parse");
    const TCompileRecord Record = Compile(Project, Out());
    EXPECT_FALSE(Record.Success);
    QStringList Errors = Record.Errors;
    for (QString& Error : Errors)
      Error = Error.section(QStringLiteral(" line "), 0, 0) + QStringLiteral(" line ") +
              Error.section(QStringLiteral(" line "), 1).section(QLatin1Char(':'), 0, 0);
    Errors.sort();
    QStringList Expected{
                        QStringLiteral("The \"Spanish\" translation of the resource \"hello\" does not parse, line 1, column 6"),
                        QStringLiteral("The \"ShowEvent\" event of \"Main\" does not parse, line 1"),
                        QStringLiteral("The \"click\" event of the control \"Button1\" in \"Main\" does not parse, line 2"),
                        QStringLiteral("The app event \"MountedEvent\" does not parse, line 1"),
                        QStringLiteral("The code of the app function \"bad\" does not parse, line 2"),
                        QStringLiteral("The value of the resource \"broken\" does not parse, line 1, column 1"),
                      };
    Expected.sort();
    EXPECT_EQ(Errors.join(QLatin1Char('\n')), Expected.join(QLatin1Char('\n')))
      << Record.Errors.join(QLatin1Char('\n')).toStdString();
    // What is written parses, as a browser reads it, and keeps the rest.
    for (const char* File : {"www/app/scripts/app.js", "www/app/scripts/applangs.js"}) {
      const TNodeResult Node = RunNode(QStringLiteral("new Function(require('fs').readFileSync(") +
                                       QString::fromUtf8(QJsonDocument(QJsonArray{QString(Out() + QLatin1String(File))})
                                                           .toJson(QJsonDocument::Compact))
                                         .mid(1)
                                         .chopped(1) +
                                       QStringLiteral(", 'utf8').replace(/^\\uFEFF/, ''));"));
      EXPECT_TRUE(Node.Ok) << File << ": " << Node.Output.toStdString();
    }
    const QString App = ReadText(Out() + QStringLiteral("www/app/scripts/app.js"));
    EXPECT_TRUE(App.contains(QStringLiteral("good(")));
    EXPECT_FALSE(App.contains(QStringLiteral("bad(")));
    EXPECT_TRUE(App.contains(QStringLiteral("app.go();")));
    EXPECT_FALSE(App.contains(QStringLiteral("evil")));
    EXPECT_TRUE(ReadText(Out() + QStringLiteral("www/app/scripts/applangs.js")).contains(QStringLiteral("hello: \"Hello\"")));
  }
}

// `super` is valid in a method and nowhere else: the compile takes it in
// every body it writes as a method (user functions, app events, a view's
// hooks, control handlers, a dialog's too) and refuses it in a dialog's
// show and hide handlers, which are function expressions; what it writes
// parses.
TEST_F(ScriptsThatDoNotParseTest, SuperIsTakenWhereABodyIsAMethodAndRefusedElsewhere)
{
  const QString Dir = Work.path() + QStringLiteral("/App");
  const QString Project = WriteProject(
    Dir, UnitListsXml({QStringLiteral("Main")}, {}, {QStringLiteral("Box")}) +
           QStringLiteral("<Functions><Function><Name>f</Name><Code><![CDATA[return super.toString();]]></Code>"
                          "</Function></Functions>"
                          "<Events><MountedEvent><![CDATA[super.x = 1;]]></MountedEvent></Events>"));
  WriteView(Dir, QStringLiteral("Main"), QStringLiteral("<ShowEvent><![CDATA[super.shown = 1;]]></ShowEvent>"),
            ControlXml(3001, QStringLiteral("Button1"),
                       QStringLiteral("<ClickEvent><![CDATA[return super.clicked;]]></ClickEvent>")));
  WriteView(Dir, QStringLiteral("Box"),
            QStringLiteral("<CreatedEvent><![CDATA[super.made = 1;]]></CreatedEvent>"
                           "<ShowEvent><![CDATA[app.ok();\nsuper.shown = 2;]]></ShowEvent>"),
            ControlXml(3001, QStringLiteral("Button2"),
                       QStringLiteral("<ClickEvent><![CDATA[return super.pressed;]]></ClickEvent>")));
  const TCompileRecord Record = Compile(Project, Out());
  EXPECT_FALSE(Record.Success);
  ASSERT_EQ(Record.Errors.size(), 1) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Record.Errors.first().startsWith(QStringLiteral("The \"ShowEvent\" event of \"Box\" does not parse, line 2: ")))
    << Record.Errors.first().toStdString();
  const QString App = ReadText(Out() + QStringLiteral("www/app/scripts/app.js"));
  for (const char* Body : {"return super.toString();", "super.x = 1;", "super.shown = 1;", "return super.clicked;",
                           "super.made = 1;", "return super.pressed;"})
    EXPECT_TRUE(App.contains(QLatin1String(Body))) << Body;
  EXPECT_FALSE(App.contains(QStringLiteral("super.shown = 2;")));
  const TNodeResult Node = RunNode(
    QStringLiteral("new Function(require('fs').readFileSync(") +
    QString::fromUtf8(QJsonDocument(QJsonArray{QString(Out() + QStringLiteral("www/app/scripts/app.js"))})
                        .toJson(QJsonDocument::Compact))
      .mid(1)
      .chopped(1) +
    QStringLiteral(", 'utf8').replace(/^\\uFEFF/, ''));"));
  EXPECT_TRUE(Node.Ok) << Node.Output.toStdString();
}

// The app's events and sidebar items are checked at every compile; one
// that parsed before is taken as it was judged, so only the very same text
// may pass unparsed: any change, a parameter or a line break included, is
// judged again.
TEST_F(ScriptsThatDoNotParseTest, AnAppScriptIsJudgedAgainWheneverItsTextChanges)
{
  const QString Dir = Work.path() + QStringLiteral("/App");
  const struct
  {
    const char* Event;
    const char* Items;
    bool Parses;
  } Rounds[] = {
    {"app.ok();", "[1, 2]", true},
    {"app.ok();\n}, evil() {", "[1, 2]", false},
    {"app.ok();", "[1, 2]", true},
    {"app.ok();", "[1, 2", false},
    {"app.ok(\n);", "[1, 2]", true},
    {"app.ok(\n", "[1, 2]", false},
  };
  for (const auto& Round : Rounds) {
    SCOPED_TRACE(std::string(Round.Event) + " / " + Round.Items);
    const QString Project =
      WriteProject(Dir, UnitListsXml({QStringLiteral("Main")}) +
                          QStringLiteral("<Events><MountedEvent><![CDATA[%1]]></MountedEvent></Events>"
                                         "<Sidebar><Items><![CDATA[%2]]></Items></Sidebar>")
                            .arg(QString::fromUtf8(Round.Event), QString::fromUtf8(Round.Items)));
    WriteView(Dir, QStringLiteral("Main"), QString(), QString());
    const TCompileRecord Record = Compile(Project, Out());
    EXPECT_EQ(Record.Success, Round.Parses) << Record.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Record.Errors.isEmpty(), Round.Parses) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  }
}

} // namespace OWN
} // namespace
