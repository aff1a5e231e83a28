#pragma once

// A file's bytes read and written whole, for the tests.

#include "shared/fileidentity.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Tests {

// The bytes of the file at Path; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& Path)
{
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The bytes of the file at Path, or "<missing>" when it cannot be read, so
// that a missing file never equals an empty one.
inline QByteArray ReadOrMissing(const QString& Path)
{
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

// Writes Bytes as the whole file at Path, making its folders, as another
// program would.
inline void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
  File.write(Bytes);
}

// A cache fragment as a compile writes it: a byte-order mark, the line of
// its sources, then its text. The environment's upkeep of the cache
// removes only such files.
inline const QByteArray CacheFragmentBytes = QByteArrayLiteral("\xEF\xBB\xBF@source -\r\ncached\r\n");
inline void WriteCacheFragment(const QString& Path) { WriteBytes(Path, CacheFragmentBytes); }

// Copies the tree below From to To, hidden entries and empty folders
// included.
inline void CopyTree(const QString& From, const QString& To)
{
  QDirIterator It(From, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  QDir().mkpath(To);
  while (It.hasNext()) {
    const QString Source = It.next();
    const QString Target = To + QLatin1Char('/') + QDir(From).relativeFilePath(Source);
    if (It.fileInfo().isDir())
      QDir().mkpath(Target);
    else
      QFile::copy(Source, Target);
  }
}

// A string literal of the test's source (UTF-8) as text.
inline QString U(const char* Text) { return QString::fromUtf8(Text); }

// The identity of the file at Path as a compile takes it of a file it read
// or wrote: through its handle, with the digest of its bytes where the disk
// keeps no change time of its own (TFileIdentity::OfFile); none when it
// cannot be opened.
inline Shared::TFileIdentity IdentityAt(const QString& Path)
{
  const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
  struct stat Status;
  Shared::TFileIdentity Identity;
  if (Fd >= 0 && ::fstat(Fd, &Status) == 0)
    Identity = Shared::TFileIdentity::OfFile(Fd, Status);
  if (Fd >= 0)
    ::close(Fd);
  return Identity;
}

// The part of a file's SHA-256 the compiler names a copy of it by.
inline QString DigestPart(const QByteArray& Bytes)
{
  return QString::fromLatin1(QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex().mid(11, 12));
}

// Sets the time the file at Path was last changed, as a later edit would.
inline void SetModified(const QString& Path, const QDateTime& Time)
{
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite)) << Path.toStdString();
  ASSERT_TRUE(File.setFileTime(Time, QFileDevice::FileModificationTime)) << Path.toStdString();
}

} // namespace Vantaro::Tests
