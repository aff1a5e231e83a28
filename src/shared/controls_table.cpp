// The table (role 1006): the records of the object's `data` array, one row
// each, under a header row. Both rows are the user's markup, placed in the
// element's two named templates; the record row is repeated by the view's
// template, so its markup sees `record` and `index`.

#include "shared/controlscompiler.h"
#include "shared/compilertext.h"

namespace Vantaro::Shared {

namespace {


} // namespace

QString TControlsCompiler::GetTableControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                 bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("striped", ReadBoolean(Node, "Striped", true));
  Object.AddBoolean("bordered", ReadBoolean(Node, "Bordered", true));
  Object.AddBoolean("borderless", ReadBoolean(Node, "Borderless", false));
  Object.AddBoolean("hover", ReadBoolean(Node, "Hover", true));
  Object.AddBoolean("small", ReadBoolean(Node, "Small", false));
  Object.AddBoolean("responsive", ReadBoolean(Node, "Responsive", true));
  Object.AddQuoted("responsiveBreak", ReadText(Node, "ResponsiveBreak"));
  Object.AddQuoted("tableStyle", ReadText(Node, "TableStyle"));
  Object.AddQuoted("headerStyle", ReadText(Node, "HeaderStyle"));
  Object.AddBoolean("headerSticked", ReadBoolean(Node, "HeaderSticked", false));
  Object.AddExpression("data", QStringLiteral("[]"));
  Object.AddExpression("record", QStringLiteral("{}"));
  Object.AddEventMember();
  // A row handler leaves the row's record and position on the object before
  // the user's code runs.
  const QString RowLines = CR + QLatin1String("              self.event = event;") + CR +
                           QLatin1String("              self.index = index;") + CR +
                           QLatin1String("              self.record = record;") + CR +
                           QLatin1String("              self.record.index = index;");
  Object.AddInlineHandler(CR + QLatin1String("            rowClickHandler(event, record, index) {"), RowLines, Node,
                          "RowClickEvent");
  Object.AddInlineHandler(CR + QLatin1String("            rowDblClickHandler(event, record, index) {"), RowLines, Node,
                          "RowDblClickEvent");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

void TControlsCompiler::AppendTableControlTag(const pugi::xml_node& Node, const QString& FrameControlName,
                                              QString& Html)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return;
  QString Row;
  if (FrameControlName.isEmpty()) {
    Row = QLatin1String("<tr v-for=\"(record, index) in ") + Name + QLatin1String(".data\" v-on:click=\"") + Name +
          QLatin1String(".rowClickHandler($event, record, index)\" v-on:dblclick=\"") + Name +
          QLatin1String(".rowDblClickHandler($event, record, index)\" v-bind:data-index=\"index\" v-bind:id=\"'") +
          Name + QLatin1String("Row' + index\" v-bind:class=\"['") + Name + QLatin1String("Row', '") + Name +
          QLatin1String("Row' + index]\">");
  } else {
    // A frame is shown by several views at once: its rows take no id, which
    // would repeat in the page.
    const QString Object = FrameControlName + QLatin1String(".frameView.") + Name;
    Row = QLatin1String("<tr v-for=\"(record, index) in ") + Object + QLatin1String(".data\" v-on:click=\"") + Object +
          QLatin1String(".rowClickHandler($event, record, index)\" v-on:dblclick=\"") + Object +
          QLatin1String(".rowDblClickHandler($event, record, index)\" v-bind:data-index=\"index\" v-bind:class=\"['") +
          Name + QLatin1String("Row', '") + Name + QLatin1String("Row' + index]\">");
  }
  Html += OpeningTag("kov-table", Name, FrameControlName, false);
  Html += QLatin1String("<template v-slot:header><tr>") + ReadCode(Node, "Header") + QLatin1String("</tr></template>");
  Html += QLatin1String("<template v-slot:records>") + Row + ReadCode(Node, "Rows") + QLatin1String("</tr></template>");
  Html += QLatin1String("</kov-table>");
}

} // namespace Vantaro::Shared
