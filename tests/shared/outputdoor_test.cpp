// The two doors of a compile: every file it creates, replaces, deletes or
// reads back goes through TOutputDoor, which acts only inside its roots and
// never through a link; everything it copies of what it did not make is
// read as TInputDoor decides, never through a link out of the folder copied.
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"

#include "compilertesting.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

namespace {

// The file the copies copy.
QString SourceFile;

// A project folder and, beside it, a folder outside whose files nothing may
// touch.
class DoorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FWork.isValid());
    QDir().mkpath(Root());
    WriteBytes(Outside() + U("/secret.txt"), "secret");
    WriteBytes(Outside() + U("/b/file"), "outside file");
    SourceFile = FWork.path() + U("/source.txt");
    WriteBytes(SourceFile, "source");
  }
  QString Root() const { return FWork.path() + U("/project"); }
  QString Outside() const { return FWork.path() + U("/outside"); }
  QMap<QString, QByteArray> OutsideNow() const
  {
    QMap<QString, QByteArray> Files;
    for (const QString& Name : {U("/secret.txt"), U("/b/file")})
      Files.insert(Name, ReadBytes(Outside() + Name));
    Files.insert(U("entries"), QDir(Outside()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                                 .join(QLatin1Char(' '))
                                 .toUtf8());
    return Files;
  }

  QTemporaryDir FWork;
};

// Removes what stands at Path: a link itself, never what it points to.
void Clear(const QString& Path)
{
  if (QFileInfo(Path).isSymLink())
    QFile::remove(Path);
  else
    QDir(Path).removeRecursively();
}

// Every operation of the door.
const struct
{
  const char* Name;
  std::function<int(TOutputDoor&, const QString&)> Do;
} Operations[] = {
  {"write", [](TOutputDoor& Door, const QString& Path) { return Door.WriteFile(Path, "new"); }},
  {"copy", [](TOutputDoor& Door, const QString& Path) { return Door.CopyFile(SourceFile, Path); }},
  {"remove a file", [](TOutputDoor& Door, const QString& Path) { return Door.RemoveFile(Path); }},
  {"make a folder", [](TOutputDoor& Door, const QString& Path) { return Door.MakeFolder(Path); }},
  {"remove a folder", [](TOutputDoor& Door, const QString& Path) { return Door.RemoveFolder(Path); }},
  {"read",
   [](TOutputDoor& Door, const QString& Path) {
     QByteArray Bytes;
     return Door.ReadFile(Path, Bytes);
   }},
  {"look", [](TOutputDoor& Door, const QString& Path) { return Door.Look(Path).Error; }},
  {"read a plain file",
   [](TOutputDoor& Door, const QString& Path) {
     QByteArray Bytes;
     return Door.ReadPlainFile(Path, Bytes);
   }},
  {"write owned", [](TOutputDoor& Door, const QString& Path) { return Door.WriteOwned(Path, "new"); }},
  {"copy owned", [](TOutputDoor& Door, const QString& Path) { return Door.CopyOwned(SourceFile, Path); }},
  {"remove written files",
   [](TOutputDoor& Door, const QString& Path) {
     return Door.RemoveWrittenFiles(QFileInfo(Path).path(), [](const QByteArray&) { return true; });
   }},
};

TEST_F(DoorTest, ALinkOnTheWayIsRefusedNamingItAndNothingElsewhereChanges)
{
  // The link stands at the first or the second folder below the root; the
  // path goes on below it to a file (or folder) that exists behind it.
  for (const char* LinkAt : {"compiled", "compiled/www"}) {
    for (const auto& Operation : Operations) {
      SCOPED_TRACE(std::string(LinkAt) + ": " + Operation.Name);
      Clear(Root() + U("/compiled"));
      QDir().mkpath(QFileInfo(Root() + U("/") + U(LinkAt)).absolutePath());
      ASSERT_TRUE(QFile::link(Outside(), Root() + U("/") + U(LinkAt)));
      const QMap<QString, QByteArray> Before = OutsideNow();

      TOutputDoor Door({Root()}, true);
      EXPECT_EQ(Operation.Do(Door, Root() + U("/") + U(LinkAt) + U("/b/file")), TOutputDoor::Refused);
      EXPECT_EQ(Door.TakeRefusals(),
                QStringList{U("\"%1/%2\" is a link to another place, and a compile writes only inside the project "
                              "folder: replace the link by a real folder.")
                              .arg(Root(), U(LinkAt))});
      EXPECT_EQ(OutsideNow(), Before);
      EXPECT_TRUE(QFileInfo(Root() + U("/") + U(LinkAt)).isSymLink());
    }
  }
}

TEST_F(DoorTest, ALinkAtTheFilesOwnPlaceIsReplacedOrRemovedNeverFollowed)
{
  const QString Path = Root() + U("/compiled/manifest.json");
  const auto PutLink = [&] {
    QDir().mkpath(Root() + U("/compiled"));
    QFile::remove(Path);
    ASSERT_TRUE(QFile::link(Outside() + U("/secret.txt"), Path));
  };
  TOutputDoor Door({Root()}, false);

  PutLink();
  EXPECT_EQ(Door.Look(Path).Kind, TOutputDoor::TKind::Other);
  EXPECT_EQ(Door.WriteFile(Path, "{}"), 0);
  EXPECT_FALSE(QFileInfo(Path).isSymLink());
  EXPECT_EQ(ReadBytes(Path), QByteArray("{}"));

  PutLink();
  EXPECT_EQ(Door.CopyFile(SourceFile, Path), 0);
  EXPECT_EQ(ReadBytes(Path), QByteArray("source"));

  PutLink();
  EXPECT_EQ(Door.RemoveFile(Path), 0);
  EXPECT_FALSE(QFileInfo(Path).isSymLink() || QFileInfo::exists(Path));

  // Read back, a link is refused naming it: what it points to is not the
  // compile's own file.
  PutLink();
  QByteArray Bytes;
  EXPECT_EQ(Door.ReadFile(Path, Bytes), TOutputDoor::Refused);
  EXPECT_TRUE(Bytes.isEmpty());
  EXPECT_EQ(Door.TakeRefusals(),
            QStringList{U("\"%1\" is a link to another place, and a compile reads its own files only inside the "
                          "project folder: remove the link.")
                          .arg(Path)});
  EXPECT_EQ(ReadBytes(Outside() + U("/secret.txt")), QByteArray("secret"));
}

TEST_F(DoorTest, AFileWhereAFolderIsNeededIsRefusedUnlessItIsTheCallersOwn)
{
  const QString Www = Root() + U("/compiled/cordova/www");
  WriteBytes(Www, "a file");
  const QString Says = U("\"%1\" is a file where the compile needs a folder: move the file away.").arg(Www);
  for (const auto& Operation : Operations) {
    if (QByteArray(Operation.Name) == "remove a file")
      continue;
    SCOPED_TRACE(Operation.Name);
    TOutputDoor Door({Root()}, false);
    const QString Path = QByteArray(Operation.Name) == "remove a folder" ? Www : Www + U("/index.html");
    if (QByteArray(Operation.Name) == "read" || QByteArray(Operation.Name) == "look") {
      // Nothing is made there: a file on the way is only what is missing.
      Operation.Do(Door, Path);
      continue;
    }
    EXPECT_EQ(Operation.Do(Door, Path), TOutputDoor::Refused);
    EXPECT_EQ(Door.TakeRefusals(), QStringList{Says});
    EXPECT_EQ(ReadBytes(Www), QByteArray("a file"));
  }
  // The caller's own earlier output gives way.
  TOutputDoor Door({Root()}, false);
  EXPECT_EQ(Door.MakeFolder(Www, true), 0);
  EXPECT_TRUE(QFileInfo(Www).isDir());
  EXPECT_TRUE(Door.TakeRefusals().isEmpty());
}

TEST_F(DoorTest, AFolderKeptOpenIsNeverLeftForALinkAndIsOpenedAgainOnceRemovedOrForgotten)
{
  const QString Www = Root() + U("/compiled/www");
  TOutputDoor Door({Root()}, false);
  ASSERT_EQ(Door.WriteFile(Www + U("/a.txt"), "a"), 0);

  // Removed by the door: the next write makes the folder again and lands in
  // it, not in the removed one that the door had kept open.
  ASSERT_EQ(Door.RemoveFolder(Www), 0);
  ASSERT_EQ(Door.WriteFile(Www + U("/b.txt"), "b"), 0);
  EXPECT_EQ(ReadBytes(Www + U("/b.txt")), QByteArray("b"));

  // Removed by another program: the door sees its kept folder gone.
  QDir(Www).removeRecursively();
  ASSERT_EQ(Door.WriteFile(Www + U("/c.txt"), "c"), 0);
  EXPECT_EQ(ReadBytes(Www + U("/c.txt")), QByteArray("c"));

  // Moved away and made again by another program (a build command): once
  // the door forgets its folders, writes land in the new one.
  ASSERT_TRUE(QDir().rename(Www, Www + U(".old")));
  QDir().mkpath(Www);
  Door.ForgetFolders();
  ASSERT_EQ(Door.WriteFile(Www + U("/d.txt"), "d"), 0);
  EXPECT_EQ(ReadBytes(Www + U("/d.txt")), QByteArray("d"));
  EXPECT_FALSE(QFileInfo::exists(Www + U(".old/d.txt")));

  // A link put in the place of a kept folder meanwhile is not followed by a
  // write, kept folder or not, and is refused by name once the folder is
  // opened again.
  const QMap<QString, QByteArray> Before = OutsideNow();
  QDir(Www).removeRecursively();
  ASSERT_TRUE(QFile::link(Outside(), Www));
  for (const char* Name : {"x.txt", "b/file"})
    Door.WriteFile(Www + U("/") + U(Name), "x");
  EXPECT_EQ(OutsideNow(), Before);
  Door.ForgetFolders();
  EXPECT_EQ(Door.WriteFile(Www + U("/e.txt"), "e"), TOutputDoor::Refused);
  EXPECT_EQ(Door.TakeRefusals().value(0),
            U("\"%1\" is a link to another place, and a compile writes only inside the project folder: replace the "
              "link by a real folder.")
              .arg(Www));
  EXPECT_EQ(OutsideNow(), Before);
}

TEST_F(DoorTest, AFileIsOwnedOnlyWhileItIsTheVeryFileTheDoorWrote)
{
  // What another program may do at the place of a picture a compile made:
  // whatever the bytes, the size and the times, it is no longer the file
  // the door wrote.
  const QString Secret = Outside() + U("/secret.txt");
  struct TCase
  {
    const char* Name;
    std::function<void(const QString& Path)> Do;
    bool Owned;
  };
  const TCase Cases[] = {
    {"left alone", [](const QString&) {}, true},
    {"written again in place, the same bytes", [](const QString& Path) {
       QFile File(Path);
       ASSERT_TRUE(File.open(QIODevice::ReadWrite | QIODevice::Truncate));
       File.write("made");
     }, false},
    {"a copy with the same bytes and times renamed over it", [](const QString& Path) {
       struct stat Made;
       ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Made), 0);
       WriteBytes(Path + U(".new"), "made");
       const struct timespec Times[2] = {Made.st_atim, Made.st_mtim};
       ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path + U(".new")).constData(), Times, 0), 0);
       ASSERT_EQ(::rename(QFile::encodeName(Path + U(".new")).constData(), QFile::encodeName(Path).constData()), 0);
     }, false},
    {"given its own times again", [](const QString& Path) {
       struct stat Made;
       ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Made), 0);
       const struct timespec Times[2] = {Made.st_atim, Made.st_mtim};
       ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
     }, false},
    {"a second name of a file outside", [Secret](const QString& Path) {
       ASSERT_TRUE(QFile::remove(Path));
       ASSERT_EQ(::link(QFile::encodeName(Secret).constData(), QFile::encodeName(Path).constData()), 0);
     }, false},
    {"a link to a file outside", [Secret](const QString& Path) {
       ASSERT_TRUE(QFile::remove(Path));
       ASSERT_TRUE(QFile::link(Secret, Path));
     }, false},
    {"removed", [](const QString& Path) { ASSERT_TRUE(QFile::remove(Path)); }, false},
  };
  for (const bool Copied : {false, true})
    for (const TCase& Case : Cases) {
      SCOPED_TRACE(std::string(Case.Name) + (Copied ? ", copied" : ", written"));
      const QString Path = Root() + U("/compiled/res/icon.png");
      Clear(Root() + U("/compiled"));
      WriteBytes(SourceFile, "made");
      QByteArray Records;
      {
        TOutputDoor Door({Root()}, false);
        ASSERT_EQ(Copied ? Door.CopyOwned(SourceFile, Path) : Door.WriteOwned(Path, "made"), 0);
        EXPECT_TRUE(Door.IsOwned(Path));
        // What the door wrote without owning it is none of its own.
        ASSERT_EQ(Door.WriteFile(Root() + U("/compiled/res/other.png"), "made"), 0);
        EXPECT_FALSE(Door.IsOwned(Root() + U("/compiled/res/other.png")));
        EXPECT_TRUE(Door.OwnedChanged());
        Records = Door.OwnedRecords();
      }
      const QMap<QString, QByteArray> Before = OutsideNow();
      Case.Do(Path);
      // The next run knows its files by the records the last one kept.
      TOutputDoor Next({Root()}, false);
      EXPECT_FALSE(Next.IsOwned(Path));
      Next.TakeOwned(Records);
      EXPECT_FALSE(Next.OwnedChanged());
      EXPECT_EQ(Next.IsOwned(Path), Case.Owned);
      EXPECT_EQ(OutsideNow(), Before);
      EXPECT_TRUE(Next.TakeRefusals().isEmpty());
    }
}

TEST_F(DoorTest, OfAFoldersFilesOnlyThoseTheCallerWroteAreRemoved)
{
  const QString Folder = Root() + U("/__cache");
  WriteBytes(Folder + U("/mine.js"), "MINE: a fragment");
  WriteBytes(Folder + U("/theirs.txt"), "the user's notes");
  WriteBytes(Folder + U("/drafts/mine.js"), "MINE: in a folder of the user's");
  WriteBytes(Outside() + U("/mine.js"), "MINE: outside");
  ASSERT_TRUE(QFile::link(Outside() + U("/mine.js"), Folder + U("/link.js")));
  ASSERT_EQ(::link(QFile::encodeName(Outside() + U("/mine.js")).constData(),
                   QFile::encodeName(Folder + U("/second.js")).constData()),
            0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(Folder + U("/pipe")).constData(), 0600), 0);
  TOutputDoor Door({Root()}, false);
  int Removed = -1;
  EXPECT_EQ(Door.RemoveWrittenFiles(Folder, [](const QByteArray& Head) { return Head.startsWith("MINE"); }, &Removed),
            0);
  EXPECT_EQ(Removed, 1);
  QStringList Left = QDir(Folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  Left.sort();
  EXPECT_EQ(Left, (QStringList{U("drafts"), U("link.js"), U("pipe"), U("second.js"), U("theirs.txt")}));
  EXPECT_EQ(ReadBytes(Outside() + U("/mine.js")), QByteArray("MINE: outside"));
  EXPECT_EQ(ReadBytes(Folder + U("/drafts/mine.js")), QByteArray("MINE: in a folder of the user's"));
  // A missing folder holds nothing to remove.
  EXPECT_EQ(Door.RemoveWrittenFiles(Root() + U("/missing"), [](const QByteArray&) { return true; }), 0);
}

TEST_F(DoorTest, PathsOutsideTheRootsAreRefusedAndAMissingRootIsMadeOnlyByAWrite)
{
  const QString Elsewhere = Root() + U("/../outside/new.txt");
  TOutputDoor Door({Root(), FWork.path() + U("/chosen/out")}, false);
  EXPECT_EQ(Door.WriteFile(Elsewhere, "x"), TOutputDoor::Refused);
  EXPECT_EQ(Door.TakeRefusals(),
            QStringList{U("\"%1\" lies outside the project folder, and a compile writes only inside it.")
                          .arg(Outside() + U("/new.txt"))});
  EXPECT_FALSE(QFileInfo::exists(Outside() + U("/new.txt")));

  EXPECT_EQ(Door.Look(FWork.path() + U("/chosen/out/www")).Kind, TOutputDoor::TKind::Missing);
  EXPECT_FALSE(QFileInfo::exists(FWork.path() + U("/chosen")));
  EXPECT_EQ(Door.WriteFile(FWork.path() + U("/chosen/out/www/index.html"), "<html>"), 0);
  EXPECT_EQ(ReadBytes(FWork.path() + U("/chosen/out/www/index.html")), QByteArray("<html>"));
}

TEST_F(DoorTest, ARemovedFolderTakesNothingThroughItsLinks)
{
  const QString Folder = Root() + U("/compiled/capacitor/www");
  WriteBytes(Folder + U("/app/index.html"), "x");
  ASSERT_TRUE(QFile::link(Outside(), Folder + U("/app/out")));
  ASSERT_TRUE(QFile::link(Outside() + U("/secret.txt"), Folder + U("/secret")));
  ::chmod(QFile::encodeName(Folder + U("/app")).constData(), 0500);
  const QMap<QString, QByteArray> Before = OutsideNow();
  TOutputDoor Door({Root()}, false);
  EXPECT_EQ(Door.RemoveFolder(Folder), 0);
  EXPECT_FALSE(QFileInfo::exists(Folder));
  EXPECT_EQ(OutsideNow(), Before);
}

// ---- The input door ------------------------------------------------------------------

TEST_F(DoorTest, ACopyNeverFollowsALinkOutOfTheFolderItCopies)
{
  const QString Folder = Root() + U("/data/notes");
  WriteBytes(Folder + U("/a.txt"), "a");
  WriteBytes(Folder + U("/sub/b.txt"), "b");
  WriteBytes(Root() + U("/shared.txt"), "shared");
  ASSERT_TRUE(QFile::link(U("a.txt"), Folder + U("/again.txt")));
  ASSERT_TRUE(QFile::link(Root() + U("/shared.txt"), Folder + U("/shared.txt")));
  ASSERT_TRUE(QFile::link(Outside() + U("/secret.txt"), Folder + U("/keys")));
  ASSERT_TRUE(QFile::link(Outside(), Folder + U("/etc")));
  ASSERT_TRUE(QFile::link(Folder + U("/sub"), Folder + U("/loop")));
  ASSERT_TRUE(QFile::link(Folder + U("/gone"), Folder + U("/dangling")));

  const TInputDoor::TPlan Plan = TInputDoor::PlanTree(Folder, {Root()});
  EXPECT_EQ(Plan.Root, QFileInfo(Folder).canonicalFilePath());
  EXPECT_EQ(Plan.Folders, QStringList{U("sub")});
  QStringList Copies;
  for (const TInputDoor::TPlan::TFile& File : Plan.Files)
    Copies.append(File.Target + U(" <- ") + QFileInfo(File.Source).fileName());
  EXPECT_EQ(Copies, (QStringList{U("a.txt <- a.txt"), U("again.txt <- a.txt"), U("shared.txt <- shared.txt"),
                                 U("sub/b.txt <- b.txt")}));
  EXPECT_EQ(Plan.LeftOut, (QStringList{Folder + U("/etc"), Folder + U("/keys"), Folder + U("/loop")}));

  // Without the project folder among the places a link may lead, the link
  // to its file leads out of the folder copied.
  EXPECT_TRUE(TInputDoor::PlanTree(Folder, {}).LeftOut.contains(Folder + U("/shared.txt")));
}

TEST_F(DoorTest, AFileIsReadWhereItsPathSaysOrThroughALinkThatStaysInside)
{
  WriteBytes(Root() + U("/files/logo.png"), "png");
  ASSERT_TRUE(QFile::link(Outside(), Root() + U("/files/keys")));
  ASSERT_TRUE(QFile::link(Root() + U("/files"), Root() + U("/pictures")));
  ASSERT_TRUE(QFile::link(Outside() + U("/secret.txt"), Outside() + U("/b/lure.png")));
  const struct
  {
    QString Path;
    QString Read; // "" when refused or missing
    QString Link;
  } Cases[] = {
    {Root() + U("/files/logo.png"), Root() + U("/files/logo.png"), QString()},
    {Root() + U("/pictures/logo.png"), Root() + U("/files/logo.png"), QString()},
    {Root() + U("/files/keys/secret.txt"), QString(), Root() + U("/files/keys")},
    {Root() + U("/files/missing.png"), QString(), QString()},
    // A file the project names outside its folder is read where it is; a
    // link there may lead only into its own folder.
    {Outside() + U("/secret.txt"), Outside() + U("/secret.txt"), QString()},
    {Outside() + U("/b/lure.png"), QString(), Outside() + U("/b/lure.png")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Path.toStdString());
    QString Link;
    const QString Read = TInputDoor::Admit(Case.Path, {Root()}, Link);
    EXPECT_EQ(Read, Case.Read.isEmpty() ? QString() : QFileInfo(Case.Read).canonicalFilePath());
    EXPECT_EQ(Link, Case.Link);
  }
}

} // namespace
