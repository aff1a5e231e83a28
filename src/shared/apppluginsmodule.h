#pragma once

#include "shared/appplugins.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Vantaro::Shared {

// The catalogue of installed plug-ins, read once at creation from
// <root>/<vendor folder>/<plug-in folder>/plugin.xml and read-only after that
// (plug-ins installed later are seen after a restart). Look-ups are exact and
// case-sensitive; <lang> in the paths below is GUI.Language of the settings,
// with "en-US" when that file does not exist.
class TAppPluginsModule
{
public:
  // Who reads the catalogue. The compiler keeps every component it can
  // read, so that it can say why it leaves out the controls of one it cannot
  // use. The designer leaves out, with a load message, a component whose
  // controls it could not name: one whose insert name is no JavaScript
  // identifier, which the palette would offer and the compiler refuse.
  enum class TReader { Compiler, Designer };

  // Reads the user's plug-ins folder (TProgramPaths::GetUserPluginsDirPath).
  explicit TAppPluginsModule(TReader Reader = TReader::Compiler);
  // Reads RootDirPath instead (a trailing '/' is added when missing).
  explicit TAppPluginsModule(const QString& RootDirPath, TReader Reader = TReader::Compiler);
  ~TAppPluginsModule();
  TAppPluginsModule(const TAppPluginsModule&) = delete;
  TAppPluginsModule& operator=(const TAppPluginsModule&) = delete;

  // Load order: vendor folders by name, then each vendor's plug-in folders by
  // name, so the plug-ins of one vendor stand together.
  const std::vector<std::unique_ptr<TAppPlugin>>& Plugins() const { return FPlugins; }
  QString RootDirPath() const { return FRootDirPath; }
  // Why the catalogue is empty or a plug-in or component was left out: a
  // missing or unreadable plug-ins folder, an unreadable or damaged
  // plugin.xml, a component the designer cannot insert. Empty when
  // everything loaded.
  QStringList LoadMessages() const { return FLoadMessages; }

  // First match in load order, or null.
  TAppPlugin* GetPluginById(const QString& PlugID) const;
  TAppPluginComponent* GetPluginComponentByID(const QString& CompID) const;
  // Matches the text "<Vendor> - <Name>", as the app options list plug-ins.
  TAppPlugin* GetPluginFromVendorAndName(const QString& VendorAndName) const;

  // Facts about a component; each raises ENotFoundError "Missing plugin
  // component with ID: %s" when no component has CompID.
  bool PluginComponentIsVisual(const QString& CompID) const;
  int GetPluginComponentImageIndex(const QString& CompID) const;
  void GetPluginComponentDimensions(const QString& CompID, int& Width, int& Height) const;
  // AType of the component's property PropName; empty when it has none.
  QString GetPluginComponentPropType(const QString& CompID, const QString& PropName) const;
  // <plug-in folder>editor/<lang>/<InsertName>.completions.json
  QString GetPluginComponentCompletionsFilePath(const QString& CompID) const;
  // <plug-in folder>editor/<lang>/<InsertName>.declaration.d.ts
  QString GetPluginComponentDeclarationFilePath(const QString& CompID) const;
  // <plug-in folder>editor/<lang>/<InsertName>.declarations.d.ts
  QString GetPluginComponentDeclarationsFilePath(const QString& CompID) const;
  // <plug-in folder>help/<lang>/index.html of the component's plug-in
  QString GetPluginComponentHelpIndexPathByID(const QString& CompID) const;

  // Plug-in level paths; empty for an unknown ID. With two plug-ins of one ID
  // these answer for the last of them.
  // <plug-in folder>editor/<lang>/completions.json
  QString GetPluginEditorCompletionsFile(const QString& PluginID) const;
  // <vendor folder>editor/<lang>/declarations.d.ts: one per vendor
  QString GetPluginEditorDeclarationsFile(const QString& PluginID) const;
  // <plug-in folder>help/<lang>/index.html
  QString GetPluginHelpIndexPath(const QString& PluginID) const;

  // [{"plugin": "<Name>", "vendor": "<Vendor>", "help": "<help path>"},...]
  // for every plug-in in load order; "[]" for an empty catalogue.
  QString GetPluginsHelpFilesJSON() const;

private:
  void LoadPlugins();
  void LoadPlugin(const QString& VendorDirPath, const QString& PluginDirPath, const QString& Language);
  // Appends the translated Pattern, filled with Args, to the load messages.
  void Report(const QString& Pattern, std::initializer_list<QVariant> Args);
  bool CheckFolder(const QString& DirPath);
  TAppPluginComponent* ComponentOrRaise(const QString& CompID) const;
  TAppPlugin* LastPluginById(const QString& PluginID) const;
  static QString InterfaceLanguage();
  static QString LocalisedPath(const std::function<QString(const QString& Language)>& Build);

  QString FRootDirPath;
  TReader FReader;
  std::vector<std::unique_ptr<TAppPlugin>> FPlugins;
  QStringList FLoadMessages;
};

// The one catalogue of the run; null while none exists. The program that
// creates it sets it; destroying that catalogue resets it to null.
extern TAppPluginsModule* AppPluginsModule;

} // namespace Vantaro::Shared
