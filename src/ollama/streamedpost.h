#pragma once

#include "ollama/answergate.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QtGlobal>

#include <functional>

class QEventLoop;
class QTimer;

namespace Vantaro::Ollama {

// One blocking HTTP POST whose answer is handed over line by line as it
// arrives, for the AI clients' streamed answers (newline-delimited JSON and
// server-sent events are both line protocols).
//
// Run() spins a local event loop that lets every window message through, so a
// Cancel button can be pressed while it waits; the line handler runs inside
// that loop on the caller's thread. Lines are handed over in slices of about
// SliceBytes, the loop turning between two slices: an answer of megabytes
// that arrives at once keeps the window answering and a Cancel reachable,
// and the time it takes grows with its size only (each byte is looked at a
// fixed number of times). The handler may itself let messages through
// (QCoreApplication::processEvents): data arriving meanwhile waits and is
// handed over, in order, once the handler has returned.
//
// An exception thrown by the handler ends the transfer and leaves Run() after
// the reply has been torn down; nothing propagates through Qt's event loop.
class TStreamedPost
{
public:
  enum class TTimeout { None, Connection, Response };

  struct TOutcome
  {
    // The HTTP status of the answer; 0 when none arrived.
    int HttpStatus = 0;
    // With a status of 400 or more the body is not handed to the line
    // handler: it is collected here whole.
    QByteArray ErrorBody;
    // What was left after the last line break (a final line without one);
    // empty when the transfer was ended early.
    QByteArray Remainder;
    // The transport's error text when the exchange failed below HTTP
    // (connection refused, host not found, connection lost).
    QString NetworkError;
    TTimeout TimedOut = TTimeout::None;
    // The transfer was ended on purpose: the handler returned false or
    // EndSoon() ran out.
    bool Ended = false;
    // The transfer was ended because a line (or an error answer) grew past
    // MaxLineBytes; the rest of the answer was not read.
    bool TooLong = false;
  };

  // Returns false to end the transfer after this line. The line comes without
  // its line feed (a carriage return before it is left in place).
  using TLineHandler = std::function<bool(const QByteArray& Line)>;

  // Time-outs in milliseconds, 0 or less for none. The connection time-out
  // runs until the request has been sent; the response time-out is the
  // longest silence of the server afterwards, counted only while every
  // byte it sent has been handed over (never while lines wait their turn).
  qint32 ConnectionTimeoutMs = 10000;
  qint32 ResponseTimeoutMs = 300000;
  // The longest line, or error answer, taken; a longer one ends the
  // transfer as soon as it is that long (TOutcome::TooLong).
  qsizetype MaxLineBytes = TAnswerGate::MaxLineBytes;
  // The bytes of lines handed over before the loop turns.
  static constexpr qsizetype SliceBytes = 64 * 1024;
  // Called each time every line that arrived has been handed over and the
  // transfer waits for the server to send more: the moment a reader that
  // gathers lines shows what it has.
  std::function<void()> OnWaiting;

  TOutcome Run(const QNetworkRequest& Request, const QByteArray& Body, const TLineHandler& Handler);

  // Ends a running transfer after GraceMs unless it has ended by then: a stop
  // normally takes effect at the next line, which a stalled server may never
  // send. Does nothing when no transfer runs.
  void EndSoon(qint32 GraceMs);

  bool IsRunning() const { return FRunning; }

private:
  bool FRunning = false;
  QTimer* FGraceTimer = nullptr;
};

} // namespace Vantaro::Ollama
