#pragma once

#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TFilterEdit;

// The controls palette ("Tools" panel) of an app: the 37 built-in controls
// in their categories and the controls of the installed plug-ins under
// their vendors, filtered by name. A click chooses the control that the
// next click on the current view's surface inserts (a second click on the
// same entry cancels it); outside the design view it opens the control's
// help instead.
class TAppToolsDockForm : public QWidget
{
  Q_OBJECT

public:
  // The item data of an entry.
  static constexpr int RoleDataRole = Qt::UserRole;      // control role (20000/20001: plug-in)
  static constexpr int CompIDDataRole = Qt::UserRole + 1; // plug-in component ID, else empty

  TAppToolsDockForm(TAppMainDockForm* Hub, QWidget* Parent = nullptr);
  ~TAppToolsDockForm() override;

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App) { FAppModuleRef = App; }
  TFilterEdit* FilterEdit() const { return FFilterEdit; }
  QTreeWidget* CategoryButtons() const { return FCategories; }

  // Rebuilds the whole palette from the role table, the plug-in catalogue
  // and the filter.
  void ResetAppControls();
  // The palette click of an entry.
  void EntryClicked(qint32 Role, const QString& CompID);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QTreeWidgetItem* Category(const QString& Caption);
  QTreeWidgetItem* AddEntry(QTreeWidgetItem* Category, qint32 Role, const QString& CompID, const QString& Name,
                            const QString& Hint);
  void ItemClicked(QTreeWidgetItem* Item);

  TAppMainDockForm* FHub;
  TAppModule* FAppModuleRef = nullptr;
  TFilterEdit* FFilterEdit;
  QTreeWidget* FCategories;
};

} // namespace Vantaro::Designtime
