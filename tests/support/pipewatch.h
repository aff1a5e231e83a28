#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Vantaro::Tests {

// Watches a named pipe for a reader that opens it. Opening a pipe to read
// waits for a writer, so a reader that should have refused the pipe would
// hang the test instead of failing it. The watch stands in for the writer:
// it notices a reader waiting in its open, records it and lets it go with
// nothing to read, and the test ends saying so, however slow the machine.
// A path that is no named pipe is not watched.
class TPipeWatch
{
public:
  explicit TPipeWatch(const QString& Path) : FPath(QFile::encodeName(Path))
  {
    struct stat Status;
    if (::lstat(FPath.constData(), &Status) == 0 && S_ISFIFO(Status.st_mode))
      FThread = std::thread([this] { Run(); });
  }
  ~TPipeWatch()
  {
    FStop = true;
    if (FThread.joinable())
      FThread.join();
  }
  TPipeWatch(const TPipeWatch&) = delete;
  TPipeWatch& operator=(const TPipeWatch&) = delete;

  // Whether a reader opened the pipe while it was watched.
  bool Opened() const { return FOpened; }

private:
  void Run()
  {
    while (!FStop) {
      // A write end opens without waiting only while a reader has the pipe
      // open; closed at once, it leaves the reader at the end of the data.
      const int Fd = ::open(FPath.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (Fd >= 0) {
        FOpened = true;
        ::close(Fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  const QByteArray FPath;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FOpened{false};
  std::thread FThread;
};

} // namespace Vantaro::Tests
