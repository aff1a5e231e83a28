#pragma once

#include "designtime/panels/appsearch.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace Vantaro::Designtime {

class TAppModule;
class TMonacoEditorForm;

// The search panel of one app: a text searched with or without letter case
// and as whole words through the app's code and texts; one line per hit.
// Selecting a line shows the hit's text in the result editor, where every
// change is written back; a double-click opens it where it is edited (the
// events editor, the long-property editor, the functions panel, the
// property panel). It replaces nothing: edits are made in the result
// editor. The search runs on the main thread, lets window messages through
// after every item and is cancelled with its own button.
class TAppSearchDockForm : public QWidget
{
  Q_OBJECT

public:
  explicit TAppSearchDockForm(QWidget* Parent = nullptr);
  ~TAppSearchDockForm() override;

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App);

  bool IsSearching() const { return FIsSearching; }
  // Starts a search, or asks the one under way to stop.
  void StartSearch();
  // Shows the hit of that line in the result editor.
  void ShowSearchResultFromListBox(int Index);
  // Opens the hit of that line where it is edited.
  void OpenSearchResult(int Index);

  const QList<TTextSearchResultData>& Results() const { return FResults; }
  QComboBox* SearchComboBox() const { return FSearchComboBox; }
  QToolButton* UseMatchCaseButton() const { return FUseMatchCaseButton; }
  QToolButton* UseWholeWordsButton() const { return FUseWholeWordsButton; }
  QPushButton* SearchButton() const { return FSearchButton; }
  QListWidget* ResultsListBox() const { return FResultsListBox; }
  QLabel* ResultsLabel() const { return FResultsLabel; }
  QLabel* SearchResultLabel() const { return FSearchResultLabel; }
  TMonacoEditorForm* CodeEditorForm() const { return FCodeEditorForm; }

  // Stores the name typed over a hit that names a document (see
  // TAppTextSearch::NamesDocument), or says once why it cannot be stored
  // and shows the stored one again: the edit is committed when the result
  // editor loses the focus, another hit is shown, a search starts, the
  // panel hides or the app is saved. A hit gone meanwhile is said to be
  // gone when SayWhenGone.
  void CommitEdit(bool SayWhenGone = true);

protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void EndSearch(bool Cancelled);
  void ShowResultsCount();
  void StoreEditorText();
  static void AddToHistory(QStringList& History, const QString& Text, int Max);
  TTextSearchResultData* SelectedResult();

  TAppModule* FAppModuleRef = nullptr;
  bool FIsSearching = false;
  bool FCancelSearch = false;
  // The running search was cancelled for a close of its app or the program.
  bool FCancelledForClose = false;
  // The options of the search whose hits are listed.
  TTextSearchOptions FOptions;
  QList<TTextSearchResultData> FResults;
  // The text of a hit that names a document, as last read from the result
  // editor and not stored yet (CommitEdit).
  struct TPendingEdit
  {
    TTextSearchResultData Hit;
    QString Text;
  };
  std::optional<TPendingEdit> FPendingEdit;
  // The edit last refused, until the editor is entered again: a read of the
  // editor's text under way when it was left brings that text once more,
  // and it is refused once.
  std::optional<TPendingEdit> FRefusedEdit;

  QLabel* FSearchLabel;
  QComboBox* FSearchComboBox;
  QToolButton* FUseMatchCaseButton;
  QToolButton* FUseWholeWordsButton;
  QPushButton* FSearchButton;
  QLabel* FSearchResultLabel;
  TMonacoEditorForm* FCodeEditorForm;
  QLabel* FResultsLabel;
  QListWidget* FResultsListBox;
};

} // namespace Vantaro::Designtime
