#include "designtime/project/openapps.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {

IOpenApps* RegisteredApps = nullptr;

} // namespace OWN
} // namespace

IOpenApps* OpenApps() { return OWN::RegisteredApps; }

void SetOpenApps(IOpenApps* Apps) { OWN::RegisteredApps = Apps; }

void WithdrawOpenApps(const IOpenApps* Apps)
{
  if (OWN::RegisteredApps == Apps)
    OWN::RegisteredApps = nullptr;
}

TAppModule* CurrentApp() { return OWN::RegisteredApps ? OWN::RegisteredApps->CurrentApp() : nullptr; }

} // namespace Vantaro::Designtime
