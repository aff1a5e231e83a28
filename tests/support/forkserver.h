// Test programs started through the test launcher (tests/support/testlauncher.cpp):
// CTest starts a test case as `vantaro_test_launcher PROGRAM ARGUMENTS...`. The
// launcher hands the case to a fork server, a copy of PROGRAM that has been
// loaded once and waits before its first test; the server forks, and the child
// runs the case as a process of its own, with the launcher's arguments,
// environment, working folder, standard streams, umask and open-files limit.
// A case so still sees nothing another one left behind (each child starts from
// the state before any test ran), but no longer pays for the dynamic loader:
// an environment test program loads some hundred libraries with 600,000
// relocations, and the loader took more processor time than most cases.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace Vantaro::Tests {

// The environment variable through which the launcher gives a server its
// listening socket (the descriptor's number).
inline constexpr const char* ForkServerVariable = "VANTARO_TEST_FORK_SERVER";

// The name of the fork server of the program file Program for the user User
// (an abstract socket): the file's identity, so a rebuilt program never gets
// the children of its old server. At most what a socket address holds, so
// that the launcher and the server, which reads it back from its socket,
// name the same one.
inline std::string ForkServerName(const struct stat& Program, unsigned User)
{
  char name[sizeof(sockaddr_un::sun_path) - 1];
  const int length = std::snprintf(name, sizeof name, "vantaro-test-forks/%x/%llx-%llx-%llx-%llx.%lx", User,
                                   static_cast<unsigned long long>(Program.st_dev),
                                   static_cast<unsigned long long>(Program.st_ino),
                                   static_cast<unsigned long long>(Program.st_size),
                                   static_cast<unsigned long long>(Program.st_mtim.tv_sec),
                                   static_cast<long>(Program.st_mtim.tv_nsec));
  return std::string(name, std::min<size_t>(static_cast<size_t>(std::max(length, 0)), sizeof name - 1));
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

// The request's fixed part, before the arguments and environment strings;
// with it come four descriptors: standard input, output, error and the
// working folder.
struct TForkRequestHead
{
  char Magic[4];
  unsigned Umask;
  unsigned long long FilesSoft;
  unsigned long long FilesHard;
  unsigned Arguments;
  unsigned Variables;
};
inline constexpr char ForkRequestMagic[4] = {'V', 'T', 'F', '1'};

// Serves forks when the launcher started this program as a server, and
// returns in each forked child with Argc and Argv the launcher's; returns at
// once, changing nothing, when not started so.
void ServeForksWhenAsked(int& Argc, char**& Argv);

} // namespace Vantaro::Tests
