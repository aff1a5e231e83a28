#include "ollama/utf8utils.h"

#include "shared/textformat.h"
#include "shared/utf8bytes.h"

namespace Vantaro::Ollama {

QString TUTF8NotBoundEncoding::GetString(const QByteArray& Bytes)
{
  static const QByteArray Bom("\xEF\xBB\xBF");
  return QString::fromUtf8(Bytes.startsWith(Bom) ? Bytes.mid(Bom.size()) : Bytes);
}

QString TUTF8NotBoundEncoding::Problem(QByteArrayView Bytes)
{
  const qsizetype At = Shared::TUtf8Bytes::InvalidAt(Bytes);
  if (At < 0)
    return QString();
  return Shared::Format(QStringLiteral("its byte %d, 0x%.2X, is no part of a UTF-8 character"),
                        {qint64(At + 1), uint(uchar(Bytes.at(At)))});
}

} // namespace Vantaro::Ollama
