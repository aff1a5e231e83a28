// The main window's recent files and the opening of apps and files.
#include "designtime/shell/appsmodule.h"
#include "designtime/widgets/busyoperations.h"
#include "designtime/widgets/dockutils.h"
#include "designtime/shell/fileeditordocuments.h"
#include "designtime/widgets/formutils.h"
#include "designtime/shell/mainwindow.h"
#include "designtime/widgets/messagedialog.h"
#include "designtime/widgets/progresswindow.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/textformat.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolButton>

namespace Vantaro::Designtime {

void TVtIdeMainForm::UpdateRecentFilesToolbarItems()
{
  QMenu* dropDown = FRecentsToolButton->menu();
  FRecentsMenu->clear();
  dropDown->clear();
  // Later, not now: the rebuild may run inside the triggered signal of one
  // of these actions (opening a recent file rebuilds the list).
  for (QAction* action : std::as_const(FRecentFileActions))
    action->deleteLater();
  FRecentFileActions.clear();
  const QStringList recents = Shared::ProgramConfig ? Shared::ProgramConfig->RecentFiles.RecentOpenedFiles : QStringList();
  const QStringList favourites = Shared::ProgramConfig ? Shared::ProgramConfig->RecentFiles.FavoriteOpenedFiles : QStringList();
  const bool enabled = !recents.isEmpty() || !favourites.isEmpty();
  FActions.value(QStringLiteral("RecentFilesAction"))->setEnabled(enabled);
  FRecentsMenu->menuAction()->setEnabled(enabled);
  if (!enabled)
    return;
  const auto addFiles = [this, dropDown](const QStringList& Files) {
    for (const QString& path : Files) {
      if (!QFileInfo::exists(path))
        continue;
      // A path may hold "&": shown as it is, not as an accelerator mark.
      auto* action = new QAction(TVclUtils::LiteralCaption(path), this);
      action->setToolTip(path);
      action->setStatusTip(path);
      connect(action, &QAction::triggered, this, [this, path] { RecentFileActionExecute(path); });
      FRecentFileActions.append(action);
      FRecentsMenu->addAction(action);
      dropDown->addAction(action);
    }
  };
  addFiles(recents);
  if (!recents.isEmpty() && !favourites.isEmpty()) {
    FRecentsMenu->addSeparator();
    dropDown->addSeparator();
  }
  addFiles(favourites);
}

void TVtIdeMainForm::RecentFileActionExecute(const QString& FilePath)
{
  if (QFileInfo::exists(FilePath))
    OpenAppOrFile(FilePath);
  else
    MessageDlg().ShowWarning(Shared::Format(Shared::Translate(QStringLiteral("Missing \"%s\"")), {FilePath}));
}

void TVtIdeMainForm::OpenAppOrFile()
{
  QFileDialog dialog(this, Shared::Translate(QStringLiteral("Open file")));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Open file")));
  // Projects first, then the text files the editor documents open.
  QStringList filters{Shared::Translate(QStringLiteral("App files")) + QStringLiteral(" (*.kov)")};
  for (TFileEditorDocument::TFileKind kind : TFileEditorDocument::FileKinds()) {
    const TFileTypeItem type = TFileEditorDocument::FileType(kind);
    filters.append(TFileTypeItem{Shared::Translate(type.DisplayName), type.FileMask}.NameFilter());
  }
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("kov"));
  if (dialog.exec() == QDialog::Accepted)
    OpenAppOrFile(dialog.selectedFiles());
}

void TVtIdeMainForm::OpenAppOrFile(const QString& FilePath) { OpenAppOrFile(QStringList{FilePath}); }

void TVtIdeMainForm::OpenAppOrFile(const QStringList& Files)
{
  // One opening at a time: a second one started from inside the first's
  // message processing would share its progress window.
  if (FOpenFilesProgressForm || !AppsModule)
    return;
  auto* form = new TOpenFilesProgressForm(this);
  FOpenFilesProgressForm = form;
  form->ProgressBar()->setRange(0, int(Files.size()));
  form->ProgressBar()->setValue(0);
  SetCommandBarsEnabled(false);
  QString failure;
  {
    TBusyOperation busy(FBusyOperations, Shared::Translate(QStringLiteral("Opening files")),
                        [form] { form->CancelButtonClick(); });
    UpdateActions();
    // Runs before the busy operation ends, on every way out.
    const auto cleanup = qScopeGuard([this, form] {
      UpdateRecentFilesToolbarItems();
      SetCommandBarsEnabled(true);
      delete form;
    });
    if (Files.size() > OpenFilesProgressThreshold)
      form->ShowCentred();
    const int count = int(Files.size());
    for (int i = 0; i < count; ++i) {
      if (form->Cancelled())
        break;
      const QString& file = Files.at(i);
      form->PositionLabel()->setText(Shared::Format(QStringLiteral("%s - %d / %d"), {QFileInfo(file).fileName(), i, count}));
      if (QFileInfo(file).suffix().toLower() == QStringLiteral("kov")) {
        try {
          AppsModule->OpenApp(file);
        } catch (const Shared::EVantaroError& E) {
          failure = E.Message();
          break;
        }
      } else if (FFileDocuments) {
        // A text file of a known kind opens in an editor document; any
        // other file is skipped.
        FFileDocuments->OpenFile(file);
      }
      if (form->isVisible())
        form->ProgressBar()->setValue(i + 1);
      QCoreApplication::processEvents();
    }
  }
  if (!failure.isEmpty())
    ShowOperationError(failure);
}

} // namespace Vantaro::Designtime
