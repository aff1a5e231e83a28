// The html block (role 1003): the user's own markup, placed in the view's
// template inside the block's element, so that its template expressions
// read the view's data like any other part of the view.

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

QString TControlsCompiler::GetHtmlControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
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

void TControlsCompiler::AppendHtmlControlTag(const pugi::xml_node& Node, const QString& FrameControlName, QString& Html)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return;
  // Unchanged: the unit escapes its whole template once for the script.
  Html += OpeningTag("kov-html", Name, FrameControlName, false) + ReadCode(Node, "Html") + QLatin1String("</kov-html>");
}

} // namespace Vantaro::Shared
