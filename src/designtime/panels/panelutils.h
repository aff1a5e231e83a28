#pragma once

#include "designtime/widgets/filteredit.h"
#include "shared/valuenames.h"

#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolBar;

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TDesignObject;

// What the functions, resources, languages and search panels share: the
// identifier rule of the names the user types, the filter rule of their
// lists, the code boxes and the bookkeeping of an edit.
class TPanelUtils
{
public:
  TPanelUtils() = delete;

  // Letters A-Z and a-z, digits and underscores, not starting with a digit:
  // the names the panels' dialogs take for functions, arguments, resources
  // and language codes, stricter than the compiler's rule. (Views, frames
  // and controls are named by the compiler's rule alone, TAppModule::NameProblem.)
  static bool IsIdentifier(const QString& Text);
  // A path stored as typed, never copied: app-relative or an URL.
  static bool IsReference(const QString& Path);
  // The label under a field that says why its value is refused: plain
  // text (it holds the user's name), wrapped, hidden while it says nothing.
  // Its text is what a screen reader reads, so it names itself.
  static QLabel* NewProblemLabel(QWidget* Parent, const QString& Name);
  // Says Problem ("" for none) in Label, and gives it to assistive
  // technology as Field's accessible description, which is cleared with it:
  // the field must never keep describing a problem the label no longer shows.
  static void ShowProblem(QLabel* Label, QWidget* Field, const QString& Problem);
  // Says under Editor why its text, a value the compiler writes into the
  // app's script (a resource's value, a translation), fails the compile, by
  // the rule every path into the app asks (TJavascriptValue::WrittenProblem)
  // and with the names App defines; the text is judged as the project keeps
  // it: OwnValue for a resource's value in the app's own language (stored
  // without the blanks around it), else as typed. A blank text says nothing.
  static void ShowValueProblem(QLabel* Label, QPlainTextEdit* Editor, const TAppModule* App, bool OwnValue);
  // The names a value of App may read when the app loads (its part read
  // from App at the first name the page does not define).
  static Shared::TValueNames ValueNames(const TAppModule* App);
  // Names (letter case ignored) holds Name at another index than Except.
  static bool NameTaken(const QStringList& Names, const QString& Name, int Except = -1);

  // A JavaScript box: the JavaScript highlighter (dark, on "#36454b", with
  // the dark theme), word wrap (anywhere while it holds a long word:
  // TLongWordWrap) and a vertical scroll bar.
  static void SetupCodeBox(QPlainTextEdit* Editor);

  // The bookkeeping of one edit of Object: the app, and the view a view or
  // control lies on, become modified and the stale compile cache goes; then
  // the app's panels and editors that show Object read it again.
  static void NotifyEdited(TAppModule* App, const TDesignObject& Object);
  // The compiled texts of one language ("<code>_language.js").
  static void RemoveLanguageCache(const TAppModule* App, const QString& LanguageCode);

  // The item of List whose text equals Text ignoring letter case; -1 when none.
  static int IndexOfText(const QListWidget* List, const QString& Text);
  // A tool bar of a panel: icons with their captions beside them where the
  // action says so (its "ShowCaption" property).
  static QToolBar* NewToolBar(QWidget* Parent, const QString& Name);
};

} // namespace Vantaro::Designtime

#include "designtime/project/appeditormetadata.h"

namespace Vantaro::Designtime {

class TMonacoEditor;

// The app's code-editor metadata handed to one embedded code editor.
class TMonacoMetadataTarget : public IEditorMetadataTarget
{
public:
  explicit TMonacoMetadataTarget(TMonacoEditor* Editor) : FEditor(Editor) {}
  void SetJSExtraLibs(const QString& Content) override;
  void RegisterCompletions(const QString& Language, const QString& CompletionsJSON) override;

private:
  TMonacoEditor* FEditor;
};

} // namespace Vantaro::Designtime
