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

  // PrepareAppIcon: the web app's www/app/images/icon.png, or with ForCordova
  // cordova/res/icon.png, or with ForCapacitor capacitor/assets/icon-only.png
  // (ForCordova wins when both are set).
  void Run(pugi::xml_node App, bool ForCordova, bool ForCapacitor);

  // Creates the compiler's icon and splash resizers and binds their events to
  // the compiler's: errors pass unchanged, every file written becomes a
  // status and a detail status.
  static void CreateResizers(TCompilerModule& Compiler);

  // The copy rule of the master icons: true when Target is missing, when its
  // last-write time differs from Source's, or when the two sizes differ.
  static bool FileHasChanged(const QString& Source, const QString& Target);

private:
  // Copies Source over Target (relative to the output folder) when changed
  // and marks the icon as changed.
  void CopyIfChanged(const QString& Source, const QString& RelTarget);

  TCompilerModule& FCompiler;
};

} // namespace Vantaro::Shared
