#pragma once

#include "designtime/project/objectlist.h"

#include <QString>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

class TAppTranslations;

// The app's sidebar in one translation language.
class TAppSidebarLanguage
{
public:
  QString Code;     // the translation language's code
  QString Items;    // JSON array text, the shape of the app's SidebarItems
  QString Header;
  QString ImageUrl;
};

// The sidebar translated into the app's translation languages.
class TAppSidebarLanguages
{
public:
  TObjectList<TAppSidebarLanguage> Languages;

  // Exact, case-sensitive; none on a miss.
  TAppSidebarLanguage* FindLanguage(const QString& Code) const;

  // Appends one Language element per entry to LanguagesElement (the
  // Sidebar/Languages element), in list order: attribute Code always; Header
  // and Image when their trimmed value is not empty; Items unless its trimmed
  // value is "[]" (an empty value gets an empty CDATA section).
  void SaveToXML(pugi::xml_node LanguagesElement) const;
  // Clears the list and refills it from the Language children of
  // LanguagesElement, keeping only entries whose Code is not empty and is
  // (exactly) the code of one of Translations' languages, which must
  // therefore be read first.
  void LoadFromXML(const pugi::xml_node& LanguagesElement, const TAppTranslations& Translations);
};

} // namespace Vantaro::Designtime
