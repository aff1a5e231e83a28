#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace Vantaro::Designtime {

// The toolbar commands that open the preview in a browser installed on the
// system, one per executable of the settings list
// Debugger.Browsers.BrowsersPaths (filled by TProgramConfig::SearchBrowsers
// and the program options). The owner (the main window) puts Actions() on
// its toolbar and answers the events; this class starts the browsers.
class TExternalBrowsers : public QObject
{
  Q_OBJECT

public:
  explicit TExternalBrowsers(QObject* Parent = nullptr);
  ~TExternalBrowsers() override;

  // Rebuilds Actions(): one action for each path of the list whose file
  // exists, in list order, its data (the tag) being the path's index in the
  // list. The actions of an earlier call are deleted, which takes them off
  // every toolbar they were on.
  void CreateBrowserActions();
  const QList<QAction*>& Actions() const;

  // An action is enabled exactly while an app is current (OnCurrentAppExists).
  void BrowserActionUpdate(QAction* Action);
  // BrowserActionUpdate for every action.
  void UpdateActions();
  // Opens the preview in the browser of the action's tag: an app that is not
  // being previewed is debugged first (OnDebugApp; false stops here), then
  // the browser is started with the preview address. A tag that is no index
  // of the list, or a browser that no longer exists, does nothing.
  void BrowserActionExecute(QAction* Action);

  // "Firefox browser" for ".../firefox": the translated "%s browser" with the
  // executable's name, without extension, first letter in upper case.
  static QString BrowserText(const QString& BrowserPath);
  // "http://127.0.0.1:<Debugger.ServerPort>" (port 8888 without settings).
  static QString PreviewUrl();
  // The index into BrowsersPaths that an action stands for; -1 for none.
  static int TagOf(const QAction* Action);

  // True while an app is current.
  std::function<bool(TExternalBrowsers* Sender)> OnCurrentAppExists;
  // True while the preview server runs for the current app.
  std::function<bool(TExternalBrowsers* Sender)> OnAppRunning;
  // Saves, compiles and runs the current app; false when the save was
  // refused (a failed compile still returns true).
  std::function<bool(TExternalBrowsers* Sender)> OnDebugApp;
  // A line for the compiler lines of the messages panel.
  std::function<void(TExternalBrowsers* Sender, const QString& Msg)> OnCompilerLine;

private:
  QList<QAction*> FActions;
};

} // namespace Vantaro::Designtime
