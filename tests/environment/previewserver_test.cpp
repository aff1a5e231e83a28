// The preview server over a real folder, reached on 127.0.0.1 and on another
// local address: what it sends, what it refuses, and that starting and
// stopping never leave a port held or a thread hanging.
#include "designtime/shell/previewserver.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QNetworkInterface>
#include <QSaveFile>
#include <QTimeZone>
#include <QTemporaryDir>

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Vantaro::Designtime::TPreviewServer;

namespace {

const QByteArray SecretMarker = "TOP-SECRET-beside-the-served-folder";

void WriteFile(const QString& Path, const QByteArray& Data)
{
  QDir().mkpath(QFileInfo(Path).path());
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
  file.write(Data);
}

// A replacement as the compiler writes it: a new file renamed over the old.
void ReplaceFile(const QString& Path, const QByteArray& Data)
{
  QSaveFile file(Path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(Data);
    file.commit();
  }
}

QByteArray Filled(char Letter, int Size)
{
  QByteArray data(Size, Letter);
  data.prepend(QByteArray("begin-") + Letter);
  data.append(QByteArray("end-") + Letter);
  return data;
}

struct TRawReply
{
  int Status = -1;
  std::string Head;
  std::string Body;
};

// Sends a request exactly as written (no client tidies the target up) and
// reads the reply to the end of the connection.
TRawReply RawRequest(int Port, const std::string& Request, const std::string& Address = "127.0.0.1")
{
  TRawReply reply;
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  ::inet_pton(AF_INET, Address.c_str(), &address.sin_addr);
  timeval timeout{5, 0};
  ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return reply;
  }
  ::send(sock, Request.data(), Request.size(), MSG_NOSIGNAL);
  std::string data;
  char buffer[8192];
  ssize_t got;
  while ((got = ::recv(sock, buffer, sizeof buffer, 0)) > 0)
    data.append(buffer, static_cast<size_t>(got));
  ::close(sock);
  const size_t end = data.find("\r\n\r\n");
  if (data.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos)
    return reply;
  reply.Status = std::stoi(data.substr(9, 3));
  reply.Head = data.substr(0, end);
  reply.Body = data.substr(end + 4);
  return reply;
}

TRawReply RawGet(int Port, const std::string& Target, const std::string& Address = "127.0.0.1")
{
  return RawRequest(Port, "GET " + Target + " HTTP/1.1\r\nHost: " + Address + "\r\nConnection: close\r\n\r\n",
                    Address);
}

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

class PreviewServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FBase.isValid());
    FWww = FBase.filePath(QStringLiteral("www"));
    FIndex = "<!DOCTYPE html><html><body>preview index</body></html>";
    WriteFile(FWww + QStringLiteral("/index.html"), FIndex);
    WriteFile(FWww + QStringLiteral("/app/scripts/app.js"), "console.log('app');");
    WriteFile(FWww + QStringLiteral("/app/scripts/module.MJS"), "export const a = 1;");
    WriteFile(FWww + QStringLiteral("/app/styles/fixed.css"), "body { margin: 0; }");
    WriteFile(FWww + QStringLiteral("/app/files/logo.png"), "\x89PNG\r\n\x1a\n-not-really");
    WriteFile(FWww + QStringLiteral("/manifest.webmanifest"), "{}");
    WriteFile(FWww + QStringLiteral("/data.unknownext"), "raw");
    WriteFile(FWww + QStringLiteral("/empty.txt"), QByteArray());
    WriteFile(FWww + QString::fromUtf8("/my file \xC3\xA9.txt"), "spaced and accented");
    FLarge = Filled('L', 1024 * 1024);
    WriteFile(FWww + QStringLiteral("/app/files/large.bin"), FLarge);
    WriteFile(FBase.filePath(QStringLiteral("secret.txt")), SecretMarker);
    WriteFile(FBase.filePath(QStringLiteral("outside/secret.js")), SecretMarker);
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
      {"/app/files/logo.png", "app/files/logo.png", "image/png; charset=UTF-8"},
      {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json; charset=UTF-8"},
      {"/data.unknownext", "data.unknownext", "application/octet-stream; charset=UTF-8"},
      {"/empty.txt", "empty.txt", "text/plain; charset=UTF-8"},
      {"/my%20file%20%C3%A9.txt", "my file \xC3\xA9.txt", "text/plain; charset=UTF-8"},
      {"/app/files/large.bin", "app/files/large.bin", "application/octet-stream; charset=UTF-8"},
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
    EXPECT_TRUE(IsHttpDateNearNow(reply->get_header_value("Last-Modified")));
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

// None of these may answer with a file outside the served folder; each is
// refused with the status that says why.
TEST_F(PreviewServerTest, AnswersOnEveryLocalAddress)
{
  const int port = StartServer();
  const std::vector<std::string> addresses = LocalAddresses();
  ASSERT_GE(addresses.size(), 2u) << "this machine has no address but the loopback one";
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    const TRawReply reply = RawGet(port, "/", address);
    EXPECT_EQ(reply.Status, 200);
    EXPECT_EQ(reply.Body, FIndex.toStdString());
  }
  EXPECT_EQ(FServer.Url(), QStringLiteral("http://127.0.0.1:%1").arg(port));
}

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
  // shows in the length or the end marker.
  const QByteArray smallVersions[] = {Filled('a', 3000), Filled('b', 5000)};
  const QByteArray largeVersions[] = {Filled('c', 400 * 1024), Filled('d', 900 * 1024)};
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
// (which a client delays by up to 40 ms), every file would take that long.
TEST_F(PreviewServerTest, KeptAliveConnectionAnswersSmallFilesWithoutDelay)
{
  const int port = StartServer();
  const QByteArray file = Filled('k', 1024);
  WriteFile(FWww + QStringLiteral("/app/scripts/small.js"), file);
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  std::vector<double> times;
  for (int i = 0; i < 50; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = client.Get("/app/scripts/small.js");
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ASSERT_TRUE(result) << "request " << i;
    ASSERT_EQ(result->status, 200);
    ASSERT_EQ(result->body, file.toStdString());
  }
  // The median, not each one: a busy machine may stall any single request.
  std::sort(times.begin(), times.end());
  EXPECT_LT(times[times.size() / 2], 20.0) << "slowest " << times.back() << " ms";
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

TEST_F(PreviewServerTest, StartAndStopWithoutRequestsFreeThePortEveryTime)
{
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    QString error;
    ASSERT_TRUE(FServer.Start(FWww, 0, error)) << error.toStdString();
    const int port = FServer.Port();
    EXPECT_FALSE(PortIsFree(port));
    const auto begin = std::chrono::steady_clock::now();
    FServer.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    EXPECT_FALSE(FServer.IsActive());
    EXPECT_TRUE(FServer.Url().isEmpty());
    EXPECT_TRUE(PortIsFree(port));
  }
  FServer.Stop(); // stopping an inactive server does nothing
}

TEST_F(PreviewServerTest, StopEndsOpenConnectionsAndTheSamePortServesAgain)
{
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
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  const auto begin = std::chrono::steady_clock::now();
  FServer.Stop();
  const auto took = std::chrono::steady_clock::now() - begin;
  // Idle connections would otherwise keep their workers for the keep-alive timeout.
  EXPECT_LT(took, std::chrono::seconds(1));
  EXPECT_FALSE(FServer.IsActive());
  EXPECT_TRUE(PortIsFree(port));
  ::close(silent);
  ::close(halfway);

  // The folder is fixed at each start: a restart on the same port serves the new one.
  const QString other = FBase.filePath(QStringLiteral("other"));
  WriteFile(other + QStringLiteral("/index.html"), "other index");
  QString error;
  ASSERT_TRUE(FServer.Start(other, port, error)) << error.toStdString();
  EXPECT_EQ(RawGet(port, "/").Body, "other index");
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

TEST(PreviewServerContentType, FollowsTheExtensionInAnyCase)
{
  struct TCase
  {
    const char* Name;
    const char* Type;
  };
  const TCase cases[] = {
      {"index.HTML", "text/html; charset=UTF-8"},    {"app.Js", "text/javascript; charset=UTF-8"},
      {"a.mjs", "text/javascript; charset=UTF-8"},   {"b.json", "application/json; charset=UTF-8"},
      {"c.svg", "image/svg+xml; charset=UTF-8"},     {"d.woff2", "font/woff2; charset=UTF-8"},
      {"e.wasm", "application/wasm; charset=UTF-8"}, {"noextension", "application/octet-stream; charset=UTF-8"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TPreviewServer::ContentTypeOf(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Type)) << c.Name;
}

} // namespace
