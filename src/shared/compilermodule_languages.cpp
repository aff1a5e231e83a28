// Resources and the app's own language; translation languages.
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareResources(pugi::xml_node) {}
void TCompilerModule::PrepareLanguages(pugi::xml_node) {}

} // namespace Vantaro::Shared
