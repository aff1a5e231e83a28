#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include "designtime/shell/previewroom.h"

namespace Vantaro::Designtime {

// The book of the preview server's connections: it accepts them from the
// listening socket, hands them to the server's event threads, and keeps
// what they hold within the process's means, by the rule of room
// (TPreviewRoom, which says who gets a place) and the deadlines, which it
// keeps itself:
//  - Descriptors are budgeted, not connections: a connection holds its
//    socket, and one more while its answer is sent from an open file. What
//    all of them hold together stays within the budget given at Start, which
//    leaves the rest of the process's limit to the environment (its files,
//    pages, the tools it starts); the process never reaches its limit
//    because of the server.
//  - A connection waiting for a request head (its first, or the next after
//    an answer) is kept until HeadDeadline from the moment its wait began,
//    however long its client pauses inside it, and longer while its socket
//    holds bytes its owner has yet to read (on a busy machine the owner may
//    be seconds behind its clients). A newcomer's wait began at its
//    handshake, or, as far as the system shows, no earlier than its last
//    bytes before the book took it (WaitBegan): the time it waited in the
//    system's queue counts. Handed to the owner, a connection begins its
//    wait anew: the owner may read a whole head at once and begin its answer
//    a while later, and it is never ended meanwhile for the time it waited
//    before. A newcomer in the lobby whose head has come waits for room
//    until HeadDeadline after the book took it, and is then refused (503,
//    the owner's answer); one whose head has not come whole by its deadline
//    is closed.
//  - An answer under way is kept while its client takes any of it: a
//    download larger than the socket's buffer leaves the socket full for
//    moments while its client reads at once, and cut there it would end a
//    page's style sheet or script short. Only an answer whose client has
//    taken none of what its socket holds for TLimits::Stall has stalled,
//    and may give its place.
//  - The owner's triage sees each newcomer that finds no room: one whose
//    request asks for an answer that would hold much (a large file) or that
//    it gives at once (a small file asked for plainly) is answered and
//    closed then and there, the rest of such an answer that its socket did
//    not take at once sent on by the book before the close (AnswerAndClose).
//  - The listener defers a client that sends nothing (AcceptDeferral): one
//    the system hands over without a byte after it kept it for its whole
//    deferral, which it shows by having sent its handshake's answer again,
//    is past its deadline and closed at once. One the system hands over
//    before its bytes for another reason (a connection made from a SYN
//    cookie while the system's queue of handshakes is full comes without the
//    deferral) is kept like any other.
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
  // comes late, but in time, comes with it. The system holds a silent one
  // until its next retry of the handshake after that.
  static constexpr std::chrono::seconds AcceptDeferral{10};

  // The room's places (TPreviewRoom::TLimits), and the deadlines.
  struct TLimits : TPreviewRoom::TLimits
  {
    // How long a connection may wait for a whole request head.
    std::chrono::milliseconds HeadDeadline{0};
    // How long the client of an answer may take none of what its socket
    // holds for it before the answer has stalled.
    std::chrono::milliseconds Stall{0};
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
  // made in time, that the server is busy, and closes it; false, with
  // nothing sent and Fd left to the caller, when no answer can begin now
  // (AnswerAndClose has no place for it).
  using TRefuse = std::function<bool(int Fd)>;

  TPreviewConnections() = default;
  ~TPreviewConnections();
  TPreviewConnections(const TPreviewConnections&) = delete;
  TPreviewConnections& operator=(const TPreviewConnections&) = delete;

  // Starts accepting on Listener (a listening, non-blocking socket the caller
  // keeps and closes after Stop). False, with errno set, when the thread's
  // wake-up channel or event set cannot be made.
  bool Start(int Listener, const TLimits& Limits, THandOver HandOver, TTriage Triage, TRefuse Refuse);
  // Ends accepting and the deadline watch; returns once the thread has
  // ended. What was handed over stays the owner's to close.
  void Stop();

  // The owner's notices. A connection begins waiting for its request head
  // when it starts and each time an answer ends; it stops waiting when its
  // answer begins.
  // One whose client has closed its side is woken to see it when its answer
  // ends: no request can follow.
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

  // What the book keeps true whatever happens: empty, or what is broken
  // (the rule's own limits, TPreviewRoom::Broken, and its counts against
  // the book's lists of the connections themselves). The tests ask it.
  std::string Broken() const;

private:
  using TState = TPreviewRoom::TState;
  using TStep = TPreviewRoom::TStep;
  // A connection handed over whose start was reported.
  struct TEntry
  {
    int Fd = -1;
    // Silent, Waiting, Answering or Closing.
    TState State = TState::Silent;
    // When its wait for a head began (Silent, Waiting) or its answer began.
    TClock::time_point Since;
    // In FWaiting (Silent, Waiting) or FAnswering.
    std::list<const void*>::iterator Place;
    // In FSilent, while Silent.
    std::list<const void*>::iterator SilentPlace;
    // The order in which the book took it from the system's queue.
    std::uint64_t Arrival = 0;
  };
  // A connection taken without room, in the lobby.
  struct TNewcomer
  {
    int Fd = -1;
    sockaddr_storage Address{};
    unsigned AddressSize = 0;
    // NewSilent, NewUnderWay or NewWhole.
    TState State = TState::Taken;
    // When its wait for a head began (WaitBegan).
    TClock::time_point Since;
    // When the book took it: a whole head waits for room from then on.
    TClock::time_point Taken;
    // The order in which the book took it from the system's queue.
    std::uint64_t Arrival = 0;
    // Its deadline: for its head, or, once that has come, for room.
    TClock::time_point Deadline(TClock::duration HeadDeadline) const
    {
      return (State == TState::NewWhole ? Taken : Since) + HeadDeadline;
    }
  };

  void Run();
  // Does what the rule says, step after step, until it says to wait (false)
  // or a batch of takes is done (true).
  bool Act(std::unique_lock<std::mutex>& Lock, bool& Pending, TClock::time_point& AcceptAgain);
  TPreviewRoom::TOutside Outside(bool Pending, TClock::time_point AcceptAgain, TClock::time_point Now) const;
  void CloseLate(std::unique_lock<std::mutex>& Lock, TClock::time_point Now);
  // Takes the next connection from the system's queue: handed over, into
  // the lobby, or, when it finds no place, answered at once.
  void Take(std::unique_lock<std::mutex>& Lock, bool& Pending, TClock::time_point& AcceptAgain);
  void Admit(std::unique_lock<std::mutex>& Lock, bool Whole);
  void HandOver(std::unique_lock<std::mutex>& Lock, const TNewcomer& Newcomer);
  TVerdict Look(std::unique_lock<std::mutex>& Lock, int Fd);
  bool Refuse(std::unique_lock<std::mutex>& Lock, int Fd);
  // Who gives a place: a silent connection, a stalled answer (never
  // Except), the first silent one in the lobby or the room.
  bool EndSilent(const void* Except);
  bool EndStalled(const void* Except);
  bool GivePlace();
  void MakeRoomFor(const void* Except);
  // The silent: connections that have sent no byte give their places first.
  static bool SentNothing(int Fd);
  std::deque<TNewcomer>::iterator OldestSilentNewcomer();
  const void* OldestSilentConnection();
  void Unsilence(TEntry& Entry);
  void ShutDown(TEntry& Entry);
  // Puts Connection at the end of the list of state To (Waiting or
  // Answering), its clock started now; Entry leaves the list it was in.
  void Relist(TEntry& Entry, const void* Connection, TState To);
  void Unlist(TEntry& Entry);
  std::list<const void*>* ListOf(TState State);
  void Wake();
  static TClock::time_point WaitBegan(int Fd, TClock::time_point Now);
  static bool DeferredSilent(int Fd);
  int Queued() const;
  bool Taking(int Fd, bool Full) const;
  void EnterLobby(const TNewcomer& Newcomer);
  std::deque<TNewcomer>::iterator LeaveLobby(std::deque<TNewcomer>::iterator Newcomer);
  void HearLobby(std::unique_lock<std::mutex>& Lock);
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
  // The lobby's newcomers without a whole head, each reported once for
  // every arrival of bytes (edge-triggered): their heads are looked at again
  // only when more has come.
  int FLobbyEvents = -1;
  TLimits FLimits;
  // How many connections are in each state, and the rule of who gets a place.
  TPreviewRoom FRoom;
  THandOver FHandOver;
  TTriage FTriage;
  TRefuse FRefuse;
  std::thread FThread;
  bool FStopping = false;
  // The thread waits for room: a close or a released file wakes it.
  bool FWaitingForRoom = false;
  // A newcomer past its deadline waits for a place among the unfinished
  // answers to be refused: a finished answer wakes the thread.
  bool FRefusalWaits = false;
  // Before this, no answer can have stalled for TLimits::Stall: none is
  // looked at again for it.
  TClock::time_point FNextStallLook{};
  // When the sockets handed over are next looked at (ForgetStaleHandOvers).
  TClock::time_point FNextHandOverLook{};

  // The connections handed over whose start was reported, by key.
  std::unordered_map<const void*, TEntry> FEntries;
  // Those waiting for a head (Silent, Waiting), the longest waiting first;
  // the deadlines follow the same order, since every wait is equally long
  // (each joins the list at its end with its clock started then: Relist).
  std::list<const void*> FWaiting;
  // Those whose answers are under way (Answering), the oldest first.
  std::list<const void*> FAnswering;
  // The silent among the waiting, the first handed over first.
  std::list<const void*> FSilent;
  // Sockets handed over whose start has not been reported yet
  // (HandedOver), with the identity (inode) of the socket each descriptor
  // was and the order of its arrival: they hold a place already, until the
  // descriptor is closed or names another.
  struct THandedOver
  {
    ino_t Inode = 0;
    std::uint64_t Arrival = 0;
  };
  std::unordered_map<int, THandedOver> FHandedOver;
  // The lobby's newcomers, the first come first; closed here when never
  // admitted.
  std::deque<TNewcomer> FLobby;
  // Arrivals taken from the system's queue so far.
  std::uint64_t FArrivals = 0;
};

} // namespace Vantaro::Designtime
