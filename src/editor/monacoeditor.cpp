#include "editor/monacoeditor.h"

#include "editor/monacobrowserform.h"
#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSaveFile>
#include <QStringDecoder>
#include <QWebEngineView>

#include <utility>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// A JSON value as compact text; strings and scalars are written the way they
// appear inside an array, so they get the writer's escapes.
QString JsonText(const QJsonValue& Value)
{
  if (Value.isObject())
    return QString::fromUtf8(QJsonDocument(Value.toObject()).toJson(QJsonDocument::Compact));
  if (Value.isArray())
    return QString::fromUtf8(QJsonDocument(Value.toArray()).toJson(QJsonDocument::Compact));
  const QByteArray wrapped = QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// A JSON object whose members keep the order given (QJsonObject sorts).
QString OrderedObject(std::initializer_list<std::pair<const char*, QJsonValue>> Members)
{
  QStringList pieces;
  for (const auto& [name, value] : Members)
    pieces.append(JsonText(QString::fromLatin1(name)) + QLatin1Char(':') + JsonText(value));
  return QLatin1Char('{') + pieces.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool CanTakeFocus(const QWidget* Widget)
{
  return Widget && Widget->isEnabled() && Widget->isVisible() && Widget->focusPolicy() != Qt::NoFocus;
}

} // namespace OWN
} // namespace

TMonacoEditor::TMonacoEditor(QWidget* Parent)
  : QObject(nullptr)
  , FParent(Parent)
  , FEditorDirPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("editor")) +
                   QLatin1Char('/'))
{
  FBrowser = new TMonacoBrowserForm(this, Parent);
  std::weak_ptr<bool> alive = FAlive;
  FBrowser->OnPageMessage = [this, alive](TBrowserForm*, const TPageMessage& Message) {
    if (!alive.expired())
      PageMessage(Message);
  };
  FBrowser->OnTextMessage = [this, alive](TBrowserForm*, const QString& Text) {
    if (!alive.expired())
      TextMessage(Text);
  };
  FBrowser->OnNavigationCompleted = [this, alive](TBrowserForm*, bool Ok) {
    if (!alive.expired())
      NavigationCompleted(Ok);
  };
  // No window is ever opened for the page: every request goes to the editor.
  FBrowser->OnNewWindowRequested = [this, alive](TBrowserForm*, const QUrl& Url, bool& Handled) {
    Handled = true;
    if (!alive.expired())
      NewWindowRequested(Url);
  };
  FBrowser->show();
}

TMonacoEditor::~TMonacoEditor()
{
  FAlive.reset();
  delete FBrowser.data();
}

QString TMonacoEditor::PageFileName() { return QStringLiteral("editor.html"); }

void TMonacoEditor::SetEditorDirPath(const QString& Value)
{
  QString path = Value;
  if (!path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  if (path != FEditorDirPath)
    FEditorDirPath = path;
}

bool TMonacoEditor::EditorCreated() const { return FBrowser && FBrowser->EditorCreated && FCreatedRaised; }

void TMonacoEditor::Start()
{
  if (FStarted || !FBrowser)
    return;
  FStarted = true;
  if (!FPreloaded) {
    LoadPage();
  } else if (FBrowser->EditorCreated) {
    // A warm page: it took the options of its preloading, so it gets the
    // host's now; its host hears of it as of a page that just loaded.
    SendOptions();
    std::weak_ptr<bool> alive = FAlive;
    QMetaObject::invokeMethod(
      this,
      [this, alive] {
        if (!alive.expired())
          RaiseCreated();
      },
      Qt::QueuedConnection);
  }
  if (OWN::CanTakeFocus(FBrowser->Browser()))
    FBrowser->Browser()->setFocus();
}

void TMonacoEditor::Preload()
{
  if (FStarted || FPreloaded || !FBrowser)
    return;
  FPreloaded = true;
  LoadPage();
}

void TMonacoEditor::SetParent(QWidget* Parent)
{
  FParent = Parent;
  if (!FBrowser)
    return;
  FBrowser->SetHostParent(Parent);
  FBrowser->show();
}

void TMonacoEditor::LoadPage()
{
  FBrowser->StartPageURL = FEditorDirPath + PageFileName();

  // Every click inside the page tells the host, which gives the editor the
  // keyboard focus (the page cannot take it from a panel by itself).
  FBrowser->AddDocumentScript(QStringLiteral(
    "window.addEventListener(\"load\", function() {  window.addEventListener(\"click\", (e) => { "
    "window.chrome.webview.postMessage(\"editor-browser-clicked\"); }); });"));
  // The editor's own texts in another language: the page reads the
  // language from window.editorLocale when the editor's translation of it
  // is installed.
  const QString locale = LocaleLanguage.toLower();
  if (!locale.isEmpty() && locale != QLatin1String("en") &&
      QFileInfo(FEditorDirPath + Shared::Format(QStringLiteral("vs/nls/lang/%s.js"), {locale})).isFile())
    FBrowser->AddDocumentScript(QStringLiteral("window.editorLocale = ") + OWN::JsonText(locale) + QLatin1Char(';'));

  FBrowser->InitializeEditorBrowser();
}

void TMonacoEditor::RaiseCreated()
{
  FCreatedRaised = true;
  if (OnCreated)
    OnCreated(this);
  emit Created();
}

void TMonacoEditor::SetFocus()
{
  if (EditorCreated() && OWN::CanTakeFocus(FBrowser->Browser()))
    FBrowser->Browser()->setFocus(Qt::OtherFocusReason);
}

void TMonacoEditor::OpenDevConsole()
{
  if (!FBrowser || !FBrowser->BrowserLoaded)
    return;
  FBrowser->SetAllowDebug(true);
  FBrowser->OpenDevTools();
}

// ---- Page operations ----------------------------------------------------------

void TMonacoEditor::RunScript(const QString& Script, const std::function<void(const QVariant&)>& Done)
{
  if (!FBrowser)
    return;
  if (!Done) {
    FBrowser->ExecuteScript(Script);
    return;
  }
  std::weak_ptr<bool> alive = FAlive;
  FBrowser->ExecuteScript(Script, [alive, Done](const QVariant& Result) {
    if (!alive.expired())
      Done(Result);
  });
}

void TMonacoEditor::UpdateOptions()
{
  if (!EditorCreated())
    return;
  SendOptions();
}

void TMonacoEditor::SendOptions()
{
  RunScript(Shared::Format(QStringLiteral("window.editor.updateOptions(%s);"), {FOptions.ToJSONString()}));
}

void TMonacoEditor::SetValue(const QString& Value, const TSetValueProc& SetValueProc)
{
  DoSetValue(Value, SetValueProc);
}

void TMonacoEditor::DoSetValue(const QString& Value, const TSetValueProc& SetValueProc)
{
  if (!EditorCreated())
    return;
  const QString script =
    Shared::Format(QStringLiteral("window.editor.setValue(%s)"), {OWN::OrderedObject({{"value", Value}})});
  if (!SetValueProc) {
    RunScript(script);
    return;
  }
  RunScript(script, [this, SetValueProc](const QVariant&) { SetValueProc(this); });
}

void TMonacoEditor::GetValue(const TGetValueProc& GetValueProc, const std::function<void(TMonacoEditor*)>& NoValueProc)
{
  if (!GetValueProc)
    return;
  if (!EditorCreated()) {
    if (NoValueProc)
      NoValueProc(this);
    return;
  }
  RunScript(QStringLiteral("window.editor.getValue();"), [this, GetValueProc, NoValueProc](const QVariant& Result) {
    // Only a text is the editor's text: a failed script (a page that is
    // reloading, an error) must never reach a host as an empty text, which
    // it would write back over the user's code.
    if (Result.typeId() == QMetaType::QString)
      GetValueProc(this, Result.toString());
    else if (NoValueProc)
      NoValueProc(this);
  });
}

void TMonacoEditor::InsertText(const QString& Text, const TInsertTextProc& InsertTextProc)
{
  if (!EditorCreated())
    return;
  const QString script = Shared::Format(QStringLiteral("window.editor.insertText(%s)"), {OWN::OrderedObject({{"text", Text}})});
  if (!InsertTextProc) {
    RunScript(script);
    return;
  }
  RunScript(script, [this, InsertTextProc](const QVariant&) { InsertTextProc(this); });
}

void TMonacoEditor::Search(const QString& Query, bool ShowDialog, bool IsRegExp, bool MatchCase, bool WholeWords,
                           const TSearchProc& SearchProc)
{
  if (!EditorCreated())
    return;
  const QString arguments = OWN::OrderedObject({{"query", Query},
                                           {"is_regex", IsRegExp},
                                           {"match_case", MatchCase},
                                           {"whole_words", WholeWords},
                                           {"show_dialog", ShowDialog}});
  const QString script = Shared::Format(QStringLiteral("window.editor.search(%s)"), {arguments});
  if (!SearchProc) {
    RunScript(script);
    return;
  }
  RunScript(script, [this, SearchProc](const QVariant& Result) {
    // Found only for the Boolean true, never for a text or a number.
    SearchProc(this, Result.typeId() == QMetaType::Bool && Result.toBool());
  });
}

void TMonacoEditor::GetLanguages(const TGetLanguagesProc& GetLanguagesProc)
{
  if (!EditorCreated())
    return;
  if (!FLanguagesCache.isEmpty()) {
    if (GetLanguagesProc)
      GetLanguagesProc(this, FLanguagesCache);
    return;
  }
  RunScript(QStringLiteral("window.editor.getLanguages();"), [this, GetLanguagesProc](const QVariant& Result) {
    if (Result.typeId() != QMetaType::QVariantList)
      return;
    // Two calls made before the first answer must not fill the cache twice.
    if (FLanguagesCache.isEmpty()) {
      const QVariantList items = Result.toList();
      for (const QVariant& item : items)
        if (item.typeId() == QMetaType::QString)
          FLanguagesCache.append(item.toString());
    }
    if (GetLanguagesProc)
      GetLanguagesProc(this, FLanguagesCache);
  });
}

void TMonacoEditor::ExecAction(const QString& ActionID) { DoExecAction(ActionID); }

void TMonacoEditor::DoExecAction(const QString& ActionID)
{
  if (!EditorCreated())
    return;
  RunScript(Shared::Format(QStringLiteral("window.editor.execAction(%s);"), {OWN::OrderedObject({{"id", ActionID}})}));
}

void TMonacoEditor::ExecStartFindAction() { ExecAction(QStringLiteral("actions.find")); }

void TMonacoEditor::ExecQuickCommandAction() { ExecAction(QStringLiteral("editor.action.quickCommand")); }

void TMonacoEditor::ExecStartFindReplaceAction() { ExecAction(QStringLiteral("editor.action.startFindReplaceAction")); }

bool TMonacoEditor::NotSentYet(const QString& What, const QString& Content)
{
  // A digest, not the text: an app's declarations and completions run to
  // megabytes, and every page would keep its own copy of them here too.
  const QByteArray digest = QCryptographicHash::hash(
    QByteArrayView(reinterpret_cast<const char*>(Content.constData()), Content.size() * qsizetype(sizeof(QChar))),
    QCryptographicHash::Sha1);
  if (FSentDigests.value(What) == digest)
    return false;
  FSentDigests.insert(What, digest);
  return true;
}

void TMonacoEditor::SetJSExtraLibs(const QString& Content)
{
  if (!EditorCreated() || !NotSentYet(QStringLiteral("declarations"), Content))
    return;
  RunScript(Shared::Format(QStringLiteral("window.editor.setJSExtraLibs(%s);"), {OWN::OrderedObject({{"value", Content}})}));
}

void TMonacoEditor::RegisterCompletions(const QString& Language, const QString& CompletionsJSON,
                                        const TRegisterCompletionsProc& RegisterCompletionsProc)
{
  if (!EditorCreated())
    return;
  // The items go into the script as they are, so they must be a JSON array:
  // any other text would be run as script code in the page.
  QJsonParseError error{};
  const QJsonDocument items = QJsonDocument::fromJson(CompletionsJSON.toUtf8(), &error);
  const QString itemsText = error.error == QJsonParseError::NoError && items.isArray()
                              ? CompletionsJSON
                              : QStringLiteral("[]");
  // The language id is written as a JSON string: the same text between the
  // quotes for every id in use, and no quote of an id can end the string.
  const QString script = Shared::Format(QStringLiteral("window.editor.registerCompletions(%s, %s)"),
                                {OWN::JsonText(Language), itemsText});
  if (!NotSentYet(QStringLiteral("completions ") + Language, itemsText)) {
    if (RegisterCompletionsProc)
      RegisterCompletionsProc(this);
    return;
  }
  if (!RegisterCompletionsProc) {
    RunScript(script);
    return;
  }
  RunScript(script, [this, RegisterCompletionsProc](const QVariant&) { RegisterCompletionsProc(this); });
}

void TMonacoEditor::SaveToFile(const QString& FileName, const TSavedFileProc& SavedFileProc)
{
  GetValue([FileName, SavedFileProc](TMonacoEditor* Sender, const QString& Value) {
    QSaveFile file(FileName);
    const QByteArray bytes = WithCrLfLines(Value).toUtf8(); // no byte-order mark
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      const QString text = Shared::Format(Shared::Translate(QStringLiteral("The file %s could not be written.")),
                                  {QDir::toNativeSeparators(FileName)});
      if (Shared::I18nModule)
        Shared::I18nModule->MessageDlg().ShowError(text);
      else
        qWarning("%s", qUtf8Printable(text));
      return;
    }
    if (SavedFileProc)
      SavedFileProc(Sender);
  });
}

void TMonacoEditor::LoadFromFile(const QString& FileName, const TOpenedFileProc& OpenedFileProc)
{
  if (!EditorCreated() || !QFileInfo(FileName).isFile())
    return;
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    return;
  const QString text = WithCrLfLines(DecodeFileText(file.readAll()));
  if (!OpenedFileProc) {
    DoSetValue(text, {});
    return;
  }
  DoSetValue(text, [OpenedFileProc](TMonacoEditor* Sender) { OpenedFileProc(Sender); });
}

QString TMonacoEditor::WithCrLfLines(const QString& Text)
{
  return Shared::TCompilerText::NormalizeLineBreaks(Text);
}

QString TMonacoEditor::DecodeFileText(const QByteArray& Bytes)
{
  const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(Bytes);
  QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
  return decoder(Bytes);
}

// ---- Page events --------------------------------------------------------------

void TMonacoEditor::NavigationCompleted(bool Ok)
{
  (void)Ok; // a failed navigation shows the engine's error page, which ignores the call
  RunScript(Shared::Format(QStringLiteral("window.editor.start(%s);"), {FOptions.ToJSONString()}));
  FBrowser->BrowserLoaded = true;
}

void TMonacoEditor::PageMessage(const TPageMessage& Message)
{
  // The page's messages always carry a data object; anything else is an
  // error of the page and changes nothing.
  if (!Message.Data.isObject())
    return;
  const QJsonObject data = Message.Data.toObject();
  switch (Message.ID) {
  case MessageCreated:
    FBrowser->EditorCreated = true;
    // A page that reports itself is a new page: it knows nothing sent to
    // one before it.
    FSentDigests.clear();
    if (!FStarted) {
      // A preloaded page, not yet taken by a host.
      if (OnPreloaded)
        OnPreloaded(this);
      break;
    }
    // A page preloaded and started before it was ready started with the
    // options of its preloading.
    if (FPreloaded)
      SendOptions();
    RaiseCreated();
    break;
  case MessageKeyUp:
  case MessageKeyDown: {
    const QJsonValue event = data.value(QStringLiteral("event"));
    if (event.isUndefined())
      return;
    const auto& handler = Message.ID == MessageKeyUp ? OnKeyUp : OnKeyDown;
    if (handler)
      handler(this, OWN::JsonText(event));
    break;
  }
  case MessageDropFile: {
    InDropFileEvent = true;
    // The browser engine refuses to open a file address from the page, so
    // the page sends the dropped file's address with its notice; it is
    // taken as the new-window request the notice announces.
    const QJsonValue file = data.value(QStringLiteral("file"));
    if (file.isString() && !file.toString().isEmpty())
      NewWindowRequested(QUrl(file.toString()));
    break;
  }
  case MessageChanged:
    if (OnChange)
      OnChange(this);
    break;
  default:
    break;
  }
}

void TMonacoEditor::TextMessage(const QString& Text)
{
  if (Text == QLatin1String("editor-error")) {
    ShowEditorError();
  } else if (Text == QLatin1String("editor-browser-clicked")) {
    if (OWN::CanTakeFocus(FParent))
      FParent->setFocus(Qt::MouseFocusReason);
    SetFocus();
  }
}

void TMonacoEditor::ShowEditorError()
{
  const QString text = QStringLiteral("An editor error occur!");
  if (Shared::I18nModule)
    Shared::I18nModule->MessageDlg().Show(text, Shared::TMsgDlgType::Custom, Shared::TMsgDlgBtn::OK,
                                          Shared::TMsgDlgBtn::OK);
  else
    QMessageBox::information(nullptr, QString(), text);
}

void TMonacoEditor::NewWindowRequested(const QUrl& Url)
{
  if (InDropFileEvent) {
    InDropFileEvent = false;
    // The dropped file's address: a file URL becomes the local path (decoded,
    // so a name with spaces is the real name).
    const QString fileName = Url.isLocalFile() ? Url.toLocalFile() : Url.toString();
    if (FOptions.AllowDropFiles && OnDropFile)
      OnDropFile(this, fileName);
    return;
  }
  bool handled = false;
  if (OnNewWindow)
    OnNewWindow(this, Url, handled);
  if (handled)
    return;
  if (OnShellOpen)
    OnShellOpen(this, Url);
  else
    Shared::TSysUtils::ShellOpen(Url.toString(QUrl::FullyEncoded));
}

} // namespace Vantaro::Designtime
