#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Vantaro::Designtime {

// What stands at a path at one moment, as far as a save cares: nothing, a
// regular file with a SHA-256 digest of its bytes, or something else (a
// folder, a device, a named pipe, a file that cannot be read).
struct TDiskVersion
{
  enum class TKind { None, File, Other };
  TKind Kind = TKind::None;
  QByteArray Digest; // of a File's bytes

  bool operator==(const TDiskVersion&) const = default;
};

// What the environment last read from or wrote to each file it will later
// save over: a digest of those bytes. Before a save replaces such a file, the
// file on disk is compared with its record; when they differ, another program
// changed the file meanwhile, and overwriting it would lose that change
// without a word. The bytes decide, never the modification time alone: a file
// touched but left as it was is unchanged.
class TFileStamps
{
public:
  // What is at FilePath now. A regular file (links followed) is read whole,
  // up to the size a project file may have; anything else is never opened
  // (a named pipe would wait for a writer) and is TKind::Other, as is a file
  // that cannot be read. A dangling link or a loop of links is Other too:
  // something is there.
  static TDiskVersion VersionOnDisk(const QString& FilePath);
  static TDiskVersion VersionOf(const QByteArray& Bytes);

  void Record(const QString& FilePath, const QByteArray& Bytes);
  // The file was moved: its record goes with it.
  void Move(const QString& From, const QString& To);
  void Clear() { FStamps.clear(); }

  // True when the document may replace (or delete) Version, found at
  // FilePath, without asking: nothing is there, or exactly what it last read
  // from or wrote to that path, or to another name of that one file. Anything else holds work that exists nowhere
  // else: a file another program changed, or one this document never read
  // (copied in by hand, left by a tool, kept after a rename).
  bool MayReplace(const QString& FilePath, const TDiskVersion& Version) const;
  bool HasRecord(const QString& FilePath) const { return FStamps.contains(FilePath); }
  // The recorded path that names the file at FilePath under another
  // spelling (TSysUtils::AreOneFile), when FilePath has no record of its
  // own; "" when none does.
  QString OtherNameOf(const QString& FilePath) const;

  // True when FilePath has a record and the file there now holds other
  // bytes. A file that is gone is not "changed": there is nothing on disk to
  // lose. A path that can no longer be read as a regular file counts as
  // changed. (A file without a record is not: the text documents ask about
  // their own files only; a save of an app uses MayReplace.)
  bool ChangedOnDisk(const QString& FilePath) const;

private:
  QHash<QString, TDiskVersion> FStamps;
};

} // namespace Vantaro::Designtime
