// Compiling and running allocate no memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "allocation_counter.h"
#include "compile_fixture.h"
#include "lang/macro_definition.h"
#include "vm/run_code.h"

namespace pixmuta::lang::test {
namespace {

TEST_F(CompileTest, CompilingAndRunningAllocateNothing) {
  ASSERT_NE(DefineMacro(*machine, "sq", "($1)*($1)", errorText), 0) << errorText;
  vm::RunResult result;
  const char* texts[] = {
      "for(i=0, i<3, i++, sq(i)) + max(1, sin(x), R(x, y)) - if(str, 1, 2)",
      "while(0, 5), let(a=1, if(\"\", 2, 3))",
  };
  for (const char* text : texts) {
    const long before = pixmuta::test::AllocationCount();
    ASSERT_EQ(CompileExpression(*machine, text, *code, errorText), 1) << text << errorText;
    // Whether the run succeeds does not matter here, only what it allocates.
    static_cast<void>(vm::RunCode(*machine, *code, &result, nullptr, errorText));
    EXPECT_EQ(pixmuta::test::AllocationCount() - before, 0) << text;
  }
  // Nor does a failing compile that tells where it stopped.
  ErrorPlace place;
  const long beforeFailure = pixmuta::test::AllocationCount();
  ASSERT_EQ(CompileExpression(*machine, "sq(x) + (\"a\" * 2", *code, errorText, place), 0);
  EXPECT_EQ(pixmuta::test::AllocationCount() - beforeFailure, 0);
  EXPECT_GE(place.offset, 0);
  // Nor does a long expansion, up to its budget and past it.
  ASSERT_NE(DefineMacro(*machine, "c1", "$1", errorText), 0) << errorText;
  for (int k = 2; k <= 10; ++k) {
    const std::string before = "c" + std::to_string(k - 1);
    const std::string body = before + "(" + before + "(" + before + "($1)))";
    ASSERT_NE(DefineMacro(*machine, ("c" + std::to_string(k)).c_str(), body.c_str(), errorText), 0)
        << errorText;
  }
  const long beforeChain = pixmuta::test::AllocationCount();
  EXPECT_EQ(CompileExpression(*machine, "c9(x)", *code, errorText), 1) << errorText;
  EXPECT_EQ(CompileExpression(*machine, "c10(x)", *code, errorText, place), 0);
  EXPECT_EQ(pixmuta::test::AllocationCount() - beforeChain, 0);
  // The allocation counter itself works.
  const long before = pixmuta::test::AllocationCount();
  auto probe = std::make_unique<int>(1);
  EXPECT_EQ(pixmuta::test::AllocationCount() - before, 1);
}

}  // namespace
}  // namespace pixmuta::lang::test
