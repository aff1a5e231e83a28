#pragma once

#include "shared/scriptcheck.h"
#include "shared/valuenames.h"

#include <QString>

#include <functional>

namespace Vantaro::Shared {

// The values the compiler writes after "<key>: " into the app's scripts (a
// resource's value, a translation, a translated property, the sidebar's
// items): JavaScript expressions, which the app evaluates when it loads its
// languages. One that does not parse there would stop the whole of
// applangs.js (or app.js), and every language of the app with it; one that
// throws there would stop the file as well, unless it is written to cost
// itself alone (Written).
class TJavascriptValue
{
public:
  TJavascriptValue() = delete;

  // The one check of a value a person wrote, whichever path it came by (a
  // panel, the project file edited by hand), on the text as the compiler
  // writes it: exactly one expression in the value's place, as the script
  // parser judges it (TScriptCheck::Expression), that reads for sure no name
  // that nothing defines when the page loads it (Names; a name read under a
  // condition or in a function is left to the page, where a failure costs
  // the value alone). An empty text is judged as none; the caller decides
  // whether a blank one counts as missing.
  // Parse is the check of syntax (a caller that keeps earlier verdicts
  // passes one that asks TScriptCheck::Expression about new texts alone).
  static TScriptProblem WrittenProblem(const QString& Text, const TValueNames& Names,
                                       const std::function<TScriptProblem(const QString&)>& Parse = {});
  // What Problem says of a value, after its subject ("This value ...", "The
  // value of the resource \"x\" ..."): "does not parse, line 1, column 4:
  // ..." or "reads the name Hello, which nothing defines (line 1, column
  // 1): ...", translated.
  static QString Reason(const TScriptProblem& Problem);
  // The own language's value of a resource as the compiler reads the
  // project's text: without the blanks around it, an empty text two quotes.
  static QString OwnValue(const QString& Stored);
  // Text (one expression that WrittenProblem takes) as the compiler writes
  // it for the member Path ("resources.greeting", "sidebar.items",
  // "views.Main.title.text") of the language Code: a literal (which cannot
  // fail) as it stands; anything else as a function of the run-time's
  // (KovApp.languageValue) gives it, which evaluates it at once and, when it
  // throws, reports the value by name in the page's errors and leaves it
  // out of the language, every other value loaded.
  static QString Written(const QString& Text, const QString& Code, const QString& Path);
  // Why an AI answer is no value to store as a translation (in the user's
  // language), "" when it is one. An answer is untrusted text: taken only
  // when it is a literal, the way the panel shows every source value and
  // the prompt asks for one: a string ('...', "..." or a template without
  // substitutions), a number, true, false or null, or an array or object
  // literal of such values, with blanks and comments around; then judged as
  // every value is (WrittenProblem). An empty text, or an empty string
  // literal, is none: it would erase the text it replaces. Read by the
  // grammar of JavaScript's literals, escapes of strings and forms of
  // numbers included, never run.
  static QString AnswerProblem(const QString& Text);
  // Blanks only, or an empty string literal ("", '', ``) among blanks.
  static bool IsEmpty(const QString& Text);
};

} // namespace Vantaro::Shared
