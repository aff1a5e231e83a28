// The compile lock of a project folder: one holder at a time, in this
// process or another, and nothing of it left once it is let go.
#include "shared/compilelock.h"

#include "support/immutable.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using Vantaro::Shared::TCompileLock;
using Vantaro::Tests::U;

TEST(CompileLockTest, OneCompileOfAProjectFolderAtATime)
{
  QTemporaryDir Dir;
  const QString App = Dir.path() + U("/App.kov");
  const QString LockFile = Dir.path() + U("/__compile.lock");
  {
    const TCompileLock First(App);
    EXPECT_TRUE(First.Held());
    EXPECT_FALSE(First.Busy());
    EXPECT_TRUE(QFileInfo::exists(LockFile));
    // The cache and the output are the folder's: another project file of it
    // waits its turn too, a project of another folder does not.
    const TCompileLock Second(Dir.path() + U("/Other.kov"));
    EXPECT_TRUE(Second.Busy());
    EXPECT_FALSE(Second.Held());
    ASSERT_TRUE(QDir().mkpath(Dir.path() + U("/sub")));
    const TCompileLock Elsewhere(Dir.path() + U("/sub/App.kov"));
    EXPECT_TRUE(Elsewhere.Held());
    EXPECT_TRUE(First.Covers(Dir.path() + U("/Other.kov")));
    EXPECT_FALSE(First.Covers(Dir.path() + U("/sub/App.kov")));
  }
  EXPECT_FALSE(QFileInfo::exists(LockFile)) << "the file goes with the lock";
  {
    const TCompileLock Next(App);
    EXPECT_TRUE(Next.Held());
    EXPECT_FALSE(Next.TakenOverFromAnUnfinishedRun()) << "the run before let go";
  }
  // A run that was killed leaves its file: the next one takes it over and
  // knows it may have to sweep; the one after does not.
  {
    QFile Left(LockFile);
    ASSERT_TRUE(Left.open(QIODevice::WriteOnly));
  }
  {
    const TCompileLock Next(App);
    EXPECT_TRUE(Next.Held());
    EXPECT_TRUE(Next.TakenOverFromAnUnfinishedRun());
    EXPECT_FALSE(TCompileLock(App).TakenOverFromAnUnfinishedRun()) << "busy, not taken";
  }
  EXPECT_FALSE(QFileInfo::exists(LockFile));
  EXPECT_FALSE(TCompileLock(App).TakenOverFromAnUnfinishedRun());

  // A link a project brought in the lock file's place is not followed: it
  // gives way to the lock's own file, and what it points to stays.
  const QString Elsewhere = Dir.path() + U("/sub/target");
  {
    QFile File(Elsewhere);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("mine");
  }
  ASSERT_TRUE(QFile::link(Elsewhere, LockFile));
  EXPECT_TRUE(TCompileLock(App).Held());
  EXPECT_FALSE(QFileInfo(LockFile).isSymLink());
  QFile Target(Elsewhere);
  ASSERT_TRUE(Target.open(QIODevice::ReadOnly));
  EXPECT_EQ(Target.readAll(), QByteArray("mine"));
}

TEST(CompileLockTest, AFolderThatTakesNoLockFileCompilesAsBefore)
{
  // Neither held nor busy: the compile runs without the lock, as it always
  // did, rather than not at all.
  QTemporaryDir Dir;
  Vantaro::Tests::TImmutable Locked(Dir.path());
  if (!Locked.Applied())
    GTEST_SKIP() << "chattr +i does not work here: no folder refuses a new file to root";
  const TCompileLock Lock(Dir.path() + U("/App.kov"));
  EXPECT_FALSE(Lock.Held());
  EXPECT_FALSE(Lock.Busy());
}

} // namespace OWN
} // namespace
