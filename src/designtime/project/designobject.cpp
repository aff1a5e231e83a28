#include "designtime/project/designobject.h"

#include "designtime/controls/controlbase.h"

namespace Vantaro::Designtime {

TPublishedObject* TDesignObject::Published() const
{
  // Views and the app publish their values through their own tables once
  // they have them; until then only controls are reached by name.
  return FControl;
}

THelpObject TDesignObject::HelpObject() const
{
  switch (Kind()) {
  case TKind::Control: return THelpObject(FControl);
  case TKind::View: return THelpObject(FView);
  case TKind::App: return THelpObject(FApp);
  case TKind::None: break;
  }
  return {};
}

} // namespace Vantaro::Designtime
