// The platform option groups and their elements in the project file.
#include "designtime/project/capacitoroptions.h"
#include "designtime/project/cordovaoptions.h"
#include "designtime/project/webappoptions.h"
#include "designtime/project/xmlio.h"
#include "shared/exceptions.h"
#include "shared/programpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using Vantaro::Shared::TProgramPaths;

// This is the template without the line breaks that SetUp puts around it, so it equals what a new
// options object should hold after trimming. The CRLF breaks inside belong to the value and must
// stay.
const QString TemplateText = QStringLiteral("{\r\n  \"appId\": \"com.example.app\",\r\n  \"webDir\": \"www\"\r\n}");

// A program folder of its own holding the Capacitor configuration template.
class OptionGroupsTest : public ::testing::Test
{
protected:
  // The folder has to exist before the template is written, because opening a file does not create
  // its directory. A fatal failure in here keeps the test body from running.
  void SetUp() override
  {
    ASSERT_TRUE(QDir(FProgram.path()).mkpath(QStringLiteral("Capacitor")));
    WriteTemplate(QStringLiteral("\r\n") + TemplateText + QStringLiteral("\r\n\r\n"));
    TProgramPaths::SetProgramFolderOverride(FProgram.path() + QLatin1Char('/'));
  }
  // The override is static and outlives the fixture, while the temporary folder is deleted with
  // FProgram. It must not go on naming that folder when the next test starts.
  void TearDown() override { TProgramPaths::SetProgramFolderOverride(QString()); }

  void WriteTemplate(const QString& Text)
  {
    QFile File(FProgram.path() + QStringLiteral("/Capacitor/capacitor.config.json"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file starts with a UTF-8 byte order mark. The tests compare with text that has none, so
    // the reader must drop it before the text becomes a configuration.
    File.write("\xEF\xBB\xBF" + Text.toUtf8());
  }
  void RemoveTemplate() { QFile::remove(FProgram.path() + QStringLiteral("/Capacitor/capacitor.config.json")); }

  // The test framework builds a new fixture for each test, so a template that one test rewrites or
  // removes is not seen by the next.
  QTemporaryDir FProgram;
};

// "Group/Element" for every element below Root (two levels), in file order;
// for a group without children just "Group".
QStringList ElementPaths(const pugi::xml_node& Root)
{
  // Example: a root holding General with one child CreateConfig, followed by an empty Plugins,
  // gives General/CreateConfig and Plugins. Elements deeper than the second level are not listed,
  // and a null root gives an empty list.
  QStringList Paths;
  for (pugi::xml_node Group : Root.children()) {
    if (Group.type() != pugi::node_element)
      continue;
    bool HasChild = false;
    for (pugi::xml_node Child : Group.children())
      if (Child.type() == pugi::node_element) {
        Paths << QString::fromUtf8(Group.name()) + QLatin1Char('/') + QString::fromUtf8(Child.name());
        HasChild = true;
      }
    if (!HasChild)
      Paths << QString::fromUtf8(Group.name());
  }
  return Paths;
}

QStringList Spaced(const char* Text) { return QString::fromLatin1(Text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Writes Options into a fresh App element and returns the file text.
template <class T>
QString SaveText(const T& Options, pugi::xml_document& Doc)
{
  // The document belongs to the caller, who can look at its nodes after the text has been made.
  // The options are given the App element and add their own group below it.
  pugi::xml_node App = TXmlIO::AddElement(TXmlIO::NewDocument(Doc, "Vantaro"), "App");
  Options.SaveToXML(App);
  return TXmlIO::SaveToString(Doc);
}

template <class T>
QString SaveText(const T& Options)
{
  pugi::xml_document Doc;
  return SaveText(Options, Doc);
}

// Saves, parses the file form again and loads into Into.
template <class T>
void RoundTrip(const T& Options, T& Into)
{
  // Loading goes through the bytes of a file and not through the nodes just written, so escaping,
  // CDATA sections and line breaks are part of what is checked. Into is not reset first; what the
  // loader leaves alone keeps the value the caller gave it.
  pugi::xml_document Doc, Loaded;
  SaveText(Options, Doc);
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Loaded, TXmlIO::SaveToBytes(Doc)));
  Into.LoadFromXML(Loaded.child("Vantaro").child("App"));
}

template <class T>
pugi::xml_node SavedGroup(const T& Options, pugi::xml_document& Doc, const char* Name)
{
  // The returned node is a handle into Doc, which must outlive it. When the group is missing the
  // handle is null, and pugixml answers further child lookups on it with null nodes, so chained
  // lookups do not crash.
  SaveText(Options, Doc);
  return Doc.child("Vantaro").child("App").child(Name);
}

// Moves the stored members away from their defaults, since a value left at its default gets no
// element. A new stored member needs a line here and its element in the expected list of the
// Cordova order test, or it goes unchecked.
void ChangeCordova(TCordovaOptions& O)
{
  O.CreateConfig = true;
  O.General.Fullscreen = true;
  O.General.OverScroll = false;
  O.General.Orientation = TCordovaAppOrientation::aoLandscape;
  O.General.StatusBarStyle = QStringLiteral("lightcontent");
  O.General.StatusBarBackgroundColor = QStringLiteral("#000000");
  O.General.StatusBarOverlaysWebView = true;
  for (bool* Flag : {&O.Plugins.Device, &O.Plugins.Files, &O.Plugins.Media, &O.Plugins.NetworkInformation,
                     &O.Plugins.Camera, &O.Plugins.BatteryStatus, &O.Plugins.Dialogs, &O.Plugins.InAppBrowser,
                     &O.Plugins.MediaCapture, &O.Plugins.GeoLocation, &O.Plugins.Vibration, &O.Plugins.StatusBar,
                     &O.Plugins.ScreenOrientation})
    *Flag = true;
  O.Plugins.CustomPlugins = QStringLiteral("cordova-plugin-a\r\ncordova-plugin-b\r\n");
  O.Electron.SettingsJson = QStringLiteral("{ \"width\": 800 }");
  O.Electron.CordovaVersion = QStringLiteral("3.0.0");
  int N = 0;
  // Numbered texts make a value that lands in the wrong element visible. The Windows sets take 1
  // to 4, the Mac sets 5 to 19, the Android sets 20 to 27 and the iOS sets 28 to 33; the script
  // texts go on from 34 to 49.
  auto Next = [&N] { return QStringLiteral("value %1").arg(++N); };
  for (TCordovaElectronWindowsSign* S : {&O.Electron.DebugWindowsSign, &O.Electron.ReleaseWindowsSign}) {
    S->CertificateFilePath = Next();
    S->CertificatePassword = Next();
  }
  for (TCordovaElectronMacSign* S : {&O.Electron.DebugMacOsSign, &O.Electron.ReleaseMacOsSign, &O.Electron.StoreMacOsSign}) {
    S->Entitlements = Next();
    S->EntitlementsInherit = Next();
    S->Identity = Next();
    S->Requirements = Next();
    S->ProvisioningFile = Next();
  }
  O.Android.AppID = QStringLiteral("com.example.android");
  O.Android.CordovaVersion = QStringLiteral("13.0.0");
  O.Android.ShowTitle = true;
  O.Android.KeepRunning = false;
  O.Android.VersionCode = 7;
  O.Android.MinSdkVersion = 26;
  O.Android.TargetSdkVersion = 35;
  for (TCordovaAndroidSign* S : {&O.Android.DebugSign, &O.Android.ReleaseSign}) {
    S->KeyStoreFilePath = Next();
    S->KeyStorePassword = Next();
    S->PrivateKeyAlias = Next();
    S->PrivateKeyPassword = Next();
  }
  // These are the defaults swapped: a debug set starts with 0 and a release set with 1. With the
  // same number in both, one of the two elements would not be written.
  O.Android.DebugSign.PackageType = 1;
  O.Android.ReleaseSign.PackageType = 0;
  O.Android.SplashAspectRatio = false;
  O.Android.BackgroundIconPath = QStringLiteral("bg.png");
  O.Android.ForegroundIconPath = QStringLiteral("fg.png");
  O.IOS.AppID = QStringLiteral("com.example.ios");
  O.IOS.UseWKWebView = false;
  O.IOS.CordovaVersion = QStringLiteral("7.0.0");
  O.IOS.BundleVersion = QStringLiteral("2.0.1");
  O.IOS.DeploymentTarget = QStringLiteral("15.0");
  O.IOS.TargetDevice = QStringLiteral("tablet");
  for (TCordovaIOSSign* S : {&O.IOS.DebugSign, &O.IOS.ReleaseSign}) {
    S->CodeIdentity = Next();
    S->DevelopmentTeam = Next();
    S->BuildFlags = {QStringLiteral("-UseModernBuildSystem=0"), Next()};
  }
  O.IOS.DebugSign.PackageType = QStringLiteral("ad-hoc");
  O.IOS.ReleaseSign.PackageType = QStringLiteral("app-store");
  O.Platforms.IOS = O.Platforms.Android = O.Platforms.Electron = true;
  O.SplashScreen.Duration = 1500;
  O.SplashScreen.FadeInOut = false;
  O.SplashScreen.ShowSpinner = false;
  O.SplashScreen.SpinnerColor = QStringLiteral("#123456");
  O.SplashScreen.ImagePath = QStringLiteral("splash.png");
  O.SplashScreen.DarkImagePath = QStringLiteral("splash-dark.png");
  O.SplashScreen.SplashBgColor = QStringLiteral("#654321");
  O.SplashScreen.SplashWidth = 200;
  O.SplashScreen.SplashHeight = 400;
  // The texts are built to be awkward: ExtraXML gets two leading spaces, a quoted value 34, a
  // CDATA end mark and a closing CRLF. The end mark would close a section early if written as it
  // is, and trimming would lose the spaces and the break.
  for (QString* Text : {&O.Config.ExtraXML, &O.Config.BatchStart, &O.Config.BatchEnd, &O.Config.BatchAfter,
                        &O.Config.BatchStartIOS, &O.Config.BatchEndIOS, &O.Config.BatchAfterIOS,
                        &O.Config.BatchStartElectron, &O.Config.BatchEndElectron, &O.Config.BatchAfterElectron,
                        &O.Config.ShellStart, &O.Config.ShellAfter, &O.Config.ShellEnd, &O.Config.ShellStartElectron,
                        &O.Config.ShellAfterElectron, &O.Config.ShellEndElectron})
    *Text = QStringLiteral("  echo \"") + Next() + QStringLiteral("\" ]]> x\r\n");
  O.Config.ShellEOL = TCordovaShellScriptsEndOfLine::sseolCR;
  O.Paths.AntHome = QStringLiteral("/opt/ant");
  O.Paths.JavaHome = QStringLiteral("/opt/java");
  O.Paths.AndroidHome = QStringLiteral("/opt/android");
}

void ChangeCapacitor(TCapacitorOptions& O)
{
  O.CreateConfig = true;
  // This has to differ from the template, because a configuration equal to it is not written and
  // JsonConfig would be missing from the expected elements.
  O.JSONConfiguration = QStringLiteral("{ \"appId\": \"x\" }");
  int N = 0;
  // The order of this list gives the numbers: BatchStartAndroid gets cmd 1 and ShellEndIOS cmd 9,
  // which the read-back test expects.
  for (QString* Text : {&O.Config.BatchStartAndroid, &O.Config.BatchEndAndroid, &O.Config.BatchAfterAndroid,
                        &O.Config.BatchStartIOS, &O.Config.BatchEndIOS, &O.Config.BatchAfterIOS,
                        &O.Config.ShellStartIOS, &O.Config.ShellAfterIOS, &O.Config.ShellEndIOS})
    *Text = QStringLiteral("cmd %1\r\n").arg(++N);
  O.Plugins.Device = O.Plugins.Dialogs = O.Plugins.SystemBars = O.Plugins.InAppBrowser = O.Plugins.ScreenOrientation = true;
  O.Plugins.CustomPlugins = QStringLiteral("@capacitor/camera");
  O.Platforms.IOS = O.Platforms.Android = true;
  O.SplashScreen.ImagePath = QStringLiteral("s.png");
  O.SplashScreen.DarkImagePath = QStringLiteral("sd.png");
  O.Android.VersionCode = QStringLiteral("2.1.0");
  O.Android.CapacitorVersion = QStringLiteral("7.0.0");
  O.Android.BackgroundIconPath = QStringLiteral("bg.png");
  O.Android.ForegroundIconPath = QStringLiteral("fg.png");
  O.Android.BuildSign.KeyStoreFilePath = QStringLiteral("k.jks");
  O.Android.BuildSign.KeyStorePassword = QStringLiteral("kp");
  O.Android.BuildSign.PrivateKeyAlias = QStringLiteral("alias");
  O.Android.BuildSign.PrivateKeyPassword = QStringLiteral("pp");
  O.Android.BuildSign.PackageType = 1;
  O.IOS.CapacitorVersion = QStringLiteral("6.2.0");
}

TEST_F(OptionGroupsTest, NewGroupsHaveTheirDefaults)
{
  const TCordovaOptions Cordova;
  // Saving omits a member at its default and loading fills in the default for a missing child, so
  // constructor, writer and reader have to agree on these values. A default changed in one of the
  // three would give a saved project other options when it is opened.
  EXPECT_EQ(Cordova.Android.DebugSign.PackageType, 0);
  EXPECT_EQ(Cordova.Android.ReleaseSign.PackageType, 1);
  EXPECT_EQ(Cordova.Android.VersionCode, 1);
  EXPECT_EQ(Cordova.IOS.DebugSign.PackageType, QStringLiteral("development"));
  EXPECT_EQ(Cordova.IOS.ReleaseSign.PackageType, QStringLiteral("development"));
  EXPECT_EQ(Cordova.General.Orientation, TCordovaAppOrientation::aoPortrait);
  EXPECT_EQ(Cordova.SplashScreen.Duration, 3000);

  const TCapacitorOptions Capacitor;
  EXPECT_EQ(Capacitor.Android.BuildSign.PackageType, 0);
  EXPECT_EQ(Capacitor.Android.VersionCode, QStringLiteral("1.0.0"));
  EXPECT_EQ(Capacitor.JSONConfiguration, TemplateText); // trimmed template

  const TProWebAppOptions Pwa;
  EXPECT_EQ(Pwa.DisplayMode, 1);
  EXPECT_EQ(Pwa.OrientationMode, 6);
  EXPECT_EQ(Pwa.BgColor, QStringLiteral("#ffffff"));
}

TEST_F(OptionGroupsTest, DefaultsWriteOnlyTheGroupElements)
{
  EXPECT_EQ(ElementPaths(pugi::xml_document().append_child("x")), QStringList()); // helper sanity
  pugi::xml_document Doc;
  // The names without a slash show sub-groups that are written although they are empty. That
  // matters on loading, where a present sub-group resets its members and an absent one keeps them.
  EXPECT_EQ(ElementPaths(SavedGroup(TCordovaOptions(), Doc, "Cordova")),
            Spaced("General Plugins Electron Android IOS Platforms Splash Config Paths"));
  EXPECT_EQ(ElementPaths(SavedGroup(TCapacitorOptions(), Doc, "Capacitor")),
            Spaced("General Config Plugins Platforms Splash Android IOS"));
  // Unlike the Cordova and Capacitor groups these have no sub-groups, so at their defaults the
  // elements hold no child node at all. The three are saved side by side into a new document on
  // each pass, and the name picks the one to check.
  for (const char* Name : {"Webapp", "ProWebApp", "WebExtension"}) {
    pugi::xml_document Web;
    pugi::xml_node App = TXmlIO::AddElement(TXmlIO::NewDocument(Web, "Vantaro"), "App");
    TWebappOptions().SaveToXML(App);
    TProWebAppOptions().SaveToXML(App);
    TWebExtOptions().SaveToXML(App);
    ASSERT_TRUE(App.child(Name)) << Name;
    EXPECT_FALSE(App.child(Name).first_child()) << Name;
  }
}

TEST_F(OptionGroupsTest, ChangedCordovaWritesEveryElementInOrderAndReadsBackEqual)
{
  TCordovaOptions Changed;
  ChangeCordova(Changed);
  pugi::xml_document Doc;
  // The list is compared in order, so an element that moves fails as much as one that is missing.
  // CreateConfig is a member of the options object itself and is still stored under General.
  const QStringList Expected = Spaced(
    "General/CreateConfig General/FullScreen General/OverScroll General/Orientation General/StatusBarStyle "
    "General/StatusBarBgColor General/StatusBarOverlay "
    "Plugins/DevicePlugin Plugins/FilesPlugin Plugins/Media Plugins/NetworkPlugin Plugins/CameraPlugin "
    "Plugins/BatteryPlugin Plugins/DialogsPlugin Plugins/BrowserPlugin Plugins/MediaCapture Plugins/LocationPlugin "
    "Plugins/VibrationPlugin Plugins/StatusBarPlugin Plugins/OrientationPlugin Plugins/Custom "
    "Electron/Settings Electron/CordovaVersion Electron/DebugWindowsSignCertFilePath "
    "Electron/DebugWindowsSignCertPassword Electron/ReleaseWindowsSignCertFilePath "
    "Electron/ReleaseWindowsSignCertPassword Electron/SignMacDebugEntitlements "
    "Electron/SignMacDebugEntitlementsInherit Electron/SignMacDebugIdentity Electron/SignMacDebugRequirements "
    "Electron/SignMacDebugProvisioning Electron/SignMacReleaseEntitlements Electron/SignMacReleaseEntitlementsInherit "
    "Electron/SignMacReleaseIdentity Electron/SignMacReleaseRequirements Electron/SignMacReleaseProvisioning "
    "Electron/SignMacStoreEntitlements Electron/SignMacStoreEntitlementsInherit Electron/SignMacStoreIdentity "
    "Electron/SignMacStoreProvisioning "
    "Android/ID Android/CordovaVersion Android/ShowTitle Android/KeepRunning Android/VersionCode "
    "Android/AndroidMinSdk Android/AndroidTargetSdk Android/DebugSignKeystorePath Android/DebugSignKeystorePass "
    "Android/DebugSignPrivateKeyAlias Android/DebugSignPrivateKeyPass Android/DebugSignPackageType "
    "Android/ReleaseSignKeystorePath Android/ReleaseSignKeystorePass Android/ReleaseSignPrivateKeyAlias "
    "Android/ReleaseSignPrivateKeyPass Android/ReleaseSignPackageType Android/SplashAspectRatio "
    "Android/BackgroundIcon Android/ForegroundIcon "
    "IOS/ID IOS/IOSWebView IOS/CordovaVersion IOS/BundleVersion IOS/DeploymentTarget IOS/TargetDevice "
    "IOS/DebugSignCodeIdentity IOS/DebugSignDevTeam IOS/DebugSignPackageType IOS/DebugSignBuildFlags "
    "IOS/ReleaseSignCodeIdentity IOS/ReleaseSignDevTeam IOS/ReleaseSignPackageType IOS/ReleaseSignBuildFlags "
    "Platforms/IOS Platforms/Android Platforms/Electron "
    "Splash/SplashDuration Splash/SplashFade Splash/SplashSpinner Splash/SplashSpinnerColor Splash/Image "
    "Splash/DarkImage Splash/SplashBgColor Splash/SplashWidth Splash/SplashHeight "
    "Config/ExtraXML Config/BatchStart Config/BatchEnd Config/BatchAfter Config/BatchStartIOS Config/BatchEndIOS "
    "Config/BatchAfterIOS Config/BatchStartElectron Config/BatchEndElectron Config/BatchAfterElectron "
    "Config/ShellStart Config/ShellAfter Config/ShellEnd Config/ShellStartElectron Config/ShellAfterElectron "
    "Config/ShellEndElectron Config/ShellEOL "
    "Paths/AntHome Paths/JavaHome Paths/AndroidHome");
  const pugi::xml_node Group = SavedGroup(Changed, Doc, "Cordova");
  EXPECT_EQ(ElementPaths(Group), Expected);
  // The Boolean defaults true are written as "0", the others as "1".
  EXPECT_STREQ(Group.child("General").child("OverScroll").text().get(), "0");
  EXPECT_STREQ(Group.child("Android").child("KeepRunning").text().get(), "0");
  EXPECT_STREQ(Group.child("Android").child("ShowTitle").text().get(), "1");
  // The orientation is stored as a number, with 2 for aoLandscape; another number for it would
  // change what existing project files mean.
  EXPECT_STREQ(Group.child("General").child("Orientation").text().get(), "2");
  // The store set has no requirements element.
  EXPECT_FALSE(Group.child("Electron").child("SignMacStoreRequirements"));

  TCordovaOptions Read;
  RoundTrip(Changed, Read);
  Read.Electron.StoreMacOsSign.Requirements = Changed.Electron.StoreMacOsSign.Requirements; // not stored
  // Comparing the saved texts covers the stored elements at once, but says nothing about a value
  // that both saves leave out. The member checks that follow look at values that are easily lost,
  // such as a release PackageType of 0 where the default is 1.
  EXPECT_EQ(SaveText(Read), SaveText(Changed));
  EXPECT_EQ(Read.Config.BatchStart, Changed.Config.BatchStart); // untrimmed, "]]>" included
  EXPECT_EQ(Read.IOS.ReleaseSign.BuildFlags, Changed.IOS.ReleaseSign.BuildFlags);
  EXPECT_EQ(Read.Android.ReleaseSign.PackageType, 0);
  EXPECT_EQ(Read.Config.ShellEOL, TCordovaShellScriptsEndOfLine::sseolCR);
}

TEST_F(OptionGroupsTest, ChangedCapacitorWritesEveryElementInOrderAndReadsBackEqual)
{
  TCapacitorOptions Changed;
  ChangeCapacitor(Changed);
  pugi::xml_document Doc;
  // Element names do not follow the member names: BatchStartAndroid is stored as BatchStart,
  // ShellStartIOS as ShellStart and the BuildSign set under ReleaseSign names. Renaming an element
  // would make the loader miss it in files already saved.
  EXPECT_EQ(ElementPaths(SavedGroup(Changed, Doc, "Capacitor")),
            Spaced("General/CreateConfig Config/JsonConfig Config/BatchStart Config/BatchEnd Config/BatchAfter "
                  "Config/BatchStartIOS Config/BatchEndIOS Config/BatchAfterIOS Config/ShellStart Config/ShellAfter "
                  "Config/ShellEnd Plugins/DevicePlugin Plugins/DialogsPlugin Plugins/SystemBarsPlugin "
                  "Plugins/InAppBrowserPlugin Plugins/OrientationPlugin Plugins/Custom Platforms/IOS "
                  "Platforms/Android Splash/Image Splash/DarkImage Android/VersionCode Android/CapacitorVersion "
                  "Android/BackgroundIcon Android/ForegroundIcon Android/ReleaseSignKeystorePath "
                  "Android/ReleaseSignKeystorePass Android/ReleaseSignPrivateKeyAlias "
                  "Android/ReleaseSignPrivateKeyPass Android/ReleaseSignPackageType IOS/CapacitorVersion"));
  TCapacitorOptions Read;
  RoundTrip(Changed, Read);
  EXPECT_EQ(SaveText(Read), SaveText(Changed));
  EXPECT_EQ(Read.Config.ShellEndIOS, QStringLiteral("cmd 9\r\n"));
  EXPECT_EQ(Read.Android.BuildSign.PackageType, 1);
}

TEST_F(OptionGroupsTest, ChangedWebGroupsWriteTheirElementsAndReadBackEqual)
{
  TWebappOptions Webapp;
  Webapp.WebappFullscreen = Webapp.CreateWebappManifest = true;
  TProWebAppOptions Pwa;
  Pwa.CreateWebappManifest = true;
  // 0 and 2 differ from the defaults 1 and 6, so both elements are written; the 0 must not be
  // taken for a missing value on reading.
  Pwa.DisplayMode = 0;
  Pwa.OrientationMode = 2;
  Pwa.BgColor = QStringLiteral("#000000");
  Pwa.ThemeColor = QStringLiteral("#ABCDEF");
  TWebExtOptions WebExt;
  WebExt.CreateWebExtManifest = true;

  pugi::xml_document Doc;
  // The groups share one App element, so their order follows the three save calls. The round trips
  // further down save each group into a document of its own.
  pugi::xml_node App = TXmlIO::AddElement(TXmlIO::NewDocument(Doc, "Vantaro"), "App");
  Webapp.SaveToXML(App);
  Pwa.SaveToXML(App);
  WebExt.SaveToXML(App);
  EXPECT_EQ(ElementPaths(App), Spaced("Webapp/FullScreen Webapp/CreateManifest ProWebApp/CreateManifest "
                                     "ProWebApp/Display ProWebApp/Orientation ProWebApp/BgColor "
                                     "ProWebApp/ThemeColor WebExtension/CreateManifest"));

  TWebappOptions ReadWebapp;
  TProWebAppOptions ReadPwa;
  TWebExtOptions ReadWebExt;
  RoundTrip(Webapp, ReadWebapp);
  RoundTrip(Pwa, ReadPwa);
  RoundTrip(WebExt, ReadWebExt);
  EXPECT_TRUE(ReadWebapp.WebappFullscreen && ReadWebapp.CreateWebappManifest);
  EXPECT_TRUE(ReadPwa.CreateWebappManifest);
  EXPECT_EQ(ReadPwa.DisplayMode, 0);
  EXPECT_EQ(ReadPwa.OrientationMode, 2);
  EXPECT_EQ(ReadPwa.BgColor, QStringLiteral("#000000"));
  EXPECT_EQ(ReadPwa.ThemeColor, QStringLiteral("#ABCDEF"));
  EXPECT_TRUE(ReadWebExt.CreateWebExtManifest);
}

// Absent groups and sub-groups keep what the objects hold; present ones set
// every member they store, absent or unreadable children giving the defaults
// and present-but-empty texts giving the empty text.
TEST_F(OptionGroupsTest, AbsentAndEmptyElementsOnLoad)
{
  // General, Android, Splash, IOS and ProWebApp are present, while Plugins, Electron, Config,
  // Paths, Webapp and Capacitor are among those left out. The present ones mix empty, unreadable
  // and missing children, so one load shows the different outcomes.
  pugi::xml_document Doc;
  ASSERT_TRUE(TXmlIO::LoadFromBytes(
    Doc, QByteArray("<Vantaro><App>"
                    "<Cordova><Android/><General><StatusBarStyle/><OverScroll/><Orientation>9</Orientation>"
                    "<FullScreen>yes</FullScreen></General><Splash><SplashDuration>abc</SplashDuration>"
                    "<SplashWidth>-5</SplashWidth></Splash><IOS><DebugSignBuildFlags>plain</DebugSignBuildFlags>"
                    "</IOS></Cordova>"
                    "<ProWebApp><Display></Display><BgColor>  #eeeeee  </BgColor></ProWebApp>"
                    "</App></Vantaro>")));
  const pugi::xml_node App = Doc.child("Vantaro").child("App");

  TCordovaOptions Cordova;
  // The values are changed first: with a new object, a member that was reset could not be told
  // from one that was left alone.
  ChangeCordova(Cordova);
  Cordova.LoadFromXML(App);
  // Present but empty Android: every member back to its reader default.
  EXPECT_EQ(Cordova.Android.MinSdkVersion, 24);
  EXPECT_EQ(Cordova.Android.TargetSdkVersion, 36);
  EXPECT_TRUE(Cordova.Android.AppID.isEmpty());
  EXPECT_TRUE(Cordova.Android.KeepRunning);
  EXPECT_EQ(Cordova.Android.ReleaseSign.PackageType, 1);
  EXPECT_TRUE(Cordova.Android.DebugSign.KeyStoreFilePath.isEmpty());
  // General: an empty text element is the empty text; unreadable values are defaults.
  EXPECT_EQ(Cordova.General.StatusBarStyle, QString());
  // OverScroll is empty like StatusBarStyle, but an empty text is no Boolean, so it gets its
  // default true. It was false before, so the load did set it.
  EXPECT_TRUE(Cordova.General.OverScroll);
  EXPECT_FALSE(Cordova.General.Fullscreen);
  // General is present without CreateConfig, so the flag goes from true back to false.
  EXPECT_FALSE(Cordova.CreateConfig);
  // 9 is outside the range of orientations, so the loader gives portrait instead of casting the
  // number.
  EXPECT_EQ(Cordova.General.Orientation, TCordovaAppOrientation::aoPortrait);
  EXPECT_EQ(Cordova.SplashScreen.Duration, 3000);
  // A number that parses is taken as it stands; the loader does not limit the width to positive
  // values.
  EXPECT_EQ(Cordova.SplashScreen.SplashWidth, -5);
  EXPECT_TRUE(Cordova.SplashScreen.FadeInOut);
  // Plain text where a section is written reads as that text.
  EXPECT_EQ(Cordova.IOS.DebugSign.BuildFlags, QStringList{QStringLiteral("plain")});
  EXPECT_EQ(Cordova.IOS.TargetDevice, QStringLiteral("universal"));
  // Absent sub-groups keep their members.
  EXPECT_TRUE(Cordova.Plugins.Camera);
  EXPECT_EQ(Cordova.Paths.JavaHome, QStringLiteral("/opt/java"));
  EXPECT_EQ(Cordova.Electron.CordovaVersion, QStringLiteral("3.0.0"));
  EXPECT_EQ(Cordova.Config.ShellEOL, TCordovaShellScriptsEndOfLine::sseolCR);

  // Absent groups keep everything.
  TCapacitorOptions Capacitor;
  ChangeCapacitor(Capacitor);
  const QString Before = SaveText(Capacitor);
  Capacitor.LoadFromXML(App);
  EXPECT_EQ(SaveText(Capacitor), Before);
  TWebappOptions Webapp;
  Webapp.WebappFullscreen = true;
  Webapp.LoadFromXML(App);
  EXPECT_TRUE(Webapp.WebappFullscreen);

  TProWebAppOptions Pwa;
  Pwa.OrientationMode = 3;
  Pwa.LoadFromXML(App);
  // An empty Display is no number and gives 1, and the missing Orientation replaces the 3 set
  // above with 6.
  EXPECT_EQ(Pwa.DisplayMode, 1);
  EXPECT_EQ(Pwa.OrientationMode, 6);
  // Plain text is trimmed here, unlike the Cordova script texts, whose leading spaces and line
  // breaks come back unchanged.
  EXPECT_EQ(Pwa.BgColor, QStringLiteral("#eeeeee"));
}

TEST_F(OptionGroupsTest, CapacitorConfigurationFollowsTheTemplate)
{
  TCapacitorOptions Options;
  pugi::xml_document Doc;
  // An options object left at the template stores no JsonConfig; Config itself is still written,
  // which matters for the reload below.
  EXPECT_FALSE(SavedGroup(Options, Doc, "Capacitor").child("Config").child("JsonConfig"));

  // Differing by a trailing line break is a difference.
  Options.JSONConfiguration = TemplateText + QStringLiteral("\r\n");
  pugi::xml_document Doc2;
  EXPECT_TRUE(SavedGroup(Options, Doc2, "Capacitor").child("Config").child("JsonConfig"));
  TCapacitorOptions Read;
  RoundTrip(Options, Read);
  EXPECT_EQ(Read.JSONConfiguration, TemplateText + QStringLiteral("\r\n"));

  // A configuration left at the template reloads as the template of the
  // running program, not the one it was saved with.
  TCapacitorOptions Plain;
  pugi::xml_document Saved, Loaded;
  SaveText(Plain, Saved);
  // The template changes between saving and loading. The saved file has a Config element without a
  // JsonConfig, so the loader goes back to the template and replaces the old text that Plain still
  // holds.
  WriteTemplate(QStringLiteral("{ \"newer\": true }\n"));
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Loaded, TXmlIO::SaveToBytes(Saved)));
  Plain.LoadFromXML(Loaded.child("Vantaro").child("App"));
  EXPECT_EQ(Plain.JSONConfiguration, QStringLiteral("{ \"newer\": true }"));
}

TEST_F(OptionGroupsTest, MissingCapacitorTemplateFailsCreationAndSaving)
{
  // Options has to be made while the template still exists, because the constructor reads it.
  TCapacitorOptions Options;
  RemoveTemplate();
  EXPECT_THROW(TCapacitorOptions(), Vantaro::Shared::EFileError);
  // Saving needs the template too, to tell whether the configuration differs from it, so having an
  // object already made does not help.
  EXPECT_THROW(SaveText(Options), Vantaro::Shared::EFileError);

  // Without a Config element the loader does not need the template.
  pugi::xml_document Doc;
  ASSERT_TRUE(TXmlIO::LoadFromBytes(Doc, QByteArray("<App><Capacitor><General><CreateConfig>1</CreateConfig>"
                                                    "</General></Capacitor></App>")));
  EXPECT_NO_THROW(Options.LoadFromXML(Doc.child("App")));
  EXPECT_TRUE(Options.CreateConfig);
}

} // namespace OWN
} // namespace
