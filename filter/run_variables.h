#pragma once
// The eleven numeric variables the filter run assigns, resolved once per run to the table
// entries that assigning them by name would find or create, so that each pixel stores its
// values directly.

#include "filter/pixel_independence.h"
#include "filter/run_failures.h"
#include "vm/machine.h"

namespace pixmuta::filter {

struct RunVariables {
  double* width = nullptr;
  double* height = nullptr;
  double* left = nullptr;
  double* right = nullptr;
  double* top = nullptr;
  double* bottom = nullptr;
  double* x = nullptr;
  double* y = nullptr;
  double* r = nullptr;
  double* g = nullptr;
  double* b = nullptr;
  // Where a name that cannot be a numeric variable (the table is full, or the name belongs
  // to another class) points, so its assignments go nowhere, as a failed definition would.
  double scratch = 0.0;
  // Where the run tells which pixels failed; none by default.
  RunFailures* failures = nullptr;

  RunVariables() = default;
  RunVariables(const RunVariables&) = delete;
  RunVariables& operator=(const RunVariables&) = delete;
};

void ResolveRunVariables(vm::Machine& machine, RunVariables& vars);

// The storage of x, y, r, g and b, those of them that are variables of machine's table.
StorageSet PerPixelStorage(const vm::Machine& machine, const RunVariables& vars);

}  // namespace pixmuta::filter
