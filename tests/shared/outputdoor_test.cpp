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

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using namespace Vantaro::Tests;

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

// The file at Path opened for reading, closed with the object.
struct TOpenedFile
{
  explicit TOpenedFile(const QString& Path) : Fd(::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC)) {}
  ~TOpenedFile()
  {
    if (Fd >= 0)
      ::close(Fd);
  }
  const int Fd;
};

// The bytes of an open source, read from its start.
QByteArray BytesOf(const TInputDoor::TSource& Source)
{
  QByteArray Bytes(Source.Size(), Qt::Uninitialized);
  return ::pread(Source.Handle(), Bytes.data(), size_t(Bytes.size()), 0) == Bytes.size() ? Bytes : QByteArray();
}

// For its lifetime, this thread reads as an owner without the right to read
// any folder: root's override of the permissions is dropped for it (a
// thread's capabilities are its own), so a folder without read permission
// stays closed to the door on this thread.
class TNoReadOverride
{
public:
  TNoReadOverride()
  {
    FHeader.version = _LINUX_CAPABILITY_VERSION_3;
    FHeader.pid = 0;
    if (::syscall(SYS_capget, &FHeader, FSaved) != 0)
      return;
    __user_cap_data_struct Dropped[2] = {FSaved[0], FSaved[1]};
    Dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    FApplied = ::syscall(SYS_capset, &FHeader, Dropped) == 0;
  }
  ~TNoReadOverride()
  {
    if (FApplied)
      ::syscall(SYS_capset, &FHeader, FSaved);
  }
  TNoReadOverride(const TNoReadOverride&) = delete;
  TNoReadOverride& operator=(const TNoReadOverride&) = delete;

private:
  __user_cap_header_struct FHeader{};
  __user_cap_data_struct FSaved[2]{};
  bool FApplied = false;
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
  {"copy",
   [](TOutputDoor& Door, const QString& Path) {
     const TOpenedFile Source(SourceFile);
     return Door.CopyFrom(Source.Fd, Path);
   }},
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
  {"remove written files",
   [](TOutputDoor& Door, const QString& Path) {
     return Door.RemoveWrittenFiles(QFileInfo(Path).path(), [](const QByteArray&) { return true; });
   }},
  {"remove written files by name",
   [](TOutputDoor& Door, const QString& Path) {
     return Door.RemoveWrittenFiles(QFileInfo(Path).path(), QStringList{QFileInfo(Path).fileName()},
                                    [](const QByteArray&) { return true; });
   }},
  {"remove an empty folder", [](TOutputDoor& Door, const QString& Path) { return Door.RemoveEmptyFolder(Path); }},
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
  const TOpenedFile Source(SourceFile);
  EXPECT_EQ(Door.CopyFrom(Source.Fd, Path), 0);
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

  // So is a second name of a file, which may lie outside: every file the
  // door writes stands under its one name.
  QFile::remove(Path);
  ASSERT_EQ(::link(QFile::encodeName(Outside() + U("/secret.txt")).constData(), QFile::encodeName(Path).constData()),
            0);
  EXPECT_EQ(Door.ReadFile(Path, Bytes), TOutputDoor::Refused);
  EXPECT_TRUE(Bytes.isEmpty());
  EXPECT_EQ(Door.TakeRefusals(),
            QStringList{U("\"%1\" is another name of a file that may lie outside the project folder, and a compile "
                          "reads its own files only under their one name: remove it.")
                          .arg(Path)});
  // Written, it is the door's own again.
  ASSERT_EQ(Door.WriteFile(Path, "{}"), 0);
  EXPECT_EQ(Door.ReadFile(Path, Bytes), 0);
  EXPECT_EQ(Bytes, QByteArray("{}"));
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
        const TOpenedFile Source(SourceFile);
        ASSERT_EQ(Copied ? Door.CopyFrom(Source.Fd, Path) : Door.WriteOwned(Path, "made"), 0);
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

// The identity of the file at Path as a compile opening it would see it.
TFileIdentity IdentityOf(const QString& Path)
{
  struct stat Status;
  return ::stat(QFile::encodeName(Path).constData(), &Status) == 0 ? TFileIdentity::Of(Status) : TFileIdentity();
}

TEST_F(DoorTest, ACopyIsCurrentOnlyWhileItsSourceIsTheVersionItWasCopiedFrom)
{
  // What a tool may do to the source of a copy: any write of it is another
  // version, whatever its size and times say.
  struct TCase
  {
    const char* Name;
    std::function<void(const QString& Path)> Do;
    bool Current;
  };
  const auto OldTimesBack = [](const QString& Path, const struct stat& Old) {
    const struct timespec Times[2] = {Old.st_atim, Old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
  };
  const TCase Cases[] = {
    {"left alone", [](const QString&) {}, true},
    {"read again", [](const QString& Path) { ReadBytes(Path); }, true},
    {"written in place with as many bytes, its times put back", [&](const QString& Path) {
       struct stat Old;
       ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Old), 0);
       QFile File(Path);
       ASSERT_TRUE(File.open(QIODevice::ReadWrite));
       File.write("SOURCE");
       File.close();
       OldTimesBack(Path, Old);
     }, false},
    {"a new file of as many bytes renamed over it with its times", [&](const QString& Path) {
       struct stat Old;
       ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Old), 0);
       WriteBytes(Path + U(".new"), "SOURCE");
       OldTimesBack(Path + U(".new"), Old);
       ASSERT_EQ(::rename(QFile::encodeName(Path + U(".new")).constData(), QFile::encodeName(Path).constData()), 0);
     }, false},
    {"given its own times again", [&](const QString& Path) {
       struct stat Old;
       ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Old), 0);
       OldTimesBack(Path, Old);
     }, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Target = Root() + U("/compiled/www/app/files/source.txt");
    Clear(Root() + U("/compiled"));
    WriteBytes(SourceFile, "source");
    QByteArray Records;
    {
      TOutputDoor Door({Root()}, false);
      const TOpenedFile Source(SourceFile);
      ASSERT_EQ(Door.CopyFrom(Source.Fd, Target), 0);
      EXPECT_EQ(ReadBytes(Target), QByteArray("source"));
      EXPECT_TRUE(Door.IsCopyOf(Target, IdentityOf(SourceFile)));
      // No identity is that of a source: one that could not be read whole
      // and settled is never current.
      EXPECT_FALSE(Door.IsCopyOf(Target, TFileIdentity()));
      Records = Door.OwnedRecords();
    }
    Case.Do(SourceFile);
    // The next run judges by the records the last one kept.
    TOutputDoor Next({Root()}, false);
    Next.TakeOwned(Records);
    EXPECT_EQ(Next.IsCopyOf(Target, IdentityOf(SourceFile)), Case.Current);
    // A file the door wrote without copying it is no copy of anything.
    ASSERT_EQ(Next.WriteOwned(Target, "source"), 0);
    EXPECT_FALSE(Next.IsCopyOf(Target, IdentityOf(SourceFile)));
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

  // Of the entries of some names only, or of names a test accepts, the
  // same: the caller's own files, and nothing else of those names.
  const auto Mine = [](const QByteArray& Head) { return Head.startsWith("MINE"); };
  for (const char* Name : {"a.js", "b.js", "c.js"})
    WriteBytes(Folder + U("/") + U(Name), "MINE: a fragment");
  EXPECT_EQ(Door.RemoveWrittenFiles(Folder, {U("a.js"), U("theirs.txt"), U("link.js"), U("second.js"), U("drafts"),
                                             U("pipe"), U("gone.js"), U("../mine.js"), U("..")},
                                    Mine),
            0);
  EXPECT_EQ(Door.RemoveWrittenFiles(Folder, Mine, &Removed, [](const QString& Name) { return Name == U("b.js"); }), 0);
  EXPECT_EQ(Removed, 1);
  Left = QDir(Folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  Left.sort();
  EXPECT_EQ(Left, (QStringList{U("c.js"), U("drafts"), U("link.js"), U("pipe"), U("second.js"), U("theirs.txt")}));
  EXPECT_EQ(ReadBytes(Outside() + U("/mine.js")), QByteArray("MINE: outside"));

  // The folder itself goes only once nothing is in it.
  EXPECT_EQ(Door.RemoveEmptyFolder(Folder), ENOTEMPTY);
  EXPECT_EQ(Door.RemoveEmptyFolder(Folder + U("/drafts")), ENOTEMPTY);
  ASSERT_TRUE(QFile::remove(Folder + U("/drafts/mine.js")));
  EXPECT_EQ(Door.RemoveEmptyFolder(Folder + U("/drafts")), 0);
  EXPECT_FALSE(QFileInfo::exists(Folder + U("/drafts")));
  EXPECT_EQ(Door.RemoveEmptyFolder(Folder + U("/drafts")), 0) << "nothing there";
  EXPECT_EQ(Door.RemoveEmptyFolder(Folder + U("/link.js")), TOutputDoor::Refused);
  EXPECT_EQ(Door.RemoveEmptyFolder(Folder + U("/theirs.txt")), TOutputDoor::Refused);
  EXPECT_EQ(Door.TakeRefusals().size(), 2);
  EXPECT_TRUE(QFileInfo(Folder + U("/link.js")).isSymLink());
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

// A folder where the compile writes a file is never replaced: the write
// fails, and nothing in it changes.
TEST_F(DoorTest, AFolderWhereAFileIsWrittenIsNeverReplaced)
{
  const QString Config = Root() + U("/compiled/capacitor/capacitor.config.json");
  WriteBytes(Config + U("/kept.txt"), "kept");
  TOutputDoor Door({Root()}, false);
  const TOpenedFile Source(SourceFile);
  for (const auto& Write : {std::function<int()>([&] { return Door.WriteFile(Config, "{}"); }),
                            std::function<int()>([&] { return Door.CopyFrom(Source.Fd, Config); })}) {
    EXPECT_EQ(Write(), EISDIR);
    EXPECT_EQ(ReadBytes(Config + U("/kept.txt")), QByteArray("kept"));
  }
  EXPECT_TRUE(Door.TakeRefusals().isEmpty());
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
  TInputDoor::TTreeReader Reader(Plan);
  for (const TInputDoor::TPlan::TFile& File : Plan.Files) {
    TInputDoor::TSource Source;
    TInputDoor::TLink Link;
    EXPECT_EQ(Reader.Open(File, Source, Link), 0) << File.Target.toStdString();
    Copies.append(File.Target + U(" <- ") + QString::fromUtf8(BytesOf(Source)));
  }
  EXPECT_EQ(Copies, (QStringList{U("a.txt <- a"), U("again.txt <- a"), U("shared.txt <- shared"), U("sub/b.txt <- b")}));
  // Each named for what it leads to.
  QStringList LeftOut;
  for (const TInputDoor::TLink& Link : Plan.LeftOut)
    LeftOut.append(Link.Path + (Link.Kind == TInputDoor::TLink::TKind::Outside  ? U(" outside")
                                : Link.Kind == TInputDoor::TLink::TKind::Folder ? U(" folder")
                                                                               : U(" other")));
  EXPECT_EQ(LeftOut, (QStringList{Folder + U("/etc outside"), Folder + U("/keys outside"), Folder + U("/loop folder")}));

  // Without the project folder among the places a link may lead, the link
  // to its file leads out of the folder copied.
  bool Out = false;
  for (const TInputDoor::TLink& Link : TInputDoor::PlanTree(Folder, {}).LeftOut)
    Out = Out || (Link.Path == Folder + U("/shared.txt") && Link.Kind == TInputDoor::TLink::TKind::Outside);
  EXPECT_TRUE(Out);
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
    // The folder a refusal names when it is not the project folder.
    QString Folder;
  } Cases[] = {
    {Root() + U("/files/logo.png"), Root() + U("/files/logo.png"), QString(), QString()},
    {Root() + U("/pictures/logo.png"), Root() + U("/files/logo.png"), QString(), QString()},
    {Root() + U("/files/keys/secret.txt"), QString(), Root() + U("/files/keys"), QString()},
    {Root() + U("/files/missing.png"), QString(), QString(), QString()},
    // A file the project names outside its folder is read where it is; a
    // link there may lead only into its own folder, which its refusal names.
    {Outside() + U("/secret.txt"), Outside() + U("/secret.txt"), QString(), QString()},
    {Outside() + U("/b/lure.png"), QString(), Outside() + U("/b/lure.png"), Outside() + U("/b")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Path.toStdString());
    TInputDoor::TLink Link;
    const QString Read = TInputDoor::Admit(Case.Path, {Root()}, Link);
    EXPECT_EQ(Read, Case.Read.isEmpty() ? QString() : QFileInfo(Case.Read).canonicalFilePath());
    EXPECT_EQ(Link.Path, Case.Link);
    // Opened, the same file or the same refusal; its bytes from the handle.
    TInputDoor::TSource Source;
    const int Error = TInputDoor::Open(Case.Path, {Root()}, Source, Link);
    EXPECT_EQ(Link.Path, Case.Link);
    EXPECT_EQ(Error, !Case.Link.isEmpty() ? TInputDoor::Refused : Case.Read.isEmpty() ? ENOENT : 0);
    EXPECT_EQ(BytesOf(Source), Case.Read.isEmpty() ? QByteArray() : ReadBytes(Case.Read));
    // Read as a source, by the same rule: a link out named in the reason.
    QByteArray Bytes;
    QString Reason;
    EXPECT_EQ(TInputDoor::ReadSource(Case.Path, {Root()}, 1024, Bytes, Reason, Link), !Case.Read.isEmpty());
    EXPECT_EQ(Bytes, Case.Read.isEmpty() ? QByteArray() : ReadBytes(Case.Read));
    EXPECT_EQ(Link.Path, Case.Link);
    EXPECT_EQ(Reason.toStdString(),
              (!Case.Folder.isEmpty() ? U("\"%1\" is a link to a place outside the folder \"%2\", which a compile "
                                          "never reads: it is left out.")
                                          .arg(Case.Link, Case.Folder)
               : !Case.Link.isEmpty() ? U("\"%1\" is a link to a place outside the project folder, which a "
                                          "compile never reads: it is left out.")
                                          .arg(Case.Link)
               : Case.Read.isEmpty()  ? U("No such file or directory")
                                      : QString())
                .toStdString());
  }
}

TEST_F(DoorTest, WhatACopyReadsIsTheFileItOpensNeverALinkSwappedInAfterThePlan)
{
  const QString Folder = Root() + U("/data/notes");
  WriteBytes(Folder + U("/a.txt"), "a");
  WriteBytes(Folder + U("/b.txt"), "b");
  WriteBytes(Folder + U("/c.txt"), "c");
  WriteBytes(Folder + U("/e.txt"), "e");
  WriteBytes(Folder + U("/sub/d.txt"), "d");
  const TInputDoor::TPlan Plan = TInputDoor::PlanTree(Folder, {Root()});
  ASSERT_EQ(Plan.Files.size(), 5u);
  ASSERT_TRUE(Plan.LeftOut.empty());

  // Since the plan: a file and a folder made links out, a file made a link
  // to another file of the folder, and a file made a named pipe.
  QFile::remove(Folder + U("/a.txt"));
  ASSERT_TRUE(QFile::link(Outside() + U("/secret.txt"), Folder + U("/a.txt")));
  QFile::remove(Folder + U("/b.txt"));
  ASSERT_TRUE(QFile::link(U("e.txt"), Folder + U("/b.txt")));
  QFile::remove(Folder + U("/c.txt"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Folder + U("/c.txt")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(Folder + U("/sub")).removeRecursively());
  ASSERT_TRUE(QFile::link(Outside() + U("/b"), Folder + U("/sub")));
  WriteBytes(Outside() + U("/b/d.txt"), "outside d");

  const struct
  {
    const char* Target;
    int Error;
    const char* Link; // "" when none
    QByteArray Bytes;
  } Cases[] = {
    {"a.txt", TInputDoor::Refused, "a.txt", {}},
    {"b.txt", 0, "", "e"},
    {"c.txt", EINVAL, "", {}},
    {"sub/d.txt", TInputDoor::Refused, "sub", {}},
  };
  TInputDoor::TTreeReader Reader(Plan);
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Target);
    const auto File = std::find_if(Plan.Files.begin(), Plan.Files.end(), [&](const TInputDoor::TPlan::TFile& File) {
      return File.Target == U(Case.Target);
    });
    ASSERT_NE(File, Plan.Files.end());
    TInputDoor::TSource Source;
    TInputDoor::TLink Link;
    EXPECT_EQ(Reader.Open(*File, Source, Link), Case.Error);
    EXPECT_EQ(Link.Path, *Case.Link ? Folder + U("/") + U(Case.Link) : QString());
    if (*Case.Link) {
      EXPECT_EQ(Link.Kind, TInputDoor::TLink::TKind::Outside);
    }
    EXPECT_EQ(BytesOf(Source), Case.Bytes);
  }
}

TEST_F(DoorTest, AFolderThatCannotBeReadIsNamedNotCopiedEmpty)
{
  const QString Folder = Root() + U("/data");
  WriteBytes(Folder + U("/open/a.txt"), "a");
  WriteBytes(Folder + U("/closed/b.txt"), "b");
  ASSERT_EQ(::chmod(QFile::encodeName(Folder + U("/closed")).constData(), 0), 0);
  TInputDoor::TPlan Plan;
  {
    const TNoReadOverride AsAnOwner;
    Plan = TInputDoor::PlanTree(Folder, {Root()});
  }
  ::chmod(QFile::encodeName(Folder + U("/closed")).constData(), 0755);
  ASSERT_EQ(Plan.Unreadable.size(), 1u);
  EXPECT_EQ(Plan.Unreadable.front().Path, Folder + U("/closed"));
  EXPECT_EQ(Plan.Unreadable.front().Reason, qt_error_string(EACCES));
  ASSERT_EQ(Plan.Files.size(), 1u);
  EXPECT_EQ(Plan.Files.front().Target, U("open/a.txt"));
}

TEST_F(DoorTest, APathLongerThanTheSystemTakesIsReadAndWrittenFromOpenFolders)
{
  // Folders of 200 bytes each, 24 deep: the file's path is some 4,900
  // bytes, past the 4,096 a path may have in one call.
  const QString Part = QString(200, QLatin1Char('d'));
  QString Deep = Root() + U("/www");
  for (int Depth = 0; Depth < 24; ++Depth)
    Deep += U("/") + Part;
  const QByteArray Relative = QFile::encodeName(Deep.mid(Root().size() + 1));
  {
    // Made from the root's handle: the tests' own helpers take whole paths.
    const int RootFd = ::open(QFile::encodeName(Root()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(RootFd, 0);
    int Dir = RootFd;
    for (const QByteArray& Name : Relative.split('/')) {
      ::mkdirat(Dir, Name.constData(), 0755);
      const int Next = ::openat(Dir, Name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(Next, 0);
      if (Dir != RootFd)
        ::close(Dir);
      Dir = Next;
    }
    const int File = ::openat(Dir, "vue-router.js", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(File, 0);
    ASSERT_EQ(::write(File, "router", 6), 6);
    ::close(File);
    ::close(Dir);
    ::close(RootFd);
  }
  ASSERT_GT(QFile::encodeName(Deep).size(), 4096);

  const TInputDoor::TPlan Plan = TInputDoor::PlanTree(Root() + U("/www"), {Root()});
  ASSERT_EQ(Plan.Files.size(), 1u);
  EXPECT_TRUE(Plan.Unreadable.empty());
  TInputDoor::TTreeReader Reader(Plan);
  TInputDoor::TSource Source;
  TInputDoor::TLink Link;
  ASSERT_EQ(Reader.Open(Plan.Files.front(), Source, Link), 0);
  EXPECT_EQ(BytesOf(Source), QByteArray("router"));
  // The one file by its whole path, and its copy into as deep a folder.
  TInputDoor::TSource Whole;
  ASSERT_EQ(TInputDoor::Open(Deep + U("/vue-router.js"), {Root()}, Whole, Link), 0);
  EXPECT_EQ(BytesOf(Whole), QByteArray("router"));
  TOutputDoor Door({Root()}, false);
  const QString Copy = Root() + U("/cordova/") + Deep.mid(Root().size() + 1) + U("/vue-router.js");
  ASSERT_EQ(Door.CopyFrom(Whole.Handle(), Copy), 0);
  QByteArray Bytes;
  ASSERT_EQ(Door.ReadFile(Copy, Bytes), 0);
  EXPECT_EQ(Bytes, QByteArray("router"));
  // Removed as deep as they were made: the temporary folder's own removal
  // goes by whole paths.
  EXPECT_EQ(Door.RemoveFolder(Root() + U("/cordova")), 0);
  EXPECT_EQ(Door.RemoveFolder(Root() + U("/www")), 0);
}

} // namespace OWN
} // namespace
