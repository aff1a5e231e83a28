#include "designtime/designer/appcodeeditors.h"

#include "designtime/designer/controleventsmodule.h"
#include "designtime/designer/controlpropsmodule.h"
#include "designtime/designer/designobjectcode.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/dockutils.h"

#include <QPointer>
#include <QTimer>

namespace Vantaro::Designtime {

TAppCodeEditors::TAppCodeEditors(TAppDesignerHost* Host)
  : QObject(Host)
  , FHost(Host)
{
  setObjectName(QStringLiteral("AppCodeEditors"));
  connect(Host, &TAppDesignerHost::ObjectRemoving, this, &TAppCodeEditors::CloseEditorsOf);
  connect(Host, &TAppDesignerHost::AppCaptionsChanged, this, &TAppCodeEditors::UpdateCaptions);
  // A control renamed is announced as a change of its view's controls.
  connect(Host, &TAppDesignerHost::ViewControlsChanged, this, &TAppCodeEditors::UpdateCaptions);
}

TAppCodeEditors::~TAppCodeEditors()
{
  qDeleteAll(FControlEventsModules);
  qDeleteAll(FControlPropsModules);
}

TControlEventsModule* TAppCodeEditors::EventsModuleOf(const TDesignObject& Object) const
{
  for (TControlEventsModule* module : FControlEventsModules)
    if (module->Control() == Object)
      return module;
  return nullptr;
}

TControlPropsModule* TAppCodeEditors::PropsModuleOf(const TDesignObject& Object, const QString& PropName) const
{
  for (TControlPropsModule* module : FControlPropsModules)
    if (module->Control() == Object && module->PropName() == PropName)
      return module;
  return nullptr;
}

TControlEventsModule* TAppCodeEditors::ShowControlCode(const TDesignObject& Object)
{
  if (Object.IsNull())
    return nullptr;
  if (TControlEventsModule* module = EventsModuleOf(Object)) {
    module->ShowAgain();
    return module;
  }
  // A new editor asks for the app's completions as they are now.
  if (TAppModule* app = FHost->AppModuleRef())
    app->JSEditorReuseMetadata = false;
  auto* module = new TControlEventsModule(FHost, Object, this);
  FControlEventsModules.append(module);
  Dock(module, TAppDesignerHost::TDocumentKind::ControlEvents);
  return module;
}

TControlPropsModule* TAppCodeEditors::ShowControlProp(const TDesignObject& Object, const QString& PropName,
                                                      TEditorKind Kind)
{
  if (Object.IsNull())
    return nullptr;
  if (TControlPropsModule* module = PropsModuleOf(Object, PropName)) {
    module->ShowAgain();
    return module;
  }
  auto* module = new TControlPropsModule(FHost, Object, PropName, Kind, this);
  FControlPropsModules.append(module);
  Dock(module, TAppDesignerHost::TDocumentKind::ControlProps);
  return module;
}

void TAppCodeEditors::Dock(TCodeDocumentModule* Module, TAppDesignerHost::TDocumentKind Kind)
{
  // The new panel joins the documents' tab group, so it will have the place
  // of the document shown now: it takes that size before it shows, and the
  // editor page is laid out once, at its real size, instead of at a default
  // size first and again once the layout has caught up (a new layout of the
  // page costs it a frame or two).
  TDockPanel* panel = Module->DockPanel();
  panel->OnClose = [this, Module](TDockPanel*) { Release(Module); };
  for (const TDockPanel* shown : FHost->AppDockSite()->DocumentArea()->findChildren<TDockPanel*>()) {
    if (shown != panel && shown->isVisible() && !shown->isFloating() && !shown->size().isEmpty()) {
      panel->resize(shown->size());
      break;
    }
  }
  FHost->AddDocumentPanel(panel, Kind);
}

void TAppCodeEditors::Release(TCodeDocumentModule* Module)
{
  const QPointer<TCodeDocumentModule> module(Module);
  Module->WriteBack([this, module] {
    // Freed from the event loop, not inside the page's own answer.
    QTimer::singleShot(0, this, [this, module] {
      if (!module || (module->DockPanel() && module->DockPanel()->PanelVisible()))
        return;
      const auto isModule = [&module](const TCodeDocumentModule* Each) { return Each == module.data(); };
      FControlEventsModules.removeIf(isModule);
      FControlPropsModules.removeIf(isModule);
      delete module.data();
    });
  });
}

void TAppCodeEditors::UpdateCaptions()
{
  for (TControlEventsModule* module : std::as_const(FControlEventsModules))
    module->UpdateCaption();
  for (TControlPropsModule* module : std::as_const(FControlPropsModules))
    module->UpdateCaption();
}

void TAppCodeEditors::CloseEditorsOf(const TDesignObject& Object)
{
  // Taken out of the lists first: freeing an editor frees its page, which
  // may let messages through.
  QList<TCodeDocumentModule*> closing;
  for (qsizetype i = FControlEventsModules.size() - 1; i >= 0; --i)
    if (TDesignObjectCode::IsInside(FControlEventsModules.at(i)->Control(), Object))
      closing.append(FControlEventsModules.takeAt(i));
  for (qsizetype i = FControlPropsModules.size() - 1; i >= 0; --i)
    if (TDesignObjectCode::IsInside(FControlPropsModules.at(i)->Control(), Object))
      closing.append(FControlPropsModules.takeAt(i));
  qDeleteAll(closing);
}

} // namespace Vantaro::Designtime
