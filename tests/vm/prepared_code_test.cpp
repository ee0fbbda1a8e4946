// The prepared executor against the reference loop: generated expressions, random and
// hand-built codes, run both ways on copies of one machine, must agree in everything.
//
// PIXMUTA_DIFF_CASES and PIXMUTA_DIFF_SEED change the number of generated cases and the
// seed (tools/diff-prepared); with PIXMUTA_DIFF_CASES set, loops without end are generated
// too and the coverage table is printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "differential_coverage.h"
#include "differential_machine.h"
#include "differential_run.h"
#include "expression_generator.h"
#include "hand_code.h"
#include "lang/compiler.h"
#include "random_code.h"
#include "vm/error_text.h"
#include "vm/op_codes.h"
#include "vm/run_code.h"

namespace pixmuta::vm::test {
namespace {

// The case count of both generated tests, expressions and hand-built codes, when
// PIXMUTA_DIFF_CASES is unset or empty.
constexpr long kSuiteCases = 3000;
// The two generated tests replace this by PIXMUTA_DIFF_SEED. The one-step, hand-case and
// step-limit tests use it directly, so they draw the same start machines whatever the environment
// says.
constexpr long kSuiteSeed = 20261220;
// A generated test stops its loop at the third mismatch, so one broken operation does not flood
// the log with thousands of listings.
constexpr int kMaxReportedMismatches = 3;

// Unset and empty both give the fallback. Text that does not begin with a number gives 0, as
// strtol does, and not the fallback.
long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtol(text, nullptr, 10);
}

// Asks only whether the variable is present. An empty PIXMUTA_DIFF_CASES therefore switches the
// long run on, while EnvNumber still gives the suite's own case count.
bool LongRun() { return std::getenv("PIXMUTA_DIFF_CASES") != nullptr; }

// Looks at each instruction slot without following jumps, so a clock operation that no path
// reaches also counts. That costs at most a repeated run, whereas missing a reachable one would
// let a passing second look like a mismatch.
bool ReadsTheClock(const std::vector<const ExecCode*>& codes) {
  for (const ExecCode* code : codes) {
    for (const Instruction& instruction : code->code) {
      if (instruction.code == kGetdateCode || instruction.code == kGettimeCode ||
          instruction.code == kGetwdayCode) {
        return true;
      }
    }
  }
  return false;
}

// The clock moves between the two ways of a case, so a case that reads it counts only when
// the clock has not moved while it ran. One that runs into the next second twice (a loop
// that meets the step limit takes that long) is left out, and counted in unsteady.
DiffOutcome RunSteadily(const Machine& start, const DiffCase& diffCase, int& unsteady) {
  // Codes that do not read the clock need no watch on the time and run once.
  if (!ReadsTheClock(diffCase.codes)) return RunBothWays(start, diffCase);
  // The start machine is const here, so the second attempt begins from the same state as the
  // first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::time_t before = std::time(nullptr);
    DiffOutcome outcome = RunBothWays(start, diffCase);
    // Equal seconds before and after mean that both ways read the same time. The outcome is
    // dropped otherwise, even when the two ways agreed.
    if (std::time(nullptr) == before) return outcome;
  }
  ++unsteady;
  // The callers test mismatch.empty(), so an outcome without a mismatch lets the test go on; only
  // the counter tells that the case was left out.
  return DiffOutcome{};
}

// The filled instructions and used constants of a code, for a mismatch report.
std::string Listing(const ExecCode& code) {
  // Refs print in hex with the tag in the top digit and the index in the lower three. Jump targets
  // share that format while instruction numbers are decimal: a jump to instruction 99 shows as
  // 0063.
  std::string text;
  char line[160];
  for (int i = 0; i < kCodeCount; ++i) {
    const Instruction& in = code.code[i];
    // Skips an empty instruction but does not stop there, because some codes have filled
    // instructions after an empty one, and a jump may reach them.
    if (in.code == 0) continue;
    std::snprintf(line, sizeof line, "  %3d: %5u  %04x %04x %04x %04x %04x %04x -> %04x\n", i,
                  in.code, in.operands[0], in.operands[1], in.operands[2], in.operands[3],
                  in.operands[4], in.operands[5], in.result);
    text += line;
  }
  for (int i = 0; i < kNumConstCount; ++i) {
    // Seventeen significant digits are enough to read the same double back, so a constant copied
    // from a report rebuilds the case.
    std::snprintf(line, sizeof line, "  num %d%s: %.17g\n", i,
                  code.numConsts[i].used == kUsedFlag ? "" : " (free)", code.numConsts[i].value);
    // A free constant with a value is printed as well, since an operand can name it all the same.
    // Only a free zero is left out, and -0 compares equal to zero here; NaN compares unequal and
    // is shown.
    if (code.numConsts[i].value != 0.0 || code.numConsts[i].used != 0) text += line;
  }
  for (int i = 0; i < kStrConstCount; ++i) {
    // The same rule for texts: one that is empty and free is skipped, while an empty text in use
    // is listed as \"\".
    if (code.strConsts[i].text[0] == '\0' && code.strConsts[i].used == 0) continue;
    text += "  str " + std::to_string(i) + (code.strConsts[i].used == kUsedFlag ? "" : " (free)") +
            ": \"" + code.strConsts[i].text + "\"\n";
  }
  return text;
}

// The case holds plain pointers, so the caller must keep the codes alive until the run is over.
// Codes given together belong to one case, as the three channels of an expression case do.
DiffCase PixelCase(std::vector<const ExecCode*> codes, int passes, int firstPixel) {
  DiffCase diffCase;
  diffCase.codes = std::move(codes);
  diffCase.passes = passes;
  // Sets the variables anew for each pass: with firstPixel 7, pass 2 gets pixel 9. The number is
  // captured by value because the function outlives this call inside the returned case.
  diffCase.beforePass = [firstPixel](Machine& machine, int pass) {
    SetPixelVariables(machine, firstPixel + pass);
  };
  return diffCase;
}

// Each round draws a machine, compiles one or three expressions on it and runs them both ways.
// Coverage collected on the way then shows whether the generator reached the operations and
// messages it is meant to reach, so a narrower generator fails the test even when no mismatch
// appears.
TEST(PreparedCodeTest, GeneratedExpressionsGiveWhatRunCodeGives) {
  const long cases = EnvNumber("PIXMUTA_DIFF_CASES", kSuiteCases);
  const auto seed = static_cast<std::uint32_t>(EnvNumber("PIXMUTA_DIFF_SEED", kSuiteSeed));
  GeneratorOptions options;
  // Such a loop runs until the step limit of ten million, in both ways, which is too slow for the
  // normal suite.
  if (LongRun()) options.endlessLoopPerMille = 4;
  ExpressionGenerator generator(seed, options);
  // Machines, pixels and case settings come from a second stream, apart from the generator's. The
  // changed seed keeps the two from starting alike.
  SeededRandom random(seed ^ 0x5bd1e995u);
  DiffCoverage coverage;
  int mismatches = 0;
  int unsteady = 0;

  for (long n = 0; n < cases && mismatches < kMaxReportedMismatches; ++n) {
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    const int firstPixel = random.Below(100);
    SetPixelVariables(*start, firstPixel);

    // A quarter of the cases hold three codes, so that what one code leaves in the machine can
    // matter to the next.
    const int channels = random.Percent(25) ? 3 : 1;
    std::vector<std::string> texts;
    std::vector<std::unique_ptr<ExecCode>> codes;
    std::string refusal;
    // Stops at the first refusal: with one channel refused the case is not run, even if the
    // channels before it compiled.
    for (int c = 0; c < channels && refusal.empty(); ++c) {
      texts.push_back(generator.Next());
      codes.push_back(std::make_unique<ExecCode>());
      char errorText[kErrorTextSize] = {};
      // Compiles on the machine the case starts from, before any run, so both ways see the same
      // state after compilation.
      if (!lang::CompileExpression(*start, texts.back().c_str(), *codes.back(), errorText)) {
        refusal = errorText;
      }
    }
    // A refused case still uses up its number n, so fewer cases may run than were asked for. The
    // reason goes into the coverage table.
    if (!refusal.empty()) {
      coverage.AddRefused(refusal);
      continue;
    }

    // Borrowed pointers in channel order; codes keeps the ownership and lives until the end of the
    // round.
    std::vector<const ExecCode*> order;
    for (const auto& code : codes) order.push_back(code.get());
    DiffCase diffCase = PixelCase(order, random.Between(2, 4), firstPixel);
    // The reader and the result are left out of some cases, so the paths without them are compared
    // as well.
    diffCase.withReader = random.Percent(85);
    diffCase.withResult = random.Percent(90);
    const DiffOutcome outcome = RunSteadily(*start, diffCase, unsteady);
    // Recorded before the mismatch is looked at, so a failing case counts towards coverage too. A
    // case that was left out for the clock adds its codes but no failure messages.
    coverage.AddCase(order, outcome.failures);
    if (!outcome.mismatch.empty()) {
      ++mismatches;
      std::string shown;
      for (const std::string& text : texts) shown += "  " + text + "\n";
      ADD_FAILURE() << "case " << n << " of seed " << seed << " (reader "
                    << (diffCase.withReader ? "given" : "none") << ", result "
                    << (diffCase.withResult ? "given" : "none") << "), expressions:\n"
                    << shown << outcome.mismatch;
    }
  }

  if (LongRun()) {
    std::printf("%s\ncases left out because the clock they read moved while they ran: %d\n",
                coverage.Report().c_str(), unsteady);
  }
  // After a mismatch the loop may have ended early, and operations missing from the table would
  // then say nothing about the generator.
  if (mismatches > 0) return;
  // With a small PIXMUTA_DIFF_CASES these checks can fail merely because too few cases were drawn.
  for (std::uint16_t code : coverage.MissingCodes()) {
    ADD_FAILURE() << "no generated case compiled to a code holding operation " << code;
  }
  for (const std::string& message : coverage.MissingMessages()) {
    // The step limit costs ten million steps a run; the suite meets it in StepLimit below.
    if (!LongRun() && message == "実行ステップ回数が多すぎます") continue;
    ADD_FAILURE() << "no generated case failed with " << message;
  }
}

// Codes of one copy or arithmetic step, which the prepared form may do in place, on
// operands at both sides of the range where that is allowed: 1e9 and 1e10 as factors, 1e18
// and 1e19 as terms, divisors below 1, infinities, NaN and -0 (huge is 1e19, notnum NaN,
// negzero -0, big 4e9).
TEST(PreparedCodeTest, OneStepCodesGiveWhatRunCodeGives) {
  // Each expression is kept to a step or less, so a mismatch points at one operation. The order of
  // operands matters: r*big and big*r put the large factor on different sides.
  const char* expressions[] = {
      "r",
      "255-r",
      "x*y",
      "r/3",
      "g+b",
      "huge",
      "notnum",
      "r*1000000000",
      "big*1000000000",
      "r*10000000000",
      "1000000000*1000000000",
      "r+1000000000000000000",
      "r+10000000000000000000",
      "huge+0",
      "huge+1",
      "0-huge",
      "r-1000000000000000000",
      "r-10000000000000000000",
      "huge-r",
      "negzero-0",
      "r/0.5",
      "r/0",
      "0/0",
      "notnum/1",
      "r/notnum",
      "1/negzero",
      "huge/0.5",
      "r/huge",
      "notnum*1",
      "notnum+1",
      "notnum-r",
      "negzero*r",
      "negzero+negzero",
      "big*big",
      "big*r",
      "r*big",
  };
  SeededRandom random(kSuiteSeed);
  for (const char* expression : expressions) {
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    SetPixelVariables(*start, 0);
    auto code = std::make_unique<ExecCode>();
    char errorText[kErrorTextSize] = {};
    if (!lang::CompileExpression(*start, expression, *code, errorText)) continue;
    for (bool withReader : {true, false}) {
      // Forty passes, each with its own pixel number, run one code over many values of the pixel
      // variables; the reader is given in one round and absent in the other.
      DiffCase diffCase = PixelCase({code.get()}, 40, 0);
      diffCase.withReader = withReader;
      const DiffOutcome outcome = RunBothWays(*start, diffCase);
      EXPECT_EQ(outcome.mismatch, "") << expression << "\n" << Listing(*code);
    }
  }
}

// hypot on every pair of operands from a table of edges: squares and sums that overflow,
// tiny operands and tiny sums whose root the checked power refuses, NaN, -0 and text.
TEST(PreparedCodeTest, HypotGivesWhatRunCodeGives) {
  const char* const operands[] = {
      "0",          "negzero",     "3",    "-4",     "0.0000000001", "0.00000000000000000001",
      "1000000000", "10000000000", "huge", "notnum", "r-128",        "x/7",
      "name",       "big"};
  SeededRandom random(kSuiteSeed);
  for (const char* a : operands) {
    for (const char* b : operands) {
      const std::string expression = std::string("hypot(") + a + ", " + b + ")";
      auto start = std::make_unique<Machine>();
      StartMachine(*start, random);
      SetPixelVariables(*start, 0);
      auto code = std::make_unique<ExecCode>();
      char errorText[kErrorTextSize] = {};
      if (!lang::CompileExpression(*start, expression.c_str(), *code, errorText)) continue;
      const DiffOutcome outcome = RunBothWays(*start, PixelCase({code.get()}, 40, 0));
      EXPECT_EQ(outcome.mismatch, "") << expression << "\n" << Listing(*code);
    }
  }
}

// These codes skip the compiler, so they hold operands, results and jumps in combinations that the
// other generated test need not reach. There is no coverage check here.
TEST(PreparedCodeTest, RandomHandBuiltCodesGiveWhatRunCodeGives) {
  const long cases = EnvNumber("PIXMUTA_DIFF_CASES", kSuiteCases);
  const auto seed = static_cast<std::uint32_t>(EnvNumber("PIXMUTA_DIFF_SEED", kSuiteSeed));
  // A different constant from the one in the expression test, so the same seed does not give both
  // tests the same machines.
  SeededRandom random(seed ^ 0x27d4eb2fu);
  int mismatches = 0;
  int unsteady = 0;
  // One code object serves the whole loop, which works because MakeRandomCode clears it before
  // filling it.
  auto code = std::make_unique<ExecCode>();
  for (long n = 0; n < cases && mismatches < kMaxReportedMismatches; ++n) {
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    MakeRandomCode(random, *code);
    const int passes = random.Between(2, 3);
    DiffCase diffCase = PixelCase({code.get()}, passes, random.Below(100));
    diffCase.withReader = random.Percent(70);
    diffCase.withResult = random.Percent(85);
    const DiffOutcome outcome = RunSteadily(*start, diffCase, unsteady);
    if (!outcome.mismatch.empty()) {
      ++mismatches;
      // There is no source text to show, so the report carries the listing of the code itself.
      ADD_FAILURE() << "random code " << n << " of seed " << seed << " (reader "
                    << (diffCase.withReader ? "given" : "none") << ", result "
                    << (diffCase.withResult ? "given" : "none") << "):\n"
                    << Listing(*code) << outcome.mismatch;
    }
  }
}

// One named code. build receives a code that already holds the constants of BaseConstants, and may
// add to them or replace them.
struct HandCase {
  const char* name;
  std::function<void(ExecCode&)> build;
};

// These refs name the constants that BaseConstants puts at index 1 of each table. Moving those
// would change the meaning of most cases below.
const ValueRef kOne = MakeRef(kNumConstTag, 1);
const ValueRef kAbc = MakeRef(kStrConstTag, 1);

// Constants every hand case may use: 1 and 2, "abc" and "$1+1".
void BaseConstants(ExecCode& code) {
  // Cases that need constants of their own put them at index 3 and up, leaving these in place.
  NumConstRef(code, 1, 1.0);
  NumConstRef(code, 2, 2.0);
  StrConstRef(code, 1, "abc");
  StrConstRef(code, 2, "$1+1");
}

// Each case aims at one rule on which a prepared form could part from the loop: where a code ends,
// what an odd ref reads, where a result goes or what a failure leaves behind. The name appears in
// the failure message.
const HandCase kHandCases[] = {
    {"an empty code", [](ExecCode&) {}},
    {"an empty first instruction before filled ones",
     [](ExecCode& c) {
       SetInstruction(c, 1, kAddCode, {kOne, kOne}, Wf(1));
     }},
    {"numbers read from string refs and texts from numeric refs",
     [](ExecCode& c) {
       SetInstruction(c, 0, kAddCode, {kAbc, Ws(1)}, Wf(1));
       SetInstruction(c, 1, kStrAddCode, {kOne, Wf(1)}, Ws(2));
       SetInstruction(c, 2, kStrlenCode, {NoOperand}, Wf(2));
     }},
    {"indexes at and past the end of every table",
     [](ExecCode& c) {
       // Each pair takes the last valid index and the one after it: 99 and 100 for number slots
       // and variables, 49 and 50 for string slots, string variables and number constants, 24 and
       // 25 for string constants.
       SetInstruction(c, 0, kAddCode, {Wf(99), MakeRef(kNumSlotTag, 100)}, Wf(1));
       SetInstruction(c, 1, kAddCode, {NumVarRef(99), NumVarRef(100)}, Wf(2));
       SetInstruction(c, 2, kAddCode, {MakeRef(kNumConstTag, 49), MakeRef(kNumConstTag, 50)},
                      Wf(3));
       SetInstruction(c, 3, kStrAddCode, {Ws(49), MakeRef(kStrSlotTag, 50)}, Ws(1));
       SetInstruction(c, 4, kStrAddCode, {StrVarRef(49), StrVarRef(50)}, Ws(2));
       SetInstruction(c, 5, kStrAddCode, {MakeRef(kStrConstTag, 24), MakeRef(kStrConstTag, 25)},
                      Ws(3));
       // The largest index a ref can carry, and a ref whose tag 0x2000 belongs to no table.
       SetInstruction(c, 6, kAddCode, {MakeRef(kNumSlotTag, 0xFFF), 0x2001}, Wf(4));
     }},
    {"a result naming a constant",
     [](ExecCode& c) {
       SetInstruction(c, 0, kAddCode, {kOne, kOne}, kOne);
     }},
    {"a result naming a slot past the end",
     [](ExecCode& c) {
       SetInstruction(c, 0, kAddCode, {kOne, kOne}, MakeRef(kNumSlotTag, 100));
     }},
    {"results naming the other type and variables",
     [](ExecCode& c) {
       SetInstruction(c, 0, kAddCode, {kOne, kOne}, Ws(1));
       SetInstruction(c, 1, kStrAddCode, {kAbc, kAbc}, Wf(1));
       // The variable is operand and result at once, so each pass builds on the value the last one
       // left.
       SetInstruction(c, 2, kAddCode, {kOne, NumVarRef(3)}, NumVarRef(3));
       SetInstruction(c, 3, kStrAddCode, {kAbc, StrVarRef(1)}, StrVarRef(1));
     }},
    {"results that are operands of the same instruction",
     [](ExecCode& c) {
       // Writing the result before all operands are read would spoil the second operand here.
       SetInstruction(c, 0, kStrAddCode, {Ws(1), Ws(1)}, Ws(1));
       SetInstruction(c, 1, kStrAddAssignCode, {StrVarRef(1), StrVarRef(1)}, StrVarRef(1));
       SetInstruction(c, 2, kStrrevCode, {Ws(1)}, Ws(1));
       SetInstruction(c, 3, kGetstrCode, {Ws(1), kOne, MakeRef(kNumConstTag, 2)}, Ws(1));
       SetInstruction(c, 4, kPostIncCode, {NumVarRef(4), NoOperand}, NumVarRef(4));
       SetInstruction(c, 5, kPopNumVarCode, {Wf(1)}, Wf(1));
       SetInstruction(c, 6, kAddAssignCode, {Wf(2), Wf(2)}, Wf(2));
     }},
    {"six operands with no end mark",
     [](ExecCode& c) {
       // Filled by hand so that all six places are taken and no empty operand ends the list.
       Instruction& in = c.code[0];
       in.code = kMaxCode;
       for (ValueRef& op : in.operands) op = kOne;
       // The sixth operand is 2 and the others are 1, so the maximum is 2 only if the sixth is
       // read.
       in.operands[5] = MakeRef(kNumConstTag, 2);
       in.result = Wf(1);
     }},
    {"operands after an end mark",
     [](ExecCode& c) {
       // The maximum is 1 when reading stops at the empty operand and 2 when it goes on to the
       // third.
       SetInstruction(c, 0, kMaxCode, {kOne, 0, MakeRef(kNumConstTag, 2)}, Wf(1));
     }},
    {"a jump to the empty instruction 99",
     [](ExecCode& c) {
       SetInstruction(c, 0, kGotoCode, {99}, 0);
       SetInstruction(c, 1, kAddCode, {kOne, kOne}, Wf(1));
     }},
    {"a jump to the empty instruction 100",
     [](ExecCode& c) {
       SetInstruction(c, 0, kGotoCode, {100}, 0);
       SetInstruction(c, 1, kAddCode, {kOne, kOne}, Wf(1));
     }},
    {"jumps to 101 and beyond",
     [](ExecCode& c) {
       // wf1 becomes 2, so the #if takes its first target, 101, one past the last instruction.
       SetInstruction(c, 0, kAddCode, {kOne, kOne}, Wf(1));
       SetInstruction(c, 1, kIfCode, {Wf(1), 101, 1}, 0);
     }},
    {"a false branch to 0xFFFF",
     [](ExecCode& c) {
       // No one sets number constant 3 in this case, so it reads as 0 and the #if takes its second
       // target.
       SetInstruction(c, 0, kIfCode, {MakeRef(kNumConstTag, 3), 1, 0xFFFF}, 0);
     }},
    {"a filled instruction 100 reached by a jump",
     [](ExecCode& c) {
       SetInstruction(c, 0, kGotoCode, {100}, 0);
       SetInstruction(c, 100, kAddCode, {kOne, kOne}, Wf(1));
     }},
    {"a code without an empty instruction",
     [](ExecCode& c) {
       // Fills 0 to 99 and leaves 100 empty. Each instruction adds 1 to the slot before its own;
       // the last two both write wf99, because i = 99 would otherwise name slot 100.
       for (int i = 0; i < kCodeCount - 1; ++i)
         SetInstruction(c, i, kAddCode, {Wf(i), kOne}, Wf(i + 1 > 99 ? 99 : i + 1));
     }},
    {"99 instructions, the longest code with a value",
     [](ExecCode& c) {
       // Fills 0 to 98, so 99 is the first empty instruction. A full run adds 99 to wf1, which
       // makes a skipped or repeated instruction visible.
       for (int i = 0; i < kCodeCount - 2; ++i)
         SetInstruction(c, i, kAddCode, {Wf(1), kOne}, Wf(1));
     }},
    {"pixel operations inside and outside the table",
     [](ExecCode& c) {
       SetInstruction(c, 0, kRedPixelCode, {kOne, kOne}, Wf(1));
       // Takes the first pixel's value as a coordinate, so the position depends on what was read.
       SetInstruction(c, 1, kGreenPixelCode, {Wf(1), kOne}, Wf(2));
     }},
    {"pixel operations of codes the reader does not know",
     [](ExecCode& c) {
       SetInstruction(c, 0, 30000, {kOne, kOne}, Wf(1));
     }},
    {"the last pixel code",
     [](ExecCode& c) {
       // 32767 is 0x7FFF, the largest code with the top bit clear.
       SetInstruction(c, 0, 32767, {kOne, kOne}, Wf(1));
     }},
    {"a pixel operation with one operand",
     [](ExecCode& c) { SetInstruction(c, 0, kBluePixelCode, {kOne}, Wf(1)); }},
    {"a pixel operation with a text operand",
     [](ExecCode& c) {
       SetInstruction(c, 0, kBluePixelCode, {kAbc, kOne}, Wf(1));
     }},
    {"a pixel operation with a string result",
     [](ExecCode& c) {
       SetInstruction(c, 0, kBluePixelCode, {kOne, kOne}, Ws(1));
     }},
    {"a pixel operation with an operand that names nothing",
     [](ExecCode& c) {
       // Index 30 lies past the 25 string constants.
       SetInstruction(c, 0, kRedPixelCode, {MakeRef(kStrConstTag, 30), kOne}, Wf(1));
     }},
    {"the unknown operation code 1", [](ExecCode& c) { SetInstruction(c, 0, 1, {kOne}, Wf(1)); }},
    {"the unknown operation code 29999",
     [](ExecCode& c) { SetInstruction(c, 0, 29999, {kOne}, Wf(1)); }},
    {"unknown control codes", [](ExecCode& c) { SetInstruction(c, 0, 40001, {kOne}, 0); }},
    {"the highest code", [](ExecCode& c) { SetInstruction(c, 0, 0xFFFF, {kOne}, 0); }},
    {"#init of a constant", [](ExecCode& c) { SetInstruction(c, 0, kInitCode, {kOne}, 0); }},
    {"#init of slots, a variable and a slot past the end",
     [](ExecCode& c) {
       SetInstruction(c, 0, kInitCode, {Wf(3)}, 0);
       SetInstruction(c, 1, kInitCode, {Ws(3)}, 0);
       SetInstruction(c, 2, kInitCode, {NumVarRef(2)}, 0);
       SetInstruction(c, 3, kInitCode, {MakeRef(kStrSlotTag, 50)}, 0);
     }},
    {"#if on NaN, -0, texts, a constant and no operand",
     [](ExecCode& c) {
       NumConstRef(c, 3, std::numeric_limits<double>::quiet_NaN());
       NumConstRef(c, 4, -0.0);
       StrConstRef(c, 3, "");
       // Instructions 0 to 3 send a true condition to the empty instruction 9 and a false one to
       // the next test; instruction 4 does the reverse. The add at 6 runs only if the first four
       // come out false and the text true, so wf1 tells which way was taken.
       SetInstruction(c, 0, kIfCode, {MakeRef(kNumConstTag, 3), 9, 1}, 0);
       SetInstruction(c, 1, kIfCode, {MakeRef(kNumConstTag, 4), 9, 2}, 0);
       SetInstruction(c, 2, kIfCode, {MakeRef(kStrConstTag, 3), 9, 3}, 0);
       SetInstruction(c, 3, kIfCode, {NoOperand, 9, 4}, 0);
       SetInstruction(c, 4, kIfCode, {kAbc, 5, 9}, 0);
       // Both targets are 6, so the text that the start machine has in this slot does not change
       // the path.
       SetInstruction(c, 5, kIfCode, {Ws(1), 6, 6}, 0);
       SetInstruction(c, 6, kAddCode, {kOne, kOne}, Wf(1));
     }},
    {"a control instruction last, whose result names a slot past the end",
     [](ExecCode& c) {
       SetInstruction(c, 0, kAddCode, {kOne, kOne}, Wf(1));
       // Jumps to the empty instruction 2, so the run ends with this one as the last filled
       // instruction, and its result ref is the one at the end of the code.
       SetInstruction(c, 1, kGotoCode, {2}, MakeRef(kNumSlotTag, 0xFFF));
     }},
    {"a control instruction last, whose result names a constant",
     [](ExecCode& c) {
       SetInstruction(c, 0, kAddCode, {kOne, kOne}, Wf(1));
       SetInstruction(c, 1, kGotoCode, {2}, kAbc);
     }},
    {"a string result",
     [](ExecCode& c) {
       SetInstruction(c, 0, kStrAddCode, {kAbc, kAbc}, Ws(4));
     }},
    {"define and defunc, again on every pass",
     [](ExecCode& c) {
       // The names stay in the machine from one pass to the next, so later passes define what
       // already exists.
       StrConstRef(c, 3, "hd1");
       StrConstRef(c, 4, "hm1");
       SetInstruction(c, 0, kDefineNumCode, {MakeRef(kStrConstTag, 3), kOne}, Wf(1));
       SetInstruction(c, 1, kDefuncCode, {MakeRef(kStrConstTag, 4), MakeRef(kStrConstTag, 2)},
                      Wf(2));
     }},
    {"the string stack filled past its size",
     [](ExecCode& c) {
       for (int i = 0; i < 12; ++i) SetInstruction(c, i, kPushStrCode, {kAbc}, Ws(1));
     }},
    {"the number stack emptied past its bottom",
     [](ExecCode& c) {
       for (int i = 0; i < 22; ++i) SetInstruction(c, i, kFpopCode, {NoOperand}, Wf(1));
     }},
    {"rand and srand",
     [](ExecCode& c) {
       // The first draw uses the generator as the start machine has it, the last one the state
       // after srand(2); the two ways must agree on both.
       SetInstruction(c, 0, kRandCode, {NoOperand}, Wf(1));
       SetInstruction(c, 1, kSrandCode, {MakeRef(kNumConstTag, 2)}, Wf(2));
       SetInstruction(c, 2, kRandCode, {NoOperand}, Wf(3));
     }},
};

TEST(PreparedCodeTest, HandBuiltCodesGiveWhatRunCodeGives) {
  SeededRandom random(kSuiteSeed);
  struct Way {
    bool reader, result;
  };
  // The case with neither reader nor result is not run here.
  const Way ways[] = {{true, true}, {false, true}, {true, false}};
  for (const HandCase& hand : kHandCases) {
    auto code = std::make_unique<ExecCode>();
    BaseConstants(*code);
    // Runs after BaseConstants, so a case can overwrite a base constant.
    hand.build(*code);
    for (const Way& way : ways) {
      // A fresh machine for each way, drawn from the running stream, so the three ways of a case
      // start from different values.
      auto start = std::make_unique<Machine>();
      StartMachine(*start, random);
      DiffCase diffCase = PixelCase({code.get()}, 3, random.Below(100));
      diffCase.withReader = way.reader;
      diffCase.withResult = way.result;
      const DiffOutcome outcome = RunBothWays(*start, diffCase);
      EXPECT_EQ(outcome.mismatch, "") << hand.name << " (reader " << (way.reader ? "given" : "none")
                                      << ", result " << (way.result ? "given" : "none") << "):\n"
                                      << Listing(*code);
    }
  }
}

// A loop of three steps a pass: wf1 += 1; wf2 = wf1 < limit; #if wf2 back to 1. first is
// where the loop starts: 1 after an #init of wf1 at 0, 0 without one.
void CountingLoop(ExecCode& code, int first, double limit) {
  NumConstRef(code, 1, 1.0);
  NumConstRef(code, 2, limit);
  // Adds one step to the run without changing the count of passes, which is how the test moves
  // from just under the limit to the limit itself.
  if (first == 1) SetInstruction(code, 0, kInitCode, {Wf(1)}, 0);
  SetInstruction(code, first, kAddCode, {Wf(1), MakeRef(kNumConstTag, 1)}, Wf(1));
  SetInstruction(code, first + 1, kLessCode, {Wf(1), MakeRef(kNumConstTag, 2)}, Wf(2));
  // Goes back to first, behind the #init, so wf1 is not reset on each round. The exit at first + 3
  // is an empty instruction and ends the run.
  SetInstruction(code, first + 2, kIfCode,
                 {Wf(2), static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(first + 3)},
                 0);
}

TEST(PreparedCodeTest, StepLimitIsCountedAsRunCodeCountsIt) {
  // The quotient must be whole. With a fraction left on it, wf1 = 3,333,333 would still be below
  // the limit, and one more pass would make 10,000,002 steps.
  constexpr double kPasses = kStepLimit / 3;  // 3,333,333 passes of the loop
  SeededRandom random(kSuiteSeed);
  struct Limit {
    const char* name;
    int first;
    bool fails;
  };
  // 3 x 3,333,333 = 9,999,999 steps; with the #init in front, 10,000,000.
  const Limit limits[] = {{"the longest run that succeeds", 0, false},
                          {"the shortest run that fails", 1, true}};
  for (const Limit& limit : limits) {
    auto code = std::make_unique<ExecCode>();
    CountingLoop(*code, limit.first, kPasses);
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    DiffCase diffCase;
    diffCase.codes = {code.get()};
    diffCase.passes = 1;
    // The loop without an #init counts from whatever wf1 holds, so it must be 0 here for the step
    // count to come out.
    diffCase.beforePass = [](Machine& machine, int) { machine.wf[1] = 0.0; };
    const DiffOutcome outcome = RunBothWays(*start, diffCase);
    EXPECT_EQ(outcome.mismatch, "") << limit.name << ":\n" << Listing(*code);
    // Agreement alone would also hold if both ways counted wrongly, so the number of failures is
    // checked by itself.
    EXPECT_EQ(outcome.failures.size(), limit.fails ? 1u : 0u) << limit.name;
  }

  // A compiled loop without end; what it counted up stays.
  auto start = std::make_unique<Machine>();
  StartMachine(*start, random);
  auto code = std::make_unique<ExecCode>();
  char errorText[kErrorTextSize] = {};
  ASSERT_EQ(lang::CompileExpression(*start, "while(1, k+=1)", *code, errorText), 1) << errorText;
  DiffCase diffCase = PixelCase({code.get()}, 1, 0);
  const DiffOutcome outcome = RunBothWays(*start, diffCase);
  EXPECT_EQ(outcome.mismatch, "") << Listing(*code);
  // Must stop the test when it fails, because the next line reads the first element.
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_EQ(outcome.failures[0], "実行ステップ回数が多すぎます");
}

}  // namespace
}  // namespace pixmuta::vm::test
