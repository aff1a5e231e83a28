#pragma once

#include <QString>
#include <QStringList>

namespace Vantaro::Designtime {

// Deletes fragments of the compiler's cache folder, as the environment's
// edits make them stale. The compiler takes a fragment only while its
// sources are those it was made of, and deleting the files of whatever an
// edit changed makes the next compile make them anew. Stateless.
//
// Every operation takes the cache folder (ending with '/') and goes through
// the output door of the project folder that holds it (outputdoor.h), as a
// compile writes there: the cache folder is reached from the project folder
// without following a link, and a file is removed from the folder held
// open, never through a link and never by a name pattern. Only fragments a
// compile wrote are removed (TCompilerCache::IsCacheFileHead): a file of the
// user's in the cache folder stays, whatever its name, and so does
// everything a link there leads to. An empty folder path means the app was
// never saved: nothing is touched. A name that would reach outside the
// folder (a path separator, "." or "..") deletes nothing either. A file
// that cannot be deleted stays, silently.
class TCompileCache
{
public:
  TCompileCache() = delete;

  // "<view>_view.js", "<view>_scaled.css", "<view>_fixed.css".
  static void RemoveViewCache(const QString& CacheDirPath, const QString& ViewName);
  // The view's three files, then the control's "control.js", "scaled.css"
  // and "fixed.css" files (TCompilerNames::ControlCacheFileName).
  static void RemoveControlCache(const QString& CacheDirPath, const QString& ViewName, const QString& ControlName);
  // "<function>_function.js".
  static void RemoveFunctionCache(const QString& CacheDirPath, const QString& FuncName);
  // "<code>_language.js".
  static void RemoveLanguageCache(const QString& CacheDirPath, const QString& LanguageCode);
  // Every fragment of the view, frame or dialog ViewName and of its
  // controls (TCompilerNames::IsUnitCacheFileName), whichever controls it
  // had; nothing of another unit, however its name begins.
  static void RemoveAllViewCache(const QString& CacheDirPath, const QString& ViewName);
  // "<view>_view.js" of each name given (the caller passes views and
  // dialogs, not frames).
  static void RemoveViewsJsCache(const QString& CacheDirPath, const QStringList& ViewNames);

  // What RemoveAll did.
  enum class TRemoval {
    // Every file a compile wrote is gone, and so is the folder.
    Removed,
    // Every file a compile wrote is gone; the folder stays with the files
    // no compile wrote.
    KeptOthers,
    // Something could not be removed (or a link stands at the folder).
    Failed
  };
  // Removes every file a compile wrote in the cache folder, then the folder
  // when nothing else is in it.
  static TRemoval RemoveAll(const QString& CacheDirPath);
  // Whether the cache folder is there, a folder of the project's own (not a
  // link).
  static bool Exists(const QString& CacheDirPath);
  // Why nothing can be removed from the cache folder though something
  // stands at its place (a link, which leads elsewhere, or a file); "" when
  // it is a folder of the project's own or nothing is there.
  static QString Refusal(const QString& CacheDirPath);

private:
  // The named entries of the folder, when a compile wrote them.
  static void RemoveFiles(const QString& CacheDirPath, const QStringList& FileNames);
  static bool IsSafeName(const QString& Name);
};

} // namespace Vantaro::Designtime
