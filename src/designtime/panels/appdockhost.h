#pragma once

#include "designtime/designer/appdesignerhost.h"
#include "designtime/designer/controlsutils.h"
#include "designtime/project/designobject.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/dockutils.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace Vantaro::Designtime {

class TAppControlsDockForm;
class TAppControlPropsDockForm;
class TAppControlStyleDockForm;
class TAppCodeEditors;
class TAppDebuggerDockForm;
class TAppDialogsListDockForm;
class TAppFramesListDockForm;
class TAppModule;
class TAppToolsDockForm;
class TAppViewDesignerModule;
class TControlBase;
class TAppViewsListDockForm;
class TViewDesignerForm;
class TAppFunctionsDockForm;
class TAppMainDockForm;
class TAppLanguagesDockForm;
class TAppResourcesDockForm;
class TAppSearchDockForm;
class TAppFilesDockForm;
class TAppOptionsDockForm;
class TDockPanel;
class TDockSite;
class TViewDocument;

// The open apps as the app panels see them: besides the open apps, the dock
// form of each. The open-apps registry implements it.
class IOpenAppForms : public IOpenApps
{
public:
  // The dock form of App; null for an app that is not open.
  virtual TAppMainDockForm* DockFormOf(const TAppModule* App) const = 0;
};

// The dock host of one open app, living inside the app's tabbed document in
// the main window: a dock site of its own with the fourteen app panels
// (lists, inspectors, palette, files, options, functions, resources,
// languages, search, debugger) and the app's view, events and
// long-property documents. Its site accepts only those panels.
//
// AppLayout.xml is one layout for all apps: each host writes it when it is
// destroyed (after closing its document panels, so they are stored as
// closed) and each new host reads it, so the app closed last decides how
// the next one starts.
class TAppMainDockForm : public TAppDesignerHost
{
  Q_OBJECT

public:
  explicit TAppMainDockForm(QWidget* Parent = nullptr);
  ~TAppMainDockForm() override;

  // The dock form of an open app, as the registered open-apps registry
  // holds it; null without one or for an app it does not hold.
  static TAppMainDockForm* OfApp(const TAppModule* App);

  TAppModule* AppModuleRef() const override { return FAppModuleRef; }
  // Also the reference of the panel forms this host holds.
  void SetAppModuleRef(TAppModule* App);

  TDockSite* AppDockSite() const override { return FAppDockSite; }

  TDockPanel* AppViewsListDockPanel() const { return FViewsList; }
  TDockPanel* AppViewControlsDockPanel() const { return FViewControls; }
  TDockPanel* AppControlPropsDockPanel() const { return FControlProps; }
  TDockPanel* AppControlStyleDockPanel() const { return FControlStyle; }
  TDockPanel* AppFramesListDockPanel() const { return FFramesList; }
  TDockPanel* AppDialogsListDockPanel() const { return FDialogsList; }
  TDockPanel* AppToolsDockPanel() const { return FTools; }
  TDockPanel* AppFilesDockPanel() const { return FFiles; }
  TDockPanel* AppOptionsDockPanel() const { return FOptions; }
  TDockPanel* AppFunctionsDockPanel() const { return FFunctions; }
  TDockPanel* AppResourcesDockPanel() const { return FResources; }
  TDockPanel* AppLanguagesDockPanel() const { return FLanguages; }
  TDockPanel* AppSearchDockPanel() const { return FSearch; }
  TDockPanel* AppDebuggerDockPanel() const { return FDebugger; }
  // The preview of the app, the form inside the debugger panel.
  TAppDebuggerDockForm* AppDebuggerDockForm() const { return FDebuggerForm; }
  // The forms inside the functions, resources, languages and search panels.
  TAppFunctionsDockForm* AppFunctionsDockForm() const { return FFunctionsForm; }
  TAppResourcesDockForm* AppResourcesDockForm() const { return FResourcesForm; }
  TAppLanguagesDockForm* AppLanguagesDockForm() const { return FLanguagesForm; }
  TAppSearchDockForm* AppSearchDockForm() const { return FSearchForm; }
  // The property and style panels, the forms inside their dock panels.
  TAppControlPropsDockForm* AppControlPropsDockForm() const { return FControlPropsForm; }
  TAppControlStyleDockForm* AppControlStyleDockForm() const { return FControlStyleForm; }
  TAppOptionsDockForm* AppOptionsDockForm() const { return FOptionsForm; }
  TAppFilesDockForm* AppFilesDockForm() const { return FFilesForm; }
  // The panel forms of the controls tree, the three lists and the palette.
  TAppControlsDockForm* AppControlsDockForm() const { return FControlsForm; }
  TAppViewsListDockForm* AppViewsListDockForm() const { return FViewsListForm; }
  TAppFramesListDockForm* AppFramesListDockForm() const { return FFramesListForm; }
  TAppDialogsListDockForm* AppDialogsListDockForm() const { return FDialogsListForm; }
  TAppToolsDockForm* AppToolsDockForm() const { return FToolsForm; }

  // The document of a view of the app (null for none), and its design
  // surface (built when asked for).
  TAppViewDesignerModule* ViewDesignerModule(const TViewDocument* View) const;
  TViewDesignerForm* ViewDesigner(const TViewDocument* View) const;
  QList<TAppViewDesignerModule*> ViewDesignerModules() const { return FViewModules; }
  // The captions that hold the app's or a view's name.
  void UpdateCaptions();
  // Every open design surface takes the designer settings in use again.
  void ApplyDesignerSettings();
  // The fourteen panels in the order of their table.
  QList<TDockPanel*> AppPanels() const;

  // A view, events or long-property document of the app: joins the site and
  // is docked as a tabbed document.
  void AddDocumentPanel(TDockPanel* Panel, TDocumentKind Kind) override;
  void RemoveDocumentPanel(TDockPanel* Panel) override;
  bool IsViewDocumentPanel(const QWidget* Control) const;
  bool IsControlEventsPanel(const QWidget* Control) const;
  bool IsControlPropsPanel(const QWidget* Control) const;
  // The site accepts exactly the fourteen panels and the app's documents.
  bool AcceptsDockClient(const QWidget* Control) const;

  // Back to the design layout, then AppLayout.xml when it exists.
  void ApplyDesignLayout();
  bool LoadLayout();
  // Closes the document panels (so they are stored as closed), writes
  // AppLayout.xml and drops the app reference. Runs once; the destructor
  // runs it when nobody did.
  void FormDestroy();

  // True until the functions panel was entered once.
  bool FirstDockEnter() const { return FFirstDockEnter; }

  // ---- What the app's panels and documents tell each other ----------------------
  // The property and style panels show Object (the app itself for nothing);
  // Force refills them even when they show it already.
  void InspectObject(const TDesignObject& Object, bool Force = false) override;
  // Opens, or shows again with its code reloaded, the events editor of
  // Object (a control, a view document or the app).
  void ShowControlCode(const TDesignObject& Object) override;
  // Opens, or shows again with its value reloaded, the long-property editor
  // of PropName of Object.
  void ShowControlProp(const TDesignObject& Object, const QString& PropName, TEditorKind Kind) override;
  void SelectControlsTreeNode(const QString& ControlName) override;
  void ClearControlsTree() override;
  // The open events and long-property editors (null once the host is
  // being destroyed).
  TAppCodeEditors* CodeEditors() const { return FCodeEditors; }

signals:
  void InspectObjectRequested(const TDesignObject& Object, bool Force);
  // The app's plug-in selection changed (written by the options panel):
  // the palette rebuilds its plug-in controls.
  void AppPluginsChanged();
  // The app's debugger panel closed: the preview of App (this app) stops.
  void AppPreviewClosed(TAppModule* App);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Closing the app's document panel while a long operation lets messages
  // through (a compile of this app) would free the document under it: the
  // close asks to cancel the operation and happens once it has ended.
  bool HostPanelCloseQuery();
  TDockPanel* NewPanel(const QString& Name, const QString& Caption, bool Document);
  void LeaveDesignView();
  void AppFilesDockPanelEnter();
  void AppOptionsDockPanelEnter();
  void AppFunctionsDockPanelEnter();
  void AppResourcesDockPanelEnter();
  void AppLanguagesDockPanelEnter();
  void AppSearchDockPanelEnter();
  void AppDebuggerDockPanelEnter();
  void AppDebuggerDockPanelClose();
  // Takes the app document's view notices (OnViewAdd, OnViewRemove,
  // OnControlRemove, OnReferenceChange, OnCurrentViewChange,
  // OnViewsListChange): it sets them, replacing any
  // handler set before, and listens to its ViewRenamed signal once; a null
  // App clears the handlers and the connection on the app held so far.
  void HookApp(TAppModule* App);
  void ViewAdded(TViewDocument* View);
  void ViewRemoving(TViewDocument* View);
  void ControlRemoving(TViewDocument* View, TControlBase* Control);
  // The design surface of View when it was built already; null else.
  TViewDesignerForm* BuiltDesigner(const TViewDocument* View) const;
  void CurrentViewChanged(TViewDocument* View, bool UpdateDocks);
  void ViewsListChanged();
  void ControlsChanged(TViewDocument* View);

  TAppModule* FAppModuleRef = nullptr;
  TDockSite* FAppDockSite;
  TAppCodeEditors* FCodeEditors = nullptr;
  bool FFirstDockEnter = true;
  bool FDestroyed = false;

  TDockPanel* FViewsList;
  TDockPanel* FViewControls;
  TDockPanel* FControlProps;
  TDockPanel* FControlStyle;
  TDockPanel* FFramesList;
  TDockPanel* FDialogsList;
  TDockPanel* FTools;
  TDockPanel* FFiles;
  TDockPanel* FOptions;
  TDockPanel* FFunctions;
  TDockPanel* FResources;
  TDockPanel* FLanguages;
  TDockPanel* FSearch;
  TDockPanel* FDebugger;
  TAppDebuggerDockForm* FDebuggerForm = nullptr;
  TAppControlsDockForm* FControlsForm = nullptr;
  TAppViewsListDockForm* FViewsListForm = nullptr;
  TAppFramesListDockForm* FFramesListForm = nullptr;
  TAppDialogsListDockForm* FDialogsListForm = nullptr;
  TAppToolsDockForm* FToolsForm = nullptr;
  QList<TAppViewDesignerModule*> FViewModules;
  TAppFunctionsDockForm* FFunctionsForm = nullptr;
  TAppResourcesDockForm* FResourcesForm = nullptr;
  TAppLanguagesDockForm* FLanguagesForm = nullptr;
  TAppSearchDockForm* FSearchForm = nullptr;
  TAppControlPropsDockForm* FControlPropsForm = nullptr;
  TAppControlStyleDockForm* FControlStyleForm = nullptr;
  TAppOptionsDockForm* FOptionsForm = nullptr;
  TAppFilesDockForm* FFilesForm = nullptr;
  // The app's document panel in the main window that holds this host.
  QPointer<TDockPanel> FHostPanel;

  QList<QPointer<TDockPanel>> FViewDocumentPanels;
  QList<QPointer<TDockPanel>> FControlEventsPanels;
  QList<QPointer<TDockPanel>> FControlPropsPanels;
};

} // namespace Vantaro::Designtime
