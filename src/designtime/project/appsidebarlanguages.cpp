#include "designtime/project/appsidebarlanguages.h"

#include "designtime/project/apptranslations.h"
#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

TAppSidebarLanguage* TAppSidebarLanguages::FindLanguage(const QString& Code) const
{
  for (const auto& Language : Languages)
    if (Language->Code == Code)
      return Language.get();
  return nullptr;
}

void TAppSidebarLanguages::SaveToXML(pugi::xml_node LanguagesElement) const
{
  for (const auto& Language : Languages) {
    pugi::xml_node LanguageElement = TXmlIO::AddElement(LanguagesElement, "Language");
    TXmlIO::WriteAttribute(LanguageElement, "Code", Language->Code);
    if (!TXmlIO::Trim(Language->Header).isEmpty())
      TXmlIO::WriteText(LanguageElement, "Header", Language->Header);
    if (!TXmlIO::Trim(Language->ImageUrl).isEmpty())
      TXmlIO::WriteText(LanguageElement, "Image", Language->ImageUrl);
    // "[]" is the reader's empty list already; an empty value, by contrast, is
    // stored as an empty section so that it is told apart from an absent one.
    if (TXmlIO::Trim(Language->Items) != QLatin1String("[]"))
      TXmlIO::WriteCData(LanguageElement, "Items", Language->Items);
  }
}

void TAppSidebarLanguages::LoadFromXML(const pugi::xml_node& LanguagesElement, const TAppTranslations& Translations)
{
  Languages.Clear();
  for (pugi::xml_node LanguageElement : LanguagesElement.children("Language")) {
    const QString Code = TXmlIO::ReadAttribute(LanguageElement, "Code");
    if (Code.isEmpty() || !Translations.LanguageExists(Code))
      continue;
    TAppSidebarLanguage* Language = Languages.Add();
    Language->Code = Code;
    Language->Header = TXmlIO::ReadText(LanguageElement, "Header");
    Language->ImageUrl = TXmlIO::ReadText(LanguageElement, "Image");
    Language->Items = TXmlIO::ReadCData(LanguageElement, "Items");
  }
}

} // namespace Vantaro::Designtime
