#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

namespace Vantaro::Ollama {

class TStreamedPost;

// Receives the error text the server sent instead of an answer.
using TResponseErrorProc = std::function<void(const QString& ErrorText)>;

using TCustomHeaders = QList<std::pair<QString, QString>>;

// The HTTP side of every request to an Ollama server: a blocking POST whose
// answer (one JSON object per line) is handed to the derived request chunk by
// chunk, a stop flag, the time-outs and the server's error answers.
class TOllamaRequest
{
public:
  // ApiUrl is the base of the API and should end with a slash ("chat" is
  // appended to it as it is).
  explicit TOllamaRequest(const QString& ApiUrl, const TCustomHeaders& CustomHeaders = {});
  virtual ~TOllamaRequest();
  TOllamaRequest(const TOllamaRequest&) = delete;
  TOllamaRequest& operator=(const TOllamaRequest&) = delete;

  QString ApiUrl() const { return FApiUrl; }
  void SetApiUrl(const QString& Value) { FApiUrl = Value; }
  // Seconds.
  qint32 SendTimeout() const { return FSendTimeout; }
  void SetSendTimeout(qint32 Value) { FSendTimeout = Value; }
  qint32 ConnectionTimeout() const { return FConnectionTimeout; }
  void SetConnectionTimeout(qint32 Value) { FConnectionTimeout = Value; }
  qint32 ResponseTimeout() const { return FResponseTimeout; }
  void SetResponseTimeout(qint32 Value) { FResponseTimeout = Value; }

  // True from the start of a POST until it has ended, whatever the outcome.
  bool IsRunning() const { return FIsRunning; }
  // Stop asked during the last (or the running) exchange; reset when the next
  // one starts.
  bool Stopped() const { return FStopped; }

  // Asks the running exchange to stop: the next chunk is still delivered, with
  // the stop flag set, and the transfer ends there. A server that sends
  // nothing more is cut off after StopGraceMs.
  void Stop();

  static constexpr qint32 StopGraceMs = 1500;

  // Called, during an exchange, each time every chunk that arrived has been
  // delivered and the request waits for the server (TStreamedPost::OnWaiting).
  void SetOnWaiting(std::function<void()> Value) { FOnWaiting = std::move(Value); }

protected:
  // Called with each chunk of the answer, in order. Abort starts as the stop
  // flag on entry; setting it ends the transfer after this chunk.
  using TChunkHandler = std::function<void(const QJsonObject& Chunk, bool& Abort)>;

  // Posts Body (UTF-8 JSON) to Url and blocks until the exchange has ended,
  // letting window messages through. Raises EOllamaError when the server
  // cannot be reached or times out, when it answers with an HTTP error that is
  // not an error object, with a line that is not UTF-8 text or not a JSON
  // object, or when it ends the answer before its last chunk ("done": true);
  // an error object ({"error": "..."}) goes to FResponseErrorProc, or raises
  // when none is set. Raises EAnswerRefused when a line of the answer is
  // longer than TAnswerGate::MaxLineBytes. After a stop nothing more is
  // reported.
  void Post(const QString& Url, const QByteArray& Body, const TChunkHandler& Handler);

  bool FStopped = false;
  // Whether the running request asked for a streamed answer; the derived
  // request sets it before it posts.
  bool FStreamed = false;
  bool FIsRunning = false;
  // The message contents of the running answer, in order; emptied when an
  // exchange starts, so it holds one answer only.
  QString FCompleteResponse;
  TResponseErrorProc FResponseErrorProc;

private:
  // Hands one line of the answer over; false ends the transfer.
  bool DeliverLine(const QByteArray& Line, const TChunkHandler& Handler);
  // An error object from the server; false when it is not one.
  bool ReportServerError(const QJsonObject& Answer);

  // The running exchange delivered its last chunk ("done": true).
  bool FLastChunkSeen = false;

  qint32 FSendTimeout = 5;
  qint32 FConnectionTimeout = 5;
  qint32 FResponseTimeout = 300;
  QString FApiUrl;
  TCustomHeaders FCustomHeaders;
  std::function<void()> FOnWaiting;
  // The exchange under way, so that Stop can cut a stalled one off.
  std::unique_ptr<TStreamedPost> FTransfer;
};

} // namespace Vantaro::Ollama
