#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>

namespace Vantaro::Tests {

// Every file below the output folder Dir of a compile (relative path ->
// bytes). The one part of a compile that differs from run to run, the random
// suffix that a control on a frame's view gets in its name
// (name: "Label1-x7c0qz9k2a"), is masked.
inline QMap<QString, QByteArray> CompiledTree(const QString& Dir)
{
  static const QRegularExpression Suffix(QStringLiteral("(name: \\\\?\"[^\"\\\\]*)-[a-z0-9]{10}(\\\\?\")"));
  QMap<QString, QByteArray> Files;
  QDirIterator It(Dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (It.hasNext()) {
    const QString Path = It.next();
    QFile File(Path);
    QByteArray Bytes = File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    if (Path.endsWith(QLatin1String(".js")))
      Bytes = QString::fromUtf8(Bytes).replace(Suffix, QStringLiteral("\\1-<random>\\2")).toUtf8();
    Files.insert(QDir(Dir).relativeFilePath(Path), Bytes);
  }
  return Files;
}

} // namespace Vantaro::Tests
