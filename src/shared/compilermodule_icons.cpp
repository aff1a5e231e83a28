// The app icon (web app; Cordova and Capacitor when their steps ask).
#include "shared/appiconstep.h"
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

bool TCompilerModule::PrepareAppIcon(pugi::xml_node App, bool ForCordova, bool ForCapacitor)
{
  return TAppIconStep(*this).Run(App, ForCordova, ForCapacitor);
}

} // namespace Vantaro::Shared
