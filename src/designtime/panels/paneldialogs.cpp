/*
 * Builds the small dialogs that ask for a function, argument, resource or language, and holds the
 * name rules they share. TPanelDialog lays out the fields and buttons; a derived constructor adds
 * its fields and then calls SetTip, which makes the first check of OK. From then on a change in a
 * checked field runs UpdateOkButton, which asks the derived class for Problem() and Acceptable().
 * Problem() gets its answer from TPanelNames, where the compiler's message comes before the
 * dialogs' identifier rule. Whether a function name is already taken is asked later, when the
 * function dialog is accepted.
 */
#include "designtime/panels/paneldialogs.h"

#include "designtime/controls/controlnames.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/compilernames.h"
#include "shared/i18nmodule.h"
#include "shared/languageflags.h"
#include "shared/programconfig.h"
#include "shared/userfunctioncode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TPanelDialog::TPanelDialog(TConfigEntry Entry, const QString& Name, const QString& Caption, const QString& HelpTopic,
                           QWidget* Parent)
    : TRememberedDialog(Entry, Parent)
{
  setObjectName(Name);
  setWindowTitle(Caption);
  setAccessibleName(Caption);
  FFields = new QFormLayout();
  FProblemLabel = TPanelUtils::NewProblemLabel(this, QStringLiteral("ProblemLabel"));
  FTip = new QLabel(this);
  FTip->setObjectName(QStringLiteral("TipLabel"));
  FTip->setWordWrap(true);
  FTip->setMargin(8);
  FTip->setAutoFillBackground(true);
  // Hidden until SetTip gives it a text, so a dialog without a tip shows no empty box.
  FTip->setVisible(false);

  auto* buttons = new QDialogButtonBox(this);
  auto* help = buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  FOkButton = buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  FOkButton->setDefault(true);
  // OK can't be judged yet: Acceptable() is pure virtual and the derived fields don't exist while
  // this constructor runs. SetTip makes the first check.
  FOkButton->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // HelpTopic is captured by value because the reference ends with the constructor, while the
  // button is clicked later.
  connect(help, &QPushButton::clicked, this, [HelpTopic] { ShowProgramHelpTopic(HelpTopic); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(FFields);
  layout->addWidget(FProblemLabel);
  layout->addWidget(FTip);
  layout->addStretch(1);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

// Remembers the edit as the one that carries the problem as its accessible description. A second
// call would move that role to the newer edit.
QLineEdit* TPanelDialog::AddNameEdit(const QString& Name, const QString& Label)
{
  FNameEdit = AddEdit(Name, Label);
  return FNameEdit;
}

QLineEdit* TPanelDialog::AddEdit(const QString& Name, const QString& Label)
{
  auto* edit = new QLineEdit(this);
  edit->setObjectName(Name);
  AddField(Label, edit);
  // Each change reaches the derived class's Acceptable() and Problem(), so a derived constructor
  // must not change this text before all the fields those two read are created.
  connect(edit, &QLineEdit::textChanged, this, &TPanelDialog::UpdateOkButton);
  return edit;
}

// Connects nothing: a field added directly, such as the argument type box, needs its own
// connection to UpdateOkButton if OK depends on it.
void TPanelDialog::AddField(const QString& Label, QWidget* Field)
{
  auto* label = new QLabel(Label, this);
  label->setBuddy(Field);
  Field->setAccessibleName(Label);
  FFields->addRow(label, Field);
}

void TPanelDialog::SetTip(const QString& Text)
{
  FTip->setText(Text);
  FTip->setVisible(true);
  // Runs inside the derived constructor, where the virtual calls already reach that class's
  // overrides. They read its edits through plain pointers, so a field created after this call
  // would be read before it is set.
  UpdateOkButton();
}

void TPanelDialog::SetApp(TAppModule* App)
{
  // The name typed is checked again below because another cache folder can change the limit, and
  // with it the answer for the same text.
  FApp = App;
  // Asked at every key: the file system is asked once, when the dialog gets
  // its app (the cache folder does not move while a dialog is open).
  FFileNameMax = FApp && !FApp->CacheDirPath().isEmpty() ? Shared::TCompilerNames::FileNameMax(FApp->CacheDirPath())
                                                         : Shared::TCompilerNames::DefaultFileNameMax;
  UpdateOkButton();
}

void TPanelDialog::UpdateOkButton()
{
  // Two separate reasons keep OK disabled. An empty name gives no problem text, so the label stays
  // hidden and Acceptable() alone blocks OK; a name such as "1a" is filled in, and the problem
  // text blocks it and is shown.
  const QString problem = Problem();
  TPanelUtils::ShowProblem(FProblemLabel, FNameEdit, problem);
  FOkButton->setEnabled(problem.isEmpty() && Acceptable());
}

// ---- The names the dialogs take -----------------------------------------------------

namespace {

// The compiler's refusal first, then the dialogs' own rule.
namespace OWN {
QString Refusal(const QString& Name, const QString& CompilerRefusal)
{
  // The empty name is let through first, whatever the compiler's message says, so that a dialog
  // just opened shows no complaint. The callers have asked the compiler by then; its answer is
  // dropped here.
  if (Name.isEmpty())
    return QString();
  if (!CompilerRefusal.isEmpty())
    return CompilerRefusal;
  // Reached for names the compiler takes; this narrows them to ASCII letters, digits and
  // underscores.
  return TPanelUtils::IsIdentifier(Name) ? QString() : TControlNames::InvalidNameMessage(Name);
}
} // namespace OWN

} // namespace

QString TPanelNames::FunctionRefusal(const QString& Name, qsizetype FileNameMax)
{
  return OWN::Refusal(Name, Shared::TCompilerNames::InvalidNameMessage(Shared::TCompilerNames::TNameKind::Function, Name, FileNameMax));
}

QString TPanelNames::ArgumentRefusal(const QString& Name, const QStringList& Others)
{
  return OWN::Refusal(Name, Shared::TCompilerNames::InvalidArgumentMessage(Name, Others));
}

// Parses the code with the new arguments first and, when that fails, once more with the old ones
// to see whether the change is to blame. With the code "let a = 1;", Before empty and After
// holding "a", the first parse fails on the repeated name and the second succeeds, so the message
// is returned.
QString TPanelNames::ArgumentCodeRefusal(const QString& Function, const QString& Code, const QStringList& Before,
                                         const QStringList& After)
{
  // The compile leaves an argument without a name out of the parameters.
  const auto named = [](QStringList Names) {
    Names.removeAll(QString());
    return Names;
  };
  const Shared::TScriptProblem with = Shared::TUserFunctionCode::Problem(named(After), Code);
  if (with.IsEmpty())
    return QString();
  // Code that fails as it is, the same way, is no fault of the argument:
  // the compile says it whatever the dialog does.
  const Shared::TScriptProblem without = Shared::TUserFunctionCode::Problem(named(Before), Code);
  // Line and message must both agree for the failure to count as the old one. Code that was broken
  // already but now fails at another place or for another reason is still reported.
  if (!without.IsEmpty() && without.Line == with.Line && without.Message == with.Message)
    return QString();
  return Shared::TUserFunctionCode::Message(Function, with);
}

QString TPanelNames::ResourceRefusal(const QString& Name)
{
  // No file name limit is passed here, unlike for functions and languages, so the app's cache
  // folder has no say in a resource name.
  return OWN::Refusal(Name, Shared::TCompilerNames::InvalidNameMessage(Shared::TCompilerNames::TNameKind::Resource, Name));
}

QString TPanelNames::LanguageCodeRefusal(const QString& Code, qsizetype FileNameMax)
{
  return OWN::Refusal(Code, Shared::TCompilerNames::InvalidNameMessage(Shared::TCompilerNames::TNameKind::Language, Code, FileNameMax));
}

// ---- Functions ---------------------------------------------------------------------

TNewAppFunctionForm::TNewAppFunctionForm(QWidget* Parent)
    : TPanelDialog([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.NewAppFunctionForm; },
                   QStringLiteral("NewAppFunctionForm"), Shared::Translate(QStringLiteral("New app function")),
                   QStringLiteral("app-user-functions.html"), Parent)
{
  FFunctionNameEdit = AddNameEdit(QStringLiteral("FunctionNameEdit"), Shared::Translate(QStringLiteral("Function name")));
  SetTip(Shared::Translate(QStringLiteral("Take care with the name of the function: the function name must be a sequence of "
                                  "letters, digits, or underscores. Letters are limited to A-Z and a-z, case "
                                  "sensitive. The first character cannot be a digit.")));
}

// Hides the base SetApp, which is not virtual: a call through a TPanelDialog pointer would leave
// FExcept as it was. Except is an index into the app's AppFunctions and is used in accept(), so
// the order of the functions must not change while the dialog is open.
void TNewAppFunctionForm::SetApp(TAppModule* App, int Except)
{
  FExcept = Except;
  TPanelDialog::SetApp(App);
}

// The name itself is Problem()'s to judge.
bool TNewAppFunctionForm::Acceptable() const { return !FFunctionNameEdit->text().isEmpty(); }

QString TNewAppFunctionForm::Problem() const
{
  return TPanelNames::FunctionRefusal(FFunctionNameEdit->text(), FileNameMax());
}

void TNewAppFunctionForm::accept()
{
  // OK is disabled for such a name; Enter or a caller may still get here.
  if (!Acceptable() || !Problem().isEmpty())
    return;
  // Without an app from SetApp the current one is asked; if there is none either, the search for a
  // taken name is skipped and the dialog closes.
  const TAppModule* app = FApp ? FApp : CurrentApp();
  if (app) {
    QStringList names;
    // The names are collected in the order of AppFunctions, so FExcept points at the same function
    // in both lists.
    for (const auto& function : app->AppFunctions)
      names.append(function->Name);
    // Every function counts, whatever a filter hides; names differing only in
    // letter case would be one member of the compiled app on a case-blind
    // file system's cache and confuse whoever reads the code.
    if (TPanelUtils::NameTaken(names, FFunctionNameEdit->text(), FExcept)) {
      MessageDlg().ShowWarning(QStringLiteral("There is an existing app function with the specified name"));
      FFunctionNameEdit->setFocus();
      // Returning without the base accept() keeps the dialog open with the text as typed.
      return;
    }
  }
  TPanelDialog::accept();
}

TFunctionArgumentsForm::TFunctionArgumentsForm(QWidget* Parent)
    : TPanelDialog([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.FunctionArgumentsForm; },
                   QStringLiteral("FunctionArgumentsForm"), Shared::Translate(QStringLiteral("Function argument")),
                   QStringLiteral("app-user-functions.html"), Parent)
{
  FArgumentNameEdit = AddNameEdit(QStringLiteral("ArgumentNameEdit"), Shared::Translate(QStringLiteral("Argument name")));
  FArgumentTypeComboBox = new QComboBox(this);
  FArgumentTypeComboBox->setObjectName(QStringLiteral("ArgumentTypeComboBox"));
  // The listed types are suggestions: other text can be typed, and Acceptable() asks only that it
  // is not blank.
  FArgumentTypeComboBox->setEditable(true);
  FArgumentTypeComboBox->addItems({QStringLiteral("string"), QStringLiteral("number"), QStringLiteral("boolean"),
                                   QStringLiteral("array"), QStringLiteral("object"), QStringLiteral("mixed")});
  FArgumentTypeComboBox->setCurrentIndex(0);
  AddField(Shared::Translate(QStringLiteral("Argument type")), FArgumentTypeComboBox);
  // Connected after the first item is chosen, because UpdateOkButton would read FArgumentDescEdit,
  // which is created below.
  connect(FArgumentTypeComboBox, &QComboBox::currentTextChanged, this, [this] { UpdateOkButton(); });
  FArgumentDescEdit = AddEdit(QStringLiteral("ArgumentDescEdit"), Shared::Translate(QStringLiteral("Argument description")));
  SetTip(Shared::Translate(QStringLiteral("Take care with the name of the argument:  the argument name must be a sequence of "
                                  "letters, digits, or underscores. Letters are limited to A-Z and a-z, case "
                                  "sensitive. The first character cannot be a digit. The argument description is "
                                  "also mandatory.")));
}

QString TFunctionArgumentsForm::ArgumentType() const { return FArgumentTypeComboBox->currentText().trimmed(); }

void TFunctionArgumentsForm::SetOtherArguments(const QStringList& Names)
{
  FOtherArguments = Names;
  UpdateOkButton();
}

bool TFunctionArgumentsForm::Acceptable() const
{
  // The name is not trimmed, unlike the other two: a name of blanks counts as filled here and is
  // refused by Problem() instead.
  return !FArgumentNameEdit->text().isEmpty() && !FArgumentDescEdit->text().trimmed().isEmpty() &&
         !ArgumentType().isEmpty();
}

void TFunctionArgumentsForm::SetFunction(const QString& Name, const QString& Code, const QStringList& Arguments)
{
  FHasFunction = true;
  FFunctionName = Name;
  FFunctionCode = Code;
  FFunctionArguments = Arguments;
  // The stored judgement belongs to the former function's code and is dropped, so the same name is
  // judged again for the new one.
  FJudgedName.clear();
  FCodeRefusal.clear();
  UpdateOkButton();
}

// Asks the cheap questions first, the form of the name and its repetition among the other
// arguments, and parses the code only for a name that passes them. Without SetFunction the code is
// not asked at all.
QString TFunctionArgumentsForm::Problem() const
{
  const QString name = FArgumentNameEdit->text();
  const QString refusal = TPanelNames::ArgumentRefusal(name, FOtherArguments);
  if (!refusal.isEmpty() || name.isEmpty() || !FHasFunction)
    return refusal;
  // The name is not empty here, so it differs from a cleared FJudgedName and the first name is
  // judged. Typing in the description or type then reuses the answer instead of parsing the code
  // twice per key.
  if (name != FJudgedName) {
    FJudgedName = name;
    // The name is put after the other arguments, whatever its place in the function.
    FCodeRefusal = TPanelNames::ArgumentCodeRefusal(FFunctionName, FFunctionCode, FFunctionArguments,
                                                    FOtherArguments + QStringList{name});
  }
  return FCodeRefusal;
}

// ---- Resources ---------------------------------------------------------------------

TNewAppResourceForm::TNewAppResourceForm(QWidget* Parent)
    : TPanelDialog([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.NewAppResourceForm; },
                   QStringLiteral("NewAppResourceForm"), Shared::Translate(QStringLiteral("New app resource")),
                   QStringLiteral("app-resources.html"), Parent)
{
  FResourceNameEdit = AddNameEdit(QStringLiteral("ResourceNameEdit"), Shared::Translate(QStringLiteral("Resource name")));
  SetTip(Shared::Translate(QStringLiteral("Take care with the name of the resource: the resource name must be a sequence of "
                                  "letters, digits, or underscores. Letters are limited to A-Z and a-z, case "
                                  "sensitive. The first character cannot be a digit.")));
}

bool TNewAppResourceForm::Acceptable() const { return !FResourceNameEdit->text().isEmpty(); }

QString TNewAppResourceForm::Problem() const { return TPanelNames::ResourceRefusal(FResourceNameEdit->text()); }

// ---- Languages ---------------------------------------------------------------------

TNewAppTranslationForm::TNewAppTranslationForm(QWidget* Parent)
    : TPanelDialog(
          [](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.NewAppTranslationForm; },
          QStringLiteral("NewAppTranslationForm"), Shared::Translate(QStringLiteral("New app language")),
          QStringLiteral("app-languages.html"), Parent)
{
  FLanguageCodeEdit = AddNameEdit(QStringLiteral("LanguageCodeEdit"), Shared::Translate(QStringLiteral("Language code")));
  FLanguageNameEdit = AddEdit(QStringLiteral("LanguageNameEdit"), Shared::Translate(QStringLiteral("Language name")));
  FFlagImage = new QLabel(this);
  FFlagImage->setObjectName(QStringLiteral("FlagImage"));
  // Keeps room for a flag while the code typed has none.
  FFlagImage->setMinimumSize(16, 11);
  AddField(Shared::Translate(QStringLiteral("Flag")), FFlagImage);
  // Connected once FFlagImage exists, since ShowFlag writes to it.
  connect(FLanguageCodeEdit, &QLineEdit::textChanged, this, &TNewAppTranslationForm::ShowFlag);
  SetTip(Shared::Translate(QStringLiteral(
      "Take care with the language code of the translation: the language code must be a sequence of letters, digits, "
      "or underscores. Letters are limited to A-Z and a-z, case sensitive. The first character cannot be a digit. "
      "The language name is also important since will be used when use the translations AI tools.")));
}

bool TNewAppTranslationForm::Acceptable() const
{
  // A code that is filled but malformed passes here and is left to Problem(); the language name
  // has no rule except that it is not blank.
  return !FLanguageCodeEdit->text().isEmpty() && !FLanguageNameEdit->text().trimmed().isEmpty();
}

QString TNewAppTranslationForm::Problem() const
{
  return TPanelNames::LanguageCodeRefusal(FLanguageCodeEdit->text(), FileNameMax());
}

void TNewAppTranslationForm::ShowFlag()
{
  const QString file = Shared::TLanguageFlags::FlagFilePath(FLanguageCodeEdit->text());
  // A code without a flag file sets an empty pixmap, which removes the flag of the code typed
  // before.
  FFlagImage->setPixmap(file.isEmpty() ? QPixmap() : QPixmap(file));
  // Assistive technology reads which flag it is.
  FFlagImage->setAccessibleDescription(Shared::TLanguageFlags::CountryOf(FLanguageCodeEdit->text()));
}

} // namespace Vantaro::Designtime
