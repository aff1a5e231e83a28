// Two names are one file only where the file system says so (the handles it
// opens for them), never by their spelling; on a disk that compares names
// without letter case and keeps no change time of its own (exFAT, as USB
// sticks and cards are formatted), another spelling of a name is the file
// itself, takes its new spelling in one step, and a file's version is known
// by its bytes.
#include "shared/fileidentity.h"
#include "shared/sysutils.h"
#include "support/mounteddisk.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

// Rewrites the file at Path with Bytes (as many as it holds) in place and
// puts its modification time back, as an editor that keeps times, touch -d
// or cp -p leave it.
void RewriteKeepingTime(const QString& Path, const QByteArray& Bytes)
{
  struct stat Old;
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Old), 0);
  ASSERT_EQ(qint64(Old.st_size), Bytes.size());
  WriteBytes(Path, Bytes);
  const struct timespec Times[2] = {Old.st_atim, Old.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
}

TEST(DiskNames, TwoNamesAreOneFileOnlyWhenTheSystemOpensOneFileForThem)
{
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  const QString Dir = Work.path();
  WriteBytes(Dir + U("/view.xml"), "<View/>");
  WriteBytes(Dir + U("/twin.xml"), "<View/>");
  ASSERT_EQ(::link(QFile::encodeName(Dir + U("/view.xml")).constData(),
                   QFile::encodeName(Dir + U("/second.xml")).constData()),
            0);
  ASSERT_TRUE(QFile::link(Dir + U("/view.xml"), Dir + U("/pointer.xml")));
  struct TCase
  {
    const char* Other;
    bool One;
  };
  const TCase Cases[] = {
    {"view.xml", true},
    // A second name of the file (a hard link) is the file.
    {"second.xml", true},
    // The same bytes in another file are another file.
    {"twin.xml", false},
    // A link is an entry of its own: removing it leaves the file.
    {"pointer.xml", false},
    // A case-sensitive file system has no other spelling of a name.
    {"View.xml", false},
    {"missing.xml", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Other);
    EXPECT_EQ(TSysUtils::AreOneFile(Dir + U("/view.xml"), Dir + U("/") + U(Case.Other)), Case.One);
    EXPECT_EQ(TSysUtils::AreOneFile(Dir + U("/") + U(Case.Other), Dir + U("/view.xml")), Case.One);
  }
  // Here the change time is the system's own: the identity holds no digest.
  EXPECT_TRUE(IdentityAt(Dir + U("/view.xml")).Known);
  EXPECT_TRUE(IdentityAt(Dir + U("/view.xml")).Digest.isEmpty());
}

class ExFatDisk : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FWork.isValid());
    FDisk = std::make_unique<TMountedDisk>(FWork.path(), TMountedDisk::TKind::ExFat);
    if (!FDisk->Missing().isEmpty())
      GTEST_SKIP() << FDisk->Missing().toStdString();
  }
  // A path on the disk, as this process reaches it.
  QString On(const QString& Relative) const { return FDisk->Outer(FDisk->Root() + U("/") + Relative); }

  QTemporaryDir FWork;
  std::unique_ptr<TMountedDisk> FDisk;
};

TEST_F(ExFatDisk, AnotherSpellingOfANameIsTheFileItselfAndTakesItsSpellingInOneStep)
{
  WriteBytes(On(U("views/about.xml")), "<View>about</View>");
  WriteBytes(On(U("views/other.xml")), "<View>about</View>");
  struct TCase
  {
    const char* Other;
    bool One;
  };
  const TCase Cases[] = {
    {"views/About.xml", true},
    {"views/ABOUT.XML", true},
    {"views/other.xml", false},
    {"views/about.xml.bak", false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Other);
    EXPECT_EQ(TSysUtils::AreOneFile(On(U("views/about.xml")), On(U(Case.Other))), Case.One);
  }
  // Asking left nothing of its own in the folder.
  EXPECT_EQ(QDir(On(U("views"))).entryList(QDir::Files | QDir::Hidden).join(U(", ")).toStdString(),
            "about.xml, other.xml");

  // A plain rename keeps the old spelling on such a disk where the system
  // finds one entry for both names; the file takes the new one, bytes and
  // all, and no other name is left.
  ASSERT_EQ(TSysUtils::RenameToSpelling(On(U("views/about.xml")), On(U("views/About.xml"))), 0);
  EXPECT_EQ(QDir(On(U("views"))).entryList(QDir::Files | QDir::Hidden).join(U(", ")).toStdString(),
            "About.xml, other.xml");
  EXPECT_EQ(ReadBytes(On(U("views/About.xml"))), QByteArray("<View>about</View>"));
}

TEST_F(ExFatDisk, AFileIsKnownByItsBytesWhereTheChangeTimeIsTheModificationTime)
{
  // The disk keeps no change time of its own: a rewrite with the old time
  // put back leaves every time, the size and the node as they were, and
  // only the bytes tell the versions apart.
  const QString Path = On(U("app.js"));
  WriteBytes(Path, "let version = 1;");
  const TFileIdentity First = IdentityAt(Path);
  ASSERT_TRUE(First.Known);
  EXPECT_FALSE(First.Digest.isEmpty());
  RewriteKeepingTime(Path, "let version = 2;");
  const TFileIdentity Second = IdentityAt(Path);
  ASSERT_TRUE(Second.Known);
  EXPECT_EQ(Second.Size, First.Size);
  EXPECT_EQ(Second.ModifiedSeconds, First.ModifiedSeconds);
  EXPECT_EQ(Second.ChangedSeconds, First.ChangedSeconds);
  EXPECT_NE(Second, First);
  // The identity as a cache keeps it comes back whole.
  EXPECT_EQ(TFileIdentity::FromKey(Second.Key()), Second);
  RewriteKeepingTime(Path, "let version = 1;");
  EXPECT_EQ(IdentityAt(Path).Digest, First.Digest);
}

} // namespace OWN
} // namespace
