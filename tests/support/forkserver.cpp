// The fork server of a test program (see forkserver.h).
#include "support/forkserver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Vantaro::Tests {
namespace {
namespace OWN {

// A server with no case running ends after this long without a request: the
// launcher starts a new one when it finds none.
constexpr int IdleMs = 30000;

struct TRequest
{
  TForkRequestHead Head{};
  std::vector<std::string> Arguments;
  std::vector<std::string> Variables;
  int Fds[ForkRequestDescriptors] = {-1, -1, -1, -1, -1};
  pid_t Launcher = 0;
};

// How each signal was handled when this program started, before it began to
// serve: a forked case gets back a handler the program set up before main
// where the launcher does not ignore the signal.
struct sigaction StartActions[65];

std::string SocketPath(int Sock)
{
  sockaddr_un address{};
  socklen_t size = sizeof address;
  if (::getsockname(Sock, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sun_family != AF_UNIX ||
      size <= offsetof(sockaddr_un, sun_path) + 1 || address.sun_path[0] == '\0')
    return {};
  return std::string(address.sun_path, ::strnlen(address.sun_path, size - offsetof(sockaddr_un, sun_path)));
}

// Removes this server's socket and ends, holding the lock of its folder as
// a launcher that starts a server does: the name is never removed from
// under a server another launcher started there.
[[noreturn]] void LeaveName(const std::string& Path)
{
  const int folder = ::open(Path.substr(0, Path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0 && ::flock(folder, LOCK_EX) == 0)
    ::unlink(Path.c_str());
  _exit(0);
}

int ThreadCount()
{
  int count = 0;
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(tasks))
      count += entry->d_name[0] != '.';
    ::closedir(tasks);
  }
  return count;
}

void CloseAll(int (&Fds)[ForkRequestDescriptors])
{
  for (int& fd : Fds) {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
}

// The arguments and environment strings of a request's Body after its head;
// false when the body does not hold as many as its head says.
bool ReadStrings(const std::vector<char>& Body, TRequest& Request)
{
  std::memcpy(&Request.Head, Body.data(), sizeof Request.Head);
  if (std::memcmp(Request.Head.Magic, ForkRequestMagic, sizeof ForkRequestMagic) != 0)
    return false;
  size_t at = sizeof Request.Head;
  const size_t strings = size_t{Request.Head.Arguments} + Request.Head.Variables;
  for (size_t i = 0; i < strings; ++i) {
    const void* end = at < Body.size() ? std::memchr(Body.data() + at, '\0', Body.size() - at) : nullptr;
    if (!end)
      return false;
    std::string text(static_cast<const char*>(Body.data() + at), static_cast<const char*>(end));
    at += text.size() + 1;
    (i < Request.Head.Arguments ? Request.Arguments : Request.Variables).push_back(std::move(text));
  }
  return !Request.Arguments.empty();
}

// Greets the launcher on Conn and reads its request; false when it is not
// one (then the launcher, finding the connection closed, runs the case
// itself). Only a launcher of this server's own user is answered.
bool Receive(int Conn, TRequest& Request)
{
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(Conn, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
    return false;
  Request.Launcher = peer.pid;
  if (::send(Conn, ForkHelloMagic, sizeof ForkHelloMagic, MSG_NOSIGNAL) != sizeof ForkHelloMagic)
    return false;
  const timeval wait{5, 0};
  ::setsockopt(Conn, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  const ssize_t length = ::recv(Conn, nullptr, 0, MSG_PEEK | MSG_TRUNC);
  if (length < static_cast<ssize_t>(sizeof(TForkRequestHead)))
    return false;
  std::vector<char> body(static_cast<size_t>(length));
  iovec part{body.data(), body.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof Request.Fds)];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  if (::recvmsg(Conn, &message, MSG_CMSG_CLOEXEC) != length)
    return false;
  const cmsghdr* rights = CMSG_FIRSTHDR(&message);
  if (!rights || rights->cmsg_level != SOL_SOCKET || rights->cmsg_type != SCM_RIGHTS)
    return false;
  const size_t received = (rights->cmsg_len - CMSG_LEN(0)) / sizeof(int);
  std::memcpy(Request.Fds, CMSG_DATA(rights), std::min(received, size_t{ForkRequestDescriptors}) * sizeof(int));
  if (received == ForkRequestDescriptors && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) &&
      ReadStrings(body, Request))
    return true;
  CloseAll(Request.Fds);
  return false;
}

// Moves this process into the control groups of the launcher, so that what
// the case spends counts where the launcher's does (a CI job's accounting,
// bench/suite/testcpu.py). Where a group cannot be joined the case runs on.
void JoinGroupsOf(pid_t Launcher)
{
  std::ifstream groups("/proc/" + std::to_string(Launcher) + "/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    const size_t first = line.find(':');
    const size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
      continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    std::vector<std::string> folders;
    if (controllers.empty()) {
      folders = {"/sys/fs/cgroup/unified" + path, "/sys/fs/cgroup" + path};
    } else {
      const std::string name =
          controllers.rfind("name=", 0) == 0 ? controllers.substr(5) : controllers;
      folders.push_back("/sys/fs/cgroup/" + name + path);
      std::istringstream each(name);
      std::string one;
      while (std::getline(each, one, ','))
        folders.push_back("/sys/fs/cgroup/" + one + path);
    }
    for (const std::string& folder : folders) {
      const int procs = ::open((folder + "/cgroup.procs").c_str(), O_WRONLY | O_CLOEXEC);
      if (procs < 0)
        continue;
      const bool joined = ::write(procs, "0", 1) == 1;
      ::close(procs);
      if (joined)
        break;
    }
  }
}

// In the forked child: takes what exec would have kept of the launcher's
// process, and says on Ready whether it could; false when it could not
// (a limit, nice level or affinity the launcher has and this process may not
// take: then the launcher runs the case itself).
bool TakeTheLaunchersPlace(const TRequest& Request, int Ready)
{
  const TForkRequestHead& head = Request.Head;
  for (int stream = 0; stream < 3; ++stream)
    ::dup2(Request.Fds[stream], stream);
  if (::fchdir(Request.Fds[3]) != 0)
    return false;
  ::setsid();
  ::umask(static_cast<mode_t>(head.Umask));
  JoinGroupsOf(Request.Launcher);
  for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
    const rlimit limit{static_cast<rlim_t>(head.Limits[resource][0]), static_cast<rlim_t>(head.Limits[resource][1])};
    if (::setrlimit(resource, &limit) != 0)
      return false;
  }
  errno = 0;
  if (::getpriority(PRIO_PROCESS, 0) != head.Nice && ::setpriority(PRIO_PROCESS, 0, head.Nice) != 0)
    return false;
  if (::sched_setaffinity(0, sizeof head.Affinity, &head.Affinity) != 0)
    return false;
  for (int signal = 1; signal <= 64; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP)
      continue;
    struct sigaction action = StartActions[signal];
    if (head.IgnoredSignals & (1ULL << (signal - 1))) {
      action = {};
      action.sa_handler = SIG_IGN;
    } else if (!(action.sa_flags & SA_SIGINFO) && (action.sa_handler == SIG_IGN || action.sa_handler == SIG_DFL)) {
      action = {};
      action.sa_handler = SIG_DFL;
    }
    ::sigaction(signal, &action, nullptr);
  }
  const char ready = 1;
  return ::write(Ready, &ready, 1) == 1;
}

// In the forked child: becomes the launcher's process, as exec would have
// made it, and returns the arguments for main once the launcher says go;
// ends the child when it cannot, or when the launcher closed its go-ahead
// socket without a word (it gave up on this server and runs the case itself).
void BecomeTheCase(const TRequest& Request, int Ready, int& Argc, char**& Argv)
{
  if (!TakeTheLaunchersPlace(Request, Ready))
    _exit(127);
  char go = 0;
  ssize_t got = 0;
  while ((got = ::read(Request.Fds[4], &go, 1)) < 0 && errno == EINTR) {
  }
  if (got != 1)
    _exit(127);
  CloseDescriptorsFrom(3);
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal = 1; signal <= 64; ++signal)
    if (Request.Head.BlockedSignals & (1ULL << (signal - 1)))
      sigaddset(&blocked, signal);
  ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
  ::clearenv();
  for (const std::string& variable : Request.Variables)
    ::putenv(::strdup(variable.c_str()));
  ::tzset();
  Argc = static_cast<int>(Request.Arguments.size());
  Argv = new char*[Request.Arguments.size() + 1];
  for (size_t i = 0; i < Request.Arguments.size(); ++i)
    Argv[i] = ::strdup(Request.Arguments[i].c_str());
  Argv[Request.Arguments.size()] = nullptr;
}

} // namespace OWN
} // namespace

void ServeForksWhenAsked(int& Argc, char**& Argv)
{
  const char* given = std::getenv(ForkServerVariable);
  if (!given)
    return;
  const int listener = std::atoi(given);
  const std::string path = listener >= 3 ? OWN::SocketPath(listener) : std::string();
  if (path.empty())
    _exit(0);
  struct stat self{};
  // Serves only under the name of the file it was started from: a program
  // rebuilt meanwhile leaves its launchers to start their own server.
  if (::stat("/proc/self/exe", &self) != 0 || path != ForkServerPath(self, ::geteuid()) || ::chdir("/") != 0)
    OWN::LeaveName(path);
  ::fcntl(listener, F_SETFD, FD_CLOEXEC);
  for (int signal = 1; signal <= 64; ++signal)
    ::sigaction(signal, nullptr, &OWN::StartActions[signal]);
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t children;
  sigemptyset(&children);
  sigaddset(&children, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &children, nullptr);
  const int ended = ::signalfd(-1, &children, SFD_CLOEXEC | SFD_NONBLOCK);
  // Forking is sound only from a process of one thread; a program whose
  // libraries start threads before main refuses every request, and its
  // launchers run their cases themselves.
  const bool forkable = ended >= 0 && OWN::ThreadCount() == 1;
  // The cases running, by process, with their launchers' connections. A
  // launcher ended from outside (CTest's timeout, a user's Ctrl+C) closes
  // its end: its case, and everything the case started, ends with it, as
  // it would end a case it ran itself.
  std::map<pid_t, int> running;
  for (;;) {
    std::vector<pollfd> watched = {{listener, POLLIN, 0}, {ended, POLLIN, 0}};
    for (const auto& [child, conn] : running)
      watched.push_back({conn, POLLRDHUP, 0});
    const int ready = ::poll(watched.data(), watched.size(), running.empty() ? OWN::IdleMs : -1);
    if (ready == 0)
      OWN::LeaveName(path);
    if (ready < 0)
      continue;
    size_t at = 2;
    for (auto& [child, conn] : running) {
      if (watched[at++].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        ::close(conn);
        conn = -1;
      }
    }
    if (watched[1].revents & POLLIN) {
      signalfd_siginfo info;
      while (::read(ended, &info, sizeof info) == sizeof info) {
      }
      int status = 0;
      pid_t child = 0;
      while ((child = ::waitpid(-1, &status, WNOHANG)) > 0) {
        const auto found = running.find(child);
        if (found == running.end())
          continue;
        if (found->second >= 0) {
          ::send(found->second, &status, sizeof status, MSG_NOSIGNAL);
          ::close(found->second);
        }
        running.erase(found);
      }
    }
    if (!(watched[0].revents & POLLIN))
      continue;
    const int conn = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0)
      continue;
    OWN::TRequest request;
    if (!forkable || !OWN::Receive(conn, request)) {
      ::close(conn);
      continue;
    }
    // The child says on this pipe whether it took the launcher's place; one
    // that could not ends, and the launcher, finding its connection closed,
    // runs the case itself.
    int taken[2];
    if (::pipe2(taken, O_CLOEXEC) != 0) {
      OWN::CloseAll(request.Fds);
      ::close(conn);
      continue;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      OWN::BecomeTheCase(request, taken[1], Argc, Argv);
      return;
    }
    ::close(taken[1]);
    OWN::CloseAll(request.Fds);
    char took = 0;
    ssize_t got = 0;
    if (child > 0)
      while ((got = ::read(taken[0], &took, 1)) < 0 && errno == EINTR) {
      }
    ::close(taken[0]);
    if (child < 0 || got != 1 || ::send(conn, &child, sizeof child, MSG_NOSIGNAL) != sizeof child) {
      // A child its launcher will never tell to go: it ends at once.
      if (child > 0)
        ::kill(child, SIGKILL);
      ::close(conn);
      continue;
    }
    running[child] = conn;
  }
}

} // namespace Vantaro::Tests
