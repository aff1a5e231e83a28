#pragma once

#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Shared {

struct TFileIdentity;

// The one set of reading rules by which every compiler step reads the project
// document and the view files. Element and attribute names are ASCII; paths
// are XPath relative to the given node ("Translations/Language") or absolute
// from the document ("//Vantaro/App/Functions/Function"). Stateless.
class TCompilerXml
{
public:
  TCompilerXml() = delete;

  // A field's value is all of its character data: the text and CDATA
  // children of Element joined in document order; comments, processing
  // instructions and child elements are no part of it. A value split by a
  // comment or by an empty section reads whole, and one split at "]]>" over
  // consecutive sections joins back. The compiler and the environment both
  // read every field through this, so that they never disagree on a value.
  static QString CharacterData(const pugi::xml_node& Element);
  // A text field: the character data, trimmed of characters up to U+0020 at
  // both ends; "" for a present element without any; Default for a null one.
  static QString ElementText(const pugi::xml_node& Element, const QString& Default = QString());
  // A CDATA field: the character data, untrimmed, when it holds a CDATA
  // section; plain text alone (a hand-written value) reads as a text field
  // does. Default for a null element or one holding no character data.
  static QString ElementCData(const pugi::xml_node& Element, const QString& Default = QString());

  // The child element Name as a text field (ElementText). Default only when
  // that element is missing; a present but empty one gives "".
  static QString ReadText(const pugi::xml_node& Node, const char* Name, const QString& Default = QString());
  // "1"/"true" give true, "0"/"false" give false (exact, lower case); any
  // other text or a missing element gives Default.
  static bool ReadBoolean(const pugi::xml_node& Node, const char* Name, bool Default);
  // The element text as a decimal integer; missing, empty or not a number
  // gives Default.
  static int ReadInteger(const pugi::xml_node& Node, const char* Name, int Default);
  // Text (a field's trimmed text) as ReadInteger reads it: true with Value
  // set when it is a decimal integer, false (Value untouched) otherwise.
  static bool ParseInteger(const QString& Text, int& Value);
  // The child element Name as a CDATA field (ElementCData).
  static QString ReadCData(const pugi::xml_node& Node, const char* Name, const QString& Default = QString());
  // The attribute Name of Node itself, trimmed; Default when missing.
  static QString ReadAttribute(const pugi::xml_node& Node, const char* Name, const QString& Default = QString());
  // The attribute as a decimal integer; Default when missing or not a number.
  static int ReadAttributeInteger(const pugi::xml_node& Node, const char* Name, int Default);
  // The role of a "Control" element: its attribute Role, trimmed, as a
  // decimal integer. False, with Role untouched, when the attribute is
  // missing or holds anything else. The designer and the compiler both read
  // roles through this, so that one element never is two different controls
  // in the two programs.
  static bool ReadRole(const pugi::xml_node& Control, int& Role);

  // All elements matching Path, in document order; empty when none or when
  // Path is not a valid XPath expression.
  static std::vector<pugi::xml_node> SelectNodes(const pugi::xml_node& Node, const char* Path);
  // The first match of Path, or a null node. Started at a document, the
  // search begins at the document element; a Path equal to the document
  // element's name returns the document element itself.
  static pugi::xml_node SelectNode(const pugi::xml_node& Node, const char* Path);

  // The deepest nesting of containers that a view accepts. Every walk over a
  // view's controls (the compiler's, the designer's, saving, copying) goes
  // one level deeper per container, so a view nesting deeper is refused as
  // a whole rather than taking the program down.
  static constexpr int MaxContainerNesting = 100;
  // Containers: more than MaxContainerNesting containers below Node lie
  // inside each other (a container: a "Control" of the container role, or
  // one holding a "Controls" list); Elements: fewer containers, but the
  // elements below Node nest deeper than that many containers and their
  // deepest control's values take (elements no view reads). Walks the tree
  // without recursion.
  enum class TNesting { Fits, Containers, Elements };
  static TNesting Nesting(const pugi::xml_node& Node);
  // Nesting is not Fits.
  static bool NestsTooDeeply(const pugi::xml_node& Node) { return Nesting(Node) != TNesting::Fits; }

  // The view element of a view file's Document: the document element when
  // it is named "View", else that element's first child "View"; null when
  // there is none. A file holding a second root element or a second "View"
  // element is damaged (a reader would lose what the second one holds):
  // the result is null and Problem says why (translated); otherwise
  // Problem is emptied.
  static pugi::xml_node ViewElement(const pugi::xml_node& Document, QString& Problem);

  // Loads FilePath into Doc (replacing its content), read through the input
  // door as a source of the compile (TInputDoor::ReadSource: a link on its
  // way may lead only into Within, the project folder) and as TXmlSource
  // prepares it: in its declared encoding, its internal entities in place.
  // Returns false and sets ErrorMsg (the file's path first) when the file
  // cannot be opened (a link that leads out named), cannot be read as it
  // was written, or is not well-formed XML (parser description and byte
  // offset). Identity, when given, receives the identity of the file as it
  // was read, whether it loads or not.
  static bool LoadFile(pugi::xml_document& Doc, const QString& FilePath, const QStringList& Within,
                       QString& ErrorMsg, TFileIdentity* Identity = nullptr);

  // True when Name can stand as an element name: a letter or "_" first,
  // then letters, digits, "-", "." and "_" (no blank, no markup character,
  // no namespace colon). Names that come from plug-ins or users are checked
  // with it before they become elements of a file.
  static bool IsValidElementName(const QString& Name);

  // The text of a pugi string (UTF-8) as a QString.
  static QString ToQString(const pugi::char_t* Text) { return QString::fromUtf8(Text); }
};

} // namespace Vantaro::Shared
