#include "ollama/utf8utils.h"

namespace Vantaro::Ollama {

QString TUTF8NotBoundEncoding::GetString(const QByteArray& Bytes)
{
  static const QByteArray Bom("\xEF\xBB\xBF");
  return QString::fromUtf8(Bytes.startsWith(Bom) ? Bytes.mid(Bom.size()) : Bytes);
}

} // namespace Vantaro::Ollama
