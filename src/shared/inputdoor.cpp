#include "shared/inputdoor.h"

#include "shared/sysutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace Vantaro::Shared {

namespace {

QString Clean(const QString& Path)
{
  return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

bool InsideAny(const QString& Path, const QStringList& Folders)
{
  return std::any_of(Folders.begin(), Folders.end(), [&Path](const QString& Folder) {
    return TSysUtils::IsSameOrInside(Path, Folder);
  });
}

qint64 ModifiedMs(const QFileInfo& Info)
{
  return Info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

void Walk(const QString& Dir, const QString& Named, const QString& Relative, const QStringList& Allowed,
          TInputDoor::TPlan& Plan)
{
  const QFileInfoList Entries =
    QDir(Dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& Entry : Entries) {
    const QString Target = Relative + Entry.fileName();
    if (Entry.isSymLink()) {
      const QString To = Entry.canonicalFilePath();
      // A link that leads nowhere copies nothing.
      if (To.isEmpty())
        continue;
      const QFileInfo ToInfo(To);
      if (ToInfo.isFile() && InsideAny(To, Allowed))
        Plan.Files.push_back({To, Target, ToInfo.size(), ModifiedMs(ToInfo)});
      else
        Plan.LeftOut.append(Named + QLatin1Char('/') + Target);
    } else if (Entry.isDir()) {
      Plan.Folders.append(Target);
      Walk(Entry.filePath(), Named, Target + QLatin1Char('/'), Allowed, Plan);
    } else if (Entry.isFile()) {
      Plan.Files.push_back({Entry.filePath(), Target, Entry.size(), ModifiedMs(Entry)});
    }
  }
}

} // namespace

QString TInputDoor::Admit(const QString& Path, const QStringList& Within, QString& Link)
{
  Link.clear();
  const QString Target = Clean(Path);
  QString Base;
  QStringList Allowed;
  for (const QString& Folder : Within) {
    const QString Cleaned = Clean(Folder);
    if (TSysUtils::IsSameOrInside(Target, Cleaned) && Cleaned.size() > Base.size())
      Base = Cleaned;
    const QString Canonical = QFileInfo(Cleaned).canonicalFilePath();
    if (!Canonical.isEmpty())
      Allowed.append(Canonical);
  }
  if (Base.isEmpty())
    Base = QFileInfo(Target).absolutePath();
  const QString CanonicalBase = QFileInfo(Base).canonicalFilePath();
  if (CanonicalBase.isEmpty())
    return QString();
  Allowed.append(CanonicalBase);

  // Each entry from the base on, by its name: a link among them is looked
  // at itself, not through.
  QString Walked = Base == QLatin1String("/") ? QString() : Base;
  for (const QString& Part : Target.mid(Base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    Walked += QLatin1Char('/') + Part;
    struct stat Status;
    if (::lstat(QFile::encodeName(Walked).constData(), &Status) != 0)
      return QString();
    if (!S_ISLNK(Status.st_mode))
      continue;
    const QString To = QFileInfo(Walked).canonicalFilePath();
    if (To.isEmpty())
      return QString();
    if (!InsideAny(To, Allowed)) {
      Link = Walked;
      return QString();
    }
  }
  return QFileInfo(Target).canonicalFilePath();
}

TInputDoor::TPlan TInputDoor::PlanTree(const QString& Folder, const QStringList& Within)
{
  TPlan Plan;
  QString Link;
  const QString Root = Admit(Folder, Within, Link);
  if (!Link.isEmpty())
    Plan.LeftOut.append(Link);
  if (Root.isEmpty() || !QFileInfo(Root).isDir())
    return Plan;
  Plan.Root = Root;
  QStringList Allowed{Root};
  for (const QString& Folder : Within) {
    const QString Canonical = QFileInfo(Folder).canonicalFilePath();
    if (!Canonical.isEmpty())
      Allowed.append(Canonical);
  }
  Walk(Root, Clean(Folder), QString(), Allowed, Plan);
  return Plan;
}

} // namespace Vantaro::Shared
