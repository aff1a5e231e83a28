#include "designtime/project/cordovaoptions.h"

#include "designtime/project/xmlio.h"

namespace Vantaro::Designtime {

namespace {
namespace OWN {

const QString White = QStringLiteral("#ffffff");
const QString Latest = QStringLiteral("latest");
const QString Development = QStringLiteral("development");

// The writer skips a value equal to its reader default, so every skipped
// element must read back as the value it skipped: each pair of helpers below
// takes that one default for both directions.
struct TGroupWriter
{
  pugi::xml_node Group;
  void Text(const char* Name, const QString& Value, const QString& Default = QString())
  {
    TXmlIO::WriteTextIfNot(Group, Name, Value, Default);
  }
  void CData(const char* Name, const QString& Value) { TXmlIO::WriteCDataIfNotEmpty(Group, Name, Value); }
  void Boolean(const char* Name, bool Value, bool Default) { TXmlIO::WriteBooleanIfNot(Group, Name, Value, Default); }
  void Integer(const char* Name, int Value, int Default) { TXmlIO::WriteIntegerIfNot(Group, Name, Value, Default); }
};

struct TGroupReader
{
  pugi::xml_node Group;
  QString Text(const char* Name, const QString& Default = QString()) const
  {
    return TXmlIO::ReadText(Group, Name, Default);
  }
  QString CData(const char* Name) const { return TXmlIO::ReadCData(Group, Name); }
  bool Boolean(const char* Name, bool Default) const { return TXmlIO::ReadBoolean(Group, Name, Default); }
  int Integer(const char* Name, int Default) const { return TXmlIO::ReadInteger(Group, Name, Default); }
};

TCordovaAppOrientation ToOrientation(int Value)
{
  // A number outside the enumeration would be a value no code handles; it
  // reads as the default, like any other text that does not parse.
  if (Value < int(TCordovaAppOrientation::aoDefault) || Value > int(TCordovaAppOrientation::aoLandscape))
    return TCordovaAppOrientation::aoPortrait;
  return TCordovaAppOrientation(Value);
}

TCordovaShellScriptsEndOfLine ToShellEOL(int Value)
{
  return Value == int(TCordovaShellScriptsEndOfLine::sseolCR) ? TCordovaShellScriptsEndOfLine::sseolCR
                                                              : TCordovaShellScriptsEndOfLine::sseolNL;
}

} // namespace OWN
} // namespace

void TCordovaOptions::SaveToXML(pugi::xml_node AppElement) const
{
  pugi::xml_node Root = TXmlIO::AddElement(AppElement, "Cordova");

  OWN::TGroupWriter W{TXmlIO::AddElement(Root, "General")};
  W.Boolean("CreateConfig", CreateConfig, false);
  W.Boolean("FullScreen", General.Fullscreen, false);
  W.Boolean("OverScroll", General.OverScroll, true);
  W.Integer("Orientation", int(General.Orientation), int(TCordovaAppOrientation::aoPortrait));
  W.Text("StatusBarStyle", General.StatusBarStyle, QStringLiteral("default"));
  W.Text("StatusBarBgColor", General.StatusBarBackgroundColor, OWN::White);
  W.Boolean("StatusBarOverlay", General.StatusBarOverlaysWebView, false);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Plugins")};
  W.Boolean("DevicePlugin", Plugins.Device, false);
  W.Boolean("FilesPlugin", Plugins.Files, false);
  W.Boolean("Media", Plugins.Media, false);
  W.Boolean("NetworkPlugin", Plugins.NetworkInformation, false);
  W.Boolean("CameraPlugin", Plugins.Camera, false);
  W.Boolean("BatteryPlugin", Plugins.BatteryStatus, false);
  W.Boolean("DialogsPlugin", Plugins.Dialogs, false);
  W.Boolean("BrowserPlugin", Plugins.InAppBrowser, false);
  W.Boolean("MediaCapture", Plugins.MediaCapture, false);
  W.Boolean("LocationPlugin", Plugins.GeoLocation, false);
  W.Boolean("VibrationPlugin", Plugins.Vibration, false);
  W.Boolean("StatusBarPlugin", Plugins.StatusBar, false);
  W.Boolean("OrientationPlugin", Plugins.ScreenOrientation, false);
  W.CData("Custom", Plugins.CustomPlugins);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Electron")};
  W.CData("Settings", Electron.SettingsJson);
  W.Text("CordovaVersion", Electron.CordovaVersion, OWN::Latest);
  W.Text("DebugWindowsSignCertFilePath", Electron.DebugWindowsSign.CertificateFilePath);
  W.Text("DebugWindowsSignCertPassword", Electron.DebugWindowsSign.CertificatePassword);
  W.Text("ReleaseWindowsSignCertFilePath", Electron.ReleaseWindowsSign.CertificateFilePath);
  W.Text("ReleaseWindowsSignCertPassword", Electron.ReleaseWindowsSign.CertificatePassword);
  W.Text("SignMacDebugEntitlements", Electron.DebugMacOsSign.Entitlements);
  W.Text("SignMacDebugEntitlementsInherit", Electron.DebugMacOsSign.EntitlementsInherit);
  W.Text("SignMacDebugIdentity", Electron.DebugMacOsSign.Identity);
  W.Text("SignMacDebugRequirements", Electron.DebugMacOsSign.Requirements);
  W.Text("SignMacDebugProvisioning", Electron.DebugMacOsSign.ProvisioningFile);
  W.Text("SignMacReleaseEntitlements", Electron.ReleaseMacOsSign.Entitlements);
  W.Text("SignMacReleaseEntitlementsInherit", Electron.ReleaseMacOsSign.EntitlementsInherit);
  W.Text("SignMacReleaseIdentity", Electron.ReleaseMacOsSign.Identity);
  W.Text("SignMacReleaseRequirements", Electron.ReleaseMacOsSign.Requirements);
  W.Text("SignMacReleaseProvisioning", Electron.ReleaseMacOsSign.ProvisioningFile);
  W.Text("SignMacStoreEntitlements", Electron.StoreMacOsSign.Entitlements);
  W.Text("SignMacStoreEntitlementsInherit", Electron.StoreMacOsSign.EntitlementsInherit);
  W.Text("SignMacStoreIdentity", Electron.StoreMacOsSign.Identity);
  W.Text("SignMacStoreProvisioning", Electron.StoreMacOsSign.ProvisioningFile);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Android")};
  W.Text("ID", Android.AppID);
  W.Text("CordovaVersion", Android.CordovaVersion, OWN::Latest);
  W.Boolean("ShowTitle", Android.ShowTitle, false);
  W.Boolean("KeepRunning", Android.KeepRunning, true);
  W.Integer("VersionCode", Android.VersionCode, 1);
  W.Integer("AndroidMinSdk", Android.MinSdkVersion, 24);
  W.Integer("AndroidTargetSdk", Android.TargetSdkVersion, 36);
  W.Text("DebugSignKeystorePath", Android.DebugSign.KeyStoreFilePath);
  W.Text("DebugSignKeystorePass", Android.DebugSign.KeyStorePassword);
  W.Text("DebugSignPrivateKeyAlias", Android.DebugSign.PrivateKeyAlias);
  W.Text("DebugSignPrivateKeyPass", Android.DebugSign.PrivateKeyPassword);
  W.Integer("DebugSignPackageType", Android.DebugSign.PackageType, 0);
  W.Text("ReleaseSignKeystorePath", Android.ReleaseSign.KeyStoreFilePath);
  W.Text("ReleaseSignKeystorePass", Android.ReleaseSign.KeyStorePassword);
  W.Text("ReleaseSignPrivateKeyAlias", Android.ReleaseSign.PrivateKeyAlias);
  W.Text("ReleaseSignPrivateKeyPass", Android.ReleaseSign.PrivateKeyPassword);
  W.Integer("ReleaseSignPackageType", Android.ReleaseSign.PackageType, 1);
  W.Boolean("SplashAspectRatio", Android.SplashAspectRatio, true);
  W.Text("BackgroundIcon", Android.BackgroundIconPath);
  W.Text("ForegroundIcon", Android.ForegroundIconPath);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "IOS")};
  W.Text("ID", IOS.AppID);
  W.Boolean("IOSWebView", IOS.UseWKWebView, true);
  W.Text("CordovaVersion", IOS.CordovaVersion, OWN::Latest);
  W.Text("BundleVersion", IOS.BundleVersion, QStringLiteral("1.0.0"));
  W.Text("DeploymentTarget", IOS.DeploymentTarget, QStringLiteral("13.0"));
  W.Text("TargetDevice", IOS.TargetDevice, QStringLiteral("universal"));
  W.Text("DebugSignCodeIdentity", IOS.DebugSign.CodeIdentity);
  W.Text("DebugSignDevTeam", IOS.DebugSign.DevelopmentTeam);
  W.Text("DebugSignPackageType", IOS.DebugSign.PackageType, OWN::Development);
  W.CData("DebugSignBuildFlags", TXmlIO::ListToText(IOS.DebugSign.BuildFlags));
  W.Text("ReleaseSignCodeIdentity", IOS.ReleaseSign.CodeIdentity);
  W.Text("ReleaseSignDevTeam", IOS.ReleaseSign.DevelopmentTeam);
  W.Text("ReleaseSignPackageType", IOS.ReleaseSign.PackageType, OWN::Development);
  W.CData("ReleaseSignBuildFlags", TXmlIO::ListToText(IOS.ReleaseSign.BuildFlags));

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Platforms")};
  W.Boolean("IOS", Platforms.IOS, false);
  W.Boolean("Android", Platforms.Android, false);
  W.Boolean("Electron", Platforms.Electron, false);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Splash")};
  W.Integer("SplashDuration", SplashScreen.Duration, 3000);
  W.Boolean("SplashFade", SplashScreen.FadeInOut, true);
  W.Boolean("SplashSpinner", SplashScreen.ShowSpinner, true);
  W.Text("SplashSpinnerColor", SplashScreen.SpinnerColor, OWN::White);
  W.Text("Image", SplashScreen.ImagePath);
  W.Text("DarkImage", SplashScreen.DarkImagePath);
  W.Text("SplashBgColor", SplashScreen.SplashBgColor, OWN::White);
  W.Integer("SplashWidth", SplashScreen.SplashWidth, 170);
  W.Integer("SplashHeight", SplashScreen.SplashHeight, 300);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Config")};
  W.CData("ExtraXML", Config.ExtraXML);
  W.CData("BatchStart", Config.BatchStart);
  W.CData("BatchEnd", Config.BatchEnd);
  W.CData("BatchAfter", Config.BatchAfter);
  W.CData("BatchStartIOS", Config.BatchStartIOS);
  W.CData("BatchEndIOS", Config.BatchEndIOS);
  W.CData("BatchAfterIOS", Config.BatchAfterIOS);
  W.CData("BatchStartElectron", Config.BatchStartElectron);
  W.CData("BatchEndElectron", Config.BatchEndElectron);
  W.CData("BatchAfterElectron", Config.BatchAfterElectron);
  W.CData("ShellStart", Config.ShellStart);
  W.CData("ShellAfter", Config.ShellAfter);
  W.CData("ShellEnd", Config.ShellEnd);
  W.CData("ShellStartElectron", Config.ShellStartElectron);
  W.CData("ShellAfterElectron", Config.ShellAfterElectron);
  W.CData("ShellEndElectron", Config.ShellEndElectron);
  W.Integer("ShellEOL", int(Config.ShellEOL), 0);

  W = OWN::TGroupWriter{TXmlIO::AddElement(Root, "Paths")};
  W.Text("AntHome", Paths.AntHome);
  W.Text("JavaHome", Paths.JavaHome);
  W.Text("AndroidHome", Paths.AndroidHome);
}

void TCordovaOptions::LoadFromXML(const pugi::xml_node& AppElement)
{
  const pugi::xml_node Root = AppElement.child("Cordova");
  if (!Root)
    return;

  if (const OWN::TGroupReader R{Root.child("General")}; R.Group) {
    CreateConfig = R.Boolean("CreateConfig", false);
    General.Fullscreen = R.Boolean("FullScreen", false);
    General.OverScroll = R.Boolean("OverScroll", true);
    General.Orientation = OWN::ToOrientation(R.Integer("Orientation", int(TCordovaAppOrientation::aoPortrait)));
    General.StatusBarStyle = R.Text("StatusBarStyle", QStringLiteral("default"));
    General.StatusBarBackgroundColor = R.Text("StatusBarBgColor", OWN::White);
    General.StatusBarOverlaysWebView = R.Boolean("StatusBarOverlay", false);
  }

  if (const OWN::TGroupReader R{Root.child("Plugins")}; R.Group) {
    Plugins.Device = R.Boolean("DevicePlugin", false);
    Plugins.Files = R.Boolean("FilesPlugin", false);
    Plugins.Media = R.Boolean("Media", false);
    Plugins.NetworkInformation = R.Boolean("NetworkPlugin", false);
    Plugins.Camera = R.Boolean("CameraPlugin", false);
    Plugins.BatteryStatus = R.Boolean("BatteryPlugin", false);
    Plugins.Dialogs = R.Boolean("DialogsPlugin", false);
    Plugins.InAppBrowser = R.Boolean("BrowserPlugin", false);
    Plugins.MediaCapture = R.Boolean("MediaCapture", false);
    Plugins.GeoLocation = R.Boolean("LocationPlugin", false);
    Plugins.Vibration = R.Boolean("VibrationPlugin", false);
    Plugins.StatusBar = R.Boolean("StatusBarPlugin", false);
    Plugins.ScreenOrientation = R.Boolean("OrientationPlugin", false);
    Plugins.CustomPlugins = R.CData("Custom");
  }

  if (const OWN::TGroupReader R{Root.child("Electron")}; R.Group) {
    Electron.SettingsJson = R.CData("Settings");
    Electron.CordovaVersion = R.Text("CordovaVersion", OWN::Latest);
    Electron.DebugWindowsSign.CertificateFilePath = R.Text("DebugWindowsSignCertFilePath");
    Electron.DebugWindowsSign.CertificatePassword = R.Text("DebugWindowsSignCertPassword");
    Electron.ReleaseWindowsSign.CertificateFilePath = R.Text("ReleaseWindowsSignCertFilePath");
    Electron.ReleaseWindowsSign.CertificatePassword = R.Text("ReleaseWindowsSignCertPassword");
    Electron.DebugMacOsSign.Entitlements = R.Text("SignMacDebugEntitlements");
    Electron.DebugMacOsSign.EntitlementsInherit = R.Text("SignMacDebugEntitlementsInherit");
    Electron.DebugMacOsSign.Identity = R.Text("SignMacDebugIdentity");
    Electron.DebugMacOsSign.Requirements = R.Text("SignMacDebugRequirements");
    Electron.DebugMacOsSign.ProvisioningFile = R.Text("SignMacDebugProvisioning");
    Electron.ReleaseMacOsSign.Entitlements = R.Text("SignMacReleaseEntitlements");
    Electron.ReleaseMacOsSign.EntitlementsInherit = R.Text("SignMacReleaseEntitlementsInherit");
    Electron.ReleaseMacOsSign.Identity = R.Text("SignMacReleaseIdentity");
    Electron.ReleaseMacOsSign.Requirements = R.Text("SignMacReleaseRequirements");
    Electron.ReleaseMacOsSign.ProvisioningFile = R.Text("SignMacReleaseProvisioning");
    Electron.StoreMacOsSign.Entitlements = R.Text("SignMacStoreEntitlements");
    Electron.StoreMacOsSign.EntitlementsInherit = R.Text("SignMacStoreEntitlementsInherit");
    Electron.StoreMacOsSign.Identity = R.Text("SignMacStoreIdentity");
    Electron.StoreMacOsSign.ProvisioningFile = R.Text("SignMacStoreProvisioning");
  }

  if (const OWN::TGroupReader R{Root.child("Android")}; R.Group) {
    Android.AppID = R.Text("ID");
    Android.CordovaVersion = R.Text("CordovaVersion", OWN::Latest);
    Android.ShowTitle = R.Boolean("ShowTitle", false);
    Android.KeepRunning = R.Boolean("KeepRunning", true);
    Android.VersionCode = R.Integer("VersionCode", 1);
    Android.MinSdkVersion = R.Integer("AndroidMinSdk", 24);
    Android.TargetSdkVersion = R.Integer("AndroidTargetSdk", 36);
    Android.DebugSign.KeyStoreFilePath = R.Text("DebugSignKeystorePath");
    Android.DebugSign.KeyStorePassword = R.Text("DebugSignKeystorePass");
    Android.DebugSign.PrivateKeyAlias = R.Text("DebugSignPrivateKeyAlias");
    Android.DebugSign.PrivateKeyPassword = R.Text("DebugSignPrivateKeyPass");
    Android.DebugSign.PackageType = R.Integer("DebugSignPackageType", 0);
    Android.ReleaseSign.KeyStoreFilePath = R.Text("ReleaseSignKeystorePath");
    Android.ReleaseSign.KeyStorePassword = R.Text("ReleaseSignKeystorePass");
    Android.ReleaseSign.PrivateKeyAlias = R.Text("ReleaseSignPrivateKeyAlias");
    Android.ReleaseSign.PrivateKeyPassword = R.Text("ReleaseSignPrivateKeyPass");
    Android.ReleaseSign.PackageType = R.Integer("ReleaseSignPackageType", 1);
    Android.SplashAspectRatio = R.Boolean("SplashAspectRatio", true);
    Android.BackgroundIconPath = R.Text("BackgroundIcon");
    Android.ForegroundIconPath = R.Text("ForegroundIcon");
  }

  if (const OWN::TGroupReader R{Root.child("IOS")}; R.Group) {
    IOS.AppID = R.Text("ID");
    IOS.UseWKWebView = R.Boolean("IOSWebView", true);
    IOS.CordovaVersion = R.Text("CordovaVersion", OWN::Latest);
    IOS.BundleVersion = R.Text("BundleVersion", QStringLiteral("1.0.0"));
    IOS.DeploymentTarget = R.Text("DeploymentTarget", QStringLiteral("13.0"));
    IOS.TargetDevice = R.Text("TargetDevice", QStringLiteral("universal"));
    IOS.DebugSign.CodeIdentity = R.Text("DebugSignCodeIdentity");
    IOS.DebugSign.DevelopmentTeam = R.Text("DebugSignDevTeam");
    IOS.DebugSign.PackageType = R.Text("DebugSignPackageType", OWN::Development);
    IOS.DebugSign.BuildFlags = TXmlIO::TextToList(R.CData("DebugSignBuildFlags"));
    IOS.ReleaseSign.CodeIdentity = R.Text("ReleaseSignCodeIdentity");
    IOS.ReleaseSign.DevelopmentTeam = R.Text("ReleaseSignDevTeam");
    IOS.ReleaseSign.PackageType = R.Text("ReleaseSignPackageType", OWN::Development);
    IOS.ReleaseSign.BuildFlags = TXmlIO::TextToList(R.CData("ReleaseSignBuildFlags"));
  }

  if (const OWN::TGroupReader R{Root.child("Platforms")}; R.Group) {
    Platforms.IOS = R.Boolean("IOS", false);
    Platforms.Android = R.Boolean("Android", false);
    Platforms.Electron = R.Boolean("Electron", false);
  }

  if (const OWN::TGroupReader R{Root.child("Splash")}; R.Group) {
    SplashScreen.Duration = R.Integer("SplashDuration", 3000);
    SplashScreen.FadeInOut = R.Boolean("SplashFade", true);
    SplashScreen.ShowSpinner = R.Boolean("SplashSpinner", true);
    SplashScreen.SpinnerColor = R.Text("SplashSpinnerColor", OWN::White);
    SplashScreen.ImagePath = R.Text("Image");
    SplashScreen.DarkImagePath = R.Text("DarkImage");
    SplashScreen.SplashBgColor = R.Text("SplashBgColor", OWN::White);
    SplashScreen.SplashWidth = R.Integer("SplashWidth", 170);
    SplashScreen.SplashHeight = R.Integer("SplashHeight", 300);
  }

  if (const OWN::TGroupReader R{Root.child("Config")}; R.Group) {
    Config.ExtraXML = R.CData("ExtraXML");
    Config.BatchStart = R.CData("BatchStart");
    Config.BatchEnd = R.CData("BatchEnd");
    Config.BatchAfter = R.CData("BatchAfter");
    Config.BatchStartIOS = R.CData("BatchStartIOS");
    Config.BatchEndIOS = R.CData("BatchEndIOS");
    Config.BatchAfterIOS = R.CData("BatchAfterIOS");
    Config.BatchStartElectron = R.CData("BatchStartElectron");
    Config.BatchEndElectron = R.CData("BatchEndElectron");
    Config.BatchAfterElectron = R.CData("BatchAfterElectron");
    Config.ShellStart = R.CData("ShellStart");
    Config.ShellAfter = R.CData("ShellAfter");
    Config.ShellEnd = R.CData("ShellEnd");
    Config.ShellStartElectron = R.CData("ShellStartElectron");
    Config.ShellAfterElectron = R.CData("ShellAfterElectron");
    Config.ShellEndElectron = R.CData("ShellEndElectron");
    Config.ShellEOL = OWN::ToShellEOL(R.Integer("ShellEOL", 0));
  }

  if (const OWN::TGroupReader R{Root.child("Paths")}; R.Group) {
    Paths.AntHome = R.Text("AntHome");
    Paths.JavaHome = R.Text("JavaHome");
    Paths.AndroidHome = R.Text("AndroidHome");
  }
}

} // namespace Vantaro::Designtime
