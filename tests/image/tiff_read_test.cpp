// TIFF read natively through libtiff: the first page of each kind of image, its alpha on
// black, its orientation, pages larger than one band, and files that cannot hold what they
// claim refused at once.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "decoded_rgb.h"
#include "image/image_codecs.h"
#include "image/tiff_codec.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using testing::ExpectRefused;
using testing::RgbOf;

enum class Kind { kRgb, kRgba, kGrey, kPalette };

struct Page {
  int width, height;
  Kind kind;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  std::uint32_t rowsPerStrip = 3;
};

// Sample s of pixel (x, y) of a page, y counted as the file stores its rows.
std::uint8_t Sample(int x, int y, int s) { return std::uint8_t(x * 37 + y * 11 + s * 90 + 5); }

int SamplesOf(Kind kind) {
  switch (kind) {
    case Kind::kRgb: return 3;
    case Kind::kRgba: return 4;
    default: return 1;
  }
}

// A palette of 256 colours, index i being (i, 255 - i, i / 2), 16 bits a sample as TIFF holds it.
std::vector<std::uint16_t> PaletteChannel(int channel) {
  std::vector<std::uint16_t> values;
  for (int i = 0; i < 256; ++i) {
    const int v = channel == 0 ? i : channel == 1 ? 255 - i : i / 2;
    values.push_back(std::uint16_t(v * 257));
  }
  return values;
}

// A TIFF made by libtiff: the page, then a second page of another size.
std::vector<std::uint8_t> MakeTiff(const TempDir& dir, const Page& page) {
  const std::string file = (dir / "made.tif").string();
  TIFF* tiff = TIFFOpen(file.c_str(), "w");
  EXPECT_NE(tiff, nullptr);
  for (int p = 0; p < 2; ++p) {
    const int width = p == 0 ? page.width : 2, height = p == 0 ? page.height : 2;
    const int samples = SamplesOf(page.kind);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, page.orientation);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.rowsPerStrip);
    switch (page.kind) {
      case Kind::kRgb: TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB); break;
      case Kind::kRgba: {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        const std::uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        break;
      }
      case Kind::kGrey: TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK); break;
      case Kind::kPalette: {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        std::vector<std::uint16_t> r = PaletteChannel(0), g = PaletteChannel(1),
                                   b = PaletteChannel(2);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
        break;
      }
    }
    std::vector<std::uint8_t> row(std::size_t(width * samples));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        for (int s = 0; s < samples; ++s) {
          std::uint8_t v = Sample(x, y, s);
          // Associated alpha: no colour sample above its alpha.
          if (page.kind == Kind::kRgba && s < 3) v = std::min(v, Sample(x, y, 3));
          row[std::size_t(x * samples + s)] = v;
        }
      }
      EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0), 1);
    }
    EXPECT_EQ(TIFFWriteDirectory(tiff), 1);
  }
  TIFFClose(tiff);
  return ReadFileBytes(file);
}

// The first page's pixels as the reader must give them, top row first.
std::vector<std::uint8_t> Expected(const Page& page) {
  std::vector<std::uint8_t> rgb;
  for (int top = 0; top < page.height; ++top) {
    const int y = page.orientation == ORIENTATION_BOTLEFT ? page.height - 1 - top : top;
    for (int x = 0; x < page.width; ++x) {
      const std::uint8_t a = Sample(x, y, 3);
      switch (page.kind) {
        case Kind::kRgb:
          rgb.insert(rgb.end(), {Sample(x, y, 0), Sample(x, y, 1), Sample(x, y, 2)});
          break;
        case Kind::kRgba:
          rgb.insert(rgb.end(), {std::min(Sample(x, y, 0), a), std::min(Sample(x, y, 1), a),
                                 std::min(Sample(x, y, 2), a)});
          break;
        case Kind::kGrey:
          rgb.insert(rgb.end(), {Sample(x, y, 0), Sample(x, y, 0), Sample(x, y, 0)});
          break;
        case Kind::kPalette: {
          const int i = Sample(x, y, 0);
          rgb.insert(rgb.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
          break;
        }
      }
    }
  }
  return rgb;
}

TEST(TiffRead, FirstPagesDecodeToTheirPixels) {
  const TempDir dir;
  struct Case {
    const char* what;
    Page page;
  } cases[] = {
      {"RGB", {7, 5, Kind::kRgb}},
      {"RGB, LZW", {7, 5, Kind::kRgb, COMPRESSION_LZW}},
      {"RGB, deflate, one strip",
       {9, 4, Kind::kRgb, COMPRESSION_ADOBE_DEFLATE, ORIENTATION_TOPLEFT, 4}},
      {"RGB with associated alpha", {6, 3, Kind::kRgba}},
      {"grey", {5, 6, Kind::kGrey, COMPRESSION_PACKBITS}},
      {"palette", {8, 2, Kind::kPalette}},
      {"stored bottom-up", {4, 7, Kind::kRgb, COMPRESSION_NONE, ORIENTATION_BOTLEFT}},
      {"more rows than one band", {700, 400, Kind::kRgb, COMPRESSION_LZW, ORIENTATION_TOPLEFT, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedImage decoded = DecodeImage(ReadFormat::kTiff, MakeTiff(dir, c.page));
    ASSERT_NE(decoded.image, nullptr) << decoded.problem;
    EXPECT_EQ(ImageWidth(*decoded.image), c.page.width);
    EXPECT_EQ(ImageHeight(*decoded.image), c.page.height);
    EXPECT_EQ(RgbOf(*decoded.image), Expected(c.page));
    EXPECT_EQ(decoded.losses.alphaOnBlack, c.page.kind == Kind::kRgba);
  }
}

TEST(TiffRead, SignatureIsKnownByItsBytes) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool tiff;
  } cases[] = {
      {{'I', 'I', 42, 0}, true},  {{'M', 'M', 0, 42}, true},  {{'I', 'I', 43, 0}, true},
      {{'I', 'I', 0, 42}, false}, {{'M', 'M', 42, 0}, false}, {{'I', 'I', 42}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTiffData(c.bytes.data(), c.bytes.size()), c.tiff);
}

// A little-endian TIFF whose one page claims width x height in 100 bytes.
std::vector<std::uint8_t> Claiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {'I', 'I', 42, 0, 8, 0, 0, 0, 3, 0};
  const auto entry = [&bytes](std::uint16_t tag, std::uint32_t value) {
    const std::uint8_t e[12] = {std::uint8_t(tag),
                                std::uint8_t(tag >> 8),
                                4,
                                0,
                                1,
                                0,
                                0,
                                0,
                                std::uint8_t(value),
                                std::uint8_t(value >> 8),
                                std::uint8_t(value >> 16),
                                std::uint8_t(value >> 24)};
    bytes.insert(bytes.end(), e, e + 12);
  };
  entry(TIFFTAG_IMAGEWIDTH, width);
  entry(TIFFTAG_IMAGELENGTH, height);
  entry(TIFFTAG_STRIPOFFSETS, 0);
  bytes.resize(100, 0);
  return bytes;
}

TEST(TiffRead, BadFilesAreRefusedWithTheirReason) {
  const TempDir dir;
  const std::vector<std::uint8_t> good = MakeTiff(dir, {16, 16, Kind::kRgb});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string problem;  // empty: any reason
  } cases[] = {
      {"26000 x 26000 in 100 bytes", Claiming(26000, 26000),
       "the file is too short for a 26000 x 26000 image"},
      {"the header alone", {good.begin(), good.begin() + 8}, ""},
      {"a directory past the end", {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(ReadFormat::kTiff, c.bytes, c.problem, true);
  }
}

}  // namespace
}  // namespace pixmuta::image
#endif
