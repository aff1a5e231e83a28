// A plug-in definition (Plugins/<vendor>/<plug-in>/plugin.xml): the plug-in
// catalogue reads it, and its components are looked up as the designer and
// the compiler look them up.
#include "harness.h"

#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/exceptions.h"
#include "shared/pluginscompiler.h"

using namespace Vantaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QString Root = Fuzz::Sandbox() + QStringLiteral("plugins/");
  Fuzz::WriteFile(Root + QStringLiteral("vendor/plugin/plugin.xml"), Fuzz::Bytes(Data, Size));
  try {
    Shared::TAppPluginsModule Catalogue(Root);
    for (const auto& Plugin : Catalogue.Plugins())
      for (const auto& Component : Plugin->Components) {
        Catalogue.GetPluginComponentByID(Component->ID);
        Shared::TPluginsCompiler::ComponentProblem(*Component);
      }
  } catch (const Shared::EVantaroError&) {
  }
  return 0;
}
