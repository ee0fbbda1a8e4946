#include "filter/thread_count.h"

#include <algorithm>

#include "filter/usable_cpus.h"

namespace pixmuta::filter {

int ResolveThreadCount(int requested) {
  if (requested > 0) return std::min(requested, kMaxThreads);
  return std::min(UsableCpuCount(), kMaxThreads);
}

}  // namespace pixmuta::filter
