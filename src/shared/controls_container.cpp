// The container (role 1001): a box whose element encloses the elements of
// its child controls. The generator writes the container's own object; the
// tag walk writes its element around the children. The html block (role
// 1003) has the same object.

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

QString TControlsCompiler::GetContainerControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                     bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddEventMember();
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
