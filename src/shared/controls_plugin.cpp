// Plug-in controls (role 20000 visual, 20001 non-visual): controls of the
// components that installed plug-ins offer. Their texts are built by
// TPluginsCompiler from the component in the plug-in catalogue; a control
// whose component is missing or unusable is reported and left out, member
// and element alike.

#include "shared/appplugins.h"
#include "shared/compilermodule.h"
#include "shared/controlscompiler.h"
#include "shared/i18nmodule.h"
#include "shared/pluginscompiler.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {

// The placed control's component when its ID and Name are set and the
// component exists with names that can stand in the app; null otherwise.
const TAppPluginComponent* UsableComponent(const pugi::xml_node& Node)
{
  const QString ID = TControlsCompiler::ReadText(Node, "ID");
  if (ID.isEmpty() || TControlsCompiler::ReadText(Node, "Name").isEmpty())
    return nullptr;
  const TAppPluginComponent* Component = TPluginsCompiler::FindComponent(ID);
  if (!Component || !TPluginsCompiler::ComponentProblem(*Component).isEmpty())
    return nullptr;
  return Component;
}

} // namespace

QString TControlsCompiler::GetPluginControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  const QString ID = ReadText(Node, "ID");
  if (Name.isEmpty() || ID.isEmpty())
    return QString();
  // Left out silently, the control would vanish from the app while the
  // compile reports success.
  const TAppPluginComponent* Component = TPluginsCompiler::FindComponent(ID);
  if (!Component) {
    ReportControl(true, Format(Translate(QStringLiteral("The plug-in component of the control \"%s\" in \"%s\" is not "
                                                        "installed. The control is left out.")),
                               {Name, ViewName}));
    return QString();
  }
  const QString Problem = TPluginsCompiler::ComponentProblem(*Component);
  if (!Problem.isEmpty()) {
    ReportControl(true, Format(Translate(QStringLiteral("The plug-in component \"%s\" of the control \"%s\" in \"%s\" "
                                                        "can't be used: %s. The control is left out.")),
                               {Component->Name, Name, ViewName, Translate(Problem)}));
    return QString();
  }
  return TPluginsCompiler(M).GetPluginControlScript(Node, *Component, ViewName, IsFrame, IsDialog);
}

void TControlsCompiler::AppendPluginControlTag(const pugi::xml_node& Node, const QString& FrameControlName,
                                               QString& Html)
{
  if (const TAppPluginComponent* Component = UsableComponent(Node))
    Html += TPluginsCompiler::GetPluginControlTag(Node, *Component, FrameControlName);
}

void TControlsCompiler::AppendPluginNonVisualControlTag(const pugi::xml_node& Node,
                                                        const QString& /*FrameControlName*/, QString& Html)
{
  if (const TAppPluginComponent* Component = UsableComponent(Node))
    Html += TPluginsCompiler::GetPluginNonVisualControlTag(Node, *Component);
}

} // namespace Vantaro::Shared
