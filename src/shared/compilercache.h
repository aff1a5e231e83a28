#pragma once

#include <QString>

namespace Vantaro::Shared {

// The two file operations of the compiler cache (<project folder>__cache/).
// A cache file that exists is used unchanged by the steps, without any date
// or content test, so a file must never be left half-written: writes go
// through a temporary file renamed over the target. Neither operation
// catches errors: a failure raises EFileError out of the compile.
class TCompilerCache
{
public:
  TCompilerCache() = delete;

  // The whole text of the file at Path: UTF-8 (a leading byte-order mark
  // skipped), lines rejoined with CR LF after every line.
  static QString ReadCacheFile(const QString& Path);
  // Creates the file's folder (with missing parents) when needed, then writes
  // Content split into lines at CR LF, CR or LF, each followed by CR LF,
  // UTF-8 with byte-order mark.
  static void WriteCacheFile(const QString& Path, const QString& Content);
  // Replaces the file at Path with Bytes through a temporary file in the same
  // folder renamed over it, so a reader sees the old file or the new one,
  // never a part. No flush to the disk per file: a compile writes thousands
  // of fragments, and one flush per file made a first compile ten times
  // slower; the run flushes its folders once at its end (FlushToDisk).
  static void ReplaceFile(const QString& Path, const QByteArray& Bytes);
  // Asks the system to write the file system holding Path to the disk.
  static void FlushToDisk(const QString& Path);
};

} // namespace Vantaro::Shared
