// Filter runs that read other images than the one they filter, on one thread and on every
// core: the values they read, and what a read outside an image or of a number that names
// no image gives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/filter_pixel_reader.h"
#include "filter/filter_run.h"
#include "filter/pixel_independence.h"
#include "filter_run_cases.h"
#include "recording_windows.h"
#include "test_image.h"
#include "vm/op_codes.h"

namespace pixmuta::filter {
namespace {

using testing::Define;
using testing::MakeImage;
using testing::Pattern;
using testing::PixelAt;
using testing::RecordingWindows;
using testing::Rgb;
using testing::WaitForTheEnd;

constexpr int kWidth = 6;
constexpr int kHeight = 4;

// Image 1 is smaller than the image filtered, image 2 narrower and taller.
Rgb Second(int x, int y) {
  return Rgb{std::uint8_t(x * 50 + 10), std::uint8_t(y * 60 + 20), std::uint8_t(200 - x)};
}
Rgb Third(int /*x*/, int y) { return Rgb{5, std::uint8_t(y * 40), 77}; }
constexpr int kSecondWidth = 3, kSecondHeight = 2;
constexpr int kThirdWidth = 1, kThirdHeight = 5;

int SecondRed(int x, int y) { return x < kSecondWidth && y < kSecondHeight ? Second(x, y).red : 0; }

struct Case {
  const char* red;
  std::function<int(int x, int y)> expected;  // the red byte of the result
};

int Clamp(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

const Case kCases[] = {
    {"R(x,y,0)", [](int x, int y) { return Pattern(x, y).red; }},
    {"R(x,y,1)", SecondRed},
    // A read outside image 1 fails, and a failed evaluation writes 0.
    {"R(x,y)-R(x,y,1)",
     [](int x, int y) {
       return x < kSecondWidth && y < kSecondHeight ? Clamp(Pattern(x, y).red - Second(x, y).red)
                                                    : 0;
     }},
    {"G(x,y,2)", [](int x, int y) { return x == 0 ? Third(x, y).green : 0; }},
    {"B(x,y,3)", [](int, int) { return 0; }},   // no image 3
    {"R(x,y,-1)", [](int, int) { return 0; }},  // no image -1
    {"R(x,y,1.9)", SecondRed},                  // numbers are truncated toward zero
    {"R(x,y,-0.5)", [](int x, int y) { return Pattern(x, y).red; }},
    {"R(x,y,x%3)",
     [](int x, int y) {
       if (x % 3 == 0) return int(Pattern(x, y).red);
       if (x % 3 == 1) return SecondRed(x, y);
       return x == 0 ? int(Third(x, y).red) : 0;
     }},
    {"R(0,0,1)+B(0,4,2)", [](int, int) { return Clamp(Second(0, 0).red + Third(0, 4).blue); }},
    {"width(0)*10+height(0)", [](int, int) { return kWidth * 10 + kHeight; }},
    {"width(1)*10+height(1)", [](int, int) { return kSecondWidth * 10 + kSecondHeight; }},
    {"width (2)*10+height(2)", [](int, int) { return kThirdWidth * 10 + kThirdHeight; }},
    {"width(3)+1", [](int, int) { return 0; }},
    {"width", [](int, int) { return kWidth; }},
};

class OtherImagesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    Define(*machine);
    document.current = MakeImage(kWidth, kHeight, Pattern);
    document.backup = image::DuplicateImage(*document.current);
    document.others.push_back(MakeImage(kSecondWidth, kSecondHeight, Second));
    document.others.push_back(MakeImage(kThirdWidth, kThirdHeight, Third));
  }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  DocumentState document;
  RecordingWindows windows;
};

TEST_P(OtherImagesTest, ReadsEachImageByItsNumber) {
  const std::vector<std::uint8_t> second = document.others[0]->bytes;
  for (const Case& c : kCases) {
    auto codes = std::make_unique<FilterCodes>();
    char message[kCompileMessageSize] = {};
    ASSERT_NE(CompileFilter(*machine, {c.red, "0", "0"}, *codes, message), 0) << message;
    {
      FilterRunner runner(document, *machine, windows, GetParam());
      ASSERT_TRUE(runner.Start(*codes));
      WaitForTheEnd(document, runner);
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(PixelAt(*document.current, x, y).red, c.expected(x, y))
            << c.red << " at " << x << ", " << y;
      }
    }
    // The next case filters the pattern again.
    document.current = MakeImage(kWidth, kHeight, Pattern);
  }
  EXPECT_EQ(document.others[0]->bytes, second);  // the other images are only read
}

// One thread, and one per core.
INSTANTIATE_TEST_SUITE_P(Threads, OtherImagesTest, ::testing::Values(1, 0));

TEST(OtherImages, AreReadsOfTheSnapshotToTheIndependenceAnalysis) {
  auto machine = std::make_unique<vm::Machine>();
  Define(*machine);
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  ASSERT_NE(
      CompileFilter(*machine, {"R(x,y)-R(x,y,1)", "k=G(x,y,n)*width(1), k", "B(x,y,2)+height(2)"},
                    *codes, message),
      0)
      << message;
  StorageSet perPixel;
  const IndependenceAnalysis analysis = AnalyseIndependence(*codes, perPixel);
  EXPECT_TRUE(analysis.independent);
}

TEST(FilterPixelReader, AnswersTheSizesAndPixelsOfEachImage) {
  const image::ImagePtr first = MakeImage(kWidth, kHeight, Pattern);
  std::vector<SharedImage> others;
  others.push_back(MakeImage(kSecondWidth, kSecondHeight, Second));
  FilterPixelReader reader(*first, others);
  ASSERT_NE(reader.Rows(), nullptr);
  ASSERT_EQ(reader.Rows()->imageCount, 2);
  EXPECT_EQ(reader.Rows()->images[1].width, kSecondWidth);
  const struct {
    std::uint32_t code;
    std::vector<double> args;
    int ok;
    double result;  // when ok
  } cases[] = {
      {vm::kRedPixelCode, {1, 1, 1}, 1, double(Second(1, 1).red)},
      {vm::kGreenPixelCode, {2.9, 0.5, 0}, 1, double(Pattern(2, 0).green)},
      {vm::kBluePixelCode, {2, 1}, 1, double(Pattern(2, 1).blue)},
      {vm::kRedPixelCode, {3, 0, 1}, 0, 0},  // outside image 1
      {vm::kRedPixelCode, {0, 0, 2}, 0, 0},  // no image 2
      {vm::kRedPixelCode, {0, 0, 0.0 / 0.0}, 0, 0},
      {vm::kImageWidthCode, {1}, 1, kSecondWidth},
      {vm::kImageHeightCode, {0.7}, 1, kHeight},
      {vm::kImageHeightCode, {-1}, 0, 0},
  };
  for (const auto& c : cases) {
    const void* args[5] = {};
    for (std::size_t k = 0; k < c.args.size(); ++k) args[k] = &c.args[k];
    double result = -1;
    char errorText[vm::kErrorTextSize] = {};
    EXPECT_EQ(reader.Read(c.code, args, &result, errorText), c.ok) << c.code;
    if (c.ok) {
      EXPECT_EQ(result, c.result) << c.code;
    }
    EXPECT_STREQ(errorText, "") << c.code;
  }
}

}  // namespace
}  // namespace pixmuta::filter
