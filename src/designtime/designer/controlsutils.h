#pragma once

#include <QString>

namespace Vantaro::Designtime {

class TControlBase;

// The language a long-property editor works in.
enum class TEditorKind { ekJs, ekCss, ekHtml, ekJson, ekPhp, ekXml, ekBatch, ekShell, ekTxt, ekUnknow };

// Class functions shared by the designer, the inspectors, the editors and
// the panels: help anchors, pictures of controls, editor kinds and the tests
// for controls without events. No state.
class TControlsUtils
{
public:
  TControlsUtils() = delete;

  // "#<text>-variable" / "#<text>-event", lower case; the plug-in forms come
  // without "#" (the plug-in page adds its own prefix).
  static QString GetControlHelpVariableAnchor(const QString& InspectorItemText);
  static QString GetControlHelpEventAnchor(const QString& TabEventText);
  static QString GetAppPluginHelpVariableAnchor(const QString& InspectorItemText);
  static QString GetAppPluginHelpEventAnchor(const QString& TabEventText);

  // "Style" gives CSS; "Html", "Metatags", "Rows" and "Header" HTML; any
  // other name (compared exactly) plain text.
  static TEditorKind GetEditorKindFromControlProp(const QString& PropName);

  // The help page of a role ("control-push-button.html"); "index.html" for
  // a role without one.
  static QString HelpTopicByControlRole(qint32 Role);

  // The picture of a control in the tools picture list: its role's for the
  // built-in controls, its component's for plug-in controls (-1 until the
  // palette has read the component's picture, and for an unknown one).
  static int ImageIndexByControl(const TControlBase* Control);
  static int ImageIndexByControlRole(qint32 Role);

  // The designer comment has no events; a plug-in control has none when its
  // component declares none (or is not installed).
  static bool IsControlWithoutEvents(qint32 Role);
  static bool IsControlWithoutEvents(const TControlBase* Control);
  static bool IsDesignerControl(qint32 Role);
  static bool IsDesignerControl(const TControlBase* Control);
};

} // namespace Vantaro::Designtime
