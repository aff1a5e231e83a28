#include "shared/fileidentity.h"

#include <QList>

#include <sys/stat.h>

namespace Vantaro::Shared {

TFileIdentity TFileIdentity::Of(const struct stat& Status)
{
  TFileIdentity Identity;
  Identity.Known = true;
  Identity.Device = quint64(Status.st_dev);
  Identity.Inode = quint64(Status.st_ino);
  Identity.Size = qint64(Status.st_size);
  Identity.ModifiedSeconds = qint64(Status.st_mtim.tv_sec);
  Identity.ModifiedNanoseconds = qint64(Status.st_mtim.tv_nsec);
  Identity.ChangedSeconds = qint64(Status.st_ctim.tv_sec);
  Identity.ChangedNanoseconds = qint64(Status.st_ctim.tv_nsec);
  return Identity;
}

QByteArray TFileIdentity::Key() const
{
  if (!Known)
    return QByteArray();
  QByteArray Key;
  Key.reserve(80);
  Key += QByteArray::number(Device, 16) + ':' + QByteArray::number(Inode, 16) + ':' + QByteArray::number(Size) + ':' +
         QByteArray::number(ModifiedSeconds) + '.' + QByteArray::number(ModifiedNanoseconds) + ':' +
         QByteArray::number(ChangedSeconds) + '.' + QByteArray::number(ChangedNanoseconds);
  return Key;
}

TFileIdentity TFileIdentity::FromKey(const QByteArray& Key)
{
  const QList<QByteArray> Parts = Key.split(':');
  if (Parts.size() != 5)
    return TFileIdentity();
  const QList<QByteArray> Modified = Parts.at(3).split('.');
  const QList<QByteArray> Changed = Parts.at(4).split('.');
  if (Modified.size() != 2 || Changed.size() != 2)
    return TFileIdentity();
  bool Ok[7] = {};
  TFileIdentity Identity;
  Identity.Device = Parts.at(0).toULongLong(&Ok[0], 16);
  Identity.Inode = Parts.at(1).toULongLong(&Ok[1], 16);
  Identity.Size = Parts.at(2).toLongLong(&Ok[2]);
  Identity.ModifiedSeconds = Modified.at(0).toLongLong(&Ok[3]);
  Identity.ModifiedNanoseconds = Modified.at(1).toLongLong(&Ok[4]);
  Identity.ChangedSeconds = Changed.at(0).toLongLong(&Ok[5]);
  Identity.ChangedNanoseconds = Changed.at(1).toLongLong(&Ok[6]);
  for (const bool Read : Ok)
    if (!Read)
      return TFileIdentity();
  Identity.Known = true;
  return Identity;
}

} // namespace Vantaro::Shared
