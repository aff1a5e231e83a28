#include "designtime/shell/previewroom.h"

#include <algorithm>

namespace Vantaro::Designtime {

const char* TPreviewRoom::NameOf(TState State)
{
  switch (State) {
  case TState::Taken: return "taken";
  case TState::NewSilent: return "new, silent";
  case TState::NewUnderWay: return "new, its head under way";
  case TState::NewWhole: return "new, its head whole";
  case TState::HandedOver: return "handed over";
  case TState::Silent: return "silent";
  case TState::Waiting: return "waiting";
  case TState::Answering: return "answering";
  case TState::Closing: return "closing";
  }
  return "?";
}

void TPreviewRoom::Move(TState From, TState To)
{
  Leave(From);
  Enter(To);
}

int TPreviewRoom::InRoom() const
{
  return Count(TState::HandedOver) + Count(TState::Silent) + Count(TState::Waiting) + Count(TState::Answering) +
         Count(TState::Closing);
}

int TPreviewRoom::LobbyCount() const
{
  return Count(TState::NewSilent) + Count(TState::NewUnderWay) + Count(TState::NewWhole);
}

// Closes under way count as done: their owners close them within moments,
// and waiting for each in turn would hold the queue back by a thread switch
// each. No more than ClosesInFlight, however many deadlines passed at once,
// so that what is held never exceeds the room by more than the overshoot.
int TPreviewRoom::Credited() const
{
  return std::min(Count(TState::Closing), FLimits.ClosesInFlight);
}

bool TPreviewRoom::HasRoom() const
{
  const int room = InRoom() - Credited();
  return room + FFiles < FLimits.Descriptors && room < FLimits.Connections;
}

bool TPreviewRoom::MayTakeFile() const
{
  return InRoom() + FFiles - Credited() < FLimits.Descriptors + FLimits.FileMargin;
}

bool TPreviewRoom::FilesPastRoom() const
{
  return InRoom() + FFiles - Credited() > FLimits.Descriptors;
}

bool TPreviewRoom::PlaceToGive() const
{
  return Count(TState::NewSilent) > 0 || (Count(TState::Silent) > 0 && MayEnd());
}

bool TPreviewRoom::RoomWanted(const TOutside& Outside) const
{
  return !HasRoom() && (Count(TState::NewWhole) > 0 || (Outside.Queued && LobbyFull()));
}

// Who gives its room: a silent connection first, then a stalled answer.
TPreviewRoom::TStep TPreviewRoom::WhoGivesRoom(const TOutside& Outside) const
{
  if (!MayEnd())
    return TStep::Wait;
  if (Count(TState::Silent) > 0)
    return TStep::EndSilent;
  if (Count(TState::Answering) > 0 && Outside.StallLook)
    return TStep::EndStalled;
  return TStep::Wait;
}

TPreviewRoom::TStep TPreviewRoom::Next(const TOutside& Outside) const
{
  // The lobby's whole heads get room first, made for them when there is none.
  if (Count(TState::NewWhole) > 0) {
    if (HasRoom())
      return TStep::AdmitWhole;
    if (const TStep step = WhoGivesRoom(Outside); step != TStep::Wait)
      return step;
  } else if (LobbyCount() > 0 && HasRoom()) {
    return TStep::AdmitOther;
  }
  if (!Outside.Queued)
    return TStep::Wait;
  if (!ThroughLobby() || !LobbyFull())
    return TStep::Take;
  if (PlaceToGive())
    return TStep::GivePlace;
  if (Count(TState::NewUnderWay) > 0 && Outside.UnfinishedFree)
    return TStep::TakeToAnswer;
  // The lobby full of whole heads, or of heads under way while no answer
  // can begin: room for its first, so that the queue moves.
  return WhoGivesRoom(Outside);
}

std::string TPreviewRoom::Broken() const
{
  for (int i = 0; i < StateCount; ++i)
    if (FCount[i] < 0)
      return std::string("fewer than no connections ") + NameOf(static_cast<TState>(i));
  if (FFiles < 0)
    return "fewer than no files";
  if (Count(TState::Taken) > 1)
    return "more than one newcomer looked at at once";
  if (LobbyCount() > FLimits.Lobby)
    return "more newcomers than the lobby has places";
  const int room = InRoom() - Credited();
  if (room > FLimits.Connections)
    return "more connections in the room than its places";
  if (room + FFiles > FLimits.Descriptors + FLimits.FileMargin)
    return "more descriptors in the room than its own and the files' margin";
  if (InRoom() + FFiles + LobbyCount() + Count(TState::Taken) > FLimits.Descriptors + FLimits.Overshoot())
    return "more descriptors held than the room and the overshoot";
  return std::string();
}

} // namespace Vantaro::Designtime
