#include "shared/compilelock.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QByteArray LockPathOf(const QString& AppFilePath)
{
  return QFile::encodeName(QFileInfo(AppFilePath).absolutePath() + QLatin1String("/__compile.lock"));
}

bool SameInode(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

} // namespace OWN
} // namespace

TCompileLock::TCompileLock(const QString& AppFilePath) : FPath(OWN::LockPathOf(AppFilePath))
{
  // The holder removes the file before it lets go, so a file opened just
  // before may be gone when it is locked: the lock counts only on the file
  // the name still gives. A few rounds settle any race.
  for (int Round = 0; Round < 100; ++Round) {
    // Never through a link: a project from elsewhere may carry one here.
    // Made anew, or else found: left by a run that did not finish, or held.
    int Handle = ::open(FPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    const bool Found = Handle < 0 && errno == EEXIST;
    if (Found)
      Handle = ::open(FPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (Handle < 0) {
      // Gone between the two opens: the holder let go.
      if (Found && errno == ENOENT)
        continue;
      if (errno == ELOOP && ::unlink(FPath.constData()) == 0)
        continue;
      // A folder there made every compile run unlocked, two at once among
      // them; whatever stands there and is no file keeps them all out.
      struct stat Standing;
      FBlocked = ::lstat(FPath.constData(), &Standing) == 0 && !S_ISREG(Standing.st_mode);
      return;
    }
    int Locked;
    do
      Locked = ::flock(Handle, LOCK_EX | LOCK_NB);
    while (Locked != 0 && errno == EINTR);
    if (Locked != 0) {
      FBusy = errno == EWOULDBLOCK;
      ::close(Handle);
      return;
    }
    struct stat Opened, Named;
    if (::fstat(Handle, &Opened) == 0 && ::stat(FPath.constData(), &Named) == 0 && OWN::SameInode(Opened, Named)) {
      FHandle = Handle;
      FTakenOver = Found;
      return;
    }
    ::close(Handle);
  }
}

TCompileLock::~TCompileLock()
{
  if (FHandle < 0)
    return;
  // Removed while still locked: whoever opened it meanwhile finds, once it
  // has the lock, that the name no longer gives this file, and tries again.
  ::unlink(FPath.constData());
  ::close(FHandle);
}

QString TCompileLock::Refusal() const
{
  if (FBusy)
    return BusyMessage();
  if (FBlocked)
    return Format(Translate(QStringLiteral("\"%s\" stands where the compile lock of the project must be, and it is "
                                           "no file: remove it.")),
                  {QFile::decodeName(FPath)});
  return QString();
}

bool TCompileLock::Covers(const QString& AppFilePath) const { return OWN::LockPathOf(AppFilePath) == FPath; }

QString TCompileLock::BusyMessage()
{
  return Translate(QStringLiteral("The project is being compiled by another process."));
}

} // namespace Vantaro::Shared
