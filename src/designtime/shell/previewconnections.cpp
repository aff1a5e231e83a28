#include "designtime/shell/previewconnections.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Connections accepted in one go before the deadlines and the room are
// looked at again.
constexpr int AcceptBatch = 64;
// The pause before accepting again after the process or the system ran out
// of descriptors all the same (the environment itself used them).
constexpr auto OutOfDescriptorsPause = std::chrono::milliseconds(100);
// While a newcomer waits for room, how often the answers are looked at for
// one whose client has taken none of it for TLimits::Stall (each look asks
// the system about every answer whose socket is full). Only how soon a
// stall is seen: the rule is the stall's length.
constexpr auto StallLook = std::chrono::milliseconds(100);
// While sockets handed over wait for their start to be reported, how often
// the thread looks whether their owner has closed them meanwhile. Only how
// soon such a place is seen free: the rule is the descriptor itself.
constexpr auto HandOverLook = std::chrono::seconds(1);

// The system's account of a TCP socket, as far as the C library names it,
// and the counts the system has added after it since (its layout only
// grows): the system fills what it has and says how far.
struct TTcpInfo
{
  tcp_info Named;
  // The counts below follow the C library's last field at once.
  std::uint64_t PacingRate;
  std::uint64_t MaxPacingRate;
  std::uint64_t BytesAcked;
  std::uint64_t BytesReceived;
};
static_assert(sizeof(tcp_info) == 104 && offsetof(TTcpInfo, PacingRate) == 104,
              "the system's account of a socket is laid out as the C library names it");

// The inode of the socket Fd names now; 0 when it names none.
ino_t SocketInode(int Fd)
{
  struct stat status{};
  return ::fstat(Fd, &status) == 0 && S_ISSOCK(status.st_mode) ? status.st_ino : 0;
}
// What a socket about to be closed still holds from its client is taken
// first, at most this many reads of ReadSinkSize: a socket closed with bytes
// unread is reset, and its client would lose the answer queued before.
constexpr int ReadSinkReads = 8;
constexpr size_t ReadSinkSize = 16384;
// Events of the lobby's sockets taken in one look.
constexpr int LobbyEventBatch = 64;
// The system's clock of a socket's last bytes counts in its ticks (1 to 10
// ms): bytes it says came this long ago may have come a tick later.
constexpr auto ReceiveClockGrain = std::chrono::milliseconds(10);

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
  FLobbyEvents = ::epoll_create1(EPOLL_CLOEXEC);
  if (FLobbyEvents < 0) {
    const int error = errno;
    ::close(FWakeFd);
    FWakeFd = -1;
    errno = error;
    return false;
  }
  FListener = Listener;
  FLimits = Limits;
  FRoom = TPreviewRoom(Limits);
  FHandOver = std::move(HandOver);
  FTriage = std::move(Triage);
  FRefuse = std::move(Refuse);
  FStopping = false;
  FWaitingForRoom = false;
  FRefusalWaits = false;
  FNextStallLook = {};
  FEntries.clear();
  FWaiting.clear();
  FAnswering.clear();
  FHandedOver.clear();
  FSilent.clear();
  FLobby.clear();
  FArrivals = 0;
  {
    const std::lock_guard<std::mutex> unfinished(FUnfinishedLock);
    FFinishWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FFinishWakeFd < 0) {
      const int error = errno;
      ::close(FWakeFd);
      ::close(FLobbyEvents);
      FWakeFd = -1;
      FLobbyEvents = -1;
      errno = error;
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
  for (const TNewcomer& newcomer : FLobby) {
    FRoom.Leave(newcomer.State);
    ::close(newcomer.Fd);
  }
  FLobby.clear();
  if (FLobbyEvents >= 0)
    ::close(FLobbyEvents);
  FLobbyEvents = -1;
  if (FWakeFd >= 0)
    ::close(FWakeFd);
  FWakeFd = -1;
  FListener = -1;
}

// Under the lock, or on the finisher's thread, which ends before the
// channel is closed.
void TPreviewConnections::Wake()
{
  if (FWakeFd < 0)
    return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(FWakeFd, &one, sizeof one);
}

// Under the lock.
TPreviewRoom::TOutside TPreviewConnections::Outside(bool Pending, TClock::time_point AcceptAgain,
                                                    TClock::time_point Now) const
{
  TPreviewRoom::TOutside outside;
  outside.Queued = Pending && Now >= AcceptAgain;
  outside.UnfinishedFree = FUnfinishedPlaces.load() < FLimits.Unfinished;
  outside.StallLook = Now >= FNextStallLook;
  return outside;
}

void TPreviewConnections::Run()
{
  std::unique_lock<std::mutex> lock(FLock);
  // Connections wait in the system's queue, as far as the thread knows.
  bool pending = false;
  TClock::time_point acceptAgain{};
  while (!FStopping) {
    CloseLate(lock, TClock::now());
    ForgetStaleHandOvers(TClock::now());
    // A batch taken whole may leave a step the rule wants at once (room for
    // a head the last take brought): the rule is asked again before any
    // sleep, which nothing might end before the next deadline.
    if (Act(lock, pending, acceptAgain))
      continue;
    if (FStopping)
      break;

    // Asleep until the first deadline. With connections but none waiting,
    // at most one head deadline: a wait that begins meanwhile ends after
    // the thread has woken. With no connection at all, until one comes.
    const TClock::time_point now = TClock::now();
    int timeout = -1;
    const auto sooner = [&timeout, now](TClock::time_point When) {
      const int wait = OWN::MillisecondsUntil(When, now);
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    };
    if (!FWaiting.empty())
      sooner(FEntries.at(FWaiting.front()).Since + FLimits.HeadDeadline);
    else if (!FEntries.empty() || !FHandedOver.empty())
      sooner(now + FLimits.HeadDeadline);
    // One whose refusal waits for a place is woken by it.
    for (const TNewcomer& newcomer : FLobby)
      if (!(FRefusalWaits && newcomer.State == TState::NewWhole && now >= newcomer.Deadline(FLimits.HeadDeadline)))
        sooner(newcomer.Deadline(FLimits.HeadDeadline));
    if (!FHandedOver.empty())
      sooner(now + OWN::HandOverLook);
    const bool paused = now < acceptAgain;
    if (paused)
      sooner(acceptAgain);
    // The rule asks for room and may end a stalled answer for it: looked at
    // again once answers may have stalled.
    const TPreviewRoom::TOutside outside = Outside(pending, acceptAgain, now);
    FWaitingForRoom = FRoom.RoomWanted(outside);
    if (FWaitingForRoom && FRoom.Count(TState::Answering) > 0 && FRoom.MayEnd())
      sooner(FNextStallLook);
    // The listener is heard only while the rule would take what it holds:
    // else it would wake the thread at once, again and again.
    TPreviewRoom::TOutside queued = outside;
    queued.Queued = !paused;
    const TStep step = FRoom.Next(queued);
    const bool listen = step == TStep::Take || step == TStep::TakeToAnswer || step == TStep::GivePlace;

    pollfd events[3] = {{FWakeFd, POLLIN, 0}, {FLobbyEvents, POLLIN, 0}, {FListener, POLLIN, 0}};
    lock.unlock();
    ::poll(events, listen ? 3 : 2, timeout);
    lock.lock();
    FWaitingForRoom = false;
    if (events[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t read = ::read(FWakeFd, &count, sizeof count);
    }
    if (FStopping)
      break;
    if (listen && (events[2].revents & POLLIN))
      pending = true;
    if (events[1].revents & POLLIN)
      HearLobby(lock);
  }
}

// Under the lock, which it lets go around the calls that may block or call
// back. Every step is the rule's (TPreviewRoom::Next); each changes what
// the rule sees, or what lies outside it, so that the steps end. At most
// AcceptBatch connections are taken before the deadlines are looked at
// again: true when it stopped there, the rule's steps not done.
bool TPreviewConnections::Act(std::unique_lock<std::mutex>& Lock, bool& Pending, TClock::time_point& AcceptAgain)
{
  for (int taken = 0; !FStopping;) {
    const TStep step = FRoom.Next(Outside(Pending, AcceptAgain, TClock::now()));
    if (step != TStep::Wait && taken == OWN::AcceptBatch)
      return true;
    switch (step) {
    case TStep::Wait:
      return false;
    case TStep::AdmitWhole:
    case TStep::AdmitOther:
      Admit(Lock, step == TStep::AdmitWhole);
      break;
    case TStep::EndSilent:
      EndSilent(nullptr);
      break;
    case TStep::EndStalled:
      EndStalled(nullptr);
      break;
    case TStep::GivePlace:
      // Only for one that waits: a place is never given for nothing.
      if (Queued() <= 0)
        Pending = false;
      else
        GivePlace();
      break;
    case TStep::Take:
    case TStep::TakeToAnswer:
      Take(Lock, Pending, AcceptAgain);
      ++taken;
      break;
    }
  }
  return false;
}

// Under the lock, which it lets go around the owner's call.
TPreviewConnections::TVerdict TPreviewConnections::Look(std::unique_lock<std::mutex>& Lock, int Fd)
{
  if (!FTriage)
    return TVerdict::Ready;
  Lock.unlock();
  const TVerdict verdict = FTriage(Fd);
  Lock.lock();
  return verdict;
}

// Under the lock, which it lets go around the owner's call.
bool TPreviewConnections::Refuse(std::unique_lock<std::mutex>& Lock, int Fd)
{
  if (!FRefuse)
    return false;
  Lock.unlock();
  const bool refused = FRefuse(Fd);
  Lock.lock();
  return refused;
}

// Under the lock, which it lets go around the calls that may block or call
// back.
void TPreviewConnections::Take(std::unique_lock<std::mutex>& Lock, bool& Pending, TClock::time_point& AcceptAgain)
{
  TNewcomer newcomer;
  socklen_t size = sizeof newcomer.Address;
  Lock.unlock();
  newcomer.Fd = ::accept4(FListener, reinterpret_cast<sockaddr*>(&newcomer.Address), &size,
                          SOCK_NONBLOCK | SOCK_CLOEXEC);
  const int error = errno;
  Lock.lock();
  if (newcomer.Fd < 0) {
    if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM)
      AcceptAgain = TClock::now() + OWN::OutOfDescriptorsPause;
    else if (error != EINTR && error != ECONNABORTED) // the queue is empty
      Pending = false;
    return;
  }
  newcomer.AddressSize = size;
  newcomer.Arrival = ++FArrivals;
  newcomer.Taken = TClock::now();
  newcomer.Since = WaitBegan(newcomer.Fd, newcomer.Taken);
  char first;
  const ssize_t peeked = ::recv(newcomer.Fd, &first, 1, MSG_PEEK | MSG_DONTWAIT);
  const bool quiet = peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
  if (peeked == 0 || (peeked < 0 && !quiet) || (quiet && DeferredSilent(newcomer.Fd))) {
    // Gone without a request, or kept silent by the system for its whole
    // deferral: past its deadline.
    ::close(newcomer.Fd);
    return;
  }
  // Only this thread changes the lobby: whether it has a place for the
  // newcomer stays as it is while the triage looks.
  if (!FRoom.ThroughLobby()) {
    newcomer.State = TState::HandedOver;
    HandOver(Lock, newcomer);
    return;
  }
  const bool placed = !FRoom.LobbyFull();
  FRoom.Enter(TState::Taken);
  const TVerdict verdict = Look(Lock, newcomer.Fd);
  FRoom.Leave(TState::Taken);
  if (verdict == TVerdict::Answered)
    return;
  newcomer.State = verdict == TVerdict::Ready ? TState::NewWhole
                   : peeked > 0                ? TState::NewUnderWay
                                               : TState::NewSilent;
  if (placed) {
    EnterLobby(newcomer);
    return;
  }
  // No place, while heads under way hold the lobby's: answered now, so that
  // no request waits behind them. So is one that has sent nothing yet (the
  // system hands a connection over before its bytes while its queue of
  // handshakes overflows): its request may be on its way, and a connection
  // closed under it would leave it without a word. A place among the
  // unfinished answers was free when the rule took it, and only this thread
  // takes one.
  if (!Refuse(Lock, newcomer.Fd))
    ::close(newcomer.Fd);
}

// When a newcomer's wait for its head began, as far as the system shows it:
// at its handshake when it has sent nothing, else no earlier than its last
// bytes. Never earlier than it really began, so that no deadline comes
// early; and the time it waited in the system's queue counts, so that a
// crowd ahead of a new client holds it back one deadline at most, the
// oldest first.
TPreviewConnections::TClock::time_point TPreviewConnections::WaitBegan(int Fd, TClock::time_point Now)
{
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(Fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
    return Now;
  const auto quiet = std::chrono::milliseconds(info.tcpi_last_data_recv);
  return quiet > OWN::ReceiveClockGrain ? Now - (quiet - OWN::ReceiveClockGrain) : Now;
}

// Whether a newcomer that has sent nothing was kept by the system for its
// whole deferral: it then answered the client's handshake again (a
// connection is handed over before its bytes otherwise only when the system
// made it from a SYN cookie, which is never answered again). Unknown: no.
bool TPreviewConnections::DeferredSilent(int Fd)
{
  tcp_info info{};
  socklen_t size = sizeof info;
  return ::getsockopt(Fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_total_retrans > 0;
}

// Whether the client of Fd has sent no byte since its handshake, as the
// system counts what it received (read or not). Unknown: it has, and keeps
// its place for what cannot be seen.
bool TPreviewConnections::SentNothing(int Fd)
{
  OWN::TTcpInfo info{};
  socklen_t size = sizeof info;
  return ::getsockopt(Fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
         size >= offsetof(OWN::TTcpInfo, BytesReceived) + sizeof info.BytesReceived && info.BytesReceived == 0;
}

// Connections whose handshakes have ended and that wait in the listener's
// queue, as the system counts them; -1 when it cannot tell.
int TPreviewConnections::Queued() const
{
  tcp_info info{};
  socklen_t size = sizeof info;
  return ::getsockopt(FListener, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? static_cast<int>(info.tcpi_unacked)
                                                                            : -1;
}

// Under the lock. The lobby's newcomer that has sent no byte and came
// first; FLobby's end when none has.
std::deque<TPreviewConnections::TNewcomer>::iterator TPreviewConnections::OldestSilentNewcomer()
{
  for (auto newcomer = FLobby.begin(); FRoom.Count(TState::NewSilent) > 0 && newcomer != FLobby.end(); ++newcomer) {
    if (newcomer->State != TState::NewSilent)
      continue;
    if (SentNothing(newcomer->Fd))
      return newcomer;
    // Its bytes came after the lobby last heard it: it keeps its place.
    FRoom.Move(TState::NewSilent, TState::NewUnderWay);
    newcomer->State = TState::NewUnderWay;
  }
  return FLobby.end();
}

// Under the lock. The connection handed over that waits for its first head
// having sent no byte, and was handed over first; null when none has.
const void* TPreviewConnections::OldestSilentConnection()
{
  while (!FSilent.empty()) {
    const void* connection = FSilent.front();
    TEntry& entry = FEntries.at(connection);
    if (entry.Fd >= 0 && SentNothing(entry.Fd))
      return connection;
    Unsilence(entry);
  }
  return nullptr;
}

// Under the lock. Entry is no longer counted among the silent: it has
// spoken, begun its answer or gone.
void TPreviewConnections::Unsilence(TEntry& Entry)
{
  if (Entry.State != TState::Silent)
    return;
  FSilent.erase(Entry.SilentPlace);
  FRoom.Move(TState::Silent, TState::Waiting);
  Entry.State = TState::Waiting;
}

// Under the lock. Room made by the silent connection handed over first
// (never Except): a connection with a head under way, or between requests,
// is never ended for it. False when none has sent nothing.
bool TPreviewConnections::EndSilent(const void* Except)
{
  const void* silent = OldestSilentConnection();
  if (!silent || silent == Except)
    return false;
  ShutDown(FEntries.at(silent));
  return true;
}

// Under the lock. Room made by the answer whose client has taken none of
// what its socket holds for longest, when that is TLimits::Stall or more:
// the one connection past its deadline that holds a place. Except is the
// connection asking. Answers are looked at no more often than StallLook.
bool TPreviewConnections::EndStalled(const void* Except)
{
  const TClock::time_point now = TClock::now();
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
  size_t longest = full.size();
  std::uint32_t longestQuiet = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i].revents != 0)
      continue;
    tcp_info info{};
    socklen_t size = sizeof info;
    // Unknown: taken as taking, never cut for what cannot be seen.
    if (::getsockopt(full[i].fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
      continue;
    if (std::chrono::milliseconds(info.tcpi_last_data_sent) >= FLimits.Stall &&
        (longest == full.size() || info.tcpi_last_data_sent > longestQuiet)) {
      longest = i;
      longestQuiet = info.tcpi_last_data_sent;
    }
  }
  if (longest == full.size())
    return false;
  ShutDown(FEntries.at(connections[longest]));
  // Another may have stalled as long: looked at again at once.
  FNextStallLook = now;
  return true;
}

// Under the lock. Room made for the room's files as the rule says (never
// by ending Except, which asks).
void TPreviewConnections::MakeRoomFor(const void* Except)
{
  TPreviewRoom::TOutside outside;
  outside.StallLook = TClock::now() >= FNextStallLook;
  switch (FRoom.WhoGivesRoom(outside)) {
  case TStep::EndSilent:
    if (EndSilent(Except))
      break;
    [[fallthrough]];
  case TStep::EndStalled:
    EndStalled(Except);
    break;
  default:
    break;
  }
}

// Under the lock. A place for one newcomer more, made by ending the
// connection that has sent no byte and came first, in the lobby or among
// those handed over (whose room then goes to the lobby's first, so that a
// lobby place is free). False when none has sent nothing.
bool TPreviewConnections::GivePlace()
{
  const auto newcomer = OldestSilentNewcomer();
  const void* connection = FRoom.MayEnd() ? OldestSilentConnection() : nullptr;
  if (newcomer != FLobby.end() && (!connection || newcomer->Arrival < FEntries.at(connection).Arrival)) {
    const int fd = newcomer->Fd;
    LeaveLobby(newcomer);
    ::close(fd);
    return true;
  }
  if (!connection)
    return false;
  ShutDown(FEntries.at(connection));
  return true;
}

// Under the lock. A newcomer takes a place of the lobby; one without a
// whole head is looked at again whenever more of it comes.
void TPreviewConnections::EnterLobby(const TNewcomer& Newcomer)
{
  FLobby.push_back(Newcomer);
  FRoom.Enter(Newcomer.State);
  if (Newcomer.State != TState::NewWhole) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = Newcomer.Fd;
    ::epoll_ctl(FLobbyEvents, EPOLL_CTL_ADD, Newcomer.Fd, &event);
  }
}

// Under the lock. Newcomer leaves the lobby (its descriptor still open); the
// next one.
std::deque<TPreviewConnections::TNewcomer>::iterator
TPreviewConnections::LeaveLobby(std::deque<TNewcomer>::iterator Newcomer)
{
  if (Newcomer->State != TState::NewWhole)
    ::epoll_ctl(FLobbyEvents, EPOLL_CTL_DEL, Newcomer->Fd, nullptr);
  FRoom.Leave(Newcomer->State);
  return FLobby.erase(Newcomer);
}

// Under the lock, which it lets go around the owner's calls. The lobby's
// newcomers to which more bytes came (or whose clients closed their side)
// are looked at again: a whole head is answered at once or waits for room;
// a head that can no longer come whole is closed.
void TPreviewConnections::HearLobby(std::unique_lock<std::mutex>& Lock)
{
  epoll_event events[OWN::LobbyEventBatch];
  const int count = ::epoll_wait(FLobbyEvents, events, OWN::LobbyEventBatch, 0);
  for (int i = 0; i < count && !FStopping; ++i) {
    const int fd = events[i].data.fd;
    // Only this thread changes the lobby: it is the same after the look.
    const auto find = [this, fd] {
      return std::find_if(FLobby.begin(), FLobby.end(), [fd](const TNewcomer& Each) { return Each.Fd == fd; });
    };
    auto newcomer = find();
    if (newcomer == FLobby.end() || newcomer->State == TState::NewWhole)
      continue;
    const TVerdict verdict = Look(Lock, fd);
    newcomer = find();
    // Bytes came, or its client closed its side: nothing that is silent.
    if (newcomer->State == TState::NewSilent) {
      FRoom.Move(TState::NewSilent, TState::NewUnderWay);
      newcomer->State = TState::NewUnderWay;
    }
    if (verdict == TVerdict::Answered) {
      // Answered and closed by the triage, or held by the book's
      // unfinished answers: no more of the lobby's.
      LeaveLobby(newcomer);
    } else if (verdict == TVerdict::Ready) {
      ::epoll_ctl(FLobbyEvents, EPOLL_CTL_DEL, fd, nullptr);
      FRoom.Move(TState::NewUnderWay, TState::NewWhole);
      newcomer->State = TState::NewWhole;
    } else if (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
      // Its client will send no more, and what it sent is no whole head.
      LeaveLobby(newcomer);
      ::close(fd);
    }
  }
}

// Under the lock, which it lets go around the owner's call. The lobby's
// first whole head (Whole), or its first other newcomer, gets room.
void TPreviewConnections::Admit(std::unique_lock<std::mutex>& Lock, bool Whole)
{
  const auto admitted = std::find_if(FLobby.begin(), FLobby.end(), [Whole](const TNewcomer& Each) {
    return (Each.State == TState::NewWhole) == Whole;
  });
  if (admitted == FLobby.end())
    return;
  TNewcomer newcomer = *admitted;
  LeaveLobby(admitted);
  newcomer.State = TState::HandedOver;
  HandOver(Lock, newcomer);
}

// Under the lock, which it lets go around the owner's call. The newcomer
// takes its room now. Its wait for a head begins anew with its owner, who
// may read a whole head at once and yet begin its answer a while later on a
// busy machine: it is never ended meanwhile for the time the newcomer
// waited before.
void TPreviewConnections::HandOver(std::unique_lock<std::mutex>& Lock, const TNewcomer& Newcomer)
{
  // A socket handed over before under this number was closed by its owner
  // without a start (the system gives a number again only once it is free):
  // its place is free, whatever time has passed.
  const THandedOver handed{OWN::SocketInode(Newcomer.Fd), Newcomer.Arrival};
  const auto [earlier, fresh] = FHandedOver.try_emplace(Newcomer.Fd, handed);
  if (!fresh) {
    FRoom.Leave(TState::HandedOver);
    earlier->second = handed;
  }
  FRoom.Enter(TState::HandedOver);
  // Its start may be reported before this returns, on another thread.
  Lock.unlock();
  const bool taken = FHandOver(Newcomer.Fd, reinterpret_cast<const sockaddr*>(&Newcomer.Address),
                               Newcomer.AddressSize);
  Lock.lock();
  // Closed by the owner without a start: it holds nothing.
  if (!taken && FHandedOver.erase(Newcomer.Fd) != 0)
    FRoom.Leave(TState::HandedOver);
}

void TPreviewConnections::ForgetStaleHandOvers(TClock::time_point Now)
{
  if (FHandedOver.empty() || Now < FNextHandOverLook)
    return;
  FNextHandOverLook = Now + OWN::HandOverLook;
  // One whose owner is slow to report its start (a busy machine) still holds
  // its socket and its place: only one whose descriptor was closed, or now
  // names another file, is gone.
  for (auto handed = FHandedOver.begin(); handed != FHandedOver.end();) {
    if (OWN::SocketInode(handed->first) != handed->second.Inode) {
      FRoom.Leave(TState::HandedOver);
      handed = FHandedOver.erase(handed);
    } else {
      ++handed;
    }
  }
}

// Under the lock, which it lets go around the owner's refusals. Ends the
// connections whose deadlines have passed, in the order of their deadlines.
void TPreviewConnections::CloseLate(std::unique_lock<std::mutex>& Lock, TClock::time_point Now)
{
  // A newcomer whose head has not come whole by its head deadline is
  // closed; one whose head has come and that waited for room as long as a
  // head may take is refused. A refusal that cannot begin yet (no place for
  // an unfinished answer) keeps its place until one is free: it is never
  // closed without its answer.
  FRefusalWaits = false;
  for (auto late = FLobby.begin(); late != FLobby.end() && !FStopping;) {
    if (Now < late->Deadline(FLimits.HeadDeadline)) {
      ++late;
      continue;
    }
    const TNewcomer newcomer = *late;
    if (newcomer.State == TState::NewWhole && FRefuse) {
      if (!Refuse(Lock, newcomer.Fd)) {
        FRefusalWaits = true;
        ++late;
        continue;
      }
      // Only this thread changes the lobby: the place stays good.
      late = LeaveLobby(late);
    } else {
      late = LeaveLobby(late);
      ::close(newcomer.Fd);
    }
  }
  while (!FWaiting.empty()) {
    const void* connection = FWaiting.front();
    TEntry& entry = FEntries.at(connection);
    if (Now < entry.Since + FLimits.HeadDeadline)
      break;
    // Its client still takes its last answer, or has sent bytes its owner
    // has yet to read (on a busy machine the owner may be seconds behind):
    // it has done its part, and its wait begins again.
    char unread;
    if (entry.Fd >= 0 &&
        (Taking(entry.Fd, false) || ::recv(entry.Fd, &unread, 1, MSG_PEEK | MSG_DONTWAIT) > 0)) {
      Unsilence(entry);
      Relist(entry, connection, TState::Waiting);
    } else {
      ShutDown(entry);
    }
  }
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
  Unsilence(Entry);
  Unlist(Entry);
  FRoom.Move(Entry.State, TState::Closing);
  Entry.State = TState::Closing;
}

std::list<const void*>* TPreviewConnections::ListOf(TState State)
{
  switch (State) {
  case TState::Silent:
  case TState::Waiting: return &FWaiting;
  case TState::Answering: return &FAnswering;
  default: return nullptr;
  }
}

void TPreviewConnections::Unlist(TEntry& Entry)
{
  if (std::list<const void*>* list = ListOf(Entry.State))
    list->erase(Entry.Place);
}

// Under the lock; Entry is not silent (Unsilence).
void TPreviewConnections::Relist(TEntry& Entry, const void* Connection, TState To)
{
  std::list<const void*>& target = *ListOf(To);
  if (std::list<const void*>* from = ListOf(Entry.State))
    target.splice(target.end(), *from, Entry.Place);
  else
    Entry.Place = target.insert(target.end(), Connection);
  FRoom.Move(Entry.State, To);
  Entry.State = To;
  Entry.Since = TClock::now();
}

void TPreviewConnections::Started(const void* Connection, int Fd)
{
  const std::lock_guard<std::mutex> lock(FLock);
  const auto handed = FHandedOver.find(Fd);
  std::uint64_t arrival = 0;
  if (handed != FHandedOver.end()) {
    arrival = handed->second.Arrival;
    FHandedOver.erase(handed);
    FRoom.Leave(TState::HandedOver);
  } else {
    // Not through the book's own hands (or forgotten as stale meanwhile).
    arrival = ++FArrivals;
  }
  // Until it is seen to have sent a byte, or its answer begins.
  TEntry& entry = FEntries[Connection];
  entry.Fd = Fd;
  entry.Arrival = arrival;
  entry.State = TState::Silent;
  entry.Since = TClock::now();
  entry.Place = FWaiting.insert(FWaiting.end(), Connection);
  entry.SilentPlace = FSilent.insert(FSilent.end(), Connection);
  FRoom.Enter(TState::Silent);
}

void TPreviewConnections::Closed(const void* Connection)
{
  const std::lock_guard<std::mutex> lock(FLock);
  const auto found = FEntries.find(Connection);
  if (found == FEntries.end())
    return;
  Unsilence(found->second);
  Unlist(found->second);
  FRoom.Leave(found->second.State);
  FEntries.erase(found);
  if (FWaitingForRoom)
    Wake();
}

void TPreviewConnections::AnswerBegins(const void* Connection)
{
  const std::lock_guard<std::mutex> lock(FLock);
  const auto found = FEntries.find(Connection);
  if (found != FEntries.end() && (found->second.State == TState::Silent || found->second.State == TState::Waiting)) {
    Unsilence(found->second);
    Relist(found->second, Connection, TState::Answering);
  }
}

void TPreviewConnections::AnswerEnded(const void* Connection)
{
  int fd = -1;
  {
    const std::lock_guard<std::mutex> lock(FLock);
    const auto found = FEntries.find(Connection);
    if (found == FEntries.end() || found->second.State != TState::Answering)
      return;
    Relist(found->second, Connection, TState::Waiting);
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

std::string TPreviewConnections::Broken() const
{
  const std::lock_guard<std::mutex> lock(FLock);
  if (std::string broken = FRoom.Broken(); !broken.empty())
    return broken;
  int lobby[TPreviewRoom::StateCount] = {};
  for (const TNewcomer& newcomer : FLobby)
    ++lobby[static_cast<int>(newcomer.State)];
  int room[TPreviewRoom::StateCount] = {};
  for (const auto& [connection, entry] : FEntries)
    ++room[static_cast<int>(entry.State)];
  room[static_cast<int>(TState::HandedOver)] = static_cast<int>(FHandedOver.size());
  for (const TState state : {TState::NewSilent, TState::NewUnderWay, TState::NewWhole})
    if (lobby[static_cast<int>(state)] != FRoom.Count(state))
      return std::string("the lobby's count of ") + TPreviewRoom::NameOf(state) + " is not its newcomers'";
  for (const TState state : {TState::HandedOver, TState::Silent, TState::Waiting, TState::Answering, TState::Closing})
    if (room[static_cast<int>(state)] != FRoom.Count(state))
      return std::string("the room's count of ") + TPreviewRoom::NameOf(state) + " is not its connections'";
  if (FSilent.size() != static_cast<size_t>(FRoom.Count(TState::Silent)) ||
      FWaiting.size() != static_cast<size_t>(FRoom.Count(TState::Silent) + FRoom.Count(TState::Waiting)) ||
      FAnswering.size() != static_cast<size_t>(FRoom.Count(TState::Answering)))
    return "a list of the room holds other connections than their states say";
  if (FUnfinishedPlaces.load() > FLimits.Unfinished)
    return "more answers given without room under way than their places";
  return std::string();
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
    size_t freed = static_cast<size_t>(FUnfinished.end() - ended);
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
    freed += static_cast<size_t>(FUnfinished.end() - done);
    FUnfinishedPlaces -= static_cast<int>(FUnfinished.end() - done);
    FUnfinished.erase(done, FUnfinished.end());
    // A refusal may wait for the place one of them held.
    if (freed > 0)
      Wake();
  }
}

bool TPreviewConnections::TakeFile(const void* Connection)
{
  const std::lock_guard<std::mutex> lock(FLock);
  if (!FRoom.MayTakeFile())
    return false;
  FRoom.FileTaken();
  // The last ones of the room's own: room is made at once, as for a newcomer.
  if (FRoom.FilesPastRoom())
    MakeRoomFor(Connection);
  return true;
}

void TPreviewConnections::ReleaseFile()
{
  const std::lock_guard<std::mutex> lock(FLock);
  FRoom.FileReleased();
  if (FWaitingForRoom)
    Wake();
}

} // namespace Vantaro::Designtime
