// The Cordova steps: config.xml, package.json, the signing and Electron files
// and the build scripts (checked against hand-reviewed goldens for a project
// with every option changed), the escaping of project values, the plug-in
// objects in app.js, the incremental splash and icon work, and when each piece
// is written or kept.
#include "shared/compilermodule.h"
#include "shared/cordovaprojectwriter.h"
#include "shared/programpaths.h"

#include "compilertesting.h"
#include "support/hangguard.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <pugixml.hpp>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerModule;
using Vantaro::Shared::TCordovaProjectWriter;
using Vantaro::Shared::TProgramPaths;

// The tests look for these texts among the reported statuses. When the program's wording changes
// they must change too, or the checks that a status is absent would pass without testing anything.
const QString SkippingIcons = QStringLiteral("Skipping unmodified app icon to be processed.");
const QString SkippingAdaptive = QStringLiteral("Skipping unmodified adaptative icons app for Android.");
const QString InvalidCordovaConfig = QStringLiteral("Invalid information for Apache Cordova config");

// The placeholder on a line of its own, and once more in another letter case.
const char* CordovaAppJs()
{
  // The line feeds here come out as "\r\n" in the built app.js, as the exact texts expected
  // further down show.
  return "// head\n"
         "//__CORDOVA_PLUGINS_OBJECTS__\n"
         "// middle\n"
         "//__cordova_plugins_objects__\n"
         "// tail\n";
}

// Sets Error on each call, to an empty string on success, so one string can serve a row of calls.
// Bytes that do not parse give a null document whose object() is empty; the members read from it
// are then empty as well, which is why callers assert on Error before they compare values.
QJsonDocument CordovaJson(const QByteArray& Bytes, QString* Error)
{
  QJsonParseError Parse;
  const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Parse);
  *Error = Parse.error == QJsonParseError::NoError ? QString() : Parse.errorString();
  return Document;
}

// Each test has its own instance, with the project in App/ and the output in out/ below Work,
// which is deleted with it. Builds made within one test share that output folder, and the tests
// about kept, skipped or remade files depend on this.
class CordovaTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteFakeTemplate(Home);
    // Written after the fake template, so this app.js with its two placeholders is the one the
    // builds start from.
    WriteBytes(Home.UserFolder() + QStringLiteral("Template/www/app/scripts/app.js"), CordovaAppJs());
    TProgramPaths::SetProgramFolderOverride(StagedProgramDir());
  }
  // The override is static and would outlast the fixture. Clearing it here also covers a test that
  // has put its own folder in place of the one from SetUp.
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  // The folders end in a slash so that a relative name can simply be appended: Cdv of "config.xml"
  // is config.xml in out/cordova/ below Work.
  QString ProjectDir() const { return Work.path() + QStringLiteral("/App/"); }
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString Cdv(const QString& Name) const { return Out() + QStringLiteral("cordova/") + Name; }
  // Uses the same App folder each time, so a test can replace its project with one that has other
  // options and build again into the output of the first.
  QString Project(const QString& AppXml) { return WriteProject(Work.path() + QStringLiteral("/App"), AppXml); }
  // A project whose Cordova element (CreateConfig on) holds CordovaXml and
  // whose App holds the rest.
  QString CordovaProject(const QString& CordovaXml, const QString& Rest = QString())
  {
    // The General element is already closed when CordovaXml begins. Options that belong in General
    // therefore cannot be passed this way without making a second General element; the test of the
    // config.xml defaults puts its project together itself for that reason.
    return Project(Rest + QStringLiteral("<Cordova><General><CreateConfig>1</CreateConfig></General>") + CordovaXml +
                   QStringLiteral("</Cordova>"));
  }
  // Debug and CommandLine default to the command-line debug build, which
  // writes every Cordova file but converts no changed splash source.
  TCompileRecord Build(const QString& App, bool Debug = true, bool CommandLine = true,
                       const QString& CancelAt = QString())
  {
    // The tests use three pairs of modes: true and true for the command-line debug build, true and
    // false for the preview, which writes no Cordova project, and false and false for the full
    // build, which also converts changed splash sources. CancelAt names the status text at which
    // the build is to be cancelled.
    return Compile(
        App, Out(),
        [&](TCompilerModule& Compiler) {
          Compiler.SetInDebugMode(Debug);
          Compiler.SetInCommandLineMode(CommandLine);
        },
        CancelAt);
  }
  QString AppJs() const { return ReadText(Out() + QStringLiteral("www/app/scripts/app.js")); }
  // The node returned is only a handle into Doc, so the caller must keep Doc alive as long as it
  // uses the node. Bytes may go at the end of this function because load_buffer works on its own
  // copy. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  pugi::xml_node ConfigWidget(pugi::xml_document& Doc) const
  {
    const QByteArray Bytes = ReadBytes(Cdv(QStringLiteral("config.xml")));
    const pugi::xml_parse_result Parsed = Doc.load_buffer(Bytes.constData(), size_t(Bytes.size()));
    EXPECT_TRUE(Parsed) << Parsed.description();
    return Doc.child("widget");
  }
  // Gives "<missing>" when the widget has no such preference, so that a failed comparison tells an
  // absent preference from one with an empty value. Only direct children of the widget are
  // searched.
  static QString Preference(pugi::xml_node Widget, const char* Name)
  {
    const pugi::xml_node Node = Widget.find_child_by_attribute("preference", "name", Name);
    return Node ? QString::fromUtf8(Node.attribute("value").value()) : QStringLiteral("<missing>");
  }

  TTempHome Home;
  QTemporaryDir Work;
};

// ---- The reviewed files ----------------------------------------------------

TEST_F(CordovaTest, EveryOptionChangedGivesTheReviewedFiles)
{
  for (const char* Image : {"icons/bg.png", "icons/fg.png"})
    WriteBytes(ProjectDir() + QLatin1String(Image), PngOf(Qt::darkCyan));
  // The content does not matter here, but the files have to exist: a certificate path that is no
  // file leaves the signing out of the Windows build file, as a later test shows.
  for (const char* Certificate : {"certs/debug.pfx", "certs/release.pfx"})
    WriteBytes(ProjectDir() + QLatin1String(Certificate), "certificate");
  const QString App =
      Project(QString::fromUtf8(ReadBytes(TestDataDir(QStringLiteral("cordova")) + QStringLiteral("/alloptions.xml"))));
  const TCompileRecord Run = Build(App);
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  // Bom and LineBreak describe the raw bytes of a file. They are checked first, because the text
  // is then brought to one form for the comparison with its golden and both differences disappear.
  struct TGolden
  {
    const char* Name;
    bool Bom;
    const char* LineBreak;
  };
  for (const TGolden& Golden :
       // The JSON files carry no byte-order mark: Cordova reads package.json
       // with a plain JSON parser, which refuses one.
       {TGolden{"config.xml", true, "\r\n"}, TGolden{"package.json", false, "\r\n"},
        TGolden{"android_sign.json", false, "\r\n"}, TGolden{"electron_win_build.json", false, "\r\n"},
        TGolden{"electron_mac_build.json", false, "\r\n"}, TGolden{"electron_settings.json", false, "\r\n"},
        // ShellEOL 1 gives the signing file lone carriage returns...
        TGolden{"ios_sign.json", false, "\r"}, TGolden{"cordova_android_release.bat", true, "\r\n"},
        // ...but never the scripts: no shell could run them.
        TGolden{"cordova_electron_run.sh", false, "\n"}}) {
    SCOPED_TRACE(Golden.Name);
    const QString Name = QLatin1String(Golden.Name);
    QByteArray Bytes = ReadBytes(Cdv(Name));
    ASSERT_FALSE(Bytes.isEmpty());
    EXPECT_EQ(Bytes.startsWith("\xEF\xBB\xBF"), Golden.Bom);
    EXPECT_TRUE(Bytes.endsWith(Golden.LineBreak));
    // The mark has been checked by now and is taken off, so that it does not count as a difference
    // from the golden.
    if (Golden.Bom)
      Bytes.remove(0, 3);
    // endsWith sees only the last line break. The search for the other character extends the check
    // to the whole file, so a single "\r\n" in the middle is found too.
    if (QByteArray(Golden.LineBreak) == "\r") {
      EXPECT_FALSE(Bytes.contains('\n'));
    }
    // A text that ends in "\r\n" also ends in "\n", so the check above would accept Windows line
    // ends in a shell script. Looking for a carriage return rules them out.
    if (QByteArray(Golden.LineBreak) == "\n") {
      EXPECT_FALSE(Bytes.contains('\r'));
    }
    // The goldens are kept with line feeds and the two folders as words.
    const QString Actual = QString::fromUtf8(Bytes)
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                               .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                               .replace(Out(), QStringLiteral("<output folder>/"))
                               .replace(ProjectDir(), QStringLiteral("<project folder>/"));
    // Actual now holds line feeds only. Its "\r\n" pairs were replaced before the lone carriage
    // returns; the other way round, each pair would have become two line feeds.
    const QString Expected =
        QString::fromUtf8(ReadBytes(TestDataDir(QStringLiteral("cordova")) + QStringLiteral("/expected/") + Name));
    // The whole text goes to a file in the temporary folder, and ADD_FAILURE does not end the
    // test, so one run collects the actual text of each golden that differs.
    if (Actual != Expected) {
      const QString Dump = QDir::tempPath() + QStringLiteral("/cordova-golden-actual/") + Name;
      WriteBytes(Dump, Actual.toUtf8());
      ADD_FAILURE() << "differs from its golden; the actual text is in " << Dump.toStdString();
    }
  }

  // The user's batch commands keep the line feeds they were stored with; the
  // file turns them into the batch file's own line ends.
  QByteArray Batch = ReadBytes(Cdv(QStringLiteral("cordova_android_release.bat")));
  // The byte-order mark is followed at once by a line break, which leaves it on a line of its own
  // instead of in front of the first REM.
  EXPECT_TRUE(Batch.startsWith("\xEF\xBB\xBF\r\nREM Created"));
  EXPECT_TRUE(Batch.contains("\r\necho Android start 1\r\necho Android start 2\r\n"));
  // With the pairs taken out, a line feed that is left must have stood alone. The replace changes
  // Batch itself, so this check has to come last.
  EXPECT_FALSE(Batch.replace("\r\n", "").contains('\n'));

  // Exactly the scripts of the three platforms.
  QStringList Scripts = QDir(Out() + QStringLiteral("cordova")).entryList({QStringLiteral("cordova_*")}, QDir::Files);
  // Sorted here so that the comparison does not depend on the order entryList uses. Thirteen names
  // are expected: four batch files for Android, three pairs of batch and shell script for
  // Electron, and one batch file and two shell scripts for iOS.
  Scripts.sort();
  EXPECT_EQ(Scripts,
            (QStringList{QStringLiteral("cordova_android_debug.bat"), QStringLiteral("cordova_android_release.bat"),
                         QStringLiteral("cordova_android_run.bat"), QStringLiteral("cordova_android_simulate.bat"),
                         QStringLiteral("cordova_electron_debug.bat"), QStringLiteral("cordova_electron_debug.sh"),
                         QStringLiteral("cordova_electron_release.bat"), QStringLiteral("cordova_electron_release.sh"),
                         QStringLiteral("cordova_electron_run.bat"), QStringLiteral("cordova_electron_run.sh"),
                         QStringLiteral("cordova_ios.bat"), QStringLiteral("cordova_ios_debug.sh"),
                         QStringLiteral("cordova_ios_release.sh")}));
}

// ---- Escaping --------------------------------------------------------------

TEST_F(CordovaTest, ProjectValuesThatBreakJsonOrXmlAreEscapedInEveryFile)
{
  // Project texts as the project file holds them, and the values they stand for.
  struct TCase
  {
    const char* Xml;
    const char* Value;
  };
  // Each text breaks a different rule. A backslash at the end would escape the closing quote of a
  // JSON string, a raw line break or tab is not allowed inside one, and "</widget>" or "]]>" would
  // end an XML element or a CDATA section too early.
  for (const TCase& Case :
       {TCase{"Tom &quot;Q&quot; &amp; Jerry &lt;3", "Tom \"Q\" & Jerry <3"},
        TCase{"C:\\Apps\\My app\\", "C:\\Apps\\My app\\"}, TCase{"one&#10;two\tthree", "one\ntwo\tthree"},
        TCase{"&lt;/widget&gt; ]]&gt; 'single'", "</widget> ]]> 'single'"}}) {
    SCOPED_TRACE(Case.Value);
    // Each case has folders of its own, so a file left by the case before cannot stand in for one
    // that this build failed to write.
    QTemporaryDir CaseWork;
    const QString Dir = CaseWork.path() + QStringLiteral("/App");
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const QString Text = QString::fromUtf8(Case.Xml);
    const QString Value = QString::fromUtf8(Case.Value);
    WriteBytes(Dir + QStringLiteral("/win.pfx"), "certificate");
    // Both values go in with a single arg call, which fills the markers in one pass. A text that
    // itself held something like "%1" would come through unchanged.
    const auto Element = [&](const char* Name) { return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(Name), Text); };
    // Text carries XML entities and goes between ordinary tags. The build flags stand in a CDATA
    // section, where entities are not decoded, and therefore take Value instead.
    const QString App = WriteProject(
        // The ID and the version have rules of their own that such texts
        // break (TOptionRules); the other values take any text.
        Dir, QStringLiteral("<ID>com.quorvel.escaping</ID><Version>1.0.0</Version>") + Element("Name") +
                 Element("ShortName") + Element("Description") +
                 Element("AuthorName") + Element("AuthorUrl") +
                 QStringLiteral("<Cordova><General><CreateConfig>1</CreateConfig><StatusBarStyle>") + Text +
                 QStringLiteral("</StatusBarStyle></General>"
                                "<Platforms><Android>1</Android><Electron>1</Electron><IOS>1</IOS></Platforms>"
                                "<Android><ReleaseSignKeystorePath>release.jks</ReleaseSignKeystorePath>") +
                 Element("ReleaseSignKeystorePass") + Element("ReleaseSignPrivateKeyAlias") +
                 QStringLiteral("</Android><Electron><ReleaseWindowsSignCertFilePath>win.pfx"
                                "</ReleaseWindowsSignCertFilePath>") +
                 Element("ReleaseWindowsSignCertPassword") + Element("SignMacStoreIdentity") +
                 QStringLiteral("<SignMacStoreEntitlements>e.plist</SignMacStoreEntitlements></Electron><IOS>") +
                 Element("DebugSignCodeIdentity") + Element("DebugSignDevTeam") +
                 QStringLiteral("<DebugSignBuildFlags><![CDATA[") + Value +
                 QStringLiteral("]]></DebugSignBuildFlags></IOS>") + QStringLiteral("</Cordova>"));
    const TCompileRecord Run = Compile(App, CaseOut, [](TCompilerModule& Compiler) {
      Compiler.SetInDebugMode(true);
      Compiler.SetInCommandLineMode(true);
    });
    ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    // The stated return type turns the sum into a QString at once, even where + is set up to give
    // a string builder that still refers to its temporary parts.
    const auto File = [&](const char* Name) -> QString {
      return CaseOut + QStringLiteral("cordova/") + QLatin1String(Name);
    };

    QString Error;
    const QJsonObject Package = CordovaJson(ReadBytes(File("package.json")), &Error).object();
    ASSERT_TRUE(Error.isEmpty()) << "package.json: " << Error.toStdString();
    for (const char* Member : {"displayName", "description"})
      EXPECT_EQ(Package.value(QLatin1String(Member)).toString(), Value) << Member;

    const QJsonObject Release = CordovaJson(ReadBytes(File("android_sign.json")), &Error)
                                    .object()[QStringLiteral("android")][QStringLiteral("release")]
                                    .toObject();
    ASSERT_TRUE(Error.isEmpty()) << "android_sign.json: " << Error.toStdString();
    EXPECT_EQ(Release[QStringLiteral("storePassword")].toString(), Value);
    EXPECT_EQ(Release[QStringLiteral("alias")].toString(), Value);
    // The project holds a relative path and the signing file a full one. No release.jks was
    // written for this case, so the keystore is named without having to exist, unlike the Windows
    // certificate.
    EXPECT_EQ(Release[QStringLiteral("keystore")].toString(), Dir + QStringLiteral("/release.jks"));

    const QJsonObject Windows = CordovaJson(ReadBytes(File("electron_win_build.json")), &Error)
                                    .object()[QStringLiteral("electron")][QStringLiteral("windows")]
                                    .toObject();
    ASSERT_TRUE(Error.isEmpty()) << "electron_win_build.json: " << Error.toStdString();
    EXPECT_EQ(
        Windows[QStringLiteral("signing")][QStringLiteral("release")][QStringLiteral("certificatePassword")].toString(),
        Value);
    const QJsonObject Mac = CordovaJson(ReadBytes(File("electron_mac_build.json")), &Error).object();
    ASSERT_TRUE(Error.isEmpty()) << "electron_mac_build.json: " << Error.toStdString();
    EXPECT_EQ(Mac[QStringLiteral("electron")][QStringLiteral("mac")][QStringLiteral("signing")][QStringLiteral("store")]
                 [QStringLiteral("identity")]
                     .toString(),
              Value);

    const QJsonObject IOSDebug = CordovaJson(ReadBytes(File("ios_sign.json")), &Error)
                                     .object()[QStringLiteral("ios")][QStringLiteral("debug")]
                                     .toObject();
    ASSERT_TRUE(Error.isEmpty()) << "ios_sign.json: " << Error.toStdString();
    EXPECT_EQ(IOSDebug[QStringLiteral("codeSignIdentity")].toString(), Value);
    EXPECT_EQ(IOSDebug[QStringLiteral("developmentTeam")].toString(), Value);
    // One build flag per line of the text.
    QStringList Flags;
    for (const QJsonValue Flag : IOSDebug[QStringLiteral("buildFlag")].toArray())
      Flags << Flag.toString();
    // (A CDATA section cannot hold its own end, so that value never gets there.)
    if (!Value.contains(QStringLiteral("]]>"))) {
      // "one\ntwo\tthree" gives two flags, "one" and "two\tthree". Joining them with a line feed
      // must give the stored text again, which also shows that nothing was trimmed or lost.
      EXPECT_EQ(Flags.join(QLatin1Char('\n')), Value);
    }

    pugi::xml_document Doc;
    const QByteArray Config = ReadBytes(File("config.xml"));
    ASSERT_TRUE(Doc.load_buffer(Config.constData(), size_t(Config.size())));
    const pugi::xml_node Widget = Doc.child("widget");
    EXPECT_EQ(QString::fromUtf8(Widget.child("name").text().get()), Value);
    // The attribute is stricter than the element text: an XML parser turns a raw line break or tab
    // in an attribute value into a space. The value comes back whole only if config.xml holds them
    // as character references.
    EXPECT_EQ(QString::fromUtf8(Widget.child("name").attribute("short").value()), Value);
    EXPECT_EQ(QString::fromUtf8(Widget.child("description").text().get()), Value);
    EXPECT_EQ(QString::fromUtf8(Widget.child("author").text().get()), Value);
    EXPECT_EQ(QString::fromUtf8(Widget.child("author").attribute("href").value()), Value);
    EXPECT_EQ(Preference(Widget, "StatusBarStyle"), Value);
    // One widget: a value spelling the closing tag did not end it early.
    EXPECT_EQ(std::distance(Doc.children("widget").begin(), Doc.children("widget").end()), 1);
  }
}

// ---- Plug-in objects -------------------------------------------------------

TEST_F(CordovaTest, ChosenPluginObjectsFillThePlaceholderInTableOrderInEveryMode)
{
  const auto Object = [](const char* Folder) {
    return TProgramPaths::GetCordovaPluginObjectJavascript(QLatin1String(Folder));
  };
  // The environment's preview (debug, not the command line) writes no
  // Cordova project, but its app.js still holds the objects.
  const TCompileRecord Run =
      Build(CordovaProject(QStringLiteral("<Plugins><CameraPlugin>1</CameraPlugin><DevicePlugin>true</DevicePlugin>"
                                          "<FilesPlugin>1</FilesPlugin><Media>0</Media></Plugins>")),
            true, false);
  // CameraPlugin is switched on with 1 and DevicePlugin with true, while Media has 0 and must add
  // nothing to the objects expected below.
  ASSERT_TRUE(Run.Success);
  EXPECT_TRUE(Run.Details.contains(QStringLiteral("Preparing the Apache Cordova plugins Javascript")));
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("cordova")));
  // Files before Device before Camera, nothing between them, both
  // placeholders replaced (each leaves its own line end behind).
  const QString Objects = Object("file") + Object("device") + Object("camera");
  // Makes sure there is something to compare. If the scripts were not found and came back empty,
  // the check of app.js could pass with two empty placeholders.
  ASSERT_TRUE(Objects.contains(QStringLiteral("var CordovaFile =")));
  EXPECT_EQ(AppJs(), QStringLiteral("// head\r\n") + Objects + QStringLiteral("\r\n// middle\r\n") + Objects +
                         QStringLiteral("\r\n// tail\r\n"));

  // Neither a project without a Cordova element nor one with an empty element has plug-ins. The
  // placeholders must still go, each leaving an empty line, or the marker text would stay in the
  // app.
  for (const QString& Xml : {QString(), QStringLiteral("<Cordova />")}) {
    SCOPED_TRACE(Xml.toStdString());
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    ASSERT_TRUE(Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), Xml), CaseOut).Success);
    EXPECT_EQ(ReadText(CaseOut + QStringLiteral("www/app/scripts/app.js")),
              QStringLiteral("// head\r\n\r\n// middle\r\n\r\n// tail\r\n"));
  }
}

TEST_F(CordovaTest, EveryPluginObjectScriptIsShipped)
{
  // A row added to the plug-in table needs its files shipped as well: an object script that
  // declares a "var Cordova..." and mentions its package, and the declarations and completions for
  // the editor.
  for (const TCordovaProjectWriter::TPluginDef& Plugin : TCordovaProjectWriter::StandardPlugins()) {
    SCOPED_TRACE(Plugin.ObjectFolder);
    const QString Script = TProgramPaths::GetCordovaPluginObjectJavascript(QLatin1String(Plugin.ObjectFolder));
    EXPECT_TRUE(Script.contains(QStringLiteral("var Cordova")));
    EXPECT_TRUE(Script.contains(QLatin1String(Plugin.Package)));
    EXPECT_TRUE(QFileInfo::exists(
        TProgramPaths::GetMonacoEditorCordovaPluginJSDeclarations(QLatin1String(Plugin.ObjectFolder))));
    EXPECT_TRUE(QFileInfo::exists(
        TProgramPaths::GetMonacoEditorCordovaPluginJSCompletions(QLatin1String(Plugin.ObjectFolder))));
  }
  // The script order starts with the device plug-in, whereas in app.js the file object comes
  // before the device object, so the two orders must not be merged. Wrapping the name in
  // std::string makes this a comparison of text and not of addresses.
  EXPECT_EQ(TCordovaProjectWriter::PluginsInScriptOrder().front()->Package, std::string("cordova-plugin-device"));
}

// ---- When the files are written ------------------------------------------

TEST_F(CordovaTest, ThePreviewAndAProjectWithoutCordovaLeaveTheCordovaFolderAlone)
{
  // An earlier release build left a project behind.
  const QString App = CordovaProject(QStringLiteral("<Platforms><Electron>1</Electron></Platforms>"));
  ASSERT_TRUE(Build(App).Success);
  const QByteArray Package = ReadBytes(Cdv(QStringLiteral("package.json")));
  ASSERT_FALSE(Package.isEmpty());
  // Content alone would not show that a file had been written again with the same text, so the
  // time of config.xml is kept as well.
  const QDateTime ConfigTime = QFileInfo(Cdv(QStringLiteral("config.xml"))).lastModified();

  // The environment's preview neither writes nor removes anything there.
  const TCompileRecord Preview = Build(App, true, false);
  ASSERT_TRUE(Preview.Success);
  EXPECT_EQ(ReadBytes(Cdv(QStringLiteral("package.json"))), Package);
  EXPECT_EQ(QFileInfo(Cdv(QStringLiteral("config.xml"))).lastModified(), ConfigTime);
  EXPECT_FALSE(Preview.HasStatus(QStringLiteral("Preparing the Apache Cordova app")));

  // Without a Cordova element both steps say so; package.json goes, the
  // rest stays.
  const TCompileRecord Without = Build(Project(QString()));
  ASSERT_TRUE(Without.Success);
  // The text is counted, not just looked for, since each of the two steps has to report it once.
  EXPECT_EQ(Without.Statuses.count(InvalidCordovaConfig), 2);
  EXPECT_FALSE(QFileInfo::exists(Cdv(QStringLiteral("package.json"))));
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("config.xml"))));

  // CreateConfig off: silently the same.
  const TCompileRecord Off = Build(Project(QStringLiteral("<Cordova><General /></Cordova>")));
  ASSERT_TRUE(Off.Success);
  EXPECT_FALSE(Off.HasStatus(InvalidCordovaConfig));
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("config.xml"))));
  // Only the first build had Electron chosen, so this script comes from there and has outlived the
  // three builds after it.
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("cordova_electron_run.sh"))));
}

TEST_F(CordovaTest, WwwIsCopiedAfreshOnEveryRun)
{
  const QString App = CordovaProject(QString());
  ASSERT_TRUE(Build(App).Success);
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("www/index.html"))));
  // A file that the built www folder does not contain. Copying over the old folder would leave it
  // in place, so its absence after the next build shows that the old copy was cleared first.
  WriteBytes(Cdv(QStringLiteral("www/stale.txt")), "left over");
  ASSERT_TRUE(Build(App).Success);
  EXPECT_FALSE(QFileInfo::exists(Cdv(QStringLiteral("www/stale.txt"))));
  // The copy must be taken after the placeholders in app.js were filled, or the two files would
  // differ.
  EXPECT_EQ(ReadBytes(Cdv(QStringLiteral("www/app/scripts/app.js"))),
            ReadBytes(Out() + QStringLiteral("www/app/scripts/app.js")));
  // Only the Cordova copy of the page loads cordova.js, once, before any other script.
  const QByteArray CordovaIndex = ReadBytes(Cdv(QStringLiteral("www/index.html")));
  EXPECT_EQ(CordovaIndex.count("<script src=\"cordova.js\"></script>"), 1);
  EXPECT_LT(CordovaIndex.indexOf("cordova.js"), CordovaIndex.indexOf("<script", CordovaIndex.indexOf("cordova.js") + 10));
  EXPECT_FALSE(ReadBytes(Out() + QStringLiteral("www/index.html")).contains("cordova.js"));
  // No platform chosen: no script and no signing file.
  EXPECT_TRUE(
      QDir(Out() + QStringLiteral("cordova"))
          .entryList({QStringLiteral("*.bat"), QStringLiteral("*.sh"), QStringLiteral("*_sign.json")}, QDir::Files)
          .isEmpty());
}

// ---- config.xml ------------------------------------------------------------

TEST_F(CordovaTest, ConfigXmlDefaultsAndTheChoicesThatChangeIt)
{
  // Flags and numbers are read strictly: "True" with a capital letter does not switch FullScreen
  // on, and "abc" as the target SDK gives 36. The cases with an empty CordovaXml show what a
  // project gets when it stores nothing.
  struct TCase
  {
    const char* CordovaXml;
    const char* Preference;
    const char* Value;
  };
  // The project file stores OverScroll only when it is turned off, so an
  // absent element means overscroll is allowed.
  for (const TCase& Case :
       {TCase{"", "disallowOverscroll", "false"},
        TCase{"<General><OverScroll>0</OverScroll></General>", "disallowOverscroll", "true"},
        TCase{"<General><OverScroll>1</OverScroll></General>", "disallowOverscroll", "false"},
        TCase{"", "orientation", "portrait"},
        TCase{"<General><Orientation>0</Orientation></General>", "orientation", "default"},
        TCase{"<General><Orientation>3</Orientation></General>", "orientation", ""}, TCase{"", "KeepRunning", "true"},
        TCase{"", "android-minSdkVersion", "24"},
        TCase{"<Android><AndroidTargetSdk>abc</AndroidTargetSdk></Android>", "android-targetSdkVersion", "36"},
        TCase{"<General><FullScreen>True</FullScreen></General>", "fullscreen", "false"},
        TCase{"", "AndroidEdgeToEdge", "true"}, TCase{"", "SplashScreenBackgroundColor", "#ffffff"}}) {
    SCOPED_TRACE(std::string(Case.CordovaXml) + " " + Case.Preference);
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    QString CordovaXml = QString::fromUtf8(Case.CordovaXml);
    // Puts CreateConfig into the General element the case already has, so the project ends up with
    // one such element: "<General><OverScroll>0" becomes
    // "<General><CreateConfig>1</CreateConfig><OverScroll>0". Cases without one get a General
    // element of their own in front.
    if (CordovaXml.contains(QStringLiteral("<General>")))
      CordovaXml.replace(QStringLiteral("<General>"), QStringLiteral("<General><CreateConfig>1</CreateConfig>"));
    else
      CordovaXml.prepend(QStringLiteral("<General><CreateConfig>1</CreateConfig></General>"));
    const QString App = WriteProject(CaseWork.path() + QStringLiteral("/App"),
                                     QStringLiteral("<Cordova>") + CordovaXml + QStringLiteral("</Cordova>"));
    ASSERT_TRUE(Compile(App, CaseOut, [](TCompilerModule& Compiler) {
                  Compiler.SetInDebugMode(true);
                  Compiler.SetInCommandLineMode(true);
                }).Success);
    pugi::xml_document Doc;
    const QByteArray Bytes = ReadBytes(CaseOut + QStringLiteral("cordova/config.xml"));
    ASSERT_TRUE(Doc.load_buffer(Bytes.constData(), size_t(Bytes.size())));
    const pugi::xml_node Node = Doc.child("widget").find_child_by_attribute("preference", "name", Case.Preference);
    ASSERT_TRUE(Node);
    // Orientation 3 is the case that has no expected value. Its preference element must still be
    // there, as asserted above, but without a value attribute, which is not the same as an
    // attribute that is empty.
    if (*Case.Value) {
      EXPECT_STREQ(Node.attribute("value").value(), Case.Value);
    } else {
      EXPECT_FALSE(Node.attribute("value"));
    }
  }
}

TEST_F(CordovaTest, ConfigXmlIdentityAndPlatformBlocks)
{
  const TCompileRecord Run =
      Build(CordovaProject(QStringLiteral("<Android><ID /></Android>"), QStringLiteral("<ShortName />")));
  ASSERT_TRUE(Run.Success);
  pugi::xml_document Doc;
  const pugi::xml_node Widget = ConfigWidget(Doc);
  EXPECT_STREQ(Widget.attribute("id").value(), "com.quorvel.vantaro");
  // Empty elements are not all treated alike: the empty Android ID leaves its attribute out
  // altogether, while the empty ShortName below still gives the attribute short.
  EXPECT_FALSE(Widget.attribute("android-packageName"));
  EXPECT_FALSE(Widget.attribute("ios-CFBundleIdentifier"));
  // A present but empty ShortName gives an empty short name.
  EXPECT_TRUE(Widget.child("name").attribute("short"));
  EXPECT_STREQ(Widget.child("name").attribute("short").value(), "");
  EXPECT_STREQ(Widget.child("name").text().get(), "New app");
  EXPECT_STREQ(Widget.child("description").text().get(), "New app");

  // Without adaptive icons: one Android icon block, no Fire OS block.
  int Android = 0;
  for (const pugi::xml_node Platform : Widget.children("platform")) {
    const std::string Name = Platform.attribute("name").value();
    EXPECT_NE(Name, "amazon-fireos");
    // Only Android blocks that hold icons are counted, so another Android block without icons does
    // not disturb the result.
    if (Name == "android" && Platform.child("icon")) {
      ++Android;
      // A plain icon set has six pictures and no foreground attribute. The foreground and
      // background pair belongs to adaptive icons, which this project does not set.
      EXPECT_EQ(std::distance(Platform.children("icon").begin(), Platform.children("icon").end()), 6);
      EXPECT_FALSE(Platform.child("icon").attribute("foreground"));
    }
  }
  EXPECT_EQ(Android, 1);
  // The iOS blocks name 18 icons and 28 splash screens; the web-view
  // preferences are on by default.
  const pugi::xml_node IOSIcons = Widget.find_child_by_attribute("platform", "name", "ios");
  EXPECT_EQ(std::distance(IOSIcons.children("icon").begin(), IOSIcons.children("icon").end()), 18);
  EXPECT_TRUE(IOSIcons.find_child_by_attribute("preference", "name", "WKWebViewOnly"));
  // The search above returns the first iOS block, which has to be the one with the icons. The
  // splash screens are then taken from the platform element right after it, so changing the order
  // of the blocks in config.xml breaks these counts.
  const pugi::xml_node IOSSplashes = IOSIcons.next_sibling("platform");
  EXPECT_EQ(std::distance(IOSSplashes.children("splash").begin(), IOSSplashes.children("splash").end()), 28);
  EXPECT_STREQ(IOSSplashes.last_child().attribute("src").value(), "res/screens/ios/Default@2x~ipad~comany~dark.png");
}

TEST_F(CordovaTest, ExtraXmlGoesJustBeforeTheClosingTagLineByLine)
{
  ASSERT_TRUE(Build(CordovaProject(QStringLiteral("<Config><ExtraXML><![CDATA[<preference name=\"A\" value=\"1\" />\n"
                                                  "<preference name=\"B\" value=\"2\" />]]></ExtraXML></Config>")))
                  .Success);
  const QString Config = ReadText(Cdv(QStringLiteral("config.xml")));
  // The match starts at the closing tag of the last platform block and runs to the end of the
  // file, so nothing can stand between that block, the extra lines and the closing widget tag. The
  // line feed between the two stored lines comes out as "\r\n".
  EXPECT_TRUE(Config.endsWith(QStringLiteral("  </platform>\r\n<preference name=\"A\" value=\"1\" />\r\n"
                                             "<preference name=\"B\" value=\"2\" />\r\n</widget>\r\n")));
  pugi::xml_document Doc;
  // Reading the second preference back through the parser shows that the extra text became real
  // children of the widget and that the file is still well-formed.
  EXPECT_EQ(Preference(ConfigWidget(Doc), "B"), QStringLiteral("2"));
}

// ---- Signing and Electron files -----------------------------------------

TEST_F(CordovaTest, SigningAndElectronFilesFollowTheirInputs)
{
  // Only the release keystore: the debug one is the project folder itself,
  // and the release package type left at its default is an app bundle.
  const QString App = CordovaProject(
      QStringLiteral("<Platforms><Android>1</Android><Electron>1</Electron><IOS>1</IOS></Platforms>"
                     "<Android><ReleaseSignKeystorePath>keys/r.jks</ReleaseSignKeystorePath></Android>"
                     "<Electron><DebugWindowsSignCertFilePath>missing.pfx</DebugWindowsSignCertFilePath>"
                     "<Settings><![CDATA[  \r\n ]]></Settings></Electron>"
                     "<IOS><ReleaseSignCodeIdentity>iPhone Distribution</ReleaseSignCodeIdentity></IOS>"));
  ASSERT_TRUE(Build(App).Success);
  QString Error;
  const QJsonObject Android = CordovaJson(ReadBytes(Cdv(QStringLiteral("android_sign.json"))), &Error)
                                  .object()[QStringLiteral("android")]
                                  .toObject();
  ASSERT_TRUE(Error.isEmpty());
  // A keystore path is completed with the project folder in front. With no debug keystore stored,
  // nothing follows the folder, and its bare path is what remains.
  EXPECT_EQ(Android[QStringLiteral("debug")][QStringLiteral("keystore")].toString(), ProjectDir());
  EXPECT_EQ(Android[QStringLiteral("debug")][QStringLiteral("packageType")].toString(), QStringLiteral("apk"));
  EXPECT_EQ(Android[QStringLiteral("release")][QStringLiteral("keystore")].toString(),
            ProjectDir() + QStringLiteral("keys/r.jks"));
  EXPECT_EQ(Android[QStringLiteral("release")][QStringLiteral("packageType")].toString(), QStringLiteral("bundle"));

  // A certificate that is no file leaves the signing out.
  EXPECT_EQ(ReadText(Cdv(QStringLiteral("electron_win_build.json"))),
            QStringLiteral("{\r\n  \"electron\": {\r\n    \"windows\": {\r\n      \"package\": [\"nsis\"],\r\n"
                           "      \"arch\": [\"x64\", \"ia32\"]\r\n    }\r\n  }\r\n}\r\n"));
  // Blank settings: the program's default settings, as they stand.
  EXPECT_EQ(ReadText(Cdv(QStringLiteral("electron_settings.json"))),
            ReadText(TProgramPaths::GetDefaultElectronSettingJsonPath())
                .replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  // The release identity alone makes no iOS signing file, and the scripts
  // then build without one.
  EXPECT_FALSE(QFileInfo::exists(Cdv(QStringLiteral("ios_sign.json"))));
  // The line feeds on both sides make this a match of the whole line, so a --buildConfig after
  // --release would fail it.
  EXPECT_TRUE(ReadText(Cdv(QStringLiteral("cordova_ios_release.sh")))
                  .contains(QStringLiteral("\nnpx cordova build ios --release\n")));

  // Without any keystore the earlier file stays, and the scripts still use it.
  const QByteArray Earlier = ReadBytes(Cdv(QStringLiteral("android_sign.json")));
  // The new project goes into the same App folder and builds into the same output, where the
  // signing file of the first build still lies.
  ASSERT_TRUE(Build(CordovaProject(QStringLiteral("<Platforms><Android>1</Android></Platforms>"))).Success);
  EXPECT_EQ(ReadBytes(Cdv(QStringLiteral("android_sign.json"))), Earlier);
  EXPECT_TRUE(ReadText(Cdv(QStringLiteral("cordova_android_run.bat")))
                  .contains(QStringLiteral("CALL NPX cordova run android --buildConfig \"") +
                            Cdv(QStringLiteral("android_sign.json")) + QStringLiteral("\"\r\n")));
}

TEST_F(CordovaTest, ElectronSettingsAreAnObjectEvenWithoutTheDefaultFile)
{
  // A program folder without Electron/settings.json.
  QTemporaryDir Program;
  // Takes the place of the folder set in SetUp until TearDown clears it. The path needs its slash
  // at the end, because the names of the program's files are appended directly.
  TProgramPaths::SetProgramFolderOverride(Program.path() + QLatin1Char('/'));
  ASSERT_TRUE(Build(CordovaProject(QStringLiteral("<Platforms><Electron>1</Electron></Platforms>"))).Success);
  // The file is written even when there is nothing to copy, and holds an empty object so that it
  // is still valid JSON.
  EXPECT_EQ(ReadText(Cdv(QStringLiteral("electron_settings.json"))), QStringLiteral("{}\r\n"));
}

// ---- Scripts ---------------------------------------------------------------

TEST_F(CordovaTest, ShellScriptsRunOnCaseSensitiveSystems)
{
  const QString App = CordovaProject(
      QStringLiteral("<Platforms><IOS>1</IOS><Electron>1</Electron></Platforms>"
                     "<Plugins><DevicePlugin>1</DevicePlugin><OrientationPlugin>1</OrientationPlugin>"
                     "<Custom><![CDATA[  cordova-plugin-x  ]]></Custom></Plugins>"
                     "<Config><ShellEOL>1</ShellEOL><ShellStart><![CDATA[echo one\r\n  echo two  \r\n]]></ShellStart>"
                     "</Config>"));
  // The project asks for carriage returns and stores its texts untidily, with "\r\n" breaks,
  // indented commands and spaces around the plug-in name. The checks below expect line feeds
  // throughout and trimmed commands and names.
  const TCompileRecord Run = Build(App);
  ASSERT_TRUE(Run.Success);
  for (const char* Name : {"cordova_ios_debug.sh", "cordova_ios_release.sh", "cordova_electron_run.sh",
                           "cordova_electron_debug.sh", "cordova_electron_release.sh"}) {
    SCOPED_TRACE(Name);
    const QString Path = Cdv(QLatin1String(Name));
    const QByteArray Bytes = ReadBytes(Path);
    EXPECT_TRUE(Bytes.startsWith("#!/bin/sh\n"));
    EXPECT_FALSE(Bytes.contains('\r'));
    EXPECT_TRUE(Bytes.endsWith("\n"));
    // The scripts must carry the execute permission, for the owner and for others alike, or they
    // could only be run by passing them to a shell by hand.
    EXPECT_TRUE(QFileInfo(Path).permissions() & QFileDevice::ExeOwner);
    EXPECT_TRUE(QFileInfo(Path).permissions() & QFileDevice::ExeOther);
    // The search minds letter case, so the "npx" lines that must be there do not match "NPX ".
    // These are spellings from the batch files, which would fail in a shell that tells capitals
    // from small letters.
    for (const char* Windows : {"NPX ", "NPM ", "READ ", "PAUSE", "ECHO"})
      EXPECT_FALSE(Bytes.contains(Windows)) << Windows;
    // A custom plug-in name is free text from the project and is put in single quotes, while the
    // names of the standard plug-ins are written without quotes.
    EXPECT_TRUE(Bytes.contains("\nnpx cordova plugin add 'cordova-plugin-x'\n"));
    EXPECT_TRUE(Bytes.contains("\n# Add the Orientation plugin for our app\nnpx cordova plugin add "
                               "cordova-plugin-screen-orientation\n"));
    // The shell itself accepts the script.
    QProcess Shell;
    // With -n the shell only reads the script and checks its syntax. No command in it is run, so
    // the test needs neither npx nor Cordova on the machine.
    Shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-n"), Path});
    // Also fails when /bin/sh cannot be started, and the time limit keeps a stuck shell from
    // blocking the whole run.
    ASSERT_TRUE(Shell.waitForFinished(Vantaro::Tests::HangGuardMs));
    EXPECT_EQ(Shell.exitCode(), 0) << Shell.readAllStandardError().toStdString();
  }
  // The stored text was "echo one", then "echo two" with spaces on both sides, both ending in
  // "\r\n". Each command comes out at the start of its own line, followed by one empty line.
  EXPECT_TRUE(ReadBytes(Cdv(QStringLiteral("cordova_ios_debug.sh")))
                  .contains("\n# Adding your Shell start commands to be executed\necho one\necho two\n\n"));
  EXPECT_TRUE(Run.HasStatus(QStringLiteral("Prepare shell file (run) for Electron")));
}

TEST_F(CordovaTest, BatchFilesPerPlatformAndVersionLine)
{
  struct TCase
  {
    const char* CordovaXml;
    const char* Line;
  };
  // An absent CordovaVersion gives "android@latest", but an empty one gives plain "android", so
  // the two must be kept apart. A home path gets a closing backslash, "C:\jdk" becoming "C:\jdk\",
  // which is why "%JAVA_HOME%bin\" needs no separator. A percent sign in a SET line is doubled, so
  // "100%" is written as "100%%".
  for (const TCase& Case :
       {TCase{"<Platforms><Android>1</Android></Platforms>", "CALL NPX cordova platform add \"android@latest\""},
        TCase{"<Platforms><Android>1</Android></Platforms><Android><CordovaVersion /></Android>",
              "CALL NPX cordova platform add \"android\"\r\n"},
        TCase{"<Platforms><Android>1</Android></Platforms>", "CALL adb logcat | findstr \"Web Console\""},
        TCase{"<Platforms><Android>1</Android></Platforms><Plugins><Custom><![CDATA[a\n\nb]]></Custom></Plugins>",
              "CALL NPX cordova plugin add \"a\"\r\n\r\nREM Add the custom \"\" plugin for our app\r\n"
              "CALL NPX cordova plugin add \r\n"},
        TCase{"<Platforms><Android>1</Android></Platforms><Paths><JavaHome>C:\\jdk</JavaHome></Paths>",
              "\r\nREM Set your provided Java home path variable\r\nSET \"JAVA_HOME=C:\\jdk\\\"\r\n"
              "SET \"PATH=%PATH%;%JAVA_HOME%bin\\\"\r\n"},
        // Quoted whole: an ampersand does not split the command, a percent
        // sign is not taken for a variable.
        TCase{"<Platforms><Android>1</Android></Platforms><Paths><AntHome>C:\\Tools &amp; SDKs\\100%</AntHome></Paths>",
              "\r\nSET \"ANT_HOME=C:\\Tools & SDKs\\100%%\\\"\r\n"}}) {
    SCOPED_TRACE(Case.CordovaXml);
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const QString App = WriteProject(CaseWork.path() + QStringLiteral("/App"),
                                     QStringLiteral("<Cordova><General><CreateConfig>1</CreateConfig></General>") +
                                         QString::fromUtf8(Case.CordovaXml) + QStringLiteral("</Cordova>"));
    ASSERT_TRUE(Compile(App, CaseOut, [](TCompilerModule& Compiler) {
                  Compiler.SetInDebugMode(true);
                  Compiler.SetInCommandLineMode(true);
                }).Success);
    QStringList Scripts = QDir(CaseOut + QStringLiteral("cordova")).entryList({QStringLiteral("cordova_*")});
    // Android alone gives run, simulate, debug and release. Nothing may be written for the
    // platforms that were not chosen.
    EXPECT_EQ(Scripts.size(), 4);
    EXPECT_TRUE(
        ReadText(CaseOut + QStringLiteral("cordova/cordova_android_run.bat")).contains(QString::fromUtf8(Case.Line)));
  }
}

// cmd's reading of the percent signs of one line of a batch file, on a
// machine where PATH and TEMP are set: "%%" is one percent sign, "%NAME%"
// the variable's value (nothing when it is not set), "%1" and "%*" the
// script's arguments (none here), and a "%" with no other one after it is
// dropped. A CALL line is read so twice.
QString CmdPercentReading(const QString& Line)
{
  // The names are kept in capitals because the lookup converts the name it finds to capitals,
  // which makes variable names independent of letter case, as in cmd.
  static const QHash<QString, QString> Variables = {{QStringLiteral("PATH"), QStringLiteral("C:\\Windows")},
                                                    {QStringLiteral("TEMP"), QStringLiteral("C:\\Temp")}};
  QString Result;
  for (qsizetype I = 0; I < Line.size(); ++I) {
    if (Line[I] != QLatin1Char('%')) {
      Result += Line[I];
      continue;
    }
    // At the end of the line Next is a null character. It matches none of the special signs and no
    // closing percent sign can follow, so a "%" in last place adds nothing to the result.
    const QChar Next = I + 1 < Line.size() ? Line[I + 1] : QChar();
    // A pair gives one sign and both characters are used up. "100%%%%" therefore reads as "100%%"
    // the first time and as "100%" the second time.
    if (Next == QLatin1Char('%')) {
      Result += QLatin1Char('%');
      ++I;
    } else if (Next.isDigit() || Next == QLatin1Char('*')) {
      ++I;
    } else if (const qsizetype End = Line.indexOf(QLatin1Char('%'), I + 1); End >= 0) {
      Result += Variables.value(Line.mid(I + 1, End - I - 1).toUpper());
      I = End;
    }
  }
  return Result;
}

TEST_F(CordovaTest, CallLinesGiveEveryValueBackAfterCmdReadsThemTwice)
{
  // A CALL reads its line's percent signs once more than any other line: a
  // value quoted for one reading only lost its percent signs, or had
  // %PATH% replaced, in the plug-in lines and in the path of the signing
  // file (a folder named "50%").
  const QString Plugins = QStringLiteral("p@1 K=%PATH%;100% a%%b\nq%TEMP%");
  // The output folder has spaces, a variable name and a single percent sign in its own name, so
  // the path of the signing file in the CALL line meets all three.
  const QString CaseOut = Work.path() + QStringLiteral("/out %TEMP% 50%/");
  WriteBytes(ProjectDir() + QStringLiteral("keys/r.jks"), "key");
  const QString App = CordovaProject(
      QStringLiteral("<Platforms><Android>1</Android></Platforms><Plugins><Custom><![CDATA[") + Plugins +
      QStringLiteral("]]></Custom></Plugins><Paths><JavaHome>C:\\jdk 100%</JavaHome></Paths>"
                     "<Android><ReleaseSignKeystorePath>keys/r.jks</ReleaseSignKeystorePath></Android>"));
  ASSERT_TRUE(Compile(App, CaseOut, [](TCompilerModule& Compiler) {
                Compiler.SetInDebugMode(true);
                Compiler.SetInCommandLineMode(true);
              }).Success);
  // The scripts name a signing file only when there is one. Without it the expected --buildConfig
  // line could not appear, and the failure below would point at the quoting instead.
  ASSERT_TRUE(QFileInfo::exists(CaseOut + QStringLiteral("cordova/android_sign.json")));
  QStringList Read;
  for (const QString& Line : ReadText(CaseOut + QStringLiteral("cordova/cordova_android_run.bat")).split(QStringLiteral("\r\n"))) {
    const QString Once = CmdPercentReading(Line);
    // Shows why one way of quoting cannot serve both kinds of line. In a SET line, read once,
    // "100%%" gives "100%". In a CALL line the same text becomes "100%" in the first reading, and
    // the sign is dropped in the second if no other follows it.
    Read.append(Line.startsWith(QLatin1String("CALL ")) ? CmdPercentReading(Once) : Once);
  }
  // These lines hold the values as the project has them, after the readings and not as the file
  // spells them. The first line of the plug-in text is split at its spaces into three arguments,
  // each in quotes of its own, and the second line makes a command of its own.
  for (const QString& Line :
       QStringList{QStringLiteral("CALL NPX cordova plugin add \"p@1\" \"K=%PATH%;100%\" \"a%%b\""),
        QStringLiteral("CALL NPX cordova plugin add \"q%TEMP%\""),
        QStringLiteral("CALL NPX cordova run android --buildConfig \"") + CaseOut +
            QStringLiteral("cordova/android_sign.json\""),
        QStringLiteral("SET \"JAVA_HOME=C:\\jdk 100%\\\"")})
    EXPECT_TRUE(Read.contains(Line)) << Line.toStdString() << " not in\n" << Read.join(QLatin1Char('\n')).toStdString();
}

// ---- Splash screens and icons -------------------------------------------

TEST_F(CordovaTest, SplashAndIconSetsAreMadeOnceAndRemadeOnlyWhenNeeded)
{
  WriteBytes(ProjectDir() + QStringLiteral("splash.png"), PngOf(Qt::darkBlue, 64));
  WriteBytes(ProjectDir() + QStringLiteral("bg.png"), PngOf(Qt::white));
  WriteBytes(ProjectDir() + QStringLiteral("fg.png"), PngOf(Qt::red));
  const QString App = CordovaProject(QStringLiteral("<Splash><Image>splash.png</Image></Splash>"
                                                    "<Android><BackgroundIcon>bg.png</BackgroundIcon>"
                                                    "<ForegroundIcon>fg.png</ForegroundIcon></Android>"));
  const QString Portrait = Cdv(QStringLiteral("res/screens/ios/Default@2x~iphone~comany.png"));
  const QString Dark = Cdv(QStringLiteral("res/screens/ios/Default@2x~iphone~comany~dark.png"));

  // A full build, since the debug builds leave a changed splash source alone and the later steps
  // of this test change one.
  const TCompileRecord First = Build(App, false, false);
  ASSERT_TRUE(First.Success) << First.Errors.join(QLatin1Char('\n')).toStdString();
  // The source is only 64 pixels wide, yet the result has the full size of the screen. The sources
  // have one colour each, so a single pixel is enough in the checks below to tell which source a
  // picture was made from.
  EXPECT_EQ(QImage(Portrait).size(), QSize(750, 1134));
  // No dark picture: the light one stands in.
  EXPECT_EQ(QImage(Dark).pixelColor(10, 10), QColor(Qt::darkBlue));
  EXPECT_EQ(QImage(Cdv(QStringLiteral("res/icons/android/xxxhdpi_fg.png"))).pixelColor(1, 1), QColor(Qt::red));
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("res/icons/ios/icon-1024.png"))));
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("res/icons/electron/installer.png"))));
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("res/icon.png"))));
  pugi::xml_document Doc;
  // The Fire OS block appears here because the project sets a background and a foreground icon.
  // Without adaptive icons it must be absent, as the test of the platform blocks checks.
  EXPECT_TRUE(ConfigWidget(Doc).find_child_by_attribute("platform", "name", "amazon-fireos"));

  // Nothing changed: nothing converted.
  const TCompileRecord Second = Build(App, false, false);
  ASSERT_TRUE(Second.Success);
  for (const QString& Skipping : {SkippingSplash, SkippingDarkSplash, SkippingIcons, SkippingAdaptive})
    EXPECT_TRUE(Second.HasStatus(Skipping)) << Skipping.toStdString();
  // Each picture that is converted adds one detail line ending in "app splash." or "app icon.", so
  // the filtered lists show exactly what was made and an empty one means no work was done.
  EXPECT_TRUE(Second.Details.filter(QStringLiteral("app splash.")).isEmpty());
  EXPECT_TRUE(Second.Details.filter(QStringLiteral("app icon.")).isEmpty());

  // A picture removed from res/ comes back alone, although its source is
  // unchanged: config.xml names it, and Cordova stops at a missing one.
  QFile::remove(Portrait);
  QFile::remove(Cdv(QStringLiteral("res/icons/android/mdpi.png")));
  const TCompileRecord Third = Build(App, false, false);
  ASSERT_TRUE(Third.Success);
  EXPECT_TRUE(QFileInfo::exists(Portrait));
  EXPECT_TRUE(QFileInfo::exists(Cdv(QStringLiteral("res/icons/android/mdpi.png"))));
  // Comparing the whole list proves that one picture was made and the others of the set were left
  // as they were. A check that the file is back would not show that.
  EXPECT_EQ(Third.Details.filter(QStringLiteral("app splash.")),
            QStringList{QStringLiteral("Preparing the \"ios/Default@2x~iphone~comany.png\" app splash.")});
  EXPECT_EQ(Third.Details.filter(QStringLiteral("app icon.")),
            QStringList{QStringLiteral("Preparing the \"android/mdpi.png\" app icon.")});

  // A new date on the splash source converts it again, light and dark (the
  // light picture stands in for the missing dark one).
  QFile Source(ProjectDir() + QStringLiteral("splash.png"));
  // setFileTime needs an open file. ReadWrite keeps the content, whereas WriteOnly alone would
  // empty the picture.
  ASSERT_TRUE(Source.open(QIODevice::ReadWrite));
  // The time is set a minute ahead because the builds of this test may follow each other within
  // the resolution of the file times, and the change has to be seen in any case.
  Source.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
  Source.close();
  const TCompileRecord Fourth = Build(App, false, false);
  ASSERT_TRUE(Fourth.Success);
  EXPECT_FALSE(Fourth.HasStatus(SkippingSplash));
  EXPECT_FALSE(Fourth.HasStatus(SkippingDarkSplash));
  // Only the splash source has a new date, so the icon set must be skipped: each set is judged by
  // its own source.
  EXPECT_TRUE(Fourth.HasStatus(SkippingIcons));
  EXPECT_EQ(Fourth.Details.filter(QStringLiteral("~dark.png\" app splash.")).size(), 14);
  // The 14 dark pictures are among these, which leaves 14 light ones. Together they are the 28
  // splash screens that config.xml names for iOS.
  EXPECT_EQ(Fourth.Details.filter(QStringLiteral("app splash.")).size(), 28);
}

TEST_F(CordovaTest, ADebugBuildCompletesWhatConfigXmlNamesButConvertsNoChangedSplash)
{
  WriteBytes(ProjectDir() + QStringLiteral("splash.png"), PngOf(Qt::darkBlue, 64));
  WriteBytes(ProjectDir() + QStringLiteral("logo.png"), PngOf(Qt::red, 64));
  const QString App =
      CordovaProject(QStringLiteral("<Splash><Image>splash.png</Image></Splash>"), QStringLiteral("<Icon>logo.png</Icon>"));
  const QString Portrait = Cdv(QStringLiteral("res/screens/ios/Default@2x~iphone~comany.png"));
  const QString AndroidIcon = Cdv(QStringLiteral("res/icons/android/xxxhdpi.png"));

  // The output is still empty, so even this debug build has to make the whole splash set. Only the
  // renewal of pictures that are already there is put off.
  const TCompileRecord First = Build(App);
  ASSERT_TRUE(First.Success) << First.Errors.join(QLatin1Char('\n')).toStdString();
  // Cordova adds no platform while a picture that config.xml names is missing.
  pugi::xml_document Doc;
  const pugi::xml_node Widget = ConfigWidget(Doc);
  QStringList Named;
  // The query covers icons and splash screens at any depth. An attribute that an element does not
  // have is null and is skipped, so a plain icon adds its src and an adaptive one its background
  // and foreground.
  for (const pugi::xpath_node& Picture : Widget.select_nodes("//icon | //splash"))
    for (const char* Attribute : {"src", "background", "foreground"})
      if (const pugi::xml_attribute Value = Picture.node().attribute(Attribute))
        Named.append(QString::fromUtf8(Value.value()));
  // The picture of the Android start screen is named in a preference and not in an icon or splash
  // element, so it is added separately. If the preference were absent, the path would come out as
  // the cordova folder itself, which is no file, and the loop below would report it.
  Named.append(QString::fromUtf8(
      Widget.select_node("//preference[@name='AndroidWindowSplashScreenAnimatedIcon']/@value").attribute().value()));
  // Guards the loop that follows, which would pass without checking anything if the query found
  // nothing. The 18 icons and 28 splash screens of iOS alone make 46.
  EXPECT_GT(Named.size(), 50);
  for (const QString& Path : Named)
    EXPECT_TRUE(QFileInfo(Cdv(Path)).isFile()) << Path.toStdString();
  EXPECT_EQ(QImage(Portrait).size(), QSize(750, 1134));

  // A changed splash source is left to the next full build; a changed icon
  // is not, since the change would be forgotten after this run.
  WriteBytes(ProjectDir() + QStringLiteral("splash.png"), PngOf(Qt::darkRed, 64));
  WriteBytes(ProjectDir() + QStringLiteral("logo.png"), PngOf(Qt::green, 64));
  for (const char* Source : {"splash.png", "logo.png"}) {
    QFile File(ProjectDir() + QLatin1String(Source));
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    // Set after the new content was written, since writing gives the file the current time again.
    // The file closes at the end of each turn, before the build looks at its date.
    File.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
  }
  const TCompileRecord Second = Build(App);
  ASSERT_TRUE(Second.Success);
  EXPECT_TRUE(Second.Details.filter(QStringLiteral("app splash.")).isEmpty());
  EXPECT_EQ(QImage(Portrait).pixelColor(10, 10), QColor(Qt::darkBlue));
  EXPECT_EQ(QImage(AndroidIcon).pixelColor(10, 10), QColor(Qt::green));

  // The debug build must not have noted the new splash source as done. If it had, this build would
  // skip the step and the pictures would stay dark blue.
  const TCompileRecord Release = Build(App, false, false);
  ASSERT_TRUE(Release.Success);
  EXPECT_EQ(Release.Details.filter(QStringLiteral("app splash.")).size(), 28);
  EXPECT_EQ(QImage(Portrait).pixelColor(10, 10), QColor(Qt::darkRed));
}

TEST_F(CordovaTest, ACancelAtTheDarkSplashScreensConvertsTheNewDarkSourceNextTime)
{
  WriteBytes(ProjectDir() + QStringLiteral("splash.png"), PngOf(Qt::darkBlue, 64));
  WriteBytes(ProjectDir() + QStringLiteral("dark.png"), PngOf(Qt::black, 64));
  const QString App = CordovaProject(
      QStringLiteral("<Splash><Image>splash.png</Image><DarkImage>dark.png</DarkImage></Splash>"));
  const QString Dark = Cdv(QStringLiteral("res/screens/ios/Default@2x~iphone~comany~dark.png"));
  ASSERT_TRUE(Build(App, false, false).Success);
  // Establishes the starting point: the dark set exists and comes from the black source. Otherwise
  // the dark red found at the end would not prove a conversion of the new source.
  ASSERT_EQ(QImage(Dark).pixelColor(10, 10), QColor(Qt::black));

  // The new dark source is copied over its marker, then the build stops
  // before converting it.
  WriteBytes(ProjectDir() + QStringLiteral("dark.png"), PngOf(Qt::darkRed, 64));
  QFile Source(ProjectDir() + QStringLiteral("dark.png"));
  ASSERT_TRUE(Source.open(QIODevice::ReadWrite));
  Source.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
  Source.close();
  // Stops at the status that opens the dark step, after the light screens have been dealt with, so
  // only the dark set is left out of date.
  const TCompileRecord Cancelled =
      Build(App, false, false, QStringLiteral("Preparing the app dark splash screens"));
  EXPECT_TRUE(Cancelled.Cancelled);
  EXPECT_TRUE(Cancelled.Details.filter(QStringLiteral("~dark.png\" app splash.")).isEmpty());

  // The marker already matches the new source, so comparing those two alone would find nothing to
  // do and leave the black pictures in place. The build after a cancel must convert the set all
  // the same.
  const TCompileRecord Next = Build(App, false, false);
  ASSERT_TRUE(Next.Success);
  EXPECT_FALSE(Next.HasStatus(SkippingDarkSplash));
  EXPECT_EQ(Next.Details.filter(QStringLiteral("~dark.png\" app splash.")).size(), 14);
  EXPECT_EQ(QImage(Dark).pixelColor(10, 10), QColor(Qt::darkRed));
}

TEST_F(CordovaTest, ACancelDuringTheSplashScreensStopsTheStepAndForgetsTheMarkers)
{
  // Runs on an empty output folder, so any file found there afterwards was written by the
  // cancelled build itself.
  const TCompileRecord Run = Build(CordovaProject(QStringLiteral("<Platforms><Android>1</Android></Platforms>")), false,
                                   false, QStringLiteral("Preparing the app splash screens"));
  EXPECT_FALSE(Run.Success);
  EXPECT_TRUE(Run.Cancelled);
  // config.xml comes later than the splash screens and must not be written after a cancel, as it
  // would name pictures that were never made. The same goes for the Android scripts below,
  // although the platform is chosen.
  EXPECT_FALSE(QFileInfo::exists(Cdv(QStringLiteral("config.xml"))));
  // A splash marker left behind would make the next build believe that its pictures had already
  // been converted.
  EXPECT_FALSE(QFileInfo::exists(Cdv(QStringLiteral("res/splash.png"))));
  EXPECT_FALSE(QFileInfo::exists(Cdv(QStringLiteral("cordova_android_run.bat"))));
  EXPECT_TRUE(Run.Details.filter(QStringLiteral("app splash.")).isEmpty());
}

} // namespace OWN
} // namespace
