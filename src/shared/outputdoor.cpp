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

QString FileWhereFolderText()
{
  return Translate(QStringLiteral("\"%s\" is a file where the compile needs a folder: move the file away."));
}

QString OutsideText()
{
  return Translate(QStringLiteral("\"%s\" lies outside the project folder, and a compile writes only inside it."));
}

qint64 MillisecondsOf(const struct timespec& Time)
{
  return qint64(Time.tv_sec) * 1000 + Time.tv_nsec / 1000000;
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

} // namespace

// An open file handle, closed with its object.
class TOutputDoor::TFd
{
public:
  TFd() = default;
  ~TFd() { Reset(-1); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  int Release()
  {
    const int Fd = FFd;
    FFd = -1;
    return Fd;
  }
  void Reset(int Fd)
  {
    if (FFd >= 0)
      ::close(FFd);
    FFd = Fd;
  }

private:
  int FFd = -1;
};

TOutputDoor::TOutputDoor(const QStringList& Roots, bool Sweep) : FSweep(Sweep)
{
  for (const QString& Root : Roots) {
    FRoots.append(QDir::cleanPath(QFileInfo(Root).absoluteFilePath()));
    FRootFds.push_back(-1);
  }
}

int TOutputDoor::OpenRoot(int Root, bool Create)
{
  const std::lock_guard<std::mutex> Guard(FLock);
  int& Fd = FRootFds[size_t(Root)];
  if (Fd >= 0)
    return 0;
  // Opened at its first use, and made only for a write: a run that ends
  // before it writes leaves no folder behind.
  const QByteArray Path = QFile::encodeName(FRoots.at(Root));
  Fd = ::open(Path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0 && errno == ENOENT && Create) {
    QDir().mkpath(FRoots.at(Root));
    Fd = ::open(Path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  return Fd < 0 ? errno : 0;
}

TOutputDoor::~TOutputDoor()
{
  for (const int Fd : FRootFds)
    if (Fd >= 0)
      ::close(Fd);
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
  const QString Clean = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
  qsizetype Longest = -1;
  for (qsizetype I = 0; I < FRoots.size(); ++I) {
    const QString& Root = FRoots.at(I);
    const bool Inside = Clean == Root || Clean.startsWith(Root.endsWith(QLatin1Char('/')) ? Root : Root + QLatin1Char('/'));
    if (Inside && (Longest < 0 || Root.size() > FRoots.at(Longest).size()))
      Longest = I;
  }
  if (Longest < 0) {
    Refuse(Format(OutsideText(), {Clean}));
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

int TOutputDoor::OpenFolder(const TPlace& Where, qsizetype Count, bool Create, bool TakeOverLast, TFd& Folder)
{
  if (const int Error = OpenRoot(Where.Root, Create))
    return Error;
  TFd Current;
  Current.Reset(::fcntl(FRootFds[size_t(Where.Root)], F_DUPFD_CLOEXEC, 0));
  if (Current.Get() < 0)
    return errno;
  for (qsizetype I = 0; I < Count; ++I) {
    const char* Name = Where.Parts.at(I).constData();
    int Next = -1;
    // A few rounds: another process may make or remove the entry meanwhile.
    for (int Round = 0; Round < 4 && Next < 0; ++Round) {
      Next = ::openat(Current.Get(), Name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (Next >= 0)
        break;
      const int Error = errno;
      if (Error == ENOENT) {
        if (!Create)
          return ENOENT;
        if (::mkdirat(Current.Get(), Name, 0777) != 0 && errno != EEXIST)
          return errno;
        continue;
      }
      if (Error != ENOTDIR && Error != ELOOP)
        return Error;
      struct stat Status;
      if (::fstatat(Current.Get(), Name, &Status, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      if (S_ISLNK(Status.st_mode))
        return Refuse(Format(LinkOnTheWayText(), {PathOf(Where, I + 1)}));
      if (S_ISDIR(Status.st_mode))
        continue;
      if (!(TakeOverLast && I == Count - 1 && S_ISREG(Status.st_mode)))
        return Refuse(Format(FileWhereFolderText(), {PathOf(Where, I + 1)}));
      if (::unlinkat(Current.Get(), Name, 0) != 0 && errno != ENOENT)
        return errno;
    }
    if (Next < 0)
      return errno;
    Current.Reset(Next);
    if (FSweep)
      SweepOnce(Current.Get(), QString::number(Where.Root) + QLatin1Char(':') + PathOf(Where, I + 1));
  }
  Folder.Reset(Current.Release());
  return 0;
}

int TOutputDoor::OpenParent(const TPlace& Where, bool Create, TFd& Folder)
{
  if (Where.Parts.isEmpty())
    return EINVAL;
  return OpenFolder(Where, Where.Parts.size() - 1, Create, false, Folder);
}

int TOutputDoor::Reach(const QString& Path, bool Create, TPlace& Where, TFd& Parent)
{
  if (!Place(Path, Where))
    return Refused;
  return OpenParent(Where, Create, Parent);
}

void TOutputDoor::SweepOnce(int FolderFd, const QString& Key)
{
  if (!FSweep)
    return;
  {
    const std::lock_guard<std::mutex> Guard(FLock);
    if (FSwept.contains(Key))
      return;
    FSwept.insert(Key);
  }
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
    const QString Name = QFile::decodeName(Entry->d_name);
    // A write of this process may be under way in the folder.
    if (!TSysUtils::IsTemporaryFileName(Name) || WriterOf(Name) == Self)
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
    if (OpenRoot(Where.Root, false) == 0)
      Entry.Kind = TKind::Folder;
    return Entry;
  }
  TFd Parent;
  Entry.Error = OpenParent(Where, false, Parent);
  if (Entry.Error != 0) {
    // A missing folder on the way: nothing there.
    if (Entry.Error == ENOENT)
      Entry.Error = 0;
    return Entry;
  }
  if (::fstatat(Parent.Get(), Where.Parts.last().constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return Entry;
  if (S_ISREG(Status.st_mode)) {
    Entry.Kind = TKind::File;
    Entry.Size = qint64(Status.st_size);
    Entry.ModifiedMs = MillisecondsOf(Status.st_mtim);
  } else {
    Entry.Kind = S_ISDIR(Status.st_mode) ? TKind::Folder : TKind::Other;
  }
  return Entry;
}

int TOutputDoor::ReplaceFile(const QString& Path, const std::function<bool(int Handle)>& Write)
{
  TPlace Where;
  TFd Parent;
  if (const int Error = Reach(Path, true, Where, Parent))
    return Error;
  return TSysUtils::ReplaceFileAt(Parent.Get(), Where.Parts.last(), Write);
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

int TOutputDoor::CopyFile(const QString& Source, const QString& Target)
{
  // Without waiting: a named pipe put in a file's place never answers.
  TFd In;
  In.Reset(::open(QFile::encodeName(Source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (In.Get() < 0)
    return errno;
  struct stat Status;
  if (::fstat(In.Get(), &Status) != 0)
    return errno;
  if (!S_ISREG(Status.st_mode))
    return EINVAL;
  const int Handle = In.Get();
  return ReplaceFile(Target, [Handle](int Out) { return TSysUtils::CopyFileContent(Handle, Out); });
}

int TOutputDoor::ReadFile(const QString& Path, QByteArray& Bytes)
{
  Bytes.clear();
  TPlace Where;
  TFd Parent;
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error;
  TFd File;
  File.Reset(::openat(Parent.Get(), Where.Parts.last().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (File.Get() < 0)
    return errno == ELOOP ? Refuse(Format(LinkToReadText(), {PathOf(Where, Where.Parts.size())})) : errno;
  struct stat Status;
  if (::fstat(File.Get(), &Status) != 0)
    return errno;
  if (!S_ISREG(Status.st_mode))
    return EINVAL;
  Bytes.resize(qsizetype(Status.st_size));
  qsizetype Done = 0;
  while (true) {
    if (Done == Bytes.size())
      Bytes.resize(Bytes.size() + 65536);
    const ssize_t Got = ::read(File.Get(), Bytes.data() + Done, size_t(Bytes.size() - Done));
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

int TOutputDoor::RemoveFile(const QString& Path)
{
  TPlace Where;
  TFd Parent;
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error == ENOENT ? 0 : Error;
  if (::unlinkat(Parent.Get(), Where.Parts.last().constData(), 0) != 0 && errno != ENOENT)
    return errno;
  return 0;
}

int TOutputDoor::MakeFolder(const QString& Path, bool TakeOverFile)
{
  TPlace Where;
  if (!Place(Path, Where))
    return Refused;
  TFd Folder;
  return OpenFolder(Where, Where.Parts.size(), true, TakeOverFile, Folder);
}

int TOutputDoor::RemoveFolder(const QString& Path, TFileFailure* Failure)
{
  TPlace Where;
  TFd Parent;
  if (const int Error = Reach(Path, false, Where, Parent))
    return Error == ENOENT ? 0 : Error;
  const QByteArray& Name = Where.Parts.last();
  struct stat Status;
  if (::fstatat(Parent.Get(), Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? 0 : errno;
  const QString Full = PathOf(Where, Where.Parts.size());
  if (S_ISLNK(Status.st_mode))
    return Refuse(Format(LinkOnTheWayText(), {Full}));
  if (!S_ISDIR(Status.st_mode))
    return Refuse(Format(FileWhereFolderText(), {Full}));
  const int Error = RemoveTreeAt(Parent.Get(), Name, Full, Failure);
  // The folders below are new ones from now on.
  const QString Key = QString::number(Where.Root) + QLatin1Char(':') + Full;
  const std::lock_guard<std::mutex> Guard(FLock);
  for (auto It = FSwept.begin(); It != FSwept.end();)
    It = (*It == Key || It->startsWith(Key + QLatin1Char('/'))) ? FSwept.erase(It) : std::next(It);
  return Error;
}

int TOutputDoor::RemoveTreeAt(int ParentFd, const QByteArray& Name, const QString& Path, TFileFailure* Failure)
{
  // A permanent removal does not ask: a folder its owner may not write or
  // read is opened up first.
  struct stat Status;
  if (::fstatat(ParentFd, Name.constData(), &Status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(Status.st_mode))
    ::fchmodat(ParentFd, Name.constData(), (Status.st_mode & 07777) | S_IRWXU, 0);
  const int Fd = ::openat(ParentFd, Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) {
    const int Error = errno;
    NoteFailure(Failure, Path, Error);
    return Error;
  }
  DIR* Dir = ::fdopendir(Fd);
  if (!Dir) {
    const int Error = errno;
    ::close(Fd);
    NoteFailure(Failure, Path, Error);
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
      NoteFailure(Failure, ChildPath, Error = errno);
    if (First == 0)
      First = Error;
  }
  ::closedir(Dir);
  if (::unlinkat(ParentFd, Name.constData(), AT_REMOVEDIR) != 0) {
    const int Error = errno;
    NoteFailure(Failure, Path, Error);
    if (First == 0)
      First = Error;
  }
  return First;
}

} // namespace Vantaro::Shared
