#pragma once

#include "designtime/project/filestamps.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Vantaro::Designtime {

class IAppPrompts;

// What one save of an app writes, decided before anything is written: each
// file with the bytes the save would write, the version found on disk when
// it was decided, and the verdict.
//
// A file is replaced without a question when nothing is there or when it is
// the document's own last version (TFileStamps::MayReplace). Any other
// version (a file another program changed, or one the document never read)
// is asked about; Yes keeps it in the history before it is replaced. A
// verdict holds only for the version it was made on: a file found otherwise
// later (changed while a question was on screen, or between the questions
// and the write) is decided again. So the save never replaces a version
// nobody was asked about.
class TSavePlan
{
public:
  enum class TVerdict {
    Undecided,
    Write,     // nothing there, or the document's own version
    Overwrite, // another version, and the user said Yes
    Declined,  // another version, and the user said No: left as it is
  };
  struct TFile
  {
    QString Path;
    QByteArray Bytes;
    qint64 Dropped = 0; // characters XML forbids, left out of Bytes
    TDiskVersion Seen;  // what the verdict was made on
    TVerdict Verdict = TVerdict::Undecided;
    bool Kept = false; // an Overwrite whose version went into the history
    // A file the project file may be written only together with: a view
    // file the project file on disk does not list yet (a new view, or one
    // renamed), or one whose version on disk names a document the new
    // project file no longer lists (a frame renamed or removed).
    bool Bound = false;
    // Why the file is in the save when the user is asked about it: said
    // after the question.
    QString Why;
  };

  explicit TSavePlan(const QString& ProjectFilePath) : FProjectFilePath(ProjectFilePath) {}

  // Files are written in the order added (the project file last); the
  // project file is asked about first.
  void Add(const QString& Path, const QByteArray& Bytes, qint64 Dropped, bool Bound = false,
           const QString& Why = QString());
  const QList<TFile>& Files() const { return FFiles; }
  const QString& ProjectFilePath() const { return FProjectFilePath; }

  // Looks at every undecided file on disk and decides it, asking Prompts
  // about each version Stamps does not let the document replace. Throws
  // Shared::EFileError, before any question, for a path that holds no
  // regular file (a folder, a pipe, a dangling link): nothing could be
  // written there. False when the project file is declined: it names the
  // view files that belong to the app, so view files written beside another
  // program's project file would make a project that is neither version.
  // False too when a Bound file is declined: a rename, a removal or a new
  // view changes the project file and the view files together, and a
  // project file listing a view whose file is another program's does not
  // open (or opens that file as the view), nor does one beside a view file
  // that names a document it no longer lists compile. Asked becomes true
  // when a question was shown.
  bool Decide(const TFileStamps& Stamps, IAppPrompts& Prompts, bool& Asked);
  // Looks again at every file to be written; one found other than it was
  // decided on is undecided again. True when every one is as decided.
  bool LookAgain();
  // Path, a file to be written, still holds the version decided on.
  bool StillAsDecided(const QString& Path) const;
  void Undecide(const QString& Path);

  // An Overwrite whose version is not in the history yet: the caller keeps
  // the project as it is on disk, then calls MarkKept.
  bool HasVersionsToKeep() const;
  // The paths of those versions.
  QStringList VersionsToKeep() const;
  void MarkKept();

  // Path is a file of the plan to be written.
  bool IsWritten(const QString& Path) const
  {
    const TFile* File = Find(Path);
    return File && IsToWrite(*File);
  }
  // Write and Overwrite.
  static bool IsToWrite(const TFile& File)
  {
    return File.Verdict == TVerdict::Write || File.Verdict == TVerdict::Overwrite;
  }
  QStringList DeclinedPaths() const;
  // The characters left out of the files that are written.
  qint64 DroppedInWritten() const;

private:
  TFile* Find(const QString& Path);
  const TFile* Find(const QString& Path) const;

  QString FProjectFilePath;
  QList<TFile> FFiles;
};

} // namespace Vantaro::Designtime
