#include <gtest/gtest.h>

#include "shared/javascriptvalue.h"
#include "support/hangguard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

namespace {
namespace OWN {

using Vantaro::Shared::TJavascriptValue;
using Vantaro::Shared::TScriptProblem;

// The values of Values that node's own parser refuses where the compiler
// writes a value in applangs.js (a member followed by another), with what
// it says; empty when it takes every one. As the compiler writes each
// (TJavascriptValue::Written) when AsWritten, else as typed, on a line of
// its own. One node reads them all.
QString NodeProblems(const QStringList& Values, bool AsWritten = true)
{
  QJsonArray Array;
  for (const QString& Value : Values)
    Array.append(AsWritten ? TJavascriptValue::Written(Value, QStringLiteral("es"), QStringLiteral("resources.key"))
                           : Value + QLatin1Char('\n'));
  QProcess Node;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert(QStringLiteral("VALUES"), QString::fromUtf8(QJsonDocument(Array).toJson(QJsonDocument::Compact)));
  Node.setProcessEnvironment(Environment);
  Node.setProcessChannelMode(QProcess::MergedChannels);
  Node.start(QStringLiteral("node"),
             {QStringLiteral("-e"),
              QStringLiteral("const vm = require('vm'); let bad = 0;"
                             "for (const value of JSON.parse(process.env.VALUES)) {"
                             "  try { new vm.Script('const appLangs = {\\r  resources: {\\r    key: ' + value +"
                             "  ',\\r    next: 1,\\r  }\\r};'); } catch (e) { bad++; console.log(value + ': ' + e.message); } }"
                             "process.exit(bad ? 1 : 0);")});
  if (!Node.waitForFinished(Vantaro::Tests::HangGuardMs))
    return QStringLiteral("node did not finish");
  return Node.exitCode() == 0 ? QString() : QString::fromUtf8(Node.readAll());
}

// What a person writes as a resource's value or a translation: any one
// expression that parses where the compiler writes it, in node's judgement
// too (the value stands among others in applangs.js). Refusals name their
// line. An AI answer is held to literals: the expressions a person may
// write are no answer.
TEST(JavascriptValueTest, AWrittenValueIsTakenWhenItParsesAsOneExpressionInItsPlace)
{
  const char* const Taken[] = {
    "\"a\" + \"b\"", "\"a\" +\n  \"b\"", "undefined", "NaN", "Infinity", "(() => 1)()", "[1, , 2]",
    "/ab+c/i", "new Date(0)", "`t ${1 + 1}`", "app.language === \"es\" ? 1 : 2",
  };
  // A line comment after the whole value ends the line it is written on
  // (and is no reason to refuse a literal an AI answers with; the answers'
  // grammar knows no HTML-like comment).
  const struct
  {
    const char* Text;
    bool Answer;
  } Commented[] = {
    {"\"Hola\" // note\n", true}, {"\"x\" // note", true}, {"1 // comment", true},
    {"[1, 2] <!-- comment", false}, {"\"a\"\n// a line of its own", true}, {"\"b\"\n--> an HTML-like comment", false},
  };
  QStringList Values;
  for (const char* Text : Taken) {
    Values.append(QString::fromUtf8(Text));
    const TScriptProblem Problem = TJavascriptValue::WrittenProblem(Values.last(), Vantaro::Shared::TValueNames());
    EXPECT_TRUE(Problem.IsEmpty()) << Text << ": " << Problem.Message.toStdString();
    EXPECT_NE(TJavascriptValue::AnswerProblem(Values.last()), QString()) << Text;
  }
  for (const auto& [Text, Answer] : Commented) {
    Values.append(QString::fromUtf8(Text));
    const TScriptProblem Problem = TJavascriptValue::WrittenProblem(Values.last(), Vantaro::Shared::TValueNames());
    EXPECT_TRUE(Problem.IsEmpty()) << Text << ": " << Problem.Message.toStdString();
    EXPECT_EQ(TJavascriptValue::AnswerProblem(Values.last()).isEmpty(), Answer) << Text;
  }
  EXPECT_EQ(OWN::NodeProblems(Values), QString());

  const struct
  {
    const char* Text;
    int Line;
  } Refused[] = {
    {"\"open", 1}, {"1 // note\n+", 2}, {"1}); ({y: 2", 1}, {"<b>bold</b>", 1},
    {"\"a\",\n\"b\"", 1}, {"let x = 1", 1}, {"[1,\n2,\n", 3}, {"Hola mundo", 1},
  };
  for (const auto& Case : Refused) {
    const QString Value = QString::fromUtf8(Case.Text);
    EXPECT_EQ(TJavascriptValue::WrittenProblem(Value, Vantaro::Shared::TValueNames()).Line, Case.Line) << Case.Text;
    EXPECT_NE(OWN::NodeProblems({Value}, false), QString()) << Case.Text;
  }
}

// What the AI translation takes as an answer: a literal value, as the
// panel shows every source value and the AI prompt asks for one. Every
// value taken here parses where the compiler writes it (node's parser says
// so), and the shapes models answer with instead are refused with a reason.
TEST(JavascriptValueTest, OnlyLiteralValuesThatParseWhereTheCompilerWritesThemAreTakenAsAnswers)
{
  const char* const Taken[] = {
    "\"Hola mundo\"",
    "'Hola'",
    "`Hola`",
    "\n  \"Hola\"  \n",
    "\"comillas \\\"dentro\\\" y \\u00e9\"",
    "\"una l\\\ninea continuada\"",
    "[\"uno\", 'dos',]",
    "{texto: \"Hola\", \"lista\": [true, null, 1], 'anidado': {n: -2.5e-3, h: 0x1F}}",
    "[]",
    "{}",
    "42",
    "1_000.5e+3",
    "0b1010",
    "12n",
    ".5",
    "'\\u{1F600} \\x41 \\0 \\7'",
    "`tab\\there \\0`",
    "- 1",
    "\"Hola\" /* comentario */",
    "[\"uno\", // comentario\n \"dos\"]",
    "\"Hola\" // comentario",
    "\"l\u00ednea\u2028separada\"",
    "{\u00f1and\u00fa: 1, _$x: 2}",
    "/* antes */ \"Hola\"",
    "\"\u00a1Hola, se\u00f1or! \u0645\u0631\u062d\u0628\u0627 \U0001F600\"",
  };
  QStringList Values;
  for (const char* Text : Taken) {
    Values.append(QString::fromUtf8(Text));
    EXPECT_EQ(TJavascriptValue::AnswerProblem(Values.last()), QString()) << Text;
  }
  EXPECT_EQ(OWN::NodeProblems(Values), QString());

  const struct
  {
    const char* Text;
    const char* Problem;
  } Refused[] = {
    {"Hola mundo", "it is no string, number, array or object: a text must stand between quotes"},
    {"<p>Hola</p>", "it is no string, number, array or object: a text must stand between quotes"},
    {"app.resource('x')", "it is no string, number, array or object: a text must stand between quotes"},
    {"", "it is empty"},
    {" \n ", "it is empty"},
    {"\"\"", "it is empty"},
    {" '' ", "it is empty"},
    {"\"Hola mun", "a string ends without its closing quote"},
    {"\"Hola\nmundo\"", "a string ends without its closing quote"},
    {"[\"uno\", \"dos\"", "an array is not closed"},
    {"[\"uno\" \"dos\"]", "the items of an array must be separated by commas"},
    {"{texto: \"Hola\"", "an object is not closed"},
    {"{texto \"Hola\"}", "a member of an object has no value"},
    {"{: 1}", "a member of an object has no name"},
    {"\"Hola\", \"mundo\"", "text follows the value"},
    {"\u0085\"Hola\"", "it is no string, number, array or object: a text must stand between quotes"},
    {"{a\u00b2: 1}", "a member of an object has no value"},
    {"```json\n\"Hola\"\n```", "text follows the value"},
    {"`Hola ${nombre}`", "a template holds code in ${...}"},
    {"\"Hola\" /* sin cerrar", "a comment is not closed"},
    {"-", "a sign stands without its number"},
    {"[", "a value is missing at its end"},
    {"10px", "a number is not written as JavaScript writes one"},
    {"1.2.3", "a number is not written as JavaScript writes one"},
    {"1__0", "a number is not written as JavaScript writes one"},
    {"{0x: 1}", "a number is not written as JavaScript writes one"},
    {"\"\\x4\"", "a string holds an escape JavaScript does not know"},
    {"'\\u00e'", "a string holds an escape JavaScript does not know"},
    {"'\\u{110000}'", "a string holds an escape JavaScript does not know"},
    {"`\\1`", "a string holds an escape JavaScript does not know"},
  };
  for (const auto& Case : Refused) {
    const QString Value = QString::fromUtf8(Case.Text);
    EXPECT_EQ(TJavascriptValue::AnswerProblem(Value), QString::fromUtf8(Case.Problem)) << Case.Text;
  }
  EXPECT_TRUE(TJavascriptValue::IsEmpty(QStringLiteral(" `` ")));
  EXPECT_FALSE(TJavascriptValue::IsEmpty(QStringLiteral("\" \"")));
  // Nesting past any translation is refused, not followed.
  EXPECT_EQ(TJavascriptValue::AnswerProblem(QString(5000, QLatin1Char('['))),
            QStringLiteral("its arrays and objects are nested too deep"));
}

} // namespace OWN
} // namespace
