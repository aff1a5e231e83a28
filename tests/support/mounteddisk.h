#pragma once

#include <QProcess>
#include <QString>

namespace Vantaro::Tests {

// A file system of its own for a test, made on an image file in the test's
// folder and mounted in a mount namespace of its own: the mount ends with
// the shell that holds it, when the test ends however it ends. The test's
// own process sees it through Outer (the shell's root); a program started
// through Enter runs in the namespace and sees it at Root.
//
// The kinds are the disks users really have beside the build machine's:
// - WholeSeconds: ext4 made with inodes of 128 bytes, whose times hold no
//   fraction of a second (old ext4, many shares);
// - ExFat: exFAT through FUSE (exfat-fuse on a loop device), as USB sticks
//   and memory cards are formatted: names compared without letter case,
//   and the change time is the modification time, which programs set.
class TMountedDisk
{
public:
  enum class TKind { WholeSeconds, ExFat };

  // Makes and mounts the disk at Work + "/disk"; Missing() says why not.
  TMountedDisk(const QString& Work, TKind Kind);
  ~TMountedDisk();
  TMountedDisk(const TMountedDisk&) = delete;
  TMountedDisk& operator=(const TMountedDisk&) = delete;

  // Why there is none here (for GTEST_SKIP); "" when it is mounted.
  const QString& Missing() const { return FMissing; }
  // The mount point, as a program in the namespace sees it.
  const QString& Root() const { return FRoot; }
  // The process whose mount namespace the disk is mounted in.
  qint64 Namespace() const { return FShell.processId(); }
  // What the test puts before a path of the namespace to reach it.
  QString Through() const;
  QString Outer(const QString& Inner) const { return Through() + Inner; }
  // Makes Process (set up with its program and arguments) start in the
  // namespace (nsenter).
  void Enter(QProcess& Process) const;

private:
  QString FRoot;
  QString FMissing;
  QProcess FShell;
};

} // namespace Vantaro::Tests
