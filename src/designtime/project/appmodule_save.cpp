// Saving an app document: the save that decides and then writes the files,
// the two save operations, the choice of a new project folder, the close
// question, renaming the project file and the backup each save of a saved
// app makes.

#include "designtime/project/appmodule.h"

#include "designtime/project/appbackup.h"
#include "designtime/project/appprompts.h"
#include "designtime/project/appsavedialog.h"
#include "designtime/project/filesavetransaction.h"
#include "designtime/project/saveplan.h"
#include "shared/exceptions.h"
#include "shared/i18nmodule.h"
#include "shared/inputdoor.h"
#include "shared/programconfig.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

// The translator's message box (the close question needs Yes, No and
// Cancel); a console box answering the default button without one.
Shared::IMessageDialog& MessageDialog()
{
  static Shared::TConsoleMessageDialog Console;
  return Shared::I18nModule ? Shared::I18nModule->MessageDlg() : Console;
}

bool BackupsEnabled()
{
  return !Shared::ProgramConfig || Shared::ProgramConfig->History.SaveAppBackup;
}

QString InterfaceLanguage()
{
  return Shared::ProgramConfig ? Shared::ProgramConfig->GUI.Language : QStringLiteral("en-US");
}

void AddToRecents(const QString& FilePath)
{
  if (Shared::ProgramConfig)
    Shared::ProgramConfig->RecentFiles.AddToRecents(FilePath);
}

// How often a save decides again because a file changed after its decision
// before it gives up: a program rewriting the file all the while.
constexpr int MaxSaveRounds = 10;

} // namespace OWN
} // namespace

// ---- The files of a save ----------------------------------------------------------

bool TAppModule::SaveToFile(const QString& FilePath)
{
  return WriteProjectFiles(FilePath) == TSaveResult::All;
}

QString TAppModule::ViewsFolderProblem() const
{
  // The compile's own look at the folder, from the project file's folder:
  // one rule for both programs.
  if (FilePath().isEmpty() || ProjectViewsDirPath().isEmpty())
    return QString();
  Shared::TInputDoor::TLink Link;
  Shared::TInputDoor::Look(ProjectViewsDirPath(), {QFileInfo(FilePath()).absolutePath()}, &Link);
  if (Link.IsEmpty() || Link.Kind != Shared::TInputDoor::TLink::TKind::Outside)
    return QString();
  return Shared::Format(Shared::Translate(QStringLiteral("\"%s\" is a link to a place outside the project folder, "
                                                         "which a compile never reads: the views of the app \"%s\" "
                                                         "are not saved through it. Put the folder itself in its "
                                                         "place.")),
                        {Link.Path, FAppName});
}

TAppModule::TSaveResult TAppModule::WriteProjectFiles(const QString& FilePath)
{
  // Nothing is written, renamed or removed through a link the compile
  // refuses: the views there would be saved where no compile reads them.
  if (const QString Problem = ViewsFolderProblem(); !Problem.isEmpty())
    throw Shared::EFileError(Problem);
  // What to write.
  TSavePlan Plan = PlanSave(FilePath);
  for (int Round = 1;; ++Round) {
    // What to ask, without the hourglass.
    bool Asked = false;
    if (!Plan.Decide(FStamps, Prompts(), Asked)) {
      // A declined view file of a new name, or one whose version on disk
      // names a document the change renames or removes: the project file
      // keeps the names it lists, and so every file stays as it is.
      const QStringList Declined = Plan.DeclinedPaths();
      if (!Declined.isEmpty() && !Declined.contains(Plan.ProjectFilePath()) && OnSaveNotice) {
        const QString& Path = Declined.constFirst();
        OnSaveNotice(this, !LostReference(Path).isEmpty()
                             ? Shared::Format(Shared::Translate(QStringLiteral(
                                        "Nothing of the app \"%s\" was saved: the file \"%s\" stays as the other "
                                        "program wrote it, and as it is there it names a view, frame or dialog the "
                                        "changed project no longer has. The changes are still here: save again and "
                                        "answer Yes.")),
                                      {FAppName, Path})
                             : Shared::Format(Shared::Translate(QStringLiteral(
                                        "Nothing of the app \"%s\" was saved: the file \"%s\" stays as the other "
                                        "program wrote it, and the project file cannot list a view without its own "
                                        "file. The changes are still here: give the view another name, or save again "
                                        "and answer Yes.")),
                                      {FAppName, Path}));
      }
      return TSaveResult::Nothing;
    }
    // A question on screen is time for another program to change a file
    // (a checkout, a sync client): what was decided is looked at again.
    QString Changed;
    if (!Asked || Plan.LookAgain()) {
      // What to keep, and the write itself.
      Changed = WritePlan(Plan);
      if (Changed.isEmpty())
        return FinishSave(Plan);
      Plan.Undecide(Changed);
    }
    if (Round >= OWN::MaxSaveRounds)
      throw Shared::EFileError(
        Shared::Format(Shared::Translate(QStringLiteral("The files of the app \"%s\" kept changing while it was being saved, so "
                                        "nothing was written. Save again once the other program is done with them.")),
               {FAppName}));
  }
}

QString TAppModule::WritePlan(TSavePlan& Plan)
{
  TBusyGuard Busy(Prompts());
  // The other versions go into the history before they are replaced; when
  // that copy fails, nothing is replaced.
  if (Plan.HasVersionsToKeep()) {
    BackupBeforeOverwrite(Plan.ProjectFilePath(), Plan.VersionsToKeep());
    Plan.MarkKept();
  }
  // Another program may have removed the views folder (a clean of the
  // working copy); the project file lists every view, so it is made again
  // inside the project folder. A link standing there is left to the write,
  // which refuses it.
  const QString Views = ProjectViewsDirPath();
  const QFileInfo ViewsFolder(QDir::cleanPath(Views));
  if (!Views.isEmpty() && !ViewsFolder.exists() && !ViewsFolder.isSymLink() &&
      std::any_of(Plan.Files().cbegin(), Plan.Files().cend(), [&Views](const TSavePlan::TFile& File) {
        return TSavePlan::IsToWrite(File) && File.Path.startsWith(Views);
      }))
    QDir().mkpath(Views);
  TFileSaveTransaction Save;
  for (const TSavePlan::TFile& File : Plan.Files())
    if (TSavePlan::IsToWrite(File))
      Save.Add(File.Path, File.Bytes, FStamps.OtherNameOf(File.Path));
  return Save.Commit([&Plan](const QString& Target) { return Plan.StillAsDecided(Target); });
}

TAppModule::TSaveResult TAppModule::FinishSave(const TSavePlan& Plan)
{
  for (const TSavePlan::TFile& File : Plan.Files())
    if (TSavePlan::IsToWrite(File))
      FStamps.Record(File.Path, File.Bytes);
  // What the written view files name now (their bytes were made from the
  // views as they are: the questions before the write are modal).
  for (const auto& View : FViewsList)
    if (Plan.IsWritten(View->FilePath()))
      FFileReferences.insert(View->FilePath(), TUnitReferences::Targets(*View));

  // The project file lists the views as they are now: the files of names
  // it listed before and no longer does (a view renamed or removed) go,
  // after it was written and before the backup of the saved state.
  const QSet<QString> Listed = FListedViewNames;
  FListedViewNames.clear();
  for (const auto& View : FViewsList)
    FListedViewNames.insert(View->Name());
  for (const QString& Name : Listed)
    if (!FListedViewNames.contains(Name)) {
      RemoveUnusedViewFile(Name);
      FFileReferences.remove(ProjectViewsDirPath() + Name + QLatin1String(".xml"));
    }

  // A declined view file keeps its view, and so the app, modified: the
  // changes are still only in memory.
  const QStringList Declined = Plan.DeclinedPaths();
  FIsModified = false;
  for (const auto& View : FViewsList) {
    View->IsModified = Declined.contains(View->FilePath());
    FIsModified = FIsModified || View->IsModified;
  }

  // Side files of a save that was killed half-way are no part of the
  // project; the ones of this save are gone by now.
  const QString ProjectFileName = QFileInfo(Plan.ProjectFilePath()).fileName();
  TFileSaveTransaction::RemoveLeftovers(QFileInfo(Plan.ProjectFilePath()).absolutePath(),
                                        [&ProjectFileName](const QString& Target) { return Target == ProjectFileName; });
  TFileSaveTransaction::RemoveLeftovers(ProjectViewsDirPath(), [](const QString& Target) {
    return Target.endsWith(QLatin1String(".xml"));
  });
  // The files parse everywhere only without them; the values in memory still
  // hold them until the app is opened again.
  const qint64 Dropped = Plan.DroppedInWritten();
  if (Dropped > 0 && OnSaveNotice)
    OnSaveNotice(this, Dropped == 1
                         ? Shared::Format(Shared::Translate(QStringLiteral("One character that an XML file cannot hold (a control "
                                                           "character) was left out of the saved files of the app "
                                                           "\"%s\".")),
                                  {FAppName})
                         : Shared::Format(Shared::Translate(QStringLiteral("%d characters that an XML file cannot hold (control "
                                                           "characters) were left out of the saved files of the app "
                                                           "\"%s\".")),
                                  {Dropped, FAppName}));
  return Declined.isEmpty() ? TSaveResult::All : TSaveResult::Part;
}

QString TAppModule::LostReference(const QString& Path) const
{
  QList<TUnitReferences::TTarget> Targets;
  const QFileInfo Info(Path);
  QByteArray Bytes;
  QString Reason;
  // Nothing there names nothing; what cannot be read as a file the save
  // refuses on its own.
  if (Info.isFile() &&
      Shared::TSysUtils::ReadRegularFile(Path, Shared::TSysUtils::MaxProjectFileSize, Bytes, Reason))
    Targets = FStamps.MayReplace(Path, TFileStamps::VersionOf(Bytes))
                ? FFileReferences.value(Path)
                : TUnitReferences::TargetsOfViewFile(Bytes, Path);
  for (const TUnitReferences::TTarget& Target : Targets)
    if (FListedViewNames.contains(Target.Name) && !TUnitReferences::IsDocument(*this, Target.Name, Target.Kind))
      return Target.Name;
  return QString();
}

// ---- Save, Save as and the rest -----------------------------------------------------

bool TAppModule::Save()
{
  if (!FilePath().isEmpty()) {
    // A declined project file leaves everything as it was; a declined view
    // file still lets the project file through, and its backup.
    const TSaveResult Result = WriteProjectFiles(FilePath());
    if (Result == TSaveResult::Nothing)
      return false;
    if (OWN::BackupsEnabled()) {
      // The project is on disk by now: a backup that fails must not make
      // the save look failed (the caller would stop a compile, or keep an
      // app open whose changes are written), but the user has to know.
      try {
        BackupApp();
      } catch (const Shared::EVantaroError& E) {
        Prompts().ShowError(
          Shared::Format(Shared::Translate(QStringLiteral("The app was saved, but its backup could not be made. %s")), {E.Message()}));
      }
    }
    return Result == TSaveResult::All;
  }

  if (!FSaveDialog)
    return false;
  FSaveDialog->SetFileName(FAppName);
  if (!FSaveDialog->Execute())
    return false;
  if (!PrepareAppLocation(FSaveDialog->FileName(), true)) {
    // A refused location runs one more Save, which may have asked again and
    // saved the app: the answer says whether this call wrote it. The paths
    // of a never-saved app are only ever set right before its project file
    // is written (a failed write throws through here).
    return !FilePath().isEmpty();
  }
  // A new folder holds no other program's file, so nothing is asked; and
  // should something be there after all, its answer counts as at any save.
  const TSaveResult Result = WriteProjectFiles(FilePath());
  if (Result == TSaveResult::Nothing)
    return false;
  // A first save makes no backup.
  OWN::AddToRecents(FilePath());
  return Result == TSaveResult::All;
}

void TAppModule::SaveAs()
{
  if (!FSaveDialog || !FSaveDialog->Execute())
    return;
  if (!PrepareAppLocation(FSaveDialog->FileName(), true))
    return;
  // Every view file is written anew into the new folder.
  for (const auto& View : FViewsList)
    View->IsModified = true;
  SaveToFile(FilePath());
}

bool TAppModule::PrepareAppLocation(const QString& FileName, bool CheckExisting)
{
  const QString Root = TProjectFolder::NewLocationRoot(FileName);
  if (CheckExisting && QFileInfo::exists(Root)) {
    // Never write into a folder that is already there: it may be another
    // project, whose files a save would replace.
    Prompts().ShowWarning(
      Shared::Format(Shared::Translate(QStringLiteral("A \"%s\" directory already exists. Please, choose another location to save the app.")),
             {QFileInfo(FileName).completeBaseName()}));
    Save();
    return false;
  }
  return SetupAppLocation(Root, FileName);
}

void TAppModule::BackupApp()
{
  if (FilePath().isEmpty())
    return;
  QStringList LeftOut;
  const QString Backup =
    TAppBackup::MakeBackup(FilePath(), ProjectDirPath(),
                           TAppBackup::BackupStamp(QDateTime::currentDateTime(), OWN::InterfaceLanguage()), {},
                           &LeftOut);
  // A backup that lacks a document must not pass for a whole one.
  if (!LeftOut.isEmpty() && OnSaveNotice)
    OnSaveNotice(this, Shared::Format(Shared::Translate(QStringLiteral("The backup \"%s\" of the app \"%s\" holds "
                                                                       "nothing of %s: a link to a folder, which a "
                                                                       "backup never follows.")),
                                      {Backup, FAppName, LeftOut.join(QStringLiteral(", "))}));
}

void TAppModule::BackupBeforeOverwrite(const QString& FilePath, const QStringList& Replaced)
{
  // Always made, also with the history switched off: the other program's
  // version exists nowhere else. A folder of its own, so the backup of the
  // saved state made within the same second does not replace it.
  const QString Stamp = TAppBackup::BackupStamp(QDateTime::currentDateTime(), OWN::InterfaceLanguage()) +
                        QLatin1String(", changed outside");
  QString Name = Stamp;
  for (int Number = 2; QFileInfo::exists(TAppBackup::HistoryDirPath(FilePath) + Name); ++Number)
    Name = Shared::Format(QStringLiteral("%s (%d)"), {Stamp, Number});
  TAppBackup::MakeBackup(FilePath, ProjectDirPath(), Name, Replaced);
}

void TAppModule::RenameApp(const QString& NewName)
{
  if (FilePath().isEmpty())
    return;
  const QString NewPath = QFileInfo(FilePath()).absolutePath() + QLatin1Char('/') + NewName + QLatin1String(".kov");
  const QString ErrorPattern = Shared::Translate(QStringLiteral("Cannot rename the app project file to \"%s\". %s"));
  // The new name must stay a file of the project folder.
  if (NewName.isEmpty() || NewName.contains(QLatin1Char('/')) || NewName.contains(QChar(0))) {
    Prompts().ShowError(Shared::Format(ErrorPattern, {NewPath, Shared::Translate(QStringLiteral("The name is not a valid file name."))}));
    return;
  }
  if (NewPath != FilePath() && Shared::TSysUtils::AreOneName(FilePath(), NewPath)) {
    // Another spelling of the project file's own name (a file system that
    // compares names without letter case): the file itself takes it, in
    // one step, and is no file of another program.
    if (const int Error = Shared::TSysUtils::RenameToSpelling(FilePath(), NewPath)) {
      Prompts().ShowError(Shared::Format(ErrorPattern, {NewPath, qt_error_string(Error)}));
      return;
    }
    FStamps.Move(FilePath(), NewPath);
    SetFilePath(NewPath);
  } else if (NewPath != FilePath()) {
    // A file of that name would be written over by the save below.
    if (QFileInfo::exists(NewPath) || QFileInfo(NewPath).isSymLink()) {
      Prompts().ShowError(Shared::Format(ErrorPattern, {NewPath, Shared::Translate(QStringLiteral("A file of that name already exists."))}));
      return;
    }
    // When the move fails, the save below writes a new project file under
    // the new name and the old one stays where it was.
    // A moved file is still the one this document read or wrote: a change
    // another program made to it is asked about at the save below.
    if (QFile::rename(FilePath(), NewPath))
      FStamps.Move(FilePath(), NewPath);
    SetFilePath(NewPath);
  }
  Save();
}

void TAppModule::DockPanelCloseQuery(bool& CanClose)
{
  CanClose = true;
  if (!FIsModified)
    return;
  const int Answer = OWN::MessageDialog().Show(
    Shared::Format(Shared::Translate(QStringLiteral("The %s app is modified. Do you want to save the changes?")), {FAppName}),
    Shared::TMsgDlgType::Warning, Shared::TMsgDlgBtn::Yes | Shared::TMsgDlgBtn::No | Shared::TMsgDlgBtn::Cancel,
    Shared::TMsgDlgBtn::Cancel);
  if (Answer == Shared::ModalResult::No)
    return;
  if (Answer != Shared::ModalResult::Yes) {
    CanClose = false;
    return;
  }
  try {
    // A file the user chose not to overwrite keeps its changes only in
    // memory: the app stays open rather than drop them.
    if (!FilePath().isEmpty())
      CanClose = SaveToFile(FilePath());
    else
      CanClose = Save();
  } catch (const Shared::EVantaroError& E) {
    // Closing after a failed save would lose the changes the user has just
    // asked to keep.
    Prompts().ShowError(E.Message());
    CanClose = false;
  }
}

} // namespace Vantaro::Designtime
