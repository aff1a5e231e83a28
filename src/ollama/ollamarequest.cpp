#include "ollama/ollamarequest.h"

#include "ollama/answergate.h"
#include "ollama/ollamaerror.h"
#include "ollama/streamedpost.h"
#include "ollama/utf8utils.h"
#include "shared/textformat.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkRequest>
#include <QUrl>

namespace Vantaro::Ollama {

namespace {
namespace OWN {

// The start of an answer text for an error message.
QString Excerpt(const QByteArray& Bytes)
{
  constexpr qsizetype MaxChars = 300;
  const QString text = TUTF8NotBoundEncoding::GetString(Bytes).trimmed();
  return text.size() > MaxChars ? text.left(MaxChars) + QStringLiteral("...") : text;
}

} // namespace OWN
} // namespace

TOllamaRequest::TOllamaRequest(const QString& ApiUrl, const TCustomHeaders& CustomHeaders)
    : FApiUrl(ApiUrl), FCustomHeaders(CustomHeaders)
{
}

TOllamaRequest::~TOllamaRequest() = default;

void TOllamaRequest::Stop()
{
  FStopped = true;
  if (FTransfer)
    FTransfer->EndSoon(StopGraceMs);
}

void TOllamaRequest::Post(const QString& Url, const QByteArray& Body, const TChunkHandler& Handler)
{
  FStopped = false;
  FIsRunning = true;
  FLastChunkSeen = false;
  FCompleteResponse.clear();
  struct TEndOfRun
  {
    TOllamaRequest* Self;
    ~TEndOfRun()
    {
      Self->FIsRunning = false;
      Self->FTransfer.reset();
    }
  } endOfRun{this};

  QNetworkRequest request{QUrl(Url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  for (const auto& [name, value] : FCustomHeaders)
    request.setRawHeader(name.toUtf8(), value.toUtf8());

  FTransfer = std::make_unique<TStreamedPost>();
  // Connecting and sending the body share one limit: the transport does not
  // tell the two apart.
  const qint32 connectSeconds = qMax(0, FConnectionTimeout) + qMax(0, FSendTimeout);
  FTransfer->ConnectionTimeoutMs = connectSeconds * 1000;
  FTransfer->ResponseTimeoutMs = qMax(0, FResponseTimeout) * 1000;
  FTransfer->OnWaiting = FOnWaiting;

  const TStreamedPost::TOutcome outcome =
      FTransfer->Run(request, Body, [&](const QByteArray& Line) { return DeliverLine(Line, Handler); });

  if (outcome.Ended)
    return;
  // A failed exchange that was asked to stop is no error: the user ended it.
  const bool failed = outcome.TimedOut != TStreamedPost::TTimeout::None || !outcome.NetworkError.isEmpty() ||
                      outcome.HttpStatus >= 400 || outcome.TooLong;
  if (failed && FStopped)
    return;
  if (outcome.TooLong)
    throw EAnswerRefused(TAnswerGate::TooLongText());
  if (outcome.TimedOut == TStreamedPost::TTimeout::Connection)
    throw EOllamaError(Shared::Format(QStringLiteral("The Ollama server at %s did not take the request within %d seconds."),
                                      {Url, connectSeconds}));
  if (outcome.TimedOut == TStreamedPost::TTimeout::Response)
    throw EOllamaError(
        Shared::Format(QStringLiteral("The Ollama server sent nothing for %d seconds."), {FResponseTimeout}));
  if (!outcome.NetworkError.isEmpty())
    throw EOllamaError(outcome.NetworkError);
  if (outcome.HttpStatus >= 400) {
    // The server's own error object carries the useful text ("model not
    // found"); anything else is reported with the status.
    const QJsonObject answer = QJsonDocument::fromJson(outcome.ErrorBody.trimmed()).object();
    if (ReportServerError(answer))
      return;
    throw EOllamaError(Shared::Format(QStringLiteral("The Ollama server answered with HTTP status %d: %s"),
                                      {outcome.HttpStatus, OWN::Excerpt(outcome.ErrorBody)}));
  }
  // A last chunk without a line break (a non-streamed answer usually is one).
  if (!outcome.Remainder.trimmed().isEmpty())
    DeliverLine(outcome.Remainder, Handler);
  // An answer ends with its last chunk ("done": true), which carries the
  // whole answer to the caller: one the server ended before it is cut
  // short, and must not pass for an answer stopped by the user.
  if (!FLastChunkSeen && !FStopped)
    throw EOllamaError(QStringLiteral("The Ollama server ended the answer before its last chunk: the answer is "
                                      "incomplete."));
}

bool TOllamaRequest::DeliverLine(const QByteArray& Line, const TChunkHandler& Handler)
{
  QByteArray text = Line.trimmed();
  if (text.startsWith("\xEF\xBB\xBF"))
    text.remove(0, 3);
  if (text.isEmpty())
    return true;
  // Named for what it is: the JSON reader calls a line that is no UTF-8
  // text no JSON at all.
  if (const QString problem = TUTF8NotBoundEncoding::Problem(text); !problem.isEmpty())
    throw EOllamaError(Shared::Format(QStringLiteral("The Ollama server sent an answer line that is not UTF-8 text: %s."),
                                      {problem}));
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    throw EOllamaError(Shared::Format(QStringLiteral("The Ollama server sent an answer line that is not a JSON object: %s"),
                                      {OWN::Excerpt(text)}));
  const QJsonObject chunk = document.object();
  if (!chunk.contains(QLatin1String("done")) && ReportServerError(chunk))
    return false;
  // A stop asked while this chunk's procedure runs takes effect at the next
  // chunk, which is still delivered (with the flag set) so that the caller
  // sees the stop once more from inside the exchange.
  bool abort = FStopped;
  FLastChunkSeen = FLastChunkSeen || chunk.value(QLatin1String("done")).toBool();
  Handler(chunk, abort);
  return !abort;
}

bool TOllamaRequest::ReportServerError(const QJsonObject& Answer)
{
  const QJsonValue error = Answer.value(QLatin1String("error"));
  if (!error.isString())
    return false;
  if (FStopped)
    return true;
  if (!FResponseErrorProc)
    throw EOllamaError(Shared::Format(QStringLiteral("The Ollama server answered with an error: %s"), {error.toString()}));
  FResponseErrorProc(error.toString());
  return true;
}

} // namespace Vantaro::Ollama
