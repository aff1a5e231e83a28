// The browser extension files: the program's templates filled with the app's
// values, the template rules (placeholders in any case, encodings, line
// breaks), missing templates, and when the files are written at all.
#include "shared/compilermodule.h"
#include "shared/programpaths.h"
#include "shared/webextensionwriter.h"

#include "compilertesting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerModule;
using Vantaro::Shared::TProgramPaths;
using Vantaro::Shared::TWebExtensionWriter;

// Compiles small projects and checks which of these four files land at the top of the output
// folder and with what bytes. Each fixture test gets its own temporary home and work folder, and
// the program folder is pointed either at the staged program or at a folder of templates the test
// wrote. That choice is static state in TProgramPaths, so it must be made before Compile and is
// cleared after each test. The list serves both as template names and as output names. The last
// test calls the writer's decoding and encoding directly, without a compile.
const char* const ExtensionFiles[] = {"manifest.json", "manifest_firefox.json", "firefox.html", "ReadMe.txt"};

// Appended after a project's other App elements. The value 1 is what turns the option on: the
// table of build modes below shows that True does not.
const char* const ExtensionOn = "<WebExtension><CreateManifest>1</CreateManifest></WebExtension>";

// Uses EXPECT because a function that returns a value can't use ASSERT. Bytes that don't parse are
// reported under What, and the empty object returned then makes the caller's comparisons fail too.
QJsonObject ExtensionJson(const QByteArray& Bytes, const QString& What)
{
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Error);
  EXPECT_EQ(Error.error, QJsonParseError::NoError) << What.toStdString() << ": " << Error.errorString().toStdString();
  return Document.object();
}

class WebExtensionTest : public ::testing::Test
{
protected:
  // The staged program is only the starting choice: a test with templates of its own calls
  // UseProgramFolder again before it compiles.
  void SetUp() override
  {
    WriteFakeTemplate(Home);
    UseProgramFolder(StagedProgramDir());
  }
  // The override outlives the fixture. Left set, it would lead later tests to a folder that is
  // deleted together with the test's temporary directory.
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  void UseProgramFolder(const QString& Path) { TProgramPaths::SetProgramFolderOverride(Path); }
  QString Project(const QString& AppXml) { return WriteProject(Work.path() + QStringLiteral("/App"), AppXml); }
  // Ends with a slash because the tests append file names to it directly.
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  // A program folder of our own whose WebExtension/ holds Files (name, bytes).
  QString FakeProgram(const QList<QPair<QString, QByteArray>>& Files)
  {
    const QString Dir = Work.path() + QStringLiteral("/program/");
    for (const auto& File : Files)
      WriteBytes(Dir + QStringLiteral("WebExtension/") + File.first, File.second);
    return Dir;
  }
  // The extension's files found in the output. The app template has a
  // ReadMe.txt of its own at the top: only another one counts.
  QStringList WrittenFiles(const QString& OutDir) const
  {
    QStringList Written;
    for (const char* Name : ExtensionFiles) {
      const QString Path = OutDir + QLatin1String(Name);
      // The app template's read-me is recognised by its exact bytes, so a test's own ReadMe.txt
      // template must hold something else, or its copy would not be counted.
      if (QFileInfo::exists(Path) && ReadBytes(Path) != QByteArray("Template read-me\n"))
        Written.append(QLatin1String(Name));
    }
    return Written;
  }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(WebExtensionTest, TheProgramTemplatesGetTheAppsValues)
{
  const TCompileRecord Run = Compile(Project(QStringLiteral("<Version>2.3.4</Version><Name>Corner Shop</Name>"
                                                           "<Description>Orders for the corner shop</Description>"
                                                           "<Width>360</Width><Height>640</Height>") +
                                             QLatin1String(ExtensionOn)),
                                     Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Run.HasStatus(QStringLiteral("Preparing the WebExtension manifests")));

  // The expected files are compared byte for byte, so encoding and line ends count as well as the
  // values filled in.
  const QString Expected = TestDataDir(QStringLiteral("platform/webextension/"));
  for (const char* Name : {"manifest.json", "manifest_firefox.json", "firefox.html"}) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(ReadBytes(Out() + QLatin1String(Name)), ReadBytes(Expected + QLatin1String(Name)));
  }
  // The read-me has no expected file in the test data: it must equal the program's own copy, which
  // is looked up while the override is still in force.
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("ReadMe.txt")),
            ReadBytes(TProgramPaths::GetWebExtensionDirPath() + QStringLiteral("ReadMe.txt")));
}

TEST_F(WebExtensionTest, QuotesAndAmpersandsInTheAppsTextsStillGiveValidManifests)
{
  // The same text as in the XML below, where the ampersand has to be written as an entity. In the
  // manifest the quotes and the backslash need JSON escapes instead, and parsing it must give back
  // exactly this string.
  const QString Name = QStringLiteral("Tom's \"Best\" Shop & Co \\ 1");
  const TCompileRecord Run =
      Compile(Project(QStringLiteral("<Name>Tom's \"Best\" Shop &amp; Co \\ 1</Name>"
                                     "<Description>Line \"one\"&#10;line two</Description>") +
                      QLatin1String(ExtensionOn)),
              Out());
  ASSERT_TRUE(Run.Success);
  for (const char* File : {"manifest.json", "manifest_firefox.json"}) {
    SCOPED_TRACE(File);
    const QJsonObject Manifest = ExtensionJson(ReadBytes(Out() + QLatin1String(File)), QLatin1String(File));
    EXPECT_EQ(Manifest[QStringLiteral("name")].toString(), Name);
    EXPECT_EQ(Manifest[QStringLiteral("description")].toString(), QStringLiteral("Line \"one\"\nline two"));
    // The project gives no Version, so this is the default.
    EXPECT_EQ(Manifest[QStringLiteral("version")].toString(), QStringLiteral("1.0.0"));
  }
}

TEST_F(WebExtensionTest, ANameHoldingAPlaceholderIsWrittenAsItStands)
{
  // Filled one after the other, the description went into the name.
  const TCompileRecord Run = Compile(Project(QStringLiteral("<Name>Shop __app_description__ __APP_VERSION__</Name>"
                                                           "<Description>Orders</Description>") +
                                             QLatin1String(ExtensionOn)),
                                     Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
  for (const char* File : {"manifest.json", "manifest_firefox.json"}) {
    SCOPED_TRACE(File);
    const QJsonObject Manifest = ExtensionJson(ReadBytes(Out() + QLatin1String(File)), QLatin1String(File));
    // Replacing placeholders again in text already filled would turn this name into "Shop Orders
    // 1.0.0".
    EXPECT_EQ(Manifest[QStringLiteral("name")].toString(), QStringLiteral("Shop __app_description__ __APP_VERSION__"));
    EXPECT_EQ(Manifest[QStringLiteral("description")].toString(), QStringLiteral("Orders"));
  }
}

TEST_F(WebExtensionTest, PlaceholdersInAnyCaseEncodingsAndLineBreaksOfTheTemplates)
{
  // The encoder writes no byte-order mark by default, so the tests put FF FE in front by hand.
  QStringEncoder Utf16(QStringConverter::Utf16LE);
  const QByteArray Utf16Manifest =
      QByteArray("\xFF\xFE") + QByteArray(Utf16(QStringLiteral("{\"name\": \"__App_Name__ \u00e9\"}\n")));
  UseProgramFolder(FakeProgram({
      {QStringLiteral("manifest.json"), "\xEF\xBB\xBF{\"v\": \"__app_version__\",\n\"d\": \"__APP_DESCRIPTION__\"}"},
      {QStringLiteral("manifest_firefox.json"), Utf16Manifest},
      {QStringLiteral("firefox.html"),
       QByteArray("\xFF\xFE") + QByteArray(Utf16(QStringLiteral("<p>__app_width__ x __APP_HEIGHT__</p>\r<p>__APP_NAME__</p>\n")))},
      {QStringLiteral("ReadMe.txt"), "Read me\nas it is\n"},
  }));
  // There is no Description here, so manifest.json also shows the default text.
  const TCompileRecord Run = Compile(Project(QStringLiteral("<Version>3.0</Version><Name>Caf\u00e9</Name>"
                                                           "<Width>360px</Width><Height>500</Height>") +
                                             QLatin1String(ExtensionOn)),
                                     Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  // The manifests are JSON: UTF-8 without a byte-order mark, whatever the
  // template's encoding; every line ends with CR LF.
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("manifest.json")),
            QByteArray("{\"v\": \"3.0\",\r\n\"d\": \"Another Quorvel Vantaro app\"}\r\n"));
  // One é comes from the template and one from the app's name; both must survive the change from
  // UTF-16 to UTF-8.
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("manifest_firefox.json")),
            QStringLiteral("{\"name\": \"Caf\u00e9 \u00e9\"}\r\n").toUtf8());
  // The page keeps the template's encoding; only the size goes into it
  // ("360px" is no number: the default).
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("firefox.html")),
            QByteArray("\xFF\xFE") + QByteArray(Utf16(QStringLiteral("<p>320 x 500</p>\r\n<p>__APP_NAME__</p>\r\n"))));
  // The read-me is outside the line-break rule: its bare LFs stay.
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("ReadMe.txt")), QByteArray("Read me\nas it is\n"));
}

TEST_F(WebExtensionTest, AnyMissingTemplateStopsTheWholeExtension)
{
  for (const char* Missing : ExtensionFiles) {
    SCOPED_TRACE(Missing);
    // A fresh folder for each round, so that files written in one round can't be counted in the
    // next.
    QTemporaryDir CaseWork;
    QList<QPair<QString, QByteArray>> Templates;
    for (const char* Name : ExtensionFiles)
      if (qstrcmp(Name, Missing) != 0)
        Templates.append({QLatin1String(Name), QByteArray("__APP_NAME__\n")});
    for (const auto& File : Templates)
      WriteBytes(CaseWork.path() + QStringLiteral("/program/WebExtension/") + File.first, File.second);
    UseProgramFolder(CaseWork.path() + QStringLiteral("/program/"));

    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), QLatin1String(ExtensionOn)), CaseOut);
    // A missing template is reported among the errors, yet the compile itself still succeeds.
    EXPECT_TRUE(Run.Success);
    EXPECT_EQ(Run.Errors, QStringList{QStringLiteral("Missing ") + QLatin1String(Missing) +
                                      QStringLiteral(" template file. Cannot create Web Extension manifests.")});
    // The three templates that are present must not be written either, even when the missing one
    // is the last in the list.
    EXPECT_TRUE(WrittenFiles(CaseOut).isEmpty()) << WrittenFiles(CaseOut).join(QLatin1Char(' ')).toStdString();
  }
}

TEST_F(WebExtensionTest, OnlyRealBuildsWithTheOptionOnWriteTheFiles)
{
  struct TCase
  {
    const char* Xml;
    bool Debug;
    bool CommandLine;
    bool Written;
    // Null when neither of the two messages may appear.
    const char* Status;
  };
  // A debug build writes the files only in command line mode. A project without the WebExtension
  // element gets the message about invalid information, while an element that is empty or not set
  // to 1 is passed over silently.
  const TCase Cases[] = {
      {ExtensionOn, true, false, false, nullptr},
      {ExtensionOn, true, true, true, "Preparing the WebExtension manifests"},
      {ExtensionOn, false, false, true, "Preparing the WebExtension manifests"},
      {"", false, false, false, "Invalid information for WebExtension config"},
      {"<WebExtension/>", false, false, false, nullptr},
      {"<WebExtension><CreateManifest>True</CreateManifest></WebExtension>", false, false, false, nullptr},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Xml) + (Case.Debug ? " debug" : "") + (Case.CommandLine ? " command line" : ""));
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), QLatin1String(Case.Xml)), CaseOut,
                [&](TCompilerModule& Compiler) {
                  Compiler.SetInDebugMode(Case.Debug);
                  Compiler.SetInCommandLineMode(Case.CommandLine);
                });
    ASSERT_TRUE(Run.Success);
    EXPECT_EQ(WrittenFiles(CaseOut).size(), Case.Written ? 4 : 0);
    // Both messages are looked for in each case, so one that appears where it shouldn't fails the
    // test too.
    for (const char* Status : {"Preparing the WebExtension manifests", "Invalid information for WebExtension config"})
      EXPECT_EQ(Run.HasStatus(QLatin1String(Status)), Case.Status && qstrcmp(Case.Status, Status) == 0) << Status;
  }
}

TEST(WebExtensionTemplates, TemplatesDecodeByTheirByteOrderMark)
{
  // Without a mark the bytes are read as UTF-8: three bytes, two characters.
  const TWebExtensionWriter::TTextFile Plain = TWebExtensionWriter::DecodeTemplate("a\xC3\xA9");
  EXPECT_EQ(Plain.Text, QStringLiteral("a\u00e9"));
  EXPECT_TRUE(Plain.Bom.isEmpty());
  // The length is passed because the data holds a zero byte, at which a plain C string would end
  // after the mark.
  const TWebExtensionWriter::TTextFile Be = TWebExtensionWriter::DecodeTemplate(QByteArray("\xFE\xFF\x00\x41", 4));
  EXPECT_EQ(Be.Text, QStringLiteral("A"));
  // Fourteen bytes: the mark, then A, CR, LF, B, CR, LF at two bytes each. The LF becomes CR LF,
  // and the last line gets a line end it did not have.
  EXPECT_EQ(TWebExtensionWriter::EncodeLikeTemplate(QStringLiteral("A\nB"), Be.Bom),
            QByteArray("\xFE\xFF\x00\x41\x00\x0D\x00\x0A\x00\x42\x00\x0D\x00\x0A", 14));
}

} // namespace OWN
} // namespace
