#include "support/temphome.h"

#include <QDir>
#include <QProcessEnvironment>

namespace Vantaro::Tests {

namespace {
namespace OWN {
const QList<QByteArray>& HomeVariables()
{
  static const QList<QByteArray> names = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                          "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"};
  return names;
}
} // namespace OWN
} // namespace

TTempHome::TTempHome()
{
  for (const QByteArray& name : OWN::HomeVariables()) {
    if (qEnvironmentVariableIsSet(name.constData()))
      FSaved.insert(name, qgetenv(name.constData()));
    else
      FUnset.append(name);
  }
  const QByteArray home = QFile::encodeName(FDir.path());
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/.config");
  qputenv("XDG_DATA_HOME", home + "/.local/share");
  qputenv("XDG_CACHE_HOME", home + "/.cache");
  qputenv("XDG_STATE_HOME", home + "/.local/state");
  qputenv("XDG_RUNTIME_DIR", home + "/.runtime");
  qunsetenv("XDG_DOCUMENTS_DIR");
  QDir(FDir.path()).mkpath(QStringLiteral(".runtime"));
  QFile::setPermissions(FDir.path() + QStringLiteral("/.runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QDir(FDir.path()).mkpath(QStringLiteral("Documents"));
}

TTempHome::~TTempHome()
{
  for (auto it = FSaved.cbegin(); it != FSaved.cend(); ++it)
    qputenv(it.key().constData(), it.value());
  for (const QByteArray& name : FUnset)
    qunsetenv(name.constData());
}

QString TTempHome::Path() const { return FDir.path(); }

QString TTempHome::DocumentsDir() const { return FDir.path() + QStringLiteral("/Documents"); }

QString TTempHome::UserFolder() const { return DocumentsDir() + QStringLiteral("/Quorvel/Vantaro/"); }

QStringList TTempHome::Environment() const
{
  return QProcessEnvironment::systemEnvironment().toStringList();
}

} // namespace Vantaro::Tests
