// The dropdown button (role 3002): a button that opens a list of items,
// headers and dividers. Besides the button's look its object holds the list
// as the designer's items editor writes it, the last item clicked, and
// methods that change the list at run time.

#include "shared/controlscompiler.h"
#include "shared/compilertext.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {


QString ListMethodsText()
{
  // The four methods that take a position refuse one beyond the list's end;
  // the end itself appends.
  const QString Guard = CR + QLatin1String("              if (this.items.length < index) { return false; }");
  const QString Close = CR + QLatin1String("            },");
  QString Text;
  Text += CR + QLatin1String("            appendItem(text, actived, disabled) {");
  Text += CR + QLatin1String("              this.items.push({\"class\": app.dropdownItem.item, \"text\": text, "
                             "\"actived\": actived, \"disabled\": disabled});");
  Text += Close;
  Text += CR + QLatin1String("            appendHeader(text) {");
  Text += CR + QLatin1String("              this.items.push({\"class\": app.dropdownItem.header, \"text\": text, "
                             "\"actived\": false, \"disabled\": false});");
  Text += Close;
  Text += CR + QLatin1String("            appendDivider() {");
  Text += CR + QLatin1String("              this.items.push({\"class\": app.dropdownItem.divider, \"text\": \"\", "
                             "\"actived\": false, \"disabled\": false});");
  Text += Close;
  Text += CR + QLatin1String("            insertItem(index, text, actived, disabled) {");
  Text += Guard;
  Text += CR + QLatin1String("              this.items.splice(index, 0, {\"class\": app.dropdownItem.item, \"text\": "
                             "text, \"actived\": actived, \"disabled\": disabled});");
  Text += Close;
  Text += CR + QLatin1String("            insertHeader(index, text) {");
  Text += Guard;
  Text += CR + QLatin1String("              this.items.splice(index, 0, {\"class\": app.dropdownItem.header, \"text\": "
                             "text, \"actived\": false, \"disabled\": false});");
  Text += Close;
  Text += CR + QLatin1String("            insertDivider(index) {");
  Text += Guard;
  Text +=
    CR + QLatin1String("              this.items.splice(index, 0, {\"class\": app.dropdownItem.divider, \"text\": "
                       "\"\", \"actived\": false, \"disabled\": false});");
  Text += Close;
  Text += CR + QLatin1String("            removeItem(index) {");
  Text += Guard;
  Text += CR + QLatin1String("              this.items.splice(index, 1);");
  Text += Close;
  return Text;
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetDropdownControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                    bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  const QString Items = ReadJsonList(Node, "Items");
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddExpression("item", QStringLiteral("{}"));
  Object.AddExpression("items", Items);
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  // "dropdown" is the designer's name for the default direction, which it
  // never writes: written by another program it is the default too, so the
  // app is the same whether or not a save has left it out.
  const QString Direction = ReadText(Node, "Direction");
  Object.AddQuoted("direction", Direction == QLatin1String("dropdown") ? QString() : Direction);
  // A number: a text that is not one would leave the member without a value.
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddQuoted("text", ReadCode(Node, "Text"));
  Object.AddQuoted("kind", ReadText(Node, "Kind", QStringLiteral("primary")));
  Object.AddQuoted("leftIcon", ReadText(Node, "LeftIcon"));
  Object.AddQuoted("rightIcon", ReadText(Node, "RightIcon"));
  // A word, not a boolean: "true", "false", "inside" or "outside".
  Object.AddQuoted("autoClose", ReadText(Node, "AutoClose", QStringLiteral("true")));
  Object.AddQuoted("leftBadge", ReadText(Node, "LeftBadge"));
  Object.AddQuoted("leftBadgeKind", ReadText(Node, "LeftBadgeKind", QStringLiteral("light")));
  Object.AddBoolean("leftBadgePilled", ReadBoolean(Node, "LeftBadgePilled", false));
  Object.AddBoolean("pilled", ReadBoolean(Node, "Pilled", false));
  Object.AddQuoted("rightBadge", ReadText(Node, "RightBadge"));
  Object.AddQuoted("rightBadgeKind", ReadText(Node, "RightBadgeKind", QStringLiteral("light")));
  Object.AddBoolean("rightBadgePilled", ReadBoolean(Node, "RightBadgePilled", false));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddBoolean("splitted", ReadBoolean(Node, "Splitted", false));
  Object.AddBoolean("rightAligned", ReadBoolean(Node, "RightAligned", false));
  Object.AddEventMember();
  // The clicked item, with its position in its own index key, is on the
  // object, and the item's link is not followed, before the user's code.
  Object.AddInlineHandler(CR + QLatin1String("            itemClickHandler(event, item, index) {"),
                          CR + QLatin1String("              self.event = event;") + CR +
                            QLatin1String("              self.item = item;") + CR +
                            QLatin1String("              self.item.index = index;") + CR +
                            QLatin1String("              event.preventDefault();"),
                          Node, "ItemClickEvent");
  Object.AddText(OWN::ListMethodsText());
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
