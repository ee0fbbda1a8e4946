#include "filter/edit_history.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "filter/compile_filter.h"
#include "filter/filter_run.h"
#include "filter/pixel_rows.h"
#include "filter_run_cases.h"
#include "lang/predefined_variables.h"
#include "recording_windows.h"
#include "test_image.h"

namespace pixmuta::filter {
namespace {

using testing::MakeImage;
using testing::MakeUniformImage;
using testing::PixelAt;
using testing::RecordingWindows;
using testing::Rgb;
using testing::WaitForTheEnd;

Rgb Gradient(int x, int y) {
  return Rgb{std::uint8_t(x * 9 + 1), std::uint8_t(y * 11 + 2), std::uint8_t(x * y + 3)};
}

constexpr const char* kSlowInvert = "for(i=0, i<20000, i++, 255-r)";

using Bytes = std::vector<std::uint8_t>;

class EditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { lang::DefinePredefinedVariables(*machine); }

  void Open(image::ImagePtr image) {
    document.history.Clear();
    ASSERT_EQ(OpenDocumentImage(document, std::move(image)), nullptr);
  }

  void Compile(const char* red, const char* green, const char* blue) {
    char message[kCompileMessageSize] = {};
    ASSERT_NE(CompileFilter(*machine, {red, green, blue}, codes, message), 0) << message;
  }

  // Runs the filter to its end and gives the image it leaves.
  Bytes Run(const char* red, const char* green, const char* blue,
            image::SelectionRect selection = {}) {
    document.selection = selection;
    Compile(red, green, blue);
    EXPECT_TRUE(runner.Start(codes));
    WaitForTheEnd(document, runner);
    return document.current->bytes;
  }

  std::unique_ptr<vm::Machine> machine = std::make_unique<vm::Machine>();
  DocumentState document;
  RecordingWindows windows;
  FilterCodes codes;
  FilterRunner runner{document, *machine, windows, 1};
};

TEST_F(EditHistoryTest, RunsAreUndoneAndRedoneInOrder) {
  Open(MakeImage(9, 7, Gradient));
  std::vector<Bytes> states = {document.current->bytes};
  states.push_back(Run("255-r", "g", "b"));
  states.push_back(Run("r", "0", "b", {2, 1, 5, 4}));  // a part only
  states.push_back(Run("b", "r", "g", {6, 6, 1, 2}));  // dragged up and left
  for (std::size_t i = 1; i < states.size(); ++i) ASSERT_NE(states[i], states[i - 1]) << i;

  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(document.history.CanUndo(document)) << i;
    ASSERT_TRUE(document.history.Undo(document)) << i;
    EXPECT_EQ(document.current->bytes, states[i - 1]) << i;
    EXPECT_TRUE(document.history.CanRedo(document)) << i;
  }
  EXPECT_FALSE(document.history.CanUndo(document));
  EXPECT_FALSE(document.history.Undo(document));
  EXPECT_EQ(document.current->bytes, states[0]);

  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(document.history.Redo(document)) << i;
    EXPECT_EQ(document.current->bytes, states[i]) << i;
  }
  EXPECT_FALSE(document.history.CanRedo(document));
  EXPECT_FALSE(document.history.Redo(document));
  EXPECT_TRUE(document.modified.load());  // neither way touches it
}

TEST_F(EditHistoryTest, TheFirstUndoAfterARunRestoresWhatTheBackupHolds) {
  Open(MakeImage(6, 5, Gradient));
  Run("255-r", "g/2", "b", {1, 1, 4, 3});
  image::ImagePtr expected = image::DuplicateImage(*document.current);
  ASSERT_TRUE(CopyPixelRows(*document.backup, *expected));
  ASSERT_TRUE(document.history.Undo(document));
  EXPECT_EQ(document.current->bytes, expected->bytes);
}

TEST_F(EditHistoryTest, AStepKeepsOnlyTheRectangleTheRunWrote) {
  Open(MakeImage(40, 30, Gradient));
  Run("0", "g", "b", {3, 4, 7, 5});  // 5 x 2 pixels
  document.history.Settle(document);
  EXPECT_EQ(document.history.undoSteps(), 1u);
  EXPECT_EQ(document.history.bytes(), 5u * 2u * 3u);
  Run("0", "0", "b");
  document.history.Settle(document);
  EXPECT_EQ(document.history.bytes(), 30u + 40u * 30u * 3u);
}

TEST_F(EditHistoryTest, AStoppedRunIsRestoredAndLeavesTheStepsAlone) {
  Open(MakeImage(30, 30, Gradient));
  const Bytes original = document.current->bytes;
  const Bytes inverted = Run("255-r", "g", "b");
  ASSERT_TRUE(document.history.Undo(document));
  ASSERT_EQ(document.current->bytes, original);

  Compile(kSlowInvert, "0", "b");
  ASSERT_TRUE(runner.Start(codes));
  EXPECT_FALSE(document.history.CanUndo(document));  // nothing while it runs
  EXPECT_FALSE(document.history.CanRedo(document));
  EXPECT_FALSE(document.history.Undo(document));
  windows.WaitForStatusCount(windows.statusTexts().size() + 1);
  ASSERT_TRUE(runner.Stop());
  ASSERT_NE(document.current->bytes, original);  // partly filtered

  // The Undo that Stop posts: the whole image back, no step taken or made.
  EXPECT_TRUE(document.history.CanUndo(document));
  ASSERT_TRUE(document.history.Undo(document));
  EXPECT_EQ(document.current->bytes, original);
  EXPECT_EQ(document.history.undoSteps(), 0u);
  EXPECT_FALSE(document.history.CanUndo(document));
  // The run undone before is still there to redo; the stopped one never is.
  ASSERT_TRUE(document.history.Redo(document));
  EXPECT_EQ(document.current->bytes, inverted);
  ASSERT_TRUE(document.history.Undo(document));
  EXPECT_EQ(document.current->bytes, original);
  EXPECT_FALSE(document.history.Undo(document));
}

TEST_F(EditHistoryTest, ANewRunAfterUndoLeavesNothingToRedo) {
  Open(MakeImage(5, 5, Gradient));
  Run("255-r", "g", "b");
  ASSERT_TRUE(document.history.Undo(document));
  const Bytes greened = Run("r", "255", "b");
  EXPECT_FALSE(document.history.CanRedo(document));
  EXPECT_FALSE(document.history.Redo(document));
  EXPECT_EQ(document.current->bytes, greened);
  EXPECT_EQ(document.history.redoSteps(), 0u);
}

struct BoundCase {
  std::size_t budget;
  std::size_t kept;  // steps left after five runs over the whole image
};

class EditHistoryBound : public EditHistoryTest, public ::testing::WithParamInterface<BoundCase> {};

// Each run of a 10 x 10 image keeps 300 bytes.
TEST_P(EditHistoryBound, DropsTheOldestStepsFirstAndKeepsAtLeastOne) {
  document.history.SetBudget(GetParam().budget);
  Open(MakeUniformImage(10, 10, Rgb{0, 0, 0}));
  std::vector<Bytes> states = {document.current->bytes};
  for (const char* red : {"10", "20", "30", "40", "50"}) states.push_back(Run(red, "g", "b"));
  document.history.Settle(document);
  EXPECT_EQ(document.history.undoSteps(), GetParam().kept);
  EXPECT_LE(document.history.bytes(), std::max<std::size_t>(GetParam().budget, 300));

  for (std::size_t i = 0; i < GetParam().kept; ++i) {
    ASSERT_TRUE(document.history.Undo(document)) << i;
    EXPECT_EQ(document.current->bytes, states[states.size() - 2 - i]) << i;
  }
  EXPECT_FALSE(document.history.Undo(document));
  EXPECT_EQ(document.history.redoSteps(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Budgets, EditHistoryBound,
                         ::testing::Values(BoundCase{kDefaultHistoryBytes, 5}, BoundCase{1500, 5},
                                           BoundCase{1499, 4}, BoundCase{700, 2}, BoundCase{300, 1},
                                           BoundCase{1, 1}, BoundCase{0, 1}));

TEST_F(EditHistoryTest, ALowerBoundDropsTheOldestAtOnce) {
  Open(MakeUniformImage(10, 10, Rgb{0, 0, 0}));
  for (const char* red : {"10", "20", "30"}) Run(red, "g", "b");
  document.history.Settle(document);
  ASSERT_EQ(document.history.undoSteps(), 3u);
  document.history.SetBudget(600);
  EXPECT_EQ(document.history.undoSteps(), 2u);
  ASSERT_TRUE(document.history.Undo(document));
  ASSERT_TRUE(document.history.Undo(document));
  EXPECT_EQ(PixelAt(*document.current, 0, 0).red, 10);  // the first run's result stays
}

TEST_F(EditHistoryTest, AWholeImageChangeBringsBackTheImageItsPathAndSelection) {
  Open(MakeImage(4, 3, Gradient));
  document.path = "old.bmp";
  const Bytes inverted = Run("255-r", "g", "b");
  document.selection = {1, 1, 2, 2};

  // A paste: the image as it was goes into the step, a new one of another size comes.
  document.history.Settle(document);
  HistoryStep step;
  step.image = std::move(document.current);
  step.backup = std::move(document.backup);
  step.path = document.path;
  step.selection = document.selection;
  ASSERT_EQ(OpenDocumentImage(document, MakeUniformImage(7, 2, Rgb{1, 2, 3})), nullptr);
  const Bytes pasted = document.current->bytes;
  document.path.clear();
  document.selection = {};
  document.history.RecordImageChange(std::move(step));
  EXPECT_EQ(document.history.undoSteps(), 2u);

  ASSERT_TRUE(document.history.Undo(document));
  EXPECT_EQ(document.current->bytes, inverted);
  EXPECT_EQ(document.imageW(), 4);
  EXPECT_TRUE(SameGeometry(*document.current, *document.backup));  // ready for a run
  EXPECT_EQ(document.path, "old.bmp");
  EXPECT_EQ(document.selection.x2, 2);
  ASSERT_TRUE(document.history.Undo(document));  // the run before the paste
  EXPECT_EQ(document.current->bytes, MakeImage(4, 3, Gradient)->bytes);

  ASSERT_TRUE(document.history.Redo(document));
  ASSERT_TRUE(document.history.Redo(document));
  EXPECT_EQ(document.current->bytes, pasted);
  EXPECT_TRUE(document.path.empty());
  EXPECT_EQ(document.imageW(), 7);
  EXPECT_TRUE(SameGeometry(*document.current, *document.backup));
}

TEST_F(EditHistoryTest, ClearForgetsEverything) {
  Open(MakeImage(5, 5, Gradient));
  Run("255-r", "g", "b");
  Run("r", "0", "b");
  ASSERT_TRUE(document.history.Undo(document));
  document.history.Clear();
  EXPECT_FALSE(document.history.CanUndo(document));
  EXPECT_FALSE(document.history.CanRedo(document));
  EXPECT_EQ(document.history.bytes(), 0u);
}

}  // namespace
}  // namespace pixmuta::filter
