// A project file or view file that another program changed after the
// environment read or wrote it, or put there without the environment ever
// reading it: Ctrl+S and Save all ask before replacing it, naming the file,
// in the program's own message box, also when it changed while a question
// was on screen. No leaves the file and keeps the app modified; Yes saves
// and keeps the other program's version below __history/. New views pass
// over such files, a view file deleted outside comes back at the next save,
// a named pipe in the project never stops a save, and F9 says why it did
// not run when a file was left as the other program wrote it. A rename onto
// a file the app never read is refused where it is typed, and a No at the
// question about such a file writes no part of the rename.
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/inspectorview.h"
#include "designtime/panels/controlpropsdockform.h"
#include "designtime/panels/viewslistforms.h"
#include "environment/designertesting.h"
#include "environment/messageboxclicks.h"
#include "support/programfolder.h"
#include "support/hangguard.h"

#include <QComboBox>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// Every file below Root's __history/ whose path ends with Tail, read.
QList<QByteArray> HistoryCopies(const QString& Root, const QString& Tail)
{
  QList<QByteArray> copies;
  QDirIterator it(Root + QStringLiteral("/__history"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(Tail))
      copies.append(ReadBytes(path));
  }
  return copies;
}

QString Question(const QString& Path)
{
  return QStringLiteral("The file \"%1\" was changed by another program after it was opened or last saved here. Do "
                        "you want to overwrite it with your changes? A copy of the file as it is now is kept in the "
                        "__history folder of the app.")
    .arg(Path);
}

QString UnreadQuestion(const QString& Path)
{
  return QStringLiteral("The file \"%1\" is already there, but this app never read it: another program put it there. "
                        "Do you want to overwrite it with your changes? A copy of the file as it is now is kept in the "
                        "__history folder of the app.")
    .arg(Path);
}

class ChangedOnDiskTest : public TDesignerTest
{
protected:
  // The example, opened, its first view's surface focused as after a click.
  TAppModule* OpenExample(const QString& Folder = QStringLiteral("Hello"))
  {
    Window->OpenAppOrFile(CopyExample(Folder));
    TAppModule* app = AppsModule->CurrentApp();
    if (!app)
      return nullptr;
    Window->activateWindow();
    EXPECT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }));
    ClickSurface(app);
    return app;
  }

  // Drags the named control of the current view by 20 pixels to the right.
  void MoveControl(TAppModule* App, const QString& Name)
  {
    TViewDesignerForm* surface = Surface(App);
    TControlBase* control = App->CurrentView()->Controls.GetControlByName(Name);
    ASSERT_NE(control, nullptr);
    const int left = control->Left();
    QWidget* widget = surface->WidgetOf(control);
    const QPoint from = surface->Resizer()->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    Drag(surface, from, from + QPoint(20, 0));
    ASSERT_EQ(control->Left(), left + 20);
    ASSERT_TRUE(App->IsModified());
  }

  // A key on the designer, once the keys are its own again (a message box
  // that just closed hands them back only when the window is active again).
  void PressKey(TAppModule* App, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
  {
    QWidget* resizer = Surface(App)->Resizer();
    EXPECT_TRUE(WaitUntil([resizer] { return QApplication::focusWidget() == resizer; }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window.get(), Key, Modifiers);
  }
  void PressCtrlS(TAppModule* App) { PressKey(App, Qt::Key_S, Qt::ControlModifier); }

  // A click on the current view's surface, as a person does before typing
  // there.
  void ClickSurface(TAppModule* App)
  {
    TViewDesignerForm* surface = Surface(App);
    QTest::mouseClick(surface->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(WaitUntil([surface] { return surface->Resizer()->hasFocus(); }));
  }
};

TEST_F(ChangedOnDiskTest, CtrlSAsksBeforeReplacingAFileChangedOnDiskAndYesKeepsTheOtherVersionInTheHistory)
{
  // Which file the other program changes; moving a control writes both.
  const struct
  {
    const char* Name;
    bool ProjectFile;
  } Cases[] = {{"the view file", false}, {"the project file", true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TAppModule* app = OpenExample(QLatin1String(Case.ProjectFile ? "Project" : "View"));
    ASSERT_NE(app, nullptr);
    const QString root = QFileInfo(app->FilePath()).absolutePath();
    const QString viewFile = app->ProjectViewsDirPath() + QStringLiteral("Main.xml");
    const QString changed = Case.ProjectFile ? app->FilePath() : viewFile;
    const QByteArray outside = Case.ProjectFile
                                 ? ReadBytes(changed).replace("<Description>", "<Description>Edited elsewhere. ")
                                 : ReadBytes(changed).replace("Hello from Vantaro!", "Hello from elsewhere!");
    WriteBytes(changed, outside);
    const QByteArray viewBefore = ReadBytes(viewFile);
    MoveControl(app, QStringLiteral("greetButton"));

    // No: the file stays the other program's, the app stays modified. A
    // declined project file writes nothing at all.
    {
      TMessageBoxClicks boxes(Dialog, {QStringLiteral("No")});
      PressCtrlS(app);
      EXPECT_EQ(boxes.Texts, QStringList{Question(changed)});
    }
    EXPECT_EQ(ReadBytes(changed), outside);
    EXPECT_EQ(ReadBytes(viewFile), viewBefore);
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(app->CurrentView()->IsModified);

    // Ctrl+S again, Yes: saved, and the history holds the other version.
    {
      TMessageBoxClicks boxes(Dialog, {QStringLiteral("Yes")});
      PressCtrlS(app);
      EXPECT_EQ(boxes.Texts, QStringList{Question(changed)});
    }
    EXPECT_FALSE(app->IsModified());
    EXPECT_NE(ReadBytes(viewFile), viewBefore) << "the moved control is saved";
    EXPECT_NE(ReadBytes(changed), outside);
    EXPECT_TRUE(HistoryCopies(root, QFileInfo(changed).fileName()).contains(outside));

    // What was just written asks nothing next time.
    MoveControl(app, QStringLiteral("greetButton"));
    {
      TMessageBoxClicks boxes(Dialog, {});
      PressCtrlS(app);
      EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_FALSE(app->IsModified());
    ASSERT_TRUE(Trigger("CloseAction"));
  }
}

TEST_F(ChangedOnDiskTest, AFileTouchedButUnchangedIsSavedWithoutAQuestion)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  for (const QString& path : QStringList{app->FilePath(), app->ProjectViewsDirPath() + QStringLiteral("Main.xml")}) {
    const QByteArray same = ReadBytes(path);
    WriteBytes(path, same);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(600), QFileDevice::FileModificationTime));
  }
  MoveControl(app, QStringLiteral("greetButton"));
  TMessageBoxClicks boxes(Dialog, {});
  PressCtrlS(app);
  EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(app->IsModified());
}

TEST_F(ChangedOnDiskTest, SaveAllAsksOnceForEachChangedFile)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  const QString viewFile = app->ProjectViewsDirPath() + QStringLiteral("Main.xml");
  for (const QString& path : QStringList{app->FilePath(), viewFile})
    WriteBytes(path, ReadBytes(path) + "<!-- elsewhere -->");
  MoveControl(app, QStringLiteral("greetButton"));
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("Yes"), QStringLiteral("Yes")});
    ASSERT_TRUE(Trigger("SaveAllAction"));
    EXPECT_EQ(boxes.Texts, QStringList({Question(app->FilePath()), Question(viewFile)}));
  }
  EXPECT_FALSE(app->IsModified());
  for (const QString& path : QStringList{app->FilePath(), viewFile})
    EXPECT_FALSE(ReadBytes(path).contains("elsewhere")) << path.toStdString();
}

TEST_F(ChangedOnDiskTest, NewViewPassesOverAFileItNeverReadAndCtrlSAsksBeforeReplacingOne)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  const QString views = app->ProjectViewsDirPath();
  const QString root = QFileInfo(app->FilePath()).absolutePath();
  // Copied in by hand from another project: the name a new view would get.
  const QByteArray copied = ReadBytes(views + QStringLiteral("About.xml")).replace("About", "view1");
  WriteBytes(views + QStringLiteral("view1.xml"), copied);

  ClickMenuItem("NewViewAction");
  ASSERT_EQ(app->CurrentView()->Name(), QStringLiteral("view2"));
  ClickSurface(app);
  {
    TMessageBoxClicks boxes(Dialog, {});
    PressCtrlS(app);
    EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('|')).toStdString();
  }
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(ReadBytes(views + QStringLiteral("view1.xml")), copied);
  EXPECT_TRUE(ReadBytes(app->FilePath()).contains("<View Name=\"view2\" />"));

  // A file put where a new view's file goes after the view was made: asked
  // about, and on Yes kept in the history.
  ClickMenuItem("NewViewAction");
  ClickSurface(app);
  const QString third = views + app->CurrentView()->Name() + QStringLiteral(".xml");
  WriteBytes(third, copied);
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("Yes")});
    PressCtrlS(app);
    EXPECT_EQ(boxes.Texts, QStringList{UnreadQuestion(third)});
  }
  EXPECT_FALSE(app->IsModified());
  EXPECT_NE(ReadBytes(third), copied);
  EXPECT_TRUE(HistoryCopies(root, QStringLiteral("/__project/views/") + QFileInfo(third).fileName()).contains(copied));
}

TEST_F(ChangedOnDiskTest, AFileChangedWhileTheQuestionIsOnScreenIsAskedAboutBeforeItIsReplaced)
{
  // Answers to the question about Main.xml and then to the one about the
  // project file, which a checkout changes while the first is on screen.
  const struct
  {
    const char* Name;
    const char* ViewAnswer;
    const char* ProjectAnswer;
  } cases[] = {{"No, No", "No", "No"}, {"Yes, Yes", "Yes", "Yes"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    TAppModule* app = OpenExample(QLatin1String(test.ViewAnswer) + QLatin1String(test.ProjectAnswer));
    ASSERT_NE(app, nullptr);
    const QString root = QFileInfo(app->FilePath()).absolutePath();
    const QString viewFile = app->ProjectViewsDirPath() + QStringLiteral("Main.xml");
    const QByteArray viewOutside = ReadBytes(viewFile).replace("Hello from Vantaro!", "Hello from elsewhere!");
    WriteBytes(viewFile, viewOutside);
    const QByteArray checkout = ReadBytes(app->FilePath()).replace("<Description>", "<Description>Checked out. ");
    MoveControl(app, QStringLiteral("greetButton"));
    {
      TMessageBoxClicks boxes(Dialog, {QLatin1String(test.ViewAnswer), QLatin1String(test.ProjectAnswer)});
      boxes.OnShown = [&](const QString& Text) {
        if (Text == Question(viewFile))
          WriteBytes(app->FilePath(), checkout);
      };
      PressCtrlS(app);
      EXPECT_EQ(boxes.Texts, QStringList({Question(viewFile), Question(app->FilePath())}));
    }
    const bool yes = QLatin1String(test.ProjectAnswer) == QLatin1String("Yes");
    EXPECT_EQ(ReadBytes(app->FilePath()) == checkout, !yes);
    EXPECT_EQ(ReadBytes(viewFile) == viewOutside, !yes);
    EXPECT_EQ(app->IsModified(), !yes);
    if (yes) {
      EXPECT_TRUE(HistoryCopies(root, QStringLiteral("/Hello.kov")).contains(checkout));
      EXPECT_TRUE(HistoryCopies(root, QStringLiteral("/Main.xml")).contains(viewOutside));
    }
    app->SetIsModified(false);
    ASSERT_TRUE(Trigger("CloseAction"));
  }
}

TEST_F(ChangedOnDiskTest, AViewFileDeletedOutsideIsWrittenBackByCtrlSAndTheAppCompiles)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  // About is not edited; another program deletes its file.
  const QString about = app->ProjectViewsDirPath() + QStringLiteral("About.xml");
  const QByteArray before = ReadBytes(about);
  ASSERT_TRUE(QFile::remove(about));
  MoveControl(app, QStringLiteral("greetButton"));
  {
    TMessageBoxClicks boxes(Dialog, {});
    PressCtrlS(app);
    EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('|')).toStdString();
  }
  EXPECT_EQ(ReadBytes(about), before);
  PressKey(app, Qt::Key_F9, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([] {
    const QStringList lines = MessageLines(QStringLiteral("Compilation"));
    return !lines.filter(QStringLiteral("Build ")).isEmpty();
  }));
  const QString lines = MessageLines(QStringLiteral("Compilation")).join(QLatin1Char('|'));
  EXPECT_TRUE(lines.contains(QStringLiteral("Build success."))) << lines.toStdString();
}

TEST_F(ChangedOnDiskTest, ANamedPipeInTheViewsFolderNeverStopsCtrlS)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(Vantaro::Shared::ProgramConfig->History.SaveAppBackup) << "the backup is what opened the pipe";
  const QString pipe = app->ProjectViewsDirPath() + QStringLiteral("pipe.xml");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // Should a save open the pipe, a writer comes after 20 seconds, so the
  // test fails instead of waiting for ever.
  std::atomic<bool> done{false};
  std::atomic<bool> fired{false};
  std::thread watchdog([&] {
    for (int tenth = 0; tenth < 200 && !done; ++tenth)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done)
      return;
    fired = true;
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
      ::close(fd);
  });
  for (int save = 0; save < 2; ++save) {
    MoveControl(app, QStringLiteral("greetButton"));
    PressCtrlS(app);
    EXPECT_FALSE(app->IsModified());
  }
  done = true;
  watchdog.join();
  EXPECT_FALSE(fired) << "Ctrl+S opened the named pipe and waited for a writer";
  const QString root = QFileInfo(app->FilePath()).absolutePath();
  EXPECT_FALSE(HistoryCopies(root, QStringLiteral("/Main.xml")).isEmpty()) << "the saves made their backups";
  QDirIterator it(root + QStringLiteral("/__history"), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    EXPECT_NE(QFileInfo(it.next()).fileName(), QStringLiteral("pipe.xml")) << "the pipe is no part of a backup";
}

TEST_F(ChangedOnDiskTest, F9AnsweredNoAtTheQuestionSaysWhyNothingRuns)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  const QString viewFile = app->ProjectViewsDirPath() + QStringLiteral("Main.xml");
  WriteBytes(viewFile, ReadBytes(viewFile) + "<!-- elsewhere -->");
  MoveControl(app, QStringLiteral("greetButton"));
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("No")});
    PressKey(app, Qt::Key_F9, {});
    EXPECT_EQ(boxes.Texts, QStringList{Question(viewFile)});
  }
  const QStringList lines = MessageLines(QStringLiteral("Compilation"));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.constLast().endsWith(
    QStringLiteral("The app \"Hello\" was not compiled and run: not all of its changes were saved.")))
    << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(lines.filter(QStringLiteral("Compile of ")).isEmpty()) << "nothing was compiled";
  EXPECT_TRUE(app->IsModified());
}

TEST_F(ChangedOnDiskTest, ARenameOntoAFileNeverReadIsRefusedWhereTypedAndANoAtItsQuestionLeavesTheProjectAsItWas)
{
  TAppModule* app = OpenExample();
  ASSERT_NE(app, nullptr);
  const QString views = app->ProjectViewsDirPath();
  const QString notes = views + QStringLiteral("notes.xml");
  const QString about = views + QStringLiteral("About.xml");
  const QByteArray foreign = ReadBytes(views + QStringLiteral("Gallery.xml")).replace("Gallery", "notes");
  const QByteArray projectBefore = ReadBytes(app->FilePath());
  const QByteArray aboutBefore = ReadBytes(about);

  // The about view, chosen in the views list, its surface clicked: the
  // inspector shows the view.
  TAppMainDockForm* hub = Hub(app);
  QListWidget* list = hub->AppViewsListDockForm()->ListBox();
  const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("About"), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.constFirst()).center());
  ASSERT_EQ(app->CurrentView()->Name(), QStringLiteral("About"));
  TViewDocument* view = app->CurrentView();
  ClickSurface(app);
  TInspectorView* props = hub->AppControlPropsDockForm()->GeneralInspector();
  const auto typeName = [props](const QString& text) {
    const QModelIndex index = props->InspectorModel()->ValueIndexOf(QStringLiteral("Name"));
    ASSERT_TRUE(index.isValid());
    props->scrollTo(index);
    QTest::mouseClick(props->viewport(), Qt::LeftButton, {}, props->visualRect(index).center());
    ASSERT_TRUE(WaitUntil([&] { return props->indexWidget(index) != nullptr; }));
    QWidget* box = props->indexWidget(index);
    if (auto* combo = qobject_cast<QComboBox*>(box))
      box = combo->lineEdit();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  };

  // Another program's file of that name, in any letter case: the name is
  // refused where it is typed, and nothing changes.
  WriteBytes(notes, foreign);
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("OK")});
    typeName(QStringLiteral("Notes"));
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts.isEmpty(); }));
    EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("The file \"%1\" is already in the views folder of the app, so "
                                                      "\"Notes\" cannot name a view. Choose another name.")
                                         .arg(notes)});
  }
  EXPECT_EQ(view->Name(), QStringLiteral("About"));
  EXPECT_FALSE(app->IsModified());

  // The file appears just as the rename goes through (another program at
  // work): the save asks, and No writes no part of the rename.
  ASSERT_TRUE(QFile::remove(notes));
  const QMetaObject::Connection planted =
    QObject::connect(app, &TAppModule::ViewRenamed, [&] { WriteBytes(notes, foreign); });
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("No")});
    typeName(QStringLiteral("notes"));
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts.isEmpty(); }));
    EXPECT_EQ(boxes.Texts, QStringList{UnreadQuestion(notes)});
  }
  QObject::disconnect(planted);
  EXPECT_EQ(view->Name(), QStringLiteral("notes"));
  EXPECT_TRUE(app->IsModified()) << "the rename stays, unsaved";
  EXPECT_EQ(ReadBytes(app->FilePath()), projectBefore) << "the project file still lists About";
  EXPECT_EQ(ReadBytes(about), aboutBefore);
  EXPECT_EQ(ReadBytes(notes), foreign);
  EXPECT_TRUE(MessageLines(QStringLiteral("Information"))
                .contains(QStringLiteral("Nothing of the app \"Hello\" was saved: the file \"%1\" stays as the other "
                                         "program wrote it, and the project file cannot list a view without its own "
                                         "file. The changes are still here: give the view another name, or save again "
                                         "and answer Yes.")
                            .arg(notes)))
    << MessageLines(QStringLiteral("Information")).join(QLatin1Char('|')).toStdString();
  // The project on disk compiles as it is.
  QProcess cli;
  cli.start(Vantaro::Tests::StagedCliPath(), {app->FilePath()});
  ASSERT_TRUE(cli.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardOutput().toStdString() << cli.readAllStandardError().toStdString();
}

} // namespace OWN
} // namespace
