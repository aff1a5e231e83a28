// The OpenAI chat client against a fake service on 127.0.0.1 that streams
// server-sent events block by block and records what it received.

#include "designtime/ai/openaiclient.h"
#include "environment/fakeaiserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTcpServer>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

// Collects what one call of Stream delivers. The counters only grow, so each stream that is
// checked needs a fresh log.
struct TEventLog
{
  QStringList Pieces;
  int DoneCalls = 0;
  // Starts true and can only turn false: one done call that carries a chunk clears it for good.
  // With no done call at all it stays true, so it means something only next to DoneCalls.
  bool NullChunkOnDone = true;
};

// Runs one chat request to its end and fills Log. The callbacks hold references to the arguments,
// and the tests read Log as soon as this returns, so it relies on ChatCreateStream calling nothing
// back after it has returned.
void Stream(TOpenAI& Client, TEventLog& Log, const QString& Prompt = QStringLiteral("Hello"),
            std::function<void(const TOpenAIChatChunk&, bool&)> OnChunk = {})
{
  Client.ChatCreateStream(
      [&](TOpenAIChatParams& Params) {
        Params.Model = QStringLiteral("gpt-5-mini");
        Params.Messages = {TOpenAIChatMessage::User(Prompt)};
      },
      [&](const TOpenAIChatChunk* Chunk, bool IsDone, bool& Cancel) {
        if (IsDone) {
          ++Log.DoneCalls;
          Log.NullChunkOnDone = Log.NullChunkOnDone && Chunk == nullptr;
          return;
        }
        // Must come after the done branch, where a null chunk is expected. A failure here leaves
        // only this callback, not Stream.
        ASSERT_NE(Chunk, nullptr);
        // Recorded before OnChunk runs, so the event on which a test cancels still counts as
        // delivered.
        Log.Pieces.append(Chunk->FirstDeltaContent());
        if (OnChunk)
          OnChunk(*Chunk, Cancel);
      });
}

class OpenAIClientTest : public ::testing::Test
{
protected:
  void SetUp() override { Client.SetBaseUrl(Server.Url("/v1")); }

  // The message of the EOpenAIError a stream raises; empty when none.
  QString FailureOf(TEventLog& Log)
  {
    try {
      Stream(Client, Log);
    } catch (const EOpenAIError& e) {
      EXPECT_FALSE(Client.IsRunning());
      return e.Message().isEmpty() ? QStringLiteral("(empty message)") : e.Message();
    }
    return {};
  }

  // Declared before Client and so destroyed after it: the client never outlives the service it
  // talks to.
  TFakeAIServer Server;
  TOpenAI Client{QStringLiteral("sk-test-key")};
};

TEST_F(OpenAIClientTest, StreamedCompletionArrivesEventByEventThenDone)
{
  Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("Bon"), QStringLiteral("jour"), QStringLiteral(" \"à\" vous")}));
  OWN::TEventLog log;
  bool runningInside = false;
  OWN::Stream(Client, log, QStringLiteral("Say hello"), [&](const TOpenAIChatChunk& Chunk, bool&) {
    runningInside = Client.IsRunning();
    EXPECT_EQ(Chunk.Model, QStringLiteral("gpt-5-mini"));
  });
  EXPECT_TRUE(runningInside);
  EXPECT_FALSE(Client.IsRunning());
  EXPECT_EQ(log.Pieces, (QStringList{QStringLiteral("Bon"), QStringLiteral("jour"), QStringLiteral(" \"à\" vous")}));
  EXPECT_EQ(log.DoneCalls, 1);
  EXPECT_TRUE(log.NullChunkOnDone);

  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Path, "/v1/chat/completions");
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer sk-test-key");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  // Compares the whole object, so a field the client adds to the request fails the test just as a
  // missing one does.
  EXPECT_EQ(requests[0].BodyJson(),
            (QJsonObject{{QStringLiteral("model"), QStringLiteral("gpt-5-mini")},
                         {QStringLiteral("stream"), true},
                         {QStringLiteral("messages"),
                          QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                 {QStringLiteral("content"), QStringLiteral("Say hello")}}}}}));
}

TEST_F(OpenAIClientTest, EventsSplitJoinedOrWithCarriageReturnsAreAllRead)
{
  const std::string one = TFakeAIServer::OpenAIEvent(QStringLiteral("one"));
  std::string two = TFakeAIServer::OpenAIEvent(QStringLiteral(" two"));
  // CR LF line ends, a comment line and "data:" without the space.
  std::string three = ": keep-alive\r\ndata:" + TFakeAIServer::OpenAIEvent(QStringLiteral(" three")).substr(6);
  // Only the blank line that ends the event is changed; the comment line before it already has its
  // CR LF and holds no "\n\n" to be found first.
  three.replace(three.find("\n\n"), 2, "\r\n\r\n");
  TFakeAnswer answer;
  answer.ContentType = "text/event-stream";
  // The first block breaks off 20 bytes into event one, the second brings its rest together with
  // all of event two. The closing [DONE] has no line end, so it must be recognised when the body
  // ends.
  answer.Blocks = {one.substr(0, 20), one.substr(20) + two, three, "data: [DONE]"};
  answer.DelayMs = 30;
  Server.Enqueue(answer);
  OWN::TEventLog log;
  OWN::Stream(Client, log);
  EXPECT_EQ(log.Pieces, (QStringList{QStringLiteral("one"), QStringLiteral(" two"), QStringLiteral(" three")}));
  EXPECT_EQ(log.DoneCalls, 1);
}

TEST_F(OpenAIClientTest, CancelEndsTheStreamAfterThatEvent)
{
  // Four seconds of answer: the server still has most of it to send when
  // the client cancels, however slow the machine.
  QStringList pieces;
  for (int i = 0; i < 100; ++i)
    pieces.append(QStringLiteral("p%1").arg(i));
  Server.Enqueue(TFakeAIServer::OpenAIStream(pieces, 40));
  OWN::TEventLog log;
  OWN::Stream(Client, log, QStringLiteral("Hello"), [](const TOpenAIChatChunk& Chunk, bool& Cancel) {
    Cancel = Chunk.FirstDeltaContent() == QLatin1String("p1");
  });
  EXPECT_EQ(log.Pieces, (QStringList{QStringLiteral("p0"), QStringLiteral("p1")}));
  // A cancelled stream returns without an exception and without the done call, which is kept for
  // answers that were complete.
  EXPECT_EQ(log.DoneCalls, 0);
  EXPECT_FALSE(Client.IsRunning());
  ASSERT_TRUE(Server.WaitForStreamsEnded(1));
  EXPECT_EQ(Server.StreamsLeft(), 1) << "the transfer went on after the cancel";
}

TEST_F(OpenAIClientTest, FailuresRaiseWithTheirReason)
{
  TFakeAnswer unauthorised;
  unauthorised.Status = 401;
  unauthorised.ContentType = "application/json";
  unauthorised.Chunked = false;
  unauthorised.Blocks = {R"({"error":{"message":"Incorrect API key provided: sk-test-key.","type":"invalid_request_error","code":"invalid_api_key"}})"};

  TFakeAnswer notJson = TFakeAIServer::OpenAIStream({QStringLiteral("fine")}, 0);
  // Goes in just before the closing [DONE], so "fine" is delivered first and the broken event is
  // met mid-stream.
  notJson.Blocks.insert(notJson.Blocks.end() - 1, "data: {broken\n\n");

  TFakeAnswer errorEvent = TFakeAIServer::OpenAIStream({QStringLiteral("fine")}, 0);
  // Takes the place of [DONE]. The line ends stand in an ordinary literal because a raw one would
  // send a backslash and an n.
  errorEvent.Blocks.back() = R"(data: {"error":{"message":"The server had an error while processing your request."}})"
                             "\n\n";

  TFakeAnswer cutShort = TFakeAIServer::OpenAIStream({QStringLiteral("fine")}, 0);
  cutShort.Blocks.pop_back();

  struct TCase
  {
    const char* Name;
    TFakeAnswer Answer;
    const char* Says;
    QStringList Delivered;
  };
  const TCase cases[] = {
      {"HTTP 401", unauthorised, "HTTP status 401: Incorrect API key provided", {}},
      {"event not JSON", notJson, "not a JSON object: {broken", {QStringLiteral("fine")}},
      {"error event", errorEvent, "The server had an error while processing your request.", {QStringLiteral("fine")}},
      {"no [DONE]", cutShort, "ended before it was complete", {QStringLiteral("fine")}},
  };
  // The same client serves each case in turn, so this also shows that a failed stream leaves it
  // fit for the next request.
  for (const TCase& c : cases) {
    Server.Enqueue(c.Answer);
    OWN::TEventLog log;
    const QString failure = FailureOf(log);
    EXPECT_TRUE(failure.contains(QLatin1String(c.Says))) << c.Name << ": " << failure.toStdString();
    EXPECT_EQ(log.Pieces, c.Delivered) << c.Name;
    EXPECT_EQ(log.DoneCalls, 0) << c.Name;
  }
}

TEST(OpenAIClientFailures, UnreachableServiceRaises)
{
  // Port 0 lets the system pick a free port. It is read while the socket still listens, as
  // serverPort() gives 0 after close(); once closed, nothing answers there.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  TOpenAI client(QStringLiteral("key"));
  client.SetBaseUrl(QStringLiteral("http://127.0.0.1:%1/v1/").arg(port));
  OWN::TEventLog log;
  EXPECT_THROW(OWN::Stream(client, log), EOpenAIError);
  EXPECT_FALSE(client.IsRunning());
  EXPECT_TRUE(log.Pieces.isEmpty());
}

TEST(OpenAIClientHistory, TrimsTheOldestHalfWhenAsked)
{
  TOpenAIChatHistory history;
  history.AutoTrim = true;
  history.MaxMessages = 50;
  // Message 51 passes the limit of 50: the oldest 25 go, and 26 to 51 remain, which makes 26
  // messages with "26" in front.
  for (int i = 1; i <= 51; ++i)
    history.AddMessage(QStringLiteral("user"), QString::number(i));
  ASSERT_EQ(history.Count(), 26);
  EXPECT_EQ(history.ToArray().first().Content, QStringLiteral("26"));
  history.Clear();
  EXPECT_EQ(history.Count(), 0);
}

} // namespace OWN
} // namespace
