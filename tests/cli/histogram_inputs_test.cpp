// --histogram reads its INPUT as the filter forms do: a PNG, a JPEG or standard input
// gives the figures of the same pixels as a PGM of them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "jpeg_fixture.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;
using testing::RunCliWithInput;

// 4 x 2 grey: 10 10 10 30 / 30 30 200 250.
const std::vector<unsigned> kLevels = {10, 10, 10, 30, 30, 30, 200, 250};

// Written out by hand rather than built from kLevels: a change to the levels has to be made in
// both places, or the PGM and the PNG no longer hold the same pixels.
std::string GreyPgm() { return "P2\n4 2\n255\n10 10 10 30\n30 30 200 250\n"; }

std::string GreyPng() {
  testing::PngLayout layout;
  layout.width = 4;
  layout.height = 2;
  layout.colourType = 0;  // PNG_COLOR_TYPE_GRAY
  // Grey takes one sample per pixel, so the eight levels fill 4 x 2 row by row.
  layout.samples = kLevels;
  return testing::MakePng(layout);
}

// A flat grey JPEG decodes to one level everywhere, whatever the quality.
std::string FlatJpeg() {
  testing::JpegLayout layout;
  layout.width = 8;
  layout.height = 8;
  layout.components = 1;
  // One sample for each of 8 x 8 pixels. JPEG subtracts 128 before its transform, so the block
  // becomes all zeros and quantising loses nothing.
  layout.samples.assign(64, 128);
  return testing::MakeJpeg(layout);
}

TEST(HistogramInputs, EveryInputTheFilterReadsGivesTheSameFigures) {
  TempDir dir;
  WriteFileText(dir / "grey.pgm", GreyPgm());
  WriteFileText(dir / "grey.png", GreyPng());
  WriteFileText(dir / "flat.jpg", FlatJpeg());
  std::string flat = "P2\n8 8\n255\n";
  for (int i = 0; i < 64; ++i) flat += "128 ";
  WriteFileText(dir / "flat.pgm", flat);

  // Both references have to succeed first: two failed runs with empty output would otherwise
  // compare as equal.
  const CliOutcome reference = RunCliIn(dir.path(), {"--histogram", "grey.pgm"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  const CliOutcome flatReference = RunCliIn(dir.path(), {"--histogram", "flat.pgm"});
  ASSERT_EQ(flatReference.status, 0) << flatReference.err;

  struct Case {
    const char* what;
    CliOutcome outcome;
    // Bound to one of the two outcomes above, which outlive the array. The runs themselves happen
    // while the array is filled, before the loop.
    const CliOutcome& expected;
  } cases[] = {
      {"PNG file", RunCliIn(dir.path(), {"--histogram", "grey.png"}), reference},
      {"PNG on standard input", RunCliWithInput(dir.path(), {"--histogram", "-"}, GreyPng()),
       reference},
      {"PGM on standard input", RunCliWithInput(dir.path(), {"--histogram", "-"}, GreyPgm()),
       reference},
      {"JPEG file", RunCliIn(dir.path(), {"--histogram", "flat.jpg"}), flatReference},
      {"JPEG on standard input", RunCliWithInput(dir.path(), {"--histogram", "-"}, FlatJpeg()),
       flatReference},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.outcome.status, 0) << c.outcome.err;
    EXPECT_EQ(c.outcome.err, "");
    EXPECT_EQ(c.outcome.out, c.expected.out);
  }
}

TEST(HistogramInputs, AnInputThatDoesNotReadFailsAsTheFilterDoes) {
  TempDir dir;
  // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes end 7 bytes into the next
  // chunk, before its type is complete.
  WriteFileText(dir / "cut.png", GreyPng().substr(0, 40));
  const CliOutcome filter = RunCliIn(dir.path(), {"cut.png", "out.bmp"});
  const CliOutcome histogram = RunCliIn(dir.path(), {"--histogram", "cut.png"});
  EXPECT_EQ(filter.status, 1);
  EXPECT_EQ(histogram.status, 1);
  EXPECT_EQ(histogram.out, "");
  EXPECT_NE(histogram.err, "");
  // Compared with the filter's own message, so the wording may change as long as both forms share
  // it; the check above rules out two empty strings.
  EXPECT_EQ(histogram.err, filter.err);
}

// The manual's entry for --histogram, from its .B line to the next entry.
std::string ManualHistogramEntry() {
  // A manual that cannot be opened gives no lines and so an empty entry, which the caller has to
  // check for.
  std::ifstream in(PIXMUTA_SOURCE_DIR "/docs/pixmuta-cli.1", std::ios::binary);
  std::string entry;
  bool inEntry = false;
  for (std::string line; std::getline(in, line);) {
    // The .TP just before the entry's .B line is left out, and the next .TP ends the copying.
    if (line == ".TP") inEntry = false;
    if (line == ".B \\-\\-histogram") inEntry = true;
    if (inEntry) entry += line + "\n";
  }
  return entry;
}

TEST(HistogramInputs, TheManualSaysThePeakIsACountOfPixels) {
  // The peak of 10 10 10 30 / 30 30 200 250 is 3, how many have level 10 or 30.
  TempDir dir;
  WriteFileText(dir / "grey.pgm", GreyPgm());
  const CliOutcome outcome = RunCliIn(dir.path(), {"--histogram", "grey.pgm"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The newline closes the number: without it a peak of 30 would match as well.
  EXPECT_NE(outcome.out.find(u8"最頻値：3\n"), std::string::npos) << outcome.out;

  const std::string entry = ManualHistogramEntry();
  ASSERT_NE(entry, "");
  EXPECT_NE(entry.find(R"(\[u6700]\[u983B]\[u5024])"), std::string::npos) << entry;  // 最頻値
  EXPECT_NE(entry.find("how many pixels the most frequent level has"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("print the most frequent level"), std::string::npos) << entry;
}

}  // namespace
}  // namespace pixmuta::cli
