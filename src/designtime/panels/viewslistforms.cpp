/*
 * Lists the names of an app's documents of one kind and links the list with the app's current
 * view. UpdateData goes from app to list: it filters the names, refills the list if they changed
 * and selects the current view's entry. ItemClicked goes the other way and asks the app to make
 * the clicked name current. Setting the app reference alone leaves the list as it was; it changes
 * once UpdateData runs, by a call or by new filter text.
 */
#include "designtime/panels/viewslistforms.h"

#include "designtime/panels/appdockhost.h"
#include "designtime/widgets/filteredit.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/programcommands.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TAppViewKindListDockForm::TAppViewKindListDockForm(TKind Kind, TAppMainDockForm* Hub, QWidget* Parent)
    : QWidget(Parent), FKind(Kind), FHub(Hub)
{
  const char* Names[] = {"AppViewsListDockForm", "AppFramesListDockForm", "AppDialogsListDockForm"};
  const char* Lists[] = {"ViewsListBox", "FramesListBox", "DialogsListBox"};
  const char* Hints[] = {"Write here to filter the app views", "Write here to filter the app frames",
                         "Write here to filter the app dialogs"};
  const char* Captions[] = {"Views", "Frames", "Dialogs"};
  // Kind indexes the four tables above, so their order has to follow TKind: Frames is 1 and gives
  // "AppFramesListDockForm" and "FramesListBox".
  const int K = int(Kind);
  setObjectName(QString::fromLatin1(Names[K]));
  FFilterEdit = new TFilterEdit(Shared::Translate(QString::fromLatin1(Hints[K])), this);
  FList = new QListWidget(this);
  FList->setObjectName(QString::fromLatin1(Lists[K]));
  FList->setAccessibleName(Shared::Translate(QString::fromLatin1(Captions[K])));
  FList->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(2, 2, 2, 2);
  Layout->addWidget(FFilterEdit);
  Layout->addWidget(FList, 1);

  connect(FFilterEdit, &QLineEdit::textChanged, this, &TAppViewKindListDockForm::UpdateData);
  connect(FList, &QListWidget::itemClicked, this, &TAppViewKindListDockForm::ItemClicked);
  connect(FList, &QListWidget::itemDoubleClicked, this, &TAppViewKindListDockForm::ItemDoubleClicked);
  connect(FList, &QWidget::customContextMenuRequested, this, &TAppViewKindListDockForm::ShowPopupMenu);
}

bool TAppViewKindListDockForm::Holds(const TViewDocument* View) const
{
  switch (FKind) {
  case TKind::Views: return View->IsView();
  case TKind::Frames: return View->IsFrame();
  case TKind::Dialogs: return View->IsDialog();
  }
  return false;
}

void TAppViewKindListDockForm::UpdateData()
{
  const QSignalBlocker Blocker(FList);
  QStringList Names;
  // Without a current view the list ends up empty, even if the app has documents.
  if (FAppModuleRef && FAppModuleRef->CurrentView())
    for (const auto& View : FAppModuleRef->ViewsList())
      if (Holds(View.get()) && FFilterEdit->Matches(View->Name()))
        Names.append(View->Name());
  // The same entries stay the same items: a click that makes its entry
  // current must not pull the item from under a double-click.
  QStringList Shown;
  for (int I = 0; I < FList->count(); ++I)
    Shown.append(FList->item(I)->text());
  if (Shown != Names) {
    FList->clear();
    FList->addItems(Names);
  }
  // Starts from no selection, so none is left when the current view is of another kind or filtered
  // out.
  FList->clearSelection();
  FList->setCurrentRow(-1);
  if (!FAppModuleRef || !FAppModuleRef->CurrentView())
    return;
  const qsizetype Current = Names.indexOf(FAppModuleRef->CurrentView()->Name());
  if (Current >= 0)
    FList->setCurrentRow(int(Current));
}

QString TAppViewKindListDockForm::SelectedName() const
{
  const QList<QListWidgetItem*> Selected = FList->selectedItems();
  return Selected.isEmpty() ? QString() : Selected.constFirst()->text();
}

// Counts rows of the filtered list, not places in the app: of the views A, B and C with a filter
// that leaves only C, C has index 0.
int TAppViewKindListDockForm::SelectedIndex() const
{
  const QList<QListWidgetItem*> Selected = FList->selectedItems();
  return Selected.isEmpty() ? -1 : FList->row(Selected.constFirst());
}

int TAppViewKindListDockForm::Count() const { return FList->count(); }

void TAppViewKindListDockForm::ItemClicked()
{
  const QString Name = SelectedName();
  if (FAppModuleRef && !Name.isEmpty())
    FAppModuleRef->SetCurrentView(Name, true);
}

// Opens the code of the current view, not of the item: the first click of the pair has already
// gone through ItemClicked, which asks the app to make the entry current.
void TAppViewKindListDockForm::ItemDoubleClicked()
{
  if (FKind == TKind::Frames) {
    MessageDlg().ShowInformation(Shared::Translate(QStringLiteral("App frames do not have events.")));
    return;
  }
  if (SelectedName().isEmpty() || !FAppModuleRef || !FAppModuleRef->CurrentView() || !FHub)
    return;
  FHub->ShowControlCode(FAppModuleRef->CurrentView());
}

void TAppViewKindListDockForm::ShowPopupMenu(const QPoint& Position)
{
  IProgramCommands* Commands = ProgramCommands();
  if (!Commands)
    return;
  QStringList Actions;
  switch (FKind) {
  case TKind::Views:
    Actions = {QStringLiteral("MoveViewUpAction"), QStringLiteral("MoveViewDownAction"), QStringLiteral("-"),
               QStringLiteral("NewViewAction"), QStringLiteral("RemoveViewAction")};
    break;
  case TKind::Frames: Actions = {QStringLiteral("NewFrameAction"), QStringLiteral("RemoveFrameAction")}; break;
  case TKind::Dialogs: Actions = {QStringLiteral("NewDialogAction"), QStringLiteral("RemoveDialogAction")}; break;
  }
  // Comes before the menu is built, so the actions are up to date when it opens.
  Commands->UpdateActions();
  QMenu Menu(this);
  // A name without an action is left out of the menu.
  for (const QString& Name : Actions) {
    if (Name == QLatin1String("-"))
      Menu.addSeparator();
    else if (QAction* Action = Commands->Action(Name))
      Menu.addAction(Action);
  }
  // Qt gives the position in the coordinates of the viewport, not of the list widget. exec returns
  // once the menu closes, so Menu can live on the stack.
  Menu.exec(FList->viewport()->mapToGlobal(Position));
}

} // namespace Vantaro::Designtime
