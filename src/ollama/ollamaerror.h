#pragma once

#include "shared/exceptions.h"

namespace Vantaro::Ollama {

// A chat request could not be built or its exchange with the server failed:
// the message says why (a server's own error text is passed on as sent).
class EOllamaError : public Shared::EVantaroError
{
public:
  using EVantaroError::EVantaroError;
  QString ClassName() const override { return QStringLiteral("EOllamaError"); }
};

} // namespace Vantaro::Ollama
