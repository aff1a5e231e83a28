#include "shared/utf8bytes.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The length of the well-formed UTF-8 character at Bytes[At]; 0 when none
// starts there.
qsizetype CharacterLength(QByteArrayView Bytes, qsizetype At)
{
  const uchar Lead = uchar(Bytes.at(At));
  if (Lead < 0x80)
    return 1;
  // The continuation bytes a lead announces, and the range its second byte
  // must fall in: narrower than 80..BF where a wider one would give an
  // overlong form, a surrogate or a character past U+10FFFF.
  int More = 0;
  uchar Low = 0x80;
  uchar High = 0xBF;
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    More = 1;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    More = 2;
    Low = Lead == 0xE0 ? 0xA0 : 0x80;
    High = Lead == 0xED ? 0x9F : 0xBF;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    More = 3;
    Low = Lead == 0xF0 ? 0x90 : 0x80;
    High = Lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  for (int K = 1; K <= More; ++K) {
    if (At + K >= Bytes.size())
      return 0;
    const uchar Next = uchar(Bytes.at(At + K));
    if (K == 1 ? (Next < Low || Next > High) : (Next < 0x80 || Next > 0xBF))
      return 0;
  }
  return 1 + More;
}

} // namespace OWN
} // namespace

qsizetype TUtf8Bytes::InvalidAt(QByteArrayView Bytes)
{
  for (qsizetype I = 0; I < Bytes.size();) {
    const qsizetype Length = OWN::CharacterLength(Bytes, I);
    if (Length == 0)
      return I;
    I += Length;
  }
  return -1;
}

QString TUtf8Bytes::Shown(QByteArrayView Bytes)
{
  QString Text;
  qsizetype From = 0;
  for (qsizetype I = 0; I < Bytes.size();) {
    const qsizetype Length = OWN::CharacterLength(Bytes, I);
    if (Length > 0) {
      I += Length;
      continue;
    }
    Text += QString::fromUtf8(Bytes.sliced(From, I - From));
    Text += QStringLiteral("\\x") + QString::number(uchar(Bytes.at(I)), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    From = ++I;
  }
  return Text + QString::fromUtf8(Bytes.sliced(From));
}

} // namespace Vantaro::Shared
