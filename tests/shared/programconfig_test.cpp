/*
 * Checks how the program settings live between runs: built from defaults, filled from General.xml,
 * changed in memory, written back and read again by a later TProgramConfig. A constructor call
 * stands for a program start and CountRunAndSave for its end, so many tests nest one config in a
 * block and let a second one read what the first left on disk. ProgramConfigTest gives these tests
 * a temporary user folder, and SearchBrowsersTest extends it with made-up desktop entries and
 * programs. The list groups for recent files and search history are also tested alone, without a
 * settings file. Tests that touch process-wide state, such as locale, environment variables or the
 * global pointers, put it back afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <clocale>
#include <functional>
#include <memory>
#include <string>

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/programfolder.h"
#include "support/temphome.h"

namespace {
namespace OWN {

using Vantaro::Shared::I18nModule;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::RgbColor;
using Vantaro::Shared::SystemColor;
using Vantaro::Shared::TI18nModule;
using Vantaro::Shared::TProgramConfig;
using Vantaro::Shared::TProgramPaths;
using Vantaro::Shared::TRecentFilesConfig;

// Start argument that makes the constructor ignore an existing settings file and begin with the
// defaults. Tests pass it when the state on disk must not influence the values they set or check.
const QStringList RestartConfig{QStringLiteral("restart-config")};

// Gives an empty array both for an empty file and for one that can't be opened, so a caller for
// whom the difference matters has to check for emptiness itself.
QByteArray ReadAll(const QString& Path)
{
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any previous content. The helper must return void because ASSERT_TRUE returns from the
// enclosing function; a failure here therefore ends the helper but not the test that called it.
// The data is on disk when the helper returns, since the QFile closes in its destructor.
void WriteAll(const QString& Path, const QByteArray& Data)
{
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
  file.write(Data);
}

// Wraps group elements in the two outer elements that the settings file has, so a test spells out
// just the groups it is about.
QByteArray SettingsXml(const char* Groups)
{
  return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><data PropFormat=\"node\"><TProgramConfig>") + Groups +
         "</TProgramConfig></data>";
}

// Each test gets its own user folder, so General.xml starts absent.
class ProgramConfigTest : public ::testing::Test
{
protected:
  QString SettingsPath() const { return TProgramPaths::GetProgramGeneralConfigFilePath(); }
  // Returns bare file names. Callers put GetUserConfigDir() directly in front, which relies on
  // that path ending in a separator.
  QStringList DamagedCopies() const
  {
    return QDir(TProgramPaths::GetUserConfigDir()).entryList({QStringLiteral("General.xml.damaged-*")}, QDir::Files);
  }

  // As a fixture member it is constructed before the test body and destroyed after it, so the
  // configs created in a body resolve their paths while the temporary home is in place.
  Vantaro::Tests::TTempHome FHome;
};

TEST_F(ProgramConfigTest, DefaultSettingsFileIsExactlyTheKnownForm)
{
  // The whole file: element names and order, omitted empty strings, zero
  // ExecCount and empty groups (Layouts, JARSignerTool, ZipAlignTool), "1"/"0",
  // Count on lists, system colours as negative numbers, two-blank indentation.
  TProgramConfig config(RestartConfig);
  ASSERT_TRUE(config.SaveConfig()) << config.SaveMessage().toStdString();
  const QByteArray expected = ReadAll(Vantaro::Tests::TestDataDir(QStringLiteral("config/General.default.xml")));
  // ReadAll returns an empty array for a reference file it can't open, so this tells a missing
  // reference apart from a wrong result.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(ReadAll(SettingsPath()).toStdString(), expected.toStdString());
}

TEST_F(ProgramConfigTest, WritesValuesInTheirFileForm)
{
  TProgramConfig config(RestartConfig);
  config.GUI.Language.clear();
  config.GUI.DarkTheme = true;
  // The empty entry in front tests that positions survive: Count says 3, yet just l1 and l2 are
  // written, and the gap at l0 stands for the empty string.
  config.Debugger.Browsers.BrowsersPaths = {QString(), QStringLiteral("/usr/bin/b"), QStringLiteral("<&>")};
  config.Debugger.ZoomFactor = 0.0;
  // Larger than a 32-bit integer can hold (the limit is 2147483647), so a narrower type anywhere
  // on the way to the file would show.
  config.Behaviour.ExecCount = 5000000000LL;
  config.Layouts.CurrentLayout = QStringLiteral("Mine");
  config.Designer.ViewColor = RgbColor(0x12, 0x34, 0x56);
  config.OpenAIToolConfig.ApiKey = QStringLiteral("sk-\u00e9");
  config.MainForm.Position.State = 2;

  const QByteArray xml = config.ToXml();
  pugi::xml_document document;
  ASSERT_TRUE(document.load_buffer(xml.constData(), size_t(xml.size())));
  const pugi::xml_node root = document.child("data");
  EXPECT_STREQ(root.attribute("PropFormat").value(), "node");
  const pugi::xml_node settings = root.child("TProgramConfig");

  // A missing node also yields an empty text here, so absence has to be tested with count instead.
  auto text = [&](const char* XPath) { return std::string(settings.select_node(XPath).node().text().get()); };
  auto count = [&](const char* XPath) { return settings.select_nodes(XPath).size(); };

  EXPECT_EQ(count("GUI/Language"), 0u);
  EXPECT_EQ(text("GUI/DarkTheme"), "1");
  EXPECT_EQ(text("GUI/ShowHints"), "1");
  const pugi::xml_node browsers = settings.select_node("Debugger/Browsers/BrowsersPaths").node();
  EXPECT_STREQ(browsers.attribute("Count").value(), "3");
  EXPECT_EQ(count("Debugger/Browsers/BrowsersPaths/*"), 2u);
  EXPECT_EQ(count("Debugger/Browsers/BrowsersPaths/l0"), 0u);
  EXPECT_EQ(text("Debugger/Browsers/BrowsersPaths/l1"), "/usr/bin/b");
  EXPECT_EQ(text("Debugger/Browsers/BrowsersPaths/l2"), "<&>");
  EXPECT_EQ(count("Debugger/ZoomFactor"), 0u);
  EXPECT_EQ(text("Behaviour/ExecCount"), "5000000000");
  // One child proves that the group is written as soon as one member has a value, while its other,
  // empty members are still left out.
  EXPECT_EQ(count("Layouts/*"), 1u);
  EXPECT_EQ(text("Layouts/CurrentLayout"), "Mine");
  // Red sits in the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) is 0x563412, the reverse of the
  // order in which RgbColor takes its arguments.
  EXPECT_EQ(text("Designer/ViewColor"), std::to_string(0x563412));
  // This is the untouched default, SystemColor(13): the bits 0xFF00000D read as a signed 32-bit
  // number, -16777216 + 13.
  EXPECT_EQ(text("Designer/GuidesColor"), "-16777203");
  // The file is UTF-8, so the single character U+00E9 comes out as the two bytes C3 A9.
  EXPECT_EQ(text("OpenAIToolConfig/ApiKey"), "sk-\xc3\xa9");
  EXPECT_EQ(text("MainForm/Position/State"), "2");
  EXPECT_EQ(count("JARSignerTool"), 0u);
  // Two blanks per level: Behaviour is at depth two and its child at depth three, hence the six
  // blanks.
  EXPECT_TRUE(xml.contains("<Behaviour>\n      <ExecCount>"));
}

// The first config lives in its own block, so the second shares nothing with it but the file. The
// values are picked for what a text format can easily lose: outer blanks, markup characters,
// quotes, non-ASCII letters, negative numbers and empty list entries.
TEST_F(ProgramConfigTest, SavedValuesComeBackOnTheNextStart)
{
  {
    TProgramConfig config;
    config.GUI.Language = QStringLiteral("es-ES");
    config.GUI.HintsDuration = -7;
    config.Layouts.DebugLayout = QStringLiteral("  blanks kept  ");
    config.Debugger.Browsers.BrowsersPaths = {QStringLiteral("/opt/b\u00fcro/browser"), QString(),
                                              QStringLiteral("   ")};
    config.Debugger.ZoomFactor = 1.0 / 3.0;
    config.Debugger.OpenDevToolsWhenRun = true;
    config.Behaviour.ExecCount = 41;
    config.DarkDesigner.Grid.Color = SystemColor(5);
    config.DarkDesigner.Grid.SnapToGrid = false;
    config.History.Searchs = {QStringLiteral("a<b"), QStringLiteral("x & y")};
    config.KeyStoreTool.KeyPassword = QStringLiteral("p\"'w");
    config.MonacoEditor.Theme = QStringLiteral("dark");
    config.StringPropertyForm.Position.Left = -1920;
    ASSERT_TRUE(config.SaveConfig());
  }
  TProgramConfig config;
  EXPECT_TRUE(config.LoadMessage().isEmpty());
  EXPECT_EQ(config.GUI.Language, QStringLiteral("es-ES"));
  EXPECT_EQ(config.GUI.HintsDuration, -7);
  EXPECT_EQ(config.Layouts.DebugLayout, QStringLiteral("  blanks kept  "));
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths,
            (QStringList{QStringLiteral("/opt/b\u00fcro/browser"), QString(), QStringLiteral("   ")}));
  // Reals are written with 15 significant digits, so 1/3 returns as 0.333333333333333. That is
  // about six representable steps away from 1.0 / 3.0, more than the four EXPECT_DOUBLE_EQ
  // accepts, so the rounded value has to be the expected one.
  EXPECT_DOUBLE_EQ(config.Debugger.ZoomFactor, 0.333333333333333);
  EXPECT_TRUE(config.Debugger.OpenDevToolsWhenRun);
  EXPECT_EQ(config.Behaviour.ExecCount, 41);
  EXPECT_EQ(config.DarkDesigner.Grid.Color, SystemColor(5));
  EXPECT_FALSE(config.DarkDesigner.Grid.SnapToGrid);
  EXPECT_EQ(config.DarkDesigner.ViewColor, RgbColor(0x1C, 0x2A, 0x35)); // untouched default
  EXPECT_EQ(config.History.Searchs, (QStringList{QStringLiteral("a<b"), QStringLiteral("x & y")}));
  EXPECT_EQ(config.KeyStoreTool.KeyPassword, QStringLiteral("p\"'w"));
  EXPECT_EQ(config.MonacoEditor.Theme, QStringLiteral("dark"));
  EXPECT_EQ(config.StringPropertyForm.Position.Left, -1920);
}

// An omitted element means "default" to the reader, not "empty" or "zero". A cleared language and
// a zoom of 0 are left out when saving, so they can't survive a restart and turn into en-US and
// 1.0.
TEST_F(ProgramConfigTest, OmittedValuesComeBackAsDefaults)
{
  {
    TProgramConfig config;
    config.GUI.Language.clear();
    config.Debugger.ZoomFactor = 0.0;
    ASSERT_TRUE(config.SaveConfig());
  }
  TProgramConfig config;
  EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
  EXPECT_EQ(config.Debugger.ZoomFactor, 1.0);
}

TEST_F(ProgramConfigTest, ReadingFillsOnlyWhatTheFileHolds)
{
  TProgramConfig config(RestartConfig);
  // Unknown elements and unreadable values don't make FromXml fail: it returns true, skips them
  // and fills in the rest. Each malformed value below is checked against the value its field had
  // before.
  ASSERT_TRUE(config.FromXml(SettingsXml(
    "<GUI><Language>fr-FR</Language><Unknown>1</Unknown><ShowHints>true</ShowHints><DarkTheme>maybe</DarkTheme>"
    "<HintsDuration>12x</HintsDuration></GUI>"
    "<NoSuchGroup><A>1</A></NoSuchGroup>"
    "<Debugger><Browsers><BrowsersPaths Count=\"2\"><l1>/second</l1><l7>beyond</l7></BrowsersPaths></Browsers>"
    "<ServerPort> 9000 </ServerPort><ZoomFactor>1,5</ZoomFactor></Debugger>"
    "<History><Searchs Count=\"999999999999\"><l0>kept</l0></Searchs><Replaces><l0>no count</l0></Replaces>"
    "<MaxSearchs>99999999999</MaxSearchs></History>")));
  EXPECT_EQ(config.GUI.Language, QStringLiteral("fr-FR"));
  EXPECT_TRUE(config.GUI.ShowHints);
  EXPECT_FALSE(config.GUI.DarkTheme);       // not a Boolean: default kept
  EXPECT_EQ(config.GUI.HintsDuration, 30);  // not a number: default kept
  // Count fixes the length and the number in the element name gives the position. With a Count of
  // 2, the missing l0 becomes an empty string, l1 lands at index 1, and l7 lies past the end and
  // is dropped.
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths, (QStringList{QString(), QStringLiteral("/second")}));
  // The blanks around the number in the file are ignored.
  EXPECT_EQ(config.Debugger.ServerPort, 9000);
  EXPECT_EQ(config.Debugger.ZoomFactor, 1.0); // "," is no decimal separator here
  // A huge Count in a damaged file is bounded instead of exhausting memory.
  EXPECT_EQ(config.History.Searchs.value(0), QStringLiteral("kept"));
  EXPECT_LE(config.History.Searchs.size(), 100000);
  // Without a Count attribute the list is read as having no entries, even though an l0 element is
  // there.
  EXPECT_TRUE(config.History.Replaces.isEmpty());
  EXPECT_EQ(config.History.MaxSearchs, 50); // out of 32-bit range: default kept
  // No Designer element: every designer default stays.
  EXPECT_EQ(config.Designer.GuidesColor, SystemColor(13));
  EXPECT_EQ(config.Designer.Grid.RowSize, 8);
}

// Saves a file that differs from the defaults, then tells from the language which of the two each
// start used: es-ES means the file was read, en-US that it was skipped.
TEST_F(ProgramConfigTest, RestartConfigStartsFromDefaultsOnlyWhenExactlyFirst)
{
  {
    TProgramConfig config;
    config.GUI.Language = QStringLiteral("es-ES");
    config.Behaviour.ExecCount = 7;
    ASSERT_TRUE(config.SaveConfig());
  }
  struct Case
  {
    QStringList Arguments;
    const char* Language;
  };
  // The first four argument lists miss by letter case, by position, by a trailing blank and by
  // being empty, so they read the file. The last one matches exactly.
  const Case cases[] = {
    {{QStringLiteral("Restart-Config")}, "es-ES"},
    {{QStringLiteral("project.kov"), QStringLiteral("restart-config")}, "es-ES"},
    {{QStringLiteral("restart-config ")}, "es-ES"},
    {{}, "es-ES"},
    {{QStringLiteral("restart-config")}, "en-US"},
  };
  for (const Case& c : cases) {
    TProgramConfig config(c.Arguments);
    EXPECT_EQ(config.GUI.Language.toStdString(), c.Language) << c.Arguments.join(QLatin1Char('|')).toStdString();
  }
  {
    // This has to come after the loop, which needs the es-ES file intact. Saving from a start with
    // defaults overwrites that file: the count becomes 0 + 1 = 1, where continuing from the stored
    // 7 would have given 8.
    TProgramConfig config(RestartConfig);
    ASSERT_TRUE(config.CountRunAndSave());
  }
  TProgramConfig config;
  EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
  EXPECT_EQ(config.Behaviour.ExecCount, 1);
}

TEST_F(ProgramConfigTest, EachCompletedRunCountsOnce)
{
  // Round number run finds the count left by the rounds before it: 0, 1, then 2. The second call
  // within a round must not add to it, so three rounds end at 3.
  for (int run = 0; run < 3; ++run) {
    TProgramConfig config;
    EXPECT_EQ(config.Behaviour.ExecCount, run);
    ASSERT_TRUE(config.CountRunAndSave());
    ASSERT_TRUE(config.CountRunAndSave()); // saves again, does not count again
  }
  {
    // A run that never reaches CountRunAndSave leaves the file alone: the
    // destructor does no disk I/O.
    TProgramConfig config;
    config.GUI.Language = QStringLiteral("de-DE");
  }
  TProgramConfig config;
  EXPECT_EQ(config.Behaviour.ExecCount, 3);
  EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
}

// CountRunAndSave tidies the lists before it writes. The search list is cut to one entry, keeping
// the front one, and the recent file that doesn't exist is removed.
TEST_F(ProgramConfigTest, FinishingARunTrimsTheListsBeforeSaving)
{
  QTemporaryDir files;
  const QString existing = files.filePath(QStringLiteral("a.kov"));
  WriteAll(existing, "x");
  {
    TProgramConfig config;
    config.History.MaxSearchs = 1;
    config.History.Searchs = {QStringLiteral("new"), QStringLiteral("old")};
    config.RecentFiles.RecentOpenedFiles = {files.filePath(QStringLiteral("gone.kov")), existing};
    ASSERT_TRUE(config.CountRunAndSave());
  }
  // Starts from defaults and then reads the saved file explicitly, so the lists checked below come
  // from what FromXml finds in it.
  TProgramConfig config(RestartConfig);
  ASSERT_TRUE(config.FromXml(ReadAll(SettingsPath())));
  EXPECT_EQ(config.History.Searchs, QStringList{QStringLiteral("new")});
  EXPECT_EQ(config.RecentFiles.RecentOpenedFiles, QStringList{existing});
}

TEST_F(ProgramConfigTest, DamagedFileIsKeptAsideAndDefaultsUsed)
{
  // Four kinds of damage: XML cut off in the middle, an empty file, well-formed XML with the wrong
  // root, and binary data. The last needs its length of 10 given, because it begins with a zero
  // byte, at which a plain string constructor would stop and yield an empty array.
  const QByteArray damaged[] = {
    QByteArray("<?xml version=\"1.0\"?><data PropFormat=\"node\"><TProgramConfig><GUI><Language>es-ES</Lang"),
    QByteArray(""),
    QByteArray("<html><body>not settings</body></html>"),
    QByteArray("\x00\x01\x02garbage", 10),
  };
  for (const QByteArray& content : damaged) {
    // Clears the copies of the previous round, so that finding exactly one further down speaks for
    // this round's content.
    for (const QString& old : DamagedCopies())
      QFile::remove(TProgramPaths::GetUserConfigDir() + old);
    WriteAll(SettingsPath(), content);
    {
      TProgramConfig config;
      EXPECT_EQ(config.GUI.Language, QStringLiteral("en-US"));
      const QStringList copies = DamagedCopies();
      ASSERT_EQ(copies.size(), 1) << content.toStdString();
      // The copy must match byte for byte, because it is what remains of the user's settings. The
      // next check shows that the original was moved away rather than copied.
      EXPECT_EQ(ReadAll(TProgramPaths::GetUserConfigDir() + copies.first()), content);
      EXPECT_FALSE(QFileInfo::exists(SettingsPath()));
      EXPECT_TRUE(config.LoadMessage().contains(copies.first())) << config.LoadMessage().toStdString();
      EXPECT_TRUE(config.LoadMessage().contains(QStringLiteral("default settings")));
      EXPECT_TRUE(config.CountRunAndSave());
    }
    // The next start reads the fresh file and has nothing to say.
    TProgramConfig config;
    EXPECT_TRUE(config.LoadMessage().isEmpty()) << config.LoadMessage().toStdString();
    // The saved file counts one run, so counting began at the default of 0 and nothing was carried
    // over from the damaged content.
    EXPECT_EQ(config.Behaviour.ExecCount, 1);
    QFile::remove(SettingsPath());
  }
}

// The second copy must not replace the first, even if both are made so quickly that a time in the
// name would be equal. Constructing a config is enough to move the damaged file aside.
TEST_F(ProgramConfigTest, TwoDamagedFilesInOneSecondKeepBothCopies)
{
  WriteAll(SettingsPath(), "<first");
  { TProgramConfig config; }
  // The path is free again because the first start moved its file away, so this creates a new
  // damaged file rather than changing the kept one.
  WriteAll(SettingsPath(), "<second");
  { TProgramConfig config; }
  QStringList contents;
  for (const QString& copy : DamagedCopies())
    contents.append(QString::fromUtf8(ReadAll(TProgramPaths::GetUserConfigDir() + copy)));
  // Sorted by content, so the test doesn't depend on how the copies are named or listed.
  contents.sort();
  EXPECT_EQ(contents, (QStringList{QStringLiteral("<first"), QStringLiteral("<second")}));
}

TEST_F(ProgramConfigTest, FailedSaveReportsAndKeepsRunning)
{
  TProgramConfig config(RestartConfig);
  // A folder where the file should be: no write can replace it.
  ASSERT_TRUE(QDir().mkpath(SettingsPath()));
  EXPECT_FALSE(config.SaveConfig());
  EXPECT_TRUE(config.SaveMessage().contains(QStringLiteral("General.xml"))) << config.SaveMessage().toStdString();
  // Finishing a run reports the same failure through its return value instead of stopping the
  // program.
  EXPECT_FALSE(config.CountRunAndSave());
  QDir(SettingsPath()).removeRecursively();
  EXPECT_TRUE(config.SaveConfig());
  // A successful save also clears the message of the earlier failed one, so SaveMessage speaks for
  // the latest attempt.
  EXPECT_TRUE(config.SaveMessage().isEmpty());
}

// The settings are read before the translator exists, so their messages are
// translated when they are asked for, not when they are made.
TEST_F(ProgramConfigTest, MessagesFollowTheInterfaceLanguageWhenRead)
{
  // The order of the next steps matters. The constructor has to move the damaged file away first,
  // which sets the load message; then a folder can take its place, which makes the save fail and
  // sets the save message.
  WriteAll(SettingsPath(), "<damaged");
  TProgramConfig config;
  ASSERT_EQ(DamagedCopies().size(), 1);
  ASSERT_TRUE(QDir().mkpath(SettingsPath()));
  ASSERT_FALSE(config.SaveConfig());
  // No translator is installed at this point, so both messages come in their English source text.
  EXPECT_TRUE(config.LoadMessage().startsWith(QStringLiteral("The settings file \"") + SettingsPath()))
      << config.LoadMessage().toStdString();
  EXPECT_TRUE(config.SaveMessage().startsWith(QStringLiteral("The settings could not be saved to \"") + SettingsPath()))
      << config.SaveMessage().toStdString();

  // A first run (the defaults replaced the damaged file) on a Spanish system.
  ProgramConfig = &config;
  TI18nModule translator(Vantaro::Tests::StagedProgramDir() + QStringLiteral("I18n/Vantaro.i18n"), QStringLiteral("es_ES"));
  I18nModule = &translator;
  // Both messages are asked for while the translator is installed and kept in locals. The two
  // global pointers can then be reset before the checks, so they don't outlive the stack objects
  // they point to.
  const QString loadMessage = config.LoadMessage();
  const QString saveMessage = config.SaveMessage();
  I18nModule = nullptr;
  ProgramConfig = nullptr;
  EXPECT_TRUE(loadMessage.startsWith(QStringLiteral("No se pudo leer el archivo de configuración \"") + SettingsPath() +
                                     QStringLiteral("\" (")))
      << loadMessage.toStdString();
  EXPECT_TRUE(loadMessage.endsWith(QStringLiteral("). El programa se inició con la configuración predeterminada; el "
                                                  "archivo dañado se guardó como \"") +
                                   TProgramPaths::GetUserConfigDir() + DamagedCopies().value(0) + QStringLiteral("\".")))
      << loadMessage.toStdString();
  EXPECT_TRUE(saveMessage.startsWith(QStringLiteral("No se pudo guardar la configuración en \"") + SettingsPath() +
                                     QStringLiteral("\": ")))
      << saveMessage.toStdString();
}

TEST_F(ProgramConfigTest, RealsIgnoreTheUserLocale)
{
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Copied into a string because setlocale returns a pointer to storage that the next setlocale
  // call may overwrite.
  const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
  // Where the C library has the German locale, its "," must not leak in either.
  const bool haveCLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  {
    TProgramConfig config(RestartConfig);
    config.Debugger.ZoomFactor = 1.25;
    const QByteArray xml = config.ToXml();
    EXPECT_TRUE(xml.contains("<ZoomFactor>1.25</ZoomFactor>")) << "C library locale set: " << haveCLocale;
    config.Debugger.ZoomFactor = 0.1 + 0.2; // 15 significant digits: 0.3
    EXPECT_TRUE(config.ToXml().contains("<ZoomFactor>0.3</ZoomFactor>"));
    // Reading is tested under the same locales: "1.25" must parse with a point even where the
    // user's decimal separator is a comma.
    ASSERT_TRUE(config.FromXml(xml));
    EXPECT_EQ(config.Debugger.ZoomFactor, 1.25);
  }
  // Both locale settings belong to the whole process, so without restoring them the tests that run
  // later would inherit the German ones.
  std::setlocale(LC_NUMERIC, previousNumeric.c_str());
  QLocale::setDefault(previous);
}

// The destructor resets the global pointer when the object it points to goes away, so code that
// tests ProgramConfig for null doesn't reach a deleted object.
TEST_F(ProgramConfigTest, DestroyingTheGlobalObjectClearsThePointer)
{
  ProgramConfig = new TProgramConfig(RestartConfig);
  delete ProgramConfig;
  EXPECT_EQ(ProgramConfig, nullptr);
}

TEST(ProgramConfigDefaults, DesignerGroupsHaveTheirOwnDefaults)
{
  // This test has no fixture, so it sets up its own temporary home, and does so before
  // constructing the config.
  Vantaro::Tests::TTempHome home;
  TProgramConfig config(RestartConfig);
  EXPECT_EQ(config.Designer.ViewColor, RgbColor(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(config.Designer.DesignerColor, SystemColor(15));
  EXPECT_EQ(config.Designer.Grid.Color, SystemColor(22));
  EXPECT_EQ(config.DarkDesigner.GuidesColor, RgbColor(0xFF, 0, 0));
  EXPECT_EQ(config.DarkDesigner.HandlingControls.PenColor, SystemColor(26));
  EXPECT_EQ(config.DarkDesigner.HandlingControl.BrushColor, RgbColor(0xA6, 0xCA, 0xF0));
  // Ties the colour helper to the number expected in the file: 0xFF000000 with 13 in the low bits,
  // read as signed, is -16777216 + 13.
  EXPECT_EQ(SystemColor(13), -16777203);
}

// The list operations, each case on a fresh group.

class RecentFilesTest : public ::testing::Test
{
protected:
  // The list operations look at the disk, so the names used as existing files must really exist.
  // Creating old/app.kov also creates the folder "old", which one case lists in place of a file.
  void SetUp() override
  {
    for (const char* name : {"a.kov", "b.kov", "c.kov", "d.kov", "e.kov", "f.kov", "App.kov", "APP.KOV", "old/app.kov"}) {
      QDir().mkpath(QFileInfo(F(name)).path());
      WriteAll(F(name), "x");
    }
  }
  QString F(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }
  QStringList Fs(std::initializer_list<const char*> Names) const
  {
    QStringList list;
    for (const char* name : Names)
      list.append(F(name));
    return list;
  }

  QTemporaryDir FDir;
};

// Each row states the limit, both lists before, one operation and both lists after. Checking both
// lists shows side effects too: with a limit of -3, adding a recent file also empties the
// favourites, so the trim covers both lists.
TEST_F(RecentFilesTest, ListOperations)
{
  struct Case
  {
    const char* Name;
    // One limit applied to each list separately. With 3 and the favourites a to e, adding f puts
    // it in front and cuts from the end, leaving f, a, b.
    int Max;
    std::initializer_list<const char*> Recents;
    std::initializer_list<const char*> Favorites;
    std::function<void(TRecentFilesConfig&)> Operation;
    std::initializer_list<const char*> ExpectedRecents;
    std::initializer_list<const char*> ExpectedFavorites;
  };
  // App.kov and APP.KOV both exist here, so only the comparison ignoring case
  // (the same file on a case-insensitive system) can merge them.
  const Case cases[] = {
    {"add moves an equal item (ignoring case) to the top",
     10, {"a.kov", "b.kov", "APP.KOV", "c.kov"}, {},
     [&](TRecentFilesConfig& R) { R.AddToRecents(F("App.kov")); },
     {"App.kov", "a.kov", "b.kov", "c.kov"}, {}},
    {"add of a missing file is dropped again",
     10, {"a.kov"}, {},
     [&](TRecentFilesConfig& R) { R.AddToRecents(F("missing.kov")); },
     {"a.kov"}, {}},
    {"favourites share the limit",
     3, {}, {"a.kov", "b.kov", "c.kov", "d.kov", "e.kov"},
     [&](TRecentFilesConfig& R) { R.AddToFavorites(F("f.kov")); },
     {}, {"f.kov", "a.kov", "b.kov"}},
    {"remove ignores case and leaves the other list",
     10, {"a.kov", "App.kov"}, {"App.kov"},
     [&](TRecentFilesConfig& R) { R.RemoveRecent(F("APP.KOV")); },
     {"a.kov"}, {"App.kov"}},
    {"remove of an absent item changes nothing",
     10, {"a.kov"}, {"b.kov"},
     [&](TRecentFilesConfig& R) { R.RemoveFavorite(F("c.kov")); },
     {"a.kov"}, {"b.kov"}},
    {"fix drops folders and missing files, then trims",
     2, {"old", "a.kov", "missing.kov", "b.kov", "c.kov"}, {"d.kov", "", "e.kov"},
     [&](TRecentFilesConfig& R) { R.FixRecentFiles(); },
     {"a.kov", "b.kov"}, {"d.kov", "e.kov"}},
    {"a zero limit empties both lists",
     0, {"a.kov"}, {"b.kov"},
     [&](TRecentFilesConfig& R) { R.FixRecentFiles(); },
     {}, {}},
    {"a negative limit empties instead of failing",
     -3, {"a.kov"}, {"b.kov"},
     [&](TRecentFilesConfig& R) { R.AddToRecents(F("c.kov")); },
     {}, {}},
    {"clear empties both lists",
     10, {"a.kov"}, {"b.kov"},
     [&](TRecentFilesConfig& R) { R.Clear(); },
     {}, {}},
  };
  for (const Case& c : cases) {
    TRecentFilesConfig recents;
    recents.MaxRecentFiles = c.Max;
    // An empty name has to become an empty string here, because F would turn it into the path of
    // the temporary folder itself and the case would test a folder instead of a blank entry.
    for (const char* name : c.Recents)
      recents.RecentOpenedFiles.append(*name ? F(name) : QString());
    for (const char* name : c.Favorites)
      recents.FavoriteOpenedFiles.append(*name ? F(name) : QString());
    c.Operation(recents);
    EXPECT_EQ(recents.RecentOpenedFiles, Fs(c.ExpectedRecents)) << c.Name;
    EXPECT_EQ(recents.FavoriteOpenedFiles, Fs(c.ExpectedFavorites)) << c.Name;
  }
}

// The two limits work independently: the searches 1, 2, 3 are cut to 1, 2 by a limit of 2, while
// two replaces stay whole under a limit of 5. A negative limit acts like zero and empties the
// list.
TEST(HistoryConfig, FixHistoryCutsFromTheEnd)
{
  Vantaro::Shared::THistoryConfig history;
  history.Searchs = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  history.Replaces = {QStringLiteral("x"), QStringLiteral("y")};
  history.MaxSearchs = 2;
  history.MaxReplaces = 5;
  history.FixHistory();
  EXPECT_EQ(history.Searchs, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(history.Replaces.size(), 2);
  history.MaxReplaces = -1;
  history.FixHistory();
  EXPECT_TRUE(history.Replaces.isEmpty());
}

// Browsers come from the desktop entries of the (temporary) XDG data folders.
class SearchBrowsersTest : public ProgramConfigTest
{
protected:
  // Points the system data folders at a temporary one, so browsers installed on the machine
  // running the tests can't appear in the results.
  void SetUp() override
  {
    FPreviousDataDirs = qgetenv("XDG_DATA_DIRS");
    // Kept apart from the value because qgetenv returns an empty array for an unset variable as
    // well as for an empty one, and TearDown has to restore the right one of the two.
    FHadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(FSystem.path()));
    QDir().mkpath(FSystem.filePath(QStringLiteral("applications/sub")));
    QDir().mkpath(UserApplications());
    QDir().mkpath(FBin.path());
  }
  void TearDown() override
  {
    if (FHadDataDirs)
      qputenv("XDG_DATA_DIRS", FPreviousDataDirs);
    else
      qunsetenv("XDG_DATA_DIRS");
  }
  // The per-user counterpart of SystemApplications. An entry here takes precedence over a system
  // entry with the same id. Both paths end in a slash, so tests append the file name directly.
  QString UserApplications() const { return FHome.Path() + QStringLiteral("/.local/share/applications/"); }
  QString SystemApplications() const { return FSystem.filePath(QStringLiteral("applications/")); }
  // Creates a file with execute permission for its owner, so that it counts as a program and not
  // as a plain text file, and returns its full path for use in an Exec line.
  QString Program(const char* Name)
  {
    const QString path = FBin.filePath(QString::fromUtf8(Name));
    WriteAll(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  // Writes the common head of a desktop entry. Body follows in the same group and has to supply
  // the Exec and Categories lines that the search depends on.
  void Entry(const QString& Path, const QString& Body)
  {
    WriteAll(Path, "[Desktop Entry]\nType=Application\nName=X\n" + Body.toUtf8());
  }

  QTemporaryDir FSystem;
  QTemporaryDir FBin;
  QByteArray FPreviousDataDirs;
  bool FHadDataDirs = false;
};

// Each entry covers one rule. Alpha is the simple case; beta lies in a subfolder and has a quoted
// path with a blank; gamma sits behind env and two assignments, which are skipped to find the
// program.
TEST_F(SearchBrowsersTest, AddsInstalledBrowsersOnce)
{
  const QString alpha = Program("alpha");
  const QString beta = Program("beta browser");
  const QString gamma = Program("gamma");
  const QString hidden = Program("hidden");
  const QString sys = SystemApplications();
  Entry(sys + QStringLiteral("alpha.desktop"),
        QStringLiteral("Exec=%1 %u\nCategories=Network;WebBrowser;\n").arg(alpha));
  Entry(sys + QStringLiteral("sub/beta.desktop"),
        QStringLiteral("Exec=\"%1\" --new-window %U\nCategories=WebBrowser\n").arg(beta));
  Entry(sys + QStringLiteral("gamma.desktop"),
        QStringLiteral("Exec=env A=1 B=2 %1 %u\nCategories=WebBrowser;\n").arg(gamma));
  // Names an existing program but lacks the WebBrowser category, so this entry must not count as a
  // browser.
  Entry(sys + QStringLiteral("editor.desktop"), QStringLiteral("Exec=%1\nCategories=TextEditor;\n").arg(alpha));
  Entry(sys + QStringLiteral("missing.desktop"), QStringLiteral("Exec=/no/such/browser %u\nCategories=WebBrowser;\n"));
  // The flatpak program really exists here, so the entry isn't dropped for a missing file but
  // because its command is a launcher and not the browser itself.
  Entry(sys + QStringLiteral("sandboxed.desktop"),
        QStringLiteral("Exec=%1 run org.example.Browser\nCategories=WebBrowser;\n").arg(Program("flatpak")));
  // A user entry with the same id hides the system one.
  Entry(sys + QStringLiteral("hidden.desktop"), QStringLiteral("Exec=%1\nCategories=WebBrowser;\n").arg(hidden));
  Entry(UserApplications() + QStringLiteral("hidden.desktop"),
        QStringLiteral("Hidden=true\nExec=%1\nCategories=WebBrowser;\n").arg(hidden));
  // Already listed in another letter case.
  TProgramConfig config(RestartConfig);
  config.Debugger.Browsers.BrowsersPaths = {gamma.toUpper()};

  EXPECT_TRUE(config.SearchBrowsers());
  // The existing entry keeps its place and its spelling, new finds go behind it, and gamma isn't
  // added again because paths are compared ignoring case.
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths, (QStringList{gamma.toUpper(), alpha, beta}));
  // The result says whether something was added, not whether browsers exist, so a repeated search
  // over the same entries returns false and leaves the list at three.
  EXPECT_FALSE(config.SearchBrowsers());
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths.size(), 3);
}

TEST_F(SearchBrowsersTest, FindsProgramsNamedWithoutAFolderOnThePath)
{
  const QString delta = Program("delta");
  const QByteArray previousPath = qgetenv("PATH");
  // The temporary folder goes in front, so the bare name delta resolves to the program made above,
  // while the rest of the search path stays usable.
  qputenv("PATH", QFile::encodeName(FBin.path()) + ":" + previousPath);
  Entry(SystemApplications() + QStringLiteral("delta.desktop"), QStringLiteral("Exec=delta %u\nCategories=WebBrowser;\n"));
  Entry(SystemApplications() + QStringLiteral("nothing.desktop"),
        QStringLiteral("Exec=no-such-program-anywhere %u\nCategories=WebBrowser;\n"));
  TProgramConfig config(RestartConfig);
  const bool added = config.SearchBrowsers();
  // Restored before the checks, so the changed search path lasts no longer than the one call that
  // needs it.
  qputenv("PATH", previousPath);
  EXPECT_TRUE(added);
  // The full path is stored, not the bare name from the Exec line. The entry whose program can't
  // be found on the path adds nothing.
  EXPECT_EQ(config.Debugger.Browsers.BrowsersPaths, QStringList{delta});
}

// The application folders exist but hold no entries, so the search finds nothing, returns false
// and leaves the list empty.
TEST_F(SearchBrowsersTest, NoBrowsersMeansFalse)
{
  TProgramConfig config(RestartConfig);
  EXPECT_FALSE(config.SearchBrowsers());
  EXPECT_TRUE(config.Debugger.Browsers.BrowsersPaths.isEmpty());
}

} // namespace OWN
} // namespace
