#include "shared/compilercache.h"

#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

QString TCompilerCache::ReadCacheFile(const QString& Path)
{
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly))
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"), {Path, File.errorString()}));
  return TCompilerText::DecodeFile(File.readAll());
}

void TCompilerCache::WriteCacheFile(const QString& Path, const QString& Content)
{
  const QString DirPath = QFileInfo(Path).absolutePath();
  if (!QDir().mkpath(DirPath))
    throw EFileError(Format(QStringLiteral("Cannot create the folder \"%s\""), {DirPath}));
  // A reader takes any existing cache file as valid, so the file appears
  // whole or not at all.
  ReplaceFile(Path, TCompilerText::EncodeFile(Content));
}

void TCompilerCache::ReplaceFile(const QString& Path, const QByteArray& Bytes)
{
  const QFileInfo Target(Path);
  QTemporaryFile File(Target.absolutePath() + QStringLiteral("/.") + Target.fileName() + QStringLiteral(".XXXXXX"));
  if (!File.open())
    throw EFileError(Format(QStringLiteral("Cannot create file \"%s\": %s"), {Path, File.errorString()}));
  if (File.write(Bytes) != Bytes.size() || !File.flush())
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, File.errorString()}));
  // The temporary file is private to its owner; the target gets the usual
  // permissions of a new file.
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  ::fchmod(File.handle(), 0666 & ~Mask);
  File.close();
  if (std::rename(QFile::encodeName(File.fileName()).constData(), QFile::encodeName(Path).constData()) != 0)
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"),
                            {Path, QString::fromLocal8Bit(std::strerror(errno))}));
  File.setAutoRemove(false);
}

void TCompilerCache::FlushToDisk(const QString& Path)
{
  const int Handle = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Handle < 0)
    return;
  ::syncfs(Handle);
  ::close(Handle);
}

} // namespace Vantaro::Shared
