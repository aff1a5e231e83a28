/*
 * Carries values between the app document and the widgets of a form through one list of entries,
 * each holding closures that read the app, write the app, read the widget and fill the widget. The
 * binding methods differ in how they build these closures; typed getters and setters are wrapped
 * to work on QVariant so that one list can hold them all. Loading runs from app to widget and
 * records both the value read and what the widget then showed. Storing runs the other way for
 * edited entries and reads the app back. The path helpers at the end work apart from the list, on
 * the folder of the project file.
 */
#include "designtime/panels/appoptionfields.h"

#include "designtime/project/appmodule.h"
#include "designtime/widgets/colorbox.h"
#include "designtime/widgets/formutils.h"
#include "shared/graphicutils.h"
#include "shared/sysutils.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

template <class T>
TOptionFields::TGet<QVariant> ReadAs(TOptionFields::TGet<T> Get)
{
  return [Get = std::move(Get)](TAppModule& App) { return QVariant::fromValue(Get(App)); };
}

// value<T>() gives a default-constructed T when the variant cannot be converted, so the widget's
// closure has to deliver a T or something convertible to it.
template <class T>
TOptionFields::TSet<QVariant> WriteAs(TOptionFields::TSet<T> Set)
{
  return [Set = std::move(Set)](TAppModule& App, const QVariant& Value) { Set(App, Value.value<T>()); };
}

// Ref is called anew for each read and the lambda returns a copy, so no reference into the app is
// kept between calls.
template <class T>
TOptionFields::TGet<T> Getter(TOptionFields::TRef<T> Ref)
{
  return [Ref](TAppModule& App) { return Ref(App); };
}

template <class T>
TOptionFields::TSet<T> Setter(TOptionFields::TRef<T> Ref)
{
  return [Ref](TAppModule& App, const T& Value) { Ref(App) = Value; };
}

} // namespace OWN
} // namespace

TOptionFields::TOptionFields(QObject* Parent) : QObject(Parent) {}

void TOptionFields::Text(QLineEdit* Edit, TRef<QString> Ref) { Text(Edit, OWN::Getter(Ref), OWN::Setter(Ref)); }

void TOptionFields::Text(QLineEdit* Edit, TGet<QString> Get, TSet<QString> Set)
{
  // The closures hold the bare widget pointer, so the widget must still exist whenever the fields
  // are loaded, stored or asked for edits.
  Add({Edit, [Edit] { return QVariant(Edit->text()); }, [Edit](const QVariant& Value) { Edit->setText(Value.toString()); },
       OWN::ReadAs(std::move(Get)), OWN::WriteAs(std::move(Set))},
      Edit, &QLineEdit::textChanged);
}

void TOptionFields::Path(QLineEdit* Edit, TRef<QString> Ref)
{
  // Both directions turn the separators: typing img\a.png over a loaded img/a.png is no edit,
  // while a project holding img\a.png differs from the widget right after loading, because Loaded
  // keeps the backslash.
  Add({Edit, [Edit] { return QVariant(TProjectPaths::WithSlashes(Edit->text())); },
       [Edit](const QVariant& Value) { Edit->setText(TProjectPaths::WithSlashes(Value.toString())); },
       OWN::ReadAs(OWN::Getter(Ref)), OWN::WriteAs(OWN::Setter(Ref))},
      Edit, &QLineEdit::textChanged);
}

void TOptionFields::Memo(QPlainTextEdit* Editor, TRef<QString> Ref) { Memo(Editor, OWN::Getter(Ref), OWN::Setter(Ref)); }

void TOptionFields::Memo(QPlainTextEdit* Editor, TGet<QString> Get, TSet<QString> Set)
{
  // The editor ends its lines with line feeds; the project file with CR LF
  // (the model reads them back so). Either ending is the same text.
  TGet<QString> lines = [Get = std::move(Get)](TAppModule& App) {
    QString text = Get(App);
    // The pair goes first: replacing single carriage returns before it would turn "a\r\nb" into
    // "a\n\nb". Without this step a text with CR LF would differ from the editor's text and count
    // as edited right after loading.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  };
  Add({Editor, [Editor] { return QVariant(TVclUtils::EditorText(Editor)); },
       [Editor](const QVariant& Value) { Editor->setPlainText(Value.toString()); }, OWN::ReadAs(std::move(lines)),
       OWN::WriteAs(std::move(Set))},
      Editor, &QPlainTextEdit::textChanged);
}

void TOptionFields::Check(QAbstractButton* Box, TRef<bool> Ref) { Check(Box, OWN::Getter(Ref), OWN::Setter(Ref)); }

void TOptionFields::Check(QAbstractButton* Box, TGet<bool> Get, TSet<bool> Set)
{
  Add({Box, [Box] { return QVariant(Box->isChecked()); }, [Box](const QVariant& Value) { Box->setChecked(Value.toBool()); },
       OWN::ReadAs(std::move(Get)), OWN::WriteAs(std::move(Set))},
      Box, &QAbstractButton::toggled);
}

void TOptionFields::Number(QSpinBox* Edit, TRef<int> Ref) { Number(Edit, OWN::Getter(Ref), OWN::Setter(Ref)); }

void TOptionFields::Number(QSpinBox* Edit, TGet<int> Get, TSet<int> Set)
{
  // setValue clamps to the box's range: with a maximum of 99, an app value of 150 shows as 99,
  // differs from Loaded and is written back as 99 by the next Store.
  Add({Edit, [Edit] { return QVariant(Edit->value()); }, [Edit](const QVariant& Value) { Edit->setValue(Value.toInt()); },
       OWN::ReadAs(std::move(Get)), OWN::WriteAs(std::move(Set))},
      Edit, &QSpinBox::valueChanged);
}

void TOptionFields::ListIndex(QComboBox* Box, TRef<int> Ref, int Offset)
{
  ListIndex(Box, OWN::Getter(Ref), OWN::Setter(Ref), Offset);
}

void TOptionFields::ListIndex(QComboBox* Box, TGet<int> Get, TSet<int> Set, int Offset)
{
  // With Offset 1 the first entry (index 0) stands for the value 1, and a value of 0 gives index
  // -1, which selects nothing. No selection is reported as an invalid value, so the app's number
  // stays as it is until the user picks an entry.
  Add({Box,
       [Box, Offset] { return Box->currentIndex() < 0 ? QVariant() : QVariant(Box->currentIndex() + Offset); },
       [Box, Offset](const QVariant& Value) {
         const int index = Value.toInt() - Offset;
         Box->setCurrentIndex(index >= 0 && index < Box->count() ? index : -1);
       },
       OWN::ReadAs(std::move(Get)), OWN::WriteAs(std::move(Set))},
      Box, &QComboBox::currentIndexChanged);
}

void TOptionFields::ListText(QComboBox* Box, TRef<QString> Ref, const QString& Fallback)
{
  ListText(Box, OWN::Getter(Ref), OWN::Setter(Ref), Fallback);
}

void TOptionFields::ListText(QComboBox* Box, TGet<QString> Get, TSet<QString> Set, const QString& Fallback)
{
  Add({Box, [Box] { return Box->currentIndex() < 0 ? QVariant() : QVariant(Box->currentText()); },
       [Box, Fallback](const QVariant& Value) {
         // When Fallback gets selected, the shown text differs from Loaded, so the next Store
         // writes Fallback into the app. When neither text is found the index is -1 and nothing is
         // written.
         int index = Box->findText(Value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
         if (index < 0 && !Fallback.isEmpty())
           index = Box->findText(Fallback, Qt::MatchExactly | Qt::MatchCaseSensitive);
         Box->setCurrentIndex(index);
       },
       OWN::ReadAs(std::move(Get)), OWN::WriteAs(std::move(Set))},
      Box, &QComboBox::currentIndexChanged);
}

void TOptionFields::HtmlColor(TColorBox* Box, TRef<QString> Ref, const QString& Default)
{
  const Shared::TColor fallback = Shared::TGraphicUtils::HtmlToColor(Default, 0);
  Add({Box, [Box] { return QVariant(Shared::TGraphicUtils::ColorToHtml(Box->Color())); },
       [Box, fallback](const QVariant& Value) {
         Box->SetColor(Shared::TGraphicUtils::HtmlToColor(Value.toString(), fallback));
       },
       OWN::ReadAs(OWN::Getter(Ref)), OWN::WriteAs(OWN::Setter(Ref))},
      Box, &TColorBox::ColorChanged);
}

void TOptionFields::Choice(QRadioButton* First, QRadioButton* Second, TGet<QVariant> Get, TSet<bool> Set)
{
  // The entry is registered under First alone: asking IsEdited or LoadedValue about Second finds
  // no entry.
  Add({First,
       [First, Second] {
         return First->isChecked() ? QVariant(true) : Second->isChecked() ? QVariant(false) : QVariant();
       },
       [First, Second](const QVariant& Value) {
         if (Value.isValid()) {
           (Value.toBool() ? First : Second)->setChecked(true);
           return;
         }
         // Neither: an exclusive group never unchecks its last checked
         // button by itself.
         First->setAutoExclusive(false);
         Second->setAutoExclusive(false);
         First->setChecked(false);
         Second->setChecked(false);
         // Restored once both are unchecked, so that the next click on one button again unchecks
         // the other.
         First->setAutoExclusive(true);
         Second->setAutoExclusive(true);
       },
       std::move(Get), OWN::WriteAs(std::move(Set))},
      First, &QAbstractButton::toggled);
}

// The comparison is with the app's value, not with ShownThen. An entry never loaded has to be
// ruled out first: its Loaded is invalid, so even an empty widget would look edited and Store
// would write that emptiness over the app's value.
bool TOptionFields::EntryEdited(const TEntry& Entry)
{
  if (!Entry.HasLoaded)
    return false;
  const QVariant shown = Entry.Field.Shown();
  return shown.isValid() && shown != Entry.Loaded;
}

// ShownThen is taken after Show because the widget may clamp, reformat or drop the value it is
// given.
void TOptionFields::LoadEntry(TEntry& Entry, TAppModule& App)
{
  Entry.Loaded = Entry.Field.Read(App);
  Entry.HasLoaded = true;
  Entry.Field.Show(Entry.Loaded);
  Entry.ShownThen = Entry.Field.Shown();
}

// Edits not yet stored are overwritten. FLoading silences Edited while the widgets change, and the
// rollback restores its former value on every way out.
void TOptionFields::LoadAll(TAppModule& App)
{
  const QScopedValueRollback<bool> loading(FLoading, true);
  for (TEntry& entry : FFields)
    LoadEntry(entry, App);
  FLoaded = true;
}

void TOptionFields::LoadUntouched(TAppModule& App)
{
  // Before the first load no entry counts as edited, so all would be filled anyway; LoadAll also
  // sets FLoaded.
  if (!FLoaded) {
    LoadAll(App);
    return;
  }
  const QScopedValueRollback<bool> loading(FLoading, true);
  // An entry whose widget altered the value on loading counts as edited too, so it is skipped here
  // until a Store has written it.
  for (TEntry& entry : FFields)
    if (!EntryEdited(entry))
      LoadEntry(entry, App);
}

QList<QWidget*> TOptionFields::Store(TAppModule& App)
{
  QList<QWidget*> written;
  for (TEntry& entry : FFields) {
    if (!EntryEdited(entry))
      continue;
    const QVariant shown = entry.Field.Shown();
    entry.Field.Write(App, shown);
    // What the app holds now: a setter may have refused or changed it.
    entry.Loaded = entry.Field.Read(App);
    // The widget itself is not refilled, so Loaded and ShownThen may differ here if the setter
    // kept another value; LoadedValue then reports what the app really holds.
    entry.ShownThen = shown;
    written.append(entry.Field.Control);
  }
  return written;
}

const TOptionFields::TEntry* TOptionFields::EntryOf(const QWidget* Control) const
{
  for (const TEntry& entry : FFields)
    if (entry.Field.Control == Control)
      return &entry;
  return nullptr;
}

bool TOptionFields::IsEdited(const QWidget* Control) const
{
  const TEntry* entry = EntryOf(Control);
  return entry && EntryEdited(*entry);
}

QVariant TOptionFields::LoadedValue(const QWidget* Control) const
{
  const TEntry* entry = EntryOf(Control);
  return entry && entry->HasLoaded ? entry->Loaded : QVariant();
}

// Differs from IsEdited when the widget altered the value: an app value of 150 shown as 99 is
// edited (99 is not 150), yet still shows what was loaded (99 is ShownThen).
bool TOptionFields::ShowsLoaded(const QWidget* Control) const
{
  const TEntry* entry = EntryOf(Control);
  return entry && entry->HasLoaded && entry->Field.Shown() == entry->ShownThen;
}

bool TOptionFields::HasEdits() const { return !EditedControls().isEmpty(); }

QList<QWidget*> TOptionFields::EditedControls() const
{
  QList<QWidget*> edited;
  for (const TEntry& entry : FFields)
    if (EntryEdited(entry))
      edited.append(entry.Field.Control);
  return edited;
}

// TProjectPaths

QString TProjectPaths::WithSlashes(const QString& Path)
{
  QString result = Path;
  return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString TProjectPaths::Absolute(const TAppModule& App, const QString& Path)
{
  if (Path.isEmpty())
    return QString();
  // Without a project file there is no base folder, so the path comes back with its slashes turned
  // but otherwise as given, relative if it was relative.
  const QString folder = App.FilePath().isEmpty() ? QString() : QFileInfo(App.FilePath()).absolutePath();
  if (folder.isEmpty())
    return WithSlashes(Path);
  return Shared::TSysUtils::ExpandFileNameRelBaseDir(Path, folder);
}

// A path that is already relative is only cleaned, not resolved. For a project file in /work/app,
// /work/app/img/a.png becomes img/a.png and /work/shared/a.png becomes ../shared/a.png.
QString TProjectPaths::Relative(const TAppModule& App, const QString& FilePath)
{
  const QString path = QDir::cleanPath(WithSlashes(FilePath));
  if (App.FilePath().isEmpty() || QDir::isRelativePath(path))
    return path;
  return QDir(QFileInfo(App.FilePath()).absolutePath()).relativeFilePath(path);
}

bool TProjectPaths::ProjectFileExists(const TAppModule& App)
{
  // A file path alone is not enough: the result is false when the file is gone or the path names a
  // folder.
  return !App.FilePath().isEmpty() && QFileInfo(App.FilePath()).isFile();
}

} // namespace Vantaro::Designtime
