#include "designtime/shell/appsmodule.h"

#include "designtime/panels/appdockhost.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/appprompts.h"
#include "designtime/shell/busyoperations.h"
#include "designtime/shell/dockutils.h"
#include "designtime/shell/messagedialog.h"
#include "designtime/shell/progresswindow.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>

#include <algorithm>

namespace Vantaro::Designtime {

using Shared::Format;
using Shared::Translate;

TAppsModule* AppsModule = nullptr;

TAppsModule::TAppsModule(TDockSite* MainDockSite, TBusyOperations* Busy, IAppPrompts* Prompts, QObject* Parent)
    : QObject(Parent), FMainDockSite(MainDockSite), FBusy(Busy), FPrompts(Prompts)
{
  AppsModule = this;
}

TAppsModule::~TAppsModule()
{
  // Windows first: they hold references to their documents.
  while (!FAppsList.empty())
    RemoveApp(FAppsList.back()->App.get());
  if (AppsModule == this)
    AppsModule = nullptr;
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

void TAppsModule::SetCurrentApp(TAppModule* App)
{
  if (!FCurrentApp || !App || App == FCurrentApp || !Find(App))
    return;
  FCurrentApp = App;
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
    form->AppOptionsDockPanel()->setWindowTitle(Format(QStringLiteral("%s Options"), {FCurrentApp->AppName()}));
}

QString TAppsModule::GetNewAppName()
{
  QStringList names;
  for (const auto& entry : FAppsList)
    names.append(entry->App->AppName());
  QString candidate;
  do {
    ++FAppCreationCount;
    candidate = Format(QStringLiteral("New App %d"), {FAppCreationCount});
  } while (names.contains(candidate, Qt::CaseInsensitive));
  return candidate;
}

TAppModule* TAppsModule::AddApp(std::unique_ptr<TAppModule> App)
{
  auto entry = std::make_unique<TOpenApp>();
  TAppModule* app = App.get();
  entry->App = std::move(App);
  app->SetPrompts(FPrompts);
  auto* panel = new TDockPanel(QStringLiteral("AppDocumentDockPanel%1").arg(++FPanelCounter), app->AppName(),
                               TDockClientKind::Document);
  auto* form = new TAppMainDockForm(panel);
  form->SetAppModuleRef(app);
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
    TAppModule* entered = appOf();
    if (!entered)
      return;
    // Entering an app while a program panel had the focus makes it current
    // again, as entering one of its documents does.
    if (!FCurrentApp)
      FCurrentApp = entered;
    else
      SetCurrentApp(entered);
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
    entry->DockPanel->setWindowTitle(name);
  if (TAppMainDockForm* form = entry->DockForm) {
    form->AppFilesDockPanel()->setWindowTitle(Format(QStringLiteral("%s Files"), {name}));
    form->AppSearchDockPanel()->setWindowTitle(Format(QStringLiteral("%s Search"), {name}));
    form->AppOptionsDockPanel()->setWindowTitle(Format(QStringLiteral("%s Options"), {name}));
    form->AppFunctionsDockPanel()->setWindowTitle(Format(QStringLiteral("%s Functions"), {name}));
    form->AppResourcesDockPanel()->setWindowTitle(Format(QStringLiteral("%s Resources"), {name}));
    form->AppLanguagesDockPanel()->setWindowTitle(Format(QStringLiteral("%s Languages"), {name}));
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
  FCurrentApp = app;
  // A new app starts with the design layout, whatever AppLayout.xml says.
  if (TAppMainDockForm* form = DockFormOf(app))
    form->ApplyDesignLayout();
  app->CreateNewView(false, false);
  emit AppsChanged();
  return app;
}

void TAppsModule::OpenApp(const QString& FilePath)
{
  if (!QFileInfo(FilePath).isFile())
    throw Shared::ENotFoundError(Format(QStringLiteral("Sorry, the %s file do not exists."), {FilePath}));
  for (const auto& entry : FAppsList) {
    if (entry->App->FilePath() == FilePath) {
      // An app opened again becomes the current one, as its panel shows.
      FCurrentApp = entry->App.get();
      if (entry->DockPanel)
        entry->DockPanel->Show();
      UpdateAppInfo();
      return;
    }
  }
  TAppModule* app = AddApp(std::make_unique<TAppModule>());
  FCurrentApp = app;
  bool loaded = false;
  try {
    // The loader lets messages through between views; meanwhile the app
    // must not be closed under it, so the load is a busy operation.
    TAppOpenProgressForm progress(FMainDockSite->Host());
    TBusyOperation busy(FBusy, Format(Translate(QStringLiteral("Opening %s")), {QFileInfo(FilePath).fileName()}),
                        [&progress] { progress.CancelButtonClick(); });
    loaded = app->LoadFromFile(FilePath, &progress);
  } catch (...) {
    RemoveApp(app);
    throw;
  }
  if (!loaded) {
    RemoveApp(app);
    return;
  }
  SetPanelCaptions(app);
  UpdateAppInfo();
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->RecentFiles.AddToRecents(FilePath);
  emit AppsChanged();
}

QString TAppsModule::AskSaveFileName(const QString& AppName) const
{
  QFileDialog dialog(QApplication::activeWindow(), Translate(QStringLiteral("Save app")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, Translate(QStringLiteral("Save app")));
  dialog.setNameFilter(Translate(QStringLiteral("App files")) + QStringLiteral(" (*.kov)"));
  dialog.setDefaultSuffix(QStringLiteral("kov"));
  dialog.selectFile(AppName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().constFirst();
}

bool TAppsModule::SaveNeverSaved(TAppModule* App)
{
  // Asks again while the chosen location is taken, and answers whether the
  // app was saved in the end, so a caller that closes on success never
  // closes an app that was not written.
  for (;;) {
    const QString fileName = AskSaveFileName(App->AppName());
    if (fileName.isEmpty())
      return false;
    const QString root = TProjectFolder::NewLocationRoot(fileName);
    if (QDir(root).exists()) {
      MessageDlg().ShowWarning(
          Format(Translate(QStringLiteral("A \"%s\" directory already exists. Please, choose another location to "
                                          "save the app.")),
                 {QFileInfo(fileName).completeBaseName()}));
      continue;
    }
    if (!App->SetupAppLocation(root, fileName))
      return false;
    App->SaveToFile(App->FilePath());
    if (Shared::ProgramConfig)
      Shared::ProgramConfig->RecentFiles.AddToRecents(App->FilePath());
    return true;
  }
}

bool TAppsModule::Save(TAppModule* App)
{
  if (!App)
    return false;
  if (!App->FilePath().isEmpty()) {
    App->SaveToFile(App->FilePath());
    return true;
  }
  return SaveNeverSaved(App);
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
  if (!App->IsModified())
    return true;
  const int answer = MessageDlg().Show(
      Format(Translate(QStringLiteral("The %s app is modified. Do you want to save the changes?")), {App->AppName()}),
      Shared::TMsgDlgType::Warning, Shared::TMsgDlgBtn::Yes | Shared::TMsgDlgBtn::No | Shared::TMsgDlgBtn::Cancel,
      Shared::TMsgDlgBtn::Cancel);
  if (answer == Shared::ModalResult::No)
    return true;
  if (answer != Shared::ModalResult::Yes)
    return false;
  try {
    return Save(App);
  } catch (const Shared::EVantaroError& E) {
    // A save that failed keeps the app open: closing it would lose the
    // changes the user just asked to keep.
    MessageDlg().ShowError(E.Message());
    return false;
  }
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
    FCurrentApp = nullptr;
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
        Format(Translate(QStringLiteral("%s app is busy searching for some text...")), {app->AppName()});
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
        MessageDlg().Show(Format(Translate(QStringLiteral("%s is modified. Do you want to save the changes?")),
                                 {app->AppName()}),
                          Shared::TMsgDlgType::Warning, buttons, Shared::TMsgDlgBtn::Cancel);
    if (answer == Shared::ModalResult::Cancel)
      return false;
    if (answer == Shared::ModalResult::Yes) {
      bool saved = false;
      try {
        saved = Save(app);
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

} // namespace Vantaro::Designtime
