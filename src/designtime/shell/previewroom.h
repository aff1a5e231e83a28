#pragma once

#include <array>
#include <string>

namespace Vantaro::Designtime {

// The preview server's rule of room, apart from any socket or clock: how
// many places the server has, where each connection it holds is, and who
// gets the next place. The book of connections (TPreviewConnections) does
// what the rule says: it reports every move of a connection here (Enter,
// Move, Leave) and asks Next what to do.
//
// A place is a descriptor. Connections handed to the server library hold
// the room (TLimits::Descriptors of it with the files their answers are sent
// from, and at most TLimits::Connections of them, for what their sockets
// may hold of the system's memory); newcomers the server has no room for
// wait in the lobby (TLimits::Lobby places), where its triage sees each and
// answers at once what it can. The rule is one of order and count, never of
// a clock (the book alone keeps the deadlines):
//  1. What the server takes it answers (its page, or 503 with Retry-After)
//     or keeps until its deadline: a head under way, or a connection between
//     requests, never gives its place before.
//  2. Room goes to the lobby's whole heads first, the first come first;
//     another newcomer gets room only when none of them waits.
//  3. Room is made for them by ending a connection handed over that has
//     sent no byte, the first handed over first, and only when there is none
//     an answer whose client has taken none of it for the stall allowance.
//  4. A connection that has sent no byte gives its place to the next in the
//     system's queue, the first come first: silent clients never hold the
//     queue back.
//  5. Nor do heads under way: while one holds a place of the full lobby,
//     the next in the system's queue is taken without a place and answered
//     at once: its page, or 503 (so is a head under way that finds none,
//     and one whose bytes have yet to come).
//  6. Whole heads that fill the lobby hold the queue back: room goes to the
//     first come, or at its deadline its 503.
class TPreviewRoom
{
public:
  // Where a connection is, from the moment the server takes it from the
  // system's queue to its close; each holds one descriptor.
  //
  //   system's queue --Take--> Taken --(triage)--> NewSilent / NewUnderWay / NewWhole
  //        |                     |                   (the lobby)    |
  //        |                     +--answered at once: gone          | Admit
  //        +--Take (room free, lobby empty)--> HandedOver <---------+
  //                                                |  the library starts it
  //                                              Silent --> Waiting <--> Answering
  //                                                 \          |            |
  //                                                  +------> Closing (ended here) --> gone
  enum class TState
  {
    // Taken from the system's queue, being looked at by the triage.
    Taken,
    // In the lobby, without room: has sent no byte, part of a head, or a
    // whole head that waits for room.
    NewSilent,
    NewUnderWay,
    NewWhole,
    // In the room: handed to the library, its start not reported yet.
    HandedOver,
    // Waiting for its first head, no byte sent.
    Silent,
    // Waiting for a head (its first, or the next after an answer).
    Waiting,
    // Its answer under way.
    Answering,
    // Shut down here; its owner has yet to close it.
    Closing,
  };
  static constexpr int StateCount = static_cast<int>(TState::Closing) + 1;
  static const char* NameOf(TState State);

  struct TLimits
  {
    // Descriptors the room's connections and their open files may hold
    // together.
    int Descriptors = 0;
    // Connections in the room at once.
    int Connections = 0;
    // Newcomers held without room.
    int Lobby = 64;
    // Connections shut down to make room whose closes may be under way at
    // once; they count as closed, and what they hold comes on top.
    int ClosesInFlight = 32;
    // Descriptors beyond the room's that answers from open files may take
    // while the room they made is being freed.
    int FileMargin = 64;
    // Answers given without room whose sockets did not take them whole at
    // once, held until their clients have taken the rest.
    int Unfinished = 64;
    // All that may come on top of the room's descriptors.
    int Overshoot() const { return ClosesInFlight + FileMargin + Lobby + Unfinished; }
  };

  // What the book does next.
  enum class TStep
  {
    Wait,         // nothing before something happens
    AdmitWhole,   // the lobby's first whole head gets room
    AdmitOther,   // the lobby's first other newcomer gets room, to send the rest there
    EndSilent,    // the first silent connection handed over gives its room
    EndStalled,   // the answer stalled longest gives its room, if one has stalled so long
    GivePlace,    // the first come of the silent, in the lobby or the room, gives its place to the queue
    Take,         // the next in the system's queue is taken, with a place
    TakeToAnswer, // the next in the system's queue is taken without a place, to be answered at once
  };
  // What the book knows of what lies outside the room.
  struct TOutside
  {
    // The system's queue may hold connections.
    bool Queued = false;
    // An answer given without room can begin now.
    bool UnfinishedFree = false;
    // The answers may be looked at for one that has stalled.
    bool StallLook = false;
  };

  TPreviewRoom() = default;
  explicit TPreviewRoom(const TLimits& Limits) : FLimits(Limits) {}
  const TLimits& Limits() const { return FLimits; }

  // A connection comes in a state, moves to another, or goes.
  void Enter(TState State) { ++FCount[Index(State)]; }
  void Move(TState From, TState To);
  void Leave(TState State) { --FCount[Index(State)]; }
  int Count(TState State) const { return FCount[Index(State)]; }

  // The one decision: what the book does next, given what lies outside.
  TStep Next(const TOutside& Outside) const;

  // Whether one connection more fits the room.
  bool HasRoom() const;
  int LobbyCount() const;
  bool LobbyFull() const { return LobbyCount() >= FLimits.Lobby; }
  // Whether a newcomer taken now goes through the lobby: one is there
  // already (the first come first), or there is no room.
  bool ThroughLobby() const { return LobbyCount() > 0 || !HasRoom(); }
  // Whether room is wanted: by a whole head, or by the system's queue when
  // the lobby is full.
  bool RoomWanted(const TOutside& Outside) const;
  // A file descriptor for an answer of the room: whether one more fits the
  // room and its margin; and, once taken, whether the files reach past the
  // room's own descriptors (room is then made at once, as for a newcomer).
  bool MayTakeFile() const;
  bool FilesPastRoom() const;
  void FileTaken() { ++FFiles; }
  void FileReleased() { --FFiles; }

  // Whether one more connection may be shut down now: the closes under way
  // are fewer than TLimits::ClosesInFlight.
  bool MayEnd() const { return Count(TState::Closing) < FLimits.ClosesInFlight; }
  // Who gives its room when room is wanted: EndSilent, EndStalled, or
  // Wait when nobody may (closes enough are under way, or nobody can).
  TStep WhoGivesRoom(const TOutside& Outside) const;

  // What the rule keeps true whatever happens and in whatever order:
  // empty, or what is broken. The tests ask it after every move.
  std::string Broken() const;

private:
  static int Index(TState State) { return static_cast<int>(State); }
  int InRoom() const;
  // Closes under way counted as done (TLimits::ClosesInFlight at most).
  int Credited() const;
  // A connection that has sent no byte may be there to give its place.
  bool PlaceToGive() const;

  TLimits FLimits;
  std::array<int, StateCount> FCount{};
  int FFiles = 0;
};

} // namespace Vantaro::Designtime
