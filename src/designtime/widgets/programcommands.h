#pragma once

#include <QString>

class QAction;

namespace Vantaro::Designtime {

class TBusyOperations;

// The main window's commands as the windows below it see them: the main
// window registers itself while it exists, so an editor or a panel runs or
// lists a command without knowing the main window. Without a registered
// window there are no commands.
class IProgramCommands
{
public:
  virtual ~IProgramCommands() = default;
  // The command of that name; null for none.
  virtual QAction* Action(const QString& Name) const = 0;
  // Enables the commands from the documents' state now, not at the next
  // round of their update timer.
  virtual void UpdateActions() = 0;
  // The long operations that let messages through while they run.
  virtual TBusyOperations* BusyOperations() const = 0;
  // Docks the current app's functions panel (Resource: its resources panel),
  // which selects Name the next time it is entered; nothing without a
  // current app.
  virtual void ShowCurrentAppItem(bool Resource, const QString& Name) = 0;
};

// The registered commands; null while none are.
IProgramCommands* ProgramCommands();
void SetProgramCommands(IProgramCommands* Commands);
// Withdraws Commands only when they are the registered ones.
void WithdrawProgramCommands(const IProgramCommands* Commands);

} // namespace Vantaro::Designtime
