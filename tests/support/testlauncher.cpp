// vantaro_test_launcher PROGRAM [ARGUMENTS...]: runs a case of a test program
// as a fork of that program's fork server (see forkserver.h), starting the
// server when there is none, and ends as the case ended: with its exit code,
// or by its signal. Where no server can take the case (none could be started,
// the folder of the servers is not this user's alone, the server there is
// another user's, or it refused), the program is run here as it would be
// without the launcher. Linked statically and with nothing but the C
// library, so that starting it costs next to nothing.
#include "support/forkserver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Vantaro::Tests;

namespace {
namespace OWN {

socklen_t SocketAddress(const std::string& Path, sockaddr_un& Address)
{
  Address = {};
  Address.sun_family = AF_UNIX;
  const size_t length = std::min(Path.size(), sizeof Address.sun_path - 1);
  std::memcpy(Address.sun_path, Path.data(), length);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length + 1);
}

// What Connect finds where no server of this user listens.
constexpr int NoServer = -1;
constexpr int ForeignServer = -2;

// A connection to the server at Path; NoServer when none listens there, and
// ForeignServer when one of another user does. Such a server is never
// talked to: the case would go to it with its environment, streams and
// folder, and it could answer for the case that it passed.
int Connect(const std::string& Path)
{
  const int conn = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (conn < 0)
    return NoServer;
  sockaddr_un address;
  const socklen_t size = SocketAddress(Path, address);
  if (::connect(conn, reinterpret_cast<sockaddr*>(&address), size) != 0) {
    ::close(conn);
    return NoServer;
  }
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
    std::fprintf(stderr, "vantaro_test_launcher: the fork server at %s is not of user %u: the case runs without it\n",
                 Path.c_str(), static_cast<unsigned>(::geteuid()));
    ::close(conn);
    return ForeignServer;
  }
  return conn;
}

// Starts the server at Path, detached from this process and its session (it
// outlives the launcher and serves the next ones), and returns a connection
// to it, or to the server another launcher started meanwhile; below 0 when
// none could be started. Launchers start servers one at a time, holding the lock
// of the folder, and a server leaves its name holding it too: a socket is
// removed only while nobody listens at it.
int StartServer(const char* Program, const std::string& Folder, const std::string& Path)
{
  const int folder = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0)
    return NoServer;
  while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) {
  }
  int conn = Connect(Path);
  const int listener = conn == NoServer ? ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0) : -1;
  sockaddr_un address;
  const socklen_t size = SocketAddress(Path, address);
  if (listener >= 0) {
    ::unlink(Path.c_str());
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(listener, 64) == 0) {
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
      if (first > 0)
        while (::waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
        }
      conn = Connect(Path);
    }
    ::close(listener);
  }
  ::close(folder);
  return conn;
}

// What exec keeps of this process, for the case forked in its place; false
// when some of it cannot be read (the case then runs here).
bool DescribeProcess(TForkRequestHead& Head)
{
  const mode_t mask = ::umask(0);
  ::umask(mask);
  Head.Umask = mask;
  errno = 0;
  Head.Nice = ::getpriority(PRIO_PROCESS, 0);
  if (errno != 0)
    return false;
  for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0)
      return false;
    Head.Limits[resource][0] = limit.rlim_cur;
    Head.Limits[resource][1] = limit.rlim_max;
  }
  sigset_t blocked;
  if (::sigprocmask(SIG_SETMASK, nullptr, &blocked) != 0)
    return false;
  for (int signal = 1; signal <= 64; ++signal) {
    struct sigaction action{};
    if (::sigaction(signal, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) &&
        action.sa_handler == SIG_IGN)
      Head.IgnoredSignals |= 1ULL << (signal - 1);
    if (sigismember(&blocked, signal) == 1)
      Head.BlockedSignals |= 1ULL << (signal - 1);
  }
  return ::sched_getaffinity(0, sizeof Head.Affinity, &Head.Affinity) == 0;
}

// Sends the case to the server on Conn; true with its wait status when the
// server ran it, false when it took nothing (the caller runs the case).
bool RunForked(int Conn, char** Arguments, int& Status)
{
  TForkRequestHead head{};
  std::memcpy(head.Magic, ForkRequestMagic, sizeof head.Magic);
  if (!DescribeProcess(head))
    return false;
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
  const bool sent = folder >= 0 && ::sendmsg(Conn, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(body.size());
  if (folder >= 0)
    ::close(folder);
  pid_t child = 0;
  ssize_t got = 0;
  if (sent)
    while ((got = ::recv(Conn, &child, sizeof child, 0)) < 0 && errno == EINTR) {
    }
  if (!sent || got != sizeof child)
    return false;
  // From here the case runs: the launcher waits for its end, whatever comes.
  while ((got = ::recv(Conn, &Status, sizeof Status, 0)) < 0 && errno == EINTR) {
  }
  if (got != sizeof Status) {
    std::fprintf(stderr, "vantaro_test_launcher: the fork server ended before case %d did\n",
                 static_cast<int>(child));
    Status = 1 << 8;
  }
  return true;
}

// Runs the case through the fork server of Program; true with its wait
// status when a server of this user ran it.
bool RunThroughServer(char** Arguments, int& Status)
{
  struct stat program{};
  if (::stat(Arguments[0], &program) != 0)
    return false;
  const unsigned user = ::geteuid();
  const std::string path = ForkServerPath(program, user);
  if (path.empty())
    return false;
  const std::string folder = ForkServerFolder(user);
  std::string why;
  if (!OwnForkServerFolder(folder, user, why)) {
    std::fprintf(stderr, "vantaro_test_launcher: %s %s, not a folder of user %u alone: the case runs without "
                 "a fork server\n", folder.c_str(), why.c_str(), user);
    return false;
  }
  int conn = Connect(path);
  if (conn == NoServer)
    conn = StartServer(Arguments[0], folder, path);
  if (conn < 0)
    return false;
  const bool ran = RunForked(conn, Arguments, Status);
  ::close(conn);
  return ran;
}

} // namespace OWN
} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  int status = 0;
  if (OWN::RunThroughServer(argv + 1, status)) {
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
  ::execv(argv[1], argv + 1);
  std::fprintf(stderr, "vantaro_test_launcher: cannot run %s: %s\n", argv[1], std::strerror(errno));
  return 127;
}
