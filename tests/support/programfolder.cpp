#include "support/programfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Vantaro::Tests {

QString StagedProgramDir() { return QStringLiteral(VANTARO_PROGRAM_DIR "/"); }

QString StagedCliPath() { return StagedProgramDir() + QStringLiteral("VantaroCLI"); }

QString TestDataDir(const QString& Name) { return QStringLiteral(VANTARO_TEST_DATA_DIR "/") + Name; }

TProgramFolderCopy::TProgramFolderCopy()
{
  const QDir source(StagedProgramDir());
  QDirIterator it(source.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = FDir.path() + QLatin1Char('/') + source.relativeFilePath(from);
    if (it.fileInfo().isDir())
      QDir().mkpath(to);
    else
      QFile::copy(from, to);
  }
}

QString TProgramFolderCopy::Path() const { return FDir.path() + QLatin1Char('/'); }

QString TProgramFolderCopy::CliPath() const { return Path() + QStringLiteral("VantaroCLI"); }

} // namespace Vantaro::Tests
