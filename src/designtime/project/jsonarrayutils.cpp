#include "designtime/project/jsonarrayutils.h"

#include "shared/sysutils.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Vantaro::Designtime {

void TJSONUtils::AppendArrayItemsFromJSONArrayFile(QJsonArray& ExistingArray, const QString& FileName)
{
  // A folder of that name is no file either.
  if (!QFileInfo(FileName).isFile())
    return;
  AppendArrayItemsFromJSONArrayString(ExistingArray, Vantaro::Shared::TSysUtils::GetFileContents(FileName));
}

void TJSONUtils::AppendArrayItemsFromJSONArrayString(QJsonArray& ExistingArray, const QString& JSONArrayString)
{
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(JSONArrayString.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray())
    return;
  // Scalars are kept too: an item turned into an empty value would be a
  // completion entry with nothing in it.
  const QJsonArray source = document.array();
  for (const QJsonValue& element : source)
    ExistingArray.append(element);
}

} // namespace Vantaro::Designtime
