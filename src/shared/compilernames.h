#pragma once

#include <QString>
#include <QStringList>

namespace Vantaro::Shared {

// The names that the compiler turns into code: view, dialog and frame names
// become top-level constants of app.js (and, for dialogs, element names of
// index.html), control names become members of their unit's data object and
// expressions of its template. A name that breaks either would stop the whole
// app from loading, so the compiler refuses it before writing anything.
//
// Every check returns the empty text for an acceptable name, otherwise the
// reason (English, to be translated and put after "Invalid name ...: "; a
// reason that names the element comes translated already).
//
// The cache file names are built here too: unit and control names are
// identifiers, which never hold '-', so "<view>-<control>_<kind>" can never
// be read two ways (view a + control b_c and view a_b + control c give
// a-b_c_control.js and a_b-c_control.js), and no control file can take the
// name of a unit's "<unit>_<kind>" file.
class TCompilerNames
{
public:
  TCompilerNames() = delete;

  // An IdentifierName of JavaScript: a letter, '$' or '_' first, then
  // letters, combining marks, digits, connector punctuation, '$', ZWNJ, ZWJ.
  static bool IsIdentifier(const QString& Name);
  // A reserved word or a literal name that no binding may take.
  static bool IsReservedWord(const QString& Name);

  // A unit (view, dialog, frame) name: an identifier, not a reserved word
  // and none of the globals that the run-time, its libraries, the browser or
  // the generated code rely on (app, Vue, KovApp, window, document, ...),
  // nor a member the router reads from a view's route (path, props, ...).
  static QString UnitNameProblem(const QString& Name);
  // What the router matches a view's address by: it ignores letter case, so
  // two views of one key (Order and order) share one address and only the
  // first is ever reached by it. Views of one key are the caller's to refuse.
  static QString ViewRouteKey(const QString& Name);
  // A control and a view, frame or dialog of one app never bear one name:
  // the page finds a view's and a dialog's element, and a control's, by the
  // id that is its name, so a dialog named like a button of its app took
  // the button for its element when it was shown (the modal threw, and its
  // backdrop covered the app until a reload). Two names clash when their
  // keys are equal; the page tells ids apart exactly, letter case included
  // (a dialog Greeting beside a control greeting is fine). Every path that
  // names a unit or a control of an app, and the compiler, ask here; a
  // clash is the caller's to refuse.
  static QString ElementIdKey(const QString& Name);
  // A dialog name besides: no '$' (as dialog names never held one), and its
  // container element (DialogNameToTagName) must be one
  // that the page parses as an element of its own, that neither the page's
  // markup, the framework, the router nor the run-time (kov-...) already
  // uses, and that the component table resolves back to the dialog. Two
  // dialogs with the same element are the caller's to refuse.
  static QString DialogNameProblem(const QString& Name, const QString& TagName);
  // A user function name: an identifier that no member of the app object
  // (the run-time's data and methods, the template's methods, the
  // framework's instance members, what every object inherits) already has.
  static QString FunctionNameProblem(const QString& Name);
  // A control name: an identifier that a template expression can name
  // (no reserved word, none of the globals templates resolve first, no
  // leading '$' or '_', which the component instance does not expose) and
  // that no member or method of its view, dialog or frame object already has.
  static QString ControlNameProblem(const QString& Name);

  // A parameter of a user function: an identifier, no reserved word (nor
  // eval, arguments, undefined ...), none of the locals every generated
  // method declares before the user's code (view, views, frames, dialogs),
  // and none of the function's earlier parameters (Earlier): any of these
  // makes the method, and with it the whole app.js, a syntax error.
  static QString ArgumentNameProblem(const QString& Name, const QStringList& Earlier);

  // A language code: the key of the language's entry in the run-time's list
  // of languages, an array, and part of its cache file's name. Nothing a
  // file name can't hold, and no name the list already has: its
  // length (appLangs["length"] = {...} throws, and that language and every
  // later one are missing), the methods of arrays and of every object (an
  // entry would hide one, and the prototype a missing code reads).
  static QString LanguageCodeProblem(const QString& Code);

  // A key of an object literal that is found again as an own member (a
  // resource, a translated property, a plug-in's member): any identifier,
  // reserved words included, but __proto__, which sets the prototype.
  static bool IsKeyName(const QString& Name);

  // Every name the app project holds, by the kind of thing it names.
  enum class TNameKind { View, Frame, Dialog, Control, Function, Resource, Language };
  // The one question the compiler and the environment both ask of a single
  // name: why the compiler would leave out a Kind of this name, or "" when
  // it takes it (the checks above, a dialog's element included). What holds
  // across names (two units of one name, two controls of one view) is the
  // caller's to check, and so is the length (NameLengthMessage).
  static QString NameProblem(TNameKind Kind, const QString& Name);

  // The longest file name, in bytes, of the file system that holds Dir (of
  // the nearest folder above it that exists, when Dir does not yet): the
  // limit every cache file name of a project must keep.
  static qsizetype FileNameMax(const QString& Dir);
  static constexpr qsizetype DefaultFileNameMax = 255;
  // The longest cache file name of a Kind named Name (a control's holds the
  // name of its view, ViewName); empty for a kind that has none (resources).
  static QString LongestCacheFileName(TNameKind Kind, const QString& Name, const QString& ViewName = QString());
  // How many bytes that name has beyond NameMax; 0 or less when it fits.
  static qsizetype CacheNameExcess(TNameKind Kind, const QString& Name, qsizetype NameMax,
                                   const QString& ViewName = QString());
  // The compiler's message for a name too long for its cache files under
  // NameMax ("The name "x" is too long for its cache file: at most N bytes
  // in UTF-8, and it has M."); "" when it fits.
  static QString NameLengthMessage(TNameKind Kind, const QString& Name, qsizetype NameMax,
                                   const QString& ViewName = QString());

  // The message for a name NameProblem refuses, as the environment shows it
  // where the name is typed: "Invalid name "x": <reason>."; then the
  // compiler's message for a name too long for its cache files under
  // NameMax (the limit of the app's cache folder; a control's, which holds
  // its view's name, is NameLengthMessage's to give); "" for a name the
  // compiler takes.
  static QString InvalidNameMessage(TNameKind Kind, const QString& Name, qsizetype NameMax = DefaultFileNameMax);
  // The same for a parameter of a user function (ArgumentNameProblem).
  static QString InvalidArgumentMessage(const QString& Name, const QStringList& Earlier);

  // "<Unit>_<Kind>": Kind is "view.js", "fixed.css", "scaled.css" or
  // "refs.json".
  static QString UnitCacheFileName(const QString& UnitName, const char* Kind);
  // "<View>-<Control>_<Kind>": Kind is "control.js", "fixed.css" or "scaled.css".
  static QString ControlCacheFileName(const QString& ViewName, const QString& ControlName, const char* Kind);
  // Whether FileName is the name of a cache file of the unit UnitName: one
  // of its own (UnitCacheFileName) or of one of its controls
  // (ControlCacheFileName, the control's name an identifier), of a kind
  // named above. No other unit's name is one of them, whatever its name
  // begins with.
  static bool IsUnitCacheFileName(const QString& FileName, const QString& UnitName);
  // Whether FileName is a name the compile gives a file of its cache
  // folder: a fragment of a unit or control (above), of a function
  // ("<Function>_function.js") or of a language ("<Code>_language.js"), or
  // one of the compile's records ("@<word>.txt", "@<word>.json"). A copy of
  // one under a name of the user's ("home_view.js.orig") is none.
  static bool IsCacheFileName(const QString& FileName);
};

} // namespace Vantaro::Shared
