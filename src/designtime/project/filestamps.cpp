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
  if (Found != FStamps.constEnd())
    return *Found == Version;
  // Another name of a file this document read or wrote is that file: on a
  // file system that compares names without letter case, "About.xml" is
  // the "about.xml" a view renamed so had. The file system says whether two
  // names are one file, never their spelling.
  for (auto It = FStamps.constBegin(); It != FStamps.constEnd(); ++It)
    if (It.value() == Version && Shared::TSysUtils::AreOneName(FilePath, It.key()))
      return true;
  return false;
}

QString TFileStamps::OtherNameOf(const QString& FilePath) const
{
  if (FStamps.contains(FilePath))
    return QString();
  for (auto It = FStamps.constBegin(); It != FStamps.constEnd(); ++It)
    if (Shared::TSysUtils::AreOneName(FilePath, It.key()))
      return It.key();
  return QString();
}

bool TFileStamps::ChangedOnDisk(const QString& FilePath) const
{
  if (!FStamps.contains(FilePath))
    return false;
  const TDiskVersion Version = VersionOnDisk(FilePath);
  return Version.Kind != TDiskVersion::TKind::None && !MayReplace(FilePath, Version);
}

} // namespace Vantaro::Designtime
