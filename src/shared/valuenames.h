#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Vantaro::Shared {

// The names a value of the app's language table may read when the page runs
// the table (applangs.js; the app's own sidebar items in app.js after it):
// the page's (TPageNames: the browser's, the run-time's and its libraries'),
// the app's functions', the names its other values assign, and whatever
// its scripts and its plug-ins' scripts may define. A script is not run to
// learn what it defines: every word of it counts as a name it may define,
// and a script whose text can't be read (a web address, a file the read is
// refused) may define any name.
class TValueNames
{
public:
  // What the app's part is read from.
  struct TApp
  {
    QString ProjectFilePath;
    QStringList FunctionNames;
    // The app's scripts as the project lists them (paths relative to the
    // project file's folder, absolute ones, web addresses).
    QStringList ScriptPaths;
    // The IDs of the plug-ins the app includes.
    QStringList PluginIds;
    // The app's resource values, translations and sidebar items.
    QStringList Values;
  };

  // The page's names alone.
  TValueNames();
  // The page's and the app's: the app's part is read at the first name the
  // page does not define (most values read none), through Read.
  explicit TValueNames(std::function<TApp()> Read);

  bool Defines(const QString& Name) const;

  // A name a value reads, and where (an offset in the value's text).
  struct TRead
  {
    QString Name;
    qsizetype Offset;
  };
  // The names Value (one expression) reads for sure when it is evaluated,
  // in order: not those of a function it holds (not run), of a branch that
  // may not be taken (after &&, ||, ??, ?, ?.), the operand of typeof or
  // delete, or a name it assigns to.
  static std::vector<TRead> ReadsAtLoad(const QString& Value);
  // The names Value assigns to (a classic script then defines them).
  static QStringList Assigned(const QString& Value);

private:
  struct TAppNames
  {
    QSet<QString> Names;
    // A script of unknown text: any name may be defined.
    bool Any = false;
  };
  void ReadApp() const;

  std::function<TApp()> FRead;
  mutable std::shared_ptr<TAppNames> FApp;
};

} // namespace Vantaro::Shared
