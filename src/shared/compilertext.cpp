#include "shared/compilertext.h"

#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringMatcher>

#include <algorithm>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vantaro::Shared {

namespace {
namespace OWN {
const QChar LF = QLatin1Char('\n');
} // namespace OWN
} // namespace

QStringList TCompilerText::SplitLines(const QString& Text)
{
  QStringList Lines;
  const qsizetype Length = Text.size();
  qsizetype Start = 0;
  qsizetype I = 0;
  while (I < Length) {
    const QChar C = Text.at(I);
    if (C == CR || C == OWN::LF) {
      Lines.append(Text.mid(Start, I - Start));
      if (C == CR && I + 1 < Length && Text.at(I + 1) == OWN::LF)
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

namespace {
namespace OWN {

// Whether the line breaks of UTF-8 bytes are already CR LF after every line.
// CR and LF are single bytes in UTF-8 that decode to themselves (no
// sequence, valid or not, holds or swallows them), so the decoded text is in
// form exactly when its bytes are. Searched with memchr: every cache file
// read is in form, and a scan of the decoded text cost more than decoding it.
bool BytesInForm(const char* Data, qsizetype Length)
{
  if (Length == 0)
    return true;
  if (Data[Length - 1] != '\n')
    return false;
  const char* const End = Data + Length;
  qsizetype Breaks = 0;
  for (const char* Cr = Data; (Cr = static_cast<const char*>(std::memchr(Cr, '\r', size_t(End - Cr)))); Cr += 2) {
    if (Cr + 1 == End || Cr[1] != '\n')
      return false;
    ++Breaks;
  }
  // Every LF is one of those after a CR.
  for (const char* Lf = Data; (Lf = static_cast<const char*>(std::memchr(Lf, '\n', size_t(End - Lf)))); ++Lf)
    if (--Breaks < 0)
      return false;
  return true;
}

} // namespace OWN
} // namespace

bool TCompilerText::IsAscii(QByteArrayView Bytes)
{
  const char* const Data = Bytes.data();
  const qsizetype Length = Bytes.size();
  qsizetype I = 0;
#if defined(__SSE2__)
  for (; I + 16 <= Length; I += 16)
    if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + I))) != 0)
      return false;
#endif
  for (; I < Length; ++I)
    if (static_cast<unsigned char>(Data[I]) >= 0x80)
      return false;
  return true;
}

QString TCompilerText::DecodeFile(const QByteArray& Bytes)
{
  const QByteArrayView Body =
    Bytes.startsWith(Utf8Bom) ? QByteArrayView(Bytes).sliced(Utf8Bom.size()) : QByteArrayView(Bytes);
  // Exactly one mark is skipped: a decoder that dropped a second one would
  // hide it from the text (QString::fromUtf8 drops a leading mark itself).
  // A warm compile decodes megabytes of cached fragments, nearly all of
  // them plain ASCII: those take the decoding without state.
  QString Text;
  if (IsAscii(Body)) {
    Text = QString::fromLatin1(Body);
  } else {
    QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    Text = Decoder.decode(Body);
  }
  return OWN::BytesInForm(Body.data(), Body.size()) ? Text : NormalizeLineBreaks(Text);
}

bool TCompilerText::IsAsciiInForm(QByteArrayView Bytes)
{
  return IsAscii(Bytes) && OWN::BytesInForm(Bytes.data(), Bytes.size());
}

QString TCompilerText::NormalizeLineBreaks(const QString& Text)
{
  // One pass, no list of lines: a read file whose bytes are not in form
  // comes through here (EncodeFile does the same work on its way to bytes).
  const qsizetype Length = Text.size();
  const QChar* Data = Text.constData();
  // Most texts (cached fragments, written by this code) are already in form.
  bool InForm = Length == 0 || Data[Length - 1] == OWN::LF;
  for (qsizetype I = 0; InForm && I < Length; ++I) {
    if (Data[I] == CR)
      InForm = I + 1 < Length && Data[I + 1] == OWN::LF;
    else if (Data[I] == OWN::LF)
      InForm = I > 0 && Data[I - 1] == CR;
  }
  if (InForm)
    return Text;
  QString Result;
  Result.reserve(Length + Length / 16 + 2);
  qsizetype RunStart = 0;
  for (qsizetype I = 0; I < Length; ++I) {
    const QChar C = Data[I];
    if (C != CR && C != OWN::LF)
      continue;
    Result.append(Data + RunStart, I - RunStart);
    Result += QLatin1String("\r\n");
    if (C == CR && I + 1 < Length && Data[I + 1] == OWN::LF)
      ++I;
    RunStart = I + 1;
  }
  Result.append(Data + RunStart, Length - RunStart);
  if (Length > 0 && Data[Length - 1] != CR && Data[Length - 1] != OWN::LF)
    Result += QLatin1String("\r\n");
  return Result;
}

QByteArray TCompilerText::EncodeFile(const QString& Text)
{
  return Encode(Text, true);
}

QByteArray TCompilerText::EncodeJsonFile(const QString& Text)
{
  return Encode(Text, false);
}

QByteArray TCompilerText::Encode(const QString& Text, bool WithBom)
{
  QByteArray Bytes;
  // Enough for a text of ASCII, which is nearly every text; more comes as
  // needed.
  Bytes.reserve(Utf8Bom.size() + Text.size() + Text.size() / 16 + 2);
  EncodeInPieces(Text, WithBom, [&Bytes](const char* Piece, qsizetype Size) {
    Bytes.append(Piece, Size);
    return true;
  });
  return Bytes;
}

bool TCompilerText::EncodeInPieces(const QString& Text, bool WithBom,
                                   const std::function<bool(const char* Piece, qsizetype Size)>& Put)
{
  // NormalizeLineBreaks and the UTF-8 encoding in one pass, through one
  // small buffer: app.js runs to megabytes, and a whole encoded copy of it
  // before its write cost a new buffer of megabytes, each of whose pages is
  // a fault of its own.
  constexpr qsizetype PieceSize = 64 * 1024;
  // Room kept at the end of the buffer: one step below writes at most
  // eight bytes (an ASCII run) once past End, and the last line's break
  // two more.
  constexpr qsizetype StepMost = 16;
  char Buffer[PieceSize];
  char* const End = Buffer + PieceSize - StepMost;
  const qsizetype Length = Text.size();
  const char16_t* const Data = reinterpret_cast<const char16_t*>(Text.constData());
  char* Out = WithBom ? std::copy(Utf8Bom.cbegin(), Utf8Bom.cend(), Buffer) : Buffer;
  qsizetype I = 0;
  while (I < Length) {
    if (Out >= End) {
      if (!Put(Buffer, Out - Buffer))
        return false;
      Out = Buffer;
    }
#if defined(__SSE2__)
    // Eight characters at a time while they are plain ASCII (0x0E to 0x7F:
    // no line break, nothing to encode), which is nearly all of the text.
    // The compares are signed: a unit from 0x8000 up is negative and fails.
    while (I + 8 <= Length && Out < End) {
      const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + I));
      const __m128i Plain =
        _mm_and_si128(_mm_cmpgt_epi16(Units, _mm_set1_epi16(0x0D)), _mm_cmplt_epi16(Units, _mm_set1_epi16(0x80)));
      if (_mm_movemask_epi8(Plain) != 0xFFFF)
        break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(Units, Units));
      Out += 8;
      I += 8;
    }
    if (I == Length || Out >= End)
      continue;
#endif
    const char16_t C = Data[I];
    if (C >= 0x80) {
      if (C < 0x800) {
        *Out++ = char(0xC0 | (C >> 6));
        *Out++ = char(0x80 | (C & 0x3F));
      } else if (!QChar::isSurrogate(C)) {
        *Out++ = char(0xE0 | (C >> 12));
        *Out++ = char(0x80 | ((C >> 6) & 0x3F));
        *Out++ = char(0x80 | (C & 0x3F));
      } else if (QChar::isHighSurrogate(C) && I + 1 < Length && QChar::isLowSurrogate(Data[I + 1])) {
        const char32_t Point = QChar::surrogateToUcs4(C, Data[I + 1]);
        *Out++ = char(0xF0 | (Point >> 18));
        *Out++ = char(0x80 | ((Point >> 12) & 0x3F));
        *Out++ = char(0x80 | ((Point >> 6) & 0x3F));
        *Out++ = char(0x80 | (Point & 0x3F));
        ++I;
      } else {
        // A lone surrogate, written as QString::toUtf8() writes it.
        *Out++ = '?';
      }
      ++I;
      continue;
    }
    if (C == u'\r' || C == u'\n') {
      *Out++ = '\r';
      *Out++ = '\n';
      if (C == u'\r' && I + 1 < Length && Data[I + 1] == u'\n')
        ++I;
    } else {
      *Out++ = char(C);
    }
    ++I;
  }
  if (Length > 0 && Data[Length - 1] != u'\r' && Data[Length - 1] != u'\n') {
    *Out++ = '\r';
    *Out++ = '\n';
  }
  return Out == Buffer || Put(Buffer, Out - Buffer);
}

namespace {
namespace OWN {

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

} // namespace OWN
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
      } else if (OWN::StartsValidEscape(Value, I + 1)) {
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

namespace {
namespace OWN {

// Positions of the occurrences of Needle in Text, letter case ignored, left
// to right and not overlapping: the ones QString::replace() replaces.
QList<qsizetype> FindAllIgnoreCase(QStringView Text, QStringView Needle)
{
  QList<qsizetype> Found;
  const qsizetype Size = Needle.size();
  const char16_t First = Needle.front().unicode();
  const bool FirstIsLetter = (First >= u'a' && First <= u'z') || (First >= u'A' && First <= u'Z');
  if (First < 0x80 && !FirstIsLetter) {
    // No character folds onto an ASCII character that is no letter, so a
    // match begins with the needle's first character itself (placeholders
    // begin with "/", "_" or "$"). The search for one character is
    // many times faster over megabytes than the folding search, and the
    // comparison at each hit folds exactly as that search does.
    for (qsizetype Pos = Text.indexOf(QChar(First)); Pos >= 0 && Pos + Size <= Text.size();
         Pos = Text.indexOf(QChar(First), Pos)) {
      if (Text.sliced(Pos, Size).compare(Needle, Qt::CaseInsensitive) == 0) {
        Found.append(Pos);
        Pos += Size;
      } else {
        ++Pos;
      }
    }
    return Found;
  }
  const QStringMatcher Matcher(Needle, Qt::CaseInsensitive);
  for (qsizetype Pos = Matcher.indexIn(Text, 0); Pos >= 0; Pos = Matcher.indexIn(Text, Pos + Size))
    Found.append(Pos);
  return Found;
}

// Replaces the Size characters at each of the positions Found (ascending,
// not overlapping) with Replacement, in Text's own buffer: the text after
// the replacements is moved once, front to back when it shrinks and back to
// front when it grows.
void ReplaceAt(QString& Text, const QList<qsizetype>& Found, qsizetype Size, const QString& Replacement)
{
  if (Found.isEmpty())
    return;
  const qsizetype OldSize = Text.size();
  const qsizetype Added = Replacement.size() - Size;
  const qsizetype NewSize = OldSize + Found.size() * Added;
  const qsizetype Count = Found.size();
  if (Added > 0)
    Text.resize(NewSize);
  QChar* const Data = Text.data();
  const QChar* const With = Replacement.constData();
  const qsizetype WithSize = Replacement.size();
  auto Move = [Data](qsizetype To, qsizetype From, qsizetype Length) {
    std::memmove(Data + To, Data + From, size_t(Length) * sizeof(QChar));
  };
  if (Added <= 0) {
    qsizetype Out = Found.first();
    for (qsizetype K = 0; K < Count; ++K) {
      std::memcpy(Data + Out, With, size_t(WithSize) * sizeof(QChar));
      Out += WithSize;
      const qsizetype From = Found.at(K) + Size;
      const qsizetype To = K + 1 < Count ? Found.at(K + 1) : OldSize;
      Move(Out, From, To - From);
      Out += To - From;
    }
    Text.truncate(NewSize);
  } else {
    qsizetype Out = NewSize;
    qsizetype End = OldSize;
    for (qsizetype K = Count - 1; K >= 0; --K) {
      const qsizetype From = Found.at(K) + Size;
      Out -= End - From;
      Move(Out, From, End - From);
      Out -= WithSize;
      std::memcpy(Data + Out, With, size_t(WithSize) * sizeof(QChar));
      End = Found.at(K);
    }
  }
}

} // namespace OWN
} // namespace

void TCompilerText::ReplaceAllIgnoreCaseIn(QString& Text, const QString& Placeholder, const QString& Replacement)
{
  if (!Placeholder.isEmpty())
    OWN::ReplaceAt(Text, OWN::FindAllIgnoreCase(Text, Placeholder), Placeholder.size(), Replacement);
}

void TCompilerText::ReplaceFirstIn(QString& Text, const QString& Placeholder, const QString& Replacement)
{
  if (Placeholder.isEmpty())
    return;
  const qsizetype Pos = Text.indexOf(Placeholder, 0, Qt::CaseSensitive);
  if (Pos >= 0)
    OWN::ReplaceAt(Text, {Pos}, Placeholder.size(), Replacement);
}

QString TCompilerText::ReplaceAllIgnoreCase(const QString& Text, const QString& Placeholder, const QString& Replacement)
{
  if (Placeholder.isEmpty())
    return Text;
  // One search, and no copy when the placeholder is gone (most are, from a
  // text of megabytes); otherwise the result is built in one allocation.
  const QList<qsizetype> Found = OWN::FindAllIgnoreCase(Text, Placeholder);
  if (Found.isEmpty())
    return Text;
  QString Result;
  Result.reserve(Text.size() + Found.size() * (Replacement.size() - Placeholder.size()));
  qsizetype From = 0;
  for (const qsizetype Pos : Found) {
    Result.append(Text.constData() + From, Pos - From);
    Result += Replacement;
    From = Pos + Placeholder.size();
  }
  Result.append(Text.constData() + From, Text.size() - From);
  return Result;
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

namespace {
namespace OWN {

// The first occurrence of Needle in Text at From or after, -1 when there is
// none; letter case compared or ignored as Case says. Ignoring case, a
// placeholder that begins with an ASCII character that is no letter ("/",
// "_", "<", "$") is looked for by that character, as FindAllIgnoreCase does.
qsizetype FindPlaceholderFrom(QStringView Text, QStringView Needle, qsizetype From, Qt::CaseSensitivity Case)
{
  if (Case == Qt::CaseSensitive)
    return Text.indexOf(Needle, From, Qt::CaseSensitive);
  const char16_t First = Needle.front().unicode();
  const bool FirstIsLetter = (First >= u'a' && First <= u'z') || (First >= u'A' && First <= u'Z');
  if (First >= 0x80 || FirstIsLetter)
    return Text.indexOf(Needle, From, Qt::CaseInsensitive);
  const qsizetype Size = Needle.size();
  for (qsizetype Pos = Text.indexOf(QChar(First), From); Pos >= 0 && Pos + Size <= Text.size();
       Pos = Text.indexOf(QChar(First), Pos + 1)) {
    if (Text.sliced(Pos, Size).compare(Needle, Qt::CaseInsensitive) == 0)
      return Pos;
  }
  return -1;
}

} // namespace OWN
} // namespace

QString TCompilerText::FillPlaceholders(const QString& Template, const QList<TCompilerText::TFill>& Fills,
                                       Qt::CaseSensitivity Case)
{
  // Each fill's next occurrence at the search's place or after it (-1: none
  // left). A fill is searched again only once the search has passed its
  // occurrence, so the template is read about once per fill, however many
  // placeholders it holds.
  const qsizetype Count = Fills.size();
  const auto Find = [&](qsizetype Index, qsizetype From) -> qsizetype {
    const TFill& Fill = Fills.at(Index);
    if (Fill.Placeholder.isEmpty())
      return -1;
    return OWN::FindPlaceholderFrom(Template, Fill.Placeholder, From, Fill.FirstOnly ? Qt::CaseSensitive : Case);
  };
  std::vector<qsizetype> Next(size_t(Count), -1);
  for (qsizetype Index = 0; Index < Count; ++Index)
    Next[size_t(Index)] = Find(Index, 0);

  // The places taken, in order, and the size of the result.
  struct TTaken
  {
    qsizetype At;
    const TFill* Fill;
  };
  std::vector<TTaken> Taken;
  qsizetype Size = Template.size();
  qsizetype From = 0;
  for (;;) {
    // The placeholder found nearest ahead; of two at one place, the first.
    qsizetype Best = -1;
    for (qsizetype Index = 0; Index < Count; ++Index) {
      qsizetype& At = Next[size_t(Index)];
      if (At >= 0 && At < From)
        At = Find(Index, From);
      if (At >= 0 && (Best < 0 || At < Next[size_t(Best)]))
        Best = Index;
    }
    if (Best < 0)
      break;
    const TFill& Fill = Fills.at(Best);
    const qsizetype At = Next[size_t(Best)];
    Taken.push_back({At, &Fill});
    Size += Fill.Value.size() - Fill.Placeholder.size();
    for (const TCachedFragment& Piece : Fill.Pieces)
      Size += Piece.Size();
    From = At + Fill.Placeholder.size();
    if (Fill.FirstOnly)
      Next[size_t(Best)] = -1;
  }

  // Built in one allocation: app.js runs to megabytes.
  QString Result;
  Result.reserve(Size);
  TSysUtils::AdviseLargePages(Result.data(), Result.capacity() * qsizetype(sizeof(QChar)));
  qsizetype Done = 0;
  for (const TTaken& Place : Taken) {
    Result.append(Template.constData() + Done, Place.At - Done);
    Result += Place.Fill->Value;
    for (const TCachedFragment& Piece : Place.Fill->Pieces)
      Piece.AppendTo(Result);
    Done = Place.At + Place.Fill->Placeholder.size();
  }
  Result.append(Template.constData() + Done, Template.size() - Done);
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

QString TCompilerText::QuoteShellWord(const QString& Value)
{
  QString Result = Value;
  Result.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return QLatin1Char('\'') + Result + QLatin1Char('\'');
}

QString TCompilerText::QuoteBatchWord(const QString& Value)
{
  QString Result = Value;
  Result.replace(QLatin1Char('%'), QLatin1String("%%"));
  return QLatin1Char('"') + Result + QLatin1Char('"');
}

QString TCompilerText::QuoteBatchCallWord(const QString& Value)
{
  QString Result = Value;
  Result.replace(QLatin1Char('%'), QLatin1String("%%%%"));
  return QLatin1Char('"') + Result + QLatin1Char('"');
}

namespace {
namespace OWN {

QString QuoteWords(const QString& Line, QString (*Quote)(const QString&))
{
  QStringList Words = Line.split(QRegularExpression(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
  for (QString& Word : Words)
    Word = Quote(Word);
  return Words.join(QLatin1Char(' '));
}

} // namespace OWN
} // namespace

QString TCompilerText::QuoteShellWords(const QString& Line) { return OWN::QuoteWords(Line, &QuoteShellWord); }

QString TCompilerText::QuoteBatchWords(const QString& Line) { return OWN::QuoteWords(Line, &QuoteBatchWord); }

QString TCompilerText::QuoteBatchCallWords(const QString& Line) { return OWN::QuoteWords(Line, &QuoteBatchCallWord); }

} // namespace Vantaro::Shared
