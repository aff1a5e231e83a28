// The preview server in a process of its own, started as the environment
// starts (its open-files limit raised once, at the start), for the tests
// that fill a process's descriptors with clients:
//   vantaro_previewserver_host <www folder>
// prints "READY <port>", then answers a command a line on standard input:
//   save <path>  writes a file as the environment saves a project (a new
//                file renamed over the old), on a thread of its own with an
//                event loop as the environment's threads have: "saved", or
//                "failed <why>"
//   limit        "limit <soft limit of open files>"
//   tcpmem       "tcpmem <the system's tcp_mem as the process reads it>"
//   buffers      "buffers <bytes> <sockets>": the send buffers of the
//                process's connected TCP sockets together, each as large
//                as the system lets it be (its own account, SO_SNDBUF)
// and ends at the end of its input.
// With PREVIEW_HOST_SEND_PIECE=<bytes> in its environment, no send of the
// process takes more than that many bytes at once, as a socket's does under
// the system's memory pressure whatever room it was given: what a sender
// does with the rest is then seen every time.
#include "designtime/shell/previewserver.h"
#include "shared/sysutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <utility>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
namespace OWN {

size_t SendPiece()
{
  static const size_t piece = [] {
    const char* text = std::getenv("PREVIEW_HOST_SEND_PIECE");
    return text ? static_cast<size_t>(std::strtoul(text, nullptr, 10)) : size_t(0);
  }();
  return piece;
}

} // namespace OWN
} // namespace

// Every send of the process comes here: the executable's own definition is
// the one the server's code and the libraries it loads are bound to.
extern "C" ssize_t send(int Fd, const void* Data, size_t Size, int Flags)
{
  const size_t piece = OWN::SendPiece();
  if (piece > 0)
    Size = std::min(Size, piece);
  return ::syscall(SYS_sendto, Fd, Data, Size, Flags, nullptr, 0);
}

namespace {
namespace OWN {

std::string Save(const QString& Path)
{
  std::string outcome = "saved";
  // A thread with an event loop makes its wake-up channel first, as every
  // thread of the environment does: without a descriptor left it cannot.
  QThread* thread = QThread::create([&outcome, Path] {
    try {
      Vantaro::Shared::TSysUtils::SetFileContents(Path, QStringLiteral("saved while the preview was flooded"));
    } catch (const std::exception& Error) {
      outcome = std::string("failed ") + Error.what();
    }
  });
  thread->start();
  thread->wait();
  delete thread;
  return outcome;
}

// The send buffers of the process's connected TCP sockets: their sizes
// together, and how many there are.
std::pair<long long, int> SendBuffers()
{
  long long bytes = 0;
  int sockets = 0;
  for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot)) {
    const int fd = name.toInt();
    int type = 0;
    int listening = 0;
    int buffer = 0;
    sockaddr_storage peer{};
    socklen_t size = sizeof type;
    socklen_t peerSize = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM ||
        (size = sizeof listening, ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size)) != 0 ||
        listening || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
        (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) ||
        (size = sizeof buffer, ::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, &size)) != 0)
      continue;
    bytes += buffer;
    ++sockets;
  }
  return {bytes, sockets};
}

} // namespace OWN
} // namespace

int main(int argc, char** argv)
{
  Vantaro::Shared::TSysUtils::RaiseOpenFilesLimit(Vantaro::Designtime::TPreviewServer::OpenFilesWanted);
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <www folder>\n", argv[0]);
    return 2;
  }
  Vantaro::Designtime::TPreviewServer server;
  QString error;
  if (!server.Start(QString::fromLocal8Bit(argv[1]), 0, error)) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  std::cout << "READY " << server.Port() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("save ", 0) == 0) {
      std::cout << OWN::Save(QString::fromStdString(line.substr(5))) << std::endl;
    } else if (line == "buffers") {
      const auto [bytes, sockets] = OWN::SendBuffers();
      std::cout << "buffers " << bytes << ' ' << sockets << std::endl;
    } else if (line == "tcpmem") {
      QFile figures(QStringLiteral("/proc/sys/net/ipv4/tcp_mem"));
      figures.open(QIODevice::ReadOnly);
      std::cout << "tcpmem " << figures.readAll().simplified().toStdString() << std::endl;
    } else if (line == "limit") {
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      std::cout << "limit " << limit.rlim_cur << std::endl;
    } else {
      std::cout << "unknown " << line << std::endl;
    }
  }
  server.Stop();
  return 0;
}
