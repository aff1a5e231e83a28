/*
 * Checks the digests THashes computes for text, files and streams, and the events it raises on the
 * way. Most tests let TEventLog collect those events and then compare which of them came, how
 * often and with which byte counts. A finished run reports its size, its progress and its end; an
 * abort, a failed read, a missing file and an unknown algorithm each leave a different trace.
 * Where the chunks matter, the buffer is set to one kilobyte so that a few thousand bytes take
 * several reads.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "shared/hashes.h"

namespace {
namespace OWN {

using namespace Vantaro::Shared;

// What one computation reported through the events.
struct TEventLog
{
  // One entry for each OnWorkBegin, so a list of exactly one total also shows that the event came
  // once.
  QList<qint64> Begin;
  QList<qint64> Work;
  int End = 0;
  int Aborted = 0;
  int Errors = 0;

  // The handlers hold a pointer to this log, so it must stay in place while Hashes can still raise
  // events. A test that needs its own OnWork sets it after this call, which would otherwise
  // overwrite it.
  void Attach(THashes& Hashes)
  {
    Hashes.OnWorkBegin = [this](THashes*, qint64 Max) { Begin.append(Max); };
    Hashes.OnWork = [this](THashes*, qint64 Progress) { Work.append(Progress); };
    Hashes.OnWorkEnd = [this](THashes*) { ++End; };
    Hashes.OnAbort = [this](THashes*) { ++Aborted; };
    Hashes.OnError = [this](THashes*) { ++Errors; };
  }
};

TEST(Hashes, PublishedTestVectors)
{
  const struct
  {
    THashAlgorithm algorithm;
    const char* empty;
    const char* abc;
  } cases[] = {
      {haMD5, "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72"},
      {haSHA1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {haSHA256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {haSHA384,
       "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {haSHA512,
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a8"
       "1a538327af927da3e",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80"
       "e2a9ac94fa54ca49f"},
  };
  THashes hashes;
  for (const auto& c : cases) {
    EXPECT_EQ(hashes.CalcStringHash(QString(), c.algorithm), QString::fromLatin1(c.empty));
    EXPECT_EQ(hashes.CalcStringHash(QStringLiteral("abc"), c.algorithm), QString::fromLatin1(c.abc));
  }
}

TEST(Hashes, TextIsHashedAsUtf8)
{
  // Identifiers derived from names must be the same on every machine.
  THashes hashes;
  // Nine bytes in UTF-8 for six characters: the accented letter takes two and the euro sign three,
  // so hashing in another encoding gives another digest.
  const QString name = QString::fromUtf8("Caf\u00e9 \u20ac");
  EXPECT_EQ(hashes.CalcStringHash(name, haSHA256),
            QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

TEST(Hashes, EmptyInputReportsZeroAndNoWork)
{
  THashes hashes;
  OWN::TEventLog log;
  log.Attach(hashes);
  hashes.CalcStringHash(QString(), haMD5);
  EXPECT_EQ(log.Begin, QList<qint64>{0});
  EXPECT_TRUE(log.Work.isEmpty());
  EXPECT_EQ(log.End, 1);
  EXPECT_EQ(log.Aborted, 0);
  EXPECT_FALSE(hashes.Working());
}

TEST(Hashes, FileIsReadInChunksWithProgress)
{
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/data.bin");
  QByteArray data;
  // 3584 bytes are three full kilobytes and a half, so the last read is a short one.
  for (int i = 0; i < 3584; ++i)
    data.append(char(i * 7));
  {
    // The inner block closes the file, which writes out its buffered bytes before they are hashed
    // by path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
  }
  THashes hashes;
  hashes.SetKBBuffer(1);
  OWN::TEventLog log;
  log.Attach(hashes);
  bool workingDuringWork = false;
  // Replaces the handler of the log, so it has to record the progress itself.
  hashes.OnWork = [&](THashes* Sender, qint64 Progress) {
    workingDuringWork = Sender->Working();
    log.Work.append(Progress);
  };
  EXPECT_EQ(hashes.CalcFileHash(path, haSHA1),
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()));
  EXPECT_EQ(log.Begin, QList<qint64>{3584});
  // Progress is the running total, not the size of each chunk; the last step adds only 512.
  EXPECT_EQ(log.Work, (QList<qint64>{1024, 2048, 3072, 3584}));
  EXPECT_EQ(log.End, 1);
  EXPECT_TRUE(workingDuringWork);
  EXPECT_FALSE(hashes.Working());
}

TEST(Hashes, AbortFromAnEventStopsWithAnEmptyResult)
{
  QByteArray data(5000, 'x');
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  THashes hashes;
  hashes.SetKBBuffer(1);
  OWN::TEventLog log;
  log.Attach(hashes);
  hashes.OnWork = [&](THashes* Sender, qint64 Progress) {
    log.Work.append(Progress);
    // 1024 lets the run go on and 2048 stops it, with 2952 of the 5000 bytes unread.
    if (Progress >= 2048)
      Sender->Abort();
  };
  EXPECT_EQ(hashes.CalcStreamHash(buffer, haSHA256), QString());
  EXPECT_EQ(log.Work, (QList<qint64>{1024, 2048})); // no read after the abort
  // An aborted run ends with OnAbort in place of OnWorkEnd.
  EXPECT_EQ(log.Aborted, 1);
  EXPECT_EQ(log.End, 0);
  EXPECT_FALSE(hashes.Working());

  // An abort before a call has no effect on it.
  hashes.OnWork = nullptr;
  hashes.Abort();
  EXPECT_EQ(hashes.CalcStringHash(QStringLiteral("abc"), haMD5), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(Hashes, StreamIsHashedFromItsCurrentPosition)
{
  QByteArray data("skip-abc");
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // Skips the five bytes of "skip-", so the digest must be that of "abc" alone.
  buffer.seek(5);
  THashes hashes;
  EXPECT_EQ(hashes.CalcStreamHash(buffer, haMD5), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(Hashes, UnknownAlgorithmAndMissingFile)
{
  THashes hashes;
  OWN::TEventLog log;
  log.Attach(hashes);
  try {
    hashes.CalcStringHash(QStringLiteral("abc"), haUnknow);
    // Reached only if the call did not throw.
    FAIL() << "no exception";
  } catch (const EUknowAlgorithmException& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Unknow algorithm"));
  }
  EXPECT_FALSE(hashes.Working());
  EXPECT_EQ(hashes.CalcFileHash(QStringLiteral("/no/such/file.bin"), haSHA256), QString());
  // Covers both calls above: neither the unknown algorithm nor the missing file gets as far as
  // OnWorkBegin.
  EXPECT_TRUE(log.Begin.isEmpty());
  EXPECT_EQ(log.End, 0);
}

TEST(Hashes, BufferSizeFallsBackToTheDefault)
{
  THashes hashes;
  EXPECT_EQ(hashes.KBBuffer(), 10240);
  hashes.SetKBBuffer(-5);
  EXPECT_EQ(hashes.KBBuffer(), 10240);
  hashes.SetKBBuffer(0);
  EXPECT_EQ(hashes.KBBuffer(), 10240);
  hashes.SetKBBuffer(4);
  EXPECT_EQ(hashes.KBBuffer(), 4);
}

// A device whose reads fail after its first kilobyte, like a file on a
// disk that goes away.
class TFailingDevice : public QIODevice
{
public:
  TFailingDevice() { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return false; }
  // Promises more than readData delivers, so the stop after 1024 bytes can't pass for the regular
  // end of the data.
  qint64 size() const override { return 4096; }

protected:
  qint64 readData(char* Data, qint64 MaxSize) override
  {
    if (FServed >= 1024)
      return -1;
    // A request for 4096 bytes first gets 1024; the next finds FServed at 1024 and fails.
    const qint64 count = qMin<qint64>(MaxSize, 1024 - FServed);
    memset(Data, 'a', size_t(count));
    FServed += count;
    return count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  qint64 FServed = 0;
};

TEST(Hashes, ReadFailureIsNoDigest)
{
  OWN::TFailingDevice device;
  THashes hashes;
  hashes.SetKBBuffer(1);
  OWN::TEventLog log;
  log.Attach(hashes);
  EXPECT_EQ(hashes.CalcStreamHash(device, haSHA256), QString());
  EXPECT_EQ(log.Errors, 1);
  // Unlike an abort, a failed read still raises OnWorkEnd, after or before its one OnError; only
  // the empty result and OnError tell it from success.
  EXPECT_EQ(log.End, 1);
}

} // namespace OWN
} // namespace
