// The process, shell, known-folder and desktop side of TSysUtils. The file
// side is sysutils.cpp.
#include "shared/sysutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <limits>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Vantaro::Shared {

namespace {
namespace OWN {

QString FolderOrRoot(const QString& Path)
{
  if (Path.isEmpty())
    return QStringLiteral("/");
  return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// The open-files limit the program was started with, and whether it was
// raised since. Written once, at the program's start before any thread
// runs; read in started children between fork and exec, where nothing may
// lock or allocate.
rlimit StartOpenFiles{};
bool OpenFilesRaised = false;

void RestoreStartOpenFiles() noexcept
{
  if (OpenFilesRaised)
    ::setrlimit(RLIMIT_NOFILE, &StartOpenFiles);
}

// A program we start and do not wait for must not keep the caller's pipes
// open (whoever reads the caller's output would wait for it too), so it
// shares the caller's terminal only; otherwise its channels are empty.
bool StartDetached(const QString& Program, const QStringList& Arguments)
{
  QProcess process;
  if (OpenFilesRaised && StartOpenFiles.rlim_cur != RLIM_INFINITY) {
    // A detached start runs no child modifier (Qt 6.4), so the shell puts
    // the start limit back before it becomes the program. The program is
    // looked up first: the shell would start even when it cannot.
    const QString program =
        Program.contains(QLatin1Char('/')) ? Program : QStandardPaths::findExecutable(Program);
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
      return false;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments(QStringList{QStringLiteral("-c"),
                                     QStringLiteral("ulimit -S -n \"$1\" 2>/dev/null; shift; exec \"$@\""),
                                     QStringLiteral("sh"), QString::number(StartOpenFiles.rlim_cur), program} +
                         Arguments);
  } else {
    process.setProgram(Program);
    process.setArguments(Arguments);
  }
  process.setStandardInputFile(QProcess::nullDevice());
  if (!::isatty(STDOUT_FILENO))
    process.setStandardOutputFile(QProcess::nullDevice());
  if (!::isatty(STDERR_FILENO))
    process.setStandardErrorFile(QProcess::nullDevice());
  return process.startDetached();
}

QString FindProgram(const QString& FilePath)
{
  if (!FilePath.contains(QLatin1Char('/')))
    return QStandardPaths::findExecutable(FilePath);
  return TSysUtils::IsProgramFile(FilePath) ? QFileInfo(FilePath).absoluteFilePath() : QString();
}

// An existing path is a file even if it looks like "name:rest"; anything
// else with a scheme ("https:", "mailto:") is an address.
QUrl UrlOf(const QString& FilePath)
{
  if (!FilePath.startsWith(QLatin1Char('/')) && !QFileInfo::exists(FilePath)) {
    const QUrl url(FilePath);
    if (url.isValid() && url.scheme().size() > 1)
      return url;
  }
  return QUrl::fromLocalFile(QFileInfo(FilePath).absoluteFilePath());
}

// Hands a document, folder or address to the desktop's default application.
bool OpenWithDesktop(const QUrl& Url)
{
  if (Url.isLocalFile() && !QFileInfo::exists(Url.toLocalFile()))
    return false;
  if (TSysUtils::DesktopOpener && TSysUtils::HasGuiApplication())
    return TSysUtils::DesktopOpener(Url);
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty())
    return false;
  return StartDetached(opener, {Url.isLocalFile() ? Url.toLocalFile() : Url.toString(QUrl::FullyEncoded)});
}

} // namespace OWN
} // namespace

// --- Processes -------------------------------------------------------------------

TProcessOutput TSysUtils::RunAndCapture(const QString& Program, const QStringList& Arguments, const QString& WorkDir,
                                        const std::optional<QProcessEnvironment>& Environment, bool ForwardInput)
{
  TProcessOutput result;
  QProcess process;
  process.setProgram(Program);
  process.setArguments(Arguments);
  if (!WorkDir.isEmpty())
    process.setWorkingDirectory(WorkDir);
  if (Environment)
    process.setProcessEnvironment(*Environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (ForwardInput)
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
  else
    process.setStandardInputFile(QProcess::nullDevice());
  UseStartLimits(process);

  process.start();
  if (!process.waitForStarted(-1)) {
    result.ErrorText = process.errorString();
    return result;
  }
  result.Started = true;
  // No time limit: the caller asked to wait for the program whatever it does.
  // QProcess keeps what the program writes meanwhile.
  process.waitForFinished(-1);
  // Decoded once at the end, so a character split between two reads stays whole.
  result.Output = QString::fromUtf8(process.readAll());
  result.NormalExit = process.exitStatus() == QProcess::NormalExit;
  if (result.NormalExit)
    result.ExitCode = process.exitCode();
  else
    result.ErrorText = process.errorString();
  return result;
}

TProcessOutput TSysUtils::RunFilter(const QString& Program, const QStringList& Arguments, const QByteArray& Input,
                                    QByteArray& Result)
{
  TProcessOutput result;
  Result.clear();
  QProcess process;
  process.setProgram(Program);
  process.setArguments(Arguments);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  UseStartLimits(process);
  process.start();
  if (!process.waitForStarted(-1)) {
    result.ErrorText = process.errorString();
    return result;
  }
  result.Started = true;
  // QProcess feeds the input and keeps both outputs while it waits: a large
  // file never fills a pipe the other side is not reading.
  process.write(Input);
  process.closeWriteChannel();
  process.waitForFinished(-1);
  Result = process.readAllStandardOutput();
  result.Output = QString::fromUtf8(process.readAllStandardError());
  result.NormalExit = process.exitStatus() == QProcess::NormalExit;
  if (result.NormalExit)
    result.ExitCode = process.exitCode();
  else
    result.ErrorText = process.errorString();
  return result;
}

TProcessOutput TSysUtils::RunWatched(const QString& Program, const QStringList& Arguments,
                                    const std::function<void(const QString& Line)>& OnLine,
                                    const std::function<bool()>& Poll, int PollMs,
                                    const QList<std::pair<QString, QString>>& Variables)
{
  TProcessOutput result;
  QProcess process;
  process.setProgram(Program);
  process.setArguments(Arguments);
  if (!Variables.isEmpty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : Variables)
      environment.insert(name, value);
    process.setProcessEnvironment(environment);
  }
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  // A process group of its own, so that stopping it reaches whatever it
  // started too; and an end with the thread that started it, so that a
  // program killed meanwhile (an interrupted command-line compile) leaves
  // no command running on.
  UseStartLimits(process, [] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  process.start();
  if (!process.waitForStarted(-1)) {
    result.ErrorText = process.errorString();
    return result;
  }
  result.Started = true;
  const qint64 group = process.processId();

  // Whole lines only: a line break split between two reads, or a CR whose
  // LF has not come yet, waits for the next read.
  QByteArray pending;
  const auto deliver = [&](bool AtEnd) {
    pending += process.readAll();
    qsizetype end = pending.size();
    if (!AtEnd) {
      while (end > 0 && pending.at(end - 1) != '\n' && pending.at(end - 1) != '\r')
        --end;
      if (end > 0 && end == pending.size() && pending.at(end - 1) == '\r')
        --end;
    }
    if (end <= 0)
      return;
    const QString text = QString::fromUtf8(pending.left(end));
    pending.remove(0, end);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
        continue;
      OnLine(text.mid(start, i - start));
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
      start = i + 1;
    }
    if (start < text.size())
      OnLine(text.mid(start));
  };

  while (!process.waitForFinished(PollMs)) {
    if (process.state() == QProcess::NotRunning)
      break;
    deliver(false);
    if (Poll && !Poll()) {
      result.Stopped = true;
      ::kill(-pid_t(group), SIGTERM);
      // A grace period for the program to tidy up, then no more.
      if (!process.waitForFinished(2000)) {
        ::kill(-pid_t(group), SIGKILL);
        process.waitForFinished(-1);
      }
      break;
    }
  }
  deliver(true);
  result.NormalExit = process.exitStatus() == QProcess::NormalExit && !result.Stopped;
  if (result.NormalExit)
    result.ExitCode = process.exitCode();
  else if (!result.Stopped)
    result.ErrorText = process.errorString();
  return result;
}

QString TSysUtils::GetDosOutput(const QString& CommandLine, const QString& Work)
{
  const TProcessOutput result =
      RunAndCapture(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), CommandLine}, Work, std::nullopt, true);
  return result.Started ? result.Output : QString();
}

bool TSysUtils::ExecAndWait(const QString& CommandLine)
{
  const QStringList parts = QProcess::splitCommand(CommandLine);
  if (parts.isEmpty())
    return false;
  QProcess process;
  process.setProgram(parts.first());
  process.setArguments(parts.mid(1));
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  UseStartLimits(process);
  process.start();
  if (!process.waitForStarted(-1))
    return false;
  process.waitForFinished(-1);
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TSysUtils::ExecCmd(const QString& CMD, bool Wait)
{
  const QStringList parts = QProcess::splitCommand(CMD);
  if (parts.isEmpty())
    return;
  if (!Wait) {
    // A detached program runs in a session, and so a process group, of its own.
    OWN::StartDetached(parts.first(), parts.mid(1));
    return;
  }
  QProcess process;
  process.setProgram(parts.first());
  process.setArguments(parts.mid(1));
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  // Its own process group: an interrupt meant for the caller does not reach it.
  UseStartLimits(process, [] { ::setpgid(0, 0); });
  process.start();
  if (process.waitForStarted(-1))
    process.waitForFinished(-1);
}

void TSysUtils::RestartApplication()
{
  StartProgram(QCoreApplication::applicationFilePath(), {});
  QCoreApplication::quit();
}

bool TSysUtils::StartProgram(const QString& Program, const QStringList& Arguments)
{
  return OWN::StartDetached(Program, Arguments);
}

// --- Open files ------------------------------------------------------------------

qint64 TSysUtils::RaiseOpenFilesLimit(qint64 Wanted)
{
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return -1;
  if (!OWN::OpenFilesRaised)
    OWN::StartOpenFiles = limit;
  const rlim_t wanted = rlim_t(std::max<qint64>(Wanted, 0));
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      limit = raised;
      OWN::OpenFilesRaised = true;
    }
  }
  return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<qint64>::max() : qint64(limit.rlim_cur);
}

void TSysUtils::UseStartLimits(QProcess& Process, std::function<void()> Also)
{
  Process.setChildProcessModifier([Also = std::move(Also)] {
    OWN::RestoreStartOpenFiles();
    if (Also)
      Also();
  });
}

// --- Memory ----------------------------------------------------------------------

void TSysUtils::AdviseLargePages(void* Data, qsizetype Bytes)
{
#if defined(MADV_HUGEPAGE)
  constexpr qsizetype LargePage = qsizetype(2) << 20;
  if (Bytes < LargePage)
    return;
  // The system backs the whole large pages inside the range; the range only
  // has to start and end on small ones.
  const auto PageSize = quintptr(::sysconf(_SC_PAGESIZE));
  const auto Start = (quintptr(Data) + PageSize - 1) & ~(PageSize - 1);
  const auto End = (quintptr(Data) + quintptr(Bytes)) & ~(PageSize - 1);
  if (End > Start)
    ::madvise(reinterpret_cast<void*>(Start), size_t(End - Start), MADV_HUGEPAGE);
#else
  Q_UNUSED(Data);
  Q_UNUSED(Bytes);
#endif
}

void TSysUtils::UseLargePagesForHeap()
{
#if defined(__GLIBC__)
  constexpr int Step = 64 << 20;
  // The threads' own heaps would be small pages again: one heap for all.
  // Their blocks are few and large (a file's bytes, a unit's text), so they
  // seldom wait for one another.
  ::mallopt(M_ARENA_MAX, 1);
  // Blocks of megabytes come from the heap too, not each from a mapping of
  // its own that is faulted in and given back.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TOP_PAD, Step);
  ::mallopt(M_TRIM_THRESHOLD, 2 * Step);
  // Grow the heap by a step now, while it is small, and advise all of it
  // from the free room at its top on, where the probe is taken from.
  auto* const Before = static_cast<char*>(::sbrk(0));
  // Volatile: a block freed unused may otherwise never be asked for.
  char* volatile Probe = static_cast<char*>(std::malloc(size_t(1) << 20));
  auto* const After = static_cast<char*>(::sbrk(0));
  char* const Taken = Probe;
  char* const From = Taken && Taken < Before ? Taken : Before;
  std::free(Taken);
  if (Before != reinterpret_cast<char*>(-1) && After > Before)
    AdviseLargePages(From, After - From);
#endif
}

// --- Shell -----------------------------------------------------------------------

bool TSysUtils::ShellExec(const QString& FilePath, const QString& Arguments)
{
  if (FilePath.isEmpty())
    return false;
  const QString program = OWN::FindProgram(FilePath);
  if (!program.isEmpty())
    return OWN::StartDetached(program, QProcess::splitCommand(Arguments));
  return OWN::OpenWithDesktop(OWN::UrlOf(FilePath));
}

bool TSysUtils::ShellOpen(const QString& FilePath)
{
  if (FilePath.isEmpty())
    return false;
  return OWN::OpenWithDesktop(OWN::UrlOf(FilePath));
}

bool TSysUtils::ShellExplore(const QString& FilePath)
{
  if (FilePath.isEmpty())
    return false;
  const QFileInfo info(FilePath);
  const QString absolute = info.absoluteFilePath();
  // The desktop's file manager selects the item when asked over the session
  // bus; without a bus or a file manager there, its folder is opened.
  const QString sender = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
  if (info.exists() && !sender.isEmpty() && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
    // dbus-send separates array items with commas, so they are escaped too.
    QString uri = QString::fromLatin1(QUrl::fromLocalFile(absolute).toEncoded());
    uri.replace(QLatin1Char(','), QLatin1String("%2C"));
    const TProcessOutput reply =
        RunAndCapture(sender, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--reply-timeout=5000"),
                               QStringLiteral("--dest=org.freedesktop.FileManager1"),
                               QStringLiteral("--type=method_call"), QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                               QStringLiteral("array:string:") + uri, QStringLiteral("string:")});
    if (reply.Succeeded())
      return true;
  }
  // A missing item still has its folder shown, as long as that exists.
  const QString folder = QFileInfo(absolute).path();
  if (!QFileInfo(folder).isDir())
    return false;
  return OWN::OpenWithDesktop(QUrl::fromLocalFile(folder));
}

void TSysUtils::EditWithMSPaint(const QString& FilePath)
{
  static const char* const painters[] = {"kolourpaint", "pinta", "drawing", "mtpaint", "gimp"};
  for (const char* painter : painters) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(painter));
    if (!program.isEmpty()) {
      OWN::StartDetached(program, {FilePath});
      return;
    }
  }
}

QString TSysUtils::GetLnkFilePath(const QString& LnkFilePath)
{
  const QFileInfo info(LnkFilePath);
  if (info.isSymLink())
    return info.symLinkTarget();
  if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0 || !info.isFile())
    return QString();
  QFile file(LnkFilePath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  // Only the [Desktop Entry] group counts; actions have groups of their own.
  bool inEntry = false;
  QString type, url, exec;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry)
      continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
      continue;
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    if (key == QLatin1String("Type"))
      type = value;
    else if (key == QLatin1String("URL"))
      url = value;
    else if (key == QLatin1String("Exec"))
      exec = value;
  }
  if (type == QLatin1String("Link")) {
    const QUrl target(url);
    return target.isLocalFile() ? target.toLocalFile() : QString();
  }
  if (type == QLatin1String("Application")) {
    const QStringList parts = QProcess::splitCommand(exec);
    if (parts.isEmpty())
      return QString();
    return parts.first().contains(QLatin1Char('/')) ? parts.first() : QStandardPaths::findExecutable(parts.first());
  }
  return QString();
}

// --- Known folders ---------------------------------------------------------------

QString TSysUtils::GetUserDocumentsDirPath()
{
  return OWN::FolderOrRoot(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString TSysUtils::GetUserDesktopDirPath()
{
  return OWN::FolderOrRoot(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString TSysUtils::GetUserAppDataDirPath()
{
  // Settings that follow the user from machine to machine live in the
  // configuration folder here.
  return OWN::FolderOrRoot(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString TSysUtils::GetLocalAppDataDirPath()
{
  return OWN::FolderOrRoot(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString TSysUtils::GetProgramFilesDirPath()
{
  // Where separately installed applications are placed.
  return QStringLiteral("/opt/");
}

QString TSysUtils::GetProgramFiles32DirPath()
{
  return OWN::FolderOrRoot(qEnvironmentVariable("ProgramFiles(x86)"));
}

QString TSysUtils::GetSystemAppsDirPath()
{
  // The system-wide application entries: the last of the standard locations.
  const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
  if (locations.isEmpty())
    return QStringLiteral("/SystemApps/");
  return OWN::FolderOrRoot(locations.last());
}

// --- Desktop ---------------------------------------------------------------------

bool (*TSysUtils::DesktopOpener)(const QUrl& Url) = nullptr;

bool TSysUtils::HasGuiApplication()
{
  return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QGuiApplication");
}

// A file that the system would run rather than open with an application.
// The executable bit alone says little: files on shared or removable disks
// often carry it.
bool TSysUtils::IsProgramFile(const QString& Path)
{
  const QFileInfo info(Path);
  if (!info.isFile() || !info.isExecutable())
    return false;
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray head = file.read(4);
  return head.startsWith("\x7F"
                         "ELF") ||
         head.startsWith("#!");
}


bool TSysUtils::CheckEdgeIsInstalled(const QString& EngineProcessPath)
{
  try {
    QString path = EngineProcessPath;
    if (path.isEmpty())
      path = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (path.isEmpty())
      path = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
  } catch (...) {
    return false;
  }
}

} // namespace Vantaro::Shared
