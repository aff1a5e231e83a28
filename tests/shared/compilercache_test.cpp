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

namespace {
namespace OWN {

using namespace Vantaro::Tests;
using Vantaro::Shared::TCompilerCache;
using Vantaro::Shared::TCompilerText;
using Vantaro::Shared::TOutputDoor;

// The first line of every cache file: what it was made of.
QByteArray SourceLine(const QByteArray& Key)
{
  return "\xEF\xBB\xBF@source " + Key + "\r\n";
}

TEST(CompilerCacheTest, WriteSplitsLinesAndWritesUtf8WithBomAndCrLf)
{
  struct TCase
  {
    QString Content;
    QByteArray Key;
    QByteArray OnDisk;
  };
  const TCase Cases[] = {
      // A generated fragment: lines separated by lone CRs, no final break.
      {QStringLiteral("\r    sum(a, b) {\r      return a + b;\r    },"), "1:2:3:4.5:6.7",
       SourceLine("1:2:3:4.5:6.7") + "\r\n    sum(a, b) {\r\n      return a + b;\r\n    },\r\n"},
      {QStringLiteral("a\nb\r\nc\r\n"), "k", SourceLine("k") + "a\r\nb\r\nc\r\n"},
      {QStringLiteral("one\r\r\ntwo"), "k", SourceLine("k") + "one\r\n\r\ntwo\r\n"},
      {QStringLiteral("caf\u00e9 \u2014 \u65e5\u672c"), "k",
       SourceLine("k") + "caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC\r\n"},
      // Made of nothing that changes, or of a source that changed while it
      // was read: no key of sources is "-".
      {QStringLiteral("x"), QByteArray(), SourceLine("-") + "x\r\n"},
      {QString(), "k", SourceLine("k")},
  };
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Content.toStdString());
    // The folder is created with its missing parents.
    const QString Path = Dir.path() + QStringLiteral("/__cache/deeper/x_function.js");
    TCompilerCache::WriteCacheFile(Door, Path, Case.Content, Case.Key);
    EXPECT_EQ(ReadBytes(Path), Case.OnDisk);
  }
}

TEST(CompilerCacheTest, ReadSkipsTheBomAndTheSourceLineAndRejoinsLinesWithCrLf)
{
  struct TCase
  {
    QByteArray OnDisk;
    bool Read;
    QString Text;
  };
  const TCase Cases[] = {
      {SourceLine("k") + "a\r\nb\r\n", true, QStringLiteral("a\r\nb\r\n")},
      {SourceLine("-") + "a\nb", true, QStringLiteral("a\r\nb\r\n")},
      {SourceLine("k") + "a\rb\r", true, QStringLiteral("a\r\nb\r\n")},
      {SourceLine("k"), true, QString()},
      // A mark the text itself begins with is text.
      {SourceLine("k") + "\xEF\xBB\xBFx", true, QString(QChar(0xFEFF)) + QStringLiteral("x\r\n")},
      // No file the compiler wrote: without the source line, or with it
      // cut short, or empty (what a crash leaves of a file whose data never
      // reached the disk).
      {"\xEF\xBB\xBF" "a\r\nb\r\n", false, QString()},
      {"@source k\r\na\r\n", false, QString()},
      {"\xEF\xBB\xBF@source k", false, QString()},
      {"\xEF\xBB\xBF", false, QString()},
      {QByteArray(), false, QString()},
  };
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/f.js");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.OnDisk.toStdString());
    WriteBytes(Path, Case.OnDisk);
    QString Text = QStringLiteral("left over");
    EXPECT_EQ(TCompilerCache::ReadCacheFile(Door, Path, Text), Case.Read);
    EXPECT_EQ(Text, Case.Text);
  }
  QString Text;
  EXPECT_FALSE(TCompilerCache::ReadCacheFile(Door, Dir.path() + QStringLiteral("/missing.js"), Text));
}

TEST(CompilerCacheTest, AFragmentIsTakenOnlyWithTheKeyItWasWrittenWith)
{
  // The key names the identities of the sources as they were read; a
  // fragment is current only while they are what they were, compared as
  // they stand.
  struct TCase
  {
    QByteArray Written;
    QByteArray Asked;
    bool Taken;
  };
  const TCase Cases[] = {
      {"801:1a2b:512:1700000000.123456789:1700000000.223456789", "801:1a2b:512:1700000000.123456789:1700000000.223456789",
       true},
      // Put back with its old times: another change time.
      {"801:1a2b:512:1700000000.123456789:1700000000.223456789", "801:1a2b:512:1700000000.123456789:1700000500.5",
       false},
      // Another file in its place (mv, a save by rename).
      {"801:1a2b:512:1700000000.123456789:1700000000.223456789", "801:1a2c:512:1700000000.123456789:1700000000.223456789",
       false},
      // A source that changed while it was read has no key: nothing is
      // taken for it, and what was made of it is taken by no other.
      {"k", QByteArray(), false},
      {QByteArray(), "k", false},
      {"k 320x480", "k 360x640", false},
      {"k", "k ", false},
  };
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/Home_view.js");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Written.toStdString() + " asked as " + Case.Asked.toStdString());
    TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("\rconst Home = {};"), Case.Written);
    QString Text;
    EXPECT_EQ(TCompilerCache::ReadCacheFragment(Door, Path, Case.Asked, Text), Case.Taken);
    EXPECT_EQ(Text, Case.Taken ? QStringLiteral("\r\nconst Home = {};") : QString());
    Vantaro::Shared::TCachedFragment Fragment;
    EXPECT_EQ(TCompilerCache::ReadFragment(Door, Path, Case.Asked, Fragment), Case.Taken);
  }
}

TEST(CompilerCacheTest, FragmentReadBackDiffersOnlyInItsLineBreaks)
{
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/Home_view.js");
  struct TCase
  {
    QString Fragment;
    QString Read;
  };
  const TCase Cases[] = {
      {QStringLiteral("\rconst Home = {\r  data() {},\r};"), QStringLiteral("\r\nconst Home = {\r\n  data() {},\r\n};")},
      // Beyond ASCII, taken as text rather than as its bytes.
      {QStringLiteral("\rconst Home = {\r  t: \"caf\u00e9\",\r};"),
       QStringLiteral("\r\nconst Home = {\r\n  t: \"caf\u00e9\",\r\n};")},
  };
  for (const TCase& Case : Cases) {
    TCompilerCache::WriteCacheFile(Door, Path, Case.Fragment, "k");
    Vantaro::Shared::TCachedFragment Fragment;
    ASSERT_TRUE(TCompilerCache::ReadFragment(Door, Path, "k", Fragment));
    EXPECT_EQ(Fragment.ToString(), Case.Read);
  }
}

TEST(CompilerCacheTest, AWriteLeavesOnlyItsFileWithTheUsualPermissions)
{
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Path = Dir.path() + QStringLiteral("/Home_view.js");
  TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("old"));
  TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("new"));
  QString Text;
  EXPECT_TRUE(TCompilerCache::ReadCacheFile(Door, Path, Text));
  EXPECT_EQ(Text, QStringLiteral("new\r\n"));
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Home_view.js")})
      << "no temporary file is left behind";
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  struct stat Info;
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0666 & ~Mask);
}

TEST(CompilerCacheTest, OnlyARegularFileOfItsOwnIsReadAndAWriteReplacesAnythingElse)
{
  // A cache entry that the project brought along (a zip, a checkout) is
  // never read: its fragment is generated again, and its write puts a file
  // of the cache's own in the entry's place, leaving what it pointed at as
  // it was. The secret holds what a cache file would, its key included.
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  const QString Secret = Dir.path() + QStringLiteral("/private/key.pem");
  const QByteArray SecretBytes = SourceLine("k") + "PRIVATE KEY BYTES\r\n";
  WriteBytes(Secret, SecretBytes);
  const QString CacheDir = Dir.path() + QStringLiteral("/__cache");
  const QString Path = CacheDir + QStringLiteral("/Home_view.js");
  for (const TForeignEntry& Entry : ForeignEntries) {
    SCOPED_TRACE(Entry.Kind);
    ASSERT_TRUE(QDir().mkpath(CacheDir));
    ASSERT_TRUE(Entry.Put(Path, Secret));
    QString Text;
    EXPECT_FALSE(TCompilerCache::ReadCacheFragment(Door, Path, "k", Text));
    EXPECT_FALSE(TCompilerCache::ReadCacheFile(Door, Path, Text));
    EXPECT_EQ(Text, QString());

    TCompilerCache::WriteCacheFile(Door, Path, QStringLiteral("const Home = {};"), "k");
    struct stat Info;
    ASSERT_EQ(::lstat(QFile::encodeName(Path).constData(), &Info), 0);
    EXPECT_TRUE(S_ISREG(Info.st_mode));
    EXPECT_EQ(Info.st_nlink, 1u);
    EXPECT_TRUE(TCompilerCache::ReadCacheFragment(Door, Path, "k", Text));
    EXPECT_EQ(Text, QStringLiteral("const Home = {};"));
    EXPECT_EQ(ReadBytes(Secret), SecretBytes);
    ASSERT_EQ(::stat(QFile::encodeName(Secret).constData(), &Info), 0);
    EXPECT_EQ(Info.st_nlink, 1u) << "the second name is gone, not the file";
    EXPECT_EQ(QDir(CacheDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Home_view.js")});
    ASSERT_TRUE(QDir(CacheDir).removeRecursively());
    // The door forgets the folder it found removed.
  }
}

TEST(CompilerCacheTest, ACacheFolderSwappedForALinkFeedsNothingIn)
{
  // During a compile, another program moves the cache folder away and puts
  // a link to a folder of its own in its place, holding fragments of the
  // very keys the compile asks for: the door reads from the folder it holds
  // open, never through the link, and once that folder is gone the link is
  // refused by name.
  QTemporaryDir Dir;
  const QString Project = Dir.path() + QStringLiteral("/project");
  const QString Outside = Dir.path() + QStringLiteral("/outside");
  const QString Cache = Project + QStringLiteral("/__cache");
  ASSERT_TRUE(QDir().mkpath(Cache));
  ASSERT_TRUE(QDir().mkpath(Outside));
  TOutputDoor Door({Project}, false);
  TCompilerCache::WriteCacheFile(Door, Cache + QStringLiteral("/Home_view.js"), QStringLiteral("own text"), "k");
  WriteBytes(Outside + QStringLiteral("/Home_view.js"), SourceLine("k") + "outside text\r\n");

  ASSERT_EQ(::rename(QFile::encodeName(Cache).constData(), QFile::encodeName(Cache + QStringLiteral(".moved")).constData()), 0);
  ASSERT_TRUE(QFile::link(Outside, Cache));
  QString Text;
  EXPECT_TRUE(TCompilerCache::ReadCacheFragment(Door, Cache + QStringLiteral("/Home_view.js"), "k", Text));
  EXPECT_EQ(Text, QStringLiteral("own text"));
  EXPECT_TRUE(Door.TakeRefusals().isEmpty());

  ASSERT_TRUE(QDir(Cache + QStringLiteral(".moved")).removeRecursively());
  EXPECT_FALSE(TCompilerCache::ReadCacheFragment(Door, Cache + QStringLiteral("/Home_view.js"), "k", Text));
  EXPECT_EQ(Text, QString());
  const QStringList Refusals = Door.TakeRefusals();
  ASSERT_EQ(Refusals.size(), 1);
  EXPECT_TRUE(Refusals.first().contains(QLatin1Char('"') + Cache + QLatin1Char('"'))) << Refusals.first().toStdString();
  EXPECT_EQ(ReadBytes(Outside + QStringLiteral("/Home_view.js")), SourceLine("k") + "outside text\r\n");
}

TEST(CompilerCacheTest, FailuresRaiseAndRefusalsAreKeptForTheCompile)
{
  QTemporaryDir Dir;
  TOutputDoor Door({Dir.path()}, false);
  // A folder that cannot be written in.
  ASSERT_TRUE(QDir().mkpath(Dir.path() + QStringLiteral("/closed")));
  ASSERT_EQ(::chmod(QFile::encodeName(Dir.path() + QStringLiteral("/closed")).constData(), 0500), 0);
  if (::geteuid() != 0) {
    EXPECT_THROW(TCompilerCache::WriteCacheFile(Door, Dir.path() + QStringLiteral("/closed/x.js"), QStringLiteral("x")),
                 Vantaro::Shared::EFileError);
  }
  // A file where the cache folder should be: no write, and the refusal
  // names it for the compile to report.
  WriteBytes(Dir.path() + QStringLiteral("/blocked"), "file");
  EXPECT_NO_THROW(TCompilerCache::WriteCacheFile(Door, Dir.path() + QStringLiteral("/blocked/x.js"), QStringLiteral("x")));
  const QStringList Refusals = Door.TakeRefusals();
  ASSERT_EQ(Refusals.size(), 1);
  EXPECT_TRUE(Refusals.first().contains(QLatin1Char('"') + Dir.path() + QStringLiteral("/blocked\""))) << Refusals.first().toStdString();
  EXPECT_EQ(ReadBytes(Dir.path() + QStringLiteral("/blocked")), QByteArray("file"));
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
