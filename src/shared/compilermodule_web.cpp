// Web app and progressive web app manifests; the web extension.
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::WriteWebAppManifest(pugi::xml_node) {}
void TCompilerModule::WriteProWebAppManifest(pugi::xml_node) {}
void TCompilerModule::WriteWebExtensionFiles(pugi::xml_node) {}

} // namespace Vantaro::Shared
