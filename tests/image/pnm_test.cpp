#include <gtest/gtest.h>

#include <string>

#include "image/open_image.h"
#include "image/pnm_file.h"
#include "image_probe.h"
#include "support/temp_dir.h"

namespace pixmuta::image {
namespace {

using ::pixmuta::testing::TempDir;
using testing::PixelAt;
using testing::Rgb;

// Gives null when either step refuses. The default name ends in .ppm even for grey files, since
// the kind is taken from the content; `text` is a std::string so that zero bytes in a raster
// survive.
ImagePtr LoadPnm(const TempDir& dir, const std::string& text, const char* name = "image.ppm") {
  std::optional<PnmRaster> raster = ReadPnm(dir.Write(name, text));
  if (!raster) return nullptr;
  return PnmToImage(std::move(*raster));
}

// Takes ints so that values above 127 can be listed without casts. The string carries its length,
// so a 0 in the list does not end it as it would in a C string.
std::string Binary(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(IsPnmFile, AcceptsTheFourKindsUnderEitherName) {
  TempDir dir;
  // Both the extension and the first two bytes count, but they need not match each other: P6 under
  // .pgm is accepted, while P6 under .pnm and P1 under .ppm are not. Files of one byte or none are
  // refused as well.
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
  // A fitting name is not enough when there is no file to read the kind from.
  EXPECT_FALSE(IsPnmFile(dir / "missing.ppm"));
  EXPECT_FALSE(IsPnmFile(".ppm"));
}

TEST(ReadPnm, KeepsTheHeaderFieldsAndTheRestAsRaster) {
  TempDir dir;
  std::optional<PnmRaster> raster =
      ReadPnm(dir.Write("a.ppm", "P6\n# made by hand\n2 1\n255\nABCDEF"));
  ASSERT_TRUE(raster);
  // `kind` is compared as a C string, so it has to hold a terminating zero after its two
  // characters.
  EXPECT_STREQ(raster->kind, "P6");
  EXPECT_EQ(raster->width, 2);
  EXPECT_EQ(raster->height, 1);
  EXPECT_EQ(raster->maxval, 255);
  // The raster begins right after the one newline behind 255, and the comment line leaves no trace
  // in it.
  EXPECT_EQ(std::string(raster->raster.begin(), raster->raster.end()), "ABCDEF");
}

TEST(PnmToImage, BuildsA24BitImageTopRowLast) {
  TempDir dir;
  ImagePtr image = LoadPnm(dir, "P6\n2 1\n255\n" + Binary({255, 0, 0, 0, 0, 255}));
  ASSERT_TRUE(image);
  // 54 bytes of headers plus one row: two pixels take 6 bytes, padded to 8, which makes 62.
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
  // A row of one pixel takes 3 bytes padded to 4. The bottom row is stored first at 54, so the top
  // one starts at 58.
  EXPECT_EQ(PixelOffset(*grey, 0, 0), 54 + 4);  // the top pixel is the second stored row
}

TEST(PnmToImage, ReadsPlainTextSamples) {
  // A number is a run of digits and anything else separates, so in "-10x11" the minus is skipped
  // and 10 and 11 are read. A number too long for an integer must count as maxval instead of
  // wrapping round. With maxval 15, sample 7 gives (7 * 255 + 7) / 15 = 119.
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
      {"grey, above maxval counts as maxval",
       "P2\n2 1\n255\n300 256\n",
       {255, 255, 255},
       {255, 255, 255}},
      {"grey, maxval 15 is white at 15", "P2\n2 1\n15\n15 7\n", {255, 255, 255}, {119, 119, 119}},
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

// Samples scale from 0..maxval to 0..255 as (v * 255 + maxval / 2) / maxval.
TEST(PnmToImage, ScalesSamplesByMaxval) {
  // The pairs sit on either side of a rounding step or of maxval. At maxval 1000, sample 2 gives
  // (510 + 500) / 1000 = 1 but sample 1 gives 755 / 1000 = 0; at 65535, 128 gives 65407 / 65535 =
  // 0 but 129 gives 65662 / 65535 = 1. Samples above maxval, such as 101 of 100, are held at 255.
  struct Case {
    int maxval, sample, level;
  } cases[] = {
      {1, 0, 0},           {1, 1, 255},     {2, 1, 128},     {15, 7, 119},
      {15, 8, 136},        {100, 50, 128},  {100, 101, 255}, {256, 128, 128},
      {1000, 3, 1},        {1000, 2, 1},    {1000, 1, 0},    {65535, 65535, 255},
      {65535, 32768, 128}, {65535, 128, 0}, {65535, 129, 1}, {65535, 70000, 255},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string file =
        "P2\n1 1\n" + std::to_string(c.maxval) + "\n" + std::to_string(c.sample) + "\n";
    ImagePtr image = LoadPnm(dir, file, "scale.pgm");
    ASSERT_TRUE(image) << file;
    // One channel is enough here, because a grey sample is written to all three.
    EXPECT_EQ(PixelAt(*image, 0, 0).red, c.level) << file;
  }
  // At maxval 255 every level reads as itself, in the binary and the plain form.
  std::string binary = "P5\n256 1\n255\n", plain = "P2\n256 1\n255\n";
  // Each level is placed at the x of the same number, which lets the loop below use v both as
  // position and as expected value.
  for (int v = 0; v < 256; ++v) {
    binary.push_back(static_cast<char>(v));
    plain += std::to_string(v) + " ";
  }
  for (const std::string& file : {binary, plain}) {
    ImagePtr image = LoadPnm(dir, file, "levels.pgm");
    ASSERT_TRUE(image);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(PixelAt(*image, v, 0), (Rgb{v, v, v})) << v;
  }
}

TEST(PnmToImage, ReadsTwoBytesPerSampleAboveMaxval255MostSignificantFirst) {
  TempDir dir;
  // 0x1234 of 65535 is 18 (read the other way round, 0x3412, it would be 52).
  ImagePtr colour = LoadPnm(dir, "P6\n2 1\n65535\n" + Binary({0x12, 0x34, 0xFF, 0xFF, 0x00, 0x80, 0,
                                                              0, 0xFF, 0xFF, 0, 0}));
  ASSERT_TRUE(colour);
  // The last sample of the pixel, 0x0080, is 128 of 65535 and rounds down to 0; taken low byte
  // first it would be 0x8000 and come out as 128.
  EXPECT_EQ(PixelAt(*colour, 0, 0), (Rgb{18, 255, 0}));
  EXPECT_EQ(PixelAt(*colour, 1, 0), (Rgb{0, 255, 0}));

  ImagePtr grey = LoadPnm(dir, "P5\n1 2\n1023\n" + Binary({0x02, 0x00, 0x03, 0xFF}), "g.pgm");
  ASSERT_TRUE(grey);
  // 0x0200 is 512, and (512 * 255 + 511) / 1023 = 128. Any maxval above 255 takes two bytes a
  // sample, even when it needs only ten bits.
  EXPECT_EQ(PixelAt(*grey, 0, 0), (Rgb{128, 128, 128}));
  EXPECT_EQ(PixelAt(*grey, 0, 1), (Rgb{255, 255, 255}));
  // Above maxval counts as maxval.
  ImagePtr over = LoadPnm(dir, "P5\n1 1\n1000\n" + Binary({0xFF, 0xFF}), "o.pgm");
  ASSERT_TRUE(over);
  EXPECT_EQ(PixelAt(*over, 0, 0), (Rgb{255, 255, 255}));
}

TEST(ReadPnm, ReadsTheHeaderAsTheFormatDefinesIt) {
  // A comment's newline can itself be the byte that ends the header, as after "4# maxval". CR
  // followed by LF is read by what the raster needs: for 3 samples, "\nAB" is exactly enough and
  // the LF is a sample, while for 2 samples the LF belongs to the line end and "AB" remains.
  // Numbers are decimal whatever zeros lead them, so 0255 is 255.
  struct Case {
    const char* label;
    std::string file;
    int width, height, maxval;
    std::string raster;
  } cases[] = {
      {"comment right after the first line", "P2\n#c 9 9\n3 1\n255\n1 2 3\n", 3, 1, 255, "1 2 3\n"},
      {"sizes spread over lines", "P2\n3\n1\n255\n1 2 3\n", 3, 1, 255, "1 2 3\n"},
      {"whole header on one line", "P5 4 2 255\nABCDEFGH", 4, 2, 255, "ABCDEFGH"},
      {"comments wherever white space is",
       "P6# kind\n# one\n\n# two\n2# width\n# three\n1 #height\n4# maxval\nABCDEF", 2, 1, 4,
       "ABCDEF"},
      {"tabs, CR and several spaces", "P5\t\t2\r\r1 \t 9\tAB", 2, 1, 9, "AB"},
      // Exactly one white-space byte ends the header: the raster may begin with such bytes.
      {"a raster starting with white-space bytes", "P5 3 1 255 \n \t", 3, 1, 255, "\n \t"},
      {"CR as the last header byte", "P5\n3 1\n255\r\nAB", 3, 1, 255, "\nAB"},
      {"a header ended by CR LF", "P5\r\n2 1\r\n255\r\nAB", 2, 1, 255, "AB"},
      {"leading zeros", "P5\n002 01\n0255\nAB", 2, 1, 255, "AB"},
      {"largest maxval", "P5\n1 1\n65535\nAB", 1, 1, 65535, "AB"},
      {"more raster than needed", "P5\n1 1\n255\nABC", 1, 1, 255, "ABC"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::optional<PnmRaster> raster = ReadPnm(dir.Write("h.pgm", c.file));
    // Stops here on a refusal, because the checks below look inside the optional.
    ASSERT_TRUE(raster) << c.label;
    EXPECT_EQ(raster->width, c.width) << c.label;
    EXPECT_EQ(raster->height, c.height) << c.label;
    EXPECT_EQ(raster->maxval, c.maxval) << c.label;
    EXPECT_EQ(std::string(raster->raster.begin(), raster->raster.end()), c.raster) << c.label;
  }
}

TEST(ReadPnm, RefusesHeadersThatDoNotDescribeAnImage) {
  const char* cases[] = {
      "P6",                        // ends after the kind
      "P6\n",                      // no sizes
      "P6\n2",                     // no height
      "P6\n2 1",                   // no maxval
      "P6\n2 1\n255",              // the header ends before its raster
      "P6\nx 1\n255\n",            // width not a number
      "P6\n2 y\n255\n",            // height not a number
      "P6\n2 1\nmax\n",            // maxval not a number
      "P6\n0 1\n255\n",            // width 0
      "P6\n2 0\n255\n",            // height 0
      "P6\n-2 1\n255\n",           // negative width
      "P6\n2 -1\n255\n",           // negative height
      "P6\n+2 1\n255\n",           // a sign is not part of a number here
      "P6\n99999999999 1\n255\n",  // does not fit an int
      "P6\n2 1\n0\n",              // maxval 0
      "P6\n2 1\n65536\n",          // maxval beyond two bytes
      "P62 1 255\n",               // nothing between the kind and the width
      "P6\n2 1\n255x",             // no white space after maxval
      "P6\n2.5 1\n255\n",          // not a decimal integer
      "P4\n2 1\n",                 // not a kind the system reads
      "",
  };
  TempDir dir;
  for (const char* file : cases) {
    EXPECT_FALSE(ReadPnm(dir.Write("bad.ppm", std::string(file)))) << file;
  }
  // A file that cannot be opened is reported like a bad header, by an empty result.
  EXPECT_FALSE(ReadPnm(dir / "missing.ppm"));
}

// A file that holds fewer samples than its header promises is refused before any image is
// made, so a few bytes of header cannot ask for gigabytes.
TEST(ReadPnm, RefusesFilesWithFewerSamplesThanTheHeaderPromises) {
  // Binary files are measured in bytes: 2 x 2 colour needs 12, and two grey samples at maxval 256,
  // the smallest that takes two bytes each, need 4. Plain files are measured in numbers, so
  // "99999" is one sample and not five. The largest sizes ask for about 1.38e19 samples, more than
  // a signed 64-bit integer holds, and the count must not wrap into something small.
  struct Case {
    const char* label;
    std::string file;
    bool accepted;
  } cases[] = {
      {"binary colour, one byte short", "P6\n2 2\n255\n" + std::string(11, 'x'), false},
      {"binary colour, complete", "P6\n2 2\n255\n" + std::string(12, 'x'), true},
      {"binary grey", "P5\n2 2\n255\n" + Binary({9}), false},
      {"two-byte samples, one byte short", "P5\n2 1\n256\n" + Binary({1, 2, 3}), false},
      {"two-byte samples, complete", "P5\n2 1\n256\n" + Binary({1, 2, 3, 4}), true},
      {"plain colour", "P3\n2 2\n255\n9 9 9\n9", false},
      {"plain grey", "P2\n2 2\n255\n9 9 9 ", false},
      {"plain grey, complete", "P2\n2 2\n255\n9 9 9 9", true},
      {"plain digits run together count once", "P2\n2 1\n255\n99999", false},
      {"empty raster", "P5\n2 2\n255\n", false},
      {"a huge colour header without raster", "P6\n26000 27000 1\n", false},
      {"a huge plain header without raster", "P2\n2 15491570 187\n", false},
      {"the largest sizes", "P3\n2147483647 2147483647\n255\n1 2 3\n", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(ReadPnm(dir.Write("short.ppm", c.file)).has_value(), c.accepted) << c.label;
  }
}

// A raster built by hand may still be short: what is missing reads as 0, never past the end.
TEST(PnmToImage, MissingSamplesAreZero) {
  // Each raster runs out before the bottom row of a 2 x 2 image, so only that row is checked. The
  // odd-length case ends in half a sample: 0x03E8 is complete, but the second sample has just its
  // first byte.
  struct Case {
    const char* label;
    const char* kind;
    std::int32_t maxval;
    std::string raster;
  } cases[] = {
      {"binary colour", "P6", 255, Binary({9, 9, 9, 9})},
      {"binary grey", "P5", 255, Binary({9})},
      {"two-byte grey, odd length", "P5", 1000, Binary({0x03, 0xE8, 0x03})},
      {"plain colour", "P3", 255, "9 9 9\n9"},
      {"plain grey", "P2", 255, "9 "},
      {"empty raster", "P5", 255, ""},
  };
  for (const Case& c : cases) {
    PnmRaster raster;
    // Three characters, so that the terminating zero is copied along with the kind.
    std::copy_n(c.kind, 3, raster.kind);
    raster.width = 2;
    raster.height = 2;
    raster.maxval = c.maxval;
    raster.raster.assign(c.raster.begin(), c.raster.end());
    ImagePtr image = PnmToImage(std::move(raster));
    ASSERT_TRUE(image) << c.label;
    EXPECT_EQ(PixelAt(*image, 1, 1), (Rgb{0, 0, 0})) << c.label;
    EXPECT_EQ(PixelAt(*image, 0, 1), (Rgb{0, 0, 0})) << c.label;
  }
}

TEST(PnmToImage, RefusesSizesNoBlockCanHold) {
  // The raster stays empty: the size alone has to lead to the refusal. 100000 x 100000 pixels need
  // 3e10 bytes, beyond 32 bits, and with INT32_MAX even three times the width no longer fits an
  // int.
  PnmRaster huge;
  std::copy_n("P6", 3, huge.kind);
  huge.width = 100000;
  huge.height = 100000;
  // Passed without a move, since the same raster is used again below with larger sizes.
  EXPECT_FALSE(PnmToImage(huge));
  huge.width = INT32_MAX;
  huge.height = INT32_MAX;
  EXPECT_FALSE(PnmToImage(huge));
}

}  // namespace
}  // namespace pixmuta::image
