#pragma once

#include "designtime/designer/listitemsjson.h"
#include "designtime/designer/listpropertyform.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Vantaro::Designtime {

// The editors of one level of a menu (the entries, or the sub-entries of
// the selected entry): text, kind (sidebar only), class, icon with its
// picker button, and the two flags (the navbar's first level has none).
struct TMenuLevelEditors
{
  QLineEdit* Text = nullptr;
  QComboBox* Kind = nullptr;
  QLineEdit* Classes = nullptr;
  QLineEdit* Icon = nullptr;
  QAction* BrowseIcon = nullptr;
  QCheckBox* Actived = nullptr;
  QCheckBox* Disabled = nullptr;
};

// The two-level menu dialogs: the entries of a menu, each with its own
// list of sub-entries, held as a JSON array text. FItems holds the data;
// the two list views mirror it: row i of ListView is entry i, row j of
// SubitemsListView is sub-entry j of the entry selected in ListView.
//
// TSidebarItemsForm (the app's side menu) has a kind and the two flags at
// both levels; TNavbarItemsForm (a navigation bar) has no kind, and flags
// only for sub-entries.
class TMenuItemsForm : public TListPropertyForm
{
  Q_OBJECT

public:
  void ParseJson(const QString& JsonString) override;

  const QList<TMenuItem>& Items() const { return FItems; }
  QTreeWidget* ListView() const { return FListView; }
  QTreeWidget* SubitemsListView() const { return FSubitemsListView; }
  const TMenuLevelEditors& ItemEditors() const { return FItemEditors; }
  const TMenuLevelEditors& SubitemEditors() const { return FSubitemEditors; }

  QAction* AddItemAction;
  QAction* UpdateItemAction;
  QAction* RemoveItemAction;
  QAction* ItemUpAction;
  QAction* ItemDownAction;
  QAction* AddSubitemAction;
  QAction* UpdateSubitemAction;
  QAction* RemoveSubitemAction;
  QAction* SubitemUpAction;
  QAction* SubitemDownAction;

protected:
  TMenuItemsForm(bool WithKinds, TConfigEntry Entry, QWidget* Parent, const QString& ObjectName,
                 const QString& Caption, const QString& HelpTopic, const QString& Tip);

  QString BuildJson() const override;
  void UpdateActions() override;

private:
  TMenuLevelEditors NewLevelEditors(bool Subitems);
  // An entry of a level as the level's row shows it, as its editors make
  // it, and shown in its editors.
  static QStringList Cells(const TMenuSubitem& Entry, const TMenuLevelEditors& Level);
  static TMenuSubitem Edited(const TMenuLevelEditors& Level);
  static void Show(const TMenuSubitem& Entry, const TMenuLevelEditors& Level);
  void ShowItemRow(int Row);
  void ShowSubitemRow(int Row);
  void FillSubitems();
  void ItemSelected();
  void SubitemSelected();
  void EnableSubitemEditors();
  void SetRowCells(QTreeWidget* ListView, int Row, const QStringList& Cells);
  void BrowseIcon(QLineEdit* Box);

  void AddItem();
  void UpdateItem();
  void RemoveItem();
  void MoveItem(int Delta);
  void AddSubitem();
  void UpdateSubitem();
  void RemoveSubitem();
  void MoveSubitem(int Delta);

  bool FWithKinds;
  QList<TMenuItem> FItems;
  QTreeWidget* FListView;
  QTreeWidget* FSubitemsListView;
  TMenuLevelEditors FItemEditors;
  TMenuLevelEditors FSubitemEditors;
};

// "Sidebar items": TAppModule.SidebarItems (and the languages' copies).
class TSidebarItemsForm : public TMenuItemsForm
{
  Q_OBJECT

public:
  explicit TSidebarItemsForm(QWidget* Parent = nullptr);

  // The dialog over ItemsJson: true with ItemsJson replaced when the user
  // pressed OK. ReadOnly shows the items without a way to keep changes; a
  // text that is no list is refused with its message.
  static bool Edit(QWidget* Parent, QString& ItemsJson, bool ReadOnly = false);
};

// "Navbar items": TNavbarControl.Items.
class TNavbarItemsForm : public TMenuItemsForm
{
  Q_OBJECT

public:
  explicit TNavbarItemsForm(QWidget* Parent = nullptr);
};

} // namespace Vantaro::Designtime
