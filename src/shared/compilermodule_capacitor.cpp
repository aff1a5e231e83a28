// Capacitor: plug-in objects in app.js, the project and its package.json.
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareCapacitorPluginsJavascript(pugi::xml_node) {}
void TCompilerModule::PrepareCapacitorProject(pugi::xml_node) {}
void TCompilerModule::PrepareCapacitorPackageJson(pugi::xml_node) {}

} // namespace Vantaro::Shared
