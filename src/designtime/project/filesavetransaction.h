#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Vantaro::Designtime {

// The files of one save, written all or none. Add() only collects; Commit()
// first writes every file's bytes to a temporary file beside its target and
// flushes it; only when all of them are on disk does it rename each one over
// its target. A failure before the renames deletes the temporary files and
// leaves every target as it was; a rename that fails puts back the targets
// already replaced (their old content is kept as a hard link, or a copy,
// until the save has gone through). So a save never leaves a project whose
// project file and view files come from different saves.
class TFileSaveTransaction
{
public:
  TFileSaveTransaction() = default;
  ~TFileSaveTransaction();
  TFileSaveTransaction(const TFileSaveTransaction&) = delete;
  TFileSaveTransaction& operator=(const TFileSaveTransaction&) = delete;

  // A later Add for the same path replaces the earlier bytes.
  void Add(const QString& FilePath, const QByteArray& Bytes);
  bool IsEmpty() const { return FFiles.isEmpty(); }
  QStringList FilePaths() const;

  // Writes every collected file, in the order added. Throws
  // Shared::EFileError naming the file that failed.
  void Commit();

private:
  struct TEntry
  {
    QString FilePath;
    QByteArray Bytes;
    QString TempPath;
    QString BackupPath; // the old content while the renames run; empty when none
    bool Replaced = false;
  };
  void Discard();
  QList<TEntry> FFiles;
};

} // namespace Vantaro::Designtime
