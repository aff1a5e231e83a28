/*
 * Edits the user functions of one app: toolbar, filter, code editor, description box and argument
 * table act on the function whose name is selected in the list. The list holds names alone, so
 * handlers look the definition up in the app module by name, and the panel stores no pointer to
 * it. Edits go into the definition and then through FunctionChanged, which marks the app edited
 * and, on request, drops the cached fragment. FLoading mutes the signals caused by the panel's own
 * filling of the list and the description. A queried function name waits until the panel is
 * visible.
 */
#include "designtime/panels/appfunctionspanel.h"

#include "designtime/panels/paneldialogs.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/monacobrowserform.h"
#include "editor/monacoeditor.h"
#include "editor/monacoeditorform.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QString FunctionsHelpTopic = QStringLiteral("app-user-functions.html");

} // namespace OWN
} // namespace

// The actions come first because the toolbar and the context menus share them. UpdateActions must
// stay last: it reads the function list and the argument table and finds the actions by object
// name, so all of them must exist by then.
TAppFunctionsDockForm::TAppFunctionsDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("AppFunctionsDockForm"));
  setAccessibleName(Shared::Translate(QStringLiteral("App Functions")));

  QToolBar* bar = TPanelUtils::NewToolBar(this, QStringLiteral("FunctionsToolBar"));
  QAction* newFunction = NewAction(QStringLiteral("NewFunctionAction"), QStringLiteral("New function"),
                                   QStringLiteral("Add a new function to the app"), QStyle::SP_FileIcon);
  QAction* editFunction = NewAction(QStringLiteral("EditFunctionNameAction"), QStringLiteral("Edit function"),
                                    QStringLiteral("Edit the selected function name"), QStyle::SP_FileDialogDetailedView);
  QAction* removeFunction = NewAction(QStringLiteral("RemoveFunctionAction"), QStringLiteral("Remove function"),
                                      QStringLiteral("Remove the selected function"), QStyle::SP_TrashIcon);
  QAction* newArgument = NewAction(QStringLiteral("NewArgumentAction"), QStringLiteral("New argument"),
                                   QStringLiteral("Add a new argument to the selected function"), QStyle::SP_FileDialogNewFolder);
  QAction* moveUp = NewAction(QStringLiteral("MoveArgUpAction"), QStringLiteral("Move argument up"),
                              QStringLiteral("Move up the selected function's argument"), QStyle::SP_ArrowUp);
  QAction* moveDown = NewAction(QStringLiteral("MoveArgDownAction"), QStringLiteral("Move argument down"),
                                QStringLiteral("Move down the selected function's argument"), QStyle::SP_ArrowDown);
  QAction* editArgument = NewAction(QStringLiteral("EditArgumentNameAction"), QStringLiteral("Edit argument"),
                                    QStringLiteral("Edit the selected function argument"), QStyle::SP_FileDialogContentsView);
  QAction* removeArgument = NewAction(QStringLiteral("RemoveArgumentAction"), QStringLiteral("Remove argument"),
                                      QStringLiteral("Remove the selected function argument"), QStyle::SP_DialogDiscardButton);
  // The order of this list is the order of the buttons on the bar.
  for (QAction* action : {newFunction, editFunction, removeFunction, newArgument, moveUp, moveDown, editArgument,
                          removeArgument}) {
    // The action has to be on the bar before widgetForAction can find its button. For a plain
    // action QToolBar makes a QToolButton, which is what the cast below relies on.
    bar->addAction(action);
    // Only the two "New" commands show their captions.
    if (action != newFunction && action != newArgument)
      static_cast<QToolButton*>(bar->widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  connect(newFunction, &QAction::triggered, this, &TAppFunctionsDockForm::NewFunction);
  connect(editFunction, &QAction::triggered, this, &TAppFunctionsDockForm::RenameFunction);
  connect(removeFunction, &QAction::triggered, this, &TAppFunctionsDockForm::RemoveFunction);
  connect(newArgument, &QAction::triggered, this, &TAppFunctionsDockForm::NewArgument);
  // MoveArgument looks only at the sign of its argument: negative moves the row up, anything else
  // moves it down.
  connect(moveUp, &QAction::triggered, this, [this] { MoveArgument(-1); });
  connect(moveDown, &QAction::triggered, this, [this] { MoveArgument(1); });
  connect(editArgument, &QAction::triggered, this, &TAppFunctionsDockForm::EditArgument);
  connect(removeArgument, &QAction::triggered, this, &TAppFunctionsDockForm::RemoveArgument);

  FFilterEdit = new TFilterEdit(QStringLiteral("FilterEdit"),
                                Shared::Translate(QStringLiteral("Write here to filter the app user functions")), this);
  // No name is passed, so typing in the filter selects the first function that matches instead of
  // keeping the earlier selection.
  connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { RefreshFunctionsList(); });
  FFunctionsListBox = new QListWidget(this);
  FFunctionsListBox->setObjectName(QStringLiteral("FunctionsListBox"));
  FFunctionsListBox->setAccessibleName(Shared::Translate(QStringLiteral("Functions")));
  // The list sorts its rows itself, so a row number is not an index into AppFunctions. Go from a
  // row to its function by the text, as SelectedFunction does.
  FFunctionsListBox->setSortingEnabled(true);
  // Clearing and refilling the list changes the current row too. RefreshFunctionsList raises
  // FLoading for that time and shows the final selection once when it is done.
  connect(FFunctionsListBox, &QListWidget::currentRowChanged, this, [this] {
    if (FLoading)
      return;
    ShowSelectedFunctionData();
    UpdateActions();
  });
  connect(FFunctionsListBox, &QListWidget::itemDoubleClicked, this, [this] { RenameFunction(); });

  // The code editor host, created without a parent and placed here.
  FCodeEditorForm = new TMonacoEditorForm();
  // Gives the form an owner at once; the vertical splitter below takes it over as its child.
  FCodeEditorForm->setParent(this);
  FCodeEditorForm->setObjectName(QStringLiteral("CodeEditorForm"));
  FCodeEditorForm->setAccessibleName(Shared::Translate(QStringLiteral("Function code")));
  TMonacoEditor* editor = FCodeEditorForm->Editor();
  // The language and the directory are set here, before showEvent calls Start on the editor.
  editor->Options().Language = QStringLiteral("javascript");
  editor->SetEditorDirPath(Shared::TProgramPaths::GetMonacoEditorDirPath());
  // A key release and a change report may both ask for the same text. StoreEditorCode compares it
  // with the stored code, so the second one changes nothing.
  editor->OnKeyUp = [this](TMonacoEditor*, const QString&) {
    if (SelectedFunction())
      StoreEditorCode();
  };
  editor->OnChange = [this](TMonacoEditor*) { StoreEditorCode(); };
  // The metadata and the selected code are sent to the editor again when it reports that it has
  // been created; see CodeEditorCreated.
  editor->OnCreated = [this](TMonacoEditor*) { CodeEditorCreated(); };
  connect(FCodeEditorForm->HelpAction(), &QAction::triggered, this, [] { ShowProgramHelpTopic(OWN::FunctionsHelpTopic); });

  auto* descriptionLabel = new QLabel(Shared::Translate(QStringLiteral("Function description")), this);
  FDescriptionMemo = new QPlainTextEdit(this);
  FDescriptionMemo->setObjectName(QStringLiteral("DescriptionMemo"));
  FDescriptionMemo->setAccessibleName(descriptionLabel->text());
  descriptionLabel->setBuddy(FDescriptionMemo);
  // QPlainTextEdit emits textChanged for setPlainText as well as for typing, so DescriptionEdited
  // has to test FLoading.
  connect(FDescriptionMemo, &QPlainTextEdit::textChanged, this, &TAppFunctionsDockForm::DescriptionEdited);

  auto* argumentsLabel = new QLabel(Shared::Translate(QStringLiteral("Function arguments")), this);
  FArgumentsListView = new QTreeWidget(this);
  FArgumentsListView->setObjectName(QStringLiteral("ArgumentsListView"));
  FArgumentsListView->setAccessibleName(argumentsLabel->text());
  argumentsLabel->setBuddy(FArgumentsListView);
  FArgumentsListView->setRootIsDecorated(false);
  FArgumentsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells are not edited in place. Changes go through EditArgument, whose dialog gets the other
  // names and the function's code to check against.
  FArgumentsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FArgumentsListView->setHeaderLabels({Shared::Translate(QStringLiteral("Argument Name")), Shared::Translate(QStringLiteral("Argument Type")),
                                       Shared::Translate(QStringLiteral("Argument Description"))});
  connect(FArgumentsListView, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
  // A click on the current row selects it without making it current again.
  connect(FArgumentsListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  connect(FArgumentsListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditArgument(); });

  // The shared context menus.
  for (QWidget* widget : {static_cast<QWidget*>(FFunctionsListBox), static_cast<QWidget*>(bar),
                          static_cast<QWidget*>(FDescriptionMemo)}) {
    // With this policy a widget shows its own actions as its context menu. They are the same
    // QAction objects as on the toolbar, so one setEnabled call in UpdateActions covers both
    // places.
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    widget->addActions({newFunction, editFunction, removeFunction});
  }
  // A separator in a menu made from widget actions is itself an action, placed by its position in
  // the list below.
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  FArgumentsListView->setContextMenuPolicy(Qt::ActionsContextMenu);
  FArgumentsListView->addActions({newArgument, editArgument, removeArgument, separator, moveUp, moveDown});

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(FFilterEdit);
  leftLayout->addWidget(FFunctionsListBox, 1);
  // The user can drag the left column between 241 and 400 pixels wide.
  left->setMinimumWidth(241);
  left->setMaximumWidth(400);
  auto* bottom = new QWidget(this);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(descriptionLabel);
  bottomLayout->addWidget(FDescriptionMemo);
  bottomLayout->addWidget(argumentsLabel);
  bottomLayout->addWidget(FArgumentsListView);
  auto* vertical = new QSplitter(Qt::Vertical, this);
  vertical->addWidget(FCodeEditorForm);
  vertical->addWidget(bottom);
  // Index 0 is the code editor, so it takes the extra height when the panel grows.
  vertical->setStretchFactor(0, 1);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(vertical);
  // Index 1 is the right side, so extra width goes to the code and not to the function list.
  splitter->setStretchFactor(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(splitter, 1);
  // With nothing selected yet this turns off the seven actions that need a function. New function
  // stays enabled, and NewFunction itself returns when there is no app.
  UpdateActions();
}

// The app module is not deleted here: the panel only refers to it and does not own it.
TAppFunctionsDockForm::~TAppFunctionsDockForm() { FAppModuleRef = nullptr; }

// Makes an action owned by the panel and not yet on any bar. Name becomes the object name that
// Action searches for. Caption and Hint come in untranslated and are translated here, and Icon is
// a QStyle::StandardPixmap value passed as an int.
QAction* TAppFunctionsDockForm::NewAction(const QString& Name, const QString& Caption, const QString& Hint, int Icon)
{
  auto* action = new QAction(style()->standardIcon(QStyle::StandardPixmap(Icon)), Shared::Translate(Caption), this);
  action->setObjectName(Name);
  action->setToolTip(Shared::Translate(Hint));
  return action;
}

// Searches the panel's whole object tree and gives null for an unknown name. UpdateActions uses
// the result directly, so an action renamed in the constructor must be renamed there and in
// MoveArgument too.
QAction* TAppFunctionsDockForm::Action(const QString& Name) const { return findChild<QAction*>(Name); }

void TAppFunctionsDockForm::SetAppModuleRef(TAppModule* App)
{
  // Stored before the refresh, which reads the functions from it and selects the first one.
  FAppModuleRef = App;
  RefreshFunctionsList();
}

// Runs each time the panel becomes visible, so functions added or renamed elsewhere appear then.
// The refresh selects the queried function, or the first row when none was asked for.
void TAppFunctionsDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  RefreshFunctionsList(FQueryFunctionName);
  // Cleared only after the refresh, which gets this very field by reference; clearing it earlier
  // would lose the name. Once cleared, the next show does not jump back to it.
  FQueryFunctionName.clear();
  FCodeEditorForm->Editor()->Start();
}

bool TAppFunctionsDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

// The second half of the F1 handling: event claims the key, and the release opens the help topic
// here. Other keys go on to the base class.
void TAppFunctionsDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  if (!TVclUtils::TakeHelpKeyRelease(Event, [] { ShowProgramHelpTopic(OWN::FunctionsHelpTopic); }))
    QWidget::keyReleaseEvent(Event);
}

// While the panel is hidden the name is only kept, and showEvent uses it later. On a visible panel
// no show event will come, so the selection happens now.
void TAppFunctionsDockForm::SetQueryFunctionName(const QString& Name)
{
  FQueryFunctionName = Name;
  if (isVisible())
    SetFunctionByQueriedFunction();
}

void TAppFunctionsDockForm::SetFunctionByQueriedFunction()
{
  // Without a queried name the list is left alone, which keeps the user's selection. A name that
  // is missing from the list, or hidden by the filter, selects the first row.
  if (!FQueryFunctionName.isEmpty())
    RefreshFunctionsList(FQueryFunctionName);
  FQueryFunctionName.clear();
}

void TAppFunctionsDockForm::ResetEditorJavaScriptMetadata()
{
  if (!FAppModuleRef)
    return;
  // The target wraps this panel's editor and lives only for this call, during which the app module
  // writes its declarations into it.
  TMonacoMetadataTarget target(FCodeEditorForm->Editor());
  FAppModuleRef->ResetEditorJavaScriptMetadata(&target);
}

// Called by the editor when it has been created. The metadata goes in before the code, and
// ShowSelectedFunctionData then sends the selected function's code to the editor that now exists.
void TAppFunctionsDockForm::CodeEditorCreated()
{
  FCodeEditorIsCreated = true;
  ResetEditorJavaScriptMetadata();
  ShowSelectedFunctionData();
  TMonacoEditor* editor = FCodeEditorForm->Editor();
  editor->Options().Placeholder.clear();
  // Changing Options alone is not enough here: this call passes the emptied placeholder on to the
  // editor.
  editor->UpdateOptions();
}

// A list can have a current item that is not selected, for example after its selection was
// cleared. Both are tested, so an empty result means that no function is selected.
QString TAppFunctionsDockForm::SelectedName() const
{
  const QListWidgetItem* item = FFunctionsListBox->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// Compares names exactly, letter case included. The pointer belongs to AppFunctions, so use it at
// once and look it up again after anything that may remove functions.
TAppFunctionDefinition* TAppFunctionsDockForm::FunctionByName(const QString& Name) const
{
  if (!FAppModuleRef || Name.isEmpty())
    return nullptr;
  for (const auto& function : FAppModuleRef->AppFunctions)
    if (function->Name == Name)
      return function.get();
  return nullptr;
}

TAppFunctionDefinition* TAppFunctionsDockForm::SelectedFunction() const { return FunctionByName(SelectedName()); }

// Works out from scratch which actions apply, so it can be called after any change of selection or
// rows. MoveArgument also relies on the result as its range check.
void TAppFunctionsDockForm::UpdateActions()
{
  const bool function = SelectedFunction() != nullptr;
  const int rows = FArgumentsListView->topLevelItemCount();
  QTreeWidgetItem* current = FArgumentsListView->currentItem();
  // A current row that is not selected counts as no row, which gives -1 and turns off the four
  // actions that act on a row.
  const int row = current && current->isSelected() ? FArgumentsListView->indexOfTopLevelItem(current) : -1;
  Action(QStringLiteral("EditFunctionNameAction"))->setEnabled(function);
  Action(QStringLiteral("RemoveFunctionAction"))->setEnabled(function);
  Action(QStringLiteral("NewArgumentAction"))->setEnabled(function);
  // With three arguments, row 0 can only go down, row 1 both ways and row 2 only up, since 2 < 3 -
  // 1 is false. A single argument cannot move at all.
  Action(QStringLiteral("MoveArgUpAction"))->setEnabled(function && rows >= 2 && row > 0);
  Action(QStringLiteral("MoveArgDownAction"))->setEnabled(function && rows >= 2 && row >= 0 && row < rows - 1);
  Action(QStringLiteral("EditArgumentNameAction"))->setEnabled(function && row >= 0);
  Action(QStringLiteral("RemoveArgumentAction"))->setEnabled(function && row >= 0);
}

// Rebuilds the list from the app through the filter and selects Name, or the first row when Name
// is empty or not listed. The details are then shown for whatever is selected.
void TAppFunctionsDockForm::RefreshFunctionsList(const QString& Name)
{
  if (!FAppModuleRef)
    return;
  // From here on the list's row changes are ignored; otherwise the code and the description would
  // be loaded again for rows that are current only for a moment.
  FLoading = true;
  FFunctionsListBox->clear();
  for (const auto& function : FAppModuleRef->AppFunctions)
    if (FFilterEdit->Matches(function->Name))
      FFunctionsListBox->addItem(function->Name);
  if (FFunctionsListBox->count() > 0) {
    // Looked up after all names are in, because the sorted list may shift rows with each one
    // added.
    const int index = Name.isEmpty() ? -1 : TPanelUtils::IndexOfText(FFunctionsListBox, Name);
    FFunctionsListBox->setCurrentRow(index < 0 ? 0 : index);
  }
  FLoading = false;
  // The row signals were muted, so the details are shown by hand. With an empty list there is no
  // selected function, and the description, code and arguments become blank.
  ShowSelectedFunctionData();
  UpdateActions();
}

void TAppFunctionsDockForm::ShowSelectedFunctionData()
{
  const TAppFunctionDefinition* function = SelectedFunction();
  // Without the flag, loading a description would run DescriptionEdited as if the user had typed
  // it.
  FLoading = true;
  FDescriptionMemo->setPlainText(function ? function->Description : QString());
  FLoading = false;
  // The flag is already down here. StoreEditorCode needs no flag, because text equal to the stored
  // code is not taken for an edit.
  FCodeEditorForm->Editor()->SetValue(function ? function->Code : QString());
  ShowFunctionArguments();
}

void TAppFunctionsDockForm::ShowFunctionArguments()
{
  // Clearing the table drops its current row, so the actions that need an argument are worked out
  // again at the end.
  FArgumentsListView->clear();
  if (const TAppFunctionDefinition* function = SelectedFunction())
    for (const auto& argument : function->Arguments)
      FArgumentsListView->addTopLevelItem(
          new QTreeWidgetItem(QStringList{argument->Name, argument->AType, argument->Description}));
  UpdateActions();
}

// Makes the definition follow the table after a row was edited, removed or moved. The arguments
// are all created anew in row order, so no pointer to an earlier argument may be used after this
// call.
void TAppFunctionsDockForm::StoreArgumentsFromList()
{
  TAppFunctionDefinition* function = SelectedFunction();
  if (!function)
    return;
  function->Arguments.Clear();
  for (int i = 0; i < FArgumentsListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = FArgumentsListView->topLevelItem(i);
    TAppFunctionArgument* argument = function->Arguments.Add();
    // The columns 0, 1 and 2 must stay in the order in which ShowFunctionArguments fills them:
    // name, type, description.
    argument->Name = row->text(0);
    argument->AType = row->text(1);
    argument->Description = row->text(2);
  }
}

// The common end of every edit in this panel. It uses FAppModuleRef without a test, so there must
// be an app. DropCache is false for a description, for a new function and for a rename, which
// drops the old name's fragment itself.
void TAppFunctionsDockForm::FunctionChanged(const QString& Name, bool DropCache)
{
  // Tells the app that the completion data built earlier no longer matches its functions.
  FAppModuleRef->JSEditorReuseMetadata = false;
  if (DropCache)
    FAppModuleRef->RemoveFunctionCache(Name);
  TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
}

void TAppFunctionsDockForm::StoreEditorCode()
{
  // The value comes later; by then another function may be selected. It
  // belongs to the one selected now.
  const QString name = SelectedName();
  // Nothing is selected, so there is no function that the text could belong to.
  if (name.isEmpty())
    return;
  // The name is captured instead of a pointer, and looked up again when the value arrives. A
  // function removed or renamed in the meantime is not found, and its late text is dropped.
  FCodeEditorForm->Editor()->GetValue([this, name](TMonacoEditor*, const QString& Value) {
    TAppFunctionDefinition* function = FunctionByName(name);
    // Loading a function, or releasing a key that changed nothing, gives the same text. Stopping
    // here keeps that from marking the app as edited and dropping a valid fragment.
    if (!function || function->Code == Value)
      return;
    function->Code = Value;
    FunctionChanged(name, true);
  });
}

// Stores the description as it is typed, cut to MaxDescriptionLength. FLoading is up both when
// another function is being shown and when the cut text is put back below.
void TAppFunctionsDockForm::DescriptionEdited()
{
  if (FLoading)
    return;
  TAppFunctionDefinition* function = SelectedFunction();
  if (!function)
    return;
  QString text = TVclUtils::EditorText(FDescriptionMemo);
  // Pasting 1005 characters keeps the first 1000. The memo must be rewritten too, or it would show
  // text that is not stored.
  if (text.size() > MaxDescriptionLength) {
    text.truncate(MaxDescriptionLength);
    FLoading = true;
    FDescriptionMemo->setPlainText(text);
    // setPlainText leaves the cursor at the start, so it is moved to the end for further typing.
    FDescriptionMemo->moveCursor(QTextCursor::End);
    FLoading = false;
  }
  // A character typed at the end of a full description is cut off again, the text equals the
  // stored one, and the app is not marked as edited.
  if (function->Description == text)
    return;
  function->Description = text;
  // The description is in no compiled fragment.
  FunctionChanged(function->Name, false);
}

// Nothing is added to the app until the dialog is accepted, so cancelling leaves no trace.
void TAppFunctionsDockForm::NewFunction()
{
  if (!FAppModuleRef)
    return;
  TNewAppFunctionForm dialog(this);
  dialog.SetApp(FAppModuleRef);
  if (dialog.exec() != QDialog::Accepted)
    return;
  const QString name = dialog.FunctionNameEdit()->text();
  // An active filter could hide the new name, and the refresh below would then select a different
  // function. Clearing it first makes sure that the new one is listed.
  FFilterEdit->clear();
  TAppFunctionDefinition* function = FAppModuleRef->AppFunctions.Add();
  function->Name = name;
  // Nothing of a new function is cached yet.
  FunctionChanged(name, false);
  // Selects the new function before the editor gets the focus, so typing goes into its code.
  RefreshFunctionsList(name);
  FCodeEditorForm->Editor()->SetFocus();
}

// Renames in place: code, description and arguments stay in the same definition, and only the name
// under which they are found changes.
void TAppFunctionsDockForm::RenameFunction()
{
  const QString oldName = SelectedName();
  TAppFunctionDefinition* function = FunctionByName(oldName);
  if (!function)
    return;
  TNewAppFunctionForm dialog(this);
  dialog.setWindowTitle(Shared::Format(Shared::Translate(QStringLiteral("Rename \"%s\" function")), {oldName}));
  // Every other function counts, letter case ignored; the function itself
  // may change the case of its own name.
  dialog.SetApp(FAppModuleRef, FAppModuleRef->AppFunctions.IndexOf(function));
  dialog.FunctionNameEdit()->setText(oldName);
  if (dialog.exec() != QDialog::Accepted)
    return;
  const QString name = dialog.FunctionNameEdit()->text();
  // The comparison is exact, so changing only the case, such as total to Total, still counts as a
  // rename.
  if (name == oldName)
    return;
  function->Name = name;
  // The compiled fragment is kept under the old name, so it is removed by that name. Nothing has
  // been compiled under the new one, hence the false below.
  FAppModuleRef->RemoveFunctionCache(oldName);
  FunctionChanged(name, false);
  // The filter is not cleared here: if it hides the new name, the first listed function is
  // selected instead.
  RefreshFunctionsList(name);
}

// Works with a copy of the name, which stays usable after the definition is deleted.
void TAppFunctionsDockForm::RemoveFunction()
{
  const QString name = SelectedName();
  if (name.isEmpty() ||
      !MessageDlg().Confirm(
          Shared::Format(Shared::Translate(QStringLiteral("Do you want to remove the \"%s\" app function? This action cannot be undo.")),
                 {name}),
          Shared::TMsgDlgBtn::No))
    return;
  // Names do not repeat, so the search ends at the first match, and the loop does not go on over a
  // list that has just become shorter.
  for (int i = FAppModuleRef->AppFunctions.Count() - 1; i >= 0; --i)
    if (FAppModuleRef->AppFunctions[i]->Name == name) {
      FAppModuleRef->AppFunctions.Delete(i);
      FunctionChanged(name, true);
      break;
    }
  // Called without a name, so the first function left becomes the selected one.
  RefreshFunctionsList();
}

// Adds to the definition first and rebuilds the table from it. EditArgument, RemoveArgument and
// MoveArgument go the other way: they change the table and then store it.
void TAppFunctionsDockForm::NewArgument()
{
  TAppFunctionDefinition* function = SelectedFunction();
  if (!function)
    return;
  TFunctionArgumentsForm dialog(this);
  dialog.setWindowTitle(Shared::Format(Shared::Translate(QStringLiteral("New \"%s\" argument")), {function->Name}));
  // A second argument of one name would make the function's method, and
  // with it app.js, a syntax error.
  QStringList others;
  for (const auto& argument : function->Arguments)
    others.append(argument->Name);
  dialog.SetOtherArguments(others);
  // Its code must parse with the new argument, as the compile asks: an
  // argument named like a variable of the code would be declared twice.
  dialog.SetFunction(function->Name, function->Code, others);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // Appended at the end, so the existing arguments keep their positions. MoveArgument can change
  // the order afterwards.
  TAppFunctionArgument* argument = function->Arguments.Add();
  argument->Name = dialog.ArgumentNameEdit()->text();
  argument->AType = dialog.ArgumentType();
  argument->Description = dialog.ArgumentDescEdit()->text();
  ShowFunctionArguments();
  // The arguments are part of the compiled function, so its fragment is dropped although the code
  // itself is the same.
  FunctionChanged(function->Name, true);
}

// Takes the starting values from the table row, which mirrors the definition, and writes them back
// only when the dialog is accepted.
void TAppFunctionsDockForm::EditArgument()
{
  TAppFunctionDefinition* function = SelectedFunction();
  QTreeWidgetItem* row = FArgumentsListView->currentItem();
  if (!function || !row || !row->isSelected())
    return;
  TFunctionArgumentsForm dialog(this);
  dialog.setWindowTitle(Shared::Format(Shared::Translate(QStringLiteral("Edit \"%s\" argument")), {row->text(0)}));
  dialog.ArgumentNameEdit()->setText(row->text(0));
  dialog.ArgumentTypeComboBox()->setCurrentText(row->text(1));
  dialog.ArgumentDescEdit()->setText(row->text(2));
  // The dialog refuses, saying why, the name of another argument (the
  // row's own name stays acceptable), as a new argument's dialog does.
  const int index = FArgumentsListView->indexOfTopLevelItem(row);
  // For the arguments a, b and c with b being edited, this list is a and c, while the one below is
  // a, b and c. The first is for the check on repeated names, the second for parsing the code.
  QStringList others;
  for (int i = 0; i < FArgumentsListView->topLevelItemCount(); ++i)
    if (i != index)
      others.append(FArgumentsListView->topLevelItem(i)->text(0));
  dialog.SetOtherArguments(others);
  QStringList arguments;
  for (int i = 0; i < FArgumentsListView->topLevelItemCount(); ++i)
    arguments.append(FArgumentsListView->topLevelItem(i)->text(0));
  dialog.SetFunction(function->Name, function->Code, arguments);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // The row is changed first because StoreArgumentsFromList rebuilds the arguments from what the
  // table shows.
  row->setText(0, dialog.ArgumentNameEdit()->text());
  row->setText(1, dialog.ArgumentType());
  row->setText(2, dialog.ArgumentDescEdit()->text());
  StoreArgumentsFromList();
  FunctionChanged(function->Name, true);
}

void TAppFunctionsDockForm::RemoveArgument()
{
  TAppFunctionDefinition* function = SelectedFunction();
  QTreeWidgetItem* row = FArgumentsListView->currentItem();
  if (!function || !row || !row->isSelected())
    return;
  // Deleting a QTreeWidgetItem also takes it out of its tree, so the table no longer has the row
  // when it is stored next.
  delete row;
  StoreArgumentsFromList();
  FunctionChanged(function->Name, true);
  UpdateActions();
}

void TAppFunctionsDockForm::MoveArgument(int Delta)
{
  TAppFunctionDefinition* function = SelectedFunction();
  // The enabled state is the range check: UpdateActions turns the action off for the first or last
  // row, so the helpers below are not called when there is nowhere to go.
  if (!function || !Action(Delta < 0 ? QStringLiteral("MoveArgUpAction") : QStringLiteral("MoveArgDownAction"))->isEnabled())
    return;
  if (Delta < 0)
    TVclUtils::ListViewItemUp(FArgumentsListView);
  else
    TVclUtils::ListViewItemDown(FArgumentsListView);
  // The order of the arguments is the order of the rows, so the moved table is stored as a whole.
  StoreArgumentsFromList();
  FunctionChanged(function->Name, true);
  UpdateActions();
}

} // namespace Vantaro::Designtime
