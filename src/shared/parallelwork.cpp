/*
 * Spreads indexed calls over threads through one shared atomic counter, from which the caller and
 * its helpers each claim the next index.
 */
#include "shared/parallelwork.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Vantaro::Shared {

int TParallelWork::CoreCount()
{
  // hardware_concurrency returns 0 when the number is unknown.
  return std::max(1, int(std::thread::hardware_concurrency()));
}

void TParallelWork::For(int Count, int Threads, const std::function<void(int Index)>& Work)
{
  // Count 3 with Threads 8 gives 3, the caller and two helpers; Count 0 gives 1, as clamp needs an
  // upper bound not below its lower one.
  const int Used = std::clamp(Threads, 1, std::max(Count, 1));
  if (Used == 1) {
    for (int Index = 0; Index < Count; ++Index)
      Work(Index);
    return;
  }
  std::atomic<int> Next{0};
  const auto Take = [&] {
    for (int Index = Next.fetch_add(1); Index < Count; Index = Next.fetch_add(1))
      Work(Index);
  };
  std::vector<std::thread> Helpers;
  Helpers.reserve(size_t(Used - 1));
  for (int I = 1; I < Used; ++I)
    Helpers.emplace_back(Take);
  Take();
  // The helpers use Next and Work by reference, so they must end before this call returns.
  for (std::thread& Helper : Helpers)
    Helper.join();
}

} // namespace Vantaro::Shared
