#pragma once

#include <QList>
#include <functional>
#include <QString>
#include <pugixml.hpp>

namespace Vantaro::Shared {

// The rules the platform tools hold the app's option values to, one function
// per value: the compiler refuses a value that breaks its rule before it
// writes the platform file that would carry it, and the options page marks
// the field where the value is typed, both with the text these return.
//
// Each returns "" for a value that passes, otherwise the rule the value
// breaks, translated ("an app ID has at least two segments ..."). A value is
// judged as its tool will read it: in the file the compiler writes, with the
// template's placeholders filled, and lengths counted in characters (code
// points), as the extension stores and the browsers count them.
class TOptionRules
{
public:
  TOptionRules() = delete;

  // The app identifier as Capacitor, Android and iOS take it: Java package
  // form, at least two dot-separated segments, each a letter first and then
  // letters, digits and underscores (ASCII), at most 255 characters.
  static QString AppIdProblem(const QString& Id);
  // The app ID as the package of an Android app, in which the Android
  // platforms of Cordova and Capacitor write the app's main activity for
  // javac to compile: beyond the app ID's rule, no segment that is a
  // reserved word of Java ("class", "new", "true" ...).
  static QString JavaPackageProblem(const QString& Id);
  // The Android package name as Cordova's Android platform takes it (when it
  // adds the platform): beyond the Java package's rule, a first segment of
  // at least two characters and no segment "Class".
  static QString AndroidPackageProblem(const QString& Id);
  // The app name: Capacitor refuses an empty one.
  static QString AppNameProblem(const QString& Name);
  // A version of an npm package (package.json, a Cordova project): three
  // numbers, such as 1.0.0, with an optional pre-release and build part; at
  // most 256 characters and numbers up to 9007199254740991, as npm reads it.
  static QString PackageVersionProblem(const QString& Version);
  // The version of a browser extension: one to four numbers from 0 to 65535
  // without leading zeros, such as 1.0.0.
  static QString ExtensionVersionProblem(const QString& Version);
  // The version of a platform package that the build scripts install
  // (cordova-android@..., @capacitor/ios@...): empty for the default, a tag
  // such as latest, or a version such as 8.1.1 (a range of ^ or ~ included).
  static QString PlatformVersionProblem(const QString& Version);
  // A browser extension's name (2 to 45 characters) and description (at
  // most 250 characters), as the extension stores take them.
  static QString ExtensionNameProblem(const QString& Name);
  static QString ExtensionDescriptionProblem(const QString& Description);
  // The Capacitor configuration template as capacitor.config.json holds it,
  // its placeholders filled with AppId and AppName as the compiler fills
  // them (with and without a signing block), as Capacitor loads it and adds
  // its platforms: a JSON object whose appId keeps the app ID's rule (the
  // Java package's when ForAndroid), whose appName is a text that is not
  // empty, whose webDir is the folder www the compile copies the app to
  // (unless the app is served from server.url; a sync of a platform added
  // still copies the folder named, which must then be there), and whose
  // platforms' folders (android.path, ios.path) are texts; the folder of
  // each platform added (Android when ForAndroid, iOS when ForIOS) must not
  // be there yet nor lie in the web folder, and the folders of two platforms
  // added must not meet (one folder, or one inside the other).
  static QString CapacitorConfigProblem(const QString& Template, const QString& AppId, const QString& AppName,
                                        bool ForAndroid = false, bool ForIOS = false);
  // Cordova's extra XML: elements that stand well-formed inside the widget
  // element of config.xml (its two namespace prefixes declared), read as
  // Cordova's XML reader reads config.xml (no document type declaration
  // there) and as the platforms' XML readers read it.
  static QString CordovaExtraXmlProblem(const QString& Xml);
  // Electron's settings: blank (the program's default) or a JSON object
  // whose members that Cordova's Electron platform reads have the types it
  // reads them as (browserWindow an object, and so on).
  static QString ElectronSettingsProblem(const QString& Json);
  // A folder a Windows batch file sets a variable to: none of the
  // characters a Windows path cannot hold (a double quote among them), no
  // line break.
  static QString WindowsFolderProblem(const QString& Path);
  // The custom plug-ins, one identifier per line, each line written as
  // quoted words into the build scripts: no double quote, which a batch
  // file cannot hold within quotes.
  static QString CustomPluginsProblem(const QString& Lines);
  // A colour of the progressive web app's manifest (its theme and
  // background colours): "#" and six hexadecimal digits, the form the
  // options page's colour buttons write and show as it stands.
  static QString ManifestColorProblem(const QString& Color);
  // A colour of Cordova's config.xml (the status bar's and the splash
  // screen's background): the same form, which Android's theme and iOS's
  // colour sets read as the colour it names.
  static QString CordovaColorProblem(const QString& Color);
  // A choice of a fixed list stored as its number (Text as the project
  // holds it): a decimal number from 0 to Last, each naming a value the
  // file writes; another is no choice of the list, and no default is put in
  // its place without a word. Names says what each number stands for.
  static QString ChoiceProblem(const QString& Text, int Last, const QString& Names);
  // Android's version code (android-versionCode of config.xml): a whole
  // number from 1 to 2100000000, as the Android build and the stores take it.
  static QString AndroidVersionCodeProblem(const QString& Code);
  // An existing file given as a picture (an icon, a splash screen): one the
  // picture reader can read, whatever its size. FilePath is absolute.
  static QString PictureProblem(const QString& FilePath);
  // The icon of a browser extension (a picture the reader reads): square,
  // as the extension stores take an icon.
  static QString ExtensionIconProblem(const QString& FilePath);

  // The platform files a compile writes, each of which holds the values it
  // carries to its tool's rule: the projects (Cordova, Capacitor, the browser
  // extension), the progressive web app's manifest and, within a project,
  // its platforms.
  struct TOptionScope
  {
    bool Cordova = false;
    bool Capacitor = false;
    bool Extension = false;
    bool ProWebApp = false;
    bool CordovaAndroid = false;
    bool CordovaIOS = false;
    bool CordovaElectron = false;
    bool CapacitorAndroid = false;
    bool CapacitorIOS = false;
  };
  // The scope the project App (its App element) asks a compile for.
  static TOptionScope ProjectScope(const pugi::xml_node& App);

  // Every option value held to a rule: one row each of the table that both
  // the compiler (ProjectProblems) and the options page (FieldProblem, at
  // each key) ask, so that a value the page takes compiles and a value it
  // marks does not.
  enum class TOptionField {
    AppId, AppName, AppVersion, AppDescription, Icon,
    CordovaAndroidId, CordovaIOSId, CordovaAndroidVersion, CordovaIOSVersion, CordovaElectronVersion,
    JavaHome, AntHome, AndroidHome, CordovaPlugins, CordovaExtraXml, ElectronSettings,
    CordovaSplash, CordovaDarkSplash, CordovaBackgroundIcon, CordovaForegroundIcon,
    CapacitorConfig, CapacitorVersionCode, CapacitorAndroidVersion, CapacitorIOSVersion, CapacitorPlugins,
    CapacitorSplash, CapacitorDarkSplash, CapacitorBackgroundIcon, CapacitorForegroundIcon,
    ProWebAppThemeColor, ProWebAppBgColor, ProWebAppDisplay, ProWebAppOrientation,
    CordovaStatusBarColor, CordovaSplashColor, CordovaAndroidVersionCode,
    Count
  };
  using TResolvePath = std::function<QString(const QString&)>;
  // The value of another field, as typed (the options page) or as saved (the
  // project); the rule reads it as the compiler does.
  using TValueOf = std::function<QString(TOptionField)>;
  // The field's caption (translated) as the options page shows it.
  static QString FieldCaption(TOptionField Field);
  // The other fields whose values the rule of Field reads (the Capacitor
  // configuration is judged with the app's ID and name filled in): a change
  // of one of them asks the rule of Field again.
  static QList<TOptionField> FieldsRead(TOptionField Field);
  // The rule Value (as typed: a line is read trimmed, as the compiler reads
  // it) of Field breaks when the files of Scope are written; "" when it
  // breaks none or no file of Scope carries it. ResolvePath turns a project
  // path into an absolute one; ValueOf gives the fields of FieldsRead.
  static QString FieldProblem(TOptionField Field, const QString& Value, const TOptionScope& Scope,
                              const TResolvePath& ResolvePath, const TValueOf& ValueOf);

  // The value of Field in the project App as the compiler takes it: the
  // element's text (a line as saved, untrimmed) or CDATA section, its
  // default while the element is absent.
  static QString ProjectValue(const pugi::xml_node& App, TOptionField Field);

  // One value of the project that breaks its rule, with the field's caption
  // (translated) as the options page shows it.
  struct TFieldProblem
  {
    QString Field;
    QString Value;
    QString Problem;
  };
  // The values of App (the project's App element) that the platform files
  // about to be written carry, each checked by its row of the table: the
  // files of Files (its Cordova, Capacitor, Extension and ProWebApp; none of
  // them: the web app alone), with the platforms of a project as App asks
  // for them.
  static QList<TFieldProblem> ProjectProblems(const pugi::xml_node& App, const TOptionScope& Files,
                                              const TResolvePath& ResolvePath);
  // "Invalid <field> "<value>": <problem>." for the compiler's messages.
  static QString Message(const TFieldProblem& Problem);
};

} // namespace Vantaro::Shared
