#include "shared/compilercache.h"

#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/outputdoor.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QString ErrnoText(int Error)
{
  return QString::fromLocal8Bit(std::strerror(Error));
}

[[noreturn]] void RaiseWriteError(const QString& Path, int Error)
{
  throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, ErrnoText(Error)}));
}

} // namespace OWN
} // namespace

namespace {
namespace OWN {

// The entry itself, not what a link there points to: a project from a zip
// or a checkout may carry a link to any file the user can read, which
// would be copied into the published app.js. A second name of one file (a
// hard link) is passed over alike.
bool LookAtCacheFile(const QString& Path, struct stat& Info)
{
  return ::lstat(QFile::encodeName(Path).constData(), &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_nlink == 1 &&
         Info.st_size > 0;
}

} // namespace OWN
} // namespace

bool TCompilerCache::CacheFileExists(const QString& Path)
{
  struct stat Info;
  return OWN::LookAtCacheFile(Path, Info);
}

bool TCompilerCache::CacheFileIsCurrent(const QString& Path, qint64 SourceMs)
{
  // Written in the same millisecond as the source's change is not after it:
  // the change may have come just after the write.
  struct stat Info;
  return OWN::LookAtCacheFile(Path, Info) && qint64(Info.st_mtim.tv_sec) * 1000 + Info.st_mtim.tv_nsec / 1000000 > SourceMs;
}

QByteArray TCompilerCache::ReadCacheBytes(const QString& Path)
{
  // Read whole with the system's calls: a warm compile reads hundreds of
  // these, and each took several times the calls through QFile. Opened
  // without following a link, and read only as the one name of a regular
  // file, whatever took the place of the entry CacheFileExists looked at.
  // O_NONBLOCK: a named pipe put there meanwhile must not hold the compile.
  const int Handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (Handle < 0)
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"), {Path, OWN::ErrnoText(errno)}));
  struct stat Info;
  if (::fstat(Handle, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_nlink != 1) {
    ::close(Handle);
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": it is no regular file of its own"), {Path}));
  }
  QByteArray Bytes(qsizetype(Info.st_size), Qt::Uninitialized);
  qsizetype Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t Got = ::read(Handle, Bytes.data() + Done, size_t(Bytes.size() - Done));
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0) {
      const QString Error = OWN::ErrnoText(errno);
      ::close(Handle);
      throw EFileError(Format(QStringLiteral("Cannot read file \"%s\": %s"), {Path, Error}));
    }
    if (Got == 0)
      break;
    Done += Got;
  }
  ::close(Handle);
  Bytes.truncate(Done);
  return Bytes;
}

QString TCompilerCache::ReadCacheFile(const QString& Path)
{
  return TCompilerText::DecodeFile(ReadCacheBytes(Path));
}

QString TCompilerCache::ReadCacheFragment(const QString& Path)
{
  return ReadFragment(Path).ToString();
}

TCachedFragment TCompilerCache::ReadFragment(const QString& Path)
{
  QByteArray Bytes = ReadCacheBytes(Path);
  const qsizetype Mark = Bytes.startsWith(Utf8Bom) ? Utf8Bom.size() : 0;
  if (TCompilerText::IsAsciiInForm(QByteArrayView(Bytes).sliced(Mark))) {
    Bytes.remove(0, Mark);
    if (Bytes.endsWith("\r\n"))
      Bytes.chop(2);
    return TCachedFragment::FromAscii(std::move(Bytes));
  }
  QString Text = TCompilerText::DecodeFile(Bytes);
  if (Text.endsWith(QLatin1String("\r\n")))
    Text.chop(2);
  return TCachedFragment(std::move(Text));
}

TCachedFragment TCachedFragment::FromAscii(QByteArray Ascii)
{
  TCachedFragment Fragment;
  Fragment.FAscii = std::move(Ascii);
  Fragment.FIsAscii = true;
  return Fragment;
}

void TCachedFragment::AppendTo(QString& Target) const
{
  if (FIsAscii)
    Target.append(QLatin1StringView(FAscii));
  else
    Target.append(FText);
}

bool TCachedFragment::Contains(const QString& Needle) const
{
  if (!FIsAscii)
    return FText.contains(Needle);
  // A needle beyond ASCII cannot stand in an ASCII text.
  const QByteArray Bytes = Needle.toUtf8();
  return TCompilerText::IsAscii(Bytes) && FAscii.contains(Bytes);
}

QString TCachedFragment::ToString() const
{
  return FIsAscii ? QString::fromLatin1(FAscii) : FText;
}

void TCompilerCache::WriteCacheFile(TOutputDoor& Door, const QString& Path, const QString& Content)
{
  const QByteArray Bytes = TCompilerText::EncodeFile(Content);
  int Error = Door.WriteFile(Path, Bytes);
  // A folder in the place of a cache file is no fragment of the compiler's:
  // it gives way to the file (a link to a folder is replaced like any
  // other link).
  if (Error == EISDIR || Error == ENOTEMPTY || Error == EEXIST) {
    if (Door.Look(Path).Kind == TOutputDoor::TKind::Folder && Door.RemoveFolder(Path) == 0)
      Error = Door.WriteFile(Path, Bytes);
  }
  if (Error > 0)
    OWN::RaiseWriteError(Path, Error);
}

} // namespace Vantaro::Shared
