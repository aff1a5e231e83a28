#pragma once

#include "designtime/panels/appdockhost.h"
#include "designtime/project/appsavedialog.h"
#include "designtime/project/helprouting.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/dockutils.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace Vantaro::Designtime {

class IAppPrompts;
class TAppMainDockForm;
class TAppModule;
class TBusyOperations;
class TDockPanel;
class TDockSite;

// The save dialog of every app document: a modal file dialog over the active
// window ("Save app", "App files (*.kov)", default extension "kov", asking
// before it overwrites), starting at "MyApp.kov".
class TAppSaveDialog : public IAppSaveDialog
{
public:
  QString FileName() const override { return FFileName; }
  void SetFileName(const QString& FileName) override { FFileName = FileName; }
  bool Execute() override;

private:
  QString FFileName = QStringLiteral("MyApp.kov");
};

// The open-apps registry of the environment: it owns the open app documents
// and, for each, its windows (one document panel in the main window's dock
// site holding the app's dock host), knows the current app, creates new
// apps, opens project files and saves and closes them.
//
// An app leaves the list only when its document panel closes; the panel's
// close query asks about unsaved changes. The app document is freed after
// its windows, which drop their references to it first.
class TAppsModule : public QObject, public IOpenAppForms
{
  Q_OBJECT

public:
  // MainDockSite: the main window's site, which receives one tabbed document
  // per app. Busy: where opening a project registers while it lets messages
  // through (may be null). Prompts: the questions of the app documents.
  TAppsModule(TDockSite* MainDockSite, TBusyOperations* Busy, IAppPrompts* Prompts, QObject* Parent = nullptr);
  ~TAppsModule() override;

  // The open apps in the order they were created or opened.
  QList<TAppModule*> AppsList() const override;
  TAppModule* CurrentApp() const override { return FCurrentApp; }
  // Writes the current app with no other effect (program panels clear it
  // while they have the focus).
  void SetCurrentAppField(TAppModule* App) override { WriteCurrentApp(App); }
  // The app last worked on: the current app, else the open app that was
  // current last (a program panel has the focus, or the current app was
  // closed); null only with no app open. What the Run commands act on,
  // wherever the focus is.
  TAppModule* WorkingApp() const;
  // When an app is current and App is another one: App becomes current,
  // its panel shows and the app information is refreshed. Nothing while no
  // app is current.
  void SetCurrentApp(TAppModule* App);
  void UpdateAppInfo();

  // The first "New App %d" no open app bears (letter case ignored).
  QString GetNewAppName();
  // A new, unsaved app of that size with its first view, made current.
  TAppModule* CreateApp(int AWidth, int AHeight);
  // Opens a project file: throws Shared::ENotFoundError ("Sorry, the %s file
  // do not exists.") for a missing file; an app open at the same file (by
  // canonical path) is only shown; a project that fails to load is closed
  // again and its error propagates (Shared::EXmlError, Shared::EFileError).
  void OpenApp(const QString& FilePath);

  // The dialog the app documents ask for a project file with.
  TAppSaveDialog& SaveDialog() { return FSaveDialog; }
  // Saves App (TAppModule::Save): at its path with a backup, or, never
  // saved, where the user chooses (false when the user cancelled or the
  // location was refused). A failed write throws Shared::EFileError.
  bool Save(TAppModule* App);
  // TAppModule::SaveAs: the app moves to a new project folder.
  void SaveAs(TAppModule* App);
  // Saves every app in list order, whatever each answers; a failure is
  // shown and the others are saved all the same.
  void SaveAll();
  // Closes App through its document panel (asking about unsaved changes);
  // false when it stays open.
  bool CloseApp(TAppModule* App);
  // Closes every app, the last first, asking about unsaved changes; false
  // when the user or a busy app stopped it (apps closed so far stay closed).
  bool CloseAll();

  TDockPanel* DockPanelOf(const TAppModule* App) const;
  TAppMainDockForm* DockFormOf(const TAppModule* App) const override;
  // The app whose document panel is Panel; null for any other widget.
  TAppModule* AppOfDockPanel(const QWidget* Panel) const;

  // ---- Access by name (the search panel) ---------------------------------------
  // The app is the open one of that GUID; views, controls, properties and
  // functions are matched by their exact names. A getter gives empty text
  // and a setter changes nothing when anything is not found. A set marks
  // the app modified, and for views and controls the view too.
  QString GetAppEventCode(const QString& AppGUID, const QString& EventName) const;
  void SetAppEventCode(const QString& AppGUID, const QString& EventName, const QString& NewCode);
  QString GetAppPropertyValue(const QString& AppGUID, const QString& PropertyName) const override;
  void SetAppPropertyValue(const QString& AppGUID, const QString& PropertyName, const QString& NewValue) override;
  QString GetAppViewEventCode(const QString& AppGUID, const QString& ViewName, const QString& EventName) const override;
  void SetAppViewEventCode(const QString& AppGUID, const QString& ViewName, const QString& EventName,
                           const QString& NewCode) override;
  QString GetControlEventCode(const QString& AppGUID, const QString& ViewName, const QString& ControlName,
                              const QString& EventName) const;
  void SetControlEventCode(const QString& AppGUID, const QString& ViewName, const QString& ControlName,
                           const QString& EventName, const QString& NewCode);
  QString GetControlPropertyValue(const QString& AppGUID, const QString& ViewName, const QString& ControlName,
                                  const QString& PropertyName) const override;
  void SetControlPropertyValue(const QString& AppGUID, const QString& ViewName, const QString& ControlName,
                               const QString& PropertyName, const QString& NewValue) override;
  // Code of the app's first user function of that name.
  QString GetUserFunctionCode(const QString& AppGUID, const QString& FunctionName) const override;
  void SetUserFunctionCode(const QString& AppGUID, const QString& FunctionName, const QString& NewCode) override;

  // Docks the current app's functions panel (Resource: its resources panel),
  // which selects Name the next time it is entered; nothing without a
  // current app.
  void ShowCurrentAppItem(bool Resource, const QString& Name);
  // Opens a file of an app (its files manager's "Edit contents") in a text
  // document of the program's code editor.
  std::function<void(TAppsModule* Sender, const QString& FilePath)> OnEditFile;

signals:
  // An app was opened, created or closed.
  void AppsChanged();

private:
  struct TOpenApp
  {
    std::unique_ptr<TAppModule> App;
    QPointer<TDockPanel> DockPanel;
    QPointer<TAppMainDockForm> DockForm;
    // When the app was last made current (FCurrentAppWrites then).
    quint64 LastCurrent = 0;
  };

  TOpenApp* Find(const TAppModule* App) const;
  // The user entered App's panel or chose its tab: App is current from now.
  void AppShown(TAppModule* App);
  // Every write of the current app goes here: an app made current is the
  // app last worked on from then on.
  void WriteCurrentApp(TAppModule* App);
  TAppModule* AddApp(std::unique_ptr<TAppModule> App);
  void SetPanelCaptions(TAppModule* App);
  bool DockPanelCloseQuery(TAppModule* App);
  void DockPanelClose(TAppModule* App);
  void RemoveApp(TAppModule* App);
  TAppModule* AppByGUID(const QString& AppGUID) const;

  TDockSite* FMainDockSite;
  TBusyOperations* FBusy;
  IAppPrompts* FPrompts;
  TAppSaveDialog FSaveDialog;
  std::vector<std::unique_ptr<TOpenApp>> FAppsList;
  TAppModule* FCurrentApp = nullptr;
  quint64 FCurrentAppWrites = 0;
  int FAppCreationCount = 0;
  int FPanelCounter = 0;
};

// The one registry of the environment; null while none exists.
extern TAppsModule* AppsModule;

} // namespace Vantaro::Designtime
