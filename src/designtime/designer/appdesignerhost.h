#pragma once

#include "designtime/designer/controlsutils.h"
#include "designtime/project/designobject.h"

#include <QMainWindow>
#include <QString>

namespace Vantaro::Designtime {

class TAppModule;
class TDockPanel;
class TDockSite;
class TViewDocument;

// The dock form of one app as the app's designers and code editors see it:
// the site their documents dock in, the panels they ask to show an object,
// and the notices that pass between the app's documents and panels. The
// per-app dock form implements it and connects its panels to these notices;
// a designer outside a dock form (as in a test) has none and tells nobody.
class TAppDesignerHost : public QMainWindow
{
  Q_OBJECT

public:
  // The kinds of documents the app adds besides its panels.
  enum class TDocumentKind { ViewDocument, ControlEvents, ControlProps };

  using QMainWindow::QMainWindow;

  virtual TAppModule* AppModuleRef() const = 0;
  virtual TDockSite* AppDockSite() const = 0;

  // A view, events or long-property document of the app: joins the site and
  // is docked as a tabbed document.
  virtual void AddDocumentPanel(TDockPanel* Panel, TDocumentKind Kind) = 0;
  virtual void RemoveDocumentPanel(TDockPanel* Panel) = 0;

  // The property and style panels show Object (the app itself for nothing);
  // Force refills them even when they show it already.
  virtual void InspectObject(const TDesignObject& Object, bool Force = false) = 0;
  // Opens, or shows again with its code reloaded, the events editor of
  // Object (a control, a view document or the app).
  virtual void ShowControlCode(const TDesignObject& Object) = 0;
  // Opens, or shows again with its value reloaded, the long-property editor
  // of PropName of Object.
  virtual void ShowControlProp(const TDesignObject& Object, const QString& PropName, TEditorKind Kind) = 0;
  // The controls tree selects the node of that control, or empties itself.
  virtual void SelectControlsTreeNode(const QString& ControlName) = 0;
  virtual void ClearControlsTree() = 0;

  // Puts Form (a panel form of the app) into Panel in place of what it
  // held; the panel owns it from then on.
  static void SetPanelForm(TDockPanel* Panel, QWidget* Form);

signals:
  // Values of Object changed elsewhere than in the panel that shows them
  // (moved or resized on the surface, edited in an editor or the
  // inspector): whoever shows them reads them again.
  void ObjectValuesChanged(const TDesignObject& Object);
  // The controls of View changed: added, removed, renamed, moved into
  // another parent or re-ordered. The controls tree and every list of
  // control names refill.
  void ViewControlsChanged(TViewDocument* View);
  // Object (a control, with everything inside it, or a view document) is
  // about to be freed: editors and panels holding it let go of it now.
  void ObjectRemoving(const TDesignObject& Object);
  // The app or one of its view documents took a new name: documents whose
  // captions hold names re-caption (the app's panels are re-captioned by then).
  void AppCaptionsChanged();
};

} // namespace Vantaro::Designtime
