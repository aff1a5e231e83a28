#include "designtime/shell/previewconnections.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Connections accepted in one go before the deadlines and the room are
// looked at again.
constexpr int AcceptBatch = 64;
// While new connections wait for room that no close under way will bring,
// how often the thread looks for a connection to make room with again (a
// client may stop reading meanwhile, a request just read may be answered):
// often, since the backlog holds every new client, a page asked for among
// them too.
constexpr auto RoomRecheck = std::chrono::milliseconds(5);
// The pause before accepting again after the process or the system ran out
// of descriptors all the same (the environment itself used them).
constexpr auto OutOfDescriptorsPause = std::chrono::milliseconds(100);
// A connection that began waiting for its head this recently may have had
// its request read by its owner a moment ago, with the answer yet to begin:
// it is never ended to make room.
constexpr auto ReadingGrace = std::chrono::milliseconds(50);
// Nor one whose client has sent something this recently: its owner may
// hold a whole request it has read and not yet answered (pipelined behind
// the answer that just ended).
constexpr auto HeardGrace = std::chrono::seconds(1);
// The system's clock of a socket's last bytes counts in its ticks (1 to 10
// ms): bytes that came this little after a wait began may have come before
// it.
constexpr auto ReceiveClockGrain = std::chrono::milliseconds(10);
// How long a newcomer without a whole request head may send nothing (since
// its handshake or its last bytes) before it loses its place in a full
// lobby to a new one.
constexpr auto LobbyGrace = std::chrono::milliseconds(250);
// While no answer has stalled long enough to be ended, how often the
// answers are looked at again for one that has (each look asks the system
// about every answer whose socket is full).
constexpr auto StallLook = std::chrono::milliseconds(100);
// A socket handed over whose start has not been reported after this long was
// closed by its new owner without starting it: it holds nothing any more.
constexpr auto HandOverExpiry = std::chrono::seconds(5);
// What a socket about to be closed still holds from its client is taken
// first, at most this many reads of ReadSinkSize: a socket closed with bytes
// unread is reset, and its client would lose the answer queued before.
constexpr int ReadSinkReads = 8;
constexpr size_t ReadSinkSize = 16384;

// Span in whole milliseconds, rounded up, at most a day: a poll's timeout.
int Milliseconds(TPreviewConnections::TClock::duration Span)
{
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(Span).count();
  return static_cast<int>(std::min<std::int64_t>(wait, 24 * 3600 * 1000));
}

int MillisecondsUntil(TPreviewConnections::TClock::time_point When, TPreviewConnections::TClock::time_point Now)
{
  return When <= Now ? 0 : Milliseconds(When - Now);
}

} // namespace OWN
} // namespace

TPreviewConnections::~TPreviewConnections()
{
  Stop();
}

bool TPreviewConnections::Start(int Listener, const TLimits& Limits, THandOver HandOver, TTriage Triage,
                                TRefuse Refuse)
{
  Stop();
  const std::lock_guard<std::mutex> lock(FLock);
  FWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (FWakeFd < 0)
    return false;
  FListener = Listener;
  FLimits = Limits;
  FHandOver = std::move(HandOver);
  FTriage = std::move(Triage);
  FRefuse = std::move(Refuse);
  FStopping = false;
  FWaitingForRoom = false;
  FEntries.clear();
  FWaiting.clear();
  FAnswering.clear();
  FHandedOver.clear();
  FLobby.clear();
  FFiles = 0;
  FConnections = 0;
  FClosing = 0;
  {
    const std::lock_guard<std::mutex> unfinished(FUnfinishedLock);
    FFinishWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FFinishWakeFd < 0) {
      ::close(FWakeFd);
      FWakeFd = -1;
      return false;
    }
    FFinishStopping = false;
  }
  FThread = std::thread([this] { Run(); });
  FFinisher = std::thread([this] { FinishAnswers(); });
  return true;
}

void TPreviewConnections::Stop()
{
  if (FThread.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      FStopping = true;
      Wake();
    }
    FThread.join();
  }
  // Only the book's thread begins unfinished answers: none begins from here on.
  if (FFinisher.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(FUnfinishedLock);
      FFinishStopping = true;
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t written = ::write(FFinishWakeFd, &one, sizeof one);
    }
    FFinisher.join();
  }
  {
    const std::lock_guard<std::mutex> lock(FUnfinishedLock);
    for (const TUnfinished& answer : FUnfinished)
      ::close(answer.Fd);
    FUnfinished.clear();
    FUnfinishedPlaces = 0;
    if (FFinishWakeFd >= 0)
      ::close(FFinishWakeFd);
    FFinishWakeFd = -1;
  }
  // The owner closes what it was handed and reports it after this; those
  // notices only update the book. What was never handed over is closed here.
  const std::lock_guard<std::mutex> lock(FLock);
  for (const TNewcomer& newcomer : FLobby)
    ::close(newcomer.Fd);
  FConnections -= static_cast<int>(FLobby.size());
  FLobby.clear();
  if (FWakeFd >= 0)
    ::close(FWakeFd);
  FWakeFd = -1;
  FListener = -1;
}

// Under the lock.
void TPreviewConnections::Wake()
{
  if (FWakeFd < 0)
    return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(FWakeFd, &one, sizeof one);
}

// Under the lock. Up to ClosesInFlight connections shut down here count as
// closed: their owners close them within moments, and waiting for each
// close in turn would hold a backlog of new connections back by a thread
// switch each. No more are counted, however many deadlines passed at once,
// so that what is held never exceeds the budget by more than Overshoot.
int TPreviewConnections::Credited() const
{
  return std::min(FClosing, FLimits.ClosesInFlight);
}

// Under the lock. Room for one connection more among those handed over: the
// lobby's newcomers, counted among the connections, have theirs on top of
// the budget (TLimits::Lobby).
bool TPreviewConnections::HasRoom() const
{
  const int outside = Credited() + static_cast<int>(FLobby.size());
  return Descriptors() - outside < FLimits.Descriptors && FConnections - outside < FLimits.Connections;
}

void TPreviewConnections::Run()
{
  std::unique_lock<std::mutex> lock(FLock);
  // Connections wait in the backlog for room.
  bool pending = false;
  TClock::time_point acceptAgain{};
  while (!FStopping) {
    const TClock::time_point now = TClock::now();
    CloseLate(now);
    ForgetStaleHandOvers(now);
    AdmitLobby(lock);

    // Asleep until the first head deadline. With connections but none
    // waiting, at most one deadline: a wait that begins meanwhile ends after
    // the thread has woken. With no connection at all, until one comes.
    int timeout = -1;
    if (!FWaiting.empty())
      timeout = OWN::MillisecondsUntil(FEntries.at(FWaiting.front()).Since + FLimits.HeadDeadline, now);
    else if (FConnections > 0)
      timeout = OWN::Milliseconds(FLimits.HeadDeadline);
    const auto sooner = [&timeout](int Milliseconds) {
      timeout = timeout < 0 ? Milliseconds : std::min(timeout, Milliseconds);
    };
    if (!FHandedOver.empty())
      sooner(OWN::Milliseconds(OWN::HandOverExpiry));
    const bool paused = now < acceptAgain;
    if (paused)
      sooner(OWN::MillisecondsUntil(acceptAgain, now));
    // The listener is left alone while its connections wait for room with
    // the lobby full: it would wake the thread at once, again and again.
    const bool blocked = pending && !HasRoom() && LobbyFull();
    const bool waitingForRoom = !HasRoom() && (blocked || !FLobby.empty());
    if (waitingForRoom)
      sooner(static_cast<int>(OWN::RoomRecheck.count()));
    const bool listen = !blocked && !paused;
    FWaitingForRoom = waitingForRoom;

    pollfd events[2] = {{FWakeFd, POLLIN, 0}, {FListener, POLLIN, 0}};
    lock.unlock();
    ::poll(events, listen ? 2 : 1, timeout);
    lock.lock();
    FWaitingForRoom = false;
    if (events[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(FWakeFd, &count, sizeof count);
    }
    if (FStopping)
      break;
    if (listen && (events[1].revents & POLLIN))
      pending = true;
    AdmitLobby(lock);
    if (pending && TClock::now() >= acceptAgain)
      AcceptPending(lock, pending, acceptAgain);
  }
}

// Under the lock. Room for one connection more, made when there is none and
// it can be.
bool TPreviewConnections::RoomForNewcomer()
{
  return HasRoom() || (FClosing < FLimits.ClosesInFlight && MakeRoom(nullptr));
}

// Under the lock, which it lets go around the calls that may block or call
// back.
void TPreviewConnections::AcceptPending(std::unique_lock<std::mutex>& Lock, bool& Pending,
                                        TClock::time_point& AcceptAgain)
{
  for (int i = 0; i < OWN::AcceptBatch && !FStopping; ++i) {
    // With no room and the lobby full of newcomers whose requests have come,
    // the new connections wait for a close.
    const bool full = !FLobby.empty() || !HasRoom();
    if (full && LobbyFull() && !DropSilentNewcomer(TClock::now()) && EveryNewcomerReady())
      return;
    TNewcomer newcomer;
    socklen_t size = sizeof newcomer.Address;
    Lock.unlock();
    newcomer.Fd = ::accept4(FListener, reinterpret_cast<sockaddr*>(&newcomer.Address), &size,
                            SOCK_NONBLOCK | SOCK_CLOEXEC);
    const int error = errno;
    Lock.lock();
    if (newcomer.Fd < 0) {
      if (error == EINTR || error == ECONNABORTED)
        continue;
      if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
        AcceptAgain = TClock::now() + OWN::OutOfDescriptorsPause;
      else // the backlog is empty
        Pending = false;
      return;
    }
    newcomer.AddressSize = size;
    newcomer.Since = TClock::now();
    char first;
    if (::recv(newcomer.Fd, &first, 1, MSG_PEEK | MSG_DONTWAIT) <= 0 &&
        SilenceOf(newcomer.Fd) >= FLimits.HeadDeadline) {
      // Kept silent by the system for its whole deferral, or gone: its
      // deadline has passed.
      ::close(newcomer.Fd);
      continue;
    }
    if (full) {
      // Counted while it is looked at, as the descriptor it is.
      ++FConnections;
      Lock.unlock();
      const TVerdict verdict = FTriage ? FTriage(newcomer.Fd) : TVerdict::Ready;
      Lock.lock();
      --FConnections;
      if (verdict == TVerdict::Answered)
        continue;
      newcomer.Ready = verdict == TVerdict::Ready;
      if (!newcomer.Ready)
        newcomer.Heard = newcomer.Since - SilenceOf(newcomer.Fd);
      if (!FLobby.empty() || !RoomForNewcomer()) {
        if (LobbyFull()) {
          // The place of the one without a whole request head that has
          // sent nothing for longest goes to a newcomer whose request has
          // come, or that has sent something since.
          const auto quietest = QuietestNewcomer();
          if (quietest == FLobby.end() || (!newcomer.Ready && newcomer.Heard <= quietest->Heard)) {
            ::close(newcomer.Fd);
            continue;
          }
          ::close(quietest->Fd);
          FLobby.erase(quietest);
          --FConnections;
        }
        ++FConnections;
        FLobby.push_back(newcomer);
        continue;
      }
    }
    ++FConnections;
    HandOver(Lock, newcomer);
  }
}

// Under the lock. Makes a place in the full lobby by closing the first
// newcomer in it without a whole request head that has sent nothing for
// LobbyGrace: a client sends its head as it connects, and one that sends
// nothing is never worth a place that one who asked for a page waits for.
// False when each has sent its head, or has sent something just now.
bool TPreviewConnections::DropSilentNewcomer(TClock::time_point Now)
{
  for (auto newcomer = FLobby.begin(); newcomer != FLobby.end(); ++newcomer) {
    if (newcomer->Ready || Now - newcomer->Heard < OWN::LobbyGrace)
      continue;
    const TVerdict verdict = FTriage ? FTriage(newcomer->Fd) : TVerdict::Ready;
    newcomer->Ready = verdict == TVerdict::Ready;
    if (verdict == TVerdict::Ready)
      continue;
    if (verdict == TVerdict::Unready) {
      // More of its head may have come meanwhile.
      const TClock::duration silence = SilenceOf(newcomer->Fd);
      if (silence < OWN::LobbyGrace) {
        newcomer->Heard = Now - silence;
        continue;
      }
      ::close(newcomer->Fd);
    }
    FLobby.erase(newcomer);
    --FConnections;
    return true;
  }
  return false;
}

// Under the lock. The newcomer in the lobby without a whole request head
// that has sent nothing for longest, its time looked at again; the lobby's
// end when each has its head.
std::deque<TPreviewConnections::TNewcomer>::iterator TPreviewConnections::QuietestNewcomer()
{
  const TClock::time_point now = TClock::now();
  auto quietest = FLobby.end();
  for (auto newcomer = FLobby.begin(); newcomer != FLobby.end(); ++newcomer) {
    if (newcomer->Ready)
      continue;
    newcomer->Heard = now - std::min<TClock::duration>(SilenceOf(newcomer->Fd), FLimits.HeadDeadline);
    if (quietest == FLobby.end() || newcomer->Heard < quietest->Heard)
      quietest = newcomer;
  }
  return quietest;
}

// How long the client of a newcomer has sent nothing: since its last bytes,
// or since its handshake when none came, by the system's clock, so the time
// it waited in the backlog counts; the longest span when it has gone. One
// that sent nothing and whose handshake the system answered again before
// handing it over (the listener defers a silent one: AcceptDeferral) has
// been silent that long before its clock started.
TPreviewConnections::TClock::duration TPreviewConnections::SilenceOf(int Fd)
{
  char next;
  const ssize_t got = ::recv(Fd, &next, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
    return TClock::duration::max();
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(Fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
    return TClock::duration::zero();
  TClock::duration silence = std::chrono::milliseconds(info.tcpi_last_data_recv);
  if (got < 0 && info.tcpi_total_retrans > 0)
    silence += AcceptDeferral;
  return silence;
}

// Whether the client of a waiting connection has sent nothing of a request
// it waits for: it has had an answer (a new connection comes with its head
// begun, the system sees to that: AcceptDeferral), and nothing came since
// that answer ended, nor within HeardGrace. Only such a one may be ended to
// make room: a client whose head is under way may finish it at any moment
// of its head deadline, however long it has paused (a lost packet, a
// phone's radio), and is answered then. Unknown: not idle.
bool TPreviewConnections::Idle(const TEntry& Entry, TClock::time_point Now)
{
  if (!Entry.Answered || Entry.Fd < 0)
    return false;
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(Entry.Fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
    return false;
  const auto quiet = std::chrono::milliseconds(info.tcpi_last_data_recv);
  return quiet >= OWN::HeardGrace && quiet + OWN::ReceiveClockGrain >= Now - Entry.Since;
}

// Under the lock. The lobby's newcomers whose requests have come, the first
// come first, as long as room can be made for them; then those still
// without a request.
void TPreviewConnections::AdmitLobby(std::unique_lock<std::mutex>& Lock)
{
  // Each is counted among the connections already, and stays so.
  for (const bool ready : {true, false}) {
    for (auto newcomer = FLobby.begin(); newcomer != FLobby.end() && !FStopping;) {
      if (!newcomer->Ready && FTriage) {
        const TVerdict verdict = FTriage(newcomer->Fd);
        if (verdict == TVerdict::Answered) {
          --FConnections;
          newcomer = FLobby.erase(newcomer);
          continue;
        }
        newcomer->Ready = verdict == TVerdict::Ready;
      }
      if (newcomer->Ready != ready) {
        ++newcomer;
        continue;
      }
      if (!RoomForNewcomer())
        return;
      const TNewcomer admitted = *newcomer;
      newcomer = FLobby.erase(newcomer);
      HandOver(Lock, admitted);
    }
  }
}

// Under the lock, which it lets go around the owner's call. The newcomer is
// counted among the connections already.
void TPreviewConnections::HandOver(std::unique_lock<std::mutex>& Lock, const TNewcomer& Newcomer)
{
  FHandedOver[Newcomer.Fd] = TClock::now();
  // Its start may be reported before this returns, on another thread.
  Lock.unlock();
  const bool taken = FHandOver(Newcomer.Fd, reinterpret_cast<const sockaddr*>(&Newcomer.Address),
                               Newcomer.AddressSize);
  Lock.lock();
  if (!taken) {
    // Closed by the owner without a start: it holds nothing.
    if (FHandedOver.erase(Newcomer.Fd) != 0) {
      --FConnections;
    }
  }
}

void TPreviewConnections::ForgetStaleHandOvers(TClock::time_point Now)
{
  for (auto handed = FHandedOver.begin(); handed != FHandedOver.end();) {
    if (Now - handed->second >= OWN::HandOverExpiry) {
      --FConnections;
      handed = FHandedOver.erase(handed);
    } else {
      ++handed;
    }
  }
}

void TPreviewConnections::CloseLate(TClock::time_point Now)
{
  // A newcomer kept waiting for room as long as a head may take is ended,
  // refused when its request has come.
  while (!FLobby.empty() && Now >= FLobby.front().Since + FLimits.HeadDeadline) {
    if (FLobby.front().Ready && FRefuse)
      FRefuse(FLobby.front().Fd);
    else
      ::close(FLobby.front().Fd);
    FLobby.pop_front();
    --FConnections;
  }
  while (!FWaiting.empty()) {
    const void* connection = FWaiting.front();
    TEntry& entry = FEntries.at(connection);
    if (Now < entry.Since + FLimits.HeadDeadline)
      break;
    // Its client still takes its last answer: its wait for a new request
    // begins again.
    if (entry.Fd >= 0 && Taking(entry.Fd, false))
      Relist(entry, connection, TState::Waiting);
    else
      ShutDown(entry);
  }
}

// Under the lock. The connection kept alive longest after its answer whose
// client has sent nothing since (Idle), else the oldest answer whose client
// has taken none of it for TLimits::Stall. Except is the connection asking.
// One whose socket holds
// bytes its owner has yet to read has sent its request (or more of it) a
// moment ago, and one whose socket holds the end of its last answer for a
// client taking it is still answering: both are kept.
bool TPreviewConnections::MakeRoom(const void* Except)
{
  const TClock::time_point now = TClock::now();
  const TClock::time_point justNow = now - OWN::ReadingGrace;
  for (const void* connection : FWaiting) {
    TEntry& entry = FEntries.at(connection);
    // The list is in the order of the waits' starts: the rest began later.
    if (entry.Since > justNow)
      break;
    char next;
    if (connection == Except || !Idle(entry, now) ||
        ::recv(entry.Fd, &next, 1, MSG_PEEK | MSG_DONTWAIT) > 0 || Taking(entry.Fd, false))
      continue;
    ShutDown(entry);
    return true;
  }
  if (now < FNextStallLook)
    return false;
  FNextStallLook = now + OWN::StallLook;
  // An answer whose socket takes more is being taken, or its owner is
  // about to write: only a full one may have stalled.
  std::vector<pollfd> full;
  std::vector<const void*> connections;
  full.reserve(FAnswering.size());
  connections.reserve(FAnswering.size());
  for (const void* connection : FAnswering) {
    if (connection == Except || FEntries.at(connection).Fd < 0)
      continue;
    full.push_back({FEntries.at(connection).Fd, POLLOUT, 0});
    connections.push_back(connection);
  }
  if (full.empty() || ::poll(full.data(), full.size(), 0) < 0)
    return false;
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i].revents == 0 && !Taking(full[i].fd, true)) {
      ShutDown(FEntries.at(connections[i]));
      return true;
    }
  }
  return false;
}

// Whether the client of Fd is taking what its socket holds for it: the
// socket holds bytes for it, and the system sent it some within
// TLimits::Stall, which it can only when the client makes room for them
// (or when it sends again bytes that were lost). Full says the socket is
// known to hold some.
bool TPreviewConnections::Taking(int Fd, bool Full) const
{
  int queued = 0;
  if (!Full && (::ioctl(Fd, TIOCOUTQ, &queued) != 0 || queued <= 0))
    return false;
  tcp_info info{};
  socklen_t size = sizeof info;
  // Unknown: taken as taking, never cut for what cannot be seen.
  if (::getsockopt(Fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
    return true;
  return std::chrono::milliseconds(info.tcpi_last_data_sent) < FLimits.Stall;
}

void TPreviewConnections::ShutDown(TEntry& Entry)
{
  ::shutdown(Entry.Fd, SHUT_RDWR);
  Unlist(Entry);
  Entry.State = TState::Closing;
  ++FClosing;
}

std::list<const void*>* TPreviewConnections::ListOf(TState State)
{
  switch (State) {
  case TState::Waiting: return &FWaiting;
  case TState::Answering: return &FAnswering;
  case TState::Closing: break;
  }
  return nullptr;
}

void TPreviewConnections::Unlist(TEntry& Entry)
{
  if (std::list<const void*>* list = ListOf(Entry.State))
    list->erase(Entry.Place);
}

void TPreviewConnections::Relist(TEntry& Entry, const void* Connection, TState To)
{
  std::list<const void*>& target = *ListOf(To);
  if (std::list<const void*>* from = ListOf(Entry.State))
    target.splice(target.end(), *from, Entry.Place);
  else
    Entry.Place = target.insert(target.end(), Connection);
  Entry.State = To;
  Entry.Since = TClock::now();
}

void TPreviewConnections::Started(const void* Connection, int Fd)
{
  const std::lock_guard<std::mutex> lock(FLock);
  const auto handed = FHandedOver.find(Fd);
  if (handed != FHandedOver.end()) {
    FHandedOver.erase(handed);
  } else {
    // Not through the book's own hands (or forgotten as stale meanwhile).
    ++FConnections;
  }
  TEntry& entry = FEntries[Connection];
  entry.Fd = Fd;
  entry.State = TState::Closing; // in no list yet
  Relist(entry, Connection, TState::Waiting);
}

void TPreviewConnections::Closed(const void* Connection)
{
  const std::lock_guard<std::mutex> lock(FLock);
  const auto found = FEntries.find(Connection);
  if (found == FEntries.end())
    return;
  if (found->second.State == TState::Closing)
    --FClosing;
  Unlist(found->second);
  FEntries.erase(found);
  --FConnections;
  if (FWaitingForRoom)
    Wake();
}

void TPreviewConnections::AnswerBegins(const void* Connection)
{
  const std::lock_guard<std::mutex> lock(FLock);
  const auto found = FEntries.find(Connection);
  if (found != FEntries.end() && found->second.State == TState::Waiting)
    Relist(found->second, Connection, TState::Answering);
}

void TPreviewConnections::AnswerEnded(const void* Connection)
{
  int fd = -1;
  {
    const std::lock_guard<std::mutex> lock(FLock);
    const auto found = FEntries.find(Connection);
    if (found == FEntries.end() || found->second.State != TState::Answering)
      return;
    found->second.Answered = true;
    Relist(found->second, Connection, TState::Waiting);
    // A connection between requests may make room.
    if (FWaitingForRoom)
      Wake();
    fd = found->second.Fd;
  }
  // A client that sent its request and then closed its side (as scripts
  // do) sends nothing more; but when the end of its stream came with the
  // request, the owner took both in one read and waits for a readiness that
  // never comes, until the head deadline. Shutting the reading side wakes
  // it to see the end now. Requests the owner already read (pipelined) are
  // still answered: the writing side stays open. The socket is the owner's,
  // who is the caller: nobody closes it meanwhile, and the book need not be
  // held for the look.
  char next;
  if (fd >= 0 && ::recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
    ::shutdown(fd, SHUT_RD);
}

void TPreviewConnections::CloseAnswered(int Fd)
{
  char sink[OWN::ReadSinkSize];
  for (int i = 0; i < OWN::ReadSinkReads && ::recv(Fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  ::close(Fd);
}

bool TPreviewConnections::AnswerAndClose(int Fd, std::string Answer, std::shared_ptr<void> Held)
{
  // FLimits is written only by Start, before the book's thread (the one
  // caller) runs.
  if (FUnfinishedPlaces.fetch_add(1) >= FLimits.Unfinished) {
    --FUnfinishedPlaces;
    return false;
  }
  ssize_t sent;
  do
    sent = ::send(Fd, Answer.data(), Answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  while (sent < 0 && errno == EINTR);
  const bool full = sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  if (static_cast<size_t>(std::max<ssize_t>(sent, 0)) == Answer.size() || (sent < 0 && !full)) {
    // Whole, or its client has gone.
    CloseAnswered(Fd);
    --FUnfinishedPlaces;
    return true;
  }
  // The system took part of it, or none (a socket's room is the system's to
  // give, and under memory pressure it gives less than it was asked for):
  // closed now, the client would get a body shorter than its length says.
  const std::lock_guard<std::mutex> lock(FUnfinishedLock);
  FUnfinished.push_back({Fd, std::move(Answer), std::move(Held), static_cast<size_t>(std::max<ssize_t>(sent, 0)), TClock::now()});
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(FFinishWakeFd, &one, sizeof one);
  return true;
}

// The finisher's thread: sends the rest of each unfinished answer as its
// socket makes room, and closes it once all has been taken by the system;
// one whose client made no room for TLimits::Stall is closed unfinished.
// Answers are only added behind the others by AnswerAndClose, and only
// taken out here, so the places of this round's poll stay the answers'.
void TPreviewConnections::FinishAnswers()
{
  std::unique_lock<std::mutex> lock(FUnfinishedLock);
  std::vector<pollfd> events;
  while (!FFinishStopping) {
    const TClock::time_point now = TClock::now();
    const auto ended = std::remove_if(FUnfinished.begin(), FUnfinished.end(), [&](const TUnfinished& Each) {
      if (now < Each.Progress + FLimits.Stall)
        return false;
      ::close(Each.Fd);
      --FUnfinishedPlaces;
      return true;
    });
    FUnfinished.erase(ended, FUnfinished.end());
    events.assign(1, {FFinishWakeFd, POLLIN, 0});
    int timeout = -1;
    for (const TUnfinished& answer : FUnfinished) {
      events.push_back({answer.Fd, POLLOUT, 0});
      const int left = OWN::MillisecondsUntil(answer.Progress + FLimits.Stall, now);
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    lock.unlock();
    ::poll(events.data(), events.size(), timeout);
    lock.lock();
    if (events[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(FFinishWakeFd, &count, sizeof count);
    }
    for (size_t i = 1; i < events.size(); ++i) {
      if (events[i].revents == 0)
        continue;
      TUnfinished& answer = FUnfinished[i - 1];
      bool gone = false;
      while (answer.Sent < answer.Answer.size()) {
        const ssize_t sent = ::send(answer.Fd, answer.Answer.data() + answer.Sent, answer.Answer.size() - answer.Sent,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
          answer.Sent += static_cast<size_t>(sent);
          answer.Progress = TClock::now();
        } else if (sent < 0 && errno == EINTR) {
          continue;
        } else {
          gone = sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
          break;
        }
      }
      if (gone || answer.Sent == answer.Answer.size()) {
        CloseAnswered(answer.Fd);
        answer.Fd = -1;
      }
    }
    const auto done =
        std::remove_if(FUnfinished.begin(), FUnfinished.end(), [](const TUnfinished& Each) { return Each.Fd < 0; });
    FUnfinishedPlaces -= static_cast<int>(FUnfinished.end() - done);
    FUnfinished.erase(done, FUnfinished.end());
  }
}

bool TPreviewConnections::TakeFile(const void* Connection)
{
  const std::lock_guard<std::mutex> lock(FLock);
  if (Descriptors() - Credited() >= FLimits.Descriptors + FLimits.FileMargin)
    return false;
  ++FFiles;
  if (Descriptors() - Credited() > FLimits.Descriptors && FClosing < FLimits.ClosesInFlight)
    MakeRoom(Connection);
  return true;
}

void TPreviewConnections::ReleaseFile()
{
  const std::lock_guard<std::mutex> lock(FLock);
  --FFiles;
  if (FWaitingForRoom)
    Wake();
}

} // namespace Vantaro::Designtime
