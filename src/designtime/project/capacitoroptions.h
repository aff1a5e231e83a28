#pragma once

#include <QString>
#include <pugixml.hpp>

namespace Vantaro::Designtime {

// Build settings of the Capacitor projects (Android, iOS). Plain data:
// sub-objects are members, created and freed with their owner and never
// replaced. The element names in the comments are those of the project file.

enum class TCapacitorShellScriptsEndOfLine { sseolNL = 0, sseolCR = 1 };

class TCapacitorPlugins
{
public:
  bool Device = false;            // DevicePlugin
  bool Dialogs = false;           // DialogsPlugin
  bool SystemBars = false;        // SystemBarsPlugin
  bool InAppBrowser = false;      // InAppBrowserPlugin
  bool ScreenOrientation = false; // OrientationPlugin
  QString CustomPlugins;          // Custom
};

// Holds no real setting; nothing edits or stores it.
class TCapacitorGeneral
{
public:
  bool NotOneImplemented = false;
};

// The user's commands at the Start, After and End places of the generated
// build scripts.
class TCapacitorConfig
{
public:
  QString BatchStartAndroid, BatchAfterAndroid, BatchEndAndroid; // BatchStart, BatchAfter, BatchEnd
  QString ShellStartIOS, ShellAfterIOS, ShellEndIOS;             // ShellStart, ShellAfter, ShellEnd
  QString BatchStartIOS, BatchAfterIOS, BatchEndIOS;
  TCapacitorShellScriptsEndOfLine ShellEOL = TCapacitorShellScriptsEndOfLine::sseolNL; // not stored
};

class TCapacitorSplash
{
public:
  QString ImagePath;     // Image
  QString DarkImagePath; // DarkImage
};

class TCapacitorPlatforms
{
public:
  bool IOS = false;
  bool Android = false;
};

class TCapacitorIOS
{
public:
  QString CapacitorVersion = QStringLiteral("latest");
};

// Android signing; PackageType 0 builds an APK, any other value an app bundle.
class TCapacitorAndroidSign
{
public:
  explicit TCapacitorAndroidSign(int APackageType = 0) : PackageType(APackageType) {}
  QString KeyStoreFilePath;
  QString KeyStorePassword;
  QString PrivateKeyAlias;
  QString PrivateKeyPassword;
  int PackageType = 0;
};

class TCapacitorAndroid
{
public:
  // AppID, ShowTitle, KeepRunning, MinSdkVersion, TargetSdkVersion and
  // SplashAspectRatio are neither edited nor stored; they keep these values.
  QString AppID;
  bool ShowTitle = false;
  bool KeepRunning = true;
  QString VersionCode = QStringLiteral("1.0.0"); // a text here, unlike Cordova's integer
  QString CapacitorVersion = QStringLiteral("latest");
  int MinSdkVersion = 24;
  int TargetSdkVersion = 36;
  bool SplashAspectRatio = true;
  TCapacitorAndroidSign BuildSign{0};
  QString ForegroundIconPath;
  QString BackgroundIconPath;
};

// The Capacitor option group of an app (element Capacitor).
class TCapacitorOptions
{
public:
  // Reads the program's Capacitor configuration template into
  // JSONConfiguration; throws Shared::EFileError when it is missing, which
  // ends the creation of the app document.
  TCapacitorOptions();

  TCapacitorIOS IOS;
  bool CreateConfig = false; // write the Capacitor project files at all
  QString JSONConfiguration;
  TCapacitorConfig Config;
  TCapacitorPlugins Plugins;
  TCapacitorGeneral General;
  TCapacitorAndroid Android;
  TCapacitorSplash SplashScreen;
  TCapacitorPlatforms Platforms;

  // The trimmed template text; read anew on every call.
  static QString DefaultJSONConfiguration();

  // Appends the Capacitor element to AppElement with its sub-groups General,
  // Config, Plugins, Platforms, Splash, Android and IOS (each always), their
  // children in file order and only when they differ from their reader
  // defaults. Reads the template to decide about JsonConfig (may throw
  // Shared::EFileError).
  void SaveToXML(pugi::xml_node AppElement) const;
  // Reads the first Capacitor child of AppElement. An absent group or
  // sub-group element leaves its members unchanged; a present one sets every
  // member it stores, absent children giving the reader defaults. The
  // template is read only when Config is present (may throw).
  void LoadFromXML(const pugi::xml_node& AppElement);
};

} // namespace Vantaro::Designtime
