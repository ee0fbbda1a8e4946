// PNG files made to cost memory or time: chunks that claim far more than the file holds,
// metadata that inflates to far more than the file's size, an interlaced image far larger
// than its file, and image data that runs on past the last row. Each is refused or read at
// the cost of its own size and its one 24-bit image, never of what it claims.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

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
using testing::BlackPngWithDataAfterRows;
using testing::ClaimingChunkPng;
using testing::CliOutcome;
using testing::MakePng;
using testing::PngChunk;
using testing::PngLayout;
using testing::RunCliIn;
using testing::RunCliWithCpuLimit;
using testing::WithChunkAfterHeader;

// Far below what any of the files below claims or inflates to, far above what the program
// needs for them (a few megabytes natively, some tens under the sanitizers).
constexpr long kPeakKilobytesAllowed = 100 * 1024;

const std::string& SmallPng() {
  static const std::string png =
      MakePng({2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 200, 100, 50}, {}, {}, {}});
  return png;
}

std::string Deflated(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
  out.resize(size);
  return out;
}

class HostilePng : public ::testing::Test {
 protected:
  CliOutcome Convert(const std::string& png) {
    WriteFileText(dir / "in.png", png);
    return RunCliIn(dir.path(), {"in.png", "out.ppm"});
  }
  TempDir dir;
};

TEST_F(HostilePng, AChunkLongerThanTheFileIsRefusedBeforeItIsAllocated) {
  const char* const types[] = {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "eXIf",
                               "pCAL", "sCAL", "PLTE", "IDAT", "quUx"};
  for (const char* type : types) {
    SCOPED_TRACE(type);
    const std::string png = ClaimingChunkPng(type, 0x7FFFFFF0);
    ASSERT_EQ(png.size(), 49u);
    const CliOutcome outcome = Convert(png);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "pixmuta-cli: in.png: the PNG cannot be read: the file ends too soon\n");
    EXPECT_LT(outcome.peakKilobytes, kPeakKilobytesAllowed);
    EXPECT_FALSE(fs::exists(dir / "out.ppm"));
  }
}

TEST_F(HostilePng, MetadataThatInflatesFarBeyondTheFileStillReads) {
  // Each chunk inflates to a megabyte; the file holds 300 of each kind in a few hundred KB.
  const std::string zeros = Deflated(std::string(1 << 20, '\0'));
  const std::string zText = PngChunk("zTXt", std::string("Comment\0\0", 9) + zeros);
  const std::string iText = PngChunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + zeros);
  const std::string profile = PngChunk("iCCP", std::string("icc\0\0", 5) + zeros);
  std::string metadata = profile;
  for (int i = 0; i < 300; ++i) metadata += zText + iText;
  const std::string png = WithChunkAfterHeader(SmallPng(), metadata);
  ASSERT_LT(png.size(), 1u << 21);

  const CliOutcome outcome = Convert(png);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(ReadFileText(dir / "out.ppm"), "P6\n2 1\n255\n\x0A\x14\x1E\xC8\x64\x32");
  EXPECT_LT(outcome.peakKilobytes, kPeakKilobytesAllowed);
}

TEST_F(HostilePng, AnImageWithOrdinaryMetadataReadsAsWithout) {
  const std::string chunks[] = {
      PngChunk("tEXt", std::string("Title\0A picture", 15)),
      PngChunk("zTXt", std::string("Comment\0\0", 9) + Deflated("made by hand")),
      PngChunk("iTXt", std::string("Author\0\0\0\0\0", 11) + "someone"),
      PngChunk("iCCP", std::string("icc\0\0", 5) + Deflated(std::string(600, 'p'))),
      PngChunk("eXIf", "MM\0*\0\0\0\x08\0\0"),
      PngChunk("sPLT", std::string("six\0\x08", 5) + std::string("\1\2\3\4\0\1", 6)),
      PngChunk("quUx", "private data of another program"),
  };
  for (const std::string& chunk : chunks) {
    SCOPED_TRACE(chunk.substr(4, 4));
    const CliOutcome outcome = Convert(WithChunkAfterHeader(SmallPng(), chunk));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadFileText(dir / "out.ppm"), "P6\n2 1\n255\n\x0A\x14\x1E\xC8\x64\x32");
  }
}

// A 1-bit grey image of the size with every pixel black, as a few kilobytes of PNG.
std::string BlackOneBitPng(int width, int height, bool interlaced) {
  PngLayout layout{width, height, PNG_COLOR_TYPE_GRAY, 1, interlaced};
  layout.samples.assign(std::size_t(width) * height, 0);
  return MakePng(layout);
}

TEST_F(HostilePng, ALargeImageTakesItsOneImageAndAFewRows) {
  // 192 MB as a 24-bit image; through RGBA it took 256 MB more, interlaced.
  constexpr int kSide = 8000;
  constexpr long kImageKilobytes = 3L * kSide * kSide / 1024;
  // The program itself (and the sanitizers' own memory and their shadow of the image).
#if defined(PIXMUTA_CLI_SANITIZED)
  constexpr long kBesideImageKilobytes = 192 * 1024;
#else
  constexpr long kBesideImageKilobytes = 64 * 1024;
#endif
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
    const std::string png = BlackOneBitPng(kSide, kSide, interlaced);
    ASSERT_LT(png.size(), 100u * 1024);
    WriteFileText(dir / "in.png", png);
    const CliOutcome outcome = RunCliIn(dir.path(), {"--histogram", "in.png"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(std::to_string(kSide * kSide)), std::string::npos) << outcome.out;
    EXPECT_LT(outcome.peakKilobytes, kImageKilobytes + kBesideImageKilobytes);
  }
}

TEST_F(HostilePng, ImageDataRunningOnPastTheRowsIsNotInflated) {
  // 8 GiB of zeros after the rows, in 8 MB of file (within what standard input takes of a
  // PNG's image data): inflating them takes half a minute of processor time or more. The
  // program must be done in a small part of the limit, from a file and from standard input
  // alike.
  constexpr unsigned kCpuSeconds = 5;
  const std::string png = BlackPngWithDataAfterRows(64, 48, 8 * 1024);
  ASSERT_LT(png.size(), 10u << 20);
  WriteFileText(dir / "in.png", png);
  const std::optional<std::string> inputs[] = {std::nullopt, png};
  for (const std::optional<std::string>& input : inputs) {
    SCOPED_TRACE(input ? "standard input" : "file");
    const CliOutcome outcome = RunCliWithCpuLimit(
        dir.path(), {input ? "-" : "in.png", "--format", "ppm", "-"}, input, kCpuSeconds);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "P6\n64 48\n255\n" + std::string(64 * 48 * 3, '\0'));
  }
}

}  // namespace
}  // namespace pixmuta::cli
