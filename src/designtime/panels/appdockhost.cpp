#include "designtime/panels/appdockhost.h"

#include "designtime/designer/appcodeeditors.h"
#include "designtime/panels/debuggerpanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/busyoperations.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/shell/dockutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/shell/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QCloseEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace Vantaro::Designtime {

using Shared::Translate;

namespace {

bool ListContains(const QList<QPointer<TDockPanel>>& List, const QWidget* Control)
{
  if (!Control)
    return false;
  for (const QPointer<TDockPanel>& panel : List)
    if (panel.data() == Control)
      return true;
  return false;
}

} // namespace

TAppMainDockForm::TAppMainDockForm(QWidget* Parent) : QMainWindow(Parent)
{
  setWindowFlags(Qt::Widget);
  setObjectName(QStringLiteral("AppMainDockForm"));
  FAppDockSite = new TDockSite(this, QStringLiteral("AppDockSite"));

  FViewsList = NewPanel(QStringLiteral("AppViewsListDockPanel"), Translate(QStringLiteral("Views")), false);
  FViewControls = NewPanel(QStringLiteral("AppViewControlsDockPanel"), Translate(QStringLiteral("Controls")), false);
  FControlProps =
      NewPanel(QStringLiteral("AppControlPropsDockPanel"), Translate(QStringLiteral("Properties")), false);
  FControlStyle = NewPanel(QStringLiteral("AppControlStyleDockPanel"), Translate(QStringLiteral("Style")), false);
  FFramesList = NewPanel(QStringLiteral("AppFramesListDockPanel"), Translate(QStringLiteral("Frames")), false);
  FDialogsList = NewPanel(QStringLiteral("AppDialogsListDockPanel"), Translate(QStringLiteral("Dialogs")), false);
  FTools = NewPanel(QStringLiteral("AppToolsDockPanel"), Translate(QStringLiteral("Tools")), false);
  FFiles = NewPanel(QStringLiteral("AppFilesDockPanel"), Translate(QStringLiteral("App Files")), true);
  FOptions = NewPanel(QStringLiteral("AppOptionsDockPanel"), Translate(QStringLiteral("Options")), true);
  FFunctions = NewPanel(QStringLiteral("AppFunctionsDockPanel"), Translate(QStringLiteral("App Functions")), true);
  FResources = NewPanel(QStringLiteral("AppResourcesDockPanel"), Translate(QStringLiteral("App resources")), true);
  FLanguages = NewPanel(QStringLiteral("AppLanguagesDockPanel"), Translate(QStringLiteral("App languages")), true);
  FSearch = NewPanel(QStringLiteral("AppSearchDockPanel"), Translate(QStringLiteral("App Search")), true);
  FDebugger = NewPanel(QStringLiteral("AppDebuggerDockPanel"), Translate(QStringLiteral("Debugger")), true);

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
  if (App && App != FAppModuleRef)
    ListenToApp(App);
  FAppModuleRef = App;
  if (FDebuggerForm)
    FDebuggerForm->SetAppModuleRef(App);
}

void TAppMainDockForm::ListenToApp(TAppModule* App)
{
  // The model has one handler per notice: each is chained after the one
  // set before, and reaches this host only while it holds that app.
  const QPointer<TAppMainDockForm> self(this);
  const auto holds = [self](const TAppModule* Sender) { return self && self->FAppModuleRef == Sender; };
  auto viewRemove = App->OnViewRemove;
  App->OnViewRemove = [holds, self, viewRemove](TAppModule* Sender, TViewDocument* View) {
    if (holds(Sender))
      emit self->ObjectRemoving(TDesignObject(View));
    if (viewRemove)
      viewRemove(Sender, View);
  };
  auto captionsChange = App->OnCaptionsChange;
  App->OnCaptionsChange = [holds, self, captionsChange](TAppModule* Sender) {
    if (holds(Sender))
      emit self->CaptionsChanged();
    if (captionsChange)
      captionsChange(Sender);
  };
  auto viewRename = App->OnViewRename;
  App->OnViewRename = [holds, self, viewRename](TAppModule* Sender, TViewDocument* View, const QString& OldName) {
    if (holds(Sender))
      emit self->CaptionsChanged();
    if (viewRename)
      viewRename(Sender, View, OldName);
  };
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
  TBusyOperations* busy = VtIdeMainForm ? VtIdeMainForm->BusyOperations() : nullptr;
  if (!busy || !busy->IsBusy())
    return true;
  const QString question =
      Shared::Format(Translate(QStringLiteral("%s is still running. Do you want to cancel it and close the app?")),
                     {busy->Captions().join(QStringLiteral(", "))});
  if (MessageDlg().Confirm(question, Shared::TMsgDlgBtn::No) && busy->IsBusy()) {
    const QPointer<TDockPanel> panel = FHostPanel;
    // Closed for real once nothing of the operation is on the stack any
    // more; the close asks about unsaved changes then, as usual.
    connect(
        busy, &TBusyOperations::Finished, FHostPanel.data(),
        [panel] { QTimer::singleShot(0, panel.data(), [panel] { if (panel) panel->Close(); }); },
        Qt::SingleShotConnection);
    busy->CancelAll();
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

void TAppMainDockForm::SetPanelForm(TDockPanel* Panel, QWidget* Form)
{
  QWidget* old = Panel->widget();
  Panel->setWidget(Form);
  delete old;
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
  if (!ListContains(list, Panel))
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
  return ListContains(FViewDocumentPanels, Control);
}

bool TAppMainDockForm::IsControlEventsPanel(const QWidget* Control) const
{
  return ListContains(FControlEventsPanels, Control);
}

bool TAppMainDockForm::IsControlPropsPanel(const QWidget* Control) const
{
  return ListContains(FControlPropsPanels, Control);
}

bool TAppMainDockForm::AcceptsDockClient(const QWidget* Control) const
{
  for (const TDockPanel* panel : AppPanels())
    if (panel == Control)
      return true;
  return IsViewDocumentPanel(Control) || IsControlEventsPanel(Control) || IsControlPropsPanel(Control);
}

void TAppMainDockForm::ApplyDesignLayout() { FAppDockSite->ApplyDesignLayout(); }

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
  FAppDockSite->SaveToFile(Shared::TProgramPaths::GetAppDockPanelsLayoutConfigFile());
  SetAppModuleRef(nullptr);
}

void TAppMainDockForm::LeaveDesignView()
{
  if (AppsModule && AppsModule->CurrentApp())
    AppsModule->CurrentApp()->InDesignView = false;
}

void TAppMainDockForm::AppFilesDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppOptionsDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppSearchDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppDebuggerDockPanelEnter() { LeaveDesignView(); }

void TAppMainDockForm::AppLanguagesDockPanelEnter()
{
  // The languages panel refreshes its data here once it exists.
  LeaveDesignView();
}

void TAppMainDockForm::AppResourcesDockPanelEnter()
{
  // The resources panel re-selects the asked-for resource here once it
  // exists; the design-view flag stays as it is.
}

void TAppMainDockForm::AppFunctionsDockPanelEnter()
{
  if (!AppsModule || !AppsModule->CurrentApp())
    return;
  LeaveDesignView();
  // From the second entry on, the functions panel re-selects the asked-for
  // function and rebuilds its editor's metadata (once the panel exists).
  FFirstDockEnter = false;
}

void TAppMainDockForm::AppDebuggerDockPanelClose()
{
  // Only the preview of this app: closing another app's (hidden) debugger
  // panel, as closing that app does, leaves this preview alone.
  if (VtIdeMainForm && FAppModuleRef)
    VtIdeMainForm->CompileCommands()->StopAppOf(FAppModuleRef);
}

} // namespace Vantaro::Designtime
