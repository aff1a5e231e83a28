#include "designtime/panels/appsearch.h"

#include "designtime/controls/plugincontrols.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/project/openapps.h"
#include "shared/appplugins.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Designtime {

using Shared::Format;
using Shared::Translate;

namespace {

using TKind = TTextSearchResultData::TKind;

const QString EventPrefix = QStringLiteral("EventOn");

bool IsEventName(const QString& Name) { return Name.startsWith(EventPrefix, Qt::CaseInsensitive); }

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

TSearchEditorFlavor FlavorOfProperty(const TPropertyInfo& Property)
{
  if (Property.TypeName == QLatin1String("TCssProperty"))
    return TSearchEditorFlavor::sefCss;
  return TSearchEditorFlavor::sefHtml;
}

} // namespace

QRegularExpression TTextSearchOptions::Expression() const
{
  QString pattern = QRegularExpression::escape(Text);
  if (WholeWords)
    pattern = QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + pattern + QStringLiteral(")(?![\\p{L}\\p{N}_])");
  QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
  if (!CaseSensitive)
    options |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(pattern, options);
}

QString TAppTextSearch::WithoutEventPrefix(const QString& Name)
{
  return IsEventName(Name) ? Name.mid(EventPrefix.size()) : Name;
}

QString TTextSearchResultData::LineText() const
{
  const QString name = TAppTextSearch::WithoutEventPrefix(Name);
  switch (Kind) {
  case TKind::AppProperty:
    return Format(Translate(QStringLiteral("\"%s\" matched in app \"%s\" property")), {SearchQuery, name});
  case TKind::AppEvent:
    return Format(Translate(QStringLiteral("\"%s\" matched in app \"%s\" event")), {SearchQuery, name});
  case TKind::UserFunction:
    return Format(Translate(QStringLiteral("\"%s\" matched in \"%s\" function")), {SearchQuery, name});
  case TKind::ViewEvent:
    // Whole formats, one per kind: a translation may word each differently.
    if (InDialog)
      return Format(Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" dialog -> \"%s\" event")),
                    {SearchQuery, ViewName, name});
    if (InFrame)
      return Format(Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" frame -> \"%s\" event")),
                    {SearchQuery, ViewName, name});
    return Format(Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" event")),
                  {SearchQuery, ViewName, name});
  case TKind::PluginEvent:
    return Format(Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" plugin control -> \"%s\" event")),
                  {SearchQuery, ViewName, ControlName, name});
  case TKind::PluginProperty:
    return Format(
        Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" plugin control -> \"%s\" property")),
        {SearchQuery, ViewName, ControlName, name});
  case TKind::ControlProperty:
    return Format(Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" control -> \"%s\" property")),
                  {SearchQuery, ViewName, ControlName, name});
  case TKind::ControlEvent: break;
  }
  return Format(Translate(QStringLiteral("\"%s\" matched in app -> \"%s\" view -> \"%s\" control -> \"%s\" event")),
                {SearchQuery, ViewName, ControlName, name});
}

QString TTextSearchResultData::EditorLanguage() const
{
  switch (EditorFlavor) {
  case TSearchEditorFlavor::sefCss: return QStringLiteral("css");
  case TSearchEditorFlavor::sefHtml: return QStringLiteral("html");
  case TSearchEditorFlavor::sefJavaScript: break;
  }
  return QStringLiteral("javascript");
}

bool TAppTextSearch::Search(TAppModule* App, const TTextSearchOptions& Options, QList<TTextSearchResultData>& Hits,
                            const TProgressProc& Progress)
{
  const QRegularExpression expression = Options.Expression();
  if (!App || !expression.isValid())
    return true;
  TTextSearchResultData base;
  base.AppGUID = App->GUID();
  base.AppName = App->AppName();
  base.SearchQuery = Options.Text.trimmed();
  base.WholeWords = Options.WholeWords;
  base.CaseSensitive = Options.CaseSensitive;
  // One item visited: a hit when Text matches; false when stopped.
  const auto visit = [&](const QString& Text, TTextSearchResultData Hit) {
    if (expression.match(Text).hasMatch())
      Hits.append(Hit);
    return !Progress || Progress();
  };
  const auto hit = [&base](TKind Kind, const QString& Name, TSearchEditorFlavor Flavor) {
    TTextSearchResultData result = base;
    result.Kind = Kind;
    result.Name = Name;
    result.EditorFlavor = Flavor;
    return result;
  };

  // 1. The app: its events, its style, its meta tags.
  for (const TAppModule::TEventInfo& event : TAppModule::AppEvents())
    if (!visit(App->*event.Member, hit(TKind::AppEvent, QLatin1String(event.Property), TSearchEditorFlavor::sefJavaScript)))
      return false;
  if (!visit(App->Style, hit(TKind::AppProperty, QStringLiteral("Style"), TSearchEditorFlavor::sefCss)) ||
      !visit(App->Metatags, hit(TKind::AppProperty, QStringLiteral("Metatags"), TSearchEditorFlavor::sefHtml)))
    return false;
  // 2. The user functions.
  for (const auto& function : App->AppFunctions)
    if (!visit(function->Code, hit(TKind::UserFunction, function->Name, TSearchEditorFlavor::sefJavaScript)))
      return false;
  // 3. Every view, frame and dialog: its events, then its controls, the
  // containers included (their own events are code like any other).
  for (const auto& owned : App->ViewsList()) {
    TViewDocument* view = owned.get();
    base.ViewName = view->Name();
    base.InDialog = view->IsDialog();
    base.InFrame = view->IsFrame() && !view->IsDialog();
    for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
      if (!visit(view->*event.Member, hit(TKind::ViewEvent, QLatin1String(event.Property), TSearchEditorFlavor::sefJavaScript)))
        return false;
    for (TControlBase* control : view->Controls.AllControls()) {
      base.ControlName = control->Name();
      if (auto* plugin = dynamic_cast<TPluginControl*>(control)) {
        base.IsVisualPlugin = dynamic_cast<TPluginVisualControl*>(plugin) != nullptr;
        for (const QString& name : PluginNames(*plugin, true))
          if (!visit(plugin->GetCompEventCode(name), hit(TKind::PluginEvent, name, TSearchEditorFlavor::sefJavaScript)))
            return false;
        for (const QString& name : PluginNames(*plugin, false))
          if (!visit(plugin->GetCompPropValue(name), hit(TKind::PluginProperty, name, TSearchEditorFlavor::sefHtml)))
            return false;
        base.IsVisualPlugin = false;
        continue;
      }
      for (const TPropertyInfo* property : control->PublishedProperties()) {
        // The name is the control's identity, not a text of the app.
        if (property->Name == QLatin1String("Name") || property->IsReadOnly())
          continue;
        if (property->Kind == TPropertyKind::Event) {
          if (!visit(control->GetPropValue(property->Name).toString(),
                     hit(TKind::ControlEvent, property->Name, TSearchEditorFlavor::sefJavaScript)))
            return false;
        } else if (property->Kind == TPropertyKind::Text) {
          if (!visit(control->GetPropValue(property->Name).toString(),
                     hit(TKind::ControlProperty, property->Name, FlavorOfProperty(*property))))
            return false;
        }
      }
    }
    base.ControlName.clear();
  }
  return true;
}

bool TAppTextSearch::Read(const TTextSearchResultData& Hit, QString& Text)
{
  Text.clear();
  if (!OpenApps() || ObjectOf(Hit).IsNull())
    return false;
  switch (Hit.Kind) {
  case TKind::AppProperty:
  case TKind::AppEvent: Text = OpenApps()->GetAppPropertyValue(Hit.AppGUID, Hit.Name); return true;
  case TKind::UserFunction: Text = OpenApps()->GetUserFunctionCode(Hit.AppGUID, Hit.Name); return true;
  case TKind::ViewEvent: Text = OpenApps()->GetAppViewEventCode(Hit.AppGUID, Hit.ViewName, Hit.Name); return true;
  case TKind::PluginEvent: Text = PluginOf(Hit)->GetCompEventCode(Hit.Name); return true;
  case TKind::ControlEvent:
  case TKind::ControlProperty:
  case TKind::PluginProperty:
    Text = OpenApps()->GetControlPropertyValue(Hit.AppGUID, Hit.ViewName, Hit.ControlName, Hit.Name);
    return true;
  }
  return false;
}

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
  case TKind::AppProperty:
  case TKind::AppEvent: return TDesignObject(app);
  case TKind::UserFunction: {
    for (const auto& function : app->AppFunctions)
      if (function->Name == Hit.Name)
        return TDesignObject(app);
    return {};
  }
  case TKind::ViewEvent: return TDesignObject(app->GetViewByName(Hit.ViewName));
  default: break;
  }
  const TViewDocument* view = app->GetViewByName(Hit.ViewName);
  TControlBase* control = view ? view->Controls.GetControlByName(Hit.ControlName) : nullptr;
  if ((Hit.Kind == TKind::PluginEvent || Hit.Kind == TKind::PluginProperty) && !dynamic_cast<TPluginControl*>(control))
    return {};
  return TDesignObject(control);
}

bool TAppTextSearch::Write(const TTextSearchResultData& Hit, const QString& Text)
{
  const TDesignObject object = ObjectOf(Hit);
  if (object.IsNull())
    return false;
  QString current;
  Read(Hit, current);
  if (current == Text)
    return true;
  TAppModule* app = object.App() ? object.App() : object.View() ? object.View()->AppModuleRef
                                                                 : object.Control()->AppModuleRef();
  switch (Hit.Kind) {
  case TKind::AppProperty:
  case TKind::AppEvent: OpenApps()->SetAppPropertyValue(Hit.AppGUID, Hit.Name, Text); break;
  case TKind::UserFunction:
    OpenApps()->SetUserFunctionCode(Hit.AppGUID, Hit.Name, Text);
    app->RemoveFunctionCache(Hit.Name);
    break;
  case TKind::ViewEvent: OpenApps()->SetAppViewEventCode(Hit.AppGUID, Hit.ViewName, Hit.Name, Text); break;
  case TKind::PluginEvent: PluginOf(Hit)->SetCompEventCode(Hit.Name, Text); break;
  case TKind::ControlEvent:
  case TKind::ControlProperty:
  case TKind::PluginProperty:
    OpenApps()->SetControlPropertyValue(Hit.AppGUID, Hit.ViewName, Hit.ControlName, Hit.Name, Text);
    break;
  }
  TPanelUtils::NotifyEdited(app, object);
  return true;
}

} // namespace Vantaro::Designtime
