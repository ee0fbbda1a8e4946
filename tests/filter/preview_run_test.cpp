#include "filter/preview_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/selection_bounds.h"
#include "filter_run_cases.h"
#include "test_image.h"

namespace pixmuta::filter {
namespace {

using testing::FilterCase;
using testing::MakeImage;
using testing::Pattern;
using testing::Rgb;

constexpr int kWidth = 23;
constexpr int kHeight = 17;

// Records what a computation tells, and lets a test wait for an end.
class RecordingSink final : public PreviewSink {
 public:
  // The sink's calls may come from a computing thread while the test reads, so both lists are
  // touched only under the mutex.
  void PreviewProgress(int percent) override {
    std::lock_guard<std::mutex> lock(mutex_);
    percents_.push_back(percent);
  }
  void PreviewFinished(unsigned generation) override {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(generation);
    changed_.notify_all();
  }
  // Searches the whole list instead of waiting for a new signal, so an end recorded before this
  // call is seen at once. There is no timeout: a generation that never finishes blocks the test
  // for good.
  void WaitForFinished(unsigned generation) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] {
      for (unsigned g : finished_) {
        if (g == generation) return true;
      }
      return false;
    });
  }
  std::vector<int> percents() {
    std::lock_guard<std::mutex> lock(mutex_);
    return percents_;
  }
  std::vector<unsigned> finished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> percents_;
  std::vector<unsigned> finished_;
};

class PreviewRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Define(*machine);
    source = MakeImage(kWidth, kHeight, Pattern);
  }

  // A job as the dialog makes it: the codes compiled on a copy of the program's machine.
  std::unique_ptr<PreviewJob> Job(const FilterCase& filter, image::SelectionRect selection,
                                  image::PixelRange visible, int threads) {
    auto job = std::make_unique<PreviewJob>();
    // Compiling and running act on this copy, which lets the tests demand that the fixture's
    // machine stays unchanged.
    job->machine = *machine;
    char message[kCompileMessageSize] = {};
    EXPECT_NE(
        CompileFilter(job->machine, {filter.red, filter.green, filter.blue}, job->codes, message),
        0)
        << message;
    // A borrowed pointer: the fixture keeps the image, which has to outlive every computation
    // using the job.
    job->source = source.get();
    job->selection = selection;
    job->visible = visible;
    job->threads = threads;
    // Enough where one job is computed directly; tests that start several jobs on one runner
    // overwrite it with distinct numbers.
    job->generation = 1;
    return job;
  }

  // Every pixel of area in the preview is the pixel Run gives.
  void ExpectRunsPixels(const PreviewPixels& pixels, const std::vector<std::uint8_t>& runBytes,
                        const image::PixelRange& area) {
    image::ImageBuffer run;
    run.bytes = runBytes;
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(pixels.hasArea);
    EXPECT_EQ(pixels.area.left, area.left);
    EXPECT_EQ(pixels.area.top, area.top);
    EXPECT_EQ(pixels.area.right, area.right);
    EXPECT_EQ(pixels.area.bottom, area.bottom);
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        const std::uint8_t* p = PreviewPixel(pixels, x, y);
        ASSERT_NE(p, nullptr) << x << "," << y;
        const Rgb expected = testing::PixelAt(run, x, y);
        // Preview pixels are stored blue, green, red, hence the reversed indices.
        EXPECT_EQ((Rgb{p[2], p[1], p[0]}), expected) << x << "," << y;
      }
    }
    // One column left of the area and one row below it must already give null.
    EXPECT_EQ(PreviewPixel(pixels, area.left - 1, area.top), nullptr);
    EXPECT_EQ(PreviewPixel(pixels, area.left, area.bottom + 1), nullptr);
  }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  image::ImagePtr source;
  // Handed to ComputePreview, which gives up and returns false once this is false.
  std::atomic<bool> running{true};
};

TEST_F(PreviewRunTest, ComputesTheVisibleSelectedPixelsAsRunDoes) {
  struct Case {
    FilterCase filter;
    image::SelectionRect selection;
    image::PixelRange visible;
    // The expected overlap of selection and view. In the second case columns 4..20 meet 0..10 as
    // 4..10 and rows 3..15 meet 0..8 as 3..8, yet right+top must still be 20 + 3 = 23, not 10 + 3.
    // The third selection is dragged backwards and counts as columns 2..20, rows 1..15.
    image::PixelRange area;
  } cases[] = {
      // sepia, the whole image, part of it visible
      {{"r*0.393+g*0.769+b*0.189", "r*0.349+g*0.686+b*0.168", "r*0.272+g*0.534+b*0.131"},
       {0, 0, 0, 0},
       {3, 2, 12, 9},
       {3, 2, 12, 9}},
      // the bounds of the whole selection, not of the visible part
      {{"x-left", "bottom-y", "right+top"}, {4, 3, 20, 15}, {0, 0, 10, 8}, {4, 3, 10, 8}},
      {{"R(x+1, y)", "G(x, y-1)", "width+height"}, {20, 15, 2, 1}, {5, 0, 22, 16}, {5, 1, 20, 15}},
  };
  for (int threads : {1, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.filter.red) + " threads " + std::to_string(threads));
      const testing::RunOutcome run =
          testing::RunWithThreads(c.filter, 1, kWidth, kHeight, c.selection);
      const std::vector<std::uint8_t> sourceBefore = source->bytes;
      const vm::Machine machineBefore = *machine;
      auto job = Job(c.filter, c.selection, c.visible, threads);
      PreviewPixels pixels;
      RecordingSink sink;
      ASSERT_TRUE(ComputePreview(*job, pixels, running, &sink));
      EXPECT_FALSE(pixels.whole);
      ExpectRunsPixels(pixels, run.bytes, c.area);
      // Progress is reported only when the whole selection has to be run.
      EXPECT_TRUE(sink.percents().empty());
      EXPECT_EQ(source->bytes, sourceBefore);
      testing::ExpectSameMachine(machineBefore, *machine);
    }
  }
}

TEST_F(PreviewRunTest, RunsASerialFilterThroughTheWholeSelectionInOrder) {
  const FilterCase cases[] = {
      {"n=n+1, n", "rand()*255", "push(g), fpop()+1"},
      {"k=k*1.01, r*k", "g", "e=e+1"},
  };
  const image::SelectionRect selection{2, 3, 19, 12};
  const image::PixelRange range = SelectedRange(selection, kWidth, kHeight);
  for (const FilterCase& filter : cases) {
    SCOPED_TRACE(filter.red);
    const testing::RunOutcome run = testing::RunWithThreads(filter, 4, kWidth, kHeight, selection);
    const vm::Machine machineBefore = *machine;
    // The view covers just the corner up to 5, 5, but the values there depend on the pixels run
    // before them, so the result must span the full range.
    auto job = Job(filter, selection, {0, 0, 5, 5}, 4);
    PreviewPixels pixels;
    RecordingSink sink;
    ASSERT_TRUE(ComputePreview(*job, pixels, running, &sink));
    EXPECT_TRUE(pixels.whole);
    ExpectRunsPixels(pixels, run.bytes, range);
    const std::vector<int> percents = sink.percents();
    // One report for each selected row: rows 3..12 give ten, from 0 to 100.
    ASSERT_EQ(percents.size(), std::size_t(range.bottom - range.top + 1));
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    // the program's machine is not the one that ran
    testing::ExpectSameMachine(machineBefore, *machine);
  }
}

// The other images a run reads, the preview reads too: in parallel, and in order for a
// filter that carries a value.
TEST_F(PreviewRunTest, ReadsTheOtherImagesOfTheJob) {
  const auto other = [](int x, int y) {
    return Rgb{std::uint8_t(x * 20 + 3), std::uint8_t(y * 30 + 1), std::uint8_t(90)};
  };
  const FilterCase cases[] = {
      {"R(x,y,1)", "width(1)*10+height(1)", "B(x,y)-B(x,y,1)"},
      {"n=n+1, R(x,y,1)", "width(1)*10+height(1)", "B(x,y)-B(x,y,1)"},
  };
  for (const FilterCase& filter : cases) {
    for (int threads : {1, 3}) {
      SCOPED_TRACE(std::string(filter.red) + " threads " + std::to_string(threads));
      auto job = Job(filter, {0, 0, 0, 0}, {0, 0, 9, 9}, threads);
      job->others.push_back(MakeImage(6, 5, other));
      PreviewPixels pixels;
      ASSERT_TRUE(ComputePreview(*job, pixels, running, nullptr));
      for (int y = 0; y <= 9; ++y) {
        for (int x = 0; x <= 9; ++x) {
          const std::uint8_t* p = PreviewPixel(pixels, x, y);
          ASSERT_NE(p, nullptr);
          const bool inside = x < 6 && y < 5;
          const int blue = Pattern(x, y).blue - other(x, y).blue;
          EXPECT_EQ(p[2], inside ? other(x, y).red : 0) << x << "," << y;
          EXPECT_EQ(p[1], 65) << x << "," << y;
          EXPECT_EQ(p[0], inside ? std::max(blue, 0) : 0) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(PreviewRunTest, NothingToComputeWhenTheSelectionIsOutOfView) {
  // The rows overlap, but the selection starts at column 10 and the view ends at column 9.
  auto job = Job({"255-r", "g", "b"}, {10, 10, 20, 15}, {0, 0, 9, 16}, 2);
  PreviewPixels pixels;
  // An empty overlap counts as success, told apart by hasArea; the sink may be null.
  ASSERT_TRUE(ComputePreview(*job, pixels, running, nullptr));
  EXPECT_FALSE(pixels.hasArea);
  EXPECT_EQ(PreviewPixel(pixels, 0, 0), nullptr);
}

TEST_F(PreviewRunTest, AClearedFlagEndsTheComputation) {
  running.store(false);
  // One independent and one serial filter, so both ways of computing have to heed the flag.
  for (const FilterCase& filter : {FilterCase{"255-r", "g", "b"}, FilterCase{"n=n+1", "g", "b"}}) {
    auto job = Job(filter, {0, 0, 0, 0}, {0, 0, kWidth - 1, kHeight - 1}, 2);
    PreviewPixels pixels;
    EXPECT_FALSE(ComputePreview(*job, pixels, running, nullptr)) << filter.red;
  }
}

TEST_F(PreviewRunTest, ARunnerHandsOverOnlyTheLastStartedComputation) {
  // Declared before the runner, so it is destroyed after it and outlives any call the runner
  // makes.
  RecordingSink sink;
  PreviewRunner runner(sink);
  const testing::RunOutcome run =
      testing::RunWithThreads({"255-r", "g", "b"}, 1, kWidth, kHeight, {0, 0, 0, 0});
  // A long first computation, cancelled by the second start.
  auto slow = Job({"for(i=0, i<200000, i++, 0)", "0", "0"}, {0, 0, 0, 0}, {0, 0, 22, 16}, 1);
  slow->generation = 1;
  // 391 pixels of 200000 loop turns each keep this one busy well past the next Start.
  ASSERT_TRUE(runner.Start(std::move(slow)));
  auto fast = Job({"255-r", "g", "b"}, {0, 0, 0, 0}, {0, 0, 22, 16}, 2);
  fast->generation = 2;
  ASSERT_TRUE(runner.Start(std::move(fast)));
  // The second result can be taken only after its end has been announced.
  sink.WaitForFinished(2);
  PreviewPixels shown;
  // Asking for an outdated generation fails and must not use up the finished result, which the
  // next line takes.
  EXPECT_FALSE(runner.TakeFinished(1, shown));
  ASSERT_TRUE(runner.TakeFinished(2, shown));
  EXPECT_FALSE(runner.Busy());
  EXPECT_EQ(shown.generation, 2u);
  ExpectRunsPixels(shown, run.bytes, {0, 0, 22, 16});
  // The cancelled first computation must not even announce an end.
  EXPECT_EQ(sink.finished(), std::vector<unsigned>{2});
  // Taken once only; a cancelled one is never handed over.
  EXPECT_FALSE(runner.TakeFinished(2, shown));
  auto third = Job({"0", "0", "0"}, {0, 0, 0, 0}, {0, 0, 22, 16}, 1);
  third->generation = 3;
  ASSERT_TRUE(runner.Start(std::move(third)));
  runner.Cancel();
  // Holds whether or not the short third computation was already done when Cancel came; the
  // refused call leaves shown as it was.
  EXPECT_FALSE(runner.TakeFinished(3, shown));
  EXPECT_EQ(shown.generation, 2u);
}

}  // namespace
}  // namespace pixmuta::filter
