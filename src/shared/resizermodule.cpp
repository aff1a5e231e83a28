#include "shared/resizermodule.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace Vantaro::Shared {

TResizerModule::TResizerModule(int CompressionLevel)
{
  SetCompressionLevel(CompressionLevel);
}

void TResizerModule::DoError(const QString& Msg)
{
  if (OnResizerError)
    OnResizerError(this, Msg);
}

void TResizerModule::DoProgress(const QString& Name)
{
  if (OnResizerProgress)
    OnResizerProgress(this, Name);
}

bool TResizerModule::ForceDirectory(const QString& DirPath)
{
  if (!QFileInfo(DirPath).isDir())
    QDir().mkpath(DirPath);
  return QFileInfo(DirPath).isDir();
}

QImage TResizerModule::LoadPicture(const QString& FilePath)
{
  QImageReader Reader(FilePath);
  // The pixels as stored: a picture's rotation tag would turn a square icon's
  // content sideways on some platforms and not on others.
  Reader.setAutoTransform(false);
  const QImage Picture = Reader.read();
  if (Picture.isNull())
    return Picture;
  return Picture.convertToFormat(QImage::Format_ARGB32);
}

bool TResizerModule::PrepareTargetDir(const QString& Target, const QString& CreateDirError)
{
  const QString Dir = QFileInfo(Target).absolutePath();
  if (ForceDirectory(Dir))
    return true;
  // Without a handler the row is not skipped: the save fails by itself.
  if (!OnResizerError)
    return true;
  DoError(CreateDirError);
  return false;
}

bool TResizerModule::SavePng(const QImage& Picture, const QString& Target) const
{
  if (Picture.isNull())
    return false;
  // A half-written PNG would stay behind as a valid-looking target that the
  // next build takes for finished work.
  QSaveFile File(Target);
  if (!File.open(QIODevice::WriteOnly))
    return false;
  QImageWriter Writer(&File, "png");
  // Qt's PNG writer takes the zlib level from the quality: level =
  // (100 - quality) * 9 / 91, rounded down; this quality gives back exactly
  // the module's level. (Its compression option must stay unset: in this Qt
  // any value of it stores the pixels uncompressed.)
  Writer.setQuality(100 - (FCompressionLevel * 91 + 8) / 9);
  if (!Writer.write(Picture)) {
    File.cancelWriting();
    return false;
  }
  return File.commit();
}

QString TResizerModule::WithTrailingSlash(const QString& DirPath)
{
  return DirPath.endsWith(QLatin1Char('/')) ? DirPath : DirPath + QLatin1Char('/');
}

} // namespace Vantaro::Shared
