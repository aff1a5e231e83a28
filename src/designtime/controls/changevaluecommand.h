#pragma once

#include "designtime/controls/propertyinfo.h"

#include <QList>
#include <QString>
#include <QUndoCommand>
#include <QVariant>
#include <functional>
#include <memory>

namespace Vantaro::Designtime {

// The one undoable property edit: the property at Path (a published
// property, a style property "NormalStyle.Color", or a plug-in value) set to
// one new value on a list of objects, so a change on a multi-selection is
// one command. Values go through the objects' by-name access
// (TPublishedObject::SetPropValue), followed by PropChanged(Path).
//
// The command outlives none of its objects' guarantees: an object freed
// since (deleted, its view closed) is passed over.
class TChangeValueCommand : public QUndoCommand
{
public:
  // The objects' current values at Path are the old values.
  TChangeValueCommand(const QList<TPublishedObject*>& Objects, const QString& Path, const QVariant& NewValue,
                      QUndoCommand* Parent = nullptr);
  // The old values given, one per object: for an editor that has already
  // written NewValue.
  TChangeValueCommand(const QList<TPublishedObject*>& Objects, const QString& Path, const QList<QVariant>& OldValues,
                      const QVariant& NewValue, QUndoCommand* Parent = nullptr);

  // Sets NewValue on every living object.
  void redo() override;
  // Puts back each living object's old value.
  void undo() override;

  const QString& Path() const { return FPath; }
  const QVariant& NewValue() const { return FNewValue; }
  int ObjectCount() const { return int(FTargets.size()); }
  // The objects that still exist.
  QList<TPublishedObject*> LivingObjects() const;

  // Raised after each redo and undo with the objects that changed, so the
  // document can mark itself modified and drop compile caches.
  std::function<void(TChangeValueCommand* Sender, const QList<TPublishedObject*>& Changed)> OnApplied;

private:
  struct TTarget
  {
    TPublishedObject* Object;
    std::weak_ptr<void> Alive;
    QVariant OldValue;
  };
  void Apply(bool UseNewValue);

  QString FPath;
  QVariant FNewValue;
  QList<TTarget> FTargets;
};

} // namespace Vantaro::Designtime
