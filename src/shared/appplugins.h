#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

namespace Vantaro::Shared {

// A stylesheet an app links: Path, and Query appended to the link after "?".
// Used by plug-ins and by the app document's own style list.
class TAppStylesheetDefinition
{
public:
  QString Path;
  QString Query;
};

// A script an app loads: Path, Query and the script tag's type attribute.
class TAppJavaScriptDefinition
{
public:
  QString Path;
  QString Query;
  QString TypeAttr;
};

// One property of a plug-in component. AType is the kind text of plugin.xml
// ("string", "icon", "color", "list", "array", "boolean", "null", "json"; any
// other text is kept as written).
class TPluginCompProp
{
public:
  QString Name;
  QString InsertName;
  QString AType = QStringLiteral("string");
  QString DefaultValue;
  QString ListValue;
  bool Translatable = false;
  bool RuntimeOnly = false;
};

// One event of a plug-in component.
class TPluginCompEvent
{
public:
  QString Name;
};

class TAppPlugin;

// One control type that a plug-in offers (role 20000 when visual, 20001 when
// not). Owned by its plug-in; PluginRef points back at it.
class TAppPluginComponent
{
public:
  // Computes ID from the plug-in's ID and Name; every other field keeps the
  // plugin.xml default until the reader sets it.
  TAppPluginComponent(TAppPlugin* PluginRef, const QString& Name);
  TAppPluginComponent(const TAppPluginComponent&) = delete;
  TAppPluginComponent& operator=(const TAppPluginComponent&) = delete;

  // DefaultValue of the first property named Name (case-sensitive); empty when none.
  QString GetPropDefaultValue(const QString& Name) const;
  // Name of the first property whose InsertName matches; the argument itself when none.
  QString GetPropNameFromPropInsertName(const QString& InsertName) const;

  // 24 characters: the plug-in's ID followed by 12 of the digest of Name.
  // Projects store it, so it must not depend on the machine.
  QString ID;
  QString Name;
  QString InsertName;
  QString HtmlName;
  QString ModelProperty;
  QString Description;
  bool IsVisual = true;
  bool UseLargeImage = true;
  int Width = 200;
  int Height = 200;
  // Index of the palette picture; -1 until the palette loads it.
  int ImageIndex = -1;
  TAppPlugin* PluginRef = nullptr;
  QString DegradeFromColor = QStringLiteral("#cccccc");
  QString DegradeToColor = QStringLiteral("#ffffff");
  QString BevelShadowColor = QStringLiteral("#eeeeee");
  QString BevelHighlightColor = QStringLiteral("#dddddd");
  QList<TPluginCompEvent> Events;
  QList<TPluginCompProp> Properties;
};

// One installed plug-in: its folders, files and components.
class TAppPlugin
{
public:
  // Folders end with '/'. Computes ID from Vendor and Name (not the folders,
  // so renaming a folder keeps every project's reference valid).
  TAppPlugin(const QString& VendorDirPath, const QString& PluginDirPath, const QString& PluginName,
             const QString& VendorName);
  TAppPlugin(const TAppPlugin&) = delete;
  TAppPlugin& operator=(const TAppPlugin&) = delete;

  // Reads a plugin.xml document whose root element is `AppPlugin` into a new
  // plug-in. Null when Name or Vendor is empty. Language is the interface
  // language for the descriptions ("en-US" is the fall-back).
  static std::unique_ptr<TAppPlugin> FromXml(const pugi::xml_node& Root, const QString& VendorDirPath,
                                             const QString& PluginDirPath, const QString& Language);

  // 12 lower-case hexadecimal characters.
  QString ID;
  QString Name;
  QString Vendor;
  QString VendorUrl;
  QString DirPath;
  QString VendorDirPath;
  QString Description;
  QStringList OthersFiles;
  QStringList ImagesFiles;
  QStringList FoldersPaths;
  QList<TAppStylesheetDefinition> StyleFiles;
  QList<TAppJavaScriptDefinition> ScriptFiles;
  // Owned; the pointers stay valid for the plug-in's life (PluginRef and the
  // catalogue's look-ups hand them out).
  std::vector<std::unique_ptr<TAppPluginComponent>> Components;
};

} // namespace Vantaro::Shared
