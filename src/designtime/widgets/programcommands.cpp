#include "designtime/widgets/programcommands.h"

namespace Vantaro::Designtime {

namespace {

IProgramCommands* RegisteredCommands = nullptr;

} // namespace

IProgramCommands* ProgramCommands() { return RegisteredCommands; }

void SetProgramCommands(IProgramCommands* Commands) { RegisteredCommands = Commands; }

void WithdrawProgramCommands(const IProgramCommands* Commands)
{
  if (RegisteredCommands == Commands)
    RegisteredCommands = nullptr;
}

} // namespace Vantaro::Designtime
