// The block form and the in-place pixel reads against the reference loop: three codes run
// pixel after pixel through RunCode on one copy of a machine, and on another copy a block
// at a time (falling back, as the filter row does, to the prepared codes pixel by pixel for
// a block the block form refuses), must agree in every value and in the whole machine.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "differential_machine.h"
#include "lang/compiler.h"
#include "machine_difference.h"
#include "rows_pixel_reader.h"
#include "seeded_random.h"
#include "vm/block_code.h"
#include "vm/error_text.h"
#include "vm/name_tables.h"
#include "vm/prepared_code.h"
#include "vm/run_code.h"

namespace pixmuta::vm::test {
namespace {

// How a row ran: every block as a block, some pixel by pixel, or no block form at all.
enum class Path { kBlock, kPixels, kNoBlock };

struct BlockCase {
  const char* red;
  const char* green;
  const char* blue;
  Path first;
};

const BlockCase kCases[] = {
    {"255-r", "255-g", "255-b", Path::kBlock},
    {"min(255, r*0.393+g*0.769+b*0.189)", "min(255, r*0.349+g*0.686+b*0.168)",
     "min(255, r*0.272+g*0.534+b*0.131)", Path::kBlock},
    {"255*(r/255)^0.45", "255*(g/255)^2.2", "(b/255)^0+0^(b/255)", Path::kBlock},
    // 3 x 3 means with clamped positions: computed in red and reused, or in each channel.
    {"p=max(x-1,0), n=min(x+1,width-1), q=max(y-1,0), s=min(y+1,height-1), "
     "(R(p,q)+R(x,q)+R(n,q)+R(p,y)+R(x,y)+R(n,y)+R(p,s)+R(x,s)+R(n,s))/9",
     "(G(p,q)+G(x,q)+G(n,q)+G(p,y)+G(x,y)+G(n,y)+G(p,s)+G(x,s)+G(n,s))/9",
     "(B(p,q)+B(x,q)+B(n,q)+B(p,y)+B(x,y)+B(n,y)+B(p,s)+B(x,s)+B(n,s))/9", Path::kBlock},
    {"p=max(x-1,0), n=min(x+1,width-1), (R(p,y)+R(n,y)+r)/3",
     "p=max(x-1,0), n=min(x+1,width-1), (G(p,y)+G(n,y)+g)/3",
     "q=max(y-1,0), s=min(y+1,height-1), (B(x,q)+B(x,s)+b)/3", Path::kBlock},
    {"R(x,y)-r", "G(x+0.9,y-0.5)", "B(-0.99,y+0.99)", Path::kBlock},
    {"R(max(x-1,0),min(y+1,height-1))", "G(width-1,0)", "B(0,height-1)", Path::kBlock},
    {"R(x-1,y)", "G(x,y)", "B(x,y)", Path::kPixels},  // outside at the left edge
    {"R(x+1,y)", "G(x,y-1)", "B(x,y)", Path::kPixels},
    {"R(x,notnum)", "G(notnum,y)", "B(x,y)", Path::kPixels},
    {"R(-1,y)", "G(x,huge)", "B(x,-huge)", Path::kPixels},
    {"r/(x-3)", "g/(x-2)", "b", Path::kPixels},     // a failure at one pixel
    {"r/0.5", "g%0", "b%7", Path::kPixels},
    {"2^r", "(0-r)^2", "r^-1", Path::kPixels},
    {"huge+r", "big*2", "r+1000000000000000000", Path::kPixels},
    {"max(r,notnum)", "min(notnum,g)", "abs(negzero)+floor(0-b/3)", Path::kBlock},
    {"(r>g)+(r>=g)+(r<b)", "(g<=b)+(g==b)+(r!=b)", "(r&&notnum)+(0||b)+!r", Path::kBlock},
    {"-r+1", "x=r", "y=b, x+y", Path::kBlock},  // the pixel's own variables changed
    {"t=r, t+=g, t-=1, t*=2, t/=3", "u=0, u++, ++u, u--, --u, u+g", "t+u", Path::kBlock},
    {"i=0, i++, i", "j=3, j", "i+j", Path::kBlock},
    {"k+=r", "g", "b", Path::kNoBlock},  // carried from the pixel before
    {"g", "t", "t=b", Path::kNoBlock},   // read in green, written in blue
    {"if(r>128, 255, 0)", "g", "b", Path::kNoBlock},
    {"strlen(name)", "g", "b", Path::kNoBlock},
    {"\"text\"", "g", "b", Path::kNoBlock},
};

double* Variable(Machine& machine, const char* name) {
  char errorText[kErrorTextSize];
  return &machine.numVars[IndexOf(FindNumVar(machine, name, errorText))].value;
}

void SetPixel(Machine& machine, int x, int y) {
  *Variable(machine, "x") = x;
  *Variable(machine, "y") = y;
  *Variable(machine, "r") = RowsByte(x, y, 2);
  *Variable(machine, "g") = RowsByte(x, y, 1);
  *Variable(machine, "b") = RowsByte(x, y, 0);
}

std::string Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return std::to_string(bits);
}

struct Values {
  int ok[3];
  double number[3];
};

// What the filter row takes a code's value to be: the number RunCode gives, 0 when the
// code fails.
std::string Describe(const Values& v) {
  std::string text;
  for (int c = 0; c < 3; ++c) text += std::to_string(v.ok[c]) + ":" + Bits(v.number[c]) + " ";
  return text;
}

struct Runs {
  std::unique_ptr<Machine> reference = std::make_unique<Machine>();
  std::unique_ptr<Machine> blocks = std::make_unique<Machine>();
  std::vector<std::unique_ptr<ExecCode>> codes;
  PreparedCode prepared[3];
  std::unique_ptr<BlockCode> block = std::make_unique<BlockCode>();
  RowsPixelReader reader;
};

// One row of the reference loop and of the block form, and how the row ran.
Path RunRow(Runs& runs, int y, std::string& mismatch) {
  Machine& a = *runs.reference;
  Machine& b = *runs.blocks;
  const PreparedCode* channels[3] = {&runs.prepared[0], &runs.prepared[1], &runs.prepared[2]};
  double* inputs[5] = {Variable(b, "x"), Variable(b, "y"), Variable(b, "r"), Variable(b, "g"),
                       Variable(b, "b")};
  BlockCode& block = *runs.block;
  PrepareBlock(channels, 3, inputs, 5, block);
  Path first = block.usable ? Path::kBlock : Path::kNoBlock;
  char errorText[kErrorTextSize];
  for (int left = 0; left < kRowsWidth && mismatch.empty(); left += kBlockWidth) {
    const int count = std::min(kBlockWidth, kRowsWidth - left);
    std::vector<Values> expected(count);
    for (int i = 0; i < count; ++i) {
      SetPixel(a, left + i, y);
      for (int c = 0; c < 3; ++c) {
        RunResult result;
        result.number = 0;
        expected[i].ok[c] = RunCode(a, *runs.codes[c], &result, &runs.reader, errorText);
        expected[i].number[c] = expected[i].ok[c] ? result.number : 0.0;
      }
    }
    std::vector<Values> actual(count);
    bool done = false;
    if (block.usable) {
      const auto before = std::make_unique<Machine>(b);
      for (int i = 0; i < count; ++i) {
        InputLane(block, 0)[i] = left + i;
        InputLane(block, 1)[i] = y;
        for (int c = 0; c < 3; ++c) InputLane(block, 2 + c)[i] = RowsByte(left + i, y, 2 - c);
      }
      done = RunBlock(block, count, runs.reader.Rows());
      if (done) {
        for (int i = 0; i < count; ++i) {
          for (int c = 0; c < 3; ++c) {
            actual[i].ok[c] = 1;
            actual[i].number[c] = ResultLane(block, c)[i];
          }
        }
      } else {
        const std::string changed = MachineDifference(*before, b);
        if (!changed.empty()) mismatch = "a refused block changed the machine:\n" + changed;
        first = Path::kPixels;
      }
    }
    if (!done) {
      for (int i = 0; i < count; ++i) {
        SetPixel(b, left + i, y);
        for (int c = 0; c < 3; ++c) {
          double number = 0.0;
          actual[i].ok[c] = RunPreparedNumber(runs.prepared[c], &runs.reader, number, errorText);
          actual[i].number[c] = actual[i].ok[c] ? number : 0.0;
        }
      }
    }
    for (int i = 0; i < count && mismatch.empty(); ++i) {
      if (Describe(expected[i]) != Describe(actual[i])) {
        mismatch = "pixel " + std::to_string(left + i) + ": " + Describe(expected[i]) +
                   "expected, " + Describe(actual[i]) + "given";
      }
    }
    if (mismatch.empty()) mismatch = MachineDifference(a, b);
  }
  return first;
}

TEST(BlockCode, RunsRowsAsThePixelLoopDoes) {
  for (const BlockCase& test : kCases) {
    for (std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(std::string(test.red) + " | " + test.green + " | " + test.blue + ", seed " +
                   std::to_string(seed));
      Runs runs;
      SeededRandom random(seed);
      StartMachine(*runs.reference, random);
      SetPixelVariables(*runs.reference, 0);
      *Variable(*runs.reference, "width") = kRowsWidth;
      *Variable(*runs.reference, "height") = kRowsHeight;
      for (const char* text : {test.red, test.green, test.blue}) {
        runs.codes.push_back(std::make_unique<ExecCode>());
        char errorText[kErrorTextSize] = {};
        ASSERT_EQ(lang::CompileExpression(*runs.reference, text, *runs.codes.back(), errorText), 1)
            << errorText;
      }
      *runs.blocks = *runs.reference;
      for (int c = 0; c < 3; ++c) PrepareCode(*runs.blocks, *runs.codes[c], runs.prepared[c]);
      for (int y = 0; y < kRowsHeight; ++y) {
        std::string mismatch;
        const Path first = RunRow(runs, y, mismatch);
        EXPECT_EQ(mismatch, "") << "row " << y;
        if (y == 1) {
          EXPECT_EQ(static_cast<int>(first), static_cast<int>(test.first));
        }
      }
    }
  }
}

// R, G and B at positions inside, at the edges, outside, fractional, negative and NaN: the
// prepared executor reads the rows in place and must answer as the reader's Read does.
TEST(BlockCode, PixelReadsInPlaceGiveWhatTheReaderGives) {
  const char* const kReads[] = {
      "R(0,0)",        "G(69,2)",       "B(70,0)",         "R(0,3)",         "G(-1,0)",
      "B(0,-1)",       "R(-0.99,-0.5)", "G(69.99,2.99)",   "B(notnum,0)",    "R(0,notnum)",
      "G(huge,1)",     "B(1,0-huge)",   "R(x+0.5,y+0.5)",  "G(negzero,1)",   "B(10000000000,1)",
      "R(1/0.5,1)",    "R(2,1)+G(3,1)",  "B(x,y)*0+R(-1,1)",
  };
  for (const char* text : kReads) {
    SCOPED_TRACE(text);
    auto start = std::make_unique<Machine>();
    SeededRandom random(7);
    StartMachine(*start, random);
    SetPixelVariables(*start, 5);
    auto code = std::make_unique<ExecCode>();
    char errorText[kErrorTextSize] = {};
    ASSERT_EQ(lang::CompileExpression(*start, text, *code, errorText), 1) << errorText;
    RowsPixelReader reader;
    auto expected = std::make_unique<Machine>(*start);
    auto actual = std::make_unique<Machine>(*start);
    RunResult expectedResult;
    RunResult actualResult;
    char expectedText[kErrorTextSize] = "untouched";
    char actualText[kErrorTextSize] = "untouched";
    const int expectedOk = RunCode(*expected, *code, &expectedResult, &reader, expectedText);
    PreparedCode prepared;
    PrepareCode(*actual, *code, prepared);
    const int actualOk = RunPrepared(prepared, &actualResult, &reader, actualText);
    EXPECT_EQ(actualOk, expectedOk);
    EXPECT_STREQ(actualText, expectedText);
    EXPECT_EQ(ResultDifference(expectedResult, actualResult), "");
    EXPECT_EQ(MachineDifference(*expected, *actual), "");
  }
}

}  // namespace
}  // namespace pixmuta::vm::test
