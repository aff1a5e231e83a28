// Test programs started through the test launcher (tests/support/testlauncher.cpp):
// CTest starts a test case as `vantaro_test_launcher PROGRAM ARGUMENTS...`. The
// launcher hands the case to a fork server, a copy of PROGRAM that has been
// loaded once and waits before its first test; the server forks, and the child
// runs the case as a process of its own, given what exec would have given it
// in the launcher's place: the arguments, environment, working folder,
// standard streams, umask, every resource limit, nice level, processor
// affinity, ignored and blocked signals. A user's `ulimit`, `nice` or
// `taskset` on CTest so holds for the case. A case still sees nothing another
// one left behind (each child starts from the state before any test ran), but
// no longer pays for the dynamic loader: an environment test program loads
// some hundred libraries with 600,000 relocations, and the loader took more
// processor time than most cases.
//
// The server listens in a folder only its user can enter, and the launcher
// talks only to a server of its own user: another user who takes the name
// first would otherwise receive the case's environment, streams and folder,
// and could answer for the case that it passed.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace Vantaro::Tests {

// The environment variable through which the launcher gives a server its
// listening socket (the descriptor's number).
inline constexpr const char* ForkServerVariable = "VANTARO_TEST_FORK_SERVER";

// The folder of the fork servers of the user User: vantaro-test-forks-<user>
// in the folder for temporary files (TMPDIR, else /tmp). Anyone may create a
// name there first; the launcher takes the folder only when it is its user's
// alone (OwnForkServerFolder).
inline std::string ForkServerFolder(unsigned User)
{
  const char* temporary = std::getenv("TMPDIR");
  std::string folder = temporary && temporary[0] == '/' ? temporary : "/tmp";
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return (folder == "/" ? "" : folder) + "/vantaro-test-forks-" + std::to_string(User);
}

// The socket of the fork server of the program file Program for the user
// User: named by the file's identity, so a rebuilt program never gets the
// children of its old server. Empty when the path does not fit a socket
// address (then there is no server: a name cut short could name the server
// of another identity).
inline std::string ForkServerPath(const struct stat& Program, unsigned User)
{
  char name[96];
  std::snprintf(name, sizeof name, "/%llx-%llx-%llx-%llx.%lx", static_cast<unsigned long long>(Program.st_dev),
                static_cast<unsigned long long>(Program.st_ino), static_cast<unsigned long long>(Program.st_size),
                static_cast<unsigned long long>(Program.st_mtim.tv_sec), static_cast<long>(Program.st_mtim.tv_nsec));
  std::string path = ForkServerFolder(User) + name;
  return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

// Whether Folder is a folder only User can enter, creating it so when it is
// missing: a folder itself (not a link to one), owned by User, that neither
// its group nor others may enter, read or write. Otherwise false, and Why
// says what it is.
inline bool OwnForkServerFolder(const std::string& Folder, unsigned User, std::string& Why)
{
  if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Why = "cannot be created";
    return false;
  }
  struct stat found{};
  if (::lstat(Folder.c_str(), &found) != 0) {
    Why = "cannot be read";
    return false;
  }
  if (!S_ISDIR(found.st_mode) || found.st_uid != User || (found.st_mode & 077) != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "is %s of user %u with mode %03o",
                  S_ISDIR(found.st_mode) ? "a folder" : "no folder", static_cast<unsigned>(found.st_uid),
                  static_cast<unsigned>(found.st_mode & 07777));
    Why = text;
    return false;
  }
  return true;
}

// Closes every descriptor from First on: what a forked case or a started
// server must not hold (another case's connection, the listening socket).
// Where the system has no close_range, the descriptors /proc lists.
inline void CloseDescriptorsFrom(int First)
{
  if (::close_range(static_cast<unsigned>(First), ~0U, 0) == 0)
    return;
  std::vector<int> open;
  if (DIR* listed = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(listed)) {
      const int fd = std::atoi(entry->d_name);
      if (entry->d_name[0] != '.' && fd >= First && fd != ::dirfd(listed))
        open.push_back(fd);
    }
    ::closedir(listed);
  }
  for (const int fd : open)
    ::close(fd);
}

// What a server sends first on each connection of its own user, before it
// reads the request: a launcher sends the case's streams only to a server
// that answers, so a stopped server never holds them.
inline constexpr char ForkHelloMagic[4] = {'V', 'T', 'F', 'H'};

// The request's fixed part, before the arguments and environment strings;
// with it come five descriptors: standard input, output, error, the working
// folder and the launcher's go-ahead socket. The forked case waits on that
// socket after it has taken the launcher's place and runs only on the
// launcher's byte: a launcher that gave up on the server (and runs the case
// itself) closes its end, and the fork ends without running the case. The
// rest is what exec keeps of the launcher's process.
struct TForkRequestHead
{
  char Magic[4];
  unsigned Umask;
  int Nice;
  unsigned long long Limits[RLIM_NLIMITS][2]; // soft and hard, by resource
  unsigned long long IgnoredSignals;          // bit N-1 for signal N
  unsigned long long BlockedSignals;
  cpu_set_t Affinity;
  unsigned Arguments;
  unsigned Variables;
};
inline constexpr char ForkRequestMagic[4] = {'V', 'T', 'F', '3'};
inline constexpr int ForkRequestDescriptors = 5;

// Serves forks when the launcher started this program as a server, and
// returns in each forked child with Argc and Argv the launcher's; returns at
// once, changing nothing, when not started so.
void ServeForksWhenAsked(int& Argc, char**& Argv);

} // namespace Vantaro::Tests
