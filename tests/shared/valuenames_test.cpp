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
    Found.append(Read.AppMember ? QStringLiteral("app.") + Read.Name : Read.Name);
  return Found.join(QLatin1Char(' '));
}


// Read as the browser evaluates the value once: whatever it evaluates
// whatever happens, in order (a member of the run-time's app where the
// value calls it or reads from it); not what runs later (functions, methods,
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
    // A member of the run-time's app, read where it must be there.
    {"app.greet(1) + app.title + app.list[0] + app.obj.x + app.tag`t`", "app app.greet app app app.list app app.obj app "
                                                                         "app.tag"},
    {"x && app.greet(1)", "x"},
    {"app?.greet(1)", "app"},
    {"self.app.greet(1)", "self"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(OWN::Names(QString::fromUtf8(Case.Value)), QString::fromUtf8(Case.Reads)) << Case.Value;
  EXPECT_EQ(TValueNames::Assigned(QStringLiteral("[Hello = 1, x += 2]")), QStringList{QStringLiteral("Hello")});
  // A hostile nesting (another value of the project, not yet judged) is not
  // followed to its end.
  EXPECT_TRUE(TValueNames::Assigned(QString(200000, QLatin1Char('[')) + QStringLiteral("x = 1") +
                                    QString(200000, QLatin1Char(']')))
                .isEmpty());
}

// What defines a name for the table: the page (the browser, the run-time
// and its libraries, the language table), what the app's values assign,
// and what the app's classic scripts and its plug-ins' scripts leave to the
// page (their own level's declarations and the members they give the
// global object), all run before the table; a script whose text the check
// can't know may define anything, a missing one nothing. What app.js and
// the module scripts make comes after the table: the app's functions (as
// app.<name>), the plug-ins' objects, a module's members of the global
// object. The refusal names the name and its place: a text between quotes,
// or when the name comes.
TEST(ValueNamesTest, ANameIsDefinedByWhatRunsBeforeTheLanguagesAndTheRestComesAfterThem)
{
  Vantaro::Tests::TTempHome Home;
  QTemporaryDir Work;
  const QString Project = Work.path() + QStringLiteral("/App/App.kov");
  QDir().mkpath(Work.path() + QStringLiteral("/App/files"));
  Vantaro::Tests::WriteBytes(Work.path() + QStringLiteral("/App/files/helper.js"),
                             QByteArrayLiteral("// HelloInComment\nfunction greetIn(lang) { var onlyInside = lang; "
                                               "return onlyInside; }\nwindow[\"fromString\"] = 1;\n"
                                               "console.log(\"Welcome, Hello there\");\nlet x = 1;\n"
                                               "app.early = function () {};\n"));
  Vantaro::Tests::WriteBytes(Work.path() + QStringLiteral("/App/files/module.js"),
                             QByteArrayLiteral("var moduleVar = 1;\nwindow.fromModule = 2;\n"));
  Vantaro::Tests::WriteBytes(Work.path() + QStringLiteral("/App/files/template.js"),
                             QByteArrayLiteral("var inDataBlock = 1;\n"));
  TValueNames::TApp App;
  App.ProjectFilePath = Project;
  App.FunctionNames = {QStringLiteral("greet"), QStringLiteral("early")};
  App.Scripts = {{QStringLiteral("files/helper.js"), QString(), QString()},
                 {QStringLiteral("files/missing.js"), QString(), QString()},
                 {QStringLiteral("files/module.js"), QString(), QStringLiteral("module")},
                 {QStringLiteral("files/template.js"), QString(), QStringLiteral("text/template")}};
  App.Values = {QStringLiteral("[counter = 0, \"x\"]")};
  int Reads = 0;
  const TValueNames Names([&App, &Reads] {
    ++Reads;
    return App;
  });
  using TWhen = TValueNames::TWhen;
  const struct
  {
    const char* Name;
    TWhen When;
  } Cases[] = {
    {"Math", TWhen::Before},       {"document", TWhen::Before},    {"toString", TWhen::Before},
    {"app", TWhen::Before},        {"KovApp", TWhen::Before},      {"Vue", TWhen::Before},
    {"luxon", TWhen::Before},      {"appLangs", TWhen::Before},    {"greetIn", TWhen::Before},
    {"fromString", TWhen::Before}, {"x", TWhen::Before},           {"counter", TWhen::Before},
    {"fromModule", TWhen::After},  {"greet", TWhen::AfterAsAppMember},
    {"Hello", TWhen::Never},       {"HelloInComment", TWhen::Never}, {"Welcome", TWhen::Never},
    {"onlyInside", TWhen::Never},  {"let", TWhen::Never},          {"moduleVar", TWhen::Never},
    {"inDataBlock", TWhen::Never}, {"missing", TWhen::Never},      {"arguments", TWhen::Never},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Names.When(QString::fromUtf8(Case.Name)), Case.When) << Case.Name;
  EXPECT_EQ(Names.AppMemberWhen(QStringLiteral("greet")), TWhen::After);
  // A member a script gives app before the table is there.
  EXPECT_EQ(Names.AppMemberWhen(QStringLiteral("early")), TWhen::Before);
  EXPECT_EQ(Names.AppMemberWhen(QStringLiteral("resource")), TWhen::Never);
  // The app's part is read once, and only for a name the page lacks.
  EXPECT_EQ(Reads, 1);
  EXPECT_TRUE(TValueNames([&Reads] {
                ++Reads;
                return TValueNames::TApp();
              }).Defines(QStringLiteral("Math")));
  EXPECT_EQ(Reads, 1);

  App.Scripts.append({QStringLiteral("https://cdn.example/lib.js"), QString(), QString()});
  EXPECT_TRUE(TValueNames([&App] { return App; }).Defines(QStringLiteral("Hello")));
  // A module from a web address gives the table nothing.
  App.Scripts.last().TypeAttr = QStringLiteral("module");
  EXPECT_FALSE(TValueNames([&App] { return App; }).Defines(QStringLiteral("Hello")));

  const struct
  {
    const char* Value;
    const char* Reason;
  } Refusals[] = {
    {"\"a\" +\n  Hello", "reads the name Hello, which nothing defines (line 2, column 3): a text must stand between "
                          "quotes (\"Hello\")"},
    {"HelloInComment", "reads the name HelloInComment, which nothing defines (line 1, column 1): a text must stand "
                       "between quotes (\"HelloInComment\")"},
    {"fromModule + 1", "reads the name fromModule, which is defined only after the languages are loaded (line 1, "
                       "column 1)"},
    {"greet(\"x\")", "reads the name greet, which is defined only after the languages are loaded, as app.greet (line "
                     "1, column 1)"},
    {"[1, app.greet(\"x\")]", "reads app.greet, which is defined only after the languages are loaded (line 1, column "
                              "5)"},
  };
  for (const auto& Case : Refusals)
    EXPECT_EQ(TJavascriptValue::Reason(TJavascriptValue::WrittenProblem(QString::fromUtf8(Case.Value), Names)),
              QString::fromUtf8(Case.Reason));
  for (const char* Taken : {"greetIn(\"es\") + counter", "app.early()", "app.resource(\"x\")", "app.greet",
                            "app.greet?.()", "typeof greet", "x ? app.greet() : 1"})
    EXPECT_TRUE(TJavascriptValue::WrittenProblem(QString::fromUtf8(Taken), Names).IsEmpty()) << Taken;
  // A name the value assigns itself before it reads it.
  EXPECT_TRUE(TJavascriptValue::WrittenProblem(QStringLiteral("[y = 1, y]"), Names).IsEmpty());
}

} // namespace OWN
} // namespace
