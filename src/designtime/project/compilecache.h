#pragma once

#include <QString>
#include <QStringList>

namespace Vantaro::Designtime {

// Deletes fragments of the compiler's cache folder. The compiler reuses every
// fragment whose file exists and keeps no time stamps, so deleting the file
// of whatever an edit changed is the only thing that keeps compiled output
// current. Stateless.
//
// Every operation takes the cache folder (ending with '/'). An empty folder
// path means the app was never saved: nothing is touched, so no file of the
// current folder is ever deleted by mistake. A name that would reach outside
// the folder (a path separator, "." or "..") deletes nothing either. A file
// that cannot be deleted stays, silently.
class TCompileCache
{
public:
  TCompileCache() = delete;

  // "<view>_view.js", "<view>_scaled.css", "<view>_fixed.css".
  static void RemoveViewCache(const QString& CacheDirPath, const QString& ViewName);
  // The view's three files, then "<view>_<control>_control.js",
  // "<view>_<control>_scaled.css" and "<view>_<control>_fixed.css".
  static void RemoveControlCache(const QString& CacheDirPath, const QString& ViewName, const QString& ControlName);
  // "<function>_function.js".
  static void RemoveFunctionCache(const QString& CacheDirPath, const QString& FuncName);
  // "<code>_language.js".
  static void RemoveLanguageCache(const QString& CacheDirPath, const QString& LanguageCode);
  // Every file directly in the folder whose name begins with ViewName (the
  // mask "<view>*", letter case ignored), so a view's controls go with it,
  // and so do the files of any view whose name merely begins with it.
  static void RemoveAllViewCache(const QString& CacheDirPath, const QString& ViewName);
  // "<view>_view.js" of each name given (the caller passes views and
  // dialogs, not frames); nothing when the folder does not exist.
  static void RemoveViewsJsCache(const QString& CacheDirPath, const QStringList& ViewNames);

private:
  static void RemoveFile(const QString& CacheDirPath, const QString& FileName);
  static bool IsSafeName(const QString& Name);
};

} // namespace Vantaro::Designtime
