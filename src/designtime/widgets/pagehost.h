#pragma once

#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <QWidget>
#include <functional>

class QProgressBar;
class QWebChannel;
class QWebEngineProfile;

namespace Vantaro::Designtime {

class TBrowserPage;
class TPageBridge;

// One message of a page: {"id", "uuid", "data"}. The id is an integer (a
// JSON number or a text holding one), the uuid a text; data is whatever the
// page sent (undefined when absent).
struct TPageMessage
{
  int ID = 0;
  QString UUID;
  QJsonValue Data = QJsonValue(QJsonValue::Undefined);
};

// The page host form: a borderless widget around one embedded browser, used
// by every local or remote page of the environment (help, welcome, about,
// web browser, the app debugger, the icon picker, the AI chat). The host
// that embeds it sets a start page and its flags, then InitializeBrowser().
//
// Local pages are files of the program's page folders, served under the
// vantaro:// scheme (TPageSchemeHandler); a file path or "file:///" address
// given to the form is turned into that address.
//
// Page messages: with PageMessages() (the default) every document gets the
// page bridge (window.chrome.webview, window.kov.call, TPageBridge) over a
// web channel. A message posted by the page reaches OnPageMessage (JSON
// object with an integer "id" and a text "uuid") or OnTextMessage (plain
// text); ReplyToMessage() answers one. The click notice
// "kov-webbrowser-clicked" is handled here: it puts the keyboard focus into
// the browser, so the surrounding panel becomes the active one.
//
// Invariants a change must keep:
//  - A document that is not one of the program's pages or the app preview
//    (http://127.0.0.1:<Debugger.ServerPort>) never runs in a form that has
//    the bridge, in any frame: such a navigation is refused, and a link the
//    user followed there is handed to the system browser instead
//    (OnOpenExternal, TSysUtils::ShellOpen by default). New windows are
//    never opened inside the program.
//  - Replies and every host message are written by a JSON writer; no text
//    of a page (uuid, data) is pasted into JSON or script text.
//  - Messages reach the host only while the form's current document is one
//    it may talk to, and the host's messages only reach such a document.
class TBrowserForm : public QWidget
{
  Q_OBJECT

public:
  // Where the main frame of the form may go. ProgramPages: the program's
  // pages and the app preview. AnyPage (a general web browser): any web
  // page too, which is why such a form never has the bridge.
  enum class TNavigationScope { ProgramPages, AnyPage };

  explicit TBrowserForm(QWidget* Parent = nullptr);
  ~TBrowserForm() override;

  // Registers the page scheme with the browser engine. Must run before the
  // application object is created (the environment's main calls it).
  static void RegisterSchemes();
  // The browser profile of every page of the environment, its data kept in
  // TProgramPaths::GetLocalAppDataDirPathForEdgeWebView(); created (and the
  // engine started) on the first call.
  static QWebEngineProfile* BrowserProfile();
  // The browser profile of every page, with the page scheme installed.
  static QWebEngineProfile* Profile();
  // "http://127.0.0.1:<Debugger.ServerPort>" (8888 without settings).
  static QUrl PreviewOrigin();
  // The address a host means: a local file path or "file:///" address
  // inside a page folder becomes the page scheme's address (query and
  // fragment kept); any other address is parsed as it stands. A local file
  // outside the page folders gives an invalid QUrl.
  static QUrl ResolvePageUrl(const QString& Address);
  // Parses a JSON message of a page; false when it is not an object with an
  // integer "id" and a text "uuid".
  static bool ParsePageMessage(const QString& Json, TPageMessage& Message);
  // The plain text message a page posts on every click.
  static QString ClickNotice();

  // --- Set before the browser is created --------------------------------
  QString StartPageURL() const { return FStartPageURL; }
  void SetStartPageURL(const QString& Value) { FStartPageURL = Value; }
  bool AllowDebug() const { return FAllowDebug; }
  void SetAllowDebug(bool Value) { FAllowDebug = Value; }
  bool AllowZoom() const { return FAllowZoom; }
  void SetAllowZoom(bool Value) { FAllowZoom = Value; }
  bool AllowContextMenu() const { return FAllowContextMenu; }
  void SetAllowContextMenu(bool Value) { FAllowContextMenu = Value; }
  bool PageMessages() const { return FPageMessages; }
  // Ignored for a form whose scope is AnyPage.
  void SetPageMessages(bool Value);
  TNavigationScope NavigationScope() const { return FNavigationScope; }
  // AnyPage also turns the page messages off.
  void SetNavigationScope(TNavigationScope Value);

  // Adds a script of the host's own that runs at the creation of every
  // document of the main frame, after the page bridge (the code editor's
  // host adds its click notice and the editor's locale this way).
  void AddDocumentScript(const QString& Source);

  // Creates the browser with the flags above and opens the start page,
  // when there is one. Nothing when the browser exists.
  void InitializeBrowser();
  bool BrowserCreated() const { return FBrowser != nullptr; }
  // Navigates the existing browser (see ResolvePageUrl); an address the
  // form may not show is refused (OnNavigationRefused).
  void Navigate(const QString& Address);
  // Navigates when the browser exists, else makes Address the start page
  // and creates the browser: the usual way for a host to open a page.
  void OpenPage(const QString& Address);
  QWebEngineView* Browser() const { return FBrowser; }
  QProgressBar* ProgressBar() const { return FProgressBar; }

  // Whether a frame of this form may show Url.
  bool NavigationAllowed(const QUrl& Url, bool IsMainFrame) const;

  // --- Messages to the page ------------------------------------------------
  // Posts a JSON value; the page's listeners get it parsed as event.data.
  void PostWebMessageAsJson(const QJsonValue& Message);
  // Posts a plain text; the page's listeners get it as event.data.
  void PostWebMessageAsString(const QString& Text);
  // Posts {"uuid": <request's uuid>, "success": Success, "result": Result}.
  void ReplyToMessage(const TPageMessage& Request, const QJsonValue& Result, bool Success = true);
  // Runs Script in the current document; Done gets its result later.
  void ExecuteScript(const QString& Script, const std::function<void(const QVariant&)>& Done = {});

  // Opens (or raises) the developer tools window of the page; nothing
  // unless AllowDebug() and the browser exists.
  void OpenDevTools();
  QWebEngineView* DevToolsView() const { return FDevToolsView; }

  // --- Events --------------------------------------------------------------
  std::function<void(TBrowserForm* Sender, const TPageMessage& Message)> OnPageMessage;
  std::function<void(TBrowserForm* Sender, const QString& Text)> OnTextMessage;
  // The page was clicked (after the focus moved into the browser).
  std::function<void(TBrowserForm* Sender)> OnClicked;
  // A navigation of the main frame ended (Ok false: failed or stopped).
  std::function<void(TBrowserForm* Sender, bool Ok)> OnNavigationCompleted;
  // The page asked for a new window; unhandled, a web address the user
  // asked for is opened outside (OnOpenExternal), a program page opens in
  // place, anything else is dropped.
  std::function<void(TBrowserForm* Sender, const QUrl& Url, bool& Handled)> OnNewWindowRequested;
  // An address that leaves the program is about to be opened in the system
  // browser; a handler that sets Handled opens it itself (or not at all).
  std::function<void(TBrowserForm* Sender, const QUrl& Url, bool& Handled)> OnOpenExternal;
  // A navigation was refused.
  std::function<void(TBrowserForm* Sender, const QUrl& Url)> OnNavigationRefused;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  friend class TBrowserPage;

  bool AcceptNavigation(const QUrl& Url, int Type, bool IsMainFrame);
  void NewWindowRequested(const QUrl& Url, bool UserInitiated);
  void OpenExternal(const QUrl& Url);
  void Refuse(const QUrl& Url);
  // The current document may exchange messages with the host.
  bool CurrentPageMayTalk() const;
  void ReceiveText(const QString& Text);
  void ReceiveJson(const QString& Json);
  void Deliver(const QString& Text, bool IsJson);
  void ClickNoticeReceived();
  void LoadStarted();
  void LoadFinished(bool Ok);

  QString FStartPageURL;
  bool FAllowDebug = false;
  bool FAllowZoom = false;
  bool FAllowContextMenu = false;
  bool FPageMessages = true;
  TNavigationScope FNavigationScope = TNavigationScope::ProgramPages;
  QStringList FDocumentScripts;

  QProgressBar* FProgressBar;
  QWebEngineView* FBrowser = nullptr;
  TBrowserPage* FPage = nullptr;
  QWebChannel* FChannel = nullptr;
  QPointer<TPageBridge> FBridge;
  QPointer<QWebEngineView> FDevToolsView;
};

// The name other hosts know the page host form by.
using TPageHost = TBrowserForm;

// Everything the environment must do before its application object exists
// (registering the page scheme). The environment's main calls it, and so does
// the entry of a GUI test program that links the page host.
void PrepareBeforeApplication();

} // namespace Vantaro::Designtime
