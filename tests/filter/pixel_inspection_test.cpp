#include "filter/pixel_inspection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "filter/byte_clamp.h"
#include "filter/compile_filter.h"
#include "filter_run_cases.h"
#include "image/pixel_view.h"
#include "test_image.h"
#include "vm/name_tables.h"

namespace pixmuta::filter {
namespace {

using testing::FilterCase;
using testing::MakeImage;
using testing::Pattern;

constexpr int kWidth = 9;
constexpr int kHeight = 7;

// A Define'd machine with the filter compiled in it, as a run would start from.
struct Compiled {
  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  std::unique_ptr<FilterCodes> codes = std::make_unique<FilterCodes>();
};

Compiled Compile(const FilterCase& filter) {
  Compiled compiled;
  testing::Define(*compiled.machine);
  char message[kCompileMessageSize] = {};
  EXPECT_NE(CompileFilter(*compiled.machine, {filter.red, filter.green, filter.blue},
                          *compiled.codes, message),
            0)
      << message;
  return compiled;
}

std::uint8_t WrittenByte(const ChannelOutcome& outcome) {
  return outcome.succeeded && !outcome.isText ? Byte(outcome.number) : 0;
}

const InspectedVariable* Find(const PixelInspection& inspection, const char* name) {
  for (const InspectedVariable& variable : inspection.variables) {
    if (std::strcmp(variable.name, name) == 0) return &variable;
  }
  return nullptr;
}

// Where the pixels before the inspected one are evaluated first: nowhere, everywhere (the
// filter carries values from pixel to pixel), or in column 4, where the red code fails and
// the green code reads what it would have written.
enum class InOrder { kNever, kAlways, kInColumn4 };

struct RunCase {
  FilterCase filter;
  InOrder inOrder;
};

class InspectionAgainstRun : public ::testing::TestWithParam<RunCase> {};

// Every pixel's inspected results, clamped as the run clamps them, are the bytes the run
// wrote there; at the selection's last pixel the variables are those the run leaves.
TEST_P(InspectionAgainstRun, GivesTheRunsBytesAndFinalVariables) {
  const RunCase& run = GetParam();
  const image::SelectionRect selection{2, 1, 7, 5};
  const testing::RunOutcome outcome =
      testing::RunWithThreads(run.filter, 1, kWidth, kHeight, selection);
  const Compiled compiled = Compile(run.filter);
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  image::ImageBuffer written;
  written.bytes = outcome.bytes;
  const image::PixelView after = image::ViewPixels(written);
  const std::atomic<bool> running{true};
  for (int y = 1; y <= 5; ++y) {
    for (int x = 2; x <= 7; ++x) {
      PixelInspection inspection;
      ASSERT_TRUE(InspectPixel(*compiled.codes, *compiled.machine, *source, selection, x, y,
                               running, inspection));
      ASSERT_TRUE(inspection.inSelection);
      const bool inOrder =
          run.inOrder == InOrder::kAlways || (run.inOrder == InOrder::kInColumn4 && x == 4);
      EXPECT_EQ(inspection.pixelsBefore, inOrder) << x << "," << y;
      const testing::Rgb input = Pattern(x, y);
      EXPECT_EQ(inspection.red, input.red);
      EXPECT_EQ(inspection.green, input.green);
      EXPECT_EQ(inspection.blue, input.blue);
      const std::uint8_t* p = after.Row(y) + 3 * x;
      EXPECT_EQ(WrittenByte(inspection.channels[0]), p[2]) << x << "," << y;
      EXPECT_EQ(WrittenByte(inspection.channels[1]), p[1]) << x << "," << y;
      EXPECT_EQ(WrittenByte(inspection.channels[2]), p[0]) << x << "," << y;
      if (x != 7 || y != 5) continue;
      ASSERT_FALSE(inspection.variables.empty());
      for (const InspectedVariable& variable : inspection.variables) {
        if (variable.isText) {
          char errorText[vm::kErrorTextSize];
          const vm::ValueRef ref = vm::FindStrVar(*outcome.machine, variable.name, errorText);
          ASSERT_NE(ref, 0) << variable.name;
          EXPECT_STREQ(variable.text, outcome.machine->strVars[vm::IndexOf(ref)].value);
        } else {
          char errorText[vm::kErrorTextSize];
          const vm::ValueRef ref = vm::FindNumVar(*outcome.machine, variable.name, errorText);
          ASSERT_NE(ref, 0) << variable.name;
          EXPECT_EQ(variable.number, outcome.machine->numVars[vm::IndexOf(ref)].value)
              << variable.name;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Filters, InspectionAgainstRun,
    ::testing::Values(RunCase{{"c=r*2", "d=c-g", "c+d+b"}, InOrder::kNever},
                      RunCase{{"c=r+1/(x-4)", "c", "b"}, InOrder::kInColumn4},
                      RunCase{{"R(x-2,y)", "G(x,y+1)", "k*b"}, InOrder::kNever},
                      RunCase{{"c=c+1", "c*10", "y*width+x"}, InOrder::kAlways},
                      RunCase{{"rand()%256", "e=e+r", "e%256"}, InOrder::kAlways},
                      RunCase{{"label", "1/(x-4)", "c=strstr(label,\"run\")"}, InOrder::kNever}));

TEST(PixelInspection, ListsTheFiltersOwnVariablesAfterTheLastChannel) {
  const Compiled compiled = Compile({"c=r+1", "d=c*2", "k"});
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  const std::atomic<bool> running{true};
  PixelInspection inspection;
  ASSERT_TRUE(InspectPixel(*compiled.codes, *compiled.machine, *source, image::SelectionRect{}, 3,
                           2, running, inspection));
  const int red = Pattern(3, 2).red;
  ASSERT_EQ(inspection.variables.size(), 3u);
  // The order of the table: c and d are predefined before k was defined.
  EXPECT_STREQ(inspection.variables[0].name, "c");
  EXPECT_EQ(inspection.variables[0].number, red + 1);
  EXPECT_STREQ(inspection.variables[1].name, "d");
  EXPECT_EQ(inspection.variables[1].number, 2 * (red + 1));
  EXPECT_STREQ(inspection.variables[2].name, "k");
  EXPECT_EQ(inspection.variables[2].number, 1.5);
  EXPECT_EQ(inspection.channels[0].number, red + 1);
  EXPECT_EQ(inspection.channels[2].number, 1.5);
  // x, y, r, g, b and width .. bottom are the run's, not the filter's.
  EXPECT_EQ(Find(inspection, "r"), nullptr);
  EXPECT_EQ(Find(inspection, "width"), nullptr);
}

TEST(PixelInspection, ToldResultsBeforeClampingTextsAndFailures) {
  const Compiled compiled = Compile({"r*10-5000", "label", "R(x+100,y)"});
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  const std::atomic<bool> running{true};
  PixelInspection inspection;
  ASSERT_TRUE(InspectPixel(*compiled.codes, *compiled.machine, *source, image::SelectionRect{}, 1,
                           1, running, inspection));
  EXPECT_TRUE(inspection.channels[0].succeeded);
  EXPECT_EQ(inspection.channels[0].number, Pattern(1, 1).red * 10 - 5000);
  EXPECT_TRUE(inspection.channels[1].succeeded);
  EXPECT_TRUE(inspection.channels[1].isText);
  EXPECT_STREQ(inspection.channels[1].text, "before the run");
  EXPECT_FALSE(inspection.channels[2].succeeded);
  EXPECT_STREQ(inspection.channels[2].message, "");  // a read outside the image tells nothing
}

TEST(PixelInspection, LeavesTheMachineItWasGivenAsItWas) {
  const Compiled compiled = Compile({"c=c+1", "define(\"made\",7)", "e=rand()"});
  const auto before = std::make_unique<vm::Machine>(*compiled.machine);
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  const std::atomic<bool> running{true};
  PixelInspection inspection;
  ASSERT_TRUE(InspectPixel(*compiled.codes, *compiled.machine, *source, image::SelectionRect{}, 4,
                           3, running, inspection));
  testing::ExpectSameMachine(*before, *compiled.machine);
  // What define made during the pixel is listed although no code names it.
  const InspectedVariable* made = Find(inspection, "made");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->number, 7);
  // c went up once for every pixel of the image before (4, 3) and once for it.
  ASSERT_NE(Find(inspection, "c"), nullptr);
  EXPECT_EQ(Find(inspection, "c")->number, 3 * kWidth + 4 + 1);
}

TEST(PixelInspection, OutsideTheImageOrTheSelection) {
  const Compiled compiled = Compile({"c=1", "g", "b"});
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  const std::atomic<bool> running{true};
  PixelInspection inspection;
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {kWidth, 0}, {0, kHeight}}) {
    EXPECT_FALSE(InspectPixel(*compiled.codes, *compiled.machine, *source, image::SelectionRect{},
                              x, y, running, inspection));
  }
  ASSERT_TRUE(InspectPixel(*compiled.codes, *compiled.machine, *source,
                           image::SelectionRect{2, 2, 3, 3}, 5, 5, running, inspection));
  EXPECT_FALSE(inspection.inSelection);
  EXPECT_EQ(inspection.red, Pattern(5, 5).red);
  EXPECT_TRUE(inspection.variables.empty());
  EXPECT_FALSE(inspection.channels[0].succeeded);
}

// An evaluation that would go on to the step limit ends when the time is up, with the
// message of a stopped run; the bound here is generous, the mechanism is what counts.
TEST(PixelInspection, ALongLoopEndsWhenTheTimeIsUp) {
  // Each of these loops takes a few hundred milliseconds to reach the step limit here.
  const std::string slow = "for(i=0,1,i++,strupr(strrev(\"" + std::string(190, 'a') + "\")))";
  const Compiled compiled = Compile({slow.c_str(), "g", slow.c_str()});
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  PixelInspection inspection;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(InspectPixelWithin(*compiled.codes, *compiled.machine, *source,
                                 image::SelectionRect{}, 0, 0, 20, inspection));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_FALSE(inspection.channels[0].succeeded);
  EXPECT_STREQ(inspection.channels[0].message, "実行を中止しました");
  EXPECT_TRUE(inspection.channels[1].succeeded);
  EXPECT_FALSE(inspection.channels[2].succeeded);
  EXPECT_STREQ(inspection.channels[2].message, "実行を中止しました");
}

// Stopped among the pixels before it, the pixel is not evaluated on what they left half
// done: every channel tells the stop and no variable is shown.
TEST(PixelInspection, StoppedAmongThePixelsBeforeTellsNoValue) {
  const Compiled compiled = Compile({"n=n+1", "n", "n"});
  const image::ImagePtr source = MakeImage(kWidth, kHeight, Pattern);
  // Cleared before the first pixel, as a time limit can clear it at any pixel before.
  const std::atomic<bool> running{false};
  PixelInspection inspection;
  ASSERT_TRUE(InspectPixel(*compiled.codes, *compiled.machine, *source, image::SelectionRect{}, 5,
                           4, running, inspection));
  EXPECT_TRUE(inspection.pixelsBefore);
  for (const ChannelOutcome& outcome : inspection.channels) {
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_STREQ(outcome.message, "実行を中止しました");
  }
  EXPECT_TRUE(inspection.variables.empty());
}

}  // namespace
}  // namespace pixmuta::filter
