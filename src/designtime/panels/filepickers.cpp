#include "designtime/panels/filepickers.h"

#include "designtime/panels/panelutils.h"
#include "designtime/widgets/helpservice.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/sysutils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TFilePickerForm::TFilePickerForm(TConfigEntry Entry, const TKind& Kind, QWidget* Parent)
  : TRememberedDialog(Entry, Parent), FKind(Kind)
{
  setWindowTitle(Shared::Translate(QString::fromLatin1(Kind.Title)));
  resize(560, 300);

  FForm = new QFormLayout();
  auto* pathRow = new QWidget(this);
  auto* pathLayout = new QHBoxLayout(pathRow);
  pathLayout->setContentsMargins(0, 0, 0, 0);
  FFilePathEdit = new QLineEdit(pathRow);
  FFilePathEdit->setObjectName(QStringLiteral("FilePathEdit"));
  FFilePathEdit->setAccessibleName(Shared::Translate(QStringLiteral("Path or URL")));
  FBrowseButton = new QPushButton(QStringLiteral("..."), pathRow);
  FBrowseButton->setObjectName(QStringLiteral("FilePathBrowseButton"));
  FBrowseButton->setAccessibleName(Shared::Translate(QStringLiteral("Browse")));
  pathLayout->addWidget(FFilePathEdit, 1);
  pathLayout->addWidget(FBrowseButton);
  auto* pathLabel = new QLabel(Shared::Translate(QStringLiteral("Path or URL")), this);
  pathLabel->setBuddy(FFilePathEdit);
  FForm->addRow(pathLabel, pathRow);

  FFileQueryEdit = new QLineEdit(this);
  FFileQueryEdit->setObjectName(QStringLiteral("FileQueryEdit"));
  FFileQueryEdit->setAccessibleName(Shared::Translate(QStringLiteral("Query string")));
  FFileQueryEdit->setPlaceholderText(QStringLiteral("variable1=value&variable2=value"));
  FForm->addRow(Shared::Translate(QStringLiteral("Query string")), FFileQueryEdit);

  FProblemLabel = TPanelUtils::NewProblemLabel(this, QStringLiteral("ProblemLabel"));

  auto* tip = new QLabel(Shared::Translate(QString::fromLatin1(Kind.Tip)), this);
  tip->setObjectName(QStringLiteral("TipLabel"));
  tip->setWordWrap(true);
  tip->setMargin(8);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* help = buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("HelpButton"));
  FOkButton = buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  FOkButton->setObjectName(QStringLiteral("OkButton"));
  FOkButton->setDefault(true);
  QPushButton* cancel = buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  const QString topic = QString::fromLatin1(Kind.HelpTopic);
  connect(help, &QPushButton::clicked, this, [topic] { ShowProgramHelpTopic(topic); });
  connect(FFilePathEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(FBrowseButton, &QPushButton::clicked, this, [this] { Browse(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(FForm);
  layout->addWidget(FProblemLabel);
  layout->addWidget(tip);
  layout->addStretch(1);
  layout->addWidget(buttons);
  UpdateOkButton();
}

void TFilePickerForm::SetBaseDir(const QString& BaseDir)
{
  FBaseDir = BaseDir;
  UpdateOkButton();
}

void TFilePickerForm::SetNameRule(std::function<QString(const QString& FilePath)> Rule)
{
  FNameRule = std::move(Rule);
  UpdateOkButton();
}

namespace {
namespace OWN {

QString LocalFile(const QString& Path, const QString& BaseDir)
{
  return BaseDir.isEmpty() ? Path : Shared::TSysUtils::ExpandFileNameRelBaseDir(Path, BaseDir);
}

} // namespace OWN
} // namespace

bool TFilePickerForm::IsAcceptablePath(const QString& Path, const QString& BaseDir)
{
  if (Path.isEmpty())
    return false;
  return TPanelUtils::IsReference(Path) || QFileInfo(OWN::LocalFile(Path, BaseDir)).isFile();
}

void TFilePickerForm::UpdateOkButton()
{
  const QString path = FFilePathEdit->text();
  const bool acceptable = IsAcceptablePath(path, FBaseDir);
  // References are linked as they stand; only a copied file has a name the
  // compiler may refuse.
  const QString problem =
    acceptable && FNameRule && !TPanelUtils::IsReference(path) ? FNameRule(OWN::LocalFile(path, FBaseDir)) : QString();
  TPanelUtils::ShowProblem(FProblemLabel, FFilePathEdit, problem);
  FOkButton->setEnabled(acceptable && problem.isEmpty());
}

void TFilePickerForm::Browse()
{
  QFileDialog dialog(this, Shared::Translate(QString::fromLatin1(FKind.DialogTitle)));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Shared::Translate(QString::fromLatin1(FKind.FilterName)) + QStringLiteral(" (") +
                       QLatin1String(FKind.FilterMask) + QLatin1Char(')'));
  if (!FBaseDir.isEmpty())
    dialog.setDirectory(FBaseDir);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    FFilePathEdit->setText(dialog.selectedFiles().constFirst());
}

TStylesheetPickerForm::TStylesheetPickerForm(QWidget* Parent)
  : TFilePickerForm([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.StyleSheetPickerForm; },
                    {"Stylesheet picker",
                     "Use this dialog to add stylesheets files to be available to the app. You can specify here the "
                     "file path or URL, and, additionally, you can also use the Query string editbox to require that "
                     "path or URL with the specified arguments.",
                     "Stylesheets", "*.css", "Choose a stylesheet file", "dialog-stylesheet-picker.html"},
                    Parent)
{
  setObjectName(QStringLiteral("StylesheetPickerForm"));
}

TJavaScriptPickerForm::TJavaScriptPickerForm(QWidget* Parent)
  : TFilePickerForm([](Shared::TProgramConfig& Config) -> Shared::TFormConfig* { return &Config.JavaScriptPickerForm; },
                    {"JavaScript picker",
                     "Use this dialog to add JavaScript files to be available to the app. You can specify here the "
                     "file path or URL, and, additionally, you can also use the Query string editbox to require that "
                     "path or URL with the specified arguments. The type attribute is commonly \"none\".",
                     "JavaScript", "*.js", "Choose a JavaScript file", "dialog-javascript-picker.html"},
                    Parent)
{
  setObjectName(QStringLiteral("JavaScriptPickerForm"));
  FFileTypeComboBox = new QComboBox(this);
  FFileTypeComboBox->setObjectName(QStringLiteral("FileTypeComboBox"));
  FFileTypeComboBox->setAccessibleName(Shared::Translate(QStringLiteral("Type attribute")));
  FFileTypeComboBox->addItems({QStringLiteral("none"), QStringLiteral("module"), QStringLiteral("importmap"),
                               QStringLiteral("speculationrules")});
  FFileTypeComboBox->setCurrentIndex(0);
  Form()->addRow(Shared::Translate(QStringLiteral("Type attribute")), FFileTypeComboBox);
}

} // namespace Vantaro::Designtime
