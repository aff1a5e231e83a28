// The preview server's rule of room on its own, over connections the test
// moves as the book and the world move them: whatever happens, and in
// whatever order, what the rule holds stays within its places, every step
// it asks for can be done, and when it says to wait nothing but whole heads
// holds the system's queue back.
#include "designtime/shell/previewroom.h"
#include "designtime/shell/previewserver.h"
#include "support/generatorseeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {
namespace OWN {

using Vantaro::Designtime::TPreviewRoom;
using TState = TPreviewRoom::TState;
using TStep = TPreviewRoom::TStep;
using namespace Vantaro::Tests;

// The connections as the book keeps them: each with its state, in the
// order of its arrival.
struct TConnection
{
  TState State;
  // Its client has taken none of its answer for the stall allowance.
  bool Stalled = false;
};

class TWorld
{
public:
  TWorld(const TPreviewRoom::TLimits& Limits, std::mt19937& Random) : FRoom(Limits), FRandom(Random) {}

  TPreviewRoom FRoom;
  std::mt19937& FRandom;
  std::deque<TConnection> FHeld;
  int FQueued = 0;
  int FFiles = 0;
  bool FStallLook = true;
  std::string FTrace;

  bool Chance(int Percent) { return static_cast<int>(FRandom() % 100) < Percent; }

  void Move(TConnection& Each, TState To)
  {
    FRoom.Move(Each.State, To);
    Each.State = To;
  }
  void Drop(size_t Index)
  {
    FRoom.Leave(FHeld[Index].State);
    FHeld.erase(FHeld.begin() + static_cast<std::ptrdiff_t>(Index));
  }
  // The first connection in State; FHeld.size() when there is none.
  size_t First(TState State, bool Not = false) const
  {
    for (size_t i = 0; i < FHeld.size(); ++i)
      if ((FHeld[i].State == State) != Not && (!Not || IsNew(FHeld[i].State)))
        return i;
    return FHeld.size();
  }
  static bool IsNew(TState State)
  {
    return State == TState::NewSilent || State == TState::NewUnderWay || State == TState::NewWhole;
  }

  // Takes one from the system's queue as the book does: handed over, into
  // the lobby, or answered at once when there is no place for it.
  void Take()
  {
    --FQueued;
    if (!FRoom.ThroughLobby()) {
      FRoom.Enter(TState::HandedOver);
      FHeld.push_back({TState::HandedOver});
      return;
    }
    const bool placed = !FRoom.LobbyFull();
    FRoom.Enter(TState::Taken);
    const std::string broken = FRoom.Broken();
    FRoom.Leave(TState::Taken);
    ASSERT_EQ(broken, "") << FTrace;
    const TState kinds[] = {TState::NewSilent, TState::NewUnderWay, TState::NewWhole};
    const TState kind = kinds[FRandom() % 3];
    // Answered by the triage at once, or no place: gone.
    if (Chance(30) || !placed)
      return;
    FRoom.Enter(kind);
    FHeld.push_back({kind});
  }

  // Does the step the rule asks for; fails when it cannot be done.
  void Do(TStep Step)
  {
    switch (Step) {
    case TStep::Wait:
      break;
    case TStep::AdmitWhole:
    case TStep::AdmitOther: {
      ASSERT_TRUE(FRoom.HasRoom()) << FTrace;
      const size_t first = Step == TStep::AdmitWhole ? First(TState::NewWhole) : First(TState::NewWhole, true);
      ASSERT_LT(first, FHeld.size()) << "nobody to admit" << FTrace;
      Drop(first);
      FRoom.Enter(TState::HandedOver);
      FHeld.push_back({TState::HandedOver});
      break;
    }
    case TStep::EndSilent: {
      const size_t silent = First(TState::Silent);
      ASSERT_LT(silent, FHeld.size()) << "no silent connection to end" << FTrace;
      Move(FHeld[silent], TState::Closing);
      break;
    }
    case TStep::EndStalled: {
      ASSERT_GT(FRoom.Count(TState::Answering), 0) << FTrace;
      ASSERT_TRUE(FStallLook) << FTrace;
      const auto stalled = std::find_if(FHeld.begin(), FHeld.end(), [](const TConnection& Each) {
        return Each.State == TState::Answering && Each.Stalled;
      });
      if (stalled == FHeld.end())
        FStallLook = false; // looked at again once time has passed
      else
        Move(*stalled, TState::Closing);
      break;
    }
    case TStep::GivePlace: {
      ASSERT_GT(FQueued, 0) << FTrace;
      const auto silent = std::find_if(FHeld.begin(), FHeld.end(), [](const TConnection& Each) {
        return Each.State == TState::NewSilent || Each.State == TState::Silent;
      });
      ASSERT_NE(silent, FHeld.end()) << "no silent connection to give its place" << FTrace;
      if (silent->State == TState::NewSilent)
        Drop(static_cast<size_t>(silent - FHeld.begin()));
      else
        Move(*silent, TState::Closing);
      break;
    }
    case TStep::Take:
      ASSERT_GT(FQueued, 0) << FTrace;
      ASSERT_TRUE(!FRoom.ThroughLobby() || !FRoom.LobbyFull()) << "taken without a place" << FTrace;
      Take();
      break;
    case TStep::TakeToAnswer:
      ASSERT_GT(FQueued, 0) << FTrace;
      ASSERT_TRUE(FRoom.LobbyFull()) << FTrace;
      ASSERT_GT(FRoom.Count(TState::NewUnderWay), 0) << "taken without a place behind nothing under way" << FTrace;
      Take();
      break;
    }
  }

  // Something the world does: a client, the library, a deadline, a file.
  void Happen()
  {
    const int what = static_cast<int>(FRandom() % 12);
    if (what == 0) {
      FQueued += 1 + static_cast<int>(FRandom() % 3);
      return;
    }
    if (what == 1) {
      FStallLook = true;
      return;
    }
    if (what == 2) {
      if (FRoom.MayTakeFile() && Chance(50)) {
        FRoom.FileTaken();
        ++FFiles;
      } else if (FFiles > 0) {
        FRoom.FileReleased();
        --FFiles;
      }
      return;
    }
    if (FHeld.empty())
      return;
    const size_t i = FRandom() % FHeld.size();
    TConnection& each = FHeld[i];
    switch (each.State) {
    case TState::HandedOver:
      if (Chance(90))
        Move(each, TState::Silent); // the library starts it
      else
        Drop(i); // or turns it away
      break;
    case TState::Silent:
    case TState::Waiting:
      if (Chance(50))
        Move(each, TState::Answering);
      else if (Chance(50))
        Move(each, each.State == TState::Silent ? TState::Waiting : TState::Closing); // bytes, or its deadline
      else
        Drop(i); // its client went
      break;
    case TState::Answering:
      if (Chance(30))
        each.Stalled = !each.Stalled;
      else if (Chance(50))
        Move(each, TState::Waiting);
      else
        Drop(i);
      break;
    case TState::Closing:
      Drop(i);
      break;
    case TState::NewSilent:
      if (Chance(50))
        Move(each, TState::NewUnderWay);
      else
        Drop(i); // its deadline
      break;
    case TState::NewUnderWay:
      if (Chance(60))
        Move(each, TState::NewWhole);
      else
        Drop(i); // answered at once, or its deadline
      break;
    case TState::NewWhole:
      if (Chance(30))
        Drop(i); // refused at its deadline
      break;
    case TState::Taken:
      break;
    }
  }
};

TEST(PreviewRoomTest, TheRuleKeepsItsPlacesAndNothingButWholeHeadsHoldsTheQueueGenerated)
{
  for (const quint32 seed : GeneratorSeeds(7606)) {
    std::mt19937 random(seed);
    for (int round = 0; round < 300; ++round) {
      TPreviewRoom::TLimits limits;
      limits.Descriptors = 1 + static_cast<int>(random() % 6);
      limits.Connections = 1 + static_cast<int>(random() % 6);
      limits.Lobby = 1 + static_cast<int>(random() % 5);
      limits.ClosesInFlight = 1 + static_cast<int>(random() % 3);
      limits.FileMargin = 1 + static_cast<int>(random() % 3);
      limits.Unfinished = 1 + static_cast<int>(random() % 3);
      TWorld world(limits, random);
      for (int event = 0; event < 200; ++event) {
        world.Happen();
        TPreviewRoom::TOutside outside;
        outside.Queued = world.FQueued > 0;
        outside.UnfinishedFree = world.Chance(80);
        outside.StallLook = world.FStallLook;
        // The book does what the rule says until it says to wait.
        for (int step = 0;; ++step) {
          const TStep next = world.FRoom.Next(outside);
          world.FTrace = "\nseed " + std::to_string(seed) + ", round " + std::to_string(round) + ", event " +
                         std::to_string(event) + ", step " + std::to_string(static_cast<int>(next));
          ASSERT_NO_FATAL_FAILURE(world.Do(next));
          ASSERT_EQ(world.FRoom.Broken(), "") << world.FTrace;
          outside.Queued = world.FQueued > 0;
          outside.StallLook = world.FStallLook;
          if (next == TStep::Wait)
            break;
          ASSERT_LT(step, 100000) << "the rule never says to wait" << world.FTrace;
        }
        // Waiting, with connections in the queue: only whole heads that
        // fill the lobby hold them back (or a room nobody may give).
        const TPreviewRoom& room = world.FRoom;
        if (outside.Queued) {
          ASSERT_TRUE(room.ThroughLobby() && room.LobbyFull()) << "a place left free" << world.FTrace;
          ASSERT_EQ(room.Count(TState::NewSilent), 0) << "a silent newcomer held the queue" << world.FTrace;
          if (outside.UnfinishedFree) {
            ASSERT_EQ(room.Count(TState::NewUnderWay), 0) << "a head under way held the queue" << world.FTrace;
          }
        }
        ASSERT_FALSE(room.Count(TState::NewWhole) > 0 && room.HasRoom()) << "a whole head left waiting" << world.FTrace;
        ASSERT_FALSE(room.LobbyCount() > 0 && room.HasRoom()) << "room left free beside the lobby" << world.FTrace;
      }
    }
  }
}

// How many connections the server keeps for what the machine has: its
// open-files limit, and its TCP memory, whose pressure threshold (the
// second figure of tcp_mem) the system sets at a sixteenth of the pages it
// can give to buffers (net/ipv4/tcp.c, tcp_init_mem): 1, 4 and 8 GB
// machines, and this 23 GB one. What the connections' send buffers (twice
// SendBufferBytes each, as the system counts them) and the answers given
// without room (twice the largest such answer, 512 KB and a head of 32 KB,
// each) may hold stays within the server's share of it, but where that
// would leave fewer places than a browser and the environment's Debugger
// panel open for one page, six each; and the places grow with the machine.
TEST(PreviewRoomTest, ThePlacesScaleWithTheMachineAndHoldAPageBesideThePanel)
{
  using Vantaro::Designtime::TPreviewServer;
  constexpr qint64 Page = 4096;
  constexpr qint64 Gigabyte = qint64(1) << 30;
  constexpr qint64 UnfinishedBytes = 2 * (512 * 1024 + 32 * 1024);
  struct TMachine
  {
    const char* Name;
    qint64 Pressure; // bytes
  };
  const TMachine machines[] = {{"1 GB", Gigabyte / 16},
                               {"4 GB", 4 * Gigabyte / 16},
                               {"8 GB", 8 * Gigabyte / 16},
                               {"23 GB", 383796 * Page}};
  for (const qint64 files : {qint64(256), qint64(1024), qint64(TPreviewServer::OpenFilesWanted)}) {
    int smallest = 0;
    int previous = 0;
    for (const TMachine& machine : machines) {
      SCOPED_TRACE(std::string(machine.Name) + ", open-files limit " + std::to_string(files));
      const TPreviewRoom::TLimits limits = TPreviewServer::PlacesFor(files, machine.Pressure);
      EXPECT_GE(limits.Connections, 2 * 6) << "a page's connections beside the panel's";
      EXPECT_GE(limits.Descriptors, 2 * 6);
      EXPECT_GE(limits.Connections, previous);
      previous = limits.Connections;
      smallest = smallest == 0 ? limits.Connections : smallest;
      const qint64 share = machine.Pressure / TPreviewServer::TcpMemoryShare;
      const qint64 held = qint64(limits.Connections) * 2 * TPreviewServer::SendBufferBytes +
                          qint64(limits.Unfinished) * UnfinishedBytes;
      if (limits.Connections > 2 * 6) {
        EXPECT_LE(held, share);
      }
      EXPECT_GE(limits.Unfinished, 8);
    }
    EXPECT_GT(previous, 4 * smallest) << "the connections of a 23 GB machine against a 1 GB one's";
    EXPECT_EQ(TPreviewServer::PlacesFor(files, 0).Connections, TPreviewServer::ConnectionLimit) << "unknown memory";
  }
}

} // namespace OWN
} // namespace
