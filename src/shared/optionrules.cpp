// The platform tools' rules for the app's option values (TOptionRules).

#include "shared/optionrules.h"

#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace Vantaro::Shared {

namespace {

bool Matches(const QString& Pattern, const QString& Text)
{
  return QRegularExpression(QLatin1Char('^') + Pattern + QLatin1Char('$')).match(Text).hasMatch();
}

// The line of the character at Offset of Text (1 for the first).
int LineAt(const QString& Text, qsizetype Offset)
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
                  {LineAt(QString::fromUtf8(Bytes.left(Error.offset)), Error.offset), Error.errorString()});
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
  // The header is enough: the resizers read a large picture scaled down.
  QImageReader Reader(FilePath);
  if (Reader.canRead() && Reader.size().isValid())
    return QString();
  return Format(Translate(QStringLiteral("\"%s\" is no picture: %s")), {FilePath, Reader.errorString()});
}

QList<TOptionRules::TFieldProblem> TOptionRules::ProjectProblems(
  const pugi::xml_node& App, bool ForCordova, bool ForCapacitor, bool ForExtension,
  const std::function<QString(const QString&)>& ResolvePath)
{
  using X = TCompilerXml;
  QList<TFieldProblem> Problems;
  const auto Check = [&Problems](const char* Field, const QString& Value, const QString& Problem) {
    if (!Problem.isEmpty())
      Problems.append({Translate(QLatin1String(Field)), Value, Problem});
  };
  // A picture that is given and exists must be one; a missing one has its
  // fallback (the app icon, the program's icon).
  const auto CheckPicture = [&](const char* Field, const pugi::xml_node& Node, const char* Element) {
    const QString Path = X::ReadText(Node, Element);
    const QString File = Path.isEmpty() ? QString() : ResolvePath(Path);
    if (!File.isEmpty() && QFileInfo(File).isFile())
      Check(Field, Path, PictureProblem(File));
  };
  const QString Version = X::ReadText(App, "Version", QStringLiteral("1.0.0"));
  if (ForCordova || ForCapacitor) {
    Check("App ID", X::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro")),
          AppIdProblem(X::ReadText(App, "ID", QStringLiteral("com.quorvel.vantaro"))));
    Check("App version", Version, PackageVersionProblem(Version));
    CheckPicture("Icon", App, "Icon");
  }
  if (ForCordova) {
    const pugi::xml_node Cordova = App.child("Cordova");
    const pugi::xml_node Platforms = Cordova.child("Platforms");
    const pugi::xml_node Android = Cordova.child("Android");
    const pugi::xml_node IOS = Cordova.child("IOS");
    const pugi::xml_node Electron = Cordova.child("Electron");
    for (const auto& [Field, Node] : {std::pair{"App ID (Android)", Android}, std::pair{"App ID (iOS)", IOS}})
      if (const QString Id = X::ReadText(Node, "ID"); !Id.isEmpty())
        Check(Field, Id, AppIdProblem(Id));
    const struct
    {
      const char* Flag;
      const char* Field;
      pugi::xml_node Node;
    } Versions[] = {{"Android", "Cordova version (Android)", Android},
                    {"IOS", "Cordova version (iOS)", IOS},
                    {"Electron", "Cordova version (Electron)", Electron}};
    for (const auto& Row : Versions)
      if (X::ReadBoolean(Platforms, Row.Flag, false)) {
        const QString Value = X::ReadText(Row.Node, "CordovaVersion", QStringLiteral("latest"));
        Check(Row.Field, Value, PlatformVersionProblem(Value));
      }
    for (const auto& [Field, Element] :
         {std::pair{"Java home", "JavaHome"}, std::pair{"Ant home", "AntHome"}, std::pair{"Android home", "AndroidHome"}}) {
      const QString Value = X::ReadText(Cordova.child("Paths"), Element);
      Check(Field, Value, WindowsFolderProblem(Value));
    }
    const QString Plugins = X::ReadCData(Cordova.child("Plugins"), "Custom");
    Check("Custom plugins", Plugins, CustomPluginsProblem(Plugins));
    const QString ExtraXml = X::ReadCData(Cordova.child("Config"), "ExtraXML");
    Check("Extra XML", ExtraXml, CordovaExtraXmlProblem(ExtraXml));
    if (X::ReadBoolean(Platforms, "Electron", false)) {
      const QString Settings = X::ReadCData(Electron, "Settings");
      Check("Electron settings", Settings, ElectronSettingsProblem(Settings));
    }
    CheckPicture("Splash screen file path (Cordova)", Cordova.child("Splash"), "Image");
    CheckPicture("Dark splash screen file path (Cordova)", Cordova.child("Splash"), "DarkImage");
    CheckPicture("Background icon path (Cordova)", Android, "BackgroundIcon");
    CheckPicture("Foreground icon path (Cordova)", Android, "ForegroundIcon");
  }
  if (ForCapacitor) {
    const pugi::xml_node Capacitor = App.child("Capacitor");
    const pugi::xml_node Platforms = Capacitor.child("Platforms");
    const pugi::xml_node Android = Capacitor.child("Android");
    Check("App name", X::ReadText(App, "Name", QStringLiteral("New app")),
          AppNameProblem(X::ReadText(App, "Name", QStringLiteral("New app"))));
    // Only a CDATA section holds the user's configuration; without one the
    // program's own template is used.
    const pugi::xml_node JsonConfig = Capacitor.child("Config").child("JsonConfig");
    for (pugi::xml_node Child = JsonConfig.first_child(); Child; Child = Child.next_sibling())
      if (Child.type() == pugi::node_cdata) {
        const QString Config = X::ReadCData(Capacitor.child("Config"), "JsonConfig");
        Check("JSON configuration", Config, CapacitorConfigProblem(Config));
        break;
      }
    if (X::ReadBoolean(Platforms, "Android", false) || X::ReadBoolean(Platforms, "IOS", false)) {
      const QString Code = X::ReadText(Android, "VersionCode", QStringLiteral("1.0.0"));
      Check("Version code (Capacitor Android)", Code, PackageVersionProblem(Code));
    }
    for (const auto& [Flag, Field, Node] :
         {std::tuple{"Android", "Capacitor version (Android)", Android},
          std::tuple{"IOS", "Capacitor version (iOS)", Capacitor.child("IOS")}})
      if (X::ReadBoolean(Platforms, Flag, false)) {
        const QString Value = X::ReadText(Node, "CapacitorVersion", QStringLiteral("latest"));
        Check(Field, Value, PlatformVersionProblem(Value));
      }
    const QString Plugins = X::ReadCData(Capacitor.child("Plugins"), "Custom");
    Check("Custom plugins", Plugins, CustomPluginsProblem(Plugins));
    CheckPicture("Splash screen file path (Capacitor)", Capacitor.child("Splash"), "Image");
    CheckPicture("Dark splash screen file path (Capacitor)", Capacitor.child("Splash"), "DarkImage");
    CheckPicture("Background icon path (Capacitor)", Android, "BackgroundIcon");
    CheckPicture("Foreground icon path (Capacitor)", Android, "ForegroundIcon");
  }
  if (ForExtension) {
    Check("App version", Version, ExtensionVersionProblem(Version));
    const QString Name = X::ReadText(App, "Name", QStringLiteral("New app"));
    Check("App name", Name, ExtensionNameProblem(Name));
    const QString Description = X::ReadText(App, "Description", QStringLiteral("Another Quorvel Vantaro app"));
    Check("App description", Description, ExtensionDescriptionProblem(Description));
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
