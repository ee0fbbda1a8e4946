// Pixels whose channels fail are counted and told: the image is written as before, the
// failed channels 0, with one line on standard error; --strict makes it a failure that
// writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

// width x height, every pixel 100 100 100.
std::string FlatPpm(int width, int height) {
  // The plain text form of PPM: the size, the highest channel value, then the three channels of
  // each pixel as decimal numbers.
  std::string ppm = "P3\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int i = 0; i < width * height; ++i) ppm += "100 100 100\n";
  return ppm;
}

const std::string kDivision = u8"除算オーバーフロー";

// Builds the whole line, newline included, so that tests can compare standard error exactly. The
// count is of pixels, not of channels, and x and y count from 0. An empty message selects the
// other ending.
std::string Note(const std::string& file, int pixels, int x, int y, const char* channel,
                 const std::string& message) {
  return "pixmuta-cli: " + file + ": " + std::to_string(pixels) +
         " pixels failed and had the failed channels written as 0; the first, at x " +
         std::to_string(x) + ", y " + std::to_string(y) + ", in " + channel +
         (message.empty() ? " (no message; a pixel read outside the image gives none)"
                          : ": " + message) +
         "\n";
}

// The program runs inside dir, so the bare file names in the arguments are also the names its
// messages show. Every test gets a new fixture and with it an empty directory, so no output is
// left over from another test.
class FailedPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileText(dir / "small.ppm", FlatPpm(5, 4));
    WriteFileText(dir / "tall.ppm", FlatPpm(6, 64));
  }
  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }
  TempDir dir;
};

TEST_F(FailedPixels, AreCountedAndTheFirstIsTold) {
  // In small.ppm, 5 wide and 4 high, x-2 is 0 once in each row: 4 pixels. Adding 1/(y-3) fails the
  // 5 pixels of row 3, one of them shared: 4+5-1 = 8. The selection leaves x = 4 in rows 1 to 3,
  // which is 3 pixels, and the place told, 4,1, is counted from the image's corner, not the
  // selection's.
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"-g", "1/(x-2)", "small.ppm", "out.bmp"}, Note("small.ppm", 4, 2, 0, "green", kDivision)},
      // Two channels of one pixel count it once; the first failed channel is told.
      {{"-a", "1/(x-2)", "-r", "r", "-b", "1/(y-3)", "small.ppm", "out.bmp"},
       Note("small.ppm", 8, 2, 0, "green", kDivision)},
      {{"-r", "R(x+1,y)", "small.ppm", "out.bmp"}, Note("small.ppm", 4, 4, 0, "red", "")},
      {{"--select", "3,1,5,4", "-b", "1/(x-4)", "small.ppm", "out.bmp"},
       Note("small.ppm", 3, 4, 1, "blue", kDivision)},
      {{"-g", "g", "small.ppm", "out.bmp"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    // Without this, the file of the case before would satisfy the check that this one wrote its
    // own.
    fs::remove(dir / "out.bmp");
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_TRUE(fs::exists(dir / "out.bmp"));
  }
}

TEST_F(FailedPixels, TheFailedChannelIsWrittenAsZero) {
  // Multiplying by 0 does not hide the failed division: the channel becomes 0 at x 2, not 200.
  // Elsewhere the term adds nothing, as at x 0, where 200+0*(1/-2) is 200.
  ASSERT_EQ(Run({"-g", "200+0*(1/(x-2))", "small.ppm", "out.bmp"}).status, 0);
  image::OpenedImage opened = image::OpenImageFile(dir / "out.bmp");
  ASSERT_NE(opened.image, nullptr);
  for (int x = 0; x < 5; ++x) {
    // The channels lie in the order blue, green, red, so p[1] is the green that the formula sets
    // and p[2] the red it leaves at 100.
    const std::uint8_t* p = opened.image->data() + image::PixelOffset(*opened.image, x, 1);
    EXPECT_EQ(p[1], x == 2 ? 0 : 200) << x;
    EXPECT_EQ(p[2], 100) << x;
  }
}

TEST_F(FailedPixels, EveryThreadCountTellsTheSame) {
  // Column 3 fails in 64 rows and row 9 in 6 columns, with the pixel 3,9 in both: 64+6-1 = 69. The
  // first is the first by place in the image, whichever thread meets a failure soonest.
  const std::string expected = Note("tall.ppm", 64 + 5, 3, 0, "red", kDivision);
  for (const char* threads : {"1", "2", "4", "16"}) {
    SCOPED_TRACE(threads);
    const CliOutcome outcome =
        Run({"--threads", threads, "-r", "1/(x-3)", "-g", "1/(y-9)", "tall.ppm", "out.bmp"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, expected);
  }
}

TEST_F(FailedPixels, StrictWritesNothing) {
  const CliOutcome single = Run({"--strict", "-g", "1/(x-2)", "small.ppm", "out.bmp"});
  EXPECT_EQ(single.status, 1);
  std::string refused = Note("small.ppm", 4, 2, 0, "green", kDivision);
  // Inserts before the final newline, since the refusal is part of the same line.
  refused.insert(refused.size() - 1, "; nothing was written (--strict)");
  EXPECT_EQ(single.err, refused);
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));

  WriteFileText(dir / "wide.ppm", FlatPpm(2, 1));
  // A refused file makes the status of the whole batch 1 but does not keep the others from being
  // written.
  const CliOutcome batch = Run({"--strict", "-g", "1/(x-2)", "--format", "ppm", "--output-dir",
                                "out", "small.ppm", "wide.ppm"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_FALSE(fs::exists(dir / "out/small.ppm"));
  EXPECT_TRUE(fs::exists(dir / "out/wide.ppm"));  // x never reaches 2 in it

  // This run comes last because it makes out.bmp, which the check above needs to be absent.
  const CliOutcome clean = Run({"--strict", "-g", "g/2", "small.ppm", "out.bmp"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.err, "");
  EXPECT_TRUE(fs::exists(dir / "out.bmp"));
}

TEST_F(FailedPixels, ABatchTellsEachFile) {
  const CliOutcome outcome =
      Run({"--jobs", "1", "-g", "1/(x-2)", "--output-dir", "out", "small.ppm", "tall.ppm"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, Note("small.ppm", 4, 2, 0, "green", kDivision) +
                             Note("tall.ppm", 64, 2, 0, "green", kDivision));
  EXPECT_TRUE(fs::exists(dir / "out/small.ppm"));
  EXPECT_TRUE(fs::exists(dir / "out/tall.ppm"));
}

}  // namespace
}  // namespace pixmuta::cli
