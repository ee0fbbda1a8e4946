// Expressions and filter names longer than the 299 bytes the program holds are refused on
// the command line, before any image is read, rather than cut and run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

namespace fs = std::filesystem;
using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using testing::CliOutcome;
using testing::RunCliIn;

const fs::path kSamples = fs::path(PIXMUTA_SOURCE_DIR) / "samples";

// "100 ... +100": 200 in full, 110 when cut to its first 299 bytes.
std::string Padded(std::size_t length) { return "100" + std::string(length - 7, ' ') + "+100"; }

// The whole of standard error for one refusal, so that a second message would fail the comparison.
// Expressions use the default limit; filter names pass 298.
std::string Refusal(const std::string& what, std::size_t length, int limit = 299) {
  return "pixmuta-cli: " + what + " is " + std::to_string(length) +
         " bytes long in Shift-JIS; at most " + std::to_string(limit) +
         " fit (see pixmuta-cli --help)\n";
}

// Sorted because directory_iterator gives the entries in no set order.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ArgumentLimits, ALongerTextIsRefusedBeforeAnythingIsReadOrWritten) {
  // 150 kanji: 450 bytes of UTF-8, 300 of Shift-JIS.
  std::string kanji;
  // The -g case puts double quotes round this text, hence 302 in its message; a count of UTF-8
  // bytes would give 452.
  for (int i = 0; i < 150; ++i) kanji += u8"漢";
  const std::string input = (kSamples / "pattern.bmp").string();
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {"-r", {"-r", Padded(300), input, "out.bmp"}, Refusal("the -r expression", 300)},
      {"-g of kanji",
       {"-g", "\"" + kanji + "\"", input, "out.bmp"},
       Refusal("the -g expression", 302)},
      {"-b, no such input",
       {"-b", Padded(1000), "missing.bmp", "out.bmp"},
       Refusal("the -b expression", 1000)},
      {"a batch",
       {"-r", Padded(300), "--output-dir", "out", input},
       Refusal("the -r expression", 300)},
      {"a named filter's channel",
       {"--filter", "Invert", "-g", Padded(301), input, "out.bmp"},
       Refusal("the -g expression", 301)},
      {"a saved filter's name",
       {"--save-filter", std::string(400, 'n'), "-r", "255-r"},
       Refusal("the filter name", 400, 298)},
      // "#" and the name make a line of 300 bytes, which the library reads as two.
      {"a name one byte too long",
       {"--save-filter", std::string(299, 'n'), "-r", "255-r"},
       Refusal("the filter name", 299, 298)},
      {"a saved filter's expression",
       {"--save-filter", "long", "-b", Padded(300)},
       Refusal("the -b expression", 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so that a file left by one cannot pass for the work of
    // another.
    const TempDir dir;
    fs::copy_file(kSamples / "pixmuta.ini", dir / "pixmuta.ini");
    const CliOutcome outcome = RunCliIn(dir.path(), c.arguments);
    // 2 is for a command line that is refused; a batch in which a file fails gives 1.
    EXPECT_EQ(outcome.status, 2);
    // For the case with missing.bmp this also shows the order: the length is reported and the
    // absent input is not.
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.out, "");
    // Neither out.bmp nor the folder out may appear, and the library must keep its bytes even in
    // the cases that ask to save a filter.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"pixmuta.ini"});
    EXPECT_EQ(ReadFileText(dir / "pixmuta.ini"), ReadFileText(kSamples / "pixmuta.ini"));
  }
}

TEST(ArgumentLimits, TextsOfExactlyTheLimitRunWhole) {
  const TempDir dir;
  // The whole expression, 299 bytes, gives 200 like --eval of the same text.
  const CliOutcome filtered = RunCliIn(dir.path(), {"-r", Padded(299), "-g", "0", "-b", "0",
                                                    (kSamples / "gray.pgm").string(), "out.ppm"});
  // The checks below read out.ppm, so they make sense only after a run that succeeded.
  ASSERT_EQ(filtered.status, 0) << filtered.err;
  const std::string ppm = ReadFileText(dir / "out.ppm");
  ASSERT_GT(ppm.size(), 3u);
  // A binary PPM ends with the red, green and blue of its last pixel, so size() - 3 is the red
  // byte. The cast is needed because 200 is negative in a signed char.
  EXPECT_EQ(static_cast<unsigned char>(ppm[ppm.size() - 3]), 200);

  const CliOutcome evaluated = RunCliIn(dir.path(), {"--eval", Padded(299)});
  EXPECT_EQ(evaluated.out, "200\n");

  // With the "#" before it, a name of 298 bytes makes a line of exactly 299.
  const std::string name(298, 'n');
  ASSERT_EQ(RunCliIn(dir.path(), {"--save-filter", name, "-r", Padded(299)}).status, 0);
  const CliOutcome listed = RunCliIn(dir.path(), {"--list-filters"});
  // The folder had no library before, so the new filter is the only one listed, with its name
  // uncut.
  EXPECT_EQ(listed.out, name + "\n");
  const CliOutcome loaded =
      RunCliIn(dir.path(), {"--filter", name, (kSamples / "gray.pgm").string(), "out.ppm"});
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  const std::string loadedPpm = ReadFileText(dir / "out.ppm");
  // Red again, this time from the expression read back out of the saved filter.
  EXPECT_EQ(static_cast<unsigned char>(loadedPpm[loadedPpm.size() - 3]), 200);
}

}  // namespace
}  // namespace pixmuta::cli
