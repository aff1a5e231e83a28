#include "shared/compilerxml.h"

#include "shared/compilertext.h"
#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"
#include "shared/xmlsource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The first child of Element of the given kind, or a null node.
pugi::xml_node FirstChildOfType(const pugi::xml_node& Element, pugi::xml_node_type Type)
{
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling())
    if (Child.type() == Type)
      return Child;
  return {};
}

// The characters of an element name that an XPath step takes as the name
// itself (no axis, test, predicate or wildcard).
const char* const SimpleNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

bool ParseDecimal(const QString& Text, int& Value)
{
  bool Ok = false;
  const int Parsed = Text.toInt(&Ok, 10);
  if (Ok)
    Value = Parsed;
  return Ok;
}

} // namespace OWN
} // namespace

QString TCompilerXml::CharacterData(const pugi::xml_node& Element)
{
  // Joined as bytes: a character never spans two nodes.
  QByteArray Joined;
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling())
    if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
      Joined += Child.value();
  return QString::fromUtf8(Joined);
}

QString TCompilerXml::ElementText(const pugi::xml_node& Element, const QString& Default)
{
  if (!Element)
    return Default;
  return TCompilerText::Trim(CharacterData(Element));
}

QString TCompilerXml::ElementCData(const pugi::xml_node& Element, const QString& Default)
{
  if (!Element)
    return Default;
  bool HasText = false;
  bool HasSection = false;
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling()) {
    HasText = HasText || Child.type() == pugi::node_pcdata;
    HasSection = HasSection || Child.type() == pugi::node_cdata;
  }
  if (HasSection)
    return CharacterData(Element);
  return HasText ? ElementText(Element) : Default;
}

QString TCompilerXml::ReadText(const pugi::xml_node& Node, const char* Name, const QString& Default)
{
  return ElementText(Node.child(Name), Default);
}

bool TCompilerXml::ReadBoolean(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const QString Text = ReadText(Node, Name, QString());
  if (Text == QLatin1String("1") || Text == QLatin1String("true"))
    return true;
  if (Text == QLatin1String("0") || Text == QLatin1String("false"))
    return false;
  return Default;
}

int TCompilerXml::ReadInteger(const pugi::xml_node& Node, const char* Name, int Default)
{
  int Value = Default;
  OWN::ParseDecimal(ReadText(Node, Name, QString()), Value);
  return Value;
}

bool TCompilerXml::ParseInteger(const QString& Text, int& Value)
{
  return OWN::ParseDecimal(Text, Value);
}

QString TCompilerXml::ReadCData(const pugi::xml_node& Node, const char* Name, const QString& Default)
{
  return ElementCData(Node.child(Name), Default);
}

QString TCompilerXml::ReadAttribute(const pugi::xml_node& Node, const char* Name, const QString& Default)
{
  const pugi::xml_attribute Attribute = Node.attribute(Name);
  return Attribute ? TCompilerText::Trim(ToQString(Attribute.value())) : Default;
}

int TCompilerXml::ReadAttributeInteger(const pugi::xml_node& Node, const char* Name, int Default)
{
  int Value = Default;
  OWN::ParseDecimal(ReadAttribute(Node, Name, QString()), Value);
  return Value;
}

bool TCompilerXml::ReadRole(const pugi::xml_node& Control, int& Role)
{
  return Control.attribute("Role") && OWN::ParseDecimal(ReadAttribute(Control, "Role", QString()), Role);
}

std::vector<pugi::xml_node> TCompilerXml::SelectNodes(const pugi::xml_node& Node, const char* Path)
{
  std::vector<pugi::xml_node> Result;
  if (!Node)
    return Result;
  // The path every walk over controls takes, "Controls/Control", and the
  // like: the children named B of the children named A, which in document
  // order is what the XPath gives. Walked directly, it costs no query to
  // compile and no sort, for each of a compile's thousands of lists.
  const char* Slash = std::strchr(Path, '/');
  if (Slash && Slash != Path && Node.type() != pugi::node_document && !std::strchr(Slash + 1, '/') &&
      Slash[1] != '\0' && std::strspn(Path, OWN::SimpleNameCharacters) == size_t(Slash - Path) &&
      std::strspn(Slash + 1, OWN::SimpleNameCharacters) == std::strlen(Slash + 1)) {
    const std::string First(Path, size_t(Slash - Path));
    for (pugi::xml_node List = Node.child(First.c_str()); List; List = List.next_sibling(First.c_str()))
      for (pugi::xml_node Item = List.child(Slash + 1); Item; Item = Item.next_sibling(Slash + 1))
        Result.push_back(Item);
    return Result;
  }
  try {
    const pugi::xpath_node_set Set = Node.select_nodes(Path);
    // Document order, whatever order the expression produced.
    pugi::xpath_node_set Sorted = Set;
    Sorted.sort();
    Result.reserve(Sorted.size());
    for (const pugi::xpath_node& Item : Sorted)
      if (Item.node())
        Result.push_back(Item.node());
  } catch (const pugi::xpath_exception&) {
    Result.clear();
  }
  return Result;
}

pugi::xml_node TCompilerXml::SelectNode(const pugi::xml_node& Node, const char* Path)
{
  if (!Node)
    return {};
  pugi::xml_node Start = Node;
  if (Node.type() == pugi::node_document) {
    pugi::xml_node Root = OWN::FirstChildOfType(Node, pugi::node_element);
    if (!Root)
      return {};
    if (std::strcmp(Root.name(), Path) == 0)
      return Root;
    Start = Root;
  }
  try {
    const pugi::xpath_node Found = Start.select_node(Path);
    return Found.node();
  } catch (const pugi::xpath_exception&) {
    return {};
  }
}

TCompilerXml::TNesting TCompilerXml::Nesting(const pugi::xml_node& Node)
{
  // A container adds two levels ("Control", "Controls"); a view file puts
  // its list three levels down, and a control's own values go three deep
  // (Languages/Language/Text). Deeper elements are no view's at all.
  constexpr int MaxDepth = 2 * MaxContainerNesting + 16;
  // A container is a "Control" of the container role or one holding a
  // "Controls" list (every walk descends into such a list); the innermost
  // control of a chain, holding nothing, is no level of its own.
  const auto IsControl = [](const pugi::xml_node& Element) {
    if (Element.type() != pugi::node_element || std::strcmp(Element.name(), "Control") != 0)
      return false;
    if (Element.child("Controls"))
      return true;
    int Role = -1;
    return ReadRole(Element, Role) && Role == ControlRole::Container;
  };
  pugi::xml_node Current = Node.first_child();
  if (!Current)
    return TNesting::Fits;
  // The depth below Node, and the "Control" elements on the way there
  // (Current's own included): no recursion, whatever the document's depth.
  int Depth = 1;
  int Controls = IsControl(Current) ? 1 : 0;
  for (;;) {
    if (Controls > MaxContainerNesting)
      return TNesting::Containers;
    if (Depth > MaxDepth)
      return TNesting::Elements;
    if (const pugi::xml_node Child = Current.first_child()) {
      Current = Child;
      ++Depth;
      Controls += IsControl(Current) ? 1 : 0;
      continue;
    }
    // Leave Current, and every parent whose children are all walked.
    for (;;) {
      Controls -= IsControl(Current) ? 1 : 0;
      if (const pugi::xml_node Sibling = Current.next_sibling()) {
        Current = Sibling;
        Controls += IsControl(Current) ? 1 : 0;
        break;
      }
      Current = Current.parent();
      --Depth;
      if (Current == Node)
        return TNesting::Fits;
    }
  }
}

bool TCompilerXml::IsValidElementName(const QString& Name)
{
  if (Name.isEmpty())
    return false;
  const QChar First = Name.front();
  if (!First.isLetter() && First != QLatin1Char('_'))
    return false;
  for (const QChar C : Name)
    if (!C.isLetterOrNumber() && C != QLatin1Char('_') && C != QLatin1Char('-') && C != QLatin1Char('.'))
      return false;
  return true;
}

pugi::xml_node TCompilerXml::ViewElement(const pugi::xml_node& Document, QString& Problem)
{
  Problem.clear();
  const pugi::xml_node Root = OWN::FirstChildOfType(Document, pugi::node_element);
  if (!Root)
    return {};
  for (pugi::xml_node Other = Root.next_sibling(); Other; Other = Other.next_sibling())
    if (Other.type() == pugi::node_element) {
      Problem = Translate(QStringLiteral("it holds a second root element"));
      return {};
    }
  if (std::strcmp(Root.name(), "View") == 0)
    return Root;
  const pugi::xml_node View = Root.child("View");
  if (View && View.next_sibling("View")) {
    Problem = Translate(QStringLiteral("it holds a second \"View\" element"));
    return {};
  }
  return View;
}

bool TCompilerXml::LoadFile(pugi::xml_document& Doc, const QString& FilePath, const QStringList& Within,
                            QString& ErrorMsg, TFileIdentity* Identity)
{
  Doc.reset();
  ErrorMsg.clear();
  // Only a regular file of a sane size, never through a link out of the
  // project: a named pipe would wait for ever, and a project from a zip or
  // a checkout may carry a link to the user's keys, whose text the app
  // would then publish.
  QByteArray Bytes;
  QString Reason;
  TInputDoor::TLink Link;
  if (!TInputDoor::ReadSource(FilePath, Within, TSysUtils::MaxProjectFileSize, Bytes, Reason, Link, Identity)) {
    // The reason stands inside the caller's sentence, which ends it.
    if (Reason.endsWith(QLatin1Char('.')))
      Reason.chop(1);
    ErrorMsg = Format(QStringLiteral("%s: %s"), {FilePath, Reason});
    return false;
  }
  // Read in the encoding the file is written in, with its entities in
  // place: the parser itself would read every encoding it does not know as
  // UTF-8 and write entities it does not expand as they stand.
  QByteArray Utf8;
  if (!TXmlSource::Prepare(Bytes, Utf8, Reason)) {
    ErrorMsg = Format(QStringLiteral("%s: %s"), {FilePath, Reason});
    return false;
  }
  const pugi::xml_parse_result Result =
    Doc.load_buffer(Utf8.constData(), size_t(Utf8.size()), pugi::parse_default, pugi::encoding_utf8);
  // An empty file holds no element at all: a document without content rather
  // than a damaged one; the caller finds no App element in it.
  if (Result.status == pugi::status_no_document_element) {
    Doc.reset();
    return true;
  }
  if (!Result) {
    ErrorMsg = Format(QStringLiteral("%s: %s (offset %d)"),
                      {FilePath, QString::fromUtf8(Result.description()), qlonglong(Result.offset)});
    Doc.reset();
    return false;
  }
  return true;
}

} // namespace Vantaro::Shared
