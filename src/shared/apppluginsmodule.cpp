#include "shared/apppluginsmodule.h"
#include "shared/compilernames.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"

#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <pugixml.hpp>

namespace Vantaro::Shared {

TAppPluginsModule* AppPluginsModule = nullptr;

namespace {
namespace OWN {

const QString FallbackLanguage = QStringLiteral("en-US");

// Sub-folder names of DirPath, hidden ones left out. Sorted by name ignoring
// case (ties by exact text), because the order of a directory listing differs
// from one file system to the next and the catalogue order must not.
QStringList SubFolders(const QString& DirPath)
{
  QStringList names = QDir(DirPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  std::sort(names.begin(), names.end(), [](const QString& A, const QString& B) {
    const int byCase = A.compare(B, Qt::CaseInsensitive);
    return byCase != 0 ? byCase < 0 : A < B;
  });
  return names;
}

} // namespace OWN
} // namespace

TAppPluginsModule::TAppPluginsModule(TReader Reader)
    : TAppPluginsModule(TProgramPaths::GetUserPluginsDirPath(), Reader)
{
}

TAppPluginsModule::TAppPluginsModule(const QString& RootDirPath, TReader Reader)
    : FRootDirPath(RootDirPath), FReader(Reader)
{
  if (!FRootDirPath.isEmpty() && !FRootDirPath.endsWith(QLatin1Char('/')))
    FRootDirPath += QLatin1Char('/');
  LoadPlugins();
}

TAppPluginsModule::~TAppPluginsModule()
{
  // The global must never outlive the catalogue it points at.
  if (AppPluginsModule == this)
    AppPluginsModule = nullptr;
}

QString TAppPluginsModule::InterfaceLanguage()
{
  if (ProgramConfig && !ProgramConfig->GUI.Language.isEmpty())
    return ProgramConfig->GUI.Language;
  return OWN::FallbackLanguage;
}

QString TAppPluginsModule::LocalisedPath(const std::function<QString(const QString& Language)>& Build)
{
  const QString path = Build(InterfaceLanguage());
  if (QFileInfo(path).isFile())
    return path;
  return Build(OWN::FallbackLanguage);
}

void TAppPluginsModule::Report(const QString& Pattern, std::initializer_list<QVariant> Args)
{
  FLoadMessages.append(Format(Translate(Pattern), Args));
}

bool TAppPluginsModule::CheckFolder(const QString& DirPath)
{
  const QFileInfo info(DirPath);
  if (!info.isDir()) {
    Report(QStringLiteral("The plugins folder \"%s\" does not exist; no plugin was loaded."),
           {QDir::toNativeSeparators(DirPath)});
    return false;
  }
  if (!info.isReadable() || !info.isExecutable()) {
    Report(QStringLiteral("The plugins folder \"%s\" cannot be read."), {QDir::toNativeSeparators(DirPath)});
    return false;
  }
  return true;
}

void TAppPluginsModule::LoadPlugins()
{
  // A missing or unreadable folder leaves an empty catalogue: the programs
  // must still start and compile projects that use no plug-in.
  if (FRootDirPath.isEmpty() || !CheckFolder(FRootDirPath))
    return;
  const QString language = InterfaceLanguage();
  for (const QString& vendorName : OWN::SubFolders(FRootDirPath)) {
    const QString vendorDirPath = FRootDirPath + vendorName + QLatin1Char('/');
    if (!CheckFolder(vendorDirPath))
      continue;
    for (const QString& pluginName : OWN::SubFolders(vendorDirPath)) {
      const QString pluginDirPath = vendorDirPath + pluginName + QLatin1Char('/');
      if (QFileInfo(pluginDirPath + QStringLiteral("plugin.xml")).isFile())
        LoadPlugin(vendorDirPath, pluginDirPath, language);
    }
  }
}

namespace {
namespace OWN {

// False, with Name set to the first property name, translatable property's
// insert name or event name of Plugin that cannot be an element name, when
// there is one.
bool ElementNamesValid(const TAppPlugin& Plugin, QString& Name)
{
  for (const auto& comp : Plugin.Components) {
    for (const TPluginCompProp& prop : comp->Properties) {
      // The insert name names the element of a translation, so only a
      // translatable property's must be one.
      const QStringList names = prop.Translatable ? QStringList{prop.Name, prop.InsertName} : QStringList{prop.Name};
      for (const QString& name : names)
        if (!TCompilerXml::IsValidElementName(name)) {
          Name = name;
          return false;
        }
    }
    for (const TPluginCompEvent& event : comp->Events)
      if (!TCompilerXml::IsValidElementName(event.Name)) {
        Name = event.Name;
        return false;
      }
  }
  return true;
}

} // namespace OWN
} // namespace

// One damaged plugin.xml costs only its own plug-in; the reason goes to the
// load messages and loading goes on with the next folder.
void TAppPluginsModule::LoadPlugin(const QString& VendorDirPath, const QString& PluginDirPath,
                                   const QString& Language)
{
  const QString filePath = PluginDirPath + QStringLiteral("plugin.xml");
  const QString shownPath = QDir::toNativeSeparators(filePath);
  QFile file(filePath);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = file.readAll();
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    Report(QStringLiteral("The plugin file \"%s\" cannot be read (%s); the plugin was skipped."),
           {shownPath, file.errorString()});
    return;
  }

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
  if (!parsed) {
    Report(QStringLiteral("The plugin file \"%s\" is not valid XML (%s at byte %d); the plugin was skipped."),
           {shownPath, QString::fromUtf8(parsed.description()), qlonglong(parsed.offset)});
    return;
  }
  const pugi::xml_node root = doc.document_element();
  if (QLatin1String(root.name()) != QLatin1String("AppPlugin")) {
    Report(QStringLiteral("The plugin file \"%s\" has no AppPlugin root element; the plugin was skipped."),
           {shownPath});
    return;
  }
  std::unique_ptr<TAppPlugin> plugin = TAppPlugin::FromXml(root, VendorDirPath, PluginDirPath, Language);
  if (!plugin) {
    Report(QStringLiteral("The plugin file \"%s\" has no Name or no Vendor; the plugin was skipped."), {shownPath});
    return;
  }
  // Property, event and insert names become element names of view files:
  // one that is no valid element name would write a view file that does not
  // parse, and the whole project would refuse to open.
  if (QString bad; !OWN::ElementNamesValid(*plugin, bad)) {
    Report(QStringLiteral("The plugin file \"%s\" names a property or event \"%s\", which cannot be an XML element "
                          "name; the plugin was skipped."),
           {shownPath, bad});
    return;
  }
  // The designer names a new control after the insert name (insert name 1,
  // 2, ...): one that is no identifier gives controls the compiler refuses.
  if (FReader == TReader::Designer) {
    auto& components = plugin->Components;
    for (auto it = components.begin(); it != components.end();) {
      if (TCompilerNames::IsIdentifier((*it)->InsertName)) {
        ++it;
        continue;
      }
      Report(QStringLiteral("The plugin file \"%s\" gives the component \"%s\" the insert name \"%s\", which is not "
                            "a JavaScript identifier; the component was skipped."),
             {shownPath, (*it)->Name, (*it)->InsertName});
      it = components.erase(it);
    }
  }
  FPlugins.push_back(std::move(plugin));
}

TAppPlugin* TAppPluginsModule::GetPluginById(const QString& PlugID) const
{
  for (const auto& plugin : FPlugins)
    if (plugin->ID == PlugID)
      return plugin.get();
  return nullptr;
}

TAppPluginComponent* TAppPluginsModule::GetPluginComponentByID(const QString& CompID) const
{
  for (const auto& plugin : FPlugins)
    for (const auto& comp : plugin->Components)
      if (comp->ID == CompID)
        return comp.get();
  return nullptr;
}

TAppPlugin* TAppPluginsModule::GetPluginFromVendorAndName(const QString& VendorAndName) const
{
  for (const auto& plugin : FPlugins)
    if (Format(QStringLiteral("%s - %s"), {plugin->Vendor, plugin->Name}) == VendorAndName)
      return plugin.get();
  return nullptr;
}

TAppPluginComponent* TAppPluginsModule::ComponentOrRaise(const QString& CompID) const
{
  TAppPluginComponent* comp = GetPluginComponentByID(CompID);
  if (!comp)
    throw ENotFoundError(Format(QStringLiteral("Missing plugin component with ID: %s"), {CompID}));
  return comp;
}

TAppPlugin* TAppPluginsModule::LastPluginById(const QString& PluginID) const
{
  for (auto it = FPlugins.rbegin(); it != FPlugins.rend(); ++it)
    if ((*it)->ID == PluginID)
      return it->get();
  return nullptr;
}

bool TAppPluginsModule::PluginComponentIsVisual(const QString& CompID) const
{
  return ComponentOrRaise(CompID)->IsVisual;
}

int TAppPluginsModule::GetPluginComponentImageIndex(const QString& CompID) const
{
  return ComponentOrRaise(CompID)->ImageIndex;
}

void TAppPluginsModule::GetPluginComponentDimensions(const QString& CompID, int& Width, int& Height) const
{
  const TAppPluginComponent* comp = ComponentOrRaise(CompID);
  Width = comp->Width;
  Height = comp->Height;
}

QString TAppPluginsModule::GetPluginComponentPropType(const QString& CompID, const QString& PropName) const
{
  for (const TPluginCompProp& prop : ComponentOrRaise(CompID)->Properties)
    if (prop.Name == PropName)
      return prop.AType;
  return QString();
}

QString TAppPluginsModule::GetPluginComponentCompletionsFilePath(const QString& CompID) const
{
  const TAppPluginComponent* comp = ComponentOrRaise(CompID);
  return LocalisedPath([comp](const QString& Lang) {
    return Format(QStringLiteral("%seditor/%s/%s.completions.json"),
                  {comp->PluginRef->DirPath, Lang, comp->InsertName});
  });
}

QString TAppPluginsModule::GetPluginComponentDeclarationFilePath(const QString& CompID) const
{
  const TAppPluginComponent* comp = ComponentOrRaise(CompID);
  return LocalisedPath([comp](const QString& Lang) {
    return Format(QStringLiteral("%seditor/%s/%s.declaration.d.ts"),
                  {comp->PluginRef->DirPath, Lang, comp->InsertName});
  });
}

QString TAppPluginsModule::GetPluginComponentDeclarationsFilePath(const QString& CompID) const
{
  const TAppPluginComponent* comp = ComponentOrRaise(CompID);
  return LocalisedPath([comp](const QString& Lang) {
    return Format(QStringLiteral("%seditor/%s/%s.declarations.d.ts"),
                  {comp->PluginRef->DirPath, Lang, comp->InsertName});
  });
}

QString TAppPluginsModule::GetPluginComponentHelpIndexPathByID(const QString& CompID) const
{
  const TAppPluginComponent* comp = ComponentOrRaise(CompID);
  return LocalisedPath([comp](const QString& Lang) {
    return Format(QStringLiteral("%shelp/%s/index.html"), {comp->PluginRef->DirPath, Lang});
  });
}

QString TAppPluginsModule::GetPluginEditorCompletionsFile(const QString& PluginID) const
{
  const TAppPlugin* plugin = LastPluginById(PluginID);
  if (!plugin)
    return QString();
  return LocalisedPath([plugin](const QString& Lang) {
    return Format(QStringLiteral("%seditor/%s/completions.json"), {plugin->DirPath, Lang});
  });
}

QString TAppPluginsModule::GetPluginEditorDeclarationsFile(const QString& PluginID) const
{
  const TAppPlugin* plugin = LastPluginById(PluginID);
  if (!plugin)
    return QString();
  return LocalisedPath([plugin](const QString& Lang) {
    return Format(QStringLiteral("%seditor/%s/declarations.d.ts"), {plugin->VendorDirPath, Lang});
  });
}

QString TAppPluginsModule::GetPluginHelpIndexPath(const QString& PluginID) const
{
  const TAppPlugin* plugin = LastPluginById(PluginID);
  if (!plugin)
    return QString();
  return LocalisedPath([plugin](const QString& Lang) {
    return Format(QStringLiteral("%shelp/%s/index.html"), {plugin->DirPath, Lang});
  });
}

QString TAppPluginsModule::GetPluginsHelpFilesJSON() const
{
  QString json = QStringLiteral("[");
  for (const auto& plugin : FPlugins) {
    const TAppPlugin* p = plugin.get();
    const QString helpPath = LocalisedPath([p](const QString& Lang) {
      return Format(QStringLiteral("%shelp/%s/index.html"), {p->DirPath, Lang});
    });
    if (json != QLatin1String("["))
      json += QLatin1Char(',');
    // JSON string bodies: a plug-in name with a quote cannot break the list.
    json += Format(QStringLiteral("{\"plugin\": \"%s\", \"vendor\": \"%s\", \"help\": \"%s\"}"),
                   {TCompilerText::EscapeJsonString(p->Name), TCompilerText::EscapeJsonString(p->Vendor),
                    TCompilerText::EscapeJsonString(helpPath)});
  }
  json += QLatin1Char(']');
  return json;
}

} // namespace Vantaro::Shared
