
#include "cli/batch_jobs.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace pixmuta::cli {

void RunBatchJobs(std::size_t count, int jobs, MemoryBudget& budget,
                  const std::function<std::uint64_t(std::size_t file)>& need,
                  const std::function<void(std::size_t file, int worker)>& work) {
  std::atomic<std::size_t> next{0};
  auto job = [&](int worker) {
    for (std::size_t file = next++; file < count; file = next++) {
      const MemoryReservation reservation(budget, need(file));
      work(file, worker);
    }
  };
  std::vector<std::thread> workers;
  for (int worker = 1; worker < std::max(jobs, 1); ++worker) {
    try {
      workers.emplace_back(job, worker);
    } catch (const std::system_error&) {
      break;  // fewer threads: the others take the files
    }
  }
  job(0);
  for (std::thread& worker : workers) worker.join();
}

void MemoryBudget::Reserve(std::uint64_t bytes) {
  std::unique_lock<std::mutex> lock(lock_);
  const std::uint64_t ticket = nextTicket_++;
  changed_.wait(lock, [&] {
    return ticket == serving_ && (held_ == 0 || (held_ <= total_ && bytes <= total_ - held_));
  });
  held_ += bytes;
  ++serving_;
  lock.unlock();
  changed_.notify_all();  // the next turn may fit as well
}

std::uint64_t MemoryBudget::waiting() const {
  const std::lock_guard<std::mutex> lock(lock_);
  return nextTicket_ - serving_;
}

void MemoryBudget::Release(std::uint64_t bytes) {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    held_ -= bytes;
  }
  changed_.notify_all();
}

}  // namespace pixmuta::cli
