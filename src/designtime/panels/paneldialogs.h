#pragma once

#include "designtime/widgets/formutils.h"
#include "shared/compilernames.h"

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Vantaro::Designtime {

class TAppModule;

// The shape of the small dialogs of the app panels: labelled fields, a tip
// below them and the buttons "Help", "OK" (the default, enabled only while
// the fields are acceptable) and "Cancel". Each remembers its place in its
// own settings entry.
class TPanelDialog : public TRememberedDialog
{
  Q_OBJECT

public:
  QPushButton* OkButton() const { return FOkButton; }
  // The label under the fields that says why OK stays disabled.
  QLabel* ProblemLabel() const { return FProblemLabel; }
  // The app whose names are asked about: its cache folder sets the longest
  // name (null: the common limit).
  void SetApp(TAppModule* App);

protected:
  TPanelDialog(TConfigEntry Entry, const QString& Name, const QString& Caption, const QString& HelpTopic,
               QWidget* Parent);
  // A labelled line edit (accessible by its label) that re-checks OK on
  // every change.
  QLineEdit* AddEdit(const QString& Name, const QString& Label);
  // AddEdit for the field whose name Problem() judges: the problem shown is
  // its accessible description too.
  QLineEdit* AddNameEdit(const QString& Name, const QString& Label);
  void AddField(const QString& Label, QWidget* Field);
  // The tip under the fields; call after the fields.
  void SetTip(const QString& Text);
  // Enables OK from Acceptable() and Problem(), and shows the problem.
  void UpdateOkButton();
  // The fields are filled (a description, a type ...).
  virtual bool Acceptable() const = 0;
  // Why OK stays disabled while the name typed is one the dialog refuses,
  // asked of TPanelNames; "" for an acceptable or an empty name.
  virtual QString Problem() const { return QString(); }
  // The longest name, in bytes, a file of the app's cache folder takes.
  qsizetype FileNameMax() const { return FFileNameMax; }

  TAppModule* FApp = nullptr;
  qsizetype FFileNameMax = Shared::TCompilerNames::DefaultFileNameMax;

private:
  QFormLayout* FFields;
  QLabel* FProblemLabel;
  QLineEdit* FNameEdit = nullptr;
  QLabel* FTip;
  QPushButton* FOkButton;
};

// The rules the dialogs below ask of a name before they enable OK, for
// whoever must hold a name to exactly what a dialog takes: the compiler's
// own rule of the kind (its message), then the dialogs' stricter one of
// identifiers of ASCII letters, digits and underscores. "" for a name a
// dialog takes and for an empty one (which keeps OK disabled silently).
class TPanelNames
{
public:
  TPanelNames() = delete;
  static QString FunctionRefusal(const QString& Name, qsizetype FileNameMax);
  // Others: the names of the function's other arguments.
  static QString ArgumentRefusal(const QString& Name, const QStringList& Others);
  // The compiler's message when the code Code of the function Function
  // does not parse with the arguments After, where it parses with Before
  // (or fails there otherwise): a new or renamed argument that its code
  // declares again. "" when After brings no problem of its own.
  static QString ArgumentCodeRefusal(const QString& Function, const QString& Code, const QStringList& Before,
                                     const QStringList& After);
  static QString ResourceRefusal(const QString& Name);
  static QString LanguageCodeRefusal(const QString& Code, qsizetype FileNameMax);
};

// The name of a new user function, or the new name of one. OK closes only
// when no function of the app has that name (letter case ignored); the
// function being renamed (Except) does not count.
class TNewAppFunctionForm : public TPanelDialog
{
  Q_OBJECT

public:
  explicit TNewAppFunctionForm(QWidget* Parent = nullptr);

  QLineEdit* FunctionNameEdit() const { return FFunctionNameEdit; }
  // The app whose functions a name must not repeat (null: the current app)
  // and the index of the function being renamed (-1 for none).
  void SetApp(TAppModule* App, int Except = -1);
  void accept() override;

protected:
  bool Acceptable() const override;
  QString Problem() const override;

private:
  QLineEdit* FFunctionNameEdit;
  int FExcept = -1;
};

// One argument of a user function: name, type and description.
class TFunctionArgumentsForm : public TPanelDialog
{
  Q_OBJECT

public:
  explicit TFunctionArgumentsForm(QWidget* Parent = nullptr);

  QLineEdit* ArgumentNameEdit() const { return FArgumentNameEdit; }
  QComboBox* ArgumentTypeComboBox() const { return FArgumentTypeComboBox; }
  QLineEdit* ArgumentDescEdit() const { return FArgumentDescEdit; }
  // The type as typed or chosen, trimmed.
  QString ArgumentType() const;
  // The names of the function's arguments that the name must not repeat.
  void SetOtherArguments(const QStringList& Names);
  // The function whose code must still parse with the argument in place
  // (as the compile asks it): its name, its code and its arguments as they
  // are before the dialog's change.
  void SetFunction(const QString& Name, const QString& Code, const QStringList& Arguments);

protected:
  bool Acceptable() const override;
  QString Problem() const override;

private:
  QLineEdit* FArgumentNameEdit;
  QComboBox* FArgumentTypeComboBox;
  QLineEdit* FArgumentDescEdit;
  QStringList FOtherArguments;
  bool FHasFunction = false;
  QString FFunctionName;
  QString FFunctionCode;
  QStringList FFunctionArguments;
  // The code's judgement of the last name asked (each key of the other
  // fields asks again).
  mutable QString FJudgedName;
  mutable QString FCodeRefusal;
};

// The name of a new resource, or the new name of one.
class TNewAppResourceForm : public TPanelDialog
{
  Q_OBJECT

public:
  explicit TNewAppResourceForm(QWidget* Parent = nullptr);
  QLineEdit* ResourceNameEdit() const { return FResourceNameEdit; }

protected:
  bool Acceptable() const override;
  QString Problem() const override;

private:
  QLineEdit* FResourceNameEdit;
};

// The code and name of a translation language, with the flag of the code.
class TNewAppTranslationForm : public TPanelDialog
{
  Q_OBJECT

public:
  explicit TNewAppTranslationForm(QWidget* Parent = nullptr);
  QLineEdit* LanguageCodeEdit() const { return FLanguageCodeEdit; }
  QLineEdit* LanguageNameEdit() const { return FLanguageNameEdit; }
  QLabel* FlagImage() const { return FFlagImage; }

protected:
  bool Acceptable() const override;
  QString Problem() const override;

private:
  void ShowFlag();

  QLineEdit* FLanguageCodeEdit;
  QLineEdit* FLanguageNameEdit;
  QLabel* FFlagImage;
};

} // namespace Vantaro::Designtime
