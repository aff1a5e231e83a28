#include "designtime/project/webappoptions.h"

#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {
const QString WhiteColour = QStringLiteral("#ffffff");
} // namespace OWN
} // namespace

void TWebappOptions::SaveToXML(pugi::xml_node AppElement) const
{
  pugi::xml_node Group = TXmlIO::AddElement(AppElement, "Webapp");
  TXmlIO::WriteBooleanIfNot(Group, "FullScreen", WebappFullscreen, false);
  TXmlIO::WriteBooleanIfNot(Group, "CreateManifest", CreateWebappManifest, false);
}

void TWebappOptions::LoadFromXML(const pugi::xml_node& AppElement)
{
  const pugi::xml_node Group = AppElement.child("Webapp");
  if (!Group)
    return;
  WebappFullscreen = TXmlIO::ReadBoolean(Group, "FullScreen", false);
  CreateWebappManifest = TXmlIO::ReadBoolean(Group, "CreateManifest", false);
}

void TProWebAppOptions::SaveToXML(pugi::xml_node AppElement) const
{
  pugi::xml_node Group = TXmlIO::AddElement(AppElement, "ProWebApp");
  TXmlIO::WriteBooleanIfNot(Group, "CreateManifest", CreateWebappManifest, false);
  TXmlIO::WriteIntegerIfNot(Group, "Display", DisplayMode, 1);
  TXmlIO::WriteIntegerIfNot(Group, "Orientation", OrientationMode, 6);
  TXmlIO::WriteTextIfNot(Group, "BgColor", BgColor, OWN::WhiteColour);
  TXmlIO::WriteTextIfNot(Group, "ThemeColor", ThemeColor, OWN::WhiteColour);
}

void TProWebAppOptions::LoadFromXML(const pugi::xml_node& AppElement)
{
  const pugi::xml_node Group = AppElement.child("ProWebApp");
  if (!Group)
    return;
  CreateWebappManifest = TXmlIO::ReadBoolean(Group, "CreateManifest", false);
  DisplayMode = TXmlIO::ReadInteger(Group, "Display", 1);
  OrientationMode = TXmlIO::ReadInteger(Group, "Orientation", 6);
  BgColor = TXmlIO::ReadText(Group, "BgColor", OWN::WhiteColour);
  ThemeColor = TXmlIO::ReadText(Group, "ThemeColor", OWN::WhiteColour);
}

void TWebExtOptions::SaveToXML(pugi::xml_node AppElement) const
{
  pugi::xml_node Group = TXmlIO::AddElement(AppElement, "WebExtension");
  TXmlIO::WriteBooleanIfNot(Group, "CreateManifest", CreateWebExtManifest, false);
}

void TWebExtOptions::LoadFromXML(const pugi::xml_node& AppElement)
{
  const pugi::xml_node Group = AppElement.child("WebExtension");
  if (!Group)
    return;
  CreateWebExtManifest = TXmlIO::ReadBoolean(Group, "CreateManifest", false);
}

} // namespace Vantaro::Designtime
