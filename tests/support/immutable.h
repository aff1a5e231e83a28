#pragma once

#include "support/hangguard.h"

#include <QProcess>
#include <QString>

namespace Vantaro::Tests {

// Makes a file or folder immutable for the life of the object (chattr +i):
// nothing in an immutable folder can be removed or added, not even by root,
// for whom permissions do not count. Applied() is false where the file
// system or the user's rights do not allow it; a test then says so and
// skips.
class TImmutable
{
public:
  explicit TImmutable(const QString& Path) : FPath(Path) { FApplied = Chattr(QStringLiteral("+i")); }
  ~TImmutable()
  {
    if (FApplied)
      Chattr(QStringLiteral("-i"));
  }
  TImmutable(const TImmutable&) = delete;
  TImmutable& operator=(const TImmutable&) = delete;

  bool Applied() const { return FApplied; }

private:
  bool Chattr(const QString& Flag) const
  {
    QProcess Process;
    Process.start(QStringLiteral("chattr"), {Flag, FPath});
    return Process.waitForFinished(HangGuardMs) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
  }

  QString FPath;
  bool FApplied = false;
};

} // namespace Vantaro::Tests
