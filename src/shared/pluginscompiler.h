#pragma once

#include <QString>
#include <pugixml.hpp>

namespace Vantaro::Shared {

class TCompilerModule;
class TAppPluginComponent;
class TPluginCompProp;

// The plug-ins' share of a compile. Two pipeline steps bring the included
// plug-ins' code into the app: their script objects (scripts/object.js, at
// "//__APP_PLUGINS_OBJECTS__") and their components (each component's
// scripts/<InsertName>.control.js and styles/<InsertName>.control.css
// appended to pluginscomps.js and pluginscomps.css, and the map of element
// names to component objects at "//__APP_PLUGINS_COMPONENTS__"). The
// generators of the plug-in controls (roles 20000 and 20001) build a placed
// control's script object from its component's properties and the
// component's methods file, into which the control's event code is spliced.
//
// A component's names become code: InsertName a global constant and a file
// stem, HtmlName an element name of the templates, ModelProperty and the
// property insert names members of script objects. A component whose names
// cannot stand there (ComponentProblem) is left out with its controls, and
// reported, rather than stopping the whole app from loading.
class TPluginsCompiler
{
public:
  explicit TPluginsCompiler(TCompilerModule& Module);

  // Step 5.12.
  void PreparePluginsObjects();
  // Step 5.13.
  void PreparePluginsControls();

  // The control's script object for Component (found and checked by the
  // caller): "<Name>: {" with name, classes (visual only), event, one member
  // per component property and the methods file with the control's event
  // code and the prologues in place of its placeholders.
  QString GetPluginControlScript(const pugi::xml_node& ControlNode, const TAppPluginComponent& Component,
                                 const QString& ViewName, bool IsFrame, bool IsDialog);
  // The visual control's element with the control's Html inside.
  static QString GetPluginControlTag(const pugi::xml_node& ControlNode, const TAppPluginComponent& Component,
                                     const QString& FrameControlName);
  // The non-visual control's element.
  static QString GetPluginNonVisualControlTag(const pugi::xml_node& ControlNode, const TAppPluginComponent& Component);

  // The catalogue's component with that ID, or null (no catalogue, or none).
  static const TAppPluginComponent* FindComponent(const QString& ID);
  // Empty when every name of Component can stand where the app uses it;
  // otherwise the reason (English, translated by the caller).
  static QString ComponentProblem(const TAppPluginComponent& Component);
  // One member line (without its leading "\r") for a property of the kind
  // Prop.AType with the stored Value.
  static QString GetPropertyMember(const TPluginCompProp& Prop, const QString& Value);

private:
  TCompilerModule& M;
};

} // namespace Vantaro::Shared
