// The JPEG decoder of both builds (libjpeg-turbo natively and under Wine alike) on hostile
// and damaged files: the work, the memory and the image a file may claim are bounded by its
// coded bytes, and a damaged file is refused rather than read with pixels it does not hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/jpeg_codec.h"
#include "image/open_image.h"
#include "jpeg_builder.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using testing::BuildJpeg;
using testing::JpegPlan;

constexpr char kCannotRead[] = "the JPEG cannot be read: ";

std::vector<std::uint8_t> Fixture(const std::string& name) {
  return ReadFileBytes(fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name);
}

std::size_t FindMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  }
  return jpeg.size();
}

// The file with its frame header claiming width x height.
std::vector<std::uint8_t> Claiming(std::vector<std::uint8_t> jpeg, int width, int height) {
  std::size_t frame = FindMarker(jpeg, 0xC0);
  if (frame == jpeg.size()) frame = FindMarker(jpeg, 0xC2);
  jpeg[frame + 5] = std::uint8_t(height >> 8);
  jpeg[frame + 6] = std::uint8_t(height);
  jpeg[frame + 7] = std::uint8_t(width >> 8);
  jpeg[frame + 8] = std::uint8_t(width);
  return jpeg;
}

// COM segments of 60000 bytes each, inserted before the frame header.
std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> jpeg, int segments) {
  std::vector<std::uint8_t> padding;
  for (int i = 0; i < segments; ++i) {
    padding.insert(padding.end(), {0xFF, 0xFE, 60002 >> 8, 60002 & 0xFF});
    padding.insert(padding.end(), 60000, 'x');
  }
  jpeg.insert(jpeg.begin() + 2, padding.begin(), padding.end());
  return jpeg;
}

JpegPlan Progressive(int side, int components, int acScans) {
  JpegPlan plan;
  plan.width = plan.height = side;
  plan.components = components;
  plan.progressive = true;
  plan.acScans = acScans;
  return plan;
}

void ExpectRefused(const std::vector<std::uint8_t>& jpeg, const std::string& problem) {
  const DecodedImage decoded = DecodeJpeg(jpeg);
  EXPECT_FALSE(decoded.image);
  EXPECT_FALSE(decoded.outOfMemory);
  EXPECT_EQ(kCannotRead + problem, decoded.problem);
}

TEST(JpegDecode, TheHandMadeFilesDecodeToTheirOneGrey) {
  const struct {
    const char* what;
    JpegPlan plan;
  } cases[] = {
      {"grey, sequential", JpegPlan{24, 16, 1, false, 0, true}},
      {"CMYK, sequential", JpegPlan{9, 7, 4, false, 0, true}},
      {"grey, progressive, three AC scans", JpegPlan{17, 9, 1, true, 3, true}},
      {"CMYK, progressive", JpegPlan{16, 16, 4, true, 1, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage decoded = DecodeJpeg(BuildJpeg(c.plan));
    ASSERT_TRUE(decoded.image) << decoded.problem;
    ASSERT_EQ(ImageWidth(*decoded.image), c.plan.width);
    ASSERT_EQ(ImageHeight(*decoded.image), c.plan.height);
    // Zero coefficients are the middle sample, 128; as CMYK, every ink at 127 of 255.
    const std::uint8_t expected = c.plan.components == 4 ? 63 : 128;
    const std::uint8_t* pixel = decoded.image->data() + PixelOffset(*decoded.image, 3, 2);
    EXPECT_EQ(pixel[0], expected);
    EXPECT_EQ(pixel[2], expected);
  }
}

TEST(JpegDecode, AHeaderClaimingMoreThanTheCodedBytesHoldIsRefusedBeforeAllocating) {
  const std::vector<std::uint8_t> small = BuildJpeg(JpegPlan{64, 64, 1, false, 0, true});
  const std::vector<std::uint8_t> progressive = BuildJpeg(Progressive(64, 4, 2));
  const struct {
    const char* what;
    std::vector<std::uint8_t> jpeg;
    std::string problem;
  } cases[] = {
      {"26000 x 26000 in a few hundred bytes", Claiming(small, 26000, 26000),
       "the file is too short for a 26000 x 26000 image"},
      {"progressive CMYK", Claiming(progressive, 26000, 26000),
       "the file is too short for a 26000 x 26000 image"},
      {"65500 x 65500", Claiming(small, 65500, 65500), "the image is too large"},
      // 48 MB of pixels: the comments' 1.2 MB would pass for 1.2 GB of them.
      {"4000 x 4000 padded with comments", Padded(Claiming(small, 4000, 4000), 20),
       "the file is too short for a 4000 x 4000 image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.jpeg, c.problem);
  }
}

TEST(JpegDecode, TheScansMayGoOverNoMoreBlocksThanTheCodedBytesPay) {
  // 4000 x 4000 grey: 250,000 blocks a scan, coded in about 31 KB for the DC scan and 30
  // bytes for each empty AC scan; about 35 scans' worth of blocks are paid for.
  const std::vector<std::uint8_t> few = BuildJpeg(Progressive(4000, 1, 20));
  const DecodedImage read = DecodeJpeg(few);
  EXPECT_TRUE(read.image) << read.problem;

  const struct {
    const char* what;
    std::vector<std::uint8_t> jpeg;
  } cases[] = {
      {"200 empty scans", BuildJpeg(Progressive(4000, 1, 200))},
      {"200 empty scans after 1.2 MB of comments",
       Padded(BuildJpeg(Progressive(4000, 1, 200)), 20)},
      {"CMYK, 300 empty scans", BuildJpeg(Progressive(2000, 4, 300))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage decoded = DecodeJpeg(c.jpeg);
    EXPECT_FALSE(decoded.image);
    EXPECT_FALSE(decoded.outOfMemory);
    const std::string start = std::string(kCannotRead) + "the file is too short for ";
    EXPECT_EQ(start, decoded.problem.substr(0, start.size())) << decoded.problem;
    EXPECT_NE(decoded.problem.find(" scans of a "), std::string::npos) << decoded.problem;
  }
}

TEST(JpegDecode, CoefficientsBeyondTheLibrarysMemoryAreRefusedAsMemoryThatRanOut) {
  // 9000 x 9000 CMYK, progressive: 648 MB of coefficients, more than libjpeg may hold,
  // in a file of 633 KB. 2000 x 2000 CMYK takes 32 MB of them and is read.
  const DecodedImage small = DecodeJpeg(BuildJpeg(Progressive(2000, 4, 1)));
  EXPECT_TRUE(small.image) << small.problem;
  const DecodedImage large = DecodeJpeg(BuildJpeg(Progressive(9000, 4, 0)));
  EXPECT_FALSE(large.image);
  EXPECT_TRUE(large.outOfMemory);
  EXPECT_EQ("out of memory", large.problem);
}

// A real file's coded data cut short, with an end-of-image marker put after the cut.
std::vector<std::uint8_t> CutWithEndMarker(const std::vector<std::uint8_t>& jpeg, std::size_t at) {
  std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + at);
  cut.insert(cut.end(), {0xFF, 0xD9});
  return cut;
}

TEST(JpegDecode, AFileCutShortIsRefusedThoughAnEndMarkerFollowsTheCut) {
  for (const char* name : {"plain.jpg", "orientation6.jpg"}) {
    const std::vector<std::uint8_t> jpeg = Fixture(name);
    const std::size_t scan = FindMarker(jpeg, 0xDA);
    ASSERT_LT(scan + 40, jpeg.size()) << name;
    const std::size_t data = scan + 2 + (std::size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]);
    for (std::size_t at : {data, data + (jpeg.size() - data) / 3, jpeg.size() - 8}) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(at));
      const DecodedImage decoded = DecodeJpeg(CutWithEndMarker(jpeg, at));
      EXPECT_FALSE(decoded.image);
      const std::string start = kCannotRead;
      EXPECT_EQ(start, decoded.problem.substr(0, start.size())) << decoded.problem;
    }
  }
}

TEST(JpegDecode, TheProgramOpensAJpegWithTheSameDecoder) {
  const TempDir dir;
  const std::vector<std::uint8_t> jpeg = Fixture("plain.jpg");
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"the file", jpeg, nullptr},
      {"cut with an end marker", CutWithEndMarker(jpeg, jpeg.size() - 8), "ファイルが開けません"},
      {"claiming 26000 x 26000", Claiming(jpeg, 26000, 26000), "ファイルが開けません"},
      {"9000 x 9000 CMYK, progressive", BuildJpeg(Progressive(9000, 4, 0)), "メモリが足りません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenedImage opened = OpenImageFile(dir.Write("photo.jpg", c.bytes));
    const DecodedImage decoded = DecodeJpeg(c.bytes);
    if (c.message == nullptr) {
      ASSERT_TRUE(opened.image);
      ASSERT_TRUE(decoded.image);
      EXPECT_EQ(opened.image->bytes, decoded.image->bytes);
    } else {
      EXPECT_FALSE(opened.image);
      EXPECT_STREQ(c.message, opened.message);
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
