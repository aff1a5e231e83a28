#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Vantaro::Ollama {

// A compact JSON writer that keeps members in the order they are written
// (QJsonObject sorts them). Strings escape the double quote, the backslash,
// the slash and every control character (\b \t \n \f \r by name, the rest as
// \u00XX), and keep every other character as it is; reals are written with up
// to 15 significant digits, so a single-precision 0.1 widened to double reads
// 0.100000001490116.
//
// The caller nests Begin/End calls correctly; Key() precedes every value of
// an object.
class TJsonTextWriter
{
public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(const QString& Name);
  void String(const QString& Value);
  void Bool(bool Value);
  void Integer(qint64 Value);
  void Real(double Value);

  const QString& Text() const { return FText; }

  // Value as a quoted JSON string.
  static QString Quote(const QString& Value);
  // Value as JSON number text (null for NaN and the infinities, which JSON
  // cannot hold).
  static QString RealText(double Value);

private:
  void BeforeValue();

  QString FText;
  // Per open object or array: whether nothing has been written into it yet.
  QList<bool> FEmpty;
  bool FAfterKey = false;
};

} // namespace Vantaro::Ollama
