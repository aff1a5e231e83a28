#include "ollama/chatrequest.h"

#include "ollama/ollamaerror.h"
#include "ollama/utf8utils.h"
#include "shared/textformat.h"

#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>

namespace Vantaro::Ollama {

namespace {
namespace OWN {

// The value at a dotted path of members; undefined when any step is missing.
QJsonValue ValueAt(const QJsonObject& Object, const QString& Path)
{
  QJsonValue value = Object;
  for (const QString& name : Path.split(QLatin1Char('.'))) {
    if (!value.isObject())
      return QJsonValue(QJsonValue::Undefined);
    value = value.toObject().value(name);
  }
  return value;
}

QJsonValue Required(const QJsonObject& Chunk, const QString& Path)
{
  const QJsonValue value = ValueAt(Chunk, Path);
  if (value.isUndefined())
    throw EOllamaError(Shared::Format(QStringLiteral("The Ollama answer has no member \"%s\"."), {Path}));
  return value;
}

// A value as text: strings as they are, numbers and Booleans as written,
// objects and arrays as compact JSON, null and absent values empty.
QString TextOf(const QJsonValue& Value)
{
  switch (Value.type()) {
  case QJsonValue::String:
    return Value.toString();
  case QJsonValue::Bool:
    return Value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  case QJsonValue::Double: {
    const double number = Value.toDouble();
    return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number, 'g', 15);
  }
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(Value.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(Value.toObject()).toJson(QJsonDocument::Compact));
  default:
    return {};
  }
}

} // namespace OWN
} // namespace

void TChatRequest::Run(const TChatParamsProc& ChatParamsProc, const TChatResponseProc& ChatPartialResponseProc,
                       const TResponseErrorProc& ResponseErrorProc)
{
  // A nested run would reset the buffers of the one it interrupts.
  if (FIsRunning)
    throw EOllamaError(QStringLiteral("The chat request is already running."));
  FChatParams = TChatParams();
  if (ChatParamsProc)
    ChatParamsProc(FChatParams);
  FResponseErrorProc = ResponseErrorProc;
  FChatResponseProc = ChatPartialResponseProc;
  FStreamed = FChatParams.Stream;
  const QByteArray body = TUTF8NotBoundEncoding::GetBytes(FChatParams.ToString());
  const QString url = Shared::Format(QStringLiteral("%schat"), {ApiUrl()});
  Post(url, body, [this](const QJsonObject& Chunk, bool& Abort) { HandleChunk(Chunk, Abort); });
}

void TChatRequest::HandleChunk(const QJsonObject& Chunk, bool& Abort)
{
  TChatResponseResult result;
  result.AsJSON = Chunk;
  result.Streamed = FStreamed;
  result.Done = OWN::Required(Chunk, QStringLiteral("done")).toBool();
  result.Model = OWN::Required(Chunk, QStringLiteral("model")).toString();
  result.Message.Role = OWN::Required(Chunk, QStringLiteral("message.role")).toString();
  result.Message.Content = OWN::Required(Chunk, QStringLiteral("message.content")).toString();
  result.CreatedAt = OWN::Required(Chunk, QStringLiteral("created_at")).toString();
  result.Message.Thinking = OWN::ValueAt(Chunk, QStringLiteral("message.thinking")).toString();

  // Only calls of declared tools are passed on, each with the arguments its
  // own declaration names.
  const QJsonValue toolCalls = OWN::ValueAt(Chunk, QStringLiteral("message.tool_calls"));
  if (toolCalls.isArray()) {
    for (const QJsonValue& element : toolCalls.toArray()) {
      const QJsonObject call = element.toObject();
      const QString name = OWN::ValueAt(call, QStringLiteral("function.name")).toString();
      const auto tool = std::find_if(FChatParams.Tools.cbegin(), FChatParams.Tools.cend(),
                                     [&](const TChatTool& Tool) { return Tool.Name == name; });
      if (tool == FChatParams.Tools.cend())
        continue;
      const QJsonObject arguments = OWN::ValueAt(call, QStringLiteral("function.arguments")).toObject();
      TResponseToolCall toolCall;
      toolCall.Name = name;
      for (const TChatToolParameter& parameter : tool->Parameters)
        for (const TChatToolParameterProperty& property : parameter.Properties)
          toolCall.Arguments.append({property.Name, OWN::TextOf(arguments.value(property.Name))});
      result.ToolCalls.append(toolCall);
    }
  }

  FCompleteResponse += result.Message.Content;

  if (FStreamed && !result.Done && FChatResponseProc)
    FChatResponseProc(result, FStopped);

  if (result.Done && FChatResponseProc) {
    result.Message.Content = FCompleteResponse;
    // Statistics the server leaves out when they are zero (a prompt answered
    // from its cache has no evaluation count) read as 0: a missing figure must
    // not cost the user the whole answer.
    result.TotalDuration = Chunk.value(QLatin1String("total_duration")).toInteger();
    result.LoadDuration = Chunk.value(QLatin1String("load_duration")).toInteger();
    result.EvalCount = Chunk.value(QLatin1String("eval_count")).toInteger();
    result.EvalDuration = Chunk.value(QLatin1String("eval_duration")).toInteger();
    result.DoneReason = Chunk.value(QLatin1String("done_reason")).toString();
    result.PromptEvalCount = Chunk.value(QLatin1String("prompt_eval_count")).toInteger();
    result.PromptEvalDuration = Chunk.value(QLatin1String("prompt_eval_duration")).toInteger();
    FChatResponseProc(result, FStopped);
  }
  // Abort stays as the request set it (the stop flag on entry): a stop asked
  // from inside the procedure takes effect at the next chunk.
  (void)Abort;
}

} // namespace Vantaro::Ollama
