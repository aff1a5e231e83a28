#pragma once

#include <QList>
#include <QString>

namespace Vantaro::Designtime {

class TAppModule;

// The open apps of the environment as its designers, panels and editors see
// them: the open-apps registry registers itself here while it exists, so a
// room below the main window reaches the open apps and the current app
// without knowing the registry. Without a registered registry no app is
// open. Only the model's part lives here: the help goes through the help
// service, the docking of app panels through the program's commands.
class IOpenApps
{
public:
  virtual ~IOpenApps() = default;

  // The open apps in the order they were created or opened.
  virtual QList<TAppModule*> AppsList() const = 0;
  virtual TAppModule* CurrentApp() const = 0;
  // Writes the current app with no other effect (entering a document of an
  // app makes it current again).
  virtual void SetCurrentAppField(TAppModule* App) = 0;

  // Texts of an open app by name (search and replace): the app is the open
  // one of that GUID, views, controls, properties and functions are matched
  // by their exact names. A getter gives empty text and a setter changes
  // nothing when anything is not found; a set marks the app modified.
  virtual QString GetAppPropertyValue(const QString& AppGUID, const QString& PropertyName) const = 0;
  virtual void SetAppPropertyValue(const QString& AppGUID, const QString& PropertyName, const QString& NewValue) = 0;
  virtual QString GetAppViewEventCode(const QString& AppGUID, const QString& ViewName,
                                      const QString& EventName) const = 0;
  virtual void SetAppViewEventCode(const QString& AppGUID, const QString& ViewName, const QString& EventName,
                                   const QString& NewCode) = 0;
  virtual QString GetControlPropertyValue(const QString& AppGUID, const QString& ViewName,
                                          const QString& ControlName, const QString& PropertyName) const = 0;
  virtual void SetControlPropertyValue(const QString& AppGUID, const QString& ViewName, const QString& ControlName,
                                       const QString& PropertyName, const QString& NewValue) = 0;
  virtual QString GetUserFunctionCode(const QString& AppGUID, const QString& FunctionName) const = 0;
  virtual void SetUserFunctionCode(const QString& AppGUID, const QString& FunctionName, const QString& NewCode) = 0;
};

// The registered registry; null while none is.
IOpenApps* OpenApps();
void SetOpenApps(IOpenApps* Apps);
// Withdraws Apps only when it is the registered registry.
void WithdrawOpenApps(const IOpenApps* Apps);

// The current app of the registered registry; null without one.
TAppModule* CurrentApp();

} // namespace Vantaro::Designtime
