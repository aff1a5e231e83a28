#include "ollama/answergate.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QLocale>

namespace Vantaro::Ollama {

namespace {
namespace OWN {

QString CodePointName(char32_t Character)
{
  return QStringLiteral("U+%1").arg(uint(Character), 4, 16, QLatin1Char('0')).toUpper();
}

// Every control character but tab, line feed and carriage return: the C0
// set, DEL and the C1 set (U+0080 to U+009F), which no editor shows as it
// came and no text of a project keeps.
bool IsControl(char16_t Unit)
{
  if (Unit == u'\t' || Unit == u'\n' || Unit == u'\r')
    return false;
  return Unit < 0x20 || (Unit >= 0x7F && Unit <= 0x9F);
}

// Position counts the answer's characters from 1.
EAnswerRefused LoneSurrogateRefusal(qint64 Position, char16_t Unit)
{
  return EAnswerRefused(Shared::Format(Shared::Translate(QStringLiteral("The AI answer was refused: its character %d is %s, one half "
                                                        "of a surrogate pair without the other.")),
                               {Position, CodePointName(Unit)}));
}

} // namespace OWN
} // namespace

QString TAnswerGate::TooLongText()
{
  return Shared::Format(Shared::Translate(QStringLiteral("The AI answer was refused: it is longer than %s characters, the most an "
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
    if (OWN::IsControl(Unit))
      throw EAnswerRefused(Shared::Format(Shared::Translate(QStringLiteral("The AI answer was refused: its character %d is the control "
                                                           "character %s, which has no place in a text.")),
                                  {FChars, OWN::CodePointName(Unit)}));
    char32_t Character = Unit;
    if (QChar::isHighSurrogate(Unit) && QChar::isLowSurrogate(Text.at(I + 1).unicode()))
      Character = QChar::surrogateToUcs4(Unit, Text.at(++I).unicode());
    else if (QChar::isSurrogate(Unit))
      throw OWN::LoneSurrogateRefusal(FChars, Unit);
    if (QChar::isNonCharacter(Character))
      throw EAnswerRefused(Shared::Format(Shared::Translate(QStringLiteral("The AI answer was refused: its character %d is %s, a "
                                                           "noncharacter, which has no place in a text.")),
                                  {FChars, OWN::CodePointName(Character)}));
  }
  return Text;
}

void TAnswerGate::Finish() const
{
  if (!FWaiting.isEmpty())
    throw OWN::LoneSurrogateRefusal(FChars + 1, FWaiting.at(0).unicode());
}

} // namespace Vantaro::Ollama
