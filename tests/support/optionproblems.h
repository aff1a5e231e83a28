#pragma once

// What a compile says of the app's option values, for the tests that hold
// the options page to it: every file the compile writes asks the values it
// carries (the web app alone asks the icon).
#include "shared/optionrules.h"

#include <QStringList>

namespace Vantaro::Tests {

// The problems the compile of App reports, for the platforms of Scope.
inline QStringList CompileOptionProblems(const pugi::xml_node& App, const Shared::TOptionRules::TOptionScope& Scope,
                                         const Shared::TOptionRules::TResolvePath& Resolve)
{
  const struct
  {
    bool On, Cordova, Capacitor, Extension;
  } Targets[] = {{true, false, false, false},
                 {Scope.Cordova, true, false, false},
                 {Scope.Capacitor, false, true, false},
                 {Scope.Extension, false, false, true}};
  QStringList Problems;
  for (const auto& Target : Targets)
    if (Target.On)
      for (const auto& Problem :
           Shared::TOptionRules::ProjectProblems(App, Target.Cordova, Target.Capacitor, Target.Extension, Resolve))
        Problems << Problem.Field + QStringLiteral(": ") + Problem.Problem;
  return Problems;
}

} // namespace Vantaro::Tests
