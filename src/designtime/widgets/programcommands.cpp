/*
 * Holds one shared pointer to the registered commands without owning it; callers read, replace or
 * withdraw it.
 */
#include "designtime/widgets/programcommands.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {

IProgramCommands* RegisteredCommands = nullptr;

} // namespace OWN
} // namespace

IProgramCommands* ProgramCommands() { return OWN::RegisteredCommands; }

void SetProgramCommands(IProgramCommands* Commands) { OWN::RegisteredCommands = Commands; }

void WithdrawProgramCommands(const IProgramCommands* Commands)
{
  // A late withdrawal by an earlier registrant leaves a newer registration in place.
  if (OWN::RegisteredCommands == Commands)
    OWN::RegisteredCommands = nullptr;
}

} // namespace Vantaro::Designtime
