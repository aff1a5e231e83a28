#include "designtime/controls/controlselection.h"

#include "designtime/controls/containercontrol.h"

namespace Vantaro::Designtime {

void TControlSelection::Prune() const
{
  FEntries.removeIf([](const TEntry& Entry) { return Entry.Alive.expired(); });
}

QList<TControlBase*> TControlSelection::Controls() const
{
  Prune();
  QList<TControlBase*> Result;
  Result.reserve(FEntries.count());
  for (const TEntry& Entry : FEntries)
    Result.append(Entry.Control);
  return Result;
}

TControlBase* TControlSelection::Single() const
{
  Prune();
  return FEntries.count() == 1 ? FEntries.constFirst().Control : nullptr;
}

bool TControlSelection::Contains(const TControlBase* Control) const
{
  Prune();
  for (const TEntry& Entry : FEntries)
    if (Entry.Control == Control)
      return true;
  return false;
}

TContainerControl* TControlSelection::Parent() const
{
  Prune();
  return FEntries.isEmpty() ? nullptr : FEntries.constFirst().Control->Parent();
}

void TControlSelection::Changed()
{
  if (OnChange)
    OnChange();
}

void TControlSelection::Clear()
{
  Prune();
  if (FEntries.isEmpty())
    return;
  FEntries.clear();
  Changed();
}

void TControlSelection::Set(TControlBase* Control)
{
  Prune();
  if (FEntries.count() == 1 && FEntries.constFirst().Control == Control)
    return;
  FEntries.clear();
  if (Control)
    FEntries.append({Control, Control->AliveToken()});
  Changed();
}

void TControlSelection::Add(TControlBase* Control)
{
  if (!Control || Contains(Control))
    return;
  if (!FEntries.isEmpty() && FEntries.constFirst().Control->Parent() != Control->Parent())
    FEntries.clear();
  FEntries.append({Control, Control->AliveToken()});
  Changed();
}

void TControlSelection::Remove(const TControlBase* Control)
{
  Prune();
  const qsizetype Before = FEntries.count();
  FEntries.removeIf([Control](const TEntry& Entry) { return Entry.Control == Control; });
  if (FEntries.count() != Before)
    Changed();
}

void TControlSelection::SetAll(const QList<TControlBase*>& Controls)
{
  Prune();
  QList<TEntry> Entries;
  for (TControlBase* Control : Controls)
    if (Control && (Entries.isEmpty() || Control->Parent() == Entries.constFirst().Control->Parent())) {
      bool Known = false;
      for (const TEntry& Entry : Entries)
        Known = Known || Entry.Control == Control;
      if (!Known)
        Entries.append({Control, Control->AliveToken()});
    }
  bool Same = Entries.count() == FEntries.count();
  for (int I = 0; Same && I < Entries.count(); ++I)
    Same = Entries[I].Control == FEntries[I].Control;
  if (Same)
    return;
  FEntries = Entries;
  Changed();
}

} // namespace Vantaro::Designtime
