#include "vm/assertion.h"

#include <gtest/gtest.h>

namespace pixmuta::vm {
namespace {

int Counted(int& calls, int value) {
  ++calls;
  return value;
}

#if PIXMUTA_ASSERTIONS

TEST(AssertionTest, AHoldingConditionGoesOn) {
  int calls = 0;
  PIXMUTA_ASSERT(Counted(calls, 2) == 2);
  EXPECT_EQ(calls, 1);
}

TEST(AssertionDeathTest, AFailingConditionAbortsNamingItself) {
  int calls = 0;
  EXPECT_DEATH(PIXMUTA_ASSERT(Counted(calls, 2) == 3),
               "assertion failed: Counted\\(calls, 2\\) == 3");
}

#else

TEST(AssertionTest, TheConditionIsNotEvaluated) {
  int calls = 0;
  PIXMUTA_ASSERT(Counted(calls, 2) == 3);
  EXPECT_EQ(calls, 0);
}

#endif

}  // namespace
}  // namespace pixmuta::vm
