/*
 * Finds a text in the code and text properties of an app, and reads or replaces the place a hit
 * refers to. Search first copies the texts to be examined together with a description of where
 * each came from, then matches the copies while the caller's progress function may let the user
 * work. A hit therefore holds identifiers and names, not pointers, and Read, Write and
 * NamesDocument resolve it again through ObjectOf, which comes back without an object if its
 * target has gone. Write passes its change on to the open apps or the plug-in control and then
 * reports the edit.
 */
#include "designtime/panels/appsearch.h"

#include "designtime/controls/plugincontrols.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/openapps.h"
#include "designtime/project/unitreferences.h"
#include "shared/appplugins.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {

using TKind = TTextSearchResultData::TKind;

const QString EventPrefix = QStringLiteral("EventOn");

// Letter case is ignored, so EventOnClick and eventonclick both count as event names.
bool IsEventName(const QString& Name) { return Name.startsWith(EventPrefix, Qt::CaseInsensitive); }

// Resolves the hit's GUID and view name against the apps open now. The result is null if no apps
// list exists, the app was closed or the view is gone, so it should be used at once and not kept.
TViewDocument* ViewOf(const TTextSearchResultData& Hit)
{
  TAppModule* app = nullptr;
  if (OpenApps())
    for (TAppModule* open : OpenApps()->AppsList())
      if (open->GUID() == Hit.AppGUID)
        app = open;
  return app ? app->GetViewByName(Hit.ViewName) : nullptr;
}

TPluginControl* PluginOf(const TTextSearchResultData& Hit)
{
  const TViewDocument* view = ViewOf(Hit);
  // The cast also gives null for a missing control and for one of that name that is no plug-in, so
  // a single test by the caller covers each case.
  return view ? dynamic_cast<TPluginControl*>(view->Controls.GetControlByName(Hit.ControlName)) : nullptr;
}

// The names of a plug-in control's events and properties: its component's,
// or, for a component the catalogue lacks, the ones it keeps.
QStringList PluginNames(const TPluginControl& Control, bool Events)
{
  QStringList names;
  if (const Shared::TAppPluginComponent* component = Control.Component()) {
    if (Events)
      Control.GetCompEventsNames(names);
    else
      for (const Shared::TPluginCompProp& property : component->Properties)
        names.append(property.Name);
    return names;
  }
  for (const auto& [name, value] : Events ? Control.StoredEvents() : Control.StoredProperties())
    names.append(name);
  return names;
}

// Decides only which editor language a text property opens with: the type TCssProperty gives CSS
// and any other type HTML. Event code does not come through here.
TSearchEditorFlavor FlavorOfProperty(const TPropertyInfo& Property)
{
  if (Property.TypeName == QLatin1String("TCssProperty"))
    return TSearchEditorFlavor::sefCss;
  return TSearchEditorFlavor::sefHtml;
}

} // namespace OWN
} // namespace

QRegularExpression TTextSearchOptions::Expression() const
{
  // Escaping makes the search literal: a.b finds a.b but not axb.
  QString pattern = QRegularExpression::escape(Text);
  // The look-arounds refuse a letter, digit or underscore of any script next to the match: on is
  // found in on( but not in button or on_1. Unlike a plain word boundary they ask nothing of the
  // searched text itself, so one that begins or ends with a symbol, such as $x, can still match as
  // a whole word after a space.
  if (WholeWords)
    pattern = QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + pattern + QStringLiteral(")(?![\\p{L}\\p{N}_])");
  QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
  if (!CaseSensitive)
    options |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(pattern, options);
}

// Cuts the seven characters of the prefix whatever their case, so EventOnClick becomes Click;
// other names come back unchanged. It serves the displayed text only: hits keep the full name,
// which Read and Write need.
QString TAppTextSearch::WithoutEventPrefix(const QString& Name)
{
  return OWN::IsEventName(Name) ? Name.mid(OWN::EventPrefix.size()) : Name;
}

QString TTextSearchResultData::LineText() const
{
  const QString name = TAppTextSearch::WithoutEventPrefix(Name);
  // The switch has no default, so a compiler can warn when a new kind is added without a text.
  // ControlEvent leaves it to reach the final return, which gives the function a result on each
  // path.
  switch (Kind) {
  case TKind::AppProperty:
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app \"%s\" property")), {SearchQuery, name});
  case TKind::AppEvent:
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app \"%s\" event")), {SearchQuery, name});
  case TKind::UserFunction:
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in \"%s\" function")), {SearchQuery, name});
  case TKind::ViewEvent:
    // Whole formats, one per kind: a translation may word each differently.
    if (InDialog)
      return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" dialog -> \"%s\" event")),
                    {SearchQuery, ViewName, name});
    if (InFrame)
      return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" frame -> \"%s\" event")),
                    {SearchQuery, ViewName, name});
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" event")),
                  {SearchQuery, ViewName, name});
  case TKind::PluginEvent:
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" plugin control -> \"%s\" event")),
                  {SearchQuery, ViewName, ControlName, name});
  case TKind::PluginProperty:
    return Shared::Format(
        Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" plugin control -> \"%s\" property")),
        {SearchQuery, ViewName, ControlName, name});
  case TKind::ControlProperty:
    return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" control -> \"%s\" property")),
                  {SearchQuery, ViewName, ControlName, name});
  case TKind::ControlEvent: break;
  }
  return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" control -> \"%s\" event")),
                {SearchQuery, ViewName, ControlName, name});
}

// JavaScript is the result after the switch, so it covers its own flavor and any value outside the
// listed ones.
QString TTextSearchResultData::EditorLanguage() const
{
  switch (EditorFlavor) {
  case TSearchEditorFlavor::sefCss: return QStringLiteral("css");
  case TSearchEditorFlavor::sefHtml: return QStringLiteral("html");
  case TSearchEditorFlavor::sefJavaScript: break;
  }
  return QStringLiteral("javascript");
}

// Returns false only when Progress asks to stop; no app or an invalid expression counts as a
// finished search without hits. Hits is appended to and never cleared, so one list can gather
// several apps, and hits found before a stop remain in it.
bool TAppTextSearch::Search(TAppModule* App, const TTextSearchOptions& Options, QList<TTextSearchResultData>& Hits,
                            const TProgressProc& Progress)
{
  const QRegularExpression expression = Options.Expression();
  if (!App || !expression.isValid())
    return true;
  // A running template: visit copies it for each text, so it must describe the current place at
  // the moment of the call. The app's own texts and the functions come before the views because
  // ViewName is still empty then.
  TTextSearchResultData base;
  base.AppGUID = App->GUID();
  base.AppName = App->AppName();
  // Only the query shown with the hit is trimmed; the expression is built from the text as given,
  // outer spaces included.
  base.SearchQuery = Options.Text.trimmed();
  base.WholeWords = Options.WholeWords;
  base.CaseSensitive = Options.CaseSensitive;
  // Every item is taken first, with no message let through: Progress may
  // let the user remove a control or a view, or close the app, and nothing
  // of the app may be held while it runs. The texts are shared copies, so
  // this costs little even for a large app.
  struct TItem
  {
    QString Text;
    TTextSearchResultData Hit;
  };
  QList<TItem> items;
  // Takes base by reference, so fields set later in the walk show up in the items added after
  // them, while items already stored keep their own copy.
  const auto visit = [&](const QString& Text, OWN::TKind Kind, const QString& Name, TSearchEditorFlavor Flavor) {
    TTextSearchResultData result = base;
    result.Kind = Kind;
    result.Name = Name;
    result.EditorFlavor = Flavor;
    items.append({Text, std::move(result)});
  };

  // 1. The app: its events, its style, its meta tags.
  for (const TAppModule::TEventInfo& event : TAppModule::AppEvents())
    visit(App->*event.Member, OWN::TKind::AppEvent, QLatin1String(event.Property), TSearchEditorFlavor::sefJavaScript);
  // The name given here is also the key by which Read and Write later reach the property, so it
  // must be the property's real name and not a caption.
  visit(App->Style, OWN::TKind::AppProperty, QStringLiteral("Style"), TSearchEditorFlavor::sefCss);
  visit(App->Metatags, OWN::TKind::AppProperty, QStringLiteral("Metatags"), TSearchEditorFlavor::sefHtml);
  // 2. The user functions.
  for (const auto& function : App->AppFunctions)
    visit(function->Code, OWN::TKind::UserFunction, function->Name, TSearchEditorFlavor::sefJavaScript);
  // 3. Every view, frame and dialog: its events, then its controls, the
  // containers included (their own events are code like any other).
  for (const auto& owned : App->ViewsList()) {
    const TViewDocument* view = owned.get();
    base.ViewName = view->Name();
    base.InDialog = view->IsDialog();
    // A dialog may also report itself as a frame; excluding it here keeps at most one of the two
    // flags set.
    base.InFrame = view->IsFrame() && !view->IsDialog();
    for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
      visit(view->*event.Member, OWN::TKind::ViewEvent, QLatin1String(event.Property), TSearchEditorFlavor::sefJavaScript);
    for (TControlBase* control : view->Controls.AllControls()) {
      base.ControlName = control->Name();
      // Plug-in controls are searched by their component's events and properties and then skipped,
      // so the loop over published properties below does not run for them.
      if (auto* plugin = dynamic_cast<TPluginControl*>(control)) {
        base.IsVisualPlugin = dynamic_cast<TPluginVisualControl*>(plugin) != nullptr;
        for (const QString& name : OWN::PluginNames(*plugin, true))
          visit(plugin->GetCompEventCode(name), OWN::TKind::PluginEvent, name, TSearchEditorFlavor::sefJavaScript);
        for (const QString& name : OWN::PluginNames(*plugin, false))
          visit(plugin->GetCompPropValue(name), OWN::TKind::PluginProperty, name, TSearchEditorFlavor::sefHtml);
        // Reset before the next control, or the hits in an ordinary control after a visual plug-in
        // would carry the flag too.
        base.IsVisualPlugin = false;
        continue;
      }
      // Of the published properties only events and texts are taken; other kinds hold no text to
      // search and fall through both tests.
      for (const TPropertyInfo* property : control->PublishedProperties()) {
        // The name is the control's identity, not a text of the app.
        if (property->Name == QLatin1String("Name") || property->IsReadOnly())
          continue;
        if (property->Kind == TPropertyKind::Event)
          visit(control->GetPropValue(property->Name).toString(), OWN::TKind::ControlEvent, property->Name,
                TSearchEditorFlavor::sefJavaScript);
        else if (property->Kind == TPropertyKind::Text)
          visit(control->GetPropValue(property->Name).toString(), OWN::TKind::ControlProperty, property->Name,
                OWN::FlavorOfProperty(*property));
      }
    }
    // Cleared so that the events of the next view, visited before its controls, do not carry the
    // name of this view's last control.
    base.ControlName.clear();
  }

  // Then the matching, one item at a time, letting messages through.
  for (const TItem& item : std::as_const(items)) {
    // One match is enough: a text that contains the query five times still gives a single hit.
    if (expression.match(item.Text).hasMatch())
      Hits.append(item.Hit);
    // Progress is called after each item, matched or not, the last one included, so a stop
    // requested there still makes the result false.
    if (Progress && !Progress())
      return false;
  }
  return true;
}

// Text is emptied first, so a false result never leaves an old value in it. False means that the
// target no longer exists, whereas an existing but empty text gives true.
bool TAppTextSearch::Read(const TTextSearchResultData& Hit, QString& Text)
{
  Text.clear();
  if (!OpenApps() || ObjectOf(Hit).IsNull())
    return false;
  switch (Hit.Kind) {
  case OWN::TKind::AppProperty:
  case OWN::TKind::AppEvent: Text = OpenApps()->GetAppPropertyValue(Hit.AppGUID, Hit.Name); return true;
  case OWN::TKind::UserFunction: Text = OpenApps()->GetUserFunctionCode(Hit.AppGUID, Hit.Name); return true;
  case OWN::TKind::ViewEvent: Text = OpenApps()->GetAppViewEventCode(Hit.AppGUID, Hit.ViewName, Hit.Name); return true;
  // PluginOf can be used without a test because ObjectOf above returns an object for this kind
  // only if the control is a plug-in.
  case OWN::TKind::PluginEvent: Text = OWN::PluginOf(Hit)->GetCompEventCode(Hit.Name); return true;
  case OWN::TKind::ControlEvent:
  case OWN::TKind::ControlProperty:
  case OWN::TKind::PluginProperty:
    Text = OpenApps()->GetControlPropertyValue(Hit.AppGUID, Hit.ViewName, Hit.ControlName, Hit.Name);
    return true;
  }
  return false;
}

// Only properties of ordinary controls can qualify. The kind of name is required by the call but
// not used here, and a control or property that has gone gives false.
bool TAppTextSearch::NamesDocument(const TTextSearchResultData& Hit)
{
  if (Hit.Kind != OWN::TKind::ControlProperty)
    return false;
  const TControlBase* control = ObjectOf(Hit).Control();
  const TPropertyInfo* property = control ? control->FindProperty(Hit.Name) : nullptr;
  TUnitReferences::TNameKind kind;
  return property && TUnitReferences::NamesDocument(*property, kind);
}

// The single test of whether a hit still has a target. It looks everything up by GUID and name on
// each call, so a hit stays usable after its app was edited, and a renamed view or control no
// longer resolves.
TDesignObject TAppTextSearch::ObjectOf(const TTextSearchResultData& Hit)
{
  if (!OpenApps())
    return {};
  TAppModule* app = nullptr;
  for (TAppModule* open : OpenApps()->AppsList())
    if (open->GUID() == Hit.AppGUID)
      app = open;
  if (!app)
    return {};
  switch (Hit.Kind) {
  case OWN::TKind::AppProperty:
  case OWN::TKind::AppEvent: return TDesignObject(app);
  case OWN::TKind::UserFunction: {
    // A function has no design object of its own, so the app stands for it, but only while a
    // function of that name still exists.
    for (const auto& function : app->AppFunctions)
      if (function->Name == Hit.Name)
        return TDesignObject(app);
    return {};
  }
  case OWN::TKind::ViewEvent: return TDesignObject(app->GetViewByName(Hit.ViewName));
  // What remains are the four kinds that live in a control, and they share the lookup below.
  default: break;
  }
  const TViewDocument* view = app->GetViewByName(Hit.ViewName);
  TControlBase* control = view ? view->Controls.GetControlByName(Hit.ControlName) : nullptr;
  // If a different sort of control now bears the name, the hit counts as gone; this is what lets
  // Read and Write use PluginOf directly.
  if ((Hit.Kind == OWN::TKind::PluginEvent || Hit.Kind == OWN::TKind::PluginProperty) && !dynamic_cast<TPluginControl*>(control))
    return {};
  return TDesignObject(control);
}

// Refused is filled only when the new value itself is rejected. A false result with Refused
// untouched means that the target has gone, and the pointer may be null if the caller does not
// need the reason.
bool TAppTextSearch::Write(const TTextSearchResultData& Hit, const QString& Text, QString* Refused)
{
  const TDesignObject object = ObjectOf(Hit);
  if (object.IsNull())
    return false;
  QString current;
  Read(Hit, current);
  // Writing the text already there succeeds without a change, so the app is not reported as
  // edited.
  if (current == Text)
    return true;
  // The object is an app, a view or a control, and the app is reached by whichever it is. For a
  // user function it is the app itself, so the cache call below has one to work on.
  TAppModule* app = object.App() ? object.App() : object.View() ? object.View()->AppModuleRef
                                                                 : object.Control()->AppModuleRef();
  // A value that names a document of the app names one, or the project no
  // longer compiles.
  if (Hit.Kind == OWN::TKind::ControlProperty && app)
    if (const TPropertyInfo* property = object.Control()->FindProperty(Hit.Name)) {
      // Checked before any setter runs, so a refused value leaves the app as it was.
      const QString problem = TUnitReferences::ValueProblem(*app, Hit.ViewName, *object.Control(), *property, Text);
      if (!problem.isEmpty()) {
        if (Refused)
          *Refused = problem;
        return false;
      }
    }
  switch (Hit.Kind) {
  case OWN::TKind::AppProperty:
  case OWN::TKind::AppEvent: OpenApps()->SetAppPropertyValue(Hit.AppGUID, Hit.Name, Text); break;
  case OWN::TKind::UserFunction:
    OpenApps()->SetUserFunctionCode(Hit.AppGUID, Hit.Name, Text);
    // The entry kept for this function belongs to the old code, so it is dropped once the new code
    // is stored.
    app->RemoveFunctionCache(Hit.Name);
    break;
  case OWN::TKind::ViewEvent: OpenApps()->SetAppViewEventCode(Hit.AppGUID, Hit.ViewName, Hit.Name, Text); break;
  case OWN::TKind::PluginEvent: OWN::PluginOf(Hit)->SetCompEventCode(Hit.Name, Text); break;
  case OWN::TKind::ControlEvent:
  case OWN::TKind::ControlProperty:
  case OWN::TKind::PluginProperty:
    OpenApps()->SetControlPropertyValue(Hit.AppGUID, Hit.ViewName, Hit.ControlName, Hit.Name, Text);
    break;
  }
  // Comes after the switch, so whoever reacts to the notice finds the new text in place.
  TPanelUtils::NotifyEdited(app, object);
  return true;
}

} // namespace Vantaro::Designtime
