#pragma once

#include "shared/resizermodule.h"

#include <QFlags>
#include <QString>
#include <QStringList>

namespace Vantaro::Shared {

// The groups of icons a caller asks for; the values are the bits of
// TIconsMaps (imWebApp 1, imCordovaElectron 2, imCordovaAndroid 4,
// imCordovaIOS 8, imCapacitor 16, imProWebApp 32).
enum TIconMap : unsigned {
  imWebApp = 0x01,
  imCordovaElectron = 0x02,
  imCordovaAndroid = 0x04,
  imCordovaIOS = 0x08,
  imCapacitor = 0x10,
  // The progressive web app manifest's icons, at the two sizes browsers ask
  // for before they offer to install an app.
  imProWebApp = 0x20,
};
using TIconsMaps = QFlags<TIconMap>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TIconsMaps)

// One row of the icon table: a square PNG at RelPath (relative to the output
// folder given to a conversion, '/'-separated). A Width or Height of -1 keeps
// the source's size.
struct TIconRow
{
  const char* RelPath;
  int Width;
  int Height;
  // The group the row belongs to; 0 for the adaptive rows (foreground 9-14,
  // background 15-20), which only ConvertAndroidAdaptativeIcon writes.
  unsigned Group;
};

// Every icon file of the web app, Electron, Android, iOS and Capacitor, made
// from one square picture, each at its own size and relative path.
class TIconResizerModule : public TResizerModule
{
public:
  // The compression level is IconsCompressionLevel of the settings (5 when
  // no settings exist).
  TIconResizerModule();

  // Writes the rows of the requested groups from one source picture, in the
  // order web app, progressive web app, Capacitor, Electron, Android, iOS.
  // OnlyMissing: a row whose target file exists is left alone (the source did
  // not change, so only deleted outputs are made again).
  void ConvertIcon(const QString& OriginalIconPath, const QString& OutputBaseDir, TIconsMaps IncludedIconsMaps,
                   bool OnlyMissing = false);
  // Rows 9-14 (android/<density>_fg.png) from the foreground picture and rows
  // 15-20 (android/<density>_bg.png) from the background picture.
  void ConvertAndroidAdaptativeIcon(const QString& OriginalFgIconPath, const QString& OriginalBgIconPath,
                                    const QString& OutputBaseDir, bool OnlyMissing = false);

  // The pictures that ConvertIcon with these arguments will write, for
  // making them ahead (TPreparedPictures).
  std::vector<TPictureRecipe> Plan(const QString& OriginalIconPath, const QString& OutputBaseDir,
                                   TIconsMaps IncludedIconsMaps, bool OnlyMissing) const;

  // The relative paths of the requested groups' rows, in conversion order.
  static QStringList GroupIcons(TIconsMaps IncludedIconsMaps);
  // Those of them whose files are missing under OutputBaseDir; empty when
  // all exist.
  QStringList MissingIcons(const QString& OutputBaseDir, TIconsMaps IncludedIconsMaps) const;
  // The same for the twelve adaptive rows.
  QStringList MissingAdaptativeIcons(const QString& OutputBaseDir) const;

  // The 42 rows, in table order.
  static const TIconRow* IconMaps();
  static constexpr int IconMapsCount = 42;

private:
  void ConvertRows(const QString& Source, const QString& OutputBaseDir, int First, int Last, bool OnlyMissing);
  void ConvertRow(const QString& Source, const QString& BaseDir, const TIconRow& Row);
};

} // namespace Vantaro::Shared
