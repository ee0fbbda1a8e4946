#include "filter/filter_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/progress_percent.h"
#include "filter_run_cases.h"
#include "lang/predefined_variables.h"
#include "recording_windows.h"
#include "test_image.h"
#include "vm/name_tables.h"

namespace pixmuta::filter {
namespace {

using testing::MakeImage;
using testing::MakeUniformImage;
using testing::PixelAt;
using testing::RecordingWindows;
using testing::Rgb;
using testing::WaitForTheEnd;

// Larger images wrap in red: at (39, 39) the value 274 is stored as 18, with green 197 and blue
// 81.
Rgb Gradient(int x, int y) {
  return Rgb{std::uint8_t(x * 7 + 1), std::uint8_t(y * 5 + 2), std::uint8_t(x + y + 3)};
}

// A filter that takes a while per pixel and inverts red, so that a stopped run is caught
// part way and its writes show. The stop tests run it on one thread: spread over every core,
// a whole image took so little time that a loaded machine could let it end before the stop.
constexpr const char* kSlowInvert = "for(i=0, i<20000, i++, 255-r)";

class FilterRunTest : public ::testing::Test {
 protected:
  void SetUp() override { lang::DefinePredefinedVariables(*machine); }

  void Open(image::ImagePtr image) {
    document.current = std::move(image);
    document.backup = image::DuplicateImage(*document.current);
    original = document.current->bytes;
  }

  // A failed ASSERT leaves only this helper, so the test is marked as failed but carries on after
  // the call.
  void Compile(const char* red, const char* green, const char* blue) {
    char message[kCompileMessageSize] = {};
    ASSERT_NE(CompileFilter(*machine, {red, green, blue}, codes, message), 0) << message;
  }

  void RunToEnd(const char* red, const char* green, const char* blue) {
    Compile(red, green, blue);
    ASSERT_TRUE(runner.Start(codes));
    WaitForTheEnd(document, runner);
  }

  // The lookup returns a reference, not an index, so IndexOf has to turn it into a position in
  // numVars. A reference of 0 means the name was not found.
  double Variable(const char* name) {
    char errorText[vm::kErrorTextSize];
    const vm::ValueRef ref = vm::FindNumVar(*machine, name, errorText);
    EXPECT_NE(ref, 0) << name;
    return machine->numVars[vm::IndexOf(ref)].value;
  }

  Rgb Pixel(int x, int y) { return PixelAt(*document.current, x, y); }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  DocumentState document;
  RecordingWindows windows;
  FilterCodes codes;
  std::vector<std::uint8_t> original;
  FilterRunner runner{document, *machine, windows};  // last: stops its worker first
  FilterRunner serialRunner{document, *machine, windows, 1};
};

TEST_F(FilterRunTest, DefaultFilterRewritesEveryPixelWithItsOwnValue) {
  Open(MakeImage(5, 3, Gradient));
  RunToEnd("r", "g", "b");
  EXPECT_EQ(document.current->bytes, original);  // padding bytes included
  EXPECT_TRUE(document.modified.load());
  EXPECT_FALSE(document.running.load());
  EXPECT_EQ(windows.statusTexts().back(), "変換しました");
  EXPECT_EQ(windows.viewRepaints(), 1);
  EXPECT_EQ(windows.histogramRepaints(), 1);
}

// Results are cut towards zero and held within 0 to 255: 255 / 2 = 127.5 gives 127, and 200 - 300
// gives 0. Texts, 0/0 and an empty expression give 0. Coordinates are cut towards zero as well, so
// 0-0.9 reads column 0 and yields 200, while x+1 falls outside the 1x1 image and yields 0.
TEST_F(FilterRunTest, ResultsAreClampedAndTruncatedToBytes) {
  struct Case {
    const char* red;
    std::uint8_t expected;
  } cases[] = {
      {"r*2", 255},
      {"r-300", 0},
      {"g/2", 127},
      {"254.9", 254},
      {"0.7", 0},
      {"0-0.5", 0},
      {"\"text\"", 0},
      {"0/0", 0},
      {"", 0},
      {"10000000000*10000000000", 0},  // beyond 1e19: refused
      {"R(x,y)", 200},
      {"R(x+0.9,y)", 200},
      {"R(x+1,y)", 0},
      {"G(x,y-1000000)", 0},
      {"B(x,y)+0.5", 10},
      {"R(0-0.9,0)", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.red);
    Open(MakeUniformImage(1, 1, Rgb{200, 255, 10}));
    RunToEnd(c.red, "g", "b");
    EXPECT_EQ(Pixel(0, 0), (Rgb{c.expected, 255, 10}));
  }
}

// Each pixel takes its left neighbour, and column 0 reads outside the image, which gives 0. If
// reads saw the pixels already written, that 0 would spread along the whole row: pixel 1 would
// copy the new pixel 0, pixel 2 the new pixel 1, and so on.
TEST_F(FilterRunTest, ReadsSeeTheImageAsItWasBeforeTheRun) {
  Open(MakeImage(6, 4, Gradient));
  RunToEnd("R(x-1,y)", "G(x-1,y)", "B(x-1,y)");
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(Pixel(0, y), (Rgb{0, 0, 0}));
    for (int x = 1; x < 6; ++x) EXPECT_EQ(Pixel(x, y), Gradient(x - 1, y)) << x << "," << y;
  }
}

TEST_F(FilterRunTest, SelectionDraggedBackwardsCoversExactlyItsPixels) {
  Open(MakeUniformImage(30, 25, Rgb{0, 0, 0}));
  // The corners may come in either order and both belong to the selection, so 10 to 19 is ten
  // pixels each way and 100 in all.
  document.selection = image::SelectionRect{19, 19, 10, 10};
  RunToEnd("255", "x", "y");
  int changed = 0;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 10 && x <= 19 && y >= 10 && y <= 19;
      const Rgb expected = inside ? Rgb{255, std::uint8_t(x), std::uint8_t(y)} : Rgb{0, 0, 0};
      EXPECT_EQ(Pixel(x, y), expected) << x << "," << y;
      changed += inside;
    }
  }
  EXPECT_EQ(changed, 100);
  // The run leaves its variables in the machine: left to bottom hold the sorted selection, width
  // and height the whole image, and x and y the last pixel worked on.
  const struct {
    const char* name;
    double value;
  } variables[] = {{"left", 10},  {"top", 10},    {"right", 19}, {"bottom", 19},
                   {"width", 30}, {"height", 25}, {"x", 19},     {"y", 19}};
  for (const auto& v : variables) EXPECT_EQ(Variable(v.name), v.value) << v.name;
}

TEST_F(FilterRunTest, ProgressAfterEveryRowThenDone) {
  struct Case {
    int width, height;
    // All zeros selects the whole image, as the four progress texts of the 2x4 case show. The
    // percentage is the row's distance from the top over the distance from top to bottom, rounded
    // down: with rows 0 to 3, row 1 gives 100 / 3 = 33 and row 2 gives 66.
    image::SelectionRect selection;
    std::vector<std::string> texts;
  } cases[] = {
      {5, 5, {0, 1, 4, 3}, {"変換中 0 ％", "変換中 50 ％", "変換中 100 ％", "変換しました"}},
      {4, 1, {0, 0, 0, 0}, {"変換中 100 ％", "変換しました"}},  // one row: 100, not a division by 0
      {2,
       4,
       {0, 0, 0, 0},
       {"変換中 0 ％", "変換中 33 ％", "変換中 66 ％", "変換中 100 ％", "変換しました"}},
  };
  for (const Case& c : cases) {
    // A recorder and runner for each case keep the texts of earlier cases out of the comparison.
    // The runner can be built before the image is opened because it looks at the document when it
    // starts.
    RecordingWindows rowWindows;
    FilterRunner rowRunner(document, *machine, rowWindows);
    Open(MakeUniformImage(c.width, c.height, Rgb{1, 2, 3}));
    document.selection = c.selection;
    Compile("r", "g", "b");
    ASSERT_TRUE(rowRunner.Start(codes));
    WaitForTheEnd(document, rowRunner);
    EXPECT_EQ(rowWindows.statusTexts(), c.texts);
  }
}

TEST(ProgressPercent, CountsRightOnImagesOfManyRows) {
  // A 24-bit image one pixel wide may have over 500 million rows.
  struct Case {
    // Multiplying the row distance by 100 overflows 32 bits here: 30000000 * 100 is 3000000000,
    // above 2147483647. The last case also needs top taken off both sides: 200000000 of 400000000
    // rows is 50.
    int y, top, bottom, percent;
  } cases[] = {
      {30000000, 0, 40000000, 75},
      {536870000, 0, 536870000, 100},
      {300000000, 100000000, 500000000, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressPercent(c.y, image::PixelRange{0, c.top, 0, c.bottom}), c.percent) << c.y;
  }
}

// For each pixel red is worked out first, then green, then blue, so a value assigned in red is
// there for the other two: at x = 3 the pixel becomes 30, 31, 32.
TEST_F(FilterRunTest, VariablesCarryFromChannelToChannel) {
  Open(MakeImage(4, 2, Gradient));
  RunToEnd("a=x*10", "a+1", "a+2");
  for (int x = 0; x < 4; ++x) {
    const auto v = std::uint8_t(x * 10);
    EXPECT_EQ(Pixel(x, 1), (Rgb{v, std::uint8_t(v + 1), std::uint8_t(v + 2)}));
  }
}

TEST_F(FilterRunTest, RandomSequenceStartsAfreshWithEveryRun) {
  Open(MakeUniformImage(8, 2, Rgb{0, 0, 0}));
  machine->randState = 12345;
  RunToEnd("rand()", "rand()", "rand()");
  const std::vector<std::uint8_t> first = document.current->bytes;
  // This run starts from the pixels the first one wrote, but the expressions read no pixels, so
  // equal bytes show that the random sequence began again.
  RunToEnd("rand()", "rand()", "rand()");
  EXPECT_EQ(document.current->bytes, first);
}

TEST_F(FilterRunTest, StopEndsTheRunAndUndoRestoresEveryByte) {
  Open(MakeImage(40, 40, Gradient));
  Compile(kSlowInvert, "g", "b");
  ASSERT_TRUE(serialRunner.Start(codes));
  // Stopping before this could leave no pixel changed, and the checks on partial output would
  // fail. One thread works from the top down, which is why pixel (0, 0) is done and (39, 39) is
  // not.
  windows.WaitForStatusCount(1);  // the first row is written
  EXPECT_TRUE(serialRunner.Stop());
  EXPECT_FALSE(document.running.load());
  // Only a run that reaches its end marks the document as modified.
  EXPECT_FALSE(document.modified.load());
  const std::vector<std::string> texts = windows.statusTexts();
  EXPECT_EQ(texts.front(), "変換中 0 ％");
  EXPECT_NE(texts.back(), "変換しました");
  EXPECT_EQ(windows.viewRepaints(), 0);
  EXPECT_EQ(Pixel(0, 0).red, 255 - Gradient(0, 0).red);  // written before the stop
  EXPECT_EQ(Pixel(39, 39), Gradient(39, 39));            // never reached

  ASSERT_TRUE(UndoFilter(document));
  EXPECT_EQ(document.current->bytes, original);
  EXPECT_FALSE(serialRunner.Stop());  // nothing left to stop
}

// Runs stopped and undone one after another, as a user who keeps pressing Run and Stop, then
// a run to its end: every stop leaves the pixels Undo can restore, and the last run's result
// is complete. The ThreadSanitizer build runs this too.
TEST_F(FilterRunTest, RepeatedStartStopAndUndoThenARunToTheEnd) {
  Open(MakeImage(30, 30, Gradient));
  Compile(kSlowInvert, "g", "b");
  for (int round = 0; round < 8; ++round) {
    // The recorder keeps the texts of earlier rounds, so the wait has to count from here. Waiting
    // for a fixed count of 1 would return at once from the second round on, and the stop could
    // come before any row was written.
    const std::size_t before = windows.statusTexts().size();
    ASSERT_TRUE(serialRunner.Start(codes)) << round;
    EXPECT_FALSE(UndoFilter(document)) << round;  // refused while running
    windows.WaitForStatusCount(before + 1);
    EXPECT_TRUE(serialRunner.Stop()) << round;
    EXPECT_FALSE(document.running.load()) << round;
    ASSERT_TRUE(UndoFilter(document)) << round;
    EXPECT_EQ(document.current->bytes, original) << round;
  }
  EXPECT_FALSE(document.modified.load());
  Compile("255-r", "g", "b");
  ASSERT_TRUE(runner.Start(codes));
  WaitForTheEnd(document, runner);
  EXPECT_EQ(windows.statusTexts().back(), "変換しました");
  EXPECT_TRUE(document.modified.load());
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      Rgb expected = Gradient(x, y);
      expected.red = static_cast<std::uint8_t>(255 - expected.red);
      ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(FilterRunTest, SecondStartWhileRunningIsRefused) {
  Open(MakeImage(40, 40, Gradient));
  Compile(kSlowInvert, "g", "b");
  ASSERT_TRUE(runner.Start(codes));
  EXPECT_FALSE(runner.Start(codes));
  // The guard is the running flag in the shared document, so it also refuses a different runner,
  // not just a second Start on the same one.
  FilterRunner other(document, *machine, windows);
  EXPECT_FALSE(other.Start(codes));
  EXPECT_TRUE(document.running.load());
  EXPECT_FALSE(UndoFilter(document));  // refused while running
  runner.Stop();
}

TEST_F(FilterRunTest, StartIsRefusedWithoutAUsableImage) {
  Compile("r", "g", "b");
  EXPECT_FALSE(runner.Start(codes));  // no image open

  Open(MakeImage(4, 4, Gradient));
  // The backup has one row fewer than current. Reopening before the next case puts a matching pair
  // back, so that the short buffer alone is what Start refuses there.
  document.backup = MakeImage(4, 3, Gradient);  // a backup of another geometry
  EXPECT_FALSE(runner.Start(codes));

  Open(MakeImage(4, 4, Gradient));
  document.current->bytes.resize(document.current->bytes.size() - 1);  // rows cut short
  EXPECT_FALSE(runner.Start(codes));
  EXPECT_FALSE(document.running.load());
}

TEST_F(FilterRunTest, UndoAfterAFinishedRunRestoresThePreRunPixels) {
  Open(MakeImage(5, 5, Gradient));
  RunToEnd("255-r", "0", "b*2");
  ASSERT_NE(document.current->bytes, original);
  ASSERT_TRUE(UndoFilter(document));
  EXPECT_EQ(document.current->bytes, original);
  EXPECT_TRUE(document.modified.load());  // Undo leaves modified alone
  ASSERT_TRUE(UndoFilter(document));      // a second Undo changes nothing more
  EXPECT_EQ(document.current->bytes, original);
}

TEST_F(FilterRunTest, ExpressionsAreCutTo299Bytes) {
  // 300 bytes ending in 579; the cut leaves 57.
  const std::string text = std::string(297, ' ') + "579";
  Open(MakeUniformImage(1, 1, Rgb{0, 0, 0}));
  // The leading blanks do not affect the value, so the result tells where the cut fell: uncut, 579
  // would be clamped to 255.
  RunToEnd(text.c_str(), "g", "b");
  EXPECT_EQ(Pixel(0, 0).red, 57);
}

}  // namespace
}  // namespace pixmuta::filter
