#pragma once

#include <QByteArray>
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
  // file keeps of the source it was made from.
  QByteArray Key() const;
  // The identity Key gave (none for any other text).
  static TFileIdentity FromKey(const QByteArray& Key);
  bool operator==(const TFileIdentity& Other) const = default;
};

} // namespace Vantaro::Shared
