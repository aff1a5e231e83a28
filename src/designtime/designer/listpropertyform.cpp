/*
 * Supplies the parts a list dialog is assembled from and the paths that join them. Construction
 * leaves an empty content layout for the derived class to fill. Commands run through NewAction's
 * wrapper and selections through NewListView's connection, and both end in the derived
 * UpdateActions. On OK, accept keeps BuildJson's text for JsonString.
 */
#include "designtime/designer/listpropertyform.h"

#include "designtime/designer/dialogparts.h"
#include "shared/i18nmodule.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

// BuildJson and UpdateActions are pure virtual at this level, so nothing here calls them; a
// derived constructor runs UpdateActions itself once its widgets exist.
TListPropertyForm::TListPropertyForm(TConfigEntry Entry, QWidget* Parent, const QString& ObjectName,
                                     const QString& Caption, const QString& HelpTopic, const QString& Tip)
    : TRememberedDialog(Entry, Parent)
{
  setObjectName(ObjectName);
  setWindowTitle(Caption);
  // The first place, until one is remembered.
  move(100, 100);

  auto* Layout = new QVBoxLayout(this);
  FContent = new QVBoxLayout();
  Layout->addLayout(FContent, 1);

  Layout->addWidget(TDialogParts::TipLabel(Tip, this));
  Layout->addWidget(TDialogParts::HelpOkCancel(this, HelpTopic, &FOkButton));
}

void TListPropertyForm::accept()
{
  // Taken before the base class closes the dialog, so that JsonString is ready when exec returns.
  FJsonString = BuildJson();
  TRememberedDialog::accept();
}

QAction* TListPropertyForm::NewAction(const char* ObjectName, const QString& Caption, const QString& Hint,
                                      const std::function<void()>& Run)
{
  auto* Action = new QAction(Caption, this);
  Action->setObjectName(QLatin1String(ObjectName));
  Action->setToolTip(Hint);
  Action->setStatusTip(Hint);
  // UpdateActions follows each run because a command may change rows while the list's signals are
  // blocked.
  connect(Action, &QAction::triggered, this, [this, Run] {
    Run();
    UpdateActions();
  });
  return Action;
}

QToolButton* TListPropertyForm::ActionButton(QAction* Action)
{
  auto* Button = new QToolButton(this);
  Button->setDefaultAction(Action);
  Button->setObjectName(Action->objectName() + QStringLiteral("Button"));
  // The icon is looked at once, here: an action must get its icon before its button is made, or
  // the button is set up as text only.
  Button->setToolButtonStyle(Action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  // An arrow shows no text: the hint names it.
  Button->setAccessibleName(Action->icon().isNull() ? Action->text() : Action->toolTip());
  Button->setMinimumWidth(70);
  return Button;
}

QTreeWidget* TListPropertyForm::NewListView(const char* ObjectName, const QString& AccessibleName,
                                            const QStringList& Columns)
{
  auto* ListView = new QTreeWidget(this);
  ListView->setObjectName(QLatin1String(ObjectName));
  ListView->setAccessibleName(AccessibleName);
  ListView->setRootIsDecorated(false);
  ListView->setUniformRowHeights(true);
  ListView->setAllColumnsShowFocus(true);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setHeaderLabels(Columns);
  ListView->header()->setStretchLastSection(true);
  FitColumns(ListView);
  connect(ListView, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
  return ListView;
}

QLabel* TListPropertyForm::NewLabel(const QString& Caption, QWidget* Buddy, bool Bold)
{
  auto* Label = new QLabel(Caption, this);
  if (Bold) {
    QFont Font = Label->font();
    Font.setBold(true);
    Label->setFont(Font);
  }
  if (Buddy) {
    Label->setBuddy(Buddy);
    if (Buddy->accessibleName().isEmpty())
      Buddy->setAccessibleName(Caption);
  }
  return Label;
}

void TListPropertyForm::FitColumns(QTreeWidget* ListView)
{
  for (int Column = 0; Column < ListView->columnCount(); ++Column)
    ListView->resizeColumnToContents(Column);
}

int TListPropertyForm::CurrentRow(const QTreeWidget* ListView)
{
  const QTreeWidgetItem* Item = ListView->currentItem();
  // The cast is there because indexOfTopLevelItem takes a non-const pointer. An item below the top
  // level would also give -1.
  return Item ? ListView->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Item)) : -1;
}

void TListPropertyForm::SelectRow(QTreeWidget* ListView, int Row)
{
  // A row out of range means no selection: a caller that passes count - 1 for an empty list gives
  // -1 and clears it.
  if (Row < 0 || Row >= ListView->topLevelItemCount()) {
    ListView->setCurrentItem(nullptr);
    ListView->clearSelection();
    return;
  }
  ListView->setCurrentItem(ListView->topLevelItem(Row));
}

} // namespace Vantaro::Designtime
