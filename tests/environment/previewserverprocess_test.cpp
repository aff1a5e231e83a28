// The preview server in a process of its own, started as a desktop session
// starts the environment (a soft limit of 1,024 open files, raised once at
// the start) or under a limit it cannot raise (1,024 or 256), under crowds
// of clients that hold what they can: the process never runs out of
// descriptors (a save still writes, a thread still starts, the process
// lives), every request sent whole is answered (its page, or 503 with
// Retry-After), a normal one without waiting for the crowd's room, and no
// answer under way is cut to make room for the crowd. This test process
// holds thousands of client sockets, so it raises its own soft limit to its
// hard one. And on the TCP memory of smaller machines (their tcp_mem bound
// over the system's in a mount namespace of the server's process), Chromium
// loads a page beside the connections of the Debugger panel. On an exFAT
// disk (its own mount namespace, as the server's process sees it) a file's
// times name no version.
#include "designtime/shell/previewserver.h"
#include "environment/previewtesting.h"
#include "support/hangguard.h"
#include "support/mounteddisk.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {
namespace OWN {

using Vantaro::Designtime::TPreviewServer;
using namespace Vantaro::Tests;

constexpr rlim_t DesktopSoftLimit = 1024;

// The server's process, started with the open-files limits a desktop
// session gives: Soft, and Hard (0: the hard limit of this process).
// SendPiece, when not 0, is the most any send of the process takes at once.
// TcpMemory, when not empty, is what the process reads as the system's
// tcp_mem, as on a machine of another memory: a file bound over the
// system's in a mount namespace of the process's own.
class THost
{
public:
  // Disk, when given, is the disk whose mount namespace the process runs in.
  THost(const QString& Www, rlim_t Soft, rlim_t Hard, int SendPiece = 0, const QString& TcpMemory = QString(),
        const TMountedDisk* Disk = nullptr)
  {
    FProcess.setProgram(QStringLiteral(VANTARO_PREVIEWSERVER_HOST));
    FProcess.setArguments({Www});
    if (!TcpMemory.isEmpty()) {
      QFile figures(FTcpMemory.filePath(QStringLiteral("tcp_mem")));
      if (figures.open(QIODevice::WriteOnly))
        figures.write(TcpMemory.toLatin1() + '\n');
      FProcess.setArguments(InNamespace(figures.fileName(), {FProcess.program(), Www}));
      FProcess.setProgram(QStringLiteral("unshare"));
    }
    if (Disk)
      Disk->Enter(FProcess);
    if (SendPiece > 0) {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("PREVIEW_HOST_SEND_PIECE"), QString::number(SendPiece));
      FProcess.setProcessEnvironment(environment);
    }
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.setChildProcessModifier([Soft, Hard] {
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = Soft;
      if (Hard != 0)
        limit.rlim_max = Hard;
      ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    FProcess.start();
    // A busy machine may take its time to start a process: the server's
    // rules are what is tested, not its start.
    const int patience = static_cast<int>(std::chrono::milliseconds(AnswerPatience).count());
    FProcess.waitForStarted(patience);
    const QString ready = ReadLine(patience);
    if (ready.startsWith(QStringLiteral("READY ")))
      FPort = ready.mid(6).toInt();
  }
  ~THost()
  {
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(Vantaro::Tests::HangGuardMs)) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
  }

  int Port() const { return FPort; }
  bool Alive() const { return FProcess.state() == QProcess::Running; }

  // The arguments of unshare that run Command with TcpMemory bound over
  // the system's tcp_mem, in a mount namespace of its own.
  static QStringList InNamespace(const QString& TcpMemory, const QStringList& Command)
  {
    return QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$0\" /proc/sys/net/ipv4/tcp_mem && exec \"$@\""), TcpMemory} +
           Command;
  }
  // Whether this machine lets a process see figures of its own as tcp_mem
  // (a mount namespace needs root, or a user namespace it may not have);
  // Why says what it did instead.
  static bool CanBindTcpMemory(QString& Why)
  {
    QTemporaryDir folder;
    QFile figures(folder.filePath(QStringLiteral("tcp_mem")));
    if (!figures.open(QIODevice::WriteOnly) || figures.write("1 2 3\n") != 6)
      return false;
    figures.close();
    QProcess unshare;
    const QStringList show = {QStringLiteral("cat"), QStringLiteral("/proc/sys/net/ipv4/tcp_mem")};
    unshare.start(QStringLiteral("unshare"), InNamespace(figures.fileName(), show));
    unshare.waitForFinished(60000);
    Why = QStringLiteral("a mount namespace of its own cannot bind tcp_mem here: ") +
          QString::fromLocal8Bit(unshare.readAllStandardError()).trimmed();
    return unshare.readAllStandardOutput() == "1 2 3\n";
  }

  // Sends a command line and returns the line it answers; empty when none came.
  QString Command(const QString& Line)
  {
    FProcess.write((Line + QLatin1Char('\n')).toUtf8());
    return ReadLine(static_cast<int>(std::chrono::milliseconds(AnswerPatience).count()));
  }

  // Descriptors the process holds now, as the kernel counts them.
  qsizetype OpenDescriptors() const
  {
    return QDir(QStringLiteral("/proc/%1/fd").arg(FProcess.processId()))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
  }

  qint64 Limit() { return Command(QStringLiteral("limit")).mid(6).toLongLong(); }
  // The send buffers of the process's connections together, as large as
  // the system lets each be.
  qint64 SendBuffers() { return Command(QStringLiteral("buffers")).split(QLatin1Char(' ')).value(1).toLongLong(); }

private:
  QString ReadLine(int TimeoutMs)
  {
    QElapsedTimer clock;
    clock.start();
    while (!FProcess.canReadLine() && clock.elapsed() < TimeoutMs && FProcess.state() == QProcess::Running)
      FProcess.waitForReadyRead(100);
    return QString::fromUtf8(FProcess.readLine()).trimmed();
  }

  QTemporaryDir FTcpMemory;
  QProcess FProcess;
  int FPort = 0;
};

// Normal requests made every 100 ms on a thread of their own, from the
// prober's start to Stop, while a crowd arrives and holds on: each must be
// answered with the page.
class TProber
{
public:
  TProber(int Port, const std::string& Page)
      : FThread([this, Port, Page] {
          while (!FDone) {
            const auto start = TClock::now();
            const bool answered = Probe(Port, Page);
            {
              const std::lock_guard<std::mutex> lock(FLock);
              FAnswered.push_back(answered);
            }
            std::this_thread::sleep_until(start + std::chrono::milliseconds(100));
          }
        })
  {
  }
  ~TProber() { Stop(); }

  void Stop()
  {
    if (!FThread.joinable())
      return;
    FDone = true;
    FThread.join();
    EXPECT_FALSE(FAnswered.empty());
    for (size_t i = 0; i < FAnswered.size(); ++i)
      EXPECT_TRUE(FAnswered[i]) << "probe " << i << " of " << FAnswered.size() << " not answered";
  }

private:
  std::atomic<bool> FDone{false};
  std::mutex FLock;
  std::vector<bool> FAnswered;
  std::thread FThread;
};

// Bytes the system holds in the send queues of every TCP connection whose
// local port is Port (answers sent and not yet taken by their clients), as
// the system itself accounts them in its connection tables: those of a
// process and those it closed and the system still sends (orphans). The
// tables are printed a page at a time, so a row read twice is counted once.
qint64 SendQueued(int Port)
{
  std::map<std::string, qint64> queued;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    QFile file(QString::fromLatin1(table));
    if (!file.open(QIODevice::ReadOnly))
      continue;
    file.readLine();
    while (!file.atEnd()) {
      const QList<QByteArray> fields = file.readLine().simplified().split(' ');
      // sl local rem st tx_queue:rx_queue ...; a listener (0A) queues none.
      if (fields.size() < 5 || fields[3] == "0A" || fields[1].split(':').value(1).toInt(nullptr, 16) != Port)
        continue;
      queued[fields[1].toStdString() + ' ' + fields[2].toStdString()] =
          fields[4].split(':').value(0).toLongLong(nullptr, 16);
    }
  }
  qint64 sum = 0;
  for (const auto& [connection, bytes] : queued)
    sum += bytes;
  return sum;
}

// The share of the system's TCP memory the server's answers may hold: a
// part, TcpMemoryShare, of its pressure threshold (the second figure of
// tcp_mem, in pages).
qint64 TcpMemoryShare()
{
  QFile file(QStringLiteral("/proc/sys/net/ipv4/tcp_mem"));
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> pages = file.readAll().simplified().split(' ');
  return pages.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE) / TPreviewServer::TcpMemoryShare;
}

class PreviewServerProcessTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 16000)
      GTEST_SKIP() << "this machine's hard limit of open files (" << limit.rlim_max
                   << ") is too low for thousands of clients";
    ASSERT_TRUE(FBase.isValid());
    FWww = FBase.filePath(QStringLiteral("www"));
    WriteBytes(FWww + QStringLiteral("/index.html"), FIndex);
    WriteBytes(FWww + QStringLiteral("/media/movie.mp4"), Filled('v', 6 * 1024 * 1024));
    WriteBytes(FWww + QStringLiteral("/app/app.js"), Filled('j', 200 * 1024));
  }

  // The process's own files stay usable however many clients it holds: it
  // writes a file as a save does, on a new thread; and it never comes near
  // its limit (half of the reserve stays free at least; under a limit below
  // twice the reserve, the reserve is half of it).
  void ExpectTheEnvironmentKeepsItsDescriptors(THost& Host, qint64 Limit)
  {
    const qsizetype open = Host.OpenDescriptors();
    const qint64 reserve = std::min<qint64>(TPreviewServer::DescriptorReserve, Limit / 2);
    EXPECT_LE(open + reserve / 2, Limit) << open << " descriptors open";
    const QString saved = FBase.filePath(QStringLiteral("saved.txt"));
    QFile::remove(saved);
    EXPECT_EQ(Host.Command(QStringLiteral("save ") + saved), QStringLiteral("saved"));
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(Host.Alive());
  }

  // More clients than a server under a limit of 256 holds, each stalled on
  // the large file once its answer has begun: it has no room left.
  void Stall(int Port, std::vector<std::unique_ptr<TClientSocket>>& Stalled)
  {
    for (int i = 0; i < 300; ++i) {
      Stalled.push_back(std::make_unique<TClientSocket>(Port, 4096));
      Stalled.back()->Send("GET /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    for (auto& client : Stalled)
      ASSERT_TRUE(client->WaitForAnswer(AnswerPatience));
  }

  QTemporaryDir FBase;
  QString FWww;
  const QByteArray FIndex = "<!DOCTYPE html><html><body>flooded preview</body></html>";
};

// 3,000 clients ask for a file over 4 MB and read nothing: each holds a
// socket and the open file. The server raised to its wanted limit budgets
// both; at a hard limit of 1,024 or 256 (nothing to raise), those it has no
// room for are answered 503 at once, however small the budget. A normal
// request is answered meanwhile. And what the clients leave untaken in the
// server's sockets stays within the server's share of the system's TCP
// memory, by the system's own account.
TEST_F(PreviewServerProcessTest, ClientsThatStallOnALargeFileLeaveTheEnvironmentItsFiles)
{
  struct TCase
  {
    const char* Name;
    rlim_t Soft;
    rlim_t Hard;
  };
  for (const TCase& c : {TCase{"limit raised at start", DesktopSoftLimit, 0},
                         TCase{"hard limit of 1024", DesktopSoftLimit, DesktopSoftLimit},
                         TCase{"soft and hard limit of 256", 256, 256}}) {
    SCOPED_TRACE(c.Name);
    THost host(FWww, c.Soft, c.Hard);
    ASSERT_GT(host.Port(), 0);
    const qint64 limit = host.Limit();
    EXPECT_EQ(limit, c.Hard == 0 ? TPreviewServer::OpenFilesWanted : qint64(c.Soft));

    const std::string request = "GET /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<TClientSocket>> stalled;
    for (int i = 0; i < 3000; ++i) {
      stalled.push_back(std::make_unique<TClientSocket>(host.Port(), 4096));
      ASSERT_TRUE(stalled.back()->Connected()) << "client " << i;
      stalled.back()->Send(request);
    }
    // Until the crowd is answered as far as the server will go.
    const auto settle = TClock::now();
    size_t answered = 0;
    for (auto& client : stalled)
      if (client->WaitForAnswer(std::chrono::milliseconds(std::max<int>(0, 8000 - int(MillisecondsSince(settle))))))
        ++answered;
    EXPECT_GT(answered, 100u);
    // What the server's connections may hold, each as much as the system
    // lets its socket hold; and what they hold once the send queues have
    // filled as far as they grow: no fuller at four looks in a row, half a
    // second apart, than at the look before.
    const qint64 share = TcpMemoryShare();
    ASSERT_GT(share, 0) << "the system's TCP memory is not known";
    EXPECT_LE(host.SendBuffers(), share) << "bytes the connections' send buffers may hold, of a share of " << share;
    qint64 queued = SendQueued(host.Port());
    for (int still = 0; still < 4 && queued <= share && TClock::now() - settle < AnswerPatience;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const qint64 now = SendQueued(host.Port());
      still = now > queued ? 0 : still + 1;
      queued = std::max(queued, now);
    }
    EXPECT_LE(queued, share) << "bytes queued, of a share of " << share;
    ExpectTheEnvironmentKeepsItsDescriptors(host, limit);
    EXPECT_TRUE(Probe(host.Port(), FIndex.toStdString())) << "while the crowd held on";

    stalled.clear();
    EXPECT_TRUE(Probe(host.Port(), FIndex.toStdString())) << "after the crowd went";
    EXPECT_TRUE(host.Alive());
  }
}

// 5,000 connections that send nothing, each opened again as soon as it is
// dropped: more than the system keeps aside for the server (the rest it
// hands over at once, before any bytes, as it does with connections it
// makes from SYN cookies), beside 40 clients whose heads are under way
// (half a head each, the rest never coming, opened again when dropped),
// under the limit the program raises itself to and under a hard limit of
// 1,024 where the server holds far fewer connections than the flood. A new
// client is answered all along: a silent member of the flood gives its
// place to it; and no head under way is ended before its deadline: each
// ends after a witness with half a head made before all of them, however
// slowly the test runs.
TEST_F(PreviewServerProcessTest, AFloodOfIdleConnectionsLocksNobodyOut)
{
  for (const rlim_t hard : {rlim_t(0), DesktopSoftLimit}) {
    SCOPED_TRACE(hard == 0 ? "limit raised at start" : "hard limit of 1024");
    THost host(FWww, DesktopSoftLimit, hard);
    ASSERT_GT(host.Port(), 0);
    const int port = host.Port();
    std::atomic<bool> done{false};
    std::atomic<int> early{0};
    std::atomic<int> ended{0};
    const std::string half = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: ";
    TClientSocket witness(port);
    witness.Send(half);
    std::thread flood([&] {
      struct TMember
      {
        std::unique_ptr<TClientSocket> Client;
        bool UnderWay;
      };
      const auto connect = [port, &half](bool UnderWay) {
        TMember member{std::make_unique<TClientSocket>(port), UnderWay};
        if (UnderWay)
          member.Client->Send(half);
        return member;
      };
      std::vector<TMember> held;
      for (int i = 0; i < 5040; ++i)
        held.push_back(connect(i % 126 == 125));
      while (!done) {
        for (TMember& member : held) {
          if (!member.Client->Poll())
            continue;
          if (member.UnderWay) {
            ++ended;
            // Seen ended without an answer while the witness, whose deadline
            // came first, is still open (one that found no place is
            // refused at once, and that is no deadline).
            if (!witness.Poll() && member.Client->Received().empty())
              ++early;
          }
          member = connect(member.UnderWay);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // More connections than the server holds descriptors: the system holds
    // the silent ones until their first bytes or their deadline, and those
    // it hands over give their places.
    EXPECT_LT(host.OpenDescriptors(), 5000);
    for (int tick = 0; tick < 12; ++tick) {
      const auto tickStart = TClock::now();
      EXPECT_TRUE(Probe(port, FIndex.toStdString())) << "tick " << tick;
      std::this_thread::sleep_until(tickStart + std::chrono::milliseconds(250));
    }
    done = true;
    flood.join();
    EXPECT_EQ(early, 0) << "heads under way ended before their deadline, of " << ended << " ended";
    ExpectTheEnvironmentKeepsItsDescriptors(host, host.Limit());
    EXPECT_TRUE(Probe(port, FIndex.toStdString())) << "after the flood";
  }
}

// The fields of a raw answer's head by their names in lower case, but for
// those that tell the time of the answer.
std::map<std::string, std::string> TimelessFields(const TRawReply& Reply)
{
  std::map<std::string, std::string> fields;
  size_t at = Reply.Head.find("\r\n");
  while (at != std::string::npos) {
    const size_t end = Reply.Head.find("\r\n", at + 2);
    const std::string line = Reply.Head.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    at = end;
    std::string name = line.substr(0, line.find(':'));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char C) { return std::tolower(C); });
    if (name != "date" && name != "expires")
      fields[name] = line.substr(line.find(':') + 1);
  }
  return fields;
}

// With its room taken by clients stalled on a large file, the server
// answers a plain request for a file itself, at once; the answer is the
// one it gives with room, but that the connection closes after it (and a
// request pipelined behind it is left to the client to ask again). Other
// requests wait for the room made for them, and get their own answers. A
// head is read as far as the server reads any: one with a long cookie, as
// browsers send to every port of localhost, one of many fields, ones too
// long to be taken at all, by their bytes or by their fields; and a client that sends its request late, but
// within the head deadline, is answered as it would be with room.
TEST_F(PreviewServerProcessTest, AnswersGivenWithoutRoomAreTheAnswersGivenWithRoom)
{
  WriteBytes(FWww + QStringLiteral("/app/two words.txt"), "a name with a blank");
  THost host(FWww, 256, 256);
  ASSERT_GT(host.Port(), 0);
  const int port = host.Port();
  const std::string close = "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const auto repeated = [](const std::string& Text, int Count) {
    std::string text;
    for (int i = 0; i < Count; ++i)
      text += Text;
    return text;
  };
  const auto fields = [](int Count, int Size) {
    std::string text;
    for (int i = 0; i < Count; ++i)
      text += "X-F" + std::to_string(i) + ": " + std::string(static_cast<size_t>(Size), 'f') + "\r\n";
    return text;
  };
  // The versions a client holds after a first load, their dates strong.
  SettledModification(FWww + QStringLiteral("/index.html"));
  const TRawReply index = RawRequest(port, "HEAD / HTTP/1.1\r\n" + close);
  const TRawReply movie = RawRequest(port, "HEAD /media/movie.mp4 HTTP/1.1\r\n" + close);
  const std::string indexTag = "If-None-Match: " + HeaderOf(index, "ETag") + "\r\n";
  const std::string movieTag = "If-None-Match: " + HeaderOf(movie, "ETag") + "\r\n";
  const std::string requests[] = {
      "GET / HTTP/1.1\r\n" + close,
      "GET /app/app.js HTTP/1.1\r\n" + close,
      "HEAD /media/movie.mp4 HTTP/1.1\r\n" + close,
      // Conditional, as a reload asks: 304, 412, or the file.
      "GET / HTTP/1.1\r\n" + indexTag + close,
      "GET / HTTP/1.1\r\nIf-Modified-Since: " + HeaderOf(index, "Last-Modified") + "\r\n" + close,
      "GET /app/app.js HTTP/1.1\r\nIf-None-Match: \"an-older-version\"\r\n" + close,
      "GET / HTTP/1.1\r\nIf-Match: \"another-version\"\r\n" + close,
      "GET / HTTP/1.1\r\nIf-Unmodified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n" + close,
      "HEAD /media/movie.mp4 HTTP/1.1\r\n" + movieTag + close,
      "GET /media/movie.mp4 HTTP/1.1\r\n" + movieTag + close,
      "GET /app/app.js HTTP/1.1\r\nRange: bytes=10-19\r\n" + close,
      // A target with a blank in it, read to the last blank with room and
      // without: a file of that name.
      "GET /app/two words.txt HTTP/1.1\r\n" + close,
      "GET / HTTP/1.1\r\nCookie: session=" + std::string(5000, 'c') + "\r\n" + close,
      "GET /app/app.js HTTP/1.1\r\n" + fields(100, 150) + close,
      "GET / HTTP/1.1\r\n" + repeated("a:b\r\n", 600) + close,
      "GET / HTTP/1.1\r\nCookie: session=" + std::string(40000, 'c') + "\r\n" + close,
  };
  std::vector<TRawReply> withRoom;
  for (const std::string& request : requests)
    withRoom.push_back(RawRequest(port, request));
  const int conditional[] = {304, 304, 200, 412, 412, 304, 304};
  for (size_t i = 0; i < std::size(conditional); ++i)
    EXPECT_EQ(withRoom[3 + i].Status, conditional[i]) << requests[3 + i];

  std::vector<std::unique_ptr<TClientSocket>> stalled;
  ASSERT_NO_FATAL_FAILURE(Stall(port, stalled));
  // A page asked for with a long cookie, kept alive: its head is read as
  // far as the server reads any, found whole and answered at once, without
  // room, as every answer given without room is (its connection closed
  // after it); not left to wait for the room a stalled client leaves.
  TClientSocket page(port);
  page.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: id=" + std::string(5000, 'c') + "\r\n\r\n");
  EXPECT_TRUE(page.WaitForEnd(AnswerPatience));
  EXPECT_EQ(page.Received().rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page.Received().substr(0, 100);
  EXPECT_NE(page.Received().find("Connection: close\r\n"), std::string::npos) << page.Received().substr(0, 400);
  EXPECT_TRUE(page.Received().ends_with("\r\n\r\n" + FIndex.toStdString()));
  // The same for a request with another pipelined behind it, left to the
  // client to ask again. Both come before a stalled client's allowance has
  // run out, which would make room.
  TClientSocket pipelining(port);
  pipelining.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /app/app.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(pipelining.WaitForEnd(AnswerPatience));
  EXPECT_EQ(pipelining.Received().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(pipelining.Received().find("Connection: close\r\n"), std::string::npos);
  EXPECT_TRUE(pipelining.Received().ends_with("\r\n\r\n" + FIndex.toStdString())) << pipelining.Received();
  for (size_t i = 0; i < std::size(requests); ++i) {
    SCOPED_TRACE(requests[i].substr(0, 60));
    const TRawReply reply = RawRequest(port, requests[i]);
    EXPECT_EQ(reply.Status, withRoom[i].Status);
    EXPECT_EQ(reply.Body, withRoom[i].Body);
    EXPECT_EQ(TimelessFields(reply), TimelessFields(withRoom[i]));
  }
  // Clients whose requests come late: sent whole after a while connected,
  // or begun at once and ended after a while.
  const std::string late = "GET / HTTP/1.1\r\n" + close;
  std::vector<std::pair<std::unique_ptr<TClientSocket>, size_t>> waiting;
  for (int i = 0; i < 23; ++i)
    waiting.emplace_back(std::make_unique<TClientSocket>(port), 0);
  for (int i = 0; i < 4; ++i) {
    waiting.emplace_back(std::make_unique<TClientSocket>(port), late.size() / 2);
    waiting.back().first->Send(std::string_view(late).substr(0, late.size() / 2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  for (auto& [client, sent] : waiting)
    client->Send(std::string_view(late).substr(sent));
  for (size_t i = 0; i < waiting.size(); ++i) {
    SCOPED_TRACE("late request " + std::to_string(i));
    TClientSocket& client = *waiting[i].first;
    EXPECT_TRUE(client.WaitForEnd(AnswerPatience));
    EXPECT_EQ(client.Received().rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << client.Received().substr(0, 100);
    EXPECT_TRUE(client.Received().ends_with("\r\n\r\n" + FIndex.toStdString()));
  }
  EXPECT_TRUE(host.Alive());
}

// The room taken by 200 clients that download a 6 MB file and keep reading
// it, 40 KB a second (none stalls, so none gives its place), and ask again
// when refused, as a browser told to try again in a second does, under the
// hard limit of 1,024 open files a desktop session may set: a page's first
// load is answered, and so is its reload, whose requests name the versions
// the first load gave (If-None-Match, If-Modified-Since): 304 for the
// versions the client holds, the file for one it does not, none of them 503.
TEST_F(PreviewServerProcessTest, AReloadIsAnsweredAsTheFirstLoadWasBesideReadersThatHoldTheRoom)
{
  WriteBytes(FWww + QStringLiteral("/app/style.css"), Filled('s', 20 * 1024));
  THost host(FWww, DesktopSoftLimit, DesktopSoftLimit);
  ASSERT_GT(host.Port(), 0);
  const int port = host.Port();
  const std::string movie = "GET /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  struct TReader
  {
    std::unique_ptr<TClientSocket> Client;
    bool Downloading = false;
  };
  const auto connect = [port, &movie] {
    TReader reader{std::make_unique<TClientSocket>(port, 16 * 1024)};
    reader.Client->Send(movie);
    return reader;
  };
  std::vector<TReader> readers;
  for (int i = 0; i < 200; ++i)
    readers.push_back(connect());
  for (auto& reader : readers)
    ASSERT_TRUE(reader.Client->WaitForAnswer(AnswerPatience));
  std::atomic<bool> done{false};
  std::thread reading([&] {
    while (!done) {
      const auto tick = TClock::now();
      for (TReader& reader : readers) {
        const bool ended = reader.Client->Take(4096);
        const std::string& got = reader.Client->Received();
        if (!reader.Downloading && got.rfind("HTTP/1.1 200", 0) == 0)
          reader.Downloading = true;
        if (reader.Downloading) {
          reader.Client->Forget(got.size());
        } else if (const size_t refused = EndOfWholeAnswers(got, 0); refused > 0) {
          // Refused: asked again, on the same connection while it is kept.
          const bool closing = got.substr(0, refused).find("Connection: close") != std::string::npos;
          reader.Client->Forget(refused);
          if (!ended && !closing)
            reader.Client->Send(movie);
          else
            reader = connect();
          continue;
        }
        if (ended)
          reader = connect();
      }
      std::this_thread::sleep_until(tick + std::chrono::milliseconds(100));
    }
  });
  const auto get = [port](const std::string& Target, const std::string& Conditions) {
    return RawRequest(port, "GET " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Conditions + "\r\n");
  };
  const std::vector<std::string> page = {"/", "/app/app.js", "/app/style.css"};
  // Dates a client may hold as strong ones.
  for (const char* file : {"/index.html", "/app/app.js", "/app/style.css"})
    SettledModification(FWww + QLatin1String(file));
  std::vector<TRawReply> first;
  for (const std::string& target : page) {
    first.push_back(get(target, std::string()));
    EXPECT_EQ(first.back().Status, 200) << target << ": " << first.back().Head;
  }
  for (size_t i = 0; i < page.size(); ++i) {
    SCOPED_TRACE(page[i]);
    const TRawReply byTag = get(page[i], "If-None-Match: " + HeaderOf(first[i], "ETag") + "\r\n");
    EXPECT_EQ(byTag.Status, 304) << byTag.Head;
    const TRawReply byDate = get(page[i], "If-Modified-Since: " + HeaderOf(first[i], "Last-Modified") + "\r\n");
    EXPECT_EQ(byDate.Status, 304) << byDate.Head;
    const TRawReply changed = get(page[i], "If-None-Match: \"an-older-version\"\r\n");
    EXPECT_EQ(changed.Status, 200) << changed.Head;
    EXPECT_EQ(changed.Body, first[i].Body);
  }
  done = true;
  reading.join();
  EXPECT_TRUE(host.Alive());
}

// An answer given without room is sent whole, however little of it the
// system takes at once (under memory pressure, less than the room it gave
// the socket): the rest goes out as the client takes it, and only then is
// the connection closed. Every send of the server's process here takes at
// most 16 KB, so each answer of the style sheet leaves a rest, for clients
// that read at once and for one that reads a little at a time.
TEST_F(PreviewServerProcessTest, AnAnswerGivenWithoutRoomIsNeverClosedBeforeItsEnd)
{
  QByteArray sheet(232 * 1024, Qt::Uninitialized);
  for (int i = 0; i < sheet.size(); ++i)
    sheet[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  WriteBytes(FWww + QStringLiteral("/app/style.css"), sheet);
  THost host(FWww, 256, 256, 16 * 1024);
  ASSERT_GT(host.Port(), 0);
  const int port = host.Port();
  std::vector<std::unique_ptr<TClientSocket>> stalled;
  ASSERT_NO_FATAL_FAILURE(Stall(port, stalled));
  const std::string request = "GET /app/style.css HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  std::vector<std::unique_ptr<TClientSocket>> readers;
  for (int i = 0; i < 6; ++i) {
    readers.push_back(std::make_unique<TClientSocket>(port));
    readers.back()->Send(request);
  }
  TClientSocket slow(port, 4096);
  slow.Send(request);
  std::vector<TClientSocket*> all;
  for (auto& reader : readers)
    all.push_back(reader.get());
  all.push_back(&slow);
  // The slow reader takes 4 KB every tick, less than its socket holds, and
  // all of it well within the stall allowance; the others all there is.
  const auto deadline = TClock::now() + AnswerPatience;
  while (TClock::now() < deadline &&
         !std::all_of(all.begin(), all.end(), [](TClientSocket* Each) { return Each->Ended(); })) {
    for (auto& reader : readers)
      reader->Poll();
    slow.Take(4096);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i == all.size() - 1 ? std::string("the slow reader") : "reader " + std::to_string(i));
    const std::string& received = all[i]->Received();
    EXPECT_TRUE(all[i]->Ended());
    EXPECT_EQ(received.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << received.substr(0, 100);
    // Answered without room: the connection closed after the answer.
    EXPECT_NE(received.find("Connection: close\r\n"), std::string::npos) << received.substr(0, 400);
    const size_t headEnd = received.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_NE(received.find("Content-Length: " + std::to_string(sheet.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(received.size() - headEnd - 4, static_cast<size_t>(sheet.size()));
    EXPECT_TRUE(received.substr(headEnd + 4) == sheet.toStdString()) << "the body differs from the file";
  }
  EXPECT_TRUE(host.Alive());
}

// A client may send its request late, or pause inside it (a phone's lost
// packet, a browser's connection opened ahead of its request): one whose
// head comes whole within the head deadline is answered, however full the
// server is meanwhile. Under a limit of 256: more clients that connect and
// send nothing than the server holds descriptors and lobby places (the
// system keeps them until their first bytes), and clients that send half a
// head at once and pause, while newcomers whose requests need room ask for
// it: a head under way is never ended to make room, so the pausing clients
// send the rest only once the server has taken newcomers in and answered
// one of them.
TEST_F(PreviewServerProcessTest, ARequestThatComesLateButInTimeIsAnsweredWithoutRoom)
{
  THost host(FWww, 256, 256);
  ASSERT_GT(host.Port(), 0);
  const int port = host.Port();
  const std::string late = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  const size_t half = late.size() / 2;
  // Half a head each, fewer than the budget holds: each is taken in, its
  // bytes read, and then it is quiet.
  std::vector<std::unique_ptr<TClientSocket>> pausing;
  for (int i = 0; i < 40; ++i) {
    pausing.push_back(std::make_unique<TClientSocket>(port));
    pausing.back()->Send(std::string_view(late).substr(0, half));
  }
  std::vector<std::unique_ptr<TClientSocket>> silent;
  for (int i = 0; i < 300; ++i)
    silent.push_back(std::make_unique<TClientSocket>(port));
  // Requests no answer given at once serves (a range), more than the room
  // left: those the server takes in without room ask for it while the
  // pausing clients are quiet. The first answered shows them taken in.
  std::vector<std::unique_ptr<TClientSocket>> needingRoom;
  for (int i = 0; i < 60; ++i) {
    needingRoom.push_back(std::make_unique<TClientSocket>(port));
    needingRoom.back()->Send("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-8\r\n\r\n");
  }
  const auto until = TClock::now() + AnswerPatience;
  while (TClock::now() < until && std::none_of(needingRoom.begin(), needingRoom.end(), [](auto& Client) {
           Client->Poll();
           return Client->Received().find("<!DOCTYPE") != std::string::npos;
         }))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (size_t i = 0; i < pausing.size(); ++i)
    EXPECT_FALSE(pausing[i]->Poll()) << "pausing client " << i << " closed inside its head deadline";
  for (auto& client : pausing)
    client->Send(std::string_view(late).substr(half));
  for (auto& client : silent)
    client->Send(late);
  const auto answeredWhole = [this](TClientSocket& Client) {
    return Client.WaitForEnd(AnswerPatience) && Client.Received().rfind("HTTP/1.1 200 OK\r\n", 0) == 0 &&
           Client.Received().ends_with("\r\n\r\n" + FIndex.toStdString());
  };
  for (size_t i = 0; i < pausing.size(); ++i)
    EXPECT_TRUE(answeredWhole(*pausing[i])) << "pausing client " << i << ": " << pausing[i]->Received().substr(0, 60);
  for (size_t i = 0; i < silent.size(); ++i)
    EXPECT_TRUE(answeredWhole(*silent[i])) << "silent client " << i << ": " << silent[i]->Received().substr(0, 60);
  // Each range its part; or, when the room it waited for came after its
  // deadline (on a busy machine the connections answered before it keep
  // theirs until their own head deadlines, which come about as late), 503
  // with Retry-After, as the rule says: never closed without a word.
  for (size_t i = 0; i < needingRoom.size(); ++i) {
    SCOPED_TRACE("range " + std::to_string(i));
    TClientSocket& range = *needingRoom[i];
    range.WaitFor("<!DOCTYPE", AnswerPatience);
    if (range.Received().rfind("HTTP/1.1 503", 0) == 0)
      range.WaitForEnd(AnswerPatience);
    const std::string& got = range.Received();
    const bool part = got.rfind("HTTP/1.1 206", 0) == 0 && got.find("<!DOCTYPE") != std::string::npos;
    const bool refused = got.rfind("HTTP/1.1 503", 0) == 0 && got.find("\r\nRetry-After: 1\r\n") != std::string::npos &&
                         EndOfWholeAnswers(got, 0) == got.size() && range.Ended();
    EXPECT_TRUE(part || refused) << got.substr(0, 60);
  }
  EXPECT_TRUE(host.Alive());
}

// Beside 300 clients stalled on a large file, which hold the room under a
// limit of 256, clients whose heads come late but well within the head
// deadline, many more of them than the server has places for newcomers:
// half a head at once and the rest 1.5 s later; a head in 16 pieces 400 ms
// apart; a head with a 5 KB cookie in two writes a second apart. Each is
// answered: the server keeps what it takes until its deadline, and its
// page comes once the head is whole; one that finds no place is refused at
// once (503 with Retry-After), never left to hold the system's queue.
TEST_F(PreviewServerProcessTest, HeadsThatComeLateButInTimeAreAnsweredBesideAHeldRoom)
{
  THost host(FWww, 256, 256);
  ASSERT_GT(host.Port(), 0);
  const int port = host.Port();
  std::vector<std::unique_ptr<TClientSocket>> stalled;
  ASSERT_NO_FATAL_FAILURE(Stall(port, stalled));

  const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  const std::string whole = head + "\r\n";
  using TPieces = std::vector<std::pair<std::chrono::milliseconds, std::string>>;
  const auto inPieces = [&whole](size_t Count, std::chrono::milliseconds Apart) {
    TPieces pieces;
    const size_t size = (whole.size() + Count - 1) / Count;
    for (size_t i = 0; i < Count; ++i)
      pieces.emplace_back(Apart * static_cast<int>(i), whole.substr(std::min(i * size, whole.size()), size));
    return pieces;
  };
  const std::string cookie = "Cookie: id=" + std::string(5000, 'c') + "\r\n\r\n";
  struct TKind
  {
    const char* Name;
    int Count;
    TPieces Pieces;
  };
  const TKind kinds[] = {
      {"half, the rest 1.5 s later", 100,
       {{std::chrono::milliseconds(0), whole.substr(0, whole.size() / 2)},
        {std::chrono::milliseconds(1500), whole.substr(whole.size() / 2)}}},
      {"16 pieces 400 ms apart", 100, inPieces(16, std::chrono::milliseconds(400))},
      {"a 5 KB head in two writes", 30,
       {{std::chrono::milliseconds(0), head + cookie.substr(0, 2500)},
        {std::chrono::milliseconds(1000), cookie.substr(2500)}}},
  };
  struct TClient
  {
    const TKind* Kind;
    std::unique_ptr<TClientSocket> Socket;
    size_t Sent = 0;
  };
  std::vector<TClient> clients;
  for (const TKind& kind : kinds)
    for (int i = 0; i < kind.Count; ++i)
      clients.push_back({&kind, std::make_unique<TClientSocket>(port)});
  const auto start = TClock::now();
  for (bool sending = true; sending && TClock::now() - start < AnswerPatience;) {
    sending = false;
    for (TClient& client : clients) {
      const TPieces& pieces = client.Kind->Pieces;
      // A client the server has ended sends no more (and fails below).
      while (client.Sent < pieces.size() && !client.Socket->Ended() &&
             TClock::now() - start >= pieces[client.Sent].first)
        if (client.Socket->Send(pieces[client.Sent].second) == pieces[client.Sent].second.size())
          ++client.Sent;
        else
          break;
      sending = sending || (client.Sent < pieces.size() && !client.Socket->Ended());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  int pages = 0;
  for (size_t i = 0; i < clients.size(); ++i) {
    SCOPED_TRACE(std::string(clients[i].Kind->Name) + ", client " + std::to_string(i));
    TClientSocket& client = *clients[i].Socket;
    EXPECT_TRUE(client.WaitForEnd(AnswerPatience));
    const std::string& got = client.Received();
    const bool page = got.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && got.ends_with("\r\n\r\n" + FIndex.toStdString());
    const bool refused = got.rfind("HTTP/1.1 503", 0) == 0 && got.find("\r\nRetry-After: 1\r\n") != std::string::npos &&
                         EndOfWholeAnswers(got, 0) == got.size();
    EXPECT_TRUE(page || refused) << got.substr(0, 60);
    pages += page ? 1 : 0;
  }
  // Those that found places are the lobby's at least.
  EXPECT_GE(pages, 8);
  EXPECT_TRUE(host.Alive());
}

// Clients that take answers far larger than their sockets' buffers at a
// steady pace (a phone's, some 1.6 MB a second), asking again once each has
// come whole, hold the whole budget under a limit of 256: each socket is
// full most of the time while its client takes it. Newcomers whose
// requests need room keep coming: no answer under way is cut to make it (an
// answer cut shows as a connection ended before the bytes its
// Content-Length names). The newcomers wait in the lobby and are answered
// once the readers go; one whose wait there reaches its deadline first (on
// a busy machine the readers take longer to go) is refused, 503 with
// Retry-After, and never closed without a word.
TEST_F(PreviewServerProcessTest, AnAnswerUnderWayIsNeverCutToMakeRoom)
{
  THost host(FWww, 256, 256);
  ASSERT_GT(host.Port(), 0);
  const int port = host.Port();
  const std::string request = "GET /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  constexpr int Readers = 50;
  std::atomic<bool> done{false};
  std::atomic<int> whole{0};
  std::atomic<int> cut{0};
  std::thread readers([&] {
    const auto connect = [&] {
      auto client = std::make_unique<TClientSocket>(port, 32 * 1024);
      client->Send(request);
      return client;
    };
    // Takes what has come, Most bytes at most (0: all); true when the client is done
    // with its connection (ended, or told it will end).
    const auto take = [&](std::unique_ptr<TClientSocket>& Client, size_t Most) {
      const bool ended = Most == 0 ? Client->Poll() : Client->Take(Most);
      int count = 0;
      const size_t taken = EndOfWholeAnswers(Client->Received(), 0, &count);
      whole += count;
      const bool closing = Client->Received().substr(0, taken).find("Connection: close") != std::string::npos;
      if (ended && taken < Client->Received().size())
        ++cut;
      Client->Forget(taken);
      return std::pair{ended || closing, count > 0};
    };
    std::vector<std::unique_ptr<TClientSocket>> clients;
    for (int i = 0; i < Readers; ++i)
      clients.push_back(connect());
    while (!done) {
      for (auto& client : clients) {
        const auto [over, answered] = take(client, 16 * 1024);
        if (over)
          client = connect();
        else if (answered)
          client->Send(request);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Each takes the rest of the answer it has begun, at once: whole, or
    // ended short. All take theirs together: one after the other, the last
    // would take nothing while the others finish, and on a busy machine an
    // answer its client leaves alone for the stall allowance may be ended.
    const auto until = TClock::now() + AnswerPatience;
    std::vector<bool> over(clients.size());
    for (bool taking = true; taking && TClock::now() < until;) {
      taking = false;
      for (size_t i = 0; i < clients.size(); ++i) {
        over[i] = over[i] || clients[i]->Received().empty() || take(clients[i], 0).first;
        taking = taking || !over[i];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Newcomers keep coming while the readers hold on, so that room is asked
  // for at every moment a reader's socket is full, not only once.
  std::vector<std::unique_ptr<TClientSocket>> newcomers;
  for (int tick = 0; tick < 25; ++tick) {
    const auto start = TClock::now();
    for (int i = 0; i < 4; ++i) {
      newcomers.push_back(std::make_unique<TClientSocket>(port));
      newcomers.back()->Send("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-9\r\n\r\n");
    }
    std::this_thread::sleep_until(start + std::chrono::milliseconds(100));
  }
  done = true;
  readers.join();
  EXPECT_EQ(cut, 0) << "answers cut short, beside " << whole << " whole ones";
  EXPECT_GT(whole, Readers);
  for (auto& newcomer : newcomers) {
    newcomer->WaitFor("<!DOCTYPE", AnswerPatience);
    if (newcomer->Received().rfind("HTTP/1.1 503", 0) == 0)
      newcomer->WaitForEnd(AnswerPatience);
    const std::string& got = newcomer->Received();
    const bool page = got.rfind("HTTP/1.1 206", 0) == 0 && got.find("<!DOCTYPE") != std::string::npos;
    const bool refused = got.rfind("HTTP/1.1 503", 0) == 0 && got.find("\r\nRetry-After: 1\r\n") != std::string::npos &&
                         EndOfWholeAnswers(got, 0) == got.size() && newcomer->Ended();
    EXPECT_TRUE(page || refused) << got.substr(0, 100);
  }
  EXPECT_TRUE(host.Alive());
}

// A whole request behind heads under way, as many as Heads (more than the
// server has places for, at a small limit): a witness with half a head,
// made before them and holding a place, is still open when each whole
// request has its page, so none waited for a head's deadline; and each head
// under way keeps its place (still open then) or was refused at once (503
// with Retry-After), never closed without a word.
void ExpectNoRequestWaitsBehindHeadsUnderWay(int Port, int Heads, const std::string& Page)
{
  const std::string half = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Half: ";
  // The witness holds a place: one made while the places of an earlier
  // crowd are still being freed may find none (and is refused at once).
  std::unique_ptr<TDeadlineWitness> witness;
  for (int tries = 0; tries < 100 && !witness; ++tries) {
    witness = std::make_unique<TDeadlineWitness>(Port);
    if (!Probe(Port, Page) || !witness->Open()) {
      witness.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ASSERT_TRUE(witness) << "no witness kept a place";
  std::vector<std::unique_ptr<TClientSocket>> heads;
  std::vector<bool> sent(static_cast<size_t>(Heads));
  for (int i = 0; i < Heads; ++i)
    heads.push_back(std::make_unique<TClientSocket>(Port, 0, false));
  // Every half head sent, on a connection made in the background: the
  // whole requests come behind all of them.
  for (bool sending = true; sending;) {
    sending = false;
    for (size_t i = 0; i < heads.size(); ++i) {
      if (!sent[i] && !heads[i]->Ended())
        sent[i] = heads[i]->Send(half) == half.size();
      sending = sending || (!sent[i] && !heads[i]->Poll());
    }
    if (sending)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(Probe(Port, Page)) << "whole request " << i;
    EXPECT_TRUE(witness->Open()) << "whole request " << i << " waited for a head's deadline behind " << Heads
                                 << " heads under way";
  }
  for (size_t i = 0; i < heads.size(); ++i) {
    SCOPED_TRACE("head under way " + std::to_string(i));
    if (!heads[i]->Poll())
      continue;
    const std::string& got = heads[i]->Received();
    EXPECT_TRUE(got.rfind("HTTP/1.1 503", 0) == 0 && got.find("\r\nRetry-After: 1\r\n") != std::string::npos &&
                EndOfWholeAnswers(got, 0) == got.size())
        << (sent[i] ? "closed without its answer: " : "refused before its half was sent: ") << got.substr(0, 60);
  }
  EXPECT_TRUE(witness->Open()) << "a head under way was ended before its deadline";
}

// Crowds of every kind a generator mixes (silent, trickling, stalled on a
// large or a small file, ranges and HEADs that read nothing, pipelines that
// read nothing, of small and of 1 MB files, idle clients and slow readers
// that connect again as soon as they are dropped, clients that take a
// style sheet larger than a socket's buffer as fast as it comes and ask
// for it again, pages asked for with a cookie of 5,000 bytes, and pages
// whose heads come in two halves a second apart), arriving at once, at the
// limit the program raises itself to and at hard limits of 1,024 and 256
// where the budget is small and a crowd of thousands cannot be held: the
// process keeps its descriptors, every normal request is answered while
// the crowd arrives and while it holds on and churns, no answer a client
// is taking is cut short to make room, and every request of the crowd that
// is sent whole and read is answered (its page, or 503 with Retry-After),
// never closed without a word (a request is sent when its first bytes go
// on a connection the server has not ended yet). Each round begins with
// heads under way, up to 2,000, and whole requests behind them, answered
// before any head's deadline (ExpectNoRequestWaitsBehindHeadsUnderWay).
// Each seed ends with the heaviest crowd at the smallest limit.
TEST_F(PreviewServerProcessTest, CrowdsNeverTakeWhatTheEnvironmentNeedsGenerated)
{
  WriteBytes(FWww + QStringLiteral("/media/clip.bin"), Filled('c', 1024 * 1024));
  WriteBytes(FWww + QStringLiteral("/app/style.css"), Filled('s', 232 * 1024));
  const auto pipeline = [](const std::string& Target) {
    std::string requests;
    for (int i = 0; i < 16; ++i)
      requests += "GET " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    return requests;
  };
  struct TLimit
  {
    rlim_t Soft;
    rlim_t Hard; // 0: this process's, which the server raises its soft limit to
  };
  const TLimit limits[] = {{DesktopSoftLimit, 0}, {DesktopSoftLimit, DesktopSoftLimit}, {256, 256}};
  std::vector<std::unique_ptr<THost>> hosts;
  for (const TLimit& limit : limits) {
    hosts.push_back(std::make_unique<THost>(FWww, limit.Soft, limit.Hard));
    ASSERT_GT(hosts.back()->Port(), 0);
  }
  // Reads all that has come, every tick.
  constexpr size_t AtOnce = std::numeric_limits<size_t>::max();
  struct TKind
  {
    std::string Request;
    // At most this many clients of the kind in one crowd, and how many the
    // heaviest crowd holds.
    unsigned Most;
    int Heaviest = 0;
    // Bytes it reads every tick (0: none), whether it connects again once
    // the server ends its connection, and whether it asks again once an
    // answer has come whole.
    size_t Reads = 0;
    bool Returns = false;
    bool Again = false;
    // Sends only the first half of its request at once, the rest a second
    // later.
    bool Late = false;
  };
  const std::string movie = "GET /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string sheet = "GET /app/style.css HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string cookie = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: id=" + std::string(5000, 'c') + "\r\n\r\n";
  const std::vector<TKind> kinds = {
      {"", 400},                                                                     // silent
      {"GET /index.html HTTP/1.1\r\nHost: 1", 400},                                  // a head that never ends
      {movie, 1500, 3000},                                                           // stalled on a large file
      {"GET /app/app.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400},                 // stalled on a small one
      {"GET /media/movie.mp4 HTTP/1.1\r\nHost: 1\r\nRange: bytes=100-\r\n\r\n", 400}, // a range, stalled
      {"HEAD /media/movie.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400},           // header only, kept alive
      {"GET /media/movie.mp4 HTTP/1.1\r\nHost: 1\r\nRange: bytes=-10\r\n\r\n", 400},  // a small part, kept alive
      {pipeline("/app/app.js"), 400},                                                // answers piling up unread
      {pipeline("/media/clip.bin"), 600, 2000},                                      // 1 MB answers piling up
      {"", 1500, 5000, 0, true},                                                     // idle, back when dropped
      {movie, 1000, 3000, 1024, true},                                               // a slow reader, back when dropped
      {sheet, 400, 1000, AtOnce, true, true},                                        // a page's reader, as a browser
      {cookie, 200, 400, AtOnce, true},                                              // a page, with a long cookie
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 200, 200, AtOnce, false, false, true}, // a late half
  };
  struct TMember
  {
    std::unique_ptr<TClientSocket> Client;
    size_t Kind;
    // It has had an answer on its connection.
    bool Answered = false;
    // What of its request it has sent, and whether that is all of it.
    size_t Sent = 0;
    bool Whole = false;
    // When its connection began.
    TClock::time_point Connecting;
    // Its request was sent whole within the head deadline of its connection
    // (a busy machine may hold this test back longer: the server need not
    // answer a head that came late).
    bool InTime = true;
  };
  // Connections are made in the background, each request sent as soon as
  // its connection is made, as a browser does: a crowd member that waited
  // for its connection would hold the readers back from their answers.
  int outOfTime = 0;
  const auto push = [&kinds, &outOfTime](TMember& Member) {
    const TKind& of = kinds[Member.Kind];
    if (Member.Whole)
      return;
    // A late half's second half goes a second after its connection began.
    const auto since = TClock::now() - Member.Connecting;
    const bool rest = !of.Late || since >= std::chrono::seconds(1);
    const std::string_view due =
        std::string_view(of.Request).substr(0, rest ? of.Request.size() : of.Request.size() / 2);
    // A connection the server ended before any of the request went on it
    // (it gives the place of a client that has sent nothing to one whose
    // request has come) carries none: its client asks again on a new one,
    // as a browser does when a connection is closed before its first
    // request. One ended with its head under way sends the rest, and counts.
    if (Member.Sent < due.size() && (Member.Sent > 0 || !Member.Client->Poll()))
      Member.Sent += Member.Client->Send(due.substr(Member.Sent));
    Member.Whole = Member.Sent == of.Request.size();
    if (Member.Whole && of.Late) {
      Member.InTime = since < std::chrono::seconds(TPreviewServer::HeadDeadlineSeconds);
      outOfTime += Member.InTime ? 0 : 1;
    }
  };
  const auto connect = [&kinds, &push](int Port, size_t Kind) {
    // A browser's connection takes what the system gives it; the others
    // hold little, as clients that mean to hold the server do.
    const TKind& of = kinds[Kind];
    const auto connecting = TClock::now();
    TMember member{std::make_unique<TClientSocket>(Port, of.Again || of.Late ? 0 : 4096, false), Kind, false, 0, false,
                   connecting};
    push(member);
    return member;
  };
  constexpr int Rounds = 5;
  for (const quint32 seed : GeneratorSeeds(4242)) {
    std::mt19937 random(seed);
    for (int round = 0; round < Rounds; ++round) {
      // Each limit in turn, the heaviest crowd last at the smallest.
      const size_t which = round == Rounds - 1 ? hosts.size() - 1 : static_cast<size_t>(round) % hosts.size();
      THost& host = *hosts[which];
      const int port = host.Port();
      const qint64 limit = host.Limit();
      std::vector<int> counts(kinds.size());
      std::string mix = "limit " + std::to_string(limit) + ", ";
      for (size_t kind = 0; kind < kinds.size(); ++kind) {
        counts[kind] = round == Rounds - 1 ? kinds[kind].Heaviest : static_cast<int>(random() % kinds[kind].Most);
        mix += std::to_string(counts[kind]) + ' ';
      }
      // First heads under way, then whole requests behind them.
      const int heads = round == Rounds - 1 ? 2000 : static_cast<int>(random() % 1500);
      mix += "; heads under way " + std::to_string(heads);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", clients of each kind " +
                   mix);
      ExpectNoRequestWaitsBehindHeadsUnderWay(port, heads, FIndex.toStdString());
      if (::testing::Test::HasFailure())
        return;
      std::vector<TMember> crowd;
      int whole = 0;
      // Answers cut short, and requests left unanswered, of each kind.
      std::vector<int> cutOf(kinds.size());
      std::vector<int> unansweredOf(kinds.size());
      // Of those unanswered, those whose system sent bytes again that the
      // server's system had dropped (its handshake's or its request's), as
      // it does while the server's listen queue is full.
      std::vector<int> droppedOf(kinds.size());
      const auto unanswered = [&](const TMember& Member) {
        ++unansweredOf[Member.Kind];
        if (Member.Client->Resent() > 0)
          ++droppedOf[Member.Kind];
      };
      outOfTime = 0;
      {
        TProber arrival(port, FIndex.toStdString());
        // Shuffled, as clients of every kind come at once.
        std::vector<size_t> order;
        for (size_t kind = 0; kind < kinds.size(); ++kind)
          order.insert(order.end(), static_cast<size_t>(counts[kind]), kind);
        std::shuffle(order.begin(), order.end(), random);
        // At every turn over the crowd, those who read take their bytes,
        // those who return come back, and those who ask again ask: while
        // the crowd arrives (a tenth of a second of arrivals between turns),
        // as a browser reads its pages while it opens more connections, and
        // while it holds on (a turn every tenth of a second, or as often as
        // the machine allows).
        const auto tend = [&](TMember& Member) {
          const TKind& of = kinds[Member.Kind];
          push(Member);
          if (!of.Returns)
            return;
          TClientSocket& client = *Member.Client;
          const bool ended = of.Reads == 0 || of.Reads == AtOnce ? client.Poll() : client.Take(of.Reads);
          if (of.Reads > 0) {
            int answers = 0;
            const size_t taken = EndOfWholeAnswers(client.Received(), 0, &answers);
            whole += answers;
            // An answer that has begun and will not end; a request sent
            // whole on a new connection, closed without a word (on one
            // kept alive, a client asks again).
            if (ended && taken < client.Received().size())
              ++cutOf[Member.Kind];
            if (ended && client.Received().empty() && !Member.Answered && Member.Whole)
              unanswered(Member);
            const bool closing = client.Received().substr(0, taken).find("Connection: close\r\n") != std::string::npos;
            client.Forget(taken);
            Member.Answered = Member.Answered || answers > 0;
            if (of.Again && !ended && answers > 0 && !closing)
              client.Send(of.Request);
          }
          if (ended)
            Member = connect(port, Member.Kind);
        };
        constexpr auto Tick = std::chrono::milliseconds(100);
        auto ticked = TClock::now();
        for (const size_t kind : order) {
          crowd.push_back(connect(port, kind));
          if (TClock::now() - ticked >= Tick) {
            for (TMember& member : crowd)
              tend(member);
            ticked = TClock::now();
          }
        }
        const auto arrived = TClock::now();
        while (MillisecondsSince(arrived) < 1500) {
          ticked = TClock::now();
          for (TMember& member : crowd)
            tend(member);
          std::this_thread::sleep_until(ticked + Tick);
        }
        // Every request sent whole by a client that reads at once and has
        // had no answer yet gets one, however long the crowd makes it wait
        // (for a hang only); all of them read at once meanwhile, as before.
        std::vector<TMember*> waiting;
        for (TMember& member : crowd) {
          const TKind& of = kinds[member.Kind];
          if (of.Reads == AtOnce && !member.Answered && member.Whole && member.InTime)
            waiting.push_back(&member);
        }
        const auto until = TClock::now() + AnswerPatience;
        while (!waiting.empty() && TClock::now() < until) {
          ticked = TClock::now();
          std::erase_if(waiting, [&](TMember* Member) {
            const bool ended = Member->Client->Poll();
            int answers = 0;
            EndOfWholeAnswers(Member->Client->Received(), 0, &answers);
            whole += answers;
            if (answers == 0 && ended)
              unanswered(*Member);
            return answers > 0 || ended;
          });
          std::this_thread::sleep_until(ticked + std::chrono::milliseconds(20));
        }
        for (const TMember* member : waiting)
          unanswered(*member);
      }
      // A server that answers no reader at all cuts nothing either.
      EXPECT_GT(whole, 0) << "no reader of the crowd got a whole answer";
      const auto ofEach = [](const std::vector<int>& Counts) {
        std::string text;
        for (const int count : Counts)
          text += std::to_string(count) + ' ';
        return text;
      };
      const auto all = [](const std::vector<int>& Counts) {
        return std::accumulate(Counts.begin(), Counts.end(), 0);
      };
      EXPECT_EQ(all(cutOf), 0) << "answers cut short, beside " << whole << " whole ones; of each kind: " << ofEach(cutOf);
      EXPECT_EQ(all(unansweredOf), 0) << "requests closed unanswered, beside " << whole
                                      << " whole answers; of each kind: " << ofEach(unansweredOf)
                                      << "(dropped by the server's system: " << ofEach(droppedOf) << "); (" << outOfTime
                                      << " late heads this test sent after their deadline, not counted)";
      EXPECT_TRUE(Probe(port, FIndex.toStdString())) << "after the crowd";
      ExpectTheEnvironmentKeepsItsDescriptors(host, limit);
      if (::testing::Test::HasFailure())
        return;
    }
  }
  for (const auto& host : hosts)
    EXPECT_TRUE(host->Alive());
}

// The places the server keeps scale with the machine's memory, and never
// drop below what a browser opens at once for a page beside the
// environment's own Debugger panel: the server's process sees the TCP
// memory of a 1, 4 or 8 GB machine (tcp_mem as the system sets it there, a
// sixteenth of the memory's pages as its pressure threshold), and Chromium
// loads a page holding a video, a picture and four fetches of a 1 MB file,
// in the panel's browsing context and then, the panel's connections kept,
// in a browser's: every answer of both is 200 or 206, no request fails,
// and each page sees its fetches whole, its picture and its video.
TEST(PreviewServerMachineTest, APageIsAnsweredWholeBesideThePanelWhateverTheMachinesMemory)
{
  QString why;
  if (!THost::CanBindTcpMemory(why))
    GTEST_SKIP() << why.toStdString();
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString www = base.filePath(QStringLiteral("www"));
  ASSERT_TRUE(QDir().mkpath(www));
  for (const qint64 gigabytes : {1, 4, 8}) {
    SCOPED_TRACE(std::to_string(gigabytes) + " GB");
    const qint64 pressure = (gigabytes << 30) / ::sysconf(_SC_PAGESIZE) / 16;
    const QString figures = QStringLiteral("%1 %2 %3").arg(pressure / 4 * 3).arg(pressure).arg(pressure / 4 * 6);
    THost host(www, DesktopSoftLimit, 0, 0, figures);
    ASSERT_GT(host.Port(), 0);
    ASSERT_EQ(host.Command(QStringLiteral("tcpmem")), QStringLiteral("tcpmem ") + figures);
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral(VANTARO_SOURCE_DIR "/tests/environment/pageload.cjs"), www,
                                        QStringLiteral("http://127.0.0.1:%1").arg(host.Port())});
    ASSERT_TRUE(node.waitForFinished(Vantaro::Tests::HangGuardMs)) << "Chromium did not finish";
    const QByteArray printed = node.readAllStandardOutput();
    const QJsonArray loads = QJsonDocument::fromJson(printed).array();
    ASSERT_EQ(loads.size(), 2) << printed.toStdString() << node.readAllStandardError().toStdString();
    for (const QJsonValue& each : loads) {
      const QJsonObject load = each.toObject();
      SCOPED_TRACE(load.value(QStringLiteral("name")).toString().toStdString());
      const QJsonArray answers = load.value(QStringLiteral("answers")).toArray();
      EXPECT_GE(answers.size(), 7) << "the page, its video, its picture and its four fetches";
      for (const QJsonValue& answer : answers) {
        const int status = answer.toArray().at(0).toInt();
        EXPECT_TRUE(status == 200 || status == 206)
            << status << ' ' << answer.toArray().at(1).toString().toStdString();
      }
      EXPECT_EQ(load.value(QStringLiteral("failed")).toArray().size(), 0)
          << QJsonDocument(load.value(QStringLiteral("failed")).toArray()).toJson().toStdString();
      EXPECT_EQ(load.value(QStringLiteral("errors")).toArray().size(), 0)
          << QJsonDocument(load.value(QStringLiteral("errors")).toArray()).toJson().toStdString();
      const QJsonObject page = load.value(QStringLiteral("page")).toObject();
      for (const QJsonValue& fetched : page.value(QStringLiteral("fetched")).toArray()) {
        EXPECT_EQ(fetched.toArray().at(0).toInt(), 200);
        EXPECT_EQ(fetched.toArray().at(1).toInt(), 1024 * 1024);
      }
      EXPECT_EQ(page.value(QStringLiteral("fetched")).toArray().size(), 4);
      EXPECT_EQ(page.value(QStringLiteral("picture")).toInt(), 1024);
      // Able to play through (HAVE_ENOUGH_DATA).
      EXPECT_EQ(page.value(QStringLiteral("video")).toInt(), 4)
          << page.value(QStringLiteral("videoError")).toString().toStdString();
    }
  }
}

// On a disk that keeps no change time of its own (exFAT, as sticks and
// cards come), any program puts a file's times back: a file written there
// again in place, of the same size and given its old time, is served whole
// to every condition a client holds from the old version (its date; no tag
// is made of what names no version), never a 304 or a part to splice onto
// the old bytes; a range asked for without a condition is still a part.
TEST(PreviewServerDiskTest, OnADiskWithoutAChangeTimeOfItsOwnNoConditionNamesAnOldVersion)
{
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  TMountedDisk disk(work.path(), TMountedDisk::TKind::ExFat);
  if (!disk.Missing().isEmpty())
    GTEST_SKIP() << disk.Missing().toStdString();
  const QString www = disk.Root() + QStringLiteral("/www");
  const QString picture = disk.Outer(www + QStringLiteral("/media/picture.png"));
  const QByteArray first = Filled('a', 5000 - 12);
  const QByteArray second = Filled('b', 5000 - 12);
  // Written an hour ago as its times say, as a file copied with them is:
  // its change time is that time there, long settled.
  const std::time_t hourAgo = std::time(nullptr) - 3600;
  const auto writeDated = [&picture, hourAgo](const QByteArray& Bytes) {
    WriteBytes(picture, Bytes);
    const struct timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(picture).constData(), times, 0), 0);
  };
  WriteBytes(disk.Outer(www + QStringLiteral("/index.html")), "<html></html>");
  writeDated(first);
  THost host(www, DesktopSoftLimit, 0, 0, QString(), &disk);
  ASSERT_GT(host.Port(), 0);
  const auto get = [&host](const std::string& Fields) {
    return RawRequest(host.Port(),
                      "GET /media/picture.png HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Fields + "Connection: close\r\n\r\n");
  };
  const std::string date = HttpDateOf(QDateTime::fromSecsSinceEpoch(hourAgo));
  const TRawReply held = get("");
  ASSERT_EQ(held.Status, 200);
  ASSERT_EQ(held.Body, first.toStdString());
  // Times and size name no version there: no tag is made of them.
  EXPECT_EQ(HeaderOf(held, "ETag"), "");

  writeDated(second);
  ASSERT_EQ(HttpDateOf(QFileInfo(picture).lastModified()), date) << "the disk kept the old time";

  const std::pair<std::string, std::string> conditions[] = {{"If-Modified-Since", date}, {"If-Range", date}};
  for (const auto& [name, value] : conditions) {
    SCOPED_TRACE(name + ": " + value);
    const TRawReply now = get((name == "If-Range" ? "Range: bytes=100-4999\r\n" : "") + name + ": " + value + "\r\n");
    EXPECT_EQ(now.Status, 200);
    EXPECT_TRUE(now.Body == second.toStdString()) << now.Body.size() << " bytes";
  }
  const TRawReply part = get("Range: bytes=100-199\r\n");
  EXPECT_EQ(part.Status, 206);
  EXPECT_EQ(part.Body, second.mid(100, 100).toStdString());
}

} // namespace OWN
} // namespace
