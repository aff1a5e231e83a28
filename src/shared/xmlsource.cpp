#include "shared/xmlsource.h"

#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vantaro::Shared {

namespace {
namespace OWN {

bool At(const QByteArray& Bytes, qsizetype I, QByteArrayView Text)
{
  return QByteArrayView(Bytes).sliced(std::min(I, Bytes.size())).startsWith(Text);
}

qlonglong LineAt(const QByteArray& Bytes, qsizetype I)
{
  return qlonglong(QByteArrayView(Bytes).first(std::min(I, Bytes.size())).count('\n') + 1);
}

// ---------------------------------------------------------------- encoding

bool IsWide(QStringConverter::Encoding Encoding)
{
  return Encoding >= QStringConverter::Utf16 && Encoding <= QStringConverter::Utf32BE;
}

// The encoding the XML declaration at the very start of Bytes names; "" when
// there is no declaration or it names none. The declaration is ASCII in
// every encoding that can be read without a byte-order mark.
QByteArray DeclaredEncoding(const QByteArray& Bytes)
{
  if (!At(Bytes, 0, "<?xml") || Bytes.size() < 6 || !std::isspace(static_cast<unsigned char>(Bytes.at(5))))
    return {};
  const qsizetype End = Bytes.indexOf("?>");
  if (End < 0)
    return {};
  static const QRegularExpression Pattern(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
  const QRegularExpressionMatch Match = Pattern.match(QString::fromLatin1(Bytes.left(End)));
  return Match.hasMatch() ? Match.captured(2).trimmed().toLatin1() : QByteArray();
}

// A new decoder of the encoding Marked or, without one, the encoding Name.
// It is given whole texts: a sequence cut off at the end is invalid, not
// kept for a next piece that never comes.
QStringDecoder MakeDecoder(const std::optional<QStringConverter::Encoding>& Marked, const QByteArray& Name)
{
  return Marked ? QStringDecoder(*Marked, QStringConverter::Flag::Stateless)
                : QStringDecoder(Name.constData(), QStringConverter::Flag::Stateless);
}

// The line of the first bytes the encoding cannot read. In an encoding
// that keeps ASCII as it is, no character but the line feed holds the byte
// 0x0A, so each line is decoded on its own; in UTF-16 or UTF-32 the first
// replacement character of Text marks the place.
qlonglong FirstInvalidLine(const QByteArray& Bytes, const QString& Text,
                           const std::optional<QStringConverter::Encoding>& Marked, const QByteArray& Name)
{
  if (Marked && IsWide(*Marked)) {
    const qsizetype At = Text.indexOf(QChar::ReplacementCharacter);
    return qlonglong(QStringView(Text).first(std::max<qsizetype>(At, 0)).count(QLatin1Char('\n')) + 1);
  }
  qlonglong Line = 1;
  for (qsizetype Start = 0; Start < Bytes.size(); ++Line) {
    qsizetype End = Bytes.indexOf('\n', Start);
    if (End < 0)
      End = Bytes.size();
    QStringDecoder Decoder = MakeDecoder(Marked, Name);
    const QString Decoded = Decoder.decode(QByteArrayView(Bytes).sliced(Start, End - Start));
    if (Decoder.hasError())
      return Line;
    Start = End + 1;
  }
  return Line;
}

// ---------------------------------------------------------------- entities

struct TEntity
{
  bool External = false;
  // The text holds no markup and no reference but to a character or to a
  // predefined entity: it reads the same wherever it is put.
  bool Plain = false;
  // The text as it goes in place of a reference; quotes escaped, so that it
  // stays one attribute value inside either kind of quotes.
  QByteArray Replacement;
};

bool IsNameStart(char C)
{
  const auto U = static_cast<unsigned char>(C);
  return std::isalpha(U) || C == '_' || C == ':' || U >= 0x80;
}

bool IsNameChar(char C)
{
  return IsNameStart(C) || std::isdigit(static_cast<unsigned char>(C)) || C == '-' || C == '.';
}

qsizetype NameEnd(const QByteArray& Bytes, qsizetype I)
{
  while (I < Bytes.size() && IsNameChar(Bytes.at(I)))
    ++I;
  return I;
}

qsizetype SkipSpaces(const QByteArray& Bytes, qsizetype I)
{
  while (I < Bytes.size() && (Bytes.at(I) == ' ' || Bytes.at(I) == '\t' || Bytes.at(I) == '\r' || Bytes.at(I) == '\n'))
    ++I;
  return I;
}

// Past Close, searched from I; -1 when it never comes.
qsizetype Past(const QByteArray& Bytes, qsizetype I, const char* Close)
{
  const qsizetype Found = Bytes.indexOf(Close, I);
  return Found < 0 ? -1 : Found + qsizetype(std::strlen(Close));
}

// Past the next ">" outside quoted literals, from I; -1 when there is none.
qsizetype PastDeclaration(const QByteArray& Bytes, qsizetype I)
{
  while (I >= 0 && I < Bytes.size()) {
    const char C = Bytes.at(I);
    if (C == '>')
      return I + 1;
    I = (C == '"' || C == '\'') ? Past(Bytes, I + 1, C == '"' ? "\"" : "'") : I + 1;
  }
  return -1;
}

bool IsPredefined(const QByteArray& Name)
{
  static const QByteArrayList Predefined = {"amp", "lt", "gt", "quot", "apos"};
  return Predefined.contains(Name);
}

// True when every "&" of Value starts a character reference or a reference
// to one of the five predefined entities, and no "<" stands in it.
bool IsPlainText(const QByteArray& Value)
{
  if (Value.contains('<'))
    return false;
  for (qsizetype I = Value.indexOf('&'); I >= 0; I = Value.indexOf('&', I + 1)) {
    const qsizetype Semicolon = Value.indexOf(';', I);
    if (Semicolon < 0)
      return false;
    const QByteArray Name = Value.mid(I + 1, Semicolon - I - 1);
    static const QRegularExpression CharacterReference(QStringLiteral("^#([0-9]+|x[0-9A-Fa-f]+)$"));
    if (!IsPredefined(Name) && !CharacterReference.match(QString::fromLatin1(Name)).hasMatch())
      return false;
  }
  return true;
}

// "<!DOCTYPE" at its position in the prolog (after the declaration,
// comments, processing instructions and blanks); -1 when there is none.
qsizetype FindDoctype(const QByteArray& Bytes)
{
  qsizetype I = 0;
  for (;;) {
    I = SkipSpaces(Bytes, I);
    if (At(Bytes, I, "<!DOCTYPE"))
      return I;
    if (At(Bytes, I, "<!--"))
      I = Past(Bytes, I + 4, "-->");
    else if (At(Bytes, I, "<?"))
      I = Past(Bytes, I + 2, "?>");
    else
      return -1;
    if (I < 0)
      return -1;
  }
}

// The general entities the document type declaration at Start declares
// (the first declaration of a name binds), whether it names an external
// subset, and End, just past it. False with Problem when the declaration
// cannot be read or uses a parameter entity, which could declare what is
// not seen here.
bool ReadDoctype(const QByteArray& Bytes, qsizetype Start, QHash<QByteArray, TEntity>& Entities,
                 bool& ExternalSubset, qsizetype& End, QString& Problem)
{
  const auto Unreadable = [&](qsizetype At) {
    Problem = Format(Translate(QStringLiteral("its document type declaration cannot be read (line %d)")),
                     {LineAt(Bytes, At)});
    return false;
  };
  // The name and external identifier, up to the internal subset or the end.
  qsizetype I = Start + 9;
  for (;;) {
    if (I < 0 || I >= Bytes.size())
      return Unreadable(Start);
    const char C = Bytes.at(I);
    if (C == '>' || C == '[') {
      static const QRegularExpression ExternalId(QStringLiteral("\\s(SYSTEM|PUBLIC)[\\s\"']"));
      ExternalSubset = ExternalId.match(QString::fromLatin1(Bytes.mid(Start, I - Start))).hasMatch();
      if (C == '>') {
        End = I + 1;
        return true;
      }
      break;
    }
    I = (C == '"' || C == '\'') ? Past(Bytes, I + 1, C == '"' ? "\"" : "'") : I + 1;
  }
  ++I;
  for (;;) {
    I = SkipSpaces(Bytes, I);
    if (I >= Bytes.size())
      return Unreadable(Start);
    const qsizetype Here = I;
    if (Bytes.at(I) == ']') {
      I = SkipSpaces(Bytes, I + 1);
      if (I >= Bytes.size() || Bytes.at(I) != '>')
        return Unreadable(Here);
      End = I + 1;
      return true;
    }
    if (Bytes.at(I) == '%') {
      Problem = Format(Translate(QStringLiteral("the parameter entity \"%s\" at line %d is not read")),
                       {QString::fromUtf8(Bytes.mid(I + 1, NameEnd(Bytes, I + 1) - I - 1)), LineAt(Bytes, I)});
      return false;
    }
    if (At(Bytes, I, "<!--"))
      I = Past(Bytes, I + 4, "-->");
    else if (At(Bytes, I, "<?"))
      I = Past(Bytes, I + 2, "?>");
    else if (At(Bytes, I, "<!ENTITY")) {
      I = SkipSpaces(Bytes, I + 8);
      const bool Parameter = I < Bytes.size() && Bytes.at(I) == '%';
      if (Parameter)
        I = SkipSpaces(Bytes, I + 1);
      const qsizetype NameStop = NameEnd(Bytes, I);
      if (NameStop == I)
        return Unreadable(Here);
      const QByteArray Name = Bytes.mid(I, NameStop - I);
      I = SkipSpaces(Bytes, NameStop);
      TEntity Entity;
      if (I < Bytes.size() && (Bytes.at(I) == '"' || Bytes.at(I) == '\'')) {
        const qsizetype Close = Bytes.indexOf(Bytes.at(I), I + 1);
        if (Close < 0)
          return Unreadable(Here);
        const QByteArray Value = Bytes.mid(I + 1, Close - I - 1);
        Entity.Plain = IsPlainText(Value);
        Entity.Replacement = QByteArray(Value).replace('"', "&quot;").replace('\'', "&apos;");
        I = Close + 1;
      } else if (At(Bytes, I, "SYSTEM") || At(Bytes, I, "PUBLIC")) {
        Entity.External = true;
      } else {
        return Unreadable(Here);
      }
      I = PastDeclaration(Bytes, I);
      if (!Parameter && !Entities.contains(Name))
        Entities.insert(Name, Entity);
    } else if (At(Bytes, I, "<!"))
      I = PastDeclaration(Bytes, I);
    else
      return Unreadable(Here);
    if (I < 0)
      return Unreadable(Here);
  }
}

// An expansion may make a file this many times as large as it is, once it
// passes ExpansionFloor: the bound common XML readers keep against a small
// file that expands into a huge document (a 58 KB view made a 100 MB
// app.js).
constexpr qint64 ExpansionFactor = 100;
constexpr qint64 ExpansionFloor = qint64(8) * 1024 * 1024;

// Every reference after the document type declaration to an entity it
// declares replaced by that entity's text. Comments, CDATA sections and
// processing instructions hold no references.
bool ExpandEntities(QByteArray& Bytes, QString& Problem)
{
  const qsizetype Doctype = FindDoctype(Bytes);
  if (Doctype < 0)
    return true;
  QHash<QByteArray, TEntity> Entities;
  bool ExternalSubset = false;
  qsizetype I = 0;
  if (!ReadDoctype(Bytes, Doctype, Entities, ExternalSubset, I, Problem))
    return false;
  if (Entities.isEmpty() && !ExternalSubset)
    return true;

  struct TReference
  {
    qsizetype Start, End;
    const TEntity* Entity;
  };
  std::vector<TReference> References;
  // The size the document takes once expanded, counted before anything is
  // built: references to a long text add up without limit otherwise.
  const qint64 OwnSize = Bytes.size();
  qint64 Size = OwnSize;
  while (I < Bytes.size()) {
    if (At(Bytes, I, "<!--"))
      I = Past(Bytes, I + 4, "-->");
    else if (At(Bytes, I, "<![CDATA["))
      I = Past(Bytes, I + 9, "]]>");
    else if (At(Bytes, I, "<?"))
      I = Past(Bytes, I + 2, "?>");
    else if (Bytes.at(I) == '&' && I + 1 < Bytes.size() && IsNameStart(Bytes.at(I + 1))) {
      const qsizetype Stop = NameEnd(Bytes, I + 1);
      const auto Found = Entities.constFind(Bytes.mid(I + 1, Stop - I - 1));
      if (Stop < Bytes.size() && Bytes.at(Stop) == ';' && Found != Entities.constEnd()) {
        const QString Name = QString::fromUtf8(Found.key());
        if (Found->External) {
          Problem = Format(Translate(QStringLiteral("the entity \"%s\" at line %d is external, and nothing outside the "
                                                    "file is ever read")),
                           {Name, LineAt(Bytes, I)});
          return false;
        }
        if (!Found->Plain) {
          Problem = Format(Translate(QStringLiteral("the entity \"%s\" at line %d holds markup or refers to another "
                                                    "entity, which is not read")),
                           {Name, LineAt(Bytes, I)});
          return false;
        }
        Size += Found->Replacement.size() - (Stop + 1 - I);
        if (Size > ExpansionFloor && Size > ExpansionFactor * OwnSize) {
          Problem = Format(Translate(QStringLiteral("the entity \"%s\" at line %d makes it expand past %s, more than "
                                                    "%d times its own size")),
                           {Name, LineAt(Bytes, I), TSysUtils::FormatByteSize(ExpansionFloor), ExpansionFactor});
          return false;
        }
        if (Size > TSysUtils::MaxProjectFileSize) {
          Problem = Format(Translate(QStringLiteral("its entities would make it larger than %s")),
                           {TSysUtils::FormatByteSize(TSysUtils::MaxProjectFileSize)});
          return false;
        }
        References.push_back({I, Stop + 1, &Found.value()});
        I = Stop + 1;
      } else if (ExternalSubset && Stop < Bytes.size() && Bytes.at(Stop) == ';' &&
                 !IsPredefined(Bytes.mid(I + 1, Stop - I - 1))) {
        Problem = Format(Translate(QStringLiteral("the entity \"%s\" at line %d is declared outside the file, which is "
                                                  "never read")),
                         {QString::fromUtf8(Bytes.mid(I + 1, Stop - I - 1)), LineAt(Bytes, I)});
        return false;
      } else {
        I = Stop;
      }
    } else
      ++I;
    if (I < 0)
      break;
  }
  if (References.empty())
    return true;
  QByteArray Expanded;
  Expanded.reserve(Size);
  qsizetype Copied = 0;
  for (const TReference& Reference : References) {
    Expanded.append(QByteArrayView(Bytes).sliced(Copied, Reference.Start - Copied));
    Expanded.append(Reference.Entity->Replacement);
    Copied = Reference.End;
  }
  Expanded.append(QByteArrayView(Bytes).sliced(Copied));
  Bytes = Expanded;
  return true;
}

// ------------------------------------------------- character references

// A Char of XML 1.0: a reference to any other character is not well-formed,
// and the parser would turn &#0; into the end of the text it stands in.
bool IsXmlChar(quint64 C)
{
  return C == 0x9 || C == 0xA || C == 0xD || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD) ||
         (C >= 0x10000 && C <= 0x10FFFF);
}

// The first character reference of Bytes to a character XML forbids, as
// "line <n> (&#...;)"; "" when there is none. Comments and CDATA sections
// hold no references.
QString ForbiddenReference(const QByteArray& Bytes)
{
  const qsizetype Size = Bytes.size();
  const char* const Data = Bytes.constData();
  // Every view file is read at every compile: the search goes from one "<"
  // or "&" to the next (each found by memchr), never byte by byte.
  qsizetype NextLt = -1, NextAmp = -1;
  const auto Find = [Data, Size](char C, qsizetype From) {
    const void* Found = From < Size ? std::memchr(Data + From, C, size_t(Size - From)) : nullptr;
    return Found ? qsizetype(static_cast<const char*>(Found) - Data) : Size;
  };
  for (qsizetype I = 0; I < Size; ++I) {
    if (NextLt < I)
      NextLt = Find('<', I);
    if (NextAmp < I)
      NextAmp = Find('&', I);
    I = std::min(NextLt, NextAmp);
    if (I >= Size)
      break;
    if (Data[I] == '<') {
      const char* Close = At(Bytes, I, "<![CDATA[") ? "]]>" : At(Bytes, I, "<!--") ? "-->" : nullptr;
      if (Close) {
        const qsizetype End = Bytes.indexOf(Close, I + 4);
        if (End < 0)
          return QString();
        I = End;
      }
      continue;
    }
    if (Bytes.at(I) != '&' || I + 2 >= Size || Bytes.at(I + 1) != '#')
      continue;
    const bool Hex = Bytes.at(I + 2) == 'x';
    qsizetype J = I + (Hex ? 3 : 2);
    quint64 Value = 0;
    bool Digits = false;
    for (; J < Size && std::isxdigit(static_cast<unsigned char>(Bytes.at(J))); ++J) {
      const char D = Bytes.at(J);
      if (!Hex && !std::isdigit(static_cast<unsigned char>(D)))
        break;
      Value = std::min<quint64>(Value * (Hex ? 16 : 10) + quint64(QByteArray(1, D).toInt(nullptr, 16)), 0x110000);
      Digits = true;
    }
    if (!Digits || J >= Size || Bytes.at(J) != ';' || IsXmlChar(Value))
      continue;
    return Format(QStringLiteral("line %d (%s)"), {LineAt(Bytes, I), QString::fromLatin1(Bytes.mid(I, J + 1 - I))});
  }
  return QString();
}

// The first character of Utf8 that XML does not allow anywhere, not even
// in a section or a comment, as "line <n> (U+XXXX)"; "" when there is
// none. The parser would take a NUL for the end of the document, and pass
// the others on as they are, while their references are refused.
QString ForbiddenCharacter(const QByteArray& Utf8)
{
  const qsizetype Size = Utf8.size();
  const auto* const Data = reinterpret_cast<const unsigned char*>(Utf8.constData());
  for (qsizetype I = 0; I < Size; ++I) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while none is a control character other than
    // a tab or a line break, nor the lead byte of U+FFFE and U+FFFF (0xEF).
    while (I + 16 <= Size) {
      const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + I));
      const __m128i Control = _mm_cmpeq_epi8(_mm_min_epu8(Bytes, _mm_set1_epi8(0x1F)), Bytes);
      const __m128i Allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(Bytes, _mm_set1_epi8(0x09)),
                                                        _mm_cmpeq_epi8(Bytes, _mm_set1_epi8(0x0A))),
                                           _mm_cmpeq_epi8(Bytes, _mm_set1_epi8(0x0D)));
      const __m128i Lead = _mm_cmpeq_epi8(Bytes, _mm_set1_epi8(char(0xEF)));
      if (_mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(Allowed, Control), Lead)) != 0)
        break;
      I += 16;
    }
    if (I >= Size)
      break;
#endif
    const unsigned char Byte = Data[I];
    // Nearly every byte: neither a control character nor the lead of U+FFFE.
    if (Byte >= 0x20 && Byte != 0xEF)
      continue;
    uint Character = 0;
    if (Byte < 0x20 && Byte != 0x09 && Byte != 0x0A && Byte != 0x0D)
      Character = Byte;
    else if (Byte == 0xEF && I + 2 < Size && static_cast<unsigned char>(Utf8.at(I + 1)) == 0xBF &&
             (static_cast<unsigned char>(Utf8.at(I + 2)) & 0xFE) == 0xBE)
      Character = 0xFFFE | (static_cast<unsigned char>(Utf8.at(I + 2)) & 1);
    else
      continue;
    return Format(QStringLiteral("line %d (U+%s)"),
                  {LineAt(Utf8, I), QString::number(Character, 16).rightJustified(4, QLatin1Char('0')).toUpper()});
  }
  return QString();
}

} // namespace OWN
} // namespace

bool TXmlSource::Decode(const QByteArray& Bytes, QByteArray& Utf8, QString& Problem)
{
  Utf8.clear();
  Problem.clear();
  const std::optional<QStringConverter::Encoding> Marked = QStringConverter::encodingForData(Bytes, u'<');
  const QByteArray Declared = Marked ? QByteArray() : OWN::DeclaredEncoding(Bytes);
  const QByteArray Name = Marked || !Declared.isEmpty() ? Declared : QByteArrayLiteral("UTF-8");
  QStringDecoder Decoder = OWN::MakeDecoder(Marked, Name);
  if (!Decoder.isValid()) {
    Problem = Format(Translate(QStringLiteral("it declares the encoding \"%s\", which cannot be read")),
                     {QString::fromLatin1(Declared)});
    return false;
  }
  // A declaration that reads one byte a character was not written in UTF-16
  // or UTF-32, whatever it says.
  const std::optional<QStringConverter::Encoding> Known = QStringConverter::encodingForName(Name.constData());
  if (!Marked && Known && OWN::IsWide(*Known)) {
    Problem = Format(Translate(QStringLiteral("it declares the encoding \"%s\", in which it is not written")),
                     {QString::fromLatin1(Declared)});
    return false;
  }
  // Nearly every project file is UTF-8 holding only ASCII: its bytes are
  // already what the decoding would give back, past the mark.
  const qsizetype Mark = Marked ? QStringConverter::Utf8 == *Marked ? 3 : -1 : 0;
  const bool IsUtf8 = Mark > 0 || (Mark == 0 && Known && *Known == QStringConverter::Utf8);
  if (IsUtf8 && TCompilerText::IsAscii(QByteArrayView(Bytes).sliced(Mark))) {
    Utf8 = Bytes.sliced(Mark);
    return true;
  }
  const QString Text = Decoder.decode(Bytes);
  if (Decoder.hasError()) {
    const qlonglong Line = OWN::FirstInvalidLine(Bytes, Text, Marked, Name);
    Problem = Declared.isEmpty()
                ? Format(Translate(QStringLiteral("line %d holds bytes that are not valid %s, the encoding it is read in")),
                         {Line, QString::fromLatin1(Decoder.name())})
                : Format(Translate(QStringLiteral("line %d holds bytes that are not valid in the encoding \"%s\" it "
                                                  "declares")),
                         {Line, QString::fromLatin1(Declared)});
    return false;
  }
  Utf8 = Text.toUtf8();
  return true;
}

bool TXmlSource::Resolve(QByteArray& Utf8, QString& Problem)
{
  Problem.clear();
  // Refused as its reference is, at its place in the file as written.
  const QString Character = OWN::ForbiddenCharacter(Utf8);
  if (!Character.isEmpty()) {
    Problem = Format(Translate(QStringLiteral("a character that XML does not allow, at %s")), {Character});
    return false;
  }
  if (!OWN::ExpandEntities(Utf8, Problem))
    return false;
  const QString Forbidden = OWN::ForbiddenReference(Utf8);
  if (!Forbidden.isEmpty()) {
    Problem = Format(Translate(QStringLiteral("a reference to a character that XML does not allow, at %s")), {Forbidden});
    return false;
  }
  return true;
}

bool TXmlSource::Prepare(const QByteArray& Bytes, QByteArray& Utf8, QString& Problem)
{
  return Decode(Bytes, Utf8, Problem) && Resolve(Utf8, Problem);
}

} // namespace Vantaro::Shared
