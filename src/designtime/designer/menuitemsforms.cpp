/*
 * Edits a two-level menu in a dialog with two lists side by side: entries on the left, the current
 * entry's sub-entries on the right. FItems holds the data and the list rows mirror it by index, so
 * a change to one must be made to the other at the same row. ParseJson fills FItems, selecting a
 * row copies its entry into the editors, Add and Update copy the editors back, and BuildJson
 * writes FItems out. FWithKinds chooses between the sidebar form and the navbar form, which has no
 * kinds and no first-level flags.
 */
#include "designtime/designer/menuitemsforms.h"

#include "designtime/designer/iconpickerform.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// For display only: the JSON is written from the bool fields in FItems, not from the cells.
QString FlagText(bool Value)
{
  return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// These texts are stored as the entry's kind, so they are not translated. With "none" first, a
// newly filled box starts on the default kind of TMenuSubitem.
const QStringList& Kinds()
{
  static const QStringList List = {QStringLiteral("none"),    QStringLiteral("primary"), QStringLiteral("secondary"),
                                   QStringLiteral("success"), QStringLiteral("danger"),  QStringLiteral("warning"),
                                   QStringLiteral("info"),    QStringLiteral("light"),   QStringLiteral("dark"),
                                   QStringLiteral("link")};
  return List;
}

// The kind box's text; empty while it selects nothing (a kind read from a
// list that it does not offer).
QString KindText(const QComboBox* Box)
{
  return Box && Box->currentIndex() >= 0 ? Box->currentText() : QString();
}

} // namespace OWN
} // namespace

// The order of the steps matters. Level puts buttons and editors into layouts, so the actions
// (with their icons), the lists and the editors are made before it is called, and the closing
// UpdateActions reads all of them.
TMenuItemsForm::TMenuItemsForm(bool WithKinds, TConfigEntry Entry, QWidget* Parent, const QString& ObjectName,
                               const QString& Caption, const QString& HelpTopic, const QString& Tip)
    : TListPropertyForm(Entry, Parent, ObjectName, Caption, HelpTopic, Tip), FWithKinds(WithKinds)
{
  const QIcon Up = style()->standardIcon(QStyle::SP_ArrowUp);
  const QIcon Down = style()->standardIcon(QStyle::SP_ArrowDown);
  AddItemAction = NewAction("AddItemAction", Shared::Translate(QStringLiteral("Add")),
                            Shared::Translate(QStringLiteral("Add a new item to the items list")), [this] { AddItem(); });
  UpdateItemAction = NewAction("UpdateItemAction", Shared::Translate(QStringLiteral("Update")),
                               Shared::Translate(QStringLiteral("Update the selected item data")), [this] { UpdateItem(); });
  RemoveItemAction = NewAction("RemoveItemAction", Shared::Translate(QStringLiteral("Remove")),
                               Shared::Translate(QStringLiteral("Remove the selected item and their subitems")),
                               [this] { RemoveItem(); });
  ItemUpAction = NewAction("ItemUpAction", Shared::Translate(QStringLiteral("Up")),
                           Shared::Translate(QStringLiteral("Move up the selected item")), [this] { MoveItem(-1); });
  ItemUpAction->setIcon(Up);
  ItemDownAction = NewAction("ItemDownAction", Shared::Translate(QStringLiteral("Down")),
                             Shared::Translate(QStringLiteral("Move down the selected item")), [this] { MoveItem(1); });
  ItemDownAction->setIcon(Down);
  AddSubitemAction = NewAction("AddSubitemAction", Shared::Translate(QStringLiteral("Add")),
                               Shared::Translate(QStringLiteral("Add a new subitem to the items list")),
                               [this] { AddSubitem(); });
  UpdateSubitemAction = NewAction("UpdateSubitemAction", Shared::Translate(QStringLiteral("Update")),
                                  Shared::Translate(QStringLiteral("Update the selected subitem data")),
                                  [this] { UpdateSubitem(); });
  RemoveSubitemAction = NewAction("RemoveSubitemAction", Shared::Translate(QStringLiteral("Remove")),
                                  Shared::Translate(QStringLiteral("Remove the selected subitem")), [this] { RemoveSubitem(); });
  SubitemUpAction = NewAction("SubitemUpAction", Shared::Translate(QStringLiteral("Up")),
                              Shared::Translate(QStringLiteral("Move up the selected subitem")), [this] { MoveSubitem(-1); });
  SubitemUpAction->setIcon(Up);
  SubitemDownAction = NewAction("SubitemDownAction", Shared::Translate(QStringLiteral("Down")),
                                Shared::Translate(QStringLiteral("Move down the selected subitem")),
                                [this] { MoveSubitem(1); });
  SubitemDownAction->setIcon(Down);

  // The headings must follow the order in which Cells lists the values. The sub-entry columns are
  // copied before the first level's flags are added, since sub-entries have flags in both forms:
  // the navbar shows Text, Class, Icon on the left and five columns on the right, the sidebar six
  // on both sides.
  QStringList ItemColumns = {Shared::Translate(QStringLiteral("Text"))};
  if (FWithKinds)
    ItemColumns.append(Shared::Translate(QStringLiteral("Kind")));
  ItemColumns += {Shared::Translate(QStringLiteral("Class")), Shared::Translate(QStringLiteral("Icon"))};
  QStringList SubitemColumns = ItemColumns;
  if (FWithKinds)
    ItemColumns += {Shared::Translate(QStringLiteral("Actived")), Shared::Translate(QStringLiteral("Disabled"))};
  SubitemColumns += {Shared::Translate(QStringLiteral("Actived")), Shared::Translate(QStringLiteral("Disabled"))};

  // Labels: the list, then the text, kind, class and icon boxes.
  const auto Level = [this](const QStringList& Labels, const TMenuLevelEditors& Editors, QTreeWidget* List,
                            const QList<QAction*>& Commands) {
    auto* Column = new QVBoxLayout();
    Column->addWidget(NewLabel(Labels.at(0), List, true));
    auto* Form = new QFormLayout();
    Form->addRow(NewLabel(Labels.at(1), Editors.Text), Editors.Text);
    // Labels holds a kind text even for the navbar, where it is passed over here, so that the
    // class and icon labels keep the indexes 3 and 4.
    if (Editors.Kind)
      Form->addRow(NewLabel(Labels.at(2), Editors.Kind), Editors.Kind);
    Form->addRow(NewLabel(Labels.at(3), Editors.Classes), Editors.Classes);
    auto* IconRow = new QHBoxLayout();
    IconRow->addWidget(Editors.Icon, 1);
    IconRow->addWidget(ActionButton(Editors.BrowseIcon));
    Form->addRow(NewLabel(Labels.at(4), Editors.Icon), IconRow);
    if (Editors.Actived) {
      auto* Flags = new QHBoxLayout();
      Flags->addWidget(Editors.Actived);
      Flags->addWidget(Editors.Disabled);
      Flags->addStretch(1);
      Form->addRow(QString(), Flags);
    }
    Column->addLayout(Form);
    auto* Buttons = new QHBoxLayout();
    for (QAction* Action : Commands)
      Buttons->addWidget(ActionButton(Action));
    Buttons->addStretch(1);
    Column->addLayout(Buttons);
    Column->addWidget(List, 1);
    return Column;
  };

  FListView = NewListView("ListView", Shared::Translate(QStringLiteral("Items")), ItemColumns);
  FSubitemsListView = NewListView("SubitemsListView", Shared::Translate(QStringLiteral("Subitems")), SubitemColumns);
  FItemEditors = NewLevelEditors(false);
  FSubitemEditors = NewLevelEditors(true);
  auto* Levels = new QHBoxLayout();
  Levels->addLayout(Level({Shared::Translate(QStringLiteral("Items")), Shared::Translate(QStringLiteral("Item text")),
                           Shared::Translate(QStringLiteral("Item kind")), Shared::Translate(QStringLiteral("Item class")),
                           Shared::Translate(QStringLiteral("Item icon"))},
                          FItemEditors, FListView,
                          {AddItemAction, UpdateItemAction, RemoveItemAction, ItemUpAction, ItemDownAction}),
                    1);
  Levels->addLayout(Level({Shared::Translate(QStringLiteral("Subitems")), Shared::Translate(QStringLiteral("Subitem text")),
                           Shared::Translate(QStringLiteral("Subitem kind")), Shared::Translate(QStringLiteral("Subitem class")),
                           Shared::Translate(QStringLiteral("Subitem icon"))},
                          FSubitemEditors, FSubitemsListView,
                          {AddSubitemAction, UpdateSubitemAction, RemoveSubitemAction, SubitemUpAction,
                           SubitemDownAction}),
                    1);
  ContentLayout()->addLayout(Levels, 1);

  // NewListView already connected this signal to UpdateActions, which therefore runs first, while
  // the right list still shows the previous entry's sub-entries. ItemSelected refills that list
  // and runs UpdateActions again for the new state.
  connect(FListView, &QTreeWidget::currentItemChanged, this, [this] { ItemSelected(); });
  connect(FSubitemsListView, &QTreeWidget::currentItemChanged, this, [this] { SubitemSelected(); });
  for (QLineEdit* Box : {FItemEditors.Text, FSubitemEditors.Text})
    connect(Box, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  // The sub-entry editors wait for an entry.
  EnableSubitemEditors();
  UpdateActions();
}

// Makes the editors of one level without placing them. The kind box exists only in the sidebar
// form; the flag boxes exist there on both levels, and in the navbar form for sub-entries only.
// Cells, Edited and Show test the pointers rather than FWithKinds.
TMenuLevelEditors TMenuItemsForm::NewLevelEditors(bool Subitems)
{
  const QString Prefix = Subitems ? QStringLiteral("Subitem") : QStringLiteral("Item");
  TMenuLevelEditors Editors;
  Editors.Text = new QLineEdit(this);
  Editors.Text->setObjectName(Prefix + QStringLiteral("TextEdit"));
  Editors.Text->setToolTip(Shared::Translate(QStringLiteral("Write here the item text")));
  if (FWithKinds) {
    Editors.Kind = new QComboBox(this);
    Editors.Kind->setObjectName(Prefix + QStringLiteral("KindComboBox"));
    Editors.Kind->addItems(OWN::Kinds());
  }
  Editors.Classes = new QLineEdit(this);
  Editors.Classes->setObjectName(Prefix + QStringLiteral("ClassEdit"));
  Editors.Classes->setToolTip(Shared::Translate(QStringLiteral("Write here optional  item CSS classes")));
  Editors.Icon = new QLineEdit(this);
  Editors.Icon->setObjectName(Prefix + QStringLiteral("IconEdit"));
  Editors.Icon->setToolTip(Shared::Translate(QStringLiteral("Write here optional  icon")));
  // The lambda copies this pointer because Editors is a local that is gone when the action runs,
  // while the box lives on as a child of the dialog.
  QLineEdit* IconBox = Editors.Icon;
  Editors.BrowseIcon =
    NewAction(Subitems ? "BrowserSubitemIconAction" : "BrowserItemIconAction", Shared::Translate(QStringLiteral("Icon")),
              Shared::Translate(Subitems ? QStringLiteral("Browser for an icon for the subitem")
                                 : QStringLiteral("Browser for an icon for the item")),
              [this, IconBox] { BrowseIcon(IconBox); });
  Editors.BrowseIcon->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  if (FWithKinds || Subitems) {
    Editors.Actived = new QCheckBox(Shared::Translate(QStringLiteral("Actived item")), this);
    Editors.Actived->setObjectName(Prefix + QStringLiteral("ActivedCheckBox"));
    Editors.Actived->setToolTip(Shared::Translate(Subitems ? QStringLiteral("Check if you want that the subitem appear actived")
                                                   : QStringLiteral("Check if you want that the item appear actived")));
    Editors.Disabled = new QCheckBox(Shared::Translate(QStringLiteral("Disabled item")), this);
    Editors.Disabled->setObjectName(Prefix + QStringLiteral("DisabledCheckBox"));
    Editors.Disabled->setToolTip(
      Shared::Translate(Subitems ? QStringLiteral("Check if you want that the subitem appear disabled")
                         : QStringLiteral("Check if you want that the item appear disabled")));
  }
  return Editors;
}

void TMenuItemsForm::BrowseIcon(QLineEdit* Box)
{
  QString Icon;
  if (TIconPickerForm::Pick(this, Box->text(), TResultIconType::ritText, Icon))
    Box->setText(Icon);
}

// ---- Rows and editors ----------------------------------------------------------------------

QStringList TMenuItemsForm::Cells(const TMenuSubitem& Entry, const TMenuLevelEditors& Level)
{
  // The columns of a level are its editors.
  QStringList Result = {Entry.Text};
  // A sidebar entry gives six cells, such as Home, none, mr-2, house, False, False; a first-level
  // navbar entry gives three.
  if (Level.Kind)
    Result.append(Entry.Kind);
  Result += {Entry.Classes, Entry.Icon};
  if (Level.Actived)
    Result += {OWN::FlagText(Entry.Actived), OWN::FlagText(Entry.Disabled)};
  return Result;
}

// The text is kept as typed, spaces included, since the callers trim it only to test for a blank
// one. Without a kind box the kind becomes empty, and without flag boxes both flags are false.
TMenuSubitem TMenuItemsForm::Edited(const TMenuLevelEditors& Level)
{
  TMenuSubitem Entry;
  Entry.Text = Level.Text->text();
  Entry.Kind = OWN::KindText(Level.Kind);
  Entry.Classes = Level.Classes->text();
  Entry.Icon = Level.Icon->text();
  Entry.Actived = Level.Actived && Level.Actived->isChecked();
  Entry.Disabled = Level.Disabled && Level.Disabled->isChecked();
  return Entry;
}

// The reverse of Edited. The kind must match in letter case too: "Primary" finds nothing, and a
// following Update stores an empty kind. Setting the text can run UpdateActions before the other
// boxes are filled, but that method reads only the text boxes and the rows.
void TMenuItemsForm::Show(const TMenuSubitem& Entry, const TMenuLevelEditors& Level)
{
  Level.Text->setText(Entry.Text);
  // A kind the box does not offer selects nothing.
  if (Level.Kind)
    Level.Kind->setCurrentIndex(Level.Kind->findText(Entry.Kind));
  Level.Classes->setText(Entry.Classes);
  Level.Icon->setText(Entry.Icon);
  if (Level.Actived) {
    Level.Actived->setChecked(Entry.Actived);
    Level.Disabled->setChecked(Entry.Disabled);
  }
}

void TMenuItemsForm::SetRowCells(QTreeWidget* ListView, int Row, const QStringList& Cells)
{
  QTreeWidgetItem* Item = ListView->topLevelItem(Row);
  if (!Item)
    return;
  for (int Column = 0; Column < Cells.size(); ++Column)
    Item->setText(Column, Cells.at(Column));
  FitColumns(ListView);
}

void TMenuItemsForm::ShowItemRow(int Row)
{
  // Row -1 leaves the editors as they are, so typed values survive the loss of the selection.
  if (Row >= 0 && Row < FItems.size())
    Show(FItems.at(Row), FItemEditors);
}

void TMenuItemsForm::ShowSubitemRow(int Row)
{
  const int ItemRow = CurrentRow(FListView);
  if (ItemRow >= 0 && Row >= 0 && Row < FItems.at(ItemRow).Items.size())
    Show(FItems.at(ItemRow).Items.at(Row), FSubitemEditors);
}

void TMenuItemsForm::FillSubitems()
{
  // Unblocked, clearing would run SubitemSelected in the middle of the refill. No sub-entry is
  // current afterwards, and ItemSelected then updates the buttons.
  const QSignalBlocker Block(FSubitemsListView);
  FSubitemsListView->clear();
  const int ItemRow = CurrentRow(FListView);
  if (ItemRow >= 0)
    for (const TMenuSubitem& Subitem : FItems.at(ItemRow).Items)
      new QTreeWidgetItem(FSubitemsListView, Cells(Subitem, FSubitemEditors));
  FitColumns(FSubitemsListView);
}

void TMenuItemsForm::EnableSubitemEditors()
{
  const bool Enabled = CurrentRow(FListView) >= 0;
  for (QWidget* Editor : std::initializer_list<QWidget*>{FSubitemEditors.Text, FSubitemEditors.Kind,
                                                          FSubitemEditors.Classes, FSubitemEditors.Icon,
                                                          FSubitemEditors.Actived, FSubitemEditors.Disabled})
    if (Editor)
      Editor->setEnabled(Enabled);
  FSubitemEditors.BrowseIcon->setEnabled(Enabled);
}

// RemoveItem and ParseJson call this themselves, because they change the rows with signals
// blocked. The right list is refilled first, as ShowItemRow can already trigger UpdateActions
// through textChanged. The last call is still needed, since setting an equal text emits nothing.
void TMenuItemsForm::ItemSelected()
{
  FillSubitems();
  EnableSubitemEditors();
  ShowItemRow(CurrentRow(FListView));
  UpdateActions();
}

void TMenuItemsForm::SubitemSelected()
{
  ShowSubitemRow(CurrentRow(FSubitemsListView));
  UpdateActions();
}

// ---- Commands ------------------------------------------------------------------------------

void TMenuItemsForm::AddItem()
{
  // The new entry goes to the end and is not made current here, so the selected entry stays shown.
  // Nothing looks for duplicates: pressing Add twice gives two equal entries.
  if (FItemEditors.Text->text().trimmed().isEmpty())
    return;
  TMenuItem Item;
  // Only the part shared with sub-entries is assigned, so a new entry starts with empty Items.
  static_cast<TMenuSubitem&>(Item) = Edited(FItemEditors);
  FItems.append(Item);
  new QTreeWidgetItem(FListView, Cells(Item, FItemEditors));
  FitColumns(FListView);
}

void TMenuItemsForm::UpdateItem()
{
  const int Row = CurrentRow(FListView);
  if (Row < 0 || FItemEditors.Text->text().trimmed().isEmpty())
    return;
  // The item's sub-items stay.
  static_cast<TMenuSubitem&>(FItems[Row]) = Edited(FItemEditors);
  SetRowCells(FListView, Row, Cells(FItems.at(Row), FItemEditors));
}

void TMenuItemsForm::RemoveItem()
{
  const int Row = CurrentRow(FListView);
  if (Row < 0)
    return;
  FItems.removeAt(Row);
  {
    // Qt can move the current item while the row is being taken. Unblocked, ItemSelected would
    // then run with old row numbers: with rows 0, 1, 2 and row 1 removed, row 2 could be current
    // while FItems has only indexes 0 and 1, and FillSubitems would read past the end.
    const QSignalBlocker Block(FListView);
    delete FListView->takeTopLevelItem(Row);
    // The last remaining row becomes current, whichever was removed: taking row 0 of three selects
    // row 1. When no entry is left the argument is -1, which clears the selection.
    SelectRow(FListView, FListView->topLevelItemCount() - 1);
  }
  ItemSelected();
}

void TMenuItemsForm::MoveItem(int Delta)
{
  const int Row = CurrentRow(FListView);
  const int To = Row + Delta;
  // Row needs its own test: with no current row and Delta 1, To would be 0, a valid index. At the
  // ends To is -1 or FItems.size() and nothing moves.
  if (Row < 0 || To < 0 || To >= FItems.size())
    return;
  FItems.swapItemsAt(Row, To);
  // The data is already swapped, so a selection change reported while the row moves would find
  // list and data in different orders. ItemSelected does not run; the wrapper in NewAction updates
  // the buttons afterwards.
  const QSignalBlocker Block(FListView);
  if (Delta < 0)
    TVclUtils::ListViewItemUp(FListView);
  else
    TVclUtils::ListViewItemDown(FListView);
}

void TMenuItemsForm::AddSubitem()
{
  const int ItemRow = CurrentRow(FListView);
  if (ItemRow < 0 || FSubitemEditors.Text->text().trimmed().isEmpty())
    return;
  // Kept inside the current entry, so the sub-entry is there again when FillSubitems rebuilds the
  // right list after a change of entry.
  FItems[ItemRow].Items.append(Edited(FSubitemEditors));
  new QTreeWidgetItem(FSubitemsListView, Cells(FItems[ItemRow].Items.last(), FSubitemEditors));
  FitColumns(FSubitemsListView);
}

void TMenuItemsForm::UpdateSubitem()
{
  const int ItemRow = CurrentRow(FListView);
  const int Row = CurrentRow(FSubitemsListView);
  if (ItemRow < 0 || Row < 0 || FSubitemEditors.Text->text().trimmed().isEmpty())
    return;
  // Unlike in UpdateItem the whole object is replaced: a TMenuSubitem holds nothing beyond what
  // Edited fills in.
  FItems[ItemRow].Items[Row] = Edited(FSubitemEditors);
  SetRowCells(FSubitemsListView, Row, Cells(FItems[ItemRow].Items[Row], FSubitemEditors));
}

void TMenuItemsForm::RemoveSubitem()
{
  const int ItemRow = CurrentRow(FListView);
  const int Row = CurrentRow(FSubitemsListView);
  if (ItemRow < 0 || Row < 0)
    return;
  // The right list is not blocked, so SubitemSelected can run while the row is being taken. The
  // data is shortened first, and the size test in ShowSubitemRow skips a row number that no longer
  // exists in it.
  FItems[ItemRow].Items.removeAt(Row);
  delete FSubitemsListView->takeTopLevelItem(Row);
  SelectRow(FSubitemsListView, FSubitemsListView->topLevelItemCount() - 1);
}

void TMenuItemsForm::MoveSubitem(int Delta)
{
  const int ItemRow = CurrentRow(FListView);
  const int Row = CurrentRow(FSubitemsListView);
  const int To = Row + Delta;
  // The limit is the current entry's own count: with two sub-entries, row 1 and Delta 1 give To 2,
  // and nothing moves.
  if (ItemRow < 0 || Row < 0 || To < 0 || To >= FItems.at(ItemRow).Items.size())
    return;
  FItems[ItemRow].Items.swapItemsAt(Row, To);
  const QSignalBlocker Block(FSubitemsListView);
  if (Delta < 0)
    TVclUtils::ListViewItemUp(FSubitemsListView);
  else
    TVclUtils::ListViewItemDown(FSubitemsListView);
}

// The conditions match the tests at the start of the commands, so change both together. Moving a
// sub-entry does not ask for ItemRow, because FillSubitems leaves the right list empty when no
// entry is current.
void TMenuItemsForm::UpdateActions()
{
  const int ItemRow = CurrentRow(FListView);
  const int SubitemRow = CurrentRow(FSubitemsListView);
  const bool ItemText = !FItemEditors.Text->text().trimmed().isEmpty();
  const bool SubitemText = !FSubitemEditors.Text->text().trimmed().isEmpty();
  AddItemAction->setEnabled(ItemText);
  UpdateItemAction->setEnabled(ItemText && ItemRow >= 0);
  RemoveItemAction->setEnabled(ItemRow >= 0);
  ItemUpAction->setEnabled(ItemRow > 0);
  // Of three rows, 0 and 1 can go down and 2 cannot; with no current row, -1 fails the first test.
  ItemDownAction->setEnabled(ItemRow >= 0 && ItemRow < FListView->topLevelItemCount() - 1);
  AddSubitemAction->setEnabled(ItemRow >= 0 && SubitemText);
  UpdateSubitemAction->setEnabled(ItemRow >= 0 && SubitemRow >= 0 && SubitemText);
  RemoveSubitemAction->setEnabled(ItemRow >= 0 && SubitemRow >= 0);
  SubitemUpAction->setEnabled(SubitemRow > 0);
  SubitemDownAction->setEnabled(SubitemRow >= 0 && SubitemRow < FSubitemsListView->topLevelItemCount() - 1);
}

// ---- JSON ----------------------------------------------------------------------------------

void TMenuItemsForm::ParseJson(const QString& JsonString)
{
  // Read completely first: a text that is not a list changes nothing.
  QList<TMenuItem> Read = TMenuItemsJson::Read(JsonString, FWithKinds);
  {
    // Blocked because ItemSelected would otherwise run while FItems still holds the old entries.
    const QSignalBlocker Block(FListView);
    FListView->clear();
  }
  FItems = std::move(Read);
  {
    const QSignalBlocker Block(FListView);
    for (const TMenuItem& Item : FItems)
      new QTreeWidgetItem(FListView, Cells(Item, FItemEditors));
  }
  FitColumns(FListView);
  // The refill makes no row current, so this call empties the right list, disables its editors and
  // updates the buttons in place of the blocked signals.
  ItemSelected();
}

// Reached through accept. Values typed into the editors but not yet added or updated are not in
// FItems and so are not written.
QString TMenuItemsForm::BuildJson() const
{
  return TMenuItemsJson::Write(FItems, FWithKinds);
}

// ---- The two dialogs -------------------------------------------------------------------------

TSidebarItemsForm::TSidebarItemsForm(QWidget* Parent)
    : TMenuItemsForm(true,
                     [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.SidebarItemsForm; },
                     Parent, QStringLiteral("SidebarItemsForm"), Shared::Translate(QStringLiteral("Sidebar items")),
                     QStringLiteral("dialog-sidebar-items.html"),
                     Shared::Translate(QStringLiteral("You can specify here the default (since you can change it at runtime) "
                                              "items for the app sidebar ")))
{
  resize(984, 461);
  setMinimumSize(984, 461);
}

// ItemsJson changes only after OK in an editable dialog; otherwise it keeps its text and the
// result is false. OK without an edit still returns true and stores the list as Write lays it out,
// which may differ from the text given.
bool TSidebarItemsForm::Edit(QWidget* Parent, QString& ItemsJson, bool ReadOnly)
{
  TSidebarItemsForm Form(Parent);
  try {
    Form.ParseJson(ItemsJson);
  } catch (const Shared::EVantaroError& E) {
    MessageDlg().ShowError(E.Message());
    return false;
  }
  Form.OkButton()->setEnabled(!ReadOnly);
  Form.OkButton()->setVisible(!ReadOnly);
  // ReadOnly is tested again here, so a read-only dialog changes nothing whichever way it is
  // closed.
  if (Form.exec() != QDialog::Accepted || ReadOnly)
    return false;
  ItemsJson = Form.JsonString();
  return true;
}

// Passing false for WithKinds leaves out the kind boxes and the first-level flags; the sub-entries
// keep their flags.
TNavbarItemsForm::TNavbarItemsForm(QWidget* Parent)
    : TMenuItemsForm(false,
                     [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.NavbarItemsForm; },
                     Parent, QStringLiteral("NavbarItemsForm"), Shared::Translate(QStringLiteral("Navbar items")),
                     QStringLiteral("dialog-navbar-items.html"),
                     Shared::Translate(QStringLiteral("You can specify here the default (since you can change it at runtime) "
                                              "items for the Navbar control.")))
{
  resize(884, 461);
  setMinimumSize(884, 461);
}

} // namespace Vantaro::Designtime
