#include "designtime/widgets/pagehost.h"

#include "designtime/widgets/pagebridge.h"
#include "designtime/widgets/pageschemehandler.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

bool IsPageScheme(const QUrl& Url) { return Url.scheme() == QString::fromLatin1(TPageSchemeHandler::SchemeName()); }

bool IsWebScheme(const QUrl& Url)
{
  return Url.scheme() == QLatin1String("http") || Url.scheme() == QLatin1String("https");
}

// Addresses the system may open for the user outside the program.
bool IsExternalAddress(const QUrl& Url) { return IsWebScheme(Url) || Url.scheme() == QLatin1String("mailto"); }

bool IsPreviewAddress(const QUrl& Url)
{
  const QUrl preview = TBrowserForm::PreviewOrigin();
  return Url.scheme() == QLatin1String("http") && Url.host() == preview.host() && Url.port(80) == preview.port();
}

bool IsEmptyDocument(const QUrl& Url)
{
  return Url.scheme() == QLatin1String("about") &&
         (Url.path() == QLatin1String("blank") || Url.path() == QLatin1String("srcdoc"));
}

// Documents a page makes itself, inside one of its frames.
bool IsPageMadeDocument(const QUrl& Url)
{
  return Url.scheme() == QLatin1String("data") || Url.scheme() == QLatin1String("blob");
}

// The JSON text of any value: objects and arrays as documents, scalars as
// what they are inside an array.
QString JsonText(const QJsonValue& Value)
{
  if (Value.isObject())
    return QString::fromUtf8(QJsonDocument(Value.toObject()).toJson(QJsonDocument::Compact));
  if (Value.isArray())
    return QString::fromUtf8(QJsonDocument(Value.toArray()).toJson(QJsonDocument::Compact));
  const QByteArray wrapped = QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Scripts of a page run at its documents' creation in the order inserted.
void InsertDocumentScript(QWebEnginePage* Page, const QString& Source)
{
  QWebEngineScript script;
  script.setName(QStringLiteral("VantaroPageScript%1").arg(Page->scripts().count()));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(Source);
  Page->scripts().insert(script);
}

} // namespace OWN
} // namespace

// The page of a form: asks the form about every navigation.
class TBrowserPage : public QWebEnginePage
{
public:
  TBrowserPage(QWebEngineProfile* Profile, TBrowserForm* Form, QObject* Parent)
    : QWebEnginePage(Profile, Parent)
    , FForm(Form)
  {
  }

protected:
  bool acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) override
  {
    return FForm->AcceptNavigation(Url, static_cast<int>(Type), IsMainFrame);
  }

private:
  TBrowserForm* FForm;
};

TBrowserForm::TBrowserForm(QWidget* Parent)
  : QWidget(Parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FProgressBar = new QProgressBar(this);
  FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  FProgressBar->setRange(0, 0); // a marquee: a navigation has no known length
  FProgressBar->setTextVisible(false);
  FProgressBar->setFixedHeight(4);
  FProgressBar->hide();
  layout->addStretch(1);
  layout->addWidget(FProgressBar);
}

TBrowserForm::~TBrowserForm()
{
  // The bridge stops talking to a form that is going away; the developer
  // tools window is no child of the form, so it goes by hand (before the
  // page it inspects).
  if (FBridge) {
    FBridge->OnText = nullptr;
    FBridge->OnJson = nullptr;
  }
  delete FDevToolsView.data();
}

void TBrowserForm::RegisterSchemes() { TPageSchemeHandler::RegisterScheme(); }

QWebEngineProfile* TBrowserForm::BrowserProfile()
{
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    const QString dataDir = Shared::TProgramPaths::GetLocalAppDataDirPathForEdgeWebView();
    QDir().mkpath(dataDir);
    profile = new QWebEngineProfile(QStringLiteral("Vantaro"), qApp);
    profile->setPersistentStoragePath(dataDir + QStringLiteral("Storage"));
    profile->setCachePath(dataDir + QStringLiteral("Cache"));
  }
  return profile.data();
}

QWebEngineProfile* TBrowserForm::Profile()
{
  QWebEngineProfile* profile = BrowserProfile();
  static bool warned = false;
  if (!warned && !TPageSchemeHandler::SchemeRegistered()) {
    warned = true;
    qWarning("The page scheme was not registered before the application object: local pages cannot load.");
  }
  TPageSchemeHandler::InstallInto(profile);
  return profile;
}

QUrl TBrowserForm::PreviewOrigin()
{
  const int port = Shared::PreviewServerPort();
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(QStringLiteral("127.0.0.1"));
  url.setPort(port);
  return url;
}

QUrl TBrowserForm::ResolvePageUrl(const QString& Address)
{
  const QString text = Address.trimmed();
  if (text.isEmpty())
    return QUrl();
  if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl fileUrl(text);
    QUrl page = TPageSchemeHandler::UrlFromFilePath(fileUrl.toLocalFile());
    if (!page.isValid())
      return QUrl();
    page.setQuery(fileUrl.query(QUrl::FullyEncoded), QUrl::StrictMode);
    page.setFragment(fileUrl.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return page;
  }
  if (text.startsWith(QLatin1Char('/'))) {
    // A plain path may carry an anchor: "<path>#<anchor>".
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    QUrl page = TPageSchemeHandler::UrlFromFilePath(hash < 0 ? text : text.left(hash));
    if (page.isValid() && hash >= 0)
      page.setFragment(text.mid(hash + 1));
    return page;
  }
  return QUrl(text);
}

bool TBrowserForm::ParsePageMessage(const QString& Json, TPageMessage& Message)
{
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(Json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return false;
  const QJsonObject object = document.object();

  const QJsonValue id = object.value(QStringLiteral("id"));
  int number = 0;
  if (id.isDouble()) {
    const double value = id.toDouble();
    if (value != std::floor(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
      return false;
    number = static_cast<int>(value);
  } else if (id.isString()) {
    bool ok = false;
    number = id.toString().toInt(&ok);
    if (!ok)
      return false;
  } else {
    return false;
  }

  const QJsonValue uuid = object.value(QStringLiteral("uuid"));
  if (!uuid.isString())
    return false;

  Message.ID = number;
  Message.UUID = uuid.toString();
  Message.Data = object.value(QStringLiteral("data"));
  return true;
}

QString TBrowserForm::ClickNotice() { return QStringLiteral("kov-webbrowser-clicked"); }

void TBrowserForm::SetPageMessages(bool Value)
{
  FPageMessages = Value && FNavigationScope == TNavigationScope::ProgramPages;
}

void TBrowserForm::SetNavigationScope(TNavigationScope Value)
{
  FNavigationScope = Value;
  if (Value == TNavigationScope::AnyPage)
    FPageMessages = false;
}

void TBrowserForm::AddDocumentScript(const QString& Source)
{
  FDocumentScripts.append(Source);
  if (FPage)
    OWN::InsertDocumentScript(FPage, Source);
}

void TBrowserForm::InitializeBrowser()
{
  if (FBrowser)
    return;
  FBrowser = new QWebEngineView(this);
  FBrowser->setObjectName(QStringLiteral("BrowserWindow"));
  FBrowser->setContextMenuPolicy(FAllowContextMenu ? Qt::DefaultContextMenu : Qt::NoContextMenu);
  FBrowser->installEventFilter(this);

  FPage = new TBrowserPage(Profile(), this, FBrowser);
  QWebEngineSettings* settings = FPage->settings();
  settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true); // requests end in NewWindowRequested

  OWN::InsertDocumentScript(FPage, TPageBridge::PageScript(FPageMessages));
  for (const QString& source : std::as_const(FDocumentScripts))
    OWN::InsertDocumentScript(FPage, source);

  if (FPageMessages) {
    FBridge = new TPageBridge(this);
    FBridge->OnText = [this](const QString& Text) { ReceiveText(Text); };
    FBridge->OnJson = [this](const QString& Json) { ReceiveJson(Json); };
    FChannel = new QWebChannel(FPage);
    FChannel->registerObject(TPageBridge::ChannelObjectName(), FBridge);
    FPage->setWebChannel(FChannel, QWebEngineScript::MainWorld);
  }

  connect(FPage, &QWebEnginePage::loadStarted, this, [this] { LoadStarted(); });
  connect(FPage, &QWebEnginePage::loadFinished, this, [this](bool Ok) { LoadFinished(Ok); });
  connect(FPage, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& Request) {
    NewWindowRequested(Request.requestedUrl(), Request.isUserInitiated());
  });
  // Microphone, camera, notifications and the like are granted to the
  // program's pages and the preview, which is what the app under test needs;
  // any other origin (a foreign frame) is refused.
  connect(FPage, &QWebEnginePage::featurePermissionRequested, this,
          [this](const QUrl& Origin, QWebEnginePage::Feature Feature) {
            const bool trusted = OWN::IsPageScheme(Origin) || OWN::IsPreviewAddress(Origin);
            FPage->setFeaturePermission(Origin, Feature,
                                        trusted ? QWebEnginePage::PermissionGrantedByUser
                                                : QWebEnginePage::PermissionDeniedByUser);
          });

  FBrowser->setPage(FPage);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, FBrowser, 1);
  // The stretch that held the place of the browser goes.
  if (QLayoutItem* spacer = layout()->itemAt(1); spacer && spacer->spacerItem())
    delete layout()->takeAt(1);

  if (!FStartPageURL.isEmpty())
    Navigate(FStartPageURL);
}

void TBrowserForm::Navigate(const QString& Address)
{
  if (!FBrowser)
    return;
  const QUrl url = ResolvePageUrl(Address);
  if (!url.isValid() || !NavigationAllowed(url, true)) {
    Refuse(url.isValid() ? url : QUrl(Address));
    return;
  }
  FPage->load(url);
}

void TBrowserForm::OpenPage(const QString& Address)
{
  if (FBrowser) {
    Navigate(Address);
    return;
  }
  FStartPageURL = Address;
  InitializeBrowser();
}

bool TBrowserForm::NavigationAllowed(const QUrl& Url, bool IsMainFrame) const
{
  if (!Url.isValid())
    return false;
  if (OWN::IsEmptyDocument(Url) || OWN::IsPageScheme(Url) || OWN::IsPreviewAddress(Url))
    return true;
  if (!IsMainFrame && OWN::IsPageMadeDocument(Url))
    return true;
  if (FNavigationScope == TNavigationScope::AnyPage)
    return OWN::IsWebScheme(Url);
  // Without the bridge nothing of the host can be reached from a frame, so
  // the frames of the app preview may show the web (maps, videos, ...).
  if (!IsMainFrame && !FPageMessages)
    return OWN::IsWebScheme(Url);
  return false;
}

bool TBrowserForm::AcceptNavigation(const QUrl& Url, int Type, bool IsMainFrame)
{
  if (NavigationAllowed(Url, IsMainFrame))
    return true;
  // A link that leads out of the program opens where the user can see where
  // it goes: in the system browser, never inside this form.
  if (IsMainFrame && Type == QWebEnginePage::NavigationTypeLinkClicked && OWN::IsExternalAddress(Url))
    OpenExternal(Url);
  Refuse(Url);
  return false;
}

void TBrowserForm::NewWindowRequested(const QUrl& Url, bool UserInitiated)
{
  bool handled = false;
  if (OnNewWindowRequested)
    OnNewWindowRequested(this, Url, handled);
  if (handled)
    return;
  if (OWN::IsPageScheme(Url) && NavigationAllowed(Url, true))
    FPage->load(Url);
  else if (UserInitiated && OWN::IsExternalAddress(Url))
    OpenExternal(Url);
  else
    Refuse(Url);
}

void TBrowserForm::OpenExternal(const QUrl& Url)
{
  bool handled = false;
  if (OnOpenExternal)
    OnOpenExternal(this, Url, handled);
  if (!handled)
    Shared::TSysUtils::ShellOpen(Url.toString(QUrl::FullyEncoded));
}

void TBrowserForm::Refuse(const QUrl& Url)
{
  if (OnNavigationRefused)
    OnNavigationRefused(this, Url);
}

bool TBrowserForm::CurrentPageMayTalk() const
{
  if (!FPageMessages || !FPage)
    return false;
  const QUrl url = FPage->url();
  return OWN::IsPageScheme(url) || OWN::IsPreviewAddress(url);
}

void TBrowserForm::ReceiveText(const QString& Text)
{
  if (!CurrentPageMayTalk())
    return;
  if (Text == ClickNotice()) {
    ClickNoticeReceived();
    return;
  }
  if (OnTextMessage)
    OnTextMessage(this, Text);
}

void TBrowserForm::ReceiveJson(const QString& Json)
{
  if (!CurrentPageMayTalk())
    return;
  TPageMessage message;
  // Not an object with an integer id and a text uuid: no host can answer
  // it, so it is dropped here, without a reply.
  if (!ParsePageMessage(Json, message))
    return;
  if (OnPageMessage)
    OnPageMessage(this, message);
}

void TBrowserForm::ClickNoticeReceived()
{
  // The focus goes into the browser rather than onto the panel around it:
  // the panel becomes the active one all the same, and the page keeps the
  // keyboard (taking it away would stop typing into the clicked field).
  if (FBrowser) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != FBrowser && !FBrowser->isAncestorOf(focus)))
      FBrowser->setFocus(Qt::MouseFocusReason);
  }
  if (OnClicked)
    OnClicked(this);
}

void TBrowserForm::PostWebMessageAsJson(const QJsonValue& Message) { Deliver(OWN::JsonText(Message), true); }

void TBrowserForm::PostWebMessageAsString(const QString& Text) { Deliver(Text, false); }

void TBrowserForm::ReplyToMessage(const TPageMessage& Request, const QJsonValue& Result, bool Success)
{
  QJsonObject reply;
  reply.insert(QStringLiteral("uuid"), Request.UUID);
  reply.insert(QStringLiteral("success"), Success);
  reply.insert(QStringLiteral("result"), Result);
  PostWebMessageAsJson(reply);
}

void TBrowserForm::Deliver(const QString& Text, bool IsJson)
{
  if (!CurrentPageMayTalk())
    return;
  FPage->runJavaScript(TPageBridge::DeliverScript(Text, IsJson), QWebEngineScript::MainWorld);
}

void TBrowserForm::ExecuteScript(const QString& Script, const std::function<void(const QVariant&)>& Done)
{
  if (!FPage)
    return;
  if (Done)
    FPage->runJavaScript(Script, QWebEngineScript::MainWorld, Done);
  else
    FPage->runJavaScript(Script, QWebEngineScript::MainWorld);
}

void TBrowserForm::OpenDevTools()
{
  if (!FAllowDebug || !FPage)
    return;
  if (!FDevToolsView) {
    // A window of its own, freed with the form (the destructor frees it
    // before the inspected page).
    FDevToolsView = new QWebEngineView();
    FDevToolsView->setObjectName(QStringLiteral("DevToolsWindow"));
    FDevToolsView->setAttribute(Qt::WA_DeleteOnClose, false);
    FDevToolsView->setWindowTitle(Shared::Translate(QStringLiteral("Developer Console")));
    auto* devPage = new QWebEnginePage(Profile(), FDevToolsView);
    FDevToolsView->setPage(devPage);
    FPage->setDevToolsPage(devPage);
    FDevToolsView->resize(960, 640);
  }
  FDevToolsView->show();
  FDevToolsView->raise();
  FDevToolsView->activateWindow();
}

bool TBrowserForm::eventFilter(QObject* Watched, QEvent* Event)
{
  // The browser draws into a child widget made by the engine; zooming with
  // the wheel is stopped there unless the host allows zoom.
  if (Watched == FBrowser && Event->type() == QEvent::ChildAdded) {
    if (QObject* child = static_cast<QChildEvent*>(Event)->child(); child && child->isWidgetType())
      child->installEventFilter(this);
  } else if (Watched != FBrowser && Event->type() == QEvent::Wheel && !FAllowZoom) {
    if (static_cast<QWheelEvent*>(Event)->modifiers() & Qt::ControlModifier)
      return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TBrowserForm::LoadStarted() { FProgressBar->show(); }

void TBrowserForm::LoadFinished(bool Ok)
{
  FProgressBar->hide();
  if (OnNavigationCompleted)
    OnNavigationCompleted(this, Ok);
}

void PrepareBeforeApplication() { TBrowserForm::RegisterSchemes(); }

} // namespace Vantaro::Designtime
