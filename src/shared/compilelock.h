#pragma once

#include <QByteArray>
#include <QString>

namespace Vantaro::Shared {

// The compile lock of a project folder: one compile at a time writes its
// cache (__cache/) and its output (compiled/), which every project file of
// the folder shares, from the command line or from the environment, in this
// process or another. Two at once appended the app style to shared.css
// twice, or deleted files the other was about to read.
//
// The lock is the system's lock on the file "__compile.lock" in the project
// folder, taken without waiting and held while the object lives; the file
// is there only meanwhile. The system drops the lock of a process that ends
// in any way, so a killed compile never blocks the next one (QLockFile
// would guess that from process ids and flush its file to the disk at
// every compile).
class TCompileLock
{
public:
  // Takes the lock of the folder of the project file AppFilePath.
  explicit TCompileLock(const QString& AppFilePath);
  ~TCompileLock();
  TCompileLock(const TCompileLock&) = delete;
  TCompileLock& operator=(const TCompileLock&) = delete;

  // Another compile holds the lock: this one must not run.
  bool Busy() const { return FBusy; }
  // Something that is no file (a folder, a socket) stands at the lock's
  // name: no compile can take the lock there, and none may run without it.
  bool Blocked() const { return FBlocked; }
  // This object holds the lock. Neither Held, Busy nor Blocked when the
  // folder takes no lock (no permission to create the file, a file system
  // without locks): the compile then runs without one, as it always did,
  // and must not touch what another compile may be writing.
  bool Held() const { return FHandle >= 0; }
  // The lock's file was there when this object took the lock: the compile
  // before ended without letting go (killed, the system stopped) and may
  // have left half-written files behind. Only then is there anything to
  // sweep: a compile that ends removes the file, whatever its outcome.
  bool TakenOverFromAnUnfinishedRun() const { return FTakenOver; }
  // Why a compile must not run (translated): BusyMessage, or the entry
  // that blocks the lock named; empty when it may run.
  QString Refusal() const;
  // The lock is the one of the folder of the project file AppFilePath.
  bool Covers(const QString& AppFilePath) const;
  // Why a compile of a Busy project does not run (translated).
  static QString BusyMessage();

private:
  QByteArray FPath;
  int FHandle = -1;
  bool FBusy = false;
  bool FBlocked = false;
  bool FTakenOver = false;
};

} // namespace Vantaro::Shared
