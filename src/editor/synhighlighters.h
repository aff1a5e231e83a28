#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTextCharFormat>

class QSyntaxHighlighter;
class QTextDocument;

namespace Vantaro::Designtime {

// The languages of the plain text editors' highlighters.
enum class TSynLanguage { None, Css, Html, Json, JScript, Xml, UnixShellScript, Bat, Php };

// The kinds of token a highlighter tells apart. Each language uses its own
// subset (see the scanners in synhighlighters.cpp).
enum class TSynToken {
  Default,
  Space,
  Comment,
  Identifier,
  Key,          // reserved word, known tag (HTML), keyword
  SecondKey,    // non-reserved key (JavaScript), built-in command (shell)
  Event,        // event names (JavaScript)
  Number,
  String,
  Symbol,
  Text,         // text between tags (HTML, XML)
  Value,        // attribute value (HTML), property value (CSS), string value (JSON)
  Attribute,    // attribute name (CSS, XML), member name (JSON)
  AttributeValue,
  NamespaceAttribute,
  NamespaceAttributeValue,
  Element,      // element name (XML)
  EntityReference,
  And,          // character reference (HTML "&amp;")
  UndefinedKey, // unknown tag (HTML)
  Doctype,
  CData,
  ProcessingInstruction,
  Variable,
  Property,     // CSS
  UndefinedProperty,
  ImportantProperty,
  Colour,
  Selector,
  Reserved,     // true, false, null (JSON)
};

// How one kind of token is drawn; an invalid colour keeps the editor's.
struct TSynAttribute
{
  QColor Foreground;
  bool Italic = false;
  bool Bold = false;
};

// One highlighter: a language, a light or dark variant and the look of each
// kind of token. Many editors share one: each editor's document gets its
// own syntax highlighter bound to it (Attach), which reads the look from
// here when it colours a line.
class TSynHighlighter : public QObject
{
  Q_OBJECT

public:
  TSynHighlighter(TSynLanguage Language, bool Dark, QObject* Parent = nullptr);

  TSynLanguage Language() const { return FLanguage; }
  bool Dark() const { return FDark; }

  void SetAttribute(TSynToken Token, const TSynAttribute& Attribute);
  TSynAttribute Attribute(TSynToken Token) const { return FAttributes.value(Token); }
  QTextCharFormat CharFormat(TSynToken Token) const;

  // Colours Document with this highlighter from now on; the returned syntax
  // highlighter belongs to the document (delete it to stop).
  QSyntaxHighlighter* Attach(QTextDocument* Document) const;

  // The tokens of one line. State carries what continues over the line end
  // (a comment, a tag, a CSS block): -1 or 0 at the first line, the value
  // left by the previous line after that.
  struct TToken
  {
    int Start;
    int Length;
    TSynToken Kind;
  };
  QList<TToken> Scan(const QString& Line, int& State) const;

private:
  TSynLanguage FLanguage;
  bool FDark;
  QMap<TSynToken, TSynAttribute> FAttributes;
};

} // namespace Vantaro::Designtime
