#pragma once

#include <QByteArray>
#include <QString>

namespace Vantaro::Shared {

// What a project, view or language file says, made ready for the parser:
// the compiler and the environment both read every such file through this,
// so that neither of them takes a letter, a name or a text other than the
// one the file holds. The parser reads the result as UTF-8 as it stands
// (pugi::encoding_utf8); it never guesses an encoding or expands an entity
// itself. Stateless.
class TXmlSource
{
public:
  TXmlSource() = delete;

  // Decode and Resolve one after the other.
  static bool Prepare(const QByteArray& Bytes, QByteArray& Utf8, QString& Problem);

  // The file's text as UTF-8 without a byte-order mark. A byte-order mark
  // (or UTF-16/32 text starting with "<") decides the encoding; otherwise
  // the encoding the XML declaration names, UTF-8 when it names none. False,
  // with Problem (translated, a clause to follow the file's name), when the
  // encoding cannot be read or a line holds bytes that are not valid in it:
  // a letter is never turned into a replacement character without a word.
  static bool Decode(const QByteArray& Bytes, QByteArray& Utf8, QString& Problem);

  // Utf8 with every reference to an internal general entity of the
  // document type declaration replaced by the entity's text, and refused
  // (false, Problem translated) when it uses an entity the parser would
  // take literally or must not read: an external one (nothing outside the
  // file is ever read), one whose text holds markup or refers to another
  // entity, a parameter entity, or references that together would make the
  // document larger than a project file may be, or past 8 MB more than 100
  // times its own size (naming the entity that does). A character that XML
  // does not allow (a NUL, a control character), written as it is or as a
  // reference, is refused with its line. References to undeclared entities
  // and the five predefined ones stay as they are.
  static bool Resolve(QByteArray& Utf8, QString& Problem);
};

} // namespace Vantaro::Shared
