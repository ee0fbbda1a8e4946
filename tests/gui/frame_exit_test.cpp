// Leaving the program: Exit with its question, the close box, and both with a modified
// image (the save question comes first and Exit's own question is then not asked); both in
// the middle of a long evaluation; the about box.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "gui_harness.h"
#include "resources/resource_ids.h"
#include "ui/app.h"
#include "ui/filter_preview.h"
#include "ui/image_view.h"
#include "ui/ui_messages.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

const char kExitQuestion[] = "Pixmutaを終了しますか？";
const char kSaveQuestion[] = "現在の画像を保存しますか？";

// Needs both signs: the quit has been received and the frame's window no longer exists. The tests
// hand it to PumpUntil as the condition to wait for.
bool FrameGone() { return QuitReceived() && !IsWindow(ui::App().frame); }

// Sends the message that a click on the caption's close box produces. SendMessageW returns only
// after the frame has handled it, so a test must queue its box answers before calling this.
void CloseBox() { SendMessageW(ui::App().frame, WM_SYSCOMMAND, SC_CLOSE, 0); }

TEST(Exit, AsksFirstAndCancelKeepsTheProgram) {
  AppSession session;
  BoxAnswers answers;
  // Each flag starts as the opposite of what is expected below, so the checks fail if the action
  // never runs.
  bool okButton = false, cancelButton = false, yesButton = true;
  // The buttons must be looked up while the box is open, since its child windows go with it.
  answers.PushAction([&](HWND box) {
    okButton = GetDlgItem(box, IDOK) != nullptr;
    cancelButton = GetDlgItem(box, IDCANCEL) != nullptr;
    yesButton = GetDlgItem(box, IDYES) != nullptr;
    // Posted rather than sent, so this action returns before the box handles its Cancel button and
    // ends.
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  Command(IDM_EXIT);
  Pump();
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, L"Pixmuta");
  EXPECT_EQ(answers.seen()[0].text, Wide(kExitQuestion));
  EXPECT_TRUE(okButton);
  EXPECT_TRUE(cancelButton);
  EXPECT_FALSE(yesButton);
  EXPECT_TRUE(IsWindow(ui::App().frame));
  EXPECT_FALSE(QuitReceived());
}

TEST(Exit, OkEndsTheProgram) {
  AppSession session;
  BoxAnswers answers;
  answers.Push(IDOK);
  Command(IDM_EXIT);
  EXPECT_TRUE(PumpUntil(FrameGone, 3000));
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, Wide(kExitQuestion));
}

TEST(CloseBox, ClosesWithoutAQuestionWhenNothingIsModified) {
  AppSession session;
  BoxAnswers answers;
  OpenByPath(SampleImage("pattern.bmp"));
  ASSERT_TRUE(HasOpenImage());
  CloseBox();
  EXPECT_TRUE(PumpUntil(FrameGone, 3000));
  EXPECT_TRUE(answers.seen().empty());
}

// A session whose image was filtered and not saved.
class ModifiedExit : public ::testing::Test {
 protected:
  // Leaves a 6 by 4 image with only its red channel inverted. The closing assertion matters
  // because the save question depends on the modified flag; without it these tests would meet a
  // different path.
  void SetUp() override {
    source_ = session_.dir() / "source.bmp";
    WriteTestBmp(source_, 6, 4, PositionColour);
    OpenByPath(source_);
    ASSERT_TRUE(HasOpenImage());
    RunViewFilter("255-r", "g", "b");
    ASSERT_TRUE(IsModified());
  }

  AppSession session_;
  std::filesystem::path source_;
};

// One way of leaving and one answer: {true, IDCANCEL, false} clicks the close box, cancels the
// save question and expects the program to stay.
struct ModifiedCase {
  bool closeBox;  // the close box instead of Exit
  int answer;     // to the save question
  bool ends;      // the program ends
};

class ModifiedExitCases : public ModifiedExit,
                          public ::testing::WithParamInterface<ModifiedCase> {};

// The count of exactly one box is what proves that Exit asks no second question. With {false,
// IDNO, true} the program must end after that single answer, and with IDCANCEL the image must
// still be open and modified.
TEST_P(ModifiedExitCases, AskTheSaveQuestionAndNoExitQuestion) {
  BoxAnswers answers;
  answers.Push(GetParam().answer);
  if (GetParam().closeBox) {
    CloseBox();
  } else {
    Command(IDM_EXIT);
  }
  if (GetParam().ends) {
    EXPECT_TRUE(PumpUntil(FrameGone, 3000));
  } else {
    Pump();
    EXPECT_TRUE(IsWindow(ui::App().frame));
    EXPECT_FALSE(QuitReceived());
    EXPECT_TRUE(IsModified());
    EXPECT_TRUE(HasOpenImage());
  }
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, L"Pixmuta");
  EXPECT_EQ(answers.seen()[0].text, Wide(kSaveQuestion));
}

INSTANTIATE_TEST_SUITE_P(Answers, ModifiedExitCases,
                         ::testing::Values(ModifiedCase{false, IDNO, true},
                                           ModifiedCase{false, IDCANCEL, false},
                                           ModifiedCase{true, IDNO, true},
                                           ModifiedCase{true, IDCANCEL, false}));

// The answers are used in the order queued: Yes for the save question, then the file name for the
// save dialog that follows it.
TEST_F(ModifiedExit, YesSavesTheImageThenEnds) {
  const std::filesystem::path target = session_.dir() / "kept.bmp";
  BoxAnswers answers;
  answers.Push(IDYES);
  answers.PushFileName(target);
  Command(IDM_EXIT);
  EXPECT_TRUE(PumpUntil(FrameGone, 5000));
  ASSERT_EQ(answers.seen().size(), 2u);
  EXPECT_EQ(answers.seen()[0].text, Wide(kSaveQuestion));
  EXPECT_TRUE(answers.seen()[1].fileDialog);
  const ImagePixels saved = ReadImagePixels(target);
  ASSERT_EQ(saved.width, 6);
  // Compares against the inverted red of the source pixel, so a file holding the unfiltered image
  // would fail.
  EXPECT_EQ(saved.at(2, 1).red, 255 - PositionColour(2, 1).red);
}

// Giving up in the file dialog has to abandon the whole exit, and the image stays marked as
// modified.
TEST_F(ModifiedExit, YesWithTheSaveCancelledKeepsTheProgram) {
  BoxAnswers answers;
  answers.Push(IDYES);
  answers.PushCancel();
  CloseBox();
  Pump();
  EXPECT_TRUE(IsWindow(ui::App().frame));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(answers.seen().size(), 2u);
}

TEST(Exit, WhileAFilterRunsStopsItBeforeTheImagesGo) {
  AppSession session;
  const std::filesystem::path source = session.dir() / "large.bmp";
  // 1500 x 1500 is 2,250,000 pixels, and the red expression below loops 200 times for each, about
  // 450 million passes, so the run is still going when Exit arrives.
  WriteTestBmp(source, 1500, 1500, PositionColour);
  OpenByPath(source);
  ASSERT_TRUE(HasOpenImage());
  // A slow filter, started without waiting for it.
  HWND dialog = ui::App().filterDialog;
  SetDlgItemTextW(dialog, IDC_RED_EDIT, L"for(i=0,i<200,i=i+1,r)");
  SetDlgItemTextW(dialog, IDC_GREEN_EDIT, L"g");
  SetDlgItemTextW(dialog, IDC_BLUE_EDIT, L"b");
  SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  // Guards the premise: if the run had already ended, the test would prove nothing about stopping
  // one.
  ASSERT_TRUE(ui::ViewDocument()->running);
  BoxAnswers answers;
  answers.Push(IDOK);
  Command(IDM_EXIT);
  EXPECT_TRUE(PumpUntil(FrameGone, 5000));
  EXPECT_EQ(ui::ViewDocument(), nullptr);
  // A run that has not finished brings up no save question; only Exit's own question is asked.
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].text, Wide(kExitQuestion));
}

// Two sessions follow each other in one process, so state kept outside the session object could
// carry over. The inner block destroys the first session before the second starts.
TEST(Exit, DuringARunLeavesNoStatusTextBehindForTheNextStart) {
  {
    AppSession session;
    const std::filesystem::path source = session.dir() / "large.bmp";
    WriteTestBmp(source, 1500, 1500, PositionColour);
    OpenByPath(source);
    HWND dialog = ui::App().filterDialog;
    SetDlgItemTextW(dialog, IDC_RED_EDIT, L"for(i=0,i<200,i=i+1,r)");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    // The progress of the first rows is posted, and the frame goes before it is shown.
    MSG waiting{};
    // Polls for up to 300 x 10 ms, about 3 seconds. PM_NOREMOVE leaves the message in the queue,
    // so it is still undelivered when the frame is destroyed.
    for (int i = 0; i < 300 && !PeekMessageW(&waiting, ui::App().frame, ui::kPostedStatusMessage,
                                             ui::kPostedStatusMessage, PM_NOREMOVE);
         ++i) {
      Sleep(10);
    }
    // Tells a message found from a timeout, where the field would still be zero.
    ASSERT_EQ(waiting.message, ui::kPostedStatusMessage);
    // Destroys the frame directly, which bypasses the questions that Exit and the close box ask.
    DestroyWindow(ui::App().frame);
  }
  AppSession session;
  OpenByPath(SampleImage("palette.bmp"));
  RunViewFilter("r", "g", "b");
  EXPECT_TRUE(PumpUntil([] { return StatusText() == Wide("変換しました"); }, 3000));
}

struct LongEvaluationCase {
  const char* name;
  bool preview;   // the evaluation is the preview's, not a run's
  bool closeBox;  // the close box instead of Exit
};

class LeavingDuringALongEvaluation : public ::testing::TestWithParam<LongEvaluationCase> {};

// One evaluation of the red loop runs for many seconds before the step limit would end it;
// the program ends at once all the same.
TEST_P(LeavingDuringALongEvaluation, EndsTheProgramAtOnce) {
  const LongEvaluationCase& c = GetParam();
  AppSession session;
  const std::filesystem::path source = session.dir() / "small.bmp";
  WriteTestBmp(source, 16, 16, PositionColour);
  OpenByPath(source);
  ASSERT_TRUE(HasOpenImage());
  const HWND dialog = ui::App().filterDialog;
  Command(IDM_FILTER);
  Pump();
  const std::wstring red = L"for(i=0, 1, i++, \"" + std::wstring(200, L'a') + L"\"-\"a\")";
  SetDlgItemTextW(dialog, IDC_RED_EDIT, red.c_str());
  if (c.preview) {
    SendMessageW(GetDlgItem(dialog, IDC_PREVIEW), BM_CLICK, 0, 0);
    SendMessageW(dialog, WM_TIMER, ui::kPreviewTimer, 0);  // the pause has passed
  } else {
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(ui::ViewDocument()->running);
  }
  PumpUntil([] { return false; }, 300);  // well inside the first evaluations
  EXPECT_EQ(ui::ShownPreview(), 0u);

  BoxAnswers answers;
  if (!c.closeBox) answers.Push(IDOK);
  const auto asked = std::chrono::steady_clock::now();
  if (c.closeBox) {
    CloseBox();
  } else {
    Command(IDM_EXIT);
  }
  EXPECT_TRUE(PumpUntil(FrameGone, 3000));
  // A generous bound: the handlers run inside the pumping, so it is timed on its own.
  const auto took = std::chrono::steady_clock::now() - asked;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 3000);
  EXPECT_EQ(ui::ViewDocument(), nullptr);
  EXPECT_EQ(answers.seen().size(), c.closeBox ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingDuringALongEvaluation,
    ::testing::Values(LongEvaluationCase{"ExitDuringARun", false, false},
                      LongEvaluationCase{"CloseBoxDuringARun", false, true},
                      LongEvaluationCase{"CloseBoxDuringAPreview", true, true}),
    [](const ::testing::TestParamInfo<LongEvaluationCase>& info) { return info.param.name; });

// Walks the direct children and ends each text with a bar, so children "Pixmuta" and "OK" give
// "Pixmuta|OK|". Searching for "OK|" then matches only where a child's text ends.
std::wstring ChildTexts(HWND dialog) {
  std::wstring texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    texts += WindowText(child) + L"|";
  }
  return texts;
}

class AboutBox : public ::testing::TestWithParam<int> {};

TEST_P(AboutBox, ShowsTheProgramAndEndsWithItsButton) {
  AppSession session;
  BoxAnswers answers;
  std::wstring texts;
  bool focusOnOk = false, hasIcon = false;
  // Queued before the command, because the modal box blocks this function until the action has
  // ended it.
  answers.PushAction([&](HWND box) {
    texts = ChildTexts(box);
    focusOnOk = GetFocus() == GetDlgItem(box, IDOK);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      // Controls that do not know STM_GETICON answer zero, so every child can be asked without
      // checking its class.
      if (SendMessageW(child, STM_GETICON, 0, 0)) hasIcon = true;
    }
    PostMessageW(box, WM_COMMAND, GetParam(), 0);
  });
  Command(IDM_ABOUT);  // modal: returns once the box has ended
  ASSERT_EQ(answers.seen().size(), 1u);
  EXPECT_EQ(answers.seen()[0].caption, Wide("ﾊﾞｰｼﾞｮﾝ情報"));
  EXPECT_NE(texts.find(L"Pixmuta|"), std::wstring::npos) << texts;
  EXPECT_NE(texts.find(L"Version 1.2|"), std::wstring::npos) << texts;
  EXPECT_NE(texts.find(L"OK|"), std::wstring::npos) << texts;
  EXPECT_TRUE(focusOnOk);
  EXPECT_TRUE(hasIcon);
  EXPECT_TRUE(IsWindow(ui::App().frame));
}

// IDCANCEL is also what the dialog manager sends for the Esc key.
INSTANTIATE_TEST_SUITE_P(Buttons, AboutBox, ::testing::Values(IDOK, IDCANCEL));

}  // namespace
}  // namespace pixmuta::gui_test
