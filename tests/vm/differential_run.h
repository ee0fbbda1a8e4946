#pragma once
// Running the same codes on two copies of one machine, one copy through RunCode and the
// other through PrepareCode and RunPrepared (and, when a result is asked for, a third
// through RunPreparedNumber), and saying what differed.

#include <functional>
#include <string>
#include <vector>

#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::vm::test {

struct DiffCase {
  // Run in this order in every pass, as a filter runs its three channels for each pixel.
  std::vector<const ExecCode*> codes;
  int passes = 3;
  bool withReader = true;
  bool withResult = true;
  // Called on both machines before each pass (for instance to set the pixel's variables).
  std::function<void(Machine&, int pass)> beforePass;
};

struct DiffOutcome {
  // Empty when every run agreed: success flag, message, result, pixel reads and the whole
  // machine after each run.
  std::string mismatch;
  // The message of every run of the reference that failed.
  std::vector<std::string> failures;
  int runs = 0;
};

DiffOutcome RunBothWays(const Machine& start, const DiffCase& diffCase);

}  // namespace pixmuta::vm::test
