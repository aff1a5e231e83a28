#pragma once

#include "designtime/project/objectlist.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// One translation language of the app. Code is the key by which sidebar
// languages, resource languages and control translations refer to it.
class TAppTranslationLanguage
{
public:
  QString Code; // such as "es"
  QString Name; // such as "Spanish"
};

// The app's translation languages, in the order the author added them.
class TAppTranslations
{
public:
  TObjectList<TAppTranslationLanguage> Languages;

  // Appends a language and returns it.
  TAppTranslationLanguage* AddLanguage(const QString& Code, const QString& Name);
  // Exact, case-sensitive look-ups; none / false / -1 on a miss.
  TAppTranslationLanguage* FindLanguage(const QString& Code) const;
  bool LanguageExists(const QString& Code) const { return FindLanguage(Code) != nullptr; }
  int IndexOfLanguage(const QString& Code) const;
  QStringList Codes() const;

  // Appends one Language element (children Code and Name, both always) per
  // language to TranslationsElement, in list order.
  void SaveToXML(pugi::xml_node TranslationsElement) const;
  // Clears the list and refills it from the Language children of
  // TranslationsElement (a null element leaves the list empty); a language
  // whose Code or Name reads empty is left out.
  void LoadFromXML(const pugi::xml_node& TranslationsElement);
};

} // namespace Vantaro::Designtime
