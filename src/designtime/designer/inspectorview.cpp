#include "designtime/designer/inspectorview.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The three dots of an edit button.
QIcon EditButtonIcon()
{
  QPixmap Pixmap(16, 16);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(60, 60, 60));
  for (int X : {3, 8, 13})
    Painter.drawEllipse(QPointF(X, 11), 1.3, 1.3);
  return QIcon(Pixmap);
}

TInspectorModel* ModelOf(const QModelIndex& Index)
{
  return qobject_cast<TInspectorModel*>(const_cast<QAbstractItemModel*>(Index.model()));
}

// The divider between names and values: half the width, widened to the
// longest name shown (its indentation and margins included) while the
// values keep a third of the width. A narrow panel would otherwise leave
// the names cut to nothing.
void FitDivider(TInspectorView* View)
{
  const TInspectorModel* Model = View->InspectorModel();
  const QFontMetrics Metrics(View->font());
  const int Margins = 2 * (View->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1) + 4;
  // A row under a category is indented twice when the categories have
  // their branch marks.
  const int Indent = View->indentation() * (View->rootIsDecorated() ? 2 : 1);
  int Names = 0;
  for (int C = 0; C < Model->rowCount(); ++C) {
    const QModelIndex Top = Model->index(C, TInspectorModel::NameColumn);
    if (Model->RowAt(Top)) { // a row of the flat grid
      Names = qMax(Names, Metrics.horizontalAdvance(Top.data().toString()) + Margins);
      continue;
    }
    for (int R = 0; R < Model->rowCount(Top); ++R)
      Names = qMax(Names, Indent +
                              Metrics.horizontalAdvance(Model->index(R, TInspectorModel::NameColumn, Top).data().toString()) +
                              Margins);
  }
  const int Width = View->viewport()->width();
  View->header()->resizeSection(TInspectorModel::NameColumn,
                                qMax(qRound(Width / 2.0), qMin(Names, Width - Width / 3)));
}

} // namespace OWN
} // namespace

TInspectorDelegate::TInspectorDelegate(QObject* Parent) : QStyledItemDelegate(Parent) {}

QString TInspectorDelegate::EditButtonName()
{
  return QStringLiteral("EditButton");
}

QWidget* TInspectorDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const
{
  TInspectorModel* Model = OWN::ModelOf(Index);
  const TInspectorRow* Row = Model ? Model->RowAt(Index) : nullptr;
  if (!Row || !Row->Object())
    return nullptr;
  auto* Self = const_cast<TInspectorDelegate*>(this);
  switch (Row->Kind()) {
  case TInspectorRowKind::Boolean:
  case TInspectorRowKind::PickList:
  case TInspectorRowKind::StringsList: {
    auto* Combo = new QComboBox(Parent);
    Combo->setAccessibleName(Row->Name());
    Combo->addItems(Row->Choices());
    if (Row->Kind() == TInspectorRowKind::StringsList) {
      // A value list also takes a word it does not offer.
      Combo->setEditable(true);
      Combo->setInsertPolicy(QComboBox::NoInsert);
      // What is typed is stored as typed: no completion to an entry, and
      // no entry taken for a word that differs from it in letter case.
      Combo->setCompleter(nullptr);
      Combo->setDuplicatesEnabled(true);
      Combo->lineEdit()->setAccessibleName(Row->Name());
    }
    // Choosing an entry is the edit.
    connect(Combo, &QComboBox::activated, Self, [Self, Combo] {
      emit Self->commitData(Combo);
      emit Self->closeEditor(Combo, QAbstractItemDelegate::NoHint);
    });
    return Combo;
  }
  default: break;
  }
  auto* Edit = new QLineEdit(Parent);
  Edit->setAccessibleName(Row->Name());
  Edit->setFrame(false);
  Edit->setReadOnly(Row->ReadOnlyText());
  if (Row->HasEditButton()) {
    auto* Action = new QAction(OWN::EditButtonIcon(), QStringLiteral("..."), Edit);
    Action->setObjectName(EditButtonName());
    const QString Description = Shared::Format(Shared::Translate(QStringLiteral("Edit %s")), {Row->Name()});
    Action->setToolTip(Description);
    Edit->addAction(Action, QLineEdit::TrailingPosition);
    for (QToolButton* Button : Edit->findChildren<QToolButton*>())
      if (Button->defaultAction() == Action) {
        Button->setObjectName(EditButtonName());
        Button->setAccessibleName(Description);
      }
    // What was typed is stored first; the editor closes and the row's
    // editor or dialog opens once it is gone.
    connect(Action, &QAction::triggered, Self, [Self, Edit, Model, Copy = *Row] {
      emit Self->commitData(Edit);
      emit Self->closeEditor(Edit, QAbstractItemDelegate::NoHint);
      QTimer::singleShot(0, Model, [Model, Copy] { emit Model->EditButtonPressed(Copy); });
    });
  }
  return Edit;
}

void TInspectorDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
  const QString Text = Index.data(Qt::EditRole).toString();
  if (auto* Combo = qobject_cast<QComboBox*>(Editor)) {
    // The entry of the value, so the arrow keys move on from it; a value
    // the list does not offer stays as the typed text.
    Combo->setCurrentIndex(Combo->findText(Text));
    if (Combo->isEditable())
      Combo->setEditText(Text);
    return;
  }
  if (auto* Edit = qobject_cast<QLineEdit*>(Editor))
    if (Edit->text() != Text)
      Edit->setText(Text);
}

void TInspectorDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
  if (auto* Combo = qobject_cast<QComboBox*>(Editor)) {
    // Nothing chosen in a list that cannot be typed into: nothing to store.
    if (!Combo->isEditable() && Combo->currentIndex() < 0)
      return;
    Model->setData(Index, Combo->currentText(), Qt::EditRole);
    return;
  }
  if (auto* Edit = qobject_cast<QLineEdit*>(Editor))
    if (!Edit->isReadOnly())
      Model->setData(Index, Edit->text(), Qt::EditRole);
}

void TInspectorDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                              const QModelIndex&) const
{
  Editor->setGeometry(Option.rect);
}

QSize TInspectorDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
  QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
  Size.setHeight(FItemHeight);
  return Size;
}

// ---- View --------------------------------------------------------------------------------

TInspectorView::TInspectorView(QWidget* Parent)
    : QTreeView(Parent), FModel(new TInspectorModel(this)), FDelegate(new TInspectorDelegate(this))
{
  setModel(FModel);
  setItemDelegate(FDelegate);
  header()->hide();
  header()->setStretchLastSection(true);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setAlternatingRowColors(false);
  // Rows are laid out by the inspector's item height (monitor-scaled).
  FDelegate->SetItemHeight(qMax(20, fontMetrics().height() + 6));
  connect(FModel, &QAbstractItemModel::modelReset, this, &TInspectorView::ExpandCategories);
  connect(FModel, &QAbstractItemModel::rowsInserted, this, &TInspectorView::ExpandCategories);
  // New rows may bring longer names.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { OWN::FitDivider(this); });
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { OWN::FitDivider(this); });
  SetDarkTheme(false);
}

void TInspectorView::SetDarkTheme(bool Dark)
{
  if (Dark) {
    QPalette Palette = palette();
    Palette.setColor(QPalette::Base, QColor(QStringLiteral("#36454b")));
    Palette.setColor(QPalette::Text, Qt::white);
    setPalette(Palette);
    FModel->SetColors(Qt::white, QColor(QStringLiteral("#1c2a35")), Qt::white);
  } else {
    setPalette(QPalette());
    FModel->SetColors(QColor(Qt::darkBlue), QColor(0xF0, 0xF0, 0xF0), QColor());
  }
}

void TInspectorView::ExpandCategories()
{
  const bool Flat = FModel->CategoryCaptions().isEmpty();
  setRootIsDecorated(!Flat);
  if (Flat)
    return;
  for (int Row = 0; Row < FModel->rowCount(); ++Row) {
    setFirstColumnSpanned(Row, QModelIndex(), true);
    expand(FModel->index(Row, 0));
  }
}

const TInspectorRow* TInspectorView::SelectedRow() const
{
  return FModel->RowAt(currentIndex());
}

bool TInspectorView::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
  // A click on the name of a row edits its value.
  if (Index.isValid() && Index.column() == TInspectorModel::NameColumn && FModel->RowAt(Index))
    return QTreeView::edit(Index.siblingAtColumn(TInspectorModel::ValueColumn), Trigger, Event);
  return QTreeView::edit(Index, Trigger, Event);
}

void TInspectorView::resizeEvent(QResizeEvent* Event)
{
  QTreeView::resizeEvent(Event);
  OWN::FitDivider(this);
}

} // namespace Vantaro::Designtime
