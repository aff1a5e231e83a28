#include "ollama/chattools.h"

#include "ollama/jsontextwriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Vantaro::Ollama {

QJsonObject TChatTool::ToJSON() const
{
  return QJsonDocument::fromJson(
             [this] {
               TJsonTextWriter writer;
               WriteTo(writer);
               return writer.Text().toUtf8();
             }())
      .object();
}

void TChatTool::WriteTo(TJsonTextWriter& Writer) const
{
  Writer.BeginObject();
  Writer.Key(QStringLiteral("type"));
  Writer.String(QStringLiteral("function"));
  Writer.Key(QStringLiteral("function"));
  Writer.BeginObject();
  Writer.Key(QStringLiteral("name"));
  Writer.String(Name);
  Writer.Key(QStringLiteral("description"));
  Writer.String(Description);
  Writer.Key(QStringLiteral("parameters"));
  Writer.BeginObject();
  Writer.Key(QStringLiteral("type"));
  Writer.String(QStringLiteral("object"));
  Writer.Key(QStringLiteral("properties"));
  Writer.BeginObject();
  QStringList required;
  for (const TChatToolParameter& parameter : Parameters) {
    for (const TChatToolParameterProperty& property : parameter.Properties) {
      Writer.Key(property.Name);
      Writer.BeginObject();
      Writer.Key(QStringLiteral("type"));
      Writer.String(QStringLiteral("string"));
      Writer.Key(QStringLiteral("description"));
      Writer.String(property.Description);
      if (!property.Enum.isEmpty()) {
        Writer.Key(QStringLiteral("enum"));
        Writer.BeginArray();
        for (const QString& value : property.Enum)
          Writer.String(value);
        Writer.EndArray();
      }
      Writer.EndObject();
      if (property.IsRequired)
        required.append(property.Name);
    }
  }
  Writer.EndObject();
  Writer.Key(QStringLiteral("required"));
  Writer.BeginArray();
  for (const QString& name : required)
    Writer.String(name);
  Writer.EndArray();
  Writer.EndObject();
  Writer.EndObject();
  Writer.EndObject();
}

} // namespace Vantaro::Ollama
