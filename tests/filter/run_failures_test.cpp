// The failed pixels of a run, row by row: a row filtered again counts once, a pixel with
// several failed channels counts once, and the first failure is the serial order's first.
#include "filter/run_failures.h"

#include <gtest/gtest.h>

namespace pixmuta::filter {
namespace {

TEST(RunFailures, CountsPixelsOnceAndKeepsTheFirstInRowOrder) {
  RunFailures failures;
  failures.Reset(4);
  // Rows done out of order, as workers of a parallel run do them.
  failures.BeginRow(3);
  failures.Record(0, 3, 1, "late");
  failures.BeginRow(1);
  failures.Record(2, 1, 2, "first");
  failures.Record(2, 1, 0, "same pixel");  // another channel of the same pixel
  failures.Record(4, 1, 0, "second");
  failures.BeginRow(0);
  const RunFailure total = failures.Total();
  EXPECT_EQ(total.pixels, 3);
  EXPECT_EQ(total.x, 2);
  EXPECT_EQ(total.y, 1);
  EXPECT_EQ(total.channel, 2);
  EXPECT_EQ(total.message, "first");
}

TEST(RunFailures, ARowFilteredAgainReplacesWhatItToldBefore) {
  RunFailures failures;
  failures.Reset(2);
  failures.BeginRow(1);
  failures.Record(0, 1, 0, "stale");
  failures.Record(1, 1, 0, "stale");
  failures.BeginRow(1);  // the row again, now failing once
  failures.Record(5, 1, 1, "again");
  const RunFailure total = failures.Total();
  EXPECT_EQ(total.pixels, 1);
  EXPECT_EQ(total.x, 5);
  EXPECT_EQ(total.message, "again");

  failures.BeginRow(1);
  EXPECT_EQ(failures.Total().pixels, 0);
  EXPECT_EQ(failures.Total().y, -1);
  failures.Record(0, 7, 0, "outside");  // a row the image does not have is ignored
  EXPECT_EQ(failures.Total().pixels, 0);
}

}  // namespace
}  // namespace pixmuta::filter
