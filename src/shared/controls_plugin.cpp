// Plug-in controls (role 20000 visual, 20001 non-visual): controls of the
// components that installed plug-ins offer. Their texts are built by
// TPluginsCompiler from the component in the plug-in catalogue; a control
// that names no component, or one that is missing or unusable, is reported
// and left out, member, element and style alike.

#include "shared/appplugins.h"
#include "shared/compilermodule.h"
#include "shared/controlscompiler.h"
#include "shared/i18nmodule.h"
#include "shared/pluginscompiler.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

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

} // namespace OWN
} // namespace

QString TControlsCompiler::PluginControlProblem(const QString& ID, const QString& Name,
                                               const QString& ViewName) const
{
  // Each of these leaves the control without a member and without an
  // element: refused with its reason before any walk, so that the style and
  // a cached script object do not stay behind without it.
  if (ID.isEmpty())
    return Format(Translate(QStringLiteral("The plug-in control \"%s\" in \"%s\" names no plug-in component. The "
                                           "control is left out.")),
                  {Name, ViewName});
  const TAppPluginComponent* Component = TPluginsCompiler::FindComponent(ID);
  if (!Component)
    return Format(Translate(QStringLiteral("The plug-in component of the control \"%s\" in \"%s\" is not "
                                           "installed. The control is left out.")),
                  {Name, ViewName});
  const QString Problem = TPluginsCompiler::ComponentProblem(*Component);
  if (!Problem.isEmpty())
    return Format(Translate(QStringLiteral("The plug-in component \"%s\" of the control \"%s\" in \"%s\" can't be "
                                           "used: %s. The control is left out.")),
                  {Component->Name, Name, ViewName, Translate(Problem)});
  // Only an included plug-in brings its components' code: the element of a
  // control of another one would stay in the page, shown by nothing.
  if (!Component->PluginRef || !M.FIncludedAppPlugins.contains(Component->PluginRef->ID, Qt::CaseInsensitive))
    return Format(Translate(QStringLiteral("The plug-in \"%s\" of the control \"%s\" in \"%s\" is not included in the "
                                           "app. The control is left out.")),
                  {Component->PluginRef ? Component->PluginRef->Name : Component->Name, Name, ViewName});
  return QString();
}

QString TControlsCompiler::GetPluginControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  // Only accepted controls come here: their component is usable.
  const TAppPluginComponent* Component = OWN::UsableComponent(Node);
  if (!Component)
    return QString();
  return TPluginsCompiler(M).GetPluginControlScript(Node, *Component, ViewName, IsFrame, IsDialog);
}

void TControlsCompiler::AppendPluginControlTag(const pugi::xml_node& Node, const QString& FrameControlName,
                                               QString& Html)
{
  if (const TAppPluginComponent* Component = OWN::UsableComponent(Node))
    Html += TPluginsCompiler::GetPluginControlTag(Node, *Component, FrameControlName);
}

void TControlsCompiler::AppendPluginNonVisualControlTag(const pugi::xml_node& Node,
                                                        const QString& /*FrameControlName*/, QString& Html)
{
  if (const TAppPluginComponent* Component = OWN::UsableComponent(Node))
    Html += TPluginsCompiler::GetPluginNonVisualControlTag(Node, *Component);
}

} // namespace Vantaro::Shared
