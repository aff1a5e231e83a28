// Cordova: plug-in objects in app.js, the project and its package.json. The
// work is TCordovaProjectWriter's (cordovaprojectwriter.h).
#include "shared/compilermodule.h"
#include "shared/cordovaprojectwriter.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareCordovaPluginsJavascript(pugi::xml_node App)
{
  TCordovaProjectWriter(*this).PrepareCordovaPluginsJavascript(App);
}

void TCompilerModule::PrepareCordovaProject(pugi::xml_node App)
{
  TCordovaProjectWriter(*this).PrepareCordovaProject(App);
}

void TCompilerModule::PrepareCordovaPackageJson(pugi::xml_node App)
{
  TCordovaProjectWriter(*this).PrepareCordovaPackageJson(App);
}

} // namespace Vantaro::Shared
