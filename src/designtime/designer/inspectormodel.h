#pragma once

#include "designtime/controls/controlinterfaces.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Vantaro::Designtime {

class TControlStyle;
class TPublishedObject;
struct TPropertyInfo;

// What a row of an inspector edits, and so which editor it gets. The
// published property's declared type decides (see TInspectorRow::KindOfType):
// the plain rows of every inspector (text, Boolean, integer), the value
// lists, and one kind per text type that needs more than a text box.
enum class TInspectorRowKind {
  Text,            // plain text: TStringProperty, names, real numbers, every other text type
  Boolean,         // "True" / "False"
  Integer,         // a whole number typed as text
  StringsList,     // a value list (TStringsProperty and its descendants): its items, or typed text
  PickList,        // plug-in grid: one of a fixed list, not typed into
  FrameView,       // TFrameViewProperty: the frame picker
  Array,           // TArrayProperty: the array editor
  Html,            // THtmlProperty: the long-property editor (HTML)
  Css,             // TCssProperty: the long-property editor (CSS)
  MediaSources,    // TMediaSourcesProperty: the media sources dialog
  DropdownItems,   // TDropdownItemsProperty: the dropdown items dialog
  Image,           // TImageProperty: a picture file, relative to the project
  CarouselSources, // TCarouselSourcesProperty: the carousel sources dialog
  MultilineText,   // TMultilineTextProperty: the long-property editor (plain text)
  Color,           // TColorProperty: the colour dialog
  Icon,            // TIconProperty: the icon picker
  NavbarItems,     // TNavbarItemsProperty: the navbar items dialog
  SidebarItems,    // TSidebarItemsProperty: the sidebar items dialog
  Json             // plug-in grid, kind "json": the long-property editor (JSON)
};

// One row of an inspector: a published property of an object, a property of
// one of its styles, or a key of a plug-in control's grid. A row is a small
// value: it holds where the value lives, never the value, so what it shows
// is read at the moment it is shown.
//
// A row outlives nothing: it keeps the object's alive token and, once the
// object is freed, reads as empty and writes nothing.
class TInspectorRow
{
public:
  // A published property of Object (Info is one of Object's).
  static TInspectorRow Property(TPublishedObject& Object, const TPropertyInfo& Info);
  // The property at Index (TControlStyle::Properties()) of Style, a style
  // that Owner owns.
  static TInspectorRow StyleProperty(TPublishedObject& Owner, TControlStyle& Style, int Index);
  // A row of the plug-in grid of Control.
  static TInspectorRow GridRow(TPublishedObject& Control, const TGridRow& Row);

  // The row kind of a declared type: TypeName as the property declares it,
  // IsValueList for a value-list property (any TStringsProperty class).
  // Exact type names bind; any other text type is a plain text row.
  static TInspectorRowKind KindOfType(const QString& TypeName, bool IsValueList);

  // The property name, or the grid key.
  const QString& Name() const { return FName; }
  TInspectorRowKind Kind() const { return FKind; }
  // The object whose value the row edits (the owner of a style); null once
  // it is freed.
  TPublishedObject* Object() const;
  bool IsStyle() const { return FStyle != nullptr; }
  bool IsGridRow() const { return FGrid; }
  // The property path of the value on Object(): "Name", or
  // "NormalStyle.Color" style rows leave empty (their state is the
  // inspector's).
  QString Path() const;

  // What the row shows: the value as text ("True" / "False" for Booleans, a
  // value list's Value, a grid value as the control gives it). Empty once
  // the object is freed.
  QString Text() const;
  // The choices a drop-down offers (value lists, Booleans, pick lists).
  QStringList Choices() const;
  // The row has an edit button (every kind that opens an editor or dialog).
  bool HasEditButton() const;
  // The text box cannot be typed into: the long texts (edited in their
  // editor, never squeezed into one line), a pick list, and the grid cells
  // whose editor is their button.
  bool ReadOnlyText() const;
  // Stores Text as the row's value; false when nothing was stored (a freed
  // object, a read-only property, a value the property refuses). Errors of
  // the object's own setter pass through.
  bool Write(const QString& Text) const;

private:
  TInspectorRow() = default;

  std::weak_ptr<void> FAlive;
  TPublishedObject* FObject = nullptr;
  const TPropertyInfo* FInfo = nullptr;
  TControlStyle* FStyle = nullptr;
  int FStyleIndex = -1;
  bool FGrid = false;
  bool FGridReadOnly = false;
  QStringList FPickList;
  QString FName;
  TInspectorRowKind FKind = TInspectorRowKind::Text;
};

// The rows of one inspector as a two-column item model (name, value) for
// TInspectorView: expanded categories holding their rows, or, flat, the rows
// of the plug-in grid. It holds no value: every value is read from its row
// when asked for, and an edit is handed on (CommitRequested) rather than
// stored here, because the panel showing the model decides what an edit
// means (validation, side effects).
//
// Accessibility: both cells of a row carry the property name as their
// accessible text and the shown value as their accessible description.
class TInspectorModel : public QAbstractItemModel
{
  Q_OBJECT

public:
  enum TColumn { NameColumn = 0, ValueColumn = 1 };

  explicit TInspectorModel(QObject* Parent = nullptr);
  ~TInspectorModel() override;

  // Adds a category Caption holding Rows in this order.
  void AddCategory(const QString& Caption, std::vector<TInspectorRow> Rows);
  // Adds a row without a category (the plug-in grid).
  void AddRow(const TInspectorRow& Row);
  void Clear();
  bool IsEmpty() const;
  // Every row, categories in order.
  int RowCount() const;
  QStringList CategoryCaptions() const;

  // The row at Index (either column); null for a category or an invalid index.
  const TInspectorRow* RowAt(const QModelIndex& Index) const;
  // The value cell of the first row named Name (letter case ignored).
  QModelIndex ValueIndexOf(const QString& Name) const;
  // Every value may have changed: the view reads them again.
  void Refresh();

  // Colours of the value texts and of the category rows (the inspector's
  // painter); invalid: the view's palette.
  void SetColors(const QColor& ValueText, const QColor& CategoryBackground, const QColor& CategoryText);

  // QAbstractItemModel
  QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

signals:
  // The user finished typing or choosing Text for Row (handed on after the
  // editor closed, never inside it, so the receiver may ask the user).
  void CommitRequested(const TInspectorRow& Row, const QString& Text);
  // The edit button of Row was pressed.
  void EditButtonPressed(const TInspectorRow& Row);

private:
  struct TCategory
  {
    QString Caption; // empty: the rows of the flat grid
    std::vector<TInspectorRow> Rows;
  };
  // A row's internal id is its category's number + 1; categories (and the
  // rows of the flat grid, which has one category without caption) are
  // top-level items with id 0.
  bool IsFlat() const { return FCategories.size() == 1 && FCategories.front().Caption.isEmpty(); }

  std::vector<TCategory> FCategories;
  QColor FValueText;
  QColor FCategoryBackground;
  QColor FCategoryText;
};

} // namespace Vantaro::Designtime
