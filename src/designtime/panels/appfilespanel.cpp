/*
 * Fills a tabbed list from an app's script, stylesheet, image, file and folder lists and writes
 * the user's changes back to them. Each command is an action whose wrapper updates the enabling
 * rules, runs the command and updates the rules again. Refresh turns stored paths into rows for
 * the tab in view, and the commands turn row text back into stored paths. Images, files and
 * folders are edited in place through PathList, while edits and moves of scripts and stylesheets
 * change the rows first and then rebuild the list from them. Rows and list must therefore keep the
 * same order, and the actions must exist before UpdateActions first runs.
 */
#include "designtime/panels/appfilespanel.h"

#include "designtime/panels/appoptionfields.h"
#include "designtime/panels/filepickers.h"
#include "designtime/panels/panelutils.h"
#include "designtime/project/appmodule.h"
#include "designtime/project/designobject.h"
#include "designtime/widgets/formutils.h"
#include "designtime/widgets/helpservice.h"
#include "designtime/widgets/messagedialog.h"
#include "shared/appfilenames.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Only these two columns mean the same on each tab. Column 2 is the type for scripts but the query
// for stylesheets, and column 3 is the query for scripts, so code reading them must check the tab
// first.
enum TColumn { PathColumn = 0, AppPathColumn = 1 };

// Decides by tab number whether entries carry a query, may be references instead of local paths,
// and can be edited and reordered.
bool IsLinkedTab(int Tab) { return Tab == TAppFilesDockForm::ScriptsTab || Tab == TAppFilesDockForm::StylesTab; }

// The texts are English keys that go through Tr when used, so the table itself can stay constant.
struct TTabTexts
{
  const char* Tab;
  const char* Add;
  const char* Hint;
  // The "%s" is filled through Shared::Format, with the typed text for scripts and stylesheets and
  // with the app path for the rest.
  const char* Duplicate;
};
// Indexed by tab number, so the rows must keep the order of TTab. The constructor also creates the
// tabs by walking this table. A new tab needs a row here and a higher upper limit where Refresh
// and AppPathOf clamp the index to 4.
constexpr TTabTexts TabTexts[] = {
  {"Scripts", "New script", "Add a new script by their path or URL to be available in the app",
   "\"%s\" script already exists."},
  {"Styles", "New style", "Add a new stylesheet by their path or URL to be available in the app",
   "\"%s\" style already exists."},
  {"Images", "New image", "Add a new image by their path to be available in the app", "\"%s\" image already exists."},
  {"Others", "New file", "Add a new arbitrary file by their path to be available in the app",
   "\"%s\" file already exists."},
  {"Folders", "New folder", "Add a new folder by their path to be available in the app",
   "\"%s\" folder already exists."},
};

QString Tr(const char* English) { return Shared::Translate(QString::fromUtf8(English)); }

} // namespace OWN
} // namespace

TAppFilesDockForm::TAppFilesDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("AppFilesDockForm"));
  setAccessibleName(OWN::Tr("Files manager"));

  FToolBar = new QToolBar(this);

  TVclUtils::NameExtensionButton(FToolBar);
  FToolBar->setObjectName(QStringLiteral("FilesToolBar"));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FFilesListView = new QTreeWidget(this);
  FFilesListView->setObjectName(QStringLiteral("FilesListView"));
  FFilesListView->setAccessibleName(OWN::Tr("Files"));
  FFilesListView->setRootIsDecorated(false);
  FFilesListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FFilesListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FFilesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFilesListView->header()->setSectionsClickable(false);
  FFilesListView->setContextMenuPolicy(Qt::CustomContextMenu);
  FFilesTabs = new QTabBar(this);
  FFilesTabs->setObjectName(QStringLiteral("FilesTabs"));
  FFilesTabs->setShape(QTabBar::RoundedSouth);
  for (const OWN::TTabTexts& texts : OWN::TabTexts)
    FFilesTabs->addTab(OWN::Tr(texts.Tab));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FToolBar);
  layout->addWidget(FFilesListView, 1);
  layout->addWidget(FFilesTabs);

  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName(QStringLiteral("FilesPopupMenu"));
  // Registers a command through NewAction and puts it on the toolbar. The command is a member
  // function pointer, called later on this panel.
  const auto add = [this](const char* Name, const char* Caption, const char* Hint, void (TAppFilesDockForm::*Run)()) {
    QAction* action = NewAction(Name, OWN::Tr(Caption), [this, Run] { (this->*Run)(); });
    // With no hint, Qt falls back to a tool tip made from the action's text.
    if (Hint)
      action->setToolTip(OWN::Tr(Hint));
    FToolBar->addAction(action);
    return action;
  };
  // Caption and hint are only starting values, since Refresh replaces both for the tab in view.
  // The pointer is kept because the popup menu has its own item for this command.
  QAction* addFile = add("AddFileAction", "New script", nullptr, &TAppFilesDockForm::AddFile);
  FToolBar->addSeparator();
  add("EditFilePropsAction", "Edit properties", "Edit the selected file path and query",
      &TAppFilesDockForm::EditFileProps);
  add("EditFileAction", "Edit contents", "Edit the selected file contents", &TAppFilesDockForm::EditFile);
  add("CopyAppPathAction", "Copy app path", nullptr, &TAppFilesDockForm::CopyAppPath);
  add("OpenFileAction", "System open", "Open the file with the system preferred program", &TAppFilesDockForm::OpenFile);
  add("ExploreFolderAction", "Explore folder", "Explorer the file folder", &TAppFilesDockForm::ExploreFolder);
  FToolBar->addSeparator();
  add("MoveUpAction", "Move up",
      "Move to up the selected file. The order is important, because the first file is li linked first too in the "
      "app HTML",
      &TAppFilesDockForm::MoveUp);
  add("MoveDownAction", "Move down",
      "Move to down the selected file. The order is important, because the first file is li linked first too in the "
      "app HTML",
      &TAppFilesDockForm::MoveDown);
  FToolBar->addSeparator();
  add("DeleteAction", "Delete selected", "Delete the selected files", &TAppFilesDockForm::DeleteSelected);

  // The menu's first item reads for the tab; the others are the commands.
  auto* menuAdd = new QAction(this);
  menuAdd->setObjectName(QStringLiteral("PopupAddFileItem"));
  // The menu item triggers the toolbar action instead of calling AddFile, so it passes through the
  // same check of the enabling rules.
  connect(menuAdd, &QAction::triggered, addFile, &QAction::trigger);
  FPopupMenu->addAction(menuAdd);
  FPopupMenu->addSeparator();
  // FActions holds the commands in the order they were added above, which gives the menu the
  // toolbar's order without its separators.
  for (QAction* action : FActions)
    if (action != addFile)
      FPopupMenu->addAction(action);
  // The text and state of this separate item are copied just before the menu opens, because
  // UpdateActions does not know it.
  connect(FPopupMenu, &QMenu::aboutToShow, this, [this, menuAdd, addFile] {
    menuAdd->setText(Tab() == FoldersTab ? OWN::Tr("Add new folder") : OWN::Tr("Add new file"));
    menuAdd->setEnabled(addFile->isEnabled());
  });
  connect(FFilesListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& Position) {
    UpdateActions();
    // For a scrolling view the requested position is in viewport coordinates, so it is mapped from
    // the viewport and not from the list widget, which would be off by the header and frame.
    FPopupMenu->popup(FFilesListView->viewport()->mapToGlobal(Position));
  });
  // A double click calls the command directly, past the wrapper of NewAction, so the rules are
  // updated and tested here.
  connect(FFilesListView, &QTreeWidget::itemDoubleClicked, this, [this] {
    UpdateActions();
    if (Action(QStringLiteral("EditFilePropsAction"))->isEnabled())
      EditFileProps();
  });
  connect(FFilesListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // Connected after the tabs and the actions exist. Adding the first tab already changes the
  // current index, and a Refresh at that point would reach UpdateActions with no actions to look
  // up.
  connect(FFilesTabs, &QTabBar::currentChanged, this, [this] { Refresh(); });
  UpdateActions();
}

// Wraps a command in its rules and records it in FActions. The panel is the action's parent and
// deletes it.
QAction* TAppFilesDockForm::NewAction(const char* Name, const QString& Caption, std::function<void()> Execute)
{
  auto* action = new QAction(Caption, this);
  action->setObjectName(QString::fromLatin1(Name));
  connect(action, &QAction::triggered, this, [this, action, Execute = std::move(Execute)] {
    // The rules are evaluated again at the click because they depend on the disk as well as the
    // selection: a file may have vanished since the row was selected.
    UpdateActions();
    if (!action->isEnabled())
      return;
    Execute();
    // The command may have added, moved or deleted rows, which changes what is allowed next.
    UpdateActions();
  });
  FActions.append(action);
  return action;
}

// Linear search by object name, null when there is none. UpdateActions and Refresh use the result
// without a test, so the names they pass must match those given in the constructor.
QAction* TAppFilesDockForm::Action(const QString& Name) const
{
  for (QAction* action : FActions)
    if (action->objectName() == Name)
      return action;
  return nullptr;
}

// Drops the rows of the previous app at once but loads none: they come with the next Refresh, on
// showing the panel or changing the tab. The module is only referenced and is not deleted here.
void TAppFilesDockForm::SetAppModuleRef(TAppModule* App)
{
  FAppModuleRef = App;
  FFilesListView->clear();
  UpdateActions();
}

// QTabBar gives -1 when it has no current tab, hence the clamping where this number indexes a
// table.
int TAppFilesDockForm::Tab() const { return FFilesTabs->currentIndex(); }

// Empty without an app or while the app has no project file. AddListedFiles then leaves the
// dialog's starting folder alone.
QString TAppFilesDockForm::ProjectFolder() const
{
  return FAppModuleRef && !FAppModuleRef->FilePath().isEmpty() ? QFileInfo(FAppModuleRef->FilePath()).absolutePath()
                                                                : QString();
}

// Only the linked tabs recognise references. On the other tabs, text that looks like one is
// treated as a local path.
QString TAppFilesDockForm::Caption(const QString& StoredPath) const
{
  if (OWN::IsLinkedTab(Tab()) && TPanelUtils::IsReference(StoredPath))
    return StoredPath;
  return FAppModuleRef ? TProjectPaths::Absolute(*FAppModuleRef, StoredPath) : StoredPath;
}

// Must stay the inverse of Caption: rebuilding a linked list passes each row through here,
// including rows the user did not touch.
QString TAppFilesDockForm::StoredPath(const QString& Caption) const
{
  if (OWN::IsLinkedTab(Tab()) && TPanelUtils::IsReference(Caption))
    return Caption;
  return FAppModuleRef ? TProjectPaths::Relative(*FAppModuleRef, Caption) : Caption;
}

// Only the last part of a local path survives. On the images tab "pics/logo.png" becomes
// "app/images/logo.png", so files of one name from different folders get the same app path, which
// is what the duplicate test relies on. Other files and folders share "app/files/".
QString TAppFilesDockForm::AppPathOf(int Tab, const QString& Path)
{
  if (OWN::IsLinkedTab(Tab) && TPanelUtils::IsReference(Path))
    return Path;
  static const char* const Folders[] = {"app/scripts/", "app/styles/", "app/images/", "app/files/", "app/files/"};
  QString name = TProjectPaths::WithSlashes(Path);
  // A folder may end in a slash: "work/fonts/" is cut to "work/fonts" and gives "app/files/fonts".
  // Left in place, the slash would make the name after it empty.
  while (name.endsWith(QLatin1Char('/')))
    name.chop(1);
  // Without any slash lastIndexOf gives -1, so the name is taken from position 0, that is, whole.
  return QLatin1String(Folders[qBound(0, Tab, 4)]) + name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TAppFilesDockForm::EntryRefusal(int Tab, const QString& Path) const
{
  if (!FAppModuleRef)
    return QString();
  using Shared::TAppFileNames;
  // Entries are stored relative to the project while the candidate path is absolute, so the stored
  // ones are converted before the two are compared.
  const auto absolute = [this](const QStringList& Stored) {
    QStringList paths;
    for (const QString& path : Stored)
      paths.append(TProjectPaths::Absolute(*FAppModuleRef, path));
    return paths;
  };
  // A folder is checked against the listed other files, and a file below against the listed
  // folders. This finds clashes that the rows of a single tab cannot show.
  if (Tab == FoldersTab)
    return TAppFileNames::FolderProblem(Path, absolute(FAppModuleRef->OthersFiles));
  static const QLatin1String Folders[] = {TAppFileNames::ScriptsFolder, TAppFileNames::StylesFolder,
                                          TAppFileNames::ImagesFolder, TAppFileNames::FilesFolder};
  // The limit is 3 and not 4 because the folders tab has already returned.
  return TAppFileNames::FileProblem(Folders[qBound(0, Tab, 3)], Path,
                                    TAppFileNames::AppThemes(FAppModuleRef->Theme.Value(), FAppModuleRef->Themes),
                                    absolute(FAppModuleRef->FoldersPaths));
}

// Points straight into the app module, so appending or removing through it edits the app. Null for
// scripts and stylesheets, whose entries are structures and not plain paths, and null without an
// app.
QStringList* TAppFilesDockForm::PathList() const
{
  if (!FAppModuleRef)
    return nullptr;
  switch (Tab()) {
  case ImagesTab: return &FAppModuleRef->ImagesFiles;
  case OthersTab: return &FAppModuleRef->OthersFiles;
  case FoldersTab: return &FAppModuleRef->FoldersPaths;
  default: return nullptr;
  }
}

// ---- Rows ------------------------------------------------------------------------

void TAppFilesDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  // Brings in rows for an app set while the panel was hidden, and any list changes made meanwhile.
  Refresh();
}

void TAppFilesDockForm::Refresh()
{
  if (!FAppModuleRef || FAppModuleRef->FilePath().isEmpty()) {
    UpdateActions();
    return;
  }
  const int tab = Tab();
  const OWN::TTabTexts& texts = OWN::TabTexts[qBound(0, tab, 4)];
  QAction* add = Action(QStringLiteral("AddFileAction"));
  add->setText(OWN::Tr(texts.Add));
  add->setToolTip(OWN::Tr(texts.Hint));

  // Painting is held back until the rows and column widths are complete, so the intermediate
  // states do not flicker.
  FFilesListView->setUpdatesEnabled(false);
  FFilesListView->clear();
  if (tab == ScriptsTab)
    FFilesListView->setHeaderLabels({OWN::Tr("URL or path"), OWN::Tr("App path"), OWN::Tr("Type"), OWN::Tr("Query")});
  else if (tab == StylesTab)
    FFilesListView->setHeaderLabels({OWN::Tr("URL or path"), OWN::Tr("App path"), OWN::Tr("Query")});
  else
    FFilesListView->setHeaderLabels({OWN::Tr("File path"), OWN::Tr("App path")});
  if (tab == ScriptsTab) {
    for (const Shared::TAppJavaScriptDefinition& script : FAppModuleRef->ScriptFiles)
      AddRow(Caption(script.Path), AppPathOf(tab, script.Path), script.TypeAttr, script.Query);
  } else if (tab == StylesTab) {
    for (const Shared::TAppStylesheetDefinition& sheet : FAppModuleRef->StyleFiles)
      AddRow(Caption(sheet.Path), AppPathOf(tab, sheet.Path), QString(), sheet.Query);
  } else if (const QStringList* list = PathList()) {
    for (const QString& path : *list)
      AddRow(Caption(path), AppPathOf(tab, path));
  }
  for (int column = 0; column < FFilesListView->columnCount(); ++column)
    FFilesListView->resizeColumnToContents(column);
  FFilesListView->setUpdatesEnabled(true);
  UpdateActions();
}

// Appends to the view only. The caller has to change the app's list itself, at the same position,
// or the two drift apart.
QTreeWidgetItem* TAppFilesDockForm::AddRow(const QString& Caption, const QString& AppPath, const QString& Type,
                                           const QString& Query)
{
  // Passing the tree as parent inserts the row at the end.
  auto* row = new QTreeWidgetItem(FFilesListView);
  row->setText(OWN::PathColumn, Caption);
  row->setText(OWN::AppPathColumn, AppPath);
  if (Tab() == ScriptsTab) {
    row->setText(2, Type);
    row->setText(3, Query);
  } else if (Tab() == StylesTab) {
    row->setText(2, Query);
  }
  return row;
}

// An exact text comparison over the rows of the tab in view, so it also sees entries added earlier
// in the same command.
bool TAppFilesDockForm::RowWithAppPathExists(const QString& AppPath) const
{
  for (int i = 0; i < FFilesListView->topLevelItemCount(); ++i)
    if (FFilesListView->topLevelItem(i)->text(OWN::AppPathColumn) == AppPath)
      return true;
  return false;
}

// Null for several selected rows as well as for none, so the single-row commands simply stop in
// both cases.
QTreeWidgetItem* TAppFilesDockForm::SingleSelectedRow() const
{
  const QList<QTreeWidgetItem*> selected = FFilesListView->selectedItems();
  return selected.size() == 1 ? selected.constFirst() : nullptr;
}

void TAppFilesDockForm::MarkModified()
{
  if (FAppModuleRef)
    FAppModuleRef->MarkEdited(TDesignObject(FAppModuleRef));
}

// The rows are the source and the old list is discarded. Call it only with scripts or stylesheets
// in view, since any tab other than scripts takes the stylesheet branch.
void TAppFilesDockForm::RebuildLinkedListFromRows()
{
  if (!FAppModuleRef)
    return;
  const int queryColumn = Tab() == ScriptsTab ? 3 : 2;
  if (Tab() == ScriptsTab)
    FAppModuleRef->ScriptFiles.clear();
  else
    FAppModuleRef->StyleFiles.clear();
  for (int i = 0; i < FFilesListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = FFilesListView->topLevelItem(i);
    const QString path = StoredPath(row->text(OWN::PathColumn));
    // The structure takes path, query, type, while the row holds the type before the query.
    if (Tab() == ScriptsTab)
      FAppModuleRef->ScriptFiles.append({path, row->text(queryColumn), row->text(2)});
    else
      FAppModuleRef->StyleFiles.append({path, row->text(queryColumn)});
  }
  MarkModified();
}

// ---- Commands --------------------------------------------------------------------

void TAppFilesDockForm::UpdateActions()
{
  // All rules are derived from the current rows, selection and disk, so this can be called at any
  // time after construction.
  const bool hasApp = FAppModuleRef != nullptr;
  const bool linked = OWN::IsLinkedTab(Tab());
  const QList<QTreeWidgetItem*> selected = FFilesListView->selectedItems();
  QTreeWidgetItem* single = selected.size() == 1 ? selected.constFirst() : nullptr;
  const QString caption = single ? single->text(OWN::PathColumn) : QString();
  const QFileInfo file(caption);
  const int index = single ? FFilesListView->indexOfTopLevelItem(single) : -1;
  const auto enable = [this](const char* Name, bool Enabled) {
    Action(QLatin1String(Name))->setEnabled(Enabled);
  };
  enable("AddFileAction", hasApp);
  enable("EditFilePropsAction", hasApp && linked && single);
  // Needs an existing file on disk, so a web reference leaves it disabled.
  enable("EditFileAction", hasApp && linked && single && file.isFile());
  // Does not need an app or a single row: CopyAppPath takes the first of the selected items.
  enable("CopyAppPathAction", !selected.isEmpty());
  enable("OpenFileAction", single && !caption.isEmpty() && file.exists());
  // The containing folder is enough: a row whose file has been deleted can still be explored as
  // long as its folder exists.
  enable("ExploreFolderAction",
         single && !caption.isEmpty() && (file.isDir() || QFileInfo(file.absolutePath()).isDir()) &&
           !TPanelUtils::IsReference(caption));
  enable("MoveUpAction", hasApp && linked && single && index > 0);
  enable("MoveDownAction", hasApp && linked && single && index >= 0 && index < FFilesListView->topLevelItemCount() - 1);
  enable("DeleteAction", hasApp && !selected.isEmpty());
}

void TAppFilesDockForm::AddFile()
{
  if (!FAppModuleRef)
    return;
  // This choice by tab is what lets AddListedFiles and AddFolder use PathList without a null test.
  if (OWN::IsLinkedTab(Tab()))
    AddLinkedFile();
  else if (Tab() == FoldersTab)
    AddFolder();
  else
    AddListedFiles();
}

void TAppFilesDockForm::AddLinkedFile()
{
  const bool scripts = Tab() == ScriptsTab;
  std::unique_ptr<TFilePickerForm> picker;
  if (scripts)
    picker = std::make_unique<TJavaScriptPickerForm>(window());
  else
    picker = std::make_unique<TStylesheetPickerForm>(window());
  picker->SetBaseDir(ProjectFolder());
  // The tab number is captured by value, so the rule keeps judging for the tab the picker was
  // opened on.
  picker->SetNameRule([this, tab = Tab()](const QString& File) { return EntryRefusal(tab, File); });
  if (picker->exec() != QDialog::Accepted)
    return;
  const QString typed = picker->FilePathEdit()->text();
  const QString appPath = AppPathOf(Tab(), typed);
  if (RowWithAppPathExists(appPath)) {
    MessageDlg().ShowWarning(Shared::Format(OWN::Tr(OWN::TabTexts[Tab()].Duplicate), {typed}));
    return;
  }
  QString type;
  if (scripts) {
    // The cast holds because the same flag chose the class created above.
    type = static_cast<TJavaScriptPickerForm*>(picker.get())->FileTypeComboBox()->currentText();
    // "none" is only the picker's wording; rows and list hold an empty type for it.
    if (type == QLatin1String("none"))
      type.clear();
  }
  const QString query = picker->FileQueryEdit()->text();
  const QString caption = TPanelUtils::IsReference(typed) ? typed : Caption(typed);
  // Row and list entry are both added at the end, which keeps their order equal without a rebuild.
  AddRow(caption, appPath, type, query);
  const QString path = StoredPath(caption);
  if (scripts)
    FAppModuleRef->ScriptFiles.append({path, query, type});
  else
    FAppModuleRef->StyleFiles.append({path, query});
  MarkModified();
}

void TAppFilesDockForm::AddListedFiles()
{
  const bool images = Tab() == ImagesTab;
  QFileDialog dialog(window(), images ? OWN::Tr("Choose an image file") : OWN::Tr("Choose a file"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter((images ? OWN::Tr("Image files") : OWN::Tr("Other files")) + QStringLiteral(" (*)"));
  if (!ProjectFolder().isEmpty())
    dialog.setDirectory(ProjectFolder());
  if (dialog.exec() != QDialog::Accepted)
    return;
  // Each chosen file is judged on its own: a duplicate or refused one is reported and skipped, and
  // the rest are still added.
  for (const QString& chosen : dialog.selectedFiles()) {
    const QString appPath = AppPathOf(Tab(), chosen);
    // Compares app paths, not source paths. With "/a/logo.png" listed, "/b/logo.png" is turned
    // away because both map to "app/images/logo.png".
    if (RowWithAppPathExists(appPath)) {
      MessageDlg().ShowWarning(Shared::Format(OWN::Tr(OWN::TabTexts[Tab()].Duplicate), {appPath}));
      continue;
    }
    if (const QString refusal = EntryRefusal(Tab(), chosen); !refusal.isEmpty()) {
      MessageDlg().ShowWarning(refusal);
      continue;
    }
    AddRow(chosen, appPath);
    MarkModified();
    PathList()->append(StoredPath(chosen));
  }
}

void TAppFilesDockForm::AddFolder()
{
  const QString chosen = QFileDialog::getExistingDirectory(window(), QString(), ProjectFolder());
  if (chosen.isEmpty())
    return;
  const QString appPath = AppPathOf(FoldersTab, chosen);
  // Sees only the listed folders. An other file of the same name is left to EntryRefusal below.
  if (RowWithAppPathExists(appPath)) {
    MessageDlg().ShowWarning(Shared::Format(OWN::Tr(OWN::TabTexts[FoldersTab].Duplicate), {appPath}));
    return;
  }
  if (const QString refusal = EntryRefusal(FoldersTab, chosen); !refusal.isEmpty()) {
    MessageDlg().ShowWarning(refusal);
    return;
  }
  AddRow(chosen, appPath);
  MarkModified();
  PathList()->append(StoredPath(chosen));
}

void TAppFilesDockForm::EditFileProps()
{
  QTreeWidgetItem* row = SingleSelectedRow();
  if (!row || !FAppModuleRef || !OWN::IsLinkedTab(Tab()))
    return;
  const bool scripts = Tab() == ScriptsTab;
  std::unique_ptr<TFilePickerForm> picker;
  if (scripts) {
    auto script = std::make_unique<TJavaScriptPickerForm>(window());
    // An empty type means "none", so the picker keeps its initial choice.
    if (!row->text(2).isEmpty())
      script->FileTypeComboBox()->setCurrentIndex(script->FileTypeComboBox()->findText(row->text(2)));
    picker = std::move(script);
  } else {
    picker = std::make_unique<TStylesheetPickerForm>(window());
  }
  picker->SetBaseDir(ProjectFolder());
  picker->SetNameRule([this, tab = Tab()](const QString& File) { return EntryRefusal(tab, File); });
  picker->FilePathEdit()->setText(row->text(OWN::PathColumn));
  picker->FileQueryEdit()->setText(row->text(scripts ? 3 : 2));
  if (picker->exec() != QDialog::Accepted)
    return;
  const QString typed = picker->FilePathEdit()->text();
  // A local path is shown in its absolute form even if typed relative; a reference stays as typed.
  row->setText(OWN::PathColumn, TPanelUtils::IsReference(typed) ? typed : Caption(typed));
  row->setText(OWN::AppPathColumn, AppPathOf(Tab(), typed));
  if (scripts) {
    const QString type = static_cast<TJavaScriptPickerForm*>(picker.get())->FileTypeComboBox()->currentText();
    row->setText(2, type == QLatin1String("none") ? QString() : type);
    row->setText(3, picker->FileQueryEdit()->text());
  } else {
    row->setText(2, picker->FileQueryEdit()->text());
  }
  // The row already holds the new values, so rebuilding from the rows carries the edit into the
  // list at the same position.
  RebuildLinkedListFromRows();
}

void TAppFilesDockForm::EditFile()
{
  QTreeWidgetItem* row = SingleSelectedRow();
  if (!row)
    return;
  // The limit itself passes: 10485760 bytes (10 × 1024 × 1024) open without a question, one byte
  // more asks.
  const QFileInfo file(row->text(OWN::PathColumn));
  // A big file can stall the code editor: the user decides.
  if (file.size() > EditSizeLimit &&
      !MessageDlg().Confirm(QStringLiteral("The selected file is bigger than 10 MB and this can cause problems while "
                                           "open into the editor. Do you want to continue?"),
                            Shared::TMsgDlgBtn::No))
    return;
  // Without a handler the command does nothing, as there is no default editor to fall back on.
  if (OnEditFile)
    OnEditFile(file.absoluteFilePath());
}

void TAppFilesDockForm::CopyAppPath()
{
  const QList<QTreeWidgetItem*> selected = FFilesListView->selectedItems();
  if (!selected.isEmpty())
    QApplication::clipboard()->setText(selected.constFirst()->text(OWN::AppPathColumn));
}

void TAppFilesDockForm::OpenFile()
{
  if (QTreeWidgetItem* row = SingleSelectedRow()) {
    // A handler replaces the system call entirely; it is not run in addition to it.
    if (OnShellOpen)
      OnShellOpen(row->text(OWN::PathColumn));
    else
      Shared::TSysUtils::ShellOpen(row->text(OWN::PathColumn));
  }
}

void TAppFilesDockForm::ExploreFolder()
{
  if (QTreeWidgetItem* row = SingleSelectedRow()) {
    if (OnShellExplore)
      OnShellExplore(row->text(OWN::PathColumn));
    else
      Shared::TSysUtils::ShellExplore(row->text(OWN::PathColumn));
  }
}

void TAppFilesDockForm::MoveUp()
{
  QTreeWidgetItem* row = SingleSelectedRow();
  const int index = row ? FFilesListView->indexOfTopLevelItem(row) : -1;
  // Covers both no single selection (-1) and the first row (0).
  if (index <= 0)
    return;
  // The helper receives only the view, so the row is made current before the call.
  FFilesListView->setCurrentItem(row);
  TVclUtils::ListViewItemUp(FFilesListView);
  FFilesListView->clearSelection();
  // Selection follows the row to its new place, from index 3 to 2 for instance, so the command can
  // be repeated.
  FFilesListView->topLevelItem(index - 1)->setSelected(true);
  RebuildLinkedListFromRows();
}

void TAppFilesDockForm::MoveDown()
{
  QTreeWidgetItem* row = SingleSelectedRow();
  const int index = row ? FFilesListView->indexOfTopLevelItem(row) : -1;
  // With four rows, index 3 is the last and stops here.
  if (index < 0 || index >= FFilesListView->topLevelItemCount() - 1)
    return;
  FFilesListView->setCurrentItem(row);
  TVclUtils::ListViewItemDown(FFilesListView);
  FFilesListView->clearSelection();
  FFilesListView->topLevelItem(index + 1)->setSelected(true);
  RebuildLinkedListFromRows();
}

void TAppFilesDockForm::DeleteSelected()
{
  if (!FAppModuleRef || FFilesListView->selectedItems().isEmpty())
    return;
  if (!MessageDlg().Confirm(QStringLiteral("Confirm you want to delete the selected files? This action cannot be "
                                           "undone, however, note that only the file reference is removed, but not "
                                           "the file itself."),
                            Shared::TMsgDlgBtn::No))
    return;
  // Old projects may store backslashes, so the stored path is normalised first. It is then matched
  // against both the displayed text and its relative form, because an entry may be stored either
  // way.
  const auto same = [](const QString& Stored, const QString& Caption, const QString& Relative) {
    const QString stored = TProjectPaths::WithSlashes(Stored);
    return stored == Caption || stored == Relative;
  };
  QStringList* list = PathList();
  // Runs from the end so that removals do not shift the indexes still to come. With rows 0 and 2
  // of three selected, 2 goes first and 0 keeps its place; from the front, the last row would have
  // moved to 1.
  for (int i = FFilesListView->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* row = FFilesListView->topLevelItem(i);
    if (!row->isSelected())
      continue;
    const QString caption = row->text(OWN::PathColumn);
    const QString relative = StoredPath(caption);
    if (Tab() == ScriptsTab) {
      for (qsizetype j = FAppModuleRef->ScriptFiles.size() - 1; j >= 0; --j)
        if (same(FAppModuleRef->ScriptFiles.at(j).Path, caption, relative))
          FAppModuleRef->ScriptFiles.removeAt(j);
    } else if (Tab() == StylesTab) {
      for (qsizetype j = FAppModuleRef->StyleFiles.size() - 1; j >= 0; --j)
        if (same(FAppModuleRef->StyleFiles.at(j).Path, caption, relative))
          FAppModuleRef->StyleFiles.removeAt(j);
    } else if (list) {
      // The rows mirror the list in order: the entry at the row's place,
      // else the first one naming the same path.
      qsizetype at = i < list->size() && same(list->at(i), caption, relative) ? i : -1;
      // Runs only when the entry at the row's own place did not match.
      for (qsizetype j = 0; at < 0 && j < list->size(); ++j)
        if (same(list->at(j), caption, relative))
          at = j;
      // If no entry matches, the list stays as it is and only the row goes.
      if (at >= 0)
        list->removeAt(at);
    }
    // Deleting the item also takes it out of the tree.
    delete row;
  }
  // Marked once after the loop, however many rows were deleted.
  MarkModified();
}

bool TAppFilesDockForm::event(QEvent* Event)
{
  // F1 anywhere in the panel is the panel's help, shown on the release; the
  // window's Product help would load the index first.
  if (TVclUtils::ClaimHelpKeyFor(this, Event))
    return true;
  return QWidget::event(Event);
}

void TAppFilesDockForm::keyReleaseEvent(QKeyEvent* Event)
{
  // The second half of the help key handling that event() starts. A release that is not the help
  // key's goes on to the base class.
  const bool help = TVclUtils::TakeHelpKeyRelease(Event, [this] {
    if (OnShowHelpTopic)
      OnShowHelpTopic(QStringLiteral("app-files-manager.html"));
    else
      ShowProgramHelpTopic(QStringLiteral("app-files-manager.html"));
  });
  if (!help)
    QWidget::keyReleaseEvent(Event);
}

} // namespace Vantaro::Designtime
