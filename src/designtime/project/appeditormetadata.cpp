// The code-editor metadata of an app: the declarations and completion items
// of its JavaScript and the completion items of its CSS, built anew from the
// whole app at every request and handed to the asking editor.

#include "designtime/project/appeditormetadata.h"

#include "designtime/controls/controlbase.h"
#include "designtime/controls/plugincontrols.h"
#include "designtime/controls/rawcontrol.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/jsonarrayutils.h"
#include "designtime/project/viewdocument.h"
#include "shared/apppluginsmodule.h"
#include "shared/compilertext.h"
#include "shared/controltypes.h"
#include "shared/exceptions.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <initializer_list>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QString LF = QStringLiteral("\n");
const QString ControlNamePlaceholder = QStringLiteral("__CONTROL_NAME__");
const QString SelectorsHelp = QStringLiteral(" [More information](https://vt-help/runtime-selectors.html)");

QString CompactJson(const QJsonArray& Array)
{
  return QString::fromUtf8(QJsonDocument(Array).toJson(QJsonDocument::Compact));
}

// LF + the file's text when it is installed; nothing otherwise.
QString OptionalBlock(const QString& FilePath)
{
  if (FilePath.isEmpty() || !QFileInfo(FilePath).isFile())
    return QString();
  return LF + Shared::TSysUtils::GetFileContents(FilePath);
}

// ---- The CSS build --------------------------------------------------------------

QJsonObject CssItem(const QString& Label, const QString& Detail, const QString& Documentation,
                    const QString& InsertText)
{
  return TAppEditorMetadata::CompletionItem(Label, Detail, Documentation, InsertText, QStringLiteral("Reference"));
}

QJsonObject AllDocumentsCssItem(const QString& Selector, const QString& Kind)
{
  // Kind: "views", "dialogs", "frames".
  return CssItem(Selector, Selector,
                 Shared::Format(QStringLiteral("Set a customized style for all the app %s.%s"), {Kind, SelectorsHelp}),
                 Shared::Format(QStringLiteral("%s {%s  /* All app %s style*/%s  ${1:}%s}"), {Selector, LF, Kind, LF, LF}));
}

QJsonObject ControlCssItem(const TViewDocument& View, const QString& Control)
{
  const QString V = View.Name();
  if (View.IsFrame())
    // A frame may appear several times in a page: its controls are reached
    // through a class, not through ids.
    return CssItem(
      Shared::Format(QStringLiteral("%s-%s"), {V, Control}), Shared::Format(QStringLiteral(".%s-%s"), {V, Control}),
      Shared::Format(QStringLiteral("Set a customized style for the %s control of the %s app frame.%s"), {Control, V, SelectorsHelp}),
      Shared::Format(QStringLiteral(".%s-%s {%s  /* %s inside %s app frame style*/%s  ${1:}%s}"),
             {V, Control, LF, Control, V, LF, LF}));
  const QString Kind = View.IsDialog() ? QStringLiteral("app dialog") : QStringLiteral("app view");
  return CssItem(
    Shared::Format(QStringLiteral("%s %s"), {V, Control}), Shared::Format(QStringLiteral("#%s #%s"), {V, Control}),
    Shared::Format(QStringLiteral("Set a customized style for the %s control of the %s %s.%s"), {Control, V, Kind, SelectorsHelp}),
    Shared::Format(QStringLiteral("#%s #%s {%s  /* %s inside %s %s style*/%s  ${1:}%s}"),
           {V, Control, LF, Control, V, Kind, LF, LF}));
}

// ---- The platform plug-ins ------------------------------------------------------

struct TPlatformPlugin
{
  bool Enabled;
  const char* Folder;
};

// The editor files of the platform plug-ins switched on, in table order: the
// declarations returned (each after a line feed), the completion items
// appended. The two path functions name a plug-in's files by its folder.
QString AppendPlatformPlugins(std::initializer_list<TPlatformPlugin> Plugins,
                              QString (*DeclarationsPath)(const QString&), QString (*CompletionsPath)(const QString&),
                              QJsonArray& Completions)
{
  QString Declarations;
  for (const TPlatformPlugin& Plugin : Plugins) {
    if (!Plugin.Enabled)
      continue;
    const QString Name = QLatin1String(Plugin.Folder);
    Declarations += LF + TAppEditorMetadata::ReadTemplate(DeclarationsPath(Name));
    TAppEditorMetadata::AppendCompletionsFile(Completions, CompletionsPath(Name));
  }
  return Declarations;
}

} // namespace OWN
} // namespace

// ---- TAppEditorMetadata ------------------------------------------------------------

QJsonObject TAppEditorMetadata::CompletionItem(const QString& Label, const QString& Detail,
                                               const QString& Documentation, const QString& InsertText,
                                               const QString& Kind)
{
  QJsonObject Item;
  Item.insert(QStringLiteral("label"), Label);
  Item.insert(QStringLiteral("detail"), Detail);
  Item.insert(QStringLiteral("documentation"), Documentation);
  Item.insert(QStringLiteral("insertText"), InsertText);
  Item.insert(QStringLiteral("kind"), Kind);
  return Item;
}

QString TAppEditorMetadata::ReadTemplate(const QString& FilePath)
{
  return Shared::TSysUtils::GetFileContents(FilePath);
}

void TAppEditorMetadata::AppendCompletionsFile(QJsonArray& Completions, const QString& FilePath,
                                               const QString& ControlName)
{
  if (FilePath.isEmpty() || !QFileInfo(FilePath).isFile())
    return;
  QString Text = Shared::TSysUtils::GetFileContents(FilePath);
  if (!ControlName.isEmpty())
    Text = ReplaceAll(Text, OWN::ControlNamePlaceholder, ControlName);
  TJSONUtils::AppendArrayItemsFromJSONArrayString(Completions, Text);
}

QString TAppEditorMetadata::ReplaceFirst(const QString& Text, const QString& Placeholder, const QString& Value)
{
  const qsizetype At = Text.indexOf(Placeholder, 0, Qt::CaseInsensitive);
  if (At < 0)
    return Text;
  QString Result = Text;
  return Result.replace(At, Placeholder.size(), Value);
}

QString TAppEditorMetadata::ReplaceAll(const QString& Text, const QString& Placeholder, const QString& Value)
{
  return Shared::TCompilerText::ReplaceAllIgnoreCase(Text, Placeholder, Value);
}

QString TAppEditorMetadata::ViewCodeCompletionPrefix(const TViewDocument& View)
{
  const QString Kind =
    View.IsFrame() ? QStringLiteral("frames") : (View.IsDialog() ? QStringLiteral("dialogs") : QStringLiteral("views"));
  return Shared::Format(QStringLiteral("%s.%s"), {Kind, View.Name()});
}

void TAppEditorMetadata::GetViewEditorJavaScriptMetadata(const TViewDocument& View, QJsonArray& Completions)
{
  const QString FilePath = View.IsFrame() ? Shared::TProgramPaths::GetMonacoEditorAppFramesJavaScriptCompletions()
                           : View.IsDialog() ? Shared::TProgramPaths::GetMonacoEditorAppDialogsJavaScriptCompletions()
                                             : Shared::TProgramPaths::GetMonacoEditorAppViewsJavaScriptCompletions();
  AppendCompletionsFile(Completions, FilePath, ViewCodeCompletionPrefix(View));
}

QString TAppEditorMetadata::ViewDeclarationsTemplate(const TViewDocument& View)
{
  if (View.IsFrame())
    return ReplaceAll(ReadTemplate(Shared::TProgramPaths::GetMonacoEditorAppFramesJavaScriptDeclarations()),
                      QStringLiteral("//__APP_FRAME_NAME__"), View.Name());
  if (View.IsDialog())
    return ReplaceAll(ReadTemplate(Shared::TProgramPaths::GetMonacoEditorAppDialogsJavaScriptDeclarations()),
                      QStringLiteral("//__APP_DIALOG_NAME__"), View.Name());
  return ReplaceAll(ReadTemplate(Shared::TProgramPaths::GetMonacoEditorAppViewsJavaScriptDeclarations()),
                    QStringLiteral("//__APP_VIEW_NAME__"), View.Name());
}

bool TAppEditorMetadata::IsControlWithoutEvents(const TControlBase& Control)
{
  if (Control.Role() == Shared::ControlRole::Comment)
    return true;
  if (const auto* Plugin = dynamic_cast<const TPluginControl*>(&Control)) {
    QStringList Events;
    Plugin->GetCompEventsNames(Events);
    return Events.isEmpty();
  }
  return false;
}

void TAppEditorMetadata::GetControlEditorJavaScriptMetadata(TControlBase& Control, const QString& ViewCompletionPrefix,
                                                            QString& Declarations, QJsonArray& Completions)
{
  if (IsControlWithoutEvents(Control))
    return;
  QString DeclarationsFile;
  QString CompletionsFile;
  if (const auto* Plugin = dynamic_cast<const TPluginControl*>(&Control)) {
    // Without events there is no component; with them, the catalogue has it.
    const Shared::TAppPluginsModule* Catalogue = TPluginControl::Catalogue();
    if (!Catalogue)
      return;
    DeclarationsFile = Catalogue->GetPluginComponentDeclarationsFilePath(Plugin->ID());
    CompletionsFile = Catalogue->GetPluginComponentCompletionsFilePath(Plugin->ID());
  } else {
    DeclarationsFile = Shared::TProgramPaths::GetControlCodeDeclarationsFilePath(Control.Role());
    CompletionsFile = Shared::TProgramPaths::GetControlCodeCompletionsFilePath(Control.Role());
  }
  if (QFileInfo(DeclarationsFile).isFile())
    Declarations += OWN::LF + OWN::LF +
                    ReplaceAll(Shared::TSysUtils::GetFileContents(DeclarationsFile), OWN::ControlNamePlaceholder, Control.Name());
  AppendCompletionsFile(Completions, CompletionsFile, Shared::Format(QStringLiteral("%s.%s"), {ViewCompletionPrefix, Control.Name()}));
}

// ---- TAppModule ----------------------------------------------------------------------

void TAppModule::ResetEditorCSSMetadata(IEditorMetadataTarget* CodeEditor)
{
  CSSEditorCompletions = QJsonArray();
  CSSEditorCompletions.append(OWN::AllDocumentsCssItem(QStringLiteral(".app-view"), QStringLiteral("views")));
  CSSEditorCompletions.append(OWN::AllDocumentsCssItem(QStringLiteral(".app-dialog"), QStringLiteral("dialogs")));
  CSSEditorCompletions.append(OWN::AllDocumentsCssItem(QStringLiteral(".app-frame"), QStringLiteral("frames")));

  for (const auto& View : FViewsList) {
    // A frame has no id of its own in a page: only its controls get items.
    if (!View->IsFrame()) {
      const QString Name = View->Name();
      const QString Kind = View->IsDialog() ? QStringLiteral("app dialog") : QStringLiteral("app view");
      CSSEditorCompletions.append(
        OWN::CssItem(Name, Shared::Format(QStringLiteral("#%s"), {Name}),
                Shared::Format(QStringLiteral("Set a customized style for the %s %s.%s"), {Name, Kind, OWN::SelectorsHelp}),
                Shared::Format(QStringLiteral("#%s {%s  /* %s %s style*/%s  ${1:}%s}"), {Name, OWN::LF, Name, Kind, OWN::LF, OWN::LF})));
    }
    View->Controls.ForEachControl(
      [&](TControlBase* Control) { CSSEditorCompletions.append(OWN::ControlCssItem(*View, Control->Name())); });
  }

  if (CodeEditor)
    CodeEditor->RegisterCompletions(QStringLiteral("css"), OWN::CompactJson(CSSEditorCompletions));
}

bool TAppModule::ResetEditorJavaScriptMetadata(IEditorMetadataTarget* CodeEditor)
{
  JSEditorDeclarations.clear();
  try {
    BuildEditorJavaScriptMetadata();
  } catch (const Shared::EVantaroError& E) {
    // The editor keeps what it had; the user learns why it knows no more.
    if (OnEditorMetadataFail)
      OnEditorMetadataFail(this, E.Message());
    return false;
  }
  if (CodeEditor) {
    CodeEditor->SetJSExtraLibs(JSEditorDeclarations);
    CodeEditor->RegisterCompletions(QStringLiteral("javascript"), OWN::CompactJson(JSEditorCompletions));
  }
  JSEditorReuseMetadata = true;
  return true;
}

void TAppModule::BuildEditorJavaScriptMetadata()
{
  GetEditorJavaScriptMetadata();

  QString ViewsText;
  QString FramesText;
  QString DialogsText;
  for (const auto& View : FViewsList) {
    TAppEditorMetadata::GetViewEditorJavaScriptMetadata(*View, JSEditorCompletions);
    const QString Prefix = TAppEditorMetadata::ViewCodeCompletionPrefix(*View);
    QString Declarations = OWN::LF + TAppEditorMetadata::ViewDeclarationsTemplate(*View);
    View->Controls.ForEachControl([&](TControlBase* Control) {
      // A control of a type this build does not know has no editor files.
      if (!dynamic_cast<TRawControl*>(Control))
        Control->GetEditorJavaScriptMetadata(Prefix, Declarations, JSEditorCompletions);
    });
    const QString Block = OWN::LF + Declarations + QStringLiteral("}") + OWN::LF;
    (View->IsFrame() ? FramesText : (View->IsDialog() ? DialogsText : ViewsText)) += Block;
  }
  JSEditorDeclarations =
    TAppEditorMetadata::ReplaceFirst(JSEditorDeclarations, QStringLiteral("//__APP_VIEWS_DECLARATIONS__"), ViewsText);
  JSEditorDeclarations =
    TAppEditorMetadata::ReplaceFirst(JSEditorDeclarations, QStringLiteral("//__APP_FRAMES_DECLARATIONS__"), FramesText);
  JSEditorDeclarations =
    TAppEditorMetadata::ReplaceFirst(JSEditorDeclarations, QStringLiteral("//__APP_DIALOGS_DECLARATIONS__"), DialogsText);
}

void TAppModule::GetEditorJavaScriptMetadata()
{
  // 1. The templates of the app.
  JSEditorDeclarations += OWN::LF + TAppEditorMetadata::ReadTemplate(Shared::TProgramPaths::GetMonacoEditorAppJavaScriptDeclarations());
  JSEditorCompletions = QJsonArray();
  TJSONUtils::AppendArrayItemsFromJSONArrayString(
    JSEditorCompletions, TAppEditorMetadata::ReadTemplate(Shared::TProgramPaths::GetMonacoEditorAppJavaScriptCompletions()));

  // 2. Resources.
  for (const auto& Resource : AppResources) {
    const QString& N = Resource->Name;
    JSEditorCompletions.append(TAppEditorMetadata::CompletionItem(
      Shared::Format(QStringLiteral("app.resource.%s"), {N}), QStringLiteral("function app.resource (name: string) : any"),
      Shared::Format(QStringLiteral("Retrieve the \"%s\" app resource. [Show this app resource](https://vt-help/app-resource/%s)"),
             {N, N}) +
        QStringLiteral(" | [More information](https://vt-help/app-resources.html)"),
      Shared::Format(QStringLiteral("app.resource(\"%s\");"), {N}), QStringLiteral("Method")));
  }

  // 3. User functions.
  QString FunctionsBlock;
  for (const auto& Function : AppFunctions) {
    const QString& N = Function->Name;
    QString Signature;
    QString Snippet;
    QStringList ParamLines;
    int Position = 0;
    for (const auto& Argument : Function->Arguments) {
      ++Position;
      const bool First = Position == 1;
      Signature += Shared::Format(First ? QStringLiteral("%s: %s") : QStringLiteral(", %s: %s"), {Argument->Name, Argument->AType});
      // Every argument is proposed as a quoted text.
      Snippet += Shared::Format(First ? QStringLiteral("\"${%d:%s}\"") : QStringLiteral(", \"${%d:%s}\""),
                        {Position, Argument->Name});
      ParamLines.append(Shared::Format(QStringLiteral("   * @param %s %s"), {Argument->Name, Argument->Description}));
    }
    QString Documentation =
      Function->Description.isEmpty()
        ? QStringLiteral("This is a user app function without description.")
        : Shared::Format(QStringLiteral("%s - This is a user app function."), {Function->Description});
    Documentation += Shared::Format(QStringLiteral(" [Show this user app function](https://vt-help/user-function/%s)"), {N}) +
                     QStringLiteral(" | [More information](https://vt-help/app-user-functions.html)");
    FunctionsBlock += OWN::LF + OWN::LF + QStringLiteral("  /**") + OWN::LF + Shared::Format(QStringLiteral("   * %s"), {Documentation}) + OWN::LF +
                      ParamLines.join(OWN::LF) + OWN::LF + QStringLiteral("   *") + OWN::LF + QStringLiteral("   */") + OWN::LF +
                      QStringLiteral(" ") + Shared::Format(QStringLiteral("%s (%s) : any;"), {N, Signature});
    JSEditorCompletions.append(TAppEditorMetadata::CompletionItem(
      Shared::Format(QStringLiteral("app.%s"), {N}), Shared::Format(QStringLiteral("function app.%s (%s) : any"), {N, Signature}),
      Documentation, Shared::Format(QStringLiteral("app.%s(%s);"), {N, Snippet}), QStringLiteral("Method")));
  }
  JSEditorDeclarations = TAppEditorMetadata::ReplaceFirst(
    JSEditorDeclarations, QStringLiteral("//__USER_FUNCTIONS_DECLARATIONS__"), FunctionsBlock);

  // 4. Included plug-ins, in catalogue order; a vendor's declarations once
  // per run of its plug-ins.
  QString PluginsText;
  QString ComponentsText;
  if (const Shared::TAppPluginsModule* Catalogue = Shared::AppPluginsModule) {
    const Shared::TAppPlugin* Previous = nullptr;
    for (const auto& Plugin : Catalogue->Plugins()) {
      if (!IncludedAppPlugins.contains(Plugin->ID, Qt::CaseInsensitive))
        continue;
      if (!Previous || Previous->Vendor != Plugin->Vendor)
        PluginsText += OWN::OptionalBlock(Catalogue->GetPluginEditorDeclarationsFile(Plugin->ID));
      TAppEditorMetadata::AppendCompletionsFile(JSEditorCompletions,
                                                Catalogue->GetPluginEditorCompletionsFile(Plugin->ID));
      for (const auto& Component : Plugin->Components)
        ComponentsText += OWN::OptionalBlock(Catalogue->GetPluginComponentDeclarationFilePath(Component->ID));
      Previous = Plugin.get();
    }
  }
  JSEditorDeclarations = TAppEditorMetadata::ReplaceFirst(
    JSEditorDeclarations, QStringLiteral("//__APP_PLUGINS_COMPONENTS_DECLARATIONS__"), ComponentsText);
  JSEditorDeclarations =
    TAppEditorMetadata::ReplaceFirst(JSEditorDeclarations, QStringLiteral("//__APP_PLUGINS_DECLARATIONS__"), PluginsText);

  // 5. Cordova plug-ins switched on, in this order.
  const TCordovaPlugins& Cordova = CordovaOptions.Plugins;
  const QString CordovaText = OWN::AppendPlatformPlugins(
    {
      {Cordova.Files, "file"},
      {Cordova.Dialogs, "dialogs"},
      {Cordova.BatteryStatus, "batterystatus"},
      {Cordova.Camera, "camera"},
      {Cordova.Device, "device"},
      {Cordova.GeoLocation, "geolocation"},
      {Cordova.InAppBrowser, "inappbrowser"},
      {Cordova.Media, "media"},
      {Cordova.MediaCapture, "mediacapture"},
      {Cordova.NetworkInformation, "networkinformation"},
      {Cordova.ScreenOrientation, "screenorientation"},
      {Cordova.StatusBar, "statusbar"},
      {Cordova.Vibration, "vibration"},
    },
    Shared::TProgramPaths::GetMonacoEditorCordovaPluginJSDeclarations, Shared::TProgramPaths::GetMonacoEditorCordovaPluginJSCompletions,
    JSEditorCompletions);
  JSEditorDeclarations =
    TAppEditorMetadata::ReplaceFirst(JSEditorDeclarations, QStringLiteral("//__CORDOVA_PLUGINS_DECLARATIONS__"), CordovaText);

  // 6. Capacitor plug-ins switched on, in this order.
  const TCapacitorPlugins& Capacitor = CapacitorOptions.Plugins;
  const QString CapacitorText = OWN::AppendPlatformPlugins(
    {
      {Capacitor.Device, "device"},
      {Capacitor.Dialogs, "dialogs"},
      {Capacitor.SystemBars, "systembars"},
      {Capacitor.InAppBrowser, "inappbrowser"},
      {Capacitor.ScreenOrientation, "screenorientation"},
    },
    Shared::TProgramPaths::GetMonacoEditorCapacitorPluginJSDeclarations,
    Shared::TProgramPaths::GetMonacoEditorCapacitorPluginJSCompletions, JSEditorCompletions);
  JSEditorDeclarations = TAppEditorMetadata::ReplaceFirst(
    JSEditorDeclarations, QStringLiteral("//__CAPACITOR_PLUGINS_DECLARATIONS__"), CapacitorText);
}

} // namespace Vantaro::Designtime
