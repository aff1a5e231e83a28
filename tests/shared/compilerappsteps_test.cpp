// The app-level compiler steps (page head, style sheet heads, app events, app
// data, user functions, app style), driven through the real pipeline: a
// small project and a test template with every placeholder are compiled with
// TCompilerModule::CompileFromFile and the written files are checked.

#include "shared/compilermodule.h"

#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"
#include "shared/compilertesting.h"
#include "support/hangguard.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using Vantaro::Shared::TCompilerModule;
using Vantaro::Tests::CopyTree;
using Vantaro::Tests::ReadBytes;
using Vantaro::Tests::StagedProgramDir;
using Vantaro::Tests::TestDataDir;
using Vantaro::Tests::TTempHome;

QString FixtureDir() { return TestDataDir(QStringLiteral("compilerapp")) + QLatin1Char('/'); }

// A written text file as the tests compare it: byte-order mark dropped, CR LF
// as LF. A raw CR left inside a line would survive as a CR and show up.
QString ReadWithoutMark(const QString& Path)
{
  QByteArray Bytes = ReadBytes(Path);
  if (Bytes.startsWith("\xEF\xBB\xBF"))
    Bytes.remove(0, 3);
  return QString::fromUtf8(Bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString ReadGolden(const QString& Name)
{
  return ReadWithoutMark(FixtureDir() + QLatin1String("expected/") + Name)
    .replace(QLatin1String("%YEAR%"), QString::number(QDate::currentDate().year()));
}

void WriteText(const QString& Path, const QString& Text)
{
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Text.toUtf8());
}

// The outcome of node's syntax check of a written script: empty when it parses.
QString NodeSyntaxError(const QString& Path)
{
  QProcess Node;
  Node.start(QStringLiteral("node"), {QStringLiteral("--check"), Path});
  if (!Node.waitForFinished(Vantaro::Tests::HangGuardMs))
    return QStringLiteral("node did not finish");
  if (Node.exitStatus() == QProcess::NormalExit && Node.exitCode() == 0)
    return QString();
  return QString::fromUtf8(Node.readAllStandardError()) + QString::fromUtf8(Node.readAllStandardOutput());
}

class CompilerAppStepsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FWork.isValid());
    // The compile copies the user's Template/ folder: the test template with
    // every placeholder the pipeline fills.
    CopyTree(FixtureDir() + QLatin1String("template"), FHome.UserFolder() + QLatin1String("Template"));
    FProjectPath = FWork.path() + QLatin1String("/app/Shop.kov");
    FOutDir = FWork.path() + QLatin1String("/out/");
    QDir().mkpath(FWork.path() + QLatin1String("/app/__project/views"));
  }

  void UseShopProject() { QFile::copy(FixtureDir() + QLatin1String("project/Shop.kov"), FProjectPath); }

  // A project whose App element holds AppXml.
  void WriteProject(const QString& AppXml)
  {
    WriteText(FProjectPath, QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Vantaro>\n  <App>\n") +
                              AppXml + QLatin1String("\n  </App>\n</Vantaro>\n"));
  }

  // Replaces the first occurrence of From in the project file.
  void EditProject(const QString& From, const QString& To)
  {
    QString Text = QString::fromUtf8(ReadBytes(FProjectPath));
    ASSERT_TRUE(Text.contains(From)) << From.toStdString();
    WriteText(FProjectPath, Text.replace(Text.indexOf(From), From.size(), To));
  }

  // One run on a fresh module, as the environment and the command line do.
  bool Compile(bool Debug = false, std::function<void(const QString&, bool&)> OnStatusEx = nullptr)
  {
    FStatuses.clear();
    FDetails.clear();
    FErrors.clear();
    TCompilerModule Module;
    Module.SetInDebugMode(Debug);
    Module.OnCompilerStatus = [this](TCompilerModule*, const QString& Msg, bool&) { FStatuses.append(Msg); };
    Module.OnCompilerStatusEx = [this, OnStatusEx](TCompilerModule*, const QString& Msg, bool& Cancel) {
      FDetails.append(Msg);
      if (OnStatusEx)
        OnStatusEx(Msg, Cancel);
    };
    Module.OnCompilerError = [this](TCompilerModule*, const QString& Msg) { FErrors.append(Msg); };
    Module.CompileFromFile(FProjectPath, FOutDir);
    FCancelled = Module.Cancelled();
    return Module.Success();
  }

  QString Out(const char* RelPath) const { return FOutDir + QLatin1String(RelPath); }
  QString AppJs() const { return ReadWithoutMark(Out("www/app/scripts/app.js")); }
  QString IndexHtml() const { return ReadWithoutMark(Out("www/index.html")); }
  QString CacheFile(const QString& Name) const { return FWork.path() + QLatin1String("/app/__cache/") + Name; }

  // The lines of the written app.js between the line holding Start and the
  // next line holding End (both excluded).
  QString AppJsBetween(const QString& Start, const QString& End) const
  {
    const QString Text = AppJs();
    const qsizetype From = Text.indexOf(QLatin1Char('\n'), Text.indexOf(Start)) + 1;
    const qsizetype To = Text.lastIndexOf(QLatin1Char('\n'), Text.indexOf(End, From));
    return Text.mid(From, To - From + 1);
  }

  TTempHome FHome;
  QTemporaryDir FWork;
  QString FProjectPath;
  QString FOutDir;
  QStringList FStatuses;
  QStringList FDetails;
  QStringList FErrors;
  bool FCancelled = false;
};

// ---- The representative project ------------------------------------------

TEST_F(CompilerAppStepsTest, ShopProjectGivesTheGoldenTexts)
{
  UseShopProject();
  ASSERT_TRUE(Compile()) << FErrors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();

  const QString Script = AppJs();
  EXPECT_TRUE(Script.contains(ReadGolden(QStringLiteral("appdata.js")))) << Script.toStdString();
  EXPECT_EQ(AppJsBetween(QStringLiteral("// ---- app events ----"), QStringLiteral("// ---- end of app events ----")),
            ReadGolden(QStringLiteral("appevents.js")));
  EXPECT_EQ(AppJsBetween(QStringLiteral("_attachDeviceEvents() {"), QStringLiteral("_getCurrentView()")),
            ReadGolden(QStringLiteral("attach.js")));
  EXPECT_EQ(AppJsBetween(QStringLiteral("// ---- user functions ----"),
                         QStringLiteral("// ---- end of user functions ----")),
            ReadGolden(QStringLiteral("functions.js")));
  EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());

  const QString Page = IndexHtml();
  EXPECT_TRUE(Page.contains(ReadGolden(QStringLiteral("head.html")))) << Page.toStdString();
  EXPECT_TRUE(Page.contains(QLatin1String("<!-- BUILDER_JS -->")) == false);
  EXPECT_TRUE(Page.contains(QLatin1String("<script src=\"app/scripts/builder.min.js\"></script>")));
  EXPECT_TRUE(Page.contains(QLatin1String("<html lang=\"en\" data-bs-theme=\"dark\">")));
  EXPECT_TRUE(QFileInfo::exists(Out("www/app/scripts/builder.min.js")));
  EXPECT_FALSE(QFileInfo::exists(Out("www/app/scripts/builder.debug.min.js")));

  EXPECT_EQ(ReadWithoutMark(Out("www/app/styles/fixed.css")), ReadGolden(QStringLiteral("fixed.css")));
  EXPECT_EQ(ReadWithoutMark(Out("www/app/styles/scaled.css")), ReadGolden(QStringLiteral("scaled.css")));
  EXPECT_EQ(ReadWithoutMark(Out("www/app/styles/shared.css")), ReadGolden(QStringLiteral("shared.css")));

  EXPECT_TRUE(FStatuses.contains(QLatin1String("Preparing app theme color")));
  EXPECT_TRUE(FStatuses.contains(QLatin1String("Preparing app index.html HTML metatags")));
  EXPECT_TRUE(FStatuses.contains(QLatin1String("Preparing app user functions")));
  EXPECT_EQ(FDetails.filter(QLatin1String("app function")),
            QStringList({QStringLiteral("Preparing the \"sum\" app function"),
                         QStringLiteral("Preparing the \"greet\" app function")}));
  EXPECT_EQ(FStatuses.filter(QLatin1String("Caching")),
            QStringList({QStringLiteral("Caching the \"sum\" app function."),
                         QStringLiteral("Caching the \"greet\" app function.")}));
}

TEST_F(CompilerAppStepsTest, AFunctionWithoutANameFailsTheCompileNamingItsPlace)
{
  // Left out, it would leave the app without a method its code may call.
  UseShopProject();
  QFile File(FProjectPath);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  QByteArray Project = File.readAll();
  const qsizetype Second = Project.indexOf("<Function>", Project.indexOf("<Function>") + 1);
  ASSERT_GT(Second, 0);
  Project.insert(Second, "<Function><Name> </Name><Code><![CDATA[return 1;]]></Code></Function>");
  File.resize(0);
  File.write(Project);
  File.close();
  EXPECT_FALSE(Compile());
  EXPECT_EQ(FErrors, QStringList{QStringLiteral("The app function 2 has no name. The function is left out.")});
  // The others are generated all the same.
  EXPECT_EQ(AppJsBetween(QStringLiteral("// ---- user functions ----"),
                         QStringLiteral("// ---- end of user functions ----")),
            ReadGolden(QStringLiteral("functions.js")));
}

// The generated members, events and functions must also fit the app script
// that the program ships, whose run-time reads them.
TEST_F(CompilerAppStepsTest, ShopProjectParsesInTheShippedTemplate)
{
  const QString UserTemplate = FHome.UserFolder() + QLatin1String("Template");
  ASSERT_TRUE(QDir(UserTemplate).removeRecursively());
  CopyTree(StagedProgramDir() + QLatin1String("Template"), UserTemplate);
  UseShopProject();
  for (const bool Debug : {false, true}) {
    SCOPED_TRACE(Debug ? "debug" : "release");
    ASSERT_TRUE(Compile(Debug)) << FErrors.join(QLatin1Char('\n')).toStdString();
    const QString Script = AppJs();
    EXPECT_TRUE(Script.contains(QLatin1String("      name: \"Joe\\x27s \\x22Corner\\x22 Shop\",")));
    EXPECT_TRUE(Script.contains(QLatin1String("    sum(a, b) {")));
    EXPECT_TRUE(Script.contains(QLatin1String("document.addEventListener('backbutton', self._appEventOnBackButton);")));
    for (const char* Placeholder : {"//__APP_DATA__", "//__APP_USER_FUNCTIONS__", "//__APP_MOUNTED_EVENT__",
                                    "//__APP_BACK_BUTTON_EVENT_ATTACH__"})
      EXPECT_FALSE(Script.contains(QLatin1String(Placeholder), Qt::CaseInsensitive)) << Placeholder;
    EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());
    for (const char* Placeholder : {"<!-- BUILDER_JS -->", "THEME_COLOR", "<!-- USER_METATAGS -->"})
      EXPECT_FALSE(IndexHtml().contains(QLatin1String(Placeholder))) << Placeholder;
  }
}

TEST_F(CompilerAppStepsTest, DebugBuildLinksTheDebugRuntime)
{
  UseShopProject();
  ASSERT_TRUE(Compile(true));
  EXPECT_TRUE(IndexHtml().contains(QLatin1String("<script src=\"app/scripts/builder.debug.min.js\"></script>")));
  EXPECT_FALSE(QFileInfo::exists(Out("www/app/scripts/builder.min.js")));
  EXPECT_TRUE(QFileInfo::exists(Out("www/app/scripts/builder.debug.min.js")));
  // A later release build of the same output folder gets the release file back.
  ASSERT_TRUE(Compile(false));
  EXPECT_TRUE(IndexHtml().contains(QLatin1String("<script src=\"app/scripts/builder.min.js\"></script>")));
  EXPECT_TRUE(QFileInfo::exists(Out("www/app/scripts/builder.min.js")));
  EXPECT_FALSE(QFileInfo::exists(Out("www/app/scripts/builder.debug.min.js")));
}

TEST_F(CompilerAppStepsTest, EmptyAppGivesTheDefaults)
{
  WriteProject(QString());
  ASSERT_TRUE(Compile()) << FErrors.join(QLatin1Char('\n')).toStdString();

  EXPECT_TRUE(AppJs().contains(ReadGolden(QStringLiteral("appdata_defaults.js")))) << AppJs().toStdString();
  // Without Events every event placeholder stays; without functions the
  // functions placeholder goes.
  const QStringList Placeholders = AppJs().split(QLatin1Char('\n')).filter(
    QRegularExpression(QStringLiteral("^\\s*//__APP_.*EVENT.*__$")));
  EXPECT_EQ(Placeholders.size(), 37);
  EXPECT_FALSE(AppJs().contains(QLatin1String("//__APP_USER_FUNCTIONS__"), Qt::CaseInsensitive));
  EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());

  // Without Metadata the meta tags are not written at all.
  EXPECT_TRUE(FStatuses.contains(QLatin1String("Invalid information for index.html metadata")));
  EXPECT_TRUE(IndexHtml().contains(QLatin1String("<!-- USER_METATAGS -->")));
  EXPECT_TRUE(IndexHtml().contains(QLatin1String("data-bs-theme=\"light\"")));

  EXPECT_EQ(ReadWithoutMark(Out("www/app/styles/fixed.css")), ReadGolden(QStringLiteral("fixed_defaults.css")));
  EXPECT_EQ(ReadWithoutMark(Out("www/app/styles/scaled.css")), ReadGolden(QStringLiteral("scaled_defaults.css")));
  // No body styles and no app style: one line break after the template text.
  EXPECT_EQ(ReadWithoutMark(Out("www/app/styles/shared.css")),
            QStringLiteral("/* shared styles (test template) */\n\n"));
}

// ---- App data ---------------------------------------------------------------

TEST_F(CompilerAppStepsTest, AppDataMembersAreEscapedSoTheScriptStillParses)
{
  struct TCase
  {
    const char* AppXml;
    const char* ExpectedLine; // one whole line of the written app.js
  };
  const TCase Cases[] = {
    // Both kinds of quote, as \x27 and \x22.
    {"<Name>Joe's \"app\"</Name>", "      name: \"Joe\\x27s \\x22app\\x22\","},
    // Raw line breaks of every kind become escapes inside the literal.
    {"<Description>one&#13;&#10;two</Description>", "      description: \"one\\r\\ntwo\","},
    {"<Description>one&#10;two&#13;three</Description>", "      description: \"one\\ntwo\\rthree\","},
    {"<Description>one&#x2028;two&#x2029;three</Description>", "      description: \"one\\u2028two\\u2029three\","},
    {"<Sidebar><Header>Line&#10;\"two\"</Header></Sidebar>", "        header: \"Line\\n\\x22two\\x22\","},
    // Backslashes stay as the user wrote them.
    {"<AuthorName>C:\\new\\tabs</AuthorName>", "      authorName: \"C:\\new\\tabs\","},
    // Theme names are lower-cased; a quote or line break in them cannot end
    // or split the literal either.
    {"<Theme>Dark</Theme>", "      theme: \"dark\","},
    {"<Theme>My\"Theme</Theme>", "      theme: \"my\\x22theme\","},
    {"<Themes>Dark,light</Themes>", "      themes: [\"dark\", \"light\"],"},
    {"<Themes>Dark, light</Themes>", "      themes: [\"dark\", \" light\"],"},
    {"<Themes>dark,&#10;light</Themes>", "      themes: [\"dark\", \"\\nlight\"],"},
    {"<Themes>,</Themes>", "      themes: [\"\", \"\"],"},
    // The build number is written bare: only a number may go there.
    {"<BuildNumber>42</BuildNumber>", "      buildNumber: 42,"},
    {"<BuildNumber></BuildNumber>", "      buildNumber: 0,"},
    {"<BuildNumber>alert(1)</BuildNumber>", "      buildNumber: 0,"},
    {"<Scale>0</Scale>", "      style: \"fixed\","},
    {"<Scale>False</Scale>", "      style: \"scaled\","},
    {"<LanguageCode>de</LanguageCode>", "      defaultLanguage: \"de\","},
    {"<Sidebar><Items><![CDATA[[]]]></Items></Sidebar>", "        items: [],"},
    {"<Sidebar><Items><![CDATA[   ]]></Items></Sidebar>", "        items: [],"},
    {"<Sidebar><Items><![CDATA[[{\"text\":\"A\"}]]]></Items></Sidebar>", "        items: [{\"text\":\"A\"}],"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.AppXml);
    WriteProject(QString::fromUtf8(Case.AppXml));
    ASSERT_TRUE(Compile()) << FErrors.join(QLatin1Char('\n')).toStdString();
    const QStringList Lines = AppJs().split(QLatin1Char('\n'));
    EXPECT_TRUE(Lines.contains(QString::fromUtf8(Case.ExpectedLine))) << AppJs().toStdString();
    EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());
  }
}

// ---- App events ---------------------------------------------------------

TEST_F(CompilerAppStepsTest, JavascriptErrorEventInDebugAndRelease)
{
  const QString Console =
    QStringLiteral("window.console.info(self.error.message, self.error.url, self.error.lineNumber);");
  struct TCase
  {
    bool Debug;
    const char* Events;
    QString ExpectedBody; // the lines between the error object and the function's end
  };
  const TCase Cases[] = {
    {true, "<Events/>", Console + QLatin1String("\n\n")},
    {true, "<Events><JavascriptErrorEvent><![CDATA[   ]]></JavascriptErrorEvent></Events>",
     Console + QLatin1String("\n   \n")},
    {true, "<Events><JavascriptErrorEvent><![CDATA[report(self.error);]]></JavascriptErrorEvent></Events>",
     QStringLiteral("report(self.error);\n")},
    {false, "<Events/>", QStringLiteral("\n")},
    {false, "<Events><JavascriptErrorEvent><![CDATA[report(self.error);]]></JavascriptErrorEvent></Events>",
     QStringLiteral("report(self.error);\n")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Events) + (Case.Debug ? " debug" : " release"));
    WriteProject(QString::fromUtf8(Case.Events));
    ASSERT_TRUE(Compile(Case.Debug));
    // The template's placeholder line keeps its indentation before the body.
    EXPECT_EQ(AppJsBetween(QStringLiteral("self.error = {"), QStringLiteral("_appEventOnRenderError(")),
              QLatin1String("      ") + Case.ExpectedBody + QLatin1String("    },\n"));
    EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());
  }
}

TEST_F(CompilerAppStepsTest, HardwareButtonListenersOnlyForWrittenBodies)
{
  struct TCase
  {
    const char* Events;
    const char* ExpectedAttach;
  };
  const TCase Cases[] = {
    {"<Events><BackButtonEvent><![CDATA[ ]]></BackButtonEvent></Events>",
     "      document.addEventListener('backbutton', self._appEventOnBackButton);\n      \n      \n"},
    {"<Events><BackButtonEvent><![CDATA[]]></BackButtonEvent></Events>", "      \n      \n      \n"},
    {"<Events><VolumeUpButtonEvent><![CDATA[up();]]></VolumeUpButtonEvent>"
     "<VolumeDownButtonEvent><![CDATA[down();]]></VolumeDownButtonEvent></Events>",
     "      \n"
     "      document.addEventListener('volumeupbutton', self._appEventOnVolumeUpButton);\n"
     "      document.addEventListener('volumedownbutton', self._appEventOnVolumeDownButton);\n"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Events);
    WriteProject(QString::fromUtf8(Case.Events));
    ASSERT_TRUE(Compile());
    EXPECT_EQ(AppJsBetween(QStringLiteral("_attachDeviceEvents() {"), QStringLiteral("_getCurrentView()")),
              QLatin1String("      const self = this;\n") + QString::fromUtf8(Case.ExpectedAttach) +
                QLatin1String("    },\n"));
  }
}

TEST_F(CompilerAppStepsTest, AnEventBodyNamingAnotherEventsPlaceholderIsWrittenAsTyped)
{
  // The dom-ready body (row 7) names the click placeholder (row 22), filled
  // later; the click body names the dom-ready placeholder, filled before.
  // Each body stays as typed, in its own method only.
  WriteProject(QStringLiteral("<Events>"
                              "<DomReadyEvent><![CDATA[ready();\n//__APP_CLICK_EVENT__]]></DomReadyEvent>"
                              "<ClickEvent><![CDATA[clicked();\n//__app_dom_ready_event__]]></ClickEvent>"
                              "</Events>"));
  ASSERT_TRUE(Compile());
  EXPECT_EQ(AppJsBetween(QStringLiteral("_appEventOnDomReady("), QStringLiteral("_appEventOnDeviceReady(")),
            QStringLiteral("      ready();\n//__APP_CLICK_EVENT__\n    },\n"));
  EXPECT_EQ(AppJsBetween(QStringLiteral("_appEventOnClick("), QStringLiteral("_appEventOnDblClick(")),
            QStringLiteral("      clicked();\n//__app_dom_ready_event__\n    },\n"));
  EXPECT_EQ(AppJs().count(QStringLiteral("clicked();")), 1);
}

// ---- User functions -------------------------------------------------------

TEST_F(CompilerAppStepsTest, FunctionsComeFromTheCacheUntilItsFileIsDeletedOrTheProjectChanges)
{
  UseShopProject();
  ASSERT_TRUE(Compile());
  const QByteArray SumCache = ReadBytes(CacheFile(QStringLiteral("sum_function.js")));
  // After its first line, which names the project file it was made of.
  EXPECT_TRUE(SumCache.startsWith("\xEF\xBB\xBF@source "));
  EXPECT_EQ(SumCache.mid(SumCache.indexOf("\r\n") + 2), QByteArray("\r\n"
                                 "    sum(a, b) {\r\n"
                                 "      let\r\n"
                                 "        view = this._getCurrentView(),\r\n"
                                 "        views = this._getLoadedViews(),\r\n"
                                 "        frames = this._getLoadedFrames(),\r\n"
                                 "        dialogs = this._getLoadedDialogs();\r\n"
                                 "return a + b;\r\n"
                                 "    },\r\n"));
  ASSERT_TRUE(QFileInfo::exists(CacheFile(QStringLiteral("greet_function.js"))));

  // Nothing changed: every function from the cache, assembled as it was
  // made (no empty line more).
  ASSERT_TRUE(Compile());
  EXPECT_TRUE(FStatuses.filter(QLatin1String("Caching")).isEmpty());
  EXPECT_EQ(AppJsBetween(QStringLiteral("// ---- user functions ----"),
                         QStringLiteral("// ---- end of user functions ----")),
            ReadGolden(QStringLiteral("functions.js")));

  // The project file changed after the cache files were written (by hand,
  // by a pull): the functions are made again from it.
  EditProject(QStringLiteral("return a + b;"), QStringLiteral("return a - b;"));
  EditProject(QStringLiteral("return \"Hello \" + who;"), QStringLiteral("return \"Bye \" + who;"));
  ASSERT_TRUE(Compile());
  EXPECT_EQ(FStatuses.filter(QLatin1String("Caching")),
            (QStringList{QStringLiteral("Caching the \"sum\" app function."),
                         QStringLiteral("Caching the \"greet\" app function.")}));
  EXPECT_TRUE(AppJs().contains(QLatin1String("return a - b;")));
  EXPECT_TRUE(AppJs().contains(QLatin1String("return \"Bye \" + who;")));
  const QByteArray NewSumCache = ReadBytes(CacheFile(QStringLiteral("sum_function.js")));

  // The environment deletes the cache file of a function the user changed:
  // only that one is generated again.
  ASSERT_TRUE(QFile::remove(CacheFile(QStringLiteral("greet_function.js"))));
  ASSERT_TRUE(Compile());
  EXPECT_EQ(FStatuses.filter(QLatin1String("Caching")),
            QStringList(QStringLiteral("Caching the \"greet\" app function.")));
  EXPECT_TRUE(AppJs().contains(QLatin1String("return a - b;")));
  EXPECT_TRUE(AppJs().contains(QLatin1String("return \"Bye \" + who;")));
  EXPECT_EQ(ReadBytes(CacheFile(QStringLiteral("sum_function.js"))), NewSumCache);
  EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());
}

TEST_F(CompilerAppStepsTest, FunctionNamesTheAppObjectCannotHoldAreRefused)
{
  // A name that would leave the cache folder, or one the app object already
  // has: a method of the run-time or the template replaced by a user
  // function, or hiding it (_getCurrentView made every handler recurse,
  // resource lost the resource lookup, the template's own methods dropped
  // the user's).
  const QString NoIdentifier = QStringLiteral("a function name must be a JavaScript identifier");
  const QString RunTime = QStringLiteral("the app run-time already uses this name");
  const struct
  {
    const char* Name;
    const QString& Reason;
  } Cases[] = {
    {"../evil", NoIdentifier},         {"..", NoIdentifier},           {"sub/evil", NoIdentifier},
    {"back\\evil", NoIdentifier},      {"_getCurrentView", RunTime},   {"resource", RunTime},
    {"_appAttachHardwareButtons", RunTime}, {"_appEventOnDomReady", RunTime}, {"$router", RunTime},
    {"__proto__", RunTime},            {"hasOwnProperty", RunTime},    {"name", RunTime},
    {"sidebar", RunTime},
  };
  for (const auto& Case : Cases) {
    const QString Name = QString::fromUtf8(Case.Name);
    SCOPED_TRACE(Case.Name);
    WriteProject(QStringLiteral("<Functions>"
                                "<Function><Name>good</Name><Code><![CDATA[return 1;]]></Code></Function>"
                                "<Function><Name>%1</Name><Code><![CDATA[return 2;]]></Code></Function>"
                                "</Functions>")
                   .arg(Name));
    EXPECT_FALSE(Compile());
    EXPECT_EQ(FErrors, QStringList(QStringLiteral("Invalid name \"") + Name + QStringLiteral("\" of an app function: ") +
                                   Case.Reason + QStringLiteral(". The function is left out.")));
    // Nothing written outside the cache folder, nothing below it.
    EXPECT_FALSE(QFileInfo::exists(FWork.path() + QLatin1String("/app/evil_function.js")));
    EXPECT_FALSE(QFileInfo::exists(FWork.path() + QLatin1String("/evil_function.js")));
    EXPECT_FALSE(QFileInfo::exists(CacheFile(QStringLiteral("sub"))));
    EXPECT_EQ(QDir(CacheFile(QString())).entryList({QStringLiteral("*function*")}, QDir::Files),
              QStringList(QStringLiteral("good_function.js")));
    // The function is left out of an app.js that still parses.
    EXPECT_TRUE(AppJs().contains(QLatin1String("    good() {")));
    EXPECT_FALSE(AppJs().contains(QLatin1String("return 2;")));
    EXPECT_EQ(NodeSyntaxError(Out("www/app/scripts/app.js")), QString());
    QDir(CacheFile(QString())).removeRecursively();
  }
}

TEST_F(CompilerAppStepsTest, ASecondFunctionOfOneNameIsRefusedUnlessItIsTheSame)
{
  // Two functions of one name: the same function twice is written twice, as
  // before; other arguments or other code would be lost behind the first,
  // which both would read from one cache file.
  const struct
  {
    const char* Second;
    bool Refused;
  } Seconds[] = {
    {"<Function><Name>twice</Name><Code><![CDATA[return 1;]]></Code></Function>", false},
    {"<Function><Name>twice</Name><Code><![CDATA[return 2;]]></Code></Function>", true},
    {"<Function><Name>twice</Name><Arguments><Argument><Name>a</Name></Argument></Arguments>"
     "<Code><![CDATA[return 1;]]></Code></Function>",
     true},
  };
  for (const auto& Case : Seconds) {
    SCOPED_TRACE(Case.Second);
    QDir(CacheFile(QString())).removeRecursively();
    WriteProject(QStringLiteral("<Functions><Function><Name>twice</Name><Code><![CDATA[return 1;]]></Code></Function>"
                                "%1</Functions>")
                   .arg(QString::fromUtf8(Case.Second)));
    EXPECT_EQ(Compile(), !Case.Refused);
    EXPECT_EQ(FErrors, Case.Refused ? QStringList(QStringLiteral("Duplicate app function name \"twice\": an earlier "
                                                                 "function of this name has other arguments or code. "
                                                                 "The function is left out."))
                                    : QStringList());
    EXPECT_EQ(AppJs().count(QLatin1String("    twice() {")), Case.Refused ? 1 : 2);
    EXPECT_FALSE(AppJs().contains(QLatin1String("return 2;")));
    EXPECT_FALSE(AppJs().contains(QLatin1String("twice(a)")));
  }
}

TEST_F(CompilerAppStepsTest, CancelBetweenFunctionsWritesNoScript)
{
  UseShopProject();
  const bool Success = Compile(false, [](const QString& Msg, bool& Cancel) {
    if (Msg == QLatin1String("Preparing the \"sum\" app function"))
      Cancel = true;
  });
  EXPECT_FALSE(Success);
  EXPECT_TRUE(FCancelled);
  // The function being prepared is finished; the next one is not started.
  EXPECT_TRUE(QFileInfo::exists(CacheFile(QStringLiteral("sum_function.js"))));
  EXPECT_FALSE(QFileInfo::exists(CacheFile(QStringLiteral("greet_function.js"))));
  EXPECT_EQ(FDetails.filter(QLatin1String("app function")).size(), 1);
  // app.js on disk is the fresh template.
  EXPECT_TRUE(AppJs().contains(QLatin1String("//__APP_USER_FUNCTIONS__")));
  EXPECT_TRUE(AppJs().contains(QLatin1String("//__App_Data__")));
}

// ---- Page head and style sheet heads ---------------------------------------

TEST_F(CompilerAppStepsTest, PageHeadValuesAreHtmlEscaped)
{
  const QString Generator = QStringLiteral("<meta name=\"generator\" content=\"Quorvel Vantaro 2026.24 - "
                                           "https://www.quorvel.com\">");
  struct TCase
  {
    const char* AppXml;
    QString ExpectedHead; // what replaces <!-- USER_METATAGS -->
    const char* ExpectedHtmlTag;
  };
  const TCase Cases[] = {
    {"<Name>A&lt;script&gt;\"x\"</Name><Description>Tom's &amp; Jerry's</Description>"
     "<AuthorName>\"Q\"</AuthorName><AuthorEmail>q@example.com</AuthorEmail>"
     "<AuthorUrl>https://example.com/?a=1&amp;b=\"2\"</AuthorUrl><Metadata/>",
     Generator + QLatin1String("\n   <meta name=\"description\" content=\"A&lt;script&gt;&quot;x&quot; - "
                               "Tom&#39;s &amp; Jerry&#39;s\">"
                               "\n   <meta name=\"author\" content=\"&quot;Q&quot; - q@example.com - "
                               "https://example.com/?a=1&amp;b=&quot;2&quot;\">"),
     "<html lang=\"en\" data-bs-theme=\"light\">"},
    {"<ThemeColor>Dark\" onload=\"alert(1)</ThemeColor><Metadata><Info>false</Info></Metadata>", Generator,
     "<html lang=\"en\" data-bs-theme=\"dark&quot; onload=&quot;alert(1)\">"},
    // Custom head lines are the user's own markup: written as they are, every
    // line (empty and blank ones included) indented by three blanks.
    {"<Metadata><Info>0</Info><Custom><![CDATA[<meta name=\"a\" content=\"1\">\r\n\r\n  \r\n<base href=\"/\">]]>"
     "</Custom></Metadata>",
     Generator + QLatin1String("\n   <meta name=\"a\" content=\"1\">\n   \n     \n   <base href=\"/\">"),
     "<html lang=\"en\" data-bs-theme=\"light\">"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.AppXml);
    WriteProject(QString::fromUtf8(Case.AppXml));
    ASSERT_TRUE(Compile());
    const QString Page = IndexHtml();
    EXPECT_TRUE(Page.contains(QLatin1String("   <meta charset=\"utf-8\">\n   ") + Case.ExpectedHead +
                              QLatin1String("\n   <title>")))
      << Page.toStdString();
    EXPECT_TRUE(Page.contains(QString::fromUtf8(Case.ExpectedHtmlTag))) << Page.toStdString();
  }
}

TEST_F(CompilerAppStepsTest, ScaledLayoutCapsTheViewArea)
{
  struct TCase
  {
    const char* AppXml;
    const char* ExpectedTail; // scaled.css after the page size rule
  };
  const TCase Cases[] = {
    {"<MaxWidth>0</MaxWidth>", ".app-view {max-width: 0px; }\n"},
    {"<MaxWidth>-1</MaxWidth><MaxHeight>800</MaxHeight>", ".app-view {max-height: 800px; }\n"},
    {"<MaxWidth>wide</MaxWidth><MaxHeight>-1</MaxHeight>", ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.AppXml);
    WriteProject(QString::fromUtf8(Case.AppXml));
    ASSERT_TRUE(Compile());
    EXPECT_TRUE(ReadWithoutMark(Out("www/app/styles/scaled.css"))
                  .endsWith(QLatin1String("html, body { width: 320px; height: 480px; }\n") +
                            QString::fromUtf8(Case.ExpectedTail)))
      << ReadWithoutMark(Out("www/app/styles/scaled.css")).toStdString();
  }
}

} // namespace OWN
} // namespace
