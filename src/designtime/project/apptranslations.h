#pragma once

#include "designtime/project/objectlist.h"

#include <QSet>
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

  // Appends a language and returns it; its texts are written again.
  TAppTranslationLanguage* AddLanguage(const QString& Code, const QString& Name);
  // Removes the language at Index (or gives it the code NewCode): the texts
  // of the old code are left out of the files from the next save on.
  void RemoveLanguage(int Index);
  void ChangeCode(TAppTranslationLanguage& Language, const QString& NewCode);
  // True for a code the author removed or changed since the app was read.
  // Only those codes' texts leave the files: a control's texts in a
  // language the app never listed (pasted from another app, left by another
  // program) are the user's, and stay in the file as read.
  bool LanguageRemoved(const QString& Code) const { return FRemovedCodes.contains(Code); }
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

private:
  QSet<QString> FRemovedCodes;
};

} // namespace Vantaro::Designtime
