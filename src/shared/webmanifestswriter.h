#pragma once

#include "shared/iconresizermodule.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Vantaro::Shared {

class TCompilerModule;

// The two descriptions of the generated app for browsers that install web
// apps: www/manifest.webapp (web app, with its 128-pixel icon) and
// www/manifest.json (progressive web app with its 192- and 512-pixel icons,
// linked from www/index.html). Both
// are written only by real builds (not by the environment's preview).
class TWebManifestsWriter
{
public:
  explicit TWebManifestsWriter(TCompilerModule& Compiler);

  void WriteWebAppManifest(pugi::xml_node App);
  void WriteProWebAppManifest(pugi::xml_node App);

  // The lines of the two files for the project's App node (without line
  // ends). Every value sits inside a JSON string and is escaped for it.
  static QStringList WebAppManifestLines(pugi::xml_node App);
  static QStringList ProWebAppManifestLines(pugi::xml_node App);

  // The "display" word of a ProWebApp/Display value ("standalone" for any
  // value without a word of its own).
  static QString DisplayModeName(int Value);
  // The "orientation" word of a ProWebApp/Orientation value
  // ("portrait-primary" for any value without a word of its own).
  static QString OrientationName(int Value);

private:
  bool RunsInThisMode() const;
  // The icons of one manifest (a group of the icon resizer) in
  // www/app/images/, made from the master icon there when it changed in this
  // run or when one of them is missing; PreparingText is reported first.
  void PrepareManifestIcons(TIconsMaps Icons, const QString& PreparingText);
  void RemoveProgressiveWebAppPlaceholder();

  TCompilerModule& FCompiler;
};

} // namespace Vantaro::Shared
