// The project file: what the writer puts on disk, what the loader makes of
// it, the round trip of a rich app, the bundled example, damaged and hostile
// files, saves that fail half-way, and a saved project compiled by the real
// command-line compiler.
#include "designtime/project/appmodule.h"
#include "designtime/project/xmlio.h"
#include "projecttesting.h"
#include "shared/exceptions.h"
#include "support/temphome.h"
#include "support/hangguard.h"

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {
namespace OWN {

using namespace Vantaro::Designtime;
using namespace Vantaro::Tests;
using Vantaro::Shared::EFileError;
using Vantaro::Shared::EVantaroError;

class ProjectFileTest : public ::testing::Test
{
protected:
  TTempHome Home;
  TStagedProgramFolder Program;
  QTemporaryDir Work;
  TRecordingPrompts Prompts;

  QString WorkPath(const QString& Relative) const { return Work.path() + QLatin1Char('/') + Relative; }

  // A new app saved for the first time as <Work>/<Name>.kov (the project
  // then lives in <Work>/<Name>/).
  void SaveNew(TAppModule& App, const QString& Name)
  {
    const QString FileName = WorkPath(Name + QStringLiteral(".kov"));
    ASSERT_TRUE(App.SetupAppLocation(TProjectFolder::NewLocationRoot(FileName), FileName));
    App.SaveToFile(App.FilePath());
  }

  std::unique_ptr<TAppModule> Load(const QString& FilePath)
  {
    auto App = std::make_unique<TAppModule>();
    App->SetPrompts(&Prompts);
    EXPECT_TRUE(App->LoadFromFile(FilePath));
    return App;
  }

  // The text of the project file that App writes (without saving).
  static QString ProjectText(TAppModule& App) { return App.GetXml(); }
};

// ---- A rich app, built in memory ---------------------------------------------

const QString CodeWithCdataEnd = QStringLiteral("if (a[b[0]]>1) {\r\n  console.log(\"]]>\");\r\n}");

void ChangeEveryOption(TAppModule& App)
{
  App.WebappOptions.WebappFullscreen = true;
  App.WebappOptions.CreateWebappManifest = true;
  App.ProWebAppOptions.BgColor = QStringLiteral("#101010");
  App.ProWebAppOptions.ThemeColor = QStringLiteral("#202020");
  App.ProWebAppOptions.DisplayMode = 3;
  App.ProWebAppOptions.OrientationMode = 2;
  App.ProWebAppOptions.CreateWebappManifest = true;
  App.WebExtOptions.CreateWebExtManifest = true;

  TCapacitorOptions& Cap = App.CapacitorOptions;
  Cap.CreateConfig = true;
  Cap.JSONConfiguration = QStringLiteral("{\r\n  \"appId\": \"com.example.rich\"\r\n}");
  Cap.Config.BatchStartAndroid = QStringLiteral("echo bsa");
  Cap.Config.BatchEndAndroid = QStringLiteral("echo bea");
  Cap.Config.BatchAfterAndroid = QStringLiteral("echo baa");
  Cap.Config.BatchStartIOS = QStringLiteral("echo bsi");
  Cap.Config.BatchEndIOS = QStringLiteral("echo bei");
  Cap.Config.BatchAfterIOS = QStringLiteral("echo bai");
  Cap.Config.ShellStartIOS = QStringLiteral("echo ssi");
  Cap.Config.ShellAfterIOS = QStringLiteral("echo sai");
  Cap.Config.ShellEndIOS = QStringLiteral("echo sei");
  Cap.Plugins.Device = Cap.Plugins.Dialogs = Cap.Plugins.SystemBars = true;
  Cap.Plugins.InAppBrowser = Cap.Plugins.ScreenOrientation = true;
  Cap.Plugins.CustomPlugins = QStringLiteral("@capacitor/camera\r\n@capacitor/share");
  Cap.Platforms.IOS = Cap.Platforms.Android = true;
  Cap.SplashScreen.ImagePath = QStringLiteral("files/splash.png");
  Cap.SplashScreen.DarkImagePath = QStringLiteral("files/splash-dark.png");
  Cap.Android.VersionCode = QStringLiteral("2.1.0");
  Cap.Android.CapacitorVersion = QStringLiteral("7.0.0");
  Cap.Android.BackgroundIconPath = QStringLiteral("files/bg.png");
  Cap.Android.ForegroundIconPath = QStringLiteral("files/fg.png");
  Cap.Android.BuildSign.KeyStoreFilePath = QStringLiteral("keys/release.jks");
  Cap.Android.BuildSign.KeyStorePassword = QStringLiteral("store-pass");
  Cap.Android.BuildSign.PrivateKeyAlias = QStringLiteral("alias");
  Cap.Android.BuildSign.PrivateKeyPassword = QStringLiteral("key-pass");
  Cap.Android.BuildSign.PackageType = 1;
  Cap.IOS.CapacitorVersion = QStringLiteral("7.0.1");

  TCordovaOptions& Cor = App.CordovaOptions;
  Cor.CreateConfig = true;
  Cor.General.Fullscreen = true;
  Cor.General.OverScroll = false;
  Cor.General.Orientation = TCordovaAppOrientation::aoLandscape;
  Cor.General.StatusBarStyle = QStringLiteral("lightcontent");
  Cor.General.StatusBarBackgroundColor = QStringLiteral("#000000");
  Cor.General.StatusBarOverlaysWebView = true;
  TCordovaPlugins& P = Cor.Plugins;
  P.Device = P.Files = P.Media = P.NetworkInformation = P.Camera = P.BatteryStatus = P.Dialogs = true;
  P.InAppBrowser = P.MediaCapture = P.GeoLocation = P.Vibration = P.StatusBar = P.ScreenOrientation = true;
  P.CustomPlugins = QStringLiteral("cordova-plugin-x");
  Cor.Electron.SettingsJson = QStringLiteral("{ \"browserWindow\": {} }");
  Cor.Electron.CordovaVersion = QStringLiteral("4.0.0");
  Cor.Electron.DebugWindowsSign.CertificateFilePath = QStringLiteral("d.pfx");
  Cor.Electron.DebugWindowsSign.CertificatePassword = QStringLiteral("dp");
  Cor.Electron.ReleaseWindowsSign.CertificateFilePath = QStringLiteral("r.pfx");
  Cor.Electron.ReleaseWindowsSign.CertificatePassword = QStringLiteral("rp");
  for (TCordovaElectronMacSign* Sign : {&Cor.Electron.DebugMacOsSign, &Cor.Electron.ReleaseMacOsSign,
                                        &Cor.Electron.StoreMacOsSign}) {
    Sign->Entitlements = QStringLiteral("e.plist");
    Sign->EntitlementsInherit = QStringLiteral("ei.plist");
    Sign->Identity = QStringLiteral("Developer ID");
    Sign->ProvisioningFile = QStringLiteral("p.provisionprofile");
  }
  Cor.Electron.DebugMacOsSign.Requirements = QStringLiteral("dreq");
  Cor.Electron.ReleaseMacOsSign.Requirements = QStringLiteral("rreq");
  Cor.Android.AppID = QStringLiteral("com.example.rich.android");
  Cor.Android.CordovaVersion = QStringLiteral("13.0.0");
  Cor.Android.ShowTitle = true;
  Cor.Android.KeepRunning = false;
  Cor.Android.VersionCode = 7;
  Cor.Android.MinSdkVersion = 26;
  Cor.Android.TargetSdkVersion = 35;
  Cor.Android.DebugSign.KeyStoreFilePath = QStringLiteral("debug.jks");
  Cor.Android.DebugSign.KeyStorePassword = QStringLiteral("dsp");
  Cor.Android.DebugSign.PrivateKeyAlias = QStringLiteral("da");
  Cor.Android.DebugSign.PrivateKeyPassword = QStringLiteral("dkp");
  Cor.Android.DebugSign.PackageType = 1;
  Cor.Android.ReleaseSign.KeyStoreFilePath = QStringLiteral("release.jks");
  Cor.Android.ReleaseSign.KeyStorePassword = QStringLiteral("rsp");
  Cor.Android.ReleaseSign.PrivateKeyAlias = QStringLiteral("ra");
  Cor.Android.ReleaseSign.PrivateKeyPassword = QStringLiteral("rkp");
  Cor.Android.ReleaseSign.PackageType = 0;
  Cor.Android.SplashAspectRatio = false;
  Cor.Android.BackgroundIconPath = QStringLiteral("files/abg.png");
  Cor.Android.ForegroundIconPath = QStringLiteral("files/afg.png");
  Cor.IOS.AppID = QStringLiteral("com.example.rich.ios");
  Cor.IOS.UseWKWebView = false;
  Cor.IOS.CordovaVersion = QStringLiteral("7.1.0");
  Cor.IOS.BundleVersion = QStringLiteral("3.0.0");
  Cor.IOS.DeploymentTarget = QStringLiteral("15.0");
  Cor.IOS.TargetDevice = QStringLiteral("handset");
  Cor.IOS.DebugSign.CodeIdentity = QStringLiteral("iPhone Developer");
  Cor.IOS.DebugSign.DevelopmentTeam = QStringLiteral("TEAM1");
  Cor.IOS.DebugSign.PackageType = QStringLiteral("ad-hoc");
  Cor.IOS.DebugSign.BuildFlags = {QStringLiteral("-quiet"), QStringLiteral("-allowProvisioningUpdates")};
  Cor.IOS.ReleaseSign.CodeIdentity = QStringLiteral("iPhone Distribution");
  Cor.IOS.ReleaseSign.DevelopmentTeam = QStringLiteral("TEAM2");
  Cor.IOS.ReleaseSign.PackageType = QStringLiteral("app-store");
  Cor.IOS.ReleaseSign.BuildFlags = {QStringLiteral("-release")};
  Cor.Platforms.IOS = Cor.Platforms.Android = Cor.Platforms.Electron = true;
  Cor.SplashScreen.Duration = 1500;
  Cor.SplashScreen.FadeInOut = false;
  Cor.SplashScreen.ShowSpinner = false;
  Cor.SplashScreen.SpinnerColor = QStringLiteral("#ff0000");
  Cor.SplashScreen.ImagePath = QStringLiteral("files/csplash.png");
  Cor.SplashScreen.DarkImagePath = QStringLiteral("files/csplash-dark.png");
  Cor.SplashScreen.SplashBgColor = QStringLiteral("#00ff00");
  Cor.SplashScreen.SplashWidth = 200;
  Cor.SplashScreen.SplashHeight = 400;
  TCordovaConfig& C = Cor.Config;
  C.ExtraXML = QStringLiteral("<preference name=\"x\" value=\"y\" />");
  int N = 0;
  for (QString* Command : {&C.BatchStart, &C.BatchEnd, &C.BatchAfter, &C.BatchStartIOS, &C.BatchEndIOS,
                           &C.BatchAfterIOS, &C.BatchStartElectron, &C.BatchEndElectron, &C.BatchAfterElectron,
                           &C.ShellStart, &C.ShellAfter, &C.ShellEnd, &C.ShellStartElectron, &C.ShellAfterElectron,
                           &C.ShellEndElectron})
    *Command = QStringLiteral("echo command%1").arg(++N);
  C.ShellEOL = TCordovaShellScriptsEndOfLine::sseolCR;
  Cor.Paths.AntHome = QStringLiteral("/opt/ant");
  Cor.Paths.JavaHome = QStringLiteral("/opt/java");
  Cor.Paths.AndroidHome = QStringLiteral("/opt/android");
}

void FillRichApp(TAppModule& App)
{
  App.SetWidth(400);
  App.SetHeight(700);
  App.ID = QStringLiteral("com.example.rich");
  App.SetAppName(QStringLiteral("Rich & <Famous>"));
  App.ShortName = QStringLiteral("Rich");
  App.Version = QStringLiteral("2.3.4");
  App.Icon = QStringLiteral("files/icon.png");
  App.MaxWidth = 1024;
  App.MaxHeight = 2048;
  App.Scale = false;
  App.Theme.SetValue(QStringLiteral("Dark"));
  App.ThemeColor.SetValue(QStringLiteral("dark"));
  App.Themes = QStringLiteral("Dark,Light");
  App.Description = QStringLiteral("A rich app \"with\" quotes");
  App.AuthorName = QStringLiteral("Ana Núñez");
  App.AuthorUrl = QStringLiteral("https://example.com/?a=1&b=2");
  App.AuthorEmail = QStringLiteral("ana@example.com");
  App.Language = QStringLiteral("es");
  App.LanguageName = QStringLiteral("Español");
  App.TextDirection.SetValue(QStringLiteral("rtl"));
  App.CreatedDate = QDateTime(QDate(2026, 8, 22), QTime(9, 5, 3, 42));
  App.BuildNumber = 17;
  App.AutoincrementBuild = true;
  App.BeforeBuildExec = QStringLiteral("make before");
  App.AfterBuildExec = QStringLiteral("make after");
  App.Style = QStringLiteral("  body {\r\n    color: red;\r\n  }\r\n");
  App.SidebarHeader = QStringLiteral("Menu");
  App.SidebarHeaderKind.SetValue(QStringLiteral("primary"));
  App.SidebarHeaderAlign.SetValue(QStringLiteral("center"));
  App.SidebarDirection.SetValue(QStringLiteral("right"));
  App.SidebarImageUrl = QStringLiteral("files/side.png");
  App.SidebarItems = QStringLiteral("[{\"text\": \"Home\"}]");
  App.NormalStyle.Color = QStringLiteral("#111111");
  App.NormalStyle.FontSize = QStringLiteral("14px");
  App.HoverStyle.BackgroundColor = QStringLiteral("#222222");
  App.FocusStyle.BorderWidth = QStringLiteral("2px");
  App.IncludeAppInfoMetaTags = false;
  App.Metatags = QStringLiteral("<meta name=\"robots\" content=\"none\">");
  for (const TAppModule::TEventInfo& Event : TAppModule::AppEvents())
    App.*Event.Member = QStringLiteral("console.log('%1');").arg(QLatin1String(Event.Name));
  App.EventOnMounted = CodeWithCdataEnd;

  App.Translations.AddLanguage(QStringLiteral("en"), QStringLiteral("English"));
  App.Translations.AddLanguage(QStringLiteral("fr"), QStringLiteral("Français"));
  TAppSidebarLanguage* Side = App.SidebarLanguages.Languages.Add();
  Side->Code = QStringLiteral("fr");
  Side->Header = QStringLiteral("Menu FR");
  Side->ImageUrl = QStringLiteral("files/side-fr.png");
  Side->Items = QStringLiteral("[{\"text\": \"Accueil\"}]");
  TAppSidebarLanguage* SideEn = App.SidebarLanguages.Languages.Add();
  SideEn->Code = QStringLiteral("en");
  SideEn->Items = QString(); // an empty CDATA section

  TAppFunctionDefinition* Greet = App.AppFunctions.Add();
  Greet->Name = QStringLiteral("greet");
  Greet->Description = QStringLiteral("Greets\r\nsomebody");
  Greet->Code = QStringLiteral("  return \"Hello, \" + name + punctuation;");
  TAppFunctionArgument* Arg1 = Greet->Arguments.Add();
  Arg1->Name = QStringLiteral("name");
  Arg1->Description = QStringLiteral("Who");
  TAppFunctionArgument* Arg2 = Greet->Arguments.Add();
  Arg2->Name = QStringLiteral("punctuation");
  Arg2->AType = QStringLiteral("mixed");
  TAppFunctionDefinition* Tricky = App.AppFunctions.Add();
  Tricky->Name = QStringLiteral("tricky");
  Tricky->Code = CodeWithCdataEnd;

  TAppResourceDefinition* Title = App.AppResources.Add();
  Title->Name = QStringLiteral("title");
  // Values are script values, written into the app as they stand.
  Title->Value = QStringLiteral("\"Hola\"");
  TAppResourceLanguage* TitleFr = Title->Languages.Add();
  TitleFr->Code = QStringLiteral("fr");
  TitleFr->Value = QStringLiteral(" \"Bonjour\" ");
  TAppResourceLanguage* TitleEn = Title->Languages.Add();
  TitleEn->Code = QStringLiteral("en");
  TitleEn->Value = QStringLiteral("\"Hello\"");

  App.IncludedAppPlugins = {QStringLiteral("vendor.one"), QStringLiteral("vendor.two")};
  App.StyleFiles.append({QStringLiteral("files/a.css"), QStringLiteral("v=1")});
  App.ScriptFiles.append({QStringLiteral("files/a.js"), QStringLiteral("v=2"), QStringLiteral("module")});
  App.ScriptFiles.append({QStringLiteral("https://cdn.example.com/x.js"), QString(), QString()});
  App.FoldersPaths = {QStringLiteral("files/data")};
  App.ImagesFiles = {QStringLiteral("files/icon.png"), QStringLiteral("files/side.png")};
  App.OthersFiles = {QStringLiteral("files/readme.txt")};

  ChangeEveryOption(App);

  TViewDocument* Main = App.CreateNewView(false, false);
  Main->Classes = QStringLiteral("main-view");
  Main->InAnimation.SetValue(QStringLiteral("fadeIn"));
  Main->OutAnimation.SetValue(QStringLiteral("fadeOut"));
  Main->TransitionName = QStringLiteral("slide");
  Main->TransitionMode.SetValue(QStringLiteral("out-in"));
  Main->NormalStyle.BackgroundColor = QStringLiteral("#fafafa");
  Main->EventOnShow = CodeWithCdataEnd;
  TViewDocument* Second = App.CreateNewView(false, false);
  Second->EventOnClick = QStringLiteral("view.close();");
  TViewDocument* Dialog = App.CreateNewView(false, true);
  Dialog->Size.SetValue(QStringLiteral("sm"));
  Dialog->Fullscreen.SetValue(QStringLiteral("fullscreen-md-down"));
  TViewDocument* Frame = App.CreateNewView(true, false);
  Frame->EventOnCreated = QStringLiteral("frame.ready = true;");
}

void ExpectSameApp(const TAppModule& A, const TAppModule& B)
{
  EXPECT_EQ(A.ID, B.ID);
  EXPECT_EQ(A.AppName(), B.AppName());
  EXPECT_EQ(A.ShortName, B.ShortName);
  EXPECT_EQ(A.Version, B.Version);
  EXPECT_EQ(A.Icon, B.Icon);
  EXPECT_EQ(A.Width(), B.Width());
  EXPECT_EQ(A.Height(), B.Height());
  EXPECT_EQ(A.MaxWidth, B.MaxWidth);
  EXPECT_EQ(A.MaxHeight, B.MaxHeight);
  EXPECT_EQ(A.Scale, B.Scale);
  EXPECT_EQ(A.Theme.Value(), B.Theme.Value());
  EXPECT_EQ(A.ThemeColor.Value(), B.ThemeColor.Value());
  EXPECT_EQ(A.Themes, B.Themes);
  EXPECT_EQ(A.Description, B.Description);
  EXPECT_EQ(A.AuthorName, B.AuthorName);
  EXPECT_EQ(A.AuthorUrl, B.AuthorUrl);
  EXPECT_EQ(A.AuthorEmail, B.AuthorEmail);
  EXPECT_EQ(A.Language, B.Language);
  EXPECT_EQ(A.LanguageName, B.LanguageName);
  EXPECT_EQ(A.TextDirection.Value(), B.TextDirection.Value());
  EXPECT_EQ(A.CreatedDate, B.CreatedDate);
  EXPECT_EQ(A.BuildNumber, B.BuildNumber);
  EXPECT_EQ(A.AutoincrementBuild, B.AutoincrementBuild);
  EXPECT_EQ(A.BeforeBuildExec, B.BeforeBuildExec);
  EXPECT_EQ(A.AfterBuildExec, B.AfterBuildExec);
  EXPECT_EQ(A.Style, B.Style);
  EXPECT_EQ(A.SidebarHeader, B.SidebarHeader);
  EXPECT_EQ(A.SidebarHeaderKind.Value(), B.SidebarHeaderKind.Value());
  EXPECT_EQ(A.SidebarHeaderAlign.Value(), B.SidebarHeaderAlign.Value());
  EXPECT_EQ(A.SidebarDirection.Value(), B.SidebarDirection.Value());
  EXPECT_EQ(A.SidebarImageUrl, B.SidebarImageUrl);
  EXPECT_EQ(A.SidebarItems, B.SidebarItems);
  EXPECT_EQ(A.NormalStyle.GetAsString(), B.NormalStyle.GetAsString());
  EXPECT_EQ(A.HoverStyle.GetAsString(), B.HoverStyle.GetAsString());
  EXPECT_EQ(A.FocusStyle.GetAsString(), B.FocusStyle.GetAsString());
  EXPECT_EQ(A.IncludeAppInfoMetaTags, B.IncludeAppInfoMetaTags);
  EXPECT_EQ(A.Metatags, B.Metatags);
  for (const TAppModule::TEventInfo& Event : TAppModule::AppEvents())
    EXPECT_EQ(A.*Event.Member, B.*Event.Member) << Event.Property;

  ASSERT_EQ(A.Translations.Languages.Count(), B.Translations.Languages.Count());
  for (int I = 0; I < A.Translations.Languages.Count(); ++I) {
    EXPECT_EQ(A.Translations.Languages[I]->Code, B.Translations.Languages[I]->Code);
    EXPECT_EQ(A.Translations.Languages[I]->Name, B.Translations.Languages[I]->Name);
  }
  ASSERT_EQ(A.SidebarLanguages.Languages.Count(), B.SidebarLanguages.Languages.Count());
  for (int I = 0; I < A.SidebarLanguages.Languages.Count(); ++I) {
    const TAppSidebarLanguage* X = A.SidebarLanguages.Languages[I];
    const TAppSidebarLanguage* Y = B.SidebarLanguages.Languages[I];
    EXPECT_EQ(X->Code, Y->Code);
    EXPECT_EQ(X->Header, Y->Header);
    EXPECT_EQ(X->ImageUrl, Y->ImageUrl);
    EXPECT_EQ(X->Items, Y->Items);
  }
  ASSERT_EQ(A.AppFunctions.Count(), B.AppFunctions.Count());
  for (int I = 0; I < A.AppFunctions.Count(); ++I) {
    const TAppFunctionDefinition* X = A.AppFunctions[I];
    const TAppFunctionDefinition* Y = B.AppFunctions[I];
    EXPECT_EQ(X->Name, Y->Name);
    EXPECT_EQ(X->Description, Y->Description);
    EXPECT_EQ(X->Code, Y->Code);
    ASSERT_EQ(X->Arguments.Count(), Y->Arguments.Count());
    for (int J = 0; J < X->Arguments.Count(); ++J) {
      EXPECT_EQ(X->Arguments[J]->Name, Y->Arguments[J]->Name);
      EXPECT_EQ(X->Arguments[J]->AType, Y->Arguments[J]->AType);
      EXPECT_EQ(X->Arguments[J]->Description, Y->Arguments[J]->Description);
    }
  }
  ASSERT_EQ(A.AppResources.Count(), B.AppResources.Count());
  for (int I = 0; I < A.AppResources.Count(); ++I) {
    const TAppResourceDefinition* X = A.AppResources[I];
    const TAppResourceDefinition* Y = B.AppResources[I];
    EXPECT_EQ(X->Name, Y->Name);
    EXPECT_EQ(X->Value, Y->Value);
    ASSERT_EQ(X->Languages.Count(), Y->Languages.Count());
    for (int J = 0; J < X->Languages.Count(); ++J) {
      EXPECT_EQ(X->Languages[J]->Code, Y->Languages[J]->Code);
      EXPECT_EQ(X->Languages[J]->Value, Y->Languages[J]->Value);
    }
  }
  EXPECT_EQ(A.IncludedAppPlugins, B.IncludedAppPlugins);
  ASSERT_EQ(A.StyleFiles.size(), B.StyleFiles.size());
  for (qsizetype I = 0; I < A.StyleFiles.size(); ++I) {
    EXPECT_EQ(A.StyleFiles[I].Path, B.StyleFiles[I].Path);
    EXPECT_EQ(A.StyleFiles[I].Query, B.StyleFiles[I].Query);
  }
  ASSERT_EQ(A.ScriptFiles.size(), B.ScriptFiles.size());
  for (qsizetype I = 0; I < A.ScriptFiles.size(); ++I) {
    EXPECT_EQ(A.ScriptFiles[I].Path, B.ScriptFiles[I].Path);
    EXPECT_EQ(A.ScriptFiles[I].Query, B.ScriptFiles[I].Query);
    EXPECT_EQ(A.ScriptFiles[I].TypeAttr, B.ScriptFiles[I].TypeAttr);
  }
  EXPECT_EQ(A.FoldersPaths, B.FoldersPaths);
  EXPECT_EQ(A.ImagesFiles, B.ImagesFiles);
  EXPECT_EQ(A.OthersFiles, B.OthersFiles);

  ASSERT_EQ(A.ViewsList().Count(), B.ViewsList().Count());
  for (int I = 0; I < A.ViewsList().Count(); ++I) {
    const TViewDocument* X = A.ViewsList()[I];
    const TViewDocument* Y = B.ViewsList()[I];
    EXPECT_EQ(X->Name(), Y->Name());
    EXPECT_EQ(X->IsFrame(), Y->IsFrame());
    EXPECT_EQ(X->IsDialog(), Y->IsDialog());
    EXPECT_EQ(X->FrameWidth(), Y->FrameWidth());
    EXPECT_EQ(X->FrameHeight(), Y->FrameHeight());
    EXPECT_EQ(X->SaveToBytes(), Y->SaveToBytes()) << X->Name().toStdString();
  }
}

TEST_F(ProjectFileTest, RichAppSurvivesSaveAndLoadAndSavesBackByteIdentical)
{
  TAppModule First;
  First.SetPrompts(&Prompts);
  FillRichApp(First);
  SaveNew(First, QStringLiteral("Rich"));
  EXPECT_FALSE(First.IsModified());
  for (const auto& View : First.ViewsList())
    EXPECT_FALSE(View->IsModified);

  const auto Second = Load(First.FilePath());
  ExpectSameApp(First, *Second);
  EXPECT_FALSE(Second->IsModified());
  ASSERT_NE(Second->CurrentView(), nullptr);
  EXPECT_EQ(Second->CurrentView()->Name(), QStringLiteral("view1"));

  // Saved again from the loaded document into another folder, every file
  // comes out byte for byte the same.
  for (const auto& View : Second->ViewsList())
    View->IsModified = true;
  SaveNew(*Second, QStringLiteral("Again"));
  EXPECT_EQ(ReadBytes(WorkPath(QStringLiteral("Rich/Rich.kov"))), ReadBytes(WorkPath(QStringLiteral("Again/Again.kov"))));
  for (const QString& View : {QStringLiteral("view1"), QStringLiteral("view2"), QStringLiteral("dialog1"),
                              QStringLiteral("frame1")}) {
    const QString Relative = QStringLiteral("/__project/views/") + View + QStringLiteral(".xml");
    const QByteArray Saved = ReadBytes(WorkPath(QStringLiteral("Rich")) + Relative);
    EXPECT_FALSE(Saved.isEmpty()) << View.toStdString();
    EXPECT_EQ(Saved, ReadBytes(WorkPath(QStringLiteral("Again")) + Relative)) << View.toStdString();
  }
}

TEST_F(ProjectFileTest, FileFormIsUtf8WithBomDeclarationAndCrLfEverywhere)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  FillRichApp(App);
  App.Description = QStringLiteral("line one\nline two\rline three");
  SaveNew(App, QStringLiteral("Form"));

  const QByteArray Bytes = ReadBytes(App.FilePath());
  EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vantaro>\r\n  <App>\r\n    <ID>"));
  EXPECT_TRUE(HasOnlyCrLf(Bytes));
  EXPECT_TRUE(Bytes.contains("<Name>Rich &amp; &lt;Famous&gt;</Name>"));
  EXPECT_TRUE(Bytes.contains("<Description>line one\r\nline two\r\nline three</Description>"));
  // "]]>" never stands inside one section: the value is split after "]]".
  EXPECT_TRUE(Bytes.contains("<MountedEvent><![CDATA[if (a[b[0]]]]><![CDATA[>1) {"));
  for (const auto& View : App.ViewsList())
    EXPECT_TRUE(HasOnlyCrLf(ReadBytes(View->FilePath()))) << View->Name().toStdString();
}

TEST_F(ProjectFileTest, AppWithDefaultValuesWritesOnlyTheAlwaysWrittenElements)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  App.SetWidth(320);
  App.SetHeight(480);
  App.CreatedDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6));
  const QString Text = ProjectText(App);
  const QString Expected = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Vantaro>\r\n"
    "  <App>\r\n"
    "    <ID>com.quorvel.vantaro</ID>\r\n"
    "    <Name>New app</Name>\r\n"
    "    <ShortName>NewApp</ShortName>\r\n"
    "    <Version>1.0.0</Version>\r\n"
    "    <Width>320</Width>\r\n"
    "    <Height>480</Height>\r\n"
    "    <Description>Another Quorvel Vantaro app</Description>\r\n"
    "    <AuthorName>Quorvel Vantaro</AuthorName>\r\n"
    "    <AuthorUrl>https://www.quorvel.com</AuthorUrl>\r\n"
    "    <AuthorEmail>support@quorvel.com</AuthorEmail>\r\n"
    "    <Created>2026-01-02T03:04:05.006</Created>\r\n"
    "    <Sidebar>\r\n"
    "      <Languages />\r\n"
    "    </Sidebar>\r\n"
    "    <Events />\r\n"
    "    <Translations />\r\n"
    "    <Metadata />\r\n"
    "    <Webapp />\r\n"
    "    <ProWebApp />\r\n"
    "    <WebExtension />\r\n"
    "    <Functions />\r\n"
    "    <Resources />\r\n"
    "    <Capacitor>\r\n"
    "      <General />\r\n"
    "      <Config />\r\n"
    "      <Plugins />\r\n"
    "      <Platforms />\r\n"
    "      <Splash />\r\n"
    "      <Android />\r\n"
    "      <IOS />\r\n"
    "    </Capacitor>\r\n"
    "    <Cordova>\r\n"
    "      <General />\r\n"
    "      <Plugins />\r\n"
    "      <Electron />\r\n"
    "      <Android />\r\n"
    "      <IOS />\r\n"
    "      <Platforms />\r\n"
    "      <Splash />\r\n"
    "      <Config />\r\n"
    "      <Paths />\r\n"
    "    </Cordova>\r\n"
    "    <Views />\r\n"
    "    <Dialogs />\r\n"
    "    <Frames />\r\n"
    "    <Files>\r\n"
    "      <Styles />\r\n"
    "      <Scripts />\r\n"
    "      <Folders />\r\n"
    "      <Images />\r\n"
    "      <Others />\r\n"
    "    </Files>\r\n"
    "    <Generator>\r\n"
    "      <Name>Quorvel Vantaro</Name>\r\n"
    "      <Version>" VANTARO_VERSION "</Version>\r\n"
    "      <Website>https://www.quorvel.com</Website>\r\n"
    "      <Orders>https://www.quorvel.com/store</Orders>\r\n"
    "      <Email>support@quorvel.com</Email>\r\n"
    "      <Copyright>Copyright (c) %1 Quorvel. All rights reserved.</Copyright>\r\n"
    "    </Generator>\r\n"
    "  </App>\r\n"
    "</Vantaro>\r\n").arg(QDate::currentDate().year());
  EXPECT_EQ(Text, Expected);
}

// ---- The bundled examples ------------------------------------------------------

TEST_F(ProjectFileTest, BundledExamplesLoadAndSaveBackUnchanged)
{
  struct TCase
  {
    const char* Folder; // under examples/, holding <Folder>.kov
    const char* AppName;
    const char* FirstView;
  };
  for (const TCase& Case : {TCase{"Hello", "Hello", "Main"}, TCase{"HelloFixed", "Hello Fixed", "Home"}}) {
    SCOPED_TRACE(Case.Folder);
    const QString Folder = QLatin1String(Case.Folder);
    const QString Source = ExamplesDir() + Folder;
    CopyTree(Source, WorkPath(Folder));
    QDir(WorkPath(Folder + QStringLiteral("/__cache"))).removeRecursively();
    QDir(WorkPath(Folder + QStringLiteral("/compiled"))).removeRecursively();
    const QString Project = WorkPath(Folder + QLatin1Char('/') + Folder + QStringLiteral(".kov"));
    const QString Views = WorkPath(Folder + QStringLiteral("/__project/views/"));
    const QByteArray Original = ReadBytes(Project);
    const QMap<QString, QByteArray> OriginalViews = TreeDigest(Views);
    ASSERT_FALSE(OriginalViews.isEmpty());

    const auto App = Load(Project);
    EXPECT_EQ(App->AppName(), QLatin1String(Case.AppName));
    ASSERT_FALSE(App->ViewsList().IsEmpty());
    EXPECT_EQ(App->ViewsList()[0]->Name(), QLatin1String(Case.FirstView));
    EXPECT_EQ(App->CurrentView(), App->ViewsList()[0]);
    // Every view file is a document of the app, and every document was
    // listed under its own name.
    EXPECT_EQ(App->ViewsList().Count(), OriginalViews.size());
    for (const auto& View : App->ViewsList())
      EXPECT_TRUE(Original.contains(QByteArray("Name=\"" + View->Name().toUtf8() + "\"")))
        << View->Name().toStdString();

    // The generator stamp carries the current year; the examples were
    // written in 2026 and stay byte-identical as long as the clock says so.
    App->SaveToFile(App->FilePath());
    if (QDate::currentDate().year() == 2026)
      EXPECT_EQ(ReadBytes(Project), Original);
    else
      EXPECT_EQ(QString::fromUtf8(ReadBytes(Project)).replace(QString::number(QDate::currentDate().year()),
                                                               QStringLiteral("2026")),
                QString::fromUtf8(Original));
    // An opened app rewrites no view file until a view changes ...
    EXPECT_EQ(TreeDigest(Views), OriginalViews);
    // ... and rewritten ones come out the same, controls included.
    for (const auto& View : App->ViewsList())
      View->IsModified = true;
    App->SaveToFile(App->FilePath());
    for (const auto& View : App->ViewsList())
      EXPECT_EQ(ReadBytes(View->FilePath()),
                ReadBytes(Source + QStringLiteral("/__project/views/") + View->Name() + QStringLiteral(".xml")))
        << View->Name().toStdString();
    EXPECT_EQ(TreeDigest(Views), OriginalViews);
  }
}

// ---- Value encodings -----------------------------------------------------------

// A project file around the given App children, with one view named Main.
QByteArray ProjectWith(const QByteArray& AppChildren)
{
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vantaro><App>" + AppChildren +
         "<Views><View Name=\"Main\" /></Views></App></Vantaro>\r\n";
}

const QByteArray MainView = "<Vantaro><View><Name>Main</Name><Controls /></View></Vantaro>";

TEST_F(ProjectFileTest, ValueEncodingsReadAsTheirRules)
{
  struct TCase
  {
    const char* Xml;
    std::function<QString(const TAppModule&)> Read;
    const char* Expected;
  };
  const auto Bool = [](bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); };
  const QList<TCase> Cases = {
    // text: trimmed; an element without text is empty; absent is the default
    {"<Name>  Spaced\r\n </Name>", [](const TAppModule& A) { return A.AppName(); }, "Spaced"},
    {"<Version />", [](const TAppModule& A) { return A.Version; }, ""},
    {"", [](const TAppModule& A) { return A.Version; }, "1.0.0"},
    {"<Name>Shop</Name>", [](const TAppModule& A) { return A.ShortName; }, "Shop"},
    {"", [](const TAppModule& A) { return A.AuthorName; }, "Vantaro"},
    // CDATA: untrimmed, plain text reads as that text, LF comes back as CR LF
    {"<Style><![CDATA[ a \r\n]]></Style>", [](const TAppModule& A) { return A.Style; }, " a \r\n"},
    {"<Style>plain</Style>", [](const TAppModule& A) { return A.Style; }, "plain"},
    // a value split by a comment or an empty section reads whole
    {"<Style><![CDATA[a {]]><!-- c --><![CDATA[}]]></Style>", [](const TAppModule& A) { return A.Style; }, "a {}"},
    {"<ShortName>Sh<![CDATA[]]>op</ShortName>", [](const TAppModule& A) { return A.ShortName; }, "Shop"},
    {"<Events><ClickEvent><![CDATA[a\r\nb]]></ClickEvent></Events>",
     [](const TAppModule& A) { return A.EventOnClick; }, "a\r\nb"},
    {"<Events><ClickEvent><![CDATA[x]]]]><![CDATA[>y]]></ClickEvent></Events>",
     [](const TAppModule& A) { return A.EventOnClick; }, "x]]>y"},
    // boolean: "1"/"true"/"0"/"false" exactly, anything else the default
    {"<Scale>0</Scale>", [&](const TAppModule& A) { return Bool(A.Scale); }, "false"},
    {"<Scale>false</Scale>", [&](const TAppModule& A) { return Bool(A.Scale); }, "false"},
    {"<Scale>False</Scale>", [&](const TAppModule& A) { return Bool(A.Scale); }, "true"},
    {"<Scale>no</Scale>", [&](const TAppModule& A) { return Bool(A.Scale); }, "true"},
    {"<Scale />", [&](const TAppModule& A) { return Bool(A.Scale); }, "true"},
    {"<AutoBuildNumber>true</AutoBuildNumber>", [&](const TAppModule& A) { return Bool(A.AutoincrementBuild); },
     "true"},
    {"<AutoBuildNumber>yes</AutoBuildNumber>", [&](const TAppModule& A) { return Bool(A.AutoincrementBuild); },
     "false"},
    {"<Metadata><Info>0</Info></Metadata>", [&](const TAppModule& A) { return Bool(A.IncludeAppInfoMetaTags); },
     "false"},
    // integer: decimal, anything else the default
    {"<Width>-5</Width>", [](const TAppModule& A) { return QString::number(A.Width()); }, "-5"},
    {"<Width>12px</Width>", [](const TAppModule& A) { return QString::number(A.Width()); }, "320"},
    {"<Height>0x10</Height>", [](const TAppModule& A) { return QString::number(A.Height()); }, "480"},
    // date-time, with and without a day
    {"<Created>2026-08-22T09:05:03.042</Created>",
     [](const TAppModule& A) { return A.CreatedDate.toString(Qt::ISODateWithMs); }, "2026-08-22T09:05:03.042"},
    {"<Created>T09:05:03.042</Created>",
     [](const TAppModule& A) { return A.CreatedDate.toString(Qt::ISODateWithMs); }, "1899-12-30T09:05:03.042"},
    // list texts and attributes
    {"<Plugins><![CDATA[a.one\r\nb.two\r\n]]></Plugins>",
     [](const TAppModule& A) { return A.IncludedAppPlugins.join(QLatin1Char('|')); }, "a.one|b.two"},
    {"<Files><Images><File Path=\" x.png \" /><File Path=\"  \" /><File /></Images></Files>",
     [](const TAppModule& A) { return A.ImagesFiles.join(QLatin1Char('|')); }, "x.png"},
    // numbered defaults only for absent names
    {"<Functions><Function><Name /></Function><Function /></Functions>",
     [](const TAppModule& A) -> QString {
       return A.AppFunctions[0]->Name + QLatin1Char('|') + A.AppFunctions[1]->Name;
     },
     "|function2"},
    // sidebar languages keep only translation languages
    {"<Translations><Language><Code>fr</Code><Name>French</Name></Language></Translations>"
     "<Sidebar><Languages><Language Code=\"fr\" /><Language Code=\"de\" /></Languages></Sidebar>",
     [](const TAppModule& A) { return QString::number(A.SidebarLanguages.Languages.Count()); }, "1"},
  };
  int Index = 0;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Xml);
    const QString Folder = WorkPath(QStringLiteral("case%1").arg(++Index));
    WriteBytes(Folder + QStringLiteral("/__project/views/Main.xml"), MainView);
    WriteBytes(Folder + QStringLiteral("/App.kov"), ProjectWith(Case.Xml));
    const auto App = Load(Folder + QStringLiteral("/App.kov"));
    EXPECT_EQ(Case.Read(*App), QString::fromUtf8(Case.Expected));
  }
}

TEST_F(ProjectFileTest, SkipValuesAreNotWrittenAndReadBackAsDefaults)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  App.SidebarItems = QStringLiteral("[]");
  TAppSidebarLanguage* Empty = App.SidebarLanguages.Languages.Add();
  Empty->Code = QStringLiteral("fr");
  TAppSidebarLanguage* Brackets = App.SidebarLanguages.Languages.Add();
  Brackets->Code = QStringLiteral("de");
  Brackets->Items = QStringLiteral("[]");
  const QString Text = ProjectText(App);
  EXPECT_FALSE(Text.contains(QStringLiteral("<Items><![CDATA[[]]]></Items>")));
  EXPECT_TRUE(Text.contains(QStringLiteral("<Language Code=\"fr\">\r\n          <Items><![CDATA[]]></Items>")));
  EXPECT_TRUE(Text.contains(QStringLiteral("<Language Code=\"de\" />")));
  EXPECT_FALSE(Text.contains(QStringLiteral("<Scale>")));
  EXPECT_FALSE(Text.contains(QStringLiteral("<LanguageCode>")));
  App.Scale = false;
  EXPECT_TRUE(ProjectText(App).contains(QStringLiteral("<Scale>0</Scale>")));
}

TEST_F(ProjectFileTest, LineBreaksInStoredValuesComeBackAsCrLf)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  App.EventOnClick = QStringLiteral("a\nb\rc\r\nd");
  App.Description = QStringLiteral("  one\ntwo  ");
  SaveNew(App, QStringLiteral("Breaks"));
  const auto Loaded = Load(App.FilePath());
  EXPECT_EQ(Loaded->EventOnClick, QStringLiteral("a\r\nb\r\nc\r\nd"));
  EXPECT_EQ(Loaded->Description, QStringLiteral("one\r\ntwo"));
}

TEST_F(ProjectFileTest, DuplicateViewNamesLoadOnlyTheFirstAndAnEmptyListGetsOneNewView)
{
  // One name listed twice as a view names one file: the first is loaded.
  const QString Folder = WorkPath(QStringLiteral("dup"));
  WriteBytes(Folder + QStringLiteral("/__project/views/Main.xml"), MainView);
  WriteBytes(Folder + QStringLiteral("/App.kov"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><Vantaro><App><Views>"
                                                  "<View Name=\"Main\" /><View Name=\"Main\" /></Views></App></Vantaro>");
  const auto App = Load(Folder + QStringLiteral("/App.kov"));
  ASSERT_EQ(App->ViewsList().Count(), 1);
  EXPECT_TRUE(App->ViewsList()[0]->IsView());

  // Listed under two kinds, only one could be opened and the next save would
  // drop the other: the project is refused, naming the clash, before
  // anything of it is read or created.
  const QString Clash = WorkPath(QStringLiteral("clash"));
  WriteBytes(Clash + QStringLiteral("/__project/views/Main.xml"), MainView);
  WriteBytes(Clash + QStringLiteral("/App.kov"),
             ProjectWith("<Dialogs><Dialog Name=\"Main\" /></Dialogs><Frames><Frame Name=\"Main\" /></Frames>"));
  TAppModule Refused;
  try {
    Refused.LoadFromFile(Clash + QStringLiteral("/App.kov"));
    ADD_FAILURE() << "opened";
  } catch (const Vantaro::Shared::EXmlError& Error) {
    EXPECT_TRUE(Error.Message().endsWith(QStringLiteral(
      "lists \"Main\" both as a view and as a dialog: views, dialogs and frames need names of their own.")))
      << Error.Message().toStdString();
  }
  EXPECT_FALSE(QFileInfo(Clash + QStringLiteral("/__cache")).exists());

  const QString Empty = WorkPath(QStringLiteral("empty"));
  WriteBytes(Empty + QStringLiteral("/App.kov"),
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><Vantaro><App><Name>E</Name></App></Vantaro>");
  const auto NoViews = Load(Empty + QStringLiteral("/App.kov"));
  ASSERT_EQ(NoViews->ViewsList().Count(), 1);
  EXPECT_EQ(NoViews->ViewsList()[0]->Name(), QStringLiteral("view1"));
  EXPECT_EQ(NoViews->CurrentView(), NoViews->ViewsList()[0]);
  // Opening created the folders the project lacked.
  EXPECT_TRUE(QFileInfo(Empty + QStringLiteral("/__cache")).isDir());
  EXPECT_TRUE(QFileInfo(Empty + QStringLiteral("/__project/views")).isDir());
}

TEST_F(ProjectFileTest, AViewFileStoringAFreeNameNamesItsDocumentAndTheNextSaveWritesItUnderThatName)
{
  const QString Folder = WorkPath(QStringLiteral("renamed"));
  const QByteArray Start = "<Vantaro><View><Name>Start</Name><ShowEvent><![CDATA[hello();]]></ShowEvent>"
                           "<Controls /></View></Vantaro>";
  WriteBytes(Folder + QStringLiteral("/__project/views/Main.xml"), Start);
  WriteBytes(Folder + QStringLiteral("/App.kov"), ProjectWith(""));
  const auto App = Load(Folder + QStringLiteral("/App.kov"));
  ASSERT_EQ(App->ViewsList().Count(), 1);
  EXPECT_EQ(App->ViewsList()[0]->Name(), QStringLiteral("Start"));
  EXPECT_FALSE(App->IsModified());

  // The project now lists Start, so Start.xml has to exist after the save,
  // although nothing was edited; the file it came from stays as it was.
  App->SaveToFile(App->FilePath());
  EXPECT_TRUE(ReadBytes(App->FilePath()).contains("<View Name=\"Start\" />"));
  EXPECT_TRUE(ReadBytes(Folder + QStringLiteral("/__project/views/Start.xml")).contains("hello();"));
  EXPECT_EQ(ReadBytes(Folder + QStringLiteral("/__project/views/Main.xml")), Start);
  const auto Again = Load(App->FilePath());
  ASSERT_EQ(Again->ViewsList().Count(), 1);
  EXPECT_EQ(Again->ViewsList()[0]->EventOnShow, QStringLiteral("hello();"));
  EXPECT_FALSE(Again->ViewsList()[0]->IsModified);
}

// ---- Damaged, foreign and hostile files -----------------------------------------

TEST_F(ProjectFileTest, DamagedForeignAndHostileProjectsAreRefusedAndNothingOnDiskChanges)
{
  struct TCase
  {
    const char* Label;
    QByteArray Project;
    QByteArray View; // the file __project/views/Main.xml; none when empty
    const char* MessagePart;
    QByteArray OtherView = {}; // the file __project/views/Other.xml; none when empty
  };
  const QByteArray OtherView = "<Vantaro><View><Name>Other</Name><Controls /></View></Vantaro>";
  const QByteArray TwoViews =
    ProjectWith("").replace("<View Name=\"Main\" />", "<View Name=\"Main\" /><View Name=\"Other\" />");
  const QList<TCase> Cases = {
    {"not well-formed", "<Vantaro><App><Name>x</App></Vantaro>", MainView, "is damaged"},
    {"empty file", "", MainView, "is damaged"},
    {"another root", "<Project><App><Name>x</Name></App></Project>", MainView, "root element is \"Project\""},
    {"no App", "<Vantaro><Application /></Vantaro>", MainView, "no \"App\" element"},
    {"parent folder in a view name", ProjectWith("").replace("Name=\"Main\"", "Name=\"../Main\""), MainView,
     "\"../Main\""},
    {"separator in a view name",
     ProjectWith("<Frames><Frame Name=\"sub/frame\" /></Frames>"), MainView, "\"sub/frame\""},
    {"empty view name", ProjectWith("").replace("Name=\"Main\"", "Name=\"\""), MainView, "view name \"\""},
    {"missing view file", ProjectWith(""), QByteArray(), "Main.xml"},
    {"damaged view file", ProjectWith(""), "<Vantaro><View><Name>Main</Nam></View>", "is damaged"},
    {"view file without a view", ProjectWith(""), "<Vantaro><Page /></Vantaro>", "holds no view"},
    {"view file naming a path", ProjectWith(""), "<Vantaro><View><Name>../../evil</Name></View></Vantaro>",
     "\"../../evil\""},
    // A view file whose stored name another view already has: both would be
    // saved into one file.
    {"view file taking a loaded view's name", TwoViews, MainView, "\"Main\", a name the app project gives",
     "<Vantaro><View><Name>Main</Name><Controls /></View></Vantaro>"},
    // ... or one the project lists for a view loaded later (here a frame),
    // which the load would then leave out.
    {"view file taking a name listed later", ProjectWith("<Frames><Frame Name=\"Other\" /></Frames>"),
     "<Vantaro><View><Name>Other</Name><Controls /></View></Vantaro>", "\"Other\", a name the app project gives",
     OtherView},
  };
  int Index = 0;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const QString Folder = WorkPath(QStringLiteral("hostile%1").arg(++Index));
    WriteBytes(Folder + QStringLiteral("/App.kov"), Case.Project);
    if (!Case.View.isEmpty())
      WriteBytes(Folder + QStringLiteral("/__project/views/Main.xml"), Case.View);
    if (!Case.OtherView.isEmpty())
      WriteBytes(Folder + QStringLiteral("/__project/views/Other.xml"), Case.OtherView);
    const QMap<QString, QByteArray> Before = TreeDigest(Work.path());

    TAppModule App;
    App.SetPrompts(&Prompts);
    QString Message;
    try {
      App.LoadFromFile(Folder + QStringLiteral("/App.kov"));
      ADD_FAILURE() << "loaded";
    } catch (const EVantaroError& Error) {
      Message = Error.Message();
    }
    EXPECT_TRUE(Message.contains(QLatin1String(Case.MessagePart))) << Message.toStdString();
    // The document forgot where it came from: no later save can write there.
    // Nor can a save elsewhere: the views read before the refusal have no
    // folder for their files, and a project listing them without files
    // would not open.
    EXPECT_TRUE(App.FilePath().isEmpty());
    EXPECT_TRUE(App.ProjectViewsDirPath().isEmpty());
    const QString Elsewhere = WorkPath(QStringLiteral("elsewhere.kov"));
    if (App.ViewsList().IsEmpty()) {
      App.SaveToFile(Elsewhere);
      QFile::remove(Elsewhere);
    } else {
      EXPECT_THROW(App.SaveToFile(Elsewhere), EFileError);
      EXPECT_FALSE(QFileInfo::exists(Elsewhere));
    }
    // No file changed. A bad view file is found only after the folder
    // set-up, so the project's fixed folders may have appeared meanwhile.
    const auto WithoutFixedFolders = [&](QMap<QString, QByteArray> Tree) {
      const QString Prefix = QDir(Work.path()).relativeFilePath(Folder);
      for (const char* Fixed : {"/__cache/", "/__project/", "/__project/views/"})
        Tree.remove(Prefix + QLatin1String(Fixed));
      return Tree;
    };
    EXPECT_EQ(WithoutFixedFolders(TreeDigest(Work.path())), WithoutFixedFolders(Before));

    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/../evil.xml")));
    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/__project/Main.xml")));
  }
}

TEST_F(ProjectFileTest, AProjectFileThatIsGoneIsRefusedAndCreatesNothing)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  EXPECT_THROW(App.LoadFromFile(WorkPath(QStringLiteral("gone/App.kov"))), EFileError);
  EXPECT_FALSE(QFileInfo::exists(WorkPath(QStringLiteral("gone"))));
}

// ---- Saves that fail -------------------------------------------------------------

TEST_F(ProjectFileTest, AFailedSaveLeavesEveryOldFileAndTheModifiedFlags)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  FillRichApp(App);
  SaveNew(App, QStringLiteral("Fail"));
  const QString Root = WorkPath(QStringLiteral("Fail"));

  App.ViewsList()[0]->EventOnShow = QStringLiteral("changed();");
  App.ViewsList()[0]->IsModified = true;
  App.ViewsList()[3]->IsModified = true;
  App.Description = QStringLiteral("changed");
  App.SetIsModified(true);

  // The project file cannot be replaced (a folder stands in its place):
  // the view files, written first, go back to their old content.
  const QMap<QString, QByteArray> Before = TreeDigest(Root);
  EXPECT_THROW(App.SaveToFile(Root + QStringLiteral("/__project")), EFileError);
  EXPECT_EQ(TreeDigest(Root), Before);
  EXPECT_TRUE(App.IsModified());
  EXPECT_TRUE(App.ViewsList()[0]->IsModified);

  // A folder stands where a view file goes: nothing is written at all.
  const QString Blocked = App.ViewsList()[0]->FilePath();
  QFile::remove(Blocked);
  QDir().mkpath(Blocked);
  const QMap<QString, QByteArray> Without = TreeDigest(Root);
  EXPECT_THROW(App.SaveToFile(App.FilePath()), EFileError);
  EXPECT_EQ(TreeDigest(Root), Without);
  EXPECT_TRUE(App.IsModified());
  EXPECT_EQ(Prompts.BusyCalls.last(), false);

  // Once the folder is gone, the same document saves fine.
  QDir(Blocked).removeRecursively();
  App.SaveToFile(App.FilePath());
  EXPECT_FALSE(App.IsModified());
  EXPECT_TRUE(ReadBytes(Root + QStringLiteral("/__project/views/view1.xml")).contains("changed();"));
}

// ---- Never saved -----------------------------------------------------------------

TEST_F(ProjectFileTest, AnAppNeverSavedTouchesNoFile)
{
  const QString Current = QDir::currentPath();
  QDir::setCurrent(Work.path());
  {
    TAppModule App;
    App.SetPrompts(&Prompts);
    FillRichApp(App);
    WriteBytes(WorkPath(QStringLiteral("view1_view.js")), "cached");
    const QMap<QString, QByteArray> Before = TreeDigest(Work.path());
    App.GetXml();
    App.SetIsModified(true);
    App.RemoveViewCache(QStringLiteral("view1"));
    App.RemoveAllViewCache(QStringLiteral("view1"));
    App.RemoveAllViewsJsCache();
    App.RemoveControlCache(QStringLiteral("view1"), QStringLiteral("button1"));
    App.RemoveFunctionCache(QStringLiteral("greet"));
    for (const auto& View : App.ViewsList())
      View->SaveToXML();
    App.RemoveViewByName(QStringLiteral("view2"));
    // A project file written to a path of the caller's choice would list
    // views that have no files: refused, and the views stay unsaved.
    EXPECT_THROW(App.SaveToFile(WorkPath(QStringLiteral("Chosen.kov"))), EFileError);
    EXPECT_TRUE(App.ViewsList()[0]->IsModified);
    EXPECT_TRUE(App.IsModified());
    EXPECT_EQ(TreeDigest(Work.path()), Before);
  }
  QDir::setCurrent(Current);
}

// ---- The saved project compiles --------------------------------------------------

TEST_F(ProjectFileTest, ASavedProjectCompilesWithTheCommandLineCompiler)
{
  TAppModule App;
  App.SetPrompts(&Prompts);
  FillRichApp(App);
  // Plug-ins and platform projects of the rich app need tools this test
  // does not have; the code that matters here stays.
  App.IncludedAppPlugins.clear();
  App.CordovaOptions.CreateConfig = false;
  App.CapacitorOptions.CreateConfig = false;
  App.BeforeBuildExec.clear();
  App.AfterBuildExec.clear();
  // The app's icon is published as app/images/icon.png: an app image of
  // that name is refused.
  App.ImagesFiles.removeAll(QStringLiteral("files/icon.png"));
  SaveNew(App, QStringLiteral("Compiled"));
  // The files the app lists are there: a listed file that is missing fails
  // the compile.
  const QString Files = WorkPath(QStringLiteral("Compiled/files/"));
  ASSERT_TRUE(QDir().mkpath(Files + QStringLiteral("data")));
  WriteBytes(Files + QStringLiteral("data/notes.txt"), "notes");
  WriteBytes(Files + QStringLiteral("a.css"), "body { margin: 0; }");
  WriteBytes(Files + QStringLiteral("a.js"), "export const a = 1;");
  WriteBytes(Files + QStringLiteral("readme.txt"), "read me");
  QImage Picture(64, 64, QImage::Format_ARGB32);
  Picture.fill(Qt::darkCyan);
  for (const char* Name : {"icon.png", "side.png"})
    ASSERT_TRUE(Picture.save(Files + QLatin1String(Name)));

  QProcess Cli;
  Cli.setProgram(StagedCliPath());
  Cli.setArguments({App.FilePath()});
  Cli.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  Cli.start();
  ASSERT_TRUE(Cli.waitForStarted(Vantaro::Tests::HangGuardMs));
  Cli.closeWriteChannel();
  ASSERT_TRUE(Cli.waitForFinished(Vantaro::Tests::HangGuardMs));
  const QString Output = QString::fromUtf8(Cli.readAllStandardOutput() + Cli.readAllStandardError());
  ASSERT_EQ(Cli.exitCode(), 0) << Output.toStdString();

  const QString AppJs = QString::fromUtf8(ReadBytes(WorkPath(QStringLiteral("Compiled/compiled/www/app/scripts/app.js"))));
  // Code holding "]]>" arrives whole, joined from its CDATA sections: the
  // app's mounted event, the user function "tricky" and view1's show event.
  EXPECT_EQ(AppJs.count(QStringLiteral("if (a[b[0]]>1) {")), 3) << AppJs.toStdString();
  EXPECT_EQ(AppJs.count(QStringLiteral("console.log(\"]]>\");")), 3);
  EXPECT_TRUE(AppJs.contains(QStringLiteral("punctuation"))) << "user function";
}

} // namespace OWN
} // namespace
