/*
 * Runs the dialogs for one-level lists: media sources, carousel sources and dropdown items. The
 * rows of the tree widget are the only data: ParseJson turns a text into rows, Add and Update copy
 * the editors into a row, and BuildJson reads the cells back in list order. Selecting a row sends
 * control the other way, through LoadEditors into the editors, unless FKeepEditors holds it off. A
 * derived constructor must create its editors and call AddListView before it first calls
 * UpdateActions, which reads both. JSON members and columns are matched by position, so their
 * orders must stay the same.
 */
#include "designtime/designer/sourcesforms.h"

#include "designtime/designer/listitemsjson.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The flags are kept as these words in the cells, and ShowFlags compares against them, so they are
// data and must not be translated.
const QString TrueWord = QStringLiteral("True");
const QString FalseWord = QStringLiteral("False");

QString FlagWord(bool Value)
{
  return Value ? TrueWord : FalseWord;
}

} // namespace OWN
} // namespace

// ---- The rows ------------------------------------------------------------------------------

TListRowsForm::TListRowsForm(TConfigEntry Entry, QWidget* Parent, const QString& ObjectName, const QString& Caption,
                             const QString& HelpTopic, const QString& Tip, const QString& AddHint,
                             const QStringList& Members, const QStringList& Flags)
    : TListPropertyForm(Entry, Parent, ObjectName, Caption, HelpTopic, Tip), FMembers(Members), FFlags(Flags)
{
  // The commands exist from here on, but FListView stays null until AddListView. The lambdas call
  // Add and Update when triggered, not now, so the overrides of the finished dialog are the ones
  // that run.
  AddAction = NewAction("AddAction", Shared::Translate(QStringLiteral("Add")), AddHint, [this] { Add(); });
  UpdateAction = NewAction("UpdateAction", Shared::Translate(QStringLiteral("Update")),
                           Shared::Translate(QStringLiteral("Update the selected item")), [this] { Update(); });
  RemoveAction = NewAction("RemoveAction", Shared::Translate(QStringLiteral("Remove")),
                           Shared::Translate(QStringLiteral("Remove the selected item")), [this] {
                             const int Row = CurrentRow(FListView);
                             if (Row < 0)
                               return;
                             // takeTopLevelItem only detaches the row and hands over its
                             // ownership, so it has to be deleted here.
                             delete FListView->takeTopLevelItem(Row);
                             // The selection goes to the first row, not to a neighbour: removing
                             // row 3 of 5 selects row 0. An emptied list passes -1, for no row.
                             SelectRow(FListView, FListView->topLevelItemCount() > 0 ? 0 : -1);
                             // Called directly because currentItemChanged stays silent if the row
                             // just selected was already current. With an empty list LoadEditors
                             // returns at once and the boxes keep the removed row's text.
                             LoadEditors();
                           });
  UpItemAction = NewAction("UpItemAction", Shared::Translate(QStringLiteral("Up")),
                           Shared::Translate(QStringLiteral("Move the selected item up")),
                           [this] { TVclUtils::ListViewItemUp(FListView); });
  DownItemAction = NewAction("DownItemAction", Shared::Translate(QStringLiteral("Down")),
                             Shared::Translate(QStringLiteral("Move the selected item down")),
                             [this] { TVclUtils::ListViewItemDown(FListView); });
}

// Must be called once from the derived constructor, after its own editors are in the content
// layout, since everything here is appended below them. Columns has to follow the order of the
// Members given to the constructor.
void TListRowsForm::AddListView(const QString& Label, const QStringList& Columns)
{
  auto* Edits = new QHBoxLayout();
  Edits->addWidget(ActionButton(AddAction));
  Edits->addWidget(ActionButton(UpdateAction));
  Edits->addStretch(1);
  ContentLayout()->addLayout(Edits);
  FListView = NewListView("ListView", Label, Columns);
  // A new current row normally overwrites the editors; SelectRowKeepingEditors raises FKeepEditors
  // to prevent that for one selection.
  connect(FListView, &QTreeWidget::currentItemChanged, this, [this] {
    if (!FKeepEditors)
      LoadEditors();
  });
  ContentLayout()->addWidget(NewLabel(Label, FListView, true));
  auto* Row = new QHBoxLayout();
  Row->addWidget(FListView, 1);
  auto* Commands = new QVBoxLayout();
  for (QAction* Action : {RemoveAction, UpItemAction, DownItemAction})
    Commands->addWidget(ActionButton(Action));
  Commands->addStretch(1);
  Row->addLayout(Commands);
  ContentLayout()->addLayout(Row, 1);
}

// Runs over the view's column count rather than a row's own cells, so each result row has the same
// length and a cell that was never set comes out as an empty text. BuildJson passes the result on
// with FMembers.
QList<QStringList> TListRowsForm::Rows() const
{
  QList<QStringList> Result;
  for (int Row = 0; Row < FListView->topLevelItemCount(); ++Row) {
    QStringList Cells;
    for (int Column = 0; Column < FListView->columnCount(); ++Column)
      Cells.append(FListView->topLevelItem(Row)->text(Column));
    Result.append(Cells);
  }
  return Result;
}

void TListRowsForm::AppendRow(const QStringList& Cells)
{
  // Giving the view as parent appends the item as the last row and makes the view its owner, so
  // the pointer is not needed afterwards. Both Add methods rely on the new row being at count - 1.
  auto* Item = new QTreeWidgetItem(FListView, Cells);
  (void)Item;
  FitColumns(FListView);
}

void TListRowsForm::SelectRowKeepingEditors(int Row)
{
  // The selection signal arrives while SelectRow is still running, so the flag only needs to be up
  // around that call. It must come down again, or later selections would no longer fill the
  // editors.
  FKeepEditors = true;
  SelectRow(FListView, Row);
  FKeepEditors = false;
}

void TListRowsForm::SetRow(int Row, const QStringList& Cells)
{
  QTreeWidgetItem* Item = FListView->topLevelItem(Row);
  if (!Item)
    return;
  // Writes only as many columns as Cells has; further columns keep their text. A Row outside the
  // list gives no item and was ignored above.
  for (int Column = 0; Column < Cells.size(); ++Column)
    Item->setText(Column, Cells.at(Column));
  FitColumns(FListView);
}

void TListRowsForm::ParseJson(const QString& JsonString)
{
  // Read completely before the list changes: a text that is not a list
  // leaves the dialog as it was.
  const QList<QStringList> Read = TRowsJson::Read(JsonString, FMembers, FFlags);
  // Deletes the old rows. Should this report a change of the current item, LoadEditors finds no
  // item and leaves the editors alone.
  FListView->clear();
  for (const QStringList& Cells : Read)
    AppendRow(Cells);
  // Appending rows need not change the current row or the editors, so no signal can be relied on
  // to refresh the commands. The call is virtual and also covers the derived dialog's Add and
  // Update.
  UpdateActions();
}

QString TListRowsForm::BuildJson() const
{
  return TRowsJson::Write(Rows(), FMembers, FFlags);
}

// Handles the three commands that depend on the list alone; overrides call this first and then set
// Add and Update. With three rows, row 0 allows Remove and Down, row 1 all three, row 2 Remove and
// Up. A single row can only be removed, and without a selection (-1) all three are off.
void TListRowsForm::UpdateActions()
{
  const int Row = CurrentRow(FListView);
  RemoveAction->setEnabled(Row >= 0);
  UpItemAction->setEnabled(Row > 0);
  DownItemAction->setEnabled(Row >= 0 && Row < FListView->topLevelItemCount() - 1);
}

// ---- Media and carousel sources ------------------------------------------------------------

TSourcesForm::TSourcesForm(const TSourcesFormTexts& Texts, QWidget* Parent)
    : TListRowsForm(Texts.Entry, Parent, QLatin1String(Texts.ObjectName), Texts.Caption,
                    QLatin1String(Texts.HelpTopic), Texts.Tip,
                    Shared::Translate(QStringLiteral("Add a new item into the sources list")),
                    {QStringLiteral("url"), QLatin1String(Texts.SecondMember)}),
      FDuplicateWarning(Texts.DuplicateWarning)
{
  FUrlEdit = new QLineEdit(this);
  FUrlEdit->setObjectName(QLatin1String(Texts.UrlEditName));
  FUrlEdit->setToolTip(Texts.UrlHint);
  FSecondEdit = new QLineEdit(this);
  FSecondEdit->setObjectName(QLatin1String(Texts.SecondEditName));
  FSecondEdit->setToolTip(Texts.SecondHint);
  auto* Editors = new QFormLayout();
  Editors->addRow(NewLabel(Texts.UrlLabel, FUrlEdit), FUrlEdit);
  Editors->addRow(NewLabel(Texts.SecondLabel, FSecondEdit), FSecondEdit);
  ContentLayout()->addLayout(Editors);
  // Column 0 holds the URL and column 1 the second text, in the order of the two JSON members
  // passed to the base. RowOfUrl and LoadEditors read the cells by these numbers.
  AddListView(Shared::Translate(QStringLiteral("Sources")), {Shared::Translate(QStringLiteral("URL")), Texts.SecondColumn});
  resize(774, 473);
  // Connected only after AddListView, because UpdateActions searches the list view on each change
  // of the text.
  connect(FUrlEdit, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  FUrlEdit->setFocus();
  UpdateActions();
}

// Gives the first row whose URL is exactly equal, including upper and lower case, or -1. Url is
// expected already trimmed, as the callers pass it.
int TSourcesForm::RowOfUrl(const QString& Url) const
{
  for (int Row = 0; Row < ListView()->topLevelItemCount(); ++Row)
    if (ListView()->topLevelItem(Row)->text(0) == Url)
      return Row;
  return -1;
}

void TSourcesForm::Add()
{
  const QString Url = FUrlEdit->text().trimmed();
  if (Url.isEmpty())
    return;
  // UpdateActions already turns Add off for a listed URL; checking again here keeps the rule from
  // depending on the state of the command alone.
  if (const int Existing = RowOfUrl(Url); Existing >= 0) {
    MessageDlg().ShowWarning(FDuplicateWarning);
    // Selects the row that holds the URL, without keeping the editors: if it was not current, its
    // second text replaces the one just typed.
    SelectRow(ListView(), Existing);
    return;
  }
  AppendRow({Url, FSecondEdit->text().trimmed()});
  // Emptied only after AppendRow has read both boxes. Clearing the URL also triggers
  // UpdateActions, which turns Add and Update off until something new is typed.
  FUrlEdit->clear();
  FSecondEdit->clear();
  // A plain selection would load the new row straight back into the boxes that were just emptied.
  SelectRowKeepingEditors(ListView()->topLevelItemCount() - 1);
}

// Overwrites the selected row in place, so its position in the list is kept. The editors are not
// cleared, unlike after Add, and still show what the row now holds.
void TSourcesForm::Update()
{
  const int Row = CurrentRow(ListView());
  const QString Url = FUrlEdit->text().trimmed();
  if (Row < 0 || Url.isEmpty())
    return;
  SetRow(Row, {Url, FSecondEdit->text().trimmed()});
}

// Without a current row the boxes keep their text. Setting a different URL fires textChanged and
// thereby UpdateActions, so the commands follow the selection.
void TSourcesForm::LoadEditors()
{
  const QTreeWidgetItem* Item = ListView()->currentItem();
  if (!Item)
    return;
  FUrlEdit->setText(Item->text(0));
  FSecondEdit->setText(Item->text(1));
}

void TSourcesForm::UpdateActions()
{
  TListRowsForm::UpdateActions();
  const QString Url = FUrlEdit->text().trimmed();
  // Add needs a URL that is not listed yet, Update a selected row and any URL. With a.mp4 listed
  // and selected, a.mp4 in the box allows only Update, b.mp4 allows both, and blanks allow
  // neither.
  AddAction->setEnabled(!Url.isEmpty() && RowOfUrl(Url) < 0);
  UpdateAction->setEnabled(CurrentRow(ListView()) >= 0 && !Url.isEmpty());
}

namespace {
namespace OWN {

// A function rather than a constant, so the texts are translated when a dialog is constructed. The
// values are matched to TSourcesFormTexts by position: swapping two neighbouring texts still
// compiles and shows them in the wrong places. The word "type" is the JSON member of the second
// column, not a label.
TSourcesFormTexts MediaTexts()
{
  return {
    [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.MediaSourcesForm; },
    "MediaSourcesForm",
    "dialog-media-sources.html",
    "type",
    "MediaUrlEdit",
    "MediaTypeEdit",
    Shared::Translate(QStringLiteral("Media sources")),
    Shared::Translate(QStringLiteral("Here you can set the default (since you can change it at runtime) sources of the Video "
                             "player and Audio player controls. You must specify an URL per every media file that you "
                             "want to provide, and, optionally, you can specify the type and codecs for every media "
                             "file.")),
    Shared::Translate(QStringLiteral("Type / Codecs")),
    Shared::Translate(QStringLiteral("Media file URL")),
    Shared::Translate(QStringLiteral("Write here the media file URL")),
    Shared::Translate(QStringLiteral("Media type / codec")),
    Shared::Translate(QStringLiteral("Write here the media file type")),
    Shared::Translate(QStringLiteral("A media file with that URL already exists")),
  };
}

// Must keep the same order of values as MediaTexts. Here the second column is stored under
// "caption", so changing that word changes the JSON and not just the dialog.
TSourcesFormTexts CarouselTexts()
{
  return {
    [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.CarouselSourcesForm; },
    "CarouselSourcesForm",
    "dialog-carousel-sources.html",
    "caption",
    "ImageUrlEdit",
    "ImageCaptionEdit",
    Shared::Translate(QStringLiteral("Carousel sources")),
    Shared::Translate(QStringLiteral("Here you can set the default (since you can change it at runtime) sources of a Carousel "
                             "control. You must specify an URL per every image in the carousel, and, optionally, you "
                             "can specify a caption to be show over the associated image.")),
    Shared::Translate(QStringLiteral("Caption")),
    Shared::Translate(QStringLiteral("Image URL")),
    Shared::Translate(QStringLiteral("Write here the image URL")),
    Shared::Translate(QStringLiteral("Image caption")),
    Shared::Translate(QStringLiteral("Write here the image caption")),
    Shared::Translate(QStringLiteral("A image with that URL already exists")),
  };
}

} // namespace OWN
} // namespace

TMediaSourcesForm::TMediaSourcesForm(QWidget* Parent) : TSourcesForm(OWN::MediaTexts(), Parent)
{
  // Makes the start size set by TSourcesForm the smallest size too; the carousel dialog sets no
  // minimum of its own.
  setMinimumSize(774, 473);
}

TCarouselSourcesForm::TCarouselSourcesForm(QWidget* Parent) : TSourcesForm(OWN::CarouselTexts(), Parent) {}

// ---- Dropdown items ----------------------------------------------------------------------------

namespace {
namespace OWN {

// These words are offered in the combo box, stored in the class column and compared in the code
// below, so they stay untranslated, unlike the labels around them.
const QString ItemClass = QStringLiteral("item");
const QString HeaderClass = QStringLiteral("header");
const QString DividerClass = QStringLiteral("divider");

} // namespace OWN
} // namespace

// The four members fix the columns: 0 class, 1 text, 2 actived, 3 disabled. ShowFlags and
// LoadEditors read the cells by these numbers, and the last two members are also named as Booleans
// for the JSON.
TDropdownItemsForm::TDropdownItemsForm(QWidget* Parent)
    : TListRowsForm([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.DropdownItemsForm; },
                    Parent, QStringLiteral("DropdownItemsForm"), Shared::Translate(QStringLiteral("Dropdown items")),
                    QStringLiteral("dialog-dropdown-items.html"),
                    Shared::Translate(QStringLiteral("You can specify here the default (since you can change it at runtime) "
                                             "items for the Dropdown control.")),
                    Shared::Translate(QStringLiteral("Add a new item into the Dropdown control")),
                    {QStringLiteral("class"), QStringLiteral("text"), QStringLiteral("actived"),
                     QStringLiteral("disabled")},
                    {QStringLiteral("actived"), QStringLiteral("disabled")})
{
  FClassComboBox = new QComboBox(this);
  FClassComboBox->setObjectName(QStringLiteral("ClassComboBox"));
  // Filling the empty box makes the first class, item, current. Nothing is connected yet, which is
  // why ClassChanged is called by hand at the end of the constructor.
  FClassComboBox->addItems({OWN::ItemClass, OWN::HeaderClass, OWN::DividerClass});
  FClassComboBox->setToolTip(Shared::Translate(QStringLiteral("Choose from this list the item class")));
  FItemTextEdit = new QLineEdit(this);
  FItemTextEdit->setObjectName(QStringLiteral("ItemTextEdit"));
  FItemTextEdit->setToolTip(Shared::Translate(QStringLiteral("Write here the item text")));
  FActivedCheckBox = new QCheckBox(Shared::Translate(QStringLiteral("Actived item")), this);
  FActivedCheckBox->setObjectName(QStringLiteral("ActivedCheckBox"));
  FActivedCheckBox->setToolTip(Shared::Translate(QStringLiteral("Check if you want that the item appear actived")));
  FDisabledCheckBox = new QCheckBox(Shared::Translate(QStringLiteral("Disabled item")), this);
  FDisabledCheckBox->setObjectName(QStringLiteral("DisabledCheckBox"));
  FDisabledCheckBox->setToolTip(Shared::Translate(QStringLiteral("Check if you want that the item appear disabled")));
  auto* Editors = new QFormLayout();
  Editors->addRow(NewLabel(Shared::Translate(QStringLiteral("Item class")), FClassComboBox), FClassComboBox);
  Editors->addRow(NewLabel(Shared::Translate(QStringLiteral("Item text")), FItemTextEdit), FItemTextEdit);
  auto* Flags = new QHBoxLayout();
  Flags->addWidget(FActivedCheckBox);
  Flags->addWidget(FDisabledCheckBox);
  Flags->addStretch(1);
  Editors->addRow(QString(), Flags);
  ContentLayout()->addLayout(Editors);
  AddListView(Shared::Translate(QStringLiteral("Items")),
              {Shared::Translate(QStringLiteral("Class")), Shared::Translate(QStringLiteral("Text")), Shared::Translate(QStringLiteral("Actived")),
               Shared::Translate(QStringLiteral("Disabled"))});
  resize(754, 473);
  setMinimumSize(754, 473);
  // ClassChanged goes first because it may clear the text, and UpdateActions then judges the final
  // state. Both read the list view, so the connection has to come after AddListView.
  connect(FClassComboBox, &QComboBox::currentIndexChanged, this, [this] {
    ClassChanged();
    UpdateActions();
  });
  connect(FItemTextEdit, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
  ClassChanged();
  UpdateActions();
}

// Empty when no class is selected, which LoadEditors causes for a row whose class is not offered.
// An empty class equals none of the three words, so the flag boxes are then disabled.
QString TDropdownItemsForm::ClassText() const
{
  return FClassComboBox->currentIndex() < 0 ? QString() : FClassComboBox->currentText();
}

QStringList TDropdownItemsForm::EditedRow() const
{
  const QString Class = ClassText();
  if (Class == OWN::ItemClass)
    return {Class, FItemTextEdit->text().trimmed(), OWN::FlagWord(FActivedCheckBox->isChecked()),
            OWN::FlagWord(FDisabledCheckBox->isChecked())};
  // The flags are written as False whatever the boxes show, since a disabled box can still be
  // checked. A header typed as " File " becomes header, File, False, False.
  if (Class == OWN::HeaderClass)
    return {Class, FItemTextEdit->text().trimmed(), OWN::FalseWord, OWN::FalseWord};
  return {Class, QString(), OWN::FalseWord, OWN::FalseWord};
}

// Only the exact word True checks a box. A Row of -1 finds no item and clears both, so this also
// serves when nothing is selected.
void TDropdownItemsForm::ShowFlags(int Row)
{
  const QTreeWidgetItem* Item = ListView()->topLevelItem(Row);
  FActivedCheckBox->setChecked(Item && Item->text(2) == OWN::TrueWord);
  FDisabledCheckBox->setChecked(Item && Item->text(3) == OWN::TrueWord);
}

// Adapts the editors to the class chosen by the user: text for all but a divider, flags for an
// item only. LoadEditors does not come through here; it blocks the signal and sets the same states
// itself.
void TDropdownItemsForm::ClassChanged()
{
  const QString Class = ClassText();
  const bool Divider = Class == OWN::DividerClass;
  FItemTextEdit->setEnabled(!Divider);
  if (Divider)
    FItemTextEdit->clear();
  FActivedCheckBox->setEnabled(Class == OWN::ItemClass);
  FDisabledCheckBox->setEnabled(Class == OWN::ItemClass);
  // The flags are taken again from the selected row, or cleared without one, so ticks not yet
  // stored by Add or Update are lost when the class changes.
  ShowFlags(CurrentRow(ListView()));
}

void TDropdownItemsForm::LoadEditors()
{
  const int Row = CurrentRow(ListView());
  const QTreeWidgetItem* Item = ListView()->topLevelItem(Row);
  if (!Item)
    return;
  // A class the list does not offer selects nothing.
  {
    // Without the block, ClassChanged would run in the middle of loading and could clear the text
    // box, and UpdateActions would judge the new class beside the old row's text.
    const QSignalBlocker Block(FClassComboBox);
    FClassComboBox->setCurrentIndex(FClassComboBox->findText(Item->text(0)));
  }
  // Repeats the enabling done by ClassChanged, which the block has kept from running, but without
  // clearing: the text shown is the one the row holds.
  FItemTextEdit->setEnabled(ClassText() != OWN::DividerClass);
  FItemTextEdit->setText(Item->text(1));
  FActivedCheckBox->setEnabled(ClassText() == OWN::ItemClass);
  FDisabledCheckBox->setEnabled(ClassText() == OWN::ItemClass);
  ShowFlags(Row);
}

void TDropdownItemsForm::Add()
{
  // Only a divider may be added without a text. UpdateActions applies the same condition to the
  // command, so the two should be changed together.
  if (FItemTextEdit->text().trimmed().isEmpty() && ClassText() != OWN::DividerClass)
    return;
  AppendRow(EditedRow());
  // EditedRow has been read by now, so the boxes can be emptied. The class is left as chosen,
  // ready for another entry of the same kind.
  FItemTextEdit->clear();
  FActivedCheckBox->setChecked(false);
  FDisabledCheckBox->setChecked(false);
  SelectRowKeepingEditors(ListView()->topLevelItemCount() - 1);
}

void TDropdownItemsForm::Update()
{
  const int Row = CurrentRow(ListView());
  if (Row < 0 || (FItemTextEdit->text().trimmed().isEmpty() && ClassText() != OWN::DividerClass))
    return;
  // EditedRow returns all four columns, so no old cell survives: turning an item into a divider
  // also wipes its text and flags.
  SetRow(Row, EditedRow());
}

void TDropdownItemsForm::UpdateActions()
{
  TListRowsForm::UpdateActions();
  // A divider counts as filled with no text. With divider chosen and no row selected, Add is on
  // and Update off. Equal entries are not looked for, so the same text may be added twice.
  const bool Filled = !FItemTextEdit->text().trimmed().isEmpty() || ClassText() == OWN::DividerClass;
  AddAction->setEnabled(Filled);
  UpdateAction->setEnabled(Filled && CurrentRow(ListView()) >= 0);
}

} // namespace Vantaro::Designtime
