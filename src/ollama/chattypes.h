#pragma once

#include "ollama/chattools.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Vantaro::Ollama {

class TJsonTextWriter;

enum class TChatMessageRole { cmrSystem, cmrUser, cmrAssistant, cmrTool };

// "system", "user", "assistant", "tool"; raises EOllamaError for a value
// outside the enumeration.
QString ChatMessageRoleToString(TChatMessageRole Role);
// The exact (case-sensitive) inverse; raises EOllamaError for any other text.
TChatMessageRole ChatMessageRoleFromString(const QString& Text);

struct TChatMessage
{
  TChatMessageRole Role = TChatMessageRole::cmrUser;
  QString Content;
  // Image files sent with the message, read when the request body is written.
  QStringList Images;
  // The tool whose result the message carries; empty otherwise.
  QString ToolName;

  // Appends a file name; raises EOllamaError when the file does not exist.
  void AddImage(const QString& FileName);
  void ClearImages() { Images.clear(); }
  QString RoleToString() const { return ChatMessageRoleToString(Role); }
  // {"role", "content", "tool_name" when set, "images" (Base64 texts) when
  // any}. Raises EOllamaError when an image file is missing.
  QJsonObject ToJSON() const;
  // The same object, members in the order above.
  void WriteTo(TJsonTextWriter& Writer) const;
  QString ToString() const;
};

// The model options. Every request starts from these defaults.
struct TOptionsParam
{
  qint32 Mirostat = 0;
  float MirostatEta = 0.1f;
  float MirostatTau = 5.0f;
  // Written both as "num_ctx" and as "num_predict": there is no separate
  // prediction limit.
  qint32 NumCtx = 2048;
  qint32 RepeatLastN = 64;
  float RepeatPenalty = 1.1f;
  float Temperature = 0.8f;
  qint32 Seed = 42;
  QStringList Stop;
  float TfsZ = 1.0f;
  qint32 TopK = 40;
  float TopP = 0.9f;
  float MinP = 0.0f;

  void WriteTo(TJsonTextWriter& Writer) const;
};

// One chat request; a default-built value holds the default parameters.
struct TChatParams
{
  QString Model = QStringLiteral("gemma3");
  bool Think = false;
  bool Stream = false;
  QString KeepAlive = QStringLiteral("5m");
  TOptionsParam Options;
  QList<TChatTool> Tools;
  QList<TChatMessage> Messages;

  // Empties Messages only.
  void Clear() { Messages.clear(); }
  void AppendMessage(const TChatMessage& ChatMessage) { Messages.append(ChatMessage); }
  void SetMessages(const QList<TChatMessage>& ChatMessages) { Messages = ChatMessages; }
  // The request body: compact JSON, members in the server's documented order
  // ("model", "think", "stream", "keep_alive", "options", "messages",
  // "tools"). Raises EOllamaError when an image file of a message is missing
  // or a role is out of range, before anything is sent.
  QString ToString() const;
};

} // namespace Vantaro::Ollama
