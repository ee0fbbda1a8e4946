// Filter runs on several threads against the serial run: the image, the machine left
// after the run and the progress texts, and which filters the analysis keeps serial.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/filter_run.h"
#include "filter/pixel_independence.h"
#include "filter_run_cases.h"
#include "lang/predefined_variables.h"
#include "recording_windows.h"
#include "test_image.h"
#include "vm/name_tables.h"

namespace pixmuta::filter {
namespace {

using testing::Define;
using testing::ExpectSameMachine;
using testing::FilterCase;
using testing::kEscapeLoop;
using testing::MakeImage;
using testing::Pattern;
using testing::RecordingWindows;
using testing::RunOutcome;
using testing::RunWithThreads;

// Each pixel reads nothing it has not written itself, besides x, y, r, g, b and storage
// the run never writes.
const FilterCase kIndependent[] = {
    {"r", "g", "b"},
    {"255-r", "255-g", "255-b"},
    {"(R(x-1,y)+R(x+1,y)+r)/3", "(G(x-1,y)+G(x+1,y)+g)/3", "(B(x-1,y)+B(x+1,y)+b)/3"},
    {kEscapeLoop, "g", "b"},
    {"if(r>128, 255, 0)", "x*width+y", "left+right+top+bottom+height"},
    {"a=r", "a+1", "a*2"},                // written in every pixel before any failure
    {"k*r", "k+g", "b"},                  // k is read only
    {"if(x==3, t=r+y, 0), 7", "g", "b"},  // t written in some pixels only
    {"e=R(x+1,y), e", "g", "b"},          // fails at the right edge, e stays
    {"label=\"\", label=fcvt(r*3,1), strlen(label)*9", "atof(label)", "b"},
    {"if(y==1, label=\"one\", \"no\"), r", "g", "b"},  // label written in one row only
    {"j=0, for(i=0, i<x, i++, j=j+i), j", "j", "b"},
    {"r", "width=g, 0", "width"},      // width written before blue reads it
    {"x=x+1, y=y*2, x", "y", "r=3"},   // the run's own variables written
    {"1/0", "sqrt(0-1)", "\"text\""},  // failures and a string result
};

// Each carries something from pixel to pixel, or may.
const FilterCase kSerial[] = {
    {"t=t+r, t", "g", "b"},                      // read before written
    {"a=x*10", "a+1", "a+2"},                    // * may fail before a is written
    {"for(i=0, i<x, i++, j=i*2), j", "g", "b"},  // j is not written where x is 0
    {"t=R(x-1,y), t", "t", "b"},                 // R fails at the left edge: green reads t stale
    {"r", "w", "w=b"},                           // written by blue, read by the next pixel's green
    {"rand()*255", "g", "b"},
    {"srand(x), r", "g", "b"},
    {"push(r), fpop()", "g", "b"},
    {"define(\"q\", r), q", "g", "b"},
    {"defunc(\"m\", \"1\"), r", "g", "b"},
    {"r", "width", "width=b, 0"},                     // width is assigned only once per run
    {"if(y==1, label=\"one\", label), r", "g", "b"},  // label read where not written
    {"for(i=0, i<3, i++, h=h+1), h", "g", "b"},
};

// Reads the clock: kept serial, but two runs of it leave different texts in the work slots
// whenever a second ends between them, so it is not compared run against run.
const FilterCase kClock = {"strlen(gettime())", "g", "b"};

bool Independent(const FilterCase& filter) {
  auto machine = std::make_unique<vm::Machine>();
  Define(*machine);
  // The run defines x .. b before analysing; the predefined variables include them.
  StorageSet perPixel;
  char errorText[vm::kErrorTextSize];
  for (const char* name : {"x", "y", "r", "g", "b"}) {
    const vm::ValueRef ref = vm::FindNumVar(*machine, name, errorText);
    EXPECT_NE(ref, 0) << name;
    perPixel.set(StorageOf(ref));
  }
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(*machine, {filter.red, filter.green, filter.blue}, *codes, message), 0)
      << message;
  return AnalyseIndependence(*codes, perPixel).independent;
}

std::string Describe(const FilterCase& filter) {
  return std::string(filter.red) + " | " + filter.green + " | " + filter.blue;
}

TEST(PixelIndependence, KeepsSerialWhatCarriesFromPixelToPixel) {
  for (const FilterCase& filter : kIndependent) {
    EXPECT_TRUE(Independent(filter)) << Describe(filter);
  }
  for (const FilterCase& filter : kSerial) {
    EXPECT_FALSE(Independent(filter)) << Describe(filter);
  }
  EXPECT_FALSE(Independent(kClock)) << Describe(kClock);
}

struct Geometry {
  int width, height;
  image::SelectionRect selection;
};

// Row counts that no thread count divides evenly, a single row, a selection.
const Geometry kGeometries[] = {
    {9, 11, {0, 0, 0, 0}},
    {5, 1, {0, 0, 0, 0}},
    {14, 13, {11, 2, 3, 9}},
    {1, 23, {0, 0, 0, 0}},
};

TEST(ParallelRun, GivesTheSerialImageMachineAndProgressAtEveryThreadCount) {
  std::vector<FilterCase> filters(std::begin(kIndependent), std::end(kIndependent));
  filters.insert(filters.end(), std::begin(kSerial), std::end(kSerial));
  for (const FilterCase& filter : filters) {
    for (const Geometry& geometry : kGeometries) {
      SCOPED_TRACE(Describe(filter) + " on " + std::to_string(geometry.width) + " x " +
                   std::to_string(geometry.height));
      const RunOutcome serial =
          RunWithThreads(filter, 1, geometry.width, geometry.height, geometry.selection);
      for (int threads : {2, 3, 16}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const RunOutcome parallel =
            RunWithThreads(filter, threads, geometry.width, geometry.height, geometry.selection);
        EXPECT_EQ(parallel.bytes, serial.bytes);
        EXPECT_EQ(parallel.texts, serial.texts);
        ExpectSameMachine(*serial.machine, *parallel.machine);
      }
    }
  }
}

TEST(ParallelRun, StopEndsEveryWorkerAndNothingIsWrittenAfterIt) {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  DocumentState document;
  document.current = MakeImage(40, 40, Pattern);
  document.backup = image::DuplicateImage(*document.current);
  const std::vector<std::uint8_t> original = document.current->bytes;
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(*machine, {"for(i=0, i<20000, i++, 255-r)", "g", "b"}, *codes, message),
            0);
  RecordingWindows windows;
  FilterRunner runner(document, *machine, windows, 4);
  ASSERT_TRUE(runner.Start(*codes));
  windows.WaitForStatusCount(1);
  EXPECT_TRUE(runner.Stop());
  EXPECT_FALSE(document.running.load());
  EXPECT_FALSE(document.modified.load());
  const std::vector<std::uint8_t> atStop = document.current->bytes;
  EXPECT_NE(atStop, original);  // the rows done so far are written
  // A worker still going would go on writing the rows after the stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(document.current->bytes, atStop);
  const std::vector<std::string> texts = windows.statusTexts();
  EXPECT_LT(texts.size(), 40u);
  for (const std::string& text : texts) EXPECT_NE(text, "変換しました");
  EXPECT_TRUE(UndoFilter(document));
  EXPECT_EQ(document.current->bytes, original);
}

}  // namespace
}  // namespace pixmuta::filter
