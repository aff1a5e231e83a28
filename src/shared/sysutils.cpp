// The file side of TSysUtils: text files, dates, sizes, listings, copies,
// deletion and path tests. The process and shell side is sysutils_process.cpp.
#include "shared/sysutils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

#include "shared/exceptions.h"
#include "shared/filehandle.h"
#include "shared/fileidentity.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

namespace Vantaro::Shared {

namespace {
namespace OWN {

// Longest file name component in bytes on the file systems we meet (NAME_MAX).
constexpr qsizetype MaxNameBytes = 255;

QString WithSlash(const QString& Path)
{
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// Path without trailing separators ("/" stays "/").
QString WithoutSlash(const QString& Path)
{
  QString result = Path;
  while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
    result.chop(1);
  return result;
}

[[noreturn]] void RaiseOpenError(const QString& FilePath, const QString& Reason)
{
  throw EFileError(Format(QStringLiteral("Cannot open file \"%s\". %s"), {FilePath, Reason}));
}

// Splits at CR LF, lone CR or lone LF and writes every line followed by CR LF:
// the line list a text file is read into and written from. A final line
// break does not make an extra empty line; an empty text has no lines.
QString NormalizeLines(const QString& Text)
{
  QString result;
  result.reserve(Text.size() + Text.size() / 32 + 2);
  const qsizetype n = Text.size();
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Text.at(i);
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
      continue;
    result += QStringView(Text).mid(lineStart, i - lineStart);
    result += QLatin1String("\r\n");
    if (c == QLatin1Char('\r') && i + 1 < n && Text.at(i + 1) == QLatin1Char('\n'))
      ++i;
    lineStart = i + 1;
  }
  if (lineStart < n) {
    result += QStringView(Text).mid(lineStart);
    result += QLatin1String("\r\n");
  }
  return result;
}

// Masks as the desktop's file dialogs know them: '*' and '?', case ignored,
// and "*.*" for every name whether or not it holds a dot.
bool MatchesMask(const QString& Name, const QString& Mask)
{
  if (Mask.isEmpty() || Mask == QLatin1String("*") || Mask == QLatin1String("*.*"))
    return true;
  qsizetype n = 0, m = 0, starAt = -1, resumeAt = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && Mask.at(m) == QLatin1Char('*')) {
      starAt = m++;
      resumeAt = n;
    } else if (m < Mask.size() && (Mask.at(m) == QLatin1Char('?') ||
                                   Mask.at(m).toCaseFolded() == Name.at(n).toCaseFolded())) {
      ++m;
      ++n;
    } else if (starAt >= 0) {
      m = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask.at(m) == QLatin1Char('*'))
    ++m;
  return m == Mask.size();
}

bool HasWildcard(const QString& Name)
{
  return Name.contains(QLatin1Char('*')) || Name.contains(QLatin1Char('?'));
}

// Direct entries of a folder in the file system's order. Folders include
// symbolic links to folders; files are regular files (links followed), so
// dangling links, pipes and devices, which cannot be measured or copied, are
// never listed.
void ListEntries(const QString& DirPath, const QString& Mask, QStringList* Dirs, QStringList* Files)
{
  QDirIterator it(DirPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  const QString prefix = WithSlash(DirPath);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (!MatchesMask(info.fileName(), Mask))
      continue;
    if (info.isDir()) {
      if (Dirs)
        Dirs->append(prefix + info.fileName());
    } else if (info.isFile()) {
      if (Files)
        Files->append(prefix + info.fileName());
    }
  }
}

qint64 SizeOfDir(const QString& DirPath, bool IncludeSubdirs, QSet<QString>& Visiting)
{
  const QString canonical = QFileInfo(DirPath).canonicalFilePath();
  if (canonical.isEmpty() || Visiting.contains(canonical))
    return 0; // missing, or a link back to a folder being measured
  Visiting.insert(canonical);
  QStringList dirs, files;
  ListEntries(DirPath, QString(), IncludeSubdirs ? &dirs : nullptr, &files);
  qint64 total = 0;
  for (const QString& file : files)
    total += qMax<qint64>(0, TSysUtils::GetSizeOfFile(file));
  for (const QString& dir : dirs)
    total += SizeOfDir(dir, true, Visiting);
  Visiting.remove(canonical);
  return total;
}

// The renames RenameToSpelling made in this process: each takes a hidden
// name no other one takes.
std::atomic<quint64> CaseRenames{0};

// Whether the file system of the folder Folder takes a name in another
// letter case for the same entry: a new hidden file of a name no one used
// yet (so nothing the system keeps of earlier looks answers) is looked for
// under that name in capitals, then removed.
bool ComparesWithoutCase(const QString& Folder)
{
  static std::atomic<quint64> Probes{0};
  const QString Name = QStringLiteral(".vantaro-case-probe-%1-%2").arg(quint64(::getpid()), 0, 16).arg(++Probes);
  const QByteArray Lower = QFile::encodeName(Folder + QLatin1Char('/') + Name);
  const QByteArray Upper = QFile::encodeName(Folder + QLatin1Char('/') + Name.toUpper());
  const int Made = ::open(Lower.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (Made < 0)
    return false;
  ::close(Made);
  struct stat Status;
  const bool Found = ::stat(Upper.constData(), &Status) == 0;
  ::unlink(Lower.constData());
  return Found;
}

bool SameFile(const QString& Path1, const QString& Path2)
{
  struct stat a{}, b{};
  if (::stat(QFile::encodeName(Path1).constData(), &a) != 0 || ::stat(QFile::encodeName(Path2).constData(), &b) != 0)
    return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives Target the access and modification times of Source, to the
// nanosecond, so the copy's times say what the source's say.
bool CopyTimes(const QString& Source, const QString& Target)
{
  struct stat st{};
  if (::stat(QFile::encodeName(Source).constData(), &st) != 0)
    return false;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  return ::utimensat(AT_FDCWD, QFile::encodeName(Target).constData(), times, 0) == 0;
}

// Records the first failure of an operation that goes on past its failures.
// Returns false, for the caller to return.
bool Fail(TFileFailure* Failure, const QString& Path, int Error)
{
  if (Failure && Failure->Path.isEmpty())
    *Failure = {Path, qt_error_string(Error)};
  return false;
}

// QDir::mkpath with the system's reason when it fails.
bool MakePath(const QString& DirPath, TFileFailure* Failure)
{
  if (QDir().mkpath(DirPath))
    return true;
  std::error_code Error;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(DirPath).toStdString()), Error);
  return Fail(Failure, DirPath, Error ? Error.value() : EIO);
}

// One file, replacing a same-named file whole, keeping the permissions and
// time stamps.
bool CopyOneFile(const QString& Source, const QString& Target, TFileFailure* Failure)
{
  const QFileInfo target(Target);
  if (target.isDir() && !target.isSymLink())
    return Fail(Failure, Target, EISDIR);
  // Writing the target would change the source itself.
  if (SameFile(Source, Target))
    return Fail(Failure, Target, EINVAL);
  const int In = ::open(QFile::encodeName(Source).constData(), O_RDONLY | O_CLOEXEC);
  struct stat Info{};
  if (In < 0 || ::fstat(In, &Info) != 0) {
    const int Error = errno;
    if (In >= 0)
      ::close(In);
    return Fail(Failure, Source, Error);
  }
  const int Error = TSysUtils::ReplaceFileWith(Target, [In](int Out) { return TSysUtils::CopyFileContent(In, Out); });
  ::close(In);
  return Error == 0 || Fail(Failure, Target, Error);
}

// The canonical form of a path that may not exist yet: its deepest existing
// ancestor resolved, the rest appended.
QString CanonicalOfPossiblyMissing(const QString& Path)
{
  QString existing = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
  QString rest;
  while (!QFileInfo::exists(existing)) {
    const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
      return existing + rest;
    rest.prepend(existing.mid(slash));
    existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
  }
  return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

// "Copy this tree keeping times": the content of the folder Source into the
// folder Target (created when missing), merging with what Target holds.
// Folders on the way are visited once (links back up are not followed
// again), and a folder that is or holds the target root is never copied into
// it, or the copy would feed on itself. Goes on past a failed entry and
// reports false at the end.
bool CopyTree(const QString& Source, const QString& Target, const QString& TargetRoot, QSet<QString>& Visiting,
              TFileFailure* Failure)
{
  const QString canonical = QFileInfo(Source).canonicalFilePath();
  if (canonical.isEmpty())
    return Fail(Failure, Source, ENOENT);
  if (Visiting.contains(canonical) || TSysUtils::IsSameOrInside(TargetRoot, canonical) ||
      TSysUtils::IsSameOrInside(canonical, TargetRoot))
    return Fail(Failure, Source, ELOOP);
  if (!MakePath(Target, Failure))
    return false;
  Visiting.insert(canonical);
  QStringList dirs, files;
  ListEntries(Source, QString(), &dirs, &files);
  bool ok = true;
  const QString targetPrefix = WithSlash(Target);
  for (const QString& file : files)
    ok = CopyOneFile(file, targetPrefix + QFileInfo(file).fileName(), Failure) && ok;
  for (const QString& dir : dirs) {
    const QString targetDir = targetPrefix + QFileInfo(dir).fileName();
    // A link inside the tree copied into is not followed: the copy would
    // write wherever it points.
    if (QFileInfo(targetDir).isSymLink())
      ok = Fail(Failure, targetDir, ELOOP);
    else
      ok = CopyTree(dir, targetDir, TargetRoot, Visiting, Failure) && ok;
  }
  Visiting.remove(canonical);
  // Last, since every file written into the folder changed its time.
  CopyTimes(Source, Target);
  return ok;
}

// Deletes a tree without following links; folders without write permission
// for their owner are opened up first, as a permanent delete does not ask.
bool RemoveTree(const QString& DirPath, TFileFailure* Failure)
{
  QFile::setPermissions(DirPath, QFile::permissions(DirPath) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
  bool ok = true;
  QDirIterator it(DirPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir() && !info.isSymLink())
      ok = RemoveTree(info.filePath(), Failure) && ok;
    else if (::unlink(QFile::encodeName(info.filePath()).constData()) != 0)
      ok = Fail(Failure, info.filePath(), errno);
  }
  if (::rmdir(QFile::encodeName(DirPath).constData()) != 0)
    return Fail(Failure, DirPath, errno);
  return ok;
}

} // namespace OWN
} // namespace

// --- Whole text files --------------------------------------------------------

int TSysUtils::MissingReason(const QString& FilePath, QString& Reason)
{
  // The system's own reason: a link that leads round in a circle, or into a
  // folder that cannot be searched, is no missing file.
  struct stat Status;
  const int Code = ::stat(QFile::encodeName(FilePath).constData(), &Status) == 0 ? ENOENT : errno;
  Reason = ReadFailureText(Code);
  return Code;
}

QString TSysUtils::ReadFailureText(int Code)
{
  if (Code == ENOENT)
    return Translate(QStringLiteral("No such file or directory"));
  if (Code == ELOOP)
    return Translate(QStringLiteral("Too many levels of symbolic links"));
  if (Code == EISDIR || Code == EINVAL)
    return Translate(QStringLiteral("It is not a regular file."));
  return qt_error_string(Code);
}

namespace {
namespace OWN {

// The bytes of the regular file Open opens into Bytes, read through that
// one handle; Before and After: what the handle showed before the first
// byte and after the last. False with Error set as ReadRegularFile says.
bool ReadRegularFileOnce(const TSysUtils::TOpenToRead& Open, qint64 MaxSize, QByteArray& Bytes, QString& Error,
                         struct stat& Before, struct stat& After, bool* KeepsChangeTime = nullptr)
{
  Bytes.clear();
  Error.clear();
  // Looked at through the open handle: a compile reads every view file this
  // way, one look each.
  const int Handle = Open(Error);
  if (Handle < 0)
    return false;
  const auto Close = qScopeGuard([Handle] { ::close(Handle); });
  if (::fstat(Handle, &Before) != 0) {
    Error = qt_error_string(errno);
    return false;
  }
  if (!S_ISREG(Before.st_mode)) {
    Error = TSysUtils::ReadFailureText(EINVAL);
    return false;
  }
  if (qint64(Before.st_size) > MaxSize) {
    Error = Format(Translate(QStringLiteral("It is larger than %s.")), {TSysUtils::FormatByteSize(MaxSize)});
    return false;
  }
  // The size it had at the look, one byte more to notice a file that grew
  // since; a grown file is read on in pieces, never past the limit. (A read
  // of the limit itself would reserve the whole limit for every file.)
  Bytes.resize(qsizetype(Before.st_size) + 1);
  qsizetype Done = 0;
  while (true) {
    if (Done == Bytes.size()) {
      if (Done > MaxSize)
        break;
      Bytes.resize(qMin<qint64>(Done + (qint64(1) << 20), MaxSize + 1));
    }
    const ssize_t Got = ::read(Handle, Bytes.data() + Done, size_t(Bytes.size() - Done));
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0) {
      Error = qt_error_string(errno);
      Bytes.clear();
      return false;
    }
    if (Got == 0)
      break;
    Done += Got;
  }
  Bytes.truncate(Done);
  if (Bytes.size() > MaxSize) {
    Error = Format(Translate(QStringLiteral("It is larger than %s.")), {TSysUtils::FormatByteSize(MaxSize)});
    Bytes.clear();
    return false;
  }
  if (::fstat(Handle, &After) != 0)
    After = Before;
  if (KeepsChangeTime)
    *KeepsChangeTime = TFileIdentity::KeepsChangeTime(Handle, Before);
  return true;
}

} // namespace OWN
} // namespace

bool TSysUtils::ReadRegularFile(const QString& FilePath, qint64 MaxSize, QByteArray& Bytes, QString& Error,
                                TFileIdentity* Identity)
{
  // Opened by its path, links followed, without waiting: opening a named
  // pipe waits for a writer that may never come.
  const TOpenToRead Open = [&FilePath](QString& Reason) {
    const int Handle = ::open(QFile::encodeName(FilePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (Handle < 0) {
      if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
        MissingReason(FilePath, Reason);
      else
        Reason = qt_error_string(errno);
    }
    return Handle;
  };
  return ReadRegularFile(Open, MaxSize, Bytes, Error, Identity);
}

bool TSysUtils::ReadRegularFile(const TOpenToRead& Open, qint64 MaxSize, QByteArray& Bytes, QString& Error,
                                TFileIdentity* Identity)
{
  if (!Identity) {
    struct stat Before;
    struct stat After;
    return OWN::ReadRegularFileOnce(Open, MaxSize, Bytes, Error, Before, After);
  }
  // The bytes are those of the identity only when nothing changed the file
  // while it was read, and when nothing can change it unseen since
  // (TFileIdentity::ReadSettled).
  // Where the file system keeps no change time of its own, the identity
  // holds the digest of the very bytes read.
  bool KeepsChangeTime = true;
  const bool Read = TFileIdentity::ReadSettled(
    [&](struct stat& Before, struct stat& After) {
      return OWN::ReadRegularFileOnce(Open, MaxSize, Bytes, Error, Before, After, &KeepsChangeTime);
    },
    *Identity);
  if (Read && Identity->Known && !KeepsChangeTime)
    Identity->TakeDigest(TFileIdentity::DigestOf(Bytes));
  return Read;
}

QString TSysUtils::GetFileContents(const QString& FilePath)
{
  QFile file(FilePath);
  if (QFileInfo(FilePath).isDir())
    OWN::RaiseOpenError(FilePath, QStringLiteral("Is a directory"));
  if (!file.open(QIODevice::ReadOnly))
    OWN::RaiseOpenError(FilePath, file.errorString());
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EFileError(Format(QStringLiteral("Cannot read file \"%s\". %s"), {FilePath, file.errorString()}));

  QString text;
  if (data.startsWith("\xEF\xBB\xBF")) {
    text = QString::fromUtf8(data.mid(3));
  } else if (data.startsWith("\xFF\xFE")) {
    QStringDecoder decoder(QStringConverter::Utf16LE);
    text = decoder.decode(data.mid(2));
  } else if (data.startsWith("\xFE\xFF")) {
    QStringDecoder decoder(QStringConverter::Utf16BE);
    text = decoder.decode(data.mid(2));
  } else {
    text = QString::fromUtf8(data);
  }
  return OWN::NormalizeLines(text);
}

void TSysUtils::SetFileContents(const QString& FilePath, const QString& Contents)
{
  // Through a link the file it points to is replaced, never the link itself.
  const QFileInfo info(FilePath);
  QSaveFile file(info.isSymLink() && info.exists() ? info.canonicalFilePath() : FilePath);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    OWN::RaiseOpenError(FilePath, file.errorString());
  file.write(OWN::NormalizeLines(Contents).toUtf8());
  if (!file.commit())
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\". %s"), {FilePath, file.errorString()}));
}

void TSysUtils::RemoveUTFBoomFromFile(const QString& FilePath)
{
  QFile file(FilePath);
  if (QFileInfo(FilePath).isDir())
    OWN::RaiseOpenError(FilePath, QStringLiteral("Is a directory"));
  if (!file.open(QIODevice::ReadOnly))
    OWN::RaiseOpenError(FilePath, file.errorString());
  const QByteArray data = file.readAll();
  file.close();
  if (data.size() < 3)
    throw EFileError(Format(QStringLiteral("Stream read error: \"%s\" is shorter than 3 bytes"), {FilePath}));
  if (!data.startsWith("\xEF\xBB\xBF"))
    return;
  const QFileInfo info(FilePath);
  QSaveFile out(info.isSymLink() ? info.canonicalFilePath() : FilePath);
  out.setDirectWriteFallback(true);
  if (!out.open(QIODevice::WriteOnly))
    OWN::RaiseOpenError(FilePath, out.errorString());
  out.write(data.constData() + 3, data.size() - 3);
  if (!out.commit())
    throw EFileError(Format(QStringLiteral("Cannot write file \"%s\". %s"), {FilePath, out.errorString()}));
}

// --- Dates, sizes and listings -----------------------------------------------

qint64 TSysUtils::GetSizeOfFile(const QString& FilePath)
{
  QFileInfo info(FilePath);
  if (OWN::HasWildcard(info.fileName())) {
    QDirIterator it(info.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool found = false;
    while (it.hasNext()) {
      it.next();
      if (OWN::MatchesMask(it.fileName(), info.fileName()) && it.fileInfo().exists()) {
        info = it.fileInfo();
        found = true;
        break;
      }
    }
    if (!found)
      return -1;
  }
  if (!info.exists())
    return -1;
  return info.isDir() ? 0 : info.size();
}

qint64 TSysUtils::GetSizeOfDir(const QString& DirPath, bool IncludeSubdirs)
{
  QSet<QString> visiting;
  return OWN::SizeOfDir(DirPath, IncludeSubdirs, visiting);
}

void TSysUtils::GetDirectoryFiles(const QString& RootDir, bool IncludeDirs, QStringList& FileList,
                                  const QString& FileMask)
{
  FileList.clear();
  if (RootDir.isEmpty() || !QFileInfo(RootDir).isDir())
    return;
  QStringList dirs;
  OWN::ListEntries(RootDir, FileMask, IncludeDirs ? &dirs : nullptr, &FileList);
  FileList = dirs + FileList;
}

qint64 TSysUtils::GetSubdirectoriesCount(const QString& DirPath)
{
  if (DirPath.isEmpty() || !QFileInfo(DirPath).isDir())
    return 0;
  QStringList dirs;
  OWN::ListEntries(DirPath, QString(), &dirs, nullptr);
  return dirs.size();
}

// --- Copy and delete -----------------------------------------------------------

bool TSysUtils::CopyDirectory(const QString& FromDirPath, const QString& ToDirPath, TFileFailure* Failure)
{
  if (FromDirPath.isEmpty() || ToDirPath.isEmpty())
    return OWN::Fail(Failure, FromDirPath.isEmpty() ? FromDirPath : ToDirPath, ENOENT);
  const QString from = OWN::WithoutSlash(FromDirPath);
  const QFileInfo fromInfo(from);
  if (!fromInfo.isDir())
    return OWN::Fail(Failure, FromDirPath, fromInfo.exists() ? ENOTDIR : ENOENT);
  QString target = OWN::WithoutSlash(ToDirPath);
  const QFileInfo toInfo(target);
  if (toInfo.exists()) {
    if (!toInfo.isDir())
      return OWN::Fail(Failure, ToDirPath, ENOTDIR);
    // The name as given, not the name a link points to.
    const QString name = QFileInfo(QDir::cleanPath(fromInfo.absoluteFilePath())).fileName();
    if (name.isEmpty())
      return OWN::Fail(Failure, FromDirPath, EINVAL); // the root folder has no name to copy under
    target = OWN::WithSlash(target) + name;
  }
  QSet<QString> visiting;
  return OWN::CopyTree(from, target, OWN::CanonicalOfPossiblyMissing(target), visiting, Failure);
}

bool TSysUtils::DeleteDirectory(const QString& DirPath, TFileFailure* Failure)
{
  // An empty path would mean the current folder.
  if (DirPath.isEmpty())
    return OWN::Fail(Failure, DirPath, ENOENT);
  const QString path = OWN::WithoutSlash(DirPath);
  const QFileInfo info(path);
  if (info.isSymLink()) {
    if (!info.isDir())
      return OWN::Fail(Failure, DirPath, ENOTDIR);
    return ::unlink(QFile::encodeName(path).constData()) == 0 || OWN::Fail(Failure, DirPath, errno);
  }
  if (!info.isDir())
    return OWN::Fail(Failure, DirPath, info.exists() ? ENOTDIR : ENOENT);
  if (info.canonicalFilePath() == QLatin1String("/"))
    return OWN::Fail(Failure, DirPath, EBUSY);
  return OWN::RemoveTree(path, Failure);
}

bool TSysUtils::CopyFileContent(int In, int Out)
{
  struct stat Info{};
  if (::fstat(In, &Info) != 0)
    return false;
  static constexpr qsizetype BlockSize = 256 * 1024;
  QByteArray Block(BlockSize, Qt::Uninitialized);
  off_t Offset = 0;
  while (true) {
    const ssize_t Got = ::pread(In, Block.data(), size_t(BlockSize), Offset);
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0)
      return false;
    if (Got == 0)
      break;
    if (!WriteAll(Out, Block.constData(), Got))
      return false;
    Offset += Got;
  }
  const struct timespec Times[2] = {Info.st_atim, Info.st_mtim};
  return ::fchmod(Out, Info.st_mode & 07777) == 0 && ::futimens(Out, Times) == 0;
}

// --- Paths ---------------------------------------------------------------------

namespace {
namespace OWN {

// Whether the names Path1 and Path2 lie in one folder and are equal but for
// letter case.
bool SpelledAlike(const QFileInfo& One, const QFileInfo& Two)
{
  return One.absolutePath() == Two.absolutePath() && One.fileName().compare(Two.fileName(), Qt::CaseInsensitive) == 0;
}

// TSysUtils::AreOneFile; with SingleName, only of a file that has no other
// name (one link).
bool AreOneFile(const QString& Path1, const QString& Path2, bool SingleName)
{
  // Both held open while they are compared: a name given to another file
  // meanwhile is not taken for the first.
  const TFileHandle A(::open(QFile::encodeName(Path1).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (A.Get() < 0)
    return false;
  const TFileHandle B(::open(QFile::encodeName(Path2).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat First;
  struct stat Second;
  if (B.Get() < 0 || ::fstat(A.Get(), &First) != 0 || ::fstat(B.Get(), &Second) != 0 ||
      First.st_dev != Second.st_dev || (SingleName && (First.st_nlink != 1 || Second.st_nlink != 1)))
    return false;
  if (First.st_ino == Second.st_ino)
    return true;
  // A file system in user space (exFAT through FUSE) shows the node of each
  // name the kernel looked up, one per spelling, not its own file: there
  // the file system is asked how it compares names, in the folder itself.
  struct statfs System{};
  if (::fstatfs(A.Get(), &System) != 0 || System.f_type != FUSE_SUPER_MAGIC)
    return false;
  const QFileInfo One(Path1);
  const QFileInfo Two(Path2);
  if (!SpelledAlike(One, Two))
    return false;
  // One of the two spellings is no entry of the folder: the file system
  // took it for the other one, as it compares names.
  const QStringList Listed = QDir(One.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
  if (Listed.contains(One.fileName()) && Listed.contains(Two.fileName()))
    return false;
  return ComparesWithoutCase(One.absolutePath());
}

} // namespace OWN
} // namespace

bool TSysUtils::AreOneFile(const QString& Path1, const QString& Path2)
{
  return OWN::AreOneFile(Path1, Path2, false);
}

bool TSysUtils::AreOneName(const QString& Path1, const QString& Path2)
{
  // The spelling first: most names asked about are of other files, which
  // a comparison of text answers without a look at the disk.
  return OWN::SpelledAlike(QFileInfo(Path1), QFileInfo(Path2)) && OWN::AreOneFile(Path1, Path2, true);
}

int TSysUtils::RenameToSpelling(const QString& From, const QString& To)
{
  if (From == To)
    return 0;
  const QFileInfo Target(To);
  const QByteArray Hidden = QFile::encodeName(Target.absolutePath() + QLatin1String("/.") + Target.fileName() +
                                              QLatin1String(".case-") + QString::number(quint64(::getpid()), 16) +
                                              QLatin1Char('-') + QString::number(++OWN::CaseRenames));
  const QByteArray Old = QFile::encodeName(From);
  if (::rename(Old.constData(), Hidden.constData()) != 0)
    return errno;
  if (::rename(Hidden.constData(), QFile::encodeName(To).constData()) != 0) {
    const int Error = errno;
    ::rename(Hidden.constData(), Old.constData());
    return Error;
  }
  return 0;
}

bool TSysUtils::IsSameOrInside(const QString& Path, const QString& Folder)
{
  return Path == Folder || Path.startsWith(OWN::WithSlash(Folder));
}

QString TSysUtils::ExpandFileNameRelBaseDir(const QString& FileName, const QString& BaseDir)
{
  QString joined;
  if (FileName.startsWith(QLatin1Char('/'))) {
    joined = FileName;
  } else {
    QString relative = FileName;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.startsWith(QLatin1Char('/')) || BaseDir.isEmpty())
      joined = relative;
    else
      joined = OWN::WithSlash(BaseDir) + relative;
  }
  QString result = QDir::cleanPath(joined);
  // Above the root there is only the root: "/a/../../b" is "/b".
  while (result.startsWith(QLatin1String("/../")))
    result.remove(0, 3);
  if (result == QLatin1String("/.."))
    result = QStringLiteral("/");
  if (joined.endsWith(QLatin1Char('/')) && !result.endsWith(QLatin1Char('/')))
    result += QLatin1Char('/');
  return result;
}

bool TSysUtils::IsValidFilePath(const QString& FileName)
{
  if (FileName.isEmpty() || FileName.contains(QChar(0)))
    return false;
  QString part = FileName;
  while (true) {
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    const QFileInfo info(part);
    if (info.exists() || info.isSymLink())
      return false;
    const QString name = part.mid(slash + 1);
    if (name.isEmpty() || QFile::encodeName(name).size() > OWN::MaxNameBytes)
      return false;
    if (slash <= 0)
      return true; // a relative first component, or the one right under the root
    part = part.left(slash);
  }
}

QString TSysUtils::FormatByteSize(qint64 Bytes)
{
  constexpr qint64 KB = 1024;
  constexpr qint64 MB = 1024 * KB;
  constexpr qint64 GB = 1024 * MB;
  double value = double(Bytes);
  QString unit = QStringLiteral("bytes");
  if (Bytes > GB) {
    value /= double(GB);
    unit = QStringLiteral("GB");
  } else if (Bytes > MB) {
    value /= double(MB);
    unit = QStringLiteral("MB");
  } else if (Bytes > KB) {
    value /= double(KB);
    unit = QStringLiteral("KB");
  }
  // At most two decimals, no trailing zeros, no digit grouping. Zero is
  // written as "0": an empty number before the unit would be no size at all.
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString number = locale.toString(value, 'f', 2);
  const QString point = locale.decimalPoint();
  if (number.contains(point)) {
    while (number.endsWith(locale.zeroDigit()))
      number.chop(locale.zeroDigit().size());
    if (number.endsWith(point))
      number.chop(point.size());
  }
  return number + QLatin1Char(' ') + unit;
}

} // namespace Vantaro::Shared
