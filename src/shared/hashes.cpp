#include "shared/hashes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

QCryptographicHash::Algorithm QtAlgorithm(THashAlgorithm Algorithm)
{
  switch (Algorithm) {
  case haMD5:
    return QCryptographicHash::Md5;
  case haSHA1:
    return QCryptographicHash::Sha1;
  case haSHA256:
    return QCryptographicHash::Sha256;
  case haSHA384:
    return QCryptographicHash::Sha384;
  case haSHA512:
    return QCryptographicHash::Sha512;
  default:
    throw EUknowAlgorithmException(QStringLiteral("Unknow algorithm"));
  }
}

// Working is False again whenever a digest operation returns or throws.
class TWorkingGuard
{
public:
  explicit TWorkingGuard(std::atomic<bool>& Flag) : FFlag(Flag) { FFlag = true; }
  ~TWorkingGuard() { FFlag = false; }
  TWorkingGuard(const TWorkingGuard&) = delete;
  TWorkingGuard& operator=(const TWorkingGuard&) = delete;

private:
  std::atomic<bool>& FFlag;
};

} // namespace OWN
} // namespace

void THashes::SetKBBuffer(int Value)
{
  // A buffer of 0 bytes would read nothing and hash an empty input.
  FKBBuffer = Value > 0 ? Value : 10240;
}

void THashes::Abort()
{
  FAbort = true;
  FWorking = false;
}

QString THashes::CalcStringHash(const QString& Str, THashAlgorithm Algorithm)
{
  OWN::QtAlgorithm(Algorithm); // an unknown algorithm throws before anything starts
  QByteArray bytes = Str.toUtf8();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return CalcStreamHash(buffer, Algorithm);
}

QString THashes::CalcFileHash(const QString& FilePath, THashAlgorithm Algorithm)
{
  OWN::QtAlgorithm(Algorithm);
  const QFileInfo info(FilePath);
  if (!info.exists() || info.isDir())
    return QString();
  QFile file(FilePath);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\". %s"), {FilePath, file.errorString()}));
  return CalcStreamHash(file, Algorithm);
}

QString THashes::CalcStreamHash(QIODevice& Stream, THashAlgorithm Algorithm)
{
  const QCryptographicHash::Algorithm algorithm = OWN::QtAlgorithm(Algorithm);
  FAbort = false;
  OWN::TWorkingGuard working(FWorking);
  QString result;

  QCryptographicHash hash(algorithm);
  const qint64 size = Stream.size();
  if (OnWorkBegin)
    OnWorkBegin(this, size);

  // One buffer per computation; no larger than what a stream of known size
  // still holds, so short texts do not allocate the full 10 MiB.
  qint64 bufferSize = qint64(FKBBuffer) * 1024;
  if (!Stream.isSequential())
    bufferSize = qBound<qint64>(1, size - Stream.pos(), bufferSize);
  QByteArray buffer(bufferSize, Qt::Uninitialized);

  qint64 total = 0;
  bool failed = false;
  while (!FAbort) {
    const qint64 count = Stream.read(buffer.data(), buffer.size());
    if (count < 0) {
      // A read error must not pass off the digest of a truncated input.
      failed = true;
      break;
    }
    if (count == 0) {
      if (!Stream.isSequential() || Stream.atEnd() || !Stream.waitForReadyRead(-1)) {
        result = QString::fromLatin1(hash.result().toHex());
        break;
      }
      continue;
    }
    total += count;
    hash.addData(QByteArrayView(buffer.constData(), count));
    if (OnWork)
      OnWork(this, total);
  }
  if (FAbort) {
    result.clear();
    if (OnAbort)
      OnAbort(this);
  } else {
    if (failed && OnError)
      OnError(this);
    if (OnWorkEnd)
      OnWorkEnd(this);
  }
  return result;
}

} // namespace Vantaro::Shared
