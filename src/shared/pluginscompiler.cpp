// Plug-in objects, plug-in components and the script objects and elements of
// plug-in controls.

#include "shared/pluginscompiler.h"

#include "shared/appplugins.h"
#include "shared/apppluginsmodule.h"
#include "shared/compilermodule.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/controlscompiler.h"
#include "shared/controltypes.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/outputdoor.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QRegularExpression>

namespace Vantaro::Shared {

namespace {
namespace OWN {

const char* const PluginsScriptPath = "www/app/scripts/pluginscomps.js";
const char* const PluginsStylePath = "www/app/styles/pluginscomps.css";

// The letters a to z raised, nothing else (the placeholder of an event).
QString AsciiUpper(const QString& Text)
{
  QString Result = Text;
  for (QChar& C : Result)
    if (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
      C = QChar(C.unicode() - 'a' + 'A');
  return Result;
}

QString AsciiLower(const QString& Text)
{
  QString Result = Text;
  for (QChar& C : Result)
    if (C >= QLatin1Char('A') && C <= QLatin1Char('Z'))
      C = QChar(C.unicode() - 'A' + 'a');
  return Result;
}

QString ReadPluginText(const pugi::xml_node& Node, const char* Name)
{
  return TCompilerXml::ReadText(Node, Name);
}
} // namespace OWN
} // namespace

TPluginsCompiler::TPluginsCompiler(TCompilerModule& Module) : M(Module) {}

const TAppPluginComponent* TPluginsCompiler::FindComponent(const QString& ID)
{
  return AppPluginsModule ? AppPluginsModule->GetPluginComponentByID(ID) : nullptr;
}

QString TPluginsCompiler::ComponentProblem(const TAppPluginComponent& Component)
{
  // The component object is a global constant of pluginscomps.js and the
  // stem of the component's file names.
  if (!TCompilerNames::IsIdentifier(Component.InsertName))
    return Format(QStringLiteral("its insert name \"%s\" is not a JavaScript identifier"), {Component.InsertName});
  const QString InsertNameProblem = TCompilerNames::UnitNameProblem(Component.InsertName);
  if (!InsertNameProblem.isEmpty())
    return Format(QStringLiteral("its insert name \"%s\" can't be used: %s"), {Component.InsertName, InsertNameProblem});
  static const QRegularExpression ElementName(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*$"));
  if (!ElementName.match(Component.HtmlName).hasMatch())
    return Format(QStringLiteral("its element name \"%s\" is not a valid element name"), {Component.HtmlName});
  if (!Component.ModelProperty.isEmpty() && !TCompilerNames::IsKeyName(Component.ModelProperty))
    return Format(QStringLiteral("its model property \"%s\" is not a JavaScript identifier"), {Component.ModelProperty});
  for (const TPluginCompProp& Prop : Component.Properties)
    if (!TCompilerNames::IsKeyName(Prop.InsertName))
      return Format(QStringLiteral("the insert name \"%s\" of its property \"%s\" is not a JavaScript identifier"),
                    {Prop.InsertName, Prop.Name});
  return QString();
}

// ---- Plug-in objects ----------------------------------------------------------------

void TPluginsCompiler::PreparePluginsObjects()
{
  M.DoStatus(QStringLiteral("Preparing app plugins objects"));
  QString Objects;
  for (TAppPlugin* Plugin : M.GetIncludedPlugins()) {
    // A cancel leaves the placeholder in place; the pipeline stops after us.
    if (M.CheckCancelled())
      return;
    const QString Path = Plugin->DirPath + QLatin1String("scripts/object.js");
    if (M.LookAtSource(Path, {Plugin->DirPath}) == TInputDoor::TKind::File)
      Objects += TCompilerText::Trim(M.ReadTextFile(Path, {Plugin->DirPath})) + QLatin1String("\r\r");
  }
  M.FAppJavascript.Fill(QStringLiteral("//__APP_PLUGINS_OBJECTS__"), Objects);
}

// ---- Plug-in components -------------------------------------------------------------

void TPluginsCompiler::PreparePluginsControls()
{
  M.DoStatus(QStringLiteral("Preparing app plugins controls"));

  // The two files are only appended to, so every compile must start from
  // the template's copies. A template without them leaves the previous
  // compile's files in the output: appended to again, they would declare
  // every component twice, which stops the page's scripts.
  const QString TemplateDir = TProgramPaths::GetAppTemplateDir();
  for (const char* RelPath : {OWN::PluginsScriptPath, OWN::PluginsStylePath})
    if (M.LookAtSource(TemplateDir + QLatin1String(RelPath), {TemplateDir}) != TInputDoor::TKind::File)
      M.FDoor->RemoveFile(M.FOutputDirPath + QLatin1String(RelPath));

  QString Scripts;
  QString Styles;
  bool HasScripts = false;
  bool HasStyles = false;
  QString Map;
  for (TAppPlugin* Plugin : M.GetIncludedPlugins()) {
    for (const std::unique_ptr<TAppPluginComponent>& Component : Plugin->Components) {
      if (M.CheckCancelled())
        return;
      const QString Problem = ComponentProblem(*Component);
      if (!Problem.isEmpty()) {
        M.MarkFailed();
        M.DoError(Format(
          Translate(QStringLiteral("Invalid plug-in component \"%s\" of the plug-in \"%s\": %s. The component is left "
                                   "out.")),
          {Component->Name, Plugin->Name, Translate(Problem)}));
        continue;
      }
      const QString ScriptPath = Plugin->DirPath + QLatin1String("scripts/") + Component->InsertName +
                                 QLatin1String(".control.js");
      if (M.LookAtSource(ScriptPath, {Plugin->DirPath}) == TInputDoor::TKind::File) {
        Scripts += M.ReadTextFile(ScriptPath, {Plugin->DirPath});
        HasScripts = true;
      }
      const QString StylePath = Plugin->DirPath + QLatin1String("styles/") + Component->InsertName +
                                QLatin1String(".control.css");
      if (M.LookAtSource(StylePath, {Plugin->DirPath}) == TInputDoor::TKind::File) {
        Styles += M.ReadTextFile(StylePath, {Plugin->DirPath});
        HasStyles = true;
      }
      // The map follows the run-time's own entries at the placeholder: it
      // starts with a comma and a blank.
      Map += Format(Map.isEmpty() ? QStringLiteral(", \"%s\": %s") : QStringLiteral(",\"%s\": %s"),
                    {Quoted(Component->HtmlName), Component->InsertName});
    }
  }
  // Appended once per file: the texts are those of the files in catalogue
  // and definition order, as if appended one by one.
  if (HasScripts)
    M.AppendOutputFile(QLatin1String(OWN::PluginsScriptPath), Scripts);
  if (HasStyles)
    M.AppendOutputFile(QLatin1String(OWN::PluginsStylePath), Styles);
  M.FAppJavascript.Fill(QStringLiteral("//__APP_PLUGINS_COMPONENTS__"), Map);
}

// ---- Plug-in controls -----------------------------------------------------------------

QString TPluginsCompiler::GetPropertyMember(const TPluginCompProp& Prop, const QString& Value)
{
  const QString& Kind = Prop.AType;
  if (Kind == QLatin1String("string") || Kind == QLatin1String("icon") || Kind == QLatin1String("color"))
    return Format(QStringLiteral("            %s: \"%s\","), {Prop.InsertName, Quoted(Value)});
  if (Kind == QLatin1String("list"))
    return Format(QStringLiteral("            %s: \"%s\","), {Prop.InsertName, Quoted(TCompilerText::Trim(Value))});
  if (Kind == QLatin1String("array"))
    return Format(QStringLiteral("            %s: [%s],"), {Prop.InsertName, TControlsCompiler::LineListItems(Value)});
  if (Kind == QLatin1String("boolean")) {
    // A blank value would leave nothing after the colon: it reads as false.
    const QString Lowered = OWN::AsciiLower(Value);
    return Format(QStringLiteral("            %s: %s,"),
                  {Prop.InsertName, TCompilerText::Trim(Lowered).isEmpty() ? QStringLiteral("false") : Lowered});
  }
  return Format(QStringLiteral("            %s: %s,"),
                {Prop.InsertName, TCompilerText::Trim(Value).isEmpty() ? QStringLiteral("null") : Value});
}

QString TPluginsCompiler::GetPluginControlScript(const pugi::xml_node& ControlNode,
                                                 const TAppPluginComponent& Component, const QString& ViewName,
                                                 bool IsFrame, bool IsDialog)
{
  const QString Name = OWN::ReadPluginText(ControlNode, "Name");
  const int Role = TControlsCompiler::ReadRole(ControlNode);
  if (Name.isEmpty() || Role == -1)
    return QString();

  TScriptObject Object(Name, ViewName, IsFrame, IsDialog);
  if (Role == ControlRole::PluginVisual)
    Object.AddClasses(OWN::ReadPluginText(ControlNode, "Classes"));
  Object.AddEventMember();

  if (const pugi::xml_node Properties = ControlNode.child("Properties")) {
    for (const TPluginCompProp& Prop : Component.Properties) {
      const QByteArray ElementName = Prop.Name.toUtf8();
      Object.AddText(QLatin1Char('\r') +
                     GetPropertyMember(Prop, TCompilerXml::ReadCData(Properties, ElementName.constData())));
    }
  }

  const QString MethodsPath =
    Component.PluginRef->DirPath + QLatin1String("scripts/") + Component.InsertName + QLatin1String(".methods.js");
  QString Methods = M.LookAtSource(MethodsPath, {Component.PluginRef->DirPath}) == TInputDoor::TKind::File
                      ? M.ReadTextFile(MethodsPath, {Component.PluginRef->DirPath})
                      : QString();
  if (!Methods.isEmpty()) {
    // Filled in one pass: the user's code of one event is never searched for
    // another event's placeholder or for the prologues.
    QList<TCompilerText::TFill> Fills;
    if (const pugi::xml_node Events = ControlNode.child("Events")) {
      for (const TPluginCompEvent& Event : Component.Events) {
        const QByteArray ElementName = Event.Name.toUtf8();
        Fills.append({Format(QStringLiteral("//__APP_PLUGIN_%s_USER_CODE__"), {OWN::AsciiUpper(Event.Name)}),
                      TCompilerXml::ReadCData(Events, ElementName.constData())});
      }
    }
    QString Prologue = QStringLiteral("  let"
                                      "\r    view = app._getCurrentView(),"
                                      "\r    views = app._getLoadedViews(),"
                                      "\r    frames = app._getLoadedFrames(),"
                                      "\r    dialogs = app._getLoadedDialogs(),");
    if (IsDialog)
      Prologue += Format(QStringLiteral("\r    self = dialogs[\"%s\"].%s;"), {ViewName, Name});
    else if (IsFrame)
      Prologue += Format(QStringLiteral("\r    self = frames[\"%s\"].%s;"), {ViewName, Name});
    else
      Prologue += Format(QStringLiteral("\r    self = views[\"%s\"].%s;"), {ViewName, Name});
    Fills.append(
      {QStringLiteral("//__APP_PLUGIN_EVENT_START_CODE__"), Prologue + QLatin1String("\r  self.event = event;")});
    Fills.append({QStringLiteral("//__APP_PLUGIN_METHOD_START_CODE__"), Prologue});
    Methods = TCompilerText::FillPlaceholders(Methods, Fills, Qt::CaseInsensitive);
    Object.AddText(QLatin1Char('\r') + Methods);
  }
  // The last member keeps its comma: object literals allow it.
  return Object.Finish(true);
}

QString TPluginsCompiler::GetPluginControlTag(const pugi::xml_node& ControlNode, const TAppPluginComponent& Component,
                                              const QString& FrameControlName)
{
  const QString Name = OWN::ReadPluginText(ControlNode, "Name");
  const QString& Element = Component.HtmlName;
  const QString& Model = Component.ModelProperty;
  QString Tag;
  if (FrameControlName.isEmpty()) {
    if (!Model.isEmpty())
      Tag = Format(QStringLiteral("<%s v-bind=\"%s\" v-model=\"%s.%s\">"), {Element, Name, Name, Model});
    else
      Tag = Format(QStringLiteral("<%s v-bind=\"%s\">"), {Element, Name});
  } else {
    if (!Model.isEmpty())
      Tag = Format(QStringLiteral("<%s v-bind=\"%s.frameView.%s\" v-model=\"%s.frameView.%s.%s\">"),
                   {Element, FrameControlName, Name, FrameControlName, Name, Model});
    else
      Tag = Format(QStringLiteral("<%s v-bind=\"%s.frameView.%s\">"), {Element, FrameControlName, Name});
  }
  return Tag + TCompilerXml::ReadCData(ControlNode, "Html") + Format(QStringLiteral("</%s>"), {Element});
}

QString TPluginsCompiler::GetPluginNonVisualControlTag(const pugi::xml_node& ControlNode,
                                                       const TAppPluginComponent& Component)
{
  return Format(QStringLiteral("<%s v-bind=\"%s\"></%s>"),
                {Component.HtmlName, OWN::ReadPluginText(ControlNode, "Name"), Component.HtmlName});
}

} // namespace Vantaro::Shared
