#include <gtest/gtest.h>

#include <string>

#include "image/pnm_file.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using testing::PixelAt;
using testing::Rgb;
using ::pixmuta::testing::TempDir;

ImagePtr LoadPnm(const TempDir& dir, const std::string& text, const char* name = "image.ppm") {
  std::optional<PnmRaster> raster = ReadPnm(dir.Write(name, text));
  if (!raster) return nullptr;
  return PnmToImage(std::move(*raster));
}

std::string Binary(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(IsPnmFile, AcceptsTheFourKindsUnderEitherName) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* content;
    bool accepted;
  } cases[] = {
      {"a.ppm", "P6\n", true},  {"b.PGM", "P5\n", true},  {"c.Ppm", "P3\n", true},
      {"d.pgm", "P2\n", true},  {"e.pgm", "P6\n", true},  {"f.ppm", "P1\n", false},
      {"g.pgm", "P4\n", false}, {"h.ppm", "P7\n", false}, {"i.pnm", "P6\n", false},
      {"j.ppm", "P", false},    {"k.ppm", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPnmFile(dir.Write(c.name, std::string(c.content))), c.accepted) << c.name;
  }
  EXPECT_FALSE(IsPnmFile(dir / "missing.ppm"));
  EXPECT_FALSE(IsPnmFile(".ppm"));
}

TEST(ReadPnm, KeepsTheHeaderFieldsAndTheRestAsRaster) {
  TempDir dir;
  std::optional<PnmRaster> raster =
      ReadPnm(dir.Write("a.ppm", "P6\n# made by hand\n2 1\n255 trailing words\nABCDEF"));
  ASSERT_TRUE(raster);
  EXPECT_STREQ(raster->kind, "P6");
  EXPECT_EQ(raster->width, 2);
  EXPECT_EQ(raster->height, 1);
  EXPECT_EQ(raster->maxval, 255);
  EXPECT_EQ(std::string(raster->raster.begin(), raster->raster.end()), "ABCDEF");
}

TEST(PnmToImage, BuildsA24BitImageTopRowLast) {
  TempDir dir;
  ImagePtr image = LoadPnm(dir, "P6\n2 1\n255\n" + Binary({255, 0, 0, 0, 0, 255}));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), 62u);
  EXPECT_EQ(ReadU32(*image, kBfSize), 62u);
  EXPECT_EQ(ReadU32(*image, kBfOffBits), 54u);
  EXPECT_EQ(ReadU32(*image, kBiSize), 40u);
  EXPECT_EQ(ReadU16(*image, kBiPlanes), 1);
  EXPECT_EQ(ReadU16(*image, kBiBitCount), 24);
  EXPECT_EQ(ImageWidth(*image), 2);
  EXPECT_EQ(ImageHeight(*image), 1);
  EXPECT_EQ(image->bytes[0], 'B');
  EXPECT_EQ(image->bytes[1], 'M');
  EXPECT_EQ(PixelAt(*image, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(*image, 1, 0), (Rgb{0, 0, 255}));

  ImagePtr grey = LoadPnm(dir, "P5\n1 2\n255\n" + Binary({10, 20}), "grey.pgm");
  ASSERT_TRUE(grey);
  EXPECT_EQ(PixelAt(*grey, 0, 0), (Rgb{10, 10, 10}));
  EXPECT_EQ(PixelAt(*grey, 0, 1), (Rgb{20, 20, 20}));
  EXPECT_EQ(PixelOffset(*grey, 0, 0), 54 + 4);  // the top pixel is the second stored row
}

TEST(PnmToImage, ReadsPlainTextSamples) {
  struct Case {
    const char* label;
    std::string file;
    Rgb left, right;
  } cases[] = {
      {"lines end at their last number",
       "P3\n2 1\n255\n255 0 0\n0 255 0",
       {255, 0, 0},
       {0, 255, 0}},
      {"CR LF and tabs", "P3\r\n2 1\r\n255\r\n1\t2\t3\r\n4 5 6\r\n", {1, 2, 3}, {4, 5, 6}},
      {"any non-digit separates", "P3\n2 1\n255\n7,8;9 -10x11 12", {7, 8, 9}, {10, 11, 12}},
      {"grey, above 255 keeps low bits", "P2\n2 1\n255\n300 256\n", {44, 44, 44}, {0, 0, 0}},
      {"grey, maxval is not used", "P2\n2 1\n15\n15 7\n", {15, 15, 15}, {7, 7, 7}},
      {"very long number",
       "P2\n2 1\n255\n99999999999999999999999999999 1\n",
       {255, 255, 255},
       {1, 1, 1}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ImagePtr image = LoadPnm(dir, c.file);
    ASSERT_TRUE(image) << c.label;
    EXPECT_EQ(PixelAt(*image, 0, 0), c.left) << c.label;
    EXPECT_EQ(PixelAt(*image, 1, 0), c.right) << c.label;
  }
}

TEST(ReadPnm, ReadsTheHeaderAsItsFixedStepsSay) {
  struct Case {
    const char* label;
    std::string file;
    int width, height;
  } cases[] = {
      {"comment right after the first line", "P2\n#c 9 9\n3 1\n255\n1 2 3\n", 3, 1},
      {"sizes spread over lines", "P2\n3\n1\n255\n1 2 3\n", 3, 1},
      // The first line is cut after 9 bytes, so the sizes come from what follows them.
      {"whole header on one line", "P2 4 4 25 2 1\n255\n1 2\n", 2, 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::optional<PnmRaster> raster = ReadPnm(dir.Write("h.pgm", c.file));
    ASSERT_TRUE(raster) << c.label;
    EXPECT_EQ(raster->width, c.width) << c.label;
    EXPECT_EQ(raster->height, c.height) << c.label;
  }
}

TEST(ReadPnm, RefusesHeadersThatDoNotDescribeAnImage) {
  const char* cases[] = {
      "P6",                            // ends inside the first line
      "P6\n",                          // no sizes
      "P6\n2",                         // no height
      "P6\n2 1",                       // no maxval
      "P6\n2 1\n255",                  // the header ends before its raster
      "P6\nx 1\n255\n",                // width not a number
      "P6\n2 y\n255\n",                // height not a number
      "P6\n2 1\nmax\n",                // maxval not a number
      "P6\n0 1\n255\n",                // width 0
      "P6\n2 0\n255\n",                // height 0
      "P6\n-2 1\n255\n",               // negative width
      "P6\n2 -1\n255\n",               // negative height
      "P6\n99999999999 1\n255\n",      // does not fit an int
      "P6\n# one\n# two\n2 1\n255\n",  // only one comment line
      "P4\n2 1\n",                     // not a kind the system reads
      "",
  };
  TempDir dir;
  for (const char* file : cases) {
    EXPECT_FALSE(ReadPnm(dir.Write("bad.ppm", std::string(file)))) << file;
  }
  EXPECT_FALSE(ReadPnm(dir / "missing.ppm"));
}

TEST(PnmToImage, MissingSamplesAreZero) {
  struct Case {
    const char* label;
    std::string file;
  } cases[] = {
      {"binary colour", "P6\n2 2\n255\n" + Binary({9, 9, 9, 9})},
      {"binary grey", "P5\n2 2\n255\n" + Binary({9})},
      {"plain colour", "P3\n2 2\n255\n9 9 9\n9"},
      {"plain grey", "P2\n2 2\n255\n9 "},
      {"empty raster", "P5\n2 2\n255\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ImagePtr image = LoadPnm(dir, c.file);
    ASSERT_TRUE(image) << c.label;
    EXPECT_EQ(PixelAt(*image, 1, 1), (Rgb{0, 0, 0})) << c.label;
    EXPECT_EQ(PixelAt(*image, 0, 1), (Rgb{0, 0, 0})) << c.label;
  }
  ImagePtr partial = LoadPnm(dir, "P6\n2 2\n255\n" + Binary({1, 2, 3, 4}));
  ASSERT_TRUE(partial);
  EXPECT_EQ(PixelAt(*partial, 0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(PixelAt(*partial, 1, 0), (Rgb{4, 0, 0}));
}

TEST(PnmToImage, RefusesSizesNoBlockCanHold) {
  PnmRaster huge;
  std::copy_n("P6", 3, huge.kind);
  huge.width = 100000;
  huge.height = 100000;
  EXPECT_FALSE(PnmToImage(huge));
  huge.width = INT32_MAX;
  huge.height = INT32_MAX;
  EXPECT_FALSE(PnmToImage(huge));
}

}  // namespace
}  // namespace pixmuta::image
