#include "ollama/streamedpost.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <exception>

namespace Vantaro::Ollama {

namespace {
namespace OWN {

void StartTimer(QTimer& Timer, qint32 Ms)
{
  if (Ms > 0)
    Timer.start(Ms);
}

} // namespace OWN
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
  // The answer read so far: bytes before Consumed were handed over, and
  // [Consumed, Scanned) holds no line feed, so each byte is searched once.
  QByteArray pending;
  qsizetype consumed = 0;
  qsizetype scanned = 0;
  bool ended = false;
  bool inPump = false;
  bool statusKnown = false;
  bool requestSent = false;
  bool replyFinished = false;
  // Lines may have been handed over since OnWaiting was last called.
  bool pumpedSinceWait = false;
  std::exception_ptr failure;
  // Starts the next slice once the loop has turned.
  QTimer sliceTimer;
  sliceTimer.setSingleShot(true);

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
  auto tooLong = [&] {
    outcome.TooLong = true;
    end(false);
  };
  // After a slice: the silence of the server counts from the moment every
  // byte it sent has been handed over, and a finished answer ends the loop
  // then.
  auto afterPump = [&] {
    if (ended)
      return;
    if (sliceTimer.isActive()) {
      responseTimer.stop();
      return;
    }
    if (replyFinished) {
      loop.quit();
      return;
    }
    if (!requestSent)
      return;
    OWN::StartTimer(responseTimer, ResponseTimeoutMs);
    if (OnWaiting && pumpedSinceWait) {
      pumpedSinceWait = false;
      try {
        OnWaiting();
      } catch (...) {
        failure = std::current_exception();
        end(false);
      }
    }
  };
  auto sent = [&] {
    connectionTimer.stop();
    requestSent = true;
    if (!inPump)
      afterPump();
  };
  // Reads everything the reply holds and hands over the complete lines, a
  // slice at a time. Re-entered from a handler that lets messages through,
  // it returns at once: the outer call goes on when the handler is done, so
  // lines are never handed over out of order or from inside each other.
  auto pump = [&] {
    if (inPump || ended)
      return;
    inPump = true;
    pumpedSinceWait = true;
    // Busy with what arrived, not waiting: a handler that lets messages
    // through must not see the server's silence run out meanwhile.
    responseTimer.stop();
    try {
      qsizetype budget = SliceBytes;
      while (!ended) {
        if (reply->bytesAvailable() > 0) {
          noteStatus();
          // What was handed over goes once it is half the buffer: each
          // byte is moved a bounded number of times.
          if (consumed > 0 && consumed >= pending.size() / 2) {
            pending.remove(0, consumed);
            scanned -= consumed;
            consumed = 0;
          }
          pending += reply->readAll();
        }
        if (outcome.HttpStatus >= 400) {
          // An error answer is collected whole, up to the same bound.
          if (pending.size() > MaxLineBytes)
            tooLong();
          if (reply->bytesAvailable() == 0)
            break;
          continue;
        }
        const qsizetype lineEnd = pending.indexOf('\n', scanned);
        if (lineEnd < 0) {
          scanned = pending.size();
          if (scanned - consumed > MaxLineBytes)
            tooLong();
          else if (reply->bytesAvailable() == 0)
            break;
          continue;
        }
        if (lineEnd - consumed > MaxLineBytes) {
          tooLong();
          continue;
        }
        if (budget <= 0) {
          sliceTimer.start(0);
          break;
        }
        const QByteArray line = pending.mid(consumed, lineEnd - consumed);
        consumed = lineEnd + 1;
        scanned = consumed;
        budget -= line.size() + 1;
        if (!Handler(line))
          end(true);
      }
    } catch (...) {
      failure = std::current_exception();
      end(false);
    }
    inPump = false;
    afterPump();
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
    if (!sliceTimer.isActive())
      pump();
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
    replyFinished = true;
    if (!inPump && !sliceTimer.isActive())
      pump();
  });
  QObject::connect(&sliceTimer, &QTimer::timeout, &loop, [&] { pump(); });
  QObject::connect(&connectionTimer, &QTimer::timeout, &loop, [&] {
    outcome.TimedOut = TTimeout::Connection;
    end(false);
  });
  QObject::connect(&responseTimer, &QTimer::timeout, &loop, [&] {
    outcome.TimedOut = TTimeout::Response;
    end(false);
  });
  QObject::connect(&graceTimer, &QTimer::timeout, &loop, [&] { end(true); });

  OWN::StartTimer(connectionTimer, ConnectionTimeoutMs);
  if (!reply->isFinished())
    loop.exec(QEventLoop::AllEvents);
  else
    replyFinished = true;

  QObject::disconnect(reply, nullptr, &loop, nullptr);
  connectionTimer.stop();
  responseTimer.stop();
  graceTimer.stop();
  sliceTimer.stop();
  // An answer that finished before the loop ran, or whose last slice the
  // loop's end cut short, is handed over here, to its end.
  while (!ended && (reply->bytesAvailable() > 0 ||
                    (outcome.HttpStatus < 400 && pending.indexOf('\n', scanned) >= 0))) {
    pump();
    sliceTimer.stop();
  }
  noteStatus();
  if (ended) {
    if (!reply->isFinished())
      reply->abort();
  } else {
    const QByteArray rest = pending.mid(consumed);
    if (outcome.HttpStatus >= 400)
      outcome.ErrorBody = rest;
    else
      outcome.Remainder = rest;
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
