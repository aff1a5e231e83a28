#include "designtime/shell/previewserver.h"

#include "designtime/shell/previewconnections.h"
#include "designtime/shell/previewrequest.h"
#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

#include <microhttpd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/openat2.h>
#include <mutex>
#include <new>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Vantaro::Designtime {

// The system keeps a client that sends nothing for as long as its head may
// take: one that sends its request late, but in time, comes with it.
static_assert(TPreviewConnections::AcceptDeferral == std::chrono::seconds(TPreviewServer::HeadDeadlineSeconds));

namespace {
namespace OWN {

using namespace PreviewRequest;
using Shared::TFileIdentity;

// A newcomer that finds no room and asks for a file larger than this is
// refused at once (503): the room goes to those who ask for small ones.
constexpr qint64 SmallAnswerLimit = 512 * 1024;
// What one connection may hold for its request head and the answer's header:
// a longer request line is refused with 414, longer headers with 431.
constexpr size_t ConnectionMemory = 32 * 1024;
// The library keeps a record of about this many bytes of a connection's
// memory for each line of a head, beside the line itself.
constexpr size_t HeadLineRecord = 64;
// A head whose bytes and records take at most this much is one the library
// reads whole, however its lines run (the longest it takes is a single line
// of some 16 KB, or some 30 KB of many lines); the answers given without
// room, which read heads themselves, are given to these only.
constexpr size_t QuickHeadMemory = 12 * 1024;
// A connection whose client stops reading an answer is closed after this
// long without progress. Longer than the head deadline, which alone decides
// when a connection that waits for a request head is closed.
constexpr unsigned IdleTimeoutSeconds = 30;
// An answer sent from an open file goes out through a buffer of its own of
// this size, held while the client takes the answer.
constexpr size_t FileBlockSize = 16 * 1024;

// Threads that serve all connections, each waiting on its own event set; a
// waiting connection holds none of them. Connections are dealt to them
// evenly, so more threads mean fewer requests a thread takes per wake-up:
// one for every two processors (at most four) answers small files with
// less processor time and a shorter tail than one a processor, sends large
// ones as fast, and leaves processors to the browsers and the environment.
unsigned EventThreadCount()
{
  return std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u);
}

const char* ReasonOf(int Status)
{
  switch (Status) {
  case 400: return "Bad Request";
  case 403: return "Forbidden";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 412: return "Precondition Failed";
  case 413: return "Payload Too Large";
  case 414: return "URI Too Long";
  case 416: return "Range Not Satisfiable";
  case 431: return "Request Header Fields Too Large";
  case 500: return "Internal Server Error";
  case 503: return "Service Unavailable";
  default: return "Error";
  }
}

std::string RefusalBody(unsigned Status)
{
  return std::string("<HTML><BODY><B>") + std::to_string(Status) + ' ' + ReasonOf(static_cast<int>(Status)) +
         "</B></BODY></HTML>";
}

// A header value must not break the header block, whatever a translation holds.
std::string HeaderSafe(const QString& Text)
{
  std::string value = Text.toStdString();
  for (char& c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  return value;
}

// Where an open file really is, symbolic links resolved; empty when the
// system cannot tell.
std::string RealPathOfDescriptor(int Fd)
{
  const std::string link = "/proc/self/fd/" + std::to_string(Fd);
  char buffer[PATH_MAX + 1];
  const ssize_t size = ::readlink(link.c_str(), buffer, PATH_MAX);
  if (size <= 0)
    return std::string();
  return std::string(buffer, static_cast<size_t>(size));
}

constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Opens Path for reading only when no symbolic link lies on its way: -1 with
// ELOOP when one does, with ENOSYS when the system cannot tell (a kernel
// before 5.6, or a sandbox that refuses the call).
int OpenWithoutLinks(const std::string& Path)
{
  static std::atomic<bool> unsupported{false};
  if (!unsupported.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = ReadFlags;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, Path.c_str(), &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG && errno != EPERM))
      return static_cast<int>(fd);
    unsupported = true;
  }
  errno = ENOSYS;
  return -1;
}

bool IsInside(const std::string& Path, const std::string& RootWithSlash)
{
  return Path.size() > RootWithSlash.size() && Path.compare(0, RootWithSlash.size(), RootWithSlash) == 0;
}

// Reads Size bytes from Offset of Fd; false when the file ended earlier or
// could not be read.
bool ReadWhole(int Fd, qint64 Offset, qint64 Size, char* Data)
{
  const size_t total = static_cast<size_t>(Size);
  size_t done = 0;
  while (done < total) {
    const ssize_t got = ::pread(Fd, Data + done, total - done, static_cast<off_t>(Offset + qint64(done)));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// Makes room on the newcomer Fd for Size bytes of answer, queued at once
// however little its client reads; false when the system gives a socket
// less room than that. Room given is no promise: under memory pressure the
// system takes less at once all the same (the book finishes the rest).
bool RoomToQueue(int Fd, size_t Size)
{
  const int wanted = static_cast<int>(std::min<size_t>(Size, INT_MAX / 2));
  int given = 0;
  socklen_t length = sizeof given;
  if (::getsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &given, &length) == 0 && given / 2 >= wanted)
    return true;
  ::setsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted);
  // The system doubles what it is asked for, to make room for its own
  // bookkeeping: half of what it gives is the room for bytes.
  return ::getsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &given, &length) == 0 && given / 2 >= wanted;
}

// The bytes of a file's version (or of a part of it) read whole, counted
// against WholeReadBudget from before the read until the last answer sent
// from them, and the versions kept, let them go. Shared: every answer given
// from them, and the versions kept, holds one use.
struct TWholeAnswer
{
  std::atomic<qint64>* Held;
  size_t Size;
  std::atomic<int> Uses{1};

  char* Data() { return reinterpret_cast<char*>(this + 1); }

  // Counts Size against the budget; false, counting nothing, when it would
  // go over.
  static bool Reserve(std::atomic<qint64>& Held, size_t Size)
  {
    const qint64 size = static_cast<qint64>(Size);
    qint64 held = Held.load();
    do {
      if (held + size > TPreviewServer::WholeReadBudget)
        return false;
    } while (!Held.compare_exchange_weak(held, held + size));
    return true;
  }

  // An answer of Size bytes already reserved, with one use; null, with the
  // reservation given back, when there is no memory for it.
  static TWholeAnswer* Create(std::atomic<qint64>& Held, size_t Size)
  {
    void* block = std::malloc(sizeof(TWholeAnswer) + Size);
    if (!block) {
      Held -= static_cast<qint64>(Size);
      return nullptr;
    }
    return new (block) TWholeAnswer{&Held, Size};
  }

  static TWholeAnswer* Use(TWholeAnswer* Answer)
  {
    Answer->Uses.fetch_add(1, std::memory_order_relaxed);
    return Answer;
  }

  // Ends one use; the last gives the bytes back.
  static void Release(void* Answer)
  {
    auto* whole = static_cast<TWholeAnswer*>(Answer);
    if (whole && whole->Uses.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      *whole->Held -= static_cast<qint64>(whole->Size);
      whole->~TWholeAnswer();
      std::free(whole);
    }
  }
};

// Looks at the open file Fd: Info as the system tells it, and Identity,
// the version it is, known only once the step of its file system's clock
// in which it last changed lies behind the look (a step of milliseconds
// waited out), so that no write can leave it as it is. False when the
// system cannot tell.
// On a file system that keeps no change time of its own (exFAT and FAT, as
// sticks and cards come), any program puts a file's times back (cp -p, an
// unpacker): its times and size name no version there, so it has none
// known, and is served with no validators and never kept.
bool LookAt(int Fd, struct stat& Info, TFileIdentity& Identity)
{
  if (!TFileIdentity::ReadSettled(
          [Fd, &Info](struct stat& Before, struct stat& After) {
            if (::fstat(Fd, &Info) != 0)
              return false;
            Before = After = Info;
            return true;
          },
          Identity))
    return false;
  if (Identity.Known && !Identity.KeepsChangeTime(Fd))
    Identity = TFileIdentity();
  return true;
}

// The versions of the files asked for most lately, read whole once and sent
// to every client that asks for the same version again: a page's scripts
// and style sheets are asked for by every reload, and reading them again
// each time cost more than sending them. Only a known version is kept (one
// no write can leave as it is: a read under a writer would be kept mixed),
// and only while the file still is that version once read. What is kept
// counts against WholeReadBudget.
class TKeptVersions
{
public:
  // Kept together at most: a quarter of the budget, so that answers read
  // whole for clients have the rest.
  static constexpr qint64 Budget = TPreviewServer::WholeReadBudget / 4;
  static constexpr size_t Count = 64;

  // The version's bytes with a use taken for the caller; null when it is
  // not kept.
  TWholeAnswer* Find(const TFileIdentity& Version)
  {
    if (!Version.Known)
      return nullptr;
    std::lock_guard<std::mutex> lock(FLock);
    for (TKept& kept : FKept)
      if (kept.Version == Version) {
        kept.Used = ++FClock;
        return TWholeAnswer::Use(kept.Answer);
      }
    return nullptr;
  }

  // Keeps Answer, the whole of the file open at Fd as Version when it was
  // read, when that version is known and the file still is it.
  void Keep(const TFileIdentity& Version, int Fd, TWholeAnswer* Answer)
  {
    struct stat after {};
    if (!Version.Known || static_cast<qint64>(Answer->Size) > Budget || ::fstat(Fd, &after) != 0 ||
        !(TFileIdentity::Of(after) == Version))
      return;
    std::lock_guard<std::mutex> lock(FLock);
    for (const TKept& kept : FKept)
      if (kept.Version == Version)
        return;
    while (!FKept.empty() && (FKept.size() >= Count || FBytes + qint64(Answer->Size) > Budget)) {
      const auto oldest = std::min_element(FKept.begin(), FKept.end(),
                                           [](const TKept& A, const TKept& B) { return A.Used < B.Used; });
      FBytes -= static_cast<qint64>(oldest->Answer->Size);
      TWholeAnswer::Release(oldest->Answer);
      *oldest = FKept.back();
      FKept.pop_back();
    }
    FKept.push_back({Version, TWholeAnswer::Use(Answer), ++FClock});
    FBytes += static_cast<qint64>(Answer->Size);
  }

  void Clear()
  {
    std::lock_guard<std::mutex> lock(FLock);
    for (const TKept& kept : FKept)
      TWholeAnswer::Release(kept.Answer);
    FKept.clear();
    FBytes = 0;
  }

  ~TKeptVersions() { Clear(); }

private:
  struct TKept
  {
    TFileIdentity Version;
    TWholeAnswer* Answer;
    quint64 Used;
  };
  std::mutex FLock;
  std::vector<TKept> FKept;
  qint64 FBytes = 0;
  quint64 FClock = 0;
};

// An answer sent from its open file, a block at a time, from Offset on. It
// owns the file's descriptor, counted in the book from its opening until the
// library lets the answer go. The library would send an open file of its
// own by the kernel, but a file cut short under such an answer leaves its
// client waiting for the idle timeout; read here, it ends the connection at
// once.
struct TFileAnswer
{
  TPreviewConnections* Book;
  int Fd;
  qint64 Offset;

  static ssize_t Read(void* Answer, uint64_t Position, char* Buffer, size_t Max)
  {
    const auto* file = static_cast<TFileAnswer*>(Answer);
    for (;;) {
      const ssize_t got = ::pread(file->Fd, Buffer, Max, static_cast<off_t>(file->Offset + qint64(Position)));
      if (got > 0)
        return got;
      if (got < 0 && errno == EINTR)
        continue;
      // Cut short (or unreadable): what was promised cannot come.
      return MHD_CONTENT_READER_END_WITH_ERROR;
    }
  }

  static void Release(void* Answer)
  {
    auto* file = static_cast<TFileAnswer*>(Answer);
    ::close(file->Fd);
    file->Book->ReleaseFile();
    delete file;
  }
};

// The header of a HEAD answer is the GET answer's, with its length: the
// library sends no body for HEAD and never asks for one.
ssize_t NoBody(void*, uint64_t, char*, size_t)
{
  return MHD_CONTENT_READER_END_WITH_ERROR;
}

// The soft open-files limit in force; OpenFilesWanted when it cannot be read.
qint64 OpenFilesLimit()
{
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return TPreviewServer::OpenFilesWanted;
  return limit.rlim_cur == RLIM_INFINITY ? qint64(INT_MAX) : qint64(limit.rlim_cur);
}

// The system's TCP memory pressure threshold in bytes (the second figure of
// tcp_mem, in pages); 0 when it cannot be read.
qint64 TcpMemoryPressure()
{
  std::FILE* file = std::fopen("/proc/sys/net/ipv4/tcp_mem", "re");
  if (!file)
    return 0;
  long long low = 0;
  long long pressure = 0;
  const bool read = std::fscanf(file, "%lld %lld", &low, &pressure) == 2;
  std::fclose(file);
  return read && pressure > 0 ? pressure * ::sysconf(_SC_PAGESIZE) : 0;
}

// A listening socket on every address at Port (0: a free port), or -1 with
// errno set: one IPv6 socket that takes IPv4 clients too (as mapped
// addresses), so that a phone reaches the preview by either address of the
// machine; an IPv4 one where the system has no IPv6. SO_REUSEADDR only: a
// port whose last connections are still closing can be bound again at
// once. Never SO_REUSEPORT, under which a second server (another instance
// of the program) would share the port and take half of the requests.
// A client that connects and sends nothing is kept by the system, not in
// the backlog, until its first bytes come or its head deadline has passed
// (TCP_DEFER_ACCEPT, which the system rounds up to its next retry of the
// handshake): a crowd of silent connections then holds no descriptor of
// ours and never stands in the backlog before a request that came with its
// connection, and a client that sends its request late, within its
// deadline, comes with it whether the server has room or not. One that
// comes without bytes after all that time is past its deadline
// (TPreviewConnections::DeferredSilent); one the system makes from a SYN
// cookie comes before its bytes, and is kept like any other. A browser's
// connection opened ahead of its request is taken as soon as the request
// comes.
int OpenListener(int Port)
{
  int sock = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const bool dualStack = sock >= 0;
  if (!dualStack && errno == EAFNOSUPPORT)
    sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (sock < 0)
    return -1;
  int yes = 1;
  int no = 0;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  const int deferSeconds = static_cast<int>(TPreviewConnections::AcceptDeferral.count());
  ::setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
  sockaddr_storage address{};
  socklen_t size = 0;
  if (dualStack) {
    ::setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    auto& any = reinterpret_cast<sockaddr_in6&>(address);
    any.sin6_family = AF_INET6;
    any.sin6_port = htons(static_cast<uint16_t>(Port));
    any.sin6_addr = in6addr_any;
    size = sizeof any;
  } else {
    auto& any = reinterpret_cast<sockaddr_in&>(address);
    any.sin_family = AF_INET;
    any.sin_port = htons(static_cast<uint16_t>(Port));
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    size = sizeof any;
  }
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(sock, SOMAXCONN) != 0) {
    const int error = errno;
    ::close(sock);
    errno = error;
    return -1;
  }
  return sock;
}

int BoundPort(int Sock)
{
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(Sock, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return 0;
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// Fields of an answer's header, by name.
using TFields = std::vector<std::pair<const char*, std::string>>;

// Owned here until an answer takes it.
struct TOpenFile
{
  int Fd;
  ~TOpenFile()
  {
    if (Fd >= 0)
      ::close(Fd);
  }
};

} // namespace OWN
} // namespace

class TPreviewServer::TImpl
{
public:
  explicit TImpl(TPreviewServer* Owner) : FOwner(Owner) {}

  static MHD_Result OnAccess(void* Cls, MHD_Connection* Connection, const char* Url, const char* Method,
                             const char* Version, const char* UploadData, size_t* UploadDataSize, void** State);
  static void OnConnection(void* Cls, MHD_Connection* Connection, void** SocketContext,
                           MHD_ConnectionNotificationCode Code);
  static void OnCompleted(void* Cls, MHD_Connection* Connection, void** State, MHD_RequestTerminationCode Code);
  static size_t KeepTargetAsSent(void* Cls, MHD_Connection* Connection, char* Text);
  static void* OnTarget(void* Cls, const char* Target, MHD_Connection* Connection);

  void NoteRequest();
  MHD_Result Answer(MHD_Connection* Connection, const char* Target, const char* Method, bool Close);
  MHD_Result Queue(MHD_Connection* Connection, MHD_Response* Response, unsigned Status, bool Close);
  MHD_Response* Serve(MHD_Connection* Connection, const char* Target, std::string_view Method, unsigned& Status);
  MHD_Response* Refusal(unsigned Status);
  OWN::TFields CommonFields(const std::string& Now) const;
  void AddCommonHeaders(MHD_Response* Response, const std::string& Now);
  TPreviewConnections::TVerdict TriageWithoutRoom(int Fd);
  bool AnswerAtOnce(int Fd, std::string_view Head, std::string_view Method, const std::string& Document);
  std::string WholeAnswer(unsigned Status, OWN::TFields Fields, size_t Length, size_t BodySize) const;
  std::string RefusalAnswer(unsigned Status, OWN::TFields More) const;
  bool Refuse(int Fd);

  TPreviewServer* FOwner;
  MHD_Daemon* FDaemon = nullptr;
  int FListener = -1;
  TPreviewConnections FBook;
  std::atomic<bool> FRequestServed{false};
  // Bytes held by answers read whole, on all event threads together, and
  // by the versions kept (declared after the budget they count against).
  std::atomic<qint64> FWholeHeld{0};
  OWN::TKeptVersions FKept;
  int FPort = 0;
  QString FRootDirPath;
  // The canonical served folder as the file system spells it, and with '/'.
  std::string FRoot;
  std::string FRootWithSlash;
  std::string FServerName;
};

namespace {
namespace OWN {

// Marks a request whose head has been seen.
int RequestUnderWay;

// Before its head has been seen, a request's state is what OnTarget noted:
// how far its target reads as a string, plus one (never null).
void* TargetNote(size_t PlainLength)
{
  return reinterpret_cast<void*>(static_cast<uintptr_t>(PlainLength) + 1);
}

size_t PlainLengthOf(void* Note)
{
  return static_cast<size_t>(reinterpret_cast<uintptr_t>(Note)) - 1;
}

// What the head's fields hold that decides whether it is well formed.
struct THeadFields
{
  int Hosts = 0;
  bool Length = false;
  bool Encoding = false;
  bool Folded = false;
};

MHD_Result CountField(void* Cls, MHD_ValueKind, const char* Key, const char* Value)
{
  auto* fields = static_cast<THeadFields*>(Cls);
  if (::strcasecmp(Key, MHD_HTTP_HEADER_HOST) == 0)
    ++fields->Hosts;
  else if (::strcasecmp(Key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0)
    fields->Length = true;
  else if (::strcasecmp(Key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0)
    fields->Encoding = true;
  // The library parses a field line in place: its value follows the NUL that
  // ended the name and a few blanks. A line folded onto the next (obs-fold)
  // it joins in memory of its own, away from the value.
  const char* nameEnd = Key + std::strlen(Key);
  const char* at = nameEnd + 1;
  if (Value < at || Value - at > static_cast<std::ptrdiff_t>(ConnectionMemory)) {
    fields->Folded = true;
  } else {
    while (at < Value && (*at == ' ' || *at == '\t'))
      ++at;
    fields->Folded = fields->Folded || at != Value;
  }
  return MHD_YES;
}

// 400 for a head that RFC 9112 asks a server to refuse, else 0: a NUL in the
// target (sent raw: one sent as %00 is refused with the document), an
// HTTP/1.1 request without a Host field or any request with two, a folded
// field line, and a body whose length is given twice over (Transfer-Encoding
// beside Content-Length), which a proxy in front may read otherwise. The
// library splits the request line in place: the version follows the target
// and the NUL that ends it, so a target that reads shorter as a string
// (PlainLength, noted before the query was cut off) holds a NUL.
int HeadRefusal(MHD_Connection* Connection, const char* Target, const char* Version, size_t PlainLength)
{
  if (Version > Target && static_cast<size_t>(Version - Target) <= ConnectionMemory &&
      PlainLength != static_cast<size_t>(Version - Target - 1))
    return MHD_HTTP_BAD_REQUEST;
  THeadFields fields;
  MHD_get_connection_values(Connection, MHD_HEADER_KIND, &CountField, &fields);
  const bool hostNeeded = std::string_view(Version) == MHD_HTTP_VERSION_1_1;
  if (fields.Hosts > 1 || (hostNeeded && fields.Hosts == 0) || fields.Folded || (fields.Length && fields.Encoding))
    return MHD_HTTP_BAD_REQUEST;
  return 0;
}

// True when the request announces a body that is not to be read: one larger
// than BodyLimit, one of unknown length (chunked) or of a length that is no
// number. A smaller one is read and dropped.
bool BodyIsNotRead(MHD_Connection* Connection)
{
  if (MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
    return true;
  const char* length = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  if (!length)
    return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long size = std::strtoull(length, &end, 10);
  return end == length || *end != '\0' || errno == ERANGE ||
         size > static_cast<unsigned long long>(TPreviewServer::BodyLimit);
}

// The part of the file a GET asks for. A range that depends on the version
// the client holds (If-Range) is honoured only when it names the version
// sent now: a file changed since is sent whole rather than mixed into the
// client's copy.
TByteRange RequestedRange(MHD_Connection* Connection, qint64 Size, const TVersion& Version)
{
  const char* range = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_RANGE);
  if (!range)
    return {};
  if (const char* condition = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_RANGE))
    if (!IfRangeHolds(condition, Version))
      return {};
  return RangeOf(range, Size);
}

// The request's fields as the conditions read them (PreviewRequest::
// TFieldReader): a list field's lines joined as one, another's first line.
TFieldReader FieldsOf(MHD_Connection* Connection)
{
  return [Connection](std::string_view Name, bool List, std::string& Value) {
    const std::string name(Name);
    if (!List) {
      const char* line = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, name.c_str());
      Value = line ? line : "";
      return line != nullptr;
    }
    struct TJoined
    {
      const char* Name;
      std::string* Value;
      bool Found = false;
    } joined{name.c_str(), &Value};
    Value.clear();
    MHD_get_connection_values(
        Connection, MHD_HEADER_KIND,
        [](void* Cls, MHD_ValueKind, const char* Key, const char* Line) {
          auto* into = static_cast<TJoined*>(Cls);
          if (::strcasecmp(Key, into->Name) == 0) {
            if (into->Found)
              into->Value->append(", ");
            into->Value->append(Line ? Line : "");
            into->Found = true;
          }
          return MHD_YES;
        },
        &joined);
    return joined.Found;
  };
}

} // namespace OWN
} // namespace

void TPreviewServer::TImpl::NoteRequest()
{
  FRequestServed = true;
  if (FOwner->OnRequest)
    FOwner->OnRequest(FOwner);
}

// Called once the request head is whole, then once per piece of a small
// body, then once more when the request has all arrived.
MHD_Result TPreviewServer::TImpl::OnAccess(void* Cls, MHD_Connection* Connection, const char* Url,
                                           const char* Method, const char* Version, const char*,
                                           size_t* UploadDataSize, void** State)
{
  auto* impl = static_cast<TImpl*>(Cls);
  if (*State != &OWN::RequestUnderWay) {
    impl->NoteRequest();
    const size_t plain = *State ? OWN::PlainLengthOf(*State) : std::strlen(Url);
    if (const int refusal = OWN::HeadRefusal(Connection, Url, Version, plain)) {
      // Nothing of such a head is trusted, its body's length least of all.
      MHD_Response* response = impl->Refusal(static_cast<unsigned>(refusal));
      return response ? impl->Queue(Connection, response, static_cast<unsigned>(refusal), true) : MHD_NO;
    }
    if (OWN::BodyIsNotRead(Connection)) {
      // Answered before its body: the library then reads nothing more from
      // the connection and closes it after the answer.
      return impl->Answer(Connection, Url, Method, true);
    }
    // An answer queued now would count as one given before the request
    // ended, and close the connection: a browser's next request would need
    // a new one.
    *State = &OWN::RequestUnderWay;
    return MHD_YES;
  }
  if (*UploadDataSize != 0) {
    *UploadDataSize = 0; // dropped: nothing a preview does needs it
    return MHD_YES;
  }
  return impl->Answer(Connection, Url, Method, false);
}

void TPreviewServer::TImpl::OnConnection(void* Cls, MHD_Connection* Connection, void**,
                                         MHD_ConnectionNotificationCode Code)
{
  auto* impl = static_cast<TImpl*>(Cls);
  if (Code == MHD_CONNECTION_NOTIFY_STARTED) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    impl->FBook.Started(Connection, info ? info->connect_fd : -1);
  } else {
    // Reported before the library closes the socket.
    impl->FBook.Closed(Connection);
  }
}

// An answer has been sent: the connection now waits for its next request head.
void TPreviewServer::TImpl::OnCompleted(void* Cls, MHD_Connection* Connection, void**, MHD_RequestTerminationCode)
{
  static_cast<TImpl*>(Cls)->FBook.AnswerEnded(Connection);
}

// The target reaches the handler as the client sent it: a separator or NUL
// that arrives encoded must be told apart from one that arrives plain.
size_t TPreviewServer::TImpl::KeepTargetAsSent(void*, MHD_Connection*, char* Text)
{
  return std::strlen(Text);
}

// Called with the request line split but the target still whole, up to the
// NUL put after it: how far it reads as a string tells whether it holds one.
void* TPreviewServer::TImpl::OnTarget(void*, const char* Target, MHD_Connection*)
{
  return OWN::TargetNote(Target ? std::strlen(Target) : 0);
}

MHD_Result TPreviewServer::TImpl::Answer(MHD_Connection* Connection, const char* Target, const char* Method,
                                         bool Close)
{
  unsigned status = 0;
  MHD_Response* response;
  const std::string_view method(Method);
  if (method == "GET" || method == "HEAD" || method == "POST")
    response = Serve(Connection, Target, method, status);
  else // no way to a page (PUT, DELETE, ...): answered as a missing one, as always
    response = Refusal(status = MHD_HTTP_NOT_FOUND);
  if (!response)
    return MHD_NO;
  return Queue(Connection, response, status, Close);
}

// Queues Response (and lets it go); Close ends the connection after it.
MHD_Result TPreviewServer::TImpl::Queue(MHD_Connection* Connection, MHD_Response* Response, unsigned Status,
                                        bool Close)
{
  if (Close)
    MHD_add_response_header(Response, MHD_HTTP_HEADER_CONNECTION, "close");
  FBook.AnswerBegins(Connection);
  const MHD_Result queued = MHD_queue_response(Connection, Status, Response);
  MHD_destroy_response(Response);
  return queued;
}

OWN::TFields TPreviewServer::TImpl::CommonFields(const std::string& Now) const
{
  // Nothing is cached: every compile must show at the next reload.
  return {{MHD_HTTP_HEADER_SERVER, FServerName}, {MHD_HTTP_HEADER_EXPIRES, Now}};
}

namespace {
namespace OWN {

// The version sent, so that a client asking for the rest of it later
// (If-Range) gets it only from the same file: none when it is not known.
TFields VersionFields(const TVersion& Version)
{
  if (!Version.Known)
    return {};
  return {{MHD_HTTP_HEADER_LAST_MODIFIED, Version.LastModified}, {MHD_HTTP_HEADER_ETAG, Version.Tag}};
}

// The version sent and the file's type.
TFields FileFields(const std::string& Document, const TVersion& Version)
{
  TFields fields = VersionFields(Version);
  fields.push_back({MHD_HTTP_HEADER_CONTENT_TYPE, ContentTypeOf(QString::fromStdString(Document)).toStdString()});
  fields.push_back({MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes"});
  return fields;
}

void AddFields(MHD_Response* Response, const TFields& Fields)
{
  for (const auto& [name, value] : Fields)
    MHD_add_response_header(Response, name, value.c_str());
}

} // namespace OWN
} // namespace

void TPreviewServer::TImpl::AddCommonHeaders(MHD_Response* Response, const std::string& Now)
{
  OWN::AddFields(Response, CommonFields(Now));
}

MHD_Response* TPreviewServer::TImpl::Refusal(unsigned Status)
{
  const std::string body = OWN::RefusalBody(Status);
  MHD_Response* response =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response)
    return nullptr;
  AddCommonHeaders(response, PreviewRequest::HttpDate(std::time(nullptr)));
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=UTF-8");
  return response;
}

// A newcomer that found no room, its request whole in its socket, is
// answered and closed here, before any event thread is spent on it, when
// its answer would hold much or is quickly given, so that neither a crowd
// asking for large files nor one that holds answers unread keeps a page
// waiting for room:
//  - a plain GET or HEAD (PreviewRequest::IsPlainHead) of a file inside the
//    folder whose answer its socket makes room for: its answer, the
//    connection closed after its last byte (the book sends what the socket
//    did not take at once as the client takes it; requests pipelined behind
//    it are left to the client to ask again, as after any close); a
//    conditional one, as a browser's reload sends, gets what its conditions
//    call for (304, 412, or the file), so that a reload is answered as the
//    first load was;
//  - a GET or POST of a file over SmallAnswerLimit, whose answer would hold
//    a connection and a file for long: 503 (try again in a second),
//    without reading the file.
// Anything else (a head not yet whole, ranges of small files, a refusal, a
// head longer than QuickHeadMemory) is left to the book and the
// library. A head is looked at as far as any head the library takes may
// run: one longer than that is whole for this purpose (the library refuses
// it once it has room), and one of any length it takes is whole once its
// end has come, with room or without.
TPreviewConnections::TVerdict TPreviewServer::TImpl::TriageWithoutRoom(int Fd)
{
  using TVerdict = TPreviewConnections::TVerdict;
  // On the book's thread, whose stack holds it.
  char head[OWN::ConnectionMemory];
  const ssize_t got = ::recv(Fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
  if (got <= 0)
    return TVerdict::Unready;
  const std::string_view text(head, static_cast<size_t>(got));
  const size_t headEnd = text.find("\r\n\r\n");
  if (headEnd == std::string_view::npos)
    return text.size() < sizeof head ? TVerdict::Unready : TVerdict::Ready;
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.begin() + headEnd, '\n')) + 1;
  if (headEnd + 4 + lines * OWN::HeadLineRecord > OWN::QuickHeadMemory)
    return TVerdict::Ready;
  PreviewRequest::TRequestLine line;
  if (!PreviewRequest::RequestLineOf(text.substr(0, text.find("\r\n")), line))
    return TVerdict::Ready;
  const std::string_view method = line.Method;
  std::string document;
  if (PreviewRequest::DocumentOf(line.Target, document) != 0)
    return TVerdict::Ready;
  const std::string_view whole = text.substr(0, headEnd + 4);
  if (PreviewRequest::IsPlainHead(whole) && AnswerAtOnce(Fd, whole, method, document))
    return TVerdict::Answered;
  struct stat info {};
  if ((method != "GET" && method != "POST") || ::stat((FRoot + document).c_str(), &info) != 0 ||
      !S_ISREG(info.st_mode) || info.st_size <= OWN::SmallAnswerLimit)
    return TVerdict::Ready;
  // With every place for unfinished answers taken, it waits for room as
  // any other request does.
  return Refuse(Fd) ? TVerdict::Answered : TVerdict::Ready;
}

// 503 (try again in a second) to a newcomer whose request has come, and
// its connection closed; false, with nothing sent, while every place for
// unfinished answers is taken: a request that has come is never closed
// without its answer.
bool TPreviewServer::TImpl::Refuse(int Fd)
{
  std::string answer = RefusalAnswer(MHD_HTTP_SERVICE_UNAVAILABLE, {{MHD_HTTP_HEADER_RETRY_AFTER, "1"}});
  OWN::RoomToQueue(Fd, answer.size());
  if (!FBook.AnswerAndClose(Fd, std::move(answer)))
    return false;
  NoteRequest();
  return true;
}

// An answer given without room, whole, as the library gives it with room,
// its connection closed after it: the status line, the common fields,
// Fields, and the length of the body (Length) that a GET of the same
// would carry; BodySize bytes are left after the head for the caller to
// fill (none for HEAD and 304).
std::string TPreviewServer::TImpl::WholeAnswer(unsigned Status, OWN::TFields Fields, size_t Length,
                                               size_t BodySize) const
{
  const std::string date = PreviewRequest::HttpDate(std::time(nullptr));
  std::string answer = "HTTP/1.1 " + std::to_string(Status) + ' ' + MHD_get_reason_phrase_for(Status) + "\r\n";
  OWN::TFields fields = CommonFields(date);
  for (auto& field : Fields)
    fields.push_back(std::move(field));
  fields.push_back({MHD_HTTP_HEADER_CONNECTION, "close"});
  fields.push_back({MHD_HTTP_HEADER_CONTENT_LENGTH, std::to_string(Length)});
  fields.push_back({MHD_HTTP_HEADER_DATE, date});
  for (const auto& [name, value] : fields)
    answer.append(name).append(": ").append(value).append("\r\n");
  answer += "\r\n";
  answer.resize(answer.size() + BodySize);
  return answer;
}

// The whole answer of a refusal (Refusal) given without room, with the
// fields More.
std::string TPreviewServer::TImpl::RefusalAnswer(unsigned Status, OWN::TFields More) const
{
  const std::string body = OWN::RefusalBody(Status);
  OWN::TFields fields{{MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=UTF-8"}};
  for (auto& field : More)
    fields.push_back(std::move(field));
  std::string answer = WholeAnswer(Status, std::move(fields), body.size(), body.size());
  std::memcpy(answer.data() + answer.size() - body.size(), body.data(), body.size());
  return answer;
}

// The whole answer to a plain GET or HEAD (Head) of Document, sent and the
// connection closed after it, when it is a file inside the folder (no link
// on its way), the socket has room for the answer and the answers read
// whole have room for its bytes until the last is sent: its conditions'
// answer (304 or 412, which hold no file), or the file, when it has at
// most SmallAnswerLimit bytes or none are asked for (HEAD); false, having
// sent nothing, otherwise.
bool TPreviewServer::TImpl::AnswerAtOnce(int Fd, std::string_view Head, std::string_view Method,
                                         const std::string& Document)
{
  OWN::TOpenFile file{OWN::OpenWithoutLinks(FRoot + Document)};
  struct stat info {};
  Shared::TFileIdentity identity;
  if (file.Fd < 0 || !OWN::LookAt(file.Fd, info, identity) || !S_ISREG(info.st_mode))
    return false;
  const PreviewRequest::TVersion version =
      PreviewRequest::VersionOf(Shared::TFileIdentity::Of(info), identity.Known, std::time(nullptr));
  const auto field = [Head](std::string_view Name, bool List, std::string& Value) {
    return PreviewRequest::PlainHeadField(Head, Name, List, Value);
  };
  const unsigned status = PreviewRequest::ConditionsStatus(field, Method, version);
  const bool body = status == 0 && Method == "GET";
  if (body && info.st_size > OWN::SmallAnswerLimit)
    return false;
  std::string answer;
  size_t bodyAt = 0;
  if (status == MHD_HTTP_PRECONDITION_FAILED) {
    answer = RefusalAnswer(status, {});
  } else {
    // The 304 names the version the client keeps, as with room; the file's
    // own length goes with it as with a HEAD.
    OWN::TFields fields =
        status == MHD_HTTP_NOT_MODIFIED ? OWN::VersionFields(version) : OWN::FileFields(Document, version);
    const size_t size = static_cast<size_t>(info.st_size);
    answer = WholeAnswer(status == 0 ? MHD_HTTP_OK : status, std::move(fields), size, body ? size : 0);
    bodyAt = answer.size() - (body ? size : 0);
  }
  const size_t size = answer.size();
  if (!OWN::RoomToQueue(Fd, size) || !OWN::TWholeAnswer::Reserve(FWholeHeld, size))
    return false;
  // Held until the book has sent the last byte.
  const std::shared_ptr<void> held(nullptr, [this, size](void*) { FWholeHeld -= static_cast<qint64>(size); });
  if (body && !OWN::ReadWhole(file.Fd, 0, info.st_size, answer.data() + bodyAt))
    return false;
  if (!FBook.AnswerAndClose(Fd, std::move(answer), held))
    return false;
  NoteRequest();
  return true;
}

MHD_Response* TPreviewServer::TImpl::Serve(MHD_Connection* Connection, const char* Target, std::string_view Method,
                                           unsigned& Status)
{
  std::string document;
  if (const int refusal = PreviewRequest::DocumentOf(Target, document))
    return Refusal(Status = static_cast<unsigned>(refusal));

  const std::string path = FRoot + document;
  // Opened with no link on its way (the folder's own path has none), the
  // file is where its name says: inside the folder, since the name never
  // climbs out of it. Only a name with a link on its way needs a look at
  // where the link led.
  int fd = OWN::OpenWithoutLinks(path);
  const bool inside = fd >= 0;
  if (fd < 0 && (errno == ELOOP || errno == ENOSYS))
    fd = ::open(path.c_str(), OWN::ReadFlags);
  OWN::TOpenFile file{fd};
  if (file.Fd < 0) {
    switch (errno) {
    case EACCES:
    case EPERM: Status = MHD_HTTP_FORBIDDEN; break;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: Status = MHD_HTTP_NOT_FOUND; break;
    default: Status = MHD_HTTP_INTERNAL_SERVER_ERROR; break;
    }
    return Refusal(Status);
  }
  struct stat info {};
  Shared::TFileIdentity identity;
  if (!OWN::LookAt(file.Fd, info, identity) || !S_ISREG(info.st_mode)) {
    // Folders (and devices, sockets, pipes) are no documents.
    return Refusal(Status = MHD_HTTP_NOT_FOUND);
  }
  if (!inside) {
    // What was opened, not what the name said: a link inside the folder may
    // point anywhere, and may have been swapped since the name was looked at.
    std::string real = OWN::RealPathOfDescriptor(file.Fd);
    if (real.empty()) {
      char resolved[PATH_MAX];
      if (::realpath(path.c_str(), resolved))
        real = resolved;
    }
    if (!OWN::IsInside(real, FRootWithSlash))
      return Refusal(Status = MHD_HTTP_FORBIDDEN);
  }

  const qint64 size = info.st_size;
  const std::string sizeText = std::to_string(size);
  const std::time_t now = std::time(nullptr);
  const PreviewRequest::TVersion version =
      PreviewRequest::VersionOf(Shared::TFileIdentity::Of(info), identity.Known, now);
  if ((Status = PreviewRequest::ConditionsStatus(OWN::FieldsOf(Connection), Method, version)) ==
      MHD_HTTP_NOT_MODIFIED) {
    // No body, and of the representation's fields only those that name
    // the version the client keeps (RFC 9110, 15.4.5); a length, which the
    // library sends with every answer, only as the file's own (8.6), as
    // for HEAD.
    MHD_Response* notModified =
        MHD_create_response_from_callback(static_cast<uint64_t>(info.st_size), 1, &OWN::NoBody, nullptr, nullptr);
    if (notModified) {
      AddCommonHeaders(notModified, PreviewRequest::HttpDate(now));
      OWN::AddFields(notModified, OWN::VersionFields(version));
    }
    return notModified;
  }
  if (Status != 0)
    return Refusal(Status);
  // Ranges are a GET's only (RFC 9110, 14.2).
  const PreviewRequest::TByteRange range =
      Method == "GET" ? OWN::RequestedRange(Connection, size, version) : PreviewRequest::TByteRange{};
  if (range.Kind == PreviewRequest::TByteRange::Unsatisfiable) {
    MHD_Response* refusal = Refusal(Status = MHD_HTTP_RANGE_NOT_SATISFIABLE);
    if (refusal) {
      MHD_add_response_header(refusal, MHD_HTTP_HEADER_CONTENT_RANGE, ("bytes */" + sizeText).c_str());
      MHD_add_response_header(refusal, MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes");
    }
    return refusal;
  }
  const bool part = range.Kind == PreviewRequest::TByteRange::Part;
  const qint64 first = part ? range.First : 0;
  const qint64 length = part ? range.Last - range.First + 1 : size;

  MHD_Response* response;
  if (Method == "HEAD") {
    response = MHD_create_response_from_callback(static_cast<uint64_t>(size), 1, &OWN::NoBody, nullptr, nullptr);
  } else if (OWN::TWholeAnswer* kept = FKept.Find(identity)) {
    // This version was read whole before: the answer (or its part) is sent
    // from those bytes.
    response = MHD_create_response_from_buffer_with_free_callback_cls(
        static_cast<size_t>(length), kept->Data() + first, &OWN::TWholeAnswer::Release, kept);
    if (!response)
      OWN::TWholeAnswer::Release(kept);
  } else if (length <= WholeReadLimit && OWN::TWholeAnswer::Reserve(FWholeHeld, static_cast<size_t>(length))) {
    // Read once into a buffer the response takes over, not copied again, and
    // sent with its header in one write. The library sends an open file's
    // header as a packet of its own, which costs the client more than this
    // copy costs here: 1 MB went out at 0.6 of a static-file server's rate
    // that way, at 1.1 to 1.3 read whole.
    OWN::TWholeAnswer* whole = OWN::TWholeAnswer::Create(FWholeHeld, static_cast<size_t>(length));
    if (!whole || !OWN::ReadWhole(file.Fd, first, length, whole->Data())) {
      OWN::TWholeAnswer::Release(whole);
      return Refusal(Status = MHD_HTTP_INTERNAL_SERVER_ERROR);
    }
    if (!part)
      FKept.Keep(identity, file.Fd, whole);
    response = MHD_create_response_from_buffer_with_free_callback_cls(whole->Size, whole->Data(),
                                                                      &OWN::TWholeAnswer::Release, whole);
    if (!response)
      OWN::TWholeAnswer::Release(whole);
  } else {
    // The file's descriptor stays open while the client takes the answer:
    // it counts against the budget beside the connection's socket.
    if (!FBook.TakeFile(Connection)) {
      MHD_Response* refusal = Refusal(Status = MHD_HTTP_SERVICE_UNAVAILABLE);
      if (refusal)
        MHD_add_response_header(refusal, MHD_HTTP_HEADER_RETRY_AFTER, "1");
      return refusal;
    }
    auto* answer = new OWN::TFileAnswer{&FBook, file.Fd, first};
    file.Fd = -1;
    response = MHD_create_response_from_callback(static_cast<uint64_t>(length), OWN::FileBlockSize, &OWN::TFileAnswer::Read,
                                                 answer, &OWN::TFileAnswer::Release);
    if (!response)
      OWN::TFileAnswer::Release(answer);
  }
  if (!response)
    return nullptr;
  AddCommonHeaders(response, PreviewRequest::HttpDate(now));
  OWN::AddFields(response, OWN::FileFields(document, version));
  if (part) {
    const std::string contentRange =
        "bytes " + std::to_string(range.First) + '-' + std::to_string(range.Last) + '/' + sizeText;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_RANGE, contentRange.c_str());
  }
  Status = part ? MHD_HTTP_PARTIAL_CONTENT : MHD_HTTP_OK;
  return response;
}

// The descriptors the connections and their files may hold together: the
// limit, less the environment's reserve and what the server holds itself
// (an event set and a wake-up channel a thread, the listener, the book's
// wake-ups and its lobby's event set, a file read whole on each thread at
// once, and what may come on top of the budget while room is being made).
// Under a small limit the margins shrink with the room: kept whole, they
// would leave the connections a handful of descriptors, and a crowd would
// be let in only as fast as its members are ended.
// The connections held at once are as many as 1/TcpMemoryShare of the
// system's TCP memory has room for, each with a send buffer of
// SendBufferBytes (doubled by the system), beside the answers given without
// room (each as large as the largest such answer and its head, doubled),
// which may hold a quarter of that share: both scale with the machine's
// memory, and the connections never drop below ConnectionFloor.
TPreviewRoom::TLimits TPreviewServer::PlacesFor(qint64 OpenFiles, qint64 TcpMemory)
{
  const qint64 reserve = DescriptorReserve;
  const qint64 room = OpenFiles > 2 * reserve ? OpenFiles - reserve : OpenFiles / 2;
  TPreviewRoom::TLimits limits;
  limits.ClosesInFlight = static_cast<int>(std::clamp<qint64>(room / 16, 4, limits.ClosesInFlight));
  limits.FileMargin = static_cast<int>(std::clamp<qint64>(room / 8, 8, limits.FileMargin));
  limits.Lobby = static_cast<int>(std::clamp<qint64>(room / 8, 8, NewcomerLimit));
  limits.Unfinished = static_cast<int>(std::clamp<qint64>(room / 8, 8, limits.Unfinished));
  limits.Connections = ConnectionLimit;
  if (TcpMemory > 0) {
    const qint64 share = TcpMemory / TcpMemoryShare;
    const qint64 unfinished = 2 * (OWN::SmallAnswerLimit + qint64(OWN::ConnectionMemory));
    const qint64 connection = 2 * qint64(SendBufferBytes);
    limits.Unfinished = static_cast<int>(std::clamp<qint64>(share / 4 / unfinished, 8, limits.Unfinished));
    limits.Connections = static_cast<int>(std::clamp<qint64>((share - limits.Unfinished * unfinished) / connection,
                                                             ConnectionFloor, ConnectionLimit));
  }
  const qint64 own = 3 * qint64(OWN::EventThreadCount()) + 8 + limits.Overshoot();
  limits.Descriptors = static_cast<int>(std::clamp<qint64>(room > own ? room - own : 0, 16, INT_MAX));
  return limits;
}

TPreviewServer::TPreviewServer() : FImpl(std::make_unique<TImpl>(this)) {}

TPreviewServer::~TPreviewServer()
{
  Stop();
}

bool TPreviewServer::Start(const QString& WwwDir, int Port, QString& ErrorText)
{
  Stop();
  ErrorText.clear();

  if (Port < 0 || Port > 65535) {
    ErrorText = Shared::Format(
        Shared::Translate(QStringLiteral("The preview server port must be between 1 and 65535, not %d.")), {Port});
    return false;
  }
  const QFileInfo folder(WwwDir);
  if (WwwDir.isEmpty() || !folder.isDir()) {
    ErrorText = Shared::Format(Shared::Translate(QStringLiteral("The folder to preview does not exist: %s")), {WwwDir});
    return false;
  }
  const QString root = folder.canonicalFilePath();

  const int listener = OWN::OpenListener(Port);
  if (listener < 0) {
    ErrorText = Shared::Format(Shared::Translate(QStringLiteral("The preview server cannot listen on port %d: %s")),
                               {Port, QString::fromLocal8Bit(std::strerror(errno))});
    return false;
  }
  const int port = OWN::BoundPort(listener);

  // The event threads read these without a lock: they are written only
  // here, before the first connection is handed to them, and cleared after
  // the last has ended.
  TImpl* impl = FImpl.get();
  impl->FRootDirPath = root;
  impl->FRoot = QFile::encodeName(root).toStdString();
  // The file system root is the one folder whose canonical path ends in '/'.
  impl->FRootWithSlash = impl->FRoot.ends_with('/') ? impl->FRoot : impl->FRoot + '/';
  if (impl->FRoot == "/")
    impl->FRoot.clear();
  impl->FServerName = OWN::HeaderSafe(Shared::Translate(QStringLiteral("Vantaro Debugger (Indy powered)")));
  impl->FRequestServed = false;

  // The library never sees the listening socket: the book accepts from it,
  // within its budget, and hands each connection over. So it is closed
  // once, here, whether the library starts or not.
  const unsigned threads = OWN::EventThreadCount();
  errno = 0;
  impl->FDaemon = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC, 0, nullptr, nullptr, &TImpl::OnAccess,
      impl, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned>(2 * ConnectionLimit), MHD_OPTION_CONNECTION_MEMORY_LIMIT, OWN::ConnectionMemory,
      MHD_OPTION_CONNECTION_TIMEOUT, OWN::IdleTimeoutSeconds, MHD_OPTION_NOTIFY_CONNECTION, &TImpl::OnConnection, impl,
      MHD_OPTION_NOTIFY_COMPLETED, &TImpl::OnCompleted, impl, MHD_OPTION_UNESCAPE_CALLBACK, &TImpl::KeepTargetAsSent,
      impl, MHD_OPTION_URI_LOG_CALLBACK, &TImpl::OnTarget, impl, MHD_OPTION_END);
  TPreviewConnections::TLimits limits;
  static_cast<TPreviewRoom::TLimits&>(limits) = PlacesFor(OWN::OpenFilesLimit(), OWN::TcpMemoryPressure());
  limits.HeadDeadline = std::chrono::seconds(HeadDeadlineSeconds);
  limits.Stall = std::chrono::seconds(StalledAnswerSeconds);
  const auto handOver = [impl](int Fd, const sockaddr* Address, unsigned Size) {
    // A buffer of its own, not one the system grows for a fast link: what
    // a client that takes nothing pins stays within the connection's share.
    const int buffer = SendBufferBytes;
    ::setsockopt(Fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    return MHD_add_connection(impl->FDaemon, Fd, Address, static_cast<socklen_t>(Size)) == MHD_YES;
  };
  const auto triage = [impl](int Fd) { return impl->TriageWithoutRoom(Fd); };
  const auto refuse = [impl](int Fd) { return impl->Refuse(Fd); };
  if (!impl->FDaemon || !impl->FBook.Start(listener, limits, handOver, triage, refuse)) {
    const int error = errno;
    ::close(listener);
    Stop();
    ErrorText = Shared::Format(Shared::Translate(QStringLiteral("The preview server cannot listen on port %d: %s")),
                               {port, error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                                                 : Shared::Translate(QStringLiteral("the server did not start."))});
    return false;
  }
  impl->FListener = listener;
  impl->FPort = port;
  return true;
}

void TPreviewServer::Stop()
{
  TImpl* impl = FImpl.get();
  // Nothing is accepted from here on; then every connection is closed and
  // the event threads end; then the port is free.
  impl->FBook.Stop();
  if (impl->FDaemon) {
    MHD_stop_daemon(impl->FDaemon);
    impl->FDaemon = nullptr;
  }
  if (impl->FListener >= 0) {
    ::close(impl->FListener);
    impl->FListener = -1;
  }
  impl->FPort = 0;
  impl->FKept.Clear();
  impl->FRootDirPath.clear();
  impl->FRoot.clear();
  impl->FRootWithSlash.clear();
}

bool TPreviewServer::IsActive() const
{
  return FImpl->FDaemon != nullptr;
}

int TPreviewServer::Port() const
{
  return FImpl->FPort;
}

QString TPreviewServer::RootDirPath() const
{
  return FImpl->FRootDirPath;
}

QString TPreviewServer::Url() const
{
  if (!FImpl->FDaemon)
    return QString();
  return Shared::Format(QStringLiteral("http://%s:%d"), {QString::fromLatin1(LoopbackAddress), FImpl->FPort});
}

QStringList TPreviewServer::MachineAddresses()
{
  QStringList addresses{QString::fromLatin1(LoopbackAddress)};
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    if (!face.flags().testFlag(QNetworkInterface::IsUp))
      continue;
    for (const QNetworkAddressEntry& entry : face.addressEntries()) {
      const QHostAddress address = entry.ip();
      QString text;
      if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        text = address.toString();
      } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        // A link-local address names a link, not a machine: it is reached
        // only through the interface named after it (its zone).
        text = QHostAddress(address.toIPv6Address()).toString();
        if (address.isLinkLocal())
          text += QLatin1Char('%') + face.name();
        text = QLatin1Char('[') + text + QLatin1Char(']');
      }
      if (!text.isEmpty() && !addresses.contains(text))
        addresses.append(text);
    }
  }
  return addresses;
}

QStringList TPreviewServer::Urls() const
{
  QStringList urls;
  if (!FImpl->FDaemon)
    return urls;
  // In a URL the '%' before a zone is written "%25" (RFC 6874).
  for (QString address : MachineAddresses())
    urls.append(Shared::Format(QStringLiteral("http://%s:%d"),
                               {address.replace(QLatin1Char('%'), QStringLiteral("%25")), FImpl->FPort}));
  return urls;
}

bool TPreviewServer::RequestServed() const
{
  return FImpl->FRequestServed;
}

} // namespace Vantaro::Designtime
