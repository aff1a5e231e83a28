#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Vantaro::Tests {

// The program folder staged by the build (binaries and data folders).
QString StagedProgramDir();
// The staged VantaroCLI binary.
QString StagedCliPath();
// A folder of test data kept in the repository under tests/data/.
QString TestDataDir(const QString& Name);

// A private copy of the staged program folder, for tests that damage an
// installation (remove a requisite, replace a catalogue). The copy holds the
// real binaries, so programs started from it see it as their own folder.
class TProgramFolderCopy
{
public:
  TProgramFolderCopy();
  QString Path() const; // ends with '/'
  QString CliPath() const;

private:
  QTemporaryDir FDir;
};

} // namespace Vantaro::Tests
