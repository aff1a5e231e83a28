#include "designtime/controls/controllook.h"

#include "shared/programconfig.h"
#include "shared/programpaths.h"

#include <QImageReader>

namespace Vantaro::Designtime {

namespace {

constexpr Shared::TColor DarkFace = 0x1F1F1F;
constexpr Shared::TColor LightFace = 0xF8F8F8;

// A picture file that cannot be read gives a null image; QImageReader never
// throws, and an unreadable or truncated file is only a failed read.
QImage ReadPicture(const QString& FilePath)
{
  if (FilePath.isEmpty())
    return QImage();
  QImageReader Reader(FilePath);
  Reader.setAutoTransform(true);
  return Reader.read();
}

} // namespace

bool TControlLook::DarkTheme()
{
  return Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
}

void TControlLook::SetThemeColors()
{
  if (DarkTheme()) {
    FontColor = LightFace;
    FaceFromColor = DarkFace;
    FaceToColor = DarkFace;
  } else {
    FontColor = DarkFace;
    FaceFromColor = LightFace;
    FaceToColor = LightFace;
  }
}

bool TControlLook::SetPreviewPicture(const QString& FilePath)
{
  PicturePath = FilePath;
  PictureIsDefault = false;
  Picture = QImage();
  if (FilePath.isEmpty())
    return false;
  Picture = ReadPicture(FilePath);
  if (!Picture.isNull())
    return true;
  // The author's picture is missing or damaged: the box shows the default
  // picture instead, and the view opens as usual.
  Picture = ReadPicture(Shared::TProgramPaths::GetImageControlDefaultImgPath());
  PictureIsDefault = true;
  return false;
}

void TControlLook::ClearPreviewPicture()
{
  Picture = QImage();
  PicturePath.clear();
  PictureIsDefault = false;
}

} // namespace Vantaro::Designtime
