// Resources and the app's own language; translation languages (see
// TLanguagesCompiler).
#include "shared/compilermodule.h"
#include "shared/compilerxml.h"
#include "shared/languagescompiler.h"

namespace Vantaro::Shared {

void TCompilerModule::PrepareResources(pugi::xml_node App)
{
  TLanguagesCompiler(*this).PrepareResources(App);
}

void TCompilerModule::PrepareLanguages(pugi::xml_node App)
{
  TLanguagesCompiler(*this).PrepareLanguages(App);
}

const TValueNames& TCompilerModule::ValueNames()
{
  if (!FValueNames)
    FValueNames.emplace([this] {
      using X = TCompilerXml;
      TValueNames::TApp App;
      App.ProjectFilePath = FAppFilePath;
      App.PluginIds = FIncludedAppPlugins;
      for (const pugi::xml_node& Function : X::SelectNodes(FXMLDoc, "//Vantaro/App/Functions/Function"))
        App.FunctionNames.append(X::ReadText(Function, "Name"));
      for (const pugi::xml_node& File : X::SelectNodes(FXMLDoc, "//Vantaro/App/Files/Scripts/File"))
        App.Scripts.append({X::ReadAttribute(File, "Path"), QString(), X::ReadAttribute(File, "Type")});
      for (const pugi::xml_node& Resource : X::SelectNodes(FXMLDoc, "//Vantaro/App/Resources/Resource")) {
        App.Values.append(X::ReadCData(Resource, "Value"));
        for (const pugi::xml_node& Translation : X::SelectNodes(Resource, "Languages/Language"))
          App.Values.append(X::ReadCData(Translation, "Value"));
      }
      App.Values.append(X::ReadCData(X::SelectNode(FXMLDoc, "//Vantaro/App/Sidebar"), "Items"));
      for (const pugi::xml_node& Sidebar : X::SelectNodes(FXMLDoc, "//Vantaro/App/Sidebar/Languages/Language"))
        App.Values.append(X::ReadCData(Sidebar, "Items"));
      return App;
    });
  return *FValueNames;
}

} // namespace Vantaro::Shared
