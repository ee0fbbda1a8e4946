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

// The gallery's Grey, Sharpen, Vignette and Fractal.
constexpr FilterCase kGrey = {"k=0.299*r+0.587*g+0.114*b", "k", "k"};
constexpr FilterCase kSharpen = {
    "m=max(x-1,0), n=min(x+1,width-1), o=max(y-1,0), p=min(y+1,height-1), "
    "5*r-R(m,y)-R(n,y)-R(x,o)-R(x,p)",
    "5*g-G(m,y)-G(n,y)-G(x,o)-G(x,p)", "5*b-B(m,y)-B(n,y)-B(x,o)-B(x,p)"};
constexpr FilterCase kVignette = {"k=1-((2*x/width-1)^2+(2*y/height-1)^2)*0.45, r*k", "g*k", "b*k"};
constexpr FilterCase kFractal = {
    "a=(x-width*0.62)/(height*0.42), c=(y-height/2)/(height*0.42), p=0, q=0, n=0, "
    "while(n<48 && p*p+q*q<4, let(t=p*p-q*q+a, q=2*p*q+c, p=t, n++)), if(n==48, 0, n*12)",
    "if(n==48, 0, n*5)", "if(n==48, 0, 80+n*4)"};

// Values computed in one expression and read by the next ones, where an instruction before
// their assignment may fail: in a pixel where nothing fails, nothing is read from before
// it. The failures forced at single pixels leave the next expressions reading what an
// earlier pixel, an earlier row or the run before left.
const FilterCase kSharedAcrossChannels[] = {
    kGrey,
    kSharpen,
    kVignette,
    kFractal,
    // a 3 x 3 box blur whose clamped positions red computes for all three
    {"m=max(x-1,0), n=min(x+1,width-1), o=max(y-1,0), p=min(y+1,height-1), "
     "(R(m,o)+R(x,o)+R(n,o)+R(m,y)+r+R(n,y)+R(m,p)+R(x,p)+R(n,p))/9",
     "(G(m,o)+G(x,o)+G(n,o)+G(m,y)+g+G(n,y)+G(m,p)+G(x,p)+G(n,p))/9",
     "(B(m,o)+B(x,o)+B(n,o)+B(m,y)+b+B(n,y)+B(m,p)+B(x,p)+B(n,p))/9"},
    // an overflow in the middle of one row
    {"k=(0.299*r+0.587*g+0.114*b)*exp((x==3&&y==2)*800)", "k", "k"},
    // at the first pixel of a row: green and blue read what the row before left
    {"k=r*exp((x==0&&y==4)*800), k", "k+1", "k+2"},
    // wherever r is 48
    {"k=100/(r-48), k", "k", "g+k"},
    // Sharpen with an overflow before m is written at the first pixel of a row
    {"m=max(x-1,0)*exp((x==0&&y==3)*800), n=min(x+1,width-1), o=max(y-1,0), "
     "p=min(y+1,height-1), 5*r-R(m,y)-R(n,y)-R(x,o)-R(x,p)",
     kSharpen.green, kSharpen.blue},
    // Fractal with an overflow before n is written at the first pixel of a row
    {"a=(x-width*0.62)/(height*0.42), c=(y-height/2)/(height*0.42)*exp((x==0&&y==5)*800), p=0, "
     "q=0, n=0, while(n<48 && p*p+q*q<4, let(t=p*p-q*q+a, q=2*p*q+c, p=t, n++)), "
     "if(n==48, 0, n*12)",
     kFractal.green, kFractal.blue},
    // green fails on the diagonal, where blue reads the pixel before's k; at 0, 0 the
    // value the machine had before the run
    {"r", "k=g/(x-y), k", "k"},
    // label is written in row 1 alone: the rows redone after it find it far back
    {"if(y==1, label=\"one\", \"no\"), k=1/(x-y+3), k", "g+k", "b"},
    // a text shared, not written at column 2 of each row
    {"label=fcvt(100/(x-2),2), strlen(label)", "atof(label)", "b"},
    // work slots and a loop variable shared
    {"j=0, for(i=0, i<x, i++, j=j+i), j=j/(y-3), j", "j", "i*9"},
};

// Carry a value from pixel to pixel whatever fails: kept serial.
const FilterCase kCarried[] = {
    {"s=if(x==left, 0, s)+r, s/(x-left+1)", "g", "b"},  // a running sum along the row
    {"t=t+r, t", "g", "b"},
    {"r", "w", "w=b"},
    {"for(i=0, i<x, i++, j=i*2), j", "g", "b"},
    {"rand()*255", "g", "b"},
};

// Reads the clock: kept serial, but two runs of it leave different texts in the work slots
// whenever a second ends between them, so it is not compared run against run.
const FilterCase kClock = {"strlen(gettime())", "g", "b"};

IndependenceAnalysis Analyse(const FilterCase& filter) {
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
  return AnalyseIndependence(*codes, perPixel);
}

bool Independent(const FilterCase& filter) { return Analyse(filter).independent; }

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

TEST(PixelIndependence, SharesTheRowsOfFiltersThatReadOnlyWhatTheirPixelWrote) {
  for (const FilterCase& filter : kIndependent) {
    EXPECT_TRUE(Analyse(filter).independentWhereNoneFails) << Describe(filter);
    EXPECT_EQ(Analyse(filter).failureSafeChannels, kAllChannels) << Describe(filter);
  }
  for (const FilterCase& filter : kSharedAcrossChannels) {
    const IndependenceAnalysis analysis = Analyse(filter);
    EXPECT_TRUE(analysis.independentWhereNoneFails) << Describe(filter);
    EXPECT_FALSE(analysis.independent) << Describe(filter);
    EXPECT_NE(analysis.failureSafeChannels, kAllChannels) << Describe(filter);
  }
  for (const FilterCase& filter : kCarried) {
    EXPECT_FALSE(Analyse(filter).independentWhereNoneFails) << Describe(filter);
    EXPECT_FALSE(Analyse(filter).independent) << Describe(filter);
  }
  EXPECT_FALSE(Analyse(kClock).independentWhereNoneFails);
}

TEST(PixelIndependence, TellsWhichChannelsMayFailWithoutHarm) {
  const struct {
    FilterCase filter;
    std::uint8_t safe;
  } cases[] = {
      {kGrey, 0b110},                       // only red's failures leave k unwritten
      {{"r", "k=g/(x-y), k", "k"}, 0b101},  // only green's
      // red's failures are safe while green's are not (green writes k after them), not both
      {{"k=r/x, k", "k=g/x, k", "k"}, 0b101},
      {{"k=r/x, k", "k=g/x, k", "b"}, 0b111},  // nothing reads k where it may be unwritten
      {kFractal, 0b110},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Analyse(c.filter).failureSafeChannels, c.safe) << Describe(c.filter);
  }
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
  filters.insert(filters.end(), std::begin(kSharedAcrossChannels), std::end(kSharedAcrossChannels));
  filters.insert(filters.end(), std::begin(kCarried), std::end(kCarried));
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

// Filters that share values across channels, with an overflow (exp of 800) forced where
// the condition F holds: nowhere, at single pixels at the ends of rows, along a column,
// along rows, on a diagonal.
const FilterCase kSharedTemplates[] = {
    {"k=(0.299*r+0.587*g+0.114*b)*exp((F)*800)", "k", "k"},
    {"m=max(x-1,0), n=min(x+1,width-1)*exp((F)*800), o=max(y-1,0), p=min(y+1,height-1), "
     "5*r-R(m,y)-R(n,y)-R(x,o)-R(x,p)",
     kSharpen.green, kSharpen.blue},
    {"m=max(x-1,0), n=min(x+1,width-1), o=max(y-1,0)*exp((F)*800), p=min(y+1,height-1), "
     "(R(m,o)+R(x,o)+R(n,o)+R(m,y)+r+R(n,y)+R(m,p)+R(x,p)+R(n,p))/9",
     "(G(m,o)+G(x,o)+G(n,o)+G(m,y)+g+G(n,y)+G(m,p)+G(x,p)+G(n,p))/9",
     "(B(m,o)+B(x,o)+B(n,o)+B(m,y)+b+B(n,y)+B(m,p)+B(x,p)+B(n,p))/9"},
    {"label=fcvt(r*exp((F)*800),1), strlen(label)*9", "atof(label)", "b"},
    {"r", "k=g*exp((F)*800), k", "k+b"},
    {"k=1-((2*x/width-1)^2+(2*y/height-1)^2*exp((F)*800))*0.45, r*k", "g*k", "b*k"},
};
const char* const kFailureConditions[] = {
    "0",      "x==left&&y==top+1", "x==right&&y==top", "x==left+1&&y==bottom", "x==left", "y%3==1",
    "x+y==7",
};

std::string WithCondition(const char* text, const char* condition) {
  std::string result = text;
  for (std::size_t at = result.find("(F)"); at != std::string::npos; at = result.find("(F)")) {
    result.replace(at, 3, std::string("(") + condition + ")");
  }
  return result;
}

TEST(ParallelRun, GivesTheSerialStateWhereverASharedValueFailsToBeWritten) {
  for (const FilterCase& filter : kSharedTemplates) {
    for (const char* condition : kFailureConditions) {
      const std::string red = WithCondition(filter.red, condition);
      const std::string green = WithCondition(filter.green, condition);
      const std::string blue = WithCondition(filter.blue, condition);
      const FilterCase generated = {red.c_str(), green.c_str(), blue.c_str()};
      ASSERT_TRUE(Analyse(generated).independentWhereNoneFails) << Describe(generated);
      for (const Geometry& geometry : kGeometries) {
        SCOPED_TRACE(Describe(generated) + " on " + std::to_string(geometry.width) + " x " +
                     std::to_string(geometry.height));
        const RunOutcome serial =
            RunWithThreads(generated, 1, geometry.width, geometry.height, geometry.selection);
        for (int threads : {2, 3, 16}) {
          SCOPED_TRACE(std::to_string(threads) + " threads");
          const RunOutcome parallel = RunWithThreads(generated, threads, geometry.width,
                                                     geometry.height, geometry.selection);
          EXPECT_EQ(parallel.bytes, serial.bytes);
          EXPECT_EQ(parallel.texts, serial.texts);
          ExpectSameMachine(*serial.machine, *parallel.machine);
        }
      }
    }
  }
}

void ExpectStopEndsEveryWorker(const FilterCase& filter) {
  SCOPED_TRACE(Describe(filter));
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  DocumentState document;
  document.current = MakeImage(40, 40, Pattern);
  document.backup = image::DuplicateImage(*document.current);
  const std::vector<std::uint8_t> original = document.current->bytes;
  auto codes = std::make_unique<FilterCodes>();
  char message[kCompileMessageSize] = {};
  ASSERT_NE(CompileFilter(*machine, {filter.red, filter.green, filter.blue}, *codes, message), 0);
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

TEST(ParallelRun, StopEndsEveryWorkerAndNothingIsWrittenAfterIt) {
  ExpectStopEndsEveryWorker({"for(i=0, i<20000, i++, 255-r)", "g", "b"});
  // With a row to be evaluated again in order once the others are done.
  ExpectStopEndsEveryWorker(
      {"k=for(i=0, i<20000, i++, 255-r)*exp((x==5&&y==30)*800), k", "k", "g"});
  // With a value carried along each row.
  ExpectStopEndsEveryWorker({"s=if(x==0, r, (s*3+r)/4), s", "for(i=0, i<20000, i++, 255-g)", "b"});
}

}  // namespace
}  // namespace pixmuta::filter
