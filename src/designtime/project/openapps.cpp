#include "designtime/project/openapps.h"

namespace Vantaro::Designtime {

namespace {

IOpenApps* RegisteredApps = nullptr;

} // namespace

IOpenApps* OpenApps() { return RegisteredApps; }

void SetOpenApps(IOpenApps* Apps) { RegisteredApps = Apps; }

void WithdrawOpenApps(const IOpenApps* Apps)
{
  if (RegisteredApps == Apps)
    RegisteredApps = nullptr;
}

TAppModule* CurrentApp() { return RegisteredApps ? RegisteredApps->CurrentApp() : nullptr; }

} // namespace Vantaro::Designtime
