// The web-app manifest (www/manifest.webapp) and the progressive web app
// manifest (www/manifest.json): their exact text, their defaults, when they
// are written, and the link that index.html gets.
#include "shared/compilermodule.h"
#include "shared/webmanifestswriter.h"

#include "compilertesting.h"

#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerModule;
using Vantaro::Shared::TWebManifestsWriter;

// The tests look for this text in the compiled index.html to check that it is gone, whether or not
// a manifest was written.
const QString Placeholder = QStringLiteral("<!-- PROGRESSIVE_WEBAPP -->");
const QString ManifestLink = QStringLiteral("<link rel=\"manifest\" href=\"manifest.json\">");

// Every element the two manifests read, each away from its default.
const char* const EveryOptionChanged = "<Version>2.3.4</Version>"
                                       "<Name>Corner Shop</Name>"
                                       "<Description>Orders for the corner shop</Description>"
                                       "<AuthorName>Jane Doe</AuthorName>"
                                       "<AuthorUrl>https://shop.example.com/about</AuthorUrl>"
                                       "<Webapp><FullScreen>0</FullScreen><CreateManifest>1</CreateManifest></Webapp>"
                                       "<ProWebApp><CreateManifest>true</CreateManifest><Display>2</Display>"
                                       "<Orientation>3</Orientation><BgColor>#fafafa</BgColor>"
                                       "<ThemeColor>#336699</ThemeColor></ProWebApp>";

// Turns both manifests on and sets nothing else, so every other value comes from the defaults.
// Tests append further elements, such as a Name, to this text.
const char* const BothManifestsOn =
    "<Webapp><CreateManifest>1</CreateManifest></Webapp><ProWebApp><CreateManifest>1</CreateManifest></ProWebApp>";

// Parses a manifest the compile wrote. The checks are EXPECT and not ASSERT because ASSERT returns
// without a value and cannot stand in a function that returns one; after a failure the caller
// still gets an object.
QJsonObject ManifestJson(const QString& Path)
{
  // Read strictly: JSON has no byte-order mark, and a reader may refuse one.
  const QByteArray Bytes = ReadBytes(Path);
  EXPECT_FALSE(Bytes.startsWith("\xEF\xBB\xBF")) << Path.toStdString();
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Error);
  EXPECT_EQ(Error.error, QJsonParseError::NoError) << Path.toStdString() << ": " << Error.errorString().toStdString();
  // When the text did not parse or is not an object this is an empty object. Lookups in it give
  // empty strings, so the caller's comparisons fail rather than crash.
  return Document.object();
}

// GoogleTest builds a new fixture for each test, so Home and Work are not shared between tests.
// Tests that loop over several cases make a folder per case as well, since a manifest left by one
// case would spoil the next one's check that none exists.
class WebManifestsTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteFakeTemplate(Home); }

  // Always writes to the same App folder under Work, so a second call in one test replaces the
  // project there. The icon tests depend on this: one changes the name between two compiles, the
  // other puts its logo in that folder beforehand.
  QString Project(const QString& AppXml) { return WriteProject(Work.path() + QStringLiteral("/App"), AppXml); }
  // Ends with a slash; the other paths are appended to it directly.
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString WebApp() const { return Out() + QStringLiteral("www/manifest.webapp"); }
  QString ProWebApp() const { return Out() + QStringLiteral("www/manifest.json"); }
  // Reads the page anew at each call, so it is of use only after a compile.
  QString Index() const { return ReadText(Out() + QStringLiteral("www/index.html")); }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(WebManifestsTest, EveryOptionReachesItsLineOfTheManifests)
{
  // The project's values all differ from the defaults, so an element that is not read shows up as
  // a difference in the files below.
  const TCompileRecord Run = Compile(Project(QLatin1String(EveryOptionChanged)), Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  const QString Expected = TestDataDir(QStringLiteral("platform/manifests/"));
  // Compares bytes and not parsed JSON, so spacing, line ends and the order of keys count too. A
  // deliberate change to the written layout needs the expected files changed with it.
  EXPECT_EQ(ReadBytes(WebApp()), ReadBytes(Expected + QStringLiteral("manifest.webapp")));
  EXPECT_EQ(ReadBytes(ProWebApp()), ReadBytes(Expected + QStringLiteral("manifest.json")));
  // The line breaks on both sides make sure the link stands alone on its line, with CRLF ends.
  EXPECT_TRUE(Index().contains(QStringLiteral("\r\n") + ManifestLink + QStringLiteral("\r\n")));
  EXPECT_FALSE(Index().contains(Placeholder));
  EXPECT_LT(Run.IndexOfEvent(QStringLiteral("status: Preparing the WebApp manifest")),
            Run.IndexOfEvent(QStringLiteral("status: Preparing the Progressive WebApp manifest")));
}

TEST_F(WebManifestsTest, AbsentElementsGiveTheDefaults)
{
  const TCompileRecord Run = Compile(Project(QLatin1String(BothManifestsOn)), Out());
  ASSERT_TRUE(Run.Success);

  const QJsonObject WebAppJson = ManifestJson(WebApp());
  EXPECT_EQ(WebAppJson[QStringLiteral("version")].toString(), QStringLiteral("1.0.0"));
  EXPECT_EQ(WebAppJson[QStringLiteral("name")].toString(), QStringLiteral("New app"));
  EXPECT_EQ(WebAppJson[QStringLiteral("description")].toString(), QStringLiteral("Another Quorvel Vantaro app"));
  const QJsonObject Developer = WebAppJson[QStringLiteral("developer")].toObject();
  EXPECT_EQ(Developer[QStringLiteral("name")].toString(), QStringLiteral("Vantaro"));
  EXPECT_EQ(Developer[QStringLiteral("url")].toString(), QStringLiteral("https://www.quorvel.com"));
  // The value is the string "false", not a JSON boolean. For a boolean toString() gives an empty
  // string, so a change of type fails here.
  EXPECT_EQ(WebAppJson[QStringLiteral("fullscreen")].toString(), QStringLiteral("false")); // stored only when on

  const QJsonObject Pwa = ManifestJson(ProWebApp());
  // The two names are not what their keys suggest: short_name carries the project's Name, and name
  // carries its Description.
  EXPECT_EQ(Pwa[QStringLiteral("short_name")].toString(), QStringLiteral("New app"));
  EXPECT_EQ(Pwa[QStringLiteral("name")].toString(), QStringLiteral("Another Quorvel Vantaro app"));
  EXPECT_EQ(Pwa[QStringLiteral("theme_color")].toString(), QStringLiteral("#ffffff"));
  EXPECT_EQ(Pwa[QStringLiteral("background_color")].toString(), QStringLiteral("#ffffff"));
  // These two defaults are display value 1 and orientation value 6 in the tables of the names
  // test, which are also the fallbacks for numbers out of range.
  EXPECT_EQ(Pwa[QStringLiteral("display")].toString(), QStringLiteral("standalone"));
  EXPECT_EQ(Pwa[QStringLiteral("orientation")].toString(), QStringLiteral("portrait-primary"));
}

// Compiles one project per spelling. Only the exact texts "1" and "true" count as on; an empty
// element, an absent one and any other listed word give "false".
TEST_F(WebManifestsTest, OnlyTrueOrOneTurnFullScreenOn)
{
  // nullptr: no FullScreen element at all, as a project saved with it off.
  for (const char* Value : {"False", "no", "", "1", "true", "0", "false", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(Value ? Value : "(absent)");
    // A new folder per value, so the manifest read below can only come from this case's compile.
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    // An empty Value still writes an element with no text, while nullptr leaves the element out;
    // the two are separate cases.
    const QString FullScreen = Value ? QStringLiteral("<FullScreen>") + QLatin1String(Value) +
                                           QStringLiteral("</FullScreen>")
                                     : QString();
    const QString App = WriteProject(CaseWork.path() + QStringLiteral("/App"),
                                     QStringLiteral("<Webapp><CreateManifest>1</CreateManifest>") + FullScreen +
                                         QStringLiteral("</Webapp>"));
    ASSERT_TRUE(Compile(App, CaseOut).Success);
    const bool On = Value && (qstrcmp(Value, "1") == 0 || qstrcmp(Value, "true") == 0);
    EXPECT_EQ(ManifestJson(CaseOut + QStringLiteral("www/manifest.webapp"))[QStringLiteral("fullscreen")].toString(),
              On ? QStringLiteral("true") : QStringLiteral("false"));
  }
}

// Needs no project or compile, since both functions are static and map a number to a name.
TEST(WebManifestNames, DisplayAndOrientationValues)
{
  // The position in the array is the number a project stores: Display 2 in EveryOptionChanged is
  // "minimal-ui".
  const char* const Displays[] = {"fullscreen", "standalone", "minimal-ui", "browser"};
  for (int Value = 0; Value < 4; ++Value)
    EXPECT_EQ(TWebManifestsWriter::DisplayModeName(Value), QLatin1String(Displays[Value]));
  // One below the range, the first number past its end and one far beyond it all fall back to the
  // default.
  for (int Value : {-1, 4, 99})
    EXPECT_EQ(TWebManifestsWriter::DisplayModeName(Value), QStringLiteral("standalone")) << Value;

  // Eight names for 0 to 7, so the Orientation 3 of EveryOptionChanged is "landscape-primary".
  const char* const Orientations[] = {"any",      "natural",          "landscape",         "landscape-primary",
                                      "landscape-secondary", "portrait", "portrait-primary", "portrait-secondary"};
  for (int Value = 0; Value < 8; ++Value)
    EXPECT_EQ(TWebManifestsWriter::OrientationName(Value), QLatin1String(Orientations[Value]));
  for (int Value : {-1, 8, 99})
    EXPECT_EQ(TWebManifestsWriter::OrientationName(Value), QStringLiteral("portrait-primary")) << Value;
}

TEST_F(WebManifestsTest, QuotesAmpersandsAndBackslashesStillGiveValidJson)
{
  // The expected texts are what remains after XML decoding: &amp; becomes &, &#9; becomes a tab,
  // and the doubled backslash of the C++ literal is a single one. JSON needs quotes, backslashes
  // and tabs escaped again, so the strict parse fails if the writer copies them as they are.
  const QString Name = QStringLiteral("Tom's \"Best\" Shop & Co \\ 1/2");
  const QString Description = QStringLiteral("Tabs\there, quotes \"there\"");
  const TCompileRecord Run =
      Compile(Project(QStringLiteral("<Name>Tom's \"Best\" Shop &amp; Co \\ 1/2</Name>"
                                     "<Description>Tabs&#9;here, quotes \"there\"</Description>"
                                     "<AuthorName>A \"B\" &lt;C&gt;</AuthorName>"
                                     "<ProWebApp><CreateManifest>1</CreateManifest><ThemeColor>#C0FFEE</ThemeColor>"
                                     "</ProWebApp>") +
                      QLatin1String("<Webapp><CreateManifest>1</CreateManifest></Webapp>")),
              Out());
  ASSERT_TRUE(Run.Success);

  const QJsonObject WebAppJson = ManifestJson(WebApp());
  EXPECT_EQ(WebAppJson[QStringLiteral("name")].toString(), Name);
  EXPECT_EQ(WebAppJson[QStringLiteral("description")].toString(), Description);
  EXPECT_EQ(WebAppJson[QStringLiteral("developer")].toObject()[QStringLiteral("name")].toString(),
            QStringLiteral("A \"B\" <C>"));
  const QJsonObject Pwa = ManifestJson(ProWebApp());
  EXPECT_EQ(Pwa[QStringLiteral("short_name")].toString(), Name);
  EXPECT_EQ(Pwa[QStringLiteral("name")].toString(), Description);
  // A colour is written as the project holds it (one with a quote is no
  // colour, and the compile refuses it).
  EXPECT_EQ(Pwa[QStringLiteral("theme_color")].toString(), QStringLiteral("#C0FFEE"));
}

TEST_F(WebManifestsTest, OnlyRealBuildsWriteTheManifests)
{
  struct TCase
  {
    bool Debug;
    bool CommandLine;
    bool Written;
  };
  // All four combinations of the two modes. Debug mode without command-line mode is the only one
  // that writes no manifests.
  for (const TCase& Case : {TCase{true, false, false}, TCase{true, true, true}, TCase{false, false, true},
                            TCase{false, true, true}}) {
    // Labels a failure by its modes: 10 is debug alone, 1 command line alone, 11 both and 0
    // neither.
    SCOPED_TRACE(Case.Debug * 10 + Case.CommandLine);
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), QLatin1String(BothManifestsOn)), CaseOut,
                [&](TCompilerModule& Compiler) {
                  Compiler.SetInDebugMode(Case.Debug);
                  Compiler.SetInCommandLineMode(Case.CommandLine);
                });
    ASSERT_TRUE(Run.Success);
    EXPECT_EQ(QFileInfo::exists(CaseOut + QStringLiteral("www/manifest.webapp")), Case.Written);
    EXPECT_EQ(QFileInfo::exists(CaseOut + QStringLiteral("www/manifest.json")), Case.Written);
    const QString IndexText = ReadText(CaseOut + QStringLiteral("www/index.html"));
    // Either way the placeholder is gone.
    EXPECT_FALSE(IndexText.contains(Placeholder));
    // The link has to follow the files: without a manifest it would point the page at nothing.
    EXPECT_EQ(IndexText.contains(ManifestLink), Case.Written);
  }
}

TEST_F(WebManifestsTest, MissingOrDisabledOptionsWriteNothingAndLeaveNoPlaceholder)
{
  struct TCase
  {
    const char* Xml;
    QStringList Statuses;
  };
  // With the elements absent, the compile reports each as invalid information yet succeeds without
  // errors. Empty elements mean off, and so does "yes", which is not an accepted spelling of on.
  const TCase Cases[] = {
      {"",
       {QStringLiteral("Invalid information for WebApp config"),
        QStringLiteral("Invalid information for Progressive WebApp config")}},
      {"<Webapp/><ProWebApp/>", {}},
      {"<Webapp><CreateManifest>yes</CreateManifest></Webapp>"
       "<ProWebApp><CreateManifest>0</CreateManifest></ProWebApp>",
       {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Xml);
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), QLatin1String(Case.Xml)), CaseOut);
    ASSERT_TRUE(Run.Success);
    EXPECT_TRUE(Run.Errors.isEmpty());
    for (const QString& Status : Case.Statuses)
      EXPECT_TRUE(Run.HasStatus(Status)) << Status.toStdString();
    // Neither the manifests nor the web-app icon may be started on, nor the icon reported as
    // skipped.
    for (const char* Text : {"Preparing the WebApp manifest", "Preparing the Progressive WebApp manifest",
                             "Preparing the app icon for webapps.", "Skipping unmodified app icon to be processed."})
      EXPECT_FALSE(Run.HasStatus(QLatin1String(Text))) << Text;
    EXPECT_FALSE(QFileInfo::exists(CaseOut + QStringLiteral("www/manifest.webapp")));
    EXPECT_FALSE(QFileInfo::exists(CaseOut + QStringLiteral("www/manifest.json")));
    EXPECT_FALSE(ReadText(CaseOut + QStringLiteral("www/index.html")).contains(Placeholder));
  }
}

TEST_F(WebManifestsTest, AManifestRewrittenOnAnUnchangedIconKeepsItsIcon)
{
  const QString App = Project(QLatin1String(BothManifestsOn) + QStringLiteral("<Name>First</Name>"));
  ASSERT_TRUE(Compile(App, Out()).Success);
  const QString WebAppIcon = Out() + QStringLiteral("www/app/images/webappicon.png");
  // Bytes and time are taken before the second compile, which works on the same output folder.
  const QByteArray Icon = ReadBytes(WebAppIcon);
  const QDateTime IconTime = QFileInfo(WebAppIcon).lastModified();

  const QString Renamed = Project(QLatin1String(BothManifestsOn) + QStringLiteral("<Name>Second</Name>"));
  const TCompileRecord Run = Compile(Renamed, Out());
  ASSERT_TRUE(Run.Success);
  EXPECT_EQ(ManifestJson(WebApp())[QStringLiteral("name")].toString(), QStringLiteral("Second"));
  EXPECT_EQ(ReadBytes(WebAppIcon), Icon);
  // Equal bytes alone would not show an icon written again with the same content; the time does.
  EXPECT_EQ(QFileInfo(WebAppIcon).lastModified(), IconTime);
}

TEST_F(WebManifestsTest, TheProgressiveManifestNamesIconsOfTheSizesItDeclares)
{
  // A project icon smaller than either declared size.
  QImage Small(128, 128, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels until it is filled.
  Small.fill(Qt::red);
  const QString Logo = Work.path() + QStringLiteral("/App/logo.png");
  // The project is not written yet, and saving an image does not create its folder.
  QDir().mkpath(QFileInfo(Logo).absolutePath());
  ASSERT_TRUE(Small.save(Logo, "PNG"));
  const QString App = Project(QStringLiteral("<Icon>logo.png</Icon><ProWebApp><CreateManifest>1</CreateManifest></ProWebApp>"));
  const TCompileRecord First = Compile(App, Out());
  ASSERT_TRUE(First.Success) << First.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(First.HasStatus(QStringLiteral("Preparing the app icon for progressive webapps.")));

  const QJsonArray Icons = ManifestJson(ProWebApp())[QStringLiteral("icons")].toArray();
  ASSERT_EQ(Icons.size(), 2);
  QStringList Files;
  for (const QJsonValue& Icon : Icons) {
    const QString Src = Icon[QStringLiteral("src")].toString();
    // A text such as "64x32" splits into "64" and "32", which become QSize(64, 32) below.
    const QStringList Sizes = Icon[QStringLiteral("sizes")].toString().split(QLatin1Char('x'));
    ASSERT_EQ(Sizes.size(), 2) << Src.toStdString();
    // Compares the real pixel size of the file with the declared one, so the 128 by 128 logo must
    // have been scaled. A missing file gives an invalid size and fails too.
    EXPECT_EQ(QImageReader(Out() + QStringLiteral("www/") + Src).size(), QSize(Sizes[0].toInt(), Sizes[1].toInt()))
        << Src.toStdString();
    Files.append(Out() + QStringLiteral("www/") + Src);
  }
  EXPECT_EQ(Files.size(), 2);
  const QDateTime Made = QFileInfo(Files.first()).lastModified();

  // An unchanged icon makes nothing again; a missing one is made again.
  const TCompileRecord Second = Compile(App, Out());
  EXPECT_FALSE(Second.HasStatus(QStringLiteral("Preparing the app icon for progressive webapps.")));
  EXPECT_EQ(QFileInfo(Files.first()).lastModified(), Made);
  // Only one of the two icons is removed, so a single missing file must be enough to start the
  // icon step again.
  ASSERT_TRUE(QFile::remove(Files.last()));
  const TCompileRecord Third = Compile(App, Out());
  EXPECT_TRUE(Third.HasStatus(QStringLiteral("Preparing the app icon for progressive webapps.")));
  EXPECT_TRUE(QFileInfo(Files.last()).isFile());
}

} // namespace OWN
} // namespace
