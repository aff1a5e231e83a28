#include "shared/compilertext.h"

#include "shared/strutils.h"

#include <QStringDecoder>

namespace Vantaro::Shared {

namespace {
const QChar CR = QLatin1Char('\r');
const QChar LF = QLatin1Char('\n');
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
} // namespace

QStringList TCompilerText::SplitLines(const QString& Text)
{
  QStringList Lines;
  const qsizetype Length = Text.size();
  qsizetype Start = 0;
  qsizetype I = 0;
  while (I < Length) {
    const QChar C = Text.at(I);
    if (C == CR || C == LF) {
      Lines.append(Text.mid(Start, I - Start));
      if (C == CR && I + 1 < Length && Text.at(I + 1) == LF)
        ++I;
      Start = I + 1;
    }
    ++I;
  }
  // A text ending with a line break has no empty last line.
  if (Start < Length)
    Lines.append(Text.mid(Start));
  return Lines;
}

QString TCompilerText::JoinLines(const QStringList& Lines)
{
  QString Result;
  qsizetype Size = 0;
  for (const QString& Line : Lines)
    Size += Line.size() + 2;
  Result.reserve(Size);
  for (const QString& Line : Lines) {
    Result += Line;
    Result += QLatin1String("\r\n");
  }
  return Result;
}

QString TCompilerText::DecodeFile(const QByteArray& Bytes)
{
  const QByteArray Body = Bytes.startsWith(Utf8Bom) ? Bytes.mid(Utf8Bom.size()) : Bytes;
  // Exactly one mark is skipped: a decoder that dropped a second one would
  // hide it from the text (QString::fromUtf8 drops a leading mark itself).
  QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return NormalizeLineBreaks(Decoder.decode(Body));
}

QString TCompilerText::NormalizeLineBreaks(const QString& Text)
{
  // One pass, no list of lines: app.js runs to megabytes, and this is what
  // every cached fragment read and every written file goes through.
  const qsizetype Length = Text.size();
  const QChar* Data = Text.constData();
  // Most texts (cached fragments, written by this code) are already in form.
  bool InForm = Length == 0 || Data[Length - 1] == LF;
  for (qsizetype I = 0; InForm && I < Length; ++I) {
    if (Data[I] == CR)
      InForm = I + 1 < Length && Data[I + 1] == LF;
    else if (Data[I] == LF)
      InForm = I > 0 && Data[I - 1] == CR;
  }
  if (InForm)
    return Text;
  QString Result;
  Result.reserve(Length + Length / 16 + 2);
  qsizetype RunStart = 0;
  for (qsizetype I = 0; I < Length; ++I) {
    const QChar C = Data[I];
    if (C != CR && C != LF)
      continue;
    Result.append(Data + RunStart, I - RunStart);
    Result += QLatin1String("\r\n");
    if (C == CR && I + 1 < Length && Data[I + 1] == LF)
      ++I;
    RunStart = I + 1;
  }
  Result.append(Data + RunStart, Length - RunStart);
  if (Length > 0 && Data[Length - 1] != CR && Data[Length - 1] != LF)
    Result += QLatin1String("\r\n");
  return Result;
}

QByteArray TCompilerText::EncodeFile(const QString& Text)
{
  return Utf8Bom + NormalizeLineBreaks(Text).toUtf8();
}

namespace {

bool IsHexDigit(QChar C)
{
  const char16_t U = C.unicode();
  return (U >= u'0' && U <= u'9') || (U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F');
}

bool IsDecimalDigit(QChar C)
{
  return C.unicode() >= u'0' && C.unicode() <= u'9';
}

bool HexDigitsAt(const QString& Text, qsizetype From, qsizetype Count)
{
  if (From + Count > Text.size())
    return false;
  for (qsizetype I = From; I < From + Count; ++I)
    if (!IsHexDigit(Text.at(I)))
      return false;
  return true;
}

// Whether the backslash before position I begins an escape that a string
// literal accepts in strict code too. Quotes and line breaks are not taken:
// the quoting below rewrites them, so their backslash must stand for itself.
bool StartsValidEscape(const QString& Text, qsizetype I)
{
  if (I >= Text.size())
    return false;
  const char16_t C = Text.at(I).unicode();
  switch (C) {
  case u'\'':
  case u'"':
  case u'\r':
  case u'\n':
  case 0x2028:
  case 0x2029:
    return false;
  case u'x':
    return HexDigitsAt(Text, I + 1, 2);
  case u'u': {
    if (I + 1 < Text.size() && Text.at(I + 1) == QLatin1Char('{')) {
      const qsizetype Close = Text.indexOf(QLatin1Char('}'), I + 2);
      if (Close < 0 || Close == I + 2 || !HexDigitsAt(Text, I + 2, Close - I - 2))
        return false;
      bool Ok = false;
      const uint Point = Text.mid(I + 2, Close - I - 2).toUInt(&Ok, 16);
      return Ok && Point <= 0x10FFFF;
    }
    return HexDigitsAt(Text, I + 1, 4);
  }
  case u'0':
    // \0 is the NUL escape; followed by a digit it is an octal escape.
    return !(I + 1 < Text.size() && IsDecimalDigit(Text.at(I + 1)));
  default:
    // \1 to \9: octal escapes, refused in strict code.
    return !(C >= u'1' && C <= u'9');
  }
}

} // namespace

QString TCompilerText::EscapeJavascriptString(const QString& Value)
{
  QString Result;
  Result.reserve(Value.size() + 8);
  for (qsizetype I = 0; I < Value.size(); ++I) {
    const QChar C = Value.at(I);
    switch (C.unicode()) {
    case u'\\':
      if (I + 1 < Value.size() && Value.at(I + 1) == QLatin1Char('\\')) {
        Result += QLatin1String("\\\\");
        ++I;
      } else if (StartsValidEscape(Value, I + 1)) {
        // The user's own escape: the characters after it pass unchanged.
        Result += C;
      } else {
        Result += QLatin1String("\\\\");
      }
      break;
    case u'\'':
      Result += QLatin1String("\\x27");
      break;
    case u'"':
      Result += QLatin1String("\\x22");
      break;
    case u'\r':
      Result += QLatin1String("\\r");
      break;
    case u'\n':
      Result += QLatin1String("\\n");
      break;
    case 0x2028:
      Result += QLatin1String("\\u2028");
      break;
    case 0x2029:
      Result += QLatin1String("\\u2029");
      break;
    default:
      Result += C;
    }
  }
  return Result;
}

QString TCompilerText::EscapeHtml(const QString& Value)
{
  QString Result;
  Result.reserve(Value.size());
  for (const QChar C : Value) {
    switch (C.unicode()) {
    case '&':
      Result += QLatin1String("&amp;");
      break;
    case '<':
      Result += QLatin1String("&lt;");
      break;
    case '>':
      Result += QLatin1String("&gt;");
      break;
    case '"':
      Result += QLatin1String("&quot;");
      break;
    case '\'':
      Result += QLatin1String("&#39;");
      break;
    default:
      Result += C;
    }
  }
  return Result;
}

QString TCompilerText::EscapeCssIdentifier(const QString& Name)
{
  QString Result;
  Result.reserve(Name.size() + 4);
  const qsizetype Length = Name.size();
  for (qsizetype I = 0; I < Length; ++I) {
    const char16_t C = Name.at(I).unicode();
    const bool Digit = C >= u'0' && C <= u'9';
    if (C == 0) {
      Result += QChar(QChar::ReplacementCharacter);
    } else if (C < 0x20 || C == 0x7F || (Digit && (I == 0 || (I == 1 && Name.at(0) == QLatin1Char('-'))))) {
      // Control characters and a digit where an identifier cannot begin
      // with one: the code point in hexadecimal, ended by a blank.
      Result += QLatin1Char('\\') + QString::number(int(C), 16) + QLatin1Char(' ');
    } else if (C >= 0x80 || Digit || C == u'-' || C == u'_' || (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z')) {
      // A lone "-" is no identifier.
      if (C == u'-' && Length == 1)
        Result += QLatin1Char('\\');
      Result += QChar(C);
    } else {
      Result += QLatin1Char('\\');
      Result += QChar(C);
    }
  }
  return Result;
}

QString TCompilerText::ReplaceAllIgnoreCase(const QString& Text, const QString& Placeholder, const QString& Replacement)
{
  // Most placeholders are already gone from a text of megabytes: no copy then.
  if (Placeholder.isEmpty() || !Text.contains(Placeholder, Qt::CaseInsensitive))
    return Text;
  QString Result = Text;
  return Result.replace(Placeholder, Replacement, Qt::CaseInsensitive);
}

QString TCompilerText::ReplaceFirst(const QString& Text, const QString& Placeholder, const QString& Replacement)
{
  if (Placeholder.isEmpty())
    return Text;
  const qsizetype Pos = Text.indexOf(Placeholder, 0, Qt::CaseSensitive);
  if (Pos < 0)
    return Text;
  // Built in one allocation: the text runs to megabytes.
  QString Result;
  Result.reserve(Text.size() - Placeholder.size() + Replacement.size());
  Result.append(Text.constData(), Pos);
  Result += Replacement;
  Result.append(Text.constData() + Pos + Placeholder.size(), Text.size() - Pos - Placeholder.size());
  return Result;
}

QString TCompilerText::Trim(const QString& Text)
{
  qsizetype Start = 0;
  qsizetype End = Text.size();
  while (Start < End && Text.at(Start).unicode() <= 0x20)
    ++Start;
  while (End > Start && Text.at(End - 1).unicode() <= 0x20)
    --End;
  return (Start == 0 && End == Text.size()) ? Text : Text.mid(Start, End - Start);
}

bool TCompilerText::IsSafeFileNamePart(const QString& Name)
{
  return !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) && !Name.contains(QLatin1String("..")) &&
         !Name.contains(QChar(0));
}

QString TCompilerText::EscapeJsonString(const QString& Value)
{
  QString Result;
  Result.reserve(Value.size());
  for (const QChar C : Value) {
    const char16_t Unit = C.unicode();
    switch (Unit) {
    case u'"':
      Result += QLatin1String("\\\"");
      break;
    case u'\\':
      Result += QLatin1String("\\\\");
      break;
    case u'\b':
      Result += QLatin1String("\\b");
      break;
    case u'\f':
      Result += QLatin1String("\\f");
      break;
    case u'\n':
      Result += QLatin1String("\\n");
      break;
    case u'\r':
      Result += QLatin1String("\\r");
      break;
    case u'\t':
      Result += QLatin1String("\\t");
      break;
    default:
      if (Unit < 0x20)
        Result += QString(QStringLiteral("\\u%1")).arg(int(Unit), 4, 16, QLatin1Char('0'));
      else
        Result += C;
    }
  }
  return Result;
}

QString TCompilerText::EscapeShellDoubleQuoted(const QString& Value)
{
  QString Result;
  Result.reserve(Value.size());
  for (const QChar C : Value) {
    if (C == QLatin1Char('"') || C == QLatin1Char('\\') || C == QLatin1Char('$') || C == QLatin1Char('`'))
      Result += QLatin1Char('\\');
    Result += C;
  }
  return Result;
}

} // namespace Vantaro::Shared
