#pragma once

#include "editor/highlightersmodule.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QAction;
class QFileDialog;
class QToolBar;

namespace Vantaro::Designtime {

class TMonacoEditor;
struct THelpPage;

// The form every code-editing panel embeds (events editor, long-property
// editor, functions panel, search panel): a toolbar on top and one code
// editor filling the rest. It applies the program's editor settings
// (MonacoEditor.Theme, MonacoEditor.Wordwrap), offers the toolbar commands
// and routes the links the editor page asks to open. Completions,
// declarations and the text are the hosts' business (through Editor()).
//
// Hosts create it without a parent, put it into one of their widgets, keep
// it as CodeEditorForm, assign HelpAction, start the editor when they show
// and free the form with themselves.
class TMonacoEditorForm : public QWidget
{
  Q_OBJECT

public:
  // What an address the editor page wants to open stands for.
  enum class TLinkKind { AppResource, UserFunction, PluginHelp, HelpTopic, External };

  // The icons dialog: Html asks for the icon as markup (HTML editors), else
  // as text; false when the user cancelled.
  using TIconPicker = std::function<bool(QWidget* Owner, bool Html, QString& SelectedIcon)>;

  explicit TMonacoEditorForm(QWidget* Parent = nullptr);
  ~TMonacoEditorForm() override;

  TMonacoEditor* Editor() const { return FEditor; }
  QString JSExtraLibs;
  QPointer<QWidget> PreviousParent;

  QToolBar* ActionToolBar() const { return FActionToolBar; }
  // The toolbar's and the declared actions by name ("SearchAction").
  QAction* Action(const QString& Name) const;
  QAction* OpenFileAction() const { return Action(QStringLiteral("OpenFileAction")); }
  QAction* SaveAction() const { return Action(QStringLiteral("SaveAction")); }
  QAction* IconPickerAction() const { return Action(QStringLiteral("IconPickerAction")); }
  QAction* EditorWordwrapAction() const { return Action(QStringLiteral("EditorWordwrapAction")); }
  QAction* SearchAction() const { return Action(QStringLiteral("SearchAction")); }
  QAction* ReplaceAction() const { return Action(QStringLiteral("ReplaceAction")); }
  QAction* EditorCommandsAction() const { return Action(QStringLiteral("EditorCommandsAction")); }
  QAction* EditorThemeAction() const { return Action(QStringLiteral("EditorThemeAction")); }
  // No handler of its own: each host connects its help.
  QAction* HelpAction() const { return Action(QStringLiteral("HelpAction")); }

  // The ten texts a new editor shows until its host loads the text.
  static QStringList PlaceholderTexts();
  // The one file-type row of the open and save dialogs for an editor
  // language: "javascript", "html" and "css" have theirs, any other an empty
  // row (every file listed).
  static TFileTypeItem FileTypeForLanguage(const QString& Language);

  // "https://vt-help/": the base of the help links in the editor's
  // completions and declarations.
  static QString HelpLinkBase();
  // Sorts an address by its (case-sensitive) prefix; Rest is what follows
  // the prefix, unchanged (the whole address for an external one).
  static TLinkKind ClassifyLink(const QString& Address, QString& Rest);
  // What the editor does with a link of the page (its OnNewWindow): always
  // handled here, never by the editor itself.
  void RouteLink(const QString& Address);

  // Where help pages go; without a handler, the open-apps registry's help
  // (the program help panel).
  std::function<void(TMonacoEditorForm* Sender, const THelpPage& Page)> OnShowHelp;
  // Opens an address outside the program; default TSysUtils::ShellOpen.
  std::function<void(TMonacoEditorForm* Sender, const QString& Address)> OnShellOpen;

  // The environment's icons dialog; without one the icon picker is disabled.
  static void SetIconPicker(TIconPicker Picker);

  // Starts the editor when Form (this form or a host's form holding it) is
  // first shown: the page needs its place on the screen to lay out.
  void StartEditorOnShowOf(QWidget* Form);

  // The commands, callable without the toolbar.
  void OpenFile();
  void SaveFile();
  void PickIcon();
  void ToggleWordwrap();
  void ToggleTheme();

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QAction* NewAction(const QString& Name, const QString& Caption, const QString& Hint,
                     const QKeySequence& Shortcut = {});
  void ShowThemeAction();
  QFileDialog* FileDialog(bool Save);
  void ShowHelpPage(const THelpPage& Page);
  void FocusEditor();

  TMonacoEditor* FEditor = nullptr;
  QWidget* FEditorPanel = nullptr;
  QToolBar* FActionToolBar = nullptr;
  QFileDialog* FFileOpenDialog = nullptr;
  QFileDialog* FFileSaveDialog = nullptr;
  QPointer<QWidget> FStartOnShowOf;
};

} // namespace Vantaro::Designtime
