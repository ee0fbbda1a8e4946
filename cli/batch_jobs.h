#pragma once
// The jobs of a batch: threads that each take the next file in turn, hold the memory the
// file needs from the batch's one budget while they work on it, and give it back after.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "cli/batch_budget.h"

namespace pixmuta::cli {

// Runs work(file, worker) for every file from 0 to count - 1, on up to jobs threads (the
// calling one among them; fewer when the system starts no more), worker telling which
// thread of 0 to jobs - 1 runs it. Each thread takes the next file, reserves need(file)
// bytes of budget (waiting until they fit, see MemoryBudget) and holds them until work
// returns or throws. Returns when every file is done.
void RunBatchJobs(std::size_t count, int jobs, MemoryBudget& budget,
                  const std::function<std::uint64_t(std::size_t file)>& need,
                  const std::function<void(std::size_t file, int worker)>& work);

}  // namespace pixmuta::cli
