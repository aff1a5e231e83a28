#include "ollama/jsontextwriter.h"

#include <cmath>

namespace Vantaro::Ollama {

void TJsonTextWriter::BeforeValue()
{
  if (FAfterKey) {
    FAfterKey = false;
    return;
  }
  if (!FEmpty.isEmpty()) {
    if (!FEmpty.last())
      FText += QLatin1Char(',');
    FEmpty.last() = false;
  }
}

void TJsonTextWriter::BeginObject()
{
  BeforeValue();
  FText += QLatin1Char('{');
  FEmpty.append(true);
}

void TJsonTextWriter::EndObject()
{
  FText += QLatin1Char('}');
  FEmpty.removeLast();
}

void TJsonTextWriter::BeginArray()
{
  BeforeValue();
  FText += QLatin1Char('[');
  FEmpty.append(true);
}

void TJsonTextWriter::EndArray()
{
  FText += QLatin1Char(']');
  FEmpty.removeLast();
}

void TJsonTextWriter::Key(const QString& Name)
{
  BeforeValue();
  FText += Quote(Name);
  FText += QLatin1Char(':');
  FAfterKey = true;
}

void TJsonTextWriter::String(const QString& Value)
{
  BeforeValue();
  FText += Quote(Value);
}

void TJsonTextWriter::Bool(bool Value)
{
  BeforeValue();
  FText += Value ? QLatin1String("true") : QLatin1String("false");
}

void TJsonTextWriter::Integer(qint64 Value)
{
  BeforeValue();
  FText += QString::number(Value);
}

void TJsonTextWriter::Real(double Value)
{
  BeforeValue();
  FText += RealText(Value);
}

QString TJsonTextWriter::Quote(const QString& Value)
{
  QString result;
  result.reserve(Value.size() + 2);
  result += QLatin1Char('"');
  for (const QChar c : Value) {
    switch (c.unicode()) {
    case '"':
      result += QLatin1String("\\\"");
      break;
    case '\\':
      result += QLatin1String("\\\\");
      break;
    case '/':
      result += QLatin1String("\\/");
      break;
    case '\b':
      result += QLatin1String("\\b");
      break;
    case '\t':
      result += QLatin1String("\\t");
      break;
    case '\n':
      result += QLatin1String("\\n");
      break;
    case '\f':
      result += QLatin1String("\\f");
      break;
    case '\r':
      result += QLatin1String("\\r");
      break;
    default:
      // A raw control character would make the body invalid JSON.
      if (c.unicode() < 0x20)
        result += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
      else
        result += c;
    }
  }
  result += QLatin1Char('"');
  return result;
}

QString TJsonTextWriter::RealText(double Value)
{
  if (!std::isfinite(Value))
    return QStringLiteral("null");
  return QString::number(Value, 'g', 15);
}

} // namespace Vantaro::Ollama
