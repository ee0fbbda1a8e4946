// Standard input is read no further than the image's headers promise: a stream whose first
// bytes rule it out is refused at once, and what follows an image is left unread.
#include <gtest/gtest.h>

#include <string>

#include "cli_process.h"
#include "png_fixture.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using testing::CliOutcome;
using testing::RunCliIn;
using testing::RunCliWithInput;
using testing::RunCliWithInputAndEnvironment;

const fs::path kSamples = fs::path(PIXMUTA_SOURCE_DIR) / "samples";

// More than the program would ever need for the images below, far less than the stream
// after them: had it read the stream, its peak would be above this.
constexpr long kPeakKilobytesAllowed = 100 * 1024;
constexpr std::size_t kFlood = 160u << 20;  // zeros after each input

// A BMP or a PPM/PGM on standard input is decoded from the bytes read, so a temporary
// folder that cannot be written changes nothing.
TEST(StandardInput, NeedsNoTemporaryFolder) {
  for (const char* sample : {"pattern.bmp", "gray.pgm"}) {
    SCOPED_TRACE(sample);
    const TempDir dir;
    const CliOutcome outcome =
        RunCliWithInputAndEnvironment(dir.path(), {"-", "out.bmp"}, ReadFileText(kSamples / sample),
                                      {{"TMPDIR", (dir / "no-such-folder").string()}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const CliOutcome direct = RunCliIn(dir.path(), {(kSamples / sample).string(), "file.bmp"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(ReadFileText(dir / "out.bmp"), ReadFileText(dir / "file.bmp"));
  }
}

TEST(StandardInput, IsReadNoFurtherThanTheImageOrItsFirstBytesNeed) {
  const std::string bmp = ReadFileText(kSamples / "pattern.bmp");
  const std::string pgm = ReadFileText(kSamples / "gray.pgm");
  const std::string png49 = testing::ClaimingChunkPng("tEXt", 0x7FFFFFF0);
  // The signature and header of a 64 x 48 RGB image, then an IDAT chunk that claims 256 MB,
  // far more than such an image can need.
  const std::string pngHeader = testing::BlackPngWithDataAfterRows(64, 48, 0).substr(0, 33);
  std::string longImageData = pngHeader + std::string("\x10\0\0\0IDAT", 8);
  struct Case {
    const char* what;
    std::string input;
    int status;
    std::string err;
    std::string sameAs;  // the sample the output must equal, read as a file
    std::size_t zerosAfter = kFlood;
  } cases[] = {
      {"zeros", "", 1,
       u8"pixmuta-cli: standard input: ファイルが開けません: it is not an image of a known format "
       u8"(BMP, PPM, PGM, PNG or JPEG)\n",
       ""},
      {"a JPEG", "\xFF\xD8\xFF\xE0", 1,
       u8"pixmuta-cli: standard input: ファイルが開けません: the JPEG is damaged\n", ""},
      {"a BMP, then more", bmp, 0, "", "pattern.bmp"},
      {"a PGM, then more", pgm, 0, "", "gray.pgm"},
      {"a PGM too large to hold", "P5\n40000 40000\n255\n", 1,
       u8"pixmuta-cli: standard input: メモリが足りません: the image is larger than the limit of "
       u8"2147483647 bytes\n",
       ""},
      {"a PNG whose chunk claims 2 GB", png49, 1,
       "pixmuta-cli: standard input: the PNG cannot be read: the file ends too soon\n", "", 0},
      {"a PNG header, then zeros", pngHeader, 1,
       "pixmuta-cli: standard input: the PNG cannot be read: [00][00][00][00]: invalid chunk "
       "type\n",
       ""},
      {"a PNG whose image data runs on far past what its header needs", longImageData, 1,
       u8"pixmuta-cli: standard input: ファイルが開けません: the PNG is damaged\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const CliOutcome outcome = RunCliWithInput(dir.path(), {"-", "out.bmp"}, c.input, c.zerosAfter);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_LT(outcome.peakKilobytes, kPeakKilobytesAllowed);
    if (c.sameAs.empty()) {
      EXPECT_FALSE(fs::exists(dir / "out.bmp"));
      continue;
    }
    const CliOutcome direct = RunCliIn(dir.path(), {(kSamples / c.sameAs).string(), "file.bmp"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(ReadFileText(dir / "out.bmp"), ReadFileText(dir / "file.bmp"));
  }
}

}  // namespace
}  // namespace pixmuta::cli
