/*
 * Lets the user arrange the controls of an app view into a tab order. SetControls fills the list,
 * the buttons or a drag reorder it, and ControlNames returns the names from top to bottom. The
 * list itself holds the order, and no control is changed here. Reset closes the dialog as accepted
 * but sets FResetTabIndexOrder, which tells it apart from OK.
 */
#include "designtime/designer/tabindexorderform.h"

#include "designtime/controls/controlbase.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/designer/toolsimages.h"
#include "designtime/widgets/helpservice.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TTabIndexOrderForm::TTabIndexOrderForm(QWidget* Parent)
    : TRememberedDialog(
          [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.TabIndexOrderForm; }, Parent)
{
  setObjectName(QStringLiteral("TabIndexOrderForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Set the tab index order")));
  setMinimumSize(400, 330);
  resize(455, 447);
  move(100, 100);

  auto* Caption = new QLabel(Shared::Translate(QStringLiteral("Controls")), this);
  QFont Bold = Caption->font();
  Bold.setBold(true);
  Caption->setFont(Bold);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("ControlsListBox"));
  FList->setAccessibleName(Caption->text());
  Caption->setBuddy(FList);
  FList->setIconSize(QSize(16, 16));
  // Dragging an entry moves it.
  FList->setDragDropMode(QAbstractItemView::InternalMove);
  FList->setDefaultDropAction(Qt::MoveAction);

  auto* Moves = new QVBoxLayout();
  // Builds one move command with its button. To is a function because the target depends on the
  // row that is current at the click, not on the one at construction; the connection keeps its own
  // copy.
  const auto Move = [this, Moves](const char* Name, const char* Text, const char* Hint, std::function<int()> To) {
    auto* Action = new QAction(Shared::Translate(QString::fromLatin1(Text)), this);
    Action->setObjectName(QString::fromLatin1(Name));
    Action->setToolTip(Shared::Translate(QString::fromLatin1(Hint)));
    connect(Action, &QAction::triggered, this, [this, To] { MoveSelected(To()); });
    auto* Button = new QToolButton(this);
    Button->setDefaultAction(Action);
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Moves->addWidget(Button);
    return Action;
  };
  FirstAction = Move("FirstAction", "First", "Move the selection to the begin", [] { return 0; });
  // Up on row 0 yields -1, and Down on the last row yields the count; MoveSelected rejects both,
  // so no range check is needed here.
  UpAction = Move("UpAction", "Up", "Move the selection up", [this] { return FList->currentRow() - 1; });
  DownAction = Move("DownAction", "Down", "Move the selection down", [this] { return FList->currentRow() + 1; });
  LastAction = Move("LastAction", "Last", "Move the selection to the end", [this] { return FList->count() - 1; });
  Moves->addStretch(1);

  auto* Tip = new QLabel(Shared::Translate(QStringLiteral(
                             "From here you can view and edit the tab index order of the current app view. The tab "
                             "index order determine the user focus and how the app react when the user press the tab "
                             "key, for example.")),
                         this);
  Tip->setWordWrap(true);
  // A label paints its own background only with this set; the white and black below then hold
  // together, whatever colours the desktop theme uses.
  Tip->setAutoFillBackground(true);
  QPalette White = Tip->palette();
  White.setColor(QPalette::Window, Qt::white);
  White.setColor(QPalette::WindowText, Qt::black);
  Tip->setPalette(White);
  Tip->setMargin(8);

  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Help = Buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  FResetButton = Buttons->addButton(Shared::Translate(QStringLiteral("Reset")), QDialogButtonBox::ResetRole);
  FResetButton->setToolTip(Shared::Translate(QStringLiteral("Reset the control tab index order")));
  QPushButton* Ok = Buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  Buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  Ok->setDefault(true);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Help, &QPushButton::clicked, this, [] { ShowProgramHelpTopic(QStringLiteral("dialog-tabindex-order.html")); });
  // A button with the reset role triggers neither accepted nor rejected, so it needs its own
  // connection. The flag is set before accept so that it is already valid when the dialog reports
  // its end.
  connect(FResetButton, &QPushButton::clicked, this, [this] {
    FResetTabIndexOrder = true;
    accept();
  });
  connect(FList, &QListWidget::currentRowChanged, this, &TTabIndexOrderForm::UpdateActions);
  // A drag can change positions without a button being used, so row moves in the model are
  // followed as well. The connections come after the four actions exist, because UpdateActions
  // uses them all.
  connect(FList->model(), &QAbstractItemModel::rowsMoved, this, &TTabIndexOrderForm::UpdateActions);

  auto* Row = new QHBoxLayout();
  Row->addWidget(FList, 1);
  Row->addLayout(Moves);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Caption);
  Layout->addLayout(Row, 1);
  Layout->addWidget(Tip);
  Layout->addWidget(Buttons);
  UpdateActions();
}

// Takes the controls in the order given, without sorting, and replaces any earlier entries. Only
// the name and the role's icon go into the list; the pointers are not kept.
void TTabIndexOrderForm::SetControls(const QList<TControlBase*>& Controls)
{
  FList->clear();
  for (const TControlBase* Control : Controls) {
    auto* Item = new QListWidgetItem(TToolsImages::Instance().Icon(TControlsUtils::ImageIndexByControlRole(Control->Role())),
                                     Control->Name(), FList);
    // Makes each row 22 high: 16 for the icon and 6 of extra space.
    Item->setSizeHint(QSize(0, 16 + 6));
  }
  if (FList->count() > 0)
    FList->setCurrentRow(0);
  // Also covers an empty list, where no row is selected and all four moves must be off.
  UpdateActions();
}

QStringList TTabIndexOrderForm::ControlNames() const
{
  QStringList Names;
  for (int I = 0; I < FList->count(); ++I)
    Names.append(FList->item(I)->text());
  return Names;
}

void TTabIndexOrderForm::MoveSelected(int To)
{
  const int From = FList->currentRow();
  // Ignores a missing selection, a target outside the list and a move to the same place. In a list
  // of 5, Down on row 4 asks for 5 and does nothing.
  if (From < 0 || To < 0 || To >= FList->count() || To == From)
    return;
  // To counts in the list without the taken entry. Moving row 1 of A B C D to 3 leaves A C D and
  // then gives A C D B. Between the two calls the item belongs to this method, so nothing may
  // return in between.
  QListWidgetItem* Item = FList->takeItem(From);
  FList->insertItem(To, Item);
  // Taking the entry out moved the selection elsewhere; putting it back on the entry lets repeated
  // clicks carry the same one further.
  FList->setCurrentRow(To);
  UpdateActions();
}

// With four rows, row 0 allows Down and Last, row 3 First and Up, and the rows between allow all.
// A single row or no selection (-1) allows none.
void TTabIndexOrderForm::UpdateActions()
{
  const int Row = FList->currentRow();
  const bool NotFirst = Row > 0;
  const bool NotLast = Row >= 0 && Row < FList->count() - 1;
  FirstAction->setEnabled(NotFirst);
  UpAction->setEnabled(NotFirst);
  DownAction->setEnabled(NotLast);
  LastAction->setEnabled(NotLast);
}

} // namespace Vantaro::Designtime
