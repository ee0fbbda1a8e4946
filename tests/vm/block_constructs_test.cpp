// Generated filters built of powers, if, hypot and values that depend only on the run's
// constants, run both ways over the rows (block_diff.h): the block form, with its fallback
// to the prepared codes pixel by pixel, must give what RunCode gives pixel after pixel, in
// every value, every failure and the whole machine after each block. The pieces include
// lanes that fail: a division by zero in one arm, powers that overflow or take a fraction of
// a negative base, tiny bases, NaN, and text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "block_diff.h"
#include "differential_machine.h"
#include "lang/compiler.h"
#include "seeded_random.h"
#include "vm/error_text.h"

namespace pixmuta::vm::test {
namespace {

class ConstructGenerator {
 public:
  explicit ConstructGenerator(std::uint32_t seed) : random_(seed) {}

  std::string Next() { return Num(1 + random_.Below(3)); }

 private:
  std::string Atom() {
    static const char* const kPlain[] = {
        "x", "y", "r",   "g", "b",   "width",   "height", "(width/2)", "(height-1)", "0",
        "1", "2", "0.5", "3", "255", "(x-150)", "(y-1)",  "(r-128)",   "(0-x)",      "(x/300-0.5)",
    };
    // Those that make some pixel, or every one, fail or leave the fast range.
    static const char* const kOdd[] = {
        "10000000000",
        "huge",
        "notnum",
        "negzero",
        "big",
        "(x*1000000)",
        "(x/100000000000000000000)",
    };
    return random_.Percent(85) ? random_.Pick(kPlain) : random_.Pick(kOdd);
  }

  std::string Num(int depth) {
    if (depth == 0) return Atom();
    const int d = depth - 1;
    switch (random_.Below(12)) {
      case 0:
      case 1: {
        static const char* const kExponents[] = {"2", "3",  "0.5", "2.5",   "y",
                                                 "0", "-1", "4",   "(y+1)", "notnum"};
        return "(" + Num(d) + ")^" + random_.Pick(kExponents);
      }
      case 2: return "pow(" + Num(d) + ", " + Num(d) + ")";
      case 3: return "hypot(" + Num(d) + ", " + Num(d) + ")";
      case 4: {
        static const char* const kTests[] = {"<", ">", "==", "!=", "<=", ">="};
        return "if(" + Num(d) + random_.Pick(kTests) + Num(d) + ", " + Num(d) + ", " + Num(d) + ")";
      }
      case 5: return "if(" + Num(d) + ", " + Num(d) + ", " + Num(d) + ")";
      case 6: {
        // An arm that fails where the other is taken, or where it is taken itself.
        static const char* const kArms[] = {"if(x>0, r/x, 0)",
                                            "if(x==0, r/x, 1)",
                                            "if(x<5, (x-2)^0.5, r)",
                                            "if(r>9, strlen(name), g)",
                                            "if(y, t=x, t=y)+t",
                                            "if(x%2, s=r, 0)",
                                            "if(r>99, q=r, 0)+0",
                                            "if(x%3, q=g, if(y, q=b, 1))",
                                            "if(g>x, if(b>y, v=x-1, v=y), 2)"};
        return random_.Pick(kArms);
      }
      case 7: {
        // Values of the run's constants alone.
        static const char* const kConstants[] = {"(width/2)^2",
                                                 "(width*height)^0.5",
                                                 "hypot(width, height)",
                                                 "huge^2",
                                                 "if(width>100, width/3, height)",
                                                 "big*big"};
        return random_.Pick(kConstants);
      }
      default: {
        static const char* const kOperators[] = {"+", "-", "*", "/", "%"};
        return "(" + Num(d) + random_.Pick(kOperators) + Num(d) + ")";
      }
    }
  }

  SeededRandom random_;
};

TEST(BlockConstructs, GeneratedFiltersRunAsThePixelLoopDoes) {
  ConstructGenerator generator(20270103);
  SeededRandom random(31);
  int blocks = 0;
  int refused = 0;
  for (int n = 0; n < 3000; ++n) {
    auto start = std::make_unique<Machine>();
    StartMachine(*start, random);
    SetPixelVariables(*start, n);
    std::vector<std::unique_ptr<ExecCode>> codes;
    std::vector<const ExecCode*> order;
    std::string shown;
    bool compiled = true;
    for (int c = 0; c < 3 && compiled; ++c) {
      // The second and third channel read what the first left in k, now and then.
      std::string text = generator.Next();
      if (c == 0 && n % 3 == 0) text = "k=" + text + ", k";
      if (c > 0 && n % 3 == 0 && c == n % 2 + 1) text = "k+" + text;
      shown += "  " + text + "\n";
      codes.push_back(std::make_unique<ExecCode>());
      char errorText[kErrorTextSize] = {};
      compiled = lang::CompileExpression(*start, text.c_str(), *codes.back(), errorText) == 1;
      order.push_back(codes.back().get());
    }
    if (!compiled) continue;
    const BlockOutcome outcome = RunBlocksBothWays(*start, order);
    if (outcome.path == BlockPath::kBlocks) ++blocks;
    if (outcome.path == BlockPath::kSomePixels) ++refused;
    ASSERT_EQ(outcome.mismatch, "") << "case " << n << ":\n" << shown;
  }
  // Enough of each, or the table would prove little.
  EXPECT_GE(blocks, 150);
  EXPECT_GE(refused, 300);
}

}  // namespace
}  // namespace pixmuta::vm::test
