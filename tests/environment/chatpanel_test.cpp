// The AI chat panel against fake Ollama and OpenAI servers: the scripts that
// carry the conversation into the chat page, the histories sent with every
// question, cancelling, failures and the page's messages; and the real chat
// page in the browser engine showing a streamed answer.

#include "designtime/ai/chatpanel.h"
#include "environment/aitoolstesting.h"
#include "environment/pagetesting.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Tests::TFakeAIServer;
using Vantaro::Tests::TFakeAnswer;

// Each test builds the chat panel, fills its prompt box, queues a fake answer and triggers the
// chat action. It then compares the scripts the panel sent to its page, the request bodies the
// server received and the conversation histories kept by the AI tools. The trigger returns only
// when the run is over, so an answer has to be queued before it, and anything meant to happen
// during a run has to come from an event. Scripts collects what the panel emits whether or not a
// real page is loaded; a test clears it before a second run.
class ChatPanelTest : public Vantaro::Tests::TAIToolsTest
{
protected:
  void SetUp() override
  {
    TAIToolsTest::SetUp();
    // The two providers get different model names, so the model in a request body shows whose
    // setting was used.
    ProgramConfig->OllamaAIToolConfig.ChatConversationModel = QStringLiteral("chat-local");
    ProgramConfig->OpenAIToolConfig.ChatConversationModel = QStringLiteral("gpt-chat");
  }

  void TearDown() override
  {
    // The panel goes while the base fixture is still set up. Left to the destructor it would
    // outlive TAIToolsTest::TearDown, and also Scripts, which is declared after it and which its
    // hook appends to.
    Panel.reset();
    TAIToolsTest::TearDown();
  }

  // Settings that the panel reads when it is built, such as the chosen chat tool, must be in
  // ProgramConfig before this call. A second call destroys the earlier panel, so references to
  // that one dangle.
  TProgramAIChatConvDockForm& MakePanel()
  {
    Panel = std::make_unique<TProgramAIChatConvDockForm>();
    Panel->OnScript = [this](TProgramAIChatConvDockForm*, const QString& Script) { Scripts.append(Script); };
    return *Panel;
  }

  // Index counts the requests from 0 in order of arrival. A body without a messages array gives an
  // empty array, so the comparison fails with a readable difference.
  QJsonArray SentMessages(size_t Index) const
  {
    return Server.Requests().at(Index).BodyJson().value(QLatin1String("messages")).toArray();
  }

  // QJsonObject compares whole objects, so a sent message with an extra key is a mismatch too,
  // while the order of the keys does not matter.
  static QJsonObject Message(const char* Role, const QString& Content)
  {
    return QJsonObject{{QStringLiteral("role"), QLatin1String(Role)}, {QStringLiteral("content"), Content}};
  }

  std::unique_ptr<TProgramAIChatConvDockForm> Panel;
  QStringList Scripts;
};

// Data is a QJsonValue and not an object, so that a test can also pass null or Undefined, as a
// message with no data would have.
TPageMessage PageMessage(int ID, const QJsonValue& Data = QJsonObject())
{
  TPageMessage message;
  message.ID = ID;
  message.UUID = QStringLiteral("u-1");
  message.Data = Data;
  return message;
}

TEST_F(ChatPanelTest, OllamaConversationStreamsIntoThePageAndKeepsItsTurns)
{
  auto& panel = MakePanel();
  EXPECT_EQ(panel.AIToolChatConversationComboBox()->currentText(), QStringLiteral("Ollama AI"));
  // The prompt mixes CRLF, LF and a trailing line end. The page gets one <br> for the CRLF and
  // nothing for the trailing LF, and the request gets a single LF between the lines.
  panel.ChatConversationPromptMemo()->setPlainText(QStringLiteral("Say \"hi\"\r\nin two lines\n"));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("He said \"hi\"\n"), QStringLiteral("C:\\temp")}));

  panel.ChatConversationAction()->trigger();

  // Each streamed piece becomes its own addAIContent call between one start and one end. The line
  // end of the first piece arrives as the two characters \n, and the single backslash of the
  // second is doubled, because both stand inside a script literal.
  EXPECT_EQ(Scripts, QStringList({QStringLiteral("addUserContent(\"Say &quot;hi&quot;<br>in two lines\");"),
                                  QStringLiteral("startAIContent();"),
                                  QStringLiteral("addAIContent(\"He said &quot;hi&quot;\\n\");"),
                                  QStringLiteral("addAIContent(\"C:\\\\temp\");"), QStringLiteral("endAIContent();")}));
  const auto first = Server.Requests().at(0);
  EXPECT_EQ(first.Path, "/api/chat");
  EXPECT_EQ(first.BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("chat-local"));
  EXPECT_TRUE(first.BodyJson().value(QLatin1String("stream")).toBool());
  // The edit box keeps its line ends as LF.
  const QString question = QStringLiteral("Say \"hi\"\nin two lines");
  EXPECT_EQ(SentMessages(0), QJsonArray({Message("user", question)}))
      << QJsonDocument(SentMessages(0)).toJson().toStdString();
  // A completed answer empties the prompt box and joins the history.
  EXPECT_TRUE(panel.ChatConversationPromptMemo()->toPlainText().isEmpty());
  EXPECT_EQ(panel.ChatConversationButton()->text(), QStringLiteral("Chat"));
  EXPECT_EQ(Ollama->ChatHistory()->GetMessages().size(), 2);

  // The follow-up question is sent with the earlier turns.
  Scripts.clear();
  panel.ChatConversationPromptMemo()->setPlainText(QStringLiteral("And again?"));
  Server.Enqueue(TFakeAIServer::OllamaStream({QStringLiteral("Again.")}));
  panel.ChatConversationAction()->trigger();
  // The assistant turn is the two pieces joined as the server sent them. The &quot; and the
  // doubled backslash belong to the page's scripts and must not leak into the history.
  EXPECT_EQ(SentMessages(1), QJsonArray({Message("user", question),
                                         Message("assistant", QStringLiteral("He said \"hi\"\nC:\\temp")),
                                         Message("user", QStringLiteral("And again?"))}));
  EXPECT_TRUE(Dialog->Texts.isEmpty());

  // Page message 10003 empties both conversations.
  OpenAI->ChatHistory()->AddMessage(QStringLiteral("user"), QStringLiteral("x"));
  panel.HandlePageMessage(OWN::PageMessage(10003));
  EXPECT_TRUE(Ollama->ChatHistory()->GetMessages().isEmpty());
  EXPECT_EQ(OpenAI->ChatHistory()->Count(), 0);
}

TEST_F(ChatPanelTest, PageMessageDuringARunCancelsIt)
{
  auto& panel = MakePanel();
  panel.ChatConversationPromptMemo()->setPlainText(QStringLiteral("Tell me a long story"));
  // The dropped last block is not the text, which still reaches the page. Without it, and with the
  // connection stalled, the answer cannot complete, so only a cancel ends the run.
  TFakeAnswer answer = TFakeAIServer::OllamaStream({QStringLiteral("Once upon")}, 10);
  answer.Blocks.pop_back();
  answer.StallAtEnd = true;
  Server.Enqueue(answer);

  bool cancelled = false;
  QTimer canceller;
  // trigger() blocks until the run ends, so the cancel comes from a timer served by the event loop
  // inside it. Three scripts mean the user text, the start and the first piece are out. The flag
  // is set before the message is sent, so a later tick cannot send it again; once the run is over,
  // 10002 would ask a new question.
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    if (!cancelled && Scripts.size() >= 3) {
      cancelled = true;
      EXPECT_EQ(panel.ChatConversationButton()->text(), QStringLiteral("Cancel"));
      panel.HandlePageMessage(OWN::PageMessage(10002, QJsonObject{{QStringLiteral("prompt"), QStringLiteral("stop")}}));
    }
  });
  canceller.start(5);
  panel.ChatConversationAction()->trigger();
  canceller.stop();

  ASSERT_TRUE(cancelled);
  EXPECT_EQ(Scripts.mid(2), QStringList({QStringLiteral("addAIContent(\"Once upon\");"), QStringLiteral("endAIContent();")}));
  // The cancel and the end of the run both pass through here, yet the page must be told only once
  // that the answer is finished.
  EXPECT_EQ(Scripts.count(QStringLiteral("endAIContent();")), 1);
  // The question stays in the history; no answer joined it.
  const auto history = Ollama->ChatHistory()->GetMessages();
  ASSERT_EQ(history.size(), 1);
  EXPECT_EQ(history[0].Content, QStringLiteral("Tell me a long story"));
  EXPECT_EQ(panel.ChatConversationButton()->text(), QStringLiteral("Chat"));
  EXPECT_EQ(panel.ButtonImageIndex(), 0);
  EXPECT_FALSE(Ollama->TaskIsRunning(TAITask::ChatConversation));
}

TEST_F(ChatPanelTest, OpenAIConversationSendsItsHistoryInAscii)
{
  // Set before MakePanel, since the new panel takes its selected tool from here.
  ProgramConfig->AITools.ChatConversationAITool = QStringLiteral("Open AI");
  auto& panel = MakePanel();
  EXPECT_EQ(panel.AIToolChatConversationComboBox()->currentText(), QStringLiteral("Open AI"));
  panel.ChatConversationPromptMemo()->setPlainText(QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e?"));
  Server.Enqueue(TFakeAIServer::OpenAIStream({QStringLiteral("Yes"), QStringLiteral(", \"please\"")}));

  panel.ChatConversationAction()->trigger();

  const auto request = Server.Requests().at(0);
  EXPECT_EQ(request.Path, "/v1/chat/completions");
  EXPECT_EQ(request.BodyJson().value(QLatin1String("model")).toString(), QStringLiteral("gpt-chat"));
  // Accented letters are reduced to their base letters in the request only: è, û and é become e, u
  // and e.
  EXPECT_EQ(SentMessages(0), QJsonArray({Message("user", QStringLiteral("Creme brulee?"))}));
  // The page shows the question as typed.
  EXPECT_EQ(Scripts, QStringList({QStringLiteral("addUserContent(\"Cr\u00e8me br\u00fbl\u00e9e?\");"),
                                  QStringLiteral("startAIContent();"), QStringLiteral("addAIContent(\"Yes\");"),
                                  QStringLiteral("addAIContent(\", &quot;please&quot;\");"),
                                  QStringLiteral("endAIContent();")}));
  EXPECT_TRUE(panel.ChatConversationPromptMemo()->toPlainText().isEmpty());
  EXPECT_FALSE(OpenAI->ChatIsRunning());
  // With no chat running there is nothing to cancel, and the call reports that with false.
  EXPECT_FALSE(OpenAI->CancelChat());
  EXPECT_EQ(panel.ChatConversationButton()->text(), QStringLiteral("Chat"));
}

TEST_F(ChatPanelTest, FailuresShowInThePageAndAsAWarning)
{
  auto& panel = MakePanel();
  panel.ChatConversationPromptMemo()->setPlainText(QStringLiteral("hello"));
  Server.Enqueue(TFakeAIServer::OllamaError(404, QStringLiteral("model \"chat-local\" not found")));
  panel.ChatConversationAction()->trigger();

  const QString error = QStringLiteral("The Ollama AI tool respond with an error. The error message is: model \"chat-local\" not found");
  ASSERT_EQ(Dialog->Texts, QStringList{error});
  // The first two scripts are the question and the start, as in a run that succeeds. The error
  // then takes the place of the answer, with its quotes escaped, and the answer is still closed.
  EXPECT_EQ(Scripts.mid(2), QStringList({QStringLiteral("addAIContent(\"The Ollama AI tool respond with an error. The error "
                                                        "message is: model &quot;chat-local&quot; not found\");"),
                                         QStringLiteral("endAIContent();")}));
  // The prompt box keeps the question; the history has it already.
  EXPECT_EQ(panel.ChatConversationPromptMemo()->toPlainText(), QStringLiteral("hello"));
  EXPECT_EQ(Ollama->ChatHistory()->GetMessages().size(), 1);

  // An unreachable OpenAI service.
  Scripts.clear();
  Dialog->Texts.clear();
  // A loopback port where normally nothing listens refuses the connection at once, so no real
  // service is contacted. The prompt box still holds "hello" from the failed run above, which is
  // what this run asks.
  OpenAI->ChatRequest()->SetBaseUrl(QStringLiteral("http://127.0.0.1:1/v1/"));
  panel.AIToolChatConversationComboBox()->setCurrentText(QStringLiteral("Open AI"));
  panel.ChatConversationAction()->trigger();
  ASSERT_EQ(Dialog->Texts.size(), 1);
  // Only the fixed beginning is compared, because the rest is the network error's own text.
  EXPECT_TRUE(Dialog->Texts[0].startsWith(QStringLiteral(
      "An error occur while calling the Open AI tool, please, be sure that is well configured. The error message is: ")));
  ASSERT_EQ(Scripts.size(), 4);
  EXPECT_TRUE(Scripts[2].startsWith(QStringLiteral("addAIContent(\"An error occur while calling the Open AI tool")));
  EXPECT_EQ(Scripts[3], QStringLiteral("endAIContent();"));
  EXPECT_FALSE(OpenAI->ChatIsRunning());
  EXPECT_EQ(panel.ChatConversationButton()->text(), QStringLiteral("Chat"));

  // No provider selected: only the configuration warning.
  Scripts.clear();
  Dialog->Texts.clear();
  panel.AIToolChatConversationComboBox()->setCurrentIndex(-1);
  panel.ChatConversationAction()->trigger();
  EXPECT_EQ(Dialog->Texts, QStringList{AIToolsMisconfiguredText()});
  // The missing tool is noticed before the question is shown, so the page gets no half-open
  // conversation.
  EXPECT_TRUE(Scripts.isEmpty());
}

TEST_F(ChatPanelTest, PageMessagesWithoutAnEffectAreIgnored)
{
  auto& panel = MakePanel();
  // An empty prompt (absent, null or "") starts nothing; 10005 does nothing.
  panel.HandlePageMessage(OWN::PageMessage(10002, QJsonObject{{QStringLiteral("prompt"), QJsonValue::Null}}));
  panel.HandlePageMessage(OWN::PageMessage(10002, QJsonObject()));
  panel.HandlePageMessage(OWN::PageMessage(10002, QJsonValue(QJsonValue::Undefined)));
  panel.HandlePageMessage(OWN::PageMessage(10004, QJsonObject{{QStringLiteral("url"), QStringLiteral("")}}));
  panel.HandlePageMessage(OWN::PageMessage(10005, QJsonObject{{QStringLiteral("prompt"), QStringLiteral("x")}}));
  EXPECT_TRUE(Scripts.isEmpty());
  EXPECT_TRUE(Server.Requests().empty());
  EXPECT_TRUE(Dialog->Texts.isEmpty());
  // An id that is not an integer never becomes a message.
  TPageMessage message;
  EXPECT_FALSE(TBrowserForm::ParsePageMessage(
      QStringLiteral("{\"id\": \"abc\", \"uuid\": \"u\", \"data\": {}}"), message));
}

TEST_F(ChatPanelTest, ChatPageShowsTheStreamedConversation)
{
  ProgramConfig->Behaviour.ExecCount = 7;
  // Set before the page loads, because the page receives its theme in the answer to message 10001.
  ProgramConfig->GUI.DarkTheme = true;
  auto& panel = MakePanel();
  panel.resize(800, 600);
  panel.show();
  panel.LoadChatBrowser();
  TBrowserForm& page = *panel.ChatConversationBrowserForm();
  // Message 10001 answered: the page shows the version and goes dark.
  ASSERT_TRUE(Vantaro::Tests::WaitForScript(
      page, QStringLiteral("document.getElementById('version').textContent === 'Vantaro " VANTARO_VERSION "'")));
  EXPECT_TRUE(Vantaro::Tests::RunScript(page, QStringLiteral("document.body.classList.contains('dark')"))->toBool());

  panel.ChatConversationPromptMemo()->setPlainText(QStringLiteral("Quote \"this\"\nplease"));
  Server.Enqueue(TFakeAIServer::OllamaStream(
      {QStringLiteral("Here: \"x\"\n"), QStringLiteral("```js\nvar s = \"a\\nb\";\n```"), QStringLiteral(" <b>end</b>")}));
  panel.ChatConversationAction()->trigger();

  // The page runs its scripts asynchronously, so the end of trigger() does not mean the answer is
  // on screen. The wait lasts until one AI message no longer carries the typing class.
  ASSERT_TRUE(Vantaro::Tests::WaitForScript(
      page, QStringLiteral("document.querySelectorAll('.message.ai:not(.typing)').length === 1")));
  // innerText turns the <br> of the prepared prompt back into a line end; textContent would leave
  // it out.
  EXPECT_EQ(Vantaro::Tests::RunScript(page, QStringLiteral("document.querySelector('.message.user').innerText"))->toString(),
            QStringLiteral("Quote \"this\"\nplease"));
  // The answer as sent: quotes, line ends, backslashes and markup intact, the
  // fenced code in a code block.
  EXPECT_EQ(Vantaro::Tests::RunScript(page, QStringLiteral("document.querySelector('.message.ai code').textContent"))
                ->toString(),
            QStringLiteral("var s = \"a\\nb\";\n"));
  // The fence lines are gone, and <b> is still readable as text, which shows that it was not
  // turned into an element.
  EXPECT_EQ(Vantaro::Tests::RunScript(page, QStringLiteral("document.querySelector('.message.ai').textContent"))->toString(),
            QStringLiteral("Here: \"x\"\nvar s = \"a\\nb\";\n <b>end</b>"));

  // The page's own clear button sends 10003.
  ASSERT_EQ(Ollama->ChatHistory()->GetMessages().size(), 2);
  // click() yields undefined, so the closing true gives the script a value to return.
  Vantaro::Tests::RunScript(page, QStringLiteral("document.getElementById('clear').click(); true"));
  EXPECT_TRUE(Vantaro::Tests::WaitUntil([&] { return Ollama->ChatHistory()->GetMessages().isEmpty(); }));
}

TEST_F(ChatPanelTest, TextsArePreparedForTheirScriptLiterals)
{
  const struct
  {
    QString Text, Prompt, Answer;
  } cases[] = {
      {QStringLiteral("a\r\nb\nc"), QStringLiteral("a<br>b<br>c"), QStringLiteral("a\\r\\nb\\nc")},
      {QStringLiteral("say \"x\""), QStringLiteral("say &quot;x&quot;"), QStringLiteral("say &quot;x&quot;")},
      // A trailing backslash must not eat the literal's closing quote.
      {QStringLiteral("C:\\dir\\"), QStringLiteral("C:\\\\dir\\\\"), QStringLiteral("C:\\\\dir\\\\")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TProgramAIChatConvDockForm::PreparePrompt(c.Text), c.Prompt) << c.Text.toStdString();
    EXPECT_EQ(TProgramAIChatConvDockForm::PrepareAnswerPiece(c.Text), c.Answer) << c.Text.toStdString();
    EXPECT_EQ(TProgramAIChatConvDockForm::PrepareErrorText(c.Text), c.Answer) << c.Text.toStdString();
  }
}

} // namespace OWN
} // namespace
