#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace Vantaro::Designtime {

class TAppModule;
class TFilterEdit;

// The resources panel of one app: the app's named values (pieces of
// JavaScript read by the app's code through app.resource(name)) with a
// filtered, sorted list, a value editor and the commands to add, rename and
// remove them. Names are identifiers and never repeat, letter case ignored,
// over every resource (what the filter hides included). Values are stored
// trimmed. Every change drops the compiled texts of the app's own language
// and the code editors' completions.
class TAppResourcesDockForm : public QWidget
{
  Q_OBJECT
  // Set by the code editor's resource links; consumed when the panel is
  // entered.
  Q_PROPERTY(QString QueryResourceName READ QueryResourceName WRITE SetQueryResourceName)

public:
  explicit TAppResourcesDockForm(QWidget* Parent = nullptr);
  ~TAppResourcesDockForm() override;

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App);

  QString QueryResourceName() const { return FQueryResourceName; }
  // Showing panel: selected at once.
  void SetQueryResourceName(const QString& Name);
  // Selects the queried resource (when one was asked for) and forgets it.
  void SetResourceByQueriedResource();

  // Refills the list with the resources the filter lets through and selects
  // Name (letter case ignored) or else the first.
  void RefreshResourcesList(const QString& Name = QString());
  void NewResource();
  void RenameResource();
  void RemoveResource();

  QListWidget* ResourcesListBox() const { return FResourcesListBox; }
  QPlainTextEdit* ValueEditor() const { return FValueEditor; }
  TFilterEdit* FilterEdit() const { return FFilterEdit; }
  QAction* NewResourceAction() const { return FNewResourceAction; }
  QAction* EditResourceNameAction() const { return FEditResourceNameAction; }
  QAction* RemoveResourceAction() const { return FRemoveResourceAction; }

protected:
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  // Asks for the name of a new resource (OldName empty) or the new name of
  // the resource at Index, until it is free or the dialog is cancelled;
  // TakenText (translated, "%s" for the name) warns of a taken one.
  bool AskResourceName(const QString& OldName, int Index, const QString& TakenText, QString& Name);
  void ShowSelectedResource();
  void ValueEdited();
  void UpdateActions();
  // A resource of the app changed: the app is modified, the compiled texts
  // of its own language and the editors' completions are stale.
  void ResourcesChanged();
  QString SelectedName() const;
  int IndexOfResource(const QString& Name) const;

  TAppModule* FAppModuleRef = nullptr;
  QString FQueryResourceName;
  bool FLoading = false;
  TFilterEdit* FFilterEdit;
  QListWidget* FResourcesListBox;
  QPlainTextEdit* FValueEditor;
  QAction* FNewResourceAction;
  QAction* FEditResourceNameAction;
  QAction* FRemoveResourceAction;
};

} // namespace Vantaro::Designtime
