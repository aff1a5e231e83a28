// The compiler cache files and the text conventions they share with every
// file the compiler reads and writes.
#include "shared/compilercache.h"
#include "shared/compilertext.h"
#include "shared/exceptions.h"
#include "shared/outputdoor.h"

#include "compilertesting.h"
#include "support/foreignentries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerCache;
using Vantaro::Shared::TCompilerText;
using Vantaro::Shared::TOutputDoor;

namespace {
namespace OWN {

TEST(CompilerCacheTest, WriteSplitsLinesAndWritesUtf8WithBomAndCrLf)
{
  struct TCase
  {
    QString Content;
    QByteArray OnDisk;
  };
  const TCase Cases[] = {
      // A generated fragment: lines separated by lone CRs, no final break.
      {QStringLiteral("\r    sum(a, b) {\r      return a + b;\r    },"),
       QByteArray("\xEF\xBB\xBF\r\n    sum(a, b) {\r\n      return a + b;\r\n    },\r\n")},
      {QStringLiteral("a\nb\r\nc\r\n"), QByteArray("\xEF\xBB\xBF"
                                                   "a\r\nb\r\nc\r\n")},
      {QStringLiteral("one\r\r\ntwo"), QByteArray("\xEF\xBB\xBF"
                                                  "one\r\n\r\ntwo\r\n")},
      {QStringLiteral("caf\u00e9 \u2014 \u65e5\u672c"),
       QByteArray("\xEF\xBB\xBF"
                  "caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC\r\n")},
      {QString(), QByteArray("\xEF\xBB\xBF")},
  };
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Content.toStdString());
    // The folder is created with its missing parents.
    const QString Path = Dir.path() + QStringLiteral("/__cache/deeper/x_function.js");
    TCompilerCache::WriteCacheFile(Door, Path, Case.Content);
    EXPECT_EQ(ReadBytes(Path), Case.OnDisk);
  }
}

TEST(CompilerCacheTest, ReadSkipsTheBomAndRejoinsLinesWithCrLf)
{
  struct TCase
  {
    QByteArray OnDisk;
    QString Text;
  };
  const TCase Cases[] = {
      {QByteArray("\xEF\xBB\xBF"
                  "a\r\nb\r\n"),
       QStringLiteral("a\r\nb\r\n")},
      {QByteArray("a\nb"), QStringLiteral("a\r\nb\r\n")},
      {QByteArray("a\rb\r"), QStringLiteral("a\r\nb\r\n")},
      {QByteArray("\xEF\xBB\xBF"), QString()},
      // Only one mark is skipped; a second one is text.
      {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + QStringLiteral("x\r\n")},
  };
  QTemporaryDir Dir;
  const QString Path = Dir.path() + QStringLiteral("/f.js");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.OnDisk.toStdString());
    WriteBytes(Path, Case.OnDisk);
    EXPECT_EQ(TCompilerCache::ReadCacheFile(Path), Case.Text);
  }
}

TEST(CompilerCacheTest, FragmentReadBackDiffersOnlyInItsLineBreaks)
{
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/Home_view.js");
  const QString Fragment = QStringLiteral("\rconst Home = {\r  data() {},\r};");
  TCompilerCache::WriteCacheFile(Door, Path, Fragment);
  EXPECT_EQ(TCompilerCache::ReadCacheFile(Path), QStringLiteral("\r\nconst Home = {\r\n  data() {},\r\n};\r\n"));
}

TEST(CompilerCacheTest, AWriteLeavesOnlyItsFileWithTheUsualPermissions)
{
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/Home_view.js");
  TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("old"));
  TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("new"));
  EXPECT_EQ(TCompilerCache::ReadCacheFile(Path), QStringLiteral("new\r\n"));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Home_view.js")})
      << "no temporary file is left behind";
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  struct stat Info;
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0666 & ~Mask);
}

TEST(CompilerCacheTest, AnEmptyFileIsNoCacheFile)
{
  // Every cache file holds its byte-order mark at least; an empty one is
  // what a crash leaves of a file whose data never reached the disk.
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/x_fixed.css");
  EXPECT_FALSE(TCompilerCache::CacheFileExists(Path));
  WriteBytes(Path, QByteArray());
  EXPECT_FALSE(TCompilerCache::CacheFileExists(Path));
  TCompilerCache::WriteCacheFile(Door, Path, QString());
  EXPECT_TRUE(TCompilerCache::CacheFileExists(Path));
  EXPECT_FALSE(TCompilerCache::CacheFileExists(Dir.path()));
}

TEST(CompilerCacheTest, OnlyARegularFileOfItsOwnIsReadAndAWriteReplacesAnythingElse)
{
  // A cache entry that the project brought along (a zip, a checkout) is
  // never read: its fragment is generated again, and its write puts a file
  // of the cache's own in the entry's place, leaving what it pointed at as
  // it was.
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Secret = Dir.path() + QStringLiteral("/private/key.pem");
  WriteBytes(Secret, "PRIVATE KEY BYTES");
  const QString CacheDir = Dir.path() + QStringLiteral("/__cache");
  const QString Path = CacheDir + QStringLiteral("/Home_view.js");
  for (const TForeignEntry& Entry : ForeignEntries) {
    SCOPED_TRACE(Entry.Kind);
    ASSERT_TRUE(QDir().mkpath(CacheDir));
    ASSERT_TRUE(Entry.Put(Path, Secret));
    EXPECT_FALSE(TCompilerCache::CacheFileExists(Path));
    if (QFileInfo(Path).isSymLink() || QFileInfo(Path).isDir() || QFileInfo(Path).size() > 0)
      EXPECT_THROW(TCompilerCache::ReadCacheFile(Path), Vantaro::Shared::EFileError);

    TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("const Home = {};"));
    struct stat Info;
    ASSERT_EQ(::lstat(QFile::encodeName(Path).constData(), &Info), 0);
    EXPECT_TRUE(S_ISREG(Info.st_mode));
    EXPECT_EQ(Info.st_nlink, 1u);
    EXPECT_TRUE(TCompilerCache::CacheFileExists(Path));
    EXPECT_EQ(TCompilerCache::ReadCacheFile(Path), QStringLiteral("const Home = {};\r\n"));
    EXPECT_EQ(ReadBytes(Secret), QByteArray("PRIVATE KEY BYTES"));
    ASSERT_EQ(::stat(QFile::encodeName(Secret).constData(), &Info), 0);
    EXPECT_EQ(Info.st_nlink, 1u) << "the second name is gone, not the file";
    EXPECT_EQ(QDir(CacheDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Home_view.js")});
    ASSERT_TRUE(QDir(CacheDir).removeRecursively());
  }
}

TEST(CompilerCacheTest, FailuresRaiseAndRefusalsAreKeptForTheCompile)
{
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  EXPECT_THROW(TCompilerCache::ReadCacheFile(Dir.path() + QStringLiteral("/missing.js")), Vantaro::Shared::EFileError);
  // A folder that cannot be written in.
  ASSERT_TRUE(QDir().mkpath(Dir.path() + QStringLiteral("/closed")));
  ASSERT_EQ(::chmod(QFile::encodeName(Dir.path() + QStringLiteral("/closed")).constData(), 0500), 0);
  if (::geteuid() != 0)
    EXPECT_THROW(TCompilerCache::WriteCacheFile(Door, Dir.path() + QStringLiteral("/closed/x.js"), QStringLiteral("x")),
                 Vantaro::Shared::EFileError);
  // A file where the cache folder should be: no write, and the refusal
  // names it for the compile to report.
  WriteBytes(Dir.path() + QStringLiteral("/blocked"), "file");
  EXPECT_NO_THROW(TCompilerCache::WriteCacheFile(Door, Dir.path() + QStringLiteral("/blocked/x.js"), QStringLiteral("x")));
  const QStringList Refusals = Door.TakeRefusals();
  ASSERT_EQ(Refusals.size(), 1);
  EXPECT_TRUE(Refusals.first().contains(QLatin1Char('"') + Dir.path() + QStringLiteral("/blocked\""))) << Refusals.first().toStdString();
  EXPECT_EQ(ReadBytes(Dir.path() + QStringLiteral("/blocked")), QByteArray("file"));
}

TEST(CompilerCacheTest, AFragmentIsCurrentOnlyWhenWrittenAfterItsSourceChanged)
{
  // The source changed after the fragment was written (an edit by hand, a
  // pull): the fragment is made again; in the same millisecond, too, as the
  // change may have come just after the write.
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/Home_view.js");
  TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("const Home = {};"));
  const qint64 Written = QFileInfo(Path).fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
  EXPECT_TRUE(TCompilerCache::CacheFileIsCurrent(Path, Written - 1));
  EXPECT_FALSE(TCompilerCache::CacheFileIsCurrent(Path, Written));
  EXPECT_FALSE(TCompilerCache::CacheFileIsCurrent(Path, Written + 60000));
  EXPECT_FALSE(TCompilerCache::CacheFileIsCurrent(Dir.path() + QStringLiteral("/missing.js"), 0));
}

TEST(CompilerTextTest, JavascriptStringsKeepLineBreaksOutOfTheLiteral)
{
  struct TCase
  {
    QString Value;
    QString Escaped;
  };
  const TCase Cases[] = {
      {QStringLiteral("Joe's \"app\""), QStringLiteral("Joe\\x27s \\x22app\\x22")},
      {QStringLiteral("one\r\ntwo\nthree\rfour"), QStringLiteral("one\\r\\ntwo\\nthree\\rfour")},
      {QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029), QStringLiteral("a\\u2028b\\u2029")},
      // Backslashes stay as the user wrote them.
      {QStringLiteral("C:\\path\\n"), QStringLiteral("C:\\path\\n")},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(TCompilerText::EscapeJavascriptString(Case.Value), Case.Escaped) << Case.Value.toStdString();
}

TEST(CompilerTextTest, HtmlEscapingCoversAttributesAndText)
{
  EXPECT_EQ(TCompilerText::EscapeHtml(QStringLiteral("a&b <i>\"q\" it's")),
            QStringLiteral("a&amp;b &lt;i&gt;&quot;q&quot; it&#39;s"));
  EXPECT_EQ(TCompilerText::EscapeHtml(QStringLiteral("plain v=2")), QStringLiteral("plain v=2"));
}

TEST(CompilerTextTest, Replacements)
{
  EXPECT_EQ(TCompilerText::ReplaceAllIgnoreCase(QStringLiteral("x //__app_data__ y //__APP_DATA__"),
                                                QStringLiteral("//__APP_DATA__"), QStringLiteral("D")),
            QStringLiteral("x D y D"));
  // A replacement holding the placeholder is not replaced again.
  EXPECT_EQ(TCompilerText::ReplaceAllIgnoreCase(QStringLiteral("P P"), QStringLiteral("P"), QStringLiteral("PP")),
            QStringLiteral("PP PP"));
  EXPECT_EQ(TCompilerText::ReplaceFirst(QStringLiteral("a //__X__ b //__X__"), QStringLiteral("//__X__"),
                                        QStringLiteral("T//__X__")),
            QStringLiteral("a T//__X__ b //__X__"));
  EXPECT_EQ(TCompilerText::ReplaceFirst(QStringLiteral("a //__x__"), QStringLiteral("//__X__"), QStringLiteral("T")),
            QStringLiteral("a //__x__"));
}

TEST(CompilerTextTest, FileNameParts)
{
  for (const char* Safe : {"Home", "my view", "sum_function.js", "caf\xC3\xA9", "a.b"})
    EXPECT_TRUE(TCompilerText::IsSafeFileNamePart(QString::fromUtf8(Safe))) << Safe;
  for (const char* Unsafe : {"../x", "a/b", "a\\b", "..", "x..y"})
    EXPECT_FALSE(TCompilerText::IsSafeFileNamePart(QString::fromUtf8(Unsafe))) << Unsafe;
}

} // namespace OWN
} // namespace
