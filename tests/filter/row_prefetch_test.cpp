// Rows read ahead and written behind on threads of their own give and take the rows the
// reader and writer they stand for do, in order, and tell the same failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filter/row_prefetch.h"

namespace pixmuta::filter {
namespace {

constexpr int kWidth = 3;

// Row y: every byte y; the reader fails at row failAt (-1: never).
class CountingReader final : public image::RowReader {
 public:
  CountingReader(int height, int failAt) : height_(height), failAt_(failAt) {}
  int Width() const override { return kWidth; }
  int Height() const override { return height_; }
  image::ImageLosses Losses() const override { return {}; }
  bool ReadRow(std::uint8_t* row) override {
    if (next_ == failAt_ || next_ >= height_) return false;
    for (int i = 0; i < 3 * kWidth; ++i) row[i] = static_cast<std::uint8_t>(next_);
    ++next_;
    return true;
  }

 private:
  int height_;
  int failAt_;
  int next_ = 0;
};

// Keeps each row's first byte; refuses row refuseAt (-1: never).
class KeepingWriter final : public image::RowWriter {
 public:
  explicit KeepingWriter(int refuseAt) : refuseAt_(refuseAt) {}
  bool WriteRow(const std::uint8_t* row, std::string& problem) override {
    if (int(kept.size()) == refuseAt_) {
      problem = "refused at " + std::to_string(refuseAt_);
      return false;
    }
    kept.push_back(row[0]);
    return true;
  }
  bool Finish(std::string& problem) override {
    problem.clear();
    finished = true;
    return true;
  }
  std::vector<int> kept;
  bool finished = false;

 private:
  int refuseAt_;
};

TEST(PrefetchedRows, GiveTheReadersRowsAndStopWhereItFails) {
  for (int ahead : {1, 2, 3, 7}) {
    for (int failAt : {-1, 0, 1, 4, 6, 9}) {
      SCOPED_TRACE(std::to_string(ahead) + " ahead, failing at " + std::to_string(failAt));
      const int height = 9;
      CountingReader reader(height, failAt);
      PrefetchedRows rows(reader, ahead);
      std::uint8_t row[3 * kWidth];
      int read = 0;
      while (read < height && rows.ReadRow(row)) {
        EXPECT_EQ(row[0], read);
        EXPECT_EQ(row[3 * kWidth - 1], read);
        ++read;
      }
      EXPECT_EQ(read, failAt < 0 ? height : failAt);
    }
  }
}

TEST(DeferredRows, WriteEveryRowInOrderAndTellARefusal) {
  for (int ahead : {1, 2, 3, 7}) {
    for (int refuseAt : {-1, 0, 2, 5, 8}) {
      SCOPED_TRACE(std::to_string(ahead) + " ahead, refusing row " + std::to_string(refuseAt));
      const int height = 9;
      KeepingWriter writer(refuseAt);
      std::string problem;
      bool finished = false;
      {
        DeferredRows rows(writer, kWidth, ahead);
        std::uint8_t row[3 * kWidth];
        bool refused = false;
        for (int y = 0; y < height && !refused; ++y) {
          for (std::uint8_t& byte : row) byte = static_cast<std::uint8_t>(y);
          refused = !rows.WriteRow(row, problem);
        }
        finished = !refused && rows.Finish(problem);
      }
      const int written = refuseAt < 0 ? height : refuseAt;
      ASSERT_EQ(int(writer.kept.size()), written);
      for (int y = 0; y < written; ++y) EXPECT_EQ(writer.kept[std::size_t(y)], y);
      EXPECT_EQ(finished, refuseAt < 0);
      EXPECT_EQ(writer.finished, refuseAt < 0);
      EXPECT_EQ(problem, refuseAt < 0 ? "" : "refused at " + std::to_string(refuseAt));
    }
  }
}

}  // namespace
}  // namespace pixmuta::filter
