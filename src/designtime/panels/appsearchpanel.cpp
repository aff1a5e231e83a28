/*
 * Builds the search panel of one app and moves text between its results list, its Monaco editor
 * and the app. StartSearch fills FResults through TAppTextSearch::Search and adds one row per hit,
 * so row i and FResults[i] must stand for the same hit; EndSearch then shows the first one. Editor
 * events reach StoreEditorText, which asks for the text, gets it in a callback, and either writes
 * it at once or, for a hit that names a document, keeps it in FPendingEdit until CommitEdit. The
 * search button also cancels: StartSearch called while FIsSearching is set raises FCancelSearch,
 * which the progress callback reads after each item.
 */
#include "designtime/panels/appsearchpanel.h"

#include "designtime/controls/controlbase.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "editor/monacoeditorshortcutsbridge.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The one help page of this panel, used by the editor form's help action and by F1.
const QString SearchHelpTopic = QStringLiteral("app-search.html");

QToolButton* NewToggle(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint)
{
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setText(Caption);
  button->setToolTip(Hint);
  button->setAccessibleName(Caption);
  button->setCheckable(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

// The hit lay on a view, frame or dialog that is gone.
bool ViewGone(const TTextSearchResultData& Hit)
{
  // A hit without a view name cannot have lost its view, so callers then word their message for a
  // missing control.
  if (Hit.ViewName.isEmpty() || !OpenApps())
    return false;
  // The app is matched by GUID among the open ones rather than through a pointer, as the hit holds
  // no pointer to it.
  for (const TAppModule* app : OpenApps()->AppsList())
    if (app->GUID() == Hit.AppGUID)
      return !app->GetViewByName(Hit.ViewName);
  // The app itself is no longer open, which counts as the view being gone.
  return true;
}

} // namespace OWN
} // namespace

// Builds the widgets and wires the editor's events; the editor itself is started in showEvent. The
// app is set separately, through SetAppModuleRef, and until then a search only puts the focus in
// the search box.
TAppSearchDockForm::TAppSearchDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("AppSearchDockForm"));
  setAccessibleName(Shared::Translate(QStringLiteral("App Search")));

  auto* searchPanel = new QWidget(this);
  searchPanel->setObjectName(QStringLiteral("SearchPanel"));
  FSearchLabel = new QLabel(Shared::Translate(QStringLiteral("Search text")), searchPanel);
  FSearchComboBox = new QComboBox(searchPanel);
  FSearchComboBox->setObjectName(QStringLiteral("SearchComboBox"));
  // Must come before completer() and lineEdit() are used below: a combo box has neither until it
  // is editable.
  FSearchComboBox->setEditable(true);
  // Enter would otherwise make the box insert the typed text by itself; StartSearch adds it at the
  // top, and only when the history lacks it.
  FSearchComboBox->setInsertPolicy(QComboBox::NoInsert);
  FSearchComboBox->setMaxVisibleItems(12);
  FSearchComboBox->setToolTip(Shared::Translate(QStringLiteral("Write here what you search and then press ENTER")));
  FSearchComboBox->setAccessibleName(FSearchLabel->text());
  // Completion ignores letter case just as the history does when it looks for duplicates.
  FSearchComboBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  // The box holds the focus and hands its keys to its line edit itself,
  // past the line edit's filters: Enter is watched where it arrives.
  FSearchComboBox->installEventFilter(this);
  FSearchComboBox->lineEdit()->installEventFilter(this);
  FSearchLabel->setBuddy(FSearchComboBox);
  FUseMatchCaseButton = OWN::NewToggle(searchPanel, QStringLiteral("UseMatchCaseButton"), Shared::Translate(QStringLiteral("Match case")),
                                  Shared::Translate(QStringLiteral("Check this button to use match case in your search")));
  FUseWholeWordsButton = OWN::NewToggle(searchPanel, QStringLiteral("UseWholeWordsButton"), Shared::Translate(QStringLiteral("Whole words")),
                                   Shared::Translate(QStringLiteral("Check this button to find whole words in your search")));
  FSearchButton = new QPushButton(Shared::Translate(QStringLiteral("Search")), searchPanel);
  FSearchButton->setObjectName(QStringLiteral("SearchButton"));
  FSearchButton->setToolTip(Shared::Translate(QStringLiteral("Press here to start and cancel the search")));
  // The same slot starts and cancels; FIsSearching decides which.
  connect(FSearchButton, &QPushButton::clicked, this, &TAppSearchDockForm::StartSearch);

  auto* grid = new QGridLayout(searchPanel);
  grid->addWidget(FSearchLabel, 0, 0);
  grid->addWidget(FSearchComboBox, 0, 1);
  grid->addWidget(FUseMatchCaseButton, 0, 2);
  grid->addWidget(FUseWholeWordsButton, 0, 3);
  grid->addWidget(FSearchButton, 0, 4);
  grid->setColumnStretch(1, 1);

  auto* editorPanel = new QWidget(this);
  editorPanel->setObjectName(QStringLiteral("EditorPanel"));
  FSearchResultLabel = new QLabel(Shared::Translate(QStringLiteral("Search result editor")), editorPanel);
  FSearchResultLabel->setObjectName(QStringLiteral("SearchResultLabel"));
  FCodeEditorForm = new TMonacoEditorForm();
  // From here on editorPanel owns the form, which was created without a parent, and the form is
  // embedded in it as a child widget.
  FCodeEditorForm->setParent(editorPanel);
  FCodeEditorForm->setObjectName(QStringLiteral("CodeEditorForm"));
  FCodeEditorForm->setAccessibleName(FSearchResultLabel->text());
  TMonacoEditor* editor = FCodeEditorForm->Editor();
  // Only the starting language: ShowSearchResultFromListBox sets the one of each hit it shows.
  editor->Options().Language = QStringLiteral("javascript");
  editor->SetEditorDirPath(Shared::TProgramPaths::GetMonacoEditorDirPath());
  editor->OnKeyUp = [this](TMonacoEditor*, const QString&) {
    if (SelectedResult())
      StoreEditorText();
  };
  // No test of the selection is needed here: StoreEditorText returns at once when no hit is
  // selected.
  editor->OnChange = [this](TMonacoEditor*) { StoreEditorText(); };
  // A command key (Ctrl+S, F9) commits a name typed before it, ahead of its
  // command: the editor answers requests for its text in order, so this
  // answer comes after the one for the last letter and before the command.
  editor->OnKeyDown = [this](TMonacoEditor* Sender, const QString& EventJSON) {
    const TTextSearchResultData* selected = SelectedResult();
    if (selected && TAppTextSearch::NamesDocument(*selected) && IsEditorShortcutEvent(EventJSON)) {
      // The answer to GetValue comes through a callback, so the panel is checked again before it
      // is used. By then the answers to earlier requests have updated FPendingEdit, which is what
      // CommitEdit stores.
      const QPointer<TAppSearchDockForm> alive(this);
      Sender->GetValue([alive](TMonacoEditor*, const QString&) {
        if (alive)
          alive->CommitEdit();
      });
    }
    HandleEditorShortcut(EventJSON, Sender);
  };
  // The app's JavaScript metadata is loaded into the editor here and not in SetAppModuleRef, so
  // the app has to be set before the editor is created.
  editor->OnCreated = [this](TMonacoEditor* Sender) {
    if (FAppModuleRef) {
      TMonacoMetadataTarget target(Sender);
      FAppModuleRef->ResetEditorJavaScriptMetadata(&target);
    }
    Sender->Options().Placeholder.clear();
    Sender->UpdateOptions();
  };
  connect(FCodeEditorForm->HelpAction(), &QAction::triggered, this, [] { ShowProgramHelpTopic(OWN::SearchHelpTopic); });
  auto* editorLayout = new QVBoxLayout(editorPanel);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->addWidget(FSearchResultLabel);
  editorLayout->addWidget(FCodeEditorForm, 1);

  auto* resultsPanel = new QWidget(this);
  resultsPanel->setObjectName(QStringLiteral("ResultsPanel"));
  FResultsLabel = new QLabel(Shared::Translate(QStringLiteral("Search results")), resultsPanel);
  FResultsLabel->setObjectName(QStringLiteral("ResultsLabel"));
  FResultsListBox = new QListWidget(resultsPanel);
  FResultsListBox->setObjectName(QStringLiteral("ResultsListBox"));
  FResultsListBox->setAccessibleName(Shared::Translate(QStringLiteral("Search results")));
  FResultsLabel->setBuddy(FResultsListBox);
  connect(FResultsListBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { ShowSearchResultFromListBox(FResultsListBox->row(Item)); });
  connect(FResultsListBox, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* Item) { OpenSearchResult(FResultsListBox->row(Item)); });
  auto* resultsLayout = new QVBoxLayout(resultsPanel);
  resultsLayout->setContentsMargins(0, 0, 0, 0);
  resultsLayout->addWidget(FResultsLabel);
  resultsLayout->addWidget(FResultsListBox, 1);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(editorPanel);
  splitter->addWidget(resultsPanel);
  // Only the editor panel has a stretch factor, so extra height goes to it and the results list
  // keeps its own.
  splitter->setStretchFactor(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(searchPanel);
  layout->addWidget(splitter, 1);

  if (Shared::ProgramConfig)
    FSearchComboBox->addItems(Shared::ProgramConfig->History.Searchs);
  // Adding items to an empty combo box selects the first one; this clears the box again, so the
  // panel does not open with the last search typed in.
  FSearchComboBox->setCurrentText(QString());
  // Leaving the result editor commits what was typed there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
    // True for the editor form and anything inside it. A null widget, which Qt passes when the
    // focus leaves the program, counts as outside, so switching to another program commits too.
    const auto InEditor = [this](const QWidget* Widget) {
      return Widget && (Widget == FCodeEditorForm || FCodeEditorForm->isAncestorOf(Widget));
    };
    // A panel that is no longer visible commits without saying that a hit is gone. Entering the
    // editor forgets the last refusal, so the same wrong name typed again is reported again; moves
    // of the focus within the editor do neither.
    if (InEditor(Old) && !InEditor(Now))
      CommitEdit(isVisible());
    else if (InEditor(Now) && !InEditor(Old))
      FRefusedEdit.reset();
  });
}

TAppSearchDockForm::~TAppSearchDockForm()
{
  FCancelSearch = true;
  FAppModuleRef = nullptr;
}

// The app is not owned. With null, StartSearch starts nothing and OpenSearchResult returns at
// once.
void TAppSearchDockForm::SetAppModuleRef(TAppModule* App) { FAppModuleRef = App; }

void TAppSearchDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  FSearchComboBox->setFocus();
  // Started at show and not in the constructor, so a panel that is built but not shown does not
  // start an editor.
  FCodeEditorForm->Editor()->Start();
}

void TAppSearchDockForm::hideEvent(QHideEvent* Event)
{
  // Hidden as its app closes too: a hit gone with it is no news.
  CommitEdit(false);
  QWidget::hideEvent(Event);
}

bool TAppSearchDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

void TAppSearchDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  if (!TVclUtils::TakeHelpKeyRelease(Event, [] { ShowProgramHelpTopic(OWN::SearchHelpTopic); }))
    QWidget::keyReleaseEvent(Event);
}

bool TAppSearchDockForm::eventFilter(QObject* Watched, QEvent* Event)
{
  // Both watched objects lead here, and only the release of Return or of the keypad's Enter is
  // taken; returning true ends the key at this point.
  if ((Watched == FSearchComboBox || Watched == FSearchComboBox->lineEdit()) && Event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      StartSearch();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// Puts Text at the front and drops the oldest entries beyond Max. An entry equal but for letter
// case keeps its place and its spelling. With Max 3, adding "d" to a, b, c leaves d, a, b; a
// negative Max sets no limit, and 0 leaves the list empty.
void TAppSearchDockForm::AddToHistory(QStringList& History, const QString& Text, int Max)
{
  for (const QString& entry : History)
    if (entry.compare(Text, Qt::CaseInsensitive) == 0)
      return;
  History.prepend(Text);
  while (Max >= 0 && History.size() > Max)
    History.removeLast();
}

void TAppSearchDockForm::StartSearch()
{
  // Done before anything else, so that a name still pending is in the app when the search reads
  // it.
  CommitEdit();
  // This call comes from inside the running search, through the messages it lets through. It only
  // asks for the stop: the outer StartSearch is still on the stack, and its EndSearch enables the
  // button again.
  if (FIsSearching) {
    FIsSearching = false;
    FCancelSearch = true;
    FSearchButton->setEnabled(false);
    return;
  }
  TTextSearchOptions options;
  // Spaces around the text are not searched: "  foo " looks for "foo", and spaces alone count as
  // no text.
  options.Text = FSearchComboBox->currentText().trimmed();
  options.CaseSensitive = FUseMatchCaseButton->isChecked();
  options.WholeWords = FUseWholeWordsButton->isChecked();
  if (options.Text.isEmpty() || !FAppModuleRef) {
    FSearchComboBox->setFocus();
    return;
  }
  // Cleared only once a search is certain to run, so an empty search text leaves the earlier hits
  // in place. Both lists go together, as rows are used as indexes into FResults.
  FResults.clear();
  FResultsListBox->clear();
  if (Shared::ProgramConfig) {
    QStringList& history = Shared::ProgramConfig->History.Searchs;
    if (!history.contains(options.Text, Qt::CaseInsensitive)) {
      AddToHistory(history, options.Text, Shared::ProgramConfig->History.MaxSearchs);
      FSearchComboBox->insertItem(0, options.Text);
    }
  }
  FOptions = options;
  FIsSearching = true;
  FCancelSearch = false;
  FSearchButton->setText(Shared::Translate(QStringLiteral("Cancel")));
  FResultsLabel->setText(Shared::Translate(QStringLiteral("Search results")));
  FSearchResultLabel->setText(Shared::Translate(QStringLiteral("Search result editor")));
  const TWaitCursor waitCursor;
  TAppModule* app = FAppModuleRef;
  // Taken while the app is known to be there; after the search it is looked up by this value and
  // not through the pointer.
  const QString appGUID = app->GUID();
  // The run lets messages through after every item: registered for its
  // whole length (the messages at its end included), closing this app or
  // the program asks to cancel it and closes once it has returned, instead
  // of freeing the app and this panel under it.
  FCancelledForClose = false;
  const QPointer<TAppSearchDockForm> alive(this);
  TBusyOperation operation(TBusyOperations::Program(),
                           Shared::Format(Shared::Translate(QStringLiteral("Search in %s")), {app->AppName()}), [this, alive] {
                             if (!alive)
                               return;
                             FCancelSearch = true;
                             FCancelledForClose = true;
                           },
                           app);
  app->InTextSearch = true;
  const bool finished = TAppTextSearch::Search(app, options, FResults, [this, alive] {
    // Hits appear as they are found.
    for (int i = FResultsListBox->count(); i < FResults.size(); ++i)
      FResultsListBox->addItem(FResults.at(i).LineText());
    // Lets the Cancel click, repaints and close requests through; they may set FCancelSearch or
    // end the panel before this returns.
    QCoreApplication::processEvents();
    // The panel is tested first, because FCancelSearch is a member and cannot be read once the
    // panel is gone.
    return alive && !FCancelSearch;
  });
  // Both are kept by the registration; looked up again all the same, as
  // nothing held across the messages above is trusted blindly.
  if (IOpenApps* apps = OpenApps())
    for (TAppModule* open : apps->AppsList())
      if (open->GUID() == appGUID)
        open->InTextSearch = false;
  // From here on members are used again, which needs the panel to be still there.
  if (!alive)
    return;
  // Adds the hits found since the last progress call. Starting at the row count avoids listing any
  // twice: with 3 rows and 5 hits, only hits 3 and 4 are added.
  for (int i = FResultsListBox->count(); i < FResults.size(); ++i)
    FResultsListBox->addItem(FResults.at(i).LineText());
  EndSearch(!finished);
}

// Puts the panel back to rest and presents the outcome. A cancelled search keeps what it found:
// cancelled after 4 hits, it still lists them and shows the first.
void TAppSearchDockForm::EndSearch(bool Cancelled)
{
  FIsSearching = false;
  FCancelSearch = false;
  FSearchButton->setEnabled(true);
  FSearchButton->setText(Shared::Translate(QStringLiteral("Search")));
  // Cancelled because the app or the program closes: nothing to tell.
  const bool quiet = FCancelledForClose;
  // Reset before any message is shown, with the value kept in quiet, so the mark of this run does
  // not carry over to the next.
  FCancelledForClose = false;
  if (Cancelled) {
    FSearchLabel->setText(Shared::Translate(QStringLiteral("Search text")));
    FSearchResultLabel->setText(Shared::Translate(QStringLiteral("Search result editor")));
    if (!quiet)
      MessageDlg().ShowInformation(QStringLiteral("The search has been cancelled!"));
  }
  if (!FResults.isEmpty()) {
    ShowResultsCount();
    FResultsListBox->setCurrentRow(0);
    // Called directly because setCurrentRow does not emit itemClicked, the signal that otherwise
    // shows a hit.
    ShowSearchResultFromListBox(0);
    return;
  }
  // Reached without hits only. A completed search empties the editor, while a cancelled one leaves
  // its text alone.
  if (!Cancelled) {
    FCodeEditorForm->Editor()->SetValue(QString());
    MessageDlg().ShowInformation(
        QStringLiteral("No results found! Please, try with other search text or modify the search filters."));
  }
  FSearchComboBox->setFocus();
  // With the text selected, typing replaces the search at once.
  FSearchComboBox->lineEdit()->selectAll();
}

void TAppSearchDockForm::ShowResultsCount()
{
  FResultsLabel->setText(Shared::Format(Shared::Translate(QStringLiteral("Search results (%d matched found)")), {FResults.size()}));
}

// The hit of the selected row, or null. The pointer leads into FResults and holds only until that
// list changes, so code that waits for an answer copies the hit first.
TTextSearchResultData* TAppSearchDockForm::SelectedResult()
{
  const int row = FResultsListBox->currentRow();
  const QListWidgetItem* item = FResultsListBox->currentItem();
  // A current row may exist without being selected, hence both tests; the range test covers a row
  // that has no hit behind it.
  return item && item->isSelected() && row >= 0 && row < FResults.size() ? &FResults[row] : nullptr;
}

void TAppSearchDockForm::ShowSearchResultFromListBox(int Index)
{
  // The pending name belongs to the hit shown so far, so it is stored before the editor gets
  // another text.
  CommitEdit();
  if (Index < 0 || Index >= FResults.size())
    return;
  // A copy, since the callback below needs the hit after this method has returned, when a new
  // search may have cleared FResults.
  const TTextSearchResultData hit = FResults.at(Index);
  FSearchResultLabel->setText(Shared::Format(Shared::Translate(QStringLiteral("Editing %s")), {FResultsListBox->item(Index)->text()}));
  TMonacoEditor* editor = FCodeEditorForm->Editor();
  editor->Options().Language = hit.EditorLanguage();
  editor->UpdateOptions();
  QString text;
  // The text is read from the app now and not kept from the search, so edits made since then are
  // shown.
  if (!TAppTextSearch::Read(hit, text)) {
    MessageDlg().ShowInformation(
        OWN::ViewGone(hit) ? QStringLiteral("Sorry, but this result is no more available, since the view do not exists anymore!")
                 : QStringLiteral("Sorry, but this result is no more available, since the control do not exists anymore!"));
    return;
  }
  // The match is looked up in the editor only after the text is there. Case and whole words come
  // from the hit, not from the toggle buttons, which may have been changed since the search.
  // Setting the focus also counts as entering the editor.
  editor->SetValue(text, [hit](TMonacoEditor* Sender) {
    Sender->Search(hit.SearchQuery, true, false, hit.CaseSensitive, hit.WholeWords);
    Sender->SetFocus();
  });
}

namespace {
namespace OWN {

void ShowSearchHitGone(const TTextSearchResultData& Hit)
{
  MessageDlg().ShowInformation(
      ViewGone(Hit)
          ? QStringLiteral("Sorry, but this search result is no more available, because the app view do not exists anymore!")
          : QStringLiteral("Sorry, but this search result is no more available, because the control do not exists anymore!"));
}

} // namespace OWN
} // namespace

// Stores what the editor holds into the selected hit. A plain text is written at every change; a
// text that names a document only updates FPendingEdit.
void TAppSearchDockForm::StoreEditorText()
{
  const TTextSearchResultData* selected = SelectedResult();
  if (!selected)
    return;
  // The text comes later; it belongs to the hit selected now.
  const TTextSearchResultData hit = *selected;
  const QPointer<TAppSearchDockForm> alive(this);
  FCodeEditorForm->Editor()->GetValue([hit, alive](TMonacoEditor*, const QString& Value) {
    // A name is stored whole, when the edit is committed: the letters
    // typed on the way name no document, and each would be refused.
    if (alive && TAppTextSearch::NamesDocument(hit)) {
      // Typing back to the stored name leaves nothing to commit: with "Main" stored, "Main2"
      // becomes pending and "Main" again drops it. When the target can no longer be read, the edit
      // stays pending and CommitEdit reports it.
      QString stored;
      if (TAppTextSearch::Read(hit, stored) && stored == Value)
        alive->FPendingEdit.reset();
      else
        alive->FPendingEdit = TPendingEdit{hit, Value};
      // Typed before the editor was left, read after: committed now,
      // unless it is what leaving it committed and was refused.
      QWidget* focused = QApplication::focusWidget();
      // The focus left before this answer came, so the commit made on leaving did not have this
      // text, and no later one is certain to come soon.
      if (!focused || !alive->FCodeEditorForm->isAncestorOf(focused)) {
        const std::optional<TPendingEdit>& refused = alive->FRefusedEdit;
        // The same text for the same place was just refused: it is dropped, and CommitEdit below
        // then finds nothing to do, so the error is not shown twice.
        if (refused && refused->Hit.SamePlace(hit) && refused->Text == Value)
          alive->FPendingEdit.reset();
        alive->CommitEdit();
      }
      return;
    }
    // Write fails in two ways, told apart by this text: a reason means the app refused the value,
    // an empty one means the target is gone.
    QString refused;
    if (TAppTextSearch::Write(hit, Value, &refused))
      return;
    if (!refused.isEmpty()) {
      MessageDlg().ShowError(refused);
      return;
    }
    OWN::ShowSearchHitGone(hit);
  });
}

// Stores the pending edit, if there is one. It works on the hit kept in the edit and not on the
// selected row, so it is right even after the selection has moved or the results were cleared.
void TAppSearchDockForm::CommitEdit(bool SayWhenGone)
{
  if (!FPendingEdit)
    return;
  // Taken first: the message below moves the focus, which commits again.
  const TPendingEdit edit = *FPendingEdit;
  FPendingEdit.reset();
  QString refused;
  if (TAppTextSearch::Write(edit.Hit, edit.Text, &refused))
    return;
  if (refused.isEmpty()) {
    if (SayWhenGone)
      OWN::ShowSearchHitGone(edit.Hit);
    return;
  }
  // Noted before the message is shown: a text request still under way may be answered while the
  // message is open, and StoreEditorText then needs to recognise the refused text.
  FRefusedEdit = edit;
  MessageDlg().ShowError(refused);
  // The editor shows what the app holds again, when it still shows that hit.
  const TTextSearchResultData* selected = SelectedResult();
  QString stored;
  // The selection may have moved meanwhile, and the editor then shows another hit whose text must
  // stay. SamePlace ignores the search options, so a hit of the same place from a newer search
  // also counts.
  if (selected && selected->SamePlace(edit.Hit) && TAppTextSearch::Read(edit.Hit, stored))
    FCodeEditorForm->Editor()->SetValue(stored);
}

// Takes the hit to the place where it is edited. Events and user functions are settled first; what
// is left is a property, of the app or of a control.
void TAppSearchDockForm::OpenSearchResult(int Index)
{
  if (Index < 0 || Index >= FResults.size() || !FAppModuleRef || !OpenApps())
    return;
  const TTextSearchResultData& hit = FResults.at(Index);
  const TDesignObject object = TAppTextSearch::ObjectOf(hit);
  TAppMainDockForm* host = TAppMainDockForm::OfApp(FAppModuleRef);
  // The object is gone or the app has no dock window: nothing is opened and nothing is said.
  if (object.IsNull() || !host)
    return;
  if (hit.IsEvent()) {
    host->ShowControlCode(object);
    return;
  }
  if (hit.IsUserFunction()) {
    // The name is handed over first, and the panel is asked to go to that function only after it
    // has been docked as a tab.
    host->AppFunctionsDockForm()->SetQueryFunctionName(hit.Name);
    TDockingUtils::DockAsTabbedDoc(host->AppDockSite(), host->AppFunctionsDockPanel());
    host->AppFunctionsDockForm()->SetFunctionByQueriedFunction();
    return;
  }
  // A long text opens in its editor; any other property in the property
  // panel.
  QStringList editable;
  // The editable properties come as one comma-separated string: "Html,Style" gives two names. A
  // control that does not implement IEditableProps leaves the list empty, and its hit goes to the
  // property panel.
  if (hit.IsAppProperty())
    editable = FAppModuleRef->GetEditableProps().split(QLatin1Char(','));
  else if (const auto* props = dynamic_cast<const IEditableProps*>(object.Control()))
    editable = props->GetEditableProps().split(QLatin1Char(','), Qt::SkipEmptyParts);
  // The name has to match an entry exactly, letter case included.
  if (editable.contains(hit.Name)) {
    host->ShowControlProp(object, hit.Name, TControlsUtils::GetEditorKindFromControlProp(hit.Name));
    return;
  }
  host->InspectObject(object, true);
  host->AppControlPropsDockPanel()->Show();
}

} // namespace Vantaro::Designtime
