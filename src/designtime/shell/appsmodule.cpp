#include "designtime/shell/appsmodule.h"

#include "designtime/controls/controlbase.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/panels/appdockhost.h"
#include "designtime/panels/appfilespanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/appprompts.h"
#include "designtime/shell/compilecommands.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/messagespanel.h"
#include "designtime/widgets/progresswindow.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>

#include <algorithm>
#include <cerrno>

namespace Vantaro::Designtime {

TAppsModule* AppsModule = nullptr;

bool TAppSaveDialog::Execute()
{
  QFileDialog dialog(QApplication::activeWindow(), Shared::Translate(QStringLiteral("Save app")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Save app")));
  dialog.setNameFilter(Shared::Translate(QStringLiteral("App files")) + QStringLiteral(" (*.kov)"));
  dialog.setDefaultSuffix(QStringLiteral("kov"));
  dialog.selectFile(FFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  FFileName = dialog.selectedFiles().constFirst();
  return true;
}

TAppsModule::TAppsModule(TDockSite* MainDockSite, TBusyOperations* Busy, IAppPrompts* Prompts, QObject* Parent)
    : QObject(Parent), FMainDockSite(MainDockSite), FBusy(Busy), FPrompts(Prompts)
{
  AppsModule = this;
  SetOpenApps(this);
  // Choosing an app's tab makes that app the one worked on: its panels are
  // the ones shown, and the app commands and the Run commands act on it.
  // The focus cannot say so: it stays on the widget of the app left (the
  // tab bar takes none), or moves on from that hidden widget, which is no
  // entering of the app shown (TDockSite::FocusChanged).
  if (FMainDockSite)
    connect(FMainDockSite->DocumentArea(), &QMainWindow::tabifiedDockWidgetActivated, this,
            [this](QDockWidget* Panel) {
              if (TAppModule* shown = AppOfDockPanel(Panel))
                AppShown(shown);
            });
}

TAppsModule::~TAppsModule()
{
  // Windows first: they hold references to their documents.
  while (!FAppsList.empty())
    RemoveApp(FAppsList.back()->App.get());
  if (AppsModule == this)
    AppsModule = nullptr;
  WithdrawOpenApps(this);
}

QList<TAppModule*> TAppsModule::AppsList() const
{
  QList<TAppModule*> result;
  for (const auto& entry : FAppsList)
    result.append(entry->App.get());
  return result;
}

TAppsModule::TOpenApp* TAppsModule::Find(const TAppModule* App) const
{
  if (!App)
    return nullptr;
  for (const auto& entry : FAppsList)
    if (entry->App.get() == App)
      return entry.get();
  return nullptr;
}

TDockPanel* TAppsModule::DockPanelOf(const TAppModule* App) const
{
  const TOpenApp* entry = Find(App);
  return entry ? entry->DockPanel.data() : nullptr;
}

TAppMainDockForm* TAppsModule::DockFormOf(const TAppModule* App) const
{
  const TOpenApp* entry = Find(App);
  return entry ? entry->DockForm.data() : nullptr;
}

TAppModule* TAppsModule::AppOfDockPanel(const QWidget* Panel) const
{
  if (!Panel)
    return nullptr;
  for (const auto& entry : FAppsList)
    if (entry->DockPanel.data() == Panel)
      return entry->App.get();
  return nullptr;
}

void TAppsModule::WriteCurrentApp(TAppModule* App)
{
  FCurrentApp = App;
  if (TOpenApp* entry = Find(App))
    entry->LastCurrent = ++FCurrentAppWrites;
}

TAppModule* TAppsModule::WorkingApp() const
{
  if (FCurrentApp)
    return FCurrentApp;
  const TOpenApp* last = nullptr;
  for (const auto& entry : FAppsList)
    if (!last || entry->LastCurrent > last->LastCurrent)
      last = entry.get();
  return last ? last->App.get() : nullptr;
}

void TAppsModule::AppShown(TAppModule* App)
{
  // Entering an app, or choosing its tab, while a program panel had the
  // focus makes it current again, as entering one of its documents does.
  if (!FCurrentApp)
    WriteCurrentApp(App);
  else
    SetCurrentApp(App);
}

void TAppsModule::SetCurrentApp(TAppModule* App)
{
  if (!FCurrentApp || !App || App == FCurrentApp || !Find(App))
    return;
  WriteCurrentApp(App);
  if (TDockPanel* panel = DockPanelOf(App))
    panel->Show();
  UpdateAppInfo();
}

void TAppsModule::UpdateAppInfo()
{
  if (FAppsList.empty()) {
    FAppCreationCount = 0;
    return;
  }
  if (!FCurrentApp)
    return;
  if (TAppMainDockForm* form = DockFormOf(FCurrentApp))
    form->AppOptionsDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Options"), {FCurrentApp->AppName()}));
}

QString TAppsModule::GetNewAppName()
{
  QStringList names;
  for (const auto& entry : FAppsList)
    names.append(entry->App->AppName());
  QString candidate;
  do {
    ++FAppCreationCount;
    candidate = Shared::Format(QStringLiteral("New App %d"), {FAppCreationCount});
  } while (names.contains(candidate, Qt::CaseInsensitive));
  return candidate;
}

TAppModule* TAppsModule::AddApp(std::unique_ptr<TAppModule> App)
{
  auto entry = std::make_unique<TOpenApp>();
  TAppModule* app = App.get();
  entry->App = std::move(App);
  app->SetPrompts(FPrompts);
  app->SetSaveDialog(&FSaveDialog);
  auto* panel = new TDockPanel(QStringLiteral("AppDocumentDockPanel%1").arg(++FPanelCounter), app->AppName(),
                               TDockClientKind::Document);
  auto* form = new TAppMainDockForm(panel);
  form->SetAppModuleRef(app);
  // The app's debugger panel closed: the preview of that app stops.
  connect(form, &TAppMainDockForm::AppPreviewClosed, this, [](TAppModule* Closed) {
    if (VtIdeMainForm)
      VtIdeMainForm->CompileCommands()->StopAppOf(Closed);
  });
  panel->setWidget(form);
  entry->DockPanel = panel;
  entry->DockForm = form;
  // The handlers find the app by its run-time key: the panel outlives the
  // document by a moment (it is deleted later), and a freed document must
  // never be reached through it.
  const QString guid = app->GUID();
  const auto appOf = [this, guid]() -> TAppModule* {
    for (const auto& open : FAppsList)
      if (open->App->GUID() == guid)
        return open->App.get();
    return nullptr;
  };
  panel->OnEnter = [this, appOf](TDockPanel*) {
    if (TAppModule* entered = appOf())
      AppShown(entered);
  };
  panel->OnCloseQuery = [this, appOf](TDockPanel*) {
    TAppModule* closing = appOf();
    return !closing || DockPanelCloseQuery(closing);
  };
  panel->OnClose = [this, appOf](TDockPanel*) {
    if (TAppModule* closing = appOf())
      DockPanelClose(closing);
  };
  app->OnCaptionsChange = [this](TAppModule* Sender) { SetPanelCaptions(Sender); };
  // The code editors of the app work on without what a failed rebuild of
  // their metadata would have given them; the reason goes to the messages.
  app->OnEditorMetadataFail = [](TAppModule*, const QString& Message) {
    if (ProgramMessagesDockForm)
      ProgramMessagesDockForm->Error(Message);
  };
  app->OnSaveNotice = [](TAppModule*, const QString& Message) {
    if (ProgramMessagesDockForm)
      ProgramMessagesDockForm->Info(Message);
  };
  form->AppFilesDockForm()->OnEditFile = [this](const QString& FilePath) {
    if (OnEditFile)
      OnEditFile(this, FilePath);
  };
  FAppsList.push_back(std::move(entry));
  SetPanelCaptions(app);
  TDockingUtils::DockAsTabbedDoc(FMainDockSite, panel);
  form->LoadLayout();
  return app;
}

void TAppsModule::SetPanelCaptions(TAppModule* App)
{
  const TOpenApp* entry = Find(App);
  if (!entry)
    return;
  const QString name = App->AppName();
  if (entry->DockPanel)
    entry->DockPanel->SetCaption(name);
  if (TAppMainDockForm* form = entry->DockForm) {
    form->AppFilesDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Files"), {name}));
    form->AppSearchDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Search"), {name}));
    form->AppOptionsDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Options"), {name}));
    form->AppFunctionsDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Functions"), {name}));
    form->AppResourcesDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Resources"), {name}));
    form->AppLanguagesDockPanel()->SetCaption(Shared::Format(QStringLiteral("%s Languages"), {name}));
    // The debugger panel holds the name once a run captioned it.
    TDockPanel* debugger = form->AppDebuggerDockPanel();
    if (debugger->Caption() != Shared::Translate(QStringLiteral("Debugger")))
      debugger->SetCaption(Shared::Format(Shared::Translate(QStringLiteral("%s Debugger")), {name}));
    // The designers and editors, then the inspectors, which show the name too.
    form->UpdateCaptions();
    emit form->ObjectValuesChanged(App);
  }
}

TAppModule* TAppsModule::CreateApp(int AWidth, int AHeight)
{
  auto document = std::make_unique<TAppModule>();
  document->SetWidth(AWidth);
  document->SetHeight(AHeight);
  const QString name = GetNewAppName();
  document->SetAppName(name);
  document->ShortName = name;
  TAppModule* app = AddApp(std::move(document));
  WriteCurrentApp(app);
  // A new app starts with the design layout, whatever AppLayout.xml says.
  if (TAppMainDockForm* form = DockFormOf(app))
    form->ApplyDesignLayout();
  app->CreateNewView(false, false);
  emit AppsChanged();
  return app;
}

void TAppsModule::OpenApp(const QString& FilePath)
{
  const QFileInfo info(FilePath);
  if (!info.exists()) {
    // Only a path that leads nowhere is missing. A loop of links, or a
    // folder on the way that cannot be searched, is named for what it is,
    // with the system's reason, as the load of a view names it.
    QString reason;
    if (Shared::TSysUtils::MissingReason(FilePath, reason) != ENOENT)
      throw Shared::EFileError(
        Shared::Format(Shared::Translate(QStringLiteral("The app project file \"%s\" cannot be read. %s")), {FilePath, reason}));
    throw Shared::ENotFoundError(Shared::Format(QStringLiteral("Sorry, the %s file do not exists."), {FilePath}));
  }
  // A folder, a device or a named pipe is there but is no project file; it
  // is never opened (a pipe would wait for a writer), and it is named for
  // what it is, as the load of a view names it.
  if (!info.isFile())
    throw Shared::EFileError(Shared::Format(Shared::Translate(QStringLiteral("The app project file \"%s\" cannot be read. %s")),
                                    {FilePath, Shared::Translate(QStringLiteral("It is not a regular file."))}));
  // The same project reached through another path (relative, a symbolic
  // link, another spelling on a disk that compares names without letter
  // case) is the app already open: a second document over the same files
  // would lose the changes of whichever saves first. The file system says
  // whether two names are one file.
  const QString canonical = QFileInfo(FilePath).canonicalFilePath();
  for (const auto& entry : FAppsList) {
    const QString& open = entry->App->FilePath();
    if (!open.isEmpty() &&
        ((!canonical.isEmpty() && QFileInfo(open).canonicalFilePath() == canonical) ||
         Shared::TSysUtils::AreOneFile(open, FilePath))) {
      // An app opened again becomes the current one, as its panel shows.
      WriteCurrentApp(entry->App.get());
      if (entry->DockPanel)
        entry->DockPanel->Show();
      UpdateAppInfo();
      return;
    }
  }
  TAppModule* app = AddApp(std::make_unique<TAppModule>());
  WriteCurrentApp(app);
  bool loaded = false;
  try {
    // The loader lets messages through between views; meanwhile the app
    // must not be closed under it, so the load is a busy operation.
    TAppOpenProgressForm progress(FMainDockSite->Host());
    TBusyOperation busy(FBusy, Shared::Format(Shared::Translate(QStringLiteral("Opening %s")), {QFileInfo(FilePath).fileName()}),
                        [&progress] { progress.CancelButtonClick(); }, app);
    loaded = app->LoadFromFile(FilePath, &progress);
  } catch (...) {
    RemoveApp(app);
    throw;
  }
  if (!loaded) {
    RemoveApp(app);
    return;
  }
  // The app opened is the current one, whatever took the focus while its
  // views loaded: the loader lets messages through, and a program panel
  // entered meanwhile (the main window activated again once a dialog
  // closed) made the program current, so that App options, Save and Run
  // found no app right after the open.
  WriteCurrentApp(app);
  SetPanelCaptions(app);
  UpdateAppInfo();
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->RecentFiles.AddToRecents(FilePath);
  emit AppsChanged();
}

bool TAppsModule::Save(TAppModule* App)
{
  return App && App->Save();
}

void TAppsModule::SaveAs(TAppModule* App)
{
  if (App)
    App->SaveAs();
}

void TAppsModule::SaveAll()
{
  for (TAppModule* app : AppsList()) {
    try {
      Save(app);
    } catch (const Shared::EVantaroError& E) {
      MessageDlg().ShowError(E.Message());
    }
  }
}

bool TAppsModule::DockPanelCloseQuery(TAppModule* App)
{
  bool canClose = true;
  App->DockPanelCloseQuery(canClose);
  return canClose;
}

void TAppsModule::DockPanelClose(TAppModule* App) { RemoveApp(App); }

void TAppsModule::RemoveApp(TAppModule* App)
{
  auto it = std::find_if(FAppsList.begin(), FAppsList.end(), [App](const auto& entry) { return entry->App.get() == App; });
  if (it == FAppsList.end())
    return;
  std::unique_ptr<TOpenApp> entry = std::move(*it);
  FAppsList.erase(it);
  if (FCurrentApp == App)
    WriteCurrentApp(nullptr);
  if (entry->DockForm)
    entry->DockForm->FormDestroy();
  if (TDockPanel* panel = entry->DockPanel) {
    FMainDockSite->RemovePanel(panel);
    panel->hide();
    // Deleted later: this may run inside the panel's own close handling.
    panel->deleteLater();
  }
  entry->App.reset();
  UpdateAppInfo();
  emit AppsChanged();
}

bool TAppsModule::CloseApp(TAppModule* App)
{
  TOpenApp* entry = Find(App);
  if (!entry)
    return true;
  if (!entry->DockPanel) {
    RemoveApp(App);
    return true;
  }
  entry->DockPanel->Close();
  return !Find(App);
}

bool TAppsModule::CloseAll()
{
  bool result = true;
  const QList<TAppModule*> apps = AppsList();
  for (qsizetype i = apps.size() - 1; i >= 0; --i) {
    TAppModule* app = apps.at(i);
    if (!Find(app))
      continue;
    const QString busyText =
        Shared::Format(Shared::Translate(QStringLiteral("%s app is busy searching for some text...")), {app->AppName()});
    if (!app->IsModified()) {
      if (app->InTextSearch) {
        MessageDlg().ShowWarning(busyText);
        result = false;
        continue;
      }
      if (!CloseApp(app))
        return false;
      continue;
    }
    if (app->InTextSearch) {
      MessageDlg().ShowWarning(busyText);
      return false;
    }
    if (TDockPanel* panel = DockPanelOf(app))
      panel->Show();
    Shared::TMsgDlgButtons buttons = Shared::TMsgDlgBtn::Yes | Shared::TMsgDlgBtn::No | Shared::TMsgDlgBtn::Cancel;
    if (FAppsList.size() > 1)
      buttons |= Shared::TMsgDlgBtn::NoToAll;
    const int answer =
        MessageDlg().Show(Shared::Format(Shared::Translate(QStringLiteral("%s is modified. Do you want to save the changes?")),
                                 {app->AppName()}),
                          Shared::TMsgDlgType::Warning, buttons, Shared::TMsgDlgBtn::Cancel);
    if (answer == Shared::ModalResult::Cancel)
      return false;
    if (answer == Shared::ModalResult::Yes) {
      bool saved = false;
      try {
        // A saved app is written where it is, without a backup; a file the
        // user chose not to overwrite keeps it open.
        if (!app->FilePath().isEmpty()) {
          saved = app->SaveToFile(app->FilePath());
        } else {
          saved = app->Save();
        }
      } catch (const Shared::EVantaroError& E) {
        MessageDlg().ShowError(E.Message());
      }
      // Never close an app whose changes were not written.
      if (!saved || !CloseApp(app))
        return false;
    } else if (answer == Shared::ModalResult::No) {
      app->SetIsModified(false);
      if (!CloseApp(app))
        return false;
    } else if (answer == Shared::ModalResult::NoToAll) {
      app->SetIsModified(false);
      for (TAppModule* other : AppsList())
        other->SetIsModified(false);
      if (!CloseApp(app))
        return false;
    }
  }
  return result;
}

// ---- Access by name --------------------------------------------------------------

namespace {
namespace OWN {

// A text property of an object reached by its name.
template <class T>
struct TTextProperty
{
  QString Name;
  std::function<QString(const T& Object)> Get;
  std::function<void(T& Object, const QString& Value)> Set;
};

template <class T>
TTextProperty<T> Member(const char* Name, QString T::*Field)
{
  return {QLatin1String(Name), [Field](const T& Object) { return Object.*Field; },
          [Field](T& Object, const QString& Value) { Object.*Field = Value; }};
}

// A view document's events and text properties.
const QList<TTextProperty<TViewDocument>>& ViewProperties()
{
  static const QList<TTextProperty<TViewDocument>> List = [] {
    QList<TTextProperty<TViewDocument>> properties;
    for (const TViewDocument::TEventInfo& event : TViewDocument::Events())
      properties.append(Member(event.Property, event.Member));
    properties.append(Member("Classes", &TViewDocument::Classes));
    properties.append(Member("TransitionName", &TViewDocument::TransitionName));
    return properties;
  }();
  return List;
}

template <class T>
const TTextProperty<T>* FindProperty(const QList<TTextProperty<T>>& Properties, const QString& Name)
{
  for (const TTextProperty<T>& property : Properties)
    if (property.Name == Name)
      return &property;
  return nullptr;
}

// The published property of exactly that name (the by-name access of the
// objects themselves ignores letter case).
const TPropertyInfo* ExactProperty(const TPublishedObject& Object, const QString& Name)
{
  for (const TPropertyInfo* info : Object.PublishedProperties())
    if (info->Name == Name)
      return info->Kind == TPropertyKind::Object ? nullptr : info;
  return nullptr;
}

// The app's published text or event of exactly that name; its other
// published values are no texts and are not reached by name.
const TPropertyInfo* AppTextProperty(const TAppModule& App, const QString& Name)
{
  const TPropertyInfo* info = ExactProperty(App, Name);
  if (!info || (info->Kind != TPropertyKind::Text && info->Kind != TPropertyKind::Event) || info->IsReadOnly())
    return nullptr;
  return info;
}

QString ControlValue(const TControlBase& Control, const QString& Name)
{
  if (const TPropertyInfo* info = ExactProperty(Control, Name))
    return Control.GetPropValue(info->Name).toString();
  // A plug-in control's own properties and events come from its component.
  if (const auto* plugin = dynamic_cast<const TPluginControl*>(&Control))
    if (plugin->HasProp(Name))
      return plugin->GetPropValue(Name).toString();
  return {};
}

bool SetControlValue(TControlBase& Control, const QString& Name, const QString& Value)
{
  bool changed = false;
  if (const TPropertyInfo* info = ExactProperty(Control, Name))
    changed = !info->IsReadOnly() && Control.SetPropValue(info->Name, Value);
  else if (auto* plugin = dynamic_cast<TPluginControl*>(&Control); plugin && plugin->HasProp(Name))
    changed = plugin->SetPropValue(Name, Value);
  if (changed)
    Control.PropChanged(Name);
  return changed;
}

} // namespace OWN
} // namespace

TAppModule* TAppsModule::AppByGUID(const QString& AppGUID) const
{
  for (const auto& entry : FAppsList)
    if (entry->App->GUID() == AppGUID)
      return entry->App.get();
  return nullptr;
}

QString TAppsModule::GetAppEventCode(const QString& AppGUID, const QString& EventName) const
{
  return GetAppPropertyValue(AppGUID, EventName);
}

void TAppsModule::SetAppEventCode(const QString& AppGUID, const QString& EventName, const QString& NewCode)
{
  SetAppPropertyValue(AppGUID, EventName, NewCode);
}

QString TAppsModule::GetAppPropertyValue(const QString& AppGUID, const QString& PropertyName) const
{
  const TAppModule* app = AppByGUID(AppGUID);
  const TPropertyInfo* property = app ? OWN::AppTextProperty(*app, PropertyName) : nullptr;
  return property ? property->Get(*app).toString() : QString();
}

void TAppsModule::SetAppPropertyValue(const QString& AppGUID, const QString& PropertyName, const QString& NewValue)
{
  TAppModule* app = AppByGUID(AppGUID);
  const TPropertyInfo* property = app ? OWN::AppTextProperty(*app, PropertyName) : nullptr;
  if (!property)
    return;
  property->Set(*app, NewValue);
  app->SetIsModified(true);
}

QString TAppsModule::GetAppViewEventCode(const QString& AppGUID, const QString& ViewName,
                                         const QString& EventName) const
{
  const TAppModule* app = AppByGUID(AppGUID);
  const TViewDocument* view = app ? app->GetViewByName(ViewName) : nullptr;
  const OWN::TTextProperty<TViewDocument>* property = view ? OWN::FindProperty(OWN::ViewProperties(), EventName) : nullptr;
  return property ? property->Get(*view) : QString();
}

void TAppsModule::SetAppViewEventCode(const QString& AppGUID, const QString& ViewName, const QString& EventName,
                                      const QString& NewCode)
{
  TAppModule* app = AppByGUID(AppGUID);
  TViewDocument* view = app ? app->GetViewByName(ViewName) : nullptr;
  const OWN::TTextProperty<TViewDocument>* property = view ? OWN::FindProperty(OWN::ViewProperties(), EventName) : nullptr;
  if (!property)
    return;
  property->Set(*view, NewCode);
  // The view and the app are modified, and the view's compile cache goes.
  app->SetViewModifiedState(ViewName, true);
}

QString TAppsModule::GetControlEventCode(const QString& AppGUID, const QString& ViewName,
                                         const QString& ControlName, const QString& EventName) const
{
  return GetControlPropertyValue(AppGUID, ViewName, ControlName, EventName);
}

void TAppsModule::SetControlEventCode(const QString& AppGUID, const QString& ViewName, const QString& ControlName,
                                      const QString& EventName, const QString& NewCode)
{
  SetControlPropertyValue(AppGUID, ViewName, ControlName, EventName, NewCode);
}

QString TAppsModule::GetControlPropertyValue(const QString& AppGUID, const QString& ViewName,
                                             const QString& ControlName, const QString& PropertyName) const
{
  const TAppModule* app = AppByGUID(AppGUID);
  const TViewDocument* view = app ? app->GetViewByName(ViewName) : nullptr;
  const TControlBase* control = view ? view->Controls.GetControlByName(ControlName) : nullptr;
  return control ? OWN::ControlValue(*control, PropertyName) : QString();
}

void TAppsModule::SetControlPropertyValue(const QString& AppGUID, const QString& ViewName,
                                          const QString& ControlName, const QString& PropertyName,
                                          const QString& NewValue)
{
  TAppModule* app = AppByGUID(AppGUID);
  TViewDocument* view = app ? app->GetViewByName(ViewName) : nullptr;
  TControlBase* control = view ? view->Controls.GetControlByName(ControlName) : nullptr;
  if (!control || !OWN::SetControlValue(*control, PropertyName, NewValue))
    return;
  // The view and the app are modified, and the view's compile cache goes.
  app->SetViewModifiedState(ViewName, true);
}

QString TAppsModule::GetUserFunctionCode(const QString& AppGUID, const QString& FunctionName) const
{
  if (const TAppModule* app = AppByGUID(AppGUID))
    for (const auto& function : app->AppFunctions)
      if (function->Name == FunctionName)
        return function->Code;
  return {};
}

void TAppsModule::SetUserFunctionCode(const QString& AppGUID, const QString& FunctionName, const QString& NewCode)
{
  TAppModule* app = AppByGUID(AppGUID);
  if (!app)
    return;
  for (const auto& function : app->AppFunctions)
    if (function->Name == FunctionName) {
      function->Code = NewCode;
      app->SetIsModified(true);
      return;
    }
}

// ---- App panels ---------------------------------------------------------------------

void TAppsModule::ShowCurrentAppItem(bool Resource, const QString& Name)
{
  TAppMainDockForm* host = DockFormOf(FCurrentApp);
  if (!host)
    return;
  TDockPanel* panel = Resource ? host->AppResourcesDockPanel() : host->AppFunctionsDockPanel();
  if (!panel)
    return;
  if (QWidget* form = panel->widget())
    form->setProperty(Resource ? "QueryResourceName" : "QueryFunctionName", Name);
  TDockingUtils::DockAsTabbedDoc(host->AppDockSite(), panel);
}

} // namespace Vantaro::Designtime
