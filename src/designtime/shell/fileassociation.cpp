#include "designtime/shell/fileassociation.h"

#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

constexpr int IconSize = 256;

QString DataHome()
{
  // XDG_DATA_HOME, else ~/.local/share: always the user's own folder.
  QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  return path;
}

QString IconName() { return TExtensionAssociation::MimeTypeName().replace(QLatin1Char('/'), QLatin1Char('-')); }

bool WriteWhole(const QString& FilePath, const QByteArray& Contents)
{
  if (!QDir().mkpath(QFileInfo(FilePath).path()))
    return false;
  QSaveFile file(FilePath);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(Contents);
  return file.commit();
}

QString XmlEscaped(const QString& Text) { return Text.toHtmlEscaped(); }

// The largest picture of an icon file; a null image when none can be read.
QImage LargestImage(const QString& FilePath)
{
  QImageReader reader(FilePath);
  QImage best;
  const int count = qMax(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i))
      break;
    const QImage image = reader.read();
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
      best = image;
  }
  return best;
}

void RunIfInstalled(const QString& Program, const QStringList& Arguments)
{
  const QString path = QStandardPaths::findExecutable(Program);
  if (!path.isEmpty())
    Shared::TSysUtils::RunAndCapture(path, Arguments);
}

} // namespace OWN
} // namespace

QString TExtensionAssociation::MimeTypeName() { return QStringLiteral("application/x-quorvel-vantaro-app"); }

QString TExtensionAssociation::MimePackageFilePath()
{
  return OWN::DataHome() + QStringLiteral("mime/packages/quorvel-vantaro-app.xml");
}

QString TExtensionAssociation::IconFilePath()
{
  return OWN::DataHome() + QStringLiteral("icons/hicolor/%1x%1/mimetypes/").arg(OWN::IconSize) + OWN::IconName() +
         QStringLiteral(".png");
}

QString TExtensionAssociation::DesktopFilePath()
{
  return OWN::DataHome() + QStringLiteral("applications/quorvel-vantaro-app.desktop");
}

QString TExtensionAssociation::DesktopExecValue(const QString& Program)
{
  // Quoting rule of the Exec key: inside double quotes, '"', '`', '$' and
  // '\' take a backslash; a literal '%' is "%%" (else it reads as a field
  // code). Then the rule of every string value: '\' becomes "\\" and control
  // characters their escapes. Both layers are needed, so one backslash of
  // the path is written as four.
  QString quoted = QStringLiteral("\"");
  for (const QChar c : Program) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    if (c == QLatin1Char('%'))
      quoted += QLatin1Char('%');
    quoted += c;
  }
  quoted += QLatin1Char('"');
  QString value;
  for (const QChar c : quoted) {
    if (c == QLatin1Char('\\'))
      value += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n'))
      value += QStringLiteral("\\n");
    else if (c == QLatin1Char('\r'))
      value += QStringLiteral("\\r");
    else if (c == QLatin1Char('\t'))
      value += QStringLiteral("\\t");
    else
      value += c;
  }
  return value + QStringLiteral(" %f");
}

bool TExtensionAssociation::WriteMimePackage()
{
  // Project files are XML: naming the parent type keeps XML tools offered
  // for them, while the glob makes the extension decide the type.
  const QString text =
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                     "  <mime-type type=\"%1\">\n"
                     "    <comment>%2</comment>\n"
                     "    <sub-class-of type=\"application/xml\"/>\n"
                     "    <icon name=\"%3\"/>\n"
                     "    <glob pattern=\"*.kov\" weight=\"80\"/>\n"
                     "  </mime-type>\n"
                     "</mime-info>\n")
          .arg(MimeTypeName(), OWN::XmlEscaped(QStringLiteral("Quorvel Vantaro app")), OWN::IconName());
  return OWN::WriteWhole(MimePackageFilePath(), text.toUtf8());
}

bool TExtensionAssociation::WriteIcon()
{
  QImage image = OWN::LargestImage(Shared::TProgramPaths::ProjectsIconFilePath());
  if (image.isNull())
    return false;
  if (image.width() != OWN::IconSize || image.height() != OWN::IconSize)
    image = image.scaled(OWN::IconSize, OWN::IconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QString path = IconFilePath();
  if (!QDir().mkpath(QFileInfo(path).path()))
    return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
    return false;
  return file.commit();
}

bool TExtensionAssociation::WriteDesktopFile()
{
  const QString program = QCoreApplication::applicationFilePath();
  if (program.isEmpty())
    return false;
  // NoDisplay: this entry only opens project files; it is no menu launcher.
  const QString text = QStringLiteral("[Desktop Entry]\n"
                                      "Type=Application\n"
                                      "Name=Quorvel Vantaro\n"
                                      "Comment=Quorvel Vantaro app\n"
                                      "Exec=") +
                       DesktopExecValue(program) +
                       QStringLiteral("\n"
                                      "Icon=") +
                       OWN::IconName() +
                       QStringLiteral("\n"
                                      "MimeType=") +
                       MimeTypeName() +
                       QStringLiteral(";\n"
                                      "Terminal=false\n"
                                      "NoDisplay=true\n"
                                      "Categories=Development;IDE;\n");
  return OWN::WriteWhole(DesktopFilePath(), text.toUtf8());
}

void TExtensionAssociation::NotifyDesktop()
{
  const QString mimeDir = OWN::DataHome() + QStringLiteral("mime");
  if (QFileInfo(mimeDir + QStringLiteral("/packages")).isDir())
    OWN::RunIfInstalled(QStringLiteral("update-mime-database"), {mimeDir});
  const QString applicationsDir = OWN::DataHome() + QStringLiteral("applications");
  if (QFileInfo(applicationsDir).isDir())
    OWN::RunIfInstalled(QStringLiteral("update-desktop-database"), {applicationsDir});
}

void TExtensionAssociation::AssociateFileExt(bool Force)
{
  if (!Force && IsAssociated())
    return;
  WriteMimePackage();
  WriteIcon();
  WriteDesktopFile();
  NotifyDesktop();
}

void TExtensionAssociation::DeassociateFileExt()
{
  for (const QString& path : {MimePackageFilePath(), IconFilePath(), DesktopFilePath()})
    if (QFileInfo::exists(path))
      QFile::remove(path);
  NotifyDesktop();
}

bool TExtensionAssociation::IsAssociated()
{
  return QFileInfo::exists(MimePackageFilePath()) && QFileInfo::exists(IconFilePath()) &&
         QFileInfo::exists(DesktopFilePath());
}

} // namespace Vantaro::Designtime
