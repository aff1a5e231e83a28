#include "designtime/widgets/idleheaptrim.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Vantaro::Designtime {

namespace {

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

} // namespace

TIdleHeapTrim::TIdleHeapTrim(QObject* Parent, int IdleMs) : QObject(Parent), FIdleMs(IdleMs)
{
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TIdleHeapTrim::Expired);
  QCoreApplication::instance()->installEventFilter(this);
  // What the start left behind goes back at the first pause as well.
  FSinceInput.start();
  FTimer.start(FIdleMs);
}

TIdleHeapTrim::~TIdleHeapTrim()
{
  if (QCoreApplication* Application = QCoreApplication::instance())
    Application->removeEventFilter(this);
}

bool TIdleHeapTrim::eventFilter(QObject* Watched, QEvent* Event)
{
  // Called for every event of the program: a clock read, and the timer
  // started only when no pause is being waited for already.
  if (IsInput(Event->type())) {
    FSinceInput.start();
    if (!FTimer.isActive())
      FTimer.start(FIdleMs);
  }
  return QObject::eventFilter(Watched, Event);
}

void TIdleHeapTrim::Expired()
{
  const qint64 Quiet = FSinceInput.elapsed();
  if (Quiet < FIdleMs) {
    FTimer.start(int(FIdleMs - Quiet));
    return;
  }
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  ++FTrims;
  emit Trimmed();
}

} // namespace Vantaro::Designtime
