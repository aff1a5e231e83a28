#include "designtime/project/appbackup.h"

#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

std::filesystem::path NativePath(const QString& Path)
{
  return std::filesystem::path(QFile::encodeName(Path).toStdString());
}

QString FolderWithSlash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

[[noreturn]] void FailCopy(const QString& From, const QString& To, const QString& Reason)
{
  throw Shared::EFileError(
    Shared::Format(Shared::Translate(QStringLiteral("Cannot copy the file \"%s\" to \"%s\". %s")), {From, To, Reason}));
}

void MakeBackupFolder(const QString& Path)
{
  if (QFileInfo(Path).isDir())
    return;
  if (!QDir().mkpath(Path))
    throw Shared::EFileError(Shared::Format(Shared::Translate(QStringLiteral("Cannot create the folder \"%s\".")), {Path}));
}

// The side files a save keeps for a moment beside its targets (see
// TFileSaveTransaction): left over by a crash, they are no part of the
// project and stay out of its backups.
bool IsSaveSideFile(const QString& Name)
{
  static const QRegularExpression Pattern(QStringLiteral("^\\..+\\.(tmp|old)-[0-9a-f]{12}$"));
  return Pattern.match(Name).hasMatch();
}

// Copies From over To through a temporary file beside To, so To is either
// its old content or the whole new one.
void CopyFileReplacing(const QString& From, const QString& To)
{
  const QFileInfo Target(To);
  const QString Temp = Target.absolutePath() + QLatin1String("/.") + Target.fileName() + QLatin1String(".bak-") +
                       QUuid::createUuid().toString(QUuid::Id128).left(12);
  QFile Source(From);
  if (!Source.copy(Temp)) {
    const QString Reason = Source.errorString();
    QFile::remove(Temp);
    // A file deleted while the copy runs (a view removed meanwhile) simply
    // is not part of this backup.
    if (!QFileInfo::exists(From))
      return;
    FailCopy(From, To, Reason);
  }
  if (Target.isDir()) {
    QFile::remove(Temp);
    FailCopy(From, To, Shared::Translate(QStringLiteral("The path is not a file.")));
  }
  std::error_code Error;
  std::filesystem::rename(NativePath(Temp), NativePath(To), Error);
  if (Error) {
    QFile::remove(Temp);
    FailCopy(From, To, QString::fromLocal8Bit(Error.message().c_str()));
  }
}

void CopyTree(const QString& FromDir, const QString& ToDir, QStringList* LeftOut)
{
  MakeBackupFolder(ToDir);
  const QFileInfoList Entries =
    QDir(FromDir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Name | QDir::DirsFirst);
  for (const QFileInfo& Entry : Entries) {
    const QString Target = FolderWithSlash(ToDir) + Entry.fileName();
    if (Entry.isDir()) {
      // A linked folder may lead anywhere, even into the backup itself.
      if (!Entry.isSymLink())
        CopyTree(Entry.filePath(), Target, LeftOut);
      else if (LeftOut)
        LeftOut->append(QLatin1Char('"') + Entry.filePath() + QLatin1Char('"'));
    } else if (Entry.isFile() && !IsSaveSideFile(Entry.fileName())) {
      // Regular files only (a link to one is copied as the file): opening a
      // named pipe waits for a writer that may never come, a device may
      // never end, and neither is part of a project.
      CopyFileReplacing(Entry.filePath(), Target);
    }
  }
}

} // namespace OWN
} // namespace

QString TAppBackup::BackupStamp(const QDateTime& LocalNow, const QString& Language)
{
  // The wall-clock time counted as if it were UTC, as the folder names of
  // existing projects have it: the number and the date always agree.
  const qint64 Seconds = QDateTime(LocalNow.date(), LocalNow.time(), Qt::UTC).toSecsSinceEpoch();
  const bool DayFirst = Language.toLower() == QLatin1String("es-es");
  const QString DateTime =
    LocalNow.toString(DayFirst ? QStringLiteral("dd-MM-yyyy HH-mm-ss") : QStringLiteral("MM-dd-yyyy HH-mm-ss"));
  return Shared::Format(QStringLiteral("%d, %s"), {Seconds, DateTime});
}

QString TAppBackup::HistoryDirPath(const QString& FilePath)
{
  return OWN::FolderWithSlash(QFileInfo(FilePath).absolutePath()) + QLatin1String("__history/");
}

QString TAppBackup::MakeBackup(const QString& FilePath, const QString& ProjectDirPath, const QString& Stamp,
                               const QStringList& Also, QStringList* LeftOut)
{
  // Backups stay inside the project's own tree: a history that is a link
  // would take every copy to wherever it leads.
  const QString History = HistoryDirPath(FilePath);
  const QFileInfo HistoryInfo(History.chopped(1));
  if (HistoryInfo.isSymLink() || (HistoryInfo.exists() && !HistoryInfo.isDir()))
    throw Shared::EFileError(
      Shared::Format(Shared::Translate(QStringLiteral("The history folder \"%s\" is not a folder of the app's own (a file, a link or "
                                      "another kind of entry stands there), so no backup is kept in it.")),
             {History.chopped(1)}));
  const QString BackupDir = History + Stamp + QLatin1Char('/');
  // A backup cut short (a kill, a full disk) must not pass for a whole one:
  // a new one grows under a hidden name no stamp has, and takes its stamp
  // by one rename once every file is in it.
  const bool InPlace = QFileInfo(BackupDir).isDir();
  const QString Target = InPlace ? BackupDir
                                 : History + QLatin1String(".unfinished-") +
                                     QUuid::createUuid().toString(QUuid::Id128).left(12) + QLatin1Char('/');
  OWN::MakeBackupFolder(Target);
  const QString ProjectCopy = Target + QLatin1String("__project/");
  if (!ProjectDirPath.isEmpty() && QFileInfo(ProjectDirPath).isDir())
    OWN::CopyTree(ProjectDirPath, ProjectCopy, LeftOut);
  else
    OWN::MakeBackupFolder(ProjectCopy);
  const QDir Root(QFileInfo(FilePath).absolutePath());
  for (const QString& Path : Also) {
    const QString Relative = Root.relativeFilePath(Path);
    if (Relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(Relative))
      continue;
    OWN::MakeBackupFolder(QFileInfo(Target + Relative).absolutePath());
    OWN::CopyFileReplacing(Path, Target + Relative);
  }
  OWN::CopyFileReplacing(FilePath, Target + QFileInfo(FilePath).fileName());
  if (!InPlace) {
    std::error_code Error;
    std::filesystem::rename(OWN::NativePath(Target.chopped(1)), OWN::NativePath(BackupDir.chopped(1)), Error);
    if (Error) {
      // The stamp was taken meanwhile (another save within the same
      // second): the whole copy joins it file by file.
      OWN::CopyTree(Target, BackupDir, nullptr);
      QDir(Target).removeRecursively();
    }
  }
  return BackupDir;
}

} // namespace Vantaro::Designtime
