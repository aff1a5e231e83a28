/*
 * Collects the program's messages in a tree with a root for information and one for compilation,
 * each created when its first line arrives. Plain information goes under the first; errors and
 * compiler messages go under the second with a time stamp. The whole tree can be written out as a
 * text report, which is what the context menu copies to the clipboard or saves to a file. The
 * panel built last publishes itself in a global pointer, which callers must check for null.
 */
#include "designtime/widgets/messagespanel.h"

#include "designtime/widgets/messagedialog.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QSaveFile>
#include <QStyle>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TProgramMessagesDockForm* ProgramMessagesDockForm = nullptr;

namespace {
namespace OWN {

// Ends every line of the report. The file is opened without text translation, so these two
// characters reach it unchanged on every platform.
const QString CrLf = QStringLiteral("\r\n");

QString InformationCaption() { return Shared::Translate(QStringLiteral("Information")); }
QString CompilationCaption() { return Shared::Translate(QStringLiteral("Compilation")); }

// The numbers are the panel's image constants; one without a case gives an empty icon.
QIcon ImageIcon(int Image)
{
  QStyle* style = QApplication::style();
  switch (Image) {
  case TProgramMessagesDockForm::InfoRootImage: return style->standardIcon(QStyle::SP_MessageBoxInformation);
  case TProgramMessagesDockForm::InfoLineImage: return style->standardIcon(QStyle::SP_ArrowRight);
  case TProgramMessagesDockForm::CompilerRootImage: return style->standardIcon(QStyle::SP_ComputerIcon);
  case TProgramMessagesDockForm::CompilerLineImage: return style->standardIcon(QStyle::SP_FileIcon);
  case TProgramMessagesDockForm::ErrorLineImage: return style->standardIcon(QStyle::SP_MessageBoxCritical);
  default: break;
  }
  return {};
}

// Writes Item and then its children, depth first, with one tab for each level: a root stands at
// the margin, its lines one tab in.
void AppendNodeText(const QTreeWidgetItem* Item, int Level, QString& Text)
{
  Text += QString(Level, QLatin1Char('\t')) + Item->text(0) + CrLf;
  for (int i = 0; i < Item->childCount(); ++i)
    AppendNodeText(Item->child(i), Level + 1, Text);
}

const QString DashLine = QString(80, QLatin1Char('-'));

} // namespace OWN
} // namespace

TProgramMessagesDockForm::TProgramMessagesDockForm(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("ProgramMessagesDockForm"));
  FTree = new QTreeWidget(this);
  FTree->setObjectName(QStringLiteral("MessagesTreeView"));
  FTree->setColumnCount(1);
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(false);
  FTree->setIndentation(19);
  FTree->setFrameShape(QFrame::NoFrame);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->header()->setStretchLastSection(true);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The roots show no expander (setRootIsDecorated above), so making one current opens it. Current
  // is null when the tree is left without a current item.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* Current, QTreeWidgetItem*) {
    if (Current)
      Current->setExpanded(true);
  });
  connect(FTree, &QTreeWidget::customContextMenuRequested, this, &TProgramMessagesDockForm::ShowContextMenu);

  // Both actions belong to the panel, not to a menu, so they outlive each context menu that shows
  // them.
  FCopyMessagesAction = new QAction(Shared::Translate(QStringLiteral("Copy messages")), this);
  FCopyMessagesAction->setObjectName(QStringLiteral("CopyMessagesAction"));
  FCopyMessagesAction->setToolTip(Shared::Translate(QStringLiteral("Copy the messages into the clipboard")));
  FCopyMessagesAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  connect(FCopyMessagesAction, &QAction::triggered, this, [this] { CopyMessagesActionExecute(); });
  FSaveMessagesAction = new QAction(Shared::Translate(QStringLiteral("Save to file")), this);
  FSaveMessagesAction->setObjectName(QStringLiteral("SaveMessagesAction"));
  FSaveMessagesAction->setToolTip(Shared::Translate(QStringLiteral("Save the messages into a file")));
  FSaveMessagesAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  connect(FSaveMessagesAction, &QAction::triggered, this, [this] { SaveMessagesActionExecute(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTree);
  ProgramMessagesDockForm = this;
}

TProgramMessagesDockForm::~TProgramMessagesDockForm()
{
  // A newer panel may have taken the pointer over; only the panel it still names clears it.
  if (ProgramMessagesDockForm == this)
    ProgramMessagesDockForm = nullptr;
}

// The visible caption is the only key of a root, compared exactly; null when no root carries it.
QTreeWidgetItem* TProgramMessagesDockForm::FindRoot(const QString& Caption) const
{
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    if (FTree->topLevelItem(i)->text(0) == Caption)
      return FTree->topLevelItem(i);
  return nullptr;
}

// Image counts only when the root is created. If an error is the first compilation line, the root
// gets the information icon and keeps it when compiler lines follow, until ResetCompilation
// removes it.
QTreeWidgetItem* TProgramMessagesDockForm::RootOf(const QString& Caption, int Image)
{
  if (QTreeWidgetItem* root = FindRoot(Caption))
    return root;
  auto* root = new QTreeWidgetItem(FTree, QStringList{Caption});
  root->setData(0, Qt::UserRole, Image);
  root->setIcon(0, OWN::ImageIcon(Image));
  return root;
}

QTreeWidgetItem* TProgramMessagesDockForm::AddLine(QTreeWidgetItem* Root, const QString& Text, int Image)
{
  // Built with Root as its parent, the line is appended as its last child and is deleted along
  // with it.
  auto* line = new QTreeWidgetItem(Root, QStringList{Text});
  line->setData(0, Qt::UserRole, Image);
  line->setIcon(0, OWN::ImageIcon(Image));
  return line;
}

void TProgramMessagesDockForm::Info(const QString& Msg)
{
  QTreeWidgetItem* root = RootOf(OWN::InformationCaption(), InfoRootImage);
  AddLine(root, Msg, InfoLineImage);
  root->setExpanded(true);
}

void TProgramMessagesDockForm::Info(const QString& Pattern, std::initializer_list<QVariant> Args)
{
  Info(Shared::Format(Pattern, Args));
}

QTreeWidgetItem* TProgramMessagesDockForm::AddCompilationLine(const QString& Msg, int RootImage, int LineImage)
{
  // Colons between all four parts, milliseconds included: 14:03:27:512 :: Build success.
  const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
  QTreeWidgetItem* root = RootOf(OWN::CompilationCaption(), RootImage);
  // Msg goes in as an argument and not as part of the pattern, so a percent sign in it is no
  // placeholder of this pattern.
  QTreeWidgetItem* line = AddLine(root, Shared::Format(QStringLiteral("%s :: %s"), {stamp, Msg}), LineImage);
  root->setExpanded(true);
  return line;
}

void TProgramMessagesDockForm::Error(const QString& Msg)
{
  // Errors share the compilation root and its time stamps, but unlike Compiler this does not
  // scroll to the new line.
  AddCompilationLine(Msg, InfoRootImage, ErrorLineImage);
}

void TProgramMessagesDockForm::Error(const QString& Pattern, std::initializer_list<QVariant> Args)
{
  Error(Shared::Format(Pattern, Args));
}

void TProgramMessagesDockForm::Compiler(const QString& Msg)
{
  QTreeWidgetItem* line = AddCompilationLine(Msg, CompilerRootImage, CompilerLineImage);
  // Keeps the newest line in view while a build writes; near the end of the tree it rises only as
  // far as the scroll range allows.
  FTree->scrollToItem(line, QAbstractItemView::PositionAtTop);
}

void TProgramMessagesDockForm::Compiler(const QString& Pattern, std::initializer_list<QVariant> Args)
{
  Compiler(Shared::Format(Pattern, Args));
}

void TProgramMessagesDockForm::ResetCompilation()
{
  FTree->collapseAll();
  // Deleting the item takes it out of the tree together with its lines. FindRoot gives null when
  // nothing was compiled yet, and deleting null does nothing. The information root stays,
  // collapsed, and the next compilation line creates a new root.
  delete FindRoot(OWN::CompilationCaption());
}

QString TProgramMessagesDockForm::TreeText() const
{
  QString text;
  for (int i = 0; i < FTree->topLevelItemCount(); ++i)
    OWN::AppendNodeText(FTree->topLevelItem(i), 0, text);
  return text;
}

// Builds the report from the tree as it stands, collapsed branches included: a dashed header with
// the time of the report, the tree's text, and a dashed footer.
QString TProgramMessagesDockForm::GetMessagesReport() const
{
  const QString generated = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  QString report;
  report += OWN::DashLine + OWN::CrLf;
  report += Shared::Translate(QStringLiteral("Quorvel Vantaro compilation messages")) + OWN::CrLf;
  report += Shared::Format(Shared::Translate(QStringLiteral("Generated: %s")), {generated}) + OWN::CrLf;
  report += OWN::DashLine + OWN::CrLf;
  report += OWN::CrLf;
  report += TreeText();
  report += OWN::DashLine + OWN::CrLf;
  report += Shared::Translate(QStringLiteral("End of the messages report.")) + OWN::CrLf;
  report += OWN::DashLine + OWN::CrLf;
  return report;
}

void TProgramMessagesDockForm::CopyMessagesActionExecute()
{
  QApplication::clipboard()->setText(GetMessagesReport());
}

bool TProgramMessagesDockForm::SaveMessagesToFile(const QString& FilePath) const
{
  const QString report = GetMessagesReport();
  // The file is UTF-16, little endian, and starts with the byte order mark FF FE. The length is
  // given so that exactly these two bytes are taken.
  QByteArray bytes("\xFF\xFE", 2);
  for (const QChar c : report) {
    const char16_t unit = c.unicode();
    // Low byte first, whatever the machine's own order: U+20AC becomes AC 20. A character outside
    // the basic plane is two units and passes as such.
    bytes.append(char(unit & 0xFF));
    bytes.append(char(unit >> 8));
  }
  QSaveFile file(FilePath);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  file.write(bytes);
  // QSaveFile writes to a temporary file and puts it in place only here. A failed write is
  // remembered and makes commit return false, so the result of write needs no check, and a file
  // already there keeps its old content.
  return file.commit();
}

void TProgramMessagesDockForm::SaveMessagesActionExecute()
{
  QFileDialog dialog(this, Shared::Translate(QStringLiteral("Choose the location to the messages file")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added when the name has no suffix: the suggested Messages is saved as Messages.txt.
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setNameFilter(Shared::Translate(QStringLiteral("Text files")) + QStringLiteral(" (*.txt)"));
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Save messages")));
  dialog.selectFile(QStringLiteral("Messages"));
  // Leaving the dialog is no error and ends without a message.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  if (!SaveMessagesToFile(path)) {
    MessageDlg().ShowError(
        Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" cannot be written.")), {path}));
    return;
  }
  // Reached only after the file was written in full.
  Shared::TSysUtils::ShellOpen(path);
}

void TProgramMessagesDockForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  // Opens every branch each time the panel is shown, also those that ResetCompilation or the user
  // collapsed.
  FTree->expandAll();
}

void TProgramMessagesDockForm::ShowContextMenu(const QPoint& Position)
{
  QMenu menu(this);
  menu.addAction(FCopyMessagesAction);
  menu.addAction(FSaveMessagesAction);
  // The tree reports Position in the coordinates of its viewport, so the viewport must do the
  // mapping. exec returns once the menu is closed, which lets the menu live on the stack.
  menu.exec(FTree->viewport()->mapToGlobal(Position));
}

} // namespace Vantaro::Designtime
