#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <ctime>
#include <functional>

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
//
// The change time moves only as far as its file system's clock steps: a
// nanosecond on most, a whole second on ext4 made with small inodes, on FAT,
// exFAT sticks and many network shares. A file written again in the step of
// its last change keeps its identity, so what was read of it is taken as a
// version only once that step lay behind the moment the read began
// (ReadSettled); until then it is read again at the next compile, as
// version-control tools treat racily clean files.
//
// Some file systems keep no change time of their own: on FAT and exFAT (USB
// sticks, cards) the change time is the modification time, which touch,
// cp -p, rsync -a and unzip set back. There a file rewritten with as many
// bytes and its old time put back keeps every part of the identity above,
// so an identity taken there also holds a digest of the file's bytes, read
// through the handle it was taken from (Digest; see OfFile).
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
  // A digest of the file's bytes (DigestOf) where its file system keeps no
  // change time of its own (KeepsChangeTime false); empty elsewhere. Such
  // an identity holds no inode (Inode 0): those file systems number a file
  // by its name or its place in the folder (FAT, and exFAT through FUSE,
  // give each name looked up a number of its own), so the number of a file
  // renamed into its place differs from the one a later look gives it.
  QByteArray Digest;

  // The parts the system shows of a file of Status: no digest. Where the
  // file system keeps no change time of its own, an identity of these parts
  // alone equals no identity OfFile takes there.
  static TFileIdentity Of(const struct stat& Status);
  // Of(Status) of the open regular file Fd, with the digest of its bytes
  // read through Fd where its file system keeps no change time of its own;
  // none when those bytes cannot be read, or when the file changed while
  // they were read.
  static TFileIdentity OfFile(int Fd, const struct stat& Status);
  // Whether the file system of the open file Fd (of Status) keeps a change
  // time that only the system sets: known by the file system's type (the
  // ext family, XFS, Btrfs, tmpfs, overlays, ZFS, F2FS, NFS: yes; FAT and
  // exFAT: no); of any other type (FUSE, shares) only where the change time
  // of Status differs from its modification time, which no file system
  // without a change time of its own shows.
  static bool KeepsChangeTime(int Fd, const struct stat& Status);
  // KeepsChangeTime of the file of this identity, open as Fd.
  bool KeepsChangeTime(int Fd) const;
  // The digest an identity holds of Bytes.
  static QByteArray DigestOf(QByteArrayView Bytes);
  // This identity known by Digest, a digest of its bytes (see Digest).
  void TakeDigest(const QByteArray& Digest);
  // DigestOf the bytes of the open regular file Fd (open for reading, or
  // for writing only), read from its start (its offset left as it was);
  // empty when they cannot be read.
  static QByteArray DigestOfFile(int Fd, qint64* Read = nullptr);
  // Of(Status), looked at or read from at Began (Clock) or later; none
  // while a write in the step of the file's last change could still leave
  // every part of it as it is (Settled).
  static TFileIdentity AsRead(const struct stat& Status, const struct timespec& Began);
  // The clock the system stamps a file's changes with, read now: the
  // moment a look or a read begins.
  static struct timespec Clock();
  // The step of the clock of the file system that stamped Status, in
  // nanoseconds, as its change time shows it: a file system stamps every
  // time in whole steps of its own, so the zeros that end the nanoseconds
  // bound it. None at all is a clock of whole seconds, or of two (FAT);
  // two seconds are taken.
  static qint64 TimeStep(const struct stat& Status);
  // Whether a file of Status, read from at Began or later, can no longer
  // change unseen: its last change lies a step of its clock before Began.
  static bool Settled(const struct stat& Status, const struct timespec& Began);
  // Whether the file changed after its last modification in a way its
  // modification time does not show: its change is stamped later than its
  // modification by more than a step of its clock (TimeStep), as after a
  // new name or new rights, and after cp -p, tar x, rsync -a or touch -d,
  // which set the modification time back. A write stamps both in one step.
  // Its modification time then names no version: the same time may have
  // stood on other bytes.
  bool ChangedSinceModified() const;
  // Reads a file through ReadOnce, which reads it whole (again at each
  // call) and gives what its handle showed before the first byte and after
  // the last: Identity is the identity of what it read, or none when the
  // file changed while it was read, or when it was read in the step of its
  // last change. A step of milliseconds is waited out and the file read
  // again; a coarser one is not waited for: what is made of the read is
  // taken for current at no later compile, which reads the file again.
  // False (Identity none) when ReadOnce failed.
  static bool ReadSettled(const std::function<bool(struct stat& Before, struct stat& After)>& ReadOnce,
                          TFileIdentity& Identity);
  // The identity as one line of ASCII ("" when not Known): what a cache
  // file keeps of the source it was made from. The digest, where there is
  // one, is its last field.
  QByteArray Key() const;
  // The identity Key gave (none for any other text).
  static TFileIdentity FromKey(const QByteArray& Key);
  bool operator==(const TFileIdentity& Other) const = default;
};

} // namespace Vantaro::Shared
