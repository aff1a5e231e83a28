// The record of what the environment last read from or wrote to a file, and
// the comparisons that tell whether another program changed it since and
// whether a save may replace what is there now.
#include "designtime/project/appmodule.h"
#include "designtime/project/filestamps.h"
#include "projecttesting.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

TEST(FileStamps, TheBytesOnDiskDecideNotTheModificationTime)
{
  QTemporaryDir Work;
  const QString Path = Work.path() + QStringLiteral("/home.xml");
  const QByteArray Recorded = "<View><Name>home</Name></View>";
  // What happens to the file after its bytes were recorded; whether the
  // text documents see a change; whether a save may replace it without a
  // question, with the record and without one (a file the document never
  // read).
  const struct
  {
    const char* Name;
    std::function<void()> Change;
    bool Changed;
    bool MayReplace;
    bool MayReplaceUnread;
  } Cases[] = {
    {"left alone", [] {}, false, true, false},
    {"touched: same bytes, later time",
     [&] {
       WriteBytes(Path, Recorded);
       QFile File(Path);
       ASSERT_TRUE(File.open(QIODevice::ReadWrite));
       ASSERT_TRUE(File.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
     },
     false, true, false},
    {"same size, other bytes", [&] { WriteBytes(Path, QByteArray(Recorded).replace("home", "away")); }, true, false,
     false},
    {"grown", [&] { WriteBytes(Path, Recorded + "\r\n"); }, true, false, false},
    {"emptied", [&] { WriteBytes(Path, QByteArray()); }, true, false, false},
    {"gone: nothing to lose", [&] { QFile::remove(Path); }, false, true, true},
    {"a folder now", [&] { QFile::remove(Path); QDir().mkpath(Path); }, true, false, false},
    // Never opened: the test would wait here for ever.
    {"a named pipe now",
     [&] {
       QFile::remove(Path);
       ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
     },
     true, false, false},
    {"a link that leads nowhere",
     [&] {
       QFile::remove(Path);
       ASSERT_TRUE(QFile::link(Path + QStringLiteral(".gone"), Path));
     },
     true, false, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QDir(Path).removeRecursively();
    QFile::remove(Path);
    WriteBytes(Path, Recorded);
    TFileStamps Stamps;
    Stamps.Record(Path, Recorded);
    Case.Change();
    const TDiskVersion Now = TFileStamps::VersionOnDisk(Path);
    EXPECT_EQ(Stamps.ChangedOnDisk(Path), Case.Changed);
    EXPECT_EQ(Stamps.MayReplace(Path, Now), Case.MayReplace);
    // A file never recorded: the text documents have nothing to compare
    // with; a save has no right to replace whatever is there.
    EXPECT_FALSE(TFileStamps().ChangedOnDisk(Path));
    EXPECT_EQ(TFileStamps().MayReplace(Path, Now), Case.MayReplaceUnread);
    // A new record takes what is there now.
    if (QFileInfo(Path).isFile()) {
      Stamps.Record(Path, ReadBytes(Path));
      EXPECT_FALSE(Stamps.ChangedOnDisk(Path));
      EXPECT_TRUE(Stamps.MayReplace(Path, TFileStamps::VersionOnDisk(Path)));
    }
  }
}

// A second name of a file (a hard link) is another name, never a spelling
// of the first: a save asks before it replaces a file there and never
// renames the first name to it; the project file renamed to the second
// name of its file is refused as a name another file has, and both names
// stay. Taken for a spelling, the rename moved the project file to a
// hidden name, which the second name's rename then left behind.
TEST(FileStamps, ASecondNameOfAFileIsNoSpellingOfIt)
{
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  TRecordingPrompts Prompts;
  TAppModule App;
  SaveShopApp(App, Prompts, Work.path());
  const QString Before = App.FilePath();
  const QString Root = QFileInfo(Before).absolutePath();
  const QByteArray Project = ReadBytes(Before);
  const auto Link = [](const QString& From, const QString& To) {
    return ::link(QFile::encodeName(From).constData(), QFile::encodeName(To).constData());
  };

  // The record of a view's file, and a second name of it beside.
  const QString View1 = App.ProjectViewsDirPath() + QStringLiteral("view1.xml");
  const QString Second = App.ProjectViewsDirPath() + QStringLiteral("View1.xml");
  ASSERT_EQ(Link(View1, Second), 0);
  TFileStamps Stamps;
  Stamps.Record(View1, ReadBytes(View1));
  EXPECT_EQ(Stamps.OtherNameOf(Second).toStdString(), "");
  EXPECT_FALSE(Stamps.MayReplace(Second, TFileStamps::VersionOnDisk(Second)));

  ASSERT_EQ(Link(App.FilePath(), Root + QStringLiteral("/shop.kov")), 0);
  App.RenameApp(QStringLiteral("shop"));
  EXPECT_EQ(Prompts.Errors.size(), 1) << "a file of that name is there";
  EXPECT_EQ(App.FilePath(), Before);
  EXPECT_EQ(QDir(Root).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(QStringLiteral(", ")).toStdString(),
            "Shop.kov, shop.kov");
  EXPECT_EQ(ReadBytes(Before), Project);
}

} // namespace OWN
} // namespace
