// pixmuta-cli on GIF, TIFF and WebP files that ImageMagick makes: the pixels ImageMagick sees
// (its first frame or page, laid on black), and WebP output that it reads as its own.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_process.h"
#include "image/claimed_size.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using testing::CliOutcome;
using testing::RunCliIn;

const fs::path kConvert = "/usr/bin/convert";

// What a command prints on standard output, and whether it succeeded.
bool Output(const std::string& command, std::string& out) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  std::size_t n;
  out.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0;
}

bool Convert(const TempDir& dir, const std::string& arguments) {
  std::string ignored;
  return Output(
      "cd '" + dir.path().string() + "' && " + kConvert.string() + " " + arguments + " 2>/dev/null",
      ignored);
}

// ImageMagick's pixels of a file's first frame on black, 8-bit RGB.
std::string MagickRgb(const TempDir& dir, const std::string& file) {
  std::string rgb;
  EXPECT_TRUE(Output(kConvert.string() + " '" + (dir / file).string() +
                         "[0]' -background black -alpha remove -depth 8 rgb:- 2>/dev/null",
                     rgb));
  return rgb;
}

// The samples of a binary P6 after its header.
std::string PpmSamples(const std::string& ppm) {
  std::size_t at = 0;
  for (int fields = 0; fields < 4 && at < ppm.size(); ++fields) {
    while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
    while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
  }
  return ppm.substr(at + 1);
}

// The largest difference of any sample, or -1 when the sizes differ.
int LargestDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return -1;
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    most = std::max(most, std::abs(int(static_cast<unsigned char>(a[i])) -
                                   int(static_cast<unsigned char>(b[i]))));
  }
  return most;
}

class GifTiffWebpCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    // 29 x 19: a gradient, an opaque square, a half-transparent band and a clear corner.
    ASSERT_TRUE(Convert(dir,
                        "-size 29x19 gradient:'#c83214-#1478dc' -alpha set "
                        "-fill '#30c050' -draw 'rectangle 3,3 10,9' "
                        "-fill 'rgba(250,250,20,0.5)' -draw 'rectangle 12,0 20,18' "
                        "-region 5x4+24+15 -alpha transparent +region source.png"));
    ASSERT_TRUE(Convert(dir, "-size 29x19 gradient:'#0a0a0a-#f0e0d0' -depth 8 opaque.ppm"));
  }
  TempDir dir;
};

TEST_F(GifTiffWebpCli, EachInputIsReadAsImageMagickSeesIt) {
  struct Case {
    const char* file;
    const char* made;  // ImageMagick's arguments that make it
    int tolerance;     // ImageMagick lays a partial alpha on black with its own rounding
    bool alpha;
  } cases[] = {
      {"plain.gif", "opaque.ppm -colors 64 plain.gif", 0, false},
      {"clear.gif", "source.png -colors 64 clear.gif", 0, true},
      {"interlaced.gif", "opaque.ppm -colors 64 -interlace GIF interlaced.gif", 0, false},
      {"frames.gif", "opaque.ppm -colors 64 \\( opaque.ppm -negate -colors 64 \\) frames.gif", 0,
       false},
      {"plain.tif", "opaque.ppm plain.tif", 0, false},
      {"lzw.tif", "opaque.ppm -compress lzw lzw.tif", 0, false},
      {"alpha.tif", "source.png -compress zip alpha.tif", 1, true},
      {"pages.tif", "opaque.ppm \\( opaque.ppm -negate \\) pages.tif", 0, false},
      {"grey.tif", "opaque.ppm -colorspace gray -depth 8 grey.tif", 0, false},
      {"lossless.webp", "source.png -define webp:lossless=true lossless.webp", 1, true},
      {"lossy.webp", "opaque.ppm -quality 60 lossy.webp", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(Convert(dir, c.made));
    // What a batch reserves for the file is for the image it opens as.
    const std::optional<image::ClaimedImage> claim = image::ReadClaimedImage(dir / c.file);
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->width, 29u);
    EXPECT_EQ(claim->height, 19u);
    const CliOutcome outcome = RunCliIn(dir.path(), {c.file, "out.ppm"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find("alpha composited on black") != std::string::npos, c.alpha)
        << outcome.err;
    EXPECT_EQ(ReadFileText(dir / "out.ppm").rfind("P6\n29 19\n255\n", 0), 0u);
    const int difference =
        LargestDifference(PpmSamples(ReadFileText(dir / "out.ppm")), MagickRgb(dir, c.file));
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, c.tolerance);
  }
}

TEST_F(GifTiffWebpCli, WebpOutputIsLossyAtQuality75) {
  ASSERT_TRUE(Convert(dir, "opaque.ppm -quality 75 reference.webp"));
  for (const auto& arguments :
       {std::vector<std::string>{"opaque.ppm", "out.webp"},
        std::vector<std::string>{"--format", "webp", "opaque.ppm", "out.webp"}}) {
    SCOPED_TRACE(arguments.size());
    const CliOutcome outcome = RunCliIn(dir.path(), arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string written = ReadFileText(dir / "out.webp");
    ASSERT_GE(written.size(), 16u);
    EXPECT_EQ(written.substr(12, 4), "VP8 ");
    EXPECT_EQ(MagickRgb(dir, "out.webp"), MagickRgb(dir, "reference.webp"));
  }
}

TEST_F(GifTiffWebpCli, BadFilesSayWhy) {
  ASSERT_TRUE(Convert(dir, "opaque.ppm whole.gif"));
  ASSERT_TRUE(Convert(dir, "opaque.ppm whole.tif"));
  ASSERT_TRUE(Convert(dir, "opaque.ppm whole.webp"));
  struct Case {
    const char* file;
    const char* prefix;
  } cases[] = {
      {"whole.gif", "pixmuta-cli: cut.gif: the GIF cannot be read: "},
      {"whole.tif", "pixmuta-cli: cut.tif: the TIFF cannot be read: "},
      {"whole.webp", "pixmuta-cli: cut.webp: the WebP cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string whole = ReadFileText(dir / c.file);
    const std::string cut = std::string("cut") + fs::path(c.file).extension().string();
    ::pixmuta::testing::WriteFileText(dir / cut, whole.substr(0, whole.size() / 2));
    const CliOutcome outcome = RunCliIn(dir.path(), {cut, "out.bmp"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.rfind(c.prefix, 0), 0u) << outcome.err;
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  }
}

}  // namespace
}  // namespace pixmuta::cli
#endif
