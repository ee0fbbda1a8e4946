// The Windows Imaging Component's decoding and PNG encoding as the image code uses them.
#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/messages.h"
#include "image/wic_com.h"
#include "image/wic_decode.h"
#include "image/wic_encode.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using testing::PixelAt;

// The pictures are shared with the GUI tests' folder.
fs::path Fixture(const char* name) {
  return fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name;
}

// A width x height image whose every pixel differs from its neighbours in each channel.
ImagePtr Pattern(int width, int height) {
  ImagePtr image = NewImage24(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // PixelOffset takes y from the top and accounts for the stored row order and padding, so the
      // pattern can be written in plain coordinates.
      std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
      // Blue, green and red in stored order. The values wrap at 256 on purpose of the casts: at x
      // = 7, y = 0 blue is 259 - 256 = 3.
      p[0] = std::uint8_t(x * 37 + y * 11);
      p[1] = std::uint8_t(x * 5 + y * 53 + 1);
      p[2] = std::uint8_t(255 - x * 19 - y * 7);
    }
  }
  return image;
}

// Compares pixels and not blocks of bytes, so the content of row padding plays no part. The sizes
// come first to keep the loops inside both images. A failed ASSERT leaves only this function; the
// calling test goes on.
void ExpectSamePixels(const ImageBuffer& expected, const ImageBuffer& actual) {
  ASSERT_EQ(ImageWidth(expected), ImageWidth(actual));
  ASSERT_EQ(ImageHeight(expected), ImageHeight(actual));
  for (int y = 0; y < ImageHeight(expected); ++y)
    for (int x = 0; x < ImageWidth(expected); ++x)
      ASSERT_EQ(PixelAt(expected, x, y), PixelAt(actual, x, y)) << x << "," << y;
}

TEST(WicPng, EncodedImagesDecodeToTheSamePixelsWhateverTheRowPadding) {
  // A row of `width` pixels needs width % 4 bytes of padding, so widths 1 to 9 go through each of
  // 1, 2, 3 and 0 at least twice.
  for (int width = 1; width <= 9; ++width) {
    SCOPED_TRACE(width);
    ImagePtr image = Pattern(width, 3);
    std::vector<std::uint8_t> png;
    // Starts at 1 so that the check for 0 proves the encoder sets it on success.
    std::uint32_t error = 1;
    ASSERT_TRUE(EncodePngWic(*image, png, error));
    EXPECT_EQ(0u, error);
    // The two header bytes read below sit at offsets 24 and 25: 8 bytes of signature, 8 of chunk
    // length and type, then 4 each for width and height.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(0x89, png[0]);
    EXPECT_EQ(8, png[24]);  // bit depth
    EXPECT_EQ(2, png[25]);  // colour type: RGB
    WicDecoded decoded = DecodeWicBytes(png.data(), png.size());
    ASSERT_TRUE(decoded.image);
    ExpectSamePixels(*image, *decoded.image);
  }
}

TEST(WicPng, WritePngFileReplacesTheFileOrLeavesItAsItWas) {
  TempDir dir;
  const fs::path target = dir.Write("out.png", std::string("old"));
  ImagePtr image = Pattern(5, 4);
  ASSERT_TRUE(WritePngFile(target, *image));
  WicDecoded back = DecodeWicFile(target);
  ASSERT_TRUE(back.image);
  ExpectSamePixels(*image, *back.image);

  const fs::path locked = dir.Write("locked.png", std::string("old"));
  // The read-only attribute makes the replacement fail while the old content can still be read and
  // compared.
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(WritePngFile(locked, *image));
  // Windows does not delete a read-only file, so the attribute is taken off again before the
  // folder is cleared away.
  SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(std::vector<std::uint8_t>({'o', 'l', 'd'}), ReadFileBytes(locked));
  // A missing folder is a failure; the writer is not expected to create it.
  EXPECT_FALSE(WritePngFile(dir / "no-such-folder" / "x.png", *image));
}

TEST(WicDecode, FileAndBytesGiveTheSameImage) {
  // The set spans palettes, 16-bit samples, interlacing, a stored orientation and files of several
  // frames, so both entry points have to treat each of these alike.
  for (const char* name : {"palette-alpha.png", "rgba16.png", "grey16.png", "interlaced.png",
                           "orientation6.jpg", "frames.gif", "pages.tif"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(Fixture(name));
    WicDecoded fromFile = DecodeWicFile(Fixture(name));
    WicDecoded fromBytes = DecodeWicBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(fromFile.image);
    ASSERT_TRUE(fromBytes.image);
    EXPECT_EQ(nullptr, fromFile.message);
    ExpectSamePixels(*fromFile.image, *fromBytes.image);
  }
  // Turned by its orientation from the bytes too: 32 x 16 as stored.
  const std::vector<std::uint8_t> jpeg = ReadFileBytes(Fixture("orientation6.jpg"));
  WicDecoded turned = DecodeWicBytes(jpeg.data(), jpeg.size());
  ASSERT_TRUE(turned.image);
  // Orientation 6 asks for a quarter turn, which swaps width and height.
  EXPECT_EQ(16, ImageWidth(*turned.image));
  EXPECT_EQ(32, ImageHeight(*turned.image));
}

TEST(WicDecode, FailuresSayWhy) {
  TempDir dir;
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n',
                                          ' ', 'i', 'm', 'a', 'g', 'e'};
  WicDecoded garbage = DecodeWicBytes(text.data(), text.size());
  EXPECT_FALSE(garbage.image);
  EXPECT_STREQ(kCannotOpenMessage, garbage.message);
  // The error code is kept beside the general message, so a caller can still say what went wrong.
  EXPECT_NE(0u, garbage.error);

  // A null pointer with length 0 must be refused like any other data that is no image.
  WicDecoded empty = DecodeWicBytes(nullptr, 0);
  EXPECT_FALSE(empty.image);
  EXPECT_STREQ(kCannotOpenMessage, empty.message);

  WicDecoded missing = DecodeWicFile(dir / "missing.png");
  EXPECT_FALSE(missing.image);
  EXPECT_STREQ(kCannotOpenMessage, missing.message);

  for (const char* name : {"broken.png", "broken.jpg"}) {
    WicDecoded broken = DecodeWicFile(Fixture(name));
    EXPECT_FALSE(broken.image) << name;
    EXPECT_STREQ(kCannotOpenMessage, broken.message) << name;
  }
}

TEST(WicErrorText, SaysWhatTheCodesAFileCanCauseMean) {
  struct Case {
    HRESULT error;
    const char* text;
  };
  // Two codes share one wording and are told apart by the number, written as eight upper-case hex
  // digits. A code without a wording of its own, such as E_FAIL, gives the number alone.
  const Case cases[] = {
      {WINCODEC_ERR_UNKNOWNIMAGEFORMAT,
       "the data is not an image WIC decodes (WIC error 0x88982F07)"},
      {WINCODEC_ERR_COMPONENTNOTFOUND,
       "the data is not an image WIC decodes (WIC error 0x88982F50)"},
      {WINCODEC_ERR_BADHEADER, "its header is damaged (WIC error 0x88982F61)"},
      {WINCODEC_ERR_BADIMAGE, "the image is damaged (WIC error 0x88982F60)"},
      {WINCODEC_ERR_STREAMREAD, "the data is damaged or ends too soon (WIC error 0x88982F72)"},
      {WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT,
       "its pixel format is not supported (WIC error 0x88982F80)"},
      {E_OUTOFMEMORY, "out of memory (WIC error 0x8007000E)"},
      {E_FAIL, "WIC error 0x80004005"},
  };
  for (const Case& c : cases) {
    // HRESULT is signed and failures are negative, hence the cast to the unsigned type the
    // function takes.
    EXPECT_EQ(c.text, WicErrorText(static_cast<std::uint32_t>(c.error)));
  }
}

TEST(WicRead, AFailureNamesTheFormatAndTheStepThatFailed) {
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n',
                                          ' ', 'i', 'm', 'a', 'g', 'e'};
  // Decoding the same bytes directly supplies the error to expect, so the test does not depend on
  // which code WIC picks for them.
  const WicDecoded direct = DecodeWicBytes(text.data(), text.size());
  ASSERT_FALSE(direct.image);
  // The format name only goes into the message here: the same bytes fail under both names, and the
  // rest of the text stays equal.
  for (const char* format : {"PNG", "JPEG"}) {
    const DecodedImage decoded = DecodeWithWic(text, format);
    EXPECT_FALSE(decoded.image);
    EXPECT_FALSE(decoded.outOfMemory);
    EXPECT_EQ(std::string("the ") + format + " cannot be read: " + WicErrorText(direct.error),
              decoded.problem);
  }
}

}  // namespace
}  // namespace pixmuta::image

#endif
