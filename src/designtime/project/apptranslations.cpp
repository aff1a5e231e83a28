#include "designtime/project/apptranslations.h"

#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

TAppTranslationLanguage* TAppTranslations::AddLanguage(const QString& Code, const QString& Name)
{
  TAppTranslationLanguage* Language = Languages.Add();
  Language->Code = Code;
  Language->Name = Name;
  FRemovedCodes.remove(Code);
  return Language;
}

void TAppTranslations::RemoveLanguage(int Index)
{
  const QString Code = Languages[Index]->Code;
  Languages.Delete(Index);
  if (!LanguageExists(Code))
    FRemovedCodes.insert(Code);
}

void TAppTranslations::ChangeCode(TAppTranslationLanguage& Language, const QString& NewCode)
{
  const QString OldCode = Language.Code;
  Language.Code = NewCode;
  FRemovedCodes.remove(NewCode);
  if (OldCode != NewCode && !LanguageExists(OldCode))
    FRemovedCodes.insert(OldCode);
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
  FRemovedCodes.clear();
  for (pugi::xml_node LanguageElement : TranslationsElement.children("Language")) {
    const QString Code = TXmlIO::ReadText(LanguageElement, "Code");
    const QString Name = TXmlIO::ReadText(LanguageElement, "Name");
    if (!Code.isEmpty() && !Name.isEmpty())
      AddLanguage(Code, Name);
  }
}

} // namespace Vantaro::Designtime
