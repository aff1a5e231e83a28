// The platform tools' rules for the app's option values (TOptionRules).

#include "shared/optionrules.h"

#include "shared/capacitorprojectwriter.h"
#include "shared/compilertext.h"
#include "shared/compilerxml.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/pictureengine.h"
#include "shared/textformat.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <iterator>
#include <optional>

namespace Vantaro::Shared {

namespace {
namespace OWN {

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

// The characters of Text as the browsers and the extension stores count a
// name: a pair of UTF-16 surrogates is one character (an emoji), not two.
qsizetype CodePointCount(const QString& Text)
{
  qsizetype Count = 0;
  for (qsizetype I = 0; I < Text.size(); ++I, ++Count)
    if (Text.at(I).isHighSurrogate() && I + 1 < Text.size() && Text.at(I + 1).isLowSurrogate())
      ++I;
  return Count;
}

// A value as JavaScript's tests take it (true, a number but 0, a text but
// "", any list or object).
bool IsJsonTruthy(const QJsonValue& Value)
{
  switch (Value.type()) {
  case QJsonValue::Bool: return Value.toBool();
  case QJsonValue::Double: return Value.toDouble() != 0;
  case QJsonValue::String: return !Value.toString().isEmpty();
  case QJsonValue::Array:
  case QJsonValue::Object: return true;
  default: return false;
  }
}

const QString SemverPattern = QStringLiteral(
  "(0|[1-9]\\d*)\\.(0|[1-9]\\d*)\\.(0|[1-9]\\d*)"
  "(-(0|[1-9]\\d*|\\d*[A-Za-z-][0-9A-Za-z-]*)(\\.(0|[1-9]\\d*|\\d*[A-Za-z-][0-9A-Za-z-]*))*)?"
  "(\\+[0-9A-Za-z-]+(\\.[0-9A-Za-z-]+)*)?");

} // namespace OWN
} // namespace

QString TOptionRules::AppIdProblem(const QString& Id)
{
  if (Id.isEmpty())
    return Translate(QStringLiteral("an app ID is required"));
  if (Id.size() > 255)
    return Translate(QStringLiteral("an app ID has at most 255 characters"));
  if (!OWN::Matches(QStringLiteral("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+"), Id))
    return Translate(QStringLiteral("an app ID has at least two parts separated by dots, each a letter (A to Z) "
                                    "followed by letters, digits or underscores, such as com.example.app"));
  return QString();
}

namespace {
namespace OWN {

// The reserved words of Java and its literals, none of which names a part
// of a package (javac refuses "package com.example.new;").
const char* const JavaReservedWords[] = {
  "abstract",  "assert",       "boolean",   "break",      "byte",     "case",     "catch",    "char",
  "class",     "const",        "continue",  "default",    "do",       "double",   "else",     "enum",
  "extends",   "final",        "finally",   "float",      "for",      "goto",     "if",       "implements",
  "import",    "instanceof",   "int",       "interface",  "long",     "native",   "new",      "package",
  "private",   "protected",    "public",    "return",     "short",    "static",   "strictfp", "super",
  "switch",    "synchronized", "this",      "throw",      "throws",   "transient", "try",     "void",
  "volatile",  "while",        "true",      "false",      "null"};

} // namespace OWN
} // namespace

QString TOptionRules::JavaPackageProblem(const QString& Id)
{
  if (const QString Problem = AppIdProblem(Id); !Problem.isEmpty())
    return Problem;
  for (const QString& Part : Id.split(QLatin1Char('.')))
    for (const char* Word : OWN::JavaReservedWords)
      if (Part == QLatin1String(Word))
        return Format(Translate(QStringLiteral("an Android package name can't have the part \"%s\" (a reserved word "
                                               "of Java)")),
                      {Part});
  return QString();
}

QString TOptionRules::AndroidPackageProblem(const QString& Id)
{
  if (const QString Problem = JavaPackageProblem(Id); !Problem.isEmpty())
    return Problem;
  const QStringList Parts = Id.split(QLatin1Char('.'));
  if (Parts.first().size() < 2)
    return Translate(QStringLiteral("an Android package name begins with a part of at least two characters, such as "
                                    "com.example.app"));
  // Cordova's Android platform refuses the word in either case.
  if (Parts.contains(QLatin1String("Class")))
    return Translate(QStringLiteral("Cordova's Android platform refuses the part \"Class\" of a package name"));
  return QString();
}

QString TOptionRules::AppNameProblem(const QString& Name)
{
  return TCompilerText::Trim(Name).isEmpty() ? Translate(QStringLiteral("an app name is required")) : QString();
}

QString TOptionRules::PackageVersionProblem(const QString& Version)
{
  if (Version.size() > 256)
    return Translate(QStringLiteral("a version has at most 256 characters"));
  if (!OWN::Matches(OWN::SemverPattern, Version))
    return Translate(QStringLiteral("a version has three numbers separated by dots, such as 1.0.0 or 1.0.0-beta.1"));
  // npm reads the three numbers as numbers of JavaScript, exact only up to
  // 2^53 - 1, and refuses a version beyond.
  constexpr qulonglong MaxSafeInteger = 9007199254740991ull;
  const QString Numbers = Version.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('+'), 0, 0);
  for (const QString& Number : Numbers.split(QLatin1Char('.'))) {
    bool Fits = false;
    if (Number.toULongLong(&Fits) > MaxSafeInteger || !Fits)
      return Translate(QStringLiteral("the numbers of a version are at most 9007199254740991"));
  }
  return QString();
}

QString TOptionRules::ExtensionVersionProblem(const QString& Version)
{
  const QString Number = QStringLiteral("(0|[1-9]\\d{0,4})");
  bool Fits = OWN::Matches(Number + QStringLiteral("(\\.") + Number + QStringLiteral("){0,3}"), Version);
  for (const QString& Part : Version.split(QLatin1Char('.')))
    Fits = Fits && Part.toInt() <= 65535;
  if (Fits)
    return QString();
  return Translate(QStringLiteral("the version of a browser extension has one to four numbers from 0 to 65535 "
                                  "separated by dots, without leading zeros, such as 1.0.0"));
}

QString TOptionRules::PlatformVersionProblem(const QString& Version)
{
  if (Version.isEmpty() || OWN::Matches(QStringLiteral("[A-Za-z][A-Za-z0-9._-]*"), Version) ||
      OWN::Matches(QStringLiteral("[~^]?(0|[1-9]\\d*)(\\.(0|[1-9]\\d*|x|\\*)){0,2}(-[0-9A-Za-z.-]+)?(\\+[0-9A-Za-z.-]+)?"),
              Version))
    return QString();
  return Translate(QStringLiteral("a platform version is empty (the default), a tag such as latest, or a version "
                                  "such as 8.1.1"));
}

QString TOptionRules::ExtensionNameProblem(const QString& Name)
{
  if (TCompilerText::Trim(Name).isEmpty())
    return Translate(QStringLiteral("a browser extension needs a name"));
  const qsizetype Characters = OWN::CodePointCount(TCompilerText::Trim(Name));
  if (Characters < 2)
    return Translate(QStringLiteral("the name of a browser extension has at least 2 characters"));
  if (Characters > 45)
    return Translate(QStringLiteral("the name of a browser extension has at most 45 characters"));
  return QString();
}

QString TOptionRules::ExtensionDescriptionProblem(const QString& Description)
{
  if (OWN::CodePointCount(Description) > 250)
    return Translate(QStringLiteral("the description of a browser extension has at most 250 characters"));
  return QString();
}

namespace {
namespace OWN {

// The place a path of capacitor.config.json names, as Capacitor resolves it
// on this system ("/" its only separator) from the folder of the
// configuration, the folder "capacitor" of the output folder: the folders
// below the output folder (Below), a folder that holds the output folder
// (Above), or a place the compile knows nothing of (Elsewhere).
struct TPlace
{
  enum { Below, Above, Elsewhere } Where;
  QStringList Folders;
};

TPlace PlaceOf(const QString& Path)
{
  if (Path.startsWith(QLatin1Char('/')))
    return {Path.count(QLatin1Char('/')) == Path.size() ? TPlace::Above : TPlace::Elsewhere, {}};
  QStringList Folders = {QStringLiteral("capacitor")};
  int Out = 0;
  for (const QString& Part : Path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (Part == QLatin1String("."))
      continue;
    if (Part != QLatin1String("..")) {
      if (Out > 0)
        return {TPlace::Elsewhere, {}};
      Folders.append(Part);
    } else if (!Folders.isEmpty()) {
      Folders.removeLast();
    } else {
      ++Out;
    }
  }
  return {Out == 0 ? TPlace::Below : TPlace::Above, Folders};
}

// The place is there when the scripts add a platform: the output folder and
// what holds it, the app's www, the Capacitor project with what the compile
// writes into it and what npm installs there first.
bool PlaceExists(const TPlace& Place)
{
  static const QStringList Held = {
    QStringLiteral("www"), QStringLiteral("assets"), QStringLiteral("node_modules"),
    QStringLiteral("capacitor.config.json"), QStringLiteral("package.json"), QStringLiteral("package-lock.json"),
    QStringLiteral("capacitor_ios.bat"), QStringLiteral("capacitor_ios.sh"), QStringLiteral("capacitor_android.bat"),
    QStringLiteral("capacitor_android_run.bat")};
  if (Place.Where != TPlace::Below)
    return Place.Where == TPlace::Above;
  const QStringList& F = Place.Folders;
  if (F.size() < 2)
    return F.isEmpty() || F.first() == QLatin1String("capacitor") || F.first() == QLatin1String("www");
  return F.size() == 2 && F.first() == QLatin1String("capacitor") && Held.contains(F.at(1));
}

// The place is a folder when the scripts sync a platform: the output folder
// and what holds it, the app's www, the Capacitor project and the folders
// the compile and npm make in it.
bool FolderExists(const TPlace& Place)
{
  if (Place.Where != TPlace::Below)
    return Place.Where == TPlace::Above;
  static const QList<QStringList> Folders = {
    {}, {QStringLiteral("www")}, {QStringLiteral("capacitor")},
    {QStringLiteral("capacitor"), QStringLiteral("www")}, {QStringLiteral("capacitor"), QStringLiteral("assets")},
    {QStringLiteral("capacitor"), QStringLiteral("node_modules")}};
  return Folders.contains(Place.Folders);
}

// The folder Capacitor adds Platform ("android", "ios") in: its path, or
// its name while none is given.
QString PlatformFolder(const QJsonObject& Config, const char* Platform)
{
  const QJsonValue Path = Config.value(QLatin1String(Platform)).toObject().value(QLatin1String("path"));
  return Path.isString() ? Path.toString() : QLatin1String(Platform);
}

// Two folders of capacitor.config.json, resolved as Capacitor resolves them
// from the configuration's folder, are one or one holds the other.
bool FoldersMeet(const QString& First, const QString& Second)
{
  const auto Resolved = [](const QString& Path) {
    return QDir::cleanPath(Path.startsWith(QLatin1Char('/')) ? Path : QStringLiteral("/o/capacitor/") + Path);
  };
  const QString A = Resolved(First);
  const QString B = Resolved(Second);
  const auto Holds = [](const QString& Outer, const QString& Inner) {
    return Inner == Outer || Inner.startsWith(Outer == QLatin1String("/") ? Outer : Outer + QLatin1Char('/'));
  };
  return Holds(A, B) || Holds(B, A);
}

// Inner lies in Outer.
bool PlaceIn(const TPlace& Inner, const TPlace& Outer)
{
  if (Outer.Where == TPlace::Above)
    return Inner.Where == TPlace::Below;
  return Outer.Where == TPlace::Below && Inner.Where == TPlace::Below &&
         Inner.Folders.mid(0, Outer.Folders.size()) == Outer.Folders;
}

} // namespace OWN
} // namespace

QString TOptionRules::CapacitorConfigProblem(const QString& Template, const QString& AppId, const QString& AppName,
                                             bool ForAndroid, bool ForIOS)
{
  // Filled by the compiler's own filling, with and without the signing
  // block: the block ends with a comma, so the placeholder must stand where a
  // member followed by further members fits, and where nothing fits too.
  for (const bool Signed : {false, true}) {
    const QString Text = TCapacitorProjectWriter::BuildConfigText(
      Template, AppId, AppName, Signed ? QStringLiteral("/keystore") : QString(), QStringLiteral("p"),
      QStringLiteral("a"), QStringLiteral("p"), 0);
    if (const QString Problem = OWN::JsonObjectProblem(Text); !Problem.isEmpty())
      return Format(Translate(QStringLiteral("the Capacitor configuration is no JSON object: %s")), {Problem});
    const QJsonObject Config = QJsonDocument::fromJson(Text.toUtf8()).object();
    for (const char* Member : {"appId", "appName"})
      if (!Config.value(QLatin1String(Member)).isString())
        return Format(Translate(QStringLiteral("the Capacitor configuration needs the member \"%s\" (\"_APP_ID_\" and "
                                               "\"_APP_NAME_\" give the app's own)")),
                      {QLatin1String(Member)});
    // Capacitor's own checks of the app it adds, on the values it reads.
    const QString Id = Config.value(QLatin1String("appId")).toString();
    if (const QString Problem = ForAndroid ? JavaPackageProblem(Id) : AppIdProblem(Id); !Problem.isEmpty())
      return Format(Translate(QStringLiteral("the appId \"%s\" of the Capacitor configuration: %s")), {Id, Problem});
    if (Config.value(QLatin1String("appName")).toString().isEmpty())
      return Translate(QStringLiteral("the appName of the Capacitor configuration is empty"));
    // Capacitor resolves the folders of the web app and of both platforms as
    // it loads the configuration (a missing or null one is its default), and
    // reads Android's flavor as a text when it is set.
    const QJsonValue WebDir = Config.value(QLatin1String("webDir"));
    if (!WebDir.isUndefined() && !WebDir.isNull() && !WebDir.isString())
      return Translate(QStringLiteral("the webDir of the Capacitor configuration is a folder's name in quotes, such as "
                                      "\"www\""));
    const char* const Platforms[] = {"android", "ios"};
    for (const char* Platform : Platforms) {
      const QJsonValue Path = Config.value(QLatin1String(Platform)).toObject().value(QLatin1String("path"));
      if (!Path.isUndefined() && !Path.isNull() && !Path.isString())
        return Format(Translate(QStringLiteral("the %s.path of the Capacitor configuration is a folder's name in "
                                               "quotes, such as \"%s\"")),
                      {QLatin1String(Platform), QLatin1String(Platform)});
    }
    const QJsonValue Flavor = Config.value(QLatin1String("android")).toObject().value(QLatin1String("flavor"));
    if (OWN::IsJsonTruthy(Flavor) && !Flavor.isString())
      return Translate(QStringLiteral("the android.flavor of the Capacitor configuration is a text in quotes"));
    // The compile copies the app to the folder www beside the
    // configuration: that folder must be the one named, unless the app is
    // served from server.url (Capacitor then copies what it finds there, if
    // anything).
    const QString WebPath = WebDir.isString() ? WebDir.toString() : QStringLiteral("www");
    const OWN::TPlace Web = OWN::PlaceOf(WebPath);
    const bool Served = OWN::IsJsonTruthy(Config.value(QLatin1String("server")).toObject().value(QLatin1String("url")));
    if (!Served && !(Web.Where == OWN::TPlace::Below &&
                     Web.Folders == QStringList{QStringLiteral("capacitor"), QStringLiteral("www")}))
      return Format(Translate(QStringLiteral("the webDir \"%s\" of the Capacitor configuration is no folder the "
                                             "compile makes: it copies the app to the folder www beside "
                                             "capacitor.config.json, so webDir is \"www\" (or left out)")),
                    {WebPath});
    // A platform the scripts add goes where no folder is yet, and out of the
    // web folder, which Capacitor copies into the platform's folder.
    const bool WebExists = OWN::PlaceExists(Web) || OWN::PlaceIn(Web, OWN::PlaceOf(QStringLiteral("www")));
    // With server.url the sync still copies the web folder into the
    // platform, and without it the platform's assets folder is never made:
    // "cap sync" fails where the folder is not there.
    if (Served && (ForAndroid || ForIOS) && !OWN::FolderExists(Web))
      return Format(Translate(QStringLiteral("the webDir \"%s\" of the Capacitor configuration is no folder that is "
                                             "there when the scripts sync a platform, which copies it even when "
                                             "server.url serves the app; name \"www\", the folder the compile "
                                             "makes")),
                    {WebPath});
    for (const char* Platform : Platforms) {
      if (!(QLatin1String(Platform) == QLatin1String("android") ? ForAndroid : ForIOS))
        continue;
      const QString Folder = OWN::PlatformFolder(Config, Platform);
      const OWN::TPlace Place = OWN::PlaceOf(Folder);
      if (OWN::PlaceExists(Place) || (WebExists && OWN::PlaceIn(Place, Web)))
        return Format(Translate(QStringLiteral("the %s.path \"%s\" of the Capacitor configuration names a folder "
                                               "that is there already or lies in the app's web folder, where "
                                               "Capacitor can't add the platform; name a folder of its own, such as "
                                               "\"%s\"")),
                      {QLatin1String(Platform), Folder, QLatin1String(Platform)});
    }
    // Each platform is added into a folder that is not there yet: two that
    // meet make the second "cap add" find its folder there, in one order or
    // the other.
    if (ForAndroid && ForIOS) {
      const QString Folders[] = {OWN::PlatformFolder(Config, "android"), OWN::PlatformFolder(Config, "ios")};
      if (OWN::FoldersMeet(Folders[0], Folders[1]))
        return Format(Translate(QStringLiteral("the android.path \"%s\" and the ios.path \"%s\" of the Capacitor "
                                               "configuration meet in one folder, where the second platform can't be "
                                               "added; give each a folder of its own, such as \"android\" and "
                                               "\"ios\"")),
                      {Folders[0], Folders[1]});
    }
  }
  return QString();
}

QString TOptionRules::CordovaExtraXmlProblem(const QString& Xml)
{
  QXmlStreamReader Reader(QStringLiteral("<widget xmlns=\"http://www.w3.org/ns/widgets\" "
                                         "xmlns:android=\"http://schemas.android.com/apk/res/android\">") +
                          Xml + QStringLiteral("</widget>"));
  while (!Reader.atEnd()) {
    // Cordova's XML reader refuses a document type declaration anywhere but
    // before the widget element, and the extra XML stands inside it.
    if (Reader.readNext() == QXmlStreamReader::DTD)
      return Format(Translate(QStringLiteral("the extra XML holds a document type declaration (<!DOCTYPE ...>), "
                                             "which config.xml can't hold inside its widget element, line %d")),
                    {int(Reader.lineNumber())});
  }
  if (!Reader.hasError())
    return QString();
  return Format(Translate(QStringLiteral("the extra XML is not well-formed, line %d: %s")),
                {int(Reader.lineNumber()), Reader.errorString()});
}

namespace {
namespace OWN {

// The members of Electron's settings that Cordova's Electron platform reads,
// and the JSON type it reads each as: it merges the settings over its own
// and sets browserWindow.webPreferences.devTools, the main script of the app
// opens browserWindow with browserWindowInstance.loadURL.url, registers the
// scheme and maps devToolsExtension. Another type stops the platform's
// prepare or the app at its start (a member of a parent that is no object is
// the parent's problem).
struct TElectronMember
{
  const char* Path;
  QJsonValue::Type Type;
};
const TElectronMember ElectronMembers[] = {
  {"browserWindow", QJsonValue::Object},
  {"browserWindow.webPreferences", QJsonValue::Object},
  {"browserWindowInstance", QJsonValue::Object},
  {"browserWindowInstance.loadURL", QJsonValue::Object},
  {"browserWindowInstance.loadURL.url", QJsonValue::String},
  {"scheme", QJsonValue::String},
  // Read only when set: null, false, 0 and "" leave it out.
  {"devToolsExtension", QJsonValue::Array},
};

// The schemes Electron's platform refuses to register (its list of reserved
// schemes).
const char* const ElectronReservedSchemes[] = {
  "about", "data",  "dav",  "dns",   "example", "ftp",   "geo",   "http",   "https",  "im",   "imap",
  "info",  "ldap",  "mailto", "news", "nfs",    "pkcs11", "pop",  "reload", "rtsp",   "s3",   "service",
  "session", "sftp", "shttp", "sip", "sips",    "sms",   "svn",   "tag",    "tel",    "telnet", "tftp",
  "tip",   "turn",  "turns", "tv",   "vnc",     "ws",    "wss",   "xmpp"};

QString JsonTypeName(QJsonValue::Type Type)
{
  switch (Type) {
  case QJsonValue::Object: return Translate(QStringLiteral("an object ({ ... })"));
  case QJsonValue::Array: return Translate(QStringLiteral("a list ([ ... ])"));
  default: return Translate(QStringLiteral("a text (\"...\")"));
  }
}

} // namespace OWN
} // namespace

QString TOptionRules::ElectronSettingsProblem(const QString& Json)
{
  if (TCompilerText::Trim(Json).isEmpty())
    return QString();
  if (const QString Problem = OWN::JsonObjectProblem(Json); !Problem.isEmpty())
    return Format(Translate(QStringLiteral("the Electron settings are no JSON object: %s")), {Problem});
  const QJsonObject Settings = QJsonDocument::fromJson(Json.toUtf8()).object();
  for (const OWN::TElectronMember& Member : OWN::ElectronMembers) {
    const QStringList Path = QString::fromLatin1(Member.Path).split(QLatin1Char('.'));
    QJsonValue Value = Settings;
    for (const QString& Name : Path)
      Value = Value.isObject() ? Value.toObject().value(Name) : QJsonValue(QJsonValue::Undefined);
    if (Value.isUndefined() || Value.type() == Member.Type)
      continue;
    if (Member.Type == QJsonValue::Array && !OWN::IsJsonTruthy(Value))
      continue;
    return Format(Translate(QStringLiteral("Cordova's Electron platform reads the setting \"%s\" as %s")),
                  {QLatin1String(Member.Path), OWN::JsonTypeName(Member.Type)});
  }
  const QJsonValue Scheme = Settings.value(QLatin1String("scheme"));
  for (const char* Reserved : OWN::ElectronReservedSchemes)
    if (Scheme.toString() == QLatin1String(Reserved))
      return Format(Translate(QStringLiteral("Electron reserves the scheme \"%s\"; choose another one")),
                    {Scheme.toString()});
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

namespace {
namespace OWN {

// The form the options page's colour buttons write and show as it stands.
bool IsHtmlColor(const QString& Color)
{
  return Matches(QStringLiteral("#[0-9A-Fa-f]{6}"), Color);
}

} // namespace OWN
} // namespace

QString TOptionRules::ManifestColorProblem(const QString& Color)
{
  if (OWN::IsHtmlColor(Color))
    return QString();
  return Translate(QStringLiteral("a colour of the web app manifest is \"#\" and six hexadecimal digits, such as "
                                  "#336699"));
}

QString TOptionRules::CordovaColorProblem(const QString& Color)
{
  if (OWN::IsHtmlColor(Color))
    return QString();
  return Translate(QStringLiteral("a colour of Cordova's config.xml is \"#\" and six hexadecimal digits, such as "
                                  "#336699"));
}

QString TOptionRules::ChoiceProblem(const QString& Text, int Last, const QString& Names)
{
  int Value = -1;
  if (TCompilerXml::ParseInteger(Text, Value) && Value >= 0 && Value <= Last)
    return QString();
  return Format(Translate(QStringLiteral("the choice is a number from 0 to %d: %s")), {Last, Names});
}

QString TOptionRules::AndroidVersionCodeProblem(const QString& Code)
{
  int Value = 0;
  if (OWN::Matches(QStringLiteral("[0-9]+"), Code) && TCompilerXml::ParseInteger(Code, Value) && Value >= 1 &&
      Value <= 2100000000)
    return QString();
  return Translate(QStringLiteral("an Android version code is a whole number from 1 to 2100000000"));
}

QString TOptionRules::PictureProblem(const QString& FilePath)
{
  const TPictureFunctions* Pictures = TPictureEngine::Functions();
  if (!Pictures)
    return Format(QStringLiteral("\"%s\" cannot be checked. %s"), {FilePath, TPictureEngine::Problem()});
  return Pictures->PictureProblem(FilePath);
}

QString TOptionRules::ExtensionIconProblem(const QString& FilePath)
{
  if (const QString Problem = PictureProblem(FilePath); !Problem.isEmpty())
    return Problem;
  const QSize Size = TPictureEngine::Functions()->PictureSize(FilePath);
  if (Size.width() == Size.height())
    return QString();
  return Format(Translate(QStringLiteral("the icon of a browser extension is square, and this one is %d x %d pixels")),
                {Size.width(), Size.height()});
}

namespace {
namespace OWN {

using TOptionField = TOptionRules::TOptionField;
using TOptionScope = TOptionRules::TOptionScope;
using TValueOf = TOptionRules::TValueOf;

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
  // For a picture, Value is the absolute path of the existing file.
  QString (*Rule)(const QString& Value, const TOptionScope& Scope, const TOptionRules::TValueOf& ValueOf);
  // The other fields the rule reads (Count: none).
  std::array<TOptionField, 2> Reads = {TOptionField::Count, TOptionField::Count};
};

bool Always(const TOptionScope&) { return true; }
bool ForCordova(const TOptionScope& S) { return S.Cordova; }
bool ForCapacitor(const TOptionScope& S) { return S.Capacitor; }
bool ForProject(const TOptionScope& S) { return S.Cordova || S.Capacitor; }
bool ForProWebApp(const TOptionScope& S) { return S.ProWebApp; }
QString PictureRule(const QString& File, const TOptionScope&, const TValueOf&)
{
  return TOptionRules::PictureProblem(File);
}
QString OptionalAppId(const QString& Id, const TOptionScope&, const TValueOf&)
{
  return Id.isEmpty() ? QString() : TOptionRules::AppIdProblem(Id);
}
QString PlatformVersion(const QString& Value, const TOptionScope&, const TValueOf&)
{
  return TOptionRules::PlatformVersionProblem(Value);
}
QString WindowsFolder(const QString& Value, const TOptionScope&, const TValueOf&)
{
  return TOptionRules::WindowsFolderProblem(Value);
}
QString CustomPlugins(const QString& Value, const TOptionScope&, const TValueOf&)
{
  return TOptionRules::CustomPluginsProblem(Value);
}
QString ManifestColor(const QString& Value, const TOptionScope&, const TValueOf&)
{
  return TOptionRules::ManifestColorProblem(Value);
}

using R = TOptionRules;
using F = TOptionField;

// The one table of the option values the platform tools hold to a rule, in
// the order of the enumeration (FieldProblem indexes it by the field).
const TRow OptionRows[] = {
  // Cordova's Android platform takes the app ID for its package unless the
  // Android ID is given; Capacitor's always does.
  {F::AppId, "App ID", {"ID"}, TRead::Line, "com.quorvel.vantaro", ForProject,
   [](const QString& V, const TOptionScope& S, const TValueOf& ValueOf) {
     if (S.Cordova && S.CordovaAndroid && ValueOf(F::CordovaAndroidId).isEmpty())
       return R::AndroidPackageProblem(V);
     return S.Capacitor && S.CapacitorAndroid ? R::JavaPackageProblem(V) : R::AppIdProblem(V);
   },
   {F::CordovaAndroidId, F::Count}},
  {F::AppName, "App name", {"Name"}, TRead::Line, "New app",
   [](const TOptionScope& S) { return S.Capacitor || S.Extension; },
   [](const QString& V, const TOptionScope& S, const TValueOf&) {
     const QString Problem = S.Capacitor ? R::AppNameProblem(V) : QString();
     return Problem.isEmpty() && S.Extension ? R::ExtensionNameProblem(V) : Problem;
   }},
  {F::AppVersion, "App version", {"Version"}, TRead::Line, "1.0.0",
   [](const TOptionScope& S) { return S.Cordova || S.Capacitor || S.Extension; },
   [](const QString& V, const TOptionScope& S, const TValueOf&) {
     const QString Problem = S.Cordova || S.Capacitor ? R::PackageVersionProblem(V) : QString();
     return Problem.isEmpty() && S.Extension ? R::ExtensionVersionProblem(V) : Problem;
   }},
  {F::AppDescription, "App description", {"Description"}, TRead::Line, "Another Quorvel Vantaro app",
   [](const TOptionScope& S) { return S.Extension; },
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::ExtensionDescriptionProblem(V); }},
  // Every compile makes the web app's icons from it.
  {F::Icon, "Icon", {"Icon"}, TRead::Picture, "", Always,
   [](const QString& File, const TOptionScope& S, const TValueOf&) {
     return S.Extension ? R::ExtensionIconProblem(File) : R::PictureProblem(File);
   }},
  {F::CordovaAndroidId, "App ID (Android)", {"Cordova", "Android", "ID"}, TRead::Line, "", ForCordova,
   [](const QString& V, const TOptionScope& S, const TValueOf&) {
     return V.isEmpty() ? QString() : S.CordovaAndroid ? R::AndroidPackageProblem(V) : R::AppIdProblem(V);
   }},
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
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::CordovaExtraXmlProblem(V); }},
  {F::ElectronSettings, "Electron settings", {"Cordova", "Electron", "Settings"}, TRead::Text, "",
   [](const TOptionScope& S) { return S.Cordova && S.CordovaElectron; },
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::ElectronSettingsProblem(V); }},
  {F::CordovaSplash, "Splash screen file path (Cordova)", {"Cordova", "Splash", "Image"}, TRead::Picture, "",
   ForCordova, PictureRule},
  {F::CordovaDarkSplash, "Dark splash screen file path (Cordova)", {"Cordova", "Splash", "DarkImage"}, TRead::Picture,
   "", ForCordova, PictureRule},
  {F::CordovaBackgroundIcon, "Background icon path (Cordova)", {"Cordova", "Android", "BackgroundIcon"},
   TRead::Picture, "", ForCordova, PictureRule},
  {F::CordovaForegroundIcon, "Foreground icon path (Cordova)", {"Cordova", "Android", "ForegroundIcon"},
   TRead::Picture, "", ForCordova, PictureRule},
  {F::CapacitorConfig, "JSON configuration", {"Capacitor", "Config", "JsonConfig"}, TRead::Section, "", ForCapacitor,
   [](const QString& V, const TOptionScope& S, const TValueOf& ValueOf) {
     return R::CapacitorConfigProblem(V, ValueOf(F::AppId), ValueOf(F::AppName), S.CapacitorAndroid, S.CapacitorIOS);
   },
   {F::AppId, F::AppName}},
  {F::CapacitorVersionCode, "Version code (Capacitor Android)", {"Capacitor", "Android", "VersionCode"}, TRead::Line,
   "1.0.0", [](const TOptionScope& S) { return S.Capacitor && (S.CapacitorAndroid || S.CapacitorIOS); },
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::PackageVersionProblem(V); }},
  {F::CapacitorAndroidVersion, "Capacitor version (Android)", {"Capacitor", "Android", "CapacitorVersion"},
   TRead::Line, "latest", [](const TOptionScope& S) { return S.Capacitor && S.CapacitorAndroid; }, PlatformVersion},
  {F::CapacitorIOSVersion, "Capacitor version (iOS)", {"Capacitor", "IOS", "CapacitorVersion"}, TRead::Line, "latest",
   [](const TOptionScope& S) { return S.Capacitor && S.CapacitorIOS; }, PlatformVersion},
  {F::CapacitorPlugins, "Custom plugins", {"Capacitor", "Plugins", "Custom"}, TRead::Text, "", ForCapacitor,
   CustomPlugins},
  {F::CapacitorSplash, "Splash screen file path (Capacitor)", {"Capacitor", "Splash", "Image"}, TRead::Picture, "",
   ForCapacitor, PictureRule},
  {F::CapacitorDarkSplash, "Dark splash screen file path (Capacitor)", {"Capacitor", "Splash", "DarkImage"},
   TRead::Picture, "", ForCapacitor, PictureRule},
  {F::CapacitorBackgroundIcon, "Background icon path (Capacitor)", {"Capacitor", "Android", "BackgroundIcon"},
   TRead::Picture, "", ForCapacitor, PictureRule},
  {F::CapacitorForegroundIcon, "Foreground icon path (Capacitor)", {"Capacitor", "Android", "ForegroundIcon"},
   TRead::Picture, "", ForCapacitor, PictureRule},
  {F::ProWebAppThemeColor, "Theme color (Progressive WebApp)", {"ProWebApp", "ThemeColor"}, TRead::Line, "#ffffff",
   ForProWebApp, ManifestColor},
  {F::ProWebAppBgColor, "Background color (Progressive WebApp)", {"ProWebApp", "BgColor"}, TRead::Line, "#ffffff",
   ForProWebApp, ManifestColor},
  // The manifest names the choice of each number; another number is none.
  {F::ProWebAppDisplay, "Display (Progressive WebApp)", {"ProWebApp", "Display"}, TRead::Line, "1", ForProWebApp,
   [](const QString& V, const TOptionScope&, const TValueOf&) {
     return R::ChoiceProblem(V, 3, Translate(QStringLiteral("0 full screen, 1 standalone, 2 minimal UI, 3 browser")));
   }},
  {F::ProWebAppOrientation, "Orientation (Progressive WebApp)", {"ProWebApp", "Orientation"}, TRead::Line, "6",
   ForProWebApp,
   [](const QString& V, const TOptionScope&, const TValueOf&) {
     return R::ChoiceProblem(V, 7,
                             Translate(QStringLiteral("0 any, 1 natural, 2 landscape, 3 landscape primary, 4 landscape "
                                                      "secondary, 5 portrait, 6 portrait primary, 7 portrait "
                                                      "secondary")));
   }},
  {F::CordovaStatusBarColor, "Background color (Cordova status bar)", {"Cordova", "General", "StatusBarBgColor"},
   TRead::Line, "#ffffff", ForCordova,
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::CordovaColorProblem(V); }},
  {F::CordovaSplashColor, "Background color (Cordova splash screen)", {"Cordova", "Splash", "SplashBgColor"},
   TRead::Line, "#ffffff", ForCordova,
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::CordovaColorProblem(V); }},
  // Android's build reads it into the app's manifest as a number.
  {F::CordovaAndroidVersionCode, "Version code (Cordova Android)", {"Cordova", "Android", "VersionCode"}, TRead::Line,
   "1", [](const TOptionScope& S) { return S.Cordova && S.CordovaAndroid; },
   [](const QString& V, const TOptionScope&, const TValueOf&) { return R::AndroidVersionCodeProblem(V); }},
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

// Value (as typed or saved) as the compiler reads the row's element: a line
// without the blanks and control characters around it.
QString ReadAsCompiled(const TRow& Row, const QString& Value)
{
  return Row.Read == TRead::Line || Row.Read == TRead::Picture ? TCompilerText::Trim(Value) : Value;
}

// The value of Row in the project App, as the compiler takes it (its default
// while the element is absent).
QString RowValue(const pugi::xml_node& App, const TRow& Row)
{
  const pugi::xml_node Element = ElementOf(App, Row);
  return Row.Read == TRead::Line || Row.Read == TRead::Picture
           ? TCompilerXml::ElementText(Element, QLatin1String(Row.Default))
           : TCompilerXml::ElementCData(Element, QLatin1String(Row.Default));
}

} // namespace OWN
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
  Scope.ProWebApp = X::ReadBoolean(App.child("ProWebApp"), "CreateManifest", false);
  Scope.CordovaAndroid = X::ReadBoolean(Cordova.child("Platforms"), "Android", false);
  Scope.CordovaIOS = X::ReadBoolean(Cordova.child("Platforms"), "IOS", false);
  Scope.CordovaElectron = X::ReadBoolean(Cordova.child("Platforms"), "Electron", false);
  Scope.CapacitorAndroid = X::ReadBoolean(Capacitor.child("Platforms"), "Android", false);
  Scope.CapacitorIOS = X::ReadBoolean(Capacitor.child("Platforms"), "IOS", false);
  return Scope;
}

QString TOptionRules::FieldCaption(OWN::TOptionField Field)
{
  return Translate(QLatin1String(OWN::RowOf(Field).Caption));
}

QList<TOptionRules::TOptionField> TOptionRules::FieldsRead(OWN::TOptionField Field)
{
  QList<TOptionField> Fields;
  for (const TOptionField Read : OWN::RowOf(Field).Reads)
    if (Read != TOptionField::Count)
      Fields.append(Read);
  return Fields;
}

QString TOptionRules::FieldProblem(OWN::TOptionField Field, const QString& Value, const OWN::TOptionScope& Scope,
                                   const TResolvePath& ResolvePath, const OWN::TValueOf& ValueOf)
{
  const OWN::TRow& Row = OWN::RowOf(Field);
  if (!Row.Applies(Scope))
    return QString();
  const QString Read = OWN::ReadAsCompiled(Row, Value);
  // The other fields a rule reads, read as the compiler reads them.
  const TValueOf ReadOther = [&ValueOf](TOptionField Other) { return OWN::ReadAsCompiled(OWN::RowOf(Other), ValueOf(Other)); };
  if (Row.Read != OWN::TRead::Picture)
    return Row.Rule(Read, Scope, ReadOther);
  // A picture that is given and exists must be one; a missing one has its
  // fallback (the app icon, the program's icon).
  const QString File = Read.isEmpty() ? QString() : ResolvePath(Read);
  return !File.isEmpty() && TInputDoor::Look(File, {}) == TInputDoor::TKind::File ? Row.Rule(File, Scope, ReadOther)
                                                                                 : QString();
}

QString TOptionRules::ProjectValue(const pugi::xml_node& App, OWN::TOptionField Field)
{
  return OWN::RowValue(App, OWN::RowOf(Field));
}

QList<TOptionRules::TFieldProblem> TOptionRules::ProjectProblems(const pugi::xml_node& App,
                                                                 const OWN::TOptionScope& Files,
                                                                 const TResolvePath& ResolvePath)
{
  TOptionScope Scope = ProjectScope(App);
  Scope.Cordova = Files.Cordova;
  Scope.Capacitor = Files.Capacitor;
  Scope.Extension = Files.Extension;
  Scope.ProWebApp = Files.ProWebApp;
  QList<TFieldProblem> Problems;
  for (const OWN::TRow& Row : OWN::OptionRows) {
    if (!Row.Applies(Scope))
      continue;
    // Only a CDATA section holds the user's configuration; without one the
    // program's own template is used.
    if (Row.Read == OWN::TRead::Section && !OWN::HasSection(OWN::ElementOf(App, Row)))
      continue;
    const QString Value = OWN::RowValue(App, Row);
    const auto ValueOf = [&App](TOptionField Other) { return OWN::RowValue(App, OWN::RowOf(Other)); };
    if (const QString Problem = FieldProblem(Row.Field, Value, Scope, ResolvePath, ValueOf); !Problem.isEmpty())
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
