#pragma once

#include "designtime/widgets/formutils.h"

#include <QByteArray>
#include <QDialog>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QProcess;
class QPushButton;
class QSpinBox;

namespace Vantaro::Designtime {

// How the Java key tool is run for one key store.
struct TKeytoolCommand
{
  QString Program;
  QStringList Arguments;
  // The caller's environment plus the two passwords (see the form).
  QProcessEnvironment Environment;
};

// The "New Key Store" dialog: creates (or adds to) a Java key store with
// one self-signed 2048-bit RSA key for signing Android apps by running the
// Java key tool. The values typed are kept in the settings group
// KeyStoreTool for the next use (the passwords too: they are the user's own
// data), the dialog's position in KeyStoreToolForm.
//
// The passwords never appear on the key tool's command line, where every
// user of the machine could read them in the process list: the tool reads
// them from two environment variables of its own process
// (-storepass:env / -keypass:env).
class TKeyStoreToolForm : public TRoundedCornerForm<QDialog>
{
  Q_OBJECT

public:
  explicit TKeyStoreToolForm(QWidget* Parent = nullptr);
  ~TKeyStoreToolForm() override;

  // The environment variables that carry the passwords to the key tool.
  static QString StorePasswordVariable();
  static QString KeyPasswordVariable();

  // The key tool run for the values of the controls: -genkey -v -keystore
  // <path> [-alias <alias>] -keyalg RSA -keysize 2048 -validity <years x
  // 365> -dname <name> -storepass:env <var> -keypass:env <var>. An empty
  // alias is left out (the tool then uses its default alias) instead of
  // letting the next option be taken for the alias.
  TKeytoolCommand KeytoolCommand() const;
  // "CN=%s, OU=%s, O=%s, L=%s, S=%s, C=%s" with every value escaped as a
  // distinguished-name value, so a comma or a plus sign in a name stays
  // part of it.
  static QString DistinguishedName(const QString& FirstAndLastName, const QString& OrganizationalUnit,
                                   const QString& Organization, const QString& CityOrLocality,
                                   const QString& StateOrProvince, const QString& CountryCode);
  static QString DistinguishedNameValue(const QString& Value);

  // The checks of the OK button in their order; the first that fails shows
  // its warning, focuses its control and gives false.
  bool ValidateInput();
  // Validates, stores the values into the settings and starts the key tool
  // (without waiting; the dialog answers when it ends).
  void OkButtonClick();
  // True while the key tool runs; the dialog cannot be closed meanwhile.
  bool IsRunning() const { return FProcess != nullptr; }
  // Everything the key tool wrote (standard output and error) in its last run.
  QString Output() const { return FOutput; }

  QLineEdit* KeytoolPathEdit() const { return FKeytoolPathEdit; }
  QLineEdit* KeyStorePathEdit() const { return FKeyStorePathEdit; }
  QLineEdit* KeyStorePassword1Edit() const { return FKeyStorePassword1Edit; }
  QLineEdit* KeyStorePassword2Edit() const { return FKeyStorePassword2Edit; }
  QLineEdit* KeyAliasEdit() const { return FKeyAliasEdit; }
  QLineEdit* KeyPassword1Edit() const { return FKeyPassword1Edit; }
  QLineEdit* KeyPassword2Edit() const { return FKeyPassword2Edit; }
  QSpinBox* KeyValidityEdit() const { return FKeyValidityEdit; }
  QLineEdit* KeyFirstLastNameEdit() const { return FKeyFirstLastNameEdit; }
  QLineEdit* KeyOrgUnitEdit() const { return FKeyOrgUnitEdit; }
  QLineEdit* KeyOrganizationEdit() const { return FKeyOrganizationEdit; }
  QLineEdit* KeyCityEdit() const { return FKeyCityEdit; }
  QLineEdit* KeyStateEdit() const { return FKeyStateEdit; }
  QLineEdit* KeyCountryEdit() const { return FKeyCountryEdit; }
  QPushButton* OkButton() const { return FOkButton; }
  QPushButton* CancelButton() const { return FCancelButton; }

  // The Help button: opens a help topic ("dialog-keystore-file.html").
  std::function<void(TKeyStoreToolForm* Sender, const QString& Topic)> OnShowHelpTopic;

  void done(int Result) override;

signals:
  // The key tool ended (after the user was told); ExitCode is -1 when it
  // could not be started or crashed.
  void KeytoolFinished(int ExitCode);

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void FillFromSettings();
  void StoreSettings();
  void BrowseKeytoolPath();
  void BrowseKeyStorePath();
  void ProcessFinished(int ExitCode, bool Crashed, const QString& ErrorText);
  void SetRunning(bool Running);

  QString FOutput;
  QByteArray FOutputBytes;
  QProcess* FProcess = nullptr;
  bool FPositionRestored = false;

  QLineEdit* FKeytoolPathEdit = nullptr;
  QLineEdit* FKeyStorePathEdit = nullptr;
  QLineEdit* FKeyStorePassword1Edit = nullptr;
  QLineEdit* FKeyStorePassword2Edit = nullptr;
  QLineEdit* FKeyAliasEdit = nullptr;
  QLineEdit* FKeyPassword1Edit = nullptr;
  QLineEdit* FKeyPassword2Edit = nullptr;
  QSpinBox* FKeyValidityEdit = nullptr;
  QLineEdit* FKeyFirstLastNameEdit = nullptr;
  QLineEdit* FKeyOrgUnitEdit = nullptr;
  QLineEdit* FKeyOrganizationEdit = nullptr;
  QLineEdit* FKeyCityEdit = nullptr;
  QLineEdit* FKeyStateEdit = nullptr;
  QLineEdit* FKeyCountryEdit = nullptr;
  QPushButton* FOkButton = nullptr;
  QPushButton* FCancelButton = nullptr;
};

} // namespace Vantaro::Designtime
