#include "designtime/project/appmodule.h"

#include "designtime/project/appprompts.h"
#include "designtime/project/compilecache.h"

#include <QUuid>

namespace Vantaro::Designtime {

TAppModule::TAppModule()
{
  FGUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  SidebarHeaderKind.SetValue(QStringLiteral("none"));
  CreatedDate = QDateTime::currentDateTime();
}

TAppModule::~TAppModule()
{
  // The current view is only a reference into the list.
  FCurrentView = nullptr;
}

const QList<TAppModule::TEventInfo>& TAppModule::AppEvents()
{
  static const QList<TEventInfo> List = {
    {"Mounted", "EventOnMounted", &TAppModule::EventOnMounted},
    {"DomReady", "EventOnDomReady", &TAppModule::EventOnDomReady},
    {"DeviceReady", "EventOnDeviceReady", &TAppModule::EventOnDeviceReady},
    {"Created", "EventOnCreated", &TAppModule::EventOnCreated},
    {"Instanced", "EventOnInstanced", &TAppModule::EventOnInstanced},
    {"ColorSchemeChange", "EventOnColorSchemeChange", &TAppModule::EventOnColorSchemeChange},
    {"SidebarItemClick", "EventOnSidebarItemClick", &TAppModule::EventOnSidebarItemClick},
    {"SidebarHeaderClick", "EventOnSidebarHeaderClick", &TAppModule::EventOnSidebarHeaderClick},
    {"JavascriptError", "EventOnJavascriptError", &TAppModule::EventOnJavascriptError},
    {"RenderError", "EventOnRenderError", &TAppModule::EventOnRenderError},
    {"Pause", "EventOnPause", &TAppModule::EventOnPause},
    {"Resume", "EventOnResume", &TAppModule::EventOnResume},
    {"Resize", "EventOnResize", &TAppModule::EventOnResize},
    {"Message", "EventOnMessage", &TAppModule::EventOnMessage},
    {"Online", "EventOnOnline", &TAppModule::EventOnOnline},
    {"Offline", "EventOnOffline", &TAppModule::EventOnOffline},
    {"ViewChange", "EventOnViewChange", &TAppModule::EventOnViewChange},
    {"OrientationChange", "EventOnOrientationChange", &TAppModule::EventOnOrientationChange},
    {"BackButton", "EventOnBackButton", &TAppModule::EventOnBackButton},
    {"BatteryStatus", "EventOnBatteryStatus", &TAppModule::EventOnBatteryStatus},
    {"BatteryLow", "EventOnBatteryLow", &TAppModule::EventOnBatteryLow},
    {"BatteryCritical", "EventOnBatteryCritical", &TAppModule::EventOnBatteryCritical},
    {"VolumeUpButton", "EventOnVolumeUpButton", &TAppModule::EventOnVolumeUpButton},
    {"VolumeDownButton", "EventOnVolumeDownButton", &TAppModule::EventOnVolumeDownButton},
    {"Click", "EventOnClick", &TAppModule::EventOnClick},
    {"DblClick", "EventOnDblClick", &TAppModule::EventOnDblClick},
    {"SwipeRight", "EventOnSwipeRight", &TAppModule::EventOnSwipeRight},
    {"SwipeLeft", "EventOnSwipeLeft", &TAppModule::EventOnSwipeLeft},
    {"MouseUp", "EventOnMouseUp", &TAppModule::EventOnMouseUp},
    {"MouseDown", "EventOnMouseDown", &TAppModule::EventOnMouseDown},
    {"MouseMove", "EventOnMouseMove", &TAppModule::EventOnMouseMove},
    {"KeyUp", "EventOnKeyUp", &TAppModule::EventOnKeyUp},
    {"KeyDown", "EventOnKeyDown", &TAppModule::EventOnKeyDown},
    {"ContextMenu", "EventOnContextMenu", &TAppModule::EventOnContextMenu},
  };
  return List;
}

IAppPrompts& TAppModule::Prompts() const
{
  return FPrompts ? *FPrompts : TMessageDlgPrompts::Default();
}

void TAppModule::SetAppName(const QString& Value)
{
  if (Value == FAppName)
    return;
  FAppName = Value;
  if (OnCaptionsChange)
    OnCaptionsChange(this);
}

void TAppModule::SetWidth(qint32 Value)
{
  if (Value == FWidth)
    return;
  FWidth = Value;
  for (const auto& View : FViewsList)
    if (!View->IsFrame())
      View->SetFrameWidth(Value);
}

void TAppModule::SetHeight(qint32 Value)
{
  if (Value == FHeight)
    return;
  FHeight = Value;
  for (const auto& View : FViewsList)
    if (!View->IsFrame())
      View->SetFrameHeight(Value);
}

void TAppModule::SetIsModified(bool Value)
{
  FIsModified = Value;
  // Every edit marks the app modified, and most edits change the current
  // view: dropping its fragments here keeps the next compile current even
  // when the caller drops nothing itself.
  if (FIsModified && FCurrentView)
    RemoveViewCache(FCurrentView->Name());
}

bool TAppModule::ResolveAppLocation(const QString& FileName)
{
  return FFolder.ResolveAppLocation(FileName, Prompts());
}

bool TAppModule::SetupAppLocation(const QString& RootDirPath, const QString& FileName)
{
  return FFolder.Setup(RootDirPath, FileName, Prompts());
}

bool TAppModule::TranslationLanguageExists(const QString& Code) const
{
  return Translations.LanguageExists(Code);
}

QString TAppModule::GetTranslationLanguageCodeFromName(const QString& Name) const
{
  for (const auto& Language : Translations.Languages)
    if (Language->Name == Name)
      return Language->Code;
  return QString();
}

void TAppModule::GetAppViewControlsNames(const QString& ViewName, QStringList& List) const
{
  List.clear();
  if (const TViewDocument* View = GetViewByName(ViewName))
    List = View->ControlNames();
}

// ---- Compile-cache invalidation ------------------------------------------------

void TAppModule::RemoveViewCache(const QString& ViewName) const
{
  TCompileCache::RemoveViewCache(CacheDirPath(), ViewName);
}

void TAppModule::RemoveControlCache(const QString& ViewName, const QString& ControlName) const
{
  TCompileCache::RemoveControlCache(CacheDirPath(), ViewName, ControlName);
}

void TAppModule::RemoveFunctionCache(const QString& FuncName) const
{
  TCompileCache::RemoveFunctionCache(CacheDirPath(), FuncName);
}

void TAppModule::RemoveAllViewCache(const QString& ViewName) const
{
  TCompileCache::RemoveAllViewCache(CacheDirPath(), ViewName);
}

void TAppModule::RemoveAllViewsJsCache() const
{
  // A view's or dialog's script holds what its frames contribute; a frame's
  // own script does not change with another frame.
  QStringList Names;
  for (const auto& View : FViewsList)
    if (!View->IsFrame())
      Names.append(View->Name());
  TCompileCache::RemoveViewsJsCache(CacheDirPath(), Names);
}

} // namespace Vantaro::Designtime
