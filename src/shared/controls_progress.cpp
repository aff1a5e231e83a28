// The progress bar (role 1004), value-bound so that the app moves it through
// its `value`, and the inline frame (role 1005), which shows the page at its
// source address and reports when that page has loaded.

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

QString TControlsCompiler::GetProgressControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                    bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddBoolean("striped", ReadBoolean(Node, "Striped", true));
  Object.AddBoolean("animated", ReadBoolean(Node, "Animated", true));
  Object.AddInteger("value", ReadInteger(Node, "Value", 50));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("kind", ReadText(Node, "Kind", QStringLiteral("primary")));
  Object.AddQuoted("caption", ReadText(Node, "Caption"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

QString TControlsCompiler::GetIFrameControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("source", ReadText(Node, "Source"));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddEventMember();
  Object.AddHandler(Node, "LoadEvent", "load");
  return Object.Finish();
}

} // namespace Vantaro::Shared
