#pragma once
// A request to stop an evaluation under way. A machine may carry the running flag of the
// run it evaluates for (Machine::running); once the flag is cleared, the interpreter, the
// prepared executor and the block form end the evaluation at their next look at it, so
// that Stop is seen within milliseconds even in an evaluation that would go on to the step
// limit. The evaluation fails with "実行を中止しました" (FailStopped, vm/error_text.h).

#include <atomic>

#include "vm/machine.h"

namespace pixmuta::vm {

// Steps between two looks at the flag: after every kStopCheckSteps-th step of a run. The
// slowest steps (a removal from a 200-byte text) take microseconds, so a look comes every
// few milliseconds at most, and its cost is lost among a thousand steps.
constexpr long kStopCheckSteps = 1024;

inline bool StopRequested(const Machine& machine) {
  return machine.running != nullptr && !machine.running->load(std::memory_order_relaxed);
}

// Gives a machine a run's flag for the time of the scope, then the one it had before.
class RunningFlagScope {
 public:
  RunningFlagScope(Machine& machine, const std::atomic<bool>& running)
      : machine_(machine), before_(machine.running) {
    machine.running = &running;
  }
  ~RunningFlagScope() { machine_.running = before_; }
  RunningFlagScope(const RunningFlagScope&) = delete;
  RunningFlagScope& operator=(const RunningFlagScope&) = delete;

 private:
  Machine& machine_;
  const std::atomic<bool>* before_;
};

}  // namespace pixmuta::vm
