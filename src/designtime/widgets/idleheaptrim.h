#pragma once

#include <QObject>
#include <QTimer>

namespace Vantaro::Designtime {

// Gives the heap's free pages back to the system once the user has left the
// program alone for a while.
//
// The browser engine's frame images and the windows' backing stores come and
// go by the megabyte; the allocator soon serves blocks that size from the
// heap itself, and the small objects that settle between them keep the
// pages of every freed block resident. Over a long session the resident set
// would creep up with that alone. Handing the free pages back after every
// action would cost each action a walk of the heap and the next one the
// page faults; once per pause in the user's input costs nothing anybody
// waits for.
//
// Watches the application's input (keys, buttons, wheel, touch); IdleMs
// after the last of it, trims once, and not again until there has been new
// input.
class TIdleHeapTrim : public QObject
{
  Q_OBJECT
public:
  static constexpr int DefaultIdleMs = 3000;

  explicit TIdleHeapTrim(QObject* Parent = nullptr, int IdleMs = DefaultIdleMs);
  ~TIdleHeapTrim() override;

  int IdleMs() const { return FTimer.interval(); }
  // How often the heap was trimmed so far.
  int Trims() const { return FTrims; }

signals:
  void Trimmed();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Expired();

  QTimer FTimer;
  int FTrims = 0;
};

} // namespace Vantaro::Designtime
