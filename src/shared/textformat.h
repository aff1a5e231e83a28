#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

class QTime;

namespace Vantaro::Shared {

// printf-style formatting of the system's texts, which keep their "%s" form in
// the translation catalogue. Supported: %s (any value as text), %d (integer),
// %x (lower-case hexadecimal), an optional zero flag, width and precision
// (%.2d, %5s, %.2f, %.2x) and %% for a percent sign. Arguments are inserted
// once, left to right, so a "%1" or "%s" inside an argument stays as it is
// (unlike chained QString::arg()). A directive without an argument left is
// kept verbatim.
QString Format(const QString& Pattern, std::initializer_list<QVariant> Args);

// Time in the interface language's time format. The catalogue keeps time
// formats in the classic "hh:nn:ss.zzz" notation, where "nn" stands for
// minutes.
QString TimeText(const QTime& Time);

} // namespace Vantaro::Shared
