#pragma once

#include "support/hangguard.h"

// An AI back end for tests: an HTTP server on 127.0.0.1 (a free port) that
// records every request and answers with scripted answers, streamed block by
// block the way the real services stream: newline-delimited JSON for an
// Ollama server, server-sent events for the OpenAI service.

#include <httplib.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vantaro::Tests {

struct TRecordedRequest
{
  std::string Method;
  std::string Path;
  httplib::Headers Headers;
  std::string Body;

  QJsonObject BodyJson() const
  {
    return QJsonDocument::fromJson(QByteArray::fromStdString(Body)).object();
  }
  std::string Header(const char* Name) const
  {
    const auto it = Headers.find(Name);
    return it == Headers.end() ? std::string() : it->second;
  }
};

struct TFakeAnswer
{
  int Status = 200;
  std::string ContentType = "application/x-ndjson";
  // Written one after the other, each as its own piece of a chunked answer,
  // DelayMs apart. Not Chunked: the blocks joined into one plain body.
  std::vector<std::string> Blocks;
  int DelayMs = 0;
  bool Chunked = true;
  // After the last block, keep the answer open (sending nothing) until the
  // client leaves or the server stops.
  bool StallAtEnd = false;
};

class TFakeAIServer
{
public:
  TFakeAIServer()
  {
    FServer.set_tcp_nodelay(true);
    FServer.set_keep_alive_max_count(1);
    FServer.Post(".*", [this](const httplib::Request& Request, httplib::Response& Response) {
      Answer(Request, Response);
    });
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    // stop() does nothing to a server that does not run yet.
    while (!FServer.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~TFakeAIServer()
  {
    FStopping = true;
    FServer.stop();
    FThread.join();
  }

  TFakeAIServer(const TFakeAIServer&) = delete;
  TFakeAIServer& operator=(const TFakeAIServer&) = delete;

  int Port() const { return FPort; }
  // "http://127.0.0.1:<port>" followed by Path.
  QString Url(const char* Path) const
  {
    return QStringLiteral("http://127.0.0.1:%1").arg(FPort) + QString::fromLatin1(Path);
  }

  // The next request gets Answer; a request with none queued gets the plain
  // "404 page not found" a real Ollama server sends for an unknown path.
  void Enqueue(const TFakeAnswer& Answer)
  {
    std::lock_guard lock(FMutex);
    FAnswers.push_back(Answer);
  }

  std::vector<TRecordedRequest> Requests() const
  {
    std::lock_guard lock(FMutex);
    return FRequests;
  }

  // The streamed answers that have ended so far, and how many of them the
  // client left before they were whole: a client that stops reading without
  // ending the transfer is sent every block all the same.
  int StreamsEnded() const
  {
    std::lock_guard lock(FMutex);
    return FStreamsEnded;
  }
  int StreamsLeft() const
  {
    std::lock_guard lock(FMutex);
    return FStreamsLeft;
  }
  // Waits until Count streamed answers have ended, letting the caller's
  // events through (a client closes its connection there) unless
  // LetEventsThrough is false (a test that holds the caller's thread). A
  // hang guard, not a bound: a passing test goes on as soon as the last one
  // ends.
  bool WaitForStreamsEnded(int Count, int GuardMs = HangGuardMs, bool LetEventsThrough = true) const
  {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(GuardMs);
    while (StreamsEnded() < Count && std::chrono::steady_clock::now() < Until) {
      if (LetEventsThrough)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return StreamsEnded() >= Count;
  }

  // ----- Ollama (/api/chat)

  static std::string OllamaLine(const QJsonObject& Object)
  {
    return QJsonDocument(Object).toJson(QJsonDocument::Compact).toStdString() + "\n";
  }
  static std::string OllamaChunk(const QString& Content, const QString& Model = QStringLiteral("gemma4"))
  {
    return OllamaLine(QJsonObject{
        {QStringLiteral("model"), Model},
        {QStringLiteral("created_at"), QStringLiteral("2025-05-01T10:00:00.000000Z")},
        {QStringLiteral("message"),
         QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), Content}}},
        {QStringLiteral("done"), false}});
  }
  static std::string OllamaFinal(const QString& Content = QString(), const QString& Model = QStringLiteral("gemma4"))
  {
    return OllamaLine(QJsonObject{
        {QStringLiteral("model"), Model},
        {QStringLiteral("created_at"), QStringLiteral("2025-05-01T10:00:01.000000Z")},
        {QStringLiteral("message"),
         QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), Content}}},
        {QStringLiteral("done_reason"), QStringLiteral("stop")},
        {QStringLiteral("done"), true},
        {QStringLiteral("total_duration"), qint64(5000000000)},
        {QStringLiteral("load_duration"), 1200},
        {QStringLiteral("prompt_eval_count"), 26},
        {QStringLiteral("prompt_eval_duration"), 3400},
        {QStringLiteral("eval_count"), 290},
        {QStringLiteral("eval_duration"), 5600}});
  }
  // One chunk per piece, then the final chunk; each line its own block.
  static TFakeAnswer OllamaStream(const QStringList& Pieces, int DelayMs = 20)
  {
    TFakeAnswer answer;
    for (const QString& piece : Pieces)
      answer.Blocks.push_back(OllamaChunk(piece));
    answer.Blocks.push_back(OllamaFinal());
    answer.DelayMs = DelayMs;
    return answer;
  }
  static TFakeAnswer OllamaError(int Status, const QString& Text)
  {
    TFakeAnswer answer;
    answer.Status = Status;
    answer.ContentType = "application/json; charset=utf-8";
    answer.Chunked = false;
    answer.Blocks.push_back(
        QJsonDocument(QJsonObject{{QStringLiteral("error"), Text}}).toJson(QJsonDocument::Compact).toStdString());
    return answer;
  }

  // ----- OpenAI (/v1/chat/completions)

  static std::string OpenAIEvent(const QString& Content)
  {
    const QJsonObject event{
        {QStringLiteral("id"), QStringLiteral("chatcmpl-1")},
        {QStringLiteral("object"), QStringLiteral("chat.completion.chunk")},
        {QStringLiteral("model"), QStringLiteral("gpt-5-mini")},
        {QStringLiteral("choices"),
         QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                {QStringLiteral("delta"), QJsonObject{{QStringLiteral("content"), Content}}},
                                {QStringLiteral("finish_reason"), QJsonValue::Null}}}}};
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact).toStdString() + "\n\n";
  }
  static TFakeAnswer OpenAIStream(const QStringList& Pieces, int DelayMs = 20)
  {
    TFakeAnswer answer;
    answer.ContentType = "text/event-stream";
    for (const QString& piece : Pieces)
      answer.Blocks.push_back(OpenAIEvent(piece));
    answer.Blocks.push_back("data: [DONE]\n\n");
    answer.DelayMs = DelayMs;
    return answer;
  }

private:
  void Answer(const httplib::Request& Request, httplib::Response& Response)
  {
    TFakeAnswer answer;
    bool scripted = false;
    {
      std::lock_guard lock(FMutex);
      FRequests.push_back({Request.method, Request.path, Request.headers, Request.body});
      if (!FAnswers.empty()) {
        answer = FAnswers.front();
        FAnswers.pop_front();
        scripted = true;
      }
    }
    if (!scripted) {
      Response.status = 404;
      Response.set_content("404 page not found", "text/plain");
      return;
    }
    Response.status = answer.Status;
    if (!answer.Chunked) {
      std::string body;
      for (const std::string& block : answer.Blocks)
        body += block;
      Response.set_content(body, answer.ContentType.c_str());
      return;
    }
    Response.set_chunked_content_provider(answer.ContentType.c_str(), [this, answer](size_t, httplib::DataSink& Sink) {
      for (size_t i = 0; i < answer.Blocks.size(); ++i) {
        if (i > 0 && !Pause(answer.DelayMs))
          return Ended(false);
        if (!Sink.write(answer.Blocks[i].data(), answer.Blocks[i].size()))
          return Ended(true);
      }
      if (answer.StallAtEnd) {
        while (!FStopping && Sink.is_writable())
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Ended(!FStopping);
      }
      Sink.done();
      Ended(false);
      return true;
    });
  }

  // Counts a streamed answer that ended; false, for the provider to return
  // when the answer ends unfinished.
  bool Ended(bool ClientLeft)
  {
    std::lock_guard lock(FMutex);
    ++FStreamsEnded;
    FStreamsLeft += ClientLeft ? 1 : 0;
    return false;
  }

  // Sleeps, cut short when the server stops; false then.
  bool Pause(int Ms)
  {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    while (std::chrono::steady_clock::now() < until) {
      if (FStopping)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !FStopping;
  }

  httplib::Server FServer;
  std::thread FThread;
  int FPort = 0;
  std::atomic<bool> FStopping{false};
  mutable std::mutex FMutex;
  std::deque<TFakeAnswer> FAnswers;
  std::vector<TRecordedRequest> FRequests;
  int FStreamsEnded = 0;
  int FStreamsLeft = 0;
};

} // namespace Vantaro::Tests
