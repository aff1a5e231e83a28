// The Capacitor pages of the options panel (the app's CapacitorOptions):
// general, configuration, splash screen, Android and iOS.
#include "designtime/panels/appoptionspage.h"
#include "designtime/panels/appoptionspanel.h"
#include "designtime/project/appmodule.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/synhighlighters.h"
#include "shared/exceptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Vantaro::Designtime {

// Builds the option pages by one pattern: a TOptionPage collects groups and editors, the editors
// are bound to members of the app's CapacitorOptions, and Finish gives the widget to return. The
// bindings are made through FFields, or by helpers such as AddProjectPathField and AddScriptBoxes
// that take the member directly. APP_MEMBER names the bound member, so a page holds no option
// values of its own. The JSON configuration is the exception: it has its own read and write
// functions, because its default text needs a comparison before it is stored.
QWidget* TAppOptionsDockForm::CreateCapacitorGeneralPage()
{
  TOptionPage page("CapacitorGeneralPage", "Capacitor General");
  QGroupBox* config = page.Group("Config file");
  QCheckBox* createConfig = page.Check(config, "CapacitorCreateConfigCheckBox", "Create a Capacitor config file");
  FFields.Check(createConfig, APP_MEMBER(CapacitorOptions.CreateConfig));

  // Qt reads a single ampersand in a group title as the mark of a shortcut letter; doubled, it
  // shows as "Batch & Shell".
  QGroupBox* platforms = page.Group("Batch && Shell");
  QCheckBox* ios = page.Check(platforms, "CapacitorIOSCheckBox", "Apple iOS");
  QCheckBox* android = page.Check(platforms, "CapacitorAndroidCheckBox", "Android");
  FFields.Check(ios, APP_MEMBER(CapacitorOptions.Platforms.IOS));
  FFields.Check(android, APP_MEMBER(CapacitorOptions.Platforms.Android));
  // Both platform boxes are tied to the config box of the first group, so that group has to be
  // built before this one.
  ChecksConfigWhenChecked(ios, createConfig);
  ChecksConfigWhenChecked(android, createConfig);

  QGroupBox* plugins = page.Group("Plugins");
  // The new check box goes straight into its binding, since no later line needs a pointer to it.
  FFields.Check(page.Check(plugins, "CapacitorDevicePluginCheckBox", "Device"),
                APP_MEMBER(CapacitorOptions.Plugins.Device));
  FFields.Check(page.Check(plugins, "CapacitorInAppBrowserPluginCheckBox", "InAppBrowser"),
                APP_MEMBER(CapacitorOptions.Plugins.InAppBrowser));
  FFields.Check(page.Check(plugins, "CapacitorScreenOrientationPluginCheckBox", "Screen orientation"),
                APP_MEMBER(CapacitorOptions.Plugins.ScreenOrientation));
  FFields.Check(page.Check(plugins, "CapacitorDialogsPluginCheckBox", "Dialogs"),
                APP_MEMBER(CapacitorOptions.Plugins.Dialogs));
  FFields.Check(page.Check(plugins, "CapacitorSystemBarsPluginCheckBox", "SystemBars"),
                APP_MEMBER(CapacitorOptions.Plugins.SystemBars));
  // The plug-in list is free text, hence no syntax language. The caption is given twice: to the
  // box here and to the row that labels it below.
  QPlainTextEdit* custom =
    AddCodeBox(plugins, "CapacitorCustomPluginsMemo", OptionText("Custom plugins"), TSynLanguage::None);
  page.Row(plugins, OptionText("Custom plugins"), custom);
  FFields.Memo(custom, APP_MEMBER(CapacitorOptions.Plugins.CustomPlugins));
  return page.Finish();
}

// The page has a JSON editor and a button that fills it with the default. The button changes only
// the editor's text; storing is left to the write function given to FFields.Memo.
QWidget* TAppOptionsDockForm::CreateCapacitorConfigurationPage()
{
  TOptionPage page("CapacitorConfigurationPage", "Capacitor Configuration");
  QGroupBox* configuration = page.Group("Configuration");
  QPlainTextEdit* json =
    AddCodeBox(configuration, "CapacitorJSONConfigurationMemo", OptionText("JSON configuration"), TSynLanguage::Json);
  json->setMinimumHeight(300);
  page.Row(configuration, OptionText("JSON configuration"), json);
  FFields.Memo(
    json, [](TAppModule& App) { return App.CapacitorOptions.JSONConfiguration; },
    [](TAppModule& App, const QString& Text) {
      // The editor holds line feeds, the template CR LF: the default text
      // is stored as the template has it, so the project file leaves it out.
      QString value = Text;
      try {
        // The template is read again at each write, and reading it may throw; value already holds
        // the typed text by then, so the assignment after the try block works either way.
        const QString fallback = TCapacitorOptions::DefaultJSONConfiguration();
        // The replacement works on a copy, because replace changes its string in place and
        // fallback must keep its CR LF. With the template "{\r\n}", the editor's "{\n}" matches
        // and "{\r\n}" is stored; "{\n }" differs by one blank and is stored as typed, with its
        // line feed.
        if (QString(fallback).replace(QLatin1String("\r\n"), QLatin1String("\n")) == Text)
          value = fallback;
      } catch (const Shared::EVantaroError&) {
        // No template: the text as typed.
      }
      App.CapacitorOptions.JSONConfiguration = value;
    });
  auto* loadDefault = new QPushButton(OptionText("Load default"), configuration);
  loadDefault->setObjectName(QStringLiteral("CapacitorLoadDefaultButton"));
  page.Row(configuration, loadDefault);
  // Giving the form as context ends the connection when the form or the button is destroyed,
  // whichever goes first.
  connect(loadDefault, &QPushButton::clicked, this, [json] {
    try {
      // The template is fetched before setPlainText runs, so when that throws, the text in the
      // editor stays as it was. On success the whole text is replaced and the editor's undo
      // history is reset, so undo does not bring the earlier text back.
      json->setPlainText(TCapacitorOptions::DefaultJSONConfiguration());
    } catch (const Shared::EVantaroError& E) {
      MessageDlg().ShowError(E.Message());
    }
  });
  return page.Finish();
}

// Both paths are optional members of the same SplashScreen group of options, and
// AddProjectPathField gets the member itself, so no FFields call follows.
QWidget* TAppOptionsDockForm::CreateCapacitorSplashPage()
{
  TOptionPage page("CapacitorSplashPage", "Capacitor Splash");
  QGroupBox* splash = page.Group("Splash screen");
  AddProjectPathField(page, splash, "CapacitorSplashImageEdit", "Splash screen file path", TFileKind::Picture,
                      APP_MEMBER(CapacitorOptions.SplashScreen.ImagePath));
  AddProjectPathField(page, splash, "CapacitorDarkSplashImageEdit", "Dark splash screen file path", TFileKind::Picture,
                      APP_MEMBER(CapacitorOptions.SplashScreen.DarkImagePath));
  return page.Finish();
}

// The page is split by SubPage calls, and the groups and script boxes after a call are meant for
// that part. Moving a block across a SubPage line would therefore move it to another part of the
// page.
QWidget* TAppOptionsDockForm::CreateCapacitorAndroidPage()
{
  TOptionPage page("CapacitorAndroidPage", "Capacitor Android");
  page.SubPage("General");
  QGroupBox* options = page.Group("Options");
  FFields.Text(page.Edit(options, "CapacitorAndroidVersionCodeEdit", "Version code"),
               APP_MEMBER(CapacitorOptions.Android.VersionCode));
  FFields.Text(page.Edit(options, "CapacitorAndroidCapacitorVersionEdit", "Capacitor version"),
               APP_MEMBER(CapacitorOptions.Android.CapacitorVersion));

  page.SubPage("Batch files");
  // The three scripts are told apart by position only: start, after, end. They are stored under
  // CapacitorOptions.Config, not under the Android options.
  AddScriptBoxes(page, "Batch files", "CapacitorAndroidBatch", TSynLanguage::Bat,
                 APP_MEMBER(CapacitorOptions.Config.BatchStartAndroid), APP_MEMBER(CapacitorOptions.Config.BatchAfterAndroid),
                 APP_MEMBER(CapacitorOptions.Config.BatchEndAndroid));

  page.SubPage("Signing");
  QGroupBox* build = page.Group("Build");
  // The signing members also go by position: key store file, its password, key alias, the key's
  // password, package type.
  AddAndroidSigning(page, build, "CapacitorAndroidBuild", APP_MEMBER(CapacitorOptions.Android.BuildSign.KeyStoreFilePath),
                    APP_MEMBER(CapacitorOptions.Android.BuildSign.KeyStorePassword),
                    APP_MEMBER(CapacitorOptions.Android.BuildSign.PrivateKeyAlias),
                    APP_MEMBER(CapacitorOptions.Android.BuildSign.PrivateKeyPassword),
                    APP_MEMBER(CapacitorOptions.Android.BuildSign.PackageType));

  page.SubPage("Adaptative icons");
  QGroupBox* icons = page.Group("Adaptative icons");
  AddProjectPathField(page, icons, "CapacitorAndroidBackgroundIconEdit", "Background icon path", TFileKind::Picture,
                      APP_MEMBER(CapacitorOptions.Android.BackgroundIconPath));
  AddProjectPathField(page, icons, "CapacitorAndroidForegroundIconEdit", "Foreground icon path", TFileKind::Picture,
                      APP_MEMBER(CapacitorOptions.Android.ForegroundIconPath));
  return page.Finish();
}

// Three script boxes are made for batch and three for shell. The two sets need different name
// prefixes and different Config members, or they would share object names and stored text.
QWidget* TAppOptionsDockForm::CreateCapacitorIOSPage()
{
  TOptionPage page("CapacitorIOSPage", "Capacitor iOS");
  page.SubPage("General");
  QGroupBox* general = page.Group("General");
  FFields.Text(page.Edit(general, "CapacitorIOSCapacitorVersionEdit", "Capacitor version"),
               APP_MEMBER(CapacitorOptions.IOS.CapacitorVersion));
  page.SubPage("Batch file");
  AddScriptBoxes(page, "Batch file", "CapacitorIOSBatch", TSynLanguage::Bat, APP_MEMBER(CapacitorOptions.Config.BatchStartIOS),
                 APP_MEMBER(CapacitorOptions.Config.BatchAfterIOS), APP_MEMBER(CapacitorOptions.Config.BatchEndIOS));
  page.SubPage("Shell files");
  AddScriptBoxes(page, "Shell files", "CapacitorIOSShell", TSynLanguage::UnixShellScript,
                 APP_MEMBER(CapacitorOptions.Config.ShellStartIOS), APP_MEMBER(CapacitorOptions.Config.ShellAfterIOS),
                 APP_MEMBER(CapacitorOptions.Config.ShellEndIOS));
  return page.Finish();
}

} // namespace Vantaro::Designtime
