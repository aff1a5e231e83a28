#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Vantaro::Designtime {

// What the environment last read from or wrote to each file it will later
// save over: the size and a SHA-256 digest of those bytes. Before a save
// replaces such a file, the file on disk is compared with its record; when
// they differ, another program changed the file meanwhile, and overwriting
// it would lose that change without a word. The bytes decide, never the
// modification time alone: a file touched but left as it was is unchanged.
// A file the environment never read or wrote has no record and nothing to
// lose.
class TFileStamps
{
public:
  void Record(const QString& FilePath, const QByteArray& Bytes);
  void Forget(const QString& FilePath);
  // The file was moved: its record goes with it.
  void Move(const QString& From, const QString& To);
  void Clear() { FStamps.clear(); }

  // True when FilePath has a record and the file there now holds other
  // bytes. A file that is gone is not "changed": there is nothing on disk to
  // lose, and the save reports its own error when its folder went with it.
  // A path that can no longer be read as a regular file counts as changed.
  bool ChangedOnDisk(const QString& FilePath) const;

private:
  struct TStamp
  {
    qint64 Size = 0;
    QByteArray Digest;
  };
  static QByteArray DigestOf(const QByteArray& Bytes);
  QHash<QString, TStamp> FStamps;
};

} // namespace Vantaro::Designtime
