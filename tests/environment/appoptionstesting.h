/*
 * Supplies a table of control names and values, the fixtures those values rely on, and the helpers
 * that put a value into a control and read it back. A row is used by finding its control with
 * Field, passing it to GiveValue, which first calls Reveal, and comparing the row's value with
 * what ShownValue returns. The project files, themes and plug-ins must be on disk first, because
 * GiveValue picks the browse route by looking for the file and can choose list entries only if
 * they are listed. The scripted sidebar dialog must be installed before the sidebar items are
 * given. Its answer is the one piece of mutable state the helpers share.
 */
#pragma once

// The app options panel driven as a person uses it: every field of every
// page given a value through its control (typing, clicks, the browse
// dialogs), and read back. Shared by the panel's tests and the project the
// platform tools judge.

#include "designtime/panels/appdockhost.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/shell/appsmodule.h"
#include "designtime/shell/optionspanel.h"
#include "environment/apppanelstesting.h"
#include "environment/mainwindowtesting.h"
#include "shared/graphicutils.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVariant>

// Readable values in the failure messages.
inline void PrintTo(const QString& Text, std::ostream* Stream) { *Stream << '"' << Text.toStdString() << '"'; }

// Both PrintTo overloads stand in the global namespace, beside QString and QVariant, because
// googletest finds them by argument-dependent lookup. A string list is joined by hand, since
// QVariant::toString gives an empty text for a list that does not have exactly one entry. The type
// name tells apart values that print alike: the two themes give "Ocean | Sunset (QStringList)",
// and a text 42 differs visibly from the number 42.
inline void PrintTo(const QVariant& Value, std::ostream* Stream)
{
  *Stream << (Value.typeId() == QMetaType::QStringList ? Value.toStringList().join(QStringLiteral(" | "))
                                                        : Value.toString())
               .toStdString()
          << " (" << Value.typeName() << ")";
}

namespace Vantaro::Tests {

// One field of the panel (its control's object name) and the value the
// user gives it: a text, a Boolean (check box; a radio button is clicked),
// a number, the entry of a list, a colour "#rrggbb", the selected (or, for
// the plug-ins, checked) entries of a list box. A path of the project is
// chosen through its browse button.
struct TFieldValue
{
  // Must equal the control's objectName exactly, as Field looks it up with findChild. GiveValue
  // also derives the browse button's name from it.
  const char* Control;
  // Its type has to suit the control, because ShownValue answers with a fixed type for each kind:
  // bool for a checkable button, int for a spin box, QStringList for a list box, and a text for
  // line edits, memos, combo boxes and colours.
  QVariant Value;
};

// Every field of every page with a value other than a new app's, chosen so
// that the platform tools accept the compiled app.
inline const QList<TFieldValue>& EveryField()
{
  // Built once, on the first call, and handed out by reference afterwards. Some rows depend on
  // each other or on the fixtures: the default theme "Sunset" is also among the chosen themes, and
  // the images/ and keys/ paths name files that WriteProjectFiles creates. Change such a value in
  // both places. Radio buttons are given true, since a click cannot switch off a checked button of
  // an exclusive group.
  static const QList<TFieldValue> Table = {
    // Interface
    {"IconFilePathEdit", QStringLiteral("images/icon.png")},
    {"ScaleCheckBox", false},
    {"MaxWidthEdit", 1200},
    {"MaxHeightEdit", 900},
    {"WidthEdit", 400},
    {"HeightEdit", 720},
    {"RightToLeftRadioButton", true},
    {"ThemesListBox", QStringList{QStringLiteral("Ocean"), QStringLiteral("Sunset")}},
    {"DefaultThemeListBox", QStringList{QStringLiteral("Sunset")}},
    {"ThemeColorComboBox", QStringLiteral("dark")},
    // Information
    {"AppIDEdit", QStringLiteral("com.example.options")},
    {"AppNameEdit", QStringLiteral("Options Shop")},
    {"AppDescriptionEdit", QStringLiteral("Every option set in the panel")},
    {"AppVersionEdit", QStringLiteral("2.3.4")},
    {"AppShortNameEdit", QStringLiteral("OptShop")},
    {"BuildNumberEdit", 42},
    {"AutoincrementCheckBox", true},
    {"AppLanguageCodeEdit", QStringLiteral("es")},
    {"AppLanguageNameEdit", QStringLiteral("Spanish")},
    {"AuthorNameEdit", QStringLiteral("Ada Tester")},
    {"AuthorEmailEdit", QStringLiteral("ada@example.com")},
    {"AuthorUrlEdit", QStringLiteral("https://example.com/ada")},
    // App plugins
    {"AppPluginsListBox", QStringList{QStringLiteral("Testware - Gauge")}},
    // Sidebar
    {"SidebarHeaderEdit", QStringLiteral("Menu")},
    {"SidebarImageUrlEdit", QStringLiteral("app/images/icon.png")},
    {"SidebarHeaderKindComboBox", QStringLiteral("success")},
    {"SidebarHeaderAlignComboBox", QStringLiteral("center")},
    {"SidebarItemsEdit", QStringLiteral("[{\"text\":\"Home\",\"icon\":\"bi bi-house\"}]")},
    {"SidebarDirectionComboBox", QStringLiteral("right")},
    // Metatags and style
    {"IncludeAppInfoMetaTagsCheckBox", false},
    {"MetatagsMemo", QStringLiteral("<meta name=\"robots\" content=\"noindex\">\n<meta name=\"rating\" content=\"general\">")},
    {"StyleMemo", QStringLiteral("body {\n  color: #333333;\n}")},
    // Build programs
    {"BeforeBuildExecEdit", QStringLiteral("echo before")},
    {"AfterBuildExecEdit", QStringLiteral("echo after")},
    // WebApp and web extension
    {"WebappCreateManifestCheckBox", true},
    {"WebappFullscreenCheckBox", true},
    {"ProWebAppCreateManifestCheckBox", true},
    {"ProWebAppDisplayComboBox", QStringLiteral("Minimal UI")},
    {"ProWebAppOrientationComboBox", QStringLiteral("Landscape")},
    {"ProWebAppThemeColorBox", QStringLiteral("#336699")},
    {"ProWebAppBgColorBox", QStringLiteral("#fafafa")},
    {"WebExtCreateManifestCheckBox", true},
    // Cordova: general
    {"CordovaCreateConfigCheckBox", true},
    {"CordovaFilePluginCheckBox", true},
    {"CordovaDevicePluginCheckBox", true},
    {"CordovaDialogsPluginCheckBox", true},
    {"CordovaVibrationPluginCheckBox", true},
    {"CordovaCameraPluginCheckBox", true},
    {"CordovaInAppBrowserPluginCheckBox", true},
    {"CordovaGeolocationPluginCheckBox", true},
    {"CordovaBatteryStatusPluginCheckBox", true},
    {"CordovaNetworkInformationPluginCheckBox", true},
    {"CordovaStatusBarPluginCheckBox", true},
    {"CordovaScreenOrientationPluginCheckBox", true},
    {"CordovaMediaCapturePluginCheckBox", true},
    {"CordovaMediaPluginCheckBox", true},
    {"CordovaElectronCheckBox", true},
    {"CordovaIOSCheckBox", true},
    {"CordovaAndroidCheckBox", true},
    {"CordovaShellEOLCRRadioButton", true},
    {"CordovaCustomPluginsMemo", QStringLiteral("cordova-plugin-example-one\ncordova-plugin-example-two")},
    // Cordova: configuration
    {"CordovaFullscreenCheckBox", true},
    {"CordovaDisallowOverScrollCheckBox", true},
    {"CordovaOrientationComboBox", QStringLiteral("Fixed to landscape")},
    {"CordovaStatusBarStyleComboBox", QStringLiteral("lightcontent")},
    {"CordovaStatusBarBgColorBox", QStringLiteral("#123456")},
    {"CordovaStatusBarOverlayCheckBox", true},
    {"CordovaExtraXMLMemo", QStringLiteral("<preference name=\"BackgroundColor\" value=\"0xff123456\" />")},
    // Cordova: tools paths
    {"CordovaJavaHomeEdit", QStringLiteral("/opt/java/")},
    {"CordovaAntHomeEdit", QStringLiteral("/opt/ant/")},
    {"CordovaAndroidHomeEdit", QStringLiteral("/opt/android-sdk/")},
    // Cordova: splash screen
    {"CordovaSplashDurationEdit", 2500},
    {"CordovaSplashImageEdit", QStringLiteral("images/splash.png")},
    {"CordovaDarkSplashImageEdit", QStringLiteral("images/splash-dark.png")},
    {"CordovaSpinnerColorBox", QStringLiteral("#ff8800")},
    {"CordovaSplashBgColorBox", QStringLiteral("#224466")},
    {"CordovaSplashWidthEdit", 200},
    {"CordovaSplashHeightEdit", 320},
    {"CordovaShowSpinnerCheckBox", false},
    {"CordovaFadeInOutCheckBox", false},
    // Cordova: Android
    {"CordovaAndroidKeepRunningCheckBox", false},
    {"CordovaAndroidShowTitleCheckBox", true},
    {"CordovaAndroidVersionCodeEdit", 7},
    {"CordovaAndroidAppIDEdit", QStringLiteral("com.example.options.android")},
    {"CordovaAndroidMinSdkComboBox", QStringLiteral("Android 8.0 Oreo (API level 26)")},
    {"CordovaAndroidTargetSdkComboBox", QStringLiteral("Android 15 (API level 35)")},
    {"CordovaAndroidCordovaVersionEdit", QStringLiteral("14.0.1")},
    {"CordovaAndroidSplashAspectRatioCheckBox", false},
    {"CordovaAndroidBatchStartMemo", QStringLiteral("echo android start")},
    {"CordovaAndroidBatchAfterMemo", QStringLiteral("echo android after")},
    {"CordovaAndroidBatchEndMemo", QStringLiteral("echo android end")},
    {"CordovaAndroidDebugKeyStoreFilePathEdit", QStringLiteral("keys/debug.jks")},
    {"CordovaAndroidDebugKeyStorePasswordEdit", QStringLiteral("debug-store")},
    {"CordovaAndroidDebugPrivateKeyAliasEdit", QStringLiteral("debug-key")},
    {"CordovaAndroidDebugPrivateKeyPasswordEdit", QStringLiteral("debug-pass")},
    {"CordovaAndroidDebugPackageTypeComboBox", QStringLiteral("App Bundle file")},
    {"CordovaAndroidReleaseKeyStoreFilePathEdit", QStringLiteral("keys/release.jks")},
    {"CordovaAndroidReleaseKeyStorePasswordEdit", QStringLiteral("release-store")},
    {"CordovaAndroidReleasePrivateKeyAliasEdit", QStringLiteral("release-key")},
    {"CordovaAndroidReleasePrivateKeyPasswordEdit", QStringLiteral("release-pass")},
    {"CordovaAndroidReleasePackageTypeComboBox", QStringLiteral("APK file")},
    {"CordovaAndroidBackgroundIconEdit", QStringLiteral("images/background.png")},
    {"CordovaAndroidForegroundIconEdit", QStringLiteral("images/foreground.png")},
    // Cordova: iOS
    {"CordovaIOSBundleVersionEdit", QStringLiteral("2.3.4")},
    {"CordovaIOSDeploymentTargetEdit", QStringLiteral("14.0")},
    {"CordovaIOSTargetDeviceComboBox", QStringLiteral("handset")},
    {"CordovaIOSAppIDEdit", QStringLiteral("com.example.options.ios")},
    {"CordovaIOSCordovaVersionEdit", QStringLiteral("7.1.1")},
    {"CordovaIOSUseWKWebViewCheckBox", false},
    {"CordovaIOSBatchStartMemo", QStringLiteral("echo ios batch start")},
    {"CordovaIOSBatchAfterMemo", QStringLiteral("echo ios batch after")},
    {"CordovaIOSBatchEndMemo", QStringLiteral("echo ios batch end")},
    {"CordovaIOSShellStartMemo", QStringLiteral("echo ios shell start")},
    {"CordovaIOSShellAfterMemo", QStringLiteral("echo ios shell after")},
    {"CordovaIOSShellEndMemo", QStringLiteral("echo ios shell end")},
    {"CordovaIOSDebugCodeIdentityEdit", QStringLiteral("iPhone Developer")},
    {"CordovaIOSDebugDevelopmentTeamEdit", QStringLiteral("TEAM123456")},
    {"CordovaIOSDebugPackageTypeComboBox", QStringLiteral("ad-hoc")},
    {"CordovaIOSDebugBuildFlagsMemo", QStringLiteral("-quiet\n-allowProvisioningUpdates")},
    {"CordovaIOSReleaseCodeIdentityEdit", QStringLiteral("iPhone Distribution")},
    {"CordovaIOSReleaseDevelopmentTeamEdit", QStringLiteral("TEAM654321")},
    {"CordovaIOSReleasePackageTypeComboBox", QStringLiteral("enterprise")},
    {"CordovaIOSReleaseBuildFlagsMemo", QStringLiteral("CODE_SIGN_STYLE=Manual")},
    // Cordova: Electron
    {"CordovaElectronCordovaVersionEdit", QStringLiteral("4.0.0")},
    {"CordovaElectronBatchStartMemo", QStringLiteral("echo electron batch start")},
    {"CordovaElectronBatchAfterMemo", QStringLiteral("echo electron batch after")},
    {"CordovaElectronBatchEndMemo", QStringLiteral("echo electron batch end")},
    {"CordovaElectronShellStartMemo", QStringLiteral("echo electron shell start")},
    {"CordovaElectronShellAfterMemo", QStringLiteral("echo electron shell after")},
    {"CordovaElectronShellEndMemo", QStringLiteral("echo electron shell end")},
    {"CordovaElectronSettingsMemo", QStringLiteral("{\n  \"browserWindow\": {\n    \"width\": 900,\n    \"height\": 700\n  }\n}")},
    {"CordovaElectronWindowsDebugCertificateFilePathEdit", QStringLiteral("keys/debug.pfx")},
    {"CordovaElectronWindowsDebugCertificatePasswordEdit", QStringLiteral("debug-cert")},
    {"CordovaElectronWindowsReleaseCertificateFilePathEdit", QStringLiteral("keys/release.pfx")},
    {"CordovaElectronWindowsReleaseCertificatePasswordEdit", QStringLiteral("release-cert")},
    {"CordovaElectronMacDebugEntitlementsEdit", QStringLiteral("mac/debug.plist")},
    {"CordovaElectronMacDebugEntitlementsInheritEdit", QStringLiteral("mac/debug-inherit.plist")},
    {"CordovaElectronMacDebugIdentityEdit", QStringLiteral("Developer ID Debug")},
    {"CordovaElectronMacDebugRequirementsEdit", QStringLiteral("mac/debug.rqset")},
    {"CordovaElectronMacDebugProvisioningFileEdit", QStringLiteral("mac/debug.provisionprofile")},
    {"CordovaElectronMacReleaseEntitlementsEdit", QStringLiteral("mac/release.plist")},
    {"CordovaElectronMacReleaseEntitlementsInheritEdit", QStringLiteral("mac/release-inherit.plist")},
    {"CordovaElectronMacReleaseIdentityEdit", QStringLiteral("Developer ID Release")},
    {"CordovaElectronMacReleaseRequirementsEdit", QStringLiteral("mac/release.rqset")},
    {"CordovaElectronMacReleaseProvisioningFileEdit", QStringLiteral("mac/release.provisionprofile")},
    {"CordovaElectronMacStoreEntitlementsEdit", QStringLiteral("mac/store.plist")},
    {"CordovaElectronMacStoreEntitlementsInheritEdit", QStringLiteral("mac/store-inherit.plist")},
    {"CordovaElectronMacStoreIdentityEdit", QStringLiteral("3rd Party Mac Developer")},
    {"CordovaElectronMacStoreProvisioningFileEdit", QStringLiteral("mac/store.provisionprofile")},
    // Capacitor
    {"CapacitorCreateConfigCheckBox", true},
    {"CapacitorIOSCheckBox", true},
    {"CapacitorAndroidCheckBox", true},
    {"CapacitorDevicePluginCheckBox", true},
    {"CapacitorInAppBrowserPluginCheckBox", true},
    {"CapacitorScreenOrientationPluginCheckBox", true},
    {"CapacitorDialogsPluginCheckBox", true},
    {"CapacitorSystemBarsPluginCheckBox", true},
    {"CapacitorCustomPluginsMemo", QStringLiteral("@example/capacitor-one")},
    {"CapacitorJSONConfigurationMemo",
     QStringLiteral("{\n  \"appId\": \"_APP_ID_\",\n  \"appName\": \"_APP_NAME_\",\n  \"webDir\": \"www\",\n"
                    "  \"loggingBehavior\": \"none\",\n  \"android\": {\n    _SIGNING_OPTIONS_\n"
                    "    \"allowMixedContent\": false\n  }\n}")},
    {"CapacitorSplashImageEdit", QStringLiteral("images/splash.png")},
    {"CapacitorDarkSplashImageEdit", QStringLiteral("images/splash-dark.png")},
    {"CapacitorAndroidVersionCodeEdit", QStringLiteral("2.3.4")},
    {"CapacitorAndroidCapacitorVersionEdit", QStringLiteral("7.4.0")},
    {"CapacitorAndroidBatchStartMemo", QStringLiteral("echo capacitor android start")},
    {"CapacitorAndroidBatchAfterMemo", QStringLiteral("echo capacitor android after")},
    {"CapacitorAndroidBatchEndMemo", QStringLiteral("echo capacitor android end")},
    {"CapacitorAndroidBuildKeyStoreFilePathEdit", QStringLiteral("keys/release.jks")},
    {"CapacitorAndroidBuildKeyStorePasswordEdit", QStringLiteral("cap-store")},
    {"CapacitorAndroidBuildPrivateKeyAliasEdit", QStringLiteral("cap-key")},
    {"CapacitorAndroidBuildPrivateKeyPasswordEdit", QStringLiteral("cap-pass")},
    {"CapacitorAndroidBuildPackageTypeComboBox", QStringLiteral("App Bundle file")},
    {"CapacitorAndroidBackgroundIconEdit", QStringLiteral("images/background.png")},
    {"CapacitorAndroidForegroundIconEdit", QStringLiteral("images/foreground.png")},
    {"CapacitorIOSCapacitorVersionEdit", QStringLiteral("7.4.0")},
    {"CapacitorIOSBatchStartMemo", QStringLiteral("echo capacitor ios batch start")},
    {"CapacitorIOSBatchAfterMemo", QStringLiteral("echo capacitor ios batch after")},
    {"CapacitorIOSBatchEndMemo", QStringLiteral("echo capacitor ios batch end")},
    {"CapacitorIOSShellStartMemo", QStringLiteral("echo capacitor ios shell start")},
    {"CapacitorIOSShellAfterMemo", QStringLiteral("echo capacitor ios shell after")},
    {"CapacitorIOSShellEndMemo", QStringLiteral("echo capacitor ios shell end")},
  };
  return Table;
}

// The files the table's paths name, below the project folder Dir: square
// PNG pictures and stand-ins for key stores and certificates.
inline void WriteProjectFiles(const QString& Dir)
{
  // Both folders must exist before the loops below, as neither QImage::save nor QFile::open
  // creates a missing folder. Dir has to be the same folder that GiveValue later receives as
  // ProjectDir.
  QDir().mkpath(Dir + QStringLiteral("/images"));
  QDir().mkpath(Dir + QStringLiteral("/keys"));
  // Base names of the pictures, each becoming images/<name>.png. They match the images/ paths in
  // the table; a new path there needs an entry here, or GiveValue will type the path instead of
  // choosing it through the browse button. The differing colours keep the pictures
  // distinguishable.
  const std::pair<const char*, QRgb> pictures[] = {{"icon", qRgb(40, 90, 200)},
                                                   {"splash", qRgb(240, 240, 240)},
                                                   {"splash-dark", qRgb(20, 20, 20)},
                                                   {"background", qRgb(30, 160, 90)},
                                                   {"foreground", qRgb(250, 250, 250)}};
  for (const auto& [name, colour] : pictures) {
    QImage picture(512, 512, QImage::Format_RGB32);
    picture.fill(colour);
    // EXPECT rather than ASSERT: a failed write is reported and the remaining files are still
    // attempted.
    EXPECT_TRUE(picture.save(Dir + QStringLiteral("/images/") + QLatin1String(name) + QStringLiteral(".png")));
  }
  for (const char* key : {"debug.jks", "release.jks", "debug.pfx", "release.pfx"}) {
    // The file object lives for one pass of the loop; its destructor flushes and closes it, so the
    // content is on disk before the next one is opened.
    QFile file(Dir + QStringLiteral("/keys/") + QLatin1String(key));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a real key");
  }
}

// Two installed themes (one with its right-to-left companion) and the test
// plug-ins "Testware - Gauge" (compiles) and "Acme - Chart" (a vendor address
// and described components), in the user folder of the test's HOME.
inline void InstallThemesAndPlugin()
{
  // The names below are appended without a separator, so this path has to end in a slash; the same
  // holds for the plug-ins path further down. HOME must already point at the test's own folder
  // when this runs, because opening with WriteOnly replaces a theme file of the same name.
  const QString themes = Shared::TProgramPaths::GetUserThemesDirPath();
  QDir().mkpath(themes);
  // Three files but two themes, since sunset.rtl.css goes with sunset.css. The table picks them as
  // "Ocean" and "Sunset".
  for (const char* name : {"ocean.css", "sunset.css", "sunset.rtl.css"}) {
    QFile file(themes + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(":root { --theme: 1; }\n");
  }
  // VANTARO_SOURCE_DIR is a string literal from the build and is joined to the path by the
  // preprocessor and compiler, so the plug-ins come from the source tree whatever the working
  // directory is. The table checks "Testware - Gauge" alone, which leaves the second plug-in as an
  // entry that must stay unchecked.
  EXPECT_TRUE(Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/tests/data/pluginscompile/plugins/Testware"),
                                               Shared::TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("Testware")));
  EXPECT_TRUE(Shared::TSysUtils::CopyDirectory(QStringLiteral(VANTARO_SOURCE_DIR "/tests/data/plugins/catalogue/acme/chart"),
                                               Shared::TProgramPaths::GetUserPluginsDirPath() + QStringLiteral("acme/chart")));
}

// What the sidebar items dialog answers; a stand-in for the dialog is
// installed by UseScriptedSidebarItemsDialog.
inline QString& SidebarItemsAnswer()
{
  // A static inside an inline function is one object for the whole program, so test sources that
  // include this header share it. It starts empty and keeps the last answer until another is
  // assigned, also from one test to the next.
  static QString Answer;
  return Answer;
}

// Call this before GiveValue reaches SidebarItemsEdit, otherwise the click there goes to whatever
// editor is installed at that time. The setter belongs to the class, so the replacement is not
// tied to one panel.
inline void UseScriptedSidebarItemsDialog()
{
  // The lambda captures nothing and reads the answer when the dialog is asked for, so it can be
  // installed once and serve different answers later.
  Designtime::TAppOptionsDockForm::SetSidebarItemsEditor([](QWidget*, QString& Json) {
    Json = SidebarItemsAnswer();
    return true;
  });
}

// Brings the page (and sub-page) of Control into view, as a click on its
// tree node and its tab would.
inline void Reveal(Designtime::TAppOptionsDockForm& Panel, QWidget* Control)
{
  // Climbs from the control towards the panel and switches each level it passes, so a tab nested
  // inside a page is handled in the same walk, inner level first. A null Control, or one outside
  // the panel, simply ends the loop when the parents run out.
  for (QWidget* widget = Control; widget && widget != &Panel; widget = widget->parentWidget()) {
    QWidget* parent = widget->parentWidget();
    // The direct child of the page control is the page itself, so its index there is the page to
    // select.
    if (parent == Panel.PageControl())
      Panel.SelectPage(Panel.PageControl()->indexOf(widget));
    // QTabWidget keeps its pages in an inner stacked widget, so a page's tab widget is its
    // grandparent, not its parent. The indexOf test then rules out other widgets at that depth,
    // for which it returns -1.
    if (auto* tabs = parent ? qobject_cast<QTabWidget*>(parent->parentWidget()) : nullptr)
      if (tabs->indexOf(widget) >= 0)
        tabs->setCurrentWidget(widget);
  }
  // Lets the pending show and layout events run, so that the control has its position and can take
  // focus before keys or clicks are sent.
  QCoreApplication::processEvents();
}

// A missing control is reported by name but null is still returned, as EXPECT does not leave the
// function. Reveal and ShownValue tolerate null; GiveValue does not, so check the result before
// passing it there.
inline QWidget* Field(Designtime::TAppOptionsDockForm& Panel, const char* Name)
{
  auto* widget = Panel.findChild<QWidget*>(QLatin1String(Name));
  EXPECT_NE(widget, nullptr) << Name;
  return widget;
}

// An entry of a check list (it carries a check state).
inline bool IsCheckable(const QListWidgetItem* Item) { return Item->data(Qt::CheckStateRole).isValid(); }

// The value a control shows, in the table's terms.
inline QVariant ShownValue(QWidget* Control)
{
  // The casts are tried in turn and the first match decides. A null control fails each of them and
  // ends at the invalid variant on the last line.
  if (auto* edit = qobject_cast<QLineEdit*>(Control))
    return edit->text();
  // Covers check boxes and radio buttons alike. A plain push button is not checkable and falls
  // through to the later tests.
  if (auto* box = qobject_cast<QAbstractButton*>(Control); box && box->isCheckable())
    return box->isChecked();
  if (auto* spin = qobject_cast<QSpinBox*>(Control))
    return spin->value();
  if (auto* combo = qobject_cast<QComboBox*>(Control))
    return combo->currentText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(Control))
    return memo->toPlainText();
  if (auto* colour = qobject_cast<Designtime::TColorBox*>(Control))
    return Shared::TGraphicUtils::ColorToHtml(colour->Color());
  // Entries are collected in the order of the list, not the order of choosing. As QStringList
  // compares in order, the table must name them in list order: "Ocean" before "Sunset" if the list
  // shows them so.
  if (auto* list = qobject_cast<QListWidget*>(Control)) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      // In a check list the tick counts and the selection is ignored; in other lists the selection
      // is the value.
      const bool chosen = IsCheckable(item) ? item->checkState() == Qt::Checked : item->isSelected();
      if (chosen)
        entries.append(item->text());
    }
    return entries;
  }
  // An unsupported kind of control gives an invalid variant, which does not equal a value of the
  // table.
  return {};
}

// Types, clicks or chooses Value into the control as the user would.
inline void GiveValue(Designtime::TAppOptionsDockForm& Panel, QWidget* Control, const QVariant& Value,
                      const QString& ProjectDir)
{
  // Comes first because a widget on a hidden page cannot take the focus that the typing below
  // relies on.
  Reveal(Panel, Control);
  const QString name = Control->objectName();
  if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
    // This field is filled through its button and not typed into, so it must be caught before the
    // general handling of line edits. The answer is stored ahead of the click because the scripted
    // dialog reads it during the click.
    if (name == QLatin1String("SidebarItemsEdit")) {
      // The sidebar items dialog (see SidebarItemsAnswer) answers with the items.
      SidebarItemsAnswer() = Value.toString();
      QTest::mouseClick(Panel.findChild<QPushButton*>(QStringLiteral("SidebarItemsButton")), Qt::LeftButton);
      return;
    }
    // "CordovaSplashImageEdit" leads to "CordovaSplashImageBrowseButton". The name is copied first
    // because replace changes the string in place. A field without such a button gives null and is
    // typed.
    auto* browse = Panel.findChild<QPushButton*>(QString(name).replace(QLatin1String("Edit"), QLatin1String("BrowseButton")));
    const QString projectFile = ProjectDir + QLatin1Char('/') + Value.toString();
    // The file on disk decides the route: "images/splash.png" exists after WriteProjectFiles and
    // is browsed for, while "mac/debug.plist" or "/opt/java/" is not a file below the project and
    // is typed, even if the field has a browse button.
    if (browse && QFileInfo(projectFile).isFile()) {
      // A project file: chosen in the dialog, stored relative to the project.
      TFileDialogScript script({projectFile});
      // The click is delivered synchronously, so the dialog opens and closes while the script
      // object above is still in scope.
      QTest::mouseClick(browse, Qt::LeftButton);
      return;
    }
    // Selecting and deleting the old text makes the value replace it instead of extending it.
    // Focus stays in the edit afterwards, and QLineEdit emits editingFinished only on Return or
    // when focus leaves, so a handler of that signal has not run yet on return.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // A value beyond ASCII is typed as a keyboard that has its letters does.
    TypeText(edit, Value.toString());
    return;
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(Control)) {
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    // Line breaks are sent as the Return key between the lines, so n lines take n - 1 presses:
    // "-quiet\n-allowProvisioningUpdates" is typed as two texts with one Return between them, and
    // a single line needs none.
    const QStringList lines = Value.toString().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0)
        QTest::keyClick(memo, Qt::Key_Return);
      TypeText(memo, lines.at(i));
    }
    return;
  }
  if (auto* colour = qobject_cast<Designtime::TColorBox*>(Control)) {
    // The colour is set directly on the box, without a mouse or a dialog.
    colour->SetColor(Shared::TGraphicUtils::HtmlToColor(Value.toString(), 0));
    return;
  }
  if (auto* box = qobject_cast<QAbstractButton*>(Control); box && box->isCheckable()) {
    // Clicks only when the state differs, since a click on a check box that is already right would
    // undo it. The point lies near the left edge at half height, for example (4, 10) in a box 20
    // pixels high: a check box reacts on its indicator and label, and the centre of a widely
    // stretched one can miss both.
    if (box->isChecked() != Value.toBool())
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    return;
  }
  if (auto* spin = qobject_cast<QSpinBox*>(Control)) {
    spin->setFocus();
    // The digits overwrite the selected number, so no Delete is needed. They arrive one by one:
    // with Qt's default keyboard tracking, 1200 passes through 1, 12 and 120, and valueChanged can
    // fire for those within the range. Digits that would exceed the maximum are refused.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(Value.toInt()));
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    // findText matches the whole entry, including its case. A text that is not in the list gives
    // -1, which leaves the combo without a current entry, so the mistake shows up when the value
    // is read back.
    combo->setCurrentIndex(combo->findText(Value.toString()));
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(Control)) {
    // A wanted entry that the list does not contain is passed over silently here; it is noticed
    // only by comparing with ShownValue.
    const QStringList wanted = Value.toStringList();
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      // Read anew for each entry, because in a single-choice list choosing one entry clears
      // another. If "Sunset" is chosen first, a former default further down is already unselected
      // when its turn comes and is skipped.
      const bool chosen = IsCheckable(item) ? item->checkState() == Qt::Checked : item->isSelected();
      if (chosen == wanted.contains(item->text()))
        continue;
      // The keyboard: Space checks the current entry of a check list, and
      // toggles (or, in a single-choice list, makes) its selection.
      list->setFocus();
      // NoUpdate moves the current entry without touching the selection. The plain call would
      // select the entry by itself, and the Space that follows could then toggle it back.
      list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
      QTest::keyClick(list, Qt::Key_Space);
    }
  }
}

} // namespace Vantaro::Tests
