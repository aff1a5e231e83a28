#include "shared/requisitesmodule.h"

#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace Vantaro::Shared {

TRequisitesModule* RequisitesModule = nullptr;

namespace {
namespace OWN {

QString WithoutTrailingSlash(QString Path)
{
  while (Path.size() > 1 && Path.endsWith(QLatin1Char('/')))
    Path.chop(1);
  return Path;
}

// True while a process of that id exists (also one we may not signal).
bool ProcessIsRunning(qint64 Pid)
{
  if (Pid <= 0)
    return false;
  if (::kill(static_cast<pid_t>(Pid), 0) == 0)
    return true;
  return errno == EPERM;
}

// Removes the temporaries of UserDir left by processes that are gone (or by
// this very process). A temporary whose owner still runs is another
// program's copy in progress and is left alone.
void RemoveStalePartials(const QString& UserDir)
{
  const QFileInfo target(UserDir);
  const QString prefix = target.fileName() + QStringLiteral(".partial-");
  const QDir parent(target.absolutePath());
  const QStringList entries =
    parent.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  const qint64 ownPid = QCoreApplication::applicationPid();
  for (const QString& entry : entries) {
    bool isNumber = false;
    const qint64 pid = entry.mid(prefix.size()).toLongLong(&isNumber);
    if (isNumber && pid != ownPid && ProcessIsRunning(pid))
      continue;
    const QString path = parent.filePath(entry);
    if (QFileInfo(path).isDir())
      TSysUtils::DeleteDirectory(path);
    else
      QFile::remove(path);
  }
}

} // namespace OWN
} // namespace

QString TRequisitesModule::PartialPrefix(const QString& UserDirPath)
{
  return OWN::WithoutTrailingSlash(UserDirPath) + QStringLiteral(".partial-");
}

bool TRequisitesModule::EnsureUserFolder(const QString& DefaultDirPath, const QString& UserDirPath)
{
  const QString target = OWN::WithoutTrailingSlash(UserDirPath);
  if (QFileInfo(target).isDir())
    return true;
  if (QFileInfo::exists(target))
    return false; // a file stands where the folder belongs; never overwrite it

  OWN::RemoveStalePartials(target);
  const QString partial = PartialPrefix(target) + QString::number(QCoreApplication::applicationPid());
  // The partial folder does not exist, so the copy creates it with the
  // content of the default folder (not a subfolder of that name).
  if (!TSysUtils::CopyDirectory(DefaultDirPath, partial) || !QFileInfo(partial).isDir()) {
    TSysUtils::DeleteDirectory(partial);
    return false;
  }
  // The rename never replaces: when another program finished its own copy
  // first, that one stands and ours is dropped.
  if (!QDir().rename(partial, target)) {
    TSysUtils::DeleteDirectory(partial);
    return QFileInfo(target).isDir();
  }
  return QFileInfo(target).isDir();
}

bool TRequisitesModule::Fail()
{
  if (OnRequisiteError)
    OnRequisiteError(this);
  return false;
}

bool TRequisitesModule::CheckRequisites()
{
  const QString requiredFiles[] = {TProgramPaths::GetProgramCLIPath(), TProgramPaths::ProjectsIconFilePath(),
                                   TProgramPaths::GetProgramI18nFile()};
  for (const QString& file : requiredFiles) {
    if (!QFileInfo(file).isFile())
      return Fail();
  }

  const std::pair<QString, QString> userFolders[] = {
    {TProgramPaths::GetDefaultAppTemplateDirPath(), TProgramPaths::GetAppTemplateDir()},
    {TProgramPaths::GetDefaultAppThemesDirPath(), TProgramPaths::GetUserThemesDirPath()},
    {TProgramPaths::GetDefaultAppPluginsDirPath(), TProgramPaths::GetUserPluginsDirPath()},
    {TProgramPaths::GetDefaultAppSamplesDirPath(), TProgramPaths::GetUserSamplesDirPath()},
  };
  for (const auto& [defaultDir, userDir] : userFolders) {
    if (!EnsureUserFolder(defaultDir, userDir))
      return Fail();
  }
  return true;
}

} // namespace Vantaro::Shared
