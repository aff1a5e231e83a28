#pragma once

#include "designtime/project/helprouting.h"

#include <cstddef>

namespace Vantaro::Designtime {

class TAppModule;
class TControlBase;
class TPublishedObject;
class TViewDocument;

// What the environment shows, inspects and edits as one thing: the app
// document, one of its view documents (a view, frame or dialog) or a control
// on one of them. The inspectors, the events and long-property editors and
// the designer pass it around; it never owns what it points to.
class TDesignObject
{
public:
  enum class TKind { None, App, View, Control };

  TDesignObject() = default;
  TDesignObject(std::nullptr_t) {}
  TDesignObject(TAppModule* App) : FApp(App) {}
  TDesignObject(TViewDocument* View) : FView(View) {}
  TDesignObject(TControlBase* Control) : FControl(Control) {}

  TKind Kind() const
  {
    return FControl ? TKind::Control : FView ? TKind::View : FApp ? TKind::App : TKind::None;
  }
  bool IsNull() const { return Kind() == TKind::None; }
  explicit operator bool() const { return !IsNull(); }

  TAppModule* App() const { return FApp; }
  TViewDocument* View() const { return FView; }
  TControlBase* Control() const { return FControl; }

  // The object's published properties (by name, for the inspectors, the
  // editors and search); null for nothing.
  TPublishedObject* Published() const;
  // The design object that Object is (a control, a view document or an
  // app); nothing for any other published object.
  static TDesignObject FromPublished(TPublishedObject* Object);
  // True when this object goes with Other: it is Other, a control inside
  // Other (a container, at any depth) or on Other (a view document). What
  // holds an object lets go of it when Other is about to be freed.
  bool LiesIn(const TDesignObject& Other) const;
  THelpObject HelpObject() const;

  bool operator==(const TDesignObject&) const = default;

private:
  TAppModule* FApp = nullptr;
  TViewDocument* FView = nullptr;
  TControlBase* FControl = nullptr;
};

} // namespace Vantaro::Designtime
