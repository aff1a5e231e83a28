#pragma once

// What a project from a zip, a checkout or another program may hold where
// the compiler keeps a file of its own: anything but a regular file under
// its one name. Each kind is made at a path by Put, pointing where it
// points at a "secret" file (or the folder holding it) whose bytes must
// never reach what the compiler writes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Tests {

struct TForeignEntry
{
  const char* Kind;
  // Makes the entry at Path (nothing there before); false when it could not.
  bool (*Put)(const QString& Path, const QString& Secret);
};

inline const TForeignEntry ForeignEntries[] = {
  {"a link to a readable file", [](const QString& Path, const QString& Secret) { return QFile::link(Secret, Path); }},
  {"a relative link to a readable file",
   [](const QString& Path, const QString& Secret) {
     return QFile::link(QFileInfo(Path).dir().relativeFilePath(Secret), Path);
   }},
  {"a link to a folder",
   [](const QString& Path, const QString& Secret) { return QFile::link(QFileInfo(Secret).absolutePath(), Path); }},
  {"a link to nothing",
   [](const QString& Path, const QString&) { return QFile::link(Path + QStringLiteral(".gone"), Path); }},
  {"a link to itself", [](const QString& Path, const QString&) { return QFile::link(Path, Path); }},
  {"a link to a device",
   [](const QString& Path, const QString&) { return QFile::link(QStringLiteral("/dev/zero"), Path); }},
  {"a second name of a readable file",
   [](const QString& Path, const QString& Secret) {
     return ::link(QFile::encodeName(Secret).constData(), QFile::encodeName(Path).constData()) == 0;
   }},
  {"a named pipe",
   [](const QString& Path, const QString&) { return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0; }},
  {"an empty folder", [](const QString& Path, const QString&) { return QDir().mkdir(Path); }},
  {"a folder holding a file",
   [](const QString& Path, const QString& Secret) {
     return QDir().mkdir(Path) && QFile::copy(Secret, Path + QStringLiteral("/inside"));
   }},
  {"an empty file",
   [](const QString& Path, const QString&) {
     QFile File(Path);
     return File.open(QIODevice::WriteOnly);
   }},
};

} // namespace Vantaro::Tests
