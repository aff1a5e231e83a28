#include "designtime/controls/changevaluecommand.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Designtime {

namespace {

QString CommandText(const QString& Path)
{
  return Shared::Format(Shared::Translate(QStringLiteral("Change %s")), {Path});
}

} // namespace

TChangeValueCommand::TChangeValueCommand(const QList<TPublishedObject*>& Objects, const QString& Path,
                                         const QVariant& NewValue, QUndoCommand* Parent)
    : QUndoCommand(CommandText(Path), Parent), FPath(Path), FNewValue(NewValue)
{
  for (TPublishedObject* Object : Objects)
    if (Object)
      FTargets.append({Object, Object->AliveToken(), Object->GetPropValue(Path)});
}

TChangeValueCommand::TChangeValueCommand(const QList<TPublishedObject*>& Objects, const QString& Path,
                                         const QList<QVariant>& OldValues, const QVariant& NewValue,
                                         QUndoCommand* Parent)
    : QUndoCommand(CommandText(Path), Parent), FPath(Path), FNewValue(NewValue)
{
  for (int I = 0; I < Objects.size(); ++I)
    if (Objects[I])
      FTargets.append({Objects[I], Objects[I]->AliveToken(), I < OldValues.size() ? OldValues[I] : QVariant()});
}

QList<TPublishedObject*> TChangeValueCommand::LivingObjects() const
{
  QList<TPublishedObject*> List;
  for (const TTarget& Target : FTargets)
    if (!Target.Alive.expired())
      List.append(Target.Object);
  return List;
}

void TChangeValueCommand::Apply(bool UseNewValue)
{
  QList<TPublishedObject*> Changed;
  for (const TTarget& Target : FTargets) {
    if (Target.Alive.expired())
      continue;
    const QVariant& Value = UseNewValue ? FNewValue : Target.OldValue;
    if (!Value.isValid())
      continue; // nothing was readable there: nothing to put back
    if (Target.Object->SetPropValue(FPath, Value)) {
      Target.Object->PropChanged(FPath);
      Changed.append(Target.Object);
    }
  }
  if (OnApplied)
    OnApplied(this, Changed);
}

void TChangeValueCommand::redo()
{
  Apply(true);
}

void TChangeValueCommand::undo()
{
  Apply(false);
}

} // namespace Vantaro::Designtime
