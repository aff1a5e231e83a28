// The nine single-line text inputs (roles 4001 to 4009, one generator: the
// role picks the input type, the form of the value and the number input's
// range; the number input has an element of its own) and the multi-line
// text area (role 5004).

#include "shared/controlscompiler.h"

#include "shared/controltypes.h"

#include <QRegularExpression>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The handlers of the text inputs and the text area, in their order.
void AddTextHandlers(TScriptObject& Object, const pugi::xml_node& Node)
{
  Object.AddHandler(Node, "InputEvent", "input");
  Object.AddHandler(Node, "ChangeEvent", "change");
  Object.AddHandler(Node, "CutEvent", "cut");
  Object.AddHandler(Node, "CopyEvent", "copy");
  Object.AddHandler(Node, "PasteEvent", "paste");
  Object.AddHandler(Node, "BlurEvent", "blur");
  Object.AddHandler(Node, "FocusEvent", "focus");
  Object.AddKeyAndMouseHandlers(Node);
}

} // namespace OWN
} // namespace

QString TControlsCompiler::ReadNumber(const pugi::xml_node& Node, const char* Name, const QString& Default)
{
  // The numbers the designer writes ("0.5", "250", "-3", "1e-7"): a bare
  // member can hold nothing else without turning project text into code.
  static const QRegularExpression Decimal(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  const QString Text = ReadText(Node, Name);
  return Decimal.match(Text).hasMatch() ? Text : Default;
}

QString TControlsCompiler::GetTextInputControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                     bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  const int Role = ReadRole(Node);
  if (Name.isEmpty() || Role == -1)
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  Object.AddQuoted("type", TControlTypes::RoleToInputType(Role));

  const QString Value = ReadText(Node, "Value");
  switch (Role) {
  case ControlRole::Number: Object.AddExpression("value", ReadNumber(Node, "Value", QStringLiteral("0"))); break;
  // Without a value the date and time inputs show the moment the app runs.
  // The value is escaped like every other text: a date cannot hold a quote,
  // and a quote in a hand-edited file must not end the literal.
  case ControlRole::Date:
    if (Value.isEmpty())
      Object.AddExpression("value", QStringLiteral("luxon.DateTime.now().toFormat(\"yyyy-MM-dd\")"));
    else
      Object.AddQuoted("value", Value);
    break;
  case ControlRole::Time:
    if (Value.isEmpty())
      Object.AddExpression("value", QStringLiteral("luxon.DateTime.now().toFormat(\"HH:mm\")"));
    else
      Object.AddText(QStringLiteral("\r            value:\"") + QuoteText(Value) + QStringLiteral("\","));
    break;
  default: Object.AddQuoted("value", Value); break;
  }

  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("placeholder", ReadText(Node, "PlaceHolder"));
  // Written as a number: any other text would stop the script.
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  if (TControlTypes::TextInputAcceptReadOnly(Role))
    Object.AddBoolean("readonly", ReadBoolean(Node, "ReadOnly", false));
  if (Role == ControlRole::Number) {
    Object.AddExpression("min", ReadNumber(Node, "Min", QStringLiteral("0")));
    Object.AddExpression("max", ReadNumber(Node, "Max", QStringLiteral("100")));
    Object.AddExpression("step", ReadNumber(Node, "Step", QStringLiteral("1")));
  }
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("pilled", ReadBoolean(Node, "Pilled", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  OWN::AddTextHandlers(Object, Node);
  return Object.Finish();
}

QString TControlsCompiler::GetTextareaControlScript(const pugi::xml_node& Node, const QString& ViewName, bool IsFrame,
                                                    bool IsDialog)
{
  const QString Name = ReadText(Node, "Name");
  if (Name.isEmpty())
    return QString();
  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  // The quoting writes the line breaks between the lines as \n escapes.
  Object.AddQuoted("value", ReadText(Node, "Value"));
  Object.AddQuoted("size", ReadText(Node, "Size", QStringLiteral("sm")));
  Object.AddClasses(ReadText(Node, "Classes"));
  Object.AddQuoted("title", ReadText(Node, "Title"));
  Object.AddQuoted("placeholder", ReadText(Node, "PlaceHolder"));
  Object.AddInteger("tabIndex", ReadInteger(Node, "TabIndex", 0));
  Object.AddBoolean("readonly", ReadBoolean(Node, "ReadOnly", false));
  Object.AddBoolean("hidden", ReadBoolean(Node, "Hidden", false));
  Object.AddBoolean("disabled", ReadBoolean(Node, "Disabled", false));
  Object.AddEventMember();
  OWN::AddTextHandlers(Object, Node);
  return Object.Finish();
}

} // namespace Vantaro::Shared
