// The filter dialog's Run and Stop over a real image: compile errors, the run over a
// selection with its status texts, Stop during a long run and in the middle of one long
// evaluation, hiding the dialog during a run and the 299-byte cut of the expressions.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "filter/document_state.h"
#include "filter_dialog_helpers.h"
#include "lang/compiler.h"
#include "lang/predefined_variables.h"
#include "vm/error_text.h"
#include "vm/exec_code.h"
#include "vm/machine.h"

namespace pixmuta::gui_test {
namespace {

using namespace filter_dialog;

// Every pixel of the red channel takes about 4,000,000 steps: a run over 200 x 200 pixels
// lasts far longer than any test waits, even on many cores.
const Expressions kLongFilter = {L"for(i=0, i<1000000, i++, 255-r)", L"g", L"b"};

// What the compiler says about text, as a fresh start of the program would.
std::wstring CompilerMessage(const char* text) {
  auto machine = std::make_unique<vm::Machine>();
  lang::DefinePredefinedVariables(*machine);
  auto code = std::make_unique<vm::ExecCode>();
  char errorText[vm::kErrorTextSize] = {};
  EXPECT_EQ(lang::CompileExpression(*machine, text, *code, errorText), 0) << text;
  return Wide(errorText);
}

TEST(FilterDialogRun, RunWithoutAnImageDoesNothing) {
  AppSession session;
  BoxAnswers answers;  // none expected
  ShowFilterDialog();
  const std::wstring status = StatusText();
  Click(IDOK);
  PressKey(IDC_RED_EDIT, VK_RETURN);
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_FALSE(Running());
  EXPECT_EQ(StatusText(), status);
  EXPECT_EQ(CurrentImagePixels().width, 0);
}

struct CompileErrorCase {
  int channel;  // 0 red, 1 green, 2 blue
  const char* prefix;
};

class FilterDialogCompileError : public ::testing::TestWithParam<CompileErrorCase> {};

TEST_P(FilterDialogCompileError, ShowsTheChannelAndTheMessageAndLeavesTheImage) {
  const CompileErrorCase& param = GetParam();
  AppSession session;
  OpenTestImage(session, 4, 3, Colourful);
  const ImagePixels before = CurrentImagePixels();
  ShowFilterDialog();
  Expressions texts = {L"255-r", L"255-g", L"255-b"};
  texts[std::size_t(param.channel)] = L"r+(g";
  TypeExpressions(texts);

  BoxAnswers answers;
  answers.Push(IDOK);
  Click(IDOK);
  ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
  Pump();

  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("エラー"));
  EXPECT_EQ(answers.seen()[0].text, Wide(param.prefix) + CompilerMessage("r+(g"));
  EXPECT_FALSE(Running());
  EXPECT_FALSE(Modified());
  EXPECT_EQ(CurrentImagePixels().pixels, before.pixels);
}

INSTANTIATE_TEST_SUITE_P(EachChannel, FilterDialogCompileError,
                         ::testing::Values(CompileErrorCase{0, "式1："},
                                           CompileErrorCase{1, "式2："},
                                           CompileErrorCase{2, "式3："}));

TEST(FilterDialogRun, EnterRunsTheFilterOverTheSelectionOnly) {
  AppSession session;
  OpenTestImage(session, 6, 5, Colourful);
  const ImagePixels before = CurrentImagePixels();
  // Dragged from (4, 3) back to (1, 1): columns 1..4 of rows 1..3.
  ui::ViewDocument()->selection = image::SelectionRect{4, 3, 1, 1};
  ShowFilterDialog();
  TypeExpressions({L"255-r", L"x*10+y", L"R(x-1,y)"});
  BoxAnswers answers;  // none expected

  StatusRecorder status;
  PressKey(IDC_BLUE_EDIT, VK_RETURN);
  ASSERT_TRUE(WaitForRunEnd());

  const ImagePixels after = CurrentImagePixels();
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
      const Rgb old = before.at(x, y);
      if (x >= 1 && x <= 4 && y >= 1 && y <= 3) {
        EXPECT_EQ(after.at(x, y).red, 255 - old.red);
        EXPECT_EQ(after.at(x, y).green, x * 10 + y);
        EXPECT_EQ(after.at(x, y).blue, before.at(x - 1, y).red);
      } else {
        EXPECT_EQ(after.at(x, y), old);
      }
    }
  }
  const std::vector<std::wstring> expected = {Wide("変換中 0 ％"), Wide("変換中 50 ％"),
                                              Wide("変換中 100 ％"), Wide("変換しました")};
  EXPECT_EQ(status.texts(), expected);
  EXPECT_TRUE(Modified());
}

class FilterDialogLongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenTestImage(session_, 200, 200, [](int x, int y) {
      return Rgb{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)};
    });
    before_ = CurrentImagePixels();
    ShowFilterDialog();
    TypeExpressions(kLongFilter);
    {
      BoxAnswers answers;  // none expected
      Click(IDOK);
    }
    ASSERT_TRUE(Running());
  }

  void TearDown() override {
    SendMessageW(FilterDialog(), WM_COMMAND, IDC_STOP, 0);
    Pump();
  }

  AppSession session_;
  ImagePixels before_;
};

TEST_F(FilterDialogLongRun, StopRestoresEveryPixelAndEmptiesTheStatus) {
  StatusRecorder status;
  // Let the worker write some pixels first.
  ASSERT_TRUE(PumpUntil([&] { return CurrentImagePixels().at(0, 0).red != before_.at(0, 0).red; }));

  SendMessageW(FilterDialog(), WM_COMMAND, IDC_STOP, 0);
  EXPECT_FALSE(Running());
  // The worker has ended: what it wrote is still there until the posted Undo arrives.
  EXPECT_NE(CurrentImagePixels().pixels, before_.pixels);

  ASSERT_TRUE(PumpUntil([&] { return CurrentImagePixels().pixels == before_.pixels; }));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(CurrentImagePixels().pixels, before_.pixels);
  EXPECT_EQ(StatusText(), L"");
  ASSERT_FALSE(status.texts().empty());
  EXPECT_EQ(status.texts().back(), L"");
  EXPECT_FALSE(Modified());
}

// Each pass of the red loop removes 200 bytes one at a time: one evaluation runs for many
// seconds (about 20 under Wine) before the step limit would end it.
const Expressions kLongEvaluation = {
    L"for(i=0, 1, i++, \"" + std::wstring(200, L'a') + L"\"-\"a\")", L"g", L"b"};

TEST(FilterDialogRun, StopAnswersAtOnceInTheMiddleOfALongEvaluation) {
  AppSession session;
  OpenTestImage(session, 8, 8, Colourful);
  const ImagePixels before = CurrentImagePixels();
  ShowFilterDialog();
  TypeExpressions(kLongEvaluation);
  BoxAnswers answers;  // none expected
  Click(IDOK);
  PumpUntil([] { return false; }, 300);  // the worker is well inside the first evaluations
  ASSERT_TRUE(Running());

  StatusRecorder status;
  const auto pressed = std::chrono::steady_clock::now();
  Click(IDC_STOP);
  const auto answered = std::chrono::steady_clock::now();
  // A generous bound: the evaluation under way would hold the window for seconds.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(answered - pressed).count(),
            2000);
  EXPECT_FALSE(Running());
  ASSERT_TRUE(PumpUntil([&] { return CurrentImagePixels().pixels == before.pixels; }));
  EXPECT_EQ(StatusText(), L"");
  ASSERT_FALSE(status.texts().empty());
  EXPECT_EQ(status.texts().back(), L"");
  EXPECT_FALSE(Modified());
}

TEST_F(FilterDialogLongRun, RunDuringARunDoesNothing) {
  BoxAnswers answers;  // a compile attempt would show its error
  TypeExpressions({L"r+(g", L"0", L"0"});
  Click(IDOK);
  PressKey(IDC_RED_EDIT, VK_RETURN);
  EXPECT_TRUE(answers.seen().empty());
  EXPECT_TRUE(Running());
}

TEST_F(FilterDialogLongRun, EscapeHidesTheDialogAndTheRunGoesOn) {
  ASSERT_TRUE(IsWindowVisible(FilterDialog()));
  PressKey(IDC_GREEN_EDIT, VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(FilterDialog()));
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(Running());

  ShowFilterDialog();
  EXPECT_TRUE(IsWindowVisible(FilterDialog()));
  EXPECT_EQ(ShownExpressions(), kLongFilter);
  EXPECT_TRUE(Running());
}

TEST(FilterDialogRun, StopWithoutARunDoesNothing) {
  AppSession session;
  OpenTestImage(session, 3, 2, Colourful);
  const ImagePixels before = CurrentImagePixels();
  ShowFilterDialog();
  BoxAnswers answers;  // none expected

  Click(IDC_STOP);  // nothing to stop yet
  EXPECT_EQ(CurrentImagePixels().pixels, before.pixels);

  TypeExpressions({L"255-r", L"255-g", L"255-b"});
  Click(IDOK);
  ASSERT_TRUE(WaitForRunEnd());
  const ImagePixels filtered = CurrentImagePixels();
  ASSERT_NE(filtered.pixels, before.pixels);

  Click(IDC_STOP);  // the run has ended: its result stays
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(CurrentImagePixels().pixels, filtered.pixels);
  EXPECT_EQ(StatusText(), Wide("変換しました"));
  EXPECT_TRUE(Modified());
}

TEST(FilterDialogRun, ExpressionsAreCutTo299BytesBeforeTheyRun) {
  AppSession session;
  OpenTestImage(session, 2, 2, Colourful);
  ShowFilterDialog();
  BoxAnswers answers;  // none expected
  // Cut to 299 bytes only the 1 and the blanks are left, not the +100.
  const std::wstring red = L"1" + std::wstring(298, L' ') + L"+100";
  TypeExpressions({red, L"g", L"b"});
  Click(IDOK);
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(CurrentImagePixels().at(1, 1).red, 1);
}

struct CutCase {
  int secondStringCharacters;
  bool compiles;
};

class FilterDialogShiftJisCut : public ::testing::TestWithParam<CutCase> {};

// Two strings of double-byte characters (a string holds at most 200 bytes) and 27 bytes
// around them.
TEST_P(FilterDialogShiftJisCut, DoubleByteCharactersCountTwo) {
  AppSession session;
  OpenTestImage(session, 2, 2, Colourful);
  ShowFilterDialog();
  const std::wstring green = L"g+0*strlen(\"" + std::wstring(100, L'あ') + L"\")+0*strlen(\"" +
                             std::wstring(std::size_t(GetParam().secondStringCharacters), L'あ') +
                             L"\")";
  TypeExpressions({L"r", green, L"b"});

  BoxAnswers answers;
  if (!GetParam().compiles) answers.Push(IDOK);
  Click(IDOK);
  if (GetParam().compiles) {
    EXPECT_TRUE(WaitForRunEnd());
    EXPECT_TRUE(answers.seen().empty());
  } else {
    ASSERT_TRUE(PumpUntil([&] { return answers.pending() == 0; }));
    Pump();
    ASSERT_EQ(answers.seen().size(), 1u);
    const std::wstring prefix = Wide("式2：");
    EXPECT_EQ(answers.seen()[0].text.substr(0, prefix.size()), prefix);
    EXPECT_FALSE(Running());
  }
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, FilterDialogShiftJisCut,
                         ::testing::Values(CutCase{36, true},     // 299 bytes: whole
                                           CutCase{37, false}));  // 301: the closing ") is cut

}  // namespace
}  // namespace pixmuta::gui_test
