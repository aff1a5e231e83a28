#include "editor/monacoeditoroptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// A JSON value as compact text (a scalar written the way it appears inside
// an array, so strings get the writer's escapes).
QString JsonScalar(const QJsonValue& Value)
{
  const QByteArray wrapped = QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString Member(const char* Name, const QJsonValue& Value)
{
  return JsonScalar(QString::fromLatin1(Name)) + QLatin1Char(':') + JsonScalar(Value);
}

} // namespace OWN
} // namespace

QString TMonacoEditorOptions::ToJSONString() const
{
  // Written member by member: QJsonObject sorts its keys, and the page and
  // its tests read the members in this order.
  const QStringList members{
    OWN::Member("theme", Theme),
    OWN::Member("language", Language.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(Language)),
    OWN::Member("placeholder", Placeholder),
    OWN::Member("readOnly", ReadOnly),
    OWN::Member("lineNumbers", LineNumbers),
    OWN::Member("contextmenu", ContextMenu),
    OWN::Member("wordWrap", WordWrap ? QStringLiteral("on") : QStringLiteral("off")),
    OWN::Member("showDeprecated", false),
    OWN::Member("automaticLayout", true),
    QStringLiteral("\"dropIntoEditor\":{\"enabled\":true,\"showDropSelector\":\"never\"}"),
  };
  return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace Vantaro::Designtime
