#pragma once

#include "designtime/panels/appoptionfields.h"
#include "shared/optionrules.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vantaro::Designtime {

class TAppMainDockForm;
class TAppModule;
class TOptionPage;
class TSynHighlighter;
enum class TSynLanguage;

// The "[App options]" panel of one app: everything about the app that is
// not a view (identity, size and look, themes, plug-ins, sidebar, metadata,
// inline style, build programs, manifests, the Cordova and Capacitor build
// options) on 21 pages, picked in a tree.
//
// The panel works on copies (see TOptionFields): it is filled from the app
// at its first showing, fills again the fields nobody edited each time it
// shows and whenever the app's values change elsewhere, and writes its
// edited fields back when the app is saved (StoreOptions, before every
// write of the project file) and on the main window's Save
// (SaveOptionsFromMainForm). Each edit marks the app modified at once, so
// the app asks to be saved and no save writes the project file without it.
//
// Every field control carries an object name ("AppNameEdit",
// "CordovaAndroidMinSdkComboBox", ...) and the accessible name of its label.
class TAppOptionsDockForm : public QWidget
{
  Q_OBJECT

public:
  // Pages in tree order; a group node opens the first page of its group.
  enum TPage {
    InterfacePage, InformationPage, AppPluginsPage, SidebarPage, MetatagsPage, CustomStylePage,
    BuildProgramsPage, WebAppPage, WebExtensionPage, CordovaGeneralPage, CordovaConfigurationPage,
    CordovaToolsPathsPage, CordovaSplashPage, CordovaAndroidPage, CordovaIOSPage, CordovaElectronPage,
    CapacitorGeneralPage, CapacitorConfigurationPage, CapacitorSplashPage, CapacitorAndroidPage,
    CapacitorIOSPage, PageCount
  };

  // Host: the app's dock host (may be null), whose long-property editors
  // the metadata and style pages open.
  explicit TAppOptionsDockForm(TAppMainDockForm* Host, QWidget* Parent = nullptr);

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  // The app whose options the panel edits (null: none); set by the dock
  // host before the panel first shows.
  void SetAppModuleRef(TAppModule* App);

  QTreeWidget* TreeView() const { return FTree; }
  QStackedWidget* PageControl() const { return FPages; }
  QLabel* OptionsSavedPanel() const { return FSavedNotice; }
  TOptionFields& Fields() { return FFields; }

  // Set when a plug-in check mark changes; cleared when the changed
  // selection was written into the app (the palette is rebuilt then).
  bool ModifiedAppPlugins() const { return FModifiedAppPlugins; }
  void SetModifiedAppPlugins(bool Value) { FModifiedAppPlugins = Value; }

  // The first filling from the app; done once (at the first showing, or
  // before the first store).
  void LoadOptions();
  bool IsLoaded() const { return FFields.IsLoaded(); }
  // Fills again every field nobody edited (the app's values changed
  // elsewhere).
  void ReloadUntouched();
  // The panel holds edits not yet written into the app.
  bool HasUnsavedEdits() const;
  // Writes the edited fields into the app: setters for the name and size,
  // the value lists through their values; the app is marked modified and
  // the others are told (ObjectValuesChanged). True when anything was
  // written. Nothing before the panel was filled.
  bool StoreOptions();
  // StoreOptions, then the "Options saved" notice.
  void SaveOptionsFromMainForm();

  // Opens the page of the selected tree node and moves the notice onto it.
  void SetOptionTab();
  // Selects the first node that opens Page.
  void SelectPage(int Page);
  int CurrentPage() const;
  // The help anchor of a page in "app-options.html".
  static QString PageHelpAnchor(int Page);

  // Opens a help topic ("app-options.html", "#...") in the help panel
  // (default: the program's help panel).
  std::function<void(const QString& Topic, const QString& Anchor)> OnShowHelpTopic;
  // Opens a plug-in's help index page in the help panel.
  std::function<void(const QString& IndexPath)> OnShowPluginHelp;
  // Opens an address or a file with the system (default TSysUtils::ShellOpen).
  std::function<void(const QString& Address)> OnShellOpen;

  // The sidebar items dialog: edits the items JSON in place; false when the
  // user cancelled. Without one, the sidebar page's "Edit" is disabled.
  using TSidebarItemsEditor = std::function<bool(QWidget* Owner, QString& ItemsJson)>;
  static void SetSidebarItemsEditor(TSidebarItemsEditor Editor);
  static const TSidebarItemsEditor& SidebarItemsEditor();

signals:
  // The app's plug-in selection was written (the palette is rebuilt).
  void AppPluginsChanged();

protected:
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Pages (appoptionspages.cpp, cordovaoptionpages.cpp, capacitoroptionpages.cpp).
  QWidget* CreateInterfacePage();
  QWidget* CreateInformationPage();
  QWidget* CreateAppPluginsPage();
  QWidget* CreateSidebarPage();
  QWidget* CreateMetatagsPage();
  QWidget* CreateCustomStylePage();
  QWidget* CreateBuildProgramsPage();
  QWidget* CreateWebAppPage();
  QWidget* CreateWebExtensionPage();
  QWidget* CreateCordovaGeneralPage();
  QWidget* CreateCordovaConfigurationPage();
  QWidget* CreateCordovaToolsPathsPage();
  QWidget* CreateCordovaSplashPage();
  QWidget* CreateCordovaAndroidPage();
  QWidget* CreateCordovaIOSPage();
  QWidget* CreateCordovaElectronPage();
  QWidget* CreateCapacitorGeneralPage();
  QWidget* CreateCapacitorConfigurationPage();
  QWidget* CreateCapacitorSplashPage();
  QWidget* CreateCapacitorAndroidPage();
  QWidget* CreateCapacitorIOSPage();

  // Shared page parts.
  // A path field with its browse button: the picture, key store or
  // certificate dialog (Kind) chooses a file stored relative to the project.
  enum class TFileKind { Picture, KeyStore, Certificate };
  QLineEdit* AddProjectPathField(TOptionPage& Page, QGroupBox* Group, const char* Name, const char* Caption,
                                 TFileKind Kind, TOptionFields::TRef<QString> Ref);
  // A folder field whose browse button stores the chosen folder with a
  // trailing separator.
  QLineEdit* AddFolderField(TOptionPage& Page, QGroupBox* Group, const char* Name, const char* Caption,
                            TOptionFields::TRef<QString> Ref);
  // The "Start", "After" and "End" boxes of a group of build-script
  // commands, named Prefix + "StartMemo" and so on.
  void AddScriptBoxes(TOptionPage& Page, const char* Caption, const char* Prefix, TSynLanguage Language,
                      TOptionFields::TRef<QString> Start, TOptionFields::TRef<QString> After,
                      TOptionFields::TRef<QString> End);
  // The rows of an Android signing set (key store file, its password, the
  // key alias and password, the package type) named Prefix + ...; the four
  // text fields in that order.
  QList<QLineEdit*> AddAndroidSigning(TOptionPage& Page, QGroupBox* Group, const char* Prefix,
                                      TOptionFields::TRef<QString> KeyStore, TOptionFields::TRef<QString> KeyStorePassword,
                                      TOptionFields::TRef<QString> KeyAlias, TOptionFields::TRef<QString> KeyPassword,
                                      TOptionFields::TRef<int> PackageType);
  // A button that looks like a link.
  static QPushButton* LinkButton(QGroupBox* Group, const char* Name, const char* Caption);
  // A code box of a language (its highlighter follows the interface theme).
  QPlainTextEdit* AddCodeBox(QWidget* Parent, const char* Name, const QString& AccessibleName,
                             TSynLanguage Language);
  // A box that checks Config when it becomes checked (a platform needs the
  // config file).
  static void ChecksConfigWhenChecked(QAbstractButton* Platform, QAbstractButton* Config);
  QString ChooseFile(TFileKind Kind, const QString& Current);
  void CopySigning(const QList<QLineEdit*>& From, const QList<QLineEdit*>& To);

  // Values held to a platform's rule (appoptionrules.cpp): the field named
  // FieldName is marked and the rule said under it while the compiler's row
  // of the field (TOptionRules::FieldProblem) answers one for its value and
  // the platforms the panel's boxes switch on.
  struct TOptionRule
  {
    QWidget* Field;
    QLabel* Label;
    Shared::TOptionRules::TOptionField Row;
  };
  void AddOptionRule(const char* FieldName, Shared::TOptionRules::TOptionField Row);
  void AddOptionRules();
  // The platforms whose files the compile writes, as the boxes show them.
  Shared::TOptionRules::TOptionScope OptionScope() const;
  void CheckOptionRules();
  void CheckOptionRule(const TOptionRule& Rule);
  // The value of a field a rule reads, as the project will hold it.
  QString OptionRuleValue(const QWidget* Field) const;
  // Field marked with Problem, said in Label ("" clears both).
  static void MarkRule(QWidget* Field, QLabel* Label, const QString& Problem);
  // A build command's field, marked by the compiler's rule of a command
  // (TBuildCommand::Problem).
  void CheckBuildCommand(QLineEdit* Edit, QLabel* Label);
  QList<std::pair<QLineEdit*, QLabel*>> FBuildCommandRules;
  // The field of the panel that edits Row.
  QWidget* OptionRuleField(Shared::TOptionRules::TOptionField Row) const;
  QList<TOptionRule> FOptionRules;
  // The label that says a field's rule, in the row under the field.
  QLabel* AddRuleLabel(QWidget* Field);
  // The app's language code, held to the compiler's rules of a code (its
  // own, and none of a translation language's).
  void CheckLanguageCode();
  QLineEdit* FLanguageCodeEdit = nullptr;
  QLabel* FLanguageCodeRule = nullptr;

  void FillThemeLists();
  void FillPluginsList();
  void ShowPluginDetails();
  void UpdateIconPreview();
  void UpdatePathFieldsEnabled();
  void PredefinedSizeChosen(int Index);
  void AppendBuildArgument(int Tag);
  void EditSidebarItems();
  void OpenLongPropertyEditor(QPlainTextEdit* Editor, const QString& PropName);
  void ApplyEditorTheme();
  void ShowHelpTopic(const QString& Topic, const QString& Anchor);
  void ShellOpen(const QString& Address);
  void MarkAppEdited();
  void ShowSavedNotice();
  void HideSavedNotice();

  TAppMainDockForm* FHost;
  TAppModule* FAppModuleRef = nullptr;
  bool FModifiedAppPlugins = false;
  bool FFirstShowDone = false;
  TOptionFields FFields;

  QTreeWidget* FTree = nullptr;
  QStackedWidget* FPages = nullptr;

  // Interface
  QLineEdit* FIconEdit = nullptr;
  QLabel* FIconPreview = nullptr;
  QSpinBox* FWidthEdit = nullptr;
  QSpinBox* FHeightEdit = nullptr;
  QComboBox* FPredefinedSizesComboBox = nullptr;
  QListWidget* FThemesListBox = nullptr;
  QListWidget* FDefaultThemeListBox = nullptr;
  // App plugins
  QListWidget* FPluginsListBox = nullptr;
  QLineEdit* FPluginNameEdit = nullptr;
  QLineEdit* FPluginVendorEdit = nullptr;
  QPushButton* FPluginUrlButton = nullptr;
  QPushButton* FPluginHelpButton = nullptr;
  QPlainTextEdit* FPluginDescriptionMemo = nullptr;
  // Sidebar
  QLineEdit* FSidebarItemsEdit = nullptr;
  QPushButton* FSidebarItemsButton = nullptr;
  // Build programs: the field the argument menu writes into.
  QPointer<QLineEdit> FCurrentBuildProgramEdit;
  QLineEdit* FBeforeBuildEdit = nullptr;
  QLineEdit* FAfterBuildEdit = nullptr;
  // Fields holding project paths: enabled only when the project file exists.
  QList<QWidget*> FProjectPathControls;
  // Code boxes with the language of their highlighter.
  QList<QPair<QPlainTextEdit*, TSynLanguage>> FCodeBoxes;

  QLabel* FSavedNotice = nullptr;
  QTimer* FSavedNoticeTimer = nullptr;
};

} // namespace Vantaro::Designtime
