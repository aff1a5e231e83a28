#include "designtime/shell/compilecommands.h"

#include "designtime/panels/appdockhost.h"
#include "designtime/panels/debuggerpanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/progresswindow.h"
#include "shared/compilermodule.h"
#include "shared/i18nmodule.h"
#include "shared/outputdoor.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QTime>
#include <memory>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

bool IsOpen(const TAppModule* App) { return App && AppsModule && AppsModule->AppsList().contains(App); }

// What the commands act on: the app last worked on, wherever the focus is.
TAppModule* WorkingApp() { return AppsModule ? AppsModule->WorkingApp() : nullptr; }

} // namespace OWN
} // namespace

TCompileCommands::TCompileCommands(QWidget* MainWindow, TBusyOperations* Busy, QObject* Parent)
    : QObject(Parent), FMainWindow(MainWindow), FBusy(Busy)
{
  // Runs on a worker thread of the server: touches nothing but the flag.
  FPreviewServer.OnRequest = [this](TPreviewServer*) { FIsAppRunning.store(true); };
}

TCompileCommands::~TCompileCommands()
{
  // The server's workers write the flag of this object: they must have
  // ended before it goes.
  FPreviewServer.Stop();
}

TAppCompileProgressForm* TCompileCommands::AppCompileProgressForm() const { return FProgressForm.data(); }

bool TCompileCommands::IsServing() const { return FPreviewServer.IsActive(); }

TAppModule* TCompileCommands::RunningApp() const
{
  if (FRunningAppGUID.isEmpty() || !AppsModule)
    return nullptr;
  for (TAppModule* app : AppsModule->AppsList())
    if (app->GUID() == FRunningAppGUID)
      return app;
  return nullptr;
}

void TCompileCommands::StateChanged()
{
  if (OnStateChange)
    OnStateChange(this);
}

void TCompileCommands::CompilerLine(const QString& Msg) const
{
  if (ProgramMessagesDockForm)
    ProgramMessagesDockForm->Compiler(Msg);
}

void TCompileCommands::ErrorLine(const QString& Msg) const
{
  if (ProgramMessagesDockForm)
    ProgramMessagesDockForm->Error(Msg);
}

bool TCompileCommands::CompileApp(bool Debug) { return CompileApp(OWN::WorkingApp(), Debug); }

bool TCompileCommands::CompileApp(TAppModule* App, bool Debug)
{
  if (FIsAppCompiling)
    return false;
  TAppModule* app = App;
  if (!OWN::IsOpen(app))
    return false;
  if (IsAppRunning() || IsServing())
    StopApp();

  FIsAppCompiling = true;
  auto* progress = new TAppCompileProgressForm(FMainWindow);
  progress->SetAppName(app->AppName());
  FProgressForm = progress;
  std::unique_ptr<Shared::TCompilerModule> compiler;
  // Registered before any message is let through: from then on closing the
  // program or this app asks to cancel the compile instead of freeing what
  // it works on.
  TBusyOperation busy(
      FBusy, Shared::Format(Shared::Translate(QStringLiteral("Compile %s")), {app->AppName()}),
      [this] {
        if (FProgressForm)
          FProgressForm->CancelButtonClick();
      },
      app);
  // Runs before the busy operation ends, on every way out.
  const auto cleanup = qScopeGuard([this, &compiler] {
    FIsAppCompiling = false;
    FCommandLog.clear();
    delete FProgressForm.data();
    FProgressForm = nullptr;
    compiler.reset();
    StateChanged();
  });
  StateChanged();
  if (OnShowMessages)
    OnShowMessages(this);
  if (ProgramMessagesDockForm)
    ProgramMessagesDockForm->ResetCompilation();
  QCoreApplication::processEvents();

  compiler = std::make_unique<Shared::TCompilerModule>();
  compiler->SetInDebugMode(Debug);
  compiler->OnCompilerError = [this](Shared::TCompilerModule* Sender, const QString& Msg) {
    CompilerError(Sender, Msg);
  };
  compiler->OnCompilerStatus = [this](Shared::TCompilerModule* Sender, const QString& Msg, bool& Cancel) {
    CompilerStatus(Sender, Msg, Cancel);
  };
  compiler->OnCompilerStatusEx = [this](Shared::TCompilerModule* Sender, const QString& Msg, bool& Cancel) {
    CompilerStatusEx(Sender, Msg, Cancel);
  };
  compiler->OnCompilerOutput = [this](Shared::TCompilerModule* Sender, const QStringList& Lines, bool& Cancel) {
    CompilerOutput(Sender, Lines, Cancel);
  };
  FCommandLog.clear();
  FCommandLines = 0;
  FCommandLinesShown = 0;
  FCommandLogPath = QDir::cleanPath(app->GetOutputDir() + QStringLiteral("/build-commands.log"));
  // While a build command runs the window stays alive, and the progress
  // window's cancel ends the command.
  compiler->OnCompilerWait = [this](Shared::TCompilerModule*, bool& Cancel) {
    QCoreApplication::processEvents();
    if (FProgressForm && FProgressForm->Cancelled())
      Cancel = true;
  };
  if (OnCompilerCreated)
    OnCompilerCreated(this, compiler.get());
  // A short compile never flashes the window.
  progress->ShowAfter(CompileProgressDelayMs);

  // The compiler reads the project file from disk: unsaved changes of the
  // document are not compiled.
  const QString outputDir = app->GetOutputDir();
  const QString appFilePath = app->FilePath();
  QElapsedTimer elapsed;
  elapsed.start();
  // The first line names the app: with several open, "Build success."
  // alone does not say which one was compiled.
  CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("Compile of \"%s\" starts at %s")),
                              {app->AppName(), Shared::TimeText(QTime::currentTime())}));
  compiler->CompileFromFile(appFilePath, outputDir);
  const qint64 elapsedMs = elapsed.elapsed();

  // The log is written and named once the compile is over, after the lines
  // it holds.
  if (FCommandLines > 0 && !WriteCommandLog(*compiler)) {
    // Said above; the messages name no file that was not written.
  } else if (FCommandLines > FCommandLinesShown)
    CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("The build commands printed %d lines: the messages show the first %d, "
                                                 "and all of them are in \"%s\".")),
                        {FCommandLines, FCommandLinesShown, FCommandLogPath}));
  else if (FCommandLines > 0)
    CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("The output of the build commands is kept in \"%s\".")),
                        {FCommandLogPath}));
  if (compiler->Success()) {
    // In memory only: the number reaches the project file with the next
    // save, and the document is not marked modified for it. The busy
    // registration keeps the app open; the test is the last line of defence.
    if (!Debug && OWN::IsOpen(app) && app->AutoincrementBuild)
      ++app->BuildNumber;
    CompilerLine(Shared::Translate(QStringLiteral("Build success.")));
  } else if (compiler->Cancelled()) {
    CompilerLine(Shared::Translate(QStringLiteral("Build cancelled.")));
  } else {
    CompilerLine(Shared::Translate(QStringLiteral("Build failed.")));
  }
  CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("Elapsed time: %s")),
                      {Shared::TimeText(QTime(0, 0).addMSecs(int(qMin<qint64>(elapsedMs, 86399999))))}));
  return compiler->Success();
}

bool TCompileCommands::CompileAppCommand()
{
  TAppModule* app = OWN::WorkingApp();
  if (!app || FIsAppCompiling)
    return false;
  // A modified app that was saved before is compiled as last saved.
  if (app->FilePath().isEmpty() && !AppsModule->Save(app))
    return false;
  return CompileApp(app, false);
}

bool TCompileCommands::DebugApp()
{
  TAppModule* app = OWN::WorkingApp();
  // Saving while a compile reads the project files would mix two versions.
  if (!app || FIsAppCompiling)
    return false;
  if (app->FilePath().isEmpty() || app->IsModified()) {
    const bool saved = !app->FilePath().isEmpty();
    if (!AppsModule->Save(app)) {
      // A saved app whose save left a file as another program wrote it:
      // what is on disk is not what the designer shows, and a run would
      // show the user something else. Said, or the command seems to do
      // nothing. (A save dialog the user cancelled needs no word.)
      if (saved) {
        if (OnShowMessages)
          OnShowMessages(this);
        CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("The app \"%s\" was not compiled and run: not all of its "
                                                     "changes were saved.")),
                            {app->AppName()}));
      }
      return false;
    }
  }
  if (CompileApp(app, true))
    RunApp(app);
  return true;
}

bool TCompileCommands::RunApp(TAppModule* App)
{
  TAppModule* app = App;
  if (!OWN::IsOpen(app) || FIsAppCompiling)
    return false;
  if (IsAppRunning() || IsServing())
    StopApp();
  TAppMainDockForm* host = AppsModule->DockFormOf(app);

  CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("Launching \"%s\".")), {app->AppName()}));
  FRootDirPath = QFileInfo(Shared::TProgramPaths::GetOutputIndex(app->GetOutputDir())).absolutePath();
  StopServer();
  QString errorText;
  if (!FPreviewServer.Start(FRootDirPath, Shared::PreviewServerPort(), errorText)) {
    // The server comes up before the panel is shown, so a port in use leaves
    // no debugger panel without content behind.
    ErrorLine(Shared::Format(Shared::Translate(QStringLiteral("Error: %s")), {errorText}));
    if (host && host->AppDebuggerDockPanel()->PanelVisible())
      CloseDebuggerPanel(app);
    StateChanged();
    MessageDlg().ShowWarning(errorText);
    return false;
  }
  // Every address of the machine serves it: named, so that a user on a
  // shared network knows the app's files are open to it.
  CompilerLine(Shared::Format(Shared::Translate(QStringLiteral("The app is served on every address of this machine, to any device "
                                               "that reaches it: %s")),
                      {FPreviewServer.Urls().join(QStringLiteral(", "))}));
  FRunningAppGUID = app->GUID();
  if (host) {
    TDockPanel* panel = host->AppDebuggerDockPanel();
    TDockingUtils::DockAsTabbedDoc(host->AppDockSite(), panel);
    panel->SetCaption(Shared::Format(Shared::Translate(QStringLiteral("%s Debugger")), {app->AppName()}));
    if (TAppDebuggerDockForm* debugger = host->AppDebuggerDockForm()) {
      debugger->UpdateBrowserSize(app->Width(), app->Height());
      debugger->NavigateToAppIndex();
    }
  }
  StateChanged();
  return true;
}

void TCompileCommands::StopServer()
{
  // The server first: a request in flight while it stops sets the flag
  // again, and only when every event thread has ended does it stay cleared.
  FPreviewServer.Stop();
  FIsAppRunning.store(false);
}

void TCompileCommands::StopApp()
{
  // A preview whose page has not asked for anything yet still holds the
  // port: it is stopped too.
  if (!IsAppRunning() && !IsServing())
    return;
  TAppModule* app = RunningApp();
  // Cleared first: closing the debugger panel comes back here.
  FRunningAppGUID.clear();
  StopServer();
  if (app)
    CloseDebuggerPanel(app);
  StateChanged();
}

void TCompileCommands::StopAppOf(const TAppModule* App)
{
  // By the key, not through RunningApp(): a closing app has already left
  // the list when its debugger panel closes.
  if (App && !FRunningAppGUID.isEmpty() && App->GUID() == FRunningAppGUID)
    StopApp();
}

void TCompileCommands::CloseDebuggerPanel(TAppModule* App)
{
  TAppMainDockForm* host = AppsModule ? AppsModule->DockFormOf(App) : nullptr;
  if (!host)
    return;
  host->AppDebuggerDockPanel()->Close();
  if (TAppDebuggerDockForm* debugger = host->AppDebuggerDockForm())
    debugger->NavigateToBlank();
}

void TCompileCommands::CompilerError(Shared::TCompilerModule*, const QString& Msg)
{
  ErrorLine(Shared::Format(Shared::Translate(QStringLiteral("Error: %s")), {Msg}));
}

void TCompileCommands::CompilerStatus(Shared::TCompilerModule*, const QString& Msg, bool& Cancel)
{
  // The user can press Cancel (or close) while the compile runs here.
  QCoreApplication::processEvents();
  if (FProgressForm && FProgressForm->Cancelled()) {
    Cancel = true;
    return;
  }
  if (FProgressForm)
    FProgressForm->ProgressLabel()->setText(Msg);
  CompilerLine(Msg);
}

bool TCompileCommands::WriteCommandLog(Shared::TCompilerModule& Compiler)
{
  // A compile whose commands printed has its door: they run after it is
  // made. A door of its own serves otherwise, with the compile's roots.
  std::shared_ptr<Shared::TOutputDoor> door = Compiler.OutputDoor();
  if (!door)
    door = std::make_shared<Shared::TOutputDoor>(
      Shared::TCompilerModule::OutputRoots(Compiler.AppFilePath(), QFileInfo(FCommandLogPath).absolutePath()), false);
  const int error = door->WriteFile(FCommandLogPath, FCommandLog);
  FCommandLog.clear();
  if (error == 0)
    return true;
  QStringList said = door->TakeRefusals();
  if (said.isEmpty())
    said.append(Shared::Format(QStringLiteral("%s: %s"), {FCommandLogPath, Shared::TOutputDoor::ErrorText(error)}));
  for (const QString& line : said)
    ErrorLine(Shared::Format(Shared::Translate(QStringLiteral("Error: %s")), {line}));
  return false;
}

void TCompileCommands::CompilerOutput(Shared::TCompilerModule*, const QStringList& Lines, bool& Cancel)
{
  // Kept until the compile is over: the log is then written whole, through
  // the compile's door (WriteCommandLog).
  FCommandLog += (Lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
  FCommandLines += Lines.size();
  const qsizetype Room = qBound<qint64>(0, MaxShownCommandLines - FCommandLinesShown, Lines.size());
  for (qsizetype I = 0; I < Room; ++I)
    CompilerLine(Lines.at(I));
  FCommandLinesShown += Room;
  if (FProgressForm && !Lines.isEmpty())
    FProgressForm->ProgressLabel()->setText(Lines.last());
  // Once per gathering, not per line.
  QCoreApplication::processEvents();
  if (FProgressForm && FProgressForm->Cancelled())
    Cancel = true;
}

void TCompileCommands::CompilerStatusEx(Shared::TCompilerModule*, const QString& Msg, bool& Cancel)
{
  QCoreApplication::processEvents();
  if (FProgressForm && FProgressForm->Cancelled()) {
    Cancel = true;
    return;
  }
  if (FProgressForm)
    FProgressForm->ProgressLabel()->setText(Msg);
}

} // namespace Vantaro::Designtime
