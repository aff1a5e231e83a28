#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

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

  // A later Add for the same path replaces the earlier bytes. Former: the
  // name the file had until now, when FilePath is a new spelling of that
  // one file (a rename in letter case on a file system that compares names
  // without case): the file takes the new spelling right before it is
  // replaced, and its old one again should the save be rolled back.
  void Add(const QString& FilePath, const QByteArray& Bytes, const QString& Former = QString());

  // Writes every collected file, in the order added. Throws
  // Shared::EFileError naming the file that failed. Right before a file is
  // replaced (its old content already kept for a roll-back, so what is
  // checked is what would be replaced), StillAsDecided, when given, is asked
  // whether the target is still the version the caller decided to replace;
  // false puts back every file already replaced and returns that target's
  // path, with nothing written. Empty when every file was written.
  QString Commit(const std::function<bool(const QString& Target)>& StillAsDecided = {});

  // Deletes the side files that a save stopped half-way (a kill, a power
  // cut) left in FolderPath: the hidden regular files ".<target>.tmp-<12
  // hex>" and ".<target>.old-<12 hex>" whose target name matches
  // IsOwnTarget. Side files of other targets, links, pipes and every other
  // entry stay. A file that cannot be deleted stays too: it is hidden and no
  // part of the project.
  static void RemoveLeftovers(const QString& FolderPath, const std::function<bool(const QString&)>& IsOwnTarget);

  // Throws the save's error for FilePath, where something that is not a
  // file stands (a folder, a pipe, a link to nothing).
  [[noreturn]] static void FailNotAFile(const QString& FilePath);

private:
  struct TEntry
  {
    QString FilePath;
    QByteArray Bytes;
    QString TempPath;
    QString BackupPath; // the old content while the renames run; empty when none
    QString Former;     // the old spelling of the file's name, or empty
    bool Respelled = false;
    bool Replaced = false;
  };
  void Discard();
  QList<TEntry> FFiles;
};

} // namespace Vantaro::Designtime
