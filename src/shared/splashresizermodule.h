#pragma once

#include "shared/resizermodule.h"

#include <QFlags>
#include <QString>
#include <QStringList>

namespace Vantaro::Shared {

enum TSplashKind { skPortrait, skLandscape };

// The platforms a caller converts for; the values are the bits of TSplashMaps.
// Only smCordovaIOS makes pictures: Capacitor makes its splash screens itself
// from the master picture.
enum TSplashMap : unsigned {
  smCordovaIOS = 0x01,
  smCapacitor = 0x02,
};
using TSplashMaps = QFlags<TSplashMap>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TSplashMaps)

// One row of a splash table: a Width by Height PNG at RelPath (relative to the
// output folder given to a conversion, '/'-separated).
struct TSplashRow
{
  TSplashKind Kind;
  const char* RelPath;
  int Width;
  int Height;
};

// The iOS splash screens, light and dark, made from one picture: the picture
// is stretched to a square of the row's larger side and the row's size is cut
// from the square's centre.
class TSplashResizerModule : public TResizerModule
{
public:
  // The compression level is SplashCompressionLevel of the settings (5 when
  // no settings exist).
  TSplashResizerModule();

  // The rows of the light table whose kind is SplashKind, only when
  // smCordovaIOS is in IncludedSplashMaps. OnlyMissing: a row whose target
  // file exists is left alone.
  void ConvertSplash(const QString& OriginalSplashPath, const QString& OutputBaseDir, TSplashKind SplashKind,
                     TSplashMaps IncludedSplashMaps, bool OnlyMissing = false);
  // The same with the dark table (each name with "~dark" before ".png").
  void ConvertDarkSplash(const QString& OriginalSplashPath, const QString& OutputBaseDir, TSplashKind SplashKind,
                         TSplashMaps IncludedSplashMaps, bool OnlyMissing = false);

  // The relative paths of the rows a conversion with these arguments would
  // write whose files are missing under OutputBaseDir; empty when all exist.
  QStringList MissingSplashes(const QString& OutputBaseDir, TSplashKind SplashKind, TSplashMaps IncludedSplashMaps,
                              bool Dark) const;

  // The pictures that ConvertSplash (or, with Dark, ConvertDarkSplash) with
  // these arguments will write, for making them ahead (TPreparedPictures).
  std::vector<TPictureRecipe> Plan(bool Dark, const QString& OriginalSplashPath, const QString& OutputBaseDir,
                                   TSplashKind SplashKind, TSplashMaps IncludedSplashMaps, bool OnlyMissing) const;

  // The 14 rows of the light table (Dark false) or of the dark table.
  static const TSplashRow* SplashMaps(bool Dark);
  static constexpr int SplashMapsCount = 14;

  // The Width by Height picture cut from Source stretched to a square of the
  // larger side: the horizontal centre of the square when Height > Width, the
  // vertical centre when Width > Height. 32 bits per pixel with alpha.
  static QImage CropSplash(const QImage& Source, int Width, int Height);

private:
  void Convert(bool Dark, const QString& OriginalSplashPath, const QString& OutputBaseDir, TSplashKind SplashKind,
               TSplashMaps IncludedSplashMaps, bool OnlyMissing);
  void ConvertRow(const QString& Source, const QString& BaseDir, const TSplashRow& Row);
};

} // namespace Vantaro::Shared
