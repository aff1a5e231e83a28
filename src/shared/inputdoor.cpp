#include "shared/inputdoor.h"

#include "shared/filehandle.h"
#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QString InputClean(const QString& Path)
{
  return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

bool InputInsideAny(const QString& Path, const QStringList& Folders)
{
  return std::any_of(Folders.begin(), Folders.end(), [&Path](const QString& Folder) {
    return TSysUtils::IsSameOrInside(Path, Folder);
  });
}

// Where the open Fd really is, every link resolved, as the system tells
// (its own record of the open file); "" when it cannot (a path longer than
// the system writes out).
QString WhereItIs(int Fd)
{
  const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Fd);
  QByteArray Target(PATH_MAX, Qt::Uninitialized);
  const ssize_t Size = ::readlink(Self.constData(), Target.data(), size_t(Target.size()));
  if (Size <= 0 || Size >= Target.size())
    return QString();
  Target.truncate(Size);
  // A file removed meanwhile is named "... (deleted)": no place it lies in.
  if (!Target.startsWith('/') || Target.endsWith(" (deleted)"))
    return QString();
  return QFile::decodeName(Target);
}

// Whether the entry opened (through a link) as Fd lies in one of Allowed.
bool StaysInside(int Fd, const QStringList& Allowed)
{
  const QString Where = WhereItIs(Fd);
  return !Where.isEmpty() && InputInsideAny(Where, Allowed);
}

// The base of a read of Target and the folders a link may lead into (every
// link of theirs resolved).
struct TInputBase
{
  QString Base;
  QStringList Allowed;
};

TInputBase BaseOf(const QString& Target, const QStringList& Within)
{
  TInputBase Result;
  for (const QString& Folder : Within) {
    const QString Cleaned = InputClean(Folder);
    if (TSysUtils::IsSameOrInside(Target, Cleaned) && Cleaned.size() > Result.Base.size())
      Result.Base = Cleaned;
    const QString Canonical = QFileInfo(Cleaned).canonicalFilePath();
    if (!Canonical.isEmpty())
      Result.Allowed.append(Canonical);
  }
  if (Result.Base.isEmpty())
    Result.Base = QFileInfo(Target).absolutePath();
  const QString Canonical = QFileInfo(Result.Base).canonicalFilePath();
  if (!Canonical.isEmpty())
    Result.Allowed.append(Canonical);
  return Result;
}

// The kind of link an entry opened through one is: out of Allowed, or a
// folder or something else inside.
TInputDoor::TLink LinkAt(const QString& Path, int Fd, const QStringList& Allowed)
{
  TInputDoor::TLink Link;
  Link.Path = Path;
  struct stat Status;
  if (!StaysInside(Fd, Allowed) || ::fstat(Fd, &Status) != 0)
    Link.Kind = TInputDoor::TLink::TKind::Outside;
  else if (S_ISDIR(Status.st_mode))
    Link.Kind = TInputDoor::TLink::TKind::Folder;
  else
    Link.Kind = TInputDoor::TLink::TKind::Other;
  return Link;
}

// Opens the folder Name of the open folder Dir (O_PATH), or, when a link
// stands there, the folder it leads to if that lies in Allowed. 0, Refused
// with Link set (Path names it), or the system's error number.
int OpenFolderBelow(int Dir, const QByteArray& Name, const QString& Path, const QStringList& Allowed,
                    TFileHandle& Folder, TInputDoor::TLink& Link)
{
  Folder.Reset(::openat(Dir, Name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (Folder.Get() >= 0)
    return 0;
  const int Error = errno;
  if (Error != ENOTDIR && Error != ELOOP)
    return Error;
  struct stat Status;
  if (::fstatat(Dir, Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno;
  if (!S_ISLNK(Status.st_mode))
    return ENOTDIR;
  TFileHandle Through(::openat(Dir, Name.constData(), O_PATH | O_CLOEXEC));
  if (Through.Get() < 0)
    return errno;
  if (!StaysInside(Through.Get(), Allowed)) {
    Link = LinkAt(Path, Through.Get(), Allowed);
    return TInputDoor::Refused;
  }
  if (::fstat(Through.Get(), &Status) != 0)
    return errno;
  if (!S_ISDIR(Status.st_mode))
    return ENOTDIR;
  Folder.Reset(Through.Release());
  return 0;
}

// The open folder (O_PATH) that holds the last component of Target when
// Keep is 1, or Target itself when Keep is 0, reached from its base; Name
// gets the last component. 0, Refused with Link set, or the error number.
struct TInputWay
{
  TInputBase Base;
  TFileHandle Folder;
  QByteArray Name;
  QString Walked;
};

int OpenWay(const QString& Target, const QStringList& Within, int Keep, TInputWay& Way, TInputDoor::TLink& Link)
{
  Way.Base = BaseOf(Target, Within);
  Way.Folder.Reset(::open(QFile::encodeName(Way.Base.Base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (Way.Folder.Get() < 0)
    return errno;
  const QStringList Parts = Target.mid(Way.Base.Base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  Way.Walked = Way.Base.Base == QLatin1String("/") ? QString() : Way.Base.Base;
  if (Parts.size() < Keep)
    return EISDIR;
  for (qsizetype I = 0; I < Parts.size() - Keep; ++I) {
    Way.Walked += QLatin1Char('/') + Parts.at(I);
    TFileHandle Next;
    if (const int Error =
          OpenFolderBelow(Way.Folder.Get(), QFile::encodeName(Parts.at(I)), Way.Walked, Way.Base.Allowed, Next, Link))
      return Error;
    Way.Folder.Reset(Next.Release());
  }
  if (Keep == 1) {
    Way.Name = QFile::encodeName(Parts.last());
    Way.Walked += QLatin1Char('/') + Parts.last();
  }
  return 0;
}

// Opens the entry Name of the open folder Dir for reading as a regular file
// (see TInputDoor::Open); Path names it.
int OpenEntryForReading(int Dir, const QByteArray& Name, const QString& Path, const QStringList& Allowed,
                        TFileHandle& File, TInputDoor::TLink& Link)
{
  // Without waiting: a named pipe put in a file's place never answers.
  constexpr int Flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  File.Reset(::openat(Dir, Name.constData(), Flags | O_NOFOLLOW));
  if (File.Get() < 0 && errno == ELOOP) {
    // A link: followed only to look where it leads.
    TFileHandle Through(::openat(Dir, Name.constData(), O_PATH | O_CLOEXEC));
    if (Through.Get() < 0)
      return errno;
    if (!StaysInside(Through.Get(), Allowed)) {
      Link = LinkAt(Path, Through.Get(), Allowed);
      return TInputDoor::Refused;
    }
    // The file the link led to when it was looked at, opened from that
    // handle: a link changed meanwhile leads nowhere else.
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Through.Get());
    File.Reset(::open(Self.constData(), Flags));
  }
  if (File.Get() < 0)
    return errno;
  struct stat Status;
  if (::fstat(File.Get(), &Status) != 0)
    return errno;
  if (S_ISDIR(Status.st_mode))
    return EISDIR;
  if (!S_ISREG(Status.st_mode))
    return EINVAL;
  return 0;
}

} // namespace OWN
} // namespace

// ---- An open source ------------------------------------------------------------

TInputDoor::TSource::~TSource()
{
  if (FHandle >= 0)
    ::close(FHandle);
}

TInputDoor::TSource::TSource(TSource&& Other) noexcept
    : FHandle(std::exchange(Other.FHandle, -1)), FIdentity(Other.FIdentity), FWhole(Other.FWhole)
{
}

TInputDoor::TSource& TInputDoor::TSource::operator=(TSource&& Other) noexcept
{
  if (this != &Other) {
    Take(std::exchange(Other.FHandle, -1), Other.FIdentity, Other.FWhole);
  }
  return *this;
}

void TInputDoor::TSource::Take(int Handle, const TFileIdentity& Identity, bool Whole)
{
  if (FHandle >= 0)
    ::close(FHandle);
  FHandle = Handle;
  FIdentity = Identity;
  FWhole = Whole;
}

const TFileIdentity& TInputDoor::TSource::Identity() const
{
  // The bytes are read only when a copy's currency is asked: a source that
  // is read whole anyway (a view file) takes its digest from that read.
  if (!FWhole && FHandle >= 0 && !FIdentity.KeepsChangeTime(FHandle)) {
    struct stat Status;
    FIdentity = ::fstat(FHandle, &Status) == 0 && TFileIdentity::Of(Status) == FIdentity
                  ? TFileIdentity::OfFile(FHandle, Status)
                  : TFileIdentity();
  }
  FWhole = true;
  return FIdentity;
}

// ---- Files ----------------------------------------------------------------------

int TInputDoor::Open(const QString& Path, const QStringList& Within, TSource& Source, TLink& Link)
{
  Link = {};
  Source = TSource();
  OWN::TInputWay Way;
  const auto Named = qScopeGuard([&Link, &Way] {
    if (!Link.IsEmpty())
      Link.Folder = Way.Base.Base;
  });
  if (const int Error = OWN::OpenWay(OWN::InputClean(Path), Within, 1, Way, Link))
    return Error;
  TFileHandle File;
  if (const int Error = OWN::OpenEntryForReading(Way.Folder.Get(), Way.Name, Way.Walked, Way.Base.Allowed, File, Link))
    return Error;
  struct stat Status;
  if (::fstat(File.Get(), &Status) != 0)
    return errno;
  Source.Take(File.Release(), TFileIdentity::Of(Status), false);
  return 0;
}

int TInputDoor::ReadFile(const QString& Path, const QStringList& Within, QByteArray& Bytes, TLink& Link)
{
  Bytes.clear();
  TSource Source;
  if (const int Error = Open(Path, Within, Source, Link))
    return Error;
  Bytes.resize(qsizetype(Source.Size()));
  qsizetype Done = 0;
  while (true) {
    if (Done == Bytes.size())
      Bytes.resize(Bytes.size() + 65536);
    const ssize_t Got = ::read(Source.Handle(), Bytes.data() + Done, size_t(Bytes.size() - Done));
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0) {
      const int Error = errno;
      Bytes.clear();
      return Error;
    }
    if (Got == 0)
      break;
    Done += Got;
  }
  Bytes.truncate(Done);
  return 0;
}

bool TInputDoor::ReadSource(const QString& Path, const QStringList& Within, qint64 MaxSize, QByteArray& Bytes,
                            QString& Reason, TLink& Link, TFileIdentity* Identity)
{
  Link = {};
  // Every read opens its way anew: a link swapped in between two reads is
  // met where it stands.
  const TSysUtils::TOpenToRead OpenSource = [&](QString& Error) {
    TSource Source;
    const int Code = Open(Path, Within, Source, Link);
    if (Code != 0) {
      Error = Code == Refused ? LeftOutText(Link, Within.value(0)) : TSysUtils::ReadFailureText(Code);
      return -1;
    }
    return std::exchange(Source.FHandle, -1);
  };
  return TSysUtils::ReadRegularFile(OpenSource, MaxSize, Bytes, Reason, Identity);
}

QString TInputDoor::LeftOutText(const TLink& Link, const QString& ProjectFolder)
{
  switch (Link.Kind) {
  case TLink::TKind::Folder:
    return Format(Translate(QStringLiteral("\"%s\" is a link to a folder, which a compile never copies: it is left "
                                           "out.")),
                  {Link.Path});
  case TLink::TKind::Other:
    return Format(Translate(QStringLiteral("\"%s\" is a link to something that is neither a file nor a folder, "
                                           "which a compile never copies: it is left out.")),
                  {Link.Path});
  case TLink::TKind::Outside: break;
  }
  // The plug-ins, themes and template of the user folder are the user's,
  // not the project's: the folder the link leads out of is named.
  if (!Link.Folder.isEmpty() && (ProjectFolder.isEmpty() || Link.Folder != OWN::InputClean(ProjectFolder)))
    return Format(Translate(QStringLiteral("\"%s\" is a link to a place outside the folder \"%s\", which a "
                                           "compile never reads: it is left out.")),
                  {Link.Path, Link.Folder});
  return Format(Translate(QStringLiteral("\"%s\" is a link to a place outside the project folder, which a compile "
                                         "never reads: it is left out.")),
                {Link.Path});
}

QString TInputDoor::Canonical(const QString& Path)
{
  return QFileInfo(Path).canonicalFilePath();
}

QStringList TInputDoor::FileNames(const QString& Folder)
{
  QStringList Names;
  const TPlan Plan = PlanTree(Folder, {});
  for (const TPlan::TFile& File : Plan.Files)
    if (!File.Target.contains(QLatin1Char('/')))
      Names.append(File.Target);
  return Names;
}

qsizetype TInputDoor::NameMax(const QString& Path)
{
  QString Existing = OWN::InputClean(Path);
  while (true) {
    TFileHandle Folder(::open(QFile::encodeName(Existing).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (Folder.Get() >= 0) {
      const long Max = ::fpathconf(Folder.Get(), _PC_NAME_MAX);
      return Max > 0 ? qsizetype(Max) : -1;
    }
    if (Existing == QLatin1String("/"))
      return -1;
    Existing = QFileInfo(Existing).absolutePath();
  }
}

TInputDoor::TKind TInputDoor::Look(const QString& Path, const QStringList& Within, TLink* Link)
{
  TLink Found;
  OWN::TInputWay Way;
  const auto Named = qScopeGuard([&Link, &Way] {
    if (Link && !Link->IsEmpty())
      Link->Folder = Way.Base.Base;
  });
  const QString Target = OWN::InputClean(Path);
  int Error = OWN::OpenWay(Target, Within, 1, Way, Found);
  struct stat Status;
  if (Error == EISDIR) {
    // The base itself.
    Error = OWN::OpenWay(Target, Within, 0, Way, Found);
    if (Error == 0 && ::fstat(Way.Folder.Get(), &Status) == 0)
      return TKind::Folder;
  }
  if (Error != 0) {
    if (Link)
      *Link = Found;
    return TKind::Missing;
  }
  if (::fstatat(Way.Folder.Get(), Way.Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return TKind::Missing;
  if (S_ISLNK(Status.st_mode)) {
    TFileHandle Through(::openat(Way.Folder.Get(), Way.Name.constData(), O_PATH | O_CLOEXEC));
    if (Through.Get() < 0)
      return TKind::Missing;
    if (!OWN::StaysInside(Through.Get(), Way.Base.Allowed)) {
      if (Link)
        *Link = OWN::LinkAt(Way.Walked, Through.Get(), Way.Base.Allowed);
      return TKind::Missing;
    }
    if (::fstat(Through.Get(), &Status) != 0)
      return TKind::Missing;
  }
  return S_ISREG(Status.st_mode) ? TKind::File : S_ISDIR(Status.st_mode) ? TKind::Folder : TKind::Other;
}

QString TInputDoor::Admit(const QString& Path, const QStringList& Within, TLink& Link)
{
  Link = {};
  const QString Target = OWN::InputClean(Path);
  OWN::TInputWay Way;
  const auto Named = qScopeGuard([&Link, &Way] {
    if (!Link.IsEmpty())
      Link.Folder = Way.Base.Base;
  });
  int Error = OWN::OpenWay(Target, Within, 1, Way, Link);
  if (Error == EISDIR)
    Error = OWN::OpenWay(Target, Within, 0, Way, Link);
  else if (Error == 0) {
    TFileHandle Entry;
    if (const int Below = OWN::OpenFolderBelow(Way.Folder.Get(), Way.Name, Way.Walked, Way.Base.Allowed, Entry, Link);
        Below == 0) {
      Way.Folder.Reset(Entry.Release());
    } else if (Below == ENOTDIR) {
      // A file, or a link to one: the link must stay inside too.
      Entry.Reset(::openat(Way.Folder.Get(), Way.Name.constData(), O_PATH | O_CLOEXEC));
      if (Entry.Get() < 0)
        return QString();
      struct stat Status;
      if (::fstatat(Way.Folder.Get(), Way.Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(Status.st_mode) && !OWN::StaysInside(Entry.Get(), Way.Base.Allowed)) {
        Link = OWN::LinkAt(Way.Walked, Entry.Get(), Way.Base.Allowed);
        return QString();
      }
      Way.Folder.Reset(Entry.Release());
    } else {
      Error = Below;
    }
  }
  if (Error != 0)
    return QString();
  const QString Where = OWN::WhereItIs(Way.Folder.Get());
  return Where.isEmpty() ? Target : Where;
}

// ---- Folders ----------------------------------------------------------------------

// The folder a plan was made of, open (O_PATH), and the folders its links may
// lead into.
class TInputDoor::TPlanRoot
{
public:
  TPlanRoot(int Fd, QStringList Allowed) : FFd(Fd), FAllowed(std::move(Allowed)) {}
  ~TPlanRoot() { ::close(FFd); }
  TPlanRoot(const TPlanRoot&) = delete;
  TPlanRoot& operator=(const TPlanRoot&) = delete;
  int Fd() const { return FFd; }
  const QStringList& Allowed() const { return FAllowed; }

private:
  const int FFd;
  const QStringList FAllowed;
};

QString TInputDoor::TPlan::PathOf(const TFile& File) const
{
  return Named + QLatin1Char('/') + File.Target;
}

namespace {
namespace OWN {

// The identity of the regular file of Status that the handle Fd (O_PATH
// will do) or the entry Name of the folder Folder (of FolderStatus) is:
// where its file system keeps no change time of its own, with the digest of
// its bytes, read through a handle opened for that from Fd.
TFileIdentity PlannedIdentity(int Folder, const struct stat& FolderStatus, const QByteArray& Name, int Fd,
                              const struct stat& Status)
{
  // The file's own file system is its folder's, but for a file mounted
  // there on its own.
  if (Fd < 0 && Status.st_dev == FolderStatus.st_dev && TFileIdentity::KeepsChangeTime(Folder, Status))
    return TFileIdentity::Of(Status);
  TFileHandle Path(Fd < 0 ? ::openat(Folder, Name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1);
  const int Handle = Fd < 0 ? Path.Get() : Fd;
  if (Handle < 0)
    return TFileIdentity();
  if (TFileIdentity::KeepsChangeTime(Handle, Status))
    return TFileIdentity::Of(Status);
  const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Handle);
  TFileHandle Read(::open(Self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat Now;
  if (Read.Get() < 0 || ::fstat(Read.Get(), &Now) != 0 || TFileIdentity::Of(Now) != TFileIdentity::Of(Status))
    return TFileIdentity();
  return TFileIdentity::OfFile(Read.Get(), Now);
}

void PlanFolder(int Folder, const QString& Relative, const QStringList& Allowed, TInputDoor::TPlan& Plan)
{
  const QString Here = Relative.isEmpty() ? Plan.Named : Plan.Named + QLatin1Char('/') + Relative.chopped(1);
  // Listed whole before anything below it is opened: one listing open at a
  // time, whatever the depth.
  QList<QByteArray> Names;
  {
    const int ReadFd = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* Dir = ReadFd < 0 ? nullptr : ::fdopendir(ReadFd);
    if (!Dir) {
      // A folder its owner may not read would be copied empty.
      Plan.Unreadable.push_back({Here, qt_error_string(errno)});
      if (ReadFd >= 0)
        ::close(ReadFd);
      return;
    }
    errno = 0;
    while (const dirent* Entry = ::readdir(Dir))
      if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0)
        Names.append(QByteArray(Entry->d_name));
    const int Error = errno;
    ::closedir(Dir);
    if (Error != 0) {
      Plan.Unreadable.push_back({Here, qt_error_string(Error)});
      return;
    }
  }
  std::sort(Names.begin(), Names.end());
  struct stat FolderStatus{};
  ::fstat(Folder, &FolderStatus);
  for (const QByteArray& Name : Names) {
    const QString Target = Relative + QFile::decodeName(Name);
    const QString Path = Plan.Named + QLatin1Char('/') + Target;
    struct stat Status;
    if (::fstatat(Folder, Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (S_ISDIR(Status.st_mode)) {
      const int Below = ::openat(Folder, Name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (Below < 0) {
        Plan.Unreadable.push_back({Path, qt_error_string(errno)});
        continue;
      }
      Plan.Folders.append(Target);
      PlanFolder(Below, Target + QLatin1Char('/'), Allowed, Plan);
      ::close(Below);
    } else if (S_ISREG(Status.st_mode)) {
      Plan.Files.push_back({Target, PlannedIdentity(Folder, FolderStatus, Name, -1, Status)});
    } else if (S_ISLNK(Status.st_mode)) {
      TFileHandle Through(::openat(Folder, Name.constData(), O_PATH | O_CLOEXEC));
      // A link that leads nowhere copies nothing.
      if (Through.Get() < 0 || ::fstat(Through.Get(), &Status) != 0)
        continue;
      if (S_ISREG(Status.st_mode) && StaysInside(Through.Get(), Allowed))
        Plan.Files.push_back({Target, PlannedIdentity(Folder, FolderStatus, Name, Through.Get(), Status)});
      else
        Plan.LeftOut.push_back(LinkAt(Path, Through.Get(), Allowed));
    }
  }
}

} // namespace OWN
} // namespace

TInputDoor::TPlan TInputDoor::PlanTree(const QString& Folder, const QStringList& Within)
{
  TPlan Plan;
  const QString Target = OWN::InputClean(Folder);
  Plan.Named = Target;
  TLink Link;
  OWN::TInputWay Way;
  const int Error = OWN::OpenWay(Target, Within, 0, Way, Link);
  Plan.Base = Way.Base.Base;
  if (!Link.IsEmpty()) {
    Link.Folder = Plan.Base;
    Plan.LeftOut.push_back(Link);
  }
  if (Error != 0)
    return Plan;
  struct stat Status;
  if (::fstat(Way.Folder.Get(), &Status) != 0 || !S_ISDIR(Status.st_mode))
    return Plan;
  const QString Where = OWN::WhereItIs(Way.Folder.Get());
  Plan.Root = Where.isEmpty() ? Target : Where;
  QStringList Allowed = Way.Base.Allowed;
  if (!Where.isEmpty())
    Allowed.append(Where);
  OWN::PlanFolder(Way.Folder.Get(), QString(), Allowed, Plan);
  for (TLink& Each : Plan.LeftOut)
    Each.Folder = Plan.Base;
  Plan.Opened = std::make_shared<const TPlanRoot>(Way.Folder.Release(), Allowed);
  return Plan;
}

TInputDoor::TTreeReader::TTreeReader(const TPlan& Plan) : FPlan(Plan) {}

TInputDoor::TTreeReader::~TTreeReader()
{
  for (const auto& Kept : FChain)
    ::close(Kept.second);
}

int TInputDoor::TTreeReader::Open(const TPlan::TFile& File, TSource& Source, TLink& Link)
{
  Link = {};
  Source = TSource();
  const auto Named = qScopeGuard([&Link, this] {
    if (!Link.IsEmpty())
      Link.Folder = FPlan.Base;
  });
  if (!FPlan.Opened)
    return ENOENT;
  const QStringList& Allowed = FPlan.Opened->Allowed();
  const QStringList Parts = File.Target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (Parts.isEmpty())
    return ENOENT;
  // The folders of the way kept from the last file, as far as they match.
  qsizetype Kept = 0;
  QString Relative;
  for (; Kept < qsizetype(FChain.size()) && Kept < Parts.size() - 1; ++Kept) {
    const QString Next = Relative.isEmpty() ? Parts.at(Kept) : Relative + QLatin1Char('/') + Parts.at(Kept);
    if (FChain[size_t(Kept)].first != Next)
      break;
    Relative = Next;
  }
  while (qsizetype(FChain.size()) > Kept) {
    ::close(FChain.back().second);
    FChain.pop_back();
  }
  for (qsizetype I = Kept; I < Parts.size() - 1; ++I) {
    const int Above = FChain.empty() ? FPlan.Opened->Fd() : FChain.back().second;
    Relative = Relative.isEmpty() ? Parts.at(I) : Relative + QLatin1Char('/') + Parts.at(I);
    const QByteArray Name = QFile::encodeName(Parts.at(I));
    // A folder of the copy is a folder of its own: a link there now is left
    // out, wherever it leads.
    const int Below = ::openat(Above, Name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Below < 0) {
      const int Error = errno;
      struct stat Status;
      if ((Error == ELOOP || Error == ENOTDIR) && ::fstatat(Above, Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(Status.st_mode)) {
        TFileHandle Through(::openat(Above, Name.constData(), O_PATH | O_CLOEXEC));
        Link.Path = FPlan.Named + QLatin1Char('/') + Relative;
        if (Through.Get() >= 0)
          Link = OWN::LinkAt(Link.Path, Through.Get(), Allowed);
        return Refused;
      }
      return Error;
    }
    FChain.emplace_back(Relative, Below);
  }
  const int Folder = FChain.empty() ? FPlan.Opened->Fd() : FChain.back().second;
  TFileHandle Opened;
  if (const int Error =
        OWN::OpenEntryForReading(Folder, QFile::encodeName(Parts.last()), FPlan.PathOf(File), Allowed, Opened, Link))
    return Error;
  struct stat Status;
  if (::fstat(Opened.Get(), &Status) != 0)
    return errno;
  Source.Take(Opened.Release(), TFileIdentity::Of(Status), false);
  return 0;
}

} // namespace Vantaro::Shared
