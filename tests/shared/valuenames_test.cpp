// The names a value reads when the page loads it, and the names the page
// and the app define: a value that reads a name nothing defines is refused
// naming it, one that reads it only maybe (in a function, behind a
// condition, under typeof) is left to the page, where a failure costs the
// value alone.
#include "shared/javascriptvalue.h"
#include "shared/valuenames.h"
#include "support/temphome.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Shared;

QString Names(const QString& Value)
{
  QStringList Found;
  for (const TValueNames::TRead& Read : TValueNames::ReadsAtLoad(Value))
    Found.append(Read.Name);
  return Found.join(QLatin1Char(' '));
}


// Read as the browser evaluates the value once: whatever it evaluates
// whatever happens, in order; not what runs later (functions, methods,
// classes), what may not be evaluated (the right of &&, || and ??, the
// branches of ?:, what follows ?.), what is not read but assigned, and the
// operand of typeof and delete, which a name nothing defines does not fail.
TEST(ValueNamesTest, AValueReadsTheNamesItEvaluatesWhateverHappens)
{
  const struct
  {
    const char* Value;
    const char* Reads;
  } Cases[] = {
    {"Hello", "Hello"},
    {"\"a\" + Hello", "Hello"},
    {"Hello.world.again", "Hello"},
    {"new Hello(a, \"b\")", "Hello a"},
    {"Hello?.x", "Hello"},
    {"x ? y : Hello", "x"},
    {"x && Hello", "x"},
    {"x ?? Hello", "x"},
    {"x ||= Hello", "x"},
    {"a?.b(Hello)", "a"},
    {"[a && b, Hello]", "a Hello"},
    {"f(x ? 1 : 2, Hello)", "f x Hello"},
    {"typeof Hello", ""},
    {"typeof (Hello)", ""},
    {"delete Hello", ""},
    {"() => Hello", ""},
    {"async () => Hello", ""},
    {"x => Hello", ""},
    {"(a = Hello) => a", ""},
    {"function () { return Hello; }", ""},
    {"(function () { return Hello; })()", ""},
    {"class extends Hello {}", ""},
    {"{Hello: 1, \"b\": 2, 3: 4}", ""},
    {"{Hello}", "Hello"},
    {"{a: Hello, [K]: 1, ...S, m() { return X; }, get g() { return Y; }, h: () => Z}", "Hello K S"},
    {"`t ${Hello} ${a ? b : c} ${`${d}`}`", "Hello a d"},
    {"tag`x ${y}`", "tag y"},
    {"Hello = 1", ""},
    {"Hello += 1", "Hello"},
    {"x.y = z", "x z"},
    {"[a, b] = [c, d]", "c d"},
    {"\\u0048ello + 1", "Hello"},
    {"this.x + arguments.length + super_", "arguments super_"},
    {"/Hello/.test(\"Hello\")", ""},
    {"\"Hello\" // Hello\n", ""},
    {"void Hello", "Hello"},
    {"-Hello * 2", "Hello"},
    {"await", "await"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(OWN::Names(QString::fromUtf8(Case.Value)), QString::fromUtf8(Case.Reads)) << Case.Value;
  EXPECT_EQ(TValueNames::Assigned(QStringLiteral("[Hello = 1, x += 2]")), QStringList{QStringLiteral("Hello")});
}

// What defines a name: the page (the browser, the run-time and its
// libraries, the language table), the app's functions, what its values
// assign, and every word of its scripts and of its plug-ins' scripts; a
// script whose text the check can't know may define anything, a missing one
// nothing. The refusal names the name and its place, and says to write a
// text between quotes.
TEST(ValueNamesTest, ANameIsDefinedByThePageTheAppsFunctionsValuesAndScripts)
{
  Vantaro::Tests::TTempHome Home;
  QTemporaryDir Work;
  const QString Project = Work.path() + QStringLiteral("/App/App.kov");
  QDir().mkpath(Work.path() + QStringLiteral("/App/files"));
  Vantaro::Tests::WriteBytes(Work.path() + QStringLiteral("/App/files/helper.js"),
                            QByteArrayLiteral("function greetIn(lang) { return lang; }\nwindow[\"fromString\"] = 1;\n"));
  TValueNames::TApp App;
  App.ProjectFilePath = Project;
  App.FunctionNames = {QStringLiteral("greet")};
  App.ScriptPaths = {QStringLiteral("files/helper.js"), QStringLiteral("files/missing.js")};
  App.Values = {QStringLiteral("[counter = 0, \"x\"]")};
  int Reads = 0;
  const TValueNames Names([&App, &Reads] {
    ++Reads;
    return App;
  });
  for (const char* Name : {"Math", "document", "navigator", "toString", "name", "app", "KovApp", "Vue", "$",
                           "luxon", "appLangs", "undefined", "greet", "greetIn", "fromString", "counter"})
    EXPECT_TRUE(Names.Defines(QString::fromUtf8(Name))) << Name;
  for (const char* Name : {"Hello", "undefinedVariable", "arguments", "missing"})
    EXPECT_FALSE(Names.Defines(QString::fromUtf8(Name))) << Name;
  // The app's part is read once, and only for a name the page lacks.
  EXPECT_EQ(Reads, 1);
  EXPECT_TRUE(TValueNames([&Reads] {
                ++Reads;
                return TValueNames::TApp();
              }).Defines(QStringLiteral("Math")));
  EXPECT_EQ(Reads, 1);

  App.ScriptPaths.append(QStringLiteral("https://cdn.example/lib.js"));
  EXPECT_TRUE(TValueNames([&App] { return App; }).Defines(QStringLiteral("Hello")));

  const TScriptProblem Problem = TJavascriptValue::WrittenProblem(QStringLiteral("\"a\" +\n  Hello"), Names);
  EXPECT_EQ(Problem.UndefinedName, QStringLiteral("Hello"));
  EXPECT_EQ(TJavascriptValue::Reason(Problem),
            QStringLiteral("reads the name Hello, which nothing defines (line 2, column 3): a text must stand between "
                           "quotes (\"Hello\")"));
  EXPECT_TRUE(TJavascriptValue::WrittenProblem(QStringLiteral("greetIn(\"es\") + counter"), Names).IsEmpty());
  // A name the value assigns itself before it reads it.
  EXPECT_TRUE(TJavascriptValue::WrittenProblem(QStringLiteral("[y = 1, y]"), Names).IsEmpty());
}

} // namespace OWN
} // namespace
