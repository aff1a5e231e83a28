#pragma once

#include "designtime/project/objectlist.h"

#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace Vantaro::Designtime {

class TAppTranslations;

// One translation of a text resource.
class TAppResourceLanguage
{
public:
  QString Code;  // the translation language's code
  QString Value; // the translated text, stored untrimmed
};

// One named text resource of the app (an element of the app's AppResources).
class TAppResourceDefinition
{
public:
  QString Name;
  QString Value; // the text in the app's own language
  TObjectList<TAppResourceLanguage> Languages;

  // Exact, case-sensitive; none on a miss.
  TAppResourceLanguage* FindLanguage(const QString& Code) const;

  // Writes Name (text), Value (CDATA) and Languages (all always) into
  // ResourceElement; Languages holds one Language element (attribute Code,
  // CDATA child Value) per translation whose trimmed value is not empty.
  void SaveToXML(pugi::xml_node ResourceElement) const;
  // Replaces every member from ResourceElement. An absent Name reads as
  // "resource<Position>" (Position 1-based). A translation is kept only when
  // its trimmed Value is not empty and its Code is (exactly) one of
  // Translations' codes.
  void LoadFromXML(const pugi::xml_node& ResourceElement, int Position, const TAppTranslations& Translations);
};

using TAppResources = TObjectList<TAppResourceDefinition>;

// Appends one Resource element per resource to ResourcesElement, in list order.
void SaveResourcesToXML(const TAppResources& Resources, pugi::xml_node ResourcesElement);
// Clears Resources and refills it from ResourceElements (the matches of
// "//Vantaro/App/Resources/Resource", in document order).
void LoadResourcesFromXML(TAppResources& Resources, const std::vector<pugi::xml_node>& ResourceElements,
                          const TAppTranslations& Translations);

} // namespace Vantaro::Designtime
