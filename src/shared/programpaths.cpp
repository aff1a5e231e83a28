/*
 * Builds the file and folder paths the program uses, from three roots: the installation folder,
 * the user's documents folder and an output folder that the caller passes in. Small helpers supply
 * each root with its closing '/', and the public methods append fixed relative names to it. Paths
 * are worked out afresh on every call, so a change of program folder override, interface language
 * or theme shows in the next result. The installation methods only name things, apart from a few
 * that return a file's text, whereas asking for a user path also creates the base folders it
 * stands on. Language and theme come from the global settings object, with fixed fallbacks while
 * it is null.
 */
#include "shared/programpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "shared/exceptions.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Holds the one override path in a function-local static, built on first use, so it does not
// depend on the initialisation order of other globals. Returning a reference lets the setter
// assign through it; an empty value means no override.
QString& ProgramFolderOverride()
{
  static QString path;
  return path;
}

// An empty text becomes "/" like any other: callers rely on the separator
// being there, never on the base being non-empty.
QString IncludeTrailingSlash(const QString& Path)
{
  // Adds a separator only when it is missing: "/opt/app" gives "/opt/app/", and "/opt/app/" comes
  // back unchanged.
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// The path is built with its trailing '/'; a failure to create is not
// reported (the caller notices when it writes there).
QString ForceDirectory(const QString& DirPath)
{
  // The separators are stripped from a copy used for the test and the creation. Stopping at one
  // character keeps the root "/" from becoming empty.
  QString bare = DirPath;
  while (bare.size() > 1 && bare.endsWith(QLatin1Char('/')))
    bare.chop(1);
  // mkpath also creates missing parents, so a whole chain can be made in one call. An empty path
  // is skipped.
  if (!bare.isEmpty() && !QFileInfo(bare).isDir())
    QDir().mkpath(bare);
  // The argument is returned rather than the stripped copy, because callers append file names
  // straight to the result.
  return DirPath;
}

// The fallback equals the default of GUI.Language, so paths asked for before the settings exist
// match those of a fresh configuration.
QString Language()
{
  return ProgramConfig ? ProgramConfig->GUI.Language : QStringLiteral("en-US");
}

// The pointer is tested first, so without a settings object the answer is the light theme.
bool DarkTheme() { return ProgramConfig && ProgramConfig->GUI.DarkTheme; }

// The result ends in '/', so relative names appended to it must not begin with one.
QString P() { return TProgramPaths::GetProgramFolder(); }

// A folder of the installation, as a QString (Format takes QVariants).
QString InP(const QString& Folder) { return P() + Folder; }

QString EditorFile(const QString& Kind, const QString& FileName)
{
  // The first two fields have no '/' between them because the first already ends in one.
  return Format(QStringLiteral("%s%s/%s/%s"), {InP(QStringLiteral("Editor/")), Language(), Kind, FileName});
}

// Page in the interface language when that file exists, else the "en-US" page.
QString LocalizedIndexHtml(const QString& Folder)
{
  const QString localized = P() + Folder + QLatin1Char('/') + Language() + QStringLiteral("/index.html");
  // isFile() is false for a folder as well as for a missing entry, so either one leads to the
  // "en-US" page.
  if (QFileInfo(localized).isFile())
    return localized;
  // This path is returned unchecked; a caller that needs the page to exist must test it.
  return P() + Folder + QStringLiteral("/en-US/index.html");
}

// Text of an installation file as a line list gives it: UTF-8 with the BOM
// skipped, lines split at CR LF, CR or LF and each followed by CR LF.
QString ReadLines(const QString& FilePath)
{
  QFile file(FilePath);
  // A file that cannot be opened raises an exception, so an empty result means that no text was
  // read, not that opening failed.
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(Format(QStringLiteral("Cannot open file \"%s\". %s"), {FilePath, file.errorString()}));
  QByteArray data = file.readAll();
  // The mark is removed as three raw bytes before decoding, and only at the very start of the
  // data.
  if (data.startsWith("\xEF\xBB\xBF"))
    data.remove(0, 3);
  const QString text = QString::fromUtf8(data);
  QString result;
  // The extra sixteenth leaves room for line ends that grow from one character to two. It is only
  // a capacity estimate; the string still grows if more is needed.
  result.reserve(text.size() + text.size() / 16);
  qsizetype start = 0;
  const qsizetype n = text.size();
  // Stopping at n means that a final line break adds no empty line, while a last line without one
  // still gets CR LF. "a\n\nb" becomes "a\r\n\r\nb\r\n", and an empty file gives an empty text.
  while (start < n) {
    qsizetype end = start;
    while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
      ++end;
    result += QStringView(text).mid(start, end - start);
    result += QStringLiteral("\r\n");
    // CR LF must be consumed as a pair, or its LF would count as a further, empty line. The test
    // of end + 1 comes before the read, so a CR as the last character stays within bounds.
    if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n && text[end + 1] == QLatin1Char('\n'))
      end += 2;
    else if (end < n)
      ++end;
    // When no line break was found, end equals n and this ends the loop.
    start = end;
  }
  return result;
}

// Trims white space and control characters (everything up to U+0020).
QString TrimmedOfControls(const QString& Text)
{
  // first and last bound a half-open range. For a text made up only of blanks, first reaches last,
  // the second loop does not run and the result is empty.
  qsizetype first = 0;
  qsizetype last = Text.size();
  // Unlike QString::trimmed(), this removes control characters such as U+0000 and keeps a no-break
  // space (U+00A0), which lies above the limit.
  while (first < last && Text[first].unicode() <= 0x20)
    ++first;
  while (last > first && Text[last - 1].unicode() <= 0x20)
    --last;
  return Text.mid(first, last - first);
}

// Each call makes sure that the folder exists, so building any path on this root may touch the
// disk.
QString U() { return TProgramPaths::GetUserDocumentsFolder(); }
QString C() { return TProgramPaths::GetUserConfigDir(); }
// Accepts an output folder with or without its closing '/', and neither checks nor creates it.
QString O(const QString& OutputDir) { return IncludeTrailingSlash(OutputDir); }

} // namespace OWN
} // namespace

// The path is stored as given and gets its separator when it is read. Passing an empty string goes
// back to the application's own folder.
void TProgramPaths::SetProgramFolderOverride(const QString& Path) { OWN::ProgramFolderOverride() = Path; }

QString TProgramPaths::GetProgramFolder()
{
  // The override wins over the executable's location. Without one, a QCoreApplication object must
  // already exist, since applicationDirPath() depends on it.
  if (!OWN::ProgramFolderOverride().isEmpty())
    return OWN::IncludeTrailingSlash(OWN::ProgramFolderOverride());
  return OWN::IncludeTrailingSlash(QCoreApplication::applicationDirPath());
}

// Code editor resources.

QString TProgramPaths::GetMonacoEditorDirPath()
{
  // The language is not part of this path; only the completions and declarations files are kept
  // per language.
  return OWN::P() + Format(QStringLiteral("%s/%s"), {QStringLiteral("Editor"), QStringLiteral("Monaco")}) + QLatin1Char('/');
}

QString TProgramPaths::GetMonacoEditorAppJavaScriptCompletions()
{
  return OWN::EditorFile(QStringLiteral("app"), QStringLiteral("completions.json"));
}

QString TProgramPaths::GetMonacoEditorAppJavaScriptDeclarations()
{
  return OWN::EditorFile(QStringLiteral("app"), QStringLiteral("declarations.d.ts"));
}

QString TProgramPaths::GetMonacoEditorAppViewsJavaScriptCompletions()
{
  return OWN::EditorFile(QStringLiteral("views"), QStringLiteral("completions.json"));
}

QString TProgramPaths::GetMonacoEditorAppViewsJavaScriptDeclarations()
{
  return OWN::EditorFile(QStringLiteral("views"), QStringLiteral("declarations.d.ts"));
}

QString TProgramPaths::GetMonacoEditorAppDialogsJavaScriptCompletions()
{
  return OWN::EditorFile(QStringLiteral("dialogs"), QStringLiteral("completions.json"));
}

QString TProgramPaths::GetMonacoEditorAppDialogsJavaScriptDeclarations()
{
  return OWN::EditorFile(QStringLiteral("dialogs"), QStringLiteral("declarations.d.ts"));
}

QString TProgramPaths::GetMonacoEditorAppFramesJavaScriptCompletions()
{
  return OWN::EditorFile(QStringLiteral("frames"), QStringLiteral("completions.json"));
}

QString TProgramPaths::GetMonacoEditorAppFramesJavaScriptDeclarations()
{
  return OWN::EditorFile(QStringLiteral("frames"), QStringLiteral("declarations.d.ts"));
}

QString TProgramPaths::GetControlCodeCompletionsFilePath(qint32 ControlRole)
{
  // The role number itself is the folder name: role 7 in "en-US" gives
  // "Editor/en-US/controls/7/completions.json" below the program folder. Neither the number nor
  // the file is checked.
  return Format(QStringLiteral("%s%s/controls/%d/completions.json"),
                {OWN::InP(QStringLiteral("Editor/")), OWN::Language(), ControlRole});
}

QString TProgramPaths::GetControlCodeDeclarationsFilePath(qint32 ControlRole)
{
  return Format(QStringLiteral("%s%s/controls/%d/declarations.d.ts"),
                {OWN::InP(QStringLiteral("Editor/")), OWN::Language(), ControlRole});
}

// The language folder lies below the plug-in folder here.
QString TProgramPaths::GetMonacoEditorCordovaPluginJSCompletions(const QString& PluginName)
{
  // PluginName goes in unchanged, so its letter case matters on a case-sensitive file system. The
  // order is plug-in, then language, as in "Cordova/<plug-in>/en-US/completions.json".
  return Format(QStringLiteral("%s%s/%s/completions.json"), {OWN::InP(QStringLiteral("Cordova/")), PluginName, OWN::Language()});
}

QString TProgramPaths::GetMonacoEditorCordovaPluginJSDeclarations(const QString& PluginName)
{
  return Format(QStringLiteral("%s%s/%s/declarations.d.ts"), {OWN::InP(QStringLiteral("Cordova/")), PluginName, OWN::Language()});
}

QString TProgramPaths::GetMonacoEditorCapacitorPluginJSCompletions(const QString& PluginName)
{
  return Format(QStringLiteral("%s%s/%s/completions.json"), {OWN::InP(QStringLiteral("Capacitor/")), PluginName, OWN::Language()});
}

QString TProgramPaths::GetMonacoEditorCapacitorPluginJSDeclarations(const QString& PluginName)
{
  return Format(QStringLiteral("%s%s/%s/declarations.d.ts"),
                {OWN::InP(QStringLiteral("Capacitor/")), PluginName, OWN::Language()});
}

// Installation files and folders.

QString TProgramPaths::GetSSLLibrariesPath() { return OWN::P() + QStringLiteral("Binaries/Win64/"); }

QString TProgramPaths::GetAppMinimizerPath() { return OWN::P() + QStringLiteral("Binaries/Minimizer/esbuild"); }

QString TProgramPaths::GetPictureLibraryFile() { return OWN::P() + QStringLiteral("Binaries/libvantaropictures.so"); }

QString TProgramPaths::GetI18nEditorPath() { return OWN::P() + QStringLiteral("Binaries/I18nEditor/i18nEditor"); }

QString TProgramPaths::GetProgramCLIPath() { return OWN::P() + QStringLiteral("VantaroCLI"); }

QString TProgramPaths::GetI18nDirPath() { return OWN::P() + QStringLiteral("I18n/"); }

QString TProgramPaths::GetProgramI18nFile() { return OWN::P() + QStringLiteral("I18n/Vantaro.i18n"); }

QString TProgramPaths::ProjectsIconFilePath() { return OWN::P() + QStringLiteral("Images/Projects.ico"); }

QString TProgramPaths::GetAppDefaultIconPath() { return OWN::P() + QStringLiteral("Images/icon.png"); }

QString TProgramPaths::GetDefaultAppPluginCompIconPng16ImgPath()
{
  return OWN::P() + QStringLiteral("Images/app_plugin_control_16.png");
}

QString TProgramPaths::GetDefaultAppPluginCompIconPng32ImgPath()
{
  return OWN::P() + QStringLiteral("Images/app_plugin_control_32.png");
}

// A light picture never stands in for the dark one: the fallback changes the
// language only.
QString TProgramPaths::GetImageControlDefaultImgPath()
{
  // The theme picks the pattern once and both attempts below use it. With the dark theme and
  // language "pt-BR" the first name tried is "dark-404.pt-BR.png", then "dark-404.en-US.png".
  const QString pattern = OWN::DarkTheme() ? QStringLiteral("dark-404.%s.png") : QStringLiteral("404.%s.png");
  const QString localized = OWN::P() + QStringLiteral("Images/") + Format(pattern, {OWN::Language()});
  if (QFileInfo(localized).isFile())
    return localized;
  const QString fallback = OWN::P() + QStringLiteral("Images/") + Format(pattern, {QStringLiteral("en-US")});
  if (QFileInfo(fallback).isFile())
    return fallback;
  // An empty result means that neither picture exists, so callers have to test for it before
  // loading.
  return QString();
}

QString TProgramPaths::GetDefaultAppTemplateDirPath() { return OWN::P() + QStringLiteral("Template/"); }

QString TProgramPaths::GetDefaultAppThemesDirPath() { return OWN::P() + QStringLiteral("Themes/"); }

QString TProgramPaths::GetDefaultAppPluginsDirPath() { return OWN::P() + QStringLiteral("Plugins/"); }

QString TProgramPaths::GetDefaultAppSamplesDirPath() { return OWN::P() + QStringLiteral("Samples/"); }

QString TProgramPaths::GetWebExtensionDirPath() { return OWN::P() + QStringLiteral("WebExtension/"); }

QString TProgramPaths::GetDefaultElectronSettingJsonPath() { return OWN::P() + QStringLiteral("Electron/settings.json"); }

QString TProgramPaths::GetDefaultLayoutPath() { return OWN::P() + QStringLiteral("Layouts/Default.xml"); }

QString TProgramPaths::GetDebugLayoutPath() { return OWN::P() + QStringLiteral("Layouts/Debug.xml"); }

QString TProgramPaths::GetProgramHistoryPath() { return OWN::P() + QStringLiteral("Documents/History.txt"); }

QString TProgramPaths::GetProgramLicensePath() { return OWN::P() + QStringLiteral("Documents/License.txt"); }

QString TProgramPaths::GetProgramHelpFilePath(const QString& Language, const QString& Topic)
{
  // Here the language is the caller's argument, not the one in the settings.
  const QString folder = OWN::P() + QStringLiteral("Help/") + Language + QLatin1Char('/');
  // Only the folder is tested. A topic missing from an existing language folder is therefore not
  // replaced by its "en-US" page.
  if (QFileInfo(folder).isDir())
    return folder + Topic;
  return OWN::P() + QStringLiteral("Help/en-US/") + Topic;
}

QString TProgramPaths::GetAIToolsChatIndexHtml()
{
  return OWN::LocalizedIndexHtml(QStringLiteral("AITools") + QLatin1Char('/') + QStringLiteral("Chat"));
}

QString TProgramPaths::GetWelcomeIndexHtml() { return OWN::LocalizedIndexHtml(QStringLiteral("Welcome")); }

QString TProgramPaths::GetIconsIndexHtml() { return OWN::LocalizedIndexHtml(QStringLiteral("Icons")); }

QString TProgramPaths::GetAboutIndexHtml() { return OWN::LocalizedIndexHtml(QStringLiteral("About")); }

// Installation files returned as text.

QString TProgramPaths::GetCordovaPluginObjectJavascript(const QString& PluginName)
{
  // Throws EFileError when the plug-in has no readable object.js, so callers must be ready for the
  // exception.
  return OWN::ReadLines(OWN::P() + QStringLiteral("Cordova/") + PluginName + QStringLiteral("/object.js"));
}

QString TProgramPaths::GetCapacitorPluginObjectJavascript(const QString& PluginName)
{
  return OWN::ReadLines(OWN::P() + QStringLiteral("Capacitor/") + PluginName + QStringLiteral("/object.js"));
}

QString TProgramPaths::GetCapacitorDefaultJSONConfigurationFileContents()
{
  // Trimming also takes off the CR LF that ReadLines puts after the last line, so the text ends
  // with its last visible character.
  return OWN::TrimmedOfControls(OWN::ReadLines(OWN::P() + QStringLiteral("Capacitor/capacitor.config.json")));
}

// User data.

QString TProgramPaths::GetUserDocumentsFolder()
{
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Created on each request, so the folder comes back even if it was deleted during the run.
  return OWN::ForceDirectory(OWN::IncludeTrailingSlash(documents) + QStringLiteral("Quorvel/Vantaro/"));
}

QString TProgramPaths::GetUserConfigDir() { return OWN::ForceDirectory(OWN::U() + QStringLiteral("Config/")); }

// Building this path reads neither language nor theme, so it can be asked for while no settings
// object exists yet.
QString TProgramPaths::GetProgramGeneralConfigFilePath() { return OWN::C() + QStringLiteral("General.xml"); }

QString TProgramPaths::GetProgramLayoutConfigFilePath() { return OWN::C() + QStringLiteral("ProgramLayout.xml"); }

QString TProgramPaths::GetAppDockPanelsLayoutConfigFile() { return OWN::C() + QStringLiteral("AppLayout.xml"); }

QString TProgramPaths::GetFunctionsLibraryPath() { return OWN::C() + QStringLiteral("Functions.xml"); }

QString TProgramPaths::GetCustomColorsIniFilePath() { return OWN::C() + QStringLiteral("Colors.ini"); }

QString TProgramPaths::GetRecentsIniFilePath() { return OWN::C() + QStringLiteral("Recents.ini"); }

QString TProgramPaths::GetToolbarsIniFilePath() { return OWN::C() + QStringLiteral("Toolbars.ini"); }

// Previews lie below the configuration folder, whereas the layouts folder lies beside it; both are
// created on request.
QString TProgramPaths::GetAppDataPreviewsDir() { return OWN::ForceDirectory(OWN::C() + QStringLiteral("Previews/")); }

QString TProgramPaths::GetAppDataLayoutsDir() { return OWN::ForceDirectory(OWN::U() + QStringLiteral("Layouts/")); }

// Only the user root is created here. The template folder itself may be missing, and code that
// writes there has to make it.
QString TProgramPaths::GetAppTemplateDir() { return OWN::U() + QStringLiteral("Template/"); }

QString TProgramPaths::GetAppAppTemplateDir() { return OWN::U() + QStringLiteral("Template/www/app/"); }

QString TProgramPaths::GetUserThemesDirPath() { return OWN::U() + QStringLiteral("Themes/"); }

QString TProgramPaths::GetAppInputThemeFilePath(const QString& Name)
{
  // The name is put in lower case, so "Ocean" gives "Themes/ocean.css". The output theme path does
  // the same, which keeps source and generated file names alike.
  return OWN::U() + QStringLiteral("Themes/") + Name.toLower() + QStringLiteral(".css");
}

QString TProgramPaths::GetUserPluginsDirPath() { return OWN::U() + QStringLiteral("Plugins/"); }

QString TProgramPaths::GetUserSamplesDirPath() { return OWN::U() + QStringLiteral("Samples/"); }

QString TProgramPaths::GetLocalAppDataDirPathForEdgeWebView()
{
  // Lies under the generic data location rather than the documents folder, and is returned without
  // being created.
  return OWN::IncludeTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
         QStringLiteral("Quorvel/Vantaro/");
}

QString TProgramPaths::GetJavaKeytoolExecutablePath()
{
  // JAVA_HOME is read at each call and the tool's existence is not checked. When the variable is
  // unset, the added separator makes the result "/bin/keytool".
  return OWN::IncludeTrailingSlash(qEnvironmentVariable("JAVA_HOME")) + QStringLiteral("bin/keytool");
}

QString TProgramPaths::GetJavaJARSignerPath()
{
  return OWN::IncludeTrailingSlash(qEnvironmentVariable("JAVA_HOME")) + QStringLiteral("bin/jarsigner");
}

// Generated app.

QString TProgramPaths::GetOutputIndex(const QString& OutputDir) { return OWN::O(OutputDir) + QStringLiteral("www/index.html"); }

QString TProgramPaths::GetAppJSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/scripts/app.js");
}

QString TProgramPaths::GetAppLangsJSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/scripts/applangs.js");
}

QString TProgramPaths::GetPluginComponentsJSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/scripts/pluginscomps.js");
}

QString TProgramPaths::GetPluginComponentsCSSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/styles/pluginscomps.css");
}

QString TProgramPaths::GetAppFixedCSSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/styles/fixed.css");
}

QString TProgramPaths::GetAppScaledCSSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/styles/scaled.css");
}

QString TProgramPaths::GetAppSharedCSSFilePath(const QString& OutputDir)
{
  return OWN::O(OutputDir) + QStringLiteral("www/app/styles/shared.css");
}

QString TProgramPaths::GetAppOutputThemeFilePath(const QString& Name, const QString& OutputDir)
{
  // Only the theme name is lowered, not the output folder: "Ocean" with "/tmp/Out" gives
  // "/tmp/Out/www/app/styles/ocean.css".
  return OWN::O(OutputDir) + Format(QStringLiteral("www/app/styles/%s.css"), {Name.toLower()});
}

} // namespace Vantaro::Shared
