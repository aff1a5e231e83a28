// The platform tools' rules for the app's option values (TOptionRules).

#include "shared/optionrules.h"

#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/pictureengine.h"
#include "shared/textformat.h"

#include "shared/inputdoor.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <iterator>

namespace Vantaro::Shared {

namespace {

bool Matches(const QString& Pattern, const QString& Text)
{
  return QRegularExpression(QLatin1Char('^') + Pattern + QLatin1Char('$')).match(Text).hasMatch();
}

// The line of the character at Offset of Text (1 for the first).
int LineOfOffset(const QString& Text, qsizetype Offset)
{
  return int(Text.left(Offset).count(QLatin1Char('\n'))) + 1;
}

// Why Text is no JSON object, or "".
QString JsonObjectProblem(const QString& Text)
{
  QJsonParseError Error;
  const QByteArray Bytes = Text.toUtf8();
  const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Error);
  if (Error.error != QJsonParseError::NoError)
    return Format(Translate(QStringLiteral("line %d: %s")),
                  {LineOfOffset(QString::fromUtf8(Bytes.left(Error.offset)), Error.offset), Error.errorString()});
  if (!Document.isObject())
    return Translate(QStringLiteral("the text is no JSON object ({ ... })"));
  return QString();
}

const QString SemverPattern = QStringLiteral(
  "(0|[1-9]\\d*)\\.(0|[1-9]\\d*)\\.(0|[1-9]\\d*)"
  "(-(0|[1-9]\\d*|\\d*[A-Za-z-][0-9A-Za-z-]*)(\\.(0|[1-9]\\d*|\\d*[A-Za-z-][0-9A-Za-z-]*))*)?"
  "(\\+[0-9A-Za-z-]+(\\.[0-9A-Za-z-]+)*)?");

} // namespace

QString TOptionRules::AppIdProblem(const QString& Id)
{
  if (Id.isEmpty())
    return Translate(QStringLiteral("an app ID is required"));
  if (Id.size() > 255)
    return Translate(QStringLiteral("an app ID has at most 255 characters"));
  if (!Matches(QStringLiteral("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+"), Id))
    return Translate(QStringLiteral("an app ID has at least two parts separated by dots, each a letter (A to Z) "
                                    "followed by letters, digits or underscores, such as com.example.app"));
  return QString();
}

QString TOptionRules::AppNameProblem(const QString& Name)
{
  return TCompilerText::Trim(Name).isEmpty() ? Translate(QStringLiteral("an app name is required")) : QString();
}

QString TOptionRules::PackageVersionProblem(const QString& Version)
{
  if (Matches(SemverPattern, Version))
    return QString();
  return Translate(QStringLiteral("a version has three numbers separated by dots, such as 1.0.0 or 1.0.0-beta.1"));
}

QString TOptionRules::ExtensionVersionProblem(const QString& Version)
{
  const QString Number = QStringLiteral("(0|[1-9]\\d{0,4})");
  bool Fits = Matches(Number + QStringLiteral("(\\.") + Number + QStringLiteral("){0,3}"), Version);
  for (const QString& Part : Version.split(QLatin1Char('.')))
    Fits = Fits && Part.toInt() <= 65535;
  if (Fits)
    return QString();
  return Translate(QStringLiteral("the version of a browser extension has one to four numbers from 0 to 65535 "
                                  "separated by dots, without leading zeros, such as 1.0.0"));
}

QString TOptionRules::PlatformVersionProblem(const QString& Version)
{
  if (Version.isEmpty() || Matches(QStringLiteral("[A-Za-z][A-Za-z0-9._-]*"), Version) ||
      Matches(QStringLiteral("[~^]?(0|[1-9]\\d*)(\\.(0|[1-9]\\d*|x|\\*)){0,2}(-[0-9A-Za-z.-]+)?(\\+[0-9A-Za-z.-]+)?"),
              Version))
    return QString();
  return Translate(QStringLiteral("a platform version is empty (the default), a tag such as latest, or a version "
                                  "such as 8.1.1"));
}

QString TOptionRules::ExtensionNameProblem(const QString& Name)
{
  if (TCompilerText::Trim(Name).isEmpty())
    return Translate(QStringLiteral("a browser extension needs a name"));
  if (Name.size() > 45)
    return Translate(QStringLiteral("the name of a browser extension has at most 45 characters"));
  return QString();
}

QString TOptionRules::ExtensionDescriptionProblem(const QString& Description)
{
  if (Description.size() > 250)
    return Translate(QStringLiteral("the description of a browser extension has at most 250 characters"));
  return QString();
}

QString TOptionRules::CapacitorConfigProblem(const QString& Template)
{
  // Filled as the compiler fills it, with and without the signing block: the
  // block ends with a comma, so the placeholder must stand where a member
  // followed by further members fits, and where nothing fits too.
  const QString SigningBlock =
    QStringLiteral("\"buildOptions\": {\"keystorePath\": \"k\", \"releaseType\": \"APK\"},");
  for (const QString& Block : {QString(), SigningBlock}) {
    QString Text = Template;
    Text.replace(QStringLiteral("_APP_ID_"), QStringLiteral("com.example.app"));
    Text.replace(QStringLiteral("_APP_NAME_"), QStringLiteral("App"));
    Text.replace(QStringLiteral("_SIGNING_OPTIONS_"), Block);
    if (const QString Problem = JsonObjectProblem(Text); !Problem.isEmpty())
      return Format(Translate(QStringLiteral("the Capacitor configuration is no JSON object: %s")), {Problem});
    const QJsonObject Config = QJsonDocument::fromJson(Text.toUtf8()).object();
    for (const char* Member : {"appId", "appName"})
      if (!Config.value(QLatin1String(Member)).isString())
        return Format(Translate(QStringLiteral("the Capacitor configuration needs the member \"%s\" (\"_APP_ID_\" and "
                                               "\"_APP_NAME_\" give the app's own)")),
                      {QLatin1String(Member)});
  }
  return QString();
}

QString TOptionRules::CordovaExtraXmlProblem(const QString& Xml)
{
  QXmlStreamReader Reader(QStringLiteral("<widget xmlns=\"http://www.w3.org/ns/widgets\" "
                                         "xmlns:android=\"http://schemas.android.com/apk/res/android\">") +
                          Xml + QStringLiteral("</widget>"));
  while (!Reader.atEnd())
    Reader.readNext();
  if (!Reader.hasError())
    return QString();
  return Format(Translate(QStringLiteral("the extra XML is not well-formed, line %d: %s")),
                {int(Reader.lineNumber()), Reader.errorString()});
}

QString TOptionRules::ElectronSettingsProblem(const QString& Json)
{
  if (TCompilerText::Trim(Json).isEmpty())
    return QString();
  if (const QString Problem = JsonObjectProblem(Json); !Problem.isEmpty())
    return Format(Translate(QStringLiteral("the Electron settings are no JSON object: %s")), {Problem});
  return QString();
}

QString TOptionRules::WindowsFolderProblem(const QString& Path)
{
  for (const QChar C : Path)
    if (C.unicode() < 0x20 || QStringLiteral("\"<>|?*").contains(C))
      return Translate(QStringLiteral("a folder of Windows can't hold \", <, >, |, ?, * or a line break"));
  return QString();
}

QString TOptionRules::CustomPluginsProblem(const QString& Lines)
{
  if (Lines.contains(QLatin1Char('"')))
    return Translate(QStringLiteral("a plug-in identifier can't hold a double quote"));
  return QString();
}

QString TOptionRules::PictureProblem(const QString& FilePath)
{
  const TPictureFunctions* Pictures = TPictureEngine::Functions();
  if (!Pictures)
    return Format(QStringLiteral("\"%s\" cannot be checked. %s"), {FilePath, TPictureEngine::Problem()});
  return Pictures->PictureProblem(FilePath);
}

namespace {

using TOptionField = TOptionRules::TOptionField;
using TOptionScope = TOptionRules::TOptionScope;

// How a row's value is read from the project: a line (trimmed), a text as
// it stands, a text that counts only as a CDATA section (without one the
// program's own template holds), or a project path of a picture.
enum class TRead { Line, Text, Section, Picture };

// One row of the table: where the value stands below the App element, its
// default while the element is absent, which files carry it, and its rule.
struct TRow
{
  TOptionField Field;
  const char* Caption;
  std::array<const char*, 3> Path;
  TRead Read;
  const char* Default;
  bool (*Applies)(const TOptionScope&);
  QString (*Rule)(const QString& Value, const TOptionScope& Scope);
};

bool Always(const TOptionScope&) { return true; }
bool ForCordova(const TOptionScope& S) { return S.Cordova; }
bool ForCapacitor(const TOptionScope& S) { return S.Capacitor; }
bool ForProject(const TOptionScope& S) { return S.Cordova || S.Capacitor; }
QString NoRule(const QString&, const TOptionScope&) { return QString(); }
QString OptionalAppId(const QString& Id, const TOptionScope&)
{
  return Id.isEmpty() ? QString() : TOptionRules::AppIdProblem(Id);
}
QString PlatformVersion(const QString& Value, const TOptionScope&)
{
  return TOptionRules::PlatformVersionProblem(Value);
}
QString WindowsFolder(const QString& Value, const TOptionScope&) { return TOptionRules::WindowsFolderProblem(Value); }
QString CustomPlugins(const QString& Value, const TOptionScope&) { return TOptionRules::CustomPluginsProblem(Value); }

using R = TOptionRules;
using F = TOptionField;

// The one table of the option values the platform tools hold to a rule, in
// the order of the enumeration (FieldProblem indexes it by the field).
const TRow OptionRows[] = {
  {F::AppId, "App ID", {"ID"}, TRead::Line, "com.quorvel.vantaro", ForProject,
   [](const QString& V, const TOptionScope&) { return R::AppIdProblem(V); }},
  {F::AppName, "App name", {"Name"}, TRead::Line, "New app",
   [](const TOptionScope& S) { return S.Capacitor || S.Extension; },
   [](const QString& V, const TOptionScope& S) {
     const QString Problem = S.Capacitor ? R::AppNameProblem(V) : QString();
     return Problem.isEmpty() && S.Extension ? R::ExtensionNameProblem(V) : Problem;
   }},
  {F::AppVersion, "App version", {"Version"}, TRead::Line, "1.0.0",
   [](const TOptionScope& S) { return S.Cordova || S.Capacitor || S.Extension; },
   [](const QString& V, const TOptionScope& S) {
     const QString Problem = S.Cordova || S.Capacitor ? R::PackageVersionProblem(V) : QString();
     return Problem.isEmpty() && S.Extension ? R::ExtensionVersionProblem(V) : Problem;
   }},
  {F::AppDescription, "App description", {"Description"}, TRead::Line, "Another Quorvel Vantaro app",
   [](const TOptionScope& S) { return S.Extension; },
   [](const QString& V, const TOptionScope&) { return R::ExtensionDescriptionProblem(V); }},
  // Every compile makes the web app's icons from it.
  {F::Icon, "Icon", {"Icon"}, TRead::Picture, "", Always, NoRule},
  {F::CordovaAndroidId, "App ID (Android)", {"Cordova", "Android", "ID"}, TRead::Line, "", ForCordova, OptionalAppId},
  {F::CordovaIOSId, "App ID (iOS)", {"Cordova", "IOS", "ID"}, TRead::Line, "", ForCordova, OptionalAppId},
  {F::CordovaAndroidVersion, "Cordova version (Android)", {"Cordova", "Android", "CordovaVersion"}, TRead::Line,
   "latest", [](const TOptionScope& S) { return S.Cordova && S.CordovaAndroid; }, PlatformVersion},
  {F::CordovaIOSVersion, "Cordova version (iOS)", {"Cordova", "IOS", "CordovaVersion"}, TRead::Line, "latest",
   [](const TOptionScope& S) { return S.Cordova && S.CordovaIOS; }, PlatformVersion},
  {F::CordovaElectronVersion, "Cordova version (Electron)", {"Cordova", "Electron", "CordovaVersion"}, TRead::Line,
   "latest", [](const TOptionScope& S) { return S.Cordova && S.CordovaElectron; }, PlatformVersion},
  {F::JavaHome, "Java home", {"Cordova", "Paths", "JavaHome"}, TRead::Line, "", ForCordova, WindowsFolder},
  {F::AntHome, "Ant home", {"Cordova", "Paths", "AntHome"}, TRead::Line, "", ForCordova, WindowsFolder},
  {F::AndroidHome, "Android home", {"Cordova", "Paths", "AndroidHome"}, TRead::Line, "", ForCordova, WindowsFolder},
  {F::CordovaPlugins, "Custom plugins", {"Cordova", "Plugins", "Custom"}, TRead::Text, "", ForCordova, CustomPlugins},
  {F::CordovaExtraXml, "Extra XML", {"Cordova", "Config", "ExtraXML"}, TRead::Text, "", ForCordova,
   [](const QString& V, const TOptionScope&) { return R::CordovaExtraXmlProblem(V); }},
  {F::ElectronSettings, "Electron settings", {"Cordova", "Electron", "Settings"}, TRead::Text, "",
   [](const TOptionScope& S) { return S.Cordova && S.CordovaElectron; },
   [](const QString& V, const TOptionScope&) { return R::ElectronSettingsProblem(V); }},
  {F::CordovaSplash, "Splash screen file path (Cordova)", {"Cordova", "Splash", "Image"}, TRead::Picture, "",
   ForCordova, NoRule},
  {F::CordovaDarkSplash, "Dark splash screen file path (Cordova)", {"Cordova", "Splash", "DarkImage"}, TRead::Picture,
   "", ForCordova, NoRule},
  {F::CordovaBackgroundIcon, "Background icon path (Cordova)", {"Cordova", "Android", "BackgroundIcon"},
   TRead::Picture, "", ForCordova, NoRule},
  {F::CordovaForegroundIcon, "Foreground icon path (Cordova)", {"Cordova", "Android", "ForegroundIcon"},
   TRead::Picture, "", ForCordova, NoRule},
  {F::CapacitorConfig, "JSON configuration", {"Capacitor", "Config", "JsonConfig"}, TRead::Section, "", ForCapacitor,
   [](const QString& V, const TOptionScope&) { return R::CapacitorConfigProblem(V); }},
  {F::CapacitorVersionCode, "Version code (Capacitor Android)", {"Capacitor", "Android", "VersionCode"}, TRead::Line,
   "1.0.0", [](const TOptionScope& S) { return S.Capacitor && (S.CapacitorAndroid || S.CapacitorIOS); },
   [](const QString& V, const TOptionScope&) { return R::PackageVersionProblem(V); }},
  {F::CapacitorAndroidVersion, "Capacitor version (Android)", {"Capacitor", "Android", "CapacitorVersion"},
   TRead::Line, "latest", [](const TOptionScope& S) { return S.Capacitor && S.CapacitorAndroid; }, PlatformVersion},
  {F::CapacitorIOSVersion, "Capacitor version (iOS)", {"Capacitor", "IOS", "CapacitorVersion"}, TRead::Line, "latest",
   [](const TOptionScope& S) { return S.Capacitor && S.CapacitorIOS; }, PlatformVersion},
  {F::CapacitorPlugins, "Custom plugins", {"Capacitor", "Plugins", "Custom"}, TRead::Text, "", ForCapacitor,
   CustomPlugins},
  {F::CapacitorSplash, "Splash screen file path (Capacitor)", {"Capacitor", "Splash", "Image"}, TRead::Picture, "",
   ForCapacitor, NoRule},
  {F::CapacitorDarkSplash, "Dark splash screen file path (Capacitor)", {"Capacitor", "Splash", "DarkImage"},
   TRead::Picture, "", ForCapacitor, NoRule},
  {F::CapacitorBackgroundIcon, "Background icon path (Capacitor)", {"Capacitor", "Android", "BackgroundIcon"},
   TRead::Picture, "", ForCapacitor, NoRule},
  {F::CapacitorForegroundIcon, "Foreground icon path (Capacitor)", {"Capacitor", "Android", "ForegroundIcon"},
   TRead::Picture, "", ForCapacitor, NoRule},
};
static_assert(std::size(OptionRows) == size_t(F::Count), "one row per option field");

const TRow& RowOf(TOptionField Field)
{
  const TRow& Row = OptionRows[size_t(Field)];
  Q_ASSERT(Row.Field == Field);
  return Row;
}

// The element of Row below App (null when it is absent).
pugi::xml_node ElementOf(const pugi::xml_node& App, const TRow& Row)
{
  pugi::xml_node Node = App;
  for (const char* Name : Row.Path)
    if (Name)
      Node = Node.child(Name);
  return Node;
}

bool HasSection(const pugi::xml_node& Element)
{
  for (pugi::xml_node Child = Element.first_child(); Child; Child = Child.next_sibling())
    if (Child.type() == pugi::node_cdata)
      return true;
  return false;
}

} // namespace

TOptionRules::TOptionScope TOptionRules::ProjectScope(const pugi::xml_node& App)
{
  using X = TCompilerXml;
  const pugi::xml_node Cordova = App.child("Cordova");
  const pugi::xml_node Capacitor = App.child("Capacitor");
  TOptionScope Scope;
  Scope.Cordova = X::ReadBoolean(Cordova.child("General"), "CreateConfig", false);
  Scope.Capacitor = X::ReadBoolean(Capacitor.child("General"), "CreateConfig", false);
  Scope.Extension = X::ReadBoolean(App.child("WebExtension"), "CreateManifest", false);
  Scope.CordovaAndroid = X::ReadBoolean(Cordova.child("Platforms"), "Android", false);
  Scope.CordovaIOS = X::ReadBoolean(Cordova.child("Platforms"), "IOS", false);
  Scope.CordovaElectron = X::ReadBoolean(Cordova.child("Platforms"), "Electron", false);
  Scope.CapacitorAndroid = X::ReadBoolean(Capacitor.child("Platforms"), "Android", false);
  Scope.CapacitorIOS = X::ReadBoolean(Capacitor.child("Platforms"), "IOS", false);
  return Scope;
}

QString TOptionRules::FieldCaption(TOptionField Field)
{
  return Translate(QLatin1String(RowOf(Field).Caption));
}

QString TOptionRules::FieldProblem(TOptionField Field, const QString& Value, const TOptionScope& Scope,
                                   const TResolvePath& ResolvePath)
{
  const TRow& Row = RowOf(Field);
  if (!Row.Applies(Scope))
    return QString();
  // Read as the compiler reads the saved element: a line without the blanks
  // and control characters around it.
  const QString Read = Row.Read == TRead::Line || Row.Read == TRead::Picture ? TCompilerText::Trim(Value) : Value;
  if (Row.Read != TRead::Picture)
    return Row.Rule(Read, Scope);
  // A picture that is given and exists must be one; a missing one has its
  // fallback (the app icon, the program's icon).
  const QString File = Read.isEmpty() ? QString() : ResolvePath(Read);
  return !File.isEmpty() && TInputDoor::Look(File, {}) == TInputDoor::TKind::File ? PictureProblem(File) : QString();
}

QList<TOptionRules::TFieldProblem> TOptionRules::ProjectProblems(const pugi::xml_node& App, bool ForCordova,
                                                                 bool ForCapacitor, bool ForExtension,
                                                                 const TResolvePath& ResolvePath)
{
  TOptionScope Scope = ProjectScope(App);
  Scope.Cordova = ForCordova;
  Scope.Capacitor = ForCapacitor;
  Scope.Extension = ForExtension;
  QList<TFieldProblem> Problems;
  for (const TRow& Row : OptionRows) {
    if (!Row.Applies(Scope))
      continue;
    const pugi::xml_node Element = ElementOf(App, Row);
    // Only a CDATA section holds the user's configuration; without one the
    // program's own template is used.
    if (Row.Read == TRead::Section && !HasSection(Element))
      continue;
    const QString Value = Row.Read == TRead::Line || Row.Read == TRead::Picture
                            ? TCompilerXml::ElementText(Element, QLatin1String(Row.Default))
                            : TCompilerXml::ElementCData(Element, QLatin1String(Row.Default));
    if (const QString Problem = FieldProblem(Row.Field, Value, Scope, ResolvePath); !Problem.isEmpty())
      Problems.append({FieldCaption(Row.Field), Value, Problem});
  }
  return Problems;
}

QString TOptionRules::Message(const TFieldProblem& Problem)
{
  // A text of several lines (a configuration) is named by its field alone.
  if (Problem.Value.contains(QLatin1Char('\n')) || Problem.Value.contains(QLatin1Char('\r')) ||
      Problem.Value.size() > 80)
    return Format(Translate(QStringLiteral("Invalid option \"%s\": %s.")), {Problem.Field, Problem.Problem});
  return Format(Translate(QStringLiteral("Invalid value \"%s\" of the option \"%s\": %s.")),
                {Problem.Value, Problem.Field, Problem.Problem});
}

} // namespace Vantaro::Shared
