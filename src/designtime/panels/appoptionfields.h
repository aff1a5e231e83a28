#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace Vantaro::Designtime {

class TAppModule;
class TColorBox;

// The values of the app document that the options panel shows, each bound
// to the control that shows it. The panel works on copies: a control is
// filled from the app and written back only by Store.
//
// Every field remembers the app's value it was last filled from (Loaded).
// A field is edited when its control shows something else; only edited
// fields are written back, so a value changed elsewhere after the panel was
// filled (the app name in the property inspector) survives the next store,
// and only fields nobody edited are filled again (LoadUntouched). Loaded is
// the app's own value, not what the control made of it: a value the control
// cannot show as it is (an unknown list text, a colour in upper case, a
// path with backslashes) counts as edited and is written back in the form
// the control shows.
class TOptionFields : public QObject
{
  Q_OBJECT

public:
  template <class T>
  using TGet = std::function<T(TAppModule& App)>;
  template <class T>
  using TSet = std::function<void(TAppModule& App, const T& Value)>;
  // A member of the app (or of one of its option groups) read and written
  // in place.
  template <class T>
  using TRef = std::function<T&(TAppModule& App)>;

  explicit TOptionFields(QObject* Parent = nullptr);

  // One field of any kind. Shown gives the control's value (invalid while it
  // shows none: such a field is never written back), Show puts a value into
  // it, Read and Write reach the app. Changed is a signal of Sender that the
  // user's edits of the control raise.
  struct TField
  {
    QWidget* Control = nullptr;
    std::function<QVariant()> Shown;
    std::function<void(const QVariant& Value)> Show;
    TGet<QVariant> Read;
    TSet<QVariant> Write;
  };
  template <class TSender, class TSignal>
  void Add(TField Field, TSender* Sender, TSignal Changed)
  {
    FFields.append({std::move(Field), {}, false, {}});
    connect(Sender, Changed, this, [this] {
      if (!FLoading)
        emit Edited();
    });
  }

  void Text(QLineEdit* Edit, TRef<QString> Ref);
  void Text(QLineEdit* Edit, TGet<QString> Get, TSet<QString> Set);
  // A project path: shown and written with "/" separators, whatever the
  // project file holds.
  void Path(QLineEdit* Edit, TRef<QString> Ref);
  void Memo(QPlainTextEdit* Editor, TRef<QString> Ref);
  void Memo(QPlainTextEdit* Editor, TGet<QString> Get, TSet<QString> Set);
  void Check(QAbstractButton* Box, TRef<bool> Ref);
  void Check(QAbstractButton* Box, TGet<bool> Get, TSet<bool> Set);
  void Number(QSpinBox* Edit, TRef<int> Ref);
  void Number(QSpinBox* Edit, TGet<int> Get, TSet<int> Set);
  // A fixed list storing its entry index plus Offset.
  void ListIndex(QComboBox* Box, TRef<int> Ref, int Offset = 0);
  void ListIndex(QComboBox* Box, TGet<int> Get, TSet<int> Set, int Offset = 0);
  // A fixed list storing the entry's text. A text the list lacks selects
  // Fallback when given, else nothing.
  void ListText(QComboBox* Box, TRef<QString> Ref, const QString& Fallback = QString());
  void ListText(QComboBox* Box, TGet<QString> Get, TSet<QString> Set, const QString& Fallback = QString());
  // A colour button holding an HTML colour; Default shows for an empty or
  // unreadable text.
  void HtmlColor(TColorBox* Box, TRef<QString> Ref, const QString& Default);
  // Two exclusive choices: First checked stores true, Second false; Get
  // gives true, false, or an invalid value for neither.
  void Choice(QRadioButton* First, QRadioButton* Second, TGet<QVariant> Get, TSet<bool> Set);

  // Fills every field from App (the first filling).
  void LoadAll(TAppModule& App);
  // Fills again the fields that are not edited.
  void LoadUntouched(TAppModule& App);
  // Writes the edited fields into App; they are no longer edited
  // afterwards. The controls of the written fields, in field order.
  QList<QWidget*> Store(TAppModule& App);
  bool IsEdited(const QWidget* Control) const;
  // The app's value Control was last filled from or stored (invalid for
  // none), and whether Control still shows what it made of it (nobody
  // changed it since).
  QVariant LoadedValue(const QWidget* Control) const;
  bool ShowsLoaded(const QWidget* Control) const;
  bool HasEdits() const;
  // The controls of the edited fields, in field order.
  QList<QWidget*> EditedControls() const;
  bool IsLoaded() const { return FLoaded; }
  // True while the fields are being filled from the app.
  bool IsLoading() const { return FLoading; }
  int Count() const { return int(FFields.size()); }

signals:
  // The user changed a control (never raised while the fields are filled).
  void Edited();

private:
  struct TEntry
  {
    TField Field;
    QVariant Loaded;
    bool HasLoaded;
    // What the control showed right after it was filled or stored.
    QVariant ShownThen;
  };
  const TEntry* EntryOf(const QWidget* Control) const;
  static bool EntryEdited(const TEntry& Entry);
  void LoadEntry(TEntry& Entry, TAppModule& App);

  QList<TEntry> FFields;
  bool FLoading = false;
  bool FLoaded = false;
};

// Paths of the project: "/" separators (a project written on Windows may
// hold backslashes), relative to the folder of the project file where
// possible.
class TProjectPaths
{
public:
  TProjectPaths() = delete;

  static QString WithSlashes(const QString& Path);
  // Path made absolute against the folder of the app's project file, read
  // with either separator; empty for an empty Path.
  static QString Absolute(const TAppModule& App, const QString& Path);
  // A chosen file relative to the folder of the project file, with "/"
  // separators; absolute while the app has no project file.
  static QString Relative(const TAppModule& App, const QString& FilePath);
  // The project file exists on disk.
  static bool ProjectFileExists(const TAppModule& App);
};

} // namespace Vantaro::Designtime
