// JPEG through libjpeg-turbo in the native pixmuta-cli: the pixels libjpeg decodes, turned
// by the file's EXIF orientation, the same from a file and from standard input; damaged
// and hostile files refused with libjpeg's message, before they cost memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli_process.h"
#include "jpeg_fixture.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::DecodeWithLibjpeg;
using testing::ExifWithOrientation;
using testing::FindSegment;
using testing::JpegLayout;
using testing::MakeJpeg;
using testing::ReadRgbPng;
using testing::RgbImage;
using testing::RunCliIn;
using testing::RunCliWithInput;
using testing::RunCliWithMemoryLimit;

// Far below what the hostile headers below claim, far above what the program needs for
// the files (a few megabytes natively, some tens under the sanitizers).
constexpr long kPeakKilobytesAllowed = 100 * 1024;
constexpr std::size_t kFlood = 160u << 20;  // zeros after a JPEG on standard input
constexpr char kCannotRead[] = "pixmuta-cli: the JPEG cannot be read: ";

// Smooth ramps in every channel, so that the file is near what was coded.
std::vector<std::uint8_t> Ramps(int width, int height, int components) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int values[3] = {x * 255 / width, y * 255 / height,
                             (x + y) * 127 / (width + height) + 64};
      for (int c = 0; c < components; ++c) samples.push_back(std::uint8_t(values[c]));
    }
  }
  return samples;
}

JpegLayout RampJpeg(int width, int height, int components) {
  JpegLayout layout;
  layout.width = width;
  layout.height = height;
  layout.components = components;
  layout.samples = Ramps(width, height, components);
  return layout;
}

struct Converted {
  CliOutcome outcome;
  RgbImage image;
  std::string png;
};

// pixmuta-cli reads the JPEG (from a file, or from standard input followed by zerosAfter
// zeros) and writes it as a PNG, which is read back.
Converted Convert(const TempDir& dir, const std::string& jpeg, bool standardInput,
                  std::size_t zerosAfter = 0) {
  fs::remove(dir / "out.png");
  Converted converted;
  if (standardInput) {
    converted.outcome = RunCliWithInput(dir.path(), {"-", "out.png"}, jpeg, zerosAfter);
  } else {
    WriteFileText(dir / "in.jpg", jpeg);
    converted.outcome = RunCliIn(dir.path(), {"in.jpg", "out.png"});
  }
  if (converted.outcome.status == 0) {
    converted.png = ReadFileText(dir / "out.png");
    EXPECT_TRUE(ReadRgbPng(converted.png, converted.image));
  }
  return converted;
}

TEST(Jpeg, ReadsThePixelsLibjpegDecodesFromAFileAndFromStandardInput) {
  JpegLayout progressive = RampJpeg(40, 24, 3);
  progressive.progressive = true;
  progressive.fullChroma = true;
  JpegLayout restarts = RampJpeg(50, 30, 3);
  restarts.restartInterval = 1;
  restarts.optimizeCoding = true;
  JpegLayout greyProgressive = RampJpeg(17, 9, 1);
  greyProgressive.progressive = true;
  const struct {
    const char* what;
    JpegLayout layout;
  } cases[] = {
      {"grey", RampJpeg(33, 17, 1)},
      {"grey, progressive", greyProgressive},
      {"colour, 4:2:0", RampJpeg(33, 17, 3)},
      {"colour, 4:4:4, progressive", progressive},
      {"colour, restart markers, optimized tables", restarts},
      {"one pixel", RampJpeg(1, 1, 3)},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string jpeg = MakeJpeg(c.layout);
    RgbImage expected;
    ASSERT_TRUE(DecodeWithLibjpeg(jpeg, expected));
    const Converted file = Convert(dir, jpeg, false);
    ASSERT_EQ(file.outcome.status, 0) << file.outcome.err;
    EXPECT_EQ(file.outcome.err, "");
    EXPECT_EQ(file.image.width, c.layout.width);
    EXPECT_EQ(file.image.height, c.layout.height);
    EXPECT_EQ(file.image.rgb, expected.rgb);
    if (c.layout.components == 1) {
      for (std::size_t i = 0; i < file.image.rgb.size(); i += 3) {
        ASSERT_EQ(file.image.rgb[i], file.image.rgb[i + 1]) << "pixel " << i / 3;
        ASSERT_EQ(file.image.rgb[i], file.image.rgb[i + 2]) << "pixel " << i / 3;
      }
    }
    const Converted piped = Convert(dir, jpeg, true);
    ASSERT_EQ(piped.outcome.status, 0) << piped.outcome.err;
    EXPECT_EQ(piped.png, file.png);
  }
}

TEST(Jpeg, ReadsCmykAsImageMagickConvertsIt) {
  const TempDir dir;
  const std::string command =
      "cd '" + dir.path().string() +
      "' && convert -size 24x16 gradient:cyan-orange -colorspace CMYK cmyk.jpg"
      " && convert cmyk.jpg -colorspace sRGB -depth 8 png24:reference.png";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << " (is ImageMagick installed?)";
  const std::string jpeg = ReadFileText(dir / "cmyk.jpg");
  const std::size_t frame = FindSegment(jpeg, 0xC0);
  ASSERT_NE(frame, std::string::npos);
  ASSERT_EQ(jpeg[frame + 9], 4) << "ImageMagick wrote no CMYK JPEG";
  RgbImage reference;
  ASSERT_TRUE(ReadRgbPng(ReadFileText(dir / "reference.png"), reference));

  for (bool standardInput : {false, true}) {
    SCOPED_TRACE(standardInput ? "standard input" : "file");
    const Converted converted = Convert(dir, jpeg, standardInput);
    ASSERT_EQ(converted.outcome.status, 0) << converted.outcome.err;
    ASSERT_EQ(converted.image.width, 24);
    ASSERT_EQ(converted.image.height, 16);
    ASSERT_EQ(converted.image.rgb.size(), reference.rgb.size());
    for (std::size_t i = 0; i < reference.rgb.size(); ++i) {
      ASSERT_NEAR(converted.image.rgb[i], reference.rgb[i], 1) << "sample " << i;
    }
  }
}

// ---- EXIF orientation ------------------------------------------------------------

struct Point {
  int x, y;
};

// 24 x 16 pixels of 8 x 8 blocks: red top left, green top right, the rest grey.
JpegLayout Marked(int orientation, const std::string& thumbnail = "") {
  JpegLayout layout;
  layout.width = 24;
  layout.height = 16;
  layout.quality = 100;
  layout.fullChroma = true;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const bool top = y < 8;
      const bool red = top && x < 8, green = top && x >= 16;
      layout.samples.push_back(red ? 255 : green ? 0 : 128);
      layout.samples.push_back(green ? 255 : red ? 0 : 128);
      layout.samples.push_back(red || green ? 0 : 128);
    }
  }
  layout.app1 = ExifWithOrientation(orientation, thumbnail);
  return layout;
}

bool Near(const RgbImage& image, Point at, int r, int g, int b) {
  const std::uint8_t* p = image.rgb.data() + (std::size_t(at.y) * image.width + at.x) * 3;
  return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
}

TEST(Jpeg, IsTurnedTheWayItsExifOrientationSays) {
  // Where the middles of the red block (4, 4) and the green one (20, 4) are seen.
  const struct {
    int orientation;
    int width, height;
    Point red, green;
  } cases[] = {
      {1, 24, 16, {4, 4}, {20, 4}},   {2, 24, 16, {19, 4}, {3, 4}}, {3, 24, 16, {19, 11}, {3, 11}},
      {4, 24, 16, {4, 11}, {20, 11}}, {5, 16, 24, {4, 4}, {4, 20}}, {6, 16, 24, {11, 4}, {11, 20}},
      {7, 16, 24, {11, 19}, {11, 3}}, {8, 16, 24, {4, 19}, {4, 3}},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    const std::string jpeg = MakeJpeg(Marked(c.orientation));
    const Converted file = Convert(dir, jpeg, false);
    ASSERT_EQ(file.outcome.status, 0) << file.outcome.err;
    ASSERT_EQ(file.image.width, c.width);
    ASSERT_EQ(file.image.height, c.height);
    EXPECT_TRUE(Near(file.image, c.red, 255, 0, 0));
    EXPECT_TRUE(Near(file.image, c.green, 0, 255, 0));
    EXPECT_TRUE(Near(file.image, {c.width / 2, c.height / 2}, 128, 128, 128));
    const Converted piped = Convert(dir, jpeg, true);
    ASSERT_EQ(piped.outcome.status, 0) << piped.outcome.err;
    EXPECT_EQ(piped.png, file.png);
  }
}

TEST(Jpeg, TakesAnExifOrientationImageMagickWrites) {
  const TempDir dir;
  WriteFileText(dir / "plain.jpg", MakeJpeg(Marked(1)));
  // ImageMagick keeps the EXIF block of its input and sets its orientation tag.
  const std::string command =
      "cd '" + dir.path().string() +
      "' && convert plain.jpg -orient LeftBottom turned.jpg"
      " && test \"$(identify -format '%[orientation]' turned.jpg)\" = LeftBottom";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Converted turned = Convert(dir, ReadFileText(dir / "turned.jpg"), false);
  ASSERT_EQ(turned.outcome.status, 0) << turned.outcome.err;
  ASSERT_EQ(turned.image.width, 16);
  ASSERT_EQ(turned.image.height, 24);
  EXPECT_TRUE(Near(turned.image, {4, 19}, 255, 0, 0));  // a quarter anticlockwise
  EXPECT_TRUE(Near(turned.image, {4, 3}, 0, 255, 0));
}

// ---- Standard input ----------------------------------------------------------------

// The JPEG with bytes put in before the segment of the given marker.
std::string InsertedBefore(std::string jpeg, std::uint8_t marker, const std::string& bytes) {
  const std::size_t at = FindSegment(jpeg, marker);
  EXPECT_NE(at, std::string::npos);
  return jpeg.insert(at, bytes);
}

TEST(Jpeg, StandardInputIsReadNoFurtherThanTheEndOfImage) {
  const std::string baseline = MakeJpeg(RampJpeg(64, 48, 3));
  JpegLayout progressive = RampJpeg(64, 48, 3);
  progressive.progressive = true;
  progressive.restartInterval = 2;
  const struct {
    const char* what;
    std::string jpeg;
  } cases[] = {
      {"baseline", baseline},
      {"progressive with restart markers", MakeJpeg(progressive)},
      {"an EXIF block holding a thumbnail", MakeJpeg(Marked(6, MakeJpeg(RampJpeg(8, 8, 3))))},
      // libjpeg passes over both, and so does the stream's reader.
      {"fill bytes before a marker", InsertedBefore(baseline, 0xC0, "\xFF\xFF\xFF")},
      {"stray bytes between segments", InsertedBefore(baseline, 0xC0, std::string(5, '\0'))},
      {"another JPEG after it", baseline + MakeJpeg(RampJpeg(8, 8, 1))},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Converted file = Convert(dir, c.jpeg, false);
    ASSERT_EQ(file.outcome.status, 0) << file.outcome.err;
    const Converted piped = Convert(dir, c.jpeg, true, kFlood);
    ASSERT_EQ(piped.outcome.status, 0) << piped.outcome.err;
    EXPECT_EQ(piped.outcome.err, "");
    EXPECT_EQ(piped.png, file.png);
    EXPECT_LT(piped.outcome.peakKilobytes, kPeakKilobytesAllowed);
  }
}

TEST(Jpeg, AStreamOfMoreStrayBytesThanAnyJpegHoldsIsRefusedAtOnce) {
  // A segment length of 0, then nothing but zeros: libjpeg would look for a marker in all
  // of them, the stream's reader gives up after a few kilobytes.
  const TempDir dir;
  const CliOutcome outcome =
      RunCliWithInput(dir.path(), {"-", "out.png"}, std::string("\xFF\xD8\xFF\xE0\0\0", 6), kFlood);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            u8"pixmuta-cli: standard input: ファイルが開けません: the JPEG is damaged\n");
  EXPECT_LT(outcome.peakKilobytes, kPeakKilobytesAllowed);
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST(Jpeg, StandardInputThatRunsOnPastItsScanIsReadNoFurtherThanTheHeaderCanNeed) {
  // A 64 x 48 header and the start of its scan, then endless zeros: the stream is read as
  // far as one scan of 64 x 48 can take, and refused as the same bytes in a file are.
  const std::string jpeg = MakeJpeg(RampJpeg(64, 48, 3));
  const std::size_t scan = FindSegment(jpeg, 0xDA);
  ASSERT_NE(scan, std::string::npos);
  const std::size_t data =
      scan + 2 + (std::size_t(std::uint8_t(jpeg[scan + 2])) << 8 | std::uint8_t(jpeg[scan + 3]));
  const std::string header = jpeg.substr(0, data + 16);
  const TempDir dir;
  const Converted file = Convert(dir, header + std::string(1u << 16, '\0'), false);
  ASSERT_EQ(file.outcome.status, 1);
  const Converted piped = Convert(dir, header, true, kFlood);
  EXPECT_EQ(piped.outcome.status, 1);
  const std::string prefix = "pixmuta-cli: in.jpg: ";
  ASSERT_EQ(file.outcome.err.rfind(prefix, 0), 0u) << file.outcome.err;
  EXPECT_EQ(piped.outcome.err,
            "pixmuta-cli: standard input: " + file.outcome.err.substr(prefix.size()));
  EXPECT_LT(piped.outcome.peakKilobytes, kPeakKilobytesAllowed);
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// ---- Damaged and hostile files -----------------------------------------------------

// message is "pixmuta-cli: " and the reader's words; the file's name comes between.
void ExpectRefused(const TempDir& dir, const std::string& jpeg, const std::string& message) {
  const std::string prefix = "pixmuta-cli: ";
  ASSERT_EQ(message.rfind(prefix, 0), 0u);
  for (bool standardInput : {false, true}) {
    SCOPED_TRACE(standardInput ? "standard input" : "file");
    const Converted converted = Convert(dir, jpeg, standardInput);
    EXPECT_EQ(converted.outcome.status, 1);
    EXPECT_EQ(converted.outcome.err, prefix + (standardInput ? "standard input" : "in.jpg") + ": " +
                                         message.substr(prefix.size()));
    EXPECT_FALSE(fs::exists(dir / "out.png"));
    EXPECT_LT(converted.outcome.peakKilobytes, kPeakKilobytesAllowed);
  }
}

TEST(Jpeg, ADamagedFileIsRefusedWithLibjpegsMessage) {
  const std::string jpeg = MakeJpeg(RampJpeg(64, 48, 3));
  const std::size_t scan = FindSegment(jpeg, 0xDA);
  ASSERT_NE(scan, std::string::npos);
  const std::string garbage = std::string("\xFF\xD8\xFF") + "this is no JPEG, only text";
  const std::string endsTooSoon = std::string(kCannotRead) + "Premature end of JPEG file\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"cut in its scan", jpeg.substr(0, scan + (jpeg.size() - scan) / 2), endsTooSoon},
      {"cut before its scan", jpeg.substr(0, scan), endsTooSoon},
      {"cut before its end marker", jpeg.substr(0, jpeg.size() - 2), endsTooSoon},
      {"garbage after the start marker", garbage,
       std::string(kCannotRead) + "Unsupported marker type 0x74\n"},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(dir, c.bytes, c.message);
  }
}

// A small grey JPEG whose frame header claims width x height.
std::string Claiming(int width, int height) {
  std::string jpeg = MakeJpeg(RampJpeg(8, 8, 1));
  const std::size_t frame = FindSegment(jpeg, 0xC0);
  jpeg[frame + 5] = static_cast<char>(height >> 8);
  jpeg[frame + 6] = static_cast<char>(height & 0xFF);
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

TEST(Jpeg, AHeaderClaimingMoreThanTheFileCanHoldIsRefusedBeforeAllocating) {
  const struct {
    int width, height;
    std::string message;
  } cases[] = {
      {65500, 65500, "the image is too large"},  // 12 GB: more than an image may take
      {20000, 20000, "the file is too short for a 20000 x 20000 image"},  // 1.2 GB
      {1000, 1000, "the file is too short for a 1000 x 1000 image"},      // 3 MB
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string jpeg = Claiming(c.width, c.height);
    ASSERT_LT(jpeg.size(), 400u);
    ExpectRefused(dir, jpeg, kCannotRead + c.message + "\n");
  }
}

TEST(Jpeg, TheMostCompressedFilesLibjpegMakesAreRead) {
  // One grey level or one colour, with tables made for it: every block codes to a bit or
  // two, the most Huffman coding packs into a byte. (Small enough that this test's own
  // memory stays far below what the other tests allow the program, which forks from it.)
  const struct {
    int width, height, components;
    bool progressive;
  } cases[] = {{1024, 512, 1, false}, {1024, 512, 1, true}, {512, 512, 3, false}};
  const TempDir dir;
  for (const auto& c : cases) {
    JpegLayout layout = RampJpeg(c.width, c.height, c.components);
    layout.samples.assign(layout.samples.size(), 90);
    layout.progressive = c.progressive;
    layout.optimizeCoding = true;
    const std::string jpeg = MakeJpeg(layout);
    const std::size_t ratio = std::size_t(3) * c.width * c.height / jpeg.size();
    SCOPED_TRACE(std::to_string(jpeg.size()) + " bytes for " + std::to_string(c.width) + " x " +
                 std::to_string(c.height) + ", " + std::to_string(ratio) + " to 1");
    EXPECT_GT(ratio, 300u);
    RgbImage expected;
    ASSERT_TRUE(DecodeWithLibjpeg(jpeg, expected));
    const Converted converted = Convert(dir, jpeg, false);
    ASSERT_EQ(converted.outcome.status, 0) << converted.outcome.err;
    EXPECT_EQ(converted.image.rgb, expected.rgb);
  }
}

// A progressive grey JPEG whose second scan comes `repeats` times.
std::string WithScans(int repeats) {
  JpegLayout layout = RampJpeg(16, 16, 1);
  layout.progressive = true;
  const std::string jpeg = MakeJpeg(layout);
  const std::size_t first = FindSegment(jpeg, 0xDA);
  const std::size_t second = jpeg.find("\xFF\xDA", first + 2);
  const std::size_t third = jpeg.find("\xFF\xDA", second + 2);
  std::string many = jpeg.substr(0, second);
  for (int i = 0; i < repeats; ++i) many += jpeg.substr(second, third - second);
  return many + "\xFF\xD9";
}

TEST(Jpeg, AFileOfMoreThanAThousandScansIsRefused) {
  const TempDir dir;
  const Converted thousand = Convert(dir, WithScans(999), false);
  EXPECT_EQ(thousand.outcome.status, 0) << thousand.outcome.err;
  ExpectRefused(dir, WithScans(1000), std::string(kCannotRead) + "more than 1000 scans\n");
}

TEST(Jpeg, RunningOutOfMemorySaysSoAndWritesNothing) {
#if defined(PIXMUTA_CLI_SANITIZED)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  // 4000 x 4000 grey: 48 MB at 24 bits, another 48 MB to turn it, and for the progressive
  // file 32 MB of libjpeg's coefficients besides.
  JpegLayout layout = RampJpeg(4000, 4000, 1);
  const std::string baseline = MakeJpeg(layout);
  layout.progressive = true;
  const std::string progressive = MakeJpeg(layout);
  layout.progressive = false;
  layout.app1 = ExifWithOrientation(6);
  const std::string turned = MakeJpeg(layout);
  layout = JpegLayout();
  const struct {
    const char* what;
    const std::string& jpeg;
  } cases[] = {{"baseline", baseline}, {"progressive", progressive}, {"turned", turned}};
  const TempDir dir;
  for (const auto& c : cases) {
    WriteFileText(dir / "big.jpg", c.jpeg);
    ASSERT_EQ(RunCliIn(dir.path(), {"big.jpg", "big.bmp"}).status, 0) << c.what;
    fs::remove(dir / "big.bmp");
    // Enough to start and to hold the file, never enough for two 24-bit copies.
    for (std::size_t megabytes : {40, 70}) {
      for (bool standardInput : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(megabytes) + " MB" +
                     (standardInput ? " from standard input" : ""));
        const std::vector<std::string> arguments = {"-r", "255-r", standardInput ? "-" : "big.jpg",
                                                    "out.bmp"};
        const CliOutcome outcome = RunCliWithMemoryLimit(
            dir.path(), arguments, standardInput ? c.jpeg : "", 0, megabytes << 20);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find(u8"メモリが足りません"), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(dir / "out.bmp"));
      }
    }
  }
#endif
}

}  // namespace
}  // namespace pixmuta::cli
