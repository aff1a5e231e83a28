#pragma once

#include "designtime/widgets/formutils.h"

#include <QList>
#include <QStringList>

class QAction;
class QListWidget;
class QPushButton;

namespace Vantaro::Designtime {

class TControlBase;

// "Set the tab index order": the view's focusable controls in their tab
// order, moved with First, Up, Down, Last or by dragging; OK gives them the
// order shown, Reset gives every one the tab index 0.
class TTabIndexOrderForm : public TRememberedDialog
{
  Q_OBJECT

public:
  explicit TTabIndexOrderForm(QWidget* Parent = nullptr);

  // The controls in this order, the first one selected.
  void SetControls(const QList<TControlBase*>& Controls);
  // The names in the order shown.
  QStringList ControlNames() const;
  // True after Reset closed the dialog.
  bool ResetTabIndexOrder() const { return FResetTabIndexOrder; }

  QListWidget* ControlsListBox() const { return FList; }
  QAction* FirstAction = nullptr;
  QAction* UpAction = nullptr;
  QAction* DownAction = nullptr;
  QAction* LastAction = nullptr;
  QPushButton* ResetButton() const { return FResetButton; }

private:
  void MoveSelected(int To);
  void UpdateActions();

  QListWidget* FList;
  QPushButton* FResetButton;
  bool FResetTabIndexOrder = false;
};

} // namespace Vantaro::Designtime
