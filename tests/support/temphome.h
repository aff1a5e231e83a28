#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace Vantaro::Tests {

// Points HOME and the XDG folders at a fresh temporary folder for as long as
// the object lives, so no test reads or writes the real user's Documents.
// The previous values come back when it is destroyed.
class TTempHome
{
public:
  TTempHome();
  ~TTempHome();
  TTempHome(const TTempHome&) = delete;
  TTempHome& operator=(const TTempHome&) = delete;

  QString Path() const;
  // The Documents folder below the temporary HOME (created).
  QString DocumentsDir() const;
  // The user folder of the programs: Documents + Quorvel/Vantaro/ (not created).
  QString UserFolder() const;
  // Environment entries that start a child process in this HOME.
  QStringList Environment() const;

private:
  QTemporaryDir FDir;
  QMap<QByteArray, QByteArray> FSaved;
  QList<QByteArray> FUnset;
};

} // namespace Vantaro::Tests
