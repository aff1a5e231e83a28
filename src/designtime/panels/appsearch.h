#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>

namespace Vantaro::Designtime {

class TAppModule;
class TControlBase;
class TDesignObject;

// The language of the search result editor for a hit.
enum class TSearchEditorFlavor { sefCss, sefHtml, sefJavaScript };

// What a search looks for: the text, and how it is matched.
struct TTextSearchOptions
{
  QString Text;
  bool CaseSensitive = false;
  // The text is found only as a whole word (letters, digits and underscores
  // on neither side).
  bool WholeWords = false;

  // The expression matching the text as it is written.
  QRegularExpression Expression() const;
};

// One hit of a search: where the text was found. Exactly one kind per hit;
// the names say where (an event or property name keeps its "EventOn"
// prefix).
class TTextSearchResultData
{
public:
  enum class TKind { AppProperty, AppEvent, UserFunction, ViewEvent, ControlEvent, ControlProperty, PluginEvent,
                     PluginProperty };

  TKind Kind = TKind::AppEvent;
  QString AppGUID;
  QString AppName;
  QString SearchQuery;
  QString ViewName;
  QString ControlName;
  // The event or property of the app, view or control; the function name.
  QString Name;
  // The view is a dialog / a frame (for the line text).
  bool InDialog = false;
  bool InFrame = false;
  bool IsVisualPlugin = false;
  bool WholeWords = false;
  bool CaseSensitive = false;
  TSearchEditorFlavor EditorFlavor = TSearchEditorFlavor::sefJavaScript;

  bool IsAppEvent() const { return Kind == TKind::AppEvent; }
  bool IsAppProperty() const { return Kind == TKind::AppProperty; }
  bool IsUserFunction() const { return Kind == TKind::UserFunction; }
  bool IsViewEvent() const { return Kind == TKind::ViewEvent; }
  bool IsControlEvent() const { return Kind == TKind::ControlEvent; }
  bool IsControlProperty() const { return Kind == TKind::ControlProperty || Kind == TKind::PluginProperty; }
  bool IsPluginEvent() const { return Kind == TKind::PluginEvent; }
  bool IsEvent() const { return IsAppEvent() || IsViewEvent() || IsControlEvent() || IsPluginEvent(); }

  // Whether Other is a hit of the same place: the same app, kind, view,
  // control and name (what it matched aside).
  bool SamePlace(const TTextSearchResultData& Other) const
  {
    return Kind == Other.Kind && AppGUID == Other.AppGUID && ViewName == Other.ViewName &&
           ControlName == Other.ControlName && Name == Other.Name;
  }

  // The line of the results list.
  QString LineText() const;
  // The editor language: "css", "html" or "javascript".
  QString EditorLanguage() const;
};

// The search over the code and texts of one app: the app's style, meta tags
// and events, the user functions, every view's, frame's and dialog's events,
// and every control's events and text properties (containers' included, and
// plug-in controls' component events and properties). The by-name access of
// the open-apps registry reads and writes the hits; the app must be open
// there.
class TAppTextSearch
{
public:
  TAppTextSearch() = delete;

  // Called after every item visited; returning false stops the search.
  using TProgressProc = std::function<bool()>;
  // Appends one record per hit to Hits, in visiting order. False when
  // Progress stopped it. App is read before Progress is first called and
  // never after: Progress may let messages through that change or free it.
  static bool Search(TAppModule* App, const TTextSearchOptions& Options, QList<TTextSearchResultData>& Hits,
                     const TProgressProc& Progress = {});

  // The text of the hit now; false (and Text empty) when its view, control,
  // function or property is gone.
  static bool Read(const TTextSearchResultData& Hit, QString& Text);
  // Stores Text into the hit and does the bookkeeping of the edit (the
  // object and its view modified, its compile cache dropped, its viewers
  // told). False when the hit's target is gone, or when the app refuses
  // Text for it (a frame control's frame that is no frame of the app):
  // nothing is stored then, and Refused, when given, says why.
  static bool Write(const TTextSearchResultData& Hit, const QString& Text, QString* Refused = nullptr);
  // True when the hit's text names a view, frame or dialog of the app (a
  // frame control's frame): a whole name, which the result editor stores
  // when the edit is committed, not at every key (the letters typed on the
  // way name no document).
  static bool NamesDocument(const TTextSearchResultData& Hit);
  // The object holding the hit (the app for app hits and user functions);
  // null when gone.
  static TDesignObject ObjectOf(const TTextSearchResultData& Hit);
  // "EventOnClick" -> "Click": the prefix goes, letter case ignored.
  static QString WithoutEventPrefix(const QString& Name);
};

} // namespace Vantaro::Designtime
