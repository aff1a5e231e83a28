#pragma once

#include <QByteArrayView>
#include <QString>

namespace Vantaro::Shared {

// Bytes that should be UTF-8 text and may not be: an answer of a server, a
// name the system gave. Stateless.
class TUtf8Bytes
{
public:
  TUtf8Bytes() = delete;

  // The index of the first byte of Bytes that is no part of a well-formed
  // UTF-8 character (a stray continuation byte, a sequence cut short, an
  // overlong form, a surrogate, a character past U+10FFFF); -1 when all of
  // Bytes is UTF-8.
  static qsizetype InvalidAt(QByteArrayView Bytes);
  // Bytes as text to show: what is UTF-8 decoded, and every byte that is no
  // part of a UTF-8 character written as \xNN, so that a name in another
  // encoding is shown byte for byte and never as replacement characters.
  static QString Shown(QByteArrayView Bytes);
};

} // namespace Vantaro::Shared
