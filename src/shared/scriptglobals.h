#pragma once

#include <QSet>
#include <QString>

namespace Vantaro::Shared {

// The names a script of the page leaves to the scripts that run after it,
// read from its tokens (TScriptTokens) and never by running it:
//  - the bindings of its own level: a classic script's var and function
//    declarations outside functions (in blocks too), its let, const and
//    class declarations outside blocks;
//  - the members it gives the global object by name, wherever the code
//    that gives them stands (it may run at once): `window.x = `,
//    `globalThis`, `self`, the script's own `this`, a name assigned without
//    a declaration in sloppy code, `Object.defineProperty(window, "x", ...)`,
//    and the names that hold the global object in the wrappers libraries
//    are bundled in (a parameter of a function called at once with `this`
//    or `self`, a variable set from them, `(g = globalThis || self).x =`);
//  - the members it gives the run-time's `app` the same ways.
// Words in comments and strings, names declared only inside a function,
// keywords and a name the script makes by computing it are none of them.
class TScriptGlobals
{
public:
  // A module's own level is its own: its bindings are no page's name, and
  // the members it gives come when it runs, after the classic scripts.
  static TScriptGlobals Read(const QString& Script, bool Module = false);

  // How the page runs a script of the type attribute Type: as a classic
  // script (no type, or a JavaScript MIME type), as a module, or not at
  // all (any other type names a block of data).
  enum class TKind { Classic, Module, None };
  static TKind KindOfType(const QString& Type);

  QSet<QString> Declared;
  QSet<QString> GlobalMembers;
  QSet<QString> AppMembers;
  // False when the script nests its code deeper than it is read (MaxDepth
  // brackets and bodies): what lies deeper may give the page any name.
  bool Whole = true;
  static constexpr int MaxDepth = 1000;
};

} // namespace Vantaro::Shared
