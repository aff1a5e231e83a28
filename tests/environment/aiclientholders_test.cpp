// The AI client holders: which client, model and conversation serve each task
// as the settings say, run against fake Ollama and OpenAI servers.

#include "designtime/ai/aiclientholders.h"
#include "environment/environmenttesting.h"
#include "environment/fakeaiserver.h"

#include <QJsonArray>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFakeAIServer;

constexpr TAITask AllTasks[] = {TAITask::Translation, TAITask::CodeGeneration, TAITask::ChatConversation};

QJsonArray Messages(std::initializer_list<std::pair<const char*, QString>> RoleContents)
{
  QJsonArray messages;
  for (const auto& [role, content] : RoleContents)
    messages.append(QJsonObject{{QStringLiteral("role"), QLatin1String(role)}, {QStringLiteral("content"), content}});
  return messages;
}

QJsonArray SentMessages(const Vantaro::Tests::TRecordedRequest& Request)
{
  return Request.BodyJson().value(QLatin1String("messages")).toArray();
}

class AIClientHoldersTest : public Vantaro::Tests::TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    Ollama = std::make_unique<TOllamaAITools>(Server.Url("/api/"));
    OpenAI = std::make_unique<TOpenAITools>(QStringLiteral("sk-one"));
    for (TAITask task : AllTasks)
      OpenAI->ClientFor(task)->SetBaseUrl(Server.Url("/v1/"));
  }

  TFakeAIServer Server;
  std::unique_ptr<TOllamaAITools> Ollama;
  std::unique_ptr<TOpenAITools> OpenAI;
};

TEST_F(AIClientHoldersTest, FreshSettingsChooseOllamaWithItsDefaults)
{
  for (TAITask task : OWN::AllTasks) {
    EXPECT_EQ(AIToolSetting(task), QStringLiteral("Ollama AI"));
    EXPECT_EQ(AIProviderOf(AIToolSetting(task)), TAIProvider::Ollama);
    EXPECT_EQ(OllamaModelSetting(task), QStringLiteral("gemma4"));
    EXPECT_EQ(OpenAIModelSetting(task), QStringLiteral("gpt-5-mini"));
  }
  const TOllamaAITools holder(ProgramConfig->OllamaAIToolConfig.ApiUrl);
  for (TAITask task : OWN::AllTasks)
    EXPECT_EQ(holder.RequestFor(task)->ApiUrl(), QStringLiteral("http://127.0.0.1:11434/api/"));
  EXPECT_TRUE(ProgramConfig->OpenAIToolConfig.ApiKey.isEmpty());

  // Without a settings object the defaults apply all the same.
  Vantaro::Shared::TProgramConfig* saved = ProgramConfig;
  ProgramConfig = nullptr;
  EXPECT_EQ(AIToolSetting(TAITask::ChatConversation), QStringLiteral("Ollama AI"));
  EXPECT_EQ(OllamaModelSetting(TAITask::Translation), QStringLiteral("gemma4"));
  EXPECT_EQ(OpenAIModelSetting(TAITask::CodeGeneration), QStringLiteral("gpt-5-mini"));
  ProgramConfig = saved;
}

TEST_F(AIClientHoldersTest, ProviderEntriesAreReadIgnoringCase)
{
  const std::pair<const char*, TAIProvider> cases[] = {
      {"Ollama AI", TAIProvider::Ollama}, {"ollama ai", TAIProvider::Ollama}, {"Open AI", TAIProvider::OpenAI},
      {"OPEN AI", TAIProvider::OpenAI},   {"OpenAI", TAIProvider::None},      {"", TAIProvider::None},
      {"Gemini", TAIProvider::None}};
  for (const auto& [text, provider] : cases)
    EXPECT_EQ(AIProviderOf(QLatin1String(text)), provider) << text;
  ProgramConfig->AITools.CodeGenerationAITool = QStringLiteral("open ai");
  ProgramConfig->AITools.TranslationsAITool = QStringLiteral("Something else");
  EXPECT_EQ(AIProviderOf(AIToolSetting(TAITask::CodeGeneration)), TAIProvider::OpenAI);
  EXPECT_EQ(AIProviderOf(AIToolSetting(TAITask::Translation)), TAIProvider::None);
  EXPECT_EQ(AIProviderOf(AIToolSetting(TAITask::ChatConversation)), TAIProvider::Ollama);
}

TEST_F(AIClientHoldersTest, EachTaskHasItsOwnClientsAndSavedOptionsReachAllThree)
{
  EXPECT_EQ(Ollama->RequestFor(TAITask::Translation), Ollama->TranslationRequest());
  EXPECT_EQ(Ollama->RequestFor(TAITask::CodeGeneration), Ollama->CodeRequest());
  EXPECT_EQ(Ollama->RequestFor(TAITask::ChatConversation), Ollama->ChatRequest());
  EXPECT_NE(Ollama->ChatRequest(), Ollama->CodeRequest());
  EXPECT_NE(Ollama->CodeRequest(), Ollama->TranslationRequest());
  EXPECT_TRUE(Ollama->ChatHistory()->AutoTrim());
  EXPECT_EQ(Ollama->ChatHistory()->MaxMessages(), 50);
  EXPECT_EQ(OpenAI->ClientFor(TAITask::Translation), OpenAI->TranslationRequest());
  EXPECT_EQ(OpenAI->ClientFor(TAITask::CodeGeneration), OpenAI->CodeRequest());
  EXPECT_EQ(OpenAI->ClientFor(TAITask::ChatConversation), OpenAI->ChatRequest());
  EXPECT_TRUE(OpenAI->ChatHistory()->AutoTrim);
  EXPECT_FALSE(OpenAI->IsRunning());

  Ollama->SetApiUrl(QStringLiteral("http://ai-box:11434/api"));
  for (TAITask task : OWN::AllTasks)
    EXPECT_EQ(Ollama->RequestFor(task)->ApiUrl(), QStringLiteral("http://ai-box:11434/api/"));
  Ollama->SetApiUrl(QStringLiteral("http://ai-box:11434/api/"));
  EXPECT_EQ(Ollama->CodeRequest()->ApiUrl(), QStringLiteral("http://ai-box:11434/api/"));

  OpenAI->SetApiKey(QStringLiteral("sk-two"));
  for (TAITask task : OWN::AllTasks)
    EXPECT_EQ(OpenAI->ClientFor(task)->ApiKey(), QStringLiteral("sk-two"));
}

TEST_F(AIClientHoldersTest, OllamaRunsSendEachTasksModelAndPrompt)
{
  ProgramConfig->OllamaAIToolConfig.TranslationsModel = QStringLiteral("translator:7b");
  ProgramConfig->OllamaAIToolConfig.CodeGenerationModel = QStringLiteral("coder:14b");
  for (TAITask task : {TAITask::Translation, TAITask::CodeGeneration}) {
    Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("Guten"), QStringLiteral(" Tag")}, 0));
    QStringList pieces;
    bool runningInside = false;
    Ollama->Run(
        task, QStringLiteral("Übersetze: good day"),
        [&](const Vantaro::Ollama::TChatResponseResult& Result, bool&) {
          runningInside = Ollama->IsRunning() && Ollama->TaskIsRunning(task);
          pieces.append(Result.Message.Content);
        },
        {});
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(Ollama->IsRunning());
    EXPECT_EQ(pieces, (QStringList{QStringLiteral("Guten"), QStringLiteral(" Tag"), QStringLiteral("Guten Tag")}));
  }
  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("translator:7b"));
  EXPECT_EQ(requests[1].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("coder:14b"));
  for (const auto& request : requests) {
    EXPECT_TRUE(request.BodyJson().value(QLatin1String("stream")).toBool());
    // Ollama takes the prompt as typed, non-ASCII letters included.
    EXPECT_EQ(OWN::SentMessages(request), OWN::Messages({{"user", QStringLiteral("Übersetze: good day")}}));
  }
  EXPECT_EQ(Ollama->ChatHistory()->Count(), 0);
}

TEST_F(AIClientHoldersTest, OllamaChatSendsTheConversationAndKeepsCompletedAnswers)
{
  ProgramConfig->OllamaAIToolConfig.ChatConversationModel = QStringLiteral("chatty");
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("Paris"), QStringLiteral(".")}, 0));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("About 2 million.")}, 0));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("Lots"), QStringLiteral(" of"), QStringLiteral(" museums")}, 20));
  Ollama->Run(TAITask::ChatConversation, QStringLiteral("Capital of France?"), {}, {});
  Ollama->Run(TAITask::ChatConversation, QStringLiteral("How many people live there?"), {}, {});
  // A stopped answer stays out of the conversation; its question stays in.
  Ollama->Run(
      TAITask::ChatConversation, QStringLiteral("What to see?"),
      [&](const Vantaro::Ollama::TChatResponseResult&, bool&) { Ollama->Cancel(TAITask::ChatConversation); }, {});

  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("chatty"));
  EXPECT_EQ(OWN::SentMessages(requests[1]), OWN::Messages({{"user", QStringLiteral("Capital of France?")},
                                                 {"assistant", QStringLiteral("Paris.")},
                                                 {"user", QStringLiteral("How many people live there?")}}));
  const QList<Vantaro::Ollama::TChatMessage> history = Ollama->ChatHistory()->GetMessages();
  ASSERT_EQ(history.size(), 5);
  EXPECT_EQ(history[3].Content, QStringLiteral("About 2 million."));
  EXPECT_EQ(history[4].Content, QStringLiteral("What to see?"));
  EXPECT_EQ(history[4].Role, Vantaro::Ollama::TChatMessageRole::cmrUser);
}

TEST_F(AIClientHoldersTest, OpenAIRunsSendEachTasksModelAndAnAsciiPrompt)
{
  ProgramConfig->OpenAIToolConfig.TranslationsModel = QStringLiteral("gpt-translate");
  ProgramConfig->OpenAIToolConfig.CodeGenerationModel = QStringLiteral("gpt-code");
  for (TAITask task : {TAITask::Translation, TAITask::CodeGeneration}) {
    Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("Hi"), QStringLiteral("!")}, 0));
    QStringList pieces;
    bool flaggedInside = false;
    OpenAI->Run(task, QStringLiteral("Traduis « Grüße » — déjà vu"),
                [&](const TOpenAIChatChunk* Chunk, bool, bool&) {
                  flaggedInside = OpenAI->IsRunning() && OpenAI->TaskIsRunning(task);
                  if (Chunk)
                    pieces.append(Chunk->FirstDeltaContent());
                });
    EXPECT_TRUE(flaggedInside);
    EXPECT_FALSE(OpenAI->IsRunning());
    EXPECT_EQ(pieces, (QStringList{QStringLiteral("Hi"), QStringLiteral("!")}));
  }
  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("gpt-translate"));
  EXPECT_EQ(requests[1].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("gpt-code"));
  for (const auto& request : requests) {
    EXPECT_EQ(request.Header("Authorization"), "Bearer sk-one");
    EXPECT_EQ(OWN::SentMessages(request), OWN::Messages({{"user", QStringLiteral("Traduis \" Grusse \" - deja vu")}}));
    for (const char c : request.Body)
      ASSERT_LT(static_cast<unsigned char>(c), 0x80) << request.Body;
  }
}

TEST_F(AIClientHoldersTest, OpenAIChatKeepsTheConversationAndFlagsEndCleared)
{
  ProgramConfig->OpenAIToolConfig.ChatConversationModel = QStringLiteral("gpt-chat");
  Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("Par"), QStringLiteral("is")}, 0));
  Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("About"), QStringLiteral(" 2M")}, 20));
  OpenAI->Run(TAITask::ChatConversation, QStringLiteral("Capital of France?"), {});
  // A cancel press arrives as a window message while the stream runs.
  int events = 0;
  OpenAI->Run(TAITask::ChatConversation, QStringLiteral("Population?"),
              [&](const TOpenAIChatChunk*, bool, bool& Cancel) {
                ++events;
                EXPECT_EQ(Cancel, events > 1);
                OpenAI->Cancel(TAITask::ChatConversation);
              });
  EXPECT_EQ(events, 2);
  EXPECT_FALSE(OpenAI->ChatIsRunning());
  EXPECT_FALSE(OpenAI->CancelChat());

  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("gpt-chat"));
  EXPECT_EQ(OWN::SentMessages(requests[1]), OWN::Messages({{"user", QStringLiteral("Capital of France?")},
                                                 {"assistant", QStringLiteral("Paris")},
                                                 {"user", QStringLiteral("Population?")}}));
  // The cancelled answer stays out.
  ASSERT_EQ(OpenAI->ChatHistory()->Count(), 3);
  EXPECT_EQ(OpenAI->ChatHistory()->ToArray().last().Content, QStringLiteral("Population?"));

  // A failed run leaves no flag set either.
  OpenAI->ChatRequest()->SetBaseUrl(Server.Url("/nowhere/"));
  EXPECT_THROW(OpenAI->Run(TAITask::ChatConversation, QStringLiteral("Again?"), {}), EOpenAIError);
  EXPECT_FALSE(OpenAI->ChatIsRunning());
  EXPECT_FALSE(OpenAI->CancelChat());
}

TEST_F(AIClientHoldersTest, InstancesForgetThemselvesWhenFreed)
{
  OllamaAITools = new TOllamaAITools(QStringLiteral("http://127.0.0.1:11434/api/"));
  OpenAITools = new TOpenAITools(QString());
  delete OllamaAITools;
  delete OpenAITools;
  EXPECT_EQ(OllamaAITools, nullptr);
  EXPECT_EQ(OpenAITools, nullptr);
}

TEST(AIClientHoldersAscii, NonAsciiTextIsBroughtToSevenBits)
{
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("plain text 123 {\"a\"}"), QStringLiteral("plain text 123 {\"a\"}")},
      {QStringLiteral("Ça déjà vu, naïve"), QStringLiteral("Ca deja vu, naive")},
      {QStringLiteral("“quoted” ‘single’ – dash … ﬁne"), QStringLiteral("\"quoted\" 'single' - dash ... fine")},
      {QStringLiteral("Straße"), QStringLiteral("Strasse")},
      {QStringLiteral("日本 😀"), QStringLiteral("?? ?")},
  };
  for (const auto& [text, ascii] : cases)
    EXPECT_EQ(TOpenAITools::AsciiText(text), ascii) << text.toStdString();
}

} // namespace OWN
} // namespace
