/*
 * Turns text into the forms that generated code, lists, URLs and paths need, and back again. The
 * quoting functions are layered: the argument versions run the plain JavaScript versions and add
 * two more replacements, and the array builder chains splitting, trimming and quoting. Calls share
 * no state of their own beyond one compiled pattern, so they need no particular order. Input that
 * cannot be parsed is answered in different ways: SplitCommandLine returns false with a message,
 * StrToResolution throws for a number that is too large, and GetUrlArguments leaves its list empty
 * when there is no query.
 */
#include "shared/strutils.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTime>
#include <QUrl>

#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Trim in the sense the generated code has always used: every character up
// to and including the blank goes at both ends (so a CR of a CR LF line too).
QString TrimControls(const QString& Value)
{
  // Both loops stop where the ends meet, so a text of blanks gives an empty string. Only units up
  // to 0x20 go: a no-break space (0xA0) stays, which QString::trimmed would remove.
  qsizetype start = 0;
  qsizetype end = Value.size();
  while (start < end && Value.at(start).unicode() <= 0x20)
    ++start;
  while (end > start && Value.at(end - 1).unicode() <= 0x20)
    --end;
  return Value.mid(start, end - start);
}

QString HexUnit(char16_t Unit)
{
  return QStringLiteral("\\u") + QStringLiteral("%1").arg(unsigned(Unit), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace OWN
} // namespace

QString TStrUtils::QuoteJavascript(const QString& Value)
{
  // Neither escape contains a quote, so the order of the two replacements is free and quoting a
  // second time changes nothing.
  QString result = Value;
  result.replace(QLatin1Char('\''), QLatin1String("\\x27"));
  result.replace(QLatin1Char('"'), QLatin1String("\\x22"));
  return result;
}

QString TStrUtils::UnquoteJavascript(const QString& Value)
{
  QString result = Value;
  result.replace(QLatin1String("\\x27"), QLatin1String("'"));
  result.replace(QLatin1String("\\x22"), QLatin1String("\""));
  return result;
}

QString TStrUtils::QuoteArguments(const QString& Value)
{
  // No escape contains a character another step looks for, so nothing is escaped twice: a:b|'c'
  // becomes a\x3ab\x7c\x27c.
  QString result = QuoteJavascript(Value);
  result.replace(QLatin1Char(':'), QLatin1String("\\x3a"));
  result.replace(QLatin1Char('|'), QLatin1String("\\x7c"));
  return result;
}

QString TStrUtils::UnquoteArguments(const QString& Value)
{
  // Each replacement puts in a single punctuation mark that no escape contains, so one step cannot
  // form an escape for the next to decode.
  QString result = UnquoteJavascript(Value);
  result.replace(QLatin1String("\\x3a"), QLatin1String(":"));
  result.replace(QLatin1String("\\x7c"), QLatin1String("|"));
  return result;
}

QString TStrUtils::StringToJsonString(const QString& Value)
{
  QString result;
  result.reserve(Value.size() + 2);
  result += QLatin1Char('"');
  for (const QChar ch : Value) {
    const char16_t unit = ch.unicode();
    switch (unit) {
    case u'"':
      result += QLatin1String("\\\"");
      break;
    case u'\\':
      result += QLatin1String("\\\\");
      break;
    // JSON allows the slash bare or escaped, and both read back the same. Escaped, it can never
    // directly follow a less-than sign, so the literal cannot close a script element it stands in.
    case u'/':
      result += QLatin1String("\\/");
      break;
    case u'\b':
      result += QLatin1String("\\b");
      break;
    case u'\t':
      result += QLatin1String("\\t");
      break;
    case u'\n':
      result += QLatin1String("\\n");
      break;
    case u'\f':
      result += QLatin1String("\\f");
      break;
    case u'\r':
      result += QLatin1String("\\r");
      break;
    // Units from 0x20 to 0x20AB without a case above, such as é, are copied as they are; the euro
    // sign, 0x20AC, is the first printable one to be escaped.
    default:
      // Surrogate halves fall in the escaped range, so a character outside
      // the basic plane comes out as a valid \uD8xx\uDCxx pair.
      if (unit < 0x20 || unit >= 0x20AC)
        result += OWN::HexUnit(unit);
      else
        result += ch;
    }
  }
  result += QLatin1Char('"');
  return result;
}

QString TStrUtils::GetJavascriptArrayFromMultilineString(const QString& Value)
{
  QStringList items;
  for (const QString& piece : ExplodeStrings(QStringLiteral("\n"), Value)) {
    // Tested before trimming, so a blank line ending in CR LF still counts: it arrives as a lone
    // CR and becomes an empty item. Lines a, blank and b give three items with CR LF but two with
    // LF.
    if (piece.isEmpty())
      continue;
    items.append(QLatin1Char('"') + QuoteJavascript(OWN::TrimControls(piece)) + QLatin1Char('"'));
  }
  return items.join(QLatin1String(", "));
}

TArrayStrings TStrUtils::ExplodeStrings(const QString& Separator, const QString& Value)
{
  // QString::split would cut at every character for an empty separator.
  if (Separator.isEmpty())
    return {Value};
  return Value.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString TStrUtils::ImplodeStrings(const QString& Separator, const TArrayStrings& ArrayString)
{
  return ArrayString.join(Separator);
}

QString TStrUtils::RepeatString(const QString& Value, int Count)
{
  if (Count <= 0)
    return QString();
  return Value.repeated(Count);
}

QString TStrUtils::GetRandomString(int ALength, const QString& ACharSequence)
{
  // An empty sequence has nothing to draw from; indexing it would crash.
  if (ALength <= 0 || ACharSequence.isEmpty())
    return QString();
  QString result;
  result.reserve(ALength);
  QRandomGenerator* generator = QRandomGenerator::global();
  // bounded(count) draws from 0 to count - 1, so the index is in range as long as count is not
  // zero, which the check above ensures. A character listed twice is drawn twice as often.
  const auto count = quint32(ACharSequence.size());
  for (int i = 0; i < ALength; ++i)
    result += ACharSequence.at(qsizetype(generator->bounded(count)));
  return result;
}

QString TStrUtils::GetControlRandomSuffix(const QString& Name)
{
  return Format(QStringLiteral("%s-%s"),
                {Name, GetRandomString(10, QStringLiteral("abcdefghijklmnopqrstuvwxyz1234567890"))});
}

bool TStrUtils::SplitCommandLine(const QString& CommandLine, QStringList& Words, QString& Error)
{
  // After a failure Words still holds the words finished before the open quote, so callers must go
  // by the result and not by the list.
  Words.clear();
  Error.clear();
  QString Word;
  // Kept apart from Word being empty, so that a pair of quotes with nothing inside counts as a
  // word: a '' b gives three words, the second one empty.
  bool InWord = false;
  const qsizetype Length = CommandLine.size();
  for (qsizetype I = 0; I < Length; ++I) {
    const QChar C = CommandLine.at(I);
    if (C == QLatin1Char(' ') || C == QLatin1Char('\t') || C == QLatin1Char('\n') || C == QLatin1Char('\r')) {
      if (InWord)
        Words.append(Word);
      Word.clear();
      InWord = false;
      continue;
    }
    InWord = true;
    if (C == QLatin1Char('\\')) {
      if (I + 1 < Length)
        Word += CommandLine.at(++I);
    } else if (C == QLatin1Char('\'')) {
      // A quoted part is added to the current word and does not end it: ab'c d'e is the single
      // word abc de.
      const qsizetype End = CommandLine.indexOf(QLatin1Char('\''), I + 1);
      if (End < 0) {
        Error = Translate(QStringLiteral("The command line has a single quote that is never closed."));
        return false;
      }
      Word += CommandLine.mid(I + 1, End - I - 1);
      I = End;
    } else if (C == QLatin1Char('"')) {
      qsizetype J = I + 1;
      for (; J < Length && CommandLine.at(J) != QLatin1Char('"'); ++J) {
        const QChar D = CommandLine.at(J);
        // Stepping over the escaped character keeps an escaped quote from ending the loop. Before
        // any other character the backslash is kept, so \n stays two characters.
        if (D == QLatin1Char('\\') && J + 1 < Length &&
            QStringView(u"\"\\$`").contains(CommandLine.at(J + 1)))
          Word += CommandLine.at(++J);
        else
          Word += D;
      }
      if (J >= Length) {
        Error = Translate(QStringLiteral("The command line has a double quote that is never closed."));
        return false;
      }
      // J is at the closing quote; the outer loop's own step then moves past it.
      I = J;
    } else {
      Word += C;
    }
  }
  // The last word has no blank after it to trigger the append in the loop.
  if (InWord)
    Words.append(Word);
  return true;
}

bool TStrUtils::FilePathIsHttpUrl(const QString& Path)
{
  return Path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         Path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool TStrUtils::FilePathIsAppRelative(const QString& Path)
{
  return Path.startsWith(QLatin1String("app/files/"), Qt::CaseInsensitive);
}

bool TStrUtils::FilePathIsPluginRelative(const QString& Path)
{
  return Path.startsWith(QLatin1String("app/plugins/"), Qt::CaseInsensitive);
}

QString TStrUtils::AddTrailingUrlSlash(const QString& URL)
{
  if (URL.endsWith(QLatin1Char('/')))
    return URL;
  return URL + QLatin1Char('/');
}

void TStrUtils::GetUrlArguments(const QString& URL, QStringList& Arguments)
{
  Arguments.clear();
  const qsizetype question = URL.indexOf(QLatin1Char('?'));
  if (question < 0)
    return;
  QString query = URL.mid(question + 1);
  // A fragment is never part of the query; left in, it would end up inside
  // the last value.
  const qsizetype hash = query.indexOf(QLatin1Char('#'));
  if (hash >= 0)
    query.truncate(hash);
  if (query.isEmpty())
    return;
  // Split before decoding, so an escaped ampersand (%26) stays inside its item. Empty items are
  // kept: a&&b gives three.
  for (QString item : query.split(QLatin1Char('&'), Qt::KeepEmptyParts)) {
    // Must come before percent decoding, or a plus written as %2B would turn into a blank too:
    // 1%2B2+3 becomes 1+2 3.
    item.replace(QLatin1Char('+'), QLatin1Char(' '));
    Arguments.append(QUrl::fromPercentEncoding(item.toUtf8()));
  }
}

QString TStrUtils::GetCompilerCacheDir(const QString& AppFilePath, const QString& Suffix, const QString& TempCache,
                                       const QString& DefaultDir)
{
  // Only builds the path; no folder is created. The name loses just its last extension:
  // /work/Shop.v2.app with the suffix _c gives /work/Shop.v2_c/. When the folder is missing, the
  // name still comes from the app and only the base falls back.
  QString base = DefaultDir;
  QString name = TempCache;
  if (!AppFilePath.isEmpty()) {
    const QFileInfo info(AppFilePath);
    const QString folder = info.path();
    if (QFileInfo(folder).isDir())
      base = folder;
    name = info.completeBaseName() + Suffix;
  }
  if (!base.endsWith(QLatin1Char('/')))
    base += QLatin1Char('/');
  return base + name + QLatin1Char('/');
}

void TStrUtils::StrToResolution(const QString& Value, int& Width, int& Height)
{
  Width = -1;
  Height = -1;
  // Not anchored, so the pair may stand anywhere: "at 1024x768 px" gives 1024 and 768.
  static const QRegularExpression pattern(QStringLiteral("([0-9]+)x([0-9]+)"));
  const QRegularExpressionMatch match = pattern.match(Value);
  if (!match.hasMatch())
    return;
  const auto toInt = [](const QString& Digits) {
    bool ok = false;
    const int number = Digits.toInt(&ok);
    if (!ok)
      throw EArgumentError(Format(QStringLiteral("'%s' is not a valid integer value"), {Digits}));
    return number;
  };
  // Assigned one after the other: when only the height is too large, Width is already set and
  // Height still -1 as the exception leaves.
  Width = toInt(match.captured(1));
  Height = toInt(match.captured(2));
}

QString TStrUtils::Capitalize(const QString& Value)
{
  if (Value.isEmpty())
    return Value;
  // Only a to z are raised, whatever the locale; a word starting with é comes back unchanged.
  const char16_t first = Value.at(0).unicode();
  if (first < u'a' || first > u'z')
    return Value;
  QString result = Value;
  result[0] = QChar(char16_t(first - u'a' + u'A'));
  return result;
}

QString TStrUtils::AppEventFriendlyName(const QString& Name)
{
  QString result = Name;
  result.remove(QStringLiteral("EventOn"), Qt::CaseInsensitive);
  return result;
}

QString TStrUtils::AddLeadingZeroes(qint64 Number, int Length)
{
  // The sign is taken off as text, which also works for the lowest qint64, whose negation would
  // overflow. It does not count towards Length: -7 with 3 gives -007. Longer numbers are never
  // cut.
  QString digits = QString::number(Number);
  QString sign;
  if (digits.startsWith(QLatin1Char('-'))) {
    sign = QStringLiteral("-");
    digits.remove(0, 1);
  }
  if (digits.size() < Length)
    digits.prepend(QString(Length - digits.size(), QLatin1Char('0')));
  return sign + digits;
}

bool TStrUtils::SubStringExists(const QString& AString, const QString& ASubString, TSearchOptions ASearchOptions)
{
  if (AString.isEmpty() || ASubString.isEmpty())
    return false;
  const Qt::CaseSensitivity cs = ASearchOptions.testFlag(soMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const bool wholeWord = ASearchOptions.testFlag(soWholeWord);
  qsizetype from = 0;
  while (true) {
    const qsizetype at = AString.indexOf(ASubString, from, cs);
    if (at < 0)
      return false;
    if (!wholeWord)
      return true;
    const qsizetype after = at + ASubString.size();
    const bool letterBefore = at > 0 && AString.at(at - 1).isLetterOrNumber();
    const bool letterAfter = after < AString.size() && AString.at(after).isLetterOrNumber();
    if (!letterBefore && !letterAfter)
      return true;
    // Moves on by one character, not by the match length, so overlapping matches are tried.
    // Looking for the whole word "a a" in "ba a a", the match at 1 touches the b; the one at 3
    // overlaps it and succeeds.
    from = at + 1;
  }
}

QString TStrUtils::OleVarToStr(const QVariant& Value)
{
  QLocale locale;
  // Affects only the floating-point case below, since whole numbers go through QString::number,
  // which ignores the locale.
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  switch (Value.typeId()) {
  case QMetaType::QString:
    return Value.toString();
  case QMetaType::QChar:
    return QString(Value.toChar());
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::LongLong:
    return QString::number(Value.toLongLong());
  // Read as unsigned, since values above the qint64 maximum would come out wrong through
  // toLongLong.
  case QMetaType::ULong:
  case QMetaType::ULongLong:
    return QString::number(Value.toULongLong());
  case QMetaType::Float:
  // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 shows as 0.3, with the
  // locale's decimal point.
  case QMetaType::Double:
    return locale.toString(Value.toDouble(), 'g', 15);
  case QMetaType::QDate:
    return locale.toString(Value.toDate(), QLocale::ShortFormat);
  case QMetaType::QTime:
    return locale.toString(Value.toTime(), QLocale::LongFormat);
  case QMetaType::QDateTime:
    return locale.toString(Value.toDateTime(), QLocale::ShortFormat);
  // Booleans and invalid variants end here too.
  default:
    return QString();
  }
}

} // namespace Vantaro::Shared
