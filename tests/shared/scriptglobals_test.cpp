// The names a script of the page leaves to the scripts after it, read from
// its tokens: what its own level declares and what it gives the global
// object by name (the ways libraries are bundled among them), never a word
// of a comment or a string, a name declared only inside a function, a
// block's let, or a keyword. What each case defines was read from Chromium,
// the script run as a classic script of a page (its functions called, as
// it does) and the page asked for every name of the case.
#include "shared/scriptglobals.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
namespace OWN {

using namespace Vantaro::Shared;

QString Sorted(const QSet<QString>& Names)
{
  QStringList List(Names.begin(), Names.end());
  List.sort(Qt::CaseInsensitive);
  return List.join(QLatin1Char(' '));
}

TEST(ScriptGlobalsTest, AScriptDefinesWhatItsOwnLevelDeclaresAndWhatItGivesTheGlobalObject)
{
  const struct
  {
    const char* Script;
    // Declared, then given to the global object, then given to app.
    const char* Declared;
    const char* Global;
    const char* App = "";
  } Cases[] = {
    // Declarations of the script's own level; a block's var and function
    // too, a block's let, const and class not.
    {"var a = 1, b, {c, d: [e, ...f]} = {d: []}; let g = 2; const h = 3; function i() {} async function j() {}\n"
     "function* k() {} class L {}",
     "a b c e f g h i j k L", ""},
    {"if (true) { var inBlock = 1; function blockFn() {} let blockLet = 2; const blockConst = 3; class BlockClass {} }\n"
     "for (var loopVar = 0; loopVar < 1; loopVar++) {} for (let loopLet of []) {}",
     "blockFn inBlock loopVar", ""},
    // Words that are no declaration of the script's level.
    {"// HelloInComment\n/* Block */ console.log(\"Welcome, Hello there\", 'x', `t ${1}`);\n"
     "function f(param) { var onlyInside = 1; let alsoInside; function inner() {} }\n"
     "const g = function named() { var deep; };\nconst h = (x) => { var arrowInside; };\n"
     "const o = { get static() { return 1; }, let: 2, method() { var m; } };",
     "f g h o", ""},
    // A name assigned without a declaration, at the script's level or in a
    // sloppy function; not one the function declares, nor in strict code.
    {"implicit = 1; function f() { fromFunction = 2; var local; local = 3; } f();\n"
     "function s() { 'use strict'; notInStrict = 4; }\nclass C { field = 5; m() { inClass = 6; } }",
     "C f s", "fromFunction implicit"},
    {"'use strict';\nnotMade = 1;", "", ""},
    // Members of the global object by name, wherever they are given.
    {"window.a = 1; globalThis.b = 2; self.c = 3; this.d = 4; window[\"e\"] = 5; window.f ||= 6;\n"
     "function later() { window.g = 7; this.sloppyThis = 8; } later();\n"
     "Object.defineProperty(window, \"h\", { value: 9 });\nwindow.i = {}; window.i.j = 10; window[\"k\" + \"l\"] = 11;\n"
     "var other = {}; other.m = 12; window.n == 13; var o = { m() { this.inMethod = 14; } }; o.m();",
     "later o other", "a b c d e f g h i sloppyThis"},
    // The wrappers libraries are bundled in: the global object handed to a
    // function called at once, kept in a variable, or chosen in a group.
    {"(function (root, factory) { root.umdLib = factory(); })(this, function () { return {}; });\n"
     "!function (t, e) { (t = \"undefined\" != typeof globalThis ? globalThis : t || self).dayLib = e(); }(this, "
     "function () { return 1; });\n"
     "(function () { var freeSelf = typeof self == \"object\" && self; var root = freeSelf || Function(\"return "
     "this\")(); root._lodash = 1; }).call(this);\n"
     "(function () { this.iifeThis = 1; })();\n((g) => { g.arrowLib = 1; })(globalThis);\n"
     "(function (notGlobal) { notGlobal.kept = 1; }).call({}, {});",
     "", "_lodash arrowLib dayLib iifeThis umdLib"},
    // The run-time's app (read in the app's page: no plain page has one).
    {"app.earlyFn = function () {}; app[\"other\"] = 1; function f() { app.inFunction = 2; }\n"
     "app.x.y = 3; app.z == 4;",
     "f", "", "earlyFn inFunction other"},
    // Keywords used as names are no declaration of them.
    {"let x = 1; var get = 2; var o = { static: 1 }; o.let = 3; var let_ = typeof let;", "get let_ o x", ""},
  };
  for (const auto& Case : Cases) {
    const TScriptGlobals Found = TScriptGlobals::Read(QString::fromUtf8(Case.Script));
    EXPECT_EQ(Sorted(Found.Declared), QString::fromLatin1(Case.Declared)) << Case.Script;
    EXPECT_EQ(Sorted(Found.GlobalMembers), QString::fromLatin1(Case.Global)) << Case.Script;
    EXPECT_EQ(Sorted(Found.AppMembers), QString::fromLatin1(Case.App)) << Case.Script;
  }

  // A module's own level is its own, and it is strict: only what it gives
  // the global object by name.
  const TScriptGlobals Module = TScriptGlobals::Read(
    QStringLiteral("var moduleVar = 1; export function f() {} window.fromModule = 3; notMade = 2;"), true);
  EXPECT_EQ(Sorted(Module.Declared), QString());
  EXPECT_EQ(Sorted(Module.GlobalMembers), QStringLiteral("fromModule"));
}

// A script that nests deeper than it is read says so (it may then give the
// page any name) and costs no more than its tokens: a hostile nesting
// never takes the stack.
TEST(ScriptGlobalsTest, AScriptNestedDeeperThanItIsReadSaysSo)
{
  const int Deep = 200000;
  const QString Nested = QStringLiteral("var before = 1;\n") + QString(Deep, QLatin1Char('(')) +
                         QStringLiteral("function () { window.deep = 1; }") + QString(Deep, QLatin1Char(')')) +
                         QStringLiteral(";\nvar after = 2;");
  const TScriptGlobals Found = TScriptGlobals::Read(Nested);
  EXPECT_FALSE(Found.Whole);
  EXPECT_EQ(Sorted(Found.Declared), QStringLiteral("after before"));
  const TScriptGlobals Pattern = TScriptGlobals::Read(QStringLiteral("var ") + QString(Deep, QLatin1Char('[')) +
                                                      QStringLiteral("a") + QString(Deep, QLatin1Char(']')) +
                                                      QStringLiteral(" = [];"));
  EXPECT_FALSE(Pattern.Whole);
  const QString Shallow = QString(TScriptGlobals::MaxDepth - 2, QLatin1Char('(')) + QStringLiteral("window.deep = 1") +
                          QString(TScriptGlobals::MaxDepth - 2, QLatin1Char(')'));
  const TScriptGlobals Read = TScriptGlobals::Read(Shallow);
  EXPECT_TRUE(Read.Whole);
  EXPECT_EQ(Sorted(Read.GlobalMembers), QStringLiteral("deep"));
}

TEST(ScriptGlobalsTest, TheTypeAttributeSaysHowThePageRunsAScript)
{
  using TKind = TScriptGlobals::TKind;
  const struct
  {
    const char* Type;
    TKind Kind;
  } Cases[] = {
    {"", TKind::Classic},
    {"  ", TKind::Classic},
    {"text/javascript", TKind::Classic},
    {" Text/JavaScript\t", TKind::Classic},
    {"application/ecmascript", TKind::Classic},
    {"module", TKind::Module},
    {"MODULE ", TKind::Module},
    {"text/javascript; charset=utf-8", TKind::None},
    {"text/template", TKind::None},
    {"importmap", TKind::None},
    {"\xC2\xA0module", TKind::None},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TScriptGlobals::KindOfType(QString::fromUtf8(Case.Type)), Case.Kind) << Case.Type;
}

} // namespace OWN
} // namespace
