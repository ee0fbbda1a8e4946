// The command line's conventions: --option=value beside --option value, -a for all three
// channels, "--" ending the options, -h, and a usage error of one line and a pointer to
// --help.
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
using ::pixmuta::testing::WriteFileText;
using testing::CliOutcome;
using testing::RunCliIn;

// Closes the expected stderr of each usage error below. The comparison there is exact, so a change
// to the program's wording or to the final newline has to be made here too.
constexpr char kTryHelp[] = "Try 'pixmuta-cli --help' for more information.\n";

// GoogleTest builds a new fixture for each TEST_F, so every test starts with its own directory and
// its own in.ppm, and no out.bmp or pixmuta.ini passes from one test to another. Within one test
// the runs do share the directory.
class OptionCli : public ::testing::Test {
 protected:
  // The three pixels hold different values in each channel, so an expression applied to the wrong
  // channel changes the bytes written.
  void SetUp() override {
    // 3 x 1: red, green, blue.
    WriteFileText(dir / "in.ppm", "P3\n3 1\n255\n200 10 20  30 150 40  50 60 250\n");
  }
  CliOutcome Run(const std::vector<std::string>& arguments) {
    return RunCliIn(dir.path(), arguments);
  }
  // The BMP that arguments write to out.bmp, or "" when they fail.
  std::string Written(const std::vector<std::string>& arguments) {
    // A BMP left by the run before would otherwise be read as this run's result, and two spellings
    // would seem to agree. Removing a file that does not exist is no error.
    fs::remove(dir / "out.bmp");
    const CliOutcome outcome = Run(arguments);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
    // string. The failure is recorded here and the caller sees "".
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    return outcome.status == 0 ? ReadFileText(dir / "out.bmp") : "";
  }
  TempDir dir;
};

// Compares whole files, so the two spellings must agree in every byte. In the case with "-a g/2 -r
// 0" the first pixel, 200 10 20, becomes 0 5 5: -a gives all three channels g/2 and the later -r
// replaces red alone.
TEST_F(OptionCli, EveryWayOfGivingTheOptionsWritesTheSameImage) {
  struct Case {
    std::vector<std::string> long_form;  // as pixmuta-cli has always taken it
    std::vector<std::string> other;      // the same, written another way
  } cases[] = {
      {{"-r", "255-r", "in.ppm", "out.bmp"}, {"--red=255-r", "in.ppm", "out.bmp"}},
      {{"-r", "255-r", "in.ppm", "out.bmp"}, {"-r255-r", "in.ppm", "out.bmp"}},
      {{"-r", "255-r", "in.ppm", "out.bmp"}, {"in.ppm", "out.bmp", "-r", "255-r"}},
      {{"-r", "255-r", "in.ppm", "out.bmp"}, {"-r", "255-r", "--", "in.ppm", "out.bmp"}},
      {{"-r", "255-r", "-g", "255-r", "-b", "255-r", "in.ppm", "out.bmp"},
       {"-a", "255-r", "in.ppm", "out.bmp"}},
      {{"-r", "255-r", "-g", "255-r", "-b", "255-r", "in.ppm", "out.bmp"},
       {"--all=255-r", "in.ppm", "out.bmp"}},
      {{"-r", "255-r", "-g", "255-r", "-b", "255-r", "in.ppm", "out.bmp"},
       {"--all", "255-r", "in.ppm", "out.bmp"}},
      {{"-r", "0", "-g", "g/2", "-b", "g/2", "in.ppm", "out.bmp"},
       {"-a", "g/2", "-r", "0", "in.ppm", "out.bmp"}},  // -r after -a takes its channel
      {{"-r", "b", "-g", "g", "-b", "0", "in.ppm", "out.bmp"},
       {"-a", "0", "-g", "g", "--red", "b", "in.ppm", "out.bmp"}},
      {{"--select", "0,0,1,1", "-r", "1", "in.ppm", "out.bmp"},
       {"--select=0,0,1,1", "-r", "1", "in.ppm", "out.bmp"}},
      {{"--threads", "2", "in.ppm", "out.bmp"}, {"--threads=2", "in.ppm", "out.bmp"}},
      {{"--format", "bmp", "in.ppm", "out.bmp"}, {"--format=bmp", "in.ppm", "out.bmp"}},
      {{"-r", "r-1", "in.ppm", "out.bmp"}, {"-r", "-1+r", "in.ppm", "out.bmp"}},  // a value
  };
  for (const Case& c : cases) {
    // Reads two entries, so each list in other needs at least two arguments.
    SCOPED_TRACE(c.other[0] + " " + c.other[1]);
    const std::string expected = Written(c.long_form);
    // If both spellings failed, both results would be "" and the comparison below would pass.
    // Stopping here keeps "" from counting as a match.
    ASSERT_NE(expected, "");
    EXPECT_EQ(Written(c.other), expected);
  }
  // The two that differ do differ: -a is not ignored.
  EXPECT_NE(Written({"-a", "0", "in.ppm", "out.bmp"}), Written({"in.ppm", "out.bmp"}));
}

TEST_F(OptionCli, AfterTwoDashesAnArgumentThatLooksLikeAnOptionIsAFile) {
  // The file really exists under the dashed name, so the second run can open it, and the failure
  // of the run without "--" comes from how the argument is read, not from a missing file.
  fs::copy_file(dir / "in.ppm", dir / "-in.ppm");
  const std::string expected = Written({"-r", "0", "in.ppm", "out.bmp"});
  EXPECT_EQ(Written({"-r", "0", "--", "-in.ppm", "out.bmp"}), expected);
  const CliOutcome without = Run({"-r", "0", "-in.ppm", "out.bmp"});
  EXPECT_EQ(without.status, 2);
}

TEST_F(OptionCli, HelpByEitherName) {
  // The first list names its type because nested braces alone give the loop no element type to
  // deduce.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-h"},
                                                    {"--help"},
                                                    {"-r", "r", "-h", "in.ppm", "out.bmp"},
                                                    {"--eval", "1", "-h"}}) {
    const CliOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this tests that
    // the output starts with "Usage:".
    EXPECT_EQ(outcome.out.rfind("Usage:", 0), 0u) << outcome.out;
    EXPECT_EQ(outcome.err, "");
  }
  // The third case names an input and an output as well. Help wins over the conversion, so no
  // image may appear.
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));
}

// The order of options matters here: -a after -r is refused, while the first test accepts -a
// before -r. An option is named by its short form even when the long one was given, as "--red=1 -r
// 2" shows.
TEST_F(OptionCli, AUsageErrorIsOneLineAndAPointerToHelp) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;  // after "pixmuta-cli: "
  } cases[] = {
      {{}, "nothing to do"},
      {{"--frobnicate", "in.ppm", "out.bmp"}, "unknown option or argument '--frobnicate'"},
      {{"--frobnicate=2", "in.ppm", "out.bmp"}, "unknown option or argument '--frobnicate=2'"},
      {{"-z", "in.ppm", "out.bmp"}, "unknown option or argument '-z'"},
      {{"in.ppm", "out.bmp", "-r"}, "-r needs a value"},
      {{"in.ppm", "out.bmp", "--filter"}, "--filter needs a value"},
      {{"--quiet=yes", "in.ppm", "out.bmp"}, "--quiet takes no value"},
      {{"--list", "in.ppm"}, "'--list' is ambiguous"},
      {{"-r", "0", "-a", "1", "in.ppm", "out.bmp"},
       "-a sets all three channels: give it before -r, -g and -b"},
      {{"-a", "0", "-a", "1", "in.ppm", "out.bmp"}, "-a may be given only once"},
      {{"--red=1", "-r", "2", "in.ppm", "out.bmp"}, "-r may be given only once"},
      {{"--version", "in.ppm"}, "--version takes no other argument"},
      {{"--eval", "1", "-r", "2"}, "-r does not belong with --eval"},
      {{"--eval", "1", "extra"}, "unknown option or argument 'extra'"},
      {{"--histogram", "-a", "1", "in.ppm"}, "-a does not belong with this form"},
      {{"in.ppm"}, "this form takes INPUT OUTPUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // The whole of stderr is compared, so a second complaint about the same command line would
    // fail the case.
    EXPECT_EQ(outcome.err, "pixmuta-cli: " + c.line + "\n" + kTryHelp);
  }
  // One check after the loop covers all the cases, since they share the directory and none of them
  // may create the file.
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));
}

TEST_F(OptionCli, ALongOptionMayBeShortenedWhileItIsUnambiguous) {
  // The full name gives the reference output. It must succeed first, or two failed runs with empty
  // output could look equal.
  const CliOutcome full = Run({"--histogram", "in.ppm"});
  ASSERT_EQ(full.status, 0) << full.err;
  const CliOutcome shortened = Run({"--hist", "in.ppm"});
  EXPECT_EQ(shortened.status, 0) << shortened.err;
  EXPECT_EQ(shortened.out, full.out);
}

TEST_F(OptionCli, SaveFilterTakesAllThreeFromA) {
  // No image is named: the run only stores the filter. -a fills the three channels with r/2, then
  // -b replaces the last one, which gives the lines r/2, r/2 and 0 under the name.
  const CliOutcome saved = Run({"--save-filter", "half", "-a", "r/2", "-b", "0"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(ReadFileText(dir / "pixmuta.ini"), "#half\nr/2\nr/2\n0\n");
}

TEST_F(OptionCli, QuietAndVersionHaveShortNames) {
  WriteFileText(dir / "deep.pgm", "P2\n2 1\n65535\n0 65535\n");
  struct Case {
    std::vector<std::string> long_form, short_form;
  } cases[] = {
      {{"--version"}, {"-V"}},
      {{"--quiet", "deep.pgm", "out.bmp"}, {"-q", "deep.pgm", "out.bmp"}},
      {{"--histogram", "--quiet", "deep.pgm"}, {"--histogram", "-q", "deep.pgm"}},
      {{"-r", "255-r", "--quiet", "deep.pgm", "out.bmp"}, {"-qr", "255-r", "deep.pgm", "out.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.short_form[0]);
    const CliOutcome expected = Run(c.long_form);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const CliOutcome outcome = Run(c.short_form);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, expected.out);
    EXPECT_EQ(outcome.err, "");
  }
  EXPECT_EQ(Run({"-V"}).out.rfind("pixmuta-cli ", 0), 0u);
}

TEST_F(OptionCli, EveryFormThatPrintsTakesQuiet) {
  // 16-bit samples: reading them loses their low bits, which is told unless --quiet.
  WriteFileText(dir / "deep.pgm", "P2\n2 1\n65535\n0 65535\n");
  WriteFileText(dir / "lib.ini", "#half\nr/2\ng/2\nb/2\n");
  const std::vector<std::string> forms[] = {
      {"--histogram", "deep.pgm"},
      {"--histogram", "--levels", "--cumulative", "deep.pgm"},
      {"--list-filters", "--library", "lib.ini"},
      {"--eval", "2+3", "--eval", "\"a\"+\"b\""},
      {"--version"},
  };
  for (const std::vector<std::string>& form : forms) {
    SCOPED_TRACE(form[0] + " " + form[1 % form.size()]);
    const CliOutcome plain = Run(form);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_NE(plain.out, "");
    for (std::size_t at : {std::size_t{0}, form.size()}) {
      std::vector<std::string> quiet = form;
      quiet.insert(quiet.begin() + std::ptrdiff_t(at), "--quiet");
      const CliOutcome outcome = Run(quiet);
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      EXPECT_EQ(outcome.out, plain.out);
      EXPECT_EQ(outcome.err, "");
    }
  }
  EXPECT_NE(Run({"--histogram", "deep.pgm"}).err, "");  // the note --quiet leaves out
  const CliOutcome saved =
      Run({"--save-filter", "dark", "-a", "r/3", "--library", "lib.ini", "-q"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(ReadFileText(dir / "lib.ini"), "#half\nr/2\ng/2\nb/2\n#dark\nr/3\nr/3\nr/3\n");
}

}  // namespace
}  // namespace pixmuta::cli
