#pragma once

#include "shared/appplugins.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Vantaro::Shared {

// The names a value of the app's language table may read when the page runs
// the table (applangs.js, which the page runs before app.js; the app's own
// sidebar items are read there too): the page's (TPageNames: the browser's,
// the run-time's and its libraries'), the names the app's other values
// assign, and what the app's classic scripts and its plug-ins' scripts leave
// to the scripts after them (TScriptGlobals), all of which run before the
// table. What app.js makes comes only after the table: the app's functions
// (app.<name>), its plug-ins' objects and whatever a module script gives the
// page (modules run once the page is read). A script whose text can't be
// read (a web address, a file the read is refused) may define any name.
class TValueNames
{
public:
  // What the app's part is read from.
  struct TApp
  {
    QString ProjectFilePath;
    QStringList FunctionNames;
    // The app's scripts as the project lists them (paths relative to the
    // project file's folder, absolute ones, web addresses) with their type
    // attributes.
    QList<TAppJavaScriptDefinition> Scripts;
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

  // When a name of the page exists for the table: before it, only after
  // it (made by app.js or a module script; AfterAsAppMember: only as a
  // member of the run-time's app, as the app's functions are), or not at
  // all as far as the app shows.
  enum class TWhen { Before, After, AfterAsAppMember, Never };
  TWhen When(const QString& Name) const;
  bool Defines(const QString& Name) const { return When(Name) == TWhen::Before; }
  // When the member Name of the run-time's `app` exists for the table: the
  // app's functions are made with the app's root, after it (Never: not the
  // app's to say, as the run-time's own members).
  TWhen AppMemberWhen(const QString& Name) const;

  // A name a value reads, and where (an offset in the value's text). An
  // app member (app.Name) is read when the value uses it as an object or
  // calls it.
  struct TRead
  {
    QString Name;
    qsizetype Offset;
    bool AppMember = false;
  };
  // The names Value (one expression) reads for sure when it is evaluated,
  // in order: not those of a function it holds (not run), of a branch that
  // may not be taken (after &&, ||, ??, ?, ?.), the operand of typeof or
  // delete, or a name it assigns to.
  static std::vector<TRead> ReadsAtLoad(const QString& Value);
  // The names Value assigns to (a classic script then defines them).
  static QStringList Assigned(const QString& Value);

  // What names the versions of the scripts the app's part is read from
  // (their identities, as a look at each shows them, without reading
  // them): what is made of the names keeps while it stays the same. Empty
  // when a version can't be named.
  QByteArray ScriptsKey() const;

private:
  struct TAppNames
  {
    QSet<QString> Before;
    QSet<QString> After;
    QSet<QString> AppBefore;
    QSet<QString> AppAfter;
    // A script of unknown text: any name may be defined.
    bool Any = false;
  };
  const TAppNames& App() const;
  void ReadApp() const;
  const TApp& Source() const;
  // A script the page runs: Path (empty when its text can't be known: a web
  // address), the folders it is read within, its type attribute, and
  // whether it runs after the table.
  struct TScriptRead
  {
    QString Path;
    QStringList Within;
    QString Type;
    bool Late = false;
  };
  void EachScript(const std::function<void(const TScriptRead&)>& Take) const;

  std::function<TApp()> FRead;
  mutable std::shared_ptr<TApp> FSource;
  mutable std::shared_ptr<TAppNames> FApp;
  mutable std::shared_ptr<QByteArray> FScriptsKey;
};

} // namespace Vantaro::Shared
