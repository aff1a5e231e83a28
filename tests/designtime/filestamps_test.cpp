// The record of what the environment last read from or wrote to a file, and
// the comparison that tells whether another program changed it since.
#include "designtime/project/filestamps.h"
#include "projecttesting.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

namespace {

TEST(FileStamps, TheBytesOnDiskDecideNotTheModificationTime)
{
  QTemporaryDir Work;
  const QString Path = Work.path() + QStringLiteral("/home.xml");
  const QByteArray Recorded = "<View><Name>home</Name></View>";
  // What happens to the file after its bytes were recorded.
  const struct
  {
    const char* Name;
    std::function<void()> Change;
    bool Changed;
  } Cases[] = {
    {"left alone", [] {}, false},
    {"touched: same bytes, later time",
     [&] {
       WriteBytes(Path, Recorded);
       QFile File(Path);
       ASSERT_TRUE(File.open(QIODevice::ReadWrite));
       ASSERT_TRUE(File.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
     },
     false},
    {"same size, other bytes", [&] { WriteBytes(Path, QByteArray(Recorded).replace("home", "away")); }, true},
    {"grown", [&] { WriteBytes(Path, Recorded + "\r\n"); }, true},
    {"emptied", [&] { WriteBytes(Path, QByteArray()); }, true},
    {"gone: nothing to lose", [&] { QFile::remove(Path); }, false},
    {"a folder now", [&] { QFile::remove(Path); QDir().mkpath(Path); }, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QDir(Path).removeRecursively();
    QFile::remove(Path);
    WriteBytes(Path, Recorded);
    TFileStamps Stamps;
    Stamps.Record(Path, Recorded);
    Case.Change();
    EXPECT_EQ(Stamps.ChangedOnDisk(Path), Case.Changed);
    // A file never recorded has nothing to compare with.
    EXPECT_FALSE(TFileStamps().ChangedOnDisk(Path));
    // A new record takes what is there now.
    Stamps.Record(Path, ReadBytes(Path));
    if (QFileInfo(Path).isFile())
      EXPECT_FALSE(Stamps.ChangedOnDisk(Path));
    Stamps.Forget(Path);
    EXPECT_FALSE(Stamps.ChangedOnDisk(Path));
  }
}

} // namespace
