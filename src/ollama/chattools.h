#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace Vantaro::Ollama {

class TJsonTextWriter;

// One argument a tool takes. Every argument is declared to the model as a
// string; Enum, when not empty, lists the values it may take.
struct TChatToolParameterProperty
{
  QString Name;
  QString Description;
  bool IsRequired = false;
  QStringList Enum;
};

struct TChatToolParameter
{
  QList<TChatToolParameterProperty> Properties;
};

// A function the model may ask to call.
struct TChatTool
{
  QString Name;
  QString Description;
  QList<TChatToolParameter> Parameters;

  // {"type": "function", "function": {"name", "description", "parameters":
  // {"type": "object", "properties": {...}, "required": [...]}}}; the
  // properties of all parameters in list order.
  QJsonObject ToJSON() const;
  // The same object, members in the order above.
  void WriteTo(TJsonTextWriter& Writer) const;
};

} // namespace Vantaro::Ollama
