#include "shared/scripttokens.h"

#include <QSet>

namespace Vantaro::Shared {

namespace {
namespace OWN {

using TToken = TScriptTokens::TToken;

class TTokenReader
{
public:
  TTokenReader(const QString& Text, bool WithComments) : S(Text), FWithComments(WithComments) {}

  std::vector<TToken> Read()
  {
    std::vector<TToken>& Tokens = FOut;
    bool LineBefore = false;
    // Only blanks and comments since the last line end (not the start of the
    // piece, which follows other text on its line where the compiler writes
    // it): a "-->" there begins a comment.
    bool LineStart = false;
    while (P < S.size()) {
      const char32_t C = S.at(P).unicode();
      if (TScriptTokens::IsLineEnd(C)) {
        LineBefore = true;
        LineStart = true;
        ++P;
        continue;
      }
      if (C == U' ' || C == U'\t' || C == 0x0B || C == 0x0C || C == 0xA0 || C == 0xFEFF ||
          (C > 0x7F && S.at(P).category() == QChar::Separator_Space)) {
        ++P;
        continue;
      }
      const bool LineComment = (C == U'/' && At(P + 1) == u'/') || S.mid(P, 4) == QLatin1String("<!--") ||
                               (LineStart && S.mid(P, 3) == QLatin1String("-->"));
      if (LineComment) {
        const qsizetype Start = P;
        while (P < S.size() && !TScriptTokens::IsLineEnd(S.at(P).unicode()))
          ++P;
        AddComment(Tokens, Start);
        continue;
      }
      if (C == U'/' && At(P + 1) == u'*') {
        const qsizetype Start = P;
        const qsizetype End = S.indexOf(QLatin1String("*/"), P + 2);
        const qsizetype Stop = End < 0 ? S.size() : End + 2;
        for (qsizetype I = P; I < Stop; ++I)
          if (TScriptTokens::IsLineEnd(S.at(I).unicode())) {
            LineBefore = true;
            LineStart = true;
          }
        P = Stop;
        AddComment(Tokens, Start);
        continue;
      }
      LineStart = false;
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
      } else if (C == U'/' && RegexMayStart()) {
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
      FLast = qsizetype(Tokens.size()) - 1;
      NoteStructure(Tokens.back());
    }
    return std::move(Tokens);
  }

private:
  QChar At(qsizetype I) const { return I < S.size() ? S.at(I) : QChar(); }

  void AddComment(std::vector<TToken>& Tokens, qsizetype Start)
  {
    if (FWithComments)
      Tokens.push_back({TToken::Comment, Start, P, false, false});
  }

  // Letters, digits, `$`, `_`, escapes and everything beyond ASCII that is
  // no blank or line end (which of them a name may hold is the parser's to
  // say).
  static bool IsNameCharacter(char32_t C)
  {
    if (C < 0x80)
      return (C >= U'a' && C <= U'z') || (C >= U'A' && C <= U'Z') || (C >= U'0' && C <= U'9') || C == U'$' ||
             C == U'_' || C == U'\\';
    return !TScriptTokens::IsLineEnd(C) && C != 0xFEFF && QChar::category(C) != QChar::Separator_Space;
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
    P = qMin(P, S.size());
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
    P = qMin(P, S.size());
  }

  void SkipRegex()
  {
    ++P;
    bool InClass = false;
    while (P < S.size()) {
      const QChar C = S.at(P);
      if (TScriptTokens::IsLineEnd(C.unicode()))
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
    P = qMin(P, S.size());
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

  // The longest punctuator at P.
  void Punctuator(char32_t C)
  {
    if (C == U'?' && At(P + 1) == u'.' && !At(P + 2).isDigit()) {
      P += 2;
      return;
    }
    static const char* const Long[] = {">>>=", "...", "===", "!==", "**=", "<<=", ">>=", ">>>", "&&=", "||=",
                                       "?\?=", "=>",  "==",  "!=",  "<=",  ">=",  "&&",  "||",  "??",  "++",
                                       "--",   "+=",  "-=",  "*=",  "/=",  "%=",  "&=",  "|=",  "^=",  "**",
                                       "<<",   ">>"};
    for (const char* Candidate : Long) {
      const QLatin1String Text(Candidate);
      if (S.mid(P, Text.size()) == Text) {
        P += Text.size();
        return;
      }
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
  bool RegexMayStart() const
  {
    if (FLast < 0)
      return true;
    const TToken& Last = FOut[size_t(FLast)];
    const QStringView Text = TScriptTokens::TextOf(S, Last);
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
  void NoteStructure(const TToken& Last)
  {
    const QStringView Text = TScriptTokens::TextOf(S, Last);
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
  const bool FWithComments;
  qsizetype P = 0;
  // The tokens read so far and the last one that is no comment.
  std::vector<TToken> FOut;
  qsizetype FLast = -1;
  // The open braces: 'b' a block or an object, 's' a switch's body, 't' a
  // template's substitution.
  std::vector<char16_t> Braces;
  bool FInSwitchHead = false;
  int FSwitchParens = 0;
  bool FSwitchBodyNext = false;
};

bool IsHexDigit(QChar C) { return (C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'); }

} // namespace OWN
} // namespace

std::vector<TScriptTokens::TToken> TScriptTokens::Read(const QString& Text, bool WithComments)
{
  return OWN::TTokenReader(Text, WithComments).Read();
}

bool TScriptTokens::OpensSubstitution(const QString& Text, const TToken& Token)
{
  const QStringView Piece = TextOf(Text, Token);
  return Token.Kind == TToken::Literal && (Piece.startsWith(u'`') || Piece.startsWith(u'}')) && Piece.size() >= 3 &&
         Piece.endsWith(u"${");
}

bool TScriptTokens::ClosesSubstitution(const QString& Text, const TToken& Token)
{
  return Token.Kind == TToken::Literal && TextOf(Text, Token).startsWith(u'}');
}

bool TScriptTokens::IsUnclosedLiteral(const QString& Text, const TToken& Token)
{
  if (Token.Kind != TToken::Literal)
    return false;
  const QStringView Piece = TextOf(Text, Token);
  const QChar First = Piece.at(0);
  const bool Template = First == u'`' || First == u'}';
  if (!Template && First != u'"' && First != u'\'')
    return false;
  const QChar Quote = Template ? QChar(u'`') : First;
  // Steps over the escapes: a quote that ends the piece closes it only when
  // it is no escaped one.
  for (qsizetype I = 1; I < Piece.size(); ++I) {
    if (Piece.at(I) == u'\\') {
      ++I;
      continue;
    }
    if (Piece.at(I) == Quote)
      return I != Piece.size() - 1;
    if (Template && Piece.at(I) == u'$' && I + 1 < Piece.size() && Piece.at(I + 1) == u'{')
      return false;
  }
  return true;
}

QString TScriptTokens::NameOf(const QString& Text, const TToken& Token)
{
  const QStringView Piece = TextOf(Text, Token);
  if (!Piece.contains(u'\\'))
    return Piece.toString();
  QString Name;
  for (qsizetype I = 0; I < Piece.size(); ++I) {
    if (Piece.at(I) != u'\\' || I + 1 >= Piece.size() || Piece.at(I + 1) != u'u') {
      Name += Piece.at(I);
      continue;
    }
    // \u{X...} or \uXXXX; anything else is no escape a name may hold,
    // and the name is taken as written (the parser refuses it).
    const bool Braced = I + 2 < Piece.size() && Piece.at(I + 2) == u'{';
    const qsizetype From = I + (Braced ? 3 : 2);
    const qsizetype To = Braced ? Piece.indexOf(u'}', From) : From + 4;
    if (To < 0 || To > Piece.size() || To == From)
      return Piece.toString();
    for (qsizetype J = From; J < To; ++J)
      if (!OWN::IsHexDigit(Piece.at(J)))
        return Piece.toString();
    const uint Code = Piece.mid(From, To - From).toUInt(nullptr, 16);
    if (Code > 0x10FFFF)
      return Piece.toString();
    const char32_t One[] = {char32_t(Code)};
    Name += QString::fromUcs4(One, 1);
    I = Braced ? To : To - 1;
  }
  return Name;
}

void TScriptTokens::PlaceOf(const QString& Text, qsizetype Offset, int& Line, int& Column)
{
  Line = 1;
  Column = 1;
  for (qsizetype I = 0; I < Offset && I < Text.size(); ++I) {
    const QChar C = Text.at(I);
    if (C == u'\r' && I + 1 < Offset && I + 1 < Text.size() && Text.at(I + 1) == u'\n')
      continue;
    if (IsLineEnd(C.unicode())) {
      ++Line;
      Column = 1;
    } else if (!C.isLowSurrogate() || I == 0 || !Text.at(I - 1).isHighSurrogate()) {
      ++Column;
    }
  }
}

std::vector<size_t> TScriptTokens::Closers(const QString& Text, const std::vector<TToken>& Tokens)
{
  const auto IsPunct = [&](size_t I, char16_t C) {
    return Tokens[I].Kind == TToken::Punct && TextOf(Text, Tokens[I]) == QStringView(&C, 1);
  };
  std::vector<size_t> Match(Tokens.size(), Tokens.size());
  std::vector<size_t> Open;
  for (size_t I = 0; I < Tokens.size(); ++I) {
    const bool Closes = IsPunct(I, u')') || IsPunct(I, u']') || IsPunct(I, u'}') || ClosesSubstitution(Text, Tokens[I]);
    if (Closes && !Open.empty()) {
      Match[Open.back()] = I;
      Open.pop_back();
    }
    if (IsPunct(I, u'(') || IsPunct(I, u'[') || IsPunct(I, u'{') || OpensSubstitution(Text, Tokens[I]))
      Open.push_back(I);
  }
  return Match;
}

bool TScriptTokens::IsReservedName(QStringView Word)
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

} // namespace Vantaro::Shared
