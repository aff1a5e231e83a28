#pragma once

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// Build settings of the Cordova projects (Android, iOS, Electron). Plain data:
// sub-objects are members, created and freed with their owner and never
// replaced. The element names in the comments are those of the project file.

enum class TCordovaAppOrientation { aoDefault = 0, aoPortrait = 1, aoLandscape = 2 };
// What ends the lines of the generated shell scripts.
enum class TCordovaShellScriptsEndOfLine { sseolNL = 0, sseolCR = 1 };

class TCordovaGeneral
{
public:
  bool Fullscreen = false;                                                // FullScreen
  bool OverScroll = true;                                                 // OverScroll
  TCordovaAppOrientation Orientation = TCordovaAppOrientation::aoPortrait; // Orientation (integer)
  QString StatusBarStyle = QStringLiteral("default"); // "default", "lightcontent", "blacktranslucent", "blackopaque"
  QString StatusBarBackgroundColor = QStringLiteral("#ffffff"); // StatusBarBgColor
  bool StatusBarOverlaysWebView = false;                        // StatusBarOverlay
};

// The standard plug-ins switched on, and further plug-ins named by the user.
class TCordovaPlugins
{
public:
  bool Files = false;              // FilesPlugin
  bool Media = false;              // Media
  bool Device = false;             // DevicePlugin
  bool Camera = false;             // CameraPlugin
  bool NetworkInformation = false; // NetworkPlugin
  bool BatteryStatus = false;      // BatteryPlugin
  bool Dialogs = false;            // DialogsPlugin
  bool InAppBrowser = false;       // BrowserPlugin
  bool MediaCapture = false;       // MediaCapture
  bool GeoLocation = false;        // LocationPlugin
  bool Vibration = false;          // VibrationPlugin
  bool StatusBar = false;          // StatusBarPlugin
  bool ScreenOrientation = false;  // OrientationPlugin
  QString CustomPlugins;           // Custom
};

// Extra configuration XML and the user's commands at the Start, After and End
// places of the generated build scripts (Batch: Windows batch files, Shell:
// shell scripts).
class TCordovaConfig
{
public:
  QString ExtraXML;
  QString BatchStart, BatchAfter, BatchEnd;
  QString ShellStart, ShellAfter, ShellEnd;
  QString BatchStartIOS, BatchAfterIOS, BatchEndIOS;
  QString BatchStartElectron, BatchAfterElectron, BatchEndElectron;
  QString ShellStartElectron, ShellAfterElectron, ShellEndElectron;
  TCordovaShellScriptsEndOfLine ShellEOL = TCordovaShellScriptsEndOfLine::sseolNL;
};

class TCordovaSplash
{
public:
  int Duration = 3000; // milliseconds
  QString ImagePath;
  QString DarkImagePath;
  bool ShowSpinner = true;
  bool FadeInOut = true;
  QString SpinnerColor = QStringLiteral("#ffffff");
  int SplashWidth = 170;
  int SplashHeight = 300;
  QString SplashBgColor = QStringLiteral("#ffffff");
};

// The platforms for which Cordova projects are prepared.
class TCordovaPlatforms
{
public:
  bool IOS = false;
  bool Electron = false;
  bool Android = false;
};

// Android signing; PackageType 0 builds an APK, any other value an app bundle.
class TCordovaAndroidSign
{
public:
  explicit TCordovaAndroidSign(int APackageType = 0) : PackageType(APackageType) {}
  QString KeyStoreFilePath;
  QString KeyStorePassword;
  QString PrivateKeyAlias;
  QString PrivateKeyPassword;
  int PackageType = 0;
};

class TCordovaAndroid
{
public:
  QString AppID;
  bool ShowTitle = false;
  bool KeepRunning = true;
  int VersionCode = 1; // an integer here, unlike Capacitor's text
  QString CordovaVersion = QStringLiteral("latest");
  int MinSdkVersion = 24;
  int TargetSdkVersion = 36;
  bool SplashAspectRatio = true;
  TCordovaAndroidSign DebugSign{0};   // APK
  TCordovaAndroidSign ReleaseSign{1}; // app bundle
  QString ForegroundIconPath;
  QString BackgroundIconPath;
};

class TCordovaIOSSign
{
public:
  QString CodeIdentity;
  QString DevelopmentTeam;
  QString PackageType = QStringLiteral("development"); // "development", "enterprise", "ad-hoc", "app-store"
  QStringList BuildFlags;                              // one build flag per line
};

class TCordovaIOS
{
public:
  QString AppID;
  bool UseWKWebView = true;
  QString CordovaVersion = QStringLiteral("latest");
  QString BundleVersion = QStringLiteral("1.0.0");
  TCordovaIOSSign DebugSign;
  TCordovaIOSSign ReleaseSign;
  QString DeploymentTarget = QStringLiteral("13.0");
  QString TargetDevice = QStringLiteral("universal"); // "universal", "handset", "tablet"
};

class TCordovaElectronWindowsSign
{
public:
  QString CertificateFilePath;
  QString CertificatePassword;
};

class TCordovaElectronMacSign
{
public:
  QString Entitlements;
  QString EntitlementsInherit;
  QString Identity;
  QString Requirements; // not used (nor stored) by the store signing set
  QString ProvisioningFile;
};

class TCordovaElectron
{
public:
  QString SettingsJson; // JSON text of the Electron settings
  QString CordovaVersion = QStringLiteral("latest");
  TCordovaElectronWindowsSign DebugWindowsSign;
  TCordovaElectronWindowsSign ReleaseWindowsSign;
  TCordovaElectronMacSign DebugMacOsSign;
  TCordovaElectronMacSign ReleaseMacOsSign;
  TCordovaElectronMacSign StoreMacOsSign;
};

// Tool folders that the generated Android scripts set.
class TCordovaPaths
{
public:
  QString AntHome;
  QString JavaHome;
  QString AndroidHome;
};

// The Cordova option group of an app (element Cordova).
class TCordovaOptions
{
public:
  TCordovaIOS IOS;
  TCordovaPaths Paths;
  bool CreateConfig = false; // write the Cordova project files at all
  TCordovaConfig Config;
  TCordovaPlugins Plugins;
  TCordovaGeneral General;
  TCordovaAndroid Android;
  TCordovaElectron Electron;
  TCordovaPlatforms Platforms;
  TCordovaSplash SplashScreen;

  // Appends the Cordova element to AppElement with its sub-groups General,
  // Plugins, Electron, Android, IOS, Platforms, Splash, Config and Paths
  // (each always), their children in file order and only when they differ
  // from their reader defaults.
  void SaveToXML(pugi::xml_node AppElement) const;
  // Reads the first Cordova child of AppElement. An absent group or sub-group
  // element leaves its members unchanged; a present one sets every member it
  // stores, absent children giving the reader defaults.
  void LoadFromXML(const pugi::xml_node& AppElement);
};

} // namespace Vantaro::Designtime
