#include "designtime/project/viewxml.h"

#include "designtime/project/xmlio.h"

#include <QString>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

void Indent(QByteArray& Out, int Depth)
{
  Out.append(QByteArray(Depth * 2, ' '));
}

// Every line break of a value as CR LF: values are stored with CR LF alone.
void AppendLines(QByteArray& Out, const char* Text)
{
  for (const char* P = Text; *P; ++P) {
    if (*P == '\r') {
      Out.append("\r\n");
      if (P[1] == '\n')
        ++P;
    } else if (*P == '\n') {
      Out.append("\r\n");
    } else {
      Out.append(*P);
    }
  }
}

void AppendEscaped(QByteArray& Out, const char* Value, bool Attribute)
{
  QByteArray Plain;
  for (const char* P = Value; *P; ++P) {
    const unsigned char C = static_cast<unsigned char>(*P);
    switch (C) {
    case '&': Plain.append("&amp;"); break;
    case '<': Plain.append("&lt;"); break;
    case '>':
      Plain.append(Attribute ? ">" : "&gt;");
      break;
    case '"':
      Plain.append(Attribute ? "&quot;" : "\"");
      break;
    case '\r':
    case '\n':
    case '\t':
      if (Attribute)
        Plain.append("&#").append(QByteArray::number(int(C))).append(';');
      else
        Plain.append(char(C));
      break;
    default:
      if (C < 32)
        Plain.append("&#").append(QByteArray::number(int(C))).append(';');
      else
        Plain.append(char(C));
    }
  }
  AppendLines(Out, Plain.constData());
}

void AppendAttributes(QByteArray& Out, const pugi::xml_node& Node)
{
  for (const pugi::xml_attribute& Attribute : Node.attributes()) {
    Out.append(' ').append(Attribute.name()).append("=\"");
    AppendEscaped(Out, Attribute.value(), true);
    Out.append('"');
  }
}

// A section may not hold "]]>": end it after "]]" and go on in a new one.
void AppendCData(QByteArray& Out, const char* Value)
{
  const QByteArray Text = QByteArray::fromRawData(Value, qstrlen(Value));
  Out.append("<![CDATA[");
  qsizetype Start = 0;
  for (;;) {
    const qsizetype End = Text.indexOf("]]>", Start);
    if (End < 0)
      break;
    AppendLines(Out, Text.mid(Start, End + 2 - Start).constData());
    Out.append("]]><![CDATA[");
    Start = End + 2;
  }
  AppendLines(Out, Text.mid(Start).constData());
  Out.append("]]>");
}

// True when Element holds text of its own beside its other content (a value
// written in pieces, "Total:<![CDATA[ 100%]]>"): line breaks and indentation
// put between the pieces would become part of the value.
bool HoldsText(const pugi::xml_node& Element)
{
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling())
    if (Child.type() == pugi::node_pcdata)
      return true;
  return false;
}

// Node and everything below it on one line, exactly as its pieces follow each
// other, nothing added between them.
void AppendInline(QByteArray& Out, const pugi::xml_node& Node)
{
  switch (Node.type()) {
  case pugi::node_pcdata:
    AppendEscaped(Out, Node.value(), false);
    break;
  case pugi::node_cdata:
    AppendCData(Out, Node.value());
    break;
  case pugi::node_comment:
    Out.append("<!--");
    AppendLines(Out, Node.value());
    Out.append("-->");
    break;
  case pugi::node_pi:
    Out.append("<?").append(Node.name());
    if (*Node.value())
      Out.append(' ').append(Node.value());
    Out.append("?>");
    break;
  case pugi::node_element:
    Out.append('<').append(Node.name());
    AppendAttributes(Out, Node);
    if (!Node.first_child()) {
      Out.append(" />");
      break;
    }
    Out.append('>');
    for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling())
      AppendInline(Out, Child);
    Out.append("</").append(Node.name()).append('>');
    break;
  default:
    break;
  }
}

void AppendNode(QByteArray& Out, const pugi::xml_node& Node, int Depth)
{
  switch (Node.type()) {
  case pugi::node_declaration:
    Indent(Out, Depth);
    Out.append("<?").append(Node.name());
    AppendAttributes(Out, Node);
    Out.append("?>\r\n");
    break;
  case pugi::node_pi:
  case pugi::node_comment:
  case pugi::node_pcdata:
  case pugi::node_cdata:
    Indent(Out, Depth);
    AppendInline(Out, Node);
    Out.append("\r\n");
    break;
  case pugi::node_element: {
    Indent(Out, Depth);
    Out.append('<').append(Node.name());
    AppendAttributes(Out, Node);
    if (!Node.first_child()) {
      Out.append(" />\r\n");
      break;
    }
    if (HoldsText(Node)) {
      Out.append('>');
      for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling())
        AppendInline(Out, Child);
      Out.append("</").append(Node.name()).append(">\r\n");
      break;
    }
    Out.append(">\r\n");
    for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling()) {
      if (Child.type() != pugi::node_cdata) {
        AppendNode(Out, Child, Depth + 1);
        continue;
      }
      // Adjacent sections hold one value split at "]]>": they share a line.
      Indent(Out, Depth + 1);
      AppendCData(Out, Child.value());
      while (Child.next_sibling() && Child.next_sibling().type() == pugi::node_cdata) {
        Child = Child.next_sibling();
        AppendCData(Out, Child.value());
      }
      Out.append("\r\n");
    }
    Indent(Out, Depth);
    Out.append("</").append(Node.name()).append(">\r\n");
    break;
  }
  default:
    break;
  }
}

} // namespace OWN
} // namespace

// Values reach the file without the characters XML forbids: the value
// writers keep them as marks, and an element kept as read from elsewhere may
// hold them as they are.
QByteArray TViewXml::SaveToBytes(const pugi::xml_document& Doc, qint64* Dropped)
{
  pugi::xml_document Copy;
  const pugi::xml_node Source = TXmlIO::WithoutForbiddenChars(Doc, Copy, Dropped);
  QByteArray Out("\xEF\xBB\xBF");
  for (pugi::xml_node Child = Source.first_child(); Child; Child = Child.next_sibling())
    OWN::AppendNode(Out, Child, 0);
  return Out;
}

QByteArray TViewXml::ElementToBytes(const pugi::xml_node& Element, int Depth, qint64* Dropped)
{
  pugi::xml_document Copy;
  QByteArray Out;
  OWN::AppendNode(Out, TXmlIO::WithoutForbiddenChars(Element, Copy, Dropped), Depth);
  return Out;
}

} // namespace Vantaro::Designtime
