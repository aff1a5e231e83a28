// The push button (role 3001) and the image button (role 3003).

#include "shared/controlscompiler.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Buttons take the keyboard focus: blur and focus come before the mouse set.
void AddButtonHandlers(TScriptObject& Object, const pugi::xml_node& Node)
{
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  Object.AddMouseHandlers(Node);
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetPushControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  // Written as a number: a text that is not one would leave the member
  // without a value and stop the script.
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddQuoted("text", ReadCode(Node, "Text"));
  Object.AddQuoted("kind", ReadText(Node, "Kind", QStringLiteral("primary")));
  Object.AddBoolean("outline", ReadBoolean(Node, "Outline", false));
  Object.AddBoolean("pilled", ReadBoolean(Node, "Pilled", false));
  Object.AddBoolean("active", ReadBoolean(Node, "Active", false));
  Object.AddQuoted("leftIcon", ReadText(Node, "LeftIcon"));
  Object.AddQuoted("rightIcon", ReadText(Node, "RightIcon"));
  Object.AddQuoted("leftBadge", ReadText(Node, "LeftBadge"));
  Object.AddQuoted("leftBadgeKind", ReadText(Node, "LeftBadgeKind", QStringLiteral("light")));
  Object.AddBoolean("leftBadgePilled", ReadBoolean(Node, "LeftBadgePilled", false));
  Object.AddQuoted("rightBadge", ReadText(Node, "RightBadge"));
  Object.AddQuoted("rightBadgeKind", ReadText(Node, "RightBadgeKind", QStringLiteral("light")));
  Object.AddBoolean("rightBadgePilled", ReadBoolean(Node, "RightBadgePilled", false));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  OWN::AddButtonHandlers(Object, Node);
  return Object.Finish();
}

QString TControlsCompiler::GetImagePushControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                     bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  const QString Image = PublishControlImage(ReadText(Node, "Image"));
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddQuoted("image", Image);
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddQuoted("kind", ReadText(Node, "Kind", QStringLiteral("light")));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  OWN::AddButtonHandlers(Object, Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
