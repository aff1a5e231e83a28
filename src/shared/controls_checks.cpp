// The switch (role 5006) and the checkbox (role 5005), whose value is a
// boolean; the radio button (role 5008), whose value is the text it stands
// for in its group; and the range slider (role 5007), whose value is a number.

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// change, blur and focus, then the mouse set: the handlers of the three
// check controls.
void AddCheckHandlers(TScriptObject& Object, const pugi::xml_node& Node)
{
  Object.AddHandler(Node, "ChangeEvent", "change");
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  Object.AddMouseHandlers(Node);
}

// The members after `value` that the three check controls share. The kind
// is quoted like every other text, so that a hand-edited kind holding a
// quote cannot end its literal.
void AddCheckMembers(TScriptObject& Object, const pugi::xml_node& Node)
{
  Object.AddQuoted("text", TControlsCompiler::ReadText(Node, "Text"));
  Object.AddClasses(TControlsCompiler::ReadText(Node, "Classes"));
  Object.AddQuoted("title", TControlsCompiler::ReadText(Node, "Title"));
  Object.AddQuoted("kind", TControlsCompiler::ReadText(Node, "Kind", QStringLiteral("primary")));
  // Written as a number: any other text would stop the script.
  Object.AddInteger("tabIndex", TControlsCompiler::ReadInteger(Node, "TabIndex", 0));
  Object.AddBoolean("hidden", TControlsCompiler::ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", TControlsCompiler::ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
}

QString BooleanCheckScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame, bool IsDialog)
{
  const QString Name = TControlsCompiler::ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddBoolean("value", TControlsCompiler::ReadBoolean(Node, "Value", false));
  AddCheckMembers(Object, Node);
  AddCheckHandlers(Object, Node);
  return Object.Finish();
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetSwitchControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  return OWN::BooleanCheckScript(Node, ViewName, IsFrame, IsDialog);
}

QString TControlsCompiler::GetCheckboxControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                    bool IsDialog)
{
  return OWN::BooleanCheckScript(Node, ViewName, IsFrame, IsDialog);
}

QString TControlsCompiler::GetRadioControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  // The radio element keeps its group's choice on the app: the object
  // carries the app before its name member.
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog, "app: app");
  Object.AddQuoted("value", ReadText(Node, "Value"));
  Object.AddQuoted("group", ReadText(Node, "Group"));
  OWN::AddCheckMembers(Object, Node);
  OWN::AddCheckHandlers(Object, Node);
  return Object.Finish();
}

QString TControlsCompiler::GetRangeControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  // Bare numbers, in this order (the number input writes min, max, step).
  Object.AddExpression("value", ReadNumber(Node, "Value", QStringLiteral("50")));
  Object.AddExpression("step", ReadNumber(Node, "Step", QStringLiteral("1")));
  Object.AddExpression("max", ReadNumber(Node, "Max", QStringLiteral("100")));
  Object.AddExpression("min", ReadNumber(Node, "Min", QStringLiteral("0")));
  Object.AddQuoted("orientation", ReadText(Node, "Orientation", QStringLiteral("horizontal")));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  Object.AddHandler(Node, "InputEvent", "input");
  Object.AddHandler(Node, "ChangeEvent", "change");
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  // The designer offers the keyboard pair for the range too: written where
  // the text inputs have it, so that code typed for it runs.
  Object.AddKeyAndMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
