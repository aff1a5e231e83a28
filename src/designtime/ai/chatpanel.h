#pragma once

#include "designtime/ai/aitaskpanel.h"

#include <QString>

#include <functional>

namespace Vantaro::Designtime {

class TBrowserForm;
struct TPageMessage;

// The AI chat program panel: the user types a question, the conversation
// shows in the chat page (a local page in an embedded browser) and the
// answer streams into it piece by piece through script calls. Every
// question is sent with the earlier turns held by the provider's holder.
//
// A run blocks inside ChatConversationActionExecute while window and page
// messages go through; a second press of the button (or a page message
// 10002) is the cancel of that run.
class TProgramAIChatConvDockForm : public TAITaskDockForm
{
  Q_OBJECT

public:
  explicit TProgramAIChatConvDockForm(QWidget* Parent = nullptr);
  ~TProgramAIChatConvDockForm() override;

  QComboBox* AIToolChatConversationComboBox() const { return FAIToolComboBox; }
  QPushButton* ChatConversationButton() const { return FRunButton; }
  QPlainTextEdit* ChatConversationPromptMemo() const { return FPromptMemo; }
  QAction* ChatConversationAction() const { return FAction; }
  TBrowserForm* ChatConversationBrowserForm() const { return FBrowserForm; }

  // Opens (or reloads) the chat page; the main window's "Chat conversation"
  // command calls it before it shows the panel.
  void LoadChatBrowser();
  // Chat, or cancel the chat under way.
  void ChatConversationActionExecute();
  // A message of the chat page (ids 10001-10004).
  void HandlePageMessage(const TPageMessage& Message);

  // Texts prepared for the chat page's script calls, so that each lands in
  // a JavaScript string literal in double quotes. Quotes become "&quot;"
  // (the page turns them back). The prompt's line ends become "<br>"; an
  // answer piece and an error text keep theirs as "\n" escapes, and their
  // backslashes are escaped so that code in an answer shows as sent.
  static QString PreparePrompt(const QString& Text);
  static QString PrepareAnswerPiece(const QString& Text);
  static QString PrepareErrorText(const QString& Text);

  // Every script sent to the chat page, as sent (for the messages log and
  // for tests); the page may not have run it yet.
  std::function<void(TProgramAIChatConvDockForm* Sender, const QString& Script)> OnScript;

private:
  void RunScript(const QString& Script);
  void StartAIContent(const QString& Prompt);
  void EndAIContent();
  void ShowFailure(const QString& Text);

  TBrowserForm* FBrowserForm;
  // The page shows an answer that has not been ended yet.
  bool FAIContentOpen = false;
};

} // namespace Vantaro::Designtime
