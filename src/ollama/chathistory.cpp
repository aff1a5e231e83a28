#include "ollama/chathistory.h"

namespace Vantaro::Ollama {

qsizetype TChatHistory::AddMessage(const TChatMessage& ChatMessage)
{
  FMessages.append(ChatMessage);
  if (FAutoTrim && FMaxMessages >= 0 && FMessages.size() > FMaxMessages)
    // At least one goes, so a maximum of 0 or 1 still bounds the list.
    FMessages.remove(0, qMax<qsizetype>(1, FMaxMessages / 2));
  return FMessages.size();
}

QList<TChatMessage> TChatHistory::GetMessages() const
{
  QList<TChatMessage> result;
  result.reserve(FMessages.size());
  for (qsizetype i = 0; i < FMessages.size(); ++i) {
    TChatMessage message;
    message.Role = FMessages[i].Role;
    message.Content = FMessages[i].Content;
    if (i == FMessages.size() - 1)
      message.Images = FMessages[i].Images;
    result.append(message);
  }
  return result;
}

} // namespace Vantaro::Ollama
