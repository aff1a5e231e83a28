#include "shared/fileidentity.h"

#include <QCryptographicHash>
#include <QList>

#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

constexpr qint64 NanosecondsPerSecond = 1000000000;

// A step short enough to be waited out where a file is read.
constexpr qint64 WaitedStep = 50 * 1000000;

qint64 Nanoseconds(const struct timespec& Time)
{
  return qint64(Time.tv_sec) * NanosecondsPerSecond + qint64(Time.tv_nsec);
}

constexpr QCryptographicHash::Algorithm DigestAlgorithm = QCryptographicHash::Blake2b_160;

// What the type of a file system tells of its change time.
enum class TChangeTime { Own, None, Unknown };

TChangeTime ChangeTimeOfType(unsigned long Type)
{
  switch (Type) {
  case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 alike
  case XFS_SUPER_MAGIC:
  case BTRFS_SUPER_MAGIC:
  case TMPFS_MAGIC:
  case RAMFS_MAGIC:
  case OVERLAYFS_SUPER_MAGIC:
  case F2FS_SUPER_MAGIC:
  case NFS_SUPER_MAGIC:
  case 0x2FC12FC1: // ZFS
  case 0xCA451A4E: // bcachefs
    return TChangeTime::Own;
  case MSDOS_SUPER_MAGIC: // FAT of every width, vfat included
  case EXFAT_SUPER_MAGIC:
    return TChangeTime::None;
  default:
    return TChangeTime::Unknown;
  }
}

// Asked of the file system at every look (one call, no disk read): a
// device number names another file system once a stick is swapped for
// another on the same port, so no answer is kept.
TChangeTime ChangeTimeOf(int Fd)
{
  struct statfs System{};
  if (::fstatfs(Fd, &System) != 0)
    return TChangeTime::Unknown;
  return ChangeTimeOfType(static_cast<unsigned long>(System.f_type));
}

// The step of a file system's clock, as the nanoseconds of a time it
// stamped show it (TFileIdentity::TimeStep).
qint64 StepOf(qint64 Nanoseconds)
{
  if (Nanoseconds == 0)
    return 2 * NanosecondsPerSecond;
  qint64 Step = 1;
  while (Nanoseconds % 10 == 0) {
    Nanoseconds /= 10;
    Step *= 10;
  }
  return Step;
}

} // namespace OWN
} // namespace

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

bool TFileIdentity::KeepsChangeTime(int Fd, const struct stat& Status)
{
  return Of(Status).KeepsChangeTime(Fd);
}

bool TFileIdentity::KeepsChangeTime(int Fd) const
{
  switch (OWN::ChangeTimeOf(Fd)) {
  case OWN::TChangeTime::Own: return true;
  case OWN::TChangeTime::None: return false;
  case OWN::TChangeTime::Unknown: break;
  }
  // A file system that keeps a change time of its own moves it at every
  // change after the file was written (a new name, new permissions, a time
  // set back), so it is one moment with the modification time only until
  // then; one that keeps none shows the two as one always.
  return ChangedSeconds != ModifiedSeconds || ChangedNanoseconds != ModifiedNanoseconds;
}

QByteArray TFileIdentity::DigestOf(QByteArrayView Bytes)
{
  return QCryptographicHash::hash(Bytes, OWN::DigestAlgorithm).toHex();
}

void TFileIdentity::TakeDigest(const QByteArray& Bytes)
{
  Digest = Bytes;
  Inode = 0;
}

QByteArray TFileIdentity::DigestOfFile(int Fd, qint64* Read)
{
  // A handle open for writing only (a file just written) is read through
  // one opened for reading from it: the same file, whatever its name now.
  int ReadFd = Fd;
  int Reopened = -1;
  const int Flags = ::fcntl(Fd, F_GETFL);
  if (Flags >= 0 && (Flags & O_ACCMODE) == O_WRONLY) {
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Fd);
    Reopened = ::open(Self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Reopened < 0)
      return QByteArray();
    ReadFd = Reopened;
  }
  QCryptographicHash Hash(OWN::DigestAlgorithm);
  QByteArray Buffer(qsizetype(1) << 16, Qt::Uninitialized);
  off_t At = 0;
  bool Failed = false;
  while (true) {
    const ssize_t Got = ::pread(ReadFd, Buffer.data(), size_t(Buffer.size()), At);
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0) {
      Failed = true;
      break;
    }
    if (Got == 0)
      break;
    Hash.addData(QByteArrayView(Buffer.constData(), qsizetype(Got)));
    At += Got;
  }
  if (Reopened >= 0)
    ::close(Reopened);
  if (Failed)
    return QByteArray();
  if (Read)
    *Read = qint64(At);
  return Hash.result().toHex();
}

TFileIdentity TFileIdentity::OfFile(int Fd, const struct stat& Status)
{
  TFileIdentity Identity = Of(Status);
  if (Identity.KeepsChangeTime(Fd))
    return Identity;
  qint64 Read = 0;
  const QByteArray Digest = DigestOfFile(Fd, &Read);
  struct stat After;
  if (Digest.isEmpty() || ::fstat(Fd, &After) != 0 || Of(After) != Identity || Read != Identity.Size)
    return TFileIdentity();
  Identity.TakeDigest(Digest);
  return Identity;
}

TFileIdentity TFileIdentity::AsRead(const struct stat& Status, const struct timespec& Began)
{
  return Settled(Status, Began) ? Of(Status) : TFileIdentity();
}

struct timespec TFileIdentity::Clock()
{
  // The coarse clock is the one the system stamps changes with (moving in
  // steps of a few milliseconds): a change stamped before its reading is
  // over.
  struct timespec Now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &Now);
  return Now;
}

qint64 TFileIdentity::TimeStep(const struct stat& Status)
{
  return OWN::StepOf(qint64(Status.st_ctim.tv_nsec));
}

bool TFileIdentity::Settled(const struct stat& Status, const struct timespec& Began)
{
  // A change stamped T was made before T + step; one made from Began on is
  // stamped Began rounded down to a step or later, which is after T only
  // when T + step is not after Began.
  return OWN::Nanoseconds(Status.st_ctim) + TimeStep(Status) <= OWN::Nanoseconds(Began);
}

bool TFileIdentity::ChangedSinceModified() const
{
  const qint64 Changed = ChangedSeconds * OWN::NanosecondsPerSecond + ChangedNanoseconds;
  const qint64 Modified = ModifiedSeconds * OWN::NanosecondsPerSecond + ModifiedNanoseconds;
  return Known && Changed - Modified > OWN::StepOf(ChangedNanoseconds);
}

bool TFileIdentity::ReadSettled(const std::function<bool(struct stat& Before, struct stat& After)>& ReadOnce,
                                TFileIdentity& Identity)
{
  Identity = TFileIdentity();
  struct stat Before;
  struct stat After;
  for (int Round = 0;; ++Round) {
    const struct timespec Began = Clock();
    if (!ReadOnce(Before, After))
      return false;
    const bool Unchanged = Of(Before) == Of(After);
    if (Unchanged && Settled(Before, Began)) {
      Identity = Of(Before);
      return true;
    }
    // A file that keeps changing has none.
    if (Round == 3)
      return true;
    if (!Unchanged)
      continue;
    // The step the change was stamped in: waited out when it is short,
    // unless the stamp lies ahead of the clock (another machine's, or a
    // clock set back), which no short wait ends.
    const qint64 Until = OWN::Nanoseconds(Before.st_ctim) + TimeStep(Before);
    if (Until - OWN::Nanoseconds(Began) > OWN::WaitedStep)
      return true;
    while (OWN::Nanoseconds(Clock()) < Until) {
      const struct timespec Millisecond{0, 1000000};
      ::nanosleep(&Millisecond, nullptr);
    }
  }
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
  if (!Digest.isEmpty())
    Key += ':' + Digest;
  return Key;
}

TFileIdentity TFileIdentity::FromKey(const QByteArray& Key)
{
  const QList<QByteArray> Parts = Key.split(':');
  if (Parts.size() != 5 && Parts.size() != 6)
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
  if (Parts.size() == 6) {
    Identity.Digest = Parts.at(5);
    if (Identity.Digest.isEmpty() || QByteArray::fromHex(Identity.Digest).toHex() != Identity.Digest)
      return TFileIdentity();
  }
  Identity.Known = true;
  return Identity;
}

} // namespace Vantaro::Shared
