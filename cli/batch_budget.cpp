#include "cli/batch_budget.h"

namespace pixmuta::cli {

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

void MemoryBudget::Release(std::uint64_t bytes) {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    held_ -= bytes;
  }
  changed_.notify_all();
}

}  // namespace pixmuta::cli
