/*
 * Checks which operands CheckedArith computes and which it refuses with a message. A success must
 * leave the error text alone and a refusal must leave the result alone, so both are filled with
 * marks before each call. Separate tests cover zero divided by zero and a result stored over an
 * operand.
 */
#include "vm/checked_arith.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vm/error_text.h"

namespace pixmuta::vm {
namespace {

// message decides which outcome is checked; in a refused case expected is a filler that is not
// read.
struct Case {
  char operation;
  double a;
  double b;
  double expected;      // when message is null
  const char* message;  // the refusal, or null
};

// Compared whole, so a change of wording in the messages fails these tests.
constexpr const char* kAdd = "加算オーバーフロー";
constexpr const char* kSub = "減算オーバーフロー";
constexpr const char* kMul = "乗算オーバーフロー";
constexpr const char* kDiv = "除算オーバーフロー";
constexpr const char* kMod = "剰余演算エラー";
constexpr const char* kPow = "べき乗演算オーバーフロー";
constexpr const char* kPowError = "べき乗演算エラー";

TEST(CheckedArith, ComputesOrRefusesAtTheRangeLimit) {
  const Case cases[] = {
      {'+', 9e18, 9e18, 0, kAdd},
      {'+', 9e18, -9e18, 0, nullptr},
      {'+', -9e18, -9e18, 0, kAdd},
      {'+', 5e18, 5e18, 1e19, nullptr},  // exactly the limit passes
      {'+', 1e19, 1e19, 0, kAdd},
      {'+', 1e19, 1e4, 0, kAdd},
      {'+', 1e30, -1, 1e30, nullptr},  // opposite signs are never tested
      {'+', 2, 3, 5, nullptr},
      {'-', -9e18, 9e18, 0, kSub},
      {'-', 9e18, -9e18, 0, kSub},
      {'-', 9e18, 9e18, 0, nullptr},
      {'-', 2, 3, -1, nullptr},
      {'*', 4e9, 4e9, 0, kMul},
      {'*', -4e9, 4e9, 0, kMul},
      {'*', 1e30, 0.5, 5e29, nullptr},  // a right operand up to 1 is never tested
      {'*', 2e9, 5e9, 1e19, nullptr},
      {'*', 6, 7, 42, nullptr},
      {'/', 5, 0, 0, kDiv},
      {'/', 1, 1e-20, 0, kDiv},
      {'/', 1e-10, 1e-10, 1, nullptr},
      {'/', 1e30, 2, 5e29, nullptr},
      {'/', 7, 2, 3.5, nullptr},
      {'%', 7, 0, 0, kMod},
      {'%', -7, 3, -1, nullptr},
      {'%', 7.5, 2, 1.5, nullptr},
      {'%', 7, -3, 1, nullptr},
      {'^', 2, 63, 9223372036854775808.0, nullptr},
      {'^', 2, 64, 0, kPow},
      {'^', -2, 3, -8, nullptr},
      {'^', -2, 0.5, 0, kPowError},
      {'^', -2, 64, 0, kPow},
      {'^', -0.5, -3, -8, nullptr},
      {'^', -0.5, -70, 0, kPow},
      {'^', 0, -1, 0, kPow},
      {'^', 0, 0, 1, nullptr},
      {'^', 0.5, -60, 1152921504606846976.0, nullptr},
      {'^', 0.5, -70, 0, kPow},
      {'^', 1e-20, 2, 0, kPow},
      {'^', 1e-20, 0.5, 0, kPow},
      {'^', -1e-20, 2, 0, kPow},
      {'^', 1, 1e6, 1, nullptr},
      {'^', 10, 0.5, std::sqrt(10.0), nullptr},
      {'^', -1, 1e6, 1, nullptr},
  };
  for (const Case& c : cases) {
    // All cases share the same checks below, so the trace is what tells which one failed.
    SCOPED_TRACE(testing::Message() << c.a << ' ' << c.operation << ' ' << c.b);
    // No case expects -123, so finding it afterwards shows that nothing was stored.
    double result = -123.0;
    char errorText[kErrorTextSize] = "untouched";
    const bool ok = CheckedArith(c.operation, c.a, c.b, &result, errorText);
    if (c.message == nullptr) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(result, c.expected);
      EXPECT_STREQ(errorText, "untouched");
    } else {
      EXPECT_FALSE(ok);
      EXPECT_STREQ(errorText, c.message);
      EXPECT_EQ(result, -123.0);
    }
  }
}

// Unlike 5 / 0, which is refused, this counts as a success. isnan is needed because a NaN compares
// unequal even to itself.
TEST(CheckedArith, ZeroDividedByZeroIsNotANumberWithoutMessage) {
  double result = 0;
  char errorText[kErrorTextSize] = "untouched";
  EXPECT_TRUE(CheckedArith('/', 0, 0, &result, errorText));
  EXPECT_TRUE(std::isnan(result));
  EXPECT_STREQ(errorText, "untouched");
}

// v is both the right operand and the target: 1 - 5 must be worked out from the old v before -4
// replaces it.
TEST(CheckedArith, ResultMayBeAnOperandsStorage) {
  double v = 5;
  char errorText[kErrorTextSize];
  ASSERT_TRUE(CheckedArith('-', 1, v, &v, errorText));
  EXPECT_EQ(v, -4);
}

}  // namespace
}  // namespace pixmuta::vm
