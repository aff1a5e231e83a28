#pragma once

// What the preview server's tests share: files written as the compiler
// writes them, raw requests sent exactly as written, and client connections
// that send and read when they are told.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

#include "designtime/shell/previewserver.h"
#include "support/generatorseeds.h"
#include "support/hangguard.h"
#include "support/testfiles.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Vantaro::Tests {

// A replacement as the compiler writes it: a new file renamed over the old.
inline void ReplaceFile(const QString& Path, const QByteArray& Data)
{
  QSaveFile file(Path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(Data);
    file.commit();
  }
}

inline QByteArray Filled(char Letter, int Size)
{
  QByteArray data(Size, Letter);
  data.prepend(QByteArray("begin-") + Letter);
  data.append(QByteArray("end-") + Letter);
  return data;
}

using TClock = std::chrono::steady_clock;

// A moment as HTTP writes a date ("Tue, 01 Jun 2021 08:00:00 GMT"), moved
// by Days, in a form of RFC 9110 (5.6.7): "imf", "rfc850" or "asctime".
inline std::string HttpDateOf(const QDateTime& Time, int Days = 0, const char* Form = "imf")
{
  const QDateTime moved = Time.toUTC().addDays(Days);
  const QString format = std::string_view(Form) == "rfc850"    ? QStringLiteral("dddd, dd-MMM-yy hh:mm:ss 'GMT'")
                         : std::string_view(Form) == "asctime" ? QStringLiteral("ddd MMM d hh:mm:ss yyyy")
                                                               : QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'");
  QString text = QLocale::c().toString(moved, format);
  // asctime writes a day of one digit after a blank: "Jun  1".
  if (std::string_view(Form) == "asctime" && moved.date().day() < 10)
    text.insert(8, QLatin1Char(' '));
  return text.toStdString();
}

// The modification time of the file at Path, once the clock has passed its
// second: the server takes the file's date for a strong one only then (a
// write in that second would carry the same date). The clock is the
// server's, time(), which may run a tick behind the finer one. A file
// written in place has its change stamped with its modification, so that
// nothing says its time was set back.
inline QDateTime SettledModification(const QString& Path)
{
  const QDateTime modified = QFileInfo(Path).lastModified().toUTC();
  while (std::time(nullptr) <= modified.toSecsSinceEpoch())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return modified;
}

// How long a test waits for an answer before it counts it as not given: a
// guard against a hang, minutes, far beyond any wait of the server's own (a
// head's deadline, a stalled answer's allowance, the system's deferral of a
// silent client) on a machine however busy. A passing test never waits so
// long: what a test asserts about time is an order or a count.
constexpr std::chrono::minutes AnswerPatience{Vantaro::Tests::HangGuardMs / 60000};

struct TRawReply
{
  int Status = -1;
  std::string Head;
  std::string Body;
};

// Sends a request exactly as written (no client tidies the target up) and
// reads the reply to the end of the connection. HalfClose closes the sending
// side right after the request, as scripts and `nc -N` do.
inline TRawReply RawRequest(int Port, const std::string& Request, const std::string& Address = "127.0.0.1",
                            bool HalfClose = false)
{
  TRawReply reply;
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  ::inet_pton(AF_INET, Address.c_str(), &address.sin_addr);
  timeval timeout{static_cast<time_t>(std::chrono::seconds(AnswerPatience).count()), 0};
  ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return reply;
  }
  ::send(sock, Request.data(), Request.size(), MSG_NOSIGNAL);
  if (HalfClose)
    ::shutdown(sock, SHUT_WR);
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

inline TRawReply RawGet(int Port, const std::string& Target, const std::string& Address = "127.0.0.1")
{
  return RawRequest(Port, "GET " + Target + " HTTP/1.1\r\nHost: " + Address + "\r\nConnection: close\r\n\r\n",
                    Address);
}

// The value of a header of a raw reply (names in any letter case); empty
// when it has none.
inline std::string HeaderOf(const TRawReply& Reply, std::string_view Name)
{
  const auto lower = [](std::string Text) {
    for (char& c : Text)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Text;
  };
  const std::string head = lower(Reply.Head);
  const std::string key = "\r\n" + lower(std::string(Name)) + ":";
  const size_t at = head.find(key);
  if (at == std::string::npos)
    return std::string();
  size_t start = at + key.size();
  while (start < head.size() && head[start] == ' ')
    ++start;
  const size_t end = Reply.Head.find("\r\n", start);
  return Reply.Head.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline double MillisecondsSince(TClock::time_point Start)
{
  return std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
}

// A client connection on 127.0.0.1 that sends what it is told, when it is
// told, and notices when the server ends the connection.
class TClientSocket
{
public:
  // ReceiveBuffer, when not 0, is the most the client's side of the
  // connection holds of what the server sends before the client reads it.
  // Without Wait the connection is made in the background, as a browser
  // makes it, reading its other connections meanwhile: until it is made,
  // Send sends nothing; one refused ends, as Poll then says. Such clients
  // are a crowd's, and come from the loopback addresses 127.0.0.2 to
  // 127.0.0.17 in turn, as a crowd comes from many machines: from one
  // address, with thousands of its connections open to one port, the
  // system searches its ports a long while for each new connection.
  explicit TClientSocket(int Port, int ReceiveBuffer = 0, bool Wait = true)
  {
    FSock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (Wait ? 0 : SOCK_NONBLOCK), 0);
    if (ReceiveBuffer > 0)
      ::setsockopt(FSock, SOL_SOCKET, SO_RCVBUF, &ReceiveBuffer, sizeof ReceiveBuffer);
    if (!Wait) {
      static unsigned crowd = 0;
      sockaddr_in from{};
      from.sin_family = AF_INET;
      from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + crowd++ % 16);
      // The port is chosen at the connection, for the address and the
      // server's port together.
      const int yes = 1;
      ::setsockopt(FSock, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
      ::bind(FSock, reinterpret_cast<sockaddr*>(&from), sizeof from);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    const int connected = ::connect(FSock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    FConnected = connected == 0 || (!Wait && errno == EINPROGRESS);
    ::fcntl(FSock, F_SETFL, ::fcntl(FSock, F_GETFL) | O_NONBLOCK);
  }
  ~TClientSocket() { ::close(FSock); }
  TClientSocket(const TClientSocket&) = delete;
  TClientSocket& operator=(const TClientSocket&) = delete;

  bool Connected() const { return FConnected; }
  // Times this side sent again what was not acknowledged, its handshake
  // included, as the system counts them: on the loopback, bytes the other
  // side's system dropped, as it does while its listen queue is full.
  unsigned Resent() const
  {
    tcp_info info{};
    socklen_t size = sizeof info;
    return ::getsockopt(FSock, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? info.tcpi_total_retrans : 0;
  }

  bool Ended() const { return FEnded; }
  const std::string& Received() const { return FReceived; }

  // Sends as much of Data as the connection takes now; the count sent.
  size_t Send(std::string_view Data)
  {
    if (FEnded)
      return 0;
    const ssize_t sent = ::send(FSock, Data.data(), Data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      // The server has ended the connection: what it sent before is still
      // there to be read.
      Poll();
      FEnded = true;
      return 0;
    }
    return sent < 0 ? 0 : static_cast<size_t>(sent);
  }

  // Reads what has arrived, waiting up to Wait for something; true once the
  // server has ended the connection.
  bool Poll(std::chrono::milliseconds Wait = std::chrono::milliseconds(0))
  {
    pollfd entry{FSock, POLLIN, 0};
    if (FEnded || ::poll(&entry, 1, static_cast<int>(Wait.count())) <= 0)
      return FEnded;
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::recv(FSock, buffer, sizeof buffer, 0);
      if (got > 0) {
        FReceived.append(buffer, static_cast<size_t>(got));
        continue;
      }
      if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
        FEnded = true;
      return FEnded;
    }
  }

  // Forgets the first Count bytes received, as a client does with what it
  // has taken.
  void Forget(size_t Count) { FReceived.erase(0, Count); }

  // Reads at most Most bytes of what has arrived, without waiting, as a slow
  // reader does; true once the server has ended the connection.
  bool Take(size_t Most)
  {
    if (FEnded)
      return true;
    char buffer[16384];
    const ssize_t got = ::recv(FSock, buffer, std::min(Most, sizeof buffer), MSG_DONTWAIT);
    if (got > 0)
      FReceived.append(buffer, static_cast<size_t>(got));
    else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
      FEnded = true;
    return FEnded;
  }

  // Waits up to Timeout for something to read, reading nothing; true when it came.
  bool WaitForAnswer(std::chrono::milliseconds Timeout)
  {
    pollfd entry{FSock, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(Timeout.count())) > 0;
  }

  // Reads until the server ends the connection, at most Timeout; true when it did.
  bool WaitForEnd(std::chrono::milliseconds Timeout)
  {
    const auto end = TClock::now() + Timeout;
    while (!Poll(std::chrono::milliseconds(20)) && TClock::now() < end) {
    }
    return FEnded;
  }

  // Waits until Text has arrived or the connection ended, at most Timeout.
  bool WaitFor(const std::string& Text, std::chrono::milliseconds Timeout)
  {
    const auto end = TClock::now() + Timeout;
    while (FReceived.find(Text) == std::string::npos && !Poll(std::chrono::milliseconds(20)) && TClock::now() < end) {
    }
    return FReceived.find(Text) != std::string::npos;
  }

private:
  int FSock = -1;
  bool FConnected = false;
  bool FEnded = false;
  std::string FReceived;
};

// A client of a server at Port that sends half a request head and no more:
// the server ends it at its head deadline, counted from the witness's
// making, and not before. While a witness is open, nothing the server did
// since the witness was made waited for a timer as long as its head
// deadline (a close missed until then, an idle limit, a thread's timeout):
// an order of the server's own events, whatever the machine's load.
class TDeadlineWitness
{
public:
  explicit TDeadlineWitness(int Port) : FClient(Port) { FClient.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"); }
  bool Open() { return FClient.Connected() && !FClient.Poll(); }

private:
  TClientSocket FClient;
};

// A normal request on a new connection: whether the page came whole, by the
// time the connection ended or Patience ran out.
inline bool Probe(int Port, const std::string& Page, std::chrono::milliseconds Patience = AnswerPatience)
{
  TClientSocket client(Port);
  if (!client.Connected())
    return false;
  client.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  client.WaitForEnd(Patience);
  return client.Received().rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && client.Received().ends_with("\r\n\r\n" + Page);
}

// The end of the whole answers in Received from From on: past the head and
// the Content-Length bytes of each answer that has come whole. Count, when
// given, grows by their number. Bytes after the end belong to an answer
// that has begun and not ended.
inline size_t EndOfWholeAnswers(const std::string& Received, size_t From, int* Count = nullptr)
{
  for (;;) {
    const size_t headEnd = Received.find("\r\n\r\n", From);
    if (headEnd == std::string::npos)
      return From;
    std::string head = Received.substr(From, headEnd - From);
    for (char& c : head)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t field = head.find("\r\ncontent-length:");
    const size_t length = field == std::string::npos ? 0 : std::stoul(head.substr(field + 17));
    const bool bodiless = head.rfind("http/1.1 304", 0) == 0;
    const size_t end = headEnd + 4 + (bodiless ? 0 : length);
    if (end > Received.size())
      return From;
    From = end;
    if (Count)
      ++*Count;
  }
}

} // namespace Vantaro::Tests
