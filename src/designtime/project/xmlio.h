#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// The value encodings of the project file, the view files and the control
// elements, in one place, so that every writer and reader of the model agrees
// on them. Element and attribute names are ASCII. Stateless.
//
// Reading rules (the invariant every writer relies on: an element it skips
// reads back as the value it skipped), shared with the compiler
// (Shared::TCompilerXml): a value is all of the element's character data,
// its text and CDATA pieces joined, comments skipped.
//  - text: that data trimmed of characters up to U+0020 at both ends; a
//    present element without any reads as ""; an absent element as Default.
//  - CDATA: that data untrimmed when it holds a CDATA section, plain text
//    alone read as a text value; an absent element or one without any
//    character data reads as Default.
//  - boolean: "1"/"true" -> true, "0"/"false" -> false, exact; anything else,
//    empty text included, reads as Default.
//  - integer: decimal text; anything else reads as Default.
//  - real: "." as decimal separator whatever the user's locale.
class TXmlIO
{
public:
  TXmlIO() = delete;

  // ---- Conversions ---------------------------------------------------------
  static QString ToQString(const pugi::char_t* Text) { return QString::fromUtf8(Text); }
  static QByteArray ToUtf8(const QString& Text) { return Text.toUtf8(); }
  // Trims characters up to U+0020 at both ends (blanks, tabs, CR, LF and the
  // other control characters), as every text value is read.
  static QString Trim(const QString& Text);
  // Every line break (CR LF, lone CR, lone LF) as CR LF.
  static QString NormalizeLineBreaks(const QString& Text);
  // The text of a string list: every line followed by CR LF ("" for none).
  static QString ListToText(const QStringList& Lines);
  // The inverse: lines split at CR LF, lone CR or lone LF; a final line break
  // ends the last line instead of starting an empty one.
  static QStringList TextToList(const QString& Text);

  // ---- Parsing and formatting of single values ------------------------------
  static bool ParseBoolean(const QString& Text, bool Default);
  static int ParseInteger(const QString& Text, int Default);
  static double ParseReal(const QString& Text, double Default);
  static QString FormatBoolean(bool Value) { return Value ? QStringLiteral("1") : QStringLiteral("0"); }
  static QString FormatInteger(qint64 Value) { return QString::number(Value); }
  // General format, at most 15 significant digits, "." as separator.
  static QString FormatReal(double Value);
  // Local time as 2026-08-22T09:05:03.042; a value on the zero day
  // (1899-12-30, or a null date with a valid time) as "T09:05:03.042".
  static QString FormatDateTime(const QDateTime& Value);
  // The inverse of FormatDateTime; text that does not parse gives Default.
  static QDateTime ParseDateTime(const QString& Text, const QDateTime& Default);
  // The day that stands for "no date" in a date-time value.
  static QDate ZeroDate() { return QDate(1899, 12, 30); }

  // ---- Reading child elements of Parent --------------------------------------
  static QString ReadText(const pugi::xml_node& Parent, const char* Name, const QString& Default = QString());
  static QString ReadCData(const pugi::xml_node& Parent, const char* Name, const QString& Default = QString());
  static bool ReadBoolean(const pugi::xml_node& Parent, const char* Name, bool Default);
  // A control's boolean as the compiler reads it: the exact text, not
  // trimmed, so " 1 " is no value and gives Default in both programs.
  static bool ReadControlBoolean(const pugi::xml_node& Parent, const char* Name, bool Default);
  static int ReadInteger(const pugi::xml_node& Parent, const char* Name, int Default);
  static double ReadReal(const pugi::xml_node& Parent, const char* Name, double Default);
  static QDateTime ReadDateTime(const pugi::xml_node& Parent, const char* Name, const QDateTime& Default);
  // The element's own value in the same encodings (Element itself, not a child).
  static QString ElementText(const pugi::xml_node& Element, const QString& Default = QString());
  static QString ElementCData(const pugi::xml_node& Element, const QString& Default = QString());
  // The attribute Name of Node, trimmed; Default when absent.
  static QString ReadAttribute(const pugi::xml_node& Node, const char* Name, const QString& Default = QString());

  // ---- Characters a file may hold --------------------------------------------
  // Utf8 (a value of a document node) without the characters XML 1.0 does
  // not allow: control characters other than tab, LF and CR, surrogates,
  // U+FFFE and U+FFFF, and bytes that start no UTF-8 character. A file
  // holding one, raw or as a character reference, is refused by every strict
  // XML reader. The mark DocumentText puts in place of such a character is
  // dropped as one. Dropped, when given, grows by the number left out; a
  // value without any comes back as it is.
  static QByteArray XmlChars(const QByteArray& Utf8, qint64* Dropped = nullptr);
  // Value as the value writers store it in a document: UTF-8, each character
  // XML forbids replaced by a mark that the file form (SaveToBytes,
  // TViewXml) leaves out and counts. So a document holds every character
  // its writers were given, and what a save leaves out is counted where the
  // file is made.
  static QByteArray DocumentText(const QString& Value);
  // The characters (and marks) XmlChars would drop in every value below
  // Node, Node's own included: text, CDATA, comments, processing
  // instructions, attribute values. Counting changes nothing; dropping
  // leaves them out and returns how many.
  static qint64 CountForbiddenChars(const pugi::xml_node& Node);
  static qint64 DropForbiddenChars(pugi::xml_node Node);
  // What a file is made from: Node itself when it holds nothing XML forbids,
  // else a copy of it in Copy (a document's children, or the element)
  // without those characters; Dropped, when given, grows by their number.
  // Node stays as it is.
  static pugi::xml_node WithoutForbiddenChars(const pugi::xml_node& Node, pugi::xml_document& Copy,
                                              qint64* Dropped);

  // ---- Writing child elements of Parent --------------------------------------
  // Each appends a NEW child element (never reuses one of the same name) and
  // returns it. Values go in through DocumentText: the file form leaves out
  // the characters XML forbids.
  static pugi::xml_node AddElement(pugi::xml_node Parent, const char* Name);
  static pugi::xml_node WriteText(pugi::xml_node Parent, const char* Name, const QString& Value);
  // A value containing "]]>" is split over consecutive CDATA sections
  // ("]]" ends one, ">" starts the next); ReadCData joins them again. An empty
  // value still gets one (empty) CDATA section.
  static pugi::xml_node WriteCData(pugi::xml_node Parent, const char* Name, const QString& Value);
  static pugi::xml_node WriteBoolean(pugi::xml_node Parent, const char* Name, bool Value);
  static pugi::xml_node WriteInteger(pugi::xml_node Parent, const char* Name, qint64 Value);
  static pugi::xml_node WriteReal(pugi::xml_node Parent, const char* Name, double Value);
  static pugi::xml_node WriteDateTime(pugi::xml_node Parent, const char* Name, const QDateTime& Value);
  static void WriteAttribute(pugi::xml_node Node, const char* Name, const QString& Value);
  // Replaces Element's children by the CDATA sections of Value (see WriteCData).
  static void SetElementCData(pugi::xml_node Element, const QString& Value);

  // Conditional writers for the "written only when ..." rules.
  static void WriteTextIfNotEmpty(pugi::xml_node Parent, const char* Name, const QString& Value);
  static void WriteTextIfNot(pugi::xml_node Parent, const char* Name, const QString& Value, const QString& Skip);
  static void WriteCDataIfNotEmpty(pugi::xml_node Parent, const char* Name, const QString& Value);
  // Written (as "1"/"0") only when Value differs from Skip.
  static void WriteBooleanIfNot(pugi::xml_node Parent, const char* Name, bool Value, bool Skip);
  static void WriteIntegerIfNot(pugi::xml_node Parent, const char* Name, qint64 Value, qint64 Skip);

  // ---- Documents ---------------------------------------------------------------
  // Empties Doc, adds the declaration <?xml version="1.0" encoding="utf-8"?>
  // and the root element RootName, and returns the root.
  static pugi::xml_node NewDocument(pugi::xml_document& Doc, const char* RootName);
  // The file form: UTF-8 with a byte-order mark, two blanks per nesting level,
  // every line break CR LF (also inside values), ending with CR LF, without
  // the characters XML forbids; Dropped, when given, grows by their number.
  // Doc stays as it is.
  static QByteArray SaveToBytes(const pugi::xml_document& Doc, qint64* Dropped = nullptr);
  // The same text without the byte-order mark, as a string.
  static QString SaveToString(const pugi::xml_document& Doc, qint64* Dropped = nullptr);
  // Writes SaveToBytes atomically to FilePath (the old file stays when
  // writing fails); throws Shared::EFileError on failure.
  static void SaveToFile(const pugi::xml_document& Doc, const QString& FilePath);
  // Parses Bytes (a byte-order mark is allowed) keeping CR LF inside values,
  // read as the compiler reads a file (Shared::TXmlSource): in the encoding
  // it declares, with its internal entities in place. False with ErrorMsg
  // set when the text is not well-formed or the compiler would refuse it.
  static bool LoadFromBytes(pugi::xml_document& Doc, const QByteArray& Bytes, QString* ErrorMsg = nullptr);
  static bool LoadFromString(pugi::xml_document& Doc, const QString& Text, QString* ErrorMsg = nullptr);
  // False with ErrorMsg set when the file cannot be read or does not parse.
  static bool LoadFromFile(pugi::xml_document& Doc, const QString& FilePath, QString* ErrorMsg = nullptr);
};

} // namespace Vantaro::Designtime
