#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vantaro::Designtime {

class TAppModule;

// The files manager of one app: the extra scripts, stylesheets, images,
// files and folders the compiled app carries, one tab each. It edits the
// app's five file lists only and copies nothing; the compiler copies each
// local entry under its "App path" and links scripts and stylesheets in
// list order.
//
// A local entry is stored relative to the folder of the project file, with
// "/" separators (a project written on Windows may hold backslashes: they
// read as separators); app-relative ("app/files/...") and http(s)
// references are stored as typed.
class TAppFilesDockForm : public QWidget
{
  Q_OBJECT

public:
  enum TTab { ScriptsTab, StylesTab, ImagesTab, OthersTab, FoldersTab };
  // A file bigger than this (bytes) is questioned before it is edited.
  static constexpr qint64 EditSizeLimit = 10485760;

  explicit TAppFilesDockForm(QWidget* Parent = nullptr);

  TAppModule* AppModuleRef() const { return FAppModuleRef; }
  void SetAppModuleRef(TAppModule* App);

  QTabBar* FilesTabs() const { return FFilesTabs; }
  QTreeWidget* FilesListView() const { return FFilesListView; }
  QToolBar* ToolBar() const { return FToolBar; }
  QMenu* PopupMenu() const { return FPopupMenu; }
  // The commands by name ("AddFileAction", "DeleteAction", ...).
  QAction* Action(const QString& Name) const;

  // Rebuilds the columns and the rows of the tab in view from the app's
  // list; nothing while the app has no project file.
  void Refresh();
  // Enables the commands by their rules.
  void UpdateActions();

  // The app path of an entry of Tab: a script or stylesheet that is
  // app-relative or an URL keeps its text; a local file goes under
  // "app/scripts/", "app/styles/", "app/images/" or "app/files/".
  static QString AppPathOf(int Tab, const QString& Path);
  // Why the file or folder at Path (absolute), added on Tab, would be left
  // out of the compiled app, in the compiler's words; "" when it is copied.
  // Asked of every entry before it is listed, whatever tab is open: an
  // other file and a folder of one name land in the same place.
  QString EntryRefusal(int Tab, const QString& Path) const;

  // The commands.
  void AddFile();
  void EditFileProps();
  void EditFile();
  void CopyAppPath();
  void OpenFile();
  void ExploreFolder();
  void MoveUp();
  void MoveDown();
  void DeleteSelected();

  // Opens a script or stylesheet in a text document of the code editor
  // (the open-apps registry hands it on to the program); "Edit contents"
  // asks about a big file first.
  std::function<void(const QString& FilePath)> OnEditFile;
  // Opens a help topic (default: the program's help panel).
  std::function<void(const QString& Topic)> OnShowHelpTopic;
  // Opens a file or folder with the system (default TSysUtils::ShellOpen).
  std::function<void(const QString& Path)> OnShellOpen;
  // Shows a file in the file manager (default TSysUtils::ShellExplore).
  std::function<void(const QString& Path)> OnShellExplore;

protected:
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  QAction* NewAction(const char* Name, const QString& Caption, std::function<void()> Execute);
  int Tab() const;
  QString ProjectFolder() const;
  // What a row shows for a stored entry, and back.
  QString Caption(const QString& StoredPath) const;
  QString StoredPath(const QString& Caption) const;
  QTreeWidgetItem* AddRow(const QString& Caption, const QString& AppPath, const QString& Type = QString(),
                          const QString& Query = QString());
  bool RowWithAppPathExists(const QString& AppPath) const;
  // Script or stylesheet list of the app from the rows, in row order.
  void RebuildLinkedListFromRows();
  void AddLinkedFile();
  void AddListedFiles();
  void AddFolder();
  void MarkModified();
  QStringList* PathList() const;
  QTreeWidgetItem* SingleSelectedRow() const;

  TAppModule* FAppModuleRef = nullptr;
  QTabBar* FFilesTabs = nullptr;
  QTreeWidget* FFilesListView = nullptr;
  QToolBar* FToolBar = nullptr;
  QMenu* FPopupMenu = nullptr;
  QList<QAction*> FActions;
};

} // namespace Vantaro::Designtime
