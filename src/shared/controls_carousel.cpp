// The carousel (role 1009): a slide show over the sources the designer's
// sources editor writes (objects with "url" and "caption"). Its methods
// drive the page's carousel plug-in on the element of class "carousel"
// inside the control's element, which they reach through the run-time's
// KovApp.controlElement (no selector is made of the name: another
// document's carousel may bear it, and a "$" in it is a selector's syntax
// error); its slide handlers copy the slide event's data onto the object
// before the user's code runs.

#include "shared/controlscompiler.h"
#include "shared/compilertext.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {


QString MethodsText()
{
  QString Text;
  for (const char* Command : {"next", "prev", "cycle", "pause"}) {
    Text += CR + QLatin1String("            ") + QLatin1String(Command) + QLatin1String("() {");
    Text += CR + QLatin1String("              $(KovApp.controlElement(this)).find(\".carousel\").carousel(\"") +
            QLatin1String(Command) + QLatin1String("\");");
    Text += CR + QLatin1String("            },");
  }
  return Text;
}

} // namespace OWN
} // namespace

QString TControlsCompiler::GetCarouselControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                    bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  const QString Sources = ReadJsonList(Node, "Sources");
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddExpression("source", QStringLiteral("{}"));
  Object.AddExpression("sources", Sources);
  Object.AddBoolean("controls", ReadBoolean(Node, "Controls", true));
  Object.AddBoolean("indicators", ReadBoolean(Node, "Indicators", true));
  Object.AddBoolean("captions", ReadBoolean(Node, "Captions", true));
  Object.AddBoolean("fade", ReadBoolean(Node, "Fade", false));
  Object.AddBoolean("autoplay", ReadBoolean(Node, "Autoplay", true));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("imageFit", ReadText(Node, "ImageFit", QStringLiteral("cover")));
  // A number of milliseconds: a text that is not one (an empty element
  // included) would leave the member without a value, so it gives 5000.
  Object.AddInteger("interval", ReadInteger(Node, "Interval", 5000));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddEventMember();
  Object.AddText(OWN::MethodsText());

  const QString SlideLines = CR + QLatin1String("                self.event = event;") + CR +
                             QLatin1String("                self.toIndex = event.to;") + CR +
                             QLatin1String("                self.fromIndex = event.from;") + CR +
                             QLatin1String("                self.direction = event.direction;");
  Object.AddInlineHandler(CR + QLatin1String("            slidHandler(event) {"), SlideLines, Node, "SlidEvent");
  Object.AddInlineHandler(CR + QLatin1String("            slideHandler(event) {"), SlideLines, Node, "SlideEvent");
  Object.AddInlineHandler(CR + QLatin1String("            slideClickHandler(event, index, source) {"),
                          CR + QLatin1String("                self.event = event;") + CR +
                            QLatin1String("                self.source = source;") + CR +
                            QLatin1String("                self.source.index = index;"),
                          Node, "SlideClickEvent");
  Object.AddMouseHandlers(Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
