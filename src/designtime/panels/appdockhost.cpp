#include "designtime/panels/appdockhost.h"

#include "designtime/controls/viewcontrols.h"
#include "designtime/designer/designcontrolwidget.h"
#include "designtime/designer/viewdesignerform.h"
#include "designtime/designer/viewdesignermodule.h"
#include "designtime/panels/controlstreeform.h"
#include "designtime/panels/appfunctionspanel.h"
#include "designtime/panels/applanguagespanel.h"
#include "designtime/panels/appresourcespanel.h"
#include "designtime/panels/appsearchpanel.h"
#include "designtime/panels/controlpropsdockform.h"
#include "designtime/panels/controlstyledockform.h"
#include "designtime/panels/appfilespanel.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/designer/appcodeeditors.h"
#include "designtime/panels/debuggerpanel.h"
#include "designtime/panels/toolsform.h"
#include "designtime/panels/viewslistforms.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/openapps.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/programcommands.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QCloseEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

bool ListContains(const QList<QPointer<TDockPanel>>& List, const QWidget* Control)
{
  if (!Control)
    return false;
  for (const QPointer<TDockPanel>& panel : List)
    if (panel.data() == Control)
      return true;
  return false;
}

} // namespace OWN
} // namespace

TAppMainDockForm::TAppMainDockForm(QWidget* Parent) : TAppDesignerHost(Parent)
{
  setWindowFlags(Qt::Widget);
  setObjectName(QStringLiteral("AppMainDockForm"));
  FAppDockSite = new TDockSite(this, QStringLiteral("AppDockSite"));

  FViewsList = NewPanel(QStringLiteral("AppViewsListDockPanel"), Shared::Translate(QStringLiteral("Views")), false);
  FViewControls = NewPanel(QStringLiteral("AppViewControlsDockPanel"), Shared::Translate(QStringLiteral("Controls")), false);
  FControlProps =
      NewPanel(QStringLiteral("AppControlPropsDockPanel"), Shared::Translate(QStringLiteral("Properties")), false);
  FControlStyle = NewPanel(QStringLiteral("AppControlStyleDockPanel"), Shared::Translate(QStringLiteral("Style")), false);
  FFramesList = NewPanel(QStringLiteral("AppFramesListDockPanel"), Shared::Translate(QStringLiteral("Frames")), false);
  FDialogsList = NewPanel(QStringLiteral("AppDialogsListDockPanel"), Shared::Translate(QStringLiteral("Dialogs")), false);
  FTools = NewPanel(QStringLiteral("AppToolsDockPanel"), Shared::Translate(QStringLiteral("Tools")), false);
  FFiles = NewPanel(QStringLiteral("AppFilesDockPanel"), Shared::Translate(QStringLiteral("App Files")), true);
  FOptions = NewPanel(QStringLiteral("AppOptionsDockPanel"), Shared::Translate(QStringLiteral("Options")), true);
  FFunctions = NewPanel(QStringLiteral("AppFunctionsDockPanel"), Shared::Translate(QStringLiteral("App Functions")), true);
  FResources = NewPanel(QStringLiteral("AppResourcesDockPanel"), Shared::Translate(QStringLiteral("App resources")), true);
  FLanguages = NewPanel(QStringLiteral("AppLanguagesDockPanel"), Shared::Translate(QStringLiteral("App languages")), true);
  FSearch = NewPanel(QStringLiteral("AppSearchDockPanel"), Shared::Translate(QStringLiteral("App Search")), true);
  FDebugger = NewPanel(QStringLiteral("AppDebuggerDockPanel"), Shared::Translate(QStringLiteral("Debugger")), true);

  // The design layout: the lists and the palette on the left, the controls
  // tree and the inspectors on the right, the documents (closed) between.
  // Split first, tabify after: a panel split against a tab group would
  // join the group instead.
  FAppDockSite->AddPanel(FViewsList, Qt::LeftDockWidgetArea);
  FAppDockSite->AddPanel(FTools, Qt::LeftDockWidgetArea);
  splitDockWidget(FViewsList, FTools, Qt::Vertical);
  FAppDockSite->AddPanel(FFramesList, Qt::LeftDockWidgetArea);
  FAppDockSite->AddPanel(FDialogsList, Qt::LeftDockWidgetArea);
  FAppDockSite->TabifyPanels(FViewsList, FFramesList);
  FAppDockSite->TabifyPanels(FFramesList, FDialogsList);
  FAppDockSite->AddPanel(FViewControls, Qt::RightDockWidgetArea);
  FAppDockSite->AddPanel(FControlProps, Qt::RightDockWidgetArea);
  FAppDockSite->AddPanel(FControlStyle, Qt::RightDockWidgetArea);
  splitDockWidget(FViewControls, FControlProps, Qt::Vertical);
  FAppDockSite->TabifyPanels(FControlProps, FControlStyle);
  FViewsList->raise();
  FControlProps->raise();
  const QList<TDockPanel*> documents = {FFiles, FOptions, FFunctions, FResources, FLanguages, FSearch, FDebugger};
  for (TDockPanel* panel : documents) {
    panel->hide();
    FAppDockSite->AddPanel(panel);
    if (panel != documents.constFirst())
      FAppDockSite->TabifyPanels(documents.constFirst(), panel);
  }
  FAppDockSite->StoreDesignLayout();

  FFiles->OnEnter = [this](TDockPanel*) { AppFilesDockPanelEnter(); };
  FOptions->OnEnter = [this](TDockPanel*) { AppOptionsDockPanelEnter(); };
  FFunctions->OnEnter = [this](TDockPanel*) { AppFunctionsDockPanelEnter(); };
  FResources->OnEnter = [this](TDockPanel*) { AppResourcesDockPanelEnter(); };
  FLanguages->OnEnter = [this](TDockPanel*) { AppLanguagesDockPanelEnter(); };
  FSearch->OnEnter = [this](TDockPanel*) { AppSearchDockPanelEnter(); };
  FDebugger->OnEnter = [this](TDockPanel*) { AppDebuggerDockPanelEnter(); };
  FDebugger->OnClose = [this](TDockPanel*) { AppDebuggerDockPanelClose(); };

  // The preview replaces the debugger panel's empty page.
  FDebuggerForm = new TAppDebuggerDockForm(FDebugger);
  SetPanelForm(FDebugger, FDebuggerForm);
  FControlsForm = new TAppControlsDockForm(this, FViewControls);
  SetPanelForm(FViewControls, FControlsForm);
  FViewsListForm = new TAppViewsListDockForm(this, FViewsList);
  SetPanelForm(FViewsList, FViewsListForm);
  FFramesListForm = new TAppFramesListDockForm(this, FFramesList);
  SetPanelForm(FFramesList, FFramesListForm);
  FDialogsListForm = new TAppDialogsListDockForm(this, FDialogsList);
  SetPanelForm(FDialogsList, FDialogsListForm);
  FToolsForm = new TAppToolsDockForm(this, FTools);
  SetPanelForm(FTools, FToolsForm);
  connect(this, &TAppMainDockForm::ViewControlsChanged, this, &TAppMainDockForm::ControlsChanged);
  FFunctionsForm = new TAppFunctionsDockForm(FFunctions);
  SetPanelForm(FFunctions, FFunctionsForm);
  FResourcesForm = new TAppResourcesDockForm(FResources);
  SetPanelForm(FResources, FResourcesForm);
  FLanguagesForm = new TAppLanguagesDockForm(FLanguages);
  SetPanelForm(FLanguages, FLanguagesForm);
  FSearchForm = new TAppSearchDockForm(FSearch);
  SetPanelForm(FSearch, FSearchForm);
  // The inspectors follow this host's notices (InspectObject,
  // ObjectValuesChanged, ObjectRemoving).
  FControlPropsForm = new TAppControlPropsDockForm(this, FControlProps);
  SetPanelForm(FControlProps, FControlPropsForm);
  FControlStyleForm = new TAppControlStyleDockForm(this, FControlStyle);
  SetPanelForm(FControlStyle, FControlStyleForm);
  FOptionsForm = new TAppOptionsDockForm(this, FOptions);
  SetPanelForm(FOptions, FOptionsForm);
  connect(FOptionsForm, &TAppOptionsDockForm::AppPluginsChanged, this, &TAppMainDockForm::AppPluginsChanged);
  // A changed plug-in selection changes what the palette offers.
  connect(this, &TAppMainDockForm::AppPluginsChanged, FToolsForm, &TAppToolsDockForm::ResetAppControls);
  // Values the app took elsewhere show in the options the user did not edit.
  connect(this, &TAppMainDockForm::ObjectValuesChanged, FOptionsForm, [this](const TDesignObject& Object) {
    if (Object.Kind() == TDesignObject::TKind::App && Object.App() == FAppModuleRef)
      FOptionsForm->ReloadUntouched();
  });
  FFilesForm = new TAppFilesDockForm(FFiles);
  SetPanelForm(FFiles, FFilesForm);

  FCodeEditors = new TAppCodeEditors(this);

  FHostPanel = qobject_cast<TDockPanel*>(Parent);
  if (FHostPanel)
    FHostPanel->installEventFilter(this);
  // No dragging state to track: a floating panel always stays a window of
  // this host and can dock back only into it.
}

TAppMainDockForm::~TAppMainDockForm() { FormDestroy(); }

void TAppMainDockForm::SetAppModuleRef(TAppModule* App)
{
  if (FAppModuleRef && FAppModuleRef != App) {
    HookApp(nullptr);
    FAppModuleRef->OnBeforeSave = nullptr;
  }
  FAppModuleRef = App;
  if (FDebuggerForm)
    FDebuggerForm->SetAppModuleRef(App);
  FControlsForm->SetAppModuleRef(App);
  FViewsListForm->SetAppModuleRef(App);
  FFramesListForm->SetAppModuleRef(App);
  FDialogsListForm->SetAppModuleRef(App);
  FToolsForm->SetAppModuleRef(App);
  FFunctionsForm->SetAppModuleRef(App);
  FResourcesForm->SetAppModuleRef(App);
  FLanguagesForm->SetAppModuleRef(App);
  FSearchForm->SetAppModuleRef(App);
  FOptionsForm->SetAppModuleRef(App);
  FFilesForm->SetAppModuleRef(App);
  // Edits the options panel holds are part of the app (they marked it
  // modified): every write of the project file takes them, and so the
  // name typed into the search panel's result editor.
  if (App)
    App->OnBeforeSave = [this](TAppModule*) {
      FOptionsForm->StoreOptions();
      FSearchForm->CommitEdit();
    };
  for (TAppInspectorForm* Form : {static_cast<TAppInspectorForm*>(FControlPropsForm),
                                  static_cast<TAppInspectorForm*>(FControlStyleForm)}) {
    Form->SetAppModuleRef(App);
    // A new app shows itself until something else is inspected.
    if (App)
      Form->UpdateData(App, true);
  }
  if (App)
    HookApp(App);
}

void TAppMainDockForm::HookApp(TAppModule* App)
{
  if (!App) {
    // The documents go before the app that owns their views.
    qDeleteAll(FViewModules);
    FViewModules.clear();
    if (FAppModuleRef) {
      FAppModuleRef->OnViewAdd = nullptr;
      FAppModuleRef->OnViewRemove = nullptr;
      FAppModuleRef->OnControlRemove = nullptr;
      FAppModuleRef->OnReferenceChange = nullptr;
      FAppModuleRef->OnCurrentViewChange = nullptr;
      FAppModuleRef->OnViewsListChange = nullptr;
      disconnect(FAppModuleRef, &TAppModule::ViewRenamed, this, nullptr);
    }
    return;
  }
  App->OnViewAdd = [this](TAppModule*, TViewDocument* View) { ViewAdded(View); };
  App->OnViewRemove = [this](TAppModule*, TViewDocument* View) { ViewRemoving(View); };
  App->OnControlRemove = [this](TAppModule*, TViewDocument* View, TControlBase* Control) {
    ControlRemoving(View, Control);
  };
  App->OnReferenceChange = [this](TAppModule* Sender, TControlBase* Control) {
    if (TViewDesignerForm* Designer = BuiltDesigner(Sender->ViewOfControl(Control)))
      Designer->SyncControlWidget(Control);
    emit ObjectValuesChanged(Control);
  };
  App->OnCurrentViewChange = [this](TAppModule*, TViewDocument* View, bool UpdateDocks) {
    CurrentViewChanged(View, UpdateDocks);
  };
  App->OnViewsListChange = [this](TAppModule*) { ViewsListChanged(); };
  // Hooking the same app again must not hear each rename twice.
  disconnect(App, &TAppModule::ViewRenamed, this, nullptr);
  connect(App, &TAppModule::ViewRenamed, this, [this] {
    UpdateCaptions();
    ViewsListChanged();
  });
  for (const auto& View : App->ViewsList())
    ViewAdded(View.get());
}

TAppViewDesignerModule* TAppMainDockForm::ViewDesignerModule(const TViewDocument* View) const
{
  for (TAppViewDesignerModule* Module : FViewModules)
    if (Module->View() == View)
      return Module;
  return nullptr;
}

TViewDesignerForm* TAppMainDockForm::ViewDesigner(const TViewDocument* View) const
{
  TAppViewDesignerModule* Module = ViewDesignerModule(View);
  return Module ? Module->DesignerForm() : nullptr;
}

void TAppMainDockForm::ViewAdded(TViewDocument* View)
{
  if (ViewDesignerModule(View))
    return;
  auto* Module = new TAppViewDesignerModule(FAppModuleRef, View, this);
  FViewModules.append(Module);
  FViewDocumentPanels.append(Module->DockPanel());
  FAppDockSite->AddPanel(Module->DockPanel());
}

void TAppMainDockForm::ViewRemoving(TViewDocument* View)
{
  // Whatever shows a control of the view or the view lets go of it first.
  View->Controls.ForEachControl([this](TControlBase* Control) { emit ObjectRemoving(Control); });
  emit ObjectRemoving(View);
  TAppViewDesignerModule* Module = ViewDesignerModule(View);
  if (!Module)
    return;
  FViewModules.removeAll(Module);
  delete Module;
}

void TAppMainDockForm::ControlRemoving(TViewDocument* View, TControlBase* Control)
{
  // Whatever shows the control or a control inside it lets go first.
  ForSelfAndInside(Control, [this](TControlBase* Each) { emit ObjectRemoving(Each); });
  if (TViewDesignerForm* Designer = BuiltDesigner(View))
    Designer->RemoveControlWidgets(Control);
}

TViewDesignerForm* TAppMainDockForm::BuiltDesigner(const TViewDocument* View) const
{
  TAppViewDesignerModule* Module = View ? ViewDesignerModule(View) : nullptr;
  return Module && Module->HasDesignerForm() ? Module->DesignerForm() : nullptr;
}

void TAppMainDockForm::CurrentViewChanged(TViewDocument* View, bool UpdateDocks)
{
  ViewsListChanged();
  // The tree follows the current view also when the panels are not asked
  // to (the start view of an app just opened).
  FControlsForm->UpdateData();
  if (UpdateDocks)
    InspectObject(View);
  TAppViewDesignerModule* Module = ViewDesignerModule(View);
  if (!Module || !Module->DockPanel())
    return;
  TDockPanel* Panel = Module->DockPanel();
  if (Panel->Tag() == TDockingUtils::DockedAsDocumentTag)
    Panel->Show();
  else
    TDockingUtils::DockAsTabbedDoc(FAppDockSite, Panel);
}

void TAppMainDockForm::ViewsListChanged()
{
  FViewsListForm->UpdateData();
  FFramesListForm->UpdateData();
  FDialogsListForm->UpdateData();
}

void TAppMainDockForm::ControlsChanged(TViewDocument* View)
{
  if (TViewDesignerForm* Designer = BuiltDesigner(View))
    View->Controls.ForEachControl([Designer](TControlBase* Control) { Designer->SyncControlWidget(Control); });
  if (FAppModuleRef && FAppModuleRef->CurrentView() == View)
    FControlsForm->UpdateData();
}

void TAppMainDockForm::UpdateCaptions()
{
  for (TAppViewDesignerModule* Module : FViewModules)
    Module->UpdateCaption();
  emit AppCaptionsChanged();
}

void TAppMainDockForm::ApplyDesignerSettings()
{
  for (TAppViewDesignerModule* Module : FViewModules)
    if (Module->HasDesignerForm())
      Module->DesignerForm()->ApplyDesignerSettings();
}

bool TAppMainDockForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FHostPanel && Event->type() == QEvent::Close && !HostPanelCloseQuery()) {
    Event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(Watched, Event);
}

bool TAppMainDockForm::HostPanelCloseQuery()
{
  // Only this app's runs are in the way: another app's run works on nothing
  // this close frees, so it is neither asked about nor cancelled.
  const QObject* app = FAppModuleRef;
  TBusyOperations* busy = ProgramCommands() ? ProgramCommands()->BusyOperations() : nullptr;
  if (!busy || !app || !busy->IsBusy(app))
    return true;
  const QString question =
      Shared::Format(Shared::Translate(QStringLiteral("%s is still running. Do you want to cancel it and close the app?")),
                     {busy->Captions(app).join(QStringLiteral(", "))});
  if (MessageDlg().Confirm(question, Shared::TMsgDlgBtn::No) && busy->IsBusy(app)) {
    const QPointer<TDockPanel> panel = FHostPanel;
    // Closed for real once nothing of this app's runs is on the stack any
    // more; the close asks about unsaved changes then, as usual.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(busy, &TBusyOperations::OwnerFinished, FHostPanel.data(),
                          [panel, app, connection](const QObject* Owner) {
                            if (Owner != app)
                              return;
                            QObject::disconnect(*connection);
                            QTimer::singleShot(0, panel.data(), [panel] {
                              if (panel)
                                panel->Close();
                            });
                          });
    busy->CancelAll(app);
  }
  return false;
}

TDockPanel* TAppMainDockForm::NewPanel(const QString& Name, const QString& Caption, bool Document)
{
  auto* panel = new TDockPanel(Name, Caption, Document ? TDockClientKind::Document : TDockClientKind::Tool, this);
  // The panel forms of the app come with their app document; until then
  // each panel holds an empty page of its own.
  auto* page = new QWidget(panel);
  page->setObjectName(Name + QStringLiteral("Page"));
  page->setAutoFillBackground(true);
  page->setBackgroundRole(QPalette::Base);
  panel->setWidget(page);
  return panel;
}

TAppMainDockForm* TAppMainDockForm::OfApp(const TAppModule* App)
{
  const auto* forms = dynamic_cast<const IOpenAppForms*>(OpenApps());
  return forms ? forms->DockFormOf(App) : nullptr;
}

void TAppMainDockForm::SelectControlsTreeNode(const QString& ControlName)
{
  if (FControlsForm)
    FControlsForm->SelectNode(ControlName);
}

void TAppMainDockForm::ClearControlsTree()
{
  if (FControlsForm)
    FControlsForm->ClearData();
}

void TAppMainDockForm::InspectObject(const TDesignObject& Object, bool Force)
{
  emit InspectObjectRequested(Object.IsNull() ? TDesignObject(FAppModuleRef) : Object, Force);
}

void TAppMainDockForm::ShowControlCode(const TDesignObject& Object)
{
  if (FCodeEditors)
    FCodeEditors->ShowControlCode(Object);
}

void TAppMainDockForm::ShowControlProp(const TDesignObject& Object, const QString& PropName, TEditorKind Kind)
{
  if (FCodeEditors)
    FCodeEditors->ShowControlProp(Object, PropName, Kind);
}

QList<TDockPanel*> TAppMainDockForm::AppPanels() const
{
  return {FViewsList, FViewControls, FControlProps, FControlStyle, FFramesList, FDialogsList, FTools,
          FFiles,     FOptions,      FFunctions,    FResources,    FLanguages,  FSearch,      FDebugger};
}

void TAppMainDockForm::AddDocumentPanel(TDockPanel* Panel, TDocumentKind Kind)
{
  if (!Panel)
    return;
  QList<QPointer<TDockPanel>>& list = Kind == TDocumentKind::ViewDocument    ? FViewDocumentPanels
                                      : Kind == TDocumentKind::ControlEvents ? FControlEventsPanels
                                                                             : FControlPropsPanels;
  if (!OWN::ListContains(list, Panel))
    list.append(Panel);
  TDockingUtils::DockAsTabbedDoc(FAppDockSite, Panel);
}

void TAppMainDockForm::RemoveDocumentPanel(TDockPanel* Panel)
{
  for (QList<QPointer<TDockPanel>>* list : {&FViewDocumentPanels, &FControlEventsPanels, &FControlPropsPanels})
    list->removeAll(Panel);
  FAppDockSite->RemovePanel(Panel);
}

bool TAppMainDockForm::IsViewDocumentPanel(const QWidget* Control) const
{
  return OWN::ListContains(FViewDocumentPanels, Control);
}

bool TAppMainDockForm::IsControlEventsPanel(const QWidget* Control) const
{
  return OWN::ListContains(FControlEventsPanels, Control);
}

bool TAppMainDockForm::IsControlPropsPanel(const QWidget* Control) const
{
  return OWN::ListContains(FControlPropsPanels, Control);
}

bool TAppMainDockForm::AcceptsDockClient(const QWidget* Control) const
{
  for (const TDockPanel* panel : AppPanels())
    if (panel == Control)
      return true;
  return IsViewDocumentPanel(Control) || IsControlEventsPanel(Control) || IsControlPropsPanel(Control);
}

void TAppMainDockForm::ApplyDesignLayout()
{
  FAppDockSite->ApplyDesignLayout();
  // The design layout was stored while the host had no size, nor had its
  // side panels: restored as it is, it squeezes them to their minimum. They
  // take the widths a host gives them when it lays itself out (their forms'
  // size hints) and share each side evenly.
  const auto widest = [](std::initializer_list<TDockPanel*> Panels) {
    int width = 0;
    for (const TDockPanel* panel : Panels)
      width = qMax(width, panel->sizeHint().width());
    return width;
  };
  resizeDocks({FViewsList, FViewControls},
              {widest({FViewsList, FTools, FFramesList, FDialogsList}), widest({FViewControls, FControlProps, FControlStyle})},
              Qt::Horizontal);
  const int half = qMax(height() / 2, 100);
  resizeDocks({FViewsList, FTools, FViewControls, FControlProps}, {half, half, half, half}, Qt::Vertical);
}

bool TAppMainDockForm::LoadLayout()
{
  const QString path = Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile();
  return QFile::exists(path) && FAppDockSite->LoadFromFile(path);
}

void TAppMainDockForm::FormDestroy()
{
  if (FDestroyed)
    return;
  FDestroyed = true;
  // The editors go first: they hold objects of the app and panels of the site.
  delete FCodeEditors;
  FCodeEditors = nullptr;
  for (TDockPanel* panel : {FFiles, FOptions, FFunctions, FLanguages, FResources, FSearch, FDebugger})
    panel->Close();
  // The view documents are not part of the layout: they come with the app.
  for (TAppViewDesignerModule* Module : FViewModules)
    if (Module->DockPanel())
      Module->DockPanel()->hide();
  FAppDockSite->SaveToFile(Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile());
  SetAppModuleRef(nullptr);
}

void TAppMainDockForm::LeaveDesignView()
{
  if (CurrentApp())
    CurrentApp()->InDesignView = false;
}

void TAppMainDockForm::AppFilesDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppOptionsDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppSearchDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppDebuggerDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppLanguagesDockPanelEnter()
{
  if (!CurrentApp())
    return;
  LeaveDesignView();
  // Views, controls and resources may have changed elsewhere meanwhile.
  FLanguagesForm->RefreshAppLanguageData();
}

void TAppMainDockForm::AppResourcesDockPanelEnter()
{
  // The design-view flag stays as it is.
  if (!CurrentApp())
    return;
  FResourcesForm->SetResourceByQueriedResource();
}

void TAppMainDockForm::AppFunctionsDockPanelEnter()
{
  if (!CurrentApp())
    return;
  LeaveDesignView();
  // The first entry comes with the first showing, which selects and loads
  // by itself.
  if (!FFirstDockEnter && FFunctionsForm->CodeEditorIsCreated()) {
    FFunctionsForm->SetFunctionByQueriedFunction();
    FFunctionsForm->ResetEditorJavaScriptMetadata();
  }
  FFirstDockEnter = false;
}

void TAppMainDockForm::AppDebuggerDockPanelClose()
{
  // Only the preview of this app: closing another app's (hidden) debugger
  // panel, as closing that app does, leaves this preview alone.
  if (FAppModuleRef)
    emit AppPreviewClosed(FAppModuleRef);
}

} // namespace Vantaro::Designtime
