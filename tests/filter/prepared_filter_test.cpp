// The filter run evaluates its codes in their prepared form; here it is held against the
// pixel loop it replaced, which ran every channel of every pixel through RunCode.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "filter/byte_clamp.h"
#include "filter/compile_filter.h"
#include "filter/filter_pixel_reader.h"
#include "filter/run_variables.h"
#include "filter/selection_bounds.h"
#include "filter_run_cases.h"
#include "vm/error_text.h"
#include "vm/run_code.h"

namespace pixmuta::filter {
namespace {

using testing::Define;
using testing::ExpectSameMachine;
using testing::FilterCase;
using testing::Pattern;
using testing::RunOutcome;
using testing::RunWithThreads;

// The image and machine a filter leaves when each channel runs through RunCode.
RunOutcome ReferenceRun(const FilterCase& filter, int width, int height,
                        image::SelectionRect selection) {
  RunOutcome outcome;
  vm::Machine& machine = *outcome.machine;
  Define(machine);
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
      << message;
  machine.randState = 1;
  image::ImagePtr current = testing::MakeImage(width, height, Pattern);
  const image::ImagePtr backup = image::DuplicateImage(*current);
  const image::PixelRange range = SelectedRange(selection, width, height);
  RunVariables vars;
  ResolveRunVariables(machine, vars);
  *vars.width = width;
  *vars.height = height;
  *vars.left = range.left;
  *vars.right = range.right;
  *vars.top = range.top;
  *vars.bottom = range.bottom;
  FilterPixelReader reader(*backup);
  char errorText[vm::kErrorTextSize];
  for (int y = range.top; y <= range.bottom; ++y) {
    for (int x = range.left; x <= range.right; ++x) {
      const testing::Rgb before = testing::PixelAt(*backup, x, y);
      *vars.x = x;
      *vars.y = y;
      *vars.r = before.red;
      *vars.g = before.green;
      *vars.b = before.blue;
      std::uint8_t bytes[kChannelCount];
      for (int c = kRedChannel; c <= kBlueChannel; ++c) {
        vm::RunResult result;
        result.type = vm::kNumSlotTag;
        result.number = 0.0;
        const int ok = vm::RunCode(machine, (*codes)[c], &result, &reader, errorText);
        bytes[c] = ok ? Byte(result.number) : 0;
      }
      testing::SetPixel(*current, x, y, testing::Rgb{bytes[0], bytes[1], bytes[2]});
    }
  }
  outcome.bytes = current->bytes;
  return outcome;
}

// Codes of one step at the edges of the range where arithmetic is done at once, codes the
// prepared form hands to the reference, failures, texts, branches, loops and pixel reads.
const FilterCase kFilters[] = {
    {"r", "g", "b"},
    {"255-r", "x*y", "b/3"},
    {"r*1000000000", "g*10000000000", "b*100000000000000000"},  // 1e9, 1e10, 1e17
    {"r+1000000000000000000", "r+10000000000000000000", "0-10000000000000000000-g"},  // 1e18, 1e19
    {"x-1000000000000000000", "10000000000000000000-r", "y*-1000000000"},
    {"r/0.5", "g/0", "b/0.0000000000000000001"},  // small divisors: quotient checks
    {"r%0", "r%7", "2^r"},                        // remainder by zero, a power that overflows
    {"\"text\"", "g*1", "b+0"},                   // a text result gives 0
    {"x=r", "y+=g", "b++"},                       // the run's own variables changed
    {"max(r,g)", "min(r,g,b)", "abs(r-128)+floor(g/3)"},
    {"if(r>128, 255, 0)", "!(g<100)*200", "(r>=g)||(b==0)"},
    {"R(x-1,y)", "G(x+1,y-1)", "B(x,y+1)"},  // fail outside the image
    {testing::kEscapeLoop, "n", "u*10"},
    {"t=t+r, t", "push(g), fpop()", "rand()*255"},  // carried from pixel to pixel
    {"j=0, for(i=0, i<x, i++, j+=i), j", "while(j>3, j-=2)", "j"},
    {"label=fcvt(r,1), strlen(label)*20", "atof(label)", "strcmp(label, \"12\")+1"},
    {"define(\"q\", r), q", "defunc(\"m\", \"$1+1\"), g", "b"},
    // Straight-line codes, run a block of pixels at a time: a block where a pixel reads
    // outside, fails or leaves the fast range runs pixel by pixel.
    {"min(255, r*0.393+g*0.769+b*0.189)", "min(255, r*0.349+g*0.686+b*0.168)",
     "min(255, r*0.272+g*0.534+b*0.131)"},
    {"p=max(x-1,0), n=min(x+1,width-1), q=max(y-1,0), s=min(y+1,height-1), "
     "(R(p,q)+R(x,q)+R(n,q)+R(p,y)+R(x,y)+R(n,y)+R(p,s)+R(x,s)+R(n,s))/9",
     "(G(p,q)+G(x,q)+G(n,q)+G(p,y)+G(x,y)+G(n,y)+G(p,s)+G(x,s)+G(n,s))/9",
     "(B(p,q)+B(x,q)+B(n,q)+B(p,y)+B(x,y)+B(n,y)+B(p,s)+B(x,s)+B(n,s))/9"},
    {"(R(max(x-1,0),max(y-1,0))+R(x,max(y-1,0))+R(min(x+1,width-1),max(y-1,0))+r)/4",
     "(G(max(x-1,0),y)+G(min(x+1,width-1),y)+G(max(x-1,0),min(y+1,height-1)))/3",
     "(B(x,min(y+1,height-1))+B(min(x+1,width-1),min(y+1,height-1))+b)/3"},
    {"255*(r/255)^0.45", "255*(g/255)^2.2", "2^(b/10)"},
    {"R(x+0.9,y-0.5)", "G(-0.99,y)+G(x,-1)", "B(x,y)/(x-66)"},  // fractional, negative
    {"r/(x-70)*1000000000000000000*2", "k*10000000000+g", "t=e*r, t+b"},
    {"x=r, y=g, x+y", "y", "w*x"},
};

struct Geometry {
  int width, height;
  image::SelectionRect selection;
};

const Geometry kGeometries[] = {
    {7, 5, {0, 0, 0, 0}},
    {9, 8, {6, 1, 2, 6}},
    {520, 2, {0, 0, 0, 0}},  // more than two blocks a row
    {300, 3, {3, 1, 290, 2}},
};

TEST(PreparedFilter, LeavesWhatTheReferenceLoopLeaves) {
  for (const FilterCase& filter : kFilters) {
    for (const Geometry& geometry : kGeometries) {
      SCOPED_TRACE(std::string(filter.red) + " | " + filter.green + " | " + filter.blue + " on " +
                   std::to_string(geometry.width) + " x " + std::to_string(geometry.height));
      const RunOutcome expected =
          ReferenceRun(filter, geometry.width, geometry.height, geometry.selection);
      for (int threads : {1, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const RunOutcome actual =
            RunWithThreads(filter, threads, geometry.width, geometry.height, geometry.selection);
        EXPECT_EQ(actual.bytes, expected.bytes);
        ExpectSameMachine(*expected.machine, *actual.machine);
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::filter
