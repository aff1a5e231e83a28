#pragma once

// The fixture of the AI task tests (translation, code generation, chat): a
// fake server speaking both providers' APIs, and holders of both providers
// installed as the program's, every client pointed at that server. The
// fixture of a task sets its models.

#include "designtime/ai/aiclientholders.h"
#include "environment/environmenttesting.h"
#include "environment/fakeaiserver.h"

#include <memory>

namespace Vantaro::Tests {

class TAIToolsTest : public TEnvironmentTest
{
protected:
  void SetUp() override
  {
    TEnvironmentTest::SetUp();
    Ollama = std::make_unique<Designtime::TOllamaAITools>(Server.Url("/api/"));
    OpenAI = std::make_unique<Designtime::TOpenAITools>(QStringLiteral("sk-test"));
    for (Designtime::TAITask task :
         {Designtime::TAITask::Translation, Designtime::TAITask::CodeGeneration, Designtime::TAITask::ChatConversation})
      OpenAI->ClientFor(task)->SetBaseUrl(Server.Url("/v1/"));
    Designtime::OllamaAITools = Ollama.get();
    Designtime::OpenAITools = OpenAI.get();
  }

  // A fixture that holds panels frees them first.
  void TearDown() override
  {
    OpenAI.reset();
    Ollama.reset();
    TEnvironmentTest::TearDown();
  }

  TFakeAIServer Server;
  std::unique_ptr<Designtime::TOllamaAITools> Ollama;
  std::unique_ptr<Designtime::TOpenAITools> OpenAI;
};

} // namespace Vantaro::Tests
