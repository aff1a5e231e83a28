// The identity a file's version is judged by, and when a read of it may be
// taken for that version: only once a step of its file system's clock lies
// between its last change and the moment the read began.
#include "shared/fileidentity.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {
namespace OWN {

using namespace Vantaro::Shared;

constexpr qint64 Second = 1000000000;

struct stat ChangedAt(qint64 Seconds, qint64 Nanoseconds)
{
  struct stat Status{};
  Status.st_ino = 7;
  Status.st_size = 12;
  Status.st_ctim = {time_t(Seconds), long(Nanoseconds)};
  Status.st_mtim = Status.st_ctim;
  return Status;
}

TEST(FileIdentity, AReadIsTakenOnlyAStepOfTheFilesClockAfterItsLastChange)
{
  // The step as a clock stamping in whole steps leaves the nanoseconds; the
  // file settled when the read began at least a step after the stamp.
  struct TCase
  {
    const char* Clock;
    qint64 ChangedNs;
    qint64 Step;
    // The read began this long after the second of the change.
    qint64 ReadAfter;
    bool Settled;
  };
  const TCase Cases[] = {
    {"nanoseconds, read later", 123456789, 1, 123456790, true},
    {"nanoseconds, read in the stamp's nanosecond", 123456789, 1, 123456789, false},
    {"the coarse kernel clock's milliseconds", 404000000, 1000000, 405000000, true},
    {"the coarse kernel clock's milliseconds, read within one", 404000000, 1000000, 404999999, false},
    {"exFAT's hundredths", 120000000, 10000000, 125000000, false},
    {"exFAT's hundredths, read a hundredth on", 120000000, 10000000, 130000000, true},
    {"whole seconds, read in the same second", 0, 2 * Second, 900000000, false},
    {"whole seconds, read the next second", 0, 2 * Second, Second + 500000000, false},
    {"whole seconds (or FAT's two), read two seconds on", 0, 2 * Second, 2 * Second, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Clock);
    const struct stat Status = ChangedAt(1700000000, Case.ChangedNs);
    EXPECT_EQ(TFileIdentity::TimeStep(Status), Case.Step);
    const qint64 Began = qint64(1700000000) * Second + Case.ReadAfter;
    const struct timespec At{time_t(Began / Second), long(Began % Second)};
    EXPECT_EQ(TFileIdentity::Settled(Status, At), Case.Settled);
    EXPECT_EQ(TFileIdentity::AsRead(Status, At).Known, Case.Settled);
    if (Case.Settled) {
      EXPECT_EQ(TFileIdentity::AsRead(Status, At), TFileIdentity::Of(Status));
    }
  }
}

TEST(FileIdentity, AFileReadInTheStepOfItsChangeIsReadAgainOrGivesNoIdentity)
{
  // What a read of a file shows, relative to the clock at the read; the
  // reads are counted.
  struct TCase
  {
    const char* Name;
    // The status of the file at a read begun at Now.
    std::function<void(const struct timespec& Now, int Read, struct stat& Before, struct stat& After)> Show;
    int Reads;
    bool Known;
  };
  const auto Clock = [](const struct timespec& Now) { return qint64(Now.tv_sec) * Second + Now.tv_nsec; };
  const TCase Cases[] = {
    {"changed a second ago",
     [](const struct timespec& Now, int, struct stat& Before, struct stat& After) {
       Before = After = ChangedAt(Now.tv_sec - 1, 123456789);
     },
     1, true},
    {"changed in this tick of a clock of nanoseconds: read again once it is over",
     [Clock](const struct timespec& Now, int Read, struct stat& Before, struct stat& After) {
       static qint64 Stamp = 0;
       if (Read == 0)
         Stamp = Clock(Now) | 1;
       Before = After = ChangedAt(Stamp / Second, Stamp % Second);
     },
     2, true},
    {"changed in this second of a clock of whole seconds: not waited for",
     [](const struct timespec& Now, int, struct stat& Before, struct stat& After) {
       Before = After = ChangedAt(Now.tv_sec, 0);
     },
     1, false},
    {"changing while it is read",
     [](const struct timespec& Now, int Read, struct stat& Before, struct stat& After) {
       Before = ChangedAt(Now.tv_sec - 10, 100 + Read);
       After = ChangedAt(Now.tv_sec - 10, 200 + Read);
     },
     4, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    int Reads = 0;
    TFileIdentity Identity;
    const bool Read = TFileIdentity::ReadSettled(
      [&](struct stat& Before, struct stat& After) {
        Case.Show(TFileIdentity::Clock(), Reads++, Before, After);
        return true;
      },
      Identity);
    EXPECT_TRUE(Read);
    EXPECT_EQ(Reads, Case.Reads);
    EXPECT_EQ(Identity.Known, Case.Known);
  }
  TFileIdentity Identity = TFileIdentity::Of(ChangedAt(1, 1));
  EXPECT_FALSE(TFileIdentity::ReadSettled([](struct stat&, struct stat&) { return false; }, Identity));
  EXPECT_FALSE(Identity.Known);
}

// Whether a file changed after the modification its time shows, as the
// system's own tools leave files on this machine: a write stamps both times
// at once; a time put back (touch -d, cp -p) shows in the change time, which
// no program can set.
TEST(FileIdentity, ATimeSetBackShowsInTheChangeTime)
{
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath(QStringLiteral("file.txt"));
  const QString Old = Dir.filePath(QStringLiteral("old.txt"));
  const auto Write = [](const QString& To, const QByteArray& Bytes) {
    QFile File(To);
    return File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Bytes) == Bytes.size();
  };
  const auto Identity = [](const QString& Of) {
    struct stat Status{};
    return ::stat(QFile::encodeName(Of).constData(), &Status) == 0 ? TFileIdentity::Of(Status) : TFileIdentity();
  };
  struct TCase
  {
    const char* Name;
    QStringList Tool; // after the file is written; none: left as written
    bool ChangedSince;
  };
  const TCase Cases[] = {
    {"written", {}, false},
    {"its time set back (touch -d)",
     {QStringLiteral("touch"), QStringLiteral("-d"), QStringLiteral("2021-06-01 08:00"), Path},
     true},
    {"written over in place with an old file's time (cp -p)", {QStringLiteral("cp"), QStringLiteral("-p"), Old, Path},
     true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Write(Old, "old bytes"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("2020-01-01"), Old}), 0);
    ASSERT_TRUE(Write(Path, "new bytes"));
    if (!Case.Tool.isEmpty()) {
      ASSERT_EQ(QProcess::execute(Case.Tool.first(), Case.Tool.mid(1)), 0);
    }
    const TFileIdentity Now = Identity(Path);
    ASSERT_TRUE(Now.Known);
    EXPECT_EQ(Now.ChangedSinceModified(), Case.ChangedSince) << Now.Key().constData();
  }
  EXPECT_FALSE(TFileIdentity().ChangedSinceModified());
}

} // namespace OWN
} // namespace
