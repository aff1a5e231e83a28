#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFont;
class QImage;
class QUrl;
class QProcess;

namespace Vantaro::Shared {

struct TFileIdentity;

// What became of a program started by TSysUtils::RunAndCapture.
struct TProcessOutput
{
  // False when the program could not be started at all (missing, not
  // executable); a started program that fails has Started true.
  bool Started = false;
  // False when the program was started but ended by a signal (a crash).
  bool NormalExit = false;
  // The exit code of a normal exit; -1 otherwise.
  int ExitCode = -1;
  // Standard output and standard error interleaved as written, decoded as
  // UTF-8 (the system's text encoding here).
  QString Output;
  // Why the program could not be started, or how it crashed; empty otherwise.
  QString ErrorText;
  // RunWatched: the caller asked it to stop, and it was ended.
  bool Stopped = false;

  bool Succeeded() const { return Started && NormalExit && ExitCode == 0; }
};

// Where a file operation failed: the file or folder it failed on, and the
// system's reason ("No space left on device").
struct TFileFailure
{
  QString Path;
  QString Reason;
};

// Files, folders, processes, the shell and known folders. Stateless: class
// operations only. Every folder path returned ends with '/'.
//
// Copies keep each file's modification time, because the compiler's
// incremental copy treats a target with the same time and size as its source
// as unchanged. Copy and delete operations return false and never throw.
class TSysUtils
{
public:
  TSysUtils() = delete;

  // --- Whole text files ----------------------------------------------------
  // The text with its encoding taken from a byte-order mark (UTF-8, UTF-16
  // LE/BE; the mark dropped), UTF-8 without one; line breaks normalised to
  // CR LF after every line, the last one included. Throws EFileError.
  static QString GetFileContents(const QString& FilePath);
  // The bytes of a regular file of at most MaxSize bytes. Anything else is
  // refused with Error set and nothing read: a missing path, a folder, a
  // device (a link to /dev/zero never ends) or a named pipe (never
  // answers), a larger file. Links are followed. Never throws.
  // Identity, when given, receives the identity of the file the bytes are
  // (TFileIdentity::ReadSettled), or none when the file changed while it
  // was read, or in the step of its file system's clock that its read began
  // in (a step of milliseconds is waited out and the file read again).
  static bool ReadRegularFile(const QString& FilePath, qint64 MaxSize, QByteArray& Bytes, QString& Error,
                              TFileIdentity* Identity = nullptr);
  // Opens the file a read takes its bytes from, anew at each read: its
  // handle, opened for reading without waiting (a named pipe never
  // answers), or -1 with Error set to why it cannot be read.
  using TOpenToRead = std::function<int(QString& Error)>;
  // ReadRegularFile of the file Open opens: the one rule of reading a
  // source for a reader that opens its files by a rule of its own (the
  // input door's rule of links, TInputDoor::ReadSource).
  static bool ReadRegularFile(const TOpenToRead& Open, qint64 MaxSize, QByteArray& Bytes, QString& Error,
                              TFileIdentity* Identity = nullptr);
  // Why a path that QFileInfo finds no file at cannot be used: ENOENT when
  // it leads nowhere, else the system's code (a loop of links, a folder on
  // the way that cannot be searched), with its text in Reason.
  static int MissingReason(const QString& FilePath, QString& Reason);
  // Why a file cannot be read, by the error number its opening met, as
  // ReadRegularFile says it: nothing there and a loop of links in the
  // user's language, a folder, a device or a pipe (EISDIR, EINVAL) as no
  // regular file, any other number in the system's words.
  static QString ReadFailureText(int Code);
  // The size ReadRegularFile accepts for a project or view file.
  static constexpr qint64 MaxProjectFileSize = qint64(256) * 1024 * 1024;
  // Writes every line of Contents followed by CR LF, UTF-8 without a
  // byte-order mark, replacing the file atomically. Throws EFileError.
  static void SetFileContents(const QString& FilePath, const QString& Contents);
  // Removes a leading UTF-8 byte-order mark (only the first one). Throws
  // EFileError when the file cannot be read or is shorter than 3 bytes.
  static void RemoveUTFBoomFromFile(const QString& FilePath);

  // --- Dates, sizes and listings -------------------------------------------
  // Size in bytes; 0 for a folder; -1 when nothing matches. A wildcard in the
  // last component measures the first entry that matches.
  static qint64 GetSizeOfFile(const QString& FilePath);
  // Sum of the file sizes directly in DirPath, and in every nested folder
  // with IncludeSubdirs; 0 for a missing folder.
  static qint64 GetSizeOfDir(const QString& DirPath, bool IncludeSubdirs);
  // Clears FileList; then the full paths of the direct subfolders matching
  // FileMask (only with IncludeDirs), then of the direct files matching it,
  // in the file system's order. Masks use * and ?, ignore case, and "*.*"
  // matches every name, with or without a dot.
  static void GetDirectoryFiles(const QString& RootDir, bool IncludeDirs, QStringList& FileList,
                                const QString& FileMask);
  static qint64 GetSubdirectoriesCount(const QString& DirPath);

  // --- Copy and delete -----------------------------------------------------
  // Each takes an optional Failure, which receives the first thing that
  // could not be copied or deleted and the system's reason.
  //
  // A copied file replaces its target whole (ReplaceFileWith), with the
  // source's permissions and times.
  //
  // ToDirPath missing: it is created and becomes the copy. ToDirPath
  // existing: FromDirPath is copied into it as a subfolder of its own name,
  // merging with what is there (same-named files replaced, others kept).
  static bool CopyDirectory(const QString& FromDirPath, const QString& ToDirPath, TFileFailure* Failure = nullptr);
  // Deletes the folder and everything in it, permanently. A symbolic link
  // to a folder is removed itself; what it points to is left alone. Goes
  // on past what it cannot delete.
  static bool DeleteDirectory(const QString& DirPath, TFileFailure* Failure = nullptr);
  // Writes the whole of the open file In to the open file Out from its
  // start, then gives Out the permissions and times of In: a copy the
  // incremental copies take for unchanged. False with errno set when it
  // could not; it may run a second time on a new Out (ReplaceFileWith).
  static bool CopyFileContent(int In, int Out);

  // --- Whole-file replacement (sysutils_replace.cpp) -----------------------
  // Replaces the file at Path by a new file that Write fills through the
  // open handle it is given (returning false with errno set when it
  // cannot; it may be called a second time, and must then write the same
  // again from the start). Path names the old file or the whole new one,
  // never a part: the new file is written without a name where the file
  // system allows (a process killed meanwhile leaves nothing) and named when
  // it is whole, else written under TemporaryFileName beside Path and
  // renamed. Returns 0, or the error number of a failure, after which
  // nothing is left behind and the old file is as it was. A link at Path is
  // replaced itself, never what it points to. Safe from several threads.
  static int ReplaceFileWith(const QString& Path, const std::function<bool(int Handle)>& Write);
  // ReplaceFileWith for the entry Name (one name, no '/') of the open folder
  // DirFd: whatever the folder's path leads to meanwhile, the file is made
  // in that folder.
  static int ReplaceFileAt(int DirFd, const QByteArray& Name, const std::function<bool(int Handle)>& Write);
  // Writes Size bytes from Data to the open Handle, all of them; false with
  // errno set when it could not.
  static bool WriteAll(int Handle, const char* Data, qsizetype Size);
  // The temporary name ReplaceFileWith uses beside a file named Name:
  // "." + Name (shortened to a few dozen bytes) + "." + process + "-" +
  // thread + ".tmp". Two writers of one name never share it.
  static QByteArray TemporaryFileName(const QByteArray& Name);
  // A name TemporaryFileName makes, for whatever process and thread.
  static bool IsTemporaryFileName(const QString& Name);

  // --- Paths ---------------------------------------------------------------
  // Whether the clean absolute Path is the folder Folder or lies inside it
  // (compared as written: no link is resolved).
  static bool IsSameOrInside(const QString& Path, const QString& Folder);
  // Whether the two names lead to one file, as the file system answers for
  // the handles it opens for them (device and inode), never by their
  // spelling: on a file system that compares names without letter case
  // (FAT, exFAT) "about.xml" and "About.xml" are one file. A link is the
  // entry itself, not what it leads to. False when either is missing.
  static bool AreOneFile(const QString& Path1, const QString& Path2);
  // Whether the two names are spellings of one name of a file: names of one
  // folder, equal but for letter case, that AreOneFile says lead to one
  // file, and that file has no other name. A hard link is a second name of
  // its file, never a spelling of the first: a save that took it for one
  // would rename the other document's file away.
  static bool AreOneName(const QString& Path1, const QString& Path2);
  // Gives the file From, which AreOneFile says is To, the name To as it is
  // spelled, in one step for the callers: a file system that compares
  // names without case keeps the old spelling at a plain rename, so the
  // file goes through a hidden name of its folder, and back to From should
  // the second rename fail. 0, or the system's error number.
  static int RenameToSpelling(const QString& From, const QString& To);
  // BaseDir + '/' + FileName for a relative FileName (backslashes in it read
  // as separators, as in projects written on Windows), else FileName; then
  // "." and ".." resolved without file access. A trailing '/' is kept.
  static QString ExpandFileNameRelBaseDir(const QString& FileName, const QString& BaseDir);
  // False when a component is not a legal name (empty past the root, a NUL,
  // longer than the file system allows), or when the full path or any
  // leading part of it names an existing object.
  static bool IsValidFilePath(const QString& FileName);
  // "1.5 KB", "1024 bytes", ... with the user's decimal separator.
  static QString FormatByteSize(qint64 Bytes);

  // --- Processes -----------------------------------------------------------
  // The one way the system runs a program and reads what it prints: starts
  // Program with Arguments (no shell) in WorkDir (the current folder when
  // empty) with Environment (the caller's when absent), waits for it without
  // a time limit, and returns its exit state with standard output and
  // standard error interleaved. With ForwardInput the program reads the
  // caller's standard input; otherwise its input is empty.
  static TProcessOutput RunAndCapture(const QString& Program, const QStringList& Arguments,
                                      const QString& WorkDir = QString(),
                                      const std::optional<QProcessEnvironment>& Environment = std::nullopt,
                                      bool ForwardInput = false);
  // RunAndCapture for a filter: the program reads Input on its standard
  // input and writes its result on standard output, which Result gets
  // whole; the returned Output holds only what it printed on standard
  // error. No file is named to it: the caller reads and writes the files.
  static TProcessOutput RunFilter(const QString& Program, const QStringList& Arguments, const QByteArray& Input,
                                  QByteArray& Result);
  // RunAndCapture for a program that may run long: every line it prints
  // (at CR LF, CR or LF; standard output and error as written) goes to
  // OnLine as soon as it is complete, and Poll is called about every
  // PollMs while it runs. When Poll returns false the program and every
  // process it started are ended (asked to end, then killed when they have
  // not after a grace period), and Stopped is set; they end too when the
  // calling thread ends. Output holds nothing: the lines went to OnLine.
  // Variables are set in the program's environment on top of the caller's.
  static TProcessOutput RunWatched(const QString& Program, const QStringList& Arguments,
                                   const std::function<void(const QString& Line)>& OnLine,
                                   const std::function<bool()>& Poll, int PollMs = 50,
                                   const QList<std::pair<QString, QString>>& Variables = {});
  // Runs "/bin/sh -c CommandLine" in Work and returns everything it printed;
  // empty when the shell could not be started.
  static QString GetDosOutput(const QString& CommandLine, const QString& Work);
  // Starts CommandLine (program and arguments, no shell), waits without limit;
  // true only for exit code 0.
  static bool ExecAndWait(const QString& CommandLine);
  // Starts CommandLine (program and arguments, no shell) in a process group
  // of its own; with Wait, blocks until it ends. Does nothing when it cannot
  // be started; without Wait the program outlives its caller.
  static void ExecCmd(const QString& CMD, bool Wait);
  // Starts a new instance of the running program, then asks this one to quit.
  static void RestartApplication();
  // Starts Program with Arguments (no shell) and does not wait: it outlives
  // the caller and shares only its terminal. False when it cannot be started.
  static bool StartProgram(const QString& Program, const QStringList& Arguments);

  // --- Open files ------------------------------------------------------------
  // Raises this process's soft limit on open files to Wanted, within the
  // hard limit (a higher soft limit is kept), and remembers the limit found:
  // every program started through these helpers gets that one back, as it
  // would from the desktop (a program written for 1,024 descriptors may
  // misbehave above them). Called once, at the program's start, before any
  // thread runs. Returns the soft limit in force afterwards.
  static qint64 RaiseOpenFilesLimit(qint64 Wanted);
  // Makes Process start with the open-files limit this program was started
  // with, then runs Also (may be empty) in the child; replaces any child
  // process modifier set before. For a QProcess started here outside the
  // helpers above.
  static void UseStartLimits(QProcess& Process, std::function<void()> Also = {});

  // --- Memory ----------------------------------------------------------------
  // Asks the system to back the untouched memory of Bytes bytes at Data with
  // large pages (2 MiB): a buffer of megabytes is then filled with a few
  // faults instead of one per small page, which on a virtual machine cost as
  // much as the filling itself. Only a hint: nothing changes where the system
  // does not take it, and a range smaller than a large page is left alone.
  static void AdviseLargePages(void* Data, qsizetype Bytes);
  // For a short process that fills tens of megabytes once and ends (the
  // command-line compiler): its heap grows in steps of 64 MiB backed by large
  // pages, every thread allocates from it, and memory freed stays there for
  // the next block instead of going back to the system and faulting in again.
  // Called once, first thing in main, before any thread runs. Not for the
  // environment, which lives long and frees what it no longer needs.
  static void UseLargePagesForHeap();

  // --- Shell ---------------------------------------------------------------
  // Opens FilePath: a program is started with Arguments; a document, folder
  // or address goes to its default application. True when accepted.
  static bool ShellExec(const QString& FilePath, const QString& Arguments);
  static bool ShellOpen(const QString& FilePath);
  // Shows FilePath selected in a file manager window (its folder opened when
  // the file manager cannot select).
  static bool ShellExplore(const QString& FilePath);
  // Opens FilePath in an installed painting program; nothing when none is.
  static void EditWithMSPaint(const QString& FilePath);
  // The target of a shortcut: a symbolic link's target, or what a desktop
  // entry file points to; empty when LnkFilePath is neither.
  static QString GetLnkFilePath(const QString& LnkFilePath);

  // --- Known folders (each ends with '/'; "/" when the system has none) ----
  static QString GetUserDocumentsDirPath();
  static QString GetUserDesktopDirPath();
  static QString GetUserAppDataDirPath();
  static QString GetLocalAppDataDirPath();
  static QString GetProgramFilesDirPath();
  static QString GetProgramFiles32DirPath();
  static QString GetSystemAppsDirPath();

  // --- Desktop (need a GUI application; inert without one) -----------------
  // A GUI application object exists (the environment, not the command line).
  static bool HasGuiApplication();
  // A file that the system would run rather than open with an application
  // (an ELF program or a script); the executable bit alone says little.
  static bool IsProgramFile(const QString& Path);
  // Opens an address with the desktop's services; set by the programs that
  // hold the desktop functions below (their picture functions), null in the
  // others, which start xdg-open.
  static bool (*DesktopOpener)(const QUrl& Url);
  // The three below are the desktop picture functions', in the programs that
  // hold them (not the command line).
  // Sends a press and a release of a Windows virtual-key code to the focused
  // window.
  static void PressKey(quint32 VirtualKey);
  // The first icon of an icon or image file, or the theme icon of a program;
  // false when there is none.
  static bool ExtractExeIcon(const QString& FilePath, QImage& Bitmap);
  // Width in pixels of Str in AFont on the screen; 0 without a GUI application.
  static int TrueFontWidth(const QFont& AFont, const QString& Str);
  // True when the embedded browser engine can run: its helper process exists
  // and is executable. An empty EngineProcessPath checks the one Qt WebEngine
  // uses (QTWEBENGINEPROCESS_PATH, else Qt's library executables folder).
  // Never throws.
  static bool CheckEdgeIsInstalled(const QString& EngineProcessPath = QString());
};

} // namespace Vantaro::Shared
