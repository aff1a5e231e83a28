#pragma once

#include "shared/exceptions.h"

#include <QString>
#include <QtGlobal>

namespace Vantaro::Ollama {

// An AI answer was refused; the message says why (translated, shown as it
// stands).
class EAnswerRefused : public Shared::EVantaroError
{
public:
  using EVantaroError::EVantaroError;
  QString ClassName() const override { return QStringLiteral("EAnswerRefused"); }
};

// The one rule on what an AI answer may be, whatever the task and the
// provider: at most MaxChars characters, and only text that every place an
// answer goes (an editor, the chat page, a translation of the project) keeps
// as it came, so no control character but tab, line feed and carriage
// return (DEL and U+0080 to U+009F are control characters too), no half of
// a surrogate pair, and no noncharacter (U+FFFE, U+FFFF, U+FDD0 to U+FDEF
// and the last two of every plane: a saved project drops the first two, and
// the editors take U+FDD0 and U+FDD1 for marks of their own). An answer is
// fed to it piece by piece as it streams, and refused at the first piece
// that breaks the rule.
class TAnswerGate
{
public:
  // Characters (code points: a pair of surrogates is one). Hundreds of
  // times what a model writes for a task here (a few thousand tokens), and
  // small enough for the editors to show an answer that is one paragraph
  // of this size: each addition to a paragraph lays all of it out again,
  // and that grows faster than the paragraph.
  static constexpr qsizetype MaxChars = 2 * 1024 * 1024;
  // The longest line of a streamed answer a client reads: one JSON chunk
  // may write every character of the answer as escapes (two of six bytes
  // for a character beyond the first plane), besides its other members, so
  // a longer line holds more than MaxChars characters. It is refused before
  // it is whole: an endless line never fills the memory.
  static constexpr qsizetype MaxLineBytes = 12 * MaxChars + 64 * 1024;

  // Piece as far as it may be shown now: a high surrogate at its end waits
  // for its low half, which starts the next piece. Throws EAnswerRefused.
  QString Take(const QString& Piece);
  // The answer is complete: throws EAnswerRefused when a high surrogate
  // still waits for its other half.
  void Finish() const;
  // UTF-16 units of the pieces taken so far.
  qsizetype Taken() const { return FUnits; }

  // The refusal of an answer longer than MaxChars.
  static QString TooLongText();

private:
  qsizetype FUnits = 0;
  // Characters passed so far, the waiting high surrogate not among them.
  qsizetype FChars = 0;
  // A high surrogate that ended the last piece.
  QString FWaiting;
};

} // namespace Vantaro::Ollama
