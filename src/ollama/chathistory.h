#pragma once

#include "ollama/chattypes.h"

#include <QList>
#include <QtGlobal>

namespace Vantaro::Ollama {

// The messages of one conversation, sent again with every question. With
// AutoTrim on, going past MaxMessages drops the oldest half (MaxMessages div
// 2), so a long conversation keeps a bounded request size.
class TChatHistory
{
public:
  TChatHistory(bool AutoTrim, qint32 MaxMessages) : FAutoTrim(AutoTrim), FMaxMessages(MaxMessages) {}

  // Appends a copy, trims, and returns the number of messages now held.
  qsizetype AddMessage(const TChatMessage& ChatMessage);
  // The messages for a request: role and content of each, in order; the
  // images of the last message only (earlier images were seen already);
  // tool names are not carried.
  QList<TChatMessage> GetMessages() const;
  void SetMessages(const QList<TChatMessage>& Messages) { FMessages = Messages; }
  void ClearMessages() { FMessages.clear(); }
  qsizetype Count() const { return FMessages.size(); }

  bool AutoTrim() const { return FAutoTrim; }
  void SetAutoTrim(bool Value) { FAutoTrim = Value; }
  qint32 MaxMessages() const { return FMaxMessages; }
  void SetMaxMessages(qint32 Value) { FMaxMessages = Value; }

private:
  bool FAutoTrim;
  qint32 FMaxMessages;
  QList<TChatMessage> FMessages;
};

} // namespace Vantaro::Ollama
