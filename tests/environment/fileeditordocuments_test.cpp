// Text files in editor documents of the program's dock site: the dock-site
// menu's New items, File Open of the editor's file types, Save with and
// without a file name (CR LF lines, UTF-8 without byte-order mark), the
// question before a modified document closes, and the question before a
// save replaces a file another program changed.
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/fileeditordocuments.h"
#include "designtime/shell/helppanel.h"
#include "editor/monacobrowserform.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "environment/mainwindowtesting.h"
#include "environment/messageboxclicks.h"
#include "environment/pagetesting.h"

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using K = TFileEditorDocument::TFileKind;

class TFileEditorDocumentsTest : public TMainWindowTest
{
protected:
  static bool WaitLoaded(TFileEditorDocument* Document)
  {
    return WaitUntil([Document] { return Document->CodeEditorForm()->Editor()->EditorCreated(); });
  }

  static TBrowserForm& Page(TFileEditorDocument* Document)
  {
    return *Document->CodeEditorForm()->Editor()->Browser();
  }

  static void Type(TFileEditorDocument* Document, const QString& Text)
  {
    Document->CodeEditorForm()->Editor()->SetFocus();
    RunScript(Page(Document), QStringLiteral("var e = monaco.editor.getEditors()[0]; e.focus(); "
                                             "e.setPosition(e.getModel().getFullModelRange().getEndPosition()); true"));
    QWebEngineView* view = Page(Document).Browser();
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QStringList lines = Text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0)
        QTest::keyClick(target, Qt::Key_Return);
      QTest::keyClicks(target, lines.at(i));
    }
  }

  static QString Language(TFileEditorDocument* Document)
  {
    const auto id = RunScript(Page(Document), QStringLiteral("monaco.editor.getModels()[0].getLanguageId()"));
    return id ? id->toString() : QString();
  }

  // Opens a small style sheet written at Path as the only document, its
  // editor loaded; null (with the failure recorded) when it does not come.
  TFileEditorDocument* OpenStyleSheet(const QString& Path)
  {
    WriteTextFile(Path, QStringLiteral("body {}\n"));
    Window->OpenAppOrFile(Path);
    EXPECT_EQ(Window->FileDocuments()->Documents().size(), 1);
    if (Window->FileDocuments()->Documents().size() != 1)
      return nullptr;
    TFileEditorDocument* Document = Window->FileDocuments()->Documents().first();
    EXPECT_TRUE(WaitLoaded(Document));
    return Document->CodeEditorForm()->Editor()->EditorCreated() ? Document : nullptr;
  }
};

TEST(TFileEditorDocument, KindsComeFromTheHighlightersFileTypes)
{
  const QPair<const char*, int> files[] = {
    {"/w/app.js", int(K::JavaScript)}, {"/w/Site.CSS", int(K::Css)},  {"/w/page.htm", int(K::Html)},
    {"/w/page.html", int(K::Html)},     {"/w/data.json", int(K::Json)}, {"/w/x.php", int(K::Php)},
    {"/w/schema.xsd", int(K::Xml)},     {"/w/notes.txt", int(K::Text)}, {"/w/run.cmd", int(K::Batch)},
    {"/w/build.sh", int(K::Shell)},     {"/w/App.kov", -1},             {"/w/picture.png", -1},
    {"/w/README", -1},
  };
  for (const auto& [path, expected] : files) {
    K kind = K::Text;
    const bool known = TFileEditorDocument::KindOfFile(QLatin1String(path), kind);
    EXPECT_EQ(known ? int(kind) : -1, expected) << path;
  }
  EXPECT_EQ(TFileEditorDocument::FileType(K::Text).NameFilter(), QStringLiteral("TXT files (*.txt)"));
  EXPECT_EQ(TFileEditorDocument::EditorLanguage(K::Batch), QStringLiteral("bat"));
}

TEST_F(TFileEditorDocumentsTest, NewFilesFromTheDockSiteMenuAreSavedWithCrLfLinesWithoutByteOrderMark)
{
  // The menu's New submenu: the new app, then one item per kind of file.
  QMenu* newMenu = Window->findChild<QMenu*>(QStringLiteral("TabsNewMenu"));
  ASSERT_TRUE(newMenu);
  QStringList items;
  for (QAction* action : newMenu->actions())
    items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(items, (QStringList{QStringLiteral("New"), QStringLiteral("-"), QStringLiteral("JS file"),
                                QStringLiteral("CSS file"), QStringLiteral("JSON file"), QStringLiteral("HTML file"),
                                QStringLiteral("PHP file"), QStringLiteral("XML file"), QStringLiteral("TXT file"),
                                QStringLiteral("Batch file"), QStringLiteral("Shell file")}));

  newMenu->actions().at(2)->trigger();
  ASSERT_EQ(Window->FileDocuments()->Documents().size(), 1);
  TFileEditorDocument* document = Window->FileDocuments()->Documents().first();
  EXPECT_EQ(document->DockPanel()->windowTitle(), QStringLiteral("New file.js"));
  EXPECT_TRUE(document->DockPanel()->PanelVisible());
  ASSERT_TRUE(WaitLoaded(document));
  EXPECT_EQ(Language(document), QStringLiteral("javascript"));

  Type(document, QStringLiteral("let a = 1;\nb();"));
  ASSERT_TRUE(WaitForScript(Page(document), QStringLiteral("monaco.editor.getModels()[0].getValue().endsWith('b();')")));
  ASSERT_TRUE(WaitUntil([&] { return document->IsModified(); }));
  EXPECT_EQ(document->DockPanel()->windowTitle(), QStringLiteral("New file.js*"));
  // Save asks for a name the first time, as the command of the program.
  const QString path = HomePath() + QStringLiteral("/scripts/tool.js");
  QDir().mkpath(QFileInfo(path).path());
  TFileDialogScript answers({path});
  document->DockPanel()->OnEnter(document->DockPanel());
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(ReadBytes(path), QByteArray("let a = 1;\r\nb();\r\n"));
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(document->DockPanel()->windowTitle(), QStringLiteral("tool.js"));
  Window->UpdateActions();
  EXPECT_FALSE(Window->Action(QStringLiteral("SaveAction"))->isEnabled());

  // Later saves write in place without asking.
  // The icon picker and the like insert text as the page's own edit.
  document->CodeEditorForm()->Editor()->InsertText(QStringLiteral("ü"));
  ASSERT_TRUE(WaitUntil([&] { return document->IsModified(); }));
  ASSERT_TRUE(Trigger("SaveAction"));
  EXPECT_EQ(ReadBytes(path), QByteArray("let a = 1;\r\nb();\xC3\xBC\r\n"));
  EXPECT_EQ(answers.Titles.size(), 1);
}

TEST_F(TFileEditorDocumentsTest, OpenedFilesShowTheirTextAndAModifiedOneAsksBeforeClosing)
{
  const QString path = HomePath() + QStringLiteral("/site.css");
  WriteTextFile(path, QStringLiteral("body {\n  margin: 0;\n}\n"));
  Window->OpenAppOrFile(QStringList{path, HomePath() + QStringLiteral("/picture.png")});
  ASSERT_EQ(Window->FileDocuments()->Documents().size(), 1);
  TFileEditorDocument* document = Window->FileDocuments()->Documents().first();
  EXPECT_EQ(document->DockPanel()->windowTitle(), QStringLiteral("site.css"));
  ASSERT_TRUE(WaitLoaded(document));
  EXPECT_EQ(Language(document), QStringLiteral("css"));
  EXPECT_TRUE(WaitForScript(Page(document), QStringLiteral("monaco.editor.getModels()[0].getValue() === "
                                                           "'body {\\r\\n  margin: 0;\\r\\n}\\r\\n'")));
  EXPECT_FALSE(document->IsModified());
  // Opened again: the same document.
  Window->OpenAppOrFile(path);
  EXPECT_EQ(Window->FileDocuments()->Documents().size(), 1);

  Type(document, QStringLiteral("a{}"));
  ASSERT_TRUE(WaitUntil([&] { return document->IsModified(); }));
  // Cancel keeps it open; No closes it and the file stays as it was.
  Dialog->Answers = {Vantaro::Shared::ModalResult::Cancel, Vantaro::Shared::ModalResult::No};
  EXPECT_FALSE(document->DockPanel()->Close());
  EXPECT_EQ(Dialog->Texts.last(), QStringLiteral("site.css is modified. Do you want to save the changes?"));
  EXPECT_TRUE(document->DockPanel()->Close());
  EXPECT_TRUE(Window->FileDocuments()->Documents().isEmpty());
  EXPECT_EQ(ReadBytes(path), QByteArray("body {\n  margin: 0;\n}\n"));
}

// The Help button of a text document shows the code editor's page.
TEST_F(TFileEditorDocumentsTest, TheHelpButtonShowsTheCodeEditorsPage)
{
  TFileEditorDocument* document = Window->FileDocuments()->NewDocument(K::Text);
  ASSERT_TRUE(WaitLoaded(document));
  TMonacoEditorForm* form = document->CodeEditorForm();
  QTest::mouseClick(form->ActionToolBar()->widgetForAction(form->HelpAction()), Qt::LeftButton);
  ASSERT_NE(ProgramHelpDockForm, nullptr);
  EXPECT_TRUE(WaitForDocument(*ProgramHelpDockForm->BrowserForm(), QStringLiteral("/Help/en-US/ide-code-editor.html")));
}

TEST_F(TFileEditorDocumentsTest, ClosingADocumentWhileItsSaveWaitsForThePageIsRefused)
{
  const QString path = HomePath() + QStringLiteral("/site.css");
  TFileEditorDocument* document = OpenStyleSheet(path);
  ASSERT_NE(document, nullptr);
  Type(document, QStringLiteral("a{}"));
  ASSERT_TRUE(WaitUntil([&] { return document->IsModified(); }));
  // The close comes while the save waits for the page's text; "No" would
  // close it without saving and free it under the save.
  Dialog->Answers = {Vantaro::Shared::ModalResult::No};
  bool tried = false, closed = true;
  QTimer::singleShot(0, Window.get(), [&] {
    tried = true;
    closed = document->DockPanel()->Close();
  });
  EXPECT_TRUE(document->Save());
  ASSERT_TRUE(tried);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(Dialog->Texts.isEmpty()) << "refused without a question";
  EXPECT_EQ(Window->FileDocuments()->Documents().size(), 1);
  EXPECT_FALSE(document->IsModified());
  EXPECT_TRUE(ReadBytes(path).contains("a{}"));
}

TEST_F(TFileEditorDocumentsTest, CtrlSAsksBeforeReplacingAFileAnotherProgramChanged)
{
  const QString path = HomePath() + QStringLiteral("/site.css");
  TFileEditorDocument* document = OpenStyleSheet(path);
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(WaitForScript(Page(document), QStringLiteral("monaco.editor.getModels()[0].getValue().startsWith('body')")));
  const auto pressCtrlS = [&] {
    QWebEngineView* view = Page(document).Browser();
    QTest::keyClick(view->focusProxy() ? view->focusProxy() : view, Qt::Key_S, Qt::ControlModifier);
  };
  const QString question =
    QStringLiteral("The file %1 was changed by another program after it was opened or last saved here. Do you want "
                   "to overwrite it with your changes?")
      .arg(QDir::toNativeSeparators(path));

  // Touched, same bytes: saved without a question.
  WriteTextFile(path, QStringLiteral("body {}\n"));
  Type(document, QStringLiteral("a{}"));
  ASSERT_TRUE(WaitUntil([&] { return document->IsModified(); }));
  {
    TMessageBoxClicks boxes(Dialog, {});
    pressCtrlS();
    EXPECT_TRUE(WaitUntil([&] { return !document->IsModified(); }));
    ASSERT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QLatin1Char('|')).toStdString();
  }

  const QByteArray outside = "body { color: red; }\r\n";
  WriteBytes(path, outside);
  Type(document, QStringLiteral("b{}"));
  ASSERT_TRUE(WaitUntil([&] { return document->IsModified(); }));
  // No: the other program's text stays, the document stays modified.
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("No")});
    pressCtrlS();
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Texts.isEmpty(); }));
    EXPECT_EQ(boxes.Texts, QStringList{question}) << boxes.Texts.join(QLatin1Char('|')).toStdString();
  }
  EXPECT_EQ(ReadBytes(path), outside);
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(document->DockPanel()->windowTitle(), QStringLiteral("site.css*"));
  // Yes: the editor's text replaces it.
  {
    TMessageBoxClicks boxes(Dialog, {QStringLiteral("Yes")});
    pressCtrlS();
    ASSERT_TRUE(WaitUntil([&] { return !document->IsModified(); }));
    EXPECT_EQ(boxes.Texts, QStringList{question}) << boxes.Texts.join(QLatin1Char('|')).toStdString();
  }
  EXPECT_TRUE(ReadBytes(path).contains("a{}b{}"));
  EXPECT_FALSE(ReadBytes(path).contains("color"));
}

} // namespace OWN
} // namespace
