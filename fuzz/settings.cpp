// The settings file (Config/General.xml): the program configuration reads it
// and writes it back.
#include "harness.h"

#include "shared/programconfig.h"

using namespace Vantaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  Fuzz::Sandbox();
  // Defaults, without reading the user's file.
  Shared::TProgramConfig Config({QStringLiteral("restart-config")});
  QString Error;
  if (Config.FromXml(Fuzz::Bytes(Data, Size), &Error))
    Config.ToXml();
  return 0;
}
