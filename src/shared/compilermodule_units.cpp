// Routes, frames, views and dialogs.
// Still to come: each body exists so the pipeline runs end to end.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareRoutes() {}
void TCompilerModule::PrepareFrames() {}
void TCompilerModule::PrepareViews() {}
void TCompilerModule::PrepareDialogs() {}

} // namespace Vantaro::Shared
