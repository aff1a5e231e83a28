// The syntax highlighters of the plain text editors: one scanner per
// language that cuts a line into tokens, and a Qt syntax highlighter that
// paints them with the look of the highlighter it belongs to.
//
// Scanners work line by line, as the editors colour them; what continues
// over a line end (a comment, a tag, a CSS block) is kept in the block
// state. A scanner must consume at least one character per step, or a line
// would never end.

#include "editor/synhighlighters.h"

#include <QPointer>
#include <QSet>
#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

using TTokens = QList<TSynHighlighter::TToken>;

QSet<QString> WordSet(const char* Words)
{
  QSet<QString> result;
  for (const QString& word : QString::fromLatin1(Words).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    result.insert(word);
  return result;
}

// A cursor over one line that collects tokens.
class TScanner
{
public:
  explicit TScanner(const QString& Line)
    : L(Line)
  {
  }

  const QString& L;
  int P = 0;
  TTokens Out;

  bool AtEnd() const { return P >= L.size(); }
  QChar C(int Offset = 0) const { return P + Offset < L.size() ? L.at(P + Offset) : QChar(); }
  bool Starts(const char* Text, Qt::CaseSensitivity Case = Qt::CaseSensitive) const
  {
    return QStringView(L).mid(P).startsWith(QLatin1String(Text), Case);
  }

  void Emit(int Start, TSynToken Kind)
  {
    if (P > Start)
      Out.append({Start, P - Start, Kind});
  }

  // Whitespace from here; false when there is none.
  bool Space()
  {
    const int start = P;
    while (!AtEnd() && C().isSpace())
      ++P;
    Emit(start, TSynToken::Space);
    return P > start;
  }

  // Moves past End (true), or to the line end when End is not on it.
  bool Until(const char* End)
  {
    const qsizetype at = L.indexOf(QLatin1String(End), P);
    if (at < 0) {
      P = L.size();
      return false;
    }
    P = int(at) + int(qstrlen(End));
    return true;
  }

  // Past the closing Quote from here (true), or to the line end.
  // Backslashes escape when Escapes.
  bool ToQuote(QChar Quote, bool Escapes = true)
  {
    while (!AtEnd()) {
      if (Escapes && C() == QLatin1Char('\\')) {
        P = qMin(P + 2, int(L.size()));
        continue;
      }
      if (C() == Quote) {
        ++P;
        return true;
      }
      ++P;
    }
    return false;
  }

  // A quoted text from the quote at P, as ToQuote.
  bool Quoted(bool Escapes = true)
  {
    const QChar quote = C();
    ++P;
    return ToQuote(quote, Escapes);
  }

  // The character at P as one token.
  void Single(TSynToken Kind)
  {
    ++P;
    Emit(P - 1, Kind);
  }

  // A section that may go on over line ends (a comment, CDATA): from Start,
  // whose opening is passed, past Close (State 0) or to the line end (State
  // Inside, the state that carries the section to the next line).
  void Section(int Start, const char* Close, TSynToken Kind, int& State, int Inside)
  {
    State = Until(Close) ? 0 : Inside;
    Emit(Start, Kind);
  }

  // The same from an opening Open at P; false, nothing consumed, without it.
  bool OpenSection(const char* Open, const char* Close, TSynToken Kind, int& State, int Inside)
  {
    if (!Starts(Open))
      return false;
    const int start = P;
    P += int(qstrlen(Open));
    Section(start, Close, Kind, State, Inside);
    return true;
  }

  // Inside a tag (HTML, XML): its end, ">" or "/>", which ends the tag
  // (State 0); false without one.
  bool TagEnd(int& State)
  {
    if (C() != QLatin1Char('>') && !Starts("/>"))
      return false;
    const int start = P;
    P += C() == QLatin1Char('>') ? 1 : 2;
    State = 0;
    Emit(start, TSynToken::Symbol);
    return true;
  }

  // Inside a tag: an attribute name, up to a space, "=" or the tag's end (at
  // least one character). Emitted by the caller, which tells its kind.
  QString AttributeName()
  {
    const int start = P;
    while (!AtEnd() && !C().isSpace() && C() != QLatin1Char('=') && C() != QLatin1Char('>') && !Starts("/>"))
      ++P;
    if (P == start)
      ++P;
    return L.mid(start, P - start);
  }

  // Between tags (HTML, XML): a run of text up to a tag, a reference or a
  // space, at least one character.
  void TextRun()
  {
    const int start = P;
    ++P;
    while (!AtEnd() && C() != QLatin1Char('<') && C() != QLatin1Char('&') && !C().isSpace())
      ++P;
    Emit(start, TSynToken::Text);
  }

  static bool IsWordStart(QChar Ch) { return Ch.isLetter() || Ch == QLatin1Char('_') || Ch == QLatin1Char('$'); }
  static bool IsWordChar(QChar Ch) { return Ch.isLetterOrNumber() || Ch == QLatin1Char('_') || Ch == QLatin1Char('$'); }

  QString Word(bool Dollar = true, bool Dash = false)
  {
    const int start = P;
    while (!AtEnd() && (C().isLetterOrNumber() || C() == QLatin1Char('_') || (Dollar && C() == QLatin1Char('$')) ||
                        (Dash && C() == QLatin1Char('-'))))
      ++P;
    return L.mid(start, P - start);
  }

  // A number from a digit (or a dot before one): hexadecimal, decimals,
  // exponent.
  void Number()
  {
    if (C() == QLatin1Char('0') && (C(1) == QLatin1Char('x') || C(1) == QLatin1Char('X'))) {
      P += 2;
      while (!AtEnd() && (C().isDigit() || QStringLiteral("abcdefABCDEF_").contains(C())))
        ++P;
      return;
    }
    while (!AtEnd() && (C().isDigit() || C() == QLatin1Char('.') || C() == QLatin1Char('_')))
      ++P;
    if ((C() == QLatin1Char('e') || C() == QLatin1Char('E')) &&
        (C(1).isDigit() || ((C(1) == QLatin1Char('+') || C(1) == QLatin1Char('-')) && C(2).isDigit()))) {
      P += 2;
      while (!AtEnd() && C().isDigit())
        ++P;
    }
  }

  bool NumberStart() const { return C().isDigit() || (C() == QLatin1Char('.') && C(1).isDigit()); }
};

// ---- JavaScript ---------------------------------------------------------------------

const QSet<QString>& JScriptKeys()
{
  static const QSet<QString> keys = WordSet(
    "async await break case catch class const continue debugger default delete do else export extends false "
    "finally for function get if import in instanceof let new null of return set static super switch this throw "
    "true try typeof var void while with yield");
  return keys;
}

const QSet<QString>& JScriptNonReservedKeys()
{
  static const QSet<QString> keys = WordSet(
    "Array Boolean Date Error Infinity JSON Map Math NaN Number Object Promise RegExp Set String Symbol WeakMap "
    "alert app clearInterval clearTimeout confirm console dialogs document encodeURIComponent decodeURIComponent "
    "fetch frames isNaN localStorage navigator parseFloat parseInt prompt sessionStorage setInterval setTimeout "
    "undefined views window");
  return keys;
}

// States: 0 code, 1 inside /* */, 2 inside a template literal.
void ScanJScript(TScanner& S, int& State)
{
  if (State == 1) {
    S.Section(S.P, "*/", TSynToken::Comment, State, 1);
  } else if (State == 2) {
    const int start = S.P;
    State = S.ToQuote(QLatin1Char('`')) ? 0 : 2;
    S.Emit(start, TSynToken::String);
  }
  while (!S.AtEnd() && State == 0) {
    const int start = S.P;
    if (S.Space() || S.OpenSection("/*", "*/", TSynToken::Comment, State, 1))
      continue;
    if (S.Starts("//")) {
      S.P = S.L.size();
      S.Emit(start, TSynToken::Comment);
    } else if (S.C() == QLatin1Char('`')) {
      State = S.Quoted() ? 0 : 2;
      S.Emit(start, TSynToken::String);
    } else if (S.C() == QLatin1Char('"') || S.C() == QLatin1Char('\'')) {
      S.Quoted();
      S.Emit(start, TSynToken::String);
    } else if (S.NumberStart()) {
      S.Number();
      S.Emit(start, TSynToken::Number);
    } else if (TScanner::IsWordStart(S.C())) {
      const QString word = S.Word();
      TSynToken kind = TSynToken::Identifier;
      if (JScriptKeys().contains(word))
        kind = TSynToken::Key;
      else if (JScriptNonReservedKeys().contains(word))
        kind = TSynToken::SecondKey;
      else if (word.size() > 3 && word.startsWith(QLatin1String("on")) && word == word.toLower())
        kind = TSynToken::Event;
      S.Emit(start, kind);
    } else {
      S.Single(TSynToken::Symbol);
    }
  }
}

// ---- CSS ------------------------------------------------------------------------------

const QSet<QString>& CssProperties()
{
  static const QSet<QString> properties = WordSet(
    "align-content align-items align-self all animation animation-delay animation-direction animation-duration "
    "animation-fill-mode animation-iteration-count animation-name animation-play-state animation-timing-function "
    "appearance aspect-ratio backdrop-filter backface-visibility background background-attachment background-blend-mode "
    "background-clip background-color background-image background-origin background-position background-repeat "
    "background-size block-size border border-bottom border-bottom-color border-bottom-left-radius "
    "border-bottom-right-radius border-bottom-style border-bottom-width border-collapse border-color border-image "
    "border-left border-left-color border-left-style border-left-width border-radius border-right border-right-color "
    "border-right-style border-right-width border-spacing border-style border-top border-top-color "
    "border-top-left-radius border-top-right-radius border-top-style border-top-width border-width bottom box-shadow "
    "box-sizing caption-side caret-color clear clip clip-path color column-count column-gap column-rule columns "
    "content counter-increment counter-reset cursor direction display empty-cells filter flex flex-basis "
    "flex-direction flex-flow flex-grow flex-shrink flex-wrap float font font-family font-feature-settings font-size "
    "font-stretch font-style font-variant font-weight gap grid grid-area grid-auto-columns grid-auto-flow "
    "grid-auto-rows grid-column grid-column-end grid-column-start grid-gap grid-row grid-row-end grid-row-start "
    "grid-template grid-template-areas grid-template-columns grid-template-rows height hyphens inline-size inset "
    "isolation justify-content justify-items justify-self left letter-spacing line-height list-style "
    "list-style-image list-style-position list-style-type margin margin-bottom margin-left margin-right margin-top "
    "mask max-height max-width min-height min-width mix-blend-mode object-fit object-position opacity order outline "
    "outline-color outline-offset outline-style outline-width overflow overflow-wrap overflow-x overflow-y padding "
    "padding-bottom padding-left padding-right padding-top page-break-after page-break-before perspective place-content "
    "place-items pointer-events position quotes resize right rotate row-gap scale scroll-behavior scroll-snap-type "
    "tab-size table-layout text-align text-align-last text-decoration text-decoration-color text-decoration-line "
    "text-decoration-style text-indent text-justify text-overflow text-shadow text-transform top transform "
    "transform-origin transform-style transition transition-delay transition-duration transition-property "
    "transition-timing-function translate unicode-bidi user-select vertical-align visibility white-space width "
    "will-change word-break word-spacing word-wrap writing-mode z-index zoom");
  return properties;
}

// Whether the rest of the line up to the next ";" or "}" opens a block,
// which makes a name inside a block a nested selector, not a property.
bool OpensBlock(const TScanner& S)
{
  for (int i = S.P; i < S.L.size(); ++i) {
    const QChar ch = S.L.at(i);
    if (ch == QLatin1Char('{'))
      return true;
    if (ch == QLatin1Char(';') || ch == QLatin1Char('}'))
      return false;
  }
  return false;
}

// State bits: 1 inside /* */, 2 in a value (after ":"), depth of the open
// blocks from bit 2 up.
void ScanCss(TScanner& S, int& State)
{
  if (State < 0)
    State = 0;
  bool comment = State & 1;
  bool value = State & 2;
  int depth = State >> 2;
  while (!S.AtEnd()) {
    const int start = S.P;
    if (comment) {
      comment = !S.Until("*/");
      S.Emit(start, TSynToken::Comment);
      continue;
    }
    if (S.Space())
      continue;
    const QChar ch = S.C();
    if (S.Starts("/*")) {
      S.P += 2;
      comment = !S.Until("*/");
      S.Emit(start, TSynToken::Comment);
    } else if (ch == QLatin1Char('{')) {
      ++depth;
      value = false;
      S.Single(TSynToken::Symbol);
    } else if (ch == QLatin1Char('}')) {
      depth = qMax(0, depth - 1);
      value = false;
      S.Single(TSynToken::Symbol);
    } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
      S.Quoted();
      S.Emit(start, TSynToken::String);
    } else if (depth > 0 && value) {
      if (ch == QLatin1Char(';')) {
        value = false;
        S.Single(TSynToken::Symbol);
      } else if (ch == QLatin1Char('#')) {
        ++S.P;
        S.Word(false);
        S.Emit(start, TSynToken::Colour);
      } else if (S.Starts("!important", Qt::CaseInsensitive)) {
        S.P += 10;
        S.Emit(start, TSynToken::ImportantProperty);
      } else if (S.NumberStart() || ((ch == QLatin1Char('-') || ch == QLatin1Char('+')) && S.C(1).isDigit())) {
        ++S.P;
        S.Number();
        while (!S.AtEnd() && (S.C().isLetter() || S.C() == QLatin1Char('%')))
          ++S.P; // the unit
        S.Emit(start, TSynToken::Number);
      } else if (S.C().isLetter() || ch == QLatin1Char('-') || ch == QLatin1Char('_')) {
        S.Word(false, true);
        S.Emit(start, TSynToken::Value);
      } else {
        S.Single(TSynToken::Symbol);
      }
    } else if (depth > 0 && !OpensBlock(S) && (ch.isLetter() || ch == QLatin1Char('-') || ch == QLatin1Char('_'))) {
      const QString name = S.Word(false, true).toLower();
      const bool known = CssProperties().contains(name) || name.startsWith(QLatin1Char('-'));
      S.Emit(start, known ? TSynToken::Property : TSynToken::UndefinedProperty);
    } else if (depth > 0 && !OpensBlock(S) && ch == QLatin1Char(':')) {
      value = true;
      S.Single(TSynToken::Symbol);
    } else if (ch == QLatin1Char('[')) {
      S.Until("]");
      S.Emit(start, TSynToken::Attribute);
    } else if (ch == QLatin1Char(',') || ch == QLatin1Char('>') || ch == QLatin1Char('+') ||
               ch == QLatin1Char('~') || ch == QLatin1Char(';') || ch == QLatin1Char('(') || ch == QLatin1Char(')')) {
      S.Single(TSynToken::Symbol);
    } else {
      // A selector (or an at-rule): everything up to a space or a symbol.
      ++S.P;
      while (!S.AtEnd() && !S.C().isSpace() && !QStringLiteral("{},>+~;[()\"'").contains(S.C()) && !S.Starts("/*"))
        ++S.P;
      S.Emit(start, TSynToken::Selector);
    }
  }
  State = (comment ? 1 : 0) | (value ? 2 : 0) | (depth << 2);
}

// ---- HTML ------------------------------------------------------------------------------

const QSet<QString>& HtmlTags()
{
  static const QSet<QString> tags = WordSet(
    "!doctype a abbr address area article aside audio b base bdi bdo blockquote body br button canvas caption cite "
    "code col colgroup data datalist dd del details dfn dialog div dl dt em embed fieldset figcaption figure footer "
    "form h1 h2 h3 h4 h5 h6 head header hr html i iframe img input ins kbd label legend li link main map mark meta "
    "meter nav noscript object ol optgroup option output p param picture pre progress q rp rt ruby s samp script "
    "section select slot small source span strong style sub summary sup svg table tbody td template textarea tfoot "
    "th thead time title tr track u ul var video wbr");
  return tags;
}

// States: 0 text, 1 inside a comment, 2 inside a tag.
void ScanHtml(TScanner& S, int& State)
{
  if (State < 0)
    State = 0;
  while (!S.AtEnd()) {
    const int start = S.P;
    if (State == 1) {
      S.Section(start, "-->", TSynToken::Comment, State, 1);
    } else if (State == 2) {
      if (S.Space() || S.TagEnd(State))
        continue;
      const QChar ch = S.C();
      if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
        S.Quoted(false);
        S.Emit(start, TSynToken::Value);
      } else if (ch == QLatin1Char('=')) {
        S.Single(TSynToken::Symbol);
        // An unquoted value runs to a space or the tag's end.
        const int valueStart = S.P;
        if (!S.AtEnd() && S.C() != QLatin1Char('"') && S.C() != QLatin1Char('\'') && !S.C().isSpace()) {
          while (!S.AtEnd() && !S.C().isSpace() && S.C() != QLatin1Char('>'))
            ++S.P;
          S.Emit(valueStart, TSynToken::Value);
        }
      } else {
        S.AttributeName();
        S.Emit(start, TSynToken::Identifier);
      }
    } else if (S.OpenSection("<!--", "-->", TSynToken::Comment, State, 1)) {
      continue;
    } else if (S.C() == QLatin1Char('<') && (S.C(1).isLetter() || S.C(1) == QLatin1Char('/') || S.C(1) == QLatin1Char('!'))) {
      ++S.P;
      if (S.C() == QLatin1Char('/'))
        ++S.P;
      S.Emit(start, TSynToken::Symbol);
      const int nameStart = S.P;
      if (S.C() == QLatin1Char('!'))
        ++S.P;
      while (!S.AtEnd() && (S.C().isLetterOrNumber() || S.C() == QLatin1Char('-') || S.C() == QLatin1Char(':')))
        ++S.P;
      const QString name = S.L.mid(nameStart, S.P - nameStart).toLower();
      S.Emit(nameStart, HtmlTags().contains(name) ? TSynToken::Key : TSynToken::UndefinedKey);
      State = 2;
    } else if (S.C() == QLatin1Char('&')) {
      ++S.P;
      while (!S.AtEnd() && (S.C().isLetterOrNumber() || S.C() == QLatin1Char('#')))
        ++S.P;
      if (S.C() == QLatin1Char(';'))
        ++S.P;
      S.Emit(start, TSynToken::And);
    } else if (!S.Space()) {
      S.TextRun();
    }
  }
}

// ---- JSON ------------------------------------------------------------------------------

void ScanJson(TScanner& S)
{
  while (!S.AtEnd()) {
    const int start = S.P;
    if (S.Space())
      continue;
    const QChar ch = S.C();
    if (ch == QLatin1Char('"')) {
      S.Quoted();
      // A member name is the string before a colon.
      int next = S.P;
      while (next < S.L.size() && S.L.at(next).isSpace())
        ++next;
      const bool name = next < S.L.size() && S.L.at(next) == QLatin1Char(':');
      S.Emit(start, name ? TSynToken::Attribute : TSynToken::Value);
    } else if (S.NumberStart() || (ch == QLatin1Char('-') && S.C(1).isDigit())) {
      ++S.P;
      S.Number();
      S.Emit(start, TSynToken::Number);
    } else if (ch.isLetter()) {
      const QString word = S.Word(false);
      const bool reserved = word == QLatin1String("true") || word == QLatin1String("false") || word == QLatin1String("null");
      S.Emit(start, reserved ? TSynToken::Reserved : TSynToken::Default);
    } else {
      S.Single(TSynToken::Symbol);
    }
  }
}

// ---- XML -------------------------------------------------------------------------------

// The sections of an XML text that may go on over line ends, in the order
// their openings are tested; the state that carries each to the next line.
struct TXmlSection
{
  int State;
  const char* Open;
  const char* Close;
  TSynToken Kind;
};
constexpr TXmlSection XmlSections[] = {{1, "<!--", "-->", TSynToken::Comment},
                                       {3, "<![CDATA[", "]]>", TSynToken::CData},
                                       {4, "<?", "?>", TSynToken::ProcessingInstruction},
                                       {5, "<!", ">", TSynToken::Doctype}};

// States: 0 text, 2 inside a tag, the others those of XmlSections.
void ScanXml(TScanner& S, int& State)
{
  if (State < 0)
    State = 0;
  while (!S.AtEnd()) {
    const int start = S.P;
    const auto goesOn = std::find_if(std::begin(XmlSections), std::end(XmlSections),
                                     [State](const TXmlSection& Section) { return Section.State == State; });
    if (goesOn != std::end(XmlSections)) {
      S.Section(start, goesOn->Close, goesOn->Kind, State, goesOn->State);
      continue;
    }
    if (State == 2) {
      if (S.Space() || S.TagEnd(State))
        continue;
      const QChar ch = S.C();
      if (ch == QLatin1Char('=')) {
        S.Single(TSynToken::Symbol);
      } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
        // The value of a namespace attribute is told by the name before it.
        bool namespaceValue = false;
        for (int i = int(S.Out.size()) - 1; i >= 0; --i) {
          if (S.Out.at(i).Kind == TSynToken::NamespaceAttribute || S.Out.at(i).Kind == TSynToken::Attribute) {
            namespaceValue = S.Out.at(i).Kind == TSynToken::NamespaceAttribute;
            break;
          }
        }
        S.Quoted(false);
        S.Emit(start, namespaceValue ? TSynToken::NamespaceAttributeValue : TSynToken::AttributeValue);
      } else {
        const QString name = S.AttributeName();
        const bool isNamespace = name == QLatin1String("xmlns") || name.contains(QLatin1Char(':'));
        S.Emit(start, isNamespace ? TSynToken::NamespaceAttribute : TSynToken::Attribute);
      }
      continue;
    }
    if (std::any_of(std::begin(XmlSections), std::end(XmlSections), [&S, &State](const TXmlSection& Section) {
          return S.OpenSection(Section.Open, Section.Close, Section.Kind, State, Section.State);
        }))
      continue;
    if (S.C() == QLatin1Char('<')) {
      ++S.P;
      if (S.C() == QLatin1Char('/'))
        ++S.P;
      S.Emit(start, TSynToken::Symbol);
      const int nameStart = S.P;
      while (!S.AtEnd() && !S.C().isSpace() && S.C() != QLatin1Char('>') && !S.Starts("/>"))
        ++S.P;
      S.Emit(nameStart, TSynToken::Element);
      State = 2;
    } else if (S.C() == QLatin1Char('&')) {
      ++S.P;
      while (!S.AtEnd() && S.C() != QLatin1Char(';') && !S.C().isSpace() && S.C() != QLatin1Char('<'))
        ++S.P;
      if (S.C() == QLatin1Char(';'))
        ++S.P;
      S.Emit(start, TSynToken::EntityReference);
    } else if (!S.Space()) {
      S.TextRun();
    }
  }
}

// ---- Shell scripts ----------------------------------------------------------------------

void ScanShell(TScanner& S)
{
  static const QSet<QString> keys = WordSet(
    "case do done elif else esac exit export fi for function if in local readonly return select then time until "
    "while");
  static const QSet<QString> commands = WordSet(
    "alias awk basename bg cat cd chmod chown cp curl cut date declare dirname echo env eval exec expr false find "
    "getopts grep head kill let ln ls mkdir mv printf pwd read rm rmdir sed set shift sleep sort source tail tar tee "
    "test touch tr trap true type ulimit umask unalias uniq unset wait wc xargs");
  while (!S.AtEnd()) {
    const int start = S.P;
    if (S.Space())
      continue;
    const QChar ch = S.C();
    if (ch == QLatin1Char('#') && (start == 0 || S.L.at(start - 1).isSpace())) {
      S.P = S.L.size();
      S.Emit(start, TSynToken::Comment);
    } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'') || ch == QLatin1Char('`')) {
      S.Quoted(ch != QLatin1Char('\''));
      S.Emit(start, TSynToken::String);
    } else if (ch == QLatin1Char('$')) {
      ++S.P;
      if (S.C() == QLatin1Char('{'))
        S.Until("}");
      else if (S.C().isDigit() || QStringLiteral("?#@*!$-").contains(S.C()))
        ++S.P;
      else
        S.Word(false);
      S.Emit(start, TSynToken::Variable);
    } else if (ch.isDigit()) {
      S.Number();
      S.Emit(start, TSynToken::Number);
    } else if (ch.isLetter() || ch == QLatin1Char('_')) {
      const QString word = S.Word(false, true);
      S.Emit(start, keys.contains(word) ? TSynToken::Key
                    : commands.contains(word) ? TSynToken::SecondKey
                                              : TSynToken::Identifier);
    } else {
      S.Single(TSynToken::Symbol);
    }
  }
}

// ---- Batch files ---------------------------------------------------------------------------

void ScanBat(TScanner& S)
{
  static const QSet<QString> keys = WordSet(
    "assoc attrib break call cd chdir cls color copy date defined del dir do echo else endlocal equ erase errorlevel "
    "exist exit for ftype geq goto gtr if in leq lss md mkdir move neq not nul path pause popd prompt pushd rd ren "
    "rename rmdir set setlocal shift start time title type ver verify vol");
  // "rem" and "::" make the whole line a comment (after an optional "@").
  const QString trimmed = S.L.trimmed();
  const QString lower = trimmed.toLower();
  if (trimmed.startsWith(QLatin1String("::")) || lower == QLatin1String("rem") || lower.startsWith(QLatin1String("rem ")) ||
      lower.startsWith(QLatin1String("@rem ")) || lower.startsWith(QLatin1String("rem\t"))) {
    S.Space();
    const int start = S.P;
    S.P = S.L.size();
    S.Emit(start, TSynToken::Comment);
    return;
  }
  while (!S.AtEnd()) {
    const int start = S.P;
    if (S.Space())
      continue;
    const QChar ch = S.C();
    if (ch == QLatin1Char('%') || ch == QLatin1Char('!')) {
      ++S.P;
      if (ch == QLatin1Char('%') && S.C() == QLatin1Char('%')) {
        ++S.P; // %%i of a for loop
        S.Word(false);
      } else if (ch == QLatin1Char('%') && (S.C().isDigit() || S.C() == QLatin1Char('~') || S.C() == QLatin1Char('*'))) {
        ++S.P;
      } else {
        const qsizetype end = S.L.indexOf(ch, S.P);
        if (end >= 0)
          S.P = int(end) + 1;
      }
      S.Emit(start, TSynToken::Variable);
    } else if (ch.isDigit()) {
      S.Number();
      S.Emit(start, TSynToken::Number);
    } else if (ch.isLetter() || ch == QLatin1Char('_')) {
      const QString word = S.Word(false, true);
      S.Emit(start, keys.contains(word.toLower()) ? TSynToken::Key : TSynToken::Identifier);
    } else {
      S.Single(TSynToken::Symbol);
    }
  }
}

// ---- PHP ---------------------------------------------------------------------------------

// States: 0 code, 1 inside /* */.
void ScanPhp(TScanner& S, int& State)
{
  static const QSet<QString> keys = WordSet(
    "abstract and array as break callable case catch class clone const continue declare default do echo else elseif "
    "empty enddeclare endfor endforeach endif endswitch endwhile enum extends false final finally fn for foreach "
    "function global goto if implements include include_once instanceof insteadof interface isset list match "
    "namespace new null or print private protected public readonly require require_once return static switch "
    "throw trait true try unset use var while xor yield php");
  if (State == 1)
    S.Section(S.P, "*/", TSynToken::Comment, State, 1);
  while (!S.AtEnd() && State != 1) {
    State = 0;
    const int start = S.P;
    if (S.Space() || S.OpenSection("/*", "*/", TSynToken::Comment, State, 1))
      continue;
    const QChar ch = S.C();
    if (S.Starts("//") || ch == QLatin1Char('#')) {
      S.P = S.L.size();
      S.Emit(start, TSynToken::Comment);
    } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
      S.Quoted();
      S.Emit(start, TSynToken::String);
    } else if (ch == QLatin1Char('$') && (S.C(1).isLetter() || S.C(1) == QLatin1Char('_'))) {
      ++S.P;
      S.Word(false);
      S.Emit(start, TSynToken::Variable);
    } else if (S.NumberStart()) {
      S.Number();
      S.Emit(start, TSynToken::Number);
    } else if (ch.isLetter() || ch == QLatin1Char('_')) {
      const QString word = S.Word(false);
      S.Emit(start, keys.contains(word.toLower()) ? TSynToken::Key : TSynToken::Identifier);
    } else {
      S.Single(TSynToken::Symbol);
    }
  }
}

// The Qt side: colours one document with the tokens of its highlighter.
class TSynSyntaxHighlighter : public QSyntaxHighlighter
{
public:
  TSynSyntaxHighlighter(const TSynHighlighter* Highlighter, QTextDocument* Document)
    : QSyntaxHighlighter(Document)
    , FHighlighter(Highlighter)
  {
  }

protected:
  void highlightBlock(const QString& Text) override
  {
    // The highlighter may go first (the module is freed when the main
    // window closes); the document then stays uncoloured.
    if (!FHighlighter)
      return;
    int state = previousBlockState();
    const QList<TSynHighlighter::TToken> tokens = FHighlighter->Scan(Text, state);
    for (const TSynHighlighter::TToken& token : tokens)
      setFormat(token.Start, token.Length, FHighlighter->CharFormat(token.Kind));
    setCurrentBlockState(state);
  }

private:
  QPointer<const TSynHighlighter> FHighlighter;
};

} // namespace OWN
} // namespace

TSynHighlighter::TSynHighlighter(TSynLanguage Language, bool Dark, QObject* Parent)
  : QObject(Parent)
  , FLanguage(Language)
  , FDark(Dark)
{
}

void TSynHighlighter::SetAttribute(TSynToken Token, const TSynAttribute& Attribute)
{
  FAttributes.insert(Token, Attribute);
}

QTextCharFormat TSynHighlighter::CharFormat(TSynToken Token) const
{
  QTextCharFormat format;
  const auto found = FAttributes.constFind(Token);
  if (found == FAttributes.constEnd())
    return format;
  if (found->Foreground.isValid())
    format.setForeground(found->Foreground);
  if (found->Italic)
    format.setFontItalic(true);
  if (found->Bold)
    format.setFontWeight(QFont::Bold);
  return format;
}

QSyntaxHighlighter* TSynHighlighter::Attach(QTextDocument* Document) const
{
  return Document ? new OWN::TSynSyntaxHighlighter(this, Document) : nullptr;
}

QList<TSynHighlighter::TToken> TSynHighlighter::Scan(const QString& Line, int& State) const
{
  OWN::TScanner scanner(Line);
  switch (FLanguage) {
  case TSynLanguage::JScript:
    if (State < 0)
      State = 0;
    OWN::ScanJScript(scanner, State);
    break;
  case TSynLanguage::Css:
    OWN::ScanCss(scanner, State);
    break;
  case TSynLanguage::Html:
    OWN::ScanHtml(scanner, State);
    break;
  case TSynLanguage::Json:
    OWN::ScanJson(scanner);
    State = 0;
    break;
  case TSynLanguage::Xml:
    OWN::ScanXml(scanner, State);
    break;
  case TSynLanguage::UnixShellScript:
    OWN::ScanShell(scanner);
    State = 0;
    break;
  case TSynLanguage::Bat:
    OWN::ScanBat(scanner);
    State = 0;
    break;
  case TSynLanguage::Php:
    if (State < 0)
      State = 0;
    OWN::ScanPhp(scanner, State);
    break;
  case TSynLanguage::None:
    State = 0;
    break;
  }
  return scanner.Out;
}

} // namespace Vantaro::Designtime
