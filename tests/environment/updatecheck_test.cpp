// The update check against a local HTTP server standing in for the maker's
// server: the published date decides, every failure is "no newer release",
// and the new-release dialog fetches the history, saves the installer only
// once it has fully arrived and removes the chosen file on cancel.
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/updatecheck.h"
#include "environmenttesting.h"

#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <utility>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;

// A minimal HTTP/1.1 server on 127.0.0.1: each path answers with a fixed
// status and body; a "held" path sends its headers and part of the body and
// then stalls, like a long download.
class TFakeReleaseServer : public QObject
{
public:
  struct TRoute
  {
    int Status = 200;
    QByteArray Body;
    bool Held = false;
  };
  QMap<QString, TRoute> Routes;
  QStringList Requests;
  // How many held answers went out whole, as far as they go.
  int HeldSent = 0;

  TFakeReleaseServer()
  {
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = FServer.nextPendingConnection())
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    });
  }

  QUrl BaseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/release/").arg(FServer.serverPort())); }

private:
  void Serve(QTcpSocket* Socket)
  {
    QByteArray& request = FPending[Socket];
    request += Socket->readAll();
    if (!request.contains("\r\n\r\n"))
      return;
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    Requests.append(path + QLatin1Char(' ') +
                    QString::fromLatin1(request.mid(request.indexOf("User-Agent:")).split('\r').value(0)));
    FPending.remove(Socket);
    const TRoute route = Routes.value(path, TRoute{404, QByteArray("missing")});
    const qsizetype length = route.Held ? route.Body.size() * 100 : route.Body.size();
    Socket->write("HTTP/1.1 " + QByteArray::number(route.Status) + " X\r\nContent-Length: " +
                  QByteArray::number(length) + "\r\nConnection: close\r\n\r\n" + route.Body);
    if (!route.Held)
      Socket->disconnectFromHost();
    else
      connect(Socket, &QTcpSocket::bytesWritten, this, [this, Socket] {
        if (Socket->bytesToWrite() == 0)
          ++HeldSent;
      });
  }

  QTcpServer FServer;
  QMap<QTcpSocket*, QByteArray> FPending;
};

class TUpdateCheckTest : public TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    FOldBase = TProgramServerUtils::ServerBaseUrl();
    TProgramServerUtils::SetServerBaseUrl(Server.BaseUrl());
  }
  void TearDown() override
  {
    TProgramServerUtils::SetServerBaseUrl(FOldBase);
    TEnvironmentTest::TearDown();
  }

  TFakeReleaseServer Server;

private:
  QUrl FOldBase;
};

TEST(UpdateCheck, PublishedDateReadsMonthDayYearAfterTheParenthesis)
{
  const struct
  {
    const char* Text;
    QDate Expected;
  } cases[] = {
      {"Vantaro 2026.24 (8/22/2026)", QDate(2026, 8, 22)},
      {"  2026.30 (12/1/2026)\r\n", QDate(2026, 12, 1)},
      {"label (with) (9/3/2027)", QDate()},          // after the first "(": four parts
      {"Vantaro 2026.24 (22/8/2026)", QDate()},      // day first: month 22
      {"Vantaro 2026.24 (2/30/2026)", QDate()},      // no such day
      {"Vantaro 2026.24 8/23/2026", QDate()},        // no parenthesis
      {"Vantaro (8/23)", QDate()},                   // two parts
      {"Vantaro (8/x/2026)", QDate()},               // not a number
      {"", QDate()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TProgramServerUtils::PublishedDate(QString::fromUtf8(c.Text)), c.Expected) << c.Text;
  EXPECT_EQ(TProgramServerUtils::BuildDate(), QDate(2026, 8, 22));
}

TEST_F(TUpdateCheckTest, OnlyALaterPublishedDateIsANewRelease)
{
  const struct
  {
    const char* Published;
    bool Newer;
  } cases[] = {{"Vantaro 2026.24 (8/22/2026)", false},
               {"Vantaro 2026.25 (8/23/2026)", true},
               {"Vantaro 2027.01 (1/5/2027)", true},
               {"Vantaro 2026.20 (6/1/2026)", false},
               {"Vantaro 2026.25 (23/8/2026)", false}};
  for (const auto& c : cases) {
    Server.Routes[QStringLiteral("/release/version.txt")] = {200, QByteArray(c.Published)};
    EXPECT_EQ(TProgramServerUtils::NewProgramVersionExists(), c.Newer) << c.Published;
  }
  ASSERT_FALSE(Server.Requests.isEmpty());
  EXPECT_TRUE(Server.Requests.constFirst().endsWith(QStringLiteral("User-Agent: Mozilla/5.0")))
      << Server.Requests.constFirst().toStdString();
}

TEST_F(TUpdateCheckTest, AFailedCheckIsNoNewReleaseAndSaysWhy)
{
  QString error = QStringLiteral("stale");
  Server.Routes[QStringLiteral("/release/version.txt")] = {200, QByteArray("Vantaro 2026.24 (8/22/2026)")};
  EXPECT_FALSE(TProgramServerUtils::NewProgramVersionExists(&error));
  EXPECT_TRUE(error.isEmpty()) << "a check made: " << error.toStdString();
  // An HTTP error whose body would otherwise read as a newer date; a page
  // that is no version text.
  for (const auto& [status, body] : {std::pair{500, QByteArray("(1/1/2030)")}, std::pair{200, QByteArray("<html>")}}) {
    Server.Routes[QStringLiteral("/release/version.txt")] = {status, body};
    EXPECT_FALSE(TProgramServerUtils::NewProgramVersionExists(&error));
    EXPECT_FALSE(error.isEmpty()) << status;
  }
  // Nobody listening.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  TProgramServerUtils::SetServerBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
  EXPECT_FALSE(TProgramServerUtils::NewProgramVersionExists());
  EXPECT_FALSE(TProgramServerUtils::NewProgramVersionExists(&error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(TUpdateCheckTest, TheCheckCommandWaitsAsABusyOperationAndTellsTheLatestReleaseOnlyFromAnAnswer)
{
  Vantaro::Shared::ProgramConfig->Behaviour.ShowWelcomePage = false;
  const QString project = HomePath() + QStringLiteral("/Projects/Hello");
  ASSERT_TRUE(Vantaro::Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/examples/Hello"), project));
  TVtIdeMainForm window;
  ASSERT_TRUE(window.Created());
  window.show();
  QCoreApplication::processEvents();

  // The latest release.
  Server.Routes[QStringLiteral("/release/version.txt")] = {200, QByteArray("Vantaro 2026.24 (8/22/2026)")};
  window.CheckForUpdates();
  EXPECT_EQ(Dialog->Texts,
            QStringList{QStringLiteral("Congratulations! You are using the latest version of the product.")});

  // A server that stalls: the wait lets messages through, and meanwhile a
  // second start's request to open a project waits for it, as a close does.
  Dialog->Texts.clear();
  Server.Routes[QStringLiteral("/release/version.txt")] = {200, QByteArray("Vantaro"), true};
  bool busy = false, openedDuringCheck = true, checkEnded = false, wentOnAfterCancel = false;
  QTimer::singleShot(300, &window, [&] {
    busy = window.BusyOperations()->Captions() == QStringList{QStringLiteral("Search for new releases")};
    window.JvAppInstancesCmdLineReceived({project + QStringLiteral("/Hello.kov")});
    openedDuringCheck = !AppsModule->AppsList().isEmpty();
    // Closing now asks to cancel the check; No keeps it going.
    Dialog->Answers = {Vantaro::Shared::ModalResult::No};
    window.close();
    EXPECT_TRUE(window.isVisible());
    // What the close's Yes does: the check stops at once. Its transfer's
    // own time-out would end it too, and silently as well; a timer started
    // now can only fire in a later round of the check's wait, which a
    // cancelled check leaves in the round that cancelled it.
    window.BusyOperations()->CancelAll();
    QTimer::singleShot(1, &window, [&] { wentOnAfterCancel = !checkEnded; });
  });
  window.CheckForUpdates();
  checkEnded = true;
  EXPECT_FALSE(wentOnAfterCancel) << "the check went on after its cancel";
  EXPECT_TRUE(busy);
  EXPECT_FALSE(openedDuringCheck);
  ASSERT_EQ(Dialog->Texts.size(), 1) << "a cancelled check says nothing more: " << Dialog->Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Dialog->Texts.constFirst(),
            QStringLiteral("Search for new releases is still running. Do you want to cancel it and close the program?"));
  EXPECT_TRUE(WaitUntil([] { return AppsModule->AppsList().size() == 1; })) << "opened once the check ended";
  for (TAppModule* app : AppsModule->AppsList())
    app->SetIsModified(false);
  window.close();
}

TEST_F(TUpdateCheckTest, DialogShowsTheHistoryAndSavesTheWholeInstaller)
{
  Server.Routes[QStringLiteral("/release/history.txt")] = {200, QByteArray("2026.25\n- Faster compiles\n")};
  const QByteArray installer(200000, 'x');
  Server.Routes[QStringLiteral("/release/Vantaro64")] = {200, installer};
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("Vantaro64"));

  TNewVersionInfoForm form;
  EXPECT_FALSE(form.DownloadButton()->isEnabled());
  EXPECT_TRUE(form.HistoryMemo()->toPlainText().contains(QStringLiteral("getting the latest changes now")));
  form.DownloadHistory();
  EXPECT_EQ(form.HistoryMemo()->toPlainText(), QStringLiteral("2026.25\n- Faster compiles\n"));
  ASSERT_TRUE(form.DownloadButton()->isEnabled());

  form.OnChooseReleasePath = [&target](TNewVersionInfoForm*) { return target; };
  form.DownloadRelease();
  EXPECT_TRUE(form.IsDownloading());
  EXPECT_FALSE(form.DownloadButton()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.IsDownloading(); }, Vantaro::Tests::WaitTimeoutMs));
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.DownloadedReleasePath(), target);
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), installer);
}

TEST_F(TUpdateCheckTest, DialogClosesAfterAnErrorWhenTheHistoryIsMissing)
{
  TNewVersionInfoForm form;
  form.DownloadHistory();
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_TRUE(Dialog->Texts.constFirst().startsWith(
      QStringLiteral("\rSorry, an error occurs and the program cannot retrieve the latest changes.\r\r"
                     "Please, check if your computer is connected to Internet.\r\rError message:\r\r")));
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.DownloadButton()->isEnabled());
}

TEST_F(TUpdateCheckTest, CancellingTheDownloadDeletesTheChosenFileAndKeepsTheDialogOpen)
{
  Server.Routes[QStringLiteral("/release/history.txt")] = {200, QByteArray("history")};
  Server.Routes[QStringLiteral("/release/Vantaro64")] = {200, QByteArray(4096, 'x'), true};
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("Vantaro64"));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older installer");
  }

  TNewVersionInfoForm form;
  form.show();
  form.DownloadHistory();
  form.OnChooseReleasePath = [&target](TNewVersionInfoForm*) { return target; };
  form.DownloadRelease();
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return Server.Requests.size() == 2 && Server.Requests.last().startsWith(QStringLiteral("/release/Vantaro64")); },
      Vantaro::Tests::WaitTimeoutMs));
  // The part the server sends has gone out; the rest never comes.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Server.HeldSent == 1; }, Vantaro::Tests::WaitTimeoutMs));
  ASSERT_TRUE(form.IsDownloading());
  // Closing is refused while the installer downloads.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());

  form.CancelClick();
  EXPECT_FALSE(form.IsDownloading());
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(form.DownloadButton()->isEnabled());
  EXPECT_FALSE(form.ProgressBar()->isVisible());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(Dialog->Texts.contains(QStringLiteral("The download has been cancelled.")));
  // Not downloading any more: Cancel now closes the dialog.
  form.CancelClick();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible());
}

} // namespace OWN
} // namespace
