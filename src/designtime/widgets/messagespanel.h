#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <initializer_list>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vantaro::Designtime {

// The messages panel of the main window: the environment's information
// lines and, under a second root, the time-stamped compile, run and error
// lines, in a two-level tree. The roots are found by their translated
// captions: "Information" and "Compilation". A new compile removes the
// previous compile's lines only; information lines stay for the whole run
// (they are not stored anywhere).
class TProgramMessagesDockForm : public QWidget
{
  Q_OBJECT

public:
  // Image indexes of the tree's nodes (Qt::UserRole of column 0).
  enum TImage { InfoRootImage = 0, InfoLineImage = 1, CompilerRootImage = 2, CompilerLineImage = 3, ErrorLineImage = 5 };

  explicit TProgramMessagesDockForm(QWidget* Parent = nullptr);
  ~TProgramMessagesDockForm() override;

  // An information line (the overload formats printf-style first).
  void Info(const QString& Msg);
  void Info(const QString& Pattern, std::initializer_list<QVariant> Args);
  // A time-stamped error line under "Compilation".
  void Error(const QString& Msg);
  void Error(const QString& Pattern, std::initializer_list<QVariant> Args);
  // A time-stamped compiler line under "Compilation"; scrolls it to the top.
  void Compiler(const QString& Msg);
  void Compiler(const QString& Pattern, std::initializer_list<QVariant> Args);

  // Prepares the tree for a new compile: everything collapsed, the
  // "Compilation" root and its lines deleted; information lines kept.
  void ResetCompilation();

  // The report of the tree (header, the tree as text, closing lines), every
  // line ending with CR LF.
  QString GetMessagesReport() const;
  // The tree as text: one node per line in tree order, one tab per level
  // below the roots, each line ending with CR LF; empty for an empty tree.
  QString TreeText() const;

  void CopyMessagesActionExecute();
  void SaveMessagesActionExecute();
  // Writes the report to FilePath as UTF-16 little-endian text with a
  // byte-order mark (replacing the file atomically); false when it failed.
  bool SaveMessagesToFile(const QString& FilePath) const;

  QTreeWidget* MessagesTreeView() const { return FTree; }
  QAction* CopyMessagesAction() const { return FCopyMessagesAction; }
  QAction* SaveMessagesAction() const { return FSaveMessagesAction; }

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QTreeWidgetItem* FindRoot(const QString& Caption) const;
  QTreeWidgetItem* RootOf(const QString& Caption, int Image);
  QTreeWidgetItem* AddLine(QTreeWidgetItem* Root, const QString& Text, int Image);
  QTreeWidgetItem* AddCompilationLine(const QString& Msg, int RootImage, int LineImage);
  void ShowContextMenu(const QPoint& Position);

  QTreeWidget* FTree;
  QAction* FCopyMessagesAction;
  QAction* FSaveMessagesAction;
};

// The one messages panel of the environment; null while none exists (set
// and cleared by the panel itself).
extern TProgramMessagesDockForm* ProgramMessagesDockForm;

} // namespace Vantaro::Designtime
