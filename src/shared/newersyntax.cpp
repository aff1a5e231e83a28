#include "shared/newersyntax.h"

#include "shared/scripttokens.h"
#include "shared/targetidentifiers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// ---- Characters -------------------------------------------------------------------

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

// ---- Declarations -------------------------------------------------------------------

using TToken = TScriptTokens::TToken;

// `using x` and `await using x` declarations rewritten as `const` ones.
void RewriteUsingDeclarations(TNewerSyntax::TRewritten& Result)
{
  const QString& Text = Result.Text;
  if (!Text.contains(QLatin1String("using")))
    return;
  const std::vector<TToken> Tokens = TScriptTokens::Read(Text);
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
    if (Binding.LineBefore || Binding.Kind != TToken::Name || TScriptTokens::IsReservedName(Word(Binding)) ||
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
