#include "designtime/shell/programentry.h"

#include "designtime/widgets/programhint.h"
#include "designtime/controls/controlbase.h"
#include "designtime/project/appeditormetadata.h"

#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/fileassociation.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/shell/secondinstance.h"
#include "designtime/widgets/pagehost.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/sharedmodules.h"
#include "shared/sysutils.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace Vantaro::Designtime {

QString TProgramEntry::BrowserEngineMissingText()
{
  return QStringLiteral("Quorvel Vantaro cannot continue because the Edge WebView2 runtime is missing. Please, "
                        "reinstall the product!");
}

bool TProgramEntry::CheckBrowserEngine()
{
  if (Shared::TSysUtils::CheckEdgeIsInstalled())
    return true;
  MessageDlg().ShowError(BrowserEngineMissingText());
  return false;
}

void TProgramEntry::PrepareBrowserEngineEnvironment()
{
  QStringList flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (!flags.contains(QStringLiteral("--disable-logging")))
    flags.append(QStringLiteral("--disable-logging"));
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(QLatin1Char(' ')).toLocal8Bit());
  if (::geteuid() == 0)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {
namespace OWN {

// The test hook's close, as the user's, but once no operation is under way:
// a close during one asks whether to cancel it, and nobody answers a run's
// question (a start at a load of 40 was still busy at the hook's time, and
// the run waited on the question until its guard ended it).
void CloseWhenIdle(const QPointer<TVtIdeMainForm>& Window, const QString& Screenshot)
{
  if (!Window)
    return;
  if (TBusyOperations* Busy = Window->BusyOperations(); Busy && Busy->IsBusy()) {
    QObject::connect(
      Busy, &TBusyOperations::Finished, Window, [Window, Screenshot] { CloseWhenIdle(Window, Screenshot); },
      Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return;
  }
  if (!Screenshot.isEmpty() && !Window->grab().save(Screenshot, "PNG"))
    std::fputs("The screenshot could not be saved.\n", stderr);
  for (const TDockPanel* panel : Window->DockSite()->Panels())
    if (panel->ClientKind() == TDockClientKind::Document && panel->PanelVisible())
      std::fprintf(stdout, "Open tab: %s\n", panel->Caption().toUtf8().constData());
  std::fflush(stdout);
  QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(3); });
  Window->close();
}

} // namespace OWN
} // namespace

void TProgramEntry::InstallTestHook(TVtIdeMainForm* MainWindow)
{
  bool ok = false;
  const int quitAfter = qEnvironmentVariableIntValue("VANTARO_TEST_QUIT_AFTER_MS", &ok);
  if (!ok || quitAfter < 0)
    return;
  const QString screenshot = qEnvironmentVariable("VANTARO_TEST_SCREENSHOT");
  const QPointer<TVtIdeMainForm> window = MainWindow;
  QTimer::singleShot(quitAfter, qApp, [window, screenshot] { OWN::CloseWhenIdle(window, screenshot); });
}

int TProgramEntry::Run(int& argc, char** argv)
{
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Quorvel Vantaro"));
  const QStringList arguments = QCoreApplication::arguments().mid(1);

  // One environment per user: a later start hands its command line to the
  // running one and ends before it loads or writes anything.
  TSecondInstance appInstances;
  if (!appInstances.Start(arguments))
    return 0;
  // Taken from now on, so a start during this one's start-up does not go on
  // by itself: what arrives before the main window exists waits for it.
  QPointer<TVtIdeMainForm> window;
  QList<QStringList> pendingCmdLines;
  appInstances.OnCmdLineReceived = [&window, &pendingCmdLines](TSecondInstance*, const QStringList& CmdLine) {
    if (window)
      window->JvAppInstancesCmdLineReceived(CmdLine);
    else
      pendingCmdLines.append(CmdLine);
  };
  appInstances.OnNoticeReceived = [&window](TSecondInstance*, const QString& Text) {
    if (window)
      window->WMCopyData(Text);
  };
  // A closed main window takes nothing more: a start from then on (a
  // restart of the program among them) goes on by itself.
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &appInstances,
                   [&appInstances] { appInstances.SetAccepting(false); });
  appInstances.SetAccepting(true);

  // Saves the settings when it goes, after the main window stored its
  // position: it must outlive the window.
  Shared::TSharedModules sharedModules(arguments);
  if (Shared::I18nModule && qEnvironmentVariable("VANTARO_TEST_CONSOLE_DIALOGS") != QStringLiteral("1")) {
    Shared::I18nModule->SetMessageDlg(std::make_unique<TWidgetMessageDialog>());
    Shared::I18nModule->SetInputDialog(std::make_unique<TWidgetInputDialog>());
  }
  // Controls take their code-editor declarations and completions from the
  // installed editor files of their role or plug-in component.
  TControlBase::EditorMetadataSource = &TAppEditorMetadata::GetControlEditorJavaScriptMetadata;
  // A first run (or a run after "Deassociate") registers project files.
  TExtensionAssociation::AssociateFileExt(false);

  // Without a window yet, through the program's message box: a box of its
  // own would bypass what the translator and the tests put in place.
  if (!CheckBrowserEngine())
    return 0;
  PrepareBrowserEngineEnvironment();
  TBrowserForm::BrowserProfile();

  // Every hint of every window shows through the program's hint window.
  TProgramHint::Install();
  auto mainWindow = std::make_unique<TVtIdeMainForm>(arguments);
  if (!mainWindow->Created())
    return 1;
  mainWindow->show();
  window = mainWindow.get();
  for (const QStringList& cmdLine : std::as_const(pendingCmdLines))
    QTimer::singleShot(0, window, [window, cmdLine] {
      if (window)
        window->JvAppInstancesCmdLineReceived(cmdLine);
    });
  pendingCmdLines.clear();
  InstallTestHook(mainWindow.get());
  const int exitCode = QApplication::exec();
  appInstances.SetAccepting(false);
  appInstances.Close();
  window = nullptr;
  mainWindow.reset();
  return exitCode;
}

} // namespace Vantaro::Designtime
