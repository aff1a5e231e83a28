#pragma once

// What a compile says of the app's option values, for the tests that hold
// the options page to it: every file the compile writes asks the values it
// carries (the web app alone asks the icon).
#include "shared/optionrules.h"

#include <QStringList>

#include <utility>

namespace Vantaro::Tests {

// The problems the compile of App reports, for the platforms of Scope.
inline QStringList CompileOptionProblems(const pugi::xml_node& App, const Shared::TOptionRules::TOptionScope& Scope,
                                         const Shared::TOptionRules::TResolvePath& Resolve)
{
  using TScope = Shared::TOptionRules::TOptionScope;
  // Each file on its own, as the compile's writers ask: none (the web app
  // alone), then each project and manifest Scope switches on.
  const std::pair<bool, bool TScope::*> Files[] = {{true, nullptr},
                                                   {Scope.Cordova, &TScope::Cordova},
                                                   {Scope.Capacitor, &TScope::Capacitor},
                                                   {Scope.Extension, &TScope::Extension},
                                                   {Scope.ProWebApp, &TScope::ProWebApp}};
  QStringList Problems;
  for (const auto& [On, File] : Files) {
    if (!On)
      continue;
    TScope Written;
    if (File)
      Written.*File = true;
    for (const auto& Problem : Shared::TOptionRules::ProjectProblems(App, Written, Resolve))
      Problems << Problem.Field + QStringLiteral(": ") + Problem.Problem;
  }
  return Problems;
}

} // namespace Vantaro::Tests
