#pragma once
// How many threads a filter run may use, and how many jobs a batch may run at a time.

namespace pixmuta::filter {

constexpr int kMaxThreads = 256;

// requested, at most kMaxThreads, when it is positive; otherwise (0 or below) one per CPU
// this process may use (UsableCpuCount), at most kMaxThreads.
int ResolveThreadCount(int requested);

}  // namespace pixmuta::filter
