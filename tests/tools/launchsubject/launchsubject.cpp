// The test program of tests/tools/launcher_test.py: its cases report what
// their process was given, or end the way the test asks, so that a case run
// through the test launcher can be compared with the same case run alone.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace OWN {

// Raised by a case; a later case must never see it raised.
int Marks = 0;

// The descriptors open in this process, as /proc lists them.
std::string Descriptors()
{
  std::string open;
  if (DIR* listed = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(listed))
      if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != ::dirfd(listed))
        open += std::string(open.empty() ? "" : " ") + entry->d_name;
    ::closedir(listed);
  }
  return open;
}

std::string Variable(const char* Name)
{
  const char* value = std::getenv(Name);
  return value ? value : "(unset)";
}

} // namespace OWN
} // namespace

TEST(Subject, Reports)
{
  char folder[PATH_MAX] = {};
  char exe[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  std::string line;
  std::getline(std::cin, line);
  std::cout << "folder=" << (::getcwd(folder, sizeof folder) ? folder : "?") << "\n"
            << "value=" << OWN::Variable("SUBJECT_VALUE") << "\n"
            << "mark=" << OWN::Variable("SUBJECT_MARK") << " marks=" << OWN::Marks << "\n"
            << "umask=" << mask << " files=" << files.rlim_cur << "\n"
            << "input=" << line << "\n"
            << "exe=" << std::string(exe, length > 0 ? length : 0) << "\n"
            << "descriptors=" << OWN::Descriptors() << "\n"
            << "parent=" << ::getppid() << "\n";
  std::cerr << "a line on standard error\n";
  ++OWN::Marks;
  ::setenv("SUBJECT_MARK", "raised", 1);
}

TEST(Subject, Ends)
{
  const std::string how = OWN::Variable("SUBJECT_END");
  const int number = std::atoi(OWN::Variable("SUBJECT_NUMBER").c_str());
  if (how == "exit")
    std::exit(number);
  if (how == "signal")
    ::raise(number);
  if (how == "fail")
    FAIL() << "failed as asked";
  if (how == "hang") {
    // A process of its own beside the case, as a test's helper would be.
    const pid_t helper = ::fork();
    if (helper == 0) {
      ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::cout << "case=" << ::getpid() << "\nhelper=" << helper << std::endl;
    ::sleep(600);
  }
}
