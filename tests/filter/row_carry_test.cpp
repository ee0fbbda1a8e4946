// Filters that carry a value along each row from the row's first pixel: which of them the
// analysis finds independent row by row, and their runs on several threads against the
// serial run (image, failures, progress texts and the machine left after the run).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "filter/compile_filter.h"
#include "filter/pixel_independence.h"
#include "filter_run_cases.h"
#include "vm/name_tables.h"

namespace pixmuta::filter {
namespace {

using testing::Define;
using testing::ExpectSameMachine;
using testing::FilterCase;
using testing::RunOutcome;
using testing::RunWithThreads;

// What the analysis gives: kSerial, or the channels whose failures leave the rows
// independent (the rows where another channel fails are evaluated again in order).
constexpr int kSerial = -1;
constexpr int kAll = kAllChannels;

struct RowCase {
  FilterCase filter;
  int atColumn0;  // when the selection starts at column 0
  int atColumn3;  // when it starts at column 3
};

const RowCase kRowCases[] = {
    // running averages along the row, each channel its own
    {{"s=if(x==0, r, (s*3+r)/4)", "t=if(x==0, g, (t*3+g)/4)", "u=if(x==0, b, (u*3+b)/4)"},
     kAll,
     kSerial},
    {{"s=if(x==left, r, (s*3+r)/4)", "t=if(x==left, g, (t*3+g)/4)", "u=if(x==left, b, (u*3+b)/4)"},
     kAll,
     kAll},
    // a running sum from the left edge, read by the other channels; + may overflow before
    // s is written
    {{"s=if(x==left, 0, s)+r, s/(x-left+1)", "s%256", "g+s%7"}, 0b110, 0b110},
    // a condition on storage the run never writes: k is 1.5
    {{"s=if(x==left && k>1, r, s+1), s", "g", "b"}, kAll, kAll},
    {{"s=if(x==left && k<1, r, s+1), s", "g", "b"}, kSerial, kSerial},
    // overflows in the middle of some rows leave s as the pixel before had it
    {{"s=if(x==left, r, s*exp((x==left+2 && y%2==0)*800)+1), s", "g", "s"}, kAll, kAll},
    // the first pixel fails before it writes s in row 2, and reads the row before's
    {{"s=if(x==left, r*exp((y==2)*800), (s*3+r)/4), s", "g", "b"}, 0b110, 0b110},
    // a text carried along the row, too long after some hundred pixels
    {{"label=if(x==left, fcvt(r,0), label+\"ab\"), strlen(label)", "atof(label)", "b"},
     0b110,
     0b110},
    // written in green at the first pixel, read by red at the next
    {{"r+if(x==left, 0, s)", "s=if(x==left, g, s+1), g", "b"}, kAll, kAll},
    // ... and by red at the first, which reads the row before's
    {{"r+s", "s=if(x==left, g, s+1), g", "b"}, kSerial, kSerial},
    // a loop in another channel, which the step limit may end anywhere
    {{"s=if(x==0, r, (s*3+r)/4), s", "for(i=0, i<20000, i++, 255-g)", "b"}, kAll, kSerial},
    // never set again
    {{"t=t+r, t", "g", "b"}, kSerial, kSerial},
    // set at the second pixel of the row, read at the first
    {{"s=if(x==left+1, r, (s*3+r)/4)", "g", "b"}, kSerial, kSerial},
    // set where the pixel's value says, not at a fixed place
    {{"s=if(r>100, r, s), s", "g", "b"}, kSerial, kSerial},
    {{"s=if(y==0, r, s+1), s", "g", "b"}, kSerial, kSerial},
    // t is set at the second pixel only
    {{"s=if(x==left, r, s), t=if(x==left+1, g, t), s+t", "g", "b"}, kSerial, kSerial},
    {{"s=if(x==left, rand()*255, s), s", "g", "b"}, kSerial, kSerial},
};

int RowsIndependentFrom(const FilterCase& filter, int firstX) {
  auto machine = std::make_unique<vm::Machine>();
  Define(*machine);
  char errorText[vm::kErrorTextSize];
  StorageSet perPixel;
  for (const char* name : {"x", "y", "r", "g", "b"}) {
    perPixel.set(StorageOf(vm::FindNumVar(*machine, name, errorText)));
  }
  // The run assigns left before it analyses the codes.
  machine->numVars[vm::IndexOf(vm::FindNumVar(*machine, "left", errorText))].value = firstX;
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(*machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
      << message;
  const IndependenceAnalysis pixels = AnalyseIndependence(*codes, perPixel);
  EXPECT_FALSE(pixels.independentWhereNoneFails);
  const RowAnalysis rows = AnalyseRows(*codes, pixels, perPixel, *machine,
                                       StorageOf(vm::FindNumVar(*machine, "x", errorText)), firstX);
  return rows.independentWhereNoneFails ? rows.failureSafeChannels : kSerial;
}

std::string Describe(const FilterCase& filter) {
  return std::string(filter.red) + " | " + filter.green + " | " + filter.blue;
}

TEST(RowCarry, FindsTheRowsIndependentWhereTheFirstPixelWritesWhatTheRowCarries) {
  for (const RowCase& c : kRowCases) {
    EXPECT_EQ(RowsIndependentFrom(c.filter, 0), c.atColumn0) << Describe(c.filter);
    EXPECT_EQ(RowsIndependentFrom(c.filter, 3), c.atColumn3) << Describe(c.filter);
  }
}

struct Geometry {
  int width, height;
  image::SelectionRect selection;
};

const Geometry kGeometries[] = {
    {9, 11, {0, 0, 0, 0}}, {5, 1, {0, 0, 0, 0}},   {14, 13, {11, 2, 3, 9}},  // columns 3 to 11
    {20, 9, {0, 1, 7, 8}},                                                   // columns 0 to 7
    {1, 23, {0, 0, 0, 0}}, {130, 6, {0, 0, 0, 0}},  // the text outgrows 200 bytes within a row
};

void ExpectSameOutcome(const RunOutcome& serial, const RunOutcome& parallel) {
  EXPECT_EQ(parallel.bytes, serial.bytes);
  EXPECT_EQ(parallel.texts, serial.texts);
  EXPECT_EQ(parallel.failures.pixels, serial.failures.pixels);
  EXPECT_EQ(parallel.failures.x, serial.failures.x);
  EXPECT_EQ(parallel.failures.y, serial.failures.y);
  EXPECT_EQ(parallel.failures.channel, serial.failures.channel);
  EXPECT_EQ(parallel.failures.message, serial.failures.message);
  ExpectSameMachine(*serial.machine, *parallel.machine);
}

TEST(RowCarry, GivesTheSerialImageFailuresAndMachineAtEveryThreadCount) {
  for (const RowCase& c : kRowCases) {
    for (const Geometry& geometry : kGeometries) {
      SCOPED_TRACE(Describe(c.filter) + " on " + std::to_string(geometry.width) + " x " +
                   std::to_string(geometry.height));
      const RunOutcome serial =
          RunWithThreads(c.filter, 1, geometry.width, geometry.height, geometry.selection);
      for (int threads : {2, 3, 16}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const RunOutcome parallel =
            RunWithThreads(c.filter, threads, geometry.width, geometry.height, geometry.selection);
        ExpectSameOutcome(serial, parallel);
      }
    }
  }
}

// Values carried along rows, set again where RESET holds, with an overflow (exp of 800)
// forced where F holds.
const FilterCase kCarriedTemplates[] = {
    {"s=if(RESET, r*exp((F)*800), (s*3+r)/4)", "t=if(RESET, g, (t*3+g)/4)",
     "u=if(RESET, b, (u*3+b)/4)"},
    {"r+if(RESET, 0, s)", "s=if(RESET, g, s*exp((F)*800)+1), g", "s%256"},
    {"label=if(RESET, fcvt(r,0), label+\"ab\"), strlen(label)", "atof(label)*exp((F)*800)", "b"},
    {"j=if(RESET, 0, j+1), for(i=0, i<j%4, i++, h=i*exp((F)*800)), h", "j", "i*9"},
};
const char* const kResetConditions[] = {
    "x==left", "x==0", "x==left+1", "y==top", "x==right", "x==left && k>1", "1", "0",
};
const char* const kFailureConditions[] = {
    "0", "x==left&&y==top+1", "x==left+2", "y%3==1", "x+y==7",
};

std::string Substituted(std::string text, const char* reset, const char* failure) {
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"RESET", reset},
                                    std::pair<std::string, std::string>{"(F)", failure}}) {
    const std::string replacement = name == "(F)" ? "(" + value + ")" : value;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
      text.replace(at, name.size(), replacement);
    }
  }
  return text;
}

TEST(RowCarry, GivesTheSerialStateWhereverTheRowsStartAgainAndFail) {
  for (const FilterCase& filter : kCarriedTemplates) {
    for (const char* reset : kResetConditions) {
      for (const char* failure : kFailureConditions) {
        const std::string red = Substituted(filter.red, reset, failure);
        const std::string green = Substituted(filter.green, reset, failure);
        const std::string blue = Substituted(filter.blue, reset, failure);
        const FilterCase generated = {red.c_str(), green.c_str(), blue.c_str()};
        for (const Geometry& geometry : {kGeometries[0], kGeometries[2], kGeometries[5]}) {
          SCOPED_TRACE(Describe(generated) + " on " + std::to_string(geometry.width) + " x " +
                       std::to_string(geometry.height));
          const RunOutcome serial =
              RunWithThreads(generated, 1, geometry.width, geometry.height, geometry.selection);
          for (int threads : {3, 16}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const RunOutcome parallel = RunWithThreads(generated, threads, geometry.width,
                                                       geometry.height, geometry.selection);
            ExpectSameOutcome(serial, parallel);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pixmuta::filter
