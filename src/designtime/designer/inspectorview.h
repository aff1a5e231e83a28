#pragma once

#include "designtime/designer/inspectormodel.h"

#include <QStyledItemDelegate>
#include <QTreeView>

class QLineEdit;

namespace Vantaro::Designtime {

// The editors of the inspector rows, one kind of editor per row kind:
//  - text, integer: a text box;
//  - Boolean, pick list: a drop-down that cannot be typed into;
//  - value list: a drop-down of the list's items that also takes typed text;
//  - every kind with an editor or dialog of its own: a text box with an
//    edit button ("...") at its end; the long texts' box is read only.
// A drop-down commits the entry chosen; a text box commits on Enter and
// when it loses the focus.
class TInspectorDelegate : public QStyledItemDelegate
{
  Q_OBJECT

public:
  explicit TInspectorDelegate(QObject* Parent = nullptr);

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

  // The height of every row (the inspector's item height).
  void SetItemHeight(int Value) { FItemHeight = Value; }
  int ItemHeight() const { return FItemHeight; }

  // The object name of the edit button inside a row's text box.
  static QString EditButtonName();

private:
  int FItemHeight = 20;
};

// An inspector: a tree of categories and their rows (name, value) over a
// TInspectorModel, edited in place through TInspectorDelegate. A click
// anywhere on a row opens the editor of its value; the divider between the
// two columns stays at half the width.
class TInspectorView : public QTreeView
{
  Q_OBJECT

public:
  explicit TInspectorView(QWidget* Parent = nullptr);

  TInspectorModel* InspectorModel() const { return FModel; }
  TInspectorDelegate* Delegate() const { return FDelegate; }
  // The dark painter (GUI.DarkTheme) or the light one.
  void SetDarkTheme(bool Dark);
  // Expands every category (after a fill).
  void ExpandCategories();
  // The row selected; null when none (or a category).
  const TInspectorRow* SelectedRow() const;

protected:
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  TInspectorModel* FModel;
  TInspectorDelegate* FDelegate;
};

} // namespace Vantaro::Designtime
