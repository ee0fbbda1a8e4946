#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine_fixture.h"
#include "vm/op_codes.h"

namespace pixmuta::vm {
namespace {

using test::Arg;
using test::None;
using test::Wf;

constexpr double kNaN = NAN;

// A row with a message expects failure, and its expected value is then not read; such rows just
// put 0 there.
struct Case {
  std::uint16_t code;
  std::vector<Arg> args;
  double expected;  // NaN: the result must be not-a-number
  const char* message = nullptr;
};

class NumericOpsTest : public test::MachineTest {
 protected:
  void Check(const Case& c) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    // The marker is a value no row expects as its result, so an untouched slot can be told from a
    // written one.
    machine->wf[1] = -777.0;
    const int ok = Execute(c.code, c.args, Wf(1));
    if (c.message != nullptr) {
      EXPECT_FALSE(ok);
      EXPECT_STREQ(errorText, c.message);
      // A failing operation must leave its result slot as it was.
      EXPECT_EQ(machine->wf[1], -777.0);
    } else if (std::isnan(c.expected)) {
      // NaN needs its own branch, because comparing it with the expected NaN would fail even when
      // the result is right.
      EXPECT_TRUE(ok) << errorText;
      EXPECT_TRUE(std::isnan(machine->wf[1])) << machine->wf[1];
    } else {
      EXPECT_TRUE(ok) << errorText;
      // Allows a difference of a few units in the last place, as rows such as pi / 4 are computed
      // by another route than the operation.
      EXPECT_DOUBLE_EQ(machine->wf[1], c.expected);
    }
  }
};

// The operands may be within range while the result is not: 4e9*4e9 = 1.6e19 is refused. The
// remainder takes the sign of the dividend, so -7 by 3 gives -1. A negative base works with a
// whole exponent, (-2)^3 = -8, but not with 0.5. Prefix operators find their value in the second
// operand, hence None() in front.
TEST_F(NumericOpsTest, ArithmeticGoesThroughTheRangeGuard) {
  const Case cases[] = {
      {kAddCode, {2, 3}, 5},
      {kAddCode, {9e18, 9e18}, 0, "加算オーバーフロー"},
      {kSubCode, {2, 3}, -1},
      {kSubCode, {-9e18, 9e18}, 0, "減算オーバーフロー"},
      {kMulCode, {4e9, 4e9}, 0, "乗算オーバーフロー"},
      {kDivCode, {5, 0}, 0, "除算オーバーフロー"},
      {kDivCode, {0, 0}, kNaN},
      {kModCode, {-7, 3}, -1},
      {kModCode, {7, 0}, 0, "剰余演算エラー"},
      {kModFunctionCode, {7.5, 2}, 1.5},
      {kModFunctionCode, {7, 0}, 0, "剰余演算エラー"},
      {kPowCode, {2, 10}, 1024},
      {kPowCode, {-2, 0.5}, 0, "べき乗演算エラー"},
      {kPowFunctionCode, {2, 64}, 0, "べき乗演算オーバーフロー"},
      {kPowFunctionCode, {-2, 3}, -8},
      {kUnaryPlusCode, {None(), -4}, -4},
      {kNegateCode, {None(), 4}, -4},
      {kNegateCode, {None(), 1e300}, -1e300},  // not guarded
  };
  for (const Case& c : cases) Check(c);
}

// The product runs from 1 to the whole part, so 3.7 gives 1*2*3 = 6, while 0 and -3 multiply
// nothing and give 1. 21! is about 5.1e19 and passes the limit. Infinity must end with that same
// overflow and not loop forever.
TEST_F(NumericOpsTest, FactorialMultipliesUpToTheWholePart) {
  const Case cases[] = {
      {kFactorialCode, {5, None()}, 120},
      {kFactorialCode, {0, None()}, 1},
      {kFactorialCode, {-3, None()}, 1},
      {kFactorialCode, {3.7, None()}, 6},
      {kFactorialCode, {20, None()}, 2432902008176640000.0},
      {kFactorialCode, {21, None()}, 0, "乗算オーバーフロー"},
      {kFactorialCode, {INFINITY, None()}, 0, "乗算オーバーフロー"},
  };
  for (const Case& c : cases) Check(c);
}

// Any nonzero number counts as true, negative ones too, and the answer is 1 rather than an
// operand: 2 and -1 give 1. NaN is not equal even to itself.
TEST_F(NumericOpsTest, ComparisonsAndLogicGiveOneOrZero) {
  const Case cases[] = {
      {kGreaterCode, {3, 2}, 1},      {kGreaterCode, {2, 3}, 0},
      {kGreaterEqualCode, {2, 2}, 1}, {kGreaterEqualCode, {1, 2}, 0},
      {kLessCode, {1, 2}, 1},         {kLessCode, {2, 2}, 0},
      {kLessEqualCode, {2, 2}, 1},    {kLessEqualCode, {3, 2}, 0},
      {kEqualCode, {2, 2}, 1},        {kEqualCode, {kNaN, kNaN}, 0},
      {kNotEqualCode, {2, 3}, 1},     {kNotEqualCode, {2, 2}, 0},
      {kNotCode, {None(), 0}, 1},     {kNotCode, {None(), 5}, 0},
      {kAndAlsoCode, {0, 1}, 0},      {kAndAlsoCode, {2, -1}, 1},
      {kOrElseCode, {0, 2}, 1},       {kOrElseCode, {0, 0}, 0},
      {kStrNotCode, {None(), ""}, 1}, {kStrNotCode, {None(), "a"}, 0},
  };
  for (const Case& c : cases) Check(c);
}

// Read as a signed char, 0x81 would be -127 and sort before "z", turning both of its rows around.
// A text that is the beginning of another sorts before it.
TEST_F(NumericOpsTest, StringComparisonsUseUnsignedByteOrder) {
  const Case cases[] = {
      {kStrGreaterCode, {"abd", "abc"}, 1},
      {kStrGreaterCode, {"\x81", "z"}, 1},  // 0x81 sorts after every ASCII byte
      {kStrGreaterEqualCode, {"abc", "abc"}, 1},
      {kStrLessCode, {"abc", "abcd"}, 1},
      {kStrLessCode, {"\x81", "z"}, 0},
      {kStrLessEqualCode, {"b", "a"}, 0},
      {kStrEqualCode, {"abc", "abc"}, 1},
      {kStrNotEqualCode, {"abc", "abc"}, 0},
  };
  for (const Case& c : cases) Check(c);
}

// Fractions are cut toward zero before the bits are combined: 7.9 becomes 7, and 7 with 3 gives 3;
// -7.9 becomes -7. 4294967297 is 2^32+1, so 1 remains. 2147483648 is 2^31, which sets the sign bit
// and comes out negative.
TEST_F(NumericOpsTest, BitwiseFunctionsWorkOn32BitIntegers) {
  const Case cases[] = {
      {kBitAndCode, {12, 10}, 8},
      {kBitOrCode, {12, 10}, 14},
      {kBitXorCode, {12, 10}, 6},
      {kBitAndCode, {-1, 255}, 255},
      {kBitAndCode, {7.9, 3}, 3},
      {kBitOrCode, {-7.9, 0}, -7},
      {kBitOrCode, {4294967297.0, 0}, 1},  // the low 32 bits
      {kBitOrCode, {2147483648.0, 0}, -2147483648.0},
      {kBitOrCode, {kNaN, 5}, 5},
      {kBitOrCode, {1e30, 5}, 5},  // no integer: 0
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumericOpsTest, MathFunctionsKeepTheirBounds) {
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {kAbsCode, {-2.5}, 2.5},
      {kAcosCode, {-1}, pi},
      {kAcosCode, {1.0000001}, 0, "acosの引数は-1～1の範囲内です"},
      {kAcosCode, {-1.0000001}, 0, "acosの引数は-1～1の範囲内です"},
      {kAsinCode, {1}, pi / 2},
      {kAsinCode, {2}, 0, "asinの引数は-1～1の範囲内です"},
      {kAtanCode, {1}, pi / 4},
      {kCeilCode, {1.2}, 2},
      {kFloorCode, {-1.2}, -2},
      {kCosCode, {0}, 1},
      {kSinCode, {0}, 0},
      {kTanCode, {pi / 4}, std::sin(pi / 4) / std::cos(pi / 4)},
      {kTanCode, {0}, 0},
      {kCoshCode, {0}, 1},
      {kCoshCode, {45}, 0, "オーバーフロー"},
      {kCoshCode, {-45}, 0, "オーバーフロー"},  // cosh(-45) is above 1e19 as well
      {kCoshCode, {44.44}, std::cosh(44.44)},
      {kCoshCode, {-44.44}, std::cosh(44.44)},
      {kCoshCode, {kNaN}, kNaN},
      {kSinhCode, {45}, 0, "オーバーフロー"},
      {kSinhCode, {-45}, 0, "オーバーフロー"},
      {kSinhCode, {-44.44}, std::sinh(-44.44)},
      {kTanhCode, {100}, 1},
      {kExpCode, {1}, 2.7182818},
      {kExpCode, {-1}, std::pow(2.7182818, -1)},
      {kExpCode, {44}, 0, "べき乗演算オーバーフロー"},
      {kLogCode, {1}, 0},
      {kLogCode, {1e-19}, 0, "オーバーフロー"},
      {kLogCode, {-1}, 0, "オーバーフロー"},
      {kLog2Code, {8}, 3},
      {kLog2Code, {0}, 0, "オーバーフロー"},
      {kLog10Code, {1000}, 3},
      {kLog10Code, {1e-20}, 0, "オーバーフロー"},
      {kSqrtCode, {0}, 0},
      {kSqrtCode, {2.25}, 1.5},
      {kSqrtCode, {-1}, 0, "負の平方根を計算しようとしました"},
      {kModfCode, {-2.5}, -0.5},
      {kModfCode, {3}, 0},
      {kHypotCode, {3, 4}, 5},
      {kHypotCode, {-3, 4}, 5},
      {kHypotCode, {1e-10, 0}, 0, "べき乗演算オーバーフロー"},
      {kHypotCode, {4e9, 0}, 0, "べき乗演算オーバーフロー"},
      {kHypotCode, {3e9, 2e9}, 0, "加算オーバーフロー"},
      {kMaxCode, {1, 7, 3}, 7},
      {kMaxCode, {-1}, -1},
      {kMaxCode, {1, 2, 3, 4, 5}, 5},
      {kMinCode, {4}, 4},
      {kMinCode, {4, -2, 9, -3, 0}, -3},
      // Not a number, wherever it stands, gives not a number.
      {kMaxCode, {kNaN, 1}, kNaN},
      {kMaxCode, {1, kNaN}, kNaN},
      {kMaxCode, {1, 2, kNaN, 3}, kNaN},
      {kMinCode, {kNaN, 1}, kNaN},
      {kMinCode, {1, kNaN}, kNaN},
      {kMinCode, {4, -2, 9, -3, kNaN}, kNaN},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(NumericOpsTest, RandFollowsItsRecurrenceAndSrandSetsTheState) {
  // From state 1 the first draw is 41 / 32767.
  ASSERT_TRUE(Execute(kRandCode, std::vector<Arg>{None()}, Wf(1)));
  EXPECT_EQ(machine->wf[1], 41 / 32767.0);
  // 1*214013+2531011 = 2745024, and dividing by 65536 leaves the whole part 41, the draw checked
  // above.
  EXPECT_EQ(machine->randState, 2745024u);

  // The fraction is dropped before the range is tested, so -0.5 is taken as 0 and 9999.9 as 9999.
  // Row order matters: 9999.9 has to be the last seed accepted for the state check after the loop.
  const Case seeds[] = {
      {kSrandCode, {1}, 1},
      {kSrandCode, {0}, 0},
      {kSrandCode, {-0.5}, 0},
      {kSrandCode, {9999.9}, 9999},
      {kSrandCode, {10000}, 0, "srandの引数は0～9999の範囲内です"},
      {kSrandCode, {-1}, 0, "srandの引数は0～9999の範囲内です"},
      {kSrandCode, {kNaN}, 0, "srandの引数は0～9999の範囲内です"},
      {kSrandCode, {1e30}, 0, "srandの引数は0～9999の範囲内です"},
  };
  for (const Case& c : seeds) Check(c);
  EXPECT_EQ(machine->randState, 9999u);  // the failures left the last good seed

  ASSERT_TRUE(Execute(kSrandCode, std::vector<Arg>{1}, Wf(1)));
  ASSERT_TRUE(Execute(kRandCode, std::vector<Arg>{None()}, Wf(1)));
  EXPECT_EQ(machine->wf[1], 41 / 32767.0);

  // Bits 16..30 of the state: the top bit never shows.
  machine->randState = 0x7FFFFFFFu;  // next state has its top bit set
  ASSERT_TRUE(Execute(kRandCode, std::vector<Arg>{None()}, Wf(1)));
  // Unsigned arithmetic wraps at 2^32, giving 0x80235AC6. Its upper half is 0x8023, and the mask
  // removes the top bit, so the draw is 35 / 32767.
  const std::uint32_t next = 0x7FFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(machine->wf[1], ((next >> 16) & 0x7FFF) / 32767.0);
}

// Variables written by the operations: the result and the variable afterwards.
struct VariableCase {
  // In a failing row, result is what the slot holds afterwards: the marker -777 if the operation
  // wrote nothing, or the old value for the postfix forms.
  std::uint16_t code;
  bool prefix;  // the variable stands in op1 (nothing on its left)
  double start;
  double right;  // the second operand of the compound forms
  double result;
  double after;
  const char* message = nullptr;
};

TEST_F(NumericOpsTest, AssignmentsIncrementsAndDecrementsWriteTheVariable) {
  const VariableCase cases[] = {
      {kPostIncCode, false, 5, 0, 5, 6},
      {kPreIncCode, true, 6, 0, 7, 7},
      {kPostDecCode, false, 5, 0, 5, 4},
      {kPreDecCode, true, 5, 0, 4, 4},
      {kAddAssignCode, false, 2, 3, 5, 5},
      {kSubAssignCode, false, 2, 3, -1, -1},
      {kMulAssignCode, false, 2, 3, 6, 6},
      {kDivAssignCode, false, 3, 2, 1.5, 1.5},
      {kModAssignCode, false, 7, 4, 3, 3},
      {kPowAssignCode, false, 2, 3, 8, 8},
      {kAssignCode, false, 2, 9, 9, 9},
      // A failing step keeps the old value; the postfix result already holds it.
      {kAddAssignCode, false, 1e19, 1e19, -777, 1e19, "加算オーバーフロー"},
      {kSubAssignCode, false, -1e19, 1e19, -777, -1e19, "減算オーバーフロー"},
      {kMulAssignCode, false, 1e10, 1e10, -777, 1e10, "乗算オーバーフロー"},
      {kDivAssignCode, false, 1, 0, -777, 1, "除算オーバーフロー"},
      {kModAssignCode, false, 1, 0, -777, 1, "剰余演算エラー"},
      {kPowAssignCode, false, 10, 20, -777, 10, "べき乗演算オーバーフロー"},
      {kPreIncCode, true, 1.5e19, 0, -777, 1.5e19, "加算オーバーフロー"},
      {kPreDecCode, true, -1.5e19, 0, -777, -1.5e19, "減算オーバーフロー"},
      {kPostIncCode, false, 1.5e19, 0, 1.5e19, 1.5e19, "加算オーバーフロー"},
      {kPostDecCode, false, -1.5e19, 0, -1.5e19, -1.5e19, "減算オーバーフロー"},
  };
  const ValueRef x = test::NumVarRef(3);
  for (const VariableCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " start " << c.start);
    machine->numVars[3].value = c.start;
    machine->wf[1] = -777;
    const bool postfix = c.code == kPostIncCode || c.code == kPostDecCode;
    const std::vector<Arg> args{c.prefix ? None() : Arg::Ref(x), c.prefix  ? Arg::Ref(x)
                                                                 : postfix ? None()
                                                                           : Arg(c.right)};
    const int ok = Execute(c.code, args, Wf(1));
    EXPECT_EQ(ok, c.message == nullptr);
    if (c.message != nullptr) {
      EXPECT_STREQ(errorText, c.message);
    }
    EXPECT_EQ(machine->wf[1], c.result);
    EXPECT_EQ(machine->numVars[3].value, c.after);
  }
}

// Both operands are constants, so there is nowhere to store. The pop is refused for its operand
// although the numeric stack is empty too, so that message must win over the one for an empty
// stack.
TEST_F(NumericOpsTest, WritingOperationsRefuseAnOperandThatIsNoVariable) {
  const std::uint16_t codes[] = {kPostIncCode, kAddAssignCode, kAssignCode, kPopNumVarCode};
  for (std::uint16_t op : codes) {
    EXPECT_FALSE(Execute(op, std::vector<Arg>{2.0, 3.0}, Wf(1))) << op;
    EXPECT_STREQ(errorText, "サポートしていない命令が含まれています");
  }
}

}  // namespace
}  // namespace pixmuta::vm
