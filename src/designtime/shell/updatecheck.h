#pragma once

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Vantaro::Designtime {

// Asks the maker's web server whether a newer release than this program
// exists. The server publishes three files under one base address: the
// version text ("<label> (M/D/YYYY)"), the release history (plain text) and
// the installer.
class TProgramServerUtils
{
public:
  // The program's build date, against which the published date is compared.
  static QDate BuildDate();

  // The server's base address (ends with '/'). Tests point it at a local
  // server; the program never changes it.
  static QUrl ServerBaseUrl();
  static void SetServerBaseUrl(const QUrl& Url);
  static QUrl VersionUrl();
  static QUrl HistoryUrl();
  static QUrl DownloadUrl();

  // The release date of a version text: the part after the first "(", with
  // every ")" removed, read as month/day/year. A null date when the text
  // has no "(", not exactly three parts, a part that is no number or an
  // impossible date.
  static QDate PublishedDate(const QString& VersionText);

  // True exactly when the published date is later than the build date. A
  // failure of any kind (connection, time-out, HTTP error, format) counts as
  // no newer release; it never raises. Error, when given, is emptied when
  // the check could be made and otherwise says why it could not: "no newer
  // release" is then no answer, and must not be told as one.
  static bool NewProgramVersionExists(QString* Error = nullptr);
  // Stops the transfer of the check under way at once (the check fails).
  static void AbortCheck();

  // Fetches Url (redirects followed, user agent "Mozilla/5.0", 5 s time-outs)
  // while the event loop runs. On failure returns false and sets Error.
  static bool Get(const QUrl& Url, QByteArray& Data, QString& Error);

private:
  // Running, when given, holds the transfer while it runs.
  static bool Get(const QUrl& Url, QByteArray& Data, QString& Error, QPointer<QNetworkReply>* Running);
};

// The "New release found!" dialog: shows the release history and saves the
// installer. Ends with Accepted exactly when the installer was saved
// (DownloadedReleasePath() then names the file). It refuses to close while
// downloading.
class TNewVersionInfoForm : public QDialog
{
  Q_OBJECT

public:
  explicit TNewVersionInfoForm(QWidget* Parent = nullptr);
  ~TNewVersionInfoForm() override;

  QString DownloadedReleasePath() const { return FDownloadedReleasePath; }
  bool IsDownloading() const { return FIsDownloading; }
  QPlainTextEdit* HistoryMemo() const { return FHistoryMemo; }
  QPushButton* DownloadButton() const { return FDownloadButton; }
  QPushButton* CancelButton() const { return FCancelButton; }
  QProgressBar* ProgressBar() const { return FProgressBar; }

  // Starts the history download (the 500 ms timer of the showing does it).
  void DownloadHistory();
  // The "Download the latest release" button.
  void DownloadRelease();
  // The "Cancel" button.
  void CancelClick();

  // Chooses the file to save the installer to; empty = cancelled. Default:
  // the save dialog, starting in the desktop folder.
  std::function<QString(TNewVersionInfoForm* Sender)> OnChooseReleasePath;
  // The "Help" button (the help topic "ide-new-releases.html").
  std::function<void(TNewVersionInfoForm* Sender, const QString& Topic)> OnShowHelpTopic;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void done(int Result) override;

private:
  void Progress(qint64 Received, qint64 Total);
  void ReleaseFinished();

  bool FIsDownloading = false;
  bool FCancelDownload = false;
  QString FDownloadedReleasePath;

  QPlainTextEdit* FHistoryMemo;
  QProgressBar* FProgressBar;
  QPushButton* FDownloadButton;
  QPushButton* FCancelButton;
  QPushButton* FHelpButton;
  QTimer* FHistoryTimer;
  QNetworkAccessManager* FNetwork;
  QPointer<QNetworkReply> FReleaseReply;
};

} // namespace Vantaro::Designtime
