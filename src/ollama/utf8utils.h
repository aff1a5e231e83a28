#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Vantaro::Ollama {

// UTF-8 without a byte-order mark, both ways: the server reads the request
// body as plain UTF-8, and text taken from an answer must never start with a
// stray U+FEFF (a mark at the start of a chunk would end up inside the
// answer's first word).
class TUTF8NotBoundEncoding
{
public:
  static QByteArray GetPreamble() { return {}; }
  static QByteArray GetBytes(const QString& Text) { return Text.toUtf8(); }
  static QString GetString(const QByteArray& Bytes);

  // Why Bytes, a line or an event of an answer, is not UTF-8 text, as a
  // clause naming the first byte that is no part of a character ("its byte
  // 7, 0xE9, is no part of a UTF-8 character"); "" when it is UTF-8.
  static QString Problem(QByteArrayView Bytes);
};

} // namespace Vantaro::Ollama
