// The navigation bar (role 1011): a brand, a toggle button and a tree of
// items (top items, each with optional sub-items) as the designer's items
// editor writes it. Its item, brand and toggle handlers are always written:
// they record the clicked item and keep the browser from following the
// items' links before the user's code runs. A click on an item folds the
// bar it belongs to (on a small screen its items unfold under the toggle),
// that bar alone: every other bar of the page, in this or another view,
// dialog or frame copy, stays as it is.

#include "shared/controlscompiler.h"
#include "shared/compilertext.h"

namespace Vantaro::Shared {

namespace {


} // namespace

QString TControlsCompiler::GetNavbarControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  const QString Items = ReadJsonList(Node, "Items");
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("lg")));
  Object.AddQuoted("position", ReadText(Node, "Position"));
  Object.AddQuoted("navbarStyle", ReadText(Node, "Style", QStringLiteral("dark")));
  Object.AddQuoted("background", ReadText(Node, "Background", QStringLiteral("danger")));
  Object.AddQuoted("brandText", ReadText(Node, "BrandText", QStringLiteral("Navbar")));
  Object.AddQuoted("brandImageUrl", ReadText(Node, "BrandImageUrl"));
  Object.AddQuoted("color", ReadText(Node, "Color"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddExpression("items", Items);
  Object.AddExpression("item", QStringLiteral("null"));
  Object.AddEventMember();
  Object.AddInteger("itemIndex", -1);
  Object.AddInteger("itemSubindex", -1);

  const QString EventLine = CR + QLatin1String("              self.event = event;");
  Object.AddInlineHandler(CR + QLatin1String("            itemClickHandler(event, item, index, subindex) {"),
                          EventLine + CR + QLatin1String("              self.item = item;") + CR +
                            QLatin1String("              self.itemIndex = index;") + CR +
                            QLatin1String("              self.itemSubindex = subindex;") + CR +
                            QLatin1String("              self.event.preventDefault();") + CR +
                            QLatin1String("              $(KovApp.controlElement(this)).find(\".navbar-collapse\")"
                                          ".collapse(\"hide\");"),
                          Node, "ItemClickEvent");
  Object.AddInlineHandler(CR + QLatin1String("            brandClickHandler(event) {"),
                          EventLine + CR + QLatin1String("              self.event.preventDefault();"), Node,
                          "BrandClickEvent");
  Object.AddInlineHandler(CR + QLatin1String("            toggleClickHandler(event) {"), EventLine, Node,
                          "ToggleClickEvent");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
