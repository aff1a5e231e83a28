#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace Vantaro::Shared {

// The tokens of a piece of classic script, as far as the compiler's own
// readings of code need to tell them apart (the forms its parser is older
// than, the names a value reads, where a value goes wrong): names (keywords
// among them), punctuators (the longest one JavaScript has at each place:
// "=>", "&&=", "?."), literals (strings, numbers, patterns and the pieces
// of a template), and, when asked for, comments (HTML-like ones of classic
// scripts too: "<!--" anywhere, "-->" first on its line).
//
// It does not judge the piece: on what it can't read it goes on a character
// further, and the parser says what is wrong. A `/` after a closing brace is
// taken to start a pattern (as after a block).
class TScriptTokens
{
public:
  TScriptTokens() = delete;

  struct TToken
  {
    enum TKind { Name, Punct, Literal, Comment } Kind;
    qsizetype Start;
    qsizetype End;
    // A line ends between the token before and this one.
    bool LineBefore;
    // The innermost brace around the token opens the body of a `switch`.
    bool InSwitchBody;
  };

  static std::vector<TToken> Read(const QString& Text, bool WithComments = false);

  // What a token is, read from its text.
  static QStringView TextOf(const QString& Text, const TToken& Token)
  {
    return QStringView(Text).mid(Token.Start, Token.End - Token.Start);
  }
  // A piece of a template that opens a substitution ("`a${", "}b${").
  static bool OpensSubstitution(const QString& Text, const TToken& Token);
  // A piece of a template that closes a substitution ("}b`", "}b${").
  static bool ClosesSubstitution(const QString& Text, const TToken& Token);
  // A string or a template that ends without its closing quote.
  static bool IsUnclosedLiteral(const QString& Text, const TToken& Token);
  // A name's text with its escapes (\u0041, \u{41}) read.
  static QString NameOf(const QString& Text, const TToken& Token);
  // For each of Tokens (read from Text), the index of the token that
  // closes it when it opens a bracket or a template's substitution,
  // Tokens.size() otherwise (and for one never closed).
  static std::vector<size_t> Closers(const QString& Text, const std::vector<TToken>& Tokens);

  // The line (from 1; CR LF is one break) and the column (characters from
  // 1) of Offset in Text.
  static void PlaceOf(const QString& Text, qsizetype Offset, int& Line, int& Column);

  static bool IsLineEnd(char32_t C) { return C == U'\n' || C == U'\r' || C == 0x2028 || C == 0x2029; }
  // Words that can never name a binding or be read as a variable.
  static bool IsReservedName(QStringView Word);
};

} // namespace Vantaro::Shared
