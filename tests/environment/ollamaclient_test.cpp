// The Ollama chat client: the request body it writes, the history, and whole
// exchanges with a fake Ollama server on 127.0.0.1 that streams
// newline-delimited JSON block by block and records what it received.

#include "environment/fakeaiserver.h"
#include "ollama/base64utils.h"
#include "ollama/chathistory.h"
#include "ollama/chatrequest.h"
#include "ollama/ollamaerror.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {
namespace OWN {

using namespace Vantaro::Ollama;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

// Images and ToolName keep their defaults; tests that need them set them on the returned message.
TChatMessage Message(TChatMessageRole Role, const QString& Content)
{
  TChatMessage message;
  message.Role = Role;
  message.Content = Content;
  return message;
}

// Every call a run made, in order.
struct TRunLog
{
  // Copies of the results, so they can be checked after the run has ended.
  QList<TChatResponseResult> Results;
  // The value of Stop as each call received it, in step with Results when the run goes through
  // RunChat.
  QList<bool> StopFlags;
  // Filled by the error procedure only. A failure that Run raises as an exception leaves it empty,
  // and several tests tell the two ways apart by this.
  QStringList Errors;

  QStringList Contents() const
  {
    QStringList contents;
    for (const TChatResponseResult& result : Results)
      contents.append(result.Message.Content);
    return contents;
  }
};

// Runs a streamed chat of one user message; OnChunk may act on each call.
void RunChat(TChatRequest& Request, TRunLog& Log, const QString& Prompt = QStringLiteral("Hello"),
             std::function<void(const TChatResponseResult&, bool&)> OnChunk = {}, bool Stream = true)
{
  // Run returns only when the exchange is over, so its procedures may capture locals by reference.
  // The first fills in the parameters, the second gets each part of the answer and the third gets
  // an error the server reports. An EOllamaError passes through to the caller.
  Request.Run(
      [&](TChatParams& Params) {
        Params.Model = QStringLiteral("gemma4");
        Params.Stream = Stream;
        Params.AppendMessage(Message(TChatMessageRole::cmrUser, Prompt));
      },
      [&](const TChatResponseResult& Result, bool& Stop) {
        Log.Results.append(Result);
        // Logged before OnChunk runs, so a stop that OnChunk asks for shows up in the flag of the
        // following call, not in this one.
        Log.StopFlags.append(Stop);
        if (OnChunk)
          OnChunk(Result, Stop);
      },
      [&](const QString& Error) { Log.Errors.append(Error); });
}

// A port on 127.0.0.1 that nobody listens on.
quint16 ClosedPort()
{
  QTcpServer server;
  // Port 0 lets the system choose a free port.
  EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  // Read before close, because a server that is not listening reports port 0.
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

// ---------------------------------------------------------------- request body

TEST(OllamaChatBody, DefaultsWithOneMessageInTheServersMemberOrder)
{
  TChatParams params;
  params.Model = QStringLiteral("llama3");
  params.AppendMessage(OWN::Message(TChatMessageRole::cmrUser, QStringLiteral("Hi")));
  // The whole text is compared, so member order, spacing and number format are all pinned. The
  // long fractions are single-precision values written with 15 significant digits: 0.1 held as a
  // float is 0.100000001490116. With nothing set for them, stop and tools are left out.
  EXPECT_EQ(params.ToString(),
            QStringLiteral("{\"model\":\"llama3\",\"think\":false,\"stream\":false,\"keep_alive\":\"5m\","
                           "\"options\":{\"mirostat\":0,\"mirostat_eta\":0.100000001490116,\"mirostat_tau\":5,"
                           "\"num_ctx\":2048,\"repeat_last_n\":64,\"repeat_penalty\":1.10000002384186,"
                           "\"temperature\":0.800000011920929,\"seed\":42,\"tfs_z\":1,\"num_predict\":2048,"
                           "\"top_k\":40,\"top_p\":0.899999976158142,\"min_p\":0},"
                           "\"messages\":[{\"role\":\"user\",\"content\":\"Hi\"}]}"));
  // A new object already names a model; the test above replaced it.
  EXPECT_EQ(TChatParams().Model, QStringLiteral("gemma3"));
}

TEST(OllamaChatBody, OptionalMembersAppearOnlyWhenSet)
{
  TChatParams params;
  // An empty text removes keep_alive from the body instead of sending it empty.
  params.KeepAlive.clear();
  params.Think = true;
  // Only NumCtx is set here, yet the body below is expected to have num_predict at 4096 too: the
  // written value follows the context size, as both are 2048 by default.
  params.Options.NumCtx = 4096;
  params.Options.Stop = {QStringLiteral("</end>"), QStringLiteral("###")};
  TChatTool tool;
  tool.Name = QStringLiteral("get_weather");
  tool.Description = QStringLiteral("Weather of a city");
  // Parameters is a list of groups, each holding properties given as name, description, required
  // flag and allowed values. The two groups, city with unit and day alone, come out as one
  // properties object in this order, and required names just city and day.
  tool.Parameters = {{{{QStringLiteral("city"), QStringLiteral("The city"), true, {}},
                       {QStringLiteral("unit"), QStringLiteral("Degrees"), false,
                        {QStringLiteral("celsius"), QStringLiteral("fahrenheit")}}}},
                     {{{QStringLiteral("day"), QStringLiteral("Which day"), true, {}}}}};
  params.Tools = {tool};
  TChatMessage toolAnswer = OWN::Message(TChatMessageRole::cmrTool, QStringLiteral("22"));
  toolAnswer.ToolName = QStringLiteral("get_weather");
  params.SetMessages({toolAnswer});

  const QString body = params.ToString();
  EXPECT_FALSE(body.contains(QLatin1String("keep_alive")));
  EXPECT_TRUE(body.contains(QLatin1String("\"think\":true")));
  // When stop is set it stands between seed and tfs_z, and the slash in its text is escaped like
  // in any other string.
  EXPECT_TRUE(body.contains(
      QLatin1String("\"seed\":42,\"stop\":[\"<\\/end>\",\"###\"],\"tfs_z\":1,\"num_predict\":4096,")))
      << body.toStdString();
  EXPECT_TRUE(body.contains(QLatin1String("{\"role\":\"tool\",\"content\":\"22\",\"tool_name\":\"get_weather\"}")));
  // Tools are written last, after the messages. Only unit has an enum, because its list of allowed
  // values is the only one that is not empty.
  EXPECT_TRUE(body.endsWith(QLatin1String(
      ",\"tools\":[{\"type\":\"function\",\"function\":{\"name\":\"get_weather\",\"description\":\"Weather of a city\","
      "\"parameters\":{\"type\":\"object\",\"properties\":{"
      "\"city\":{\"type\":\"string\",\"description\":\"The city\"},"
      "\"unit\":{\"type\":\"string\",\"description\":\"Degrees\",\"enum\":[\"celsius\",\"fahrenheit\"]},"
      "\"day\":{\"type\":\"string\",\"description\":\"Which day\"}},"
      "\"required\":[\"city\",\"day\"]}}}]}")))
      << body.toStdString();

  params.Clear();
  params.Tools.clear();
  // The messages member is written even when there are none, whereas an empty tool list leaves its
  // member out.
  EXPECT_TRUE(params.ToString().endsWith(QLatin1String(",\"messages\":[]}")));
}

TEST(OllamaChatBody, StringsAreEscapedAndStayValidJson)
{
  struct TCase
  {
    // The text given to the message.
    QString Content;
    // The same text as it must stand between the quotes in the body.
    QString Written;
  };
  const TCase cases[] = {
      {QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\"")},
      {QStringLiteral("C:\\dir/file"), QStringLiteral("C:\\\\dir\\/file")},
      {QStringLiteral("a\tb\nc\rd\be\ff"), QStringLiteral("a\\tb\\nc\\rd\\be\\ff")},
      {QStringLiteral("año ñandú 日本 😀"), QStringLiteral("año ñandú 日本 😀")},
      // Other control characters cannot stand raw in JSON.
      {QString(QChar(0x01)) + QStringLiteral("x") + QChar(0x1F), QStringLiteral("\\u0001x\\u001f")},
  };
  for (const TCase& c : cases) {
    TChatParams params;
    params.AppendMessage(OWN::Message(TChatMessageRole::cmrUser, c.Content));
    const QString body = params.ToString();
    // The closing quote is part of the search, so extra characters after the content would be
    // noticed.
    EXPECT_TRUE(body.contains(QStringLiteral("\"content\":\"") + c.Written + QLatin1Char('"'))) << body.toStdString();
    // Reading the body back with Qt's own parser shows that the escapes mean the original text,
    // not just that they look as expected.
    const QJsonObject parsed = QJsonDocument::fromJson(body.toUtf8()).object();
    EXPECT_EQ(parsed.value(QLatin1String("messages")).toArray().at(0).toObject().value(QLatin1String("content")).toString(),
              c.Content);
  }
}

TEST(OllamaChatBody, ImagesAreSentAsBase64AndMustExist)
{
  QTemporaryDir dir;
  const QString image = dir.filePath(QStringLiteral("pixel.png"));
  // The bytes start with a zero and run through high values, wrapping at i = 37, where 259 becomes
  // 3. Code that treated them as text would not bring them back unchanged.
  QByteArray bytes(100, '\0');
  for (int i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 7);
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  // Closing writes out what is buffered before FromFile opens the same path.
  file.close();

  const TBase64Data data = TBase64Data::FromFile(image);
  // The bytes are no PNG image, so the type can only come from the file name.
  EXPECT_EQ(data.ContentType, QStringLiteral("image/png"));
  // 100 bytes make 34 groups of four characters, 136 in all. A line break after the last line
  // would give a third piece and fail the size check.
  const QStringList lines = data.Data.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2); // 136 characters: 76 + 60
  EXPECT_EQ(lines[0].size(), 76);
  EXPECT_EQ(QByteArray::fromBase64(lines.join(QString()).toLatin1()), bytes);

  TChatMessage message = OWN::Message(TChatMessageRole::cmrUser, QStringLiteral("What is it?"));
  // Checks at once that the file exists but keeps its path, not its contents, so the file still
  // has to be there when the body is written.
  message.AddImage(image);
  TChatParams params;
  params.AppendMessage(message);
  const QJsonObject sent = QJsonDocument::fromJson(params.ToString().toUtf8()).object();
  const QJsonObject sentMessage = sent.value(QLatin1String("messages")).toArray().at(0).toObject();
  // The string sent is the one FromFile gives, line breaks included.
  EXPECT_EQ(sentMessage.value(QLatin1String("images")).toArray(), QJsonArray{data.Data});

  try {
    message.AddImage(dir.filePath(QStringLiteral("none.png")));
    FAIL() << "a missing image was accepted";
  } catch (const EOllamaError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Missing file name: ") + dir.filePath(QStringLiteral("none.png")));
  }
  // A file that disappears after it was added stops the body being written.
  QFile::remove(image);
  try {
    (void)params.ToString();
    FAIL() << "a body was written without its image";
  } catch (const EOllamaError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The chat message images is set but some file do not exist."));
  }
}

TEST(OllamaChatTypes, RolesConvertExactlyBothWays)
{
  // Each pair is tried in both directions, so the two functions have to agree on the same
  // spelling.
  const std::pair<TChatMessageRole, const char*> roles[] = {{TChatMessageRole::cmrSystem, "system"},
                                                            {TChatMessageRole::cmrUser, "user"},
                                                            {TChatMessageRole::cmrAssistant, "assistant"},
                                                            {TChatMessageRole::cmrTool, "tool"}};
  for (const auto& [role, text] : roles) {
    EXPECT_EQ(ChatMessageRoleToString(role), QLatin1String(text));
    EXPECT_EQ(ChatMessageRoleFromString(QLatin1String(text)), role);
  }
  // Matching is exact: a capital letter is refused, and an empty text does not fall back to some
  // default role.
  for (const QString& text : {QStringLiteral("User"), QStringLiteral(""), QStringLiteral("bot")}) {
    try {
      ChatMessageRoleFromString(text);
      // Unlike FAIL, ADD_FAILURE does not leave the test, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted " << text.toStdString();
    } catch (const EOllamaError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Unknow chat message role: ") + text);
    }
  }
  try {
    // Forces a number that none of the four roles has. The message carries no role text, unlike
    // the one for an unknown name, which ends with the refused text.
    ChatMessageRoleToString(static_cast<TChatMessageRole>(9));
    ADD_FAILURE() << "wrote a role out of range";
  } catch (const EOllamaError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unknow chat message role"));
  }
}

// ---------------------------------------------------------------- history

TEST(OllamaChatHistory, TrimsTheOldestHalfPastTheMaximum)
{
  // The first argument turns trimming on and the second is the maximum; the unbounded history gets
  // the same 50 but has to ignore it.
  TChatHistory trimmed(true, 50);
  TChatHistory unbounded(false, 50);
  for (int i = 1; i <= 50; ++i) {
    // AddMessage returns the number of messages held after the call. Reaching 50 does not trim
    // yet.
    EXPECT_EQ(trimmed.AddMessage(OWN::Message(TChatMessageRole::cmrUser, QString::number(i))), i);
    unbounded.AddMessage(OWN::Message(TChatMessageRole::cmrUser, QString::number(i)));
  }
  // The 51st message passes the maximum, so the oldest 25, half of 50, go: 51 - 25 leaves 26, from
  // "26" to "51".
  EXPECT_EQ(trimmed.AddMessage(OWN::Message(TChatMessageRole::cmrUser, QStringLiteral("51"))), 26);
  EXPECT_EQ(trimmed.GetMessages().first().Content, QStringLiteral("26"));
  EXPECT_EQ(trimmed.GetMessages().last().Content, QStringLiteral("51"));
  for (int i = 51; i <= 120; ++i)
    unbounded.AddMessage(OWN::Message(TChatMessageRole::cmrUser, QString::number(i)));
  // 50 messages from the first loop and 70 from the second.
  EXPECT_EQ(unbounded.Count(), 120);
}

TEST(OllamaChatHistory, MessagesForARequestCarryImagesOfTheLastOnly)
{
  QTemporaryDir dir;
  const QString image = dir.filePath(QStringLiteral("a.jpg"));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The content need not be a real picture; the file just has to exist for AddImage to take it.
  file.write("jpeg");
  file.close();

  TChatHistory history(true, 50);
  TChatMessage first = OWN::Message(TChatMessageRole::cmrUser, QStringLiteral("look"));
  first.AddImage(image);
  TChatMessage tool = OWN::Message(TChatMessageRole::cmrTool, QStringLiteral("42"));
  tool.ToolName = QStringLiteral("calc");
  TChatMessage last = OWN::Message(TChatMessageRole::cmrUser, QStringLiteral("and this"));
  last.AddImage(image);
  history.AddMessage(first);
  history.AddMessage(tool);
  history.AddMessage(last);

  // What GetMessages returns differs from what was added: the first message loses its image
  // because it is no longer the last, and the tool message loses its ToolName. Three messages are
  // far below 50, so no trimming takes part.
  const QList<TChatMessage> messages = history.GetMessages();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_TRUE(messages[0].Images.isEmpty());
  EXPECT_EQ(messages[1].Role, TChatMessageRole::cmrTool);
  EXPECT_EQ(messages[1].Content, QStringLiteral("42"));
  EXPECT_TRUE(messages[1].ToolName.isEmpty());
  // Images holds file paths; the conversion to base64 happens when the request body is written.
  EXPECT_EQ(messages[2].Images, QStringList{image});
}

// ---------------------------------------------------------------- exchanges

class OllamaChatRequestTest : public ::testing::Test
{
protected:
  // Has to be declared before Request, whose initializer asks it for its address. It is also
  // destroyed after Request, so the client goes first.
  TFakeAIServer Server;
  // The slash at the end is needed, because "chat" is appended directly: "/api/" becomes
  // "/api/chat".
  TChatRequest Request{Server.Url("/api/")};
};

TEST_F(OllamaChatRequestTest, StreamedAnswerArrivesChunkByChunkThenWhole)
{
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("Hola"), QStringLiteral(", "), QStringLiteral("¿qué tal?")}));
  OWN::TRunLog log;
  bool runningInside = false;
  // IsRunning can be seen as true only from inside a procedure, since Run does not return before
  // the exchange is over.
  OWN::RunChat(Request, log, QStringLiteral("Say hi / in Spanish"),
          [&](const TChatResponseResult&, bool&) { runningInside = Request.IsRunning(); });

  EXPECT_TRUE(runningInside);
  EXPECT_FALSE(Request.IsRunning());
  EXPECT_TRUE(Request.Streamed());
  EXPECT_TRUE(log.Errors.isEmpty());
  // Three pieces make four calls: one for each piece as it arrives, then a final one with the
  // joined text. A caller that shows the pieces must not append the final text again.
  EXPECT_EQ(log.Contents(), (QStringList{QStringLiteral("Hola"), QStringLiteral(", "), QStringLiteral("¿qué tal?"),
                                         QStringLiteral("Hola, ¿qué tal?")}));
  ASSERT_EQ(log.Results.size(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(log.Results[i].Done);
    // The figures come with the final object; in earlier calls they stay 0.
    EXPECT_EQ(log.Results[i].TotalDuration, 0);
  }
  const TChatResponseResult& final = log.Results.last();
  EXPECT_TRUE(final.Done);
  EXPECT_TRUE(final.Streamed);
  EXPECT_EQ(final.Model, QStringLiteral("gemma4"));
  EXPECT_EQ(final.Message.Role, QStringLiteral("assistant"));
  EXPECT_EQ(final.CreatedAt, QStringLiteral("2025-05-01T10:00:01.000000Z"));
  EXPECT_EQ(final.DoneReason, QStringLiteral("stop"));
  // Larger than 4294967295, the greatest unsigned 32-bit number, so a 32-bit field would not hold
  // it.
  EXPECT_EQ(final.TotalDuration, 5000000000);
  EXPECT_EQ(final.LoadDuration, 1200);
  EXPECT_EQ(final.PromptEvalCount, 26);
  EXPECT_EQ(final.PromptEvalDuration, 3400);
  EXPECT_EQ(final.EvalCount, 290);
  EXPECT_EQ(final.EvalDuration, 5600);
  // The parsed object is kept beside the fields taken from it.
  EXPECT_EQ(final.AsJSON.value(QLatin1String("done")).toBool(), true);

  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Path, "/api/chat");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  const QJsonObject body = requests[0].BodyJson();
  EXPECT_EQ(body.value(QLatin1String("model")).toString(), QStringLiteral("gemma4"));
  EXPECT_TRUE(body.value(QLatin1String("stream")).toBool());
  // Objects are compared by their members, not by their order in the text. The slash of the
  // prompt, escaped in the body, is plain again after parsing.
  EXPECT_EQ(body.value(QLatin1String("messages")).toArray(),
            (QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                    {QStringLiteral("content"), QStringLiteral("Say hi / in Spanish")}}}));
  EXPECT_EQ(body.value(QLatin1String("options")).toObject().value(QLatin1String("num_predict")).toInt(), 2048);
  // Exactly the text the parameters write, UTF-8 without a byte-order mark.
  EXPECT_EQ(QString::fromUtf8(QByteArray::fromStdString(requests[0].Body)), Request.ChatParams().ToString());
  EXPECT_FALSE(QByteArray::fromStdString(requests[0].Body).startsWith("\xEF\xBB\xBF"));
}

TEST_F(OllamaChatRequestTest, NotStreamedAnswerMakesOneFinalCall)
{
  TFakeAnswer answer;
  answer.ContentType = "application/json; charset=utf-8";
  answer.Chunked = false;
  std::string whole = TFakeAIServer::OllamaFinal(QStringLiteral("Whole answer"));
  whole.pop_back(); // the server writes the object without a line break
  // The single block is a complete object with nothing to mark its end, so the client cannot
  // depend on a line break to finish reading.
  answer.Blocks = {whole};
  Server.Enqueue(answer);
  OWN::TRunLog log;
  OWN::RunChat(Request, log, QStringLiteral("Hello"), {}, false);
  EXPECT_FALSE(Request.Streamed());
  // The streamed case repeats the whole text after the pieces; without streaming the one call is
  // already the final one.
  ASSERT_EQ(log.Results.size(), 1);
  EXPECT_TRUE(log.Results[0].Done);
  EXPECT_FALSE(log.Results[0].Streamed);
  EXPECT_EQ(log.Results[0].Message.Content, QStringLiteral("Whole answer"));
}

TEST_F(OllamaChatRequestTest, ChunksSplitOrJoinedAcrossBlocksAreAllDeliveredInOrder)
{
  // A block may end inside a chunk (even inside a UTF-8 sequence) or hold
  // several chunks; neither may lose or reorder text.
  const std::string first = TFakeAIServer::OllamaChunk(QStringLiteral("Grüße"));
  // find gives the place of the first byte, C3, and adding 1 puts the cut in front of BC. This
  // needs OllamaChunk to write the letter raw: with an escape instead, find would return npos,
  // npos + 1 is 0, and nothing would be split.
  const size_t cut = first.find("\xC3\xBC") + 1; // between the two bytes of "ü"
  TFakeAnswer answer;
  // Three blocks: the start of the first chunk, the rest of it, and then two chunks together with
  // the final object.
  answer.Blocks = {first.substr(0, cut), first.substr(cut),
                   TFakeAIServer::OllamaChunk(QStringLiteral(" aus")) + TFakeAIServer::OllamaChunk(QStringLiteral(" Köln")) +
                       TFakeAIServer::OllamaFinal()};
  // The pause keeps the blocks apart, so the half letter reaches the client on its own.
  answer.DelayMs = 40;
  Server.Enqueue(answer);
  OWN::TRunLog log;
  OWN::RunChat(Request, log);
  EXPECT_EQ(log.Contents(), (QStringList{QStringLiteral("Grüße"), QStringLiteral(" aus"), QStringLiteral(" Köln"),
                                         QStringLiteral("Grüße aus Köln")}));
}

TEST_F(OllamaChatRequestTest, EachRunDeliversOnlyItsOwnAnswer)
{
  // Each request takes the next queued answer, so both can be prepared before the first run.
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("first")}, 0));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("second"), QStringLiteral(" run")}, 0));
  OWN::TRunLog one;
  OWN::TRunLog two;
  OWN::RunChat(Request, one);
  OWN::RunChat(Request, two);
  EXPECT_EQ(one.Results.last().Message.Content, QStringLiteral("first"));
  // Text left over from the first run would make this "firstsecond run".
  EXPECT_EQ(two.Results.last().Message.Content, QStringLiteral("second run"));
}

TEST_F(OllamaChatRequestTest, ToolCallsCarryTheArgumentsOfTheirOwnDeclaration)
{
  // One chunk with three tool calls, the middle one for a tool that is not declared below. The
  // content is empty but present, as a chunk without it is refused.
  const QJsonObject chunk{
      {QStringLiteral("model"), QStringLiteral("gemma4")},
      {QStringLiteral("created_at"), QStringLiteral("now")},
      {QStringLiteral("message"),
       QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                   {QStringLiteral("content"), QString()},
                   {QStringLiteral("tool_calls"),
                    QJsonArray{
                        QJsonObject{{QStringLiteral("function"),
                                     QJsonObject{{QStringLiteral("name"), QStringLiteral("weather")},
                                                 {QStringLiteral("arguments"),
                                                  QJsonObject{{QStringLiteral("city"), QStringLiteral("Lyon")},
                                                              {QStringLiteral("days"), 3}}}}}},
                        QJsonObject{{QStringLiteral("function"),
                                     QJsonObject{{QStringLiteral("name"), QStringLiteral("undeclared")},
                                                 {QStringLiteral("arguments"), QJsonObject{}}}}},
                        QJsonObject{{QStringLiteral("function"),
                                     QJsonObject{{QStringLiteral("name"), QStringLiteral("time")},
                                                 {QStringLiteral("arguments"),
                                                  QJsonObject{{QStringLiteral("zone"), QStringLiteral("CET")}}}}}}}}}},
      {QStringLiteral("done"), false}};
  TFakeAnswer answer;
  answer.Blocks = {TFakeAIServer::OllamaLine(chunk), TFakeAIServer::OllamaFinal()};
  Server.Enqueue(answer);

  TChatTool weather;
  weather.Name = QStringLiteral("weather");
  // Two groups again: city and days in the first, unit in the second. The answer says nothing
  // about unit.
  weather.Parameters = {{{{QStringLiteral("city"), {}, true, {}}, {QStringLiteral("days"), {}, false, {}}}},
                        {{{QStringLiteral("unit"), {}, false, {}}}}};
  TChatTool time;
  time.Name = QStringLiteral("time");
  time.Parameters = {{{{QStringLiteral("zone"), {}, true, {}}}}};
  OWN::TRunLog log;
  // Run is called directly because RunChat offers no way to set tools. No error procedure is
  // given, so an error answer would raise and fail the test.
  Request.Run(
      [&](TChatParams& Params) {
        Params.Stream = true;
        Params.Tools = {weather, time};
      },
      [&](const TChatResponseResult& Result, bool&) { log.Results.append(Result); }, {});

  // The chunk with the tool calls, then the final object.
  ASSERT_EQ(log.Results.size(), 2);
  const QList<TResponseToolCall>& calls = log.Results[0].ToolCalls;
  // The undeclared call is dropped and the others keep their order. Time is the third call but the
  // second declaration, so calls are matched by name, not by position.
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Name, QStringLiteral("weather"));
  // The arguments follow the declaration, not the answer: the answer had two, and unit is added
  // with an empty value.
  ASSERT_EQ(calls[0].Arguments.size(), 3);
  EXPECT_EQ(calls[0].Arguments[0].Name, QStringLiteral("city"));
  EXPECT_EQ(calls[0].Arguments[0].Value, QStringLiteral("Lyon"));
  // Values are handed over as text, so the JSON number 3 arrives as "3".
  EXPECT_EQ(calls[0].Arguments[1].Value, QStringLiteral("3"));
  EXPECT_EQ(calls[0].Arguments[2].Name, QStringLiteral("unit"));
  EXPECT_EQ(calls[0].Arguments[2].Value, QString());
  EXPECT_EQ(calls[1].Name, QStringLiteral("time"));
  ASSERT_EQ(calls[1].Arguments.size(), 1);
  EXPECT_EQ(calls[1].Arguments[0].Value, QStringLiteral("CET"));
}

TEST_F(OllamaChatRequestTest, StopDeliversTheNextChunkFlaggedAndEndsTheTransfer)
{
  // Four seconds of answer: the server still has most of it to send when
  // the client stops, however slow the machine.
  QStringList pieces;
  for (int i = 0; i < 100; ++i)
    pieces.append(QStringLiteral("w%1 ").arg(i));
  Server.Enqueue(TFakeAIServer::OllamaStream(pieces, 40));
  OWN::TRunLog log;
  OWN::RunChat(Request, log, QStringLiteral("Hello"), [](const TChatResponseResult& Result, bool& Stop) {
    // Asks for the stop during the second piece, with most of the answer still to come.
    if (Result.Message.Content == QLatin1String("w1 "))
      Stop = true;
  });
  // The stop takes effect one chunk later: "w2 " is still delivered, and the final call with the
  // joined text does not come.
  EXPECT_EQ(log.Contents(), (QStringList{QStringLiteral("w0 "), QStringLiteral("w1 "), QStringLiteral("w2 ")}));
  // The flag for "w1 " is false because it was logged before that call set Stop; the call for "w2
  // " is the first to receive it as true.
  EXPECT_EQ(log.StopFlags, (QList<bool>{false, false, true}));
  EXPECT_TRUE(log.Errors.isEmpty());
  EXPECT_TRUE(Request.Stopped());
  EXPECT_FALSE(Request.IsRunning());
  // The server notices the closed connection in its own time, so its count may be read only after
  // this wait.
  ASSERT_TRUE(Server.WaitForStreamsEnded(1));
  EXPECT_EQ(Server.StreamsLeft(), 1) << "the transfer went on after the stop";

  // The next run starts afresh.
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("again")}, 0));
  OWN::TRunLog next;
  OWN::RunChat(Request, next);
  // Stopped tells about the latest run; starting another clears it.
  EXPECT_FALSE(Request.Stopped());
  EXPECT_EQ(next.Results.last().Message.Content, QStringLiteral("again"));
}

TEST_F(OllamaChatRequestTest, StopFromAWindowMessageEndsAStalledAnswer)
{
  // The server sends one chunk and then nothing: the stop cannot wait for a
  // next chunk, so the transfer is cut off shortly after.
  TFakeAnswer answer = TFakeAIServer::OllamaStream({QStringLiteral("thinking...")}, 0);
  // Removes the final object, so the stream holds one chunk and no end.
  answer.Blocks.pop_back();
  answer.StallAtEnd = true;
  Server.Enqueue(answer);
  // A stop that did not cut the transfer off would end it only at the
  // response time-out, with an error: RunChat would throw it.
  constexpr int TimeOutSeconds = 60;
  Request.SetResponseTimeout(TimeOutSeconds);
  OWN::TRunLog log;
  OWN::RunChat(Request, log, QStringLiteral("Hello"), [&](const TChatResponseResult&, bool&) {
    // What a Cancel button does: a message handled while the run waits.
    QTimer::singleShot(50, [&] { Request.Stop(); });
  });
  // With no further chunk to carry the flag, the run ends without another call, unlike a stop
  // asked for through the Stop argument while chunks keep coming.
  EXPECT_EQ(log.Contents(), QStringList{QStringLiteral("thinking...")});
  EXPECT_TRUE(log.Errors.isEmpty());
  EXPECT_TRUE(Request.Stopped());
  EXPECT_FALSE(Request.IsRunning());
  ASSERT_TRUE(Server.WaitForStreamsEnded(1));
  EXPECT_EQ(Server.StreamsLeft(), 1) << "the transfer was not cut off";
}

TEST_F(OllamaChatRequestTest, ProceduresMayLetMessagesThroughAndStartOtherRequests)
{
  // The outer run sends its request first and gets this answer; the next one goes to the inner
  // run, which starts from a procedure of the outer.
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 30));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("inner")}, 0));
  TChatRequest other(Server.Url("/api/"));
  OWN::TRunLog log;
  OWN::TRunLog inner;
  QString refusal;
  // Raised on entry and lowered before the inner run. A chunk delivered while an earlier call is
  // still busy would bring deepest to 2.
  int depth = 0;
  int deepest = 0;
  OWN::RunChat(Request, log, QStringLiteral("Hello"), [&](const TChatResponseResult& Result, bool&) {
    // The next chunk arrives while this procedure lets messages through; it
    // must wait until this one has returned.
    ++depth;
    deepest = std::max(deepest, depth);
    QElapsedTimer busy;
    busy.start();
    // The 80 ms of event handling outlast the 30 ms between blocks, so further chunks do arrive
    // during a call.
    while (busy.elapsed() < 80)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    --depth;
    // The nested runs start from the first chunk alone; just one answer is queued for them.
    if (Result.Message.Content != QLatin1String("a"))
      return;
    // Another request may run meanwhile; this one may not be re-entered.
    OWN::RunChat(other, inner, QStringLiteral("inner"));
    try {
      // Has to be refused before anything is sent or logged; the outer run then goes on as if
      // nothing had happened.
      OWN::RunChat(Request, inner);
    } catch (const EOllamaError& e) {
      refusal = e.Message();
    }
  });
  EXPECT_EQ(log.Contents(),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("abc")}));
  // One piece and its joined text, both from the other request. The refused run added nothing.
  EXPECT_EQ(inner.Contents(), (QStringList{QStringLiteral("inner"), QStringLiteral("inner")}));
  EXPECT_EQ(refusal, QStringLiteral("The chat request is already running."));
  EXPECT_EQ(deepest, 1);
}

TEST_F(OllamaChatRequestTest, CustomHeadersGoWithTheRequest)
{
  // The extra headers are name and value pairs given when the request is created, so the request
  // of the fixture, made without them, is not used here.
  TChatRequest request(Server.Url("/api/"), {{QStringLiteral("X-Api-Key"), QStringLiteral("secret")}});
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("x")}, 0));
  OWN::TRunLog log;
  OWN::RunChat(request, log);
  ASSERT_EQ(Server.Requests().size(), 1u);
  EXPECT_EQ(Server.Requests()[0].Header("X-Api-Key"), "secret");
}

// ---------------------------------------------------------------- failures

TEST(OllamaChatFailures, UnreachableServerRaisesAndLeavesTheRequestIdle)
{
  TChatRequest request(QStringLiteral("http://127.0.0.1:%1/api/").arg(OWN::ClosedPort()));
  OWN::TRunLog log;
  // A connection that fails is raised as an exception and does not go to the error procedure,
  // which is why Errors has to stay empty.
  try {
    OWN::RunChat(request, log);
    FAIL() << "no exception for a refused connection";
  } catch (const EOllamaError& e) {
    // The wording depends on the system, so the message only has to say something.
    EXPECT_FALSE(e.Message().isEmpty());
  }
  // The running mark has to be cleared on the way out of an exception too, or the next run would
  // be refused as already running.
  EXPECT_FALSE(request.IsRunning());
  EXPECT_TRUE(log.Results.isEmpty());
  EXPECT_TRUE(log.Errors.isEmpty());
}

TEST_F(OllamaChatRequestTest, ServerErrorAnswerGoesToTheErrorProcedure)
{
  Server.Enqueue(TFakeAIServer::OllamaError(404, QStringLiteral("model \"gemma9\" not found, try pulling it first")));
  OWN::TRunLog log;
  OWN::RunChat(Request, log);
  EXPECT_TRUE(log.Results.isEmpty());
  // The procedure gets the server's own text with its quotes unescaped, and Run returns normally.
  EXPECT_EQ(log.Errors, QStringList{QStringLiteral("model \"gemma9\" not found, try pulling it first")});

  // Without an error procedure the error is not swallowed.
  Server.Enqueue(TFakeAIServer::OllamaError(500, QStringLiteral("out of memory")));
  try {
    // All three procedures may be left empty: the request goes out with its parameters as they
    // are, and the error, having no procedure to go to, is raised with the server's text in it.
    Request.Run({}, {}, {});
    FAIL() << "an error answer passed as success";
  } catch (const EOllamaError& e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("out of memory")));
  }

  // An error line in the middle of a stream ends it the same way.
  TFakeAnswer midStream = TFakeAIServer::OllamaStream({QStringLiteral("partial")}, 0);
  // Takes the place of the final object, so the stream ends with the error line.
  midStream.Blocks.back() = "{\"error\":\"model runner has unexpectedly stopped\"}\n";
  Server.Enqueue(midStream);
  OWN::TRunLog stream;
  OWN::RunChat(Request, stream);
  // What came before the error has been delivered already, but no call with the joined text
  // follows.
  EXPECT_EQ(stream.Contents(), QStringList{QStringLiteral("partial")});
  EXPECT_EQ(stream.Errors, QStringList{QStringLiteral("model runner has unexpectedly stopped")});
}

TEST_F(OllamaChatRequestTest, UrlWithoutTrailingSlashReachesAWrongPathAndSaysSo)
{
  // Without the slash at the end the appended "chat" runs into the name before it, giving
  // "/apichat".
  TChatRequest request(Server.Url("/api"));
  OWN::TRunLog log;
  try {
    OWN::RunChat(request, log);
    FAIL() << "a 404 passed as success";
  } catch (const EOllamaError& e) {
    // This 404 is raised although RunChat passes an error procedure; the 404 made by OllamaError
    // went to that procedure instead. The message has to show what the server wrote, as this
    // points to the wrong address.
    EXPECT_TRUE(e.Message().contains(QLatin1String("404"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QLatin1String("404 page not found")));
  }
  ASSERT_EQ(Server.Requests().size(), 1u);
  EXPECT_EQ(Server.Requests()[0].Path, "/apichat");
  EXPECT_TRUE(log.Results.isEmpty());
}

TEST_F(OllamaChatRequestTest, MalformedOrIncompleteChunksRaise)
{
  struct TCase
  {
    // The bad line, with its own line break, as the server sends it.
    std::string Line;
    // A part of the error message that tells what was wrong with the line.
    const char* Named;
  };
  // The four cases are text that is no JSON, valid JSON that is an array, a chunk without done and
  // a message without content. For a missing member the error names it, with its path when it is
  // nested.
  const TCase cases[] = {
      {"this is not json\n", "not a JSON object"},
      {"[1,2]\n", "not a JSON object"},
      {"{\"model\":\"m\",\"created_at\":\"t\",\"message\":{\"role\":\"assistant\",\"content\":\"x\"}}\n", "\"done\""},
      {"{\"model\":\"m\",\"created_at\":\"t\",\"message\":{\"role\":\"assistant\"},\"done\":false}\n",
       "\"message.content\""},
  };
  for (const TCase& c : cases) {
    TFakeAnswer answer = TFakeAIServer::OllamaStream({QStringLiteral("before")}, 0);
    // Goes in before the last block, so the stream is a good chunk, the bad line and then the
    // final object.
    answer.Blocks.insert(answer.Blocks.end() - 1, c.Line);
    Server.Enqueue(answer);
    OWN::TRunLog log;
    try {
      OWN::RunChat(Request, log);
      ADD_FAILURE() << "accepted " << c.Line;
    } catch (const EOllamaError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.Named))) << e.Message().toStdString();
    }
    // The chunk before the bad line was delivered, and nothing after it was.
    EXPECT_EQ(log.Contents(), QStringList{QStringLiteral("before")}) << c.Line;
    // The next case uses the same request, so each failure has to leave it idle.
    EXPECT_FALSE(Request.IsRunning());
  }
}

TEST_F(OllamaChatRequestTest, TheServerIsSilentOnlyWhileAllItSentHasBeenDelivered)
{
  // The whole answer comes at once, and the procedure of its first chunk
  // lets messages through for longer than the time-out: the server was not
  // silent then, its chunks were waiting their turn. Counted as silence, it
  // ended a complete answer with "sent nothing for 1 seconds".
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0));
  Request.SetResponseTimeout(1);
  OWN::TRunLog log;
  bool first = true;
  OWN::RunChat(Request, log, QStringLiteral("Hello"), [&](const TChatResponseResult&, bool&) {
    // exchange returns the old value and stores false: the first call goes on to the wait, and
    // later calls return here.
    if (!std::exchange(first, false))
      return;
    QElapsedTimer busy;
    busy.start();
    // 2500 ms is well past the 1 second time-out. Events are handled all the while, so a time-out
    // timer left running would fire during the wait.
    while (busy.elapsed() < 2500) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
  });
  EXPECT_EQ(log.Contents(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                         QStringLiteral("abc")}));
  EXPECT_TRUE(log.Errors.isEmpty());
}

TEST_F(OllamaChatRequestTest, SilentServerTimesOut)
{
  // The server holds its next chunk back for half a hang guard: the run
  // ends at the second it was given, before that chunk, where the default
  // five minutes would take it in.
  Server.Enqueue(
      TFakeAIServer::OllamaStream({QStringLiteral("a"), QStringLiteral("b")}, Vantaro::Tests::HangGuardMs / 2));
  // One second is far shorter than the pause before the second chunk, so the time-out comes first.
  Request.SetResponseTimeout(1);
  OWN::TRunLog log;
  try {
    OWN::RunChat(Request, log);
    FAIL() << "a silent server was waited for forever";
  } catch (const EOllamaError& e) {
    // The message names the limit that was set, which shows that the run ended by this time-out
    // and not for another reason.
    EXPECT_EQ(e.Message(), QStringLiteral("The Ollama server sent nothing for 1 seconds."));
  }
  // The chunk received before the silence stays delivered, and no final call follows it.
  EXPECT_EQ(log.Contents(), QStringList{QStringLiteral("a")});
  EXPECT_FALSE(Request.IsRunning());
}

} // namespace OWN
} // namespace
