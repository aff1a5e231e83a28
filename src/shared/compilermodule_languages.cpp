// Resources and the app's own language; translation languages (see
// TLanguagesCompiler).
#include "shared/compilermodule.h"
#include "shared/languagescompiler.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareResources(pugi::xml_node App)
{
  TLanguagesCompiler(*this).PrepareResources(App);
}

void TCompilerModule::PrepareLanguages(pugi::xml_node App)
{
  TLanguagesCompiler(*this).PrepareLanguages(App);
}

} // namespace Vantaro::Shared
