#pragma once

#include <QByteArray>
#include <QtGlobal>

struct stat;

namespace Vantaro::Shared {

// What names one version of a file as the system keeps it: the file itself
// (its device and inode), its size, and its last modification and its last
// change, to the nanosecond. A file written again, in place or as a new file
// put in its place, has another one: the change time moves with every
// write, rename, new name or new time, and no program can set it back,
// while cp -p, tar x, unzip and rsync -a set the modification time into the
// past. Two identities are only ever compared for equality: "newer than" is
// a question a restored file answers wrongly.
struct TFileIdentity
{
  // False for no identity: nothing was looked at, or what was read may
  // have changed while it was read. It equals no other.
  bool Known = false;
  quint64 Device = 0;
  quint64 Inode = 0;
  qint64 Size = 0;
  qint64 ModifiedSeconds = 0;
  qint64 ModifiedNanoseconds = 0;
  qint64 ChangedSeconds = 0;
  qint64 ChangedNanoseconds = 0;

  static TFileIdentity Of(const struct stat& Status);
  // The identity as one line of ASCII ("" when not Known): what a cache
  // file keeps of the source it was made from.
  QByteArray Key() const;
  // The identity Key gave (none for any other text).
  static TFileIdentity FromKey(const QByteArray& Key);
  bool operator==(const TFileIdentity& Other) const = default;
};

} // namespace Vantaro::Shared
