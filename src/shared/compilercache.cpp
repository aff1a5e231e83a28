#include "shared/compilercache.h"

#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {

// Writes Bytes whole to an open file; false with errno set when it could
// not.
bool WriteAll(int Handle, const QByteArray& Bytes)
{
  const char* Data = Bytes.constData();
  qsizetype Left = Bytes.size();
  while (Left > 0) {
    const ssize_t Written = ::write(Handle, Data, size_t(Left));
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0) {
      if (Written == 0)
        errno = EIO;
      return false;
    }
    Data += Written;
    Left -= Written;
  }
  return true;
}

// Writes Bytes to a new file at Path (replacing a leftover of an earlier
// run); false with errno set when it cannot be created or written whole.
bool WriteNewFile(const QByteArray& Path, const QByteArray& Bytes)
{
  // 0666 and the process's umask: the permissions of any new file.
  const int Handle = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (Handle < 0)
    return false;
  const bool Written = WriteAll(Handle, Bytes);
  const int Error = errno;
  if (::close(Handle) != 0 || !Written) {
    const int Failure = Written ? errno : Error;
    ::unlink(Path.constData());
    errno = Failure;
    return false;
  }
  return true;
}

// Where LinkNewFile put the bytes.
enum class TLinked { No, AtTarget, AtTemporary };

// Writes Bytes as a file without a name in Target's folder and then gives it
// Target's name: the file appears whole or not at all, and the folder is
// changed once (creating a named temporary file and renaming it changes it
// twice, and the threads of a compile writing into one cache folder wait
// on each other for every change). When Target exists already the written
// file gets the name Temporary instead, for the caller to rename over it.
// No when the file system has no unnamed files or anything fails: nothing
// is left behind, and the caller writes the usual way.
TLinked LinkNewFile(const QByteArray& Target, const QByteArray& Temporary, const QByteArray& Bytes)
{
#ifdef O_TMPFILE
  const qsizetype Slash = Target.lastIndexOf('/');
  if (Slash < 0)
    return TLinked::No;
  const int Handle = ::open(Target.left(Slash + 1).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (Handle < 0)
    return TLinked::No;
  // Named through the process's own handle link: no privilege needed.
  const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Handle);
  const auto LinkAs = [&Self](const QByteArray& Name) {
    return ::linkat(AT_FDCWD, Self.constData(), AT_FDCWD, Name.constData(), AT_SYMLINK_FOLLOW) == 0;
  };
  TLinked Result = TLinked::No;
  if (WriteAll(Handle, Bytes)) {
    if (LinkAs(Target))
      Result = TLinked::AtTarget;
    else if (errno == EEXIST) {
      // A leftover of an interrupted write goes first.
      ::unlink(Temporary.constData());
      if (LinkAs(Temporary))
        Result = TLinked::AtTemporary;
    }
  }
  ::close(Handle);
  return Result;
#else
  Q_UNUSED(Target);
  Q_UNUSED(Temporary);
  Q_UNUSED(Bytes);
  return TLinked::No;
#endif
}

QString ErrnoText()
{
  return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool TCompilerCache::CacheFileExists(const QString& Path)
{
  struct stat Info;
  return ::stat(QFile::encodeName(Path).constData(), &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size > 0;
}

QString TCompilerCache::ReadCacheFile(const QString& Path)
{
  // Read whole with the system's calls: a warm compile reads hundreds of
  // these, and each took several times the calls through QFile.
  const int Handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
  struct stat Info;
  if (Handle < 0 || ::fstat(Handle, &Info) != 0) {
    const QString Error = ErrnoText();
    if (Handle >= 0)
      ::close(Handle);
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"), {Path, Error}));
  }
  QByteArray Bytes(qsizetype(Info.st_size), Qt::Uninitialized);
  qsizetype Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t Got = ::read(Handle, Bytes.data() + Done, size_t(Bytes.size() - Done));
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0) {
      const QString Error = ErrnoText();
      ::close(Handle);
      throw EFileError(Format(QStringLiteral("Cannot read file \"%s\": %s"), {Path, Error}));
    }
    if (Got == 0)
      break;
    Done += Got;
  }
  ::close(Handle);
  Bytes.truncate(Done);
  return TCompilerText::DecodeFile(Bytes);
}

void TCompilerCache::WriteCacheFile(const QString& Path, const QString& Content)
{
  const QByteArray Bytes = TCompilerText::EncodeFile(Content);
  const QByteArray Target = QFile::encodeName(Path);
  const QByteArray Temporary = TemporaryName(Target);
  switch (LinkNewFile(Target, Temporary, Bytes)) {
  case TLinked::AtTarget:
    return;
  case TLinked::AtTemporary:
    Commit(Temporary, Target, Path);
    return;
  case TLinked::No:
    break;
  }
  // The folder is made only when the file cannot be created: the cache
  // folder exists for nearly every write, and a look per file was a
  // thousand system calls of a first compile.
  if (!WriteNewFile(Temporary, Bytes)) {
    if (errno != ENOENT)
      throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, ErrnoText()}));
    const QString DirPath = QFileInfo(Path).absolutePath();
    if (!QDir().mkpath(DirPath))
      throw EFileError(Format(QStringLiteral("Cannot create the folder \"%s\""), {DirPath}));
    if (!WriteNewFile(Temporary, Bytes))
      throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, ErrnoText()}));
  }
  Commit(Temporary, Target, Path);
}

void TCompilerCache::ReplaceFile(const QString& Path, const QByteArray& Bytes)
{
  const QByteArray Target = QFile::encodeName(Path);
  const QByteArray Temporary = TemporaryName(Target);
  if (!WriteNewFile(Temporary, Bytes))
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, ErrnoText()}));
  Commit(Temporary, Target, Path);
}

QByteArray TCompilerCache::TemporaryName(const QByteArray& Target)
{
  // Beside the target (a rename stays within its file system), hidden, and
  // of this process and thread: two writers of one target never share a
  // temporary file.
  const qsizetype Slash = Target.lastIndexOf('/');
  return Target.left(Slash + 1) + '.' + Target.mid(Slash + 1) + '.' + QByteArray::number(qint64(::getpid())) +
         '-' + QByteArray::number(qint64(::gettid())) + ".tmp";
}

void TCompilerCache::Commit(const QByteArray& Temporary, const QByteArray& Target, const QString& Path)
{
  if (std::rename(Temporary.constData(), Target.constData()) != 0) {
    const QString Error = ErrnoText();
    ::unlink(Temporary.constData());
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, Error}));
  }
}

} // namespace Vantaro::Shared
