// vantaro_test_launcher PROGRAM [ARGUMENTS...]: runs a case of a test program
// as a fork of that program's fork server (see forkserver.h), starting the
// server when there is none, and ends as the case ended: with its exit code,
// or by its signal. Where no server can take the case (none could be started,
// or it refused), the program is run here as it would be without the
// launcher. Linked statically and with nothing but the C library, so that
// starting it costs next to nothing.
#include "support/forkserver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Vantaro::Tests;

namespace {
namespace OWN {

socklen_t AbstractAddress(const std::string& Name, sockaddr_un& Address)
{
  Address = {};
  Address.sun_family = AF_UNIX;
  const size_t length = std::min(Name.size(), sizeof Address.sun_path - 1);
  std::memcpy(Address.sun_path + 1, Name.data(), length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Takes the name and starts the server on it, detached from this process and
// its session: the server outlives the launcher and serves the next ones.
// Whoever binds the name first starts the one server; the others find it
// taken and connect to it, queued until it accepts.
void StartServer(const char* Program, const std::string& Name)
{
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un address;
  const socklen_t size = AbstractAddress(Name, address);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, 64) != 0) {
    if (listener >= 0)
      ::close(listener);
    return;
  }
  const pid_t first = ::fork();
  if (first == 0) {
    ::setsid();
    if (::fork() != 0)
      _exit(0);
    const int null = ::open("/dev/null", O_RDWR);
    for (int stream = 0; stream < 3; ++stream)
      ::dup2(null, stream);
    // The listening socket as descriptor 3, kept across exec; nothing else.
    if (listener != 3)
      ::dup2(listener, 3);
    ::fcntl(3, F_SETFD, 0);
    CloseDescriptorsFrom(4);
    ::setenv(ForkServerVariable, "3", 1);
    ::execl(Program, Program, static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(listener);
  if (first > 0)
    while (::waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Sends the case to the server; true with its wait status when the server
// ran it, false when it took nothing (the caller runs the case).
bool RunForked(const std::string& Name, char** Arguments, int& Status)
{
  const int conn = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (conn < 0)
    return false;
  sockaddr_un address;
  const socklen_t size = AbstractAddress(Name, address);
  if (::connect(conn, reinterpret_cast<sockaddr*>(&address), size) != 0) {
    ::close(conn);
    return false;
  }
  TForkRequestHead head{};
  std::memcpy(head.Magic, ForkRequestMagic, sizeof head.Magic);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  head.Umask = mask;
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  head.FilesSoft = files.rlim_cur;
  head.FilesHard = files.rlim_max;
  std::string strings;
  for (char** argument = Arguments; *argument; ++argument, ++head.Arguments)
    strings.append(*argument).push_back('\0');
  for (char** variable = environ; *variable; ++variable, ++head.Variables)
    strings.append(*variable).push_back('\0');
  std::string body = std::string(reinterpret_cast<const char*>(&head), sizeof head) + strings;
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int fds[4] = {0, 1, 2, folder};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof fds)] = {};
  iovec part{body.data(), body.size()};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* rights = CMSG_FIRSTHDR(&message);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof fds);
  std::memcpy(CMSG_DATA(rights), fds, sizeof fds);
  const bool sent = folder >= 0 && ::sendmsg(conn, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(body.size());
  if (folder >= 0)
    ::close(folder);
  pid_t child = 0;
  ssize_t got = 0;
  if (sent)
    while ((got = ::recv(conn, &child, sizeof child, 0)) < 0 && errno == EINTR) {
    }
  if (!sent || got != sizeof child) {
    ::close(conn);
    return false;
  }
  // From here the case runs: the launcher waits for its end, whatever comes.
  while ((got = ::recv(conn, &Status, sizeof Status, 0)) < 0 && errno == EINTR) {
  }
  if (got != sizeof Status) {
    std::fprintf(stderr, "vantaro_test_launcher: the fork server ended before case %d did\n",
                 static_cast<int>(child));
    Status = 1 << 8;
  }
  ::close(conn);
  return true;
}

} // namespace OWN
} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  struct stat program{};
  if (::stat(argv[1], &program) == 0) {
    const std::string name = ForkServerName(program, ::geteuid());
    int status = 0;
    bool ran = OWN::RunForked(name, argv + 1, status);
    if (!ran) {
      OWN::StartServer(argv[1], name);
      ran = OWN::RunForked(name, argv + 1, status);
    }
    if (ran) {
      if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, WTERMSIG(status));
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(WTERMSIG(status));
      }
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
  }
  ::execv(argv[1], argv + 1);
  std::fprintf(stderr, "vantaro_test_launcher: cannot run %s: %s\n", argv[1], std::strerror(errno));
  return 127;
}
