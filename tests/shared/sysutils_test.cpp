/*
 * Checks TSysUtils, and the folder sweep of TOutputDoor, against the real system rather than
 * against mocks. Most tests build their own files in a QTemporaryDir, call one helper and read the
 * result back from disk, from a return value or from what a started program wrote. Programs are
 * mostly small /bin/sh commands; where a call does not wait for its program, WaitForFile polls for
 * the file that program leaves. The environment, the default locale and the open-files limit
 * belong to the whole process, so tests that change them put them back, and the heap test runs in
 * a forked child.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <tuple>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shared/exceptions.h"
#include "shared/outputdoor.h"
#include "shared/sysutils.h"
#include "support/generatorseeds.h"
#include "support/immutable.h"
#include "support/pipewatch.h"
#include "support/testfiles.h"
#include "support/hangguard.h"

namespace {
namespace OWN {

using namespace Vantaro::Shared;
using Vantaro::Tests::U;
using Vantaro::Tests::ReadOrMissing;

// Makes missing parent folders first, so a test can name a deep path directly. The file closes as
// the function returns, so the bytes are on disk for the next call, and the returned path lets the
// call stand inside another one. A failed open is recorded without stopping the test.
QString Write(const QString& Path, const QByteArray& Bytes)
{
  QDir().mkpath(QFileInfo(Path).path());
  QFile file(Path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
  file.write(Bytes);
  return Path;
}

// Sets the modification time to the nanosecond.
void SetTime(const QString& Path, qint64 Seconds, long Nanoseconds)
{
  // The first entry is the access time and the second the modification time; both get the same
  // value.
  const struct timespec times[2] = {{Seconds, Nanoseconds}, {Seconds, Nanoseconds}};
  // ASSERT leaves only this helper when it fails; the calling test is marked as failed but runs
  // on.
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), times, 0), 0) << Path.toStdString();
}

// The modification time as the file system keeps it, to the nanosecond; -1
// for a file it cannot find.
qint64 ModifiedNs(const QString& Path)
{
  struct stat found{};
  if (::stat(QFile::encodeName(Path).constData(), &found) != 0)
    return -1;
  // The seconds are widened to 64 bits before scaling: 1500000000 s and 123456789 ns give
  // 1500000000123456789, which still fits.
  return qint64{found.st_mtim.tv_sec} * 1000000000 + found.st_mtim.tv_nsec;
}

// A hang guard only: a passing test never waits long, and a busy machine
// may take seconds to start a program. The writers rename a whole file into
// place: once it is there, it is all there.
bool WaitForFile(const QString& Path, int Milliseconds = Vantaro::Tests::HangGuardMs)
{
  QElapsedTimer timer;
  timer.start();
  // Existence is tested before the clock, so a file that is already there counts even when no time
  // is left.
  while (!QFileInfo::exists(Path)) {
    if (timer.elapsed() > Milliseconds)
      return false;
    QThread::msleep(20);
  }
  return true;
}

// Sets environment variables for the life of the object.
class TEnvGuard
{
public:
  // The old value has to be saved before the change, since the destructor has nothing else to
  // restore from.
  void Set(const char* Name, const QByteArray& Value)
  {
    Remember(Name);
    qputenv(Name, Value);
  }
  void Unset(const char* Name)
  {
    Remember(Name);
    qunsetenv(Name);
  }
  // A name that had a value gets it back; a name that had none is removed again, rather than being
  // left set to an empty text.
  ~TEnvGuard()
  {
    for (const auto& [name, value] : FSaved) {
      if (value)
        qputenv(name.constData(), *value);
      else
        qunsetenv(name.constData());
    }
  }

private:
  void Remember(const char* Name)
  {
    // An empty variable and a missing one both read as empty through qgetenv, so the presence test
    // decides between a saved value and nullopt.
    FSaved.emplace_back(QByteArray(Name), qEnvironmentVariableIsSet(Name) ? std::optional<QByteArray>(qgetenv(Name))
                                                                           : std::nullopt);
  }
  std::vector<std::pair<QByteArray, std::optional<QByteArray>>> FSaved;
};

// Body holds just the commands; the interpreter line is put in front here. The execute bit is
// added to the permissions the file already has, because without it the script could not be
// started by its path.
QString WriteScript(const QString& Path, const QByteArray& Body)
{
  Write(Path, "#!/bin/sh\n" + Body);
  QFile::setPermissions(Path, QFile::permissions(Path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return Path;
}

// --- Text files --------------------------------------------------------------------

TEST(SysUtilsText, GetFileContentsDecodesAndNormalisesLines)
{
  // Whatever the encoding and line ends of the file, the text comes back with CR LF after each
  // line, the last one included. In "mixed", the lone CR, the lone LF and the CR LF each end one
  // line, and "d" gets the end it lacked. An empty file stays empty and gains no line.
  QTemporaryDir dir;
  const struct
  {
    const char* name;
    // The UTF-16 cases give their length, 8 bytes, because they contain zero bytes that would
    // otherwise end the literal. Their mark is a literal of its own: a following "a" would be read
    // as one more hex digit of the escape.
    QByteArray bytes;
    QString expected;
  } cases[] = {
      {"utf8bom", QByteArray("\xEF\xBB\xBF") + "caf\xC3\xA9", U("caf\u00e9\r\n")},
      {"utf8", "caf\xC3\xA9\n", U("caf\u00e9\r\n")},
      {"utf16le", QByteArray("\xFF\xFE" "a\0\xE9\0\n\0", 8), U("a\u00e9\r\n")},
      {"utf16be", QByteArray("\xFE\xFF" "\0a\0\xE9\0\r", 8), U("a\u00e9\r\n")},
      {"mixed", "a\rb\nc\r\nd", U("a\r\nb\r\nc\r\nd\r\n")},
      {"blank lines", "\r\n\n", U("\r\n\r\n")},
      {"empty", "", QString()},
  };
  for (const auto& c : cases) {
    const QString path = OWN::Write(dir.path() + QLatin1Char('/') + U(c.name), c.bytes);
    EXPECT_EQ(TSysUtils::GetFileContents(path), c.expected) << c.name;
  }
  // A missing file and a folder both raise the exception, so a caller can tell them from an empty
  // file.
  EXPECT_THROW(TSysUtils::GetFileContents(dir.path() + U("/missing.txt")), EFileError);
  EXPECT_THROW(TSysUtils::GetFileContents(dir.path()), EFileError);
}

TEST(SysUtilsText, SetFileContentsWritesCrLfUtf8WithoutBom)
{
  QTemporaryDir dir;
  const QString path = dir.path() + U("/out.txt");
  // The input mixes all three line ends. After "line2" come a CR LF and then a lone CR, which is a
  // second, empty line, so the file has two CR LF in a row there and one more after "end".
  TSysUtils::SetFileContents(path, U("caf\u00e9\nline2\r\n\rend"));
  EXPECT_EQ(ReadOrMissing(path), QByteArray("caf\xC3\xA9\r\nline2\r\n\r\nend\r\n"));
  // Empty text truncates the file to nothing; no lone line end is written.
  TSysUtils::SetFileContents(path, QString());
  EXPECT_EQ(ReadOrMissing(path), QByteArray());
  // Written through a link, the linked file changes and the link stays.
  ASSERT_TRUE(QFile::link(path, dir.path() + U("/link.txt")));
  TSysUtils::SetFileContents(dir.path() + U("/link.txt"), U("via link"));
  EXPECT_TRUE(QFileInfo(dir.path() + U("/link.txt")).isSymLink());
  EXPECT_EQ(ReadOrMissing(path), QByteArray("via link\r\n"));
  // Missing folders are not created on the way; the write fails instead.
  EXPECT_THROW(TSysUtils::SetFileContents(dir.path() + U("/no/such/folder/x.txt"), U("x")), EFileError);
}

TEST(SysUtilsText, RemoveUtf8BomRemovesOnlyTheFirstMark)
{
  QTemporaryDir dir;
  const QByteArray bom("\xEF\xBB\xBF");
  // The file starts with two marks, so a removal that looped until none was left would show.
  const QString twice = OWN::Write(dir.path() + U("/twice"), bom + bom + "x");
  TSysUtils::RemoveUTFBoomFromFile(twice);
  EXPECT_EQ(ReadOrMissing(twice), bom + "x");

  // Two of the three bytes match the mark and the third does not; such a file must stay byte for
  // byte as it was.
  const QString plain = OWN::Write(dir.path() + U("/plain"), "\xEF\xBB-x");
  TSysUtils::RemoveUTFBoomFromFile(plain);
  EXPECT_EQ(ReadOrMissing(plain), QByteArray("\xEF\xBB-x"));

  // Two bytes are fewer than the mark has. That counts as a failure, unlike a longer file without
  // a mark, which is left alone quietly.
  EXPECT_THROW(TSysUtils::RemoveUTFBoomFromFile(OWN::Write(dir.path() + U("/short"), "ab")), EFileError);
  EXPECT_THROW(TSysUtils::RemoveUTFBoomFromFile(dir.path() + U("/missing")), EFileError);
}

// --- Dates, sizes, listings ----------------------------------------------------------

TEST(SysUtilsFiles, ReadRegularFileReadsOnlyRegularFilesWithinTheLimit)
{
  QTemporaryDir Dir;
  const QString Root = Dir.path() + QLatin1Char('/');
  {
    // The inner block closes the file before anything reads it, so the four bytes are flushed.
    QFile File(Root + QStringLiteral("small.xml"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("<a/>");
  }
  ASSERT_TRUE(QFile::link(Root + QStringLiteral("small.xml"), Root + QStringLiteral("link.xml")));
  // A device reports a size of 0, so a check of the size alone would let this endless source
  // through.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Root + QStringLiteral("zero.xml")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(Root + QStringLiteral("pipe.xml")).constData(), 0600), 0);
  QDir().mkpath(Root + QStringLiteral("folder.xml"));
  // Two links leading to each other: the path names no missing file.
  ASSERT_TRUE(QFile::link(Root + QStringLiteral("loop-b.xml"), Root + QStringLiteral("loop-a.xml")));
  ASSERT_TRUE(QFile::link(Root + QStringLiteral("loop-a.xml"), Root + QStringLiteral("loop-b.xml")));
  const struct
  {
    const char* Name;
    // The limit is inclusive: "<a/>" has four bytes, so it is read with a limit of 4 and refused
    // with 3.
    qint64 Limit;
    const char* Read; // null: refused
    // The start of the expected message; an empty text means that no error may be reported.
    const char* Says;
  } Cases[] = {
    {"small.xml", 4, "<a/>", ""},
    {"link.xml", 4, "<a/>", ""},
    {"small.xml", 3, nullptr, "It is larger than"},
    {"zero.xml", 4, nullptr, "It is not a regular file."},
    {"pipe.xml", 4, nullptr, "It is not a regular file."},
    {"folder.xml", 4, nullptr, "It is not a regular file."},
    {"missing.xml", 4, nullptr, "No such file or directory"},
    {"loop-a.xml", 4, nullptr, "Too many levels of symbolic links"},
  };
  // Refused at once: a reader that opened the pipe would wait for a writer.
  const Vantaro::Tests::TPipeWatch Pipe(Root + QStringLiteral("pipe.xml"));
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The old content shows that a refused read empties the buffer instead of leaving what was
    // there.
    QByteArray Bytes = "stale";
    QString Error;
    const bool Read = TSysUtils::ReadRegularFile(Root + QLatin1String(Case.Name), Case.Limit, Bytes, Error);
    EXPECT_EQ(Read, Case.Read != nullptr);
    EXPECT_EQ(Bytes, QByteArray(Case.Read ? Case.Read : ""));
    if (*Case.Says)
      EXPECT_TRUE(Error.startsWith(QLatin1String(Case.Says))) << Error.toStdString();
    else
      EXPECT_TRUE(Error.isEmpty()) << Error.toStdString();
  }
  // The watch was set up before the loop, so it covers the pipe's own case and the cases around
  // it.
  EXPECT_FALSE(Pipe.Opened()) << "the pipe was opened";
}

// Three files of 10, 5 and 1 bytes sit at three depths, so each sum tells which levels were
// counted.
TEST(SysUtilsFiles, SizesOfFilesAndFolders)
{
  QTemporaryDir dir;
  OWN::Write(dir.path() + U("/tree/ten.bin"), QByteArray(10, 'x'));
  OWN::Write(dir.path() + U("/tree/sub/five.bin"), QByteArray(5, 'y'));
  OWN::Write(dir.path() + U("/tree/sub/deeper/one"), QByteArray(1, 'z'));

  EXPECT_EQ(TSysUtils::GetSizeOfFile(dir.path() + U("/tree/ten.bin")), 10);
  // A folder gives 0 and a missing file -1, so a caller can tell the two apart.
  EXPECT_EQ(TSysUtils::GetSizeOfFile(dir.path() + U("/tree/sub")), 0);
  EXPECT_EQ(TSysUtils::GetSizeOfFile(dir.path() + U("/tree/none.bin")), -1);
  // A pattern is accepted in place of a name, and letter case does not matter: "t*.BIN" finds
  // ten.bin.
  EXPECT_EQ(TSysUtils::GetSizeOfFile(dir.path() + U("/tree/t*.BIN")), 10);
  EXPECT_EQ(TSysUtils::GetSizeOfFile(dir.path() + U("/tree/q*")), -1);

  // Without subfolders just ten.bin counts, which is 10; with them it is 10 + 5 + 1 = 16.
  EXPECT_EQ(TSysUtils::GetSizeOfDir(dir.path() + U("/tree"), false), 10);
  EXPECT_EQ(TSysUtils::GetSizeOfDir(dir.path() + U("/tree"), true), 16);
  // A missing folder measures 0, not the -1 that a missing file gives.
  EXPECT_EQ(TSysUtils::GetSizeOfDir(dir.path() + U("/missing"), true), 0);

  // A link back up the tree is measured once, not forever.
  ASSERT_TRUE(QFile::link(dir.path() + U("/tree"), dir.path() + U("/tree/sub/loop")));
  EXPECT_EQ(TSysUtils::GetSizeOfDir(dir.path() + U("/tree"), true), 16);
}

TEST(SysUtilsFiles, SizeBeyondFourGigabytes)
{
  QTemporaryDir dir;
  QFile file(dir.path() + U("/big.bin"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The size is 4294967306; cut to 32 bits it would come out as 10.
  const qint64 size = (qint64(1) << 32) + 10;
  // Resizing leaves a hole instead of writing data, so the file takes hardly any room where sparse
  // files are supported.
  if (!file.resize(size))
    GTEST_SKIP() << "the temporary file system cannot hold a sparse file this large";
  file.close();
  EXPECT_EQ(TSysUtils::GetSizeOfFile(file.fileName()), size);
}

TEST(SysUtilsFiles, DirectoryListingPutsFoldersFirstAndMatchesLikeTheDesktop)
{
  QTemporaryDir dir;
  const QString root = dir.path() + U("/root");
  QDir().mkpath(root + U("/d1"));
  QDir().mkpath(root + U("/d2.x"));
  OWN::Write(root + U("/a.txt"), "a");
  OWN::Write(root + U("/README"), "r");
  OWN::Write(root + U("/b.PNG"), "b");

  QStringList list;
  // "*.*" also matches README, which has no dot; the five entries are two folders and three files.
  TSysUtils::GetDirectoryFiles(root, true, list, U("*.*"));
  // This has to be fatal: the iterator arithmetic below needs at least two entries.
  ASSERT_EQ(list.size(), 5);
  // Sets are compared because the test fixes that folders come before files, but not the order
  // within each group.
  EXPECT_EQ(QSet<QString>(list.begin(), list.begin() + 2), (QSet<QString>{root + U("/d1"), root + U("/d2.x")}));
  EXPECT_EQ(QSet<QString>(list.begin() + 2, list.end()),
            (QSet<QString>{root + U("/a.txt"), root + U("/README"), root + U("/b.PNG")}));

  // The slash at the end of the folder must not be doubled in the results, and "*.png" must find
  // b.PNG. The list still holds the five earlier entries, so the call has to replace them, not
  // append.
  TSysUtils::GetDirectoryFiles(root + U("/"), false, list, U("*.png"));
  EXPECT_EQ(list, QStringList{root + U("/b.PNG")});
  // The question mark stands for exactly one character, so d1 matches and d2.x does not.
  TSysUtils::GetDirectoryFiles(root, true, list, U("d?"));
  EXPECT_EQ(list, QStringList{root + U("/d1")});
  // The list still has an entry from the call before; a missing folder must clear it.
  TSysUtils::GetDirectoryFiles(root + U("/missing"), true, list, U("*.*"));
  EXPECT_TRUE(list.isEmpty());

  EXPECT_EQ(TSysUtils::GetSubdirectoriesCount(root), 2);
  EXPECT_EQ(TSysUtils::GetSubdirectoriesCount(root + U("/missing")), 0);
}

// --- Copy and delete -------------------------------------------------------------------

class SysUtilsCopy : public ::testing::Test
{
protected:
  // Builds the same three-file tree for each test. The times carry a nanosecond part, so a copy
  // that kept just whole seconds or milliseconds would be noticed. They are set after the writing,
  // because a write would change them again.
  void SetUp() override
  {
    Root = Dir.path();
    Template = Root + U("/Template");
    OWN::Write(Template + U("/index.html"), "<html>");
    OWN::Write(Template + U("/www/app/a.js"), "var a;");
    OWN::Write(Template + U("/www/app/sub/b.css"), "b{}");
    for (const char* file : {"/index.html", "/www/app/a.js", "/www/app/sub/b.css"})
      OWN::SetTime(Template + U(file), 1500000000, 123456789);
  }

  // The framework makes a new fixture object for each test, so each test gets its own folder,
  // removed when the object goes.
  QTemporaryDir Dir;
  QString Root, Template;
};

TEST_F(SysUtilsCopy, FolderToMissingTargetBecomesTheCopyWithTimesKept)
{
  const QString out = Root + U("/Out");
  ASSERT_TRUE(TSysUtils::CopyDirectory(Template, out));
  for (const char* file : {"/index.html", "/www/app/a.js", "/www/app/sub/b.css"}) {
    EXPECT_EQ(ReadOrMissing(out + U(file)), ReadOrMissing(Template + U(file))) << file;
    EXPECT_EQ(OWN::ModifiedNs(out + U(file)), OWN::ModifiedNs(Template + U(file))) << file;
  }
  // When the target does not exist it becomes the copy itself; no level named after the source is
  // added.
  EXPECT_FALSE(QFileInfo::exists(out + U("/Template")));
  EXPECT_EQ(TSysUtils::GetSizeOfDir(out, true), TSysUtils::GetSizeOfDir(Template, true));
}

TEST_F(SysUtilsCopy, FolderIntoExistingTargetMergesUnderItsOwnName)
{
  const QString out = Root + U("/Out");
  ASSERT_TRUE(TSysUtils::CopyDirectory(Template, out));
  // This file exists in the target alone, so it shows whether the second copy merges or replaces
  // the folder.
  OWN::Write(out + U("/www/app/extra.txt"), "mine");
  // The rewrite also gives a.js a new modification time, so the comparison of times below covers a
  // file that is overwritten, not just one newly made.
  OWN::Write(Template + U("/www/app/a.js"), "var a = 2;");

  // The later compile: the template's www/app copied into the existing www.
  ASSERT_TRUE(TSysUtils::CopyDirectory(Template + U("/www/app/"), out + U("/www")));
  EXPECT_EQ(ReadOrMissing(out + U("/www/app/a.js")), QByteArray("var a = 2;"));
  EXPECT_EQ(ReadOrMissing(out + U("/www/app/extra.txt")), QByteArray("mine"));
  EXPECT_EQ(OWN::ModifiedNs(out + U("/www/app/a.js")), OWN::ModifiedNs(Template + U("/www/app/a.js")));
  // The target www exists, so the copy goes to www/app under the source's own name. The slash at
  // the end of the source does not change that, and no second app level appears.
  EXPECT_FALSE(QFileInfo::exists(out + U("/www/app/app")));
}

TEST_F(SysUtilsCopy, FolderCopyFailures)
{
  EXPECT_FALSE(TSysUtils::CopyDirectory(Root + U("/missing"), Root + U("/Out")));
  // A refused copy must not leave an empty target folder behind.
  EXPECT_FALSE(QFileInfo::exists(Root + U("/Out")));
  EXPECT_FALSE(TSysUtils::CopyDirectory(Template, Template + U("/index.html"))); // target is a file
  // An empty source is refused and not taken as the current folder.
  EXPECT_FALSE(TSysUtils::CopyDirectory(QString(), Root + U("/Out")));
  // Into its own parent: the copy would be the source itself.
  EXPECT_FALSE(TSysUtils::CopyDirectory(Template, Root));
  // Template copied into Root would land on Root/Template, the source itself; its content must
  // survive the refusal.
  EXPECT_EQ(ReadOrMissing(Template + U("/www/app/a.js")), QByteArray("var a;"));

  // A target inside the source would make the copy feed on itself.
  EXPECT_FALSE(TSysUtils::CopyDirectory(Template, Template + U("/www")));
  // This target does not exist yet, so the refusal has to come from its path lying under the
  // source, not from a folder found there.
  EXPECT_FALSE(TSysUtils::CopyDirectory(Template, Template + U("/newcopy")));
  EXPECT_FALSE(QFileInfo::exists(Template + U("/www/Template")));
  EXPECT_FALSE(QFileInfo::exists(Template + U("/newcopy")));
}

TEST_F(SysUtilsCopy, ReadOnlyTargetFilesAreReplaced)
{
  const QString parent = Root + U("/Parent");
  ASSERT_TRUE(TSysUtils::CopyDirectory(Template, parent + U("/Template")));
  // With no write permission, an ordinary user could not open this file for writing, so the copy
  // cannot simply overwrite it in place.
  QFile::setPermissions(parent + U("/Template/index.html"), QFileDevice::ReadOwner);
  OWN::Write(Template + U("/index.html"), "<html lang>");
  // The parent exists, so the copy goes into parent/Template, where the read-only file is.
  ASSERT_TRUE(TSysUtils::CopyDirectory(Template + U("/"), parent));
  EXPECT_EQ(ReadOrMissing(parent + U("/Template/index.html")), QByteArray("<html lang>"));
}

TEST_F(SysUtilsCopy, DeleteDirectory)
{
  // A folder without write permission is still deleted with what it holds.
  OWN::Write(Root + U("/gone/locked/file.txt"), "x");
  // Removing an entry needs write permission on the folder that holds it, not on the file, so
  // file.txt cannot go until that permission is given back.
  QFile::setPermissions(Root + U("/gone/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // A link inside the tree goes, what it points to stays.
  ASSERT_TRUE(QFile::link(Template, Root + U("/gone/template-link")));
  EXPECT_TRUE(TSysUtils::DeleteDirectory(Root + U("/gone/")));
  EXPECT_FALSE(QFileInfo::exists(Root + U("/gone")));
  EXPECT_TRUE(QFileInfo::exists(Template + U("/index.html")));

  // Here the path given is itself a link: the link is removed and the tree behind it stays.
  ASSERT_TRUE(QFile::link(Template, Root + U("/top-link")));
  EXPECT_TRUE(TSysUtils::DeleteDirectory(Root + U("/top-link")));
  // isSymLink looks at the link itself, whereas an existence test would follow it to the template.
  EXPECT_FALSE(QFileInfo(Root + U("/top-link")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(Template + U("/index.html")));

  // A missing folder, a plain file and an empty path each return false and remove nothing.
  EXPECT_FALSE(TSysUtils::DeleteDirectory(Root + U("/missing")));
  EXPECT_FALSE(TSysUtils::DeleteDirectory(Template + U("/index.html")));
  EXPECT_FALSE(TSysUtils::DeleteDirectory(QString())); // never the current folder
}

TEST_F(SysUtilsCopy, FailuresNameWhatFailedAndTheSystemsReason)
{
  // A folder in the place of one target file: that one fails, the others
  // are copied all the same.
  QDir().mkpath(Root + U("/Out/Template/index.html"));
  TFileFailure failure;
  EXPECT_FALSE(TSysUtils::CopyDirectory(Template + U("/"), Root + U("/Out"), &failure));
  // The failure names the target, not the source, as that is where the obstacle is.
  EXPECT_EQ(failure.Path, Root + U("/Out/Template/index.html"));
  EXPECT_EQ(failure.Reason, qt_error_string(EISDIR));
  EXPECT_EQ(ReadOrMissing(Root + U("/Out/Template/www/app/a.js")), QByteArray("var a;"));

  // A file where a folder must be made.
  OWN::Write(Root + U("/blocker"), "x");
  // The report is emptied before each further call, so an old one cannot pass for a new one.
  failure = {};
  EXPECT_FALSE(TSysUtils::CopyDirectory(Template + U("/www"), Root + U("/blocker/deep"), &failure));
  EXPECT_EQ(failure.Path, Root + U("/blocker/deep"));
  EXPECT_FALSE(failure.Reason.isEmpty());

  // What cannot be deleted, and why; the rest goes.
  OWN::Write(Root + U("/gone/kept/file.txt"), "x");
  OWN::Write(Root + U("/gone/other.txt"), "x");
  // In an immutable folder no entry can be removed, and giving back permissions does not help,
  // unlike with the locked folder in DeleteDirectory.
  Vantaro::Tests::TImmutable kept(Root + U("/gone/kept"));
  if (!kept.Applied())
    GTEST_SKIP() << "chattr +i does not work here: nothing can be made undeletable";
  failure = {};
  EXPECT_FALSE(TSysUtils::DeleteDirectory(Root + U("/gone"), &failure));
  // The reported path is the file inside, where deletion first failed, and not the folder that
  // could not be emptied as a result.
  EXPECT_EQ(failure.Path, Root + U("/gone/kept/file.txt"));
  EXPECT_EQ(failure.Reason, qt_error_string(EPERM));
  EXPECT_FALSE(QFileInfo::exists(Root + U("/gone/other.txt")));
}

// --- Whole-file replacement --------------------------------------------------------------

TEST(SysUtilsReplace, TheOldFileOrTheWholeNewOneAndNothingElse)
{
  QTemporaryDir dir;
  const QString path = OWN::Write(dir.path() + U("/app.js"), "old");
  // Builds the writer that ReplaceFileWith calls with an open handle. It writes Bytes, then
  // succeeds when Error is 0, or else returns false with errno set to Error. That is how the test
  // can expect ENOSPC as the result after part of the data was already written.
  const auto writeThen = [](const QByteArray& Bytes, int Error) {
    return [Bytes, Error](int Handle) {
      if (::write(Handle, Bytes.constData(), size_t(Bytes.size())) != Bytes.size())
        return false;
      errno = Error;
      return Error == 0;
    };
  };
  const QStringList only{U("app.js")};
  // Hidden entries are listed as well, because a temporary name starts with a dot and a leftover
  // would otherwise go unseen.
  const auto entries = [&] {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };

  // A write that fails part-way (a full disk) leaves the old file.
  EXPECT_EQ(TSysUtils::ReplaceFileWith(path, writeThen("half of the new", ENOSPC)), ENOSPC);
  EXPECT_EQ(ReadOrMissing(path), QByteArray("old"));
  EXPECT_EQ(entries(), only);

  EXPECT_EQ(TSysUtils::ReplaceFileWith(path, writeThen("new", 0)), 0);
  EXPECT_EQ(ReadOrMissing(path), QByteArray("new"));
  EXPECT_EQ(entries(), only);

  // A link is replaced itself; what it points to stays as it was.
  const QString elsewhere = OWN::Write(dir.path() + U("/../elsewhere-") + QFileInfo(dir.path()).fileName(), "mine");
  // The name has to be free first: QFile::link does not replace an existing file.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QFile::link(elsewhere, path));
  EXPECT_EQ(TSysUtils::ReplaceFileWith(path, writeThen("newer", 0)), 0);
  EXPECT_FALSE(QFileInfo(path).isSymLink());
  EXPECT_EQ(ReadOrMissing(path), QByteArray("newer"));
  // Had the new content been written through the link, this file would now read "newer".
  EXPECT_EQ(ReadOrMissing(elsewhere), QByteArray("mine"));
  // It lies beside the temporary folder, not in it, so it is not removed along with it.
  QFile::remove(elsewhere);

  // The result is the system's error number, and the missing folder is not created.
  EXPECT_EQ(TSysUtils::ReplaceFileWith(dir.path() + U("/missing/x.js"), writeThen("x", 0)), ENOENT);
  EXPECT_EQ(entries(), only);
}

TEST(SysUtilsReplace, TemporaryNamesAreToldFromEveryOtherNameGenerated)
{
  // Names of every length and script, with the dots, dashes and digits a
  // temporary name is made of: each one's temporary name fits the shortest
  // file name limit met (143 bytes), stays UTF-8 and is recognised, while a
  // name one step away from the form is not; and a sweep of a tree removes
  // exactly the recognised regular files of other processes, following no
  // link.
  const QStringList alphabet = {U("a"), U("b"), U("."), U("-"), U("0"), U("1"), U("9"), U("_"), U(" "),
                                U("\u00e9"), U("\u540d"), U("\U0001F600")};
  for (const quint32 seed : Vantaro::Tests::GeneratorSeeds(36017)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    QStringList temporary, others;
    for (int i = 0; i < 300; ++i) {
      QString name;
      // One name in three may reach 120 bytes, where shortening can matter; the others have 12 at
      // most, which makes odd combinations of dots and dashes likelier.
      const int length = 1 + int(random.bounded(i % 3 == 0 ? 120u : 12u));
      // The length is counted in encoded bytes, so the last character added may overshoot by up to
      // three bytes.
      while (QFile::encodeName(name).size() < length)
        name += alphabet.at(int(random.bounded(uint(alphabet.size()))));
      // "." and ".." denote folders and cannot be names of files.
      if (name.isEmpty() || name == U(".") || name == U("..") || QFile::encodeName(name).size() > 255)
        continue;
      SCOPED_TRACE(name.toStdString());
      const QByteArray made = TSysUtils::TemporaryFileName(QFile::encodeName(name));
      EXPECT_LE(made.size(), 143);
      const QString madeName = QString::fromUtf8(made);
      // Decoding a character that was cut would put a replacement character in its place, and
      // encoding that again gives other bytes.
      EXPECT_EQ(madeName.toUtf8(), made) << "cut inside a character";
      EXPECT_TRUE(TSysUtils::IsTemporaryFileName(madeName));
      // One step away: no leading dot, another ending, a letter among the
      // digits, no dash, no name.
      const QString ids = madeName.section(QLatin1Char('.'), -2, -2);
      // The 4 is the length of ".tmp". For ".x.12-3.tmp" the near misses are ".x.12-3.tmpx",
      // ".x.12-3.tm", ".x.1a2-3.tmp", ".x.123.tmp" and "..12-3.tmp".
      QStringList nearby = {
        madeName + U("x"), madeName.chopped(4) + U(".tm"),
        madeName.chopped(4 + ids.size()) + ids.left(1) + U("a") + ids.mid(1) + U(".tmp"),
        madeName.chopped(4 + ids.size()) + QString(ids).remove(QLatin1Char('-')) + U(".tmp"),
        U("..") + ids + U(".tmp"),
      };
      // If the name itself starts with a dot, taking one dot off leaves another in front, and the
      // result would still have the temporary form.
      if (!name.startsWith(QLatin1Char('.')))
        nearby.append(madeName.mid(1));
      for (const QString& other : nearby)
        EXPECT_FALSE(TSysUtils::IsTemporaryFileName(other)) << other.toStdString();
      // The form is stated a second time, independently of the helper: a dot, at least one
      // character, a dot, digits, a dash, digits and ".tmp".
      static const QRegularExpression form(U("^\\..+\\.\\d+-\\d+\\.tmp$"));
      EXPECT_EQ(TSysUtils::IsTemporaryFileName(name), form.match(name).hasMatch());

      // Files are spread at random over two levels, so the checks below can tell a sweep of one
      // folder from a sweep of the tree.
      const QString folder = dir.path() + (random.bounded(2u) ? U("/top/") : U("/top/deeper/"));
      QDir().mkpath(folder);
      (TSysUtils::IsTemporaryFileName(name) ? temporary : others).append(OWN::Write(folder + name, "n"));
      temporary.append(OWN::Write(folder + madeName, "t"));
      // One near miss is put on disk as well, to show that the sweep spares it and not just that
      // the name test rejects it.
      others.append(OWN::Write(folder + nearby.at(int(random.bounded(uint(nearby.size())))), "o"));
    }
    // A compile's door sweeps each folder it opens, once, and no folder
    // through a link: it refuses the link.
    ASSERT_TRUE(QFile::link(dir.path() + U("/top/deeper"), dir.path() + U("/link")));
    // Its first number is 1, which is not the number of this process, so it counts as another
    // process's leftover.
    const QString behind = OWN::Write(dir.path() + U("/top/deeper/.x.1-1.tmp"), "t");
    TOutputDoor door({dir.path()}, true);
    EXPECT_EQ(door.MakeFolder(dir.path() + U("/link/below")), TOutputDoor::Refused);
    // The link leads to the folder that holds this file; a sweep that had followed it would have
    // removed the file.
    EXPECT_TRUE(QFileInfo::exists(behind));
    temporary.append(behind);
    // What this process names its own writes with may be a write under way:
    // left alone.
    const auto swept = [](const QString& path) {
      // Takes the number before the dash: ".x.1-1.tmp" gives 1. The file is expected to go just
      // when that differs from this process's own number.
      const QString ids = QFileInfo(path).fileName().section(QLatin1Char('.'), -2, -2);
      return ids.section(QLatin1Char('-'), 0, 0).toLongLong() != qint64(::getpid());
    };
    // Looking at a path in top sweeps that folder alone, so files under deeper must still be there
    // whatever their number.
    door.Look(dir.path() + U("/top/x"));
    for (const QString& path : temporary)
      EXPECT_EQ(QFileInfo::exists(path), path.contains(U("/deeper/")) || !swept(path)) << path.toStdString();
    // Now the inner folder is opened too, and the exception for it falls away in the check that
    // follows.
    door.Look(dir.path() + U("/top/deeper/x"));
    for (const QString& path : temporary)
      EXPECT_EQ(QFileInfo::exists(path), !swept(path)) << path.toStdString();
    // Checked after both sweeps: ordinary names and near misses are untouched at either level.
    for (const QString& path : others)
      EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
  }
}

// --- Paths -----------------------------------------------------------------------------

TEST(SysUtilsPaths, ExpandFileNameRelBaseDir)
{
  // An absolute name ignores the base but is still tidied, a slash at the end is kept, and an
  // empty base leaves the name relative. Steps above the root are dropped: from /one/two, the
  // first two of four ".." reach the root and the other two change nothing, which gives /a.png.
  const struct
  {
    const char* fileName;
    const char* baseDir;
    const char* expected;
  } cases[] = {
      {"../images/a.png", "/apps/one", "/apps/images/a.png"},
      {"..\\images\\a.png", "/apps/one/", "/apps/images/a.png"}, // written on Windows
      {"/x/y.png", "/apps/one", "/x/y.png"},
      {"./a/./b/../c.png", "/base", "/base/a/c.png"},
      {"files/", "/base", "/base/files/"},
      {"/x/../y//z.png", "/base", "/y/z.png"},
      {"a.png", "", "a.png"},
      {"../../../../a.png", "/one/two", "/a.png"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TSysUtils::ExpandFileNameRelBaseDir(U(c.fileName), U(c.baseDir)), U(c.expected)) << c.fileName;
}

TEST(SysUtilsPaths, IsValidFilePath)
{
  QTemporaryDir dir;
  const QString existing = OWN::Write(dir.path() + U("/exists.txt"), "x");
  // It sits directly under the root and carries the process number, so that no leading part of the
  // path exists.
  const QString freshRoot = U("/vantaro-no-such-folder-") + QString::number(QCoreApplication::applicationPid());
  // A path passes when nothing along it exists yet and each of its parts could be a name. A part
  // of 255 characters passes and one of 256 does not; a zero character, an empty part and a slash
  // at the end are refused too.
  const struct
  {
    QString path;
    bool valid;
  } cases[] = {
      {freshRoot + U("/sub/file.txt"), true},
      {U("relative-no-such-folder/file.txt"), true},
      {existing, false},
      {dir.path() + U("/new.txt"), false}, // a leading part exists
      {freshRoot + U("/") + QString(256, QLatin1Char('n')), false},
      {freshRoot + U("/") + QString(255, QLatin1Char('n')), true},
      {freshRoot + U("/a") + QChar(0) + U("b"), false},
      {freshRoot + U("//b"), false},
      {freshRoot + U("/b/"), false},
      {QString(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TSysUtils::IsValidFilePath(c.path), c.valid) << c.path.toStdString();
}

TEST(SysUtilsPaths, FormatByteSize)
{
  // A default-constructed QLocale is the current default, kept here so that it can be put back at
  // the end.
  const QLocale saved;
  QLocale::setDefault(QLocale::c());
  // The next unit starts just above 1024 of the one before: 1024 stays in bytes, while 1025
  // becomes 1.00, shown as "1 KB" without the zeros. In the 5.33 case, 5592405 / 1048576 is 5.333,
  // cut to two decimals. Gigabytes are the last step here, so 1500 of them stay gigabytes.
  const struct
  {
    qint64 bytes;
    const char* expected;
  } cases[] = {
      {0, "0 bytes"},
      {1, "1 bytes"},
      {1024, "1024 bytes"},
      {1025, "1 KB"},
      {1536, "1.5 KB"},
      {1048576, "1024 KB"},
      {1048577, "1 MB"},
      {5 * 1048576 + 1048576 / 3, "5.33 MB"},
      {1073741824, "1024 MB"},
      {qint64(1073741824) * 1500, "1500 GB"}, // no digit grouping
  };
  for (const auto& c : cases)
    EXPECT_EQ(TSysUtils::FormatByteSize(c.bytes), U(c.expected)) << c.bytes;
  // The decimal sign follows the default locale, hence the comma.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TSysUtils::FormatByteSize(1536), U("1,5 KB"));
  // The default locale holds for the whole process, and later tests would otherwise format numbers
  // the German way.
  QLocale::setDefault(saved);
}

// --- Processes ---------------------------------------------------------------------------

TEST(SysUtilsProcess, RunAndCaptureInterleavesOutputAndReportsTheExit)
{
  QTemporaryDir dir;
  // The shell writes to both streams in turn, so the order of the lines shows that they share one
  // channel. Exit code 3 is a normal end but no success.
  const TProcessOutput result = TSysUtils::RunAndCapture(
      U("/bin/sh"), {U("-c"), U("echo out; echo err >&2; echo caf\u00e9; pwd; echo \"$VANTARO_TEST\"; exit 3")},
      dir.path(), [] {
        // Starts from the inherited environment, so the variable is added to what the shell would
        // have had anyway.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(U("VANTARO_TEST"), U("from-test"));
        return environment;
      }());
  EXPECT_TRUE(result.Started);
  EXPECT_TRUE(result.NormalExit);
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_FALSE(result.Succeeded());
  // The temporary folder may be reached through a link, while pwd reports the real path, so the
  // canonical path is expected.
  EXPECT_EQ(result.Output, U("out\nerr\ncaf\u00e9\n") + QDir(dir.path()).canonicalPath() + U("\nfrom-test\n"));
}

TEST(SysUtilsProcess, ProgramThatCannotStartIsNotAnExitCode)
{
  const TProcessOutput missing = TSysUtils::RunAndCapture(U("/no/such/program"), {});
  EXPECT_FALSE(missing.Started);
  EXPECT_FALSE(missing.ErrorText.isEmpty());
  EXPECT_FALSE(missing.Succeeded());

  // The shell ends itself with a signal: the program did start, but it has no exit code of its own
  // to go by.
  const TProcessOutput crashed = TSysUtils::RunAndCapture(U("/bin/sh"), {U("-c"), U("kill -SEGV $$")});
  EXPECT_TRUE(crashed.Started);
  EXPECT_FALSE(crashed.NormalExit);

  // read meets the end of its input at once, so x stays empty. With the test's own input passed
  // on, it could wait at a terminal.
  const TProcessOutput ok = TSysUtils::RunAndCapture(U("/bin/sh"), {U("-c"), U("read x; echo \"[$x]\"")});
  EXPECT_TRUE(ok.Succeeded()); // empty input, not the caller's
  EXPECT_EQ(ok.Output, U("[]\n"));
}

TEST(SysUtilsProcess, GetDosOutputRunsThroughTheShell)
{
  QTemporaryDir dir;
  // The text goes to a shell, so ";" and ">&2" work, and error output is part of the result.
  EXPECT_EQ(TSysUtils::GetDosOutput(U("echo one; echo two >&2"), QString()), U("one\ntwo\n"));
  EXPECT_EQ(TSysUtils::GetDosOutput(U("pwd"), dir.path()), QDir(dir.path()).canonicalPath() + U("\n"));
  // The shell starts and explains that the program is missing.
  EXPECT_TRUE(TSysUtils::GetDosOutput(U("vantaro-no-such-program-x"), QString()).contains(U("not found")));
}

TEST(SysUtilsProcess, ExecAndWaitIsTrueForExitCodeZeroOnly)
{
  EXPECT_TRUE(TSysUtils::ExecAndWait(U("/bin/sh -c \"exit 0\"")));
  EXPECT_FALSE(TSysUtils::ExecAndWait(U("/bin/sh -c \"exit 1\"")));
  // A program that cannot start and an empty command line both give false, the same answer as a
  // failing exit code.
  EXPECT_FALSE(TSysUtils::ExecAndWait(U("/no/such/program --flag")));
  EXPECT_FALSE(TSysUtils::ExecAndWait(QString()));
}

TEST(SysUtilsProcess, ExecCmdWaitsOrNot)
{
  QTemporaryDir dir;
  const QString waited = dir.path() + U("/waited");
  // The short sleep means that a call which did not wait would return before the file exists.
  TSysUtils::ExecCmd(U("/bin/sh -c \"sleep 0.2; echo w > '") + waited + U("'\""), true);
  EXPECT_TRUE(QFileInfo::exists(waited));

  // The command writes its file only once the test has given the word (or
  // after a minute): a call that waited for it would come back to find the
  // file written, however busy the machine.
  const QString word = dir.path() + U("/word");
  const QString later = dir.path() + U("/later");
  // 1200 rounds of 0.05 s make the minute. The text is written under another name and then moved,
  // so the waiting test cannot meet a half-written file.
  TSysUtils::ExecCmd(U("/bin/sh -c \"for i in $(seq 1200); do [ -e '") + word +
                       U("' ] && break; sleep 0.05; done; echo l > '") + later + U(".tmp' && mv '") + later +
                       U(".tmp' '") + later + U("'\""),
                     false);
  // This has to come before the word is given; afterwards the file could appear at any moment.
  EXPECT_FALSE(QFileInfo::exists(later)) << "ExecCmd waited for the command";
  OWN::Write(word, "go");
  EXPECT_TRUE(OWN::WaitForFile(later));

  TSysUtils::ExecCmd(U("/no/such/program"), true); // nothing happens, nothing throws
  TSysUtils::ExecCmd(U("/no/such/program"), false);
}

// The command-line compiler's heap: a block of megabytes comes from the heap
// (not a mapping of its own), in memory advised for large pages. Run in a
// child process: the setting is for the process's whole life.
TEST(SysUtilsProcess, TheCompilersHeapIsOneHeapOfLargePages)
{
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit on each path; if it returned, it would carry on with the
  // test run as a second copy. Its exit code carries the verdict: 0 is good, 1 to 3 pick a text
  // from the table below, and 10 means smaps could not be read.
  if (child == 0) {
    TSysUtils::UseLargePagesForHeap();
    // 8 << 20 is 8 MiB, a size for which the C library's allocator would normally make a separate
    // mapping.
    const size_t size = size_t(8) << 20;
    auto* const block = static_cast<char*>(std::malloc(size));
    std::memset(block, 1, size);
    // The mapping that holds the block, and its flags ("hg": advised).
    QFile maps(U("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
      ::_exit(10);
    bool inside = false, heap = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      const QList<QByteArray> range = fields.value(0).split('-');
      // Each mapping in smaps starts with a line such as "start-end perms ...", followed by lines
      // about it. The header is known by its first field splitting at a dash into two parts, both
      // of them read as hexadecimal.
      if (range.size() == 2 && !line.startsWith("VmFlags")) {
        bool okStart = false, okEnd = false;
        const quintptr start = range[0].toULongLong(&okStart, 16), end = range[1].toULongLong(&okEnd, 16);
        // The block's first bytes may lie just below the advised room.
        const quintptr middle = quintptr(block) + size / 2;
        // Set anew at each header, so the VmFlags line met later is judged by the mapping it
        // belongs to.
        inside = okStart && okEnd && middle >= start && middle < end;
        heap = line.endsWith("[heap]");
      } else if (inside && line.startsWith("VmFlags:")) {
        ::_exit(!heap ? 1 : line.split(' ').contains("hg") ? 0 : 2);
      }
    }
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // If the child crashed, for instance because it got no block, it has no exit code to look up.
  ASSERT_TRUE(WIFEXITED(status));
  // Indexed by the child's exit code; the bound of 4 in the check below keeps code 10 out of the
  // table.
  const char* const says[] = {"", "the block is not in the heap", "the heap is not advised for large pages",
                              "no mapping holds the block"};
  EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) < 4 ? says[WEXITSTATUS(status)] : "no smaps");
}

// The environment raises its open-files limit once, at its start; every
// program it starts gets back the limit it was started with, whichever way
// it is started, and keeps the hard limit.
TEST(SysUtilsProcess, ProgramsStartedGetTheOpenFilesLimitTheCallerStartedWith)
{
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // The test raises the soft limit to 4096, which cannot go above the hard limit.
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 4096)
    GTEST_SKIP() << "the hard limit of open files is too low to raise";
  rlimit desktop = saved;
  // Gives the process a known soft limit, so that 1024 is what started programs must see later.
  desktop.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &desktop), 0);
  // Runs however the test ends, a failed ASSERT included, so later tests keep the original limit.
  const auto restore = qScopeGuard([&saved] { ::setrlimit(RLIMIT_NOFILE, &saved); });

  EXPECT_EQ(TSysUtils::RaiseOpenFilesLimit(2048), 2048);
  // A second raise keeps the limit the program was started with.
  EXPECT_EQ(TSysUtils::RaiseOpenFilesLimit(4096), 4096);
  rlimit now{};
  ::getrlimit(RLIMIT_NOFILE, &now);
  // The raise holds for this process, while the programs started below must still report 1024; the
  // hard limit is unchanged.
  EXPECT_EQ(now.rlim_cur, rlim_t(4096));
  EXPECT_EQ(now.rlim_max, saved.rlim_max);

  QTemporaryDir dir;
  const QString limits = U("echo \"$(ulimit -Sn) $(ulimit -Hn)\"");
  // The shell prints the soft limit, then the hard one: with a hard limit of 524288 the line is
  // "1024 524288".
  const QString expected = U("1024 ") + (saved.rlim_max == RLIM_INFINITY ? U("unlimited") : QString::number(saved.rlim_max));
  // A command line (no shell of ours) that writes the soft limit to a file.
  const auto written = [&dir](const char* Name) -> QString {
    const QString path = dir.path() + U("/") + U(Name);
    return U("/bin/sh -c \"ulimit -Sn > '") + path + U(".tmp' && mv '") + path + U(".tmp' '") + path + U("'\"");
  };
  // A file that never comes gives a marker text instead of an empty one, so the failed comparison
  // explains itself.
  const auto readBack = [&dir](const char* Name) -> QString {
    const QString path = dir.path() + U("/") + U(Name);
    return OWN::WaitForFile(path) ? QString::fromUtf8(ReadOrMissing(path)).trimmed() : U("<not written>");
  };

  EXPECT_EQ(TSysUtils::RunAndCapture(U("/bin/sh"), {U("-c"), limits}).Output.trimmed(), expected);
  QStringList lines;
  // Output is handed over line by line; one echo must give exactly one line.
  TSysUtils::RunWatched(U("/bin/sh"), {U("-c"), limits}, [&lines](const QString& Line) { lines.append(Line); }, {});
  EXPECT_EQ(lines, QStringList({expected}));
  EXPECT_TRUE(TSysUtils::ExecAndWait(U("/bin/sh -c \"test $(ulimit -Sn) = 1024\"")));
  TSysUtils::ExecCmd(written("waited"), true);
  EXPECT_EQ(readBack("waited"), U("1024"));
  // This call does not wait for the command, so readBack polls for its file.
  TSysUtils::ExecCmd(written("detached"), false);
  EXPECT_EQ(readBack("detached"), U("1024"));
  // The script is told where to write by its first argument, which shows that ShellExec passes the
  // argument on as well.
  const QString script =
      OWN::WriteScript(dir.path() + U("/browser.sh"), "echo \"$(ulimit -Sn) $(ulimit -Hn)\" > \"$1\"\n");
  ASSERT_TRUE(TSysUtils::ShellExec(script, dir.path() + U("/browser")));
  EXPECT_EQ(readBack("browser"), expected);
  ASSERT_TRUE(TSysUtils::StartProgram(U("/bin/sh"), {U("-c"), limits + U(" > '") + dir.path() + U("/restarted'")}));
  EXPECT_EQ(readBack("restarted"), expected);
  EXPECT_FALSE(TSysUtils::StartProgram(U("/no/such/program"), {}));
  // For a QProcess that the caller starts itself, the limits have to be arranged before start().
  QProcess tool;
  TSysUtils::UseStartLimits(tool);
  tool.start(U("/bin/sh"), {U("-c"), limits});
  ASSERT_TRUE(tool.waitForFinished(Vantaro::Tests::HangGuardMs));
  EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), expected);
}

// --- Shell -------------------------------------------------------------------------------

class SysUtilsShell : public ::testing::Test
{
protected:
  // A stand-in for the desktop's opener that records what it was given.
  void SetUp() override
  {
    Bin = Dir.path() + U("/bin");
    Log = Dir.path() + U("/opened.log");
    // Prints each argument on a line of its own, then moves the finished log into place for Opened
    // to find.
    OWN::WriteScript(Bin + U("/xdg-open"), "printf '%s\\n' \"$@\" > '" + Log.toUtf8() + ".tmp' && mv '" + Log.toUtf8() +
                                          ".tmp' '" + Log.toUtf8() + "'\n");
    // The folder goes in front of the old PATH, so this xdg-open is found before an installed one,
    // while the script can still find mv.
    Env.Set("PATH", QFile::encodeName(Bin) + ":" + qgetenv("PATH"));
    // Keeps programs started by the test from being handed the address of the real desktop's
    // session bus.
    Env.Unset("DBUS_SESSION_BUS_ADDRESS");
  }

  // Waits for the log, reads it and removes it, so that the next call reports the next opening and
  // not this one again.
  QString Opened()
  {
    if (!OWN::WaitForFile(Log))
      return U("<nothing opened>");
    QString text = QString::fromUtf8(ReadOrMissing(Log));
    QFile::remove(Log);
    return text;
  }

  QTemporaryDir Dir;
  QString Bin, Log;
  // Declared last and so destroyed first: the environment is restored before the folder that PATH
  // points into is removed.
  OWN::TEnvGuard Env;
};

TEST_F(SysUtilsShell, OpenHandsDocumentsAndAddressesToTheDesktop)
{
  // The blank in the name would split it into two lines in the log if it were not passed as one
  // argument.
  const QString document = OWN::Write(Dir.path() + U("/my file.txt"), "x");
  ASSERT_TRUE(TSysUtils::ShellOpen(document));
  EXPECT_EQ(Opened(), document + U("\n"));
  ASSERT_TRUE(TSysUtils::ShellOpen(U("https://example.org/a b")));
  // The blank in an address is encoded as %20, unlike the one in a file path, which is passed as
  // it is.
  EXPECT_EQ(Opened(), U("https://example.org/a%20b\n"));
  EXPECT_FALSE(TSysUtils::ShellOpen(Dir.path() + U("/missing.txt")));
}

TEST_F(SysUtilsShell, ExploreOpensTheFolderOfTheItem)
{
  const QString document = OWN::Write(Dir.path() + U("/with blanks/a b.txt"), "x");
  ASSERT_TRUE(TSysUtils::ShellExplore(document));
  // The opener gets the folder that holds the document, not the document itself.
  EXPECT_EQ(Opened(), Dir.path() + U("/with blanks\n"));
}

TEST_F(SysUtilsShell, ExecStartsProgramsWithTheirArguments)
{
  const QString output = Dir.path() + U("/args.txt");
  const QString script =
      OWN::WriteScript(Dir.path() + U("/tool.sh"), "printf '%s|' \"$@\" > '" + output.toUtf8() + ".tmp' && mv '" +
                                                      output.toUtf8() + ".tmp' '" + output.toUtf8() + "'\n");
  // The arguments come as one text and are split with regard to quotes, so the script sees two and
  // prints "a|b c|".
  ASSERT_TRUE(TSysUtils::ShellExec(script, U("a \"b c\"")));
  ASSERT_TRUE(OWN::WaitForFile(output));
  EXPECT_EQ(ReadOrMissing(output), QByteArray("a|b c|"));

  // A document with the executable bit is still a document.
  const QString document = OWN::Write(Dir.path() + U("/picture.png"), "not a program");
  QFile::setPermissions(document, QFile::permissions(document) | QFileDevice::ExeOwner);
  ASSERT_TRUE(TSysUtils::ShellExec(document, QString()));
  // The file went to the desktop's opener and was not run, in spite of its execute bit.
  EXPECT_EQ(Opened(), document + U("\n"));
}

TEST(SysUtilsShellLinks, ShortcutTargets)
{
  QTemporaryDir dir;
  const QString target = OWN::Write(dir.path() + U("/target.txt"), "x");
  ASSERT_TRUE(QFile::link(target, dir.path() + U("/link")));
  EXPECT_EQ(TSysUtils::GetLnkFilePath(dir.path() + U("/link")), target);

  // The second section has a URL too, so a reader that ignored section headings could return the
  // wrong one. The file address comes back as a plain path, with %20 decoded to a blank.
  const QString entry = OWN::Write(dir.path() + U("/doc.desktop"),
                              "[Desktop Entry]\nType=Link\nName=Doc\nURL=file:///srv/docs/a%20b.txt\n"
                              "[Desktop Action x]\nURL=file:///wrong\n");
  EXPECT_EQ(TSysUtils::GetLnkFilePath(entry), U("/srv/docs/a b.txt"));
  const QString app = OWN::Write(dir.path() + U("/app.desktop"), "[Desktop Entry]\nType=Application\nExec=/opt/x/run %f\n");
  // Just the program is returned; the %f placeholder after it is dropped.
  EXPECT_EQ(TSysUtils::GetLnkFilePath(app), U("/opt/x/run"));
  // An ordinary file is no shortcut and gives an empty text, not its own path.
  EXPECT_EQ(TSysUtils::GetLnkFilePath(target), QString());
}

// --- Known folders and desktop ---------------------------------------------------------

TEST(SysUtilsFolders, KnownFoldersEndWithASeparator)
{
  EXPECT_EQ(TSysUtils::GetUserDocumentsDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + U("/"));
  EXPECT_TRUE(TSysUtils::GetUserDocumentsDirPath().startsWith(QDir::homePath()));
  // The slash at the end lets a caller append a file name directly.
  for (const QString& folder :
       {TSysUtils::GetUserDesktopDirPath(), TSysUtils::GetUserAppDataDirPath(), TSysUtils::GetLocalAppDataDirPath(),
        TSysUtils::GetProgramFilesDirPath(), TSysUtils::GetProgramFiles32DirPath(), TSysUtils::GetSystemAppsDirPath()})
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/'))) << folder.toStdString();
}

TEST(SysUtilsDesktop, BrowserEngineCheckLooksForARunnableHelper)
{
  QTemporaryDir dir;
  const QString helper = OWN::WriteScript(dir.path() + U("/QtWebEngineProcess"), "exit 0\n");
  EXPECT_TRUE(TSysUtils::CheckEdgeIsInstalled(helper));
  const QString plain = OWN::Write(dir.path() + U("/plain"), "x");
  // The file exists but lacks the execute bit, so existence alone is not enough.
  EXPECT_FALSE(TSysUtils::CheckEdgeIsInstalled(plain));
  EXPECT_FALSE(TSysUtils::CheckEdgeIsInstalled(dir.path() + U("/missing")));
  // A folder normally carries execute bits, which there mean the right to enter it, so the check
  // must also ask for a file.
  EXPECT_FALSE(TSysUtils::CheckEdgeIsInstalled(dir.path()));
}

TEST(SysUtilsDesktop, IconOfAnImageFile)
{
  QTemporaryDir dir;
  // Width and height differ, so swapped dimensions would show in the size check.
  QImage picture(16, 8, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  const QString path = dir.path() + U("/icon.png");
  ASSERT_TRUE(picture.save(path, "PNG"));
  QImage bitmap;
  ASSERT_TRUE(TSysUtils::ExtractExeIcon(path, bitmap));
  EXPECT_EQ(bitmap.size(), QSize(16, 8));

  // A file that is no image and a missing one both return false.
  EXPECT_FALSE(TSysUtils::ExtractExeIcon(OWN::Write(dir.path() + U("/text.txt"), "x"), bitmap));
  EXPECT_FALSE(TSysUtils::ExtractExeIcon(dir.path() + U("/missing.png"), bitmap));
}

} // namespace OWN
} // namespace
