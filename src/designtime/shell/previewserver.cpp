#include "designtime/shell/previewserver.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <microhttpd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace Vantaro::Designtime {

using Vantaro::Shared::Format;
using Vantaro::Shared::Translate;

namespace {

// What one connection may hold for its request head and the answer's header:
// a longer request line is refused with 414, longer headers with 431.
constexpr size_t ConnectionMemory = 32 * 1024;
// A connection whose client stops reading an answer is closed after this
// long without progress. Longer than the head deadline, which alone decides
// when a connection that waits for a request head is closed.
constexpr unsigned IdleTimeoutSeconds = 30;
// How often the head deadlines are looked at: a connection is closed at most
// this much after its deadline.
constexpr auto DeadlineCheckPeriod = std::chrono::milliseconds(200);
// Descriptors kept for the environment itself (projects, views, its own
// sockets) beside those the connections may take.
constexpr rlim_t DescriptorReserve = 1024;

using TClock = std::chrono::steady_clock;

// Threads that serve all connections, each waiting on its own event set: one
// a processor, as a static-file server runs its workers, so that large
// files go out at the machine's pace. A waiting connection holds none of them.
unsigned EventThreadCount()
{
  return std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
}

// An RFC 7231 date in GMT, independent of the locale.
std::string HttpDate(std::time_t Time)
{
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  ::gmtime_r(&Time, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

const char* ReasonOf(int Status)
{
  switch (Status) {
  case 400: return "Bad Request";
  case 403: return "Forbidden";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 413: return "Payload Too Large";
  case 414: return "URI Too Long";
  case 416: return "Range Not Satisfiable";
  case 431: return "Request Header Fields Too Large";
  case 500: return "Internal Server Error";
  case 503: return "Service Unavailable";
  default: return "Error";
  }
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

int HexValue(char C)
{
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

// The document path of a request target: the part before the query,
// percent-decoded, checked, with "/" standing for "/index.html". Returns the
// HTTP status of the refusal (400) or 0 with Document set.
//
// The raw target is decoded here rather than taken from the library's
// decoded path, because a separator or NUL that arrives encoded must be told
// apart from one that arrives plain.
int DocumentOf(const std::string& Target, std::string& Document)
{
  std::string_view raw(Target);
  const size_t query = raw.find_first_of("?#");
  if (query != std::string_view::npos)
    raw = raw.substr(0, query);
  if (raw.empty() || raw.front() != '/')
    return 400;

  std::string decoded;
  decoded.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      if (i + 2 >= raw.size())
        return 400;
      const int high = HexValue(raw[i + 1]);
      const int low = HexValue(raw[i + 2]);
      if (high < 0 || low < 0)
        return 400;
      c = static_cast<char>(high * 16 + low);
      i += 2;
      // An encoded separator would join two names into a path the client
      // never sent as one.
      if (c == '/' || c == '\\')
        return 400;
    }
    if (c == '\0' || c == '\\')
      return 400;
    decoded.push_back(c);
  }

  // Segments: ".." would climb out of the folder. Empty segments ("//")
  // are harmless and left to the file system.
  size_t start = 1;
  while (start <= decoded.size()) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos)
      end = decoded.size();
    if (std::string_view(decoded).substr(start, end - start) == "..")
      return 400;
    start = end + 1;
  }

  Document = decoded == "/" ? std::string("/index.html") : std::move(decoded);
  return 0;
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

bool IsInside(const std::string& Path, const std::string& RootWithSlash)
{
  return Path.size() > RootWithSlash.size() && Path.compare(0, RootWithSlash.size(), RootWithSlash) == 0;
}

// Reads Size bytes from the start of Fd; false when the file ended earlier or
// could not be read.
bool ReadWhole(int Fd, qint64 Size, char* Data)
{
  const size_t total = static_cast<size_t>(Size);
  size_t done = 0;
  while (done < total) {
    const ssize_t got = ::pread(Fd, Data + done, total - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The bytes of an answer read whole, counted against WholeReadBudget from
// before the read until the library lets the answer go.
struct TWholeAnswer
{
  std::atomic<qint64>* Held;
  size_t Size;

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

  // An answer of Size bytes already reserved; null, with the reservation
  // given back, when there is no memory for it.
  static TWholeAnswer* Create(std::atomic<qint64>& Held, size_t Size)
  {
    void* block = std::malloc(sizeof(TWholeAnswer) + Size);
    if (!block) {
      Held -= static_cast<qint64>(Size);
      return nullptr;
    }
    return new (block) TWholeAnswer{&Held, Size};
  }

  static void Release(void* Answer)
  {
    if (auto* whole = static_cast<TWholeAnswer*>(Answer)) {
      *whole->Held -= static_cast<qint64>(whole->Size);
      std::free(whole);
    }
  }
};

// The number of connections the process can hold beside what the
// environment itself needs. The soft limit on open descriptors is raised
// towards the hard one first: a desktop session's default (often 1024)
// would let a few hundred clients take every descriptor of the environment.
unsigned ConnectionCap()
{
  const rlim_t wanted = static_cast<rlim_t>(TPreviewServer::ConnectionLimit) + DescriptorReserve;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return TPreviewServer::ConnectionLimit;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
      limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted)
    return TPreviewServer::ConnectionLimit;
  const rlim_t room = limit.rlim_cur > 2 * DescriptorReserve ? limit.rlim_cur - DescriptorReserve : limit.rlim_cur / 2;
  return static_cast<unsigned>(std::max<rlim_t>(room, 16));
}

// A listening socket on ListenAddress:Port (0: a free port), or -1 with
// errno set. SO_REUSEADDR only: a port whose last connections are still
// closing can be bound again at once. Never SO_REUSEPORT, under which a
// second server (another instance of the program) would share the port and
// take half of the requests.
int OpenListener(int Port)
{
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (sock < 0)
    return -1;
  int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  ::inet_pton(AF_INET, TPreviewServer::ListenAddress, &address.sin_addr);
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(sock, SOMAXCONN) != 0) {
    const int error = errno;
    ::close(sock);
    errno = error;
    return -1;
  }
  return sock;
}

int BoundPort(int Sock)
{
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (::getsockname(Sock, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return 0;
  return ntohs(address.sin_port);
}

const QHash<QString, QString>& MimeTable()
{
  static const QHash<QString, QString> table = {
      {QStringLiteral("html"), QStringLiteral("text/html")},
      {QStringLiteral("htm"), QStringLiteral("text/html")},
      {QStringLiteral("xhtml"), QStringLiteral("application/xhtml+xml")},
      {QStringLiteral("css"), QStringLiteral("text/css")},
      {QStringLiteral("js"), QStringLiteral("text/javascript")},
      {QStringLiteral("mjs"), QStringLiteral("text/javascript")},
      {QStringLiteral("json"), QStringLiteral("application/json")},
      {QStringLiteral("map"), QStringLiteral("application/json")},
      {QStringLiteral("webmanifest"), QStringLiteral("application/manifest+json")},
      {QStringLiteral("xml"), QStringLiteral("text/xml")},
      {QStringLiteral("txt"), QStringLiteral("text/plain")},
      {QStringLiteral("csv"), QStringLiteral("text/csv")},
      {QStringLiteral("md"), QStringLiteral("text/markdown")},
      {QStringLiteral("vtt"), QStringLiteral("text/vtt")},
      {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
      {QStringLiteral("png"), QStringLiteral("image/png")},
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("webp"), QStringLiteral("image/webp")},
      {QStringLiteral("avif"), QStringLiteral("image/avif")},
      {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
      {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
      {QStringLiteral("tif"), QStringLiteral("image/tiff")},
      {QStringLiteral("tiff"), QStringLiteral("image/tiff")},
      {QStringLiteral("woff"), QStringLiteral("font/woff")},
      {QStringLiteral("woff2"), QStringLiteral("font/woff2")},
      {QStringLiteral("ttf"), QStringLiteral("font/ttf")},
      {QStringLiteral("otf"), QStringLiteral("font/otf")},
      {QStringLiteral("eot"), QStringLiteral("application/vnd.ms-fontobject")},
      {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
      {QStringLiteral("wav"), QStringLiteral("audio/wav")},
      {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
      {QStringLiteral("oga"), QStringLiteral("audio/ogg")},
      {QStringLiteral("opus"), QStringLiteral("audio/ogg")},
      {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
      {QStringLiteral("aac"), QStringLiteral("audio/aac")},
      {QStringLiteral("flac"), QStringLiteral("audio/flac")},
      {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
      {QStringLiteral("m4v"), QStringLiteral("video/mp4")},
      {QStringLiteral("webm"), QStringLiteral("video/webm")},
      {QStringLiteral("ogv"), QStringLiteral("video/ogg")},
      {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
      {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
      {QStringLiteral("wasm"), QStringLiteral("application/wasm")},
      {QStringLiteral("zip"), QStringLiteral("application/zip")},
  };
  return table;
}

} // namespace

class TPreviewServer::TImpl
{
public:
  explicit TImpl(TPreviewServer* Owner) : FOwner(Owner) {}

  // A connection's socket and the moment by which its request head must be
  // whole; not armed while an answer is on its way.
  struct TWatch
  {
    int Fd = -1;
    bool Armed = false;
    TClock::time_point Deadline;
  };

  static MHD_Result OnAccess(void* Cls, MHD_Connection* Connection, const char* Url, const char* Method,
                             const char* Version, const char* UploadData, size_t* UploadDataSize, void** State);
  static void OnConnection(void* Cls, MHD_Connection* Connection, void** SocketContext,
                           MHD_ConnectionNotificationCode Code);
  static void OnCompleted(void* Cls, MHD_Connection* Connection, void** State, MHD_RequestTerminationCode Code);
  static size_t KeepTargetAsSent(void* Cls, MHD_Connection* Connection, char* Text);

  void NoteRequest();
  MHD_Result Answer(MHD_Connection* Connection, const char* Target, const char* Method, bool Close);
  MHD_Response* Serve(const char* Target, unsigned& Status);
  MHD_Response* Refusal(unsigned Status);
  void AddCommonHeaders(MHD_Response* Response, const std::string& Now);
  void Watch(MHD_Connection* Connection);
  void Forget(MHD_Connection* Connection);
  void Arm(MHD_Connection* Connection, bool Armed);
  void CloseLateConnections();

  TPreviewServer* FOwner;
  MHD_Daemon* FDaemon = nullptr;
  std::atomic<bool> FRequestServed{false};
  // Bytes held by answers read whole, on all event threads together.
  std::atomic<qint64> FWholeHeld{0};
  int FPort = 0;
  QString FRootDirPath;
  // The canonical served folder as the file system spells it, and with '/'.
  std::string FRoot;
  std::string FRootWithSlash;
  std::string FServerName;

  // Every open connection, by the library's handle; an entry lives from the
  // connection's start to its close, and its socket stays open as long as
  // the entry exists (the library reports the close before it closes the
  // socket), so a socket found here under the lock is always this one.
  std::mutex FWatchLock;
  std::condition_variable FWatchWake;
  bool FWatchEnds = false;
  std::unordered_map<MHD_Connection*, TWatch> FWatched;
  std::thread FWatcher;
};

namespace {

// Marks a request whose head has been seen.
int RequestUnderWay;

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
                                           const char* Method, const char*, const char*, size_t* UploadDataSize,
                                           void** State)
{
  auto* impl = static_cast<TImpl*>(Cls);
  if (!*State) {
    impl->NoteRequest();
    if (BodyIsNotRead(Connection)) {
      // Answered before its body: the library then reads nothing more from
      // the connection and closes it after the answer.
      return impl->Answer(Connection, Url, Method, true);
    }
    // An answer queued now would count as one given before the request
    // ended, and close the connection: a browser's next request would need
    // a new one.
    *State = &RequestUnderWay;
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
  if (Code == MHD_CONNECTION_NOTIFY_STARTED)
    impl->Watch(Connection);
  else
    impl->Forget(Connection);
}

// An answer has been sent: the connection now waits for its next request head.
void TPreviewServer::TImpl::OnCompleted(void* Cls, MHD_Connection* Connection, void**, MHD_RequestTerminationCode)
{
  static_cast<TImpl*>(Cls)->Arm(Connection, true);
}

// The target reaches the handler as the client sent it: a separator or NUL
// that arrives encoded must be told apart from one that arrives plain.
size_t TPreviewServer::TImpl::KeepTargetAsSent(void*, MHD_Connection*, char* Text)
{
  return std::strlen(Text);
}

MHD_Result TPreviewServer::TImpl::Answer(MHD_Connection* Connection, const char* Target, const char* Method,
                                         bool Close)
{
  unsigned status = 0;
  MHD_Response* response;
  const std::string_view method(Method);
  if (method == "GET" || method == "HEAD" || method == "POST")
    response = Serve(Target, status);
  else // no way to a page (PUT, DELETE, ...): answered as a missing one, as always
    response = Refusal(status = MHD_HTTP_NOT_FOUND);
  if (!response)
    return MHD_NO;
  if (Close)
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  Arm(Connection, false);
  const MHD_Result queued = MHD_queue_response(Connection, status, response);
  MHD_destroy_response(response);
  return queued;
}

void TPreviewServer::TImpl::AddCommonHeaders(MHD_Response* Response, const std::string& Now)
{
  MHD_add_response_header(Response, MHD_HTTP_HEADER_SERVER, FServerName.c_str());
  // Nothing is cached: every compile must show at the next reload.
  MHD_add_response_header(Response, MHD_HTTP_HEADER_EXPIRES, Now.c_str());
}

MHD_Response* TPreviewServer::TImpl::Refusal(unsigned Status)
{
  const std::string body = std::string("<HTML><BODY><B>") + std::to_string(Status) + ' ' +
                           ReasonOf(static_cast<int>(Status)) + "</B></BODY></HTML>";
  MHD_Response* response =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response)
    return nullptr;
  AddCommonHeaders(response, HttpDate(std::time(nullptr)));
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=UTF-8");
  return response;
}

MHD_Response* TPreviewServer::TImpl::Serve(const char* Target, unsigned& Status)
{
  std::string document;
  if (const int refusal = DocumentOf(Target, document))
    return Refusal(Status = static_cast<unsigned>(refusal));

  const std::string path = FRoot + document;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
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
  // Owned here until a response takes it.
  struct TFile
  {
    int Fd;
    ~TFile()
    {
      if (Fd >= 0)
        ::close(Fd);
    }
  } file{fd};

  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // Folders (and devices, sockets, pipes) are no documents.
    return Refusal(Status = MHD_HTTP_NOT_FOUND);
  }
  // What was opened, not what the name said: a link inside the folder may
  // point anywhere, and may have been swapped since the name was looked at.
  std::string real = RealPathOfDescriptor(fd);
  if (real.empty()) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
      real = resolved;
  }
  if (!IsInside(real, FRootWithSlash))
    return Refusal(Status = MHD_HTTP_FORBIDDEN);

  const qint64 size = info.st_size;
  MHD_Response* response;
  if (size <= WholeReadLimit && TWholeAnswer::Reserve(FWholeHeld, static_cast<size_t>(size))) {
    // Read once into a buffer the response takes over, not copied again, and
    // sent with its header in one write. The library could send the open
    // file instead, but it sends such an answer's header as a packet of its
    // own, which costs the client more than this copy costs here: 1 MB went
    // out at 0.6 of a static-file server's rate that way, at 1.1 to 1.3 read
    // whole.
    TWholeAnswer* whole = TWholeAnswer::Create(FWholeHeld, static_cast<size_t>(size));
    if (!whole || !ReadWhole(fd, size, whole->Data())) {
      TWholeAnswer::Release(whole);
      return Refusal(Status = MHD_HTTP_INTERNAL_SERVER_ERROR);
    }
    response = MHD_create_response_from_buffer_with_free_callback_cls(whole->Size, whole->Data(),
                                                                      &TWholeAnswer::Release, whole);
    if (!response)
      TWholeAnswer::Release(whole);
  } else {
    // Sent from the one open file by the kernel. The descriptor is made
    // blocking, as the library wants it; a file cut short while it is sent
    // ends the connection instead of padding the answer.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    response = MHD_create_response_from_fd(static_cast<size_t>(size), fd);
    if (response)
      file.Fd = -1; // the response closes it
  }
  if (!response)
    return nullptr;
  const std::string now = HttpDate(std::time(nullptr));
  AddCommonHeaders(response, now);
  MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, now.c_str());
  const QString contentType = ContentTypeOf(QString::fromStdString(document));
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType.toStdString().c_str());
  Status = MHD_HTTP_OK;
  return response;
}

void TPreviewServer::TImpl::Watch(MHD_Connection* Connection)
{
  const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  TWatch watch;
  watch.Fd = info ? info->connect_fd : -1;
  watch.Armed = watch.Fd >= 0;
  watch.Deadline = TClock::now() + std::chrono::seconds(HeadDeadlineSeconds);
  const std::lock_guard<std::mutex> lock(FWatchLock);
  if (FWatched.empty())
    FWatchWake.notify_one();
  FWatched[Connection] = watch;
}

void TPreviewServer::TImpl::Forget(MHD_Connection* Connection)
{
  const std::lock_guard<std::mutex> lock(FWatchLock);
  FWatched.erase(Connection);
}

void TPreviewServer::TImpl::Arm(MHD_Connection* Connection, bool Armed)
{
  const auto deadline = TClock::now() + std::chrono::seconds(HeadDeadlineSeconds);
  const std::lock_guard<std::mutex> lock(FWatchLock);
  const auto found = FWatched.find(Connection);
  if (found == FWatched.end() || found->second.Fd < 0)
    return;
  found->second.Armed = Armed;
  found->second.Deadline = deadline;
}

// Runs on a thread of its own until Stop. A connection past its deadline is
// shut down, not closed: the event thread that owns it sees the end of the
// stream at once and closes it itself.
void TPreviewServer::TImpl::CloseLateConnections()
{
  std::unique_lock<std::mutex> lock(FWatchLock);
  while (!FWatchEnds) {
    // With no connection open there is nothing to check: sleep until one
    // comes (or Stop), instead of waking the machine five times a second.
    if (FWatched.empty())
      FWatchWake.wait(lock, [this] { return FWatchEnds || !FWatched.empty(); });
    else
      FWatchWake.wait_for(lock, DeadlineCheckPeriod);
    const auto now = TClock::now();
    for (auto& [connection, watch] : FWatched) {
      if (watch.Armed && now >= watch.Deadline) {
        ::shutdown(watch.Fd, SHUT_RDWR);
        watch.Armed = false;
      }
    }
  }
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
    ErrorText = Format(Translate(QStringLiteral("The preview server port must be between 1 and 65535, not %d.")),
                       {Port});
    return false;
  }
  const QFileInfo folder(WwwDir);
  if (WwwDir.isEmpty() || !folder.isDir()) {
    ErrorText = Format(Translate(QStringLiteral("The folder to preview does not exist: %s")), {WwwDir});
    return false;
  }
  const QString root = folder.canonicalFilePath();

  const int listener = OpenListener(Port);
  if (listener < 0) {
    ErrorText = Format(Translate(QStringLiteral("The preview server cannot listen on port %d: %s")),
                       {Port, QString::fromLocal8Bit(std::strerror(errno))});
    return false;
  }
  const int port = BoundPort(listener);

  // The event threads read these without a lock: they are written only
  // here, before the first request can arrive, and cleared after the last.
  TImpl* impl = FImpl.get();
  impl->FRootDirPath = root;
  impl->FRoot = QFile::encodeName(root).toStdString();
  // The file system root is the one folder whose canonical path ends in '/'.
  impl->FRootWithSlash = impl->FRoot.ends_with('/') ? impl->FRoot : impl->FRoot + '/';
  if (impl->FRoot == "/")
    impl->FRoot.clear();
  impl->FServerName = HeaderSafe(Translate(QStringLiteral("Vantaro Debugger (Indy powered)")));
  impl->FRequestServed = false;
  impl->FWatchEnds = false;
  impl->FWatcher = std::thread([impl] { impl->CloseLateConnections(); });

  // The library takes the listening socket and closes it when it stops.
  impl->FDaemon = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD, 0, nullptr, nullptr, &TImpl::OnAccess, impl, MHD_OPTION_LISTEN_SOCKET,
      static_cast<MHD_socket>(listener), MHD_OPTION_THREAD_POOL_SIZE, EventThreadCount(),
      MHD_OPTION_CONNECTION_LIMIT, ConnectionCap(), MHD_OPTION_CONNECTION_MEMORY_LIMIT, ConnectionMemory,
      MHD_OPTION_CONNECTION_TIMEOUT, IdleTimeoutSeconds, MHD_OPTION_NOTIFY_CONNECTION, &TImpl::OnConnection, impl,
      MHD_OPTION_NOTIFY_COMPLETED, &TImpl::OnCompleted, impl, MHD_OPTION_UNESCAPE_CALLBACK, &TImpl::KeepTargetAsSent,
      impl, MHD_OPTION_END);
  if (!impl->FDaemon) {
    ::close(listener); // a library that did not start leaves it open
    Stop();
    ErrorText = Format(Translate(QStringLiteral("The preview server cannot listen on port %d: %s")),
                       {port, Translate(QStringLiteral("the server did not start."))});
    return false;
  }
  impl->FPort = port;
  return true;
}

void TPreviewServer::Stop()
{
  TImpl* impl = FImpl.get();
  // Closes the listening socket (the port is free from here on) and every
  // connection, and ends the event threads.
  if (impl->FDaemon) {
    MHD_stop_daemon(impl->FDaemon);
    impl->FDaemon = nullptr;
  }
  if (impl->FWatcher.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(impl->FWatchLock);
      impl->FWatchEnds = true;
    }
    impl->FWatchWake.notify_all();
    impl->FWatcher.join();
  }
  impl->FWatched.clear();
  impl->FPort = 0;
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
  return Format(QStringLiteral("http://%s:%d"), {QString::fromLatin1(LoopbackAddress), FImpl->FPort});
}

bool TPreviewServer::RequestServed() const
{
  return FImpl->FRequestServed;
}

QString TPreviewServer::ContentTypeOf(const QString& FileName)
{
  const QString extension = QFileInfo(FileName).suffix().toLower();
  const QString type = MimeTable().value(extension, QStringLiteral("application/octet-stream"));
  return type + QStringLiteral("; charset=UTF-8");
}

} // namespace Vantaro::Designtime
