#pragma once

#include "editor/monacobrowserform.h"
#include "editor/monacoeditoroptions.h"

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace Vantaro::Designtime {

struct TPageMessage;

// The embedded code editor: the native side of the editor page
// ("editor.html" of the editor folder, the Monaco editor with our page
// script). It owns a page host form (TMonacoBrowserForm) placed in Parent,
// sends the page its options and commands as calls on the page object
// window.editor, receives the page's messages and loads and saves files. It
// knows nothing of apps, views or controls.
//
// Every page operation is asynchronous: it returns at once and its callback,
// when given, runs later on the main thread. Until the page has reported the
// editor created (message 10001, then OnCreated) every page operation does
// nothing and never calls its callback: hosts issue their first operations
// from OnCreated.
//
// Messages of the page (JSON {"uuid", "id", "data"} unless plain text):
//   10001 the editor exists            -> EditorCreated, OnCreated
//   10002 key released, data.event     -> OnKeyUp (the event as JSON text)
//   10003 key pressed, data.event      -> OnKeyDown
//   10004 a file is being dropped      -> data.file, or else the next
//                                         new-window request, is that file
//                                         (OnDropFile)
//   10005 the text changed other than  -> OnChange
//         through a host's SetValue
//   "editor-error"                     -> "An editor error occur!"
//   "editor-browser-clicked"           -> the focus goes to the editor
// No answer is ever posted back to the editor page.
class TMonacoEditor : public QObject
{
  Q_OBJECT

public:
  using TGetValueProc = std::function<void(TMonacoEditor* Sender, const QString& Value)>;
  using TSetValueProc = std::function<void(TMonacoEditor* Sender)>;
  using TInsertTextProc = std::function<void(TMonacoEditor* Sender)>;
  using TSearchProc = std::function<void(TMonacoEditor* Sender, bool Found)>;
  using TGetLanguagesProc = std::function<void(TMonacoEditor* Sender, const QStringList& Languages)>;
  using TSavedFileProc = std::function<void(TMonacoEditor* Sender)>;
  using TOpenedFileProc = std::function<void(TMonacoEditor* Sender)>;
  using TRegisterCompletionsProc = std::function<void(TMonacoEditor* Sender)>;

  // The ids of the editor page's messages.
  static constexpr int MessageCreated = 10001;
  static constexpr int MessageKeyUp = 10002;
  static constexpr int MessageKeyDown = 10003;
  static constexpr int MessageDropFile = 10004;
  static constexpr int MessageChanged = 10005;

  // Creates the page host form as a child of Parent and shows it; the page
  // loads at Start.
  explicit TMonacoEditor(QWidget* Parent);
  ~TMonacoEditor() override;

  // The page's file name inside EditorDirPath.
  static QString PageFileName();

  bool Started() const { return FStarted; }
  QWidget* Parent() const { return FParent; }
  // Folder of the editor page, always ending with '/'; the default is the
  // folder of the program file + "editor/".
  QString EditorDirPath() const { return FEditorDirPath; }
  void SetEditorDirPath(const QString& Value);
  // The language of the editor's own texts ("en": none added).
  QString LocaleLanguage = QStringLiteral("en");
  // Set by message 10004, consumed by the next new-window request.
  bool InDropFileEvent = false;
  TMonacoEditorOptions& Options() { return FOptions; }
  const TMonacoEditorOptions& Options() const { return FOptions; }
  // Language ids the page reported, filled once by GetLanguages.
  const QStringList& LanguagesCache() const { return FLanguagesCache; }
  // Null once its parent has freed it (a host that frees its widgets before
  // the editor): the editor then does nothing.
  TMonacoBrowserForm* Browser() const { return FBrowser; }
  bool EditorCreated() const;

  // Loads the page (once). An editor whose page was preloaded (a warm
  // editor of TMonacoEditorPool) sends its options again and raises
  // OnCreated as soon as its page is ready, as a cold one does.
  void Start();
  // Loads the page without starting the editor for a host: the page
  // reports itself (OnPreloaded) and waits for Start.
  void Preload();
  bool Preloaded() const { return FPreloaded; }
  // Moves the page host under a new parent (the page keeps its state).
  void SetParent(QWidget* Parent);
  // Focuses the editor page when it exists and can take the focus.
  void SetFocus();
  // Opens the page's developer tools once the page has loaded.
  void OpenDevConsole();

  // ---- Page operations (nothing before the page reported itself) --------
  void UpdateOptions();
  void SetValue(const QString& Value, const TSetValueProc& SetValueProc = {});
  // Nothing without GetValueProc. NoValueProc runs instead when there is
  // no text to take (no editor, a page that failed or went away).
  void GetValue(const TGetValueProc& GetValueProc, const std::function<void(TMonacoEditor* Sender)>& NoValueProc = {});
  // Inserts Text at the caret (replacing the selection).
  void InsertText(const QString& Text, const TInsertTextProc& InsertTextProc = {});
  // Found is true when the page answered true (the query occurs; an invalid
  // regular expression is not found).
  void Search(const QString& Query, bool ShowDialog, bool IsRegExp, bool MatchCase, bool WholeWords,
              const TSearchProc& SearchProc = {});
  // The page's language ids; from the cache, at once, after the first time.
  void GetLanguages(const TGetLanguagesProc& GetLanguagesProc);
  void ExecAction(const QString& ActionID);
  void ExecStartFindAction();
  void ExecQuickCommandAction();
  void ExecStartFindReplaceAction();
  // TypeScript declarations the page's JavaScript service knows besides the
  // edited text (replacing those sent before). The same declarations again
  // are not sent: the page keeps what it has.
  void SetJSExtraLibs(const QString& Content);
  // The completion items (a JSON array text) of one language, replacing the
  // ones registered before for it; the same items again are not sent (and
  // RegisterCompletionsProc runs at once).
  void RegisterCompletions(const QString& Language, const QString& CompletionsJSON,
                           const TRegisterCompletionsProc& RegisterCompletionsProc = {});
  // Writes the editor text to FileName: every line followed by CR LF, UTF-8
  // without byte-order mark; written atomically, so a failed write keeps
  // the old file. SavedFileProc runs once the file is written.
  void SaveToFile(const QString& FileName, const TSavedFileProc& SavedFileProc = {});
  // Puts a file's text into the editor, every line followed by CR LF; a
  // byte-order mark selects the encoding, else UTF-8. Nothing for a missing
  // file.
  void LoadFromFile(const QString& FileName, const TOpenedFileProc& OpenedFileProc = {});

  // ---- Text helpers (the file rules above) ---------------------------------
  // Text's lines (CR LF, CR or LF end a line; a final break adds none), each
  // followed by CR LF.
  static QString WithCrLfLines(const QString& Text);
  // The text of a file: encoding from its byte-order mark, else UTF-8.
  static QString DecodeFileText(const QByteArray& Bytes);

  // ---- Events ----------------------------------------------------------------
  // A key event of the page; EventJSON is the page's event object
  // ("ctrlKey", "shiftKey", "altKey", "code", "key", ...) as JSON text.
  std::function<void(TMonacoEditor* Sender, const QString& EventJSON)> OnKeyUp;
  std::function<void(TMonacoEditor* Sender, const QString& EventJSON)> OnKeyDown;
  // The page reported the editor created (for a started editor).
  std::function<void(TMonacoEditor* Sender)> OnCreated;
  // A preloaded page reported the editor created before any Start.
  std::function<void(TMonacoEditor* Sender)> OnPreloaded;
  // The text was changed in the page by anything but the host's SetValue
  // (typing, pasting from the context menu, replacing all in the find box,
  // undo, a host's InsertText): hosts write the text back from here as
  // they do on a key release.
  std::function<void(TMonacoEditor* Sender)> OnChange;
  // A file was dropped onto the editor (only with Options.AllowDropFiles).
  std::function<void(TMonacoEditor* Sender, const QString& FileName)> OnDropFile;
  // The page asked to open a link; not handled, the system opens it.
  std::function<void(TMonacoEditor* Sender, const QUrl& URI, bool& Handled)> OnNewWindow;
  // Declared for hosts; the editor never raises it.
  std::function<void(TMonacoEditor* Sender, const QString& FileName, const QString& Language)> OnOpenedFile;
  // Opens an address outside the program (default: TSysUtils::ShellOpen).
  std::function<void(TMonacoEditor* Sender, const QUrl& URI)> OnShellOpen;

signals:
  // Raised together with OnCreated (for whoever else watches the editor).
  void Created();

private:
  void LoadPage();
  void RaiseCreated();
  void SendOptions();
  void PageMessage(const TPageMessage& Message);
  void TextMessage(const QString& Text);
  void NavigationCompleted(bool Ok);
  void NewWindowRequested(const QUrl& Url);
  void DoSetValue(const QString& Value, const TSetValueProc& SetValueProc);
  void DoExecAction(const QString& ActionID);
  void RunScript(const QString& Script, const std::function<void(const QVariant&)>& Done = {});
  void ShowEditorError();
  // False when Content was the last thing sent to this page as What;
  // otherwise remembers it as sent.
  bool NotSentYet(const QString& What, const QString& Content);

  // Script results and page events reach the editor only while this lives:
  // pending results arrive (empty) while the browser is being freed with
  // the editor, and must never reach a host's callback then.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  bool FStarted = false;
  bool FPreloaded = false;
  // The host heard OnCreated: from then on page operations work (a warm
  // page is created before its host asked for it).
  bool FCreatedRaised = false;
  QWidget* FParent;
  QString FEditorDirPath;
  TMonacoEditorOptions FOptions;
  QStringList FLanguagesCache;
  // What the page has of each large script (declarations, completions of a
  // language), by the digest of its text: sent again only when it changed,
  // or each resend would cost the page a copy of the app's metadata.
  QHash<QString, QByteArray> FSentDigests;
  QPointer<TMonacoBrowserForm> FBrowser;
};

} // namespace Vantaro::Designtime
