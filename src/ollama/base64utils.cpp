#include "ollama/base64utils.h"

#include "ollama/ollamaerror.h"
#include "shared/textformat.h"

#include <QFile>
#include <QMimeDatabase>

namespace Vantaro::Ollama {

namespace {
namespace OWN {
constexpr qsizetype CharsPerLine = 76;
} // namespace OWN
}

TBase64Data TBase64Data::FromFile(const QString& FileName)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EOllamaError(Shared::Format(QStringLiteral("Cannot read the file %s: %s"), {FileName, file.errorString()}));
  TBase64Data result;
  result.ContentType = QMimeDatabase().mimeTypeForFile(FileName, QMimeDatabase::MatchExtension).name();
  result.Data = Encode(file.readAll());
  return result;
}

QString TBase64Data::Encode(const QByteArray& Bytes)
{
  const QByteArray plain = Bytes.toBase64();
  QString result;
  result.reserve(plain.size() + plain.size() / OWN::CharsPerLine * 2);
  for (qsizetype at = 0; at < plain.size(); at += OWN::CharsPerLine) {
    if (at > 0)
      result += QLatin1String("\r\n");
    result += QLatin1String(plain.mid(at, OWN::CharsPerLine));
  }
  return result;
}

} // namespace Vantaro::Ollama
