#include "designtime/project/appfunctiondefinition.h"

#include "designtime/project/xmlio.h"
#include "shared/textformat.h"

namespace Vantaro::Designtime {

void TAppFunctionArgument::SaveToXML(pugi::xml_node ArgumentElement) const
{
  TXmlIO::WriteText(ArgumentElement, "Name", Name);
  TXmlIO::WriteText(ArgumentElement, "Type", AType);
  TXmlIO::WriteText(ArgumentElement, "Description", Description);
}

void TAppFunctionArgument::LoadFromXML(const pugi::xml_node& ArgumentElement, int Position)
{
  Name = TXmlIO::ReadText(ArgumentElement, "Name", Shared::Format(QStringLiteral("argument%d"), {Position}));
  AType = TXmlIO::ReadText(ArgumentElement, "Type", QStringLiteral("string"));
  Description = TXmlIO::ReadText(ArgumentElement, "Description");
}

void TAppFunctionDefinition::SaveToXML(pugi::xml_node FunctionElement) const
{
  TXmlIO::WriteText(FunctionElement, "Name", Name);
  TXmlIO::WriteCData(FunctionElement, "Description", Description);
  pugi::xml_node ArgumentsElement = TXmlIO::AddElement(FunctionElement, "Arguments");
  for (const auto& Argument : Arguments) {
    pugi::xml_node ArgumentElement = TXmlIO::AddElement(ArgumentsElement, "Argument");
    Argument->SaveToXML(ArgumentElement);
  }
  TXmlIO::WriteCData(FunctionElement, "Code", Code);
}

void TAppFunctionDefinition::LoadFromXML(const pugi::xml_node& FunctionElement, int Position)
{
  Name = TXmlIO::ReadText(FunctionElement, "Name", Shared::Format(QStringLiteral("function%d"), {Position}));
  Description = TXmlIO::ReadCData(FunctionElement, "Description");
  Code = TXmlIO::ReadCData(FunctionElement, "Code");
  Arguments.Clear();
  int ArgumentPosition = 0;
  // Every match of "Arguments/Argument", as the relative path selects them.
  for (pugi::xml_node ArgumentsElement : FunctionElement.children("Arguments"))
    for (pugi::xml_node ArgumentElement : ArgumentsElement.children("Argument"))
      Arguments.Add()->LoadFromXML(ArgumentElement, ++ArgumentPosition);
}

void SaveFunctionsToXML(const TAppFunctions& Functions, pugi::xml_node FunctionsElement)
{
  for (const auto& Function : Functions) {
    pugi::xml_node FunctionElement = TXmlIO::AddElement(FunctionsElement, "Function");
    Function->SaveToXML(FunctionElement);
  }
}

void LoadFunctionsFromXML(TAppFunctions& Functions, const std::vector<pugi::xml_node>& FunctionElements)
{
  Functions.Clear();
  int Position = 0;
  for (const pugi::xml_node& FunctionElement : FunctionElements)
    Functions.Add()->LoadFromXML(FunctionElement, ++Position);
}

} // namespace Vantaro::Designtime
