// pixmuta-cli on a machine with little memory: every step that runs out of it says
// "メモリが足りません", exits with 1 and writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;
using testing::RunCliWithMemoryLimit;

TEST(OutOfMemory, EveryInputSaysSoAndWritesNothing) {
#if defined(PIXMUTA_CLI_SANITIZED)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  constexpr int kSide = 4000;  // a grey square: 16 MB of samples, 48 MB at 24 bits
  const TempDir dir;
  const std::string header =
      "P5\n" + std::to_string(kSide) + " " + std::to_string(kSide) + "\n255\n";
  const std::size_t samples = std::size_t(kSide) * kSide;
  WriteFileText(dir / "big.pgm", header + std::string(samples, '\x40'));
  ASSERT_EQ(RunCliIn(dir.path(), {"big.pgm", "big.png"}).status, 0);
  ASSERT_EQ(RunCliIn(dir.path(), {"big.pgm", "big.bmp"}).status, 0);

  // A filter that reads the whole image, which a file of any format takes whole; one that
  // reads near its own row goes a band of rows at a time (streamed_memory_test.cpp).
  const std::string kWholeImage = "R(x,height-1-y)";
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::size_t zerosAfter;
    // The BMP reader that finds no memory for the file says, as the program's Open does,
    // that the file cannot be opened.
    bool readerMayRefuse;
  } cases[] = {
      {"a PGM", {"-r", kWholeImage, "big.pgm", "out.bmp"}, "", 0, false},
      {"a BMP", {"-r", kWholeImage, "big.bmp", "out.bmp"}, "", 0, true},
      {"a PNG", {"-r", kWholeImage, "big.png", "out.png"}, "", 0, false},
      {"a PGM on standard input", {"-r", kWholeImage, "-", "out.bmp"}, header, samples, false},
      {"a batch", {"-r", kWholeImage, "--output-dir", "out", "big.pgm", "big.png"}, "", 0, false},
  };
  // Enough to start (with every image library loaded) and to read the smaller forms, never
  // enough for two 24-bit copies.
  for (std::size_t megabytes : {48, 70}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(megabytes) + " MB");
      const CliOutcome outcome =
          RunCliWithMemoryLimit(dir.path(), c.arguments, c.input, c.zerosAfter, megabytes << 20);
      EXPECT_EQ(outcome.status, 1) << outcome.err;
      const bool outOfMemory = outcome.err.find(u8"メモリが足りません") != std::string::npos;
      const bool refused =
          c.readerMayRefuse &&
          outcome.err ==
              u8"pixmuta-cli: big.bmp: ファイルが開けません: the BMP is damaged, cut "
              "short or of a kind that is not read\n";
      EXPECT_TRUE(outOfMemory || refused) << outcome.err;
      EXPECT_FALSE(fs::exists(dir / "out.bmp"));
      EXPECT_FALSE(fs::exists(dir / "out.png"));
      EXPECT_FALSE(fs::exists(dir / "out/big.bmp"));
    }
  }
#endif
}

}  // namespace
}  // namespace pixmuta::cli
