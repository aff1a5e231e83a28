#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace Vantaro::Designtime {

class TAppFunctionDefinition;
class TAppModule;
class TFilterEdit;
class TMonacoEditorForm;

// The functions panel of one app: the user functions that the app's code
// calls as app.<name>(...), each with its code (in an embedded code
// editor), a description and typed, described arguments. Names are
// identifiers and never repeat, letter case ignored. Every change of a
// function's code, name or arguments drops its compiled fragment, and every
// change invalidates the code editors' completions.
class TAppFunctionsDockForm : public QWidget
{
  Q_OBJECT
  // Set by the code editor's function links; consumed when the panel is
  // shown or entered.
  Q_PROPERTY(QString QueryFunctionName READ QueryFunctionName WRITE SetQueryFunctionName)

public:
  // A description holds at most this many characters.
  static constexpr int MaxDescriptionLength = 1000;

  explicit TAppFunctionsDockForm(QWidget* Parent = nullptr);
  ~TAppFunctionsDockForm() override;

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App);

  QString QueryFunctionName() const { return FQueryFunctionName; }
  // Showing panel: selected at once.
  void SetQueryFunctionName(const QString& Name);
  bool CodeEditorIsCreated() const { return FCodeEditorIsCreated; }
  // Selects the queried function (when one was asked for) and forgets it.
  void SetFunctionByQueriedFunction();
  // Rebuilds the app's declarations and completions into this editor.
  void ResetEditorJavaScriptMetadata();

  void RefreshFunctionsList(const QString& Name = QString());
  void NewFunction();
  void RenameFunction();
  void RemoveFunction();
  void NewArgument();
  void EditArgument();
  void RemoveArgument();
  void MoveArgument(int Delta);

  // The selected function; null when none.
  TAppFunctionDefinition* SelectedFunction() const;

  QListWidget* FunctionsListBox() const { return FFunctionsListBox; }
  QTreeWidget* ArgumentsListView() const { return FArgumentsListView; }
  QPlainTextEdit* DescriptionMemo() const { return FDescriptionMemo; }
  TFilterEdit* FilterEdit() const { return FFilterEdit; }
  TMonacoEditorForm* CodeEditorForm() const { return FCodeEditorForm; }
  QAction* Action(const QString& Name) const;

protected:
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  QAction* NewAction(const QString& Name, const QString& Caption, const QString& Hint, int Icon);
  void CodeEditorCreated();
  // Writes the editor's text into the function selected now, when it arrives.
  void StoreEditorCode();
  void DescriptionEdited();
  void ShowSelectedFunctionData();
  void ShowFunctionArguments();
  void StoreArgumentsFromList();
  void UpdateActions();
  // Function (by name) changed: the app is modified, its compiled fragment
  // (DropCache) and the editors' completions are stale.
  void FunctionChanged(const QString& Name, bool DropCache);
  TAppFunctionDefinition* FunctionByName(const QString& Name) const;
  QString SelectedName() const;

  TAppModule* FAppModuleRef = nullptr;
  QString FQueryFunctionName;
  bool FCodeEditorIsCreated = false;
  bool FLoading = false;
  TFilterEdit* FFilterEdit;
  QListWidget* FFunctionsListBox;
  QPlainTextEdit* FDescriptionMemo;
  QTreeWidget* FArgumentsListView;
  TMonacoEditorForm* FCodeEditorForm;
};

} // namespace Vantaro::Designtime
