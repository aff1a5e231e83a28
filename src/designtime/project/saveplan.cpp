#include "designtime/project/saveplan.h"

#include "designtime/project/appprompts.h"
#include "designtime/project/filesavetransaction.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QFileInfo>

namespace Vantaro::Designtime {

namespace {
namespace OWN {

QString Question(const TFileStamps& Stamps, const QString& Path)
{
  if (Stamps.HasRecord(Path))
    return Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" was changed by another program after it was opened or last "
                                           "saved here. Do you want to overwrite it with your changes? A copy of the "
                                           "file as it is now is kept in the __history folder of the app.")),
                  {Path});
  return Shared::Format(Shared::Translate(QStringLiteral("The file \"%s\" is already there, but this app never read it: another "
                                         "program put it there. Do you want to overwrite it with your changes? A copy "
                                         "of the file as it is now is kept in the __history folder of the app.")),
                {Path});
}

} // namespace OWN
} // namespace

void TSavePlan::Add(const QString& Path, const QByteArray& Bytes, qint64 Dropped, bool Bound, const QString& Why)
{
  TFile File;
  File.Bound = Bound;
  File.Why = Why;
  File.Path = Path;
  File.Bytes = Bytes;
  File.Dropped = Dropped;
  FFiles.append(File);
}

TSavePlan::TFile* TSavePlan::Find(const QString& Path)
{
  for (TFile& File : FFiles)
    if (File.Path == Path)
      return &File;
  return nullptr;
}

const TSavePlan::TFile* TSavePlan::Find(const QString& Path) const
{
  return const_cast<TSavePlan*>(this)->Find(Path);
}

bool TSavePlan::Decide(const TFileStamps& Stamps, IAppPrompts& Prompts, bool& Asked)
{
  // Every version first, so a path nothing can be written to stops the
  // save before the user answers anything.
  for (TFile& File : FFiles) {
    if (File.Verdict != TVerdict::Undecided)
      continue;
    File.Seen = TFileStamps::VersionOnDisk(File.Path);
    if (File.Seen.Kind == TDiskVersion::TKind::Other && !QFileInfo(File.Path).isFile())
      TFileSaveTransaction::FailNotAFile(File.Path);
  }
  QList<TFile*> Order;
  if (TFile* Project = Find(FProjectFilePath))
    Order.append(Project);
  for (TFile& File : FFiles)
    if (File.Path != FProjectFilePath)
      Order.append(&File);
  for (TFile* File : std::as_const(Order)) {
    if (File->Verdict != TVerdict::Undecided)
      continue;
    if (Stamps.MayReplace(File->Path, File->Seen)) {
      File->Verdict = TVerdict::Write;
      continue;
    }
    Asked = true;
    const QString Text = File->Why.isEmpty() ? OWN::Question(Stamps, File->Path)
                                             : OWN::Question(Stamps, File->Path) + QStringLiteral("\n\n") + File->Why;
    const bool Yes = Prompts.Confirm(Text, Shared::TMsgDlgBtn::No);
    File->Verdict = Yes ? TVerdict::Overwrite : TVerdict::Declined;
    File->Kept = false;
    if (!Yes && (File->Path == FProjectFilePath || File->Bound))
      return false;
  }
  return true;
}

bool TSavePlan::LookAgain()
{
  bool AsDecided = true;
  for (TFile& File : FFiles)
    if (IsToWrite(File) && TFileStamps::VersionOnDisk(File.Path) != File.Seen) {
      File.Verdict = TVerdict::Undecided;
      AsDecided = false;
    }
  return AsDecided;
}

bool TSavePlan::StillAsDecided(const QString& Path) const
{
  const TFile* File = Find(Path);
  return File && IsToWrite(*File) && TFileStamps::VersionOnDisk(Path) == File->Seen;
}

void TSavePlan::Undecide(const QString& Path)
{
  if (TFile* File = Find(Path))
    File->Verdict = TVerdict::Undecided;
}

bool TSavePlan::HasVersionsToKeep() const
{
  return !VersionsToKeep().isEmpty();
}

QStringList TSavePlan::VersionsToKeep() const
{
  QStringList Paths;
  for (const TFile& File : FFiles)
    if (File.Verdict == TVerdict::Overwrite && !File.Kept)
      Paths.append(File.Path);
  return Paths;
}

void TSavePlan::MarkKept()
{
  for (TFile& File : FFiles)
    if (File.Verdict == TVerdict::Overwrite)
      File.Kept = true;
}

QStringList TSavePlan::DeclinedPaths() const
{
  QStringList Paths;
  for (const TFile& File : FFiles)
    if (File.Verdict == TVerdict::Declined)
      Paths.append(File.Path);
  return Paths;
}

qint64 TSavePlan::DroppedInWritten() const
{
  qint64 Count = 0;
  for (const TFile& File : FFiles)
    if (IsToWrite(File))
      Count += File.Dropped;
  return Count;
}

} // namespace Vantaro::Designtime
