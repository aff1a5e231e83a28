#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// The translations of one design-time control into one language. A
// translation is JavaScript source text (a quoted string or an array
// literal), the form a control gives for its current value.
class TAppLanguageDefinition
{
public:
  QString Code;
  // Translatable property name -> translation. Keys are compared exactly:
  // "Text" and "text" are two entries. Enumerated in key order.
  QMap<QString, QString> Resources;

  // Appends to LanguagesElement (a control's Languages element) one Language
  // element with the attribute Code and one child per pair, named by the key,
  // holding the value as CDATA (an empty section for an empty value).
  void SaveToXML(pugi::xml_node LanguagesElement) const;
  // A language entry from a Language element: Code from its attribute and,
  // for every key of Keys, the CDATA text of the child named by the key
  // (empty when absent). None when the Code attribute is absent or empty.
  static std::unique_ptr<TAppLanguageDefinition> LoadFromXML(const pugi::xml_node& LanguageElement,
                                                             const QStringList& Keys);
};

} // namespace Vantaro::Designtime
