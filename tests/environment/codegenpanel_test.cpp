// The AI code-generation panel against fake Ollama and OpenAI servers: what
// is sent, how the streamed answer fills the code view, the fence clean-up,
// cancelling and the warnings.

#include "designtime/ai/codegenpanel.h"
#include "environment/aitoolstesting.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

// Each test sets up the configuration, then builds its panel with MakePanel, queues answers on the
// fake server and triggers the action. The tests check results straight after the trigger, and
// timers fire during it, so triggering handles events and comes back only once the request has
// ended.
class CodeGenPanelTest : public Vantaro::Tests::TAIToolsTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first, so these model names are the last values written. The tests
    // look for them in the model field of the request body.
    TAIToolsTest::SetUp();
    ProgramConfig->OllamaAIToolConfig.CodeGenerationModel = QStringLiteral("coder-local");
    ProgramConfig->OpenAIToolConfig.CodeGenerationModel = QStringLiteral("gpt-coder");
  }

  void TearDown() override
  {
    // The fixture's members would otherwise live on until its destructor, after the base TearDown.
    // Resetting here makes the panel go while the base's environment is still up.
    Panel.reset();
    TAIToolsTest::TearDown();
  }

  TProgramAICodGenDockForm& MakePanel()
  {
    // The new panel is built before the assignment destroys the previous one, so two exist for a
    // moment when a test calls this again. References from an earlier call dangle afterwards.
    Panel = std::make_unique<TProgramAICodGenDockForm>();
    return *Panel;
  }

  // The content of the one user message of the only request.
  QString SentPrompt() const
  {
    const auto requests = Server.Requests();
    // The ASSERT macros need a void function, so this one uses EXPECT and then tests for an empty
    // list itself, to keep requests[0] from being read out of range.
    EXPECT_EQ(requests.size(), 1u);
    if (requests.empty())
      return {};
    const QJsonArray messages = requests[0].BodyJson().value(QLatin1String("messages")).toArray();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toObject().value(QLatin1String("role")).toString(), QStringLiteral("user"));
    return messages[0].toObject().value(QLatin1String("content")).toString();
  }

  std::unique_ptr<TProgramAICodGenDockForm> Panel;
};

// The prefix expected before the user's text. The prompt is joined on directly, so the trailing
// space matters.
const QString Instruction = QStringLiteral(
    "As a developer, I am asking for a specific piece of source code. Your response must be the specific source code "
    "that I asked for. You must respond with nothing else except the piece of source code that you considered the "
    "best for what I am asking for. I will appreciate it if you comment on the source code so I can understand it "
    "better. Here is what I asked for: ");

TEST_F(CodeGenPanelTest, OllamaAnswerStreamsIntoTheViewAndLosesItsFence)
{
  auto& panel = MakePanel();
  EXPECT_EQ(panel.AIToolCodeGenerationComboBox()->currentText(), QStringLiteral("Ollama AI"));
  // The blanks in front and the line break behind must be gone from the sent prompt, while the
  // text in between stays unchanged.
  panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("  A button in HTML styled with CSS\n"));
  Server.Enqueue(TFakeAIServer::OllamaStream(
      {QStringLiteral("```css\nbutton { color: red; }\n```\n"), QStringLiteral("```html\n<button>Go</button>\n```")},
      40));

  // What the user sees while the answer streams.
  QString seenWhileRunning;
  bool readOnlyWhileRunning = false;
  QString captionWhileRunning;
  const TSynHighlighter* highlighterWhileRunning = nullptr;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    // Only the first tick that finds text is recorded, so all four values describe the same
    // moment. Later ticks must not overwrite them with the state after the second piece.
    if (seenWhileRunning.isEmpty() && !panel.ResponseEditor()->toPlainText().isEmpty()) {
      seenWhileRunning = panel.ResponseEditor()->toPlainText();
      readOnlyWhileRunning = panel.ResponseEditor()->isReadOnly();
      captionWhileRunning = panel.GenerateCodeButton()->text();
      highlighterWhileRunning = panel.ResponseHighlighter();
    }
  });
  // The probe has to be started before the trigger, because the trigger returns only when the
  // answer is complete.
  probe.start(2);
  panel.CodeGenerationAction()->trigger();
  probe.stop();

  EXPECT_EQ(SentPrompt(), OWN::Instruction + QStringLiteral("A button in HTML styled with CSS"));
  const QJsonObject body = Server.Requests()[0].BodyJson();
  EXPECT_EQ(Server.Requests()[0].Path, "/api/chat");
  EXPECT_EQ(body.value(QLatin1String("model")).toString(), QStringLiteral("coder-local"));
  EXPECT_TRUE(body.value(QLatin1String("stream")).toBool());

  // The first piece showed before the second arrived, fences still in it,
  // coloured as HTML (the last language the prompt names).
  EXPECT_EQ(seenWhileRunning, QStringLiteral("```css\nbutton { color: red; }\n```\n"));
  EXPECT_TRUE(readOnlyWhileRunning);
  EXPECT_EQ(captionWhileRunning, QStringLiteral("Cancel"));
  // An ASSERT, since the next line dereferences the pointer. It stays null if no tick ever saw
  // text.
  ASSERT_NE(highlighterWhileRunning, nullptr);
  EXPECT_EQ(highlighterWhileRunning->Language(), TSynLanguage::Html);

  // The complete answer lost every back-quote fence and the css word (the
  // first fence in the fixed order) and took the CSS colouring; the other
  // fence keeps its word.
  EXPECT_EQ(panel.ResponseEditor()->toPlainText(),
            QStringLiteral("\nbutton { color: red; }\n\nhtml\n<button>Go</button>\n"));
  ASSERT_NE(panel.ResponseHighlighter(), nullptr);
  EXPECT_EQ(panel.ResponseHighlighter()->Language(), TSynLanguage::Css);
  EXPECT_FALSE(panel.ResponseEditor()->isReadOnly());
  EXPECT_EQ(panel.GenerateCodeButton()->text(), QStringLiteral("Generate"));
  EXPECT_EQ(panel.ButtonImageIndex(), 0);
  EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::CodeGeneration));
  EXPECT_TRUE(Dialog->Texts.isEmpty());
}

TEST_F(CodeGenPanelTest, PressingAgainCancelsAndKeepsThePartialAnswer)
{
  auto& panel = MakePanel();
  panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("a javascript loop"));
  TFakeAnswer answer = TFakeAIServer::OllamaStream({QStringLiteral("```javascript\nfor (;;) {")}, 10);
  answer.Blocks.pop_back(); // no final chunk: the server keeps streaming nothing
  // The request must not finish by itself, otherwise the test could pass without the cancel having
  // done anything.
  answer.StallAtEnd = true;
  Server.Enqueue(answer);

  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    // Waiting for text makes sure there is a partial answer to keep. The timer stops before the
    // click because the same button both starts and cancels, so it must be pressed just once.
    if (!panel.ResponseEditor()->toPlainText().isEmpty()) {
      canceller.stop();
      panel.GenerateCodeButton()->click();
    }
  });
  canceller.start(5);
  panel.CodeGenerationAction()->trigger();

  // The opening fence is still there: a cancelled answer does not go through the clean-up that a
  // complete one gets.
  EXPECT_EQ(panel.ResponseEditor()->toPlainText(), QStringLiteral("```javascript\nfor (;;) {"));
  EXPECT_EQ(panel.GenerateCodeButton()->text(), QStringLiteral("Generate"));
  EXPECT_FALSE(panel.ResponseEditor()->isReadOnly());
  EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::CodeGeneration));
  // Cancelling is not reported as a failure.
  EXPECT_TRUE(Dialog->Texts.isEmpty());
}

TEST_F(CodeGenPanelTest, OpenAIGetsTheAsciiPromptAndStreamsTheAnswer)
{
  // Set before the panel is built, which picks its provider from it. The lower-case spelling still
  // selects the entry "Open AI", so case does not count.
  ProgramConfig->AITools.CodeGenerationAITool = QStringLiteral("open ai");
  auto& panel = MakePanel();
  EXPECT_EQ(panel.AIToolCodeGenerationComboBox()->currentText(), QStringLiteral("Open AI"));
  panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("A JSON list of caf\u00e9s"));
  Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("```json\n"), QStringLiteral("[\"Flore\"]\n```")}));

  panel.CodeGenerationAction()->trigger();

  // The accented letter is sent as its plain base letter: "cafés" becomes "cafes".
  EXPECT_EQ(SentPrompt(), OWN::Instruction + QStringLiteral("A JSON list of cafes"));
  const auto request = Server.Requests()[0];
  EXPECT_EQ(request.Path, "/v1/chat/completions");
  EXPECT_EQ(request.BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("gpt-coder"));
  // The fence was split from its closing part by the two pieces. Joined, they lose "```json" and
  // "```", and the line breaks next to them remain.
  EXPECT_EQ(panel.ResponseEditor()->toPlainText(), QStringLiteral("\n[\"Flore\"]\n"));
  EXPECT_EQ(panel.ResponseHighlighter()->Language(), TSynLanguage::Json);
  EXPECT_FALSE(OpenAI->CodeIsRunning());
  // With nothing running there is nothing to cancel, so the call reports false.
  EXPECT_FALSE(OpenAI->CancelCode());
  EXPECT_EQ(panel.GenerateCodeButton()->text(), QStringLiteral("Generate"));
}

TEST_F(CodeGenPanelTest, FailuresEndInAWarningAndAnIdlePanel)
{
  struct TCase
  {
    const char* Provider;
    bool Reachable;
    QString WarningStart;
  };
  // The order matters. The unreachable cases change the service addresses and the loop never
  // restores them, so the case that needs the fake server has to run first.
  const TCase cases[] = {
      {"Ollama AI", true, QStringLiteral("The Ollama AI tool respond with an error. The error message is: model 'coder-local' not found")},
      {"Ollama AI", false, QStringLiteral("An error occur while calling the Ollama AI tool, please, be sure that is well configured and is running in your system. The error message is: ")},
      {"Open AI", false, QStringLiteral("An error occur while calling the Open AI tool, please, be sure that is well configured. The error message is: ")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Provider);
    // The dialog outlives each round, so old texts must go for the count of one below to hold.
    Dialog->Texts.clear();
    auto& panel = MakePanel();
    panel.AIToolCodeGenerationComboBox()->setCurrentText(QLatin1String(c.Provider));
    panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("anything"));
    if (c.Reachable) {
      Server.Enqueue(TFakeAIServer::OllamaError(404, QStringLiteral("model 'coder-local' not found")));
    } else {
      // A port nobody listens on.
      Ollama->SetApiUrl(QStringLiteral("http://127.0.0.1:1/api/"));
      OpenAI->CodeRequest()->SetBaseUrl(QStringLiteral("http://127.0.0.1:1/v1/"));
    }
    panel.CodeGenerationAction()->trigger();
    ASSERT_EQ(Dialog->Texts.size(), 1);
    EXPECT_TRUE(Dialog->Texts[0].startsWith(c.WarningStart)) << Dialog->Texts[0].toStdString();
    if (!c.Reachable) { // the exception's message follows
      EXPECT_GT(Dialog->Texts[0].size(), c.WarningStart.size());
    }
    EXPECT_EQ(panel.GenerateCodeButton()->text(), QStringLiteral("Generate"));
    EXPECT_FALSE(panel.ResponseEditor()->isReadOnly());
    EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::CodeGeneration));
    EXPECT_FALSE(OpenAI->CodeIsRunning());
  }
}

TEST_F(CodeGenPanelTest, NothingIsSentForABlankPromptOrAnUnknownProvider)
{
  ProgramConfig->AITools.CodeGenerationAITool = QStringLiteral("Gemini");
  auto& panel = MakePanel();
  EXPECT_EQ(panel.AIToolCodeGenerationComboBox()->currentIndex(), -1);

  // The provider is unknown here too, yet no warning appears, which shows that a blank prompt ends
  // the run before the provider is looked at.
  panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("  \n\t"));
  panel.CodeGenerationAction()->trigger();
  EXPECT_TRUE(Dialog->Texts.isEmpty());

  panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("some code"));
  panel.CodeGenerationAction()->trigger();
  ASSERT_EQ(Dialog->Texts.size(), 1);
  EXPECT_EQ(Dialog->Texts[0], AIToolsMisconfiguredText());
  EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(CodeGenPanelTest, CtrlReturnRunsTheActionOnlyWhileItIsEnabled)
{
  auto& panel = MakePanel();
  panel.CodeGenerationPromptMemo()->setPlainText(QStringLiteral("php hello"));
  // No answer is queued for this half, as the key press must not lead to a request.
  panel.CodeGenerationAction()->setEnabled(false);
  QTest::keyClick(panel.CodeGenerationPromptMemo(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(Server.Requests().empty());

  panel.CodeGenerationAction()->setEnabled(true);
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("<?php echo 1;")}));
  QTest::keyClick(panel.CodeGenerationPromptMemo(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Server.Requests().size(), 1u);
  // The key was swallowed: no line break joined the prompt.
  EXPECT_EQ(panel.CodeGenerationPromptMemo()->toPlainText(), QStringLiteral("php hello"));
  EXPECT_EQ(panel.ResponseEditor()->toPlainText(), QStringLiteral("<?php echo 1;"));
  // The answer has no fence to name a language, so the colouring chosen from the prompt stays.
  EXPECT_EQ(panel.ResponseHighlighter()->Language(), TSynLanguage::Php);
}

TEST_F(CodeGenPanelTest, PromptLanguagesAndFencesFollowTheirFixedOrder)
{
  // Position in the prompt does not decide: HTML wins although CSS follows it, and JSON wins over
  // the JavaScript before it. Case is ignored, and an unsupported language gives None.
  const std::pair<const char*, TSynLanguage> prompts[] = {
      {"An HTML page with CSS", TSynLanguage::Html}, {"some JavaScript and JSON", TSynLanguage::Json},
      {"xml and php", TSynLanguage::Xml},            {"a python script", TSynLanguage::None},
      {"JAVASCRIPT", TSynLanguage::JScript}};
  for (const auto& [prompt, language] : prompts)
    EXPECT_EQ(TProgramAICodGenDockForm::LanguageFromPrompt(QLatin1String(prompt)), language) << prompt;

  struct TFence
  {
    const char* Answer;
    const char* Cleaned;
    TSynLanguage Language;
  };
  // In the first case "```css" is removed before the bare back-quotes, so "html" stays behind as
  // text although its fence came first. Matching is case-sensitive here, unlike for prompts:
  // "```JSON" is not recognised, and without a recognised fence the whole text stays as it was,
  // back-quotes included.
  const TFence fences[] = {
      {"```html\n<p/>\n```\n```css\np{}\n```", "html\n<p/>\n\n\np{}\n", TSynLanguage::Css},
      {"```xml\n<a/>\n```", "\n<a/>\n", TSynLanguage::Xml},
      {"```python\nx = 1\n```", "```python\nx = 1\n```", TSynLanguage::None},
      {"```JSON\n{}\n```", "```JSON\n{}\n```", TSynLanguage::None},
      {"no fence at all", "no fence at all", TSynLanguage::None}};
  for (const TFence& f : fences) {
    // CleanFences edits its argument in place and returns the language, so each case needs its own
    // modifiable string.
    QString text = QString::fromUtf8(f.Answer);
    EXPECT_EQ(TProgramAICodGenDockForm::CleanFences(text), f.Language) << f.Answer;
    EXPECT_EQ(text, QString::fromUtf8(f.Cleaned)) << f.Answer;
  }
}

TEST_F(CodeGenPanelTest, SampleLinkFillsThePrompt)
{
  auto& panel = MakePanel();
  // The handler is called directly, without a mouse click, and the text must match character for
  // character.
  panel.SampleLinkClicked();
  EXPECT_EQ(panel.CodeGenerationPromptMemo()->toPlainText(),
            QStringLiteral("I would like a JavaScript array called USStates that has the names of the US estates."));
}

} // namespace OWN
} // namespace
