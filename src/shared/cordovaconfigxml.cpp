// cordova/config.xml: the widget document Cordova builds every platform from.
// The document is built with the XML writer, so every value from the project
// (names, descriptions, identifiers, colours) is escaped where it lands and a
// quote or an ampersand in an app name still gives a well-formed file.

#include "shared/cordovaprojectwriter.h"
#include "shared/appmaker.h"

#include "shared/compilermodule.h"
#include "shared/compilerxml.h"
#include "shared/iconresizermodule.h"

#include <QByteArray>
#include <QFileInfo>
#include <initializer_list>
#include <utility>

namespace Vantaro::Shared {

namespace {
namespace OWN {


const char* const AndroidDensities[] = {"ldpi", "mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"};

// The iOS icons in the order and at the sizes the icon generator writes them.
struct TIOSIcon
{
  const char* Src;
  int Size;
};
const TIOSIcon IOSIcons[] = {
    {"res/icons/ios/icon-60@3x.png", 180},   {"res/icons/ios/icon-60.png", 60},
    {"res/icons/ios/icon-60@2x.png", 120},   {"res/icons/ios/icon-76.png", 76},
    {"res/icons/ios/icon-76@2x.png", 152},   {"res/icons/ios/icon-40.png", 40},
    {"res/icons/ios/icon-40@2x.png", 80},    {"res/icons/ios/icon.png", 57},
    {"res/icons/ios/icon@2x.png", 114},      {"res/icons/ios/icon-72.png", 72},
    {"res/icons/ios/icon-72@2x.png", 144},   {"res/icons/ios/icon-small.png", 29},
    {"res/icons/ios/icon-small@2x.png", 58}, {"res/icons/ios/icon-small@3x.png", 87},
    {"res/icons/ios/icon-50.png", 50},       {"res/icons/ios/icon-50@2x.png", 100},
    {"res/icons/ios/icon-83.5@2x.png", 167}, {"res/icons/ios/icon-1024.png", 1024},
};

// The iOS splash screen names the splash generator writes (light; the dark
// ones add "~dark" before ".png").
const char* const IOSSplashNames[] = {
    "Default@2x~universal~anyany", "Default@2x~universal~comany", "Default@2x~universal~comcom",
    "Default@3x~universal~anyany", "Default@3x~universal~anycom", "Default@3x~universal~comany",
    "Default@2x~iphone~anyany",    "Default@2x~iphone~comany",    "Default@2x~iphone~comcom",
    "Default@3x~iphone~anyany",    "Default@3x~iphone~anycom",    "Default@3x~iphone~comany",
    "Default@2x~ipad~anyany",      "Default@2x~ipad~comany",
};

// Value without the control characters that XML 1.0 does not allow, not even
// as character references; tabs and line breaks stay (the writer escapes
// them in attributes, so they survive a reading).
QByteArray XmlValue(const QString& Value)
{
  QString Result;
  Result.reserve(Value.size());
  for (const QChar Ch : Value) {
    if (Ch.unicode() >= 0x20 || Ch == QLatin1Char('\t') || Ch == QLatin1Char('\n') || Ch == QLatin1Char('\r'))
      Result += Ch;
  }
  return Result.toUtf8();
}

void SetAttribute(pugi::xml_node Node, const char* Name, const QString& Value)
{
  Node.append_attribute(Name).set_value(XmlValue(Value).constData());
}

void SetText(pugi::xml_node Node, const QString& Value) { Node.text().set(XmlValue(Value).constData()); }

pugi::xml_node AddElement(pugi::xml_node Parent, const char* Name,
                          std::initializer_list<std::pair<const char*, QString>> Attributes)
{
  pugi::xml_node Element = Parent.append_child(Name);
  for (const auto& [AttributeName, Value] : Attributes)
    SetAttribute(Element, AttributeName, Value);
  return Element;
}

void AddPreference(pugi::xml_node Parent, const char* Name, const QString& Value)
{
  AddElement(Parent, "preference", {{"name", QLatin1String(Name)}, {"value", Value}});
}

QString BooleanText(bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); }

// An integer element as a 64-bit number, Default when absent or no number.
qint64 ReadInteger64(pugi::xml_node Node, const char* Name, qint64 Default)
{
  bool Ok = false;
  const qint64 Value = TCompilerXml::ReadText(Node, Name).toLongLong(&Ok, 10);
  return Ok ? Value : Default;
}

class TStringWriter : public pugi::xml_writer
{
public:
  void write(const void* Data, size_t Size) override { Bytes.append(static_cast<const char*>(Data), qsizetype(Size)); }
  QByteArray Bytes;
};

} // namespace OWN
} // namespace

void TCordovaProjectWriter::WriteConfigXml(pugi::xml_node App, pugi::xml_node Cordova)
{
  const pugi::xml_node General = Cordova.child("General");
  const pugi::xml_node IOS = Cordova.child("IOS");
  const pugi::xml_node Android = Cordova.child("Android");
  const pugi::xml_node Splash = Cordova.child("Splash");

  const QString Name = TCompilerXml::ReadText(App, "Name", QStringLiteral("New app"));
  const QString SplashBgColor = TCompilerXml::ReadText(Splash, "SplashBgColor", QStringLiteral("#ffffff"));

  pugi::xml_document Doc;
  pugi::xml_node Declaration = Doc.append_child(pugi::node_declaration);
  Declaration.append_attribute("version").set_value("1.0");
  Declaration.append_attribute("encoding").set_value("utf-8");

  pugi::xml_node Widget = Doc.append_child("widget");
  OWN::SetAttribute(Widget, "id", TCompilerXml::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro")));
  OWN::SetAttribute(Widget, "version", TCompilerXml::ReadText(App, "Version", QStringLiteral("1.0.0")));
  OWN::SetAttribute(Widget, "android-versionCode", TCompilerXml::ReadText(Android, "VersionCode", QStringLiteral("1")));
  const QString AndroidID = TCompilerXml::ReadText(Android, "ID");
  if (!AndroidID.isEmpty())
    OWN::SetAttribute(Widget, "android-packageName", AndroidID);
  OWN::SetAttribute(Widget, "ios-CFBundleVersion", TCompilerXml::ReadText(IOS, "BundleVersion", QStringLiteral("1.0.0")));
  const QString IOSID = TCompilerXml::ReadText(IOS, "ID");
  if (!IOSID.isEmpty())
    OWN::SetAttribute(Widget, "ios-CFBundleIdentifier", IOSID);
  OWN::SetAttribute(Widget, "xmlns", QStringLiteral("http://www.w3.org/ns/widgets"));
  OWN::SetAttribute(Widget, "xmlns:android", QStringLiteral("http://schemas.android.com/apk/res/android"));

  OWN::SetText(OWN::AddElement(Widget, "name", {{"short", TCompilerXml::ReadText(App, "ShortName", Name)}}), Name);
  OWN::SetText(OWN::AddElement(Widget, "description", {}), TCompilerXml::ReadText(App, "Description", Name));
  OWN::SetText(OWN::AddElement(Widget, "author",
                     {{"href", TCompilerXml::ReadText(App, "AuthorUrl", MakerWebAddress)},
                      {"email", TCompilerXml::ReadText(App, "AuthorEmail", MakerEmail)}}),
          TCompilerXml::ReadText(App, "AuthorName", QStringLiteral("Vantaro")));

  OWN::AddElement(Widget, "access", {{"origin", QStringLiteral("*")}});
  OWN::AddElement(Widget, "allow-intent", {{"href", QStringLiteral("*")}});
  OWN::AddElement(Widget, "allow-navigation", {{"href", QStringLiteral("*")}});
  OWN::AddElement(Widget, "content", {{"src", QStringLiteral("index.html")}});

  OWN::AddPreference(Widget, "fullscreen", OWN::BooleanText(TCompilerXml::ReadBoolean(General, "FullScreen", false)));
  // Overscroll is allowed unless the project says otherwise: the project
  // file stores OverScroll only when it is turned off, so an absent element
  // means allowed. Reading it as "not allowed" would make the option dead.
  OWN::AddPreference(Widget, "disallowOverscroll", OWN::BooleanText(!TCompilerXml::ReadBoolean(General, "OverScroll", true)));
  switch (TCompilerXml::ReadInteger(General, "Orientation", 1)) {
  case 0:
    OWN::AddPreference(Widget, "orientation", QStringLiteral("default"));
    break;
  case 1:
    OWN::AddPreference(Widget, "orientation", QStringLiteral("portrait"));
    break;
  case 2:
    OWN::AddPreference(Widget, "orientation", QStringLiteral("landscape"));
    break;
  default:
    OWN::AddElement(Widget, "preference", {{"name", QStringLiteral("orientation")}});
  }
  OWN::AddPreference(Widget, "StatusBarOverlaysWebView",
                OWN::BooleanText(TCompilerXml::ReadBoolean(General, "StatusBarOverlay", false)));
  OWN::AddPreference(Widget, "StatusBarBackgroundColor",
                TCompilerXml::ReadText(General, "StatusBarBgColor", QStringLiteral("#ffffff")));
  OWN::AddPreference(Widget, "StatusBarStyle", TCompilerXml::ReadText(General, "StatusBarStyle", QStringLiteral("default")));
  OWN::AddPreference(Widget, "deployment-target", TCompilerXml::ReadText(IOS, "DeploymentTarget", QStringLiteral("13.0")));
  OWN::AddPreference(Widget, "target-device", TCompilerXml::ReadText(IOS, "TargetDevice", QStringLiteral("universal")));
  OWN::AddPreference(Widget, "KeepRunning", OWN::BooleanText(TCompilerXml::ReadBoolean(Android, "KeepRunning", true)));
  OWN::AddPreference(Widget, "AndroidEdgeToEdge", QStringLiteral("true"));
  OWN::AddPreference(Widget, "ShowTitle", OWN::BooleanText(TCompilerXml::ReadBoolean(Android, "ShowTitle", false)));
  OWN::AddPreference(Widget, "android-minSdkVersion", QString::number(OWN::ReadInteger64(Android, "AndroidMinSdk", 24)));
  OWN::AddPreference(Widget, "android-targetSdkVersion", QString::number(OWN::ReadInteger64(Android, "AndroidTargetSdk", 36)));
  OWN::AddPreference(Widget, "SplashMaintainAspectRatio",
                OWN::BooleanText(TCompilerXml::ReadBoolean(Android, "SplashAspectRatio", true)));
  OWN::AddPreference(Widget, "SplashScreenBackgroundColor", SplashBgColor);

  // The Cordova master icon is placed just before config.xml names it.
  FCompiler.PrepareAppIcon(App, true, false);
  OWN::AddElement(Widget, "icon", {{"src", QStringLiteral("res/icon.png")}});

  pugi::xml_node Electron = OWN::AddElement(Widget, "platform", {{"name", QStringLiteral("electron")}});
  OWN::AddElement(Electron, "splash", {{"src", QStringLiteral("res/splash.png")}});
  OWN::AddElement(Electron, "icon",
             {{"src", QStringLiteral("res/icons/electron/icon.png")}, {"target", QStringLiteral("app")}});
  OWN::AddElement(Electron, "icon",
             {{"src", QStringLiteral("res/icons/electron/installer.png")}, {"target", QStringLiteral("installer")}});
  OWN::AddPreference(Electron, "ElectronSettingsFilePath", QStringLiteral("electron_settings.json"));

  const QString BackgroundIcon = FCompiler.ProjectPicture(TCompilerXml::ReadText(Android, "BackgroundIcon"));
  const QString ForegroundIcon = FCompiler.ProjectPicture(TCompilerXml::ReadText(Android, "ForegroundIcon"));
  const bool Adaptive = !BackgroundIcon.isEmpty() && !ForegroundIcon.isEmpty();
  if (Adaptive)
    PrepareAdaptiveIcons(BackgroundIcon, ForegroundIcon);
  for (const char* Platform : {"android", "amazon-fireos"}) {
    pugi::xml_node Block = OWN::AddElement(Widget, "platform", {{"name", QLatin1String(Platform)}});
    for (const char* Density : OWN::AndroidDensities) {
      const QString Base = QStringLiteral("res/icons/android/") + QLatin1String(Density);
      if (Adaptive)
        OWN::AddElement(Block, "icon",
                   {{"src", Base + QStringLiteral(".png")},
                    {"background", Base + QStringLiteral("_bg.png")},
                    {"foreground", Base + QStringLiteral("_fg.png")},
                    {"density", QLatin1String(Density)}});
      else
        OWN::AddElement(Block, "icon", {{"src", Base + QStringLiteral(".png")}, {"density", QLatin1String(Density)}});
    }
    // Fire OS shares Android's adaptive icons; without them it gets no block.
    if (!Adaptive)
      break;
  }

  pugi::xml_node IOSIconsBlock = OWN::AddElement(Widget, "platform", {{"name", QStringLiteral("ios")}});
  if (TCompilerXml::ReadBoolean(IOS, "IOSWebView", true)) {
    OWN::AddPreference(IOSIconsBlock, "WKWebViewOnly", QStringLiteral("true"));
    OWN::AddPreference(IOSIconsBlock, "scheme", QStringLiteral("app"));
    OWN::AddPreference(IOSIconsBlock, "hostname", QStringLiteral("localhost"));
  }
  for (const OWN::TIOSIcon& Icon : OWN::IOSIcons) {
    const QString Size = QString::number(Icon.Size);
    OWN::AddElement(IOSIconsBlock, "icon", {{"src", QLatin1String(Icon.Src)}, {"width", Size}, {"height", Size}});
  }

  pugi::xml_node IOSSplashBlock = OWN::AddElement(Widget, "platform", {{"name", QStringLiteral("ios")}});
  for (const char* Suffix : {"", "~dark"}) {
    for (const char* SplashName : OWN::IOSSplashNames)
      OWN::AddElement(IOSSplashBlock, "splash",
                 {{"src", QStringLiteral("res/screens/ios/") + QLatin1String(SplashName) + QLatin1String(Suffix) +
                              QStringLiteral(".png")}});
  }

  pugi::xml_node AndroidSplashBlock = OWN::AddElement(Widget, "platform", {{"name", QStringLiteral("android")}});
  OWN::AddPreference(AndroidSplashBlock, "AndroidWindowSplashScreenAnimatedIcon", QStringLiteral("res/splash.png"));
  OWN::AddPreference(AndroidSplashBlock, "AndroidWindowSplashScreenBackground", SplashBgColor);

  OWN::TStringWriter Writer;
  Doc.save(Writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  FCompiler.WriteOutputFile(QStringLiteral("cordova/config.xml"), QString::fromUtf8(Writer.Bytes));
}

void TCordovaProjectWriter::PrepareAdaptiveIcons(const QString& BackgroundSource, const QString& ForegroundSource)
{
  const QString BackgroundMarker = CordovaPath(QStringLiteral("res/icon_bg.png"));
  const QString ForegroundMarker = CordovaPath(QStringLiteral("res/icon_fg.png"));
  const QString IconsDir = CordovaPath(QStringLiteral("res/icons/"));
  bool OnlyMissing = false;
  if (MarkerIsCurrent(BackgroundSource, BackgroundMarker) && MarkerIsCurrent(ForegroundSource, ForegroundMarker)) {
    FCompiler.DoStatus(QStringLiteral("Skipping unmodified adaptative icons app for Android."));
    // Pictures removed from res/icons since the last conversion come back.
    if (FCompiler.FIconResizer->MissingAdaptativeIcons(IconsDir).isEmpty())
      return;
    OnlyMissing = true;
  } else {
    FCompiler.DoStatus(QStringLiteral("Preparing the adaptative icons app for Android."));
    FCompiler.CopyPictureOut(BackgroundSource, BackgroundMarker);
    FCompiler.CopyPictureOut(ForegroundSource, ForegroundMarker);
  }
  FCompiler.FIconResizer->ConvertAndroidAdaptativeIcon(ForegroundSource, BackgroundSource, IconsDir, OnlyMissing);
}

} // namespace Vantaro::Shared
