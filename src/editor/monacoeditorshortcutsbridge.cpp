#include "editor/monacoeditorshortcutsbridge.h"

#include "designtime/widgets/programcommands.h"
#include "editor/monacoeditor.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QList>
#include <QTimer>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Runs the main window's action as its toolbar button would; false when
// there is no such action or it is disabled.
bool RunMainAction(const char* Name)
{
  QAction* action = ProgramCommands() ? ProgramCommands()->Action(QString::fromLatin1(Name)) : nullptr;
  if (!action || !action->isEnabled())
    return false;
  action->trigger();
  return true;
}

// The commands of the page's key event, in the order they are tried (the
// first enabled one runs); none for any other key, and for a key held down,
// which repeats: its command runs once.
QList<const char*> EditorShortcutCommands(const QString& EventJSON)
{
  const QJsonObject event = QJsonDocument::fromJson(EventJSON.toUtf8()).object();
  const bool ctrl = event.value(QStringLiteral("ctrlKey")).toBool(false);
  const QString code = event.value(QStringLiteral("code")).toString().toLower();
  if (event.value(QStringLiteral("repeat")).toBool(false))
    return {};
  if (ctrl && code == QLatin1String("keys"))
    return {"SaveAction"};
  if (code == QLatin1String("f9"))
    return ctrl ? QList<const char*>{"CompileAppAction", "DebugAppAction"} : QList<const char*>{"DebugAppAction"};
  if (code == QLatin1String("f8"))
    return {"RunAppAction"};
  return {};
}

} // namespace OWN
} // namespace

bool IsEditorShortcutEvent(const QString& EventJSON)
{
  return !OWN::EditorShortcutCommands(EventJSON).isEmpty();
}

bool HandleEditorShortcut(const QString& EventJSON, TMonacoEditor* Editor)
{
  const QList<const char*> commands = OWN::EditorShortcutCommands(EventJSON);
  if (commands.isEmpty() || !ProgramCommands())
    return false;
  const auto run = [commands] {
    for (const char* command : commands)
      if (OWN::RunMainAction(command))
        return true;
    return false;
  };
  if (!Editor)
    return run();
  Editor->GetValue([run](TMonacoEditor* Sender, const QString&) {
    // Run after this answer has been delivered, not inside it: a command
    // that asks the page for its text in turn (saving a text document)
    // would wait for an answer that cannot come while this one is being
    // handled. And from a timer, not a queued call: that wait is an event
    // loop of its own, and one started while queued calls are delivered
    // does not deliver the page's answer either (the save gave up after
    // ten seconds, now and then, on a busy machine).
    QTimer::singleShot(1, Sender, [run] {
      // The text stored meanwhile may have enabled the command (Save of an
      // app that was not modified yet).
      if (IProgramCommands* main = ProgramCommands())
        main->UpdateActions();
      run();
    });
  });
  return true;
}

bool IsEditorShortcutKey(const QKeyEvent* Event)
{
  const Qt::KeyboardModifiers modifiers = Event->modifiers() & ~Qt::KeypadModifier;
  switch (Event->key()) {
  case Qt::Key_S:
    return modifiers == Qt::ControlModifier;
  case Qt::Key_F8:
  case Qt::Key_F9:
    return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
  default:
    return false;
  }
}

} // namespace Vantaro::Designtime
