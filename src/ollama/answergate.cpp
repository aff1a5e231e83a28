#include "ollama/answergate.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QLocale>

namespace Vantaro::Ollama {

using Shared::Format;
using Shared::Translate;

namespace {
namespace OWN {

QString CodePointName(char16_t Unit)
{
  return QStringLiteral("U+%1").arg(uint(Unit), 4, 16, QLatin1Char('0')).toUpper();
}

// Position counts the answer's characters from 1.
EAnswerRefused LoneSurrogateRefusal(qint64 Position, char16_t Unit)
{
  return EAnswerRefused(Format(Translate(QStringLiteral("The AI answer was refused: its character %d is %s, one half "
                                                        "of a surrogate pair without the other.")),
                               {Position, CodePointName(Unit)}));
}

} // namespace OWN
} // namespace

QString TAnswerGate::TooLongText()
{
  return Format(Translate(QStringLiteral("The AI answer was refused: it is longer than %s characters, the most an "
                                         "answer may hold, and the rest of it was not read.")),
                {QLocale(QLocale::English).toString(qlonglong(MaxChars))});
}

QString TAnswerGate::Take(const QString& Piece)
{
  // A character is one or two units: a piece of more than twice the room
  // left is too long whatever it holds, and is not looked at.
  if (Piece.size() / 2 > MaxChars - FChars)
    throw EAnswerRefused(TooLongText());
  FUnits += Piece.size();
  QString Text = FWaiting + Piece;
  FWaiting.clear();
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const char16_t Unit = Text.at(I).unicode();
    if (QChar::isHighSurrogate(Unit) && I + 1 == Text.size()) {
      FWaiting = Text.right(1);
      Text.chop(1);
      break;
    }
    // FChars is now the position of this character, counted from 1.
    if (++FChars > MaxChars)
      throw EAnswerRefused(TooLongText());
    if (Unit < 0x20 && Unit != u'\t' && Unit != u'\n' && Unit != u'\r')
      throw EAnswerRefused(Format(Translate(QStringLiteral("The AI answer was refused: its character %d is the control "
                                                           "character %s, which has no place in a text.")),
                                  {FChars, OWN::CodePointName(Unit)}));
    if (QChar::isHighSurrogate(Unit) && QChar::isLowSurrogate(Text.at(I + 1).unicode())) {
      ++I;
      continue;
    }
    if (QChar::isSurrogate(Unit))
      throw OWN::LoneSurrogateRefusal(FChars, Unit);
  }
  return Text;
}

void TAnswerGate::Finish() const
{
  if (!FWaiting.isEmpty())
    throw OWN::LoneSurrogateRefusal(FChars + 1, FWaiting.at(0).unicode());
}

} // namespace Vantaro::Ollama
