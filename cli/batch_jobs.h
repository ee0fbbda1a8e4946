#pragma once
// The jobs of a batch: threads that each take the next file in turn, hold the memory the
// file needs from the batch's one budget while they work on it, and give it back after.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace pixmuta::cli {

// One memory budget shared by the jobs of a batch: a job reserves what its image will take
// before it opens it, and waits while that does not fit beside what the running jobs hold.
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
  // How many reservations have been asked for and not yet granted.
  std::uint64_t waiting() const;

 private:
  const std::uint64_t total_;
  mutable std::mutex lock_;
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

// Runs work(file, worker) for every file from 0 to count - 1, on up to jobs threads (the
// calling one among them; fewer when the system starts no more), worker telling which
// thread of 0 to jobs - 1 runs it. Each thread takes the next file, reserves need(file)
// bytes of budget (waiting until they fit, see MemoryBudget) and holds them until work
// returns or throws. Returns when every file is done.
void RunBatchJobs(std::size_t count, int jobs, MemoryBudget& budget,
                  const std::function<std::uint64_t(std::size_t file)>& need,
                  const std::function<void(std::size_t file, int worker)>& work);

}  // namespace pixmuta::cli
