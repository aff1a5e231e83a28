#include "designtime/project/filestamps.h"

#include "shared/sysutils.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace Vantaro::Designtime {

QByteArray TFileStamps::DigestOf(const QByteArray& Bytes)
{
  return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256);
}

void TFileStamps::Record(const QString& FilePath, const QByteArray& Bytes)
{
  FStamps.insert(FilePath, TStamp{Bytes.size(), DigestOf(Bytes)});
}

void TFileStamps::Forget(const QString& FilePath)
{
  FStamps.remove(FilePath);
}

void TFileStamps::Move(const QString& From, const QString& To)
{
  const auto Found = FStamps.constFind(From);
  if (Found == FStamps.constEnd())
    return;
  const TStamp Stamp = *Found;
  FStamps.remove(From);
  FStamps.insert(To, Stamp);
}

bool TFileStamps::ChangedOnDisk(const QString& FilePath) const
{
  const auto Found = FStamps.constFind(FilePath);
  if (Found == FStamps.constEnd())
    return false;
  const QFileInfo Info(FilePath);
  if (!Info.exists())
    return false;
  if (!Info.isFile() || Info.size() != Found->Size)
    return true;
  // Read no more than the recorded size allows: a file that grew meanwhile
  // is refused by the reader, and that too is a change.
  QByteArray Bytes;
  QString Error;
  if (!Shared::TSysUtils::ReadRegularFile(FilePath, Found->Size, Bytes, Error))
    return true;
  return Bytes.size() != Found->Size || DigestOf(Bytes) != Found->Digest;
}

} // namespace Vantaro::Designtime
