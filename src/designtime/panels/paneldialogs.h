#pragma once

#include "designtime/widgets/formutils.h"

#include <QString>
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

protected:
  TPanelDialog(TConfigEntry Entry, const QString& Name, const QString& Caption, const QString& HelpTopic,
               QWidget* Parent);
  // A labelled line edit (accessible by its label) that re-checks OK on
  // every change.
  QLineEdit* AddEdit(const QString& Name, const QString& Label);
  void AddField(const QString& Label, QWidget* Field);
  // The tip under the fields; call after the fields.
  void SetTip(const QString& Text);
  // Enables OK from Acceptable().
  void UpdateOkButton();
  virtual bool Acceptable() const = 0;

private:
  QFormLayout* FFields;
  QLabel* FTip;
  QPushButton* FOkButton;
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

private:
  QLineEdit* FFunctionNameEdit;
  TAppModule* FApp = nullptr;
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

protected:
  bool Acceptable() const override;

private:
  QLineEdit* FArgumentNameEdit;
  QComboBox* FArgumentTypeComboBox;
  QLineEdit* FArgumentDescEdit;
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

private:
  void ShowFlag();

  QLineEdit* FLanguageCodeEdit;
  QLineEdit* FLanguageNameEdit;
  QLabel* FFlagImage;
};

} // namespace Vantaro::Designtime
