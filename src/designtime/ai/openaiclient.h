#pragma once

#include "shared/exceptions.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace Vantaro::Ollama {
class TStreamedPost;
} // namespace Vantaro::Ollama

namespace Vantaro::Designtime {

// The OpenAI service failed or could not be reached; the message says why
// (the service's own error message when it sent one).
class EOpenAIError : public Shared::EVantaroError
{
public:
  using EVantaroError::EVantaroError;
  QString ClassName() const override { return QStringLiteral("EOpenAIError"); }
};

struct TOpenAIChatMessage
{
  QString Role;
  QString Content;

  static TOpenAIChatMessage User(const QString& Content) { return {QStringLiteral("user"), Content}; }
};

// A conversation kept for the service, sent whole with every question. With
// AutoTrim on, going past MaxMessages drops the oldest half.
class TOpenAIChatHistory
{
public:
  bool AutoTrim = false;
  qint32 MaxMessages = 50;

  void AddMessage(const QString& Role, const QString& Content);
  void Clear() { FMessages.clear(); }
  qsizetype Count() const { return FMessages.size(); }
  // The messages in order.
  QList<TOpenAIChatMessage> ToArray() const { return FMessages; }

private:
  QList<TOpenAIChatMessage> FMessages;
};

struct TOpenAIChatParams
{
  QString Model;
  QList<TOpenAIChatMessage> Messages;

  // The body of a streamed chat completion.
  QJsonObject ToJSON() const;
};

struct TOpenAIChatDelta
{
  QString Role;
  QString Content;
};

struct TOpenAIChatChoice
{
  qint32 Index = 0;
  TOpenAIChatDelta Delta;
  QString FinishReason;
};

// One event of a streamed completion.
struct TOpenAIChatChunk
{
  QString Id;
  QString Model;
  QList<TOpenAIChatChoice> Choices;
  QJsonObject AsJSON;

  // The new text: the delta content of the first choice (empty without one).
  QString FirstDeltaContent() const { return Choices.isEmpty() ? QString() : Choices.first().Delta.Content; }
};

using TOpenAIChatParamsProc = std::function<void(TOpenAIChatParams& Params)>;
// Called for every chunk (Chunk set, IsDone false) and once at the end of a
// complete stream (Chunk null, IsDone true). Setting Cancel ends the stream
// after this call.
using TOpenAIChatEventProc = std::function<void(const TOpenAIChatChunk* Chunk, bool IsDone, bool& Cancel)>;

// A client of the OpenAI chat completions service (POST <BaseUrl>chat/completions
// with server-sent events), authorised by an API key.
class TOpenAI
{
public:
  static constexpr const char* DefaultBaseUrl = "https://api.openai.com/v1/";

  explicit TOpenAI(const QString& ApiKey = QString());
  ~TOpenAI();
  TOpenAI(const TOpenAI&) = delete;
  TOpenAI& operator=(const TOpenAI&) = delete;

  QString ApiKey() const { return FApiKey; }
  void SetApiKey(const QString& Value) { FApiKey = Value; }
  // The service's address; a slash is added when missing.
  QString BaseUrl() const { return FBaseUrl; }
  void SetBaseUrl(const QString& Value);
  // Seconds: until the request has been sent; longest silence afterwards.
  qint32 ConnectionTimeout = 30;
  qint32 ResponseTimeout = 300;
  // Called, during a stream, each time every event that arrived has been
  // handed over and the client waits for the service
  // (Ollama::TStreamedPost::OnWaiting).
  std::function<void()> OnWaiting;

  bool IsRunning() const { return FIsRunning; }
  // Ends the stream under way: at its next event, or after GraceMs when the
  // service sends nothing more (a stalled stream would otherwise hold the
  // caller until the response time-out). The stream then counts as
  // cancelled. Nothing while no stream runs.
  void Stop(qint32 GraceMs = StopGraceMs);
  static constexpr qint32 StopGraceMs = 1500;

  // Streams one chat completion and blocks until it has ended, letting window
  // messages through. Returns normally when the stream completed or was
  // cancelled; raises EOpenAIError when the service cannot be reached, answers
  // with an error, sends an event that is not UTF-8 text or not JSON, or ends
  // the stream before it is complete, and when this client is already
  // streaming; raises Ollama::EAnswerRefused when a line of the stream is
  // longer than TAnswerGate::MaxLineBytes.
  void ChatCreateStream(const TOpenAIChatParamsProc& ParamsProc, const TOpenAIChatEventProc& EventProc);

private:
  QString FApiKey;
  QString FBaseUrl;
  bool FIsRunning = false;
  bool FStopRequested = false;
  // The transfer under way, so that Stop can cut a stalled one off.
  Ollama::TStreamedPost* FPost = nullptr;
};

} // namespace Vantaro::Designtime
