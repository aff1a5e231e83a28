#pragma once

#include <QString>
#include <pugixml.hpp>

namespace Vantaro::Shared {

class TCompilerModule;

// The app icon step: places the project's icon (or the program's default one)
// where the chosen target expects its master icon, copying only when it
// changed, and records in the compiler that it changed so the later steps
// regenerate their icon sets only then. Also joins the compiler with its two
// resizer modules.
class TAppIconStep
{
public:
  explicit TAppIconStep(TCompilerModule& Compiler);

  // The master icon of each target, relative to the output folder. The
  // Cordova and Capacitor copies also mark the icon that the target's icon
  // sets were last made from.
  static constexpr const char* WebIconRelPath = "www/app/images/icon.png";
  static constexpr const char* CordovaIconRelPath = "cordova/res/icon.png";
  // Not under assets/: the Capacitor icon made from it, assets/icon-only.png,
  // is rewritten at its own size, so the copy itself must stay untouched for
  // the next run's comparison.
  static constexpr const char* CapacitorIconRelPath = "capacitor/res/icon.png";

  // PrepareAppIcon: the web app's master icon, or with ForCordova the
  // Cordova one, or with ForCapacitor the Capacitor one (ForCordova wins when
  // both are set). True when it copied the icon (the target was missing or
  // differed). The web and Cordova copies also set the compiler's
  // FAppIconHasChanged; the Capacitor copy does not, since only
  // assets/icon-only.png is made from it and a missing Capacitor folder is no
  // reason to remake the other platforms' icons.
  bool Run(pugi::xml_node App, bool ForCordova, bool ForCapacitor);

  // Creates the compiler's icon and splash resizers and binds their events to
  // the compiler's: errors pass unchanged, every file written becomes a
  // status and a detail status.
  static void CreateResizers(TCompilerModule& Compiler);

private:
  // Copies Source over Target (relative to the output folder) when changed;
  // true when it copied.
  bool CopyIfChanged(const QString& Source, const QString& RelTarget);

  TCompilerModule& FCompiler;
};

} // namespace Vantaro::Shared
