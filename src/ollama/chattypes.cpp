#include "ollama/chattypes.h"

#include "ollama/base64utils.h"
#include "ollama/jsontextwriter.h"
#include "ollama/ollamaerror.h"
#include "shared/textformat.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace Vantaro::Ollama {

QString ChatMessageRoleToString(TChatMessageRole Role)
{
  switch (Role) {
  case TChatMessageRole::cmrSystem:
    return QStringLiteral("system");
  case TChatMessageRole::cmrUser:
    return QStringLiteral("user");
  case TChatMessageRole::cmrAssistant:
    return QStringLiteral("assistant");
  case TChatMessageRole::cmrTool:
    return QStringLiteral("tool");
  }
  throw EOllamaError(QStringLiteral("Unknow chat message role"));
}

TChatMessageRole ChatMessageRoleFromString(const QString& Text)
{
  if (Text == QLatin1String("system"))
    return TChatMessageRole::cmrSystem;
  if (Text == QLatin1String("user"))
    return TChatMessageRole::cmrUser;
  if (Text == QLatin1String("assistant"))
    return TChatMessageRole::cmrAssistant;
  if (Text == QLatin1String("tool"))
    return TChatMessageRole::cmrTool;
  throw EOllamaError(Shared::Format(QStringLiteral("Unknow chat message role: %s"), {Text}));
}

void TChatMessage::AddImage(const QString& FileName)
{
  if (!QFileInfo(FileName).isFile())
    throw EOllamaError(Shared::Format(QStringLiteral("Missing file name: %s"), {FileName}));
  Images.append(FileName);
}

void TChatMessage::WriteTo(TJsonTextWriter& Writer) const
{
  // Every image is checked before the first is read, so a missing file
  // fails the same way wherever it sits in the list.
  for (const QString& image : Images) {
    if (!QFileInfo(image).isFile())
      throw EOllamaError(QStringLiteral("The chat message images is set but some file do not exist."));
  }
  Writer.BeginObject();
  Writer.Key(QStringLiteral("role"));
  Writer.String(RoleToString());
  Writer.Key(QStringLiteral("content"));
  Writer.String(Content);
  if (!ToolName.isEmpty()) {
    Writer.Key(QStringLiteral("tool_name"));
    Writer.String(ToolName);
  }
  if (!Images.isEmpty()) {
    Writer.Key(QStringLiteral("images"));
    Writer.BeginArray();
    for (const QString& image : Images)
      Writer.String(TBase64Data::FromFile(image).Data);
    Writer.EndArray();
  }
  Writer.EndObject();
}

QString TChatMessage::ToString() const
{
  TJsonTextWriter writer;
  WriteTo(writer);
  return writer.Text();
}

QJsonObject TChatMessage::ToJSON() const
{
  return QJsonDocument::fromJson(ToString().toUtf8()).object();
}

void TOptionsParam::WriteTo(TJsonTextWriter& Writer) const
{
  // Single-precision values are widened to double before writing, so the
  // text shows the float's exact value (0.1f reads 0.100000001490116).
  Writer.BeginObject();
  Writer.Key(QStringLiteral("mirostat"));
  Writer.Integer(Mirostat);
  Writer.Key(QStringLiteral("mirostat_eta"));
  Writer.Real(double(MirostatEta));
  Writer.Key(QStringLiteral("mirostat_tau"));
  Writer.Real(double(MirostatTau));
  Writer.Key(QStringLiteral("num_ctx"));
  Writer.Integer(NumCtx);
  Writer.Key(QStringLiteral("repeat_last_n"));
  Writer.Integer(RepeatLastN);
  Writer.Key(QStringLiteral("repeat_penalty"));
  Writer.Real(double(RepeatPenalty));
  Writer.Key(QStringLiteral("temperature"));
  Writer.Real(double(Temperature));
  Writer.Key(QStringLiteral("seed"));
  Writer.Integer(Seed);
  if (!Stop.isEmpty()) {
    Writer.Key(QStringLiteral("stop"));
    Writer.BeginArray();
    for (const QString& stop : Stop)
      Writer.String(stop);
    Writer.EndArray();
  }
  Writer.Key(QStringLiteral("tfs_z"));
  Writer.Real(double(TfsZ));
  Writer.Key(QStringLiteral("num_predict"));
  Writer.Integer(NumCtx);
  Writer.Key(QStringLiteral("top_k"));
  Writer.Integer(TopK);
  Writer.Key(QStringLiteral("top_p"));
  Writer.Real(double(TopP));
  Writer.Key(QStringLiteral("min_p"));
  Writer.Real(double(MinP));
  Writer.EndObject();
}

QString TChatParams::ToString() const
{
  TJsonTextWriter writer;
  writer.BeginObject();
  writer.Key(QStringLiteral("model"));
  writer.String(Model);
  writer.Key(QStringLiteral("think"));
  writer.Bool(Think);
  writer.Key(QStringLiteral("stream"));
  writer.Bool(Stream);
  if (!KeepAlive.isEmpty()) {
    writer.Key(QStringLiteral("keep_alive"));
    writer.String(KeepAlive);
  }
  writer.Key(QStringLiteral("options"));
  Options.WriteTo(writer);
  writer.Key(QStringLiteral("messages"));
  writer.BeginArray();
  for (const TChatMessage& message : Messages)
    message.WriteTo(writer);
  writer.EndArray();
  if (!Tools.isEmpty()) {
    writer.Key(QStringLiteral("tools"));
    writer.BeginArray();
    for (const TChatTool& tool : Tools)
      tool.WriteTo(writer);
    writer.EndArray();
  }
  writer.EndObject();
  return writer.Text();
}

} // namespace Vantaro::Ollama
