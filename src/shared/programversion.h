#pragma once

#include <QDate>
#include <QString>

namespace Vantaro::Shared {

// The program's version text (the project version the build stamps in) and
// its release date: what the welcome and about pages show, and the date the
// update check compares a published release with.
QString ProgramVersionText();
QDate ProgramReleaseDate();

} // namespace Vantaro::Shared
