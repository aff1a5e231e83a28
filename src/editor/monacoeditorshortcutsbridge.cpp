#include "editor/monacoeditorshortcutsbridge.h"

#include "designtime/shell/mainwindow.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vantaro::Designtime {

namespace {

// Runs the main window's action as its toolbar button would; false when
// there is no such action or it is disabled.
bool RunMainAction(const char* Name)
{
  QAction* action = VtIdeMainForm ? VtIdeMainForm->Action(QString::fromLatin1(Name)) : nullptr;
  if (!action || !action->isEnabled())
    return false;
  action->trigger();
  return true;
}

} // namespace

bool HandleEditorShortcut(const QString& EventJSON)
{
  const QJsonObject event = QJsonDocument::fromJson(EventJSON.toUtf8()).object();
  const bool ctrl = event.value(QStringLiteral("ctrlKey")).toBool(false);
  const QString code = event.value(QStringLiteral("code")).toString().toLower();

  if (ctrl && code == QLatin1String("keys") && RunMainAction("SaveAction"))
    return true;
  if (ctrl && code == QLatin1String("f9") && RunMainAction("CompileAppAction"))
    return true;
  if (code == QLatin1String("f9") && RunMainAction("DebugAppAction"))
    return true;
  if (code == QLatin1String("f8") && RunMainAction("RunAppAction"))
    return true;
  return false;
}

} // namespace Vantaro::Designtime
