// Images as the bytes of whole files through the one interface both programs call: libpng
// natively and the Windows Imaging Component under Wine, and libjpeg-turbo for JPEG in both.
#include "image/image_codecs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/image_buffer.h"
#include "image/open_image.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using testing::PixelAt;
using testing::Rgb;

fs::path Fixture(const std::string& name) {
  return fs::path(PIXMUTA_SOURCE_DIR) / "tests" / "gui" / "files" / name;
}

// A width x height image whose every pixel differs from its neighbours in each channel.
ImagePtr Pattern(int width, int height) {
  ImagePtr image = NewImage24(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
      // The casts keep the low 8 bits, so values wrap instead of saturating: at x 14, y 0 the red
      // sum is 255 - 266 = -11, stored as 245. Bytes go in blue, green, red order.
      p[0] = std::uint8_t(x * 37 + y * 11);
      p[1] = std::uint8_t(x * 5 + y * 53 + 1);
      p[2] = std::uint8_t(255 - x * 19 - y * 7);
    }
  }
  return image;
}

// Pixels equal, or within tolerance in every channel.
void ExpectSamePixels(const ImageBuffer& expected, const ImageBuffer& actual, int tolerance) {
  // A failed assertion leaves only this helper, not the calling test. It keeps the loop from
  // asking for pixels the decoded image does not have.
  ASSERT_EQ(ImageWidth(expected), ImageWidth(actual));
  ASSERT_EQ(ImageHeight(expected), ImageHeight(actual));
  int wrong = 0;
  for (int y = 0; y < ImageHeight(expected); ++y) {
    for (int x = 0; x < ImageWidth(expected); ++x) {
      const Rgb a = PixelAt(expected, x, y), b = PixelAt(actual, x, y);
      // The count goes up only once a channel is out of tolerance, because && stops early. Every
      // differing pixel is counted but just the first five are printed, so a wholly wrong image
      // does not flood the log.
      if ((std::abs(a.red - b.red) > tolerance || std::abs(a.green - b.green) > tolerance ||
           std::abs(a.blue - b.blue) > tolerance) &&
          ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << a << ", decoded " << b;
      }
    }
  }
  EXPECT_EQ(0, wrong) << "pixels that differ";
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Recognition takes the full 8-byte PNG signature or the 3 JPEG bytes. A prefix, one wrong byte or
// a count of zero gives nullopt, and so does a BMP, whose letters match neither.
TEST(ImageCodecs, TheFirstBytesTellWhichReaderReadsThem) {
  const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::uint8_t damagedPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, 'X'};
  const std::uint8_t jpeg[3] = {0xFF, 0xD8, 0xFF};
  const std::uint8_t bmp[2] = {'B', 'M'};
  struct Case {
    const char* what;
    const std::uint8_t* bytes;
    std::size_t count;
    std::optional<ReadFormat> format;
  };
  const Case cases[] = {
      {"the PNG signature", png, sizeof png, ReadFormat::kPng},
      {"seven bytes of it", png, 7, std::nullopt},
      {"a damaged signature", damagedPng, sizeof damagedPng, std::nullopt},
      {"a JPEG's start of image and a marker", jpeg, sizeof jpeg, ReadFormat::kJpeg},
      {"a start of image alone", jpeg, 2, std::nullopt},
      {"a BMP", bmp, sizeof bmp, std::nullopt},
      {"nothing", png, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format, ReadFormatOf(c.bytes, c.count)) << c.what;
  }
}

TEST(ImageCodecs, EachPngAndJpegDecodesToThePixelsImageMagickRead) {
  // JPEG decoders may differ by a step or two in a channel; PNG decoders may not.
  struct Case {
    const char* name;
    ReadFormat format;
    int tolerance;
  };
  const Case cases[] = {
      {"palette.png", ReadFormat::kPng, 0},       {"palette-alpha.png", ReadFormat::kPng, 0},
      {"palette4.png", ReadFormat::kPng, 0},      {"grey.png", ReadFormat::kPng, 0},
      {"grey4.png", ReadFormat::kPng, 0},         {"grey16.png", ReadFormat::kPng, 0},
      {"grey-alpha.png", ReadFormat::kPng, 0},    {"grey-alpha16.png", ReadFormat::kPng, 0},
      {"rgb.png", ReadFormat::kPng, 0},           {"rgb16.png", ReadFormat::kPng, 0},
      {"rgba.png", ReadFormat::kPng, 0},          {"rgba16.png", ReadFormat::kPng, 0},
      {"interlaced.png", ReadFormat::kPng, 0},    {"plain.jpg", ReadFormat::kJpeg, 3},
      {"orientation6.jpg", ReadFormat::kJpeg, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(Fixture(c.name));
    // The format is told from the bytes before decoding, so a fixture that is not what the table
    // says fails here and not in the decoder.
    ASSERT_EQ(std::optional<ReadFormat>(c.format), ReadFormatOf(bytes.data(), bytes.size()));
    const DecodedImage decoded = DecodeImage(c.format, bytes);
    ASSERT_TRUE(decoded.image) << decoded.problem;
    EXPECT_EQ("", decoded.problem);
    EXPECT_FALSE(decoded.outOfMemory);
    // The reference picture lies beside the fixture under its stem: rgb16.png is compared with
    // rgb16.expected.ppm. It is opened through OpenImageFile, so this test relies on the PPM
    // reader too.
    const std::string stem = fs::path(c.name).stem().string();
    const OpenedImage expected = OpenImageFile(Fixture(stem + ".expected.ppm"));
    ASSERT_TRUE(expected.image);
    ExpectSamePixels(*expected.image, *decoded.image, c.tolerance);
  }
}

TEST(ImageCodecs, ABrokenFileSaysWhichFormatCannotBeRead) {
  struct Case {
    const char* name;
    ReadFormat format;
    const char* problemStart;
  };
  const Case cases[] = {
      {"broken.png", ReadFormat::kPng, "the PNG cannot be read: "},
      {"broken.jpg", ReadFormat::kJpeg, "the JPEG cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedImage decoded = DecodeImage(c.format, ReadFileBytes(Fixture(c.name)));
    EXPECT_FALSE(decoded.image);
    EXPECT_FALSE(decoded.outOfMemory);
    const std::string start = c.problemStart;
    EXPECT_EQ(start, decoded.problem.substr(0, start.size())) << decoded.problem;
    // The text after the prefix is not compared, only required to be there: a problem that ends
    // with the prefix fails.
    EXPECT_GT(decoded.problem.size(), start.size()) << "the reason is missing";
  }
}

TEST(ImageCodecs, AnEncodedPngDecodesToTheSamePixelsWhateverTheRowPadding) {
  // Rows of 3, 6, 9, 12, 15 and 51 bytes need 1, 2, 3, 0, 1 and 1 bytes of padding, so every
  // possible amount occurs. An encoder that took the rows as tightly packed would shift pixels
  // from the second stored row on.
  for (int width : {1, 2, 3, 4, 5, 17}) {
    SCOPED_TRACE(width);
    const ImagePtr image = Pattern(width, 3);
    std::vector<std::uint8_t> png;
    std::string problem;
    ASSERT_TRUE(EncodeImage(*image, WriteFormat::kPng, png, problem)) << problem;
    ASSERT_EQ(std::optional<ReadFormat>(ReadFormat::kPng), ReadFormatOf(png.data(), png.size()));
    const DecodedImage decoded = DecodeImage(ReadFormat::kPng, png);
    ASSERT_TRUE(decoded.image) << decoded.problem;
    ExpectSamePixels(*image, *decoded.image, 0);
  }
}

TEST(ImageCodecs, AnImageOfManyCompressedChunksDecodesToItsPixels) {
  // Grain that hardly compresses: far more compressed data than one of libpng's output
  // buffers, so the bytes grow many times while the rows are written.
  const ImagePtr image = NewImage24(701, 503);
  std::uint32_t state = 12345;
  for (int y = 0; y < ImageHeight(*image); ++y) {
    for (int x = 0; x < ImageWidth(*image); ++x) {
      std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
      for (int c = 0; c < 3; ++c) {
        state = state * 1103515245u + 12345u;
        p[c] = std::uint8_t(state >> 24);
      }
    }
  }
  std::vector<std::uint8_t> png;
  std::string problem;
  ASSERT_TRUE(EncodeImage(*image, WriteFormat::kPng, png, problem)) << problem;
  EXPECT_GT(png.size(), std::size_t(64 * 1024));
  const DecodedImage decoded = DecodeImage(ReadFormat::kPng, png);
  ASSERT_TRUE(decoded.image) << decoded.problem;
  ExpectSamePixels(*image, *decoded.image, 0);
}

TEST(ImageCodecs, PpmAndPgmAreBinaryFilesOfMaxval255TopRowFirst) {
  const ImagePtr colour = Pattern(3, 2);
  std::string expected = "P6\n3 2\n255\n";
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // PixelAt gives the samples by position from the top, in red, green, blue order and without
      // padding, whereas the image stores blue first and the bottom row first.
      const Rgb p = PixelAt(*colour, x, y);
      expected += {char(p.red), char(p.green), char(p.blue)};
    }
  }
  std::vector<std::uint8_t> bytes;
  std::string problem;
  ASSERT_TRUE(EncodeImage(*colour, WriteFormat::kPpm, bytes, problem)) << problem;
  EXPECT_EQ(Bytes(expected), bytes);

  const ImagePtr grey = NewImage24(2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      std::uint8_t* p = grey->data() + PixelOffset(*grey, x, y);
      // Gives 10 and 11 in the top row, 110 and 111 below, which are the bytes 0A 0B 6E 6F
      // expected after the header; a flipped row order would show.
      p[0] = p[1] = p[2] = std::uint8_t(10 + 100 * y + x);
    }
  }
  // The vector still holds the PPM from above, so this also checks that encoding replaces the
  // output instead of appending to it.
  ASSERT_TRUE(EncodeImage(*grey, WriteFormat::kPgm, bytes, problem)) << problem;
  EXPECT_EQ(Bytes(std::string("P5\n2 2\n255\n") + "\x0A\x0B\x6E\x6F"), bytes);
}

TEST(ImageCodecs, PgmIsRefusedAtTheFirstPixelThatIsNotGrey) {
  const ImagePtr image = NewImage24(3, 2);
  // Rows are read from the top, each from the left: (2,0) comes before (0,1).
  image->data()[PixelOffset(*image, 0, 1) + 1] = 1;  // green
  // Stored after the green mark, as the bottom row comes first in memory, so a scan in storage
  // order would report 0,1 instead of 2,0.
  image->data()[PixelOffset(*image, 2, 0) + 2] = 1;  // red
  // Filled beforehand so that the last check proves a refusal empties the output instead of
  // leaving old bytes in it.
  std::vector<std::uint8_t> bytes = {1, 2, 3};
  std::string problem;
  EXPECT_FALSE(EncodeImage(*image, WriteFormat::kPgm, bytes, problem));
  EXPECT_EQ(
      "the result is not grey in every pixel (the first colour is at 2,0), so it cannot "
      "be written as PGM; write PPM, PNG or BMP instead",
      problem);
  EXPECT_TRUE(bytes.empty());
}

TEST(ImageCodecs, BmpIsTheImagesOwnBytesUpToBfSize) {
  const ImagePtr image = Pattern(3, 2);
  const std::uint32_t size = ReadU32(*image, kBfSize);
  std::vector<std::uint8_t> bytes;
  std::string problem;
  ASSERT_TRUE(EncodeImage(*image, WriteFormat::kBmp, bytes, problem)) << problem;
  EXPECT_EQ(std::vector<std::uint8_t>(image->data(), image->data() + size), bytes);

  struct Case {
    const char* what;
    std::uint32_t bfSize;
  };
  const Case damaged[] = {
      {"beyond the block", std::uint32_t(image->size()) + 1},
      {"shorter than the headers", std::uint32_t(kHeadersSize) - 1},
  };
  for (const Case& c : damaged) {
    // Only the size field changes, the block keeps its length, and each case overwrites the value
    // left by the one before.
    WriteU32(*image, kBfSize, c.bfSize);
    // Without this the second case could pass on the message left by the first.
    problem.clear();
    EXPECT_FALSE(EncodeImage(*image, WriteFormat::kBmp, bytes, problem)) << c.what;
    EXPECT_EQ("the image is damaged", problem) << c.what;
  }
}

// Handing the image's storage over gives what copying it gives, in every format, for whole
// images, images with bytes after bfSize, grey ones and damaged ones.
TEST(ImageCodecs, EncodingByTakingTheImageGivesTheEncodedBytes) {
  struct Shape {
    const char* what;
    int width;
    int height;
    bool grey;
    std::size_t extra;     // bytes after bfSize
    std::uint32_t bfSize;  // 0: as made
  };
  const Shape shapes[] = {
      {"3 x 2", 3, 2, false, 0, 0},
      {"1 x 1 grey", 1, 1, true, 0, 0},
      {"5 x 3 grey", 5, 3, true, 0, 0},
      {"7 x 4, bytes after", 7, 4, false, 9, 0},
      {"damaged: beyond the block", 2, 2, false, 0, 1000},
      {"damaged: shorter than the headers", 2, 2, false, 0, 20},
  };
  // PGM is tried on the coloured shapes as well: both routes must then refuse with the same text.
  const WriteFormat formats[] = {WriteFormat::kBmp, WriteFormat::kPpm, WriteFormat::kPgm,
                                 WriteFormat::kPng};
  for (const Shape& shape : shapes) {
    for (WriteFormat format : formats) {
      SCOPED_TRACE(::testing::Message() << shape.what << ", format " << static_cast<int>(format));
      ImagePtr image = Pattern(shape.width, shape.height);
      if (shape.grey) {
        for (int y = 0; y < shape.height; ++y) {
          for (int x = 0; x < shape.width; ++x) {
            std::uint8_t* p = image->data() + PixelOffset(*image, x, y);
            p[1] = p[2] = p[0];
          }
        }
      }
      // Lengthens the block but not bfSize. For 7 x 4 that is 54 + 4 * 24 = 150 image bytes in a
      // block of 159, and the BMP must end at 150 even when the storage itself is handed over.
      image->bytes.resize(image->size() + shape.extra, 0x5A);
      // A 2 x 2 image takes 54 + 2 * 8 = 70 bytes, so 1000 points past the block and 20 falls
      // inside the headers.
      if (shape.bfSize != 0) WriteU32(*image, kBfSize, shape.bfSize);
      const std::vector<std::uint8_t> before = image->bytes;

      std::vector<std::uint8_t> copied;
      std::string copyProblem;
      // The copying call must come first, since taking a BMP empties the image and would leave
      // nothing to copy.
      const bool copiedOk = EncodeImage(*image, format, copied, copyProblem);
      std::vector<std::uint8_t> taken;
      std::string takeProblem;
      const bool takenOk = EncodeImageTaking(*image, format, taken, takeProblem);
      EXPECT_EQ(takenOk, copiedOk);
      EXPECT_EQ(taken, copied);
      EXPECT_EQ(takeProblem, copyProblem);
      // Only a successful BMP gives its storage away. An image that was refused, or written in
      // another format, must be unchanged afterwards, trailing bytes included.
      if (takenOk && format == WriteFormat::kBmp) {
        EXPECT_TRUE(image->bytes.empty());
      } else {
        EXPECT_EQ(image->bytes, before);
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::image
