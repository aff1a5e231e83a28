// The files manager: scripts and stylesheets entered in their pickers and
// linked by the compiled app in list order, images, other files and folders
// added, ordered and removed, the duplicate warnings, the size question of
// "Edit contents", the pickers' OK rule, and paths stored with "/" but read
// with either separator.
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/appfilespanel.h"
#include "designtime/panels/filepickers.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/fileeditordocuments.h"
#include "environment/mainwindowtesting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::TFileDialogScript;
using Vantaro::Tests::WaitUntil;

// Answers the pickers in turn: fills the path, the query and (scripts) the
// type, and presses OK. Records whether OK was enabled.
class TPickerScript
{
public:
  // One picker's input. Path and Query are written every time, so an empty Query clears what the
  // picker showed. An empty Type leaves the drop-down list alone, and the stylesheet picker
  // ignores it.
  struct TAnswer
  {
    QString Path;
    QString Query;
    QString Type;
  };
  // A picker runs modally inside the command that opens it, so the test's own code is blocked
  // until it closes. The timer still fires in the picker's event loop and answers from there. The
  // slot captures this, so the script must live in a scope around the commands it answers.
  explicit TPickerScript(QList<TAnswer> Answers) : FAnswers(std::move(Answers))
  {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* picker = qobject_cast<TFilePickerForm*>(QApplication::activeModalWidget());
      if (!picker || FAnswers.isEmpty())
        return;
      // Taken off the list before the click, so a tick that arrives while the click is still being
      // handled can't give the same answer twice.
      const TAnswer answer = FAnswers.takeFirst();
      Titles.append(picker->windowTitle());
      // Read before the path is overwritten; it shows what the picker opened with.
      Shown.append(picker->FilePathEdit()->text());
      picker->FilePathEdit()->setText(answer.Path);
      picker->FileQueryEdit()->setText(answer.Query);
      // An unknown type makes findText return -1, which would leave the list with no selection
      // instead of failing here.
      if (auto* script = qobject_cast<TJavaScriptPickerForm*>(picker); script && !answer.Type.isEmpty())
        script->FileTypeComboBox()->setCurrentIndex(script->FileTypeComboBox()->findText(answer.Type));
      OkEnabled.append(picker->OkButton()->isEnabled());
      // With OK disabled a click would do nothing and the modal loop would hang the test, so the
      // picker is cancelled instead.
      if (picker->OkButton()->isEnabled())
        QTest::mouseClick(picker->OkButton(), Qt::LeftButton);
      else
        picker->reject();
    });
    FTimer.start(20);
  }
  // The three lists grow together, one entry for each answered picker, so index i in them belongs
  // to answer i.
  QStringList Titles;
  QStringList Shown;
  QList<bool> OkEnabled;

private:
  QList<TAnswer> FAnswers;
  QTimer FTimer;
};

class AppFilesTest : public Vantaro::Tests::TMainWindowTest
{
protected:
  // Works on a copy of the minimal project and sets ProjectDir, which Path and Write need, so it
  // has to run first. The file names repeat across folders on purpose: scripts/a.js and
  // other/a.js, or images/photo.png and more/photo.png, compete for one app path.
  TAppModule* OpenProject()
  {
    ProjectDir = HomePath() + QStringLiteral("/Projects/Files");
    EXPECT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/tests/data/compiler/minimal"),
                                                          ProjectDir));
    for (const char* file : {"scripts/a.js", "other/a.js", "scripts/b.js", "styles/site.css", "images/logo.png",
                             "images/photo.png", "more/photo.png", "more/logo.png", "docs/readme.txt", "assets/font.woff"})
      Write(QLatin1String(file), "/* content */\n");
    Project = ProjectDir + QStringLiteral("/MinimalApp.kov");
    AppsModule->OpenApp(Project);
    return AppsModule->CurrentApp();
  }

  // Creates missing folders and replaces an existing file. A failed ASSERT leaves only this
  // function; the calling test goes on with the failure recorded.
  void Write(const QString& RelativePath, const QByteArray& Content)
  {
    const QString path = ProjectDir + QLatin1Char('/') + RelativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Content);
  }

  // Absolute path with "/" separators, the form the panel shows in its first column.
  QString Path(const char* RelativePath) const { return ProjectDir + QLatin1Char('/') + QLatin1String(RelativePath); }

  TAppFilesDockForm* ShowFiles()
  {
    EXPECT_TRUE(Trigger("ShowAppFilesManagerAction"));
    TAppFilesDockForm* panel = AppsModule->DockFormOf(AppsModule->CurrentApp())->AppFilesDockForm();
    EXPECT_TRUE(panel->isVisible());
    return panel;
  }

  // Runs a command of the panel as its tool bar does.
  static bool Run(TAppFilesDockForm& Panel, const char* Name)
  {
    // Whether a command is enabled depends on the tab and the selected rows, so the actions are
    // refreshed before they are asked. False means that the action is disabled or that no action
    // has this name. True says only that it was triggered, not that the user confirmed it.
    Panel.UpdateActions();
    QAction* action = Panel.Action(QLatin1String(Name));
    if (!action || !action->isEnabled())
      return false;
    action->trigger();
    return true;
  }

  // Texts of one column from top to bottom. Column 0 is the path on disk or the URL, column 1 the
  // path in the app, and column 2 the type for scripts or the query for stylesheets.
  static QStringList Column(TAppFilesDockForm& Panel, int Column)
  {
    QStringList texts;
    for (int i = 0; i < Panel.FilesListView()->topLevelItemCount(); ++i)
      texts.append(Panel.FilesListView()->topLevelItem(i)->text(Column));
    return texts;
  }

  // Clears the old selection first, so exactly the given rows end up selected. The rows must
  // exist, because topLevelItem returns null outside the list.
  static void SelectRows(TAppFilesDockForm& Panel, const QList<int>& Rows)
  {
    Panel.FilesListView()->clearSelection();
    for (int row : Rows)
      Panel.FilesListView()->topLevelItem(row)->setSelected(true);
  }

  // Has no trailing slash; Path and Write add the separator.
  QString ProjectDir;
  QString Project;
};

// The paths as the project stores them, relative to its folder, in contrast to the absolute ones
// in column 0.
QStringList ScriptPaths(const TAppModule& App)
{
  QStringList paths;
  for (const auto& script : App.ScriptFiles)
    paths.append(script.Path);
  return paths;
}

TEST_F(AppFilesTest, ScriptsAndStylesheetsAreLinkedInListOrder)
{
  TAppModule* app = OpenProject();
  TAppFilesDockForm* panel = ShowFiles();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->FilesTabs()->currentIndex(), TAppFilesDockForm::ScriptsTab);
  EXPECT_EQ(panel->Action(QStringLiteral("AddFileAction"))->text(), QStringLiteral("New script"));
  // Cleared so that the later check proves that adding scripts marks the app.
  app->SetIsModified(false);

  const QString url = QStringLiteral("https://cdn.example.com/lib.js");
  {
    // Five answers, three rows: the URL is added as a module, the same URL is refused,
    // scripts/a.js is added, other/a.js is refused, and scripts/b.js is added from a relative
    // path.
    TPickerScript script({{url, QString(), QStringLiteral("module")},
                          {url, QString(), QString()},
                          {Path("scripts/a.js"), QStringLiteral("v=1"), QStringLiteral("none")},
                          {Path("other/a.js"), QString(), QString()},
                          {QStringLiteral("scripts/b.js"), QString(), QString()}});
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(Run(*panel, "AddFileAction"));
    EXPECT_EQ(script.Titles.constFirst(), QStringLiteral("JavaScript picker"));
    // The picker judges only the path itself. Duplicates are refused after OK, so all five answers
    // find the button enabled although two of them end in a message.
    EXPECT_EQ(script.OkEnabled, QList<bool>({true, true, true, true, true}))
      << "a URL, an existing file, a path relative to the project";
  }
  EXPECT_TRUE(app->IsModified());
  // The same URL, and a file that would land on an app path taken already.
  EXPECT_EQ(Dialog->Texts, QStringList({QStringLiteral("\"https://cdn.example.com/lib.js\" script already exists."),
                                        QStringLiteral("\"%1\" script already exists.").arg(Path("other/a.js"))}));
  EXPECT_EQ(Column(*panel, 1), QStringList({url, QStringLiteral("app/scripts/a.js"), QStringLiteral("app/scripts/b.js")}));
  EXPECT_EQ(Column(*panel, 2), QStringList({QStringLiteral("module"), QString(), QString()})) << "type none shows empty";
  // The fifth answer was relative, yet it shows as an absolute path like the others; the next
  // check has both files stored relative to the project.
  EXPECT_EQ(Column(*panel, 0), QStringList({url, Path("scripts/a.js"), Path("scripts/b.js")}));
  EXPECT_EQ(ScriptPaths(*app), QStringList({url, QStringLiteral("scripts/a.js"), QStringLiteral("scripts/b.js")}));
  EXPECT_EQ(app->ScriptFiles.at(0).TypeAttr, QStringLiteral("module"));
  // "none" is the picker's word for no type and is stored as an empty string.
  EXPECT_EQ(app->ScriptFiles.at(1).TypeAttr, QString());
  EXPECT_EQ(app->ScriptFiles.at(1).Query, QStringLiteral("v=1"));

  // The second of three moved up is linked first.
  SelectRows(*panel, {1});
  ASSERT_TRUE(Run(*panel, "MoveUpAction"));
  EXPECT_EQ(ScriptPaths(*app), QStringList({QStringLiteral("scripts/a.js"), url, QStringLiteral("scripts/b.js")}));
  // The selection moves with the row, so repeating the command would carry the same script further
  // up.
  EXPECT_EQ(panel->FilesListView()->selectedItems(), QList<QTreeWidgetItem*>{panel->FilesListView()->topLevelItem(0)});
  EXPECT_FALSE(Run(*panel, "MoveUpAction")) << "the first row moves no higher";
  EXPECT_EQ(app->ScriptFiles.at(0).Query, QStringLiteral("v=1")) << "the row carries its query";

  // Stylesheets, their properties edited in the picker.
  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::StylesTab);
  EXPECT_EQ(panel->FilesListView()->headerItem()->text(2), QStringLiteral("Query"));
  {
    // The first answer adds the stylesheet and the second edits it. The edit keeps the path the
    // row already has, which must not count as a duplicate of itself.
    TPickerScript script({{Path("styles/site.css"), QString(), QString()},
                          {Path("styles/site.css"), QStringLiteral("v=2"), QString()}});
    ASSERT_TRUE(Run(*panel, "AddFileAction"));
    SelectRows(*panel, {0});
    ASSERT_TRUE(Run(*panel, "EditFilePropsAction"));
    EXPECT_EQ(script.Titles, QStringList({QStringLiteral("Stylesheet picker"), QStringLiteral("Stylesheet picker")}));
    EXPECT_EQ(script.Shown.at(1), Path("styles/site.css")) << "the picker opens with the row";
  }
  ASSERT_EQ(app->StyleFiles.size(), 1);
  EXPECT_EQ(app->StyleFiles.at(0).Path, QStringLiteral("styles/site.css"));
  EXPECT_EQ(app->StyleFiles.at(0).Query, QStringLiteral("v=2"));

  // The compiled app copies and links them in list order.
  ASSERT_TRUE(Trigger("SaveAction"));
  ASSERT_TRUE(Trigger("CompileAppAction"));
  QFile index(ProjectDir + QStringLiteral("/compiled/www/index.html"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(index.readAll());
  const qsizetype first = html.indexOf(QStringLiteral("app/scripts/a.js?v=1"));
  const qsizetype second = html.indexOf(url);
  const qsizetype third = html.indexOf(QStringLiteral("app/scripts/b.js"));
  // indexOf gives -1 for a missing text. As first is at least 0 and the comparisons are strict,
  // the chain also proves that the second and third links were found.
  EXPECT_TRUE(first >= 0 && first < second && second < third) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("app/styles/site.css?v=2")));
  EXPECT_TRUE(QFileInfo::exists(ProjectDir + QStringLiteral("/compiled/www/app/scripts/b.js")));
}

TEST_F(AppFilesTest, ImagesFilesAndFoldersAreAddedAndRemovedByReferenceOnly)
{
  TAppModule* app = OpenProject();
  // A project written on Windows.
  app->ImagesFiles = {QStringLiteral("images\\photo.png")};
  TAppFilesDockForm* panel = ShowFiles();
  ASSERT_NE(panel, nullptr);
  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::ImagesTab);
  // The stored backslash path is shown with "/" and still finds its place under app/images.
  EXPECT_EQ(Column(*panel, 0), QStringList{Path("images/photo.png")});
  EXPECT_EQ(Column(*panel, 1), QStringList{QStringLiteral("app/images/photo.png")});
  EXPECT_EQ(panel->Action(QStringLiteral("AddFileAction"))->text(), QStringLiteral("New image"));
  EXPECT_FALSE(panel->Action(QStringLiteral("EditFilePropsAction"))->isEnabled());

  // One selection holding a name the list has: that one is refused, the
  // others are added.
  {
    // Several names in one selection are typed as quoted names after the folder. more/photo.png
    // would become app/images/photo.png, which the backslash entry already holds, while
    // more/logo.png is free.
    TFileDialogScript script({Path("more") + QStringLiteral("/\"photo.png\" \"logo.png\"")});
    ASSERT_TRUE(Run(*panel, "AddFileAction"));
    EXPECT_EQ(script.Titles, QStringList{QStringLiteral("Choose an image file")});
  }
  // For images the message names the path in the app; for scripts it names the path that was
  // picked.
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("\"app/images/photo.png\" image already exists.")});
  {
    TFileDialogScript script({Path("docs/readme.txt")});
    ASSERT_TRUE(Run(*panel, "AddFileAction"));
  }
  // Adding leaves the old entry as it was written, backslash included; only new entries get "/".
  EXPECT_EQ(app->ImagesFiles, QStringList({QStringLiteral("images\\photo.png"), QStringLiteral("more/logo.png"),
                                           QStringLiteral("docs/readme.txt")}));
  SelectRows(*panel, {1});
  ASSERT_TRUE(Run(*panel, "CopyAppPathAction"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("app/images/logo.png"));

  // Removing the first and the last: exactly those references go.
  app->SetIsModified(false);
  // Rows 0 and 2 of three, because removal can go wrong by shifting: once row 0 is gone, the old
  // row 2 is at index 1, where a careless second removal would miss it or hit logo.png.
  SelectRows(*panel, {0, 2});
  Dialog->Answers = {Vantaro::Shared::ModalResult::Yes};
  ASSERT_TRUE(Run(*panel, "DeleteAction"));
  EXPECT_EQ(app->ImagesFiles, QStringList{QStringLiteral("more/logo.png")});
  EXPECT_TRUE(app->IsModified());
  EXPECT_TRUE(QFileInfo::exists(Path("images/photo.png"))) << "files on disk stay";
  // Answering No keeps them.
  SelectRows(*panel, {0});
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  // The command itself runs, so this is true even though the question is answered No; the
  // unchanged list is the real check.
  ASSERT_TRUE(Run(*panel, "DeleteAction"));
  EXPECT_EQ(app->ImagesFiles.size(), 1);

  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::FoldersTab);
  EXPECT_EQ(panel->Action(QStringLiteral("AddFileAction"))->text(), QStringLiteral("New folder"));
  // Emitted by hand so that the menu is prepared for the current tab without opening a popup that
  // would block the test.
  emit panel->PopupMenu()->aboutToShow();
  EXPECT_EQ(panel->PopupMenu()->actions().constFirst()->text(), QStringLiteral("Add new folder"));
  {
    TFileDialogScript script({Path("assets"), Path("assets")});
    ASSERT_TRUE(Run(*panel, "AddFileAction"));
    ASSERT_TRUE(Run(*panel, "AddFileAction"));
  }
  EXPECT_EQ(app->FoldersPaths, QStringList{QStringLiteral("assets")});
  EXPECT_EQ(Column(*panel, 1), QStringList{QStringLiteral("app/files/assets")});
  // Texts also holds the earlier messages of this test, so only the last one is compared.
  EXPECT_EQ(Dialog->Texts.constLast(), QStringLiteral("\"app/files/assets\" folder already exists."));

  panel->FilesTabs()->setCurrentIndex(TAppFilesDockForm::OthersTab);
  emit panel->PopupMenu()->aboutToShow();
  EXPECT_EQ(panel->PopupMenu()->actions().constFirst()->text(), QStringLiteral("Add new file"));
  {
    TFileDialogScript script({Path("docs/readme.txt")});
    ASSERT_TRUE(Run(*panel, "AddFileAction"));
    EXPECT_EQ(script.Titles, QStringList{QStringLiteral("Choose a file")});
  }
  EXPECT_EQ(app->OthersFiles, QStringList{QStringLiteral("docs/readme.txt")});

  // Saved with "/", and the compiled app carries the files under their app
  // paths.
  ASSERT_TRUE(Trigger("SaveAction"));
  ASSERT_TRUE(Trigger("CompileAppAction"));
  const QString www = ProjectDir + QStringLiteral("/compiled/www/");
  EXPECT_TRUE(QFileInfo::exists(www + QStringLiteral("app/images/logo.png")));
  EXPECT_TRUE(QFileInfo::exists(www + QStringLiteral("app/files/readme.txt")));
  // A folder is copied with its contents and keeps its own name below app/files, next to the
  // single files.
  EXPECT_TRUE(QFileInfo::exists(www + QStringLiteral("app/files/assets/font.woff")));
}

TEST_F(AppFilesTest, EditContentsAsksOnlyAboveTenMegabytesAndF1OpensTheHelp)
{
  TAppModule* app = OpenProject();
  // One file of exactly the limit and one a single byte larger pin the boundary: the question
  // comes only above the limit.
  Write(QStringLiteral("big/limit.js"), QByteArray(TAppFilesDockForm::EditSizeLimit, 'x'));
  Write(QStringLiteral("big/over.js"), QByteArray(TAppFilesDockForm::EditSizeLimit + 1, 'x'));
  app->ScriptFiles = {{QStringLiteral("big/limit.js"), QString(), QString()},
                      {QStringLiteral("big/over.js"), QString(), QString()},
                      {QStringLiteral("https://cdn.example.com/x.js"), QString(), QString()}};
  TAppFilesDockForm* panel = ShowFiles();
  ASSERT_NE(panel, nullptr);
  QStringList edited;
  // Replaces the handler that would open the editor, so the test sees just which file would be
  // edited, as an absolute path.
  panel->OnEditFile = [&edited](const QString& File) { edited.append(File); };
  SelectRows(*panel, {0});
  ASSERT_TRUE(Run(*panel, "EditFileAction"));
  EXPECT_TRUE(Dialog->Texts.isEmpty());
  EXPECT_EQ(edited, QStringList{Path("big/limit.js")});
  SelectRows(*panel, {1});
  // Used in order: No for the first run, which must not open the file, and Yes for the second,
  // which must.
  Dialog->Answers = {Vantaro::Shared::ModalResult::No, Vantaro::Shared::ModalResult::Yes};
  ASSERT_TRUE(Run(*panel, "EditFileAction"));
  EXPECT_EQ(Dialog->Texts, QStringList{QStringLiteral("The selected file is bigger than 10 MB and this can cause problems "
                                                      "while open into the editor. Do you want to continue?")});
  EXPECT_EQ(edited.size(), 1) << "answered No";
  ASSERT_TRUE(Run(*panel, "EditFileAction"));
  EXPECT_EQ(edited, QStringList({Path("big/limit.js"), Path("big/over.js")}));
  SelectRows(*panel, {2});
  EXPECT_FALSE(Run(*panel, "EditFileAction")) << "a URL names no file";
  EXPECT_FALSE(Run(*panel, "ExploreFolderAction"));
  SelectRows(*panel, {0, 1});
  EXPECT_FALSE(Run(*panel, "EditFilePropsAction")) << "one row at a time";

  QStringList topics;
  panel->OnShowHelpTopic = [&topics](const QString& Topic) { topics.append(Topic); };
  QTest::keyClick(panel->FilesListView(), Qt::Key_F1);
  EXPECT_EQ(topics, QStringList{QStringLiteral("app-files-manager.html")});
}

// "Edit contents" opens the file in a text document of the program's code
// editor, once; a script whose extension names no kind opens as plain text.
TEST_F(AppFilesTest, EditContentsOpensTheFileInACodeEditorDocument)
{
  TAppModule* app = OpenProject();
  Write(QStringLiteral("scripts/worker.es6"), "postMessage(1);\n");
  app->ScriptFiles = {{QStringLiteral("scripts/a.js"), QString(), QString()},
                      {QStringLiteral("scripts/worker.es6"), QString(), QString()}};
  TAppFilesDockForm* panel = ShowFiles();
  ASSERT_NE(panel, nullptr);
  // OnEditFile keeps the main window's handler here, so the command goes all the way to the real
  // documents.
  TFileEditorDocuments* documents = Window->FileDocuments();
  SelectRows(*panel, {0});
  ASSERT_TRUE(Run(*panel, "EditFileAction"));
  ASSERT_EQ(documents->Documents().size(), 1);
  TFileEditorDocument* script = documents->Documents().constFirst();
  EXPECT_EQ(script->FilePath(), Path("scripts/a.js"));
  EXPECT_EQ(script->Kind(), TFileEditorDocument::TFileKind::JavaScript);
  // Waited for, as the panel may become visible only after the command has returned.
  EXPECT_TRUE(WaitUntil([script] { return script->DockPanel()->isVisible(); }));

  SelectRows(*panel, {1});
  ASSERT_TRUE(Run(*panel, "EditFileAction"));
  ASSERT_EQ(documents->Documents().size(), 2);
  EXPECT_EQ(documents->Documents().at(1)->Kind(), TFileEditorDocument::TFileKind::Text);

  // The same file again shows the document that has it.
  SelectRows(*panel, {0});
  ASSERT_TRUE(Run(*panel, "EditFileAction"));
  EXPECT_EQ(documents->Documents().size(), 2);
  EXPECT_EQ(documents->ActiveDocument(), script);
  EXPECT_TRUE(Dialog->Texts.isEmpty());
}

// The pickers accept an app-relative path, an http(s) URL in any case, or an
// existing file (a relative one below the project folder), and nothing else.
TEST_F(AppFilesTest, PickersAcceptOnlyWhatTheAppCanLink)
{
  OpenProject();
  TJavaScriptPickerForm script;
  // The picker is created without the files panel, so the folder for relative paths must be given
  // by hand.
  script.SetBaseDir(ProjectDir);
  EXPECT_EQ(script.FileTypeComboBox()->currentText(), QStringLiteral("none"));
  EXPECT_EQ(script.FileTypeComboBox()->count(), 4);
  EXPECT_EQ(script.FileQueryEdit()->placeholderText(), QStringLiteral("variable1=value&variable2=value"));
  EXPECT_FALSE(script.OkButton()->isEnabled());
  // Paths below app/files need no file on disk, so lib.js passes though it was never written.
  // "scripts" exists but is a folder, and ftp is no accepted scheme, so both are refused.
  const std::pair<QString, bool> cases[] = {
    {QStringLiteral("app/files/lib.js"), true},         {QStringLiteral("APP/FILES/lib.js"), true},
    {QStringLiteral("HTTPS://cdn.example.com/x.js"), true}, {QStringLiteral("http://cdn.example.com/x.js"), true},
    {QStringLiteral("scripts/a.js"), true},             {QStringLiteral("scripts\\a.js"), true},
    {Path("scripts/a.js"), true},                       {QStringLiteral("scripts/missing.js"), false},
    {QStringLiteral("ftp://example.com/x.js"), false},  {QStringLiteral("scripts"), false},
    {QString(), false}};
  for (const auto& [path, accepted] : cases) {
    // One picker serves all cases, so OK has to be judged again on each change of text, turning
    // off after an accepted path as well as on.
    script.FilePathEdit()->setText(path);
    EXPECT_EQ(script.OkButton()->isEnabled(), accepted) << path.toStdString();
  }
  TStylesheetPickerForm sheet;
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Stylesheet picker"));
  EXPECT_EQ(sheet.FilePathEdit()->accessibleName(), QStringLiteral("Path or URL"));
  EXPECT_EQ(sheet.FileQueryEdit()->accessibleName(), QStringLiteral("Query string"));
}

} // namespace OWN
} // namespace
