#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Vantaro::Shared {

class TOutputDoor;
struct TFileFailure;

// A fragment as TCompilerCache::ReadFragment gives it, kept as its bytes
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
//
// Every cache file begins, after its byte-order mark, with the line
// "@source " and the source key of what it was made from ("-" for a file
// made of nothing that changes): the identities of its source files as
// they were read (TFileIdentity::Key), and whatever else of the project
// went into it. A fragment is taken only while the key of its sources now
// is the one it was written with, compared as it stands: no date and no
// content is compared, and no file is hashed. That first line is also how
// a file of the cache folder is known to be one the compiler wrote.
//
// Every read and write goes through the compile's door (outputdoor.h),
// from the folders it holds open, never through a link: a cache folder
// swapped for a link during a compile feeds nothing into the app. A write
// replaces the target whole; a write the door refuses raises nothing, as
// the compile reports the refusal; any other failure raises EFileError out
// of the compile.
class TCompilerCache
{
public:
  TCompilerCache() = delete;

  // The fragment at Path, when the cache holds one written with the source
  // key Key (a regular file under its one name, not empty: an empty one is
  // what a system crash leaves of a file whose data never reached the
  // disk). Anything else in its place (a link, a folder, a device, a second
  // name of some file, a file of another key or none) is not read, and the
  // step makes the fragment again, whose write replaces the entry. An empty
  // Key (a source that changed while it was read) takes nothing. The text
  // is as the step made it: the line break the write added after its last
  // line dropped, so a compile from the cache assembles the same text as
  // one that made every fragment.
  static bool ReadFragment(TOutputDoor& Door, const QString& Path, const QByteArray& Key, TCachedFragment& Fragment);
  static bool ReadCacheFragment(TOutputDoor& Door, const QString& Path, const QByteArray& Key, QString& Text);
  // The text of a cache file made of nothing that changes (whatever its
  // key): UTF-8, lines rejoined with CR LF after every line; false as for
  // ReadFragment when there is none.
  static bool ReadCacheFile(TOutputDoor& Door, const QString& Path, QString& Text);
  // Writes the source line of Key ("-" when Key is empty: made of nothing
  // that changes, or of a source that changed while it was read, which no
  // later key equals) and Content split into lines at CR LF, CR or LF, each
  // followed by CR LF, UTF-8 with byte-order mark, creating the file's
  // folder (with missing parents) when it is missing. Whatever stood at
  // Path (a link, a folder) is replaced by the file.
  static void WriteCacheFile(TOutputDoor& Door, const QString& Path, const QString& Content,
                             const QByteArray& Key = QByteArray());
  // Whether Head, the first bytes of a file, begins as every cache file
  // the compiler writes.
  static bool IsCacheFileHead(const QByteArray& Head);
  // Removes every file a compile wrote in the cache folder CacheDir (named
  // as it names them, TCompilerNames::IsCacheFileName, and begun as they
  // begin, IsCacheFileHead) through Door, from the folder it holds open, and,
  // with AndFolder, the folder too when nothing else is in it: the one way
  // a cache is started afresh (a cache of another project file, /fresh,
  // the environment's "Delete app cache"). The user's files there stay,
  // and so does anything a link leads to. Removed gets the count; Failure
  // the first file that could not be removed. 0, ENOTEMPTY when the folder
  // stays with the files of others, or the error (Refused for a link at the
  // folder or on its way).
  static int RemoveWrittenFiles(TOutputDoor& Door, const QString& CacheDir, bool AndFolder, int* Removed = nullptr,
                                TFileFailure* Failure = nullptr);

private:
  // The bytes of the cache file at Path, the key its source line holds (a
  // view of the bytes), and where its text begins after that line; false
  // when there is no cache file there.
  static bool ReadCacheBytes(TOutputDoor& Door, const QString& Path, QByteArray& Bytes, QByteArrayView& Key,
                             qsizetype& Text);
};

} // namespace Vantaro::Shared
