// Capacitor: plug-in objects in app.js, the project and its package.json.
// The work is TCapacitorProjectWriter's.
#include "shared/capacitorprojectwriter.h"
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareCapacitorPluginsJavascript(pugi::xml_node App)
{
  TCapacitorProjectWriter(*this).PrepareCapacitorPluginsJavascript(App);
}

void TCompilerModule::PrepareCapacitorProject(pugi::xml_node App)
{
  TCapacitorProjectWriter(*this).PrepareCapacitorProject(App);
}

void TCompilerModule::PrepareCapacitorPackageJson(pugi::xml_node App)
{
  TCapacitorProjectWriter(*this).PrepareCapacitorPackageJson(App);
}

} // namespace Vantaro::Shared
