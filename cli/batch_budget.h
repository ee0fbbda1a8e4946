#pragma once
// One memory budget shared by the jobs of a batch: a job reserves what its image will take
// before it opens it, and waits while that does not fit beside what the running jobs hold.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace pixmuta::cli {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::uint64_t total) : total_(total) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // Waits until bytes fit beside what is held, then holds them. A reservation larger than
  // the whole budget waits until nothing is held, and then runs alone. Reservations are
  // granted in the order they are asked for, so that a large one is not passed over for
  // ever by smaller ones behind it.
  void Reserve(std::uint64_t bytes);
  // Gives back bytes held by an earlier Reserve.
  void Release(std::uint64_t bytes);

  std::uint64_t total() const { return total_; }

 private:
  const std::uint64_t total_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::uint64_t held_ = 0;
  std::uint64_t nextTicket_ = 0;  // the turn of the next Reserve to begin
  std::uint64_t serving_ = 0;     // the turn that may be granted next
};

// What one job holds of a budget, given back when it goes (on finish, failure or exception).
class MemoryReservation {
 public:
  MemoryReservation(MemoryBudget& budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {
    budget_.Reserve(bytes_);
  }
  ~MemoryReservation() { budget_.Release(bytes_); }
  MemoryReservation(const MemoryReservation&) = delete;
  MemoryReservation& operator=(const MemoryReservation&) = delete;

 private:
  MemoryBudget& budget_;
  const std::uint64_t bytes_;
};

}  // namespace pixmuta::cli
