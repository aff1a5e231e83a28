/*
 * Builds a Windows batch script that runs the command-line compiler on one app, and shows the
 * dialog that picks its options. OK copies the check boxes into the settings and into a local
 * TBatFileModule, which asks for a file name, assembles the lines, encodes them and replaces the
 * target in one step. Errors travel up as exceptions to OkButtonClick, which shows them and leaves
 * the dialog open. The settings object is optional: without it the boxes start from defaults, and
 * neither options nor position are kept.
 */
#include "designtime/shell/batfileform.h"

#include "designtime/widgets/messagedialog.h"
#include "shared/appmaker.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// Throws at the first character that would break the line SET NAME="path": a double quote ends the
// value early, CR or LF ends the line, and a NUL is refused as well. An empty path passes.
void CheckBatchPath(const QString& Path)
{
  for (const QChar c : Path)
    if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
      throw Shared::EArgumentError(
          Shared::Format(Shared::Translate(QStringLiteral("The path \"%s\" cannot be written into a batch file.")), {Path}));
}

} // namespace OWN
} // namespace

// TBatFileModule

TBatFileModule::TBatFileModule(const QString& AppFilePath) : FAppFilePath(AppFilePath) {}

QString TBatFileModule::BatchQuotedValue(const QString& Path)
{
  QString value = Path;
  // C:\100%\a.kov is written as C:\100%%\a.kov, which SET stores with a single percent sign again.
  // The later %APP% inserts that value without expanding it a second time, so one doubling is
  // enough.
  value.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return value;
}

QStringList TBatFileModule::BatFileLines() const
{
  // Both paths end up in the script, so both are checked before any line is built.
  const QString compilerPath = Shared::TProgramPaths::GetProgramCLIPath();
  OWN::CheckBatchPath(FAppFilePath);
  OWN::CheckBatchPath(compilerPath);
  // The percent signs stay single here because these two variables are meant to expand. The quotes
  // are already part of their values, so none are added: with fresh and minimize set the line is
  // %COMPILER% %APP% /fresh /minimize.
  QString call = QStringLiteral("%COMPILER% %APP%");
  if (FFresh)
    call += QStringLiteral(" /fresh");
  if (FDebug)
    call += QStringLiteral(" /debug");
  if (FMinimize)
    call += QStringLiteral(" /minimize");
  // The first line is empty because WriteBatFile puts the byte-order mark in front of it;
  // otherwise the mark would be glued to the first REM. REM is part of the translated texts, so a
  // translation has to keep it or the line would run as a command. Both SET lines must come before
  // the call.
  QStringList lines = {
      QString(),
      Shared::Format(Shared::Translate(QStringLiteral("REM Created by Quorvel Vantaro %s")), {QStringLiteral(VANTARO_VERSION)}),
      Shared::Format(Shared::Translate(QStringLiteral("REM More information at %s")),
             {QString::fromLatin1(Shared::AppMaker::WebAddress)}),
      QString(),
      QStringLiteral("@ECHO OFF"),
      QStringLiteral("CLS"),
      QString(),
      Shared::Translate(QStringLiteral("REM Set our app file in APP variable")),
      Shared::Format(QStringLiteral("SET APP=\"%s\""), {BatchQuotedValue(FAppFilePath)}),
      QString(),
      Shared::Translate(QStringLiteral("REM Set Quorvel Vantaro CLI path")),
      Shared::Format(QStringLiteral("SET COMPILER=\"%s\""), {BatchQuotedValue(compilerPath)}),
      QString(),
      Shared::Translate(QStringLiteral("REM Call the compiler with the app file")),
      call,
      QString()};
  // PAUSE comes after the call, so a console window opened just for the script stays until a key
  // is pressed.
  if (FPause)
    lines << Shared::Translate(QStringLiteral("REM Pause the script execution to see the results")) << QStringLiteral("PAUSE")
          << QString();
  return lines;
}

void TBatFileModule::WriteBatFile(const QString& FilePath) const
{
  // The contents are complete in memory before the target is opened, so a path refused by
  // BatFileLines leaves an existing file untouched.
  QByteArray contents("\xEF\xBB\xBF");
  for (const QString& line : BatFileLines())
    contents += line.toUtf8() + "\r\n";
  // QSaveFile writes to a temporary file and renames it over the target in commit(); if a step
  // fails, the earlier script is still there.
  QSaveFile file(FilePath);
  if (!file.open(QIODevice::WriteOnly))
    throw Shared::EFileError(Shared::Format(Shared::Translate(QStringLiteral("Cannot create the file \"%s\": %s")),
                                    {FilePath, file.errorString()}));
  // The result is not tested here because QSaveFile remembers a write error and makes commit()
  // return false.
  file.write(contents);
  if (!file.commit())
    throw Shared::EFileError(
        Shared::Format(Shared::Translate(QStringLiteral("Cannot write the file \"%s\": %s")), {FilePath, file.errorString()}));
}

bool TBatFileModule::SaveBatFile(QWidget* Parent)
{
  QFileDialog dialog(Parent, Shared::Translate(QStringLiteral("Save BAT file")));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setLabelText(QFileDialog::Accept, Shared::Translate(QStringLiteral("Save BAT file")));
  dialog.setNameFilter(Shared::Translate(QStringLiteral("BAT files")) + QStringLiteral(" (*.bat)"));
  // Added when the user types a name without an extension: "build" becomes "build.bat".
  dialog.setDefaultSuffix(QStringLiteral("bat"));
  // The proposal is in the project's own folder. completeBaseName drops just the last extension,
  // so My.App.kov proposes My.App.bat.
  const QFileInfo app(FAppFilePath);
  dialog.setDirectory(app.absolutePath());
  dialog.selectFile(app.completeBaseName() + QStringLiteral(".bat"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  const QString filePath = dialog.selectedFiles().constFirst();
  {
    // The inner block ends the life of busy right after the write, also when it throws, so it does
    // not span the file manager call.
    const TWaitCursor busy;
    WriteBatFile(filePath);
  }
  Shared::TSysUtils::ShellExplore(filePath);
  return true;
}

// TAppBatFileForm

TAppBatFileForm::TAppBatFileForm(const QString& AppFilePath, QWidget* Parent)
    : TRoundedCornerForm<QDialog>(Parent), FAppFilePath(AppFilePath)
{
  setObjectName(QStringLiteral("AppBatFileForm"));
  setWindowTitle(Shared::Translate(QStringLiteral("Batch compiler")));
  auto* layout = new QVBoxLayout(this);
  FTipLabel = new QLabel(Shared::Translate(QStringLiteral("Click the OK button to create a BAT file ready to be used to "
                                                  "compile the current app using the Quorvel Vantaro command line "
                                                  "compiler.")),
                         this);
  FTipLabel->setWordWrap(true);
  layout->addWidget(FTipLabel);
  // Caption is the key passed to the translation, while Name stays untranslated as the object
  // name. The boxes appear in the order of the calls.
  const auto addCheckBox = [this, layout](const char* Name, const char* Caption) {
    auto* box = new QCheckBox(Shared::Translate(QString::fromLatin1(Caption)), this);
    box->setObjectName(QString::fromLatin1(Name));
    layout->addWidget(box);
    return box;
  };
  FRemoveCacheCheckBox = addCheckBox("RemoveCacheCheckBox", "Remove cache if exists");
  FIncludeDebugCheckbox = addCheckBox("IncludeDebugCheckbox", "Include debug related stuff");
  FIncludeMinimizeCheckBox = addCheckBox("IncludeMinimizeCheckBox", "Minimize the CSS and JS code");
  FIncludePauseCheckbox = addCheckBox("IncludePauseCheckbox", "Pause process after compile");
  layout->addStretch(1);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* help = buttons->addButton(Shared::Translate(QStringLiteral("Help")), QDialogButtonBox::HelpRole);
  FOkButton = buttons->addButton(Shared::Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  FOkButton->setObjectName(QStringLiteral("OkButton"));
  FOkButton->setDefault(true);
  buttons->addButton(Shared::Translate(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  // Connected to the button itself, not to the box's accepted signal with QDialog::accept, so that
  // OkButtonClick alone decides whether the dialog closes.
  connect(FOkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    if (OnShowHelpTopic)
      OnShowHelpTopic(this, QStringLiteral("cli-compiler.html"));
  });
  resize(440, 260);

  // The defaults of the group when there are no settings.
  const Shared::TBatFileConfig defaults;
  // A reference to either object, which is why defaults is declared at constructor scope: it has
  // to outlive config.
  const Shared::TBatFileConfig& config = Shared::ProgramConfig ? Shared::ProgramConfig->BatFile : defaults;
  FRemoveCacheCheckBox->setChecked(config.FreshCompile);
  FIncludeDebugCheckbox->setChecked(config.IncludeDebug);
  FIncludeMinimizeCheckBox->setChecked(config.IncludeMinimize);
  FIncludePauseCheckbox->setChecked(config.IncludePause);
}

void TAppBatFileForm::showEvent(QShowEvent* Event)
{
  TRoundedCornerForm<QDialog>::showEvent(Event);
  if (FPositionRestored)
    return;
  // Later show events must not move the dialog back. The flag is set even without settings and
  // also tells done() that the dialog was shown.
  FPositionRestored = true;
  if (Shared::ProgramConfig)
    TVclUtils::RestoreFormPosition(this, Shared::ProgramConfig->AppBatFileForm.Position);
}

void TAppBatFileForm::done(int Result)
{
  // Accepting, rejecting and closing the dialog all end here. A dialog that was never shown has no
  // position worth keeping and must not overwrite the stored one.
  if (Shared::ProgramConfig && FPositionRestored)
    TVclUtils::StoreFormPosition(this, Shared::ProgramConfig->AppBatFileForm.Position);
  TRoundedCornerForm<QDialog>::done(Result);
}

void TAppBatFileForm::OkButtonClick()
{
  // Stored before the file name is asked for, so the chosen options are kept even when the user
  // cancels there or the write fails.
  if (Shared::ProgramConfig) {
    Shared::TBatFileConfig& config = Shared::ProgramConfig->BatFile;
    config.FreshCompile = FRemoveCacheCheckBox->isChecked();
    config.IncludeDebug = FIncludeDebugCheckbox->isChecked();
    config.IncludeMinimize = FIncludeMinimizeCheckBox->isChecked();
    config.IncludePause = FIncludePauseCheckbox->isChecked();
  }
  // Filled from the boxes rather than from the settings, so the choices count even when there are
  // no settings.
  TBatFileModule module(FAppFilePath);
  module.SetFresh(FRemoveCacheCheckBox->isChecked());
  module.SetDebug(FIncludeDebugCheckbox->isChecked());
  module.SetMinimize(FIncludeMinimizeCheckBox->isChecked());
  module.SetPause(FIncludePauseCheckbox->isChecked());
  // Stays false after a cancel as well as after an error, and in both cases the dialog remains
  // open.
  bool written = false;
  try {
    written = module.SaveBatFile(this);
  } catch (const Shared::EVantaroError& E) {
    // The dialog stays open: the user may pick another place.
    MessageDlg().ShowError(E.Message());
  }
  if (written)
    accept();
}

} // namespace Vantaro::Designtime
