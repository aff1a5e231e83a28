/*
 * Ties the design surface of one view to a dock panel in the app's host. The constructor creates
 * the panel hidden and hooks its enter and close notices; the surface itself waits for the first
 * Show event or a direct DesignerForm call. Entering the panel makes its app and view current,
 * then points the tree and inspectors at the selected control, while closing points them back at
 * the app. App and view are held as plain pointers, so both must outlive the module.
 */
#include "designtime/designer/viewdesignermodule.h"

#include "designtime/controls/controlbase.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/designer/appdesignerhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/dockutils.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QEvent>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Builds the surface when the panel first shows.
class TShowWatcher : public QObject
{
public:
  TShowWatcher(TAppViewDesignerModule* Module, QObject* Parent) : QObject(Parent), FModule(Module) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // Show arrives at every showing, but DesignerForm builds only once, so repeats cost nothing.
    if (Event->type() == QEvent::Show)
      FModule->DesignerForm();
    return QObject::eventFilter(Watched, Event);
  }

private:
  TAppViewDesignerModule* FModule;
};

} // namespace OWN
} // namespace

TAppViewDesignerModule::TAppViewDesignerModule(TAppModule* App, TViewDocument* View, TAppDesignerHost* Hub)
    : QObject(Hub), FApp(App), FView(View), FHub(Hub)
{
  auto* Panel = new TDockPanel(QStringLiteral("ViewDesignerDockPanel_") + View->Name(), QString(),
                               TDockClientKind::Document, Hub);
  Panel->setAccessibleDescription(Shared::Translate(QStringLiteral("Designer")));
  FDockPanel = Panel;
  // Needs FDockPanel set, or it returns without a caption.
  UpdateCaption();
  Panel->OnEnter = [this](TDockPanel*) { PanelEnter(); };
  Panel->OnClose = [this](TDockPanel*) { PanelClose(); };
  Panel->installEventFilter(new OWN::TShowWatcher(this, this));
  // Qt does not show an explicitly hidden child along with its parent, so the surface stays
  // unbuilt.
  Panel->hide();
}

TAppViewDesignerModule::~TAppViewDesignerModule()
{
  // The QPointer is null when the panel was destroyed first.
  if (FDockPanel) {
    // The host drops its references while the pointer is still valid.
    if (FHub)
      FHub->RemoveDocumentPanel(FDockPanel);
    FDockPanel->hide();
    delete FDockPanel.data();
  }
}

TViewDesignerForm* TAppViewDesignerModule::DesignerForm()
{
  if (!FDesignerForm) {
    FDesignerForm = new TViewDesignerForm(FApp, FView, FHub, FDockPanel);
    // FDesignerForm is already set here, so a Show event during this call finds it instead of
    // building a second surface.
    TAppDesignerHost::SetPanelForm(FDockPanel, FDesignerForm);
  }
  return FDesignerForm;
}

void TAppViewDesignerModule::UpdateCaption()
{
  if (!FDockPanel)
    return;
  // The pattern is translated before the names go in: app "Shop" and view "Main" give "Shop Main
  // Designer" untranslated.
  const QString Caption = Shared::Format(Shared::Translate(QStringLiteral("%s %s Designer")), {FApp->AppName(), FView->Name()});
  FDockPanel->SetCaption(Caption);
  if (FDesignerForm)
    FDesignerForm->NameFromView();
}

void TAppViewDesignerModule::PanelEnter()
{
  if (OpenApps())
    OpenApps()->SetCurrentAppField(FApp);
  FApp->InDesignView = true;
  // Comes before the selection step, since the host may answer a view change by inspecting the
  // view.
  FApp->SetCurrentView(FView->Name(), true);
  // A window that was not active gets its focus after the click that
  // selected a control (the window system activates it then): the panels
  // show that control, not the view.
  if (FDesignerForm)
    if (TControlBase* Selected = FDesignerForm->Selection().Single(); Selected && FHub) {
      FHub->SelectControlsTreeNode(Selected->Name());
      FHub->InspectObject(Selected);
    }
}

void TAppViewDesignerModule::PanelClose()
{
  FApp->InDesignView = false;
  if (FHub) {
    FHub->ClearControlsTree();
    FHub->InspectObject(FApp);
  }
}

} // namespace Vantaro::Designtime
