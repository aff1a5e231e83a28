#pragma once

#include "shared/scriptcheck.h"

#include <QString>

namespace Vantaro::Shared {

// What the languages panel stores as a translated text or a resource's
// translation: a JavaScript value written as a literal, the way the panel
// shows every source value and the way the AI translation prompt asks for
// one: a string ('...', "..." or a template without substitutions), a
// number, true, false or null, or an array or object literal of such values,
// with blanks and comments around. The compiler writes it as it stands
// after "<key>: " in applangs.js, which every language of the app reads, so
// text that is no value there (a word without quotes, markup, a cut string,
// two values, code fenced for a chat) would stop the whole file.
class TJavascriptValue
{
public:
  TJavascriptValue() = delete;

  // Why Text is no such value (in the user's language), "" when it is one. An empty text, or an
  // empty string literal, is none: it would erase the text it replaces.
  // Read by the grammar of JavaScript's literals, escapes of strings and
  // forms of numbers included, never run.
  static QString Problem(const QString& Text);
  // The one check of a text written as it stands as a value into the app's
  // script, whichever path it came by (an AI answer, a panel, the project
  // file edited by hand): the grammar above, then the script parser in the
  // value's place (TScriptCheck::MemberValue). An empty text is judged as
  // none; the caller decides whether a blank one counts as missing.
  static TScriptProblem WrittenProblem(const QString& Text);
  // Blanks only, or an empty string literal ("", '', ``) among blanks.
  static bool IsEmpty(const QString& Text);
};

} // namespace Vantaro::Shared
