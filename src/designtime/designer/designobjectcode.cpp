/*
 * Reads and writes event code and long texts of a design object by name, choosing the storage from
 * what the object is. A plug-in control is asked for first and answers through its component;
 * otherwise the app and a view document are reached through tables of member pointers, and a
 * control through its published properties. Listing and lookup share one rule for shortening event
 * names, so a name from the list finds its event again. Nothing is kept between calls.
 */
#include "designtime/designer/designobjectcode.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QLatin1String EventPrefix("EventOn");

// The name an "EventOn..." property is shown by: the first "EventOn"
// removed, letter case ignored.
QString ShownEventName(const QString& PropertyName)
{
  // "EventOnClick" gives "Click", and "MyEventOnClick" gives "MyClick", because the prefix is cut
  // wherever it first occurs. A name without it comes back unchanged.
  const qsizetype at = PropertyName.indexOf(EventPrefix, 0, Qt::CaseInsensitive);
  return at < 0 ? PropertyName : PropertyName.left(at) + PropertyName.mid(at + EventPrefix.size());
}

// A null control passes through the cast as null, so callers can test for a plug-in before they
// look at Kind().
TPluginControl* PluginOf(const TDesignObject& Object) { return dynamic_cast<TPluginControl*>(Object.Control()); }

// A text member of the app or a view document, by its property name.
template <class T>
struct TTextMember
{
  const char* Name;
  QString T::*Member;
};

// Returns a pointer into App itself, so the same lookup serves reading and writing; it must not
// outlive App. Events selects the event table instead of the long texts, and null means no match.
QString* AppText(TAppModule& App, const QString& Name, bool Events)
{
  if (Events) {
    // Compares the shortened names with letter case respected: "Click" finds "EventOnClick", but
    // "click" does not.
    for (const TAppModule::TEventInfo& event : TAppModule::AppEvents())
      if (ShownEventName(QLatin1String(event.Property)) == Name)
        return &(App.*event.Member);
    return nullptr;
  }
  // Member pointers belong to the class, not to one app, so a single static table serves every
  // call.
  static const TTextMember<TAppModule> texts[] = {{"Style", &TAppModule::Style}, {"Metatags", &TAppModule::Metatags}};
  for (const auto& text : texts)
    if (Name == QLatin1String(text.Name))
      return &(App.*text.Member);
  return nullptr;
}

// Works like AppText on a view document: the pointer leads into View, and null means that the
// chosen table lacks Name.
QString* ViewText(TViewDocument& View, const QString& Name, bool Events)
{
  if (Events) {
    for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
      if (ShownEventName(QLatin1String(event.Property)) == Name)
        return &(View.*event.Member);
    return nullptr;
  }
  static const TTextMember<TViewDocument> texts[] = {{"Classes", &TViewDocument::Classes},
                                                      {"TransitionName", &TViewDocument::TransitionName}};
  for (const auto& text : texts)
    if (Name == QLatin1String(text.Name))
      return &(View.*text.Member);
  return nullptr;
}

// The published property of exactly that name (the by-name access of the
// objects themselves ignores letter case); null for none or one without a
// value.
const TPropertyInfo* ExactProperty(const TPublishedObject& Object, const QString& Name)
{
  // The first property of that name decides: if it holds an object, the search ends with null.
  for (const TPropertyInfo* info : Object.PublishedProperties())
    if (info->Name == Name)
      return info->Kind == TPropertyKind::Object ? nullptr : info;
  return nullptr;
}

// The published "EventOn..." property shown as Name.
const TPropertyInfo* EventProperty(const TPublishedObject& Object, const QString& Name)
{
  // The prefix test is needed because ShownEventName leaves other names alone: without it a plain
  // property "Click" would pass for the event "EventOnClick".
  for (const TPropertyInfo* info : Object.PublishedProperties())
    if (info->Name.startsWith(EventPrefix, Qt::CaseInsensitive) && ShownEventName(info->Name) == Name)
      return info;
  return nullptr;
}

} // namespace OWN
} // namespace

QStringList TDesignObjectCode::EventNames(const TDesignObject& Object)
{
  QStringList names;
  if (TPluginControl* plugin = OWN::PluginOf(Object)) {
    plugin->GetCompEventsNames(names);
    return names;
  }
  switch (Object.Kind()) {
  case TDesignObject::TKind::App:
    for (const TAppModule::TEventInfo& event : TAppModule::AppEvents())
      names.append(OWN::ShownEventName(QLatin1String(event.Property)));
    break;
  case TDesignObject::TKind::View:
    for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
      names.append(OWN::ShownEventName(QLatin1String(event.Property)));
    break;
  case TDesignObject::TKind::Control:
    // The prefix alone is not enough to be listed: the property must also be of kind Event or
    // Text.
    for (const TPropertyInfo* info : Object.Control()->PublishedProperties())
      if (info->Name.startsWith(OWN::EventPrefix, Qt::CaseInsensitive) &&
          (info->Kind == TPropertyKind::Event || info->Kind == TPropertyKind::Text))
        names.append(OWN::ShownEventName(info->Name));
    break;
  case TDesignObject::TKind::None:
    break;
  }
  return names;
}

// An event that exists but has no code gives an empty string, so callers can tell it from nullopt,
// which means no such event.
std::optional<QString> TDesignObjectCode::EventCode(const TDesignObject& Object, const QString& Name)
{
  if (TPluginControl* plugin = OWN::PluginOf(Object)) {
    // The name is checked against the component's own list first, so the plug-in is only asked for
    // code of events it reports.
    QStringList names;
    plugin->GetCompEventsNames(names);
    if (!names.contains(Name))
      return std::nullopt;
    return plugin->GetCompEventCode(Name);
  }
  switch (Object.Kind()) {
  case TDesignObject::TKind::App:
    if (const QString* code = OWN::AppText(*Object.App(), Name, true))
      return *code;
    break;
  case TDesignObject::TKind::View:
    if (const QString* code = OWN::ViewText(*Object.View(), Name, true))
      return *code;
    break;
  case TDesignObject::TKind::Control:
    // The value is fetched by info->Name, the full property name, since Name is only the shortened
    // form.
    if (const TPropertyInfo* info = OWN::EventProperty(*Object.Control(), Name))
      return Object.Control()->GetPropValue(info->Name).toString();
    break;
  case TDesignObject::TKind::None:
    break;
  }
  return std::nullopt;
}

bool TDesignObjectCode::SetEventCode(const TDesignObject& Object, const QString& Name, const QString& Code)
{
  if (TPluginControl* plugin = OWN::PluginOf(Object)) {
    QStringList names;
    plugin->GetCompEventsNames(names);
    if (!names.contains(Name))
      return false;
    plugin->SetCompEventCode(Name, Code);
    return true;
  }
  switch (Object.Kind()) {
  case TDesignObject::TKind::App:
    if (QString* code = OWN::AppText(*Object.App(), Name, true)) {
      *code = Code;
      return true;
    }
    break;
  case TDesignObject::TKind::View:
    if (QString* code = OWN::ViewText(*Object.View(), Name, true)) {
      *code = Code;
      return true;
    }
    break;
  case TDesignObject::TKind::Control:
    // The result is that of SetPropValue, so false can also mean that an existing property did not
    // take the code.
    if (const TPropertyInfo* info = OWN::EventProperty(*Object.Control(), Name))
      return Object.Control()->SetPropValue(info->Name, Code);
    break;
  case TDesignObject::TKind::None:
    break;
  }
  return false;
}

std::optional<QString> TDesignObjectCode::PropText(const TDesignObject& Object, const QString& PropName)
{
  if (TPluginControl* plugin = OWN::PluginOf(Object)) {
    if (!plugin->HasProp(PropName))
      return std::nullopt;
    return plugin->GetCompPropValue(PropName);
  }
  // An object that publishes properties is settled here: a name not found gives nullopt and never
  // falls through to the member tables below.
  if (const TPublishedObject* published = Object.Published()) {
    const TPropertyInfo* info = OWN::ExactProperty(*published, PropName);
    if (!info)
      return std::nullopt;
    return published->GetPropValue(info->Name).toString();
  }
  const QString* text = Object.App()    ? OWN::AppText(*Object.App(), PropName, false)
                        : Object.View() ? OWN::ViewText(*Object.View(), PropName, false)
                                        : nullptr;
  return text ? std::optional<QString>(*text) : std::nullopt;
}

bool TDesignObjectCode::SetPropText(const TDesignObject& Object, const QString& PropName, const QString& Text)
{
  if (TPluginControl* plugin = OWN::PluginOf(Object)) {
    if (!plugin->HasProp(PropName))
      return false;
    plugin->SetCompPropValue(PropName, Text);
    return true;
  }
  if (TPublishedObject* published = Object.Published()) {
    const TPropertyInfo* info = OWN::ExactProperty(*published, PropName);
    // The order matters: SetPropValue runs only for a property that was found and is writable, and
    // PropChanged below only after the value was accepted.
    if (!info || info->IsReadOnly() || !published->SetPropValue(info->Name, Text))
      return false;
    // What depends on the value (a control's box) follows it.
    published->PropChanged(info->Name);
    return true;
  }
  // Reached only by objects without published properties. The pointer leads into the app or view,
  // so assigning through it stores the text.
  QString* text = Object.App()    ? OWN::AppText(*Object.App(), PropName, false)
                  : Object.View() ? OWN::ViewText(*Object.View(), PropName, false)
                                  : nullptr;
  if (!text)
    return false;
  *text = Text;
  return true;
}

QString TDesignObjectCode::ObjectName(const TDesignObject& Object)
{
  switch (Object.Kind()) {
  case TDesignObject::TKind::App: return Object.App()->AppName();
  case TDesignObject::TKind::View: return Object.View()->Name();
  case TDesignObject::TKind::Control: return Object.Control()->Name();
  case TDesignObject::TKind::None: break;
  }
  return QString();
}

bool TDesignObjectCode::IsInside(const TDesignObject& Inner, const TDesignObject& Outer)
{
  // Comes before the comparison so that a null object is not inside anything, not even another
  // null object.
  if (Inner.IsNull() || Outer.IsNull())
    return false;
  if (Inner == Outer)
    return true;
  const TControlBase* control = Inner.Control();
  switch (Outer.Kind()) {
  case TDesignObject::TKind::Control:
    // Starts at the parent, because a control equal to Outer was already answered above.
    for (const TControlBase* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent())
      if (parent == Outer.Control())
        return true;
    return false;
  case TDesignObject::TKind::View: {
    if (!control)
      return false;
    // Climbs to the outermost container and compares only that one's owner with the view's control
    // list. For a button in a panel on a view, the panel decides.
    const TControlBase* top = control;
    while (top->Parent())
      top = top->Parent();
    return top->Owner() == &Outer.View()->Controls;
  }
  // A control or a view belongs to the app its AppModuleRef names; an inner object that is neither
  // gives false.
  case TDesignObject::TKind::App:
    if (control)
      return control->AppModuleRef() == Outer.App();
    return Inner.View() && Inner.View()->AppModuleRef == Outer.App();
  case TDesignObject::TKind::None:
    break;
  }
  return false;
}

} // namespace Vantaro::Designtime
