// Rows shared out in bands: every row once, on no more threads than asked, and small work
// kept whole on the caller's thread.

#include "image/row_bands.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pixmuta::image {
namespace {

TEST(ForEachRowBand, CoversEveryRowOnceInAtMostTheThreadsAsked) {
  struct Case {
    int rows;
    std::size_t bytesPerRow;
    int threads;
    std::size_t minBytes;
    int bands;  // how many bands the work is split into
  };
  const Case cases[] = {
      {1, 100, 8, 1, 1},     {7, 10, 3, 1, 3},
      {7, 10, 20, 1, 7},     {1000, 3, 6, 1, 6},
      {1000, 3, 6, 1500, 2}, {1000, 3, 6, 4000, 1},
      {1000, 3, 0, 1, 1},    {1000, 3, -2, 1, 1},
      {5, 1, 4, 0, 4},       {100, 1 << 20, 4, kBandedBytes, 4},
      {0, 10, 4, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.bytesPerRow) + ", " +
                 std::to_string(c.threads) + " threads, bands of " + std::to_string(c.minBytes));
    std::mutex mutex;
    std::vector<int> seen(std::size_t(c.rows), 0);
    int bands = 0;
    bool callerKept = false;
    const std::thread::id caller = std::this_thread::get_id();
    ForEachRowBand(
        c.rows, c.bytesPerRow, c.threads,
        [&](int first, int end) {
          const std::lock_guard<std::mutex> lock(mutex);
          ++bands;
          EXPECT_LT(first, end);
          if (first == 0) callerKept = std::this_thread::get_id() == caller;
          for (int y = first; y < end; ++y) ++seen[std::size_t(y)];
        },
        c.minBytes);
    EXPECT_EQ(bands, c.bands);
    EXPECT_EQ(seen, std::vector<int>(std::size_t(c.rows), 1));
    EXPECT_EQ(callerKept, c.rows > 0);  // the first band runs on the caller's thread
  }
}

}  // namespace
}  // namespace pixmuta::image
