#include "designtime/project/apptranslations.h"

#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

TAppTranslationLanguage* TAppTranslations::AddLanguage(const QString& Code, const QString& Name)
{
  TAppTranslationLanguage* Language = Languages.Add();
  Language->Code = Code;
  Language->Name = Name;
  return Language;
}

TAppTranslationLanguage* TAppTranslations::FindLanguage(const QString& Code) const
{
  const int Index = IndexOfLanguage(Code);
  return Index < 0 ? nullptr : Languages[Index];
}

int TAppTranslations::IndexOfLanguage(const QString& Code) const
{
  for (int I = 0; I < Languages.Count(); ++I)
    if (Languages[I]->Code == Code)
      return I;
  return -1;
}

QStringList TAppTranslations::Codes() const
{
  QStringList Result;
  for (const auto& Language : Languages)
    Result.append(Language->Code);
  return Result;
}

void TAppTranslations::SaveToXML(pugi::xml_node TranslationsElement) const
{
  for (const auto& Language : Languages) {
    pugi::xml_node LanguageElement = TXmlIO::AddElement(TranslationsElement, "Language");
    TXmlIO::WriteText(LanguageElement, "Code", Language->Code);
    TXmlIO::WriteText(LanguageElement, "Name", Language->Name);
  }
}

void TAppTranslations::LoadFromXML(const pugi::xml_node& TranslationsElement)
{
  Languages.Clear();
  for (pugi::xml_node LanguageElement : TranslationsElement.children("Language")) {
    const QString Code = TXmlIO::ReadText(LanguageElement, "Code");
    const QString Name = TXmlIO::ReadText(LanguageElement, "Name");
    if (!Code.isEmpty() && !Name.isEmpty())
      AddLanguage(Code, Name);
  }
}

} // namespace Vantaro::Designtime
