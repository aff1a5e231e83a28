#include "designtime/project/filestamps.h"

#include "shared/sysutils.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace Vantaro::Designtime {

TDiskVersion TFileStamps::VersionOf(const QByteArray& Bytes)
{
  return TDiskVersion{TDiskVersion::TKind::File, QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256)};
}

TDiskVersion TFileStamps::VersionOnDisk(const QString& FilePath)
{
  const QFileInfo Info(FilePath);
  if (!Info.exists() && !Info.isSymLink())
    return TDiskVersion();
  // Checked before anything is opened (ReadRegularFile checks again).
  if (!Info.isFile())
    return TDiskVersion{TDiskVersion::TKind::Other, {}};
  QByteArray Bytes;
  QString Error;
  if (!Shared::TSysUtils::ReadRegularFile(FilePath, Shared::TSysUtils::MaxProjectFileSize, Bytes, Error))
    return TDiskVersion{TDiskVersion::TKind::Other, {}};
  return VersionOf(Bytes);
}

void TFileStamps::Record(const QString& FilePath, const QByteArray& Bytes)
{
  FStamps.insert(FilePath, VersionOf(Bytes));
}

void TFileStamps::Move(const QString& From, const QString& To)
{
  const auto Found = FStamps.constFind(From);
  if (Found == FStamps.constEnd())
    return;
  const TDiskVersion Stamp = *Found;
  FStamps.remove(From);
  FStamps.insert(To, Stamp);
}

bool TFileStamps::MayReplace(const QString& FilePath, const TDiskVersion& Version) const
{
  if (Version.Kind == TDiskVersion::TKind::None)
    return true;
  const auto Found = FStamps.constFind(FilePath);
  return Found != FStamps.constEnd() && *Found == Version;
}

bool TFileStamps::ChangedOnDisk(const QString& FilePath) const
{
  if (!FStamps.contains(FilePath))
    return false;
  const TDiskVersion Version = VersionOnDisk(FilePath);
  return Version.Kind != TDiskVersion::TKind::None && !MayReplace(FilePath, Version);
}

} // namespace Vantaro::Designtime
