// The project folder of an app: opening sets up its paths and restores
// missing fixed folders, a new location creates them, and failures show
// their message and change no path.
#include "designtime/project/appmodule.h"
#include "designtime/project/projectfolder.h"
#include "projecttesting.h"
#include "support/temphome.h"

#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// folder, a Folder with no earlier location and its own recorded prompts. That is why tests can
// compare the whole Errors list instead of searching it for a message.
class ProjectFolderTest : public ::testing::Test
{
protected:
  // A trailing slash in Relative survives the join, which matters because root paths are compared
  // as strings: "Shop/" becomes the temporary path followed by "/Shop/".
  QString Path(const QString& Relative) const { return Work.path() + QLatin1Char('/') + Relative; }

  QTemporaryDir Work;
  TRecordingPrompts Prompts;
  TProjectFolder Folder;
};

TEST_F(ProjectFolderTest, OpeningAProjectRestoresItsMissingFoldersAndSetsEveryPath)
{
  // Only the project file is put in place here, so the folders found by the isDir checks below
  // must come from ResolveAppLocation.
  WriteBytes(Path(QStringLiteral("Shop/Shop.kov")), "x");
  ASSERT_TRUE(Folder.ResolveAppLocation(Path(QStringLiteral("Shop/Shop.kov")), Prompts));
  const QString Root = Path(QStringLiteral("Shop/"));
  EXPECT_EQ(Folder.RootDirPath(), Root);
  EXPECT_EQ(Folder.FilePath(), Root + QStringLiteral("Shop.kov"));
  EXPECT_EQ(Folder.CacheDirPath(), Root + QStringLiteral("__cache/"));
  EXPECT_EQ(Folder.ProjectDirPath(), Root + QStringLiteral("__project/"));
  EXPECT_EQ(Folder.ProjectViewsDirPath(), Root + QStringLiteral("__project/views/"));
  // Unlike the other folder paths, the output folder has no trailing slash.
  EXPECT_EQ(Folder.OutputDir(), Root + QStringLiteral("compiled"));
  EXPECT_TRUE(QFileInfo(Folder.CacheDirPath()).isDir());
  EXPECT_TRUE(QFileInfo(Folder.ProjectViewsDirPath()).isDir());
  EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(ProjectFolderTest, ARelativeFileNameBecomesAnAbsoluteProject)
{
  WriteBytes(Path(QStringLiteral("Rel/App.kov")), "x");
  const QString Current = QDir::currentPath();
  // The working directory belongs to the whole process. The result is kept in Resolved and the
  // directory put back before the assertion, because a failing ASSERT_TRUE leaves the test at once
  // and would skip the restore.
  QDir::setCurrent(Path(QStringLiteral("Rel")));
  const bool Resolved = Folder.ResolveAppLocation(QStringLiteral("App.kov"), Prompts);
  QDir::setCurrent(Current);
  ASSERT_TRUE(Resolved);
  EXPECT_EQ(Folder.FilePath(), Path(QStringLiteral("Rel/App.kov")));
}

TEST_F(ProjectFolderTest, AProjectWhoseFolderIsGoneFailsWithItsMessage)
{
  EXPECT_FALSE(Folder.ResolveAppLocation(Path(QStringLiteral("Gone/Gone.kov")), Prompts));
  EXPECT_EQ(Prompts.Errors, QStringList{QStringLiteral("Missing app project directory.")});
  // Opening restores folders inside an existing root but must not create the root itself.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Gone"))));
  EXPECT_FALSE(Folder.IsSaved());
}

TEST_F(ProjectFolderTest, ANewLocationIsCreatedWithAllItsParents)
{
  const QString FileName = Path(QStringLiteral("deep/er/Shop.kov"));
  // The base name becomes a folder of its own: "deep/er/Shop.kov" gives the root "deep/er/Shop/".
  // Setup then places the file inside it, as "deep/er/Shop/Shop.kov".
  EXPECT_EQ(TProjectFolder::NewLocationRoot(FileName), Path(QStringLiteral("deep/er/Shop/")));
  ASSERT_TRUE(Folder.Setup(TProjectFolder::NewLocationRoot(FileName), FileName, Prompts));
  EXPECT_EQ(Folder.FilePath(), Path(QStringLiteral("deep/er/Shop/Shop.kov")));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("deep/er/Shop/__project/views"))).isDir());
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("deep/er/Shop/__cache"))).isDir());
}

TEST_F(ProjectFolderTest, AFolderThatCannotBeCreatedKeepsThePreviousPaths)
{
  // A successful first Setup gives the later failures known paths to preserve.
  ASSERT_TRUE(Folder.Setup(Path(QStringLiteral("Old/")), Path(QStringLiteral("Old.kov")), Prompts));
  const QString OldFile = Folder.FilePath();
  const QString OldViews = Folder.ProjectViewsDirPath();

  // A file stands where a folder of the new location would go; even root
  // cannot create a folder below a file.
  WriteBytes(Path(QStringLiteral("blocker")), "file");
  EXPECT_FALSE(Folder.Setup(Path(QStringLiteral("blocker/New/")), Path(QStringLiteral("New.kov")), Prompts));
  EXPECT_EQ(Prompts.Errors, QStringList{QStringLiteral(
                              "Cannot create the required directories. Please, be sure you choose a writable location.")});
  EXPECT_EQ(Folder.FilePath(), OldFile);
  EXPECT_EQ(Folder.ProjectViewsDirPath(), OldViews);
  EXPECT_EQ(Folder.RootDirPath(), Path(QStringLiteral("Old/")));

  // A fixed folder taken by a file fails the same way.
  WriteBytes(Path(QStringLiteral("Taken/__cache")), "file");
  // Here the root exists and only "__cache" is blocked, so the failure comes after the root check
  // would pass.
  EXPECT_FALSE(Folder.Setup(Path(QStringLiteral("Taken/")), Path(QStringLiteral("Taken.kov")), Prompts));
  EXPECT_EQ(Folder.FilePath(), OldFile);
}

TEST_F(ProjectFolderTest, ANeverSavedAppHasNoPathsAndCompilesIntoCompiled)
{
  TTempHome Home;
  TStagedProgramFolder Program;
  TAppModule App;
  EXPECT_TRUE(App.FilePath().isEmpty());
  EXPECT_TRUE(App.RootDirPath().isEmpty());
  EXPECT_TRUE(App.CacheDirPath().isEmpty());
  EXPECT_TRUE(App.ProjectDirPath().isEmpty());
  EXPECT_TRUE(App.ProjectViewsDirPath().isEmpty());
  // With no root to prepend, the output folder stays the relative name "compiled".
  EXPECT_EQ(App.GetOutputDir(), QStringLiteral("compiled"));
  EXPECT_EQ(App.GetCacheDir(), QString());
}

} // namespace OWN
} // namespace
