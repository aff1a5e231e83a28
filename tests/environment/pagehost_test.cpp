// The page host form over real pages of a program folder, served through the
// page scheme: page messages both ways, what a page may navigate to, and
// what the scheme serves.
#include "designtime/widgets/pagehost.h"
#include "designtime/widgets/pageschemehandler.h"
#include "designtime/shell/previewserver.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "environment/pagetesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {
namespace OWN {

using Vantaro::Designtime::TBrowserForm;
using Vantaro::Designtime::TPageMessage;
using Vantaro::Designtime::TPageSchemeHandler;
using Vantaro::Designtime::TPreviewServer;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::TProgramConfig;
using Vantaro::Shared::TProgramPaths;
using namespace Vantaro::Tests;

// Every message the page receives is kept in window.received, in order.
const QString TestPage = QStringLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Test page</title></head>
<body><p id="text">Página de prueba ✓</p>
<script>
window.received = [];
window.chrome.webview.addEventListener("message", function (e) { window.received.push(e.data); });
window.chrome.webview.postMessage("posted while parsing");
</script></body></html>)");

// Fixture that gives each test its own temporary program folder, configuration object and
// top-level widget. Forms are created as children of Window, so Qt's parent ownership destroys
// them with it and the tests need not delete them.
class TPageHostTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure here makes the framework skip the test body, but TearDown still runs. Window
    // is empty then, and resetting it does nothing.
    ASSERT_TRUE(FProgram.isValid());
    // The trailing slash is part of the value, because the paths below are built by plain
    // concatenation.
    ProgramFolder = FProgram.path() + QLatin1Char('/');
    WriteTextFile(ProgramFolder + QStringLiteral("Help/en-US/test.html"), TestPage);
    WriteTextFile(ProgramFolder + QStringLiteral("Help/en-US/data.json"), QStringLiteral("{\"topic\": \"ok\"}"));
    WriteTextFile(ProgramFolder + QStringLiteral("Documents/License.txt"), QStringLiteral("not a page"));
    TProgramPaths::SetProgramFolderOverride(ProgramFolder);
    // ProgramConfig is a raw global pointer that the fixture owns for the length of one test. The
    // folder override is set first, so the configuration is constructed with the temporary folder
    // already in place.
    ProgramConfig = new TProgramConfig(QStringList());
    Window = std::make_unique<QWidget>();
    Window->resize(640, 480);
  }

  void TearDown() override
  {
    // The window goes first and takes its child forms with it, while the configuration and the
    // folder override still stand. Reversing the order would leave live forms next to a deleted
    // configuration.
    Window.reset();
    delete ProgramConfig;
    ProgramConfig = nullptr;
    TProgramPaths::SetProgramFolderOverride(QString());
  }

  // A form on the test window with the test page loaded.
  TBrowserForm* OpenTestPage()
  {
    auto* form = new TBrowserForm(Window.get());
    form->resize(Window->size());
    // The handlers are attached before OpenPage so that nothing reported during the first load is
    // missed. This one records the address and reports it as handled; the lists belong to the
    // fixture, which outlives the form.
    form->OnOpenExternal = [this](TBrowserForm*, const QUrl& Url, bool& Handled) {
      OpenedOutside.append(Url);
      Handled = true;
    };
    form->OnNavigationRefused = [this](TBrowserForm*, const QUrl& Url) { Refused.append(Url); };
    Window->show();
    form->OpenPage(ProgramFolder + QStringLiteral("Help/en-US/test.html"));
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A failed load is recorded, and the caller still gets the form.
    EXPECT_TRUE(WaitForDocument(*form, QStringLiteral("/Help/en-US/test.html")));
    return form;
  }

  // The page's received messages, as JSON.
  QJsonArray Received(TBrowserForm& Form)
  {
    // The page serialises its list and the host parses it again, so nested arrays and objects keep
    // their JSON types. If the script gives no answer, or the list does not exist yet, the result
    // is an empty array, which lets callers poll this inside WaitUntil.
    const auto text = RunScript(Form, QStringLiteral("JSON.stringify(window.received)"));
    return text ? QJsonDocument::fromJson(text->toString().toUtf8()).array() : QJsonArray();
  }

  QString ProgramFolder;
  std::unique_ptr<QWidget> Window;
  QList<QUrl> OpenedOutside;
  // Addresses add up in the order the form reports them; a test with several phases clears the
  // list before it counts again.
  QList<QUrl> Refused;

private:
  // Deletes the folder on destruction, which comes after TearDown has destroyed the window and its
  // forms.
  QTemporaryDir FProgram;
};

TEST_F(TPageHostTest, LocalPageLoadsThroughTheSchemeAsSecureUtf8)
{
  TBrowserForm* form = OpenTestPage();
  EXPECT_EQ(form->Browser()->url().scheme(), QStringLiteral("vantaro"));
  // The accented letter and the check mark take several bytes in UTF-8, so decoding the page with
  // another charset would change this text.
  EXPECT_EQ(RunScript(*form, QStringLiteral("document.getElementById('text').textContent"))->toString(),
            QStringLiteral("Página de prueba ✓"));
  // Secure context: the clipboard API and crypto.subtle stay available.
  EXPECT_TRUE(RunScript(*form, QStringLiteral("window.isSecureContext && !!crypto.subtle"))->toBool());
  // A page reads its own folder's files with XMLHttpRequest, and nothing
  // outside the page folders.
  const QString xhr = QStringLiteral("(function(u){var x=new XMLHttpRequest();x.open('GET',u,false);"
                                     "try{x.send();return x.status+':'+x.responseText;}catch(e){return 'error';}})('%1')");
  // The request is synchronous (the third argument of open is false), so status and text come back
  // as the value of the script itself. The relative name resolves against the page's own folder,
  // Help/en-US.
  EXPECT_EQ(RunScript(*form, xhr.arg(QStringLiteral("data.json")))->toString(), QStringLiteral("200:{\"topic\": \"ok\"}"));
  // License.txt does exist on disk, so the error comes from its place outside the page folders and
  // not from a missing file. A refused request throws in send(), and the catch turns that into
  // 'error'.
  EXPECT_EQ(RunScript(*form, xhr.arg(QStringLiteral("vantaro://program/Documents/License.txt")))->toString(),
            QStringLiteral("error"));

  // A host's own document script runs in every later document, after the
  // bridge it may build on.
  form->AddDocumentScript(QStringLiteral("window.hostScript = typeof window.kov.call;"));
  // The script was added after the page had loaded, so a new document is needed to see it run. Had
  // it run before the bridge existed, reading window.kov.call would have thrown and hostScript
  // would never be set.
  form->Browser()->reload();
  EXPECT_TRUE(WaitForScript(*form, QStringLiteral("window.hostScript === 'function'")));
}

// Three calls are open at once and get different answers: 10001 resolves, 10003 rejects, and 10002
// stays pending although it was made first. An implementation that settled calls in order of
// arrival would hand the first answer to 10002.
TEST_F(TPageHostTest, CallsSettleByTheirOwnUuid)
{
  TBrowserForm* form = OpenTestPage();
  QList<TPageMessage> messages;
  form->OnPageMessage = [&messages](TBrowserForm* Sender, const TPageMessage& Message) {
    messages.append(Message);
    // Without a third argument the reply counts as a success and resolves the promise; false makes
    // the page's promise reject with the given value as its reason.
    if (Message.ID == 10001)
      Sender->ReplyToMessage(Message, QJsonObject{{QStringLiteral("echo"), Message.Data}});
    else if (Message.ID == 10003)
      Sender->ReplyToMessage(Message, QStringLiteral("refused"), false);
    // 10002 gets no reply.
  };

  // The closing true gives the script a plain boolean as its value where it would otherwise end in
  // a promise. The assertion checks only that an answer came back.
  ASSERT_TRUE(RunScript(*form, QStringLiteral(R"(
    window.outcome = {};
    window.kov.call(10002, null).then(function (r) { outcome.second = 'resolved'; },
                                      function (r) { outcome.second = 'rejected'; });
    window.kov.call(10001, {a: 1, b: "two"}).then(function (r) { outcome.first = r; });
    window.kov.call(10003, {}).then(function () { outcome.third = 'resolved'; },
                                    function (r) { outcome.third = 'rejected:' + r; });
    true)")));
  // Only the two answered calls are awaited; waiting for outcome.second would run into the
  // timeout.
  ASSERT_TRUE(WaitForScript(*form, QStringLiteral("!!(outcome.first && outcome.third)")));
  // The unanswered call is still pending once the later ones have settled:
  // what their answers settled has run before the script that saw them.
  const QJsonObject outcome =
      QJsonDocument::fromJson(RunScript(*form, QStringLiteral("JSON.stringify(outcome)"))->toString().toUtf8()).object();
  // The data {a: 1, b: "two"} travels to the host as Message.Data, is wrapped under echo, and
  // comes back as the value the promise resolves to.
  EXPECT_EQ(outcome.value(QStringLiteral("first")).toObject().value(QStringLiteral("echo")).toObject(),
            (QJsonObject{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringLiteral("two")}}));
  EXPECT_EQ(outcome.value(QStringLiteral("third")).toString(), QStringLiteral("rejected:refused"));
  EXPECT_FALSE(outcome.contains(QStringLiteral("second")));

  // The call without a reply is counted too: null data still makes a complete message.
  ASSERT_EQ(messages.size(), 3);
  // Version 4 layout: the third group starts with 4, and the fourth with 8, 9, a or b. Only
  // lower-case hex digits match.
  const QRegularExpression uuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  for (const TPageMessage& message : messages)
    EXPECT_TRUE(uuidV4.match(message.UUID).hasMatch()) << message.UUID.toStdString();
  EXPECT_NE(messages[0].UUID, messages[1].UUID);
}

// Texts full of quotes, backslashes, line separators and script fragments make the round trip
// twice, as uuid and as data. A missing escape on the way would either alter the text or run part
// of it as code.
TEST_F(TPageHostTest, HostileUuidAndResultComeBackEscapedAndIntact)
{
  TBrowserForm* form = OpenTestPage();
  form->OnPageMessage = [](TBrowserForm* Sender, const TPageMessage& Message) {
    Sender->ReplyToMessage(Message, Message.Data);
  };
  // The escapes here are C++ escapes, so the third text really holds a backslash followed by
  // u0041. It must come back as those six characters and not as the letter A. The injection texts
  // each set window.injected to a different number, which tells which one got through.
  const QStringList hostile = {
      QStringLiteral("\"quoted\" and 'single'"),
      QStringLiteral("</script><script>window.injected = 1;</script>"),
      QStringLiteral("back\\slash \\\" \\u0041 \\n end\\"),
      QStringLiteral("line\u2028separator\u2029paragraph\nnewline\ttab"),
      QStringLiteral("\"}); window.injected = 2; ({\""),
      QStringLiteral("'); window.injected = 3; //"),
      QStringLiteral("emoji \U0001F600 and nul-free ∑"),
  };
  for (const QString& text : hostile) {
    // The page posts the text as uuid and as data; the reply must carry both
    // back unchanged.
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // A JSON array is also a valid JavaScript array literal, so [0] yields the text exactly, with
    // its escaping done by Qt. These messages are posted directly instead of through kov.call,
    // which lets the page choose the uuid.
    ASSERT_TRUE(RunScript(*form, QStringLiteral("var t = %1[0]; window.chrome.webview.postMessage("
                                                "{id: 10001, uuid: t, data: {text: t}}); true")
                                     .arg(json)));
  }
  // One reply is expected for each text, and replies keep the posting order, so index i below
  // pairs a reply with the text that caused it.
  ASSERT_TRUE(WaitUntil([&] { return Received(*form).size() == hostile.size(); }));
  const QJsonArray replies = Received(*form);
  for (int i = 0; i < hostile.size(); ++i) {
    const QJsonObject reply = replies[i].toObject();
    EXPECT_EQ(reply.value(QStringLiteral("uuid")).toString(), hostile[i]) << i;
    // Comparing whole JSON values makes a missing field or the string "true" fail, which toBool()
    // might hide.
    EXPECT_EQ(reply.value(QStringLiteral("success")), QJsonValue(true)) << i;
    EXPECT_EQ(reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("text")).toString(), hostile[i]) << i;
  }
  EXPECT_EQ(RunScript(*form, QStringLiteral("typeof window.injected"))->toString(), QStringLiteral("undefined"));
}

TEST_F(TPageHostTest, TextMessagesAndClicksReachTheHost)
{
  TBrowserForm* form = OpenTestPage();
  QStringList texts;
  QList<int> ids;
  int clicks = 0;
  // The handlers are attached after the page has loaded, so the text it posted while parsing is
  // not expected in this first count.
  form->OnTextMessage = [&texts](TBrowserForm*, const QString& Text) { texts.append(Text); };
  form->OnPageMessage = [&ids](TBrowserForm*, const TPageMessage& Message) { ids.append(Message.ID); };
  form->OnClicked = [&clicks](TBrowserForm*) { ++clicks; };
  Window->activateWindow();

  // Malformed messages between good ones are dropped without disturbing the
  // order of the rest.
  ASSERT_TRUE(RunScript(*form, QStringLiteral(R"(
    var w = window.chrome.webview;
    w.postMessage("first text");
    w.postMessage({id: "abc", uuid: "u"});
    w.postMessage({id: 1.5, uuid: "u"});
    w.postMessage({uuid: "u"});
    w.postMessage({id: 10001});
    w.postMessage({id: 10001, uuid: 7});
    w.postMessage([10001, "u"]);
    w.postMessage({id: "10002", uuid: "u"});
    w.postMessage("{\"id\": 10003, \"uuid\": \"u\"}");
    document.body.click();
    w.postMessage("last text");
    true)")));
  // Messages arrive in order, so once the last text is here the malformed ones and the click
  // before it have been dealt with. The lists and the counter can then be compared without further
  // waiting.
  ASSERT_TRUE(WaitUntil([&texts] { return texts.size() == 3; }));
  // The second entry looks like a page message but was posted as a string, so it reaches the text
  // handler unparsed.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("first text"), QStringLiteral("{\"id\": 10003, \"uuid\": \"u\"}"),
                                QStringLiteral("last text")}));
  // Only the id "10002" gets through, as a numeric string. The others fail on a non-numeric,
  // fractional or absent id, on an absent or numeric uuid, or because they are an array.
  EXPECT_EQ(ids, QList<int>{10002});
  // The click notice is the host's own: it moved the focus into the browser.
  EXPECT_EQ(clicks, 1);
  QWidget* focus = Window->focusWidget();
  // The web view may pass the focus to an inner widget of its own, so a descendant of the browser
  // is accepted as well.
  EXPECT_TRUE(focus && (focus == form->Browser() || form->Browser()->isAncestorOf(focus)));

  // Host to page: plain text and JSON of any kind, also right after a load;
  // and a page's message posted before its channel is up still arrives.
  texts.clear();
  // Attached before the reload, so the message goes out from the completion notice itself, the
  // earliest moment the host is told of the new page.
  form->OnNavigationCompleted = [](TBrowserForm* Sender, bool) {
    Sender->PostWebMessageAsString(QStringLiteral("posted at load </script>"));
  };
  form->Browser()->reload();
  // The old document has received nothing in this test, so a length of 1 can only come from the
  // reloaded page. The first operand covers the moment when the list does not exist yet.
  ASSERT_TRUE(WaitForScript(*form, QStringLiteral("window.received && window.received.length === 1")));
  EXPECT_TRUE(WaitUntil([&texts] { return texts == QStringList{QStringLiteral("posted while parsing")}; }));
  form->PostWebMessageAsJson(QJsonArray{1, QStringLiteral("two")});
  form->PostWebMessageAsJson(QStringLiteral("a JSON string"));
  // The new document's list counts on from the message posted at load: one from there and two
  // posted here.
  ASSERT_TRUE(WaitUntil([&] { return Received(*form).size() == 3; }));
  EXPECT_EQ(Received(*form), (QJsonArray{QStringLiteral("posted at load </script>"),
                                         QJsonArray{1, QStringLiteral("two")}, QStringLiteral("a JSON string")}));
}

TEST_F(TPageHostTest, ForeignNavigationIsRefusedAndLinksOpenOutside)
{
  TBrowserForm* form = OpenTestPage();
  const QUrl pageUrl = form->Browser()->url();

  // A followed link leaves for the system browser; a new window too when the
  // user asked for it, never otherwise; frames of the page stay ours.
  ASSERT_TRUE(RunScript(*form, QStringLiteral(R"(
    var a = document.createElement("a");
    a.href = "https://example.org/elsewhere?q=1";
    document.body.appendChild(a);
    a.click();
    window.open("https://example.net/popup");
    var f = document.createElement("iframe");
    f.src = "http://203.0.113.7/frame.html";
    document.body.appendChild(f);
    true)")));
  // Each is decided, opened outside or not, in the answer that refuses it.
  ASSERT_TRUE(WaitUntil([this] { return Refused.size() >= 3; }));
  // One refusal each for the link, the popup and the frame. An exact count also catches a refusal
  // that is reported twice.
  EXPECT_EQ(Refused.size(), 3);
  // Only the clicked link goes outside. The script opened the popup without a user action, and the
  // frame is part of the page.
  EXPECT_EQ(OpenedOutside, QList<QUrl>{QUrl(QStringLiteral("https://example.org/elsewhere?q=1"))});
  EXPECT_TRUE(Refused.contains(QUrl(QStringLiteral("https://example.net/popup"))));
  EXPECT_TRUE(Refused.contains(QUrl(QStringLiteral("http://203.0.113.7/frame.html"))));

  // The host itself cannot be talked into foreign or non-page local files.
  Refused.clear();
  // The count is checked right after the three calls without waiting, so Navigate has to report a
  // refusal before it returns.
  form->Navigate(QStringLiteral("http://203.0.113.9/"));
  form->Navigate(QStringLiteral("file:///etc/hostname"));
  form->Navigate(ProgramFolder + QStringLiteral("Documents/License.txt"));
  EXPECT_EQ(Refused.size(), 3);

  // The page and its bridge are untouched.
  form->OnPageMessage = [](TBrowserForm* Sender, const TPageMessage& Message) {
    Sender->ReplyToMessage(Message, QStringLiteral("still here"));
  };
  // A full call and reply shows that the refused navigations left the document and its bridge
  // working, which an unchanged address alone would not prove.
  ASSERT_TRUE(RunScript(*form, QStringLiteral("kov.call(10001).then(function(r){ window.after = r; }); true")));
  EXPECT_TRUE(WaitForScript(*form, QStringLiteral("window.after === 'still here'")));
  EXPECT_EQ(form->Browser()->url(), pageUrl);
}

TEST_F(TPageHostTest, WebPagesCannotReachProgramPages)
{
  // The app preview is a web page: its scripts and frames get nothing of the
  // program's pages.
  QTemporaryDir www;
  // The request runs synchronously while the page is parsed and ends in one of two values: the
  // file's text or 'error'. Either one ends the wait further down, and the comparison then tells
  // them apart.
  WriteTextFile(www.path() + QStringLiteral("/index.html"),
                QStringLiteral("<!doctype html><html><body>app<script>"
                               "var x = new XMLHttpRequest();"
                               "x.open('GET', 'vantaro://program/Help/en-US/data.json', false);"
                               "try { x.send(); window.read = x.responseText; } catch (e) { window.read = 'error'; }"
                               "</script></body></html>"));
  TPreviewServer server;
  QString error;
  ASSERT_TRUE(server.Start(www.path(), 0, error)) << error.toStdString();
  // Port 0 leaves the choice of a free port to the system, so the configuration gets the actual
  // port once the server is running and before the form opens its address.
  ProgramConfig->Debugger.ServerPort = server.Port();

  auto* form = new TBrowserForm(Window.get());
  // Switched off before the first page is opened, so the preview document is created without the
  // bridge.
  form->SetPageMessages(false);
  form->OnNavigationRefused = [this](TBrowserForm*, const QUrl& Url) { Refused.append(Url); };
  Window->show();
  form->OpenPage(server.Url());
  ASSERT_TRUE(WaitForScript(*form, QStringLiteral("window.read !== undefined")));
  EXPECT_EQ(RunScript(*form, QStringLiteral("window.read"))->toString(), QStringLiteral("error"));
  // Without the bridge, a web page has no message object either.
  EXPECT_EQ(RunScript(*form, QStringLiteral("typeof (window.chrome && window.chrome.webview)"))->toString(),
            QStringLiteral("undefined"));

  // Sent to a program page from there, the page does not open.
  // The load ends failed: the program's pages refuse a request a web page
  // made.
  QSignalSpy loads(form->Browser(), &QWebEngineView::loadFinished);
  // The spy is already listening when the script starts the navigation, so the end of the load
  // cannot slip past between the two.
  ASSERT_TRUE(RunScript(*form, QStringLiteral("location.href = 'vantaro://program/Help/en-US/test.html'; true")));
  ASSERT_TRUE(WaitUntil([&loads] { return !loads.isEmpty(); }));
  // The first argument of the first recorded signal is the success flag of loadFinished.
  EXPECT_FALSE(loads.constFirst().constFirst().toBool());
  EXPECT_NE(RunScript(*form, QStringLiteral("document.title"))->toString(), QStringLiteral("Test page"));
  // The form would otherwise live until TearDown, past the server and the web folder, which are
  // both local to this test.
  delete form;
  server.Stop();
}

// The marker exists only in the running document's memory. Moving the form must not recreate or
// reload the page, because either would lose the value 42.
TEST_F(TPageHostTest, PageKeepsItsStateWhenMovedToAnotherParent)
{
  TBrowserForm* form = OpenTestPage();
  ASSERT_TRUE(RunScript(*form, QStringLiteral("window.marker = 42; true")));
  QWidget other;
  other.resize(500, 400);
  form->setParent(&other);
  other.show();
  // Qt hides a widget when its parent changes, so it has to be shown again even though the new
  // window is visible.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, Vantaro::Tests::WaitTimeoutMs));
  EXPECT_EQ(RunScript(*form, QStringLiteral("window.marker"))->toInt(), 42);
  // Returns ownership to the fixture's window before the local one is destroyed, which would
  // delete the form as its child.
  form->setParent(Window.get());
}

// Checks the parser without a browser. An id may be a whole number or a string holding one, and it
// may be negative; the uuid must be a string but may be empty.
TEST(TPageMessageTest, ParsesOnlyObjectsWithIntegerIdAndTextUuid)
{
  struct TCase
  {
    const char* Json;
    bool Valid;
    int ID;
  };
  // 1e12 is a whole number but exceeds the largest 32-bit int, 2147483647, so it is rejected
  // instead of being cut down. The last row lacks its closing brace and is not valid JSON at all.
  const TCase cases[] = {
      {R"({"id": 10001, "uuid": "u", "data": {"a": 1}})", true, 10001},
      {R"({"id": "10002", "uuid": "u"})", true, 10002},
      {R"({"id": -5, "uuid": ""})", true, -5},
      {R"({"id": 10001.5, "uuid": "u"})", false, 0},
      {R"({"id": 1e12, "uuid": "u"})", false, 0},
      {R"({"id": "ten", "uuid": "u"})", false, 0},
      {R"({"id": null, "uuid": "u"})", false, 0},
      {R"({"id": true, "uuid": "u"})", false, 0},
      {R"({"uuid": "u"})", false, 0},
      {R"({"id": 10001})", false, 0},
      {R"({"id": 10001, "uuid": 12})", false, 0},
      {R"([10001, "u"])", false, 0},
      {R"("kov-webbrowser-clicked")", false, 0},
      {R"({"id": 10001, "uuid": "u")", false, 0},
  };
  for (const TCase& c : cases) {
    TPageMessage message;
    EXPECT_EQ(TBrowserForm::ParsePageMessage(QString::fromUtf8(c.Json), message), c.Valid) << c.Json;
    // The 0 in the rejected rows is only a filler: what a failed parse leaves in ID is not
    // checked.
    if (c.Valid) {
      EXPECT_EQ(message.ID, c.ID) << c.Json;
    }
  }
  TPageMessage message;
  ASSERT_TRUE(TBrowserForm::ParsePageMessage(QStringLiteral(R"({"id": 1, "uuid": "u"})"), message));
  // A message without data gives undefined, which stays distinct from an explicit null.
  EXPECT_TRUE(message.Data.isUndefined());
}

// Fixture for the static address functions. It needs only files and the folder override, with no
// window, browser or configuration.
class TPageSchemeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FProgram.isValid());
    Program = FProgram.path() + QLatin1Char('/');
    WriteTextFile(Program + QStringLiteral("Help/en-US/index.html"), QStringLiteral("help"));
    WriteTextFile(Program + QStringLiteral("Editor/Monaco/min/vs/loader.js"), QStringLiteral("//"));
    WriteTextFile(Program + QStringLiteral("Documents/License.txt"), QStringLiteral("license"));
    WriteTextFile(Program + QStringLiteral("secret.txt"), QStringLiteral("secret"));
    // The link's own path lies inside a page folder while its target lies outside, so a check on
    // the path text alone would let it through.
    QFile::link(Program + QStringLiteral("secret.txt"), Program + QStringLiteral("Help/en-US/link.txt"));
    TProgramPaths::SetProgramFolderOverride(Program);
  }
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  QString Program;

private:
  QTemporaryDir FProgram;
};

TEST_F(TPageSchemeTest, ServesOnlyFilesInsidePageFolders)
{
  struct TCase
  {
    const char* Url;
    const char* File; // relative to the program folder; empty: refused
  };
  // Most refused rows name something that exists, so refusal cannot be mistaken for absence. For
  // example, Help/en-US%2f..%2f..%2fsecret.txt decodes to Help/en-US/../../secret.txt, which is
  // the existing secret.txt in the program folder. The last rows vary the folder, the host and the
  // scheme.
  const TCase cases[] = {
      {"vantaro://program/Help/en-US/index.html", "Help/en-US/index.html"},
      {"vantaro://program/Editor/Monaco/min/vs/loader.js", "Editor/Monaco/min/vs/loader.js"},
      {"vantaro://program/Help/en-US/missing.html", ""},
      {"vantaro://program/Documents/License.txt", ""},
      {"vantaro://program/secret.txt", ""},
      {"vantaro://program/Help/en-US/link.txt", ""},
      {"vantaro://program/Help/%2e%2e/secret.txt", ""},
      {"vantaro://program/Help/en-US%2f..%2f..%2fsecret.txt", ""},
      {"vantaro://program/Help/en-US/..%5c..%5csecret.txt", ""},
      {"vantaro://program/Help/en-US/index.html%00.txt", ""},
      {"vantaro://program/Help/", ""},
      {"vantaro://elsewhere/Help/en-US/index.html", ""},
      {"http://program/Help/en-US/index.html", ""},
  };
  for (const TCase& c : cases) {
    // The canonical path is compared because the temporary folder may itself be reached through a
    // link. Qt returns an empty string for a file that does not exist, so the rows that expect a
    // file depend on SetUp having written it.
    const QString expected = *c.File ? QFileInfo(Program + QString::fromUtf8(c.File)).canonicalFilePath() : QString();
    EXPECT_EQ(TPageSchemeHandler::FilePathFromUrl(QUrl(QString::fromUtf8(c.Url))), expected) << c.Url;
  }
}

TEST_F(TPageSchemeTest, PluginHelpPagesOfTheUserFolderAreServed)
{
  const QString page = TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("Maker/Widgets/help/en-US/index.html");
  WriteTextFile(page, QStringLiteral("plugin help"));
  // The path is absolute and starts with a slash, so the prefix completes it to a file address
  // with three slashes.
  const QUrl url = TBrowserForm::ResolvePageUrl(QStringLiteral("file://") + page);
  // The host part names the root: plugins stands for the user's plugin folder, where program
  // stands for the program folder, and the path continues from there.
  EXPECT_EQ(url, QUrl(QStringLiteral("vantaro://plugins/Maker/Widgets/help/en-US/index.html")));
  EXPECT_EQ(TPageSchemeHandler::FilePathFromUrl(url), QFileInfo(page).canonicalFilePath());
  EXPECT_TRUE(TPageSchemeHandler::FilePathFromUrl(QUrl(QStringLiteral("vantaro://plugins/../Config/General.xml"))).isEmpty());
  // The fixture removes only its own temporary folder, so the tree written under the user's plugin
  // folder is removed here.
  QDir(TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("Maker")).removeRecursively();
}

TEST_F(TPageSchemeTest, LocalAddressesBecomeSchemeAddresses)
{
  EXPECT_EQ(TBrowserForm::ResolvePageUrl(Program + QStringLiteral("Help/en-US/index.html")),
            QUrl(QStringLiteral("vantaro://program/Help/en-US/index.html")));
  // The fragment survives the translation, so a help topic inside a page can be addressed from a
  // local path.
  EXPECT_EQ(TBrowserForm::ResolvePageUrl(QStringLiteral("file://") + Program + QStringLiteral("Help/en-US/index.html#topic")),
            QUrl(QStringLiteral("vantaro://program/Help/en-US/index.html#topic")));
  // This page is never written to disk, so the translation depends on the location and not on the
  // file's existence. The fully encoded form makes the space visible as %20.
  EXPECT_EQ(TBrowserForm::ResolvePageUrl(Program + QStringLiteral("Help/en-US/a page.html#x")).toString(QUrl::FullyEncoded),
            QStringLiteral("vantaro://program/Help/en-US/a%20page.html#x"));
  // Local files outside the page folders have no address at all.
  EXPECT_FALSE(TBrowserForm::ResolvePageUrl(Program + QStringLiteral("Documents/License.txt")).isValid());
  EXPECT_FALSE(TBrowserForm::ResolvePageUrl(QStringLiteral("file:///etc/passwd")).isValid());
  // Web addresses stand as they are.
  EXPECT_EQ(TBrowserForm::ResolvePageUrl(QStringLiteral("http://127.0.0.1:8888")),
            QUrl(QStringLiteral("http://127.0.0.1:8888")));
}

TEST(TPageSchemeContentTypeTest, ScriptsAreJavaScriptAndTextIsUtf8)
{
  // The upper-case extension shows that the lookup ignores case. Browsers refuse module scripts
  // that are not served with a JavaScript type.
  EXPECT_EQ(TPageSchemeHandler::ContentTypeOf(QStringLiteral("a/loader.JS")), QByteArray("text/javascript; charset=utf-8"));
  EXPECT_EQ(TPageSchemeHandler::ContentTypeOf(QStringLiteral("a/m.mjs")), QByteArray("text/javascript; charset=utf-8"));
  EXPECT_EQ(TPageSchemeHandler::ContentTypeOf(QStringLiteral("index.html")), QByteArray("text/html; charset=utf-8"));
  EXPECT_EQ(TPageSchemeHandler::ContentTypeOf(QStringLiteral("s.css")), QByteArray("text/css; charset=utf-8"));
  // Binary types carry no charset. Browsers need exactly application/wasm to compile a module
  // while it is still streaming in.
  EXPECT_EQ(TPageSchemeHandler::ContentTypeOf(QStringLiteral("i.png")), QByteArray("image/png"));
  EXPECT_EQ(TPageSchemeHandler::ContentTypeOf(QStringLiteral("w.wasm")), QByteArray("application/wasm"));
}

} // namespace OWN
} // namespace
