#pragma once

#include <QString>
#include <QStringList>

namespace Vantaro::Shared {

// Why a piece of script does not parse: the parser's message and the line of
// the piece it points at (1 for the first line of the piece). Empty when it
// parses.
struct TScriptProblem
{
  int Line = 0;
  QString Message;
  // The place on Line, in characters from 1, where it is known; 0 where the
  // line alone is.
  int Column = 0;
  // A value's problem that is no problem of syntax: the name it reads that
  // nothing defines when the value is evaluated (TJavascriptValue::
  // WrittenProblem), "app.<name>" for a member of the run-time's app, and
  // whether it is defined only after that (by app.js or a module script),
  // and as what when it is no global then either ("app.<name>").
  QString UndefinedName;
  bool DefinedLater = false;
  QString DefinedAs;

  bool IsEmpty() const { return Message.isEmpty(); }
};

// The one judge of whether a script the compiler writes parses: a real
// JavaScript parser (the engine of a browser, with the language as browsers
// take it today: async functions, class fields, optional chaining, ...), asked
// to compile without running anything. The user's code never runs here.
//
// Each check judges a piece in the place it takes in the generated script, so
// that a piece that parses can never break the text around it: a function
// body must be one on its own (a body that closes its function early and
// opens another, "}, x() {", is refused), and a value must be exactly one
// expression whatever follows it on its line.
//
// The engine (Debian's JavaScriptCore) is older than the target browser: a
// piece it refuses is judged again with the forms the browser reads and it
// cannot (TNewerSyntax) rewritten to ones it reads, so that no piece is
// refused for what the browser parses.
//
// Safe to call from any thread; checks on two threads run at once, each in an
// engine of its own, and one on a third thread waits for either.
class TScriptCheck
{
public:
  TScriptCheck() = delete;

  // What a body is the body of in the generated script.
  enum class TBodyPlace {
    // A method of an object literal: user functions, the app's events, the
    // hooks and handlers of views and controls (`super` is valid there).
    Method,
    // A function expression (a dialog's show and hide handlers).
    Function,
  };

  // Body as the body of a method or function (Place) with the parameters
  // Params (names that differ from each other), in a classic script, and as
  // a body on its own. Prelude, the
  // compiler's own lines that the method runs before Body (its let block),
  // is parsed with it, so a body that declares one of their names again is
  // refused; lines are counted from the first line of Body.
  static TScriptProblem FunctionBody(const QStringList& Params, const QString& Prelude, const QString& Body,
                                     TBodyPlace Place = TBodyPlace::Method);
  // Value as exactly one expression (an assignment expression, as a
  // member's value or an argument holds one: no comma of its own, no spread,
  // nothing that closes a bracket it did not open), followed by a line end
  // and what the compiler writes after it (it ends the value's line when a
  // line comment ends the value: TJavascriptValue::Written). A problem
  // names its place in Value (line and column) and speaks of Value alone,
  // never of the text the check puts around it: "the value ends early",
  // "the value goes on after a comma", or the parser's words on a token of
  // Value.
  static TScriptProblem Expression(const QString& Value);
  // Text as a whole classic script.
  static TScriptProblem Script(const QString& Text);

  // Frees the engines no check is using, and the memory they hold: called
  // when a compile is done. The next check makes one again.
  static void ReleaseEngines();

  // The parameter names of a method head such as "clickHandler(event, item) {".
  static QStringList HeadParams(const QString& Head);
};

} // namespace Vantaro::Shared
