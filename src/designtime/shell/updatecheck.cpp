/*
 * Compares a date published on a web server with the program's own and, in a dialog, shows the
 * release history and saves the installer. The version check and the history go through one
 * blocking fetch that spins a nested event loop; the installer is transferred asynchronously and
 * reported through signals. In the dialog, showing starts a timer, the timer fetches the history,
 * and a fetched history enables the download button. Two flags, one for a running download and one
 * for its cancellation, decide whether the dialog may close and what becomes of the file.
 */
#include "designtime/shell/updatecheck.h"

#include "designtime/widgets/formutils.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programversion.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Returned by reference because the setter assigns through it; the three file addresses are
// derived from it on each call, so a change affects the next request.
QUrl& BaseUrl()
{
  static QUrl url(QStringLiteral("https://www.quorvel.com/vantaro/release/"));
  return url;
}

// The transfer of the update check under way; null when none runs.
QPointer<QNetworkReply>& CheckReply()
{
  static QPointer<QNetworkReply> reply;
  return reply;
}

QNetworkRequest MakeRequest(const QUrl& Url)
{
  QNetworkRequest request(Url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0"));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // This limit counts time without progress, not total time, so a long transfer survives as long
  // as bytes keep moving.
  request.setTransferTimeout(5000);
  return request;
}

} // namespace OWN
} // namespace

QDate TProgramServerUtils::BuildDate() { return Shared::ProgramReleaseDate(); }

QUrl TProgramServerUtils::ServerBaseUrl() { return OWN::BaseUrl(); }

void TProgramServerUtils::SetServerBaseUrl(const QUrl& Url) { OWN::BaseUrl() = Url; }

// Resolving replaces whatever follows the last slash of the base path: "/a/b/" gives
// "/a/b/version.txt", while "/a/b" would give "/a/version.txt".
QUrl TProgramServerUtils::VersionUrl() { return OWN::BaseUrl().resolved(QUrl(QStringLiteral("version.txt"))); }

QUrl TProgramServerUtils::HistoryUrl() { return OWN::BaseUrl().resolved(QUrl(QStringLiteral("history.txt"))); }

QUrl TProgramServerUtils::DownloadUrl() { return OWN::BaseUrl().resolved(QUrl(QStringLiteral("Vantaro64"))); }

QDate TProgramServerUtils::PublishedDate(const QString& VersionText)
{
  const QString text = VersionText.trimmed();
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open < 0)
    return {};
  // With "R2 (3/15/2024)" the text after the bracket is "3/15/2024)", which becomes the parts 3,
  // 15 and 2024. Text behind the closing bracket stays in the last part, so "(3/15/2024) beta"
  // fails as a number and gives a null date.
  const QStringList parts = text.mid(open + 1).remove(QLatin1Char(')')).split(QLatin1Char('/'));
  if (parts.size() != 3)
    return {};
  bool okMonth = false, okDay = false, okYear = false;
  const int month = parts[0].trimmed().toInt(&okMonth);
  const int day = parts[1].trimmed().toInt(&okDay);
  const int year = parts[2].trimmed().toInt(&okYear);
  if (!okMonth || !okDay || !okYear)
    return {};
  // Numbers alone are not enough: 2/30/2024 parses but is no calendar day, so it ends as a null
  // date.
  const QDate date(year, month, day);
  return date.isValid() ? date : QDate();
}

bool TProgramServerUtils::Get(const QUrl& Url, QByteArray& Data, QString& Error)
{
  return Get(Url, Data, Error, nullptr);
}

// Blocks the caller until the reply finishes, fails or is aborted. Data is written only on success
// and Error only on failure, so the caller must initialise both.
bool TProgramServerUtils::Get(const QUrl& Url, QByteArray& Data, QString& Error, QPointer<QNetworkReply>* Running)
{
  QNetworkAccessManager network;
  QNetworkReply* reply = network.get(OWN::MakeRequest(Url));
  if (Running)
    *Running = reply;
  // The loop is also the context of the abort timer below, so leaving this method discards the
  // timer before it could touch the deleted reply.
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The transfer time-out does not cover a connection that never starts.
  QTimer::singleShot(10000, &loop, [reply] { reply->abort(); });
  // A reply that has already finished will not emit its signal again, so entering the loop then
  // would wait for a quit that never comes. User input is held back meanwhile, but timers and
  // network events still run, so other code can be entered during the call.
  if (!reply->isFinished())
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  const bool ok = reply->error() == QNetworkReply::NoError;
  if (ok)
    Data = reply->readAll();
  else
    Error = reply->errorString();
  // Direct deletion works here because the loop has returned and no signal of the reply is being
  // handled. A QPointer passed as Running becomes null by itself.
  delete reply;
  return ok;
}

bool TProgramServerUtils::NewProgramVersionExists(QString* Error)
{
  QString error;
  bool newer = false;
  try {
    QByteArray data;
    // The version file's transfer is the one AbortCheck stops.
    if (Get(VersionUrl(), data, error, &OWN::CheckReply())) {
      const QDate published = PublishedDate(QString::fromUtf8(data));
      // A page that is no version text (a portal's login page, say) tells
      // nothing about the releases either.
      if (!published.isValid())
        error = Shared::Translate(QStringLiteral("The release server did not send a version text."));
      // The comparison is strict: a release published on the build date itself is not newer.
      newer = published.isValid() && published > BuildDate();
    }
  } catch (const std::exception& E) {
    error = QString::fromLocal8Bit(E.what());
  } catch (...) {
    error = Shared::Translate(QStringLiteral("Unknown error"));
  }
  // Written on every path, so a text left from an earlier call is replaced, by an empty one on
  // success.
  if (Error)
    *Error = error;
  return newer;
}

void TProgramServerUtils::AbortCheck()
{
  // Aborting makes the reply emit finished, which quits the loop inside Get; the check then
  // returns false with the abort's error text. History and installer transfers are not registered
  // here and keep running.
  if (QNetworkReply* reply = OWN::CheckReply())
    reply->abort();
}

TNewVersionInfoForm::TNewVersionInfoForm(QWidget* Parent)
  : QDialog(Parent)
{
  setObjectName(QStringLiteral("NewVersionInfoForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("New release found!")));
  resize(560, 460);
  auto* layout = new QVBoxLayout(this);
  auto* tip = new QLabel(
      Shared::Translate(QStringLiteral("A new release of Quorvel Vantaro has been found. You can read about the program history "
                               "with the last release changes. After read the last changes you can proceed to download "
                               "and install the new product release.")),
      this);
  tip->setWordWrap(true);
  layout->addWidget(tip);
  layout->addWidget(new QLabel(Shared::Translate(QStringLiteral("Latest changes")), this));
  FHistoryMemo = new QPlainTextEdit(this);
  FHistoryMemo->setObjectName(QStringLiteral("HistoryMemo"));
  FHistoryMemo->setReadOnly(true);
  FHistoryMemo->setPlainText(
      QStringLiteral("\n") +
      Shared::Translate(QStringLiteral("A new product release has been found and the program is getting the latest changes now...")));
  layout->addWidget(FHistoryMemo, 1);
  FProgressBar = new QProgressBar(this);
  FProgressBar->setVisible(false);
  layout->addWidget(FProgressBar);
  auto* buttons = new QHBoxLayout();
  FDownloadButton = new QPushButton(Shared::Translate(QStringLiteral("Download the latest release")), this);
  FDownloadButton->setDefault(true);
  // Stays disabled until the history has arrived.
  FDownloadButton->setEnabled(false);
  FCancelButton = new QPushButton(Shared::Translate(QStringLiteral("Cancel")), this);
  FHelpButton = new QPushButton(Shared::Translate(QStringLiteral("Help")), this);
  buttons->addStretch(1);
  buttons->addWidget(FDownloadButton);
  buttons->addWidget(FCancelButton);
  buttons->addWidget(FHelpButton);
  layout->addLayout(buttons);
  connect(FDownloadButton, &QPushButton::clicked, this, [this] { DownloadRelease(); });
  connect(FCancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(FHelpButton, &QPushButton::clicked, this, [this] {
    if (OnShowHelpTopic)
      OnShowHelpTopic(this, QStringLiteral("ide-new-releases.html"));
  });

  FNetwork = new QNetworkAccessManager(this);
  FHistoryTimer = new QTimer(this);
  FHistoryTimer->setSingleShot(true);
  // The history fetch blocks its caller, so the delay lets the dialog appear with its waiting text
  // first.
  FHistoryTimer->setInterval(500);
  connect(FHistoryTimer, &QTimer::timeout, this, [this] { DownloadHistory(); });
}

TNewVersionInfoForm::~TNewVersionInfoForm()
{
  // The abort runs ReleaseFinished while the form's members still exist; the flag set before it
  // keeps that handler from saving or accepting.
  if (FReleaseReply) {
    FCancelDownload = true;
    FReleaseReply->abort();
  }
}

void TNewVersionInfoForm::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (Shared::ProgramConfig)
    TVclUtils::RestoreFormPosition(this, Shared::ProgramConfig->NewVersionInfoForm.Position);
  FHistoryTimer->start();
}

void TNewVersionInfoForm::DownloadHistory()
{
  // Stopping the timer keeps a direct call from being followed by a second fetch.
  FHistoryTimer->stop();
  QByteArray data;
  QString error;
  bool ok = false;
  {
    // The inner block ends the busy object's life before an error message can open.
    const TWaitCursor busy;
    ok = TProgramServerUtils::Get(TProgramServerUtils::HistoryUrl(), data, error);
  }
  if (ok) {
    FHistoryMemo->setPlainText(QString::fromUtf8(data));
    FDownloadButton->setEnabled(true);
    return;
  }
  const QString cr = QStringLiteral("\r");
  if (Shared::I18nModule)
    Shared::I18nModule->MessageDlg().ShowError(
        cr + Shared::Translate(QStringLiteral("Sorry, an error occurs and the program cannot retrieve the latest changes.")) +
        cr + cr + Shared::Translate(QStringLiteral("Please, check if your computer is connected to Internet.")) + cr + cr +
        Shared::Translate(QStringLiteral("Error message:")) + cr + cr + error);
  reject();
}

void TNewVersionInfoForm::DownloadRelease()
{
  if (FIsDownloading)
    return;
  QString path;
  if (OnChooseReleasePath) {
    path = OnChooseReleasePath(this);
  } else {
    QFileDialog dialog(this, Shared::Translate(QStringLiteral("Save the new release")),
                       QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Save the new release")));
    dialog.setNameFilter(Shared::Translate(QStringLiteral("Executable files")) + QStringLiteral(" (*)"));
    dialog.selectFile(QStringLiteral("Vantaro64"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().constFirst();
  }
  // Leaving here changes no state, so the button stays usable for another try.
  if (path.isEmpty())
    return;
  FDownloadedReleasePath = path;
  FDownloadButton->setEnabled(false);
  FIsDownloading = true;
  // A cancelled attempt leaves this flag set; without the reset, the first progress signal would
  // abort the new transfer.
  FCancelDownload = false;
  FReleaseReply = FNetwork->get(OWN::MakeRequest(TProgramServerUtils::DownloadUrl()));
  // The whole installer may take long: only a stalled transfer times out.
  FReleaseReply->setParent(this);
  connect(FReleaseReply, &QNetworkReply::downloadProgress, this, &TNewVersionInfoForm::Progress);
  connect(FReleaseReply, &QNetworkReply::finished, this, &TNewVersionInfoForm::ReleaseFinished);
}

void TNewVersionInfoForm::Progress(qint64 Received, qint64 Total)
{
  if (FCancelDownload) {
    if (FReleaseReply)
      FReleaseReply->abort();
    return;
  }
  // Qt reports -1 when the server gives no size; the bar then stays hidden.
  if (Total > 0) {
    FProgressBar->setVisible(true);
    // The bar takes int values: a total of 3000000000 is capped at 2147483647 instead of
    // overflowing.
    FProgressBar->setMaximum(int(qMin<qint64>(Total, INT_MAX)));
    FProgressBar->setValue(int(qMin<qint64>(Received, INT_MAX)));
  }
}

void TNewVersionInfoForm::ReleaseFinished()
{
  QNetworkReply* reply = FReleaseReply;
  // Cleared first, so that the form no longer refers to a finished reply; the local copy serves
  // the rest of the method.
  FReleaseReply = nullptr;
  FProgressBar->setVisible(false);
  bool saved = false;
  if (reply && !FCancelDownload && reply->error() == QNetworkReply::NoError) {
    // Written only once the whole installer has arrived: a failed transfer
    // leaves no partial file behind.
    QSaveFile file(FDownloadedReleasePath);
    saved = file.open(QIODevice::WriteOnly) && file.write(reply->readAll()) >= 0 && file.commit();
    if (saved)
      QFile::setPermissions(FDownloadedReleasePath,
                            QFile::permissions(FDownloadedReleasePath) | QFile::ExeOwner | QFile::ExeUser);
  } else if (FCancelDownload && QFile::exists(FDownloadedReleasePath)) {
    // The user gave up the release: an older file of that name goes too.
    QFile::remove(FDownloadedReleasePath);
  }
  // This runs inside the reply's own signal, so deletion has to wait for the event loop.
  if (reply)
    reply->deleteLater();
  FDownloadButton->setEnabled(true);
  // Must precede accept(), because done() ignores every result while a download is marked as
  // running. If saving failed, the dialog stays open with its button enabled again.
  FIsDownloading = false;
  if (saved)
    accept();
}

void TNewVersionInfoForm::CancelClick()
{
  // During a download the first click only stops the transfer and leaves the dialog open; a click
  // when idle closes it.
  if (FIsDownloading) {
    FCancelDownload = true;
    if (FReleaseReply)
      FReleaseReply->abort(); // ReleaseFinished runs within abort()
    if (Shared::I18nModule)
      Shared::I18nModule->MessageDlg().ShowInformation(Shared::Translate(QStringLiteral("The download has been cancelled.")));
    FProgressBar->setVisible(false);
    return;
  }
  reject();
}

void TNewVersionInfoForm::closeEvent(QCloseEvent* Event)
{
  if (FIsDownloading) {
    Event->ignore();
    return;
  }
  QDialog::closeEvent(Event);
}

// Escape and reject() arrive here without a close event, so the download guard is needed in both
// places. The position is stored before the base class hides the window.
void TNewVersionInfoForm::done(int Result)
{
  if (FIsDownloading)
    return;
  if (Shared::ProgramConfig)
    TVclUtils::StoreFormPosition(this, Shared::ProgramConfig->NewVersionInfoForm.Position);
  QDialog::done(Result);
}

} // namespace Vantaro::Designtime
