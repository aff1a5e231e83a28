#pragma once

#include "shared/fileidentity.h"
#include "shared/sysutils.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace Vantaro::Shared {

struct TFileIdentity;

// The one way a compile reads the files and folders it did not make: the
// project file's own files and folders, the pictures and icons a project
// names, the template, themes and plug-ins, and its own output where it
// copies that on (www into the platform projects). A read never follows a
// link out of the folder read: a project from a zip or a checkout may carry
// a link to the user's keys or to /etc, and what is copied into the app is
// served to every machine on the network.
//
// The rule, answered on the handle that is then read, never on a path
// opened again:
// - a path is read from its base: the deepest of the Within folders that
//   holds it by its name (the project folder, for the app's files), or its
//   own folder when none does. The base is opened by its path; every entry
//   below it is opened from the folder above it, so a path of any length is
//   read and a link swapped in meanwhile is met where it stands;
// - every link on the way from the base, the entry itself included, must
//   lead into the base or into one of the Within folders (where the opened
//   link really is, compared with every link resolved); otherwise the path
//   is left out, naming the link;
// - inside a folder copied, a link to a file that lies there (or in a
//   Within folder) is read as that file; a link to a folder, or to anything
//   outside, is left out naming it.
class TInputDoor
{
public:
  TInputDoor() = delete;

  // What the operations return besides 0 (done) and the system's error
  // numbers: a link on the way or at the entry leads out (see TLink).
  static constexpr int Refused = -1;

  // A link left out of a read, and what it leads to.
  struct TLink
  {
    enum class TKind { Outside, Folder, Other };
    QString Path;
    // Outside: out of the folder read (and the Within folders); Folder: a
    // folder inside, which a copy never follows; Other: neither a file nor a
    // folder (a device, a pipe) inside.
    TKind Kind = TKind::Outside;
    // The folder the read was to stay in (its base: see above), which an
    // Outside link leads out of.
    QString Folder;
    bool IsEmpty() const { return Path.isEmpty(); }
  };

  class TTreeReader;
  // A regular file opened for reading, the very one a read decided on.
  class TSource
  {
  public:
    TSource() = default;
    ~TSource();
    TSource(TSource&& Other) noexcept;
    TSource& operator=(TSource&& Other) noexcept;
    TSource(const TSource&) = delete;
    TSource& operator=(const TSource&) = delete;
    bool IsOpen() const { return FHandle >= 0; }
    int Handle() const { return FHandle; }
    // Its identity as the handle showed it when it was opened
    // (TFileIdentity::OfFile: where the file system keeps no change time of
    // its own, the bytes are read for it through the handle when it is
    // first asked for).
    const TFileIdentity& Identity() const;
    qint64 Size() const { return FIdentity.Size; }

  private:
    friend class TInputDoor;
    friend class TTreeReader;
    void Take(int Handle, const TFileIdentity& Identity, bool Whole = true);
    int FHandle = -1;
    mutable TFileIdentity FIdentity;
    // Whether FIdentity is whole, the digest taken where it needs one.
    mutable bool FWhole = true;
  };

  // Opens the regular file at Path. 0; ENOENT when nothing is there (a link
  // leading nowhere included); EISDIR for a folder; EINVAL for anything else
  // that is no regular file (a pipe, a device); Refused with Link set when a
  // link leads out; or the system's error number (EACCES, ELOOP).
  static int Open(const QString& Path, const QStringList& Within, TSource& Source, TLink& Link);

  // Open, and the whole of the file read into Bytes.
  static int ReadFile(const QString& Path, const QStringList& Within, QByteArray& Bytes, TLink& Link);

  // A source of the compile (the project file, a view file) read whole by
  // the one rule of reading a source (TSysUtils::ReadRegularFile: a regular
  // file of at most MaxSize bytes, with the identity of what was read when
  // Identity is given), each read opened as Open opens it. False with
  // Reason set (the link's LeftOutText for a link that leads out, which
  // Link then names; the first of Within is the project folder).
  static bool ReadSource(const QString& Path, const QStringList& Within, qint64 MaxSize, QByteArray& Bytes,
                         QString& Reason, TLink& Link, TFileIdentity* Identity = nullptr);
  // The message that names a link left out of a read, and what it leads to:
  // for a link out of a folder other than ProjectFolder (the plug-ins,
  // themes and template of the user folder), that folder too.
  static QString LeftOutText(const TLink& Link, const QString& ProjectFolder = QString());

  // Where Path leads, every link resolved ("" when nothing is there): for
  // telling whether two places are one, never for reading.
  static QString Canonical(const QString& Path);
  // The names of the files right in the folder Folder (hidden ones and
  // links to a file of the folder included), unsorted; none when it is no
  // folder.
  static QStringList FileNames(const QString& Folder);
  // The longest name the file system takes in the folder Path, or in the
  // nearest folder above it that exists (where a folder made later lies);
  // -1 when it does not tell.
  static qsizetype NameMax(const QString& Path);

  enum class TKind { Missing, File, Folder, Other };
  // What a read of Path would find, links that stay inside followed; a link
  // that leads out is Missing with Link set (when given).
  static TKind Look(const QString& Path, const QStringList& Within, TLink* Link = nullptr);

  // The path the file or folder Path is to be read from (every link on the
  // way resolved, where the system tells), or "" when nothing is there
  // (Link empty) or a link leads out (Link set). For a reader that takes a
  // path (a picture decoder); a copy opens its source with Open.
  static QString Admit(const QString& Path, const QStringList& Within, TLink& Link);

  class TPlanRoot;
  // A copy of a whole folder, every file and folder of it decided before the
  // first is written.
  struct TPlan
  {
    struct TFile
    {
      // Relative to the folder copied ('/'-separated): where it is read and
      // where its copy goes.
      QString Target;
      // As the plan looked at it (through a link to a file inside, that
      // file's).
      TFileIdentity Identity;
    };
    // The folder read (every link resolved, where the system tells); ""
    // when it was left out or is no folder.
    QString Root;
    // The base of the read (TLink::Folder).
    QString Base;
    // The folder as it was asked for, for messages.
    QString Named;
    // Relative to the folder copied, each after its parent.
    QStringList Folders;
    std::vector<TFile> Files;
    // The links left out; the first may be the folder's own or one on its
    // way (Root then is empty).
    std::vector<TLink> LeftOut;
    // What could not be read (a folder without read permission), by its
    // path, with the system's reason: a copy of the plan is not whole.
    std::vector<TFileFailure> Unreadable;
    // The open folder the copy reads from.
    std::shared_ptr<const TPlanRoot> Opened;
    // Named + "/" + Target, for messages.
    QString PathOf(const TFile& File) const;
  };
  // The plan of a copy of the folder Folder. Entries that are neither
  // files, folders nor links (pipes, devices, sockets) and links that lead
  // nowhere copy nothing and are not named.
  static TPlan PlanTree(const QString& Folder, const QStringList& Within);

  // Opens the files of a plan for their copy, from the folder the plan
  // opened, each folder on the way opened from the one above it without
  // following a link: a folder or file swapped for a link since the plan is
  // left out, naming it, and a file is copied only as what it is when
  // opened. Keeps the folders of the last file open for the next.
  class TTreeReader
  {
  public:
    explicit TTreeReader(const TPlan& Plan);
    ~TTreeReader();
    TTreeReader(const TTreeReader&) = delete;
    TTreeReader& operator=(const TTreeReader&) = delete;
    // As Open, for File of the plan.
    int Open(const TPlan::TFile& File, TSource& Source, TLink& Link);

  private:
    const TPlan& FPlan;
    // The open folders of the way to the last file's folder, by their
    // relative path, outermost first.
    std::vector<std::pair<QString, int>> FChain;
  };
};

} // namespace Vantaro::Shared
