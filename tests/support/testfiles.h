#pragma once

// A file's bytes read and written whole, for the tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace Vantaro::Tests {

// The bytes of the file at Path; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& Path)
{
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Writes Bytes as the whole file at Path, making its folders, as another
// program would.
inline void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
  QDir().mkpath(QFileInfo(Path).absolutePath());
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
  File.write(Bytes);
}

} // namespace Vantaro::Tests
