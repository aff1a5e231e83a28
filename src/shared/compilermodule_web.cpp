// Web app and progressive web app manifests; the web extension.
#include "shared/compilermodule.h"
#include "shared/webextensionwriter.h"
#include "shared/webmanifestswriter.h"

namespace Vantaro::Shared {

void TCompilerModule::WriteWebAppManifest(pugi::xml_node App) { TWebManifestsWriter(*this).WriteWebAppManifest(App); }

void TCompilerModule::WriteProWebAppManifest(pugi::xml_node App)
{
  TWebManifestsWriter(*this).WriteProWebAppManifest(App);
}

void TCompilerModule::WriteWebExtensionFiles(pugi::xml_node App) { TWebExtensionWriter(*this).Run(App); }

} // namespace Vantaro::Shared
