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

using Shared::Format;
using Shared::Translate;

namespace {

std::filesystem::path FsPath(const QString& Path)
{
  return std::filesystem::path(QFile::encodeName(Path).toStdString());
}

QString WithSlash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

[[noreturn]] void FailCopy(const QString& From, const QString& To, const QString& Reason)
{
  throw Shared::EFileError(
    Format(Translate(QStringLiteral("Cannot copy the file \"%s\" to \"%s\". %s")), {From, To, Reason}));
}

void MakeFolder(const QString& Path)
{
  if (QFileInfo(Path).isDir())
    return;
  if (!QDir().mkpath(Path))
    throw Shared::EFileError(Format(Translate(QStringLiteral("Cannot create the folder \"%s\".")), {Path}));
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
    FailCopy(From, To, Translate(QStringLiteral("The path is not a file.")));
  }
  std::error_code Error;
  std::filesystem::rename(FsPath(Temp), FsPath(To), Error);
  if (Error) {
    QFile::remove(Temp);
    FailCopy(From, To, QString::fromLocal8Bit(Error.message().c_str()));
  }
}

void CopyTree(const QString& FromDir, const QString& ToDir)
{
  MakeFolder(ToDir);
  const QFileInfoList Entries =
    QDir(FromDir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDir::Name | QDir::DirsFirst);
  for (const QFileInfo& Entry : Entries) {
    const QString Target = WithSlash(ToDir) + Entry.fileName();
    if (Entry.isDir()) {
      // A linked folder may lead anywhere, even into the backup itself.
      if (!Entry.isSymLink())
        CopyTree(Entry.filePath(), Target);
    } else if (Entry.isFile() && !IsSaveSideFile(Entry.fileName())) {
      // Regular files only (a link to one is copied as the file): opening a
      // named pipe waits for a writer that may never come, a device may
      // never end, and neither is part of a project.
      CopyFileReplacing(Entry.filePath(), Target);
    }
  }
}

} // namespace

QString TAppBackup::BackupStamp(const QDateTime& LocalNow, const QString& Language)
{
  // The wall-clock time counted as if it were UTC, as the folder names of
  // existing projects have it: the number and the date always agree.
  const qint64 Seconds = QDateTime(LocalNow.date(), LocalNow.time(), Qt::UTC).toSecsSinceEpoch();
  const bool DayFirst = Language.toLower() == QLatin1String("es-es");
  const QString DateTime =
    LocalNow.toString(DayFirst ? QStringLiteral("dd-MM-yyyy HH-mm-ss") : QStringLiteral("MM-dd-yyyy HH-mm-ss"));
  return Format(QStringLiteral("%d, %s"), {Seconds, DateTime});
}

QString TAppBackup::HistoryDirPath(const QString& FilePath)
{
  return WithSlash(QFileInfo(FilePath).absolutePath()) + QLatin1String("__history/");
}

QString TAppBackup::MakeBackup(const QString& FilePath, const QString& ProjectDirPath, const QString& Stamp)
{
  const QString BackupDir = HistoryDirPath(FilePath) + Stamp + QLatin1Char('/');
  MakeFolder(BackupDir);
  const QString ProjectCopy = BackupDir + QLatin1String("__project/");
  if (!ProjectDirPath.isEmpty() && QFileInfo(ProjectDirPath).isDir())
    CopyTree(ProjectDirPath, ProjectCopy);
  else
    MakeFolder(ProjectCopy);
  CopyFileReplacing(FilePath, BackupDir + QFileInfo(FilePath).fileName());
  return BackupDir;
}

} // namespace Vantaro::Designtime
