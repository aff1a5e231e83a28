#pragma once

#include "designtime/ai/openaiclient.h"
#include "ollama/chathistory.h"
#include "ollama/chatrequest.h"

#include <QString>

#include <array>
#include <cstddef>
#include <memory>

class QComboBox;
class QWidget;

namespace Vantaro::Designtime {

// The AI tasks of the environment; each has one client per provider.
enum class TAITask { Translation, CodeGeneration, ChatConversation };
constexpr std::size_t AITaskCount = 3;

enum class TAIProvider { None, Ollama, OpenAI };

// The two entries of every task panel's provider list.
QString OllamaAIToolText(); // "Ollama AI"
QString OpenAIToolText();   // "Open AI"
// The provider an entry (or a provider setting) names, ignoring letter case;
// None for any other text.
TAIProvider AIProviderOf(const QString& Text);
// The warning a panel shows when no provider is selected (translated).
QString AIToolsMisconfiguredText();
// A task's provider list: the two entries, with the task's provider setting
// selected (none when the setting names neither). Fill replaces the entries
// of an existing list.
QComboBox* CreateAIToolComboBox(QWidget* Parent, TAITask Task, const QString& ObjectName);
void FillAIToolComboBox(QComboBox* Box, TAITask Task);

// The entry of a task in a settings group: its provider in AITools, its
// model in a provider's group (OllamaAIToolConfig, OpenAIToolConfig).
template <class TAIToolsGroup>
auto& TaskAITool(TAIToolsGroup& Group, TAITask Task)
{
  switch (Task) {
  case TAITask::Translation: return Group.TranslationsAITool;
  case TAITask::CodeGeneration: return Group.CodeGenerationAITool;
  case TAITask::ChatConversation: break;
  }
  return Group.ChatConversationAITool;
}
template <class TProviderGroup>
auto& TaskModel(TProviderGroup& Group, TAITask Task)
{
  switch (Task) {
  case TAITask::Translation: return Group.TranslationsModel;
  case TAITask::CodeGeneration: return Group.CodeGenerationModel;
  case TAITask::ChatConversation: break;
  }
  return Group.ChatConversationModel;
}

// The settings of a task, read at every call so that a changed model applies
// to the next run; the defaults when no settings object exists.
QString AIToolSetting(TAITask Task);      // AITools.<task>AITool
QString OllamaModelSetting(TAITask Task); // OllamaAIToolConfig.<task>Model
QString OpenAIModelSetting(TAITask Task); // OpenAIToolConfig.<task>Model

// The Ollama clients of the three tasks and the Ollama conversation.
class TOllamaAITools
{
public:
  // Three requests on ApiUrl (a slash added when it lacks one) and a history
  // that keeps at most 50 messages (the 51st drops the oldest 25).
  explicit TOllamaAITools(const QString& ApiUrl);
  ~TOllamaAITools();
  TOllamaAITools(const TOllamaAITools&) = delete;
  TOllamaAITools& operator=(const TOllamaAITools&) = delete;

  Ollama::TChatRequest* ChatRequest() const { return RequestFor(TAITask::ChatConversation); }
  Ollama::TChatHistory* ChatHistory() const { return FChatHistory.get(); }
  Ollama::TChatRequest* CodeRequest() const { return RequestFor(TAITask::CodeGeneration); }
  Ollama::TChatRequest* TranslationRequest() const { return RequestFor(TAITask::Translation); }
  Ollama::TChatRequest* RequestFor(TAITask Task) const { return FRequests[std::size_t(Task)].get(); }

  // The server's new address for all three requests (saved options); a
  // slash is added when it lacks one.
  void SetApiUrl(const QString& ApiUrl);

  // True while any task runs.
  bool IsRunning() const;
  bool TaskIsRunning(TAITask Task) const { return RequestFor(Task)->IsRunning(); }
  // Asks the task's running request to stop.
  void Cancel(TAITask Task) { RequestFor(Task)->Stop(); }

  // One streamed run of a task on its own request, with the task's model from
  // the settings. Translation and code generation send Prompt as the one user
  // message. The chat adds Prompt to ChatHistory first (it stays there when
  // the run fails) and sends the whole history; when the answer completes
  // without a stop, the answer is added to the history as well, after
  // ChunkProc has seen the final call. Blocks and raises as TChatRequest::Run.
  void Run(TAITask Task, const QString& Prompt, const Ollama::TChatResponseProc& ChunkProc,
           const Ollama::TResponseErrorProc& ErrorProc);

  // Url with one slash at its end.
  static QString WithTrailingSlash(const QString& Url);

private:
  // One request per task, in the order of TAITask.
  std::array<std::unique_ptr<Ollama::TChatRequest>, AITaskCount> FRequests;
  std::unique_ptr<Ollama::TChatHistory> FChatHistory;
};

// The OpenAI clients of the three tasks, the OpenAI conversation and, per
// task, the running and cancel flags (the clients keep no stop flag the
// panels could reach).
class TOpenAITools
{
public:
  // Three clients on the API key AToken and a trimming history; all flags off.
  explicit TOpenAITools(const QString& AToken);
  ~TOpenAITools();
  TOpenAITools(const TOpenAITools&) = delete;
  TOpenAITools& operator=(const TOpenAITools&) = delete;

  TOpenAI* ChatRequest() const { return ClientFor(TAITask::ChatConversation); }
  TOpenAIChatHistory* ChatHistory() const { return FChatHistory.get(); }
  TOpenAI* CodeRequest() const { return ClientFor(TAITask::CodeGeneration); }
  TOpenAI* TranslationRequest() const { return ClientFor(TAITask::Translation); }
  TOpenAI* ClientFor(TAITask Task) const { return FClients[std::size_t(Task)].get(); }

  bool CancelChat() const { return FCancel[std::size_t(TAITask::ChatConversation)]; }
  void SetCancelChat(bool Value) { FCancel[std::size_t(TAITask::ChatConversation)] = Value; }
  bool ChatIsRunning() const { return TaskIsRunning(TAITask::ChatConversation); }
  void SetChatIsRunning(bool Value) { FRunning[std::size_t(TAITask::ChatConversation)] = Value; }
  bool CancelCode() const { return FCancel[std::size_t(TAITask::CodeGeneration)]; }
  void SetCancelCode(bool Value) { FCancel[std::size_t(TAITask::CodeGeneration)] = Value; }
  bool CodeIsRunning() const { return TaskIsRunning(TAITask::CodeGeneration); }
  void SetCodeIsRunning(bool Value) { FRunning[std::size_t(TAITask::CodeGeneration)] = Value; }
  bool CancelTranslation() const { return FCancel[std::size_t(TAITask::Translation)]; }
  void SetCancelTranslation(bool Value) { FCancel[std::size_t(TAITask::Translation)] = Value; }
  bool TranslationIsRunning() const { return TaskIsRunning(TAITask::Translation); }
  void SetTranslationIsRunning(bool Value) { FRunning[std::size_t(TAITask::Translation)] = Value; }

  // The new API key for all three clients (saved options).
  void SetApiKey(const QString& AToken);

  // True while any task runs.
  bool IsRunning() const;
  bool TaskIsRunning(TAITask Task) const { return FRunning[std::size_t(Task)]; }
  // Sets the task's cancel flag: the running stream ends at its next event,
  // or within a few seconds when the service sends nothing more; a run
  // about to start does not send its request.
  void Cancel(TAITask Task);

  // One streamed run of a task on its own client, with the task's model from
  // the settings and Prompt converted to ASCII. The task's running flag is
  // set for the run and both flags are cleared after it; every event first
  // copies the cancel flag into Cancel. A cancel flag set before the call (a
  // cancel pressed while the run was starting) ends it at once: nothing is
  // sent. Returns true when the answer completed, false when it was
  // cancelled. Translation and code
  // generation send the prompt as the one user message; the chat adds it to
  // ChatHistory and sends the whole history, and a completed (not cancelled)
  // answer joins the history too, so that a follow-up question is read
  // against it. Blocks and raises as TOpenAI::ChatCreateStream.
  bool Run(TAITask Task, const QString& Prompt, const TOpenAIChatEventProc& EventProc);

  // Text in 7-bit ASCII for the service: letters lose their accents, common
  // typographic quotes and dashes become their ASCII forms, anything else
  // outside ASCII becomes '?'.
  static QString AsciiText(const QString& Text);

private:
  // One client and its two flags per task, in the order of TAITask.
  std::array<std::unique_ptr<TOpenAI>, AITaskCount> FClients;
  std::unique_ptr<TOpenAIChatHistory> FChatHistory;
  std::array<bool, AITaskCount> FCancel{};
  std::array<bool, AITaskCount> FRunning{};
};

// The single instances, created by the main window's first showing and freed
// when it closes; null while none exists. Destroying the object an instance
// points at resets it to null.
extern TOllamaAITools* OllamaAITools;
extern TOpenAITools* OpenAITools;

} // namespace Vantaro::Designtime
