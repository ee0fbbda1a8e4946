#pragma once
// How many CPUs this process may use, as nproc counts them: the CPUs of its affinity mask,
// and no more than its control group's CPU quota allows (rounded up).

namespace pixmuta::filter {

// At least 1; the runtime's count of cores when the system tells nothing more.
int UsableCpuCount();

}  // namespace pixmuta::filter
