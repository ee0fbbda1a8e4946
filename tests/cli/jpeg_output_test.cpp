// pixmuta-cli writing JPEG: by extension or --format jpg, at --quality N or the default 75,
// to files, to standard output and from a batch; the pixels come back within the quality's
// error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;
using testing::RunCliWithInput;

constexpr int kWidth = 48, kHeight = 32;

// A smooth colour picture, its samples as a binary PPM's, top row first.
std::vector<std::uint8_t> SceneRgb() {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      rgb.push_back(static_cast<std::uint8_t>(40 + x * 4));
      rgb.push_back(static_cast<std::uint8_t>(30 + y * 6));
      rgb.push_back(static_cast<std::uint8_t>(200 - x * 2 - y));
    }
  }
  return rgb;
}

std::string ScenePpm() {
  const std::vector<std::uint8_t> rgb = SceneRgb();
  return "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n" +
         std::string(rgb.begin(), rgb.end());
}

// The mean absolute difference of a JPEG file's pixels from the scene's.
double ErrorOf(const fs::path& file) {
  image::OpenedImage opened = image::OpenImageFile(file);
  if (!opened.image) {
    ADD_FAILURE() << file << ": " << opened.problem;
    return 1e9;
  }
  EXPECT_EQ(kWidth, image::ImageWidth(*opened.image));
  EXPECT_EQ(kHeight, image::ImageHeight(*opened.image));
  const std::vector<std::uint8_t> rgb = SceneRgb();
  double total = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = opened.image->data() + image::PixelOffset(*opened.image, x, y);
      const std::uint8_t* q = rgb.data() + (y * kWidth + x) * 3;
      total += std::abs(p[2] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[0] - q[2]);
    }
  }
  return total / (3.0 * kWidth * kHeight);
}

class JpegCli : public ::testing::Test {
 protected:
  void SetUp() override { WriteFileText(dir / "scene.ppm", ScenePpm()); }
  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }
  TempDir dir;
};

TEST_F(JpegCli, WritesJpegAtTheQualityAsked) {
  const struct {
    std::vector<std::string> arguments;  // before INPUT and OUTPUT
    const char* output;
    double mostError;
  } cases[] = {
      {{}, "out.jpg", 3.0},
      {{}, "OUT.JPEG", 3.0},
      {{"--quality", "100"}, "q100.jpg", 1.5},
      {{"--quality=10"}, "q10.jpg", 8.0},
      {{"--format", "jpg", "--quality", "75"}, "q75.jpg", 3.0},
      {{"--format", "jpeg"}, "named.jpeg", 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"-r", "r", "scene.ppm", c.output});
    const CliOutcome outcome = Run(arguments);
    ASSERT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ("", outcome.err);
    const std::string bytes = ReadFileText(dir / c.output);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ("\xFF\xD8\xFF", bytes.substr(0, 3));
    EXPECT_LE(ErrorOf(dir / c.output), c.mostError);
  }
  // The default is 75; a lower quality makes a smaller file.
  EXPECT_EQ(ReadFileText(dir / "q75.jpg"), ReadFileText(dir / "out.jpg"));
  EXPECT_LT(ReadFileText(dir / "q10.jpg").size(), ReadFileText(dir / "out.jpg").size());
  EXPECT_LT(ReadFileText(dir / "out.jpg").size(), ReadFileText(dir / "q100.jpg").size());
}

TEST_F(JpegCli, StandardOutputAndABatchWriteTheSameBytes) {
  ASSERT_EQ(0, Run({"--quality", "60", "scene.ppm", "one.jpg"}).status);
  const CliOutcome piped =
      RunCliWithInput(dir.path(), {"--format", "jpg", "--quality", "60", "-", "-"}, ScenePpm());
  ASSERT_EQ(0, piped.status) << piped.err;
  EXPECT_EQ(ReadFileText(dir / "one.jpg"), piped.out);
  const CliOutcome batch =
      Run({"--format", "jpg", "--quality", "60", "--output-dir", "outd", "scene.ppm"});
  ASSERT_EQ(0, batch.status) << batch.err;
  EXPECT_EQ(ReadFileText(dir / "one.jpg"), ReadFileText(dir / "outd" / "scene.jpg"));
}

TEST_F(JpegCli, RefusalsOfQualityAndOfReadOnlyFormatsWriteNothing) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;  // a part of standard error
  } cases[] = {
      {{"--quality", "90", "scene.ppm", "out.png"}, "--quality belongs with a JPEG output"},
      {{"--quality", "90", "--output-dir", "outd", "scene.ppm"},
       "--quality belongs with a JPEG output"},
      {{"--quality", "0", "scene.ppm", "out.jpg"}, "--quality needs a whole number from 1 to 100"},
      {{"--quality", "101", "scene.ppm", "out.jpg"},
       "--quality needs a whole number from 1 to 100"},
      {{"--quality", "9x", "scene.ppm", "out.jpg"}, "--quality needs a whole number from 1 to 100"},
      {{"--quality", "80", "--quality", "90", "scene.ppm", "out.jpg"}, "may be given only once"},
      {{"--histogram", "--quality", "80", "scene.ppm"}, "does not belong"},
      {{"scene.ppm", "out.gif"}, "'out.gif': .gif: GIF can be read but not written"},
      {{"scene.ppm", "out.TIF"}, "'out.TIF': .tif: TIFF can be read but not written"},
      {{"scene.ppm", "out.tiff"}, "'out.tiff': .tiff: TIFF can be read but not written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(2, outcome.status);
    EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
    EXPECT_FALSE(fs::exists(dir / "out.jpg"));
    EXPECT_FALSE(fs::exists(dir / "outd"));
    EXPECT_FALSE(fs::exists(dir / "out.png"));
  }
}

}  // namespace
}  // namespace pixmuta::cli
