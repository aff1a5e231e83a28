// Plug-in objects and plug-in controls.
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PreparePluginsObjects() {}
void TCompilerModule::PreparePluginsControls() {}

} // namespace Vantaro::Shared
