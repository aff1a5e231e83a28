// The file input (role 5001): picks local files or captures them with the
// device's camera. Its value is bound both ways; the compiler always starts
// it empty (the designer's Value is not a file the app could hold).

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

QString TControlsCompiler::GetFileControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddExpression("value", QStringLiteral("null"));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddQuoted("capture", ReadText(Node, "Capture"));
  Object.AddQuoted("accept", ReadText(Node, "Accept"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  // A number: a text that is not one would leave the member without a value.
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("pilled", ReadBoolean(Node, "Pilled", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddBoolean("multiple", ReadBoolean(Node, "Multiple", false));
  Object.AddEventMember();
  Object.AddHandler(Node, "ChangeEvent", "change");
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
