// A binary pixmap of maxval 255 is read straight into the image; every file must open as
// ReadPnm and PnmToImage open it: the same image to the byte, the same refusals.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "image/messages.h"
#include "image/open_image.h"
#include "image/pnm_file.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;

// width x height pixels of bytes that differ from pixel to pixel and channel to channel.
std::string Raster(int width, int height) {
  // Byte i is i * 7 + i / 5 cut to eight bits, so neighbouring bytes differ by 7 or 8 and a
  // shifted or swapped channel shows: byte 5 is 36, byte 37 is 266 - 256 = 10.
  std::string bytes;
  for (int i = 0; i < width * height * 3; ++i) bytes.push_back(static_cast<char>(i * 7 + i / 5));
  return bytes;
}

// `end` is whatever follows maxval. The default is the single newline that closes a header; the CR
// LF cases pass other endings to test where the raster begins.
std::string Header(const char* kind, int width, int height, int maxval, const char* end = "\n") {
  return std::string(kind) + "\n" + std::to_string(width) + " " + std::to_string(height) + "\n" +
         std::to_string(maxval) + end;
}

// What decoding the file's bytes gives, as the Open sequence reads it.
struct PnmOpening {
  bool readable = false;
  ImagePtr image;
  int reducedFromBits = 0;
};
PnmOpening OpenPnmImage(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  PnmOpening opening;
  if (ReadImageFile(path, bytes) != FileRead::kRead) return opening;
  BufferSource source(std::move(bytes));
  ImageSink sink;
  const DecodeResult result = DecodePnm(source, sink);
  opening.readable = result.ok || std::string(result.message) != kCannotOpenMessage;
  opening.reducedFromBits = result.losses.reducedFromBits;
  if (result.ok) opening.image = sink.Take();
  return opening;
}

TEST(OpenPnmImage, OpensEveryFileAsTheGeneralWayDoes) {
  // 5003 bytes in all, so the sizes and maxval come only after a long stretch of header.
  const std::string longComment = "# " + std::string(5000, 'c') + "\n";
  struct Case {
    const char* what;
    std::string file;
  };
  // Raster counts three bytes a pixel, so other formats borrow a size of equal length: 2 x 2
  // colour at 16 bits needs 24 bytes, which is Raster(4, 2), and 6 x 2 grey needs 12, which is
  // Raster(2, 2).
  const Case cases[] = {
      {"one pixel", Header("P6", 1, 1, 255) + Raster(1, 1)},
      {"odd rows", Header("P6", 5, 7, 255) + Raster(5, 7)},
      {"rows across the first piece", Header("P6", 1366, 4, 255) + Raster(1366, 4)},
      {"one row longer than the first piece", Header("P6", 2000, 2, 255) + Raster(2000, 2)},
      {"a comment in the header", "P6 # made by hand\n3 2\n255\n" + Raster(3, 2)},
      {"bytes after the raster", Header("P6", 3, 2, 255) + Raster(3, 2) + "tail"},
      {"CR LF, raster after the LF", Header("P6", 3, 2, 255, "\r\n") + Raster(3, 2)},
      {"CR LF, raster after the CR", Header("P6", 3, 2, 255, "\r") + Raster(3, 2)},
      {"CR LF with one byte more", Header("P6", 3, 2, 255, "\r\n") + Raster(3, 2) + "x"},
      {"one byte short", Header("P6", 3, 2, 255) + Raster(3, 2).substr(1)},
      {"only the header", Header("P6", 3, 2, 255)},
      {"header unfinished", "P6\n3 2\n25"},
      {"empty", ""},
      {"a header longer than the first piece", "P6\n" + longComment + "3 2\n255\n" + Raster(3, 2)},
      {"16-bit samples", Header("P6", 2, 2, 65535) + Raster(4, 2)},
      {"maxval 100", Header("P6", 3, 2, 100) + Raster(3, 2)},
      {"grey", Header("P5", 6, 2, 255) + Raster(2, 2)},
      {"plain text", "P3\n1 1\n255\n1 2 3\n"},
      {"too large for an image", Header("P6", 2000000000, 2000000000, 255) + Raster(1, 1)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path path = dir.Write("image.ppm", c.file);
    // The two-step way is the reference, and both ways read the same file.
    std::optional<PnmRaster> raster = ReadPnm(path);
    const PnmOpening opened = OpenPnmImage(path);
    ASSERT_EQ(opened.readable, raster.has_value());
    if (!raster) continue;
    // Compared before the raster is moved from on the next statement.
    EXPECT_EQ(opened.reducedFromBits, PnmSampleBits(raster->maxval));
    const ImagePtr expected = PnmToImage(std::move(*raster));
    // A raster that was read can still give no image; then both ways must give none.
    ASSERT_EQ(opened.image != nullptr, expected != nullptr);
    if (expected) {
      EXPECT_EQ(opened.image->bytes, expected->bytes);
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
