#pragma once

#include "designtime/widgets/dockutils.h"

#include <QObject>
#include <QPointer>

namespace Vantaro::Designtime {

class TAppDesignerHost;
class TAppModule;
class TViewDesignerForm;
class TViewDocument;

// The document of one view, frame or dialog in the app's dock host: a
// closable tabbed document panel captioned "<app> <view> Designer" holding
// the view's design surface. Entering the panel makes its view the current
// one (and its app the current app); closing it only hides the document.
//
// The surface is built the first time it is needed (the panel shows, or a
// panel asks for it), so opening a project of many views builds only the
// views the user looks at.
class TAppViewDesignerModule : public QObject
{
  Q_OBJECT

public:
  TAppViewDesignerModule(TAppModule* App, TViewDocument* View, TAppDesignerHost* Hub);
  ~TAppViewDesignerModule() override;

  TAppModule* AppModuleRef() const { return FApp; }
  TViewDocument* View() const { return FView; }
  TDockPanel* DockPanel() const { return FDockPanel; }
  // The design surface, built at the first call.
  TViewDesignerForm* DesignerForm();
  bool HasDesignerForm() const { return FDesignerForm != nullptr; }

  // "<app> <view> Designer" with the names as they are now; the surface,
  // when built, takes its accessible names anew too.
  void UpdateCaption();

private:
  void PanelEnter();
  void PanelClose();

  TAppModule* FApp;
  TViewDocument* FView;
  TAppDesignerHost* FHub;
  QPointer<TDockPanel> FDockPanel;
  TViewDesignerForm* FDesignerForm = nullptr;
};

} // namespace Vantaro::Designtime
