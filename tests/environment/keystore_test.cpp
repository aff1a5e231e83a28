// The key store tool with a stand-in for the Java key tool that records its
// arguments and the environment it got: the command line, the passwords
// kept off it, the checks before a run and what the user is told after it.
#include "designtime/shell/keystoreform.h"
#include "environment/environmenttesting.h"
#include "support/hangguard.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;

// Each argument goes to the log on a line of its own, so a path with a blank in it still reads as
// one argument, and the two password variables go to a second file with .env appended. Both are
// written before FAKE_KEYTOOL_FAIL is looked at, so a failing run leaves its logs too. The failure
// message goes to the error stream and the exit code is 1.
const char FakeKeytool[] = R"(#!/bin/sh
log="$FAKE_KEYTOOL_LOG"
: > "$log"
for a in "$@"; do printf '%s\n' "$a" >> "$log"; done
printf 'STOREPASS=%s\nKEYPASS=%s\n' "$VANTARO_KEYSTORE_STOREPASS" "$VANTARO_KEYSTORE_KEYPASS" > "$log.env"
echo "Generating 2,048 bit RSA key pair and self-signed certificate"
if [ -n "$FAKE_KEYTOOL_FAIL" ]; then
  echo "keytool error: java.lang.Exception: Key pair not generated, alias <upload> already exists" >&2
  exit 1
fi
exit 0
)";

// A file that cannot be opened gives one marker line, which keeps it apart from an empty file,
// whose list has no lines at all.
QStringList ReadLines(const QString& FilePath)
{
  QFile file(FilePath);
  if (!file.open(QIODevice::ReadOnly))
    return {QStringLiteral("<missing>")};
  QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.constLast().isEmpty())
    lines.removeLast();
  return lines;
}

// Each test gets its own folder holding a small JDK layout and the log, and the form finds the
// tool through JAVA_HOME. The environment changes are process wide, so SetUp and TearDown must
// stay in step on the same three variables.
class KeyStoreTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    JavaHome = Dir.path() + QStringLiteral("/jdk");
    QDir().mkpath(JavaHome + QStringLiteral("/bin"));
    Keytool = JavaHome + QStringLiteral("/bin/keytool");
    QFile tool(Keytool);
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write(FakeKeytool);
    // Closing flushes the script before it is run; Linux also refuses to execute a file that is
    // still open for writing.
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Log = Dir.path() + QStringLiteral("/keytool.log");
    // Must be set before a form is made, since the form proposes its keytool path when it is
    // constructed.
    qputenv("JAVA_HOME", JavaHome.toUtf8());
    qputenv("FAKE_KEYTOOL_LOG", Log.toUtf8());
    // A value inherited from the shell that started the tests would turn the successful runs into
    // failures.
    qunsetenv("FAKE_KEYTOOL_FAIL");
  }

  void TearDown() override
  {
    qunsetenv("JAVA_HOME");
    qunsetenv("FAKE_KEYTOOL_LOG");
    qunsetenv("FAKE_KEYTOOL_FAIL");
    TEnvironmentTest::TearDown();
  }

  // Everything valid: a run would start.
  void FillValid(TKeyStoreToolForm& Form)
  {
    // The blank in the folder name shows whether the path reaches the tool as one argument. SetUp
    // does not create this folder.
    Form.KeyStorePathEdit()->setText(Dir.path() + QStringLiteral("/my keys/android.jks"));
    // Both pairs of passwords contain the word secret, which CommandLineDetails searches the
    // arguments for.
    for (QLineEdit* edit : {Form.KeyStorePassword1Edit(), Form.KeyStorePassword2Edit()})
      edit->setText(QStringLiteral("st0re-secret"));
    for (QLineEdit* edit : {Form.KeyPassword1Edit(), Form.KeyPassword2Edit()})
      edit->setText(QStringLiteral("k3y-secret"));
    Form.KeyAliasEdit()->setText(QStringLiteral("upload"));
    Form.KeyValidityEdit()->setValue(25);
    Form.KeyFirstLastNameEdit()->setText(QStringLiteral("Ana Pérez"));
    Form.KeyOrgUnitEdit()->setText(QStringLiteral("Mobile"));
    Form.KeyOrganizationEdit()->setText(QStringLiteral("Acme, Inc."));
    Form.KeyCityEdit()->setText(QStringLiteral("Sevilla"));
    Form.KeyStateEdit()->setText(QStringLiteral("Andalucía"));
    Form.KeyCountryEdit()->setText(QStringLiteral("ES"));
  }

  bool RunAndWait(TKeyStoreToolForm& Form)
  {
    // The spy has to exist before the click: a signal sent during click() itself is then already
    // counted, and waiting for another one would run into the timeout. That is why isEmpty is
    // asked before wait.
    QSignalSpy finished(&Form, &TKeyStoreToolForm::KeytoolFinished);
    Form.OkButton()->click();
    // A hang guard: the Java tool may take a while to start on a busy machine.
    return !finished.isEmpty() || finished.wait(Vantaro::Tests::HangGuardMs);
  }

  QTemporaryDir Dir;
  QString JavaHome, Keytool, Log;
};

TEST_F(KeyStoreTest, RunsTheKeyToolWithTheGeneratedCommandLine)
{
  TKeyStoreToolForm form;
  EXPECT_EQ(form.KeytoolPathEdit()->text(), Keytool); // from JAVA_HOME: nothing stored yet
  EXPECT_EQ(form.KeyValidityEdit()->value(), 25);
  form.show();
  FillValid(form);
  ASSERT_TRUE(RunAndWait(form));

  // The order of the arguments counts in this comparison. The validity is given in days, 25 years
  // times 365 being 9125 with no leap days, and the comma inside the organization gets a backslash
  // so that it does not end the O value. The password options name environment variables instead
  // of carrying the passwords.
  EXPECT_EQ(ReadLines(Log),
            QStringList({QStringLiteral("-genkey"), QStringLiteral("-v"), QStringLiteral("-keystore"),
                         Dir.path() + QStringLiteral("/my keys/android.jks"), QStringLiteral("-alias"),
                         QStringLiteral("upload"), QStringLiteral("-keyalg"), QStringLiteral("RSA"),
                         QStringLiteral("-keysize"), QStringLiteral("2048"), QStringLiteral("-validity"),
                         QStringLiteral("9125"), QStringLiteral("-dname"),
                         QStringLiteral("CN=Ana Pérez, OU=Mobile, O=Acme\\, Inc., L=Sevilla, S=Andalucía, C=ES"),
                         QStringLiteral("-storepass:env"), QStringLiteral("VANTARO_KEYSTORE_STOREPASS"),
                         QStringLiteral("-keypass:env"), QStringLiteral("VANTARO_KEYSTORE_KEYPASS")}));
  // The passwords reach the tool through its own environment only.
  EXPECT_EQ(ReadLines(Log + QStringLiteral(".env")),
            QStringList({QStringLiteral("STOREPASS=st0re-secret"), QStringLiteral("KEYPASS=k3y-secret")}));
  EXPECT_FALSE(qEnvironmentVariableIsSet("VANTARO_KEYSTORE_STOREPASS"));

  EXPECT_TRUE(form.Output().contains(QStringLiteral("Generating 2,048 bit RSA key pair")));
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts.constFirst(), QStringLiteral("The key store file has been created or updated "
                                                       "successfully! Do you want to close the tool now?"));
  // Yes (the default) closes the tool.
  EXPECT_EQ(form.result(), QDialog::Accepted);

  const Vantaro::Shared::TKeyStoreToolConfig& stored = ProgramConfig->KeyStoreTool;
  EXPECT_EQ(stored.KeytoolPath, Keytool);
  EXPECT_EQ(stored.StoreFilePath, Dir.path() + QStringLiteral("/my keys/android.jks"));
  EXPECT_EQ(stored.StorePassword, QStringLiteral("st0re-secret"));
  EXPECT_EQ(stored.KeyPassword, QStringLiteral("k3y-secret"));
  EXPECT_EQ(stored.KeyAlias, QStringLiteral("upload"));
  EXPECT_EQ(stored.ValidityYears, 25);
  // Stored as typed: the backslash before the comma exists only in the command line.
  EXPECT_EQ(stored.Organization, QStringLiteral("Acme, Inc."));
  EXPECT_EQ(stored.CountryCode, QStringLiteral("ES"));
  EXPECT_NE(ProgramConfig->KeyStoreToolForm.Position.Width, 0);

  // The next opening starts from what was stored.
  TKeyStoreToolForm again;
  EXPECT_EQ(again.KeyAliasEdit()->text(), QStringLiteral("upload"));
  EXPECT_EQ(again.KeyStorePassword2Edit()->text(), QStringLiteral("st0re-secret"));
  EXPECT_EQ(again.KeyOrganizationEdit()->text(), QStringLiteral("Acme, Inc."));
}

TEST_F(KeyStoreTest, AFailedRunShowsTheToolsOutputAndStaysOpen)
{
  qputenv("FAKE_KEYTOOL_FAIL", "1");
  TKeyStoreToolForm form;
  form.show();
  FillValid(form);
  ASSERT_TRUE(RunAndWait(form));
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(Dialog->Texts.constFirst().startsWith(QStringLiteral("Sorry, an error occur:\r\r")));
  EXPECT_TRUE(Dialog->Texts.constFirst().contains(QStringLiteral("alias <upload> already exists")));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.OkButton()->isEnabled());
  EXPECT_TRUE(form.CancelButton()->isEnabled());
  // The values were stored before the run, whatever its outcome.
  EXPECT_EQ(ProgramConfig->KeyStoreTool.KeyAlias, QStringLiteral("upload"));
  form.reject();
}

TEST_F(KeyStoreTest, AToolThatCannotStartIsAnErrorNotASuccess)
{
  // The file still exists, so the check for a missing keytool passes and the failure comes from
  // starting the process. KeytoolFinished is expected in this case as well, or RunAndWait would
  // time out.
  QFile::setPermissions(Keytool, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  TKeyStoreToolForm form;
  form.show();
  FillValid(form);
  ASSERT_TRUE(RunAndWait(form));
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(Dialog->Texts.constFirst().startsWith(QStringLiteral("Sorry, an error occur:\r\r")));
  // There is no tool output here, so a text longer than the heading shows that some reason was
  // added.
  EXPECT_GT(Dialog->Texts.constFirst().size(), QStringLiteral("Sorry, an error occur:\r\r").size());
  EXPECT_TRUE(form.isVisible());
  form.reject();
}

TEST_F(KeyStoreTest, ChecksComeFirstAndStopTheRun)
{
  // Change spoils one thing in a valid form, Warning is the one message expected, and Focus names
  // the box the user should land in.
  struct TCase
  {
    const char* Warning;
    std::function<void(TKeyStoreToolForm&)> Change;
    std::function<QWidget*(TKeyStoreToolForm&)> Focus;
  };
  const auto keytoolPath = [](TKeyStoreToolForm& F) -> QWidget* { return F.KeytoolPathEdit(); };
  const auto storePath = [](TKeyStoreToolForm& F) -> QWidget* { return F.KeyStorePathEdit(); };
  const auto storePassword = [](TKeyStoreToolForm& F) -> QWidget* { return F.KeyStorePassword1Edit(); };
  const auto keyPassword = [](TKeyStoreToolForm& F) -> QWidget* { return F.KeyPassword1Edit(); };
  const auto alias = [](TKeyStoreToolForm& F) -> QWidget* { return F.KeyAliasEdit(); };
  // The cases also fix the order of some checks. A second password of one blank is reported as
  // empty although it differs from the first too, so blankness is checked before equality. A
  // folder given as the keytool path counts as missing, and a difference in letter case alone is a
  // mismatch. Password warnings lead to the first box, even when the second was changed.
  const TCase cases[] = {
      {"Missing Java keytool executable file.",
       [this](TKeyStoreToolForm& F) { F.KeytoolPathEdit()->setText(Dir.path() + QStringLiteral("/nowhere/keytool")); },
       keytoolPath},
      {"Missing Java keytool executable file.",
       [this](TKeyStoreToolForm& F) { F.KeytoolPathEdit()->setText(Dir.path()); }, keytoolPath},
      {"You must provide a path to place the key store file.",
       [](TKeyStoreToolForm& F) { F.KeyStorePathEdit()->setText(QStringLiteral("   ")); }, storePath},
      {"The key store passwords cannot be empty.",
       [](TKeyStoreToolForm& F) { F.KeyStorePassword2Edit()->setText(QStringLiteral(" ")); }, storePassword},
      {"The key store passwords doesn't match.",
       [](TKeyStoreToolForm& F) { F.KeyStorePassword2Edit()->setText(QStringLiteral("St0re-secret")); }, storePassword},
      {"The key store password can't contains spaces.",
       [](TKeyStoreToolForm& F) {
         // Both boxes get the same text, so that the blank is the only thing wrong; with different
         // texts the mismatch could be reported instead.
         F.KeyStorePassword1Edit()->setText(QStringLiteral("a b"));
         F.KeyStorePassword2Edit()->setText(QStringLiteral("a b"));
       },
       storePassword},
      {"The key passwords cannot be empty.", [](TKeyStoreToolForm& F) { F.KeyPassword1Edit()->clear(); }, keyPassword},
      {"The key passwords doesn't match.",
       [](TKeyStoreToolForm& F) { F.KeyPassword2Edit()->setText(QStringLiteral("other")); }, keyPassword},
      {"The key password can't contains spaces.",
       [](TKeyStoreToolForm& F) {
         F.KeyPassword1Edit()->setText(QStringLiteral("k 1"));
         F.KeyPassword2Edit()->setText(QStringLiteral("k 1"));
       },
       keyPassword},
      {"The key alias can't contain spaces.",
       [](TKeyStoreToolForm& F) { F.KeyAliasEdit()->setText(QStringLiteral("my key")); }, alias},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Warning);
    Dialog->Texts.clear();
    TKeyStoreToolForm form;
    form.show();
    FillValid(form);
    test.Change(form);
    form.OkButton()->click();
    // Comparing the whole list also shows that the first failed check ends the checking.
    EXPECT_EQ(Dialog->Texts, QStringList({QString::fromLatin1(test.Warning)}));
    EXPECT_EQ(form.focusWidget(), test.Focus(form));
    EXPECT_FALSE(form.IsRunning());
    EXPECT_FALSE(QFile::exists(Log)) << "the tool ran";
    EXPECT_TRUE(ProgramConfig->KeyStoreTool.StoreFilePath.isEmpty()) << "settings stored before the checks passed";
    form.reject();
  }
}

TEST_F(KeyStoreTest, CommandLineDetails)
{
  // An empty alias is allowed; it is left out rather than letting the next
  // option be read as the alias.
  TKeyStoreToolForm form;
  FillValid(form);
  form.KeyAliasEdit()->clear();
  form.KeyValidityEdit()->setValue(1);
  const TKeytoolCommand command = form.KeytoolCommand();
  EXPECT_EQ(command.Program, Keytool);
  EXPECT_FALSE(command.Arguments.contains(QStringLiteral("-alias")));
  // One year becomes 365 days. If the option were missing, indexOf would give -1 and the lookup
  // would land on argument 0, so the comparison would fail without reading out of range.
  EXPECT_EQ(command.Arguments.at(command.Arguments.indexOf(QStringLiteral("-validity")) + 1), QStringLiteral("365"));
  for (const QString& argument : command.Arguments)
    EXPECT_FALSE(argument.contains(QStringLiteral("secret")));

  // Values keep their commas, plus signs, quotes and edge blanks.
  const struct
  {
    const char* Value;
    const char* Escaped;
  } values[] = {{"Acme, Inc.", "Acme\\, Inc."},
                {"R+D", "R\\+D"},
                {"\"Q\" <a>; b=c", "\\\"Q\\\" \\<a\\>\\; b\\=c"},
                {" lead", "\\ lead"},
                {"trail ", "trail\\ "},
                {"#1 team", "\\#1 team"},
                {"back\\slash", "back\\\\slash"},
                {"plain", "plain"}};
  // Blanks take a backslash at the edges only: " lead" gets one, while the blank inside "#1 team"
  // stays bare and its leading # is escaped. A backslash is itself escaped, so the one in the
  // middle of a word comes out as two.
  for (const auto& value : values)
    EXPECT_EQ(TKeyStoreToolForm::DistinguishedNameValue(QString::fromUtf8(value.Value)),
              QString::fromUtf8(value.Escaped))
        << value.Value;

  // The country code is kept upper case and two letters long.
  form.KeyCountryEdit()->clear();
  form.show();
  form.KeyCountryEdit()->setFocus();
  // The box was cleared first, since it held ES already and the result would prove nothing. Typing
  // e and s gives ES, and the x finds no room.
  QTest::keyClicks(form.KeyCountryEdit(), QStringLiteral("esx"));
  EXPECT_EQ(form.KeyCountryEdit()->text(), QStringLiteral("ES"));
  form.reject();
}

TEST_F(KeyStoreTest, ProposedKeytoolPath)
{
  // A stored path that still exists wins.
  ProgramConfig->KeyStoreTool.KeytoolPath = Keytool;
  // With JAVA_HOME gone, the stored path is the only place this value can come from.
  qunsetenv("JAVA_HOME");
  EXPECT_EQ(TKeyStoreToolForm().KeytoolPathEdit()->text(), Keytool);
  // A stored path that is gone, without JAVA_HOME: the folder separator and
  // bin/keytool, which fails the first check unless such a file exists.
  ProgramConfig->KeyStoreTool.KeytoolPath = Dir.path() + QStringLiteral("/gone/keytool");
  EXPECT_EQ(TKeyStoreToolForm().KeytoolPathEdit()->text(), QStringLiteral("/bin/keytool"));
}

} // namespace OWN
} // namespace
