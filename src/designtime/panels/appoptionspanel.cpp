/*
 * Builds the app options panel: a tree beside a page stack, where each tree node carries the index
 * of the page it opens. The constructor creates the pages, which register their controls with the
 * shared field set, code box list and path control list. The first showing with an app fills the
 * lists and then the fields; later showings refresh only what nobody edited. Storing runs the
 * other way: the field set writes its edits into the app, then the rules are checked again and the
 * app, the palette and the host are told. A small notice moves from page to page to confirm a
 * save.
 */
#include "designtime/panels/appoptionspanel.h"

#include "designtime/designer/menuitemsforms.h"

#include "designtime/panels/appdockhost.h"
#include "designtime/panels/appoptionspage.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "editor/highlightersmodule.h"
#include "editor/synhighlighters.h"
#include "shared/apppluginsmodule.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QSyntaxHighlighter>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Item data role, on column 0, that holds the page index. SetOptionTab, SelectPage and the help
// key all read it back from there.
constexpr int PageRole = Qt::UserRole + 1;

// Node text, page, anchor in "app-options.html"; a group's children follow it.
struct TPageNode
{
  const char* Text;
  int Page;
  const char* Anchor;
  // A child row hangs under the nearest preceding row with Child false, so the order of the table
  // decides the grouping.
  bool Child;
};
// A group row repeats the page and anchor of its first child. "Apache Cordova" and the "General"
// below it both open CordovaGeneralPage, so two nodes can lead to one page and searches by page
// meet the group first.
constexpr TPageNode PageNodes[] = {
  {"Interface", TAppOptionsDockForm::InterfacePage, "#interface-options", false},
  {"Information", TAppOptionsDockForm::InformationPage, "#information-options", false},
  {"App plugins", TAppOptionsDockForm::AppPluginsPage, "#appplugins-options", false},
  {"Sidebar", TAppOptionsDockForm::SidebarPage, "#sidebar-options", false},
  {"Metatags", TAppOptionsDockForm::MetatagsPage, "#metatags-options", false},
  {"Custom Style", TAppOptionsDockForm::CustomStylePage, "#style-options", false},
  {"Build programs", TAppOptionsDockForm::BuildProgramsPage, "#buildprograms-options", false},
  {"WebApp", TAppOptionsDockForm::WebAppPage, "#webapp-options", false},
  {"Web Extension", TAppOptionsDockForm::WebExtensionPage, "#webextension-options", false},
  {"Apache Cordova", TAppOptionsDockForm::CordovaGeneralPage, "#cordovageneral-options", false},
  {"General", TAppOptionsDockForm::CordovaGeneralPage, "#cordovageneral-options", true},
  {"Configuration", TAppOptionsDockForm::CordovaConfigurationPage, "#cordovaconfiguration-options", true},
  {"Tools paths", TAppOptionsDockForm::CordovaToolsPathsPage, "#cordovatoolspaths-options", true},
  {"Splash screen", TAppOptionsDockForm::CordovaSplashPage, "#cordovasplashscreens-options", true},
  {"Android", TAppOptionsDockForm::CordovaAndroidPage, "#cordovaandroid-options", true},
  {"Apple iOS", TAppOptionsDockForm::CordovaIOSPage, "#cordovaios-options", true},
  {"Electron", TAppOptionsDockForm::CordovaElectronPage, "#cordovaelectron-options", true},
  {"Capacitor", TAppOptionsDockForm::CapacitorGeneralPage, "#capacitorgeneral-options", false},
  {"General", TAppOptionsDockForm::CapacitorGeneralPage, "#capacitorgeneral-options", true},
  {"Configuration", TAppOptionsDockForm::CapacitorConfigurationPage, "#capacitorconfiguration-options", true},
  {"Splash screen", TAppOptionsDockForm::CapacitorSplashPage, "#capacitorsplashscreens-options", true},
  {"Android", TAppOptionsDockForm::CapacitorAndroidPage, "#capacitorandroid-options", true},
  {"Apple iOS", TAppOptionsDockForm::CapacitorIOSPage, "#capacitorios-options", true},
};

// One editor shared by every panel. The function-local static is built at the first call, so a
// caller in another file's static initialisation still finds it constructed.
TAppOptionsDockForm::TSidebarItemsEditor& SidebarEditorSlot()
{
  static TAppOptionsDockForm::TSidebarItemsEditor editor = [](QWidget* Owner, QString& ItemsJson) {
    return TSidebarItemsForm::Edit(Owner, ItemsJson);
  };
  return editor;
}

} // namespace OWN
} // namespace

// The order of the steps matters: the tree is filled before its signal is connected, and the theme
// and path steps come after the pages because they walk lists that page creation fills.
TAppOptionsDockForm::TAppOptionsDockForm(TAppMainDockForm* Host, QWidget* Parent)
  : QWidget(Parent), FHost(Host), FFields(this)
{
  setObjectName(QStringLiteral("AppOptionsDockForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("[App options]")));
  setAccessibleName(windowTitle());

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);

  FTree = new QTreeWidget(splitter);
  FTree->setObjectName(QStringLiteral("TreeView"));
  FTree->setAccessibleName(Shared::Translate(QStringLiteral("App options")));
  FTree->setHeaderHidden(true);
  QTreeWidgetItem* group = nullptr;
  for (const OWN::TPageNode& node : OWN::PageNodes) {
    // A child row met before any group would become a top-level node, since group is still null
    // then.
    QTreeWidgetItem* item = node.Child && group ? new QTreeWidgetItem(group) : new QTreeWidgetItem(FTree);
    if (!node.Child)
      group = item;
    item->setText(0, OptionText(node.Text));
    item->setData(0, OWN::PageRole, node.Page);
  }

  FPages = new QStackedWidget(splitter);
  FPages->setObjectName(QStringLiteral("PageControl"));
  // The pages must be listed in the order of TPage, because the enum value is used directly as the
  // stack index: CordovaGeneralPage is 9 and must be the tenth page added. A braced list is
  // evaluated left to right, so the pages are also created in this order.
  for (QWidget* page :
       {CreateInterfacePage(), CreateInformationPage(), CreateAppPluginsPage(), CreateSidebarPage(),
        CreateMetatagsPage(), CreateCustomStylePage(), CreateBuildProgramsPage(), CreateWebAppPage(),
        CreateWebExtensionPage(), CreateCordovaGeneralPage(), CreateCordovaConfigurationPage(),
        CreateCordovaToolsPathsPage(), CreateCordovaSplashPage(), CreateCordovaAndroidPage(),
        CreateCordovaIOSPage(), CreateCordovaElectronPage(), CreateCapacitorGeneralPage(),
        CreateCapacitorConfigurationPage(), CreateCapacitorSplashPage(), CreateCapacitorAndroidPage(),
        CreateCapacitorIOSPage()}) {
    FPages->addWidget(page);
    // Lets eventFilter see presses on the page itself, which it uses to raise a floating window.
    page->installEventFilter(this);
  }
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 700});
  // SetOptionTab uses the notice and its timer, both created below, so nothing may change the
  // current tree item before the constructor has made them.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { SetOptionTab(); });

  // The first page added to the stack is the current one, so the notice starts out as a child of
  // the interface page.
  FSavedNotice = new QLabel(Shared::Translate(QStringLiteral("Options saved")), FPages->currentWidget());
  FSavedNotice->setObjectName(QStringLiteral("OptionsSavedPanel"));
  FSavedNotice->setAlignment(Qt::AlignCenter);
  // A label paints no background of its own by default; with this on, the Window colour set below
  // is filled in.
  FSavedNotice->setAutoFillBackground(true);
  QPalette notice = FSavedNotice->palette();
  notice.setColor(QPalette::Window, notice.color(QPalette::Highlight));
  notice.setColor(QPalette::WindowText, Qt::white);
  FSavedNotice->setPalette(notice);
  FSavedNotice->hide();
  FSavedNotice->installEventFilter(this);
  FSavedNoticeTimer = new QTimer(this);
  // Single shot, so each showing of the notice leads to at most one timed closing.
  FSavedNoticeTimer->setSingleShot(true);
  FSavedNoticeTimer->setInterval(1000);
  connect(FSavedNoticeTimer, &QTimer::timeout, this, [this] { HideSavedNotice(); });

  connect(&FFields, &TOptionFields::Edited, this, [this] { MarkAppEdited(); });
  AddOptionRules();
  // Needs the finished FCodeBoxes list: a code box added after this call gets neither colours nor
  // a highlighter until the theme is applied again.
  ApplyEditorTheme();
  // No app is set yet, so this disables the project path fields; SetAppModuleRef looks again.
  UpdatePathFieldsEnabled();
}

// Only the reference and the path fields change here. The fields are filled by LoadOptions, and
// once they are loaded another app set here does not fill them anew.
void TAppOptionsDockForm::SetAppModuleRef(TAppModule* App)
{
  FAppModuleRef = App;
  UpdatePathFieldsEnabled();
}

// Replaces the editor for all panels at once. A panel already showing updates its "Edit" button at
// its next showing; an empty function disables it.
void TAppOptionsDockForm::SetSidebarItemsEditor(TSidebarItemsEditor Editor)
{
  OWN::SidebarEditorSlot() = std::move(Editor);
}

const TAppOptionsDockForm::TSidebarItemsEditor& TAppOptionsDockForm::SidebarItemsEditor()
{
  return OWN::SidebarEditorSlot();
}

// ---- Filling and storing ---------------------------------------------------------

void TAppOptionsDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  // Returning before FFirstShowDone is set keeps the first filling pending, so a panel shown
  // without an app still loads at the first showing that has one.
  if (!FAppModuleRef)
    return;
  if (!FFirstShowDone) {
    FFirstShowDone = true;
    LoadOptions();
    FTree->expandAll();
    // A node picked earlier through SelectPage is kept. Otherwise selecting the first node fires
    // currentItemChanged, which opens its page through SetOptionTab.
    if (!FTree->currentItem())
      FTree->setCurrentItem(FTree->topLevelItem(0));
    return;
  }
  ReloadUntouched();
  // The shared editor may have been set or removed since the last showing.
  FSidebarItemsButton->setEnabled(bool(SidebarItemsEditor()));
}

void TAppOptionsDockForm::LoadOptions()
{
  // A second run would clear and rebuild the list boxes, and with them the check marks the user
  // has set.
  if (!FAppModuleRef || FFields.IsLoaded())
    return;
  // Both calls clear their lists and add fresh rows, so they must come before LoadAll; afterwards
  // they would throw away whatever was loaded into those rows.
  FillThemeLists();
  FillPluginsList();
  FFields.LoadAll(*FAppModuleRef);
  // Filling the fields can change plug-in check marks, which is not a choice by the user, so the
  // flag is reset after LoadAll and not before.
  FModifiedAppPlugins = false;
  if (FPluginsListBox->count() > 0)
    FPluginsListBox->setCurrentRow(0);
  FSidebarItemsButton->setEnabled(bool(SidebarItemsEditor()));
  // Reads the icon field's text, so it has to follow the loading of the fields. The rule check
  // below depends on the loaded values in the same way.
  UpdateIconPreview();
  UpdatePathFieldsEnabled();
  CheckOptionRules();
}

void TAppOptionsDockForm::ReloadUntouched()
{
  // Before the first filling there is nothing to refresh; LoadOptions will read the current values
  // anyway.
  if (!FAppModuleRef || !FFields.IsLoaded())
    return;
  FFields.LoadUntouched(*FAppModuleRef);
  UpdateIconPreview();
  UpdatePathFieldsEnabled();
  CheckOptionRules();
}

bool TAppOptionsDockForm::HasUnsavedEdits() const { return FFields.IsLoaded() && FFields.HasEdits(); }

bool TAppOptionsDockForm::StoreOptions()
{
  if (!FAppModuleRef || !FFields.IsLoaded())
    return false;
  // Store answers the controls whose values were written. With none, the app is not marked
  // modified and no signal goes out.
  const QList<QWidget*> written = FFields.Store(*FAppModuleRef);
  if (written.isEmpty())
    return false;
  // A colour's rule reads the value the project holds now.
  CheckOptionRules();
  FAppModuleRef->SetIsModified(true);
  // The palette depends on the plug-in selection alone, so the signal is sent only when that list
  // was among the written controls.
  if (written.contains(FPluginsListBox)) {
    FModifiedAppPlugins = false;
    emit AppPluginsChanged();
  }
  // Emits the host's own signal on its behalf, after the app holds the new values, so listeners
  // that read the app see them.
  if (FHost)
    emit FHost->ObjectValuesChanged(TDesignObject(FAppModuleRef));
  return true;
}

void TAppOptionsDockForm::SaveOptionsFromMainForm()
{
  // The result is not used: the notice confirms the save even when no field had an edit to write.
  StoreOptions();
  ShowSavedNotice();
}

void TAppOptionsDockForm::MarkAppEdited()
{
  if (FAppModuleRef)
    FAppModuleRef->MarkEdited(TDesignObject(FAppModuleRef));
}

// ---- Lists filled from the program -----------------------------------------------

void TAppOptionsDockForm::FillThemeLists()
{
  FThemesListBox->clear();
  FDefaultThemeListBox->clear();
  QStringList files;
  Shared::TSysUtils::GetDirectoryFiles(Shared::TProgramPaths::GetUserThemesDirPath(), false, files,
                                       QStringLiteral("*.css"));
  // A POSIX folder lists in no particular order: by name, so the lists (and
  // the order Themes is written in) do not change from one run to the next.
  std::sort(files.begin(), files.end(),
            [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  // Only the part after the last dot is dropped: "blue.min.css" gives "blue.min", which is then
  // capitalised. Names containing ".rtl.css", such as "blue.rtl.css", are skipped and get no row
  // of their own.
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    if (name.contains(QLatin1String(".rtl.css")))
      continue;
    const QString theme = Shared::TStrUtils::Capitalize(name.left(name.lastIndexOf(QLatin1Char('.'))));
    // Both lists receive the same names in the same order, so a row number means the same theme in
    // each.
    FThemesListBox->addItem(theme);
    FDefaultThemeListBox->addItem(theme);
  }
}

void TAppOptionsDockForm::FillPluginsList()
{
  FPluginsListBox->clear();
  // Without the plug-ins module the list stays empty, and LoadOptions then selects no row.
  if (!Shared::AppPluginsModule)
    return;
  for (const auto& plugin : Shared::AppPluginsModule->Plugins()) {
    auto* item = new QListWidgetItem(Shared::Format(QStringLiteral("%s - %s"), {plugin->Vendor, plugin->Name}));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The checkable flag alone draws no check box; Qt shows one only once the item has a check
    // state.
    item->setCheckState(Qt::Unchecked);
    FPluginsListBox->addItem(item);
  }
}

// ---- Pages and the tree ----------------------------------------------------------

void TAppOptionsDockForm::SetOptionTab()
{
  // Runs on each change of the current node. The current item can be null, for instance when the
  // tree is emptied, and the page then stays as it is.
  QTreeWidgetItem* item = FTree->currentItem();
  if (!item)
    return;
  FPages->setCurrentIndex(item->data(0, OWN::PageRole).toInt());
  // Stopped so that a pending timeout does not start the closing animation on a notice that is
  // already hidden on another page.
  FSavedNoticeTimer->stop();
  FSavedNotice->hide();
  // The notice must be a child of the visible page to appear on it. Qt hides a widget when its
  // parent changes, so ShowSavedNotice has to show it again.
  FSavedNotice->setParent(FPages->currentWidget());
}

// Walks the tree from top to bottom, parents before children, so CordovaGeneralPage selects
// "Apache Cordova" and not the "General" below it. A page no node opens leaves the selection
// alone.
void TAppOptionsDockForm::SelectPage(int Page)
{
  for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
    if ((*it)->data(0, OWN::PageRole).toInt() == Page) {
      FTree->setCurrentItem(*it);
      return;
    }
  }
}

int TAppOptionsDockForm::CurrentPage() const { return FPages->currentIndex(); }

// The first row with the page decides, which is harmless for groups because they share the anchor
// of their first child. A page outside the table gives an empty string.
QString TAppOptionsDockForm::PageHelpAnchor(int Page)
{
  for (const OWN::TPageNode& node : OWN::PageNodes)
    if (node.Page == Page)
      return QLatin1String(node.Anchor);
  return QString();
}

bool TAppOptionsDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

void TAppOptionsDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  const bool help = TVclUtils::TakeHelpKeyRelease(Event, [this] {
    // The topic follows the selected tree node, not the control that has the focus. With no node
    // selected no topic opens.
    if (QTreeWidgetItem* item = FTree->currentItem())
      ShowHelpTopic(QStringLiteral("app-options.html"), PageHelpAnchor(item->data(0, OWN::PageRole).toInt()));
  });
  if (!help)
    QWidget::keyReleaseEvent(Event);
}

bool TAppOptionsDockForm::eventFilter(QObject* Watched, QEvent* Event)
{
  // Moving the pointer onto the notice closes it early, without waiting for the timer. The event
  // still goes on to the base class, so nothing is swallowed here.
  if (Watched == FSavedNotice && Event->type() == QEvent::Enter && FSavedNotice->isVisible())
    HideSavedNotice();
  else if (Event->type() == QEvent::MouseButtonPress && Watched->parent() == FPages && window() != this) {
    // A press on a page brings the (possibly floating) window of the panel
    // to the front.
    window()->raise();
    window()->activateWindow();
  }
  return QWidget::eventFilter(Watched, Event);
}

void TAppOptionsDockForm::ShowHelpTopic(const QString& Topic, const QString& Anchor)
{
  // A handler set from outside replaces the program's help panel entirely; the default runs only
  // when none is set.
  if (OnShowHelpTopic)
    OnShowHelpTopic(Topic, Anchor);
  else
    ShowProgramHelpTopic(Topic, Anchor);
}

void TAppOptionsDockForm::ShellOpen(const QString& Address)
{
  if (OnShellOpen)
    OnShellOpen(Address);
  else
    Shared::TSysUtils::ShellOpen(Address);
}

// ---- Shared parts of the pages ---------------------------------------------------

void TAppOptionsDockForm::UpdatePathFieldsEnabled()
{
  // Project paths are stored relative to the project, so the fields stay disabled until there is
  // an app whose project file exists.
  const bool enabled = FAppModuleRef && TProjectPaths::ProjectFileExists(*FAppModuleRef);
  for (QWidget* control : FProjectPathControls)
    control->setEnabled(enabled);
}

void TAppOptionsDockForm::UpdateIconPreview()
{
  // The path is resolved against the project first. An empty path, one that is not a file, or a
  // project without a file on disk all fall back to the default app icon.
  QString path = FAppModuleRef ? TProjectPaths::Absolute(*FAppModuleRef, FIconEdit->text()) : QString();
  if (path.isEmpty() || !QFileInfo(path).isFile() || !FAppModuleRef ||
      !TProjectPaths::ProjectFileExists(*FAppModuleRef))
    path = Shared::TProgramPaths::GetAppDefaultIconPath();
  const QPixmap picture(path);
  // Fits the picture into 64 by 64 and keeps its proportions: 128 by 64 becomes 64 by 32. A
  // picture that cannot be read clears the preview.
  FIconPreview->setPixmap(picture.isNull() ? QPixmap()
                                           : picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Keeps the path of the picture on show, which may be the default icon and so differ from the
  // text in the field.
  FIconPreview->setProperty("PicturePath", path);
}

// Answers an empty string when the user cancels, which callers take as "leave the field
// unchanged". Kind sets the title, filters and default suffix.
QString TAppOptionsDockForm::ChooseFile(TFileKind Kind, const QString& Current)
{
  QFileDialog dialog(window());
  dialog.setFileMode(QFileDialog::ExistingFile);
  switch (Kind) {
  case TFileKind::Picture:
    dialog.setWindowTitle(Shared::Translate(QStringLiteral("Choose an image file")));
    dialog.setNameFilter(Shared::Translate(QStringLiteral("PNG images")) + QStringLiteral(" (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    break;
  case TFileKind::KeyStore:
    dialog.setWindowTitle(Shared::Translate(QStringLiteral("Choose the location of our Keystore file")));
    dialog.setLabelText(QFileDialog::FileName, Shared::Translate(QStringLiteral("Key store location")));
    dialog.setNameFilters({Shared::Translate(QStringLiteral("Key Store files")) + QStringLiteral(" (*.jks)"),
                           Shared::Translate(QStringLiteral("All files")) + QStringLiteral(" (*)")});
    dialog.setDefaultSuffix(QStringLiteral("jks"));
    dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Choose")));
    break;
  case TFileKind::Certificate:
    dialog.setWindowTitle(Shared::Translate(QStringLiteral("Choose the location of the certificate (PFX) file")));
    dialog.setLabelText(QFileDialog::FileName, Shared::Translate(QStringLiteral("Certificate location")));
    dialog.setNameFilters({Shared::Translate(QStringLiteral("Certificate files")) + QStringLiteral(" (*.pfx)"),
                           Shared::Translate(QStringLiteral("All files")) + QStringLiteral(" (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pfx"));
    dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Choose")));
    break;
  }
  const QString current = FAppModuleRef ? TProjectPaths::Absolute(*FAppModuleRef, Current) : QString();
  // Opens in the folder of the current value if that folder still exists, even when the file
  // itself is gone; otherwise in the project's folder, and failing that wherever the dialog starts
  // by default.
  if (!current.isEmpty() && QFileInfo(current).absoluteDir().exists())
    dialog.setDirectory(QFileInfo(current).absolutePath());
  else if (FAppModuleRef && !FAppModuleRef->FilePath().isEmpty())
    dialog.setDirectory(QFileInfo(FAppModuleRef->FilePath()).absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  const QString chosen = dialog.selectedFiles().constFirst();
  // Turned back into a project-relative path, the form the field stores; without an app the chosen
  // path is returned as it is.
  return FAppModuleRef ? TProjectPaths::Relative(*FAppModuleRef, chosen) : chosen;
}

QLineEdit* TAppOptionsDockForm::AddProjectPathField(TOptionPage& Page, QGroupBox* Group, const char* Name,
                                                    const char* Caption, TFileKind Kind,
                                                    TOptionFields::TRef<QString> Ref)
{
  QPushButton* browse = nullptr;
  QLineEdit* edit = Page.BrowseEdit(Group, Name, Caption, &browse);
  connect(browse, &QPushButton::clicked, this, [this, edit, Kind] {
    const QString chosen = ChooseFile(Kind, edit->text());
    if (!chosen.isEmpty())
      edit->setText(chosen);
  });
  // The button goes into the list along with the edit, so UpdatePathFieldsEnabled switches both
  // together.
  FProjectPathControls << edit << browse;
  FFields.Path(edit, std::move(Ref));
  return edit;
}

QLineEdit* TAppOptionsDockForm::AddFolderField(TOptionPage& Page, QGroupBox* Group, const char* Name,
                                               const char* Caption, TOptionFields::TRef<QString> Ref)
{
  QPushButton* browse = nullptr;
  QLineEdit* edit = Page.BrowseEdit(Group, Name, Caption, &browse);
  connect(browse, &QPushButton::clicked, this, [this, edit] {
    const QString folder = QFileDialog::getExistingDirectory(window(), QString(), edit->text());
    // Cancelling gives an empty string and keeps the old text. Otherwise "/opt/tools" is stored as
    // "/opt/tools/".
    if (!folder.isEmpty())
      edit->setText(TProjectPaths::WithSlashes(folder) + QLatin1Char('/'));
  });
  // Registered as plain text and kept out of FProjectPathControls, so a folder field can be edited
  // before the project has a file.
  FFields.Text(edit, std::move(Ref));
  return edit;
}

QPlainTextEdit* TAppOptionsDockForm::AddCodeBox(QWidget* Parent, const char* Name, const QString& AccessibleName,
                                                TSynLanguage Language)
{
  auto* editor = new QPlainTextEdit(Parent);
  editor->setObjectName(QString::fromLatin1(Name));
  editor->setAccessibleName(AccessibleName);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab types a tab into the code and does not move the focus to the next control.
  editor->setTabChangesFocus(false);
  QFont font(QStringLiteral("Monospace"));
  // Asks for a typewriter-style substitute when no font named "Monospace" is installed.
  font.setStyleHint(QFont::TypeWriter);
  editor->setFont(font);
  editor->setMinimumHeight(120);
  // This entry is how ApplyEditorTheme finds the box and its language, so boxes have to be added
  // while the pages are being created.
  FCodeBoxes.append({editor, Language});
  return editor;
}

void TAppOptionsDockForm::ApplyEditorTheme()
{
  const bool dark = Shared::ProgramConfig && Shared::ProgramConfig->GUI.DarkTheme;
  for (const auto& [editor, language] : FCodeBoxes) {
    // One syntax highlighter per document: the old one goes first.
    for (QSyntaxHighlighter* old : editor->document()->findChildren<QSyntaxHighlighter*>())
      delete old;
    // Only the dark theme sets colours here; with the light theme the box's palette is left
    // untouched.
    if (dark) {
      QPalette palette = editor->palette();
      palette.setColor(QPalette::Base, QColor(0x1c, 0x2a, 0x35));
      palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
      editor->setPalette(palette);
    }
    if (!HighlightersModule || language == TSynLanguage::None)
      continue;
    // The highlighter must match both language and darkness, and the first match is attached.
    // Without a match the text stays uncoloured.
    for (TSynHighlighter* highlighter : HighlightersModule->Highlighters())
      if (highlighter->Language() == language && highlighter->Dark() == dark) {
        highlighter->Attach(editor->document());
        break;
      }
  }
}

void TAppOptionsDockForm::ChecksConfigWhenChecked(QAbstractButton* Platform, QAbstractButton* Config)
{
  // Uses clicked, which setChecked does not emit, so filling the boxes from the app never checks
  // Config by itself. Unchecking the platform leaves Config as it was. Config is the connection's
  // context, so the link ends when it is destroyed.
  connect(Platform, &QAbstractButton::clicked, Config, [Platform, Config] {
    if (Platform->isChecked() && !Config->isChecked())
      Config->setChecked(true);
  });
}

void TAppOptionsDockForm::CopySigning(const QList<QLineEdit*>& From, const QList<QLineEdit*>& To)
{
  // Copies field by field in list order and stops at the shorter list, so both lists must name
  // their fields in the same order.
  for (qsizetype i = 0; i < From.size() && i < To.size(); ++i)
    To.at(i)->setText(From.at(i)->text());
}

void TAppOptionsDockForm::OpenLongPropertyEditor(QPlainTextEdit* Editor, const QString& PropName)
{
  if (!FAppModuleRef || !FHost)
    return;
  // The editor edits the app's own value: what the box holds goes there
  // first, so both show the same text.
  if (FFields.IsEdited(Editor))
    StoreOptions();
  FHost->ShowControlProp(TDesignObject(FAppModuleRef), PropName,
                         PropName == QLatin1String("Style") ? TEditorKind::ekCss : TEditorKind::ekHtml);
}

// ---- The "Options saved" notice --------------------------------------------------

void TAppOptionsDockForm::ShowSavedNotice()
{
  QWidget* page = FPages->currentWidget();
  // Skipped when the parent is already right, because setting a parent hides the widget.
  if (FSavedNotice->parentWidget() != page)
    FSavedNotice->setParent(page);
  const QSize size(160, 32);
  // Sits 12 pixels from the right edge and 8 from the top: a page 700 wide puts the left edge at
  // 700 - 160 - 12 = 528. A page narrower than 172 would give a negative value, so it is held at
  // 0.
  const QRect target(QPoint(qMax(0, page->width() - size.width() - 12), 8), size);
  // Slides open from its middle, the caption hidden while it moves.
  TVclUtils::SlideOpenNotice(FSavedNotice, QRect(target.center().x(), target.top(), 0, target.height()), target,
                             Shared::Translate(QStringLiteral("Options saved")), FSavedNoticeTimer);
}

void TAppOptionsDockForm::HideSavedNotice()
{
  // Without this, a notice closed early by the pointer would be closed a second time at the
  // timeout.
  FSavedNoticeTimer->stop();
  const QRect from = FSavedNotice->geometry();
  // Mirrors the opening: the notice shrinks to zero width at its own middle. Starting from the
  // present geometry also covers a notice caught while it is still opening.
  TVclUtils::SlideCloseNotice(FSavedNotice, QRect(from.center().x(), from.top(), 0, from.height()));
}

} // namespace Vantaro::Designtime
