#include "designtime/ai/openaiclient.h"

#include "ollama/answergate.h"
#include "ollama/streamedpost.h"
#include "ollama/utf8utils.h"
#include "shared/textformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkRequest>
#include <QUrl>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QString Excerpt(const QByteArray& Bytes)
{
  constexpr qsizetype MaxChars = 300;
  const QString text = QString::fromUtf8(Bytes).trimmed();
  return text.size() > MaxChars ? text.left(MaxChars) + QStringLiteral("...") : text;
}

// The service's error object: {"error": {"message": "...", "type": ..., "code": ...}};
// empty when Answer is not one.
QString ErrorMessageOf(const QJsonObject& Answer)
{
  const QJsonValue error = Answer.value(QLatin1String("error"));
  if (error.isObject()) {
    const QString message = error.toObject().value(QLatin1String("message")).toString();
    if (!message.isEmpty())
      return message;
    return QString::fromUtf8(QJsonDocument(error.toObject()).toJson(QJsonDocument::Compact));
  }
  return error.isString() ? error.toString() : QString();
}

TOpenAIChatChunk ChunkOf(const QJsonObject& Event)
{
  TOpenAIChatChunk chunk;
  chunk.AsJSON = Event;
  chunk.Id = Event.value(QLatin1String("id")).toString();
  chunk.Model = Event.value(QLatin1String("model")).toString();
  for (const QJsonValue& value : Event.value(QLatin1String("choices")).toArray()) {
    const QJsonObject choice = value.toObject();
    const QJsonObject delta = choice.value(QLatin1String("delta")).toObject();
    TOpenAIChatChoice entry;
    entry.Index = choice.value(QLatin1String("index")).toInt();
    entry.Delta.Role = delta.value(QLatin1String("role")).toString();
    entry.Delta.Content = delta.value(QLatin1String("content")).toString();
    entry.FinishReason = choice.value(QLatin1String("finish_reason")).toString();
    chunk.Choices.append(entry);
  }
  return chunk;
}

} // namespace OWN
} // namespace

void TOpenAIChatHistory::AddMessage(const QString& Role, const QString& Content)
{
  FMessages.append({Role, Content});
  if (AutoTrim && MaxMessages >= 0 && FMessages.size() > MaxMessages)
    FMessages.remove(0, qMax<qsizetype>(1, MaxMessages / 2));
}

QJsonObject TOpenAIChatParams::ToJSON() const
{
  QJsonArray messages;
  for (const TOpenAIChatMessage& message : Messages)
    messages.append(QJsonObject{{QStringLiteral("role"), message.Role}, {QStringLiteral("content"), message.Content}});
  return QJsonObject{{QStringLiteral("model"), Model},
                     {QStringLiteral("messages"), messages},
                     {QStringLiteral("stream"), true}};
}

TOpenAI::TOpenAI(const QString& ApiKey) : FApiKey(ApiKey), FBaseUrl(QString::fromLatin1(DefaultBaseUrl)) {}

TOpenAI::~TOpenAI() = default;

void TOpenAI::SetBaseUrl(const QString& Value)
{
  FBaseUrl = Value.endsWith(QLatin1Char('/')) ? Value : Value + QLatin1Char('/');
}

void TOpenAI::Stop(qint32 GraceMs)
{
  if (!FIsRunning)
    return;
  FStopRequested = true;
  if (FPost)
    FPost->EndSoon(GraceMs);
}

void TOpenAI::ChatCreateStream(const TOpenAIChatParamsProc& ParamsProc, const TOpenAIChatEventProc& EventProc)
{
  if (FIsRunning)
    throw EOpenAIError(QStringLiteral("The OpenAI client is already streaming a chat."));
  TOpenAIChatParams params;
  if (ParamsProc)
    ParamsProc(params);
  const QByteArray body = QJsonDocument(params.ToJSON()).toJson(QJsonDocument::Compact);

  FIsRunning = true;
  FStopRequested = false;
  struct TEndOfRun
  {
    TOpenAI* Self;
    ~TEndOfRun()
    {
      Self->FIsRunning = false;
      Self->FPost = nullptr;
    }
  } endOfRun{this};

  QNetworkRequest request{QUrl(FBaseUrl + QStringLiteral("chat/completions"))};
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("text/event-stream"));
  request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + FApiKey.toUtf8());

  Ollama::TStreamedPost post;
  FPost = &post;
  post.ConnectionTimeoutMs = qMax(0, ConnectionTimeout) * 1000;
  post.ResponseTimeoutMs = qMax(0, ResponseTimeout) * 1000;
  post.OnWaiting = OnWaiting;

  // Server-sent events: "data:" lines gather into one event, which a blank
  // line ends; comments (":...") and other fields are skipped.
  QByteArray eventData;
  bool hasData = false;
  bool done = false;
  bool cancelled = false;
  auto dispatch = [&]() -> bool {
    if (!hasData)
      return true;
    const QByteArray data = eventData.trimmed();
    eventData.clear();
    hasData = false;
    if (data == "[DONE]") {
      done = true;
      bool cancel = false;
      if (EventProc)
        EventProc(nullptr, true, cancel);
      return false;
    }
    // Named for what it is: the JSON reader calls an event that is no
    // UTF-8 text no JSON at all.
    if (const QString problem = Ollama::TUTF8NotBoundEncoding::Problem(data); !problem.isEmpty())
      throw EOpenAIError(
          Shared::Format(QStringLiteral("The OpenAI service sent an event that is not UTF-8 text: %s."), {problem}));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
      throw EOpenAIError(Shared::Format(QStringLiteral("The OpenAI service sent an event that is not a JSON object: %s"),
                                        {OWN::Excerpt(data)}));
    const QString error = OWN::ErrorMessageOf(document.object());
    if (!error.isEmpty())
      throw EOpenAIError(error);
    const TOpenAIChatChunk chunk = OWN::ChunkOf(document.object());
    bool cancel = false;
    if (EventProc)
      EventProc(&chunk, false, cancel);
    if (cancel) {
      cancelled = true;
      return false;
    }
    return true;
  };
  auto handleLine = [&](QByteArray Line) -> bool {
    if (Line.endsWith('\r'))
      Line.chop(1);
    if (Line.isEmpty())
      return dispatch();
    if (Line.startsWith(':'))
      return true;
    const qsizetype colon = Line.indexOf(':');
    const QByteArray field = colon < 0 ? Line : Line.left(colon);
    QByteArray value = colon < 0 ? QByteArray() : Line.mid(colon + 1);
    if (value.startsWith(' '))
      value.remove(0, 1);
    if (field == "data") {
      if (hasData)
        eventData += '\n';
      eventData += value;
      hasData = true;
    }
    return true;
  };

  const Ollama::TStreamedPost::TOutcome outcome = post.Run(request, body, handleLine);
  if (done || cancelled || ((outcome.Ended || outcome.TooLong) && FStopRequested))
    return;
  if (outcome.TooLong)
    throw Ollama::EAnswerRefused(Ollama::TAnswerGate::TooLongText());
  if (outcome.TimedOut == Ollama::TStreamedPost::TTimeout::Connection)
    throw EOpenAIError(Shared::Format(QStringLiteral("The OpenAI service at %s did not take the request within %d seconds."),
                                      {FBaseUrl, ConnectionTimeout}));
  if (outcome.TimedOut == Ollama::TStreamedPost::TTimeout::Response)
    throw EOpenAIError(
        Shared::Format(QStringLiteral("The OpenAI service sent nothing for %d seconds."), {ResponseTimeout}));
  if (!outcome.NetworkError.isEmpty())
    throw EOpenAIError(outcome.NetworkError);
  if (outcome.HttpStatus >= 400) {
    QString message = OWN::ErrorMessageOf(QJsonDocument::fromJson(outcome.ErrorBody).object());
    if (message.isEmpty())
      message = OWN::Excerpt(outcome.ErrorBody);
    throw EOpenAIError(Shared::Format(QStringLiteral("The OpenAI service answered with HTTP status %d: %s"),
                                      {outcome.HttpStatus, message}));
  }
  // The last event may end with the body instead of a blank line.
  if (!outcome.Remainder.isEmpty())
    handleLine(outcome.Remainder);
  dispatch();
  if (done || cancelled)
    return;
  throw EOpenAIError(QStringLiteral("The stream of the OpenAI service ended before it was complete."));
}

} // namespace Vantaro::Designtime
