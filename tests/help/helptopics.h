#pragma once

// What the program can ask its help for, worked out from the program's own
// tables and functions: the control roles with what their inspectors show,
// their events and style categories, the events of the app and of views,
// the help routing of each, the options pages, the panels and dialogs and
// the help links of the code editor's files. The help generator
// (tools/generate-help.py, through vantaro_help_tables) writes the pages
// from it, and the help walk checks every page and anchor it names.

#include <QList>
#include <QString>
#include <QStringList>

namespace Vantaro::Tests {

// One property as an inspector shows it.
struct THelpProperty
{
  QString Name;
  QString TypeName;           // "TStringProperty", "Boolean", ...
  QString Kind;               // "text", "boolean", "integer", "list", "style", "event", "object"
  QString InspectorCategory;  // "Designtime", "Runtime", ...
  QStringList Values;         // the offered values of a value list
};

struct THelpStyleCategory
{
  QString Name;
  QStringList Properties;   // "BackgroundColor"
  QStringList Declarations; // "background-color"
};

struct THelpControl
{
  int Role = 0;
  QString Name;         // the palette's name ("Push")
  int Category = 0;     // palette group
  QString Topic;        // "control-push-button.html"
  QString ClassName;
  QString EditableProps; // "Html", "Rows,Header"
  QList<THelpProperty> Properties; // in inspector order
  QStringList Events;              // as the events editor shows them
  QList<THelpStyleCategory> Style; // the normal-state style inspector
};

// One page and anchor the program can open ("#text-variable"; empty for the
// page itself) and who asks for it.
struct THelpRequest
{
  QString Topic;
  QString Anchor;
  QString Asker;
};

class THelpTopics
{
public:
  THelpTopics() = delete;

  // Every built-in control role, in the role table's order.
  static QList<THelpControl> Controls();
  static QStringList AppEvents();
  // The events of views and dialogs.
  static QStringList ViewEvents();
  // The app's property inspector: category and property names.
  static QList<QPair<QString, QStringList>> AppInspector();
  // The "Designtime" category of a view, a frame and a dialog.
  static QStringList ViewInspector(bool IsFrame, bool IsDialog);
  // The pages of the program options panel and of the app options panel:
  // anchor ("#interface-options") and node text.
  static QList<QPair<QString, QString>> IdeOptionsPages();
  static QList<QPair<QString, QString>> AppOptionsPages();
  // Panels and dialogs with a page of their own (topic, name).
  static QList<QPair<QString, QString>> PanelAndDialogTopics();

  // Everything above as requests, plus the help links of the code editor's
  // files and of the editor metadata, and every help topic the program's
  // sources name.
  static QList<THelpRequest> Requests();
};

} // namespace Vantaro::Tests
