// Image files as another tool writes them: ImageMagick's convert (installed by
// tools/install-deps) makes each file, and the system must open it to the colours asked for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/open_image.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using testing::PixelAt;
using testing::Rgb;

// Two pixels side by side; both colours are exact in 5 and 6 bits as well as 8 and 16.
const char* const kTwoPixels = "-size 1x1 'xc:rgb(255,0,0)' 'xc:rgb(0,255,255)' +append";
// The two colours are opposite in every channel, so swapped pixels show, and so does red exchanged
// with blue.
constexpr Rgb kLeft{255, 0, 0};
constexpr Rgb kRight{0, 255, 255};

// Each case is one convert command with the result it must give. The extension of file tells
// convert which format to write, so it belongs with magic.
struct ToolCase {
  const char* label;
  const char* file;
  std::string arguments;  // between the input and the output of convert
  std::string magic;      // what the file starts with, to show which form convert chose
  Rgb left, right;
};

// ASSERT_EQ leaves only this function, so the caller goes on after a failed command and must check
// the file itself. The shell runs the command: output stands in single quotes and may not contain
// one, and colours need quotes for their parentheses.
void Convert(const std::string& arguments, const std::string& output) {
  const std::string command = "convert " + arguments + " '" + output + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << " (is ImageMagick installed?)";
}

TEST(FilesWrittenByImageMagick, OpenAsTheColoursThatWereWritten) {
  const std::string two = kTwoPixels;
  // The middle levels catch a wrong reduction from 16 bits that 0 and 255 would hide: 128 is
  // stored as 128 * 257 = 32896 and must come back as 128. With maxval 15, white is stored as 15
  // and must be scaled up to 255.
  const ToolCase cases[] = {
      {"8-bit P6", "p6-8.ppm", two + " -depth 8", "P6", kLeft, kRight},
      {"16-bit P6", "p6-16.ppm", two + " -depth 16", "P6", kLeft, kRight},
      {"16-bit P6, middle levels", "p6-mid.ppm",
       "-size 1x1 'xc:rgb(128,64,1)' 'xc:rgb(200,100,50)' +append -depth 16", "P6", Rgb{128, 64, 1},
       Rgb{200, 100, 50}},
      {"8-bit P5", "p5-8.pgm", "-size 1x1 'xc:gray(10)' 'xc:gray(200)' +append -depth 8", "P5",
       Rgb{10, 10, 10}, Rgb{200, 200, 200}},
      {"16-bit P5", "p5-16.pgm", "-size 1x1 'xc:gray(10)' 'xc:gray(200)' +append -depth 16", "P5",
       Rgb{10, 10, 10}, Rgb{200, 200, 200}},
      {"plain P3", "p3.ppm", two + " -compress none", "P3", kLeft, kRight},
      {"P5 with maxval 15", "p5-4.pgm", "-size 1x1 'xc:gray(0)' 'xc:gray(255)' +append -depth 4",
       "P5", Rgb{0, 0, 0}, Rgb{255, 255, 255}},
      {"plain P2 with maxval 65535", "p2-16.pgm",
       "-size 1x1 'xc:gray(10)' 'xc:gray(200)' +append -depth 16 -compress none", "P2",
       Rgb{10, 10, 10}, Rgb{200, 200, 200}},
  };
  TempDir dir;
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = dir / c.file;
    Convert(c.arguments, path.string());
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    // Guards the two-byte read on the next line, and stops the case if convert left no usable
    // file.
    ASSERT_GE(bytes.size(), 2u);
    // If convert chose another form, the colours could still match while the form named by label
    // went untested.
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 2), c.magic);
    OpenedImage opened = OpenImageFile(path);
    // message may be null, and streaming a null character pointer is undefined, hence the fallback
    // to "".
    ASSERT_TRUE(opened.image) << (opened.message ? opened.message : "");
    EXPECT_EQ(ImageWidth(*opened.image), 2);
    EXPECT_EQ(ImageHeight(*opened.image), 1);
    EXPECT_EQ(PixelAt(*opened.image, 0, 0), c.left);
    EXPECT_EQ(PixelAt(*opened.image, 1, 0), c.right);
  }
}

// The 32-bit case expects 0, 128, 255 although that pixel is half transparent: the colour is taken
// as stored, not blended. Its 128 is not exact in 5 or 6 bits, so the 16-bit cases use kRight
// instead.
TEST(FilesWrittenByImageMagick, OpenBitFieldBmps) {
  const std::string two = kTwoPixels;
  struct BmpCase {
    const char* label;
    std::string arguments;
    int bits;
    Rgb right;
  } cases[] = {
      {"16 bits, 5-6-5", two + " -define bmp:subtype=RGB565", 16, kRight},
      {"16 bits, 5-5-5", two + " -define bmp:subtype=RGB555", 16, kRight},
      {"32 bits with alpha",
       "-size 1x1 'xc:rgba(255,0,0,1)' 'xc:rgba(0,128,255,0.5)' +append -alpha on", 32,
       Rgb{0, 128, 255}},
  };
  TempDir dir;
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = dir / "fields.bmp";
    Convert(c.arguments, "bmp:" + path.string());
    // This raw copy serves only to inspect the headers; the image under test is opened from the
    // path.
    ImageBuffer file;
    file.bytes = ReadFileBytes(path);
    // Must come before the header fields are read, which lie within these first bytes.
    ASSERT_GE(file.size(), kHeadersSize);
    ASSERT_EQ(ReadU16(file, kBiBitCount), c.bits);
    // Proves that the file describes its channels by bit masks. Otherwise the case would exercise
    // a different layout.
    ASSERT_EQ(ReadU32(file, kBiCompression), kBitFields);
    OpenedImage opened = OpenImageFile(path);
    ASSERT_TRUE(opened.image) << (opened.message ? opened.message : "");
    EXPECT_EQ(PixelAt(*opened.image, 0, 0), kLeft);
    EXPECT_EQ(PixelAt(*opened.image, 1, 0), c.right);
  }
}

}  // namespace
}  // namespace pixmuta::image
