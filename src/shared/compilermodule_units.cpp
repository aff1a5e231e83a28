// Routes, frames, views and dialogs: the pipeline's entry points into
// TUnitsCompiler (unitscompiler.cpp), which does the work.
#include "shared/compilermodule.h"
#include "shared/unitscompiler.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareRoutes()
{
  TUnitsCompiler(*this).PrepareRoutes();
}

void TCompilerModule::PrepareFrames()
{
  TUnitsCompiler(*this).PrepareFrames();
}

void TCompilerModule::PrepareViews()
{
  TUnitsCompiler(*this).PrepareViews();
}

void TCompilerModule::PrepareDialogs()
{
  TUnitsCompiler(*this).PrepareDialogs();
}

} // namespace Vantaro::Shared
