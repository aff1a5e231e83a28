// The code editor: the wrapper over the real editor page (the staged Monaco
// page under the page scheme) and its page messages, the host form's
// settings, commands and link routing, the highlighters table and the
// shortcut bridge to the main window.
#include "designtime/controls/controlbase.h"
#include "designtime/project/appeditormetadata.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/helprouting.h"
#include "designtime/shell/mainwindow.h"
#include "editor/highlightersmodule.h"
#include "editor/monacobrowserform.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "editor/monacoeditorpool.h"
#include "editor/monacoeditoroptions.h"
#include "editor/monacoeditorshortcutsbridge.h"
#include "environment/environmenttesting.h"
#include "environment/pagetesting.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringEncoder>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <functional>
#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::TProgramPaths;

// ---- The editor page, for real --------------------------------------------------

class TCodeEditorPageTest : public TEnvironmentTest
{
protected:
  // The base set-up comes first, so that the window and later the editor form are made inside the
  // test environment. The window stays hidden and empty here; OpenEditor fills and shows it.
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    Window = std::make_unique<QWidget>();
    Window->resize(900, 560);
    // The layout gets the window as its parent, so the window owns and deletes it.
    new QVBoxLayout(Window.get());
    // Without margins the form starts at the window's top left corner. The screenshot test counts
    // on this when it takes the toolbar's height as an offset into the picture of the whole
    // window.
    Window->layout()->setContentsMargins(0, 0, 0, 0);
  }

  void TearDown() override
  {
    // Deleting the window deletes the form and its editor page with it, while the environment they
    // were made in still stands. Form is a plain pointer and dangles from here on, so nothing may
    // use it after this line.
    Window.reset();
    TEnvironmentTest::TearDown();
  }

  // A host form in the window with its editor page created; BeforeStart
  // runs between the form's creation and the start of its editor.
  TMonacoEditorForm* OpenEditor(const QString& Language = QStringLiteral("javascript"),
                                const std::function<void()>& BeforeStart = {})
  {
    // Made without a parent; the addWidget below gives it to the window, which deletes it in
    // TearDown.
    Form = new TMonacoEditorForm();
    Window->layout()->addWidget(Form);
    TMonacoEditor* editor = Form->Editor();
    // The language and the callbacks are set before Start, so that the page starts with the right
    // language and its report of being created finds a listener.
    editor->Options().Language = Language;
    editor->OnCreated = [this](TMonacoEditor*) { ++CreatedCount; };
    editor->OnChange = [this](TMonacoEditor*) { ++ChangeCount; };
    editor->OnKeyUp = [this](TMonacoEditor*, const QString& EventJSON) { KeysUp.append(EventJSON); };
    Form->OnShellOpen = [this](TMonacoEditorForm*, const QString& Address) { ShellOpened.append(Address); };
    // The path and the anchor of a help page are joined into one string, so a test can compare the
    // whole target at once.
    Form->OnShowHelp = [this](TMonacoEditorForm*, const THelpPage& Page) { HelpPages.append(Page.FilePath + Page.Anchor); };
    Window->show();
    if (BeforeStart)
      BeforeStart();
    // Start comes after BeforeStart, which gives a test a moment when the form is shown but its
    // page cannot have reported itself created.
    editor->Start();
    // CreatedCount is not set back, so this wait means something for the first editor of a fixture
    // object only. A test that wants a second editor has to count its OnCreated itself, as the
    // warm page test does.
    EXPECT_TRUE(WaitUntil([this] { return CreatedCount > 0; })) << "the editor page never reported itself created";
    return Form;
  }

  TMonacoEditor& Editor() { return *Form->Editor(); }
  TBrowserForm& Page() { return *Form->Editor()->Browser(); }

  // The editor's text through the page protocol; "<none>" when no answer came.
  QString Value()
  {
    // A value no test sets as its text. An empty editor gives an empty string, so the two outcomes
    // stay distinguishable.
    QString value = QStringLiteral("<none>");
    bool done = false;
    Editor().GetValue([&](TMonacoEditor*, const QString& Value) {
      value = Value;
      done = true;
    });
    // The answer comes from the page as a message, so events have to run until the callback has
    // been called. When the wait runs out, the result of it is ignored and the start value is
    // returned.
    WaitUntil([&] { return done; });
    return value;
  }

  void SetValue(const QString& Text)
  {
    bool done = false;
    Editor().SetValue(Text, [&](TMonacoEditor*) { done = true; });
    // Waiting for the callback keeps the order of steps: what a test does next meets the new text.
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(WaitUntil([&] { return done; }));
  }

  // Runs an asynchronous expression of the page (a promise) and gives its
  // JSON result.
  QJsonValue Await(const QString& PromiseExpression)
  {
    // A script call does not wait for a promise, so the outcome is parked in a global of the page
    // as JSON text. It is set to undefined first, or the result of an earlier call would be taken
    // for this one. Running the expression inside then() turns an exception it throws at once into
    // a rejection, which ends in the error branch as well.
    RunScript(Page(), QStringLiteral("window.__testResult = undefined; Promise.resolve().then(() => ") +
                        PromiseExpression +
                        QStringLiteral(").then(r => { window.__testResult = JSON.stringify({ok: r}); },"
                                       " e => { window.__testResult = JSON.stringify({error: String(e)}); });"));
    EXPECT_TRUE(WaitForScript(Page(), QStringLiteral("window.__testResult !== undefined")));
    const auto text = RunScript(Page(), QStringLiteral("window.__testResult"));
    // If no text comes back, an empty byte array is parsed, which gives an empty object and so an
    // undefined value as the result.
    const QJsonObject result = QJsonDocument::fromJson(text ? text->toString().toUtf8() : QByteArray()).object();
    // A rejected promise is reported here with the page's own message. Callers may therefore read
    // an empty result as an empty answer, since a failed one has already failed the test.
    EXPECT_FALSE(result.contains(QStringLiteral("error"))) << result.value(QStringLiteral("error")).toString().toStdString();
    return result.value(QStringLiteral("ok"));
  }

  // Lets page messages that are on their way arrive.
  void Settle()
  {
    // One round trip to the page, followed by a wait whose condition is never true and which
    // therefore lasts its full 300 ms. Tests use it before they check that something did not
    // happen, as there is no event to wait for then.
    RunScript(Page(), QStringLiteral("1"));
    WaitUntil([] { return false; }, 300);
  }

  std::unique_ptr<QWidget> Window;
  TMonacoEditorForm* Form = nullptr;
  int CreatedCount = 0;
  int ChangeCount = 0;
  QStringList KeysUp;
  QStringList ShellOpened;
  QStringList HelpPages;
};

TEST_F(TCodeEditorPageTest, TextGoesInComesBackAndIsSavedAndLoadedWithCrLfLines)
{
  // Nothing reaches a page that has not reported itself created.
  bool lostCalledBack = false;
  OpenEditor(QStringLiteral("javascript"), [&] {
    // This runs before Start, so the text has no created page to go to. The check for an empty
    // value further down shows that it was not kept and delivered later either.
    Form->Editor()->SetValue(QStringLiteral("lost"), [&](TMonacoEditor*) { lostCalledBack = true; });
  });
  EXPECT_FALSE(lostCalledBack);
  EXPECT_EQ(Editor().Options().Language, QStringLiteral("javascript"));
  EXPECT_EQ(Value(), QString());

  // Letters outside ASCII, quotes and CR LF ends in one text: the way into the page and back must
  // change none of them.
  const QString text = QStringLiteral("let greeting = \"Grüße ✓\";\r\nconsole.log(greeting);\r\n");
  SetValue(text);
  EXPECT_EQ(Value(), text);
  // Loading a text from the host is no change of the user's.
  Settle();
  // SetValue has been called by now and the page has had time to report, so a count of 0 shows
  // that the host's own loading is kept apart from edits.
  EXPECT_EQ(ChangeCount, 0);

  // Saved: every line with CR LF, UTF-8 without byte-order mark.
  SetValue(QStringLiteral("a\nb ✓\rc"));
  // The text just set has a line ending with LF, one ending with a lone CR and a last line with no
  // end. The file must have CR LF three times, and the check mark as the three bytes E2 9C 93.
  const QString saved = HomePath() + QStringLiteral("/saved.js");
  bool savedDone = false;
  Editor().SaveToFile(saved, [&](TMonacoEditor*) { savedDone = true; });
  ASSERT_TRUE(WaitUntil([&] { return savedDone; }));
  EXPECT_EQ(ReadBytes(saved), QByteArray("a\r\nb \xE2\x9C\x93\r\nc\r\n"));

  // Loaded: the byte-order mark chooses the encoding; lines end with CR LF.
  struct TCase
  {
    const char* Name;
    QByteArray Bytes;
    QString Expected;
  };
  // This encoder puts the byte-order mark FF FE in front of the first text it encodes, which is
  // the one in the table below.
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  // The first row has no mark and is read as UTF-8, and its last line gains an end. In the second
  // the mark must not show up in the text, and CR LF must not be doubled. The third can only be
  // read rightly by going by its mark.
  const TCase cases[] = {
    {"utf8", QByteArray("x = 1;\ny = \"\xC3\xA9\";"), QStringLiteral("x = 1;\r\ny = \"é\";\r\n")},
    {"utf8bom", QByteArray("\xEF\xBB\xBF") + QByteArray("one\r\ntwo\r\n"), QStringLiteral("one\r\ntwo\r\n")},
    {"utf16", utf16(QStringLiteral("ñ\nz")), QStringLiteral("ñ\r\nz\r\n")},
  };
  for (const TCase& c : cases) {
    const QString path = HomePath() + QLatin1Char('/') + QLatin1String(c.Name) + QStringLiteral(".js");
    WriteBytes(path, c.Bytes);
    // A fresh flag for each row, so that the wait below is for this file and not satisfied by the
    // one before.
    bool opened = false;
    Editor().LoadFromFile(path, [&](TMonacoEditor*) { opened = true; });
    ASSERT_TRUE(WaitUntil([&] { return opened; })) << c.Name;
    EXPECT_EQ(Value(), c.Expected) << c.Name;
  }
  // A missing file changes nothing and never calls back.
  bool missingCalledBack = false;
  Editor().LoadFromFile(HomePath() + QStringLiteral("/missing.js"), [&](TMonacoEditor*) { missingCalledBack = true; });
  // The text of the last row that was loaded is still there. Asking for it also runs the events in
  // which a late callback would have arrived.
  EXPECT_EQ(Value(), cases[2].Expected);
  EXPECT_FALSE(missingCalledBack);
}

TEST_F(TCodeEditorPageTest, EditsMadeInThePageReachTheHost)
{
  OpenEditor();
  // This text ends with a line feed, so the model has two lines, the second of them empty. The
  // line numbers used further down build on that.
  SetValue(QStringLiteral("start();\n"));

  // An edit of the model (as the context menu's paste or the find box's
  // "replace all" make) is reported, and the host reads the new text.
  RunScript(Page(), QStringLiteral("monaco.editor.getModels()[0].applyEdits([{range: new monaco.Range(1, 1, 1, 1), "
                                   "text: \"// pasted\\n\"}]); true"));
  // The count was still 0 before the edit, because setting the text from the host is not counted,
  // so a count of 1 or more comes from the page.
  ASSERT_TRUE(WaitUntil([this] { return ChangeCount >= 1; }));
  // The line feeds come back as they are: the conversion to CR LF belongs to files, not to reading
  // the value.
  EXPECT_EQ(Value(), QStringLiteral("// pasted\nstart();\n"));

  // Keys typed into the page: each key release reaches the host with its
  // code, and the text typed comes back.
  Editor().SetFocus();
  // After the pasted line the text has three lines, the third empty, so the cursor stands at the
  // very end and typed letters are appended. The focus inside the page is needed besides the focus
  // of the widget, or the keys would not reach the text.
  RunScript(Page(), QStringLiteral("var e = monaco.editor.getEditors()[0]; e.setPosition({lineNumber: 3, column: 1}); "
                                   "e.focus(); true"));
  // A web view takes its keyboard input in an inner widget, its focus proxy. Keys sent to the view
  // itself could be lost, so the view is used only when there is no proxy.
  QWidget* target = Page().Browser()->focusProxy() ? Page().Browser()->focusProxy() : Page().Browser();
  const int changesBefore = ChangeCount;
  QTest::keyClicks(target, QStringLiteral("go"));
  // Two letters give two key releases, and the last one must be that of the "o".
  ASSERT_TRUE(WaitUntil([this] { return KeysUp.size() >= 2; }));
  const QJsonObject lastKey = QJsonDocument::fromJson(KeysUp.last().toUtf8()).object();
  EXPECT_EQ(lastKey.value(QStringLiteral("code")).toString(), QStringLiteral("KeyO"));
  EXPECT_FALSE(lastKey.value(QStringLiteral("ctrlKey")).toBool());
  // The change is reported apart from the key release, so it may still be on its way when both
  // keys have arrived.
  EXPECT_TRUE(WaitUntil([&] { return ChangeCount > changesBefore; }));
  EXPECT_EQ(Value(), QStringLiteral("// pasted\nstart();\ngo"));

  // A key message of the page without its event is not the host's business.
  const int keysBefore = int(KeysUp.size());
  // The message is posted by hand, past the editor's own script, with its data object left empty.
  RunScript(Page(), QStringLiteral("window.chrome.webview.postMessage({uuid: 'u', id: 10002, data: {}}); true"));
  Settle();
  EXPECT_EQ(KeysUp.size(), keysBefore);
}

TEST_F(TCodeEditorPageTest, CompletionsComeFromTheAppDeclarationsAndItsRegisteredItems)
{
  // The metadata of the example app, built by the app document from the
  // installed editor files (controls find theirs as in the environment).
  TControlBase::EditorMetadataSource = &TAppEditorMetadata::GetControlEditorJavaScriptMetadata;
  // The app is loaded before the editor opens, but its metadata is handed over only afterwards,
  // when the page is there to take it.
  TAppModule app;
  ASSERT_TRUE(app.LoadFromFile(CopyExample()));
  OpenEditor();
  // A thin adapter: the app writes its metadata to an interface, and this passes each call on to
  // the editor under test. The app needs to know nothing of the editor class.
  struct TTarget : IEditorMetadataTarget
  {
    TMonacoEditor* Editor;
    void SetJSExtraLibs(const QString& Content) override { Editor->SetJSExtraLibs(Content); }
    void RegisterCompletions(const QString& Language, const QString& CompletionsJSON) override
    {
      Editor->RegisterCompletions(Language, CompletionsJSON);
    }
  } target;
  // The pointer has no value until here and is used by both methods, so it has to be set before
  // the metadata is reset.
  target.Editor = &Editor();
  app.ResetEditorJavaScriptMetadata(&target);
  ASSERT_FALSE(app.JSEditorDeclarations.isEmpty());
  ASSERT_GT(app.JSEditorCompletions.size(), 40);

  // The declarations as the page's language service reads them: no error.
  const QString worker = QStringLiteral(
    "(monaco.typescript || monaco.languages.typescript).getJavaScriptWorker()"
    ".then(get => get(monaco.editor.getModels()[0].uri))");
  // Both the syntax check and the check of types are asked for, and their lists are joined into
  // one. A message is either plain text or the head of a chain, whose own text lies one level
  // deeper, hence the test for a string.
  const QJsonValue diagnostics = Await(
    worker + QStringLiteral(".then(w => Promise.all([w.getSyntacticDiagnostics('file:///vantaro/app.d.ts'),"
                            " w.getSemanticDiagnostics('file:///vantaro/app.d.ts')]))"
                            ".then(d => d.flat().map(x => typeof x.messageText === 'string' ? x.messageText : "
                            "x.messageText.messageText))"));
  // Comparing whole lists puts the text of each complaint into the failure output, which a count
  // would not.
  EXPECT_EQ(diagnostics.toArray(), QJsonArray()) << QJsonDocument(diagnostics.toArray()).toJson().toStdString();

  // The language service offers the declared members, down to a control's.
  struct TCase
  {
    QString Code;
    // Names that must be among those offered; the service may offer more.
    QStringList Expected;
  };
  const TCase cases[] = {
    {QStringLiteral("app."), {QStringLiteral("resource"), QStringLiteral("showSidebar"), QStringLiteral("language")}},
    {QStringLiteral("views."), {QStringLiteral("Main"), QStringLiteral("About"), QStringLiteral("Gallery")}},
    {QStringLiteral("views.Main.greetButton."), {QStringLiteral("text"), QStringLiteral("kind"), QStringLiteral("disabled")}},
    {QStringLiteral("dialogs.Greeting."), {QStringLiteral("show"), QStringLiteral("hide")}},
    {QStringLiteral("frames.Footer."), {QStringLiteral("name")}},
  };
  for (const TCase& c : cases) {
    SetValue(c.Code);
    // The position is an offset counted from 0, so the length of the code is the place right
    // behind its last dot: 4 for "app.", 6 for "views.". Fetching the worker again with the
    // model's URI lets it see the text just set. When nothing is offered the service gives no
    // object, which becomes an empty list.
    const QJsonValue names = Await(
      worker + QStringLiteral(".then(w => w.getCompletionsAtPosition(monaco.editor.getModels()[0].uri.toString(), ") +
      QString::number(c.Code.size()) + QStringLiteral(")).then(info => info ? info.entries.map(e => e.name) : [])"));
    QStringList offered;
    for (const QJsonValue& name : names.toArray())
      offered.append(name.toString());
    for (const QString& expected : c.Expected)
      EXPECT_TRUE(offered.contains(expected)) << c.Code.toStdString() << " lacks " << expected.toStdString();
  }

  // Event code is a function body: its "return" is no error, a real one is.
  SetValue(QStringLiteral("if (app.language === \"en\") return;\nlet x = ;\n"));
  // The expected answer is "[2]": the second line, "let x = ;", gives one marker, and the bare
  // "return" in the first line gives none.
  const QString markers = QStringLiteral(
    "monaco.editor.getModelMarkers({resource: monaco.editor.getModels()[0].uri}).map(m => m.startLineNumber)");
  // The markers of the previous text linger until the worker has checked
  // the new one, so wait for the answer rather than for any marker at all.
  WaitForScript(Page(), QStringLiteral("JSON.stringify(") + markers + QStringLiteral(") === '[2]'"));
  // Read once more after the wait, whose result is not checked: if the wait ran out, the failure
  // shows the markers that were really there.
  EXPECT_EQ(RunScript(Page(), QStringLiteral("JSON.stringify(") + markers + QStringLiteral(")"))->toString(),
            QStringLiteral("[2]"));

  // The registered items show in the suggestions, with their full dotted
  // names, for what has been typed so far.
  SetValue(QStringLiteral("views.Main.greetB"));
  // The typed text has 17 characters and columns count from 1, so column 18 is the place right
  // behind it, where suggestions are for the whole of what was typed.
  RunScript(Page(), QStringLiteral("var e = monaco.editor.getEditors()[0]; e.focus(); "
                                   "e.setPosition({lineNumber: 1, column: 18}); "
                                   "e.trigger('test', 'editor.action.triggerSuggest', {}); true"));
  const QString rows = QStringLiteral("Array.from(document.querySelectorAll('.suggest-widget .monaco-list-row'))"
                                      ".map(r => r.getAttribute('aria-label') || '').join('\\n')");
  // The list keeps only rows near the visible part in the page, so the typed beginning must be
  // long enough to bring the wanted item among them. The label holds the full name and the kind of
  // the item.
  ASSERT_TRUE(WaitForScript(Page(), rows + QStringLiteral(".indexOf('views.Main.greetButton.kind, Property') >= 0")))
    << RunScript(Page(), rows)->toString().toStdString();
}

TEST_F(TCodeEditorPageTest, SearchActionsLanguagesAndPageNotices)
{
  OpenEditor();
  SetValue(QStringLiteral("let total = 0;\nfor (const item of items) total += item.price;\n"));

  struct TCase
  {
    QString Query;
    bool IsRegExp;
    bool MatchCase;
    bool WholeWords;
    bool Found;
  };
  // "TOTAL" is found or not by case alone. "item" stands alone in "const item", while "ite" occurs
  // only inside longer words and so fails as a whole word. The pattern matches "item.p" in
  // "item.price". The last row is not a valid pattern: it must be answered with "not found" and
  // not be left without an answer.
  const TCase cases[] = {
    {QStringLiteral("item.price"), false, false, false, true},
    {QStringLiteral("TOTAL"), false, true, false, false},
    {QStringLiteral("TOTAL"), false, false, false, true},
    {QStringLiteral("item"), false, false, true, true},
    {QStringLiteral("ite"), false, false, true, false},
    {QStringLiteral("it[e]m\\.p"), true, false, false, true},
    {QStringLiteral("(unclosed"), true, false, false, false},
  };
  for (const TCase& c : cases) {
    int answers = 0;
    // Starts as the opposite of what is expected, so only a callback that really writes the result
    // can make the row pass.
    bool found = !c.Found;
    Editor().Search(c.Query, false, c.IsRegExp, c.MatchCase, c.WholeWords, [&](TMonacoEditor*, bool Found) {
      found = Found;
      ++answers;
    });
    // The answer count is compared with exactly 1, and starts anew for each row, so an answer to
    // an earlier query cannot stand in.
    ASSERT_TRUE(WaitUntil([&] { return answers == 1; })) << c.Query.toStdString();
    EXPECT_EQ(found, c.Found) << c.Query.toStdString();
  }
  // With the dialog: the find box opens holding the query.
  Editor().Search(QStringLiteral("price"), true, false, false, false);
  // The widget being visible is not enough; its text field must hold the query that was passed in.
  EXPECT_TRUE(WaitForScript(Page(), QStringLiteral("!!document.querySelector('.find-widget.visible') && "
                                                   "document.querySelector('.find-widget textarea').value === 'price'")));

  // The command palette through the editor's own action.
  Editor().ExecQuickCommandAction();
  // The palette's element can stay in the page while hidden, so its display style is looked at as
  // well as its presence.
  EXPECT_TRUE(WaitForScript(Page(), QStringLiteral("!!document.querySelector('.quick-input-widget') && "
                                                   "document.querySelector('.quick-input-widget').style.display !== 'none'")));

  // Languages: asked once, then answered from the cache at once.
  QStringList languages;
  Editor().GetLanguages([&](TMonacoEditor*, const QStringList& Languages) { languages = Languages; });
  // The list is filled from the page's answer, so the first call needs a wait, unlike the second
  // one below.
  ASSERT_TRUE(WaitUntil([&] { return !languages.isEmpty(); }));
  for (const char* id : {"javascript", "css", "html", "json", "php", "xml", "bat", "shell", "plaintext"})
    EXPECT_TRUE(languages.contains(QLatin1String(id))) << id;
  bool atOnce = false;
  // No events run between this call and the check, so the callback must have been called before
  // GetLanguages returned, and with the same list.
  Editor().GetLanguages([&](TMonacoEditor*, const QStringList& Languages) { atOnce = Languages == languages; });
  EXPECT_TRUE(atOnce);

  // Options reach the page: theme, language and word wrap.
  Editor().Options().Theme = QStringLiteral("vs-dark");
  Editor().Options().Language = QStringLiteral("css");
  Editor().Options().WordWrap = true;
  // Setting the members changes only the host's side; this call sends them to the page.
  Editor().UpdateOptions();
  // The three options end up in three places: the theme as a class of the page's body, the
  // language in the model and the word wrap in the editor. The switch true has to arrive as the
  // word "on".
  EXPECT_TRUE(WaitForScript(Page(), QStringLiteral(
    "document.body.className === 'vs-dark' && monaco.editor.getModels()[0].getLanguageId() === 'css' && "
    "monaco.editor.getEditors()[0].getOption(monaco.editor.EditorOption.wordWrap) === 'on'")));

  // The page's error notice shows the editor's message.
  RunScript(Page(), QStringLiteral("window.chrome.webview.postMessage('editor-error'); true"));
  EXPECT_TRUE(WaitUntil([this] { return Dialog->Texts.contains(QStringLiteral("An editor error occur!")); }));
}

TEST_F(TCodeEditorPageTest, LinksOfThePageAreRoutedByTheHostForm)
{
  // OpenEditor puts recorders in place of the real opening of help pages and addresses, so the
  // links below end in two lists.
  OpenEditor();
  // A help topic goes to the help panel, an outside address to the system,
  // an app link without an open app nowhere; no window ever opens.
  RunScript(Page(), QStringLiteral("window.open('https://vt-help/app-events.html#on-click'); "
                                   "window.open('https://vt-help/user-function/greet'); "
                                   "window.open('https://example.org/page'); true"));
  // The two kinds of link arrive on their own, so both lists must have an entry before either is
  // looked at.
  ASSERT_TRUE(WaitUntil([this] { return !ShellOpened.isEmpty() && !HelpPages.isEmpty(); }));
  Settle();
  // Exactly one address: neither the help topic nor the function link may reach the system.
  EXPECT_EQ(ShellOpened, QStringList{QStringLiteral("https://example.org/page")});
  ASSERT_EQ(HelpPages.size(), 1);
  // Only the end of the path is compared, since its beginning depends on where the program's files
  // lie. The anchor must survive the routing.
  EXPECT_TRUE(HelpPages.first().endsWith(QStringLiteral("/Help/en-US/app-events.html#on-click")))
    << HelpPages.first().toStdString();

  // A dropped file: the page's notice carries its address, which goes to
  // the host only when it allows dropped files.
  QStringList dropped;
  Editor().OnDropFile = [&](TMonacoEditor*, const QString& FileName) { dropped.append(FileName); };
  const QString drop = QStringLiteral("window.chrome.webview.postMessage({uuid: 'u', id: 10004, "
                                      "data: {file: 'file:///tmp/My%20Scripts/tool.js'}}); true");
  // Dropped files are not allowed yet at this point, as nothing has changed the option from its
  // default.
  RunScript(Page(), drop);
  Settle();
  EXPECT_TRUE(dropped.isEmpty());
  Editor().Options().AllowDropFiles = true;
  RunScript(Page(), drop);
  ASSERT_TRUE(WaitUntil([&] { return !dropped.isEmpty(); }));
  // One entry, not two: the drop that was turned away earlier is not delivered later. The file
  // address has become a local path, with "%20" turned back into a space.
  EXPECT_EQ(dropped, QStringList{QStringLiteral("/tmp/My Scripts/tool.js")});
  // The flag must be down again once the callback is done, or the editor would seem to be still
  // inside a drop.
  EXPECT_FALSE(Editor().InDropFileEvent);
  // The count is unchanged from before, so a dropped file does not also go through the routing of
  // links.
  EXPECT_EQ(ShellOpened.size(), 1);
}

TEST_F(TCodeEditorPageTest, HostFormShowsTheEditorWithItsText)
{
  // Set before OpenEditor, because the form takes its theme from the settings when it is created.
  ProgramConfig->MonacoEditor.Theme = QStringLiteral("light");
  OpenEditor();
  SetValue(QStringLiteral("// The greeting of the main view\nfunction greet(name) {\n  return \"Hello \" + name;\n}\n"));
  // Let the editor paint its text.
  ASSERT_TRUE(WaitForScript(Page(), QStringLiteral("document.querySelectorAll('.view-line').length >= 4")));
  // The lines being in the page's document does not mean they are on the screen yet, so half a
  // second is given for drawing; this condition is never true.
  WaitUntil([] { return false; }, 500);

  const QImage shot = Window->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // Written to the working directory for a person to look at. The test does not depend on whether
  // it could be saved.
  shot.save(QStringLiteral("codeeditor-screenshot.png"));
  // The toolbar on top, the page below it: many colours, the page mostly
  // the light theme's white, and the syntax colours of the text.
  const int top = Form->ActionToolBar()->height() + 4;
  QSet<QRgb> colours;
  int white = 0;
  int pixels = 0;
  // Every second pixel in every second row is enough for the shares compared below and reads a
  // quarter of the picture.
  for (int y = top; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) {
      const QRgb pixel = shot.pixel(x, y);
      colours.insert(pixel);
      // The comparison counts as 0 or 1. The limit of 245 lets pixels pass that are nearly but not
      // fully white.
      white += qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
      ++pixels;
    }
  }
  // An empty or failed page would be drawn in very few colours; smoothed text in several syntax
  // colours gives many more.
  EXPECT_GT(colours.size(), 20);
  EXPECT_GT(white, pixels / 2);
  // A page that is white throughout would pass the check for more than half, so at least one pixel
  // must differ.
  EXPECT_LT(white, pixels);
}

TEST_F(TCodeEditorPageTest, TheNextEditorTakesAWarmPageWithItsOwnOptions)
{
  OpenEditor();
  // Once an editor page is there, the next one is warmed.
  ASSERT_TRUE(WaitUntil([] {
    // The pool has no spare until the first editor is up, so the pointer is tested before its page
    // is asked about.
    return TMonacoEditorPool::Spare() && TMonacoEditorPool::Spare()->Browser()->EditorCreated;
  }));
  // Remembered now, because the next form takes it out of the pool and the pool then has nothing
  // to compare with.
  TMonacoEditor* spare = TMonacoEditorPool::Spare();

  // Changed after the spare was warmed. If the page is dark in the end, it got the theme from its
  // new host and not from the warming.
  ProgramConfig->MonacoEditor.Theme = QStringLiteral("dark");
  auto* second = new TMonacoEditorForm();
  Window->layout()->addWidget(second);
  TMonacoEditor* editor = second->Editor();
  EXPECT_EQ(editor, spare);
  // The pool gives its spare away; it does not keep it, so two forms cannot end up with the same
  // editor.
  EXPECT_EQ(TMonacoEditorPool::Spare(), nullptr);
  // A warm page is still the host's to start: before its OnCreated nothing
  // reaches it, as with a page that loads.
  bool lost = false;
  // The page is really there this time, unlike in the first test, so only the rule about OnCreated
  // can hold this text back.
  editor->SetValue(QStringLiteral("lost"), [&](TMonacoEditor*) { lost = true; });
  editor->Options().Language = QStringLiteral("css");
  int created = 0;
  editor->OnCreated = [&](TMonacoEditor*) { ++created; };
  // The form sits in a window that is already shown, and the event loop run by the wait below lets
  // it become visible and start.
  second->StartEditorOnShowOf(second);
  // Exactly one report is wanted, although the page itself was created long before.
  ASSERT_TRUE(WaitUntil([&] { return created == 1; }));
  EXPECT_FALSE(lost);
  TBrowserForm& page = *editor->Browser();
  // The page has moved with its editor and now lives in the window of the new host.
  EXPECT_EQ(page.parentWidget()->window(), Window.get());
  // The empty value shows that the text sent too early was dropped and not just delivered without
  // a callback.
  EXPECT_TRUE(WaitForScript(page, QStringLiteral("monaco.editor.getModels()[0].getLanguageId() === 'css' && "
                                                 "document.body.className === 'vs-dark' && "
                                                 "monaco.editor.getModels()[0].getValue() === ''")));
  // After OnCreated the same call that was ignored before must work and call back.
  bool set = false;
  editor->SetValue(QStringLiteral("a { color: red; }"), [&](TMonacoEditor*) { set = true; });
  EXPECT_TRUE(WaitUntil([&] { return set; }));
  // The page follows the size of its new place.
  EXPECT_TRUE(WaitUntil([&] { return page.size() == second->findChild<QWidget*>(QStringLiteral("EditorPanel"))->size(); }));
}

// ---- The wrapper without a page ---------------------------------------------------

TEST(TMonacoEditorOptions, WritesItsMembersInTheirOrder)
{
  TMonacoEditorOptions options;
  // The strings are compared letter by letter, which fixes the order of the members too. An unset
  // language is written as null, not as an empty string, and the word wrap as "off" instead of
  // false.
  EXPECT_EQ(options.ToJSONString(),
            QStringLiteral("{\"theme\":\"vs\",\"language\":null,\"placeholder\":\"\",\"readOnly\":false,"
                           "\"lineNumbers\":true,\"contextmenu\":true,\"wordWrap\":\"off\",\"showDeprecated\":false,"
                           "\"automaticLayout\":true,\"dropIntoEditor\":{\"enabled\":true,\"showDropSelector\":\"never\"}}"));
  options.Theme = QStringLiteral("vs-dark");
  options.Language = QStringLiteral("css");
  // A line break and quotes, which have to be escaped for the result to remain valid JSON.
  options.Placeholder = QStringLiteral("\nSay \"hi\"...");
  options.ReadOnly = true;
  options.LineNumbers = false;
  options.ContextMenu = false;
  options.WordWrap = true;
  // The text is read back through a JSON parser here, so this half of the test checks values and
  // leaves the exact form to the first half.
  const QJsonObject parsed = QJsonDocument::fromJson(options.ToJSONString().toUtf8()).object();
  EXPECT_EQ(parsed.value(QStringLiteral("language")).toString(), QStringLiteral("css"));
  EXPECT_EQ(parsed.value(QStringLiteral("placeholder")).toString(), QStringLiteral("\nSay \"hi\"..."));
  EXPECT_EQ(parsed.value(QStringLiteral("wordWrap")).toString(), QStringLiteral("on"));
  EXPECT_TRUE(parsed.value(QStringLiteral("readOnly")).toBool());
  EXPECT_FALSE(parsed.value(QStringLiteral("lineNumbers")).toBool());
  EXPECT_FALSE(parsed.value(QStringLiteral("contextmenu")).toBool());
}

TEST(TMonacoEditor, LinesEndWithCrLfTheLastIncluded)
{
  // The three kinds of line end may be mixed in one text, and CR LF counts as one end, not two.
  // "\n\n" is two finished lines and gains no third end, while "a" gains the one it lacks. An
  // empty text has no line and stays empty.
  const QPair<QString, QString> cases[] = {
    {QString(), QString()},
    {QStringLiteral("a"), QStringLiteral("a\r\n")},
    {QStringLiteral("a\n"), QStringLiteral("a\r\n")},
    {QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a\r\nb\r\nc\r\nd\r\n")},
    {QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")},
    {QStringLiteral("x\r"), QStringLiteral("x\r\n")},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TMonacoEditor::WithCrLfLines(text), expected) << text.toStdString();
}

// ---- The host form ------------------------------------------------------------------

class TMonacoEditorFormTest : public TEnvironmentTest
{
};

TEST_F(TMonacoEditorFormTest, ThemeAndWordWrapFollowTheSettingsAndToggleThem)
{
  struct TCase
  {
    QString Setting;
    QString Theme;
    QString Caption;
  };
  // The caption names the theme a click would switch to, so it is the opposite of the one in use.
  // The last row shows that the setting is compared with regard to case: "Light" is not "light"
  // and gives the dark theme.
  const TCase cases[] = {
    {QStringLiteral("light"), QStringLiteral("vs"), QStringLiteral("Dark")},
    {QStringLiteral("dark"), QStringLiteral("vs-dark"), QStringLiteral("Light")},
    {QStringLiteral("Light"), QStringLiteral("vs-dark"), QStringLiteral("Light")},
  };
  for (const TCase& c : cases) {
    // A form reads the setting when it is made, so it is set first and each row gets a form of its
    // own.
    ProgramConfig->MonacoEditor.Theme = c.Setting;
    TMonacoEditorForm form;
    EXPECT_EQ(form.Editor()->Options().Theme, c.Theme) << c.Setting.toStdString();
    EXPECT_EQ(form.EditorThemeAction()->text(), c.Caption) << c.Setting.toStdString();
  }

  ProgramConfig->MonacoEditor.Theme = QStringLiteral("light");
  ProgramConfig->MonacoEditor.Wordwrap = true;
  TMonacoEditorForm form;
  EXPECT_TRUE(form.Editor()->Options().WordWrap);
  EXPECT_TRUE(form.EditorWordwrapAction()->isChecked());
  // One click must change both the editor of this form and the stored setting, which later forms
  // start from.
  form.EditorWordwrapAction()->trigger();
  EXPECT_FALSE(form.Editor()->Options().WordWrap);
  EXPECT_FALSE(ProgramConfig->MonacoEditor.Wordwrap);

  form.EditorThemeAction()->trigger();
  EXPECT_EQ(form.Editor()->Options().Theme, QStringLiteral("vs-dark"));
  // The setting is stored in the program's own word "dark", while the editor's option uses the
  // page's name "vs-dark".
  EXPECT_EQ(ProgramConfig->MonacoEditor.Theme, QStringLiteral("dark"));
  EXPECT_EQ(form.EditorThemeAction()->text(), QStringLiteral("Light"));
  // The second click must bring back the theme, the setting and the caption from before the first.
  form.EditorThemeAction()->trigger();
  EXPECT_EQ(form.Editor()->Options().Theme, QStringLiteral("vs"));
  EXPECT_EQ(ProgramConfig->MonacoEditor.Theme, QStringLiteral("light"));
  EXPECT_EQ(form.EditorThemeAction()->text(), QStringLiteral("Dark"));
}

TEST_F(TMonacoEditorFormTest, ToolbarPlaceholderAndFileTypes)
{
  TMonacoEditorForm form;
  QStringList names;
  // Separators are written as a bar, so the single string compared below fixes the order and the
  // grouping as well as the commands.
  for (QAction* action : form.ActionToolBar()->actions())
    names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
  EXPECT_EQ(names.join(QLatin1Char(' ')),
            QStringLiteral("OpenFileAction SaveAction | IconPickerAction | EditorWordwrapAction | SearchAction "
                           "ReplaceAction | EditorCommandsAction | EditorThemeAction | HelpAction |"));
  EXPECT_EQ(form.Editor()->EditorDirPath(), TProgramPaths::GetMonacoEditorDirPath());
  // The form does not choose a language; whoever uses it has to set one before the editor starts.
  EXPECT_TRUE(form.Editor()->Options().Language.isEmpty());
  // Declared commands without a place stay off every widget, so their keys
  // (Ctrl+C, Ctrl+V, ...) stay with the editor page.
  ASSERT_TRUE(form.Action(QStringLiteral("PasteAction")));
  // A key combination works only through widgets its action belongs to. With none, the action
  // exists and can be run by name but takes no keys away.
  EXPECT_TRUE(form.Action(QStringLiteral("PasteAction"))->associatedObjects().isEmpty());

  // Placeholders: a line break, one of the ten texts, "...", all of them
  // over many editors.
  const QStringList texts = TMonacoEditorForm::PlaceholderTexts();
  ASSERT_EQ(texts.size(), 10);
  QSet<QString> seen;
  // The loop ends as soon as all ten texts have been seen. With an even random choice, the chance
  // that 200 forms miss one of them is about 7 in 1,000 million, so the limit should not make the
  // test fail by luck.
  for (int i = 0; i < 200 && seen.size() < 10; ++i) {
    TMonacoEditorForm another;
    const QString placeholder = another.Editor()->Options().Placeholder;
    ASSERT_TRUE(placeholder.startsWith(QLatin1Char('\n')) && placeholder.endsWith(QStringLiteral("...")));
    // Cuts off the line break in front and the three dots behind, four characters together: from
    // "\nabc...", which has 7, the 3 from position 1 remain.
    const QString text = placeholder.mid(1, placeholder.size() - 4);
    ASSERT_TRUE(texts.contains(text)) << text.toStdString();
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 10);

  // A language without a file type of its own, and no language, give an empty filter and not a
  // guess.
  const QPair<QString, QString> types[] = {
    {QStringLiteral("javascript"), QStringLiteral("Javascript files (*.js)")},
    {QStringLiteral("html"), QStringLiteral("HTML files (*.html)")},
    {QStringLiteral("css"), QStringLiteral("CSS files (*.css)")},
    {QStringLiteral("json"), QString()},
    {QString(), QString()},
  };
  for (const auto& [language, filter] : types)
    EXPECT_EQ(TMonacoEditorForm::FileTypeForLanguage(language).NameFilter(), filter) << language.toStdString();
}

TEST_F(TMonacoEditorFormTest, LinksAreSortedByTheirCaseSensitivePrefix)
{
  using K = TMonacoEditorForm::TLinkKind;
  struct TCase
  {
    QString Address;
    K Kind;
    // What is left of the address behind the prefix that matched; for an outside address this is
    // the whole of it.
    QString Rest;
  };
  // The prefix of a help topic is also the beginning of the three more special links, so those
  // have to be tried first, or "app-resource/logo" would be taken for a help page. The address in
  // capitals matches no prefix and counts as outside.
  const TCase cases[] = {
    {QStringLiteral("https://vt-help/app-resource/logo"), K::AppResource, QStringLiteral("logo")},
    {QStringLiteral("https://vt-help/user-function/greet"), K::UserFunction, QStringLiteral("greet")},
    {QStringLiteral("https://vt-help/app-plugins/acme/charts/help/en-US/index.html"), K::PluginHelp,
     QStringLiteral("acme/charts/help/en-US/index.html")},
    {QStringLiteral("https://vt-help/app-events.html#click"), K::HelpTopic, QStringLiteral("app-events.html#click")},
    {QStringLiteral("HTTPS://vt-help/app-events.html"), K::External, QStringLiteral("HTTPS://vt-help/app-events.html")},
    {QStringLiteral("https://example.org/"), K::External, QStringLiteral("https://example.org/")},
  };
  for (const TCase& c : cases) {
    QString rest;
    EXPECT_EQ(TMonacoEditorForm::ClassifyLink(c.Address, rest), c.Kind) << c.Address.toStdString();
    EXPECT_EQ(rest, c.Rest) << c.Address.toStdString();
  }

  // Routing needs no page, so the form is neither shown nor started here.
  TMonacoEditorForm form;
  QStringList help;
  QStringList shell;
  form.OnShowHelp = [&](TMonacoEditorForm*, const THelpPage& Page) { help.append(Page.FilePath + Page.Anchor); };
  form.OnShellOpen = [&](TMonacoEditorForm*, const QString& Address) { shell.append(Address); };
  // Without an open app, resource and function links do nothing at all.
  form.RouteLink(QStringLiteral("https://vt-help/user-function/greet"));
  form.RouteLink(QStringLiteral("https://vt-help/app-resource/logo"));
  // Both lists stay empty: such a link must not fall through to the help panel or to the system
  // when there is no app to look it up in.
  EXPECT_TRUE(help.isEmpty());
  EXPECT_TRUE(shell.isEmpty());
  // A plug-in page lies under the user's plug-ins folder.
  form.RouteLink(QStringLiteral("https://vt-help/app-plugins/acme/charts/help/en-US/index.html#bars"));
  // The part from "#" on has to travel as the anchor, apart from the file's path, and the two are
  // joined again by the recorder above.
  ASSERT_EQ(help.size(), 1);
  EXPECT_EQ(help.first(), TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("acme/charts/help/en-US/index.html#bars"));
  form.RouteLink(QStringLiteral("HTTPS://vt-help/app-events.html"));
  // The only entry, so the plug-in page before it did not reach the system as well.
  EXPECT_EQ(shell, QStringList{QStringLiteral("HTTPS://vt-help/app-events.html")});
}

// ---- Highlighters --------------------------------------------------------------------

TEST(THighlightersModule, FileTypeRowsAndProjectFiles)
{
  THighlightersModule module;
  struct TCase
  {
    const TSynHighlighter* Highlighter;
    const char* Name;
    const char* Mask;
  };
  // The light and the dark highlighter of a language give the same row. The masks are compared as
  // they are, with a comma for HTML and semicolons elsewhere. No highlighter at all falls back to
  // text files.
  const TCase cases[] = {
    {module.SynJScriptSyn, "Javascript files", "*.js"},
    {module.DarkSynJScriptSyn, "Javascript files", "*.js"},
    {module.SynCssSyn, "CSS files", "*.css"},
    {module.DarkSynHTMLSyn, "HTML files", "*.htm,*.html"},
    {module.SynJSONSyn, "JSON files", "*.json"},
    {module.DarkSynPHPSyn, "PHP files", "*.php"},
    {module.SynXMLSyn, "XML files", "*.xml;*.xsd;*.xsl;*.xslt;*.dtd"},
    {module.DarkSynXMLSyn, "XML files", "*.xml;*.xsd;*.xsl;*.xslt;*.dtd"},
    {module.SynBatSyn, "Batch files", "*.bat;*.cmd"},
    {module.DarkSynUNIXShellScriptSyn, "Shell files", "*.sh"},
    {nullptr, "TXT files", "*.txt"},
  };
  for (const TCase& c : cases) {
    // The list starts with two rows so that the count of 1 below proves that old content is
    // replaced and not added to.
    QList<TFileTypeItem> rows{{QStringLiteral("old"), QStringLiteral("*.old")}, {}};
    THighlightersModule::FillDialogFileTypesFromHighlighter(c.Highlighter, rows);
    ASSERT_EQ(rows.size(), 1) << c.Name;
    EXPECT_EQ(rows.first().DisplayName, QLatin1String(c.Name));
    EXPECT_EQ(rows.first().FileMask, QLatin1String(c.Mask));
  }
  EXPECT_EQ(module.Highlighters().size(), 16);

  // The case of the extension does not matter, but it must be the last one of the file name:
  // "App.kov.bak" is refused, and so is a file whose folder alone ends in ".kov".
  const QPair<const char*, bool> files[] = {
    {"/home/me/App.kov", true}, {"/home/me/APP.KOV", true}, {"App.Kov", true},   {"/home/me/App.ko", false},
    {"/home/me/App.kovx", false}, {"/home/me/App", false},  {"/home/me.kov/App", false}, {"App.kov.bak", false},
  };
  for (const auto& [path, accepted] : files)
    EXPECT_EQ(THighlightersModule::IsAcceptedFileExt(QLatin1String(path)), accepted) << path;
}

// The text of each token of a kind in a document coloured by a highlighter.
QStringList TokensOf(const TSynHighlighter& Highlighter, const QString& Text, TSynToken Kind)
{
  QStringList found;
  // A document's first line has the state -1 in Qt's highlighters. The same variable goes into
  // each Scan, so that a comment or string left open on one line is still open on the next.
  int state = -1;
  for (const QString& line : Text.split(QLatin1Char('\n'))) {
    // Start and Length count within the line. As the text was split at its line feeds, a token
    // that runs over two lines is found as two pieces.
    for (const TSynHighlighter::TToken& token : Highlighter.Scan(line, state))
      if (token.Kind == Kind)
        found.append(line.mid(token.Start, token.Length));
  }
  return found;
}

TEST(THighlightersModule, ScannersTellTheTokensApartAcrossLines)
{
  THighlightersModule module;
  struct TCase
  {
    const TSynHighlighter* Highlighter;
    QString Text;
    TSynToken Kind;
    QStringList Expected;
  };
  const TCase cases[] = {
    {module.SynJScriptSyn, QStringLiteral("let a = 1; /* one\ntwo */ if (a) b(\"x\");"), TSynToken::Comment,
     {QStringLiteral("/* one"), QStringLiteral("two */")}},
    {module.SynJScriptSyn, QStringLiteral("let a = 1; /* one\ntwo */ if (a) b(\"x\");"), TSynToken::Key,
     {QStringLiteral("let"), QStringLiteral("if")}},
    {module.SynJScriptSyn, QStringLiteral("s = 'it\\'s' + `multi\nline`;"), TSynToken::String,
     {QStringLiteral("'it\\'s'"), QStringLiteral("`multi"), QStringLiteral("line`")}},
    {module.DarkSynCssSyn, QStringLiteral("#main .x {\n  color: #fff !important;\n  bogus: 1px;\n}"),
     TSynToken::Property, {QStringLiteral("color")}},
    {module.DarkSynCssSyn, QStringLiteral("#main .x {\n  color: #fff !important;\n  bogus: 1px;\n}"),
     TSynToken::UndefinedProperty, {QStringLiteral("bogus")}},
    {module.SynCssSyn, QStringLiteral("@media print {\n  a:hover { color: red; }\n}"), TSynToken::Selector,
     {QStringLiteral("@media"), QStringLiteral("print"), QStringLiteral("a:hover")}},
    {module.SynHTMLSyn, QStringLiteral("<div class=\"a\">x &amp; <blink>\n<!-- c\n-->"), TSynToken::UndefinedKey,
     {QStringLiteral("blink")}},
    {module.SynHTMLSyn, QStringLiteral("<div class=\"a\">x &amp; <blink>\n<!-- c\n-->"), TSynToken::Comment,
     {QStringLiteral("<!-- c"), QStringLiteral("-->")}},
    {module.SynJSONSyn, QStringLiteral("{\"a\": \"b\", \"n\": null}"), TSynToken::Attribute,
     {QStringLiteral("\"a\""), QStringLiteral("\"n\"")}},
    {module.SynXMLSyn, QStringLiteral("<r xmlns:k=\"urn:k\" id=\"1\"><![CDATA[\n<x>]]></r>"),
     TSynToken::NamespaceAttributeValue, {QStringLiteral("\"urn:k\"")}},
    {module.SynXMLSyn, QStringLiteral("<r xmlns:k=\"urn:k\" id=\"1\"><![CDATA[\n<x>]]></r>"), TSynToken::CData,
     {QStringLiteral("<![CDATA["), QStringLiteral("<x>]]>")}},
    {module.SynUNIXShellScriptSyn, QStringLiteral("if [ -n \"$HOME\" ]; then echo ${PATH} # done\nfi"),
     TSynToken::Variable, {QStringLiteral("${PATH}")}},
    {module.SynBatSyn, QStringLiteral("@echo off\nREM a comment\nset x=%PATH%\nfor %%i in (*) do echo %%i"),
     TSynToken::Variable, {QStringLiteral("%PATH%"), QStringLiteral("%%i"), QStringLiteral("%%i")}},
    {module.SynPHPSyn, QStringLiteral("<?php\n$name = \"x\"; # note\necho $name;"), TSynToken::Variable,
     {QStringLiteral("$name"), QStringLiteral("$name")}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TokensOf(*c.Highlighter, c.Text, c.Kind), c.Expected) << c.Text.toStdString();

  // Attached to a document, a highlighter paints its colours.
  QTextDocument document(QStringLiteral("// note\nlet x;"));
  // Colouring is asked for directly; a highlighter new to a document would otherwise do it later,
  // from the event loop, which does not run here.
  module.DarkSynJScriptSyn->Attach(&document)->rehighlight();
  const QTextBlock first = document.firstBlock();
  ASSERT_FALSE(first.layout()->formats().isEmpty());
  // The colours lie in the layout of the block, not in the text's own formats. The line starts
  // with the comment, so the first range is the one in the comment's colour.
  EXPECT_EQ(first.layout()->formats().first().format.foreground().color(), QColor(QStringLiteral("#E0E0E0")));
}

// ---- The shortcut bridge ------------------------------------------------------------

class TEditorShortcutTest : public TEnvironmentTest
{
};

TEST_F(TEditorShortcutTest, KeysOfTheEditorRunTheMainWindowsCommands)
{
  // There is no main window yet, so the key must be reported as not handled instead of reaching
  // for one.
  EXPECT_FALSE(HandleEditorShortcut(QStringLiteral("{\"ctrlKey\": true, \"code\": \"KeyS\"}")));

  TVtIdeMainForm window;
  ASSERT_TRUE(window.Created());
  // Making the window also sets the global pointer through which the keys find it.
  ASSERT_EQ(VtIdeMainForm, &window);
  // Each command only counts here: its own handler is taken away.
  QStringList ran;
  for (const char* name : {"SaveAction", "CompileAppAction", "DebugAppAction", "RunAppAction"}) {
    QAction* action = window.Action(QLatin1String(name));
    ASSERT_TRUE(action) << name;
    // Takes away every receiver of the signal, so that no real save, compile or run starts in the
    // test. It has to come before the connection below, which it would otherwise remove too.
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    // The name is copied into the handler, since the loop variable is gone by the time a command
    // runs.
    QObject::connect(action, &QAction::triggered, [&ran, name] { ran.append(QLatin1String(name)); });
    action->setEnabled(true);
  }
  struct TCase
  {
    const char* Event;
    const char* Disabled; // a command switched off first
    // Whether the call says that the key was used up, which is checked apart from which command
    // ran.
    bool Handled;
    const char* Ran;
  };
  // Saving while its command is off leaves the key unhandled, whereas Ctrl+F9 without the compile
  // command falls back to debugging and counts as handled. A key held down is ignored through
  // "repeat". The text "true" is not the value true, so the Ctrl key counts as not pressed there.
  const TCase cases[] = {
    {R"({"ctrlKey": true, "code": "KeyS"})", nullptr, true, "SaveAction"},
    {R"({"ctrlKey": true, "code": "KeyS"})", "SaveAction", false, ""},
    {R"({"code": "F9"})", nullptr, true, "DebugAppAction"},
    {R"({"ctrlKey": true, "code": "F9"})", nullptr, true, "CompileAppAction"},
    {R"({"ctrlKey": true, "code": "F9"})", "CompileAppAction", true, "DebugAppAction"},
    {R"({"ctrlKey": true, "code": "F8"})", nullptr, true, "RunAppAction"},
    {R"({"ctrlKey": true, "code": "KeyS", "repeat": true})", nullptr, false, ""},
    {R"({"ctrlKey": "true", "code": "KeyS"})", nullptr, false, ""},
    {R"({"ctrlKey": false, "code": "KeyA"})", nullptr, false, ""},
    {R"(not json)", nullptr, false, ""},
  };
  for (const TCase& c : cases) {
    ran.clear();
    // Sets all four commands anew for each row, so a command switched off by one row is on again
    // in the next.
    for (const char* name : {"SaveAction", "CompileAppAction", "DebugAppAction", "RunAppAction"})
      window.Action(QLatin1String(name))->setEnabled(!c.Disabled || qstrcmp(c.Disabled, name) != 0);
    EXPECT_EQ(HandleEditorShortcut(QLatin1String(c.Event)), c.Handled) << c.Event;
    // The handler runs within the call, so no wait is needed. Joining the names catches a key that
    // runs two commands, and an empty string means none ran.
    EXPECT_EQ(ran.join(QLatin1Char(',')), QLatin1String(c.Ran)) << c.Event;
  }
}

} // namespace OWN
} // namespace
