// pixmuta-cli --eval, driven as a process. Texts here are UTF-8, as on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temp_dir.h"

namespace pixmuta::cli {
namespace {

using ::pixmuta::testing::ReadFileText;
using ::pixmuta::testing::TempDir;
using testing::CliOutcome;
using testing::RunCli;

// Gives each expression its own --eval flag, so that all of them run in one process, in order, and
// share its state: "x++" and "x" become --eval x++ --eval x, and the second sees what the first
// did.
std::vector<std::string> EvalArguments(const std::vector<std::string>& expressions) {
  std::vector<std::string> arguments;
  for (const std::string& expression : expressions) {
    arguments.push_back("--eval");
    arguments.push_back(expression);
  }
  return arguments;
}

TEST(CliEval, PrintsEachValueOnItsOwnLine) {
  struct Case {
    const char* expression;
    const char* line;
  } cases[] = {
      {"2-3-4", "-5"},
      {"2^3^2", "64"},
      {"-2^2", "4"},
      {"0.1", "0.1"},
      {"10^19", "1e+19"},
      {"1/3", "0.3333333333333333"},
      {"0/0", "nan"},
      {"-0", "-0"},
      {"17467135528742547456", "17467135528742547456"},  // shorter than its scientific form
      {"\"abc\"", "abc"},
      {u8"\"ア\"+\"イ\"", u8"アイ"},
      {u8"strlen(\"日本\")", "4"},
      {"x+y+r+g+b+width+height+left+right+top+bottom+a+c+d+e+f+h+i+j+k+l+m+n+o+p+q+s+t+u+v+w+z",
       "0"},
  };
  std::vector<std::string> expressions;
  std::string expected;
  for (const Case& c : cases) {
    expressions.push_back(c.expression);
    expected += std::string(c.line) + "\n";
  }
  const CliOutcome result = RunCli(EvalArguments(expressions));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
}

// The order matters. x++ prints the old value 0 and leaves 1 for the next line; fpop() takes back
// the 7 just pushed; speed*2 and sq(5) need the definitions before them. The first rand() equals
// the one after srand(1), so an unseeded run starts as if seeded with 1.
TEST(CliEval, StateCarriesFromOneExpressionToTheNext) {
  const CliOutcome result = RunCli(EvalArguments({
      "x++",
      "x",
      "push(7)",
      "fpop()",
      "define(\"speed\", 4)",
      "speed*2",
      "defunc(\"sq\", \"$1*$1\")",
      "sq(5)",
      "rand()",
      "srand(1)",
      "rand()",
  }));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "0\n1\n"
            "7\n7\n"
            "1\n8\n"
            "1\n25\n"
            "0.0012512588885158849\n1\n0.0012512588885158849\n");
}

// Four of the six fail, and their messages come in the order of the expressions. The status stays
// 1 although the last one succeeds. 1/0 is an error here, while 0/0 prints nan in the value test
// above.
TEST(CliEval, FailuresGoToStandardErrorAndTheRunContinues) {
  const CliOutcome result =
      RunCli(EvalArguments({"1/0", "1+1", "R(0, 0)", "a=b=3", "fpop()", "3"}));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "2\n3\n");
  EXPECT_EQ(result.err,
            u8"除算オーバーフロー\n"
            u8"サポートしていない命令が含まれています\n"
            u8"オペレータ = が処理できません\n"
            u8"数値スタック領域は空です\n");
}

TEST(CliEval, ListingOfTheLastExpressionCompiled) {
  // The listing goes into this test's own directory, because RunCli removes the one it runs in
  // before a file there could be read.
  TempDir dir;
  const std::string file = (dir.path() / "listing.txt").string();
  std::vector<std::string> arguments = EvalArguments({"7", "x+2", "1+"});
  arguments.push_back("--listing");
  arguments.push_back(file);
  const CliOutcome result = RunCli(arguments);
  EXPECT_EQ(result.status, 1);  // the last one does not compile
  // Only "7" and "x+2" print, x being 0. "1+" leaves no code of its own, so the listing below is
  // that of "x+2".
  EXPECT_EQ(result.out, "7\n2\n");
  // The file holds Shift-JIS, as the language's texts do (so do narrow literals here).
  EXPECT_EQ(ReadFileText(file),
            "実行コードの表示\n"
            "000: +  x 2.000000  → wf[1]\n");
}

TEST(CliEval, ListingProblemsAreReported) {
  TempDir dir;
  // The folder "no" is never made, so the file cannot be opened. The value is printed all the
  // same; only the status tells of the failure.
  const std::string missing = (dir.path() / "no" / "listing.txt").string();
  const CliOutcome unwritable = RunCli({"--eval", "1", "--listing", missing});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "1\n");
  EXPECT_NE(unwritable.err.find("cannot write the listing"), std::string::npos);

  const std::string file = (dir.path() / "listing.txt").string();
  // Here the only expression does not compile, so there is no code to list, and not even an empty
  // file may be left behind.
  const CliOutcome nothing = RunCli({"--eval", "1+", "--listing", file});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.err.find("no listing was written"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Status 2 marks a command line that cannot be used, as against 1 for an expression that fails.
// The whole line is checked before anything is evaluated: with a bad second expression, the value
// of the first is not printed either. Expressions are numbered from 1.
TEST(CliEval, BadArgumentsAndTextThatDoesNotConvertExitWith2) {
  struct Case {
    std::vector<std::string> arguments;
    const char* errPart;
  } cases[] = {
      {{}, "nothing to do"},
      {{"--bogus"}, "unknown option or argument '--bogus'"},
      {{"--eval", "1", "extra"}, "unknown option or argument 'extra'"},
      {{"--eval"}, "--eval needs a value"},
      {{"--eval", "1", "--listing"}, "--listing needs a value"},
      {{"--eval", "1", "--listing", "a", "--listing", "b"}, "only once"},
      {{"--listing", "a"}, "no --eval expression given"},
      {{"--eval", "1", "--eval", "\"\xFF\""}, "expression 2 is not UTF-8"},
      {{"--eval", u8"\"\u00A5\""}, "expression 1 is not UTF-8 text that Shift-JIS can hold"},
      {{"--eval", u8"\"\U0001F600\""}, "expression 1 is not UTF-8"},
  };
  for (const Case& c : cases) {
    const CliOutcome result = RunCli(c.arguments);
    EXPECT_EQ(result.status, 2) << c.errPart;
    EXPECT_EQ(result.out, "") << c.errPart;  // nothing runs
    EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
  }
}

TEST(CliEval, TextResultThatIsNoShiftJisIsReportedNotPrinted) {
  // The first byte of ア alone.
  const CliOutcome result = RunCli(EvalArguments({u8"getstr(\"ア\", 0, 0)", "5"}));
  // Unlike an argument that does not convert, a result that does not convert shows only after
  // evaluation has begun, so the status is 2 but the 5 that follows is still printed.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "5\n");
  EXPECT_NE(result.err.find("\\x83"), std::string::npos) << result.err;
}

TEST(CliEval, HelpShowsTheUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"--eval", "1", "--help"}}) {
    const CliOutcome result = RunCli(arguments);
    EXPECT_EQ(result.status, 0);
    // rfind from position 0 can match only at the start, so this also shows that the 1 given
    // before --help was not evaluated and printed first.
    EXPECT_EQ(result.out.rfind("Usage:", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("--eval EXPR"), std::string::npos);
  }
}

}  // namespace
}  // namespace pixmuta::cli
