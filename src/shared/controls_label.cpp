// The label (role 1010): a text with optional icons.

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

QString TControlsCompiler::GetLabelControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddClasses(ReadText(Node, "Classes"));
  // What the label names: a control of its own view, dialog or frame by the
  // control's plain name (the run-time finds it there, whatever suffix a
  // frame's control carries in the page), else an element's id. Quoted like
  // every other text, so that a quote in it cannot end the string.
  Object.AddQuoted("input", ReadText(Node, "Input"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("text", ReadCode(Node, "Text"));
  Object.AddQuoted("leftIcon", ReadText(Node, "LeftIcon"));
  Object.AddQuoted("rightIcon", ReadText(Node, "RightIcon"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddEventMember();
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
