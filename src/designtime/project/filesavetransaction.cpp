#include "designtime/project/filesavetransaction.h"

#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QUuid>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

std::filesystem::path FsPath(const QString& Path)
{
  return std::filesystem::path(QFile::encodeName(Path).toStdString());
}

// A hidden name in the target's own folder, so the rename never crosses file
// systems and a crash leaves at most a stray hidden file, never a torn target.
QString SideName(const QString& FilePath, const char* Kind)
{
  const QFileInfo Info(FilePath);
  return Info.absolutePath() + QLatin1String("/.") + Info.fileName() + QLatin1Char('.') + QLatin1String(Kind) +
         QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

[[noreturn]] void Fail(const QString& FilePath, const QString& Reason)
{
  throw Shared::EFileError(
    Shared::Format(Shared::Translate(QStringLiteral("Cannot write the file \"%s\". %s")), {FilePath, Reason}));
}

} // namespace OWN
} // namespace

TFileSaveTransaction::~TFileSaveTransaction()
{
  Discard();
}

void TFileSaveTransaction::Add(const QString& FilePath, const QByteArray& Bytes, const QString& Former)
{
  for (TEntry& Entry : FFiles)
    if (Entry.FilePath == FilePath) {
      Entry.Bytes = Bytes;
      Entry.Former = Former;
      return;
    }
  TEntry Entry;
  Entry.FilePath = FilePath;
  Entry.Bytes = Bytes;
  Entry.Former = Former;
  FFiles.append(Entry);
}

void TFileSaveTransaction::FailNotAFile(const QString& FilePath)
{
  OWN::Fail(FilePath, Shared::Translate(QStringLiteral("The path is not a file.")));
}

void TFileSaveTransaction::Discard()
{
  for (TEntry& Entry : FFiles) {
    if (!Entry.TempPath.isEmpty())
      QFile::remove(Entry.TempPath);
    if (!Entry.BackupPath.isEmpty())
      QFile::remove(Entry.BackupPath);
    Entry.TempPath.clear();
    Entry.BackupPath.clear();
  }
}

QString TFileSaveTransaction::Commit(const std::function<bool(const QString& Target)>& StillAsDecided)
{
  // 1. Every file complete on disk under a temporary name.
  for (TEntry& Entry : FFiles) {
    Entry.TempPath = OWN::SideName(Entry.FilePath, "tmp");
    QFile File(Entry.TempPath);
    bool Ok = File.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
              File.write(Entry.Bytes) == Entry.Bytes.size() && File.flush() && ::fsync(File.handle()) == 0;
    const QString Reason = File.errorString();
    File.close();
    if (Ok && QFileInfo::exists(Entry.FilePath))
      File.setPermissions(QFile::permissions(Entry.FilePath));
    if (!Ok) {
      Discard();
      OWN::Fail(Entry.FilePath, Reason);
    }
  }

  // 2. The renames, keeping each old content until all are through.
  auto RollBack = [this]() {
    for (TEntry& Entry : FFiles) {
      // The old spelling back, once the old content is.
      const auto Respell = qScopeGuard([&Entry] {
        if (Entry.Respelled && Shared::TSysUtils::RenameToSpelling(Entry.FilePath, Entry.Former) == 0)
          Entry.Respelled = false;
      });
      if (!Entry.Replaced)
        continue;
      std::error_code Ignored;
      if (!Entry.BackupPath.isEmpty()) {
        std::filesystem::rename(OWN::FsPath(Entry.BackupPath), OWN::FsPath(Entry.FilePath), Ignored);
        if (!Ignored)
          Entry.BackupPath.clear();
      } else {
        std::filesystem::remove(OWN::FsPath(Entry.FilePath), Ignored);
      }
      Entry.Replaced = false;
    }
    Discard();
  };
  for (TEntry& Entry : FFiles) {
    std::error_code Error;
    // A new spelling of the file's own name is a rename of that file, not a
    // second file: it takes the new name first, and is then replaced as any
    // other file (a removal of the old name would remove it).
    if (!Entry.Former.isEmpty() && Entry.Former != Entry.FilePath &&
        Shared::TSysUtils::AreOneName(Entry.Former, Entry.FilePath)) {
      if (const int Respelled = Shared::TSysUtils::RenameToSpelling(Entry.Former, Entry.FilePath)) {
        RollBack();
        OWN::Fail(Entry.FilePath, qt_error_string(Respelled));
      }
      Entry.Respelled = true;
    }
    const QFileInfo Target(Entry.FilePath);
    if (Target.exists() || Target.isSymLink()) {
      if (!Target.isFile()) {
        RollBack();
        FailNotAFile(Entry.FilePath);
      }
      Entry.BackupPath = OWN::SideName(Entry.FilePath, "old");
      std::filesystem::create_hard_link(OWN::FsPath(Entry.FilePath), OWN::FsPath(Entry.BackupPath), Error);
      if (Error && !QFile::copy(Entry.FilePath, Entry.BackupPath)) {
        Entry.BackupPath.clear();
        RollBack();
        OWN::Fail(Entry.FilePath, QString::fromStdString(Error.message()));
      }
      Error.clear();
    }
    // Checked with the old content held: a version written in place up to
    // now is seen here (the link shares it), and none can slip in between
    // this check and the rename but for the instant the rename takes.
    if (StillAsDecided && !StillAsDecided(Entry.FilePath)) {
      if (!Entry.BackupPath.isEmpty()) {
        QFile::remove(Entry.BackupPath);
        Entry.BackupPath.clear();
      }
      RollBack();
      return Entry.FilePath;
    }
    std::filesystem::rename(OWN::FsPath(Entry.TempPath), OWN::FsPath(Entry.FilePath), Error);
    if (Error) {
      if (!Entry.BackupPath.isEmpty()) {
        QFile::remove(Entry.BackupPath);
        Entry.BackupPath.clear();
      }
      RollBack();
      OWN::Fail(Entry.FilePath, QString::fromLocal8Bit(Error.message().c_str()));
    }
    Entry.TempPath.clear();
    Entry.Replaced = true;
  }

  // 3. Through: the old contents go.
  Discard();
  FFiles.clear();
  return QString();
}

void TFileSaveTransaction::RemoveLeftovers(const QString& FolderPath,
                                           const std::function<bool(const QString&)>& IsOwnTarget)
{
  // The names SideName makes, and nothing else.
  static const QRegularExpression SidePattern(QStringLiteral("^\\.(.+)\\.(?:tmp|old)-[0-9a-f]{12}$"));
  if (FolderPath.isEmpty())
    return;
  const QFileInfoList Entries = QDir(FolderPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& Entry : Entries) {
    const QRegularExpressionMatch Match = SidePattern.match(Entry.fileName());
    if (Match.hasMatch() && !Entry.isSymLink() && Entry.isFile() && IsOwnTarget(Match.captured(1)))
      QFile::remove(Entry.absoluteFilePath());
  }
}

} // namespace Vantaro::Designtime
