// Save as, its failure, and the save question before Close and Open.

#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "ui/image_view.h"
#include "view_helpers.h"

namespace pixmuta::gui_test {
namespace {

// Checks what happens to an image with unsaved changes when it is saved, closed, undone or about
// to be replaced by another. The fixture opens a small bitmap and inverts it. A test that expects
// boxes then queues the replies before it triggers them, and afterwards compares the boxes seen
// with the modified flag, the title or the pixels. Replies are used in the order they were queued,
// so the pushes spell out the expected sequence of boxes.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// A session with a 7 x 5 image open and inverted by a filter, so that it is modified.
class ModifiedImage : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = session_.dir() / "source.bmp";
    WriteTestBmp(source_, kWidth, kHeight, PositionColour);
    OpenByPath(source_);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an image
    // that was not opened or not changed.
    ASSERT_TRUE(HasOpenImage());
    RunViewFilter("255-r", "255-g", "255-b");
    ASSERT_TRUE(IsModified());
  }

  // Compares with the colours computed from PositionColour, not with an earlier capture. A red of
  // 10 must have become 245. The size is checked first, so that at() is not asked for pixels
  // outside the image. A failed ASSERT leaves only this helper, and the calling test goes on.
  static void ExpectInverted(const ImagePixels& pixels) {
    ASSERT_EQ(kWidth, pixels.width);
    ASSERT_EQ(kHeight, pixels.height);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgb original = PositionColour(x, y);
        const Rgb inverted{std::uint8_t(255 - original.red), std::uint8_t(255 - original.green),
                           std::uint8_t(255 - original.blue)};
        ASSERT_EQ(inverted, pixels.at(x, y)) << x << "," << y;
      }
  }

  // Lives in the fixture, so it outlasts the BoxAnswers object local to a test body.
  AppSession session_;
  std::filesystem::path source_;
};

TEST_F(ModifiedImage, SaveAsWritesTheFilteredPixelsAndClearsModified) {
  const std::filesystem::path target = session_.dir() / "saved.bmp";
  BoxAnswers answers;
  answers.PushFileName(WinePath(target));
  Command(IDM_SAVE_AS);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_TRUE(answers.seen()[0].fileDialog);
  ExpectInverted(ReadImagePixels(target));
  EXPECT_FALSE(IsModified());
  // The title names the file written.
  EXPECT_EQ(0u, FrameTitle().find(Wide("Pixmuta - saved.bmp [")));
}

TEST_F(ModifiedImage, FailedSaveShowsItsMessageAndKeepsModified) {
  // A read-only file is not replaced.
  const std::filesystem::path target = session_.dir() / "locked.bmp";
  // The old file is 2 x 2 while the open image is 7 x 5, so a width of 2 afterwards shows that the
  // save did not replace it.
  WriteTestBmp(target, 2, 2, PositionColour);
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  BoxAnswers answers;
  answers.PushFileName(WinePath(target));
  answers.Push(IDYES);  // the dialog's question whether to replace the file
  answers.Push(IDOK);
  Command(IDM_SAVE_AS);
  Pump();
  // The boxes are the file dialog, the replace question and the error message, which is why the
  // error is entry 2.
  ASSERT_EQ(3u, answers.seen().size());
  EXPECT_EQ(Wide("エラー"), answers.seen()[2].caption);
  EXPECT_EQ(Wide("ファイルの保存に失敗しました"), answers.seen()[2].text);
  EXPECT_TRUE(IsModified());
  EXPECT_TRUE(HasOpenImage());
  EXPECT_EQ(2, ReadImagePixels(target).width);
  // Windows refuses to delete a read-only file, so the attribute is taken off again.
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ModifiedImage, CloseWithYesAndFailedSaveIsAbandoned) {
  const std::filesystem::path target = session_.dir() / "locked.bmp";
  WriteTestBmp(target, 2, 2, PositionColour);
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  BoxAnswers answers;
  // Answers the save question. The file name, the consent to replace and the OK for the error
  // message follow, four boxes in all. The failed save must stop the close as well.
  answers.Push(IDYES);
  answers.PushFileName(WinePath(target));
  answers.Push(IDYES);
  answers.Push(IDOK);
  Command(IDM_CLOSE);
  Pump();
  EXPECT_EQ(4u, answers.seen().size());
  EXPECT_TRUE(HasOpenImage());
  EXPECT_TRUE(IsModified());
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ModifiedImage, CloseAsksAndNoDropsTheChanges) {
  BoxAnswers answers;
  answers.Push(IDNO);
  Command(IDM_CLOSE);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  EXPECT_EQ(L"Pixmuta", answers.seen()[0].caption);
  EXPECT_EQ(Wide("現在の画像を保存しますか？"), answers.seen()[0].text);
  EXPECT_FALSE(HasOpenImage());
  // Answering No clears the flag along with the image.
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(L"Pixmuta", FrameTitle());
  // The file on disk is the original.
  EXPECT_EQ(PositionColour(3, 2), ReadImagePixels(source_).at(3, 2));
}

TEST_F(ModifiedImage, CloseCancelledKeepsEverything) {
  const std::wstring title = FrameTitle();
  BoxAnswers answers;
  answers.PushCancel();
  Command(IDM_CLOSE);
  Pump();
  EXPECT_EQ(1u, answers.seen().size());
  EXPECT_TRUE(HasOpenImage());
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(title, FrameTitle());
}

TEST_F(ModifiedImage, CloseWithYesSavesThenCloses) {
  const std::filesystem::path target = session_.dir() / "kept.bmp";
  BoxAnswers answers;
  answers.Push(IDYES);
  answers.PushFileName(WinePath(target));
  Command(IDM_CLOSE);
  Pump();
  // Only the save question and the file dialog appear, since kept.bmp does not exist yet and there
  // is nothing to replace.
  EXPECT_EQ(2u, answers.seen().size());
  ExpectInverted(ReadImagePixels(target));
  EXPECT_FALSE(HasOpenImage());
  EXPECT_EQ(L"Pixmuta", FrameTitle());
}

TEST_F(ModifiedImage, CloseWithYesAndCancelledSaveIsAbandoned) {
  BoxAnswers answers;
  answers.Push(IDYES);
  answers.PushCancel();
  Command(IDM_CLOSE);
  Pump();
  EXPECT_EQ(2u, answers.seen().size());
  EXPECT_TRUE(HasOpenImage());
  EXPECT_TRUE(IsModified());
  // No file was written, so the pixels are taken from the open image: the filter's result must
  // survive the abandoned close.
  ExpectInverted(CurrentImagePixels());
}

TEST_F(ModifiedImage, OpenAsksFirstAndCancelKeepsTheImage) {
  BoxAnswers answers;
  answers.PushCancel();
  Command(IDM_OPEN);
  Pump();
  ASSERT_EQ(1u, answers.seen().size());
  // The single box is the save question. Cancelling it ends the command before a file can be
  // chosen.
  EXPECT_FALSE(answers.seen()[0].fileDialog);
  EXPECT_TRUE(HasOpenImage());
  EXPECT_TRUE(IsModified());
}

TEST_F(ModifiedImage, ExitQuestionFromTheFrameUsesTheSameRule) {
  BoxAnswers answers;
  answers.Push(IDYES);
  answers.PushCancel();
  EXPECT_EQ(ui::SaveQuestionOutcome::kAbandon, ui::AskToSaveChanges());
  // The first call has used up both earlier replies, so this one goes to the second call.
  answers.Push(IDNO);
  EXPECT_EQ(ui::SaveQuestionOutcome::kGoOn, ui::AskToSaveChanges());
  EXPECT_FALSE(IsModified());
  // The No before has cleared the modified flag, so nothing is asked now. The total stays at two
  // boxes from the first call and one from the second.
  EXPECT_EQ(ui::SaveQuestionOutcome::kNotAsked, ui::AskToSaveChanges());
  EXPECT_EQ(3u, answers.seen().size());
}

TEST_F(ModifiedImage, UndoRestoresThePixelsAndKeepsTitleAndModified) {
  const std::wstring title = FrameTitle();
  Command(IDM_UNDO);
  Pump();
  const ImagePixels pixels = CurrentImagePixels();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(PositionColour(x, y), pixels.at(x, y));
  // Checks the window too, not just the stored pixels. The image is shown at 100 % and unscrolled,
  // so client and image coordinates agree.
  EXPECT_EQ(PositionColour(2, 1), ToRgb(WindowPixel(ViewWindow(), 2, 1)));
  EXPECT_TRUE(IsModified());
  EXPECT_EQ(title, FrameTitle());
}

}  // namespace
}  // namespace pixmuta::gui_test
