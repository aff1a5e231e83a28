#include "designtime/controls/controllook.h"

#include "shared/fileidentity.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

constexpr Shared::TColor DarkFace = 0x1F1F1F;
constexpr Shared::TColor LightFace = 0xF8F8F8;

// A picture file that cannot be read gives a null image; QImageReader never
// throws, and an unreadable or truncated file is only a failed read.
//
// Many controls of a project show the same few pictures (the app's image
// buttons, the default picture), and decoding them again for every control
// made opening a large project slow: decoded pictures are kept by path, as
// the version of the file they were read from (its identity, as the
// compiler's cache judges its sources: a picture rewritten in place with
// its old size and time put back is another version), and a file of
// another version is read again.
QImage ReadPicture(const QString& FilePath)
{
  if (FilePath.isEmpty())
    return QImage();
  struct TKept
  {
    Shared::TFileIdentity Identity;
    QImage Picture;
  };
  static QMutex Lock;
  static QHash<QString, TKept> Kept;
  struct stat Status;
  if (::stat(QFile::encodeName(FilePath).constData(), &Status) == 0) {
    const QMutexLocker Locked(&Lock);
    const auto Found = Kept.constFind(FilePath);
    if (Found != Kept.constEnd() && Found->Identity == Shared::TFileIdentity::Of(Status))
      return Found->Picture;
  }
  // Decoded from the bytes its identity is of: none (nothing kept) when it
  // may still change unseen.
  QByteArray Bytes;
  QString Error;
  Shared::TFileIdentity Identity;
  if (!Shared::TSysUtils::ReadRegularFile(FilePath, Shared::TSysUtils::MaxProjectFileSize, Bytes, Error, &Identity))
    return QImage();
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, QFileInfo(FilePath).suffix().toLatin1());
  Reader.setAutoTransform(true);
  const QImage Picture = Reader.read();
  if (!Identity.Known)
    return Picture;
  const QMutexLocker Locked(&Lock);
  // A bound on what is kept: a project shows few pictures, a long session
  // may have seen many.
  if (Kept.size() >= 256)
    Kept.clear();
  Kept.insert(FilePath, {Identity, Picture});
  return Picture;
}

// The picture types the preview hands to the decoder, as whole extensions
// with their dot (".pn" names no picture type).
bool IsPictureExtension(const QString& Extension)
{
  static const QStringList Extensions =
    QStringLiteral(".gif .cur .pcx .ani .png .jpg .jpeg .bmp .tif .tiff .ico .emf .wmf").split(QLatin1Char(' '));
  return Extensions.contains(Extension);
}

} // namespace OWN
} // namespace

bool TControlLook::DarkTheme()
{
  return Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
}

void TControlLook::SetThemeColors()
{
  if (DarkTheme()) {
    FontColor = OWN::LightFace;
    FaceFromColor = OWN::DarkFace;
    FaceToColor = OWN::DarkFace;
  } else {
    FontColor = OWN::DarkFace;
    FaceFromColor = OWN::LightFace;
    FaceToColor = OWN::LightFace;
  }
}

bool TControlLook::SetPreviewPicture(const QString& FilePath)
{
  PicturePath = FilePath;
  PictureIsDefault = false;
  Picture = QImage();
  if (FilePath.isEmpty())
    return false;
  Picture = OWN::ReadPicture(FilePath);
  if (!Picture.isNull())
    return true;
  // The author's picture is missing or damaged: the box shows the default
  // picture instead, and the view opens as usual.
  Picture = OWN::ReadPicture(Shared::TProgramPaths::GetImageControlDefaultImgPath());
  PictureIsDefault = true;
  return false;
}

void TControlLook::ClearPreviewPicture()
{
  Picture = QImage();
  PicturePath.clear();
  PictureIsDefault = false;
}

void TControlLook::ShowPictureFile(const QString& Path)
{
  const QFileInfo Info(Path);
  if (!Path.isEmpty() && Info.isAbsolute() && Info.isFile() &&
      OWN::IsPictureExtension(QLatin1Char('.') + Info.suffix().toLower())) {
    // A file that cannot be decoded shows the default picture.
    SetPreviewPicture(Path);
    return;
  }
  ClearPreviewPicture();
  const QString DefaultPath = Shared::TProgramPaths::GetImageControlDefaultImgPath();
  Picture = OWN::ReadPicture(DefaultPath);
  PicturePath = Path;
  PictureIsDefault = true;
}

} // namespace Vantaro::Designtime
