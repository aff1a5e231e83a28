// The test program of tests/tools/launcher_test.py: its cases report what
// their process was given, or end the way the test asks, so that a case run
// through the test launcher can be compared with the same case run alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits.h>
#include <sched.h>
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

// Every resource limit, the nice level, the processors it may run on and
// the signals it ignores and blocks: what exec keeps of the process that
// started it.
std::string Inherited()
{
  std::string text;
  for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
    rlimit limit{};
    ::getrlimit(resource, &limit);
    text += "limit" + std::to_string(resource) + "=" + std::to_string(limit.rlim_cur) + "/" +
            std::to_string(limit.rlim_max) + "\n";
  }
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0);
  text += "nice=" + (errno ? std::string("?") : std::to_string(nice)) + "\ncpus=";
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  ::sched_getaffinity(0, sizeof cpus, &cpus);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &cpus))
      text += std::to_string(cpu) + " ";
  sigset_t blocked;
  ::sigprocmask(SIG_SETMASK, nullptr, &blocked);
  std::string ignored, held;
  for (int signal = 1; signal <= 64; ++signal) {
    struct sigaction action{};
    if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      ignored += std::to_string(signal) + " ";
    if (sigismember(&blocked, signal) == 1)
      held += std::to_string(signal) + " ";
  }
  return text + "\nignored=" + ignored + "\nblocked=" + held + "\n";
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
            << OWN::Inherited()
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
  if (how == "stop-server") {
    // Passes after it stopped the fork server it runs under, which then
    // cannot report its end; alone, its parent is no such server.
    const pid_t parent = ::getppid();
    std::cout << "parent=" << parent << std::endl;
    char own[PATH_MAX] = {}, parents[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(parent) + "/exe";
    if (::readlink("/proc/self/exe", own, sizeof own - 1) > 0 &&
        ::readlink(link.c_str(), parents, sizeof parents - 1) > 0 && std::string(own) == parents)
      ::kill(parent, SIGSTOP);
  }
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
