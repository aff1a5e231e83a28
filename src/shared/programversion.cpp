#include "shared/programversion.h"

namespace Vantaro::Shared {

QString ProgramVersionText() { return QStringLiteral(VANTARO_VERSION); }

QDate ProgramReleaseDate() { return QDate(2026, 8, 22); }

} // namespace Vantaro::Shared
