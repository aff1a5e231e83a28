// The preview server over a real folder, reached on 127.0.0.1 and on another
// local address: what it sends, what it refuses, and that starting and
// stopping never leave a port held or a thread hanging.
#include "designtime/shell/previewrequest.h"
#include "designtime/shell/previewserver.h"
#include "environment/previewtesting.h"
#include "support/machineaddresses.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QNetworkInterface>
#include <QProcess>
#include <QSaveFile>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/resource.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace OWN {

using Vantaro::Designtime::TPreviewServer;
using namespace Vantaro::Tests;

const QByteArray SecretMarker = "TOP-SECRET-beside-the-served-folder";

// The loopback address and, when the machine has one, an IPv4 address of
// one of its other interfaces: where a phone on the network comes in.
std::vector<std::string> LocalAddresses()
{
  std::vector<std::string> addresses = {"127.0.0.1"};
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
      addresses.push_back(address.toString().toStdString());
      break;
    }
  }
  return addresses;
}

// The sockets of this process that listen at Port, each as its address and,
// for an IPv6 one that takes IPv6 clients only, " v6only". Asked of each
// descriptor, not read from /proc/net/tcp: the system prints that table a
// page at a time, so while other programs open and close sockets a read of
// it can show one socket twice or not at all.
std::vector<std::string> ListenersOn(int Port)
{
  std::vector<std::string> listeners;
  const QDir descriptors(QStringLiteral("/proc/self/fd"));
  for (const QString& name : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
    bool number = false;
    const int fd = name.toInt(&number);
    int listening = 0;
    socklen_t size = sizeof listening;
    if (!number || ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
      continue;
    sockaddr_storage address{};
    size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
      const auto& six = reinterpret_cast<const sockaddr_in6&>(address);
      if (ntohs(six.sin6_port) != Port)
        continue;
      int v6only = 0;
      size = sizeof v6only;
      ::getsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, &size);
      listeners.push_back(std::string(::inet_ntop(AF_INET6, &six.sin6_addr, text, sizeof text)) +
                          (v6only ? " v6only" : ""));
    } else if (address.ss_family == AF_INET) {
      const auto& four = reinterpret_cast<const sockaddr_in&>(address);
      if (ntohs(four.sin_port) == Port)
        listeners.emplace_back(::inet_ntop(AF_INET, &four.sin_addr, text, sizeof text));
    }
  }
  return listeners;
}

// True when a plain listening socket can take the port: nobody holds it.
bool PortIsFree(int Port)
{
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  const bool free = ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(sock, 1) == 0;
  ::close(sock);
  return free;
}

// A port held by someone else for as long as the object lives.
class TPortBlocker
{
public:
  TPortBlocker()
  {
    FSock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ::bind(FSock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(FSock, 1);
    socklen_t size = sizeof address;
    ::getsockname(FSock, reinterpret_cast<sockaddr*>(&address), &size);
    FPort = ntohs(address.sin_port);
  }
  ~TPortBlocker() { ::close(FSock); }
  int Port() const { return FPort; }

private:
  int FSock = -1;
  int FPort = 0;
};

bool IsHttpDateNearNow(const std::string& Value)
{
  QDateTime time = QLocale::c().toDateTime(QString::fromStdString(Value), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
  if (!time.isValid())
    return false;
  time.setTimeZone(QTimeZone::utc());
  return std::abs(time.secsTo(QDateTime::currentDateTimeUtc())) < 60;
}

// The resident memory of this process (the server runs in it), in KB.
long ResidentKb()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atol(line.c_str() + 6);
  return -1;
}

class PreviewServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FBase.isValid());
    FWww = FBase.filePath(QStringLiteral("www"));
    FIndex = "<!DOCTYPE html><html><body>preview index</body></html>";
    WriteBytes(FWww + QStringLiteral("/index.html"), FIndex);
    WriteBytes(FWww + QStringLiteral("/app/scripts/app.js"), "console.log('app');");
    WriteBytes(FWww + QStringLiteral("/app/scripts/module.MJS"), "export const a = 1;");
    WriteBytes(FWww + QStringLiteral("/app/styles/fixed.css"), "body { margin: 0; }");
    WriteBytes(FWww + QStringLiteral("/app/files/logo.png"), "\x89PNG\r\n\x1a\n-not-really");
    WriteBytes(FWww + QStringLiteral("/manifest.webmanifest"), "{}");
    WriteBytes(FWww + QStringLiteral("/data.unknownext"), "raw");
    WriteBytes(FWww + QStringLiteral("/empty.txt"), QByteArray());
    WriteBytes(FWww + QString::fromUtf8("/my file \xC3\xA9.txt"), "spaced and accented");
    // One file the server reads whole, one it sends from the open file.
    FMiddle = Filled('M', 1024 * 1024);
    WriteBytes(FWww + QStringLiteral("/app/files/middle.bin"), FMiddle);
    FLarge = Filled('L', static_cast<int>(TPreviewServer::WholeReadLimit) + 1);
    WriteBytes(FWww + QStringLiteral("/app/files/large.bin"), FLarge);
    WriteBytes(FBase.filePath(QStringLiteral("secret.txt")), SecretMarker);
    WriteBytes(FBase.filePath(QStringLiteral("outside/secret.js")), SecretMarker);
    ASSERT_TRUE(QFile::link(FBase.filePath(QStringLiteral("secret.txt")), FWww + QStringLiteral("/link-out.txt")));
    ASSERT_TRUE(QFile::link(FBase.filePath(QStringLiteral("outside")), FWww + QStringLiteral("/dir-out")));
    ASSERT_TRUE(QFile::link(FWww + QStringLiteral("/index.html"), FWww + QStringLiteral("/link-in.html")));
  }

  int StartServer()
  {
    QString error;
    EXPECT_TRUE(FServer.Start(FWww, 0, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    return FServer.Port();
  }

  QTemporaryDir FBase;
  QString FWww;
  QByteArray FIndex;
  QByteArray FMiddle;
  QByteArray FLarge;
  TPreviewServer FServer;
};

TEST_F(PreviewServerTest, ServesFilesWithTheirTypesAndNoCacheHeaders)
{
  const int port = StartServer();
  ASSERT_GT(port, 0);
  EXPECT_TRUE(FServer.IsActive());
  EXPECT_EQ(FServer.Url(), QStringLiteral("http://127.0.0.1:%1").arg(port));
  EXPECT_EQ(FServer.RootDirPath(), QFileInfo(FWww).canonicalFilePath());

  struct TCase
  {
    const char* Target;
    const char* File;
    const char* ContentType;
  };
  const TCase cases[] = {
      {"/", "index.html", "text/html; charset=UTF-8"},
      {"/index.html", "index.html", "text/html; charset=UTF-8"},
      {"/index.html?v=12#top", "index.html", "text/html; charset=UTF-8"},
      {"/link-in.html", "index.html", "text/html; charset=UTF-8"},
      {"/app/scripts/app.js", "app/scripts/app.js", "text/javascript; charset=UTF-8"},
      {"/app/scripts/module.MJS", "app/scripts/module.MJS", "text/javascript; charset=UTF-8"},
      {"/app/styles/fixed.css", "app/styles/fixed.css", "text/css; charset=UTF-8"},
      {"/app/files/logo.png", "app/files/logo.png", "image/png"},
      {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json; charset=UTF-8"},
      {"/data.unknownext", "data.unknownext", "application/octet-stream"},
      {"/empty.txt", "empty.txt", "text/plain; charset=UTF-8"},
      {"/my%20file%20%C3%A9.txt", "my file \xC3\xA9.txt", "text/plain; charset=UTF-8"},
      {"/app/files/middle.bin", "app/files/middle.bin", "application/octet-stream"},
      {"/app/files/large.bin", "app/files/large.bin", "application/octet-stream"},
  };
  httplib::Client client("127.0.0.1", port);
  client.set_url_encode(false);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    QFile file(FWww + QLatin1Char('/') + QString::fromUtf8(c.File));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();

    const auto reply = client.Get(c.Target);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), c.ContentType);
    EXPECT_EQ(reply->body, expected.toStdString());
    EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(expected.size()));
    EXPECT_EQ(reply->get_header_value("Server"), "Vantaro Debugger (Indy powered)");
    EXPECT_TRUE(IsHttpDateNearNow(reply->get_header_value("Expires"))) << reply->get_header_value("Expires");
    // The file's own time, not the answer's: it names the version sent.
    EXPECT_EQ(reply->get_header_value("Last-Modified"),
              Vantaro::Designtime::PreviewRequest::HttpDate(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    EXPECT_FALSE(reply->get_header_value("ETag").empty());
    EXPECT_EQ(reply->get_header_value("Accept-Ranges"), "bytes");
  }

  // POST (a form of the app sent to the preview): the page, and the
  // connection stays usable after the posted body.
  httplib::Client poster("127.0.0.1", port);
  poster.set_keep_alive(true);
  const auto posted = poster.Post("/index.html", "name=value&other=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200);
  EXPECT_EQ(posted->body, FIndex.toStdString());
  const auto after = poster.Get("/app/scripts/app.js");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->body, "console.log('app');");
  const auto other = poster.Delete("/index.html");
  ASSERT_TRUE(other);
  EXPECT_NE(other->status, 200);

  // HEAD: the same headers, no body.
  const auto head = client.Head("/app/files/large.bin");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(FLarge.size()));
  EXPECT_TRUE(head->body.empty());
}

TEST_F(PreviewServerTest, MissingFilesAndFoldersAnswerNotFound)
{
  const int port = StartServer();
  const char* const targets[] = {"/missing.html", "/app", "/app/", "/app/scripts/", "/nowhere/app.js",
                                 "/index.html/inside", "//", "/dir-out/missing.js"};
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    const TRawReply reply = RawGet(port, target);
    EXPECT_EQ(reply.Status, 404);
    EXPECT_NE(reply.Head.find("Expires: "), std::string::npos);
  }
}

// One socket listens for IPv6 and IPv4 clients alike where the machine has
// IPv6 (a phone may reach it by either), an IPv4 one where it has none. The
// server names the addresses it answers on (the run message and the
// settings show them, so that a user on a shared network knows the app is
// open to it): 127.0.0.1 first, then every address of the machine as the
// system lists its interfaces, and each of them serves the page.
TEST_F(PreviewServerTest, AnswersOnEveryLocalAddress)
{
  const int port = StartServer();
  std::ifstream interfaces("/proc/net/if_inet6");
  std::string anyInterface;
  EXPECT_EQ(ListenersOn(port),
            std::vector<std::string>{std::getline(interfaces, anyInterface) ? "::" : "0.0.0.0"});
  const std::vector<std::string> addresses = LocalAddresses();
  ASSERT_GE(addresses.size(), 2u) << "this machine has no address but the loopback one";
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    const TRawReply reply = RawGet(port, "/", address);
    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.Body, FIndex.toStdString());
  }
  EXPECT_EQ(FServer.Url(), QStringLiteral("http://127.0.0.1:%1").arg(port));

  // Each address of the machine named once (127.0.0.1 first, and among
  // them), ::1 and a link-local one with its zone included, and each serves
  // the page, reached as the system reaches the address the URL names.
  const QStringList urls = FServer.Urls();
  std::vector<std::string> named = MachineNetworkAddresses();
  named.push_back("127.0.0.1");
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  ASSERT_FALSE(urls.isEmpty());
  EXPECT_EQ(urls.constFirst(), FServer.Url());
  for (const std::string& address : named) {
    QString url = QString::fromStdString("http://" + address + ":" + std::to_string(port));
    EXPECT_TRUE(urls.contains(url.replace(QLatin1Char('%'), QStringLiteral("%25"))))
        << address << " is not named: " << urls.join(QLatin1Char(' ')).toStdString();
  }
  EXPECT_EQ(static_cast<size_t>(urls.size()), named.size()) << urls.join(QLatin1Char(' ')).toStdString();
  for (const QString& url : urls) {
    SCOPED_TRACE(url.toStdString());
    QString host = QUrl::fromPercentEncoding(url.mid(7, url.lastIndexOf(QLatin1Char(':')) - 7).toLatin1());
    if (host.startsWith(QLatin1Char('[')))
      host = host.mid(1, host.size() - 2);
    httplib::Client client(host.toStdString(), port);
    const auto reply = client.Get("/");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, FIndex.toStdString());
  }
  FServer.Stop();
  EXPECT_TRUE(FServer.Urls().isEmpty());
  EXPECT_EQ(TPreviewServer::MachineAddresses().constFirst(), QStringLiteral("127.0.0.1"));
}

// None of these may answer with a file outside the served folder; each is
// refused with the status that says why.
TEST_F(PreviewServerTest, RefusesEveryPathThatLeavesTheFolderOnEveryAddress)
{
  const int port = StartServer();
  struct TCase
  {
    const char* Target;
    int Status;
  };
  const TCase cases[] = {
      {"/../secret.txt", 400},
      {"/app/../../secret.txt", 400},
      {"/app/scripts/../../../secret.txt", 400},
      {"/%2e%2e/secret.txt", 400},
      {"/%2E%2E/secret.txt", 400},
      {"/.%2e/secret.txt", 400},
      {"/%2e%2e%2fsecret.txt", 400},
      {"/..%2Fsecret.txt", 400},
      {"/..%5csecret.txt", 400},
      {"/..%5Csecret.txt", 400},
      {"/..\\secret.txt", 400},
      {"/app\\..\\..\\secret.txt", 400},
      {"/app%2fscripts%2fapp.js", 400},
      {"/index.html%00.png", 400},
      {"/%00", 400},
      {"/%zz/secret.txt", 400},
      {"/secret.txt%", 400},
      {"http://127.0.0.1/../secret.txt", 400},
      {"*", 400},
      {"/link-out.txt", 403},
      {"/dir-out/secret.js", 403},
      {"/%252e%252e/secret.txt", 404},
      {"//secret.txt", 404},
  };
  for (const std::string& address : LocalAddresses()) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(address + " " + c.Target);
      const TRawReply reply = RawGet(port, c.Target, address);
      EXPECT_EQ(reply.Status, c.Status);
      EXPECT_EQ(reply.Body.find(SecretMarker.toStdString()), std::string::npos);
    }
    // Still serving after all that.
    EXPECT_EQ(RawGet(port, "/", address).Body, FIndex.toStdString());
  }
}

TEST_F(PreviewServerTest, ParallelRequestsWhileTheFolderIsRewritten)
{
  const int port = StartServer();
  const QString small = FWww + QStringLiteral("/app/scripts/app.js");
  const QString large = FWww + QStringLiteral("/app/files/large.bin");
  // Two versions of each file, of different sizes, so that any mix of them
  // shows in the length or the end marker; one version of the large file is
  // read whole, the other sent from the open file.
  const QByteArray smallVersions[] = {Filled('a', 3000), Filled('b', 5000)};
  const QByteArray largeVersions[] = {Filled('c', 400 * 1024),
                                      Filled('d', static_cast<int>(TPreviewServer::WholeReadLimit) + 100 * 1024)};
  ReplaceFile(small, smallVersions[0]);
  ReplaceFile(large, largeVersions[0]);

  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int round = 0; !done; ++round) {
      ReplaceFile(small, smallVersions[round % 2]);
      ReplaceFile(large, largeVersions[round % 2]);
      if (round % 5 == 0) {
        // A clean compile deletes before it writes.
        QFile::remove(small);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  });

  std::atomic<int> complete{0}, notFound{0}, wrong{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 20; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(i % 2 == 0);
      for (int n = 0; n < 15; ++n) {
        const bool wantLarge = (n + i) % 3 == 0;
        const auto reply = client.Get(wantLarge ? "/app/files/large.bin" : "/app/scripts/app.js");
        if (!reply) {
          ++wrong;
          continue;
        }
        if (reply->status == 404) {
          ++notFound;
          continue;
        }
        const QByteArray* versions = wantLarge ? largeVersions : smallVersions;
        const QByteArray body = QByteArray::fromStdString(reply->body);
        if (reply->status == 200 && (body == versions[0] || body == versions[1]))
          ++complete;
        else
          ++wrong;
      }
    });
  }
  for (std::thread& client : clients)
    client.join();
  done = true;
  writer.join();

  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(complete + notFound, 20 * 15);
  EXPECT_GT(complete, 0);
}

// A page loads its files one after another over one kept-alive connection.
// Were the server's small writes held back until the browser acknowledges
// (which a client delays by up to 40 ms), every file would take that long
// more than one asked for on a new connection, whose first writes are
// never held back: the two are measured in turns, in the same run.
TEST_F(PreviewServerTest, KeptAliveConnectionAnswersSmallFilesWithoutDelay)
{
  const int port = StartServer();
  const QByteArray file = Filled('k', 1024);
  WriteBytes(FWww + QStringLiteral("/app/scripts/small.js"), file);
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  std::vector<double> kept;
  std::vector<double> fresh;
  for (int i = 0; i < 50; ++i) {
    auto start = TClock::now();
    const auto result = client.Get("/app/scripts/small.js");
    kept.push_back(MillisecondsSince(start));
    ASSERT_TRUE(result) << "request " << i;
    ASSERT_EQ(result->status, 200);
    ASSERT_EQ(result->body, file.toStdString());
    start = TClock::now();
    ASSERT_EQ(RawGet(port, "/app/scripts/small.js").Body, file.toStdString());
    fresh.push_back(MillisecondsSince(start));
  }
  // The medians, not each one: a busy machine may stall any single request.
  const auto median = [](std::vector<double>& Times) {
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
  };
  const double delayedAcknowledgement = 40.0;
  EXPECT_LT(median(kept), median(fresh) + delayedAcknowledgement / 2)
      << "on new connections " << median(fresh) << " ms; slowest kept alive " << kept.back() << " ms";
}

TEST_F(PreviewServerTest, BusyPortGivesAClearErrorAndHoldsNothing)
{
  int busyPort = 0;
  {
    TPortBlocker blocker;
    busyPort = blocker.Port();
    QString error;
    EXPECT_FALSE(FServer.Start(FWww, busyPort, error));
    EXPECT_FALSE(FServer.IsActive());
    EXPECT_EQ(FServer.Port(), 0);
    EXPECT_TRUE(error.contains(QString::number(busyPort))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EADDRINUSE)))) << error.toStdString();
  }
  // The failed attempt kept nothing: the port can be taken once freed.
  QString error;
  ASSERT_TRUE(FServer.Start(FWww, busyPort, error)) << error.toStdString();
  EXPECT_EQ(FServer.Port(), busyPort);

  // A second server (another instance of the program) must not share it.
  TPreviewServer second;
  EXPECT_FALSE(second.Start(FWww, busyPort, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(RawGet(busyPort, "/").Body, FIndex.toStdString());
}

// Stop waits for no timer of the server's: a witness of another server,
// made before each start, is still open once it has returned.
TEST_F(PreviewServerTest, StartAndStopWithoutRequestsFreeThePortEveryTime)
{
  TPreviewServer elsewhere;
  QString elsewhereError;
  ASSERT_TRUE(elsewhere.Start(FWww, 0, elsewhereError)) << elsewhereError.toStdString();
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    TDeadlineWitness witness(elsewhere.Port());
    QString error;
    ASSERT_TRUE(FServer.Start(FWww, 0, error)) << error.toStdString();
    const int port = FServer.Port();
    EXPECT_FALSE(PortIsFree(port));
    FServer.Stop();
    EXPECT_TRUE(witness.Open()) << "Stop waited for a timer";
    EXPECT_FALSE(FServer.IsActive());
    EXPECT_TRUE(FServer.Url().isEmpty());
    EXPECT_TRUE(PortIsFree(port));
  }
  FServer.Stop(); // stopping an inactive server does nothing
}

TEST_F(PreviewServerTest, StopEndsOpenConnectionsAndTheSamePortServesAgain)
{
  TPreviewServer elsewhere;
  QString elsewhereError;
  ASSERT_TRUE(elsewhere.Start(FWww, 0, elsewhereError)) << elsewhereError.toStdString();
  TDeadlineWitness witness(elsewhere.Port());
  const int port = StartServer();
  // A browser's kept-alive connection, one that never sent a byte, and one
  // stuck halfway through its request headers.
  httplib::Client browser("127.0.0.1", port);
  browser.set_keep_alive(true);
  ASSERT_TRUE(browser.Get("/"));
  auto openIdle = [port](const std::string& Sent) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (!Sent.empty())
      ::send(sock, Sent.data(), Sent.size(), MSG_NOSIGNAL);
    return sock;
  };
  const int silent = openIdle(std::string());
  const int halfway = openIdle("GET /index.html HTTP/1.1\r\nHost: 127");
  // And requests under way: a large file to a client that reads none of it,
  // and a body that keeps coming.
  TClientSocket reader(port);
  reader.Send("GET /app/files/large.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  TClientSocket poster(port);
  poster.Send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000000\r\n\r\n" + std::string(2000, 'p'));
  ASSERT_TRUE(reader.WaitForAnswer(AnswerPatience));

  FServer.Stop();
  // Open connections end with the server, at once, whatever state they are
  // in: waiting for none of its timers, as the witness of the other shows.
  EXPECT_TRUE(witness.Open()) << "Stop waited for a timer";
  EXPECT_TRUE(reader.WaitForEnd(AnswerPatience));
  EXPECT_TRUE(poster.WaitForEnd(AnswerPatience));
  EXPECT_TRUE(witness.Open()) << "a connection outlived the server until a timer of its own";
  EXPECT_FALSE(FServer.IsActive());
  EXPECT_TRUE(PortIsFree(port));
  ::close(silent);
  ::close(halfway);

  // The folder is fixed at each start: a restart on the same port serves the new one.
  const QString other = FBase.filePath(QStringLiteral("other"));
  WriteBytes(other + QStringLiteral("/index.html"), "other index");
  QString error;
  ASSERT_TRUE(FServer.Start(other, port, error)) << error.toStdString();
  EXPECT_EQ(RawGet(port, "/").Body, "other index");
}

// The server listens on every address, so any program or device can hold
// connections open. A browser's request is answered beside them, without
// any of them being turned away for it: neither a crowd of connections
// that send nothing, nor clients that keep their requests coming one byte
// at a time.
TEST_F(PreviewServerTest, IdleAndTricklingClientsKeepNobodyWaiting)
{
  const int port = StartServer();
  struct TAttack
  {
    const char* Name;
    int Connections;
    bool Trickles;
  };
  // More idle connections than a thousand: no cap below that turns them away
  // from the others.
  const TAttack attacks[] = {{"idle", 1100, false}, {"trickle", 40, true}};
  const std::string trickled = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + std::string(40, 'a');
  for (const TAttack& attack : attacks) {
    SCOPED_TRACE(attack.Name);
    std::vector<std::unique_ptr<TClientSocket>> held;
    for (int i = 0; i < attack.Connections; ++i) {
      held.push_back(std::make_unique<TClientSocket>(port));
      ASSERT_TRUE(held.back()->Connected()) << "connection " << i;
    }

    // Four seconds of attack, a normal request every quarter second; a
    // trickler sends its next byte twice a second.
    for (int tick = 0; tick < 16; ++tick) {
      const auto tickStart = TClock::now();
      if (attack.Trickles && tick % 2 == 0)
        for (auto& client : held)
          client->Send(std::string_view(trickled).substr(static_cast<size_t>(tick / 2), 1));
      ASSERT_TRUE(Probe(port, FIndex.toStdString())) << "tick " << tick;
      std::this_thread::sleep_until(tickStart + std::chrono::milliseconds(250));
    }
    // Every attacking connection is still open: none was turned away to
    // make room, the normal requests simply never waited for it.
    for (auto& client : held)
      EXPECT_FALSE(client->Poll()) << "an attacking connection was closed early";

    held.clear();
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(Probe(port, FIndex.toStdString())) << "after the attack, request " << i;
  }
}

// A request head must arrive whole within the deadline, counted from the
// start of the connection (or the end of its last answer), however it
// trickles in: a timer that each byte restarts would let a client hold its
// connection for ever. A client that sends nothing is held by the system,
// not the server, until the system's next retry of its handshake after the
// deadline, and closed as soon as the server is handed it. None is closed
// before its deadline: each ends after a witness made before all of them,
// whose own deadline comes first; each is closed, and the honest slow one
// answered.
TEST_F(PreviewServerTest, AConnectionGetsAFixedTimeForItsRequestHead)
{
  const int port = StartServer();
  TDeadlineWitness first(port);
  TClientSocket silent(port);
  TClientSocket trickler(port);
  TClientSocket kept(port);
  // A slow but honest client: its request takes twenty pieces to arrive.
  TClientSocket slow(port);
  ASSERT_TRUE(silent.Connected() && trickler.Connected() && kept.Connected() && slow.Connected());
  const std::string slowRequest = "GET /app/scripts/app.js HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  kept.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  ASSERT_TRUE(kept.WaitFor("</html>", AnswerPatience));
  const auto start = TClock::now();

  struct TClosed
  {
    const char* Name;
    TClientSocket* Client;
    bool Ended = false;
    // Whether the witness was still open when this one was seen ended.
    bool BeforeWitness = false;
  };
  TClosed closed[] = {{"silent", &silent}, {"trickling", &trickler}, {"kept alive", &kept}};
  size_t slowSent = 0;
  const std::string filler = "X-Filler: " + std::string(4000, 'f');
  for (int tick = 0; TClock::now() - start < AnswerPatience; ++tick) {
    const auto tickStart = TClock::now();
    trickler.Send(std::string_view(filler).substr(static_cast<size_t>(tick) % filler.size(), 1));
    if (tick < 20)
      slowSent += slow.Send(std::string_view(slowRequest).substr(slowSent, slowRequest.size() / 20 + 1));
    else if (slowSent < slowRequest.size())
      slowSent += slow.Send(std::string_view(slowRequest).substr(slowSent));
    slow.Poll();
    for (TClosed& c : closed)
      if (!c.Ended && c.Client->Poll()) {
        c.Ended = true;
        c.BeforeWitness = first.Open();
      }
    if (std::all_of(std::begin(closed), std::end(closed), [](const TClosed& C) { return C.Ended; }))
      break;
    std::this_thread::sleep_until(tickStart + std::chrono::milliseconds(100));
  }
  for (const TClosed& c : closed) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(c.Ended) << "never closed";
    EXPECT_FALSE(c.BeforeWitness) << "closed before its deadline";
  }
  EXPECT_EQ(slowSent, slowRequest.size());
  EXPECT_EQ(slow.Received().rfind("HTTP/1.1 200", 0), 0u) << slow.Received();
  EXPECT_NE(slow.Received().find("console.log('app');"), std::string::npos);
  EXPECT_EQ(RawGet(port, "/").Body, FIndex.toStdString());
}

// A body is never buffered: a small one is read and dropped and the
// connection goes on; a large or endless one is not read at all, the page is
// answered at once and the connection closed, so however much a client
// sends, the environment's memory stays where it was.
TEST_F(PreviewServerTest, ARequestBodyIsNeverKept)
{
  const int port = StartServer();
  const std::string host = "Host: 127.0.0.1\r\n";
  struct TCase
  {
    const char* Name;
    std::string Head;
    bool Chunked;
  };
  const TCase cases[] = {
      {"announced 10 GB", "POST /index.html HTTP/1.1\r\n" + host + "Content-Length: 10737418240\r\n\r\n", false},
      {"chunked", "POST /index.html HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", true},
      {"expects 100-continue",
       "POST /index.html HTTP/1.1\r\n" + host + "Content-Length: 10737418240\r\nExpect: 100-continue\r\n\r\n", false},
      {"a little over the limit",
       "POST /index.html HTTP/1.1\r\n" + host + "Content-Length: " + std::to_string(TPreviewServer::BodyLimit + 1) +
           "\r\n\r\n",
       false},
  };
  const std::string block(64 * 1024, 'x');
  const std::string chunk = "10000\r\n" + block + "\r\n";
  const size_t sendLimit = 256u * 1024 * 1024;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const long before = ResidentKb();
    TDeadlineWitness witness(port);
    TClientSocket client(port);
    ASSERT_TRUE(client.Connected());
    ASSERT_EQ(client.Send(c.Head), c.Head.size());
    // Streams for up to three seconds or 256 MB, reading what comes back.
    size_t sent = 0;
    const auto start = TClock::now();
    while (!client.Poll() && sent < sendLimit && MillisecondsSince(start) < 3000) {
      const std::string& piece = c.Chunked ? chunk : block;
      const size_t took = client.Send(piece);
      sent += took;
      if (took == 0)
        client.Poll(std::chrono::milliseconds(10));
    }
    const long grown = ResidentKb() - before;
    EXPECT_TRUE(client.WaitForEnd(AnswerPatience));
    EXPECT_TRUE(witness.Open()) << "the server kept reading the body until a timer; " << sent << " bytes sent";
    EXPECT_EQ(client.Received().rfind("HTTP/1.1 200", 0), 0u) << client.Received().substr(0, 200);
    EXPECT_NE(client.Received().find(FIndex.toStdString()), std::string::npos);
    EXPECT_LT(grown, 8 * 1024) << "KB the process grew by while " << sent << " bytes were sent";
  }

  // A form of the app posted within the limit: read, answered with the page,
  // and the connection serves the next request.
  TClientSocket form(port);
  const std::string body(static_cast<size_t>(TPreviewServer::BodyLimit), 'v');
  const std::string requests = "POST /index.html HTTP/1.1\r\n" + host +
                               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body + "GET /app/scripts/app.js HTTP/1.1\r\n" +
                               host + "\r\n";
  size_t sent = 0;
  for (int i = 0; i < 100 && sent < requests.size(); ++i) {
    sent += form.Send(std::string_view(requests).substr(sent));
    form.Poll(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(sent, requests.size());
  EXPECT_TRUE(form.WaitFor("console.log('app');", AnswerPatience)) << form.Received().substr(0, 400);
  EXPECT_EQ(form.Received().rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_NE(form.Received().find(FIndex.toStdString()), std::string::npos);
  EXPECT_FALSE(form.Ended());
}

// An answer read whole stays in memory until its client has taken it all.
// Clients that ask for such files and read nothing hold no more than the
// budget; what they ask for beyond it is sent from the open file, whole.
TEST_F(PreviewServerTest, ClientsThatReadNothingHoldNoMoreThanTheBudget)
{
  const int port = StartServer();
  const QByteArray file = Filled('w', static_cast<int>(TPreviewServer::WholeReadLimit) - 100);
  WriteBytes(FWww + QStringLiteral("/app/files/whole.bin"), file);
  const std::string request = "GET /app/files/whole.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const int stalledCount = static_cast<int>(3 * TPreviewServer::WholeReadBudget / TPreviewServer::WholeReadLimit);

  const long before = ResidentKb();
  std::vector<std::unique_ptr<TClientSocket>> stalled;
  for (int i = 0; i < stalledCount; ++i) {
    stalled.push_back(std::make_unique<TClientSocket>(port, 16 * 1024));
    ASSERT_EQ(stalled.back()->Send(request), request.size());
  }
  for (const auto& client : stalled)
    ASSERT_TRUE(client->WaitForAnswer(AnswerPatience));
  const long grown = ResidentKb() - before;
  EXPECT_LT(grown, (TPreviewServer::WholeReadBudget + 32 * 1024 * 1024) / 1024)
      << "KB the process grew by while " << stalledCount << " clients read nothing";

  // Meanwhile another client gets the file whole, and so does each stalled
  // client that starts reading.
  httplib::Client other("127.0.0.1", port);
  const auto reply = other.Get("/app/files/whole.bin");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, file.toStdString());
  for (const auto& client : stalled) {
    EXPECT_TRUE(client->WaitFor("end-w", AnswerPatience));
    const std::string& received = client->Received();
    EXPECT_EQ(received.size() - received.find("\r\n\r\n") - 4, static_cast<size_t>(file.size()));
  }
}

TEST_F(PreviewServerTest, OverlongRequestLinesAndHeadersAreRefused)
{
  const int port = StartServer();
  const std::string host = "Host: 127.0.0.1\r\n";
  std::string manyHeaders;
  for (int i = 0; i < 3000; ++i)
    manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
  struct TCase
  {
    const char* Name;
    std::string Request;
    int Status;
  };
  const TCase cases[] = {
      {"long target", "GET /" + std::string(40000, 'a') + " HTTP/1.1\r\n" + host + "\r\n", 414},
      {"long header", "GET / HTTP/1.1\r\n" + host + "X-Big: " + std::string(40000, 'b') + "\r\n\r\n", 431},
      {"many headers", "GET / HTTP/1.1\r\n" + host + manyHeaders + "\r\n", 431},
      {"header without a colon", "GET / HTTP/1.1\r\n" + host + "Not a header\r\n\r\n", 400},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RawRequest(port, c.Request).Status, c.Status);
  }
  EXPECT_EQ(RawGet(port, "/").Body, FIndex.toStdString());
}

// A client that holds part of a file asks for the rest only from the version
// it holds: a file put in its place meanwhile, of the same size and with an
// older time (the compiler keeps a copied file's time), is sent whole, never
// spliced into the client's copy.
TEST_F(PreviewServerTest, IfRangeNeverSplicesTwoVersions)
{
  const int port = StartServer();
  const QString path = FWww + QStringLiteral("/media/picture.png");
  const QByteArray first = Filled('a', 5000 - 12);
  const QByteArray second = Filled('b', 5000 - 12);
  ASSERT_EQ(first.size(), 5000);
  WriteBytes(path, first);
  const auto partOf = [port](const std::string& Range, const std::string& Condition) {
    return RawRequest(port, "GET /media/picture.png HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=" + Range + "\r\n" +
                                (Condition.empty() ? std::string() : "If-Range: " + Condition + "\r\n") +
                                "Connection: close\r\n\r\n");
  };
  const TRawReply head = partOf("0-99", "");
  ASSERT_EQ(head.Status, 206);
  EXPECT_EQ(head.Body, first.left(100).toStdString());
  const std::string date = HeaderOf(head, "Last-Modified");
  const std::string tag = HeaderOf(head, "ETag");
  ASSERT_FALSE(date.empty());
  ASSERT_TRUE(tag.size() > 2 && tag.front() == '"' && tag.back() == '"') << tag;

  // Within the second it was written in, the file's date may name two
  // versions: only its tag asks for a part. (On a busy machine the answer
  // may come a second later, when the date names one.)
  const TRawReply byDate = partOf("100-199", date);
  if (HeaderOf(byDate, "Date") == date)
    EXPECT_EQ(byDate.Status, 200);
  else
    EXPECT_TRUE(byDate.Status == 200 || byDate.Body == first.mid(100, 100).toStdString()) << byDate.Status;
  const TRawReply sameVersion = partOf("100-4999", tag);
  EXPECT_EQ(sameVersion.Status, 206);
  EXPECT_EQ(sameVersion.Body, first.mid(100).toStdString());

  ReplaceFile(path, second);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addMonths(-1), QFileDevice::FileModificationTime));
  }
  for (const std::string& held : {date, tag}) {
    SCOPED_TRACE("If-Range: " + held);
    const TRawReply rest = partOf("100-4999", held);
    EXPECT_EQ(rest.Status, 200);
    EXPECT_EQ(HeaderOf(rest, "Content-Range"), "");
    EXPECT_TRUE(rest.Body == second.toStdString()) << rest.Body.size() << " bytes";
  }
  // The new version by its tag; its date, a month old but set back there
  // (the same date may have stood on other bytes), asks for the whole file.
  const TRawReply now = partOf("0-0", "");
  EXPECT_NE(HeaderOf(now, "ETag"), tag);
  for (const auto& [held, status] : {std::pair{HeaderOf(now, "ETag"), 206}, {HeaderOf(now, "Last-Modified"), 200}}) {
    SCOPED_TRACE("If-Range: " + held);
    const TRawReply rest = partOf("100-4999", held);
    EXPECT_EQ(rest.Status, status);
    EXPECT_TRUE(rest.Body == (status == 206 ? second.mid(100) : second).toStdString());
  }
}

// A file written again in place keeping its size and its modification time
// (as cp -p, tar x and rsync -a do, here the real tools) is another version
// to every condition, though its date stays: a client holding the old
// version and its date gets the new bytes whole, never a part of them to
// splice onto its old ones (If-Range), nor a 304 for what it no longer
// holds (If-Modified-Since), nor the file as unmodified since then
// (If-Unmodified-Since); its old tag names nothing either.
TEST_F(PreviewServerTest, AFileRewrittenWithItsTimePutBackIsNeverTheVersionOfItsDate)
{
  const int port = StartServer();
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const QString media = FWww + QStringLiteral("/media");
  struct TTool
  {
    const char* Name;
    // Puts new/picture.png of the work folder in the place of the served
    // one, with its time: in place (cp), or as a new file (tar).
    QStringList Command;
  };
  const TTool tools[] = {
      {"cp -p", {QStringLiteral("cp"), QStringLiteral("-p"), QStringLiteral("new/picture.png"), media}},
      {"tar x", {QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("tar -C new -cf new.tar picture.png && tar -C \"$0\" -xf new.tar"), media}},
  };
  for (const TTool& tool : tools) {
    SCOPED_TRACE(tool.Name);
    const QString target = media + QStringLiteral("/picture.png");
    const QByteArray first = Filled('a', 5000 - 12);
    const QByteArray second = Filled('b', 5000 - 12);
    WriteBytes(target, first);
    const std::string date = HttpDateOf(SettledModification(target));
    const TRawReply held = RawGet(port, "/media/picture.png");
    ASSERT_EQ(HeaderOf(held, "Last-Modified"), date);
    // The new bytes, of the same size, given the old file's time.
    const QString fresh = work.filePath(QStringLiteral("new/picture.png"));
    WriteBytes(fresh, second);
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-r"), target, fresh}), 0);
    QProcess run;
    run.setWorkingDirectory(work.path());
    run.setProgram(tool.Command.first());
    run.setArguments(tool.Command.mid(1));
    run.start();
    ASSERT_TRUE(run.waitForFinished(60000) && run.exitCode() == 0) << run.readAllStandardError().toStdString();
    ASSERT_EQ(QFileInfo(target).size(), first.size());
    ASSERT_EQ(HttpDateOf(QFileInfo(target).lastModified()), date) << "the tool kept the old time";

    struct TCase
    {
      const char* Name;
      std::string Fields;
      int Status;
    };
    const TCase cases[] = {
        {"If-Range of the old date", "Range: bytes=100-199\r\nIf-Range: " + date + "\r\n", 200},
        {"If-Range of the old tag", "Range: bytes=100-199\r\nIf-Range: " + HeaderOf(held, "ETag") + "\r\n", 200},
        {"If-Modified-Since the old date", "If-Modified-Since: " + date + "\r\n", 200},
        {"If-None-Match the old tag", "If-None-Match: " + HeaderOf(held, "ETag") + "\r\n", 200},
        {"If-Unmodified-Since the old date", "If-Unmodified-Since: " + date + "\r\n", 412},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      const TRawReply reply = RawRequest(port, "GET /media/picture.png HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.Fields +
                                                   "Connection: close\r\n\r\n");
      EXPECT_EQ(reply.Status, c.Status) << reply.Head;
      if (c.Status == 200) {
        EXPECT_TRUE(reply.Body == second.toStdString()) << reply.Body.substr(0, 10);
        EXPECT_EQ(HeaderOf(reply, "Last-Modified"), date);
        EXPECT_NE(HeaderOf(reply, "ETag"), HeaderOf(held, "ETag"));
      }
    }
  }
}

// A file that has not changed for a while is read once and sent from memory
// to the clients that ask again: what they get is still always the file as
// it is when they ask, after a write in place of the same size as after a
// new file renamed over it, whole or in part.
TEST_F(PreviewServerTest, AFileSentAgainIsAlwaysTheFileAsItIsNow)
{
  const int port = StartServer();
  const QString path = FWww + QStringLiteral("/app/files/kept.js");
  const int size = 300 * 1024;
  WriteBytes(path, Filled('a', size - 12));
  // Kept only once no write can leave its version as it is: three seconds
  // are past the step of any file system's clock.
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  while (std::time(nullptr) <= info.st_ctim.tv_sec + 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

  const auto expectFile = [port](const QByteArray& Data) {
    for (int i = 0; i < 3; ++i) {
      const TRawReply whole = RawGet(port, "/app/files/kept.js");
      EXPECT_EQ(whole.Status, 200);
      EXPECT_TRUE(whole.Body == Data.toStdString()) << "asked " << i + 1 << " times: " << whole.Body.substr(0, 8);
    }
    const TRawReply part = RawRequest(port, "GET /app/files/kept.js HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                            "Range: bytes=100-199\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(part.Status, 206);
    EXPECT_TRUE(part.Body == Data.mid(100, 100).toStdString()) << part.Body.substr(0, 8);
  };
  expectFile(Filled('a', size - 12));
  {
    SCOPED_TRACE("written again in place, the same size");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(Filled('b', size - 12)), size);
    file.close();
    expectFile(Filled('b', size - 12));
  }
  {
    SCOPED_TRACE("a new file of the same size renamed over it");
    ReplaceFile(path, Filled('c', size - 12));
    expectFile(Filled('c', size - 12));
  }
}

// What RFC 9112 asks a server to refuse gets 400 before any file is opened,
// and a request for a version the file is not gets 412; the same requests
// made well get the file.
TEST_F(PreviewServerTest, RefusesMalformedHeadsAndVersionsTheFileIsNot)
{
  const int port = StartServer();
  const QDateTime written = SettledModification(FWww + QStringLiteral("/index.html"));
  const std::string tag = HeaderOf(RawGet(port, "/index.html"), "ETag");
  ASSERT_FALSE(tag.empty());
  using namespace std::string_literals;
  struct TCase
  {
    const char* Name;
    std::string Request;
    int Status;
  };
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string get = "GET /index.html HTTP/1.1\r\n" + host;
  const TCase cases[] = {
      {"a NUL in the target", "GET /index.html\0.js HTTP/1.1\r\n"s + host + "\r\n", 400},
      {"a NUL in the query", "GET /index.html?a\0b HTTP/1.1\r\n"s + host + "\r\n", 400},
      {"a NUL at the target's start", "GET \0/index.html HTTP/1.1\r\n"s + host + "\r\n", 400},
      {"a NUL before a query", "GET /index.html\0?a=1 HTTP/1.1\r\n"s + host + "\r\n", 400},
      {"a query of several values", "GET /index.html?a=1&b=&c HTTP/1.1\r\n" + host + "\r\n", 200},
      {"an empty query", "GET /index.html? HTTP/1.1\r\n" + host + "\r\n", 200},
      {"HTTP/1.1 without Host", "GET /index.html HTTP/1.1\r\n\r\n", 400},
      {"HTTP/1.0 without Host", "GET /index.html HTTP/1.0\r\n\r\n", 200},
      {"two Host fields", get + "Host: example.org\r\n\r\n", 400},
      {"a folded field", get + "X-Note: one\r\n two\r\n\r\n", 400},
      {"a field folded by a tab after a bare LF", get + "X-Note: one\n\ttwo\r\n\r\n", 400},
      {"Transfer-Encoding beside Content-Length",
       "POST /index.html HTTP/1.1\r\n" + host + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"If-Match of another version", get + "If-Match: \"other\"\r\n\r\n", 412},
      {"If-Match of the weak form of its tag", get + "If-Match: W/" + tag + "\r\n\r\n", 412},
      {"If-Match of its tag among others", get + "If-Match: \"other\", " + tag + "\r\n\r\n", 200},
      {"If-Match of any version", get + "If-Match: *\r\n\r\n", 200},
      {"HEAD with If-Match of another version", "HEAD /index.html HTTP/1.1\r\n" + host + "If-Match: \"x\"\r\n\r\n",
       412},
      {"If-Unmodified-Since before the file's time",
       get + "If-Unmodified-Since: " + HttpDateOf(written, -1) + "\r\n\r\n", 412},
      {"If-Unmodified-Since its time", get + "If-Unmodified-Since: " + HttpDateOf(written) + "\r\n\r\n", 200},
      {"If-Unmodified-Since that is no date", get + "If-Unmodified-Since: yesterday\r\n\r\n", 200},
      {"If-Match decides before If-Unmodified-Since",
       get + "If-Match: *\r\nIf-Unmodified-Since: " + HttpDateOf(written, -1) + "\r\n\r\n", 200},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRawReply reply = RawRequest(port, c.Request, "127.0.0.1", true);
    EXPECT_EQ(reply.Status, c.Status) << reply.Head;
    EXPECT_EQ(reply.Body == FIndex.toStdString(), c.Status == 200 && c.Request.rfind("HEAD", 0) != 0);
  }
  EXPECT_EQ(RawGet(port, "/").Body, FIndex.toStdString());
}

// A client that holds the version a file is now (a browser reloading the
// preview, a phone opening it again) asks whether it has changed and gets
// 304, without the file and with the validators of the version it keeps:
// by the file's tag, strong or weak, by "*", or by the file's own date when
// it names no tag. Anything else gets the file. The conditions are weighed
// in the order of RFC 9110, 13.2.2: If-Match first, then If-None-Match (a
// range beside it is not looked at), a date only without a tag.
TEST_F(PreviewServerTest, AClientHoldingTheFilesVersionGetsNotModified)
{
  const int port = StartServer();
  const QDateTime written = SettledModification(FWww + QStringLiteral("/index.html"));
  const std::string largeDate = HttpDateOf(SettledModification(FWww + QStringLiteral("/app/files/large.bin")));
  const TRawReply plain = RawGet(port, "/index.html");
  const std::string tag = HeaderOf(plain, "ETag");
  const std::string date = HeaderOf(plain, "Last-Modified");
  ASSERT_EQ(date, HttpDateOf(written));
  const std::string largeTag = HeaderOf(RawGet(port, "/app/files/large.bin"), "ETag");
  ASSERT_FALSE(largeTag.empty());
  ASSERT_NE(largeTag, tag);
  struct TCase
  {
    const char* Name;
    std::string Request;
    int Status;
  };
  const std::string host = "Host: 127.0.0.1\r\nConnection: close\r\n";
  const std::string get = "GET /index.html HTTP/1.1\r\n" + host;
  const TCase cases[] = {
      {"its tag", get + "If-None-Match: " + tag + "\r\n", 304},
      {"its tag, weak", get + "If-None-Match: W/" + tag + "\r\n", 304},
      {"any version", get + "If-None-Match: *\r\n", 304},
      {"its tag among others", get + "If-None-Match: \"a,b\", W/\"c\"," + tag + "\r\n", 304},
      {"another tag", get + "If-None-Match: \"other\"\r\n", 200},
      {"the tag of another file", get + "If-None-Match: " + largeTag + "\r\n", 200},
      {"a tag cut short", get + "If-None-Match: " + tag.substr(0, tag.size() - 1) + "\r\n", 200},
      {"its date", get + "If-Modified-Since: " + date + "\r\n", 304},
      {"a later date", get + "If-Modified-Since: " + HttpDateOf(written, 1) + "\r\n", 200},
      {"an earlier date", get + "If-Modified-Since: " + HttpDateOf(written, -1) + "\r\n", 200},
      {"no date", get + "If-Modified-Since: yesterday\r\n", 200},
      {"another tag beside its date", get + "If-None-Match: \"other\"\r\nIf-Modified-Since: " + date + "\r\n", 200},
      {"its tag beside a range", get + "If-None-Match: " + tag + "\r\nRange: bytes=0-9\r\n", 304},
      {"another tag beside a range of its version",
       get + "If-None-Match: \"other\"\r\nRange: bytes=0-9\r\nIf-Range: " + tag + "\r\n", 206},
      {"HEAD, its tag", "HEAD /index.html HTTP/1.1\r\n" + host + "If-None-Match: " + tag + "\r\n", 304},
      {"HEAD, its date", "HEAD /index.html HTTP/1.1\r\n" + host + "If-Modified-Since: " + date + "\r\n", 304},
      {"a file sent from the open file, its tag",
       "GET /app/files/large.bin HTTP/1.1\r\n" + host + "If-None-Match: " + largeTag + "\r\n", 304},
      {"POST, its tag", "POST /index.html HTTP/1.1\r\n" + host + "If-None-Match: " + tag + "\r\n", 412},
      {"POST, its date", "POST /index.html HTTP/1.1\r\n" + host + "If-Modified-Since: " + date + "\r\n", 200},
      {"If-Match of another version first", get + "If-Match: \"other\"\r\nIf-None-Match: " + tag + "\r\n", 412},
      {"If-Match of any version, then its tag", get + "If-Match: *\r\nIf-None-Match: " + tag + "\r\n", 304},
      {"If-Unmodified-Since before its time first",
       get + "If-Unmodified-Since: " + HttpDateOf(written, -1) + "\r\nIf-None-Match: " + tag + "\r\n", 412},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRawReply reply = RawRequest(port, c.Request + "\r\n");
    ASSERT_EQ(reply.Status, c.Status) << reply.Head;
    if (c.Status == 304) {
      EXPECT_TRUE(reply.Body.empty());
      const bool large = c.Request.find("large.bin") != std::string::npos;
      EXPECT_EQ(HeaderOf(reply, "ETag"), large ? largeTag : tag);
      EXPECT_EQ(HeaderOf(reply, "Last-Modified"), large ? largeDate : date);
      EXPECT_TRUE(IsHttpDateNearNow(HeaderOf(reply, "Expires")));
      EXPECT_EQ(HeaderOf(reply, "Content-Type"), "");
      // A length, if any, is the one the file would have been sent with.
      const std::string length = HeaderOf(reply, "Content-Length");
      EXPECT_TRUE(length.empty() || length == std::to_string(large ? FLarge.size() : FIndex.size())) << length;
    } else if (c.Status == 200 && c.Request.rfind("GET", 0) == 0) {
      EXPECT_EQ(reply.Body, FIndex.toStdString());
    } else if (c.Status == 206) {
      EXPECT_EQ(reply.Body, FIndex.left(10).toStdString());
    }
  }

  // A 304 ends no connection: the next request on it is answered.
  TClientSocket kept(port);
  kept.Send("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nIf-None-Match: " + tag +
            "\r\n\r\nGET /app/scripts/app.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(kept.WaitFor("console.log('app');", AnswerPatience)) << kept.Received();
  EXPECT_EQ(kept.Received().rfind("HTTP/1.1 304", 0), 0u);
  EXPECT_FALSE(kept.Ended());
}

// What a client may send to name the version it holds: its date in any of
// the three forms of RFC 9110 (5.6.7), its tags spread over several lines
// of a list field. And a file written again in place, its old modification
// time given back (as cp -p, touch -r and unpackers do), is another
// version: the client holding the old one gets the new bytes and a new tag,
// never a 304 for what it no longer is. (The requests are sent as written:
// the HTTP client library of the tests reads a 304 that names its length,
// as RFC 9110 8.6 allows, as a body cut short.)
TEST_F(PreviewServerTest, AClientNamesItsVersionInEveryFormHttpAllows)
{
  const int port = StartServer();
  const QString path = FWww + QStringLiteral("/index.html");
  const QDateTime written = SettledModification(path);
  const TRawReply plain = RawGet(port, "/index.html");
  const std::string tag = HeaderOf(plain, "ETag");
  ASSERT_EQ(HeaderOf(plain, "Last-Modified"), HttpDateOf(written));
  struct TCase
  {
    const char* Name;
    std::string Fields;
    int Status;
  };
  const TCase cases[] = {
      {"its date", "If-Modified-Since: " + HttpDateOf(written) + "\r\n", 304},
      {"its date, RFC 850", "If-Modified-Since: " + HttpDateOf(written, 0, "rfc850") + "\r\n", 304},
      {"its date, asctime", "If-Modified-Since: " + HttpDateOf(written, 0, "asctime") + "\r\n", 304},
      {"a later date, RFC 850", "If-Modified-Since: " + HttpDateOf(written, 1, "rfc850") + "\r\n", 200},
      {"a later date, asctime", "If-Modified-Since: " + HttpDateOf(written, 1, "asctime") + "\r\n", 200},
      {"unmodified since before, asctime", "If-Unmodified-Since: " + HttpDateOf(written, -1, "asctime") + "\r\n",
       412},
      {"unmodified since its date, RFC 850", "If-Unmodified-Since: " + HttpDateOf(written, 0, "rfc850") + "\r\n",
       200},
      {"its tag on a second line", "If-None-Match: \"other\"\r\nIf-None-Match: " + tag + "\r\n", 304},
      {"its tag on a third line", "If-None-Match: \"a\", \"b\"\r\nIf-None-Match: \"c\"\r\nif-none-match: " + tag + "\r\n",
       304},
      {"other tags on two lines", "If-None-Match: \"a\"\r\nIf-None-Match: W/\"b\"\r\n", 200},
      {"If-Match of its tag on a second line", "If-Match: \"other\"\r\nIf-Match: " + tag + "\r\n", 200},
      {"If-Match of other tags on two lines", "If-Match: \"a\"\r\nIf-Match: \"b\"\r\n", 412},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRawReply reply =
        RawRequest(port, "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + c.Fields + "\r\n");
    EXPECT_EQ(reply.Status, c.Status) << reply.Head;
    EXPECT_EQ(reply.Body, c.Status == 200 ? FIndex.toStdString() : reply.Body);
    if (c.Status == 304) {
      EXPECT_TRUE(reply.Body.empty());
    }
  }

  // Written again in place, of the same size, its time given back: an HTTP
  // client holding the old version gets the new one.
  const QByteArray again = QByteArray(FIndex).replace("preview index", "PREVIEW INDEX");
  ASSERT_EQ(again.size(), FIndex.size());
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(again), again.size());
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
  }
  httplib::Client client("127.0.0.1", port);
  const auto rewritten = client.Get("/index.html", {{"If-None-Match", tag}});
  ASSERT_TRUE(rewritten) << httplib::to_string(rewritten.error()) << " (a 304 for the old version?)";
  EXPECT_EQ(rewritten->status, 200);
  EXPECT_EQ(rewritten->body, again.toStdString());
  EXPECT_NE(rewritten->get_header_value("ETag"), tag);
  EXPECT_EQ(rewritten->get_header_value("Last-Modified"), HttpDateOf(written));
}

// A client that sends its request in one write and closes its side at once
// is answered and its connection closed at once, every time: the end of its
// stream may come with the request, and must not be missed until the head
// deadline.
TEST_F(PreviewServerTest, HalfClosedClientsAreAnsweredAndClosedAtOnce)
{
  const int port = StartServer();
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string requests[] = {
      "GET / HTTP/1.1\r\n" + host + "\r\n",
      "GET /app/scripts/app.js HTTP/1.1\r\n" + host + "Range: bytes=0-3\r\n\r\n",
      "HEAD /app/files/middle.bin HTTP/1.1\r\n" + host + "\r\n",
      "GET /missing.txt HTTP/1.1\r\n" + host + "\r\n",
      "GET /../secret.txt HTTP/1.1\r\n" + host + "\r\n",
      "POST /index.html HTTP/1.1\r\n" + host + "Content-Length: 3\r\n\r\nabc",
      "GET /index.html HTTP/1.0\r\n\r\n",
      "GET / HTTP/1.1\r\n" + host + "\r\nGET /app/styles/fixed.css HTTP/1.1\r\n" + host + "\r\n",
  };
  for (int round = 0; round < 12; ++round) {
    TDeadlineWitness witness(port);
    for (const std::string& request : requests) {
      SCOPED_TRACE(std::to_string(round) + ": " + request.substr(0, request.find('\r')));
      const TRawReply reply = RawRequest(port, request, "127.0.0.1", true);
      EXPECT_GT(reply.Status, 0);
      // Requests sent before the close are all answered.
      if (request.find("fixed.css") != std::string::npos) {
        EXPECT_NE(reply.Body.find("body { margin: 0; }"), std::string::npos);
      }
      EXPECT_TRUE(witness.Open()) << "the end of the client's stream was missed until the head deadline";
    }
  }
}

TEST_F(PreviewServerTest, NotesTheFirstRequestOfEachRun)
{
  std::atomic<int> notices{0};
  FServer.OnRequest = [&](TPreviewServer* Sender) {
    EXPECT_EQ(Sender, &FServer);
    ++notices;
  };
  const int port = StartServer();
  EXPECT_FALSE(FServer.RequestServed());
  RawGet(port, "/missing");
  EXPECT_TRUE(FServer.RequestServed());
  EXPECT_EQ(notices, 1);

  FServer.Stop();
  StartServer();
  EXPECT_FALSE(FServer.RequestServed());
}

TEST_F(PreviewServerTest, RefusesToStartWithoutAFolderOrWithABadPort)
{
  QString error;
  EXPECT_FALSE(FServer.Start(FBase.filePath(QStringLiteral("no-such-www")), 0, error));
  EXPECT_TRUE(error.contains(QStringLiteral("no-such-www"))) << error.toStdString();
  EXPECT_FALSE(FServer.Start(FWww + QStringLiteral("/index.html"), 0, error));
  EXPECT_FALSE(FServer.Start(FWww, 70000, error));
  EXPECT_TRUE(error.contains(QStringLiteral("70000"))) << error.toStdString();
  EXPECT_FALSE(FServer.Start(FWww, -1, error));
  EXPECT_FALSE(FServer.IsActive());
}

// Media players seek, and phones' browsers play video at all, only with byte
// ranges: one range is answered with exactly its bytes, from a file read
// whole or sent from the open file alike.
TEST_F(PreviewServerTest, AnswersOneByteRangeWithExactlyThoseBytes)
{
  const int port = StartServer();
  QByteArray clip(10000, '\0');
  for (int i = 0; i < clip.size(); ++i)
    clip[i] = static_cast<char>((i * 7919) % 251);
  WriteBytes(FWww + QStringLiteral("/media/clip.mp4"), clip);
  // A part larger than what is read whole goes out from the open file.
  const QByteArray movie = Filled('m', 6 * 1024 * 1024);
  WriteBytes(FWww + QStringLiteral("/media/movie.webm"), movie);
  WriteBytes(FWww + QStringLiteral("/media/empty.mp3"), QByteArray());
  // A file a second and more old, whose time is a strong validator.
  const QDateTime written = SettledModification(FWww + QStringLiteral("/media/clip.mp4"));

  struct TCase
  {
    const char* Name;
    const char* Target;
    std::string Headers;
    int Status;
    qint64 First; // of the part; -1: the whole file
    qint64 Last;
  };
  const std::string movieSize = std::to_string(movie.size());
  const TCase cases[] = {
      {"first and last", "/media/clip.mp4", "Range: bytes=1000-1099\r\n", 206, 1000, 1099},
      {"the last n", "/media/clip.mp4", "Range: bytes=-100\r\n", 206, 9900, 9999},
      {"from a byte on", "/media/clip.mp4", "Range: bytes=9990-\r\n", 206, 9990, 9999},
      {"one byte", "/media/clip.mp4", "Range: bytes=0-0\r\n", 206, 0, 0},
      {"past the end, cut", "/media/clip.mp4", "Range: bytes=9000-20000\r\n", 206, 9000, 9999},
      {"more than the file from its end", "/media/clip.mp4", "Range: bytes=-20000\r\n", 206, 0, 9999},
      {"unit in capitals, blanks", "/media/clip.mp4", "Range:  BYTES=5-9 \r\n", 206, 5, 9},
      {"starts at the end", "/media/clip.mp4", "Range: bytes=10000-\r\n", 416, 0, 0},
      {"the last none", "/media/clip.mp4", "Range: bytes=-0\r\n", 416, 0, 0},
      {"of an empty file", "/media/empty.mp3", "Range: bytes=0-\r\n", 416, 0, 0},
      {"the last n of an empty file: all of it", "/media/empty.mp3", "Range: bytes=-5\r\n", 200, -1, -1},
      {"the last none of an empty file", "/media/empty.mp3", "Range: bytes=-0\r\n", 416, 0, 0},
      {"several", "/media/clip.mp4", "Range: bytes=0-1,5-6\r\n", 200, -1, -1},
      {"backwards", "/media/clip.mp4", "Range: bytes=9-5\r\n", 200, -1, -1},
      {"another unit", "/media/clip.mp4", "Range: items=0-5\r\n", 200, -1, -1},
      {"no range", "/media/clip.mp4", "Range: bytes=abc\r\n", 200, -1, -1},
      {"the version the client holds, by its date", "/media/clip.mp4",
       "Range: bytes=10-19\r\nIf-Range: " + HttpDateOf(written) + "\r\n", 206, 10, 19},
      {"a date after the file's names no version of it", "/media/clip.mp4",
       "Range: bytes=10-19\r\nIf-Range: " + HttpDateOf(written, 1) + "\r\n", 200, -1, -1},
      {"a date far ahead", "/media/clip.mp4", "Range: bytes=10-19\r\nIf-Range: Fri, 01 Jan 2100 00:00:00 GMT\r\n",
       200, -1, -1},
      {"file changed since the client's version", "/media/clip.mp4",
       "Range: bytes=10-19\r\nIf-Range: " + HttpDateOf(written, -1) + "\r\n", 200, -1, -1},
      {"a version by tag", "/media/clip.mp4", "Range: bytes=10-19\r\nIf-Range: \"v1\"\r\n", 200, -1, -1},
      {"from the open file, at an offset", "/media/movie.webm", "Range: bytes=1000-\r\n", 206, 1000,
       movie.size() - 1},
      {"from the open file, its end", "/media/movie.webm", "Range: bytes=-5000000\r\n", 206, movie.size() - 5000000,
       movie.size() - 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray& file = QByteArray(c.Target).contains("movie") ? movie
                             : QByteArray(c.Target).contains("empty") ? QByteArray()
                                                                       : clip;
    const TRawReply reply = RawRequest(port, std::string("GET ") + c.Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                                 c.Headers + "Connection: close\r\n\r\n");
    ASSERT_EQ(reply.Status, c.Status) << reply.Head;
    EXPECT_EQ(HeaderOf(reply, "Accept-Ranges"), "bytes");
    if (c.Status == 416) {
      EXPECT_EQ(HeaderOf(reply, "Content-Range"), "bytes */" + std::to_string(file.size()));
      continue;
    }
    const QByteArray expected = c.First < 0 ? file : file.mid(c.First, c.Last - c.First + 1);
    EXPECT_TRUE(reply.Body == expected.toStdString()) << reply.Body.size() << " bytes instead of " << expected.size();
    EXPECT_EQ(HeaderOf(reply, "Content-Length"), std::to_string(expected.size()));
    if (c.Status == 206)
      EXPECT_EQ(HeaderOf(reply, "Content-Range"), "bytes " + std::to_string(c.First) + '-' +
                                                      std::to_string(c.Last) + '/' + std::to_string(file.size()));
    else
      EXPECT_EQ(HeaderOf(reply, "Content-Range"), "");
  }

  // Only a GET has ranges: HEAD and POST get the whole file.
  for (const char* method : {"HEAD", "POST"}) {
    SCOPED_TRACE(method);
    const TRawReply reply = RawRequest(port, std::string(method) +
                                                 " /media/clip.mp4 HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: "
                                                 "bytes=0-9\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(HeaderOf(reply, "Content-Length"), "10000");
  }
}

// Every range a client can send, made by a generator: one range gets its
// bytes (206), one past the end 416, anything else the whole file; the
// answer's length, range and body always agree.
TEST_F(PreviewServerTest, RangesAnswerExactlyTheirBytesGenerated)
{
  const int port = StartServer();
  for (const quint32 seed : GeneratorSeeds(20261213)) {
    std::mt19937 random(seed);
    const auto below = [&random](qint64 Bound) {
      return Bound <= 0 ? qint64(0) : qint64(std::uniform_int_distribution<qint64>(0, Bound - 1)(random));
    };
    // Files of the sizes where ranges go wrong: none, one byte, small, and
    // one sent from the open file.
    const qint64 sizes[] = {0, 1, 1 + below(20000), TPreviewServer::WholeReadLimit + 1 + below(100000)};
    std::vector<QByteArray> files;
    for (size_t i = 0; i < std::size(sizes); ++i) {
      QByteArray data(static_cast<int>(sizes[i]), '\0');
      for (qint64 j = 0; j < sizes[i]; ++j)
        data[j] = static_cast<char>(random());
      WriteBytes(FWww + QStringLiteral("/gen/%1.bin").arg(i), data);
      files.push_back(data);
    }
    for (int n = 0; n < 200; ++n) {
      const size_t which = static_cast<size_t>(below(static_cast<qint64>(files.size())));
      const QByteArray& file = files[which];
      const qint64 size = file.size();
      // A position near where it matters: the start, the end, past it, or
      // a number larger than any file.
      const auto position = [&]() -> std::string {
        switch (below(6)) {
        case 0: return "0";
        case 1: return std::to_string(std::max<qint64>(size - 1, 0));
        case 2: return std::to_string(size + below(3));
        case 3: return "99999999999999999999999";
        default: return std::to_string(below(size + 2));
        }
      };
      const auto value = [](const std::string& Number) {
        return Number.size() > 18 ? std::numeric_limits<qint64>::max() : std::stoll(Number);
      };
      std::string header;
      qint64 first = -1, last = -1; // expected part; -1: the whole file
      bool unsatisfiable = false;
      switch (below(6)) {
      case 0: { // a-b
        const std::string a = position(), b = position();
        header = "bytes=" + a + "-" + b;
        if (value(b) >= value(a)) {
          unsatisfiable = value(a) >= size;
          first = value(a);
          last = std::min(value(b), size - 1);
        }
        break;
      }
      case 1: { // a-
        const std::string a = position();
        header = "bytes=" + a + "-";
        unsatisfiable = value(a) >= size;
        first = value(a);
        last = size - 1;
        break;
      }
      case 2: { // -n
        const std::string count = position();
        header = "bytes=-" + count;
        unsatisfiable = value(count) == 0;
        first = size == 0 ? -1 : value(count) >= size ? 0 : size - value(count);
        last = size - 1;
        break;
      }
      case 3: header = "bytes=" + position() + "-" + position() + "," + position() + "-"; break;
      case 4: header = std::vector<std::string>{"bytes=", "bytes=-", "bytes=1-2-3", "byte=0-1", "bytes=x-1"}[below(5)]; break;
      default: header = "bytes= " + position() + "-"; // white space after the unit: still a range
        first = value(header.substr(7, header.size() - 8));
        unsatisfiable = first >= size;
        last = size - 1;
        break;
      }
      if (unsatisfiable)
        first = last = -1;
      const std::string trace = "seed " + std::to_string(seed) + ", file of " + std::to_string(size) +
                                " bytes, Range: " + header;
      SCOPED_TRACE(trace);
      const TRawReply reply = RawRequest(port, "GET /gen/" + std::to_string(which) + ".bin HTTP/1.1\r\nHost: "
                                                 "127.0.0.1\r\nRange: " + header + "\r\nConnection: close\r\n\r\n");
      if (unsatisfiable) {
        ASSERT_EQ(reply.Status, 416);
        ASSERT_EQ(HeaderOf(reply, "Content-Range"), "bytes */" + std::to_string(size));
        continue;
      }
      const bool part = first >= 0;
      ASSERT_EQ(reply.Status, part ? 206 : 200) << reply.Head;
      const QByteArray expected = part ? file.mid(first, last - first + 1) : file;
      ASSERT_EQ(HeaderOf(reply, "Content-Length"), std::to_string(expected.size()));
      ASSERT_TRUE(reply.Body == expected.toStdString()) << reply.Body.size() << " bytes";
      ASSERT_EQ(HeaderOf(reply, "Content-Range"),
                part ? "bytes " + std::to_string(first) + '-' + std::to_string(last) + '/' + std::to_string(size)
                     : std::string());
    }
  }
}

// HEAD asks for the header only: the file is not read (the bytes this
// process reads from files stay where they were), and the kept-alive
// connection goes on.
TEST_F(PreviewServerTest, HeadSendsTheGetAnswersHeaderWithoutReadingTheFile)
{
  const int port = StartServer();
  const auto bytesRead = [] {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
      if (name == "rchar:")
        return value;
    return -1LL;
  };
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  for (const auto& [target, size] : {std::pair{"/app/files/middle.bin", FMiddle.size()},
                                     std::pair{"/app/files/large.bin", FLarge.size()}}) {
    SCOPED_TRACE(target);
    const long long before = bytesRead();
    for (int i = 0; i < 5; ++i) {
      const auto head = client.Head(target);
      ASSERT_TRUE(head);
      EXPECT_EQ(head->status, 200);
      EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(size));
      EXPECT_EQ(head->get_header_value("Content-Type"), "application/octet-stream");
      EXPECT_EQ(head->get_header_value("Accept-Ranges"), "bytes");
      EXPECT_TRUE(head->body.empty());
    }
    EXPECT_LT(bytesRead() - before, size / 2) << "bytes read from files for five HEAD requests";
  }
  // The connection goes on after a HEAD: the next request on it is answered.
  TClientSocket kept(port);
  kept.Send("HEAD /app/files/middle.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
            "GET /app/scripts/app.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(kept.WaitFor("console.log('app');", AnswerPatience)) << kept.Received();
  EXPECT_FALSE(kept.Ended());
}

// A file cut short while its answer goes out (a compile truncating it in
// place): the client cannot get what was promised, and its connection ends
// at once instead of waiting for the idle limit with no bytes.
TEST_F(PreviewServerTest, AFileCutShortWhileItIsSentEndsItsConnectionAtOnce)
{
  const int port = StartServer();
  struct TCase
  {
    const char* Name;
    int Size;
    // Clients that read nothing of files of the same size first, holding
    // the budget of answers read whole: the file then goes out from the open
    // file. Each asks a file of its own: a version read whole once is kept
    // and sent again from the same bytes once it has settled (as it has on a
    // busy machine by the last holders), and then holds no more of the
    // budget.
    int BudgetHolders;
  };
  const int wholeLimit = static_cast<int>(TPreviewServer::WholeReadLimit);
  const TCase cases[] = {
      {"a file sent from the open file", 6 * 1024 * 1024, 0},
      {"a file past the budget of answers read whole", wholeLimit - 100,
       static_cast<int>(TPreviewServer::WholeReadBudget / (wholeLimit - 100))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = FWww + QStringLiteral("/app/files/cut.bin");
    WriteBytes(path, Filled('c', c.Size));
    const std::string request = "GET /app/files/cut.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<TClientSocket>> holders;
    for (int i = 0; i < c.BudgetHolders; ++i) {
      const std::string name = "/app/files/held" + std::to_string(i) + ".bin";
      WriteBytes(FWww + QString::fromStdString(name), Filled('h', c.Size));
      const std::string held = "GET " + name + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
      holders.push_back(std::make_unique<TClientSocket>(port, 16 * 1024));
      ASSERT_EQ(holders.back()->Send(held), held.size());
      ASSERT_TRUE(holders.back()->WaitForAnswer(AnswerPatience));
    }
    // The answer has begun, and the reader has taken none of it: what is
    // under way fills a few buffers, far from the whole file.
    TClientSocket reader(port, 16 * 1024);
    ASSERT_EQ(reader.Send(request), request.size());
    ASSERT_TRUE(reader.WaitForAnswer(AnswerPatience));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    TDeadlineWitness witness(port);
    QFile file(path);
    ASSERT_TRUE(file.resize(1000));
    EXPECT_TRUE(reader.WaitForEnd(AnswerPatience));
    EXPECT_TRUE(witness.Open()) << "the connection waited for the idle limit";
    const std::string& received = reader.Received();
    EXPECT_LT(received.size() - received.find("\r\n\r\n") - 4, static_cast<size_t>(c.Size));
    QFile::remove(path);
  }
  EXPECT_EQ(RawGet(port, "/").Body, FIndex.toStdString());
}

// RFC 9112 asks a server to accept a target in absolute form, as a client
// sends it through a proxy: only its path counts.
TEST_F(PreviewServerTest, AnswersATargetInAbsoluteForm)
{
  const int port = StartServer();
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  struct TCase
  {
    std::string Target;
    int Status;
    std::string Body;
  };
  const TCase cases[] = {
      {origin + "/index.html", 200, FIndex.toStdString()},
      {"HTTP://phone.local:8888/app/scripts/app.js", 200, "console.log('app');"},
      {origin, 200, FIndex.toStdString()},
      {origin + "?v=3", 200, FIndex.toStdString()},
      {"https://127.0.0.1/app/scripts/app.js?x=/../", 200, "console.log('app');"},
      {origin + "/app/../../secret.txt", 400, ""},
      {origin + "/missing.js", 404, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Target);
    const TRawReply reply = RawGet(port, c.Target);
    EXPECT_EQ(reply.Status, c.Status);
    if (c.Status == 200) {
      EXPECT_EQ(reply.Body, c.Body);
    }
    EXPECT_EQ(reply.Body.find(SecretMarker.toStdString()), std::string::npos);
  }
}

// A start that cannot complete (the process has no descriptor left for the
// server's event threads) says why and keeps nothing: no descriptor, no
// port; once descriptors are free again, a start works.
TEST_F(PreviewServerTest, AStartThatCannotCompleteSaysWhyAndHoldsNothing)
{
  const auto openDescriptors = [] {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
  };
  const qsizetype before = openDescriptors();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Every descriptor below a low limit taken, then one given back: the
  // listening socket gets it, the event threads get none.
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(before + 64);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fillers;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    fillers.push_back(fd);
  ASSERT_FALSE(fillers.empty());
  ::close(fillers.back());
  fillers.pop_back();

  QString error;
  const bool started = FServer.Start(FWww, 0, error);
  for (const int fd : fillers)
    ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_FALSE(started);
  EXPECT_FALSE(FServer.IsActive());
  EXPECT_TRUE(error.startsWith(QStringLiteral("The preview server cannot listen on port"))) << error.toStdString();
  EXPECT_EQ(openDescriptors(), before) << "descriptors kept by the failed start";
  const int port = StartServer();
  EXPECT_EQ(RawGet(port, "/").Body, FIndex.toStdString());
}

// Every target a generator makes of pieces that go wrong (climbing,
// encoded separators, NUL, absolute forms, queries) is refused or names a
// document inside the folder; and a target in absolute form names the same
// document as its path alone.
TEST(PreviewRequestDocument, TargetsNeverNameADocumentOutsideTheFolderGenerated)
{
  using Vantaro::Designtime::PreviewRequest::DocumentOf;
  const char* const pieces[] = {"app", "..", ".", "%2e%2e", "%2E.", ".%2e", "a%2fb", "b%5Cc", "x\\y", "%00",
                                "%zz", "%", "%2", "caf%C3%A9", "", "index.html", "...", "..%2f", "%2e"};
  const char* const origins[] = {"http://h", "HTTP://h:1", "https://user@h:8888", "http://[::1]:80"};
  const char* const tails[] = {"", "?q=/../x", "#/..", "?a=%00"};
  for (const quint32 seed : GeneratorSeeds(7341)) {
    std::mt19937 random(seed);
    for (int n = 0; n < 5000; ++n) {
      std::string path;
      const int count = 1 + static_cast<int>(random() % 5);
      for (int i = 0; i < count; ++i)
        path += std::string("/") + pieces[random() % std::size(pieces)];
      path += tails[random() % std::size(tails)];
      SCOPED_TRACE("seed " + std::to_string(seed) + ", target " + path);
      std::string document;
      const int status = DocumentOf(path, document);
      ASSERT_TRUE(status == 0 || status == 400) << status;
      if (status == 0) {
        ASSERT_EQ(document.front(), '/');
        ASSERT_EQ(document.find('\0'), std::string::npos);
        ASSERT_EQ(document.find('\\'), std::string::npos);
        ASSERT_EQ(("/" + document + "/").find("/../"), std::string::npos) << document;
      }
      std::string absolute;
      ASSERT_EQ(DocumentOf(origins[random() % std::size(origins)] + path, absolute), status);
      ASSERT_EQ(absolute, status == 0 ? document : std::string());
    }
  }
}

// A date in any of the three forms RFC 9110 (5.6.7) asks a recipient to
// read names the same moment; a two-digit year that would lie more than 50
// years ahead is the century before. Anything else is no date.
TEST(PreviewRequestDate, ReadsEachFormOfAnHttpDate)
{
  using Vantaro::Designtime::PreviewRequest::ParseHttpDate;
  struct TCase
  {
    const char* Text;
    bool Date;
    std::time_t Time;
  };
  const TCase cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", true, 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", true, 784111777},
      {"Sun Nov  6 08:49:37 1994", true, 784111777},
      {"  Sun, 06 Nov 1994 08:49:37 GMT ", true, 784111777},
      {"Thu Jun 10 08:00:00 2021", true, 1623312000},
      {"Friday, 01-Jan-99 00:00:00 GMT", true, 915148800},
      {"Tuesday, 01-Jan-30 00:00:00 GMT", true, 1893456000},
      {"Sun, 06 Nov 1994 08:49:37 UTC", false, 0},
      {"Sun, 6 Nov 1994 08:49:37 GMT", false, 0},
      {"Sunday, 06-Nov-1994 08:49:37 GMT", false, 0},
      {"Sun, 06-Nov-94 08:49:37 GMT", false, 0},
      {"Sun Nov 6 08:49:37 1994", false, 0},
      {"Sun Nov  6 08:49:37 1994 GMT", false, 0},
      {"Sun, 06 Nov 1994 24:49:37 GMT", false, 0},
      {"Sun, 06 Nov 1994 08:49 GMT", false, 0},
      {"Xyz, 06 Nov 1994 08:49:37 GMT", false, 0},
      {"yesterday", false, 0},
      {"", false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::time_t time = -1;
    EXPECT_EQ(ParseHttpDate(c.Text, time), c.Date);
    if (c.Date) {
      EXPECT_EQ(time, c.Time);
    }
  }
}

// A file's version is named to clients by its identity as it was looked at,
// and only once no write can leave that identity as it is: a file changed
// in the step of its clock that the look began in (a whole second on many
// file systems) gets no validators, so that no client is told later that a
// write within that step is the version it holds; a look once the step has
// passed names it, and a write in place, its size and time put back, names
// another.
TEST(PreviewRequestVersion, OnlyAVersionNoWriteCanHideIsNamedToClients)
{
  using namespace Vantaro::Designtime::PreviewRequest;
  using Vantaro::Shared::TFileIdentity;
  const auto statusOf = [](std::string Field, std::string Value, const TVersion& Version) {
    const TFieldReader reader = [&](std::string_view Name, bool, std::string& Read) {
      Read = Value;
      return Name == Field;
    };
    return ConditionsStatus(reader, "GET", Version);
  };
  // A file written at 08:00:00 (its change on a clock of whole seconds, or
  // of nanoseconds, its times stamped by the write), as it was looked at.
  const auto writtenAt = [](timespec Written) {
    struct stat file {};
    file.st_dev = 8;
    file.st_ino = 1234;
    file.st_size = 5000;
    file.st_mtim = file.st_ctim = Written;
    return file;
  };
  const auto versionOf = [](const struct stat& File, timespec Looked, std::time_t Now) {
    return VersionOf(TFileIdentity::Of(File), TFileIdentity::Settled(File, Looked), Now);
  };
  const TVersion known = versionOf(writtenAt({1623312000, 0}), {1623312002, 0}, 1623312002);
  ASSERT_TRUE(known.Known);
  const std::string date = "Thu, 10 Jun 2021 08:00:00 GMT";
  EXPECT_EQ(known.LastModified, date);
  struct TCase
  {
    const char* Name;
    timespec Written;
    timespec Looked;
    bool Named;
  };
  const TCase cases[] = {
      {"whole seconds, looked at in the second of the change", {1623312000, 0}, {1623312000, 900000000}, false},
      {"whole seconds, looked at a second after", {1623312000, 0}, {1623312001, 500000000}, false},
      {"whole seconds, looked at two seconds after", {1623312000, 0}, {1623312002, 0}, true},
      {"nanoseconds, looked at in the same nanosecond", {1623312000, 123456789}, {1623312000, 123456789}, false},
      {"nanoseconds, looked at a nanosecond after", {1623312000, 123456789}, {1623312000, 123456790}, true},
      {"milliseconds, looked at within the millisecond", {1623312000, 123000000}, {1623312000, 123999999}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TVersion version = versionOf(writtenAt(c.Written), c.Looked, 1623312010);
    EXPECT_EQ(version.Known, c.Named);
    EXPECT_EQ(version.Tag.empty(), !c.Named) << version.Tag;
    EXPECT_EQ(version.LastModified.empty(), !c.Named);
    // The client holds the version named at 08:00:02, or a date alone.
    EXPECT_EQ(statusOf("If-None-Match", known.Tag, version), c.Named && c.Written.tv_nsec == 0 ? 304u : 0u);
    EXPECT_EQ(statusOf("If-Modified-Since", date, version), c.Named ? 304u : 0u);
    EXPECT_EQ(statusOf("If-None-Match", "*", version), 304u);
    EXPECT_EQ(IfRangeHolds(known.Tag, version), c.Named && c.Written.tv_nsec == 0);
    EXPECT_EQ(IfRangeHolds(date, version), c.Named);
  }
}

// A date names one version only while the file's times show that the
// version is the one that date was first given to: once the file changed
// after the modification its time shows (its change stamped later by more
// than a step of its clock: cp -p, tar x, rsync -a and touch -d set the
// time back on other bytes), or within the second of the answer, the same
// date may stand on other bytes. No condition of a date alone then takes
// the file for the client's: If-Modified-Since gets the file, If-Range the
// whole file, and If-Unmodified-Since weighs the file's last change. Its
// tag, the identity, still names it.
TEST(PreviewRequestVersion, ADateNamesAVersionOnlyWhileItsTimesShowItWasNotSetBack)
{
  using namespace Vantaro::Designtime::PreviewRequest;
  using Vantaro::Shared::TFileIdentity;
  const std::time_t day = 1623312000; // Thu, 10 Jun 2021 08:00:00 GMT
  struct TCase
  {
    const char* Name;
    timespec Modified;
    timespec Changed;
    std::time_t Now;
    bool Strong;
  };
  const TCase cases[] = {
      {"written once, nanoseconds", {day, 123456789}, {day, 123456789}, day + 10, true},
      {"written once, whole seconds", {day, 0}, {day, 0}, day + 10, true},
      {"renamed a step of ten nanoseconds later", {day, 123456789}, {day, 123456790}, day + 10, true},
      {"renamed a second later on a clock of whole seconds", {day, 0}, {day + 1, 0}, day + 10, true},
      {"renamed 4 ms later", {day, 123456789}, {day, 127456789}, day + 10, false},
      {"its time set back a month (touch -d, cp -p)", {day - 30 * 86400, 0}, {day, 417000000}, day + 10, false},
      {"its time set back, whole seconds (tar x)", {day - 3, 0}, {day, 0}, day + 10, false},
      {"answered in the second it was written", {day, 123456789}, {day, 123456789}, day, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    struct stat file {};
    file.st_dev = 8;
    file.st_ino = 1234;
    file.st_size = 5000;
    file.st_mtim = c.Modified;
    file.st_ctim = c.Changed;
    const TVersion version = VersionOf(TFileIdentity::Of(file), true, c.Now);
    ASSERT_TRUE(version.Known);
    const std::string date = HttpDate(c.Modified.tv_sec);
    EXPECT_EQ(version.LastModified, date);
    EXPECT_EQ(version.LastModifiedIsStrong, c.Strong);
    const auto statusOf = [&version](std::string Field, std::string Value) {
      const TFieldReader reader = [&](std::string_view Name, bool, std::string& Read) {
        Read = Value;
        return Name == Field;
      };
      return ConditionsStatus(reader, "GET", version);
    };
    EXPECT_EQ(statusOf("If-Modified-Since", date), c.Strong ? 304u : 0u);
    EXPECT_EQ(IfRangeHolds(date, version), c.Strong);
    EXPECT_TRUE(IfRangeHolds(version.Tag, version));
    EXPECT_EQ(statusOf("If-None-Match", version.Tag), 304u);
    // Unmodified since its date: so it claims; a change set back came later.
    const bool setBack = c.Changed.tv_sec - c.Modified.tv_sec > 2;
    EXPECT_EQ(statusOf("If-Unmodified-Since", date), setBack ? 412u : 0u);
    EXPECT_EQ(statusOf("If-Unmodified-Since", HttpDate(c.Changed.tv_sec)), 0u);
  }
}

// Only a head the server can answer without its full reading is plain: a
// GET or HEAD over HTTP/1.1 with one Host and no field that asks for a
// part, announces a body or breaks the field syntax. Conditions are plain:
// a reload sends them, and the server reads them from the head as it is.
TEST(PreviewRequestPlainHead, OnlyAHeadWithoutRangesOrBodyIsPlain)
{
  struct TCase
  {
    const char* Name;
    std::string Head;
    bool Plain;
  };
  const std::string host = "Host: 127.0.0.1\r\n";
  const std::string get = "GET /app/app.js?v=2 HTTP/1.1\r\n";
  const TCase cases[] = {
      {"a browser's GET", get + host + "Accept: */*\r\nUser-Agent: x/1 (y; z)\r\nConnection: keep-alive\r\n\r\n", true},
      {"HEAD, the host in lower case", "HEAD / HTTP/1.1\r\nhost:h\r\n\r\n", true},
      {"a tab in a value", get + host + "Accept:\t*/*\r\n\r\n", true},
      {"POST", "POST / HTTP/1.1\r\n" + host + "\r\n", false},
      {"lower-case method", "get / HTTP/1.1\r\n" + host + "\r\n", false},
      {"HTTP/1.0", "GET / HTTP/1.0\r\n" + host + "\r\n", false},
      {"no Host", get + "Accept: */*\r\n\r\n", false},
      {"two Hosts", get + host + host + "\r\n", false},
      {"a range", get + host + "Range: bytes=0-9\r\n\r\n", false},
      {"If-Range", get + host + "IF-RANGE: \"x\"\r\n\r\n", true},
      {"If-Match", get + host + "If-Match: *\r\n\r\n", true},
      {"If-Unmodified-Since", get + host + "If-Unmodified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n\r\n", true},
      {"a browser's reload", get + host + "If-None-Match: \"a\"\r\nIf-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n"
                             "Cache-Control: max-age=0\r\n\r\n", true},
      {"a body", get + host + "Content-Length: 0\r\n\r\n", false},
      {"chunked", get + host + "transfer-encoding: chunked\r\n\r\n", false},
      {"Expect", get + host + "Expect: 100-continue\r\n\r\n", false},
      {"a folded line", get + host + "X-A: 1\r\n folded\r\n\r\n", false},
      {"a blank before the colon", get + "Host : h\r\n\r\n", false},
      {"a line without a colon", get + host + "junk\r\n\r\n", false},
      {"a NUL in the target", std::string("GET /a\0b HTTP/1.1\r\n", 20) + host + "\r\n", false},
      {"a control character in a value", get + host + "X-A: \x01\r\n\r\n", false},
      {"a bare line feed", get + host + "X-A: 1\nX-B: 2\r\n\r\n", false},
      {"a head not ended", get + host, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Vantaro::Designtime::PreviewRequest::IsPlainHead(c.Head), c.Plain) << c.Name;
}

// The one reading of a request line, with room and without: the target is
// what lies between the method's blank and the version's, as the server
// library takes it (a target with a blank in it names a file of that name).
TEST(PreviewRequestPlainHead, ARequestLineIsReadAsTheLibraryReadsIt)
{
  using Vantaro::Designtime::PreviewRequest::RequestLineOf;
  using Vantaro::Designtime::PreviewRequest::TRequestLine;
  struct TCase
  {
    const char* Line;
    bool Read;
    const char* Method;
    const char* Target;
    const char* Version;
  };
  const TCase cases[] = {
      {"GET /index.html HTTP/1.1", true, "GET", "/index.html", "HTTP/1.1"},
      {"GET /a b HTTP/1.1", true, "GET", "/a b", "HTTP/1.1"},
      {"HEAD http://h:1/x?q=1 HTTP/1.0", true, "HEAD", "http://h:1/x?q=1", "HTTP/1.0"},
      {"GET /index.html HTTP/1.1 ", true, "GET", "/index.html HTTP/1.1", ""},
      {"GET /index.html", false, "", "", ""},
      {"GET", false, "", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    TRequestLine line;
    ASSERT_EQ(RequestLineOf(c.Line, line), c.Read);
    if (c.Read) {
      EXPECT_EQ(line.Method, c.Method);
      EXPECT_EQ(line.Target, c.Target);
      EXPECT_EQ(line.Version, c.Version);
    }
  }
}

// A plain head's field as the conditions read it: the first line's value,
// or a list's lines joined, any letter case of its name, without the
// blanks around each value; the request line and the blank line that ends
// the head are no fields.
TEST(PreviewRequestPlainHead, AFieldIsReadAsTheServerReadsItWithRoom)
{
  const std::string head = "GET /If-Match:x HTTP/1.1\r\nHost: h\r\nif-none-match:  \"a\" \r\nX-Other: 1\r\n"
                           "If-None-Match: \"b\", W/\"c\"\r\nIF-MODIFIED-SINCE:\tone\r\nIf-Modified-Since: two\r\n\r\n";
  struct TCase
  {
    const char* Name;
    bool List;
    bool Found;
    const char* Value;
  };
  const TCase cases[] = {
      {"If-None-Match", true, true, "\"a\", \"b\", W/\"c\""},
      {"If-None-Match", false, true, "\"a\""},
      {"If-Modified-Since", false, true, "one"},
      {"If-Match", true, false, ""},
      {"Host", false, true, "h"},
      {"X-Oth", false, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.List ? " as a list" : ""));
    std::string value = "left over";
    EXPECT_EQ(Vantaro::Designtime::PreviewRequest::PlainHeadField(head, c.Name, c.List, value), c.Found);
    EXPECT_EQ(value, c.Value);
  }
}

TEST(PreviewServerContentType, FollowsTheExtensionInAnyCaseWithACharsetForTextOnly)
{
  struct TCase
  {
    const char* Name;
    const char* Type;
  };
  // A charset with text only: on a binary type browsers refuse the answer
  // where they check the type (WebAssembly's streaming compile).
  const TCase cases[] = {
      {"index.HTML", "text/html; charset=UTF-8"},
      {"app.Js", "text/javascript; charset=UTF-8"},
      {"a.mjs", "text/javascript; charset=UTF-8"},
      {"b.json", "application/json; charset=UTF-8"},
      {"m.webmanifest", "application/manifest+json; charset=UTF-8"},
      {"c.svg", "image/svg+xml; charset=UTF-8"},
      {"x.XHTML", "application/xhtml+xml; charset=UTF-8"},
      {"s.css", "text/css; charset=UTF-8"},
      {"e.wasm", "application/wasm"},
      {"d.woff2", "font/woff2"},
      {"p.PNG", "image/png"},
      {"v.mp4", "video/mp4"},
      {"a.mp3", "audio/mpeg"},
      {"f.pdf", "application/pdf"},
      {"noextension", "application/octet-stream"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Vantaro::Designtime::PreviewRequest::ContentTypeOf(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Type)) << c.Name;
}

} // namespace OWN
} // namespace
