#include "designtime/widgets/idleheaptrim.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Vantaro::Designtime {

namespace {
namespace OWN {

bool IsInput(QEvent::Type Type)
{
  switch (Type) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::TouchBegin:
  case QEvent::TouchEnd:
    return true;
  default:
    return false;
  }
}

} // namespace OWN
} // namespace

TIdleHeapTrim::TIdleHeapTrim(QObject* Parent, int IdleMs) : QObject(Parent)
{
  // Precise: a coarse timer may run out a little before the pause is full.
  FTimer.setTimerType(Qt::PreciseTimer);
  FTimer.setSingleShot(true);
  FTimer.setInterval(IdleMs);
  connect(&FTimer, &QTimer::timeout, this, &TIdleHeapTrim::Expired);
  QCoreApplication::instance()->installEventFilter(this);
  // What the start left behind goes back at the first pause as well.
  FTimer.start();
}

TIdleHeapTrim::~TIdleHeapTrim()
{
  if (QCoreApplication* Application = QCoreApplication::instance())
    Application->removeEventFilter(this);
}

bool TIdleHeapTrim::eventFilter(QObject* Watched, QEvent* Event)
{
  // Each input starts the pause anew.
  if (OWN::IsInput(Event->type()))
    FTimer.start();
  return QObject::eventFilter(Watched, Event);
}

void TIdleHeapTrim::Expired()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  ++FTrims;
  emit Trimmed();
}

} // namespace Vantaro::Designtime
