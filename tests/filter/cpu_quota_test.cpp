#include "filter/cpu_quota.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pixmuta::filter {
namespace {

TEST(CpuLimitFromCpuMax, GivesTheQuotaInWholeCpusRoundedUp) {
  struct Case {
    const char* text;
    std::optional<int> cpus;
  } cases[] = {
      {"max 100000\n", std::nullopt},
      {"100000 100000\n", 1},
      {"150000 100000\n", 2},
      {"300000 100000\n", 3},
      {"300001 100000\n", 4},
      {"50000 100000\n", 1},
      {"1 100000", 1},
      {"200000 50000", 4},
      {"0 100000", std::nullopt},
      {"-5 100000", std::nullopt},
      {"100000 0", std::nullopt},
      {"", std::nullopt},
      {"100000", std::nullopt},
      {"abc 100000", std::nullopt},
      {"100000x 100000", std::nullopt},
      {"100000 100000 7", std::nullopt},
      {"9223372036854775807 1", 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CpuLimitFromCpuMax(c.text), c.cpus) << '"' << c.text << '"';
  }
}

TEST(CpuLimitFromCfs, GivesTheQuotaInWholeCpusRoundedUp) {
  struct Case {
    const char* quota;
    const char* period;
    std::optional<int> cpus;
  } cases[] = {
      {"-1\n", "100000\n", std::nullopt},
      {"100000\n", "100000\n", 1},
      {"250000\n", "100000\n", 3},
      {"20000", "100000", 1},
      {"400000", "100000", 4},
      {"0", "100000", std::nullopt},
      {"100000", "0", std::nullopt},
      {"", "100000", std::nullopt},
      {"100000", "", std::nullopt},
      {"1e5", "100000", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CpuLimitFromCfs(c.quota, c.period), c.cpus) << c.quota << " / " << c.period;
  }
}

}  // namespace
}  // namespace pixmuta::filter
