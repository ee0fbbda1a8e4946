// pixmuta-cli's outputs by extension, its pipes, PNG of every colour type and depth, and
// the refusals that write nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_process.h"
#include "image/image_buffer.h"
#include "image/open_image.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::ChunkCrc;
using testing::CliOutcome;
using testing::MakePng;
using testing::PngLayout;
using testing::PutU32;
using testing::ReadRgbPng;
using testing::RgbImage;
using testing::RunCliIn;
using testing::RunCliWithInput;

// 3 x 2, top row first: red-ish, green-ish, blue-ish / grey, black, white.
const std::vector<std::uint8_t> kColourRgb = {200, 10,  20,  30, 180, 40, 50,  60,  250,
                                              128, 128, 128, 0,  0,   0,  255, 255, 255};
// The same six pixels as kColourRgb, in the text form of PPM (P3), so a test that expects P6 in
// the output cannot be met by a copy of the input file.
const std::string kColourPpm =
    "P3\n3 2\n255\n200 10 20 30 180 40 50 60 250\n"
    "128 128 128 0 0 0 255 255 255\n";
// Also a text form, P2, with one sample a pixel. Each becomes three equal samples in kGreyRgb: 60
// is read back as 60, 60, 60.
const std::string kGreyPgm = "P2\n3 2\n255\n0 60 120\n180 240 255\n";
const std::vector<std::uint8_t> kGreyRgb = {0,   0,   0,   60,  60,  60,  120, 120, 120,
                                            180, 180, 180, 240, 240, 240, 255, 255, 255};

// Expected result of the expressions 255-r, 255-g and 255-b: 200 10 20 becomes 55 245 235. The
// argument is a copy, so the shared constants stay as they are for the next test.
std::vector<std::uint8_t> Inverted(std::vector<std::uint8_t> rgb) {
  for (std::uint8_t& v : rgb) v = static_cast<std::uint8_t>(255 - v);
  return rgb;
}

// Lays the buffer out as packed RGB rows, top row first, so that it compares directly with the
// constants above. PixelOffset finds each pixel, so the row order and any padding of the buffer do
// not matter here. Blue comes first in memory, hence the order p[2], p[1], p[0].
RgbImage FromBuffer(const image::ImageBuffer& buffer) {
  RgbImage image;
  image.width = image::ImageWidth(buffer);
  image.height = image::ImageHeight(buffer);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = buffer.data() + image::PixelOffset(buffer, x, y);
      image.rgb.insert(image.rgb.end(), {p[2], p[1], p[0]});
    }
  }
  return image;
}

// A file read back: PNG by libpng, the others by the project's own Open.
RgbImage ReadBack(const fs::path& file) {
  // The reader is chosen by the first four bytes and not by the extension, so what was really
  // written decides.
  const std::string bytes = ReadFileText(file);
  RgbImage image;
  if (bytes.compare(0, 4, "\x89PNG") == 0) {
    EXPECT_TRUE(ReadRgbPng(bytes, image)) << file;
    return image;
  }
  image::OpenedImage opened = image::OpenImageFile(file);
  // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a function
  // that returns one. After a failure the caller gets an image with no pixels, which matches none
  // of the expected ones.
  EXPECT_NE(opened.image, nullptr) << file;
  return opened.image ? FromBuffer(*opened.image) : image;
}

// Standard output's bytes read back through a file of the given extension.
RgbImage ReadBackBytes(const TempDir& dir, const std::string& bytes, const std::string& ext) {
  // Both readers behind ReadBack are reached through a path, so the bytes are put in a file first.
  // It is removed again, and a later call starts without it.
  const fs::path file = dir / ("stdout-copy" + ext);
  WriteFileText(file, bytes);
  RgbImage image = ReadBack(file);
  fs::remove(file);
  return image;
}

// Every entry below the folder, directories included, so a created but empty output directory
// shows up too. Sorted, since the iterator promises no order and two listings are compared with
// ==. Only names are held, not contents.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// gtest makes a new fixture for each TEST_F, so every test starts with its own directory and the
// two input files SetUp writes, and no output carries over from another test. Within one test the
// directory is shared by all its cases.
class FormatCli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileText(dir / "colour.ppm", kColourPpm);
    WriteFileText(dir / "grey.pgm", kGreyPgm);
  }
  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }
  CliOutcome RunWithInput(const std::vector<std::string>& arguments, const std::string& input) {
    return RunCliWithInput(dir.path(), arguments, input);
  }
  TempDir dir;
};

TEST_F(FormatCli, VersionAndHelp) {
  const CliOutcome version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("pixmuta-cli ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("\nPNG: libpng 1."), std::string::npos) << version.out;
  EXPECT_NE(version.out.find("\nJPEG: libjpeg-turbo "), std::string::npos) << version.out;

  const CliOutcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The option as a word of its own: "[-r EXPR]" names -r, "--filter" does not name -f.
  auto names = [&help](const std::string& option) {
    for (std::size_t p = help.out.find(option); p != std::string::npos;
         p = help.out.find(option, p + 1)) {
      const char before = p > 0 ? help.out[p - 1] : ' ';
      const char after = p + option.size() < help.out.size() ? help.out[p + option.size()] : ' ';
      if ((before == ' ' || before == '[') && (after == ' ' || after == ']' || after == '\n')) {
        return true;
      }
    }
    return false;
  };
  for (const char* option : {"-r",
                             "-g",
                             "-b",
                             "--filter",
                             "--select",
                             "--quiet",
                             "--format",
                             "--output-dir",
                             "--jobs",
                             "--histogram",
                             "--cumulative",
                             "--list-filters",
                             "--save-filter",
                             "--eval",
                             "--listing",
                             "--help",
                             "--version",
                             "-a",
                             "--all",
                             "--strict",
                             "-h",
                             "--library",
                             "--replace",
                             "--levels"}) {
    EXPECT_TRUE(names(option)) << option;
  }
  EXPECT_NE(help.out.find(
                "BMP, PPM, PGM, PNG, JPEG, GIF (its first frame), TIFF (its\nfirst page) or WebP"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("lossy WebP at quality 75"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("EXIF orientation"), std::string::npos) << help.out;
}

// All three channels are inverted, so an output that merely repeats the input fails. The names in
// capitals and mixed case show that the extension is matched whatever its case.
TEST_F(FormatCli, OutputFormatFollowsTheExtension) {
  struct Case {
    const char* input;
    const char* output;
    std::string head;  // the file's first bytes
    std::vector<std::uint8_t> rgb;
  } cases[] = {
      {"colour.ppm", "out.bmp", "BM", Inverted(kColourRgb)},
      {"colour.ppm", "out.ppm", "P6\n3 2\n255\n", Inverted(kColourRgb)},
      {"colour.ppm", "OUT.PPM", "P6\n3 2\n255\n", Inverted(kColourRgb)},
      {"colour.ppm", "out.png", "\x89PNG\r\n\x1a\n", Inverted(kColourRgb)},
      {"grey.pgm", "out.pgm", "P5\n3 2\n255\n", Inverted(kGreyRgb)},
      {"grey.pgm", "out.Png", "\x89PNG", Inverted(kGreyRgb)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // Equal expressions on equal channels keep grey pixels grey (60 60 60 becomes 195 195 195),
    // which is what lets out.pgm be written.
    const CliOutcome outcome =
        Run({"-r", "255-r", "-g", "255-g", "-b", "255-b", c.input, c.output});
    // ASSERT ends the whole test here, so a failed run is not followed by checks on a file that
    // may not exist.
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(ReadFileText(dir / c.output).substr(0, c.head.size()), c.head);
    const RgbImage back = ReadBack(dir / c.output);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, c.rgb);
  }
  // The binary PNM files are exactly header and samples.
  EXPECT_EQ(ReadFileText(dir / "out.pgm").size(), std::string("P5\n3 2\n255\n").size() + 6);
  // 3 x 2 pixels with three one-byte samples make 18 bytes; the PGM above has one sample a pixel
  // and so 6. Padding or a trailing newline would show as a larger size.
  EXPECT_EQ(ReadFileText(dir / "out.ppm").size(), std::string("P6\n3 2\n255\n").size() + 18);
}

TEST_F(FormatCli, RefusalsWriteNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;  // a part of standard error
  } cases[] = {
      {{"colour.ppm", "out.webm"},
       2,
       "'out.webm' does not end in .bmp, .ppm, .pgm, .png, .jpg, .jpeg or .webp"},
      {{"colour.ppm", "out"}, 2, "its format is unknown"},
      {{"colour.ppm", "out."}, 2, "its format is unknown"},
      {{"--format", "png", "colour.ppm", "out.bmp"}, 2, "--format does not match"},
      {{"--format", "gif", "colour.ppm", "-"}, 2, "--format takes bmp, ppm, pgm, png, jpg or webp"},
      {{"colour.ppm", "out.pgm"}, 1, "not grey in every pixel"},
      {{"-g", "g+1", "grey.pgm", "out.pgm"}, 1, "not grey in every pixel"},
      {{"--jobs", "2", "colour.ppm", "out.bmp"}, 2, "--jobs belongs with --output-dir"},
      {{"--jobs", "0", "--output-dir", "out", "colour.ppm"}, 2, "--jobs needs a whole number"},
      {{"--jobs", "2x", "--output-dir", "out", "colour.ppm"}, 2, "--jobs needs a whole number"},
      {{"--output-dir", "out"}, 2, "one INPUT or more"},
      {{"--output-dir", "out", "colour.ppm", "-"}, 2, "standard input (-) has no name"},
      {{"--histogram", "--format", "png", "colour.ppm"}, 2, "does not belong"},
  };
  const std::vector<std::string> before = Listing(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Listing(dir.path()), before);
  }
}

TEST_F(FormatCli, PipesInBothDirections) {
  // The layout's samples are wider than a byte, to have room for 16-bit values, so the colours are
  // copied in through a pair of iterators.
  const std::string png = MakePng(
      {3, 2, PNG_COLOR_TYPE_RGB, 8, false, {kColourRgb.begin(), kColourRgb.end()}, {}, {}, {}});
  ASSERT_FALSE(png.empty());
  ASSERT_EQ(Run({"colour.ppm", "colour.bmp"}).status, 0);
  const std::string bmp = ReadFileText(dir / "colour.bmp");
  // Only red changes (200 10 20 becomes 55 10 20), so a mix-up of red and blue between the formats
  // cannot go unnoticed as it could if all channels were treated alike.
  const std::vector<std::uint8_t> invertedRed = [] {
    std::vector<std::uint8_t> rgb = kColourRgb;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
      rgb[i] = static_cast<std::uint8_t>(255 - rgb[i]);
    return rgb;
  }();
  struct Case {
    std::string input;
    // Left empty in the BMP case, which thereby tests the default format of standard output.
    std::vector<std::string> format;  // --format and its value, or nothing
    std::string ext;                  // of what standard output holds
  } cases[] = {
      {bmp, {}, ".bmp"},
      {kColourPpm, {"--format", "ppm"}, ".ppm"},
      {png, {"--format", "png"}, ".png"},
      {png, {"--format", "bmp"}, ".bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext + " from " + c.input.substr(0, 2));
    std::vector<std::string> arguments{"-r", "255-r", "-", "-"};
    // Options go in front of the two dashes, giving for example --format ppm -r 255-r - - where
    // the first dash is the input and the second the output. Inserting an empty range changes
    // nothing.
    arguments.insert(arguments.begin(), c.format.begin(), c.format.end());
    const CliOutcome outcome = RunWithInput(arguments, c.input);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(ReadBackBytes(dir, outcome.out, c.ext).rgb, invertedRed);
  }

  // A grey PGM through standard input, and standard input into a file.
  const CliOutcome grey = RunWithInput({"-", "piped.pgm"}, kGreyPgm);
  ASSERT_EQ(grey.status, 0) << grey.err;
  // With a file as the output, standard output has to stay empty.
  EXPECT_EQ(grey.out, "");
  EXPECT_EQ(ReadBack(dir / "piped.pgm").rgb, kGreyRgb);

  // Far more than a pipe holds at once, in both directions.
  std::string large = "P6\n700 500\n255\n";
  // 1,050,000 bytes. The values run through 0 to 250 with a period of 251, which divides neither
  // the 3 bytes of a pixel nor the 2100 of a row, so a shift by a whole pixel or row changes the
  // data.
  for (int i = 0; i < 700 * 500 * 3; ++i) large += static_cast<char>(i * 7 % 251);
  const CliOutcome big = RunWithInput({"--format", "ppm", "-", "-"}, large);
  ASSERT_EQ(big.status, 0) << big.err;
  // Without expressions the pixels pass through unchanged, and the header is written here just as
  // the program writes it, so the two streams can be compared byte for byte.
  EXPECT_EQ(big.out, large);

  // A file to standard output, as BMP by default.
  const CliOutcome toOut = Run({"colour.ppm", "-"});
  ASSERT_EQ(toOut.status, 0) << toOut.err;
  EXPECT_EQ(toOut.out.substr(0, 2), "BM");
  EXPECT_EQ(ReadBackBytes(dir, toOut.out, ".bmp").rgb, kColourRgb);
}

TEST_F(FormatCli, UnreadableStandardInputWritesNothing) {
  // The signature and the IHDR chunk take 8 + 25 = 33 bytes, so the cut at 40 leaves a complete
  // header and 7 bytes of the next chunk, not even its full length and type.
  const std::string truncatedPng =
      MakePng(
          {3, 2, PNG_COLOR_TYPE_RGB, 8, false, {kColourRgb.begin(), kColourRgb.end()}, {}, {}, {}})
          .substr(0, 40);
  struct Case {
    const char* what;
    std::string input;
    std::string message;
  } cases[] = {
      {"nothing", "",
       u8"pixmuta-cli: standard input: ファイルが開けません: there is nothing on standard input\n"},
      {"text", "hello, world\n",
       u8"pixmuta-cli: standard input: ファイルが開けません: it is not an image of a known format "
       u8"(BMP, PPM, PGM, PNG or JPEG)\n"},
      {"a BMP header alone", "BM\x36\0\0\0",
       u8"pixmuta-cli: standard input: ファイルが開けません: the image ends early\n"},
      {"a cut PNG", truncatedPng, "pixmuta-cli: standard input: the PNG cannot be read: "},
  };
  const std::vector<std::string> before = Listing(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliOutcome outcome = RunWithInput({"-", "-"}, c.input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // Only the start is compared, because the PNG case leaves the reason that follows open. The
    // other messages end in a newline and so cover their whole line.
    EXPECT_EQ(outcome.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(Listing(dir.path()), before);
  }
}

// A valid small PNG whose header then claims width x height, with the header's CRC made
// right again, so only the image data gives it away.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = MakePng(
      {3, 2, PNG_COLOR_TYPE_RGB, 8, false, {kColourRgb.begin(), kColourRgb.end()}, {}, {}, {}});
  // Signature (8), IHDR length (4), "IHDR" at 12, width at 16, height at 20, 13 data bytes.
  PutU32(png, 16, width);
  PutU32(png, 20, height);
  // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, but not its
  // length, and is stored right after them at 29. It has to be computed after both sizes are in
  // place, or the file would be refused for a bad checksum instead of for its size.
  PutU32(png, 29, ChunkCrc(png.substr(12, 17)));
  return png;
}

TEST_F(FormatCli, APngHeaderTheFileCannotHoldIsRefusedBeforeDecoding) {
  // 20000 x 20000 from a file of under 100 bytes: 1.2 GB of data that cannot be in it.
  const std::string claimed = PngClaiming(20000, 20000);
  ASSERT_LT(claimed.size(), 100u);
  WriteFileText(dir / "claims.png", claimed);
  const CliOutcome refused = Run({"claims.png", "out.bmp"});
  EXPECT_EQ(refused.status, 1);
  // The full message is compared, so a refusal for another reason, such as a failed allocation or
  // a decoding error, does not pass.
  EXPECT_EQ(refused.err,
            "pixmuta-cli: claims.png: the PNG cannot be read: the file is too short for a "
            "20000 x 20000 image\n");
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));

  // A picture that deflate packs very tightly still opens: 2000 x 2000 of one-bit black.
  const std::string black = MakePng({2000,
                                     2000,
                                     PNG_COLOR_TYPE_GRAY,
                                     1,
                                     false,
                                     std::vector<unsigned>(2000 * 2000, 0),
                                     {},
                                     {},
                                     {}});
  // Each row is 250 bytes of pixels and a filter byte, 502,000 bytes in all, while the same
  // picture at 24 bits takes 12 MB. Deflate reaches about 1032 to 1, so a size check that reckoned
  // with 24 bits a pixel would demand over 11,000 bytes and wrongly refuse this file.
  ASSERT_LT(black.size(), 4000u);
  WriteFileText(dir / "black.png", black);
  const CliOutcome opened = Run({"black.png", "black.bmp"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_TRUE(fs::exists(dir / "black.bmp"));
}

// 16-bit samples near a multiple of 257 scale to that multiple's 8-bit value.
constexpr unsigned Wide(unsigned eight) { return eight * 257 + (eight < 255 ? 60 : 0); }

// The 16-bit samples tell rounding from dropping the low byte. Wide(200) is 200 * 257 + 60 =
// 51460; divided by 257 it rounds to 200, whereas its high byte is 201. Wide(255) adds nothing,
// since 65535 is already the largest sample.
TEST_F(FormatCli, PngInputsOfEveryColourTypeAndDepth) {
  constexpr int kGrey = PNG_COLOR_TYPE_GRAY;
  constexpr int kGreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
  constexpr int kRgb = PNG_COLOR_TYPE_RGB;
  constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;
  constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;
  // Four entries of three bytes. The one-bit case passes only the first two, as one bit can index
  // no more.
  const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 0, 255, 50, 100, 150, 9, 8, 7};
  struct Case {
    const char* what;
    // Samples are given one value each even at 1, 2 or 4 bits. After them come the palette, the
    // alpha of its entries and the one colour that counts as transparent, each left out where
    // unused.
    PngLayout layout;
    // Shallow greys are stretched to the full range: two bits by 85, four bits by 17, so 5 becomes
    // 85. Alpha is applied against black: 200 at alpha 128 gives 200 * 128 / 255, about 100, and
    // 50 100 150 at alpha 51, a fifth, gives 10 20 30. A palette entry beyond the given alphas is
    // opaque, as the fourth one shows.
    std::vector<std::uint8_t> rgb;  // what the image holds, top row first
  } cases[] = {
      {"grey 1",
       {4, 1, kGrey, 1, false, {0, 1, 1, 0}},
       {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0}},
      {"grey 2",
       {4, 1, kGrey, 2, false, {0, 1, 2, 3}},
       {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
      {"grey 4",
       {4, 1, kGrey, 4, false, {0, 5, 10, 15}},
       {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
      {"grey 8",
       {4, 1, kGrey, 8, false, {0, 7, 200, 255}},
       {0, 0, 0, 7, 7, 7, 200, 200, 200, 255, 255, 255}},
      {"grey 16",
       {4, 1, kGrey, 16, false, {0, Wide(7), Wide(200), Wide(255)}},
       {0, 0, 0, 7, 7, 7, 200, 200, 200, 255, 255, 255}},
      {"grey 8, 7 transparent",
       {4, 1, kGrey, 8, false, {0, 7, 200, 255}, {}, {}, {7}},
       {0, 0, 0, 0, 0, 0, 200, 200, 200, 255, 255, 255}},
      {"grey and alpha 8",
       {4, 1, kGreyAlpha, 8, false, {200, 255, 200, 0, 200, 128, 10, 51}},
       {200, 200, 200, 0, 0, 0, 100, 100, 100, 2, 2, 2}},
      {"grey and alpha 16",
       {3, 1, kGreyAlpha, 16, false, {Wide(200), 65535, 65535, 0, 65535, Wide(128)}},
       {200, 200, 200, 0, 0, 0, 128, 128, 128}},
      {"RGB 8", {2, 1, kRgb, 8, false, {10, 20, 30, 255, 0, 128}}, {10, 20, 30, 255, 0, 128}},
      {"RGB 16",
       {2, 1, kRgb, 16, false, {Wide(10), Wide(20), Wide(255), 0, Wide(128), 1}},
       {10, 20, 255, 0, 128, 0}},
      {"RGB 8, 1 2 3 transparent",
       {2, 1, kRgb, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}, {1, 2, 3}},
       {0, 0, 0, 4, 5, 6}},
      {"RGBA 8",
       {3, 1, kRgba, 8, false, {100, 150, 200, 255, 100, 150, 200, 0, 50, 100, 150, 51}},
       {100, 150, 200, 0, 0, 0, 10, 20, 30}},
      {"RGBA 16",
       {2, 1, kRgba, 16, false, {65535, 0, Wide(100), 65535, 65535, 65535, 65535, 0}},
       {255, 0, 100, 0, 0, 0}},
      {"palette 1",
       {4, 1, kPalette, 1, false, {0, 1, 1, 0}, {palette.begin(), palette.begin() + 6}},
       {255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0}},
      {"palette 2",
       {4, 1, kPalette, 2, false, {3, 2, 1, 0}, palette},
       {9, 8, 7, 50, 100, 150, 0, 0, 255, 255, 0, 0}},
      {"palette 4",
       {3, 1, kPalette, 4, false, {2, 0, 3}, palette},
       {50, 100, 150, 255, 0, 0, 9, 8, 7}},
      {"palette 8 with alpha",
       {4, 1, kPalette, 8, false, {0, 1, 2, 3}, palette, {255, 0, 51}},
       {255, 0, 0, 0, 0, 0, 10, 20, 30, 9, 8, 7}},
      {"RGB 8 interlaced",
       {3, 3, kRgb, 8, true, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                              15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string png = MakePng(c.layout);
    ASSERT_FALSE(png.empty());
    WriteFileText(dir / "in.png", png);
    const CliOutcome outcome = Run({"in.png", "out.ppm"});
    // The out.ppm of the case before is still in the directory, so a failed run must stop the test
    // before that file is compared.
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string header =
        "P6\n" + std::to_string(c.layout.width) + " " + std::to_string(c.layout.height) + "\n255\n";
    // The whole file is compared, header included, which also proves that rows of 3 pixels are
    // written without padding.
    EXPECT_EQ(ReadFileText(dir / "out.ppm"), header + std::string(c.rgb.begin(), c.rgb.end()));
  }
}

TEST_F(FormatCli, BrokenPngFilesAreRefusedWithTheirReason) {
  std::string png = MakePng(
      {3, 2, PNG_COLOR_TYPE_RGB, 8, false, {kColourRgb.begin(), kColourRgb.end()}, {}, {}, {}});
  std::string badCrc = png;
  // One flipped bit in the first checksum byte; the header's fields themselves stay valid, so only
  // the checksum can give the damage away.
  badCrc[29] ^= 0x01;  // the IHDR chunk's checksum
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the signature alone", png.substr(0, 8)},
      {"cut in its data", png.substr(0, png.size() - 20)},
      {"a damaged header", badCrc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileText(dir / "bad.png", c.bytes);
    const CliOutcome outcome = Run({"bad.png", "out.bmp"});
    EXPECT_EQ(outcome.status, 1);
    // Only the fixed beginning is checked, as the reason after it differs from case to case.
    EXPECT_EQ(outcome.err.rfind("pixmuta-cli: bad.png: the PNG cannot be read: ", 0), 0u)
        << outcome.err;
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  }
}

// ImageMagick, where it is installed, reads every output format as the same pixels.
TEST_F(FormatCli, ImageMagickReadsEachOutput) {
  const fs::path convert = "/usr/bin/convert";
  // Skipped rather than failed, so the suite also passes on a machine without the tool.
  if (!fs::exists(convert)) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    const char* input;
    const char* output;
    std::vector<std::uint8_t> rgb;
  } cases[] = {
      {"colour.ppm", "im.bmp", kColourRgb},
      {"colour.ppm", "im.ppm", kColourRgb},
      {"colour.ppm", "im.png", kColourRgb},
      {"grey.pgm", "im.pgm", kGreyRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ASSERT_EQ(Run({c.input, c.output}).status, 0);
    // rgb:- writes bare samples without a header to standard output, and -depth 8 makes each one
    // byte, so the result compares directly with the constants. A grey file comes out as three
    // equal samples a pixel.
    const std::string command =
        convert.string() + " '" + (dir / c.output).string() + "' -depth 8 rgb:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string raw;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) raw.append(buffer, n);
    // Called only after the pipe has been read to its end; closing it earlier could stop convert
    // in the middle of writing and give a failure status.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(raw, std::string(c.rgb.begin(), c.rgb.end()));
  }
}

}  // namespace
}  // namespace pixmuta::cli
