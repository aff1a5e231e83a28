#include "designtime/widgets/busyoperations.h"

namespace Vantaro::Designtime {

TBusyOperation::TBusyOperation(TBusyOperations* Registry, const QString& Caption, std::function<void()> Cancel,
                               const QObject* Owner)
    : FRegistry(Registry), FCaption(Caption), FCancel(std::move(Cancel)), FOwner(Owner)
{
  if (FRegistry)
    FRegistry->Register(this);
}

TBusyOperation::~TBusyOperation()
{
  if (FRegistry)
    FRegistry->Unregister(this);
}

void TBusyOperation::RequestCancel()
{
  if (FCancelRequested)
    return;
  FCancelRequested = true;
  if (FCancel)
    FCancel();
}

namespace {
namespace OWN {

TBusyOperations* ProgramOperations = nullptr;

} // namespace OWN
} // namespace

TBusyOperations::TBusyOperations(QObject* Parent) : QObject(Parent) { OWN::ProgramOperations = this; }

TBusyOperations::~TBusyOperations()
{
  if (OWN::ProgramOperations == this)
    OWN::ProgramOperations = nullptr;
}

TBusyOperations* TBusyOperations::Program() { return OWN::ProgramOperations; }

bool TBusyOperations::IsBusy(const QObject* Owner) const
{
  for (const TBusyOperation* operation : FOperations)
    if (!Owner || operation->Owner() == Owner)
      return true;
  return false;
}

QStringList TBusyOperations::Captions(const QObject* Owner) const
{
  QStringList result;
  for (const TBusyOperation* operation : FOperations)
    if (!Owner || operation->Owner() == Owner)
      result.append(operation->Caption());
  return result;
}

void TBusyOperations::CancelAll(const QObject* Owner)
{
  // A cancel handler may let messages through and end another operation, so
  // walk a copy and skip what has left the list meanwhile.
  const QList<TBusyOperation*> operations = FOperations;
  for (TBusyOperation* operation : operations)
    if (FOperations.contains(operation) && (!Owner || operation->Owner() == Owner))
      operation->RequestCancel();
}

void TBusyOperations::Register(TBusyOperation* Operation) { FOperations.append(Operation); }

void TBusyOperations::Unregister(TBusyOperation* Operation)
{
  FOperations.removeAll(Operation);
  if (const QObject* owner = Operation->Owner(); owner && !IsBusy(owner))
    emit OwnerFinished(owner);
  if (FOperations.isEmpty())
    emit Finished();
}

} // namespace Vantaro::Designtime
