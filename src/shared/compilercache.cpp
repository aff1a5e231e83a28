#include "shared/compilercache.h"

#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Vantaro::Shared {

QString TCompilerCache::ReadCacheFile(const QString& Path)
{
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly))
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\": %s"), {Path, File.errorString()}));
  return TCompilerText::DecodeFile(File.readAll());
}

void TCompilerCache::WriteCacheFile(const QString& Path, const QString& Content)
{
  const QString DirPath = QFileInfo(Path).absolutePath();
  if (!QDir().mkpath(DirPath))
    throw EFileError(Format(QStringLiteral("Cannot create the folder \"%s\""), {DirPath}));
  // A reader takes any existing cache file as valid, so the file appears
  // whole or not at all.
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly))
    throw EFileError(Format(QStringLiteral("Cannot create file \"%s\": %s"), {Path, File.errorString()}));
  const QByteArray Bytes = TCompilerText::EncodeFile(Content);
  if (File.write(Bytes) != Bytes.size() || !File.commit())
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\": %s"), {Path, File.errorString()}));
}

} // namespace Vantaro::Shared
