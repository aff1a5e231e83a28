// The File commands of the main window: New, Open... and the opening of
// several files with its progress window, the Recents menu, Save, Save as,
// Save all, Close, Close others, Close all and Exit, with their enabling.
#include "designtime/designer/designresizer.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/progresswindow.h"
#include "environment/mainwindowtesting.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::ReadBytes;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFileDialogScript;
using Vantaro::Tests::WaitUntil;

QStringList ActionTexts(const QMenu* Menu)
{
  QStringList texts;
  for (const QAction* action : Menu->actions())
    texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

QStringList ViewFiles(const QString& ProjectFile)
{
  return QDir(QFileInfo(ProjectFile).absolutePath() + QStringLiteral("/__project/views"))
      .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

class FileCommandsTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  // The enabled File and Run commands, in menu order.
  QStringList EnabledCommands()
  {
    Window->UpdateActions();
    QStringList names;
    for (const char* name : {"NewAppAction", "RecentFilesAction", "OpenAction", "SaveAction", "SaveAsAction",
                             "SaveAllAction", "CloseAction", "CloseOthersAction", "CloseAllAction",
                             "ExitProgramAction", "RunAppAction", "StopRunAppAction", "CompileAppAction",
                             "DebugAppAction"})
      if (Window->Action(QLatin1String(name))->isEnabled())
        names.append(QLatin1String(name).chopped(6));
    return names;
  }

  TAppModule* Open(const QString& ProjectFile)
  {
    Window->OpenAppOrFile(ProjectFile);
    return AppsModule->CurrentApp();
  }
};

TEST_F(FileCommandsTest, CommandsAreEnabledByTheOpenAppsAndTheirState)
{
  EXPECT_EQ(EnabledCommands(), QStringList({QStringLiteral("NewApp"), QStringLiteral("Open"),
                                            QStringLiteral("ExitProgram")}));

  ASSERT_TRUE(Trigger("NewAppAction"));
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  EXPECT_EQ(AppsModule->CurrentApp()->AppName(), QStringLiteral("New App 1"));
  EXPECT_EQ(EnabledCommands(),
            QStringList({QStringLiteral("NewApp"), QStringLiteral("Open"), QStringLiteral("Save"),
                         QStringLiteral("SaveAs"), QStringLiteral("SaveAll"), QStringLiteral("Close"),
                         QStringLiteral("CloseAll"), QStringLiteral("ExitProgram"), QStringLiteral("CompileApp"),
                         QStringLiteral("DebugApp")}))
      << "a never-saved app can be saved; nothing compiled yet to run";

  TAppModule* example = Open(CopyExample());
  ASSERT_NE(example, nullptr);
  EXPECT_EQ(EnabledCommands(),
            QStringList({QStringLiteral("NewApp"), QStringLiteral("RecentFiles"), QStringLiteral("Open"),
                         QStringLiteral("SaveAs"), QStringLiteral("SaveAll"), QStringLiteral("Close"),
                         QStringLiteral("CloseOthers"), QStringLiteral("CloseAll"), QStringLiteral("ExitProgram"),
                         QStringLiteral("CompileApp"), QStringLiteral("DebugApp")}))
      << "a saved, unmodified app has nothing to save";

  example->Description = QStringLiteral("Saved by the Save command");
  example->SetIsModified(true);
  EXPECT_TRUE(EnabledCommands().contains(QStringLiteral("Save")));
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_FALSE(example->IsModified());
  EXPECT_TRUE(ReadBytes(example->FilePath()).contains("Saved by the Save command"));
  EXPECT_FALSE(EnabledCommands().contains(QStringLiteral("Save")));

  // While a long operation lets messages through, only Exit of these stays.
  {
    TBusyOperation busy(Window->BusyOperations(), QStringLiteral("Opening files"), [] {});
    EXPECT_EQ(EnabledCommands(), QStringList({QStringLiteral("ExitProgram")}));
    Window->Action(QStringLiteral("CloseAllAction"))->setEnabled(true); // a stale state
    Window->Action(QStringLiteral("CloseAllAction"))->trigger();
    EXPECT_EQ(AppsModule->AppsList().size(), 2) << "a command arriving meanwhile is refused";
  }

  ASSERT_TRUE(Trigger("CloseAction"));
  EXPECT_EQ(AppsModule->AppsList().size(), 1);
  ASSERT_TRUE(Trigger("ExitProgramAction"));
  EXPECT_FALSE(Window->isVisible());
  EXPECT_EQ(AppsModule, nullptr);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(FileCommandsTest, OpeningSeveralFilesOpensTheProjectsSkipsOthersAndCancelStopsBeforeTheNextFile)
{
  const QString first = CopyExample(QStringLiteral("First"));
  const QString second = CopyExample(QStringLiteral("Second"));
  const QString note = HomePath() + QStringLiteral("/note.txt");
  QFile(note).open(QIODevice::WriteOnly);

  // Open... with its dialog.
  {
    TFileDialogScript script({first});
    ASSERT_TRUE(Trigger("OpenAction"));
    EXPECT_EQ(script.Titles, QStringList({QStringLiteral("Open file")}));
  }
  ASSERT_EQ(AppsModule->AppsList().size(), 1);
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), first);

  Window->OpenAppOrFile(QStringList({note, second, first}));
  ASSERT_EQ(AppsModule->AppsList().size(), 2) << "the note is skipped, the open project only shown";
  EXPECT_EQ(ProgramConfig->RecentFiles.RecentOpenedFiles.mid(0, 2), QStringList({second, first}));
  EXPECT_EQ(ActionTexts(Window->RecentsMenu()), QStringList({second, first}));
  ASSERT_TRUE(Trigger("CloseAllAction"));
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());

  // Twelve files show the progress window; its Cancel stops before the next
  // file (the last project stays closed).
  QStringList files = {first};
  for (int i = 0; i < 10; ++i)
    files.append(note);
  files.append(second);
  bool shown = false;
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    auto* form = Window->findChild<TOpenFilesProgressForm*>();
    if (form && form->isVisible() && !form->Cancelled()) {
      shown = true;
      form->CancelButton()->click();
    }
  });
  canceller.start(0);
  Window->OpenAppOrFile(files);
  canceller.stop();
  EXPECT_TRUE(shown);
  ASSERT_EQ(AppsModule->AppsList().size(), 1);
  EXPECT_EQ(AppsModule->AppsList().constFirst()->FilePath(), first);
  EXPECT_EQ(Window->findChild<TOpenFilesProgressForm*>(), nullptr);
  EXPECT_TRUE(Window->MainActionsToolbar()->isEnabled());
}

TEST_F(FileCommandsTest, RecentsListExistingRecentsThenFavouritesAndOpenTheirFiles)
{
  const QString first = CopyExample(QStringLiteral("First"));
  const QString second = CopyExample(QStringLiteral("Second"));
  const QString third = CopyExample(QStringLiteral("Third"));
  const QString gone = HomePath() + QStringLiteral("/Gone/Gone.kov");
  ProgramConfig->RecentFiles.RecentOpenedFiles = {first, gone, second};
  ProgramConfig->RecentFiles.FavoriteOpenedFiles = {third, first};
  Window->UpdateRecentFilesToolbarItems();

  const QStringList expected = {first, second, QStringLiteral("-"), third, first};
  EXPECT_EQ(ActionTexts(Window->RecentsMenu()), expected);
  auto* dropDown = Window->MainActionsToolbar()->findChild<QToolButton*>(QStringLiteral("RecentsToolButton"));
  ASSERT_NE(dropDown, nullptr);
  EXPECT_EQ(ActionTexts(dropDown->menu()), expected);
  EXPECT_EQ(Window->RecentsMenu()->actions().constFirst()->toolTip(), first);

  // Recents opens the first favourite; an entry opens its own file.
  ASSERT_TRUE(Trigger("RecentFilesAction"));
  ASSERT_NE(AppsModule->CurrentApp(), nullptr);
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), third);
  QAction* secondEntry = nullptr;
  for (QAction* action : Window->RecentsMenu()->actions())
    if (action->text() == second)
      secondEntry = action;
  ASSERT_NE(secondEntry, nullptr);
  secondEntry->trigger();
  EXPECT_EQ(AppsModule->CurrentApp()->FilePath(), second);
  EXPECT_EQ(ActionTexts(Window->RecentsMenu()).constFirst(), second) << "the list was rebuilt";

  // A file that vanished after the list was built: a warning, nothing opens.
  QAction* firstEntry = nullptr;
  for (QAction* action : Window->RecentsMenu()->actions())
    if (action->text() == first)
      firstEntry = action;
  ASSERT_NE(firstEntry, nullptr);
  const QString vanished = first;
  ASSERT_TRUE(QFile::rename(vanished, vanished + QStringLiteral(".moved")));
  firstEntry->trigger();
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts.constFirst(), QStringLiteral("Missing \"%1\"").arg(vanished));
  EXPECT_EQ(AppsModule->AppsList().size(), 2);

  ProgramConfig->RecentFiles.RecentOpenedFiles.clear();
  ProgramConfig->RecentFiles.FavoriteOpenedFiles.clear();
  Window->UpdateRecentFilesToolbarItems();
  EXPECT_TRUE(Window->RecentsMenu()->actions().isEmpty());
  EXPECT_FALSE(Window->RecentsMenu()->menuAction()->isEnabled());
  EXPECT_FALSE(Window->Action(QStringLiteral("RecentFilesAction"))->isEnabled());
}

TEST_F(FileCommandsTest, SaveAsWritesTheWholeAppIntoANewProjectFolder)
{
  const QString original = CopyExample();
  const QByteArray originalBytes = ReadBytes(original);
  TAppModule* app = Open(original);
  ASSERT_NE(app, nullptr);
  app->Description = QStringLiteral("Saved elsewhere");
  app->SetIsModified(true);

  const QString target = HomePath() + QStringLiteral("/Copies/Moved.kov");
  QDir().mkpath(HomePath() + QStringLiteral("/Copies"));
  {
    TFileDialogScript script({target});
    ASSERT_TRUE(Trigger("SaveAsAction"));
    EXPECT_EQ(script.Titles, QStringList({QStringLiteral("Save app")}));
  }
  const QString moved = HomePath() + QStringLiteral("/Copies/Moved/Moved.kov");
  EXPECT_EQ(app->FilePath(), moved);
  EXPECT_FALSE(app->IsModified());
  EXPECT_TRUE(ReadBytes(moved).contains("Saved elsewhere"));
  EXPECT_EQ(ViewFiles(moved), ViewFiles(original)) << "every view file is written into the new folder";
  EXPECT_EQ(ViewFiles(moved).size(), 5);
  EXPECT_TRUE(QDir(HomePath() + QStringLiteral("/Copies/Moved/__cache")).isEmpty());
  EXPECT_EQ(ReadBytes(original), originalBytes) << "the old project stays as it was";
  EXPECT_FALSE(ProgramConfig->RecentFiles.RecentOpenedFiles.contains(moved));

  // A location whose folder exists: the warning, and the app is saved where
  // it already is.
  app->Description = QStringLiteral("Saved in place");
  app->SetIsModified(true);
  {
    TFileDialogScript script({target});
    ASSERT_TRUE(Trigger("SaveAsAction"));
  }
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts.constFirst(),
            QStringLiteral("A \"Moved\" directory already exists. Please, choose another location to save the app."));
  EXPECT_EQ(app->FilePath(), moved);
  EXPECT_TRUE(ReadBytes(moved).contains("Saved in place"));

  // A cancelled dialog changes nothing.
  app->SetIsModified(true);
  {
    TFileDialogScript script({QString()});
    ASSERT_TRUE(Trigger("SaveAsAction"));
  }
  EXPECT_EQ(app->FilePath(), moved);
  EXPECT_TRUE(app->IsModified());
}

TEST_F(FileCommandsTest, SaveAllSavesEveryAppAndCloseOthersKeepsTheCurrentAndRefusedOnes)
{
  TAppModule* first = Open(CopyExample(QStringLiteral("First")));
  TAppModule* second = Open(CopyExample(QStringLiteral("Second")));
  TAppModule* third = Open(CopyExample(QStringLiteral("Third")));
  ASSERT_TRUE(first && second && third);
  for (TAppModule* app : {first, second}) {
    app->Description = QStringLiteral("Saved by Save all");
    app->SetIsModified(true);
  }
  ASSERT_TRUE(Trigger("SaveAllAction"));
  for (TAppModule* app : {first, second, third}) {
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(ReadBytes(app->FilePath()).contains("Saved by Save all"), app != third);
  }

  // The second app refuses to close (Cancel to its question); the third goes.
  second->SetIsModified(true);
  AppsModule->SetCurrentApp(first);
  ASSERT_EQ(AppsModule->CurrentApp(), first);
  Dialog->Answers = {Vantaro::Shared::ModalResult::Cancel};
  ASSERT_TRUE(Trigger("CloseOthersAction"));
  EXPECT_EQ(AppsModule->AppsList(), QList<TAppModule*>({first, second}));
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts.constFirst(), QStringLiteral("The Hello app is modified. Do you want to save the changes?"));

  // Close all: No drops the changes, and every app is closed.
  Dialog->Texts.clear();
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  ASSERT_TRUE(Trigger("CloseAllAction"));
  EXPECT_TRUE(AppsModule->AppsList().isEmpty());
  EXPECT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(WaitUntil([&] { return !Window->findChild<TAppMainDockForm*>(); })) << "their windows went too";
}

TEST_F(FileCommandsTest, AfterASaveErrorIsDismissedCtrlSOnTheDesignerSavesAgain)
{
  TAppModule* app = Open(CopyExample());
  ASSERT_NE(app, nullptr);
  TViewDesignerForm* surface = AppsModule->DockFormOf(app)->ViewDesigner(app->CurrentView());
  ASSERT_TRUE(WaitUntil([surface] { return surface->isVisible(); }));
  Window->activateWindow();
  ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
  QTest::mouseClick(surface->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(WaitUntil([surface] { return surface->Resizer()->hasFocus(); }));
  app->GetViewByName(QStringLiteral("Main"))->EventOnShow = QStringLiteral("changed();");
  app->GetViewByName(QStringLiteral("Main"))->IsModified = true;
  app->SetIsModified(true);
  // A folder stands where the view file goes: the save fails with its
  // message, in the program's own message box, which the user dismisses.
  const QString views = QFileInfo(app->FilePath()).absolutePath() + QStringLiteral("/__project/views");
  ASSERT_TRUE(QFile::remove(views + QStringLiteral("/Main.xml")));
  ASSERT_TRUE(QDir().mkpath(views + QStringLiteral("/Main.xml")));
  Vantaro::Shared::I18nModule->SetMessageDlg(std::make_unique<TWidgetMessageDialog>());
  Dialog = nullptr;
  QStringList shown;
  QTimer dismiss;
  QObject::connect(&dismiss, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown.append(box->text());
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  dismiss.start(50);
  const auto pressCtrlS = [this] {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Window.get();
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
  };
  pressCtrlS();
  ASSERT_EQ(shown.size(), 1) << "the save failed with its message";
  EXPECT_TRUE(app->IsModified());
  // The folder is gone; Ctrl+S right away, without a click anywhere.
  ASSERT_TRUE(QDir(views + QStringLiteral("/Main.xml")).removeRecursively());
  // The keys are the designer's again, as they were before the box.
  EXPECT_TRUE(WaitUntil([surface] { return QApplication::focusWidget() == surface->Resizer(); }));
  pressCtrlS();
  dismiss.stop();
  auto scripted = std::make_unique<Vantaro::Tests::TScriptedMessageDialog>();
  Dialog = scripted.get();
  Vantaro::Shared::I18nModule->SetMessageDlg(std::move(scripted));
  EXPECT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(app->IsModified()) << "saved";
  EXPECT_TRUE(ReadBytes(views + QStringLiteral("/Main.xml")).contains("changed();"));
}

// The loader lets messages through between views: a program panel entered
// meanwhile (the main window activated again once a dialog closed, a click
// into the messages) made the program current, and App options, Save and
// Run found no app right after the open.
TEST_F(FileCommandsTest, AnAppOpenedWhileAProgramPanelTakesTheFocusIsTheCurrentApp)
{
  const QString project = CopyExample();
  Window->activateWindow();
  ASSERT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
  QWidget* messages = Window->ProgramMessagesDockPanel()->widget();
  ASSERT_NE(messages, nullptr);
  QWidget* target = messages->focusPolicy() != Qt::NoFocus ? messages : messages->nextInFocusChain();
  bool entered = false;
  QTimer::singleShot(0, Window.get(), [&] {
    target->setFocus(Qt::OtherFocusReason);
    entered = true;
  });
  TAppModule* app = Open(project);
  EXPECT_TRUE(entered) << "the focus moved while the app loaded";
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->FilePath(), QFileInfo(project).absoluteFilePath());
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << Dialog->Texts.join(QLatin1Char('|')).toStdString();
}

} // namespace OWN
} // namespace
