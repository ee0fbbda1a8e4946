// How far in rows a filter reads, as the analysis proves it from the compiled codes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "filter/compile_filter.h"
#include "filter/pixel_independence.h"
#include "filter/row_reach.h"
#include "filter_run_cases.h"
#include "vm/name_tables.h"

namespace pixmuta::filter {
namespace {

struct ReachCase {
  testing::FilterCase filter;
  bool bounded;
  int above;
  int below;
};

// clang-format off
const ReachCase kCases[] = {
    {{"r", "g", "b"}, true, 0, 0},
    {{"255-r", "255-g", "255-b"}, true, 0, 0},
    {{"R(x,y)", "G(x+5,y)", "B(0,y)"}, true, 0, 0},
    {{"R(x,y-1)", "g", "b"}, true, 1, 0},
    {{"R(x,y+2)", "g", "b"}, true, 0, 2},
    {{"(R(x-1,y-1)+R(x,y-1)+R(x+1,y-1)+R(x-1,y)+r+R(x+1,y)+R(x-1,y+1)+R(x,y+1)+R(x+1,y+1))/9",
      "(G(x,y-1)+G(x,y+1))/2", "B(x,1+y)"}, true, 1, 1},
    {{"R(x,(y+1)+1)", "G(x,y-3+1)", "b"}, true, 2, 2},
    {{"a=y-2, R(x,a)", "g", "b"}, true, 2, 0},
    {{"R(x,y+0.5)", "R(x,y-0.5)", "b"}, true, 1, 1},
    {{"if(x>3, R(x,y-1), R(x,y+1))", "g", "b"}, true, 1, 1},
    {{"R(x,y-256)", "g", "b"}, true, 256, 0},
    {{"R(x,y-257)", "g", "b"}, false, 0, 0},   // beyond the farthest reach
    {{"R(x,0)", "g", "b"}, false, 0, 0},       // a fixed row
    {{"R(x,height-1-y)", "g", "b"}, false, 0, 0},  // a mirror
    {{"R(x,y*2)", "g", "b"}, false, 0, 0},
    {{"R(x,k)", "g", "b"}, false, 0, 0},       // a variable no code writes
    {{"R(x,y+k)", "g", "b"}, false, 0, 0},
    {{"y=y+1, R(x,y)", "g", "b"}, false, 0, 0},  // y itself written
    {{"a=0, for(i=0, i<3, i++, a=a+R(x,y-i)), a", "g", "b"}, false, 0, 0},
    {{"a=y, for(i=0, i<3, i++, a=a+1), R(x,a)", "g", "b"}, false, 0, 0},  // grows round the loop
    {{"a=if(r>9, y+1, 3), R(x,a)", "g", "b"}, false, 0, 0},
};
// clang-format on

RowReach Analyse(const testing::FilterCase& filter) {
  auto machine = std::make_unique<vm::Machine>();
  testing::Define(*machine);
  char errorText[vm::kErrorTextSize];
  const vm::ValueRef y = vm::FindNumVar(*machine, "y", errorText);
  EXPECT_NE(y, 0);
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(*machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
      << message;
  return AnalyseRowReach(*codes, StorageOf(y));
}

TEST(RowReach, BoundsTheRowsAFilterReadsOrRefuses) {
  for (const ReachCase& c : kCases) {
    const std::string name =
        std::string(c.filter.red) + " | " + c.filter.green + " | " + c.filter.blue;
    const RowReach reach = Analyse(c.filter);
    EXPECT_EQ(reach.bounded, c.bounded) << name;
    if (!c.bounded) continue;
    EXPECT_EQ(reach.above, c.above) << name;
    EXPECT_EQ(reach.below, c.below) << name;
  }
}

TEST(RowReach, WithoutAVariableYNothingIsBoundedButTheOwnPixel) {
  auto machine = std::make_unique<vm::Machine>();
  testing::Define(*machine);
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(*machine, {"R(x,y+1)", "255-g", "b"}, *codes, message), 0) << message;
  EXPECT_FALSE(AnalyseRowReach(*codes, -1).bounded);
  ASSERT_NE(CompileFilter(*machine, {"r", "255-g", "b"}, *codes, message), 0) << message;
  EXPECT_TRUE(AnalyseRowReach(*codes, -1).bounded);
}

}  // namespace
}  // namespace pixmuta::filter
