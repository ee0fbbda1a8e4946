#include "filter/usable_cpus.h"

#include <algorithm>
#include <optional>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>

#include <fstream>
#include <sstream>
#include <string>

#include "filter/cpu_quota.h"
#endif

namespace pixmuta::filter {
namespace {

int RuntimeCores() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min(cores, 1u << 20)) : 1;
}

#ifdef _WIN32

std::optional<int> AffinityCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) {
    return std::nullopt;
  }
  int count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

std::optional<int> QuotaCount() { return std::nullopt; }

#else

std::optional<int> AffinityCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
  const int count = CPU_COUNT(&set);
  return count > 0 ? std::optional<int>(count) : std::nullopt;
}

std::optional<std::string> FileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<int> Smaller(std::optional<int> a, std::optional<int> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The group of this process for the named v1 controller ("cpu"), or for v2 (empty name),
// from /proc/self/cgroup.
std::optional<std::string> GroupPath(const std::string& controller) {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controller.empty()) {
      if (line.compare(0, first, "0") == 0 && controllers.empty()) return path;
      continue;
    }
    std::istringstream names(controllers);
    std::string name;
    while (std::getline(names, name, ',')) {
      if (name == controller) return path;
    }
  }
  return std::nullopt;
}

// The tightest limit of the group and the groups above it, under mount.
template <typename ReadLimit>
std::optional<int> TightestUpward(const std::string& mount, std::string group, ReadLimit read) {
  std::optional<int> tightest;
  for (;;) {
    tightest = Smaller(tightest, read(mount + (group == "/" ? "" : group)));
    if (group.empty() || group == "/") break;
    const std::size_t slash = group.rfind('/');
    group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
  }
  return tightest;
}

std::optional<int> QuotaCount() {
  if (const std::optional<std::string> group = GroupPath("")) {
    const std::optional<int> v2 =
        TightestUpward("/sys/fs/cgroup", *group, [](const std::string& folder) {
          const std::optional<std::string> text = FileText(folder + "/cpu.max");
          return text ? CpuLimitFromCpuMax(*text) : std::nullopt;
        });
    if (v2) return v2;
  }
  const std::optional<std::string> group = GroupPath("cpu");
  if (!group) return std::nullopt;
  for (const char* mount : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
    const std::optional<int> v1 = TightestUpward(mount, *group, [](const std::string& folder) {
      const std::optional<std::string> quota = FileText(folder + "/cpu.cfs_quota_us");
      const std::optional<std::string> period = FileText(folder + "/cpu.cfs_period_us");
      return quota && period ? CpuLimitFromCfs(*quota, *period) : std::nullopt;
    });
    if (v1) return v1;
  }
  return std::nullopt;
}

#endif

}  // namespace

int UsableCpuCount() {
  const int cpus = AffinityCount().value_or(RuntimeCores());
  const std::optional<int> quota = QuotaCount();
  return std::max(1, quota ? std::min(cpus, *quota) : cpus);
}

}  // namespace pixmuta::filter
