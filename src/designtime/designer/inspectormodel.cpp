/*
 * Presents an object's properties as a two-column Qt item model, and holds the rows that read and
 * write them. A TInspectorRow stands for a published property, a style entry or a grid row, and it
 * fetches its value from the object on demand, so the model caches no values. The model keeps rows
 * in categories: when flat, the first category's rows sit at the top level, otherwise they are
 * children of their category. An edit does not go straight to the object: setData emits
 * CommitRequested with a copy of the row, and the receiver decides what to write.
 */
#include "designtime/designer/inspectormodel.h"

#include "designtime/controls/controlstyle.h"
#include "designtime/controls/propertyinfo.h"
#include "designtime/controls/stringsproperty.h"

#include <QFont>
#include <QHash>
#include <QTimer>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QString TrueText = QStringLiteral("True");
const QString FalseText = QStringLiteral("False");

// A value as a row shows it.
QString ShownText(const QVariant& Value)
{
  // Booleans are handled apart because QVariant would give "true" and "false", which do not match
  // the capitalised texts that Choices offers.
  if (Value.typeId() == QMetaType::Bool)
    return Value.toBool() ? TrueText : FalseText;
  return Value.toString();
}

} // namespace OWN
} // namespace

// ---- Rows --------------------------------------------------------------------------------

TInspectorRowKind TInspectorRow::KindOfType(const QString& TypeName, bool IsValueList)
{
  // Bound by the exact declared type; every value list (whatever its class)
  // gets the value-list row.
  if (IsValueList)
    return TInspectorRowKind::StringsList;
  // Built once on first use. The lookup is case-sensitive, and a type name not in the table gets a
  // plain text row.
  static const QHash<QString, TInspectorRowKind> Kinds = {
    {QStringLiteral("Boolean"), TInspectorRowKind::Boolean},
    {QStringLiteral("Integer"), TInspectorRowKind::Integer},
    {QStringLiteral("TFrameViewProperty"), TInspectorRowKind::FrameView},
    {QStringLiteral("TArrayProperty"), TInspectorRowKind::Array},
    {QStringLiteral("THtmlProperty"), TInspectorRowKind::Html},
    {QStringLiteral("TCssProperty"), TInspectorRowKind::Css},
    {QStringLiteral("TMediaSourcesProperty"), TInspectorRowKind::MediaSources},
    {QStringLiteral("TDropdownItemsProperty"), TInspectorRowKind::DropdownItems},
    {QStringLiteral("TImageProperty"), TInspectorRowKind::Image},
    {QStringLiteral("TCarouselSourcesProperty"), TInspectorRowKind::CarouselSources},
    {QStringLiteral("TMultilineTextProperty"), TInspectorRowKind::MultilineText},
    {QStringLiteral("TColorProperty"), TInspectorRowKind::Color},
    {QStringLiteral("TIconProperty"), TInspectorRowKind::Icon},
    {QStringLiteral("TNavbarItemsProperty"), TInspectorRowKind::NavbarItems},
    {QStringLiteral("TSidebarItemsProperty"), TInspectorRowKind::SidebarItems},
  };
  return Kinds.value(TypeName, TInspectorRowKind::Text);
}

// The row keeps pointers to Object and Info, not copies. The alive token tells when Object is
// gone, but Info is not watched and must outlive the row.
TInspectorRow TInspectorRow::Property(TPublishedObject& Object, const TPropertyInfo& Info)
{
  TInspectorRow Row;
  Row.FAlive = Object.AliveToken();
  Row.FObject = &Object;
  Row.FInfo = &Info;
  Row.FName = Info.Name;
  Row.FKind = KindOfType(Info.TypeName, Info.Kind == TPropertyKind::ValueList);
  return Row;
}

// Only Owner's lifetime is watched, so Style has to live at least as long as Owner. Index must be
// a valid position in TControlStyle::Properties(), and it is also the key for later reads and
// writes.
TInspectorRow TInspectorRow::StyleProperty(TPublishedObject& Owner, TControlStyle& Style, int Index)
{
  TInspectorRow Row;
  Row.FAlive = Owner.AliveToken();
  Row.FObject = &Owner;
  Row.FStyle = &Style;
  Row.FStyleIndex = Index;
  const TStylePropertyInfo& Info = TControlStyle::Properties().at(Index);
  Row.FName = QLatin1String(Info.Name);
  Row.FKind = Info.Kind == TStylePropertyKind::Color       ? TInspectorRowKind::Color
              : Info.Kind == TStylePropertyKind::ValueList ? TInspectorRowKind::StringsList
                                                           : TInspectorRowKind::Text;
  return Row;
}

// FInfo stays null for such a row, so reads and writes go through the control by the name in
// Grid.Key. The pick list is copied, so the row does not depend on Grid afterwards.
TInspectorRow TInspectorRow::GridRow(TPublishedObject& Control, const TGridRow& Grid)
{
  TInspectorRow Row;
  Row.FAlive = Control.AliveToken();
  Row.FObject = &Control;
  Row.FGrid = true;
  Row.FGridReadOnly = Grid.ReadOnly;
  Row.FName = Grid.Key;
  Row.FPickList = Grid.PickList;
  switch (Grid.EditStyle) {
  case TGridEditStyle::Text: Row.FKind = TInspectorRowKind::Text; break;
  case TGridEditStyle::PickList: Row.FKind = TInspectorRowKind::PickList; break;
  case TGridEditStyle::Ellipsis:
    // An ellipsis row with a kind other than "color", "array" or "icon" is edited as JSON.
    Row.FKind = Grid.Kind == QLatin1String("color")   ? TInspectorRowKind::Color
                : Grid.Kind == QLatin1String("array") ? TInspectorRowKind::Array
                : Grid.Kind == QLatin1String("icon")  ? TInspectorRowKind::Icon
                                                      : TInspectorRowKind::Json;
    break;
  }
  return Row;
}

// The raw pointer may dangle, so the other methods get the object through here and treat null as
// "gone". That is what lets a copied row outlive its object.
TPublishedObject* TInspectorRow::Object() const
{
  return FAlive.expired() ? nullptr : FObject;
}

// A style row gives an empty path, because its name is a style property and not a published
// property of the object.
QString TInspectorRow::Path() const
{
  return FStyle ? QString() : FName;
}

QString TInspectorRow::Text() const
{
  const TPublishedObject* Target = Object();
  if (!Target)
    return QString();
  // Styles are tested first, here and in Write, since FName of a style row would mean nothing to
  // GetPropValue.
  if (FStyle)
    return FStyle->PropertyValue(FStyleIndex);
  return OWN::ShownText(Target->GetPropValue(FName));
}

QStringList TInspectorRow::Choices() const
{
  TPublishedObject* Target = Object();
  if (!Target)
    return {};
  switch (FKind) {
  // These are the same strings ShownText produces, so the current value can be found among the
  // choices.
  case TInspectorRowKind::Boolean: return {OWN::FalseText, OWN::TrueText};
  case TInspectorRowKind::PickList: return FPickList;
  case TInspectorRowKind::StringsList:
    if (FStyle)
      return *FStyle->ValueList(FStyleIndex);
    // The list is produced from the live object at each call, so it can change between two
    // openings of the same row.
    if (FInfo && FInfo->ValueList)
      return *FInfo->ValueList(*Target);
    return {};
  default: return {};
  }
}

bool TInspectorRow::HasEditButton() const
{
  switch (FKind) {
  case TInspectorRowKind::Text:
  case TInspectorRowKind::Boolean:
  case TInspectorRowKind::Integer:
  case TInspectorRowKind::StringsList:
  case TInspectorRowKind::PickList: return false;
  // Kinds not named above get a button, so a new kind of plain value has to be added to the list
  // to stay without one.
  default: return true;
  }
}

bool TInspectorRow::ReadOnlyText() const
{
  // A read-only grid row is locked whatever its kind. Otherwise the kind decides, and long texts
  // and pick lists are not typed into.
  if (FGridReadOnly)
    return true;
  switch (FKind) {
  case TInspectorRowKind::Html:
  case TInspectorRowKind::Css:
  case TInspectorRowKind::MultilineText:
  case TInspectorRowKind::Json:
  case TInspectorRowKind::PickList: return true;
  default: return false;
  }
}

// Writes at once and does not go through the model. False means the object is gone, the property
// is read-only, or SetPropValue refused the text; a style write reports true without a check of
// its own.
bool TInspectorRow::Write(const QString& Text) const
{
  TPublishedObject* Target = Object();
  if (!Target)
    return false;
  if (FStyle) {
    FStyle->SetPropertyValue(FStyleIndex, Text);
    return true;
  }
  // Grid rows have no FInfo, so this test passes them on to SetPropValue.
  if (FInfo && FInfo->IsReadOnly())
    return false;
  return Target->SetPropValue(FName, Text);
}

// ---- Model -------------------------------------------------------------------------------

TInspectorModel::TInspectorModel(QObject* Parent) : QAbstractItemModel(Parent) {}

TInspectorModel::~TInspectorModel() = default;

void TInspectorModel::AddCategory(const QString& Caption, std::vector<TInspectorRow> Rows)
{
  const int Position = int(FCategories.size());
  // The position is taken before the insertion: with two categories present the new one is
  // announced as row 2. Qt views rely on the change happening between the begin and end calls.
  beginInsertRows(QModelIndex(), Position, Position);
  FCategories.push_back({Caption, std::move(Rows)});
  endInsertRows();
}

void TInspectorModel::AddRow(const TInspectorRow& Row)
{
  // Rows added one by one need a category to live in, so the first call makes one with an empty
  // caption. Later calls append to the first category, and the insertion is announced at the top
  // level.
  if (FCategories.empty())
    FCategories.push_back({QString(), {}});
  const int Position = int(FCategories.front().Rows.size());
  beginInsertRows(QModelIndex(), Position, Position);
  FCategories.front().Rows.push_back(Row);
  endInsertRows();
}

void TInspectorModel::Clear()
{
  // A reset makes views drop their indexes; pointers obtained from RowAt are invalid after this as
  // well.
  beginResetModel();
  FCategories.clear();
  endResetModel();
}

bool TInspectorModel::IsEmpty() const
{
  // Counts property rows, so a model that has only empty categories is empty too.
  return RowCount() == 0;
}

int TInspectorModel::RowCount() const
{
  int Count = 0;
  for (const TCategory& Category : FCategories)
    Count += int(Category.Rows.size());
  return Count;
}

QStringList TInspectorModel::CategoryCaptions() const
{
  QStringList Captions;
  if (!IsFlat())
    for (const TCategory& Category : FCategories)
      Captions.append(Category.Caption);
  return Captions;
}

// The internal id says where an index stands: 0 is the top level, and n is a row inside category n
// - 1. Null is returned for a category as well as for an invalid or foreign index. The pointer
// goes into the model's own vector, so it must not be kept across AddCategory, AddRow or Clear.
const TInspectorRow* TInspectorModel::RowAt(const QModelIndex& Index) const
{
  if (!Index.isValid() || Index.model() != this)
    return nullptr;
  const quintptr Id = Index.internalId();
  if (Id == 0) {
    if (!IsFlat())
      return nullptr;
    const auto& Rows = FCategories.front().Rows;
    return Index.row() < int(Rows.size()) ? &Rows[size_t(Index.row())] : nullptr;
  }
  // An index with id 3 belongs to category 2. The bounds are checked because an index kept from
  // before a Clear can point past the present rows.
  const size_t Category = size_t(Id - 1);
  if (Category >= FCategories.size() || Index.row() >= int(FCategories[Category].Rows.size()))
    return nullptr;
  return &FCategories[Category].Rows[size_t(Index.row())];
}

// Ignores case and stops at the first match, so a name found in two categories gives the one in
// the earlier category. The index uses the id scheme of RowAt: the first row of the third category
// gets row 0 and id 3.
QModelIndex TInspectorModel::ValueIndexOf(const QString& Name) const
{
  for (size_t C = 0; C < FCategories.size(); ++C)
    for (size_t R = 0; R < FCategories[C].Rows.size(); ++R)
      if (FCategories[C].Rows[R].Name().compare(Name, Qt::CaseInsensitive) == 0)
        return createIndex(int(R), ValueColumn, IsFlat() ? quintptr(0) : quintptr(C + 1));
  return QModelIndex();
}

void TInspectorModel::Refresh()
{
  if (IsFlat()) {
    // With no rows the last index would be row -1, so nothing is emitted.
    if (!FCategories.front().Rows.empty())
      emit dataChanged(index(0, 0), index(int(FCategories.front().Rows.size()) - 1, ValueColumn));
    return;
  }
  // A dataChanged range must stay under one parent, so the rows of each category that has some are
  // announced separately.
  for (size_t C = 0; C < FCategories.size(); ++C) {
    const QModelIndex Parent = index(int(C), 0);
    if (!FCategories[C].Rows.empty())
      emit dataChanged(index(0, 0, Parent), index(int(FCategories[C].Rows.size()) - 1, ValueColumn, Parent));
  }
}

// Only stores the colours and emits nothing; data hands them out when a view next asks. An invalid
// colour means that the view keeps its own.
void TInspectorModel::SetColors(const QColor& ValueText, const QColor& CategoryBackground, const QColor& CategoryText)
{
  FValueText = ValueText;
  FCategoryBackground = CategoryBackground;
  FCategoryText = CategoryText;
}

QModelIndex TInspectorModel::index(int Row, int Column, const QModelIndex& Parent) const
{
  if (Row < 0 || Column < 0 || Column > ValueColumn)
    return QModelIndex();
  if (!Parent.isValid()) {
    const int Count = IsFlat() ? int(FCategories.front().Rows.size()) : int(FCategories.size());
    return Row < Count ? createIndex(Row, Column, quintptr(0)) : QModelIndex();
  }
  // A parent with a non-zero id is itself a property row, and those have no children.
  if (IsFlat() || Parent.internalId() != 0 || Parent.row() >= int(FCategories.size()))
    return QModelIndex();
  if (Row >= int(FCategories[size_t(Parent.row())].Rows.size()))
    return QModelIndex();
  // The category is stored one higher because 0 already marks the top level: a row of category 1
  // gets id 2, which parent turns back into row 1.
  return createIndex(Row, Column, quintptr(Parent.row()) + 1);
}

QModelIndex TInspectorModel::parent(const QModelIndex& Child) const
{
  if (!Child.isValid() || Child.internalId() == 0)
    return QModelIndex();
  // Reverses the id made in index. Qt expects a parent in column 0, whichever column the child is
  // in.
  return createIndex(int(Child.internalId() - 1), 0, quintptr(0));
}

int TInspectorModel::rowCount(const QModelIndex& Parent) const
{
  if (!Parent.isValid())
    return IsFlat() ? int(FCategories.front().Rows.size()) : int(FCategories.size());
  // Children hang on column 0 only, by Qt's convention for trees, so the value cell of a category
  // reports none.
  if (IsFlat() || Parent.internalId() != 0 || Parent.column() != 0 || Parent.row() >= int(FCategories.size()))
    return 0;
  return int(FCategories[size_t(Parent.row())].Rows.size());
}

int TInspectorModel::columnCount(const QModelIndex&) const
{
  return 2;
}

QVariant TInspectorModel::data(const QModelIndex& Index, int Role) const
{
  if (!Index.isValid())
    return QVariant();
  const TInspectorRow* Row = RowAt(Index);
  // Having no row is taken to mean a category, and its caption is then read by row number without
  // a bounds check. Callers must therefore pass current indexes of this model.
  if (!Row) {
    // A category: its caption spans the row.
    const QString& Caption = FCategories[size_t(Index.row())].Caption;
    switch (Role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return Index.column() == NameColumn ? Caption : QString();
    case Qt::FontRole: {
      QFont Bold;
      Bold.setBold(true);
      return Bold;
    }
    case Qt::BackgroundRole: return FCategoryBackground.isValid() ? QVariant(FCategoryBackground) : QVariant();
    case Qt::ForegroundRole: return FCategoryText.isValid() ? QVariant(FCategoryText) : QVariant();
    default: return QVariant();
    }
  }
  switch (Role) {
  case Qt::DisplayRole:
  case Qt::EditRole: return Index.column() == NameColumn ? Row->Name() : Row->Text();
  case Qt::ToolTipRole: return Index.column() == NameColumn ? Row->Name() : Row->Text();
  // What assistive technology reads for either cell of the row.
  case Qt::AccessibleTextRole: return Row->Name();
  case Qt::AccessibleDescriptionRole: return Row->Text();
  case Qt::ForegroundRole:
    // Name cells, and value cells without a set colour, return an empty value so that the view
    // uses its palette.
    return Index.column() == ValueColumn && FValueText.isValid() ? QVariant(FValueText) : QVariant();
  default: return QVariant();
  }
}

// Accepts an edit without performing it. True means that the commit was queued, and until the
// receiver writes the value the cell still shows the old text.
bool TInspectorModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
  const TInspectorRow* Row = RowAt(Index);
  if (!Row || Role != Qt::EditRole || Index.column() != ValueColumn)
    return false;
  const QString Text = Value.toString();
  // Closing an editor without a change ends here, so the receiver gets no empty commits.
  if (Text == Row->Text())
    return false;
  // Handed on once the editor has closed: the receiver may show a message,
  // and a modal box inside the editor's own commit would commit it again
  // when it takes the focus.
  QTimer::singleShot(0, this, [this, Copy = *Row, Text] { emit CommitRequested(Copy, Text); });
  return true;
}

// Category rows are enabled but cannot be selected or edited, so the selection stays on property
// rows.
Qt::ItemFlags TInspectorModel::flags(const QModelIndex& Index) const
{
  if (!Index.isValid())
    return Qt::NoItemFlags;
  const TInspectorRow* Row = RowAt(Index);
  if (!Row)
    return Qt::ItemIsEnabled;
  Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  // Depends on the column alone, so a read-only row is editable to the view as well; a read-only
  // published property is refused later, in Write.
  if (Index.column() == ValueColumn)
    Flags |= Qt::ItemIsEditable;
  return Flags;
}

} // namespace Vantaro::Designtime
