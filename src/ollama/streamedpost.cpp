#include "ollama/streamedpost.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <exception>

namespace Vantaro::Ollama {

namespace {

void StartTimer(QTimer& Timer, qint32 Ms)
{
  if (Ms > 0)
    Timer.start(Ms);
}

} // namespace

TStreamedPost::TOutcome TStreamedPost::Run(const QNetworkRequest& Request, const QByteArray& Body,
                                           const TLineHandler& Handler)
{
  TOutcome outcome;
  // A client of its own per exchange: nothing of one run (connections,
  // cookies, a half-read answer) can leak into the next.
  QNetworkAccessManager manager;
  QEventLoop loop;
  QTimer connectionTimer;
  QTimer responseTimer;
  QTimer graceTimer;
  connectionTimer.setSingleShot(true);
  responseTimer.setSingleShot(true);
  graceTimer.setSingleShot(true);

  FRunning = true;
  FGraceTimer = &graceTimer;
  struct TResetOnExit
  {
    TStreamedPost* Self;
    ~TResetOnExit()
    {
      Self->FRunning = false;
      Self->FGraceTimer = nullptr;
    }
  } resetOnExit{this};

  QNetworkReply* reply = manager.post(Request, Body);
  QByteArray pending;
  bool ended = false;
  bool inPump = false;
  bool statusKnown = false;
  std::exception_ptr failure;

  auto end = [&](bool OnPurpose) {
    if (ended)
      return;
    ended = true;
    outcome.Ended = OnPurpose;
    loop.quit();
  };
  auto noteStatus = [&] {
    if (statusKnown)
      return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
      return;
    statusKnown = true;
    outcome.HttpStatus = status.toInt();
  };
  auto sent = [&] {
    connectionTimer.stop();
    if (!ended)
      StartTimer(responseTimer, ResponseTimeoutMs);
  };
  // Reads everything the reply holds and hands over each complete line.
  // Re-entered from a handler that lets messages through, it returns at once:
  // the outer call picks the new data up when the handler is done, so lines
  // are never handed over out of order or from inside each other.
  auto pump = [&] {
    if (inPump || ended)
      return;
    inPump = true;
    try {
      while (!ended && reply->bytesAvailable() > 0) {
        noteStatus();
        pending += reply->readAll();
        if (outcome.HttpStatus >= 400)
          continue;
        qsizetype lineEnd;
        while (!ended && (lineEnd = pending.indexOf('\n')) >= 0) {
          const QByteArray line = pending.left(lineEnd);
          pending.remove(0, lineEnd + 1);
          if (!Handler(line))
            end(true);
        }
      }
    } catch (...) {
      failure = std::current_exception();
      end(false);
    }
    inPump = false;
  };

  QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 Sent, qint64 Total) {
    if (Total > 0 && Sent >= Total)
      sent();
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    sent();
    noteStatus();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    sent();
    pump();
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, [&] { loop.quit(); });
  QObject::connect(&connectionTimer, &QTimer::timeout, &loop, [&] {
    outcome.TimedOut = TTimeout::Connection;
    end(false);
  });
  QObject::connect(&responseTimer, &QTimer::timeout, &loop, [&] {
    outcome.TimedOut = TTimeout::Response;
    end(false);
  });
  QObject::connect(&graceTimer, &QTimer::timeout, &loop, [&] { end(true); });

  StartTimer(connectionTimer, ConnectionTimeoutMs);
  if (!reply->isFinished())
    loop.exec(QEventLoop::AllEvents);

  QObject::disconnect(reply, nullptr, &loop, nullptr);
  connectionTimer.stop();
  responseTimer.stop();
  graceTimer.stop();
  // The answer may have finished with lines still unread.
  if (!ended)
    pump();
  noteStatus();
  if (ended) {
    if (!reply->isFinished())
      reply->abort();
  } else {
    if (outcome.HttpStatus >= 400)
      outcome.ErrorBody = pending;
    else
      outcome.Remainder = pending;
    // An HTTP error status is an answer, not a transport failure; a lost
    // connection after a good status is one.
    if (reply->error() != QNetworkReply::NoError && outcome.HttpStatus < 400)
      outcome.NetworkError = reply->errorString();
  }
  if (failure)
    std::rethrow_exception(failure);
  return outcome;
}

void TStreamedPost::EndSoon(qint32 GraceMs)
{
  if (FRunning && FGraceTimer && !FGraceTimer->isActive())
    FGraceTimer->start(qMax(0, GraceMs));
}

} // namespace Vantaro::Ollama
