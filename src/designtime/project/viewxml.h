#pragma once

#include <QByteArray>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// The text layout of view files (and of control elements wherever they are
// stored as text): the layout of the project file, except that a CDATA
// section never shares a line with its element's tags but stands on a line of
// its own, one level deeper:
//
//   <ClickEvent>
//     <![CDATA[view.close();]]>
//   </ClickEvent>
//
// Adjacent sections (one value split where it holds "]]>") share that line.
// Elements holding only text stay on one line, empty elements are written
// "<Name />", attributes are escaped as XML requires (line breaks and tabs
// as character references). Every line break is CR LF, also inside values;
// the text starts with the UTF-8 byte-order mark and ends with CR LF.
// Readers ignore the layout.
class TViewXml
{
public:
  TViewXml() = delete;

  // Values are written without the characters XML forbids (see
  // TXmlIO::XmlChars); Dropped, when given, grows by their number. Doc
  // stays as it is.
  static QByteArray SaveToBytes(const pugi::xml_document& Doc, qint64* Dropped = nullptr);
  // One element and everything below it, at nesting Depth, in the same
  // layout (no byte-order mark; CR LF line breaks).
  static QByteArray ElementToBytes(const pugi::xml_node& Element, int Depth = 0, qint64* Dropped = nullptr);
};

} // namespace Vantaro::Designtime
