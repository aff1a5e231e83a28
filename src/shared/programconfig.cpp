#include "shared/programconfig.h"

namespace Vantaro::Shared {

TProgramConfig* ProgramConfig = nullptr;

} // namespace Vantaro::Shared
