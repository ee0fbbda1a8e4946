// pixmuta-cli tells on standard error, in one line an input, what reading it lost: alpha
// composited on black (PNG), alpha dropped (a BMP's alpha bit field), samples of more than
// 8 bits reduced to 8 (16-bit PNG, PPM and PGM above maxval 255). Not with --quiet; nothing
// for an input that lost nothing, such as a PNG whose alpha is opaque everywhere.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::MakePng;
using testing::PngLayout;
using testing::RunCliIn;
using testing::RunCliWithInput;

// Runs the command-line program on small images made in memory and compares its standard error
// text exactly. One table pairs each image's bytes and file name with the note expected for it;
// the fixture writes the table into a folder before each test, and the single and batch tests
// build it again to know what to expect. A new row is therefore covered by both of them at once.
// The remaining tests pick single files by name for standard input, the histogram and failing
// pixels.
const std::string kAlpha = "alpha composited on black";
const std::string kSixteen = "16-bit samples reduced to 8 bits";

// The picture is fixed at 2 x 1, so samples must hold two pixels' worth of channels: 2 values for
// grey or palette indices, 4 for grey with alpha, 6 for RGB, 8 for RGBA. A 16-bit sample is one
// number up to 65535, not two bytes.
PngLayout Png(int colourType, int depth, std::vector<unsigned> samples) {
  PngLayout png;
  png.width = 2;
  png.height = 1;
  png.colourType = colourType;
  png.depth = depth;
  png.samples = std::move(samples);
  return png;
}

// The conversion to char keeps the low 8 bits after each shift, so 78 in 4 bytes becomes 4E 00 00
// 00. size may not exceed 4, since shifting a 32-bit value by 32 is undefined.
void PutLittle(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(char(value >> (8 * i)));
}

// A 2 x 1 BMP of 32 bits with bit fields in a 56-byte header, which holds an alpha mask:
// one pixel opaque, one half transparent.
std::string BmpWithAlpha() {
  std::string bmp = "BM";
  // 14 bytes of file header, 56 of info header and two pixels of 4 bytes make 78; the pixels begin
  // at 70.
  PutLittle(bmp, 14 + 56 + 8, 4);
  PutLittle(bmp, 0, 4);
  PutLittle(bmp, 14 + 56, 4);
  for (const std::uint32_t field : {56u, 2u, 1u}) PutLittle(bmp, field, 4);
  PutLittle(bmp, 1, 2);   // planes
  PutLittle(bmp, 32, 2);  // bits
  PutLittle(bmp, 3, 4);   // bit fields
  // These fields stay 0 but must be present, because the masks begin 40 bytes into the info
  // header.
  for (int i = 0; i < 5; ++i) PutLittle(bmp, 0, 4);
  for (const std::uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) PutLittle(bmp, mask, 4);
  // Through the masks this is red 0x10, green 0x20, blue 0x30 with alpha 255; the next pixel has
  // alpha 0x80, which is 128.
  PutLittle(bmp, 0xFF102030, 4);
  PutLittle(bmp, 0x80405060, 4);
  return bmp;
}

// name serves both as the file name and as the prefix of the message; note leaves that prefix out.
struct Input {
  const char* name;
  std::string bytes;
  std::string note;  // empty: nothing is told
};

std::vector<Input> Inputs() {
  PngLayout palette = Png(PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
  palette.palette = {255, 0, 0, 0, 0, 255};
  // One alpha value for two colours: PNG takes palette entries beyond the list as opaque, so only
  // index 0, the first pixel, is half transparent.
  palette.paletteAlpha = {128};
  PngLayout paletteOpaque = palette;
  // Alpha values are present but all 255, so a note given merely because they exist would fail
  // here.
  paletteOpaque.paletteAlpha = {255, 255};
  PngLayout greyKey = Png(PNG_COLOR_TYPE_GRAY, 8, {50, 60});
  // The key equals the first sample, 50, so that pixel is transparent and 60 stays opaque.
  greyKey.transparentColour = {50};
  return {
      {"rgba.png", MakePng(Png(PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 128, 40, 50, 60, 255})),
       kAlpha},
      {"opaque-rgba.png", MakePng(Png(PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 255, 40, 50, 60, 255})),
       ""},
      {"grey-alpha.png", MakePng(Png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 0, 200, 255})), kAlpha},
      {"palette-trns.png", MakePng(palette), kAlpha},
      {"palette-opaque-trns.png", MakePng(paletteOpaque), ""},
      {"grey-key.png", MakePng(greyKey), kAlpha},
      {"rgb16.png", MakePng(Png(PNG_COLOR_TYPE_RGB, 16, {1, 2, 3, 65535, 40000, 0})), kSixteen},
      {"rgba16.png", MakePng(Png(PNG_COLOR_TYPE_RGBA, 16, {1, 2, 3, 65535, 40000, 0, 9, 32768})),
       kSixteen + "; " + kAlpha},
      {"rgb.png", MakePng(Png(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6})), ""},
      {"grey16.pgm", std::string("P5\n2 1\n65535\n\x12\x34\xFF\xFF", 18), kSixteen},
      {"ten-bits.ppm", "P3\n1 1\n1023\n1 512 1023\n", "10-bit samples reduced to 8 bits"},
      {"grey.pgm", std::string("P5\n2 1\n255\n\x12\xFF", 13), ""},
      {"alpha.bmp", BmpWithAlpha(), "alpha dropped, the colours kept as stored"},
  };
}

class LossNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Input& input : Inputs()) {
      // A fatal failure here leaves SetUp at once, and the test body is then not run on an
      // incomplete folder.
      ASSERT_FALSE(input.bytes.empty()) << input.name;
      WriteFileText(dir / input.name, input.bytes);
    }
  }
  TempDir dir;
};

std::string NoteLine(const std::string& name, const std::string& note) {
  return note.empty() ? "" : "pixmuta-cli: " + name + ": " + note + "\n";
}

// Lines are compared sorted because parallel jobs may finish in another order than the arguments.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(LossNotes, EachInputTellsWhatItLostInOneLine) {
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    const CliOutcome outcome = RunCliIn(dir.path(), {"-a", "255-r", input.name, "out.bmp"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, NoteLine(input.name, input.note));
    EXPECT_TRUE(fs::exists(dir / "out.bmp"));
    // Removed so that the existence check of the next input cannot pass on an older file.
    fs::remove(dir / "out.bmp");

    const CliOutcome quiet =
        RunCliIn(dir.path(), {"--quiet", "-a", "255-r", input.name, "out.bmp"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    fs::remove(dir / "out.bmp");
  }
}

TEST_F(LossNotes, ABatchTellsEachFile) {
  std::vector<std::string> arguments = {"-a", "255-r", "--jobs", "3", "--output-dir", "out"};
  std::vector<std::string> expected;
  for (const Input& input : Inputs()) {
    arguments.push_back(input.name);
    if (!input.note.empty()) expected.push_back(NoteLine(input.name, input.note));
  }
  // getline drops the newline that NoteLine adds, so the expected lines lose theirs too; none is
  // empty, as inputs without a note were left out.
  for (std::string& line : expected) line.pop_back();
  std::sort(expected.begin(), expected.end());
  const CliOutcome outcome = RunCliIn(dir.path(), arguments);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(SortedLines(outcome.err), expected);

  arguments.insert(arguments.begin(), "--quiet");
  const CliOutcome quiet = RunCliIn(dir.path(), arguments);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

TEST_F(LossNotes, StandardInputAndTheHistogramTellItToo) {
  const CliOutcome piped =
      RunCliWithInput(dir.path(), {"-", "out.bmp"}, ReadFileText(dir / "rgba16.png"));
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, NoteLine("standard input", kSixteen + "; " + kAlpha));

  const CliOutcome histogram = RunCliIn(dir.path(), {"--histogram", "alpha.bmp"});
  EXPECT_EQ(histogram.status, 0);
  EXPECT_NE(histogram.out, "");
  EXPECT_EQ(histogram.err, NoteLine("alpha.bmp", "alpha dropped, the colours kept as stored"));
}

TEST_F(LossNotes, TheNoteComesBeforeTheCountOfFailedPixels) {
  // Dividing by zero fails on both pixels of the 2 x 1 image, yet the exit status stays 0.
  const CliOutcome outcome = RunCliIn(dir.path(), {"-r", "1/0", "rgba.png", "out.bmp"});
  EXPECT_EQ(outcome.status, 0);
  const std::string note = NoteLine("rgba.png", kAlpha);
  ASSERT_GT(outcome.err.size(), note.size());
  EXPECT_EQ(outcome.err.substr(0, note.size()), note);
  // The search starts behind the note, so a count printed before it would not be found.
  EXPECT_NE(outcome.err.find("2 pixels failed", note.size()), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace pixmuta::cli
