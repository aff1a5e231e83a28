#include "designtime/project/xmlio.h"

#include "shared/compilerxml.h"
#include "shared/controlscompiler.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"
#include "shared/xmlsource.h"

#include <QFile>
#include <QSaveFile>
#include <sstream>
#include <string>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Inside values only CR LF survives a save and a load unchanged: the parser
// would otherwise fold CR LF to LF, and the writer turns every lone LF into
// CR LF. Comments are read too: no value is taken from them, but they are
// the user's text, which the objects that read a file keep for its next save.
constexpr unsigned int ParseOptions = (pugi::parse_default | pugi::parse_comments) & ~pugi::parse_eol;

bool ParseTwoDigitsList(const QString& Text, QChar Separator, int Count, QList<int>& Values)
{
  const QStringList Parts = Text.split(Separator);
  if (Parts.size() != Count)
    return false;
  Values.clear();
  for (const QString& Part : Parts) {
    if (Part.isEmpty())
      return false;
    for (const QChar C : Part)
      if (!C.isDigit() || C.unicode() > 127)
        return false;
    bool Ok = false;
    const int Value = Part.toInt(&Ok, 10);
    if (!Ok)
      return false;
    Values.append(Value);
  }
  return true;
}

} // namespace OWN
} // namespace

QString TXmlIO::Trim(const QString& Text)
{
  qsizetype Start = 0;
  qsizetype End = Text.size();
  while (Start < End && Text.at(Start).unicode() <= 0x20)
    ++Start;
  while (End > Start && Text.at(End - 1).unicode() <= 0x20)
    --End;
  if (Start == 0 && End == Text.size())
    return Text;
  return Text.mid(Start, End - Start);
}

QString TXmlIO::NormalizeLineBreaks(const QString& Text)
{
  if (!Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\r')))
    return Text;
  QString Result;
  Result.reserve(Text.size() + Text.size() / 16);
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (C == QLatin1Char('\r')) {
      Result += QLatin1String("\r\n");
      if (I + 1 < Text.size() && Text.at(I + 1) == QLatin1Char('\n'))
        ++I;
    } else if (C == QLatin1Char('\n')) {
      Result += QLatin1String("\r\n");
    } else {
      Result += C;
    }
  }
  return Result;
}

QString TXmlIO::ListToText(const QStringList& Lines)
{
  QString Result;
  for (const QString& Line : Lines) {
    Result += Line;
    Result += QLatin1String("\r\n");
  }
  return Result;
}

QStringList TXmlIO::TextToList(const QString& Text)
{
  QStringList Lines;
  QString Line;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (C == QLatin1Char('\r') || C == QLatin1Char('\n')) {
      Lines.append(Line);
      Line.clear();
      if (C == QLatin1Char('\r') && I + 1 < Text.size() && Text.at(I + 1) == QLatin1Char('\n'))
        ++I;
    } else {
      Line += C;
    }
  }
  if (!Line.isEmpty())
    Lines.append(Line);
  return Lines;
}

bool TXmlIO::ParseBoolean(const QString& Text, bool Default)
{
  if (Text == QLatin1String("1") || Text == QLatin1String("true"))
    return true;
  if (Text == QLatin1String("0") || Text == QLatin1String("false"))
    return false;
  return Default;
}

int TXmlIO::ParseInteger(const QString& Text, int Default)
{
  // Decimal only: QString::toInt also accepts blanks around the number, which
  // trimming already removed, and a leading "+", which stays harmless.
  bool Ok = false;
  const int Value = Text.toInt(&Ok, 10);
  return Ok ? Value : Default;
}

double TXmlIO::ParseReal(const QString& Text, double Default)
{
  // QString::toDouble always reads the C form ("." separator, no grouping),
  // whatever QLocale's default is; that is the invariant the file needs.
  bool Ok = false;
  const double Value = Text.toDouble(&Ok);
  return Ok ? Value : Default;
}

QString TXmlIO::FormatReal(double Value)
{
  // QString::number ignores the default locale, so a German user still
  // writes "1.5", never "1,5".
  return QString::number(Value, 'g', 15);
}

QString TXmlIO::FormatDateTime(const QDateTime& Value)
{
  const QDateTime Local = Value.isValid() ? Value.toLocalTime() : Value;
  const QDate Date = Local.isValid() ? Local.date() : QDate();
  const QTime Time = Local.isValid() ? Local.time() : QTime(0, 0);
  const QString TimeText = Time.toString(QStringLiteral("HH:mm:ss.zzz"));
  if (!Date.isValid() || Date == ZeroDate())
    return QLatin1Char('T') + TimeText;
  return Shared::Format(QStringLiteral("%s-%s-%sT%s"),
                        {QStringLiteral("%1").arg(Date.year(), 4, 10, QLatin1Char('0')),
                         QStringLiteral("%1").arg(Date.month(), 2, 10, QLatin1Char('0')),
                         QStringLiteral("%1").arg(Date.day(), 2, 10, QLatin1Char('0')), TimeText});
}

QDateTime TXmlIO::ParseDateTime(const QString& Text, const QDateTime& Default)
{
  const qsizetype TPos = Text.indexOf(QLatin1Char('T'));
  if (TPos < 0)
    return Default;
  const QString DatePart = Text.left(TPos);
  const QString TimePart = Text.mid(TPos + 1);

  QDate Date = ZeroDate();
  if (!DatePart.isEmpty()) {
    QList<int> Ymd;
    if (!OWN::ParseTwoDigitsList(DatePart, QLatin1Char('-'), 3, Ymd))
      return Default;
    Date = QDate(Ymd[0], Ymd[1], Ymd[2]);
    if (!Date.isValid())
      return Default;
  }

  // hh:mm:ss, optionally followed by .zzz
  QString Hms = TimePart;
  int Msec = 0;
  const qsizetype Dot = TimePart.indexOf(QLatin1Char('.'));
  if (Dot >= 0) {
    Hms = TimePart.left(Dot);
    QList<int> Ms;
    if (!OWN::ParseTwoDigitsList(TimePart.mid(Dot + 1), QLatin1Char('.'), 1, Ms))
      return Default;
    Msec = Ms[0];
  }
  QList<int> Parts;
  if (!OWN::ParseTwoDigitsList(Hms, QLatin1Char(':'), 3, Parts))
    return Default;
  const QTime Time(Parts[0], Parts[1], Parts[2], Msec);
  if (!Time.isValid())
    return Default;
  return QDateTime(Date, Time, Qt::LocalTime);
}

QString TXmlIO::ElementText(const pugi::xml_node& Element, const QString& Default)
{
  // The compiler reads every field by the same rule: the two never disagree
  // on a value.
  return Shared::TCompilerXml::ElementText(Element, Default);
}

QString TXmlIO::ElementCData(const pugi::xml_node& Element, const QString& Default)
{
  return Shared::TCompilerXml::ElementCData(Element, Default);
}

QString TXmlIO::ReadText(const pugi::xml_node& Parent, const char* Name, const QString& Default)
{
  return ElementText(Parent.child(Name), Default);
}

QString TXmlIO::ReadCData(const pugi::xml_node& Parent, const char* Name, const QString& Default)
{
  return ElementCData(Parent.child(Name), Default);
}

bool TXmlIO::ReadBoolean(const pugi::xml_node& Parent, const char* Name, bool Default)
{
  const pugi::xml_node Element = Parent.child(Name);
  if (!Element)
    return Default;
  return ParseBoolean(ElementText(Element), Default);
}

bool TXmlIO::ReadControlBoolean(const pugi::xml_node& Parent, const char* Name, bool Default)
{
  return Shared::TControlsCompiler::ReadBoolean(Parent, Name, Default);
}

int TXmlIO::ReadInteger(const pugi::xml_node& Parent, const char* Name, int Default)
{
  const pugi::xml_node Element = Parent.child(Name);
  if (!Element)
    return Default;
  return ParseInteger(ElementText(Element), Default);
}

double TXmlIO::ReadReal(const pugi::xml_node& Parent, const char* Name, double Default)
{
  const pugi::xml_node Element = Parent.child(Name);
  if (!Element)
    return Default;
  return ParseReal(ElementText(Element), Default);
}

QDateTime TXmlIO::ReadDateTime(const pugi::xml_node& Parent, const char* Name, const QDateTime& Default)
{
  const pugi::xml_node Element = Parent.child(Name);
  if (!Element)
    return Default;
  return ParseDateTime(ElementText(Element), Default);
}

QString TXmlIO::ReadAttribute(const pugi::xml_node& Node, const char* Name, const QString& Default)
{
  const pugi::xml_attribute Attribute = Node.attribute(Name);
  return Attribute ? Trim(ToQString(Attribute.value())) : Default;
}

namespace {
namespace OWN {

// Every element the model writes is made here. A name that is not a valid
// element name (a plug-in's property name with a blank, say) would write a
// file that no reader parses again, and with it a project that refuses to
// open: the save fails instead, before anything is written.
pugi::xml_node NewElement(pugi::xml_node Parent, const char* Name)
{
  if (!Shared::TCompilerXml::IsValidElementName(QString::fromUtf8(Name)))
    throw Shared::EXmlError(Shared::Format(
      Shared::Translate(QStringLiteral("\"%s\" cannot be an XML element name: nothing was written.")),
      {QString::fromUtf8(Name)}));
  return Parent.append_child(Name);
}

} // namespace OWN
} // namespace

namespace {
namespace OWN {

bool IsXmlChar(char32_t C)
{
  return C == 0x9 || C == 0xA || C == 0xD || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD) ||
         (C >= 0x10000 && C <= 0x10FFFF);
}

// The length of the character at Index (2 for a surrogate pair), or 0 when it
// is one XML does not allow.
qsizetype XmlCharLength(const QString& Text, qsizetype Index)
{
  const QChar C = Text.at(Index);
  if (C.isHighSurrogate() && Index + 1 < Text.size() && Text.at(Index + 1).isLowSurrogate())
    return 2;
  return C.isSurrogate() || !IsXmlChar(C.unicode()) ? 0 : 1;
}

// What a value writer puts into a document in place of a character XML
// forbids: the two-byte form of U+0000 that UTF-8 does not allow. No valid
// text holds it, a document string can (a real U+0000 would end the value
// there), and the file form drops it as one character.
const char ForbiddenMark[] = "\xC0\x80";

void AddDropped(qint64* Dropped, qint64 Count)
{
  if (Dropped)
    *Dropped += Count;
}

} // namespace OWN
} // namespace

QByteArray TXmlIO::XmlChars(const QByteArray& Utf8, qint64* Dropped)
{
  // Decoded byte by byte, so what XML allows is kept byte for byte.
  QByteArray Kept;
  qsizetype Copied = 0; // Utf8 up to here is in Kept, or nothing was dropped yet
  qsizetype Index = 0;
  const qsizetype Size = Utf8.size();
  const auto Byte = [&Utf8](qsizetype At) { return static_cast<unsigned char>(Utf8.at(At)); };
  while (Index < Size) {
    const unsigned char Lead = Byte(Index);
    qsizetype Length = 1;
    char32_t Code = Lead;
    if (Lead == 0xC0 && Index + 1 < Size && Byte(Index + 1) == 0x80) {
      // The mark of a value writer: one character, dropped below.
      Length = 2;
      Code = 0;
    } else if (Lead >= 0x80) {
      Length = Lead >= 0xC2 && Lead <= 0xDF ? 2 : Lead >= 0xE0 && Lead <= 0xEF ? 3 : Lead >= 0xF0 && Lead <= 0xF4 ? 4 : 0;
      Code = Length == 2 ? Lead & 0x1F : Length == 3 ? Lead & 0x0F : Lead & 0x07;
      for (qsizetype Next = 1; Next < Length; ++Next) {
        if (Index + Next >= Size || (Byte(Index + Next) & 0xC0) != 0x80) {
          Length = 0;
          break;
        }
        Code = (Code << 6) | (Byte(Index + Next) & 0x3F);
      }
      // Overlong forms and code points past U+10FFFF are no UTF-8.
      if ((Length == 3 && Code < 0x800) || (Length == 4 && (Code < 0x10000 || Code > 0x10FFFF)))
        Length = 0;
    }
    if (Length > 0 && OWN::IsXmlChar(Code)) {
      Index += Length;
      continue;
    }
    // A character XML forbids, or a byte that starts no character: dropped.
    Kept += Utf8.mid(Copied, Index - Copied);
    OWN::AddDropped(Dropped, 1);
    Index += Length > 0 ? Length : 1;
    Copied = Index;
  }
  if (Copied == 0)
    return Utf8;
  Kept += Utf8.mid(Copied);
  return Kept;
}

QByteArray TXmlIO::DocumentText(const QString& Value)
{
  qsizetype Index = 0;
  qsizetype Length = 0;
  while (Index < Value.size() && (Length = OWN::XmlCharLength(Value, Index)) > 0)
    Index += Length;
  if (Index == Value.size())
    return Value.toUtf8();
  QByteArray Text = Value.left(Index).toUtf8();
  while (Index < Value.size()) {
    Length = OWN::XmlCharLength(Value, Index);
    if (Length == 0) {
      Text += OWN::ForbiddenMark;
      ++Index;
      continue;
    }
    qsizetype Run = Index + Length;
    while (Run < Value.size() && (Length = OWN::XmlCharLength(Value, Run)) > 0)
      Run += Length;
    Text += Value.mid(Index, Run - Index).toUtf8();
    Index = Run;
  }
  return Text;
}

namespace {
namespace OWN {

// Every value below Node (its own included) in document order: text, CDATA,
// comments, processing instructions and attribute values. Visit gets the
// value and a setter for a new one.
template <typename TVisit>
void ForEachValue(pugi::xml_node Node, const TVisit& Visit)
{
  for (pugi::xml_attribute Attribute = Node.first_attribute(); Attribute; Attribute = Attribute.next_attribute())
    Visit(Attribute.value(), [Attribute](const QByteArray& Kept) mutable { Attribute.set_value(Kept.constData()); });
  switch (Node.type()) {
  case pugi::node_pcdata:
  case pugi::node_cdata:
  case pugi::node_comment:
  case pugi::node_pi:
    Visit(Node.value(), [Node](const QByteArray& Kept) mutable { Node.set_value(Kept.constData()); });
    break;
  default:
    break;
  }
  for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling())
    ForEachValue(Child, Visit);
}

} // namespace OWN
} // namespace

qint64 TXmlIO::CountForbiddenChars(const pugi::xml_node& Node)
{
  qint64 Count = 0;
  OWN::ForEachValue(Node, [&Count](const char* Value, const auto&) {
    TXmlIO::XmlChars(QByteArray::fromRawData(Value, qstrlen(Value)), &Count);
  });
  return Count;
}

qint64 TXmlIO::DropForbiddenChars(pugi::xml_node Node)
{
  qint64 Count = 0;
  OWN::ForEachValue(Node, [&Count](const char* Value, auto Set) {
    const QByteArray Text = QByteArray::fromRawData(Value, qstrlen(Value));
    const qint64 Before = Count;
    const QByteArray Kept = TXmlIO::XmlChars(Text, &Count);
    if (Count != Before)
      Set(Kept);
  });
  return Count;
}

pugi::xml_node TXmlIO::WithoutForbiddenChars(const pugi::xml_node& Node, pugi::xml_document& Copy, qint64* Dropped)
{
  if (CountForbiddenChars(Node) == 0)
    return Node;
  pugi::xml_node Kept = Copy;
  if (Node.type() == pugi::node_document) {
    for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling())
      Copy.append_copy(Child);
  } else {
    Kept = Copy.append_copy(Node);
  }
  OWN::AddDropped(Dropped, DropForbiddenChars(Kept));
  return Kept;
}

pugi::xml_node TXmlIO::AddElement(pugi::xml_node Parent, const char* Name)
{
  return OWN::NewElement(Parent, Name);
}

pugi::xml_node TXmlIO::WriteText(pugi::xml_node Parent, const char* Name, const QString& Value)
{
  pugi::xml_node Element = OWN::NewElement(Parent, Name);
  if (!Value.isEmpty())
    Element.append_child(pugi::node_pcdata).set_value(DocumentText(Value).constData());
  return Element;
}

void TXmlIO::SetElementCData(pugi::xml_node Element, const QString& Value)
{
  while (Element.first_child())
    Element.remove_child(Element.first_child());
  const QByteArray Bytes = DocumentText(Value);
  // "]]>" cannot appear inside a section: end the section after "]]" and start
  // the next one with ">", so each section is well-formed and the joined text
  // is the value.
  qsizetype Start = 0;
  for (;;) {
    const qsizetype End = Bytes.indexOf("]]>", Start);
    if (End < 0) {
      Element.append_child(pugi::node_cdata).set_value(Bytes.mid(Start).constData());
      break;
    }
    Element.append_child(pugi::node_cdata).set_value(Bytes.mid(Start, End + 2 - Start).constData());
    Start = End + 2;
  }
}

pugi::xml_node TXmlIO::WriteCData(pugi::xml_node Parent, const char* Name, const QString& Value)
{
  pugi::xml_node Element = OWN::NewElement(Parent, Name);
  SetElementCData(Element, Value);
  return Element;
}

pugi::xml_node TXmlIO::WriteBoolean(pugi::xml_node Parent, const char* Name, bool Value)
{
  return WriteText(Parent, Name, FormatBoolean(Value));
}

pugi::xml_node TXmlIO::WriteInteger(pugi::xml_node Parent, const char* Name, qint64 Value)
{
  return WriteText(Parent, Name, FormatInteger(Value));
}

pugi::xml_node TXmlIO::WriteReal(pugi::xml_node Parent, const char* Name, double Value)
{
  return WriteText(Parent, Name, FormatReal(Value));
}

pugi::xml_node TXmlIO::WriteDateTime(pugi::xml_node Parent, const char* Name, const QDateTime& Value)
{
  return WriteText(Parent, Name, FormatDateTime(Value));
}

void TXmlIO::WriteAttribute(pugi::xml_node Node, const char* Name, const QString& Value)
{
  pugi::xml_attribute Attribute = Node.attribute(Name);
  if (!Attribute)
    Attribute = Node.append_attribute(Name);
  Attribute.set_value(DocumentText(Value).constData());
}

void TXmlIO::WriteTextIfNotEmpty(pugi::xml_node Parent, const char* Name, const QString& Value)
{
  if (!Value.isEmpty())
    WriteText(Parent, Name, Value);
}

void TXmlIO::WriteTextIfNot(pugi::xml_node Parent, const char* Name, const QString& Value, const QString& Skip)
{
  if (Value != Skip)
    WriteText(Parent, Name, Value);
}

void TXmlIO::WriteCDataIfNotEmpty(pugi::xml_node Parent, const char* Name, const QString& Value)
{
  if (!Value.isEmpty())
    WriteCData(Parent, Name, Value);
}

void TXmlIO::WriteBooleanIfNot(pugi::xml_node Parent, const char* Name, bool Value, bool Skip)
{
  if (Value != Skip)
    WriteBoolean(Parent, Name, Value);
}

void TXmlIO::WriteIntegerIfNot(pugi::xml_node Parent, const char* Name, qint64 Value, qint64 Skip)
{
  if (Value != Skip)
    WriteInteger(Parent, Name, Value);
}

pugi::xml_node TXmlIO::NewDocument(pugi::xml_document& Doc, const char* RootName)
{
  Doc.reset();
  pugi::xml_node Declaration = Doc.append_child(pugi::node_declaration);
  Declaration.append_attribute("version").set_value("1.0");
  Declaration.append_attribute("encoding").set_value("utf-8");
  return Doc.append_child(RootName);
}

QString TXmlIO::SaveToString(const pugi::xml_document& Doc, qint64* Dropped)
{
  std::ostringstream Stream;
  pugi::xml_document Copy;
  const pugi::xml_document& Kept = WithoutForbiddenChars(Doc, Copy, Dropped) == Doc ? Doc : Copy;
  Kept.save(Stream, "  ", pugi::format_indent, pugi::encoding_utf8);
  QString Text = NormalizeLineBreaks(QString::fromUtf8(Stream.str()));
  if (!Text.endsWith(QLatin1String("\r\n")))
    Text += QLatin1String("\r\n");
  return Text;
}

QByteArray TXmlIO::SaveToBytes(const pugi::xml_document& Doc, qint64* Dropped)
{
  return QByteArray("\xEF\xBB\xBF") + SaveToString(Doc, Dropped).toUtf8();
}

void TXmlIO::SaveToFile(const pugi::xml_document& Doc, const QString& FilePath)
{
  const QByteArray Bytes = SaveToBytes(Doc);
  QSaveFile File(FilePath);
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.commit())
    throw Shared::EFileError(Shared::Format(QStringLiteral("Cannot create file \"%s\". %s"), {FilePath, File.errorString()}));
}

namespace {
namespace OWN {

bool Refused(pugi::xml_document& Doc, const QString& Problem, QString* ErrorMsg)
{
  Doc.reset();
  if (ErrorMsg)
    *ErrorMsg = Problem;
  return false;
}

// Parses Utf8 once TXmlSource::Resolve has put its entities in place, as the
// compiler does: a file the compiler refuses is never opened, edited and
// written back with its letters or names changed.
bool LoadResolved(pugi::xml_document& Doc, QByteArray Utf8, QString* ErrorMsg)
{
  QString Problem;
  if (!Shared::TXmlSource::Resolve(Utf8, Problem))
    return Refused(Doc, Problem, ErrorMsg);
  const pugi::xml_parse_result Result =
    Doc.load_buffer(Utf8.constData(), size_t(Utf8.size()), ParseOptions, pugi::encoding_utf8);
  if (Result)
    return true;
  if (ErrorMsg)
    *ErrorMsg = Shared::Format(QStringLiteral("%s at offset %d"),
                               {QString::fromUtf8(Result.description()), QString::number(qint64(Result.offset))});
  return false;
}

} // namespace OWN
} // namespace

bool TXmlIO::LoadFromBytes(pugi::xml_document& Doc, const QByteArray& Bytes, QString* ErrorMsg)
{
  QByteArray Utf8;
  QString Problem;
  if (!Shared::TXmlSource::Decode(Bytes, Utf8, Problem))
    return OWN::Refused(Doc, Problem, ErrorMsg);
  return OWN::LoadResolved(Doc, Utf8, ErrorMsg);
}

bool TXmlIO::LoadFromString(pugi::xml_document& Doc, const QString& Text, QString* ErrorMsg)
{
  // Already text: whatever encoding a declaration in it names was read.
  return OWN::LoadResolved(Doc, Text.toUtf8(), ErrorMsg);
}

bool TXmlIO::LoadFromFile(pugi::xml_document& Doc, const QString& FilePath, QString* ErrorMsg)
{
  QByteArray Bytes;
  QString Reason;
  if (!Shared::TSysUtils::ReadRegularFile(FilePath, Shared::TSysUtils::MaxProjectFileSize, Bytes, Reason)) {
    if (ErrorMsg)
      *ErrorMsg = Shared::Format(QStringLiteral("Cannot open file \"%s\". %s"), {FilePath, Reason});
    return false;
  }
  return LoadFromBytes(Doc, Bytes, ErrorMsg);
}

} // namespace Vantaro::Designtime
