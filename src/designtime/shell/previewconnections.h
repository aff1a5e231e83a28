#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <unordered_map>
#include <vector>

namespace Vantaro::Designtime {

// The book of the preview server's connections: it accepts them from the
// listening socket, hands them to the server's event threads, and keeps
// what they hold within the process's means. Any program on the machine and
// any device on the network can connect, so:
//  - Descriptors are budgeted, not connections: a connection holds its
//    socket, and one more while its answer is sent from an open file. What
//    all of them hold together stays within the budget given at Start, which
//    leaves the rest of the process's limit to the environment (its files,
//    pages, the tools it starts); the process never reaches its limit
//    because of the server.
//  - When the budget (or the connection cap) is full, room for a new
//    connection is made by shutting down the connection kept alive longest
//    after its answer whose client has sent nothing since, else the oldest
//    answer whose client has taken none of it for TLimits::Stall; never by
//    leaving new clients waiting in the backlog behind a crowd of idle ones.
//    An answer under way is never cut otherwise, however slowly its client
//    takes it: a download larger than the socket's buffer leaves the socket
//    full for moments while its client reads at once, and cut there it
//    would end a page's style sheet or script short. Nor is the one a
//    connection whose request is under way, however long its client has
//    paused inside its head deadline (a new connection comes with its head
//    begun: AcceptDeferral), nor one whose request has arrived: it is about
//    to be answered, and may be a page the user waits for. Its owner may
//    have read the request long before it answers (under load, a second and
//    more), so a socket with nothing left to read tells nothing: one whose
//    client has sent something since its last answer, or lately, is never
//    the one, nor one that began waiting a moment ago, nor one whose socket
//    still holds the end of its last answer for a client taking it.
//  - New clients are taken from the backlog even when there is no room:
//    the backlog is first come, first served, and a page asked for behind a
//    crowd would wait for the whole crowd to be ended one by one (and, the
//    backlog full, the system would drop its connection and have it tried
//    again a second later). A newcomer that finds no room is shown to the
//    owner's triage first, which answers and closes at once one that asks
//    for an answer that would hold much (a large file) or that it gives at
//    once (a small file asked for plainly), the rest of such an answer that
//    its socket did not take at once sent on by the book before the close
//    (AnswerAndClose); any other waits in
//    a small lobby for the room made for it, those whose requests have come
//    first. A full lobby gives the place of one without a whole request
//    head to a new one whose head has come, or that has sent something more
//    lately; with none such, new clients wait in the backlog. One whose
//    request has come and for which no room was made within the head
//    deadline is refused (the owner's answer), never closed unanswered.
//    A newcomer that comes without a byte after the system kept it for its
//    whole deferral (AcceptDeferral) is past its head deadline: it is
//    closed at once, with room or without.
//  - A request head must arrive whole within the head deadline, counted from
//    the start of the connection or the end of its previous answer (once
//    its client has taken that answer).
// Connections are shut down, never closed, here: the event thread that owns
// a connection sees the end of its stream and closes it itself, so a socket
// number is never closed twice or under its owner.
//
// Connections are keys the caller chooses (the library's handles). Every
// operation but Start and Stop may run on any thread.
class TPreviewConnections
{
public:
  using TClock = std::chrono::steady_clock;
  // How long the system may keep a new connection that has sent nothing
  // out of the backlog (the listener's TCP_DEFER_ACCEPT, in whole seconds):
  // as long as a request head may take, so that a client whose request
  // comes late, but in time, comes with it and is never closed for
  // silence. The system holds a silent one until its next retry of the
  // handshake after that.
  static constexpr std::chrono::seconds AcceptDeferral{10};

  struct TLimits
  {
    // Descriptors the connections and their open files may hold together.
    int Descriptors = 0;
    // Connections held at once.
    int Connections = 0;
    // How long a connection may wait for a whole request head.
    std::chrono::milliseconds HeadDeadline{0};
    // How long the client of an answer may take none of what its socket
    // holds for it before the connection may be ended to make room.
    std::chrono::milliseconds Stall{0};
    // Connections shut down to make room whose closes may be under way at
    // once; until they are closed, what they hold comes on top of the budget.
    int ClosesInFlight = 32;
    // Descriptors beyond the budget that answers from open files may take
    // while the room they made is being freed.
    int FileMargin = 64;
    // Newcomers held, without room, until room is made for them.
    int Lobby = 64;
    // Answers given without room whose sockets did not take them whole at
    // once, held until their clients have taken the rest (AnswerAndClose).
    int Unfinished = 64;
    // All that may come on top of the budget while room is being made.
    int Overshoot() const { return ClosesInFlight + FileMargin + Lobby + Unfinished; }
  };

  // Receives each accepted socket (non-blocking, closed on exec) and owns it
  // from then on: reports it through Started and Closed, or returns false
  // when it closed it without starting it.
  using THandOver = std::function<bool(int Fd, const sockaddr* Address, unsigned AddressSize)>;
  // What the owner's triage makes of a newcomer that finds no room, shown
  // to it before it is handed over.
  enum class TVerdict
  {
    Answered, // answered at once, or refused for what it would hold, and closed
    Ready,    // a whole request head that waits for room
    Unready,  // no whole request head yet
  };
  using TTriage = std::function<TVerdict(int Fd)>;
  // Answers a newcomer whose request has come, and for which no room was
  // made in time, that the server is busy, and closes it.
  using TRefuse = std::function<void(int Fd)>;

  TPreviewConnections() = default;
  ~TPreviewConnections();
  TPreviewConnections(const TPreviewConnections&) = delete;
  TPreviewConnections& operator=(const TPreviewConnections&) = delete;

  // Starts accepting on Listener (a listening, non-blocking socket the caller
  // keeps and closes after Stop). False, with errno set, when the thread's
  // wake-up channel cannot be made.
  bool Start(int Listener, const TLimits& Limits, THandOver HandOver, TTriage Triage, TRefuse Refuse);
  // Ends accepting and the deadline watch; returns once the thread has
  // ended. What was handed over stays the owner's to close.
  void Stop();

  // The owner's notices. A connection begins waiting for its request head
  // when it starts and each time an answer ends; it stops waiting when its
  // answer begins. One whose client has closed its side is woken to see it
  // when its answer ends: no request can follow.
  void Started(const void* Connection, int Fd);
  void Closed(const void* Connection);
  void AnswerBegins(const void* Connection);
  void AnswerEnded(const void* Connection);

  // Sends Answer, whole, on the newcomer Fd (never handed over), whose
  // request has come, and closes it: at once when its socket takes it all,
  // else once its client has taken the rest, which the book sends as its
  // socket makes room. An answer that has begun is never cut: only a client
  // that takes none of the rest for TLimits::Stall, or has gone, is closed
  // before its end. False, with nothing sent and Fd left to the caller,
  // when the book already holds TLimits::Unfinished such answers. Held is
  // let go with the answer's bytes (what they count against). Only the
  // book's thread calls it (its triage and refusal), which may hold the
  // book's lock: it never takes it.
  bool AnswerAndClose(int Fd, std::string Answer, std::shared_ptr<void> Held = {});

  // One descriptor more, for an answer of Connection sent from an open file;
  // false when the budget has none, even beyond its margin. Taking the last
  // ones makes room at once, as a new connection would.
  bool TakeFile(const void* Connection);
  void ReleaseFile();

private:
  enum class TState
  {
    Waiting,   // for a whole request head, on the clock
    Answering, // its answer under way
    Closing,   // shut down here; its owner has yet to close it
  };
  struct TEntry
  {
    int Fd = -1;
    TState State = TState::Waiting;
    TClock::time_point Since;
    std::list<const void*>::iterator Place;
    // It has had an answer: its wait is for a next request, which its
    // client may never send.
    bool Answered = false;
  };

  void Run();
  void CloseLate(TClock::time_point Now);
  bool MakeRoom(const void* Except);
  void ShutDown(TEntry& Entry);
  // Puts Connection at the end of the list of state To (Waiting or
  // Answering), its clock started now; Entry leaves the list it was in.
  void Relist(TEntry& Entry, const void* Connection, TState To);
  void Unlist(TEntry& Entry);
  std::list<const void*>* ListOf(TState State);
  int Descriptors() const { return FConnections + FFiles; }
  int Credited() const;
  bool HasRoom() const;
  void Wake();
  struct TNewcomer
  {
    int Fd = -1;
    sockaddr_storage Address{};
    unsigned AddressSize = 0;
    TClock::time_point Since;
    // When its client last sent something (or connected, when it sent
    // nothing), by the system's clock; known once it has been seen without
    // a whole request head.
    TClock::time_point Heard;
    // Its request head has come whole.
    bool Ready = false;
  };
  static TClock::duration SilenceOf(int Fd);
  static bool Idle(const TEntry& Entry, TClock::time_point Now);
  bool Taking(int Fd, bool Full) const;
  void AcceptPending(std::unique_lock<std::mutex>& Lock, bool& Pending, TClock::time_point& AcceptAgain);
  bool RoomForNewcomer();
  void HandOver(std::unique_lock<std::mutex>& Lock, const TNewcomer& Newcomer);
  void AdmitLobby(std::unique_lock<std::mutex>& Lock);
  bool DropSilentNewcomer(TClock::time_point Now);
  std::deque<TNewcomer>::iterator QuietestNewcomer();
  bool LobbyFull() const { return static_cast<int>(FLobby.size()) >= FLimits.Lobby; }
  bool EveryNewcomerReady() const
  {
    return std::all_of(FLobby.begin(), FLobby.end(), [](const TNewcomer& Each) { return Each.Ready; });
  }
  void ForgetStaleHandOvers(TClock::time_point Now);

  // Answers given without room that their sockets have yet to take whole,
  // sent on by a thread of their own, under a lock of their own.
  struct TUnfinished
  {
    int Fd = -1;
    std::string Answer;
    std::shared_ptr<void> Held;
    size_t Sent = 0;
    // When its client last made room for more (or the answer began).
    TClock::time_point Progress;
  };
  void FinishAnswers();
  static void CloseAnswered(int Fd);
  std::mutex FUnfinishedLock;
  std::vector<TUnfinished> FUnfinished;
  // Places taken by AnswerAndClose, FUnfinished's and those being sent.
  std::atomic<int> FUnfinishedPlaces{0};
  int FFinishWakeFd = -1;
  bool FFinishStopping = false;
  std::thread FFinisher;

  mutable std::mutex FLock;
  int FListener = -1;
  int FWakeFd = -1;
  TLimits FLimits;
  THandOver FHandOver;
  TTriage FTriage;
  TRefuse FRefuse;
  std::thread FThread;
  bool FStopping = false;
  // The thread waits for room: a close or a released file wakes it.
  bool FWaitingForRoom = false;
  // Before this, the answers are not looked at again for one whose client
  // has stalled: a stall takes TLimits::Stall to count.
  TClock::time_point FNextStallLook{};

  std::unordered_map<const void*, TEntry> FEntries;
  // Connections waiting for their head, the longest waiting first; the
  // deadlines follow the same order, since every wait is equally long (each
  // joins the list at its end with its clock started then: Relist).
  std::list<const void*> FWaiting;
  // Connections whose answers are under way, the oldest first.
  std::list<const void*> FAnswering;
  // Sockets handed over whose start has not been reported yet, with the
  // time they were handed over: they hold a descriptor already.
  std::unordered_map<int, TClock::time_point> FHandedOver;
  // Accepted without room and kept by the book (each counted among the
  // connections), the first come first; closed here when never admitted.
  std::deque<TNewcomer> FLobby;
  // Each connection holds its socket; a file answered from holds one more.
  int FConnections = 0;
  int FFiles = 0;
  // Connections shut down here whose close has not been reported.
  int FClosing = 0;
};

} // namespace Vantaro::Designtime
