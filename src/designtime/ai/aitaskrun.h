#pragma once

#include "designtime/ai/aiclientholders.h"

#include <QString>
#include <functional>

namespace Vantaro::Designtime {

// One press of the run button of an AI task (translation, code generation,
// chat), whichever provider serves it: the one place that knows how each
// provider starts, streams, stops and fails, so that the three panels only
// say what they do with the answer.
//
// A press while the task runs on that provider is the cancel of that run;
// so is a press while the run is still starting (its request is then never
// sent). A cancelled run whose service has stalled still ends within a few
// seconds.
class TAITaskRun
{
public:
  enum class TOutcome {
    Misconfigured, // no provider chosen, or its holder missing: warned
    CancelPressed, // this press cancelled the run under way
    Completed,     // the whole answer arrived
    Stopped,       // the run was cancelled before the answer completed
    Failed         // the provider failed or the answer was refused; Failed was called
  };

  struct THandlers
  {
    // The run starts, right before pending window messages go through
    // (the button takes its "Cancel" look).
    std::function<void()> Start;
    // The next part of the answer: streamed pieces, joined into batches
    // (the answer is the pieces in order, whatever their batches).
    std::function<void(const QString& Piece)> Piece;
    // The answer is complete (called once, after the last piece).
    std::function<void()> Done;
    // The provider failed, or the answer was refused (TAnswerGate): Message
    // is the translated warning (the caller shows it where it wants;
    // MessageDlg when unset). The parts shown before stay shown.
    std::function<void(const QString& Message)> Failed;
    // This press is a cancel (the button takes its idle look again).
    std::function<void()> Cancelling;
  };

  // Blocks until the run has ended, letting window messages through while
  // the answer streams.
  static TOutcome Run(TAITask Task, TAIProvider Provider, const QString& Prompt, const THandlers& Handlers);
  // True while the task runs, or starts, on Provider.
  static bool IsRunning(TAITask Task, TAIProvider Provider);
  // Cancels the run of the task on Provider, as a press of its button does,
  // without the press's handlers; nothing when none runs.
  static void Cancel(TAITask Task, TAIProvider Provider);
};

} // namespace Vantaro::Designtime
