// The preview server's connection book over a listener of the test's own
// that keeps no client back (no deferral): every connection is handed over
// as soon as its handshake ends, before its bytes, as the system does with
// one it makes from a SYN cookie when its queue of handshakes is full. The
// owner is the test: it keeps what it is handed (the room stays taken),
// and its triage answers a whole request at once, as the server's does for
// a plain one. So the book's one rule of room shows as counts and orders:
// what it takes is answered or kept until its deadline, and what it has no
// place for stays in the system's queue.
#include "designtime/shell/previewconnections.h"
#include "environment/previewtesting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
namespace OWN {

using Vantaro::Designtime::TPreviewConnections;
using namespace Vantaro::Tests;

// A listening socket on 127.0.0.1 at a free port, without TCP_DEFER_ACCEPT
// unless Deferral: then the system hands a connection over only with its
// first bytes, as the server's own listener does.
int ListenerWithoutDeferral(int& Port, bool Deferral = false)
{
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int seconds = 60;
  if (Deferral)
    ::setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  socklen_t size = sizeof address;
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(sock, 128) != 0 ||
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(sock);
    return -1;
  }
  Port = ntohs(address.sin_port);
  return sock;
}

// Connections whose handshakes have ended and that wait in Listener's queue,
// as the system counts them.
int Queued(int Listener)
{
  tcp_info info{};
  socklen_t size = sizeof info;
  return ::getsockopt(Listener, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? static_cast<int>(info.tcpi_unacked) : -1;
}

// Waits for Condition, as long as a hang guard allows.
template <class TCondition>
bool Eventually(TCondition Condition)
{
  const auto end = TClock::now() + AnswerPatience;
  while (!Condition() && TClock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Condition();
}

const std::string Page = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\npage";
const std::string Busy = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 4\r\n"
                         "Connection: close\r\n\r\nbusy";

// The book with the test as its owner: Room connections fit its budget,
// Lobby newcomers its lobby. The owner keeps every connection handed to it
// open, in the order it was handed, its answer begun and never sent, as a
// slow answer is: it holds its room until the test closes it. Its triage
// answers a whole head at once unless the head asks for room ("X-Room:"),
// as a range does of the server.
class TBook
{
public:
  // BeginAnswers false: the owner begins no answer on what it is handed,
  // which then waits for its request head (and reads none of it).
  // DropFirst: the owner closes the first so many sockets it is handed
  // without ever starting them, as a server library does with a connection
  // it was given and then turned away.
  // Deferral: the listener holds a connection back until its first bytes.
  TBook(int Room, int Lobby, std::chrono::milliseconds Deadline, bool BeginAnswers = true, int DropFirst = 0,
        bool Deferral = false)
  {
    FListener = ListenerWithoutDeferral(FPort, Deferral);
    TPreviewConnections::TLimits limits;
    limits.Descriptors = Room;
    limits.Connections = Room;
    limits.Lobby = Lobby;
    limits.HeadDeadline = Deadline;
    limits.Stall = Deadline;
    limits.ClosesInFlight = 4;
    limits.FileMargin = 4;
    limits.Unfinished = 8;
    const auto handOver = [this, BeginAnswers, DropFirst](int Fd, const sockaddr*, unsigned) {
      const void* key = nullptr;
      {
        const std::lock_guard<std::mutex> lock(FLock);
        if (FDropped < DropFirst) {
          ++FDropped;
          ::close(Fd);
          return true;
        }
        FHanded.push_back(Fd);
        FRead.emplace_back();
        key = &FHanded.back();
      }
      FBook.Started(key, Fd);
      if (BeginAnswers)
        FBook.AnswerBegins(key);
      return true;
    };
    const auto triage = [this](int Fd) {
      char head[4096];
      const ssize_t got = ::recv(Fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
      const std::string text(head, static_cast<size_t>(std::max<ssize_t>(got, 0)));
      if (text.find("\r\n\r\n") == std::string::npos)
        return TPreviewConnections::TVerdict::Unready;
      if (text.find("X-Room:") != std::string::npos)
        return TPreviewConnections::TVerdict::Ready;
      return FBook.AnswerAndClose(Fd, Page) ? TPreviewConnections::TVerdict::Answered
                                            : TPreviewConnections::TVerdict::Ready;
    };
    const auto refuse = [this](int Fd) { return FBook.AnswerAndClose(Fd, Busy); };
    FStarted = FListener >= 0 && FBook.Start(FListener, limits, handOver, triage, refuse);
  }
  ~TBook()
  {
    FBook.Stop();
    for (const int fd : FHanded)
      ::close(fd);
    ::close(FListener);
  }

  bool Started() const { return FStarted; }
  std::string Broken() const { return FBook.Broken(); }
  int Port() const { return FPort; }
  int Listener() const { return FListener; }
  size_t Handed()
  {
    const std::lock_guard<std::mutex> lock(FLock);
    return FHanded.size();
  }
  // The request the Index-th connection handed over has sent: what the
  // owner read of it (Serve), and what waits to be read.
  std::string HandedRequest(size_t Index)
  {
    const std::lock_guard<std::mutex> lock(FLock);
    const int fd = FHanded.at(Index);
    char text[256];
    const ssize_t got = fd < 0 ? -1 : ::recv(fd, text, sizeof text, MSG_PEEK | MSG_DONTWAIT);
    return FRead.at(Index) + std::string(text, static_cast<size_t>(std::max<ssize_t>(got, 0)));
  }
  // The owner closes the Index-th connection it was handed: its room is free.
  void CloseHanded(size_t Index)
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FBook.Closed(&FHanded.at(Index));
    ::close(FHanded.at(Index));
    FHanded.at(Index) = -1;
  }
  // The owner reads what the connections it was handed have sent, as a
  // server library does (the book then sees none of it waiting), and
  // closes those the book shut down once it sees their ends.
  void Serve()
  {
    const std::lock_guard<std::mutex> lock(FLock);
    for (size_t i = 0; i < FHanded.size(); ++i) {
      int& fd = FHanded[i];
      char text[256];
      ssize_t got;
      while (fd >= 0 && (got = ::recv(fd, text, sizeof text, MSG_DONTWAIT)) > 0)
        FRead[i].append(text, static_cast<size_t>(got));
      if (fd >= 0 && got == 0) {
        FBook.Closed(&fd);
        ::close(fd);
        fd = -1;
      }
    }
  }

private:
  TPreviewConnections FBook;
  int FListener = -1;
  int FPort = 0;
  bool FStarted = false;
  std::mutex FLock;
  int FDropped = 0;
  // A deque keeps each element where it is: its address is its key.
  std::deque<int> FHanded;
  // What the owner read of each (Serve).
  std::deque<std::string> FRead;
};

std::string Request(const std::string& Target, const std::string& More = std::string())
{
  return "GET " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + More + "\r\n";
}

// With the room taken, newcomers whose heads are under way fill the lobby
// and keep their places until their deadlines, however long they pause;
// each is answered once its request comes whole. They never hold the
// system's queue back: those that find no place are refused at once, and a
// whole request behind any number of them is answered at once, while every
// head under way that holds a place is still open (their deadlines are two
// minutes away: a request that waited for one would be seen after them).
TEST(PreviewConnectionsTest, HeadsUnderWayKeepTheirPlacesAndHoldNoRequestBack)
{
  constexpr int Lobby = 4;
  // Each newcomer comes with its first bytes, as to the server's listener.
  TBook book(1, Lobby, std::chrono::minutes(2), true, 0, true);
  ASSERT_TRUE(book.Started());
  TClientSocket holder(book.Port());
  holder.Send("GET /held HTTP/1.1\r\n");
  ASSERT_TRUE(Eventually([&] { return book.Handed() == 1; }));

  // Each sends half its head at once, on a connection of its own, one
  // after the other; then a page is asked for whole.
  const std::string request = Request("/index.html");
  std::vector<std::unique_ptr<TClientSocket>> underWay;
  for (int i = 0; i < 3 * Lobby; ++i) {
    underWay.push_back(std::make_unique<TClientSocket>(book.Port()));
    underWay.back()->Send(std::string_view(request).substr(0, request.size() / 2));
    ASSERT_TRUE(Eventually([&] { return Queued(book.Listener()) == 0; }));
  }
  TClientSocket page(book.Port());
  page.Send(request);
  EXPECT_TRUE(page.WaitForEnd(AnswerPatience));
  EXPECT_EQ(page.Received(), Page);
  // The first come hold the lobby's places; the others were refused at once.
  for (size_t i = 0; i < underWay.size(); ++i) {
    SCOPED_TRACE("head under way " + std::to_string(i));
    if (i < Lobby) {
      EXPECT_FALSE(underWay[i]->Poll()) << "a head under way lost its place";
    } else {
      EXPECT_TRUE(underWay[i]->WaitForEnd(AnswerPatience));
      EXPECT_EQ(underWay[i]->Received(), Busy);
    }
  }
  EXPECT_EQ(book.Broken(), "");
  // The rest of the heads that kept their places: an answer for each.
  for (int i = 0; i < Lobby; ++i) {
    underWay[static_cast<size_t>(i)]->Send(std::string_view(request).substr(request.size() / 2));
    EXPECT_TRUE(underWay[static_cast<size_t>(i)]->WaitForEnd(AnswerPatience)) << i;
    EXPECT_EQ(underWay[static_cast<size_t>(i)]->Received(), Page) << i;
  }
  EXPECT_EQ(book.Handed(), 1u) << "the room stayed taken: every answer was given without it";
  EXPECT_FALSE(holder.Poll());
  EXPECT_EQ(book.Broken(), "");
}

// A newcomer the system hands over before its bytes (as it does while its
// queue of handshakes overflows), and for which heads under way leave no
// place, is refused at once, not closed: its request may be on its way, and
// a connection closed under it would leave that request without a word.
TEST(PreviewConnectionsTest, ANewcomerWithoutBytesThatFindsNoPlaceIsRefusedNotClosed)
{
  TBook book(1, 2, std::chrono::minutes(2));
  ASSERT_TRUE(book.Started());
  TClientSocket holder(book.Port());
  ASSERT_TRUE(Eventually([&] { return book.Handed() == 1; }));
  const std::string request = Request("/index.html");
  std::vector<std::unique_ptr<TClientSocket>> underWay;
  for (int i = 0; i < 2; ++i) {
    underWay.push_back(std::make_unique<TClientSocket>(book.Port()));
    underWay.back()->Send(std::string_view(request).substr(0, request.size() / 2));
  }
  ASSERT_TRUE(Eventually([&] { return Queued(book.Listener()) == 0; }));
  TClientSocket early(book.Port());
  EXPECT_TRUE(early.WaitFor("busy", AnswerPatience)) << early.Received();
  EXPECT_EQ(early.Received(), Busy);
  for (auto& head : underWay)
    EXPECT_FALSE(head->Poll()) << "a head under way lost its place";
  EXPECT_EQ(book.Broken(), "");
}

// A newcomer whose head waits for room is handed over before one whose head
// has not come, each in the order they came, as room is made; one whose
// head has come and for which no room was made by its deadline is refused
// (503 with Retry-After), one whose head never came whole is closed. Both
// only at their deadline, counted from the book's taking them: never
// before, however slowly the test runs, so each ends after a witness that
// the book took before all of them and that never ends its head.
TEST(PreviewConnectionsTest, RoomGoesToTheFirstWholeHeadsAndTheDeadlineEndsTheRest)
{
  constexpr auto Deadline = std::chrono::seconds(3);
  TBook book(1, 7, Deadline);
  ASSERT_TRUE(book.Started());
  TClientSocket holder(book.Port());
  ASSERT_TRUE(Eventually([&] { return book.Handed() == 1; }));

  // In order of arrival: the witness, one that never ends its head, two
  // that wait for room, one more that never ends its head, then two more
  // that wait.
  const std::string partial = "GET /index.html HTTP/1.1\r\nHost: 1";
  TClientSocket witness(book.Port());
  witness.Send(partial);
  ASSERT_TRUE(Eventually([&] { return Queued(book.Listener()) == 0; }));
  const std::vector<std::string> sent = {partial,
                                         Request("/first", "X-Room: 1\r\n"),
                                         Request("/second", "X-Room: 1\r\n"),
                                         partial,
                                         Request("/third", "X-Room: 1\r\n"),
                                         Request("/fourth", "X-Room: 1\r\n")};
  std::vector<std::unique_ptr<TClientSocket>> clients;
  for (const std::string& text : sent) {
    clients.push_back(std::make_unique<TClientSocket>(book.Port()));
    clients.back()->Send(text);
    // Taken one after the other, in this order.
    ASSERT_TRUE(Eventually([&] { return Queued(book.Listener()) == 0; }));
  }
  // Room for two, one after the other: the first two that wait for it.
  for (const char* target : {"/first", "/second"}) {
    book.CloseHanded(book.Handed() - 1);
    ASSERT_TRUE(Eventually([&] { return book.HandedRequest(book.Handed() - 1).find(target) != std::string::npos; }))
        << target << " was not handed over next: " << book.HandedRequest(book.Handed() - 1);
  }
  // The rest are kept until their deadlines: refused, or closed unanswered
  // when their heads never came; each seen ended once the witness is.
  const std::vector<size_t> rest = {0, 3, 4, 5};
  std::vector<bool> ended(sent.size()), beforeWitness(sent.size());
  ASSERT_TRUE(Eventually([&] {
    for (const size_t i : rest)
      if (!ended[i] && clients[i]->Poll()) {
        ended[i] = true;
        beforeWitness[i] = !witness.Poll();
      }
    return std::all_of(rest.begin(), rest.end(), [&ended](size_t I) { return bool(ended[I]); });
  }));
  for (const size_t i : rest) {
    SCOPED_TRACE("client " + std::to_string(i));
    EXPECT_FALSE(beforeWitness[i]) << "ended before its deadline";
    EXPECT_EQ(clients[i]->Received(), sent[i] == partial ? std::string() : Busy);
  }
  EXPECT_EQ(book.Broken(), "");
}

// Clients that send nothing hold every place, the room's and the lobby's,
// and more of them keep coming: none is left in the system's queue, each
// taking the place of the one that came first among the silent, in the
// lobby or in the room; a head under way, older than all of them, keeps its
// place, though its owner has read what it sent. A page asked for then is
// answered at once in the place of the oldest silent one, and a request
// that needs room gets the room of the oldest silent one handed over. All
// of it long before any deadline: with an hour's, a book that waited for
// one would leave them to the hang guard.
TEST(PreviewConnectionsTest, ClientsThatSendNothingGiveTheirPlacesTheOldestFirst)
{
  struct TCase
  {
    const char* Name;
    int Room;
    int Lobby;
    // A request that needs room comes after the page.
    bool NeedingRoom;
  };
  for (const TCase& c : {TCase{"the head under way holds the room", 1, 3, false},
                         TCase{"silent clients hold the room too", 3, 2, true}}) {
    SCOPED_TRACE(c.Name);
    TBook book(c.Room, c.Lobby, std::chrono::hours(1), false);
    ASSERT_TRUE(book.Started());
    const std::string request = Request("/index.html");
    TClientSocket underWay(book.Port());
    underWay.Send(std::string_view(request).substr(0, request.size() / 2));
    ASSERT_TRUE(Eventually([&] { return book.Handed() == 1; }));

    // As many silent clients as there are places left, then as many again.
    const int places = c.Room + c.Lobby - 1;
    const auto queueMoves = [&book] {
      return Eventually([&book] {
        book.Serve();
        return Queued(book.Listener()) == 0;
      });
    };
    std::vector<std::unique_ptr<TClientSocket>> silent;
    for (int i = 0; i < 2 * places; ++i) {
      silent.push_back(std::make_unique<TClientSocket>(book.Port()));
      ASSERT_TRUE(queueMoves()) << "silent client " << i << " was left in the system's queue";
    }
    TClientSocket page(book.Port());
    page.Send(request);
    EXPECT_TRUE(page.WaitForEnd(AnswerPatience));
    EXPECT_EQ(page.Received(), Page);
    TClientSocket needingRoom(book.Port());
    if (c.NeedingRoom) {
      needingRoom.Send(Request("/needing-room", "X-Room: 1\r\n"));
      ASSERT_TRUE(Eventually([&] {
        book.Serve();
        return book.HandedRequest(book.Handed() - 1).find("/needing-room") != std::string::npos;
      })) << "the request that needs room was not handed over";
    }

    // One place given for each silent client beyond the places, one for the
    // page and one for the room asked for: the silent clients that came
    // first, in order, and no other.
    const size_t given = static_cast<size_t>(places) + (c.NeedingRoom ? 2 : 1);
    for (size_t i = 0; i < silent.size(); ++i)
      EXPECT_EQ(silent[i]->Poll(), i < given) << "silent client " << i << " of " << silent.size();
    EXPECT_FALSE(underWay.Poll()) << "a head under way lost its place";
    EXPECT_EQ(book.Broken(), "");
  }
}

// A connection handed over waits for its request head until the deadline.
// One whose client has sent its request, which the owner has not yet read
// (a busy owner may be seconds behind), has done its part: it is kept and
// its wait begins again, however often, while one whose client sent
// nothing is ended. The book looks at the longest waiting first, so once
// the silent one (handed over later) has ended, the other was looked at.
TEST(PreviewConnectionsTest, ARequestTheOwnerHasNotYetReadKeepsItsConnectionPastTheDeadline)
{
  constexpr auto Deadline = std::chrono::milliseconds(200);
  TBook book(8, 4, Deadline, false);
  ASSERT_TRUE(book.Started());
  TClientSocket sent(book.Port());
  ASSERT_TRUE(Eventually([&] { return book.Handed() == 1; }));
  const std::string request = Request("/index.html");
  ASSERT_EQ(sent.Send(request), request.size());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TClientSocket silent(book.Port());
    ASSERT_TRUE(Eventually([&] { return book.Handed() == size_t(round) + 2; }));
    ASSERT_TRUE(silent.Poll(std::chrono::duration_cast<std::chrono::milliseconds>(AnswerPatience)))
      << "a connection that sent nothing outlived its deadline";
    EXPECT_FALSE(sent.Poll()) << "a request on its way to the owner lost its connection";
  }
  EXPECT_EQ(book.HandedRequest(0), request) << "the request is still there for the owner to read";
  EXPECT_EQ(book.Broken(), "");
}

// A socket its owner closed without starting it holds no place, however
// soon the system gives its number to the next connection: three dropped
// in a row, each number given again at once, and the room of two still
// takes two connections.
TEST(PreviewConnectionsTest, ASocketItsOwnerDroppedWithoutAStartGivesBackItsPlace)
{
  TBook book(2, 4, std::chrono::minutes(2), true, 3);
  ASSERT_TRUE(book.Started());
  std::vector<std::unique_ptr<TClientSocket>> dropped;
  for (int i = 0; i < 3; ++i) {
    dropped.push_back(std::make_unique<TClientSocket>(book.Port()));
    EXPECT_TRUE(dropped.back()->WaitForEnd(AnswerPatience)) << "dropped " << i;
  }
  TClientSocket first(book.Port());
  TClientSocket second(book.Port());
  EXPECT_TRUE(Eventually([&] { return book.Handed() == 2; })) << book.Handed() << " of 2 handed over";
  EXPECT_FALSE(first.Poll());
  EXPECT_FALSE(second.Poll());
  EXPECT_EQ(book.Broken(), "");
}

} // namespace OWN
} // namespace
