// An image goes to standard output as BMP unless --format says otherwise, and never to a
// terminal, where its bytes would be garbage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::TempDir;
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;
using testing::RunCliWithOutputOnTerminal;

TEST(StandardOutput, IsRefusedWhenItIsATerminal) {
  TempDir dir;
  WriteFileText(dir / "in.ppm", "P3\n1 1\n255\n1 2 3\n");
  // Tries both the default format and an explicit one, since the refusal depends on where the
  // image goes and not on its format.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"in.ppm", "-"}, {"--format", "png", "-r", "0", "in.ppm", "-"}}) {
    SCOPED_TRACE(arguments[0]);
    const CliOutcome refused = RunCliWithOutputOnTerminal(dir.path(), arguments);
    EXPECT_EQ(refused.status, 2);
    // The refusal must come before any image byte is sent, so the terminal receives nothing at
    // all.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "pixmuta-cli: standard output is a terminal, which cannot show an image: give an "
              "OUTPUT file name instead of '-', or send standard output to a file or a pipe\n");
  }
  // A file OUTPUT is written whatever standard output is; --histogram prints text to it.
  const CliOutcome toFile = RunCliWithOutputOnTerminal(dir.path(), {"in.ppm", "out.bmp"});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_TRUE(fs::exists(dir / "out.bmp"));
  const CliOutcome histogram = RunCliWithOutputOnTerminal(dir.path(), {"--histogram", "in.ppm"});
  EXPECT_EQ(histogram.status, 0) << histogram.err;
  // Only the presence of text matters here: a terminal is refused for images, not for output in
  // general.
  EXPECT_NE(histogram.out, "");
}

TEST(StandardOutput, IsBmpUnlessFormatSaysOtherwise) {
  TempDir dir;
  WriteFileText(dir / "in.ppm", "P3\n1 1\n255\n1 2 3\n");
  // head is the start of the expected output. For PPM it is the complete 11-byte header, so the
  // image size and maxval are checked as well as the format.
  struct Case {
    std::vector<std::string> arguments;
    std::string head;
  } cases[] = {
      {{"in.ppm", "-"}, "BM"},
      {{"--format", "bmp", "in.ppm", "-"}, "BM"},
      {{"--format=ppm", "in.ppm", "-"}, "P6\n1 1\n255\n"},
      {{"--format", "png", "in.ppm", "-"}, "\x89PNG\r\n\x1a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const CliOutcome outcome = RunCliIn(dir.path(), c.arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // substr stops at the end of a shorter output, so an empty or cut result fails the comparison
    // instead of throwing. The pixel data after head is not compared.
    EXPECT_EQ(outcome.out.substr(0, c.head.size()), c.head);
  }
}

}  // namespace
}  // namespace pixmuta::cli
