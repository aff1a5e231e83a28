#include "designtime/shell/externalbrowsers.h"

#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cerrno>
#include <cstring>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QStringList BrowsersPaths()
{
  return Vantaro::Shared::ProgramConfig ? Vantaro::Shared::ProgramConfig->Debugger.Browsers.BrowsersPaths : QStringList();
}

QIcon BrowserIcon(const QString& BrowserPath)
{
  QImage image;
  if (Vantaro::Shared::TSysUtils::ExtractExeIcon(BrowserPath, image))
    return QIcon(QPixmap::fromImage(image));
  return QIcon::fromTheme(QStringLiteral("web-browser"));
}

// The system's word for why a program could not be started, as near as it
// can be told after the fact.
QString LaunchFailureReason(const QString& BrowserPath)
{
  const QFileInfo info(BrowserPath);
  int code = ENOEXEC;
  if (!info.exists())
    code = ENOENT;
  else if (!info.isExecutable())
    code = EACCES;
  return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace OWN
} // namespace

TExternalBrowsers::TExternalBrowsers(QObject* Parent) : QObject(Parent) {}

TExternalBrowsers::~TExternalBrowsers()
{
  qDeleteAll(FActions);
}

void TExternalBrowsers::CreateBrowserActions()
{
  qDeleteAll(FActions);
  FActions.clear();
  const QStringList paths = OWN::BrowsersPaths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QString& path = paths.at(i);
    if (!QFileInfo(path).isFile())
      continue;
    auto* action = new QAction(this);
    action->setData(int(i));
    action->setObjectName(Vantaro::Shared::Format(QStringLiteral("ExternalBrowserImg%d"), {int(i)}));
    action->setIcon(OWN::BrowserIcon(path));
    // Shown only where a toolbar cannot show the icon.
    action->setText(BrowserText(path));
    const QString hint = Vantaro::Shared::Format(Vantaro::Shared::Translate(QStringLiteral("Debug the current app with the \"%s\"")), {BrowserText(path)});
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, [this, action] { BrowserActionExecute(action); });
    FActions.append(action);
    BrowserActionUpdate(action);
  }
}

const QList<QAction*>& TExternalBrowsers::Actions() const
{
  return FActions;
}

void TExternalBrowsers::BrowserActionUpdate(QAction* Action)
{
  if (Action)
    Action->setEnabled(OnCurrentAppExists && OnCurrentAppExists(this));
}

void TExternalBrowsers::UpdateActions()
{
  for (QAction* action : std::as_const(FActions))
    BrowserActionUpdate(action);
}

void TExternalBrowsers::BrowserActionExecute(QAction* Action)
{
  const int index = TagOf(Action);
  const QString url = PreviewUrl();
  const QString argument = Vantaro::Shared::Format(QStringLiteral("\"%s\""), {url});

  const QStringList paths = OWN::BrowsersPaths();
  if (index < 0 || index >= paths.size() || !QFileInfo(paths.at(index)).isFile())
    return;
  const QString browser = paths.at(index);

  if (!(OnAppRunning && OnAppRunning(this))) {
    // A compile that fails still opens the browser: it shows what the
    // server has, and the messages panel says why it is old.
    if (OnDebugApp && !OnDebugApp(this))
      return;
  }

  const bool started = Vantaro::Shared::TSysUtils::ShellExec(browser, argument);
  if (OnCompilerLine)
    OnCompilerLine(this, QStringLiteral("Running."));
  if (started)
    return;
  const QString message =
      Vantaro::Shared::Format(Vantaro::Shared::Translate(QStringLiteral("Sorry, an error ocurr: \"%s\"")), {OWN::LaunchFailureReason(browser)});
  if (Vantaro::Shared::I18nModule) {
    Vantaro::Shared::I18nModule->MessageDlg().ShowError(message);
  } else {
    Vantaro::Shared::TConsoleMessageDialog console;
    console.ShowError(message);
  }
}

QString TExternalBrowsers::BrowserText(const QString& BrowserPath)
{
  const QString name = Vantaro::Shared::TStrUtils::Capitalize(QFileInfo(BrowserPath).completeBaseName());
  return Vantaro::Shared::Format(Vantaro::Shared::Translate(QStringLiteral("%s browser")), {name});
}

QString TExternalBrowsers::PreviewUrl()
{
  return Vantaro::Shared::Format(QStringLiteral("http://127.0.0.1:%d"), {Shared::PreviewServerPort()});
}

int TExternalBrowsers::TagOf(const QAction* Action)
{
  if (!Action)
    return -1;
  bool ok = false;
  const int tag = Action->data().toInt(&ok);
  return ok ? tag : -1;
}

} // namespace Vantaro::Designtime
