#include "shared/appplugins.h"

#include "shared/hashes.h"

#include <pugixml.hpp>

namespace Vantaro::Shared {

namespace {
namespace OWN {

// The identifier rule: SHA-256 of the text's UTF-8 bytes as lower-case
// hexadecimal, characters 12 to 23 (counting from 1). UTF-8 rather than a
// code page makes a name with accents give the same ID on every machine;
// ASCII names are unaffected. Changing any of this orphans every plug-in
// control in every saved project.
QString IdPart(const QString& Text)
{
  THashes hashes;
  return hashes.CalcStringHash(Text, haSHA256).mid(11, 12);
}

// Blanks and control characters (everything up to U+0020) off both ends.
QString TrimText(const QString& Value)
{
  qsizetype first = 0;
  qsizetype last = Value.size();
  while (first < last && Value.at(first).unicode() <= 0x20)
    ++first;
  while (last > first && Value.at(last - 1).unicode() <= 0x20)
    --last;
  return Value.mid(first, last - first);
}

QString FromPugi(const pugi::char_t* Text) { return QString::fromUtf8(Text); }

// The value of an element's first plain text child, trimmed. A CDATA section
// is not plain text: an element holding only CDATA reads as empty.
QString NodeText(const pugi::xml_node& Node)
{
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata)
      return TrimText(FromPugi(child.value()));
  return QString();
}

// The content of an element's first CDATA section, trimmed; plain text does
// not count.
QString NodeCData(const pugi::xml_node& Node)
{
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_cdata)
      return TrimText(FromPugi(child.value()));
  return QString();
}

// Defaults apply only to an absent element; a present empty one reads as "".
QString ReadChildText(const pugi::xml_node& Parent, const char* Name, const QString& Default = QString())
{
  const pugi::xml_node node = Parent.child(Name);
  return node ? NodeText(node) : Default;
}

QString ReadCData(const pugi::xml_node& Parent, const char* Name)
{
  const pugi::xml_node node = Parent.child(Name);
  return node ? NodeCData(node) : QString();
}

bool ReadBool(const pugi::xml_node& Parent, const char* Name, bool Default)
{
  const pugi::xml_node node = Parent.child(Name);
  return node ? NodeText(node).toLower() == QLatin1String("true") : Default;
}

int ReadInt(const pugi::xml_node& Parent, const char* Name, int Default)
{
  bool ok = false;
  const int value = ReadChildText(Parent, Name).toInt(&ok, 10);
  return ok ? value : Default;
}

QString ReadAttr(const pugi::xml_node& Node, const char* Name)
{
  return TrimText(FromPugi(Node.attribute(Name).value()));
}

// The CDATA text of the child named by the interface language, else that of
// "en-US", else empty.
QString ReadDescription(const pugi::xml_node& Parent, const QString& Language)
{
  const pugi::xml_node description = Parent.child("Description");
  if (!description)
    return QString();
  const QString text = ReadCData(description, Language.toUtf8().constData());
  if (!text.isEmpty())
    return text;
  return ReadCData(description, "en-US");
}

// The Path attributes of <Files><Group><File Path="..."/>, blanks skipped.
QStringList ReadPaths(const pugi::xml_node& Files, const char* Group)
{
  QStringList paths;
  for (const pugi::xml_node& file : Files.child(Group).children("File")) {
    const QString path = ReadAttr(file, "Path");
    if (!path.isEmpty())
      paths.append(path);
  }
  return paths;
}

void ReadComponent(const pugi::xml_node& Node, TAppPluginComponent& Comp, const QString& Language)
{
  Comp.InsertName = ReadChildText(Node, "InsertName", Comp.Name);
  Comp.ModelProperty = ReadChildText(Node, "ModelProperty");
  Comp.HtmlName = ReadChildText(Node, "HtmlName", Comp.Name);
  Comp.IsVisual = ReadBool(Node, "IsVisual", true);
  Comp.Width = ReadInt(Node, "Width", 200);
  Comp.Height = ReadInt(Node, "Height", 200);
  Comp.UseLargeImage = ReadBool(Node, "UseLargeImage", true);
  Comp.DegradeToColor = ReadChildText(Node, "DegradeToColor", QStringLiteral("#ffffff"));
  Comp.DegradeFromColor = ReadChildText(Node, "DegradeFromColor", QStringLiteral("#cccccc"));
  Comp.BevelShadowColor = ReadChildText(Node, "BevelShadowColor", QStringLiteral("#eeeeee"));
  Comp.BevelHighlightColor = ReadChildText(Node, "BevelHighlightColor", QStringLiteral("#dddddd"));
  Comp.Description = ReadDescription(Node, Language);

  for (const pugi::xml_node& propNode : Node.child("Properties").children("Property")) {
    TPluginCompProp prop;
    prop.Name = ReadChildText(propNode, "Name");
    if (prop.Name.isEmpty())
      continue;
    prop.AType = ReadChildText(propNode, "Type", QStringLiteral("string"));
    prop.DefaultValue = ReadCData(propNode, "Value");
    prop.ListValue = ReadCData(propNode, "ListValue");
    prop.InsertName = ReadChildText(propNode, "InsertName", prop.Name);
    prop.Translatable = ReadBool(propNode, "Translatable", false);
    prop.RuntimeOnly = ReadBool(propNode, "RuntimeOnly", false);
    Comp.Properties.append(prop);
  }

  for (const pugi::xml_node& eventNode : Node.child("Events").children("Event")) {
    TPluginCompEvent event;
    event.Name = ReadChildText(eventNode, "Name");
    if (!event.Name.isEmpty())
      Comp.Events.append(event);
  }
}

} // namespace OWN
} // namespace

TAppPluginComponent::TAppPluginComponent(TAppPlugin* PluginRef, const QString& Name)
  : ID(PluginRef->ID + OWN::IdPart(Name)), Name(Name), PluginRef(PluginRef)
{
}

QString TAppPluginComponent::GetPropDefaultValue(const QString& Name) const
{
  for (const TPluginCompProp& prop : Properties)
    if (prop.Name == Name)
      return prop.DefaultValue;
  return QString();
}

QString TAppPluginComponent::GetPropNameFromPropInsertName(const QString& InsertName) const
{
  for (const TPluginCompProp& prop : Properties)
    if (prop.InsertName == InsertName)
      return prop.Name;
  return InsertName;
}

TAppPlugin::TAppPlugin(const QString& VendorDirPath, const QString& PluginDirPath, const QString& PluginName,
                       const QString& VendorName)
  : ID(OWN::IdPart(VendorName + PluginName)), Name(PluginName), Vendor(VendorName), DirPath(PluginDirPath),
    VendorDirPath(VendorDirPath)
{
}

std::unique_ptr<TAppPlugin> TAppPlugin::FromXml(const pugi::xml_node& Root, const QString& VendorDirPath,
                                                const QString& PluginDirPath, const QString& Language)
{
  const QString name = OWN::ReadChildText(Root, "Name");
  const QString vendor = OWN::ReadChildText(Root, "Vendor");
  if (name.isEmpty() || vendor.isEmpty())
    return nullptr;

  auto plugin = std::make_unique<TAppPlugin>(VendorDirPath, PluginDirPath, name, vendor);
  plugin->Description = OWN::ReadDescription(Root, Language);
  plugin->VendorUrl = OWN::ReadChildText(Root, "VendorUrl");

  const pugi::xml_node files = Root.child("Files");
  for (const pugi::xml_node& file : files.child("Styles").children("File")) {
    TAppStylesheetDefinition style;
    style.Path = OWN::ReadAttr(file, "Path");
    style.Query = OWN::ReadAttr(file, "Query");
    if (!style.Path.isEmpty())
      plugin->StyleFiles.append(style);
  }
  for (const pugi::xml_node& file : files.child("Scripts").children("File")) {
    TAppJavaScriptDefinition script;
    script.Path = OWN::ReadAttr(file, "Path");
    script.TypeAttr = OWN::ReadAttr(file, "Type");
    script.Query = OWN::ReadAttr(file, "Query");
    if (!script.Path.isEmpty())
      plugin->ScriptFiles.append(script);
  }
  plugin->ImagesFiles = OWN::ReadPaths(files, "Images");
  plugin->OthersFiles = OWN::ReadPaths(files, "Others");
  plugin->FoldersPaths = OWN::ReadPaths(files, "Folders");

  for (const pugi::xml_node& compNode : Root.child("Components").children("Component")) {
    const QString compName = OWN::ReadChildText(compNode, "Name");
    if (compName.isEmpty())
      continue;
    auto comp = std::make_unique<TAppPluginComponent>(plugin.get(), compName);
    OWN::ReadComponent(compNode, *comp, Language);
    plugin->Components.push_back(std::move(comp));
  }
  return plugin;
}

} // namespace Vantaro::Shared
