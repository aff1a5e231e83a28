// vantaro_test_launcher PROGRAM [ARGUMENTS...]: runs a case of a test program
// as a fork of that program's fork server (see forkserver.h), starting the
// server when there is none, and ends as the case ended: with its exit code,
// or by its signal. Where no server can take the case (none could be started,
// the folder of the servers is not this user's alone, the server there is
// another user's, it refused, or it did not answer within the launcher's
// patience), the program is run here as it would be without the launcher.
// Linked statically and with nothing but the C library, so that starting it
// costs next to nothing.
#include "support/forkserver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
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

// What Connect finds where no server of this user takes the case: none
// listens there; one of another user does; one does not answer within the
// patience; one closed the connection before it answered (it cannot fork).
constexpr int NoServer = -1;
constexpr int ForeignServer = -2;
constexpr int SilentServer = -3;
constexpr int RefusingServer = -4;

// How long the launcher waits for each step of a server, in milliseconds:
// the connection, the server's greeting, the start of the case, and the
// report of a case that has ended. A server that lets one pass is stopped,
// hung or drowned, and the case runs here instead (or, once it ran there,
// fails), as a healthy server answers each step in a moment even on a busy
// machine. VANTARO_TEST_LAUNCHER_PATIENCE_MS sets it.
int PatienceMs()
{
  const char* given = std::getenv("VANTARO_TEST_LAUNCHER_PATIENCE_MS");
  const long value = given ? std::strtol(given, nullptr, 10) : 0;
  return value > 0 && value < 3600000 ? static_cast<int>(value) : 30000;
}

long long NowMs()
{
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits until Fd has Events or the time till Deadline (NowMs) is over; the
// events it has, 0 when the time is over first.
short WaitFor(int Fd, short Events, long long Deadline)
{
  for (;;) {
    const long long left = Deadline - NowMs();
    pollfd watched{Fd, Events, 0};
    const int ready = ::poll(&watched, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready > 0)
      return watched.revents;
    if (ready == 0 || errno != EINTR)
      return 0;
  }
}

// A connection to the server at Path once it has greeted; NoServer when none
// listens there, ForeignServer when one of another user does, SilentServer
// when it neither takes the connection nor greets within the patience (a
// stopped server, or a full queue at the name), RefusingServer when it
// closes the connection first. A foreign server is never talked to: the case
// would go to it with its environment, streams and folder, and it could
// answer for the case that it passed; and nothing of the case goes to one
// that has not greeted, which could hold its streams while it is stopped.
int Connect(const std::string& Path)
{
  const int conn = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (conn < 0)
    return NoServer;
  const int patience = PatienceMs();
  const long long deadline = NowMs() + patience;
  // A connect to a listener whose queue is full waits for room as long as
  // the send time-out, and then fails with EAGAIN.
  const timeval wait{patience / 1000, (patience % 1000) * 1000};
  ::setsockopt(conn, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  sockaddr_un address;
  const socklen_t size = SocketAddress(Path, address);
  int connected = 0;
  while ((connected = ::connect(conn, reinterpret_cast<sockaddr*>(&address), size)) != 0 && errno == EINTR &&
         NowMs() < deadline) {
  }
  if (connected != 0) {
    const bool silent = errno == EAGAIN || errno == EINTR;
    ::close(conn);
    if (!silent)
      return NoServer;
    std::fprintf(stderr, "vantaro_test_launcher: the fork server at %s took no connection within %d ms: the case "
                 "runs without it\n", Path.c_str(), patience);
    return SilentServer;
  }
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
    std::fprintf(stderr, "vantaro_test_launcher: the fork server at %s is not of user %u: the case runs without it\n",
                 Path.c_str(), static_cast<unsigned>(::geteuid()));
    ::close(conn);
    return ForeignServer;
  }
  char hello[sizeof ForkHelloMagic] = {};
  ssize_t got = -1;
  if (WaitFor(conn, POLLIN, deadline) != 0)
    got = ::recv(conn, hello, sizeof hello, MSG_DONTWAIT);
  if (got < 0) {
    std::fprintf(stderr, "vantaro_test_launcher: the fork server at %s did not answer within %d ms: the case runs "
                 "without it\n", Path.c_str(), patience);
    ::close(conn);
    return SilentServer;
  }
  if (got != sizeof hello || std::memcmp(hello, ForkHelloMagic, sizeof hello) != 0) {
    ::close(conn);
    return RefusingServer;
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
  // The launcher holding the lock waits for a server a bounded time, so
  // this wait is bounded too; past the patience the case runs here.
  const long long deadline = NowMs() + 2LL * PatienceMs();
  while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || NowMs() >= deadline) {
      std::fprintf(stderr, "vantaro_test_launcher: the lock of %s was not free within %d ms: the case runs without "
                   "a fork server\n", Folder.c_str(), 2 * PatienceMs());
      ::close(folder);
      return SilentServer;
    }
    const timespec step{0, 10 * 1000 * 1000};
    ::nanosleep(&step, nullptr);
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

// The status of the case Child that the server on Conn runs: the server
// reports it when the case ends. A server that ends first, or that does not
// report within the patience after the case ended (a stopped one), fails
// the case saying why: its end is the server's to know. CaseEnded is a
// descriptor of the case's process (or below 0: none could be had), which
// this closes.
int WaitForCase(int Conn, pid_t Child, int CaseEnded, const std::string& Path)
{
  long long deadline = -1;
  for (;;) {
    pollfd watched[2] = {{Conn, POLLIN, 0}, {CaseEnded, POLLIN, 0}};
    const long long left = deadline < 0 ? -1 : std::max(0LL, deadline - NowMs());
    const int ready = ::poll(watched, CaseEnded >= 0 && deadline < 0 ? 2 : 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready > 0 && watched[0].revents != 0)
      break;
    if (ready > 0) {
      deadline = NowMs() + PatienceMs();
      continue;
    }
    std::fprintf(stderr, "vantaro_test_launcher: case %d ended, and the fork server at %s did not report its end "
                 "within %d ms: the case counts as failed\n", static_cast<int>(Child), Path.c_str(), PatienceMs());
    if (CaseEnded >= 0)
      ::close(CaseEnded);
    return 1 << 8;
  }
  if (CaseEnded >= 0)
    ::close(CaseEnded);
  int status = 0;
  ssize_t got = 0;
  while ((got = ::recv(Conn, &status, sizeof status, 0)) < 0 && errno == EINTR) {
  }
  if (got != sizeof status) {
    std::fprintf(stderr, "vantaro_test_launcher: the fork server ended before case %d did\n",
                 static_cast<int>(Child));
    return 1 << 8;
  }
  return status;
}

// Sends the case to the server at Path on Conn; true with its wait status
// when the server ran it, false when it took nothing (the caller runs the
// case). The case runs there only once the launcher has its process and
// says go: one not started within the patience is left, and runs here.
bool RunForked(int Conn, char** Arguments, int& Status, const std::string& Path)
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
  // A socket, not a pipe: a word to a fork that has gone fails without a
  // SIGPIPE, whose handling the case would otherwise inherit.
  int go[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, go) != 0)
    return false;
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int fds[ForkRequestDescriptors] = {0, 1, 2, folder, go[0]};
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
  ::close(go[0]);
  pid_t child = 0;
  ssize_t got = -1;
  if (sent && WaitFor(Conn, POLLIN, NowMs() + PatienceMs()) != 0)
    got = ::recv(Conn, &child, sizeof child, MSG_DONTWAIT);
  if (sent && got < 0)
    std::fprintf(stderr, "vantaro_test_launcher: the fork server at %s did not start the case within %d ms: the "
                 "case runs without it\n", Path.c_str(), PatienceMs());
  // Taken before the case may run, while its process waits for the word.
  const int caseEnded = got == sizeof child ? static_cast<int>(::syscall(SYS_pidfd_open, child, 0)) : -1;
  const char word = 1;
  if (!sent || got != sizeof child || ::send(go[1], &word, 1, MSG_NOSIGNAL) != 1) {
    // Closing the socket unsaid ends the fork, if there is one, unrun.
    ::close(go[1]);
    if (caseEnded >= 0)
      ::close(caseEnded);
    return false;
  }
  ::close(go[1]);
  // From here the case runs: the launcher waits for its end.
  Status = WaitForCase(Conn, child, caseEnded, Path);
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
  const bool ran = RunForked(conn, Arguments, Status, path);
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
