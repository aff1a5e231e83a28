#include "designtime/ai/aitaskrun.h"

#include "designtime/widgets/messagedialog.h"
#include "ollama/answergate.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <array>
#include <utility>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The least text shown at once while an answer streams faster than it is
// shown.
constexpr qsizetype MinShownPiece = 4096;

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

} // namespace OWN
} // namespace

bool TAITaskRun::IsRunning(TAITask Task, TAIProvider Provider)
{
  if (!OWN::HolderExists(Provider))
    return false;
  if (OWN::PressOf(Task, Provider).Running)
    return true;
  return Provider == TAIProvider::Ollama ? OllamaAITools->TaskIsRunning(Task) : OpenAITools->TaskIsRunning(Task);
}

void TAITaskRun::Cancel(TAITask Task, TAIProvider Provider)
{
  if (!IsRunning(Task, Provider))
    return;
  OWN::PressOf(Task, Provider).Cancelled = true;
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
  if (!OWN::HolderExists(Provider)) {
    MessageDlg().ShowWarning(AIToolsMisconfiguredText());
    return TOutcome::Misconfigured;
  }
  OWN::TPress& press = OWN::PressOf(Task, Provider);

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
    OWN::TPress& Press;
    ~TEndOfPress() { Press = {}; }
  } endOfPress{press};

  if (Handlers.Start)
    Handlers.Start();
  QCoreApplication::processEvents();
  // Cancelled while starting: nothing is sent.
  if (press.Cancelled)
    return TOutcome::Stopped;

  // The answer goes through the one rule on answers (TAnswerGate) as it
  // streams, and is shown in batches: at once when what waits is a quarter
  // of what shows, so that a view which lays its whole text out again at
  // every addition costs time in proportion to the answer's size, not its
  // square, however fast the answer comes; and whenever the client has
  // handed over all that arrived and waits for more, so that a slow stream
  // shows each piece as it comes. Nothing here lets messages through: the
  // client turns the loop between the slices of an answer.
  Ollama::TAnswerGate gate;
  QString unshown;
  qsizetype shown = 0;
  bool showing = false;
  const auto show = [&] {
    if (unshown.isEmpty() || showing)
      return;
    const QString text = std::exchange(unshown, QString());
    shown += text.size();
    if (press.Cancelled || !Handlers.Piece)
      return;
    showing = true;
    const auto shownNow = qScopeGuard([&showing] { showing = false; });
    Handlers.Piece(text);
  };
  const auto piece = [&](const QString& Text) {
    if (press.Cancelled)
      return;
    unshown += gate.Take(Text);
    if (unshown.size() >= qMax<qsizetype>(OWN::MinShownPiece, shown / 4))
      show();
  };
  const auto setWaiting = [Task, Provider](std::function<void()> OnWaiting) {
    if (Provider == TAIProvider::Ollama)
      OllamaAITools->RequestFor(Task)->SetOnWaiting(std::move(OnWaiting));
    else
      OpenAITools->ClientFor(Task)->OnWaiting = std::move(OnWaiting);
  };
  setWaiting(show);
  // The holder may be gone when the run returns (the program closing).
  const auto endWaiting = qScopeGuard([&setWaiting, Provider] {
    if (OWN::HolderExists(Provider))
      setWaiting({});
  });

  bool completed = false;
  QString failure;
  if (Provider == TAIProvider::Ollama) {
    try {
      OllamaAITools->Run(
          Task, Prompt,
          [&](const Ollama::TChatResponseResult& Result, bool& Stop) {
            if (!Result.Done) {
              piece(Result.Message.Content);
            } else if (!Stop && !press.Cancelled) {
              // The final chunk carries the whole answer: its own text is
              // what follows the pieces taken.
              piece(Result.Message.Content.mid(gate.Taken()));
              gate.Finish();
              completed = true;
            }
          },
          [&](const QString& ErrorText) {
            failure = Shared::Format(Shared::Translate(QStringLiteral("The Ollama AI tool respond with an error. The error message is: %s")),
                             {ErrorText});
          });
    } catch (const Ollama::EAnswerRefused& E) {
      failure = E.Message();
    } catch (const Shared::EVantaroError& E) {
      failure = Shared::Format(Shared::Translate(QStringLiteral("An error occur while calling the Ollama AI tool, please, be sure that is "
                                                "well configured and is running in your system. The error message is: %s")),
                       {E.Message()});
    }
  } else {
    try {
      completed = OpenAITools->Run(Task, Prompt, [&](const TOpenAIChatChunk* Chunk, bool IsDone, bool& Cancel) {
        if (!IsDone && Chunk)
          piece(Chunk->FirstDeltaContent());
        else if (IsDone && !Cancel && !press.Cancelled)
          gate.Finish();
      });
    } catch (const Ollama::EAnswerRefused& E) {
      failure = E.Message();
    } catch (const Shared::EVantaroError& E) {
      failure = Shared::Format(Shared::Translate(QStringLiteral("An error occur while calling the Open AI tool, please, be sure that is "
                                                "well configured. The error message is: %s")),
                       {E.Message()});
    }
  }
  // What passed the rule shows before the run's end is told, whatever the
  // end (a cancelled run shows nothing more).
  show();
  if (!failure.isEmpty()) {
    fail(failure);
    return TOutcome::Failed;
  }
  if (!completed || press.Cancelled)
    return TOutcome::Stopped;
  if (Handlers.Done)
    Handlers.Done();
  return TOutcome::Completed;
}

} // namespace Vantaro::Designtime
