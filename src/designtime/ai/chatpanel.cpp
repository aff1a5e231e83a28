#include "designtime/ai/chatpanel.h"

#include "designtime/ai/aiclientholders.h"
#include "designtime/ai/aitaskrun.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/pagehost.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// "prompt" or "url" of a message's data; absent or null reads as empty.
QString DataText(const TPageMessage& Message, const char* Name)
{
  const QJsonValue value = Message.Data.toObject().value(QLatin1String(Name));
  return value.isString() ? value.toString() : QString();
}

// What stays inside a double-quoted JavaScript string literal: backslashes
// and line ends escaped (a raw line end ends the literal, a lone backslash
// would eat the closing quote), quotes as the entity the page decodes.
QString EscapeForLiteral(const QString& Text)
{
  QString result = Text;
  result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  result.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  result.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  result.replace(QChar(0x2028), QStringLiteral("\\u2028"));
  result.replace(QChar(0x2029), QStringLiteral("\\u2029"));
  result.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  return result;
}

} // namespace OWN
} // namespace

TProgramAIChatConvDockForm::TProgramAIChatConvDockForm(QWidget* Parent)
    : TAITaskDockForm(TAITask::ChatConversation,
                      {"ChatConversation", "ChatConversationButton", Shared::Translate(QStringLiteral("Chat conversation")),
                       Shared::Translate(QStringLiteral("Ask anything you want below and press the")) + QLatin1Char('\n') +
                           Shared::Translate(QStringLiteral("Chat button or the CTRL + RETURN keys.")),
                       Shared::Translate(QStringLiteral("Chat conversation")), Shared::Translate(QStringLiteral("Chat"))},
                      Parent)
{
  setObjectName(QStringLiteral("ProgramAIChatConvDockForm"));
  connect(FAction, &QAction::triggered, this, [this] { ChatConversationActionExecute(); });

  FBrowserForm = new TBrowserForm(FBottomPanel);
  FBrowserForm->setObjectName(QStringLiteral("FChatConversationBrowserForm"));
  FBrowserForm->SetStartPageURL(Shared::TProgramPaths::GetAIToolsChatIndexHtml());
  FBrowserForm->OnPageMessage = [this](TBrowserForm*, const TPageMessage& Message) { HandlePageMessage(Message); };
  FBrowserForm->OnClicked = [this](TBrowserForm*) {
    if (parentWidget())
      parentWidget()->setFocus();
  };
  FBottomLayout->addWidget(FBrowserForm);
}

TProgramAIChatConvDockForm::~TProgramAIChatConvDockForm()
{
  FBrowserForm->OnPageMessage = nullptr;
  FBrowserForm->OnClicked = nullptr;
}

QString TProgramAIChatConvDockForm::PreparePrompt(const QString& Text)
{
  QString result = Text;
  result.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  result.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  // Any line end (CR LF, LF alone from the edit box, CR alone) is one break.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  result.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  result.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  result.replace(QChar(0x2028), QStringLiteral("<br>"));
  result.replace(QChar(0x2029), QStringLiteral("<br>"));
  return result;
}

QString TProgramAIChatConvDockForm::PrepareAnswerPiece(const QString& Text) { return OWN::EscapeForLiteral(Text); }

QString TProgramAIChatConvDockForm::PrepareErrorText(const QString& Text) { return OWN::EscapeForLiteral(Text); }

void TProgramAIChatConvDockForm::LoadChatBrowser()
{
  FBrowserForm->OpenPage(Shared::TProgramPaths::GetAIToolsChatIndexHtml());
}

void TProgramAIChatConvDockForm::RunScript(const QString& Script)
{
  if (OnScript)
    OnScript(this, Script);
  if (FBrowserForm->BrowserCreated())
    FBrowserForm->ExecuteScript(Script);
}

void TProgramAIChatConvDockForm::StartAIContent(const QString& Prompt)
{
  RunScript(Shared::Format(QStringLiteral("addUserContent(\"%s\");"), {PreparePrompt(Prompt)}));
  RunScript(QStringLiteral("startAIContent();"));
  FAIContentOpen = true;
}

void TProgramAIChatConvDockForm::EndAIContent()
{
  RunScript(QStringLiteral("endAIContent();"));
  FAIContentOpen = false;
}

void TProgramAIChatConvDockForm::ShowFailure(const QString& Text)
{
  RunScript(Shared::Format(QStringLiteral("addAIContent(\"%s\");"), {PrepareErrorText(Text)}));
  EndAIContent();
  MessageDlg().ShowWarning(Text);
}

void TProgramAIChatConvDockForm::ChatConversationActionExecute()
{
  const QString prompt = TVclUtils::EditorText(FPromptMemo).trimmed();
  if (prompt.isEmpty()) {
    FPromptMemo->setFocus();
    return;
  }
  const TWaitCursor busy;
  const TAIProvider provider = AIProviderOf(FAIToolComboBox->currentText());
  if (provider == TAIProvider::None) {
    MessageDlg().ShowWarning(AIToolsMisconfiguredText());
    return;
  }

  // The providers' holders keep the conversation: each adds the question
  // before sending the whole history, and a complete answer after it.
  TAITaskRun::THandlers handlers;
  handlers.Cancelling = [this] { SetButtonLook(false); };
  handlers.Start = [this, &prompt] {
    SetButtonLook(true);
    StartAIContent(prompt);
  };
  handlers.Piece = [this](const QString& Piece) {
    RunScript(Shared::Format(QStringLiteral("addAIContent(\"%s\");"), {PrepareAnswerPiece(Piece)}));
  };
  handlers.Done = [this] {
    EndAIContent();
    FPromptMemo->clear();
  };
  handlers.Failed = [this](const QString& Message) { ShowFailure(Message); };
  const TAITaskRun::TOutcome outcome = TAITaskRun::Run(TAITask::ChatConversation, provider, prompt, handlers);
  if (outcome == TAITaskRun::TOutcome::CancelPressed || outcome == TAITaskRun::TOutcome::Misconfigured)
    return;
  // A stopped answer stays open in the page until closed here.
  if (FAIContentOpen)
    EndAIContent();
  SetButtonLook(false);
}

void TProgramAIChatConvDockForm::HandlePageMessage(const TPageMessage& Message)
{
  switch (Message.ID) {
  case 10001: {
    const bool dark = Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
    const qint64 execCount = Shared::ProgramConfig ? Shared::ProgramConfig->Behaviour.ExecCount : 0;
    FBrowserForm->ReplyToMessage(Message, QJsonObject{{QStringLiteral("version"), QStringLiteral(VANTARO_VERSION)},
                                                      {QStringLiteral("dark_theme"), dark ? QStringLiteral("1") : QStringLiteral("0")},
                                                      {QStringLiteral("exec_count"), QString::number(execCount)}});
    break;
  }
  case 10002: {
    const QString prompt = OWN::DataText(Message, "prompt");
    if (!prompt.isEmpty()) {
      FPromptMemo->setPlainText(prompt);
      if (FAction->isEnabled())
        FAction->trigger();
    }
    break;
  }
  case 10003:
    if (OpenAITools)
      OpenAITools->ChatHistory()->Clear();
    if (OllamaAITools)
      OllamaAITools->ChatHistory()->ClearMessages();
    break;
  case 10004: {
    const QString url = OWN::DataText(Message, "url");
    if (!url.isEmpty())
      Shared::TSysUtils::ShellOpen(url);
    break;
  }
  default: break;
  }
}

} // namespace Vantaro::Designtime
