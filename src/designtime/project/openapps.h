#pragma once

#include <QList>
#include <QString>

namespace Vantaro::Designtime {

class TAppModule;
class THelpObject;
struct THelpPage;

// The open apps of the environment as its designers, panels and editors see
// them: the open-apps registry registers itself here while it exists, so a
// room below the main window reaches the open apps, the current app and the
// help of an object without knowing the registry. Without a registered
// registry no app is open.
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

  // The help page of an object, as the property panel (TabEventText as
  // anchor), the events editor, the style panel and a plug-in control's own
  // page route it (see THelpRouting).
  virtual void ShowControlHelp(const THelpObject& Control, const QString& TabEventText) = 0;
  virtual void ShowCodeEditorControlHelp(const THelpObject& Control, const QString& TabEventText) = 0;
  virtual void ShowControlHelpFromStyleInspector(const THelpObject& Control) = 0;
  virtual void ShowAppPluginControlHelp(const THelpObject& Control, const QString& Anchor) = 0;
  // Shows Page as it is, in the program help.
  virtual void ShowHelpPage(const THelpPage& Page) = 0;
  // Docks the current app's functions panel (Resource: its resources panel),
  // which selects Name the next time it is entered; nothing without a
  // current app.
  virtual void ShowCurrentAppItem(bool Resource, const QString& Name) = 0;
};

// The registered registry; null while none is.
IOpenApps* OpenApps();
void SetOpenApps(IOpenApps* Apps);
// Withdraws Apps only when it is the registered registry.
void WithdrawOpenApps(const IOpenApps* Apps);

// The current app of the registered registry; null without one.
TAppModule* CurrentApp();

} // namespace Vantaro::Designtime
