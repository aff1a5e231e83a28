#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace Vantaro::Ollama {

struct TResponseMessage
{
  QString Role;
  QString Content;
  QString Thinking;
};

struct TResponseToolCallArgument
{
  QString Name;
  QString Value;
};

// A call the model asks for, of a tool the request declared; one argument per
// declared property, in declaration order (empty when the model left it out).
struct TResponseToolCall
{
  QString Name;
  QList<TResponseToolCallArgument> Arguments;
};

// One delivered chunk of an answer. On the final chunk (Done) Message.Content
// holds the whole answer and the statistics are filled; before it they are 0.
struct TChatResponseResult
{
  QString Model;
  bool Done = false;
  QString CreatedAt;
  qint64 TotalDuration = 0;
  qint64 LoadDuration = 0;
  qint64 PromptEvalCount = 0;
  qint64 PromptEvalDuration = 0;
  qint64 EvalCount = 0;
  qint64 EvalDuration = 0;
  QString DoneReason;
  // Whether the request body asked for streaming.
  bool Streamed = false;
  TResponseMessage Message;
  QList<TResponseToolCall> ToolCalls;
  // The chunk as parsed.
  QJsonObject AsJSON;
};

} // namespace Vantaro::Ollama
