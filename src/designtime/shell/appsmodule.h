#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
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

// The open-apps registry of the environment: it owns the open app documents
// and, for each, its windows (one document panel in the main window's dock
// site holding the app's dock host), knows the current app, creates new
// apps, opens project files and saves and closes them.
//
// An app leaves the list only when its document panel closes; the panel's
// close query asks about unsaved changes. The app document is freed after
// its windows, which drop their references to it first.
class TAppsModule : public QObject
{
  Q_OBJECT

public:
  // MainDockSite: the main window's site, which receives one tabbed document
  // per app. Busy: where opening a project registers while it lets messages
  // through (may be null). Prompts: the questions of the app documents.
  TAppsModule(TDockSite* MainDockSite, TBusyOperations* Busy, IAppPrompts* Prompts, QObject* Parent = nullptr);
  ~TAppsModule() override;

  // The open apps in the order they were created or opened.
  QList<TAppModule*> AppsList() const;
  TAppModule* CurrentApp() const { return FCurrentApp; }
  // Writes the current app with no other effect (program panels clear it
  // while they have the focus).
  void SetCurrentAppField(TAppModule* App) { FCurrentApp = App; }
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
  // do not exists.") for a missing file; an app open under exactly that path
  // is only shown; a project that fails to load is closed again and its
  // error propagates (Shared::EXmlError, Shared::EFileError).
  void OpenApp(const QString& FilePath);

  // Saves App: at its path, or, never saved, where the user chooses (false
  // when the user cancelled or the location was refused).
  bool Save(TAppModule* App);
  void SaveAll();
  // Closes App through its document panel (asking about unsaved changes);
  // false when it stays open.
  bool CloseApp(TAppModule* App);
  // Closes every app, the last first, asking about unsaved changes; false
  // when the user or a busy app stopped it (apps closed so far stay closed).
  bool CloseAll();

  TDockPanel* DockPanelOf(const TAppModule* App) const;
  TAppMainDockForm* DockFormOf(const TAppModule* App) const;
  // The app whose document panel is Panel; null for any other widget.
  TAppModule* AppOfDockPanel(const QWidget* Panel) const;

signals:
  // An app was opened, created or closed.
  void AppsChanged();

private:
  struct TOpenApp
  {
    std::unique_ptr<TAppModule> App;
    QPointer<TDockPanel> DockPanel;
    QPointer<TAppMainDockForm> DockForm;
  };

  TOpenApp* Find(const TAppModule* App) const;
  TAppModule* AddApp(std::unique_ptr<TAppModule> App);
  void SetPanelCaptions(TAppModule* App);
  bool DockPanelCloseQuery(TAppModule* App);
  void DockPanelClose(TAppModule* App);
  void RemoveApp(TAppModule* App);
  bool SaveNeverSaved(TAppModule* App);
  QString AskSaveFileName(const QString& AppName) const;

  TDockSite* FMainDockSite;
  TBusyOperations* FBusy;
  IAppPrompts* FPrompts;
  std::vector<std::unique_ptr<TOpenApp>> FAppsList;
  TAppModule* FCurrentApp = nullptr;
  int FAppCreationCount = 0;
  int FPanelCounter = 0;
};

// The one registry of the environment; null while none exists.
extern TAppsModule* AppsModule;

} // namespace Vantaro::Designtime
