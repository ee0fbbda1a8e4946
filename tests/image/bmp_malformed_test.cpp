// Files whose headers do not fit their bytes: each is refused with its message or loaded,
// and nothing is read or written outside the block (the sanitizer build checks).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "bmp_builder.h"
#include "image/messages.h"
#include "image/open_image.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;
using testing::BuildBmp;
using testing::Patch16;
using testing::Patch32;
using testing::TestBmp;

using Bytes = std::vector<std::uint8_t>;

// The headers take 54 bytes and the two rows 24, so the file has 78 bytes. The cases below depend
// on that sum: rows that start at 55 would already need 79.
Bytes Plain24() {  // 3 x 2 pixels, 12-byte rows
  TestBmp bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.rows = {Bytes(9, 0x40), Bytes(9, 0x80)};
  return BuildBmp(bmp);
}

// The palette fills bytes 54 to 61 and the rows start at 62, 70 bytes in all. When a case moves
// the start of the rows to 54, their 8 bytes still fit in the file, so it loads.
Bytes Palette8() {  // 4 x 2 pixels, two palette entries
  TestBmp bmp;
  bmp.width = 4;
  bmp.height = 2;
  bmp.bitCount = 8;
  bmp.palette = {{1, 2, 3}, {4, 5, 6}};
  bmp.rows = {{0, 1, 0, 1}, {1, 0, 1, 0}};
  return BuildBmp(bmp);
}

// 14 bytes of file header, 12 of core header, one 3-byte palette entry and two 4-byte rows make 37
// bytes. A cut at 26 + 3 + 6 = 35 leaves the last row two bytes short.
Bytes Core8() {
  TestBmp bmp;
  bmp.coreHeader = true;
  bmp.width = 4;
  bmp.height = 2;
  bmp.bitCount = 8;
  bmp.palette = {{1, 2, 3}};
  bmp.rows = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  return BuildBmp(bmp);
}

// Cuts a file and makes its bfSize agree, so that the probe still accepts it.
Bytes CutTo(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  Patch32(bytes, 2, static_cast<std::uint32_t>(size));
  return bytes;
}

// Takes the file by value and returns the patched copy, so calls can be nested to change several
// fields of one file.
Bytes With32(Bytes bytes, std::size_t offset, std::uint32_t value) {
  Patch32(bytes, offset, value);
  return bytes;
}

Bytes With16(Bytes bytes, std::size_t offset, std::uint16_t value) {
  Patch16(bytes, offset, value);
  return bytes;
}

struct MalformedCase {
  const char* label;
  Bytes file;
  const char* message;  // nullptr: the file loads
};

// Several sizes are chosen to break narrow arithmetic. At 32 bits per pixel the largest sizes need
// 2^64 - 2^34 + 4 bytes of rows, too many for a signed 64-bit number. The height 0x80000000 has no
// positive counterpart in 32 bits. A core file's start of rows moves on by 28 when its header is
// widened, and 0xFFFFFFF0 + 28 would wrap to 12 in 32 bits.
TEST(OpenImageFile, RefusesOrLoadsMalformedBmpFilesSafely) {
  // Patched offsets: 2 is the file size, 10 the start of the rows, 14 the header size, 18 the
  // width, 22 the height, 28 the bits per pixel and 30 the compression. The order of the checks
  // shows in the messages: a compressed file cut at 40 bytes still holds its compression field,
  // yet it is reported as one that cannot be opened.
  const MalformedCase cases[] = {
      {"rows cut short", CutTo(Plain24(), 54 + 12 + 5), kCannotOpenMessage},
      {"no rows at all", CutTo(Plain24(), 54), kCannotOpenMessage},
      {"information header cut short", CutTo(Plain24(), 30), kCannotOpenMessage},
      {"header size beyond the file", With32(Plain24(), 14, 0xFFFFFFF0u), kCannotOpenMessage},
      {"header size below 40", With32(Plain24(), 14, 16), kCannotOpenMessage},
      {"rows start beyond the file", With32(Plain24(), 10, 0xFFFFFFF0u), kCannotOpenMessage},
      {"rows start one byte late", With32(Plain24(), 10, 55), kCannotOpenMessage},
      {"rows start inside the headers", With32(Plain24(), 10, 20), kCannotOpenMessage},
      {"rows start at zero", With32(Plain24(), 10, 0), kCannotOpenMessage},
      {"width 0", With32(Plain24(), 18, 0), kCannotOpenMessage},
      {"negative width", With32(Plain24(), 18, static_cast<std::uint32_t>(-3)), kCannotOpenMessage},
      {"height 0", With32(Plain24(), 22, 0), kCannotOpenMessage},
      {"width too large for the rows", With32(Plain24(), 18, 5), kCannotOpenMessage},
      {"height too large for the rows", With32(Plain24(), 22, 3), kCannotOpenMessage},
      {"2 bits per pixel", With16(Palette8(), 28, 2), kCannotOpenMessage},
      {"0 bits per pixel", With16(Palette8(), 28, 0), kCannotOpenMessage},
      {"100000 x 100000", With32(With32(Plain24(), 18, 100000), 22, 100000), kOutOfMemoryMessage},
      {"largest sizes at 32 bits",
       With16(With32(With32(Plain24(), 18, 0x7FFFFFFF), 22, 0x7FFFFFFF), 28, 32),
       kOutOfMemoryMessage},
      {"most negative height", With32(Plain24(), 22, 0x80000000u), kOutOfMemoryMessage},
      {"1-bit rows of 100000 x 100000",
       With16(With32(With32(Palette8(), 18, 100000), 22, 100000), 28, 1), kOutOfMemoryMessage},
      {"core header width 0", With16(Core8(), 18, 0), kCannotOpenMessage},
      {"core header rows cut short", CutTo(Core8(), 26 + 3 + 6), kCannotOpenMessage},
      {"core header rows start beyond 4 GiB", With32(Core8(), 10, 0xFFFFFFF0u), kCannotOpenMessage},
      {"run-length encoded", With32(Palette8(), 30, 1), kCompressedMessage},
      {"bit fields whose masks would lie in the rows", With16(With32(Plain24(), 30, 3), 28, 16),
       kCannotOpenMessage},
      {"bit fields at 24 bits", With32(Plain24(), 30, 3), kCompressedMessage},
      {"bit fields at 8 bits", With32(Palette8(), 30, 3), kCompressedMessage},
      {"run-length encoded at 4 bits", With16(With32(Palette8(), 30, 2), 28, 4),
       kCompressedMessage},
      {"compressed and cut inside its header", CutTo(With32(Plain24(), 30, 1), 40),
       kCannotOpenMessage},
      {"palette entries missing", With32(Palette8(), 10, 54), nullptr},
      {"bfSize short of the rows", With32(Plain24(), 2, 60), nullptr},
      {"negative height", With32(Plain24(), 22, static_cast<std::uint32_t>(-2)), nullptr},
  };
  TempDir dir;
  for (const MalformedCase& c : cases) {
    OpenedImage opened = OpenImageFile(dir.Write("case.bmp", c.file));
    if (c.message == nullptr) {
      EXPECT_TRUE(opened.image) << c.label << ": " << (opened.message ? opened.message : "");
      EXPECT_EQ(opened.message, nullptr) << c.label;
    } else {
      EXPECT_FALSE(opened.image) << c.label;
      // A missing message ends the whole test here, so the cases after it do not run; the other
      // checks let the loop go on.
      ASSERT_NE(opened.message, nullptr) << c.label;
      EXPECT_STREQ(opened.message, c.message) << c.label;
    }
  }
}

// Takes the three files that load in spite of their headers and checks what later code may rely
// on: a positive height, rows that end within bfSize, and a bfSize within the block.
TEST(OpenImageFile, LoadedMalformedFilesKeepTheInvariants) {
  const Bytes files[] = {With32(Palette8(), 10, 54), With32(Plain24(), 2, 60),
                         With32(Plain24(), 22, static_cast<std::uint32_t>(-2))};
  TempDir dir;
  for (const Bytes& file : files) {
    OpenedImage opened = OpenImageFile(dir.Write("case.bmp", file));
    ASSERT_TRUE(opened.image);
    const ImageBuffer& image = *opened.image;
    EXPECT_GE(ImageHeight(image), 1);
    // The product is taken in std::size_t, so it cannot overflow an int. A negative height would
    // turn into a huge number here, hence the check before it.
    const std::size_t end =
        ReadU32(image, kBfOffBits) + std::size_t(ImageStride(image)) * ImageHeight(image);
    EXPECT_LE(end, ReadU32(image, kBfSize));
    EXPECT_LE(ReadU32(image, kBfSize), image.size());
  }
}

}  // namespace
}  // namespace pixmuta::image
