#include "designtime/ai/aitaskrun.h"

#include "designtime/widgets/messagedialog.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QCoreApplication>

#include <array>

namespace Vantaro::Designtime {

using Shared::Format;
using Shared::Translate;

namespace {

// A press under way, per task and provider, from its start to its end. It
// covers the moment before the provider's client runs, when a press that
// lets messages through could otherwise start a second run or lose a
// cancel.
struct TPress
{
  bool Running = false;
  bool Cancelled = false;
};

TPress& PressOf(TAITask Task, TAIProvider Provider)
{
  static std::array<std::array<TPress, 2>, AITaskCount> Presses;
  return Presses[std::size_t(Task)][Provider == TAIProvider::OpenAI ? 1 : 0];
}

bool HolderExists(TAIProvider Provider)
{
  return (Provider == TAIProvider::Ollama && OllamaAITools) || (Provider == TAIProvider::OpenAI && OpenAITools);
}

} // namespace

bool TAITaskRun::IsRunning(TAITask Task, TAIProvider Provider)
{
  if (!HolderExists(Provider))
    return false;
  if (PressOf(Task, Provider).Running)
    return true;
  return Provider == TAIProvider::Ollama ? OllamaAITools->TaskIsRunning(Task) : OpenAITools->TaskIsRunning(Task);
}

void TAITaskRun::Cancel(TAITask Task, TAIProvider Provider)
{
  if (!IsRunning(Task, Provider))
    return;
  PressOf(Task, Provider).Cancelled = true;
  if (Provider == TAIProvider::Ollama)
    OllamaAITools->Cancel(Task);
  else
    OpenAITools->Cancel(Task);
}

TAITaskRun::TOutcome TAITaskRun::Run(TAITask Task, TAIProvider Provider, const QString& Prompt,
                                     const THandlers& Handlers)
{
  const auto fail = [&Handlers](const QString& Message) {
    if (Handlers.Failed)
      Handlers.Failed(Message);
    else
      MessageDlg().ShowWarning(Message);
  };
  if (!HolderExists(Provider)) {
    MessageDlg().ShowWarning(AIToolsMisconfiguredText());
    return TOutcome::Misconfigured;
  }
  TPress& press = PressOf(Task, Provider);

  if (IsRunning(Task, Provider)) {
    if (Handlers.Cancelling)
      Handlers.Cancelling();
    Cancel(Task, Provider);
    if (Provider == TAIProvider::Ollama)
      QCoreApplication::processEvents();
    return TOutcome::CancelPressed;
  }

  press = {true, false};
  struct TEndOfPress
  {
    TPress& Press;
    ~TEndOfPress() { Press = {}; }
  } endOfPress{press};

  if (Handlers.Start)
    Handlers.Start();
  QCoreApplication::processEvents();
  // Cancelled while starting: nothing is sent.
  if (press.Cancelled)
    return TOutcome::Stopped;

  const auto piece = [&](const QString& Text) {
    if (!press.Cancelled && Handlers.Piece)
      Handlers.Piece(Text);
    QCoreApplication::processEvents();
  };
  bool completed = false;
  bool failed = false;
  if (Provider == TAIProvider::Ollama) {
    try {
      OllamaAITools->Run(
          Task, Prompt,
          [&](const Ollama::TChatResponseResult& Result, bool& Stop) {
            if (!Result.Done)
              piece(Result.Message.Content);
            else if (!Stop)
              completed = true;
          },
          [&](const QString& ErrorText) {
            failed = true;
            fail(Format(Translate(QStringLiteral("The Ollama AI tool respond with an error. The error message is: %s")),
                        {ErrorText}));
          });
    } catch (const Shared::EVantaroError& E) {
      failed = true;
      fail(Format(Translate(QStringLiteral("An error occur while calling the Ollama AI tool, please, be sure that is "
                                           "well configured and is running in your system. The error message is: %s")),
                  {E.Message()}));
    }
  } else {
    try {
      completed = OpenAITools->Run(Task, Prompt, [&](const TOpenAIChatChunk* Chunk, bool IsDone, bool&) {
        if (!IsDone && Chunk)
          piece(Chunk->FirstDeltaContent());
      });
    } catch (const Shared::EVantaroError& E) {
      failed = true;
      fail(Format(Translate(QStringLiteral("An error occur while calling the Open AI tool, please, be sure that is "
                                           "well configured. The error message is: %s")),
                  {E.Message()}));
    }
  }
  if (failed)
    return TOutcome::Failed;
  if (!completed || press.Cancelled)
    return TOutcome::Stopped;
  if (Handlers.Done)
    Handlers.Done();
  return TOutcome::Completed;
}

} // namespace Vantaro::Designtime
