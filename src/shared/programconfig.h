#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <variant>
#include <vector>

namespace Vantaro::Shared {

// A colour value as the settings file stores it: an RGB colour holds red in the
// lowest byte, then green, then blue, with a zero top byte; a system colour has
// the top byte set and the system colour index in the lowest byte, so it is a
// negative number when read as a signed 32-bit integer.
using TColor = qint32;

constexpr TColor RgbColor(int Red, int Green, int Blue)
{
  return TColor((Red & 0xFF) | ((Green & 0xFF) << 8) | ((Blue & 0xFF) << 16));
}
constexpr TColor SystemColor(int Index) { return TColor(0xFF000000u | quint32(Index & 0xFF)); }

class TConfigGroup;

// Where one setting lives and, by the alternative held, how it is written:
// string, Boolean, 32-bit integer (also colours), 64-bit integer, real, string
// list or nested group.
using TConfigValue = std::variant<QString*, bool*, qint32*, qint64*, double*, QStringList*, TConfigGroup*>;

struct TConfigProperty
{
  const char* Name;
  TConfigValue Value;
};

// Base of every settings group. Properties() is the group's descriptor table:
// its settings in file order (the order General.xml has always had; changing it
// reorders users' files), each bound to this object. Defaults are the member
// initialisers (or the constructor), so a freshly built group is the default.
class TConfigGroup
{
public:
  virtual ~TConfigGroup() = default;
  virtual std::vector<TConfigProperty> Properties() = 0;
};

class TGUIConfig : public TConfigGroup
{
public:
  QString Language = QStringLiteral("en-US");
  bool ShowHints = true;
  bool DarkTheme = false;
  qint32 HintsDuration = 30; // seconds
  std::vector<TConfigProperty> Properties() override;
};

class TLayoutsConfig : public TConfigGroup
{
public:
  QString DebugLayout;
  QString CurrentLayout;
  std::vector<TConfigProperty> Properties() override;
};

class TDebuggerBrowsersConfig : public TConfigGroup
{
public:
  QStringList BrowsersPaths;
  std::vector<TConfigProperty> Properties() override;
};

// The preview server's port until the settings say otherwise.
constexpr qint32 DefaultServerPort = 8888;

class TDebuggerConfig : public TConfigGroup
{
public:
  TDebuggerBrowsersConfig Browsers;
  qint32 ServerPort = DefaultServerPort;
  double ZoomFactor = 1.0;
  bool OpenDevToolsWhenRun = false;
  std::vector<TConfigProperty> Properties() override;
};

class TBehaviourConfig : public TConfigGroup
{
public:
  qint64 ExecCount = 0; // completed runs; 0 while the first run is going on
  bool ShowWelcomePage = true;
  bool StartWithNewApp = false;
  qint32 DefaultAppWidth = 320;
  qint32 DefaultAppHeight = 480;
  bool StartWithLastApp = false;
  qint32 IconsCompressionLevel = 5;
  qint32 SplashCompressionLevel = 5;
  bool CheckForNewReleasesAtStart = true;
  std::vector<TConfigProperty> Properties() override;
};

class TBatFileConfig : public TConfigGroup
{
public:
  bool FreshCompile = true;
  bool IncludeDebug = false;
  bool IncludeMinimize = false;
  bool IncludePause = true;
  std::vector<TConfigProperty> Properties() override;
};

// Selection handle colours of the view designer.
class THandlingControl : public TConfigGroup
{
public:
  TColor PenColor = 0;
  TColor BrushColor = 0;
  std::vector<TConfigProperty> Properties() override;
};

class TGridConfig : public TConfigGroup
{
public:
  TColor Color = 0;
  qint32 Style = 1; // 0 dot, 1 line, 2 horizontal line, 3 vertical line
  bool Visible = true;
  bool SnapToGrid = true;
  qint32 RowSize = 8;
  qint32 ColumnSize = 8;
  std::vector<TConfigProperty> Properties() override;
};

// View designer colours and grid; Dark selects the defaults of the dark theme.
class TDesignerConfig : public TConfigGroup
{
public:
  explicit TDesignerConfig(bool Dark = false);
  TColor ViewColor;
  TColor GuidesColor;
  TColor DesignerColor;
  THandlingControl HandlingControl;  // single selection
  THandlingControl HandlingControls; // multiple selection
  TGridConfig Grid;
  std::vector<TConfigProperty> Properties() override;
};

class THistoryConfig : public TConfigGroup
{
public:
  QStringList Searchs;  // newest first
  QStringList Replaces; // newest first
  qint32 MaxSearchs = 50;
  qint32 MaxReplaces = 50;
  bool SaveAppBackup = true;
  // Deletes items from the end of Searchs and Replaces beyond their limits.
  void FixHistory();
  std::vector<TConfigProperty> Properties() override;
};

class TRecentFilesConfig : public TConfigGroup
{
public:
  qint32 MaxRecentFiles = 10; // limit of each list
  QStringList RecentOpenedFiles;   // most recent first
  QStringList FavoriteOpenedFiles; // most recently added first
  // Items are compared ignoring letter case.
  void AddToRecents(const QString& FilePath);
  void AddToFavorites(const QString& FilePath);
  void RemoveRecent(const QString& FilePath);
  void RemoveFavorite(const QString& FilePath);
  void Clear();
  // Drops items that do not name an existing file (folders included), then
  // trims each list to MaxRecentFiles.
  void FixRecentFiles();
  std::vector<TConfigProperty> Properties() override;
};

class TKeyStoreToolConfig : public TConfigGroup
{
public:
  QString KeytoolPath;
  QString StoreFilePath;
  QString KeyAlias;
  QString KeyPassword;
  qint32 ValidityYears = 25;
  QString StorePassword;
  QString CountryCode;
  QString Organization;
  QString CityOrLocality;
  QString StateOrProvince;
  QString FirstAndLastName;
  QString OrganizationalUnit;
  std::vector<TConfigProperty> Properties() override;
};

class TJARSignerToolConfig : public TConfigGroup
{
public:
  QString APKFilePath;
  QString JARSignerPath;
  std::vector<TConfigProperty> Properties() override;
};

class TZipAlignToolConfig : public TConfigGroup
{
public:
  QString ZipAlignPath;
  QString InputAPKFilePath;
  QString OutputAPKFilePath;
  std::vector<TConfigProperty> Properties() override;
};

class TMonacoEditorConfig : public TConfigGroup
{
public:
  QString Theme = QStringLiteral("light");
  bool Wordwrap = false;
  std::vector<TConfigProperty> Properties() override;
};

class TAIToolsConfig : public TConfigGroup
{
public:
  QString TranslationsAITool = QStringLiteral("Ollama AI");
  QString CodeGenerationAITool = QStringLiteral("Ollama AI");
  QString ChatConversationAITool = QStringLiteral("Ollama AI");
  std::vector<TConfigProperty> Properties() override;
};

class TOllamaAIToolConfig : public TConfigGroup
{
public:
  QString ApiUrl = QStringLiteral("http://127.0.0.1:11434/api/");
  QString TranslationsModel = QStringLiteral("gemma4");
  QString CodeGenerationModel = QStringLiteral("gemma4");
  QString ChatConversationModel = QStringLiteral("gemma4");
  std::vector<TConfigProperty> Properties() override;
};

class TOpenAIToolConfig : public TConfigGroup
{
public:
  QString ApiKey;
  QString TranslationsModel = QStringLiteral("gpt-5-mini");
  QString CodeGenerationModel = QStringLiteral("gpt-5-mini");
  QString ChatConversationModel = QStringLiteral("gpt-5-mini");
  std::vector<TConfigProperty> Properties() override;
};

// Last position of a remembered window. All zeros means never stored: a
// dialog restores only non-zero values; State 0 normal, 1 minimised, 2 maximised.
class TFormPosition : public TConfigGroup
{
public:
  qint32 Top = 0;
  qint32 Left = 0;
  qint32 Width = 0;
  qint32 Height = 0;
  qint32 State = 0;
  std::vector<TConfigProperty> Properties() override;
};

class TFormConfig : public TConfigGroup
{
public:
  TFormPosition Position;
  std::vector<TConfigProperty> Properties() override;
};

// One entry class per remembered window (the names are part of the design).
class TMainFormConfig : public TFormConfig {};
class TFrameViewFormConfig : public TFormConfig {};
class TIconPickerFormConfig : public TFormConfig {};
class TMediaSourcesFormConfig : public TFormConfig {};
class TNavbarItemsFormConfig : public TFormConfig {};
class TSidebarItemsFormConfig : public TFormConfig {};
class TKeyStoreToolFormConfig : public TFormConfig {};
class TCarouselSourcesFormConfig : public TFormConfig {};
class TDropdownItemsFormConfig : public TFormConfig {};
class TAppBatFileFormConfig : public TFormConfig {};
class TNewVersionInfoFormConfig : public TFormConfig {};
class TNewAppFunctionFormConfig : public TFormConfig {};
class TNewAppResourceFormConfig : public TFormConfig {};
class TNewAppTranslationFormConfig : public TFormConfig {};
class TFunctionArgumentsForm : public TFormConfig {};
class TCodeMinimizerFormConfig : public TFormConfig {};
class TStyleSheetPickerFormConfig : public TFormConfig {};
class TJavaScriptPickerFormConfig : public TFormConfig {};
class TTabIndexOrderFormConfig : public TFormConfig {};
class TArrayPropertyFormConfig : public TFormConfig {};
class TStringPropertyFormConfig : public TFormConfig {};

// Every setting of the environment and of the command-line compiler, kept in
// General.xml of the user configuration folder.
//
// Lifecycle contract (the program start-up owns the calls):
//  - The constructor builds the defaults, loads General.xml over them unless
//    the first argument is exactly "restart-config", then fixes the history
//    and recent-file lists. It never throws for a bad file: a General.xml that
//    cannot be parsed is moved aside (General.xml.damaged-<yyyyMMdd-hhmmss>)
//    and the defaults stay; LoadMessage() then says so, once, for the program
//    to print or show. Empty when the file loaded or did not exist.
//  - CountRunAndSave() is the end of a completed run: ExecCount + 1 (once per
//    object, however often it is called), FixHistory, FixRecentFiles and
//    SaveConfig. The destructor does no disk I/O; a run that ends without
//    calling CountRunAndSave() leaves General.xml as it was.
//  - SaveConfig() replaces General.xml atomically: on any failure the old
//    file stays whole, the result is false and SaveMessage() tells why.
class TProgramConfig : public TConfigGroup
{
public:
  // Arguments: the command-line arguments after the program name.
  explicit TProgramConfig(const QStringList& Arguments = {});
  ~TProgramConfig() override;
  TProgramConfig(const TProgramConfig&) = delete;
  TProgramConfig& operator=(const TProgramConfig&) = delete;

  TGUIConfig GUI;
  TLayoutsConfig Layouts;
  TDebuggerConfig Debugger;
  TBehaviourConfig Behaviour;
  TBatFileConfig BatFile;
  TDesignerConfig Designer{false};
  TDesignerConfig DarkDesigner{true};
  THistoryConfig History;
  TRecentFilesConfig RecentFiles;
  TKeyStoreToolConfig KeyStoreTool;
  TJARSignerToolConfig JARSignerTool;
  TZipAlignToolConfig ZipAlignTool;
  TMonacoEditorConfig MonacoEditor;
  TAIToolsConfig AITools;
  TOllamaAIToolConfig OllamaAIToolConfig;
  TOpenAIToolConfig OpenAIToolConfig;
  TMainFormConfig MainForm;
  TFrameViewFormConfig FrameViewForm;
  TIconPickerFormConfig IconPickerForm;
  TMediaSourcesFormConfig MediaSourcesForm;
  TNavbarItemsFormConfig NavbarItemsForm;
  TSidebarItemsFormConfig SidebarItemsForm;
  TKeyStoreToolFormConfig KeyStoreToolForm;
  TCarouselSourcesFormConfig CarouselSourcesForm;
  TDropdownItemsFormConfig DropdownItemsForm;
  TAppBatFileFormConfig AppBatFileForm;
  TNewVersionInfoFormConfig NewVersionInfoForm;
  TNewAppFunctionFormConfig NewAppFunctionForm;
  TNewAppResourceFormConfig NewAppResourceForm;
  TNewAppTranslationFormConfig NewAppTranslationForm;
  TFunctionArgumentsForm FunctionArgumentsForm;
  TCodeMinimizerFormConfig CodeMinimizerForm;
  TStyleSheetPickerFormConfig StyleSheetPickerForm;
  TJavaScriptPickerFormConfig JavaScriptPickerForm;
  TTabIndexOrderFormConfig TabIndexOrderForm;
  TArrayPropertyFormConfig ArrayPropertyForm;
  TStringPropertyFormConfig StringPropertyForm;

  std::vector<TConfigProperty> Properties() override;

  // Writes the whole tree to General.xml; false (and SaveMessage()) on failure.
  bool SaveConfig();
  // End of a completed run; see the contract above. Returns SaveConfig's result.
  bool CountRunAndSave();
  // Appends the web browsers installed on the system (desktop entries of the
  // WebBrowser category whose program exists) that BrowsersPaths does not yet
  // hold, ignoring letter case; true when at least one was added.
  bool SearchBrowsers();

  // What went wrong while loading General.xml; empty when nothing did.
  // Both messages are translated when they are asked for, in the interface
  // language of that moment.
  QString LoadMessage() const { return FLoadMessage ? FLoadMessage() : QString(); }
  // Why the last SaveConfig failed; empty after a successful one.
  QString SaveMessage() const { return FSaveMessage ? FSaveMessage() : QString(); }

  // The settings as the text of General.xml (UTF-8).
  QByteArray ToXml();
  // Loads a settings text over the current values; false (and Error) when
  // the text is not a settings document, in which case nothing was changed.
  bool FromXml(const QByteArray& Xml, QString* Error = nullptr);

private:
  void LoadConfig();

  std::function<QString()> FLoadMessage;
  std::function<QString()> FSaveMessage;
  bool FRunCounted = false;
};

// The one settings object of the run; null while none exists. The start-up
// creates it before anything that reads settings (the translator) and frees
// it last; destroying the object it points at resets it to null.
extern TProgramConfig* ProgramConfig;

// The preview server's port: Debugger.ServerPort of the settings, or
// DefaultServerPort while no settings object exists.
qint32 PreviewServerPort();

} // namespace Vantaro::Shared
