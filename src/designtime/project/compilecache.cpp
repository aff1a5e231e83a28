#include "designtime/project/compilecache.h"

#include "shared/compilernames.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFile>
#include <QFileInfo>

namespace Vantaro::Designtime {

using Shared::Format;

bool TCompileCache::IsSafeName(const QString& Name)
{
  // Names come from documents and controls, but a project file written by
  // anyone feeds them; none may turn a cache file name into a path elsewhere.
  return !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) && !Name.contains(QChar(0)) &&
         Name != QLatin1String(".") && Name != QLatin1String("..");
}

void TCompileCache::RemoveFile(const QString& CacheDirPath, const QString& FileName)
{
  if (CacheDirPath.isEmpty() || FileName.isEmpty() || !IsSafeName(FileName))
    return;
  const QString Path = CacheDirPath + FileName;
  // Only regular files: a folder or a link of that name is not a fragment.
  const QFileInfo Info(Path);
  if (Info.isFile() && !Info.isSymLink())
    QFile::remove(Path);
}

void TCompileCache::RemoveViewCache(const QString& CacheDirPath, const QString& ViewName)
{
  if (!IsSafeName(ViewName))
    return;
  RemoveFile(CacheDirPath, Format(QStringLiteral("%s_view.js"), {ViewName}));
  RemoveFile(CacheDirPath, Format(QStringLiteral("%s_scaled.css"), {ViewName}));
  RemoveFile(CacheDirPath, Format(QStringLiteral("%s_fixed.css"), {ViewName}));
}

void TCompileCache::RemoveControlCache(const QString& CacheDirPath, const QString& ViewName,
                                       const QString& ControlName)
{
  RemoveViewCache(CacheDirPath, ViewName);
  if (!IsSafeName(ViewName) || !IsSafeName(ControlName))
    return;
  // The compiler's own names, so the two can never disagree.
  for (const char* Kind : {"control.js", "scaled.css", "fixed.css"})
    RemoveFile(CacheDirPath, Shared::TCompilerNames::ControlCacheFileName(ViewName, ControlName, Kind));
}

void TCompileCache::RemoveFunctionCache(const QString& CacheDirPath, const QString& FuncName)
{
  if (IsSafeName(FuncName))
    RemoveFile(CacheDirPath, Format(QStringLiteral("%s_function.js"), {FuncName}));
}

void TCompileCache::RemoveLanguageCache(const QString& CacheDirPath, const QString& LanguageCode)
{
  if (IsSafeName(LanguageCode))
    RemoveFile(CacheDirPath, Format(QStringLiteral("%s_language.js"), {LanguageCode}));
}

void TCompileCache::RemoveAllViewCache(const QString& CacheDirPath, const QString& ViewName)
{
  // An empty name would make the mask "*" and empty the whole cache: harmless
  // for correctness, but no caller means that.
  if (CacheDirPath.isEmpty() || ViewName.isEmpty() || !IsSafeName(ViewName) || !QFileInfo(CacheDirPath).isDir())
    return;
  QStringList Files;
  Shared::TSysUtils::GetDirectoryFiles(CacheDirPath, false, Files, ViewName + QLatin1Char('*'));
  for (const QString& Path : Files) {
    const QFileInfo Info(Path);
    if (Info.isFile() && !Info.isSymLink())
      QFile::remove(Path);
  }
}

void TCompileCache::RemoveViewsJsCache(const QString& CacheDirPath, const QStringList& ViewNames)
{
  if (CacheDirPath.isEmpty() || !QFileInfo(CacheDirPath).isDir())
    return;
  for (const QString& Name : ViewNames)
    if (IsSafeName(Name))
      RemoveFile(CacheDirPath, Format(QStringLiteral("%s_view.js"), {Name}));
}

} // namespace Vantaro::Designtime
