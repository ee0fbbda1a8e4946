#pragma once
// The CPU limit a control group's files set, as whole CPUs rounded up. Pure functions of
// the files' text, so that every form can be tried without a control group.

#include <optional>
#include <string>

namespace pixmuta::filter {

// cgroup v2 "cpu.max": "QUOTA PERIOD" in microseconds, or "max PERIOD" for no limit.
// None when there is no limit or the text is not of that form.
std::optional<int> CpuLimitFromCpuMax(const std::string& text);

// cgroup v1 "cpu.cfs_quota_us" and "cpu.cfs_period_us"; a quota of -1 is no limit.
// None when there is no limit or either text is not a number of that form.
std::optional<int> CpuLimitFromCfs(const std::string& quota, const std::string& period);

}  // namespace pixmuta::filter
