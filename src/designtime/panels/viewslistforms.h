#pragma once

#include <QString>
#include <QWidget>

class QListWidget;

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TFilterEdit;

// One of the app's "Views", "Frames" and "Dialogs" panels: the names of the
// app's documents of one kind in the app's order, filtered by the box above
// the list. A click makes the entry current in the designer; a double-click
// opens the events of a view or dialog. Its popup menu holds the main
// window's commands for that kind.
class TAppViewKindListDockForm : public QWidget
{
  Q_OBJECT

public:
  enum class TKind { Views, Frames, Dialogs };

  TAppViewKindListDockForm(TKind Kind, TAppMainDockForm* Hub, QWidget* Parent = nullptr);

  TKind Kind() const { return FKind; }
  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App) { FAppModuleRef = App; }
  TFilterEdit* FilterEdit() const { return FFilterEdit; }
  QListWidget* ListBox() const { return FList; }

  // Refills the list; the current view's entry is selected when it is of
  // this kind.
  void UpdateData();
  // The selected name; empty when nothing is selected.
  QString SelectedName() const;
  int SelectedIndex() const;
  int Count() const;

private:
  bool Holds(const class TViewDocument* View) const;
  void ItemClicked();
  void ItemDoubleClicked();
  void ShowPopupMenu(const QPoint& Position);

  TKind FKind;
  TAppMainDockForm* FHub;
  TAppModule* FAppModuleRef = nullptr;
  TFilterEdit* FFilterEdit;
  QListWidget* FList;
};

class TAppViewsListDockForm : public TAppViewKindListDockForm
{
  Q_OBJECT
public:
  explicit TAppViewsListDockForm(TAppMainDockForm* Hub, QWidget* Parent = nullptr)
      : TAppViewKindListDockForm(TKind::Views, Hub, Parent)
  {
  }
};

class TAppFramesListDockForm : public TAppViewKindListDockForm
{
  Q_OBJECT
public:
  explicit TAppFramesListDockForm(TAppMainDockForm* Hub, QWidget* Parent = nullptr)
      : TAppViewKindListDockForm(TKind::Frames, Hub, Parent)
  {
  }
};

class TAppDialogsListDockForm : public TAppViewKindListDockForm
{
  Q_OBJECT
public:
  explicit TAppDialogsListDockForm(TAppMainDockForm* Hub, QWidget* Parent = nullptr)
      : TAppViewKindListDockForm(TKind::Dialogs, Hub, Parent)
  {
  }
};

} // namespace Vantaro::Designtime
