#pragma once

#include <functional>

namespace Vantaro::Shared {

// Work spread over the processor's cores: the compiler's units, its view
// files and its icon and splash sets. Stateless.
class TParallelWork
{
public:
  TParallelWork() = delete;

  // The number of threads that "all cores" means here (at least 1).
  static int CoreCount();
  // Runs Work(0) ... Work(Count - 1), each once, on up to Threads threads,
  // the calling thread among them, and returns when every call has
  // returned. Items are taken in index order as threads become free, so a
  // call must not depend on another one having run. With Threads 1 (or one
  // item) every call runs on the calling thread, in order. Work must not
  // throw: each call keeps its own failure for the caller to report.
  static void For(int Count, int Threads, const std::function<void(int Index)>& Work);
};

} // namespace Vantaro::Shared
