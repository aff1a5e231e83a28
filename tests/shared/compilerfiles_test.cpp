// Themes, app files and folders: what is copied into the output, when a copy
// is skipped as unchanged, and the tags written into index.html.
#include "shared/apppluginsmodule.h"
#include "shared/compilermodule.h"

#include "compilertesting.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Tests;

// Writes small projects and a stand-alone user folder to temporary places, compiles them, and
// checks the output files together with the record that Compile returns: success, statuses,
// details and errors. The base fixture covers theme sheets, and two derived fixtures add the app's
// own files and a catalogue of installed plug-ins. The order is the same throughout: template and
// sources first, then the project file, then the compile, and only then the reads. Tests for
// skipped copies compile again into the same output folder, while tests that loop over cases give
// each case a fresh output so that no earlier copy can affect it.
class CompilerFilesTest : public ::testing::Test
{
protected:
  void SetUp() override { WriteFakeTemplate(Home); }

  // Writes to the one folder that ProjectDir() names, so files put under ProjectDir() are what
  // relative paths in the XML refer to. Calling it again replaces the project of the same test.
  QString Project(const QString& AppXml) { return WriteProject(Work.path() + QStringLiteral("/App"), AppXml); }
  QString ProjectDir() const { return Work.path() + QStringLiteral("/App/"); }
  // Ends in a slash, as do ProjectDir() and Themes(), because callers append relative paths
  // directly.
  QString Out() const { return Work.path() + QStringLiteral("/out/"); }
  QString Themes() const { return Home.UserFolder() + QStringLiteral("Themes/"); }
  // Reads the file anew on each call, so it shows the state after the latest compile and must be
  // called after it.
  QString Index() const { return ReadText(Out() + QStringLiteral("www/index.html")); }

  TTempHome Home;
  QTemporaryDir Work;
};

TEST_F(CompilerFilesTest, OnlyARightToLeftAppLinksTheRightToLeftThemeSheet)
{
  struct TCase
  {
    const char* Xml;
    const char* Linked;
  };
  // The last case has both values in another letter case: "Default" and "RTL" must still give the
  // lower-case file name default.rtl.css.
  for (const TCase& Case : {TCase{"", "default"}, TCase{"<TextDirection>ltr</TextDirection>", "default"},
                            TCase{"<TextDirection>rtl</TextDirection>", "default.rtl"},
                            TCase{"<Theme>Default</Theme><TextDirection>RTL</TextDirection>", "default.rtl"}}) {
    SCOPED_TRACE(Case.Xml);
    // A work folder per case makes every compile a first one. In a shared output the later cases
    // would find the sheet unchanged and the "Copying" status below would not come.
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), QLatin1String(Case.Xml)), CaseOut);
    ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
    // The closing ".css" and quote make the match exact: a link to default.rtl.css does not
    // contain href="app/styles/default.css", so the left-to-right cases can't pass with the wrong
    // sheet.
    EXPECT_TRUE(ReadText(CaseOut + QStringLiteral("www/index.html"))
                    .contains(QStringLiteral("href=\"app/styles/%1.css\"").arg(QLatin1String(Case.Linked))));
    // Both sheets are in the output, so the app can use either.
    EXPECT_EQ(ReadBytes(CaseOut + QStringLiteral("www/app/styles/default.css")),
              QByteArray("body { color: black; }\n"));
    EXPECT_EQ(ReadBytes(CaseOut + QStringLiteral("www/app/styles/default.rtl.css")),
              QByteArray("body { direction: rtl; }\n"));
    EXPECT_TRUE(Run.HasStatus(QStringLiteral("Copying the \"default\" theme CSS file.")));
  }
}

TEST_F(CompilerFilesTest, IncludedThemesAreCopiedOnceAndSkippedWhenUnchanged)
{
  WriteBytes(Themes() + QStringLiteral("dark.css"), "body { color: white; }\n");
  // The list holds an empty entry and the same theme in two letter cases. The empty one must add
  // nothing, and both others must resolve to dark.css. A scale of 0 selects fixed.css, which is
  // checked further down.
  const QString App = Project(QStringLiteral("<Themes>Dark,,dark</Themes><Scale>0</Scale>"));

  const TCompileRecord First = Compile(App, Out());
  ASSERT_TRUE(First.Success);
  // An included theme's copy is reported as a detail, but its skip as a status, so the two counts
  // look in different lists. Of the two "dark" entries the first copies the sheet and the second
  // finds it unchanged: one copy, one skip.
  EXPECT_EQ(First.Details.count(QStringLiteral("Copying the \"dark\" theme CSS file.")), 1);
  EXPECT_EQ(First.Statuses.count(QStringLiteral("Skipping the unmodified \"dark\" theme CSS file.")), 1);
  // No right-to-left sheet exists for dark: it simply gets none.
  EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("www/app/styles/dark.rtl.css")));
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("www/app/styles/dark.css")));
  EXPECT_TRUE(Index().contains(QStringLiteral("href=\"app/styles/fixed.css\"")));

  // Same project and same output, so the sheets of the first run are still there to compare with.
  const TCompileRecord Second = Compile(App, Out());
  ASSERT_TRUE(Second.Success);
  EXPECT_TRUE(Second.HasStatus(QStringLiteral("Skipping the unmodified \"default\" theme CSS file.")));
  // Now both "dark" entries are skipped, so the count goes from 1 to 2.
  EXPECT_EQ(Second.Statuses.count(QStringLiteral("Skipping the unmodified \"dark\" theme CSS file.")), 2);
  // No theme is copied again (other steps send details of their own).
  for (const QString& Detail : Second.Details)
    EXPECT_FALSE(Detail.contains(QStringLiteral("theme CSS file"))) << Detail.toStdString();
}

TEST_F(CompilerFilesTest, ThemeMissingFromTheThemesFolderIsReportedAndTheBuildGoesOn)
{
  const QString App = Project(QStringLiteral("<Theme>Gone</Theme>"));
  const TCompileRecord Run = Compile(App, Out());
  // A theme without a sheet is only a status and leaves the run successful, unlike a listed app
  // file that is missing, which fails it. The name is reported in lower case although the project
  // says "Gone".
  EXPECT_TRUE(Run.Success);
  EXPECT_TRUE(Run.HasStatus(QStringLiteral("Missing the \"gone\" theme CSS file.")));
}

TEST_F(CompilerFilesTest, ThemeNamesThatWouldLeaveTheStylesFolderAreRefused)
{
  // From Themes/, "../escaped" leads to exactly this file. The source therefore exists, and the
  // first case fails because of its name, not because there is nothing to copy.
  WriteBytes(Home.UserFolder() + QStringLiteral("escaped.css"), "stolen");
  for (const char* Xml : {"<Theme>../escaped</Theme>", "<Themes>dark,../../escaped</Themes>"}) {
    SCOPED_TRACE(Xml);
    QTemporaryDir CaseWork;
    const QString CaseOut = CaseWork.path() + QStringLiteral("/out/");
    const TCompileRecord Run =
        Compile(WriteProject(CaseWork.path() + QStringLiteral("/App"), QLatin1String(Xml)), CaseOut);
    EXPECT_FALSE(Run.Success);
    // Exactly one error, for the name that leaves the folder. "dark" has no sheet in this test
    // either, but that must not add an error. The assertion also guards the index on the next
    // line.
    ASSERT_EQ(Run.Errors.size(), 1);
    EXPECT_TRUE(Run.Errors[0].contains(QStringLiteral("escaped"))) << Run.Errors[0].toStdString();
    // Where the two names would land when resolved from www/app/styles/: "../escaped" gives
    // www/app/escaped.css and "../../escaped" gives www/escaped.css.
    EXPECT_FALSE(QFileInfo::exists(CaseOut + QStringLiteral("www/app/escaped.css")));
    EXPECT_FALSE(QFileInfo::exists(CaseOut + QStringLiteral("www/escaped.css")));
  }
}

// The app's own files: one of each kind, a web style, an app-relative script
// and a folder with a subfolder.
class AppFilesTest : public CompilerFilesTest
{
protected:
  // Can be run again within a test: it rewrites the template, every source file and the project,
  // which restores whatever a case has deleted.
  void SetUp() override
  {
    CompilerFilesTest::SetUp();
    WriteBytes(ProjectDir() + QStringLiteral("assets/site.css"), "h1 { color: red; }\n");
    WriteBytes(ProjectDir() + QStringLiteral("assets/lib.js"), "export const x = 1;\n");
    WriteBytes(ProjectDir() + QStringLiteral("assets/logo.png"), "not really a png");
    WriteBytes(ProjectDir() + QStringLiteral("assets/data/data.json"), "{}\n");
    WriteBytes(ProjectDir() + QStringLiteral("assets/media/a.txt"), "a");
    WriteBytes(ProjectDir() + QStringLiteral("assets/media/sub/b.txt"), "bb");
    // The entries cover the ways to name a file: relative to the project, absolute (lib.js), a web
    // address, and an app/ path that is linked without a source in assets. The Query of site.css
    // reads as v=1&x="2" once the XML is parsed, so its escaped form in index.html has to be made
    // again by the compiler. The blank Type and empty Query must leave no trace in the tag.
    App = Project(QStringLiteral("<Files>\r\n"
                                 "  <Styles>\r\n"
                                 "    <File Path=\"assets/site.css\" Query=\"v=1&amp;x=&quot;2&quot;\" />\r\n"
                                 "    <File Path=\"https://cdn.example.com/lib.css\" Query=\"v=2\" />\r\n"
                                 "  </Styles>\r\n"
                                 "  <Scripts>\r\n"
                                 "    <File Path=\"") +
                  ProjectDir() +
                  QStringLiteral("assets/lib.js\" Type=\"module\" Query=\"\" />\r\n"
                                 "    <File Path=\"app/files/data.js\" Type=\" \" Query=\"\" />\r\n"
                                 "  </Scripts>\r\n"
                                 "  <Folders><File Path=\"assets/media/\" /></Folders>\r\n"
                                 "  <Images><File Path=\"assets/logo.png\" /></Images>\r\n"
                                 "  <Others><File Path=\"assets/data/data.json\" /></Others>\r\n"
                                 "</Files>"));
  }

  QString App;
};

TEST_F(AppFilesTest, FilesAreCopiedAndLinked)
{
  const TCompileRecord Run = Compile(App, Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  // The list a file stands in decides its folder, not its source path: assets/data/data.json loses
  // "data" and becomes files/data.json. A listed folder keeps its own name and its subfolders
  // under files/.
  for (const char* File : {"www/app/styles/site.css", "www/app/scripts/lib.js", "www/app/images/logo.png",
                           "www/app/files/data.json", "www/app/files/media/a.txt", "www/app/files/media/sub/b.txt"})
    EXPECT_TRUE(QFileInfo::exists(Out() + QLatin1String(File))) << File;
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("www/app/styles/site.css")), QByteArray("h1 { color: red; }\n"));

  // Tags in list order, the user's text escaped for the attribute.
  const QString Index = this->Index();
  // One string for both tags and the blank line after them checks their order and that nothing
  // stands between or behind them.
  EXPECT_TRUE(Index.contains(QStringLiteral(
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"app/styles/site.css?v=1&amp;x=&quot;2&quot;\">\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"https://cdn.example.com/lib.css?v=2\">\r\n\r\n")))
      << Index.toStdString();
  // A Type of one blank gives no type attribute, and an empty Query gives no "?" after the file
  // name.
  EXPECT_TRUE(Index.contains(QStringLiteral("<script type=\"module\" src=\"app/scripts/lib.js\"></script>\r\n"
                                            "<script src=\"app/files/data.js\"></script>\r\n\r\n")))
      << Index.toStdString();

  // A local style has one status for copying and linking, while a local script has one for each.
  // The web style and the app/ script are expected with a linking status only.
  for (const char* Status :
       {"Copying and linking \"site.css\" CSS file",
        "Linking the \"https://cdn.example.com/lib.css\" style", "Copying \"lib.js\" JS file",
        "Linking the \"lib.js\" script", "Linking the \"app/files/data.js\" script", "Copying \"media\" folder",
        "Copying \"logo.png\" image file", "Copying \"data.json\" file"})
    EXPECT_TRUE(Run.HasStatus(QString::fromUtf8(Status))) << Status;
}

TEST_F(AppFilesTest, AListedFileThatIsMissingFailsTheCompileNamingItAndTheOthersAreStillCopied)
{
  struct TCase
  {
    // Relative to the project folder. It is deleted before the compile, and its full path then
    // takes the place of %s in Error.
    const char* Source;
    const char* Error;
  };
  const TCase Cases[] = {
    {"assets/site.css", "Error copying and linking \"%s\" CSS file"},
    {"assets/lib.js", "Error copying and linking \"%s\" JS file"},
    {"assets/logo.png", "Error copying \"%s\" image file"},
    {"assets/data/data.json", "Error copying \"%s\" file"},
    {"assets/media", "Error copying \"%s\" folder"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Source);
    // Each case from the whole fixture and a new output folder.
    SetUp();
    // Without this, the copy made by the previous case would still be in the output and the count
    // below would be 5 instead of 4.
    QDir(Out()).removeRecursively();
    const QString Missing = ProjectDir() + QLatin1String(Case.Source);
    // The media case is a folder and needs a recursive removal; the others are plain files. The
    // assertion makes sure that the source is really gone before the compile.
    ASSERT_TRUE(QFileInfo(Missing).isDir() ? QDir(Missing).removeRecursively() : QFile::remove(Missing));
    const TCompileRecord Run = Compile(App, Out());
    EXPECT_FALSE(Run.Success);
    // Compares the whole list, so a second error from the same missing file would fail the test
    // too.
    EXPECT_EQ(Run.Errors, QStringList{QString::fromUtf8(Case.Error).replace(QStringLiteral("%s"), Missing)});
    // Everything else is there: one missing file costs the app nothing more.
    int Present = 0;
    // One output file for each case, with b.txt standing for the media folder. Five are looked for
    // and the one whose source was removed is absent, which leaves 4.
    for (const char* File : {"www/app/styles/site.css", "www/app/scripts/lib.js", "www/app/images/logo.png",
                             "www/app/files/data.json", "www/app/files/media/sub/b.txt"})
      Present += QFileInfo::exists(Out() + QLatin1String(File)) ? 1 : 0;
    EXPECT_EQ(Present, 4);
  }
}

TEST_F(AppFilesTest, UnchangedFilesAreSkippedAndChangedOnesCopiedAgain)
{
  // Fills the output folder; the second and third runs are compared with what this one copied.
  ASSERT_TRUE(Compile(App, Out()).Success);

  const TCompileRecord Second = Compile(App, Out());
  ASSERT_TRUE(Second.Success);
  for (const char* Status :
       {"Skipping the unmodified \"site.css\" CSS file", "Skipping the unmodified \"lib.js\" JS file",
        "Skipping unmodified \"media\" folder", "Skipping the unmodified \"logo.png\" image file",
        "Skipping the unmodified \"data.json\" file"})
    EXPECT_TRUE(Second.HasStatus(QString::fromUtf8(Status))) << Status;
  // Looks at all statuses, so a copy of anything, not just of the files named above, would be
  // noticed.
  for (const QString& Status : Second.Statuses)
    EXPECT_FALSE(Status.startsWith(QStringLiteral("Copying"))) << Status.toStdString();

  // A new size, and the same size with another date, both count as changed.
  WriteBytes(ProjectDir() + QStringLiteral("assets/site.css"), "h1 { color: blue; font-weight: bold; }\n");
  // Both texts are 16 bytes long, so the size can't reveal this change. The new site.css, by
  // contrast, grows from 19 to 39 bytes.
  WriteBytes(ProjectDir() + QStringLiteral("assets/logo.png"), "not really a PNG");
  {
    // The file must be open for its time to be set, and the block closes it before the compile
    // reads it. An hour back is a clear difference whatever the precision of the file system's
    // times, and shows that an older date counts as changed too.
    QFile Logo(ProjectDir() + QStringLiteral("assets/logo.png"));
    ASSERT_TRUE(Logo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(Logo.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
  }
  // A folder is judged as a whole: one new file deep inside it must cause the "Copying" status for
  // media.
  WriteBytes(ProjectDir() + QStringLiteral("assets/media/sub/c.txt"), "new file in the folder");

  const TCompileRecord Third = Compile(App, Out());
  ASSERT_TRUE(Third.Success);
  EXPECT_TRUE(Third.HasStatus(QStringLiteral("Copying and linking \"site.css\" CSS file")));
  EXPECT_TRUE(Third.HasStatus(QStringLiteral("Copying \"logo.png\" image file")));
  EXPECT_TRUE(Third.HasStatus(QStringLiteral("Copying \"media\" folder")));
  // The decision is made file by file: changes to its neighbours don't cause lib.js to be copied
  // again.
  EXPECT_TRUE(Third.HasStatus(QStringLiteral("Skipping the unmodified \"lib.js\" JS file")));
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("www/app/styles/site.css")),
            QByteArray("h1 { color: blue; font-weight: bold; }\n"));
  EXPECT_EQ(ReadBytes(Out() + QStringLiteral("www/app/images/logo.png")), QByteArray("not really a PNG"));
  EXPECT_TRUE(QFileInfo::exists(Out() + QStringLiteral("www/app/files/media/sub/c.txt")));
}

TEST_F(AppFilesTest, CancelDuringTheStyleFilesLeavesTheirPlaceholder)
{
  // The last argument is the status at which the run is cancelled, here the one for the first
  // style in the list.
  const TCompileRecord Run = Compile(App, Out(), {}, QStringLiteral("Copying and linking \"site.css\" CSS file"));
  EXPECT_FALSE(Run.Success);
  EXPECT_TRUE(Run.Cancelled);
  // The placeholder goes only when the style step has finished, so a cancel within that step
  // leaves index.html without a partial list of tags. The script step must not begin at all.
  EXPECT_TRUE(Index().contains(QStringLiteral("<!-- USER_STYLES -->")));
  EXPECT_FALSE(Run.HasStatus(QStringLiteral("Preparing the app scripts files")));
}

// Two installed plug-ins; the project includes one, naming its ID in
// another letter case.
class PluginFilesTest : public CompilerFilesTest
{
protected:
  void SetUp() override
  {
    CompilerFilesTest::SetUp();
    const QString Root = Work.path() + QStringLiteral("/plugins/");
    Widgets = Root + QStringLiteral("acme/widgets/");
    // images/absent.png is listed but never written, and the compile in the next test still
    // succeeds: a plug-in's missing file does not fail the run as an app's own does. The x.js
    // entry is an app/ path, so it is linked as it stands.
    WriteBytes(
        Widgets + QStringLiteral("plugin.xml"),
        "<?xml version=\"1.0\"?>\n<AppPlugin><Name>Widgets</Name><Vendor>Acme</Vendor><Files>\n"
        "<Styles><File Path=\"styles/w.css\" Query=\"v=3\"/><File Path=\"https://cdn.example.com/w.css\"/></Styles>\n"
        "<Scripts><File Path=\"scripts/w.js\" Type=\"module\"/><File Path=\"app/plugins/Acme/Widgets/x.js\"/></Scripts>\n"
        "<Images><File Path=\"images/w.png\"/><File Path=\"images/absent.png\"/></Images>\n"
        "<Others><File Path=\"files/w.json\"/></Others>\n"
        "<Folders><File Path=\"fonts/\"/></Folders>\n"
        "</Files></AppPlugin>\n");
    WriteBytes(Widgets + QStringLiteral("styles/w.css"), ".w {}\n");
    WriteBytes(Widgets + QStringLiteral("scripts/w.js"), "// w\n");
    WriteBytes(Widgets + QStringLiteral("images/w.png"), "png");
    WriteBytes(Widgets + QStringLiteral("files/w.json"), "{}");
    WriteBytes(Widgets + QStringLiteral("fonts/w.woff"), "font");
    // Never included by the project. Its web style needs no file, so a link to unused.css in
    // index.html would be the sign that its lists were used.
    WriteBytes(Root + QStringLiteral("other/unused/plugin.xml"),
               "<?xml version=\"1.0\"?>\n<AppPlugin><Name>Unused</Name><Vendor>Other</Vendor><Files>\n"
               "<Styles><File Path=\"https://cdn.example.com/unused.css\"/></Styles></Files></AppPlugin>\n");

    // Must come after both plugin.xml files are written, as the count of 2 checks that the
    // catalogue has found them.
    Catalogue = std::make_unique<Vantaro::Shared::TAppPluginsModule>(Root);
    ASSERT_EQ(Catalogue->Plugins().size(), 2u);
    Vantaro::Shared::TAppPlugin* Included = Catalogue->GetPluginFromVendorAndName(QStringLiteral("Acme - Widgets"));
    ASSERT_NE(Included, nullptr);
    // The compiler reaches the catalogue through this global, which only borrows the pointer; the
    // fixture's Catalogue member remains the owner.
    Vantaro::Shared::AppPluginsModule = Catalogue.get();
    App = Project(QStringLiteral("<Plugins><![CDATA[%1\r\n]]></Plugins>").arg(Included->ID.toUpper()));
  }
  // Runs before the fixture's members are destroyed, so the global never points to a deleted
  // catalogue when the next test starts.
  void TearDown() override { Vantaro::Shared::AppPluginsModule = nullptr; }

  // Built from the Vendor and Name in plugin.xml, "Acme" and "Widgets", not from the lower-case
  // folders acme/widgets where the plug-in is installed.
  QString PluginOut() const { return Out() + QStringLiteral("www/app/plugins/Acme/Widgets/"); }

  std::unique_ptr<Vantaro::Shared::TAppPluginsModule> Catalogue;
  QString Widgets; // the installed plug-in's folder
  QString App;
};

TEST_F(PluginFilesTest, IncludedPluginsBringTheirFiles)
{
  const TCompileRecord Run = Compile(App, Out());
  ASSERT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();

  // As with the app's own folders, a plug-in's folder goes below files/, so fonts/ becomes
  // files/fonts/.
  for (const char* File : {"styles/w.css", "scripts/w.js", "images/w.png", "files/w.json", "files/fonts/w.woff"})
    EXPECT_TRUE(QFileInfo::exists(PluginOut() + QLatin1String(File))) << File;
  const QString Index = this->Index();
  EXPECT_TRUE(Index.contains(QStringLiteral(
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"app/plugins/Acme/Widgets/styles/w.css?v=3\">\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"https://cdn.example.com/w.css\">\r\n")))
      << Index.toStdString();
  EXPECT_TRUE(Index.contains(
      QStringLiteral("<script type=\"module\" src=\"app/plugins/Acme/Widgets/scripts/w.js\"></script>\r\n"
                     "<script src=\"app/plugins/Acme/Widgets/x.js\"></script>\r\n")))
      << Index.toStdString();
  EXPECT_FALSE(Index.contains(QStringLiteral("unused.css")));
  EXPECT_TRUE(
      Run.HasStatus(QStringLiteral("Linking the \"https://cdn.example.com/w.css\" style of \"Widgets\" app plugin")));
  EXPECT_TRUE(Run.HasStatus(QStringLiteral("Copying \"fonts\" folder")));
}

TEST_F(PluginFilesTest, APluginFileThatCannotBeCopiedFailsTheCompileNamingItAndThePlugin)
{
  // A normal run first, so that the rest of the output is complete and the blocked plug-in folder
  // is the only obstacle for the second one.
  ASSERT_TRUE(Compile(App, Out()).Success);
  // A file where the plug-in's output folder must be: no copy of it can
  // land, of any kind.
  ASSERT_TRUE(QDir(PluginOut()).removeRecursively());
  // The same path as PluginOut() but without the final slash, since it must now name a file.
  WriteBytes(Out() + QStringLiteral("www/app/plugins/Acme/Widgets"), "in the way");

  const TCompileRecord Run = Compile(App, Out());
  EXPECT_FALSE(Run.Success);
  for (const char* File : {"styles/w.css", "scripts/w.js", "images/w.png", "files/w.json", "fonts"}) {
    // The message names the source in the installed plug-in, not the destination. Only its start
    // is compared, because the reason after the colon is not fixed here. The folder is named
    // "fonts", without the slash it has in plugin.xml.
    const QString Says = QStringLiteral("Error: can't copy \"%1\" of the plug-in \"Widgets\": ").arg(Widgets + QLatin1String(File));
    EXPECT_TRUE(std::any_of(Run.Errors.begin(), Run.Errors.end(), [&](const QString& Error) { return Error.startsWith(Says); }))
        << Says.toStdString() << "\n" << Run.Errors.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(PluginFilesTest, FilesOfTheUserFolderThatLinkOutAreRefusedNamingTheFileAndItsFolder)
{
  // The plug-ins, themes and template of the user folder are the user's:
  // a file there that is a link out of its folder was left out without a
  // word (a plug-in's control script: "Success." and an app that does not
  // start) or named as leaving "the project folder". Each is refused, the
  // compile fails naming the file and the folder, and nothing of what the
  // link leads to reaches the app.
  const QString Root = QFileInfo(Widgets.chopped(1)).absolutePath() + QStringLiteral("/../");
  // Root still contains "acme/..", and the expected errors quote paths literally. Cleaning the
  // path here, and again for the catalogue, makes both sides spell it the same way.
  const QString Stars = QDir::cleanPath(Root + QStringLiteral("acme/stars"));
  WriteBytes(Stars + QStringLiteral("/plugin.xml"),
             "<?xml version=\"1.0\"?>\n<AppPlugin><Name>Stars</Name><Vendor>Acme</Vendor><Components><Component>"
             "<Name>Stars</Name><InsertName>TestStars</InsertName><HtmlName>test-stars</HtmlName></Component>"
             "</Components></AppPlugin>\n");
  WriteBytes(Stars + QStringLiteral("/scripts/TestStars.control.js"), "const TestStars = {};\n");
  WriteBytes(Stars + QStringLiteral("/scripts/object.js"), "// stars\n");
  // The catalogue made in SetUp doesn't know Stars, whose files are written only now. The
  // assignment deletes the old catalogue while the global still points to it, so the global must
  // be set again before anything uses it.
  Catalogue = std::make_unique<Vantaro::Shared::TAppPluginsModule>(QDir::cleanPath(Root));
  Vantaro::Shared::AppPluginsModule = Catalogue.get();
  Vantaro::Shared::TAppPlugin* Included = Catalogue->GetPluginFromVendorAndName(QStringLiteral("Acme - Stars"));
  ASSERT_NE(Included, nullptr);
  const QString Linking = Project(QStringLiteral("<Plugins><![CDATA[%1\r\n]]></Plugins>").arg(Included->ID));
  // Lies beside the plugins folder and outside the user folder, so a link to it leaves both
  // folders named in the cases. Its text is the mark searched for in the output.
  const QString Secret = Work.path() + QStringLiteral("/secret.txt");
  WriteBytes(Secret, "const OUTSIDE_SECRET = 1;\n");
  struct TCase
  {
    QString File;
    QString Folder;
  };
  // The default theme's sheet is used without being named in the project, so this case needs no
  // project of its own.
  const QString Theme = Themes() + QStringLiteral("default.css");
  const TCase Cases[] = {
    {Stars + QStringLiteral("/scripts/TestStars.control.js"), Stars},
    {Stars + QStringLiteral("/scripts/object.js"), Stars},
    {Theme, Themes().chopped(1)},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.File.toStdString());
    // Kept so that the file can be restored after its case; otherwise each later compile would
    // also meet the earlier links.
    const QByteArray Own = ReadBytes(Case.File);
    ASSERT_TRUE(QFile::remove(Case.File));
    ASSERT_TRUE(QFile::link(Secret, Case.File));
    // A new output for each case, so that the search below sees only what this compile wrote.
    QTemporaryDir CaseOut;
    const TCompileRecord Run = Compile(Linking, CaseOut.path() + QStringLiteral("/"));
    EXPECT_FALSE(Run.Success);
    const QString Says = QStringLiteral("\"%1\" is a link to a place outside the folder \"%2\", which a compile "
                                        "never reads: it is left out.")
                           .arg(Case.File, Case.Folder);
    EXPECT_TRUE(Run.Errors.contains(Says)) << Says.toStdString() << "\n"
                                           << Run.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Run.Errors.join(QLatin1Char('\n')).contains(QStringLiteral("project folder")));
    // Searches every file of the output, not just the expected destination, because the text could
    // also arrive inside an assembled file such as app.js.
    QDirIterator It(CaseOut.path(), QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      EXPECT_FALSE(ReadBytes(Path).contains("OUTSIDE_SECRET")) << Path.toStdString();
    }
    // Removes the link itself, not its target. It has to happen before the write, which would
    // otherwise go through the link into the secret file.
    ASSERT_TRUE(QFile::remove(Case.File));
    WriteBytes(Case.File, Own);
  }
  // Each file of its own compiles.
  QTemporaryDir Whole;
  // The same project with all files restored succeeds, which shows that the failures above came
  // from the links alone.
  const TCompileRecord Run = Compile(Linking, Whole.path() + QStringLiteral("/"));
  EXPECT_TRUE(Run.Success) << Run.Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace OWN
} // namespace
