// Whole-file replacement of TSysUtils: a file appears whole or not at all,
// and the temporary files a killed writer leaves are recognised by name.
#include "shared/sysutils.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The bytes of a name a temporary name keeps: short enough that the whole
// temporary name fits the shortest file name limit we meet (143 bytes on
// encrypted home folders) whatever the target's name, and long enough to
// tell a leftover's target by eye.
constexpr qsizetype TemporaryNameKeeps = 64;

// Names a new file Name in the folder DirFd through the process's own link
// to its open Handle: no privilege is needed, unlike naming the handle
// itself.
bool LinkOpenFile(int Handle, int DirFd, const QByteArray& Name)
{
  const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Handle);
  return ::linkat(AT_FDCWD, Self.constData(), DirFd, Name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// Renames Temporary over Target (both in DirFd); 0, or the error number
// after the temporary file is removed.
int Commit(int DirFd, const QByteArray& Temporary, const QByteArray& Target)
{
  if (::renameat(DirFd, Temporary.constData(), DirFd, Target.constData()) == 0)
    return 0;
  const int Error = errno;
  ::unlinkat(DirFd, Temporary.constData(), 0);
  return Error;
}

// The outcome of writing without a name: done, a failure to report, or a
// file system (or a kernel) that cannot, which the named way then serves.
enum class TUnnamed { Done, Failed, Unsupported };

TUnnamed WriteUnnamed(int DirFd, const QByteArray& Target, const QByteArray& Temporary,
                      const std::function<bool(int)>& Write, int& Error)
{
#ifdef O_TMPFILE
  const int Handle = ::openat(DirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (Handle < 0) {
    Error = errno;
    // Missing folder, no permission, no space: the named way fails alike.
    return Error == EOPNOTSUPP || Error == EISDIR || Error == EINVAL ? TUnnamed::Unsupported : TUnnamed::Failed;
  }
  TUnnamed Result = TUnnamed::Failed;
  if (!Write(Handle)) {
    Error = errno;
  } else if (LinkOpenFile(Handle, DirFd, Target)) {
    // The target did not exist: it is there now, whole, in one change of
    // its folder (the threads of a compile writing into one folder wait on
    // each other for every change).
    Result = TUnnamed::Done;
  } else if (errno == EEXIST) {
    // Named beside the target and renamed over it. A leftover of this
    // process and thread under that name is an interrupted earlier write.
    ::unlinkat(DirFd, Temporary.constData(), 0);
    if (LinkOpenFile(Handle, DirFd, Temporary)) {
      Error = Commit(DirFd, Temporary, Target);
      Result = Error == 0 ? TUnnamed::Done : TUnnamed::Failed;
    } else {
      Error = errno;
    }
  } else {
    // No /proc, a file system that will not link it: the named way.
    Result = TUnnamed::Unsupported;
  }
  ::close(Handle);
  return Result;
#else
  Q_UNUSED(DirFd);
  Q_UNUSED(Target);
  Q_UNUSED(Temporary);
  Q_UNUSED(Write);
  Q_UNUSED(Error);
  return TUnnamed::Unsupported;
#endif
}

int WriteNamed(int DirFd, const QByteArray& Target, const QByteArray& Temporary, const std::function<bool(int)>& Write)
{
  // A leftover under this name is replaced; a link there is not followed.
  const int Handle =
    ::openat(DirFd, Temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (Handle < 0)
    return errno;
  const bool Written = Write(Handle);
  int Error = Written ? 0 : errno;
  if (::close(Handle) != 0 && Error == 0)
    Error = errno;
  if (Error != 0) {
    ::unlinkat(DirFd, Temporary.constData(), 0);
    return Error;
  }
  return Commit(DirFd, Temporary, Target);
}

} // namespace OWN
} // namespace

int TSysUtils::ReplaceFileWith(const QString& Path, const std::function<bool(int Handle)>& Write)
{
  const QByteArray Target = QFile::encodeName(Path);
  const qsizetype Slash = Target.lastIndexOf('/');
  const QByteArray Dir = Slash < 0 ? QByteArray(".") : Slash == 0 ? QByteArray("/") : Target.left(Slash);
  const int DirFd = ::open(Dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (DirFd < 0)
    return errno;
  const int Error = ReplaceFileAt(DirFd, Target.mid(Slash + 1), Write);
  ::close(DirFd);
  return Error;
}

int TSysUtils::ReplaceFileAt(int DirFd, const QByteArray& Name, const std::function<bool(int Handle)>& Write)
{
  const QByteArray Temporary = TemporaryFileName(Name);
  int Error = 0;
  switch (OWN::WriteUnnamed(DirFd, Name, Temporary, Write, Error)) {
  case OWN::TUnnamed::Done:
    return 0;
  case OWN::TUnnamed::Failed:
    return Error;
  case OWN::TUnnamed::Unsupported:
    break;
  }
  return OWN::WriteNamed(DirFd, Name, Temporary, Write);
}

bool TSysUtils::WriteAll(int Handle, const char* Data, qsizetype Size)
{
  while (Size > 0) {
    const ssize_t Written = ::write(Handle, Data, size_t(Size));
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0) {
      if (Written == 0)
        errno = EIO;
      return false;
    }
    Data += Written;
    Size -= Written;
  }
  return true;
}

QByteArray TSysUtils::TemporaryFileName(const QByteArray& Name)
{
  // Cut where a character begins, so that the name stays UTF-8.
  qsizetype Keep = qMin(Name.size(), OWN::TemporaryNameKeeps);
  while (Keep > 0 && Keep < Name.size() && (uchar(Name.at(Keep)) & 0xC0) == 0x80)
    --Keep;
  return '.' + Name.left(Keep) + '.' + QByteArray::number(qint64(::getpid())) + '-' +
         QByteArray::number(qint64(::gettid())) + ".tmp";
}

bool TSysUtils::IsTemporaryFileName(const QString& Name)
{
  // "." name "." digits "-" digits ".tmp", the name not empty.
  if (!Name.startsWith(QLatin1Char('.')) || !Name.endsWith(QLatin1String(".tmp")))
    return false;
  const QStringView Rest = QStringView(Name).chopped(4);
  const qsizetype Dot = Rest.lastIndexOf(QLatin1Char('.'));
  if (Dot < 2)
    return false;
  const QStringView Ids = Rest.mid(Dot + 1);
  const qsizetype Dash = Ids.indexOf(QLatin1Char('-'));
  if (Dash <= 0 || Dash == Ids.size() - 1)
    return false;
  for (qsizetype I = 0; I < Ids.size(); ++I)
    if (I != Dash && (Ids.at(I) < QLatin1Char('0') || Ids.at(I) > QLatin1Char('9')))
      return false;
  return true;
}

} // namespace Vantaro::Shared
