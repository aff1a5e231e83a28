/*
 * Shows a dialog that collects the data of a signing key, runs the Java key tool with it as a
 * child process and reports the outcome. The controls start from the program settings; pressing OK
 * checks them, writes them back to the settings, builds a command from them and starts the process
 * without blocking. The process signals gather its output and end in one completion step, which
 * clears the process pointer before it tells the user anything. That pointer is the running state
 * the whole form relies on: while it is set, a second start, closing the window and ending the
 * dialog are all refused.
 */
#include "designtime/shell/keystoreform.h"

#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Tests for the plain space character only, at any position in the text.
bool HasBlank(const QString& Text) { return Text.contains(QLatin1Char(' ')); }

} // namespace OWN
} // namespace

// Builds the controls in code, group by group, and loads the saved values as its last step, when
// every edit that FillFromSettings writes to exists.
TKeyStoreToolForm::TKeyStoreToolForm(QWidget* Parent) : TRoundedCornerForm<QDialog>(Parent)
{
  setObjectName(QStringLiteral("KeyStoreToolForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("New Key Store")));
  auto* layout = new QVBoxLayout(this);
  auto* tip = new QLabel(
      Shared::Translate(QStringLiteral(
          "Use this tool to create Key Store files for your Android apps. A Key Store file is required to properly "
          "signing Android apps and also to publish the app into stores like Google Play. Carefully save the Key "
          "Store file and the passwords that you use to create it. Take a look also at the app Android platform "
          "options, in which you must to provide the Key Store file path, to properly sign your app.")),
      this);
  tip->setWordWrap(true);
  layout->addWidget(tip);

  // The object name makes the edit findable from outside. The form is only the first parent:
  // adding the edit to a group's form layout hands it over to that group box.
  const auto newEdit = [this](const char* Name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(Name));
    return edit;
  };
  // Puts a folder icon inside the right end of the edit. The browse method comes in as a member
  // pointer, so one helper serves both path fields.
  const auto addBrowse = [this](QLineEdit* Edit, void (TKeyStoreToolForm::*Browse)()) {
    QAction* action = Edit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    action->setToolTip(Shared::Translate(QStringLiteral("Browse")));
    connect(action, &QAction::triggered, this, [this, Browse] { (this->*Browse)(); });
  };
  const auto newGroup = [this, layout](const char* Caption) {
    auto* group = new QGroupBox(Shared::Translate(QString::fromLatin1(Caption)), this);
    auto* form = new QFormLayout(group);
    layout->addWidget(group);
    return form;
  };
  const auto label = [](const char* Caption) { return Shared::Translate(QString::fromLatin1(Caption)); };

  QFormLayout* java = newGroup("Java");
  FKeytoolPathEdit = newEdit("KeytoolPathEdit");
  addBrowse(FKeytoolPathEdit, &TKeyStoreToolForm::BrowseKeytoolPath);
  java->addRow(label("Keytool path"), FKeytoolPathEdit);

  QFormLayout* store = newGroup("Key Store");
  FKeyStorePathEdit = newEdit("KeyStorePathEdit");
  addBrowse(FKeyStorePathEdit, &TKeyStoreToolForm::BrowseKeyStorePath);
  store->addRow(label("File path to save the Key Store file"), FKeyStorePathEdit);
  FKeyStorePassword1Edit = newEdit("KeyStorePassword1Edit");
  FKeyStorePassword2Edit = newEdit("KeyStorePassword2Edit");
  store->addRow(label("Password"), FKeyStorePassword1Edit);
  store->addRow(label("Confirm password"), FKeyStorePassword2Edit);

  QFormLayout* key = newGroup("Key information");
  FKeyAliasEdit = newEdit("KeyAliasEdit");
  key->addRow(label("Alias"), FKeyAliasEdit);
  FKeyPassword1Edit = newEdit("KeyPassword1Edit");
  FKeyPassword2Edit = newEdit("KeyPassword2Edit");
  key->addRow(label("Password"), FKeyPassword1Edit);
  key->addRow(label("Confirm password"), FKeyPassword2Edit);
  // The four password fields share one loop, so a password field added later must be listed here
  // or its text shows in clear.
  for (QLineEdit* edit : {FKeyStorePassword1Edit, FKeyStorePassword2Edit, FKeyPassword1Edit, FKeyPassword2Edit})
    edit->setEchoMode(QLineEdit::Password);
  FKeyValidityEdit = new QSpinBox(this);
  FKeyValidityEdit->setObjectName(QStringLiteral("KeyValidityEdit"));
  // The spin box clamps to this range, so a saved value of 0 shows as 1 and KeytoolCommand never
  // gets a validity below one year.
  FKeyValidityEdit->setRange(1, 999);
  key->addRow(label("Validity (years)"), FKeyValidityEdit);
  FKeyFirstLastNameEdit = newEdit("KeyFirstLastNameEdit");
  key->addRow(label("First and last name"), FKeyFirstLastNameEdit);
  FKeyOrgUnitEdit = newEdit("KeyOrgUnitEdit");
  key->addRow(label("Organizational unit"), FKeyOrgUnitEdit);
  FKeyOrganizationEdit = newEdit("KeyOrganizationEdit");
  key->addRow(label("Organization"), FKeyOrganizationEdit);
  FKeyCityEdit = newEdit("KeyCityEdit");
  key->addRow(label("City or locality"), FKeyCityEdit);
  FKeyStateEdit = newEdit("KeyStateEdit");
  key->addRow(label("State or province"), FKeyStateEdit);
  FKeyCountryEdit = newEdit("KeyCountryEdit");
  FKeyCountryEdit->setMaxLength(2);
  // textEdited fires for the user's typing but not for setText, so the correction below does not
  // call this handler again.
  connect(FKeyCountryEdit, &QLineEdit::textEdited, this, [this](const QString& Text) {
    const QString upper = Text.toUpper();
    if (upper != Text) {
      // setText moves the cursor to the end, so its place is kept and put back. Typing "u" in
      // front of "S" leaves the cursor at 1; the text becomes "US" and the cursor returns to 1
      // instead of jumping to 2.
      const int cursor = FKeyCountryEdit->cursorPosition();
      FKeyCountryEdit->setText(upper);
      FKeyCountryEdit->setCursorPosition(cursor);
    }
  });
  key->addRow(label("Country code (two letters)"), FKeyCountryEdit);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* help = buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  FOkButton = buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  FOkButton->setObjectName(QStringLiteral("OkButton"));
  FOkButton->setDefault(true);
  FCancelButton = buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  FCancelButton->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(buttons);
  // OK is not wired to accept(): the click only starts the work, and the dialog stays open until
  // ProcessFinished decides whether to close it.
  connect(FOkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    // The callback is optional, and calling an empty std::function would throw.
    if (OnShowHelpTopic)
      OnShowHelpTopic(this, QStringLiteral("dialog-keystore-file.html"));
  });
  resize(560, 640);
  // The calls to setText made here do not pass through the upper-case handler above, so
  // FillFromSettings upper-cases the country code itself.
  FillFromSettings();
}

TKeyStoreToolForm::~TKeyStoreToolForm()
{
  if (FProcess) {
    // Disconnect first: the handlers would reach into a half-destroyed form.
    FProcess->disconnect(this);
    FProcess->kill();
    // kill() does not wait for the end. Waiting up to 3000 ms gives the process time to go before
    // its QProcess, a child of this form, is destroyed.
    FProcess->waitForFinished(3000);
  }
}

// KeytoolCommand uses this name twice, as the argument after -storepass:env and as the key in the
// environment. Both must come from here, or the tool looks up a variable that was never set.
QString TKeyStoreToolForm::StorePasswordVariable() { return QStringLiteral("VANTARO_KEYSTORE_STOREPASS"); }

QString TKeyStoreToolForm::KeyPasswordVariable() { return QStringLiteral("VANTARO_KEYSTORE_KEYPASS"); }

// Without program settings the controls get the defaults of a fresh config object, so the dialog
// also works when no settings are loaded.
void TKeyStoreToolForm::FillFromSettings()
{
  const Shared::TKeyStoreToolConfig defaults;
  const Shared::TKeyStoreToolConfig& config = Shared::ProgramConfig ? Shared::ProgramConfig->KeyStoreTool : defaults;
  // A saved path counts only while a file is still there. After the Java folder was moved or
  // removed, the path the program finds by itself takes its place.
  FKeytoolPathEdit->setText(!config.KeytoolPath.isEmpty() && QFileInfo(config.KeytoolPath).isFile()
                                ? config.KeytoolPath
                                : Shared::TProgramPaths::GetJavaKeytoolExecutablePath());
  FKeyStorePathEdit->setText(config.StoreFilePath);
  FKeyStorePassword1Edit->setText(config.StorePassword);
  // The confirmation field is filled too; otherwise an unchanged form would fail the
  // empty-password check at the next use.
  FKeyStorePassword2Edit->setText(config.StorePassword);
  FKeyAliasEdit->setText(config.KeyAlias);
  FKeyPassword1Edit->setText(config.KeyPassword);
  FKeyPassword2Edit->setText(config.KeyPassword);
  FKeyValidityEdit->setValue(config.ValidityYears);
  FKeyFirstLastNameEdit->setText(config.FirstAndLastName);
  FKeyOrgUnitEdit->setText(config.OrganizationalUnit);
  FKeyOrganizationEdit->setText(config.Organization);
  FKeyCityEdit->setText(config.CityOrLocality);
  FKeyStateEdit->setText(config.StateOrProvince);
  FKeyCountryEdit->setText(config.CountryCode.toUpper().left(2));
}

// Changes only the settings object in memory. It runs after ValidateInput has passed, so the first
// field of each password pair stands for both.
void TKeyStoreToolForm::StoreSettings()
{
  if (!Shared::ProgramConfig)
    return;
  Shared::TKeyStoreToolConfig& config = Shared::ProgramConfig->KeyStoreTool;
  config.KeytoolPath = FKeytoolPathEdit->text();
  config.StoreFilePath = FKeyStorePathEdit->text();
  config.StorePassword = FKeyStorePassword1Edit->text();
  config.KeyAlias = FKeyAliasEdit->text();
  config.KeyPassword = FKeyPassword1Edit->text();
  config.ValidityYears = FKeyValidityEdit->value();
  config.FirstAndLastName = FKeyFirstLastNameEdit->text();
  config.OrganizationalUnit = FKeyOrgUnitEdit->text();
  config.Organization = FKeyOrganizationEdit->text();
  config.CityOrLocality = FKeyCityEdit->text();
  config.StateOrProvince = FKeyStateEdit->text();
  config.CountryCode = FKeyCountryEdit->text();
}

// Puts a backslash before characters that have a meaning in a distinguished name: "Smith, Jo"
// becomes "Smith\, Jo" and "#1 Apps" becomes "\#1 Apps". An empty value stays empty.
QString TKeyStoreToolForm::DistinguishedNameValue(const QString& Value)
{
  QString escaped;
  for (qsizetype i = 0; i < Value.size(); ++i) {
    const QChar c = Value.at(i);
    const bool special = QStringLiteral(",+\"\\<>;=").contains(c);
    const bool edgeBlank = c == QLatin1Char(' ') && (i == 0 || i == Value.size() - 1);
    const bool leadingHash = c == QLatin1Char('#') && i == 0;
    if (special || edgeBlank || leadingHash)
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  return escaped;
}

// Each value is escaped on its own before it is put in, so the commas and equals signs of the
// pattern remain the only real separators. Empty values keep their part, as in "OU=".
QString TKeyStoreToolForm::DistinguishedName(const QString& FirstAndLastName, const QString& OrganizationalUnit,
                                             const QString& Organization, const QString& CityOrLocality,
                                             const QString& StateOrProvince, const QString& CountryCode)
{
  return Shared::Format(QStringLiteral("CN=%s, OU=%s, O=%s, L=%s, S=%s, C=%s"),
                {DistinguishedNameValue(FirstAndLastName), DistinguishedNameValue(OrganizationalUnit),
                 DistinguishedNameValue(Organization), DistinguishedNameValue(CityOrLocality),
                 DistinguishedNameValue(StateOrProvince), DistinguishedNameValue(CountryCode)});
}

// Reads the controls and changes nothing. The arguments stay a list and do not pass through a
// shell, so a path or name with blanks arrives as one argument without quoting.
TKeytoolCommand TKeyStoreToolForm::KeytoolCommand() const
{
  TKeytoolCommand command;
  command.Program = FKeytoolPathEdit->text();
  command.Arguments << QStringLiteral("-genkey") << QStringLiteral("-v") << QStringLiteral("-keystore")
                    << FKeyStorePathEdit->text().trimmed();
  // Without this test an empty alias would put an empty argument after -alias.
  if (!FKeyAliasEdit->text().isEmpty())
    command.Arguments << QStringLiteral("-alias") << FKeyAliasEdit->text();
  // The tool counts validity in days, so years are multiplied by 365 with leap days ignored: 25
  // years give 9125 days.
  command.Arguments << QStringLiteral("-keyalg") << QStringLiteral("RSA") << QStringLiteral("-keysize")
                    << QStringLiteral("2048") << QStringLiteral("-validity")
                    << QString::number(FKeyValidityEdit->value() * 365) << QStringLiteral("-dname")
                    << DistinguishedName(FKeyFirstLastNameEdit->text(), FKeyOrgUnitEdit->text(),
                                         FKeyOrganizationEdit->text(), FKeyCityEdit->text(), FKeyStateEdit->text(),
                                         FKeyCountryEdit->text())
                    << QStringLiteral("-storepass:env") << StorePasswordVariable() << QStringLiteral("-keypass:env")
                    << KeyPasswordVariable();
  // Setting an environment on a QProcess replaces the inherited one entirely, so the list starts
  // from the system's variables and the passwords are added to it.
  command.Environment = QProcessEnvironment::systemEnvironment();
  command.Environment.insert(StorePasswordVariable(), FKeyStorePassword1Edit->text());
  command.Environment.insert(KeyPasswordVariable(), FKeyPassword1Edit->text());
  return command;
}

// All conditions are worked out while the table is built; the loop then reports the first one that
// failed. The order of the rows therefore decides which warning the user sees.
bool TKeyStoreToolForm::ValidateInput()
{
  struct TCheck
  {
    bool Passed;
    const char* Warning;
    QWidget* Focus;
  };
  const QString storePassword1 = FKeyStorePassword1Edit->text();
  const QString storePassword2 = FKeyStorePassword2Edit->text();
  const QString keyPassword1 = FKeyPassword1Edit->text();
  const QString keyPassword2 = FKeyPassword2Edit->text();
  // Emptiness is tested before equality, so "abc" with an empty confirmation is reported as empty,
  // not as a mismatch. Equality comes before the blank test, which is why looking at the first
  // password of a pair is enough. A password of blanks only counts as empty.
  const TCheck checks[] = {
      {QFileInfo(FKeytoolPathEdit->text()).isFile(), "Missing Java keytool executable file.", FKeytoolPathEdit},
      {!FKeyStorePathEdit->text().trimmed().isEmpty(), "You must provide a path to place the key store file.",
       FKeyStorePathEdit},
      {!storePassword1.trimmed().isEmpty() && !storePassword2.trimmed().isEmpty(),
       "The key store passwords cannot be empty.", FKeyStorePassword1Edit},
      {storePassword1 == storePassword2, "The key store passwords doesn't match.", FKeyStorePassword1Edit},
      {!OWN::HasBlank(storePassword1), "The key store password can't contains spaces.", FKeyStorePassword1Edit},
      {!keyPassword1.trimmed().isEmpty() && !keyPassword2.trimmed().isEmpty(), "The key passwords cannot be empty.",
       FKeyPassword1Edit},
      {keyPassword1 == keyPassword2, "The key passwords doesn't match.", FKeyPassword1Edit},
      {!OWN::HasBlank(keyPassword1), "The key password can't contains spaces.", FKeyPassword1Edit},
      {!OWN::HasBlank(FKeyAliasEdit->text()), "The key alias can't contain spaces.", FKeyAliasEdit},
  };
  for (const TCheck& check : checks) {
    if (check.Passed)
      continue;
    MessageDlg().ShowWarning(QString::fromLatin1(check.Warning));
    check.Focus->setFocus();
    return false;
  }
  return true;
}

// Returns as soon as the process is launched; the result arrives later through the signals
// connected here. The test of FProcess keeps a second call from starting another run over the
// first.
void TKeyStoreToolForm::OkButtonClick()
{
  if (FProcess || !ValidateInput())
    return;
  // Stored before the run, so the typed values survive a run that fails.
  StoreSettings();
  const TKeytoolCommand command = KeytoolCommand();
  // Both buffers belong to the last run and must be emptied together, or old bytes would show up
  // again at the next decoding.
  FOutput.clear();
  FOutputBytes.clear();
  SetRunning(true);
  FProcess = new QProcess(this);
  FProcess->setProgram(command.Program);
  FProcess->setArguments(command.Arguments);
  FProcess->setProcessEnvironment(command.Environment);
  // Errors and normal output arrive in one stream, so one readAll collects both for the message
  // shown on failure.
  FProcess->setProcessChannelMode(QProcess::MergedChannels);
  // The tool must never wait for an answer nobody can type.
  FProcess->setStandardInputFile(QProcess::nullDevice());
  Shared::TSysUtils::UseStartLimits(*FProcess);
  connect(FProcess, &QProcess::readyRead, this, [this] {
    FOutputBytes += FProcess->readAll();
    // Decoded as a whole each time, so a character split between two reads
    // is never shown broken.
    FOutput = QString::fromLocal8Bit(FOutputBytes);
  });
  connect(FProcess, &QProcess::finished, this, [this](int ExitCode, QProcess::ExitStatus Status) {
    // ProcessFinished may already have handled this run and cleared the pointer that the next
    // lines use.
    if (!FProcess)
      return;
    // Takes what arrived after the last readyRead, so the end of the output, often the error
    // itself, is not lost.
    FOutputBytes += FProcess->readAll();
    FOutput = QString::fromLocal8Bit(FOutputBytes);
    ProcessFinished(ExitCode, Status == QProcess::CrashExit, FProcess->errorString());
  });
  // A crash is signalled here as well, but finished follows it. Acting only on FailedToStart keeps
  // a crash from being handled twice.
  connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError Error) {
    // A program that never started sends no finished signal.
    if (Error == QProcess::FailedToStart)
      ProcessFinished(-1, true, FProcess->errorString());
  });
  // Must come after all connections, so that no signal is missed. Nothing may use FProcess after
  // this call, since a failed start can be reported from within it and clear the pointer.
  FProcess->start();
}

// The single end of every run, reached from finished or from a failed start. The pointer test lets
// only the first call per run through.
void TKeyStoreToolForm::ProcessFinished(int ExitCode, bool Crashed, const QString& ErrorText)
{
  if (!FProcess)
    return;
  // Later signals of this process would reach handlers that use FProcess, which is null from here
  // on.
  FProcess->disconnect(this);
  // This runs inside a signal of the process itself, so deleting it directly would destroy the
  // object that is still emitting.
  FProcess->deleteLater();
  // Cleared before any message box opens and before accept(), because done() refuses to end the
  // dialog while it is set.
  FProcess = nullptr;
  // The wait cursor has to go before the message boxes below ask for a click.
  SetRunning(false);
  // The exit code of a crashed process means nothing, so -1 replaces it and leads into the error
  // branch even if the code was 0.
  const int exitCode = Crashed ? -1 : ExitCode;
  if (exitCode != 0) {
    // A tool that could not start or crashed has written nothing that says
    // why: the system's reason stands in for its output.
    const QString details = Crashed && FOutput.trimmed().isEmpty() ? ErrorText : FOutput;
    MessageDlg().ShowError(Shared::Translate(QStringLiteral("Sorry, an error occur:")) + QStringLiteral("\r\r") + details);
  } else if (MessageDlg().Confirm(QStringLiteral("The key store file has been created or updated successfully! Do "
                                                 "you want to close the tool now?"),
                                  Shared::TMsgDlgBtn::Yes)) {
    // Listeners hear of the end while the dialog is still open. The return below keeps the signal
    // from being sent a second time.
    emit KeytoolFinished(exitCode);
    accept();
    return;
  }
  emit KeytoolFinished(exitCode);
}

// Qt keeps override cursors on a stack, so each call with true needs exactly one later call with
// false; an extra true would leave the wait cursor on. The Help button stays usable during a run.
void TKeyStoreToolForm::SetRunning(bool Running)
{
  FOkButton->setEnabled(!Running);
  FCancelButton->setEnabled(!Running);
  if (Running)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TKeyStoreToolForm::BrowseKeytoolPath()
{
  QFileDialog dialog(this, Shared::Translate(QStringLiteral("Choose the Java Keytool executable path")));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setLabelText(QFileDialog::FileName, Shared::Translate(QStringLiteral("Java Keytool location")));
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Choose")));
  dialog.setNameFilter(Shared::Translate(QStringLiteral("Keytool executable")) + QStringLiteral(" (keytool keytool.exe)"));
  const QFileInfo current(FKeytoolPathEdit->text());
  // Only the folder has to exist, so browsing still starts in the right place when the executable
  // itself is gone.
  if (current.dir().exists())
    dialog.setDirectory(current.dir());
  dialog.selectFile(QStringLiteral("keytool"));
  // A cancelled dialog leaves the typed path as it was.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    FKeytoolPathEdit->setText(dialog.selectedFiles().constFirst());
}

void TKeyStoreToolForm::BrowseKeyStorePath()
{
  QFileDialog dialog(this, Shared::Translate(QStringLiteral("Choose the location for the key store file")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The tool adds the key to a key store that exists already.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setLabelText(QFileDialog::FileName, Shared::Translate(QStringLiteral("Java Key Store File")));
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Choose")));
  dialog.setNameFilters({Shared::Translate(QStringLiteral("Key Store files")) + QStringLiteral(" (*.jks)"),
                         Shared::Translate(QStringLiteral("All files")) + QStringLiteral(" (*)")});
  // A name typed without an extension gets this one: "release" becomes "release.jks".
  dialog.setDefaultSuffix(QStringLiteral("jks"));
  dialog.selectFile(QStringLiteral("android.jks"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    FKeyStorePathEdit->setText(dialog.selectedFiles().constFirst());
}

// The saved position is applied at the first showing only, so hiding and showing the dialog again
// leaves it where the user moved it.
void TKeyStoreToolForm::showEvent(QShowEvent* Event)
{
  TRoundedCornerForm<QDialog>::showEvent(Event);
  if (FPositionRestored)
    return;
  FPositionRestored = true;
  if (Shared::ProgramConfig)
    TVclUtils::RestoreFormPosition(this, Shared::ProgramConfig->KeyStoreToolForm.Position);
}

void TKeyStoreToolForm::closeEvent(QCloseEvent* Event)
{
  // Closing would end the key tool half-way through writing the store.
  if (FProcess) {
    // Ignoring the event keeps the window open; done() guards the ways of ending the dialog that
    // do not pass through here.
    Event->ignore();
    return;
  }
  TRoundedCornerForm<QDialog>::closeEvent(Event);
}

// accept() and reject() both end here, so this one test also covers the Escape key, which
// disabling the Cancel button does not block.
void TKeyStoreToolForm::done(int Result)
{
  if (FProcess)
    return;
  // A dialog that was never shown has only its initial geometry, and storing that would overwrite
  // the position the user had saved.
  if (Shared::ProgramConfig && FPositionRestored)
    TVclUtils::StoreFormPosition(this, Shared::ProgramConfig->KeyStoreToolForm.Position);
  TRoundedCornerForm<QDialog>::done(Result);
}

} // namespace Vantaro::Designtime
