// The options panel's check of the values the platform tools hold to a rule:
// the field is marked where the value is typed and the rule is said under
// it, by the very rule functions the compiler refuses the value with.

#include "designtime/panels/appoptionspanel.h"

#include "designtime/panels/appoptionfields.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/colorbox.h"
#include "designtime/widgets/formutils.h"
#include "shared/buildcommand.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/graphicutils.h"
#include "shared/i18nmodule.h"
#include "shared/languagescompiler.h"
#include "shared/optionrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <utility>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The row of Form holding Field, itself or inside the row's layout; -1 when
// none does.
int RowOf(QFormLayout* Form, QWidget* Field)
{
  for (int Row = 0; Row < Form->rowCount(); ++Row) {
    for (QFormLayout::ItemRole Role : {QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
      QLayoutItem* Item = Form->itemAt(Row, Role);
      if (!Item)
        continue;
      if (Item->widget() == Field)
        return Row;
      if (QLayout* Inner = Item->layout(); Inner && Inner->indexOf(Field) >= 0)
        return Row;
    }
  }
  return -1;
}

// The platform switches of the panel and the part of the scope each sets.
const std::pair<const char*, bool Shared::TOptionRules::TOptionScope::*> ScopeBoxes[] = {
  {"CordovaCreateConfigCheckBox", &Shared::TOptionRules::TOptionScope::Cordova},
  {"CapacitorCreateConfigCheckBox", &Shared::TOptionRules::TOptionScope::Capacitor},
  {"WebExtCreateManifestCheckBox", &Shared::TOptionRules::TOptionScope::Extension},
  {"ProWebAppCreateManifestCheckBox", &Shared::TOptionRules::TOptionScope::ProWebApp},
  {"CordovaAndroidCheckBox", &Shared::TOptionRules::TOptionScope::CordovaAndroid},
  {"CordovaIOSCheckBox", &Shared::TOptionRules::TOptionScope::CordovaIOS},
  {"CordovaElectronCheckBox", &Shared::TOptionRules::TOptionScope::CordovaElectron},
  {"CapacitorAndroidCheckBox", &Shared::TOptionRules::TOptionScope::CapacitorAndroid},
  {"CapacitorIOSCheckBox", &Shared::TOptionRules::TOptionScope::CapacitorIOS},
};

} // namespace OWN
} // namespace

QLabel* TAppOptionsDockForm::AddRuleLabel(QWidget* Field)
{
  auto* Group = qobject_cast<QGroupBox*>(Field->parentWidget());
  auto* Form = Group ? qobject_cast<QFormLayout*>(Group->layout()) : nullptr;
  auto* Label = TPanelUtils::NewProblemLabel(Field->parentWidget(), Field->objectName() + QStringLiteral("Rule"));
  QPalette Palette = Label->palette();
  Palette.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
  Label->setPalette(Palette);
  if (Form) {
    const int At = OWN::RowOf(Form, Field);
    Form->insertRow(At < 0 ? Form->rowCount() : At + 1, Label);
  }
  return Label;
}

void TAppOptionsDockForm::AddOptionRule(const char* FieldName, Shared::TOptionRules::TOptionField Row)
{
  auto* Field = findChild<QWidget*>(QString::fromLatin1(FieldName));
  Q_ASSERT(Field);
  if (!Field)
    return;
  QLabel* Label = AddRuleLabel(Field);
  // A key typed in a field asks its own rule only: a rule reads its field
  // and the platform switches, and a picture's rule reads the file.
  const qsizetype Index = FOptionRules.size();
  FOptionRules.append({Field, Label, Row});
  const auto CheckThis = [this, Index] { CheckOptionRule(FOptionRules.at(Index)); };
  if (auto* Edit = qobject_cast<QLineEdit*>(Field))
    connect(Edit, &QLineEdit::textChanged, this, CheckThis);
  else if (auto* Memo = qobject_cast<QPlainTextEdit*>(Field))
    connect(Memo, &QPlainTextEdit::textChanged, this, CheckThis);
  else if (auto* Color = qobject_cast<TColorBox*>(Field))
    connect(Color, &TColorBox::ColorChanged, this, CheckThis);
  else if (auto* List = qobject_cast<QComboBox*>(Field))
    connect(List, &QComboBox::currentIndexChanged, this, CheckThis);
  else if (auto* Number = qobject_cast<QSpinBox*>(Field))
    connect(Number, &QSpinBox::valueChanged, this, CheckThis);
}

void TAppOptionsDockForm::AddOptionRules()
{
  using F = Shared::TOptionRules::TOptionField;
  // Each field of the compiler's table of rules, by the control that edits it.
  const std::pair<const char*, F> Fields[] = {
    {"AppIDEdit", F::AppId},
    {"AppNameEdit", F::AppName},
    {"AppVersionEdit", F::AppVersion},
    {"AppDescriptionEdit", F::AppDescription},
    {"IconFilePathEdit", F::Icon},
    {"CordovaAndroidAppIDEdit", F::CordovaAndroidId},
    {"CordovaIOSAppIDEdit", F::CordovaIOSId},
    {"CordovaAndroidCordovaVersionEdit", F::CordovaAndroidVersion},
    {"CordovaIOSCordovaVersionEdit", F::CordovaIOSVersion},
    {"CordovaElectronCordovaVersionEdit", F::CordovaElectronVersion},
    {"CordovaJavaHomeEdit", F::JavaHome},
    {"CordovaAntHomeEdit", F::AntHome},
    {"CordovaAndroidHomeEdit", F::AndroidHome},
    {"CordovaCustomPluginsMemo", F::CordovaPlugins},
    {"CordovaExtraXMLMemo", F::CordovaExtraXml},
    {"CordovaElectronSettingsMemo", F::ElectronSettings},
    {"CordovaSplashImageEdit", F::CordovaSplash},
    {"CordovaDarkSplashImageEdit", F::CordovaDarkSplash},
    {"CordovaAndroidBackgroundIconEdit", F::CordovaBackgroundIcon},
    {"CordovaAndroidForegroundIconEdit", F::CordovaForegroundIcon},
    {"CapacitorJSONConfigurationMemo", F::CapacitorConfig},
    {"CapacitorAndroidVersionCodeEdit", F::CapacitorVersionCode},
    {"CapacitorAndroidCapacitorVersionEdit", F::CapacitorAndroidVersion},
    {"CapacitorIOSCapacitorVersionEdit", F::CapacitorIOSVersion},
    {"CapacitorCustomPluginsMemo", F::CapacitorPlugins},
    {"CapacitorSplashImageEdit", F::CapacitorSplash},
    {"CapacitorDarkSplashImageEdit", F::CapacitorDarkSplash},
    {"CapacitorAndroidBackgroundIconEdit", F::CapacitorBackgroundIcon},
    {"CapacitorAndroidForegroundIconEdit", F::CapacitorForegroundIcon},
    {"ProWebAppThemeColorBox", F::ProWebAppThemeColor},
    {"ProWebAppBgColorBox", F::ProWebAppBgColor},
    {"ProWebAppDisplayComboBox", F::ProWebAppDisplay},
    {"ProWebAppOrientationComboBox", F::ProWebAppOrientation},
    {"CordovaStatusBarBgColorBox", F::CordovaStatusBarColor},
    {"CordovaSplashBgColorBox", F::CordovaSplashColor},
    {"CordovaAndroidVersionCodeEdit", F::CordovaAndroidVersionCode},
  };
  static_assert(std::size(Fields) == size_t(F::Count), "every row of the table has its field on the panel");
  for (const auto& [Name, Row] : Fields)
    AddOptionRule(Name, Row);
  // A rule that reads other fields (the Capacitor configuration, filled with
  // the app's ID and name) is asked again when one of them changes.
  for (qsizetype Index = 0; Index < FOptionRules.size(); ++Index) {
    for (const F Read : Shared::TOptionRules::FieldsRead(FOptionRules.at(Index).Row)) {
      const auto CheckReader = [this, Index] { CheckOptionRule(FOptionRules.at(Index)); };
      QWidget* Other = OptionRuleField(Read);
      if (auto* Edit = qobject_cast<QLineEdit*>(Other))
        connect(Edit, &QLineEdit::textChanged, this, CheckReader);
      else if (auto* Memo = qobject_cast<QPlainTextEdit*>(Other))
        connect(Memo, &QPlainTextEdit::textChanged, this, CheckReader);
    }
  }
  // The build commands: the compiler's rule of where a marker may stand.
  for (QLineEdit* Edit : {FBeforeBuildEdit, FAfterBuildEdit}) {
    Q_ASSERT(Edit);
    if (!Edit)
      continue;
    FBuildCommandRules.append({Edit, AddRuleLabel(Edit)});
    const auto CheckThis = [this, Index = FBuildCommandRules.size() - 1] {
      CheckBuildCommand(FBuildCommandRules.at(Index).first, FBuildCommandRules.at(Index).second);
    };
    connect(Edit, &QLineEdit::textChanged, this, CheckThis);
  }
  // The app's language code: the compiler's rule of the code, and the codes
  // of the translation languages.
  FLanguageCodeEdit = findChild<QLineEdit*>(QStringLiteral("AppLanguageCodeEdit"));
  Q_ASSERT(FLanguageCodeEdit);
  if (FLanguageCodeEdit) {
    FLanguageCodeRule = AddRuleLabel(FLanguageCodeEdit);
    connect(FLanguageCodeEdit, &QLineEdit::textChanged, this, [this] { CheckLanguageCode(); });
  }
  // A platform switched on or off changes which rules hold.
  for (const auto& Box : OWN::ScopeBoxes)
    if (auto* Switch = findChild<QCheckBox*>(QString::fromLatin1(Box.first)))
      connect(Switch, &QCheckBox::toggled, this, [this] { CheckOptionRules(); });
}

Shared::TOptionRules::TOptionScope TAppOptionsDockForm::OptionScope() const
{
  Shared::TOptionRules::TOptionScope Scope;
  for (const auto& [Name, Part] : OWN::ScopeBoxes) {
    auto* Box = findChild<QCheckBox*>(QString::fromLatin1(Name));
    Scope.*Part = Box && Box->isChecked();
  }
  return Scope;
}

void TAppOptionsDockForm::CheckOptionRules()
{
  for (const TOptionRule& Rule : FOptionRules)
    CheckOptionRule(Rule);
  for (const auto& [Edit, Label] : FBuildCommandRules)
    CheckBuildCommand(Edit, Label);
  CheckLanguageCode();
}

void TAppOptionsDockForm::MarkRule(QWidget* Field, QLabel* Label, const QString& Problem)
{
  TPanelUtils::ShowProblem(Label, Field, Problem);
  // Marked with a frame of the rule's colour as well.
  Field->setStyleSheet(Problem.isEmpty() ? QString() : QStringLiteral("border: 2px solid #c01c28;"));
}

void TAppOptionsDockForm::CheckBuildCommand(QLineEdit* Edit, QLabel* Label)
{
  // Read trimmed, as the compiler reads the saved command, with the paths
  // its markers stand for when the app is compiled (none while it was never
  // saved).
  const QString Command = Shared::TCompilerText::Trim(Edit->text());
  QString AppFilePath;
  QString OutputDirPath;
  if (FAppModuleRef && !FAppModuleRef->FilePath().isEmpty()) {
    AppFilePath = QFileInfo(FAppModuleRef->FilePath()).absoluteFilePath();
    OutputDirPath = QFileInfo(FAppModuleRef->GetOutputDir()).absoluteFilePath() + QLatin1Char('/');
  }
  MarkRule(Edit, Label,
           Command.isEmpty() ? QString() : Shared::TBuildCommand::Problem(Command, AppFilePath, OutputDirPath));
}

void TAppOptionsDockForm::CheckLanguageCode()
{
  if (!FLanguageCodeEdit || !FLanguageCodeRule)
    return;
  // Read as the compiler reads the saved code, with the limit of the app's
  // cache folder, and against the translation languages as they are saved.
  const QString Code = Shared::TCompilerText::Trim(FLanguageCodeEdit->text());
  QString Problem;
  if (FAppModuleRef) {
    const qsizetype NameMax = FAppModuleRef->CacheDirPath().isEmpty()
                                ? Shared::TCompilerNames::DefaultFileNameMax
                                : Shared::TCompilerNames::FileNameMax(FAppModuleRef->CacheDirPath());
    Problem = Shared::TLanguagesCompiler::OwnCodeProblem(Code, NameMax);
    for (const auto& Language : FAppModuleRef->Translations.Languages) {
      if (!Problem.isEmpty())
        break;
      Problem = Shared::TLanguagesCompiler::SharedCodeProblem(Shared::TCompilerText::Trim(Language->Code),
                                                              Shared::TCompilerText::Trim(Language->Name), Code);
    }
  }
  MarkRule(FLanguageCodeEdit, FLanguageCodeRule, Problem);
}

QWidget* TAppOptionsDockForm::OptionRuleField(Shared::TOptionRules::TOptionField Row) const
{
  for (const TOptionRule& Rule : FOptionRules)
    if (Rule.Row == Row)
      return Rule.Field;
  return nullptr;
}

QString TAppOptionsDockForm::OptionRuleValue(const QWidget* Field) const
{
  // As typed; the rule reads it as the compiler reads it saved.
  if (const auto* Edit = qobject_cast<const QLineEdit*>(Field))
    return Edit->text();
  if (const auto* Memo = qobject_cast<const QPlainTextEdit*>(Field))
    return TVclUtils::EditorText(Memo);
  // A list or a number shows a value of its own range only: while it shows
  // what it made of the project's value (a number past the list), the
  // project holds that value, which the compile judges.
  if (qobject_cast<const QComboBox*>(Field) || qobject_cast<const QSpinBox*>(Field)) {
    if (FFields.ShowsLoaded(Field))
      return FFields.LoadedValue(Field).toString();
    if (const auto* List = qobject_cast<const QComboBox*>(Field))
      return QString::number(List->currentIndex());
    return QString::number(qobject_cast<const QSpinBox*>(Field)->value());
  }
  if (const auto* Color = qobject_cast<const TColorBox*>(Field)) {
    // A button shows any text as some colour (one it can't read as its
    // default colour). While it shows what it made of the project's value,
    // the project holds that value, which the compile judges; a colour
    // picked since is written as the button shows it.
    return FFields.ShowsLoaded(Color) ? FFields.LoadedValue(Color).toString()
                                      : Shared::TGraphicUtils::ColorToHtml(Color->Color());
  }
  return QString();
}

void TAppOptionsDockForm::CheckOptionRule(const TOptionRule& Rule)
{
  const auto Resolve = [this](const QString& Path) {
    return FAppModuleRef ? TProjectPaths::Absolute(*FAppModuleRef, Path) : QString();
  };
  // Another field's value as typed, as the saved project will hold it.
  const auto ValueOf = [this](Shared::TOptionRules::TOptionField Row) { return OptionRuleValue(OptionRuleField(Row)); };
  MarkRule(Rule.Field, Rule.Label,
           Shared::TOptionRules::FieldProblem(Rule.Row, OptionRuleValue(Rule.Field), OptionScope(), Resolve, ValueOf));
}

} // namespace Vantaro::Designtime
