#include "shared/newersyntax.h"

#include "shared/targetidentifiers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// ---- Characters -------------------------------------------------------------------

bool IsJsLineEnd(char32_t C) { return C == U'\n' || C == U'\r' || C == 0x2028 || C == 0x2029; }

// The code point at I of Text and its length in UTF-16 units (a lone
// surrogate stands for itself).
char32_t CodePointAt(const QString& Text, qsizetype I, int& Units)
{
  const QChar C = Text.at(I);
  if (C.isHighSurrogate() && I + 1 < Text.size() && Text.at(I + 1).isLowSurrogate()) {
    Units = 2;
    return QChar::surrogateToUcs4(C, Text.at(I + 1));
  }
  Units = 1;
  return C.unicode();
}

bool IsHexDigitChar(QChar C)
{
  return (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

// The escape "\u..." at I of Text ("\uXXXX" or "\u{X...}"): its code point
// and length; 0 when there is none there.
qsizetype UnicodeEscapeAt(const QString& Text, qsizetype I, char32_t& Value)
{
  if (I + 1 >= Text.size() || Text.at(I) != u'\\' || Text.at(I + 1) != u'u')
    return 0;
  if (I + 2 < Text.size() && Text.at(I + 2) == u'{') {
    const qsizetype Close = Text.indexOf(u'}', I + 3);
    if (Close < 0 || Close == I + 3 || Close - I - 3 > 8)
      return 0;
    char32_t Code = 0;
    for (qsizetype J = I + 3; J < Close; ++J) {
      if (!IsHexDigitChar(Text.at(J)))
        return 0;
      Code = Code * 16 + char32_t(QString(Text.at(J)).toUInt(nullptr, 16));
    }
    if (Code > 0x10FFFF)
      return 0;
    Value = Code;
    return Close + 1 - I;
  }
  if (I + 6 > Text.size())
    return 0;
  for (qsizetype J = I + 2; J < I + 6; ++J)
    if (!IsHexDigitChar(Text.at(J)))
      return 0;
  Value = char32_t(Text.mid(I + 2, 4).toUInt(nullptr, 16));
  return 6;
}

QString CodePointText(char32_t C)
{
  const char32_t One[] = {C};
  return QString::fromUcs4(One, 1);
}

QString EscapeText(char32_t C)
{
  return C <= 0xFFFF ? QStringLiteral("\\u%1").arg(uint(C), 4, 16, QLatin1Char('0'))
                     : QStringLiteral("\\u{%1}").arg(uint(C), 0, 16);
}

// Characters of identifiers the parser does not know replaced by ones it
// knows in the same role, each by its own, none of which the piece holds.
// Strings, comments and patterns take any character, so they are replaced
// there too, which changes nothing of whether they parse.
void ReplaceUnknownIdentifierCharacters(TNewerSyntax::TRewritten& Result, const TNewerSyntax::TParserKnows& Knows)
{
  const QString& Text = Result.Text;
  // Every code point the piece holds, as itself or as an escape.
  QSet<char32_t> Held;
  for (qsizetype I = 0; I < Text.size();) {
    char32_t Escaped = 0;
    if (const qsizetype Length = UnicodeEscapeAt(Text, I, Escaped); Length > 0) {
      Held.insert(Escaped);
      I += Length;
      continue;
    }
    int Units = 1;
    Held.insert(CodePointAt(Text, I, Units));
    I += Units;
  }
  QHash<char32_t, char32_t> StandIn;
  // Start stand-ins are CJK ideographs, part stand-ins combining marks:
  // letters of every Unicode, and marks that only continue a name.
  char32_t NextStart = 0x4E00;
  char32_t NextPart = 0x0300;
  // In order, so that a piece gets the same stand-ins every time.
  std::vector<char32_t> Ordered(Held.begin(), Held.end());
  std::sort(Ordered.begin(), Ordered.end());
  for (const char32_t C : Ordered) {
    if (C < 0x80)
      continue;
    const bool Start = TTargetIdentifiers::IsStart(C);
    if (!Start && !TTargetIdentifiers::IsPart(C))
      continue;
    if (Knows(C, Start))
      continue;
    char32_t& Next = Start ? NextStart : NextPart;
    const char32_t End = Start ? 0x9FFF : 0x036F;
    while (Next <= End && (Held.contains(Next) || !Knows(Next, Start) || (!Start && Knows(Next, true))))
      ++Next;
    // More unknown characters than stand-ins: they stay, and the parser
    // judges the piece as it is.
    if (Next > End)
      return;
    StandIn.insert(C, Next++);
  }
  if (StandIn.isEmpty())
    return;

  QString Out;
  Out.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size();) {
    char32_t Escaped = 0;
    if (const qsizetype Length = UnicodeEscapeAt(Text, I, Escaped); Length > 0) {
      Out += StandIn.contains(Escaped) ? EscapeText(StandIn.value(Escaped)) : Text.mid(I, Length);
      I += Length;
      continue;
    }
    int Units = 1;
    const char32_t C = CodePointAt(Text, I, Units);
    Out += StandIn.contains(C) ? CodePointText(StandIn.value(C)) : Text.mid(I, Units);
    I += Units;
  }
  for (auto It = StandIn.constBegin(); It != StandIn.constEnd(); ++It) {
    Result.StandIns.append({CodePointText(It.value()), CodePointText(It.key())});
    Result.StandIns.append({EscapeText(It.value()), EscapeText(It.key())});
  }
  Result.Text = Out;
}

// ---- Tokens -------------------------------------------------------------------------

// A token of the piece, as far as the declarations below need to tell them:
// names (keywords among them), punctuators, and the literals and templates
// whose insides are no code.
struct TToken
{
  enum TKind { Name, Punct, Literal } Kind;
  qsizetype Start;
  qsizetype End;
  // A line ends between the token before and this one.
  bool LineBefore;
  // The innermost brace around the token opens the body of a `switch`.
  bool InSwitchBody;
};

// Reads the tokens of a piece of script. It does not judge the piece: on
// what it can't read it goes on a character further, and the parser says
// what is wrong.
class TTokenReader
{
public:
  explicit TTokenReader(const QString& Text) : S(Text) {}

  std::vector<TToken> Read()
  {
    std::vector<TToken> Tokens;
    bool LineBefore = false;
    while (P < S.size()) {
      const char32_t C = S.at(P).unicode();
      if (IsJsLineEnd(C)) {
        LineBefore = true;
        ++P;
        continue;
      }
      if (C == U' ' || C == U'\t' || C == 0x0B || C == 0x0C || C == 0xA0 || C == 0xFEFF ||
          (C > 0x7F && S.at(P).category() == QChar::Separator_Space)) {
        ++P;
        continue;
      }
      if (C == U'/' && At(P + 1) == u'/') {
        while (P < S.size() && !IsJsLineEnd(S.at(P).unicode()))
          ++P;
        continue;
      }
      if (C == U'/' && At(P + 1) == u'*') {
        const qsizetype End = S.indexOf(QLatin1String("*/"), P + 2);
        const qsizetype Stop = End < 0 ? S.size() : End + 2;
        for (qsizetype I = P; I < Stop; ++I)
          LineBefore = LineBefore || IsJsLineEnd(S.at(I).unicode());
        P = Stop;
        continue;
      }
      TToken Token{TToken::Punct, P, P, LineBefore, !Braces.empty() && Braces.back() == u's'};
      LineBefore = false;
      const bool SwitchBodyWaited = FSwitchBodyNext;
      if (C == U'"' || C == U'\'') {
        SkipString(QChar(C));
        Token.Kind = TToken::Literal;
      } else if (C == U'`') {
        ++P;
        SkipTemplateText();
        Token.Kind = TToken::Literal;
      } else if (C == U'}' && !Braces.empty() && Braces.back() == u't') {
        // The end of a template's substitution: its text goes on.
        Braces.pop_back();
        ++P;
        SkipTemplateText();
        Token.Kind = TToken::Literal;
      } else if (C == U'/' && RegexMayStart(Tokens)) {
        SkipRegex();
        Token.Kind = TToken::Literal;
      } else if (C >= U'0' && C <= U'9') {
        SkipNumber();
        Token.Kind = TToken::Literal;
      } else if (C == U'.' && At(P + 1).isDigit()) {
        SkipNumber();
        Token.Kind = TToken::Literal;
      } else if (IsNameCharacter(C) || C == U'#') {
        ++P;
        while (P < S.size() && IsNameCharacter(S.at(P).unicode()))
          ++P;
        Token.Kind = TToken::Name;
      } else {
        Punctuator(C);
      }
      Token.End = P;
      // Only the brace right after a switch's head opens its body.
      if (SwitchBodyWaited)
        FSwitchBodyNext = false;
      Tokens.push_back(Token);
      NoteStructure(Tokens);
    }
    return Tokens;
  }

private:
  QChar At(qsizetype I) const { return I < S.size() ? S.at(I) : QChar(); }

  // Letters, digits, `$`, `_`, escapes and everything beyond ASCII that is
  // no blank or line end (which of them a name may hold is the parser's to
  // say).
  static bool IsNameCharacter(char32_t C)
  {
    if (C < 0x80)
      return (C >= U'a' && C <= U'z') || (C >= U'A' && C <= U'Z') || (C >= U'0' && C <= U'9') || C == U'$' ||
             C == U'_' || C == U'\\';
    return !IsJsLineEnd(C) && C != 0xFEFF && QChar::category(C) != QChar::Separator_Space;
  }

  void SkipString(QChar Quote)
  {
    ++P;
    while (P < S.size()) {
      const QChar C = S.at(P);
      if (C == Quote) {
        ++P;
        return;
      }
      if (C == u'\n' || C == u'\r')
        return;
      P += C == u'\\' ? 2 : 1;
    }
  }

  // From inside a template's text to after its closing backquote, or into
  // a substitution.
  void SkipTemplateText()
  {
    while (P < S.size()) {
      const QChar C = S.at(P);
      if (C == u'`') {
        ++P;
        return;
      }
      if (C == u'$' && At(P + 1) == u'{') {
        P += 2;
        Braces.push_back(u't');
        return;
      }
      P += C == u'\\' ? 2 : 1;
    }
  }

  void SkipRegex()
  {
    ++P;
    bool InClass = false;
    while (P < S.size()) {
      const QChar C = S.at(P);
      if (IsJsLineEnd(C.unicode()))
        return;
      if (C == u'\\') {
        P += 2;
        continue;
      }
      ++P;
      if (C == u'[')
        InClass = true;
      else if (C == u']')
        InClass = false;
      else if (C == u'/' && !InClass)
        break;
    }
    while (P < S.size() && IsNameCharacter(S.at(P).unicode()))
      ++P;
  }

  void SkipNumber()
  {
    while (P < S.size()) {
      const QChar C = S.at(P);
      const bool Sign = (C == u'+' || C == u'-') && (S.at(P - 1) == u'e' || S.at(P - 1) == u'E') &&
                        !S.mid(P - 2, 2).startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
      if (!(C.isLetterOrNumber() || C == u'.' || C == u'_' || Sign))
        return;
      ++P;
    }
  }

  void Punctuator(char32_t C)
  {
    if (C == U'?' && At(P + 1) == u'.' && !At(P + 2).isDigit()) {
      P += 2;
      return;
    }
    if (C == U'.' && At(P + 1) == u'.' && At(P + 2) == u'.') {
      P += 3;
      return;
    }
    ++P;
    if (C == U'{') {
      Braces.push_back(FSwitchBodyNext ? u's' : u'b');
      FSwitchBodyNext = false;
    } else if (C == U'}' && !Braces.empty()) {
      Braces.pop_back();
    }
  }

  // A `/` starts a pattern after whatever can't end an expression: no
  // token, a punctuator other than a closing bracket, or a keyword that
  // takes an operand. After `}` it is taken to end a block.
  bool RegexMayStart(const std::vector<TToken>& Tokens) const
  {
    if (Tokens.empty())
      return true;
    const TToken& Last = Tokens.back();
    const QStringView Text = QStringView(S).mid(Last.Start, Last.End - Last.Start);
    if (Last.Kind == TToken::Literal)
      return false;
    if (Last.Kind == TToken::Punct)
      return Text != u")" && Text != u"]";
    static const QSet<QString> Operators = {
      QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"), QStringLiteral("in"),
      QStringLiteral("of"),     QStringLiteral("new"),    QStringLiteral("delete"),     QStringLiteral("void"),
      QStringLiteral("throw"),  QStringLiteral("case"),   QStringLiteral("do"),         QStringLiteral("else"),
      QStringLiteral("yield"),  QStringLiteral("await")};
    return Operators.contains(Text.toString());
  }

  // Follows `switch (...)` to the brace that opens its body.
  void NoteStructure(const std::vector<TToken>& Tokens)
  {
    const TToken& Last = Tokens.back();
    const QStringView Text = QStringView(S).mid(Last.Start, Last.End - Last.Start);
    if (Last.Kind == TToken::Name && Text == u"switch") {
      FSwitchParens = 0;
      FInSwitchHead = true;
      return;
    }
    if (!FInSwitchHead || Last.Kind != TToken::Punct)
      return;
    if (Text == u"(") {
      ++FSwitchParens;
    } else if (Text == u")" && --FSwitchParens == 0) {
      FInSwitchHead = false;
      FSwitchBodyNext = true;
    }
  }

  const QString& S;
  qsizetype P = 0;
  // The open braces: 'b' a block or an object, 's' a switch's body, 't' a
  // template's substitution.
  std::vector<char16_t> Braces;
  bool FInSwitchHead = false;
  int FSwitchParens = 0;
  bool FSwitchBodyNext = false;
};

// ---- Declarations -------------------------------------------------------------------

// Words that can never name a binding.
bool IsReservedName(QStringView Word)
{
  static const QSet<QString> Reserved = {
    QStringLiteral("break"),  QStringLiteral("case"),     QStringLiteral("catch"),      QStringLiteral("class"),
    QStringLiteral("const"),  QStringLiteral("continue"), QStringLiteral("debugger"),   QStringLiteral("default"),
    QStringLiteral("delete"), QStringLiteral("do"),       QStringLiteral("else"),       QStringLiteral("enum"),
    QStringLiteral("export"), QStringLiteral("extends"),  QStringLiteral("false"),      QStringLiteral("finally"),
    QStringLiteral("for"),    QStringLiteral("function"), QStringLiteral("if"),         QStringLiteral("import"),
    QStringLiteral("in"),     QStringLiteral("instanceof"), QStringLiteral("new"),      QStringLiteral("null"),
    QStringLiteral("return"), QStringLiteral("super"),    QStringLiteral("switch"),     QStringLiteral("this"),
    QStringLiteral("throw"),  QStringLiteral("true"),     QStringLiteral("try"),        QStringLiteral("typeof"),
    QStringLiteral("var"),    QStringLiteral("void"),     QStringLiteral("while"),      QStringLiteral("with")};
  return Reserved.contains(Word.toString());
}

// `using x` and `await using x` declarations rewritten as `const` ones.
void RewriteUsingDeclarations(TNewerSyntax::TRewritten& Result)
{
  const QString& Text = Result.Text;
  if (!Text.contains(QLatin1String("using")))
    return;
  const std::vector<TToken> Tokens = TTokenReader(Text).Read();
  const auto Word = [&Text](const TToken& Token) {
    return QStringView(Text).mid(Token.Start, Token.End - Token.Start);
  };
  // The replacements, from the end of the piece back.
  struct TEdit
  {
    qsizetype Start;
    qsizetype End;
    QString With;
  };
  std::vector<TEdit> Edits;
  for (size_t I = 0; I + 1 < Tokens.size(); ++I) {
    const TToken& Using = Tokens[I];
    const TToken& Binding = Tokens[I + 1];
    if (Using.Kind != TToken::Name || Word(Using) != u"using")
      continue;
    // A member's name, or `using` as a name followed by a line end.
    const bool Member =
      I > 0 && Tokens[I - 1].Kind == TToken::Punct && (Word(Tokens[I - 1]) == u"." || Word(Tokens[I - 1]) == u"?.");
    if (Member)
      continue;
    if (Binding.LineBefore || Binding.Kind != TToken::Name || IsReservedName(Word(Binding)) ||
        Word(Binding).startsWith(u'#'))
      continue;
    const QStringView After = I + 2 < Tokens.size() ? Word(Tokens[I + 2]) : QStringView();
    // Where the browser refuses a `using` declaration that a `const` one
    // would pass, the parser judges it as written (and refuses it): before
    // `in`, directly in a case clause, and `of` as a name that is not
    // given a value (`for (using of of x)`; `for (using of x)` loops with
    // `using` as a variable).
    if (After == u"in" || Using.InSwitchBody || (Word(Binding) == u"of" && After != u"="))
      continue;
    const bool Awaited = I > 0 && Tokens[I - 1].Kind == TToken::Name && Word(Tokens[I - 1]) == u"await" &&
                         !Using.LineBefore &&
                         !(I > 1 && Tokens[I - 2].Kind == TToken::Punct &&
                           (Word(Tokens[I - 2]) == u"." || Word(Tokens[I - 2]) == u"?."));
    if (Awaited) {
      // Valid only where `await` is an operator: the binding's computed key
      // holds one.
      const TToken& Await = Tokens[I - 1];
      Edits.push_back({Await.Start, Binding.End,
                       QStringLiteral("const {[await using]: ") + Word(Binding).toString() + QLatin1Char('}')});
    } else {
      Edits.push_back({Using.Start, Using.End, QStringLiteral("const")});
    }
  }
  QString Out = Text;
  for (auto It = Edits.rbegin(); It != Edits.rend(); ++It)
    Out.replace(It->Start, It->End - It->Start, It->With);
  Result.Text = Out;
}

} // namespace OWN
} // namespace

TNewerSyntax::TRewritten TNewerSyntax::Rewrite(const QString& Piece, const TParserKnows& Knows)
{
  TRewritten Result{Piece, {}};
  OWN::ReplaceUnknownIdentifierCharacters(Result, Knows);
  OWN::RewriteUsingDeclarations(Result);
  return Result;
}

} // namespace Vantaro::Shared
