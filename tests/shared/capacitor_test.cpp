// The Capacitor steps: capacitor.config.json, package.json and the build
// scripts (checked against hand-reviewed goldens for a project with every
// option changed), the escaping of project values in the JSON files, the
// plug-in objects in app.js, and when each piece is written or kept.
#include "shared/capacitorprojectwriter.h"
#include "shared/compilertext.h"
#include "shared/compilermodule.h"
#include "shared/programpaths.h"

#include "compilertesting.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCapacitorProjectWriter;
using Vantaro::Shared::TCompilerModule;
using Vantaro::Shared::TProgramPaths;

// Compared as a whole message, not as a part of one: one test counts it and wants exactly 2,
// another wants it absent when the Capacitor element exists but is switched off. A change to the
// wording in the program has to be made here too.
const QString InvalidCapacitorConfig = QStringLiteral("Invalid information for Capacitor config");
// Every icon file the resizer writes is reported with this ending.
const QString IconWritten = QStringLiteral("\" app icon.");
// Ends with the text of IconWritten, so filtering the statuses by IconWritten finds this message
// as well. That lets a test ask that a build wrote this icon and no other by comparing the
// filtered list with this one entry.
const QString IconOnlyWritten = QStringLiteral("Preparing the \"icon-only.png\" app icon.");

// The app.js of the fake template with the Capacitor placeholder on a line of
// its own (and once more in another letter case).
const char* CapacitorAppJs()
{
  // The lines end in a bare line feed here, while the tests expect carriage return plus line feed
  // in the built app.js, so an expected text can't be copied from this string as it stands. The
  // two slashes belong to the placeholder and must disappear with it.
  return "// head\n"
         "//__CAPACITOR_PLUGINS_OBJECTS__\n"
         "// middle\n"
         "//__capacitor_plugins_objects__\n"
         "// tail\n";
}

// Text that can't be parsed gives an empty object, whose members all read as empty strings or
// zero. A check that a member is absent would then pass for broken JSON, so such tests pass Error
// and assert that it is empty first.
QJsonObject CapacitorJson(const QString& Text, QString* Error = nullptr)
{
  QJsonParseError Parse;
  const QJsonDocument Document = QJsonDocument::fromJson(Text.toUtf8(), &Parse);
  // Also cleared on success, so one variable can serve for several files in a row without carrying
  // over an old message.
  if (Error)
    *Error = Parse.error == QJsonParseError::NoError ? QString() : Parse.errorString();
  return Document.object();
}

// Gives each test a fake home with a template and a work folder with the project in App and the
// build in out. Builds within one test share that output folder, which the tests of kept and
// remade files rely on. Tests that need an untouched folder for each case create a QTemporaryDir
// of their own.
class CapacitorTest : public ::testing::Test
{
protected:
  // The order counts: app.js is written after the fake template, so that the text with the
  // placeholders is the one the builds find.
  void SetUp() override
  {
    WriteFakeTemplate(Home);
    WriteBytes(Home.UserFolder() + QStringLiteral("Template/www/app/scripts/app.js"), CapacitorAppJs());
    // Set through a static call, so it would outlive this fixture and reach the tests that run
    // later in the same process. TearDown has to replace it.
    TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  // The folder names end with a slash because file names are simply appended to them. WriteProject
  // gets the same App folder without the slash.
  QString ProjectDir() const { return Work.path() + QStringLiteral("/App/"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  // Name may hold subfolders, such as assets/splash.png, and is always relative to the capacitor
  // folder of the output.
  QString Cap(const QString& Name) const { return Out() + QStringLiteral("capacitor/") + Name; }
  // Tests put pictures and key stores into ProjectDir() before calling this, so writing the
  // project must leave files that are already in the folder alone.
  QString Project(const QString& AppXml) { return WriteProject(Work.path() + QStringLiteral("/App"), AppXml); }
  // A project whose Capacitor element holds CapacitorXml and whose App holds
  // the rest.
  QString CapacitorProject(const QString& CapacitorXml, const QString& Rest = QString())
  {
    // CreateConfig is already on here. A test that needs it off or missing has to write the whole
    // Capacitor element itself through Project().
    return Project(Rest + QStringLiteral("<Capacitor><General><CreateConfig>1</CreateConfig></General>") +
                   CapacitorXml + QStringLiteral("</Capacitor>"));
  }
  TCompileRecord Build(const QString& App, bool Debug = false, bool CommandLine = false,
                       const QString& CancelAt = QString())
  {
    // The output folder is the same on each call and isn't emptied, so a second Build meets the
    // files of the first. With a CancelAt text the run stops at that message, and the record then
    // has Cancelled set.
    return Compile(
        App, Out(),
        [&](TCompilerModule& Compiler) {
          Compiler.SetInDebugMode(Debug);
          Compiler.SetInCommandLineMode(CommandLine);
        },
        CancelAt);
  }
  QString AppJs() const { return ReadText(Out() + QStringLiteral("www/app/scripts/app.js")); }
  // Takes the expected JavaScript from the program's own lookup, so the tests check where and in
  // which order the objects land, not what they contain.
  static QString ObjectOf(const char* Folder)
  {
    return TProgramPaths::GetCapacitorPluginObjectJavascript(QLatin1String(Folder));
  }

  TTempHome Home;
  // Deleted with the fixture, project and output alike, so the first Build of each test starts
  // without files from another test.
  QTemporaryDir Work;
};

// ---- The reviewed files ----------------------------------------------------

TEST_F(CapacitorTest, EveryOptionChangedGivesTheReviewedFiles)
{
  for (const char* Image : {"images/splash.png", "images/dark.png", "images/bg.png", "images/fg.png"})
    WriteBytes(ProjectDir() + QLatin1String(Image), PngOf(Qt::darkCyan));
  // The signing block is written only for a key store that exists as a file. Its content doesn't
  // matter here, so a few plain words are enough.
  WriteBytes(ProjectDir() + QStringLiteral("keys/release.jks"), "key store");
  const QString App = Project(QString::fromUtf8(ReadBytes(TestDataDir(QStringLiteral("capacitor")) +
                                                          QStringLiteral("/alloptions.xml"))));
  const TCompileRecord Run = Build(App);
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  // LineBreak is what the file must end with. For the files with carriage returns only this last
  // break is checked in the loop, because user commands inside a batch file may keep bare line
  // feeds.
  struct TGolden
  {
    const char* Name;
    bool Bom;
    const char* LineBreak;
  };
  // The JSON files carry no byte-order mark (JSON forbids producing one).
  for (const TGolden& Golden : {TGolden{"capacitor.config.json", false, "\r\n"}, TGolden{"package.json", false, "\r\n"},
                                TGolden{"capacitor_android_run.bat", true, "\r\n"},
                                // ShellEOL 1 asks for CR alone, which no shell can run.
                                TGolden{"capacitor_ios.sh", false, "\n"}}) {
    SCOPED_TRACE(Golden.Name);
    const QString Name = QLatin1String(Golden.Name);
    QByteArray Bytes = ReadBytes(Cap(Name));
    ASSERT_FALSE(Bytes.isEmpty());
    EXPECT_EQ(Bytes.startsWith("\xEF\xBB\xBF"), Golden.Bom);
    EXPECT_TRUE(Bytes.endsWith(Golden.LineBreak));
    if (Golden.Bom)
      Bytes.remove(0, 3);
    // Wrapped in a QByteArray so that the characters are compared and not two pointers. The shell
    // script must hold no carriage return anywhere, since a shell would take it as part of the
    // command in front of it.
    if (QByteArray(Golden.LineBreak) == "\n") {
      EXPECT_FALSE(Bytes.contains('\r'));
    }
    // The goldens are kept with line feeds and the project folder as a word;
    // the user's batch commands keep the line feeds they were stored with.
    const QString Actual = QString::fromUtf8(Bytes)
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                               .replace(Work.path() + QStringLiteral("/App/"), QStringLiteral("<project folder>/"));
    const QString Expected = QString::fromUtf8(
        ReadBytes(TestDataDir(QStringLiteral("capacitor")) + QStringLiteral("/expected/") + Name));
    // Compared by hand rather than with EXPECT_EQ so that a mismatch leaves a file to diff. The
    // dump holds the normalised text, in the same form as the golden, and lies outside Work
    // because that folder is gone once the test ends. The next failing run overwrites it.
    if (Actual != Expected) {
      const QString Dump = QDir::tempPath() + QStringLiteral("/capacitor-golden-actual/") + Name;
      WriteBytes(Dump, Actual.toUtf8());
      ADD_FAILURE() << "differs from its golden; the actual text is in " << Dump.toStdString();
    }
  }
  // The golden comparison has evened out the line breaks, so the raw bytes are checked here. The
  // byte-order mark must be followed by an empty line: cmd.exe doesn't skip the mark, and it would
  // otherwise stick to the first REM.
  const QByteArray Batch = ReadBytes(Cap(QStringLiteral("capacitor_android_run.bat")));
  EXPECT_TRUE(Batch.startsWith("\xEF\xBB\xBF\r\nREM Created"));
  // Shows the mixed breaks: a bare line feed between the user's two commands, as stored in the
  // project, and carriage return plus line feed around the block as a whole.
  EXPECT_TRUE(Batch.contains("\r\necho Android start 1\necho Android start 2\r\n"));
  // Comparing contents says nothing about permissions. Without the execute bit the script couldn't
  // be started directly by its path.
  EXPECT_TRUE(QFileInfo(Cap(QStringLiteral("capacitor_ios.sh"))).permissions() & QFileDevice::ExeOwner);
}

// ---- Escaping --------------------------------------------------------------

TEST_F(CapacitorTest, ValuesThatBreakJsonAreEscapedInBothJsonFiles)
{
  // Project texts as XML holds them, and the values they stand for.
  struct TCase
  {
    const char* Xml;
    const char* Value;
  };
  // Each text breaks JSON in its own way if copied raw: a quote ends the string early, \\A is no
  // valid escape, line feeds and tabs are forbidden inside strings, and a backslash at the end
  // would swallow the closing quote, so that the string ran on into the next member.
  for (const TCase& Case : {TCase{"Tom &quot;Q&quot; &amp; Jerry", "Tom \"Q\" & Jerry"},
                            TCase{"C:\\Apps\\My app", "C:\\Apps\\My app"},
                            TCase{"one&#10;two\tthree", "one\ntwo\tthree"},
                            TCase{"ends with a backslash \\", "ends with a backslash \\"}}) {
    SCOPED_TRACE(Case.Value);
    const QString Text = QString::fromUtf8(Case.Xml);
    // Without this file the signing block would be left out, and the password and alias checks
    // below would read empty strings.
    WriteBytes(ProjectDir() + QStringLiteral("release.jks"), "key store");
    const TCompileRecord Run =
        Build(CapacitorProject(QStringLiteral("<Android><ReleaseSignKeystorePath>release.jks</ReleaseSignKeystorePath>"
                                              "<ReleaseSignKeystorePass>") +
                                   Text + QStringLiteral("</ReleaseSignKeystorePass><ReleaseSignPrivateKeyAlias>") +
                                   Text + QStringLiteral("</ReleaseSignPrivateKeyAlias></Android>"),
                               // The ID and the version have rules of their own that
                               // such texts break (TOptionRules); the others take any.
                               QStringLiteral("<ID>com.quorvel.escaping</ID><Name>") + Text +
                                   QStringLiteral("</Name><Description>") + Text + QStringLiteral("</Description>")));
    ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    const QString Value = QString::fromUtf8(Case.Value);

    QString Error;
    // The file is read back through a JSON parser instead of being compared as text. Any valid way
    // of escaping passes, as long as the parser returns exactly the value that the project holds.
    const QJsonObject Config = CapacitorJson(ReadText(Cap(QStringLiteral("capacitor.config.json"))), &Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    EXPECT_EQ(Config.value(QStringLiteral("appId")).toString(), QStringLiteral("com.quorvel.escaping"));
    EXPECT_EQ(Config.value(QStringLiteral("appName")).toString(), Value);
    const QJsonObject Signing =
        Config.value(QStringLiteral("android")).toObject().value(QStringLiteral("buildOptions")).toObject();
    EXPECT_EQ(Signing.value(QStringLiteral("keystorePassword")).toString(), Value);
    EXPECT_EQ(Signing.value(QStringLiteral("keystoreAlias")).toString(), Value);

    const QJsonObject Package = CapacitorJson(ReadText(Cap(QStringLiteral("package.json"))), &Error);
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    for (const char* Member : {"displayName", "description"})
      EXPECT_EQ(Package.value(QLatin1String(Member)).toString(), Value) << Member;
  }
}

TEST(CapacitorEscapingTest, JsonAndShellEscapesChangeOnlyWhatTheyMust)
{
  // Only the quote and the backslash change. The slash, the ampersand, the angle brackets and
  // letters beyond ASCII may stand in a JSON string as they are, so escaping them would only make
  // the files harder to read.
  EXPECT_EQ(Vantaro::Shared::TCompilerText::EscapeJsonString(QStringLiteral("a\"b\\c/d & <e> \u00e9\u20ac")),
            QStringLiteral("a\\\"b\\\\c/d & <e> \u00e9\u20ac"));
  EXPECT_EQ(Vantaro::Shared::TCompilerText::EscapeJsonString(QStringLiteral("\r\n\t\b\f") + QChar(0x01) + QChar(0x1f)),
            QStringLiteral("\\r\\n\\t\\b\\f\\u0001\\u001f"));
  // Between double quotes a shell still acts on the quote, the dollar sign, the backtick and the
  // backslash, so these four get a backslash: $HOME becomes \\$HOME and isn't expanded. Single
  // quotes and the percent sign have no meaning there and must stay unchanged.
  EXPECT_EQ(Vantaro::Shared::TCompilerText::EscapeShellDoubleQuoted(QStringLiteral("say \"$HOME\" `x` \\ 'y' 100%")),
            QStringLiteral("say \\\"\\$HOME\\\" \\`x\\` \\\\ 'y' 100%"));
}

// ---- Configuration text ----------------------------------------------------

TEST_F(CapacitorTest, TheConfigurationComesFromTheProjectOrTheProgramTemplate)
{
  // No JsonConfig: the program's template, placeholders filled, ID default.
  ASSERT_TRUE(Build(CapacitorProject(QString())).Success);
  QString Error;
  const QString Text = ReadText(Cap(QStringLiteral("capacitor.config.json")));
  const QJsonObject Config = CapacitorJson(Text, &Error);
  ASSERT_TRUE(Error.isEmpty()) << Error.toStdString() << "\n" << Text.toStdString();
  // The project names neither an ID nor a name, so this value and the name below are the defaults.
  EXPECT_EQ(Config.value(QStringLiteral("appId")).toString(), QStringLiteral("com.quorvel.vantaro"));
  EXPECT_EQ(Config.value(QStringLiteral("appName")).toString(), QStringLiteral("New app"));
  EXPECT_EQ(Config.value(QStringLiteral("webDir")).toString(), QStringLiteral("www"));
  EXPECT_FALSE(Config.value(QStringLiteral("android")).toObject().contains(QStringLiteral("buildOptions")));
  // The placeholders begin and end with an underscore, so one left unfilled would show up here.
  // This holds only while the program's template and the default values contain no underscore
  // themselves.
  EXPECT_FALSE(Text.contains(QLatin1Char('_')));
  EXPECT_EQ(CapacitorJson(ReadText(Cap(QStringLiteral("package.json")))).value(QStringLiteral("name")).toString(),
            QStringLiteral("com.quorvel.vantaro"));

  // An element without a CDATA section counts as absent; an empty section is
  // the user's empty text.
  ASSERT_TRUE(Build(CapacitorProject(QStringLiteral("<Config><JsonConfig/></Config>"))).Success);
  EXPECT_EQ(CapacitorJson(ReadText(Cap(QStringLiteral("capacitor.config.json")))).value(QStringLiteral("webDir")),
            QStringLiteral("www"));
  // The user's empty text is no configuration Capacitor can read: refused,
  // naming the field, and no configuration written.
  QFile::remove(Cap(QStringLiteral("capacitor.config.json")));
  // The file of the previous build was deleted just before. Otherwise the check at the end of this
  // block, that no configuration exists, would find the old one and fail.
  const TCompileRecord Empty =
      Build(CapacitorProject(QStringLiteral("<Config><JsonConfig><![CDATA[]]></JsonConfig></Config>")));
  EXPECT_FALSE(Empty.Success);
  ASSERT_EQ(Empty.Errors.size(), 1);
  // Only the beginning is compared: the quoted value, the label of the option and the line. What
  // follows the line number is left open.
  EXPECT_TRUE(Empty.Errors.first().startsWith(QStringLiteral("Invalid value \"\" of the option \"JSON configuration\": the Capacitor "
                                                              "configuration is no JSON object: line 1")))
      << Empty.Errors.first().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("capacitor.config.json"))));

  // Every placeholder is replaced, case compared.
  ASSERT_TRUE(Build(CapacitorProject(QStringLiteral("<Config><JsonConfig><![CDATA[{\"appId\": \"_APP_ID_\", \"x\": "
                                                    "\"_APP_ID_ _app_id_\", \"appName\": \"_APP_NAME_\", "
                                                    "_SIGNING_OPTIONS_ \"y\": []}]]></JsonConfig></Config>"),
                                     QStringLiteral("<ID>x.y</ID><Name>N</Name>")))
                  .Success);
  // Compared as text because the spacing matters. The signing block is empty, so the spaces on
  // both sides of its placeholder meet and two remain before \"y\". The lower-case _app_id_
  // survives, and a line break is added at the end of the user's text.
  EXPECT_EQ(ReadText(Cap(QStringLiteral("capacitor.config.json"))),
            QStringLiteral("{\"appId\": \"x.y\", \"x\": \"x.y _app_id_\", \"appName\": \"N\",  \"y\": []}\r\n"));
}

// Each value contains the placeholder of another one, so no order of separate replacements could
// pass. With the ID filled first, the name would then replace _APP_NAME_ inside it; with the name
// filled first, the ID would replace the _APP_ID_ inside the name. The template has to be filled
// in a single pass that doesn't look at inserted text again.
TEST_F(CapacitorTest, AValueIsWrittenAsItStandsThoughItHoldsAPlaceholder)
{
  // Filled one after the other, the name went into the ID and the signing
  // block (empty here) into the name.
  WriteBytes(ProjectDir() + QStringLiteral("release.jks"), "key store");
  const TCompileRecord Run = Build(
      CapacitorProject(QStringLiteral("<Config><JsonConfig><![CDATA[{\"appId\": \"_APP_ID_\", \"appName\": "
                                      "\"_APP_NAME_\", \"android\": {_SIGNING_OPTIONS_ \"a\": 1}}]]></JsonConfig></Config>"
                                      "<Android><ReleaseSignKeystorePath>release.jks</ReleaseSignKeystorePath>"
                                      "<ReleaseSignKeystorePass>_APP_NAME_</ReleaseSignKeystorePass></Android>"),
                       QStringLiteral("<ID>com.example.x_APP_NAME_</ID><Name>My _SIGNING_OPTIONS_ app _APP_ID_</Name>")));
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  QString Error;
  const QJsonObject Config = CapacitorJson(ReadText(Cap(QStringLiteral("capacitor.config.json"))), &Error);
  ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
  EXPECT_EQ(Config.value(QStringLiteral("appId")).toString(), QStringLiteral("com.example.x_APP_NAME_"));
  EXPECT_EQ(Config.value(QStringLiteral("appName")).toString(), QStringLiteral("My _SIGNING_OPTIONS_ app _APP_ID_"));
  const QJsonObject Android = Config.value(QStringLiteral("android")).toObject();
  EXPECT_EQ(Android.value(QStringLiteral("buildOptions")).toObject().value(QStringLiteral("keystorePassword")).toString(),
            QStringLiteral("_APP_NAME_"));
  // This member follows the signing placeholder without a comma of its own in the template. That
  // it can be read shows that a filled block brings its trailing comma along, while an empty block
  // must leave none.
  EXPECT_EQ(Android.value(QStringLiteral("a")).toInt(), 1);
}

TEST_F(CapacitorTest, TheSigningBlockNeedsAnExistingKeyStore)
{
  WriteBytes(ProjectDir() + QStringLiteral("keys/release.jks"), "key store");
  struct TCase
  {
    const char* AndroidXml;
    const char* ReleaseType; // null: no signing block
  };
  // A package type of 1 gives AAB, while a missing or non-numeric one falls back to APK. The
  // second path takes a detour through keys/.. and must still come out as the plain absolute path.
  // For the missing key store, a given password alone must not bring the block back.
  for (const TCase& Case :
       {TCase{"<ReleaseSignKeystorePath>keys/release.jks</ReleaseSignKeystorePath>", "APK"},
        TCase{"<ReleaseSignKeystorePath>keys/../keys/release.jks</ReleaseSignKeystorePath>"
              "<ReleaseSignPackageType>1</ReleaseSignPackageType>",
              "AAB"},
        TCase{"<ReleaseSignKeystorePath>keys/release.jks</ReleaseSignKeystorePath>"
              "<ReleaseSignPackageType>x</ReleaseSignPackageType>",
              "APK"},
        TCase{"<ReleaseSignKeystorePath>keys/missing.jks</ReleaseSignKeystorePath>"
              "<ReleaseSignKeystorePass>secret</ReleaseSignKeystorePass>",
              nullptr},
        // An empty path names the project folder, which is no file.
        TCase{"<ReleaseSignKeystorePath></ReleaseSignKeystorePath>", nullptr}}) {
    SCOPED_TRACE(Case.AndroidXml);
    ASSERT_TRUE(Build(CapacitorProject(QStringLiteral("<Android>") + QLatin1String(Case.AndroidXml) +
                                       QStringLiteral("</Android>")))
                    .Success);
    QString Error;
    const QJsonObject Android = CapacitorJson(ReadText(Cap(QStringLiteral("capacitor.config.json"))), &Error)
                                    .value(QStringLiteral("android"))
                                    .toObject();
    // Has to come before the check for a missing block: broken JSON would give an empty object,
    // which has no buildOptions either.
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    if (!Case.ReleaseType) {
      EXPECT_FALSE(Android.contains(QStringLiteral("buildOptions")));
      continue;
    }
    const QJsonObject Signing = Android.value(QStringLiteral("buildOptions")).toObject();
    EXPECT_EQ(Signing.value(QStringLiteral("keystorePath")).toString(),
              ProjectDir() + QStringLiteral("keys/release.jks"));
    EXPECT_EQ(Signing.value(QStringLiteral("releaseType")).toString(), QLatin1String(Case.ReleaseType));
    EXPECT_EQ(Signing.value(QStringLiteral("signingType")).toString(), QStringLiteral("jarsigner"));
  }
}

// ---- Plug-in objects -------------------------------------------------------

TEST_F(CapacitorTest, PluginObjectsReplaceThePlaceholderInTableOrderInEveryMode)
{
  const QString Device = ObjectOf("device");
  const QString Orientation = ObjectOf("screenorientation");
  // With empty objects the expected text would be the same as with the placeholders simply
  // removed, and the comparisons below would prove nothing.
  ASSERT_FALSE(Device.isEmpty());
  ASSERT_FALSE(Orientation.isEmpty());

  // A preview build, with the project files not even asked for: the objects
  // are in app.js all the same, each placeholder (any case) replaced by the
  // device object directly followed by the orientation object.
  const QString Plugins = QStringLiteral("<Plugins><OrientationPlugin>true</OrientationPlugin>"
                                         "<DevicePlugin>1</DevicePlugin><DialogsPlugin>0</DialogsPlugin></Plugins>");
  // The project lists the orientation plug-in before the device plug-in, yet the device object
  // must come first, so the order isn't taken from the XML. Both true and 1 switch a plug-in on,
  // and 0 keeps dialogs out.
  const TCompileRecord Preview =
      Build(Project(QStringLiteral("<Capacitor>") + Plugins + QStringLiteral("</Capacitor>")), true);
  ASSERT_TRUE(Preview.Success);
  EXPECT_TRUE(Preview.Details.contains(QStringLiteral("Preparing the Capacitor plugins Javascript")));
  const QString Both = Device + Orientation;
  // The placeholder's own line break stays after the objects.
  const QString Expected = QStringLiteral("// head\r\n") + Both + QStringLiteral("\r\n// middle\r\n") + Both +
                           QStringLiteral("\r\n// tail\r\n");
  // Converted to std::string so that a failure prints readable text.
  EXPECT_EQ(AppJs().toStdString(), Expected.toStdString());
  // The element has no CreateConfig, so not even the folder may appear, although app.js has
  // received its plug-in objects.
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("capacitor")));

  // All five, in table order.
  ASSERT_TRUE(Build(Project(QStringLiteral("<Capacitor><Plugins><OrientationPlugin>1</OrientationPlugin>"
                                           "<InAppBrowserPlugin>1</InAppBrowserPlugin><SystemBarsPlugin>1"
                                           "</SystemBarsPlugin><DialogsPlugin>1</DialogsPlugin><DevicePlugin>1"
                                           "</DevicePlugin></Plugins></Capacitor>")))
                  .Success);
  // The project names these five in exactly the reverse order, so an implementation that followed
  // the XML would fail here.
  const QString All = Device + ObjectOf("dialogs") + ObjectOf("systembars") + ObjectOf("inappbrowser") + Orientation;
  EXPECT_TRUE(AppJs().startsWith(QStringLiteral("// head\r\n") + All + QStringLiteral("\r\n// middle\r\n")));

  // No Capacitor element: every flag false, the placeholders simply go.
  ASSERT_TRUE(Build(Project(QString())).Success);
  // Only the placeholder goes, its line break stays, which leaves an empty line in each of the two
  // places.
  EXPECT_EQ(AppJs(), QStringLiteral("// head\r\n\r\n// middle\r\n\r\n// tail\r\n"));
}

// ---- When the project files are written ------------------------------------

TEST_F(CapacitorTest, AMissingCapacitorElementIsReportedTwiceAndRemovesAnOldPackageJson)
{
  // Planted as if by an earlier build; without it the absence of the file at the end would prove
  // nothing.
  WriteBytes(Cap(QStringLiteral("package.json")), "{}");
  const TCompileRecord Run = Build(Project(QStringLiteral("<Name>App</Name>")));
  ASSERT_TRUE(Run.Success);
  // The message is a status and the build still succeeds. The count is exact, so a change that
  // drops one of the two reports or adds a third fails here.
  EXPECT_EQ(Run.Statuses.count(InvalidCapacitorConfig), 2);
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("package.json"))));
}

TEST_F(CapacitorTest, CreateConfigOffWritesNothingAndRemovesAnOldPackageJson)
{
  // Three ways of being off: no General element at all, the word false, and a word that isn't
  // recognised. Anything like yes counts as off and isn't an error.
  for (const char* CreateConfig : {"", "<General><CreateConfig>false</CreateConfig></General>",
                                   "<General><CreateConfig>yes</CreateConfig></General>"}) {
    SCOPED_TRACE(CreateConfig);
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    WriteBytes(CaseOut + QStringLiteral("capacitor/package.json"), "{}");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"),
                             QStringLiteral("<Capacitor>") + QLatin1String(CreateConfig) +
                                 QStringLiteral("<Platforms><IOS>1</IOS></Platforms><Plugins><DevicePlugin>1"
                                                "</DevicePlugin></Plugins></Capacitor>")),
                CaseOut);
    ASSERT_TRUE(Run.Success);
    // An element that exists but is switched off is a valid choice, so it must not be reported
    // like a missing one.
    EXPECT_FALSE(Run.HasStatus(InvalidCapacitorConfig));
    // The listing is empty both for an empty folder and for one that doesn't exist. It also proves
    // that the iOS platform being on brings no scripts while CreateConfig is off.
    EXPECT_EQ(QDir(CaseOut + QStringLiteral("capacitor")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    // The plug-in objects belong to the web app itself and don't depend on CreateConfig.
    EXPECT_TRUE(ReadText(CaseOut + QStringLiteral("www/app/scripts/app.js")).contains(ObjectOf("device")));
  }
}

TEST_F(CapacitorTest, ADebugBuildFromTheCommandLineSkipsOnlyThePictureWork)
{
  // Debug and command-line mode are both on, the only test here that sets the two together. The
  // output folder is new, so a missing splash file means that this run didn't write it. The
  // adaptive icon copies are still expected in the list below.
  const TCompileRecord Run =
      Build(CapacitorProject(QStringLiteral("<Platforms><IOS>1</IOS><Android>1</Android></Platforms>")), true, true);
  ASSERT_TRUE(Run.Success);
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the app splash screens")));
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the app icon for different platforms.")));
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("assets/splash.png"))));
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("assets/splash-dark.png"))));
  for (const char* Written : {"www/index.html", "www/app/scripts/app.js", "assets/icon-background.png",
                              "assets/icon-foreground.png", "capacitor.config.json", "package.json",
                              "capacitor_ios.bat", "capacitor_android.bat", "capacitor_android_run.bat",
                              "capacitor_ios.sh"})
    EXPECT_TRUE(QFileInfo(Cap(QLatin1String(Written))).isFile()) << Written;
}

TEST_F(CapacitorTest, WwwIsCopiedAfreshOnEveryRun)
{
  const QString App = CapacitorProject(QString());
  ASSERT_TRUE(Build(App).Success);
  // Two files are planted between the builds. The one in www must vanish, which shows that the
  // folder is emptied and not just written over. The one in node_modules must stay, which shows
  // that the cleaning stops at www; losing that folder would force npm to install everything
  // again.
  WriteBytes(Cap(QStringLiteral("www/stale.txt")), "left from an earlier build");
  WriteBytes(Cap(QStringLiteral("node_modules/kept.txt")), "the scripts' own files");
  ASSERT_TRUE(Build(App).Success);
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("www/stale.txt"))));
  EXPECT_EQ(ReadBytes(Cap(QStringLiteral("www/app/scripts/app.js"))),
            ReadBytes(Out() + QStringLiteral("www/app/scripts/app.js")));
  EXPECT_TRUE(QFileInfo::exists(Cap(QStringLiteral("node_modules/kept.txt"))));
}

// ---- Splash screens and adaptive icons -------------------------------------

TEST_F(CapacitorTest, SplashCopiesAreKeptUntilTheirSourceChanges)
{
  WriteBytes(ProjectDir() + QStringLiteral("splash.png"), PngOf(Qt::red));
  const QString App = CapacitorProject(QStringLiteral("<Splash><Image>splash.png</Image></Splash>"));
  const TCompileRecord First = Build(App);
  ASSERT_TRUE(First.Success);
  EXPECT_FALSE(First.HasStatus(SkippingSplash));
  // Without a dark splash the light source serves for both.
  EXPECT_EQ(ReadBytes(Cap(QStringLiteral("assets/splash.png"))), PngOf(Qt::red));
  EXPECT_EQ(ReadBytes(Cap(QStringLiteral("assets/splash-dark.png"))), PngOf(Qt::red));

  const TCompileRecord Second = Build(App);
  // The light and the dark copy are reported apart, and both must be skipped even though the dark
  // one has no source of its own.
  EXPECT_TRUE(Second.HasStatus(SkippingSplash));
  EXPECT_TRUE(Second.HasStatus(SkippingDarkSplash));

  // No modification time is set here, unlike in the icon tests. The new picture has another colour
  // and is made with an explicit size of 48, so it differs from the first in more than the moment
  // it was written.
  WriteBytes(ProjectDir() + QStringLiteral("splash.png"), PngOf(Qt::blue, 48));
  const TCompileRecord Third = Build(App);
  EXPECT_FALSE(Third.HasStatus(SkippingSplash));
  EXPECT_EQ(ReadBytes(Cap(QStringLiteral("assets/splash.png"))), PngOf(Qt::blue, 48));
}

TEST_F(CapacitorTest, WithoutAnySplashOrWithHalfAnAdaptiveIconTheAppIconServes)
{
  WriteBytes(ProjectDir() + QStringLiteral("fg.png"), PngOf(Qt::green));
  // Only the foreground is given. Both adaptive files must then come from the app icon, the
  // foreground too, so that a user's foreground never ends up over a background that wasn't made
  // for it.
  const TCompileRecord Run =
      Build(CapacitorProject(QStringLiteral("<Android><ForegroundIcon>fg.png</ForegroundIcon></Android>")));
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  const QByteArray AppIcon = ReadBytes(Out() + QStringLiteral("www/app/images/icon.png"));
  // An empty array could match an equally empty copy, so the source is checked before the
  // comparisons.
  ASSERT_FALSE(AppIcon.isEmpty());
  for (const char* Copy : {"assets/splash.png", "assets/splash-dark.png", "assets/icon-background.png",
                           "assets/icon-foreground.png"})
    EXPECT_EQ(ReadBytes(Cap(QLatin1String(Copy))), AppIcon) << Copy;
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the adaptative icons app for Android.")));

  // Both sources given: copied once, then kept.
  WriteBytes(ProjectDir() + QStringLiteral("bg.png"), PngOf(Qt::yellow));
  const QString Both =
      CapacitorProject(QStringLiteral("<Android><ForegroundIcon>fg.png</ForegroundIcon>"
                                      "<BackgroundIcon>bg.png</BackgroundIcon></Android>"));
  // The fallback copies of the build before already lie at both targets. They have to be replaced,
  // so finding a file there must not be taken as a sign that it is up to date.
  EXPECT_TRUE(Build(Both).HasStatus(QStringLiteral("Preparing the adaptative icons app for Android.")));
  EXPECT_EQ(ReadBytes(Cap(QStringLiteral("assets/icon-background.png"))), PngOf(Qt::yellow));
  EXPECT_EQ(ReadBytes(Cap(QStringLiteral("assets/icon-foreground.png"))), PngOf(Qt::green));
  EXPECT_TRUE(Build(Both).HasStatus(QStringLiteral("Skipping unmodified adaptative icons app for Android.")));
}

// ---- The app icon ----------------------------------------------------------

TEST_F(CapacitorTest, ASecondBuildOfAnUnchangedIconRemakesNoIcon)
{
  WriteBytes(ProjectDir() + QStringLiteral("logo.png"), PngOf(Qt::red, 64));
  // The web-app manifest on: its icon follows the compiler's changed flag,
  // which the Capacitor icon must not set by itself.
  const QString App = CapacitorProject(
      QString(), QStringLiteral("<Icon>logo.png</Icon><Webapp><CreateManifest>1</CreateManifest></Webapp>"));
  const QString IconOnly = Cap(QStringLiteral("assets/icon-only.png"));
  const TCompileRecord First = Build(App);
  ASSERT_TRUE(First.Success) << First.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(First.HasStatus(IconOnlyWritten));
  EXPECT_EQ(QImageReader(IconOnly).size(), QSize(1024, 1024));
  // Kept to compare with later builds: an unchanged time shows that the file wasn't rewritten,
  // even if a remake were to go unreported.
  const QDateTime Made = QFileInfo(IconOnly).lastModified();

  // Two repeats rather than one, because the second build could skip correctly and still leave
  // something behind that makes the third one start over.
  for (const char* Run : {"second", "third"}) {
    SCOPED_TRACE(Run);
    const TCompileRecord Again = Build(App);
    ASSERT_TRUE(Again.Success);
    EXPECT_EQ(Again.Statuses.filter(IconWritten), QStringList());
    EXPECT_TRUE(Again.HasStatus(SkippingIcon));
    EXPECT_EQ(QImageReader(IconOnly).size(), QSize(1024, 1024));
    EXPECT_EQ(QFileInfo(IconOnly).lastModified(), Made);
  }

  // Removed by hand: made again alone, the other icons stay as they are.
  ASSERT_TRUE(QFile::remove(IconOnly));
  const TCompileRecord Missing = Build(App);
  // The list must hold this single entry. Any other icon made again would add a message with the
  // same ending, and the comparison would fail.
  EXPECT_EQ(Missing.Statuses.filter(IconWritten), QStringList{IconOnlyWritten});
  EXPECT_EQ(QImageReader(IconOnly).size(), QSize(1024, 1024));

  // A new icon: every icon made from it.
  WriteBytes(ProjectDir() + QStringLiteral("logo.png"), PngOf(Qt::blue, 64));
  // The new logo is written shortly after the first and also made with size 64. Moving its time a
  // minute ahead makes the change plain whatever the resolution of the file system's clock.
  SetModified(ProjectDir() + QStringLiteral("logo.png"), QDateTime::currentDateTimeUtc().addSecs(60));
  const TCompileRecord Changed = Build(App);
  EXPECT_TRUE(Changed.HasStatus(IconOnlyWritten));
  EXPECT_TRUE(Changed.HasStatus(QStringLiteral("Preparing the \"webappicon.png\" app icon.")));
  // The messages tell only that icons were made. The middle pixel of the 1024 by 1024 picture
  // tells that they were made from the blue logo.
  EXPECT_EQ(QImage(IconOnly).pixelColor(512, 512), QColor(Qt::blue));
}

TEST_F(CapacitorTest, ACancelBetweenTheIconCopyAndItsConversionRemakesTheIconNextTime)
{
  WriteBytes(ProjectDir() + QStringLiteral("logo.png"), PngOf(Qt::red, 64));
  const QString App = CapacitorProject(QString(), QStringLiteral("<Icon>logo.png</Icon>"));
  // A complete first build leaves a valid red icon-only.png. That old file is what the run after
  // the cancel could wrongly take for finished.
  ASSERT_TRUE(Build(App).Success);

  // The new icon reaches the Capacitor copy, then the build stops.
  WriteBytes(ProjectDir() + QStringLiteral("logo.png"), PngOf(Qt::blue, 64));
  SetModified(ProjectDir() + QStringLiteral("logo.png"), QDateTime::currentDateTimeUtc().addSecs(60));
  // At this point the Capacitor copy already equals the new logo while icon-only.png is still the
  // red one. A next build that compared only the logo with its copy would see no change and keep
  // the old icon for good.
  const TCompileRecord Cancelled =
      Build(App, false, false, QStringLiteral("Prepare the app icon for Capacitor"));
  EXPECT_TRUE(Cancelled.Cancelled);
  EXPECT_FALSE(Cancelled.HasStatus(IconOnlyWritten));

  const TCompileRecord Next = Build(App);
  ASSERT_TRUE(Next.Success);
  EXPECT_TRUE(Next.HasStatus(IconOnlyWritten));
  EXPECT_EQ(QImage(Cap(QStringLiteral("assets/icon-only.png"))).pixelColor(512, 512), QColor(Qt::blue));
}

TEST_F(CapacitorTest, ACancelDuringTheSplashWorkLeavesTheConfigurationAndScriptsUnwritten)
{
  const TCompileRecord Run = Build(CapacitorProject(QStringLiteral("<Platforms><IOS>1</IOS></Platforms>")), false,
                                   false, QStringLiteral("Preparing the app splash screens"));
  EXPECT_FALSE(Run.Success);
  EXPECT_TRUE(Run.Cancelled);
  // Www is copied before the splash work, so it is there. The configuration, the scripts and
  // package.json come later and must be missing; moving one of these steps ahead of the pictures
  // would break this test.
  EXPECT_TRUE(QFileInfo::exists(Cap(QStringLiteral("www/index.html"))));
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("capacitor.config.json"))));
  EXPECT_FALSE(QFileInfo::exists(Cap(QStringLiteral("capacitor_ios.sh"))));
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the Capacitor package.json")));
}

// ---- Build scripts ---------------------------------------------------------

TEST_F(CapacitorTest, TheTargetPlatformsChooseTheScripts)
{
  struct TCase
  {
    const char* Platforms;
    QStringList Scripts;
  };
  // The folder also holds the JSON files, www and assets, so only the scripts are listed.
  const QStringList Filter = {QStringLiteral("*.bat"), QStringLiteral("*.sh")};
  for (const TCase& Case :
       {TCase{"<IOS>1</IOS><Android>1</Android>",
              {QStringLiteral("capacitor_android.bat"), QStringLiteral("capacitor_android_run.bat"),
               QStringLiteral("capacitor_ios.bat"), QStringLiteral("capacitor_ios.sh")}},
        TCase{"<Android>true</Android>",
              {QStringLiteral("capacitor_android.bat"), QStringLiteral("capacitor_android_run.bat")}},
        TCase{"<IOS>true</IOS>", {QStringLiteral("capacitor_ios.bat"), QStringLiteral("capacitor_ios.sh")}},
        TCase{"<IOS>TRUE</IOS>", {}}}) {
    SCOPED_TRACE(Case.Platforms);
    // A folder for each case, since scripts left by an earlier case would show up in the listing
    // of the next one.
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run = Compile(
        WriteProject(CaseWork.path() + QStringLiteral("/App"),
                     QStringLiteral("<Capacitor><General><CreateConfig>1</CreateConfig></General><Platforms>") +
                         QLatin1String(Case.Platforms) + QStringLiteral("</Platforms></Capacitor>")),
        CaseOut);
    ASSERT_TRUE(Run.Success);
    // The listing is sorted by name, so the expected scripts must be given in alphabetical order.
    // The last case expects none because TRUE in capitals doesn't count as on.
    EXPECT_EQ(QDir(CaseOut + QStringLiteral("capacitor")).entryList(Filter, QDir::Files, QDir::Name), Case.Scripts);
    EXPECT_EQ(Run.HasStatus(QStringLiteral("Preparing the batch files for Capacitor")), !Case.Scripts.isEmpty());
  }
}

TEST_F(CapacitorTest, BatchFilesFollowTheirPlatformsOptions)
{
  // Sets up the edge cases checked below: Android has an empty CapacitorVersion and iOS has none,
  // no user commands are given, and the custom list has a blank line between its two names.
  const TCompileRecord Run = Build(CapacitorProject(
      QStringLiteral("<Platforms><IOS>1</IOS><Android>1</Android></Platforms>"
                     "<Plugins><SystemBarsPlugin>1</SystemBarsPlugin><Custom><![CDATA[one\n\ntwo]]></Custom></Plugins>"
                     "<Android><CapacitorVersion></CapacitorVersion></Android>")));
  ASSERT_TRUE(Run.Success);
  const QString Ios = ReadText(Cap(QStringLiteral("capacitor_ios.bat")));
  const QString Android = ReadText(Cap(QStringLiteral("capacitor_android.bat")));
  const QString AndroidRun = ReadText(Cap(QStringLiteral("capacitor_android_run.bat")));

  // Versions: an absent element is the word latest, an empty one no version;
  // the version command takes Android's VersionCode on both platforms.
  EXPECT_TRUE(Ios.contains(QStringLiteral("\r\nCALL NPM install \"@capacitor/ios@latest\"\r\n")));
  // With an empty version the @ goes too. A name ending in a lone @ would otherwise reach npm.
  EXPECT_TRUE(Android.contains(QStringLiteral("\r\nCALL NPM install \"@capacitor/android\"\r\n")));
  EXPECT_TRUE(Ios.contains(QStringLiteral("\r\nCALL NPX @capawesome/capver set \"1.0.0\"\r\n")));
  // Only the iOS file removes its platform folder, even without user commands.
  const QString Removal = QStringLiteral("\r\n\r\nREM Remove the iOS platform folder if exists\r\n"
                                         "if exist .\\platforms\\ios\\ ( RMDIR /Q /S .\\platforms\\ios\\ )\r\n\r\n");
  EXPECT_TRUE(Ios.contains(Removal));
  EXPECT_FALSE(Android.contains(QStringLiteral("RMDIR")));
  // Only the run variant runs the app.
  EXPECT_TRUE(AndroidRun.endsWith(QStringLiteral("CALL NPX cap build android\r\n\r\nECHO.\r\nECHO Run the app for on "
                                                 "the Android platform...\r\nECHO.\r\n\r\nCALL NPX cap run android\r\n"
                                                 "\r\nREM Pause the script execution, so we can view the script "
                                                 "results\r\nPAUSE\r\n")));
  EXPECT_FALSE(Android.contains(QStringLiteral("cap run")));
  EXPECT_FALSE(Ios.contains(QStringLiteral("cap run")));
  // A blank line of the custom list still gives its pair; SystemBars comes
  // with Capacitor's core and installs nothing.
  EXPECT_TRUE(Android.contains(QStringLiteral("\r\n\r\nREM Add the custom \"\" plugin for our app\r\n"
                                              "CALL NPM install \r\n\r\nREM Add the custom \"two\" plugin")));
  // The plug-in is switched on in this project, so its absence from all four scripts is a decision
  // of the writer. The search ignores case to catch the name in a comment or message as well.
  for (const QString& Script : {Ios, Android, AndroidRun, ReadText(Cap(QStringLiteral("capacitor_ios.sh")))})
    EXPECT_FALSE(Script.contains(QStringLiteral("System Bars"), Qt::CaseInsensitive));
}

} // namespace OWN
} // namespace
