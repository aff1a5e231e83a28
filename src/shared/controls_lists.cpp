// The select (role 5002) and the multi-select (role 5003), and the readers of
// list-valued members that several roles share.

#include "shared/compilertext.h"
#include "shared/controlscompiler.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace Vantaro::Shared {

namespace {
namespace OWN {


// Selects take the keyboard focus: blur and focus come before the mouse set.
void AddFocusAndMouseHandlers(TScriptObject& Object, const pugi::xml_node& Node)
{
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  Object.AddMouseHandlers(Node);
}

} // namespace OWN
} // namespace

QString TControlsCompiler::ReadJsonList(const pugi::xml_node& Node, const char* Element)
{
  const QString Code = ReadCode(Node, Element);
  if (TCompilerText::Trim(Code).isEmpty())
    return QStringLiteral("[]");
  QJsonParseError Error;
  const QJsonDocument Document = QJsonDocument::fromJson(Code.toUtf8(), &Error);
  if (Error.error == QJsonParseError::NoError && Document.isArray())
    return Code;
  // The text goes into the script unquoted: anything but an array would
  // leave the app without a script at all.
  ReportControl(Format(Translate(QStringLiteral("The list \"%s\" of the control \"%s\" in \"%s\" is not a JSON "
                                                "array. The control starts with an empty list.")),
                       {QLatin1String(Element), ReadText(Node, "Name"), FViewName}));
  FDoNotCache = true;
  return QStringLiteral("[]");
}

QString TControlsCompiler::ReadLineList(const pugi::xml_node& Node, const char* Element)
{
  return LineListItems(ReadCode(Node, Element));
}

QString TControlsCompiler::LineListItems(const QString& Lines)
{
  // The designer's line lists: one item per line feed; an empty piece (the
  // one after the last line break) is no item, a line of blanks is an empty
  // one. Each item is escaped like every quoted member, so that a backslash
  // at its end cannot swallow its closing quote.
  QStringList Items;
  for (const QString& Piece : Lines.split(QLatin1Char('\n'))) {
    if (Piece.isEmpty())
      continue;
    Items.append(QLatin1Char('"') + QuoteText(TCompilerText::Trim(Piece)) + QLatin1Char('"'));
  }
  return Items.join(QLatin1String(", "));
}

QString TControlsCompiler::GetSelectControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                  bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddExpression("value", QStringLiteral("null"));
  Object.AddExpression("items", QLatin1Char('[') + ReadLineList(Node, "Items") + QLatin1Char(']'));
  Object.AddInteger("itemIndex", ReadInteger(Node, "Index", -1));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("placeholder", ReadText(Node, "PlaceHolder"));
  // A number: a text that is not one would leave the member without a value.
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("pilled", ReadBoolean(Node, "Pilled", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  // The item index follows the chosen item before the user's code runs.
  Object.AddInlineHandler(CR + QLatin1String("            changeHandler(event) {"),
                          CR + QLatin1String("              self.event = event;") + CR +
                            QLatin1String("              self.itemIndex = self.items.indexOf(event.target.value);"),
                          Node, "ChangeEvent");
  OWN::AddFocusAndMouseHandlers(Object, Node);
  return Object.Finish();
}

QString TControlsCompiler::GetMultiSelectControlScript(const pugi::xml_node& Node, const QString& ViewName,
                                                       bool IsFrame, bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  // The fixed member "multiple" is the object's first, before its name.
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog, "multiple: true");
  Object.AddExpression("items", QLatin1Char('[') + ReadLineList(Node, "Items") + QLatin1Char(']'));
  Object.AddExpression("value", QLatin1Char('[') + ReadLineList(Node, "Value") + QLatin1Char(']'));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("placeholder", ReadText(Node, "PlaceHolder"));
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  Object.AddHandler(Node, "ChangeEvent", "change");
  OWN::AddFocusAndMouseHandlers(Object, Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
