/*
 * Pins down the exact strings, folder creation and text clean-up that TProgramPaths gives for a
 * known program folder, user folder and language. The getters read process-wide state, namely the
 * program folder override and the ProgramConfig pointer, so a fixture sets both before a test and
 * clears them after it. Tests put files into the temporary program folder where existence or
 * contents matter, then call a getter and compare its result with a path built from the same
 * roots. Many expected paths don't exist on disk.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "shared/exceptions.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/temphome.h"

namespace {
namespace OWN {

using Vantaro::Shared::EFileError;
using Vantaro::Shared::ProgramConfig;
using Vantaro::Shared::TProgramConfig;
using Vantaro::Shared::TProgramPaths;

// A private user folder, a private program folder and a settings object with
// a known language; everything is put back afterwards.
class ProgramPathsTest : public ::testing::Test
{
protected:
  // The temporary folders are members, so they exist before this runs. The override comes first so
  // that the settings object is built with the private program folder already in force.
  void SetUp() override
  {
    TProgramPaths::SetProgramFolderOverride(FProgram.path());
    FConfig = std::make_unique<TProgramConfig>(QStringList{QStringLiteral("restart-config")});
    // A plain pointer to the object FConfig owns, so a change made through FConfig is what the
    // getters see next.
    ProgramConfig = FConfig.get();
  }
  // Runs before the members are destroyed. Clearing the pointer here keeps it from dangling once
  // FConfig is gone, and the empty override brings back the executable's folder.
  void TearDown() override
  {
    ProgramConfig = nullptr;
    TProgramPaths::SetProgramFolderOverride(QString());
  }

  // QTemporaryDir::path() has no trailing slash; adding it here lets expectations append relative
  // paths directly.
  QString P() const { return FProgram.path() + QLatin1Char('/'); }
  QString U() const { return FHome.UserFolder(); }
  // Creates the parent folders and overwrites an existing file. The file is opened without text
  // mode, so line breaks reach the disk byte for byte, and it is closed on return, before a getter
  // reads it. A failed ASSERT leaves this helper only; the calling test goes on.
  void Touch(const QString& RelativePath, const QByteArray& Data = "x")
  {
    const QString path = P() + RelativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Data);
  }
  void SetLanguage(const char* Language) { FConfig->GUI.Language = QString::fromUtf8(Language); }

  // Members are destroyed in reverse order: the settings object goes first, while both folders
  // still exist.
  Vantaro::Tests::TTempHome FHome;
  QTemporaryDir FProgram;
  std::unique_ptr<TProgramConfig> FConfig;
};

TEST_F(ProgramPathsTest, PathsOfTheInstallationUserFolderAndOutput)
{
  SetLanguage("es-ES");
  struct Case
  {
    // Holds both plain static getters and lambdas that bind arguments, so one table covers both
    // kinds.
    std::function<QString()> Operation;
    QString Expected;
  };
  const QString p = P();
  const QString u = U();
  const QString c = U() + QStringLiteral("Config/");
  // Has no trailing slash. Some cases append one, and both forms must give a single slash, as in
  // /tmp/out/www/app/styles/dark.css.
  const QString out = QStringLiteral("/tmp/out");
  // No editor files are installed here, yet es-ES stays in those paths. The control number is
  // inserted as it is, even -1, and a plugin called "%s" must come through literally rather than
  // act as a format. A theme name is lower-cased: Dark gives dark.css.
  const Case cases[] = {
    {TProgramPaths::GetMonacoEditorDirPath, p + QStringLiteral("Editor/Monaco/")},
    {TProgramPaths::GetMonacoEditorAppJavaScriptCompletions, p + QStringLiteral("Editor/es-ES/app/completions.json")},
    {TProgramPaths::GetMonacoEditorAppViewsJavaScriptDeclarations,
     p + QStringLiteral("Editor/es-ES/views/declarations.d.ts")},
    {TProgramPaths::GetMonacoEditorAppDialogsJavaScriptCompletions,
     p + QStringLiteral("Editor/es-ES/dialogs/completions.json")},
    {TProgramPaths::GetMonacoEditorAppFramesJavaScriptDeclarations,
     p + QStringLiteral("Editor/es-ES/frames/declarations.d.ts")},
    {[] { return TProgramPaths::GetControlCodeCompletionsFilePath(3001); },
     p + QStringLiteral("Editor/es-ES/controls/3001/completions.json")},
    {[] { return TProgramPaths::GetControlCodeDeclarationsFilePath(-1); },
     p + QStringLiteral("Editor/es-ES/controls/-1/declarations.d.ts")},
    {[] { return TProgramPaths::GetMonacoEditorCordovaPluginJSCompletions(QStringLiteral("camera")); },
     p + QStringLiteral("Cordova/camera/es-ES/completions.json")},
    {[] { return TProgramPaths::GetMonacoEditorCapacitorPluginJSDeclarations(QStringLiteral("%s")); },
     p + QStringLiteral("Capacitor/%s/es-ES/declarations.d.ts")},
    {TProgramPaths::GetSSLLibrariesPath, p + QStringLiteral("Binaries/Win64/")},
    {TProgramPaths::GetI18nEditorPath, p + QStringLiteral("Binaries/I18nEditor/i18nEditor")},
    {TProgramPaths::GetPictureLibraryFile, p + QStringLiteral("Binaries/libvantaropictures.so")},
    {TProgramPaths::GetProgramCLIPath, p + QStringLiteral("VantaroCLI")},
    {TProgramPaths::GetProgramI18nFile, p + QStringLiteral("I18n/Vantaro.i18n")},
    {TProgramPaths::GetI18nDirPath, p + QStringLiteral("I18n/")},
    {TProgramPaths::ProjectsIconFilePath, p + QStringLiteral("Images/Projects.ico")},
    {TProgramPaths::GetDefaultAppPluginCompIconPng32ImgPath, p + QStringLiteral("Images/app_plugin_control_32.png")},
    {TProgramPaths::GetDefaultAppTemplateDirPath, p + QStringLiteral("Template/")},
    {TProgramPaths::GetWebExtensionDirPath, p + QStringLiteral("WebExtension/")},
    {TProgramPaths::GetDefaultElectronSettingJsonPath, p + QStringLiteral("Electron/settings.json")},
    {TProgramPaths::GetDebugLayoutPath, p + QStringLiteral("Layouts/Debug.xml")},
    {TProgramPaths::GetProgramLicensePath, p + QStringLiteral("Documents/License.txt")},
    {TProgramPaths::GetUserDocumentsFolder, u},
    {TProgramPaths::GetProgramGeneralConfigFilePath, c + QStringLiteral("General.xml")},
    {TProgramPaths::GetAppDockPanelsLayoutConfigFile, c + QStringLiteral("AppLayout.xml")},
    {TProgramPaths::GetToolbarsIniFilePath, c + QStringLiteral("Toolbars.ini")},
    {TProgramPaths::GetAppDataPreviewsDir, c + QStringLiteral("Previews/")},
    {TProgramPaths::GetAppDataLayoutsDir, u + QStringLiteral("Layouts/")},
    {TProgramPaths::GetAppAppTemplateDir, u + QStringLiteral("Template/www/app/")},
    {[] { return TProgramPaths::GetAppInputThemeFilePath(QStringLiteral("Dark")); }, u + QStringLiteral("Themes/dark.css")},
    {TProgramPaths::GetUserPluginsDirPath, u + QStringLiteral("Plugins/")},
    {TProgramPaths::GetLocalAppDataDirPathForEdgeWebView,
     FHome.Path() + QStringLiteral("/.local/share/Quorvel/Vantaro/")},
    {[&] { return TProgramPaths::GetOutputIndex(out); }, QStringLiteral("/tmp/out/www/index.html")},
    {[&] { return TProgramPaths::GetAppJSFilePath(out + QLatin1Char('/')); },
     QStringLiteral("/tmp/out/www/app/scripts/app.js")},
    {[&] { return TProgramPaths::GetPluginComponentsCSSFilePath(out); },
     QStringLiteral("/tmp/out/www/app/styles/pluginscomps.css")},
    {[&] { return TProgramPaths::GetAppOutputThemeFilePath(QStringLiteral("Dark"), out); },
     QStringLiteral("/tmp/out/www/app/styles/dark.css")},
    {[&] { return TProgramPaths::GetAppOutputThemeFilePath(QStringLiteral("Dark"), out + QLatin1Char('/')); },
     QStringLiteral("/tmp/out/www/app/styles/dark.css")},
  };
  // This c hides the Config path of the same name, which the table has already used. Converting to
  // std::string makes a mismatch print as readable text.
  for (const Case& c : cases)
    EXPECT_EQ(c.Operation().toStdString(), c.Expected.toStdString());
}

TEST_F(ProgramPathsTest, WithoutSettingsTheLanguageIsEnUs)
{
  // FConfig still owns the object; only the getters' access to it is taken away.
  ProgramConfig = nullptr;
  EXPECT_EQ(TProgramPaths::GetMonacoEditorAppJavaScriptDeclarations(),
            P() + QStringLiteral("Editor/en-US/app/declarations.d.ts"));
  // The en-US page isn't installed either: the fallback path is returned without needing to exist.
  EXPECT_EQ(TProgramPaths::GetWelcomeIndexHtml(), P() + QStringLiteral("Welcome/en-US/index.html"));
}

TEST_F(ProgramPathsTest, ProgramFolderIsTheExecutablesFolderWithoutOverride)
{
  TProgramPaths::SetProgramFolderOverride(QString());
  EXPECT_EQ(TProgramPaths::GetProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
  EXPECT_EQ(TProgramPaths::GetAppMinimizerPath(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/Binaries/Minimizer/esbuild"));
}

TEST_F(ProgramPathsTest, JavaToolsFollowJavaHome)
{
  const QByteArray previous = qgetenv("JAVA_HOME");
  // Kept apart from the value because qgetenv returns an empty array both for an unset and for an
  // empty variable.
  const bool wasSet = qEnvironmentVariableIsSet("JAVA_HOME");
  qputenv("JAVA_HOME", "/opt/jdk");
  EXPECT_EQ(TProgramPaths::GetJavaKeytoolExecutablePath(), QStringLiteral("/opt/jdk/bin/keytool"));
  qputenv("JAVA_HOME", "/opt/jdk/");
  EXPECT_EQ(TProgramPaths::GetJavaJARSignerPath(), QStringLiteral("/opt/jdk/bin/jarsigner"));
  // With no home the prefix is empty, which leaves /bin/keytool.
  qunsetenv("JAVA_HOME");
  EXPECT_EQ(TProgramPaths::GetJavaKeytoolExecutablePath(), QStringLiteral("/bin/keytool"));
  // If the variable was unset at the start, the qunsetenv above has already restored that. The
  // checks are EXPECTs, so a mismatch still reaches this point.
  if (wasSet)
    qputenv("JAVA_HOME", previous);
}

TEST_F(ProgramPathsTest, LanguagePagesFallBackOnlyWhenTheTestedThingIsMissing)
{
  SetLanguage("es-ES");
  Touch(QStringLiteral("Welcome/es-ES/index.html"));
  Touch(QStringLiteral("Help/es-ES/other.html"));
  Touch(QStringLiteral("AITools/Chat/es-ES/readme.txt")); // folder without the page
  EXPECT_EQ(TProgramPaths::GetWelcomeIndexHtml(), P() + QStringLiteral("Welcome/es-ES/index.html"));
  // Nothing is installed for About or Icons, so both turn to en-US although the settings say
  // es-ES.
  EXPECT_EQ(TProgramPaths::GetAboutIndexHtml(), P() + QStringLiteral("About/en-US/index.html"));
  EXPECT_EQ(TProgramPaths::GetIconsIndexHtml(), P() + QStringLiteral("Icons/en-US/index.html"));
  EXPECT_EQ(TProgramPaths::GetAIToolsChatIndexHtml(), P() + QStringLiteral("AITools/Chat/en-US/index.html"));
  // Help tests the language folder only, never the topic file; and it takes
  // its language from the argument, not from the settings.
  EXPECT_EQ(TProgramPaths::GetProgramHelpFilePath(QStringLiteral("es-ES"), QStringLiteral("index.html")),
            P() + QStringLiteral("Help/es-ES/index.html"));
  // There is no fr-FR folder, so the result is en-US, not the es-ES of the settings, whose folder
  // does exist.
  EXPECT_EQ(TProgramPaths::GetProgramHelpFilePath(QStringLiteral("fr-FR"), QStringLiteral("index.html")),
            P() + QStringLiteral("Help/en-US/index.html"));
  // The editor resources never fall back.
  Touch(QStringLiteral("Editor/en-US/app/completions.json"));
  // The en-US file is present and the es-ES one is not, which is just where a fallback would show.
  EXPECT_EQ(TProgramPaths::GetMonacoEditorAppJavaScriptCompletions(),
            P() + QStringLiteral("Editor/es-ES/app/completions.json"));
}

// The lookup tries the current language, then en-US, within one theme, and gives an empty string
// if neither is there. With es-ES, dark and both light pictures installed, the result is empty.
TEST_F(ProgramPathsTest, PlaceholderPictureNeverSwapsLightForDark)
{
  struct Case
  {
    const char* Language;
    bool Dark;
    QStringList Installed;
    const char* Expected; // relative to P; empty for ""
  };
  const Case cases[] = {
    {"es-ES", false, {QStringLiteral("404.es-ES.png"), QStringLiteral("404.en-US.png")}, "Images/404.es-ES.png"},
    {"es-ES", false, {QStringLiteral("404.en-US.png")}, "Images/404.en-US.png"},
    {"es-ES", true, {QStringLiteral("404.es-ES.png"), QStringLiteral("404.en-US.png")}, ""},
    {"es-ES", true, {QStringLiteral("dark-404.en-US.png")}, "Images/dark-404.en-US.png"},
    {"en-US", false, {}, ""},
  };
  for (const Case& c : cases) {
    // Clears the pictures of the previous case, which would otherwise satisfy a case that expects
    // a fallback or nothing. Touch makes the folder again.
    QDir(P() + QStringLiteral("Images")).removeRecursively();
    for (const QString& name : c.Installed)
      Touch(QStringLiteral("Images/") + name);
    SetLanguage(c.Language);
    FConfig->GUI.DarkTheme = c.Dark;
    // Tests the first character, so "" becomes an empty string instead of the bare program folder.
    const QString expected = *c.Expected ? P() + QString::fromUtf8(c.Expected) : QString();
    EXPECT_EQ(TProgramPaths::GetImageControlDefaultImgPath(), expected) << c.Language << " dark " << c.Dark;
  }
}

TEST_F(ProgramPathsTest, UserFolderAndTheFourFoldersAreCreatedOnDemand)
{
  const QString u = U();
  // Shows that neither the fixture nor U() creates the folder, so its later appearance is the
  // getter's doing.
  ASSERT_FALSE(QFileInfo::exists(u));
  // A path inside the user folder creates the user folder, not its own.
  EXPECT_EQ(TProgramPaths::GetAppTemplateDir(), u + QStringLiteral("Template/"));
  EXPECT_TRUE(QFileInfo(u).isDir());
  EXPECT_FALSE(QFileInfo::exists(u + QStringLiteral("Template")));
  EXPECT_FALSE(QFileInfo::exists(u + QStringLiteral("Config")));
  EXPECT_EQ(TProgramPaths::GetUserThemesDirPath(), u + QStringLiteral("Themes/"));
  EXPECT_FALSE(QFileInfo::exists(u + QStringLiteral("Themes")));

  // Starts again from a removed tree, so the Config folder has to be made without help from the
  // calls above.
  ASSERT_TRUE(QDir(FHome.DocumentsDir() + QStringLiteral("/Quorvel")).removeRecursively());
  EXPECT_EQ(TProgramPaths::GetProgramGeneralConfigFilePath(), u + QStringLiteral("Config/General.xml"));
  EXPECT_TRUE(QFileInfo(u + QStringLiteral("Config")).isDir());
  // The getter makes the folder that will hold the file, not the file.
  EXPECT_FALSE(QFileInfo::exists(u + QStringLiteral("Config/General.xml")));

  // Called for their side effect of creating folders; the returned paths are checked in the table
  // test.
  TProgramPaths::GetAppDataPreviewsDir();
  TProgramPaths::GetAppDataLayoutsDir();
  EXPECT_TRUE(QFileInfo(u + QStringLiteral("Config/Previews")).isDir());
  EXPECT_TRUE(QFileInfo(u + QStringLiteral("Layouts")).isDir());

  // Not created here: the browser engine makes its own data folder.
  EXPECT_FALSE(QFileInfo::exists(TProgramPaths::GetLocalAppDataDirPathForEdgeWebView()));
}

TEST_F(ProgramPathsTest, ReadersNormaliseLineBreaks)
{
  // Mixes CRLF, lone CR and LF; each becomes CRLF, and the unterminated last line gains one too.
  // The byte order mark is dropped. The literal is split because the hex escape would otherwise
  // take in the following "a".
  Touch(QStringLiteral("Cordova/camera/object.js"), "\xEF\xBB\xBF" "a\r\nb\rc\nd");
  // The blank line is kept, and the final line break doesn't yield an extra empty line. The two
  // escaped bytes are é in UTF-8.
  Touch(QStringLiteral("Capacitor/fs/object.js"), "x\n\n\xC3\xA9\n");
  Touch(QStringLiteral("Capacitor/capacitor.config.json"), "\xEF\xBB\xBF \t{\n  \"a\": 1\r\n}\n\n\r\n  \n");
  EXPECT_EQ(TProgramPaths::GetCordovaPluginObjectJavascript(QStringLiteral("camera")),
            QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
  EXPECT_EQ(TProgramPaths::GetCapacitorPluginObjectJavascript(QStringLiteral("fs")),
            QStringLiteral("x\r\n\r\n\u00e9\r\n"));
  // Unlike the plugin readers, this one trims white space at both ends, so no line break follows
  // the closing brace; the indentation inside stays.
  EXPECT_EQ(TProgramPaths::GetCapacitorDefaultJSONConfigurationFileContents(), QStringLiteral("{\r\n  \"a\": 1\r\n}"));
  Touch(QStringLiteral("Cordova/empty/object.js"), "");
  // An empty file has no lines, so the result is empty rather than a single CRLF.
  EXPECT_EQ(TProgramPaths::GetCordovaPluginObjectJavascript(QStringLiteral("empty")), QString());
}

TEST_F(ProgramPathsTest, ReadersRaiseWhenTheFileCannotBeOpened)
{
  EXPECT_THROW(TProgramPaths::GetCapacitorDefaultJSONConfigurationFileContents(), EFileError);
  // EXPECT_THROW can't look at the message, hence the explicit try. FAIL is reached only when
  // nothing was thrown.
  try {
    TProgramPaths::GetCapacitorPluginObjectJavascript(QStringLiteral("nothing"));
    FAIL() << "no exception";
  } catch (const EFileError& e) {
    // Matches the relative part only, since the temporary folder in front differs from run to run.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Capacitor/nothing/object.js"))) << e.what();
  }
}

} // namespace OWN
} // namespace
