// Saves on the disks people carry: a case-insensitive exFAT stick whose
// change time is its modification time (exFAT through FUSE on a loop
// image, mounted for the test), and a project whose views folder is a link
// the compile refuses. A rename in letter case is a rename of the file
// itself: no question about the document's own file, no file removed under
// its other spelling, and VantaroCLI compiles what the save wrote.
#include "designtime/project/appmodule.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "support/hangguard.h"
#include "support/mounteddisk.h"
#include "support/programfolder.h"
#include "support/temphome.h"
#include "support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

class ExFatSaves : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Work.isValid());
    Disk = std::make_unique<TMountedDisk>(Work.path(), TMountedDisk::TKind::ExFat);
    if (!Disk->Missing().isEmpty())
      GTEST_SKIP() << Disk->Missing().toStdString();
    SaveShopApp(App, Prompts, Disk->Outer(Disk->Root()));
    Root = QFileInfo(App.FilePath()).absolutePath();
  }

  // The names in a folder as the file system lists them, spelling and all.
  static QStringList Listed(const QString& Folder)
  {
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // VantaroCLI on the project file of the app, in the disk's namespace.
  QString Compile(int& ExitCode) const
  {
    const QString Inner = Disk->Root() + App.FilePath().mid(Disk->Through().size() + Disk->Root().size());
    QProcess Cli;
    Cli.setProcessChannelMode(QProcess::MergedChannels);
    Cli.setProgram(StagedCliPath());
    Cli.setArguments({Inner});
    Disk->Enter(Cli);
    Cli.start();
    Cli.closeWriteChannel();
    Cli.waitForFinished(HangGuardMs);
    ExitCode = Cli.exitStatus() == QProcess::NormalExit ? Cli.exitCode() : -1;
    return QString::fromLocal8Bit(Cli.readAll());
  }

  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  std::unique_ptr<TMountedDisk> Disk;
  TRecordingPrompts Prompts;
  TAppModule App;
  QString Root;
};

TEST_F(ExFatSaves, AViewRenamedInLetterCaseKeepsItsFileAndCompiles)
{
  ASSERT_EQ(Listed(App.ProjectViewsDirPath()).join(U(", ")).toStdString(), "frame1.xml, view1.xml, view2.xml");
  for (const char* Name : {"View1", "VIEW1"}) {
    SCOPED_TRACE(Name);
    App.RenameView(App.GetViewByName(App.GetViewByName(U("view1")) ? U("view1") : U("View1")), U(Name));
    // The view's own file: nothing to ask, nothing lost.
    EXPECT_EQ(Prompts.Questions.join(U("\n")).toStdString(), "");
    EXPECT_EQ(Prompts.Errors.join(U("\n")).toStdString(), "");
    EXPECT_EQ(Listed(App.ProjectViewsDirPath()).join(U(", ")).toStdString(),
              QString(U(Name) + U(".xml, frame1.xml, view2.xml")).toStdString());
    EXPECT_TRUE(ReadBytes(App.ProjectViewsDirPath() + U(Name) + U(".xml")).contains("<View")) << Name;
    EXPECT_TRUE(ReadBytes(App.FilePath()).contains(QByteArray(Name)));
    // The backup of the save holds the view under its new name.
    QStringList Kept;
    // Case-sensitive: the filter would otherwise take a backup under the
    // view's old spelling for one under its new.
    QDirIterator It(Root + U("/__history"), {U(Name) + U(".xml")}, QDir::Files | QDir::CaseSensitive,
                    QDirIterator::Subdirectories);
    while (It.hasNext())
      Kept.append(It.next());
    EXPECT_FALSE(Kept.isEmpty());
    int ExitCode = -1;
    const QString Said = Compile(ExitCode);
    EXPECT_EQ(ExitCode, 0) << Said.toStdString();
    EXPECT_FALSE(Said.contains(U("Missing view file"))) << Said.toStdString();
  }
}

TEST_F(ExFatSaves, TheProjectFileRenamedInLetterCaseTakesItsNewSpelling)
{
  App.RenameApp(U("shop"));
  EXPECT_EQ(Prompts.Errors.join(U("\n")).toStdString(), "");
  EXPECT_EQ(Prompts.Questions.join(U("\n")).toStdString(), "");
  EXPECT_TRUE(App.FilePath().endsWith(U("/shop.kov"))) << App.FilePath().toStdString();
  EXPECT_TRUE(Listed(Root).contains(U("shop.kov"))) << Listed(Root).join(U(", ")).toStdString();
  EXPECT_FALSE(Listed(Root).contains(U("Shop.kov")));
  int ExitCode = -1;
  const QString Said = Compile(ExitCode);
  EXPECT_EQ(ExitCode, 0) << Said.toStdString();
}

TEST(LinkedViewsFolder, TheProgramSaysSoAtOpenAndWritesNothingThroughIt)
{
  // The compile refuses a views folder that is a link out of the project;
  // the environment says so when it opens the app and saves nothing there
  // (no view written, renamed or removed where no compile reads it).
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  TRecordingPrompts Prompts;
  TAppModule App;
  SaveShopApp(App, Prompts, Work.path());
  const QString Views = App.ProjectViewsDirPath().chopped(1);
  const QString Outside = Work.path() + U("/elsewhere");
  ASSERT_TRUE(QDir().rename(Views, Outside));
  ASSERT_TRUE(QFile::link(Outside, Views));
  const QMap<QString, QByteArray> Before = TreeDigest(Outside);

  TRecordingPrompts Opening;
  TAppModule Opened;
  Opened.SetPrompts(&Opening);
  ASSERT_TRUE(Opened.LoadFromFile(App.FilePath()));
  ASSERT_EQ(Opening.Warnings.size(), 1);
  EXPECT_TRUE(Opening.Warnings.first().contains(Views)) << Opening.Warnings.first().toStdString();
  EXPECT_TRUE(Opening.Warnings.first().contains(U("a compile never reads")));

  // A rename saves at once: refused, as every save is.
  EXPECT_THROW(Opened.RenameView(Opened.GetViewByName(U("view1")), U("home")), Vantaro::Shared::EFileError);
  EXPECT_THROW(Opened.Save(), Vantaro::Shared::EFileError);
  EXPECT_THROW(Opened.SaveToFile(Opened.FilePath()), Vantaro::Shared::EFileError);
  EXPECT_EQ(TreeDigest(Outside), Before);
  EXPECT_TRUE(QFileInfo(Views).isSymLink());
}

TEST(LinkedViewsFolder, ABackupThatCannotHoldAFolderSaysSo)
{
  // A folder of the project that is a link (to assets kept elsewhere) is no
  // part of a backup: the save says the backup lacks it.
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  ASSERT_TRUE(Work.isValid());
  TRecordingPrompts Prompts;
  TAppModule App;
  SaveShopApp(App, Prompts, Work.path());
  QStringList Notices;
  App.OnSaveNotice = [&Notices](TAppModule*, const QString& Message) { Notices.append(Message); };
  const QString Assets = App.ProjectDirPath() + U("assets");
  QDir().mkpath(Work.path() + U("/assets"));
  ASSERT_TRUE(QFile::link(Work.path() + U("/assets"), Assets));
  App.SetIsModified(true);
  ASSERT_TRUE(App.Save());
  ASSERT_EQ(Notices.size(), 1);
  EXPECT_TRUE(Notices.first().contains(Assets)) << Notices.first().toStdString();
  EXPECT_TRUE(Notices.first().contains(U("__history"))) << Notices.first().toStdString();
  // A project without one says nothing.
  QFile::remove(Assets);
  App.SetIsModified(true);
  ASSERT_TRUE(App.Save());
  EXPECT_EQ(Notices.size(), 1);
}

} // namespace OWN
} // namespace
