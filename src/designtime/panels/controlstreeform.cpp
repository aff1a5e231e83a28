/*
 * Shows the controls of the app's current view as a tree nested like their containers, narrowed by
 * a name filter. Each change of the filter rebuilds the whole tree through UpdateData, which adds
 * the top-level controls and lets AddControl go down into their children. A node keeps only the
 * control's name and no pointer, so a click finds the control again by name. A single click
 * selects it in the view's designer, a double click opens its code.
 */
#include "designtime/panels/controlstreeform.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/designer/toolsimages.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/widgets/filteredit.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TAppControlsDockForm::TAppControlsDockForm(TAppMainDockForm* Hub, QWidget* Parent) : QWidget(Parent), FHub(Hub)
{
  setObjectName(QStringLiteral("AppControlsDockForm"));
  FFilterEdit = new TFilterEdit(Shared::Translate(QStringLiteral("Write here to filter the view's controls.")), this);
  FTree = new QTreeWidget(this);
  FTree->setObjectName(QStringLiteral("ControlsTreeView"));
  FTree->setAccessibleName(Shared::Translate(QStringLiteral("Controls")));
  FTree->setHeaderHidden(true);
  FTree->setColumnCount(1);
  FTree->setIndentation(19);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setSortingEnabled(true);
  FTree->sortByColumn(0, Qt::AscendingOrder);
  FTree->setIconSize(QSize(16, 16));

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(2, 2, 2, 2);
  Layout->addWidget(FFilterEdit);
  Layout->addWidget(FTree, 1);

  connect(FFilterEdit, &QLineEdit::textChanged, this, &TAppControlsDockForm::UpdateData);
  connect(FTree, &QTreeWidget::itemClicked, this, &TAppControlsDockForm::NodeClicked);
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, &TAppControlsDockForm::NodeDoubleClicked);
}

void TAppControlsDockForm::ClearData() { FTree->clear(); }

// Calls itself for the children, with the new node as their parent. With a filter that "Button1"
// matches but its container "Panel1" does not, neither is shown.
void TAppControlsDockForm::AddControl(TControlBase* Control, QTreeWidgetItem* Parent)
{
  // A container that does not match goes with everything inside it.
  if (!FFilterEdit->Matches(Control->Name()))
    return;
  auto* Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FTree);
  Item->setText(0, Control->Name());
  Item->setIcon(0, TToolsImages::Instance().Icon(TControlsUtils::ImageIndexByControl(Control)));
  for (int I = 0; I < Control->ControlCount(); ++I)
    AddControl(Control->Controls(I), Item);
}

void TAppControlsDockForm::UpdateData()
{
  // Repainting is held back while the tree is emptied and refilled, and must be switched on again
  // afterwards or the tree would stay frozen.
  FTree->setUpdatesEnabled(false);
  FTree->clear();
  if (FAppModuleRef && FAppModuleRef->CurrentView())
    for (TControlBase* Control : FAppModuleRef->CurrentView()->Controls.TopLevelControls())
      AddControl(Control, nullptr);
  FTree->setUpdatesEnabled(true);
  FTree->expandAll();
  // The tree sorts by name, so this picks the first name in that order, not the first control
  // added. An empty tree has no item 0, hence the test.
  if (FTree->topLevelItemCount() > 0)
    SelectNode(FTree->topLevelItem(0)->text(0));
}

// Takes the first node whose text is exactly NodeText; with no match the selection stays. Setting
// the current item does not emit itemClicked, so the designer's selection is not changed from
// here.
void TAppControlsDockForm::SelectNode(const QString& NodeText)
{
  for (QTreeWidgetItemIterator It(FTree); *It; ++It)
    if ((*It)->text(0) == NodeText) {
      FTree->setCurrentItem(*It);
      FTree->scrollToItem(*It);
      return;
    }
}

// Does nothing without an app, a current view, a hub or a designer for that view.
void TAppControlsDockForm::NodeClicked()
{
  QTreeWidgetItem* Item = FTree->currentItem();
  if (!Item || !FAppModuleRef || !FAppModuleRef->CurrentView() || !FHub)
    return;
  if (TViewDesignerForm* Designer = FHub->ViewDesigner(FAppModuleRef->CurrentView()))
    Designer->SelectControl(Item->text(0));
}

void TAppControlsDockForm::NodeDoubleClicked()
{
  QTreeWidgetItem* Item = FTree->currentItem();
  if (!Item || !FAppModuleRef || !FAppModuleRef->CurrentView() || !FHub)
    return;
  TControlBase* Control = FAppModuleRef->CurrentView()->Controls.GetControlByName(Item->text(0));
  // The name may no longer belong to a control of the view if the tree has not been rebuilt since
  // a change.
  if (!Control)
    return;
  if (TControlsUtils::IsControlWithoutEvents(Control))
    MessageDlg().ShowInformation(Shared::Translate(QStringLiteral("This control do not have events.")));
  else
    FHub->ShowControlCode(Control);
}

} // namespace Vantaro::Designtime
