/*
 * Settles a requested thread count into 1..kMaxThreads.
 */
#include "filter/thread_count.h"

#include <algorithm>
#include <thread>

namespace pixmuta::filter {

int ResolveThreadCount(int requested) {
  if (requested > 0) return std::min(requested, kMaxThreads);
  // May be 0 when the core count is unknown.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min(cores, unsigned(kMaxThreads))) : 1;
}

}  // namespace pixmuta::filter
