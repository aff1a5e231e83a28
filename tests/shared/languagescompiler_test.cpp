// applangs.js: the app's own language with its resources and sidebar, one
// entry per translation language with the translated resources, sidebar and
// control texts of every view, dialog and frame; the language cache; and the
// project values that could break the file every view reads.

#include "unitstesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

// Text without its empty lines: a fragment read back from the cache ends
// with a line break of its own, which adds an empty line after it.
QString WithoutEmptyLines(const QString& Text)
{
  QStringList Lines = Text.split(QLatin1Char('\n'));
  Lines.removeAll(QString());
  return Lines.join(QLatin1Char('\n'));
}

QString Expected(const QString& Name)
{
  return ReadNormalized(TestDataDir(QStringLiteral("languages")) + QStringLiteral("/expected/") + Name);
}

class LanguagesCompilerTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteFakeTemplate(Home); }

  QString Dir() const { return Work.path() + QStringLiteral("/App"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString Cache(const QString& Name) const { return Dir() + QStringLiteral("/__cache/") + Name; }
  QString AppLangs() const { return ReadNormalized(Out() + QStringLiteral("www/app/scripts/applangs.js")); }

  // The project of tests/data/languages, copied.
  void CopyFixture()
  {
    CopyTree(TestDataDir(QStringLiteral("languages")) + QStringLiteral("/project"), Dir());
    AppPath = Dir() + QStringLiteral("/Langs.kov");
  }

  TCompileRecord Run() { return Compile(AppPath, Out()); }

  // What the fixture's Home holds on purpose and the compile leaves out,
  // reported: the languages walk passes over them as the other walks do.
  static QStringList FixtureLeftOut()
  {
    return {QStringLiteral("Unknown control role \"\" of the control \"noRole\" in \"Home\". The control is left out."),
            QStringLiteral("A control without a name in \"Home\" (role \"1010\"). The control is left out.")};
  }

  // Runs applangs.js followed by Epilogue.
  TNodeResult RunLangs(const QString& Epilogue) const
  {
    return RunNode(ReadText(Out() + QStringLiteral("www/app/scripts/applangs.js")) + QLatin1Char('\n') + Epilogue);
  }

  TTempHome Home;
  QTemporaryDir Work;
  QString AppPath;
};

TEST_F(LanguagesCompilerTest, OwnLanguageAndTranslationsOfResourcesSidebarAndControls)
{
  CopyFixture();
  const TCompileRecord Record = Run();
  ASSERT_EQ(Record.Errors, FixtureLeftOut()) << Record.Errors.join(QLatin1Char('\n')).toStdString();
  const QString Text = AppLangs();
  EXPECT_EQ(Text, Expected(QStringLiteral("applangs.js")));

  // The statuses of the two steps, in order, and one detail per resource.
  QStringList Steps;
  for (const QString& Event : Record.Events)
    if (Event.contains(QStringLiteral("app resource")) || Event.contains(QStringLiteral("app language")) ||
        Event.contains(QStringLiteral("app sidebar")) || Event.contains(QStringLiteral("app languages")))
      Steps.append(Event);
  EXPECT_EQ(Steps, QStringList({
                     QStringLiteral("status: Preparing app resources"),
                     QStringLiteral("detail: Preparing the \"greeting\" app resource"),
                     QStringLiteral("detail: Preparing the \"farewell\" app resource"),
                     QStringLiteral("detail: Preparing the \"empty\" app resource"),
                     QStringLiteral("detail: Preparing the \"count\" app resource"),
                     QStringLiteral("status: Preparing app sidebar resources"),
                     QStringLiteral("status: Preparing app languages"),
                     QStringLiteral("status: Preparing \"Français\" app language"),
                     QStringLiteral("status: Preparing \"Deutsch\" app language"),
                   }));

  // The own language's cache holds its entry, without the text applangs.js
  // begins with (the template's, or what a before-build command made of
  // it); a translation's holds its entry.
  const qsizetype Own = Text.indexOf(QStringLiteral("\nconst appLangs = [];"));
  const qsizetype French = Text.indexOf(QStringLiteral("\n\nappLangs[\"fr\"]"));
  const qsizetype German = Text.indexOf(QStringLiteral("\n\nappLangs[\"de\"]"));
  ASSERT_GT(Own, 0);
  ASSERT_GT(French, Own);
  ASSERT_GT(German, French);
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("en_language.js"))), Text.mid(Own, French - Own) + QLatin1Char('\n'));
  EXPECT_EQ(ReadCacheNormalized(Cache(QStringLiteral("fr_language.js"))),
            Text.mid(French, German - French) + QLatin1Char('\n'));

  // What the run-time reads.
  const TNodeResult Node = RunLangs(QStringLiteral(
    "console.log(JSON.stringify([Object.keys(appLangs), appLangs.en.resources, appLangs.en.sidebar,\n"
    "  appLangs.fr.resources, appLangs.fr.sidebar, appLangs.fr.views, appLangs.fr.frames,\n"
    "  appLangs.de.resources, appLangs.de.sidebar, appLangs.de.views.Home]));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output,
            QString::fromUtf8(
              "[[\"en\",\"fr\",\"de\"],{\"greeting\":\"Hello\",\"farewell\":\"Goodbye\",\"empty\":\"\",\"count\":3},"
              "{\"header\":\"Joe's \\\"menu\\\"\",\"imageUrl\":\"app/images/side.png\","
              "\"items\":[{\"text\":\"Home\",\"view\":\"Home\"}]},"
              "{\"greeting\":\"Bonjour\",\"farewell\":\"Au revoir\"},{\"header\":\"Le \\\"menu\\\" de Joe\"},"
              "{\"Home\":{\"title\":{\"text\":\"Bienvenue\",\"title\":\"Le titre\"},\"box\":{},"
              "\"inner\":{\"text\":\"Dedans\"},\"box2\":{},\"deep\":{\"text\":\"Profond\"},"
              "\"frame1\":{\"title\":\"Cadre\"},\"last\":{\"text\":\"Fin\"}},"
              "\"Ask\":{\"ok\":{\"text\":\"D'accord\"}}},{\"Bar\":{\"barLabel\":{\"text\":\"Barre\"}}},"
              "{\"greeting\":\"Hallo\"},{\"items\":[{\"text\":\"Start\",\"view\":\"Home\"}]},"
              "{\"title\":{\"text\":\"Willkommen\"},\"box\":{},\"inner\":{},\"box2\":{},\"deep\":{},"
              "\"frame1\":{},\"last\":{}}]"));
}

TEST_F(LanguagesCompilerTest, ProjectWithoutResourcesOrTranslations)
{
  AppPath = WriteProject(Dir(), QString());
  ASSERT_TRUE(Run().Success);
  EXPECT_EQ(AppLangs(), QStringLiteral("// The app's languages\n"
                                       "\nconst appLangs = [];\n"
                                       "\nappLangs[\"en\"] = {\n"
                                       "\n  language: {\n    name: \"English\"\n  },\n"
                                       "\n  resources: {\n  },\n"
                                       "  sidebar: {\n    items: []\n  }\n"
                                       "};\n"
                                       "// End of appLangs[\"en\"] = {\n"));
}

TEST_F(LanguagesCompilerTest, CachedLanguagesAreReadUntilDeletedOrTheirFilesChange)
{
  CopyFixture();
  ASSERT_EQ(Run().Errors, FixtureLeftOut());
  const QString First = AppLangs();

  // A changed template is seen at once: the cached own entry holds the
  // project's text alone, and applangs.js begins with the template's as
  // this compile read it. A translation changed in a view file is seen too:
  // every translation entry holds the translations of every view, and is
  // made again.
  WriteBytes(Home.UserFolder() + QStringLiteral("Template/www/app/scripts/applangs.js"), "// Changed template\n");
  const QString ViewPath = Dir() + QStringLiteral("/__project/views/Bar.xml");
  WriteBytes(ViewPath, ReadBytes(ViewPath).replace("\"Barre\"", "\"Barre neuve\""));
  TCompileRecord Record = Run();
  ASSERT_EQ(Record.Errors, FixtureLeftOut());
  QString Translated = First;
  Translated.replace(QStringLiteral("\"Barre\""), QStringLiteral("\"Barre neuve\""));
  Translated.replace(QStringLiteral("// The app's languages\n"), QStringLiteral("// Changed template\n"));
  EXPECT_EQ(WithoutEmptyLines(AppLangs()), WithoutEmptyLines(Translated));
  EXPECT_FALSE(Record.HasStatus(QStringLiteral("Preparing app resources")));
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing \"Français\" app language")));
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing app languages")));

  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("en_language.js"))));
  ASSERT_TRUE(QFile::remove(Cache(QStringLiteral("fr_language.js"))));
  Record = Run();
  ASSERT_EQ(Record.Errors, FixtureLeftOut());
  EXPECT_EQ(WithoutEmptyLines(AppLangs()), WithoutEmptyLines(Translated));
  EXPECT_FALSE(Record.HasStatus(QStringLiteral("Preparing \"Deutsch\" app language")));
}

TEST_F(LanguagesCompilerTest, ProjectValuesCannotBreakTheLanguageTable)
{
  AppPath = WriteProject(
    Dir(),
    QStringLiteral("<LanguageCode>en\"x</LanguageCode><LanguageName>Eng\\lish \"GB\"</LanguageName>"
                   "<Sidebar><Header>a\\</Header><Items><![CDATA[ \r\n ]]></Items><Languages>"
                   "<Language Code=\"fr&quot;\"><Header>h\\</Header><Image>i'\"</Image></Language></Languages></Sidebar>"
                   "<Translations><Language><Code>fr\"</Code><Name>Fran\"çais\\</Name></Language></Translations>"
                   "<Resources><Resource><Name>bad-name</Name><Value><![CDATA[1]]></Value>"
                   "<Languages><Language Code=\"fr&quot;\"><Value><![CDATA[2]]></Value></Language></Languages>"
                   "</Resource><Resource><Name>__proto__</Name><Value><![CDATA[{}]]></Value></Resource>"
                   "<Resource><Name>ok</Name><Value><![CDATA[1]]></Value><Languages><Language Code=\"fr&quot;\">"
                   "<Value><![CDATA[ \r\n ]]></Value></Language></Languages></Resource></Resources>") +
      UnitListsXml({QStringLiteral("Home"), QStringLiteral("../Home"), QStringLiteral("Gone")}));
  WriteView(Dir(), QStringLiteral("Home"), QString(),
            QStringLiteral("<Control Role=\"1010\"><Name>l1</Name><Languages><Language Code=\"fr&quot;\">"
                           "<text><![CDATA[\"t\"]]></text><odd-name><![CDATA[\"x\"]]></odd-name>"
                           "<title><![CDATA[ ]]></title></Language></Languages></Control>"));
  TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Invalid resource name \"bad-name\": a resource name must be a "
                                                "JavaScript identifier. The resource is left out."))
              .size(),
            1);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Invalid resource name \"__proto__\"")).size(), 1);
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Invalid translated property \"odd-name\" of the control \"l1\" in "
                                                "\"Home\": a property name must be a JavaScript identifier. The "
                                                "translation is left out."))
              .size(),
            1);
  // Whatever was left out keeps its entry out of the cache, so the next
  // compile reports it again.
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("en\"x_language.js"))));
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("fr\"_language.js"))));

  const TNodeResult Node = RunLangs(
    QStringLiteral("console.log(JSON.stringify(Object.entries(appLangs).map(([code, entry]) => [code, entry])));"));
  ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
  EXPECT_EQ(Node.Output,
            QString::fromUtf8("[[\"en\\\"x\",{\"language\":{\"name\":\"English \\\"GB\\\"\"},\"resources\":{\"ok\":1},"
                              "\"sidebar\":{\"header\":\"a\\\\\",\"items\":[]}}],"
                              "[\"fr\\\"\",{\"language\":{\"name\":\"Fran\\\"çais\\\\\"},\"resources\":{},"
                              "\"sidebar\":{\"header\":\"h\\\\\",\"imageUrl\":\"i'\\\"\"},"
                              "\"views\":{\"Home\":{\"l1\":{\"text\":\"t\"}}},\"frames\":{}}]]"));

  Record = Run();
  EXPECT_EQ(Record.Errors.filter(QStringLiteral("Invalid resource name")).size(), 2);
}

// Every value is exactly one expression that reads only names something
// defines, whatever path it came by: more than one (valid among an
// object's members, where it would add or override members) and a name
// nothing defines are refused, named with their line and column; a name an
// app's script defines is taken. A value that can fail when the page loads
// it is written to cost itself alone (the run-time's guard, named by its
// language and its place in the table); a literal stands as it is. The
// behaviour of the guarded values in the browser is the browser tests'
// (tests/browser/expressions.test.mjs).
TEST_F(LanguagesCompilerTest, AValueIsOneExpressionReadingDefinedNamesAndCostsItselfAlone)
{
  const auto Value = [](const char* Name, const QString& Own, const QString& Spanish = QString()) -> QString {
    QString Xml = QStringLiteral("<Resource><Name>%1</Name><Value><![CDATA[").arg(QString::fromUtf8(Name)) + Own +
                  QStringLiteral("]]></Value>");
    if (!Spanish.isEmpty())
      Xml += QStringLiteral("<Languages><Language Code=\"es\"><Value><![CDATA[") + Spanish +
             QStringLiteral("]]></Value></Language></Languages>");
    return Xml + QStringLiteral("</Resource>");
  };
  WriteBytes(Dir() + QStringLiteral("/files/helper.js"), "function greetIn(code) { return code; }\n");
  AppPath = WriteProject(
    Dir(),
    QStringLiteral("<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>"
                   "<Files><Scripts><File Path=\"files/helper.js\" /></Scripts></Files><Resources>") +
      Value("greeting", QStringLiteral("\"Hello\""), QStringLiteral("\"ok\", toString")) +
      Value("comma", QStringLiteral("\"x\", ...{greeting: \"overridden\"}")) +
      Value("word", QStringLiteral("Hello")) + Value("helped", QStringLiteral("greetIn(\"en\")")) +
      Value("boom", QStringLiteral("null.x"), QStringLiteral("JSON.parse(\"{\")")) +
      QStringLiteral("</Resources><Sidebar><Items><![CDATA[[{\"text\": \"a\"}].concat(null.y)]]></Items></Sidebar>") +
      UnitListsXml({QStringLiteral("Home")}));
  WriteView(Dir(), QStringLiteral("Home"), QString(),
            QStringLiteral("<Control Role=\"1010\"><Name>l1</Name><Languages><Language Code=\"es\">"
                           "<text><![CDATA[Bonjour]]></text><title><![CDATA[\"T\" + undefined.x]]></title>"
                           "</Language></Languages></Control>"));
  const TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  QStringList Errors = Record.Errors;
  Errors.sort();
  EXPECT_EQ(Errors,
            QStringList({
              QStringLiteral("The \"Spanish\" translation of the resource \"greeting\" does not parse, line 1, column 5: "
                             "the value goes on after a comma: it must be one expression (a list stands between [ and ]). "
                             "The translation is left out."),
              QStringLiteral("The \"es\" translation of the property \"text\" of the control \"l1\" in \"Home\" reads the "
                             "name Bonjour, which nothing defines (line 1, column 1): a text must stand between quotes "
                             "(\"Bonjour\"). The translation is left out."),
              QStringLiteral("The value of the resource \"comma\" does not parse, line 1, column 4: the value goes on after "
                             "a comma: it must be one expression (a list stands between [ and ]). The resource is left out."),
              QStringLiteral("The value of the resource \"word\" reads the name Hello, which nothing defines (line 1, "
                             "column 1): a text must stand between quotes (\"Hello\"). The resource is left out."),
            }))
    << Record.Errors.join(QLatin1Char('\n')).toStdString();

  const QString Langs = AppLangs();
  for (const char* Line : {"greeting: \"Hello\",",
                           "helped: KovApp.languageValue(\"en\", \"resources.helped\", () => (greetIn(\"en\"))),",
                           "boom: KovApp.languageValue(\"en\", \"resources.boom\", () => (null.x))",
                           "items: KovApp.languageValue(\"en\", \"sidebar.items\", () => ([{\"text\": \"a\"}].concat(null.y)))",
                           "boom: KovApp.languageValue(\"es\", \"resources.boom\", () => (JSON.parse(\"{\")))",
                           "title: KovApp.languageValue(\"es\", \"views.Home.l1.title\", () => (\"T\" + undefined.x))"})
    EXPECT_TRUE(Langs.contains(QString::fromUtf8(Line))) << Line << "\n" << Langs.toStdString();
  for (const char* Left : {"comma:", "word:", "overridden", "toString", "Bonjour"})
    EXPECT_FALSE(Langs.contains(QString::fromUtf8(Left))) << Left;
  // Every value stands where its member does, whatever it holds: the file
  // parses as a whole.
  const TNodeResult Node = RunNode(QStringLiteral("new (require('vm').Script)(") +
                                   QString::fromUtf8(QJsonDocument(QJsonArray{Langs}).toJson(QJsonDocument::Compact))
                                     .mid(1)
                                     .chopped(1) +
                                   QStringLiteral(");"));
  EXPECT_TRUE(Node.Ok) << Node.Output.toStdString();
}

// An entry that a compiler of the earlier rule cached (its values written
// bare, where one that throws took the whole file down) is no entry of this
// rule: it is built again, although the project did not change.
TEST_F(LanguagesCompilerTest, AnEntryCachedByTheEarlierRuleIsBuiltAgain)
{
  AppPath = WriteProject(Dir(), QStringLiteral("<Resources><Resource><Name>boom</Name><Value><![CDATA[null.x]]></Value>"
                                               "</Resource></Resources>"));
  ASSERT_TRUE(Run().Success);
  const QByteArray Guarded = "KovApp.languageValue(\"en\", \"resources.boom\", () => (null.x))";
  const QString Entry = Cache(QStringLiteral("en_language.js"));
  QByteArray Bytes = ReadBytes(Entry);
  ASSERT_TRUE(Bytes.contains(Guarded));
  // Its key as the earlier rule wrote it: the sources alone.
  WriteBytes(Entry, Bytes.replace("guarded-values ", "").replace(Guarded, "null.x"));
  const TCompileRecord Record = Run();
  EXPECT_TRUE(Record.HasStatus(QStringLiteral("Preparing app resources")));
  EXPECT_TRUE(AppLangs().contains(QString::fromUtf8(Guarded)));
}

// The names a value may read come from the app's scripts: an entry made
// while a script defined a name is judged again once the script changes,
// although the project did not.
TEST_F(LanguagesCompilerTest, AnEntryIsJudgedAgainWhenAScriptItsNamesComeFromChanges)
{
  const QString Helper = Dir() + QStringLiteral("/files/helper.js");
  WriteBytes(Helper, "function greetIn(code) { return code; }\n");
  AppPath = WriteProject(
    Dir(), QStringLiteral("<Translations><Language><Code>es</Code><Name>Spanish</Name></Language></Translations>"
                          "<Files><Scripts><File Path=\"files/helper.js\" /></Scripts></Files><Resources><Resource>"
                          "<Name>helped</Name><Value><![CDATA[greetIn(\"en\")]]></Value><Languages><Language "
                          "Code=\"es\"><Value><![CDATA[greetIn(\"es\")]]></Value></Language></Languages></Resource>"
                          "</Resources>"));
  ASSERT_TRUE(Run().Success);
  WriteBytes(Helper, "// function greetIn(code) is gone\n");
  const TCompileRecord Record = Run();
  EXPECT_FALSE(Record.Success);
  EXPECT_EQ(Record.Errors,
            QStringList({QStringLiteral("The value of the resource \"helped\" reads the name greetIn, which nothing "
                                        "defines (line 1, column 1): a text must stand between quotes (\"greetIn\"). "
                                        "The resource is left out."),
                         QStringLiteral("The \"Spanish\" translation of the resource \"helped\" reads the name greetIn, "
                                        "which nothing defines (line 1, column 1): a text must stand between quotes "
                                        "(\"greetIn\"). The translation is left out.")}))
    << Record.Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LanguagesCompilerTest, ATranslationWithACodeAlreadyUsedIsLeftOut)
{
  AppPath = WriteProject(Dir(), QStringLiteral("<Translations><Language><Code>en</Code><Name>Also English</Name>"
                                               "</Language><Language><Code>fr</Code><Name>French</Name></Language>"
                                               "<Language><Code>fr</Code><Name>Breton</Name></Language>"
                                               "</Translations>"));
  // The second compile reads the own language's cache file, which the
  // translation of the same code would have read as its entry; a second
  // translation of one code read the first one's.
  for (int Compile = 1; Compile <= 2; ++Compile) {
    SCOPED_TRACE(Compile);
    const TCompileRecord Record = Run();
    EXPECT_FALSE(Record.Success);
    EXPECT_EQ(Record.Errors,
              QStringList({QStringLiteral("The translation language \"Also English\" has the code \"en\" of the app's "
                                          "own language. The translation is left out."),
                           QStringLiteral("The translation language \"Breton\" has the code \"fr\" of the translation "
                                          "language \"French\". The translation is left out.")}));
    const TNodeResult Node = RunLangs(QStringLiteral(
      "console.log(Object.entries(appLangs).map(([code, entry]) => code + '=' + entry.language.name).join());"));
    ASSERT_TRUE(Node.Ok) << Node.Output.toStdString();
    EXPECT_EQ(Node.Output, QStringLiteral("en=English,fr=French"));
  }
}

TEST_F(LanguagesCompilerTest, LanguageCodesThatWouldLeaveTheCacheFolderEndTheRun)
{
  for (const char* Code : {"../up", "a/b", "..", "x\\y"}) {
    SCOPED_TRACE(Code);
    QDir(Work.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Work.path()));
    const QString Own = QStringLiteral("<LanguageCode>%1</LanguageCode>").arg(QLatin1String(Code));
    const QString Translation =
      QStringLiteral("<Translations><Language><Code>%1</Code><Name>N</Name></Language></Translations>")
        .arg(QLatin1String(Code));
    for (const QString& AppXml : {Own, Translation}) {
      AppPath = WriteProject(Dir(), AppXml);
      const TCompileRecord Record = Run();
      EXPECT_FALSE(Record.Success);
      ASSERT_EQ(Record.Errors.size(), 1);
      EXPECT_TRUE(Record.Errors[0].startsWith(QStringLiteral("Invalid name \"") + QLatin1String(Code)))
        << Record.Errors[0].toStdString();
      // Nothing was written beside the cache folder.
      QStringList Entries = QDir(Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
      Entries.sort();
      EXPECT_EQ(Entries,
                QStringList({QStringLiteral("TestApp.kov"), QStringLiteral("__cache"), QStringLiteral("__project")}));
      EXPECT_FALSE(QFileInfo::exists(Work.path() + QStringLiteral("/up_language.js")));
    }
  }
}

TEST_F(LanguagesCompilerTest, CancelledWhileBuildingATranslationCachesNothingOfIt)
{
  CopyFixture();
  const TCompileRecord Record = Compile(AppPath, Out(), {}, QStringLiteral("Preparing \"Français\" app language"));
  EXPECT_TRUE(Record.Cancelled);
  EXPECT_FALSE(Record.Success);
  EXPECT_TRUE(QFileInfo::exists(Cache(QStringLiteral("en_language.js"))));
  EXPECT_FALSE(QFileInfo::exists(Cache(QStringLiteral("fr_language.js"))));
  EXPECT_FALSE(Record.HasStatus(QStringLiteral("Preparing \"Deutsch\" app language")));
  EXPECT_FALSE(Record.HasStatus(QStringLiteral("Preparing app plugins objects")));
}

} // namespace OWN
} // namespace
