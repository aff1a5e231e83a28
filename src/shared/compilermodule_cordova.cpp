// Cordova: plug-in objects in app.js, the project and its package.json.
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareCordovaPluginsJavascript(pugi::xml_node) {}
void TCompilerModule::PrepareCordovaProject(pugi::xml_node) {}
void TCompilerModule::PrepareCordovaPackageJson(pugi::xml_node) {}

} // namespace Vantaro::Shared
