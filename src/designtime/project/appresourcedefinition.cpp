#include "designtime/project/appresourcedefinition.h"

#include "designtime/project/apptranslations.h"
#include "designtime/project/xmlio.h"
#include "shared/textformat.h"

namespace Vantaro::Designtime {

TAppResourceLanguage* TAppResourceDefinition::FindLanguage(const QString& Code) const
{
  for (const auto& Language : Languages)
    if (Language->Code == Code)
      return Language.get();
  return nullptr;
}

void TAppResourceDefinition::SaveToXML(pugi::xml_node ResourceElement) const
{
  TXmlIO::WriteText(ResourceElement, "Name", Name);
  TXmlIO::WriteCData(ResourceElement, "Value", Value);
  pugi::xml_node LanguagesElement = TXmlIO::AddElement(ResourceElement, "Languages");
  for (const auto& Language : Languages) {
    if (TXmlIO::Trim(Language->Value).isEmpty())
      continue;
    pugi::xml_node LanguageElement = TXmlIO::AddElement(LanguagesElement, "Language");
    TXmlIO::WriteAttribute(LanguageElement, "Code", Language->Code);
    TXmlIO::WriteCData(LanguageElement, "Value", Language->Value);
  }
}

void TAppResourceDefinition::LoadFromXML(const pugi::xml_node& ResourceElement, int Position,
                                         const TAppTranslations& Translations)
{
  Name = TXmlIO::ReadText(ResourceElement, "Name", Shared::Format(QStringLiteral("resource%d"), {Position}));
  Value = TXmlIO::ReadCData(ResourceElement, "Value");
  Languages.Clear();
  for (pugi::xml_node LanguagesElement : ResourceElement.children("Languages"))
    for (pugi::xml_node LanguageElement : LanguagesElement.children("Language")) {
      const QString Code = TXmlIO::ReadAttribute(LanguageElement, "Code");
      const QString LanguageValue = TXmlIO::ReadCData(LanguageElement, "Value");
      if (TXmlIO::Trim(LanguageValue).isEmpty() || !Translations.LanguageExists(Code))
        continue;
      TAppResourceLanguage* Language = Languages.Add();
      Language->Code = Code;
      Language->Value = LanguageValue;
    }
}

void SaveResourcesToXML(const TAppResources& Resources, pugi::xml_node ResourcesElement)
{
  for (const auto& Resource : Resources) {
    pugi::xml_node ResourceElement = TXmlIO::AddElement(ResourcesElement, "Resource");
    Resource->SaveToXML(ResourceElement);
  }
}

void LoadResourcesFromXML(TAppResources& Resources, const std::vector<pugi::xml_node>& ResourceElements,
                          const TAppTranslations& Translations)
{
  Resources.Clear();
  int Position = 0;
  for (const pugi::xml_node& ResourceElement : ResourceElements)
    Resources.Add()->LoadFromXML(ResourceElement, ++Position, Translations);
}

} // namespace Vantaro::Designtime
