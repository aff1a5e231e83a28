#include "designtime/project/projectfolder.h"

#include "designtime/project/appprompts.h"
#include "shared/i18nmodule.h"

#include <QDir>
#include <QFileInfo>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QString WithSlash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// The folder part of a file path, absolute, with a trailing '/'. A project
// keeps absolute paths: the current folder of the process may change while
// the app is open.
QString FolderOf(const QString& FileName)
{
  return WithSlash(QFileInfo(FileName).absolutePath());
}

bool MakeFolder(const QString& Path)
{
  const QFileInfo Info(Path);
  if (Info.exists())
    return Info.isDir();
  return QDir().mkpath(Path);
}

} // namespace OWN
} // namespace

void TProjectFolder::Clear()
{
  FFilePath.clear();
  FRootDirPath.clear();
  FCacheDirPath.clear();
  FProjectDirPath.clear();
  FProjectViewsDirPath.clear();
}

QString TProjectFolder::NewLocationRoot(const QString& FileName)
{
  return OWN::FolderOf(FileName) + QFileInfo(FileName).completeBaseName() + QLatin1Char('/');
}

QString TProjectFolder::OutputDir() const
{
  return FRootDirPath + QLatin1String("compiled");
}

bool TProjectFolder::ResolveAppLocation(const QString& FileName, IAppPrompts& Prompts)
{
  const QString Root = OWN::FolderOf(FileName);
  if (FileName.isEmpty() || !QFileInfo(Root).isDir()) {
    Prompts.ShowError(Shared::Translate(QStringLiteral("Missing app project directory.")));
    return false;
  }
  return Setup(Root, FileName, Prompts);
}

bool TProjectFolder::Setup(const QString& RootDirPath, const QString& FileName, IAppPrompts& Prompts)
{
  const QString Root = OWN::WithSlash(QDir::cleanPath(QFileInfo(RootDirPath).absoluteFilePath()));
  const QString Cache = Root + QLatin1String("__cache/");
  const QString Project = Root + QLatin1String("__project/");
  const QString Views = Project + QLatin1String("views/");
  // Created in this order, stopping at the first failure.
  for (const QString& Folder : {Root, Cache, Project, Views})
    if (!OWN::MakeFolder(Folder)) {
      Prompts.ShowError(Shared::Translate(
        QStringLiteral("Cannot create the required directories. Please, be sure you choose a writable location.")));
      return false;
    }
  FRootDirPath = Root;
  FCacheDirPath = Cache;
  FProjectDirPath = Project;
  FProjectViewsDirPath = Views;
  FFilePath = Root + QFileInfo(FileName).fileName();
  return true;
}

} // namespace Vantaro::Designtime
