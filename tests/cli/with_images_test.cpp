// --with FILE: other images a filter reads as images 1, 2, ..., in single runs, batches and
// --eval, and the errors that name the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// A binary PPM of width x height whose pixels colour(x, y) gives.
template <typename Colour>
std::string Ppm(int width, int height, Colour colour) {
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      bytes += char(c.red);
      bytes += char(c.green);
      bytes += char(c.blue);
    }
  }
  return bytes;
}

Rgb Input(int x, int y) { return {100 + 10 * x, 50 + 20 * y, 200}; }
Rgb Other(int x, int y) { return {30 * x + 5, 10 * y + 1, 7}; }
Rgb Mask(int x, int) { return {x % 2 == 0 ? 255 : 0, 0, 0}; }
constexpr int kInputWidth = 4, kInputHeight = 3;
constexpr int kOtherWidth = 3, kOtherHeight = 3;  // narrower than the input

class WithImages : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileText(dir / "in.ppm", Ppm(kInputWidth, kInputHeight, Input));
    WriteFileText(dir / "in2.ppm", Ppm(kInputWidth, kInputHeight, Other));
    WriteFileText(dir / "other.ppm", Ppm(kOtherWidth, kOtherHeight, Other));
    WriteFileText(dir / "mask.ppm", Ppm(kInputWidth, kInputHeight, Mask));
    WriteFileText(dir / "junk.png", "not an image at all");
  }

  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }

  Rgb PixelOf(const std::string& file, int x, int y) {
    image::OpenedImage opened = image::OpenImageFile(dir / file);
    EXPECT_NE(opened.image, nullptr) << file;
    if (!opened.image) return {-1, -1, -1};
    EXPECT_EQ(image::ImageWidth(*opened.image), kInputWidth);
    const std::uint8_t* p = opened.image->data() + image::PixelOffset(*opened.image, x, y);
    return Rgb{p[2], p[1], p[0]};
  }

  TempDir dir;
};

// The difference of two images, a blend through a mask, and a read outside the narrower
// image 1, which writes 0 as any failed read does.
TEST_F(WithImages, SingleRunReadsEachImageByItsNumber) {
  const CliOutcome outcome = Run({"-r", "R(x,y)-R(x,y,1)", "-g", "G(x,y,1)", "-b",
                                  "m=R(x,y,2)/255, B(x,y)*m+B(x,y,1)*(1-m)", "--with", "other.ppm",
                                  "--with", "mask.ppm", "in.ppm", "out.bmp"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  for (int y = 0; y < kInputHeight; ++y) {
    for (int x = 0; x < kInputWidth; ++x) {
      const bool inside = x < kOtherWidth;
      const Rgb expected{inside ? Input(x, y).red - Other(x, y).red : 0,
                         inside ? Other(x, y).green : 0,
                         !inside      ? 0
                         : x % 2 == 0 ? Input(x, y).blue
                                      : Other(x, y).blue};
      EXPECT_EQ(PixelOf("out.bmp", x, y), expected) << x << ", " << y;
    }
  }
  EXPECT_NE(outcome.err.find("pixels failed"), std::string::npos) << outcome.err;
}

// Also where the images --with holds take all of the memory --memory gives the batch.
TEST_F(WithImages, BatchGivesEveryFileTheSameImages) {
  for (const char* memory : {"1G", "300"}) {
    const CliOutcome outcome =
        Run({"-r", "R(x,y,1)", "-g", "width(1)*10+height(2)", "-b", "R(x,y,2)", "--with", "in2.ppm",
             "--with", "mask.ppm", "--output-dir", "outd", "--jobs", "2", "--memory", memory,
             "in.ppm", "in2.ppm"});
    ASSERT_EQ(outcome.status, 0) << memory << outcome.err;
    for (const char* file : {"outd/in.ppm", "outd/in2.ppm"}) {
      for (int y = 0; y < kInputHeight; ++y) {
        for (int x = 0; x < kInputWidth; ++x) {
          const Rgb expected{Other(x, y).red, kInputWidth * 10 + kInputHeight, Mask(x, y).red};
          EXPECT_EQ(PixelOf(file, x, y), expected) << file << " " << x << ", " << y;
        }
      }
    }
    std::filesystem::remove_all(dir / "outd");
  }
}

TEST_F(WithImages, ErrorsNameTheOption) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--eval", "R(2,1,1)+width(2)*1000", "--eval", "height(1)", "--with", "other.ppm", "--with",
        "in.ppm"},
       0,
       std::to_string(Other(2, 1).red + kInputWidth * 1000) + "\n" + std::to_string(kOtherHeight) +
           "\n",
       ""},
      {{"--eval", "R(0,0,0)", "--with", "other.ppm"},
       1,
       "",
       "pixmuta-cli: expression 1 read a pixel outside its image (with --eval, image 0 has "
       "none)\n"},
      {{"--eval", "1+2", "--eval", "G(0,0,3)", "--with", "other.ppm", "--with", "in.ppm"},
       2,
       "3\n",
       "pixmuta-cli: --with: expression 2 reads image 3, but --with gave images 1 to 2 only\n"},
      {{"--eval", "width(1)"},
       2,
       "",
       "pixmuta-cli: --with: expression 1 reads image 1, but no image was given with --with\n"},
      {{"-a", "R(x,y,2)", "--with", "other.ppm", "in.ppm", "out.bmp"},
       2,
       "",
       "pixmuta-cli: --with: the filter reads image 2, but --with gave image 1 only\n"},
      {{"-b", "B(x,y,1.5)", "in.ppm", "out.bmp"},
       2,
       "",
       "pixmuta-cli: --with: the filter reads image 1.5, but no image was given with --with\n"},
      {{"-r", "R(x,y,1)", "--with", "missing.ppm", "in.ppm", "out.bmp"},
       1,
       "",
       u8"pixmuta-cli: --with missing.ppm: ファイルが開けません: there is no such file\n"},
      {{"-r", "R(x,y,1)", "--with", "other.ppm", "--with", "junk.png", "--output-dir", "outd",
        "in.ppm"},
       1,
       "",
       u8"pixmuta-cli: --with junk.png: ファイルが開けません: it is not an image of a known "
       u8"format (BMP, PPM, PGM, PNG or JPEG)\n"},
      {{"-r", "R(x,y,1)", "--with", "-", "in.ppm", "out.bmp"},
       2,
       "",
       "pixmuta-cli: --with needs a file: standard input can only be INPUT\n"
       "Try 'pixmuta-cli --help' for more information.\n"},
      {{"--histogram", "--with", "other.ppm", "in.ppm"},
       2,
       "",
       "pixmuta-cli: --with does not belong with this form\n"
       "Try 'pixmuta-cli --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << shown << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << shown;
    EXPECT_EQ(outcome.err, c.err) << shown;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "outd" / "in.ppm"));
}

TEST_F(WithImages, TakesAtMostFifteenImages) {
  std::vector<std::string> arguments = {"-r", "R(x,y,15)"};
  for (int i = 0; i < 15; ++i) {
    arguments.push_back("--with");
    arguments.push_back("other.ppm");
  }
  arguments.push_back("in.ppm");
  arguments.push_back("out.bmp");
  CliOutcome outcome = Run(arguments);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(PixelOf("out.bmp", 1, 2).red, Other(1, 2).red);
  arguments.insert(arguments.begin(), {"--with", "other.ppm"});
  outcome = Run(arguments);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err,
            "pixmuta-cli: --with may be given at most 15 times\n"
            "Try 'pixmuta-cli --help' for more information.\n");
}

}  // namespace
}  // namespace pixmuta::cli
