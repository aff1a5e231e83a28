#include "shared/compilernames.h"

#include <QRegularExpression>

#include "shared/compilertext.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/textformat.h"
#include "shared/unitscompiler.h"

#include <QChar>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QSet<QString> MakeSet(std::initializer_list<const char*> Words)
{
  QSet<QString> Result;
  for (const char* Word : Words)
    Result.insert(QString::fromLatin1(Word));
  return Result;
}

// Reserved words, and the names that no declaration may take at the top of a
// script (undefined, NaN and Infinity are fixed properties of the global
// object; eval and arguments are refused as bindings in strict code).
const QSet<QString>& ReservedWords()
{
  static const QSet<QString> Words = MakeSet({
    "break", "case",      "catch",  "class",      "const",     "continue", "debugger", "default",   "delete",
    "do",    "else",      "enum",   "export",     "extends",   "false",    "finally",  "for",       "function",
    "if",    "import",    "in",     "instanceof", "new",       "null",     "return",   "super",     "switch",
    "this",  "throw",     "true",   "try",        "typeof",    "var",      "void",     "while",     "with",
    "yield", "let",       "static", "implements", "interface", "package",  "private",  "protected", "public",
    "await", "arguments", "eval",   "undefined",  "NaN",       "Infinity",
  });
  return Words;
}

// Globals that a unit's constant must not take. A top-level const named like
// a fixed property of the window (window, document, location, top, the
// run-time's own globals) is a syntax error that stops app.js; one named like
// any other global hides it from every later script, so the run-time, the
// libraries it loads and the generated handlers would reach the view instead
// of the built-in (Object, Map, Event, Node, $ ...).
const QSet<QString>& ReservedGlobals()
{
  static const QSet<QString> Words = MakeSet({
    // The run-time, the app template and the libraries of the page.
    "app",
    "Vue",
    "VueRouter",
    "KovApp",
    "KovComponents",
    "KovControl",
    "views",
    "dialogs",
    "frames",
    "appLangs",
    "$",
    "jQuery",
    "bootstrap",
    "luxon",
    // Set by the libraries as they run: the dialogs' library counts its
    // event handlers in uidEvent, which a constant of that name would stop.
    "uidEvent",
    "__VUE__",
    // The window.
    "window",
    "self",
    "document",
    "top",
    "parent",
    "opener",
    "location",
    "history",
    "navigator",
    "screen",
    "length",
    "name",
    "status",
    "closed",
    "origin",
    "event",
    "external",
    "globalThis",
    "console",
    "localStorage",
    "sessionStorage",
    "performance",
    "crypto",
    "indexedDB",
    "caches",
    "customElements",
    "visualViewport",
    "alert",
    "confirm",
    "prompt",
    "print",
    "open",
    "close",
    "stop",
    "focus",
    "blur",
    "postMessage",
    "fetch",
    "setTimeout",
    "clearTimeout",
    "setInterval",
    "clearInterval",
    "queueMicrotask",
    "requestAnimationFrame",
    "cancelAnimationFrame",
    "requestIdleCallback",
    "getComputedStyle",
    "getSelection",
    "matchMedia",
    "structuredClone",
    "atob",
    "btoa",
    "scroll",
    "scrollTo",
    "scrollBy",
    // The language's built-ins.
    "Object",
    "Function",
    "Array",
    "Number",
    "Boolean",
    "String",
    "Symbol",
    "BigInt",
    "Math",
    "JSON",
    "Date",
    "RegExp",
    "Error",
    "EvalError",
    "RangeError",
    "ReferenceError",
    "SyntaxError",
    "TypeError",
    "URIError",
    "AggregateError",
    "Promise",
    "Map",
    "Set",
    "WeakMap",
    "WeakSet",
    "WeakRef",
    "FinalizationRegistry",
    "Proxy",
    "Reflect",
    "Intl",
    "ArrayBuffer",
    "SharedArrayBuffer",
    "DataView",
    "Atomics",
    "Int8Array",
    "Uint8Array",
    "Uint8ClampedArray",
    "Int16Array",
    "Uint16Array",
    "Int32Array",
    "Uint32Array",
    "Float32Array",
    "Float64Array",
    "BigInt64Array",
    "BigUint64Array",
    "parseInt",
    "parseFloat",
    "isNaN",
    "isFinite",
    "encodeURI",
    "encodeURIComponent",
    "decodeURI",
    "decodeURIComponent",
    "escape",
    "unescape",
    // The document object model that the libraries use.
    "EventTarget",
    "Node",
    "Element",
    "HTMLElement",
    "SVGElement",
    "Document",
    "DocumentFragment",
    "ShadowRoot",
    "Text",
    "Comment",
    "Event",
    "CustomEvent",
    "UIEvent",
    "KeyboardEvent",
    "MouseEvent",
    "PointerEvent",
    "TouchEvent",
    "FocusEvent",
    "ErrorEvent",
    "PromiseRejectionEvent",
    "MutationObserver",
    "ResizeObserver",
    "IntersectionObserver",
    "XMLHttpRequest",
    "URL",
    "URLSearchParams",
    "Blob",
    "File",
    "FileReader",
    "FormData",
    "Headers",
    "Request",
    "Response",
    "AbortController",
    "WebSocket",
    "Worker",
    "Image",
    "Audio",
    "Option",
    "DOMParser",
    "TextEncoder",
    "TextDecoder",
    "Storage",
  });
  return Words;
}

// The members the router reads from a route record. A view's route is written
// { path: '/X', component: X, name: 'X', X, props(route) {...} }, its own
// name as a shorthand member last but one: a view named path, redirect,
// alias or beforeEnter would replace that member with its component (a blank
// app), one named children, meta, props, strict ... would set a route option.
// tests/browser/names.test.mjs holds this list against the router the
// run-time ships.
const QSet<QString>& RouteRecordMembers()
{
  static const QSet<QString> Words = MakeSet({
    "path", "redirect", "alias", "name", "beforeEnter", "meta", "children", "props", "component", "components",
    // The path options a record may set for itself.
    "end", "sensitive", "strict",
  });
  return Words;
}

// The members every object of the language inherits. A unit of one of these
// names (or __proto__, which sets an object's prototype) is not found in the
// run-time's table of views: the reactive table answers hasOwnProperty with
// its own function, __proto__ with the prototype. A control of one of these
// names binds that function instead of its object, and a function of one of
// them replaces what the app object inherits.
const QSet<QString>& ObjectMembers()
{
  static const QSet<QString> Words = MakeSet({
    "__proto__",
    "constructor",
    "hasOwnProperty",
    "isPrototypeOf",
    "propertyIsEnumerable",
    "toString",
    "toLocaleString",
    "valueOf",
    "__defineGetter__",
    "__defineSetter__",
    "__lookupGetter__",
    "__lookupSetter__",
  });
  return Words;
}

// Members of the app object: the data the compiler writes, the data and the
// methods the run-time adds (rootmixin.js, rootmethods.js), the methods of
// the template's app.js, the router's properties and the framework's own
// instance members. A user function of one of these names would replace the
// run-time's member (every handler calls _getCurrentView) or be hidden by it.
// The app event methods of the template all begin with _appEventOn, and the
// framework's flags with __v_: refused by prefix (AppMemberPrefixes).
// This list, the globals above and the unit members below are held against
// the running app by tests/browser/names.test.mjs: a member the run-time or
// the template gains fails that test until it is listed here.
const QSet<QString>& AppMembers()
{
  static const QSet<QString> Words = MakeSet({
    // Data written by the compiler (PrepareAppData).
    "id",
    "version",
    "name",
    "shortName",
    "description",
    "authorName",
    "authorEmail",
    "authorUrl",
    "language",
    "languageName",
    "textDirection",
    "style",
    "buildNumber",
    "lastSound",
    "activeDialog",
    "defaultLanguage",
    "theme",
    "themes",
    "sidebar",
    // Data of the run-time.
    "views",
    "query",
    "error",
    "viewTransitionName",
    "viewTransitionMode",
    "viewInAnimation",
    "viewOutAnimation",
    // Methods of the run-time.
    "_getLoadedViews",
    "_getLoadedFrames",
    "_getLoadedDialogs",
    "_getCurrentView",
    "_getActiveDialog",
    "_getEventScope",
    "_setViewEvents",
    "resource",
    "showSidebar",
    "hideSidebar",
    "toggleSidebar",
    // Methods of the template's app.js besides the app events.
    "_appAttachHardwareButtons",
    // The framework's instance members and the router's.
    "_",
    "$",
    "$el",
    "$data",
    "$props",
    "$attrs",
    "$slots",
    "$refs",
    "$parent",
    "$root",
    "$host",
    "$emit",
    "$options",
    "$forceUpdate",
    "$nextTick",
    "$watch",
    "$router",
    "$route",
  });
  return Words;
}

// The locals every generated method declares before the user's code; a
// parameter of the same name would make that declaration a syntax error.
const QSet<QString>& MethodLocals()
{
  static const QSet<QString> Words = MakeSet({"view", "views", "frames", "dialogs"});
  return Words;
}

// What the run-time's list of languages (appLangs, an array) has before any
// language is added: its length and the methods of arrays; the members of
// every object are in ObjectMembers. tests/browser/names.test.mjs holds
// this list against the browser's own arrays.
const QSet<QString>& LanguageListMembers()
{
  static const QSet<QString> Words = MakeSet({
    "length",     "at",        "concat",    "copyWithin",  "entries",  "every",         "fill",     "filter",
    "find",       "findIndex", "findLast",  "findLastIndex", "flat",   "flatMap",       "forEach",  "includes",
    "indexOf",    "join",      "keys",      "lastIndexOf", "map",      "pop",           "push",     "reduce",
    "reduceRight", "reverse",  "shift",     "slice",       "some",     "sort",          "splice",   "toReversed",
    "toSorted",   "toSpliced", "unshift",   "values",      "with",
  });
  return Words;
}

const QLatin1String AppMemberPrefixes[] = {QLatin1String("_appEventOn"), QLatin1String("__v_")};

// Names that a template expression resolves to the global rather than to the
// component's data: a control named Math would bind the Math object.
const QSet<QString>& TemplateGlobals()
{
  static const QSet<QString> Words = MakeSet({
    "Infinity",
    "undefined",
    "NaN",
    "isFinite",
    "isNaN",
    "parseFloat",
    "parseInt",
    "decodeURI",
    "decodeURIComponent",
    "encodeURI",
    "encodeURIComponent",
    "Math",
    "Number",
    "Date",
    "Array",
    "Object",
    "Boolean",
    "String",
    "RegExp",
    "Map",
    "Set",
    "JSON",
    "Intl",
    "BigInt",
    "console",
    "Error",
    "Symbol",
  });
  return Words;
}

// Members and methods that every view, dialog or frame object writes itself;
// a control of the same name would replace one of them.
const QSet<QString>& UnitMembers()
{
  static const QSet<QString> Words = MakeSet({
    "name",
    "classes",
    "transitionName",
    "transitionMode",
    "inAnimation",
    "outAnimation",
    "size",
    "fullscreen",
    "event",
    "app",
    "clickHandler",
    "dblclickHandler",
    "mouseupHandler",
    "mousedownHandler",
    "mousemoveHandler",
    "mouseenterHandler",
    "mouseleaveHandler",
    "contextmenuHandler",
    "swipeRightHandler",
    "swipeLeftHandler",
    "show",
    "hide",
  });
  return Words;
}

// Element names without a hyphen that the page or the component compiler
// treat as elements of their own (HTML, SVG and MathML elements, and the
// obsolete ones that the parser still handles specially): a dialog whose
// container element got one of these names would never be created.
const QSet<QString>& NativeElements()
{
  static const QSet<QString> Words = MakeSet({
    "html",
    "body",
    "base",
    "head",
    "link",
    "meta",
    "style",
    "title",
    "address",
    "article",
    "aside",
    "footer",
    "header",
    "hgroup",
    "h1",
    "h2",
    "h3",
    "h4",
    "h5",
    "h6",
    "nav",
    "section",
    "div",
    "dd",
    "dl",
    "dt",
    "figcaption",
    "figure",
    "picture",
    "hr",
    "img",
    "li",
    "main",
    "ol",
    "p",
    "pre",
    "ul",
    "a",
    "b",
    "abbr",
    "bdi",
    "bdo",
    "br",
    "cite",
    "code",
    "data",
    "dfn",
    "em",
    "i",
    "kbd",
    "mark",
    "q",
    "rp",
    "rt",
    "ruby",
    "s",
    "samp",
    "small",
    "span",
    "strong",
    "sub",
    "sup",
    "time",
    "u",
    "var",
    "wbr",
    "area",
    "audio",
    "map",
    "track",
    "video",
    "embed",
    "object",
    "param",
    "source",
    "canvas",
    "script",
    "noscript",
    "del",
    "ins",
    "caption",
    "col",
    "colgroup",
    "table",
    "thead",
    "tbody",
    "td",
    "th",
    "tr",
    "button",
    "datalist",
    "fieldset",
    "form",
    "input",
    "label",
    "legend",
    "meter",
    "optgroup",
    "option",
    "output",
    "progress",
    "select",
    "textarea",
    "details",
    "dialog",
    "menu",
    "summary",
    "template",
    "blockquote",
    "iframe",
    "tfoot",
    "slot",
    "search",
    "menuitem",
    "frame",
    "frameset",
    "noframes",
    "plaintext",
    "xmp",
    "listing",
    "noembed",
    "keygen",
    "marquee",
    "applet",
    "basefont",
    "bgsound",
    "center",
    "font",
    "nobr",
    "tt",
    "big",
    "strike",
    "acronym",
    "image",
    "isindex",
    "svg",
    "animate",
    "circle",
    "defs",
    "desc",
    "discard",
    "ellipse",
    "filter",
    "g",
    "hatch",
    "hatchpath",
    "line",
    "marker",
    "mask",
    "mesh",
    "meshgradient",
    "meshpatch",
    "meshrow",
    "metadata",
    "mpath",
    "path",
    "pattern",
    "polygon",
    "polyline",
    "rect",
    "set",
    "solidcolor",
    "stop",
    "switch",
    "symbol",
    "text",
    "tspan",
    "unknown",
    "use",
    "view",
    "math",
    "mi",
    "mn",
    "mo",
    "ms",
    "mtext",
    "mrow",
    "msub",
    "msup",
    "msubsup",
    "mfrac",
    "msqrt",
    "mroot",
    "mstyle",
    "merror",
    "mpadded",
    "mphantom",
    "mfenced",
    "menclose",
    "mtable",
    "mtr",
    "mtd",
    "maction",
    "semantics",
    "annotation",
    "mspace",
    "munder",
    "mover",
    "munderover",
    "mmultiscripts",
    "mprescripts",
    "none",
  });
  return Words;
}

// Elements that the page already gives a meaning of its own: the root
// template in index.html holds <router-view>, <keep-alive> and <component>,
// and the template compiler takes the framework's built-in components before
// any registered one. A dialog whose container element got one of these
// names would take the router's place (no view ever renders) or never be
// created. The run-time's own kov-... elements are refused by their prefix.
const QSet<QString>& PageElements()
{
  static const QSet<QString> Words = MakeSet({
    "router-view",
    "router-link",
    "component",
    "keep-alive",
    "transition",
    "transition-group",
    "base-transition",
    "teleport",
    "suspense",
  });
  return Words;
}

const QLatin1String RunTimeElementPrefix("kov-");

bool IsIdentifierStart(char32_t C)
{
  if (C == U'$' || C == U'_')
    return true;
  switch (QChar::category(C)) {
  case QChar::Letter_Uppercase:
  case QChar::Letter_Lowercase:
  case QChar::Letter_Titlecase:
  case QChar::Letter_Modifier:
  case QChar::Letter_Other:
  case QChar::Number_Letter:
    return true;
  default:
    return false;
  }
}

bool IsIdentifierPart(char32_t C)
{
  if (IsIdentifierStart(C) || C == 0x200C || C == 0x200D)
    return true;
  switch (QChar::category(C)) {
  case QChar::Mark_NonSpacing:
  case QChar::Mark_SpacingCombining:
  case QChar::Number_DecimalDigit:
  case QChar::Punctuation_Connector:
    return true;
  default:
    return false;
  }
}

bool IsAsciiWordChar(QChar C)
{
  const char16_t U = C.unicode();
  return (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') || U == u'_';
}

// What the component compiler does with an element name before it looks the
// name up: "-x" becomes "X" for ASCII word characters only.
QString Camelize(const QString& Tag)
{
  QString Result;
  for (qsizetype I = 0; I < Tag.size(); ++I) {
    if (Tag.at(I) == QLatin1Char('-') && I + 1 < Tag.size() && IsAsciiWordChar(Tag.at(I + 1))) {
      Result += Tag.at(I + 1).toUpper();
      ++I;
    } else {
      Result += Tag.at(I);
    }
  }
  return Result;
}

} // namespace OWN
} // namespace

bool TCompilerNames::IsIdentifier(const QString& Name)
{
  if (Name.isEmpty())
    return false;
  const QList<uint> Points = Name.toUcs4();
  for (qsizetype I = 0; I < Points.size(); ++I) {
    const char32_t C = Points.at(I);
    // A lone surrogate comes back as itself from toUcs4: never a letter.
    if (I == 0 ? !OWN::IsIdentifierStart(C) : !OWN::IsIdentifierPart(C))
      return false;
  }
  return true;
}

bool TCompilerNames::IsReservedWord(const QString& Name)
{
  return OWN::ReservedWords().contains(Name);
}

QString TCompilerNames::UnitNameProblem(const QString& Name)
{
  if (!IsIdentifier(Name))
    return QStringLiteral("a view, dialog or frame name must be a JavaScript identifier");
  if (IsReservedWord(Name))
    return QStringLiteral("it is a reserved word of JavaScript");
  if (OWN::ReservedGlobals().contains(Name) || OWN::ObjectMembers().contains(Name))
    return QStringLiteral("the app run-time or the browser already uses this name");
  if (OWN::RouteRecordMembers().contains(Name))
    return QStringLiteral("the app's router reads this name as a member of a view's route");
  return QString();
}

QString TCompilerNames::ViewRouteKey(const QString& Name)
{
  return Name.toCaseFolded();
}

QString TCompilerNames::ElementIdKey(const QString& Name)
{
  return Name;
}

QString TCompilerNames::FunctionNameProblem(const QString& Name)
{
  if (!IsIdentifier(Name))
    return QStringLiteral("a function name must be a JavaScript identifier");
  const bool Prefixed = std::any_of(std::begin(OWN::AppMemberPrefixes), std::end(OWN::AppMemberPrefixes),
                                    [&Name](QLatin1String Prefix) { return Name.startsWith(Prefix); });
  if (Prefixed || OWN::AppMembers().contains(Name) || OWN::ObjectMembers().contains(Name))
    return QStringLiteral("the app run-time already uses this name");
  return QString();
}

QString TCompilerNames::DialogNameProblem(const QString& Name, const QString& TagName)
{
  const char16_t First = Name.isEmpty() ? 0 : Name.at(0).unicode();
  if (!((First >= u'a' && First <= u'z') || (First >= u'A' && First <= u'Z')))
    return QStringLiteral("a dialog name must begin with a letter from A to Z");
  // Refused since the dialog's methods found its element by an id selector,
  // in which a bare '$' is a syntax error. They reach it through their
  // component now, but no dialog ever bore one, and its element's name in
  // the page's markup would hold it: the rule stays as users know it.
  if (Name.contains(QLatin1Char('$')))
    return QStringLiteral("a dialog name must not hold \"$\"");
  // The reasons that name the element are translated here: the caller's
  // translation of the whole reason cannot find a text with the name in it.
  if (OWN::NativeElements().contains(TagName))
    return Format(Translate(QStringLiteral("its element <%s> is an element of HTML")), {TagName});
  if (OWN::PageElements().contains(TagName) || TagName.startsWith(OWN::RunTimeElementPrefix))
    return Format(Translate(QStringLiteral("the app page already uses its element <%s>")), {TagName});
  const QString Camelized = OWN::Camelize(TagName);
  const QString Capitalized = Camelized.left(1).toUpper() + Camelized.mid(1);
  if (Name != TagName && Name != Camelized && Name != Capitalized)
    return Format(Translate(QStringLiteral("its element <%s> does not lead back to the dialog")), {TagName});
  return QString();
}

QString TCompilerNames::ControlNameProblem(const QString& Name)
{
  if (!IsIdentifier(Name))
    return QStringLiteral("a control name must be a JavaScript identifier");
  if (IsReservedWord(Name))
    return QStringLiteral("it is a reserved word of JavaScript");
  if (Name.startsWith(QLatin1Char('$')) || Name.startsWith(QLatin1Char('_')))
    return QStringLiteral("a control name must not begin with \"$\" or \"_\"");
  if (OWN::TemplateGlobals().contains(Name))
    return QStringLiteral("templates read this name as a global of JavaScript");
  if (OWN::UnitMembers().contains(Name) || OWN::ObjectMembers().contains(Name))
    return QStringLiteral("views, dialogs and frames already have a member of this name");
  return QString();
}

bool TCompilerNames::IsKeyName(const QString& Name)
{
  return IsIdentifier(Name) && Name != QLatin1String("__proto__");
}

QString TCompilerNames::ArgumentNameProblem(const QString& Name, const QStringList& Earlier)
{
  if (!IsIdentifier(Name))
    return QStringLiteral("an argument name must be a JavaScript identifier");
  if (IsReservedWord(Name))
    return QStringLiteral("it is a reserved word of JavaScript");
  if (OWN::MethodLocals().contains(Name))
    return QStringLiteral("the function's code already has a variable of this name");
  if (Earlier.contains(Name))
    return QStringLiteral("another argument of the function has this name");
  return QString();
}

QString TCompilerNames::LanguageCodeProblem(const QString& Code)
{
  // An empty code names the app's own language of a project that has its
  // element empty, and no translation language (the compiler skips those).
  if (!TCompilerText::IsSafeFileNamePart(Code))
    return QStringLiteral("names used in file names can't contain \"/\", \"\\\" or \"..\"");
  if (OWN::LanguageListMembers().contains(Code) || OWN::ObjectMembers().contains(Code))
    return QStringLiteral("the app's list of languages already has a member of this name");
  return QString();
}

QString TCompilerNames::NameProblem(TNameKind Kind, const QString& Name)
{
  switch (Kind) {
  case TNameKind::View:
  case TNameKind::Frame: return UnitNameProblem(Name);
  case TNameKind::Dialog: {
    const QString Problem = UnitNameProblem(Name);
    return Problem.isEmpty() ? DialogNameProblem(Name, TUnitsCompiler::DialogNameToTagName(Name)) : Problem;
  }
  case TNameKind::Control: return ControlNameProblem(Name);
  case TNameKind::Function: return FunctionNameProblem(Name);
  case TNameKind::Resource:
    return IsKeyName(Name) ? QString() : QStringLiteral("a resource name must be a JavaScript identifier");
  case TNameKind::Language: return LanguageCodeProblem(Name);
  }
  return QString();
}

qsizetype TCompilerNames::FileNameMax(const QString& Dir)
{
  // A folder a save or a compile makes later lies on the file system of
  // the nearest one that exists.
  const qsizetype NameMax = TInputDoor::NameMax(Dir);
  return NameMax > 0 ? NameMax : DefaultFileNameMax;
}

QString TCompilerNames::LongestCacheFileName(TNameKind Kind, const QString& Name, const QString& ViewName)
{
  switch (Kind) {
  case TNameKind::View:
  case TNameKind::Frame:
  case TNameKind::Dialog: return UnitCacheFileName(Name, "scaled.css");
  case TNameKind::Control: return ControlCacheFileName(ViewName, Name, "scaled.css");
  case TNameKind::Function: return Name + QLatin1String("_function.js");
  case TNameKind::Language: return Name + QLatin1String("_language.js");
  case TNameKind::Resource: break;
  }
  return QString();
}

qsizetype TCompilerNames::CacheNameExcess(TNameKind Kind, const QString& Name, qsizetype NameMax,
                                          const QString& ViewName)
{
  return QFile::encodeName(LongestCacheFileName(Kind, Name, ViewName)).size() - NameMax;
}

QString TCompilerNames::NameLengthMessage(TNameKind Kind, const QString& Name, qsizetype NameMax,
                                          const QString& ViewName)
{
  const qsizetype Excess = CacheNameExcess(Kind, Name, NameMax, ViewName);
  if (Excess <= 0 || Kind == TNameKind::Resource)
    return QString();
  switch (Kind) {
  case TNameKind::Control: {
    const qsizetype Bytes = QFile::encodeName(ViewName + Name).size();
    return Format(Translate(QStringLiteral("The names of \"%s\" and its control \"%s\" are too long for the "
                                           "control's cache files: at most %d bytes in UTF-8 together, and they have "
                                           "%d.")),
                  {ViewName, Name, Bytes - Excess, Bytes});
  }
  case TNameKind::View:
  case TNameKind::Frame:
  case TNameKind::Dialog: {
    const qsizetype Bytes = QFile::encodeName(Name).size();
    return Format(Translate(QStringLiteral("The name \"%s\" is too long for its cache files: at most %d bytes in "
                                           "UTF-8, and it has %d.")),
                  {Name, Bytes - Excess, Bytes});
  }
  default: {
    const qsizetype Bytes = QFile::encodeName(Name).size();
    return Format(Translate(QStringLiteral("The name \"%s\" is too long for its cache file: at most %d bytes in "
                                           "UTF-8, and it has %d.")),
                  {Name, Bytes - Excess, Bytes});
  }
  }
}

namespace {
namespace OWN {

QString InvalidName(const QString& Name, const QString& Problem)
{
  return Format(Translate(QStringLiteral("Invalid name \"%s\": %s.")), {Name, Translate(Problem)});
}

} // namespace OWN
} // namespace

QString TCompilerNames::InvalidNameMessage(TNameKind Kind, const QString& Name, qsizetype NameMax)
{
  const QString Problem = NameProblem(Kind, Name);
  if (!Problem.isEmpty())
    return OWN::InvalidName(Name, Problem);
  // A control's cache files hold its view's name too: its caller knows it.
  return Kind == TNameKind::Control ? QString() : NameLengthMessage(Kind, Name, NameMax);
}

QString TCompilerNames::InvalidArgumentMessage(const QString& Name, const QStringList& Earlier)
{
  const QString Problem = ArgumentNameProblem(Name, Earlier);
  return Problem.isEmpty() ? QString() : OWN::InvalidName(Name, Problem);
}

QString TCompilerNames::UnitCacheFileName(const QString& UnitName, const char* Kind)
{
  return UnitName + QLatin1Char('_') + QLatin1String(Kind);
}

QString TCompilerNames::ControlCacheFileName(const QString& ViewName, const QString& ControlName, const char* Kind)
{
  return ViewName + QLatin1Char('-') + ControlName + QLatin1Char('_') + QLatin1String(Kind);
}

bool TCompilerNames::IsUnitCacheFileName(const QString& FileName, const QString& UnitName)
{
  if (UnitName.isEmpty())
    return false;
  for (const char* Kind : {"view.js", "fixed.css", "scaled.css", "refs.json"})
    if (FileName == UnitCacheFileName(UnitName, Kind))
      return true;
  // "<Unit>-<Control>_<Kind>": an identifier holds no '-', so the first one
  // ends the unit's name, and the control's runs to the kind.
  const QString Head = UnitName + QLatin1Char('-');
  if (!FileName.startsWith(Head))
    return false;
  for (const char* Kind : {"control.js", "fixed.css", "scaled.css"}) {
    const QString Tail = QLatin1Char('_') + QLatin1String(Kind);
    if (FileName.size() > Head.size() + Tail.size() && FileName.endsWith(Tail) &&
        IsIdentifier(FileName.mid(Head.size(), FileName.size() - Head.size() - Tail.size())))
      return true;
  }
  return false;
}

bool TCompilerNames::IsCacheFileName(const QString& FileName)
{
  static const QRegularExpression Record(QStringLiteral("^@[a-z]+\\.(txt|json)$"));
  if (Record.match(FileName).hasMatch())
    return true;
  const qsizetype Kind = FileName.lastIndexOf(QLatin1Char('_'));
  if (Kind <= 0)
    return false;
  const QString Stem = FileName.left(Kind);
  const QString Tail = FileName.mid(Kind + 1);
  if (Tail == QLatin1String("function.js"))
    return IsIdentifier(Stem);
  // Any code a compile takes names a fragment ("pt.BR", "中文").
  if (Tail == QLatin1String("language.js"))
    return LanguageCodeProblem(Stem).isEmpty();
  // "<Unit>_<Kind>" or "<Unit>-<Control>_<Kind>": an identifier holds no
  // '-', so the first one ends the unit's name.
  const qsizetype Dash = Stem.indexOf(QLatin1Char('-'));
  if (Dash < 0)
    return IsIdentifier(Stem) && IsUnitCacheFileName(FileName, Stem);
  const QString Unit = Stem.left(Dash);
  return IsIdentifier(Unit) && IsUnitCacheFileName(FileName, Unit);
}

} // namespace Vantaro::Shared
