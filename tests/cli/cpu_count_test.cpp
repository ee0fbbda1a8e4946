// The number of CPUs --help names as the default of --jobs and --threads: those the process
// may use, so a program started under taskset counts only the CPUs it was given.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <string>

#include "cli_process.h"
#include "filter/usable_cpus.h"

namespace pixmuta::cli {
namespace {

using testing::CliOutcome;
using testing::RunCli;

// The number --help gives after "as nproc counts them:", or -1.
int CountInHelp(const std::string& help) {
  const std::string marker = "as nproc counts them: ";
  const std::size_t at = help.find(marker);
  if (at == std::string::npos) return -1;
  return std::stoi(help.substr(at + marker.size()));
}

TEST(CpuCountCli, HelpNamesTheCpusOfTheAffinityMaskItStartedWith) {
  cpu_set_t saved;
  CPU_ZERO(&saved);
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int all = filter::UsableCpuCount();
  for (int keep : {1, 2, 3}) {
    // The child inherits this thread's mask, as a program run by `taskset -c` does.
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    int kept = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && kept < keep; ++cpu) {
      if (!CPU_ISSET(cpu, &saved)) continue;
      CPU_SET(cpu, &narrowed);
      ++kept;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    const CliOutcome help = RunCli({"--help"});
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    ASSERT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(CountInHelp(help.out), std::min(kept, all)) << keep;
  }
  EXPECT_EQ(CountInHelp(RunCli({"--help"}).out), std::min(all, 256));
}

}  // namespace
}  // namespace pixmuta::cli
