#pragma once

#include <QString>

namespace Vantaro::Shared {

// The flag pictures of languages, for the language pickers: one small PNG
// per country in the program folder's "Images/Flags/" (staged from
// Debian's collection of country flags), named by the country's ISO code.
// A language code names its flag through its region ("pt_BR", "en-US"), or
// else through the country most associated with the language ("en" -> the
// United Kingdom, "ja" -> Japan, "es" -> Spain). Stateless.
class TLanguageFlags
{
public:
  TLanguageFlags() = delete;

  // "<program folder>Images/Flags/".
  static QString FlagsDirPath();
  // The lower-case country code whose flag stands for LanguageCode; empty
  // when it names none (a blank code, a code that is no language).
  static QString CountryOf(const QString& LanguageCode);
  // The flag file of LanguageCode; empty when there is none.
  static QString FlagFilePath(const QString& LanguageCode);
};

} // namespace Vantaro::Shared
