/*
 * Answers questions about controls from a role, a control or a property name, keeping no state
 * beyond a constant list. The anchor functions with "#" build on those without it, so both forms
 * change together. Where role and pointer overloads exist, the pointer one can also look into a
 * plug-in's component.
 */
#include "designtime/designer/controlsutils.h"

#include "designtime/controls/commentcontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/project/helprouting.h"
#include "shared/appplugins.h"
#include "shared/controltypes.h"

#include <QStringList>

namespace Vantaro::Designtime {

QString TControlsUtils::GetControlHelpVariableAnchor(const QString& InspectorItemText)
{
  return QLatin1Char('#') + GetAppPluginHelpVariableAnchor(InspectorItemText);
}

QString TControlsUtils::GetControlHelpEventAnchor(const QString& TabEventText)
{
  return QLatin1Char('#') + GetAppPluginHelpEventAnchor(TabEventText);
}

QString TControlsUtils::GetAppPluginHelpVariableAnchor(const QString& InspectorItemText)
{
  // QString::toLower ignores the system locale, so "Title" gives "title-variable" on any machine.
  return InspectorItemText.toLower() + QLatin1String("-variable");
}

QString TControlsUtils::GetAppPluginHelpEventAnchor(const QString& TabEventText)
{
  return TabEventText.toLower() + QLatin1String("-event");
}

TEditorKind TControlsUtils::GetEditorKindFromControlProp(const QString& PropName)
{
  // Names are matched exactly: "style" is not "Style" and ends as plain text.
  if (PropName == QLatin1String("Style"))
    return TEditorKind::ekCss;
  static const QStringList Html = {QStringLiteral("Html"), QStringLiteral("Metatags"), QStringLiteral("Rows"),
                                   QStringLiteral("Header")};
  return Html.contains(PropName) ? TEditorKind::ekHtml : TEditorKind::ekTxt;
}

QString TControlsUtils::HelpTopicByControlRole(qint32 Role)
{
  return THelpRouting::HelpTopicByControlRole(Role);
}

int TControlsUtils::ImageIndexByControlRole(qint32 Role)
{
  return TControlBase::ImageIndexByControlRole(Role);
}

int TControlsUtils::ImageIndexByControl(const TControlBase* Control)
{
  if (!Control)
    return -1;
  // Plug-ins are tested before the role, because their picture belongs to the component and not to
  // the role.
  if (const auto* Plugin = dynamic_cast<const TPluginControl*>(Control)) {
    const Shared::TAppPluginComponent* Component = Plugin->Component();
    return Component ? Component->ImageIndex : -1;
  }
  return ImageIndexByControlRole(Control->Role());
}

bool TControlsUtils::IsDesignerControl(qint32 Role)
{
  return Role == Shared::ControlRole::Comment;
}

bool TControlsUtils::IsDesignerControl(const TControlBase* Control)
{
  return dynamic_cast<const TDesignerCommentControl*>(Control) != nullptr;
}

bool TControlsUtils::IsControlWithoutEvents(qint32 Role)
{
  // A role cannot tell which events a plug-in declares; callers holding the control should pass
  // the control.
  return IsDesignerControl(Role);
}

bool TControlsUtils::IsControlWithoutEvents(const TControlBase* Control)
{
  if (const auto* Plugin = dynamic_cast<const TPluginControl*>(Control)) {
    QStringList Names;
    Plugin->GetCompEventsNames(Names);
    return Names.isEmpty();
  }
  // A null control fails both casts and so counts as having events.
  return IsDesignerControl(Control);
}

} // namespace Vantaro::Designtime
