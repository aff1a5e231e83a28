/*
 * Minimizes the script and style files of an app's output folder, driven by a small dialog. OK
 * walks a fixed list of files and stops at the first error: the output box, built with no height,
 * is then opened to show the message, and OK is disabled. If every file passes, the dialog closes
 * and a message confirms it. Position and state are restored at the first show and stored when the
 * dialog ends, if there are settings to hold them.
 */
#include "designtime/shell/codeminimizerform.h"

#include "designtime/widgets/messagedialog.h"
#include "shared/codeminimizer.h"
#include "shared/i18nmodule.h"
#include "shared/outputdoor.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textformat.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

TCodeMinimizerForm::TCodeMinimizerForm(const QString& OutputDir, QWidget* Parent)
    : TRoundedCornerForm<QDialog>(Parent), FOutputDir(OutputDir)
{
  setObjectName(QStringLiteral("CodeMinimizerForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Code minimizer tool")));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Shared::Translate(QStringLiteral("Code minimizer tool")), this);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  title->setFont(titleFont);
  layout->addWidget(title);
  FTipLabel = new QLabel(Shared::Translate(QStringLiteral("Click the OK button to minimize the JS and CSS code of your app to "
                                                  "optimize your HTTP server requests and to obtain a non friendly "
                                                  "readable code.")),
                         this);
  FTipLabel->setObjectName(QStringLiteral("TipLabel"));
  FTipLabel->setWordWrap(true);
  layout->addWidget(FTipLabel);
  // No room for the output until there is an error to show.
  FOutputMemo = new QPlainTextEdit(this);
  FOutputMemo->setObjectName(QStringLiteral("OutputMemo"));
  FOutputMemo->setReadOnly(true);
  FOutputMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FOutputMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Sets both the minimum and the maximum height to 0, so both have to be released before the box
  // can show again. The stretch of 1 then gives it the spare room.
  FOutputMemo->setFixedHeight(0);
  layout->addWidget(FOutputMemo, 1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* help = buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  FOkButton = buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  FOkButton->setObjectName(QStringLiteral("OkButton"));
  FOkButton->setDefault(true);
  buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  // The dialog is not accepted by the button itself; OkButtonClick does that once all files have
  // passed.
  connect(FOkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    if (OnShowHelpTopic)
      OnShowHelpTopic(this, QStringLiteral("dialog-code-minimizer.html"));
  });
  resize(520, 200);
}

// The order matters when something fails: files after the failing one are not processed. The app's
// own files come before those of the plugin components.
QStringList TCodeMinimizerForm::FilesToMinimize(const QString& OutputDir)
{
  return {Shared::TProgramPaths::GetAppJSFilePath(OutputDir),
          Shared::TProgramPaths::GetAppLangsJSFilePath(OutputDir),
          Shared::TProgramPaths::GetAppFixedCSSFilePath(OutputDir),
          Shared::TProgramPaths::GetAppScaledCSSFilePath(OutputDir),
          Shared::TProgramPaths::GetPluginComponentsJSFilePath(OutputDir),
          Shared::TProgramPaths::GetPluginComponentsCSSFilePath(OutputDir)};
}

void TCodeMinimizerForm::showEvent(QShowEvent* Event)
{
  TRoundedCornerForm<QDialog>::showEvent(Event);
  if (FPositionRestored)
    return;
  // Set before the early returns below, so done() stores the position even when there was none to
  // restore.
  FPositionRestored = true;
  if (!Shared::ProgramConfig)
    return;
  // This dialog keeps only its place and state (its size follows its
  // content); a stored top of 0 means none was stored.
  const Shared::TFormPosition& position = Shared::ProgramConfig->CodeMinimizerForm.Position;
  if (position.Top == 0)
    return;
  // A maximized dialog is not moved. A stored state of 1 (minimized) is treated like 0, so the
  // dialog comes back in normal state at its stored place.
  if (position.State == 2)
    setWindowState(windowState() | Qt::WindowMaximized);
  else
    move(position.Left, position.Top);
}

void TCodeMinimizerForm::done(int Result)
{
  if (Shared::ProgramConfig && FPositionRestored) {
    Shared::TFormPosition& position = Shared::ProgramConfig->CodeMinimizerForm.Position;
    // While maximized or minimized, pos() is not the place the dialog returns to, so the normal
    // geometry is used. A dialog last placed at left 300, top 120 and then maximized stores 300,
    // 120 and state 2.
    const QPoint place = isMaximized() || isMinimized() ? normalGeometry().topLeft() : pos();
    position.Top = place.y();
    position.Left = place.x();
    position.State = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  }
  TRoundedCornerForm<QDialog>::done(Result);
}

// The door's folder is the parent of the output folder. cleanPath drops a trailing slash first, so
// C:/out/app and C:/out/app/ both give C:/out; with the slash left on, the result would be the
// output folder itself.
void TCodeMinimizerForm::OkButtonClick()
{
  // Declared outside the block so that the cursor object, the guard and the door are gone before
  // the dialog is rearranged or closed.
  bool failed = false;
  {
    const TWaitCursor busy;
    FOutputMemo->setUpdatesEnabled(false);
    // Turns repainting on again however the block is left, also when an exception passes through.
    const auto updates = qScopeGuard([this] { FOutputMemo->setUpdatesEnabled(true); });
    // The output's files are read and replaced through a door of the folder
    // that holds the output, as a compile writes them: never through a link.
    Shared::TOutputDoor door({QFileInfo(QDir::cleanPath(QFileInfo(FOutputDir).absoluteFilePath())).absolutePath()},
                             false);
    for (const QString& file : FilesToMinimize(FOutputDir)) {
      const QString output = Shared::TCodeMinimizer::MinimizeFile(door, file);
      // Empty text means the file gave no error. Files handled before a failing one are not put
      // back: if the third fails, the first two stay processed.
      if (output.isEmpty())
        continue;
      FOutputMemo->appendPlainText(Shared::Format(QStringLiteral("Error in \"%s\""), {QFileInfo(file).fileName()}));
      FOutputMemo->appendPlainText(QString());
      FOutputMemo->appendPlainText(output);
      failed = true;
      break;
    }
  }
  if (failed) {
    // Prevents a second run from this dialog over a folder that is only partly done.
    FOkButton->setEnabled(false);
    // Undoes the fixed height of 0 from the constructor; the dialog then grows from its initial
    // height of 200 to 400 to make room.
    FOutputMemo->setMinimumHeight(0);
    FOutputMemo->setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), 400);
    FTipLabel->setText(Shared::Translate(QStringLiteral("An error occur while minimizing the app code. Please, take a look "
                                                "above at the error message in order to find the problem and a "
                                                "possible solution.")));
    return;
  }
  // Closes the dialog first, so the message does not appear on top of it.
  accept();
  MessageDlg().ShowInformation(QStringLiteral("Your app code has been minimized!"));
}

} // namespace Vantaro::Designtime
