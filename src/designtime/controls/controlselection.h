#pragma once

#include <QList>
#include <functional>
#include <memory>

namespace Vantaro::Designtime {

class TContainerControl;
class TControlBase;

// The controls selected on one view's design surface, in the order they
// were selected. Every selected control has the same parent (the view or one
// container): selecting a control of another parent empties the selection
// first, so moves, resizes and alignments always act among siblings.
//
// The selection never keeps a freed control: it holds each control's alive
// token and forgets a control once it is gone.
class TControlSelection
{
public:
  QList<TControlBase*> Controls() const;
  int Count() const { return Controls().count(); }
  bool IsEmpty() const { return Count() == 0; }
  // The control when exactly one is selected; else null.
  TControlBase* Single() const;
  bool Contains(const TControlBase* Control) const;
  // The parent the selected controls share (null: the view itself, or
  // nothing selected).
  TContainerControl* Parent() const;

  void Clear();
  // Selects only Control (nothing for null).
  void Set(TControlBase* Control);
  // Adds Control at the end (nothing when it is selected already), after
  // emptying a selection whose controls have another parent.
  void Add(TControlBase* Control);
  void Remove(const TControlBase* Control);
  // Selects these controls (those of the first one's parent).
  void SetAll(const QList<TControlBase*>& Controls);

  // Raised after every change (not for a change that changes nothing).
  std::function<void()> OnChange;

private:
  struct TEntry
  {
    TControlBase* Control;
    std::weak_ptr<void> Alive;
  };
  void Prune() const;
  void Changed();

  mutable QList<TEntry> FEntries;
};

} // namespace Vantaro::Designtime
