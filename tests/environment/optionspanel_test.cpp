// The program options panel: settings into the controls at the first
// showing and back into General.xml on a save, the browsers list, the
// designer previews, the restart commands, and the main window's Save
// while the panel shows.
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/fileassociation.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/optionspanel.h"
#include "environment/environmenttesting.h"
#include "support/machineaddresses.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::RgbColor;
using Vantaro::Shared::TProgramConfig;

class OptionsPanelTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  // Finds a child widget or action of the panel by its object name. A missing name is recorded as
  // a failure but null is still returned, and most callers dereference the result at once, so a
  // renamed control ends the test run with a crash right after the message that names it.
  template <class TWidget>
  TWidget* Control(TProgramOptionsDockForm& Panel, const char* Name)
  {
    auto* widget = Panel.findChild<TWidget*>(QString::fromLatin1(Name));
    EXPECT_NE(widget, nullptr) << Name;
    return widget;
  }

  // Writes a small script with the owner's execute bit into the temporary folder and returns its
  // full path, so a browser entry points at a file that exists. A second call with the same name
  // rewrites the same file and gives the same path.
  QString MakeProgram(const QString& Name)
  {
    const QString path = Bin.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
  }

  // The path is joined without a separator, so UserConfigDir() has to end with one; the
  // failed-save test relies on the same when it chops the last character.
  QString GeneralXml() const { return UserConfigDir() + QStringLiteral("General.xml"); }

  // Each test has its own folder, deleted with the fixture, so program files from one test cannot
  // show up in another.
  QTemporaryDir Bin;
};

// Follows one set of values the whole way: settings in memory, controls, user edits, save, and the
// file read back. Settings that are not edited are checked at the end as well, so a save that
// drops or resets an untouched value fails here.
TEST_F(OptionsPanelTest, LoadsTheSettingsAndSavesTheEditsToGeneralXml)
{
  // These values must be in place before panel.show() below; the panel fills its controls at that
  // moment. They are chosen to be recognisable on the way back, such as 500 by 700 for the size.
  TProgramConfig& config = *ProgramConfig;
  config.GUI.Language = QStringLiteral("es-ES");
  config.GUI.ShowHints = false;
  config.GUI.HintsDuration = 12;
  config.GUI.DarkTheme = true;
  config.Behaviour.DefaultAppWidth = 500;
  config.Behaviour.DefaultAppHeight = 700;
  config.Behaviour.StartWithLastApp = true;
  config.Behaviour.StartWithNewApp = false;
  config.Behaviour.CheckForNewReleasesAtStart = false;
  config.Behaviour.ShowWelcomePage = false;
  config.Behaviour.IconsCompressionLevel = 3;
  config.Behaviour.SplashCompressionLevel = 8;
  config.RecentFiles.MaxRecentFiles = 7;
  config.History.MaxSearchs = 20;
  config.History.MaxReplaces = 30;
  config.History.SaveAppBackup = false;
  config.Debugger.ServerPort = 9090;
  config.Debugger.OpenDevToolsWhenRun = true;
  const QString firefox = MakeProgram(QStringLiteral("firefox"));
  const QString chromium = MakeProgram(QStringLiteral("chromium"));
  // Firefox is entered twice on purpose: three stored paths become two rows in the list, and one
  // path in the file once chromium has been deleted before the save.
  config.Debugger.Browsers.BrowsersPaths = {firefox, chromium, firefox};
  config.Designer.Grid.Style = 2;
  config.Designer.Grid.RowSize = 12;
  config.Designer.ViewColor = RgbColor(1, 2, 3);
  config.DarkDesigner.HandlingControls.BrushColor = RgbColor(9, 8, 7);
  config.AITools.TranslationsAITool = QStringLiteral("Open AI");
  // Written in lower case on purpose. The combo box still selects "Ollama AI", and the save then
  // stores that spelling, as the check on the reread settings shows.
  config.AITools.CodeGenerationAITool = QStringLiteral("ollama ai");
  config.OllamaAIToolConfig.CodeGenerationModel = QStringLiteral("coder");
  config.OpenAIToolConfig.ApiKey = QStringLiteral("sk-test");

  // Constructing the panel fills nothing; only the first show does. The assertion after it stops
  // the test early, since every later check would otherwise read unfilled controls.
  TProgramOptionsDockForm panel;
  EXPECT_FALSE(panel.IsFilled());
  panel.show();
  ASSERT_TRUE(panel.IsFilled());

  // Every setting in its control.
  EXPECT_EQ(Control<QComboBox>(panel, "CultureBox")->currentData().toString(), QStringLiteral("es-ES"));
  EXPECT_FALSE(Control<QCheckBox>(panel, "ShowHintsCheckBox")->isChecked());
  EXPECT_EQ(Control<QSlider>(panel, "HintDurationTrackback")->value(), 12);
  EXPECT_EQ(Control<QLabel>(panel, "HintDurationLabel")->text(), QStringLiteral("12 seconds"));
  EXPECT_TRUE(Control<QRadioButton>(panel, "DarkThemeRadioButton")->isChecked());
  EXPECT_EQ(Control<QSpinBox>(panel, "DefaultAppWidthEdit")->value(), 500);
  EXPECT_EQ(Control<QSpinBox>(panel, "DefaultAppHeightEdit")->value(), 700);
  EXPECT_TRUE(Control<QCheckBox>(panel, "StartWithLastAppCheckBox")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(panel, "ShowWelcomePageCheckBox")->isChecked());
  EXPECT_EQ(Control<QSpinBox>(panel, "MaxRecentsAppsEdit")->value(), 7);
  EXPECT_EQ(Control<QSpinBox>(panel, "MaxSearchsEdit")->value(), 20);
  EXPECT_EQ(Control<QSlider>(panel, "SplashCompressionTrackBar")->value(), 8);
  EXPECT_EQ(Control<QSpinBox>(panel, "ServerPortEdit")->value(), 9090);
  // Beside the port, the addresses it is served on: every address of the
  // machine, so that a user on a shared network knows the app is open to it.
  const QString addresses = Control<QLabel>(panel, "ServerAddressesLabel")->text();
  // Takes the text after the first ": " and splits it at the commas. If the label had no ": ",
  // indexOf would give -1 and mid would start at 1, cutting off the first character, so the check
  // on the first entry would fail.
  const QStringList named = addresses.mid(addresses.indexOf(QStringLiteral(": ")) + 2).split(QStringLiteral(", "));
  // value(0) gives an empty string for an empty list, where at(0) would assert, so a label without
  // addresses is a plain failed check.
  EXPECT_EQ(named.value(0), QStringLiteral("127.0.0.1")) << addresses.toStdString();
  // The expected addresses are read from the machine that runs the test, so the list differs
  // between machines. With none found the loop checks nothing, and only the loopback entry above
  // is verified.
  for (const std::string& address : Vantaro::Tests::MachineNetworkAddresses())
    EXPECT_TRUE(named.contains(QString::fromStdString(address))) << address << " is not named: " << addresses.toStdString();
  EXPECT_EQ(Control<QLabel>(panel, "ServerAddressesLabel")->accessibleName(), addresses);
  EXPECT_TRUE(Control<QCheckBox>(panel, "DevToolsWhenRunCheckBox")->isChecked());
  auto* browsers = Control<QListWidget>(panel, "DebuggerBrowsersListBox");
  // This has to be a fatal assertion: item(0) on the next line would be null for an empty list.
  ASSERT_EQ(browsers->count(), 2); // the duplicate is listed once
  EXPECT_EQ(browsers->item(0)->text(), firefox);
  EXPECT_EQ(Control<QComboBox>(panel, "GridStyleComboBox")->currentText(), QStringLiteral("Horizontal line"));
  EXPECT_EQ(Control<QSpinBox>(panel, "GridRowSizeEdit")->value(), 12);
  // DesignerControls(false) gives the controls of the light scheme and DesignerControls(true)
  // those of the dark one. Different colours are set in each so that mixed-up schemes would be
  // noticed.
  EXPECT_EQ(panel.DesignerControls(false).AppViewColorColorBox->Color(), RgbColor(1, 2, 3));
  EXPECT_EQ(panel.DesignerControls(true).HandlingControlsBrushColorBox->Color(), RgbColor(9, 8, 7));
  EXPECT_EQ(Control<QComboBox>(panel, "AIToolsTranslationsComboBox")->currentText(), QStringLiteral("Open AI"));
  EXPECT_EQ(Control<QComboBox>(panel, "AIToolsCodeGenComboBox")->currentText(), QStringLiteral("Ollama AI"));
  EXPECT_EQ(Control<QLineEdit>(panel, "OllamaAIToolCodeGenModelEdit")->text(), QStringLiteral("coder"));
  EXPECT_EQ(Control<QLineEdit>(panel, "OpenAIApiKeyEdit")->text(), QStringLiteral("sk-test"));

  // Nothing is written before a save.
  EXPECT_FALSE(QFile::exists(GeneralXml()));

  // The user's edits.
  Control<QComboBox>(panel, "CultureBox")->setCurrentIndex(
      Control<QComboBox>(panel, "CultureBox")->findData(QStringLiteral("en-US")));
  // Checking the light button is enough to turn the dark theme off; the reread settings must have
  // DarkTheme false.
  Control<QRadioButton>(panel, "LightThemeRadioButton")->setChecked(true);
  Control<QSlider>(panel, "HintDurationTrackback")->setValue(5);
  Control<QSpinBox>(panel, "MaxRecentsAppsEdit")->setValue(9);
  // Changing the maximum number of recent files already counts as a change of the recents, before
  // any save.
  EXPECT_TRUE(panel.RecentsHasChanged());
  Control<QCheckBox>(panel, "SaveAppHistoryCheckBox")->setChecked(true);
  Control<QSpinBox>(panel, "ServerPortEdit")->setValue(8123);
  Control<QSpinBox>(panel, "DarkGridColumnSizeEdit")->setValue(1); // set back to 2 at once
  EXPECT_EQ(Control<QSpinBox>(panel, "DarkGridColumnSizeEdit")->value(), 2);
  // Typed without a trailing slash; the saved address must have one, which the reread settings
  // confirm.
  Control<QLineEdit>(panel, "OllamaAIToolApiUrlEdit")->setText(QStringLiteral("http://10.0.0.5:11434/api"));
  // Index 1 is the "Open AI" entry, the name expected in ChatConversationAITool after the save.
  Control<QComboBox>(panel, "AIToolsChatConvComboBox")->setCurrentIndex(1);
  Control<QLineEdit>(panel, "OpenAIToolChatConvModelEdit")->setText(QStringLiteral("gpt-x"));
  QFile::remove(chromium); // a browser that is gone is dropped at the save

  int saved = 0;
  // The callback is set before the save because it is called from within it; the counter shows
  // that one save announces itself once.
  panel.OnOptionsSaved = [&](TProgramOptionsDockForm*) { ++saved; };
  panel.SaveOptionsFromMainForm();
  EXPECT_EQ(saved, 1);
  // A successful save asks and reports nothing in a dialog; the panel that says the options were
  // saved is shown instead.
  EXPECT_TRUE(Dialog->Texts.isEmpty());
  EXPECT_TRUE(panel.OptionsSavedPanel()->isVisible());
  // The list keeps the entry until it is filled again.
  EXPECT_EQ(browsers->count(), 2);

  // What the file says, read back as the next run reads it.
  ASSERT_TRUE(QFile::exists(GeneralXml()));
  // A new TProgramConfig takes its values from the file, not from the ProgramConfig in memory, so
  // these checks prove what was really written.
  TProgramConfig reread;
  EXPECT_TRUE(reread.LoadMessage().isEmpty());
  EXPECT_EQ(reread.GUI.Language, QStringLiteral("en-US"));
  EXPECT_FALSE(reread.GUI.DarkTheme);
  EXPECT_FALSE(reread.GUI.ShowHints);
  EXPECT_EQ(reread.GUI.HintsDuration, 5);
  EXPECT_EQ(reread.RecentFiles.MaxRecentFiles, 9);
  EXPECT_EQ(reread.History.MaxSearchs, 20);
  EXPECT_TRUE(reread.History.SaveAppBackup);
  EXPECT_EQ(reread.Behaviour.DefaultAppWidth, 500);
  EXPECT_EQ(reread.Behaviour.DefaultAppHeight, 700);
  EXPECT_TRUE(reread.Behaviour.StartWithLastApp);
  EXPECT_FALSE(reread.Behaviour.CheckForNewReleasesAtStart);
  EXPECT_EQ(reread.Behaviour.IconsCompressionLevel, 3);
  EXPECT_EQ(reread.Debugger.ServerPort, 8123);
  EXPECT_TRUE(reread.Debugger.OpenDevToolsWhenRun);
  // Of the three stored paths, the repeated firefox and the deleted chromium are gone, which
  // leaves one.
  EXPECT_EQ(reread.Debugger.Browsers.BrowsersPaths, QStringList({firefox}));
  EXPECT_EQ(reread.Designer.Grid.Style, 2);
  EXPECT_EQ(reread.Designer.Grid.RowSize, 12);
  EXPECT_EQ(reread.Designer.ViewColor, RgbColor(1, 2, 3));
  EXPECT_EQ(reread.DarkDesigner.Grid.ColumnSize, 2);
  EXPECT_EQ(reread.DarkDesigner.HandlingControls.BrushColor, RgbColor(9, 8, 7));
  EXPECT_EQ(reread.AITools.TranslationsAITool, QStringLiteral("Open AI"));
  EXPECT_EQ(reread.AITools.CodeGenerationAITool, QStringLiteral("Ollama AI"));
  EXPECT_EQ(reread.AITools.ChatConversationAITool, QStringLiteral("Open AI"));
  EXPECT_EQ(reread.OllamaAIToolConfig.ApiUrl, QStringLiteral("http://10.0.0.5:11434/api/"));
  EXPECT_EQ(reread.OllamaAIToolConfig.CodeGenerationModel, QStringLiteral("coder"));
  EXPECT_EQ(reread.OpenAIToolConfig.ApiKey, QStringLiteral("sk-test"));
  EXPECT_EQ(reread.OpenAIToolConfig.ChatConversationModel, QStringLiteral("gpt-x"));
}

// A stored size of 0 by 0 is shown as 380 by 420, and a save writes those numbers into the
// settings in place of the zeros.
TEST_F(OptionsPanelTest, AZeroWidthShowsAndSavesTheDefaultSize)
{
  ProgramConfig->Behaviour.DefaultAppWidth = 0;
  ProgramConfig->Behaviour.DefaultAppHeight = 0;
  TProgramOptionsDockForm panel;
  panel.show();
  EXPECT_EQ(Control<QSpinBox>(panel, "DefaultAppWidthEdit")->value(), 380);
  EXPECT_EQ(Control<QSpinBox>(panel, "DefaultAppHeightEdit")->value(), 420);
  // A predefined size chosen by the user fills both edits.
  auto* sizes = Control<QComboBox>(panel, "PredefinedSizesComboBox");
  // The predefined sizes box does not follow the edits: it reads 320x480 while they hold 380 and
  // 420. The save below takes the edits, not this box.
  EXPECT_EQ(sizes->currentText(), QStringLiteral("320x480"));
  EXPECT_EQ(sizes->count(), 7);
  panel.SaveOptionsFromMainForm();
  EXPECT_EQ(ProgramConfig->Behaviour.DefaultAppWidth, 380);
  EXPECT_EQ(ProgramConfig->Behaviour.DefaultAppHeight, 420);
  // The signal is emitted by hand because setCurrentIndex does not emit activated, which Qt keeps
  // for a choice made by the user. Index 3 is the entry for 800 by 1280.
  emit sizes->activated(3);
  EXPECT_EQ(Control<QSpinBox>(panel, "DefaultAppWidthEdit")->value(), 800);
  EXPECT_EQ(Control<QSpinBox>(panel, "DefaultAppHeightEdit")->value(), 1280);
}

// A preview port the settings hold beyond the field's range (written by hand
// or by another program) is shown as it is with a note saying so, and a
// save keeps it; a port typed within the range clears the note and is saved.
TEST_F(OptionsPanelTest, APortBeyondTheFieldsRangeIsShownAndKeptWithANote)
{
  // Two values lie above the upper limit of 9999 and one, 0, lies below the lower limit of 1, so
  // both ends of the range are covered.
  for (const int stored : {12345, 65535, 0}) {
    SCOPED_TRACE(stored);
    // Set again on each pass, since the pass before ended by saving 8080. The panel is also new
    // each time, because filling belongs to the first showing.
    ProgramConfig->Debugger.ServerPort = stored;
    TProgramOptionsDockForm panel;
    panel.show();
    // The page has to be the current one: isVisible() is false for a widget on a hidden page, so
    // the check on the note would fail whatever its state.
    panel.SelectPage(TProgramOptionsDockForm::DebuggerPage);
    auto* port = Control<QSpinBox>(panel, "ServerPortEdit");
    auto* note = Control<QLabel>(panel, "ServerPortNote");
    EXPECT_EQ(port->value(), stored);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(),
              QStringLiteral("The port %1 is out of range (1 to 9999); it is kept as it is.").arg(stored));
    panel.SaveOptionsFromMainForm();
    // The temporary object reads the file again, so this checks the stored port and not just the
    // value in memory.
    EXPECT_EQ(TProgramConfig().Debugger.ServerPort, stored) << "saved as it was";

    // The user types a port of the range.
    port->setFocus();
    // Selecting everything first makes the digits replace the old port instead of being added to
    // it. Real key presses are used so that the field's own input checks take part; 8, 80, 808 and
    // 8080 all lie within the range on the way.
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(port, QStringLiteral("8080"));
    EXPECT_EQ(port->value(), 8080);
    EXPECT_FALSE(note->isVisible());
    panel.SaveOptionsFromMainForm();
    EXPECT_EQ(TProgramConfig().Debugger.ServerPort, 8080);
  }
  // Checked once after all passes: neither an odd port nor its save may bring up a dialog.
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

// Checks the edits only; nothing is saved here. The links are activated by emitting their signal,
// which stands for the user's click.
TEST_F(OptionsPanelTest, AIDefaultLinksPutBackTheDefaultAddressAndModels)
{
  // Values other than the defaults are stored first, so that the address and these two models must
  // visibly change when the links are used.
  ProgramConfig->OllamaAIToolConfig.ApiUrl = QStringLiteral("http://10.0.0.2:9/api/");
  ProgramConfig->OllamaAIToolConfig.CodeGenerationModel = QStringLiteral("coder");
  ProgramConfig->OpenAIToolConfig.ChatConversationModel = QStringLiteral("gpt-chat");
  TProgramOptionsDockForm panel;
  panel.show();
  auto* url = Control<QLineEdit>(panel, "OllamaAIToolApiUrlEdit");
  EXPECT_EQ(url->text(), QStringLiteral("http://10.0.0.2:9/api/"));
  emit Control<QLabel>(panel, "OllamaSetDefaultUrlLabel")->linkActivated(QStringLiteral("#"));
  EXPECT_EQ(url->text(), QStringLiteral("http://127.0.0.1:11434/api/"));

  // Each row pairs a link with the prefix of the edits it resets and the model expected in them.
  // The edit names are put together from prefix, task and "ModelEdit": "OllamaAITool" and
  // "CodeGen" give "OllamaAIToolCodeGenModelEdit".
  const struct
  {
    const char* Link;
    const char* Prefix;
    const char* Model;
  } providers[] = {{"OllamaSetDefaultModelsLabel", "OllamaAITool", "gemma4"},
                   {"OpenAISetDefaultModelsLabel", "OpenAITool", "gpt-5-mini"}};
  for (const auto& provider : providers) {
    SCOPED_TRACE(provider.Link);
    emit Control<QLabel>(panel, provider.Link)->linkActivated(QStringLiteral("#"));
    for (const char* task : {"Translations", "CodeGen", "ChatConv"}) {
      const QString name = QLatin1String(provider.Prefix) + QLatin1String(task) + QStringLiteral("ModelEdit");
      auto* edit = panel.findChild<QLineEdit*>(name);
      // Looked up directly instead of through Control so that a missing edit stops the test before
      // it is dereferenced.
      ASSERT_NE(edit, nullptr) << name.toStdString();
      EXPECT_EQ(edit->text(), QLatin1String(provider.Model)) << name.toStdString();
    }
  }
}

// A failed save gives one message and keeps the saved notice hidden, yet still calls
// OnOptionsSaved, because the settings in memory have changed and the rest of the program must
// take them up.
TEST_F(OptionsPanelTest, ASaveThatCannotBeWrittenIsReportedNotAnnounced)
{
  // The configuration folder is taken by a file: General.xml cannot be made.
  QDir(UserConfigDir()).removeRecursively();
  // chopped(1) removes the trailing separator, without which path() would return the folder itself
  // and not its parent. The parent must exist, or the blocking file could not be created.
  QDir().mkpath(QFileInfo(UserConfigDir().chopped(1)).path());
  QFile blocker(UserConfigDir().chopped(1));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TProgramOptionsDockForm panel;
  panel.show();
  int saved = 0;
  panel.OnOptionsSaved = [&](TProgramOptionsDockForm*) { ++saved; };
  panel.SaveOptionsFromMainForm();
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(Dialog->Texts.constFirst().startsWith(QStringLiteral("The program options cannot be saved: ")));
  EXPECT_FALSE(panel.OptionsSavedPanel()->isVisible());
  // The options still apply to this run.
  EXPECT_EQ(saved, 1);
}

TEST_F(OptionsPanelTest, BrowsersListCommands)
{
  // Three existing files, so that no entry can be dropped for being gone and the order is all that
  // changes before the removal.
  const QString a = MakeProgram(QStringLiteral("a")), b = MakeProgram(QStringLiteral("b")),
                c = MakeProgram(QStringLiteral("c"));
  ProgramConfig->Debugger.Browsers.BrowsersPaths = {a, b, c};
  TProgramOptionsDockForm panel;
  panel.show();
  auto* list = Control<QListWidget>(panel, "DebuggerBrowsersListBox");
  auto* up = Control<QAction>(panel, "MoveBrowserUpAction");
  auto* down = Control<QAction>(panel, "MoveBrowserDownAction");
  auto* remove = Control<QAction>(panel, "DeleteBrowserAction");
  // With no row selected there is nothing to remove.
  EXPECT_FALSE(remove->isEnabled());

  list->setCurrentRow(0);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(down->isEnabled());
  // The order goes from a, b, c to b, a, c, and the selection moves along with the entry, so the
  // same entry could be moved again.
  down->trigger();
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(list->item(1)->text(), a);
  EXPECT_TRUE(panel.BrowsersHasChanged());
  list->setCurrentRow(2);
  EXPECT_FALSE(down->isEnabled());
  // Moves c up from the last row: b, a, c becomes b, c, a. The selection stays on c, which is the
  // entry removed below.
  up->trigger();
  EXPECT_EQ(list->item(1)->text(), c);
  // Moves wait for a save; a removal rewrites the setting at once.
  EXPECT_EQ(ProgramConfig->Debugger.Browsers.BrowsersPaths, QStringList({a, b, c}));

  // Only one answer is queued, so it declines the first removal and the second falls back to the
  // default answer.
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  remove->trigger();
  EXPECT_EQ(list->count(), 3);
  remove->trigger(); // the default answer: Yes
  EXPECT_EQ(Dialog->Texts.constLast(), QStringLiteral("Confirm you want to delete the selected browser?"));
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0);
  // The removal stores the list as it stands, so the earlier moves are written with it: a, b, c in
  // the settings becomes b, a, not a, b.
  EXPECT_EQ(ProgramConfig->Debugger.Browsers.BrowsersPaths, QStringList({b, a}));
}

// Checks the order of a restart: confirmation first, then the close of the main window, then the
// deletion, then the new start. A refusal at either of the first two steps leaves the files alone
// and starts nothing.
TEST_F(OptionsPanelTest, RestartCommandsCloseFirstThenClearAndStart)
{
  // The folder must exist before the layout files can be created in it further down.
  QDir().mkpath(UserConfigDir());
  const QString programLayout = Vantaro::Shared::TProgramPaths::GetProgramLayoutConfigFilePath();
  const QString appsLayout = Vantaro::Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile();
  TProgramOptionsDockForm panel;
  panel.show();
  auto* configuration = Control<QAction>(panel, "RemoveConfigurationAction");
  auto* layout = Control<QAction>(panel, "RemoveProgramLayoutAction");
  auto* apps = Control<QAction>(panel, "RemoveAppsLayoutAction");
  auto* all = Control<QAction>(panel, "RemoveAllConfigAction");
  // The single commands are enabled only when their file exists, and no file does yet. The command
  // that removes everything is available regardless.
  EXPECT_FALSE(configuration->isEnabled());
  EXPECT_FALSE(layout->isEnabled());
  EXPECT_FALSE(apps->isEnabled());
  EXPECT_TRUE(all->isEnabled());
  EXPECT_EQ(Control<QPushButton>(panel, "RemoveAppsLayoutActionButton")->text(), QStringLiteral("Restart apps layout"));

  // Empty files are enough, because only their existence matters here. Each one is closed when
  // layoutFile goes out of scope.
  for (const QString& file : {programLayout, appsLayout}) {
    QFile layoutFile(file);
    ASSERT_TRUE(layoutFile.open(QIODevice::WriteOnly));
  }
  // The new files are noticed only when the actions are updated. Without this call the layout
  // action would stay disabled, and trigger() does nothing on a disabled action.
  panel.UpdateActions();
  EXPECT_TRUE(layout->isEnabled());
  EXPECT_TRUE(apps->isEnabled());

  // Captured by reference in the callback, so the same handler first refuses the close and later,
  // once this is set to true, agrees to it.
  bool closeAgrees = false;
  int closeAsked = 0;
  QList<QStringList> restarts;
  panel.OnCloseMainForm = [&](TProgramOptionsDockForm*) {
    ++closeAsked;
    // The close writes the layouts one last time; they go after it.
    return closeAgrees;
  };
  panel.OnRestartProgram = [&](TProgramOptionsDockForm*, const QStringList& Arguments) { restarts.append(Arguments); };

  // Declined: nothing at all.
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  layout->trigger();
  // Runs whatever the command has queued before the counter is read, so a close asked for a little
  // later would still be caught.
  QCoreApplication::processEvents();
  EXPECT_EQ(closeAsked, 0);
  // The main window refuses to close: nothing is deleted or started.
  layout->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(closeAsked, 1);
  EXPECT_TRUE(QFile::exists(programLayout));
  EXPECT_TRUE(restarts.isEmpty());

  closeAgrees = true;
  layout->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(programLayout));
  EXPECT_TRUE(QFile::exists(appsLayout));
  // Removing one layout deletes that file only, and the program is started again without
  // arguments.
  ASSERT_EQ(restarts.size(), 1);
  EXPECT_TRUE(restarts.constLast().isEmpty());

  all->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(appsLayout));
  ASSERT_EQ(restarts.size(), 2);
  // Only the full reset passes an argument to the new start; the layout command above passed none.
  EXPECT_EQ(restarts.constLast(), QStringList({QStringLiteral("restart-config")}));
  EXPECT_EQ(Dialog->Texts.constLast(),
            QStringLiteral("This require the program to be restarted and you will lose the current program "
                           "configuratoin, the app dock panels layout and the program dock panels layout. Do you "
                           "want to continue?"));
}

// Several independent parts of one panel in turn. They share the panel's state, so the order
// matters: the previews must not have been set up when the Designer page is first selected near
// the end.
TEST_F(OptionsPanelTest, HistoryAssociationHelpAndPreview)
{
  // Both lists need an entry, or finding them empty after the click would prove nothing.
  ProgramConfig->History.Searchs = {QStringLiteral("x")};
  ProgramConfig->RecentFiles.RecentOpenedFiles = {QStringLiteral("/tmp")};
  TProgramOptionsDockForm panel;
  panel.show();
  int reloads = 0;
  panel.OnReloadWelcome = [&](TProgramOptionsDockForm*) { ++reloads; };
  auto* clear = Control<QLabel>(panel, "ClearHistoryLabel");
  emit clear->linkActivated(QStringLiteral("#"));
  EXPECT_TRUE(ProgramConfig->History.Searchs.isEmpty());
  EXPECT_TRUE(ProgramConfig->RecentFiles.RecentOpenedFiles.isEmpty());
  EXPECT_TRUE(panel.RecentsHasChanged());
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(clear->text(), QStringLiteral("History cleared!"));

  // The association buttons follow the files in the user's data folder.
  auto* associate = Control<QPushButton>(panel, "AssociateFileButton");
  auto* deassociate = Control<QPushButton>(panel, "DeassociateFileButton");
  EXPECT_TRUE(associate->isEnabled());
  EXPECT_FALSE(deassociate->isEnabled());
  // click() has no effect on a disabled button, so each click here also depends on the enabled
  // state having been updated by the one before.
  associate->click();
  EXPECT_TRUE(TExtensionAssociation::IsAssociated());
  EXPECT_FALSE(associate->isEnabled());
  EXPECT_TRUE(deassociate->isEnabled());
  deassociate->click();
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  EXPECT_TRUE(associate->isEnabled());

  // F1 opens the options help at the page of the selected node.
  QStringList help;
  // Joins topic and anchor into one string, so a single list comparison checks the pages, their
  // anchors and the order of the requests.
  panel.OnShowHelpTopic = [&](TProgramOptionsDockForm*, const QString& Topic, const QString& Anchor) {
    help.append(Topic + Anchor);
  };
  panel.SelectPage(TProgramOptionsDockForm::DebuggerPage);
  EXPECT_EQ(panel.PageControl()->currentIndex(), int(TProgramOptionsDockForm::DebuggerPage));
  // The panel reacts to the release of the key. The event is sent straight to the panel, so the
  // result does not depend on which control has the focus.
  QKeyEvent f1(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(&panel, &f1);
  // The AI tools tip leads to the Ollama page.
  emit Control<QLabel>(panel, "AIToolsTipLabel")->linkActivated(QStringLiteral("#"));
  EXPECT_EQ(panel.PageControl()->currentIndex(), int(TProgramOptionsDockForm::OllamaAIPage));
  QCoreApplication::sendEvent(&panel, &f1);
  EXPECT_EQ(help, QStringList({QStringLiteral("ide-options.html#debugger-options"),
                               QStringLiteral("ide-options.html#aitools-options-ollama-ai")}));

  // The Designer page sets up its previews the first time it shows; every
  // change shows at once.
  const TDesignerOptionsControls& dark = panel.DesignerControls(true);
  // Showing the panel and visiting other pages has not set up the preview; only selecting the
  // Designer page does.
  EXPECT_FALSE(dark.Preview->IsSetUp());
  panel.SelectPage(TProgramOptionsDockForm::DesignerPage);
  EXPECT_TRUE(dark.Preview->IsSetUp());
  EXPECT_EQ(dark.Preview->findChildren<QPushButton*>(QStringLiteral("SampleButton")).size(), 2);
  dark.HandlingControlPenColorBox->SetColor(RgbColor(200, 10, 20));
  dark.GridStyleComboBox->setCurrentIndex(3);
  // A size of 1 is raised to 2, as with the column size in the first test, and the preview must
  // receive the corrected value.
  dark.GridRowSizeEdit->setValue(1);
  EXPECT_EQ(dark.Preview->Scheme().HandlingControl.PenColor, RgbColor(200, 10, 20));
  EXPECT_EQ(dark.Preview->Scheme().Grid.Style, 3);
  EXPECT_EQ(dark.Preview->Scheme().Grid.RowSize, 2);
  // The light scheme's preview is its own.
  EXPECT_NE(panel.DesignerControls(false).Preview->Scheme().HandlingControl.PenColor, RgbColor(200, 10, 20));
  // Nothing of it reached the settings before a save.
  EXPECT_NE(ProgramConfig->DarkDesigner.HandlingControl.PenColor, RgbColor(200, 10, 20));
}

// Goes through the main window's own actions instead of calling the panel, to show that its Save
// action reaches the options while the panel is visible.
TEST_F(OptionsPanelTest, TheMainWindowSavesTheOptionsWhileThePanelShows)
{
  auto window = std::make_unique<TVtIdeMainForm>();
  ASSERT_TRUE(window->Created());
  window->show();
  QCoreApplication::processEvents();
  QAction* save = window->Action(QStringLiteral("SaveAction"));
  window->UpdateActions();
  // Save is off in a fresh window, so when it is found enabled below, that comes from the options
  // panel being shown.
  EXPECT_FALSE(save->isEnabled());

  window->Action(QStringLiteral("ProgramOptionsAction"))->trigger();
  QCoreApplication::processEvents();
  // The action creates the panel and sets this global pointer, which everything below
  // dereferences.
  ASSERT_NE(ProgramOptionsDockForm, nullptr);
  EXPECT_TRUE(ProgramOptionsDockForm->isVisible());
  EXPECT_EQ(ProgramOptionsDockForm->PageControl()->currentIndex(), int(TProgramOptionsDockForm::InterfacePage));
  window->UpdateActions();
  // Fatal, because triggering a disabled action would do nothing and the later check would fail
  // without showing why.
  ASSERT_TRUE(save->isEnabled());

  ProgramOptionsDockForm->findChild<QSpinBox*>(QStringLiteral("MaxSearchsEdit"))->setValue(33);
  save->trigger();
  TProgramConfig reread;
  EXPECT_EQ(reread.History.MaxSearchs, 33);
  window->close();
}

} // namespace OWN
} // namespace
