// The built-in operations allocate no memory while an expression runs, through the
// reference loop or in the prepared form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../lang/allocation_counter.h"
#include "expression_fixture.h"
#include "vm/prepared_code.h"

namespace pixmuta::vm {
namespace {

class BuiltinsAllocation : public test::ExpressionTest {};

TEST_F(BuiltinsAllocation, EveryGroupRunsWithoutAllocating) {
  const char* expressions[] = {
      "x=2, x+=3, x++, --x, x^=2, 5!, hypot(3, 4), exp(1), log2(8), and(12, 10), max(1, 2, 3)",
      "srand(5), rand(), sqrt(2), tan(1), cosh(1), modf(2.5), 3 > 2, !0, 1 && 0",
      "strlen(fcvt(1.5, 2)) + strcmp(strupr(\"ab\"), strrev(\"ba\")) + atof(\" 1e3\")",
      "getstr(\"abcdef\"+\"gh\"-\"cd\", 1, 3), strlwr(getdate()), gettime(), getwday()",
      "push(1), push(\"t\"), fpop(), spop(), push(2), pop(x)",
      "define(\"kk\", 1), define(\"ss\", \"t\"), defunc(\"sq\", \"$1*$1\")",
      "1/0",
  };
  RunResult result;
  char errorText[kErrorTextSize];
  auto prepared = std::make_unique<PreparedCode>();
  for (const char* expression : expressions) {
    const long before = pixmuta::test::AllocationCount();
    lang::ResetExecCode(*code);
    const int compiled = lang::CompileExpression(*machine, expression, *code, errorText);
    const int ran = compiled && RunCode(*machine, *code, &result, nullptr, errorText);
    PrepareCode(*machine, *code, *prepared);
    // Run a second time, so its outcome may differ (the stacks, the definitions).
    if (compiled) static_cast<void>(RunPrepared(*prepared, &result, nullptr, errorText));
    EXPECT_EQ(pixmuta::test::AllocationCount() - before, 0) << expression;
    ASSERT_TRUE(compiled) << expression << ": " << errorText;
    EXPECT_TRUE(ran || std::string(errorText) == "除算オーバーフロー") << expression;
  }
}

}  // namespace
}  // namespace pixmuta::vm
