#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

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
  // <backup>/__project/, the project file FilePath to <backup>/, and each
  // of Also (files below the folder of FilePath, also in linked folders) to
  // its path below <backup>/, where <backup> is
  // <folder of FilePath>/__history/<Stamp>/. Returns <backup> (ending with
  // '/'). A new backup is made under a name that marks it unfinished and
  // takes the stamp only when whole; into an existing <backup> (a second
  // one within the same second) files are copied in place, replacing those
  // of the same names. A file that vanishes while the copy runs is skipped.
  // A __history that is no folder of the project's own (a file, a pipe, a
  // link) and any other failure throw Shared::EFileError naming the path.
  // LeftOut, when given, gets the linked folders of the project folder
  // that the backup holds nothing of (quoted paths).
  static QString MakeBackup(const QString& FilePath, const QString& ProjectDirPath, const QString& Stamp,
                            const QStringList& Also = {}, QStringList* LeftOut = nullptr);

  // <folder of FilePath>/__history/
  static QString HistoryDirPath(const QString& FilePath);
};

} // namespace Vantaro::Designtime
