// A project file or view file that another program changed after the
// environment read or wrote it: Ctrl+S and Save all ask before replacing it,
// naming the file, in the program's own message box. No leaves the file
// and keeps the app modified; Yes saves and keeps the other program's
// version below __history/.
#include "designtime/designer/designcontrolwidget.h"
#include "environment/designertesting.h"
#include "environment/messageboxclicks.h"

#include <QDirIterator>
#include <QTest>

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

namespace {

// Every file below Root's __history/ whose path ends with Tail, read.
QList<QByteArray> HistoryCopies(const QString& Root, const QString& Tail)
{
  QList<QByteArray> copies;
  QDirIterator it(Root + QStringLiteral("/__history"), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(Tail))
      copies.append(ReadFileBytes(path));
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
    TViewDesignerForm* surface = Surface(app);
    Window->activateWindow();
    EXPECT_TRUE(WaitUntil([this] { return QGuiApplication::focusWindow() == Window->windowHandle(); }, 2000));
    QTest::mouseClick(surface->Resizer(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(WaitUntil([surface] { return surface->Resizer()->hasFocus(); }, 2000));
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

  // Ctrl+S on the designer, once the keys are its own again (a message box
  // that just closed hands them back only when the window is active again).
  void PressCtrlS(TAppModule* App)
  {
    QWidget* resizer = Surface(App)->Resizer();
    EXPECT_TRUE(WaitUntil([resizer] { return QApplication::focusWidget() == resizer; }, 2000));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window.get(), Qt::Key_S,
                    Qt::ControlModifier);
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
                                 ? ReadFileBytes(changed).replace("<Description>", "<Description>Edited elsewhere. ")
                                 : ReadFileBytes(changed).replace("Hello from Vantaro!", "Hello from elsewhere!");
    WriteFileBytes(changed, outside);
    const QByteArray viewBefore = ReadFileBytes(viewFile);
    MoveControl(app, QStringLiteral("greetButton"));

    // No: the file stays the other program's, the app stays modified. A
    // declined project file writes nothing at all.
    {
      TMessageBoxClicks boxes(Dialog, {QStringLiteral("No")});
      PressCtrlS(app);
      EXPECT_EQ(boxes.Texts, QStringList{Question(changed)});
    }
    EXPECT_EQ(ReadFileBytes(changed), outside);
    EXPECT_EQ(ReadFileBytes(viewFile), viewBefore);
    EXPECT_TRUE(app->IsModified());
    EXPECT_TRUE(app->CurrentView()->IsModified);

    // Ctrl+S again, Yes: saved, and the history holds the other version.
    {
      TMessageBoxClicks boxes(Dialog, {QStringLiteral("Yes")});
      PressCtrlS(app);
      EXPECT_EQ(boxes.Texts, QStringList{Question(changed)});
    }
    EXPECT_FALSE(app->IsModified());
    EXPECT_NE(ReadFileBytes(viewFile), viewBefore) << "the moved control is saved";
    EXPECT_NE(ReadFileBytes(changed), outside);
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
    const QByteArray same = ReadFileBytes(path);
    WriteFileBytes(path, same);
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
    WriteFileBytes(path, ReadFileBytes(path) + "<!-- elsewhere -->");
  MoveControl(app, QStringLiteral("greetButton"));
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("Yes"), QStringLiteral("Yes")});
    ASSERT_TRUE(Trigger("SaveAllAction"));
    EXPECT_EQ(boxes.Texts, QStringList({Question(app->FilePath()), Question(viewFile)}));
  }
  EXPECT_FALSE(app->IsModified());
  for (const QString& path : QStringList{app->FilePath(), viewFile})
    EXPECT_FALSE(ReadFileBytes(path).contains("elsewhere")) << path.toStdString();
}

} // namespace
