#pragma once

#include <QByteArray>
#include <QString>

namespace Vantaro::Shared {

class TOutputDoor;

// A fragment as TCompilerCache::ReadCacheFragment gives it, kept as its bytes
// when they are plain ASCII already in form, as nearly every fragment is:
// such a text goes into app.js with one widening copy, instead of being made
// a text of twice its size first.
class TCachedFragment
{
public:
  TCachedFragment() = default;
  explicit TCachedFragment(QString Text) : FText(std::move(Text)) {}
  // Ascii: the text's own bytes, every one below 0x80.
  static TCachedFragment FromAscii(QByteArray Ascii);

  qsizetype Size() const { return FIsAscii ? FAscii.size() : FText.size(); }
  void AppendTo(QString& Target) const;
  bool Contains(const QString& Needle) const;
  QString ToString() const;

private:
  QByteArray FAscii;
  QString FText;
  bool FIsAscii = false;
};

// The file operations of the compiler cache (<project folder>__cache/).
// A cache file is used unchanged by the steps, without any content test,
// when it was written after its source file (the view file, or the project
// file) last changed; so a file must never be left half-written: a write
// replaces the target whole. No operation catches errors: a failure raises
// EFileError out of the compile. Every write goes through the compile's
// door (outputdoor.h); a write the door refuses raises nothing, as the
// compile reports the refusal.
class TCompilerCache
{
public:
  TCompilerCache() = delete;

  // True when the cache holds the file at Path: a regular file under its
  // one name. Anything else in its place (a link, a folder, a device, a
  // second name of some file) is not read, and the step generates the
  // fragment again, whose write replaces the entry. Every cache file holds
  // at least its byte-order mark, so an empty one is what a system crash
  // leaves of a file whose data never reached the disk: it counts as
  // absent too.
  static bool CacheFileExists(const QString& Path);
  // CacheFileExists, and the file was written after SourceMs (the last
  // change of its source file, in milliseconds since the epoch): a
  // fragment written before its source changed (by hand, by a pull of a
  // version control) is made again. The look that tells it exists tells
  // its time too: no other file access, no hashing.
  static bool CacheFileIsCurrent(const QString& Path, qint64 SourceMs);
  // The whole text of the file at Path: UTF-8 (a leading byte-order mark
  // skipped), lines rejoined with CR LF after every line. Raises when Path
  // is not what CacheFileExists accepts.
  static QString ReadCacheFile(const QString& Path);
  // A fragment a step wrote with WriteCacheFile, as the step made it: the
  // line break the write added after its last line dropped, so a compile
  // from the cache assembles the same text as one that made every
  // fragment (the empty lines between fragments differed).
  static QString ReadCacheFragment(const QString& Path);
  // ReadCacheFragment, as the bytes read when they are ASCII in form.
  static TCachedFragment ReadFragment(const QString& Path);
  // Writes Content split into lines at CR LF, CR or LF, each followed by
  // CR LF, UTF-8 with byte-order mark, creating the file's folder (with
  // missing parents) when it is missing. Whatever stood at Path (a link, a
  // folder) is replaced by the file.
  static void WriteCacheFile(TOutputDoor& Door, const QString& Path, const QString& Content);

private:
  // The bytes of the file at Path, read as ReadCacheFile reads them.
  static QByteArray ReadCacheBytes(const QString& Path);
};

} // namespace Vantaro::Shared
