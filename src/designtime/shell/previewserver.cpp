#include "designtime/shell/previewserver.h"

#include "shared/i18nmodule.h"
#include "shared/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Vantaro::Designtime {

using Vantaro::Shared::Format;
using Vantaro::Shared::Translate;

namespace {

// Files up to this size are read whole and sent in one piece; larger ones
// are streamed from the open file in chunks of the same size.
constexpr qint64 WholeReadLimit = 256 * 1024;
constexpr size_t StreamChunk = 64 * 1024;
// A browser reuses its connections for a page's many files.
constexpr size_t KeepAliveMaxCount = 1000;
// How long Start waits for the listening thread to run.
constexpr auto StartTimeout = std::chrono::seconds(5);

// The server with the two things the library keeps to itself: its listening
// socket is closed when the object goes (the library leaves it open when
// listen_after_bind never ran, holding the port), and the listen backlog can
// be raised above the library's five.
class THttpServer : public httplib::Server
{
public:
  ~THttpServer() override { CloseListener(); }

  void RaiseBacklog()
  {
    const socket_t sock = svr_sock_;
    if (sock != INVALID_SOCKET)
      ::listen(sock, SOMAXCONN);
  }

  void CloseListener()
  {
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
    }
  }
};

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
bool ReadWhole(int Fd, qint64 Size, std::string& Data)
{
  Data.resize(static_cast<size_t>(Size));
  size_t done = 0;
  while (done < Data.size()) {
    const ssize_t got = ::pread(Fd, Data.data() + done, Data.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// Why binding Port on the listen address fails, as the system says it.
QString BindFailureReason(int Port)
{
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(Port));
  ::inet_pton(AF_INET, TPreviewServer::ListenAddress, &address.sin_addr);
  QString reason;
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(sock, 1) != 0)
    reason = QString::fromLocal8Bit(std::strerror(errno));
  ::close(sock);
  return reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(EADDRINUSE)) : reason;
}

// Ends the connections that the server accepted on Port: a worker waits up
// to the keep-alive timeout (5 s) for the next request of an idle browser
// connection, and the library cannot reach those connections to wake it.
// They are found among the process's descriptors by their local address
// (ours, on Port) and shut down, not closed: the worker that owns each one
// sees the end of the stream at once and closes it itself. A client socket
// of this process connected to the server has the port as its peer, never as
// its own, so it is left alone.
void ShutdownAcceptedConnections(int Port)
{
  DIR* folder = ::opendir("/proc/self/fd");
  if (!folder)
    return;
  const int own = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own)
      continue;
    struct stat info {};
    if (::fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode))
      continue;
    sockaddr_in local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        local.sin_family != AF_INET || ntohs(local.sin_port) != Port ||
        ::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
      continue;
    ::shutdown(static_cast<int>(fd), SHUT_RDWR);
  }
  ::closedir(folder);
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

  void NoteRequest();
  void Serve(const httplib::Request& Request, httplib::Response& Response);

  TPreviewServer* FOwner;
  std::unique_ptr<THttpServer> FServer;
  std::thread FListenThread;
  std::atomic<bool> FListenEnded{false};
  std::atomic<bool> FRequestServed{false};
  int FPort = 0;
  QString FRootDirPath;
  // The canonical served folder as the file system spells it, and with '/'.
  std::string FRoot;
  std::string FRootWithSlash;
};

void TPreviewServer::TImpl::NoteRequest()
{
  FRequestServed = true;
  if (FOwner->OnRequest)
    FOwner->OnRequest(FOwner);
}

void TPreviewServer::TImpl::Serve(const httplib::Request& Request, httplib::Response& Response)
{
  // Nothing is cached: every compile must show at the next reload.
  const std::string now = HttpDate(std::time(nullptr));
  Response.set_header("Expires", now);

  std::string document;
  if (const int refusal = DocumentOf(Request.target, document)) {
    Response.status = refusal;
    return;
  }

  const std::string path = FRoot + document;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    switch (errno) {
    case EACCES:
    case EPERM: Response.status = 403; break;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: Response.status = 404; break;
    default: Response.status = 500; break;
    }
    return;
  }
  // Owned by whoever reads the file last: this function or the streaming
  // provider, which may outlive it.
  const auto file = std::shared_ptr<int>(new int(fd), [](int* Fd) {
    ::close(*Fd);
    delete Fd;
  });

  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // Folders (and devices, sockets, pipes) are no documents.
    Response.status = 404;
    return;
  }
  // What was opened, not what the name said: a link inside the folder may
  // point anywhere, and may have been swapped since the name was looked at.
  std::string real = RealPathOfDescriptor(fd);
  if (real.empty()) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
      real = resolved;
  }
  if (!IsInside(real, FRootWithSlash)) {
    Response.status = 403;
    return;
  }

  const QString contentType = ContentTypeOf(QString::fromStdString(document));
  Response.status = 200;
  Response.set_header("Last-Modified", now);
  const qint64 size = info.st_size;
  if (size <= WholeReadLimit) {
    std::string data;
    if (!ReadWhole(fd, size, data)) {
      Response.status = 500;
      return;
    }
    Response.body = std::move(data);
    Response.set_header("Content-Type", contentType.toStdString());
    return;
  }

  // A large file goes out in chunks from the one open file. A file cut short
  // while it is sent ends the connection instead of padding the answer.
  Response.set_content_provider(
      static_cast<size_t>(size), contentType.toStdString(),
      [file](size_t Offset, size_t Length, httplib::DataSink& Sink) {
        std::string chunk(std::min(Length, StreamChunk), '\0');
        ssize_t got;
        do
          got = ::pread(*file, chunk.data(), chunk.size(), static_cast<off_t>(Offset));
        while (got < 0 && errno == EINTR);
        if (got <= 0)
          return false;
        return Sink.write(chunk.data(), static_cast<size_t>(got));
      });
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

  auto server = std::make_unique<THttpServer>();
  server->new_task_queue = [] { return new httplib::ThreadPool(WorkerCount); };
  server->set_tcp_nodelay(true);
  // SO_REUSEADDR only: a port whose last connections are still closing can
  // be bound again at once. Not the library's default SO_REUSEPORT, under
  // which a second server (another instance of the program) would share the
  // port and take half of the requests.
  server->set_socket_options([](socket_t Sock) {
    int yes = 1;
    ::setsockopt(Sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server->set_keep_alive_max_count(KeepAliveMaxCount);
  server->set_default_headers({{"Server", HeaderSafe(Translate(QStringLiteral("Vantaro Debugger (Indy powered)")))}});
  TImpl* impl = FImpl.get();
  server->set_pre_routing_handler([impl](const httplib::Request& Request, httplib::Response& Response) {
    impl->NoteRequest();
    // Requests with a body go through the library's routing, which reads
    // the body first, so the next request on the connection is read from
    // where it starts.
    if (Request.method != "GET" && Request.method != "HEAD")
      return httplib::Server::HandlerResponse::Unhandled;
    impl->Serve(Request, Response);
    return httplib::Server::HandlerResponse::Handled;
  });
  // A form of the app posted to the preview gets the page, as a GET would.
  server->Post("[\\s\\S]*", [impl](const httplib::Request& Request, httplib::Response& Response) {
    impl->Serve(Request, Response);
  });
  server->set_exception_handler([](const httplib::Request&, httplib::Response& Response, std::exception_ptr) {
    Response.status = 500;
  });
  server->set_error_handler([](const httplib::Request&, httplib::Response& Response) {
    if (Response.body.empty()) {
      Response.body = std::string("<HTML><BODY><B>") + std::to_string(Response.status) + ' ' +
                      ReasonOf(Response.status) + "</B></BODY></HTML>";
      Response.set_header("Content-Type", "text/html; charset=UTF-8");
    }
  });

  int port = Port;
  bool bound;
  if (Port == 0) {
    port = server->bind_to_any_port(ListenAddress);
    bound = port > 0;
  } else {
    bound = server->bind_to_port(ListenAddress, Port);
  }
  if (!bound) {
    ErrorText = Format(Translate(QStringLiteral("The preview server cannot listen on port %d: %s")),
                       {Port, BindFailureReason(Port)});
    return false;
  }
  server->RaiseBacklog();

  // The workers read these without a lock: they are written only here,
  // before the first request can arrive, and cleared after the last.
  FImpl->FRootDirPath = root;
  FImpl->FRoot = QFile::encodeName(root).toStdString();
  // The file system root is the one folder whose canonical path ends in '/'.
  FImpl->FRootWithSlash = FImpl->FRoot.ends_with('/') ? FImpl->FRoot : FImpl->FRoot + '/';
  if (FImpl->FRoot == "/")
    FImpl->FRoot.clear();

  // Listening starts on a thread of its own; Start returns only once it runs,
  // because the library's stop() does nothing to a server that is not
  // running yet, and a Stop() that came too early would leave it listening.
  FImpl->FListenEnded = false;
  FImpl->FRequestServed = false;
  THttpServer* raw = server.get();
  std::thread listener([raw, impl] {
    raw->listen_after_bind();
    impl->FListenEnded = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
  while (!raw->is_running() && !FImpl->FListenEnded && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!raw->is_running()) {
    raw->stop();
    raw->CloseListener();
    listener.join();
    FImpl->FRootDirPath.clear();
    FImpl->FRoot.clear();
    FImpl->FRootWithSlash.clear();
    ErrorText = Format(Translate(QStringLiteral("The preview server cannot listen on port %d: %s")),
                       {port, Translate(QStringLiteral("the server did not start."))});
    return false;
  }

  FImpl->FServer = std::move(server);
  FImpl->FListenThread = std::move(listener);
  FImpl->FPort = port;
  return true;
}

void TPreviewServer::Stop()
{
  if (!FImpl->FServer)
    return;
  // stop() closes the listening socket (the port is free from here on) and
  // makes the listening thread end; that thread joins the workers, which end
  // once their connections are shut down.
  FImpl->FServer->stop();
  FImpl->FServer->CloseListener();
  ShutdownAcceptedConnections(FImpl->FPort);
  if (FImpl->FListenThread.joinable())
    FImpl->FListenThread.join();
  FImpl->FServer.reset();
  FImpl->FPort = 0;
  FImpl->FRootDirPath.clear();
  FImpl->FRoot.clear();
  FImpl->FRootWithSlash.clear();
}

bool TPreviewServer::IsActive() const
{
  return FImpl->FServer && !FImpl->FListenEnded;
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
  if (!FImpl->FServer)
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
