#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TControlBase;
class TFilterEdit;

// The "Controls" panel of an app: the controls of the current view as a
// tree (containers with their children), sorted by name, filtered by the
// box above it. A click selects the control on the design surface, a
// double-click opens its events.
class TAppControlsDockForm : public QWidget
{
  Q_OBJECT

public:
  TAppControlsDockForm(TAppMainDockForm* Hub, QWidget* Parent = nullptr);

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App) { FAppModuleRef = App; }

  TFilterEdit* FilterEdit() const { return FFilterEdit; }
  QTreeWidget* ControlsTreeView() const { return FTree; }

  // Rebuilds the tree from the current view; empties it without one.
  void UpdateData();
  void ClearData();
  // Selects the first node whose text is NodeText exactly.
  void SelectNode(const QString& NodeText);

private:
  void AddControl(TControlBase* Control, QTreeWidgetItem* Parent);
  void NodeClicked();
  void NodeDoubleClicked();

  TAppMainDockForm* FHub;
  TAppModule* FAppModuleRef = nullptr;
  TFilterEdit* FFilterEdit;
  QTreeWidget* FTree;
};

} // namespace Vantaro::Designtime
