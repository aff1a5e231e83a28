/*
 * Fills printf-style patterns from a list of variants, and writes times in the interface
 * language's format. Format walks the pattern once, turns an argument into text by the directive's
 * type letter and lets OWN::Pad bring it to the width.
 */
#include "shared/textformat.h"

#include "shared/i18nmodule.h"

#include <QLocale>
#include <QTime>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QString Pad(QString Text, int Width, bool LeftAlign, QChar Fill)
{
  if (Text.size() >= Width)
    return Text;
  const QString padding(Width - Text.size(), Fill);
  // Spaces whatever Fill is: zeros after a number would change its value.
  if (LeftAlign)
    return Text + QString(Width - Text.size(), QLatin1Char(' '));
  // The zeros go behind the sign: "-5" at width 4 becomes "-005", not "00-5".
  if (Fill == QLatin1Char('0') && Text.startsWith(QLatin1Char('-')))
    return QLatin1Char('-') + padding + Text.mid(1);
  return padding + Text;
}

} // namespace OWN
} // namespace

QString Format(const QString& Pattern, std::initializer_list<QVariant> Args)
{
  QString result;
  result.reserve(Pattern.size() + 16);
  auto arg = Args.begin();
  const qsizetype n = Pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Pattern.at(i);
    if (c != QLatin1Char('%') || i + 1 >= n) {
      result += c;
      continue;
    }
    if (Pattern.at(i + 1) == QLatin1Char('%')) {
      result += QLatin1Char('%');
      ++i;
      continue;
    }
    // %[-][0][width][.precision]type
    qsizetype j = i + 1;
    bool leftAlign = false;
    QChar fill = QLatin1Char(' ');
    if (j < n && Pattern.at(j) == QLatin1Char('-')) {
      leftAlign = true;
      ++j;
    }
    if (j < n && Pattern.at(j) == QLatin1Char('0')) {
      fill = QLatin1Char('0');
      ++j;
    }
    int width = 0;
    while (j < n && Pattern.at(j).isDigit())
      width = width * 10 + Pattern.at(j++).digitValue();
    // -1 means that no precision was given, which differs from 0: %f then gets six decimals, %.0f
    // none.
    int precision = -1;
    if (j < n && Pattern.at(j) == QLatin1Char('.')) {
      ++j;
      precision = 0;
      while (j < n && Pattern.at(j).isDigit())
        precision = precision * 10 + Pattern.at(j++).digitValue();
    }
    // Only the percent sign is copied here; i stays on it, so the next rounds copy the rest as
    // plain text.
    if (j >= n || arg == Args.end()) {
      result += c;
      continue;
    }
    const QChar type = Pattern.at(j);
    QString text;
    switch (type.unicode()) {
    case 's':
      text = arg->toString();
      if (precision >= 0)
        text.truncate(precision);
      break;
    case 'd':
    case 'u':
      text = QString::number(arg->toLongLong());
      if (precision > 0)
        text = OWN::Pad(text, precision, false, QLatin1Char('0'));
      break;
    case 'x':
    case 'X':
      text = QString::number(arg->toULongLong(), 16);
      if (type == QLatin1Char('X'))
        text = text.toUpper();
      if (precision > 0)
        text = OWN::Pad(text, precision, false, QLatin1Char('0'));
      break;
    case 'f':
      text = QString::number(arg->toDouble(), 'f', precision < 0 ? 6 : precision);
      break;
    default:
      // An unknown type uses up no argument: the next known directive gets it.
      result += c;
      continue;
    }
    // Width comes after precision: 7 in "%5.3d" is first "007", then "  007".
    result += OWN::Pad(text, width, leftAlign, fill);
    ++arg;
    i = j;
  }
  return result;
}

QString TimeText(const QTime& Time)
{
  QString format = Translate(QStringLiteral("hh:nn:ss.zzz"));
  // Done after the lookup, whose key has "nn"; QTime reads minutes from "mm" only.
  format.replace(QStringLiteral("nn"), QStringLiteral("mm"));
  return Time.toString(format);
}

} // namespace Vantaro::Shared
