// The association of project files with the program: the three files in the
// user's XDG data folder (the test's temporary one), when they are written
// again, and the quoting of the program path in the desktop entry.
#include "designtime/shell/fileassociation.h"
#include "environment/environmenttesting.h"
#include "support/testfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::ReadOrMissing;

class FileAssociationTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  QString DataHome() const { return HomePath() + QStringLiteral("/.local/share/"); }
};

TEST_F(FileAssociationTest, AssociatingWritesTheThreeFilesOfTheUser)
{
  ASSERT_EQ(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/'), DataHome());
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  TExtensionAssociation::AssociateFileExt(false);
  ASSERT_TRUE(TExtensionAssociation::IsAssociated());

  EXPECT_EQ(TExtensionAssociation::MimePackageFilePath(),
            DataHome() + QStringLiteral("mime/packages/quorvel-vantaro-app.xml"));
  EXPECT_EQ(TExtensionAssociation::DesktopFilePath(),
            DataHome() + QStringLiteral("applications/quorvel-vantaro-app.desktop"));
  EXPECT_EQ(TExtensionAssociation::IconFilePath(),
            DataHome() + QStringLiteral("icons/hicolor/256x256/mimetypes/application-x-quorvel-vantaro-app.png"));

  const QByteArray mime = ReadOrMissing(TExtensionAssociation::MimePackageFilePath());
  EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-quorvel-vantaro-app\">"));
  EXPECT_TRUE(mime.contains("<comment>Quorvel Vantaro app</comment>"));
  EXPECT_TRUE(mime.contains("<glob pattern=\"*.kov\""));
  EXPECT_TRUE(mime.contains("<icon name=\"application-x-quorvel-vantaro-app\"/>"));

  const QString desktop = QString::fromUtf8(ReadOrMissing(TExtensionAssociation::DesktopFilePath()));
  EXPECT_TRUE(desktop.startsWith(QStringLiteral("[Desktop Entry]\n")));
  EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() +
                               QStringLiteral("\" %f\n")));
  EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=application/x-quorvel-vantaro-app;\n")));
  EXPECT_TRUE(desktop.contains(QStringLiteral("\nIcon=application-x-quorvel-vantaro-app\n")));

  const QImage icon(TExtensionAssociation::IconFilePath());
  EXPECT_EQ(icon.size(), QSize(256, 256));

  // The desktop's database knows the type when its tool is installed.
  if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
    EXPECT_TRUE(QFileInfo::exists(DataHome() + QStringLiteral("mime/application/x-quorvel-vantaro-app.xml")));
  }

  // Nothing outside the user's data folder was touched.
  for (const QString& path : {TExtensionAssociation::MimePackageFilePath(), TExtensionAssociation::DesktopFilePath(),
                              TExtensionAssociation::IconFilePath()})
    EXPECT_TRUE(path.startsWith(HomePath())) << path.toStdString();
}

TEST_F(FileAssociationTest, OnlyAMissingPartOrAForcedAssociationWritesAgain)
{
  TExtensionAssociation::AssociateFileExt(false);
  const QString desktop = TExtensionAssociation::DesktopFilePath();
  QFile file(desktop);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Desktop Entry]\nExec=/old/place/Vantaro %f\n");
  file.close();

  // All three present: a start changes nothing (a moved program keeps its
  // old path until the user associates again).
  TExtensionAssociation::AssociateFileExt(false);
  EXPECT_TRUE(ReadOrMissing(desktop).contains("/old/place/Vantaro"));
  TExtensionAssociation::AssociateFileExt(true);
  EXPECT_FALSE(ReadOrMissing(desktop).contains("/old/place/Vantaro"));

  // One part missing: not associated, and the next start rewrites them all.
  QFile::remove(TExtensionAssociation::IconFilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Desktop Entry]\nExec=/old/place/Vantaro %f\n");
  file.close();
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  TExtensionAssociation::AssociateFileExt(false);
  EXPECT_TRUE(TExtensionAssociation::IsAssociated());
  EXPECT_FALSE(ReadOrMissing(desktop).contains("/old/place/Vantaro"));
}

TEST_F(FileAssociationTest, DeassociatingRemovesEveryPart)
{
  TExtensionAssociation::AssociateFileExt(false);
  TExtensionAssociation::DeassociateFileExt();
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  for (const QString& path : {TExtensionAssociation::MimePackageFilePath(), TExtensionAssociation::DesktopFilePath(),
                              TExtensionAssociation::IconFilePath()})
    EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
    EXPECT_FALSE(QFileInfo::exists(DataHome() + QStringLiteral("mime/application/x-quorvel-vantaro-app.xml")));
  }
  // Deassociating twice is harmless.
  TExtensionAssociation::DeassociateFileExt();
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
}

TEST_F(FileAssociationTest, ProgramPathIsQuotedForTheDesktopEntry)
{
  // The desktop entry's two escaping layers: the quoting of the Exec key
  // (backslash before " ` $ \, %% for %), then the string value's own
  // (every backslash doubled).
  const struct
  {
    const char* Program;
    const char* Exec;
  } cases[] = {
      {"/opt/Vantaro/Vantaro", R"("/opt/Vantaro/Vantaro" %f)"},
      {"/home/me/My Programs/Vantaro", R"("/home/me/My Programs/Vantaro" %f)"},
      {"/home/me/100%/Vantaro", R"("/home/me/100%%/Vantaro" %f)"},
      {"/home/me/$HOME/Vantaro", R"("/home/me/\\$HOME/Vantaro" %f)"},
      {"/home/me/a\"b/Vantaro", R"("/home/me/a\\"b/Vantaro" %f)"},
      {"/home/me/a`b`/Vantaro", R"("/home/me/a\\`b\\`/Vantaro" %f)"},
      {"/home/me/back\\slash/Vantaro", R"("/home/me/back\\\\slash/Vantaro" %f)"},
  };
  for (const auto& test : cases)
    EXPECT_EQ(TExtensionAssociation::DesktopExecValue(QString::fromUtf8(test.Program)), QString::fromUtf8(test.Exec))
        << test.Program;
}

} // namespace OWN
} // namespace
