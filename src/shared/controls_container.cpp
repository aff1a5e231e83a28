// The container (role 1001): a box whose element encloses the elements of
// its child controls. The dispatch walks the children; the generators write
// only the container's own object and opening tag.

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

void TControlsCompiler::AppendContainerControlTag(const pugi::xml_node& Node, const QString& FrameControlName,
                                                  QString& Html)
{
  // Opening text only: the dispatch appends the children and the closing tag.
  const QString Name = ReadText(Node, "Name");
  if (!Name.isEmpty())
    Html += OpeningTag("kov-container", Name, FrameControlName, false);
}

} // namespace Vantaro::Shared
