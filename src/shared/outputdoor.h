#pragma once

#include "shared/filehandle.h"
#include "shared/fileidentity.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vantaro::Shared {

struct TFileFailure;

// The one way a compile creates, replaces, deletes and reads back the files
// it makes: its cache, its output and the platform projects in it. Every
// operation acts only on an entry inside the own tree of one of its roots
// (the project folder, and an output folder the caller chose outside it),
// and never through a link: each folder on the way from the root is opened
// without following one, and the entry is then made, replaced or removed in
// that open folder, so a link put anywhere on the way, even meanwhile, never
// leads a write elsewhere. A folder opened so is kept open for the door's
// lifetime and the next entry of it is reached from there: a link put in
// its place meanwhile is never followed, and the door forgets the folder
// when it removes it (RemoveFolder), finds it removed by another program, or
// is told that another program may have changed the tree (ForgetFolders).
//
// What stands on the way decides:
// - a link at a folder on the way, or where a folder is asked for, is
//   refused naming it, and nothing is done;
// - a file where a folder is needed is refused naming it, unless the caller
//   says the place is its own output (TakeOverFile);
// - a link at a file's own place is replaced by the file (or removed), and
//   what it points to is left alone; a folder there is never replaced: the
//   write fails with EISDIR (FolderInTheWay names it).
// A refusal returns Refused and is kept, once per entry, for the compile to
// report (TakeRefusals): a step that ignores the result of a write still
// cannot end in a success.
//
// With Sweep, every folder below a root that the door opens in its lifetime
// is first rid, once each time it is opened anew, of the temporary files that the writes of killed
// processes left there (TSysUtils::IsTemporaryFileName): only a compile that
// holds the project lock may do that, as no other one is writing.
//
// Safe to use from several threads at once.
class TOutputDoor
{
public:
  // Roots: absolute folder paths. A root that does not exist is created,
  // at the first write into it, with its missing parents: it is the
  // caller's own choice of place.
  TOutputDoor(const QStringList& Roots, bool Sweep);
  ~TOutputDoor();
  TOutputDoor(const TOutputDoor&) = delete;
  TOutputDoor& operator=(const TOutputDoor&) = delete;

  // What the operations return besides 0 (done) and the system's error
  // numbers: the door refused, and keeps the refusal.
  static constexpr int Refused = -1;

  enum class TKind { Missing, File, Folder, Other };
  struct TEntry
  {
    // Other: a link, a device, a pipe: nothing the compile made.
    TKind Kind = TKind::Missing;
    // Refused when a link or a file stands on the way (kept as a refusal).
    int Error = 0;
  };
  // What stands at Path, the entry itself (a link is Other).
  TEntry Look(const QString& Path);
  bool IsFile(const QString& Path) { return Look(Path).Kind == TKind::File; }

  // Replaces the file at Path by a new one that Write fills through the
  // handle it is given (see TSysUtils::ReplaceFileWith), making the missing
  // folders on the way.
  int ReplaceFile(const QString& Path, const std::function<bool(int Handle)>& Write);
  // ReplaceFile with Bytes; Executable adds the execute permissions.
  int WriteFile(const QString& Path, const QByteArray& Bytes, bool Executable = false);
  // ReplaceFile with a copy of the open regular file Source (as
  // TInputDoor opened it), keeping its permissions and times; the copy is
  // remembered as made from a source of the identity its bytes were read
  // with (see IsCopyOf).
  int CopyFrom(int Source, const QString& Target);
  // The whole of the file at Path, which the caller wrote there; a link
  // there, or a second name of a file (which may lie outside the roots:
  // every file the door writes stands under its one name), is refused.
  int ReadFile(const QString& Path, QByteArray& Bytes);
  // The whole of the regular file at Path when it stands there under its
  // one name, as every file the door writes does; anything else there (a
  // link, a folder, a device, a second name of another file) is read as
  // nothing (ENOENT), without a refusal: its caller makes the file again.
  int ReadPlainFile(const QString& Path, QByteArray& Bytes);
  // Removes the file (or the link) at Path; nothing there is done too. A
  // folder there is left, with EISDIR.
  int RemoveFile(const QString& Path);
  // Makes the folder Path with its missing parents. TakeOverFile: a file
  // at Path itself is the caller's own earlier output, replaced by the
  // folder.
  int MakeFolder(const QString& Path, bool TakeOverFile = false);
  // Removes the folder Path with everything in it, following no link in it;
  // nothing there is done too. A link or a file at Path is refused. Goes on
  // past what it cannot remove; Failure gets the first of them.
  int RemoveFolder(const QString& Path, TFileFailure* Failure = nullptr);
  // Removes, of the entries directly in the folder Path (those whose names
  // Named accepts, when given), the regular files under their one name
  // whose first bytes (up to 64) Written says are a kind of file its caller
  // writes; everything else is left, links, folders and the files of
  // others alike. Removed gets the count; Failure the first file that could
  // not be removed. A folder missing is nothing to do; a link at it, or on
  // its way, is refused.
  int RemoveWrittenFiles(const QString& Path, const std::function<bool(const QByteArray& Head)>& Written,
                         int* Removed = nullptr, const std::function<bool(const QString& Name)>& Named = {},
                         TFileFailure* Failure = nullptr);
  // The same for the entries of those names only, without listing the
  // folder.
  int RemoveWrittenFiles(const QString& Path, const QStringList& Names,
                         const std::function<bool(const QByteArray& Head)>& Written);
  // Removes the folder Path when nothing is in it: ENOTEMPTY when something
  // is, and it stays; nothing there is done too. A link or a file at Path
  // is refused.
  int RemoveEmptyFolder(const QString& Path);

  // Owned files: what the caller keeps from one run to the next only while
  // it is the very file the door wrote (a picture made from a source that
  // did not change, a copy of a source that did not change). Each is
  // remembered by the identity of the file as written (TFileIdentity), a
  // copy also by the identity of its source as the bytes copied were read
  // from the handle (TFileIdentity::ReadSettled: none while the source
  // may still change unseen); another program's file at the place, or a
  // second name of a file elsewhere, is not it, however it looks.
  // WriteFile that remembers what it wrote.
  int WriteOwned(const QString& Path, const QByteArray& Bytes);
  // Whether the entry at Path is the file the door last wrote or copied
  // there (in this run, or in a run whose records TakeOwned was given).
  bool IsOwned(const QString& Path);
  // Whether the entry at Target is the copy the door last made there (as
  // IsOwned), of a source of the identity Source: the one test of whether
  // a copy is current.
  bool IsCopyOf(const QString& Target, const TFileIdentity& Source);
  // The records as one text (to be kept by the caller between runs), and
  // whether they differ from what they were after TakeOwned; TakeOwned adds
  // the records of such a text (lines it cannot read are left out). A file
  // the door writes again without remembering it is forgotten.
  QByteArray OwnedRecords();
  bool OwnedChanged();
  void TakeOwned(const QByteArray& Records);

  // Closes every folder the door keeps open, so that the next operation
  // opens its way again from the root. Called after another program (a
  // build command) ran: a folder it removed and made again is a new one,
  // and a write into the one kept open would be lost.
  void ForgetFolders();

  // The refusals kept since the last call (translated messages, each
  // naming its entry), in the order they came.
  QStringList TakeRefusals();
  // The system's text for an error number this class returned.
  static QString ErrorText(int Error);
  // The message for a folder standing at Path, where a write of the
  // compile's file failed with EISDIR.
  static QString FolderInTheWay(const QString& Path);

private:
  struct TPlace
  {
    int Root = -1;
    // The components below the root.
    QList<QByteArray> Parts;
  };
  using TFd = TFileHandle;
  // A folder kept open (O_PATH), closed when the door and every operation
  // under way have let go of it.
  struct TFolder
  {
    explicit TFolder(int Handle) : Fd(Handle) {}
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;
    const int Fd;
  };
  using TFolderRef = std::shared_ptr<const TFolder>;
  bool Place(const QString& Path, TPlace& Result);
  // The open root (made first when missing and Create); 0 or the error.
  int OpenRoot(int Root, bool Create, TFolderRef& Folder);
  // The open folder of the first Count components of Where below its root.
  int OpenFolder(const TPlace& Where, qsizetype Count, bool Create, bool TakeOverLast, TFolderRef& Folder);
  // The open folder that holds Where's last component.
  int OpenParent(const TPlace& Where, bool Create, TFolderRef& Folder);
  // Place and OpenParent of Path: Refused outside the roots.
  int Reach(const QString& Path, bool Create, TPlace& Where, TFolderRef& Parent);
  // The folder kept for Key (the components joined by "/", "" for the
  // root) below Root; null when none is. Under FLock.
  TFolderRef KeptFolder(int Root, const QByteArray& Key) const;
  // Where's first Count components as a path, for a message.
  QString PathOf(const TPlace& Where, qsizetype Count) const;
  int Refuse(const QString& Message);
  void Sweep(int FolderFd);
  int RemoveTreeAt(int ParentFd, const QByteArray& Name, const QString& Path, TFileFailure* Failure);
  // ReplaceFile, keeping a handle of the file written in Written.
  int ReplaceKept(const QString& Path, const std::function<bool(int Handle)>& Write, TFileHandle& Written);
  // Drops the record of what stood at Path, which the door replaced or
  // removed: a file the compile copies and then writes over or removes at
  // every run (the template's app.js, the builder it does not link) leaves
  // the records as the last run left them (the owned writes remember the
  // new file again).
  void Forget(const QString& Path);
  // The identity of the file just written through Written (none without).
  static TFileIdentity IdentityOfWritten(const TFileHandle* Written);
  // Remembers the file of identity File (none: forgets what was at Path)
  // as owned, a copy of a source of the identity Source when that is known.
  void Remember(const QString& Path, const TFileIdentity& File, const TFileIdentity& Source);
  // IsOwned, and when Source is given, IsCopyOf.
  bool IsMade(const QString& Path, const TFileIdentity* Source);
  // RemoveWrittenFiles of the folder Path: of the entries Only names, or
  // of every entry Named accepts (all without Named).
  int RemoveWrittenIn(const QString& Path, const std::optional<QStringList>& Only,
                      const std::function<bool(const QString& Name)>& Named,
                      const std::function<bool(const QByteArray& Head)>& Written, int* Removed, TFileFailure* Failure);
  // Reach of the folder Path to remove it: 0 when a folder stands there
  // (Where and Parent set), ENOENT when nothing does; a link or a file
  // there is refused.
  int ReachFolder(const QString& Path, TPlace& Where, TFolderRef& Parent);
  // Forgets the folder Where and those below it (kept open), once it is
  // removed.
  void ForgetRemoved(const TPlace& Where);
  // Path as the records name it: absolute and clean.
  static QString RecordPath(const QString& Path);

  QStringList FRoots;
  bool FSweep = false;
  std::mutex FLock;
  // Per root: the folders kept open, by their key (see KeptFolder).
  std::vector<QHash<QByteArray, TFolderRef>> FFolders;
  QSet<QString> FRefused;
  QStringList FRefusals;
  // The owned files by their RecordPath: the file as written, and the
  // source of a copy.
  struct TOwned
  {
    TFileIdentity Written;
    TFileIdentity Source;
    bool operator==(const TOwned& Other) const = default;
  };
  QHash<QString, TOwned> FOwned;
  // The records as TakeOwned left them.
  QHash<QString, TOwned> FTaken;
};

} // namespace Vantaro::Shared
