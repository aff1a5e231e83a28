#include "shared/outputdoor.h"

#include "shared/i18nmodule.h"
#include "shared/sysutils.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QString LinkOnTheWayText()
{
  return Translate(QStringLiteral("\"%s\" is a link to another place, and a compile writes only inside the project "
                                  "folder: replace the link by a real folder."));
}

QString LinkToReadText()
{
  return Translate(QStringLiteral("\"%s\" is a link to another place, and a compile reads its own files only inside "
                                  "the project folder: remove the link."));
}

QString SecondNameToReadText()
{
  return Translate(QStringLiteral("\"%s\" is another name of a file that may lie outside the project folder, and a "
                                  "compile reads its own files only under their one name: remove it."));
}

QString FileWhereFolderText()
{
  return Translate(QStringLiteral("\"%s\" is a file where the compile needs a folder: move the file away."));
}

QString OutsideText()
{
  return Translate(QStringLiteral("\"%s\" lies outside the project folder, and a compile writes only inside it."));
}

// The process id a temporary name carries ("." name "." pid "-" tid ".tmp").
qint64 WriterOf(const QString& TemporaryName)
{
  const QString Ids = TemporaryName.chopped(4).mid(TemporaryName.chopped(4).lastIndexOf(QLatin1Char('.')) + 1);
  return Ids.left(Ids.indexOf(QLatin1Char('-'))).toLongLong();
}

void NoteFailure(TFileFailure* Failure, const QString& Path, int Error)
{
  if (Failure && Failure->Path.isEmpty())
    *Failure = {Path, TOutputDoor::ErrorText(Error)};
}

// Whether the open folder Fd was removed (its last name is gone).
bool IsRemoved(int Fd)
{
  struct stat Status;
  return ::fstat(Fd, &Status) == 0 && Status.st_nlink == 0;
}

// Whether Path is absolute and QDir::cleanPath would leave it as it is.
bool IsCleanAbsolute(const QString& Path)
{
  if (!Path.startsWith(QLatin1Char('/')))
    return false;
  if (Path.size() == 1)
    return true;
  if (Path.endsWith(QLatin1Char('/')))
    return false;
  // Each component after a slash: neither empty, nor "." nor "..".
  const qsizetype Size = Path.size();
  for (qsizetype I = 0; I < Size; ++I) {
    if (Path.at(I) != QLatin1Char('/'))
      continue;
    const QStringView Rest = QStringView(Path).sliced(I + 1);
    const qsizetype Slash = Rest.indexOf(QLatin1Char('/'));
    const QStringView Part = Slash < 0 ? Rest : Rest.first(Slash);
    if (Part.isEmpty() || Part == QLatin1String(".") || Part == QLatin1String(".."))
      return false;
  }
  return true;
}

// The whole of the open file Fd, whose look is Status, into Bytes; 0 or the
// error. Grow: read on past the size it had at the look (a file that grew
// since); otherwise that size is all that is read, in one buffer.
int ReadOpenFile(int Fd, const struct stat& Status, QByteArray& Bytes, bool Grow)
{
  Bytes.resize(qsizetype(Status.st_size));
  qsizetype Done = 0;
  while (true) {
    if (Done == Bytes.size()) {
      if (!Grow)
        break;
      Bytes.resize(Bytes.size() + 65536);
    }
    const ssize_t Got = ::read(Fd, Bytes.data() + Done, size_t(Bytes.size() - Done));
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

} // namespace OWN
} // namespace

TOutputDoor::TFolder::~TFolder()
{
  ::close(Fd);
}

TOutputDoor::TOutputDoor(const QStringList& Roots, bool Sweep) : FSweep(Sweep)
{
  for (const QString& Root : Roots)
    FRoots.append(QDir::cleanPath(QFileInfo(Root).absoluteFilePath()));
  FFolders.resize(size_t(FRoots.size()));
}

TOutputDoor::~TOutputDoor() = default;

TOutputDoor::TFolderRef TOutputDoor::KeptFolder(int Root, const QByteArray& Key) const
{
  const QHash<QByteArray, TFolderRef>& Kept = FFolders[size_t(Root)];
  const auto Found = Kept.constFind(Key);
  return Found == Kept.constEnd() ? nullptr : *Found;
}

int TOutputDoor::OpenRoot(int Root, bool Create, TFolderRef& Folder)
{
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    Folder = KeptFolder(Root, QByteArray());
  }
  if (Folder)
    return 0;
  // Opened at its first use, and made only for a write: a run that ends
  // before it writes leaves no folder behind.
  const QByteArray Path = QFile::encodeName(FRoots.at(Root));
  int Fd = ::open(Path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0 && errno == ENOENT && Create) {
    QDir().mkpath(FRoots.at(Root));
    Fd = ::open(Path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (Fd < 0)
    return errno;
  auto Opened = std::make_shared<const TFolder>(Fd);
  const std::lock_guard<std::mutex> Guard(FLock);
  TFolderRef& Kept = FFolders[size_t(Root)][QByteArray()];
  if (!Kept)
    Kept = std::move(Opened);
  Folder = Kept;
  return 0;
}

QString TOutputDoor::FolderInTheWay(const QString& Path)
{
  return Format(Translate(QStringLiteral("\"%s\" is a folder where the compile writes a file: move the folder away.")),
                {Path});
}

QString TOutputDoor::ErrorText(int Error)
{
  // A refusal is reported by its own message; it stands for "not permitted".
  return qt_error_string(Error == Refused ? EPERM : Error);
}

int TOutputDoor::Refuse(const QString& Message)
{
  const std::lock_guard<std::mutex> Guard(FLock);
  if (!FRefused.contains(Message)) {
    FRefused.insert(Message);
    FRefusals.append(Message);
  }
  return Refused;
}

QStringList TOutputDoor::TakeRefusals()
{
  const std::lock_guard<std::mutex> Guard(FLock);
  QStringList Taken;
  Taken.swap(FRefusals);
  return Taken;
}

bool TOutputDoor::Place(const QString& Path, TPlace& Result)
{
  // Every write of a compile asks here: a path the compiler put together
  // (absolute, no "." or ".." in it, no doubled or trailing slash) is taken
  // as it stands, and only another one is made absolute and clean first.
  const QString Clean = OWN::IsCleanAbsolute(Path) ? Path : QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
  qsizetype Longest = -1;
  for (qsizetype I = 0; I < FRoots.size(); ++I) {
    const QString& Root = FRoots.at(I);
    if (TSysUtils::IsSameOrInside(Clean, Root) && (Longest < 0 || Root.size() > FRoots.at(Longest).size()))
      Longest = I;
  }
  if (Longest < 0) {
    Refuse(Format(OWN::OutsideText(), {Clean}));
    return false;
  }
  Result.Root = int(Longest);
  Result.Parts.clear();
  for (const QString& Part : Clean.mid(FRoots.at(Longest).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts))
    Result.Parts.append(QFile::encodeName(Part));
  return true;
}

QString TOutputDoor::PathOf(const TPlace& Where, qsizetype Count) const
{
  QString Path = FRoots.at(Where.Root);
  for (qsizetype I = 0; I < Count; ++I)
    Path += QLatin1Char('/') + QFile::decodeName(Where.Parts.at(I));
  return Path;
}

int TOutputDoor::OpenFolder(const TPlace& Where, qsizetype Count, bool Create, bool TakeOverLast, TFolderRef& Folder)
{
  // The keys of the folders on the way: Ends[I] is the length of the key of
  // the first I components.
  QByteArray Key;
  std::vector<qsizetype> Ends{0};
  for (qsizetype I = 0; I < Count; ++I) {
    if (I > 0)
      Key += '/';
    Key += Where.Parts.at(I);
    Ends.push_back(Key.size());
  }
  // The deepest folder on the way kept open; each folder below it is opened
  // from the one above, following no link, and kept.
  TFolderRef Current;
  qsizetype Start = Count;
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    for (; Start > 0 && !Current; --Start)
      Current = KeptFolder(Where.Root, Key.left(Ends[size_t(Start)]));
    if (Current)
      ++Start;
  }
  // A kept folder that another program removed meanwhile (with everything
  // in it) takes no write: the way is opened again from the root, where a
  // new folder may stand.
  if (Current && OWN::IsRemoved(Current->Fd)) {
    ForgetFolders();
    Current.reset();
    Start = 0;
  }
  if (!Current)
    if (const int Error = OpenRoot(Where.Root, Create, Current))
      return Error;
  for (qsizetype I = Start; I < Count; ++I) {
    const char* Name = Where.Parts.at(I).constData();
    int Next = -1;
    // A few rounds: another process may make or remove the entry meanwhile.
    for (int Round = 0; Round < 4 && Next < 0; ++Round) {
      Next = ::openat(Current->Fd, Name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (Next >= 0)
        break;
      const int Error = errno;
      if (Error == ENOENT) {
        if (!Create)
          return ENOENT;
        if (::mkdirat(Current->Fd, Name, 0777) != 0 && errno != EEXIST)
          return errno;
        continue;
      }
      if (Error != ENOTDIR && Error != ELOOP)
        return Error;
      struct stat Status;
      if (::fstatat(Current->Fd, Name, &Status, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      if (S_ISLNK(Status.st_mode))
        return Refuse(Format(OWN::LinkOnTheWayText(), {PathOf(Where, I + 1)}));
      if (S_ISDIR(Status.st_mode))
        continue;
      if (!(TakeOverLast && I == Count - 1 && S_ISREG(Status.st_mode)))
        return Refuse(Format(OWN::FileWhereFolderText(), {PathOf(Where, I + 1)}));
      if (::unlinkat(Current->Fd, Name, 0) != 0 && errno != ENOENT)
        return errno;
    }
    if (Next < 0)
      return errno;
    auto Opened = std::make_shared<const TFolder>(Next);
    bool New = false;
    {
      const std::lock_guard<std::mutex> Guard(FLock);
      TFolderRef& Kept = FFolders[size_t(Where.Root)][Key.left(Ends[size_t(I + 1)])];
      New = !Kept;
      if (New)
        Kept = std::move(Opened);
      Current = Kept;
    }
    // Swept when it is first kept: another thread that opened it meanwhile
    // takes the kept one.
    if (New && FSweep)
      Sweep(Current->Fd);
  }
  Folder = std::move(Current);
  return 0;
}

int TOutputDoor::OpenParent(const TPlace& Where, bool Create, TFolderRef& Folder)
{
  if (Where.Parts.isEmpty())
    return EINVAL;
  return OpenFolder(Where, Where.Parts.size() - 1, Create, false, Folder);
}

int TOutputDoor::Reach(const QString& Path, bool Create, TPlace& Where, TFolderRef& Parent)
{
  if (!Place(Path, Where))
    return Refused;
  return OpenParent(Where, Create, Parent);
}

void TOutputDoor::Sweep(int FolderFd)
{
  const int ReadFd = ::openat(FolderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (ReadFd < 0)
    return;
  DIR* Dir = ::fdopendir(ReadFd);
  if (!Dir) {
    ::close(ReadFd);
    return;
  }
  const qint64 Self = qint64(::getpid());
  while (const dirent* Entry = ::readdir(Dir)) {
    // Most folders hold no temporary file, and some hold thousands of
    // others (the icon set): a name is decoded only when it may be one.
    const size_t Length = std::strlen(Entry->d_name);
    if (Entry->d_name[0] != '.' || Length < 4 || std::strcmp(Entry->d_name + Length - 4, ".tmp") != 0)
      continue;
    const QString Name = QFile::decodeName(Entry->d_name);
    // A write of this process may be under way in the folder.
    if (!TSysUtils::IsTemporaryFileName(Name) || OWN::WriterOf(Name) == Self)
      continue;
    struct stat Status;
    if (::fstatat(::dirfd(Dir), Entry->d_name, &Status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(Status.st_mode))
      ::unlinkat(::dirfd(Dir), Entry->d_name, 0);
  }
  ::closedir(Dir);
}

TOutputDoor::TEntry TOutputDoor::Look(const QString& Path)
{
  TEntry Entry;
  TPlace Where;
  if (!Place(Path, Where)) {
    Entry.Error = Refused;
    return Entry;
  }
  struct stat Status;
  if (Where.Parts.isEmpty()) {
    TFolderRef Root;
    if (OpenRoot(Where.Root, false, Root) == 0)
      Entry.Kind = TKind::Folder;
    return Entry;
  }
  TFolderRef Parent;
  Entry.Error = OpenParent(Where, false, Parent);
  if (Entry.Error != 0) {
    // A missing folder on the way: nothing there.
    if (Entry.Error == ENOENT)
      Entry.Error = 0;
    return Entry;
  }
  if (::fstatat(Parent->Fd, Where.Parts.last().constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return Entry;
  Entry.Kind = S_ISREG(Status.st_mode) ? TKind::File : S_ISDIR(Status.st_mode) ? TKind::Folder : TKind::Other;
  return Entry;
}

int TOutputDoor::ReplaceFile(const QString& Path, const std::function<bool(int Handle)>& Write)
{
  TPlace Where;
  TFolderRef Parent;
  if (const int Error = Reach(Path, true, Where, Parent))
    return Error;
  const int Error = TSysUtils::ReplaceFileAt(Parent->Fd, Where.Parts.last(), Write);
  if (Error == 0)
    Forget(Path);
  return Error;
}

void TOutputDoor::Forget(const QString& Path)
{
  const QString Record = RecordPath(Path);
  const std::lock_guard<std::mutex> Guard(FLock);
  FOwned.remove(Record);
}

int TOutputDoor::WriteFile(const QString& Path, const QByteArray& Bytes, bool Executable)
{
  return ReplaceFile(Path, [&Bytes, Executable](int Handle) {
    if (!TSysUtils::WriteAll(Handle, Bytes.constData(), Bytes.size()))
      return false;
    struct stat Status;
    return !Executable ||
           (::fstat(Handle, &Status) == 0 && ::fchmod(Handle, (Status.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH) == 0);
  });
}

int TOutputDoor::CopyFrom(int Source, const QString& Target)
{
  // The source as its bytes were read, on the handle copied: a copy made
  // in the step of the source's last change is made again once that is
  // over, or, on a coarse clock, remembered without a source (never
  // current).
  int Error = 0;
  TFd Written;
  TFileIdentity Read;
  const bool Copied = TFileIdentity::ReadSettled(
    [&](struct stat& Before, struct stat& After) {
      if (::fstat(Source, &Before) != 0) {
        Error = errno;
        return false;
      }
      Error = ReplaceKept(Target, [Source](int Out) { return TSysUtils::CopyFileContent(Source, Out); }, Written);
      return Error == 0 && ::fstat(Source, &After) == 0;
    },
    Read);
  // Where the source's file system keeps no change time of its own, the
  // source is known by its bytes: those the copy holds, read through its
  // own handle (a source rewritten while it was copied then has other ones
  // at the next look, and is copied again).
  const TFileIdentity File = IdentityOfWritten(Copied ? &Written : nullptr);
  if (Copied && Read.Known && !Read.KeepsChangeTime(Source)) {
    // The copy's own identity holds the same digest where its disk keeps
    // no change time either (a copy on the stick it was made from).
    Read.TakeDigest(File.Digest.isEmpty() ? TFileIdentity::DigestOfFile(Written.Get()) : File.Digest);
    if (Read.Digest.isEmpty())
      Read = TFileIdentity();
  }
  Remember(Target, File, Read);
  return Error;
}

int TOutputDoor::ReadFile(const QString& Path, QByteArray& Bytes)
{
  Bytes.clear();
  TPlace Where;
  TFolderRef Parent;
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error;
  TFd File;
  File.Reset(::openat(Parent->Fd, Where.Parts.last().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (File.Get() < 0)
    return errno == ELOOP ? Refuse(Format(OWN::LinkToReadText(), {PathOf(Where, Where.Parts.size())})) : errno;
  struct stat Status;
  if (::fstat(File.Get(), &Status) != 0)
    return errno;
  if (!S_ISREG(Status.st_mode))
    return EINVAL;
  if (Status.st_nlink != 1)
    return Refuse(Format(OWN::SecondNameToReadText(), {PathOf(Where, Where.Parts.size())}));
  return OWN::ReadOpenFile(File.Get(), Status, Bytes, true);
}

int TOutputDoor::ReadPlainFile(const QString& Path, QByteArray& Bytes)
{
  Bytes.clear();
  TPlace Where;
  TFolderRef Parent;
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error;
  // The entry itself, never what a link there leads to: the folder kept
  // open is read from, whatever its path leads to now.
  TFd File;
  File.Reset(::openat(Parent->Fd, Where.Parts.last().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (File.Get() < 0)
    return errno == ELOOP || errno == ENXIO ? ENOENT : errno;
  struct stat Status;
  if (::fstat(File.Get(), &Status) != 0)
    return errno;
  if (!S_ISREG(Status.st_mode) || Status.st_nlink != 1)
    return ENOENT;
  // A warm compile reads hundreds of these: the size they had at the look,
  // without a second buffer.
  return OWN::ReadOpenFile(File.Get(), Status, Bytes, false);
}

int TOutputDoor::RemoveFile(const QString& Path)
{
  TPlace Where;
  TFolderRef Parent;
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error == ENOENT ? 0 : Error;
  if (::unlinkat(Parent->Fd, Where.Parts.last().constData(), 0) != 0 && errno != ENOENT)
    return errno;
  Forget(Path);
  return 0;
}

int TOutputDoor::MakeFolder(const QString& Path, bool TakeOverFile)
{
  TPlace Where;
  if (!Place(Path, Where))
    return Refused;
  TFolderRef Folder;
  return OpenFolder(Where, Where.Parts.size(), true, TakeOverFile, Folder);
}

int TOutputDoor::ReachFolder(const QString& Path, TPlace& Where, TFolderRef& Parent)
{
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error;
  struct stat Status;
  if (::fstatat(Parent->Fd, Where.Parts.last().constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno;
  const QString Full = PathOf(Where, Where.Parts.size());
  if (S_ISLNK(Status.st_mode))
    return Refuse(Format(OWN::LinkOnTheWayText(), {Full}));
  if (!S_ISDIR(Status.st_mode))
    return Refuse(Format(OWN::FileWhereFolderText(), {Full}));
  return 0;
}

int TOutputDoor::RemoveFolder(const QString& Path, TFileFailure* Failure)
{
  TPlace Where;
  TFolderRef Parent;
  if (const int Error = ReachFolder(Path, Where, Parent))
    return Error == ENOENT ? 0 : Error;
  const int Error = RemoveTreeAt(Parent->Fd, Where.Parts.last(), PathOf(Where, Where.Parts.size()), Failure);
  ForgetRemoved(Where);
  return Error;
}

int TOutputDoor::RemoveEmptyFolder(const QString& Path)
{
  TPlace Where;
  TFolderRef Parent;
  if (const int Error = ReachFolder(Path, Where, Parent))
    return Error == ENOENT ? 0 : Error;
  // The system removes only an empty folder: a file put there meanwhile
  // keeps it.
  const int Error = ::unlinkat(Parent->Fd, Where.Parts.last().constData(), AT_REMOVEDIR) == 0 ? 0 : errno;
  if (Error == 0)
    ForgetRemoved(Where);
  return Error == EEXIST ? ENOTEMPTY : Error;
}

void TOutputDoor::ForgetRemoved(const TPlace& Where)
{
  // The folder and those below it are new ones from now on (and swept
  // again): one kept open would take writes into a removed folder.
  const QByteArray Key = Where.Parts.join('/');
  const QByteArray Below = Key + '/';
  const std::lock_guard<std::mutex> Guard(FLock);
  QHash<QByteArray, TFolderRef>& Kept = FFolders[size_t(Where.Root)];
  for (auto It = Kept.begin(); It != Kept.end();)
    It = (It.key() == Key || It.key().startsWith(Below)) ? Kept.erase(It) : std::next(It);
}

int TOutputDoor::RemoveWrittenFiles(const QString& Path, const std::function<bool(const QByteArray& Head)>& Written,
                                    int* Removed, const std::function<bool(const QString& Name)>& Named,
                                    TFileFailure* Failure)
{
  return RemoveWrittenIn(Path, std::nullopt, Named, Written, Removed, Failure);
}

int TOutputDoor::RemoveWrittenFiles(const QString& Path, const QStringList& Names,
                                    const std::function<bool(const QByteArray& Head)>& Written)
{
  return RemoveWrittenIn(Path, Names, {}, Written, nullptr, nullptr);
}

int TOutputDoor::RemoveWrittenIn(const QString& Path, const std::optional<QStringList>& Only,
                                 const std::function<bool(const QString& Name)>& Named,
                                 const std::function<bool(const QByteArray& Head)>& Written, int* Removed,
                                 TFileFailure* Failure)
{
  if (Removed)
    *Removed = 0;
  TPlace Where;
  if (!Place(Path, Where))
    return Refused;
  TFolderRef Folder;
  if (const int Error = OpenFolder(Where, Where.Parts.size(), false, false, Folder))
    return Error == ENOENT ? 0 : Error;
  QList<QByteArray> Names;
  if (Only) {
    for (const QString& Name : *Only)
      // Entries of the folder itself, never a path below or above it.
      if (!Name.isEmpty() && !Name.contains(QLatin1Char('/')) && Name != QLatin1String(".") &&
          Name != QLatin1String(".."))
        Names.append(QFile::encodeName(Name));
  } else {
    const int ReadFd = ::openat(Folder->Fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ReadFd < 0)
      return errno;
    DIR* Dir = ::fdopendir(ReadFd);
    if (!Dir) {
      const int Error = errno;
      ::close(ReadFd);
      return Error;
    }
    while (const dirent* Entry = ::readdir(Dir))
      if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0 &&
          (!Named || Named(QFile::decodeName(Entry->d_name))))
        Names.append(QByteArray(Entry->d_name));
    ::closedir(Dir);
  }
  const QString Here = PathOf(Where, Where.Parts.size());
  int First = 0;
  for (const QByteArray& Name : Names) {
    // The entry itself, never what a link there leads to, judged by its
    // first bytes; then removed by its name from the folder held open.
    TFd File;
    File.Reset(::openat(Folder->Fd, Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat Status;
    if (File.Get() < 0 || ::fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode) || Status.st_nlink != 1)
      continue;
    QByteArray Head(64, Qt::Uninitialized);
    const ssize_t Got = ::pread(File.Get(), Head.data(), size_t(Head.size()), 0);
    Head.truncate(Got < 0 ? 0 : qsizetype(Got));
    if (!Written(Head))
      continue;
    if (::unlinkat(Folder->Fd, Name.constData(), 0) == 0) {
      if (Removed)
        ++*Removed;
    } else if (errno != ENOENT && First == 0) {
      First = errno;
      OWN::NoteFailure(Failure, Here + QLatin1Char('/') + QFile::decodeName(Name), First);
    }
  }
  return First;
}

QString TOutputDoor::RecordPath(const QString& Path)
{
  return OWN::IsCleanAbsolute(Path) ? Path : QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

int TOutputDoor::ReplaceKept(const QString& Path, const std::function<bool(int Handle)>& Write, TFd& Written)
{
  // The written file is looked at through a handle of its own once it has
  // its name (naming it changes its change time): a program that puts
  // another file at the place meanwhile is not taken for the door.
  Written.Reset(-1);
  return ReplaceFile(Path, [&Write, &Written](int Handle) {
    if (!Write(Handle))
      return false;
    Written.Reset(::fcntl(Handle, F_DUPFD_CLOEXEC, 0));
    return Written.Get() >= 0;
  });
}

TFileIdentity TOutputDoor::IdentityOfWritten(const TFd* Written)
{
  // Where the file system keeps no change time of its own, the file as
  // written is known by its bytes too (TFileIdentity::OfFile).
  struct stat Status;
  return Written && ::fstat(Written->Get(), &Status) == 0 ? TFileIdentity::OfFile(Written->Get(), Status)
                                                          : TFileIdentity();
}

void TOutputDoor::Remember(const QString& Path, const TFileIdentity& File, const TFileIdentity& Source)
{
  const QString Record = RecordPath(Path);
  const std::lock_guard<std::mutex> Guard(FLock);
  if (File.Known)
    FOwned.insert(Record, {File, Source});
  else
    FOwned.remove(Record);
}

int TOutputDoor::WriteOwned(const QString& Path, const QByteArray& Bytes)
{
  TFd Written;
  const int Error =
    ReplaceKept(Path, [&Bytes](int Handle) { return TSysUtils::WriteAll(Handle, Bytes.constData(), Bytes.size()); },
                Written);
  Remember(Path, IdentityOfWritten(Error == 0 ? &Written : nullptr), TFileIdentity());
  return Error;
}

bool TOutputDoor::IsMade(const QString& Path, const TFileIdentity* Source)
{
  TPlace Where;
  TFolderRef Parent;
  if (Reach(Path, false, Where, Parent) != 0)
    return false;
  struct stat Status;
  if (::fstatat(Parent->Fd, Where.Parts.last().constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(Status.st_mode))
    return false;
  // A second name of a file is never the door's, whatever the records say:
  // every file it writes stands under its one name, and the other name may
  // lie anywhere.
  if (Status.st_nlink != 1)
    return false;
  const QString Record = RecordPath(Path);
  TOwned Owned;
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    const auto Found = FOwned.constFind(Record);
    if (Found == FOwned.constEnd())
      return false;
    Owned = *Found;
  }
  TFileIdentity Now = TFileIdentity::Of(Status);
  if (!Owned.Written.Digest.isEmpty())
    Now.TakeDigest(Owned.Written.Digest);
  if (Owned.Written != Now)
    return false;
  // Written where the file system keeps no change time of its own: the
  // file is the one written only while it holds the bytes written.
  if (!Owned.Written.Digest.isEmpty()) {
    TFd File;
    File.Reset(::openat(Parent->Fd, Where.Parts.last().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (File.Get() < 0 || ::fstat(File.Get(), &Status) != 0 || Status.st_nlink != 1 ||
        TFileIdentity::OfFile(File.Get(), Status) != Owned.Written)
      return false;
  }
  // No identity equals another: a source that could not be read whole and
  // settled is never the one of a copy.
  return !Source || (Source->Known && Owned.Source.Known && Owned.Source == *Source);
}

bool TOutputDoor::IsOwned(const QString& Path)
{
  return IsMade(Path, nullptr);
}

bool TOutputDoor::IsCopyOf(const QString& Target, const TFileIdentity& Source)
{
  return IsMade(Target, &Source);
}

QByteArray TOutputDoor::OwnedRecords()
{
  const std::lock_guard<std::mutex> Guard(FLock);
  QStringList Paths = FOwned.keys();
  Paths.sort();
  QByteArray Text;
  for (const QString& Path : Paths) {
    const TOwned Owned = FOwned.value(Path);
    Text += Owned.Written.Key() + '\t' + Path.toUtf8().toPercentEncoding("/");
    if (Owned.Source.Known)
      Text += '\t' + Owned.Source.Key();
    Text += '\n';
  }
  return Text;
}

bool TOutputDoor::OwnedChanged()
{
  const std::lock_guard<std::mutex> Guard(FLock);
  return FOwned != FTaken;
}

void TOutputDoor::TakeOwned(const QByteArray& Records)
{
  const std::lock_guard<std::mutex> Guard(FLock);
  for (const QByteArray& Line : Records.split('\n')) {
    // The file as written, its path, and the source of a copy.
    const QList<QByteArray> Fields = Line.trimmed().split('\t');
    const TFileIdentity Written = TFileIdentity::FromKey(Fields.at(0));
    const QString Path =
      Fields.size() > 1 ? QString::fromUtf8(QByteArray::fromPercentEncoding(Fields.at(1))) : QString();
    const TFileIdentity Source = Fields.size() > 2 ? TFileIdentity::FromKey(Fields.at(2)) : TFileIdentity();
    if (Fields.size() <= 3 && Written.Known && OWN::IsCleanAbsolute(Path))
      FOwned.insert(Path, {Written, Source});
  }
  FTaken = FOwned;
}

void TOutputDoor::ForgetFolders()
{
  const std::lock_guard<std::mutex> Guard(FLock);
  for (QHash<QByteArray, TFolderRef>& Kept : FFolders)
    Kept.clear();
}

int TOutputDoor::RemoveTreeAt(int ParentFd, const QByteArray& Name, const QString& Path, TFileFailure* Failure)
{
  // A permanent removal does not ask: a folder its owner may not write or
  // read is opened up first. The mode is changed on the folder opened here,
  // never by its name again: a link put there meanwhile would lead the
  // change to the folder it points to.
  struct stat Status;
  TFd Opened;
  Opened.Reset(::openat(ParentFd, Name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (Opened.Get() >= 0 && ::fstat(Opened.Get(), &Status) == 0 && (Status.st_mode & S_IRWXU) != S_IRWXU) {
    // The system's own name of the open folder: the change reaches that
    // folder and nothing a name may lead to.
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Opened.Get());
    ::chmod(Self.constData(), (Status.st_mode & 07777) | S_IRWXU);
  }
  // Listed from the folder opened above, not by its name again.
  const int Fd = Opened.Get() < 0 ? -1 : ::openat(Opened.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) {
    const int Error = errno;
    OWN::NoteFailure(Failure, Path, Error);
    return Error;
  }
  DIR* Dir = ::fdopendir(Fd);
  if (!Dir) {
    const int Error = errno;
    ::close(Fd);
    OWN::NoteFailure(Failure, Path, Error);
    return Error;
  }
  QList<QByteArray> Names;
  while (const dirent* Entry = ::readdir(Dir))
    if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0)
      Names.append(QByteArray(Entry->d_name));
  int First = 0;
  for (const QByteArray& Child : Names) {
    const QString ChildPath = Path + QLatin1Char('/') + QFile::decodeName(Child);
    int Error = 0;
    if (::fstatat(::dirfd(Dir), Child.constData(), &Status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(Status.st_mode))
      Error = RemoveTreeAt(::dirfd(Dir), Child, ChildPath, Failure);
    else if (::unlinkat(::dirfd(Dir), Child.constData(), 0) != 0 && errno != ENOENT)
      OWN::NoteFailure(Failure, ChildPath, Error = errno);
    if (First == 0)
      First = Error;
  }
  ::closedir(Dir);
  if (::unlinkat(ParentFd, Name.constData(), AT_REMOVEDIR) != 0) {
    const int Error = errno;
    OWN::NoteFailure(Failure, Path, Error);
    if (First == 0)
      First = Error;
  }
  return First;
}

} // namespace Vantaro::Shared
