// The options panel's check of the values the platform tools hold to a rule:
// the field is marked where the value is typed and the rule is said under
// it, by the very rule functions the compiler refuses the value with.

#include "designtime/panels/appoptionspanel.h"

#include "designtime/panels/appoptionfields.h"
#include "designtime/project/appmodule.h"
#include "shared/i18nmodule.h"
#include "shared/optionrules.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace Vantaro::Designtime {

using Shared::TOptionRules;

namespace {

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

// The value as the compiler reads it: a line trimmed, a text as it stands.
QString FieldValue(const QWidget* Field)
{
  if (const auto* Edit = qobject_cast<const QLineEdit*>(Field))
    return Edit->text().trimmed();
  if (const auto* Memo = qobject_cast<const QPlainTextEdit*>(Field))
    return Memo->toPlainText();
  return QString();
}

} // namespace

void TAppOptionsDockForm::AddOptionRule(const char* FieldName, std::function<QString(const QString& Value)> Problem)
{
  auto* Field = findChild<QWidget*>(QString::fromLatin1(FieldName));
  Q_ASSERT(Field);
  if (!Field)
    return;
  auto* Group = qobject_cast<QGroupBox*>(Field->parentWidget());
  auto* Form = Group ? qobject_cast<QFormLayout*>(Group->layout()) : nullptr;
  auto* Label = new QLabel(Field->parentWidget());
  Label->setObjectName(Field->objectName() + QStringLiteral("Rule"));
  Label->setWordWrap(true);
  Label->setTextFormat(Qt::PlainText);
  QPalette Palette = Label->palette();
  Palette.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
  Label->setPalette(Palette);
  Label->hide();
  if (Form) {
    const int Row = RowOf(Form, Field);
    Form->insertRow(Row < 0 ? Form->rowCount() : Row + 1, Label);
  }
  // A key typed in a field asks its own rule only: a rule reads its field
  // and the platform switches, and a picture's rule reads the file.
  const qsizetype Index = FOptionRules.size();
  FOptionRules.append({Field, Label, std::move(Problem)});
  const auto CheckThis = [this, Index] { CheckOptionRule(FOptionRules.at(Index)); };
  if (auto* Edit = qobject_cast<QLineEdit*>(Field))
    connect(Edit, &QLineEdit::textChanged, this, CheckThis);
  else if (auto* Memo = qobject_cast<QPlainTextEdit*>(Field))
    connect(Memo, &QPlainTextEdit::textChanged, this, CheckThis);
}

void TAppOptionsDockForm::AddOptionRules()
{
  // What the compiler will write, as the panel shows it now: a value is held
  // to a platform's rule only when that platform's files are made.
  const auto Checked = [this](const char* Name) {
    auto* Box = findChild<QCheckBox*>(QString::fromLatin1(Name));
    return Box && Box->isChecked();
  };
  const auto Cordova = [Checked] { return Checked("CordovaCreateConfigCheckBox"); };
  const auto Capacitor = [Checked] { return Checked("CapacitorCreateConfigCheckBox"); };
  const auto Extension = [Checked] { return Checked("WebExtCreateManifestCheckBox"); };
  const auto Picture = [this](const QString& Value) {
    const QString File = FAppModuleRef && !Value.isEmpty() ? TProjectPaths::Absolute(*FAppModuleRef, Value) : QString();
    return !File.isEmpty() && QFileInfo(File).isFile() ? TOptionRules::PictureProblem(File) : QString();
  };

  AddOptionRule("AppIDEdit", [=](const QString& Value) {
    return Cordova() || Capacitor() ? TOptionRules::AppIdProblem(Value) : QString();
  });
  AddOptionRule("AppNameEdit", [=](const QString& Value) {
    if (Capacitor())
      if (const QString Problem = TOptionRules::AppNameProblem(Value); !Problem.isEmpty())
        return Problem;
    return Extension() ? TOptionRules::ExtensionNameProblem(Value) : QString();
  });
  AddOptionRule("AppVersionEdit", [=](const QString& Value) {
    if (Cordova() || Capacitor())
      if (const QString Problem = TOptionRules::PackageVersionProblem(Value); !Problem.isEmpty())
        return Problem;
    return Extension() ? TOptionRules::ExtensionVersionProblem(Value) : QString();
  });
  AddOptionRule("AppDescriptionEdit", [=](const QString& Value) {
    return Extension() ? TOptionRules::ExtensionDescriptionProblem(Value) : QString();
  });
  for (const char* Name : {"CordovaAndroidAppIDEdit", "CordovaIOSAppIDEdit"})
    AddOptionRule(Name, [=](const QString& Value) {
      return Cordova() && !Value.isEmpty() ? TOptionRules::AppIdProblem(Value) : QString();
    });
  for (const char* Name :
       {"CordovaAndroidCordovaVersionEdit", "CordovaIOSCordovaVersionEdit", "CordovaElectronCordovaVersionEdit"})
    AddOptionRule(Name, [=](const QString& Value) {
      return Cordova() ? TOptionRules::PlatformVersionProblem(Value) : QString();
    });
  for (const char* Name : {"CapacitorAndroidCapacitorVersionEdit", "CapacitorIOSCapacitorVersionEdit"})
    AddOptionRule(Name, [=](const QString& Value) {
      return Capacitor() ? TOptionRules::PlatformVersionProblem(Value) : QString();
    });
  AddOptionRule("CapacitorAndroidVersionCodeEdit", [=](const QString& Value) {
    return Capacitor() ? TOptionRules::PackageVersionProblem(Value) : QString();
  });
  for (const char* Name : {"CordovaJavaHomeEdit", "CordovaAntHomeEdit", "CordovaAndroidHomeEdit"})
    AddOptionRule(Name, [](const QString& Value) { return TOptionRules::WindowsFolderProblem(Value); });
  AddOptionRule("CordovaCustomPluginsMemo", [=](const QString& Value) {
    return Cordova() ? TOptionRules::CustomPluginsProblem(Value) : QString();
  });
  AddOptionRule("CapacitorCustomPluginsMemo", [=](const QString& Value) {
    return Capacitor() ? TOptionRules::CustomPluginsProblem(Value) : QString();
  });
  AddOptionRule("CordovaExtraXMLMemo", [](const QString& Value) { return TOptionRules::CordovaExtraXmlProblem(Value); });
  AddOptionRule("CordovaElectronSettingsMemo",
                [](const QString& Value) { return TOptionRules::ElectronSettingsProblem(Value); });
  AddOptionRule("CapacitorJSONConfigurationMemo", [=](const QString& Value) {
    return Capacitor() ? TOptionRules::CapacitorConfigProblem(Value) : QString();
  });
  for (const char* Name : {"IconFilePathEdit", "CordovaSplashImageEdit", "CordovaDarkSplashImageEdit",
                           "CordovaAndroidBackgroundIconEdit", "CordovaAndroidForegroundIconEdit",
                           "CapacitorSplashImageEdit", "CapacitorDarkSplashImageEdit",
                           "CapacitorAndroidBackgroundIconEdit", "CapacitorAndroidForegroundIconEdit"})
    AddOptionRule(Name, Picture);
  // A platform switched on or off changes which rules hold.
  for (const char* Name : {"CordovaCreateConfigCheckBox", "CapacitorCreateConfigCheckBox", "WebExtCreateManifestCheckBox"})
    if (auto* Box = findChild<QCheckBox*>(QString::fromLatin1(Name)))
      connect(Box, &QCheckBox::toggled, this, [this] { CheckOptionRules(); });
}

void TAppOptionsDockForm::CheckOptionRules()
{
  for (const TOptionRule& Rule : FOptionRules)
    CheckOptionRule(Rule);
}

void TAppOptionsDockForm::CheckOptionRule(const TOptionRule& Rule)
{
  const QString Problem = Rule.Problem(FieldValue(Rule.Field));
  Rule.Label->setText(Problem);
  Rule.Label->setAccessibleName(Problem);
  Rule.Label->setVisible(!Problem.isEmpty());
  // Marked with a frame of the rule's colour; the accessible description
  // carries the rule to a screen reader.
  Rule.Field->setStyleSheet(Problem.isEmpty() ? QString() : QStringLiteral("border: 2px solid #c01c28;"));
  Rule.Field->setAccessibleDescription(Problem);
}

} // namespace Vantaro::Designtime
