#pragma once

#include <unistd.h>

namespace Vantaro::Shared {

// An open file handle of the system, closed with its object: the doors hold
// every file and folder they judged by one of these, so that what they
// decided on is what they read, copy or write.
class TFileHandle
{
public:
  explicit TFileHandle(int Fd = -1) : FFd(Fd) {}
  ~TFileHandle() { Reset(-1); }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Get() const { return FFd; }
  int Release()
  {
    const int Fd = FFd;
    FFd = -1;
    return Fd;
  }
  void Reset(int Fd)
  {
    if (FFd >= 0)
      ::close(FFd);
    FFd = Fd;
  }

private:
  int FFd;
};

} // namespace Vantaro::Shared
