// The batch file for the command-line compiler: its exact text for the
// option sets, the quoting of the paths, and the dialog that stores the
// options and writes the file.
#include "designtime/shell/batfileform.h"
#include "environment/environmenttesting.h"
#include "shared/exceptions.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QPushButton>
#include <QUrl>

// moc's code for it, included below, names it by the namespace moc saw: a
// named one, which a unity compile does not change.
namespace Vantaro::Tests::BatFile {

// Takes the desktop's "open" of local files, so that showing the written
// file in the file manager opens nothing during the test.
class TOpenedUrls : public QObject
{
  Q_OBJECT

public:
  TOpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~TOpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> Urls;

public slots:
  void Open(const QUrl& Url) { Urls.append(Url); }
};

} // namespace Vantaro::Tests::BatFile

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFileDialogScript;
using Vantaro::Tests::ReadOrMissing;
using Vantaro::Tests::BatFile::TOpenedUrls;

class BatFileTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  QString Cli() const { return Vantaro::Shared::TProgramPaths::GetProgramCLIPath(); }
};

TEST_F(BatFileTest, TextFollowsTheOptionsLineByLine)
{
  const QString app = QStringLiteral("/home/me/My Apps/Hello/Hello.kov");
  const QByteArray head = "\xEF\xBB\xBF"
                          "\r\n"
                          "REM Created by Quorvel Vantaro " VANTARO_VERSION "\r\n"
                          "REM More information at https://www.quorvel.com\r\n"
                          "\r\n"
                          "@ECHO OFF\r\n"
                          "CLS\r\n"
                          "\r\n"
                          "REM Set our app file in APP variable\r\n"
                          "SET APP=\"/home/me/My Apps/Hello/Hello.kov\"\r\n"
                          "\r\n"
                          "REM Set Quorvel Vantaro CLI path\r\n"
                          "SET COMPILER=\"" +
                          Cli().toUtf8() +
                          "\"\r\n"
                          "\r\n"
                          "REM Call the compiler with the app file\r\n";
  const QByteArray pause = "REM Pause the script execution to see the results\r\nPAUSE\r\n\r\n";
  struct TCase
  {
    const char* Name;
    bool Fresh, Debug, Minimize, Pause;
    QByteArray Tail;
  };
  const TCase cases[] = {
      {"all off", false, false, false, false, "%COMPILER% %APP%\r\n\r\n"},
      {"defaults", true, false, false, true, "%COMPILER% %APP% /fresh\r\n\r\n" + pause},
      {"all on, switches in fixed order", true, true, true, true,
       "%COMPILER% %APP% /fresh /debug /minimize\r\n\r\n" + pause},
      {"debug only", false, true, false, false, "%COMPILER% %APP% /debug\r\n\r\n"},
  };
  QTemporaryDir dir;
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TBatFileModule module(app);
    module.SetFresh(test.Fresh);
    module.SetDebug(test.Debug);
    module.SetMinimize(test.Minimize);
    module.SetPause(test.Pause);
    const QString file = dir.filePath(QStringLiteral("Hello.bat"));
    module.WriteBatFile(file);
    EXPECT_EQ(ReadOrMissing(file), head + test.Tail);
  }
  // A new module has the defaults of the dialog's settings group.
  const TBatFileModule fresh(app);
  EXPECT_TRUE(fresh.Fresh() && fresh.Pause() && !fresh.Debug() && !fresh.Minimize());
}

TEST_F(BatFileTest, PathsCannotBreakOutOfTheirQuotes)
{
  // '%' would expand a variable of the command processor: doubled.
  TBatFileModule percent(QStringLiteral("/data/100% done/%PATH%.kov"));
  EXPECT_EQ(percent.BatFileLines().at(8), QStringLiteral("SET APP=\"/data/100%% done/%%PATH%%.kov\""));

  // A quote or a line break would end the value and start a command of its
  // own: refused, and nothing is written over an existing file.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("old.bat"));
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  for (const QString& path : {QStringLiteral("/data/a\" & del x & \".kov"), QStringLiteral("/data/a\r\ndel x.kov")}) {
    TBatFileModule module(path);
    EXPECT_THROW(module.WriteBatFile(file), Vantaro::Shared::EArgumentError);
  }
  EXPECT_EQ(ReadOrMissing(file), QByteArray("old"));

  // A file that cannot be written is an error, not a silent success.
  TBatFileModule module(QStringLiteral("/data/a.kov"));
  EXPECT_THROW(module.WriteBatFile(dir.filePath(QStringLiteral("missing/folder/a.bat"))),
               Vantaro::Shared::EFileError);
}

TEST_F(BatFileTest, DialogStoresTheOptionsAndWritesTheFile)
{
  TOpenedUrls opened;
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  ProgramConfig->BatFile.FreshCompile = false;
  ProgramConfig->BatFile.IncludeDebug = true;
  ProgramConfig->BatFile.IncludeMinimize = false;
  ProgramConfig->BatFile.IncludePause = false;
  ProgramConfig->AppBatFileForm.Position.Width = 0;
  QTemporaryDir dir;
  const QString app = dir.filePath(QStringLiteral("Hello.kov"));

  TAppBatFileForm form(app);
  form.show();
  EXPECT_FALSE(form.RemoveCacheCheckBox()->isChecked());
  EXPECT_TRUE(form.IncludeDebugCheckbox()->isChecked());
  EXPECT_FALSE(form.IncludeMinimizeCheckBox()->isChecked());
  EXPECT_FALSE(form.IncludePauseCheckbox()->isChecked());

  // Cancelling the file dialog writes nothing and keeps the dialog open,
  // but the options are stored already.
  form.IncludeMinimizeCheckBox()->setChecked(true);
  {
    TFileDialogScript cancel({QString()});
    form.OkButton()->click();
  }
  EXPECT_TRUE(ProgramConfig->BatFile.IncludeMinimize);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.bat")}).isEmpty());

  const QString bat = dir.filePath(QStringLiteral("Build it.bat"));
  {
    TFileDialogScript save({bat});
    form.OkButton()->click();
  }
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.bat")}), QStringList({QStringLiteral("Build it.bat")}));
  EXPECT_TRUE(ReadOrMissing(bat).contains("\r\n%COMPILER% %APP% /debug /minimize\r\n\r\n"));
  EXPECT_FALSE(ReadOrMissing(bat).contains("PAUSE"));
  // Its folder is shown in the file manager.
  ASSERT_EQ(opened.Urls.size(), 1);
  EXPECT_EQ(opened.Urls.constFirst(), QUrl::fromLocalFile(dir.path()));
  // Closing stored the dialog's place.
  EXPECT_NE(ProgramConfig->AppBatFileForm.Position.Width, 0);
}

TEST_F(BatFileTest, DialogComesBackWhereItWas)
{
  ProgramConfig->AppBatFileForm.Position.Left = 140;
  ProgramConfig->AppBatFileForm.Position.Top = 120;
  ProgramConfig->AppBatFileForm.Position.Width = 500;
  ProgramConfig->AppBatFileForm.Position.Height = 300;
  TAppBatFileForm form(QStringLiteral("/tmp/a.kov"));
  form.show();
  EXPECT_EQ(form.size(), QSize(500, 300));
  EXPECT_EQ(form.pos(), QPoint(140, 120));
  form.reject();
}

} // namespace OWN
} // namespace

#include "batfile_test.moc"
#include "support/testfiles.h"
