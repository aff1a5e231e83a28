#include "designtime/project/applanguagedefinition.h"

#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

void TAppLanguageDefinition::SaveToXML(pugi::xml_node LanguagesElement) const
{
  pugi::xml_node LanguageElement = TXmlIO::AddElement(LanguagesElement, "Language");
  TXmlIO::WriteAttribute(LanguageElement, "Code", Code);
  for (auto It = Resources.cbegin(); It != Resources.cend(); ++It) {
    const QByteArray Key = It.key().toUtf8();
    TXmlIO::WriteCData(LanguageElement, Key.constData(), It.value());
  }
}

std::unique_ptr<TAppLanguageDefinition> TAppLanguageDefinition::LoadFromXML(const pugi::xml_node& LanguageElement,
                                                                            const QStringList& Keys)
{
  const QString LanguageCode = TXmlIO::ReadAttribute(LanguageElement, "Code");
  if (LanguageCode.isEmpty())
    return nullptr;
  auto Language = std::make_unique<TAppLanguageDefinition>();
  Language->Code = LanguageCode;
  for (const QString& Key : Keys) {
    const QByteArray Name = Key.toUtf8();
    Language->Resources.insert(Key, TXmlIO::ReadCData(LanguageElement, Name.constData()));
  }
  return Language;
}

} // namespace Vantaro::Designtime
