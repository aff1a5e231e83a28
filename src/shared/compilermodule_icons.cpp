// The app icon (web app; Cordova and Capacitor when their steps ask).
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareAppIcon(pugi::xml_node, bool, bool) {}

} // namespace Vantaro::Shared
