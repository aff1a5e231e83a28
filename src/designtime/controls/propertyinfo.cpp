#include "designtime/controls/propertyinfo.h"

#include "designtime/controls/controlstyle.h"

namespace Vantaro::Designtime {

TClassInfo::TClassInfo(const char* ClassName, const TClassInfo* Parent, QList<TPropertyInfo> Properties)
    : FClassName(QLatin1String(ClassName)), FParent(Parent), FProperties(std::move(Properties))
{
}

QList<const TPropertyInfo*> TClassInfo::Properties() const
{
  QList<const TPropertyInfo*> Result;
  QStringList Seen;
  for (const TClassInfo* Class = this; Class; Class = Class->FParent)
    for (const TPropertyInfo& Info : Class->FProperties) {
      // A class that publishes a name again hides its parent's entry.
      if (Seen.contains(Info.Name, Qt::CaseInsensitive))
        continue;
      Seen.append(Info.Name);
      Result.append(&Info);
    }
  return Result;
}

const TPropertyInfo* TClassInfo::FindProperty(const QString& Name) const
{
  for (const TClassInfo* Class = this; Class; Class = Class->FParent)
    for (const TPropertyInfo& Info : Class->FProperties)
      if (Info.Name.compare(Name, Qt::CaseInsensitive) == 0)
        return &Info;
  return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo& ClassInfo) const
{
  for (const TClassInfo* Class = this; Class; Class = Class->FParent)
    if (Class == &ClassInfo)
      return true;
  return false;
}

TPublishedObject::TPublishedObject() : FAliveToken(std::make_shared<int>(0)) {}

TPublishedObject::~TPublishedObject() = default;

namespace {
namespace OWN {

// "NormalStyle.Color" -> the style property named after the dot.
bool SplitStylePath(const QString& Path, QString& Head, QString& Tail)
{
  const qsizetype Dot = Path.indexOf(QLatin1Char('.'));
  if (Dot < 0)
    return false;
  Head = Path.left(Dot);
  Tail = Path.mid(Dot + 1);
  return true;
}

} // namespace OWN
} // namespace

QVariant TPublishedObject::GetPropValue(const QString& Path) const
{
  QString Head, Tail;
  if (OWN::SplitStylePath(Path, Head, Tail)) {
    const TPropertyInfo* Info = FindProperty(Head);
    if (!Info || Info->Kind != TPropertyKind::Style || !Info->Style)
      return QVariant();
    const int Index = TControlStyle::IndexOfProperty(Tail);
    if (Index < 0)
      return QVariant();
    return Info->Style(const_cast<TPublishedObject&>(*this))->PropertyValue(Index);
  }
  const TPropertyInfo* Info = FindProperty(Path);
  if (!Info)
    return QVariant();
  if (Info->Kind == TPropertyKind::Style && Info->Style)
    return Info->Style(const_cast<TPublishedObject&>(*this))->GetAsString();
  if (!Info->Get)
    return QVariant();
  return Info->Get(*this);
}

bool TPublishedObject::SetPropValue(const QString& Path, const QVariant& Value)
{
  QString Head, Tail;
  if (OWN::SplitStylePath(Path, Head, Tail)) {
    const TPropertyInfo* Info = FindProperty(Head);
    if (!Info || Info->Kind != TPropertyKind::Style || !Info->Style)
      return false;
    const int Index = TControlStyle::IndexOfProperty(Tail);
    if (Index < 0 || !Value.canConvert<QString>())
      return false;
    Info->Style(*this)->SetPropertyValue(Index, Value.toString());
    return true;
  }
  const TPropertyInfo* Info = FindProperty(Path);
  if (!Info || !Info->Set)
    return false;
  switch (Info->Kind) {
  case TPropertyKind::Boolean:
    if (Value.typeId() != QMetaType::Bool) {
      // Texts as the files write them ("1"/"0", "true"/"false").
      const QString Text = Value.toString();
      if (Text == QLatin1String("1") || Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        Info->Set(*this, QVariant(true));
      else if (Text == QLatin1String("0") || Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        Info->Set(*this, QVariant(false));
      else
        return false;
      return true;
    }
    break;
  case TPropertyKind::Integer: {
    bool Ok = false;
    const int Number = Value.toInt(&Ok);
    if (!Ok)
      return false;
    Info->Set(*this, QVariant(Number));
    return true;
  }
  default:
    if (!Value.canConvert<QString>())
      return false;
    break;
  }
  Info->Set(*this, Value);
  return true;
}

bool TPublishedObject::HasProp(const QString& Path) const
{
  QString Head, Tail;
  if (OWN::SplitStylePath(Path, Head, Tail)) {
    const TPropertyInfo* Info = FindProperty(Head);
    return Info && Info->Kind == TPropertyKind::Style && TControlStyle::IndexOfProperty(Tail) >= 0;
  }
  const TPropertyInfo* Info = FindProperty(Path);
  return Info && (Info->Get || Info->Kind == TPropertyKind::Style);
}

} // namespace Vantaro::Designtime
