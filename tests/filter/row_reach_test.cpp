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
    // Positions kept inside the image.
    {{"R(x,max(y-1,0))", "G(x,min(y+1,height-1))", "B(x,min(y+2,bottom))"}, true, 1, 2},
    {{"o=max(y-1,top), p=min(y+1,height-1), R(x,o)+R(x,p)", "g", "b"}, true, 1, 1},
    {{"R(x,max(y-1,9))", "g", "b"}, true, 1, 9},
    {{"R(x,max(y-1,300))", "g", "b"}, false, 0, 0},      // row 300 for every row above it
    {{"R(x,min(y+1,5))", "g", "b"}, false, 0, 0},        // row 5 for every row below it
    {{"R(x,min(y+1,height-9))", "g", "b"}, true, 8, 1},  // height-9 is never 9 rows above
    {{"R(x,max(y,height))", "g", "b"}, false, 0, 0},
};
// clang-format on

RowReach Analyse(const testing::FilterCase& filter) {
  auto machine = std::make_unique<vm::Machine>();
  testing::Define(*machine);
  char errorText[vm::kErrorTextSize];
  RowVariables rows;
  const auto storage = [&](const char* name) {
    const vm::ValueRef ref = vm::FindNumVar(*machine, name, errorText);
    EXPECT_NE(ref, 0) << name;
    return StorageOf(ref);
  };
  rows.y = storage("y");
  rows.height = storage("height");
  rows.top = storage("top");
  rows.bottom = storage("bottom");
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(*machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
      << message;
  return AnalyseRowReach(*codes, rows);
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

// Sums and differences, max and min of the run's own variables and small constants cannot
// fail, so what the red code computes from them the green and blue codes may read in every
// pixel; without the run's variables named, the analysis cannot tell.
TEST(PixelIndependence, SumsOfTheRunsVariablesCannotFail) {
  const testing::FilterCase cases[] = {
      {"l=x-1, R(l,y)", "l", "b"},
      {"l=max(x-1,0), m=min(x+1,width-1), o=max(y-1,top), p=min(y+1,height-1), R(l,o)", "G(m,p)+l",
       "B(x,o)+p"},
  };
  // A variable no code writes but the run does not set either may hold anything.
  const testing::FilterCase unbounded = {"l=x-k, R(l,y)", "l", "b"};
  for (const testing::FilterCase& filter : cases) {
    auto machine = std::make_unique<vm::Machine>();
    testing::Define(*machine);
    char errorText[vm::kErrorTextSize];
    StorageSet perPixel;
    StorageSet small;
    for (const char* name : {"x", "y", "r", "g", "b"}) {
      perPixel.set(StorageOf(vm::FindNumVar(*machine, name, errorText)));
    }
    for (const char* name : {"x", "y", "width", "height", "left", "right", "top", "bottom"}) {
      small.set(StorageOf(vm::FindNumVar(*machine, name, errorText)));
    }
    auto codes = std::make_unique<FilterCodes>();
    char message[kCompileMessageSize] = {};
    ASSERT_NE(CompileFilter(*machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
        << message;
    EXPECT_FALSE(AnalyseIndependence(*codes, perPixel).independent) << filter.red;
    EXPECT_TRUE(AnalyseIndependence(*codes, perPixel, small).independent) << filter.red;
    ASSERT_NE(
        CompileFilter(*machine, {unbounded.red, unbounded.green, unbounded.blue}, *codes, message),
        0);
    EXPECT_FALSE(AnalyseIndependence(*codes, perPixel, small).independent);
  }
}

TEST(RowReach, WithoutAVariableYNothingIsBoundedButTheOwnPixel) {
  auto machine = std::make_unique<vm::Machine>();
  testing::Define(*machine);
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(*machine, {"R(x,y+1)", "255-g", "b"}, *codes, message), 0) << message;
  EXPECT_FALSE(AnalyseRowReach(*codes, RowVariables{}).bounded);
  ASSERT_NE(CompileFilter(*machine, {"r", "255-g", "b"}, *codes, message), 0) << message;
  EXPECT_TRUE(AnalyseRowReach(*codes, RowVariables{}).bounded);
}

}  // namespace
}  // namespace pixmuta::filter
