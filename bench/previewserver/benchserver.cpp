// The preview server as a process of its own, for load tools:
//   vantaro_bench_previewserver <www folder> <port>   serves until SIGINT/SIGTERM,
//                                                    printing "READY <port>" once listening
//   vantaro_bench_previewserver --free-port           prints a port that is free now
#include "designtime/shell/previewserver.h"
#include "shared/sysutils.h"

#include <QString>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int FreePort()
{
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return 0;
  socklen_t size = sizeof address;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(sock);
  return ntohs(address.sin_port);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc == 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--free-port")) {
    const int port = FreePort();
    std::printf("%d\n", port);
    return port > 0 ? 0 : 1;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <www folder> <port> | --free-port\n", argv[0]);
    return 2;
  }

  // As the environment starts: its open-files limit raised once, here.
  Vantaro::Shared::TSysUtils::RaiseOpenFilesLimit(Vantaro::Designtime::TPreviewServer::OpenFilesWanted);
  // The signals that end the run are taken synchronously below, never by a
  // handler running on one of the server's threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Vantaro::Designtime::TPreviewServer server;
  QString error;
  if (!server.Start(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), error)) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  std::printf("READY %d\n", server.Port());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
