#pragma once

#include <QDateTime>
#include <QString>

namespace Vantaro::Designtime {

// The time-stamped backups of a saved app:
//
//   <root>/__history/<stamp>/<name>.kov
//   <root>/__history/<stamp>/__project/...   (the whole project folder)
//
// A backup only ever writes below __history/: the project itself is read,
// never touched. Each file is copied under a temporary name and renamed
// into place, so a backup folder never holds a half-written copy, also when
// two saves within one second write into the same folder. Stateless.
class TAppBackup
{
public:
  TAppBackup() = delete;

  // The folder name of a backup made at LocalNow: the local date and time
  // read as if it were UTC, in whole seconds since 1970-01-01, then ", " and
  // the date and time as "mm-dd-yyyy hh-nn-ss" (24-hour clock), or
  // "dd-mm-yyyy hh-nn-ss" when Language is "es-ES" (any letter case).
  static QString BackupStamp(const QDateTime& LocalNow, const QString& Language);

  // Copies the project folder ProjectDirPath (its regular files, links to
  // such files as files, and its sub-folders but linked ones) to
  // <backup>/__project/ and the project file FilePath to <backup>/, where
  // <backup> is <folder of FilePath>/__history/<Stamp>/, replacing files of
  // the same names. Returns <backup> (ending with '/'). A file that vanishes
  // while the copy runs is skipped; any other failure throws
  // Shared::EFileError naming the file (the files copied so far stay).
  static QString MakeBackup(const QString& FilePath, const QString& ProjectDirPath, const QString& Stamp);

  // <folder of FilePath>/__history/
  static QString HistoryDirPath(const QString& FilePath);
};

} // namespace Vantaro::Designtime
