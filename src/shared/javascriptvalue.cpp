#include "shared/javascriptvalue.h"

#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/scriptcheck.h"
#include "shared/scripttokens.h"
#include "shared/textformat.h"

#include <QRegularExpression>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Deeper nesting than any translation has: a reader of hostile text does
// not recurse without end.
constexpr int MaxDepth = 100;

// Reads one literal value from a text, and says why when it can't.
class TLiteralReader
{
public:
  explicit TLiteralReader(const QString& Text) : S(Text) {}

  QString Read()
  {
    SkipBlank();
    if (P >= S.size())
      Fail("it is empty");
    if (FProblem.isEmpty())
      Value(0);
    SkipBlank();
    if (FProblem.isEmpty() && P < S.size())
      Fail("text follows the value");
    return FProblem;
  }

private:
  bool AtEnd() const { return P >= S.size(); }
  QChar At() const { return AtEnd() ? QChar() : S.at(P); }
  // The first reason found stands.
  bool Fail(const char* Reason)
  {
    if (FProblem.isEmpty())
      FProblem = Translate(QString::fromLatin1(Reason));
    return false;
  }

  static bool IsLineEnd(QChar C) { return C == u'\n' || C == u'\r' || C == QChar(0x2028) || C == QChar(0x2029); }
  // JavaScript's white space and line ends (not every blank of Unicode:
  // U+0085, say, is none).
  static bool IsBlank(QChar C)
  {
    return C == u'\t' || C == u'\v' || C == u'\f' || C == QChar(0xFEFF) || IsLineEnd(C) ||
           C.category() == QChar::Separator_Space;
  }
  static bool IsNameStart(QChar C)
  {
    return C.isLetter() || C.category() == QChar::Number_Letter || C == u'_' || C == u'$';
  }
  static bool IsNamePart(QChar C)
  {
    const QChar::Category Kind = C.category();
    return IsNameStart(C) || Kind == QChar::Number_DecimalDigit || Kind == QChar::Mark_NonSpacing ||
           Kind == QChar::Mark_SpacingCombining || Kind == QChar::Punctuation_Connector || C == QChar(0x200C) ||
           C == QChar(0x200D);
  }

  void SkipBlank()
  {
    while (!AtEnd()) {
      const QChar C = At();
      if (IsBlank(C)) {
        ++P;
      } else if (C == u'/' && P + 1 < S.size() && S.at(P + 1) == u'/') {
        while (!AtEnd() && !IsLineEnd(At()))
          ++P;
      } else if (C == u'/' && P + 1 < S.size() && S.at(P + 1) == u'*') {
        const qsizetype End = S.indexOf(QLatin1String("*/"), P + 2);
        if (End < 0) {
          Fail("a comment is not closed");
          P = S.size();
          return;
        }
        P = End + 2;
      } else {
        return;
      }
    }
  }

  bool Value(int Depth)
  {
    if (Depth > MaxDepth)
      return Fail("its arrays and objects are nested too deep");
    SkipBlank();
    if (AtEnd())
      return Fail("a value is missing at its end");
    const QChar C = At();
    if (C == u'"' || C == u'\'')
      return String(C);
    if (C == u'`')
      return Template();
    if (C == u'[')
      return Array(Depth);
    if (C == u'{')
      return Object(Depth);
    if (C == u'-' || C == u'+') {
      ++P;
      SkipBlank();
      if (AtEnd() || !(At().isDigit() || At() == u'.'))
        return Fail("a sign stands without its number");
      return Number();
    }
    if (C.isDigit() || C == u'.')
      return Number();
    const QString Word = Name();
    if (Word == QLatin1String("true") || Word == QLatin1String("false") || Word == QLatin1String("null"))
      return true;
    return Fail("it is no string, number, array or object: a text must stand between quotes");
  }

  // An identifier, as JavaScript reads one without escapes (empty when
  // none).
  QString Name()
  {
    const qsizetype Start = P;
    if (AtEnd() || !IsNameStart(At()))
      return QString();
    while (!AtEnd() && IsNamePart(At()))
      ++P;
    return S.mid(Start, P - Start);
  }

  bool String(QChar Quote)
  {
    ++P;
    while (!AtEnd()) {
      const QChar C = At();
      if (C == Quote) {
        ++P;
        return true;
      }
      // U+2028 and U+2029 stand in a string as they are.
      if (C == u'\n' || C == u'\r')
        return Fail("a string ends without its closing quote");
      // The escaped character, a line break of a continued line included.
      if (C == u'\\') {
        if (!Escape(false))
          return false;
        continue;
      }
      ++P;
    }
    return Fail("a string ends without its closing quote");
  }

  // At a backslash: steps over the escape, or fails for one JavaScript
  // refuses (\x and \u without their hex digits; in a template, a digit
  // after \0 or any other digit, which only strings take).
  bool Escape(bool InTemplate)
  {
    ++P;
    if (AtEnd())
      return Fail("a string ends without its closing quote");
    const QChar C = At();
    const auto Hex = [this](qsizetype From, qsizetype Count) {
      for (qsizetype I = From; I < From + Count; ++I)
        if (I >= S.size() || !IsHexDigit(S.at(I)))
          return false;
      return true;
    };
    if (C == u'x') {
      if (!Hex(P + 1, 2))
        return Fail("a string holds an escape JavaScript does not know");
      P += 3;
    } else if (C == u'u' && P + 1 < S.size() && S.at(P + 1) == u'{') {
      const qsizetype End = S.indexOf(u'}', P + 2);
      bool Ok = End > P + 2 && Hex(P + 2, End - P - 2);
      if (Ok)
        Ok = S.mid(P + 2, End - P - 2).toUInt(&Ok, 16) <= 0x10FFFF && Ok;
      if (!Ok)
        return Fail("a string holds an escape JavaScript does not know");
      P = End + 1;
    } else if (C == u'u') {
      if (!Hex(P + 1, 4))
        return Fail("a string holds an escape JavaScript does not know");
      P += 5;
    } else if (InTemplate && C.isDigit() &&
               (C != u'0' || (P + 1 < S.size() && S.at(P + 1).isDigit()))) {
      return Fail("a string holds an escape JavaScript does not know");
    } else if (C == u'\r' && P + 1 < S.size() && S.at(P + 1) == u'\n') {
      P += 2;
    } else {
      ++P;
    }
    return true;
  }

  static bool IsHexDigit(QChar C)
  {
    return (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
  }

  bool Template()
  {
    ++P;
    while (!AtEnd()) {
      const QChar C = At();
      if (C == u'`') {
        ++P;
        return true;
      }
      if (C == u'$' && P + 1 < S.size() && S.at(P + 1) == u'{')
        return Fail("a template holds code in ${...}");
      if (C == u'\\') {
        if (!Escape(true))
          return false;
        continue;
      }
      ++P;
    }
    return Fail("a string ends without its closing quote");
  }

  bool Number()
  {
    // The run of letters, digits and dots is taken whole, so a letter right
    // after a number (10px) is part of it and refused with it.
    const qsizetype Start = P;
    while (!AtEnd()) {
      const QChar C = At();
      const bool Exponent = (C == u'+' || C == u'-') && P > Start && (S.at(P - 1) == u'e' || S.at(P - 1) == u'E') &&
                            !S.mid(Start, 2).startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
      if (!(C.isLetterOrNumber() || C == u'.' || C == u'_' || Exponent))
        break;
      ++P;
    }
    // Decimal (separators between digits only), hexadecimal, octal and
    // binary, and big integers; no legacy octal (a strict script refuses
    // it).
    static const QRegularExpression Form(QStringLiteral(
      "^(?:(?:(?:0|[1-9](?:_?[0-9])*)(?:\\.(?:[0-9](?:_?[0-9])*)?)?|\\.[0-9](?:_?[0-9])*)"
      "(?:[eE][+-]?[0-9](?:_?[0-9])*)?"
      "|(?:0|[1-9](?:_?[0-9])*)n"
      "|0[xX][0-9a-fA-F](?:_?[0-9a-fA-F])*n?|0[oO][0-7](?:_?[0-7])*n?|0[bB][01](?:_?[01])*n?)$"));
    if (!Form.match(S.mid(Start, P - Start)).hasMatch())
      return Fail("a number is not written as JavaScript writes one");
    return true;
  }

  bool Array(int Depth)
  {
    ++P;
    SkipBlank();
    if (At() == u']') {
      ++P;
      return true;
    }
    for (;;) {
      if (!Value(Depth + 1))
        return false;
      SkipBlank();
      if (At() == u']') {
        ++P;
        return true;
      }
      if (At() != u',')
        return Fail(AtEnd() ? "an array is not closed" : "the items of an array must be separated by commas");
      ++P;
      SkipBlank();
      // A comma before the end is allowed.
      if (At() == u']') {
        ++P;
        return true;
      }
    }
  }

  bool Object(int Depth)
  {
    ++P;
    for (;;) {
      SkipBlank();
      if (At() == u'}') {
        ++P;
        return true;
      }
      if (AtEnd())
        return Fail("an object is not closed");
      const QChar C = At();
      if (C == u'"' || C == u'\'') {
        if (!String(C))
          return false;
      } else if (C.isDigit() || C == u'.') {
        if (!Number())
          return false;
      } else if (Name().isEmpty()) {
        return Fail("a member of an object has no name");
      }
      SkipBlank();
      if (At() != u':')
        return Fail("a member of an object has no value");
      ++P;
      if (!Value(Depth + 1))
        return false;
      SkipBlank();
      if (At() == u'}') {
        ++P;
        return true;
      }
      if (At() != u',')
        return Fail(AtEnd() ? "an object is not closed" : "the members of an object must be separated by commas");
      ++P;
    }
  }

  const QString& S;
  qsizetype P = 0;
  QString FProblem;
};

} // namespace OWN
} // namespace

bool TJavascriptValue::IsEmpty(const QString& Text)
{
  const QString Trimmed = Text.trimmed();
  return Trimmed.isEmpty() || Trimmed == QLatin1String("\"\"") || Trimmed == QLatin1String("''") ||
         Trimmed == QLatin1String("``");
}

QString TJavascriptValue::AnswerProblem(const QString& Text)
{
  if (IsEmpty(Text))
    return Translate(QStringLiteral("it is empty"));
  OWN::TLiteralReader Reader(Text);
  if (const QString Problem = Reader.Read(); !Problem.isEmpty())
    return Problem;
  // The grammar's literals are the parser's too; asked all the same, so that
  // no answer the grammar takes by a fault of its own can stop the script.
  // A literal reads no name.
  return WrittenProblem(Text, TValueNames()).Message;
}

TScriptProblem TJavascriptValue::WrittenProblem(const QString& Text, const TValueNames& Names,
                                                const std::function<TScriptProblem(const QString&)>& Parse)
{
  TScriptProblem Problem = Parse ? Parse(Text) : TScriptCheck::Expression(Text);
  if (!Problem.IsEmpty())
    return Problem;
  const QStringList Assigned = TValueNames::Assigned(Text);
  for (const TValueNames::TRead& Read : TValueNames::ReadsAtLoad(Text)) {
    using TWhen = TValueNames::TWhen;
    TWhen When = TWhen::Before;
    if (Read.AppMember) {
      // Only a member the app is known to make later: the run-time's own
      // are there from the start, and others are not the app's to say.
      if (Names.AppMemberWhen(Read.Name) == TWhen::After)
        When = TWhen::After;
    } else if (!Assigned.contains(Read.Name)) {
      When = Names.When(Read.Name);
    }
    if (When == TWhen::Before)
      continue;
    Problem.UndefinedName = Read.AppMember ? QStringLiteral("app.") + Read.Name : Read.Name;
    Problem.DefinedLater = When != TWhen::Never;
    if (When == TWhen::AfterAsAppMember)
      Problem.DefinedAs = QStringLiteral("app.") + Read.Name;
    Problem.Message = Problem.UndefinedName;
    TScriptTokens::PlaceOf(Text, Read.Offset, Problem.Line, Problem.Column);
    break;
  }
  return Problem;
}

QString TJavascriptValue::Reason(const TScriptProblem& Problem)
{
  if (Problem.DefinedLater && Problem.UndefinedName.contains(QLatin1Char('.')))
    return Format(Translate(QStringLiteral("reads %s, which is defined only after the languages are loaded (line %d, "
                                           "column %d)")),
                  {Problem.UndefinedName, Problem.Line, Problem.Column});
  if (Problem.DefinedLater && !Problem.DefinedAs.isEmpty())
    return Format(Translate(QStringLiteral("reads the name %s, which is defined only after the languages are loaded, "
                                           "as %s (line %d, column %d)")),
                  {Problem.UndefinedName, Problem.DefinedAs, Problem.Line, Problem.Column});
  if (Problem.DefinedLater)
    return Format(Translate(QStringLiteral("reads the name %s, which is defined only after the languages are loaded "
                                           "(line %d, column %d)")),
                  {Problem.UndefinedName, Problem.Line, Problem.Column});
  if (!Problem.UndefinedName.isEmpty())
    return Format(Translate(QStringLiteral("reads the name %s, which nothing defines (line %d, column %d): a text "
                                           "must stand between quotes (\"%s\")")),
                  {Problem.UndefinedName, Problem.Line, Problem.Column, Problem.UndefinedName});
  if (Problem.Column > 0)
    return Format(Translate(QStringLiteral("does not parse, line %d, column %d: %s")),
                  {Problem.Line, Problem.Column, Problem.Message});
  return Format(Translate(QStringLiteral("does not parse, line %d: %s")), {Problem.Line, Problem.Message});
}

QString TJavascriptValue::OwnValue(const QString& Stored)
{
  const QString Value = TCompilerText::Trim(Stored);
  return Value.isEmpty() ? QStringLiteral("\"\"") : Value;
}

QString TJavascriptValue::Written(const QString& Text, const QString& Code, const QString& Path)
{
  // What the compiler writes after the value goes on a line of its own when
  // the value ends with a line comment, as the check judged it
  // (TScriptCheck::Expression): the comment hides nothing.
  const std::vector<TScriptTokens::TToken> Tokens = TScriptTokens::Read(Text, true);
  const bool LineComment = !Tokens.empty() && Tokens.back().Kind == TScriptTokens::TToken::Comment &&
                           !TScriptTokens::TextOf(Text, Tokens.back()).startsWith(QLatin1String("/*"));
  const QString Value = LineComment ? Text + CR : Text;
  // A literal reads nothing and calls nothing: it cannot fail.
  if (OWN::TLiteralReader(Text).Read().isEmpty())
    return Value;
  // The arrow function keeps what the value's own words mean where it
  // stands (this, arguments, new.target are the script's), and its
  // parentheses hold the one expression the check took.
  return Format(QStringLiteral("KovApp.languageValue(\"%s\", \"%s\", () => (%s))"), {Quoted(Code), Quoted(Path), Value});
}

} // namespace Vantaro::Shared
