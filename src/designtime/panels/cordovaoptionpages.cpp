// The Cordova pages of the options panel (the app's CordovaOptions): general,
// configuration, tools paths, splash screen, Android, iOS and Electron.
#include "designtime/panels/appoptionspage.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/synhighlighters.h"
#include "shared/i18nmodule.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <climits>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The Android SDK list: entry i is API level i + 14.
QStringList AndroidSdkNames()
{
  // The position in this list is what gets stored, not the text. An entry added or removed in the
  // middle would shift the API level of those after it, so the list may grow only at its end. It
  // runs without a gap from index 0 (level 14) to index 26 (level 40); Android 8.0, for example,
  // sits at index 12 and stands for 12 + 14 = 26.
  return {QStringLiteral("Android 4.0 - 4.0.2 Ice Cream Sandwich (API level 14)"),
          QStringLiteral("Android 4.0.3 - 4.0.4 Ice Cream Sandwich (API level 15)"),
          QStringLiteral("Android 4.1 - 4.1.2 Jelly Bean (API level 16)"),
          QStringLiteral("Android 4.2 - 4.2.2 Jelly Bean (API level 17)"),
          QStringLiteral("Android 4.3 - 4.3.1 Jelly Bean (API level 18)"),
          QStringLiteral("Android 4.4 - 4.4.4 KitKat (API level 19)"),
          QStringLiteral("Android 4.4W - 4.4W.2 KitKat (API level 20)"),
          QStringLiteral("Android 5 - 5.0.2 Lollipop (API level 21)"),
          QStringLiteral("Android 5.1 - 5.1.1 Lollipop (API level 22)"),
          QStringLiteral("Android 6 - 6.0.1 Marshmallow (API level 23)"),
          QStringLiteral("Android 7 Nougat (API level 24)"),
          QStringLiteral("Android 7.1 - 7.1.1 Nougat (API level 25)"),
          QStringLiteral("Android 8.0 Oreo (API level 26)"),
          QStringLiteral("Android 8.1 Oreo (API level 27)"),
          QStringLiteral("Android 9 Pie (API level 28)"),
          QStringLiteral("Android 10 (API level 29)"),
          QStringLiteral("Android 11 (API level 30)"),
          QStringLiteral("Android 12 (API level 31)"),
          QStringLiteral("Android 12 L (API level 32)"),
          QStringLiteral("Android 13 (API level 33)"),
          QStringLiteral("Android 14 (API level 34)"),
          QStringLiteral("Android 15 (API level 35)"),
          QStringLiteral("Android 16 (API level 36)"),
          QStringLiteral("Antroid 17 (API level 37)"),
          QStringLiteral("Android 18 (API level 38)"),
          QStringLiteral("Android 19 (API level 39)"),
          QStringLiteral("Android 20 (API level 40)")};
}
// Must equal the API level of the first list entry. Both SDK lists on the Android page pass it as
// their offset, so dropping old entries from the front means raising it by the same number.
constexpr int FirstAndroidApiLevel = 14;

const char* const ElectronBrowserWindowDocs =
  "https://www.electronjs.org/docs/latest/api/structures/browser-window-options";

} // namespace OWN
} // namespace

// Makes a flat, underlined button with a hand cursor, so that it looks like a link, and puts it
// below the rows the group has so far. The caller connects the click. Where the link ends up
// depends on when this is called, which is why the pages call it after adding the fields of the
// group.
QPushButton* TAppOptionsDockForm::LinkButton(QGroupBox* Group, const char* Name, const char* Caption)
{
  auto* link = new QPushButton(OptionText(Caption), Group);
  link->setObjectName(QString::fromLatin1(Name));
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  // The cast is unchecked, so Group must already have a QFormLayout. A row added with a single
  // widget spans both columns of the form.
  static_cast<QFormLayout*>(Group->layout())->addRow(link);
  return link;
}

// Adds one group with three code editors, for the text at the start, after and at the end of a
// script. Prefix keeps the object names apart between the platforms: "CordovaAndroidBatch" gives
// "CordovaAndroidBatchStartMemo", "CordovaAndroidBatchAfterMemo" and "CordovaAndroidBatchEndMemo".
void TAppOptionsDockForm::AddScriptBoxes(TOptionPage& Page, const char* Caption, const char* Prefix,
                                         TSynLanguage Language, TOptionFields::TRef<QString> Start,
                                         TOptionFields::TRef<QString> After, TOptionFields::TRef<QString> End)
{
  QGroupBox* group = Page.Group(Caption);
  // The word in each pair serves twice, as the middle of the object name and as the caption to
  // translate. Changing it for the sake of the caption therefore renames the editor too. The three
  // accessors are moved in here, so the parameters must not be used below.
  const std::pair<const char*, TOptionFields::TRef<QString>> places[] = {
    {"Start", std::move(Start)}, {"After", std::move(After)}, {"End", std::move(End)}};
  for (const auto& [place, ref] : places) {
    const QString name = QLatin1String(Prefix) + QLatin1String(place) + QStringLiteral("Memo");
    // The Latin-1 copy of the name is a temporary that lives until the end of this statement, long
    // enough for the call but not for keeping the pointer.
    QPlainTextEdit* editor = AddCodeBox(group, name.toLatin1().constData(), OptionText(place), Language);
    Page.Row(group, OptionText(place), editor);
    FFields.Memo(editor, ref);
  }
}

// Builds the signing fields of one build kind, binds them to the given members and returns the
// four line edits in a fixed order: key store path, key store password, key alias, key password.
// Debug and release both come from here, so equal positions in their two lists mean the same
// setting, which the copy links rely on. The package type box is bound as well but stays out of
// the list.
QList<QLineEdit*> TAppOptionsDockForm::AddAndroidSigning(TOptionPage& Page, QGroupBox* Group, const char* Prefix,
                                                         TOptionFields::TRef<QString> KeyStore,
                                                         TOptionFields::TRef<QString> KeyStorePassword,
                                                         TOptionFields::TRef<QString> KeyAlias,
                                                         TOptionFields::TRef<QString> KeyPassword,
                                                         TOptionFields::TRef<int> PackageType)
{
  // The return type is spelled out so that the result is a real QByteArray. Qt can be built so
  // that + yields a lazy expression that still refers to the temporary made from Prefix. The
  // callers use constData() within the same statement, while the array is alive.
  const auto name = [Prefix](const char* Suffix) -> QByteArray { return QByteArray(Prefix) + Suffix; };
  QList<QLineEdit*> fields;
  fields << AddProjectPathField(Page, Group, name("KeyStoreFilePathEdit").constData(), "Key store file path",
                                TFileKind::KeyStore, std::move(KeyStore));
  const std::pair<const char*, const char*> texts[] = {{"KeyStorePasswordEdit", "Key store password"},
                                                       {"PrivateKeyAliasEdit", "Private key alias"},
                                                       {"PrivateKeyPasswordEdit", "Private key password"}};
  // Paired with texts by index: store password, alias, key password. A change of order in one
  // array needs the same change in the other, or a box would edit the wrong member.
  TOptionFields::TRef<QString> refs[] = {std::move(KeyStorePassword), std::move(KeyAlias), std::move(KeyPassword)};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* edit = Page.Edit(Group, name(texts[i].first).constData(), texts[i].second);
    FFields.Text(edit, refs[i]);
    fields << edit;
  }
  // The position is stored as a number, 0 for the APK file and 1 for the App Bundle file. The
  // entries can be translated freely, but not reordered.
  FFields.ListIndex(Page.TranslatedList(Group, name("PackageTypeComboBox").constData(), "Package type",
                              {QStringLiteral("APK file"), QStringLiteral("App Bundle file")}),
                    std::move(PackageType));
  return fields;
}

// Shows the pattern the other Cordova pages follow: TOptionPage makes the groups and widgets,
// FFields ties each widget to a member of the app module, and Finish hands back the page. The
// accessors take the module as an argument, so building the page needs no app.
QWidget* TAppOptionsDockForm::CreateCordovaGeneralPage()
{
  TOptionPage page("CordovaGeneralPage", "Apache Cordova General");
  QGroupBox* config = page.Group("Config file");
  // Kept in a variable because the platform boxes further down are linked to it.
  QCheckBox* createConfig = page.Check(config, "CordovaCreateConfigCheckBox", "Create a Cordova config file");
  FFields.Check(createConfig, APP_MEMBER(CordovaOptions.CreateConfig));

  QGroupBox* plugins = page.Group("Plugins");
  // The plugin boxes are bound straight to their bool members. The caption plays no part in the
  // binding, so it can change without affecting the stored options.
  FFields.Check(page.Check(plugins, "CordovaFilePluginCheckBox", "File"), APP_MEMBER(CordovaOptions.Plugins.Files));
  FFields.Check(page.Check(plugins, "CordovaDevicePluginCheckBox", "Device"), APP_MEMBER(CordovaOptions.Plugins.Device));
  FFields.Check(page.Check(plugins, "CordovaDialogsPluginCheckBox", "Dialogs"),
                APP_MEMBER(CordovaOptions.Plugins.Dialogs));
  FFields.Check(page.Check(plugins, "CordovaVibrationPluginCheckBox", "Vibration"),
                APP_MEMBER(CordovaOptions.Plugins.Vibration));
  FFields.Check(page.Check(plugins, "CordovaCameraPluginCheckBox", "Camera"), APP_MEMBER(CordovaOptions.Plugins.Camera));
  FFields.Check(page.Check(plugins, "CordovaInAppBrowserPluginCheckBox", "InAppBrowser"),
                APP_MEMBER(CordovaOptions.Plugins.InAppBrowser));
  FFields.Check(page.Check(plugins, "CordovaGeolocationPluginCheckBox", "Geolocation"),
                APP_MEMBER(CordovaOptions.Plugins.GeoLocation));
  FFields.Check(page.Check(plugins, "CordovaBatteryStatusPluginCheckBox", "Battery status"),
                APP_MEMBER(CordovaOptions.Plugins.BatteryStatus));
  FFields.Check(page.Check(plugins, "CordovaNetworkInformationPluginCheckBox", "Network information"),
                APP_MEMBER(CordovaOptions.Plugins.NetworkInformation));
  FFields.Check(page.Check(plugins, "CordovaStatusBarPluginCheckBox", "Statusbar"),
                APP_MEMBER(CordovaOptions.Plugins.StatusBar));
  FFields.Check(page.Check(plugins, "CordovaScreenOrientationPluginCheckBox", "Screen orientation"),
                APP_MEMBER(CordovaOptions.Plugins.ScreenOrientation));
  FFields.Check(page.Check(plugins, "CordovaMediaCapturePluginCheckBox", "Media capture"),
                APP_MEMBER(CordovaOptions.Plugins.MediaCapture));
  FFields.Check(page.Check(plugins, "CordovaMediaPluginCheckBox", "Media"), APP_MEMBER(CordovaOptions.Plugins.Media));

  // The doubled ampersand is shown as a single one; Qt would take a lone one as the mark of a
  // shortcut key.
  QGroupBox* platforms = page.Group("Batch && Shell");
  const std::pair<const char*, const char*> platformBoxes[] = {
    {"CordovaElectronCheckBox", "Electron"}, {"CordovaIOSCheckBox", "Apple iOS"}, {"CordovaAndroidCheckBox", "Android"}};
  // In the order of platformBoxes: Electron, iOS, Android. The loop below joins the two arrays by
  // index, so a new platform needs an entry in both and a higher loop bound.
  TOptionFields::TRef<bool> platformRefs[] = {APP_MEMBER(CordovaOptions.Platforms.Electron),
                                              APP_MEMBER(CordovaOptions.Platforms.IOS),
                                              APP_MEMBER(CordovaOptions.Platforms.Android)};
  for (int i = 0; i < 3; ++i) {
    QCheckBox* box = page.Check(platforms, platformBoxes[i].first, platformBoxes[i].second);
    FFields.Check(box, platformRefs[i]);
    // Takes both boxes, so the config box has to exist before this loop runs.
    ChecksConfigWhenChecked(box, createConfig);
  }

  QGroupBox* shell = page.Group("Shell files");
  QRadioButton* newLine = page.Radio(shell, "CordovaShellEOLNLRadioButton", "Use new line (NL)");
  QRadioButton* carriageReturn = page.Radio(shell, "CordovaShellEOLCRRadioButton", "Use carriage return (CR)");
  // Two radio buttons share one enum value, seen as a bool that is true for a new line. The getter
  // tests for "not CR", so a value other than CR selects the NL button, while the setter writes
  // just the two named values. A stored CR reads as false and is written back as CR.
  FFields.Choice(
    newLine, carriageReturn,
    [](TAppModule& App) {
      return QVariant(App.CordovaOptions.Config.ShellEOL != TCordovaShellScriptsEndOfLine::sseolCR);
    },
    [](TAppModule& App, const bool& NewLine) {
      App.CordovaOptions.Config.ShellEOL =
        NewLine ? TCordovaShellScriptsEndOfLine::sseolNL : TCordovaShellScriptsEndOfLine::sseolCR;
    });

  QGroupBox* custom = page.Group("Custom plugins");
  // Plain text without highlighting. AddCodeBox makes the editor and page.Row places it in the
  // form, so both calls are needed; the caption is passed to each of them.
  QPlainTextEdit* customPlugins =
    AddCodeBox(custom, "CordovaCustomPluginsMemo", OptionText("Custom plugins"), TSynLanguage::None);
  page.Row(custom, OptionText("Custom plugins"), customPlugins);
  FFields.Memo(customPlugins, APP_MEMBER(CordovaOptions.Plugins.CustomPlugins));
  return page.Finish();
}

// Mixes direct bindings with getter and setter pairs. A pair is used where the widget shows
// something other than the stored value: the over scroll box shows the opposite of its member, and
// the orientation list shows an enum as a position.
QWidget* TAppOptionsDockForm::CreateCordovaConfigurationPage()
{
  TOptionPage page("CordovaConfigurationPage", "Apache Cordova Configuration");
  QGroupBox* screen = page.Group("Screen");
  FFields.Check(page.Check(screen, "CordovaFullscreenCheckBox", "Run at full screen"),
                APP_MEMBER(CordovaOptions.General.Fullscreen));
  // Checked means no over scroll.
  FFields.Check(page.Check(screen, "CordovaDisallowOverScrollCheckBox", "Disallow over scroll"),
                [](TAppModule& App) { return !App.CordovaOptions.General.OverScroll; },
                [](TAppModule& App, const bool& Disallow) { App.CordovaOptions.General.OverScroll = !Disallow; });
  // The position is cast to TCordovaAppOrientation and back, so the entries must stay in the order
  // of that enum. Picking "Fixed to portrait", at position 1, stores the enum value 1. The
  // captions are translated, which is harmless because the text is not stored.
  FFields.ListIndex(page.TranslatedList(screen, "CordovaOrientationComboBox", "Orientation",
                              {QStringLiteral("Default behaviour"), QStringLiteral("Fixed to portrait"),
                               QStringLiteral("Fixed to landscape")}),
                    [](TAppModule& App) { return int(App.CordovaOptions.General.Orientation); },
                    [](TAppModule& App, const int& Value) {
                      App.CordovaOptions.General.Orientation = TCordovaAppOrientation(Value);
                    });

  QGroupBox* statusBar = page.Group("Statusbar");
  // Here the text itself is stored, so this uses List and not TranslatedList. The entries may be
  // reordered, but renaming one changes the value that goes into the options and leaves older
  // stored values without a match.
  FFields.ListText(page.List(statusBar, "CordovaStatusBarStyleComboBox", "Style",
                             {QStringLiteral("default"), QStringLiteral("lightcontent"),
                              QStringLiteral("blacktranslucent"), QStringLiteral("blackopaque")}),
                   APP_MEMBER(CordovaOptions.General.StatusBarStyle));
  FFields.HtmlColor(page.Color(statusBar, "CordovaStatusBarBgColorBox", "Background color"),
                APP_MEMBER(CordovaOptions.General.StatusBarBackgroundColor), QStringLiteral("#ffffff"));
  FFields.Check(page.Check(statusBar, "CordovaStatusBarOverlayCheckBox", "Overlay WebView at startup"),
                APP_MEMBER(CordovaOptions.General.StatusBarOverlaysWebView));

  QGroupBox* extra = page.Group("Extra XML");
  // The XML is edited as one free text and bound whole; nothing on this page checks that it is
  // well formed.
  QPlainTextEdit* extraXml = AddCodeBox(extra, "CordovaExtraXMLMemo", OptionText("Extra XML"), TSynLanguage::Xml);
  page.Row(extra, OptionText("Extra XML"), extraXml);
  FFields.Memo(extraXml, APP_MEMBER(CordovaOptions.Config.ExtraXML));
  return page.Finish();
}

// The three folders need no separate FFields call, because AddFolderField takes the member
// accessor along with the caption. They use the folder helper and not the project path helper that
// serves the images and key stores.
QWidget* TAppOptionsDockForm::CreateCordovaToolsPathsPage()
{
  TOptionPage page("CordovaToolsPathsPage", "Apache Cordova Tools path");
  QGroupBox* paths = page.Group("Tools paths");
  AddFolderField(page, paths, "CordovaJavaHomeEdit", "Java home", APP_MEMBER(CordovaOptions.Paths.JavaHome));
  AddFolderField(page, paths, "CordovaAntHomeEdit", "Ant home", APP_MEMBER(CordovaOptions.Paths.AntHome));
  AddFolderField(page, paths, "CordovaAndroidHomeEdit", "Android home", APP_MEMBER(CordovaOptions.Paths.AndroidHome));
  return page.Finish();
}

QWidget* TAppOptionsDockForm::CreateCordovaSplashPage()
{
  TOptionPage page("CordovaSplashPage", "Apache Cordova Splash");
  QGroupBox* splash = page.Group("Splash screen");
  // Zero must stay in the range, since it is the documented way to turn the splash screen off.
  // INT_MAX is the most a QSpinBox can hold, so the upper end sets no limit of its own.
  QSpinBox* duration =
    page.Number(splash, "CordovaSplashDurationEdit", "Duration (set to zero to disable the splash screen)", 0, INT_MAX);
  // The suffix is display only: a value of 3000 reads "3000 milliseconds" while the box still
  // yields 3000. The space is added outside the translated word so that translations need not
  // carry it.
  duration->setSuffix(QLatin1Char(' ') + OptionText("milliseconds"));
  FFields.Number(duration, APP_MEMBER(CordovaOptions.SplashScreen.Duration));
  AddProjectPathField(page, splash, "CordovaSplashImageEdit", "Splash screen file path", TFileKind::Picture,
                      APP_MEMBER(CordovaOptions.SplashScreen.ImagePath));
  AddProjectPathField(page, splash, "CordovaDarkSplashImageEdit", "Dark splash screen file path", TFileKind::Picture,
                      APP_MEMBER(CordovaOptions.SplashScreen.DarkImagePath));
  FFields.HtmlColor(page.Color(splash, "CordovaSpinnerColorBox", "Spinner color"),
                APP_MEMBER(CordovaOptions.SplashScreen.SpinnerColor), QStringLiteral("#ffffff"));
  FFields.HtmlColor(page.Color(splash, "CordovaSplashBgColorBox", "Background color"),
                APP_MEMBER(CordovaOptions.SplashScreen.SplashBgColor), QStringLiteral("#ffffff"));
  // Width and height start at 1, unlike the duration, because zero has no special meaning for them
  // here.
  FFields.Number(page.Number(splash, "CordovaSplashWidthEdit", "Splashscreen width", 1, 99999),
                 APP_MEMBER(CordovaOptions.SplashScreen.SplashWidth));
  FFields.Number(page.Number(splash, "CordovaSplashHeightEdit", "Splashscreen height", 1, 99999),
                 APP_MEMBER(CordovaOptions.SplashScreen.SplashHeight));
  FFields.Check(page.Check(splash, "CordovaShowSpinnerCheckBox",
                           "Show the native spinner progress while the splash screen is showing"),
                APP_MEMBER(CordovaOptions.SplashScreen.ShowSpinner));
  FFields.Check(page.Check(splash, "CordovaFadeInOutCheckBox",
                           "Fading in and out when the splash screen display state changes"),
                APP_MEMBER(CordovaOptions.SplashScreen.FadeInOut));
  return page.Finish();
}

// Spreads the Android options over four sub pages. Group takes no sub page as an argument, so
// where a group lands follows from the SubPage call before it; moving a block means moving it
// together with that call.
QWidget* TAppOptionsDockForm::CreateCordovaAndroidPage()
{
  TOptionPage page("CordovaAndroidPage", "Apache Cordova Android");
  page.SubPage("General");
  QGroupBox* options = page.Group("Options");
  FFields.Check(page.Check(options, "CordovaAndroidKeepRunningCheckBox", "Keep running"),
                APP_MEMBER(CordovaOptions.Android.KeepRunning));
  FFields.Check(page.Check(options, "CordovaAndroidShowTitleCheckBox", "Show app title"),
                APP_MEMBER(CordovaOptions.Android.ShowTitle));
  FFields.Number(page.Number(options, "CordovaAndroidVersionCodeEdit", "Version code", 1, 9999999),
                 APP_MEMBER(CordovaOptions.Android.VersionCode));
  FFields.Text(page.Edit(options, "CordovaAndroidAppIDEdit", "App ID"), APP_MEMBER(CordovaOptions.Android.AppID));
  // Stores the API level, not the list position, by way of the offset: position 10 is 10 + 14 =
  // level 24, and a stored 24 selects position 10 again. The target list below works the same way
  // with its own member.
  FFields.ListIndex(page.List(options, "CordovaAndroidMinSdkComboBox", "Minimum SDK", OWN::AndroidSdkNames()),
                    APP_MEMBER(CordovaOptions.Android.MinSdkVersion), OWN::FirstAndroidApiLevel);
  FFields.ListIndex(page.List(options, "CordovaAndroidTargetSdkComboBox", "Target SDK", OWN::AndroidSdkNames()),
                    APP_MEMBER(CordovaOptions.Android.TargetSdkVersion), OWN::FirstAndroidApiLevel);
  FFields.Text(page.Edit(options, "CordovaAndroidCordovaVersionEdit", "Cordova version"),
               APP_MEMBER(CordovaOptions.Android.CordovaVersion));
  QGroupBox* splash = page.Group("Splash screen");
  FFields.Check(page.Check(splash, "CordovaAndroidSplashAspectRatioCheckBox", "Maintain aspect ratio"),
                APP_MEMBER(CordovaOptions.Android.SplashAspectRatio));

  page.SubPage("Batch files");
  // The script members without a platform suffix, BatchStart, BatchAfter and BatchEnd, are the
  // Android ones; iOS and Electron have members that end in their names.
  AddScriptBoxes(page, "Batch files", "CordovaAndroidBatch", TSynLanguage::Bat, APP_MEMBER(CordovaOptions.Config.BatchStart),
                 APP_MEMBER(CordovaOptions.Config.BatchAfter), APP_MEMBER(CordovaOptions.Config.BatchEnd));

  page.SubPage("Signing");
  QGroupBox* debug = page.Group("Debug");
  // Holds pointers to the line edits, not their texts, so a later copy sees what the boxes contain
  // at the time of the click.
  const QList<QLineEdit*> debugFields = AddAndroidSigning(
    page, debug, "CordovaAndroidDebug", APP_MEMBER(CordovaOptions.Android.DebugSign.KeyStoreFilePath),
    APP_MEMBER(CordovaOptions.Android.DebugSign.KeyStorePassword), APP_MEMBER(CordovaOptions.Android.DebugSign.PrivateKeyAlias),
    APP_MEMBER(CordovaOptions.Android.DebugSign.PrivateKeyPassword), APP_MEMBER(CordovaOptions.Android.DebugSign.PackageType));
  // Created before the release group exists, to stand under the debug fields. It can be connected
  // only further down, once both lists of fields are there.
  QPushButton* copyFromRelease = LinkButton(debug, "CordovaAndroidCopyFromReleaseButton", "Copy from Release");
  QGroupBox* release = page.Group("Release");
  const QList<QLineEdit*> releaseFields = AddAndroidSigning(
    page, release, "CordovaAndroidRelease", APP_MEMBER(CordovaOptions.Android.ReleaseSign.KeyStoreFilePath),
    APP_MEMBER(CordovaOptions.Android.ReleaseSign.KeyStorePassword),
    APP_MEMBER(CordovaOptions.Android.ReleaseSign.PrivateKeyAlias),
    APP_MEMBER(CordovaOptions.Android.ReleaseSign.PrivateKeyPassword),
    APP_MEMBER(CordovaOptions.Android.ReleaseSign.PackageType));
  QPushButton* copyFromDebug = LinkButton(release, "CordovaAndroidCopyFromDebugButton", "Copy from Debug");
  // The package type is not copied.
  connect(copyFromRelease, &QPushButton::clicked, this,
          [this, debugFields, releaseFields] { CopySigning(releaseFields, debugFields); });
  connect(copyFromDebug, &QPushButton::clicked, this,
          [this, debugFields, releaseFields] { CopySigning(debugFields, releaseFields); });

  page.SubPage("Adaptative icons");
  QGroupBox* icons = page.Group("Adaptative icons");
  AddProjectPathField(page, icons, "CordovaAndroidBackgroundIconEdit", "Background icon path", TFileKind::Picture,
                      APP_MEMBER(CordovaOptions.Android.BackgroundIconPath));
  AddProjectPathField(page, icons, "CordovaAndroidForegroundIconEdit", "Foreground icon path", TFileKind::Picture,
                      APP_MEMBER(CordovaOptions.Android.ForegroundIconPath));
  return page.Finish();
}

// Spreads the iOS options over sub pages for general settings, batch and shell scripts, and
// signing. The two signing sub pages are made by one lambda, which differs between its calls just
// in caption, name prefix and member.
QWidget* TAppOptionsDockForm::CreateCordovaIOSPage()
{
  TOptionPage page("CordovaIOSPage", "Apache Cordova iOS");
  page.SubPage("General");
  QGroupBox* options = page.Group("Options");
  FFields.Text(page.Edit(options, "CordovaIOSBundleVersionEdit", "Bundle version"),
               APP_MEMBER(CordovaOptions.IOS.BundleVersion));
  FFields.Text(page.Edit(options, "CordovaIOSDeploymentTargetEdit", "Deployment target"),
               APP_MEMBER(CordovaOptions.IOS.DeploymentTarget));
  // The chosen word is stored as it stands, so the entries are left untranslated. The last
  // argument has to be spelled exactly like one of them.
  FFields.ListText(page.List(options, "CordovaIOSTargetDeviceComboBox", "Target device",
                             {QStringLiteral("universal"), QStringLiteral("handset"), QStringLiteral("tablet")}),
                   APP_MEMBER(CordovaOptions.IOS.TargetDevice), QStringLiteral("universal"));
  FFields.Text(page.Edit(options, "CordovaIOSAppIDEdit", "App ID"), APP_MEMBER(CordovaOptions.IOS.AppID));
  FFields.Text(page.Edit(options, "CordovaIOSCordovaVersionEdit", "Cordova version"),
               APP_MEMBER(CordovaOptions.IOS.CordovaVersion));
  QGroupBox* webView = page.Group("iOS WebView");
  FFields.Check(page.Check(webView, "CordovaIOSUseWKWebViewCheckBox", "Use the modern WKWebView"),
                APP_MEMBER(CordovaOptions.IOS.UseWKWebView));

  page.SubPage("Batch file");
  AddScriptBoxes(page, "Batch file", "CordovaIOSBatch", TSynLanguage::Bat, APP_MEMBER(CordovaOptions.Config.BatchStartIOS),
                 APP_MEMBER(CordovaOptions.Config.BatchAfterIOS), APP_MEMBER(CordovaOptions.Config.BatchEndIOS));
  page.SubPage("Shell files");
  // The shell members without a suffix belong to iOS, whereas the batch members without one belong
  // to Android. Mixing them up would show the scripts of another platform here.
  AddScriptBoxes(page, "Shell files", "CordovaIOSShell", TSynLanguage::UnixShellScript,
                 APP_MEMBER(CordovaOptions.Config.ShellStart), APP_MEMBER(CordovaOptions.Config.ShellAfter),
                 APP_MEMBER(CordovaOptions.Config.ShellEnd));

  // The pointer to member selects the debug or release settings. This lambda may capture page by
  // reference because it is called before the function returns. The accessors made inside it are
  // handed to FFields and used later, so they capture by value and must not touch page or group.
  const auto signing = [this, &page](const char* Caption, const char* Prefix, TCordovaIOSSign TCordovaIOS::*Sign) {
    page.SubPage(Caption);
    QGroupBox* group = page.Group(Caption);
    const auto name = [Prefix](const char* Suffix) -> QByteArray { return QByteArray(Prefix) + Suffix; };
    // Looks the settings up in the module passed with each call, so no reference into an app's
    // options is held between calls. The return type with its & is needed: without it the lambda
    // would return a copy, and edits would be lost.
    const auto sign = [Sign](TAppModule& App) -> TCordovaIOSSign& { return App.CordovaOptions.IOS.*Sign; };
    FFields.Text(page.Edit(group, name("CodeIdentityEdit").constData(), "Code sign identity"),
                 [sign](TAppModule& App) -> QString& { return sign(App).CodeIdentity; });
    FFields.Text(page.Edit(group, name("DevelopmentTeamEdit").constData(), "Development team"),
                 [sign](TAppModule& App) -> QString& { return sign(App).DevelopmentTeam; });
    // Stored as text, like the target device, so these words are values and not captions.
    FFields.ListText(page.List(group, name("PackageTypeComboBox").constData(), "Package type",
                               {QStringLiteral("development"), QStringLiteral("enterprise"), QStringLiteral("ad-hoc"),
                                QStringLiteral("app-store")}),
                     [sign](TAppModule& App) -> QString& { return sign(App).PackageType; },
                     QStringLiteral("development"));
    QPlainTextEdit* flags =
      AddCodeBox(group, name("BuildFlagsMemo").constData(), OptionText("Build flags (one per line)"), TSynLanguage::None);
    page.Row(group, OptionText("Build flags (one per line)"), flags);
    // The member is a list of strings while the editor holds one text, so this binding converts
    // both ways: the getter joins the flags with line breaks and the setter splits the text again.
    FFields.Memo(
      flags, [sign](TAppModule& App) { return sign(App).BuildFlags.join(QLatin1Char('\n')); },
      [sign](TAppModule& App, const QString& Text) {
        // Splitting "a", "b" and a closing line break gives "a", "b" and an empty string, which is
        // then removed, leaving two flags. An empty editor splits into one empty string and so
        // becomes an empty list. Just one empty string is dropped at the end; blank lines in the
        // middle remain as empty flags.
        QStringList lines = Text.split(QLatin1Char('\n'));
        // A line break ends the last line; it does not start another.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
          lines.removeLast();
        sign(App).BuildFlags = lines;
      });
  };
  signing("Signing for Debug", "CordovaIOSDebug", &TCordovaIOS::DebugSign);
  signing("Signing for Release", "CordovaIOSRelease", &TCordovaIOS::ReleaseSign);
  return page.Finish();
}

// Sub pages for general settings, scripts, the window settings as JSON, and signing for Windows
// and macOS. Both signing parts use a local lambda with a pointer to member, as on the iOS page,
// but here the sub page is opened once outside the lambda and holds several groups.
QWidget* TAppOptionsDockForm::CreateCordovaElectronPage()
{
  TOptionPage page("CordovaElectronPage", "Apache Cordova Electron");
  page.SubPage("General");
  QGroupBox* general = page.Group("General");
  FFields.Text(page.Edit(general, "CordovaElectronCordovaVersionEdit", "Cordova version"),
               APP_MEMBER(CordovaOptions.Electron.CordovaVersion));

  page.SubPage("Batch files");
  // Electron has its own batch and shell members, recognised by their Electron ending, so its
  // scripts are independent of those for Android and iOS.
  AddScriptBoxes(page, "Batch files", "CordovaElectronBatch", TSynLanguage::Bat,
                 APP_MEMBER(CordovaOptions.Config.BatchStartElectron), APP_MEMBER(CordovaOptions.Config.BatchAfterElectron),
                 APP_MEMBER(CordovaOptions.Config.BatchEndElectron));
  page.SubPage("Shell files");
  AddScriptBoxes(page, "Shell files", "CordovaElectronShell", TSynLanguage::UnixShellScript,
                 APP_MEMBER(CordovaOptions.Config.ShellStartElectron), APP_MEMBER(CordovaOptions.Config.ShellAfterElectron),
                 APP_MEMBER(CordovaOptions.Config.ShellEndElectron));

  page.SubPage("Settings");
  QGroupBox* settings = page.Group("Settings");
  QPlainTextEdit* json = AddCodeBox(settings, "CordovaElectronSettingsMemo", OptionText("JSON"), TSynLanguage::Json);
  page.Row(settings, OptionText("JSON"), json);
  FFields.Memo(json, APP_MEMBER(CordovaOptions.Electron.SettingsJson));
  auto* sample = new QPushButton(OptionText("Load config sample"), settings);
  sample->setObjectName(QStringLiteral("CordovaElectronLoadSampleButton"));
  page.Row(settings, sample);
  // Captures the editor pointer by value, since the local variable is gone when the button is
  // clicked.
  connect(sample, &QPushButton::clicked, this, [json] {
    const QString path = Shared::TProgramPaths::GetDefaultElectronSettingJsonPath();
    // isFile is false for a missing path and for a folder alike. The return comes before the
    // editor is touched, so the JSON already typed stays in place.
    if (!QFileInfo(path).isFile()) {
      MessageDlg().ShowError(QStringLiteral("Missing JSON settings sample file. Please, reinstall Quorvel Vantaro!"));
      return;
    }
    // Replaces the whole text without asking, and setPlainText also resets the undo history, so
    // the earlier settings cannot be brought back with undo.
    json->setPlainText(Shared::TSysUtils::GetFileContents(path));
  });
  QPushButton* docs = LinkButton(settings, "CordovaElectronDocsButton", "Electron's Docs - BrowserWindow Options");
  connect(docs, &QPushButton::clicked, this, [this] { ShellOpen(QLatin1String(OWN::ElectronBrowserWindowDocs)); });

  page.SubPage("Signing for Windows");
  // Returns the group together with its fields: the caller needs the group to put the copy link
  // below the fields, and the fields to connect that link.
  const auto windowsSigning = [this, &page](const char* Caption, const char* Prefix,
                                            TCordovaElectronWindowsSign TCordovaElectron::*Sign) {
    QGroupBox* group = page.Group(Caption);
    const auto name = [Prefix](const char* Suffix) -> QByteArray { return QByteArray(Prefix) + Suffix; };
    const auto sign = [Sign](TAppModule& App) -> TCordovaElectronWindowsSign& {
      return App.CordovaOptions.Electron.*Sign;
    };
    // The order, certificate path and then password, is the same for debug and release because
    // both calls run this code. The copy links depend on that.
    QList<QLineEdit*> fields;
    fields << AddProjectPathField(page, group, name("CertificateFilePathEdit").constData(), "Certificate (PFX) file path",
                                  TFileKind::Certificate,
                                  [sign](TAppModule& App) -> QString& { return sign(App).CertificateFilePath; });
    QLineEdit* password = page.Edit(group, name("CertificatePasswordEdit").constData(), "Certificate password");
    FFields.Text(password, [sign](TAppModule& App) -> QString& { return sign(App).CertificatePassword; });
    fields << password;
    return std::pair(group, fields);
  };
  // The debug group gets its fields and its link before the release group is created, which keeps
  // the link directly under the fields it fills.
  const auto [windowsDebug, windowsDebugFields] =
    windowsSigning("Debug", "CordovaElectronWindowsDebug", &TCordovaElectron::DebugWindowsSign);
  QPushButton* copyFromRelease = LinkButton(windowsDebug, "CordovaElectronCopyFromReleaseButton", "Copy from Release");
  const auto [windowsRelease, windowsReleaseFields] =
    windowsSigning("Release", "CordovaElectronWindowsRelease", &TCordovaElectron::ReleaseWindowsSign);
  QPushButton* copyFromDebug = LinkButton(windowsRelease, "CordovaElectronCopyFromDebugButton", "Copy from Debug");
  // The lists are captured under new names because they come from structured bindings, which a
  // lambda cannot capture directly before C++20. The names also show the direction: from the
  // release fields to the debug fields.
  connect(copyFromRelease, &QPushButton::clicked, this,
          [this, from = windowsReleaseFields, to = windowsDebugFields] { CopySigning(from, to); });
  connect(copyFromDebug, &QPushButton::clicked, this,
          [this, from = windowsDebugFields, to = windowsReleaseFields] { CopySigning(from, to); });

  page.SubPage("Signing for MacOS");
  // Builds one group of text fields from a table and binds each to a member of the chosen signing
  // settings. Requirements tells whether the group has a field for the requirements file. Unlike
  // the Windows groups these have no copy links, so no list of fields is returned.
  const auto macSigning = [this, &page](const char* Caption, const char* Prefix,
                                        TCordovaElectronMacSign TCordovaElectron::*Sign, bool Requirements) {
    QGroupBox* group = page.Group(Caption);
    const auto sign = [Sign](TAppModule& App) -> TCordovaElectronMacSign& { return App.CordovaOptions.Electron.*Sign; };
    // One field of the group: the end of its object name, its caption and the member it edits. A
    // further text setting needs just another entry in rows.
    struct TRow
    {
      const char* Name;
      const char* Caption;
      QString TCordovaElectronMacSign::*Member;
    };
    const TRow rows[] = {{"EntitlementsEdit", "Entitlements file", &TCordovaElectronMacSign::Entitlements},
                         {"EntitlementsInheritEdit", "Entitlements inherit file", &TCordovaElectronMacSign::EntitlementsInherit},
                         {"IdentityEdit", "Identity (name of the certificate)", &TCordovaElectronMacSign::Identity},
                         {"RequirementsEdit", "Requirements file", &TCordovaElectronMacSign::Requirements},
                         {"ProvisioningFileEdit", "Provisioning profile file", &TCordovaElectronMacSign::ProvisioningFile}};
    for (const TRow& row : rows) {
      // Compares the member pointer, not the caption, so rewording the table cannot break the
      // test. With Requirements false the group has four fields instead of five.
      if (!Requirements && row.Member == &TCordovaElectronMacSign::Requirements)
        continue;
      // A named array, so that it outlives the call below. For the identity row of the debug group
      // it holds "CordovaElectronMacDebugIdentityEdit".
      const QByteArray name = QByteArray(Prefix) + row.Name;
      // The member pointer is copied into the accessor. Capturing row by reference would leave it
      // pointing into the local table, which is gone once the lambda has returned.
      FFields.Text(page.Edit(group, name.constData(), row.Caption),
                   [sign, member = row.Member](TAppModule& App) -> QString& { return sign(App).*member; });
    }
  };
  macSigning("Debug", "CordovaElectronMacDebug", &TCordovaElectron::DebugMacOsSign, true);
  macSigning("Release", "CordovaElectronMacRelease", &TCordovaElectron::ReleaseMacOsSign, true);
  // The store build has signing settings of its own and is the one group without the requirements
  // field.
  macSigning("Store", "CordovaElectronMacStore", &TCordovaElectron::StoreMacOsSign, false);
  return page.Finish();
}

} // namespace Vantaro::Designtime
