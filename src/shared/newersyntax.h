#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace Vantaro::Shared {

// What the target browser parses and the compiler's script parser, an older
// engine with an older Unicode, cannot read: `using` and `await using`
// declarations, and identifiers holding characters its Unicode does not
// have as identifier characters (those of the browser's tables,
// TTargetIdentifiers, that the parser itself says it refuses).
//
// Rewrite gives the piece with each such form replaced by one the older
// parser reads and that is valid exactly where the form is: a `using`
// declaration becomes a `const` one (refused where a `const` is; left as it
// is where only `using` is refused: directly in a `case` clause, before
// `in`, with a pattern), an `await using` one a `const` one whose binding
// needs `await` to be an operator, and each such character a character the
// parser knows in the same role (one per character, none the piece holds,
// so that names stay told apart). Lines stay where they are: a problem
// found in the rewritten piece stands on the line the piece has it on.
class TNewerSyntax
{
public:
  TNewerSyntax() = delete;

  // Whether the older parser reads the code point C as an identifier
  // character: at an identifier's start when Start, else after it.
  using TParserKnows = std::function<bool(char32_t C, bool Start)>;

  struct TRewritten
  {
    QString Text;
    // Each stand-in put for a character, with the character (as written,
    // an escape or the character itself): a message about the rewritten
    // piece is given back in the piece's own characters.
    QList<QPair<QString, QString>> StandIns;
  };

  static TRewritten Rewrite(const QString& Piece, const TParserKnows& Knows);
};

} // namespace Vantaro::Shared
