#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Vantaro::Shared {

// The names a compiled app's page defines when its language table
// (applangs.js) runs, before any script of the app's own: the target
// browser's globals, the run-time's and those of the libraries the page
// loads, the table's `appLangs`, and the bridges of the Cordova and
// Capacitor web views. A table written by tools/page-names.mjs from the
// browser itself.
class TPageNames
{
public:
  TPageNames() = delete;

  static bool Defines(QStringView Name);
  static QStringList All();
  // The browser the table was read from ("Chromium <version>").
  static QString Source();
};

} // namespace Vantaro::Shared
