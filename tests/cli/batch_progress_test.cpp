// A batch on a terminal shows "n/N files" as the files finish, on one line of standard
// error; not when standard error is no terminal, nor with --quiet.
#include <gtest/gtest.h>

#include <filesystem>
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

const fs::path kSamples = fs::path(PIXMUTA_SOURCE_DIR) / "samples";

TEST(BatchProgress, ShowsFilesDoneOnATerminalOnly) {
  TempDir dir;
  fs::copy_file(kSamples / "gray.pgm", dir / "a.pgm");
  fs::copy_file(kSamples / "pattern.ppm", dir / "c.ppm");
  const std::vector<std::string> batch{"--jobs", "1",     "--output-dir", "out",
                                       "a.pgm",  "b.ppm", "c.ppm"};
  const std::string missing = u8"pixmuta-cli: b.ppm: ファイルが開けません: there is no such file\n";
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    bool terminal;
    std::string err;
  } cases[] = {
      {"a terminal", {}, true, "\r1/3 files\r         \r" + missing + "\r2/3 files\r3/3 files\n"},
      {"a pipe", {}, false, missing},
      {"--quiet on a terminal", {"--quiet"}, true, missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "out");
    std::vector<std::string> arguments = c.extra;
    arguments.insert(arguments.end(), batch.begin(), batch.end());
    const CliOutcome outcome = RunCliIn(dir.path(), arguments, c.terminal);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_TRUE(fs::exists(dir / "out/a.ppm"));
    EXPECT_TRUE(fs::exists(dir / "out/c.ppm"));
  }
}

// Four jobs may finish the files in any order, yet the numbers shown must still rise from 1 to 12
// with none skipped or repeated. No file fails, so nothing is wiped in between.
TEST(BatchProgress, EveryFileIsCountedOnceWhateverTheJobs) {
  TempDir dir;
  std::vector<std::string> arguments{"--jobs", "4", "--output-dir", "out"};
  for (int i = 0; i < 12; ++i) {
    const std::string name = "in" + std::to_string(i) + ".pgm";
    fs::copy_file(kSamples / "gray.pgm", dir / name);
    arguments.push_back(name);
  }
  const CliOutcome outcome = RunCliIn(dir.path(), arguments, true);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::string expected;
  for (int i = 1; i <= 12; ++i) expected += "\r" + std::to_string(i) + "/12 files";
  EXPECT_EQ(outcome.err, expected + "\n");
}

}  // namespace
}  // namespace pixmuta::cli
