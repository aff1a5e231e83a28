#pragma once

#include <QString>

namespace Vantaro::Shared {

// The one place where installation, user-folder and generated-app paths are
// built. Stateless: every call recomputes its result (program location, known
// folders, the interface language of ProgramConfig, "en-US" without one), so a
// language change takes effect on the next call.
//
// Every folder returned ends with '/'; file paths do not. Four operations
// create the folder they return (GetUserDocumentsFolder, GetUserConfigDir,
// GetAppDataPreviewsDir, GetAppDataLayoutsDir); every operation based on the
// user folder creates the user folder itself. A failure to create is not
// reported: the path is returned all the same.
class TProgramPaths
{
public:
  TProgramPaths() = delete;

  // Tests point the program folder elsewhere; an empty Path restores the
  // folder of the running executable.
  static void SetProgramFolderOverride(const QString& Path);
  // The program folder (the executable's folder unless overridden).
  static QString GetProgramFolder();

  // Code editor resources (language folder, no fallback).
  static QString GetMonacoEditorDirPath();
  static QString GetMonacoEditorAppJavaScriptCompletions();
  static QString GetMonacoEditorAppJavaScriptDeclarations();
  static QString GetMonacoEditorAppViewsJavaScriptCompletions();
  static QString GetMonacoEditorAppViewsJavaScriptDeclarations();
  static QString GetMonacoEditorAppDialogsJavaScriptCompletions();
  static QString GetMonacoEditorAppDialogsJavaScriptDeclarations();
  static QString GetMonacoEditorAppFramesJavaScriptCompletions();
  static QString GetMonacoEditorAppFramesJavaScriptDeclarations();
  static QString GetControlCodeCompletionsFilePath(qint32 ControlRole);
  static QString GetControlCodeDeclarationsFilePath(qint32 ControlRole);
  static QString GetMonacoEditorCordovaPluginJSCompletions(const QString& PluginName);
  static QString GetMonacoEditorCordovaPluginJSDeclarations(const QString& PluginName);
  static QString GetMonacoEditorCapacitorPluginJSCompletions(const QString& PluginName);
  static QString GetMonacoEditorCapacitorPluginJSDeclarations(const QString& PluginName);

  // Installation files and folders.
  static QString GetSSLLibrariesPath();
  static QString GetAppMinimizerPath();
  // The picture library (pictureengine.h) of the programs that do not hold it.
  static QString GetPictureLibraryFile();
  static QString GetI18nEditorPath();
  static QString GetProgramCLIPath();
  static QString GetI18nDirPath();
  static QString GetProgramI18nFile();
  static QString ProjectsIconFilePath();
  static QString GetAppDefaultIconPath();
  static QString GetDefaultAppPluginCompIconPng16ImgPath();
  static QString GetDefaultAppPluginCompIconPng32ImgPath();
  // Placeholder picture of an image control (dark variant under the dark
  // theme), in the interface language, else "en-US"; empty when neither exists.
  static QString GetImageControlDefaultImgPath();
  static QString GetDefaultAppTemplateDirPath();
  static QString GetDefaultAppThemesDirPath();
  static QString GetDefaultAppPluginsDirPath();
  static QString GetDefaultAppSamplesDirPath();
  static QString GetWebExtensionDirPath();
  static QString GetDefaultElectronSettingJsonPath();
  static QString GetDefaultLayoutPath();
  static QString GetDebugLayoutPath();
  static QString GetProgramHistoryPath();
  static QString GetProgramLicensePath();
  // Help\<Language>\<Topic>, or Help\en-US\<Topic> when the language folder is
  // missing (only the folder is tested, never the topic).
  static QString GetProgramHelpFilePath(const QString& Language, const QString& Topic);
  // Pages in the interface language, or the "en-US" page when that file is missing.
  static QString GetAIToolsChatIndexHtml();
  static QString GetWelcomeIndexHtml();
  static QString GetIconsIndexHtml();
  static QString GetAboutIndexHtml();

  // Installation files returned as text: UTF-8 (BOM skipped), every line
  // followed by CR LF. Throw EFileError when the file cannot be opened.
  static QString GetCordovaPluginObjectJavascript(const QString& PluginName);
  static QString GetCapacitorPluginObjectJavascript(const QString& PluginName);
  // The same, trimmed at both ends (no trailing line break).
  static QString GetCapacitorDefaultJSONConfigurationFileContents();

  // User data.
  static QString GetUserDocumentsFolder();
  static QString GetUserConfigDir();
  static QString GetProgramGeneralConfigFilePath();
  static QString GetProgramLayoutConfigFilePath();
  static QString GetAppDockPanelsLayoutConfigFile();
  static QString GetFunctionsLibraryPath();
  static QString GetCustomColorsIniFilePath();
  static QString GetRecentsIniFilePath();
  static QString GetToolbarsIniFilePath();
  static QString GetAppDataPreviewsDir();
  static QString GetAppDataLayoutsDir();
  static QString GetAppTemplateDir();
  static QString GetAppAppTemplateDir();
  static QString GetUserThemesDirPath();
  static QString GetAppInputThemeFilePath(const QString& Name);
  static QString GetUserPluginsDirPath();
  static QString GetUserSamplesDirPath();
  // User data folder of the embedded browser engine (not created here).
  static QString GetLocalAppDataDirPathForEdgeWebView();
  static QString GetJavaKeytoolExecutablePath();
  static QString GetJavaJARSignerPath();

  // Generated app (OutputDir with or without a trailing '/').
  static QString GetOutputIndex(const QString& OutputDir);
  static QString GetAppJSFilePath(const QString& OutputDir);
  static QString GetAppLangsJSFilePath(const QString& OutputDir);
  static QString GetPluginComponentsJSFilePath(const QString& OutputDir);
  static QString GetPluginComponentsCSSFilePath(const QString& OutputDir);
  static QString GetAppFixedCSSFilePath(const QString& OutputDir);
  static QString GetAppScaledCSSFilePath(const QString& OutputDir);
  static QString GetAppSharedCSSFilePath(const QString& OutputDir);
  static QString GetAppOutputThemeFilePath(const QString& Name, const QString& OutputDir);
};

} // namespace Vantaro::Shared
