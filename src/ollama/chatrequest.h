#pragma once

#include "ollama/chattypes.h"
#include "ollama/ollamarequest.h"
#include "ollama/responsetypes.h"

#include <functional>

namespace Vantaro::Ollama {

// Fills the parameters of a run; they start as the defaults.
using TChatParamsProc = std::function<void(TChatParams& ChatParams)>;
// Receives each delivered chunk; setting Stop asks the request to stop.
using TChatResponseProc = std::function<void(const TChatResponseResult& Result, bool& Stop)>;

// A chat with an Ollama server ("<ApiUrl>chat"). One object serves any number
// of runs, one at a time.
class TChatRequest : public TOllamaRequest
{
public:
  using TOllamaRequest::TOllamaRequest;

  // Builds the parameters (defaults, then ChatParamsProc), posts them and
  // blocks until the answer has ended, letting window messages through.
  // Streamed, every chunk but the last goes to ChatPartialResponseProc with
  // its own content as it arrives; the final call (Done) carries the whole
  // answer and the statistics. Not streamed, only the final call is made.
  // Any procedure may be empty. Raises EOllamaError as TOllamaRequest::Post
  // says, when a chunk lacks "model", "done", "created_at", "message.role" or
  // "message.content", and when the request is already running.
  void Run(const TChatParamsProc& ChatParamsProc, const TChatResponseProc& ChatPartialResponseProc,
           const TResponseErrorProc& ResponseErrorProc);

  bool Streamed() const { return FStreamed; }
  // The parameters of the last run.
  const TChatParams& ChatParams() const { return FChatParams; }

private:
  void HandleChunk(const QJsonObject& Chunk, bool& Abort);

  TChatParams FChatParams;
  TChatResponseProc FChatResponseProc;
};

} // namespace Vantaro::Ollama
