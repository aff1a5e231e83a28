#pragma once

#include "shared/scriptcheck.h"

#include <QString>

namespace Vantaro::Shared {

// The values the compiler writes as they stand after "<key>: " into the
// app's scripts (a resource's value, a translation, a translated property,
// the sidebar's items): JavaScript expressions, which the app evaluates when
// it loads its languages. One that does not parse there would stop the
// whole of applangs.js (or app.js), and every language of the app with it.
class TJavascriptValue
{
public:
  TJavascriptValue() = delete;

  // The one check of a value a person wrote, whichever path it came by (a
  // panel, the project file edited by hand): one expression in the value's
  // place, as the script parser judges it (TScriptCheck::MemberValue). An
  // empty text is judged as none; the caller decides whether a blank one
  // counts as missing.
  static TScriptProblem WrittenProblem(const QString& Text);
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
