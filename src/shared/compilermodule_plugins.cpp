// Plug-in objects and plug-in controls (see TPluginsCompiler).
#include "shared/compilermodule.h"
#include "shared/pluginscompiler.h"

namespace Vantaro::Shared {

void TCompilerModule::PreparePluginsObjects()
{
  TPluginsCompiler(*this).PreparePluginsObjects();
}

void TCompilerModule::PreparePluginsControls()
{
  TPluginsCompiler(*this).PreparePluginsControls();
}

} // namespace Vantaro::Shared
