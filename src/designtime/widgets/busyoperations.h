#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace Vantaro::Designtime {

class TBusyOperations;

// One long operation that runs on the main thread and lets window messages
// through while it works (a compile, a search, opening files, an AI request).
// It is registered for as long as the object lives: create it on the
// operation's stack when the work starts, so it is unregistered on every way
// out, an exception included.
//
// While any operation is registered, whatever would free objects the
// operation is using (closing the main window, closing its app) must not
// happen from inside the operation's message processing; it asks the
// registry to cancel instead and waits for Finished (closing an app: for
// OwnerFinished of that app). An operation works on one app or on none, and
// closing an app touches only the operations of that app: another app's
// run goes on.
class TBusyOperation
{
public:
  // Registry may be null (no environment, as in tests of the operation):
  // then nothing is registered. Cancel makes the operation stop at its next
  // check (typically by setting its progress window's cancel flag); it is
  // called at most once. Owner is the app the operation works on, null when
  // it works on none.
  TBusyOperation(TBusyOperations* Registry, const QString& Caption, std::function<void()> Cancel,
                 const QObject* Owner = nullptr);
  ~TBusyOperation();
  TBusyOperation(const TBusyOperation&) = delete;
  TBusyOperation& operator=(const TBusyOperation&) = delete;

  QString Caption() const { return FCaption; }
  const QObject* Owner() const { return FOwner; }
  // True once the registry asked this operation to cancel.
  bool CancelRequested() const { return FCancelRequested; }
  // Asks the operation to cancel (once).
  void RequestCancel();

private:
  TBusyOperations* FRegistry;
  QString FCaption;
  std::function<void()> FCancel;
  const QObject* FOwner;
  bool FCancelRequested = false;
};

// The operations running now, owned by the main window.
class TBusyOperations : public QObject
{
  Q_OBJECT

public:
  explicit TBusyOperations(QObject* Parent = nullptr);
  ~TBusyOperations() override;

  // The registry of the program (the last one created and still alive):
  // where a panel's own long operation registers, so that closing its app
  // or the program waits for it. Null while none exists.
  static TBusyOperations* Program();

  // Each takes the running operations of one app when Owner is given (what
  // closing that app asks about and cancels), all of them when it is null.
  bool IsBusy(const QObject* Owner = nullptr) const;
  // Captions of the running operations, the oldest first.
  QStringList Captions(const QObject* Owner = nullptr) const;
  // Asks every running operation to cancel.
  void CancelAll(const QObject* Owner = nullptr);

signals:
  // The last running operation has ended: nothing of them is on the stack
  // any more (emitted after its object was unregistered).
  void Finished();
  // The last running operation of Owner has ended (emitted after its object
  // was unregistered, before Finished when it was the last of all).
  void OwnerFinished(const QObject* Owner);

private:
  friend class TBusyOperation;
  void Register(TBusyOperation* Operation);
  void Unregister(TBusyOperation* Operation);

  QList<TBusyOperation*> FOperations;
};

} // namespace Vantaro::Designtime
