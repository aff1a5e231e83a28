#pragma once

#include "designtime/shell/previewserver.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QWidget;

namespace Vantaro::Shared {
class TCompilerModule;
}

namespace Vantaro::Designtime {

class TAppCompileProgressForm;
class TAppModule;
class TBusyOperations;

// Compile, run and debug of the app last worked on (AppsModule->WorkingApp():
// the current app, and the same app while a program panel has the focus):
// the compile runs the compiler over the saved project file with its lines
// in the messages panel and a progress window, the run serves the app's last
// output through the preview server and shows it in the app's debugger
// panel, the debug chains save, debug compile and run. Owned by the main
// window, which offers these as its Run commands.
//
// The compile runs on the main thread and lets window messages through at
// every status of the compiler, so its Cancel button works. Invariants a
// change must keep:
//  - At most one compile at a time; a second one (a command reached from
//    inside the first one's message processing) is refused at once.
//  - While a compile runs it is a registered busy operation: closing the
//    program or the compiled app asks to cancel it and waits until it has
//    ended, so the app document and the compiler are never freed under it.
//  - The compiler object and the progress window are freed on every way
//    out of a compile, an exception included.
class TCompileCommands : public QObject
{
  Q_OBJECT

public:
  // MainWindow: parent of the progress window. Busy: where a compile
  // registers while it lets messages through (may be null).
  TCompileCommands(QWidget* MainWindow, TBusyOperations* Busy, QObject* Parent = nullptr);
  ~TCompileCommands() override;

  // True from the start to the end of CompileApp.
  bool IsAppCompiling() const { return FIsAppCompiling; }
  // The preview has served a request since the last Run.
  bool IsAppRunning() const { return FIsAppRunning.load(); }
  // The preview server listens (from a successful Run to the next Stop).
  bool IsServing() const;
  // The folder the preview maps requests onto: <output folder>/www of the
  // app run last.
  QString RootDirPath() const { return FRootDirPath; }
  TPreviewServer& PreviewServer() { return FPreviewServer; }
  // The app being previewed; null when none (or when it was closed).
  TAppModule* RunningApp() const;
  // The progress window of the compile running now; null otherwise.
  TAppCompileProgressForm* AppCompileProgressForm() const;

  // Compiles App's project file as saved into its output folder; true when
  // the compiler reports success. False at once while another compile runs.
  // After a successful compile outside debug mode the app's build number
  // goes up by one when the app asks for it.
  bool CompileApp(TAppModule* App, bool Debug);
  // CompileApp of the app last worked on.
  bool CompileApp(bool Debug);
  // The Compile command: an app never saved is saved first (false when the
  // user refused), then CompileApp(false).
  bool CompileAppCommand();
  // Saves the app last worked on when it is new or modified, compiles it in
  // debug mode and runs it on success. False only when the save was refused
  // (or a compile is already running); a failed compile still returns true.
  // The app is taken once, at the start: the compile lets messages through,
  // and what it does to the current app (a program panel taking the focus,
  // a click on another app's tab) must not change what is run.
  bool DebugApp();
  // Serves App's last output and shows it in its debugger panel. When the
  // server cannot start (the port in use), the error goes to the messages
  // panel and a warning, no debugger panel stays open, and the result is
  // false. False at once for an app that is not open.
  bool RunApp(TAppModule* App);
  // Ends the preview: server stopped, the previewed app's debugger panel
  // closed and blanked. Nothing when nothing is served.
  void StopApp();
  // StopApp when the preview shows App (its debugger panel was closed). App
  // may already be off the open-apps list: closing an app closes its
  // debugger panel on the way out.
  void StopAppOf(const TAppModule* App);
  // The server stopped, then the running flag cleared: after it the
  // commands are in the stopped state whatever the traffic was.
  void StopServer();

  // The compiler's events, set on each compiler object.
  void CompilerError(Shared::TCompilerModule* Sender, const QString& Msg);
  void CompilerStatus(Shared::TCompilerModule* Sender, const QString& Msg, bool& Cancel);
  void CompilerStatusEx(Shared::TCompilerModule* Sender, const QString& Msg, bool& Cancel);
  // The lines a build command printed since the last call: all of them go
  // to the compile's command log (named in the messages at the end), the
  // first MaxShownCommandLines of a compile to the messages panel too, and
  // the window is let through once per call, so a command printing a
  // hundred thousand lines costs what their file costs.
  void CompilerOutput(Shared::TCompilerModule* Sender, const QStringList& Lines, bool& Cancel);
  static constexpr int MaxShownCommandLines = 1000;
  // <output folder>/build-commands.log of the compile running or run last.
  QString CommandLogPath() const { return FCommandLogPath; }

  // The compiling or running state changed (the owner updates its commands).
  std::function<void(TCompileCommands* Sender)> OnStateChange;
  // A compile starts: the messages panel is to be shown.
  std::function<void(TCompileCommands* Sender)> OnShowMessages;
  // The compiler of a run was created and its events set; it has not
  // started. A handler may wrap the events (tests slow a compile down here).
  std::function<void(TCompileCommands* Sender, Shared::TCompilerModule* Compiler)> OnCompilerCreated;

private:
  void StateChanged();
  void CompilerLine(const QString& Msg) const;
  void ErrorLine(const QString& Msg) const;
  void CloseDebuggerPanel(TAppModule* App);
  // Writes the build commands' output of the compile that Compiler ran, when
  // a command printed anything, through the compile's own output door: a
  // link or a second name of an outside file at the log's place is
  // replaced, never written through. False, with the error shown, when it
  // could not be written.
  bool WriteCommandLog(Shared::TCompilerModule& Compiler);

  QWidget* FMainWindow;
  TBusyOperations* FBusy;
  TPreviewServer FPreviewServer;
  QPointer<TAppCompileProgressForm> FProgressForm;
  // The build commands' output of the compile running (CompilerOutput),
  // written to FCommandLogPath once the compile is over (WriteCommandLog).
  QString FCommandLogPath;
  QByteArray FCommandLog;
  qint64 FCommandLines = 0;
  qint64 FCommandLinesShown = 0;
  QString FRootDirPath;
  // The run-time key of the app being previewed; empty when none.
  QString FRunningAppGUID;
  bool FIsAppCompiling = false;
  // Written by the server's worker threads (only ever to true) and by the
  // owner's thread.
  std::atomic<bool> FIsAppRunning{false};
};

} // namespace Vantaro::Designtime
