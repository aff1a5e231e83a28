// The frame control (role 1002): shows a frame's controls inside a view or a
// dialog. Its member points at the frame's object (declared before every view
// in app.js); its element holds the tags of the frame's controls, each bound
// through the frame control to the frame object's members.

#include "shared/compilermodule.h"
#include "shared/controlscompiler.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

QString TControlsCompiler::GetFrameControlScript(const pugi::xml_node& Node, const QString& ViewName, bool /*IsFrame*/,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  const QString FrameView = ReadText(Node, "FrameView");
  if (Name.isEmpty() || FrameView.isEmpty())
    return QString();
  // A frame control never stands on a frame (refused before the walk), so
  // its name has no suffix and its handlers find it through its view.
  TScriptObject Object(Name, ViewName, false, IsDialog);
  if (FrameIsKnown(FrameView)) {
    Object.AddExpression("frameView", FrameView);
  } else {
    // Naming a constant that app.js does not declare would stop the view
    // from rendering. Already reported; not cached, so that the frame shows
    // once the project has it.
    Object.AddExpression("frameView", QStringLiteral("null"));
    FDoNotCache = true;
  }
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddEventMember();
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

void TControlsCompiler::AppendFrameControlTag(const pugi::xml_node& Node, const QString& /*FrameControlName*/,
                                              QString& Html)
{
  const QString Name = ReadText(Node, "Name");
  const QString FrameView = ReadText(Node, "FrameView");
  if (Name.isEmpty() || FrameView.isEmpty())
    return;
  M.DoStatus(Format(QStringLiteral("Preparing the frame \"%s\" controls"), {Name}));
  Html += QLatin1String("<kov-frame v-bind=\"") + Name + QLatin1String("\">");
  if (FrameIsKnown(FrameView)) {
    const pugi::xml_node FrameViewNode = FFrames.value(FrameView);
    // The frame's own compile reported its controls; the same check here
    // keeps the tags to the members the frame object has.
    QStringList Problems;
    const TAccepted Accepted = CollectAcceptedControls(FrameViewNode, FrameView, true, Problems);
    WalkControlTags(Html, FrameViewNode, Accepted, Name);
  }
  Html += QLatin1String("</kov-frame>");
}

} // namespace Vantaro::Shared
