#include "designtime/project/compilecache.h"

#include "shared/compilercache.h"
#include "shared/compilernames.h"
#include "shared/i18nmodule.h"
#include "shared/outputdoor.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The cache folder as one path, without its trailing '/'.
QString CacheFolder(const QString& CacheDirPath)
{
  return QDir::cleanPath(QFileInfo(CacheDirPath).absoluteFilePath());
}

// The door of the project folder that holds the cache folder: what a
// compile writes there, the environment removes through the same door.
Shared::TOutputDoor ProjectDoor(const QString& CacheDirPath)
{
  return Shared::TOutputDoor({QFileInfo(CacheFolder(CacheDirPath)).absolutePath()}, false);
}

} // namespace OWN
} // namespace

bool TCompileCache::IsSafeName(const QString& Name)
{
  // Names come from documents and controls, but a project file written by
  // anyone feeds them; none may turn a cache file name into a path elsewhere.
  return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) &&
         !Name.contains(QChar(0)) && Name != QLatin1String(".") && Name != QLatin1String("..");
}

void TCompileCache::RemoveFiles(const QString& CacheDirPath, const QStringList& FileNames)
{
  if (CacheDirPath.isEmpty())
    return;
  QStringList Safe;
  for (const QString& Name : FileNames)
    if (IsSafeName(Name))
      Safe.append(Name);
  if (!Safe.isEmpty())
    OWN::ProjectDoor(CacheDirPath)
      .RemoveWrittenFiles(OWN::CacheFolder(CacheDirPath), Safe, &Shared::TCompilerCache::IsCacheFileHead);
}

void TCompileCache::RemoveViewCache(const QString& CacheDirPath, const QString& ViewName)
{
  if (!IsSafeName(ViewName))
    return;
  RemoveFiles(CacheDirPath, {Shared::Format(QStringLiteral("%s_view.js"), {ViewName}),
                             Shared::Format(QStringLiteral("%s_scaled.css"), {ViewName}),
                             Shared::Format(QStringLiteral("%s_fixed.css"), {ViewName})});
}

void TCompileCache::RemoveControlCache(const QString& CacheDirPath, const QString& ViewName,
                                       const QString& ControlName)
{
  RemoveViewCache(CacheDirPath, ViewName);
  if (!IsSafeName(ViewName) || !IsSafeName(ControlName))
    return;
  // The compiler's own names, so the two can never disagree.
  QStringList Names;
  for (const char* Kind : {"control.js", "scaled.css", "fixed.css"})
    Names.append(Shared::TCompilerNames::ControlCacheFileName(ViewName, ControlName, Kind));
  RemoveFiles(CacheDirPath, Names);
}

void TCompileCache::RemoveFunctionCache(const QString& CacheDirPath, const QString& FuncName)
{
  if (IsSafeName(FuncName))
    RemoveFiles(CacheDirPath, {Shared::Format(QStringLiteral("%s_function.js"), {FuncName})});
}

void TCompileCache::RemoveLanguageCache(const QString& CacheDirPath, const QString& LanguageCode)
{
  if (IsSafeName(LanguageCode))
    RemoveFiles(CacheDirPath, {Shared::Format(QStringLiteral("%s_language.js"), {LanguageCode})});
}

void TCompileCache::RemoveAllViewCache(const QString& CacheDirPath, const QString& ViewName)
{
  if (CacheDirPath.isEmpty() || !IsSafeName(ViewName))
    return;
  // The unit's controls are those it had when its fragments were made, so
  // the folder is listed; a name is taken only as the compiler makes it.
  OWN::ProjectDoor(CacheDirPath)
    .RemoveWrittenFiles(OWN::CacheFolder(CacheDirPath), &Shared::TCompilerCache::IsCacheFileHead, nullptr,
                        [&ViewName](const QString& Name) {
                          return Shared::TCompilerNames::IsUnitCacheFileName(Name, ViewName);
                        });
}

void TCompileCache::RemoveViewsJsCache(const QString& CacheDirPath, const QStringList& ViewNames)
{
  QStringList Names;
  for (const QString& Name : ViewNames)
    if (IsSafeName(Name))
      Names.append(Shared::Format(QStringLiteral("%s_view.js"), {Name}));
  RemoveFiles(CacheDirPath, Names);
}

TCompileCache::TRemoval TCompileCache::RemoveAll(const QString& CacheDirPath)
{
  if (CacheDirPath.isEmpty())
    return TRemoval::Failed;
  Shared::TOutputDoor Door = OWN::ProjectDoor(CacheDirPath);
  const int Error = Shared::TCompilerCache::RemoveWrittenFiles(Door, OWN::CacheFolder(CacheDirPath), true);
  if (Error == ENOTEMPTY)
    return TRemoval::KeptOthers;
  return Error == 0 ? TRemoval::Removed : TRemoval::Failed;
}

QString TCompileCache::Refusal(const QString& CacheDirPath)
{
  if (CacheDirPath.isEmpty())
    return QString();
  const QString Folder = OWN::CacheFolder(CacheDirPath);
  const Shared::TOutputDoor::TEntry Entry = OWN::ProjectDoor(CacheDirPath).Look(Folder);
  if (Entry.Kind == Shared::TOutputDoor::TKind::Other)
    return Shared::Format(Shared::Translate(QStringLiteral("The app cache \"%s\" is a link to another place (or no "
                                                           "folder), and a compile's files are removed only inside "
                                                           "the project folder: put a folder of its own there.")),
                          {Folder});
  if (Entry.Kind == Shared::TOutputDoor::TKind::File)
    return Shared::Format(Shared::Translate(QStringLiteral("The app cache \"%s\" is a file, not a folder: no compile "
                                                           "wrote it, and it is left as it is.")),
                          {Folder});
  return QString();
}

bool TCompileCache::Exists(const QString& CacheDirPath)
{
  return !CacheDirPath.isEmpty() &&
         OWN::ProjectDoor(CacheDirPath).Look(OWN::CacheFolder(CacheDirPath)).Kind == Shared::TOutputDoor::TKind::Folder;
}

} // namespace Vantaro::Designtime
