#include "designtime/project/designobject.h"

#include "designtime/controls/containercontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/viewdocument.h"

namespace Vantaro::Designtime {

TPublishedObject* TDesignObject::Published() const
{
  switch (Kind()) {
  case TKind::Control: return FControl;
  case TKind::View: return FView;
  case TKind::App: return FApp;
  case TKind::None: break;
  }
  return nullptr;
}

TDesignObject TDesignObject::FromPublished(TPublishedObject* Object)
{
  if (auto* Control = dynamic_cast<TControlBase*>(Object))
    return TDesignObject(Control);
  if (auto* View = dynamic_cast<TViewDocument*>(Object))
    return TDesignObject(View);
  if (auto* App = dynamic_cast<TAppModule*>(Object))
    return TDesignObject(App);
  return TDesignObject();
}

bool TDesignObject::LiesIn(const TDesignObject& Other) const
{
  if (IsNull() || Other.IsNull())
    return false;
  if (*this == Other)
    return true;
  if (!FControl)
    return false;
  const TControlBase* Root = FControl;
  for (const TControlBase* Parent = FControl; Parent; Parent = Parent->Parent()) {
    if (Parent == Other.FControl)
      return true;
    Root = Parent;
  }
  return Other.FView && Root->Owner() == &Other.FView->Controls;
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
