// A filter that reads near its own row goes from file to file a band of rows at a time: an
// image several times larger than the memory the program is given is filtered whole, while
// a filter that needs the whole image runs out of memory as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileBytes;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliWithMemoryLimit;

TEST(StreamedMemory, ABoundedFilterTakesItsBandNotTheImage) {
#if defined(PIXMUTA_CLI_SANITIZED)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  constexpr int kWidth = 20000;
  constexpr int kHeight = 2000;  // 120 MB of samples; the whole road holds three times that
  constexpr std::size_t kLimit = std::size_t(80) << 20;
  const TempDir dir;
  const std::string header =
      "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  std::string raster(std::size_t(kWidth) * kHeight * 3, '\0');
  for (std::size_t i = 0; i < raster.size(); ++i) raster[i] = static_cast<char>((i * 7) >> 3);
  WriteFileText(dir / "big.ppm", header + raster);

  const CliOutcome streamed =
      RunCliWithMemoryLimit(dir.path(),
                            {"--threads", "1", "-r", "255-R(x,y-1)", "-g", "255-G(x,y-1)", "-b",
                             "255-B(x,y-1)", "big.ppm", "out.ppm"},
                            "", 0, kLimit);
  ASSERT_EQ(streamed.status, 0) << streamed.err;
  // Row 0 reads above the image: its channels fail and are 0; every other row is the one
  // above it, inverted.
  const std::vector<std::uint8_t> out = ReadFileBytes(dir / "out.ppm");
  ASSERT_EQ(out.size(), header.size() + raster.size());
  EXPECT_EQ(std::string(out.begin(), out.begin() + std::ptrdiff_t(header.size())), header);
  const std::size_t rowBytes = std::size_t(kWidth) * 3;
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < raster.size(); ++i) {
    const std::uint8_t expected =
        i < rowBytes ? 0 : std::uint8_t(255 - std::uint8_t(raster[i - rowBytes]));
    if (out[header.size() + i] != expected) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_NE(streamed.err.find("20000 pixels failed"), std::string::npos) << streamed.err;

  // A mirror reads the whole image: it needs the file, the image and its copy, and fails.
  const CliOutcome whole = RunCliWithMemoryLimit(
      dir.path(), {"--threads", "1", "-a", "R(x,height-1-y)", "big.ppm", "mirror.ppm"}, "", 0,
      kLimit);
  EXPECT_EQ(whole.status, 1);
  // The file's bytes that no block holds are read as the program's Open reads them.
  const bool outOfMemory = whole.err.find(u8"メモリが足りません") != std::string::npos;
  const bool cannotOpen = whole.err.find(u8"ファイルが開けません") != std::string::npos;
  EXPECT_TRUE(outOfMemory || cannotOpen) << whole.err;
  EXPECT_FALSE(fs::exists(dir / "mirror.ppm"));
#endif
}

}  // namespace
}  // namespace pixmuta::cli
