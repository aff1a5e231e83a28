#include "designtime/project/capacitoroptions.h"

#include "designtime/project/xmlio.h"
#include "shared/programpaths.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {
const QString LatestRelease = QStringLiteral("latest");
const QString VersionOne = QStringLiteral("1.0.0");
} // namespace OWN
} // namespace

TCapacitorOptions::TCapacitorOptions()
  : JSONConfiguration(DefaultJSONConfiguration())
{
}

QString TCapacitorOptions::DefaultJSONConfiguration()
{
  return Shared::TProgramPaths::GetCapacitorDefaultJSONConfigurationFileContents();
}

void TCapacitorOptions::SaveToXML(pugi::xml_node AppElement) const
{
  pugi::xml_node Root = TXmlIO::AddElement(AppElement, "Capacitor");

  pugi::xml_node G = TXmlIO::AddElement(Root, "General");
  TXmlIO::WriteBooleanIfNot(G, "CreateConfig", CreateConfig, false);

  G = TXmlIO::AddElement(Root, "Config");
  // Exact comparison: a configuration that differs from the template only by
  // a trailing line break is the author's and is written.
  if (JSONConfiguration != DefaultJSONConfiguration())
    TXmlIO::WriteCData(G, "JsonConfig", JSONConfiguration);
  TXmlIO::WriteCDataIfNotEmpty(G, "BatchStart", Config.BatchStartAndroid);
  TXmlIO::WriteCDataIfNotEmpty(G, "BatchEnd", Config.BatchEndAndroid);
  TXmlIO::WriteCDataIfNotEmpty(G, "BatchAfter", Config.BatchAfterAndroid);
  TXmlIO::WriteCDataIfNotEmpty(G, "BatchStartIOS", Config.BatchStartIOS);
  TXmlIO::WriteCDataIfNotEmpty(G, "BatchEndIOS", Config.BatchEndIOS);
  TXmlIO::WriteCDataIfNotEmpty(G, "BatchAfterIOS", Config.BatchAfterIOS);
  TXmlIO::WriteCDataIfNotEmpty(G, "ShellStart", Config.ShellStartIOS);
  TXmlIO::WriteCDataIfNotEmpty(G, "ShellAfter", Config.ShellAfterIOS);
  TXmlIO::WriteCDataIfNotEmpty(G, "ShellEnd", Config.ShellEndIOS);

  G = TXmlIO::AddElement(Root, "Plugins");
  TXmlIO::WriteBooleanIfNot(G, "DevicePlugin", Plugins.Device, false);
  TXmlIO::WriteBooleanIfNot(G, "DialogsPlugin", Plugins.Dialogs, false);
  TXmlIO::WriteBooleanIfNot(G, "SystemBarsPlugin", Plugins.SystemBars, false);
  TXmlIO::WriteBooleanIfNot(G, "InAppBrowserPlugin", Plugins.InAppBrowser, false);
  TXmlIO::WriteBooleanIfNot(G, "OrientationPlugin", Plugins.ScreenOrientation, false);
  TXmlIO::WriteCDataIfNotEmpty(G, "Custom", Plugins.CustomPlugins);

  G = TXmlIO::AddElement(Root, "Platforms");
  TXmlIO::WriteBooleanIfNot(G, "IOS", Platforms.IOS, false);
  TXmlIO::WriteBooleanIfNot(G, "Android", Platforms.Android, false);

  G = TXmlIO::AddElement(Root, "Splash");
  TXmlIO::WriteTextIfNotEmpty(G, "Image", SplashScreen.ImagePath);
  TXmlIO::WriteTextIfNotEmpty(G, "DarkImage", SplashScreen.DarkImagePath);

  G = TXmlIO::AddElement(Root, "Android");
  TXmlIO::WriteTextIfNot(G, "VersionCode", Android.VersionCode, OWN::VersionOne);
  TXmlIO::WriteTextIfNot(G, "CapacitorVersion", Android.CapacitorVersion, OWN::LatestRelease);
  TXmlIO::WriteTextIfNotEmpty(G, "BackgroundIcon", Android.BackgroundIconPath);
  TXmlIO::WriteTextIfNotEmpty(G, "ForegroundIcon", Android.ForegroundIconPath);
  TXmlIO::WriteTextIfNotEmpty(G, "ReleaseSignKeystorePath", Android.BuildSign.KeyStoreFilePath);
  TXmlIO::WriteTextIfNotEmpty(G, "ReleaseSignKeystorePass", Android.BuildSign.KeyStorePassword);
  TXmlIO::WriteTextIfNotEmpty(G, "ReleaseSignPrivateKeyAlias", Android.BuildSign.PrivateKeyAlias);
  TXmlIO::WriteTextIfNotEmpty(G, "ReleaseSignPrivateKeyPass", Android.BuildSign.PrivateKeyPassword);
  TXmlIO::WriteIntegerIfNot(G, "ReleaseSignPackageType", Android.BuildSign.PackageType, 0);

  G = TXmlIO::AddElement(Root, "IOS");
  TXmlIO::WriteTextIfNot(G, "CapacitorVersion", IOS.CapacitorVersion, OWN::LatestRelease);
}

void TCapacitorOptions::LoadFromXML(const pugi::xml_node& AppElement)
{
  const pugi::xml_node Root = AppElement.child("Capacitor");
  if (!Root)
    return;

  if (const pugi::xml_node G = Root.child("General"))
    CreateConfig = TXmlIO::ReadBoolean(G, "CreateConfig", false);

  if (const pugi::xml_node G = Root.child("Config")) {
    // The template is the reader default; an absent JsonConfig thus follows
    // the template of the running program.
    const pugi::xml_node Json = G.child("JsonConfig");
    const bool HasSection = Json && Json.find_child([](const pugi::xml_node& N) { return N.type() == pugi::node_cdata; });
    JSONConfiguration = HasSection ? TXmlIO::ElementCData(Json) : DefaultJSONConfiguration();
    Config.BatchStartAndroid = TXmlIO::ReadCData(G, "BatchStart");
    Config.BatchEndAndroid = TXmlIO::ReadCData(G, "BatchEnd");
    Config.BatchAfterAndroid = TXmlIO::ReadCData(G, "BatchAfter");
    Config.BatchStartIOS = TXmlIO::ReadCData(G, "BatchStartIOS");
    Config.BatchEndIOS = TXmlIO::ReadCData(G, "BatchEndIOS");
    Config.BatchAfterIOS = TXmlIO::ReadCData(G, "BatchAfterIOS");
    Config.ShellStartIOS = TXmlIO::ReadCData(G, "ShellStart");
    Config.ShellAfterIOS = TXmlIO::ReadCData(G, "ShellAfter");
    Config.ShellEndIOS = TXmlIO::ReadCData(G, "ShellEnd");
  }

  if (const pugi::xml_node G = Root.child("Plugins")) {
    Plugins.Device = TXmlIO::ReadBoolean(G, "DevicePlugin", false);
    Plugins.Dialogs = TXmlIO::ReadBoolean(G, "DialogsPlugin", false);
    Plugins.SystemBars = TXmlIO::ReadBoolean(G, "SystemBarsPlugin", false);
    Plugins.InAppBrowser = TXmlIO::ReadBoolean(G, "InAppBrowserPlugin", false);
    Plugins.ScreenOrientation = TXmlIO::ReadBoolean(G, "OrientationPlugin", false);
    Plugins.CustomPlugins = TXmlIO::ReadCData(G, "Custom");
  }

  if (const pugi::xml_node G = Root.child("Platforms")) {
    Platforms.IOS = TXmlIO::ReadBoolean(G, "IOS", false);
    Platforms.Android = TXmlIO::ReadBoolean(G, "Android", false);
  }

  if (const pugi::xml_node G = Root.child("Splash")) {
    SplashScreen.ImagePath = TXmlIO::ReadText(G, "Image");
    SplashScreen.DarkImagePath = TXmlIO::ReadText(G, "DarkImage");
  }

  if (const pugi::xml_node G = Root.child("Android")) {
    Android.VersionCode = TXmlIO::ReadText(G, "VersionCode", OWN::VersionOne);
    Android.CapacitorVersion = TXmlIO::ReadText(G, "CapacitorVersion", OWN::LatestRelease);
    Android.BackgroundIconPath = TXmlIO::ReadText(G, "BackgroundIcon");
    Android.ForegroundIconPath = TXmlIO::ReadText(G, "ForegroundIcon");
    Android.BuildSign.KeyStoreFilePath = TXmlIO::ReadText(G, "ReleaseSignKeystorePath");
    Android.BuildSign.KeyStorePassword = TXmlIO::ReadText(G, "ReleaseSignKeystorePass");
    Android.BuildSign.PrivateKeyAlias = TXmlIO::ReadText(G, "ReleaseSignPrivateKeyAlias");
    Android.BuildSign.PrivateKeyPassword = TXmlIO::ReadText(G, "ReleaseSignPrivateKeyPass");
    Android.BuildSign.PackageType = TXmlIO::ReadInteger(G, "ReleaseSignPackageType", 0);
  }

  if (const pugi::xml_node G = Root.child("IOS"))
    IOS.CapacitorVersion = TXmlIO::ReadText(G, "CapacitorVersion", OWN::LatestRelease);
}

} // namespace Vantaro::Designtime
