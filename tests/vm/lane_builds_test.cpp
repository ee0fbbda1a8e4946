// The two builds of the block form's lane steps (vm/lane_builds.h), each chosen in turn and
// held to the reference loop as the block form is (block_diff.h): every value to the bit and
// the whole machine, so that the wide build gives what the baseline gives.

#include "vm/lane_builds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "block_diff.h"
#include "differential_machine.h"
#include "expression_generator.h"
#include "lang/compiler.h"
#include "seeded_random.h"
#include "vm/error_text.h"

namespace pixmuta::vm::test {
namespace {

// The build chosen for a scope, the one before it chosen again after.
class ChosenBuild {
 public:
  explicit ChosenBuild(LaneBuild build) : before_(CurrentLaneBuild()) {
    chosen_ = UseLaneBuild(build);
  }
  ~ChosenBuild() { UseLaneBuild(before_); }
  bool chosen() const { return chosen_; }

 private:
  LaneBuild before_;
  bool chosen_ = false;
};

std::vector<LaneBuild> BuildsHere() {
  std::vector<LaneBuild> builds = {LaneBuild::kBaseline};
  if (HasWideLanes()) builds.push_back(LaneBuild::kWide);
  return builds;
}

const char* Name(LaneBuild build) { return build == LaneBuild::kWide ? "wide" : "baseline"; }

// Sums of products, where a fused multiply-add would round once instead of twice; square
// roots, powers, divisions and remainders; positions read back.
const char* const kCodes[][3] = {
    {"min(255, 0.393*r+0.769*g+0.189*b)", "r*0.349+g*0.686+b*0.168", "x*y*0.1+r*0.001"},
    {"sqrt((2*x/width-1)^2+(2*y/height-1)^2)", "1-sqrt(x*x+y*y)*0.6", "(x*0.7-y*0.3)*(g+0.5)"},
    {"255*(r/255)^0.45", "r/(g+1)+b/3", "(x*x+3*y)%256"},
    {"R(max(x-1,0),y)*0.25+R(x,y)*0.5+R(min(x+1,width-1),y)*0.25", "G(x,y)*g-b*b", "b*b*b/65025"},
    {"for(i=0, i<4, i++, r=r*0.9+g*0.1), r", "abs(r-g)*1.5+floor(b/7)*0.3", "max(r,g)-min(g,b)"},
};

TEST(LaneBuilds, TheChoiceIsRefusedOnlyWhereTheWideBuildCannotRun) {
  EXPECT_TRUE(ChosenBuild(LaneBuild::kBaseline).chosen());
  EXPECT_EQ(ChosenBuild(LaneBuild::kWide).chosen(), HasWideLanes());
  if (!HasWideLanes()) {
    const ChosenBuild kept(LaneBuild::kWide);
    EXPECT_EQ(CurrentLaneBuild(), LaneBuild::kBaseline);
  }
}

std::string Compiled(Machine& machine, const std::vector<std::string>& texts,
                     std::vector<std::unique_ptr<ExecCode>>& codes,
                     std::vector<const ExecCode*>& order) {
  for (const std::string& text : texts) {
    codes.push_back(std::make_unique<ExecCode>());
    char errorText[kErrorTextSize] = {};
    if (lang::CompileExpression(machine, text.c_str(), *codes.back(), errorText) != 1) {
      return text + ": " + errorText;
    }
    order.push_back(codes.back().get());
  }
  return "";
}

TEST(LaneBuilds, EachBuildRunsSumsOfProductsAsThePixelLoopDoes) {
  for (const LaneBuild build : BuildsHere()) {
    const ChosenBuild chosen(build);
    ASSERT_TRUE(chosen.chosen());
    for (const auto& code : kCodes) {
      SCOPED_TRACE(std::string(Name(build)) + ": " + code[0] + " | " + code[1] + " | " + code[2]);
      auto start = std::make_unique<Machine>();
      SeededRandom random(5);
      StartMachine(*start, random);
      SetPixelVariables(*start, 0);
      std::vector<std::unique_ptr<ExecCode>> codes;
      std::vector<const ExecCode*> order;
      ASSERT_EQ(Compiled(*start, {code[0], code[1], code[2]}, codes, order), "");
      const BlockOutcome outcome = RunBlocksBothWays(*start, order);
      EXPECT_NE(static_cast<int>(outcome.path), static_cast<int>(BlockPath::kNoBlock));
      EXPECT_EQ(outcome.mismatch, "");
    }
  }
}

// Generated straight-line codes, as the block form's own test runs them, under each build.
TEST(LaneBuilds, EachBuildRunsGeneratedCodesAsThePixelLoopDoes) {
  for (const LaneBuild build : BuildsHere()) {
    const ChosenBuild chosen(build);
    ASSERT_TRUE(chosen.chosen());
    GeneratorOptions options;
    options.maxDepth = 3;
    options.brokenPercent = 0;
    ExpressionGenerator generator(31031, options);
    SeededRandom random(17);
    int usable = 0;
    for (int n = 0; n < 2500; ++n) {
      auto start = std::make_unique<Machine>();
      StartMachine(*start, random);
      SetPixelVariables(*start, n);
      std::vector<std::string> texts;
      for (int c = 0; c < 1 + n % 3; ++c) texts.push_back(generator.Next());
      std::vector<std::unique_ptr<ExecCode>> codes;
      std::vector<const ExecCode*> order;
      if (!Compiled(*start, texts, codes, order).empty()) continue;
      const BlockOutcome outcome = RunBlocksBothWays(*start, order);
      if (outcome.path != BlockPath::kNoBlock) ++usable;
      std::string shown;
      for (const std::string& text : texts) shown += "  " + text + "\n";
      ASSERT_EQ(outcome.mismatch, "") << Name(build) << ", case " << n << ":\n" << shown;
    }
    EXPECT_GE(usable, 100) << Name(build);
  }
}

}  // namespace
}  // namespace pixmuta::vm::test
