/*
 * Keeps three views of the same data in step: the app's resource list, the rows shown for it and
 * the text of the selected value. RefreshResourcesList is the way the rows are rebuilt, and
 * ShowSelectedResource then loads the value of the chosen row; edits travel back through
 * ValueEdited, while the commands change the app themselves and refresh the rows. FLoading marks
 * text and rows set by code, so that they are not taken for typing. Rows are tied to resources by
 * name, never by position, and a changed resource is announced through ResourcesChanged.
 */
#include "designtime/panels/appresourcespanel.h"

#include "designtime/panels/paneldialogs.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TAppResourcesDockForm::TAppResourcesDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("AppResourcesDockForm"));
  setAccessibleName(Shared::Translate(QStringLiteral("App resources")));

  QToolBar* bar = TPanelUtils::NewToolBar(this, QStringLiteral("ResourcesToolBar"));
  FNewResourceAction = bar->addAction(style()->standardIcon(QStyle::SP_FileIcon), Shared::Translate(QStringLiteral("New resource")));
  FNewResourceAction->setObjectName(QStringLiteral("NewResourceAction"));
  FNewResourceAction->setToolTip(Shared::Translate(QStringLiteral("Add a new resource to the app")));
  FEditResourceNameAction =
      bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), Shared::Translate(QStringLiteral("Edit resource")));
  FEditResourceNameAction->setObjectName(QStringLiteral("EditResourceNameAction"));
  FEditResourceNameAction->setToolTip(Shared::Translate(QStringLiteral("Edit the selected resource name")));
  FRemoveResourceAction =
      bar->addAction(style()->standardIcon(QStyle::SP_TrashIcon), Shared::Translate(QStringLiteral("Remove resource")));
  FRemoveResourceAction->setObjectName(QStringLiteral("RemoveResourceAction"));
  FRemoveResourceAction->setToolTip(Shared::Translate(QStringLiteral("Remove the selected resource")));
  // Only "New resource" shows its caption.
  for (QAction* action : {FEditResourceNameAction, FRemoveResourceAction})
    if (QWidget* button = bar->widgetForAction(action))
      static_cast<QToolButton*>(button)->setToolButtonStyle(Qt::ToolButtonIconOnly);
  connect(FNewResourceAction, &QAction::triggered, this, &TAppResourcesDockForm::NewResource);
  connect(FEditResourceNameAction, &QAction::triggered, this, &TAppResourcesDockForm::RenameResource);
  connect(FRemoveResourceAction, &QAction::triggered, this, &TAppResourcesDockForm::RemoveResource);

  FFilterEdit = new TFilterEdit(QStringLiteral("FilterEdit"), Shared::Translate(QStringLiteral("Write here to filter the app resources")), this);
  // Each change of the filter refills the list without a name to look for, so the selection moves
  // to the first row that passes.
  connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { RefreshResourcesList(); });

  FResourcesListBox = new QListWidget(this);
  FResourcesListBox->setObjectName(QStringLiteral("ResourcesListBox"));
  FResourcesListBox->setAccessibleName(Shared::Translate(QStringLiteral("Resources")));
  // The rows are sorted while AppResources keeps its own order, so a row number must not be used
  // as an index into the app; IndexOfResource translates by name.
  FResourcesListBox->setSortingEnabled(true);
  // During a refill the rows come and go under FLoading, and the editor is left alone until the
  // refill picks its row. The actions are updated in both cases.
  connect(FResourcesListBox, &QListWidget::currentRowChanged, this, [this] {
    if (!FLoading)
      ShowSelectedResource();
    UpdateActions();
  });
  connect(FResourcesListBox, &QListWidget::itemDoubleClicked, this, [this] { RenameResource(); });

  FValueEditor = new QPlainTextEdit(this);
  FValueEditor->setObjectName(QStringLiteral("ValueEditor"));
  FValueEditor->setAccessibleName(Shared::Translate(QStringLiteral("Resource value")));
  TPanelUtils::SetupCodeBox(FValueEditor);
  // Two separate listeners hang on the same signal. ValueEdited ignores text set by code, but the
  // problem label has no such guard, so it is also brought up to date when another resource's
  // value is loaded.
  connect(FValueEditor, &QPlainTextEdit::textChanged, this, &TAppResourcesDockForm::ValueEdited);
  auto* valueProblem = TPanelUtils::NewProblemLabel(this, QStringLiteral("ValueProblemLabel"));
  // The app is read through the panel at each call, so the check follows a later SetAppModuleRef
  // without reconnecting.
  connect(FValueEditor, &QPlainTextEdit::textChanged, valueProblem,
          [this, valueProblem] { TPanelUtils::ShowValueProblem(valueProblem, FValueEditor, FAppModuleRef, true); });

  auto* tip = new QLabel(Shared::Translate(QStringLiteral(
                             "Remember that the value of an app resource must be a piece of Javascript, so, for "
                             "example, strings must be quoted; if you want to use multiple lines, you must separate "
                             "it with the right Javascript syntax; you can define arrays, objects, JSON, just by use "
                             "the appropriate Javascript syntax. See the app resources help topic for more information "
                             "and details.")),
                         this);
  tip->setObjectName(QStringLiteral("TipLabel"));
  tip->setWordWrap(true);

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(FFilterEdit);
  leftLayout->addWidget(FResourcesListBox, 1);
  left->setMinimumWidth(180);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(FValueEditor, 1);
  rightLayout->addWidget(valueProblem);
  rightLayout->addWidget(tip);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({241, 600});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(splitter, 1);
  UpdateActions();
}

// Only the pointer is dropped: the panel refers to the app but does not own it.
TAppResourcesDockForm::~TAppResourcesDockForm() { FAppModuleRef = nullptr; }

void TAppResourcesDockForm::SetAppModuleRef(TAppModule* App)
{
  FAppModuleRef = App;
  RefreshResourcesList();
}

// Refilling on each show picks up resources changed while the panel was hidden. A name queried in
// the meantime is selected here once; with none waiting, the first row is selected.
void TAppResourcesDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  RefreshResourcesList(FQueryResourceName);
  FQueryResourceName.clear();
}

bool TAppResourcesDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

// The other half of the claim made in event(): the topic opens when the key is released, and any
// release that is not the help key goes on to QWidget.
void TAppResourcesDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  if (!TVclUtils::TakeHelpKeyRelease(Event, [] { ShowProgramHelpTopic(QStringLiteral("app-resources.html")); }))
    QWidget::keyReleaseEvent(Event);
}

// On a hidden panel the name just waits in FQueryResourceName until showEvent uses it; a second
// call before that replaces the first.
void TAppResourcesDockForm::SetQueryResourceName(const QString& Name)
{
  FQueryResourceName = Name;
  if (isVisible())
    SetResourceByQueriedResource();
}

void TAppResourcesDockForm::SetResourceByQueriedResource()
{
  if (!FQueryResourceName.isEmpty())
    RefreshResourcesList(FQueryResourceName);
  FQueryResourceName.clear();
}

// A current row that is not selected counts as no selection. The empty string returned then
// disables the edit and remove actions and stops the commands that need a resource.
QString TAppResourcesDockForm::SelectedName() const
{
  const QListWidgetItem* item = FResourcesListBox->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// The comparison is exact, letter case included, which is enough because the names passed in were
// copied from the app into the list. The result of -1 also covers a panel without an app, so
// callers that check it may use FAppModuleRef without a test of their own.
int TAppResourcesDockForm::IndexOfResource(const QString& Name) const
{
  if (!FAppModuleRef)
    return -1;
  for (int i = 0; i < FAppModuleRef->AppResources.Count(); ++i)
    if (FAppModuleRef->AppResources[i]->Name == Name)
      return i;
  return -1;
}

void TAppResourcesDockForm::UpdateActions()
{
  const bool selected = !SelectedName().isEmpty();
  FEditResourceNameAction->setEnabled(selected);
  FRemoveResourceAction->setEnabled(selected);
}

void TAppResourcesDockForm::RefreshResourcesList(const QString& Name)
{
  if (!FAppModuleRef)
    return;
  // Clearing the list can move the current row and emit currentRowChanged; the flag keeps that
  // from loading values for a list that is half filled.
  FLoading = true;
  FResourcesListBox->clear();
  for (const auto& resource : FAppModuleRef->AppResources)
    if (FFilterEdit->Matches(resource->Name))
      FResourcesListBox->addItem(resource->Name);
  FLoading = false;
  if (FResourcesListBox->count() > 0) {
    // Both an empty Name and one the filter hides give -1 and fall back to row 0; a name found at
    // row 3 selects row 3.
    const int index = Name.isEmpty() ? -1 : TPanelUtils::IndexOfText(FResourcesListBox, Name);
    FResourcesListBox->setCurrentRow(index < 0 ? 0 : index);
    ShowSelectedResource();
  }
  UpdateActions();
}

void TAppResourcesDockForm::ShowSelectedResource()
{
  const int index = IndexOfResource(SelectedName());
  // setPlainText emits textChanged. Without the flag ValueEdited would treat the loaded text as
  // typed, and a stored value with outer spaces would be rewritten and the app marked as edited
  // just by selecting it.
  FLoading = true;
  FValueEditor->setPlainText(index < 0 ? QString() : FAppModuleRef->AppResources[index]->Value);
  FLoading = false;
}

void TAppResourcesDockForm::ValueEdited()
{
  if (FLoading)
    return;
  const int index = IndexOfResource(SelectedName());
  if (index < 0)
    return;
  TAppResourceDefinition* resource = FAppModuleRef->AppResources[index];
  // Comparing after the trim means that typing a space behind 42 gives 42 again, so nothing is
  // stored and the app is not reported as edited.
  const QString value = TVclUtils::EditorText(FValueEditor).trimmed();
  if (resource->Value == value)
    return;
  resource->Value = value;
  ResourcesChanged();
}

// Needs an app: the callers reach it only after finding a resource by index or testing
// FAppModuleRef. Call it after each change to a name, a value or the set of resources.
void TAppResourcesDockForm::ResourcesChanged()
{
  FAppModuleRef->JSEditorReuseMetadata = false;
  TPanelUtils::RemoveLanguageCache(FAppModuleRef, FAppModuleRef->Language);
  TPanelUtils::NotifyEdited(FAppModuleRef, TDesignObject(FAppModuleRef));
}

// Name is only meaningful when the result is true. If the user enters a taken name and then
// cancels the next dialog, the refused name is still in it, so callers must drop it on false.
bool TAppResourcesDockForm::AskResourceName(const QString& OldName, int Index, const QString& TakenText,
                                            QString& Name)
{
  for (;;) {
    // The dialog is built anew on each turn, so after a warning a rename starts again from OldName
    // and a new resource from the dialog's initial state.
    TNewAppResourceForm dialog(this);
    if (!OldName.isEmpty()) {
      dialog.setWindowTitle(Shared::Format(Shared::Translate(QStringLiteral("Rename \"%s\" resource")), {OldName}));
      dialog.ResourceNameEdit()->setText(OldName);
    }
    if (dialog.exec() != QDialog::Accepted)
      return false;
    Name = dialog.ResourceNameEdit()->text().trimmed();
    // The names are collected in the order of AppResources, so that Index points at the resource
    // being renamed; a new resource passes -1 because it has no place yet.
    QStringList names;
    for (const auto& resource : FAppModuleRef->AppResources)
      names.append(resource->Name);
    if (!TPanelUtils::NameTaken(names, Name, Index))
      return true;
    MessageDlg().ShowWarning(Shared::Format(TakenText, {Name}));
  }
}

void TAppResourcesDockForm::NewResource()
{
  if (!FAppModuleRef)
    return;
  QString name;
  if (!AskResourceName(QString(), -1, Shared::Translate(QStringLiteral("The resource \"%s\" already exists!")), name))
    return;
  TAppResourceDefinition* resource = FAppModuleRef->AppResources.Add();
  resource->Name = name;
  // The new one is listed even when the filter would hide it.
  FFilterEdit->clear();
  // Needed even after the filter was cleared: that emits no signal if it was already empty, and
  // the refresh it does trigger selects the first row instead of the new resource.
  RefreshResourcesList(name);
  ResourcesChanged();
  FValueEditor->setFocus();
}

void TAppResourcesDockForm::RenameResource()
{
  const QString oldName = SelectedName();
  const int index = IndexOfResource(oldName);
  if (index < 0)
    return;
  QString name;
  if (!AskResourceName(oldName, index, Shared::Translate(QStringLiteral("The app \"%s\" resource already exists.")), name))
    return;
  // Confirming the same name leaves the app untouched. The test is exact, so changing only the
  // letter case, as from title to Title, still goes through as a rename.
  if (name == oldName)
    return;
  FAppModuleRef->AppResources[index]->Name = name;
  // The refill puts the row in its new sorted place and selects it, or selects the first row if
  // the filter hides the new name.
  RefreshResourcesList(name);
  ResourcesChanged();
}

void TAppResourcesDockForm::RemoveResource()
{
  const QString name = SelectedName();
  if (name.isEmpty() ||
      !MessageDlg().Confirm(
          Shared::Format(Shared::Translate(QStringLiteral("Do you want to remove the \"%s\" app resource? This action cannot be undo.")),
                 {name}),
          Shared::TMsgDlgBtn::No))
    return;
  // Looked up after the question has been answered, so that Delete gets the position the resource
  // has now, not the one it had before the dialog.
  const int index = IndexOfResource(name);
  if (index < 0)
    return;
  // The editor is emptied here because a refresh loads a value only when some row is listed, so
  // removing the last resource would leave the old text standing. The flag stops ValueEdited from
  // storing the empty text in the resource about to be deleted.
  FLoading = true;
  FValueEditor->clear();
  FLoading = false;
  FAppModuleRef->AppResources.Delete(index);
  ResourcesChanged();
  RefreshResourcesList();
}

} // namespace Vantaro::Designtime
